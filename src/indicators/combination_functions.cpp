#include "indicators/combination_functions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/data_globals.h"
#include "indicators/builtin_indicators.h"
#include "indicators/function_nodes.h"
#include "indicators/value_history.h"
#include "indicators/walk_support.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

using walk::current_recno;

// Values a table indexed by value holds.
constexpr std::int32_t max_table_value = 2000;
constexpr std::size_t table_size = max_table_value + 1;

using values = std::vector<std::int32_t>;

std::size_t table_index(std::int32_t v) {
    check_index(v, 0, max_table_value);
    return static_cast<std::size_t>(v);
}

// The number of formulas before `parameters` parameters; fewer arguments than
// the parameters (plus `least` formulas) need is a range error.
std::int32_t formula_count(const tbtreenode_function& f, std::int32_t parameters, std::int32_t least = 0) {
    const std::int32_t k = f.argument_count() - parameters;
    if (k < least) throw range_error("函数参数不足");
    return k;
}

// x1..xk at the record under the cursor.
values values_here(const tbtreenode_function& f, std::int32_t k) {
    values v(static_cast<std::size_t>(k));
    for (std::int32_t i = 0; i < k; ++i) v[static_cast<std::size_t>(i)] = f.argument_value(i);
    return v;
}

// Whether x1..xk at the cursor hold v, evaluated in order up to the first equal.
bool holds_here(const tbtreenode_function& f, std::int32_t k, std::int32_t v) {
    for (std::int32_t i = 0; i < k; ++i)
        if (f.argument_value(i) == v) return true;
    return false;
}

// Puts the cursor on record q (1..RecordCount()).
void stand_on(std::int64_t q) { working_draw_data.SetRecNo(static_cast<std::int32_t>(q)); }

// The oldest record of a window of `periods` records ending at `newest`.
std::int64_t oldest_of(std::int64_t newest, std::int32_t periods) {
    return std::max<std::int64_t>(1, newest - periods + 1);
}

// 0 cold, 1 warm, 2 hot.
std::int32_t heat(std::int32_t count, std::int32_t cold, std::int32_t hot) {
    if (count <= cold) return 0;
    if (count >= hot) return 2;
    return 1;
}

// The value of argument p (1-based); a p naming no argument is a range error.
std::int32_t value_of_argument(const tbtreenode_function& f, std::int32_t p) {
    check_index(p, 1, f.argument_count());
    return f.argument_value(p - 1);
}

// Draws without v counted back from record `start` until one holds v; the
// record that holds it, or 0 when the walk passed record 1.
struct omission_walk {
    std::int32_t periods = 0;
    std::int64_t found_at = 0;
};

omission_walk walk_until_held(const tbtreenode_function& f, std::int32_t k, std::int32_t v, std::int64_t start) {
    omission_walk w;
    for (std::int64_t q = start; q >= 1; --q) {
        stand_on(q);
        if (holds_here(f, k, v)) {
            w.found_at = q;
            return w;
        }
        w.periods = checked_add(w.periods, 1);
    }
    return w;
}

// Counts of the values over a window: per value, the draws holding it (mode
// other than 1) or its occurrences among the formulas (mode 1).
struct value_counts {
    std::vector<std::int32_t> count = std::vector<std::int32_t>(table_size, 0);
    std::vector<bool> marked = std::vector<bool>(table_size, false);

    // Adds one draw's values: every occurrence (mode 1) or each distinct
    // value once; the draw's values stay marked until clear_marks.
    void add(const values& draw, std::int32_t mode) {
        for (std::int32_t v : draw) {
            const std::size_t i = table_index(v);
            if (mode == 1)
                ++count[i];
            else if (!marked[i])
                ++count[i];
            marked[i] = true;
        }
    }
    void clear_marks(const values& draw) {
        for (std::int32_t v : draw) marked[static_cast<std::size_t>(v)] = false;
    }
};

// truncate(200 * both / (a + b) + 0.5), or 0 when neither value occurred.
std::int32_t co_occurrence_rate(std::int32_t both, std::int32_t a, std::int32_t b) {
    const std::int64_t total = static_cast<std::int64_t>(a) + b;
    if (total == 0) return 0;
    return static_cast<std::int32_t>((400 * static_cast<std::int64_t>(both) + total) / (2 * total));
}

// The rates of every pair i < j of the current values c over the `periods`
// draws before the current one, one walk for all pairs; `pair` receives
// (i, j, rate) in pair order.
template <class Pair>
void rates_of_pairs(const tbtreenode_function& f, std::int32_t k, const values& c, std::int32_t periods,
                    std::int32_t mode, Pair pair) {
    if (k < 2) return;
    for (std::int32_t v : c) table_index(v);
    const auto n = static_cast<std::size_t>(k);
    std::vector<std::int32_t> held(n, 0);   // draws holding c[i] (or its occurrences, mode 1)
    std::vector<std::int32_t> both(n * n, 0);
    {
        cursor_guard keep(working_draw_data);
        value_counts counts;
        const std::int64_t newest = static_cast<std::int64_t>(current_recno()) - 1;
        for (std::int64_t q = newest; q >= oldest_of(newest, periods); --q) {
            stand_on(q);
            const values draw = values_here(f, k);
            counts.add(draw, 1);
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t ci = static_cast<std::size_t>(c[i]);
                if (mode != 1 && counts.marked[ci]) ++held[i];
                for (std::size_t j = i + 1; j < n; ++j)
                    if (counts.marked[ci] && counts.marked[static_cast<std::size_t>(c[j])]) ++both[i * n + j];
            }
            if (mode == 1)
                for (std::size_t i = 0; i < n; ++i) held[i] = counts.count[static_cast<std::size_t>(c[i])];
            counts.clear_marks(draw);
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) pair(i, j, co_occurrence_rate(both[i * n + j], held[i], held[j]));
}

// A window of `periods` records ending at `newest`, as record numbers; empty
// (first > last) when there are none.
std::pair<std::int32_t, std::int32_t> window_of(std::int64_t newest, std::int32_t periods) {
    const std::int64_t first = oldest_of(newest, periods);
    if (newest < 1 || first > newest) return {1, 0};
    return {static_cast<std::int32_t>(first), static_cast<std::int32_t>(newest)};
}

}  // namespace

#define LUVARO_TABLED(name)                                                                             \
    bool name::tabled(std::int32_t k) const {                                                           \
        return values_.usable(std::span<const formula_handle>(arguments_.data(), static_cast<std::size_t>(k))); \
    }
