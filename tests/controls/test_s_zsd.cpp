// The trend chart: tick steps, scales, runs, gaps and what Paint draws, on an
// in-memory image.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/raster_canvas.h"
#include "controls/s_zsd.h"
#include "data/draw_table.h"
#include "support/recording_canvas.h"

namespace luvaro {
namespace {

// A series of the given values at indices 1.., issues 2024001...
t_s_zsd chart_of(const std::vector<std::int32_t>& values) {
    t_s_zsd z;
    z.points.resize(values.size() + 1);
    for (std::size_t k = 0; k < values.size(); ++k) z.points[k + 1] = {2024001 + static_cast<std::int32_t>(k), values[k]};
    z.last_index = static_cast<std::int32_t>(values.size());
    return z;
}

TEST(t_s_zsd, ValueStepsFollowTheSpanAndIssueLabelStepsTheShownCount) {
    struct span_row {
        std::int32_t span, label, grid;
    };
    const span_row spans[] = {{20, 1, 1},     {21, 5, 1},     {50, 5, 1},     {51, 10, 2},    {100, 10, 2},
                              {200, 20, 4},   {500, 50, 10},  {2000, 100, 50}, {2001, 500, 250}, {0, 1, 1}};
    for (const auto& r : spans) {
        t_s_zsd z;
        z.value_min = 3;
        z.value_max = 3 + r.span;
        z.CalcTicks();
        EXPECT_EQ(z.value_label_step, r.label) << r.span;
        EXPECT_EQ(z.value_grid_step, r.grid) << r.span;
    }
    struct shown_row {
        std::int32_t shown, step;
    };
    const shown_row shown[] = {{20, 1}, {21, 3}, {61, 3}, {100, 3}, {101, 5}, {200, 5}, {201, 10}};
    for (const auto& r : shown) {
        t_s_zsd z;
        z.shown_count = r.shown;
        z.CalcTicks();
        EXPECT_EQ(z.issue_label_step, r.step) << r.shown;
        EXPECT_EQ(z.issue_tick_step, 1);
    }
}

TEST(t_s_zsd, CalcScaleDividesThePlotAndIsFlatForAnEmptyRangeOrASinglePoint) {
    t_s_zsd z;
    z.plot_rect = {40, 20, 640, 220};
    z.value_min = 0;
    z.value_max = 27;
    z.shown_count = 61;
    z.CalcScale();
    EXPECT_FLOAT_EQ(z.x_scale, 10.0f);
    EXPECT_FLOAT_EQ(z.y_scale, 200.0f / 27.0f);
    EXPECT_EQ(z.issue_label_count, 21);  // ceil(61 / 3)
    EXPECT_EQ(z.issue_tick_count, 61);
    EXPECT_EQ(z.DataToPixel(5, 27), (point_i{90, 20}));

    z.value_max = 0;
    z.shown_count = 1;
    z.CalcScale();
    EXPECT_FLOAT_EQ(z.y_scale, 0.0f);
    EXPECT_FLOAT_EQ(z.x_scale, 0.0f);
    EXPECT_EQ(z.DataToPixel(5, 9), (point_i{40, 220}));
}

TEST(t_s_zsd, FlatSeriesPaintsItsPointsOnTheBottomWithoutDividingByZero) {
    t_s_zsd z = chart_of({4, 4, 4, 4});
    z.client_rect = {0, 0, 200, 120};
    z.plot_rect = {30, 10, 180, 100};
    z.value_min = z.value_max = 4;
    z.shown_count = 4;
    z.first_shown = 1;
    z.line_colour = colour_red;
    z.show_marks = false;
    z.show_grid = false;
    z.show_axes = false;
    z.CalcScale();
    raster_canvas c(200, 120);
    z.Paint(c);
    // the points lie on the bottom of the plot, 50 pixels apart, joined along it
    EXPECT_EQ(z.DataToPixel(2, 4), (point_i{80, 100}));
    EXPECT_NE(c.pixel(55, 100), colour_white);
    EXPECT_EQ(c.pixel(55, 60), colour_white);
}

TEST(t_s_zsd, RunsOfEqualRisingAndNonRisingValues) {
    const t_s_zsd a = chart_of({5, 5, 5, 2, 2});
    EXPECT_EQ(a.EqualRuns(1, 5), (run_counts{1, 2, 1}));
    const t_s_zsd b = chart_of({1, 2, 3, 3, 1, 2});
    EXPECT_EQ(b.RiseRuns(1, 6), (run_counts{1, 2, 0}));
    EXPECT_EQ(b.NonRiseRuns(1, 6), (run_counts{0, 2, 0}));
    EXPECT_EQ(b.EqualRuns(1, 6), (run_counts{0, 1, 0}));
    // an empty range: nothing counted
    EXPECT_EQ(b.EqualRuns(4, 3), (run_counts{0, 0, 0}));
}

TEST(t_s_zsd, GapsChangesAndAmplitudes) {
    //                               1  2  3  4  5  6  7  8  9  10
    const t_s_zsd z = chart_of({3, 5, 7, 3, 3, 8, 5, 1, 2, 9});
    struct row {
        std::int32_t index, gap, change, amplitude;
    };
    const row rows[] = {
        {1, 0, 0, 3},   // nothing before: i - 1; the first amplitude is the value
        {4, 2, 0, 4},   // 3 last at 1: points 2 and 3 between; gap(3) = 2 (7 unseen); |7 - 3|
        {5, 0, 2, 0},   // the previous point has it
        {7, 4, 1, 3},   // 5 last at 2; gap(6) = 5 (8 unseen); |8 - 5|
        {10, 9, 1, 7},  // 9 never seen before: 10 - 1; gap(9) = 8 (2 unseen); |2 - 9|
        {0, 0, 0, 0},   // index 0 is never examined
        {11, 0, 0, 0},  // off the series
    };
    for (const auto& r : rows) {
        EXPECT_EQ(z.ValueGap(r.index), r.gap) << r.index;
        EXPECT_EQ(z.ValueGapChange(r.index), r.change) << r.index;
        EXPECT_EQ(z.Amplitude(r.index), r.amplitude) << r.index;
    }
    EXPECT_EQ(z.MinMax(2, 6), (std::pair<std::int32_t, std::int32_t>{3, 8}));
    EXPECT_EQ(z.MinMax(6, 2), (std::pair<std::int32_t, std::int32_t>{9999999, -9999999}));
}

// 61 shown points over a plot of the given width; issues 2008001...
t_s_zsd labelled_chart(std::int32_t plot_width, std::int32_t points) {
    std::vector<std::int32_t> values(static_cast<std::size_t>(points));
    for (std::int32_t k = 0; k < points; ++k) values[static_cast<std::size_t>(k)] = k % 7;
    t_s_zsd z = chart_of(values);
    for (std::int32_t k = 1; k <= points; ++k) z.points[static_cast<std::size_t>(k)].issue = 2008000 + k;
    z.first_shown = 1;
    z.client_rect = {0, 0, plot_width + 100, 200};
    z.plot_rect = {50, 30, 50 + plot_width, 150};
    z.value_min = 0;
    z.value_max = 6;
    z.shown_count = 61;
    z.show_marks = false;
    z.CalcScale();
    return z;
}

std::vector<std::string> issue_labels(const test::recording_canvas& c) {
    std::vector<std::string> out;
    for (const auto& t : *c.log)
        if (t.text.size() >= 5 || t.text == "预测区") out.push_back(t.text);
    return out;
}

TEST(t_s_zsd, IssueLabelsAreCutToFiveDigitsWhereThreePointsAreNarrowerThanAFullNumber) {
    // the in-memory canvas measures "2008001" as 7 x 6 = 42 pixels
    {
        t_s_zsd z = labelled_chart(600, 61);  // 3 x 10 - 6 = 24 < 42
        test::recording_canvas c(z.client_rect.right, 200);
        z.Paint(c);
        const auto labels = issue_labels(c);
        // i = 2 .. 21 place labels 30 px apart, each 30 px wide: they would
        // touch ("0800408007"), so every second is drawn, 60 px apart
        ASSERT_EQ(labels.size(), 10u);
        EXPECT_EQ(labels.front(), "08004");  // k = 3 + 1
        EXPECT_EQ(labels[1], "08010");
        EXPECT_EQ(labels.back(), "08058");
    }
    {
        t_s_zsd z = labelled_chart(1200, 61);  // 3 x 20 - 6 = 54
        test::recording_canvas c(z.client_rect.right, 200);
        z.Paint(c);
        const auto labels = issue_labels(c);
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.front(), "2008004");
    }
}

TEST(t_s_zsd, LabelPastTheLastPointKeepsItsTickAndThePredictionDrawGetsItsColumnAndName) {
    // 50 points, the last the draw to be predicted, all in view
    t_s_zsd z = labelled_chart(600, 50);
    z.points[50].issue = forecast_issue;
    test::recording_canvas c(z.client_rect.right, 200);
    z.Paint(c);
    const auto labels = issue_labels(c);
    ASSERT_FALSE(labels.empty());
    // labels at k = 4, 7, .., 49 (16 of them), 30 px apart and as wide: every
    // second is drawn (k = 4, 10, .., 46); k = 52 .. 61 print nothing
    EXPECT_EQ(labels.size(), 8u);
    EXPECT_EQ(labels.back(), "08046");
    // the 10-pixel tick of i = 20 (k = 58, no label) at x = 50 + 57 x 10, over the grid line
    EXPECT_EQ(c.pixel(620, 142), colour_black);
    EXPECT_EQ(c.pixel(620, 135), rgb(230, 230, 230));
    // the red dotted column around point 50: x = 50 + 49 x 10 = 540, half 5
    EXPECT_EQ(c.pixel(535, 30), colour_red);
    EXPECT_EQ(c.pixel(535, 31), colour_red);

    z.points[50].issue = 2008050;
    z.points[46].issue = forecast_issue;
    test::recording_canvas d(z.client_rect.right, 200);
    z.Paint(d);
    EXPECT_EQ(issue_labels(d).back(), "预测区");
    EXPECT_NE(d.pixel(535, 31), colour_red);  // not the last point: no column
}

TEST(t_s_zsd, PaintDrawsOverWhatTheOwnerPaintedAndOnlyInsideItsRectangle) {
    t_s_zsd z = labelled_chart(600, 61);
    z.client_rect = {20, 10, 720, 210};
    const colour_t page = rgb(240, 240, 255);
    raster_canvas c(800, 260, page);
    z.Paint(c);
    EXPECT_EQ(c.pixel(19, 100), page);
    EXPECT_EQ(c.pixel(21, 11), page);   // inside the chart but outside the plot: the page shows through
    EXPECT_EQ(c.pixel(725, 100), page);
    z.enabled = false;
    raster_canvas d(800, 260, page);
    z.Paint(d);
    EXPECT_EQ(d.pixel(70, 160), page);
}

// The title stands above the plot, where the values of its highest points
// are written too: no value is written into the title, whatever the series.
TEST(t_s_zsd, NoValueIsWrittenIntoTheTitle) {
    const std::vector<std::vector<std::int32_t>> series{
        std::vector<std::int32_t>(21, 27),                     // every point at the top
        {0, 27, 3, 26, 27, 27, 25, 27, 0, 27, 27, 1, 27, 27},  // tops among lows
    };
    for (const auto& values : series) {
        t_s_zsd z = chart_of(values);
        z.title = "和值的奇偶走势";
        z.client_rect = {0, 0, 770, 270};
        z.plot_rect = {30, 23, 750, 247};
        z.value_min = 0;
        z.value_max = 27;
        z.first_shown = 1;
        z.shown_count = static_cast<std::int32_t>(values.size());
        z.CalcScale();
        test::recording_canvas c(770, 270);
        z.Paint(c);
        const auto& t = *c.log;
        const auto title = std::find_if(t.begin(), t.end(), [&](const test::text_call& k) { return k.text == z.title; });
        ASSERT_NE(title, t.end());
        const std::int32_t h = c.text_height("0");
        const std::int32_t title_right = title->x + c.text_width(title->text);
        std::int32_t marks = 0;
        for (const test::text_call& k : t) {
            if (&k == &*title) continue;
            if (k.text == "27") ++marks;
            const bool apart = k.x + c.text_width(k.text) <= title->x || k.x >= title_right || k.y + h <= title->y ||
                               k.y >= title->y + h;
            EXPECT_TRUE(apart) << "\"" << k.text << "\" at " << k.x << "," << k.y;
        }
        // every top point still has its value written
        EXPECT_EQ(marks, static_cast<std::int32_t>(std::count(values.begin(), values.end(), 27)));
    }
}

}  // namespace
}  // namespace luvaro
