#include "indicators/function_nodes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <vector>

#include "data/data_globals.h"
#include "indicators/builtin_indicators.h"
#include "indicators/history_indicators.h"
#include "indicators/indicator_globals.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

constexpr int max_positions = 7;

// The cold/warm/hot settings of the formula engine: the fourth triple.
constexpr std::size_t lwr_periods = 9;
constexpr std::size_t lwr_cold = 10;
constexpr std::size_t lwr_hot = 11;

std::int32_t current_recno() { return working_draw_data.RecNo(); }

// Puts the cursor on record `target`, clamped to the first and last record.
// An empty table has no record to stand on and is left alone.
void go_to(std::int64_t target) {
    const std::int32_t count = working_draw_data.RecordCount();
    if (count == 0) return;
    working_draw_data.SetRecNo(static_cast<std::int32_t>(std::clamp<std::int64_t>(target, 1, count)));
}

// The value of a formula `back` periods before the current one (clamped at
// record 1); the cursor is back where it was afterwards, also on an error.
std::int32_t value_back(const tbtreenode& f, std::int64_t back) {
    cursor_guard keep(working_draw_data);
    go_to(static_cast<std::int64_t>(current_recno()) - back);
    return f.Evaluate();
}

// The tail digit of a value that must have one: 0..9, else a range error.
std::size_t tail_digit(std::int32_t x) {
    const std::int32_t t = x % 10;
    check_index(t, 0, 9);
    return static_cast<std::size_t>(t);
}

// truncate(q + 0.5) as a 32-bit value: the rounding of aver, ma and round. The
// quotient is taken in extended precision, as the formulas have always had it.
std::int32_t round_half_up(long double quotient) {
    const long double r = std::trunc(quotient + 0.5L);
    if (!(r >= static_cast<long double>(std::numeric_limits<std::int32_t>::min()) &&
          r <= static_cast<long double>(std::numeric_limits<std::int32_t>::max())))
        throw range_error("结果超出整数范围");
    return static_cast<std::int32_t>(r);
}

// The window of sum, count and ma: x at each of the last n periods, the
// current one included and the earliest first; n = 0 means every period from
// the first. A negative n names no window at all.
template <class Add>
void for_each_in_window(const tbtreenode& x, std::int32_t n, Add add) {
    if (n < 0) throw range_error("周期数不能为负");
    const std::int32_t r = current_recno();
    const std::int64_t first = n == 0 ? 1 : std::max<std::int64_t>(1, static_cast<std::int64_t>(r) - n + 1);
    cursor_guard keep(working_draw_data);
    for (std::int64_t q = first; q <= r; ++q) {
        working_draw_data.SetRecNo(static_cast<std::int32_t>(q));
        add(x.Evaluate());
    }
}

std::int32_t window_sum(const tbtreenode& x, std::int32_t n) {
    std::int32_t sum = 0;
    for_each_in_window(x, n, [&sum](std::int32_t v) { sum = checked_add(sum, v); });
    return sum;
}

// Periods back from the current one until x has its current value v again,
// counting at most `limit` periods (a negative limit never stops it); when no
// earlier period has v, every earlier period counts. The nearest periods are
// tried one by one; the rest of the history is read as one column, so a walk
// to record 1 costs a few passes of x over the history, not one evaluation of
// x (itself perhaps a walk) per period.
std::int32_t omission_of_value(const tbtreenode& x, std::int32_t v, std::int64_t limit) {
    constexpr std::int32_t one_by_one = 32;
    const std::int32_t r = current_recno();
    cursor_guard keep(working_draw_data);
    std::int32_t i = 0;
    std::int32_t q = r - 1;
    for (; q >= 1 && q >= r - one_by_one; --q) {
        if (i == limit) return i;
        working_draw_data.SetRecNo(q);
        if (x.Evaluate() == v) return i;
        i = checked_add(i, 1);
    }
    // then stretches of doubling length, each read as one column
    std::vector<std::int32_t> column;
    for (std::int64_t length = 64; q >= 1; length *= 2) {
        const std::int64_t still = limit < 0 ? static_cast<std::int64_t>(q) : std::min<std::int64_t>(q, limit - i);
        if (still <= 0) return i;
        const auto low = static_cast<std::int32_t>(q - std::min(still, length) + 1);
        column.resize(static_cast<std::size_t>(q - low + 1));
        try {
            x.evaluate_many(period_set{low, q, nullptr}, column.data());
        } catch (const error&) {
            // the walk may stop before the record that raised: one by one
            for (; q >= 1; --q) {
                if (i == limit) break;
                working_draw_data.SetRecNo(q);
                if (x.Evaluate() == v) break;
                i = checked_add(i, 1);
            }
            return i;
        }
        for (std::int32_t k = q; k >= low; --k) {
            if (column[static_cast<std::size_t>(k - low)] == v) return i;
            ++i;
        }
        q = low - 1;
    }
    return i;
}

// 0 cold, 1 warm, 2 hot.
std::int32_t heat(std::int32_t count, std::int32_t cold, std::int32_t hot) {
    if (count <= cold) return 0;
    if (count < hot) return 1;
    return 2;
}

}  // namespace

// ---------------------------------------------------------------- aggregates

std::int32_t tbtreenode_max::Evaluate() const {
    std::int32_t best = invalid_value;
    for (std::int32_t i = 0; i < argument_count(); ++i) best = std::max(best, argument_value(i));
    return best;
}

std::int32_t tbtreenode_min::Evaluate() const {
    std::int32_t best = min_search_start;
    for (std::int32_t i = 0; i < argument_count(); ++i) best = std::min(best, argument_value(i));
    return best;
}

