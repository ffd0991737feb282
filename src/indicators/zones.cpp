/*
 * Divides the main-number range into zones and lays a range of integers out in groups.
 * build_zone_tables runs one split per zone count, and zone_table_for hands out the results.
 * build_value_order fills the group lists and their running totals, which value_at_order_place
 * uses to turn a place into an integer. Both results are global, so the build functions have to
 * run before the lookups, and again when their ranges change.
 */
#include "indicators/zones.h"

#include "data/data_globals.h"
#include "indicators/builtin_indicators.h"
#include "indicators/indicator_globals.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {

std::int32_t zone_table::bound(int i) const {
    check_index(i, 0, count);
    return bounds[static_cast<std::size_t>(i)];
}

int zone_table::zone_of(std::int32_t value) const {
    for (int i = 1; i <= count; ++i) {
        if (value > bounds[static_cast<std::size_t>(i - 1)] && value <= bounds[static_cast<std::size_t>(i)]) return i;
    }
    return 0;
}

void split_zones(std::int32_t n, std::int32_t lo, std::int32_t hi, std::span<std::int32_t> bounds) {
    if (n < 0) throw range_error("分区数无效");
    std::int32_t size = checked_add(checked_sub(hi, lo), 1);
    std::int32_t q = checked_div(size, n);
    std::int32_t r = checked_mod(size, n);
    // Checked before the first write, so a span that is too short is left untouched.
    check_index(n, 0, static_cast<long long>(bounds.size()) - 1);
    bounds[0] = checked_sub(lo, 1);
    for (std::int32_t i = 1; i <= n; ++i) {
        std::int32_t b = checked_add(bounds[static_cast<std::size_t>(i - 1)], q);
        // Holds for the last r zones. Splitting 1..33 into 5 gives q = 6 and r = 3, hence bounds
        // 0, 6, 12, 19, 26, 33.
        if (n - i < r) b = checked_add(b, 1);
        bounds[static_cast<std::size_t>(i)] = b;
    }
}

void build_zone_tables() {
    for (int n = min_zone_count; n <= max_zone_count; ++n) {
        zone_table& t = zone_tables[static_cast<std::size_t>(n)];
        split_zones(n, main_min, main_max, t.bounds);
        t.count = n;
    }
}

const zone_table& zone_table_for(int n) {
    check_index(n, min_zone_count, max_zone_count);
    return zone_tables[static_cast<std::size_t>(n)];
}

void build_value_order(std::uint8_t mode, std::int32_t first, std::int32_t last) {
    value_order_table& t = value_order;
    // Stays 0 until the lists and totals are complete, so an exception on the way leaves an empty
    // order.
    t.group_count = 0;
    t.entry_counts.fill(0);
    t.totals.fill(0);
    if (mode > value_order_max_groups) return;

    const int groups = mode == 0 ? 1 : (mode == 1 ? 2 : mode);
    auto group_of = [mode](std::int32_t p) -> int {
        if (mode == 0) return 1;
        if (mode == 1) return is_prime(p) ? 1 : 2;
        int rest = p % mode;
        // The % operator takes the sign of the dividend: -1 % 3 is -1, which becomes 2 and so
        // group 3.
        if (rest < 0) rest += mode;
        return rest + 1;
    };
    // The 64-bit counter lets the loop end when last is the largest 32-bit integer.
    for (std::int64_t p = first; p <= last; ++p) {
        const auto value = static_cast<std::int32_t>(p);
        const auto g = static_cast<std::size_t>(group_of(value));
        if (t.entry_counts[g] >= value_order_group_capacity) {
            t.entry_counts.fill(0);
            throw range_error("分组中的数值超过2000个");
        }
        t.entries[g][static_cast<std::size_t>(++t.entry_counts[g])] = value;
    }
    for (int g = 1; g <= groups; ++g) {
        t.totals[static_cast<std::size_t>(g)] =
            t.totals[static_cast<std::size_t>(g - 1)] + t.entry_counts[static_cast<std::size_t>(g)];
    }
    t.group_count = static_cast<std::uint8_t>(groups);
}

std::int32_t value_at_order_place(std::int32_t k) {
    const value_order_table& t = value_order;
    if (t.group_count == 0) return 1;
    check_index(k, 1, t.totals[t.group_count]);
    int g = 1;
    while (t.totals[static_cast<std::size_t>(g)] < k) ++g;
    return t.entries[static_cast<std::size_t>(g)][static_cast<std::size_t>(k - t.totals[static_cast<std::size_t>(g - 1)])];
}

std::vector<std::int32_t> grouped_value_order() {
    const value_order_table& t = value_order;
    std::vector<std::int32_t> order;
    for (int g = 1; g <= t.group_count; ++g) {
        const auto gi = static_cast<std::size_t>(g);
        for (std::int32_t i = 1; i <= t.entry_counts[gi]; ++i) order.push_back(t.entries[gi][static_cast<std::size_t>(i)]);
    }
    return order;
}

}  // namespace luvaro
