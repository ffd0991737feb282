/*
 * Works by direct-address counting: a value serves as its own index into a tally, so the routines
 * that count check the range of each value before using it. The two follow-up counters then order
 * candidate values through one shared ranking helper, one most frequent first and the other least
 * frequent first. Formula text is compiled, evaluated into a column over a run of records, and
 * then tallied. Globals supply the rest: position_count sets how many positions are used, main_min
 * and main_max bound the numbers, and the cursor of working_draw_data marks the current period, so
 * these must be set before a call.
 */
#include "indicators/ranking_routines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// Inclusive bound: the arrays tallied by formula value hold one slot more, so that 2000 itself has
// a place.
constexpr std::int32_t max_formula_value = 2000;

// The values lo..hi ordered by tally (ascending or descending), equal tallies
// in ascending value order.
std::vector<std::int32_t> ranked_by_tally(std::span<const std::int32_t> tally, std::int32_t lo, std::int32_t hi,
                                          bool highest_first) {
    // The tally is indexed by the value itself, not by its offset from lo, so it must reach hi.
    // With tallies 2, 0, 2 for values 5, 6, 7, highest first gives 5, 7, 6; the stable sort keeps
    // 5 before 7.
    std::vector<std::int32_t> values;
    for (std::int32_t v = lo; v <= hi; ++v) values.push_back(v);
    std::stable_sort(values.begin(), values.end(), [&](std::int32_t a, std::int32_t b) {
        const std::int32_t ta = tally[static_cast<std::size_t>(a)];
        const std::int32_t tb = tally[static_cast<std::size_t>(b)];
        return highest_first ? ta > tb : ta < tb;
    });
    return values;
}

// Turns a null handle into an error, so callers can dereference the result without a test of their
// own.
formula_handle compile_or_raise(std::string_view text) {
    formula_handle tree = formula_compiler.Compile(text);
    if (!tree) throw error("公式有误：" + std::string(text));
    return tree;
}

}  // namespace

// With direction 2, the list 3 1 3 2 and n = 4 become 3 1 2 and n = 3. There are never more
// distinct values than entries, so the result fits in place; entries from the new n onward keep
// their old contents.
void rank_values_by_count(std::span<std::int32_t> list, std::int32_t& n, std::int32_t direction) {
    if (direction != 1 && direction != 2) throw range_error("排序方向必须是1或2");
    check_index(n, 0, static_cast<long long>(list.size()));
    std::array<std::int32_t, 1000> count{};
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t v = list[static_cast<std::size_t>(i)];
        check_index(v, 0, 999);
        ++count[static_cast<std::size_t>(v)];
    }
    std::vector<std::int32_t> values;
    for (std::int32_t v = 0; v <= 999; ++v)
        if (count[static_cast<std::size_t>(v)] > 0) values.push_back(v);
    std::stable_sort(values.begin(), values.end(), [&](std::int32_t a, std::int32_t b) {
        const std::int32_t ca = count[static_cast<std::size_t>(a)];
        const std::int32_t cb = count[static_cast<std::size_t>(b)];
        return direction == 1 ? ca < cb : ca > cb;
    });
    std::copy(values.begin(), values.end(), list.begin());
    n = static_cast<std::int32_t>(values.size());
}

// Compilation comes before the record count, so text that does not compile gives false even with
// an empty history.
bool formula_is_evenly_distributed(std::string_view text, double tol) {
    const formula_handle tree = formula_compiler.Compile(text);
    if (!tree) return false;
    const std::int32_t records = working_draw_data.RecordCount();
    if (records == 0) return true;  // no value, none over-represented
    return values_evenly_distributed(evaluate_column(*tree, 1, records), tol);
}

