#include "indicators/matrix_functions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "data/containers.h"
#include "data/data_globals.h"
#include "indicators/walk_support.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

using walk::current_recno;

// Numbers a matrix can hold.
constexpr std::int32_t max_matrix_number = 99;
// Layout positions of an explicit layout.
constexpr std::int64_t max_listed_position = 2005;
// Arguments of a dynamic matrix function.
constexpr std::int32_t max_dynamic_arguments = 16;

using hit_marks = std::array<bool, max_matrix_number + 1>;

// The numbers (or tails) of a draw that hit a cell.
hit_marks mark_hits(const walk::draw_numbers& numbers, bool tail) {
    hit_marks hits{};
    for (std::int32_t x : numbers) {
        const std::int32_t v = tail ? x % 10 : x;
        check_index(v, 0, max_matrix_number);
        hits[static_cast<std::size_t>(v)] = true;
    }
    return hits;
}

// The same for the current draw.
hit_marks mark_hits(bool tail) { return mark_hits(walk::current_numbers(), tail); }

// The ranked range: K numbers from `base`.
struct ranked_range {
    std::int32_t base = 0;
    std::int32_t k = 0;
};

ranked_range range_to_rank(std::span<std::int32_t> ranking, std::int32_t high, bool tail) {
    check_index(high, 0, static_cast<long long>(ranking.size()) - 1);
    ranked_range range;
    range.base = tail ? 0 : main_min;
    range.k = tail ? 10 : checked_add(checked_sub(main_max, main_min), 1);
    check_index(range.k, 0, static_cast<long long>(high) + 1);
    return range;
}

std::int32_t key_of(std::int32_t x, bool tail) { return tail ? x % 10 : x; }

// Entries 0..K-1 hold the scores on entry; they are replaced by the numbers in
// the order of their scores, equal scores keeping number order.
void sort_by_score(std::span<std::int32_t> ranking, const ranked_range& range, bool descending) {
    tsortseqlist list;
    for (std::int32_t i = 0; i < range.k; ++i) list.Add(static_cast<float>(ranking[static_cast<std::size_t>(i)]));
    list.Sort(descending);
    for (std::int32_t i = 0; i < range.k; ++i)
        ranking[static_cast<std::size_t>(i)] = range.base + list.Get(i + 1).number - 1;
}

// The place of a drawn number (or tail) in the ranking array: a range error
// outside 0..high; -1 for a number the array holds after the ranked ones,
// whose entry stays the filler.
std::int32_t ranked_place(std::int32_t x, const ranked_range& range, std::int32_t high, bool tail) {
    const std::int64_t place = static_cast<std::int64_t>(key_of(x, tail)) - range.base;
    check_index(place, 0, high);
    return place < range.k ? static_cast<std::int32_t>(place) : -1;
}

// rank_numbers_by_omission from the occurrence table of the history: the same
// ranking, and the same range error when the walk back from the current draw
// would have met a number outside the array before every number had its
// omission.
void rank_by_omission_from(draw_occurrences& occurrences, std::span<std::int32_t> ranking, std::int32_t high,
                           bool descending, bool tail) {
    const ranked_range range = range_to_rank(ranking, high, tail);
    std::fill(ranking.begin(), ranking.begin() + high + 1, ranking_filler);
    const std::int32_t previous = current_recno() - 1;
    std::int32_t walked_to = previous;  // the oldest record the walk reads
    bool all_found = true;
    for (std::int32_t i = 0; i < range.k; ++i) {
        const std::int32_t last = previous >= 1 ? occurrences.latest_at_or_before(range.base + i, previous) : 0;
        ranking[static_cast<std::size_t>(i)] = last == 0 ? -1 : previous - last;
        if (last == 0)
            all_found = false;
        else
            walked_to = std::min(walked_to, last);
    }
    if (!all_found) walked_to = 1;
    if (previous >= 1 && occurrences.any_outside(range.base, range.base + high, walked_to, previous))
        throw range_error("下标越界");
    sort_by_score(ranking, range, descending);
}

// ---------------------------------------------------------------- the two measures

