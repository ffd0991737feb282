/*
 * Takes line breaks out of UTF-8 HTML in one pass over its bytes. At each newline join_wide_lines
 * decodes the character before it from the output already built and the one after it from the
 * input; these two alone decide whether the break stays.
 */
#include "shell/help_text.h"

#include <cstdint>

namespace luvaro {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The code point of the UTF-8 character that ends just before `end`; 0 for
// none or a plain byte.
char32_t code_point_before(std::string_view s, std::size_t end) {
    // Steps back over continuation bytes to the lead byte: for "中" (E4 B8 AD) start ends on E4. A
    // plain byte is returned as itself, which the '>' test in join_wide_lines relies on.
    std::size_t start = end;
    while (start > 0 && (static_cast<unsigned char>(s[start - 1]) & 0xC0) == 0x80) --start;
    if (start == 0) return 0;
    --start;
    const auto lead = static_cast<unsigned char>(s[start]);
    if (lead < 0x80) return lead;
    const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    if (start + 1 + extra != end) return 0;
    char32_t c = extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[start + k]) & 0x3F);
    return c;
}

char32_t code_point_at(std::string_view s, std::size_t at) {
    if (at >= s.size()) return 0;
    const auto lead = static_cast<unsigned char>(s[at]);
    if (lead < 0x80) return lead;
    const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // A stray continuation byte, or a character cut off by the end of the text, gives 0.
    if (extra == 0 || at + extra >= s.size()) return 0;
    char32_t c = extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[at + k]) & 0x3F);
    return c;
}

// Chinese characters, their punctuation and the quotation marks and dots
// Chinese text uses.
bool wide(char32_t c) { return c >= 0x2E80 || (c >= 0x2010 && c <= 0x206F); }

}  // namespace

std::string join_wide_lines(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    std::size_t i = 0;
    while (i < html.size()) {
        if (html[i] != '\n') {
            out += html[i++];
            continue;
        }
        // The text on both sides of the break, blanks aside.
        std::size_t before = out.size();
        while (before > 0 && blank(out[before - 1])) --before;
        std::size_t after = i + 1;
        while (after < html.size() && blank(html[after])) ++after;
        const char32_t prev = code_point_before(out, before);
        const char32_t next = code_point_at(html, after);
        // next is 0 at the end of the text, so a final break stays. blank() does not cover the
        // newline, so several breaks in a row are judged one after the other.
        const bool join = (wide(prev) && next != 0) || (prev == U'>' && wide(next));
        if (join) {
            out.resize(before);
            i = after;
        } else {
            out += html[i++];
        }
    }
    return out;
}

}  // namespace luvaro
