// The signal chart page's painters on a recording canvas: the value axis, the
// line chart's ticks, series and points for a few values, and the cells of the
// bead-road grid; coordinates worked out from the chart's layout (a 300 x 200
// canvas puts the plot at 56,40 - 276,162 with the highest point 104 pixels
// over the bottom).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "analysis/signal_chart.h"
#include "controls/raster_canvas.h"
#include "controls/text_contrast.h"
#include "data/draw_table.h"
#include "shell/shell_globals.h"
#include "support/recording_canvas.h"

namespace luvaro {
namespace {

using test::recording_canvas;
using test::shape_call;
using test::shape_kind;

constexpr colour_t series_colour = rgb(1, 2, 3);
constexpr colour_t point_colour = rgb(4, 5, 6);
constexpr colour_t border_colour = rgb(7, 8, 9);

// A look whose pens tell the series, the points and their borders apart.
class signal_chart_painter : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = applied_chart_look;
        applied_chart_look = chart_look{};
        applied_chart_look.line_colour = series_colour;
        applied_chart_look.line_width = 2;
        applied_chart_look.point_colour = point_colour;
        applied_chart_look.point_border_colour = border_colour;
    }
    void TearDown() override { applied_chart_look = saved_; }

    static signal_chart_figure figure(std::vector<std::int32_t> values, double x_max) {
        signal_chart_figure f;
        for (std::size_t i = 0; i < values.size(); ++i) f.labels.push_back(std::to_string(2026001 + i));
        std::tie(f.y_min, f.y_max) = value_axis(values, false, 0);
        f.values = std::move(values);
        f.x_min = 0;
        f.x_max = x_max;
        f.title = "T";
        return f;
    }
    // The labels right of the value axis ends at x 50, with their heights.
    static std::vector<std::pair<std::string, std::int32_t>> tick_labels(recording_canvas& c) {
        std::vector<std::pair<std::string, std::int32_t>> out;
        for (const auto& t : *c.log) {
            c.font.size = 9;
            if (t.x + c.text_width(t.text) == 50) out.emplace_back(t.text, t.y);
        }
        return out;
    }
    static std::vector<rect_i> lines_in(const recording_canvas& c, colour_t colour) {
        std::vector<rect_i> out;
        for (const shape_call& s : c.shapes_of(shape_kind::line))
            if (s.pen.colour == colour) out.push_back(s.at);
        return out;
    }
    static std::vector<rect_i> ellipses(const recording_canvas& c) {
        std::vector<rect_i> out;
        for (const shape_call& s : c.shapes_of(shape_kind::ellipse)) out.push_back(s.at);
        return out;
    }

private:
    chart_look saved_;
};

TEST(signal_chart_axis, nice_steps_are_one_two_or_five_times_a_power_of_ten) {
    struct row {
        std::int64_t span;
        std::int32_t parts;
        std::int32_t step;
    };
    const row rows[] = {
        {9, 3, 5},        // 3 a part: 5
        {4, 3, 1},        // 1 a part
        {19, 3, 10},      // 6 a part: past 5
        {1000, 10, 100},  // exactly a power
        {150, 10, 20},    // 15 a part
        {35, 10, 5},      // 3 a part
        {0, 3, 1},        // nothing to cut: the smallest step
        {7, 0, 10},       // no parts count as one
        {1'000'000'000'000, 1, INT32_MAX},  // beyond 32 bits: capped
    };
    for (const row& r : rows) EXPECT_EQ(nice_step(r.span, r.parts), r.step) << r.span << " / " << r.parts;
}

