// Anti-aliased lines and colour blending on an in-memory image, against pixel
// values worked out by hand.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "controls/aa_line.h"
#include "controls/raster_canvas.h"

namespace luvaro {
namespace {

// The grey level of a pixel of a black-on-white drawing.
int grey(raster_canvas& c, int x, int y) {
    const colour_t p = c.pixel(x, y);
    EXPECT_EQ(red_of(p), green_of(p));
    EXPECT_EQ(red_of(p), blue_of(p));
    return red_of(p);
}

TEST(blend_colour, MixesEachChannelAndRoundsHalvesToEven) {
    struct row {
        colour_t a, b;
        float f;
        colour_t expected;
    };
    const row rows[] = {
        {rgb(255, 0, 0), rgb(0, 0, 255), 0.5f, rgb(128, 0, 128)},  // 127.5 -> 128
        {rgb(1, 3, 5), rgb(0, 0, 0), 0.5f, rgb(0, 2, 2)},          // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2
        {colour_black, colour_white, 0.25f, rgb(191, 191, 191)},  // 191.25
        {rgb(10, 20, 30), rgb(200, 100, 50), 1.0f, rgb(10, 20, 30)},
        {rgb(10, 20, 30), rgb(200, 100, 50), 0.0f, rgb(200, 100, 50)},
    };
    for (const auto& r : rows) EXPECT_EQ(blend_colour(r.a, r.b, r.f), r.expected) << r.f;
}

TEST(draw_aa_line, ShallowBlackLineOnWhiteSplitsEachColumnBetweenTwoRows) {
    raster_canvas c(8, 4);
    draw_aa_line(colour_black, c, 0, 0, 4, 1);
    struct px {
        int x, y, level;
    };
    const px expected[] = {{1, 0, 64}, {1, 1, 191}, {2, 0, 128}, {2, 1, 128}, {3, 0, 191}, {3, 1, 64},
                           {0, 0, 255}, {0, 1, 255}, {4, 1, 0}, {4, 2, 255}, {5, 1, 255}};
    for (const auto& e : expected) EXPECT_EQ(grey(c, e.x, e.y), e.level) << e.x << "," << e.y;
}

TEST(draw_aa_line, HalfPixelStartTouchesColumnsOneToTenTwoPixelsEach) {
    raster_canvas c(16, 8);
    draw_aa_line(colour_black, c, 0.5f, 0, 10.5f, 3);
    std::set<int> columns;
    for (int x = 0; x < c.width(); ++x) {
        int touched = 0;
        for (int y = 0; y < c.height(); ++y)
            if (c.pixel(x, y) != colour_white) ++touched;
        if (touched > 0) columns.insert(x);
        if (x >= 1 && x <= 10) {
            EXPECT_LE(touched, 2) << "column " << x;
        }
    }
    EXPECT_EQ(columns, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(draw_aa_line, SteepLineSplitsEachRowBetweenTwoColumns) {
    raster_canvas c(4, 8);
    draw_aa_line(colour_black, c, 0, 0, 1, 4);
    // y-major: rows 1..4 at x = 0.25, 0.5, 0.75, 1.0
    EXPECT_EQ(grey(c, 0, 1), 64);
    EXPECT_EQ(grey(c, 1, 1), 191);
    EXPECT_EQ(grey(c, 0, 2), 128);
    EXPECT_EQ(grey(c, 1, 2), 128);
    EXPECT_EQ(grey(c, 1, 4), 0);
    EXPECT_EQ(grey(c, 0, 0), 255);
}

TEST(draw_aa_line, NothingForAPointALineUnderOnePixelOrANonNumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct row {
        float x1, y1, x2, y2;
    };
    const row rows[] = {{2, 2, 2, 2}, {1.2f, 1.2f, 1.9f, 1.5f}, {3, 1, 3.5f, 1.9f}, {nan, 0, 5, 5}, {0, 0, inf, 3}};
    for (const auto& r : rows) {
        raster_canvas c(6, 6);
        draw_aa_line(colour_black, c, r.x1, r.y1, r.x2, r.y2);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) EXPECT_EQ(c.pixel(x, y), colour_white) << r.x1 << "," << r.y1;
    }
}

TEST(draw_aa_line, PixelsOffTheSurfaceAreSkippedAndTheRestBlendedByTheirShare) {
    // a horizontal line half a pixel above the surface: half of it lies on row 0
    raster_canvas c(6, 3);
    draw_aa_line(colour_black, c, 0, -0.5f, 5, -0.5f);
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(grey(c, x, 0), 128) << x;
    EXPECT_EQ(grey(c, 0, 0), 255);
    EXPECT_EQ(grey(c, 1, 1), 255);
    // a line running far off every edge writes only the pixels it crosses on the surface
    raster_canvas d(5, 5);
    draw_aa_line(colour_black, d, -20, -20, 30, 30);
    EXPECT_EQ(grey(d, 2, 2), 0);
    EXPECT_EQ(grey(d, 4, 0), 255);
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

TEST(raster_canvas, ShapesFarOffTheSurfaceDrawOnlyTheirVisiblePart) {
    raster_canvas c(20, 10);
    c.pen = {colour_red, 1, pen_solid};
    // a horizontal line from far left to far right across row 3
    c.line(-2000000000, 3, 2000000000, 3);
    EXPECT_EQ(c.pixel(0, 3), colour_red);
    EXPECT_EQ(c.pixel(19, 3), colour_red);
    EXPECT_EQ(c.pixel(5, 4), colour_white);
    // a line that never reaches the surface
    c.line(-2000000000, -50, 2000000000, -50);
    // a rectangle outline around the whole surface and beyond
    c.brush.style = brush_clear;
    c.pen.colour = colour_blue;
    c.rectangle(-1000000000, 5, 1000000000, 1000000000);
    EXPECT_EQ(c.pixel(7, 5), colour_blue);
    EXPECT_EQ(c.pixel(7, 6), colour_white);
    // the line's exact pixels near the surface are unchanged by the far end
    raster_canvas d(20, 10);
    d.pen = {colour_red, 1, pen_solid};
    d.line(0, 0, 8, 4);
    EXPECT_EQ(d.pixel(2, 1), colour_red);
    EXPECT_EQ(d.pixel(4, 2), colour_red);
    EXPECT_EQ(d.pixel(6, 3), colour_red);
    EXPECT_EQ(d.pixel(8, 4), colour_white);  // the end point is left out
}

}  // namespace
}  // namespace luvaro