namespace {

// The value of values[0..n-1] nearest their mean, the earlier on a tie.
std::int32_t nearest_the_mean(const std::int32_t* values, std::int32_t n) {
    // single precision, as the mean has always been taken
    float sum = 0.0f;
    for (std::int32_t i = 0; i < n; ++i) sum += static_cast<float>(values[i]);
    const float mean = sum / static_cast<float>(n);
    // Starting above every distance keeps the result one of the values even
    // when all of them lie far from their mean.
    float best = std::numeric_limits<float>::infinity();
    std::int32_t result = values[0];
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t v = values[i];
        const float distance = std::fabs(static_cast<float>(v) - mean);
        if (distance < best) {
            best = distance;
            result = v;
        }
    }
    return result;
}

}  // namespace

std::int32_t tbtreenode_mid::Evaluate() const {
    const std::int32_t n = argument_count();
    check_index(n, 1, static_cast<long long>(max_mid_arguments));
    std::array<std::int32_t, max_mid_arguments> values{};
    for (std::int32_t i = 0; i < n; ++i) values[static_cast<std::size_t>(i)] = argument_value(i);
    return nearest_the_mean(values.data(), n);
}

std::int32_t tbtreenode_aver::Evaluate() const {
    const std::int32_t n = argument_count();
    check_index(n, 1, static_cast<long long>(max_call_arguments));
    std::int32_t sum = 0;
    for (std::int32_t i = 0; i < n; ++i) sum = checked_add(sum, argument_value(i));
    return round_half_up(static_cast<long double>(sum) / n);
}

std::int32_t tbtreenode_abs::Evaluate() const { return checked_abs(argument_value(0)); }

// ---------------------------------------------------------------- lists and choices

std::int32_t tbtreenode_in::Evaluate() const {
    const std::int32_t x = argument_value(0);
    if (argument_count() == 1) return 1;
    for (std::int32_t i = 1; i < argument_count(); ++i)
        if (argument_value(i) == x) return 1;
    return 0;
}

std::int32_t tbtreenode_index::Evaluate() const {
    const std::int32_t x = argument_value(0);
    for (std::int32_t i = 1; i < argument_count(); ++i)
        if (argument_value(i) == x) return i;
    return 0;
}

std::int32_t tbtreenode_range::Evaluate() const {
    const std::int32_t x = argument_value(0);
    const std::int32_t lo = argument_value(1);
    const std::int32_t hi = argument_value(2);
    return lo <= x && x <= hi ? 1 : 0;
}

std::int32_t tbtreenode_rc::Evaluate() const {
    const std::int32_t a = argument_value(0);
    return argument_value(1) != 0 ? checked_add(a, 2) : a;
}

std::int32_t tbtreenode_round::Evaluate() const {
    const std::int32_t a = argument_value(0);
    const std::int32_t b = argument_value(1);
    if (b == 0) throw zero_divide_error("除数为零");
    return round_half_up(static_cast<long double>(a) / static_cast<long double>(b));
}

std::int32_t tbtreenode_if::Evaluate() const {
    return argument_value(0) != 0 ? argument_value(1) : argument_value(2);
}

// ---------------------------------------------------------------- attributes of a value

std::int32_t tbtreenode_dx::Evaluate() const { return argument_value(0) % 10 < 5 ? 1 : 0; }

std::int32_t tbtreenode_dzx::Evaluate() const {
    const std::int32_t t = argument_value(0) % 10;
    if (t > 5) return 0;
    if (t < 3) return 2;
    return 1;
}

std::int32_t tbtreenode_jo::Evaluate() const { return argument_value(0) % 2 == 0 ? 1 : 0; }

std::int32_t tbtreenode_zh::Evaluate() const { return is_prime(argument_value(0)) ? 0 : 1; }

std::int32_t tbtreenode_yy::Evaluate() const {
    // A negative value has no tail digit to classify.
    switch (tail_digit(argument_value(0))) {
        case 1:
        case 2:
        case 5:
        case 8:
        case 9:
            return 1;
        default:
            return 0;
    }
}

// ---------------------------------------------------------------- against earlier periods

std::int32_t compare_with_previous(const tbtreenode& formula) {
    const std::int32_t now = formula.Evaluate();
    return value_back(formula, 1) >= now ? 1 : 0;
}

std::int32_t trend_with_previous(const tbtreenode& formula) {
    const std::int32_t now = formula.Evaluate();
    const std::int32_t previous = value_back(formula, 1);
    if (now > previous) return 0;
    if (now == previous) return 1;
    return 2;
}

std::int32_t tbtreenode_sj::Evaluate() const { return compare_with_previous(argument(0)); }

std::int32_t tbtreenode_spj::Evaluate() const { return trend_with_previous(argument(0)); }

std::int32_t tbtreenode_lgc::Evaluate() const {
    const std::int32_t now = argument_value(0);
    const std::int32_t previous = value_back(argument(0), 1);
    if (now == previous) return 2;
    // compared in 64 bits: only whether they are one apart matters
    const std::int64_t difference = static_cast<std::int64_t>(now) - previous;
    return difference == 1 || difference == -1 ? 0 : 1;
}

std::int32_t tbtreenode_fgz::Evaluate() const {
    const std::int32_t now = argument_value(0);
    if (value_back(argument(0), 1) == now) return 0;
    if (value_back(argument(0), 2) == now) return 1;
    return 2;
}

std::int32_t tbtreenode_zf::Evaluate() const {
    const std::int32_t now = argument_value(0);
    return checked_abs(checked_sub(now, value_back(argument(0), 1)));
}

std::int32_t tbtreenode_ref::Evaluate() const {
    const tbtreenode& x = argument(0);
    const std::int32_t n = argument_value(1);
    return value_back(x, n);
}