LUVARO_TABLED(tbtreenode_combine_ycz)
LUVARO_TABLED(tbtreenode_combine_ycz_hz)
LUVARO_TABLED(tbtreenode_combine_yl_toall)
LUVARO_TABLED(tbtreenode_combine_lwr)
LUVARO_TABLED(tbtreenode_combine_num_ylz)
LUVARO_TABLED(tbtreenode_combine_num_ylz_last)
LUVARO_TABLED(tbtreenode_combine_num_cs)
LUVARO_TABLED(tbtreenode_combine_cs)
LUVARO_TABLED(tbtreenode_combine_num_cs_hz)
LUVARO_TABLED(tbtreenode_combine_relation)
LUVARO_TABLED(tbtreenode_combine_relation_hz)
LUVARO_TABLED(tbtreenode_combine_relation_count)
#undef LUVARO_TABLED

// ---------------------------------------------------------------- condition groups

std::int32_t tbtreenode_combine_cond::Evaluate() const {
    const std::int32_t m = formula_count(*this, 2);
    const std::int32_t from = argument_value(m);
    const std::int32_t to = argument_value(m + 1);
    std::int32_t failed = 0;
    for (std::int32_t i = 0; i < m; ++i) {
        if (argument_value(i) == 0) ++failed;
        if (failed > to) return 0;
    }
    return failed >= from ? 1 : 0;
}

std::int32_t tbtreenode_combine_filter::Evaluate() const {
    const std::int32_t m = formula_count(*this, 2);
    const std::int32_t from = argument_value(m);
    const std::int32_t to = argument_value(m + 1);
    std::int32_t missed = 0;
    for (std::int32_t i = 0; i < m; ++i) {
        const std::int32_t c = argument_value(i);
        if (c == 0) return 0;
        if (c == 2) {
            ++missed;
            if (missed > to) return 0;
        }
    }
    return missed >= from ? 1 : 0;
}

// ---------------------------------------------------------------- features of the values

std::int32_t tbtreenode_combine::Evaluate() const {
    const std::int32_t k = formula_count(*this, 1);
    const values x = values_here(*this, k);
    const std::int32_t type = argument_value(k);

    auto count_if = [&x](auto test) {
        return static_cast<std::int32_t>(std::count_if(x.begin(), x.end(), test));
    };
    auto sum = [&x] {
        std::int32_t s = 0;
        for (std::int32_t v : x) s = checked_add(s, v);
        return s;
    };
    auto distinct_in_table = [](const values& list) {
        std::vector<bool> seen(table_size, false);
        std::int32_t n = 0;
        for (std::int32_t v : list) {
            const std::size_t i = table_index(v);
            if (!seen[i]) ++n;
            seen[i] = true;
        }
        return n;
    };
    auto previous_values = [&] {
        cursor_guard keep(working_draw_data);
        const std::int32_t r = current_recno();
        if (r > 1) stand_on(r - 1);
        return values_here(*this, k);
    };
    auto tail_in = [&](std::int32_t lo, std::int32_t hi) {
        return count_if([lo, hi](std::int32_t v) { return v % 10 >= lo && v % 10 <= hi; });
    };
    auto remainder_count = [&](std::int32_t divisor, std::int32_t remainder) {
        return count_if([=](std::int32_t v) { return v % divisor == remainder; });
    };

    switch (type) {
        case 0: return remainder_count(2, 1);
        case 1: return count_if([](std::int32_t v) { return is_prime(v); });
        case 2: {
            if (k == 0) throw zero_divide_error("没有可求平均的值");
            const long double mean = static_cast<long double>(sum()) / k;
            return static_cast<std::int32_t>(std::trunc(mean + 0.5L));
        }
        case 3: {
            std::array<bool, 10> seen{};
            std::int32_t n = 0;
            for (std::int32_t v : x) {
                if (v < 0) throw range_error("下标越界");
                const auto t = static_cast<std::size_t>(v % 10);
                if (!seen[t]) ++n;
                seen[t] = true;
            }
            return n;
        }
        case 4: return distinct_in_table(x);
        case 5: {
            const values before = previous_values();
            std::vector<bool> marked(table_size, false);
            for (std::int32_t v : before) marked[table_index(v)] = true;
            return count_if([&marked](std::int32_t v) { return marked[table_index(v)]; });
        }
        case 6: {
            const values before = previous_values();
            std::int32_t n = 0;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (x[i] == before[i]) ++n;
            return n;
        }
        case 7: {
            std::int32_t largest = -1;
            std::int32_t smallest = 9999999;
            for (std::int32_t v : x) {
                largest = std::max(largest, v);
                smallest = std::min(smallest, v);
            }
            return checked_sub(largest, smallest);
        }
        case 8:
        case 9:
        case 10: {
            std::int32_t largest = -1;
            std::int32_t smallest = 999999;
            values gaps;
            for (std::size_t i = 0; i + 1 < x.size(); ++i) {
                const std::int32_t gap = checked_abs(checked_sub(x[i + 1], x[i]));
                largest = std::max(largest, gap);
                smallest = std::min(smallest, gap);
                gaps.push_back(gap);
            }
            if (type == 8) return largest;
            if (type == 9) return smallest;
            return distinct_in_table(gaps);
        }
        case 11: return tail_in(5, 9);
        case 12: return tail_in(6, 9);
        case 13: return tail_in(3, 5);
        case 14: return tail_in(0, 2);
        case 15:
        case 16:
        case 17: return remainder_count(3, type - 15);
        case 18:
        case 19:
        case 20:
        case 21: return remainder_count(4, type - 18);
        case 22:
        case 23:
        case 24:
        case 25:
        case 26: return remainder_count(5, type - 22);
        case 27: return sum();
        case 28: return sum() % 10;
        case 29: {
            std::int32_t s = 0;
            for (std::int32_t v : x) s = checked_add(s, v % 10);
            return s;
        }
        default: return 0;
    }
}

std::int32_t tbtreenode_combine_hmzh::Evaluate() const {
    const std::int32_t mode = argument_value(0);
    const std::int32_t once = argument_value(1);
    const std::int32_t n = argument_value(2);
    check_index(n, 0, static_cast<long long>(argument_count()) - 3);
    std::int32_t total = 0;
    for (std::int32_t i = 3 + n; i < argument_count(); ++i) {
        const std::int32_t x = argument_value(i);
        for (std::int32_t j = 3; j < 3 + n; ++j) {
            if (argument_value(j) != x) continue;
            if (mode == 0)
                total = checked_add(total, 1);
            else if (mode == 1)
                total = checked_add(total, x);
            if (once == 1) break;
        }
    }
    return total;
}

std::int32_t tbtreenode_combine_count::Evaluate() const {
    const std::int32_t k = formula_count(*this, 2);
    const std::int32_t low = argument_value(k);
    const std::int32_t high = argument_value(k + 1);
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < k; ++i) {
        const std::int32_t v = argument_value(i);
        if (v >= low && v <= high) ++n;
    }
    return n;
}

