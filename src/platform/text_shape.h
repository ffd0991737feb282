#pragma once
// The shape every text file must have before an import replaces a scheme, a
// list or a set with its lines: GBK text, so that a picture, an archive or a
// file of another encoding chosen by mistake changes nothing. The stores
// written as such text check what they write by the same rules, and the
// boxes whose text goes into them take only characters those rules keep.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_codec.h"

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

// The GBK bytes of utf8 for a store whose reader checks them with
// text_shape_problem(…, max_line_bytes): a writer never writes what its own
// reader refuses. A character GBK does not hold back unchanged, a control
// character or a line too long raises io_error naming the file, as a save
// ("未能保存文件 <path>：第 <n> 行…"); nothing is written then.
std::string gbk_text_for_store(std::string_view utf8, const std::string& path, std::size_t max_line_bytes);

// What holds the text of a box once it is stored: GBK text, or an XML store,
// which writes a character GBK lacks as a character reference.
enum class text_store_kind { gbk_text, xml };

// A character of a text that its store cannot write and read back.
struct unstorable_char {
    utf8_span at;
    char32_t code = 0;
    bool control = false;  // a control character; else one GBK cannot hold
};

// The first character of utf8 that a store of kind cannot write and read back
// unchanged: a control character (C0, DEL, C1; TAB, CR and LF kept where the
// store takes lines) and, in GBK text, a character outside GBK.
std::optional<unstorable_char> first_unstorable_char(std::string_view utf8, text_store_kind kind, bool takes_lines);

// The character as a message shows it: a control character by its code
// ("控制字符 U+0000"), any other quoted ("字符“😀”").
std::string unstorable_char_text(std::string_view utf8, const unstorable_char& c);

}  // namespace luvaro
