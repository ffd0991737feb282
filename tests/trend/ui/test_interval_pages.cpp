// The hidden pages 间隔分析 and 离中量 of the trend window on draws written
// by hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>

#include "support/test_support.h"
#include "trend/ui/interval_pages.h"
#include "trend/ui/trend_window_fixture.h"

namespace luvaro {
namespace {

class IntervalPages : public test::trend_window_fixture {
protected:
    // 1 2 3, then 3 7 12, then n - 2 draws of 5 5 5.
    static void set_draws(std::int32_t n) {
        working_draw_data.Clear(false);
        for (std::int32_t i = 1; i <= n; ++i) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, 2026000 + i);
            const std::array<std::int32_t, 3> d = i == 1 ? std::array<std::int32_t, 3>{1, 2, 3}
                                                  : i == 2 ? std::array<std::int32_t, 3>{3, 7, 12}
                                                           : std::array<std::int32_t, 3>{5, 5, 5};
            for (int p = 0; p < 3; ++p) working_draw_data.SetFieldValue(p + 1, d[static_cast<std::size_t>(p)]);
        }
    }
    void show(QWidget* Tf_fxd::*sheet) {
        make_window();
        show_window();
        window->run_sheet_show(window.get()->*sheet);
        QApplication::processEvents();
    }
    // With LUVARO_SCREENSHOT_DIR set, a picture as painted now goes there as name.
    static void save_picture(const QImage& im, const char* name) {
        const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
        if (dir == nullptr) return;
        EXPECT_TRUE(im.save(QString::fromUtf8(dir) + "/" + name));
    }
    static int pixels_of(const QImage& im, QColor c) {
        int k = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                if (im.pixelColor(x, y) == c) ++k;
        return k;
    }
};

TEST_F(IntervalPages, DeviationPlotsTheCursorsDrawAndTheDrawsAfterIt) {
    set_draws(40);
    main_max = 33;
    working_draw_data.SetRecNo(1);
    show(&Tf_fxd::ts_average);
    deviation_page& page = *window->average_page;
    // 1 2 3: m = 2; 3 7 12: m = 7.33; 5 5 5: 5. 36 draws after the cursor.
    ASSERT_EQ(page.plotted().size(), 37u);
    EXPECT_EQ(page.plotted()[0], 2);
    EXPECT_EQ(page.plotted()[1], 7);
    EXPECT_EQ(page.plotted()[2], 5);
    page.rb_bzc->setChecked(true);
    // s of 1 2 3 = 0.816 → 8 tenths; of 3 7 12 = 3.68 → 37; of 5 5 5 → 0.
    EXPECT_EQ(page.plotted()[0], 8);
    EXPECT_EQ(page.plotted()[1], 37);
    EXPECT_EQ(page.plotted()[2], 0);
    page.rb_lsxs->setChecked(true);
    EXPECT_EQ(page.plotted()[0], 41);
    EXPECT_EQ(page.plotted()[1], 50);
    EXPECT_GT(pixels_of(page.i_average->image(), QColor(0, 0, 255)), 100);
    save_picture(page.i_average->image(), "deviation.png");
    // The scroll bar moves the shared cursor; at the newest draw one point is left.
    EXPECT_EQ(page.sb_average_h->maximum(), 40);
    page.sb_average_h->setValue(40);
    EXPECT_EQ(working_draw_data.RecNo(), 40);
    EXPECT_EQ(page.plotted().size(), 1u);
}

