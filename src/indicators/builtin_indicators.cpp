/*
 * Computes the built-in indicators of a draw: sums, counts, remainders, gaps and runs over its
 * main numbers, and a few values of its extra numbers. Each formula is written once as a template
 * over the record type in namespace `of`; the plain functions run it on the current record, and
 * the `forms` table pairs each of those functions with loops that run the same formula over arrays
 * of full or packed records. forms_of finds the row by the function's address. compact_history
 * keeps packed copies of the draw history, by record and by column, and brings them up to date on
 * each access. The number of positions, the extra count and the zone tables are globals of the
 * current game, so they must be set before a formula runs and stay unchanged during a batch.
 */
#include "indicators/builtin_indicators.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {

namespace {

// Counts 1 as prime along with 2 and 3, while 0 and negative numbers are not. The indicators over
// primes and non-primes depend on this: a drawn 1 falls on the prime side.
constexpr bool is_prime_by_trial(std::int32_t n) {
    if (n < 1) return false;
    if (n < 4) return true;
    if (n % 2 == 0) return false;
    // Comparing d with n / d instead of d * d with n keeps large n from overflowing. For 25, d = 3
    // leaves a remainder, then d = 5 still satisfies 5 <= 25 / 5 and divides it, so 25 is
    // rejected.
    for (std::int32_t d = 3; d <= n / d; d += 2)
        if (n % d == 0) return false;
    return true;
}

// The answers for 0..63, where every game's numbers lie: one bit each.
constexpr std::uint64_t small_primes = [] {
    std::uint64_t bits = 0;
    // The limit of 64 is the width of the mask and must match the limit tested in prime_test, or a
    // shift there would go beyond the word.
    for (std::int32_t n = 0; n < 64; ++n)
        if (is_prime_by_trial(n)) bits |= std::uint64_t{1} << n;
    return bits;
}();

// An object, so that it inlines into the per-record kernels, where a call
// per number would cost more than the test.
constexpr auto prime_test = [](std::int32_t n) {
    // The cast turns a negative n into a huge unsigned value, so one comparison keeps both
    // negatives and numbers from 64 up away from the shift. Both go to the trial division, which
    // answers false for the negatives.
    if (static_cast<std::uint32_t>(n) < 64) return ((small_primes >> n) & 1) != 0;
    return is_prime_by_trial(n);
};

}  // namespace

// The outside entry to the same test the kernels inline, so both agree that 1 is prime.
bool is_prime(std::int32_t n) { return prime_test(n); }

std::int32_t default_indicator() { return invalid_value; }

namespace builtin {
namespace {

// Sizes the number array, the table of powers in as_decimal and the distance table in z_sd.
// Raising it means adding powers as well, since missing initializers of that array would silently
// be zero.
constexpr int max_positions = 7;
constexpr int max_extra = 2;

// The numbers of the current draw at the working positions.
struct draw_numbers {
    // Counted from 0, while the fields of a record count the main numbers from 1. Entries from p
    // on stay 0 and are not part of the draw, which is why loops stop at p or use begin and end.
    std::array<std::int32_t, max_positions> x{};
    int p = 0;

    const std::int32_t* begin() const { return x.data(); }
    const std::int32_t* end() const { return x.data() + p; }
};

// Reads the record the working data is positioned on, so each one-period routine follows whatever
// record was last made current.
const draw_record& current_record() { return working_draw_data.Record(working_draw_data.RecNo()); }

// The single gate for the position count: the fixed arrays hold seven numbers, and the check keeps
// a larger count from running past them.
int positions() {
    check_index(position_count, 0, max_positions);
    return position_count;
}

// Inlined everywhere: it is most of what a routine of one period does.
template <class R>
[[gnu::always_inline]] inline draw_numbers draw_of(const R& r) {
    // Copies the numbers out, so a routine may reorder them (z_zxmj sorts its copy) without
    // touching the record.
    draw_numbers d;
    d.p = positions();
    for (int i = 0; i < d.p; ++i) d.x[static_cast<std::size_t>(i)] = r.fields[static_cast<std::size_t>(i + 1)];
    return d;
}

// A packed record read while the game has N positions (three on the digit
// games, six on 双色球): the routines instantiated on it know P without
// reading it, and the compiler unrolls their loops over the numbers instead
// of setting up a loop of unknown length for every record.
template <int N>
struct fixed_positions {
    // A reference, not a copy: the view must not outlive the record it was made from.
    // over_compact_records makes one for each call and drops it at once.
    const std::array<std::int32_t, compact_field_count>& fields;
};
using three_positions = fixed_positions<3>;
using six_positions = fixed_positions<6>;

template <int N>
[[gnu::always_inline]] inline draw_numbers draw_of(const fixed_positions<N>& r) {
    // Takes N on trust without reading position_count, so the caller must have established that
    // the game has N positions. over_compact_records does so before it chooses this form.
    draw_numbers d;
    d.p = N;
    for (std::size_t i = 0; i < N; ++i) d.x[i] = r.fields[i + 1];
    return d;
}

// Reads one field by its number in the record, with the range checked against the size of that
// record type. A full and a packed record may therefore accept different field numbers.
template <class R>
[[gnu::always_inline]] inline std::int32_t field(const R& rec, int k) {
    check_index(k, 0, static_cast<long long>(rec.fields.size()) - 1);
    return rec.fields[static_cast<std::size_t>(k)];
}

// (objects rather than functions: handed to the kernels below, they inline)
constexpr auto tail = [](std::int32_t x) { return x % 10; };
// Compares with 0 and not with 1, because the remainder of a negative odd number is -1 in C++.
constexpr auto is_odd = [](std::int32_t x) { return x % 2 != 0; };
constexpr auto is_even = [](std::int32_t x) { return x % 2 == 0; };
// Splits the ten tails into a fixed set of five and the rest: 12 has tail 2 and passes, 13 has
// tail 3 and does not.
bool has_yang_tail(std::int32_t x) {
    const std::int32_t t = tail(x);
    return t == 1 || t == 2 || t == 5 || t == 8 || t == 9;
}

// Bound i of the table of n zones (2..15), as zone_table_for(n).bound(i)
// gives it, within the routine: the class tests ask for it once a record.
[[gnu::always_inline]] inline std::int32_t zone_bound(int n, int i) {
    // The table is picked by the number of zones directly, so n itself is not checked here; only
    // the bound index is, with z.count as the last one allowed.
    const zone_table& z = zone_tables[static_cast<std::size_t>(n)];
    check_index(i, 0, z.count);
    return z.bounds[static_cast<std::size_t>(i)];
}

// Small and big by the first bound of the two-zone table.
struct big_test {
    // Read when the object is built, so one object serves a whole record without looking the bound
    // up again for each number. Build it inside the routine: a longer-lived one would keep the
    // bound of an earlier game.
    std::int32_t bound = zone_bound(2, 1);
    // The bound itself is small. With a bound of 16, the number 16 is small and 17 is big.
    bool operator()(std::int32_t x) const { return x > bound; }
};

// Without a branch on the test (adding 0 cannot overflow): over a batch of
// random candidates the test's outcome cannot be predicted.
[[gnu::always_inline]] inline std::int32_t sum_if(const draw_numbers& d, auto keep) {
    // An empty draw, or one in which no number passes, gives 0, so the result cannot tell the two
    // apart.
    std::int32_t s = 0;
    for (std::int32_t x : d) s = checked_add(s, keep(x) ? x : 0);
    return s;
}

[[gnu::always_inline]] inline std::int32_t count_if(const draw_numbers& d, auto keep) {
    std::int32_t n = 0;
    // The outcome of the test is added as 1 or 0 for the same reason as in sum_if: no jump depends
    // on an unpredictable number.
    for (std::int32_t x : d) n += keep(x) ? 1 : 0;
    return n;
}

// Adds what `value` makes of each number, while sum_if adds the number itself or nothing. Each
// addition is checked, so a sum that leaves 32 bits is not wrapped.
[[gnu::always_inline]] inline std::int32_t sum_of(const draw_numbers& d, auto value) {
    std::int32_t s = 0;
    for (std::int32_t x : d) s = checked_add(s, value(x));
    return s;
}

// Adjacent pairs (x[i-1], x[i]) for which both numbers pass the test.
std::int32_t count_adjacent_both(const draw_numbers& d, auto test) {
    // Counts pairs, not runs: with is_odd the draw 3, 5, 7 gives 2, and 3, 4, 7 gives 0. Draws
    // with fewer than two positions give 0.
    std::int32_t n = 0;
    for (int i = 1; i < d.p; ++i)
        if (test(d.x[static_cast<std::size_t>(i - 1)]) && test(d.x[static_cast<std::size_t>(i)])) ++n;
    return n;
}

// Both steps are checked, since the difference of two 32-bit values, and the absolute value of the
// smallest one, may not fit.
std::int32_t distance(std::int32_t a, std::int32_t b) { return checked_abs(checked_sub(a, b)); }

// The values v1..vP read in position order as one decimal number; a total
// beyond 32 bits is a range error.
std::int32_t as_decimal(const draw_numbers& d, auto digit) {
    static constexpr std::array<std::int64_t, max_positions> powers = {1, 10, 100, 1000, 10000, 100000, 1000000};
    // Summed in 64 bits so that the limit can be tested once at the end. Seven 32-bit values times
    // at most 1000000 each stay far inside this type.
    std::int64_t total = 0;
    // A value of two digits carries into the place before it. The values 3, 12 and 5 give 300 +
    // 120 + 5 = 425, not 3125.
    for (int i = 0; i < d.p; ++i)
        total += static_cast<std::int64_t>(digit(d.x[static_cast<std::size_t>(i)])) *
                 powers[static_cast<std::size_t>(d.p - 1 - i)];
    if (total < INT32_MIN || total > INT32_MAX) throw range_error("数值超出范围");
    return static_cast<std::int32_t>(total);
}

// Tails have one digit, so nothing carries here: 12, 5 and 8 give 258. Tails 0, 5 and 8 give 58,
// as leading zeros vanish.
template <class R>
std::int32_t tails_number(const R& rec) {
    return as_decimal(draw_of(rec), tail);
}

// Trunc(sum / count + 0.5) in floating point.
std::int32_t rounded_mean(std::int32_t sum, int count) {
    // Raised explicitly because a floating-point division by 0 would yield infinity or NaN instead
    // of an error, and converting that to an integer is undefined.
    if (count == 0) throw zero_divide_error("除数为零");
    // Halves go up for sums that are not negative: 17 over 2 is 8.5, plus 0.5 is 9. For 17 over 3
    // it is 5.67 plus 0.5, cut to 6.
    return static_cast<std::int32_t>(std::trunc(static_cast<double>(sum) / count + 0.5));
}

// Presence flags of small non-negative values (tails, distances between two
// main numbers, which are bytes); any other value is outside the table.
// (bits, cleared in a few words and counted without a branch: a batch of
// candidates asks for one set per candidate)
template <std::size_t N>
struct value_set {
    // N is rounded up to whole 64-bit words: 10 tails need one word, 256 distances need four.
    std::array<std::uint64_t, (N + 63) / 64> seen{};
    std::int32_t count = 0;
    void add(std::int32_t v) {
        // Needed before the word is indexed; a negative value or one from N up has no bit of its
        // own.
        check_index(v, 0, static_cast<long long>(N) - 1);
        std::uint64_t& word = seen[static_cast<std::size_t>(v) / 64];
        const std::uint64_t bit = std::uint64_t{1} << (static_cast<unsigned>(v) % 64);
        // Looks at the bit before it is set below. In the other order each value would seem
        // already present and the count would stay 0.
        count += (word & bit) == 0 ? 1 : 0;
        word |= bit;
    }
};

// Compares the distances between neighbours in the given order with one more gap that joins the
// last number to the first across 9. For 2, 5, 8 that gap is 2 - 8 + 9 = 3, equal to the others,
// so the answer is 3; for 1, 2, 9 the answer is 7, from 2 to 9.
std::int32_t largest_gap_with_wrap(const draw_numbers& d) {
    // Has to come before the next line, which would index position -1 on an empty draw.
    if (d.p == 0) return 9;
    // The joining gap keeps its sign and depends on order: a first number larger than the last
    // makes it exceed 9. z_dxmj passes the numbers as drawn, z_zxmj sorts them first.
    std::int32_t best = checked_add(checked_sub(d.x[0], d.x[static_cast<std::size_t>(d.p - 1)]), 9);
    for (int i = 1; i < d.p; ++i)
        best = std::max(best, distance(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(i - 1)]));
    return best;
}

// (the divisor a constant of the template: a division by a number known only
// at run time costs more than the rest of the count over a batch)
template <std::int32_t M, std::int32_t Rest, class R>
[[gnu::always_inline]] inline std::int32_t count_mod(const R& rec) {
    // Compares against a remainder that is 0 or positive, so it relies on numbers that are not
    // negative: in C++ -1 % 3 is -1 and would match no Rest.
    return count_if(draw_of(rec), [](std::int32_t x) { return x % M == Rest; });
}

template <class R>
std::int32_t zone3_count(const R& rec, int zone) {
    // The lower bound is left out and the upper one is included, so neighbouring zones share no
    // number. A number at or below bound 0, or above bound 3, is counted in no zone, unlike in
    // zone3_sum.
    const std::int32_t lo = zone_bound(3, zone - 1);
    const std::int32_t hi = zone_bound(3, zone);
    return count_if(draw_of(rec), [lo, hi](std::int32_t x) { return x > lo && x <= hi; });
}

// Sum of the numbers of the small (1), middle (2) or big (3) third; the small
// third has no lower end and the big third no upper end.
template <class R>
std::int32_t zone3_sum(const R& rec, int zone) {
    // Only the two inner bounds are read, since the outer thirds are open. The three sums of a
    // draw therefore add up to its whole sum.
    const std::int32_t b1 = zone_bound(3, 1);
    const std::int32_t b2 = zone_bound(3, 2);
    return sum_if(draw_of(rec), [zone, b1, b2](std::int32_t x) {
        switch (zone) {
            case 1: return x <= b1;
            case 2: return x > b1 && x <= b2;
            // Takes each zone other than 1 and 2, so the callers must pass 1, 2 or 3.
            default: return x > b2;
        }
    });
}

// The counterpart of positions() for the extra numbers, which follow the main numbers in a record.
int extras() {
    check_index(extra_count, 0, max_extra);
    return extra_count;
}

}  // namespace

