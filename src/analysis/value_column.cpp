/*
 * Turns a formula into one integer per draw, stores the results in a field column of
 * working_draw_data and resets the view state that depends on them. Text from the user is first
 * normalised by analysis_formula and typed_value_range; load_formula_column then compiles,
 * evaluates, writes and returns the range to analyse. That range is what load_view_state takes to
 * rebuild the issue and single-value lists. Loops over the table move its shared cursor, so they
 * run under a cursor_guard.
 */
#include "analysis/value_column.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "analysis/analysis_globals.h"
#include "data/data_globals.h"
#include "data/draw_table.h"
#include "indicators/formula_check.h"
#include "indicators/formula_columns.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "indicators/period_statistics.h"
#include "platform/checked_int.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/typed_number.h"

namespace luvaro {
namespace {

// The result is a view into the caller's characters and must not outlive them.
std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Only the bytes A to Z change, so the bytes of multi-byte UTF-8 characters pass through intact.
std::string lower_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

std::optional<value_range> series_range(std::span<const std::int32_t> values) {
    if (values.empty()) return std::nullopt;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    value_range r{*lo, *hi};
    // A flat series would give a range of one value, so it is widened: all 7 with position_count 5
    // gives 7..11. The max with 1 keeps to from falling below from.
    if (r.from == r.to) r.to = checked_add(r.from, std::max(position_count, 1) - 1);
    return r;
}

void write_value_column(int column, std::span<const std::int32_t> values) {
    // Column 0 is refused because it holds the issue number. Both checks come before the first
    // Edit, so a refused call leaves the table untouched.
    check_index(column, 1, draw_field_count - 1);
    const std::int32_t count = working_draw_data.RecordCount();
    if (values.size() != static_cast<std::size_t>(count)) throw range_error("数值个数与开奖记录数不符");
    cursor_guard keep(working_draw_data);
    for (std::int32_t r = 1; r <= count; ++r) {
        working_draw_data.SetRecNo(r);
        working_draw_data.Edit();
        working_draw_data.SetFieldValue(column, values[static_cast<std::size_t>(r - 1)]);
    }
}

std::optional<std::int32_t> typed_bound(std::string_view text) {
    const std::string_view t = trimmed(text);
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars stops at the first character it cannot use, so "12a" parses as 12 but end falls
    // short of the text's end and the bound is refused. A number too large for 32 bits is refused
    // through ec.
    if (t.empty() || ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
    return v;
}

// Three outcomes are nested here: an error, a success holding nullopt for two empty boxes, and a
// success holding a range. The lower box is read first, so it is the one named when both are bad.
// Equal bounds such as 5 and 5 pass.
std::expected<std::optional<value_range>, typed_range_fault> typed_value_range(std::string_view from_text,
                                                                              std::string_view to_text) {
    if (trimmed(from_text).empty() && trimmed(to_text).empty()) return std::optional<value_range>();
    const auto from = read_typed_number(range_from_box, from_text);
    if (!from) return std::unexpected(typed_range_fault{false, from.error()});
    const auto to = read_typed_number(range_to_box, to_text);
    if (!to) return std::unexpected(typed_range_fault{true, to.error()});
    if (*to < *from)
        return std::unexpected(typed_range_fault{true, std::string(range_to_box) + "（" + std::to_string(*to) + "）小于" +
                                                           std::string(range_from_box) + "（" + std::to_string(*from) +
                                                           "），请重新输入。"});
    return std::optional<value_range>(value_range{*from, *to});
}

std::string analysis_formula(bool chosen_indicator, std::string_view chosen_code, std::string_view typed_formula) {
    if (chosen_indicator) return lower_ascii(std::string(trimmed(chosen_code)));
    return lower_ascii(strip_blanks(typed_formula));
}

std::optional<value_range> load_formula_column(std::string_view formula, int column,
                                               std::optional<std::int32_t> typed_from,
                                               std::optional<std::int32_t> typed_to) {
    check_index(column, 1, draw_field_count - 1);
    // An empty formula skips the compiler and takes the same failure path as one that does not
    // compile.
    formula_handle tree = formula.empty() ? nullptr : formula_compiler.Compile(formula);
    if (!tree) {
        // what is wrong and where, as the compiler reads it
        const formula_fault fault = find_formula_fault(formula).value_or(formula_fault{"公式不能编译", 0});
        notify("指标公式有误，不能剖析。\n" + formula_fault_text(formula, fault));
        return std::nullopt;
    }
    const std::int32_t count = working_draw_data.RecordCount();
    if (count == 0) {
        notify("没有开奖数据，不能剖析。");
        return std::nullopt;
    }
    // Evaluated whole before anything is written: a fault at any record
    // leaves the column and the globals as they were.
    const std::vector<std::int32_t> values = evaluate_column(*tree, 1, count);
    write_value_column(column, values);
    // The globals change only after the column has been written, so they do not name a formula
    // whose values failed to store.
    cur_zb_code = std::string(formula);
    cur_zb_gs.clear();
    // A single typed bound is ignored and the series range used. The order of the two bounds is
    // not checked here; typed_value_range does that.
    if (typed_from && typed_to) return value_range{*typed_from, *typed_to};
    return series_range(values);
}

void move_cursor_before_end() {
    working_draw_data.Last();
    // With 100 records the cursor lands on 64, and a window of 36 draws after it ends exactly on
    // the last record.
    working_draw_data.MoveBy(-36);
}

void load_view_state(analysis_view_state& state, std::int32_t from, std::int32_t to) {
    state.signal_regular = true;
    state.signal_updown = true;
    std::fill(state.marked.begin(), state.marked.end(), std::uint8_t{0});
    state.picked_value = -1;
    state.combo_fq.assign(1, '2');
    state.combo_ys.assign(1, '3');
    state.issues.clear();
    {
        // The inner block ends the guard's life as soon as the issues are read, putting the cursor
        // back before the rest of the state is set.
        cursor_guard keep(working_draw_data);
        const std::int32_t count = working_draw_data.RecordCount();
        state.issues.reserve(static_cast<std::size_t>(count));
        for (std::int32_t r = 1; r <= count; ++r) {
            working_draw_data.SetRecNo(r);
            state.issues.push_back(working_draw_data.FieldValue(0));
        }
    }
    const auto n = static_cast<std::int32_t>(state.issues.size());
    // 250 issues give 150 and 249, a span of 100 draws; 40 issues give 0 and 39.
    state.from_index = n == 0 ? -1 : std::max(n - 100, 0);
    state.to_index = n - 1;
    state.single_values.clear();
    // The 64-bit counter lets the loop end even when to is the largest 32-bit value, where a
    // 32-bit ++v would overflow.
    for (std::int64_t v = from; v <= to && state.single_values.size() < analysis_view_state::single_value_limit; ++v) state.single_values.push_back(static_cast<std::int32_t>(v));
}

std::string issue_label(std::int32_t issue) {
    return issue == forecast_issue ? std::string("预测区") : std::to_string(issue);
}

}  // namespace luvaro
