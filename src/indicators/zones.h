#pragma once
// Zones of the main-number range and the grouped value order.
//
// A zone table splits main_min..main_max into N zones (N = 2..15) of nearly
// equal size, the last ones one number wider. The grouped value order lays the
// integers of a range out in groups by a class (all in order; prime first; by
// remainder) so that a grid can show its rows in that order.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace luvaro {

inline constexpr int min_zone_count = 2;
inline constexpr int max_zone_count = 15;

// Bounds b[0..count]: zone i (1..count) holds b[i-1] + 1 .. b[i].
struct zone_table {
    std::int32_t count = 0;
    std::array<std::int32_t, max_zone_count + 1> bounds{};

    // Bound i; outside 0..count is a range error (never a read of an unset bound).
    std::int32_t bound(int i) const;
    // First and last number of zone (1..count); another zone is a range error.
    std::int32_t zone_low(int zone) const { return bound(zone - 1) + 1; }
    std::int32_t zone_high(int zone) const { return bound(zone); }
    // The zone (1..count) that holds value; 0 when value lies outside all zones.
    int zone_of(std::int32_t value) const;
};

// Splits lo..hi into n zones: b[0] = lo - 1, b[i] = b[i-1] + size div n, plus 1
// for the last size mod n zones (size = hi - lo + 1). Writes bounds[0..n].
// n = 0 is a division error; a negative n or bounds shorter than n + 1 a range
// error; overflow of the bounds an overflow error.
void split_zones(std::int32_t n, std::int32_t lo, std::int32_t hi, std::span<std::int32_t> bounds);

// Fills zone_tables[2..15] over main_min..main_max. Run once the game is known.
void build_zone_tables();

// The table for n zones (2..15); another n is a range error. Valid after
// build_zone_tables.
const zone_table& zone_table_for(int n);
inline const zone_table& zone_table_2() { return zone_table_for(2); }
inline const zone_table& zone_table_3() { return zone_table_for(3); }
inline const zone_table& zone_table_4() { return zone_table_for(4); }
inline const zone_table& zone_table_5() { return zone_table_for(5); }

// ---------------------------------------------------------------- value order

inline constexpr int value_order_max_groups = 20;
inline constexpr int value_order_group_capacity = 2000;

// The grouped order of the integers of one range (groups and entries 1-based).
struct value_order_table {
    std::uint8_t group_count = 0;  // groups in use, 0..20
    std::array<std::int32_t, value_order_max_groups + 1> entry_counts{};  // [1..20]
    std::array<std::array<std::int32_t, value_order_group_capacity + 1>, value_order_max_groups + 1>
        entries{};  // [group][1..entry_counts[group]]
    std::array<std::int32_t, value_order_max_groups + 1> totals{};  // totals[g] = counts of groups 1..g; totals[0] = 0
};

// Rebuilds the global value order for the integers first..last:
//   mode 0      one group, ascending;
//   mode 1      prime integers (1 counts, 0 and negatives do not), then the others;
//   mode 2..20  mode groups by remainder mod mode, remainder 0 first (a negative
//               integer goes by its non-negative remainder: -1 mod 3 is 2);
//   above 20    no group at all.
// Integers ascend within each group. More than 2000 integers in one group is a
// range error, after which the order is empty (no group).
void build_value_order(std::uint8_t mode, std::int32_t first, std::int32_t last);

// The integer shown at place k (1-based) of the order built last; 1 when the
// order has no group. k outside 1..(integers in the order) is a range error.
std::int32_t value_at_order_place(std::int32_t k);
inline std::int32_t value_at_order_position(std::int32_t k) { return value_at_order_place(k); }

// The whole order built last, place 1 first.
std::vector<std::int32_t> grouped_value_order();

}  // namespace luvaro
