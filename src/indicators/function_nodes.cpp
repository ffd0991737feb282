#include "indicators/function_nodes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "data/data_globals.h"
#include "indicators/builtin_indicators.h"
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
// earlier period has v, every earlier period counts.
std::int32_t omission_of_value(const tbtreenode& x, std::int32_t v, std::int64_t limit) {
    const std::int32_t r = current_recno();
    cursor_guard keep(working_draw_data);
    std::int32_t i = 0;
    for (std::int32_t q = r - 1; q >= 1; --q) {
        if (i == limit) break;
        working_draw_data.SetRecNo(q);
        if (x.Evaluate() == v) break;
        i = checked_add(i, 1);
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

std::int32_t tbtreenode_mid::Evaluate() const {
    const std::int32_t n = argument_count();
    check_index(n, 1, static_cast<long long>(max_mid_arguments));
    std::array<std::int32_t, max_mid_arguments> values{};
    // single precision, as the mean has always been taken
    float sum = 0.0f;
    for (std::int32_t i = 0; i < n; ++i) {
        values[static_cast<std::size_t>(i)] = argument_value(i);
        sum += static_cast<float>(values[static_cast<std::size_t>(i)]);
    }
    const float mean = sum / static_cast<float>(n);
    // Starting above every distance keeps the result one of the values even
    // when all of them lie far from their mean.
    float best = std::numeric_limits<float>::infinity();
    std::int32_t result = values[0];
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t v = values[static_cast<std::size_t>(i)];
        const float distance = std::fabs(static_cast<float>(v) - mean);
        if (distance < best) {
            best = distance;
            result = v;
        }
    }
    return result;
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

}  // namespace luvaro
