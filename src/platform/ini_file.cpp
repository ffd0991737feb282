/*
 * Parses INI text into blocks of lines, looks keys up without regard to ASCII case, changes single
 * values and writes the lines back in their order. parse_line classifies a line, append_line
 * places it in the current block, and each block indexes its keys by folded name; reads and writes
 * both go through that index. The first block holds whatever stands before the first section
 * header, so text() and save() write no header for it. A line from disk carries both its decoded
 * text and its original bytes, and save() prefers the bytes, so lines nobody changed go back as
 * they were read.
 */
#include "platform/ini_file.h"

#include <filesystem>
#include <limits>
#include <utility>

#include "platform/errors.h"
#include "platform/fault_notice.h"
#include "platform/file_io.h"
#include "platform/refused_files.h"
#include "platform/text_shape.h"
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

// Bytes outside A to Z come back unchanged, so the bytes of a multi-byte UTF-8 character are never
// altered and the result does not depend on the locale.
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Names compare without case of the ASCII letters: the index holds them folded.
std::string folded(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

bool blank(const std::string& raw) { return trim(raw).empty(); }

// Serves both limits, bytes and lines. The shift turns the byte limit into MiB for the message;
// path is empty for text that came from no file.
[[noreturn]] void too_large(const std::string& path) {
    throw io_error("设置文件" + path + "太大（超过" + std::to_string(max_ini_file_bytes >> 20) + " MiB或" +
                   std::to_string(max_ini_file_lines) + "行），未读入。");
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = ascii_lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// Leaves out untouched when it returns false. Blanks around the number are dropped, but not
// between sign and digits: "-5" parses, "- 5" does not. A sign may precede hex too, so "-$10"
// gives -16.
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
            // Checked after every digit, so v stays far below the 64-bit limit however long the
            // text is.
            if (v > 0xFFFFFFFFull) return false;
        } else {
            if (c < '0' || c > '9') return false;
            v = v * 10 + static_cast<std::uint64_t>(c - '0');
            // Lets through one more than the largest int32, because "-2147483648" needs that
            // magnitude before its sign is applied; without a minus sign it is refused further
            // down.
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
    // Catches "-$80000000": the hex digits give -2147483648, and negating that yields 2147483648,
    // which does not fit.
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(r);
    return true;
}

// raw keeps the whole line for writing back, while name and value are trimmed copies for lookup.
// Blank lines, lines starting with ';' and lines without '=' keep the default type and so never
// enter an index.
ini_file::line ini_file::parse_line(std::string_view raw) {
    line l;
    l.raw.assign(raw);
    std::string_view t = trim(raw);
    if (t.empty() || t.front() == ';') return l;
    if (t.front() == '[') {
        std::string_view name = t.substr(1);
        const std::size_t close = name.find(']');
        // A header with no closing bracket takes the rest of the line as its name; text after the
        // bracket survives only in raw.
        if (close != npos) name = name.substr(0, close);
        l.type = line::kind::section;
        l.name.assign(trim(name));
        return l;
    }
    // Splits at the first '=', so "a=b=c" is key a with value "b=c". A ';' later in the line is
    // part of the value.
    const std::size_t eq = t.find('=');
    if (eq == npos) return l;
    l.type = line::kind::key;
    l.name.assign(trim(t.substr(0, eq)));
    l.value.assign(trim(t.substr(eq + 1)));
    return l;
}

void ini_file::block::append(line l) {
    // try_emplace keeps the first of several equal keys: later ones stay in the body and are
    // written back, but lookups don't see them. The index is taken before push_back, when
    // body.size() is still the new line's position.
    if (l.type == line::kind::key) keys.try_emplace(folded(l.name), body.size());
    const bool filled = !blank(l.raw);
    body.push_back(std::move(l));
    // fill is the position just after the last non-blank line, where write_string inserts new
    // keys, ahead of the blank lines that separate sections.
    if (filled) fill = body.size();
}

void ini_file::append_line(line l) {
    if (++line_count_ > max_ini_file_lines) too_large(path_);
    if (l.type != line::kind::section) {
        blocks_.back().append(std::move(l));
        return;
    }
    // A repeated section gets its own block, but the name keeps leading to the first one, so keys
    // under the second header are not found.
    sections_.try_emplace(folded(l.name), blocks_.size());
    block b;
    b.header = std::move(l);
    blocks_.push_back(std::move(b));
}

// The result has no path, so save() refuses it, and its lines have no bytes of their own.
ini_file ini_file::from_text(std::string_view utf8) {
    ini_file f;
    if (utf8.size() > max_ini_file_bytes) too_large("");
    std::size_t start = 0;
    while (start < utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == npos) end = utf8.size();
        std::string_view raw = utf8.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        f.append_line(parse_line(raw));
        // Steps over the line feed. For "a=1\n" start becomes 4, the size, and the loop ends
        // without adding an empty last line.
        start = end + 1;
    }
    return f;
}