std::int32_t tbtreenode_lwr::Evaluate() const {
    const tbtreenode& x = argument(0);
    const std::int32_t periods = lwr_settings[lwr_periods];
    std::array<std::int32_t, 10> counts{};
    {
        const std::int32_t r = current_recno();
        cursor_guard keep(working_draw_data);
        std::int32_t seen = 0;
        for (std::int32_t q = r - 1; q >= 1 && seen < periods; --q, ++seen) {
            working_draw_data.SetRecNo(q);
            ++counts[tail_digit(x.Evaluate())];
        }
    }
    return heat(counts[tail_digit(x.Evaluate())], lwr_settings[lwr_cold], lwr_settings[lwr_hot]);
}

std::int32_t tail_heat_of_three(const tbtreenode& first, const tbtreenode& second, const tbtreenode& third,
                                std::int32_t source, std::int32_t mode, std::int32_t periods, std::int32_t cold,
                                std::int32_t hot) {
    check_index(source, 1, 3);
    const std::array<const tbtreenode*, 3> formulas{&first, &second, &third};
    std::array<std::int32_t, 10> counts{};
    {
        const std::int32_t r = current_recno();
        cursor_guard keep(working_draw_data);
        std::int32_t seen = 0;
        for (std::int32_t q = r - 1; q >= 1 && seen < periods; --q, ++seen) {
            working_draw_data.SetRecNo(q);
            std::array<bool, 10> present{};
            for (const tbtreenode* f : formulas) {
                const std::size_t t = tail_digit(f->Evaluate());
                if (mode == 1)
                    ++counts[t];
                else
                    present[t] = true;
            }
            if (mode != 1)
                for (std::size_t t = 0; t < 10; ++t)
                    if (present[t]) ++counts[t];
        }
    }
    const std::size_t t = tail_digit(formulas[static_cast<std::size_t>(source - 1)]->Evaluate());
    return heat(counts[t], cold, hot);
}

// ---------------------------------------------------------------- windows and omissions

std::int32_t tbtreenode_sum::Evaluate() const { return window_sum(argument(0), argument_value(1)); }

std::int32_t tbtreenode_count::Evaluate() const {
    std::int32_t count = 0;
    for_each_in_window(argument(0), argument_value(1), [&count](std::int32_t v) {
        if (v != 0) count = checked_add(count, 1);
    });
    return count;
}

std::int32_t tbtreenode_ma::Evaluate() const {
    const std::int32_t n = argument_value(1);
    if (n < 0) throw range_error("周期数不能为负");
    if (n == 0) throw zero_divide_error("除数为零");
    return round_half_up(static_cast<long double>(window_sum(argument(0), n)) / n);
}

std::int32_t tbtreenode_ylz::Evaluate() const {
    const tbtreenode& x = argument(0);
    return omission_of_value(x, x.Evaluate(), -1);
}

std::int32_t tbtreenode_ylz_limit::Evaluate() const {
    const tbtreenode& x = argument(0);
    const std::int32_t v = x.Evaluate();
    const std::int32_t n = argument_value(1);
    return omission_of_value(x, v, n);
}

// ---------------------------------------------------------------- groups over the draw

std::int32_t tbtreenode_fw_ljfs::Evaluate() const {
    const std::int32_t p = position_count;
    check_index(p, 0, max_positions);
    std::array<std::int32_t, max_positions> numbers{};
    std::array<bool, max_positions> taken{};
    for (std::int32_t i = 0; i < p; ++i) numbers[static_cast<std::size_t>(i)] = working_draw_data.FieldValue(i + 1);

    std::int32_t group = 1;
    std::int32_t matched = 0;
    for (std::int32_t a = 0; a < argument_count(); ++a) {
        const std::int32_t v = argument_value(a);
        if (v == group_separator) {
            ++group;
            continue;
        }
        // a group stops trying once one of its values has matched, and a
        // group without a match stops every later one
        if (matched != group - 1) continue;
        for (std::size_t i = 0; i < static_cast<std::size_t>(p); ++i) {
            if (!taken[i] && numbers[i] == v) {
                taken[i] = true;
                ++matched;
                break;
            }
        }
    }
    return matched == p ? 0 : 1;
}

// ---------------------------------------------------------------- looking ahead

// These read the current and earlier periods only, besides their arguments;
// ref reads a later one for a negative count, unless the count is a constant
// that is not.
bool tbtreenode_max::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_min::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_mid::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_aver::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_sj::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_spj::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_lgc::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_fgz::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_lwr::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_dx::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_dzx::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_jo::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_zh::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_yy::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_abs::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_zf::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_ylz::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_sum::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_count::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_ma::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_ylz_limit::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_round::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_rc::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_if::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_range::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_in::looks_ahead() const { return any_argument_looks_ahead(); }
bool tbtreenode_index::looks_ahead() const { return any_argument_looks_ahead(); }

bool tbtreenode_ref::looks_ahead() const {
    const auto* count = argument_count() >= 2 ? dynamic_cast<const tbtreenode_constant*>(&argument(1)) : nullptr;
    return count == nullptr || count->value() < 0 || any_argument_looks_ahead();
}

// ---------------------------------------------------------------- whole columns
//
// Each function over a whole period set. A node that reads only its
// arguments at the current period works on the argument columns; one that
// reads other periods works on the column of its argument over the records it
// needs, for a stretch of records, and goes candidate by candidate for a
// batch (a formula may look forward into the candidate's record). Arguments
// are read eagerly; where that raises although the per-period evaluation
// would not, the callers go period by period.

