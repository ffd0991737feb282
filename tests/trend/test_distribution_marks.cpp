// The marks of 关联分布 on small hand-made charts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/data_globals.h"
#include "platform/errors.h"
#include "support/fc3d_history.h"
#include "trend/distribution_marks.h"

namespace luvaro {
namespace {

// Row k + 1 holds the numbers of draws[k].
distribution_table chart(const std::vector<std::vector<int>>& draws) {
    // Row 0 stays empty because draws fill rows from 1, and the number itself is the column index.
    // Value initialisation matters: only drawn cells are written afterwards, so the rest must
    // already be 0.
    distribution_table t{};
    for (std::size_t k = 0; k < draws.size(); ++k)
        for (const int n : draws[k]) t[k + 1][static_cast<std::size_t>(n)] = 1;
    return t;
}

int at(const distribution_table& t, int row, int n) {
    return t[static_cast<std::size_t>(row)][static_cast<std::size_t>(n)];
}

TEST(DistributionRuns, ARunOfThreeAndAPairInOneDraw) {
    // A horizontal run of three gets mark 4 in each of its cells, a pair gets 1. The lone 9 and
    // the undrawn 0 both read 0, so this table alone does not tell a drawn number without
    // neighbours from an undrawn one.
    const auto r = distribution_run_marks(chart({{1, 2, 3}, {4, 5, 9}}), 0, 9);
    for (const int n : {1, 2, 3}) EXPECT_EQ(at(r, 1, n), 4) << n;
    EXPECT_EQ(at(r, 2, 4), 1);
    EXPECT_EQ(at(r, 2, 5), 1);
    EXPECT_EQ(at(r, 2, 9), 0);
    EXPECT_EQ(at(r, 1, 0), 0);
}

TEST(DistributionRuns, RepeatsInTwoAndThreeDraws) {
    const auto three = distribution_run_marks(chart({{5}, {5}, {5}}), 0, 9);
    for (const int row : {1, 2, 3}) EXPECT_EQ(at(three, row, 5), 5) << row;
    // The first argument is the chosen item, the second the run mark, the third the pattern mark.
    // Items 0 and 1 both give sprite 0 to a run of three; they differ on a pair, which gets sprite
    // 1 under item 0 and the plain sprite 2 under item 1.
    EXPECT_EQ(distribution_sprite(0, 5, 0, false), 0);
    EXPECT_EQ(distribution_sprite(1, 5, 0, false), 0);
    // The 1 in the third draw ends the repeat after two rows, so the 5s carry the pair's mark 2
    // instead of 5.
    const auto two = distribution_run_marks(chart({{5}, {5}, {1}}), 0, 9);
    EXPECT_EQ(at(two, 1, 5), 2);
    EXPECT_EQ(at(two, 2, 5), 2);
    EXPECT_EQ(distribution_sprite(0, 2, 0, false), 1);
    EXPECT_EQ(distribution_sprite(1, 2, 0, false), 2);
    EXPECT_EQ(distribution_sprite(12, 5, 0, false), 2);  // 取消标识
}

TEST(DistributionRuns, APairKeepsTheFirstMarkARunOfThreeReplacesIt) {
    const auto pair = distribution_run_marks(chart({{3, 4}, {3}}), 0, 9);
    EXPECT_EQ(at(pair, 1, 3), 1);  // 连号 pair first, then a 重号 pair
    EXPECT_EQ(at(pair, 2, 3), 2);
    // A cell holds a single mark. The third 3 completes a vertical run, whose 5 overwrites the
    // pair mark 1 on the 3 in row 1; the 4 beside it is outside that run and keeps its 1.
    const auto run = distribution_run_marks(chart({{3, 4}, {3}, {3}}), 0, 9);
    EXPECT_EQ(at(run, 1, 3), 5);
    EXPECT_EQ(at(run, 1, 4), 1);
}

TEST(DistributionRuns, DiagonalSteps) {
    const auto left = distribution_run_marks(chart({{7}, {6}, {5}}), 0, 9);
    EXPECT_EQ(at(left, 1, 7), 6);
    EXPECT_EQ(at(left, 2, 6), 6);
    EXPECT_EQ(at(left, 3, 5), 6);
    // Two draws make only a diagonal pair, mark 3. The down-left pair below gets the same 3, so a
    // pair's mark does not tell its direction.
    const auto right = distribution_run_marks(chart({{7}, {8}}), 0, 9);
    EXPECT_EQ(at(right, 1, 7), 3);
    EXPECT_EQ(at(right, 2, 8), 3);
    // a marked number one below a number of the newest draw: the selection
    // row after it makes a down-left pair
    const auto pick = distribution_run_marks(chart({{1, 5, 8}, {4}}), 0, 9);
    EXPECT_EQ(at(pick, 1, 5), 3);
    EXPECT_EQ(at(pick, 2, 4), 3);
    EXPECT_EQ(at(pick, 1, 1), 0);
}

TEST(DistributionPatterns, Triangles) {
    // The item number is not the pattern code: item 7 maps to code 6. The marking call takes the
    // code and writes it into the matching cells, hence the check before it is used.
    const int upper_left = distribution_pattern_code(7);
    ASSERT_EQ(upper_left, 6);
    const auto m = distribution_pattern_marks(chart({{3, 4}, {3}}), upper_left, 0, 9);
    EXPECT_EQ(at(m, 1, 3), 6);
    EXPECT_EQ(at(m, 1, 4), 6);
    EXPECT_EQ(at(m, 2, 3), 6);
    EXPECT_EQ(at(m, 2, 4), 0);
    // the other corners find nothing here
    EXPECT_EQ(distribution_pattern_marks(chart({{3, 4}, {3}}), 8, 0, 9), distribution_table{});
    const int triangle = distribution_pattern_code(11);
    ASSERT_EQ(triangle, 10);
    // Each cell of a full two-by-two square belongs to some three-cell corner, so code 10 marks
    // all four.
    const auto square = distribution_pattern_marks(chart({{3, 4}, {3, 4}}), triangle, 0, 9);
    for (const int row : {1, 2})
        for (const int n : {3, 4}) EXPECT_EQ(at(square, row, n), 10) << row << " " << n;
    // The 9 here is a pattern code passed directly, not an item number.
    const auto lower_right = distribution_pattern_marks(chart({{4}, {3, 4}}), 9, 0, 9);
    EXPECT_EQ(at(lower_right, 1, 4), 9);
    EXPECT_EQ(at(lower_right, 2, 3), 9);
    EXPECT_EQ(at(lower_right, 2, 4), 9);
}

TEST(DistributionPatterns, PairsAndTheSpriteOfAPattern) {
    const auto either = distribution_pattern_marks(chart({{5}, {4, 6}}), distribution_pattern_code(4), 0, 9);
    EXPECT_EQ(at(either, 1, 5), 5);
    EXPECT_EQ(at(either, 2, 4), 5);
    EXPECT_EQ(at(either, 2, 6), 5);
    // Item 2 follows only the down-left step, 5 to 4. The 6 lies down-right of the 5 and stays 0,
    // though item 4 marked it above.
    const auto left_only = distribution_pattern_marks(chart({{5}, {4, 6}}), distribution_pattern_code(2), 0, 9);
    EXPECT_EQ(at(left_only, 2, 4), 3);
    EXPECT_EQ(at(left_only, 2, 6), 0);
    const auto runs = distribution_pattern_marks(chart({{1, 2}, {2}}), distribution_pattern_code(5), 0, 9);
    EXPECT_EQ(at(runs, 1, 1), 1);
    EXPECT_EQ(at(runs, 2, 2), 0);  // alone in its draw
    // For the pattern items the third argument decides: item 5 highlights its own mark 1 and
    // leaves 0 plain.
    EXPECT_EQ(distribution_sprite(5, 0, 1, false), 0);
    EXPECT_EQ(distribution_sprite(5, 0, 0, false), 2);
    EXPECT_EQ(distribution_sprite(7, 0, 3, false), 2);  // another pattern's mark
    EXPECT_EQ(distribution_sprite(7, 0, 3, true), 0);   // the selection row takes any
}

TEST(DistributionRange, NumbersOutsideZeroToFortyNineAreRefused) {
    EXPECT_TRUE(distribution_chart_fits(0, 9));
    EXPECT_TRUE(distribution_chart_fits(1, 49));
    EXPECT_FALSE(distribution_chart_fits(1, 50));
    EXPECT_FALSE(distribution_chart_fits(-1, 9));
    // The tables passed in are empty, so the range alone causes the throw.
    EXPECT_THROW(distribution_run_marks({}, 1, 80), range_error);
    EXPECT_THROW(distribution_pattern_marks({}, 1, 1, 80), range_error);
}

}  // namespace
}  // namespace luvaro