// Empty rows (mode 0), empty columns (other modes) or both (mode 2) of a
// matrix whose cell at layout position p holds cell(p).
template <class Cell>
std::int32_t empty_lines(std::int32_t mode, std::int32_t cols, std::int32_t rows, const hit_marks& hits, Cell cell) {
    auto hit = [&](std::int64_t r, std::int64_t c) {
        const std::int32_t v = cell(r * cols + c);
        check_index(v, 0, max_matrix_number);
        return hits[static_cast<std::size_t>(v)];
    };
    std::int32_t empty_rows = 0;
    std::int32_t empty_cols = 0;
    if (mode != 1) {
        std::int32_t hit_rows = 0;
        for (std::int64_t r = 0; r < rows && cols > 0; ++r)
            for (std::int64_t c = 0; c < cols; ++c)
                if (hit(r, c)) {
                    ++hit_rows;
                    break;
                }
        empty_rows = checked_sub(rows, hit_rows);
    }
    if (mode != 0) {
        std::int32_t hit_cols = 0;
        for (std::int64_t c = 0; c < cols && rows > 0; ++c)
            for (std::int64_t r = 0; r < rows; ++r)
                if (hit(r, c)) {
                    ++hit_cols;
                    break;
                }
        empty_cols = checked_sub(cols, hit_cols);
    }
    if (mode == 0) return empty_rows;
    if (mode == 2) return checked_add(empty_rows, empty_cols);
    return empty_cols;
}

// The hit pattern: rows top to bottom, then columns left to right (mode 2),
// columns only (mode 1) or rows only (other modes), the first line the lowest
// binary digit. A hit line at digit 32 or above leaves the 32-bit range.
template <class Cell>
std::int32_t hit_pattern(std::int32_t mode, std::int32_t cols, std::int32_t rows, const hit_marks& hits, Cell cell) {
    auto hit = [&](std::int64_t r, std::int64_t c) {
        const std::int32_t v = cell(r * cols + c);
        check_index(v, 0, max_matrix_number);
        return hits[static_cast<std::size_t>(v)];
    };
    std::int64_t value = 0;
    std::int64_t digit = 0;
    auto add_digit = [&](bool is_hit) {
        if (is_hit) {
            if (digit >= 31) throw range_error("矩阵形态值超出整数范围");
            value += std::int64_t{1} << digit;
        }
        ++digit;
    };
    // A matrix without columns (or rows) has no cells: every line is empty,
    // and the pattern 0 whatever the number of lines.
    if (cols <= 0 || rows <= 0) return 0;
    if (mode != 1) {
        for (std::int64_t r = 0; r < rows; ++r) {
            bool any = false;
            for (std::int64_t c = 0; c < cols && !any; ++c) any = hit(r, c);
            add_digit(any);
        }
    }
    if (mode == 2 || mode == 1) {
        for (std::int64_t c = 0; c < cols; ++c) {
            bool any = false;
            for (std::int64_t r = 0; r < rows && !any; ++r) any = hit(r, c);
            add_digit(any);
        }
    } else if (mode != 0) {
        // the column line is built and not used; its cells are read all the same
        for (std::int64_t c = 0; c < cols; ++c)
            for (std::int64_t r = 0; r < rows; ++r)
                if (hit(r, c)) break;
    }
    return static_cast<std::int32_t>(value);
}

// ---------------------------------------------------------------- layouts

struct natural_layout {
    std::int32_t operator()(std::int64_t p) const {
        const std::int64_t v = main_min + p;
        check_index(v, 0, max_matrix_number);
        return static_cast<std::int32_t>(v);
    }
};

struct listed_layout {
    const std::vector<std::int32_t>* numbers;
    std::int32_t operator()(std::int64_t p) const {
        // A cell the formula lists no number for has no content to read.
        check_index(p, 0, std::min<std::int64_t>(max_listed_position, static_cast<std::int64_t>(numbers->size()) - 1));
        return (*numbers)[static_cast<std::size_t>(p)];
    }
};

struct ranked_layout {
    const std::array<std::int32_t, ranking_high + 1>* ranking;
    std::int32_t operator()(std::int64_t p) const {
        check_index(p, 0, ranking_high);
        return (*ranking)[static_cast<std::size_t>(p)];
    }
};

