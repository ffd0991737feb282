/*
 * Condenses columns of per-period values into counts, runs, gaps and latest positions. An entry
 * point first fixes a stretch of records, then reads it oldest first through group_columns or
 * field_column, and a kernel scans that column from its newest end back. The value statistics end
 * at the record under the cursor of working_draw_data, so the cursor has to stand on the wanted
 * period before the call; the last-occurrence functions take their end record as an argument
 * instead. The kernels work on their arguments alone.
 */
#include "indicators/period_statistics.h"

#include <algorithm>

#include "data/data_globals.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// Values lo..hi are kept in tables; a range wider than this is no value range
// of an indicator.
constexpr long long max_value_span = 1000000;

// The subtraction runs in long long, so extreme bounds cannot overflow. An inverted range gives 0,
// hence empty tables: lo 3, hi 9 gives 7; lo 5, hi 2 gives 0.
std::size_t span_size(std::int32_t lo, std::int32_t hi) {
    const long long n = static_cast<long long>(hi) - lo + 1;
    if (n < 0) return 0;
    if (n > max_value_span) throw range_error("取值范围过大");
    return static_cast<std::size_t>(n);
}

// Per-value state of a walk read from the newest period back; only the
// periods where the value matches touch it, so a pass costs the periods plus
// the values.
struct value_walk {
    // Matches have to arrive with strictly rising walk indexes, at most one per period, because
    // each gap is computed from the previous index. Example: length 10 with matches at 2, 3 and 7
    // gives gap0 2, inner gaps 0 and 3, and a cut-off gap of 2.
    std::int32_t count = 0;
    std::int32_t last = -1;  // walk index (0 = newest) of the latest match seen
    std::int32_t run = 0;
    std::int32_t longest_run = 1;
    std::int32_t gap0 = 0;
    std::int32_t longest_gap = 0;
    std::int64_t gap_sum = 0;

    void match(std::int32_t i) {
        // The first match closes the current omission: i newer periods went by without one. That
        // gap can be the longest, but it stays out of gap_sum, since the average covers only the
        // gaps behind a match.
        if (count == 0) {
            gap0 = i;
            longest_gap = i;
            run = 1;
        } else {
            const std::int32_t gap = i - last - 1;
            gap_sum += gap;
            longest_gap = std::max(longest_gap, gap);
            // A gap of 0 means the neighbouring newer period matched too, so the run grows; any
            // other gap starts a new run of 1.
            run = gap == 0 ? run + 1 : 1;
        }
        longest_run = std::max(longest_run, run);
        last = i;
        ++count;
    }

    walk_figures finish(std::int32_t length) const {
        walk_figures f;
        f.count = count;
        f.longest_run = longest_run;
        // Without a match the whole walk is one omission. Returning here also avoids the division
        // by a zero count; average_omission keeps its default 0 and longest_run its starting 1.
        if (count == 0) {
            f.current_omission = length;
            f.longest_omission = length;
            return f;
        }
        const std::int32_t tail = length - last - 1;  // the gap cut off by the end of the walk
        f.current_omission = gap0;
        f.longest_omission = std::max(longest_gap, tail);
        // Each match has one gap behind it, the last of them being tail, so the divisor is count.
        // For matches 2, 3 and 7 in a walk of 10: (0 + 3 + 2) / 3 = 1.67, stored as 1.
        const double average = static_cast<double>(gap_sum + tail) / count;
        f.average_omission = static_cast<std::int32_t>(average);  // toward zero
        return f;
    }
};

// First record of the walk that ends at the current period.
struct walk_range {
    std::int32_t first = 1;
    std::int32_t last = 0;  // the current record; 0 on an empty history
    std::int32_t length() const { return last >= first ? last - first + 1 : 0; }
};

// The cursor is read only when records exist. On an empty history last is 0 and no s can pass the
// test, so the range stays 1..0 with length 0.
walk_range walk_to(std::int32_t s) {
    walk_range w;
    w.last = working_draw_data.RecordCount() == 0 ? 0 : working_draw_data.RecNo();
    w.first = s >= 1 && s <= w.last ? s : 1;
    return w;
}

