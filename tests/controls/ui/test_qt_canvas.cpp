// The Qt canvas draws geometry and pixels into its image exactly as the
// in-memory one does, and text through QPainter.
#include <gtest/gtest.h>

#include <QImage>

#include "controls/aa_line.h"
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

}  // namespace
}  // namespace luvaro
