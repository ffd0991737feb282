#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <filesystem>

#include "app/ui/tf_alarm.h"
#include "shell/shell_fixture.h"
#include "shell/window_placement.h"

using namespace luvaro;

namespace {

QRect available_area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Steps the slide to its end (bounded: the full height takes 62 steps).
int slide_to_end(Tf_alarm& a) {
    int steps = 0;
    while (a.Timer1->isActive() && steps < 1000) {
        a.Timer1Timer();
        ++steps;
    }
    return steps;
}

}  // namespace

TEST(AlarmWindow, SlidesFullyIntoTheBottomRightOfTheAvailableArea) {
    Tf_alarm a;
    a.initData();
    a.show();
    const QRect area = available_area();
    // it starts as one row on the bottom of the area
    EXPECT_EQ(a.geometry().bottom(), area.bottom());
    EXPECT_LE(a.height(), 3);
    EXPECT_EQ(slide_to_end(a), 62);  // 185 rows, 3 a step
    EXPECT_EQ(a.geometry(), QRect(area.right() - 273, area.bottom() - 184, 273, 185));
    EXPECT_FALSE(a.Timer1->isActive());
}

TEST(AlarmWindow, AWindowManagerPlacingItElsewhereDoesNotCutTheSlideShort) {
    // A window manager may map the new window at the top of the screen; the
    // slide still ends whole at the bottom right.
    Tf_alarm a;
    a.initData();
    a.show();
    a.move(a.x(), 0);
    a.Timer1Timer();
    a.move(a.x(), 0);
    EXPECT_TRUE(a.Timer1->isActive());
    slide_to_end(a);
    const QRect area = available_area();
    EXPECT_EQ(a.height(), a.full_height());
    EXPECT_EQ(a.geometry().bottom(), area.bottom());
    EXPECT_EQ(a.geometry().right(), area.right() - 1);
}

TEST(AlarmWindow, ShowingAgainStartsANewSlide) {
    Tf_alarm a;
    a.initData();
    a.show();
    slide_to_end(a);
    a.hide();
    a.initData();
    EXPECT_EQ(a.slide_steps(), 0);
    EXPECT_LE(a.height(), 3);
    EXPECT_TRUE(a.Timer1->isActive());
}

// The window slides in over the page's controls at the bottom right; moved
// away once, it shows where the user put it from then on, in this run and
// the next, and it stays above the program's own window only.
class AlarmWindowMoved : public test::shell_folder_test {};

TEST_F(AlarmWindowMoved, ShowsWholeWhereTheUserMovedItFromThenOn) {
    std::filesystem::create_directories(path("save"));
    QWidget main_window;
    QPoint moved_to;
    {
        Tf_alarm a(&main_window);
        EXPECT_FALSE(a.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(a.windowFlags().testFlag(Qt::Tool));
        a.initData();
        a.show();
        slide_to_end(a);
        const QPoint before = a.pos();
        QTest::mousePress(&a, Qt::LeftButton, {}, QPoint(130, 12));
        QTest::mouseMove(&a, QPoint(130 - 300, 12 - 200));
        QTest::mouseRelease(&a, Qt::LeftButton, {}, QPoint(130 - 300, 12 - 200));
        moved_to = a.pos();
        EXPECT_EQ(moved_to, before - QPoint(300, 200));
        EXPECT_EQ(LoadAlarmWindowSpot(), (window_spot{moved_to.x(), moved_to.y()}));
        // the next alarm of this run
        a.hide();
        a.initData();
        EXPECT_FALSE(a.Timer1->isActive());
        EXPECT_EQ(a.geometry(), QRect(moved_to, QSize(273, 185)));
    }
    // the next run
    Tf_alarm b(&main_window);
    b.initData();
    b.show();
    EXPECT_FALSE(b.Timer1->isActive());
    EXPECT_EQ(b.geometry(), QRect(moved_to, QSize(273, 185)));
    EXPECT_TRUE(notes_.messages.empty());
}