// 冷温热分布 over the last 40 rows of the real 福彩3D history with 30, 3, 8:
// drawn in 8 or more of the 30 draws up to the record before the row, hot; in
// 3 or fewer, cold; else warm.
namespace luvaro {
namespace {

TEST(DistributionHeat, StatesOfTheNewestRowsEqualAPlainCount) {
    test::use_fc3d_game();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    // Periods, cold bound and hot bound, in that order; the heat states depend on these globals.
    lwr_settings[0] = 30;
    lwr_settings[1] = 3;
    lwr_settings[2] = 8;
    const std::int32_t n = working_draw_data.RecordCount();
    const auto state_of = [&](std::int32_t as_of, int number) {
        int seen = 0;
        // Both ends count, so as_of 100 covers records 71 to 100. Records start at 1, hence the
        // clamp for a short history.
        for (std::int32_t r = std::max(1, as_of - 29); r <= as_of; ++r) {
            bool hit = false;
            // A digit drawn twice in one draw still counts as one hit, because the positions are
            // joined with "or" before the sum.
            for (int p = 1; p <= 3; ++p) hit = hit || working_draw_data.Record(r).fields[static_cast<std::size_t>(p)] == number;
            seen += hit;
        }
        return seen >= 8 ? 0 : seen <= 3 ? 2 : 1;
    };
    int hot = 0, cold = 0;
    for (std::int32_t r = n - 39; r <= n; ++r) {
        const auto states = distribution_heat_states(r);
        // Stops the test before the loop below could index past a shorter result.
        ASSERT_EQ(states.size(), 10u);
        for (int d = 0; d <= 9; ++d) {
            // A row is judged by the draws before it, so its own draw is left out: r - 1, not r.
            EXPECT_EQ(states[static_cast<std::size_t>(d)], state_of(r - 1, d)) << "record " << r << " digit " << d;
            hot += states[static_cast<std::size_t>(d)] == 0;
            cold += states[static_cast<std::size_t>(d)] == 2;
        }
    }
    EXPECT_GT(hot, 0);  // the real draws show every state
    EXPECT_GT(cold, 0);
    // With true the window ends at record n itself, as for a selection row standing after the
    // newest draw.
    const auto pick = distribution_heat_states(n, true);
    for (int d = 0; d <= 9; ++d) EXPECT_EQ(pick[static_cast<std::size_t>(d)], state_of(n, d)) << d;
}

// With a cold bound not below the hot bound a number is in one list only:
// cold when its count is at most the cold bound, hot only else (10/5/5 puts a
// number drawn 5 times among the cold ones).
TEST(DistributionHeat, ColdComesFirstWhenTheBoundsOverlap) {
    test::use_fc3d_game();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::int32_t n = working_draw_data.RecordCount();
    struct bounds {
        std::int32_t periods, cold, hot;
    };
    // With 20/7/4 the counts 4 to 7 meet both bounds and must come out cold, so hot begins at 8.
    // The last triple has no overlap.
    for (const bounds b : {bounds{10, 5, 5}, bounds{20, 7, 4}, bounds{30, 3, 8}}) {
        lwr_settings[0] = b.periods;
        lwr_settings[1] = b.cold;
        lwr_settings[2] = b.hot;
        const auto state_of = [&](std::int32_t as_of, int number) {
            int seen = 0;
            for (std::int32_t r = std::max(1, as_of - b.periods + 1); r <= as_of; ++r) {
                bool hit = false;
                for (int p = 1; p <= 3; ++p)
                    hit = hit || working_draw_data.Record(r).fields[static_cast<std::size_t>(p)] == number;
                seen += hit;
            }
            // The order of the tests matters here: under 10/5/5 a count of 5 gives 2, while asking
            // for hot first would give 0.
            return seen <= b.cold ? 2 : seen >= b.hot ? 0 : 1;
        };
        int cold = 0;
        for (std::int32_t r = n - 39; r <= n; ++r) {
            const auto states = distribution_heat_states(r);
            for (int d = 0; d <= 9; ++d) {
                EXPECT_EQ(states[static_cast<std::size_t>(d)], state_of(r - 1, d))
                    << b.periods << "/" << b.cold << "/" << b.hot << " record " << r << " digit " << d;
                cold += states[static_cast<std::size_t>(d)] == 2;
            }
        }
        EXPECT_GT(cold, 0);
    }
    // The settings are global and outlive this test, so it ends on 30/3/8 whichever triple the
    // loop runs last.
    lwr_settings[0] = 30;
    lwr_settings[1] = 3;
    lwr_settings[2] = 8;
}

}  // namespace
}  // namespace luvaro