namespace {

// Calls with more arguments than this go period by period.
constexpr std::int32_t max_column_arguments = 64;

bool is_batch(const period_set& at) { return at.candidates != nullptr; }

// The columns of arguments 0..m-1 over `at`, one after the other.
std::vector<std::int32_t> argument_columns(const tbtreenode_function& node, std::int32_t m, const period_set& at) {
    const std::size_t n = at.size();
    std::vector<std::int32_t> columns(static_cast<std::size_t>(m) * n);
    for (std::int32_t i = 0; i < m; ++i) node.argument(i).evaluate_many(at, columns.data() + static_cast<std::size_t>(i) * n);
    return columns;
}

// out[k] = f(values of all arguments at period k, count); false (nothing
// done) for a call with too many arguments.
template <class F>
bool over_all_arguments(const tbtreenode_function& node, const period_set& at, std::int32_t* out, F f) {
    const std::int32_t m = node.argument_count();
    if (m > max_column_arguments) return false;
    const std::size_t n = at.size();
    const std::vector<std::int32_t> columns = argument_columns(node, m, at);
    std::array<std::int32_t, max_column_arguments> values{};
    for (std::size_t k = 0; k < n; ++k) {
        for (std::int32_t i = 0; i < m; ++i) values[static_cast<std::size_t>(i)] = columns[static_cast<std::size_t>(i) * n + k];
        out[k] = f(values.data(), m);
    }
    return true;
}

// out[k] = the arguments' values at period k folded by op from init, one
// argument column at a time: for max and min, a vector loop an argument
// instead of gathering each period's values.
template <class Op>
void fold_argument_columns(const tbtreenode_function& node, const period_set& at, std::int32_t* out, std::int32_t init,
                           Op op) {
    const std::size_t n = at.size();
    std::fill_n(out, n, init);
    std::vector<std::int32_t> column(n);
    for (std::int32_t i = 0; i < node.argument_count(); ++i) {
        node.argument(i).evaluate_many(at, column.data());
        const std::int32_t* __restrict c = column.data();
        for (std::size_t k = 0; k < n; ++k) out[k] = op(out[k], c[k]);
    }
}

// As over_all_arguments for a function that stops reading its arguments
// early: where reading them all raises, the node goes period by period.
template <class F>
bool all_arguments_or_period_by_period(const tbtreenode_function& node, const period_set& at, std::int32_t* out, F f) {
    try {
        return over_all_arguments(node, at, out, f);
    } catch (const error&) {
        node.tbtreenode::evaluate_many(at, out);
        return true;
    }
}

// out[k] = f(argument 0 at period k).
template <class F>
void over_first_argument(const tbtreenode_function& node, const period_set& at, std::int32_t* out, F f) {
    node.argument(0).evaluate_many(at, out);
    const std::size_t n = at.size();
    for (std::size_t k = 0; k < n; ++k) out[k] = f(out[k]);
}

// The column of x over records lo..hi (lo <= hi).
std::vector<std::int32_t> column_of(const tbtreenode& x, std::int32_t lo, std::int32_t hi) {
    std::vector<std::int32_t> column(static_cast<std::size_t>(hi - lo + 1));
    x.evaluate_many(period_set{lo, hi, nullptr}, column.data());
    return column;
}

// x at the current record and the one and two before (clamped at record 1)
// for each period of the set: f(now, previous, before previous). For a batch
// the earlier records are the history's, read once for all candidates (x must
// not look ahead), or the candidate's own record when it is record 1.
template <class F>
void with_previous(const tbtreenode& x, const period_set& at, std::int32_t* out, F f) {
    if (at.candidates != nullptr) {
        const candidate_view& batch = *at.candidates;
        const std::size_t n = at.size();
        std::vector<std::int32_t> now(n);
        x.evaluate_many(at, now.data());
        const std::int32_t lo = std::max(1, batch.recno - 2);
        const std::int32_t hi = batch.recno - 1;
        const std::vector<std::int32_t> history = hi >= lo ? column_of(x, lo, hi) : std::vector<std::int32_t>{};
        auto back = [&](std::int32_t k, std::size_t i) {
            const std::int32_t target = std::max(batch.recno - k, 1);
            return target == batch.recno ? now[i] : history[static_cast<std::size_t>(target - lo)];
        };
        for (std::size_t i = 0; i < n; ++i) out[i] = f(now[i], back(1, i), back(2, i));
        return;
    }
    const std::int32_t lo = std::max(1, at.first - 2);
    const std::vector<std::int32_t> column = column_of(x, lo, at.last);
    auto value_at = [&](std::int32_t r) { return column[static_cast<std::size_t>(std::max(r, 1) - lo)]; };
    for (std::int32_t r = at.first; r <= at.last; ++r)
        out[r - at.first] = f(value_at(r), value_at(r - 1), value_at(r - 2));
}

// x over the set, and for a batch also over the history before it: the
// column of x over records lo..last (lo <= first) for a stretch; for a batch,
// records lo..recno-1 and the candidates' values.
struct reach {
    std::int32_t lo = 1;
    std::vector<std::int32_t> history;  // x at records lo, lo+1, ...
    std::vector<std::int32_t> now;      // x for each candidate (batch only)
};

reach reach_of(const tbtreenode& x, const period_set& at, std::int32_t lo) {
    reach r;
    r.lo = lo;
    if (at.candidates != nullptr) {
        r.now.resize(at.size());
        x.evaluate_many(at, r.now.data());
        if (at.candidates->recno - 1 >= lo) r.history = column_of(x, lo, at.candidates->recno - 1);
    } else {
        r.history = column_of(x, lo, at.last);
    }
    return r;
}

// The window [start, r] of sum, count and ma for a period count n at record r.
std::int64_t window_start(std::int32_t r, std::int32_t n) {
    if (n < 0) throw range_error("周期数不能为负");
    return n == 0 ? 1 : std::max<std::int64_t>(1, static_cast<std::int64_t>(r) - n + 1);
}

// The sums of x over the windows of the set, from prefix sums; n the column
// of period counts. For a batch, the window of each candidate is the history
// before it and the candidate itself. A sum that might overflow on its way
// raises (and the callers then add period by period, which decides).
std::vector<std::int64_t> window_sums(const tbtreenode& x, const std::int32_t* n, const period_set& at,
                                      bool count_non_zero) {
    const std::size_t size = at.size();
    auto period_of = [&](std::size_t k) {
        return at.candidates != nullptr ? at.candidates->recno : at.first + static_cast<std::int32_t>(k);
    };
    std::int64_t lo = period_of(0);
    for (std::size_t k = 0; k < size; ++k) lo = std::min(lo, window_start(period_of(k), n[k]));
    const reach x_values = reach_of(x, at, static_cast<std::int32_t>(lo));
    auto weight = [&](std::int32_t v) -> std::int64_t { return count_non_zero ? (v != 0 ? 1 : 0) : v; };
    std::vector<std::int64_t> prefix(x_values.history.size() + 1, 0);
    std::int64_t largest = 0;
    for (std::size_t k = 0; k < x_values.history.size(); ++k) {
        const std::int64_t v = weight(x_values.history[k]);
        largest = std::max(largest, v < 0 ? -v : v);
        prefix[k + 1] = prefix[k] + v;
    }
    for (std::int32_t v : x_values.now) largest = std::max(largest, std::abs(weight(v)));
    // every partial sum of a window is at most `largest` times its length
    const auto longest = static_cast<std::int64_t>(x_values.history.size() + (x_values.now.empty() ? 0 : 1));
    if (largest * longest > std::numeric_limits<std::int32_t>::max()) throw overflow_error("整数运算溢出");
    std::vector<std::int64_t> sums(size);
    for (std::size_t k = 0; k < size; ++k) {
        const std::int32_t r = period_of(k);
        const std::int64_t s = window_start(r, n[k]);
        if (at.candidates != nullptr)
            sums[k] = prefix.back() - prefix[static_cast<std::size_t>(s - lo)] + weight(x_values.now[k]);
        else
            sums[k] = prefix[static_cast<std::size_t>(r - lo + 1)] - prefix[static_cast<std::size_t>(s - lo)];
    }
    return sums;
}

// sum and count over a stretch of records with a constant period count: one
// pass, the window's total carried from period to period. False when the
// count is not a constant.
bool sliding_window_totals(const tbtreenode& x, const tbtreenode& periods, const period_set& at, std::int32_t* out,
                           bool count_non_zero) {
    const auto* constant = dynamic_cast<const tbtreenode_constant*>(&periods);
    if (constant == nullptr || at.candidates != nullptr) return false;
    const std::int32_t n = constant->value();
    const auto lo = static_cast<std::int32_t>(window_start(at.first, n));
    std::vector<std::int32_t> buffer;
    const period_set reach{lo, at.last, nullptr};
    const std::int32_t* column = x.values_in_place(reach);
    if (column == nullptr) {
        buffer.resize(reach.size());
        x.evaluate_many(reach, buffer.data());
        column = buffer.data();
    }
    const std::size_t size = reach.size();
    std::int64_t largest = 0;
    if (count_non_zero) {
        largest = 1;
    } else {
        std::int32_t low = 0;
        std::int32_t high = 0;
        for (std::size_t k = 0; k < size; ++k) {
            low = std::min(low, column[k]);
            high = std::max(high, column[k]);
        }
        largest = std::max(-static_cast<std::int64_t>(low), static_cast<std::int64_t>(high));
    }
    // every partial sum of a window is at most `largest` times its length
    const std::int64_t longest = n == 0 ? static_cast<std::int64_t>(size) : n;
    if (largest * longest > std::numeric_limits<std::int32_t>::max()) throw overflow_error("整数运算溢出");
    auto weight = [count_non_zero](std::int32_t v) -> std::int32_t { return count_non_zero ? (v != 0 ? 1 : 0) : v; };
    std::int32_t total = 0;  // bounded above: no overflow
    const auto before = static_cast<std::size_t>(at.first - lo);
    for (std::size_t k = 0; k < before; ++k) total += weight(column[k]);
    for (std::size_t k = before; k < size; ++k) {
        total += weight(column[k]);
        if (n > 0 && k >= static_cast<std::size_t>(n)) total -= weight(column[k - static_cast<std::size_t>(n)]);
        out[k - before] = total;
    }
    return true;
}

// sum and count over a set: x totalled over the window of each period, the
// period counts taken from `periods`.
void window_totals(const tbtreenode& x, const tbtreenode& periods, const period_set& at, std::int32_t* out,
                   bool count_non_zero) {
    if (sliding_window_totals(x, periods, at, out, count_non_zero)) return;
    periods.evaluate_many(at, out);
    const std::vector<std::int64_t> sums = window_sums(x, out, at, count_non_zero);
    for (std::size_t k = 0; k < sums.size(); ++k) out[k] = static_cast<std::int32_t>(sums[k]);
}

// ylz over the set: x over every record from the first, each value's latest
// record kept as the pass goes; for a batch, the history's latest records
// looked up for each candidate's value.
// The latest record of each value of an identifier in the history before a
// batch's candidates, shared by the conditions of the batch: read backwards
// from the last record, a longer stretch each time, until each of `values` is
// found or the first record is reached. Most values of a condition were seen
// lately, so a long history is seldom read to its start.
const batch_tables::last_seen& identifier_last_seen(const tbtreenode_zb& x, const candidate_view& batch,
                                                     std::span<const std::int32_t> values) {
    auto [it, added] = batch.tables->last_seen_of.try_emplace(x.callback());
    batch_tables::last_seen& t = it->second;
    if (added) t.from = batch.recno;
    std::int32_t stretch = 256;
    while (t.from > 1) {
        bool missing = false;
        for (const std::int32_t v : values)
            if (t.find(v) == 0) {
                missing = true;
                break;
            }
        if (!missing) break;
        const std::int32_t lo = std::max(1, t.from - stretch);
        const std::vector<std::int32_t> column = column_of(x, lo, t.from - 1);
        const auto [smallest, largest] = std::minmax_element(column.begin(), column.end());
        t.cover(*smallest, *largest);
        for (std::int32_t r = t.from - 1; r >= lo; --r) t.saw(column[static_cast<std::size_t>(r - lo)], r);
        t.from = lo;
        stretch *= 2;
    }
    return t;
}

std::vector<std::int32_t> omissions_of(const tbtreenode& x, const period_set& at) {
    if (at.candidates != nullptr && at.candidates->tables != nullptr) {
        if (const auto* identifier = dynamic_cast<const tbtreenode_zb*>(&x)) {
            // the candidates' values first, as the pass below reads them
            std::vector<std::int32_t> result(at.size());
            x.evaluate_many(at, result.data());
            const batch_tables::last_seen& seen = identifier_last_seen(*identifier, *at.candidates, result);
            const std::int32_t recno = at.candidates->recno;
            for (std::int32_t& v : result) {
                const std::int32_t last = seen.find(v);
                v = last == 0 ? recno - 1 : recno - last - 1;
            }
            return result;
        }
    }
    const reach x_values = reach_of(x, at, 1);
    const std::vector<std::int32_t>& column = x_values.history;
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    for (std::int32_t v : column) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    std::vector<std::int32_t> result(at.size());
    auto pass = [&](auto& seen_at, auto& find) {
        if (at.candidates != nullptr) {
            for (std::size_t r = 1; r <= column.size(); ++r) seen_at(column[r - 1]) = static_cast<std::int32_t>(r);
            const std::int32_t recno = at.candidates->recno;
            for (std::size_t i = 0; i < result.size(); ++i) {
                const std::int32_t seen = find(x_values.now[i]);
                result[i] = seen == 0 ? recno - 1 : recno - seen - 1;
            }
            return;
        }
        for (std::int32_t r = 1; r <= at.last; ++r) {
            const std::int32_t v = column[static_cast<std::size_t>(r - 1)];
            std::int32_t& seen = seen_at(v);
            if (r >= at.first) result[static_cast<std::size_t>(r - at.first)] = seen == 0 ? r - 1 : r - seen - 1;
            seen = r;
        }
    };
    if (static_cast<std::int64_t>(hi) - lo < (1 << 16)) {
        std::vector<std::int32_t> last(static_cast<std::size_t>(static_cast<std::int64_t>(hi) - lo + 1), 0);
        auto seen_at = [&](std::int32_t v) -> std::int32_t& { return last[static_cast<std::size_t>(v - lo)]; };
        auto find = [&](std::int32_t v) { return v < lo || v > hi ? 0 : last[static_cast<std::size_t>(v - lo)]; };
        pass(seen_at, find);
    } else {
        std::unordered_map<std::int32_t, std::int32_t> last;
        auto seen_at = [&](std::int32_t v) -> std::int32_t& { return last[v]; };
        auto find = [&](std::int32_t v) {
            const auto it = last.find(v);
            return it == last.end() ? 0 : it->second;
        };
        pass(seen_at, find);
    }
    return result;
}

}  // namespace

