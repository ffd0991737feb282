// The figures of 间隔分析 and 离中量 on draws written by hand.
#include <gtest/gtest.h>

#include "trend/interval_deviation.h"

namespace luvaro {
namespace {

TEST(IntervalFigures, AllPositionsStackTheBarsFromTheLastPositionDown) {
    const std::vector<std::int32_t> draw{3, 7, 12};
    const interval_figure f = all_positions_figure(draw);
    const std::vector<interval_bar> bars{{0, 12, 3}, {0, 7, 2}, {0, 3, 1}};
    EXPECT_EQ(f.bars, bars);
    // The gaps 5 (7..12) and 4 (3..7) stand in their bands.
    const std::vector<interval_gap> gaps{{7, 12, 5}, {3, 7, 4}};
    EXPECT_EQ(f.gaps, gaps);
    EXPECT_EQ(interval_position_colour(1), 0xFFFFFFu);  // the lowest band is white
    EXPECT_EQ(interval_position_colour(2), 0xFF0000u);
    EXPECT_EQ(interval_position_colour(3), 0x338A8Cu);
}

// The draw has three numbers, so a pair naming position 6 gives an empty figure rather than
// reading past the end. The text itself is still parsed as a pair.
TEST(IntervalFigures, APairBeyondTheDrawDrawsNothing) {
    const std::vector<std::int32_t> draw{3, 7, 12};
    ASSERT_EQ(position_pair_of("6_1显示"), (std::pair<int, int>{6, 1}));
    EXPECT_TRUE(pair_figure(draw, 6, 1).bars.empty());
    EXPECT_TRUE(pair_figure(draw, 6, 1).gaps.empty());
    const interval_figure f = pair_figure(draw, 3, 1);
    ASSERT_EQ(f.bars.size(), 1u);
    // A pair's bar runs from one number to the other instead of from 0, and carries position 0;
    // its gap is 12 - 3 = 9.
    EXPECT_EQ(f.bars[0], (interval_bar{3, 12, 0}));
    EXPECT_EQ(f.gaps[0].value, 9);
    EXPECT_EQ(position_pair_of("2_1显示"), (std::pair<int, int>{2, 1}));
    EXPECT_FALSE(position_pair_of("全部显示").has_value());
    // A seventh position takes the first position's colour again.
    EXPECT_EQ(interval_position_colour(7), interval_position_colour(1));
    // The colours repeat after six positions, so 8 takes the colour of 2.
    EXPECT_EQ(interval_position_colour(8), interval_position_colour(2));
}

TEST(DeviationFigures, ThreeStatisticsOfADraw) {
    // 3 7 12: m = 22/3 = 7.33; s = sqrt((4.33² + 0.33² + 4.67²) / 3) = 3.68;
    // s / m = 50.2%.
    const std::vector<std::int32_t> draw{3, 7, 12};
    // The plotted value is a rounded integer. The deviation is plotted in tenths, 3.68 becoming
    // 37, while its label keeps the real scale.
    const deviation_value m = deviation_of(draw, deviation_kind::mean);
    const deviation_value s = deviation_of(draw, deviation_kind::deviation);
    const deviation_value c = deviation_of(draw, deviation_kind::variation);
    EXPECT_EQ(m.plotted, 7);
    EXPECT_EQ(m.label, "7.3");
    EXPECT_EQ(s.plotted, 37);
    EXPECT_EQ(s.label, "3.7");
    EXPECT_EQ(c.plotted, 50);
    EXPECT_EQ(c.label, "50.2%");
}

TEST(DeviationFigures, EqualNumbersAndAZeroMeanGiveNoVariation) {
    // With a mean of 0 the quotient s / m would divide by zero, so the variation is set to 0.
    // Equal numbers reach 0 by the formula itself.
    const std::vector<std::int32_t> same{5, 5, 5}, zero{0, 0, 0};
    EXPECT_EQ(deviation_of(same, deviation_kind::variation).plotted, 0);
    EXPECT_EQ(deviation_of(same, deviation_kind::variation).label, "0.0%");
    EXPECT_EQ(deviation_of(zero, deviation_kind::variation).plotted, 0);
    EXPECT_EQ(deviation_of(zero, deviation_kind::variation).label, "0.0%");
    EXPECT_EQ(deviation_of(zero, deviation_kind::mean).plotted, 0);
}

TEST(DeviationFigures, AxesAndGuideLines) {
    const deviation_axis m = deviation_axis_for(deviation_kind::mean);
    EXPECT_EQ(m.min, 4);
    EXPECT_EQ(m.max, 32);
    ASSERT_TRUE(m.guide.has_value());
    EXPECT_DOUBLE_EQ(*m.guide, 17.5);
    const deviation_axis c = deviation_axis_for(deviation_kind::variation);
    ASSERT_TRUE(c.guide.has_value());
    EXPECT_DOUBLE_EQ(*c.guide, 50);
    EXPECT_EQ(c.max, 100);
    const deviation_axis s = deviation_axis_for(deviation_kind::deviation);
    EXPECT_FALSE(s.guide.has_value());
    // These limits are in tenths like the plotted deviation, so 10..210 stands for 1.0 to 21.0.
    EXPECT_EQ(s.min, 10);
    EXPECT_EQ(s.max, 210);
}

TEST(IntervalWindow, RecordsAfterTheCursorEndWithTheHistory) {
    // The arguments are the cursor, the number of records and the last record. The span starts one
    // after the cursor, so a cursor on the last record leaves nothing.
    const record_span newest = records_after(100, 36, 100);
    EXPECT_TRUE(newest.empty());
    const record_span middle = records_after(10, 36, 100);
    EXPECT_EQ(middle.first, 11);
    EXPECT_EQ(middle.last, 46);
    const record_span end = records_after(90, 36, 100);
    EXPECT_EQ(end.first, 91);
    EXPECT_EQ(end.last, 100);
    const std::vector<std::int32_t> labels{13, 16, 19};
    // Labels stand on each third record after the cursor, 10 + 3, 10 + 6 and 10 + 9; the next, 22,
    // would lie past record 20.
    EXPECT_EQ(labelled_records(10, 36, 20), labels);
}

}  // namespace
}  // namespace luvaro
