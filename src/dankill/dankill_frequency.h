#pragma once
// 当前行频率统计: how many formulas of the current scheme gave each value on
// one issue row of a panel's grid, written in value order and in count order.
#include <cstdint>
#include <string>
#include <vector>

#include "dankill/dankill_kernels.h"

namespace luvaro {

struct frequency_request {
    panel_kind kind = panel_kind::hmsh;
    int row = -1;  // the grid's current row
    int n = 0;     // the formula count
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    // xtjs: how the values are written and, on a shape, their names.
    value_display display = value_display::decimal;
    std::vector<std::string> names;
    int ddtj_type = 0;  // ddtj: 0 单选 lists every number, else only non-falling digits
    int positions = 3;  // ddtj: digits a number is padded to
};

struct frequency_lines {
    std::string by_value;
    std::string by_count;
    std::string caption;
};

inline constexpr const char* frequency_row_refusal = "请先在上面图表中选中要统计的那一期所在行。";

// The two lines and the window caption. A row that is no issue and not the
// forecast row, a value outside the panel's counters, or a range of more
// than 1000 values raises error with the message to show; nothing is shown.
frequency_lines row_frequency(const grid_model& g, const frequency_request& r);

}  // namespace luvaro
