#pragma once
// The number matrix page 行列式 of the trend window: the draws laid out as
// small matrices of an arrangement (the number at each position), static or
// ordered afresh for every draw by omission or by count, with the empty rows
// and columns of each draw; the page geometry, its paging and picking; the
// arrangement files; and what the three filter pages under it export (a
// tail-group row, or an e_hns_khkn_* / e_hns_zhxt_* formula with its caption).
// The layout designer's .hls text is here too.
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "controls/canvas.h"
#include "controls/more_charts.h"
#include "data/draw_table.h"

namespace luvaro {

// Entry p - 1 holds the number shown at position p (1..100); positions run
// along the first row, then the second and so on. 99 is an empty cell.
using matrix_order = std::array<std::int32_t, 100>;
inline constexpr std::int32_t matrix_no_number = 99;
// Numbers flagged 0..99 (lit cells, chosen numbers).
using number_flags = std::array<bool, 100>;

struct matrix_shape {
    std::int32_t cols = 4;
    std::int32_t rows = 3;
    std::int32_t cells() const { return cols * rows; }
    bool operator==(const matrix_shape&) const = default;
};

// The regular arrangement: 0, 1, 2, ... in tail mode, 1, 2, 3, ... otherwise.
matrix_order regular_matrix_order(bool tail);
// 随机顺序: the regular order with entry j swapped with a random entry of
// 0..n-1 for j = 0..n-1; the entries from n on stay regular.
matrix_order random_matrix_order(std::int32_t n, bool tail, std::mt19937_64& random);

// 自定义: columns x rows of 100 or more is refused ("行乘列不能大于99") and the
// columns become 40 div rows.
inline constexpr const char* matrix_size_message = "行乘列不能大于99";
struct custom_size {
    matrix_shape shape;
    bool refused = false;
};
custom_size check_custom_size(std::int32_t cols, std::int32_t rows);

// The arrangement rule: static (the stored order) or dynamic.
struct matrix_rule {
    bool dynamic = false;
    bool by_count = false;  // else by omission
    bool descending = true;
    std::int32_t window = 5;  // draws counted by count
    bool operator==(const matrix_rule&) const = default;
};
// The order for the draw at record `current` (1..RecordCount() + 1; one past
// the newest is the selection block's period): the stored order when static,
// else the digits (tail) or main_min..main_max ranked by the draws before
// `current` through the same rankings the e_hns_*_dynamic formulas use, 99
// after them. The cursor of the working history is not moved.
matrix_order matrix_order_at(const matrix_rule& rule, const matrix_order& fixed, bool tail, std::int32_t current);

// The numbers a draw lights: its main numbers, as tails in tail mode.
number_flags lit_numbers(const draw_record& d, int positions, bool tail);
// Whether a cell holding n is lit (an empty cell never is).
bool cell_lit(const number_flags& lit, std::int32_t n);
// Whether n is one of the game's numbers as the page counts them: a digit
// 0..9 in tail mode, main_min..main_max otherwise.
bool matrix_game_number(std::int32_t n, bool tail);

// Rows and columns of a matrix none of whose cells is lit (index 0 = first).
struct empty_lines {
    std::vector<bool> rows;
    std::vector<bool> cols;
    std::int32_t row_count() const;
    std::int32_t col_count() const;
    // The value of e_hns_khkn for kind 0 (rows), 1 (columns), 2 (both).
    std::int32_t khkn(std::int32_t kind) const;
};
empty_lines empty_lines_of(const matrix_order& order, matrix_shape shape, const number_flags& lit);

// ---------------------------------------------------------------- the page

// Where the blocks of a page go: `lines` lines of `per_line` blocks (one line
// at least, even with fewer blocks than a line holds), the gaps between them
// and the square cell of the matrix.
struct matrix_page_geometry {
    std::int32_t per_line = 1;
    std::int32_t lines = 1;
    std::int32_t gap_x = 0;
    std::int32_t gap_y = 0;
    std::int32_t block_w = 0;
    std::int32_t block_h = 0;
    std::int32_t cell = 0;
    // Block k (1-based).
    rect_i block(std::int32_t k) const;
};
matrix_page_geometry matrix_geometry(std::int32_t width, std::int32_t height, matrix_shape shape,
                                     std::int32_t blocks, std::int32_t per_line);


struct matrix_block {
    std::int32_t record = 0;  // 0: the selection block 选号区
    std::string caption;      // "选号区", "预测区" or the issue + "期"
    matrix_order order{};
    number_flags lit{};
    empty_lines empty;
};
// The blocks of a page from record `first` on: up to `blocks` draws, ending
// with the selection block once the newest draw is passed. A dynamic order is
// computed once per block; the selection block's for the period after the
// newest draw. A position whose number the game does not have holds
// matrix_no_number in the block's order. The cursor is not moved.
std::vector<matrix_block> plan_matrix_page(std::int32_t first, std::int32_t blocks, matrix_shape shape,
                                           const matrix_rule& rule, const matrix_order& fixed, bool tail,
                                           const number_flags& selected);

// A block's caption as it fits `room` pixels of target: the whole caption at
// size 9, 8 or 7; else an issue without its year ("193期" for "2026193期")
// at those sizes, without 期 last. The smallest form when nothing fits.
struct fitted_caption {
    std::string text;
    std::int32_t size = 9;
};
fitted_caption fit_matrix_caption(canvas& target, const std::string& caption, std::int32_t room);

// Paints a planned page: background, the cells of each block (lit ones on a
// red disc), its empty rows and columns again in the plain ball, the caption
// under it, fitted so that neighbouring captions never meet. Returns the
// selection block's rectangle (empty when none).
inline constexpr colour_t matrix_background = rgb(165, 97, 201);
rect_i paint_matrix_page(canvas& target, const std::vector<matrix_block>& page, const matrix_page_geometry& g,
                         matrix_shape shape, bool tail);

// The position (1..cells) under a press at `at` inside the selection block
// `rect`; none outside it, on its right or bottom edge or past the matrix.
std::optional<std::int32_t> matrix_position_at(rect_i rect, std::int32_t cell, matrix_shape shape, point_i at);

// Paging: the first record shown.
std::int32_t matrix_show_first(std::int32_t count, std::int32_t blocks);  // newest draws and 选号区
std::int32_t matrix_page_back(std::int32_t first, std::int32_t blocks);
std::int32_t matrix_page_forward(std::int32_t first, std::int32_t blocks, std::int32_t count);
std::int32_t matrix_step_back(std::int32_t first);
std::int32_t matrix_step_forward(std::int32_t first, std::int32_t count);

// ---------------------------------------------------------------- arrangement files

// The stored arrangement as a matrix file record, and back: the positions
// 1..cols x rows in reading order.
number_matrix matrix_of_order(std::string name, matrix_shape shape, const matrix_order& order);
// `order` with its first cols x rows entries from m; the others stay.
matrix_order order_of_matrix(const number_matrix& m, const matrix_order& order);

// ---------------------------------------------------------------- filter page 1

// The numbers of the chosen rows and columns (boxes 1..11; a box beyond the
// matrix does not count), each position once, in position order.
std::vector<std::int32_t> chosen_cell_numbers(const matrix_order& order, matrix_shape shape,
                                              const std::array<bool, 11>& rows, const std::array<bool, 11>& cols);
// The digits 0..9 among them, ascending, once each.
std::vector<std::uint8_t> chosen_digits(std::span<const std::int32_t> numbers);
// Each h of 0..positions whose decimal text occurs in text ("1 2 4" and "12"
// both allow 1 and 2 for three positions).
std::vector<std::int32_t> allowed_hit_counts(std::string_view text, std::int32_t positions);
// "尾号组: 8  9  ;出现个数: 1  " with "容错" and "(相同尾数仅计算一次)".
std::string matrix_tail_line(std::span<const std::uint8_t> digits, std::span<const std::int32_t> hits,
                             bool tolerant, bool count_once);
// How many of a draw's numbers (as tails) are among digits; count_once counts
// each distinct tail once.
std::int32_t chosen_hit_value(std::span<const std::int32_t> numbers, std::span<const std::uint8_t> digits,
                              bool count_once);
// "行：3, 列：1, 的开奖尾号(重复号仅计算一次)出现个数走势图(过滤助手)".
std::string matrix_hit_title(const std::array<bool, 11>& rows, const std::array<bool, 11>& cols,
                             std::int32_t shown_rows, std::int32_t shown_cols, bool count_once);

// ---------------------------------------------------------------- filter pages 2 and 3

enum class matrix_measure : std::uint8_t { empty_lines, hit_pattern };  // page 2, page 3
struct matrix_export {
    matrix_measure measure = matrix_measure::empty_lines;
    std::int32_t kind = 0;  // rows, columns, both
    matrix_shape shape;
    bool tail = true;
    matrix_rule rule;
    matrix_order order{};
    // The texts the caption quotes: the dynamic combo and the direction combo
    // as they read.
    std::string dynamic_text;
    std::string direction_text;
};
// "e_hns_khkn_extend(0,2,5,1,0,1,...)" / "e_hns_khkn_dynamic(0,2,5,1,1,1,5)".
std::string matrix_formula(const matrix_export& e);
// "2列Ｘ5行（0,1,2,3,4,5,6,...）尾的空行个数".
std::string matrix_caption(const matrix_export& e);

// ---------------------------------------------------------------- the layout designer

// The .hls text: four lines, line L with the slots (L-1)*10+1 .. L*10 up to
// cols x rows, each number with two digits and two blanks.
std::string layout_file_text(std::span<const std::int32_t> picks, matrix_shape shape);

}  // namespace luvaro
