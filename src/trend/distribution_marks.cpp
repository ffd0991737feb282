/*
 * Computes the marks that decide how each number of the chart is drawn. From a table of drawn
 * numbers, one row per draw, it derives run marks (1 to 3 for pairs, 4 to 6 for longer runs) and
 * the cells of one chosen pattern, and distribution_sprite reduces both to a sprite index for the
 * selected item. The heat states are a separate path: they come from the cold and hot lists in
 * global state, which are refreshed for one draw at a time.
 */
#include "trend/distribution_marks.h"

#include <algorithm>

#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/number_statistics.h"
#include "platform/errors.h"

namespace luvaro {

namespace {

void check_range(std::int32_t lo, std::int32_t hi) {
    if (!distribution_chart_fits(lo, hi)) throw range_error("分布图的号码应在 0 到 49 之间");
}

using row_t = std::array<std::uint8_t, distribution_numbers>;

// Where t holds the run value, r takes it; where r is still unmarked, t's value.
void merge(distribution_table& r, const distribution_table& t, std::uint8_t run) {
    for (int row = 1; row <= distribution_rows; ++row)
        for (int n = 0; n < distribution_numbers; ++n) {
            const auto k = static_cast<std::size_t>(row);
            const auto c = static_cast<std::size_t>(n);
            // A long run replaces whatever r holds, while a pair only fills an empty cell. Later
            // merges therefore win among long runs, and earlier ones among pairs.
            if (t[k][c] == run || r[k][c] == 0) r[k][c] = t[k][c];
        }
}

// One diagonal pass: n in row and n + step in the next row.
void diagonal(const distribution_table& occ, distribution_table& t, int step, std::int32_t lo, std::int32_t hi) {
    for (int row = 1; row < distribution_rows; ++row)
        for (std::int32_t n = lo; n <= hi; ++n) {
            const std::int32_t m = n + step;
            if (m < lo || m > hi) continue;
            auto& a = t[static_cast<std::size_t>(row)][static_cast<std::size_t>(n)];
            auto& b = t[static_cast<std::size_t>(row + 1)][static_cast<std::size_t>(m)];
            if (occ[static_cast<std::size_t>(row)][static_cast<std::size_t>(n)] == 0 ||
                occ[static_cast<std::size_t>(row + 1)][static_cast<std::size_t>(m)] == 0)
                continue;
            // The first pair gives 3 and 3; if the run goes on, its second cell is already 3 and
            // turns to 6 with the next. Three cells in a diagonal end as 3, 6, 6.
            a = b = (a == 3 || a == 6) ? 6 : 3;
        }
    for (int row = 1; row < distribution_rows; ++row)
        for (std::int32_t n = lo; n <= hi; ++n) {
            const std::int32_t m = n + step;
            if (m < lo || m > hi) continue;
            auto& a = t[static_cast<std::size_t>(row)][static_cast<std::size_t>(n)];
            // Only the head of a long run is still 3 after the first pass, so a single look at the
            // next cell is enough to raise it.
            if (a == 3 && t[static_cast<std::size_t>(row + 1)][static_cast<std::size_t>(m)] == 6) a = 6;
        }
}

}  // namespace

bool distribution_chart_fits(std::int32_t lo, std::int32_t hi) {
    // The last condition also refuses an empty range, so callers can count on at least one number.
    return lo >= 0 && hi < distribution_numbers && lo <= hi;
}

distribution_table distribution_run_marks(const distribution_table& occ, std::int32_t lo, std::int32_t hi) {
    // The range is checked before any indexing, as the loops use lo..hi directly as table columns.
    check_range(lo, hi);
    distribution_table t{};
    distribution_table r{};
    // 连号: pairs 1, runs of three or more 4
    for (int row = 1; row <= distribution_rows; ++row) {
        const row_t& o = occ[static_cast<std::size_t>(row)];
        row_t& tr = t[static_cast<std::size_t>(row)];
        for (std::int32_t n = lo; n < hi; ++n) {
            const auto c = static_cast<std::size_t>(n);
            if (o[c] == 0 || o[c + 1] == 0) continue;
            // For 4, 5, 6 the pair at 4 gives 1, 1 and the pair at 5 finds a 1 and writes 4, 4,
            // leaving 1, 4, 4. The loop below then raises the head to 4.
            tr[c] = tr[c + 1] = (tr[c] == 1 || tr[c] == 4) ? 4 : 1;
        }
        for (std::int32_t n = lo; n < hi; ++n) {
            const auto c = static_cast<std::size_t>(n);
            if (tr[c] == 1 && tr[c + 1] == 4) tr[c] = 4;
        }
    }
    r = t;
    // 重号: pairs 2, runs 5
    for (int row = 1; row < distribution_rows; ++row)
        for (std::int32_t n = lo; n <= hi; ++n) {
            const auto c = static_cast<std::size_t>(n);
            const auto k = static_cast<std::size_t>(row);
            if (occ[k][c] == 0 || occ[k + 1][c] == 0) continue;
            // The marks of the horizontal pass are still in t, but its values 1 and 4 are not
            // taken for the start of a vertical run.
            t[k][c] = t[k + 1][c] = (t[k][c] == 2 || t[k][c] == 5) ? 5 : 2;
        }
    for (int row = 1; row < distribution_rows; ++row)
        for (std::int32_t n = lo; n <= hi; ++n) {
            const auto c = static_cast<std::size_t>(n);
            const auto k = static_cast<std::size_t>(row);
            if (t[k][c] == 2 && t[k + 1][c] == 5) t[k][c] = 5;
        }
    merge(r, t, 5);
    // 斜连号 down-left, then (afresh) down-right
    diagonal(occ, t, -1, lo, hi);
    merge(r, t, 6);
    // Both diagonal directions use 3 and 6, so the table has to be emptied between them. Otherwise
    // a 3 from a down-left pair would be read as the start of a down-right run and two crossing
    // pairs would become a 6.
    t = {};
    diagonal(occ, t, +1, lo, hi);
    merge(r, t, 6);
    return r;
}

distribution_table distribution_pattern_marks(const distribution_table& occ, int code, std::int32_t lo,
                                              std::int32_t hi) {
    check_range(lo, hi);
    distribution_table m{};
    if (code < 1 || code > 10) return m;
    // A cell outside the rows or the range counts as not drawn, so patterns at an edge need no
    // special case. mark has no such test and must be called only for cells that passed this one.
    const auto drawn = [&](int row, std::int32_t n) {
        return row >= 1 && row <= distribution_rows && n >= lo && n <= hi &&
               occ[static_cast<std::size_t>(row)][static_cast<std::size_t>(n)] != 0;
    };
    const auto mark = [&](int row, std::int32_t n) {
        m[static_cast<std::size_t>(row)][static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(code);
    };
    // Marks the cells (row + dr, n + dn) when every one of them is drawn.
    const auto all = [&](int row, std::int32_t n, std::initializer_list<std::pair<int, int>> cells) {
        // All cells are tested before the first is marked, and the test reads occ and not m, so
        // overlapping patterns do not affect one another.
        for (const auto& [dr, dn] : cells)
            if (!drawn(row + dr, n + dn)) return;
        for (const auto& [dr, dn] : cells) mark(row + dr, n + dn);
    };
    for (int row = 1; row <= distribution_rows; ++row)
        for (std::int32_t n = lo; n <= hi; ++n) {
            // Code 1 lies within a single row and so also applies to the last one; the other codes
            // need a row below and skip it.
            if (code == 1) {
                all(row, n, {{0, 0}, {0, 1}});
                continue;
            }
            if (row == distribution_rows) continue;
            switch (code) {
                case 2: all(row, n, {{0, 0}, {1, 0}}); break;
                case 3: all(row, n, {{0, 0}, {1, -1}}); break;
                case 4: all(row, n, {{0, 0}, {1, 1}}); break;
                case 5:
                    all(row, n, {{0, 0}, {1, -1}});
                    all(row, n, {{0, 0}, {1, 1}});
                    break;
                case 6: all(row, n, {{0, 0}, {1, 0}, {0, 1}}); break;
                case 7: all(row, n, {{0, 0}, {0, 1}, {1, 1}}); break;
                case 8: all(row, n, {{0, 0}, {1, 0}, {1, 1}}); break;
                case 9: all(row, n, {{0, 0}, {1, -1}, {1, 0}}); break;
                case 10: {
                    const std::pair<int, int> square[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
                    int count = 0;
                    for (const auto& [dr, dn] : square) count += drawn(row + dr, n + dn);
                    // Three or four drawn cells of the 2 x 2 square qualify, and only the drawn
                    // ones are marked: 7 and 8 with 8 below them mark three cells and leave the
                    // fourth at 0.
                    if (count >= 3)
                        for (const auto& [dr, dn] : square)
                            if (drawn(row + dr, n + dn)) mark(row + dr, n + dn);
                    break;
                }
                default: break;
            }
        }
    return m;
}

int distribution_pattern_code(int item) {
    // Items 0, 1 and 12 have no pattern and map to 0, as does an item outside the list; for 0
    // distribution_pattern_marks returns an empty table.
    static constexpr int codes[distribution_mark_items] = {0, 0, 3, 4, 5, 1, 2, 6, 7, 8, 9, 10, 0};
    return item >= 0 && item < distribution_mark_items ? codes[item] : 0;
}

// Item 0 tells long runs (0), pairs (1) and the rest (2) apart, item 1 picks out long runs alone,
// and the others give 0 to cells of their pattern and 2 elsewhere.
int distribution_sprite(int item, std::uint8_t run_mark, std::uint8_t pattern_mark, bool selection_row) {
    const bool long_run = run_mark >= 4 && run_mark <= 6;
    switch (item) {
        case 0: return long_run ? 0 : (run_mark >= 1 && run_mark <= 3) ? 1 : 2;
        case 1: return long_run ? 0 : 2;
        default: {
            const int code = distribution_pattern_code(item);
            if (code == 0) return 2;
            // Both tests agree on a table from distribution_pattern_marks built with this item's
            // code, since it holds just 0 and that code.
            return (selection_row ? pattern_mark != 0 : pattern_mark == code) ? 0 : 2;
        }
    }
}

std::vector<std::uint8_t> distribution_heat_states(std::int32_t r, bool as_of_itself) {
    // Row 5 is judged as of draw 4, so that a draw does not count towards its own states. The
    // first draw has none before it and is judged as of itself.
    const std::int32_t at = as_of_itself || r <= 1 ? r : r - 1;
    const std::int32_t size = std::max(main_max - main_min + 1, 0);
    // Every number starts as 1, so those in neither list, and all of them when the draw is outside
    // the history, keep that state.
    std::vector<std::uint8_t> states(static_cast<std::size_t>(size), 1);
    if (at < 1 || at > working_draw_data.RecordCount()) return states;
    // The lists read below are globals, so the classification has to run for this draw's issue
    // right before they are used.
    classify_cold_warm_hot(working_draw_data.Record(at).fields[0]);
    const auto mark = [&](const tseqlist& list, std::uint8_t state) {
        for (std::int32_t i = 1; i <= list.Count(); ++i) {
            const std::int32_t n = list.Get(i) - main_min;
            if (n >= 0 && n < size) states[static_cast<std::size_t>(n)] = state;
        }
    };
    mark(lwr_cold_numbers, 2);
    mark(lwr_hot_numbers, 0);  // hot wins over cold
    return states;
}

}  // namespace luvaro