std::int32_t tbtreenode_combine_count_v::Evaluate() const {
    values x;
    std::int32_t i = 0;
    for (; i < argument_count(); ++i) {
        const std::int32_t v = argument_value(i);
        if (v == group_separator) break;
        x.push_back(v);
    }
    if (i == argument_count()) return 0;
    std::vector<bool> marked(table_size, false);
    for (++i; i < argument_count(); ++i) marked[table_index(argument_value(i))] = true;
    return static_cast<std::int32_t>(std::count_if(x.begin(), x.end(), [&marked](std::int32_t v) {
        return marked[table_index(v)];
    }));
}

std::int32_t tbtreenode_combine_wdxt::Evaluate() const {
    std::string text;
    bool negative = false;
    for (std::int32_t i = 0; i < argument_count(); ++i) {
        const std::int32_t v = argument_value(i);
        negative = negative || v < 0;
        text += std::to_string(v % 10);
    }
    // The text must read as a 32-bit number: no sign, at least one and at
    // most ten digits, at most 2147483647.
    if (negative || text.empty() || text.size() > 10 || std::stoll(text) > std::numeric_limits<std::int32_t>::max())
        throw convert_error("“" + text + "”不是有效的整数");
    return static_cast<std::int32_t>(std::stoll(text) % 1000);
}

// ---------------------------------------------------------------- runs and omissions

std::int32_t tbtreenode_combine_ycz::Evaluate() const {
    const std::int32_t k = formula_count(*this, 1, 1);
    const std::int32_t v = argument_value(k);
    cursor_guard keep(working_draw_data);
    if (tabled(k)) return values_.run_ending_at(v, current_recno() - 1);
    std::int32_t run = 0;
    for (std::int64_t q = static_cast<std::int64_t>(current_recno()) - 1; q >= 1; --q) {
        stand_on(q);
        if (!holds_here(*this, k, v)) break;
        run = checked_add(run, 1);
    }
    return run;
}

std::int32_t tbtreenode_combine_ycz_hz::Evaluate() const {
    const std::int32_t k = formula_count(*this, 0);
    const values c = values_here(*this, k);
    std::vector<std::int32_t> run(c.size(), 0);
    std::vector<bool> active(c.size(), true);
    std::size_t still_active = c.size();
    cursor_guard keep(working_draw_data);
    if (tabled(k)) {
        std::int32_t total = 0;
        for (std::int32_t v : c) total = checked_add(total, values_.run_ending_at(v, current_recno() - 1));
        return total;
    }
    // Once every run has ended no earlier draw can change the sum.
    for (std::int64_t q = static_cast<std::int64_t>(current_recno()) - 1; q >= 1 && still_active > 0; --q) {
        stand_on(q);
        const values draw = values_here(*this, k);
        for (std::size_t i = 0; i < c.size(); ++i) {
            if (!active[i]) continue;
            if (std::find(draw.begin(), draw.end(), c[i]) != draw.end()) {
                ++run[i];
            } else {
                active[i] = false;
                --still_active;
            }
        }
    }
    std::int32_t total = 0;
    for (std::int32_t n : run) total = checked_add(total, n);
    return total;
}

std::int32_t tbtreenode_combine_yl_toall::Evaluate() const {
    const std::int32_t k = formula_count(*this, 1, 1);
    const std::int32_t target = value_of_argument(*this, argument_value(k));
    cursor_guard keep(working_draw_data);
    if (tabled(k)) {
        const std::int32_t previous = current_recno() - 1;
        if (previous < 1) return 0;
        const std::int32_t last = values_.latest_at_or_before(target, previous);
        return last == 0 ? previous : previous - last;
    }
    return walk_until_held(*this, k, target, static_cast<std::int64_t>(current_recno()) - 1).periods;
}

std::int32_t tbtreenode_combine_num_ylz::Evaluate() const {
    const std::int32_t k = formula_count(*this, 1, 1);
    const std::int32_t v = argument_value(k);
    cursor_guard keep(working_draw_data);
    if (tabled(k)) {
        const std::int32_t r = current_recno();
        const std::int32_t last = values_.latest_at_or_before(v, r);
        return last == 0 ? std::max(r, 0) : r - last;
    }
    return walk_until_held(*this, k, v, current_recno()).periods;
}

std::int32_t tbtreenode_combine_num_ylz_last::Evaluate() const {
    const std::int32_t k = formula_count(*this, 2, 1);
    const std::int32_t v = argument_value(k);
    const std::int32_t n = argument_value(k + 1);
    cursor_guard keep(working_draw_data);
    std::int64_t start = current_recno();
    std::int32_t result = 0;
    if (tabled(k)) {
        for (std::int64_t walk = 0; walk <= n; ++walk) {
            const std::int32_t last = values_.latest_at_or_before(v, static_cast<std::int32_t>(start));
            if (last == 0) return static_cast<std::int32_t>(std::max<std::int64_t>(start, 0));
            result = static_cast<std::int32_t>(start - last);
            start = last - 1;
        }
        return result;
    }
    for (std::int64_t walk = 0; walk <= n; ++walk) {
        const omission_walk w = walk_until_held(*this, k, v, start);
        result = w.periods;
        if (w.found_at == 0) break;
        start = w.found_at - 1;
    }
    return result;
}

// ---------------------------------------------------------------- occurrence counts

std::int32_t tbtreenode_combine_num_cs::Evaluate() const {
    const std::int32_t k = formula_count(*this, 3);
    const std::int32_t v = argument_value(k);
    const std::int32_t periods = argument_value(k + 1);
    const std::int32_t mode = argument_value(k + 2);
    cursor_guard keep(working_draw_data);
    const std::int64_t r = current_recno();
    if (tabled(k)) {
        const auto [first, last] = window_of(r, periods);
        return mode == 1 ? values_.occurrences(v, first, last) : values_.records_holding(v, first, last);
    }
    std::int32_t count = 0;
    for (std::int64_t q = r; q >= oldest_of(r, periods); --q) {
        stand_on(q);
        const values draw = values_here(*this, k);
        const auto equal = static_cast<std::int32_t>(std::count(draw.begin(), draw.end(), v));
        count = checked_add(count, mode == 1 ? equal : (equal > 0 ? 1 : 0));
    }
    return count;
}

namespace {

// The counters of combine_cs and combine_num_cs_hz: per current value, over
// the current draw and the draws before it, at most `periods` draws.
std::vector<std::int32_t> counts_of_current_values(const tbtreenode_function& f, std::int32_t k, const values& c,
                                                   std::int32_t periods, std::int32_t mode) {
    for (std::int32_t v : c) table_index(v);
    value_counts counts;
    cursor_guard keep(working_draw_data);
    const std::int64_t r = current_recno();
    for (std::int64_t q = r; q >= oldest_of(r, periods); --q) {
        stand_on(q);
        const values draw = values_here(f, k);
        counts.add(draw, mode);
        counts.clear_marks(draw);
    }
    std::vector<std::int32_t> per_formula;
    per_formula.reserve(c.size());
    for (std::int32_t v : c) per_formula.push_back(counts.count[static_cast<std::size_t>(v)]);
    return per_formula;
}

}  // namespace

