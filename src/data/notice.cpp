/*
 * Fetches the notice text, cuts it into sections and news items, and publishes them in the notice
 * globals. load_notice_address has to run first for fetch_notice to have an address. Download and
 * parsing hand their result back by value, and store_notice alone writes the result globals, so a
 * failed fetch leaves the earlier notice in place.
 */
#include "data/notice.h"

#include <cstdlib>

#include "data/data_globals.h"
#include "platform/checked_int.h"
#include "platform/http_client.h"
#include "platform/ini_file.h"
#include "platform/text_codec.h"

namespace luvaro {
namespace {

constexpr std::string_view item_open = "{{{";
constexpr std::string_view item_split = "|||";
constexpr std::string_view item_close = "}}}";

std::string numbered(std::string_view name) {
    std::string s(notice_number);
    s += name;
    return s;
}

}  // namespace

// Refuses 0 too, so the unused slot is not handed out as an item.
const tnoticeinfodata& tnoticeinfo::item(std::int32_t i) const {
    check_index(i, 1, item_count);
    return items[static_cast<std::size_t>(i)];
}

// In "on_ie:x:on_ie" the text starts at 6 and the end marker is found at 7, which yields "x". The
// result is a copy and does not depend on the lifetime of text.
std::string notice_section(std::string_view text, std::string_view name) {
    std::string start(name);
    start += ':';
    std::string end(1, ':');
    end += name;
    const std::size_t a = text.find(start);
    if (a == std::string_view::npos) return {};
    const std::size_t from = a + start.size();
    // the end marker is looked for after the start marker: an earlier ":name"
    // cannot close the section
    const std::size_t b = text.find(end, from);
    if (b == std::string_view::npos) return {};
    return std::string(text.substr(from, b - from));
}

// Turns "{{{A|||u}}}{{{B}}}" into A with link u and B without a link. Text between items is
// skipped, and items past the limit are dropped.
tnoticeinfo parse_notice_news(std::string_view section) {
    tnoticeinfo news;
    std::string_view rest = section;
    while (news.item_count < notice_max_items) {
        const std::size_t open = rest.find(item_open);
        if (open == std::string_view::npos) break;
        rest.remove_prefix(open + item_open.size());
        // Counted before the closing marker is known, which is how an unclosed last item still
        // gets into the list. Raising the count first keeps slot 0 unused.
        tnoticeinfodata& item = news.items[static_cast<std::size_t>(++news.item_count)];
        const std::size_t close = rest.find(item_close);
        const std::size_t split = rest.find(item_split);
        if (close == std::string_view::npos) {
            // the last item is not closed: it keeps its title, has no link, and ends the list
            item.title = std::string(rest.substr(0, split));
            break;
        }
        // The split marker is searched in all the remaining text, so for an item without a link it
        // may be that of a later item. Only one before the closing marker belongs here.
        if (split != std::string_view::npos && split < close) {
            item.title = std::string(rest.substr(0, split));
            const std::size_t link = split + item_split.size();
            item.link = std::string(rest.substr(link, close - link));
        } else {
            item.title = std::string(rest.substr(0, close));  // an item without "|||" has no link
        }
        rest.remove_prefix(close + item_close.size());
    }
    news.current_item = 0;
    return news;
}

bool is_openable_notice_link(std::string_view link) {
    auto starts_nocase = [&link](std::string_view prefix) {
        if (link.size() < prefix.size()) return false;
        // Only the link is folded to lower case, so the prefixes passed in must already be lower
        // case.
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = link[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    std::size_t host = 0;
    if (starts_nocase("http://"))
        host = 7;
    else if (starts_nocase("https://"))
        host = 8;
    else
        return false;
    // a host must follow the scheme ("http:///etc/passwd" has none)
    if (host >= link.size() || link[host] == '/' || link[host] == '?' || link[host] == '#') return false;
    for (char c : link) {
        // Compared unsigned so that bytes of non-ASCII characters, negative in a signed char, are
        // not taken for control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '\\') return false;
    }
    return true;
}

notice_document parse_notice(std::string_view text) {
    notice_document doc;
    doc.start_page = notice_section(text, "on_ie");
    doc.update_list = notice_section(text, "download");
    doc.download_source = notice_section(text, "dlfrom");
    doc.news1 = parse_notice_news(notice_section(text, numbered("info1")));
    doc.news2 = parse_notice_news(notice_section(text, numbered("info2")));
    return doc;
}

std::optional<notice_document> download_notice(const std::string& address, long timeout_ms) {
    if (address.empty()) return std::nullopt;
    http_options options;
    // a time-out of 0 would let a silent server hold the fetch for good
    options.timeout_ms = timeout_ms > 0 ? timeout_ms : notice_startup_timeout_ms;
    options.max_body_bytes = notice_max_bytes;
    auto response = http_get(address, options);
    if (!response || response->status < 200 || response->status > 299) return std::nullopt;
    // Decoded before it is cut: the second byte of a GBK character can equal "{", "|" or "}", so a
    // search in the raw bytes could find a marker inside a character. UTF-8 has no such overlap.
    return parse_notice(gbk_to_utf8(response->body));
}

// Replaces all five results together; a section missing from the document becomes empty rather
// than keeping its old text.
void store_notice(notice_document doc) {
    notice_start_page = std::move(doc.start_page);
    notice_update_list = std::move(doc.update_list);
    notice_download_source = std::move(doc.download_source);
    notice_news1 = std::move(doc.news1);
    notice_news2 = std::move(doc.news2);
}

bool fetch_notice(long timeout_ms) {
    std::optional<notice_document> doc = download_notice(notice_address, timeout_ms);
    if (!doc) return false;
    store_notice(std::move(*doc));
    return true;
}

void load_notice_address() {
    // Tests for presence, not content: a variable set to nothing still wins over the ini file.
    if (const char* env = std::getenv("LUVARO_NOTICE_URL"); env != nullptr) {
        notice_address = env;
        return;
    }
    notice_address = ini_file::load(program_file("database\\notice.ini")).read_string("notice", "address", "");
}

}  // namespace luvaro