ini_file ini_file::load(const std::string& path) {
    return guard_load_memory(path, [&] { return load_unguarded(path); });
}

ini_file ini_file::load_for_update(const std::string& path, std::size_t max_line_bytes) {
    return guard_load_memory(path, [&] {
        if (!file_exists(path)) return load_unguarded(path);
        const std::optional<std::string> read = read_file_at_most(path, max_ini_file_bytes);
        if (!read) too_large(path);
        const std::optional<std::string> problem = text_shape_problem(*read, path, max_line_bytes);
        if (!problem) return load_unguarded(path);
        // Merged into, the damage would be written back after the keys and
        // the next start would refuse the file again: it goes aside whole.
        std::string copy;
        bool made = false;
        try {
            copy = keep_damaged_copy(path, *read, &made);
        } catch (const error& e) {
            throw io_error(*problem + "\n原文件无法另存（" + e.what() + "），为免丢失其中的内容，未重写它。");
        }
        // a copy there already was told when it was made (by the read of this
        // run, or by an earlier run)
        if (made) notify_fault(rewritten_clean_text(*problem, copy));
        ini_file clean;
        // Only the path is set: the caller fills an empty file, and its save() replaces the
        // damaged one.
        clean.path_ = path;
        return clean;
    });
}

std::string ini_file::rewritten_clean_text(const std::string& problem, const std::string& copy) {
    return problem + "\n原文件已原样另存为 " + copy + "，该文件按本程序中的设置重新写入。";
}

ini_file ini_file::load_unguarded(const std::string& path) {
    ini_file f;
    f.path_ = path;
    if (file_exists(path)) {
        // Split the bytes, then decode line by line: no GBK byte pair holds a
        // line feed, and a line that does not decode cleanly keeps its own
        // bytes for save().
        const std::optional<std::string> read = read_file_at_most(path, max_ini_file_bytes);
        if (!read) too_large(path);
        const std::string& bytes = *read;
        const std::string_view all = bytes;
        std::size_t start = 0;
        while (start < all.size()) {
            std::size_t end = all.find('\n', start);
            if (end == npos) end = all.size();
            std::string_view raw = all.substr(start, end - start);
            if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
            line l = parse_line(gbk_to_utf8(raw));
            // raw has lost its line ending here, as save() adds CR LF to every line; a file with
            // bare LF is therefore saved with CR LF.
            l.bytes.emplace(raw);
            f.append_line(std::move(l));
            start = end + 1;
        }
    }
    return f;
}

const ini_file::block* ini_file::find_section(std::string_view section) const {
    const auto it = sections_.find(folded(section));
    return it == sections_.end() ? nullptr : &blocks_[it->second];
}

ini_file::block* ini_file::find_section(std::string_view section) {
    const auto it = sections_.find(folded(section));
    return it == sections_.end() ? nullptr : &blocks_[it->second];
}

const ini_file::line* ini_file::find_key(const block& b, std::string_view key) {
    const auto it = b.keys.find(folded(key));
    return it == b.keys.end() ? nullptr : &b.body[it->second];
}