// Depends on where the record stands and not on what it holds, so it has no form over an array of
// records and no row in `forms`.
std::int32_t zqs() { return working_draw_data.RecNo(); }
std::int32_t jgf() { return 2000000000; }

// The routines on a given record; inlined into their callers, which are
// one-period wrappers and loops over many records.
namespace of {

// ---------------------------------------------------------------- constants and fields

template <class R>
[[gnu::always_inline]] inline std::int32_t test(const R& rec) { return field(rec, 10); }
// This and the next six read a fixed field whatever the number of positions. On a game with three
// positions z_num4 reads field 4, the very field that f_num1 reads there.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_num1(const R& rec) { return field(rec, 1); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_num2(const R& rec) { return field(rec, 2); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_num3(const R& rec) { return field(rec, 3); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_num4(const R& rec) { return field(rec, 4); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_num5(const R& rec) { return field(rec, 5); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_num6(const R& rec) { return field(rec, 6); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_num7(const R& rec) { return field(rec, 7); }
// The first extra number lies directly behind the main ones, so its field moves with the game: 4
// with three positions, 7 with six.
template <class R>
[[gnu::always_inline]] inline std::int32_t f_num1(const R& rec) { return field(rec, positions() + 1); }
template <class R>
[[gnu::always_inline]] inline std::int32_t f_num2(const R& rec) { return field(rec, positions() + 2); }

// ---------------------------------------------------------------- sums and whole-draw values

template <class R>
[[gnu::always_inline]] inline std::int32_t z_hz(const R& rec) { return sum_of(draw_of(rec), [](std::int32_t x) { return x; }); }
// The last digit of the sum, not the sum of last digits, which is z_wh: 12, 15, 18 add up to 45
// and give 5 here, while z_wh gives 2 + 5 + 8 = 15.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_hw(const R& rec) { return z_hz(rec) % 10; }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_wh(const R& rec) { return sum_of(draw_of(rec), tail); }
// Rounds to the nearest whole number through rounded_mean, which also raises the error for a game
// without positions.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_aver(const R& rec) { return rounded_mean(z_hz(rec), positions()); }

template <class R>
[[gnu::always_inline]] inline std::int32_t z_zds(const R& rec) {
    // Serves as the floor of the search, so it has to lie below each number that can be drawn. It
    // is also the answer for an empty draw.
    std::int32_t best = invalid_value;
    for (std::int32_t x : draw_of(rec)) best = std::max(best, x);
    return best;
}

template <class R>
[[gnu::always_inline]] inline std::int32_t z_zxs(const R& rec) {
    // The mirror of z_zds: this start has to lie above each drawable number, and comes back
    // unchanged from an empty draw.
    std::int32_t best = min_search_start;
    for (std::int32_t x : draw_of(rec)) best = std::min(best, x);
    return best;
}

// The spread between largest and smallest, independent of the order of the positions: 7, 2, 4
// gives 5. It walks the draw twice, once for each end.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_kd(const R& rec) { return checked_sub(z_zds(rec), z_zxs(rec)); }

template <class R>
[[gnu::always_inline]] inline std::int32_t z_zjs(const R& rec) {
    // Finds the drawn number closest to the mean, so the answer is one of the numbers and not the
    // mean itself. For 1, 2, 9 the mean is 4 and the distances are 3, 2 and 5, which gives 2.
    const draw_numbers d = draw_of(rec);
    // Without this an empty draw would fall through both loops and answer 0, which looks like a
    // number.
    if (d.p == 0) throw zero_divide_error("除数为零");
    // single precision, as the mean has always been taken
    float sum = 0.0f;
    for (std::int32_t x : d) sum += static_cast<float>(x);
    const float mean = sum / static_cast<float>(d.p);
    // Larger than the distance of ordinary lottery numbers from their mean, so the first number of
    // the draw always replaces it and `result` stops being the placeholder 0.
    float best = 1e9f;
    std::int32_t result = 0;
    // selects, not branches: over a batch of candidates the nearest number
    // cannot be predicted
    for (std::int32_t x : d) {
        const float dist = std::fabs(static_cast<float>(x) - mean);
        // Strictly nearer, so of two numbers equally far from the mean the earlier position wins:
        // 2, 4 has mean 3 and gives 2, while 4, 2 gives 4.
        const bool nearer = dist < best;
        best = nearer ? dist : best;
        result = nearer ? x : result;
    }
    return result;
}

// Joins the drawn numbers themselves, not their tails. On games with single-digit numbers this is
// the draw as written, 0, 4, 7 giving 47; with larger numbers the places overlap by carrying, as
// in as_decimal.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_dxhm(const R& rec) {
    return as_decimal(draw_of(rec), [](std::int32_t x) { return x; });
}

