#include <gtest/gtest.h>

#include "skin/skin_draw.h"

using namespace luvaro;

namespace {

constexpr std::uint32_t M = 0xFFFF00FFu;  // magenta
constexpr std::uint32_t bg = 0xFF000001u;

// A strip whose pixel tells its own position: 0xFF00xxyy.
rgb_image coded(int w, int h) {
    rgb_image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set_pixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x << 8 | y));
    return img;
}
int src_x(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFFFF); }
int src_y(std::uint32_t p) { return static_cast<int>(p & 0xFF); }

}  // namespace

TEST(SkinDraw, FramesOfAStrip) {
    const rgb_image img = coded(80, 10);
    EXPECT_EQ(skin_frame(img, 4, 3), (skin_rect{40, 0, 60, 10}));
    EXPECT_EQ(skin_frame(coded(10, 80), 4, 2, true), (skin_rect{0, 20, 10, 40}));
    // A count of 0 never divides; a frame outside 1..count is the nearest one.
    EXPECT_FALSE(skin_frame(img, 0, 1).has_value());
    EXPECT_FALSE(skin_frame(img, -3, 1).has_value());
    EXPECT_EQ(skin_frame(img, 4, 9), (skin_rect{60, 0, 80, 10}));
    EXPECT_EQ(skin_frame(img, 4, 0), (skin_rect{0, 0, 20, 10}));
    EXPECT_FALSE(skin_frame(rgb_image{}, 1, 1).has_value());
}

TEST(SkinDraw, NineGridKeepsCornersAndStretchesTheMiddle) {
    // One frame 10 x 10 with margins 2 everywhere, drawn 30 x 20.
    const rgb_image img = coded(10, 10);
    const rgb_image out = BuildNineGrid({0, 0, 30, 20}, img, {2, 2, 2, 2}, false, false, 1, 1);
    ASSERT_EQ(out.width, 30);
    EXPECT_EQ(out.pixel(1, 1), img.pixel(1, 1));       // top-left corner 1:1
    EXPECT_EQ(out.pixel(29, 19), img.pixel(9, 9));     // bottom-right corner
    EXPECT_EQ(out.pixel(28, 0), img.pixel(8, 0));      // top-right corner
    EXPECT_EQ(src_x(out.pixel(15, 0)), 5);             // top edge stretched: 26 wide from 6
    EXPECT_EQ(src_y(out.pixel(0, 10)), 5);             // left edge stretched
    EXPECT_EQ(src_x(out.pixel(2, 2)), 2);              // centre starts at the margins
}

TEST(SkinDraw, NineGridNarrowerThanItsMarginsDropsThem) {
    const rgb_image img = coded(10, 10);
    const rgb_image out = BuildNineGrid({0, 0, 6, 30}, img, {4, 2, 4, 2}, false, false, 1, 1);
    // No side margins: the whole frame width is stretched over 6 pixels.
    EXPECT_EQ(src_x(out.pixel(0, 10)), 0);
    EXPECT_EQ(src_x(out.pixel(5, 10)), 8);
    EXPECT_EQ(out.pixel(0, 0), img.pixel(0, 0));
}

TEST(SkinDraw, TiledCentreRepeatsThePiece) {
    const rgb_image img = coded(10, 10);
    const rgb_image out = BuildNineGrid({0, 0, 40, 10}, img, {2, 0, 2, 0}, false, true, 1, 1);
    // The centre piece is 6 wide: x = 2 and x = 8 take the same source column.
    EXPECT_EQ(out.pixel(2, 5), out.pixel(8, 5));
    EXPECT_EQ(src_x(out.pixel(8, 5)), 2);
    EXPECT_EQ(out.pixel(39, 5), img.pixel(9, 5));  // the right edge covers the last tile
}

