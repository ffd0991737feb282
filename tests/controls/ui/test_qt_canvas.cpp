// The Qt canvas draws geometry and pixels into its image exactly as the
// in-memory one does, and text through QPainter.
#include <gtest/gtest.h>

#include <QImage>

#include "controls/aa_line.h"
#include "controls/s_grid.h"
#include "controls/ui/qt_canvas.h"

namespace luvaro {
namespace {

TEST(qt_canvas, AntiAliasedLineBlendsIntoTheImagePixels) {
    qt_canvas c(8, 4);
    draw_aa_line(colour_black, c, 0, 0, 4, 1);
    const QImage& img = c.image();
    EXPECT_EQ(qGray(img.pixel(1, 0)), 64);
    EXPECT_EQ(qGray(img.pixel(1, 1)), 191);
    EXPECT_EQ(qGray(img.pixel(2, 0)), 128);
    EXPECT_EQ(qGray(img.pixel(3, 1)), 64);
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(qt_canvas, DrawsOnAGivenImageAndKeepsTextInsideItsClip) {
    QImage image(120, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    qt_canvas c(image);
    c.pen = {colour_red, 1, pen_solid};
    c.line(0, 5, 10, 5);
    EXPECT_EQ(c.pixel(9, 5), colour_red);
    EXPECT_EQ(c.pixel(10, 5), colour_white);  // the end point is left out
    c.brush.style = brush_clear;
    c.font.size = 12;
    EXPECT_GT(c.text_width("预测区"), c.text_width("08"));
    EXPECT_GT(c.text_height("08"), 10);
    c.text_rect({20, 10, 40, 40}, 20, 12, "8888888888");
    const QImage& out = c.image();
    EXPECT_EQ(out.format(), QImage::Format_RGB32);
    bool inside = false, outside = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (out.pixel(x, y) != qRgb(255, 255, 255) && y != 5) (x >= 20 && x < 40 ? inside : outside) = true;
    EXPECT_TRUE(inside);
    EXPECT_FALSE(outside);
}

// 纵向走势's omissions: three digits in the 8-point font, in cells of 20
// pixels side by side. Each number's ink stays inside its own cell with a
// pixel to spare, so that neighbours never run together.
TEST(qt_canvas, ThreeDigitNumbersInTwentyPixelCellsKeepAGapBetweenThem) {
    QImage image(100, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    qt_canvas c(image);
    for (int k = 0; k < 3; ++k) {
        t_s_cell cell;
        cell.x = 20 + 20 * k;
        cell.width = 20;
        cell.height = 20;
        cell.text = "188";
        cell.font.size = 8;
        cell.font.colour = colour_black;
        cell.target = &c;
        cell.PaintText();
    }
    const QImage& out = c.image();
    const auto ink = [&out](int x) {
        for (int y = 0; y < out.height(); ++y)
            if (out.pixel(x, y) != qRgb(255, 255, 255)) return true;
        return false;
    };
    for (int x = 0; x < 100; ++x) {
        const int in_cell = (x - 20) % 20;
        if (x < 20 || x >= 80 || in_cell == 0 || in_cell == 19) {
            EXPECT_FALSE(ink(x)) << "column " << x;
        }
    }
    for (int k = 0; k < 3; ++k) {
        int inked = 0;
        for (int x = 21 + 20 * k; x < 39 + 20 * k; ++x) inked += ink(x) ? 1 : 0;
        EXPECT_GE(inked, 10) << "cell " << k;  // the number is there, not shrunk away
    }
}

}  // namespace
}  // namespace luvaro
