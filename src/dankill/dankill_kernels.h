#pragma once
// The backtests of the dan and kill panels: from a start issue to the next,
// undrawn draw, every formula of a scheme is evaluated over the whole stretch
// in one call (formula_columns.h), judged against each draw, and the results
// are laid out as the panel's grid: one row per issue, the forecast row, a
// second header and the accuracy of every formula.
//
// The forecast row (issue 2111111111, every other field 0) stands at the end
// of working_draw_data while a run evaluates; an older one is removed first.
// On every way out (done, refused, stopped, raised) the forecast row is gone
// and the cursor is back on the issue it stood on.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combination/combination_builder.h"  // run_observer
#include "dankill/dankill_schemes.h"
#include "data/drawn_values.h"  // value_in_draw_cell, the rule the number panels share

namespace luvaro {

// Appended to a formula's value at an issue where it was right, and where
// the value was no number of the game so that it was not judged ("0    无效").
inline constexpr const char* right_mark = "    正确";
inline constexpr const char* unjudged_mark = "    无效";
// A formula's cell at an issue where it gives no value: its text does not
// compile (a blank one in the middle of a scheme included), or a "[q]" text
// the interpreter cannot read there. It is judged on no such row.
inline constexpr const char* unread_cell = "公式有误";
// Its place in a run's values: below every range a value is counted in, so
// that the lists, statistics and combinations built from the values pass it by.
inline constexpr std::int32_t no_value = std::numeric_limits<std::int32_t>::min();

// Cells of a panel's grid, row by row.
struct grid_model {
    int rows = 0;
    int cols = 0;
    std::vector<std::string> cells;

    void reset(int r, int c) {
        rows = r;
        cols = c;
        cells.assign(static_cast<std::size_t>(r) * static_cast<std::size_t>(c), std::string());
    }
    std::string& at(int r, int c) { return cells[static_cast<std::size_t>(r * cols + c)]; }
    const std::string& at(int r, int c) const { return cells[static_cast<std::size_t>(r * cols + c)]; }
};

// What a run of one panel reads besides the working history.
struct panel_run_input {
    panel_kind kind = panel_kind::hmsh;
    std::vector<std::string> formulas;  // the first k formulas of the scheme
    std::string start_issue;            // the text of the start-issue box
    int list_mode = 0;                  // 0 常规显示, 1 按频率从低到高, 2 按频率从高到低
    std::string selfsh_code;            // selfsh: the indicator whose values are killed
    shape_info shape;                   // xtjs: the shape or indicator
    std::vector<std::string> names;     // xtjs: the shape's value names
    int ddtj_type = 0;                  // ddtj: 0 单选, 1 组六, 2 组三, 3 组选
};

struct panel_run_result {
    grid_model grid;
    std::int32_t issues = 0;  // N, the real issues analysed
    // values[i][j]: formula i at issue j (0..N-1), j = N the forecast row;
    // no_value where it gave none (unread).
    std::vector<std::vector<std::int32_t>> values;
    std::vector<std::int32_t> rights;      // per formula
    // Per formula: the issues it was judged at, the accuracy's denominator;
    // N but on a number panel where its value was no number of the game.
    std::vector<std::int32_t> judged;
    // unread[i][j]: formula i gave no value at issue j (unread_cell); such a
    // value is judged, listed and handed over nowhere.
    std::vector<std::vector<std::uint8_t>> unread;
    std::vector<std::int32_t> row_rights;  // per issue
    std::vector<std::string> lists;        // the kill or dan list of every row, forecast last
    std::int32_t error_number = -1;        // the last formula (1-based) that failed
    std::string error_text;                // the interpreter's text of the last "[q]" failure
    std::string message;                   // shown after the run; empty when none
};

// The integer of a box's text when it lies in lo..hi.
std::optional<std::int32_t> parse_box_integer(std::string_view text, std::int32_t lo, std::int32_t hi);

// rights / n rounded to three decimals (ties to even, on integers) times 100,
// shortest form: "85.7", "100", "0".
std::string accuracy_text(std::int32_t rights, std::int32_t n);

// The real records of the working history: those before any forecast row.
std::int32_t real_record_count();

// The record of the working history holding the issue text; 0 when none.
std::int32_t find_issue_record(std::string_view issue_text);

// Runs the panel's backtest. Refused inputs (a start issue not in the
// history, no formula, a shape or indicator that does not compile) raise
// error with the message before anything is appended. An empty history runs
// nothing and gives an empty grid. The observer hears the progress and may
// stop the run: then nothing is returned.
std::optional<panel_run_result> run_panel(const panel_run_input& in, const run_observer& observer);

// What the panels judge a record by, shared with the formula searches: the
// draw text of panel kind (the numbers run together; extra numbers or tails
// each followed by a blank), the main numbers read as one decimal number, and
// the number a 大底 value names for the base type (0 单选 the value itself;
// 1 组六, 2 组三, 3 组选 an entry of the group tables; none outside them).
std::string draw_text_of(panel_kind kind, const draw_record& rec);

// Whether a number panel judges by the drawn numbers (data/drawn_values.h):
// 不定位杀号 and 不定位定胆 where the main numbers reach 10, 蓝码杀号 and 副区定胆
// where the extra numbers do; the other panels keep the text test.
bool judged_by_numbers(panel_kind kind);
// Whether the panel judges value v at all: on a number panel whose zone is
// judged by its numbers a value that is no number of the game (a kill of 0
// on 双色球) names nothing, is marked 无效 and takes no part in the accuracy
// (value_judged_in_zone); the other panels judge every value.
bool panel_judges_value(panel_kind kind, std::int32_t v);
// Whether value v counts as drawn in a draw text of the panel (draw_text_of).
bool value_in_draw_text(panel_kind kind, std::int32_t v, std::string_view draw_text);
// The kill or dan list a number panel writes for these values (list mode 0
// 常规显示, 1 and 2 ranked by count): the numbers of its range, in two digits
// where its zone's numbers reach 10 and then only the game's numbers.
std::string panel_number_list(panel_kind kind, const std::vector<std::int32_t>& values, int mode);
std::int32_t draw_number(const draw_record& rec);
std::optional<std::int32_t> named_number(int base_type, std::int32_t value);

// The ddtj group tables and the shape functions need the three-digit tables
// built once; run_panel builds them when they are not.
void ensure_group_tables();

}  // namespace luvaro