TEST(signal_chart_axis, the_value_axis_spans_the_points_in_view) {
    struct row {
        std::vector<std::int32_t> values;
        bool limited;
        std::int32_t limit;
        std::pair<std::int32_t, std::int32_t> axis;
    };
    const row rows[] = {
        {{3, 5, 1}, false, 0, {1, 5}},
        {{}, false, 0, {0, 1}},             // nothing in view
        {{4, 4, 4}, false, 0, {4, 5}},      // one value: one apart
        {{0, 0}, false, 0, {0, 1}},         // all zero
        {{-3, -8}, false, 0, {-8, -3}},     // negative values
        {{2, 9}, true, 50, {2, 50}},        // the limit is the top
        {{20, 60}, true, 10, {20, 21}},     // a limit under the lowest value
        {{INT32_MAX}, false, 0, {INT32_MAX, INT32_MAX}},  // no room above
    };
    for (const row& r : rows) EXPECT_EQ(value_axis(r.values, r.limited, r.limit), r.axis);
    const std::vector<std::int32_t> plotted{1, 9, 4, 7};
    EXPECT_EQ(value_axis_in_view(plotted, 1, 2.5, false, 0), (std::pair<std::int32_t, std::int32_t>{4, 9}));
    EXPECT_EQ(value_axis_in_view(plotted, 0.5, 3, false, 0), (std::pair<std::int32_t, std::int32_t>{4, 9}));
    EXPECT_EQ(value_axis_in_view(plotted, -3, 10, false, 0), (std::pair<std::int32_t, std::int32_t>{1, 9}));
    EXPECT_EQ(value_axis_in_view(plotted, 5, 8, false, 0), (std::pair<std::int32_t, std::int32_t>{0, 1}));
    EXPECT_EQ(value_axis_in_view(plotted, 1, 2, true, 100), (std::pair<std::int32_t, std::int32_t>{4, 100}));
}

TEST_F(signal_chart_painter, ticks_of_the_value_axis_for_given_ranges) {
    struct row {
        std::int32_t y_min, y_max, height;
        std::vector<std::string> ticks;
    };
    const row rows[] = {
        {0, 9, 200, {"0", "5"}},  // 104 pixels make 3 parts of 3: steps of 5
        {1, 5, 200, {"1", "2", "3", "4", "5"}},
        {-7, 12, 200, {"0", "10"}},      // -10 lies under the axis
        {-25, -5, 200, {"-20", "-10"}},  // 0 lies over it
        {7, 8, 200, {"7", "8"}},         // the axis of a single value
        {0, 1000, 400, {"0", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}},
    };
    for (const row& r : rows) {
        recording_canvas c(300, r.height);
        signal_chart_figure f;
        f.y_min = r.y_min;
        f.y_max = r.y_max;
        paint_signal_chart(c, f);
        std::vector<std::string> shown;
        for (const auto& [text, y] : tick_labels(c)) shown.push_back(text);
        EXPECT_EQ(shown, r.ticks) << r.y_min << ".." << r.y_max;
    }
}

