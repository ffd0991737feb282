/*
 * Converts text between GBK and UTF-8 through iconv and answers questions about characters and
 * lengths in either encoding. Pure ASCII is returned as it is; other text goes through a converter
 * that each thread opens on first use and keeps. Input that cannot be converted does not raise an
 * error but is replaced, and first_char_outside_gbk relies on that: it encodes, decodes and looks
 * for a difference.
 */
#include "platform/text_codec.h"

#include <cerrno>
#include <iconv.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace luvaro {
namespace {

// One converter per direction and thread; iconv_open is too slow to call per
// draw record while a history loads.
class converter {
public:
    // When opening fails the constructor throws, so the destructor does not run and iconv_close
    // never gets the invalid handle.
    converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~converter() { iconv_close(cd_); }
    converter(const converter&) = delete;
    converter& operator=(const converter&) = delete;

    // Converts in; on a sequence that cannot be converted, appends replacement
    // and skips skip(in) bytes.
    template <typename Skip>
    std::string run(std::string_view in, std::string_view replacement, Skip skip) {
        // The descriptor outlives the call, so any state left by an earlier text is cleared first.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        // Two GBK bytes commonly become three in UTF-8, hence the factor 3 / 2.
        out.reserve(in.size() * 3 / 2 + 8);
        char* src = const_cast<char*>(in.data());
        std::size_t src_left = in.size();
        char buffer[1024];
        while (src_left > 0) {
            char* dst = buffer;
            std::size_t dst_left = sizeof buffer;
            std::size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1)) continue;
            // The buffer was full, not the input bad: iconv has moved src past what it converted,
            // and the next round goes on from there with an empty buffer.
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL (a truncated sequence at the end)
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            out.append(replacement);
            // Both skip functions return at least 1, so each failure shortens the input and the
            // loop ends.
            std::size_t n = std::min(src_left, skip(std::string_view(src, src_left)));
            src += n;
            src_left -= n;
        }
        return out;
    }

private:
    iconv_t cd_;
};

std::size_t skip_one_byte(std::string_view) { return 1; }

// Length in bytes of the character at the start of s, which must not be empty. For E4 BD 41 the
// lead byte promises three bytes, but 41 is no continuation byte, so the result is 2 and the 'A'
// is kept.
std::size_t skip_utf8_char(std::string_view s) {
    unsigned char c = static_cast<unsigned char>(s[0]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // never skip into the middle of the next character of a broken sequence
    for (std::size_t i = 1; i < n; ++i)
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
    return n;
}

converter& decoder() {
    thread_local converter c("UTF-8", "CP936");
    return c;
}

converter& encoder() {
    thread_local converter c("CP936", "UTF-8");
    return c;
}

bool is_ascii(std::string_view s) {
    for (char ch : s)
        if (static_cast<unsigned char>(ch) >= 0x80) return false;
    return true;
}

}  // namespace

std::string gbk_to_utf8(std::string_view gbk) {
    if (is_ascii(gbk)) return std::string(gbk);
    return decoder().run(gbk, "\xEF\xBF\xBD", skip_one_byte);
}

bool holds_utf8_text(std::string_view bytes) {
    bool beyond_ascii = false;
    // C0 and C1 could only begin overlong forms and F5 upwards lies beyond U+10FFFF, so these
    // leads are refused like a stray continuation byte.
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t n = 0;
        if (lead < 0x80) n = 1;
        else if (lead >= 0xC2 && lead <= 0xDF) n = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
        else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
        else return false;
        if (i + n > bytes.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        beyond_ascii = beyond_ascii || n > 1;
        i += n;
    }
    return beyond_ascii;
}

std::string utf8_to_gbk(std::string_view utf8) {
    if (is_ascii(utf8)) return std::string(utf8);
    return encoder().run(utf8, "?", skip_utf8_char);
}

std::optional<utf8_span> first_char_outside_gbk(std::string_view utf8) {
    if (is_ascii(utf8)) return std::nullopt;
    // one pass for the usual text, that goes there and back whole
    if (gbk_to_utf8(utf8_to_gbk(utf8)) == utf8) return std::nullopt;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = std::min(utf8.size() - i, skip_utf8_char(utf8.substr(i)));
        const std::string_view ch = utf8.substr(i, n);
        // A character GBK lacks comes back as '?', which differs from ch; a real '?' is ASCII and
        // is passed over.
        if (static_cast<unsigned char>(ch[0]) >= 0x80 && gbk_to_utf8(utf8_to_gbk(ch)) != ch) return utf8_span{i, n};
        i += n;
    }
    // each character goes alone: no character lies across two of them
    return std::nullopt;
}

char32_t code_point_at(std::string_view s) {
    if (s.empty()) return 0xFFFD;
    const auto c = static_cast<unsigned char>(s[0]);
    if (c < 0x80) return c;
    const std::size_t n = skip_utf8_char(s);
    const std::size_t want = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A stray continuation byte has want 0, and a cut sequence has n below want: E4 B8 alone gives
    // 2 against 3.
    if (want == 0 || n != want) return 0xFFFD;
    char32_t cp = want == 2 ? c & 0x1F : want == 3 ? c & 0x0F : c & 0x07;
    // Each continuation byte adds six bits: E4 B8 AD starts as 4, becomes 0x138, then U+4E2D.
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return cp;
}

std::size_t gbk_prefix_length(std::string_view gbk, std::size_t max_bytes) {
    std::size_t i = 0;
    // The walk has to start at byte 0, since a trail byte can have the value of a lead byte. For
    // 41 D6 D0 and max_bytes 2 it stops at 1, because the pair would reach 3. A lead byte that
    // ends the text counts as one byte.
    while (i < gbk.size()) {
        unsigned char c = static_cast<unsigned char>(gbk[i]);
        std::size_t width = (c >= 0x81 && c <= 0xFE && i + 1 < gbk.size()) ? 2 : 1;
        if (i + width > max_bytes) break;
        i += width;
    }
    return i;
}

std::string gbk_truncate(std::string_view gbk, std::size_t max_bytes) {
    return std::string(gbk.substr(0, gbk_prefix_length(gbk, max_bytes)));
}

std::string utf8_to_gbk_limited(std::string_view utf8, std::size_t max_bytes) {
    return gbk_truncate(utf8_to_gbk(utf8), max_bytes);
}

std::size_t gbk_byte_length(std::string_view utf8) { return utf8_to_gbk(utf8).size(); }

}  // namespace luvaro
