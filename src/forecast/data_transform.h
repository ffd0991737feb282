#pragma once
// The data transformation: every drawn number of the working history is
// replaced by its place in a reference order of the game's numbers, the
// transform map. The map of a draw ranks the numbers by how recently they were
// drawn before it, most recent first; inside one earlier draw the order is the
// draw's numbers shuffled by a permutation keyed by a formula value.
//
// The map holds every number of the game (main_min..main_max), so a digit game
// has ten places; a transformed value is main_min + place - 1 and stays in the
// game's range. Draw r of a transformed history is expressed with map record
// r - 1 (the first draw keeps its real numbers), the next, undrawn draw with
// the last map record.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/collections.h"
#include "data/draw_table.h"

namespace luvaro {

// Permutes a in place keyed by e (1 <= e <= a.size()): a[1] and a[e]
// exchanged (1-based), then for i = 2 .. d - 1 a[i] exchanged with
// a[((a[i-1] - 1) mod (d - 1)) + 2], the remainder truncating (a value 0 in
// a[i-1] gives partner 1). A key outside 1..d leaves a as it is.
void permute_positions(std::span<std::int32_t> a, std::int32_t e);

// How many places a map row of the current game has: main_max - main_min + 1.
std::int32_t transform_place_count();

// The highest transform style the current game can use: the key k - 1 of
// style k must lie inside the map row. Styles run 0 (untransformed) .. this.
std::int32_t max_transform_style();

// The real number behind transformed value v under `map` (a map record:
// fields 1..places hold the numbers), or nothing when v is not a value of the
// game.
std::optional<std::int32_t> real_number_of(const draw_record& map, std::int32_t v);
// The transformed value of real number n under `map`, or nothing when the map
// does not hold n.
std::optional<std::int32_t> transformed_value_of(const draw_record& map, std::int32_t n);

// The formula text whose value keys the permutation for parameter p: p itself
// when p <= positions; otherwise the code of the (p - positions)-th entry of
// the system groups, counted over the groups in order; "1" past their end.
std::string transform_formula_text(std::int32_t p, std::int32_t positions, const tzbcollect& collection);

// Builds transform_map_data for the records of working_draw_data: one map
// record per working record, fields 1..transform_place_count(). The formula of
// parameter p (transform_formula_text over zbcollect) is evaluated at every
// record; a value below 1 counts as position_count. Returns the message for
// the user when the formula does not compile or fails; the map is then empty.
std::optional<std::string> transform_history(std::int32_t p);

// The real numbers of the forecast row (issue forecast_issue) when the working
// history ends with one, read through the map it was expressed with while
// `style` was in force; nothing when there is no such row.
std::optional<std::vector<std::int32_t>> forecast_row_numbers(std::int32_t style);

// Replaces the working history by `source` (the forecast row, when the history
// ended with one, comes back after it with its distinct numbers ascending),
// builds the map with parameter p, permutes every map row by style k
// (k >= 2: key k - 1) and, for k >= 1, rewrites positions 1..position_count of
// every record after the first by their transformed values, ascending. The
// cursor comes back to its record number. `current_style` is the style the
// history is expressed in now (for reading the forecast row back).
//
// A style outside 0..max_transform_style(), a parameter below 1 or a formula
// that does not work: the history is the untransformed source, the map is
// empty, and the message for the user is returned.
std::optional<std::string> apply_transform(std::span<const draw_record> source, std::int32_t style, std::int32_t p,
                                           std::int32_t current_style);

// The map record a working record is expressed with: r - 1, or nothing for the
// first record. For the undrawn next draw pass RecordCount() + 1.
std::optional<std::int32_t> map_record_for(std::int32_t r);

// ---- the distribution grid of the transformation window

// The zone (0-based) of number column k (1..n) when n columns are cut into
// `zones` consecutive zones: each n / zones wide, the last n % zones zones one
// wider.
std::int32_t zone_of_column(std::int32_t k, std::int32_t n, std::int32_t zones);

// The draw text of a record: each of fields 1..positions as two digits and
// " "; with extras, then "| " and each of the `extras` fields after them as
// two digits and ",".
std::string bh_draw_text(const draw_record& r, std::int32_t positions, std::int32_t extras, bool with_extras);

// Whether number n has a ball in a row of that draw text, and whether that
// ball is an extra number's (after "| " or ",").
struct draw_text_mark {
    bool marked = false;
    bool extra = false;
};
draw_text_mark mark_in_draw_text(std::string_view text, std::int32_t n);

// The forecast row the selected values make: exactly `positions` values,
// ascending, then 1 and 2 in the next fields; otherwise the message for the
// user and nothing.
struct forecast_from_selection {
    std::optional<draw_record> row;
    std::string message;
};
forecast_from_selection forecast_row_of(const std::vector<std::int32_t>& selected, std::int32_t positions);

// Writes (or appends) the forecast row of working_draw_data.
void put_forecast_row(const draw_record& row);
// Deletes the forecast row; false when there was none.
bool remove_forecast_row();

// One line of the text export: the issue, then fields 1..positions (and the
// extras), each value above 9 in decimal, any other as "0" + digit, each
// followed by " ".
std::string bh_export_line(const draw_record& r, std::int32_t positions, std::int32_t extras, bool with_extras);

// Its export line: the issue, a blank, then the numbers run together.
std::string interval_export_line(const draw_record& r, std::int32_t positions);

// The two memo lines of the real values behind map record m: "变值：" with
// each transformed value, "原值：" with the number at that place, two digits
// and two blanks each.
std::vector<std::string> map_value_lines(const draw_record& map);

// The selection carried through a change of style: the real numbers of the
// selected values under the last map of the old style, then their values
// under the last map of the new one.
std::vector<std::int32_t> real_numbers_of_selection(const std::vector<std::int32_t>& selected, std::int32_t style);
std::vector<std::int32_t> selection_of_real_numbers(const std::vector<std::int32_t>& numbers, std::int32_t style);

}  // namespace luvaro
