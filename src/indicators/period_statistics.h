#pragma once
// Statistics of one indicator (or one field of the draw records) over a
// stretch of periods of working_draw_data: value range, occurrences, longest
// run, current, longest and average omission, and the latest occurrence of
// each value. These are the figures under the value columns of the trend
// windows ("出现总次数", "最大遗漏值", "平均遗漏值", "当前遗漏值", "最大连出值").
//
// The walk of a statistic runs from the current period back to the stop record
// s, both included, or back to record 1 when s is not between 1 and the
// current record. Each statistic is one pass over the walk: the formula values
// come from evaluate_column, and the kernels below condense them.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "indicators/formula_nodes.h"

namespace luvaro {

// ---------------------------------------------------------------- kernels

// Figures of one value over a walk.
struct walk_figures {
    std::int32_t count = 0;             // matching periods
    std::int32_t longest_run = 1;       // longest run of matching periods, at least 1
    std::int32_t current_omission = 0;  // periods before the first match, from the newest
    std::int32_t longest_omission = 0;  // largest gap, the current omission included
    std::int32_t average_omission = 0;  // trunc(sum of gaps 1..m / m), 0 when m = 0
};

// The figures of a walk given as match flags in record order: the oldest
// period of the walk first, the current period last.
walk_figures figures_of_matches(std::span<const std::uint8_t> matches);

// Figures of every value lo..hi at once over columns of values in record
// order (oldest first, the current period last; all columns equally long): a
// period matches v when one of the columns holds v there. Element v - lo of
// the result belongs to v. One pass over the periods.
std::vector<walk_figures> figures_by_value(std::span<const std::vector<std::int32_t>> columns, std::int32_t lo,
                                           std::int32_t hi);

// For every v in lo..hi, the 1-based position within values (record order) of
// v's latest occurrence, or 1 when v does not occur; element v - lo of the
// result belongs to v.
std::vector<std::int32_t> last_positions(std::span<const std::vector<std::int32_t>> columns, std::int32_t lo,
                                         std::int32_t hi);

// The field value as the clamped-field statistics see it: raised to lo when
// below it, then lowered to hi when above it.
inline std::int32_t clamp_field_value(std::int32_t x, std::int32_t lo, std::int32_t hi) {
    if (x < lo) x = lo;
    if (x > hi) x = hi;
    return x;
}

// ---------------------------------------------------------------- on working_draw_data

// The text with every space removed; other white space stays.
std::string strip_blanks(std::string_view text);

// Lowest and highest value of tree over records a..b, limited to the records
// that exist. When no record is scanned both keep their start values
// (max = invalid_value, min = 999999999).
void indicator_max_min(const tbtreenode& tree, std::int32_t a, std::int32_t b, std::int32_t& min, std::int32_t& max);

// The same for a formula text, compiled for the call. False, with the start
// values, when the text does not compile.
bool formula_max_min(std::string_view text, std::int32_t a, std::int32_t b, std::int32_t& min, std::int32_t& max);

// An indicator group: the first k trees count; k beyond the array is a range
// error. A period matches v when one of them gives v there.
using indicator_group = std::span<const tbtreenode* const>;

std::int32_t indicator_value_count(std::int32_t v, indicator_group trees, std::int32_t k, std::int32_t s);
std::int32_t indicator_value_longest_run(std::int32_t v, indicator_group trees, std::int32_t k, std::int32_t s);
std::int32_t indicator_value_omission(std::int32_t v, indicator_group trees, std::int32_t k, std::int32_t s);
void indicator_value_omission_stats(std::int32_t v, indicator_group trees, std::int32_t k, std::int32_t s,
                                    std::int32_t& longest, std::int32_t& average);
// All five figures of v in one pass.
walk_figures indicator_value_figures(std::int32_t v, indicator_group trees, std::int32_t k, std::int32_t s);

// out[v] for v in lo..hi := the record number of v's latest occurrence at or
// before record r (1 when there is none). v outside out is a range error.
void indicator_last_occurrences(std::span<std::int32_t> out, std::int32_t r, indicator_group trees,
                                std::int32_t k, std::int32_t lo, std::int32_t hi);

// The same statistics over field f (0..50) clamped to lo..hi.
std::int32_t field_value_omission(std::int32_t v, int f, std::int32_t s, std::int32_t lo, std::int32_t hi);
std::int32_t field_value_count(std::int32_t v, int f, std::int32_t s, std::int32_t lo, std::int32_t hi);
std::int32_t field_value_longest_run(std::int32_t v, int f, std::int32_t s, std::int32_t lo, std::int32_t hi);
void field_value_omission_stats(std::int32_t v, int f, std::int32_t s, std::int32_t lo, std::int32_t hi,
                                std::int32_t& longest, std::int32_t& average);
walk_figures field_value_figures(std::int32_t v, int f, std::int32_t s, std::int32_t lo, std::int32_t hi);

// out[v] := latest record at or before r whose field f equals v; a field below
// lo counts for lo and one above hi for hi (when hi differs from lo).
void field_last_occurrences(std::span<std::int32_t> out, std::int32_t r, int f, std::int32_t lo, std::int32_t hi);

}  // namespace luvaro
