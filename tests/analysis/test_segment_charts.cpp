// The segment trend chart and the single-value omission chart on short
// series.
#include <gtest/gtest.h>

#include <numeric>

#include "analysis/segment_charts.h"

namespace luvaro {
namespace {

using values = std::vector<std::int32_t>;

// Oldest issue first, so an issue's number is its index plus one.
values issues_1_to(std::int32_t n) {
    values v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 1);
    return v;
}

TEST(segment_charts, segments_of_a_hundred_draws) {
    const values issues = issues_1_to(100);
    const values ones(100, 1);
    struct row {
        std::int32_t length, adjust;
        std::size_t count;
        std::int32_t newest, oldest;
    };
    // The newest segment takes (length - adjust) % length draws when that is positive and a full
    // length otherwise: (5 - 1) % 5 = 4, (5 + 2) % 5 = 2, but (5 - 7) % 5 = -2 gives 5. The oldest
    // segment takes what is left over.
    const row rows[] = {
        {5, 1, 21, 4, 1},   // 4 + 19 x 5 + 1
        {5, 0, 20, 5, 5},
        {5, -2, 21, 2, 3},  // 2 + 19 x 5 + 3
        {5, 7, 20, 5, 5},   // a negative remainder leaves the newest segment whole
    };
    for (const row& r : rows) {
        const auto s = build_segments(issues, ones, r.length, r.adjust, segment_statistic::sum);
        ASSERT_EQ(s.size(), r.count) << r.adjust;
        EXPECT_EQ(s.front().draws, r.newest) << r.adjust;
        EXPECT_EQ(s.back().draws, r.oldest) << r.adjust;
        // Only the two end segments may differ from the chosen length.
        for (std::size_t k = 1; k + 1 < s.size(); ++k) EXPECT_EQ(s[k].draws, 5);
        EXPECT_EQ(s.front().latest, 100);
        EXPECT_EQ(s.back().earliest, 1);
        EXPECT_EQ(s.front().statistic, r.newest);  // the sum of ones
    }
    const auto s = build_segments(issues, ones, 5, 1, segment_statistic::sum);
    // Segments come newest first, though the issues inside each run from earliest to latest.
    EXPECT_EQ(s[0], (segment{97, 100, 4, 4}));
    EXPECT_EQ(s[1], (segment{92, 96, 5, 5}));
    // A length of 0 gives no segments at all.
    EXPECT_TRUE(build_segments(issues, ones, 0, 0, segment_statistic::sum).empty());
}

TEST(segment_charts, statistics_of_a_segment) {
    struct row {
        values newest_first;
        segment_statistic statistic;
        std::int32_t result;
    };
    // repeated counts the draws whose value occurs more than once in the segment: three 3s and two
    // 5s make 5. The amplitude averages the absolute steps between neighbours, so a single draw
    // has none and gives 0.
    const row rows[] = {
        {{3, 3, 5, 3, 5}, segment_statistic::repeated, 5},
        {{1, 2, 3, 3}, segment_statistic::repeated, 2},
        {{1, 2, 3}, segment_statistic::repeated, 0},
        {{4, 7, 5}, segment_statistic::average_amplitude, 2},  // (3 + 2) / 2, half to even
        {{4}, segment_statistic::average_amplitude, 0},
        {{4, 7, 5}, segment_statistic::sum, 16},
        {{4, 7, 5}, segment_statistic::average, 5},
        {{1, 2}, segment_statistic::average, 2},  // 1.5 -> 2
        {{2, 3}, segment_statistic::average, 2},  // 2.5 -> 2
        {{4, 7, 5}, segment_statistic::maximum, 7},
        {{4, 7, 5}, segment_statistic::minimum, 4},
    };
    for (const row& r : rows)
        EXPECT_EQ(statistic_of_segment(r.newest_first, r.statistic), r.result) << static_cast<int>(r.statistic);
}

TEST(segment_charts, entries_of_a_single_value) {
    values v(12, 0);
    v[2] = v[3] = v[9] = 7;  // the 3rd, 4th and 10th draw
    const auto e = collect_occurrences(issues_1_to(12), v, 7);
    // Each entry holds an issue and the draws missed before it: issue 10 follows issue 4 with 5
    // between. The last entry is no hit; it counts issues 11 and 12 as still missing.
    EXPECT_EQ(e, (std::vector<value_entry>{{3, 2}, {4, 0}, {10, 5}, {12, 2}}));
    // Each amplitude is the absolute change from the previous omission, the first one measured
    // from 0: 2, |0 - 2|, |5 - 0|, |2 - 5|.
    EXPECT_EQ(omission_amplitudes(e), (values{2, 2, 5, 3}));
    v[11] = 7;  // the newest draw produced it: no trailing entry
    EXPECT_EQ(collect_occurrences(issues_1_to(12), v, 7).back(), (value_entry{12, 1}));
    EXPECT_EQ(collect_occurrences(issues_1_to(12), v, 7).size(), 4u);
    // A value that never occurs yields just the trailing entry, with all 12 draws missed.
    EXPECT_EQ(collect_occurrences(issues_1_to(12), v, 8), (std::vector<value_entry>{{12, 12}}));
    // The last 36 entries are shown: 100 - 36 + 1 = 65, and with exactly 36 the first is entry 1.
    EXPECT_EQ(first_shown_entry(100), 65);
    EXPECT_EQ(first_shown_entry(36), 1);
    EXPECT_EQ(axis_step(27), 3);
}

}  // namespace
}  // namespace luvaro
