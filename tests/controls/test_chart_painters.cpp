// Ball sprites from strips written in the test, the chart scale, the frame's
// ticks and labels and the chart point, on an in-memory image.
#include <gtest/gtest.h>

#include <array>

#include "controls/chart_painters.h"
#include "controls/raster_canvas.h"
#include "data/data_globals.h"
#include "support/recording_canvas.h"
#include "platform/pictures.h"

namespace luvaro {
namespace {

// A strip of ten cells of the given size, every pixel of cell n painted by cell(n, x, y).
template <class F>
rgb_image strip(int size, F cell) {
    rgb_image img(size * 10, size);
    for (int n = 0; n < 10; ++n)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) img.set_pixel(n * size + x, y, argb_of(cell(n, x, y)));
    return img;
}

TEST(draw_ball, MaskedKindOrsTheMaskThenAndsTheDigitIntoTheCentredSquare) {
    std::array<rgb_image, 5> strips;
    // cell 9, the mask: black on the left half, white on the right; cell 3 one flat colour
    strips[1] = strip(46, [](int n, int x, int) {
        if (n == 9) return x < 23 ? colour_black : colour_white;
        return n == 3 ? rgb(0x12, 0x34, 0x56) : rgb(1, 2, 3);
    });
    const colour_t bg = rgb(0xF0, 0x0F, 0x33);
    raster_canvas c(120, 60, bg);
    draw_ball(c, {0, 0, 100, 46}, 2, 3, strips);
    // 100 x 46: the 46 x 46 square starts (100 - 46) div 2 = 27 from the left
    EXPECT_EQ(c.pixel(26, 10), bg);
    EXPECT_EQ(c.pixel(73, 10), bg);
    // under black mask: bg OR black = bg, AND digit
    EXPECT_EQ(c.pixel(27, 10), rgb(0xF0 & 0x12, 0x0F & 0x34, 0x33 & 0x56));
    EXPECT_EQ(c.pixel(27 + 22, 45), rgb(0x10, 0x04, 0x12));
    // under white mask: white AND digit = the digit's own colour
    EXPECT_EQ(c.pixel(27 + 23, 0), rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(c.pixel(72, 45), rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(c.pixel(50, 46), bg);
}

TEST(draw_ball, PlainKindStretchesTheCellOverTheRectangle) {
    std::array<rgb_image, 5> strips;
    strips[0] = strip(18, [](int n, int x, int) { return n == 2 ? (x < 9 ? colour_red : colour_blue) : colour_black; });
    raster_canvas c(40, 30);
    draw_ball(c, {0, 0, 30, 20}, 1, 2, strips);
    // dest x maps to cell x * 18 / 30: 14 -> 8 (red), 15 -> 9 (blue)
    EXPECT_EQ(c.pixel(0, 0), colour_red);
    EXPECT_EQ(c.pixel(14, 19), colour_red);
    EXPECT_EQ(c.pixel(15, 0), colour_blue);
    EXPECT_EQ(c.pixel(29, 19), colour_blue);
    EXPECT_EQ(c.pixel(30, 5), colour_white);
    EXPECT_EQ(c.pixel(5, 20), colour_white);
}

TEST(draw_ball, InsetKindOtherKindsAndCellsBeyondTheStrip) {
    std::array<rgb_image, 5> strips;
    for (auto& s : strips) s = strip(18, [](int, int, int) { return colour_red; });
    {
        raster_canvas c(30, 20);
        draw_ball(c, {0, 0, 30, 20}, 5, 1, strips);
        // square of side 20 at left 5, inset by one: 6..23 by 1..18
        EXPECT_EQ(c.pixel(5, 5), colour_white);
        EXPECT_EQ(c.pixel(6, 1), colour_red);
        EXPECT_EQ(c.pixel(23, 18), colour_red);
        EXPECT_EQ(c.pixel(24, 10), colour_white);
        EXPECT_EQ(c.pixel(10, 0), colour_white);
    }
    for (std::uint8_t kind : {0, 6}) {
        raster_canvas c(20, 20);
        draw_ball(c, {0, 0, 20, 20}, kind, 1, strips);
        EXPECT_EQ(c.pixel(10, 10), colour_white) << int(kind);
    }
    raster_canvas c(20, 20);
    draw_ball(c, {0, 0, 20, 20}, 1, 12, strips);
    EXPECT_EQ(c.pixel(10, 10), colour_white);
}

TEST(draw_number_circle, PrintsTwoDigitsUnlessToldAndNothingForTheEmptyMarks) {
    struct row {
        bool no_leading_zero;
        std::int32_t number;
        std::vector<std::string> printed;
    };
    const row rows[] = {{false, 7, {"07"}}, {true, 7, {"7"}}, {false, 12, {"12"}}, {false, -1, {}}, {false, 99, {}}};
    for (const auto& r : rows) {
        test::recording_canvas c(40, 40);
        draw_number_circle(c, r.no_leading_zero, false, r.number, 0, colour_red, 0, 0, 25);
        EXPECT_EQ(c.texts(), r.printed) << r.number;
    }
}

TEST(set_ten_step_value_axis, TenLabelledStepsFromZero) {
    tcoordinate c;
    c.y_labels[11] = "kept";
    set_ten_step_value_axis(c, 3);
    EXPECT_EQ(c.y_step1, 3);
    EXPECT_EQ(c.y_step2, 3);
    EXPECT_EQ(c.value_min, 0);
    EXPECT_EQ(c.value_max, 30);
    EXPECT_EQ(c.y_label_count, 10);
    EXPECT_EQ(c.y_labels[0], "");
    EXPECT_EQ(c.y_labels[1], "3");
    EXPECT_EQ(c.y_labels[5], "15");
    EXPECT_EQ(c.y_labels[10], "30");
    EXPECT_EQ(c.y_labels[11], "kept");
    // the frame then puts a tick at every step: 30 over 3 is ten ticks
    c.origin_y = 200;
    c.plot_height = 150;
    c.index_max = 1;
    calc_chart_scale(c);
    EXPECT_EQ(c.y_count2, 10);
    EXPECT_FLOAT_EQ(c.y_step2_px, 15.0f);
}

TEST(calc_chart_scale, ScalesStepsAndCountsFromTheRanges) {
    struct row {
        std::int32_t index_min, index_max, value_min, value_max, x_step1, x_step2, y_step1, y_step2;
        float plot_width, plot_height;
        float x_scale, y_scale, x_step2_px, y_step1_px;
        std::int32_t x_count1, x_count2, y_count1, y_count2;
    };
    const row rows[] = {
        {1, 31, 0, 27, 1, 5, 1, 3, 600, 270, 20, 10, 100, 10, 30, 6, 27, 9},
        {31, 1, 27, 0, 1, 5, 1, 3, 600, 270, 20, 10, 100, 10, 30, 6, 27, 9},  // ranges taken as distances
        // an empty range draws flat and a zero step has no ticks, without dividing by zero
        {5, 5, 3, 3, 1, 5, 1, 3, 600, 270, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 31, 0, 27, 0, 0, 0, 0, 600, 270, 20, 10, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& r : rows) {
        tcoordinate c;
        c.index_min = r.index_min;
        c.index_max = r.index_max;
        c.value_min = r.value_min;
        c.value_max = r.value_max;
        c.x_step1 = r.x_step1;
        c.x_step2 = r.x_step2;
        c.y_step1 = r.y_step1;
        c.y_step2 = r.y_step2;
        c.plot_width = r.plot_width;
        c.plot_height = r.plot_height;
        calc_chart_scale(c);
        EXPECT_FLOAT_EQ(c.x_scale, r.x_scale);
        EXPECT_FLOAT_EQ(c.y_scale, r.y_scale);
        EXPECT_FLOAT_EQ(c.x_step2_px, r.x_step2_px);
        EXPECT_FLOAT_EQ(c.y_step1_px, r.y_step1_px);
        EXPECT_EQ(c.x_count1, r.x_count1);
        EXPECT_EQ(c.x_count2, r.x_count2);
        EXPECT_EQ(c.y_count1, r.y_count1);
        EXPECT_EQ(c.y_count2, r.y_count2);
    }
}

// index 1..31 over 600 pixels from (50, 200): set-2 ticks every 5 indices, 100 pixels apart.
tcoordinate frame_fixture() {
    tcoordinate c;
    c.origin_x = 50;
    c.origin_y = 200;
    c.index_min = 1;
    c.index_max = 31;
    c.value_min = 0;
    c.value_max = 10;
    c.x_step2 = 5;
    c.tick_len1 = 5;
    c.tick_len2 = 10;
    c.plot_width = 600;
    c.plot_height = 100;
    c.x_labels[1] = "2024001";
    c.x_labels[2] = "2024002";
    c.x_labels[3] = "2111111111";
    c.x_label_count = 3;
    return c;
}

TEST(draw_chart_frame, SetTwoEndsAfterTheTickPastTheLastLabelAndNamesThePredictionDraw) {
    tcoordinate c = frame_fixture();
    test::recording_canvas canvas(700, 260);
    draw_chart_frame(c, canvas, "");
    // six ticks fit, three labels: ticks 1..4 are drawn, the fourth ends the loop
    for (int x : {150, 250, 350, 450}) EXPECT_EQ(canvas.pixel(x, 195), colour_black) << x;
    for (int x : {550, 650}) EXPECT_EQ(canvas.pixel(x, 195), colour_white) << x;
    EXPECT_EQ(canvas.texts(), (std::vector<std::string>{"", "2024001", "2024002", "预测区"}));
    // the axes
    EXPECT_EQ(canvas.pixel(50, 150), colour_black);
    EXPECT_EQ(canvas.pixel(600, 200), colour_black);
}

TEST(draw_chart_point, DrawsThePredictionColumnOnlyWhenTheCallerSaysSo) {
    // a history that ends with the draw to be predicted, the cursor on it: the
    // point no longer looks at the cursor
    working_draw_data.Clear(false);
    for (std::int32_t issue : {2024001, forecast_issue}) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, issue);
    }
    working_draw_data.Last();
    tcoordinate c = frame_fixture();
    c.x_step1 = 1;
    calc_chart_scale(c);
    // x_step1_px 20: a column 20 wide around the point, from the top of the plot
    for (bool column : {false, true}) {
        raster_canvas canvas(700, 260);
        const point_i p = draw_chart_point(c, canvas, 11, 5, 3, column);
        EXPECT_EQ(p, (point_i{250, 150}));
        EXPECT_EQ(canvas.pixel(250, 150), colour_blue);
        EXPECT_EQ(canvas.pixel(240, 100) == colour_red, column);
        EXPECT_EQ(canvas.pixel(240, 101) == colour_red, column);
        EXPECT_EQ(canvas.pixel(259, 100) == colour_red || canvas.pixel(258, 100) == colour_red, column);
        EXPECT_EQ(canvas.pixel(245, 150), colour_white);
    }
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    working_draw_data.Clear(false);
}

TEST(draw_chart_point, AValueBelowTheAxisMinimumLiesBelowTheAxis) {
    tcoordinate c = frame_fixture();
    calc_chart_scale(c);  // 20 pixels an index, 10 a value, origin (50, 200)
    raster_canvas canvas(700, 260);
    EXPECT_EQ(draw_chart_point(c, canvas, 11, -2, 3, false), (point_i{250, 220}));
    EXPECT_EQ(draw_chart_point(c, canvas, 11, 2, 3, false), (point_i{250, 180}));
}


// The labels of an axis where they are set closer than they are wide: the
// painter draws only every k-th, the least k that leaves them apart, and
// notes where each went. In the raster canvas a digit is 6 px wide and a
// line 13 px high (8 points), so "2026188" is 42 px wide and needs 46 px
// with the gap; "9" needs 17 px of height.
TEST(draw_chart_frame, LeavesOutTheLabelsThatWouldRunTogether) {
    struct label_case {
        const char* name;
        float plot_width, plot_height;  // the frame's room
        std::vector<std::string> x_drawn, y_drawn;
    };
    const std::vector<std::string> issues{"2026188", "2026191", "2026194", "2026197", "2026200", "2026203",
                                          "2026206", "2026209", "2026212", "2026215", "2026218", "2026221"};
    const label_case cases[] = {
        // 37 draws over 1,200 px: a label every 100 px, a value every 30 px: all drawn
        {"room for all", 1200, 300, issues, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        // over 360 px: labels 30 px apart, every second (60 px) is clear of the next;
        // values 10 px apart: every second (20 px) clears 17
        {"a narrow chart",
         360,
         100,
         {"2026188", "2026194", "2026200", "2026206", "2026212", "2026218"},
         {"1", "3", "5", "7", "9"}},
        // over 240 px: 20 px apart, every third (60 px); values 5 px apart, every fourth (20 px)
        {"a narrower one", 240, 50, {"2026188", "2026197", "2026206", "2026215"}, {"1", "5", "9"}},
    };
    for (const label_case& k : cases) {
        tcoordinate c;
        c.origin_x = 60;
        c.origin_y = 400;
        c.index_min = 0;
        c.index_max = 36;
        c.x_step1 = 1;
        c.x_step2 = 3;
        c.value_min = 0;
        c.value_max = 10;
        c.y_step1 = 1;
        c.y_step2 = 1;
        c.plot_width = k.plot_width;
        c.plot_height = k.plot_height;
        for (std::size_t i = 0; i < issues.size(); ++i) c.x_labels[i + 1] = issues[i];
        c.x_label_count = static_cast<std::uint16_t>(issues.size());
        for (int v = 1; v <= 9; ++v) c.y_labels[static_cast<std::size_t>(v)] = std::to_string(v);
        c.y_label_count = 9;
        c.x_label_width = 42;
        c.y_label_width = 6;
        c.y_label_height = 13;
        test::recording_canvas canvas(1400, 500);
        draw_chart_frame(c, canvas, "");
        std::vector<std::string> drawn = canvas.texts();
        drawn.erase(drawn.begin());  // the title
        std::vector<std::string> expected = k.x_drawn;
        expected.insert(expected.end(), k.y_drawn.begin(), k.y_drawn.end());
        EXPECT_EQ(drawn, expected) << k.name;
        // each drawn label noted where it went, and no two share a pixel
        ASSERT_EQ(canvas.axis_label_boxes.size(), expected.size()) << k.name;
        for (std::size_t i = 0; i < canvas.axis_label_boxes.size(); ++i) {
            const rect_i& a = canvas.axis_label_boxes[i];
            EXPECT_EQ(a.width(), 6 * static_cast<std::int32_t>(expected[i].size())) << k.name;
            for (std::size_t j = i + 1; j < canvas.axis_label_boxes.size(); ++j) {
                const rect_i& b = canvas.axis_label_boxes[j];
                EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
                    << k.name << ": " << expected[i] << " and " << expected[j];
            }
        }
    }
}

// The routine itself, on labels placed by hand. A digit is 6 px wide and a
// line 13 px high, so "2026188" is 42 px wide. Labels 43 to 45 px apart do
// not share a pixel, but with the gap of 4 they would touch: only the gap
// can thin them, to every second (86 to 89 px apart). Marks over points that
// rise and fall stand apart from their neighbours one line up or down, yet
// the first and the third touch: every pair drawn is judged. A label that
// would come within the gap of one drawn before on the canvas (another
// axis's) is left out alone.
TEST(draw_axis_labels, KeepsTheGapBetweenAnyTwoLabelsDrawn) {
    struct label_case {
        const char* name;
        std::vector<axis_label> labels;
        std::vector<rect_i> drawn_before;
        std::vector<std::string> drawn;
    };
    const label_case cases[] = {
        {"43 to 45 px apart: every second",
         {{0, 0, "2026188"}, {43, 0, "2026189"}, {87, 0, "2026190"}, {132, 0, "2026191"}, {175, 0, "2026192"},
          {219, 0, "2026193"}, {264, 0, "2026194"}},
         {},
         {"2026188", "2026190", "2026192", "2026194"}},
        {"46 px apart: the gap kept exactly, all drawn",
         {{0, 0, "2026188"}, {46, 0, "2026189"}, {92, 0, "2026190"}},
         {},
         {"2026188", "2026189", "2026190"}},
        // "12" is 12 px wide; up and down by 40 px, 6 px across
        {"marks rising and falling: every third",
         {{0, 0, "12"}, {6, 40, "13"}, {12, 0, "14"}, {18, 40, "15"}, {24, 0, "16"}, {30, 40, "17"}, {36, 0, "18"}},
         {},
         {"12", "15", "18"}},
        {"one label near another axis's left out",
         {{12, 22, "1"}, {40, 22, "2"}, {68, 22, "3"}},
         {{0, 20, 10, 33}},
         {"2", "3"}},
    };
    for (const label_case& k : cases) {
        test::recording_canvas canvas(400, 100);
        canvas.axis_label_boxes = k.drawn_before;
        draw_axis_labels(canvas, k.labels);
        EXPECT_EQ(canvas.texts(), k.drawn) << k.name;
        ASSERT_EQ(canvas.axis_label_boxes.size(), k.drawn_before.size() + k.drawn.size()) << k.name;
    }
}

}  // namespace
}  // namespace luvaro
