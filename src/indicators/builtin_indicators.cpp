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

draw_numbers draw_of(const draw_record& r) {
    draw_numbers d;
    d.p = positions();
    for (int i = 0; i < d.p; ++i) d.x[static_cast<std::size_t>(i)] = r.fields[static_cast<std::size_t>(i + 1)];
    return d;
}

std::int32_t field(const draw_record& rec, int k) {
    check_index(k, 0, draw_field_count - 1);
    return rec.fields[static_cast<std::size_t>(k)];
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

std::int32_t tails_number(const draw_record& rec) {
    return as_decimal(draw_of(rec), tail);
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

std::int32_t count_mod(const draw_record& rec, std::int32_t m, std::int32_t r) {
    return count_if(draw_of(rec), [m, r](std::int32_t x) { return x % m == r; });
}

std::int32_t zone3_count(const draw_record& rec, int zone) {
    const zone_table& z = zone_table_3();
    const std::int32_t lo = z.bound(zone - 1);
    const std::int32_t hi = z.bound(zone);
    return count_if(draw_of(rec), [lo, hi](std::int32_t x) { return x > lo && x <= hi; });
}

// Sum of the numbers of the small (1), middle (2) or big (3) third; the small
// third has no lower end and the big third no upper end.
std::int32_t zone3_sum(const draw_record& rec, int zone) {
    const zone_table& z = zone_table_3();
    const std::int32_t b1 = z.bound(1);
    const std::int32_t b2 = z.bound(2);
    return sum_if(draw_of(rec), [zone, b1, b2](std::int32_t x) {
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

std::int32_t zqs() { return working_draw_data.RecNo(); }
std::int32_t jgf() { return 2000000000; }

namespace of {

// ---------------------------------------------------------------- constants and fields

std::int32_t test(const draw_record& rec) { return field(rec, 10); }
std::int32_t z_num1(const draw_record& rec) { return field(rec, 1); }
std::int32_t z_num2(const draw_record& rec) { return field(rec, 2); }
std::int32_t z_num3(const draw_record& rec) { return field(rec, 3); }
std::int32_t z_num4(const draw_record& rec) { return field(rec, 4); }
std::int32_t z_num5(const draw_record& rec) { return field(rec, 5); }
std::int32_t z_num6(const draw_record& rec) { return field(rec, 6); }
std::int32_t z_num7(const draw_record& rec) { return field(rec, 7); }
std::int32_t f_num1(const draw_record& rec) { return field(rec, positions() + 1); }
std::int32_t f_num2(const draw_record& rec) { return field(rec, positions() + 2); }

// ---------------------------------------------------------------- sums and whole-draw values

std::int32_t z_hz(const draw_record& rec) { return sum_of(draw_of(rec), [](std::int32_t x) { return x; }); }
std::int32_t z_hw(const draw_record& rec) { return z_hz(rec) % 10; }
std::int32_t z_wh(const draw_record& rec) { return sum_of(draw_of(rec), tail); }
std::int32_t z_aver(const draw_record& rec) { return rounded_mean(z_hz(rec), positions()); }

std::int32_t z_zds(const draw_record& rec) {
    std::int32_t best = invalid_value;
    for (std::int32_t x : draw_of(rec)) best = std::max(best, x);
    return best;
}

std::int32_t z_zxs(const draw_record& rec) {
    std::int32_t best = min_search_start;
    for (std::int32_t x : draw_of(rec)) best = std::min(best, x);
    return best;
}

std::int32_t z_kd(const draw_record& rec) { return checked_sub(z_zds(rec), z_zxs(rec)); }

std::int32_t z_zjs(const draw_record& rec) {
    const draw_numbers d = draw_of(rec);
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

std::int32_t z_dxhm(const draw_record& rec) {
    return as_decimal(draw_of(rec), [](std::int32_t x) { return x; });
}

std::int32_t z_zxhm(const draw_record& rec) {
    if (positions() == 3)
        return checked_add(checked_add(checked_mul(100, z_zxs(rec)), checked_mul(10, z_zjs(rec))), z_zds(rec));
    return checked_add(checked_mul(10, z_zxs(rec)), z_zds(rec));
}

std::int32_t z_js(const draw_record& rec) {
    std::int32_t product = 1;
    for (std::int32_t x : draw_of(rec)) product = checked_mul(product, x);
    return product;
}

std::int32_t z_wjh(const draw_record& rec) {
    const draw_numbers d = draw_of(rec);
    std::int32_t s = 0;
    for (int i = 0; i < d.p; ++i) s = checked_add(s, checked_mul(i + 1, d.x[static_cast<std::size_t>(i)]));
    return s;
}

std::int32_t z_fwjh(const draw_record& rec) {
    const draw_numbers d = draw_of(rec);
    std::int32_t s = 0;
    for (int i = 0; i < d.p; ++i) s = checked_add(s, checked_mul(d.p - i, d.x[static_cast<std::size_t>(i)]));
    return s;
}

std::int32_t z_jwh(const draw_record& rec) {
    const draw_numbers d = draw_of(rec);
    std::int32_t s = 0;
    for (int i = 0; i < d.p; ++i)
        for (int j = i + 1; j < d.p; ++j)
            s = checked_add(s, tail(checked_mul(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(j)])));
    return s;
}

// ---------------------------------------------------------------- sums over a class

std::int32_t z_jshe(const draw_record& rec) { return sum_if(draw_of(rec), is_odd); }
std::int32_t z_oshe(const draw_record& rec) { return sum_if(draw_of(rec), is_even); }
std::int32_t z_zshe(const draw_record& rec) { return sum_if(draw_of(rec), is_prime); }
std::int32_t z_hshe(const draw_record& rec) { return checked_sub(z_hz(rec), z_zshe(rec)); }
std::int32_t z_dxqdshe(const draw_record& rec) { return sum_if(draw_of(rec), big_test{}); }
std::int32_t z_dxqxshe(const draw_record& rec) { return checked_sub(z_hz(rec), z_dxqdshe(rec)); }
std::int32_t z_dzxqxshe(const draw_record& rec) { return zone3_sum(rec, 1); }
std::int32_t z_dzxqzshe(const draw_record& rec) { return zone3_sum(rec, 2); }
std::int32_t z_dzxqdshe(const draw_record& rec) { return zone3_sum(rec, 3); }
std::int32_t z_c3yshe(const draw_record& rec) { return sum_of(draw_of(rec), [](std::int32_t x) { return x % 3; }); }
std::int32_t z_c4yshe(const draw_record& rec) { return sum_of(draw_of(rec), [](std::int32_t x) { return x % 4; }); }
std::int32_t z_c5yshe(const draw_record& rec) { return sum_of(draw_of(rec), [](std::int32_t x) { return x % 5; }); }
std::int32_t z_0lhe(const draw_record& rec) { return sum_if(draw_of(rec), [](std::int32_t x) { return x % 3 == 0; }); }
std::int32_t z_1lhe(const draw_record& rec) { return sum_if(draw_of(rec), [](std::int32_t x) { return x % 3 == 1; }); }
std::int32_t z_2lhe(const draw_record& rec) { return sum_if(draw_of(rec), [](std::int32_t x) { return x % 3 == 2; }); }

std::int32_t z_gwhe(const draw_record& rec) {
    return sum_of(draw_of(rec), [](std::int32_t x) { return tail(x) >= 5 ? tail(x) : 0; });
}

std::int32_t z_xjhe(const draw_record& rec) {
    const big_test big;
    return sum_if(draw_of(rec), [big](std::int32_t x) { return is_odd(x) && !big(x); });
}
std::int32_t z_djhe(const draw_record& rec) {
    const big_test big;
    return sum_if(draw_of(rec), [big](std::int32_t x) { return is_odd(x) && big(x); });
}
std::int32_t z_xohe(const draw_record& rec) {
    const big_test big;
    return sum_if(draw_of(rec), [big](std::int32_t x) { return is_even(x) && !big(x); });
}
std::int32_t z_dohe(const draw_record& rec) {
    const big_test big;
    return sum_if(draw_of(rec), [big](std::int32_t x) { return is_even(x) && big(x); });
}
std::int32_t z_xzhe(const draw_record& rec) {
    const big_test big;
    return sum_if(draw_of(rec), [big](std::int32_t x) { return is_prime(x) && !big(x); });
}
std::int32_t z_dzhe(const draw_record& rec) {
    const big_test big;
    return sum_if(draw_of(rec), [big](std::int32_t x) { return is_prime(x) && big(x); });
}
std::int32_t z_xhhe(const draw_record& rec) {
    const big_test big;
    return sum_if(draw_of(rec), [big](std::int32_t x) { return !is_prime(x) && !big(x); });
}
std::int32_t z_dhhe(const draw_record& rec) {
    const big_test big;
    return sum_if(draw_of(rec), [big](std::int32_t x) { return !is_prime(x) && big(x); });
}

// ---------------------------------------------------------------- counts

std::int32_t z_jsgs(const draw_record& rec) { return count_if(draw_of(rec), is_odd); }
std::int32_t z_zsgs(const draw_record& rec) { return count_if(draw_of(rec), is_prime); }

std::int32_t z_dsgs(const draw_record& rec) {
    const std::int32_t half = checked_add(checked_sub(main_max, main_min), 1) / 2;
    const std::int32_t low = main_min;
    return count_if(draw_of(rec),
                    [half, low](std::int32_t x) { return checked_add(checked_sub(x, low), 1) > half; });
}

std::int32_t z_ymgs(const draw_record& rec) { return count_if(draw_of(rec), has_yang_tail); }
std::int32_t z_gwgs(const draw_record& rec) { return count_if(draw_of(rec), [](std::int32_t x) { return tail(x) >= 5; }); }

std::int32_t z_wzgs(const draw_record& rec) {
    value_set<10> tails;
    for (std::int32_t x : draw_of(rec)) tails.add(tail(x));
    return tails.count;
}

std::int32_t z_c3y0(const draw_record& rec) { return count_mod(rec, 3, 0); }
std::int32_t z_c3y1(const draw_record& rec) { return count_mod(rec, 3, 1); }
std::int32_t z_c3y2(const draw_record& rec) { return count_mod(rec, 3, 2); }
std::int32_t z_c4y0(const draw_record& rec) { return count_mod(rec, 4, 0); }
std::int32_t z_c4y1(const draw_record& rec) { return count_mod(rec, 4, 1); }
std::int32_t z_c4y2(const draw_record& rec) { return count_mod(rec, 4, 2); }
std::int32_t z_c4y3(const draw_record& rec) { return count_mod(rec, 4, 3); }
std::int32_t z_c5y0(const draw_record& rec) { return count_mod(rec, 5, 0); }
std::int32_t z_c5y1(const draw_record& rec) { return count_mod(rec, 5, 1); }
std::int32_t z_c5y2(const draw_record& rec) { return count_mod(rec, 5, 2); }
std::int32_t z_c5y3(const draw_record& rec) { return count_mod(rec, 5, 3); }
std::int32_t z_c5y4(const draw_record& rec) { return count_mod(rec, 5, 4); }
std::int32_t z_3fq_1qgs(const draw_record& rec) { return zone3_count(rec, 1); }
std::int32_t z_3fq_2qgs(const draw_record& rec) { return zone3_count(rec, 2); }
std::int32_t z_3fq_3qgs(const draw_record& rec) { return zone3_count(rec, 3); }

// ---------------------------------------------------------------- remainders of the tail number

std::int32_t z_c3ys(const draw_record& rec) { return tails_number(rec) % 3; }
std::int32_t z_c4ys(const draw_record& rec) { return tails_number(rec) % 4; }
std::int32_t z_c6ys(const draw_record& rec) { return tails_number(rec) % 6; }
std::int32_t z_c7ys(const draw_record& rec) { return tails_number(rec) % 7; }
std::int32_t z_c8ys(const draw_record& rec) { return tails_number(rec) % 8; }
std::int32_t z_c9ys(const draw_record& rec) { return tails_number(rec) % 9; }

// ---------------------------------------------------------------- gaps, runs and shape

std::int32_t z_zdjj(const draw_record& rec) {
    const draw_numbers d = draw_of(rec);
    std::int32_t best = 1;
    for (int i = 1; i < d.p; ++i)
        best = std::max(best, distance(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(i - 1)]));
    return best;
}

std::int32_t z_zxjj(const draw_record& rec) {
    const draw_numbers d = draw_of(rec);
    std::int32_t best = 999;
    for (int i = 1; i < d.p; ++i)
        best = std::min(best, distance(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(i - 1)]));
    return best;
}

std::int32_t z_jjgs(const draw_record& rec) {
    const draw_numbers d = draw_of(rec);
    if (d.p < 2) return 1;
    value_set<256> gaps;
    for (int i = 1; i < d.p; ++i)
        gaps.add(distance(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(i - 1)]));
    return gaps.count;
}

std::int32_t z_dxmj(const draw_record& rec) { return largest_gap_with_wrap(draw_of(rec)); }

std::int32_t z_zxmj(const draw_record& rec) {
    draw_numbers d = draw_of(rec);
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

std::int32_t z_dds(const draw_record& rec) {
    const draw_numbers d = draw_of(rec);
    std::int32_t n = 0;
    for (int i = 1; i < d.p; ++i)
        if (d.x[static_cast<std::size_t>(i)] != d.x[static_cast<std::size_t>(i - 1)]) ++n;
    return n;
}

std::int32_t z_lmzs(const draw_record& rec) {
    const draw_numbers d = draw_of(rec);
    std::int32_t n = 0;
    for (int i = 1; i < d.p; ++i)
        if (checked_sub(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(i - 1)]) == 1) ++n;
    return n;
}

std::int32_t z_maxlh(const draw_record& rec) {
    const draw_numbers d = draw_of(rec);
    std::int32_t run = 1;
    std::int32_t best = 1;
    for (int i = 1; i < d.p; ++i) {
        run = checked_sub(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(i - 1)]) == 1 ? run + 1 : 1;
        best = std::max(best, run);
    }
    return best;
}

std::int32_t z_jhlx(const draw_record& rec) { return count_adjacent_both(draw_of(rec), is_odd); }
std::int32_t z_ohlx(const draw_record& rec) { return count_adjacent_both(draw_of(rec), is_even); }
std::int32_t z_zhlx(const draw_record& rec) { return count_adjacent_both(draw_of(rec), is_prime); }
std::int32_t z_hhlx(const draw_record& rec) {
    return count_adjacent_both(draw_of(rec), [](std::int32_t x) { return !is_prime(x); });
}

std::int32_t z_ac(const draw_record& rec) {
    const draw_numbers d = draw_of(rec);
    value_set<256> differences;
    for (int i = 0; i < d.p; ++i)
        for (int j = i + 1; j < d.p; ++j)
            differences.add(distance(d.x[static_cast<std::size_t>(i)], d.x[static_cast<std::size_t>(j)]));
    return differences.count;
}

std::int32_t z_sd(const draw_record& rec) {
    const draw_numbers d = draw_of(rec);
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

std::int32_t f_hz(const draw_record& rec) {
    const int p = positions();
    const int e = extras();
    std::int32_t s = 0;
    for (int k = 1; k <= e; ++k) s = checked_add(s, field(rec, p + k));
    return s;
}

std::int32_t f_aver(const draw_record& rec) { return rounded_mean(f_hz(rec), extras()); }

std::int32_t f_cz(const draw_record& rec) {
    const int p = positions();
    return checked_sub(field(rec, p + 2), field(rec, p + 1));
}

}  // namespace of

// The routines at the current period, and their forms over an array of records.
std::int32_t test() { return of::test(current_record()); }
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

template <std::int32_t (*F)(const draw_record&)>
void over_records(const draw_record* records, std::size_t n, std::int32_t* out) {
    for (std::size_t k = 0; k < n; ++k) out[k] = F(records[k]);
}

constexpr std::array<current_draw_forms, 92> forms = {{
    {&test, &of::test, &over_records<&of::test>},
    {&z_num1, &of::z_num1, &over_records<&of::z_num1>},
    {&z_num2, &of::z_num2, &over_records<&of::z_num2>},
    {&z_num3, &of::z_num3, &over_records<&of::z_num3>},
    {&z_num4, &of::z_num4, &over_records<&of::z_num4>},
    {&z_num5, &of::z_num5, &over_records<&of::z_num5>},
    {&z_num6, &of::z_num6, &over_records<&of::z_num6>},
    {&z_num7, &of::z_num7, &over_records<&of::z_num7>},
    {&f_num1, &of::f_num1, &over_records<&of::f_num1>},
    {&f_num2, &of::f_num2, &over_records<&of::f_num2>},
    {&z_hz, &of::z_hz, &over_records<&of::z_hz>},
    {&z_hw, &of::z_hw, &over_records<&of::z_hw>},
    {&z_wh, &of::z_wh, &over_records<&of::z_wh>},
    {&z_aver, &of::z_aver, &over_records<&of::z_aver>},
    {&z_zds, &of::z_zds, &over_records<&of::z_zds>},
    {&z_zxs, &of::z_zxs, &over_records<&of::z_zxs>},
    {&z_kd, &of::z_kd, &over_records<&of::z_kd>},
    {&z_zjs, &of::z_zjs, &over_records<&of::z_zjs>},
    {&z_dxhm, &of::z_dxhm, &over_records<&of::z_dxhm>},
    {&z_zxhm, &of::z_zxhm, &over_records<&of::z_zxhm>},
    {&z_js, &of::z_js, &over_records<&of::z_js>},
    {&z_wjh, &of::z_wjh, &over_records<&of::z_wjh>},
    {&z_fwjh, &of::z_fwjh, &over_records<&of::z_fwjh>},
    {&z_jwh, &of::z_jwh, &over_records<&of::z_jwh>},
    {&z_jshe, &of::z_jshe, &over_records<&of::z_jshe>},
    {&z_oshe, &of::z_oshe, &over_records<&of::z_oshe>},
    {&z_zshe, &of::z_zshe, &over_records<&of::z_zshe>},
    {&z_hshe, &of::z_hshe, &over_records<&of::z_hshe>},
    {&z_dxqdshe, &of::z_dxqdshe, &over_records<&of::z_dxqdshe>},
    {&z_dxqxshe, &of::z_dxqxshe, &over_records<&of::z_dxqxshe>},
    {&z_dzxqxshe, &of::z_dzxqxshe, &over_records<&of::z_dzxqxshe>},
    {&z_dzxqzshe, &of::z_dzxqzshe, &over_records<&of::z_dzxqzshe>},
    {&z_dzxqdshe, &of::z_dzxqdshe, &over_records<&of::z_dzxqdshe>},
    {&z_c3yshe, &of::z_c3yshe, &over_records<&of::z_c3yshe>},
    {&z_c4yshe, &of::z_c4yshe, &over_records<&of::z_c4yshe>},
    {&z_c5yshe, &of::z_c5yshe, &over_records<&of::z_c5yshe>},
    {&z_0lhe, &of::z_0lhe, &over_records<&of::z_0lhe>},
    {&z_1lhe, &of::z_1lhe, &over_records<&of::z_1lhe>},
    {&z_2lhe, &of::z_2lhe, &over_records<&of::z_2lhe>},
    {&z_gwhe, &of::z_gwhe, &over_records<&of::z_gwhe>},
    {&z_xjhe, &of::z_xjhe, &over_records<&of::z_xjhe>},
    {&z_djhe, &of::z_djhe, &over_records<&of::z_djhe>},
    {&z_xohe, &of::z_xohe, &over_records<&of::z_xohe>},
    {&z_dohe, &of::z_dohe, &over_records<&of::z_dohe>},
    {&z_xzhe, &of::z_xzhe, &over_records<&of::z_xzhe>},
    {&z_dzhe, &of::z_dzhe, &over_records<&of::z_dzhe>},
    {&z_xhhe, &of::z_xhhe, &over_records<&of::z_xhhe>},
    {&z_dhhe, &of::z_dhhe, &over_records<&of::z_dhhe>},
    {&z_jsgs, &of::z_jsgs, &over_records<&of::z_jsgs>},
    {&z_zsgs, &of::z_zsgs, &over_records<&of::z_zsgs>},
    {&z_dsgs, &of::z_dsgs, &over_records<&of::z_dsgs>},
    {&z_ymgs, &of::z_ymgs, &over_records<&of::z_ymgs>},
    {&z_gwgs, &of::z_gwgs, &over_records<&of::z_gwgs>},
    {&z_wzgs, &of::z_wzgs, &over_records<&of::z_wzgs>},
    {&z_c3y0, &of::z_c3y0, &over_records<&of::z_c3y0>},
    {&z_c3y1, &of::z_c3y1, &over_records<&of::z_c3y1>},
    {&z_c3y2, &of::z_c3y2, &over_records<&of::z_c3y2>},
    {&z_c4y0, &of::z_c4y0, &over_records<&of::z_c4y0>},
    {&z_c4y1, &of::z_c4y1, &over_records<&of::z_c4y1>},
    {&z_c4y2, &of::z_c4y2, &over_records<&of::z_c4y2>},
    {&z_c4y3, &of::z_c4y3, &over_records<&of::z_c4y3>},
    {&z_c5y0, &of::z_c5y0, &over_records<&of::z_c5y0>},
    {&z_c5y1, &of::z_c5y1, &over_records<&of::z_c5y1>},
    {&z_c5y2, &of::z_c5y2, &over_records<&of::z_c5y2>},
    {&z_c5y3, &of::z_c5y3, &over_records<&of::z_c5y3>},
    {&z_c5y4, &of::z_c5y4, &over_records<&of::z_c5y4>},
    {&z_3fq_1qgs, &of::z_3fq_1qgs, &over_records<&of::z_3fq_1qgs>},
    {&z_3fq_2qgs, &of::z_3fq_2qgs, &over_records<&of::z_3fq_2qgs>},
    {&z_3fq_3qgs, &of::z_3fq_3qgs, &over_records<&of::z_3fq_3qgs>},
    {&z_c3ys, &of::z_c3ys, &over_records<&of::z_c3ys>},
    {&z_c4ys, &of::z_c4ys, &over_records<&of::z_c4ys>},
    {&z_c6ys, &of::z_c6ys, &over_records<&of::z_c6ys>},
    {&z_c7ys, &of::z_c7ys, &over_records<&of::z_c7ys>},
    {&z_c8ys, &of::z_c8ys, &over_records<&of::z_c8ys>},
    {&z_c9ys, &of::z_c9ys, &over_records<&of::z_c9ys>},
    {&z_zdjj, &of::z_zdjj, &over_records<&of::z_zdjj>},
    {&z_zxjj, &of::z_zxjj, &over_records<&of::z_zxjj>},
    {&z_jjgs, &of::z_jjgs, &over_records<&of::z_jjgs>},
    {&z_dxmj, &of::z_dxmj, &over_records<&of::z_dxmj>},
    {&z_zxmj, &of::z_zxmj, &over_records<&of::z_zxmj>},
    {&z_dds, &of::z_dds, &over_records<&of::z_dds>},
    {&z_lmzs, &of::z_lmzs, &over_records<&of::z_lmzs>},
    {&z_maxlh, &of::z_maxlh, &over_records<&of::z_maxlh>},
    {&z_jhlx, &of::z_jhlx, &over_records<&of::z_jhlx>},
    {&z_ohlx, &of::z_ohlx, &over_records<&of::z_ohlx>},
    {&z_zhlx, &of::z_zhlx, &over_records<&of::z_zhlx>},
    {&z_hhlx, &of::z_hhlx, &over_records<&of::z_hhlx>},
    {&z_ac, &of::z_ac, &over_records<&of::z_ac>},
    {&z_sd, &of::z_sd, &over_records<&of::z_sd>},
    {&f_hz, &of::f_hz, &over_records<&of::f_hz>},
    {&f_aver, &of::f_aver, &over_records<&of::f_aver>},
    {&f_cz, &of::f_cz, &over_records<&of::f_cz>},
}};

}  // namespace

const current_draw_forms* forms_of(indicator_callback routine) {
    for (const current_draw_forms& f : forms)
        if (f.routine == routine) return &f;
    return nullptr;
}
}  // namespace builtin
}  // namespace luvaro