bool values_evenly_distributed(std::span<const std::int32_t> values, double tol) {
    const auto records = static_cast<std::int64_t>(values.size());
    if (records == 0) return true;
    std::array<std::int32_t, max_formula_value + 1> count{};
    // The extremes start crossed over, so the first value sets both.
    std::int32_t smallest = max_formula_value;
    std::int32_t largest = 0;
    for (std::int32_t v : values) {
        check_index(v, 0, max_formula_value);
        ++count[static_cast<std::size_t>(v)];
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
    }
    // The even share divides by the whole span from smallest to largest, including values that
    // never occur. For 0 0 1 2 it is 1/3; value 0 holds 50%, an excess of about 16.7 points, which
    // fails a tol of 16 and passes 17.
    const double even = 1.0 / (largest - smallest + 1);
    // Only an excess fails the test; a value that is rare or absent gives a negative difference.
    for (std::int32_t v = smallest; v <= largest; ++v)
        if (tol < (static_cast<double>(count[static_cast<std::size_t>(v)]) / records - even) * 100) return false;
    return true;
}

namespace {
// Fixes position s to each remaining entry in turn and recurses on the rest; at s == p the
// arrangement is complete and becomes a row. With p = 0 neither the test nor the loop applies, so
// no row is written.
void permute(combination_entry arrangement, std::int32_t s, std::int32_t p) {
    if (s == p) {
        ++permutation_count;
        // Rows start at 1, hence the extra slot. The table only grows here, so rows of an earlier,
        // longer build can remain past permutation_count, which is the real end.
        if (permutation_table.size() <= static_cast<std::size_t>(permutation_count))
            permutation_table.resize(static_cast<std::size_t>(permutation_count) + 1);
        permutation_table[static_cast<std::size_t>(permutation_count)] = arrangement;
        return;
    }
    for (std::int32_t i = s; i <= p; ++i) {
        std::swap(arrangement[static_cast<std::size_t>(s)], arrangement[static_cast<std::size_t>(i)]);
        permute(arrangement, s + 1, p);
        // Undoing the exchange gives the next i the same starting arrangement; without it the
        // orderings would no longer follow the exchange order and could repeat or go missing.
        std::swap(arrangement[static_cast<std::size_t>(s)], arrangement[static_cast<std::size_t>(i)]);
    }
}
}  // namespace

void build_permutations(std::span<const std::int32_t> numbers) {
    const std::int32_t p = position_count;
    check_index(p, 0, 7);
    check_index(p, 0, static_cast<long long>(numbers.size()));
    combination_entry arrangement{};
    for (std::int32_t i = 1; i <= p; ++i) {
        const std::int32_t v = numbers[static_cast<std::size_t>(i - 1)];
        check_index(v, 0, 255);
        arrangement[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
    }
    // permute appends by incrementing this counter, so it must be zero before the first call.
    // Seven positions give 5040 rows.
    permutation_count = 0;
    permute(arrangement, 1, p);
}

// Here n is the last index, so the span needs n + 1 elements, and a[0] is neither read nor moved.
void bubble_sort_ints_from1(std::span<std::int32_t> a, std::uint8_t n) {
    if (n < 2) return;
    check_index(n, 0, static_cast<long long>(a.size()) - 1);
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (std::size_t i = 1; i < n; ++i)
            if (a[i] > a[i + 1]) {
                std::swap(a[i], a[i + 1]);
                exchanged = true;
            }
    }
}

// Stops after the first pass without an exchange, so a list already in order costs one pass.
void bubble_sort_ints(std::span<std::int32_t> a, std::int32_t n) {
    if (n < 2) return;
    check_index(n, 0, static_cast<long long>(a.size()));
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(n); ++i)
            if (a[i] > a[i + 1]) {
                std::swap(a[i], a[i + 1]);
                exchanged = true;
            }
    }
}

// Peels digits off from the highest power: 321 with n = 3 gives 3, 2, 1, sorted and reassembled as
// 123. x should have no more than n digits, since the first quotient takes everything above the
// lowest n - 1. n = 0 gives 0.
std::int32_t sort_number_digits(std::int32_t x, std::int32_t n) {
    check_index(n, 0, 7);
    std::array<std::int64_t, 7> digits{};
    std::int64_t rest = x;
    for (std::int32_t i = 1; i <= n; ++i) {
        const auto power = static_cast<std::int64_t>(std::pow(10.0, n - i));
        digits[static_cast<std::size_t>(i - 1)] = rest / power;
        rest %= power;
    }
    std::sort(digits.begin(), digits.begin() + n);
    std::int64_t result = 0;
    for (std::int32_t i = 1; i <= n; ++i)
        result += digits[static_cast<std::size_t>(i - 1)] * static_cast<std::int64_t>(std::pow(10.0, n - i));
    return checked_narrow(result);
}