std::vector<std::vector<std::int32_t>> group_columns(indicator_group trees, std::int32_t k, std::int32_t first,
                                                     std::int32_t last) {
    // k equal to the number of trees is allowed. The check comes before the cast in reserve, where
    // a negative k would turn into a huge size.
    check_index(k, 0, static_cast<long long>(trees.size()));
    std::vector<std::vector<std::int32_t>> columns;
    columns.reserve(static_cast<std::size_t>(k));
    for (std::int32_t i = 0; i < k; ++i) {
        // Only the first k entries are tested and evaluated; a null pointer behind them does no
        // harm.
        if (trees[static_cast<std::size_t>(i)] == nullptr) throw range_error("指标公式为空");
        columns.push_back(evaluate_column(*trees[static_cast<std::size_t>(i)], first, last));
    }
    return columns;
}

std::vector<std::int32_t> field_column(int f, std::int32_t first, std::int32_t last) {
    check_index(f, 0, draw_field_count - 1);
    std::vector<std::int32_t> values;
    // An empty walk arrives as 1..0 and ends here with an empty column, though f has already been
    // checked by then.
    if (last < first) return values;
    values.reserve(static_cast<std::size_t>(last - first + 1));
    for (std::int32_t r = first; r <= last; ++r)
        values.push_back(working_draw_data.Record(r).fields[static_cast<std::size_t>(f)]);
    return values;
}

walk_figures figures_of_value(std::span<const std::vector<std::int32_t>> columns, std::int32_t length,
                              std::int32_t v) {
    value_walk w;
    for (std::int32_t i = 0; i < length; ++i) {
        // i counts back from the newest period while the columns run oldest first: with length 10,
        // i = 0 reads element 9.
        const std::size_t at = static_cast<std::size_t>(length - 1 - i);
        for (const std::vector<std::int32_t>& c : columns)
            if (c[at] == v) {
                w.match(i);
                // One match per period is enough. A second call with the same i would give a gap
                // of -1 and inflate count.
                break;
            }
    }
    return w.finish(length);
}

void write_out(std::span<std::int32_t> out, std::int32_t v, std::int32_t record) {
    check_index(v, 0, static_cast<long long>(out.size()) - 1);
    out[static_cast<std::size_t>(v)] = record;
}

}  // namespace

walk_figures figures_of_matches(std::span<const std::uint8_t> matches) {
    value_walk w;
    const auto length = static_cast<std::int32_t>(matches.size());
    for (std::int32_t i = 0; i < length; ++i)
        if (matches[static_cast<std::size_t>(length - 1 - i)] != 0) w.match(i);
    return w.finish(length);
}

std::vector<walk_figures> figures_by_value(std::span<const std::vector<std::int32_t>> columns, std::int32_t lo,
                                           std::int32_t hi) {
    const std::size_t n = span_size(lo, hi);
    // One walk state per value, indexed by v - lo, lets a single pass serve the whole range.
    std::vector<value_walk> walks(n);
    std::int32_t length = 0;
    if (!columns.empty()) length = static_cast<std::int32_t>(columns.front().size());
    // One index reads all columns below, so unequal lengths have to be refused before the loop.
    for (const std::vector<std::int32_t>& c : columns)
        if (static_cast<std::int32_t>(c.size()) != length) throw range_error("各列的期数不同");
    for (std::int32_t i = 0; i < length; ++i) {
        const std::size_t at = static_cast<std::size_t>(length - 1 - i);
        for (const std::vector<std::int32_t>& c : columns) {
            const std::int32_t v = c[at];
            if (v < lo || v > hi) continue;
            value_walk& w = walks[static_cast<std::size_t>(v - lo)];
            if (w.count > 0 && w.last == i) continue;  // two columns hold v in one period
            w.match(i);
        }
    }
    std::vector<walk_figures> result;
    result.reserve(n);
    for (const value_walk& w : walks) result.push_back(w.finish(length));
    return result;
}

