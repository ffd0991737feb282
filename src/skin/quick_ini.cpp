/*
 * Parses description text into a flat list of kept lines plus an index pairing each lower-cased
 * "[section]" header with its position in that list. A read finds the header through SectionLine
 * and scans forward to the next header, so line order alone carries the grouping. LoadFromStream
 * fills both lists together and has to run first; until then reads give the default. Keys and
 * values are split from the stored line at read time.
 */
#include "skin/quick_ini.h"

namespace luvaro {

// The result points into the caller's buffer and lasts no longer than it. The unsigned casts keep
// bytes from 0x80 up from comparing as negative and being trimmed.
std::string_view skin_trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::optional<std::int32_t> skin_integer(std::string_view text) {
    if (text.empty()) return std::nullopt;
    auto hex = [](std::string_view digits) -> std::optional<std::int32_t> {
        // Nine digits fail even with leading zeros; eight fill v exactly, so the shift never loses
        // a set bit.
        if (digits.empty() || digits.size() > 8) return std::nullopt;
        std::uint32_t v = 0;
        for (char c : digits) {
            int d = 0;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return std::nullopt;
            v = (v << 4) | static_cast<std::uint32_t>(d);
        }
        return static_cast<std::int32_t>(v);
    };
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return hex(text.substr(2));
    if (text[0] == '$') return hex(text.substr(1));
    bool negative = false;
    std::size_t i = 0;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size()) return std::nullopt;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
        // Checked at each digit so that a long run cannot overflow v. The limit, 2147483648, is
        // one past the largest positive value to let -2147483648 through; the range test below
        // rejects the same digits without a minus.
        if (v > std::int64_t{1} << 31) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::string KeyOfLine(std::string_view line) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return {};
    return ascii_lower(skin_trim(line.substr(0, eq)));
}

// key must already be lower case, as it is compared with KeyOfLine's result. Only the first '='
// splits: "a=b=c" gives "b=c".
std::string ValueOfLine(std::string_view line, std::string_view key) {
    if (line.empty() || key.empty()) return {};
    const auto eq = line.find('=');
    if (eq == std::string_view::npos || KeyOfLine(line) != key) return {};
    return std::string(skin_trim(line.substr(eq + 1)));
}

bool IsSectionLine(std::string_view line) {
    const std::string_view t = skin_trim(line);
    return !t.empty() && t.front() == '[' && t.back() == ']';
}

void TQuickIni::LoadFromStream(std::string_view text) {
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    lines_.clear();
    sections_.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t e = i;
        while (e < text.size() && text[e] != '\r' && text[e] != '\n') ++e;
        const std::string_view line = skin_trim(text.substr(i, e - i));
        if (e < text.size()) e += (text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ? 2 : 1;
        i = e;
        if (line.empty() || line.front() == ';') continue;
        // size() is read before the line is appended, so it is the index the header itself will
        // get.
        if (line.front() == '[' && line.back() == ']')
            sections_.emplace_back(ascii_lower(line), static_cast<int>(lines_.size()));
        lines_.emplace_back(line);
    }
}

int TQuickIni::SectionLine(std::string_view section) const {
    std::string wanted;
    wanted.reserve(section.size() + 2);
    wanted.push_back('[');
    wanted.append(ascii_lower(section));
    wanted.push_back(']');
    // Entries stand in file order, so the first of two equal sections answers.
    for (const auto& [name, line] : sections_)
        if (name == wanted) return line;
    return -1;
}

std::string TQuickIni::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    const std::string k = ascii_lower(key);
    const int at = lines_.empty() ? -1 : SectionLine(section);
    if (at < 0) return std::string(def);
    for (std::size_t n = static_cast<std::size_t>(at) + 1; n < lines_.size(); ++n) {
        const std::string& line = lines_[n];
        if (IsSectionLine(line)) break;
        if (KeyOfLine(line) == k && line.find('=') != std::string::npos) {
            std::string v = ValueOfLine(line, k);
            // An empty value counts as absent and ends the search; a later line with the same key
            // is not consulted.
            return v.empty() ? std::string(def) : v;
        }
    }
    return std::string(def);
}

std::int32_t TQuickIni::ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const {
    // An absent key yields an empty string, which skin_integer refuses, so it ends at def like
    // malformed text.
    const std::string v = ReadString(section, key, "");
    return skin_integer(v).value_or(def);
}

std::vector<std::string> TQuickIni::ReadSections() const {
    std::vector<std::string> out;
    for (const auto& [name, line] : sections_) {
        // A stored header has both brackets, hence at least two characters, and size() - 2 cannot
        // wrap.
        const std::string_view l = lines_[static_cast<std::size_t>(line)];
        out.emplace_back(skin_trim(l.substr(1, l.size() - 2)));
    }
    return out;
}

}  // namespace luvaro