std::int32_t tbtreenode_combine_cs::Evaluate() const {
    const std::int32_t k = formula_count(*this, 4);
    const values c = values_here(*this, k);
    const std::int32_t periods = argument_value(k);
    const std::int32_t low = argument_value(k + 1);
    const std::int32_t high = argument_value(k + 2);
    const std::int32_t mode = argument_value(k + 3);
    std::int32_t n = 0;
    for (std::int32_t count : counts_of_current_values(*this, k, c, periods, mode))
        if (count >= low && count <= high) ++n;
    return n;
}

std::int32_t tbtreenode_combine_num_cs_hz::Evaluate() const {
    const std::int32_t k = formula_count(*this, 2);
    const values c = values_here(*this, k);
    const std::int32_t periods = argument_value(k);
    const std::int32_t mode = argument_value(k + 1);
    std::int32_t total = 0;
    for (std::int32_t count : counts_of_current_values(*this, k, c, periods, mode)) total = checked_add(total, count);
    return total;
}

std::int32_t tbtreenode_combine_lwr::Evaluate() const {
    const std::int32_t k = formula_count(*this, 5);
    const std::int32_t periods = argument_value(k);
    const std::int32_t cold = argument_value(k + 1);
    const std::int32_t hot = argument_value(k + 2);
    const std::int32_t mode = argument_value(k + 3);
    const std::int32_t target = value_of_argument(*this, argument_value(k + 4));
    std::int32_t count = 0;
    {
        cursor_guard keep(working_draw_data);
        const std::int64_t newest = static_cast<std::int64_t>(current_recno()) - 1;
        if (tabled(k)) {
            const auto [first, last] = window_of(newest, periods);
            count = mode == 1 ? values_.occurrences(target, first, last) : values_.records_holding(target, first, last);
        } else {
            for (std::int64_t q = newest; q >= oldest_of(newest, periods); --q) {
                stand_on(q);
                const values draw = values_here(*this, k);
                const auto equal = static_cast<std::int32_t>(std::count(draw.begin(), draw.end(), target));
                count = checked_add(count, mode == 1 ? equal : (equal > 0 ? 1 : 0));
            }
        }
    }
    return heat(count, cold, hot);
}

// ---------------------------------------------------------------- co-occurrence rates

std::int32_t tbtreenode_combine_relation::Evaluate() const {
    const std::int32_t k = formula_count(*this, 4);
    const std::int32_t mode = argument_value(k + 3);
    const std::int32_t periods = argument_value(k + 2);
    const std::int32_t a = argument_value(k);
    const std::int32_t b = argument_value(k + 1);
    const std::size_t ia = table_index(a);
    const std::size_t ib = table_index(b);
    std::int32_t ca = 0;
    std::int32_t cb = 0;
    std::int32_t both = 0;
    {
        cursor_guard keep(working_draw_data);
        value_counts counts;
        const std::int64_t newest = static_cast<std::int64_t>(current_recno()) - 1;
        for (std::int64_t q = newest; q >= oldest_of(newest, periods); --q) {
            stand_on(q);
            const values draw = values_here(*this, k);
            counts.add(draw, 1);
            if (counts.marked[ia] && counts.marked[ib]) ++both;
            if (mode != 1) {
                if (counts.marked[ia]) ++ca;
                if (counts.marked[ib]) ++cb;
            }
            counts.clear_marks(draw);
        }
        if (mode == 1) {
            ca = counts.count[ia];
            cb = counts.count[ib];
        }
    }
    return co_occurrence_rate(both, ca, cb);
}

std::int32_t tbtreenode_combine_relation_hz::Evaluate() const {
    const std::int32_t k = formula_count(*this, 2);
    const values c = values_here(*this, k);
    const std::int32_t periods = argument_value(k);
    const std::int32_t mode = argument_value(k + 1);
    std::int32_t total = 0;
    rates_of_pairs(*this, k, c, periods, mode,
                   [&total](std::size_t, std::size_t, std::int32_t rate) { total = checked_add(total, rate); });
    return total;
}

std::int32_t tbtreenode_combine_relation_count::Evaluate() const {
    const std::int32_t k = formula_count(*this, 3);
    const values c = values_here(*this, k);
    const std::int32_t target = argument_value(k);
    const std::int32_t periods = argument_value(k + 1);
    const std::int32_t mode = argument_value(k + 2);
    std::int32_t n = 0;
    rates_of_pairs(*this, k, c, periods, mode, [&n, target](std::size_t, std::size_t, std::int32_t rate) {
        if (rate == target) ++n;
    });
    return n;
}

// ---------------------------------------------------------------- whole columns

namespace {

// Values now and before over count periods: now[i][now_at + p] against
// before[i][before_at + p * before_step], i < m. Feature 5 counts the values now
// that stand among the values before (checked table indexes); feature 6 the
// positions whose value is the same.
void compare_with_before(bool among, std::size_t m, std::size_t count, const std::int32_t* const* now,
                         std::size_t now_at, const std::int32_t* const* before, std::size_t before_at,
                         std::size_t before_step, std::int32_t* out) {
    if (!among) {
        for (std::size_t p = 0; p < count; ++p) {
            std::int32_t same = 0;
            for (std::size_t i = 0; i < m; ++i) same += now[i][now_at + p] == before[i][before_at + p * before_step] ? 1 : 0;
            out[p] = same;
        }
        return;
    }
    if (m == 3) {
        // three values: compared with each other, no table
        const std::int32_t *x = now[0] + now_at, *y = now[1] + now_at, *z = now[2] + now_at;
        const std::int32_t *a = before[0] + before_at, *b = before[1] + before_at, *c = before[2] + before_at;
        for (std::size_t p = 0; p < count; ++p) {
            const std::size_t q = p * before_step;
            auto in = [&](std::int32_t v) { return (v == a[q]) | (v == b[q]) | (v == c[q]) ? 1 : 0; };
            out[p] = in(x[p]) + in(y[p]) + in(z[p]);
        }
        return;
    }
    // the values before marked with the period's number
    std::vector<std::size_t> marked(table_size, 0);
    for (std::size_t p = 0; p < count; ++p) {
        for (std::size_t i = 0; i < m; ++i) marked[static_cast<std::size_t>(before[i][before_at + p * before_step])] = p + 1;
        std::int32_t found = 0;
        for (std::size_t i = 0; i < m; ++i) found += marked[static_cast<std::size_t>(now[i][now_at + p])] == p + 1 ? 1 : 0;
        out[p] = found;
    }
}

}  // namespace