std::vector<std::int32_t> listed_numbers(const tbtreenode_function& f) {
    std::vector<std::int32_t> numbers;
    for (std::int32_t i = 4; i < f.argument_count(); ++i) numbers.push_back(f.argument_value(i));
    return numbers;
}

struct dynamic_arguments {
    std::int32_t mode = 0, cols = 0, rows = 0;
    bool tail = false;
    std::array<std::int32_t, ranking_high + 1> ranking{};
};

dynamic_arguments dynamic_layout(const tbtreenode_function& f, draw_occurrences& numbers, draw_occurrences& tails) {
    check_index(f.argument_count(), 0, max_dynamic_arguments);
    dynamic_arguments a;
    a.mode = f.argument_value(0);
    a.cols = f.argument_value(1);
    a.rows = f.argument_value(2);
    a.tail = f.argument_value(3) != 0;
    const std::int32_t order = f.argument_value(4);
    const bool descending = f.argument_value(5) != 0;
    cursor_guard keep(working_draw_data);
    if (order == 0)
        rank_by_omission_from(a.tail ? tails : numbers, a.ranking, ranking_high, descending, a.tail);
    else
        rank_numbers_by_frequency(a.ranking, ranking_high, descending, f.argument_value(6), a.tail);
    return a;
}

}  // namespace

// ---------------------------------------------------------------- ranking routines

void rank_numbers_by_frequency(std::span<std::int32_t> ranking, std::int32_t high, bool descending,
                               std::int32_t periods, bool tail) {
    rank_numbers_by_frequency_at(ranking, high, descending, periods, tail, current_recno());
}

void rank_numbers_by_frequency_at(std::span<std::int32_t> ranking, std::int32_t high, bool descending,
                                  std::int32_t periods, bool tail, std::int32_t current) {
    const ranked_range range = range_to_rank(ranking, high, tail);
    std::fill(ranking.begin(), ranking.begin() + range.k, 0);
    std::fill(ranking.begin() + range.k, ranking.begin() + high + 1, ranking_filler);
    {
        cursor_guard keep(working_draw_data);
        const std::int32_t r = std::clamp(current, 1, working_draw_data.RecordCount() + 1);
        const std::int64_t oldest = std::max<std::int64_t>(1, static_cast<std::int64_t>(r) - periods);
        for (std::int64_t q = static_cast<std::int64_t>(r) - 1; q >= oldest; --q)
            for (std::int32_t x : walk::numbers_of(static_cast<std::int32_t>(q))) {
                const std::int32_t place = ranked_place(x, range, high, tail);
                if (place >= 0) ++ranking[static_cast<std::size_t>(place)];
            }
    }
    sort_by_score(ranking, range, descending);
}

void rank_numbers_by_omission(std::span<std::int32_t> ranking, std::int32_t high, bool descending, bool tail) {
    rank_numbers_by_omission_at(ranking, high, descending, tail, current_recno());
}

void rank_numbers_by_omission_at(std::span<std::int32_t> ranking, std::int32_t high, bool descending, bool tail,
                                 std::int32_t current) {
    const ranked_range range = range_to_rank(ranking, high, tail);
    std::fill(ranking.begin(), ranking.begin() + range.k, -1);
    std::fill(ranking.begin() + range.k, ranking.begin() + high + 1, ranking_filler);
    {
        cursor_guard keep(working_draw_data);
        std::int32_t found = 0;
        std::int32_t omission = 0;
        for (std::int32_t q = std::clamp(current, 1, working_draw_data.RecordCount() + 1) - 1; q >= 1; --q) {
            for (std::int32_t x : walk::numbers_of(q)) {
                const std::int32_t place = ranked_place(x, range, high, tail);
                if (place >= 0 && ranking[static_cast<std::size_t>(place)] == -1) {
                    ranking[static_cast<std::size_t>(place)] = omission;
                    ++found;
                }
            }
            if (found == range.k) break;
            ++omission;
        }
    }
    sort_by_score(ranking, range, descending);
}

// ---------------------------------------------------------------- nodes

std::int32_t tbtreenode_e_hns_khkn::Evaluate() const {
    const std::int32_t mode = argument_value(0);
    const std::int32_t cols = argument_value(1);
    const std::int32_t rows = argument_value(2);
    return empty_lines(mode, cols, rows, mark_hits(false), natural_layout{});
}

