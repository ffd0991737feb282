/*
 * Checks how a range of numbers is cut into zones and how its values are put into a grouped order.
 * split_zones writes bounds into a buffer of the caller, while build_zone_tables takes the range
 * from main_min and main_max and fills shared tables. build_value_order likewise fills the shared
 * value_order, which is then read by place or as a whole list. A build therefore has to come
 * before the reads, and again after the range or mode changes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// The code under test works on globals, so they are reset on both sides: before a test so that it
// does not depend on what ran earlier, and after it so that its settings do not reach other tests.
class zones_test : public ::testing::Test {
protected:
    void SetUp() override {
        reset_data_globals();
        reset_indicator_globals();
    }
    void TearDown() override {
        reset_data_globals();
        reset_indicator_globals();
    }
};

std::vector<std::int32_t> split(std::int32_t n, std::int32_t lo, std::int32_t hi) {
    std::array<std::int32_t, 16> b{};
    // The filler makes a bound that was never written stand out in the comparison. Sixteen places
    // are enough for 15 zones, the largest n this helper can take.
    b.fill(12345);
    split_zones(n, lo, hi, b);
    return {b.begin(), b.begin() + n + 1};
}

struct split_case {
    std::int32_t n, lo, hi;
    std::vector<std::int32_t> bounds;
};

// Bound k is the last value of zone k, and bound 0 is the low end minus one. Numbers left over go
// to the last zones: 1..35 in four zones is 4 * 8 + 3, so the sizes are 8, 9, 9 and 9 and the
// bounds 0, 8, 17, 26, 35.
TEST_F(zones_test, split_zones_gives_the_worked_examples) {
    const split_case cases[] = {
        {3, 0, 9, {-1, 2, 5, 9}},
        {2, 0, 9, {-1, 4, 9}},
        {3, 1, 33, {0, 11, 22, 33}},
        {2, 1, 33, {0, 16, 33}},
        {4, 1, 35, {0, 8, 17, 26, 35}},
        {4, 0, 9, {-1, 1, 3, 6, 9}},          // 0-1, 2-3, 4-6, 7-9
        {5, 0, 9, {-1, 1, 3, 5, 7, 9}},       // five zones of two digits
        {3, 0, 1, {-1, -1, 0, 1}},            // fewer numbers than zones: empty leading zones
        {15, 1, 16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(split(c.n, c.lo, c.hi), c.bounds) << c.n << " zones over " << c.lo << ".." << c.hi;
    }
}

TEST_F(zones_test, split_zones_refuses_what_it_cannot_hold) {
    std::array<std::int32_t, 4> small{};
    EXPECT_THROW(split_zones(4, 0, 9, small), range_error);  // five bounds do not fit
    EXPECT_NO_THROW(split_zones(3, 0, 9, small));
    // No zones at all is reported as a division by zero, a negative count as a range error; the
    // two types are kept apart.
    EXPECT_THROW(split_zones(0, 0, 9, small), zero_divide_error);
    EXPECT_THROW(split_zones(-1, 0, 9, small), range_error);
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // The distance between these ends does not fit a 32-bit integer, so it has to be refused
    // instead of wrapping round.
    EXPECT_THROW(split_zones(2, lowest, highest, small), overflow_error);
}

TEST_F(zones_test, build_zone_tables_covers_two_to_fifteen_zones_of_the_game) {
    main_min = 0;
    main_max = 9;
    build_zone_tables();
    EXPECT_EQ(zone_table_2().bound(1), 4);  // small 0..4, big 5..9
    EXPECT_EQ(zone_table_3().bound(1), 2);
    EXPECT_EQ(zone_table_3().bound(2), 5);
    EXPECT_EQ(zone_table_5().bound(4), 7);
    // Ten values over fifteen zones leave 15 - 10 = 5 empty zones in front, whose bounds stay at
    // -1; zone 6 is the first to hold a value, the 0.
    const zone_table& t15 = zone_table_for(15);
    EXPECT_EQ(t15.count, 15);
    EXPECT_EQ(t15.bound(0), -1);
    EXPECT_EQ(t15.bound(15), 9);
    EXPECT_EQ(t15.bound(5), -1);  // the first five zones are empty
    EXPECT_EQ(t15.bound(6), 0);

    main_min = 1;
    main_max = 33;
    // New limits reach the tables only through another build.
    build_zone_tables();
    EXPECT_EQ(zone_table_2().bound(1), 16);
    EXPECT_EQ(zone_table_2().zone_of(16), 1);
    EXPECT_EQ(zone_table_2().zone_of(17), 2);
    // A zone starts one above the bound before it: 11 + 1 = 12, up to its own bound 22.
    EXPECT_EQ(zone_table_3().zone_low(2), 12);
    EXPECT_EQ(zone_table_3().zone_high(2), 22);
    // Zone numbers start at 1, so 0 is free to mean outside the range, below it as well as above.
    EXPECT_EQ(zone_table_3().zone_of(0), 0);
    EXPECT_EQ(zone_table_3().zone_of(34), 0);
}

TEST_F(zones_test, a_zone_above_the_zone_count_is_a_range_error) {
    main_min = 0;
    main_max = 9;
    build_zone_tables();
    // Three zones have the bounds 0 to 3. Bound 0 exists but zone 0 does not, which is why
    // zone_low(0) is refused below.
    EXPECT_THROW((void)zone_table_3().bound(4), range_error);
    EXPECT_THROW((void)zone_table_3().bound(-1), range_error);
    EXPECT_THROW((void)zone_table_3().zone_high(4), range_error);
    EXPECT_THROW((void)zone_table_3().zone_low(0), range_error);
    EXPECT_THROW((void)zone_table_for(1), range_error);
    EXPECT_THROW((void)zone_table_for(16), range_error);
}

TEST_F(zones_test, value_order_groups_the_range_by_its_mode) {
    // Mode 0 keeps the plain order, mode 1 puts primes before the rest, and modes from 2 to 20
    // group by the remainder of that divisor, ascending within a group. Mode 20 over 0..21 starts
    // with 0, 20 and then 1, 21.
    struct order_case {
        std::uint8_t mode;
        std::int32_t first, last;
        std::vector<std::int32_t> order;
    };
    const order_case cases[] = {
        {0, 0, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {1, 1, 10, {1, 2, 3, 5, 7, 4, 6, 8, 9, 10}},
        {1, 0, 4, {1, 2, 3, 0, 4}},                      // 0 is not prime
        {2, 0, 9, {0, 2, 4, 6, 8, 1, 3, 5, 7, 9}},       // even first
        {3, 0, 9, {0, 3, 6, 9, 1, 4, 7, 2, 5, 8}},
        {20, 0, 21, {0, 20, 1, 21, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {3, -3, 2, {-3, 0, -2, 1, -1, 2}},               // by the non-negative remainder
        {1, -2, 2, {1, 2, -2, -1, 0}},                   // negatives are not prime
    };
    for (const auto& c : cases) {
        build_value_order(c.mode, c.first, c.last);
        // The cast prints the mode as a number; a std::uint8_t would go to the stream as a
        // character.
        EXPECT_EQ(grouped_value_order(), c.order) << "mode " << int(c.mode);
        for (std::size_t k = 0; k < c.order.size(); ++k) {
            // Places count from 1, the vector from 0.
            EXPECT_EQ(value_at_order_place(static_cast<std::int32_t>(k + 1)), c.order[k]);
        }
    }
}

TEST_F(zones_test, value_order_keeps_group_counts_and_running_totals) {
    build_value_order(3, 0, 9);
    EXPECT_EQ(value_order.group_count, 3);
    // Groups are numbered from 1, so remainder 0 is group 1 with 0, 3, 6 and 9. A total is the
    // last place of its group: 4, then 4 + 3 = 7, then 10.
    EXPECT_EQ(value_order.entry_counts[1], 4);
    EXPECT_EQ(value_order.entry_counts[2], 3);
    EXPECT_EQ(value_order.entry_counts[3], 3);
    EXPECT_EQ(value_order.totals[1], 4);
    EXPECT_EQ(value_order.totals[2], 7);
    EXPECT_EQ(value_order.totals[3], 10);

    // a mode of 7 over 0..3 has seven groups, three of them empty
    build_value_order(7, 0, 3);
    EXPECT_EQ(value_order.group_count, 7);
    // The empty groups add nothing, so the total stays at 4 up to the last group, and place 4
    // still finds the 3.
    EXPECT_EQ(value_order.totals[7], 4);
    EXPECT_EQ(value_at_order_place(4), 3);
}

TEST_F(zones_test, value_order_of_mode_zero_gives_k_minus_one) {
    build_value_order(0, 0, 9);
    for (std::int32_t k = 1; k <= 10; ++k) EXPECT_EQ(value_at_order_place(k), k - 1);
    EXPECT_THROW((void)value_at_order_place(0), range_error);
    EXPECT_THROW((void)value_at_order_place(11), range_error);
}

TEST_F(zones_test, value_order_above_mode_twenty_has_no_group) {
    // An order with groups is built first, so the checks show that mode 25 clears it.
    build_value_order(3, 0, 9);
    build_value_order(25, 0, 9);
    EXPECT_EQ(value_order.group_count, 0);
    EXPECT_TRUE(grouped_value_order().empty());
    // Without groups the lookup answers 1 for each of these places and does not throw, unlike an
    // order whose groups are empty.
    for (std::int32_t k : {-5, 0, 1, 7, 1000}) EXPECT_EQ(value_at_order_place(k), 1);
}

TEST_F(zones_test, a_group_of_more_than_two_thousand_is_a_range_error) {
    EXPECT_NO_THROW(build_value_order(0, 1, 2000));
    EXPECT_EQ(value_at_order_place(2000), 2000);
    EXPECT_THROW(build_value_order(0, 1, 2001), range_error);
    EXPECT_EQ(value_order.group_count, 0);  // no half-built order is left behind
    // The limit is per group, not for the whole range: 4000 values pass in two groups, while
    // 0..4000 has 2001 even ones and is refused.
    EXPECT_NO_THROW(build_value_order(2, 0, 3999));  // 2000 even and 2000 odd
    EXPECT_THROW(build_value_order(2, 0, 4000), range_error);
    // the range ends at the largest integer without running past it
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // A loop that steps past the last value before comparing would overflow here.
    build_value_order(0, highest - 1, highest);
    EXPECT_EQ(grouped_value_order(), (std::vector<std::int32_t>{highest - 1, highest}));
}

TEST_F(zones_test, an_empty_range_gives_empty_groups) {
    // The high end lies below the low end, so the three groups exist but hold nothing, and even
    // place 1 is out of range.
    build_value_order(3, 5, 4);
    EXPECT_EQ(value_order.group_count, 3);
    EXPECT_TRUE(grouped_value_order().empty());
    EXPECT_THROW((void)value_at_order_place(1), range_error);
}

}  // namespace
}  // namespace luvaro
