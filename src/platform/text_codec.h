#pragma once
// The one place where text changes encoding. Files on disk hold GBK (code page
// 936), so that the draw files, settings and stores users already have read
// and write unchanged; in memory all text is UTF-8.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace luvaro {

// GBK bytes to UTF-8. A byte sequence that is not GBK becomes U+FFFD.
std::string gbk_to_utf8(std::string_view gbk);

// Whether bytes are UTF-8 text with at least one character beyond ASCII: a
// file saved as UTF-8 where GBK is asked for (its Chinese then reads as other
// GBK characters).
bool holds_utf8_text(std::string_view bytes);

// UTF-8 to GBK bytes. A character GBK cannot hold becomes '?'.
std::string utf8_to_gbk(std::string_view utf8);

// Where a character stands in a UTF-8 text: its first byte and its length.
struct utf8_span {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool operator==(const utf8_span&) const = default;
};

// The first character of utf8 that a GBK file cannot hold: one GBK has no
// code for, one whose code reads back as another character, or bytes that
// are no UTF-8; none when the whole text goes into GBK and back unchanged.
std::optional<utf8_span> first_char_outside_gbk(std::string_view utf8);

// The code point of the UTF-8 character at the start of s (U+FFFD for bytes
// that are none).
char32_t code_point_at(std::string_view s);

// Length of the longest prefix of gbk that is at most max_bytes long and does
// not end in the first half of a two-byte character.
std::size_t gbk_prefix_length(std::string_view gbk, std::size_t max_bytes);

// gbk cut to at most max_bytes on a character boundary.
std::string gbk_truncate(std::string_view gbk, std::size_t max_bytes);

// Encodes utf8 as GBK, cut to at most max_bytes on a character boundary.
std::string utf8_to_gbk_limited(std::string_view utf8, std::size_t max_bytes);

// Number of bytes utf8 takes once encoded as GBK.
std::size_t gbk_byte_length(std::string_view utf8);

}  // namespace luvaro
