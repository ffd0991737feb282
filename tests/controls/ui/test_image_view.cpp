// A grid painted into the image control and a click on it turned into a cell.
#include <gtest/gtest.h>

#include <QTest>

#include "controls/s_grid.h"
#include "controls/ui/image_view.h"
#include "shell/shell_globals.h"

namespace luvaro {
namespace {

TEST(image_view, ShowsWhatWasPaintedAndReportsClicksInImageCoordinates) {
    screen_height = 768;
    image_view view;
    view.resize(200, 100);
    t_s_grid g(4, 4);
    for (int c = 0; c < 4; ++c) {
        g.SetColWidth(c, 40);
        g.SetColColor(c, c == 2 ? rgb(0, 200, 0) : colour_white);
    }
    g.painted_cols = 4;
    g.SetClientRect({10, 10, 170, 90});
    view.paint_with([&](canvas& c) { g.Paint(c); });
    // column 2 runs from bitmap 80 to 119: on screen 10 + 1 + 80 .. 10 + 1 + 119
    EXPECT_EQ(view.image().pixel(100, 55), qRgb(0, 200, 0));
    EXPECT_EQ(view.image().pixel(5, 5), qRgb(255, 255, 255));

    std::pair<std::int32_t, std::int32_t> hit{-9, -9};
    QObject::connect(&view, &image_view::mouse_pressed, [&](point_i at, Qt::MouseButton) { hit = g.CellAt(at); });
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 55));
    EXPECT_EQ(hit, (std::pair<std::int32_t, std::int32_t>{2, 2}));
    screen_height = 0;
}

}  // namespace
}  // namespace luvaro
