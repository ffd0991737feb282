#pragma once
// How the panels' grids are painted and what a click on a row lists. Both read
// only the cells the backtest laid out (dankill_kernels.h): the painter keeps
// no state, so a grid repaints the same after any scroll or resize.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/canvas.h"
#include "dankill/dankill_kernels.h"

namespace luvaro {

inline constexpr colour_t dankill_header_back = rgb(251, 183, 166);
inline constexpr colour_t dankill_accuracy_back = rgb(255, 162, 255);
inline constexpr colour_t dankill_right_back = rgb(139, 248, 145);
inline constexpr colour_t dankill_other_back = rgb(214, 234, 235);

// The column holding a row's kill or dan list, and the column whose "0" marks
// an issue on which no formula failed; -1 when the panel has none.
int dankill_list_column(panel_kind p, int cols);
int dankill_count_column(panel_kind p, int cols);
// The first formula column: 3, or 4 where the panel has a fourth fixed column.
int dankill_first_formula_column(panel_kind p);

// The values a panel's formulas give: main numbers for hmsh and hmtd, extra
// numbers for lmsh and fqtd, tails, and 0..999 for ddtj and selfsh (the
// game's ranges as loaded).
std::pair<std::int32_t, std::int32_t> dankill_value_range(panel_kind p);

// The widths of the columns of a panel's grid that a run of k formulas laid
// out, by the width of a text in the grid's font. The list column is k times
// width("000") plus 20 (the shape panel: width("奇奇奇") times the values lo..hi
// plus 6), and wider where the header or a row's list as painted needs it;
// caption is the shape's or the indicator's caption of column 3.
std::vector<int> dankill_column_widths(panel_kind p, const grid_model& g, int k, std::string_view caption,
                                       std::int32_t lo, std::int32_t hi,
                                       const std::function<int(std::string_view)>& width);

// Paints cell (row, col) of the grid into the rectangle. pair_mode: the shape
// panel shows two-digit pairs chosen as 组选二码, so a list item is red too when
// the drawn number holds the pair.
void paint_dankill_cell(canvas& c, rect_i cell, panel_kind p, const grid_model& g, int row, int col,
                        bool pair_mode);

// The values a click on the row lists in the panel's memo: the values of the
// first n formula cells within lo..hi, ascending, once each, written as the
// panel writes them. A row outside the issues and the forecast row gives "".
// Nothing at all (nullopt) when the row's cell in column 4 is empty or the
// row is not in the grid. The shape panel lists the row's kill list instead.
std::optional<std::string> dankill_row_line(panel_kind p, const grid_model& g, int row, int n, std::int32_t lo,
                                            std::int32_t hi, int positions);

}  // namespace luvaro