bool number_contains_pair(std::int32_t p, std::int32_t x) {
    check_index(p, 0, 99);
    std::string text = std::to_string(x);
    const auto width = static_cast<std::size_t>(std::max<std::int32_t>(position_count, 0));
    // Leading zeros count as digits: with three positions 5 becomes 005, which contains the pairs
    // 05 and 00 but not 55.
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    const std::string_view first(text.data(), std::min(width, text.size()));
    const char d1 = static_cast<char>('0' + p / 10);
    const char d2 = static_cast<char>('0' + p % 10);
    // Setting one position aside for the first digit makes a double such as 33 need two separate
    // 3s. Which occurrence is taken does not matter, and neither does the order of the two digits
    // in x.
    const std::size_t marked = first.find(d1);
    if (marked == std::string_view::npos) return false;
    for (std::size_t i = 0; i < first.size(); ++i)
        if (i != marked && first[i] == d2) return true;
    return false;
}

// A group is stored once, as the member whose digits never descend: 112 stands for 121 and 211
// too. This gives 120 numbers with three different digits, 90 with exactly one pair, and 220 in
// zx_numbers, which also takes the ten triples. Entries start at index 1.
void build_three_digit_group_tables() {
    std::size_t z6 = 0, z3 = 0, zx = 0;
    for (std::int32_t j = 0; j <= 999; ++j) {
        const std::int32_t a = j / 100, b = j / 10 % 10, c = j % 10;
        if (a < b && b < c) z6_numbers.at(++z6) = j;
        if ((a == b && b < c) || (a < b && b == c)) z3_numbers.at(++z3) = j;
        if (a <= b && b <= c) zx_numbers.at(++zx) = j;
    }
}

// Uses out twice: first as the tally indexed by number, then, from main_min on, for the ranked
// numbers that replace it. With no records the tally stays zero and the numbers come out in
// ascending order.
void count_following_numbers(std::span<std::int32_t> out, std::string_view mask, std::int32_t K, std::int32_t C,
                             std::int32_t B, std::int32_t L, bool unordered) {
    const std::int32_t p = position_count;
    check_index(p, 0, 7);
    check_index(main_max, 0, static_cast<long long>(out.size()) - 1);
    std::fill(out.begin(), out.begin() + main_max + 1, 0);
    const std::int32_t count = working_draw_data.RecordCount();
    const std::int32_t r0 = count == 0 ? 0 : working_draw_data.RecNo();
    if (r0 >= 1) {
        // Takes 64-bit input so that adding K or subtracting B cannot overflow before the clamp.
        const auto clamp_record = [count](std::int64_t r) {
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(r, 1, count));
        };
        const std::int32_t reference = clamp_record(static_cast<std::int64_t>(r0) - B);
        std::array<std::int32_t, 8> ref{};
        // -1 marks a free position; a mask shorter than the positions leaves the remaining ones
        // free. With no position fixed, each record searched matches.
        for (std::int32_t i = 1; i <= p; ++i)
            ref[static_cast<std::size_t>(i)] =
                static_cast<std::size_t>(i - 1) < mask.size() && mask[static_cast<std::size_t>(i - 1)] == '1'
                    ? working_draw_data.Record(reference).fields[static_cast<std::size_t>(i)]
                    : -1;
        const auto matches = [&](const draw_record& d) {
            std::array<bool, 8> used{};
            for (std::int32_t i = 1; i <= p; ++i) {
                const std::int32_t want = ref[static_cast<std::size_t>(i)];
                if (want == -1) continue;
                if (!unordered) {
                    if (d.fields[static_cast<std::size_t>(i)] != want) return false;
                    continue;
                }
                // Each position can satisfy one wanted number only, so a reference with 3 twice
                // needs two 3s in the draw.
                bool found = false;
                for (std::int32_t j = 1; j <= p && !found; ++j)
                    if (!used[static_cast<std::size_t>(j)] && d.fields[static_cast<std::size_t>(j)] == want) {
                        used[static_cast<std::size_t>(j)] = true;
                        found = true;
                    }
                if (!found) return false;
            }
            return true;
        };
        // With the reference at 99 and L = 10, records 99 down to 89 are searched. L of zero or
        // less searches back to record 1.
        const auto lowest = static_cast<std::int32_t>(
            L > 0 ? std::max<std::int64_t>(1, static_cast<std::int64_t>(reference) - L) : 1);
        for (std::int32_t q = reference; q >= lowest; --q) {
            if (!matches(working_draw_data.Record(q))) continue;
            std::int32_t t = clamp_record(static_cast<std::int64_t>(q) + K);
            // With the cursor at 100, K = 1 and C = 2, a match at 90 tallies 91 and 92, while one
            // at 99 starts at 100 and adds nothing.
            for (std::int32_t done = 0; done < C && t <= count && t < r0; ++done, ++t)
                for (std::int32_t i = 1; i <= p; ++i) {
                    const std::int32_t n = working_draw_data.Record(t).fields[static_cast<std::size_t>(i)];
                    check_index(n, 0, static_cast<long long>(out.size()) - 1);
                    ++out[static_cast<std::size_t>(n)];
                }
        }
    }
    const std::vector<std::int32_t> tally(out.begin(), out.end());
    check_index(main_min, 0, main_max);
    const std::vector<std::int32_t> ranked = ranked_by_tally(tally, main_min, main_max, true);
    std::copy(ranked.begin(), ranked.end(), out.begin() + main_min);
}