template <class R>
[[gnu::always_inline]] inline std::int32_t z_zxhm(const R& rec) {
    // Of three numbers, the one nearest the mean is also the middle one by size, so the digits
    // come out sorted: 7, 2, 4 has mean 4.33 and gives 200 + 40 + 7 = 247.
    if (positions() == 3)
        return checked_add(checked_add(checked_mul(100, z_zxs(rec)), checked_mul(10, z_zjs(rec))), z_zds(rec));
    // On other games only the two ends are used: smallest 3 and largest 28 give 30 + 28 = 58.
    return checked_add(checked_mul(10, z_zxs(rec)), z_zds(rec));
}

template <class R>
[[gnu::always_inline]] inline std::int32_t z_js(const R& rec) {
    // Starts at 1, which is also what an empty draw gives. A single 0 in the draw makes the whole
    // product 0.
    std::int32_t product = 1;
    // The multiplication is checked because products grow fast: 28 to 33 multiply to 797448960,
    // which still fits, but a seventh factor of that size would not.
    for (std::int32_t x : draw_of(rec)) product = checked_mul(product, x);
    return product;
}

// Weights each number by its position counted from 1: 3, 12, 5 gives 3 + 24 + 15 = 42. Swapping
// two different numbers changes the result.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_wjh(const R& rec) {
    const draw_numbers d = draw_of(rec);
    std::int32_t s = 0;
    for (int i = 0; i < d.p; ++i) s = checked_add(s, checked_mul(i + 1, d.x[static_cast<std::size_t>(i)]));
    return s;
}

// The same with the weights reversed, the first number weighing P: 3, 12, 5 gives 9 + 24 + 5 = 38.
// Together with z_wjh this makes P + 1 times the plain sum, here 42 + 38 = 4 * 20.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_fwjh(const R& rec) {
    const draw_numbers d = draw_of(rec);
    std::int32_t s = 0;
    for (int i = 0; i < d.p; ++i) s = checked_add(s, checked_mul(d.p - i, d.x[static_cast<std::size_t>(i)]));
    return s;
}

// Adds the last digits of the products of all pairs. For 3, 12, 5 the products are 36, 15 and 60,
// which gives 6 + 5 + 0 = 11. With fewer than two positions there is no pair and the result is 0.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_jwh(const R& rec) {
    const draw_numbers d = draw_of(rec);
    std::int32_t s = 0;
    for (int i = 0; i < d.p; ++i)
        for (int j = i + 1; j < d.p; ++j)
            s = checked_add(s, tail(checked_mul(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(j)])));
    return s;
}

// ---------------------------------------------------------------- sums over a class

template <class R>
[[gnu::always_inline]] inline std::int32_t z_jshe(const R& rec) { return sum_if(draw_of(rec), is_odd); }
// Together with z_jshe this covers the whole sum, since each number is either odd or even. A 0 is
// even but adds nothing.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_oshe(const R& rec) { return sum_if(draw_of(rec), is_even); }
// A drawn 1 is included, as prime_test counts it as prime.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_zshe(const R& rec) { return sum_if(draw_of(rec), prime_test); }
// Taken as the rest of the total, so it agrees with z_zshe by construction: 1, 4, 6, 7 add up to
// 18, the primes to 8, which leaves 10.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_hshe(const R& rec) { return checked_sub(z_hz(rec), z_zshe(rec)); }
// The test object is built anew for each record, which is when it reads the bound of the current
// game.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_dxqdshe(const R& rec) { return sum_if(draw_of(rec), big_test{}); }
// Small is whatever z_dxqdshe leaves over, so a number equal to the bound is summed here.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_dxqxshe(const R& rec) { return checked_sub(z_hz(rec), z_dxqdshe(rec)); }
// This and the next two are the thirds of one split; changing the handling of a bound in zone3_sum
// shifts numbers between them but keeps their total.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_dzxqxshe(const R& rec) { return zone3_sum(rec, 1); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_dzxqzshe(const R& rec) { return zone3_sum(rec, 2); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_dzxqdshe(const R& rec) { return zone3_sum(rec, 3); }
// Adds the remainder of each number, which is not the remainder of the sum: 4, 5, 7 gives 1 + 2 +
// 1 = 4, whereas 16 % 3 is 1. The next two do the same for 4 and 5.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c3yshe(const R& rec) { return sum_of(draw_of(rec), [](std::int32_t x) { return x % 3; }); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c4yshe(const R& rec) { return sum_of(draw_of(rec), [](std::int32_t x) { return x % 4; }); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c5yshe(const R& rec) { return sum_of(draw_of(rec), [](std::int32_t x) { return x % 5; }); }
// Here the numbers themselves are added, picked by their remainder: of 3, 4, 6, 8 this one takes 3
// + 6 = 9, z_1lhe takes 4 and z_2lhe takes 8.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_0lhe(const R& rec) { return sum_if(draw_of(rec), [](std::int32_t x) { return x % 3 == 0; }); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_1lhe(const R& rec) { return sum_if(draw_of(rec), [](std::int32_t x) { return x % 3 == 1; }); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_2lhe(const R& rec) { return sum_if(draw_of(rec), [](std::int32_t x) { return x % 3 == 2; }); }

template <class R>
[[gnu::always_inline]] inline std::int32_t z_gwhe(const R& rec) {
    // Adds the tail and not the number, and only tails from 5 up: 7, 18, 23 gives 7 + 8 + 0 = 15.
    return sum_of(draw_of(rec), [](std::int32_t x) { return tail(x) >= 5 ? tail(x) : 0; });
}

// One of four sums that divide the draw by odd or even and by small or big. Each number lands in
// exactly one of them, so the four add up to z_hz.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_xjhe(const R& rec) {
    const big_test big;
    return sum_if(draw_of(rec), [big](std::int32_t x) { return is_odd(x) && !big(x); });
}
template <class R>
[[gnu::always_inline]] inline std::int32_t z_djhe(const R& rec) {
    const big_test big;
    return sum_if(draw_of(rec), [big](std::int32_t x) { return is_odd(x) && big(x); });
}
template <class R>
[[gnu::always_inline]] inline std::int32_t z_xohe(const R& rec) {
    const big_test big;
    return sum_if(draw_of(rec), [big](std::int32_t x) { return is_even(x) && !big(x); });
}
template <class R>
[[gnu::always_inline]] inline std::int32_t z_dohe(const R& rec) {
    const big_test big;
    return sum_if(draw_of(rec), [big](std::int32_t x) { return is_even(x) && big(x); });
}
// This and the next three divide the draw in the same way by prime and size, with 1 on the prime
// side, and again add up to z_hz.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_xzhe(const R& rec) {
    const big_test big;
    return sum_if(draw_of(rec), [big](std::int32_t x) { return prime_test(x) && !big(x); });
}
template <class R>
[[gnu::always_inline]] inline std::int32_t z_dzhe(const R& rec) {
    const big_test big;
    return sum_if(draw_of(rec), [big](std::int32_t x) { return prime_test(x) && big(x); });
}
// Numbers that fail prime_test include 0, which leaves the sum as it is.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_xhhe(const R& rec) {
    const big_test big;
    return sum_if(draw_of(rec), [big](std::int32_t x) { return !prime_test(x) && !big(x); });
}
template <class R>
[[gnu::always_inline]] inline std::int32_t z_dhhe(const R& rec) {
    const big_test big;
    return sum_if(draw_of(rec), [big](std::int32_t x) { return !prime_test(x) && big(x); });
}

// ---------------------------------------------------------------- counts

template <class R>
[[gnu::always_inline]] inline std::int32_t z_jsgs(const R& rec) { return count_if(draw_of(rec), is_odd); }
// Unlike the sum over primes, a count shows every member: 1, 2, 9 gives 2, because 1 counts.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_zsgs(const R& rec) { return count_if(draw_of(rec), prime_test); }

