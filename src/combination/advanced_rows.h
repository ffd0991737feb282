#pragma once
// The advanced rows of the builder: one row per line of database/funcpart.fp,
// each naming the builder that makes its formula. A row is ticked, set
// through its builder and marked tolerant; the rows live in tfuncpart.
#include <cstdint>
#include <string>
#include <string_view>

#include "combination/condition_tables.h"

namespace luvaro {

// The builders a row's caption names; none for any other caption.
enum class advanced_builder : std::uint8_t { none, datastyle, dwpp, zypp, twomgl };
advanced_builder advanced_builder_of(std::string_view caption);
// Whether a row of this builder is offered on the game in force. 定位匹配
// (three digit positions), 二码过滤 (pairs of last digits), 自由匹配 (digits
// matched by character, repeats counted) and 数据类型 (ABB, 号码区段 and the
// other classes of a three-digit number) are built for digit games: where the
// game's numbers reach 10 their rows are neither shown nor tested, whatever a
// condition set file ticked. A group of whole numbers and how many of it a bet
// holds is what the pages 出号设置 build on whole numbers.
// On a digit game a builder is offered where the play way gives it its
// meaning: 数据类型 classifies a number of three digits (three positions),
// 二码过滤 needs two positions, 定位匹配 and 自由匹配 one.
bool advanced_builder_offered(advanced_builder kind);
// Why a builder is not offered on the digit game and play way in force, in
// the player's words (naming the play way's positions); empty when it is,
// and on a lotto (the page says once why it has no rows there).
std::string advanced_builder_refusal(advanced_builder kind);

// Reads the decoded text of funcpart.fp into parts: every line, trimmed at
// both ends, is the caption of a row, in order, empty lines included (a last
// line end starts no further line). Rows are emptied (not ticked, no text, no
// formula). Lines beyond the 100 rows a table holds are refused with a
// message naming the first one; the first 100 are kept.
void read_advanced_parts(std::string_view text, tfuncpart& parts);

// LoadAdvancedParts: the program's database/funcpart.fp. A missing file shows
// "缺少高级条件的相关文件。" and leaves no rows (false).
bool load_advanced_parts(tfuncpart& parts);

// What a builder hands back on OK: the row's display text and formula.
struct advanced_row_setting {
    std::string text;
    std::string formula;
};

}  // namespace luvaro