void tbtreenode_max::evaluate_many(const period_set& at, std::int32_t* out) const {
    fold_argument_columns(*this, at, out, invalid_value, [](std::int32_t a, std::int32_t b) { return std::max(a, b); });
}

void tbtreenode_min::evaluate_many(const period_set& at, std::int32_t* out) const {
    fold_argument_columns(*this, at, out, min_search_start, [](std::int32_t a, std::int32_t b) { return std::min(a, b); });
}

void tbtreenode_mid::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (argument_count() < 1 || !over_all_arguments(*this, at, out, nearest_the_mean))
        tbtreenode::evaluate_many(at, out);
}

void tbtreenode_aver::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (argument_count() < 1 || !over_all_arguments(*this, at, out, [](const std::int32_t* v, std::int32_t m) {
            std::int32_t sum = 0;
            for (std::int32_t i = 0; i < m; ++i) sum = checked_add(sum, v[i]);
            return round_half_up(static_cast<long double>(sum) / m);
        }))
        tbtreenode::evaluate_many(at, out);
}

void tbtreenode_abs::evaluate_many(const period_set& at, std::int32_t* out) const {
    over_first_argument(*this, at, out, checked_abs);
}

void tbtreenode_in::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::int32_t m = argument_count();
    if (m < 1) {
        tbtreenode::evaluate_many(at, out);
        return;
    }
    // the values after the first match are never read: where reading them
    // all raises, period by period decides
    try {
        const std::size_t n = at.size();
        std::vector<std::int32_t> x(n);
        argument(0).evaluate_many(at, x.data());
        std::fill_n(out, n, m == 1 ? 1 : 0);
        // The constants of the list (a condition's values, often dozens)
        // are looked up in one pass instead of compared one column each.
        std::vector<std::int32_t> constants;
        for (std::int32_t i = 1; i < m; ++i)
            if (const auto* c = dynamic_cast<const tbtreenode_constant*>(&argument(i))) constants.push_back(c->value());
        if (!constants.empty()) {
            std::sort(constants.begin(), constants.end());
            const std::int64_t lo = constants.front();
            const std::int64_t span = std::int64_t{constants.back()} - lo + 1;
            const std::int32_t* __restrict v = x.data();
            if (span <= 4096) {
                std::vector<std::uint8_t> listed(static_cast<std::size_t>(span), 0);
                for (std::int32_t c : constants) listed[static_cast<std::size_t>(c - lo)] = 1;
                for (std::size_t k = 0; k < n; ++k) {
                    const std::int64_t d = v[k] - lo;
                    out[k] |= d >= 0 && d < span && listed[static_cast<std::size_t>(d)] != 0 ? 1 : 0;
                }
            } else {
                for (std::size_t k = 0; k < n; ++k)
                    out[k] |= std::binary_search(constants.begin(), constants.end(), v[k]) ? 1 : 0;
            }
        }
        std::vector<std::int32_t> column(n);
        for (std::int32_t i = 1; i < m; ++i) {
            if (dynamic_cast<const tbtreenode_constant*>(&argument(i)) != nullptr) continue;
            argument(i).evaluate_many(at, column.data());
            const std::int32_t* __restrict c = column.data();
            const std::int32_t* __restrict v = x.data();
            for (std::size_t k = 0; k < n; ++k) out[k] |= c[k] == v[k] ? 1 : 0;
        }
    } catch (const error&) {
        tbtreenode::evaluate_many(at, out);
    }
}