// The features other than 5 and 6 read the values at their own period
// alone: from the arguments' columns. Features 5 and 6 compare with the
// values at the record before (record 1 with itself), from the columns
// reaching one record further back; for a batch that record is the
// history's last, read once. A type that varies and takes 5 or 6 somewhere
// goes period by period.
void tbtreenode_combine::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::size_t n = at.size();
    if (n == 0) return;
    const std::int32_t k = argument_count() - 1;
    const auto* type = dynamic_cast<const tbtreenode_constant*>(&argument(k));
    auto compares_with_before = [](std::int32_t t) { return t == 5 || t == 6; };
    if (type == nullptr) {
        std::vector<std::int32_t> types(n);
        argument(k).evaluate_many(at, types.data());
        if (std::none_of(types.begin(), types.end(), compares_with_before))
            return evaluate_from_argument_columns(at, out, false);
        return tbtreenode::evaluate_many(at, out);
    }
    if (!compares_with_before(type->value())) return evaluate_from_argument_columns(at, out, false);
    const bool batch = at.candidates != nullptr;
    if (batch && (at.candidates->recno <= 1 || any_argument_looks_ahead())) return tbtreenode::evaluate_many(at, out);
    // x1..xk over records lo..hi (where they stand in memory when they do), and at the candidates
    const std::int32_t lo = batch ? at.candidates->recno - 1 : std::max(1, at.first - 1);
    const std::int32_t hi = batch ? lo : at.last;
    const auto m = static_cast<std::size_t>(k);
    const period_set records{lo, hi, nullptr};
    std::vector<values> buffers(m);
    std::vector<const std::int32_t*> history(m);
    std::vector<values> now(batch ? m : 0, values(n));
    for (std::size_t i = 0; i < m; ++i) {
        const tbtreenode& x = argument(static_cast<std::int32_t>(i));
        history[i] = x.values_in_place(records);
        if (history[i] == nullptr) {
            buffers[i].resize(records.size());
            x.evaluate_many(records, buffers[i].data());
            history[i] = buffers[i].data();
        }
        if (batch) x.evaluate_many(at, now[i].data());
    }
    const bool among = type->value() == 5;
    if (among) {
        // every value is looked up in the table: checked once here, not at each look-up
        for (std::size_t i = 0; i < m; ++i) {
            std::for_each(history[i], history[i] + records.size(), table_index);
            if (batch) std::for_each(now[i].begin(), now[i].end(), table_index);
        }
    }
    if (batch) {
        std::vector<const std::int32_t*> candidates(m);
        for (std::size_t i = 0; i < m; ++i) candidates[i] = now[i].data();
        return compare_with_before(among, m, n, candidates.data(), 0, history.data(), 0, 0, out);
    }
    // period p's values at offset first - lo + p, the record before's one lower; record 1
    // stands before itself
    const auto at_first = static_cast<std::size_t>(at.first - lo);
    std::size_t start = 0;
    if (at.first == 1) {
        compare_with_before(among, m, 1, history.data(), 0, history.data(), 0, 0, out);
        start = 1;
    }
    compare_with_before(among, m, n - start, history.data(), at_first + start, history.data(), at_first + start - 1, 1,
                        out + start);
}

// The groups count over whole columns, a member at a time, instead of
// asking each candidate's members one call after the other. A member that
// raises anywhere raises here, and the caller's fallback decides period by
// period, as for the other argument-column nodes.
void tbtreenode_combine_cond::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::size_t n = at.size();
    if (n == 0) return;
    const auto m = static_cast<std::size_t>(formula_count(*this, 2));
    const argument_views v = argument_values(at);
    std::vector<std::int32_t> failed(n, 0);
    for (std::size_t i = 0; i < m; ++i) {
        if (v.stride[i] == 0) {
            if (v.at(i, 0) == 0)
                for (std::int32_t& f : failed) ++f;
            continue;
        }
        const std::int32_t* c = v.first[i];
        for (std::size_t k = 0; k < n; ++k) failed[k] += c[k] == 0 ? 1 : 0;
    }
    // failed only grows, so "more than to after some member" is "more than
    // to at the end"; without members it is never compared with to
    for (std::size_t k = 0; k < n; ++k)
        out[k] = (m == 0 || failed[k] <= v.at(m + 1, k)) && failed[k] >= v.at(m, k) ? 1 : 0;
}

void tbtreenode_combine_filter::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::size_t n = at.size();
    if (n == 0) return;
    const auto m = static_cast<std::size_t>(formula_count(*this, 2));
    const argument_views v = argument_values(at);
    std::vector<std::int32_t> missed(n, 0);
    std::vector<std::uint8_t> refused(n, 0);
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t k = 0; k < n; ++k) {
            const std::int32_t c = v.at(i, k);
            refused[k] |= c == 0 ? 1 : 0;
            missed[k] += c == 2 ? 1 : 0;
        }
    // a 0 ends the call whenever it comes; missed only grows and is compared
    // with to only as it grows
    for (std::size_t k = 0; k < n; ++k)
        out[k] = refused[k] == 0 && (missed[k] == 0 || missed[k] <= v.at(m + 1, k)) && missed[k] >= v.at(m, k) ? 1 : 0;
}
LUVARO_COLUMNS_FROM_ARGUMENTS(tbtreenode_combine_hmzh, false)
LUVARO_COLUMNS_FROM_ARGUMENTS(tbtreenode_combine_count_v, false)
LUVARO_COLUMNS_FROM_ARGUMENTS(tbtreenode_combine_wdxt, false)


// x1..xk in low..high, counted column by column.
void tbtreenode_combine_count::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::size_t n = at.size();
    const std::int32_t k = argument_count() - 2;
    if (n == 0) return;
    if (k < 0) return evaluate_from_argument_columns(at, out, false);  // raises as Evaluate does
    std::vector<std::int32_t> low(n);
    std::vector<std::int32_t> high(n);
    argument(k).evaluate_many(at, low.data());
    argument(k + 1).evaluate_many(at, high.data());
    std::fill_n(out, n, 0);
    std::vector<std::int32_t> buffer;
    for (std::int32_t i = 0; i < k; ++i) {
        const std::int32_t* x = argument(i).values_in_place(at);
        if (x == nullptr) {
            buffer.resize(n);
            argument(i).evaluate_many(at, buffer.data());
            x = buffer.data();
        }
        for (std::size_t j = 0; j < n; ++j) out[j] += x[j] >= low[j] && x[j] <= high[j] ? 1 : 0;
    }
}

// ---------------------------------------------------------------- walks over a batch
//
// A walk from a candidate's record reads the candidate's own values at that
// record and the history's before it; the history's are the same for every
// candidate, read once for the batch's tables (batch_walk_history), so a
// candidate costs a few look-ups instead of a walk. Arguments are read over
// the whole batch; where that raises, the callers go candidate by candidate.

