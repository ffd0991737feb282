/*
 * Counts how often each value occurs among the formula cells of one grid row and writes the result
 * as two lines, one by value and one by count. row_frequency checks the row and the range, tallies
 * into a table indexed by value, then sorts the values of the range. The helpers set the table's
 * size, the spelling of a value and which values are written. A refused request or an unusable
 * cell throws, so no partial result is returned.
 */
#include "dankill/dankill_frequency.h"

#include <algorithm>
#include <numeric>

#include "dankill/dankill_handover.h"
#include "dankill/dankill_paint.h"
#include "data/text_routines.h"
#include "indicators/ranking_routines.h"
#include "platform/errors.h"

namespace luvaro {

namespace {

// The last value each panel's counters hold (from 0).
std::int32_t counter_top(panel_kind p) {
    switch (p) {
        case panel_kind::ddtj: return 999;
        case panel_kind::xtjs:
        case panel_kind::selfsh: return 2000;
        default: return 49;
    }
}

std::string label_of(const frequency_request& r, std::int32_t v) {
    if (r.kind == panel_kind::ddtj) {
        std::string s = std::to_string(v);
        // Pads with zeros: 7 at three positions becomes "007". The size test has to come first, as
        // the unsigned subtraction would wrap for a longer number.
        if (s.size() < static_cast<std::size_t>(r.positions)) s.insert(0, static_cast<std::size_t>(r.positions) - s.size(), '0');
        return s;
    }
    if (r.kind == panel_kind::xtjs) {
        if (r.display == value_display::two_digits) return format_two_digits(v);
        if (r.display == value_display::names)
            return v >= 0 && v < static_cast<std::int32_t>(r.names.size()) ? r.names[static_cast<std::size_t>(v)] : "";
    }
    return std::to_string(v);
}

bool listed(const frequency_request& r, std::int32_t v) {
    if (r.kind != panel_kind::ddtj || r.ddtj_type == 0) return true;
    // With sorted digits one number stands for all its orders: 123 is listed, 321 is not because
    // it sorts to 123.
    return v == sort_number_digits(v, r.positions);
}

}  // namespace

frequency_lines row_frequency(const grid_model& g, const frequency_request& r) {
    const int forecast = forecast_row_of(g);
    // In a grid of 10 rows the forecast row is 7, so rows 1 to 7 pass and the heading and last two
    // rows are refused. Below 5 rows there is no forecast row and every request is refused.
    if (r.row < 1 || forecast < 1 || r.row > forecast) throw error(frequency_row_refusal);
    const std::int32_t top = counter_top(r.kind);
    if (r.lo < 0 || r.hi > top || r.lo > r.hi) throw range_error("统计范围" + std::to_string(r.lo) + ".." + std::to_string(r.hi) + "超出了计数表。");
    // 0..999 is exactly 1000 values and passes; 0..1000 is refused.
    if (r.hi - r.lo + 1 > 1000) throw range_error("统计范围超过1000个取值，无法排序。");
    // Covers 0..top rather than lo..hi: a number outside the range but inside the table is counted
    // without being listed, and only one outside the table is an error.
    std::vector<std::int32_t> counts(static_cast<std::size_t>(top) + 1, 0);
    const int first = dankill_first_formula_column(r.kind);
    for (int i = 0; i < r.n && first + i < g.cols; ++i) {
        if (formula_cell_unread(g.at(r.row, first + i))) continue;  // a formula that gave no value counts for none
        const std::string_view text = formula_cell_value(g.at(r.row, first + i));
        std::int32_t v = -1;
        if (r.kind == panel_kind::xtjs && r.display == value_display::names) {
            bool found = false;
            // Names are searched within lo..hi only, and of two equal names the lower value takes
            // the count.
            for (std::int32_t j = r.lo; j <= r.hi && j < static_cast<std::int32_t>(r.names.size()); ++j)
                if (r.names[static_cast<std::size_t>(j)] == text) {
                    v = j;
                    found = true;
                    break;
                }
            if (!found) continue;  // a text that names no value counts for none
        } else {
            v = formula_cell_number(text);
        }
        if (v < 0 || v > top)
            throw range_error("第" + std::to_string(i + 1) + "个公式的值" + std::to_string(v) + "超出了统计范围。");
        ++counts[static_cast<std::size_t>(v)];
    }
    frequency_lines out;
    std::vector<std::int32_t> order;
    for (std::int32_t v = r.lo; v <= r.hi; ++v) {
        order.push_back(v);
        if (listed(r, v))
            out.by_value += label_of(r, v) + "（" + std::to_string(counts[static_cast<std::size_t>(v)]) + "）；";
    }
    // Stability keeps equal counts in value order: counts of 2 for 3, 4 for 5 and 2 for 8 give 5,
    // 3, 8.
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return counts[static_cast<std::size_t>(a)] > counts[static_cast<std::size_t>(b)];
    });
    // order also holds the values that listed() turns down, so the test is repeated here to keep
    // both lines to the same set.
    for (std::int32_t v : order)
        if (listed(r, v))
            out.by_count += label_of(r, v) + "（" + std::to_string(counts[static_cast<std::size_t>(v)]) + "）；";
    out.caption = "第" + (g.cols > 1 ? g.at(r.row, 1) : std::string()) + "期　　　　多公式运算结果频率统计";
    return out;
}

}  // namespace luvaro
