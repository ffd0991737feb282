#include "indicators/builtin_indicators.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {

bool is_prime(std::int32_t n) {
    if (n < 1) return false;
    if (n < 4) return true;
    if (n % 2 == 0) return false;
    for (std::int32_t d = 3; d <= n / d; d += 2)
        if (n % d == 0) return false;
    return true;
}

std::int32_t default_indicator() { return invalid_value; }

namespace builtin {
namespace {

constexpr int max_positions = 7;
constexpr int max_extra = 2;

// The numbers of the current draw at the working positions.
struct draw_numbers {
    std::array<std::int32_t, max_positions> x{};
    int p = 0;

    const std::int32_t* begin() const { return x.data(); }
    const std::int32_t* end() const { return x.data() + p; }
};

const draw_record& current_record() { return working_draw_data.Record(working_draw_data.RecNo()); }

int positions() {
    check_index(position_count, 0, max_positions);
    return position_count;
}

draw_numbers current_draw() {
    draw_numbers d;
    d.p = positions();
    const draw_record& r = current_record();
    for (int i = 0; i < d.p; ++i) d.x[static_cast<std::size_t>(i)] = r.fields[static_cast<std::size_t>(i + 1)];
    return d;
}

std::int32_t field(int k) {
    check_index(k, 0, draw_field_count - 1);
    return current_record().fields[static_cast<std::size_t>(k)];
}

std::int32_t tail(std::int32_t x) { return x % 10; }
bool is_odd(std::int32_t x) { return x % 2 != 0; }
bool is_even(std::int32_t x) { return x % 2 == 0; }
bool has_yang_tail(std::int32_t x) {
    const std::int32_t t = tail(x);
    return t == 1 || t == 2 || t == 5 || t == 8 || t == 9;
}

// Small and big by the first bound of the two-zone table.
struct big_test {
    std::int32_t bound = zone_table_2().bound(1);
    bool operator()(std::int32_t x) const { return x > bound; }
};

std::int32_t sum_if(const draw_numbers& d, auto keep) {
    std::int32_t s = 0;
    for (std::int32_t x : d)
        if (keep(x)) s = checked_add(s, x);
    return s;
}

std::int32_t count_if(const draw_numbers& d, auto keep) {
    std::int32_t n = 0;
    for (std::int32_t x : d)
        if (keep(x)) ++n;
    return n;
}

std::int32_t sum_of(const draw_numbers& d, auto value) {
    std::int32_t s = 0;
    for (std::int32_t x : d) s = checked_add(s, value(x));
    return s;
}

// Adjacent pairs (x[i-1], x[i]) for which both numbers pass the test.
std::int32_t count_adjacent_both(const draw_numbers& d, auto test) {
    std::int32_t n = 0;
    for (int i = 1; i < d.p; ++i)
        if (test(d.x[static_cast<std::size_t>(i - 1)]) && test(d.x[static_cast<std::size_t>(i)])) ++n;
    return n;
}

std::int32_t distance(std::int32_t a, std::int32_t b) { return checked_abs(checked_sub(a, b)); }

// The values v1..vP read in position order as one decimal number; a total
// beyond 32 bits is a range error.
std::int32_t as_decimal(const draw_numbers& d, auto digit) {
    static constexpr std::array<std::int64_t, max_positions> powers = {1, 10, 100, 1000, 10000, 100000, 1000000};
    std::int64_t total = 0;
    for (int i = 0; i < d.p; ++i)
        total += static_cast<std::int64_t>(digit(d.x[static_cast<std::size_t>(i)])) *
                 powers[static_cast<std::size_t>(d.p - 1 - i)];
    if (total < INT32_MIN || total > INT32_MAX) throw range_error("数值超出范围");
    return static_cast<std::int32_t>(total);
}

std::int32_t tails_number() {
    return as_decimal(current_draw(), tail);
}

// Trunc(sum / count + 0.5) in floating point.
std::int32_t rounded_mean(std::int32_t sum, int count) {
    if (count == 0) throw zero_divide_error("除数为零");
    return static_cast<std::int32_t>(std::trunc(static_cast<double>(sum) / count + 0.5));
}

// Presence flags of small non-negative values (tails, distances between two
// main numbers, which are bytes); any other value is outside the table.
template <std::size_t N>
struct value_set {
    std::array<bool, N> seen{};
    std::int32_t count = 0;
    void add(std::int32_t v) {
        check_index(v, 0, static_cast<long long>(N) - 1);
        auto& s = seen[static_cast<std::size_t>(v)];
        if (!s) {
            s = true;
            ++count;
        }
    }
};

std::int32_t largest_gap_with_wrap(const draw_numbers& d) {
    if (d.p == 0) return 9;
    std::int32_t best = checked_add(checked_sub(d.x[0], d.x[static_cast<std::size_t>(d.p - 1)]), 9);
    for (int i = 1; i < d.p; ++i)
        best = std::max(best, distance(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(i - 1)]));
    return best;
}

std::int32_t count_mod(std::int32_t m, std::int32_t r) {
    return count_if(current_draw(), [m, r](std::int32_t x) { return x % m == r; });
}

std::int32_t zone3_count(int zone) {
    const zone_table& z = zone_table_3();
    const std::int32_t lo = z.bound(zone - 1);
    const std::int32_t hi = z.bound(zone);
    return count_if(current_draw(), [lo, hi](std::int32_t x) { return x > lo && x <= hi; });
}

// Sum of the numbers of the small (1), middle (2) or big (3) third; the small
// third has no lower end and the big third no upper end.
std::int32_t zone3_sum(int zone) {
    const zone_table& z = zone_table_3();
    const std::int32_t b1 = z.bound(1);
    const std::int32_t b2 = z.bound(2);
    return sum_if(current_draw(), [zone, b1, b2](std::int32_t x) {
        switch (zone) {
            case 1: return x <= b1;
            case 2: return x > b1 && x <= b2;
            default: return x > b2;
        }
    });
}

int extras() {
    check_index(extra_count, 0, max_extra);
    return extra_count;
}

}  // namespace

