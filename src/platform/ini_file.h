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
//
// Sections and keys are found through an index, so reading or writing a key
// costs the same in a file of a hundred thousand keys as in one of ten.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace luvaro {

// The largest settings file read: no settings file of the program comes
// near either figure, and beyond them a file would cost memory out of all
// proportion.
inline constexpr std::size_t max_ini_file_bytes = 32u << 20;
inline constexpr std::size_t max_ini_file_lines = 200000;

class ini_file {
public:
    // An empty file that save() writes to path.
    ini_file() = default;

    // Reads path (GBK). A missing file reads as empty and is not created;
    // a file that exists but cannot be read, or is larger than
    // max_ini_file_bytes or max_ini_file_lines, raises io_error.
    static ini_file load(const std::string& path);

    // For a writer that keeps whatever else its file holds: load(), except
    // that a file its reader would refuse (a control byte, bytes that are not
    // GBK text, a line longer than max_line_bytes: text_shape_problem) is not
    // merged into. Its bytes go aside as the .damaged copy (keep_damaged_copy),
    // the player is told (when the copy is new), naming the file, the damage
    // and the copy, and
    // an empty file with path set comes back, so that no save writes the damage
    // back. Raises io_error when the file cannot be read or the copy cannot be
    // written: the writer then writes nothing and its caller names the file.
    static ini_file load_for_update(const std::string& path, std::size_t max_line_bytes);

    // The message load_for_update gives for a damaged file kept as copy.
    static std::string rewritten_clean_text(const std::string& problem, const std::string& copy);

    // Parses UTF-8 text, as load() does after decoding. No path is set.
    // Text beyond the limits of load() raises io_error.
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
    // key that already holds the value is left as it stands, bytes and all (a
    // value read from bytes that are not GBK is written back as those bytes).
    // A value holding a line break would split the line: convert_error.
    void write_string(std::string_view section, std::string_view key, std::string_view value);
    void write_int(std::string_view section, std::string_view key, std::int32_t value);

    // The whole file as UTF-8 text, lines ended by CR LF.
    std::string text() const;

    // Writes text() as GBK to path() through write_file_atomic (lines read and
    // not changed as the bytes read), creating the folder when it is missing. Raises io_error on failure (the old file is
    // then left as it was).
    void save() const;

private:
    static ini_file load_unguarded(const std::string& path);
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
    // A section header and the lines up to the next one. The first block
    // holds the lines before any header and has none; its keys belong to no
    // section.
    struct block {
        line header;
        std::vector<line> body;
        // Key folded to lower case -> its first line in body.
        std::unordered_map<std::string, std::size_t> keys;
        // Index after the last line of body that is not blank: new keys go
        // there, so only blank lines (never keys) follow and move.
        std::size_t fill = 0;

        void append(line l);
    };

    static line parse_line(std::string_view raw);
    void append_line(line l);
    // The first block named section; nullptr when none.
    const block* find_section(std::string_view section) const;
    block* find_section(std::string_view section);
    // key's first line in b; nullptr when none.
    static const line* find_key(const block& b, std::string_view key);

    std::vector<block> blocks_{1};
    // Section name folded to lower case -> its first block.
    std::unordered_map<std::string, std::size_t> sections_;
    std::size_t line_count_ = 0;
    std::string path_;
};

// Reads text as a profile integer (see ini_file::read_int); false when it is
// not one.
bool parse_profile_int(std::string_view text, std::int32_t& out);

}  // namespace luvaro
