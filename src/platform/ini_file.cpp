#include "platform/ini_file.h"

#include <filesystem>
#include <limits>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace luvaro {

namespace {

constexpr std::size_t npos = std::string::npos;

std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = ascii_lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool parse_profile_int(std::string_view text, std::int32_t& out) {
    std::string_view s = trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    bool hex = false;
    if (!s.empty() && s.front() == '$') {
        hex = true;
        s.remove_prefix(1);
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        hex = true;
        s.remove_prefix(2);
    }
    if (s.empty()) return false;
    std::uint64_t v = 0;
    for (char c : s) {
        if (hex) {
            const int d = hex_digit(c);
            if (d < 0) return false;
            v = v * 16 + static_cast<std::uint64_t>(d);
            if (v > 0xFFFFFFFFull) return false;
        } else {
            if (c < '0' || c > '9') return false;
            v = v * 10 + static_cast<std::uint64_t>(c - '0');
            if (v > 0x80000000ull) return false;
        }
    }
    std::int64_t r;
    if (hex) {
        // Eight hex digits fill the 32 bits, as colour values are written.
        r = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    } else {
        r = static_cast<std::int64_t>(v);
        if (!negative && r > std::numeric_limits<std::int32_t>::max()) return false;
    }
    if (negative) r = -r;
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(r);
    return true;
}

ini_file::line ini_file::parse_line(std::string_view raw) {
    line l;
    l.raw.assign(raw);
    std::string_view t = trim(raw);
    if (t.empty() || t.front() == ';') return l;
    if (t.front() == '[') {
        std::string_view name = t.substr(1);
        const std::size_t close = name.find(']');
        if (close != npos) name = name.substr(0, close);
        l.type = line::kind::section;
        l.name.assign(trim(name));
        return l;
    }
    const std::size_t eq = t.find('=');
    if (eq == npos) return l;
    l.type = line::kind::key;
    l.name.assign(trim(t.substr(0, eq)));
    l.value.assign(trim(t.substr(eq + 1)));
    return l;
}

ini_file ini_file::from_text(std::string_view utf8) {
    ini_file f;
    std::size_t start = 0;
    while (start < utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == npos) end = utf8.size();
        std::string_view raw = utf8.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        f.lines_.push_back(parse_line(raw));
        start = end + 1;
    }
    return f;
}

ini_file ini_file::load(const std::string& path) {
    ini_file f;
    if (file_exists(path)) {
        // Split the bytes, then decode line by line: no GBK byte pair holds a
        // line feed, and a line that does not decode cleanly keeps its own
        // bytes for save().
        const std::string bytes = read_file(path);
        const std::string_view all = bytes;
        std::size_t start = 0;
        while (start < all.size()) {
            std::size_t end = all.find('\n', start);
            if (end == npos) end = all.size();
            std::string_view raw = all.substr(start, end - start);
            if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
            line l = parse_line(gbk_to_utf8(raw));
            l.bytes.emplace(raw);
            f.lines_.push_back(std::move(l));
            start = end + 1;
        }
    }
    f.path_ = path;
    return f;
}

std::size_t ini_file::find_section(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].type == line::kind::section && same_name(lines_[i].name, section)) return i;
    return npos;
}

std::size_t ini_file::find_key(std::size_t header, std::string_view key) const {
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        if (lines_[i].type == line::kind::section) break;
        if (lines_[i].type == line::kind::key && same_name(lines_[i].name, key)) return i;
    }
    return npos;
}

bool ini_file::has_section(std::string_view section) const { return find_section(section) != npos; }

bool ini_file::has_key(std::string_view section, std::string_view key) const {
    const std::size_t h = find_section(section);
    return h != npos && find_key(h, key) != npos;
}

std::string ini_file::read_string(std::string_view section, std::string_view key,
                                  std::string_view fallback) const {
    const std::size_t h = find_section(section);
    if (h == npos) return std::string(fallback);
    const std::size_t k = find_key(h, key);
    if (k == npos) return std::string(fallback);
    return lines_[k].value;
}

std::int32_t ini_file::read_int(std::string_view section, std::string_view key, std::int32_t fallback) const {
    const std::size_t h = find_section(section);
    if (h == npos) return fallback;
    const std::size_t k = find_key(h, key);
    if (k == npos) return fallback;
    std::int32_t v;
    return parse_profile_int(lines_[k].value, v) ? v : fallback;
}

void ini_file::write_string(std::string_view section, std::string_view key, std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos)
        throw convert_error("设置值中不能含有换行符");
    line kl;
    kl.type = line::kind::key;
    kl.name.assign(key);
    kl.value.assign(trim(value));
    kl.raw = std::string(key) + "=" + std::string(value);

    std::size_t h = find_section(section);
    if (h == npos) {
        line sl;
        sl.type = line::kind::section;
        sl.name.assign(section);
        sl.raw = "[" + std::string(section) + "]";
        lines_.push_back(std::move(sl));
        lines_.push_back(std::move(kl));
        return;
    }
    const std::size_t k = find_key(h, key);
    if (k != npos) {
        // Keep the key as it is spelt in the file.
        kl.name = lines_[k].name;
        kl.raw = kl.name + "=" + std::string(value);
        lines_[k] = std::move(kl);
        return;
    }
    // After the last non-blank line of the section, so a blank line that
    // separates it from the next section stays in place.
    std::size_t insert_at = h + 1;
    for (std::size_t i = h + 1; i < lines_.size() && lines_[i].type != line::kind::section; ++i)
        if (!trim(lines_[i].raw).empty()) insert_at = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at), std::move(kl));
}

void ini_file::write_int(std::string_view section, std::string_view key, std::int32_t value) {
    write_string(section, key, std::to_string(value));
}

std::string ini_file::text() const {
    std::string out;
    for (const line& l : lines_) {
        out += l.raw;
        out += "\r\n";
    }
    return out;
}

void ini_file::save() const {
    if (path_.empty()) throw io_error("设置文件没有文件名");
    const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty() && !std::filesystem::exists(parent)) make_folders(parent.string());
    std::string out;
    for (const line& l : lines_) {
        out += l.bytes ? *l.bytes : utf8_to_gbk(l.raw);
        out += "\r\n";
    }
    write_file_atomic(path_, out);
}

}  // namespace luvaro
