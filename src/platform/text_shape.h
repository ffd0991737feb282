#pragma once
// The shape every text file must have before an import replaces a scheme, a
// list or a set with its lines: GBK text, so that a picture, an archive or a
// file of another encoding chosen by mistake changes nothing.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace luvaro {

// The longest line a formula file can hold: no formula the program builds or
// keeps comes near it.
inline constexpr std::size_t max_formula_line_bytes = 64u << 10;

// Nothing when bytes are GBK text: no control byte but TAB, CR and LF (a
// DEL counts as one), every byte above 0x7F part of a GBK character (the one
// byte 0x80 included), and no line longer than max_line_bytes. Otherwise the
// message that names the file and the first line that breaks the shape
// ("文件 <path> 第 <n> 行…，不是文本文件，未载入。").
std::optional<std::string> text_shape_problem(std::string_view bytes, const std::string& path,
                                              std::size_t max_line_bytes);

}  // namespace luvaro