template <class R>
[[gnu::always_inline]] inline std::int32_t z_dsgs(const R& rec) {
    // Half of how many numbers the game has, rounded down, instead of a bound from a zone table.
    // For 1 to 33 it is 33 / 2 = 16, for 0 to 9 it is 5.
    const std::int32_t half = checked_add(checked_sub(main_max, main_min), 1) / 2;
    const std::int32_t low = main_min;
    // Compares the rank of a number, counted from 1, so games that start at 0 and at 1 are treated
    // alike: with 0 to 9 the number 4 has rank 5 and is not counted, 5 has rank 6 and is.
    return count_if(draw_of(rec),
                    [half, low](std::int32_t x) { return checked_add(checked_sub(x, low), 1) > half; });
}

template <class R>
[[gnu::always_inline]] inline std::int32_t z_ymgs(const R& rec) { return count_if(draw_of(rec), has_yang_tail); }
// Looks at the tail alone, so 15 counts and 23 does not although it is larger. z_gwhe adds up the
// tails counted here.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_gwgs(const R& rec) { return count_if(draw_of(rec), [](std::int32_t x) { return tail(x) >= 5; }); }

template <class R>
[[gnu::always_inline]] inline std::int32_t z_wzgs(const R& rec) {
    // Ten places are enough for tails of numbers that are not negative; a negative number would
    // have a negative tail and fail the check in add.
    value_set<10> tails;
    // Equal tails are counted once: 2, 12, 25 has the tails 2, 2, 5 and gives 2.
    for (std::int32_t x : draw_of(rec)) tails.add(tail(x));
    return tails.count;
}

// In the twelve routines from here to z_c5y4 the name carries divisor and remainder, and the
// template arguments must agree with it. The counts for one divisor add up to the number of
// positions.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c3y0(const R& rec) { return count_mod<3, 0>(rec); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c3y1(const R& rec) { return count_mod<3, 1>(rec); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c3y2(const R& rec) { return count_mod<3, 2>(rec); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c4y0(const R& rec) { return count_mod<4, 0>(rec); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c4y1(const R& rec) { return count_mod<4, 1>(rec); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c4y2(const R& rec) { return count_mod<4, 2>(rec); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c4y3(const R& rec) { return count_mod<4, 3>(rec); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c5y0(const R& rec) { return count_mod<5, 0>(rec); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c5y1(const R& rec) { return count_mod<5, 1>(rec); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c5y2(const R& rec) { return count_mod<5, 2>(rec); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c5y3(const R& rec) { return count_mod<5, 3>(rec); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c5y4(const R& rec) { return count_mod<5, 4>(rec); }
// The zones are numbered from 1 because zone3_count reads bound zone - 1 as the lower end.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_3fq_1qgs(const R& rec) { return zone3_count(rec, 1); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_3fq_2qgs(const R& rec) { return zone3_count(rec, 2); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_3fq_3qgs(const R& rec) { return zone3_count(rec, 3); }

// ---------------------------------------------------------------- remainders of the tail number

template <class R>
[[gnu::always_inline]] inline std::int32_t z_c3ys(const R& rec) { return tails_number(rec) % 3; }
// Takes the remainder of the tails read as one number, not of the drawn numbers: 12, 5, 8 becomes
// 258, and 258 % 4 is 2. The routines around it differ only in the divisor.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c4ys(const R& rec) { return tails_number(rec) % 4; }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c6ys(const R& rec) { return tails_number(rec) % 6; }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c7ys(const R& rec) { return tails_number(rec) % 7; }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c8ys(const R& rec) { return tails_number(rec) % 8; }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_c9ys(const R& rec) { return tails_number(rec) % 9; }

// ---------------------------------------------------------------- gaps, runs and shape

template <class R>
[[gnu::always_inline]] inline std::int32_t z_zdjj(const R& rec) {
    const draw_numbers d = draw_of(rec);
    // Starting at 1 makes 1 the smallest answer: 4, 4, 4 gives 1 and not 0, as does a game with a
    // single position.
    std::int32_t best = 1;
    for (int i = 1; i < d.p; ++i)
        best = std::max(best, distance(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(i - 1)]));
    return best;
}

template <class R>
[[gnu::always_inline]] inline std::int32_t z_zxjj(const R& rec) {
    const draw_numbers d = draw_of(rec);
    // Comes back unchanged when there are fewer than two positions and so no pair. A repeated
    // neighbour gives 0 here, where z_zdjj would not go below 1.
    std::int32_t best = 999;
    for (int i = 1; i < d.p; ++i)
        best = std::min(best, distance(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(i - 1)]));
    return best;
}

template <class R>
[[gnu::always_inline]] inline std::int32_t z_jjgs(const R& rec) {
    const draw_numbers d = draw_of(rec);
    // A draw without neighbours answers 1; the set below would count 0.
    if (d.p < 2) return 1;
    // Wide enough for distances from 0 to 255, the most that numbers stored as bytes can differ
    // by.
    value_set<256> gaps;
    // Only how many different distances there are matters: 1, 4, 7, 9 has the gaps 3, 3, 2 and
    // gives 2.
    for (int i = 1; i < d.p; ++i)
        gaps.add(distance(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(i - 1)]));
    return gaps.count;
}

// Uses the order of the positions, so the same numbers drawn in another order can give another
// value; z_zxmj is the form that does not depend on order.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_dxmj(const R& rec) { return largest_gap_with_wrap(draw_of(rec)); }

template <class R>
[[gnu::always_inline]] inline std::int32_t z_zxmj(const R& rec) {
    // Not const, unlike elsewhere, since the copy is sorted in place. For 7, 2, 4 the drawn order
    // has the joining gap 7 - 4 + 9 = 12, while sorted 2, 4, 7 has 2 - 7 + 9 = 4, and the results
    // are 12 and 4.
    draw_numbers d = draw_of(rec);
    // insertion sort of at most seven numbers
    for (int i = 1; i < d.p; ++i) {
        const std::int32_t v = d.x[static_cast<std::size_t>(i)];
        int j = i;
        // Moves larger numbers one place up until v fits. Testing j > 0 first keeps the index j -
        // 1 from going below 0.
        for (; j > 0 && d.x[static_cast<std::size_t>(j - 1)] > v; --j)
            d.x[static_cast<std::size_t>(j)] = d.x[static_cast<std::size_t>(j - 1)];
        d.x[static_cast<std::size_t>(j)] = v;
    }
    return largest_gap_with_wrap(d);
}

// Counts the places where the value changes from one position to the next: 3, 3, 5 gives 1. It is
// not the number of distinct values, as 3, 5, 3 gives 2.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_dds(const R& rec) {
    const draw_numbers d = draw_of(rec);
    std::int32_t n = 0;
    for (int i = 1; i < d.p; ++i)
        if (d.x[static_cast<std::size_t>(i)] != d.x[static_cast<std::size_t>(i - 1)]) ++n;
    return n;
}

// The difference is signed, so only a step up by exactly 1 counts: 4, 5, 6 gives 2, while 6, 5, 4
// gives 0. It therefore finds neighbouring numbers fully only in a draw in ascending order.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_lmzs(const R& rec) {
    const draw_numbers d = draw_of(rec);
    std::int32_t n = 0;
    for (int i = 1; i < d.p; ++i)
        if (checked_sub(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(i - 1)]) == 1) ++n;
    return n;
}

template <class R>
[[gnu::always_inline]] inline std::int32_t z_maxlh(const R& rec) {
    const draw_numbers d = draw_of(rec);
    // A single number is already a run of length 1, so the answer is never 0.
    std::int32_t run = 1;
    std::int32_t best = 1;
    for (int i = 1; i < d.p; ++i) {
        // A broken run restarts at 1 because the current number begins the next one. For 4, 5, 6,
        // 9 the run goes 1, 2, 3, 1 and the best stays 3.
        run = checked_sub(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(i - 1)]) == 1 ? run + 1 : 1;
        best = std::max(best, run);
    }
    return best;
}

// Counts neighbouring pairs in which both are odd; the next three put other tests through the same
// helper. A pair of one odd and one even number is in neither this count nor z_ohlx.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_jhlx(const R& rec) { return count_adjacent_both(draw_of(rec), is_odd); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_ohlx(const R& rec) { return count_adjacent_both(draw_of(rec), is_even); }
template <class R>
[[gnu::always_inline]] inline std::int32_t z_zhlx(const R& rec) { return count_adjacent_both(draw_of(rec), prime_test); }
// Wraps prime_test in a negation, so 0 belongs to this side and 1 does not.
template <class R>
[[gnu::always_inline]] inline std::int32_t z_hhlx(const R& rec) {
    return count_adjacent_both(draw_of(rec), [](std::int32_t x) { return !prime_test(x); });
}

template <class R>
[[gnu::always_inline]] inline std::int32_t z_ac(const R& rec) {
    const draw_numbers d = draw_of(rec);
    // Holds the distances of all pairs, not just neighbours, and each value counts once: 1, 2, 4
    // has 1, 3, 2 and gives 3, while 1, 2, 3 has 1, 2, 1 and gives 2. The count is returned as it
    // is, with nothing subtracted.
    value_set<256> differences;
    for (int i = 0; i < d.p; ++i)
        for (int j = i + 1; j < d.p; ++j)
            differences.add(distance(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(j)]));
    return differences.count;
}

