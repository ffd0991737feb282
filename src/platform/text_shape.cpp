#include "platform/text_shape.h"

namespace luvaro {

namespace {

std::string refusal(const std::string& path, std::size_t line, const std::string& what) {
    return "文件 " + path + " 第 " + std::to_string(line) + " 行" + what + "，不是本程序可读的文本文件，未载入。";
}

}  // namespace

std::optional<std::string> text_shape_problem(std::string_view bytes, const std::string& path,
                                              std::size_t max_line_bytes) {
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
        if (length > max_line_bytes && !(c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            return refusal(path, line, "长于 " + std::to_string(max_line_bytes) + " 字节");
        if (c < 0x20 && c != '\t' && c != '\r') return refusal(path, line, "含有控制字符");
        if (c == 0x7F) return refusal(path, line, "含有控制字符");
        if (c < 0x80 || c == 0x80) continue;
        // A lead byte 81..FE and a trail byte 40..7E or 80..FE.
        const bool lead = c <= 0xFE;
        const auto t = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const bool trail = (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFE);
        if (!lead || !trail) return refusal(path, line, "不是 GBK 编码的文字");
        ++i;
        if (i + 1 - line_start > max_line_bytes)
            return refusal(path, line, "长于 " + std::to_string(max_line_bytes) + " 字节");
    }
    return std::nullopt;
}

}  // namespace luvaro