std::int32_t tbtreenode_e_hns_zhxt::Evaluate() const {
    const std::int32_t mode = argument_value(0);
    const std::int32_t cols = argument_value(1);
    const std::int32_t rows = argument_value(2);
    return hit_pattern(mode, cols, rows, mark_hits(false), natural_layout{});
}

std::int32_t tbtreenode_e_hns_khkn_extend::Evaluate() const {
    const std::int32_t mode = argument_value(0);
    const std::int32_t cols = argument_value(1);
    const std::int32_t rows = argument_value(2);
    const bool tail = argument_value(3) != 0;
    const std::vector<std::int32_t> numbers = listed_numbers(*this);
    return empty_lines(mode, cols, rows, mark_hits(tail), listed_layout{&numbers});
}

std::int32_t tbtreenode_e_hns_zhxt_extend::Evaluate() const {
    const std::int32_t mode = argument_value(0);
    const std::int32_t cols = argument_value(1);
    const std::int32_t rows = argument_value(2);
    const bool tail = argument_value(3) != 0;
    const std::vector<std::int32_t> numbers = listed_numbers(*this);
    return hit_pattern(mode, cols, rows, mark_hits(tail), listed_layout{&numbers});
}

std::int32_t tbtreenode_e_hns_khkn_dynamic::Evaluate() const {
    const dynamic_arguments a = dynamic_layout(*this, numbers_, tails_);
    return empty_lines(a.mode, a.cols, a.rows, mark_hits(a.tail), ranked_layout{&a.ranking});
}

std::int32_t tbtreenode_e_hns_zhxt_dynamic::Evaluate() const {
    const dynamic_arguments a = dynamic_layout(*this, numbers_, tails_);
    return hit_pattern(a.mode, a.cols, a.rows, mark_hits(a.tail), ranked_layout{&a.ranking});
}

// ---------------------------------------------------------------- whole columns


namespace {

// A candidate's numbers from the batch's field columns: what the candidate's
// record would hold, without writing it.
walk::draw_numbers candidate_draw(const candidate_view& batch, std::size_t k) {
    walk::draw_numbers n;
    n.p = walk::positions();
    for (int i = 0; i < n.p; ++i) n.x[static_cast<std::size_t>(i)] = batch.field_column(i + 1)[k];
    return n;
}

bool has_columns(const period_set& at) { return at.candidates != nullptr && at.candidates->columns != nullptr; }

// The natural layout over a batch: each candidate's hits from the batch's
// columns.
template <class Measure>
void natural_over_columns(const tbtreenode_function& f, const period_set& at, std::int32_t* out, Measure measure) {
    if (!has_columns(at) || f.argument_count() < 3) return f.evaluate_from_argument_columns(at, out, true);
    const tbtreenode_function::argument_views a = f.argument_values(at);
    for (std::size_t k = 0; k < at.size(); ++k)
        out[k] = measure(a.at(0, k), a.at(1, k), a.at(2, k), mark_hits(candidate_draw(*at.candidates, k), false),
                         natural_layout{});
}

// A listed layout over a batch: the listed numbers read from the arguments'
// columns into one list that serves every candidate, instead of a list made
// for each candidate from its arguments.
template <class Measure>
void listed_over_columns(const tbtreenode_function& f, const period_set& at, std::int32_t* out, Measure measure) {
    const std::int32_t m = f.argument_count();
    if (!has_columns(at) || m < 4) return f.evaluate_from_argument_columns(at, out, true);
    const tbtreenode_function::argument_views a = f.argument_values(at);
    std::vector<std::int32_t> numbers(static_cast<std::size_t>(m - 4));
    for (std::size_t k = 0; k < at.size(); ++k) {
        for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = a.at(i + 4, k);
        const bool tail = a.at(3, k) != 0;
        out[k] = measure(a.at(0, k), a.at(1, k), a.at(2, k), mark_hits(candidate_draw(*at.candidates, k), tail),
                         listed_layout{&numbers});
    }
}

// A dynamic layout over a batch: the ranking reads only the draws before the
// candidates, so it is ranked once for each set of ranking arguments the
// candidates ask for (as a rule one for the whole batch), and each candidate
// is measured on it. Over the history each period ranks its own.
template <class Measure>
void dynamic_over_columns(const tbtreenode_function& f, draw_occurrences& numbers, draw_occurrences& tails,
                          const period_set& at, std::int32_t* out, Measure measure) {
    const std::int32_t m = f.argument_count();
    if (!has_columns(at) || m < 6 || m > max_dynamic_arguments)
        return f.evaluate_from_argument_columns(at, out, true);
    const tbtreenode_function::argument_views a = f.argument_values(at);
    struct ranking_key {
        bool tail = false, by_frequency = false, descending = false;
        std::int32_t periods = 0;
        bool operator==(const ranking_key&) const = default;
    };
    std::optional<ranking_key> ranked;
    std::array<std::int32_t, ranking_high + 1> ranking{};
    for (std::size_t k = 0; k < at.size(); ++k) {
        ranking_key key;
        key.tail = a.at(3, k) != 0;
        key.by_frequency = a.at(4, k) != 0;
        key.descending = a.at(5, k) != 0;
        if (key.by_frequency) key.periods = m > 6 ? a.at(6, k) : f.argument_value(6);  // (raises: not written)
        if (!ranked || !(*ranked == key)) {
            // ranked standing on the candidates' record
            place_candidate(*at.candidates, k);
            cursor_guard keep(working_draw_data);
            if (key.by_frequency)
                rank_numbers_by_frequency(ranking, ranking_high, key.descending, key.periods, key.tail);
            else
                rank_by_omission_from(key.tail ? tails : numbers, ranking, ranking_high, key.descending, key.tail);
            ranked = key;
        }
        out[k] = measure(a.at(0, k), a.at(1, k), a.at(2, k), mark_hits(candidate_draw(*at.candidates, k), key.tail),
                         ranked_layout{&ranking});
    }
}

}  // namespace