// ---------------------------------------------------------------- constants and fields

std::int32_t zqs() { return working_draw_data.RecNo(); }
std::int32_t jgf() { return 2000000000; }
std::int32_t test() { return field(10); }
std::int32_t z_num1() { return field(1); }
std::int32_t z_num2() { return field(2); }
std::int32_t z_num3() { return field(3); }
std::int32_t z_num4() { return field(4); }
std::int32_t z_num5() { return field(5); }
std::int32_t z_num6() { return field(6); }
std::int32_t z_num7() { return field(7); }
std::int32_t f_num1() { return field(positions() + 1); }
std::int32_t f_num2() { return field(positions() + 2); }

// ---------------------------------------------------------------- sums and whole-draw values

std::int32_t z_hz() { return sum_of(current_draw(), [](std::int32_t x) { return x; }); }
std::int32_t z_hw() { return z_hz() % 10; }
std::int32_t z_wh() { return sum_of(current_draw(), tail); }
std::int32_t z_aver() { return rounded_mean(z_hz(), positions()); }

std::int32_t z_zds() {
    std::int32_t best = invalid_value;
    for (std::int32_t x : current_draw()) best = std::max(best, x);
    return best;
}

std::int32_t z_zxs() {
    std::int32_t best = min_search_start;
    for (std::int32_t x : current_draw()) best = std::min(best, x);
    return best;
}

std::int32_t z_kd() { return checked_sub(z_zds(), z_zxs()); }

std::int32_t z_zjs() {
    const draw_numbers d = current_draw();
    if (d.p == 0) throw zero_divide_error("除数为零");
    // single precision, as the mean has always been taken
    float sum = 0.0f;
    for (std::int32_t x : d) sum += static_cast<float>(x);
    const float mean = sum / static_cast<float>(d.p);
    float best = 1e9f;
    std::int32_t result = 0;
    for (std::int32_t x : d) {
        const float dist = std::fabs(static_cast<float>(x) - mean);
        if (dist < best) {
            best = dist;
            result = x;
        }
    }
    return result;
}

std::int32_t z_dxhm() {
    return as_decimal(current_draw(), [](std::int32_t x) { return x; });
}

std::int32_t z_zxhm() {
    if (positions() == 3)
        return checked_add(checked_add(checked_mul(100, z_zxs()), checked_mul(10, z_zjs())), z_zds());
    return checked_add(checked_mul(10, z_zxs()), z_zds());
}

std::int32_t z_js() {
    std::int32_t product = 1;
    for (std::int32_t x : current_draw()) product = checked_mul(product, x);
    return product;
}

std::int32_t z_wjh() {
    const draw_numbers d = current_draw();
    std::int32_t s = 0;
    for (int i = 0; i < d.p; ++i) s = checked_add(s, checked_mul(i + 1, d.x[static_cast<std::size_t>(i)]));
    return s;
}

std::int32_t z_fwjh() {
    const draw_numbers d = current_draw();
    std::int32_t s = 0;
    for (int i = 0; i < d.p; ++i) s = checked_add(s, checked_mul(d.p - i, d.x[static_cast<std::size_t>(i)]));
    return s;
}

std::int32_t z_jwh() {
    const draw_numbers d = current_draw();
    std::int32_t s = 0;
    for (int i = 0; i < d.p; ++i)
        for (int j = i + 1; j < d.p; ++j)
            s = checked_add(s, tail(checked_mul(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(j)])));
    return s;
}