// Tallies what followed earlier occurrences of a recent formula value, ranks lo..hi by that tally,
// and lets the key formula pick a place in the ranking.
std::int32_t count_following_values(std::string_view text, std::int32_t lo, std::int32_t hi, std::int32_t k) {
    check_index(k, 0, 3);
    check_index(lo, 0, max_formula_value);
    check_index(hi, lo, max_formula_value);
    const std::int32_t count = working_draw_data.RecordCount();
    if (count == 0) throw range_error("没有开奖数据");
    const std::int32_t r0 = working_draw_data.RecNo();
    const formula_handle tree = compile_or_raise(text);
    const formula_handle key = compile_or_raise(magic_key_formulas[static_cast<std::size_t>(k)]);

    const std::vector<std::int32_t> values = evaluate_column(*tree, 1, r0);
    const auto value_at = [&](std::int32_t r) { return values[static_cast<std::size_t>(r - 1)]; };
    // With the cursor at 10 the value looked for is that of record 8, which is also the first
    // match; its only follower before the cursor is record 9.
    const std::int32_t start = std::max(1, r0 - 2);
    const std::int32_t w = value_at(start);
    std::array<std::int32_t, max_formula_value + 1> tally{};
    for (std::int32_t q = start; q >= 1; --q) {
        if (value_at(q) != w) continue;
        // the periods after the match, never the cursor's own period or later
        std::int32_t t = std::min(q + 1, count);
        // The inclusive bound takes k + 1 followers: one for k = 0, four for k = 3.
        for (std::int32_t done = 0; done <= k && t < r0; ++done, ++t) {
            const std::int32_t v = value_at(t);
            // Followers outside lo..hi are still tallied, but the ranking leaves them out.
            check_index(v, 0, max_formula_value);
            ++tally[static_cast<std::size_t>(v)];
        }
    }
    const std::vector<std::int32_t> ranked = ranked_by_tally(tally, lo, hi, false);

    // The key is read one record before the cursor, as a column of a single record.
    const std::int32_t key_record = std::max(1, r0 - 1);
    const std::int32_t j = evaluate_column(*key, key_record, key_record).front();
    // A negative key has no place in the ranking.
    if (j < 0) throw range_error("关键公式的值为负数：" + std::to_string(j));
    // The remainder wraps large keys into the ranking: with lo = 0, hi = 9 and a key of 23, index
    // 3 is the fourth least frequent value.
    return ranked[static_cast<std::size_t>(j % (hi - lo + 1))];
}

}  // namespace luvaro
