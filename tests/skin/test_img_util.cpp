/*
 * Checks the colour and bitmap helpers of the skin code against worked values: mixing, saturation,
 * gradient ramps, and in-place edits of small images. GradientFill draws from the same ramp cache
 * as GetGradient, so ramps checked entry by entry in one test give the expected pixels in another.
 * System colours, the ramp cache and its build count are shared state, which the fixture resets
 * around each test.
 */
#include <gtest/gtest.h>

#include "skin/img_util.h"
#include "skin/skin_globals.h"

using namespace luvaro;

namespace {

constexpr skin_colour red = make_colour(255, 0, 0);
constexpr skin_colour white = make_colour(255, 255, 255);
constexpr skin_colour black = 0;

// The exact build counts expected below hold only from an empty cache and a count of zero.
class ImgUtil : public ::testing::Test {
protected:
    void SetUp() override { reset_skin_globals(); }
    void TearDown() override { reset_skin_globals(); }
};

// Every pixel of a small strip differs, so a moved pixel shows where it came from: 3 by 2 gives
// low bytes 0, 1, 2 above 16, 17, 18.
rgb_image strip(int w, int h) {
    rgb_image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set_pixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(y * 16 + x));
    return img;
}

}  // namespace

TEST_F(ImgUtil, BlendColorsMixesByTenthsOrPerMille) {
    struct blend_case {
        skin_colour c1, c2;
        int weight;
        skin_colour want;
    };
    // A weight of 50 counts as 50 %, but 100 counts as 100 per mille: the larger number takes less
    // of c1.
    const blend_case cases[] = {
        {red, white, 150, make_colour(255, 217, 217)},  // 15 % red, 85 % white
        {make_colour(200, 100, 0), make_colour(0, 0, 100), 50, make_colour(100, 50, 50)},
        {make_colour(200, 100, 0), make_colour(0, 0, 100), 100, make_colour(20, 10, 90)},  // 10 % of c1
        {red, white, 1000, red},
        {red, white, 5000, red},    // clamped to 1000: never past c1
        {red, white, -20, white},   // clamped to 0
    };
    for (const blend_case& c : cases) EXPECT_EQ(BlendColors(c.c1, c.c2, c.weight), c.want) << c.weight;
}

TEST_F(ImgUtil, BlendColorsReadsANegativeColourAsASystemColour) {
    set_system_colour(sys_button_face, make_colour(10, 20, 30));
    // The low bits hold the system colour's index; weight 1000 leaves white out, so the result is
    // the looked-up colour alone.
    EXPECT_EQ(BlendColors(static_cast<skin_colour>(0xFF000000u | sys_button_face), white, 1000), make_colour(10, 20, 30));
}

TEST_F(ImgUtil, ColorSaturation) {
    EXPECT_EQ(ColorSaturation(red), 255);
    // The ratio used for the other colours, (max - min) / max * 255, would give 221 here; dark
    // colours follow a rule of their own.
    EXPECT_EQ(ColorSaturation(make_colour(150, 20, 20)), 200);  // all below 160
    EXPECT_EQ(ColorSaturation(make_colour(200, 100, 100)), 128);  // 100 / 200 * 255 = 127.5, to the even 128
    EXPECT_EQ(ColorSaturation(make_colour(170, 102, 170)), 102);  // 68 / 170 * 255 = 102 exactly
    EXPECT_EQ(ColorSaturation(white), 0);
}

TEST_F(ImgUtil, GradientRampsAndTheirCache) {
    const auto& ramp = GetGradient(40, black, white);
    ASSERT_EQ(ramp.size(), 40u);
    EXPECT_EQ(ramp[0], black);
    EXPECT_EQ(ramp[10], make_colour(65, 65, 65));  // (10 * 255 + 19) div 39
    EXPECT_EQ(ramp[39], white);
    // A single entry has no span to divide by and gets the middle of both colours: 101 / 2 = 50.
    EXPECT_EQ(GetGradient(1, black, make_colour(101, 0, 0))[0], make_colour(50, 0, 0));
    // Falling channels truncate toward zero: 255 + (1 * -255 + 1) div 3 = 255 - 84.
    EXPECT_EQ(GetGradient(4, white, black)[1], make_colour(171, 171, 171));
    const int builds = gradient_builds();
    GetGradient(40, black, white);
    EXPECT_EQ(gradient_builds(), builds);
}