std::vector<std::int32_t> last_positions(std::span<const std::vector<std::int32_t>> columns, std::int32_t lo,
                                         std::int32_t hi) {
    const std::size_t n = span_size(lo, hi);
    std::vector<std::int32_t> result(n, 0);
    std::size_t length = columns.empty() ? 0 : columns.front().size();
    for (const std::vector<std::int32_t>& c : columns)
        if (c.size() != length) throw range_error("各列的期数不同");
    std::size_t missing = n;
    // Scanning from the newest end makes the first hit the latest occurrence, and the loop stops
    // once no value is missing. Example: column 3, 5, 3 with lo 3, hi 5 gives 3 for value 3, 1 for
    // the absent 4, and 2 for value 5.
    for (std::size_t at = length; at-- > 0 && missing > 0;)
        for (const std::vector<std::int32_t>& c : columns) {
            const std::int32_t v = c[at];
            if (v < lo || v > hi) continue;
            std::int32_t& slot = result[static_cast<std::size_t>(v - lo)];
            // Positions are 1-based, so 0 can mark a value not found yet; older hits leave a
            // filled slot alone.
            if (slot == 0) {
                slot = static_cast<std::int32_t>(at + 1);
                --missing;
            }
        }
    // A result of 1 is therefore ambiguous: the value either occurred last at position 1 or not at
    // all.
    for (std::int32_t& slot : result)
        if (slot == 0) slot = 1;
    return result;
}

std::string strip_blanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

void indicator_max_min(const tbtreenode& tree, std::int32_t a, std::int32_t b, std::int32_t& min,
                       std::int32_t& max) {
    max = invalid_value;
    min = min_search_start;
    const std::int32_t first = std::max<std::int32_t>(a, 1);
    const std::int32_t last = std::min(b, working_draw_data.RecordCount());
    for (std::int32_t v : evaluate_column(tree, first, last)) {
        max = std::max(max, v);
        min = std::min(min, v);
    }
}

bool formula_max_min(std::string_view text, std::int32_t a, std::int32_t b, std::int32_t& min, std::int32_t& max) {
    // Set before compiling, so that a text that fails to compile still leaves defined results.
    max = invalid_value;
    min = min_search_start;
    const formula_handle tree = formula_compiler.Compile(text);
    if (!tree) return false;
    indicator_max_min(*tree, a, b, min, max);
    return true;
}

// Every single-figure function below evaluates all k trees again through this one; a caller that
// needs several figures should call it once and read the fields.
walk_figures indicator_value_figures(std::int32_t v, indicator_group trees, std::int32_t k, std::int32_t s) {
    const walk_range w = walk_to(s);
    const auto columns = group_columns(trees, k, w.first, w.last);
    return figures_of_value(columns, w.length(), v);
}

std::int32_t indicator_value_count(std::int32_t v, indicator_group trees, std::int32_t k, std::int32_t s) {
    return indicator_value_figures(v, trees, k, s).count;
}

std::int32_t indicator_value_longest_run(std::int32_t v, indicator_group trees, std::int32_t k, std::int32_t s) {
    return indicator_value_figures(v, trees, k, s).longest_run;
}

std::int32_t indicator_value_omission(std::int32_t v, indicator_group trees, std::int32_t k, std::int32_t s) {
    return indicator_value_figures(v, trees, k, s).current_omission;
}

void indicator_value_omission_stats(std::int32_t v, indicator_group trees, std::int32_t k, std::int32_t s,
                                    std::int32_t& longest, std::int32_t& average) {
    const walk_figures f = indicator_value_figures(v, trees, k, s);
    longest = f.longest_omission;
    average = f.average_omission;
}