void tbtreenode_index::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (argument_count() < 1 || !all_arguments_or_period_by_period(*this, at, out, [](const std::int32_t* v, std::int32_t m) {
            for (std::int32_t i = 1; i < m; ++i)
                if (v[i] == v[0]) return i;
            return 0;
        }))
        tbtreenode::evaluate_many(at, out);
}

void tbtreenode_range::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::vector<std::int32_t> c = argument_columns(*this, 3, at);
    const std::size_t n = at.size();
    for (std::size_t k = 0; k < n; ++k) out[k] = c[n + k] <= c[k] && c[k] <= c[2 * n + k] ? 1 : 0;
}

void tbtreenode_rc::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::vector<std::int32_t> c = argument_columns(*this, 2, at);
    const std::size_t n = at.size();
    for (std::size_t k = 0; k < n; ++k) out[k] = c[n + k] != 0 ? checked_add(c[k], 2) : c[k];
}

void tbtreenode_round::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::vector<std::int32_t> c = argument_columns(*this, 2, at);
    const std::size_t n = at.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (c[n + k] == 0) throw zero_divide_error("除数为零");
        out[k] = round_half_up(static_cast<long double>(c[k]) / static_cast<long double>(c[n + k]));
    }
}

void tbtreenode_if::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::size_t n = at.size();
    std::vector<std::int32_t> condition(n);
    argument(0).evaluate_many(at, condition.data());
    // A branch is read over the whole set; where that raises, it is read at
    // the periods that take it only, as the per-period evaluation does.
    auto branch = [&](const tbtreenode& b, bool when_true, std::int32_t* values) {
        try {
            b.evaluate_many(at, values);
        } catch (const error&) {
            for (std::size_t k = 0; k < n; ++k) {
                if ((condition[k] != 0) != when_true) continue;
                if (at.candidates != nullptr)
                    place_candidate(*at.candidates, k);
                else
                    working_draw_data.SetRecNo(at.first + static_cast<std::int32_t>(k));
                values[k] = b.Evaluate();
            }
        }
    };
    const auto taken = static_cast<std::size_t>(
        std::count_if(condition.begin(), condition.end(), [](std::int32_t c) { return c != 0; }));
    if (taken == n) {
        branch(argument(1), true, out);
    } else if (taken == 0) {
        branch(argument(2), false, out);
    } else {
        std::vector<std::int32_t> otherwise(n);
        branch(argument(1), true, out);
        branch(argument(2), false, otherwise.data());
        for (std::size_t k = 0; k < n; ++k)
            if (condition[k] == 0) out[k] = otherwise[k];
    }
}