void tbtreenode_e_hns_khkn::evaluate_many(const period_set& at, std::int32_t* out) const {
    natural_over_columns(*this, at, out, [](std::int32_t mode, std::int32_t cols, std::int32_t rows,
                                            const hit_marks& hits, natural_layout layout) {
        return empty_lines(mode, cols, rows, hits, layout);
    });
}

void tbtreenode_e_hns_zhxt::evaluate_many(const period_set& at, std::int32_t* out) const {
    natural_over_columns(*this, at, out, [](std::int32_t mode, std::int32_t cols, std::int32_t rows,
                                            const hit_marks& hits, natural_layout layout) {
        return hit_pattern(mode, cols, rows, hits, layout);
    });
}

void tbtreenode_e_hns_khkn_extend::evaluate_many(const period_set& at, std::int32_t* out) const {
    listed_over_columns(*this, at, out, [](std::int32_t mode, std::int32_t cols, std::int32_t rows,
                                           const hit_marks& hits, listed_layout layout) {
        return empty_lines(mode, cols, rows, hits, layout);
    });
}

void tbtreenode_e_hns_zhxt_extend::evaluate_many(const period_set& at, std::int32_t* out) const {
    listed_over_columns(*this, at, out, [](std::int32_t mode, std::int32_t cols, std::int32_t rows,
                                           const hit_marks& hits, listed_layout layout) {
        return hit_pattern(mode, cols, rows, hits, layout);
    });
}

void tbtreenode_e_hns_khkn_dynamic::evaluate_many(const period_set& at, std::int32_t* out) const {
    dynamic_over_columns(*this, numbers_, tails_, at, out, [](std::int32_t mode, std::int32_t cols, std::int32_t rows,
                                                               const hit_marks& hits, ranked_layout layout) {
        return empty_lines(mode, cols, rows, hits, layout);
    });
}

void tbtreenode_e_hns_zhxt_dynamic::evaluate_many(const period_set& at, std::int32_t* out) const {
    dynamic_over_columns(*this, numbers_, tails_, at, out, [](std::int32_t mode, std::int32_t cols, std::int32_t rows,
                                                               const hit_marks& hits, ranked_layout layout) {
        return hit_pattern(mode, cols, rows, hits, layout);
    });
}


}  // namespace luvaro