TEST_F(IntervalPages, IntervalBarsInThePositionColoursAndNoneAtTheNewestDraw) {
    set_draws(40);
    main_max = 33;
    working_draw_data.SetRecNo(1);
    show(&Tf_fxd::ts_jgd);
    interval_page& page = *window->jgd_page;
    const QColor second(255, 0, 0), third(51, 138, 140);
    const QImage drawn = page.i_jgd->image();
    EXPECT_GT(pixels_of(drawn, second), 50);
    EXPECT_GT(pixels_of(drawn, third), 50);
    save_picture(drawn, "interval.png");
    // A pair beyond the three positions draws nothing but the frame.
    page.cb_jjfx_showstyle->setCurrentText("6_1显示");
    EXPECT_EQ(pixels_of(page.i_jgd->image(), third), 0);
    EXPECT_EQ(pixels_of(page.i_jgd->image(), second), 0);
    // 3_1显示: one red bar per draw.
    page.cb_jjfx_showstyle->setCurrentText("3_1显示");
    EXPECT_GT(pixels_of(page.i_jgd->image(), second), 50);
    EXPECT_EQ(pixels_of(page.i_jgd->image(), third), 0);
    page.cb_jjfx_showstyle->setCurrentText("全部显示");
    page.sb_jgd_h->setValue(40);
    EXPECT_EQ(working_draw_data.RecNo(), 40);
    EXPECT_EQ(pixels_of(page.i_jgd->image(), third), 0);
    EXPECT_EQ(pixels_of(page.i_jgd->image(), second), 0);
}

TEST_F(IntervalPages, NumberMarksJoinTheNumbersWithDiscsAtTheirEnds) {
    set_draws(3);
    main_max = 33;
    working_draw_data.SetRecNo(1);
    show(&Tf_fxd::ts_jgd);
    interval_page& page = *window->jgd_page;
    const QColor disc(0, 0, 255), third(51, 138, 140);
    EXPECT_EQ(pixels_of(page.i_jgd->image(), disc), 0);  // bars draw no discs
    page.rb_zhflag->setChecked(true);
    // Two draws after the cursor, each with discs at both ends of its two segments.
    EXPECT_GT(pixels_of(page.i_jgd->image(), disc), 100);
    // The segment 7..12 of the third position is a line, not a filled bar.
    const int line_pixels = pixels_of(page.i_jgd->image(), third);
    EXPECT_GT(line_pixels, 0);
    page.rb_hmjgd->setChecked(true);
    EXPECT_GT(pixels_of(page.i_jgd->image(), third), line_pixels);
    page.rb_zhflag->setChecked(true);
    page.cb_jjfx_showstyle->setCurrentText("6_1显示");
    EXPECT_EQ(pixels_of(page.i_jgd->image(), disc), 0);
}

// 双色球 is what the two pages' scales are laid out for: on its shipped
// history the mean plotted for each draw from the cursor on is that of its
// six red numbers, and both pages draw.
TEST_F(IntervalPages, OnTheShippedSsqHistory) {
    position_count = main_count = 6;
    main_min = 1;
    main_max = 33;
    extra_count = 1;
    extra_min = 1;
    extra_max = 16;
    working_draw_data.SetFileName(test::shipped_file("database/basedata2.rec"));
    ASSERT_TRUE(working_draw_data.Open());
    const std::int32_t n = working_draw_data.RecordCount();
    ASSERT_GT(n, 100);
    const std::int32_t cursor = n - 60;
    working_draw_data.SetRecNo(cursor);
    show(&Tf_fxd::ts_average);
    deviation_page& average = *window->average_page;
    ASSERT_FALSE(average.plotted().empty());
    for (std::size_t k = 0; k < average.plotted().size(); ++k) {
        const draw_record& r = working_draw_data.Record(cursor + static_cast<std::int32_t>(k));
        double sum = 0;
        for (int p = 1; p <= 6; ++p) sum += r.fields[p];
        EXPECT_EQ(average.plotted()[k], std::lround(sum / 6)) << "draw " << r.fields[0];
    }
    save_picture(average.i_average->image(), "deviation_ssq.png");
    working_draw_data.SetRecNo(cursor);
    show(&Tf_fxd::ts_jgd);
    interval_page& interval = *window->jgd_page;
    EXPECT_GT(pixels_of(interval.i_jgd->image(), QColor(255, 0, 0)), 50);  // the second position's bars
    save_picture(interval.i_jgd->image(), "interval_ssq.png");
}

}  // namespace
}  // namespace luvaro
