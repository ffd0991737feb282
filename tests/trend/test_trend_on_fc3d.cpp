// The trend page's series and statistics of 和值 over the shipped 福彩3D
// history, checked against plain loops written here.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/data_globals.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"
#include "trend/indicator_trend.h"

namespace luvaro {
namespace {

// Every test here starts with the history open, its issues, and the sum of each draw as computed
// by the formula. Both vectors count from 0 while records count from 1, so entry i belongs to
// record i + 1.
class trend_on_fc3d : public ::testing::Test {
protected:
    void SetUp() override {
        test::use_fc3d_game();
        // A fatal failure inside a helper only leaves that helper. The wrapper makes it end SetUp
        // as well, so that no test goes on with a history that did not open.
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
        n = working_draw_data.RecordCount();
        // The tests below reach 100 draws back and set the cursor to record 17, so a short history
        // would make them meaningless.
        ASSERT_GT(n, 1000);
        const formula_handle f = formula_compiler.Compile("z_hz");
        ASSERT_TRUE(f);
        sums = evaluate_column(*f, 1, n);
        for (std::int32_t r = 1; r <= n; ++r) {
            // FieldValue reads the record at the cursor, so the cursor has to move first. The loop
            // leaves it on the last record; tests that check the cursor set it themselves.
            working_draw_data.SetRecNo(r);
            issues.push_back(working_draw_data.FieldValue(0));
            // 和值 is the sum of the three digits
            ASSERT_EQ(sums[static_cast<std::size_t>(r - 1)],
                      working_draw_data.FieldValue(1) + working_draw_data.FieldValue(2) + working_draw_data.FieldValue(3));
        }
    }
    std::int32_t n = 0;
    std::vector<std::int32_t> sums;
    std::vector<std::int32_t> issues;
};

TEST_F(trend_on_fc3d, omission_feature_equals_a_walk_back) {
    const trend_series s = compute_trend_series(sums, {trend_feature::omission});
    ASSERT_EQ(s.feature.size(), sums.size());
    for (std::int32_t i = 0; i < n; ++i) {
        // If the value never came before, the gap is the number of all earlier draws. Otherwise it
        // is the draws strictly between: the same sum at indexes 3 and 7 gives 7 - 3 - 1 = 3, and
        // a direct repeat gives 0.
        std::int32_t gap = i;  // points before point i + 1
        for (std::int32_t k = i - 1; k >= 0; --k)
            if (sums[static_cast<std::size_t>(k)] == sums[static_cast<std::size_t>(i)]) {
                gap = i - k - 1;
                break;
            }
        ASSERT_EQ(s.feature[static_cast<std::size_t>(i)], gap) << "draw " << issues[static_cast<std::size_t>(i)];
    }
}

// The start value of shortest is larger than any run expected here, so the first run that ends
// replaces it.
struct runs {
    std::int32_t shortest = 99999, longest = 0, current = 0;
};

// Each step that continues a run adds one; a step that does not ends the run
// (of whatever length, also 0).
template <class Continues>
runs plain_runs(const std::vector<std::int32_t>& v, std::size_t from, std::size_t to, Continues continues) {
    runs r;
    std::int32_t c = 0;
    // Pairs are compared, so n values give n - 1 steps. For 4 4 4 2 and "equal", two steps
    // continue and the third ends a run of 2; the run left open at the end is 0, so shortest is 0,
    // longest 2 and current 0.
    for (std::size_t i = from + 1; i <= to; ++i) {
        if (continues(v[i - 1], v[i])) {
            ++c;
            continue;
        }
        r.shortest = std::min(r.shortest, c);
        r.longest = std::max(r.longest, c);
        c = 0;
    }
    // The run still open at the last value is the current one, and it also counts towards the
    // shortest and the longest.
    r.current = c;
    r.shortest = std::min(r.shortest, c);
    r.longest = std::max(r.longest, c);
    return r;
}

TEST_F(trend_on_fc3d, statistics_of_the_last_100_draws_equal_plain_loops) {
    t_s_zsd chart;
    chart.title = "和值";
    // The chart's points count from 1 like the records, so there is one more than there are sums
    // and slot 0 is not filled.
    chart.points.resize(sums.size() + 1);
    for (std::int32_t i = 0; i < n; ++i)
        chart.points[static_cast<std::size_t>(i + 1)] = {issues[static_cast<std::size_t>(i)], sums[static_cast<std::size_t>(i)]};
    chart.last_index = n;
    // A first point of 0 is no position yet; settled_first_shown turns it into the one that shows
    // the newest draws. With 100 shown, the span must be n - 99 to n, both ends included.
    chart.first_shown = 0;
    chart.shown_count = 100;
    const std::int32_t first = settled_first_shown(chart.first_shown, chart.shown_count, n);
    const point_span span = statistics_span(trend_stat_range::shown, first, chart.shown_count, 0, 0, n);
    ASSERT_EQ(span, (point_span{n - 99, n}));

    // The span counts records from 1 and the vectors from 0, so both ends drop by one. The search
    // for the extremes adds one to the last index again, because its end iterator is exclusive.
    const auto from = static_cast<std::size_t>(n - 100), to = static_cast<std::size_t>(n - 1);
    const auto [lo, hi] = std::minmax_element(sums.begin() + static_cast<std::ptrdiff_t>(from),
                                              sums.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    const runs equal = plain_runs(sums, from, to, [](int a, int b) { return a == b; });
    const runs rise = plain_runs(sums, from, to, [](int a, int b) { return b > a; });
    // An equal pair counts as falling, so each step either rises or falls and never both. Equal
    // pairs therefore add to two of the three kinds of run.
    const runs fall = plain_runs(sums, from, to, [](int a, int b) { return b <= a; });
    const auto t = [](std::int32_t v) { return std::to_string(v); };
    // The middle value is the half sum of the two extremes in integer division, so 0 and 27 give
    // 13. The line is compared as a whole, with its punctuation.
    const std::string expected = "和值统计结果：（最小值：" + t(*lo) + "；最大值：" + t(*hi) + "；中间值：" +
                                 t((*lo + *hi) / 2) + "）；（最小遗传：" + t(equal.shortest) + "；最大遗传：" +
                                 t(equal.longest) + "；当前遗传：" + t(equal.current) + "）；（最小升序：" +
                                 t(rise.shortest) + "；最大升序：" + t(rise.longest) + "；当前升序：" +
                                 t(rise.current) + "）；（最小降序：" + t(fall.shortest) + "；最大降序：" +
                                 t(fall.longest) + "；当前降序：" + t(fall.current) + "）；";
    EXPECT_EQ(statistics_line(chart, span), expected);
    EXPECT_EQ(statistics_range_line(chart, span), "（统计范围：从" + t(issues[from]) + "至" + t(issues[to]) +
                                                      "）（在走势图上右键菜单中可进行转至过滤等操作）");
    // 100 draws of sums 0..27 repeat and rise somewhere
    EXPECT_GT(rise.longest, 0);
    // Without these two checks the comparison could pass on runs that are all 0.
    EXPECT_GT(fall.longest, 0);
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

TEST_F(trend_on_fc3d, an_indicator_that_does_not_compile_is_told_and_gives_nothing) {
    test::recording_notifier notes;
    // The recorder is a local object, so the notifier is reset before the test ends; otherwise the
    // global pointer would outlive it. The checks before the reset are EXPECT, which do not return
    // early.
    set_notifier(&notes);
    working_draw_data.SetRecNo(17);
    EXPECT_FALSE(load_trend_data("z_hz+", {trend_feature::tail}));
    EXPECT_FALSE(load_trend_data("", {trend_feature::tail}));
    set_notifier(nullptr);
    // Two failing loads leave two messages: the empty formula is reported just like the broken
    // one.
    ASSERT_EQ(notes.messages.size(), 2u);
    EXPECT_EQ(notes.messages[0].text, "指标有误");
    EXPECT_EQ(working_draw_data.RecNo(), 17);
}

TEST_F(trend_on_fc3d, loaded_data_has_every_issue_and_keeps_the_cursor) {
    working_draw_data.SetRecNo(17);
    const std::optional<trend_data> d = load_trend_data("z_hz", {trend_feature::tail});
    ASSERT_TRUE(d);
    // Loading goes through the whole history, yet the cursor must be back where the caller had it.
    EXPECT_EQ(working_draw_data.RecNo(), 17);
    EXPECT_EQ(d->issues, issues);
    EXPECT_EQ(d->series.indicator, sums);
    // The tail is the last digit of the sum, so 27 gives 7. The feature series runs parallel to
    // the sums, one entry for each draw.
    for (std::size_t k = 0; k < sums.size(); ++k) ASSERT_EQ(d->series.feature[k], sums[k] % 10);
}

}  // namespace
}  // namespace luvaro
