// The windowed picture pages' shared figures: which draws a window shows and
// labels, the moving-average chart's value axis, averages read from the value
// column, and the distribution chart's axis rows; plus the 开奖号 text of the
// omission grid.
#include <gtest/gtest.h>

#include "analysis/omission_distribution.h"
#include "analysis/value_column.h"
#include "analysis/window_charts.h"
#include "data/data_globals.h"
#include "indicators/formula_test_draws.h"

namespace luvaro {
namespace {

using values = std::vector<std::int32_t>;

TEST(window_charts, a_window_of_36_from_36_before_the_end_shows_37_draws_and_12_labels) {
    const chart_draw_window w = picture_draw_window(100, 64, 36);
    EXPECT_EQ(w.first, 64);
    EXPECT_EQ(w.last, 100);
    EXPECT_EQ(w.labelled, (values{67, 70, 73, 76, 79, 82, 85, 88, 91, 94, 97, 100}));
}

TEST(window_charts, longer_windows_stop_at_the_last_draw) {
    struct row {
        std::int32_t count, cursor, c, last;
        std::size_t labels;
    };
    for (const row r : {row{100, 64, 66, 100, 12}, row{100, 64, 45, 100, 12}, row{20, 1, 36, 20, 6},
                        row{500, 1, 66, 67, 22}, row{100, 100, 36, 100, 0},
                        row{100, 65, 36, 100, 11}}) {  // 65 + 36 is past the end: 98 is labelled last
        const chart_draw_window w = picture_draw_window(r.count, r.cursor, r.c);
        EXPECT_EQ(w.first, r.cursor);
        EXPECT_EQ(w.last, r.last) << r.count << " " << r.cursor << " " << r.c;
        EXPECT_EQ(w.labelled.size(), r.labels) << r.count << " " << r.cursor << " " << r.c;
    }
    EXPECT_EQ(picture_draw_window(20, 1, 36).labelled.back(), 19);  // 1 + 3 * 6
    EXPECT_LT(picture_draw_window(0, 0, 36).last, picture_draw_window(0, 0, 36).first);
}

TEST(window_charts, the_average_axis_labels_every_thirty_tenths_for_a_sum) {
    // d = 27: labelled ticks every 30 tenths, labels 3, 6, ..., 30 (the tenth
    // lies beyond qz_to and above the plot)
    const average_value_axis sum = average_axis(0, 27);
    EXPECT_EQ(sum.y_step1, 10);
    EXPECT_EQ(sum.y_step2, 30);
    EXPECT_EQ(sum.labels, (std::vector<std::string>{"", "3", "6", "9", "12", "15", "18", "21", "24", "27", "30"}));
    // d = 9: one label per value 1..9
    const average_value_axis digit = average_axis(0, 9);
    EXPECT_EQ(digit.y_step2, 10);
    EXPECT_EQ(digit.labels, (std::vector<std::string>{"", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // a range wider than 200: the small ticks go to the labelled step
    const average_value_axis wide = average_axis(-5, 245);  // d = 250 -> (25 + 1) * 10
    EXPECT_EQ(wide.y_step2, 260);
    EXPECT_EQ(wide.y_step1, 260);
    EXPECT_EQ(wide.labels[1], "21");  // -5 + 260 / 10
    EXPECT_EQ(average_axis(0, 200).y_step1, 10);
}

TEST(window_charts, the_distribution_axis_of_0_to_35_by_three) {
    const group_order g = build_group_order(0, 35, 3);
    const std::vector<std::string> labels = distribution_axis_labels(g);
    ASSERT_EQ(labels.size(), 36u);
    EXPECT_EQ(labels[1], "03");  // the first tick; 0 lies on the axis line
    EXPECT_EQ(labels[11], "33");
    EXPECT_EQ(labels[12], "01");
    EXPECT_EQ(labels[35], "35");
    // dashed lines between 33 and 1 and between 34 and 2
    EXPECT_EQ(run_separator_heights(g), (std::vector<double>{11.5, 23.5}));
    EXPECT_EQ(run_separator_heights(build_group_order(0, 9, 2)), (std::vector<double>{4.5}));
}

TEST(window_charts, the_drawn_numbers_cell) {
    EXPECT_EQ(omission_draw_text(values{2007001, 3, 0, 9}, 3, 0), "309");
    // numbers above 9 and extra numbers are written apart, never run together
    EXPECT_EQ(omission_draw_text(values{1, 5, 12, 33, 7}, 3, 1), "05 12 33 + 07");
    EXPECT_EQ(omission_draw_text(values{1, 5, 12, 33, 7, 11}, 3, 2), "05 12 33 + 07 11");
}

class averages_of_records : public test::formula_draws_test {};

TEST_F(averages_of_records, averages_read_the_draws_before_the_window) {
    // column 10 holds 3, 5, 6, 2, 3, 7, 1, 1, 1, 1, 9, 4 on records 1..12
    const values v{3, 5, 6, 2, 3, 7, 1, 1, 1, 1, 9, 4};
    set_draws({{0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}});
    write_value_column(10, v);
    const auto a = record_averages(10, 3, 12);
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(a[0][1], 47);  // 3, 5, 6 -> 4.67 -> 4.7
    EXPECT_EQ(a[0][4], 14);  // 14 / 10: the divisor stays 10 at the start
    EXPECT_EQ(a[1][0], 40);  // 6, 2
    EXPECT_EQ(a[2][0], 25);  // 2, 3
    // record 11: the ten draws 5..9 ... 11 -> 5+6+2+3+7+1+1+1+1+9 = 36
    EXPECT_EQ(a[8][4], 36);
    // record 12: 6+2+3+7+1+1+1+1+9+4 = 35, and 4 draws 1, 1, 9, 4 -> 15/4 = 3.75 -> 38
    EXPECT_EQ(a[9][4], 35);
    EXPECT_EQ(a[9][2], 38);
    EXPECT_TRUE(record_averages(10, 5, 4).empty());
}

}  // namespace
}  // namespace luvaro
