// The occurrence and itemised pages' points, marks and bar pages, and their
// bar and pie painters on a recording canvas. Coordinates are worked out from
// the charts' layout: the canvas's default font writes a narrow character 6
// pixels wide; a text_h of 14 is passed in.
#include <gtest/gtest.h>

#include "analysis/count_charts.h"
#include "support/recording_canvas.h"

namespace luvaro {
namespace {

using test::recording_canvas;
using test::shape_call;
using test::shape_kind;

std::vector<std::string> labels_of(const std::vector<count_point>& points) {
    std::vector<std::string> out;
    for (const count_point& p : points) out.push_back(p.label);
    return out;
}
std::vector<std::int32_t> counts_of(const std::vector<count_point>& points) {
    std::vector<std::int32_t> out;
    for (const count_point& p : points) out.push_back(p.count);
    return out;
}
std::vector<rect_i> fills_in(const recording_canvas& c, colour_t colour) {
    std::vector<rect_i> out;
    for (const shape_call& s : c.shapes_of(shape_kind::fill))
        if (s.brush.colour == colour) out.push_back(s.at);
    return out;
}
std::vector<point_i> text_at(const recording_canvas& c, const std::string& text) {
    std::vector<point_i> out;
    for (const auto& t : *c.log)
        if (t.text == text) out.push_back({t.x, t.y});
    return out;
}
std::vector<rect_i> lines_of(const recording_canvas& c) {
    std::vector<rect_i> out;
    for (const shape_call& s : c.shapes_of(shape_kind::line)) out.push_back(s.at);
    return out;
}

const std::vector<count_point> four{{"a", 1}, {"b", 3}, {"c", 0}, {"d", 4}};
constexpr rect_i bar_plot{40, 30, 240, 130};
constexpr colour_t light_red = rgb(255, 127, 127);
constexpr colour_t dark_red = rgb(170, 0, 0);

TEST(count_points, occurrences_of_each_value_of_the_range_in_each_order) {
    const std::vector<std::int32_t> values{3, 3, 5, 7, 12, -2, 2500};  // 12 is out of range, -2 and 2500 untallied
    counted_points regular = occurrence_points(values, 0, 9, tally_order::regular);
    EXPECT_EQ(regular.first, 0);
    EXPECT_EQ(labels_of(regular.points), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(counts_of(regular.points), (std::vector<std::int32_t>{0, 0, 0, 2, 0, 1, 0, 1, 0, 0}));
    counted_points down = occurrence_points(values, 0, 9, tally_order::descending);
    EXPECT_EQ(labels_of(down.points), (std::vector<std::string>{"3", "5", "7", "0", "1", "2", "4", "6", "8", "9"}));
    EXPECT_EQ(counts_of(down.points), (std::vector<std::int32_t>{2, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    counted_points up = occurrence_points(values, 0, 9, tally_order::ascending);
    EXPECT_EQ(labels_of(up.points), (std::vector<std::string>{"0", "1", "2", "4", "6", "8", "9", "5", "7", "3"}));
    // a range beyond the table is cut to it
    counted_points low = occurrence_points(values, -5, 2, tally_order::regular);
    EXPECT_EQ(low.first, 0);
    EXPECT_EQ(labels_of(low.points), (std::vector<std::string>{"0", "1", "2"}));
    counted_points high = occurrence_points(values, 1998, 2010, tally_order::regular);
    EXPECT_EQ(high.first, 1998);
    EXPECT_EQ(labels_of(high.points), (std::vector<std::string>{"1998", "1999", "2000"}));
    // no values: every count zero; an inverted range: no points
    EXPECT_EQ(counts_of(occurrence_points({}, 0, 2, tally_order::descending).points),
              (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_TRUE(occurrence_points(values, 5, 4, tally_order::regular).points.empty());
}

TEST(count_points, classes_keep_their_labels_and_first_index) {
    const std::vector<std::int32_t> values{3, 3, 5, 7, 12};
    counted_points odd = item_points(values, item_split::odd_even, 0, 0, 9);
    EXPECT_EQ(odd.first, 0);
    EXPECT_EQ(odd.points, (std::vector<count_point>{{"奇", 4}, {"偶", 1}}));
    counted_points zones = item_points(values, item_split::zones, 3, 0, 9);  // 12 is in no zone
    EXPECT_EQ(zones.first, 1);
    EXPECT_EQ(zones.points, (std::vector<count_point>{{"1区", 0}, {"2区", 3}, {"3区", 1}}));
    counted_points rest = item_points(values, item_split::remainder, 3, 0, 9);
    EXPECT_EQ(rest.points, (std::vector<count_point>{{"余0", 3}, {"余1", 1}, {"余2", 1}}));
}

TEST(count_points, marks_are_counts_or_shares_of_the_total) {
    EXPECT_EQ(count_marks(four, false), (std::vector<std::string>{"1", "3", "0", "4"}));
    EXPECT_EQ(count_marks(four, true), (std::vector<std::string>{"12.5%", "37.5%", "0.0%", "50.0%"}));
    EXPECT_EQ(count_marks({{"x", 1}, {"y", 2}}, true), (std::vector<std::string>{"33.3%", "66.7%"}));
    EXPECT_EQ(count_marks({{"x", 0}, {"y", 0}}, true), (std::vector<std::string>{"0.0%", "0.0%"}));
    EXPECT_TRUE(count_marks({}, true).empty());
    EXPECT_EQ(issue_count_text(12), "共12期");
    EXPECT_EQ(issue_count_text(0), "共0期");
}

TEST(count_points, pages_of_twenty_bars) {
    struct row {
        std::int32_t first;
        std::size_t count;
        bool all;
        std::int32_t min, max;
    };
    const row rows[] = {
        {0, 10, false, 0, 0},   // fits a page
        {0, 20, false, 0, 0},   // exactly a page
        {0, 21, false, 0, 20},  // one more scrolls
        {1, 35, false, 1, 35},  // classes from 1
        {5, 30, true, 5, 5},    // all on one page
        {0, 0, false, 0, 0},    // nothing
    };
    for (const row& r : rows) {
        const bar_scroll_range range = bar_scroll(r.first, r.count, r.all);
        EXPECT_EQ(range.min, r.min) << r.first << " " << r.count;
        EXPECT_EQ(range.max, r.max) << r.first << " " << r.count;
    }
    std::vector<count_point> points;
    for (int i = 0; i < 35; ++i) points.push_back({std::to_string(i), i});
    EXPECT_EQ(bars_in_view(points, 0, false).size(), 20u);
    const auto tail = bars_in_view(points, 20, false);
    ASSERT_EQ(tail.size(), 15u);
    EXPECT_EQ(tail.front().label, "20");
    EXPECT_EQ(bars_in_view(points, 3, true).size(), 32u);
    EXPECT_TRUE(bars_in_view(points, 40, false).empty());
    EXPECT_TRUE(bars_in_view({}, 0, true).empty());
}

TEST(count_bars, flat_bars_stand_on_a_quartered_axis) {
    recording_canvas c(300, 200);
    count_chart_look look;
    look.three_d = false;
    paint_bars(c, bar_plot, 14, four, look, 8);
    // 50 pixels a place, bars 30 wide and centred; 4 at the top of 100 pixels
    EXPECT_EQ(fills_in(c, colour_red), (std::vector<rect_i>{{50, 105, 80, 130}, {100, 55, 130, 130}, {200, 30, 230, 130}}));
    EXPECT_TRUE(fills_in(c, light_red).empty());
    EXPECT_TRUE(fills_in(c, dark_red).empty());
    // the axis 0..4 in quarters, labels right-aligned at 34
    for (const auto& [text, y] : std::vector<std::pair<std::string, std::int32_t>>{
             {"0", 123}, {"1", 98}, {"2", 73}, {"3", 48}, {"4", 23}})
        EXPECT_EQ(text_at(c, text).front(), (point_i{28, y})) << text;
    // labels under the bars, marks over them
    EXPECT_EQ(text_at(c, "a"), (std::vector<point_i>{{62, 134}}));
    EXPECT_EQ(text_at(c, "d"), (std::vector<point_i>{{212, 134}}));
    EXPECT_EQ(text_at(c, "4").back(), (point_i{212, 14}));
    EXPECT_EQ(text_at(c, "0").back(), (point_i{162, 114}));  // an empty bar's mark on the axis
    const std::vector<rect_i> lines = lines_of(c);
    EXPECT_EQ(lines[0], (rect_i{40, 30, 40, 130}));
    EXPECT_EQ(lines[1], (rect_i{40, 130, 240, 130}));
}

TEST(count_bars, three_dimensional_bars_have_a_light_top_and_a_dark_side) {
    recording_canvas c(300, 200);
    paint_bars(c, bar_plot, 14, four, count_chart_look{}, 8);
    // 10 pixels of depth: the bars stand in 40..130 and 40..230
    const std::vector<rect_i> fronts = fills_in(c, colour_red);
    ASSERT_EQ(fronts.size(), 3u);
    EXPECT_EQ(fronts[2], (rect_i{200, 40, 230, 130}));
    const std::vector<rect_i> tops = fills_in(c, light_red), sides = fills_in(c, dark_red);
    ASSERT_EQ(tops.size(), 30u);  // ten rows for each non-empty bar
    ASSERT_EQ(sides.size(), 30u);
    EXPECT_EQ(tops[20], (rect_i{201, 39, 231, 40}));
    EXPECT_EQ(tops[29], (rect_i{210, 30, 240, 31}));
    EXPECT_EQ(sides[20], (rect_i{230, 40, 231, 130}));
    EXPECT_EQ(sides[29], (rect_i{239, 31, 240, 121}));
    // the back wall and the floor of the box
    const std::vector<rect_i> lines = lines_of(c);
    EXPECT_EQ(lines[0], (rect_i{50, 30, 50, 120}));
    EXPECT_EQ(lines[1], (rect_i{50, 120, 240, 120}));
    EXPECT_EQ(lines[2], (rect_i{40, 130, 50, 120}));
    EXPECT_EQ(text_at(c, "4").back(), (point_i{217, 14}));
}

TEST(count_bars, a_page_of_bars_labels_as_often_as_labels_fit) {
    std::vector<count_point> points;
    for (int i = 0; i < 25; ++i) {
        std::string label = "p";
        label += std::to_string(i);
        points.push_back({label, i + 1});
    }
    count_chart_look look;
    look.three_d = false;
    look.bar_first = 20;
    look.bar_count = 20;
    recording_canvas c(300, 200);
    paint_bars(c, bar_plot, 14, points, look, 325);
    // a page of 20 places 10 pixels wide: five bars 6 wide from 42, scaled to 25
    const std::vector<rect_i> bars = fills_in(c, colour_red);
    ASSERT_EQ(bars.size(), 5u);
    EXPECT_EQ(bars[0], (rect_i{42, 46, 48, 130}));
    EXPECT_EQ(bars[4], (rect_i{82, 30, 88, 130}));
    // "p20" is 18 wide and the bars 10 apart: every other label is offered,
    // 20 px apart; with the gap of 4 only every second of those (p20, p24).
    // "p20" (36..54 across, 134..147 down) would stand 2 px right of the
    // value axis's "0" (28..34, 123..136), sharing two rows: it is left out
    std::vector<std::string> labels;
    for (const auto& t : *c.log)
        if (t.text[0] == 'p') labels.push_back(t.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"p24"}));
}

TEST(count_bars, all_zero_and_no_points_draw_only_the_axis) {
    for (const std::vector<count_point>& points : {std::vector<count_point>{{"a", 0}, {"b", 0}}, std::vector<count_point>{}}) {
        recording_canvas c(300, 200);
        paint_bars(c, bar_plot, 14, points, count_chart_look{}, 0);
        EXPECT_TRUE(fills_in(c, colour_red).empty());
        EXPECT_TRUE(fills_in(c, light_red).empty());
        EXPECT_EQ(text_at(c, "1").size(), 1u);  // the axis runs 0..1
    }
}

TEST(count_pie, slices_follow_the_counts_clockwise_from_the_top) {
    const std::vector<count_point> points{{"a", 1}, {"b", 1}, {"c", 2}};
    count_chart_look look;
    look.three_d = false;
    recording_canvas c(400, 300);
    paint_pie(c, {0, 0, 400, 300}, 14, points, look, 4);
    // radius 101 around 200,150: a quarter, a quarter, a half; the half pulled
    // 20 pixels out to the left
    EXPECT_EQ(c.pixel(250, 100), rgb(220, 30, 30));   // 45 degrees: a
    EXPECT_EQ(c.pixel(250, 200), rgb(250, 150, 130));  // 135 degrees: b
    EXPECT_EQ(c.pixel(120, 150), rgb(170, 0, 40));     // 270 degrees: c
    EXPECT_EQ(c.pixel(81, 150), rgb(170, 0, 40));      // beyond the radius, pulled out
    EXPECT_EQ(c.pixel(190, 150), colour_white);        // where c stood before it was pulled out
    EXPECT_EQ(c.pixel(200, 40), colour_white);         // above the pie
    // a line from each slice's middle on the rim to its label
    EXPECT_EQ(lines_of(c), (std::vector<rect_i>{{271, 79, 333, 69}, {271, 221, 333, 231}, {79, 150, 67, 150}}));
    EXPECT_EQ(text_at(c, "a 1"), (std::vector<point_i>{{335, 62}}));
    EXPECT_EQ(text_at(c, "b 1"), (std::vector<point_i>{{335, 224}}));
    EXPECT_EQ(text_at(c, "c 2"), (std::vector<point_i>{{47, 143}}));
    // shares as marks
    recording_canvas d(400, 300);
    look.percent = true;
    paint_pie(d, {0, 0, 400, 300}, 14, points, look, 4);
    EXPECT_EQ(d.texts(), (std::vector<std::string>{"a 25.0%", "b 25.0%", "c 50.0%"}));
}

TEST(count_pie, one_value_is_a_whole_pie_pulled_down_and_none_draws_nothing) {
    count_chart_look look;
    look.three_d = false;
    {
        recording_canvas c(400, 300);
        paint_pie(c, {0, 0, 400, 300}, 14, {{"x", 3}}, look, 3);
        EXPECT_EQ(c.pixel(200, 265), rgb(220, 30, 30));  // 20 pixels lower than the radius
        EXPECT_EQ(c.pixel(200, 55), colour_white);
        EXPECT_EQ(lines_of(c), (std::vector<rect_i>{{200, 271, 313, 285}}));
        EXPECT_EQ(text_at(c, "x 3"), (std::vector<point_i>{{315, 278}}));
    }
    {
        // a tilted pie has a darker rim under its face
        recording_canvas c(400, 300);
        paint_pie(c, {0, 0, 400, 300}, 14, {{"x", 3}}, count_chart_look{}, 3);
        EXPECT_EQ(c.pixel(200, 200), rgb(220, 30, 30));
        EXPECT_EQ(c.pixel(200, 220), rgb(146, 20, 20));
        EXPECT_EQ(c.pixel(200, 235), colour_white);
    }
    for (const std::vector<count_point>& points : {std::vector<count_point>{{"a", 0}, {"b", 0}}, std::vector<count_point>{}}) {
        recording_canvas c(400, 300);
        paint_pie(c, {0, 0, 400, 300}, 14, points, look, 0);
        EXPECT_TRUE(c.shapes->empty());
        EXPECT_TRUE(c.log->empty());
    }
}

TEST(count_pie, both_charts_side_by_side_under_their_titles) {
    recording_canvas c(600, 300);
    paint_count_charts(c, {0, 0, 600, 300}, four, count_chart_look{}, "条形", "饼形");
    // bars in 40..340 left of 360, the pie right of it; 12 pixels a character
    EXPECT_EQ(text_at(c, "条形"), (std::vector<point_i>{{178, 4}}));
    EXPECT_EQ(text_at(c, "饼形"), (std::vector<point_i>{{468, 4}}));
    bool bars_left = false, pie_right = false;
    for (const shape_call& s : c.shapes_of(shape_kind::fill)) {
        if (s.brush.colour == colour_red && s.at.right <= 340) bars_left = true;
        if (s.brush.colour == rgb(220, 30, 30) && s.at.left >= 360) pie_right = true;
    }
    EXPECT_TRUE(bars_left);
    EXPECT_TRUE(pie_right);
}

}  // namespace
}  // namespace luvaro
