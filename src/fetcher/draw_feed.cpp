/*
 * Turns the XML list of a draw-results feed into the one line a caller wants to show, and tells
 * whether that draw is newer than the caller's. feed_code and feed_address say where a game's list
 * is; newest_entry then takes the attributes of its first element, and answer_for normalises the
 * issue, strips the numbers to digits and compares. Nothing is kept between calls, and input that
 * cannot be used gives an empty optional instead of an exception of its own.
 */
#include "fetcher/draw_feed.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/text_codec.h"

namespace luvaro::drawsync {
namespace {

// GBK bytes of the two game names that have a feed.
constexpr std::string_view fc3d_gbk = "\xB8\xA3\xB2\xCA" "3D";                       // 福彩3D
constexpr std::string_view pl3_gbk = "\xCC\xE5\xB2\xCA\xC5\xC5\xC1\xD0\xC8\xFD";  // 体彩排列三

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_nocase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) { return lower(x) == lower(y); });
}

// The encoding named by the XML declaration at the start of text; empty when none.
std::string_view declared_encoding(std::string_view text) {
    // A UTF-8 byte order mark may precede the declaration and would defeat the starts_with test.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (!text.starts_with("<?xml")) return {};
    const std::size_t end = text.find("?>");
    const std::string_view decl = text.substr(0, end);
    std::size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return {};
    at = decl.find_first_of("\"'", at);
    if (at == std::string_view::npos) return {};
    // XML allows either quote, so the value ends at the same character that opened it.
    const std::size_t close = decl.find(decl[at], at + 1);
    if (close == std::string_view::npos) return {};
    return decl.substr(at + 1, close - at - 1);
}

bool is_gbk_family(std::string_view encoding) {
    for (std::string_view name : {"gb2312", "gbk", "gb18030", "cp936", "x-gbk", "euc-cn"})
        if (equal_nocase(encoding, name)) return true;
    return false;
}

// Characters of a UTF-8 text, each as its bytes.
std::vector<std::string_view> characters(std::string_view utf8) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Bytes of the form 10xxxxxx continue a character and are taken along with its first byte.
        // Malformed text still advances by at least one byte each round, so the loop ends.
        std::size_t n = 1;
        while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(utf8.substr(i, n));
        i += n;
    }
    return out;
}

// The attribute's value, or def when the node has no such attribute.
std::string read_attribute_or_default(const pugi::xml_node& node, const char* name, std::string_view def) {
    const pugi::xml_attribute a = node.attribute(name);
    return a ? std::string(a.value()) : std::string(def);
}

bool all_digits(std::string_view s) {
    return !s.empty() && std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::string_view> feed_code(std::string_view game_name_gbk) {
    if (game_name_gbk == fc3d_gbk) return std::string_view("sd");
    if (game_name_gbk == pl3_gbk) return std::string_view("pls");
    return std::nullopt;
}

std::string feed_address(std::string_view base, std::string_view code) {
    while (base.ends_with('/')) base.remove_suffix(1);
    std::string url(base);
    url += feed_path;
    url += code;
    url += feed_file;
    return url;
}

std::optional<feed_entry> newest_entry(std::string_view xml) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed;
    // pugixml has no GBK decoder, so such a list is converted first. Its declaration still names
    // the old encoding afterwards, which is why UTF-8 is forced here instead of detected.
    if (is_gbk_family(declared_encoding(xml))) {
        const std::string utf8 = gbk_to_utf8(xml);
        parsed = doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    } else {
        parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
    }
    if (!parsed) return std::nullopt;
    const pugi::xml_node root = doc.document_element();
    if (!root) return std::nullopt;
    // The newest draw is the list's first entry; comments and text around it do not count.
    const pugi::xml_node first = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    if (!first) return std::nullopt;
    feed_entry e;
    e.expect = read_attribute_or_default(first, "expect", "");
    e.opencode = read_attribute_or_default(first, "opencode", "");
    e.opentime = read_attribute_or_default(first, "opentime", "");
    return e;
}

// Lengths are counted in characters, not bytes. "20240501001" has eleven and becomes "240501001";
// "24123" becomes "2024123" and "98123" becomes "1998123"; "2024123" stays. The digit test comes
// last, so it covers whichever form was built.
std::optional<std::string> normalise_issue(std::string_view expect) {
    const std::vector<std::string_view> chars = characters(expect);
    std::string issue;
    if (chars.empty()) return std::nullopt;  // "" is no issue, not the year "20"
    if (chars.size() > 9) {
        for (std::size_t i = 2; i < std::min<std::size_t>(chars.size(), 11); ++i) issue += chars[i];
    } else if (chars.size() <= 5) {
        issue = (chars[0] == "9" ? "19" : "20") + std::string(expect);
    } else {
        issue = std::string(expect);
    }
    if (!all_digits(issue)) return std::nullopt;
    return issue;
}

std::string digits_of(std::string_view opencode) {
    std::string digits;
    for (char c : opencode)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

// The line is produced even when the issue is not newer; the caller reads that from the newer
// flag. Issues are compared as numbers, so both sides have to use the same normalised form:
// 2024123 against 2024122 is newer, whereas a short "24123" would not be.
std::optional<feed_answer> answer_for(const feed_entry& entry, std::int32_t newest_issue, std::size_t max_bytes) {
    const std::optional<std::string> issue = normalise_issue(entry.expect);
    if (!issue) return std::nullopt;
    // At most nine digits: always within int32.
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(issue->data(), issue->data() + issue->size(), value);
    if (ec != std::errc() || end != issue->data() + issue->size()) return std::nullopt;
    feed_answer a;
    a.line_gbk = utf8_to_gbk_limited(*issue + " " + digits_of(entry.opencode) + " " + entry.opentime, max_bytes);
    a.newer = value > newest_issue;
    return a;
}

}  // namespace luvaro::drawsync