TEST_F(signal_chart_painter, three_values_give_their_ticks_lines_points_and_marks) {
    recording_canvas c(300, 200);
    const signal_chart_figure f = figure({3, 5, 1}, 3);
    EXPECT_EQ(paint_signal_chart(c, f), (rect_i{56, 40, 276, 162}));
    // ticks 1..5 a quarter of 104 pixels apart, their labels centred on them
    const std::vector<std::pair<std::string, std::int32_t>> ticks{
        {"1", 155}, {"2", 129}, {"3", 103}, {"4", 77}, {"5", 51}};
    EXPECT_EQ(tick_labels(c), ticks);
    std::vector<rect_i> grid = lines_in(c, rgb(210, 210, 210));
    ASSERT_EQ(grid.size(), 5u);
    EXPECT_EQ(grid[1], (rect_i{56, 136, 276, 136}));
    // points 220 / 3 pixels apart; 3, 5 and 1 at 110, 58 and 162
    EXPECT_EQ(lines_in(c, series_colour), (std::vector<rect_i>{{56, 110, 129, 58}, {129, 58, 203, 162}}));
    for (const shape_call& s : c.shapes_of(shape_kind::line)) {
        if (s.pen.colour == series_colour) {
            EXPECT_EQ(s.pen.width, 2);
        }
    }
    EXPECT_EQ(ellipses(c), (std::vector<rect_i>{{53, 107, 60, 114}, {126, 55, 133, 62}, {200, 159, 207, 166}}));
    for (const shape_call& s : c.shapes_of(shape_kind::ellipse)) {
        EXPECT_EQ(s.brush.colour, point_colour);
        EXPECT_EQ(s.pen.colour, border_colour);
    }
    // each value over its point, each issue under it, the title centred
    const auto at = [&](const std::string& text) {
        std::vector<point_i> out;
        for (const auto& t : *c.log)
            if (t.text == text) out.push_back({t.x, t.y});
        return out;
    };
    EXPECT_EQ(at("5"), (std::vector<point_i>{{44, 51}, {126, 40}}));  // the tick label, then the mark
    // the first point's mark "3" (53..59 across, 92..105 down) would stand
    // 3 px right of the tick label "3" (44..50, 103..116), sharing two rows:
    // it is left out
    EXPECT_EQ(at("3"), (std::vector<point_i>{{44, 103}}));
    EXPECT_EQ(at("2026002"), (std::vector<point_i>{{129 - 21, 168}}));
    EXPECT_EQ(at("2026003"), (std::vector<point_i>{{203 - 21, 168}}));
    EXPECT_EQ(at("T"), (std::vector<point_i>{{163, 6}}));
    // both axes
    const std::vector<rect_i> black = lines_in(c, colour_black);
    EXPECT_NE(std::find(black.begin(), black.end(), rect_i{56, 40, 56, 162}), black.end());
    EXPECT_NE(std::find(black.begin(), black.end(), rect_i{56, 162, 277, 162}), black.end());
}

TEST_F(signal_chart_painter, negative_values_and_all_zero_sit_on_their_axis) {
    {
        recording_canvas c(300, 200);
        paint_signal_chart(c, figure({-4, 2, -1}, 3));
        // -4..2 in steps of 2, six values over 104 pixels
        const std::vector<std::pair<std::string, std::int32_t>> ticks{
            {"-4", 155}, {"-2", 121}, {"0", 86}, {"2", 51}};
        EXPECT_EQ(tick_labels(c), ticks);
        EXPECT_EQ(lines_in(c, series_colour), (std::vector<rect_i>{{56, 162, 129, 58}, {129, 58, 203, 110}}));
    }
    {
        recording_canvas c(300, 200);
        paint_signal_chart(c, figure({0, 0, 0}, 3));
        const std::vector<std::pair<std::string, std::int32_t>> ticks{{"0", 155}, {"1", 51}};
        EXPECT_EQ(tick_labels(c), ticks);
        EXPECT_EQ(lines_in(c, series_colour), (std::vector<rect_i>{{56, 162, 129, 162}, {129, 162, 203, 162}}));
    }
}

TEST_F(signal_chart_painter, one_value_is_a_point_without_a_line_and_none_draws_only_the_axes) {
    {
        recording_canvas c(300, 200);
        paint_signal_chart(c, figure({7}, 1));
        EXPECT_TRUE(lines_in(c, series_colour).empty());
        EXPECT_EQ(ellipses(c), (std::vector<rect_i>{{53, 159, 60, 166}}));
    }
    {
        recording_canvas c(300, 200);
        EXPECT_EQ(paint_signal_chart(c, figure({}, 1)), (rect_i{56, 40, 276, 162}));
        EXPECT_TRUE(lines_in(c, series_colour).empty());
        EXPECT_TRUE(ellipses(c).empty());
        const std::vector<std::pair<std::string, std::int32_t>> ticks{{"0", 155}, {"1", 51}};
        EXPECT_EQ(tick_labels(c), ticks);
    }
    {
        // a look without points and marks draws the line alone
        applied_chart_look.points = false;
        applied_chart_look.marks = false;
        applied_chart_look.grid_lines = false;
        recording_canvas c(300, 200);
        paint_signal_chart(c, figure({3, 5, 1}, 3));
        EXPECT_TRUE(ellipses(c).empty());
        EXPECT_TRUE(lines_in(c, rgb(210, 210, 210)).empty());
        EXPECT_EQ(lines_in(c, series_colour).size(), 2u);
        for (const auto& t : *c.log) EXPECT_NE(t.y, 92) << t.text;  // no mark over the 3
    }
}