bool ini_file::has_section(std::string_view section) const { return find_section(section) != nullptr; }

bool ini_file::has_key(std::string_view section, std::string_view key) const {
    const block* b = find_section(section);
    return b != nullptr && find_key(*b, key) != nullptr;
}

// The fallback stands in only for a missing key; "name=" gives an empty string.
std::string ini_file::read_string(std::string_view section, std::string_view key,
                                  std::string_view fallback) const {
    const block* b = find_section(section);
    const line* k = b != nullptr ? find_key(*b, key) : nullptr;
    return k != nullptr ? k->value : std::string(fallback);
}

// Here a value that is no number or out of range gives the fallback too.
std::int32_t ini_file::read_int(std::string_view section, std::string_view key, std::int32_t fallback) const {
    const block* b = find_section(section);
    const line* k = b != nullptr ? find_key(*b, key) : nullptr;
    std::int32_t v;
    return k != nullptr && parse_profile_int(k->value, v) ? v : fallback;
}

void ini_file::write_string(std::string_view section, std::string_view key, std::string_view value) {
    // A line break inside a value would be read back as separate lines, possibly as other keys or
    // a section.
    if (value.find_first_of("\r\n") != std::string_view::npos)
        throw convert_error("设置值中不能含有换行符");
    line kl;
    kl.type = line::kind::key;
    kl.name.assign(key);
    // Trimmed as parse_line would do it, so the comparison with a value read from the file is like
    // with like.
    kl.value.assign(trim(value));
    kl.raw = std::string(key) + "=" + std::string(value);

    block* b = find_section(section);
    if (b == nullptr) {
        line sl;
        sl.type = line::kind::section;
        sl.name.assign(section);
        sl.raw = "[" + std::string(section) + "]";
        append_line(std::move(sl));
        append_line(std::move(kl));
        return;
    }
    const auto it = b->keys.find(folded(key));
    if (it != b->keys.end()) {
        line& old = b->body[it->second];
        // The same value: the line stays as read, with its own bytes.
        if (old.value == kl.value) return;
        // Keep the key as it is spelt in the file.
        kl.name = old.name;
        kl.raw = kl.name + "=" + std::string(value);
        // The new line has no bytes, so save() encodes its raw text instead of writing the old
        // content. The position is unchanged and the index stays right.
        old = std::move(kl);
        return;
    }
    // This insertion does not pass through append_line, so it counts the line itself.
    if (++line_count_ > max_ini_file_lines) too_large(path_);
    b->keys.emplace(folded(key), b->fill);
    // Shifts only blank lines, which no index refers to, so stored key positions stay valid. With
    // "a=1", "b=2" and a blank line, fill is 2: the new key takes position 2, the blank moves to 3
    // and fill becomes 3.
    b->body.insert(b->body.begin() + static_cast<std::ptrdiff_t>(b->fill), std::move(kl));
    ++b->fill;
}

void ini_file::write_int(std::string_view section, std::string_view key, std::int32_t value) {
    write_string(section, key, std::to_string(value));
}

std::string ini_file::text() const {
    std::string out;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        if (i > 0) out += blocks_[i].header.raw + "\r\n";
        for (const line& l : blocks_[i].body) {
            out += l.raw;
            out += "\r\n";
        }
    }
    return out;
}

void ini_file::save() const {
    if (path_.empty()) throw io_error("设置文件没有文件名");
    const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    std::error_code ec;
    if (!parent.empty() && !std::filesystem::exists(parent, ec)) make_folders(parent.string());
    std::string out;
    auto put = [&out](const line& l) {
        // Re-encoding a line that did not decode cleanly could change it, hence its own bytes come
        // first.
        out += l.bytes ? *l.bytes : utf8_to_gbk(l.raw);
        out += "\r\n";
    };
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        if (i > 0) put(blocks_[i].header);
        for (const line& l : blocks_[i].body) put(l);
    }
    write_file_atomic(path_, out);
}

}  // namespace luvaro
