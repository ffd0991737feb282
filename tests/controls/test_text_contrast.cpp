// The contrast of a text on its background, worked by hand from the sRGB
// relative luminance, and a text's contrast read back from painted pixels.
#include <gtest/gtest.h>

#include <vector>

#include "controls/text_contrast.h"

using namespace luvaro;

namespace {

constexpr std::uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu, red = 0xFFFF0000u;
constexpr std::uint32_t grey(std::uint32_t v) { return 0xFF000000u | v << 16 | v << 8 | v; }

}  // namespace

TEST(TextContrast, RatioOfTwoColoursAsWorkedByHand) {
    struct row {
        std::uint32_t a, b;
        double ratio;
    };
    // #777777: ((119/255 + 0.055) / 1.055)^2.4 = 0.1845, so 1.05 / 0.2345;
    // #ff0000: 0.2126, so 1.05 / 0.2626; #c0c0c0: 0.5271, so 0.5771 / 0.2345.
    const row rows[] = {{black, white, 21.0},
                        {white, black, 21.0},
                        {grey(0x77), white, 4.478},
                        {red, white, 3.998},
                        {grey(0x77), grey(0xc0), 2.462},
                        {0xFF123456u, 0xFF123456u, 1.0}};
    for (const row& r : rows) EXPECT_NEAR(contrast_ratio(r.a, r.b), r.ratio, 0.005) << r.a << " on " << r.b;
    EXPECT_LT(contrast_ratio(red, white), least_text_contrast);
    EXPECT_LT(contrast_ratio(grey(0x77), white), least_text_contrast);
}

namespace {

// A 40x20 picture: each row's background from back(row), and a block of
// text (columns 10..19, rows top..bottom) in the text colour.
struct picture {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(40 * 20);
    template <class Back>
    picture(Back back, std::uint32_t text, int top, int bottom) {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                pixels[y * 40 + x] = x >= 10 && x < 20 && y >= top && y <= bottom ? text : back(y);
    }
    std::optional<text_contrast> read() const { return painted_text_contrast(pixels.data(), 40, {0, 0, 40, 20}); }
};

}  // namespace

TEST(TextContrast, ATextOnPlainWhiteReadsAtItsOwnRatio) {
    const picture p([](int) { return white; }, red, 5, 12);
    const auto t = p.read();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text, red);
    EXPECT_EQ(t->back, white);
    EXPECT_NEAR(t->ratio, 3.998, 0.005);
}

// A text that fills most of the lines it lies on (a long number in a narrow
// cell) still reads against the white around it.
TEST(TextContrast, ATextFillingItsLinesReadsAgainstThePlainBackgroundAroundIt) {
    std::vector<std::uint32_t> pixels(40 * 20, white);
    for (int y = 5; y <= 12; ++y)
        for (int x = 2; x < 38; ++x) pixels[y * 40 + x] = x % 4 == 0 ? grey(0x80) : black;
    const auto t = painted_text_contrast(pixels.data(), 40, {0, 0, 40, 20});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text, black);
    EXPECT_EQ(t->back, white);
    EXPECT_NEAR(t->ratio, 21.0, 0.005);
}

// A text across bands of grey (four rows each, none a quarter of the part)
// reads as badly as it does on the darkest band behind it, #c0c0c0, though
// white and #a0a0a0 are the commonest colours of the part.
TEST(TextContrast, ATextAcrossBandsIsMeasuredOnTheWorstBandBehindIt) {
    const std::uint32_t bands[] = {white, grey(0xf0), grey(0xe0), grey(0xc0), grey(0xa0)};
    const picture p([&](int y) { return bands[y / 4]; }, grey(0x77), 6, 13);
    const auto t = p.read();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text, grey(0x77));
    EXPECT_EQ(t->back, grey(0xc0));
    EXPECT_NEAR(t->ratio, 2.462, 0.005);
}

// A gradient from white down to #c0c0c0, one colour a row: a gradient alone
// is no text, and a black text on it is met by the rows it lies on (the
// darkest of rows 2..9 is row 9).
TEST(TextContrast, AGradientIsNoTextAndATextOnItMeetsTheStopsWhereItSits) {
    const auto ramp = [](int y) {
        return grey(static_cast<std::uint32_t>(255 - (255 - 0xc0) * y / 19));
    };
    EXPECT_FALSE(picture(ramp, ramp(0), 20, 20).read());
    const picture p(ramp, black, 2, 9);
    const auto t = p.read();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text, black);
    EXPECT_EQ(t->back, grey(0xe2));
    // ramp(9) is #e2e2e2 (255 - 567/19 in whole numbers): 0.7606 + 0.05 over 0.05
    EXPECT_NEAR(t->ratio, 16.21, 0.01);
}

// A side-to-side gradient (a column's colour from its x) is read by columns.
TEST(TextContrast, ASideToSideGradientIsReadByColumns) {
    std::vector<std::uint32_t> pixels(40 * 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            pixels[y * 40 + x] = x >= 30 && x < 35 && y >= 6 && y < 14 ? red : grey(static_cast<std::uint32_t>(255 - 2 * x));
        }
    const auto t = painted_text_contrast(pixels.data(), 40, {0, 0, 40, 20});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text, red);
    // the darkest column behind it, column 34: #bbbbbb
    EXPECT_EQ(t->back, grey(0xbb));
}