namespace {

// Whether a walk over a batch may read the history's values once: a batch
// with a history before it, and formulas whose value at a record of the
// history does not depend on the candidate standing after it.
bool walks_a_batch(const tbtreenode_function& f, const period_set& at) {
    return at.candidates != nullptr && at.candidates->recno > 1 && !f.any_argument_looks_ahead();
}

// Arguments first..first+count-1 over the batch, one column after the other.
std::vector<std::int32_t> batch_columns(const tbtreenode_function& f, std::int32_t first, std::int32_t count,
                                        const period_set& at) {
    const std::size_t n = at.size();
    std::vector<std::int32_t> columns(static_cast<std::size_t>(count) * n);
    for (std::int32_t i = 0; i < count; ++i)
        f.argument(first + i).evaluate_many(at, columns.data() + static_cast<std::size_t>(i) * n);
    return columns;
}

// How often candidate i's values x1..xk (columns of n) equal v.
std::int32_t times_held(const std::vector<std::int32_t>& x, std::int32_t k, std::size_t n, std::size_t i,
                        std::int32_t v) {
    std::int32_t times = 0;
    for (std::int32_t j = 0; j < k; ++j) times += x[static_cast<std::size_t>(j) * n + i] == v ? 1 : 0;
    return times;
}

}  // namespace

void tbtreenode_combine_ycz::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (!walks_a_batch(*this, at)) return tbtreenode::evaluate_many(at, out);
    const std::int32_t k = formula_count(*this, 1, 1);
    // the candidate's own values are not read: the run is of the draws before it
    argument(k).evaluate_many(at, out);
    history_.prepare(std::span<const formula_handle>(arguments_.data(), static_cast<std::size_t>(k)), *at.candidates);
    const std::int32_t previous = at.candidates->recno - 1;
    for (std::size_t i = 0; i < at.size(); ++i) out[i] = history_.holding(out[i]).run_ending_at(previous);
}

void tbtreenode_combine_ycz_hz::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (!walks_a_batch(*this, at)) return tbtreenode::evaluate_many(at, out);
    const std::int32_t k = formula_count(*this, 0);
    const std::size_t n = at.size();
    const std::vector<std::int32_t> c = batch_columns(*this, 0, k, at);
    history_.prepare(std::span<const formula_handle>(arguments_.data(), static_cast<std::size_t>(k)), *at.candidates);
    const std::int32_t previous = at.candidates->recno - 1;
    for (std::size_t i = 0; i < n; ++i) {
        std::int32_t total = 0;
        for (std::int32_t j = 0; j < k; ++j)
            total = checked_add(total, history_.holding(c[static_cast<std::size_t>(j) * n + i]).run_ending_at(previous));
        out[i] = total;
    }
}

void tbtreenode_combine_yl_toall::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (!walks_a_batch(*this, at)) return tbtreenode::evaluate_many(at, out);
    const std::int32_t k = formula_count(*this, 1, 1);
    const std::size_t n = at.size();
    const std::vector<std::int32_t> c = batch_columns(*this, 0, k + 1, at);
    history_.prepare(std::span<const formula_handle>(arguments_.data(), static_cast<std::size_t>(k)), *at.candidates);
    const std::int32_t previous = at.candidates->recno - 1;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t p = c[static_cast<std::size_t>(k) * n + i];
        check_index(p, 1, argument_count());
        const std::int32_t target = c[static_cast<std::size_t>(p - 1) * n + i];
        const std::int32_t last = history_.holding(target).latest_at_or_before(previous);
        out[i] = last == 0 ? previous : previous - last;
    }
}

void tbtreenode_combine_lwr::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (!walks_a_batch(*this, at)) return tbtreenode::evaluate_many(at, out);
    const std::int32_t k = formula_count(*this, 5);
    const std::size_t n = at.size();
    const std::vector<std::int32_t> c = batch_columns(*this, 0, argument_count(), at);
    history_.prepare(std::span<const formula_handle>(arguments_.data(), static_cast<std::size_t>(k)), *at.candidates);
    const std::int64_t newest = static_cast<std::int64_t>(at.candidates->recno) - 1;
    auto column = [&](std::int32_t a, std::size_t i) { return c[static_cast<std::size_t>(a) * n + i]; };
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t p = column(k + 4, i);
        check_index(p, 1, argument_count());
        const std::int32_t target = column(p - 1, i);
        const auto [first, last] = window_of(newest, column(k, i));
        const value_records& held = history_.holding(target);
        const std::int32_t count = column(k + 3, i) == 1 ? held.occurrences(first, last) : held.records_holding(first, last);
        out[i] = heat(count, column(k + 1, i), column(k + 2, i));
    }
}

void tbtreenode_combine_num_ylz::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (!walks_a_batch(*this, at)) return tbtreenode::evaluate_many(at, out);
    const std::int32_t k = formula_count(*this, 1, 1);
    const std::size_t n = at.size();
    const std::vector<std::int32_t> c = batch_columns(*this, 0, k + 1, at);
    history_.prepare(std::span<const formula_handle>(arguments_.data(), static_cast<std::size_t>(k)), *at.candidates);
    const std::int32_t recno = at.candidates->recno;
    // the history's part of the last value asked: most calls ask one value throughout
    std::int32_t asked = 0, latest = -1;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t v = c[static_cast<std::size_t>(k) * n + i];
        if (times_held(c, k, n, i, v) > 0) {
            out[i] = 0;
            continue;
        }
        if (latest < 0 || v != asked) {
            asked = v;
            latest = history_.holding(v).latest_at_or_before(recno - 1);
        }
        out[i] = latest == 0 ? recno : recno - latest;
    }
}

void tbtreenode_combine_num_ylz_last::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (!walks_a_batch(*this, at)) return tbtreenode::evaluate_many(at, out);
    const std::int32_t k = formula_count(*this, 2, 1);
    const std::size_t n = at.size();
    const std::vector<std::int32_t> c = batch_columns(*this, 0, k + 2, at);
    history_.prepare(std::span<const formula_handle>(arguments_.data(), static_cast<std::size_t>(k)), *at.candidates);
    const std::int32_t recno = at.candidates->recno;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t v = c[static_cast<std::size_t>(k) * n + i];
        const std::int32_t walks = c[static_cast<std::size_t>(k + 1) * n + i];
        const bool held_now = times_held(c, k, n, i, v) > 0;
        const value_records& held = history_.holding(v);
        // the latest record in 1..r holding v, the candidate's included
        auto latest = [&](std::int64_t r) -> std::int32_t {
            if (r >= recno && held_now) return recno;
            return held.latest_at_or_before(static_cast<std::int32_t>(std::min<std::int64_t>(r, recno - 1)));
        };
        std::int64_t start = recno;
        std::int32_t result = 0;
        for (std::int64_t walk = 0; walk <= walks; ++walk) {
            const std::int32_t last = latest(start);
            if (last == 0) {
                result = static_cast<std::int32_t>(std::max<std::int64_t>(start, 0));
                break;
            }
            result = static_cast<std::int32_t>(start - last);
            start = last - 1;
        }
        out[i] = result;
    }
}