template <class R>
[[gnu::always_inline]] inline std::int32_t z_sd(const R& rec) {
    const draw_numbers d = draw_of(rec);
    // each pair's distance once, for both numbers (it is the same both ways,
    // and so is whether it overflows)
    std::array<std::int32_t, max_positions> nearest;
    // The array starts without values, so it must be filled before the first min. 255 is the
    // largest distance of two bytes, and it is the answer for a single position, which has no
    // partner.
    nearest.fill(255);
    for (int i = 0; i < d.p; ++i)
        for (int j = i + 1; j < d.p; ++j) {
            const std::int32_t gap = distance(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(j)]);
            nearest[static_cast<std::size_t>(i)] = std::min(nearest[static_cast<std::size_t>(i)], gap);
            nearest[static_cast<std::size_t>(j)] = std::min(nearest[static_cast<std::size_t>(j)], gap);
        }
    std::int32_t best = 0;
    // Takes the most isolated number: 1, 3, 10 has the nearest distances 2, 2, 7 and gives 7. Only
    // the first p entries are read, as the others still hold 255.
    for (int i = 0; i < d.p; ++i) best = std::max(best, nearest[static_cast<std::size_t>(i)]);
    return best;
}

// ---------------------------------------------------------------- extra numbers

template <class R>
[[gnu::always_inline]] inline std::int32_t f_hz(const R& rec) {
    const int p = positions();
    const int e = extras();
    std::int32_t s = 0;
    // The extra numbers start at field p + 1. On a game without them the loop does not run and the
    // sum is 0.
    for (int k = 1; k <= e; ++k) s = checked_add(s, field(rec, p + k));
    return s;
}

// On a game without extra numbers this raises the division error of rounded_mean, where f_hz
// answers 0.
template <class R>
[[gnu::always_inline]] inline std::int32_t f_aver(const R& rec) { return rounded_mean(f_hz(rec), extras()); }

template <class R>
[[gnu::always_inline]] inline std::int32_t f_cz(const R& rec) {
    const int p = positions();
    // Signed, second minus first: 5 followed by 2 gives -3, not a distance.
    return checked_sub(field(rec, p + 2), field(rec, p + 1));
}

}  // namespace of

// The routines at the current period, and their forms over an array of records.
std::int32_t test() { return of::test(current_record()); }
// These functions are more than shortcuts: their addresses are the keys that forms_of looks for,
// so a new indicator needs its wrapper here as well as a row in `forms`. The of:: prefix picks the
// template, which has the same name.
std::int32_t z_num1() { return of::z_num1(current_record()); }
std::int32_t z_num2() { return of::z_num2(current_record()); }
std::int32_t z_num3() { return of::z_num3(current_record()); }
std::int32_t z_num4() { return of::z_num4(current_record()); }
std::int32_t z_num5() { return of::z_num5(current_record()); }
std::int32_t z_num6() { return of::z_num6(current_record()); }
std::int32_t z_num7() { return of::z_num7(current_record()); }
std::int32_t f_num1() { return of::f_num1(current_record()); }
std::int32_t f_num2() { return of::f_num2(current_record()); }
std::int32_t z_hz() { return of::z_hz(current_record()); }
std::int32_t z_hw() { return of::z_hw(current_record()); }
std::int32_t z_wh() { return of::z_wh(current_record()); }
std::int32_t z_aver() { return of::z_aver(current_record()); }
std::int32_t z_zds() { return of::z_zds(current_record()); }
std::int32_t z_zxs() { return of::z_zxs(current_record()); }
std::int32_t z_kd() { return of::z_kd(current_record()); }
std::int32_t z_zjs() { return of::z_zjs(current_record()); }
std::int32_t z_dxhm() { return of::z_dxhm(current_record()); }
std::int32_t z_zxhm() { return of::z_zxhm(current_record()); }
std::int32_t z_js() { return of::z_js(current_record()); }
std::int32_t z_wjh() { return of::z_wjh(current_record()); }
std::int32_t z_fwjh() { return of::z_fwjh(current_record()); }
std::int32_t z_jwh() { return of::z_jwh(current_record()); }
std::int32_t z_jshe() { return of::z_jshe(current_record()); }
std::int32_t z_oshe() { return of::z_oshe(current_record()); }
std::int32_t z_zshe() { return of::z_zshe(current_record()); }
std::int32_t z_hshe() { return of::z_hshe(current_record()); }
std::int32_t z_dxqdshe() { return of::z_dxqdshe(current_record()); }
std::int32_t z_dxqxshe() { return of::z_dxqxshe(current_record()); }
std::int32_t z_dzxqxshe() { return of::z_dzxqxshe(current_record()); }
std::int32_t z_dzxqzshe() { return of::z_dzxqzshe(current_record()); }
std::int32_t z_dzxqdshe() { return of::z_dzxqdshe(current_record()); }
std::int32_t z_c3yshe() { return of::z_c3yshe(current_record()); }
std::int32_t z_c4yshe() { return of::z_c4yshe(current_record()); }
std::int32_t z_c5yshe() { return of::z_c5yshe(current_record()); }
std::int32_t z_0lhe() { return of::z_0lhe(current_record()); }
std::int32_t z_1lhe() { return of::z_1lhe(current_record()); }
std::int32_t z_2lhe() { return of::z_2lhe(current_record()); }
std::int32_t z_gwhe() { return of::z_gwhe(current_record()); }
std::int32_t z_xjhe() { return of::z_xjhe(current_record()); }
std::int32_t z_djhe() { return of::z_djhe(current_record()); }
std::int32_t z_xohe() { return of::z_xohe(current_record()); }
std::int32_t z_dohe() { return of::z_dohe(current_record()); }
std::int32_t z_xzhe() { return of::z_xzhe(current_record()); }
std::int32_t z_dzhe() { return of::z_dzhe(current_record()); }
std::int32_t z_xhhe() { return of::z_xhhe(current_record()); }
std::int32_t z_dhhe() { return of::z_dhhe(current_record()); }
std::int32_t z_jsgs() { return of::z_jsgs(current_record()); }
std::int32_t z_zsgs() { return of::z_zsgs(current_record()); }
std::int32_t z_dsgs() { return of::z_dsgs(current_record()); }
std::int32_t z_ymgs() { return of::z_ymgs(current_record()); }
std::int32_t z_gwgs() { return of::z_gwgs(current_record()); }
std::int32_t z_wzgs() { return of::z_wzgs(current_record()); }
std::int32_t z_c3y0() { return of::z_c3y0(current_record()); }
std::int32_t z_c3y1() { return of::z_c3y1(current_record()); }
std::int32_t z_c3y2() { return of::z_c3y2(current_record()); }
std::int32_t z_c4y0() { return of::z_c4y0(current_record()); }
std::int32_t z_c4y1() { return of::z_c4y1(current_record()); }
std::int32_t z_c4y2() { return of::z_c4y2(current_record()); }
std::int32_t z_c4y3() { return of::z_c4y3(current_record()); }
std::int32_t z_c5y0() { return of::z_c5y0(current_record()); }
std::int32_t z_c5y1() { return of::z_c5y1(current_record()); }
std::int32_t z_c5y2() { return of::z_c5y2(current_record()); }
std::int32_t z_c5y3() { return of::z_c5y3(current_record()); }
std::int32_t z_c5y4() { return of::z_c5y4(current_record()); }
std::int32_t z_3fq_1qgs() { return of::z_3fq_1qgs(current_record()); }
std::int32_t z_3fq_2qgs() { return of::z_3fq_2qgs(current_record()); }
std::int32_t z_3fq_3qgs() { return of::z_3fq_3qgs(current_record()); }
std::int32_t z_c3ys() { return of::z_c3ys(current_record()); }
std::int32_t z_c4ys() { return of::z_c4ys(current_record()); }
std::int32_t z_c6ys() { return of::z_c6ys(current_record()); }
std::int32_t z_c7ys() { return of::z_c7ys(current_record()); }
std::int32_t z_c8ys() { return of::z_c8ys(current_record()); }
std::int32_t z_c9ys() { return of::z_c9ys(current_record()); }
std::int32_t z_zdjj() { return of::z_zdjj(current_record()); }
std::int32_t z_zxjj() { return of::z_zxjj(current_record()); }
std::int32_t z_jjgs() { return of::z_jjgs(current_record()); }
std::int32_t z_dxmj() { return of::z_dxmj(current_record()); }
std::int32_t z_zxmj() { return of::z_zxmj(current_record()); }
std::int32_t z_dds() { return of::z_dds(current_record()); }
std::int32_t z_lmzs() { return of::z_lmzs(current_record()); }
std::int32_t z_maxlh() { return of::z_maxlh(current_record()); }
std::int32_t z_jhlx() { return of::z_jhlx(current_record()); }
std::int32_t z_ohlx() { return of::z_ohlx(current_record()); }
std::int32_t z_zhlx() { return of::z_zhlx(current_record()); }
std::int32_t z_hhlx() { return of::z_hhlx(current_record()); }
std::int32_t z_ac() { return of::z_ac(current_record()); }
std::int32_t z_sd() { return of::z_sd(current_record()); }
std::int32_t f_hz() { return of::f_hz(current_record()); }
std::int32_t f_aver() { return of::f_aver(current_record()); }
std::int32_t f_cz() { return of::f_cz(current_record()); }