// ---------------------------------------------------------------- sums over a class

std::int32_t z_jshe() { return sum_if(current_draw(), is_odd); }
std::int32_t z_oshe() { return sum_if(current_draw(), is_even); }
std::int32_t z_zshe() { return sum_if(current_draw(), is_prime); }
std::int32_t z_hshe() { return checked_sub(z_hz(), z_zshe()); }
std::int32_t z_dxqdshe() { return sum_if(current_draw(), big_test{}); }
std::int32_t z_dxqxshe() { return checked_sub(z_hz(), z_dxqdshe()); }
std::int32_t z_dzxqxshe() { return zone3_sum(1); }
std::int32_t z_dzxqzshe() { return zone3_sum(2); }
std::int32_t z_dzxqdshe() { return zone3_sum(3); }
std::int32_t z_c3yshe() { return sum_of(current_draw(), [](std::int32_t x) { return x % 3; }); }
std::int32_t z_c4yshe() { return sum_of(current_draw(), [](std::int32_t x) { return x % 4; }); }
std::int32_t z_c5yshe() { return sum_of(current_draw(), [](std::int32_t x) { return x % 5; }); }
std::int32_t z_0lhe() { return sum_if(current_draw(), [](std::int32_t x) { return x % 3 == 0; }); }
std::int32_t z_1lhe() { return sum_if(current_draw(), [](std::int32_t x) { return x % 3 == 1; }); }
std::int32_t z_2lhe() { return sum_if(current_draw(), [](std::int32_t x) { return x % 3 == 2; }); }

std::int32_t z_gwhe() {
    return sum_of(current_draw(), [](std::int32_t x) { return tail(x) >= 5 ? tail(x) : 0; });
}

std::int32_t z_xjhe() {
    const big_test big;
    return sum_if(current_draw(), [big](std::int32_t x) { return is_odd(x) && !big(x); });
}
std::int32_t z_djhe() {
    const big_test big;
    return sum_if(current_draw(), [big](std::int32_t x) { return is_odd(x) && big(x); });
}
std::int32_t z_xohe() {
    const big_test big;
    return sum_if(current_draw(), [big](std::int32_t x) { return is_even(x) && !big(x); });
}
std::int32_t z_dohe() {
    const big_test big;
    return sum_if(current_draw(), [big](std::int32_t x) { return is_even(x) && big(x); });
}
std::int32_t z_xzhe() {
    const big_test big;
    return sum_if(current_draw(), [big](std::int32_t x) { return is_prime(x) && !big(x); });
}
std::int32_t z_dzhe() {
    const big_test big;
    return sum_if(current_draw(), [big](std::int32_t x) { return is_prime(x) && big(x); });
}
std::int32_t z_xhhe() {
    const big_test big;
    return sum_if(current_draw(), [big](std::int32_t x) { return !is_prime(x) && !big(x); });
}
std::int32_t z_dhhe() {
    const big_test big;
    return sum_if(current_draw(), [big](std::int32_t x) { return !is_prime(x) && big(x); });
}

// ---------------------------------------------------------------- counts

std::int32_t z_jsgs() { return count_if(current_draw(), is_odd); }
std::int32_t z_zsgs() { return count_if(current_draw(), is_prime); }

std::int32_t z_dsgs() {
    const std::int32_t half = checked_add(checked_sub(main_max, main_min), 1) / 2;
    const std::int32_t low = main_min;
    return count_if(current_draw(),
                    [half, low](std::int32_t x) { return checked_add(checked_sub(x, low), 1) > half; });
}

std::int32_t z_ymgs() { return count_if(current_draw(), has_yang_tail); }
std::int32_t z_gwgs() { return count_if(current_draw(), [](std::int32_t x) { return tail(x) >= 5; }); }

std::int32_t z_wzgs() {
    value_set<10> tails;
    for (std::int32_t x : current_draw()) tails.add(tail(x));
    return tails.count;
}

std::int32_t z_c3y0() { return count_mod(3, 0); }
std::int32_t z_c3y1() { return count_mod(3, 1); }
std::int32_t z_c3y2() { return count_mod(3, 2); }
std::int32_t z_c4y0() { return count_mod(4, 0); }
std::int32_t z_c4y1() { return count_mod(4, 1); }
std::int32_t z_c4y2() { return count_mod(4, 2); }
std::int32_t z_c4y3() { return count_mod(4, 3); }
std::int32_t z_c5y0() { return count_mod(5, 0); }
std::int32_t z_c5y1() { return count_mod(5, 1); }
std::int32_t z_c5y2() { return count_mod(5, 2); }
std::int32_t z_c5y3() { return count_mod(5, 3); }
std::int32_t z_c5y4() { return count_mod(5, 4); }
std::int32_t z_3fq_1qgs() { return zone3_count(1); }
std::int32_t z_3fq_2qgs() { return zone3_count(2); }
std::int32_t z_3fq_3qgs() { return zone3_count(3); }

