// The omission series of 数字遗漏走势 on draws written by hand, its scale and
// paging, and every digit of the real 福彩3D history against a plain loop.
#include <gtest/gtest.h>

#include "data/data_globals.h"
#include "support/fc3d_history.h"
#include "trend/digit_omission.h"

namespace luvaro {
namespace {

draw_record draw(std::int32_t issue, std::initializer_list<std::int32_t> numbers) {
    draw_record d;
    d.fields[0] = issue;
    int i = 1;
    for (std::int32_t v : numbers) d.fields[static_cast<std::size_t>(i++)] = v;
    return d;
}

const std::vector<draw_record> six{draw(1, {0, 1, 2}), draw(2, {3, 4, 5}), draw(3, {0, 6, 7}),
                                   draw(4, {0, 8, 9}), draw(5, {1, 1, 1}), draw(6, {2, 2, 2})};

TEST(DigitOmission, PointsAreAppearancesWithTheDrawsMissedBefore) {
    const omission_series s = digit_omission_series(six, 3, 0);
    // 0 in draws 1, 3, 4; the newest draw lacks it: current omission 2 at issue 6.
    const std::vector<omission_point> want{{1, 0}, {3, 1}, {4, 0}, {6, 2}};
    EXPECT_EQ(s.points, want);
    EXPECT_EQ(s.largest, 2);
    // Consecutive draws: omission 0 and an amplitude equal to the point before.
    EXPECT_EQ(omission_amplitude(s, 1), 0);
    EXPECT_EQ(omission_amplitude(s, 2), 1);
    EXPECT_EQ(omission_amplitude(s, 3), 1);
    EXPECT_EQ(omission_amplitude(s, 4), 2);
    EXPECT_THROW(omission_amplitude(s, 5), std::exception);
    EXPECT_THROW(omission_amplitude(s, 0), std::exception);
}

TEST(DigitOmission, FirstAppearanceCountsEveryDrawBefore) {
    const omission_series s = digit_omission_series(six, 3, 8);
    const std::vector<omission_point> want{{4, 3}, {6, 2}};
    EXPECT_EQ(s.points, want);
    EXPECT_EQ(s.largest, 3);
    // The first point's amplitude is its own omission.
    EXPECT_EQ(omission_amplitude(s, 1), 3);
}

TEST(DigitOmission, NewestDrawHoldingTheDigitAddsNoPoint) {
    const omission_series s = digit_omission_series(six, 3, 2);
    const std::vector<omission_point> want{{1, 0}, {6, 4}};
    EXPECT_EQ(s.points, want);
}

TEST(DigitOmission, AbsentDigitAndEmptyHistoryGiveNoPoints) {
    const std::vector<draw_record> few{draw(1, {1, 2, 3}), draw(2, {4, 5, 6})};
    const omission_series absent = digit_omission_series(few, 3, 9);
    EXPECT_TRUE(absent.points.empty());
    EXPECT_EQ(absent.largest, 0);
    EXPECT_TRUE(digit_omission_series({}, 3, 0).points.empty());
    EXPECT_EQ(first_point_shown(0), 1);
}

TEST(DigitOmission, ExtraNumbersAreReadAfterTheMainPositions) {
    // Six main numbers and one extra: a 3 among the mains is no hit of extra 3.
    std::vector<draw_record> d{draw(1, {1, 2, 3, 4, 5, 6, 9}), draw(2, {7, 8, 9, 10, 11, 12, 3}),
                               draw(3, {3, 13, 14, 15, 16, 17, 1})};
    const omission_series s = extra_omission_series(d, 6, 1, 3);
    const std::vector<omission_point> want{{2, 1}, {3, 1}};
    EXPECT_EQ(s.points, want);
    // Field 6 is a main number: 6 there is no extra hit.
    EXPECT_TRUE(extra_omission_series(d, 6, 1, 6).points.empty());
}

// The page offers the game's numbers as its draws write them and opens on
// the first number drawn (a number never drawn would chart nothing).
TEST(DigitOmission, TheGamesNumbersAndTheOneThePageOpensOn) {
    const std::vector<offered_number> digits = omission_page_numbers(0, 9);
    ASSERT_EQ(digits.size(), 10u);
    EXPECT_EQ(digits[0], (offered_number{0, "0"}));
    EXPECT_EQ(digits[9], (offered_number{9, "9"}));
    const std::vector<offered_number> reds = omission_page_numbers(1, 33);
    ASSERT_EQ(reds.size(), 33u);
    EXPECT_EQ(reds[0], (offered_number{1, "01"}));
    EXPECT_EQ(reds[8], (offered_number{9, "09"}));
    EXPECT_EQ(reds[9], (offered_number{10, "10"}));
    EXPECT_EQ(reds[32], (offered_number{33, "33"}));

    struct open_case {
        std::vector<draw_record> draws;
        int positions;
        std::int32_t lo, hi, opens;
    };
    const open_case cases[] = {
        {six, 3, 0, 9, 0},                                                     // 0 drawn
        {{draw(1, {3, 4, 5}), draw(2, {8, 2, 9})}, 3, 0, 9, 2},                // 0 and 1 never
        {{draw(1, {4, 9, 12, 20, 30, 33, 1}), draw(2, {3, 7, 8, 9, 10, 11, 2})}, 6, 1, 33, 3},  // the blue 1 is no red
        {{draw(1, {1, 2, 3, 4, 5, 6, 7})}, 6, 1, 33, 1},
        {{}, 6, 1, 33, 1},                                                     // nothing drawn: the first
    };
    for (const open_case& c : cases) EXPECT_EQ(opening_number(c.draws, c.positions, c.lo, c.hi), c.opens) << c.opens;
}

TEST(DigitOmission, OpensOnTheNewestThirtySixPoints) {
    EXPECT_EQ(first_point_shown(40), 5);  // points 5..40
    EXPECT_EQ(first_point_shown(37), 2);
    EXPECT_EQ(first_point_shown(36), 1);
    EXPECT_EQ(first_point_shown(3), 1);
}

TEST(DigitOmission, AxisStepFollowsTheLargestOmission) {
    struct axis_case {
        std::int32_t largest, step, top, guide;
    };
    for (const axis_case& c : {axis_case{27, 3, 30, 15}, axis_case{0, 1, 10, 5}, axis_case{9, 1, 10, 5},
                               axis_case{10, 2, 20, 10}, axis_case{100, 11, 110, 55}}) {
        const omission_axis a = omission_axis_for(c.largest);
        EXPECT_EQ(a.step, c.step) << c.largest;
        EXPECT_EQ(a.top, c.top) << c.largest;
        EXPECT_EQ(a.guide, c.guide) << c.largest;
    }
}

TEST(DigitOmission, IssueLabelsSplitAfterTheYear) {
    const issue_lines l = issue_lines_of(2009001);
    EXPECT_EQ(l.top, "2009");
    EXPECT_EQ(l.bottom, "001");
    EXPECT_EQ(issue_lines_of(12).top, "12");
    EXPECT_EQ(issue_lines_of(12).bottom, "");
}

TEST(DigitOmission, PagingStaysInsideTheSeries) {
    EXPECT_EQ(page_back(40), 4);
    EXPECT_EQ(page_back(30), 1);
    EXPECT_EQ(page_forward(1, 100), 37);
    EXPECT_EQ(page_forward(80, 100), 100);
    EXPECT_EQ(step_back(1), 1);
    EXPECT_EQ(step_back(7), 6);
    EXPECT_EQ(step_forward(99, 100), 100);
    EXPECT_EQ(step_forward(100, 100), 100);
}

TEST(DigitOmissionOnRealHistory, EveryDigitEqualsAPlainLoop) {
    test::use_fc3d_game();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::int32_t n = working_draw_data.RecordCount();
    ASSERT_GT(n, 1000);
    std::vector<draw_record> d;
    for (std::int32_t r = 1; r <= n; ++r) d.push_back(working_draw_data.Record(r));
    for (std::int32_t digit = 0; digit <= 9; ++digit) {
        // Walk back from every appearance to the one before it.
        std::vector<omission_point> want;
        const auto holds = [&](std::size_t k) {
            return d[k].fields[1] == digit || d[k].fields[2] == digit || d[k].fields[3] == digit;
        };
        for (std::size_t k = 0; k < d.size(); ++k) {
            if (!holds(k)) continue;
            std::int32_t gap = 0;
            for (std::size_t j = k; j > 0 && !holds(j - 1); --j) ++gap;
            want.push_back({d[k].fields[0], gap});
        }
        std::int32_t tail = 0;
        for (std::size_t j = d.size(); j > 0 && !holds(j - 1); --j) ++tail;
        if (tail > 0) want.push_back({d.back().fields[0], tail});
        std::int32_t largest = 0;
        for (const auto& p : want) largest = std::max(largest, p.omission);
        const omission_series s = digit_omission_series(d, 3, digit);
        EXPECT_EQ(s.points, want) << digit;
        EXPECT_EQ(s.largest, largest) << digit;
        EXPECT_GT(s.points.size(), 36u) << digit;
    }
}

}  // namespace
}  // namespace luvaro