namespace {

// The formula is a template argument and not a function pointer passed at run time, which lets the
// compiler inline it into the loop. `out` must have room for n results; result k belongs to record
// k.
template <class R, std::int32_t (*F)(const R&)>
void over_records(const R* records, std::size_t n, std::int32_t* out) {
    for (std::size_t k = 0; k < n; ++k) out[k] = F(records[k]);
}

// Packed records, through the three- or six-position form when the game has
// three or six positions.
template <std::int32_t (*F)(const compact_record&), std::int32_t (*F3)(const three_positions&),
          std::int32_t (*F6)(const six_positions&)>
void over_compact_records(const compact_record* records, std::size_t n, std::int32_t* __restrict out) {
    // Asked once for the whole batch instead of once per record, so the game must not change while
    // the loop runs. __restrict also promises the compiler that `out` does not overlap the
    // records.
    if (position_count == 3) {
        for (std::size_t k = 0; k < n; ++k) out[k] = F3(three_positions{records[k].fields});
        return;
    }
    if (position_count == 6) {
        for (std::size_t k = 0; k < n; ++k) out[k] = F6(six_positions{records[k].fields});
        return;
    }
    // The general form for other position counts, which goes through positions() and its check for
    // each record.
    for (std::size_t k = 0; k < n; ++k) out[k] = F(records[k]);
}

// Each row holds the routine itself, its loop over full records and its loop over packed ones, and
// the three must name the same formula or batch and single results would differ. The size is
// written out: an extra row does not compile, but a missing one leaves a row of null pointers at
// the end.
constexpr std::array<current_draw_forms, 92> forms = {{
    {&test, &over_records<draw_record, &of::test<draw_record>>,
     &over_compact_records<&of::test<compact_record>, &of::test<three_positions>, &of::test<six_positions>>},
    {&z_num1, &over_records<draw_record, &of::z_num1<draw_record>>,
     &over_compact_records<&of::z_num1<compact_record>, &of::z_num1<three_positions>, &of::z_num1<six_positions>>},
    {&z_num2, &over_records<draw_record, &of::z_num2<draw_record>>,
     &over_compact_records<&of::z_num2<compact_record>, &of::z_num2<three_positions>, &of::z_num2<six_positions>>},
    {&z_num3, &over_records<draw_record, &of::z_num3<draw_record>>,
     &over_compact_records<&of::z_num3<compact_record>, &of::z_num3<three_positions>, &of::z_num3<six_positions>>},
    {&z_num4, &over_records<draw_record, &of::z_num4<draw_record>>,
     &over_compact_records<&of::z_num4<compact_record>, &of::z_num4<three_positions>, &of::z_num4<six_positions>>},
    {&z_num5, &over_records<draw_record, &of::z_num5<draw_record>>,
     &over_compact_records<&of::z_num5<compact_record>, &of::z_num5<three_positions>, &of::z_num5<six_positions>>},
    {&z_num6, &over_records<draw_record, &of::z_num6<draw_record>>,
     &over_compact_records<&of::z_num6<compact_record>, &of::z_num6<three_positions>, &of::z_num6<six_positions>>},
    {&z_num7, &over_records<draw_record, &of::z_num7<draw_record>>,
     &over_compact_records<&of::z_num7<compact_record>, &of::z_num7<three_positions>, &of::z_num7<six_positions>>},
    {&f_num1, &over_records<draw_record, &of::f_num1<draw_record>>,
     &over_compact_records<&of::f_num1<compact_record>, &of::f_num1<three_positions>, &of::f_num1<six_positions>>},
    {&f_num2, &over_records<draw_record, &of::f_num2<draw_record>>,
     &over_compact_records<&of::f_num2<compact_record>, &of::f_num2<three_positions>, &of::f_num2<six_positions>>},
    {&z_hz, &over_records<draw_record, &of::z_hz<draw_record>>,
     &over_compact_records<&of::z_hz<compact_record>, &of::z_hz<three_positions>, &of::z_hz<six_positions>>},
    {&z_hw, &over_records<draw_record, &of::z_hw<draw_record>>,
     &over_compact_records<&of::z_hw<compact_record>, &of::z_hw<three_positions>, &of::z_hw<six_positions>>},
    {&z_wh, &over_records<draw_record, &of::z_wh<draw_record>>,
     &over_compact_records<&of::z_wh<compact_record>, &of::z_wh<three_positions>, &of::z_wh<six_positions>>},
    {&z_aver, &over_records<draw_record, &of::z_aver<draw_record>>,
     &over_compact_records<&of::z_aver<compact_record>, &of::z_aver<three_positions>, &of::z_aver<six_positions>>},
    {&z_zds, &over_records<draw_record, &of::z_zds<draw_record>>,
     &over_compact_records<&of::z_zds<compact_record>, &of::z_zds<three_positions>, &of::z_zds<six_positions>>},
    {&z_zxs, &over_records<draw_record, &of::z_zxs<draw_record>>,
     &over_compact_records<&of::z_zxs<compact_record>, &of::z_zxs<three_positions>, &of::z_zxs<six_positions>>},
    {&z_kd, &over_records<draw_record, &of::z_kd<draw_record>>,
     &over_compact_records<&of::z_kd<compact_record>, &of::z_kd<three_positions>, &of::z_kd<six_positions>>},
    {&z_zjs, &over_records<draw_record, &of::z_zjs<draw_record>>,
     &over_compact_records<&of::z_zjs<compact_record>, &of::z_zjs<three_positions>, &of::z_zjs<six_positions>>},
    {&z_dxhm, &over_records<draw_record, &of::z_dxhm<draw_record>>,
     &over_compact_records<&of::z_dxhm<compact_record>, &of::z_dxhm<three_positions>, &of::z_dxhm<six_positions>>},
    {&z_zxhm, &over_records<draw_record, &of::z_zxhm<draw_record>>,
     &over_compact_records<&of::z_zxhm<compact_record>, &of::z_zxhm<three_positions>, &of::z_zxhm<six_positions>>},
    {&z_js, &over_records<draw_record, &of::z_js<draw_record>>,
     &over_compact_records<&of::z_js<compact_record>, &of::z_js<three_positions>, &of::z_js<six_positions>>},
    {&z_wjh, &over_records<draw_record, &of::z_wjh<draw_record>>,
     &over_compact_records<&of::z_wjh<compact_record>, &of::z_wjh<three_positions>, &of::z_wjh<six_positions>>},
    {&z_fwjh, &over_records<draw_record, &of::z_fwjh<draw_record>>,
     &over_compact_records<&of::z_fwjh<compact_record>, &of::z_fwjh<three_positions>, &of::z_fwjh<six_positions>>},
    {&z_jwh, &over_records<draw_record, &of::z_jwh<draw_record>>,
     &over_compact_records<&of::z_jwh<compact_record>, &of::z_jwh<three_positions>, &of::z_jwh<six_positions>>},
    {&z_jshe, &over_records<draw_record, &of::z_jshe<draw_record>>,
     &over_compact_records<&of::z_jshe<compact_record>, &of::z_jshe<three_positions>, &of::z_jshe<six_positions>>},
    {&z_oshe, &over_records<draw_record, &of::z_oshe<draw_record>>,
     &over_compact_records<&of::z_oshe<compact_record>, &of::z_oshe<three_positions>, &of::z_oshe<six_positions>>},
    {&z_zshe, &over_records<draw_record, &of::z_zshe<draw_record>>,
     &over_compact_records<&of::z_zshe<compact_record>, &of::z_zshe<three_positions>, &of::z_zshe<six_positions>>},
    {&z_hshe, &over_records<draw_record, &of::z_hshe<draw_record>>,
     &over_compact_records<&of::z_hshe<compact_record>, &of::z_hshe<three_positions>, &of::z_hshe<six_positions>>},
    {&z_dxqdshe, &over_records<draw_record, &of::z_dxqdshe<draw_record>>,
     &over_compact_records<&of::z_dxqdshe<compact_record>, &of::z_dxqdshe<three_positions>, &of::z_dxqdshe<six_positions>>},
    {&z_dxqxshe, &over_records<draw_record, &of::z_dxqxshe<draw_record>>,
     &over_compact_records<&of::z_dxqxshe<compact_record>, &of::z_dxqxshe<three_positions>, &of::z_dxqxshe<six_positions>>},
    {&z_dzxqxshe, &over_records<draw_record, &of::z_dzxqxshe<draw_record>>,
     &over_compact_records<&of::z_dzxqxshe<compact_record>, &of::z_dzxqxshe<three_positions>, &of::z_dzxqxshe<six_positions>>},
    {&z_dzxqzshe, &over_records<draw_record, &of::z_dzxqzshe<draw_record>>,
     &over_compact_records<&of::z_dzxqzshe<compact_record>, &of::z_dzxqzshe<three_positions>, &of::z_dzxqzshe<six_positions>>},
    {&z_dzxqdshe, &over_records<draw_record, &of::z_dzxqdshe<draw_record>>,
     &over_compact_records<&of::z_dzxqdshe<compact_record>, &of::z_dzxqdshe<three_positions>, &of::z_dzxqdshe<six_positions>>},
    {&z_c3yshe, &over_records<draw_record, &of::z_c3yshe<draw_record>>,
     &over_compact_records<&of::z_c3yshe<compact_record>, &of::z_c3yshe<three_positions>, &of::z_c3yshe<six_positions>>},
    {&z_c4yshe, &over_records<draw_record, &of::z_c4yshe<draw_record>>,
     &over_compact_records<&of::z_c4yshe<compact_record>, &of::z_c4yshe<three_positions>, &of::z_c4yshe<six_positions>>},
    {&z_c5yshe, &over_records<draw_record, &of::z_c5yshe<draw_record>>,
     &over_compact_records<&of::z_c5yshe<compact_record>, &of::z_c5yshe<three_positions>, &of::z_c5yshe<six_positions>>},
    {&z_0lhe, &over_records<draw_record, &of::z_0lhe<draw_record>>,
     &over_compact_records<&of::z_0lhe<compact_record>, &of::z_0lhe<three_positions>, &of::z_0lhe<six_positions>>},
    {&z_1lhe, &over_records<draw_record, &of::z_1lhe<draw_record>>,
     &over_compact_records<&of::z_1lhe<compact_record>, &of::z_1lhe<three_positions>, &of::z_1lhe<six_positions>>},
    {&z_2lhe, &over_records<draw_record, &of::z_2lhe<draw_record>>,
     &over_compact_records<&of::z_2lhe<compact_record>, &of::z_2lhe<three_positions>, &of::z_2lhe<six_positions>>},
    {&z_gwhe, &over_records<draw_record, &of::z_gwhe<draw_record>>,
     &over_compact_records<&of::z_gwhe<compact_record>, &of::z_gwhe<three_positions>, &of::z_gwhe<six_positions>>},
    {&z_xjhe, &over_records<draw_record, &of::z_xjhe<draw_record>>,
     &over_compact_records<&of::z_xjhe<compact_record>, &of::z_xjhe<three_positions>, &of::z_xjhe<six_positions>>},
    {&z_djhe, &over_records<draw_record, &of::z_djhe<draw_record>>,
     &over_compact_records<&of::z_djhe<compact_record>, &of::z_djhe<three_positions>, &of::z_djhe<six_positions>>},
    {&z_xohe, &over_records<draw_record, &of::z_xohe<draw_record>>,
     &over_compact_records<&of::z_xohe<compact_record>, &of::z_xohe<three_positions>, &of::z_xohe<six_positions>>},
    {&z_dohe, &over_records<draw_record, &of::z_dohe<draw_record>>,
     &over_compact_records<&of::z_dohe<compact_record>, &of::z_dohe<three_positions>, &of::z_dohe<six_positions>>},
    {&z_xzhe, &over_records<draw_record, &of::z_xzhe<draw_record>>,
     &over_compact_records<&of::z_xzhe<compact_record>, &of::z_xzhe<three_positions>, &of::z_xzhe<six_positions>>},
    {&z_dzhe, &over_records<draw_record, &of::z_dzhe<draw_record>>,
     &over_compact_records<&of::z_dzhe<compact_record>, &of::z_dzhe<three_positions>, &of::z_dzhe<six_positions>>},
    {&z_xhhe, &over_records<draw_record, &of::z_xhhe<draw_record>>,
     &over_compact_records<&of::z_xhhe<compact_record>, &of::z_xhhe<three_positions>, &of::z_xhhe<six_positions>>},
    {&z_dhhe, &over_records<draw_record, &of::z_dhhe<draw_record>>,
     &over_compact_records<&of::z_dhhe<compact_record>, &of::z_dhhe<three_positions>, &of::z_dhhe<six_positions>>},
    {&z_jsgs, &over_records<draw_record, &of::z_jsgs<draw_record>>,
     &over_compact_records<&of::z_jsgs<compact_record>, &of::z_jsgs<three_positions>, &of::z_jsgs<six_positions>>},
    {&z_zsgs, &over_records<draw_record, &of::z_zsgs<draw_record>>,
     &over_compact_records<&of::z_zsgs<compact_record>, &of::z_zsgs<three_positions>, &of::z_zsgs<six_positions>>},
    {&z_dsgs, &over_records<draw_record, &of::z_dsgs<draw_record>>,
     &over_compact_records<&of::z_dsgs<compact_record>, &of::z_dsgs<three_positions>, &of::z_dsgs<six_positions>>},
    {&z_ymgs, &over_records<draw_record, &of::z_ymgs<draw_record>>,
     &over_compact_records<&of::z_ymgs<compact_record>, &of::z_ymgs<three_positions>, &of::z_ymgs<six_positions>>},
    {&z_gwgs, &over_records<draw_record, &of::z_gwgs<draw_record>>,
     &over_compact_records<&of::z_gwgs<compact_record>, &of::z_gwgs<three_positions>, &of::z_gwgs<six_positions>>},
    {&z_wzgs, &over_records<draw_record, &of::z_wzgs<draw_record>>,
     &over_compact_records<&of::z_wzgs<compact_record>, &of::z_wzgs<three_positions>, &of::z_wzgs<six_positions>>},
    {&z_c3y0, &over_records<draw_record, &of::z_c3y0<draw_record>>,
     &over_compact_records<&of::z_c3y0<compact_record>, &of::z_c3y0<three_positions>, &of::z_c3y0<six_positions>>},
    {&z_c3y1, &over_records<draw_record, &of::z_c3y1<draw_record>>,
     &over_compact_records<&of::z_c3y1<compact_record>, &of::z_c3y1<three_positions>, &of::z_c3y1<six_positions>>},
    {&z_c3y2, &over_records<draw_record, &of::z_c3y2<draw_record>>,
     &over_compact_records<&of::z_c3y2<compact_record>, &of::z_c3y2<three_positions>, &of::z_c3y2<six_positions>>},
    {&z_c4y0, &over_records<draw_record, &of::z_c4y0<draw_record>>,
     &over_compact_records<&of::z_c4y0<compact_record>, &of::z_c4y0<three_positions>, &of::z_c4y0<six_positions>>},
    {&z_c4y1, &over_records<draw_record, &of::z_c4y1<draw_record>>,
     &over_compact_records<&of::z_c4y1<compact_record>, &of::z_c4y1<three_positions>, &of::z_c4y1<six_positions>>},
    {&z_c4y2, &over_records<draw_record, &of::z_c4y2<draw_record>>,
     &over_compact_records<&of::z_c4y2<compact_record>, &of::z_c4y2<three_positions>, &of::z_c4y2<six_positions>>},
    {&z_c4y3, &over_records<draw_record, &of::z_c4y3<draw_record>>,
     &over_compact_records<&of::z_c4y3<compact_record>, &of::z_c4y3<three_positions>, &of::z_c4y3<six_positions>>},
    {&z_c5y0, &over_records<draw_record, &of::z_c5y0<draw_record>>,
     &over_compact_records<&of::z_c5y0<compact_record>, &of::z_c5y0<three_positions>, &of::z_c5y0<six_positions>>},
    {&z_c5y1, &over_records<draw_record, &of::z_c5y1<draw_record>>,
     &over_compact_records<&of::z_c5y1<compact_record>, &of::z_c5y1<three_positions>, &of::z_c5y1<six_positions>>},
    {&z_c5y2, &over_records<draw_record, &of::z_c5y2<draw_record>>,
     &over_compact_records<&of::z_c5y2<compact_record>, &of::z_c5y2<three_positions>, &of::z_c5y2<six_positions>>},
    {&z_c5y3, &over_records<draw_record, &of::z_c5y3<draw_record>>,
     &over_compact_records<&of::z_c5y3<compact_record>, &of::z_c5y3<three_positions>, &of::z_c5y3<six_positions>>},
    {&z_c5y4, &over_records<draw_record, &of::z_c5y4<draw_record>>,
     &over_compact_records<&of::z_c5y4<compact_record>, &of::z_c5y4<three_positions>, &of::z_c5y4<six_positions>>},
    {&z_3fq_1qgs, &over_records<draw_record, &of::z_3fq_1qgs<draw_record>>,
     &over_compact_records<&of::z_3fq_1qgs<compact_record>, &of::z_3fq_1qgs<three_positions>, &of::z_3fq_1qgs<six_positions>>},
    {&z_3fq_2qgs, &over_records<draw_record, &of::z_3fq_2qgs<draw_record>>,
     &over_compact_records<&of::z_3fq_2qgs<compact_record>, &of::z_3fq_2qgs<three_positions>, &of::z_3fq_2qgs<six_positions>>},
    {&z_3fq_3qgs, &over_records<draw_record, &of::z_3fq_3qgs<draw_record>>,
     &over_compact_records<&of::z_3fq_3qgs<compact_record>, &of::z_3fq_3qgs<three_positions>, &of::z_3fq_3qgs<six_positions>>},
    {&z_c3ys, &over_records<draw_record, &of::z_c3ys<draw_record>>,
     &over_compact_records<&of::z_c3ys<compact_record>, &of::z_c3ys<three_positions>, &of::z_c3ys<six_positions>>},
    {&z_c4ys, &over_records<draw_record, &of::z_c4ys<draw_record>>,
     &over_compact_records<&of::z_c4ys<compact_record>, &of::z_c4ys<three_positions>, &of::z_c4ys<six_positions>>},
    {&z_c6ys, &over_records<draw_record, &of::z_c6ys<draw_record>>,
     &over_compact_records<&of::z_c6ys<compact_record>, &of::z_c6ys<three_positions>, &of::z_c6ys<six_positions>>},
    {&z_c7ys, &over_records<draw_record, &of::z_c7ys<draw_record>>,
     &over_compact_records<&of::z_c7ys<compact_record>, &of::z_c7ys<three_positions>, &of::z_c7ys<six_positions>>},
    {&z_c8ys, &over_records<draw_record, &of::z_c8ys<draw_record>>,
     &over_compact_records<&of::z_c8ys<compact_record>, &of::z_c8ys<three_positions>, &of::z_c8ys<six_positions>>},
    {&z_c9ys, &over_records<draw_record, &of::z_c9ys<draw_record>>,
     &over_compact_records<&of::z_c9ys<compact_record>, &of::z_c9ys<three_positions>, &of::z_c9ys<six_positions>>},
    {&z_zdjj, &over_records<draw_record, &of::z_zdjj<draw_record>>,
     &over_compact_records<&of::z_zdjj<compact_record>, &of::z_zdjj<three_positions>, &of::z_zdjj<six_positions>>},
    {&z_zxjj, &over_records<draw_record, &of::z_zxjj<draw_record>>,
     &over_compact_records<&of::z_zxjj<compact_record>, &of::z_zxjj<three_positions>, &of::z_zxjj<six_positions>>},
    {&z_jjgs, &over_records<draw_record, &of::z_jjgs<draw_record>>,
     &over_compact_records<&of::z_jjgs<compact_record>, &of::z_jjgs<three_positions>, &of::z_jjgs<six_positions>>},
    {&z_dxmj, &over_records<draw_record, &of::z_dxmj<draw_record>>,
     &over_compact_records<&of::z_dxmj<compact_record>, &of::z_dxmj<three_positions>, &of::z_dxmj<six_positions>>},
    {&z_zxmj, &over_records<draw_record, &of::z_zxmj<draw_record>>,
     &over_compact_records<&of::z_zxmj<compact_record>, &of::z_zxmj<three_positions>, &of::z_zxmj<six_positions>>},
    {&z_dds, &over_records<draw_record, &of::z_dds<draw_record>>,
     &over_compact_records<&of::z_dds<compact_record>, &of::z_dds<three_positions>, &of::z_dds<six_positions>>},
    {&z_lmzs, &over_records<draw_record, &of::z_lmzs<draw_record>>,
     &over_compact_records<&of::z_lmzs<compact_record>, &of::z_lmzs<three_positions>, &of::z_lmzs<six_positions>>},
    {&z_maxlh, &over_records<draw_record, &of::z_maxlh<draw_record>>,
     &over_compact_records<&of::z_maxlh<compact_record>, &of::z_maxlh<three_positions>, &of::z_maxlh<six_positions>>},
    {&z_jhlx, &over_records<draw_record, &of::z_jhlx<draw_record>>,
     &over_compact_records<&of::z_jhlx<compact_record>, &of::z_jhlx<three_positions>, &of::z_jhlx<six_positions>>},
    {&z_ohlx, &over_records<draw_record, &of::z_ohlx<draw_record>>,
     &over_compact_records<&of::z_ohlx<compact_record>, &of::z_ohlx<three_positions>, &of::z_ohlx<six_positions>>},
    {&z_zhlx, &over_records<draw_record, &of::z_zhlx<draw_record>>,
     &over_compact_records<&of::z_zhlx<compact_record>, &of::z_zhlx<three_positions>, &of::z_zhlx<six_positions>>},
    {&z_hhlx, &over_records<draw_record, &of::z_hhlx<draw_record>>,
     &over_compact_records<&of::z_hhlx<compact_record>, &of::z_hhlx<three_positions>, &of::z_hhlx<six_positions>>},
    {&z_ac, &over_records<draw_record, &of::z_ac<draw_record>>,
     &over_compact_records<&of::z_ac<compact_record>, &of::z_ac<three_positions>, &of::z_ac<six_positions>>},
    {&z_sd, &over_records<draw_record, &of::z_sd<draw_record>>,
     &over_compact_records<&of::z_sd<compact_record>, &of::z_sd<three_positions>, &of::z_sd<six_positions>>},
    {&f_hz, &over_records<draw_record, &of::f_hz<draw_record>>,
     &over_compact_records<&of::f_hz<compact_record>, &of::f_hz<three_positions>, &of::f_hz<six_positions>>},
    {&f_aver, &over_records<draw_record, &of::f_aver<draw_record>>,
     &over_compact_records<&of::f_aver<compact_record>, &of::f_aver<three_positions>, &of::f_aver<six_positions>>},
    {&f_cz, &over_records<draw_record, &of::f_cz<draw_record>>,
     &over_compact_records<&of::f_cz<compact_record>, &of::f_cz<three_positions>, &of::f_cz<six_positions>>},
}};

}  // namespace

