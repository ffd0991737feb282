#pragma once
// The figures of the omission distribution grid (遗漏分布图表): one row per draw
// of the area and one column per possible value, each cell the hit or how
// many draws the value has been missing, and the statistics under them.
// Values come in record order (oldest first), read from the value column.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// Figures of one value over the area.
struct value_stat {
    std::int32_t occurrences = 0;
    std::int32_t largest = 0;  // largest gap before a hit; the area's length when the value never hit
    std::int32_t average = 0;  // trunc(sum of gaps / occurrences), 0 without hits
    std::int32_t last = 0;     // the gap before the last hit, 0 without hits
    bool operator==(const value_stat&) const = default;
};

// Element v - lo belongs to v (lo..hi). A gap is the number of draws of the
// area between a hit and the previous hit of the value (or the start of the
// area), not counting either. One pass over the area.
std::vector<value_stat> compute_value_stats(std::span<const std::int32_t> values, std::int32_t lo, std::int32_t hi);

inline constexpr std::int32_t omission_grid_value_limit = 200;
inline constexpr std::string_view omission_grid_too_wide =
    "该指标取值范围太宽,不宜用图表显示，请选择取值范围小于200的指标";

// The value at every column of the grid for the order item (0 常规顺序, 1 按质合,
// 2 按奇偶, 3..20 按除k余数) of lo..hi.
std::vector<std::int32_t> omission_column_order(int order_item, std::int32_t lo, std::int32_t hi);

// The colour zone (0, 1, 2, ...; even zones pink, odd ones light blue) of
// every column: under 常规顺序 the n values cut into zones (the last n mod
// zones zones one wider), otherwise the classes of the order.
std::vector<std::int32_t> omission_column_zones(int order_item, std::span<const std::int32_t> order,
                                                std::int32_t zones);

// One data row: cells[c] for column c of the order is the value when it was
// drawn (hit == c), else how many rows it has been missing counting this one.
struct omission_row {
    std::int32_t value = 0;
    std::int32_t hit = -1;  // column of the hit, -1 when the value has no column
    std::vector<std::int32_t> cells;
};

struct omission_table {
    std::vector<std::int32_t> order;  // value of each column
    std::vector<omission_row> rows;   // one per draw of the area, oldest first
    std::vector<value_stat> stats;    // per column, in column order
    std::vector<std::int32_t> current;  // 本次遗漏 per column: 0 when the last draw hit it
};

// The grid of an area; nullopt-like empty order when more than 200 values
// (the caller shows omission_grid_too_wide).
bool omission_grid_fits(std::int32_t lo, std::int32_t hi);
omission_table build_omission_table(std::span<const std::int32_t> values, std::int32_t lo, std::int32_t hi,
                                    int order_item);

// The most characters a value-column cell of the table can print: the widest
// of the cells, the statistics, the values drawn and the column headings
// (the column values themselves), a minus sign counted.
std::int32_t widest_omission_cell(const omission_table& t);
// The pixel width of the value columns: the width the user chose, widened so
// that `characters` digits of digit_px pixels each, with margin pixels on
// either side, fit.
std::int32_t omission_cell_width(std::int32_t chosen, std::int32_t characters, std::int32_t digit_px,
                                 std::int32_t margin);

// The 开奖号 cell of a draw: format_draw of fields 1..positions and the
// extra numbers after them ("296", or "04 06 14 21 22 33 + 16").
std::string omission_draw_text(std::span<const std::int32_t> fields, std::int32_t positions, std::int32_t extras);

// The type filter of 按类型显示 (0 显示全部 .. 7 显示2路号) on a column's value.
bool passes_type_filter(int filter_item, std::int32_t value);

}  // namespace luvaro