TEST_F(signal_chart_painter, only_the_points_in_view_are_drawn_and_the_forecast_is_framed) {
    recording_canvas c(300, 200);
    signal_chart_figure f = figure({3, 5, 1, 4}, 3);
    f.x_min = 1;
    f.x_max = 3;
    f.labels.back() = "预测区";
    paint_signal_chart(c, f);
    // 110 pixels a point from x 1: 5 at 56, 1 at 166, 4 at 276
    EXPECT_EQ(lines_in(c, series_colour), (std::vector<rect_i>{{56, 58, 166, 162}, {166, 162, 276, 84}}));
    EXPECT_EQ(ellipses(c).size(), 3u);
    const auto frames = c.shapes_of(shape_kind::rectangle);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].at, (rect_i{276 - 55, 45, 276 + 55, 157}));
    EXPECT_EQ(frames[0].pen.colour, rgb(0, 128, 0));
    EXPECT_EQ(frames[0].pen.style, pen_dash);
    EXPECT_EQ(frames[0].brush.style, brush_clear);
    // the forecast out of view: no frame
    recording_canvas d(300, 200);
    f.x_max = 2;
    paint_signal_chart(d, f);
    EXPECT_TRUE(d.shapes_of(shape_kind::rectangle).empty());
}

TEST(signal_chart_crosshair, every_other_pixel_across_the_plot_is_inverted_and_drawn_twice_is_gone) {
    raster_canvas c(10, 8);
    c.set_pixel(4, 1, rgb(10, 20, 30));
    const rect_i plot{2, 1, 8, 7};
    xor_crosshair(c.pixels(), plot, 4, 3);
    std::vector<point_i> changed;
    for (std::int32_t y = 0; y < 8; ++y)
        for (std::int32_t x = 0; x < 10; ++x)
            if (c.pixel(x, y) != colour_white) changed.push_back({x, y});
    // column 4 at rows 1, 3, 5 and row 3 at columns 2, 4, 6: where they cross
    // it is inverted twice
    EXPECT_EQ(changed, (std::vector<point_i>{{4, 1}, {2, 3}, {6, 3}, {4, 5}}));
    EXPECT_EQ(c.pixel(4, 1), rgb(245, 235, 225));
    EXPECT_EQ(c.pixel(4, 5), colour_black);
    xor_crosshair(c.pixels(), plot, 4, 3);
    EXPECT_EQ(c.pixel(4, 1), rgb(10, 20, 30));
    EXPECT_EQ(c.pixel(4, 5), colour_white);
    EXPECT_EQ(c.pixel(2, 3), colour_white);
    // off the picture: only the row that lies on it
    xor_crosshair(c.pixels(), {2, 1, 30, 7}, 20, 3);
    for (std::int32_t x = 0; x < 10; ++x) EXPECT_EQ(c.pixel(x, 3), x >= 2 && x % 2 == 0 ? colour_black : colour_white) << x;
}

TEST(signal_chart_texts, the_title_names_the_chart_kind) {
    EXPECT_EQ(signal_chart_title("和值", signal_chart_kind::regular, "3"), "和值常规图的走势图");
    EXPECT_EQ(signal_chart_title("和值", signal_chart_kind::tail, "3"), "和值尾数图的走势图");
    EXPECT_EQ(signal_chart_title("和值", signal_chart_kind::remainder, "7"), "和值除7余数图的走势图");
    EXPECT_EQ(signal_chart_title("和值", signal_chart_kind::amplitude, "3"), "和值振幅图的走势图");
    EXPECT_EQ(signal_chart_title("和值", signal_chart_kind::omission, "3"), "和值遗漏图的走势图");
    EXPECT_EQ(signal_chart_title("", signal_chart_kind::omission_amplitude, "3"), "遗漏振幅图的走势图");
    const std::vector<std::int32_t> issues{2026001, forecast_issue};
    EXPECT_EQ(signal_chart_labels(issues), (std::vector<std::string>{"2026001", "预测区"}));
    EXPECT_TRUE(signal_chart_labels({}).empty());
    EXPECT_EQ(whole_series_message(70), "图中已显示全部70个数据，不能再缩小。");
}