void indicator_last_occurrences(std::span<std::int32_t> out, std::int32_t r, indicator_group trees,
                                std::int32_t k, std::int32_t lo, std::int32_t hi) {
    const std::int32_t count = working_draw_data.RecordCount();
    // Both ends are checked before anything is evaluated or written, so a bad range leaves out
    // untouched. An inverted range skips the checks and writes nothing.
    if (lo <= hi) {
        check_index(lo, 0, static_cast<long long>(out.size()) - 1);
        check_index(hi, 0, static_cast<long long>(out.size()) - 1);
    }
    // The lower bound drops to 0 on an empty history, because std::clamp needs its lower bound not
    // to exceed the upper. Otherwise r is held within 1..count.
    const std::int32_t last = std::clamp(r, std::min<std::int32_t>(1, count), count);
    // The columns start at record 1, which makes a position in them equal to the record number;
    // any other start would need an offset.
    const auto columns = group_columns(trees, k, 1, last);
    const std::vector<std::int32_t> found = last_positions(columns, lo, hi);
    // With no records 0 is written for each value, since the 1 from last_positions would name a
    // record that does not exist.
    for (std::int32_t v = lo; v <= hi; ++v)
        write_out(out, v, count == 0 ? 0 : found[static_cast<std::size_t>(v - lo)]);
}

walk_figures field_value_figures(std::int32_t v, int f, std::int32_t s, std::int32_t lo, std::int32_t hi) {
    const walk_range w = walk_to(s);
    std::vector<std::int32_t> column = field_column(f, w.first, w.last);
    // Clamping lets the end values collect the outliers: with lo 0 and hi 9, a field of 12 counts
    // as a match for v = 9.
    for (std::int32_t& x : column) x = clamp_field_value(x, lo, hi);
    return figures_of_value(std::span<const std::vector<std::int32_t>>(&column, 1), w.length(), v);
}

std::int32_t field_value_omission(std::int32_t v, int f, std::int32_t s, std::int32_t lo, std::int32_t hi) {
    return field_value_figures(v, f, s, lo, hi).current_omission;
}

std::int32_t field_value_count(std::int32_t v, int f, std::int32_t s, std::int32_t lo, std::int32_t hi) {
    return field_value_figures(v, f, s, lo, hi).count;
}

std::int32_t field_value_longest_run(std::int32_t v, int f, std::int32_t s, std::int32_t lo, std::int32_t hi) {
    return field_value_figures(v, f, s, lo, hi).longest_run;
}

void field_value_omission_stats(std::int32_t v, int f, std::int32_t s, std::int32_t lo, std::int32_t hi,
                                std::int32_t& longest, std::int32_t& average) {
    const walk_figures fig = field_value_figures(v, f, s, lo, hi);
    longest = fig.longest_omission;
    average = fig.average_omission;
}

void field_last_occurrences(std::span<std::int32_t> out, std::int32_t r, int f, std::int32_t lo, std::int32_t hi) {
    const std::int32_t count = working_draw_data.RecordCount();
    if (lo <= hi) {
        check_index(lo, 0, static_cast<long long>(out.size()) - 1);
        check_index(hi, 0, static_cast<long long>(out.size()) - 1);
    }
    const std::int32_t last = std::clamp(r, std::min<std::int32_t>(1, count), count);
    std::vector<std::int32_t> column = field_column(f, 1, last);
    // The end values also catch what lies outside the range; with a range of
    // one value only the values below it do.
    for (std::int32_t& x : column) {
        // With lo 3 and hi 6, a field of 8 becomes 6. With lo and hi both 5, a field of 2 becomes
        // 5 but 8 stays 8, and last_positions then skips it as out of range.
        if (x < lo) x = lo;
        else if (x > hi && hi != lo) x = hi;
    }
    const std::vector<std::int32_t> found = last_positions(std::span<const std::vector<std::int32_t>>(&column, 1), lo, hi);
    for (std::int32_t v = lo; v <= hi; ++v)
        write_out(out, v, count == 0 ? 0 : found[static_cast<std::size_t>(v - lo)]);
}

}  // namespace luvaro
