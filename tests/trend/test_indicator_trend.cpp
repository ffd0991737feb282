// The trend page's computations, with expected values worked out by hand
// from the rules of each feature, zoom step and export.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "data/data_globals.h"
#include "indicators/formula_test_draws.h"
#include "support/recording_canvas.h"
#include "trend/indicator_trend.h"

namespace luvaro {
namespace {

using values = std::vector<std::int32_t>;

// The match is on the whole text: a trailing blank is enough to give none. A choice is written as
// feature, middle, divisor, and a name takes up only the number that belongs to it. So {remainder,
// 17, 7} puts the 7 into its text, while 大小 and 遗漏 ignore both numbers.
TEST(trend_features, combo_texts_map_to_their_features_and_others_to_none) {
    EXPECT_EQ(combo_feature("升降"), trend_feature::rise_fall);
    EXPECT_EQ(combo_feature("012路"), trend_feature::route);
    EXPECT_EQ(combo_feature("遗漏振幅"), trend_feature::omission_amplitude);
    EXPECT_EQ(combo_feature("大小"), std::nullopt);  // a radio of its own, not a combo item
    EXPECT_EQ(combo_feature("遗漏 "), std::nullopt);
    EXPECT_EQ(feature_name({trend_feature::remainder, 17, 7}), "除7余数");
    EXPECT_EQ(feature_name({trend_feature::big_small, 17, 7}), "大小");
    EXPECT_EQ(feature_name({trend_feature::omission, 17, 7}), "遗漏");
}

// Signed values 9 -5 3 3 -1 0; the charts see 9 5 3 3 1 0.
TEST(trend_features, each_feature_over_a_short_series) {
    // The series mixes signs, a repeated 3, a 1 and a 0, so that each rule meets its edge cases in
    // six points.
    const values signed_values{9, -5, 3, 3, -1, 0};
    struct row {
        feature_choice f;
        values expected;
    };
    // Features shown by name are numbered from 1. Odd is 2 and even 1; the route is the remainder
    // by 3 plus one, so 9, 5, 1 give 1, 3, 2. Tail, amplitude, omission and remainder are charted
    // as plain numbers and may be 0. With middle 4 the values 9 and 5 are big (2) and the rest
    // small (1).
    const row rows[] = {
        // compares the signed values: -5 < 9 falls although 5 < 9 too; 3 > -5 rises; 0 > -1 rises
        {{trend_feature::rise_fall}, {1, 1, 2, 1, 1, 2}},
        {{trend_feature::odd_even}, {2, 2, 2, 2, 2, 1}},
        // 9 composite, 1 counts as prime, 0 as composite
        {{trend_feature::prime_composite}, {1, 2, 2, 2, 2, 1}},
        {{trend_feature::route}, {1, 3, 1, 1, 2, 1}},
        {{trend_feature::tail}, {9, 5, 3, 3, 1, 0}},
        // the first point gives its own value
        {{trend_feature::amplitude}, {9, 4, 2, 0, 2, 1}},
        // nothing repeats but the 3: every other point counts all earlier ones
        {{trend_feature::omission}, {0, 1, 2, 0, 4, 5}},
        // |遗漏(i) - 遗漏(i-1)| with 遗漏(0) = 0
        {{trend_feature::omission_amplitude}, {0, 1, 1, 2, 4, 1}},
        {{trend_feature::big_small, 4}, {2, 2, 1, 1, 1, 1}},
        {{trend_feature::remainder, 17, 4}, {1, 1, 3, 3, 1, 0}},
    };
    // The indicator half must come out the same for every row: the feature chosen may change only
    // the second series.
    for (const row& r : rows) {
        const trend_series s = compute_trend_series(signed_values, r.f);
        EXPECT_EQ(s.indicator, (values{9, 5, 3, 3, 1, 0}));
        EXPECT_EQ(s.feature, r.expected) << feature_name(r.f);
    }
}

TEST(trend_features, rise_fall_at_the_first_record_is_fall) {
    // A single record has no earlier one to compare with, so it falls to value 1. Feature values
    // count from 1 while the list of names counts from 0, which is why value 1 is named by entry
    // 0.
    EXPECT_EQ(compute_trend_series(values{5}, {trend_feature::rise_fall}).feature, values{1});
    EXPECT_EQ(feature_value_names(trend_feature::rise_fall)[0], "降");
}

TEST(trend_features, big_small_with_middle_17_puts_16_small_and_17_big) {
    // The middle itself belongs to the big side. The sign is dropped before the comparison: -16 is
    // compared as 16 and is small, -18 as 18 and is big.
    const trend_series s = compute_trend_series(values{16, 17, -16, -18}, {trend_feature::big_small, 17});
    EXPECT_EQ(s.feature, (values{1, 2, 1, 2}));
    const std::vector<std::string> names = feature_value_names(trend_feature::big_small);
    // Stops the test here when the list is too short, since the next lines index into it.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "小");
    EXPECT_EQ(names[1], "大");
}

TEST(trend_features, a_negative_value_is_charted_and_classified_by_its_absolute_value) {
    // In C++ -7 % 2 is -1 and -13 % 10 is -3, so the absolute value has to be taken before the
    // remainder; otherwise the odd test and the tail would go wrong for negative values.
    const trend_series odd = compute_trend_series(values{-7, -4}, {trend_feature::odd_even});
    EXPECT_EQ(odd.indicator, (values{7, 4}));
    EXPECT_EQ(odd.feature, (values{2, 1}));
    // -7 and 7 are the same value for the omission
    EXPECT_EQ(compute_trend_series(values{7, -2, 2, -7}, {trend_feature::omission}).feature, (values{0, 1, 0, 2}));
    EXPECT_EQ(compute_trend_series(values{-13}, {trend_feature::tail}).feature, values{3});
}

TEST(trend_features, omission_of_a_value_first_seen_at_point_i_is_i_minus_1) {
    // Point 3 finds its 5 at point 1 with one draw between, hence 1; point 4 follows directly,
    // hence 0. The 7 is new at point 5 and counts the 4 points before it. The last 3 was seen at
    // point 2, so 6 - 2 - 1 = 3.
    EXPECT_EQ(omission_series(values{5, 3, 5, 5, 7, 3}), (values{0, 1, 1, 0, 4, 3}));
    EXPECT_EQ(omission_series(values{4, 8, 15, 16}), (values{0, 1, 2, 3}));
    EXPECT_TRUE(omission_series(values{}).empty());
}

// The one-pass omission gives what the chart's own walk back from each point gives.
TEST(trend_features, omission_in_one_pass_equals_the_walk_back) {
    // The fixed seed makes a failure repeatable. Only 41 different values over 3000 points means
    // that nearly all points have an earlier equal one, so the repeat branch is exercised as well
    // as the first-seen one.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> value(0, 40);
    values v(3000);
    for (auto& x : v) x = value(random);
    t_s_zsd chart;
    // The chart counts its points from 1 and leaves slot 0 unused, so it needs one slot more than
    // there are values. Value k of the vector is point k + 1, also in the ValueGap call below.
    chart.points.resize(v.size() + 1);
    for (std::size_t k = 0; k < v.size(); ++k) chart.points[k + 1] = {static_cast<std::int32_t>(k), v[k]};
    chart.last_index = static_cast<std::int32_t>(v.size());
    const values gaps = omission_series(v);
    for (std::size_t k = 0; k < v.size(); ++k)
        ASSERT_EQ(gaps[k], chart.ValueGap(static_cast<std::int32_t>(k + 1))) << "point " << k + 1;
}

// The rule differs from mathematics at 1, which counts as prime. 25 is the square of a prime, so a
// search for divisors has to include the root itself. 27451 has no divisor below 97, so trying a
// few small primes is not enough to reject it.
TEST(trend_features, prime_rule) {
    EXPECT_TRUE(counts_as_prime(1));
    EXPECT_FALSE(counts_as_prime(0));
    EXPECT_TRUE(counts_as_prime(2));
    EXPECT_FALSE(counts_as_prime(25));
    EXPECT_TRUE(counts_as_prime(27449));
    EXPECT_FALSE(counts_as_prime(27451));  // 97 * 283
}

TEST(trend_axis, the_newest_draws_show_for_first_index_0) {
    // 0 stands for "not chosen yet" and is replaced so that the window ends at the last point: 100
    // - 61 + 1 = 40. With 30 points the same sum gives -30 and is raised to 1. An index already
    // chosen, such as 7, is kept.
    EXPECT_EQ(settled_first_shown(0, 61, 100), 40);
    EXPECT_EQ(settled_first_shown(0, 61, 30), 1);
    EXPECT_EQ(settled_first_shown(7, 61, 100), 7);
}

// The arguments after the mode are the first shown point, the number of points shown, the typed
// limit and the number of positions. The regular mode reads the whole series whatever the window
// says; the compact mode reads only the window.
TEST(trend_axis, value_range_by_display_mode) {
    const values v{2, 8, 5, 1, 9};
    EXPECT_EQ(value_axis(v, trend_display::regular, 2, 3, 0, 3), (axis_range{1, 9}));
    // points 2..4 only
    EXPECT_EQ(value_axis(v, trend_display::compact, 2, 3, 0, 3), (axis_range{1, 8}));
    // Points 1 and 2 hold 2 and 8. The 1 at point 4 and the 9 at point 5 lie outside the window
    // and must not widen the range.
    EXPECT_EQ(value_axis(v, trend_display::compact, 1, 2, 0, 3), (axis_range{2, 8}));
    // a window past the end stops at the last point
    EXPECT_EQ(value_axis(v, trend_display::compact, 5, 61, 0, 3), (axis_range{9, 11}));
    // Only the upper end is the typed limit; the lower end is still taken from the values.
    EXPECT_EQ(value_axis(v, trend_display::y_limit, 1, 61, 100, 3), (axis_range{1, 100}));
}

TEST(trend_axis, a_constant_indicator_runs_from_its_value_over_the_positions) {
    // Equal ends would leave an axis of no height, so the upper end becomes value + positions - 1:
    // 4 + 3 - 1 = 6. An empty series is treated as a constant 0 and gives 0..2.
    EXPECT_EQ(value_axis(values{4, 4, 4}, trend_display::regular, 1, 61, 0, 3), (axis_range{4, 6}));
    EXPECT_EQ(value_axis(values{4, 4, 4}, trend_display::compact, 1, 61, 0, 3), (axis_range{4, 6}));
    // the limit mode takes the limit as it is
    EXPECT_EQ(value_axis(values{4, 4, 4}, trend_display::y_limit, 1, 61, 50, 3), (axis_range{4, 50}));
    EXPECT_EQ(value_axis(values{}, trend_display::regular, 1, 61, 0, 3), (axis_range{0, 2}));
}

TEST(trend_axis, an_indicator_of_999_everywhere_is_shown_from_0) {
    // With one position the widening adds nothing (999 + 1 - 1), so both ends are 999.
    // settle_unreachable changes the range it is given and returns true to report that it did.
    axis_range one_position = value_axis(values{999, 999}, trend_display::regular, 1, 61, 0, 1);
    EXPECT_TRUE(settle_unreachable(one_position));
    EXPECT_EQ(one_position, (axis_range{0, 999}));
    // with three positions the constant series is widened and stays
    axis_range three = value_axis(values{999, 999}, trend_display::regular, 1, 61, 0, 3);
    EXPECT_FALSE(settle_unreachable(three));
    EXPECT_EQ(three, (axis_range{999, 1001}));
}

TEST(trend_statistics, the_span_of_each_range) {
    // The arguments are the range kind, first shown point, shown count, chosen start, chosen end
    // and last point. Both ends are inclusive, so 5 points from 3 end at 3 + 5 - 1 = 7, and from 8
    // the computed 12 is cut to 10. Chosen ends outside the series, 0 and 20, are pulled in to 1
    // and 10.
    EXPECT_EQ(statistics_span(trend_stat_range::all, 3, 5, 0, 0, 10), (point_span{1, 10}));
    EXPECT_EQ(statistics_span(trend_stat_range::shown, 3, 5, 0, 0, 10), (point_span{3, 7}));
    EXPECT_EQ(statistics_span(trend_stat_range::shown, 8, 5, 0, 0, 10), (point_span{8, 10}));
    EXPECT_EQ(statistics_span(trend_stat_range::chosen, 3, 5, 4, 6, 10), (point_span{4, 6}));
    EXPECT_EQ(statistics_span(trend_stat_range::chosen, 3, 5, 0, 20, 10), (point_span{1, 10}));
}

// Builds a chart directly from values, without the absolute value that compute_trend_series takes,
// and gives the points consecutive issues from first_issue. Slot 0 of the points stays unused.
t_s_zsd chart_of(const values& v, std::int32_t first_issue) {
    t_s_zsd chart;
    chart.title = "和值";
    chart.points.resize(v.size() + 1);
    for (std::size_t k = 0; k < v.size(); ++k)
        chart.points[k + 1] = {first_issue + static_cast<std::int32_t>(k), v[k]};
    chart.last_index = static_cast<std::int32_t>(v.size());
    return chart;
}

// 3 3 5 7 7 7 2 2: repeats at steps 2, 5, 6, 8; rises at 3, 4; the other
// steps do not rise. A step that breaks a run ends a run of its length, so a
// break right after another counts a run of 0.
TEST(trend_statistics, statistics_line_of_a_short_series) {
    const t_s_zsd chart = chart_of({3, 3, 5, 7, 7, 7, 2, 2}, 2024001);
    // The last group counts steps that do not rise, so equal neighbours lengthen it: steps 5 to 8
    // (7 7 2 2) give a run of 4 although only step 7 really falls. Step 3 ends a repeat run of 1
    // and step 4, breaking again at once, ends one of 0, which is the smallest repeat. The middle
    // is (2 + 7) / 2 cut to 4.
    EXPECT_EQ(statistics_line(chart, {1, 8}),
              "和值统计结果：（最小值：2；最大值：7；中间值：4）；（最小遗传：0；最大遗传：2；当前遗传：1）；"
              "（最小升序：0；最大升序：2；当前升序：0）；（最小降序：0；最大降序：4；当前降序：4）；");
    // points 2..4: 3 5 7 rises twice
    EXPECT_EQ(statistics_line(chart, {2, 4}),
              "和值统计结果：（最小值：3；最大值：7；中间值：5）；（最小遗传：0；最大遗传：0；当前遗传：0）；"
              "（最小升序：2；最大升序：2；当前升序：2）；（最小降序：0；最大降序：0；当前降序：0）；");
    // The span is given in point numbers but the text shows the issues stored at those points,
    // here 2024002 to 2024004.
    EXPECT_EQ(statistics_range_line(chart, {2, 4}),
              "（统计范围：从2024002至2024004）（在走势图上右键菜单中可进行转至过滤等操作）");
}

TEST(trend_statistics, the_middle_value_is_truncated_towards_zero) {
    // (-3 + 0) / 2 is -1.5, and integer division gives -1. Rounding down would give -2, so the
    // case tells the two apart.
    const t_s_zsd chart = chart_of({-3, 0}, 1);
    EXPECT_NE(statistics_line(chart, {1, 2}).find("（最小值：-3；最大值：0；中间值：-1）"), std::string::npos);
}

// A window is the first shown point and a count. One step adds 5 to the first and takes 5 from the
// count, so its end stays: 10 + 7 - 1 and 15 + 2 - 1 are both 16. With a count of 6 only one point
// would remain, so the step is refused and the window left untouched.
TEST(trend_zoom, zoom_in_keeps_the_newest_point_and_at_least_two) {
    zoom_window w{10, 7};
    EXPECT_TRUE(zoom_in(w, 100));
    EXPECT_EQ(w, (zoom_window{15, 2}));
    zoom_window six{10, 6};
    EXPECT_FALSE(zoom_in(six, 100));
    EXPECT_EQ(six, (zoom_window{10, 6}));
    // the first shown index may not pass the last point
    zoom_window late{96, 61};
    EXPECT_FALSE(zoom_in(late, 100));
    // 95 + 5 lands exactly on the last point and is allowed, where 96 would reach 101. The count
    // still drops by 5 although the window runs past the end of the series.
    zoom_window at_edge{95, 61};
    EXPECT_TRUE(zoom_in(at_edge, 100));
    EXPECT_EQ(at_edge, (zoom_window{100, 56}));
}

// The reverse step takes 5 from the first point and adds 5 to the count, so 7..67 becomes 2..67. A
// first point of 6 is refused, which makes 7 the lowest from which the step is taken.
TEST(trend_zoom, zoom_out_moves_the_first_index_back_by_five) {
    zoom_window six{6, 61};
    EXPECT_FALSE(zoom_out(six));
    EXPECT_EQ(six, (zoom_window{6, 61}));
    zoom_window seven{7, 61};
    EXPECT_TRUE(zoom_out(seven));
    EXPECT_EQ(seven, (zoom_window{2, 66}));
}

// The end that is kept is the window's own, not that of the series. The window {10, 61} ends at
// 70, and 90 points back from there would start at -19, so the start is raised to 1 while the
// count stays 90.
TEST(trend_zoom, extend_to_keeps_the_newest_point_and_never_goes_below_1) {
    zoom_window w{40, 61};  // points 40..100
    EXPECT_TRUE(extend_to(w, 30, 100));
    EXPECT_EQ(w, (zoom_window{71, 30}));  // points 71..100
    zoom_window wide{10, 61};
    EXPECT_TRUE(extend_to(wide, 90, 100));
    EXPECT_EQ(wide, (zoom_window{1, 90}));
    // Counts of 1 or less and a count above the number of points are refused. The window is made
    // anew for each bad count, so that a change made by one cannot hide in the next.
    for (std::int32_t bad : {1, 0, -5, 101}) {
        zoom_window same{40, 61};
        EXPECT_FALSE(extend_to(same, bad, 100)) << bad;
        EXPECT_EQ(same, (zoom_window{40, 61}));
    }
}

// The export numbers its values differently from the chart: here 0 is odd, prime, rising or big
// and 1 the opposite, while the chart uses 2 and 1. The captions listed beside a formula carry
// that coding, so the two have to change together.
TEST(trend_export, every_feature_caption_and_formula) {
    struct row {
        std::optional<trend_feature> kind;
        feature_export expected;
    };
    // Features whose formula gives a plain number need no captions for their values.
    const std::vector<std::string> none;
    const row rows[] = {
        {trend_feature::rise_fall, {"和值升降", "sj(z_hz)", {"0= 升", "1= 降"}}},
        {trend_feature::odd_even, {"和值奇偶", "jo(z_hz)", {"0= 奇", "1= 偶"}}},
        {trend_feature::prime_composite, {"和值质合", "zh(z_hz)", {"0= 质", "1= 合"}}},
        {trend_feature::route, {"和值012路", "z_hz%3", none}},
        {trend_feature::tail, {"和值尾数", "z_hz%10", none}},
        {trend_feature::amplitude, {"和值振幅", "zf(z_hz)", none}},
        {trend_feature::omission, {"和值遗漏", "ylz(z_hz)", none}},
        {trend_feature::omission_amplitude, {"和值遗漏振幅", "zf(ylz(z_hz))", none}},
        {trend_feature::big_small, {"和值大小(17是中间值)", "if(z_hz>16,0,1)", {"0= 大", "1= 小"}}},
        {trend_feature::remainder, {"和值除5余数", "(z_hz)%5", none}},
        {std::nullopt, {"和值", "z_hz", none}},
    };
    // The middle 17 appears in the caption, but the formula tests > 16, which keeps 17 itself on
    // the big side as on the chart. An empty kind exports the bare indicator.
    for (const row& r : rows) EXPECT_EQ(export_of_feature(r.kind, "z_hz", "和值", 17, 5), r.expected) << r.expected.caption;
}

// Each value is followed by two blanks, the last one too, so the line without 容错 ends in blanks.
// The comparison is exact, and trimming the text would break it.
TEST(trend_export, value_list_line_and_message) {
    EXPECT_EQ(value_condition_line("和值大小(17是中间值)", values{0}, true), "和值大小(17是中间值)  取值: 0    容错");
    EXPECT_EQ(value_condition_line("和值奇偶", values{0, 1}, false), "和值奇偶  取值: 0  1  ");
    EXPECT_EQ(value_condition_message("和值大小(17是中间值)", true, ""),
              "和值大小(17是中间值)的过滤取值已设置好,可在rizu的自定义指标中查看");
    EXPECT_EQ(value_condition_message("蓝球奇偶", false, "蓝球"), "蓝球奇偶的过滤取值已设置好,可在rizu的蓝球定义指标中查看");
}

// Blanks around the number are dropped, but the rest must be a whole number to its last character:
// "17a" and "1.5" are refused rather than read as 17 and 1. A lone sign and a number too large for
// 32 bits give none as well. Both limits are inclusive, so 0 and 1001 fall just outside 1..1000.
TEST(trend_typed_texts, numbers_are_checked) {
    EXPECT_EQ(typed_number("17", 1, 1000), 17);
    EXPECT_EQ(typed_number(" 17 ", 1, 1000), 17);
    EXPECT_EQ(typed_number("-3", -5, 5), -3);
    for (const char* bad : {"", " ", "abc", "1.5", "17a", "+", "99999999999"})
        EXPECT_EQ(typed_number(bad, -1000, 1000), std::nullopt) << bad;
    EXPECT_EQ(typed_number("0", 1, 1000), std::nullopt);
    EXPECT_EQ(typed_number("1001", 1, 1000), std::nullopt);
}

// The middle 大小 starts from is the middle of the sums every ticket of the
// play way gives, rounded up: worked by a plain loop over the tickets (a digit
// game's positions take any digit, a lotto's numbers are distinct).
TEST(trend_middle_value, the_middle_of_the_play_ways_sums) {
    struct game {
        std::int32_t positions, lo, hi, middle;
    };
    // play_way_middle_value takes no arguments and reads these globals, so the test sets them for
    // each game and puts them back at the end. EXPECT is used in between because it lets the test
    // run on to that restore after a failure.
    const std::int32_t kept_positions = position_count, kept_min = main_min, kept_max = main_max;
    // The extremes can be checked by hand: three digits give 0..27, so (0 + 27 + 1) / 2 = 14. Six
    // of 1..33 give 21..183, so 205 / 2 = 102. Three of 1..11 give 6..30, so 37 / 2 = 18.
    for (const game g : {game{3, 0, 9, 14}, game{2, 0, 9, 9}, game{1, 0, 9, 5}, game{6, 1, 33, 102}, game{3, 1, 11, 18}}) {
        std::int32_t lowest = 1 << 30, highest = -1;
        const bool lotto = g.hi > 9;
        std::vector<std::int32_t> ticket;
        // A std::function is needed because the lambda calls itself through the captured name. The
        // ticket is one shared vector, so each push must be undone by the pop after the recursive
        // call.
        const std::function<void(std::int32_t)> place = [&](std::int32_t from) {
            if (static_cast<std::int32_t>(ticket.size()) == g.positions) {
                std::int32_t sum = 0;
                for (std::int32_t n : ticket) sum += n;
                lowest = std::min(lowest, sum);
                highest = std::max(highest, sum);
                return;
            }
            // A lotto goes on from the number after the last one placed, which keeps numbers
            // distinct and visits each combination once, about 1.1 million for 6 of 33. A digit
            // game starts again at its lowest digit, so repeats such as 9 9 9 are reached.
            for (std::int32_t n = lotto ? from : g.lo; n <= g.hi; ++n) {
                ticket.push_back(n);
                place(n + 1);
                ticket.pop_back();
            }
        };
        place(g.lo);
        // Checks the expected figure against the plain loop first, so that a mistake in the table
        // is not taken for one in play_way_middle_value.
        EXPECT_EQ((lowest + highest + 1) / 2, g.middle) << g.positions << " of " << g.lo << ".." << g.hi;
        position_count = g.positions;
        main_min = g.lo;
        main_max = g.hi;
        EXPECT_EQ(play_way_middle_value(), g.middle) << g.positions << " of " << g.lo << ".." << g.hi;
    }
    position_count = kept_positions;
    main_min = kept_min;
    main_max = kept_max;
}

// An empty text means the entry is accepted; otherwise it holds the complaint. The middle may be
// negative, but the divisor must be above 0, as it is used for a remainder.
TEST(trend_typed_texts, the_middle_value_and_the_divisor) {
    EXPECT_TRUE(middle_value_fault("17").empty());
    EXPECT_TRUE(middle_value_fault("-4").empty());
    EXPECT_FALSE(middle_value_fault("十七").empty());
    EXPECT_TRUE(divisor_fault("4").empty());
    EXPECT_FALSE(divisor_fault("0").empty());
    EXPECT_FALSE(divisor_fault("-3").empty());
    EXPECT_FALSE(divisor_fault("x").empty());
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

// Issues and values are added in step, so the issue at index k belongs to value k; the series
// itself goes through compute_trend_series and so loses its signs.
trend_data data_of(const std::vector<std::int32_t>& signed_values, const feature_choice& f) {
    trend_data d;
    for (std::size_t k = 0; k < signed_values.size(); ++k) d.issues.push_back(2024001 + static_cast<std::int32_t>(k));
    d.series = compute_trend_series(signed_values, f);
    return d;
}

TEST(trend_charts, filled_points_titles_and_value_names) {
    t_s_zsd ind, feat;
    const feature_choice f{trend_feature::odd_even};
    fill_trend_charts(ind, feat, data_of({3, -4}, f), "和值", f);
    // Two draws fill three slots because points count from 1.
    ASSERT_EQ(ind.points.size(), 3u);
    EXPECT_EQ(ind.last_index, 2);
    EXPECT_EQ(ind.points[2].issue, 2024002);
    EXPECT_EQ(ind.points[2].value, 4);
    EXPECT_EQ(feat.points[1].value, 2);
    EXPECT_EQ(ind.title, "和值");
    EXPECT_EQ(feat.title, "和值的奇偶");
    EXPECT_TRUE(feat.use_value_names);
    EXPECT_EQ(feat.value_name_count, 2);
    // The chart's value_names are indexed by the feature value itself, so even, value 1, stands at
    // 1. The list from feature_value_names starts at 0 instead.
    EXPECT_EQ(feat.value_names[1], "偶");
    EXPECT_EQ(feat.value_names[2], "奇");
    // a feature charted as numbers drops the names of the last one
    const feature_choice tail{trend_feature::tail};
    // The same two charts are filled again on purpose: names left over from 奇偶 would otherwise
    // label the tails 1 and 2.
    fill_trend_charts(ind, feat, data_of({3, -4}, tail), "和值", tail);
    EXPECT_FALSE(feat.use_value_names);
    EXPECT_EQ(feat.value_names[1], "");
    EXPECT_EQ(feat.title, "和值的尾数");
}

TEST(trend_charts, frames_of_both_charts_and_of_one) {
    t_s_zsd ind, feat;
    const feature_choice f{trend_feature::route};
    fill_trend_charts(ind, feat, data_of({1, 2, 3}, f), "和值", f);
    // Two charts share the height, each frame 270 high. The plot's bottom stays 23 pixels above
    // the frame's lower edge in either layout: 270 - 23 = 247, and 570 - 23 = 547 when one chart
    // has the page to itself.
    lay_out_trend_charts(ind, feat, trend_charts_shown::both, 800, 600, 13, 3);
    EXPECT_TRUE(ind.enabled);
    EXPECT_TRUE(feat.enabled);
    EXPECT_EQ(ind.client_rect, (rect_i{10, 10, 780, 280}));
    EXPECT_EQ(feat.client_rect, (rect_i{10, 310, 780, 580}));
    // inside a frame 770 wide and 270 high, below the title's row (13 + 10)
    // and the row of the highest points' values (13 + 3 + 2)
    EXPECT_EQ(ind.plot_rect, (rect_i{30, 41, 750, 247}));
    EXPECT_EQ(feat.plot_rect, (rect_i{30, 41, 750, 247}));
    EXPECT_EQ(feat.line_colour, rgb(255, 0, 0));
    EXPECT_EQ(ind.line_colour, rgb(0, 0, 255));
    EXPECT_EQ(ind.marker_size, 3);

    // Laying out again has to move the feature chart up to the top as well as switch the other
    // off; the third call then has to enable the indicator chart again.
    lay_out_trend_charts(ind, feat, trend_charts_shown::feature, 800, 600, 13, 3);
    EXPECT_FALSE(ind.enabled);
    EXPECT_TRUE(feat.enabled);
    EXPECT_EQ(feat.client_rect, (rect_i{10, 10, 780, 580}));
    EXPECT_EQ(feat.plot_rect, (rect_i{30, 41, 750, 547}));
    lay_out_trend_charts(ind, feat, trend_charts_shown::indicator, 800, 600, 13, 3);
    EXPECT_TRUE(ind.enabled);
    EXPECT_FALSE(feat.enabled);
}

// The title has a row of its own above the values written over the highest
// points: 百位's title never stands among its "9"s, on either chart, and
// stays inside its frame.
TEST(trend_charts, the_title_stands_above_the_values_of_the_highest_points) {
    t_s_zsd ind, feat;
    const feature_choice f{trend_feature::route};
    std::vector<std::int32_t> v;
    // A 9 at every third point makes the maximum recur across the whole width, so some of its
    // marks come near the title wherever that is written.
    for (int i = 0; i < 60; ++i) v.push_back(i % 3 == 0 ? 9 : i % 10);
    fill_trend_charts(ind, feat, data_of(v, f), "百位", f);
    test::recording_canvas c(800, 600);
    lay_out_trend_charts(ind, feat, trend_charts_shown::both, 800, 600, c.text_height("0"), 3);
    for (t_s_zsd* chart : {&ind, &feat}) {
        SCOPED_TRACE(chart->title);
        ASSERT_TRUE(chart->show_marks);
        // Both charts paint on one canvas, so the calls of the first are removed before the second
        // is examined.
        c.log->clear();
        chart->Paint(c);
        const auto& t = *c.log;
        const auto title = std::find_if(t.begin(), t.end(), [&](const test::text_call& k) { return k.text == chart->title; });
        ASSERT_NE(title, t.end());
        EXPECT_GE(title->y, 0);  // (the chart writes in its frame's own pixels)
        const std::int32_t title_bottom = title->y + c.text_height(title->text);
        // every value written above a point lies below the title's row
        std::int32_t marks = 0;
        // Compares addresses, not texts, to skip the title's own entry. What remains is text above
        // the top of the plot and not left of it, which is where the values of the highest points
        // are written.
        for (const test::text_call& k : t) {
            // (the value axis's labels stand left of the plot)
            if (&k == &*title || k.y >= chart->plot_rect.top || k.x < chart->plot_rect.left) continue;
            ++marks;
            EXPECT_GE(k.y, title_bottom) << "\"" << k.text << "\" at " << k.x << "," << k.y;
        }
        // Makes sure the loop really checked something. The feature chart is exempt: its axis runs
        // to 4 while the route values stop at 3, so its marks need not stand above the plot.
        if (chart == &ind) {
            EXPECT_GT(marks, 0);  // the 9s are written above their points
        }
    }
}

TEST(trend_charts, axes_window_and_the_labelled_feature) {
    t_s_zsd ind, feat;
    const feature_choice f{trend_feature::route};
    std::vector<std::int32_t> v;
    // Each value equals its point number, so the axis ends tell directly which points were read.
    for (int i = 1; i <= 100; ++i) v.push_back(i);
    fill_trend_charts(ind, feat, data_of(v, f), "序号", f);
    // Only the indicator chart gets a window here; the layout settles the 0 to 100 - 10 + 1 = 91
    // and passes the window on to the feature chart.
    ind.first_shown = 0;
    ind.shown_count = 10;
    ind.y_mode = feat.y_mode = static_cast<std::uint8_t>(trend_display::compact);
    EXPECT_FALSE(lay_out_trend_charts(ind, feat, trend_charts_shown::both, 800, 600, 13, 3));
    // the newest ten: points 91..100
    EXPECT_EQ(ind.first_shown, 91);
    EXPECT_EQ(feat.first_shown, 91);
    EXPECT_EQ(ind.value_min, 91);
    EXPECT_EQ(ind.value_max, 100);
    // three names: 0 .. 4
    EXPECT_EQ(feat.value_min, 0);
    // A feature with names ignores the compact mode and runs from 0 to one past its last name,
    // leaving an empty row below and above.
    EXPECT_EQ(feat.value_max, 4);

    const feature_choice tail{trend_feature::tail};
    fill_trend_charts(ind, feat, data_of(v, tail), "序号", tail);
    // The count of 10 set earlier survives the refill, so this window is 85..94. Tails have no
    // names, so their axis follows the shown values.
    ind.first_shown = 85;  // points 85..94: tails 5..9, 0..4
    lay_out_trend_charts(ind, feat, trend_charts_shown::both, 800, 600, 13, 3);
    EXPECT_EQ(feat.value_min, 0);
    EXPECT_EQ(feat.value_max, 9);
    EXPECT_EQ(ind.value_min, 85);
    EXPECT_EQ(ind.value_max, 94);
}

TEST(trend_charts, all_999_is_unreachable_and_shown_from_0) {
    t_s_zsd ind, feat;
    const feature_choice f{trend_feature::tail};
    fill_trend_charts(ind, feat, data_of({999, 999, 999}, f), "x", f);
    // The last argument is the number of positions. With 1 the constant series is not widened,
    // which is the case that is reported and shown from 0.
    EXPECT_TRUE(lay_out_trend_charts(ind, feat, trend_charts_shown::both, 800, 600, 13, 1));
    EXPECT_EQ(ind.value_min, 0);
    EXPECT_EQ(ind.value_max, 999);
}

TEST(trend_charts, statistics_follow_the_indicator_charts_range) {
    t_s_zsd ind, feat;
    const feature_choice f{trend_feature::tail};
    fill_trend_charts(ind, feat, data_of({5, 15, 25, 26, 7}, f), "x", f);
    // The range is set on the indicator chart alone, yet line two, about the tails, has to use
    // points 2..3 too. The lines come in the order indicator, feature, range.
    ind.stat_range = static_cast<std::uint8_t>(trend_stat_range::chosen);
    ind.stat_from = 2;
    ind.stat_to = 3;
    const std::vector<std::string> lines = trend_statistics(ind, feat);
    ASSERT_EQ(lines.size(), 3u);
    // Cuts the line at the first closing bracket, so only the group of minimum, maximum and middle
    // is compared.
    EXPECT_EQ(lines[0].substr(0, lines[0].find("）")), "x统计结果：（最小值：15；最大值：25；中间值：20");
    // the tails of points 2..3 are 5 and 5
    EXPECT_EQ(lines[1].substr(0, lines[1].find("）")), "x的尾数统计结果：（最小值：5；最大值：5；中间值：5");
    EXPECT_EQ(lines[2], "（统计范围：从2024002至2024003）（在走势图上右键菜单中可进行转至过滤等操作）");

    ind.stat_range = static_cast<std::uint8_t>(trend_stat_range::shown);
    ind.first_shown = 4;
    ind.shown_count = 61;
    // 61 points from point 4 would run far past the end; the span stops at point 5, the last one.
    EXPECT_EQ(trend_statistics(ind, feat)[2], "（统计范围：从2024004至2024005）（在走势图上右键菜单中可进行转至过滤等操作）");
    // Charts without points give no lines at all, as there is no value or issue to name.
    t_s_zsd empty_ind, empty_feat;
    EXPECT_TRUE(trend_statistics(empty_ind, empty_feat).empty());
}

// 指标走势 charts the omissions the system collections hold as interpreter
// formulas, which rizu computes: 红号一遗漏 [q]z_num1yl, 主区和值遗漏 [q]z_hzyl,
// 蓝号遗漏 [q]f_num1yl. An omission is the number of earlier draws back to the
// last one with the same value (all earlier draws when none). On these five
// 双色球 draws, by hand:
//   1: 01 05 09 14 22 30 +07 (sum 81)    2: 01 06 10 15 20 29 +16 (81)
//   3: 02 05 11 19 27 33 +07 (97)        4: 01 03 14 20 25 31 +16 (94)
//   5: 02 08 13 21 26 33 +07 (103)
class trend_omissions_test : public test::formula_draws_test {};

TEST_F(trend_omissions_test, the_omission_codes_of_the_collections_are_charted_as_rizu_computes_them) {
    // Six main numbers from 1 to 33 and one further number, so the seventh entry of each draw
    // below is the blue one.
    use_game(6, 1, 33, 1);
    set_draws({{1, 5, 9, 14, 22, 30, 7},
               {1, 6, 10, 15, 20, 29, 16},
               {2, 5, 11, 19, 27, 33, 7},
               {1, 3, 14, 20, 25, 31, 16},
               {2, 8, 13, 21, 26, 33, 7}});
    // Traced for the first red number, 1 1 2 1 2: draw 3 brings a new value and counts 2 earlier
    // draws, draw 4 finds its 1 at draw 2, draw 5 its 2 at draw 3. The sums 97, 94 and 103 are all
    // new and count 2, 3 and 4.
    const struct {
        const char* code;
        values expected;
    } rows[] = {
        {"[q]z_num1yl", {0, 0, 2, 1, 1}},
        {"[q]z_hzyl", {0, 0, 2, 3, 4}},
        {"[q]f_num1yl", {0, 1, 1, 1, 1}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        notes_.messages.clear();
        const std::optional<trend_data> d = load_trend_data(r.code, {trend_feature::odd_even});
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->series.indicator, r.expected);
        EXPECT_TRUE(notes_.messages.empty());
        // The cursor of the shared draw table must stand on the fifth draw after each load,
        // whatever the calculation did with it on the way.
        EXPECT_EQ(working_draw_data.RecNo(), 5);
    }
    // what neither the compiler nor the interpreter reads is told, once
    notes_.messages.clear();
    // A formula that cannot be read gives no data instead of an empty series, and the exact count
    // of messages guards against both readers reporting the same fault.
    EXPECT_FALSE(load_trend_data("[q]nosuchcode(", {trend_feature::odd_even}).has_value());
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_TRUE(notes_.messages[0].text.starts_with("指标有误")) << notes_.messages[0].text;
    EXPECT_FALSE(trend_indicator_values("[q]nosuchcode(").has_value());
}

}  // namespace
}  // namespace luvaro
