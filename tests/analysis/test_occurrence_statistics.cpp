// The occurrence and itemised statistics pages: tallies, orders, classes and
// zones on short series, and the tally of z_hz over the real 福彩3D history.
#include <gtest/gtest.h>

#include "analysis/analysis_globals.h"
#include "analysis/analysis_history_test.h"
#include "analysis/occurrence_statistics.h"
#include "analysis/value_column.h"
#include "data/data_globals.h"

namespace luvaro {
namespace {

using values = std::vector<std::int32_t>;

// Both ends of a record_window are inclusive, so 5..9 holds 5 records. The recent window ends at
// the last record and starts at count - n + 1 but never before 1: 8729 - 100 + 1 = 8630. An empty
// history gives size 0 as well.
TEST(occurrence_statistics, windows_of_recent_and_custom_draws) {
    EXPECT_EQ(recent_window(30, 100), (record_window{1, 30}));  // 近100 of 30 draws counts all 30
    EXPECT_EQ(recent_window(8729, 100), (record_window{8630, 8729}));
    EXPECT_EQ(custom_window(5, 9).size(), 5);
    EXPECT_EQ(custom_window(9, 5).size(), 0);  // a to issue before the from issue counts nothing
    EXPECT_EQ(recent_window(0, 100).size(), 0);
}

TEST(occurrence_statistics, the_tally_counts_each_value_in_its_slot) {
    // There is one slot for each value 0..2000, so until the slots are ordered a value is also its
    // index. The inputs -1 and 2001 lie one step outside either end.
    const auto slots = tally_values(values{3, 3, 5, -1, 2001, 2000});
    ASSERT_EQ(slots.size(), 2001u);
    EXPECT_EQ(slots[3], (tally_slot{3, 2}));
    EXPECT_EQ(slots[5], (tally_slot{5, 1}));
    EXPECT_EQ(slots[4], (tally_slot{4, 0}));
    EXPECT_EQ(slots[2000], (tally_slot{2000, 1}));
    EXPECT_EQ(slots[0], (tally_slot{0, 0}));  // -1 and 2001 are not tallied anywhere
}

TEST(occurrence_statistics, orders_are_stable_within_the_range) {
    auto slots = tally_values(values{3, 3, 5, 12});
    // The slots are reordered in place, so afterwards an index in 0..9 no longer gives the value.
    // 3 was drawn twice and 5 once; the eight values with count 0 tie and keep their rising order.
    order_slots(slots, 0, 9, tally_order::descending);
    const values expected_desc{3, 5, 0, 1, 2, 4, 6, 7, 8, 9};
    for (std::size_t i = 0; i < expected_desc.size(); ++i) EXPECT_EQ(slots[i].value, expected_desc[i]) << i;
    EXPECT_EQ(slots[0].count, 2);
    EXPECT_EQ(slots[12], (tally_slot{12, 1}));  // outside the range: untouched
    // The tally is built again because a stable order depends on how ties stood before the sort.
    slots = tally_values(values{3, 3, 5});
    order_slots(slots, 0, 9, tally_order::ascending);
    const values expected_asc{0, 1, 2, 4, 6, 7, 8, 9, 5, 3};
    for (std::size_t i = 0; i < expected_asc.size(); ++i) EXPECT_EQ(slots[i].value, expected_asc[i]) << i;
    // The regular order leaves the slots by value, so all 2001 of them must equal a fresh tally.
    auto regular = tally_values(values{3, 3, 5});
    order_slots(regular, 0, 9, tally_order::regular);
    EXPECT_EQ(regular, tally_values(values{3, 3, 5}));
}

TEST(occurrence_statistics, zones_split_the_range_with_the_wider_zones_last) {
    struct row {
        std::int32_t lo, hi, zones;
        std::string line;
    };
    // Each zone gets the whole quotient of values and the remainder goes to the end: 1..16 has 16
    // values, 16 / 3 = 5 with 1 left over, so the zones hold 5, 5 and 6.
    const row rows[] = {
        {0, 9, 3, "第1分区<0..2>;  第2分区<3..5>;  第3分区<6..9>;  "},
        {1, 16, 3, "第1分区<1..5>;  第2分区<6..10>;  第3分区<11..16>;  "},
        {0, 9, 2, "第1分区<0..4>;  第2分区<5..9>;  "},
        {0, 27, 4, "第1分区<0..6>;  第2分区<7..13>;  第3分区<14..20>;  第4分区<21..27>;  "},
    };
    for (const row& r : rows) EXPECT_EQ(zone_line(r.lo, r.hi, r.zones), r.line) << r.lo << ".." << r.hi;
    // Entry k is the last value of zone k and entry 0 is lo - 1, so zone k covers bounds[k - 1] +
    // 1 to bounds[k]. Sixteen zones therefore need 17 entries.
    const auto one_each = zone_bounds(1, 16, 16);
    for (std::int32_t k = 0; k <= 16; ++k) EXPECT_EQ(one_each[static_cast<std::size_t>(k)], k);
    const std::string text = zone_dialog_text(0, 9, 3);
    EXPECT_EQ(text, "(3分区的分区设定)\n第1分区<0..2>;  第2分区<3..5>;  第3分区<6..9>;  \n\n");
    // Without a zone count the text holds a block for several counts, starting with 2 at position
    // 0 and reaching 15, even though 0..9 has only ten values.
    const std::string all = zone_dialog_text(0, 9);
    EXPECT_EQ(all.find("(2分区的分区设定)"), 0u);
    EXPECT_NE(all.find("(15分区的分区设定)"), std::string::npos);
    EXPECT_EQ(all.find("(16分区"), std::string::npos);
}

TEST(occurrence_statistics, classes_of_the_itemised_page) {
    struct row {
        item_split split;
        // parts is the divisor for remainders and the number of zones for zones; the two-class
        // splits are given 0.
        std::int32_t parts, lo, hi;
        values series;
        // The number of the first class: zones count from 1, the other splits from 0.
        std::int32_t first;
        values counts;
        std::vector<std::string> labels;
    };
    // In the prime row 1 counts as prime, so 1, 2 and 7 stand against 0, 4 and 9. In the negative
    // row -1 is dropped, but -3 % 3 is 0 in C++, so -3 still lands in 余0.
    const row rows[] = {
        {item_split::odd_even, 0, 0, 9, {1, 2, 3, 0, 7}, 0, {3, 2}, {"奇", "偶"}},
        {item_split::prime_composite, 0, 0, 9, {0, 1, 2, 4, 9, 7}, 0, {3, 3}, {"质", "合"}},
        {item_split::remainder, 3, 0, 8, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0, {3, 3, 3}, {"余0", "余1", "余2"}},
        // negative values have a negative remainder: counted nowhere
        {item_split::remainder, 3, -5, 5, {-1, -3, 4}, 0, {1, 1, 0}, {"余0", "余1", "余2"}},
        // zones of 1..16: below the range in zone 1, above it in none
        {item_split::zones, 3, 1, 16, {0, 5, 6, 10, 11, 16, 17}, 1, {2, 2, 2}, {"1区", "2区", "3区"}},
    };
    for (const row& r : rows) {
        const item_counts c = count_items(r.series, r.split, r.parts, r.lo, r.hi);
        EXPECT_EQ(c.first, r.first);
        EXPECT_EQ(c.counts, r.counts);
        EXPECT_EQ(c.labels, r.labels);
    }
    // An empty series still gets a label for each class, here 余0 to 余34.
    EXPECT_EQ(count_items(values{}, item_split::remainder, 35, 0, 27).labels.back(), "余34");
}

using occurrence_history_test = test::analysis_history_test;

TEST_F(occurrence_history_test, custom_windows_run_between_the_records_of_two_issues) {
    set_draws({{1}, {2}, {3}, {4}, {5}, {6}});  // issues 1..6
    // The cursor is set away from both ends so that a lookup that moved it and did not put it back
    // would show at the end of the test.
    working_draw_data.SetRecNo(4);
    struct row {
        std::int32_t from, to;
        record_window window;
    };
    // Two kinds of empty result are told apart: reversed issues that both exist keep their
    // records, as {5, 2}, while an issue that is not found gives {1, 0}.
    const row rows[] = {
        {2, 5, {2, 5}},
        {6, 6, {6, 6}},
        {1, 6, {1, 6}},
        {5, 2, {5, 2}},  // a to issue before the from issue: no records
        {7, 5, {1, 0}},  // an issue not in the history: no records
        {2, 0, {1, 0}},
    };
    for (const row& r : rows) EXPECT_EQ(issue_window(r.from, r.to), r.window) << r.from << ".." << r.to;
    EXPECT_EQ(issue_window(5, 2).size(), 0);
    EXPECT_EQ(working_draw_data.RecNo(), 4);  // the cursor stays
}

TEST_F(occurrence_history_test, the_sum_tally_of_the_real_history_equals_a_plain_count) {
    ASSERT_NO_FATAL_FAILURE(open_shipped_history());
    const std::int32_t count = working_draw_data.RecordCount();
    // This fills column 10, which window_values reads below, so it has to succeed before anything
    // is tallied.
    ASSERT_TRUE(load_formula_column("z_hz", 10, std::nullopt, std::nullopt));
    for (const std::int32_t n : {100, count}) {
        const auto slots = tally_values(window_values(10, recent_window(count, n)));
        // A sum of three digits runs from 0 to 27, hence 28 counters. The loop indexes them
        // without a range check.
        std::int32_t plain[28] = {};
        for (std::int32_t r = count - n + 1; r <= count; ++r) {
            working_draw_data.SetRecNo(r);
            ++plain[working_draw_data.FieldValue(1) + working_draw_data.FieldValue(2) + working_draw_data.FieldValue(3)];
        }
        std::int32_t total = 0;
        for (std::int32_t v = 0; v <= 27; ++v) {
            EXPECT_EQ(slots[static_cast<std::size_t>(v)].count, plain[v]) << "value " << v << " over " << n;
            total += slots[static_cast<std::size_t>(v)].count;
        }
        // The counts adding up to n shows that no draw of the window fell outside 0..27 or was
        // counted twice.
        EXPECT_EQ(total, n);
    }
}

}  // namespace
}  // namespace luvaro
