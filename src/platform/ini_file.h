#pragma once
// Settings files in the INI format: "[section]" lines and "key=value" lines,
// GBK on disk. Section and key names compare without case
// (ASCII letters); the first matching section and key win. Whatever the program
// does not touch (other sections, unknown keys, comments, blank lines, order)
// is written back as it was read, byte for byte: a line holding bytes that are
// not GBK is not rewritten with replacement characters. Values have no length
// limit.
//
// Changes stay in memory until save(), which replaces the file atomically.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

class ini_file {
public:
    // An empty file that save() writes to path.
    ini_file() = default;

    // Reads path (GBK). A missing file reads as empty and is not created;
    // a file that exists but cannot be read raises io_error.
    static ini_file load(const std::string& path);

    // Parses UTF-8 text, as load() does after decoding. No path is set.
    static ini_file from_text(std::string_view utf8);

    const std::string& path() const { return path_; }
    void set_path(std::string path) { path_ = std::move(path); }

    bool has_section(std::string_view section) const;
    bool has_key(std::string_view section, std::string_view key) const;

    // The value of key in section with surrounding blanks removed; fallback
    // when the section or key is missing.
    std::string read_string(std::string_view section, std::string_view key, std::string_view fallback) const;

    // The value read as a 32-bit integer: decimal with an optional sign, or
    // hexadecimal written "$1F" or "0x1F". A missing key, an empty value or one
    // that is not wholly a number in range gives fallback.
    std::int32_t read_int(std::string_view section, std::string_view key, std::int32_t fallback) const;

    // Replaces the value of an existing key where it stands, or adds the key at
    // the end of its section, or adds the section at the end of the file. A
    // value holding a line break would split the line: convert_error.
    void write_string(std::string_view section, std::string_view key, std::string_view value);
    void write_int(std::string_view section, std::string_view key, std::int32_t value);

    // The whole file as UTF-8 text, lines ended by CR LF.
    std::string text() const;

    // Writes text() as GBK to path() through write_file_atomic (lines read and
    // not changed as the bytes read), creating the folder when it is missing. Raises io_error on failure (the old file is
    // then left as it was).
    void save() const;

private:
    struct line {
        enum class kind : std::uint8_t { other, section, key };
        kind type = kind::other;
        std::string raw;    // the line as read or last written
        // The bytes of a line read from disk and not changed since; empty for a
        // line made here, which save() encodes from raw.
        std::optional<std::string> bytes;
        std::string name;   // section name or key, trimmed
        std::string value;  // value of a key line, trimmed
    };

    static line parse_line(std::string_view raw);
    // Index of the header line of the first section named section; npos when none.
    std::size_t find_section(std::string_view section) const;
    // Index of key's line inside the section starting at header; npos when none.
    std::size_t find_key(std::size_t header, std::string_view key) const;

    std::vector<line> lines_;
    std::string path_;
};

// Reads text as a profile integer (see ini_file::read_int); false when it is
// not one.
bool parse_profile_int(std::string_view text, std::int32_t& out);

}  // namespace luvaro