// ---------------------------------------------------------------- remainders of the tail number

std::int32_t z_c3ys() { return tails_number() % 3; }
std::int32_t z_c4ys() { return tails_number() % 4; }
std::int32_t z_c6ys() { return tails_number() % 6; }
std::int32_t z_c7ys() { return tails_number() % 7; }
std::int32_t z_c8ys() { return tails_number() % 8; }
std::int32_t z_c9ys() { return tails_number() % 9; }

// ---------------------------------------------------------------- gaps, runs and shape

std::int32_t z_zdjj() {
    const draw_numbers d = current_draw();
    std::int32_t best = 1;
    for (int i = 1; i < d.p; ++i)
        best = std::max(best, distance(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(i - 1)]));
    return best;
}

std::int32_t z_zxjj() {
    const draw_numbers d = current_draw();
    std::int32_t best = 999;
    for (int i = 1; i < d.p; ++i)
        best = std::min(best, distance(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(i - 1)]));
    return best;
}

std::int32_t z_jjgs() {
    const draw_numbers d = current_draw();
    if (d.p < 2) return 1;
    value_set<256> gaps;
    for (int i = 1; i < d.p; ++i)
        gaps.add(distance(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(i - 1)]));
    return gaps.count;
}

std::int32_t z_dxmj() { return largest_gap_with_wrap(current_draw()); }

std::int32_t z_zxmj() {
    draw_numbers d = current_draw();
    // insertion sort of at most seven numbers
    for (int i = 1; i < d.p; ++i) {
        const std::int32_t v = d.x[static_cast<std::size_t>(i)];
        int j = i;
        for (; j > 0 && d.x[static_cast<std::size_t>(j - 1)] > v; --j)
            d.x[static_cast<std::size_t>(j)] = d.x[static_cast<std::size_t>(j - 1)];
        d.x[static_cast<std::size_t>(j)] = v;
    }
    return largest_gap_with_wrap(d);
}

std::int32_t z_dds() {
    const draw_numbers d = current_draw();
    std::int32_t n = 0;
    for (int i = 1; i < d.p; ++i)
        if (d.x[static_cast<std::size_t>(i)] != d.x[static_cast<std::size_t>(i - 1)]) ++n;
    return n;
}

std::int32_t z_lmzs() {
    const draw_numbers d = current_draw();
    std::int32_t n = 0;
    for (int i = 1; i < d.p; ++i)
        if (checked_sub(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(i - 1)]) == 1) ++n;
    return n;
}

std::int32_t z_maxlh() {
    const draw_numbers d = current_draw();
    std::int32_t run = 1;
    std::int32_t best = 1;
    for (int i = 1; i < d.p; ++i) {
        run = checked_sub(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(i - 1)]) == 1 ? run + 1 : 1;
        best = std::max(best, run);
    }
    return best;
}

std::int32_t z_jhlx() { return count_adjacent_both(current_draw(), is_odd); }
std::int32_t z_ohlx() { return count_adjacent_both(current_draw(), is_even); }
std::int32_t z_zhlx() { return count_adjacent_both(current_draw(), is_prime); }
std::int32_t z_hhlx() {
    return count_adjacent_both(current_draw(), [](std::int32_t x) { return !is_prime(x); });
}

std::int32_t z_ac() {
    const draw_numbers d = current_draw();
    value_set<256> differences;
    for (int i = 0; i < d.p; ++i)
        for (int j = i + 1; j < d.p; ++j)
            differences.add(distance(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(j)]));
    return differences.count;
}

std::int32_t z_sd() {
    const draw_numbers d = current_draw();
    std::int32_t best = 0;
    for (int i = 0; i < d.p; ++i) {
        std::int32_t nearest = 255;
        for (int j = 0; j < d.p; ++j)
            if (j != i)
                nearest = std::min(nearest, distance(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(j)]));
        best = std::max(best, nearest);
    }
    return best;
}

// ---------------------------------------------------------------- extra numbers

std::int32_t f_hz() {
    const int p = positions();
    const int e = extras();
    std::int32_t s = 0;
    for (int k = 1; k <= e; ++k) s = checked_add(s, field(p + k));
    return s;
}

std::int32_t f_aver() { return rounded_mean(f_hz(), extras()); }

std::int32_t f_cz() {
    const int p = positions();
    return checked_sub(field(p + 2), field(p + 1));
}

}  // namespace builtin
}  // namespace luvaro