const current_draw_forms* forms_of(indicator_callback routine) {
    // Compares addresses one after the other, so the cost grows with the table and a caller with
    // many records does better to look up once and keep the pointer, which stays valid for the
    // whole run.
    for (const current_draw_forms& f : forms)
        if (f.routine == routine) return &f;
    // Tells the caller that no batch form exists, as for zqs, jgf and default_indicator, which are
    // not in the table.
    return nullptr;
}
}  // namespace builtin

// Brings the copies up to date with the working data. Both accessors call it first, so a caller
// does not have to announce changes.
void compact_history::refresh() {
    const std::int32_t n = working_draw_data.RecordCount();
    // The cheap way out when nothing happened. The size is compared as well as the stamp, so a
    // copy of another length is never taken as current.
    if (built_ && since_ == t_s_dm::ChangeStamp() && records_.size() == static_cast<std::size_t>(n)) return;
    // Records before the first one changed since the last refresh are kept:
    // rewriting a record after the history copies that record alone.
    std::int32_t keep = built_ ? std::min(static_cast<std::int32_t>(records_.size()), n) : 0;
    // Takes the earliest change over all copied fields. With 100 records and a first change at
    // record 98, 97 are kept and 98 to 100 are copied again; the loop ends early once nothing can
    // be kept.
    for (int i = 0; i < compact_field_count && keep > 0; ++i)
        keep = std::min(keep, working_draw_data.FirstChangedSince(i, since_) - 1);
    // Has to follow the loop above, which asks for changes since the old stamp. Setting it earlier
    // would hide those changes and leave stale records in place.
    since_ = t_s_dm::ChangeStamp();
    // Resizing keeps the entries in front, which is what makes the kept records usable, but it may
    // move the storage.
    records_.resize(static_cast<std::size_t>(n));
    for (auto& column : columns_) column.resize(static_cast<std::size_t>(n));
    // Records are numbered from 1 and the vectors from 0, hence r - 1 below. With everything kept,
    // keep + 1 is beyond n and nothing is copied.
    for (std::int32_t r = keep + 1; r <= n; ++r) {
        const auto& fields = working_draw_data.Record(r).fields;
        const auto k = static_cast<std::size_t>(r - 1);
        for (std::size_t i = 0; i < compact_field_count; ++i) {
            // The same value goes into both layouts: by record for formulas that need a whole
            // draw, by column for reading one field over many periods. Writing only one would let
            // records() and field() disagree.
            records_[k].fields[i] = fields[i];
            columns_[i][k] = fields[i];
        }
    }
    built_ = true;
}