namespace {

// A window of the history's records whose values the walk would count must
// hold values of the tables only: else the walk raises, and so does this
// (the batch is then evaluated candidate by candidate, each raising its own).
void check_window_in_table(const batch_walk_history& h, std::int32_t first, std::int32_t last) {
    if (first <= last && h.latest_outside(0, max_table_value, last) >= first) throw range_error("数值超出表的范围");
}

// Per value asked, its count over one window of the history's records (the
// draws holding it, or with mode 1 its occurrences among the formulas);
// asked again for the same window and mode, a look-up.
class window_counts {
public:
    explicit window_counts(const batch_walk_history& h) : h_(h) {}
    std::int32_t of(std::int32_t v, std::int32_t first, std::int32_t last, bool occurrences) {
        if (first != first_ || last != last_ || occurrences != occurrences_) {
            check_window_in_table(h_, first, last);
            first_ = first;
            last_ = last;
            occurrences_ = occurrences;
            known_.assign(table_size, -1);
        }
        std::int32_t& known = known_[table_index(v)];
        if (known < 0) {
            const value_records& held = h_.holding(v);
            known = occurrences ? held.occurrences(first, last) : held.records_holding(first, last);
        }
        return known;
    }

private:
    const batch_walk_history& h_;
    std::int32_t first_ = 1, last_ = -1;
    bool occurrences_ = false;
    std::vector<std::int32_t> known_;
};

// own[j * n + i]: how many of candidate i's k values equal its value j, for
// the whole batch a column at a time (one candidate's values lie a column
// apart: asking them candidate by candidate cost more than the counts).
std::vector<std::int32_t> times_held_columns(const std::vector<std::int32_t>& c, std::int32_t k, std::size_t n) {
    std::vector<std::int32_t> own(static_cast<std::size_t>(k) * n, 0);
    for (std::int32_t j = 0; j < k; ++j) {
        std::int32_t* __restrict o = own.data() + static_cast<std::size_t>(j) * n;
        const std::int32_t* __restrict x = c.data() + static_cast<std::size_t>(j) * n;
        for (std::int32_t l = 0; l < k; ++l) {
            const std::int32_t* __restrict y = c.data() + static_cast<std::size_t>(l) * n;
            for (std::size_t i = 0; i < n; ++i) o[i] += x[i] == y[i] ? 1 : 0;
        }
    }
    return own;
}

// counts_of_current_values over a batch whose first k columns of c are the
// candidates' values: candidate i's count of each of its values over the
// window of `periods` draws ending at its own (its own values counted from
// the batch, the history's from the tables).
class candidate_value_counts {
public:
    candidate_value_counts(const std::vector<std::int32_t>& c, std::int32_t k, std::size_t n, std::int32_t recno,
                           const batch_walk_history& h)
        : c_(c), k_(k), n_(n), recno_(recno), history_(h), held_(times_held_columns(c, k, n)) {}

    template <class Each>
    void each(std::size_t i, std::int32_t periods, std::int32_t mode, Each each) {
        for (std::int32_t j = 0; j < k_; ++j) table_index(value(j, i));
        // periods < 1: no draw in the window; 1: the candidate's own only
        const bool any_draw = periods >= 1;
        const auto [first, last] =
            periods > 1 ? window_of(recno_ - 1, periods - 1) : std::pair<std::int32_t, std::int32_t>{1, 0};
        for (std::int32_t j = 0; j < k_; ++j) {
            std::int32_t count = 0;
            if (any_draw) {
                const std::int32_t own = held_[static_cast<std::size_t>(j) * n_ + i];
                count = mode == 1 ? own : (own > 0 ? 1 : 0);
                if (periods > 1) count = checked_add(count, history_.of(value(j, i), first, last, mode == 1));
            }
            each(count);
        }
    }

private:
    std::int32_t value(std::int32_t j, std::size_t i) const { return c_[static_cast<std::size_t>(j) * n_ + i]; }

    const std::vector<std::int32_t>& c_;
    std::int32_t k_;
    std::size_t n_;
    std::int32_t recno_;
    window_counts history_;
    std::vector<std::int32_t> held_;
};

}  // namespace

void tbtreenode_combine_num_cs::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (!walks_a_batch(*this, at)) return tbtreenode::evaluate_many(at, out);
    const std::int32_t k = formula_count(*this, 3);
    const std::size_t n = at.size();
    const std::vector<std::int32_t> c = batch_columns(*this, 0, k + 3, at);
    history_.prepare(std::span<const formula_handle>(arguments_.data(), static_cast<std::size_t>(k)), *at.candidates);
    window_counts history(history_);
    const std::int32_t recno = at.candidates->recno;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t v = c[static_cast<std::size_t>(k) * n + i];
        const std::int32_t periods = c[static_cast<std::size_t>(k + 1) * n + i];
        const std::int32_t mode = c[static_cast<std::size_t>(k + 2) * n + i];
        if (oldest_of(recno, periods) > recno) {
            out[i] = 0;  // no draw in the window
            continue;
        }
        const std::int32_t equal = times_held(c, k, n, i, v);
        std::int32_t count = mode == 1 ? equal : (equal > 0 ? 1 : 0);
        if (periods > 1) {
            const auto [first, last] = window_of(recno - 1, periods - 1);
            count = checked_add(count, history.of(v, first, last, mode == 1));
        }
        out[i] = count;
    }
}

void tbtreenode_combine_cs::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (!walks_a_batch(*this, at)) return tbtreenode::evaluate_many(at, out);
    const std::int32_t k = formula_count(*this, 4);
    const std::size_t n = at.size();
    const std::vector<std::int32_t> c = batch_columns(*this, 0, k + 4, at);
    history_.prepare(std::span<const formula_handle>(arguments_.data(), static_cast<std::size_t>(k)), *at.candidates);
    candidate_value_counts counts(c, k, n, at.candidates->recno, history_);
    auto column = [&](std::int32_t a, std::size_t i) { return c[static_cast<std::size_t>(a) * n + i]; };
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t low = column(k + 1, i), high = column(k + 2, i);
        std::int32_t within = 0;
        counts.each(i, column(k, i), column(k + 3, i),
                    [&](std::int32_t count) { within += count >= low && count <= high ? 1 : 0; });
        out[i] = within;
    }
}

void tbtreenode_combine_num_cs_hz::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (!walks_a_batch(*this, at)) return tbtreenode::evaluate_many(at, out);
    const std::int32_t k = formula_count(*this, 2);
    const std::size_t n = at.size();
    const std::vector<std::int32_t> c = batch_columns(*this, 0, k + 2, at);
    history_.prepare(std::span<const formula_handle>(arguments_.data(), static_cast<std::size_t>(k)), *at.candidates);
    candidate_value_counts counts(c, k, n, at.candidates->recno, history_);
    for (std::size_t i = 0; i < n; ++i) {
        std::int32_t total = 0;
        counts.each(i, c[static_cast<std::size_t>(k) * n + i], c[static_cast<std::size_t>(k + 1) * n + i],
                    [&](std::int32_t count) { total = checked_add(total, count); });
        out[i] = total;
    }
}