TEST_F(ImgUtil, ASeventeenthRampReplacesTheFirstBuilt) {
    for (int n = 2; n < 18; ++n) GetGradient(n, black, white);  // 16 ramps
    EXPECT_EQ(gradient_builds(), 16);
    // Asking again is a cache hit and does not renew the ramp: n = 2 is still the first to go, by
    // order of building and not of use.
    GetGradient(2, black, white);
    EXPECT_EQ(gradient_builds(), 16);
    GetGradient(100, black, white);  // the 17th takes the slot of n = 2
    GetGradient(3, black, white);
    EXPECT_EQ(gradient_builds(), 17);
    GetGradient(2, black, white);
    EXPECT_EQ(gradient_builds(), 18);
}

TEST_F(ImgUtil, GradientFillPaintsOnlyTheClippedStripsWithTheirRampEntries) {
    rgb_image img(5, 40, 0xFF123456u);
    // The clip limits the rows painted but does not shift the ramp: row 10 gets entry 10 (65, 65,
    // 65), not black, and row 20 is already outside.
    GradientFill(img, {0, 0, 5, 40}, black, true, white, {0, 10, 5, 20});
    const auto& ramp = GetGradient(40, black, white);
    for (int y = 0; y < 40; ++y) {
        const std::uint32_t want = (y >= 10 && y < 20) ? pixel_of(ramp[static_cast<std::size_t>(y)]) : 0xFF123456u;
        EXPECT_EQ(img.pixel(2, y), want) << y;
    }
    rgb_image h(40, 2, 0xFF000000u);
    GradientFill(h, {0, 0, 40, 2}, black, false, white);
    EXPECT_EQ(h.pixel(10, 1), pixel_of(make_colour(65, 65, 65)));
}

TEST_F(ImgUtil, KeyColourMirrorFlipAndRotations) {
    rgb_image img = strip(3, 2);
    img.set_pixel(1, 0, 0xFFFF00FFu);
    img.set_pixel(2, 0, 0xFFFF01FFu);
    ReplaceKeyColor(img, make_colour(1, 2, 3));
    EXPECT_EQ(img.pixel(1, 0), 0xFF010203u);
    EXPECT_EQ(img.pixel(2, 0), 0xFFFF01FFu);  // only exact magenta

    rgb_image m = strip(3, 2);
    MirrorBitmap(m);
    EXPECT_EQ(m.pixel(0, 1), strip(3, 2).pixel(2, 1));
    rgb_image f = strip(3, 2);
    FlipBitmap(f);
    EXPECT_EQ(f.pixel(2, 0), strip(3, 2).pixel(2, 1));

    // Left: the old top row becomes the left column, its right end at the top.
    rgb_image l = strip(3, 2);
    // With width 3, new (x, y) comes from old (2 - y, x), so new (1, 0) is old (2, 1).
    RotateBitmapLeft(l);
    ASSERT_EQ(l.width, 2);
    ASSERT_EQ(l.height, 3);
    EXPECT_EQ(l.pixel(0, 0), strip(3, 2).pixel(2, 0));
    EXPECT_EQ(l.pixel(0, 2), strip(3, 2).pixel(0, 0));
    EXPECT_EQ(l.pixel(1, 0), strip(3, 2).pixel(2, 1));
    // Right: the old top row becomes the right column, its left end at the top.
    rgb_image r = strip(3, 2);
    // With height 2, new (x, y) comes from old (y, 1 - x), so new (0, 0) is old (0, 1).
    RotateBitmapRight(r);
    EXPECT_EQ(r.pixel(1, 0), strip(3, 2).pixel(0, 0));
    EXPECT_EQ(r.pixel(1, 2), strip(3, 2).pixel(2, 0));
    EXPECT_EQ(r.pixel(0, 0), strip(3, 2).pixel(0, 1));
}