void tbtreenode_dx::evaluate_many(const period_set& at, std::int32_t* out) const {
    over_first_argument(*this, at, out, [](std::int32_t x) { return x % 10 < 5 ? 1 : 0; });
}

void tbtreenode_dzx::evaluate_many(const period_set& at, std::int32_t* out) const {
    over_first_argument(*this, at, out, [](std::int32_t x) {
        const std::int32_t t = x % 10;
        if (t > 5) return 0;
        if (t < 3) return 2;
        return 1;
    });
}

void tbtreenode_jo::evaluate_many(const period_set& at, std::int32_t* out) const {
    over_first_argument(*this, at, out, [](std::int32_t x) { return x % 2 == 0 ? 1 : 0; });
}

void tbtreenode_zh::evaluate_many(const period_set& at, std::int32_t* out) const {
    over_first_argument(*this, at, out, [](std::int32_t x) { return is_prime(x) ? 0 : 1; });
}

void tbtreenode_yy::evaluate_many(const period_set& at, std::int32_t* out) const {
    over_first_argument(*this, at, out, [](std::int32_t x) {
        switch (tail_digit(x)) {
            case 1:
            case 2:
            case 5:
            case 8:
            case 9:
                return 1;
            default:
                return 0;
        }
    });
}

// The tails' counts carried along the history: the window of record r + 1
// is the window of r with r added and r - periods dropped. For a batch the
// window before the candidates' record is counted once for all of them.
void tbtreenode_lwr::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::size_t n = at.size();
    if (n == 0) return;
    const tbtreenode& x = argument(0);
    if (is_batch(at) && x.looks_ahead()) return tbtreenode::evaluate_many(at, out);
    const std::int64_t window = std::max(lwr_settings[lwr_periods], 0);
    const std::int32_t cold = lwr_settings[lwr_cold];
    const std::int32_t hot = lwr_settings[lwr_hot];
    std::array<std::int32_t, 10> counts{};
    if (is_batch(at)) {
        const std::int32_t recno = at.candidates->recno;
        const reach v = reach_of(x, at, static_cast<std::int32_t>(std::max<std::int64_t>(1, recno - window)));
        for (std::int32_t value : v.history) ++counts[tail_digit(value)];
        for (std::size_t k = 0; k < n; ++k) out[k] = heat(counts[tail_digit(v.now[k])], cold, hot);
        return;
    }
    const auto lo = static_cast<std::int32_t>(std::max<std::int64_t>(1, at.first - window));
    const std::vector<std::int32_t> column = column_of(x, lo, at.last);
    auto tail_at = [&](std::int64_t r) { return tail_digit(column[static_cast<std::size_t>(r - lo)]); };
    for (std::int32_t q = lo; q < at.first; ++q) ++counts[tail_at(q)];
    for (std::int32_t r = at.first; r <= at.last; ++r) {
        out[r - at.first] = heat(counts[tail_at(r)], cold, hot);
        if (window == 0) continue;
        ++counts[tail_at(r)];
        if (r - window >= 1) --counts[tail_at(r - window)];
    }
}