namespace {

// The co-occurrence rate of values a and b over records first..last: the
// records holding both (the two ascending lists met within the window)
// against those holding each, or with mode 1 their occurrences.
std::int32_t rate_in_window(const batch_walk_history& h, std::int32_t a, std::int32_t b, std::int32_t first,
                            std::int32_t last, std::int32_t mode) {
    const value_records& ha = h.holding(a);
    const value_records& hb = h.holding(b);
    std::int32_t both = 0;
    if (first <= last) {
        auto x = std::lower_bound(ha.records.begin(), ha.records.end(), first);
        auto y = std::lower_bound(hb.records.begin(), hb.records.end(), first);
        while (x != ha.records.end() && y != hb.records.end() && *x <= last && *y <= last) {
            if (*x < *y)
                ++x;
            else if (*y < *x)
                ++y;
            else {
                ++both;
                ++x;
                ++y;
            }
        }
    }
    const std::int32_t ca = mode == 1 ? ha.occurrences(first, last) : ha.records_holding(first, last);
    const std::int32_t cb = mode == 1 ? hb.occurrences(first, last) : hb.records_holding(first, last);
    return co_occurrence_rate(both, ca, cb);
}

// The co-occurrence rate of two values over one window of the history's
// records (the draws holding both against the draws holding each, or with
// mode 1 their occurrences among the formulas), from the records holding
// each value; asked again for the same pair, window and mode, a look-up.
class pair_rates {
public:
    explicit pair_rates(const batch_walk_history& h) : h_(h) {}
    std::int32_t of(std::int32_t a, std::int32_t b, std::int32_t first, std::int32_t last, std::int32_t mode) {
        if (first != first_ || last != last_ || mode != mode_) {
            check_window_in_table(h_, first, last);
            first_ = first;
            last_ = last;
            mode_ = mode;
            known_.clear();
        }
        const std::int64_t key = static_cast<std::int64_t>(table_index(a)) * table_size + static_cast<std::int64_t>(table_index(b));
        const auto [at, added] = known_.try_emplace(key, 0);
        if (added) at->second = rate(a, b);
        return at->second;
    }

private:
    std::int32_t rate(std::int32_t a, std::int32_t b) const { return rate_in_window(h_, a, b, first_, last_, mode_); }

    const batch_walk_history& h_;
    std::int32_t first_ = 1, last_ = 0, mode_ = 0;
    std::unordered_map<std::int64_t, std::int32_t> known_;
};

// The rates of every pair i < j of each candidate's values x1..xk over the
// `periods` draws before the candidates: pair(candidate, rate) in pair order.
// The history's values are read once for the batch's tables.
template <class Pair>
void batch_rates_of_pairs(batch_walk_history& history, std::span<const formula_handle> formulas, std::int32_t k, const std::vector<std::int32_t>& c,
                          const std::int32_t* periods, const std::int32_t* mode, const period_set& at, Pair pair) {
    const std::size_t n = at.size();
    if (k < 2) return;
    history.prepare(formulas, *at.candidates);
    pair_rates rates(history);
    const std::int64_t newest = static_cast<std::int64_t>(at.candidates->recno) - 1;
    const auto kn = static_cast<std::size_t>(k);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t x = 0; x < kn; ++x) table_index(c[x * n + i]);
        const auto [first, last] = window_of(newest, periods[i]);
        for (std::size_t x = 0; x < kn; ++x)
            for (std::size_t y = x + 1; y < kn; ++y) pair(i, rates.of(c[x * n + i], c[y * n + i], first, last, mode[i]));
    }
}

}  // namespace

// Over a batch, the pairs' rates from the records holding each value, read
// once for the batch's tables, instead of a walk of the window per candidate.
void tbtreenode_combine_relation_hz::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (!walks_a_batch(*this, at)) return tbtreenode::evaluate_many(at, out);
    const std::int32_t k = formula_count(*this, 2);
    const std::size_t n = at.size();
    const std::vector<std::int32_t> c = batch_columns(*this, 0, k + 2, at);
    std::fill_n(out, n, 0);
    const auto kn = static_cast<std::size_t>(k);
    batch_rates_of_pairs(history_, std::span<const formula_handle>(arguments_.data(), kn), k, c,
                         c.data() + kn * n, c.data() + (kn + 1) * n, at,
                         [out](std::size_t i, std::int32_t rate) { out[i] = checked_add(out[i], rate); });
}

void tbtreenode_combine_relation_count::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (!walks_a_batch(*this, at)) return tbtreenode::evaluate_many(at, out);
    const std::int32_t k = formula_count(*this, 3);
    const std::size_t n = at.size();
    const std::vector<std::int32_t> c = batch_columns(*this, 0, k + 3, at);
    std::fill_n(out, n, 0);
    const auto kn = static_cast<std::size_t>(k);
    const std::int32_t* target = c.data() + kn * n;
    batch_rates_of_pairs(history_, std::span<const formula_handle>(arguments_.data(), kn), k, c,
                         c.data() + (kn + 1) * n, c.data() + (kn + 2) * n, at,
                         [out, target](std::size_t i, std::int32_t rate) { out[i] += rate == target[i] ? 1 : 0; });
}

void tbtreenode_combine_relation::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.size() == 0) return;
    if (!walks_a_batch(*this, at)) return tbtreenode::evaluate_many(at, out);
    const std::int32_t k = formula_count(*this, 4);
    const std::size_t n = at.size();
    // The rate reads only the draws before the candidate: its own values play no part.
    const std::vector<std::int32_t> c = batch_columns(*this, k, 4, at);
    history_.prepare(std::span<const formula_handle>(arguments_.data(), static_cast<std::size_t>(k)), *at.candidates);
    const std::int64_t newest = static_cast<std::int64_t>(at.candidates->recno) - 1;
    struct asked {
        std::int32_t a = 0, b = 0, periods = 0, mode = 0, rate = 0;
        bool known = false;
    } last;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t a = c[i], b = c[n + i], periods = c[2 * n + i], mode = c[3 * n + i];
        if (!(last.known && last.a == a && last.b == b && last.periods == periods && last.mode == mode)) {
            table_index(a);
            table_index(b);
            const auto [first, end] = window_of(newest, periods);
            check_window_in_table(history_, first, end);
            last = {a, b, periods, mode, rate_in_window(history_, a, b, first, end, mode), true};
        }
        out[i] = last.rate;
    }
}

}  // namespace luvaro
