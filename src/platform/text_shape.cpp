/*
 * Checks that text fits the program's GBK text files, both when one is loaded and when one is
 * saved. text_shape_problem words the first fault found in bytes that were read.
 * gbk_text_for_store first looks for characters that cannot be stored, then encodes and runs the
 * same first_shape_fault over the result, so a save is refused if its bytes would fail that check
 * with the same line limit.
 */
#include "platform/text_shape.h"

#include <cstdio>

#include "platform/errors.h"

namespace luvaro {

namespace {

// The first line of bytes that breaks the shape, and how.
struct shape_fault {
    std::size_t line = 0;
    // Follows "第 N 行" directly in both the load and the save message, so it is worded as the rest
    // of that sentence.
    std::string what;
};

std::optional<shape_fault> first_shape_fault(std::string_view bytes, std::size_t max_line_bytes) {
    std::size_t line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n') {
            ++line;
            line_start = i + 1;
            continue;
        }
        // The CR of a CR LF line end does not count towards the line.
        const std::size_t length = i + 1 - line_start;
        // length includes the current byte. With a limit of 4, "abcd" and CR LF passes although
        // the CR is the fifth byte; a CR without LF after it does count.
        if (length > max_line_bytes && !(c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            return shape_fault{line, "长于 " + std::to_string(max_line_bytes) + " 字节"};
        if (c < 0x20 && c != '\t' && c != '\r') return shape_fault{line, "含有控制字符"};
        if (c == 0x7F) return shape_fault{line, "含有控制字符"};
        // 0x80 is accepted as a single byte; it does not begin a pair.
        if (c < 0x80 || c == 0x80) continue;
        // A lead byte 81..FE and a trail byte 40..7E or 80..FE.
        const bool lead = c <= 0xFE;
        // A lead byte at the very end gets 0 as its trail, which fails the range test below.
        const auto t = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const bool trail = (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFE);
        if (!lead || !trail) return shape_fault{line, "不是 GBK 编码的文字"};
        ++i;
        // The trail byte was stepped over without the length test above, so it is tested here: a
        // pair at bytes 4 and 5 breaks a limit of 4.
        if (i + 1 - line_start > max_line_bytes)
            return shape_fault{line, "长于 " + std::to_string(max_line_bytes) + " 字节"};
    }
    return std::nullopt;
}

std::string code_text(char32_t code) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code));
    return buffer;
}

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The line (1-based) of utf8 that holds byte offset.
std::size_t line_of(std::string_view utf8, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < utf8.size(); ++i)
        if (utf8[i] == '\n') ++line;
    return line;
}

}  // namespace

std::optional<std::string> text_shape_problem(std::string_view bytes, const std::string& path,
                                              std::size_t max_line_bytes) {
    const std::optional<shape_fault> fault = first_shape_fault(bytes, max_line_bytes);
    if (!fault) return std::nullopt;
    return "文件 " + path + " 第 " + std::to_string(fault->line) + " 行" + fault->what + "，不是本程序可读的文本文件，未载入。";
}

// Control characters are looked for through the whole text first, so one is reported even when a
// character outside GBK stands before it. Only gbk_text gets the second search.
std::optional<unstorable_char> first_unstorable_char(std::string_view utf8, text_store_kind kind, bool takes_lines) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // C1 controls are U+0080..U+009F: C2 80..C2 9F in UTF-8; no other
        // byte of a character beyond ASCII starts a control character
        if (b >= 0x80 && b != 0xC2) continue;
        // A C2 without a continuation byte gives U+FFFD here, which is no control character.
        const char32_t c = b == 0xC2 ? code_point_at(utf8.substr(i, 2)) : b;
        if (!is_control(c)) continue;
        if (takes_lines && (c == '\n' || c == '\r' || c == '\t')) continue;
        return unstorable_char{{i, c < 0x80 ? std::size_t{1} : std::size_t{2}}, c, true};
    }
    if (kind != text_store_kind::gbk_text) return std::nullopt;
    const std::optional<utf8_span> outside = first_char_outside_gbk(utf8);
    if (!outside) return std::nullopt;
    return unstorable_char{*outside, code_point_at(utf8.substr(outside->offset, outside->length)), false};
}

std::string unstorable_char_text(std::string_view utf8, const unstorable_char& c) {
    if (c.control) return "控制字符 " + code_text(c.code);
    // bytes that are no UTF-8 have no character to quote
    if (c.code == 0xFFFD && utf8.substr(c.at.offset, c.at.length) != "\xEF\xBF\xBD") return "字符 " + code_text(c.code);
    return "字符“" + std::string(utf8.substr(c.at.offset, c.at.length)) + "”";
}

std::string gbk_text_for_store(std::string_view utf8, const std::string& path, std::size_t max_line_bytes) {
    // Builds the error and leaves the throwing to the caller.
    const auto refuse = [&](std::size_t line, const std::string& what) {
        return io_error("未能保存文件 " + path + "：第 " + std::to_string(line) + " 行" + what +
                        "，这样写入后本程序读不回来，没有写入。");
    };
    if (const std::optional<unstorable_char> c = first_unstorable_char(utf8, text_store_kind::gbk_text, true)) {
        const std::string what = c->control ? "含有" + unstorable_char_text(utf8, *c)
                                            : "的" + unstorable_char_text(utf8, *c) + "不能存为 GBK 编码的文字";
        throw refuse(line_of(utf8, c->at.offset), what);
    }
    std::string gbk = utf8_to_gbk(utf8);
    // Line length can only be judged after encoding, as the limit counts GBK bytes: a Chinese
    // character usually takes three bytes in UTF-8 but two here.
    if (const std::optional<shape_fault> fault = first_shape_fault(gbk, max_line_bytes)) throw refuse(fault->line, fault->what);
    return gbk;
}

}  // namespace luvaro
