// The omission distribution grid: gaps and statistics of each value over an
// area, the column orders and zones, and z_hz over the real 福彩3D history
// against an independent loop.
#include <gtest/gtest.h>

#include "analysis/analysis_globals.h"
#include "analysis/analysis_history_test.h"
#include "analysis/occurrence_statistics.h"
#include "analysis/omission_distribution.h"
#include "analysis/value_column.h"
#include "data/data_globals.h"

namespace luvaro {
namespace {

using values = std::vector<std::int32_t>;

// Twenty draws where 7 is drawn at the 3rd and the 10th; the others are 0.
values hits_at_3_and_10() {
    values v(20, 0);
    v[2] = 7;
    v[9] = 7;
    return v;
}

TEST(omission_distribution, a_value_hit_at_3_and_10_of_20) {
    const values area = hits_at_3_and_10();
    const auto stats = compute_value_stats(area, 0, 9);
    ASSERT_EQ(stats.size(), 10u);
    // gaps 2 and 6; the ten draws after the last hit do not count as an omission
    EXPECT_EQ(stats[7], (value_stat{2, 6, 4, 6}));
    // a value that never occurs: largest = the area's length
    EXPECT_EQ(stats[5], (value_stat{0, 20, 0, 0}));
    // 0 is drawn 18 times; its gaps are 0 except 1 after each 7
    EXPECT_EQ(stats[0], (value_stat{18, 1, 0, 0}));

    const omission_table t = build_omission_table(area, 0, 9, 0);
    ASSERT_EQ(t.rows.size(), 20u);
    EXPECT_EQ(t.stats[7], (value_stat{2, 6, 4, 6}));
    EXPECT_EQ(t.current[7], 10);  // 本次遗漏
    EXPECT_EQ(t.current[0], 0);   // the last draw hit 0
    EXPECT_EQ(t.rows[0].cells[7], 1);
    EXPECT_EQ(t.rows[1].cells[7], 2);
    EXPECT_EQ(t.rows[2].hit, 7);
    EXPECT_EQ(t.rows[2].cells[7], 7);
    EXPECT_EQ(t.rows[3].cells[7], 1);  // the row after a hit shows 1
    EXPECT_EQ(t.rows[19].cells[7], 10);
}

TEST(omission_distribution, row_one_shows_one_everywhere_but_the_hit) {
    const omission_table t = build_omission_table(values{4, 4, 2}, 0, 9, 0);
    for (std::size_t c = 0; c < 10; ++c) EXPECT_EQ(t.rows[0].cells[c], c == 4 ? 4 : 1) << c;
    EXPECT_EQ(t.rows[1].cells[2], 2);
    EXPECT_EQ(t.rows[2].cells[4], 1);
    EXPECT_EQ(t.rows[2].hit, 2);
}

TEST(omission_distribution, orders_and_zones_of_the_columns) {
    const values regular{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(omission_column_order(0, 0, 9), regular);
    EXPECT_EQ(omission_column_zones(0, regular, 3), (values{0, 0, 0, 1, 1, 1, 2, 2, 2, 2}));  // 3, 3 and 4 values
    const values odd_even = omission_column_order(2, 0, 9);
    EXPECT_EQ(odd_even, (values{0, 2, 4, 6, 8, 1, 3, 5, 7, 9}));
    EXPECT_EQ(omission_column_zones(2, odd_even, 2), (values{0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));
    const values prime = omission_column_order(1, 0, 9);
    EXPECT_EQ(prime, (values{1, 2, 3, 5, 7, 0, 4, 6, 8, 9}));
    const omission_table t = build_omission_table(values{3, 0}, 0, 9, 2);
    EXPECT_EQ(t.order, odd_even);
    EXPECT_EQ(t.rows[0].hit, 6);  // 3 sits in the 7th column of 按奇偶
    EXPECT_EQ(t.stats[1], (value_stat{0, 2, 0, 0}));  // column 1 holds value 2
}

TEST(omission_distribution, type_filters) {
    values shown;
    for (std::int32_t w = 0; w <= 9; ++w)
        if (passes_type_filter(3, w)) shown.push_back(w);
    EXPECT_EQ(shown, (values{1, 2, 3, 5, 7}));
    const std::pair<int, values> rows[] = {{1, {1, 3, 5, 7, 9}}, {6, {1, 4, 7}}, {7, {2, 5, 8}}, {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}};
    for (const auto& [item, expected] : rows) {
        values got;
        for (std::int32_t w = 0; w <= 9; ++w)
            if (passes_type_filter(item, w)) got.push_back(w);
        EXPECT_EQ(got, expected) << item;
    }
}

TEST(omission_distribution, more_than_two_hundred_values_give_no_grid) {
    EXPECT_TRUE(omission_grid_fits(0, 199));
    EXPECT_FALSE(omission_grid_fits(0, 200));
    const omission_table t = build_omission_table(values{1, 2, 3}, 0, 200, 0);
    EXPECT_TRUE(t.order.empty());
    EXPECT_TRUE(t.rows.empty());
    EXPECT_EQ(omission_grid_too_wide, "该指标取值范围太宽,不宜用图表显示，请选择取值范围小于200的指标");
}

using omission_history_test = test::analysis_history_test;

TEST_F(omission_history_test, the_sum_over_the_real_history_equals_an_independent_loop) {
    ASSERT_NO_FATAL_FAILURE(open_shipped_history());
    const std::int32_t count = working_draw_data.RecordCount();
    ASSERT_TRUE(load_formula_column("z_hz", 10, std::nullopt, std::nullopt));
    for (const std::int32_t n : {100, count}) {
        const std::int32_t start = count - n + 1;
        const omission_table t = build_omission_table(window_values(10, recent_window(count, n)), 0, 27, 0);
        ASSERT_EQ(t.rows.size(), static_cast<std::size_t>(n));
        auto sum_at = [](std::int32_t r) {
            working_draw_data.SetRecNo(r);
            return working_draw_data.FieldValue(1) + working_draw_data.FieldValue(2) + working_draw_data.FieldValue(3);
        };
        for (std::int32_t v = 0; v <= 27; ++v) {
            // Walk back from each hit to the previous one, as the grid's figures are defined.
            std::int32_t occ = 0, largest = -1, last = 0;
            std::int64_t sum = 0;
            for (std::int32_t r = start; r <= count; ++r) {
                if (sum_at(r) != v) continue;
                std::int32_t g = 0;
                for (std::int32_t b = r - 1; b >= start && sum_at(b) != v; --b) ++g;
                ++occ;
                largest = std::max(largest, g);
                sum += g;
                last = g;
            }
            const value_stat expected = occ == 0 ? value_stat{0, n, 0, 0}
                                                 : value_stat{occ, largest, static_cast<std::int32_t>(sum / occ), last};
            EXPECT_EQ(t.stats[static_cast<std::size_t>(v)], expected) << "value " << v << " over " << n;
            std::int32_t current = 0;
            for (std::int32_t r = count; r >= start && sum_at(r) != v; --r) ++current;
            // 本次遗漏 counts the last row itself: 0 after a hit, else the draws since it.
            EXPECT_EQ(t.current[static_cast<std::size_t>(v)], current) << "value " << v;
        }
    }
}

TEST(omission_distribution, the_widest_cell_counts_gaps_statistics_and_signs) {
    // 0..2 over 12 draws: 2 never drawn, so its gap and its largest gap reach 12
    const std::vector<std::int32_t> values{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    EXPECT_EQ(widest_omission_cell(build_omission_table(values, 0, 2, 0)), 2);
    // a column value of -10 prints three characters
    EXPECT_EQ(widest_omission_cell(build_omission_table(std::vector<std::int32_t>{-10, -9}, -10, -9, 0)), 3);
    // a value missing for 1000 draws: four digits
    const std::vector<std::int32_t> long_gap(1000, 0);
    EXPECT_EQ(widest_omission_cell(build_omission_table(long_gap, 0, 1, 0)), 4);
    EXPECT_EQ(widest_omission_cell(omission_table{}), 1);
}

TEST(omission_distribution, cells_widen_to_fit_their_widest_number) {
    struct tcase {
        std::int32_t chosen, characters, digit_px, margin, width;
    };
    const tcase cases[] = {
        {20, 2, 7, 3, 20},  // 2 * 7 + 6 = 20 fits the chosen width
        {20, 4, 7, 3, 34},  // "8729": 28 + 6
        {40, 4, 7, 3, 40},  // a wider choice stays
        {10, 1, 7, 3, 13},
        {20, 4, 0, 0, 20},
    };
    for (const tcase& c : cases)
        EXPECT_EQ(omission_cell_width(c.chosen, c.characters, c.digit_px, c.margin), c.width) << c.characters;
}

}  // namespace
}  // namespace luvaro