TEST(signal_chart_texts, grid_cells_read_the_columns) {
    const std::vector<signal_column> columns{{0, {}}, {2026002, {0, 0}}, {2026004, {1}}};
    struct row {
        std::int32_t column, row;
        bool words;
        signal_type type;
        std::string text;
    };
    const row rows[] = {
        {1, 0, false, signal_type::updown, ""},  // an empty first column has no issue
        {2, 0, false, signal_type::updown, "2026002"},
        {2, 1, false, signal_type::updown, "O"},
        {2, 2, true, signal_type::updown, "降"},
        {2, 3, false, signal_type::updown, ""},  // below the run
        {3, 1, false, signal_type::odd_even, "X"},
        {3, 1, true, signal_type::odd_even, "偶"},
        {3, 1, true, signal_type::big_small, "小"},
        {0, 1, false, signal_type::updown, ""},  // the fixed column
        {4, 0, false, signal_type::updown, ""},  // right of the last column
        {2, 6, false, signal_type::updown, ""},  // under the grid
        {2, -1, false, signal_type::updown, ""},
    };
    for (const row& r : rows)
        EXPECT_EQ(signal_grid_text(columns, r.type, r.words, r.column, r.row), r.text) << r.column << "," << r.row;
}

TEST(signal_chart_texts, grid_cells_are_painted_in_their_colours) {
    struct row {
        std::int32_t column, row;
        std::string text;
        colour_t fill;
        colour_t ink;
    };
    const colour_t green = rgb(148, 226, 197);
    const row rows[] = {
        {3, 0, "2026001", green, colour_black},
        {3, 1, "O", colour_white, colour_text_red},
        {3, 1, "X", colour_white, colour_blue},
        {3, 2, "降", colour_white, colour_text_red},
        {3, 2, "升", colour_white, colour_blue},
        {3, 2, "奇", colour_white, colour_text_red},
        {3, 2, "质", colour_white, colour_text_red},
        {3, 2, "大", colour_white, colour_text_red},
        {3, 2, "小", colour_white, colour_blue},
    };
    for (const row& r : rows) {
        recording_canvas c(200, 100);
        paint_signal_grid_cell(c, r.column, r.row, {10, 20, 70, 44}, r.text);
        const auto fills = c.shapes_of(shape_kind::fill);
        ASSERT_EQ(fills.size(), 1u) << r.text;
        EXPECT_EQ(fills[0].at, (rect_i{10, 20, 70, 44}));
        EXPECT_EQ(fills[0].brush.colour, r.fill) << r.text;
        ASSERT_EQ(c.log->size(), 1u);
        EXPECT_EQ(c.log->front().colour, r.ink) << r.text;
        // every word of the grid reads on its cell
        EXPECT_GE(contrast_ratio(argb_of(c.log->front().colour), argb_of(fills[0].brush.colour)), 4.5) << r.text;
        EXPECT_EQ(c.log->front().y, 24);
        EXPECT_EQ(c.log->front().x, 40 - c.text_width(r.text) / 2);
    }
    // an empty cell is only filled, the fixed column green
    recording_canvas c(200, 100);
    paint_signal_grid_cell(c, 0, 3, {0, 0, 12, 24}, "");
    ASSERT_EQ(c.shapes_of(shape_kind::fill).size(), 1u);
    EXPECT_EQ(c.shapes_of(shape_kind::fill)[0].brush.colour, green);
    EXPECT_TRUE(c.log->empty());
}

}  // namespace
}  // namespace luvaro