// Points at record `first`, counted from 1, with the later ones following it in memory. The
// pointer is good only until a later refresh resizes the storage or clear() releases it, so it
// should not be kept across changes of the data.
const compact_record* compact_history::records(std::int32_t first) {
    refresh();
    // Checked after the refresh, against the current length. An empty history has no valid
    // `first`, so even 1 fails.
    check_index(first, 1, static_cast<long long>(records_.size()));
    return records_.data() + (first - 1);
}

// The column counterpart of records(): consecutive values of field i from period `first` on, with
// the same limit on how long the pointer may be used.
const std::int32_t* compact_history::field(int i, std::int32_t first) {
    refresh();
    check_index(i, 0, compact_field_count - 1);
    check_index(first, 1, static_cast<long long>(records_.size()));
    return columns_[static_cast<std::size_t>(i)].data() + (first - 1);
}

// Gives the memory back as well as the contents, since clear() on a vector keeps its capacity.
// Pointers handed out before are invalid afterwards.
void compact_history::clear() {
    records_.clear();
    records_.shrink_to_fit();
    for (auto& column : columns_) {
        column.clear();
        column.shrink_to_fit();
    }
    since_ = 0;
    // Makes the next refresh start with nothing kept and copy the whole history, whatever the
    // change stamp says.
    built_ = false;
}

}  // namespace luvaro