TEST(SkinDraw, ReversedOrEmptyRectanglesAndZeroFrameCountsDrawNothing) {
    rgb_image dc(20, 20, bg);
    const rgb_image img = coded(10, 10);
    DrawNineGrid(dc, {10, 0, 5, 10}, img, false, false, false, 1, 1, {});
    DrawNineGrid(dc, {0, 10, 10, 5}, img, false, false, false, 1, 1, {});
    DrawNineGrid(dc, {0, 0, 0, 10}, img, false, false, false, 1, 1, {});
    DrawNineGrid(dc, {0, 0, 10, 10}, img, false, false, false, 0, 1, {});
    DrawFrameStretched(dc, {0, 0, 10, 10}, img, false, 0, 1);
    DrawFrameCentered(dc, {0, 0, 10, 10}, img, false, 0, 1);
    DrawThreePartTiled(dc, {0, 0, 10, 10}, img, false, false, 0, 1, {});
    DrawThreePartStretched(dc, {0, 0, 10, 10}, img, false, 0, 1, {});
    for (std::uint32_t p : dc.pixels) ASSERT_EQ(p, bg);
}

TEST(SkinDraw, FrameCenteredPutsTheOddPixelRightAndBelow) {
    rgb_image dc(20, 20, bg);
    const rgb_image img = coded(8, 4);  // two frames 4 x 4
    DrawFrameCentered(dc, {0, 0, 9, 9}, img, false, 2, 2);
    // Leftover 5 each way: 2 before, 3 after.
    EXPECT_EQ(dc.pixel(1, 1), bg);
    EXPECT_EQ(dc.pixel(2, 2), img.pixel(4, 0));
    EXPECT_EQ(dc.pixel(5, 5), img.pixel(7, 3));
    EXPECT_EQ(dc.pixel(6, 6), bg);
}

TEST(SkinDraw, TransparentBlitKeepsTheDestinationUnderExactMagenta) {
    rgb_image dc(3, 1, bg);
    rgb_image img(3, 1);
    img.set_pixel(0, 0, M);
    img.set_pixel(1, 0, 0xFFFF01FFu);
    img.set_pixel(2, 0, 0xFF0000FFu);
    TransparentBlit(dc, {0, 0, 3, 1}, img);
    EXPECT_EQ(dc.pixel(0, 0), bg);
    EXPECT_EQ(dc.pixel(1, 0), 0xFFFF01FFu);
    EXPECT_EQ(dc.pixel(2, 0), 0xFF0000FFu);
    // Outside the destination nothing is written and nothing fails.
    TransparentBlit(dc, {-2, -1, 5, 3}, img);
}

TEST(SkinDraw, ThreePartTiledAndStretched) {
    const rgb_image img = coded(10, 4);
    rgb_image dc(25, 4, bg);
    DrawThreePartTiled(dc, {0, 0, 25, 4}, img, false, false, 1, 1, {2, 0, 3, 0});
    EXPECT_EQ(src_x(dc.pixel(1, 0)), 1);
    EXPECT_EQ(src_x(dc.pixel(2, 0)), 2);   // middle pieces 5 wide from x = 2
    EXPECT_EQ(src_x(dc.pixel(7, 0)), 2);
    EXPECT_EQ(src_x(dc.pixel(22, 0)), 7);  // right part, 3 wide, at 22
    rgb_image narrow(6, 4, bg);
    DrawThreePartStretched(narrow, {0, 0, 6, 4}, img, false, 1, 1, {2, 0, 3, 0});
    EXPECT_EQ(src_x(narrow.pixel(5, 0)), 8);  // narrower than the frame: the whole frame stretched
}

TEST(SkinDraw, RegionsAreRunsOfOpaquePixels) {
    rgb_image all(4, 3, M);
    EXPECT_TRUE(BitmapToRegion(all, 0, 0, 1, 1, 1).empty());
    rgb_image row(3, 1, 0xFF000000u);
    row.set_pixel(1, 0, M);
    EXPECT_EQ(BitmapToRegion(row, 10, 20, 1, 1, 1),
              (std::vector<skin_rect>{{10, 20, 11, 21}, {12, 20, 13, 21}}));
    row.set_pixel(0, 0, 0xFFFF01FFu);  // green 1 is within the tolerance
    EXPECT_EQ(BitmapToRegion(row, 0, 0, 1, 1, 1), (std::vector<skin_rect>{{2, 0, 3, 1}}));
}