void tbtreenode_sj::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (is_batch(at) && argument(0).looks_ahead()) return tbtreenode::evaluate_many(at, out);
    with_previous(argument(0), at, out, [](std::int32_t now, std::int32_t previous, std::int32_t) {
        return previous >= now ? 1 : 0;
    });
}

void tbtreenode_spj::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (is_batch(at) && argument(0).looks_ahead()) return tbtreenode::evaluate_many(at, out);
    with_previous(argument(0), at, out, [](std::int32_t now, std::int32_t previous, std::int32_t) {
        if (now > previous) return 0;
        if (now == previous) return 1;
        return 2;
    });
}

void tbtreenode_lgc::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (is_batch(at) && argument(0).looks_ahead()) return tbtreenode::evaluate_many(at, out);
    with_previous(argument(0), at, out, [](std::int32_t now, std::int32_t previous, std::int32_t) {
        if (now == previous) return 2;
        const std::int64_t difference = static_cast<std::int64_t>(now) - previous;
        return difference == 1 || difference == -1 ? 0 : 1;
    });
}

void tbtreenode_fgz::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (is_batch(at) && argument(0).looks_ahead()) return tbtreenode::evaluate_many(at, out);
    with_previous(argument(0), at, out, [](std::int32_t now, std::int32_t previous, std::int32_t before) {
        if (previous == now) return 0;
        if (before == now) return 1;
        return 2;
    });
}

void tbtreenode_zf::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (is_batch(at) && argument(0).looks_ahead()) return tbtreenode::evaluate_many(at, out);
    with_previous(argument(0), at, out, [](std::int32_t now, std::int32_t previous, std::int32_t) {
        return checked_abs(checked_sub(now, previous));
    });
}

void tbtreenode_ref::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (is_batch(at) && argument(0).looks_ahead()) return tbtreenode::evaluate_many(at, out);
    argument(1).evaluate_many(at, out);  // the period counts, replaced by the values below
    const std::size_t n = at.size();
    const std::int32_t count = working_draw_data.RecordCount();
    auto period_of = [&](std::size_t k) {
        return at.candidates != nullptr ? at.candidates->recno : at.first + static_cast<std::int32_t>(k);
    };
    std::vector<std::int32_t> targets(n);
    std::int32_t lo = count;
    std::int32_t hi = 1;
    bool own = false;  // some candidate refers to its own record
    for (std::size_t k = 0; k < n; ++k) {
        const auto t = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(static_cast<std::int64_t>(period_of(k)) - out[k], 1, count));
        targets[k] = t;
        if (at.candidates != nullptr && t == at.candidates->recno) {
            own = true;
        } else {
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
    }
    std::vector<std::int32_t> now;
    if (own) {
        now.resize(n);
        argument(0).evaluate_many(at, now.data());
    }
    const std::vector<std::int32_t> column = lo <= hi ? column_of(argument(0), lo, hi) : std::vector<std::int32_t>{};
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t t = targets[k];
        out[k] = at.candidates != nullptr && t == at.candidates->recno ? now[k]
                                                                       : column[static_cast<std::size_t>(t - lo)];
    }
}

void tbtreenode_sum::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (is_batch(at) && argument(0).looks_ahead()) return tbtreenode::evaluate_many(at, out);
    window_totals(argument(0), argument(1), at, out, false);
}

void tbtreenode_count::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (is_batch(at) && argument(0).looks_ahead()) return tbtreenode::evaluate_many(at, out);
    window_totals(argument(0), argument(1), at, out, true);
}

void tbtreenode_ma::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (is_batch(at) && argument(0).looks_ahead()) return tbtreenode::evaluate_many(at, out);
    argument(1).evaluate_many(at, out);
    for (std::size_t k = 0; k < at.size(); ++k) {
        if (out[k] < 0) throw range_error("周期数不能为负");
        if (out[k] == 0) throw zero_divide_error("除数为零");
    }
    const std::vector<std::int64_t> sums = window_sums(argument(0), out, at, false);
    for (std::size_t k = 0; k < sums.size(); ++k)
        out[k] = round_half_up(static_cast<long double>(static_cast<std::int32_t>(sums[k])) / out[k]);
}

void tbtreenode_ylz::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (is_batch(at) && argument(0).looks_ahead()) return tbtreenode::evaluate_many(at, out);
    const std::vector<std::int32_t> omissions = omissions_of(argument(0), at);
    std::copy(omissions.begin(), omissions.end(), out);
}

void tbtreenode_ylz_limit::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (is_batch(at) && argument(0).looks_ahead()) return tbtreenode::evaluate_many(at, out);
    argument(1).evaluate_many(at, out);
    const std::vector<std::int32_t> omissions = omissions_of(argument(0), at);
    for (std::size_t k = 0; k < omissions.size(); ++k)
        out[k] = out[k] < 0 ? omissions[k] : std::min(omissions[k], out[k]);
}

// ---------------------------------------------------------------- whole columns

LUVARO_COLUMNS_FROM_ARGUMENTS(tbtreenode_fw_ljfs, true)


}  // namespace luvaro
