// The moving-average chart (均值走势图), the data distribution chart
// (数据分布图) and the field chart (田野走势图) of the indicator analysis view
// on the shipped 福彩3D history with chosen values on the newest draws.
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QTest>
#include <cmath>
#include <filesystem>

#include "analysis/ui/average_page.h"
#include "analysis/ui/distribution_pages.h"
#include "analysis/ui/tf_tyzsd_modify.h"
#include "platform/ui/typed_box.h"
#include "window_pages_fixture.h"

using namespace luvaro;

namespace {

class WindowPages : public test::analysis_view_test {
protected:
    // Whether the picture holds a pixel of exactly this colour.
    static bool has_colour(const QImage& image, colour_t c) {
        const QRgb want = argb_of(c);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == want) return true;
        return false;
    }
    // The colour 8 pixels below the centre of the ball of record r drawn at
    // row (inside the ball, below its number).
    static QRgb below_ball(const window_chart_page* page, std::int32_t r, std::int32_t row) {
        const tcoordinate& t = page->chart_coord;
        const auto x = t.origin_x + static_cast<int>(std::lround((r - t.index_min) * t.x_scale));
        const auto y = t.origin_y - static_cast<int>(std::lround((row - t.value_min) * t.y_scale));
        return page->picture->image().pixel(x, y + 8);
    }
};

TEST_F(WindowPages, TheAverageChartOpensOnThirtySevenDrawsWithTwelveLabels) {
    load_tail({2, 3, 5, 6});
    show_page(Tf_zbpxz::ts_jzzs);
    jzzs_page* page = view_->jzzs;
    const std::int32_t n = count();
    EXPECT_EQ(view_->status_panel0->text(), "测试的均值走势图");
    EXPECT_EQ(working_draw_data.RecNo(), n - 36);
    EXPECT_EQ(page->scroll_bar->minimum(), 1);
    EXPECT_EQ(page->scroll_bar->maximum(), n - 36);  // its end: the newest full window
    EXPECT_EQ(page->scroll_bar->value(), n - 36);
    EXPECT_EQ(page->chart_coord.x_label_count, 12);
    EXPECT_EQ(page->chart_coord.x_labels[1], std::to_string(issue_of(n - 33)));
    EXPECT_EQ(page->chart_coord.x_labels[12], std::to_string(issue_of(n)));
    // 0..9: one labelled tick per value
    EXPECT_EQ(page->chart_coord.y_label_count, 9);
    EXPECT_EQ(page->chart_coord.y_labels[9], "9");
    // 36 draws after the first, 常规线 and 二期均值 checked at start
    const auto& labels = page->point_labels();
    ASSERT_EQ(labels.size(), 36u);
    EXPECT_EQ(labels[33], (std::vector<std::string>{"3", "2.5"}));  // 2 and 3
    EXPECT_EQ(labels[0], (std::vector<std::string>{"20", "20.0"}));
    EXPECT_TRUE(has_colour(page->picture->image(), rgb(0, 128, 0)));

    for (QCheckBox* b : {page->cb_threejz, page->cb_fourjz, page->cb_fivejz, page->cb_tenjz}) b->setChecked(true);
    // 6 after 20 x 6, 2, 3, 5: (5+6)/2, (3+5+6)/3, 16/4, 36/5, 136/10
    EXPECT_EQ(page->point_labels()[35], (std::vector<std::string>{"6", "5.5", "4.7", "4.0", "7.2", "13.6"}));
    EXPECT_TRUE(has_colour(page->picture->image(), rgb(163, 64, 191)));
}

TEST_F(WindowPages, UncheckedLinesAreNotDrawnAndLongerWindowsStopAtTheLastDraw) {
    load_tail({2, 3, 5, 6});
    show_page(Tf_zbpxz::ts_jzzs);
    jzzs_page* page = view_->jzzs;
    page->cb_twojz->setChecked(false);
    EXPECT_FALSE(has_colour(page->picture->image(), rgb(0, 128, 0)));
    page->cb_cgx->setChecked(false);
    for (const auto& texts : page->point_labels()) EXPECT_TRUE(texts.empty());
    page->cb_cgx->setChecked(true);
    page->cb_jzzsshowqs->setCurrentText("显示66期");
    EXPECT_EQ(page->chart_coord.index_max, count() - 36 + 66);
    EXPECT_EQ(page->point_labels().size(), 36u);
    EXPECT_EQ(page->chart_coord.x_label_count, 12);
}

TEST_F(WindowPages, TheBarsEndShowsAFullWindowAndKeysPageTheChart) {
    load_tail({2, 3, 5, 6});
    show_page(Tf_zbpxz::ts_jzzs);
    jzzs_page* page = view_->jzzs;
    const std::int32_t n = count();
    page->scroll_bar->setValue(page->scroll_bar->maximum());
    EXPECT_EQ(working_draw_data.RecNo(), n - 36);
    EXPECT_EQ(page->point_labels().size(), 36u);  // never a lone draw
    page->picture->setFocus();
    QTest::keyClick(page->picture, Qt::Key_Home);
    EXPECT_EQ(page->scroll_bar->value(), 1);
    EXPECT_EQ(working_draw_data.RecNo(), 1);
    QTest::keyClick(page->picture, Qt::Key_Right);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    QTest::keyClick(page->picture, Qt::Key_PageDown);
    EXPECT_EQ(working_draw_data.RecNo(), 12);
    QTest::keyClick(page->picture, Qt::Key_End);
    EXPECT_EQ(working_draw_data.RecNo(), n - 36);
    QTest::keyClick(page->picture, Qt::Key_Left);
    EXPECT_EQ(working_draw_data.RecNo(), n - 37);
}

TEST_F(WindowPages, TheScrollBarAndTheTimerMoveTheWindow) {
    load_tail({2, 3, 5, 6});
    show_page(Tf_zbpxz::ts_jzzs);
    jzzs_page* page = view_->jzzs;
    const std::int32_t n = count();
    page->scroll_bar->setValue(n - 50);
    EXPECT_EQ(working_draw_data.RecNo(), n - 50);
    EXPECT_EQ(page->chart_coord.index_min, n - 50);
    EXPECT_EQ(page->chart_coord.x_labels[1], std::to_string(issue_of(n - 47)));
    EXPECT_EQ(page->point_labels().size(), 36u);

    // 开始滚动 to the left at a short interval: the window moves back by one
    view_->findChild<QAction*>("mi_zsd_left")->trigger();
    view_->t_jzzs_scroll->set_interval(5);
    view_->findChild<QAction*>("mi_zsd_start")->trigger();
    ASSERT_TRUE(view_->t_jzzs_scroll->running());
    ASSERT_TRUE(wait_for([&] { return page->scroll_bar->value() < n - 50; }));
    view_->findChild<QAction*>("mi_zsd_stop")->trigger();
    const std::int32_t at = page->scroll_bar->value();
    EXPECT_LT(at, n - 50);
    EXPECT_EQ(page->chart_coord.index_min, at);
    EXPECT_EQ(working_draw_data.RecNo(), at);
}

TEST_F(WindowPages, TheValueExportWritesEveryRecord) {
    load_tail({13});
    show_page(Tf_zbpxz::ts_jzzs);
    const std::string file = path("values");
    test::when_modal([&](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->windowTitle(), "导出指标值");
        fd->selectFile(QString::fromStdString(file));
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
    view_->jzzs->b_dczbz->click();
    const std::string text = read_bytes("values.txt");
    const std::string first = std::to_string(issue_of(1)) + "    20\r\n";
    const std::string last = std::to_string(issue_of(count())) + "    13\r\n";
    EXPECT_EQ(text.substr(0, first.size()), first);
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), count());

    // a file that cannot be written is told and leaves nothing behind
    view_->jzzs->export_values(QString::fromStdString(path("missing/values")));
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("missing/values.txt"))));
}

TEST_F(WindowPages, TheDistributionChartPutsBallsInTheRowsOfTheGroupOrder) {
    load_tail({33, 1, 42}, 0, 35);
    show_page(Tf_zbpxz::ts_mlsjfbd);
    mlsjfbd_page* page = view_->mlsjfbd;
    const std::int32_t n = count();
    EXPECT_EQ(view_->status_panel0->text(), "测试的数据分布图");
    EXPECT_EQ(page->scroll_bar->value(), n - 36);
    EXPECT_EQ(page->order().runs, (std::vector<std::int32_t>{12, 12, 12}));
    EXPECT_EQ(page->chart_coord.y_labels[1], "03");
    EXPECT_EQ(page->chart_coord.y_labels[12], "01");
    EXPECT_EQ(page->chart_coord.value_max, 36);
    const QRgb blue = argb_of(colour_blue);
    EXPECT_EQ(below_ball(page, n - 2, 12), blue);  // 33 in row 12
    EXPECT_EQ(below_ball(page, n - 1, 13), blue);  // 1 in row 13
    EXPECT_EQ(below_ball(page, n, 36), blue);      // 42 is outside: the last row
    EXPECT_TRUE(has_colour(page->picture->image(), rgb(128, 0, 128)));  // the run separators

    // 图一 over 0..9: two runs of five
    page->e_fbd_max->setText("9");
    page->cb_fbd_style->setCurrentIndex(0);
    EXPECT_EQ(page->order().values, (std::vector<std::int32_t>{0, 2, 4, 6, 8, 1, 3, 5, 7, 9}));
    EXPECT_EQ(page->order().runs, (std::vector<std::int32_t>{5, 5}));
    EXPECT_EQ(below_ball(page, n - 1, 6), blue);  // 1 in row 6
}

TEST_F(WindowPages, AHundredOrMoreValuesAreRefusedAndTheDefaultsComeBack) {
    load_tail({5}, 0, 35);
    show_page(Tf_zbpxz::ts_mlsjfbd);
    mlsjfbd_page* page = view_->mlsjfbd;
    page->e_fbd_max->setText("9");
    page->b_fbd_gx->click();
    ASSERT_EQ(page->order().values.size(), 10u);
    page->e_fbd_min->setText("0");
    page->e_fbd_max->setText("100");
    page->b_fbd_gx->click();
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "数据分布图中，最大值与最小值之差不能大于100。");
    // what was typed stays, marked
    EXPECT_EQ(page->e_fbd_min->text(), "0");
    EXPECT_EQ(page->e_fbd_max->text(), "100");
    EXPECT_FALSE(box_mark(page->e_fbd_max).isEmpty());
    EXPECT_EQ(page->order().values.size(), 10u);  // the order it had
    EXPECT_EQ(page->chart_coord.value_max, 10);
    // a maximum below the minimum is refused too, both boxes named and marked
    page->e_fbd_min->setText("20");
    page->e_fbd_max->setText("10");
    page->b_fbd_gx->click();
    EXPECT_EQ(page->order().values.size(), 10u);
    EXPECT_EQ(page->e_fbd_max->text(), "10");
    EXPECT_EQ(notes_.messages.back().text, "数据分布图中，最小值（20）不能大于最大值（10）。");
    EXPECT_FALSE(box_mark(page->e_fbd_min).isEmpty());
    EXPECT_FALSE(box_mark(page->e_fbd_max).isEmpty());
    // and so is a bound that is no whole number, "1.5" or one past 32 bits, named and quoted
    for (const char* typed : {"3x", "1.5", "99999999999"}) {
        page->e_fbd_min->setText("0");
        page->e_fbd_max->setText(typed);
        page->b_fbd_gx->click();
        EXPECT_EQ(notes_.messages.back().text, std::string("数据分布图的最大值必须是整数，“") + typed + "”不行。");
        EXPECT_EQ(page->e_fbd_max->text().toStdString(), typed);
        EXPECT_FALSE(box_mark(page->e_fbd_max).isEmpty());
        EXPECT_EQ(page->order().values.size(), 10u);
    }
}

TEST_F(WindowPages, TheFieldChartCutsTheIndicatorsRangeIntoItsRows) {
    load_tail({1, 2, 3, 4, 7});  // range 0..9
    show_page(Tf_zbpxz::ts_mlsjtyzsd);
    mlsjtyzsd_page* page = view_->mlsjtyzsd;
    const std::int32_t n = count();
    EXPECT_EQ(view_->status_panel0->text(), "测试的田野走势图");
    // ten values in four rows of three; nothing written until the rows are edited
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("database/tyzsd4.txt"))));
    EXPECT_EQ(page->chart_coord.y_label_count, 4);
    EXPECT_EQ(page->chart_coord.y_labels[1], "00 01 02");
    EXPECT_EQ(page->chart_coord.y_labels[4], "09");
    EXPECT_EQ(page->chart_coord.value_max, 5);
    const QRgb blue = argb_of(colour_blue);
    const std::int32_t rows[] = {1, 1, 2, 2, 3};  // of 1, 2, 3, 4, 7
    for (std::int32_t k = 0; k < 5; ++k) EXPECT_EQ(below_ball(page, n - 4 + k, rows[k]), blue) << k;
    EXPECT_EQ(below_ball(page, n - 5, 5), blue);  // 20 lies outside: the top

    page->cb_tyd_zhs->setCurrentText("2");
    EXPECT_EQ(page->rows()[0][1], "05 06 07 08 09");
    EXPECT_EQ(below_ball(page, n - 2, 1), blue);  // 3 in the first of the two rows
    EXPECT_EQ(below_ball(page, n, 2), blue);      // 7 in the second

    // a file the user wrote is read as it stands
    write_bytes("database/tyzsd3.txt", "01\r\n02\r\n03\r\n");
    page->cb_tyd_zhs->setCurrentText("3");
    EXPECT_EQ(page->rows()[9][2], "");
    EXPECT_EQ(page->rows()[0][2], "03");
}

TEST_F(WindowPages, TheSumStartsBothChartsFromItsOwnRange) {
    load_sum();  // 0..27
    show_page(Tf_zbpxz::ts_mlsjfbd);
    EXPECT_EQ(view_->mlsjfbd->e_fbd_min->text(), "0");
    EXPECT_EQ(view_->mlsjfbd->e_fbd_max->text(), "27");
    EXPECT_EQ(view_->mlsjfbd->order().values.size(), 28u);
    EXPECT_EQ(view_->mlsjfbd->chart_coord.value_max, 28);
    save_screenshot(view_.get(), "zbpxz_mlsjfbd_fc3d_z_hz_default_range.png");
    // a refused range stays as typed, marked; the chart keeps the sum's order
    view_->mlsjfbd->e_fbd_max->setText("200");
    view_->mlsjfbd->b_fbd_gx->click();
    EXPECT_EQ(view_->mlsjfbd->e_fbd_max->text(), "200");
    EXPECT_FALSE(box_mark(view_->mlsjfbd->e_fbd_max).isEmpty());
    EXPECT_EQ(view_->mlsjfbd->order().values.size(), 28u);

    show_page(Tf_zbpxz::ts_mlsjtyzsd);
    mlsjtyzsd_page* page = view_->mlsjtyzsd;
    EXPECT_EQ(page->rows()[0][0], "00 01 02 03 04 05 06");
    EXPECT_EQ(page->rows()[0][3], "21 22 23 24 25 26 27");
    // every sum of the window lies in one of the four rows, none above them
    for (std::int32_t r = count() - 35; r <= count(); ++r) {
        working_draw_data.SetRecNo(r);
        const std::int32_t v = working_draw_data.FieldValue(view_->value_column);
        EXPECT_LE(field_row_of(page->rows()[0], 4, v), 4) << v;
        EXPECT_EQ(field_row_of(page->rows()[0], 4, v), v / 7 + 1) << v;
    }
    save_screenshot(view_.get(), "zbpxz_mlsjtyzsd_fc3d_z_hz_default_rows.png");
}

TEST_F(WindowPages, EditingChartThreeRewritesOnlyItsLines) {
    load_tail({11, 2, 21});
    show_page(Tf_zbpxz::ts_mlsjtyzsd);
    mlsjtyzsd_page* page = view_->mlsjtyzsd;
    page->cb_mlsjtyzsd->setCurrentIndex(2);
    // 取消 changes nothing
    test::when_modal([](QWidget* d) {
        auto* m = qobject_cast<Tf_tyzsd_modify*>(d);
        ASSERT_NE(m, nullptr);
        m->e_tyd[0]->setText("99");
        m->b_cancel->click();
    });
    page->b_tyd_modifyClick();
    EXPECT_EQ(page->rows()[2][0], "00 01 02");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("database/tyzsd4.txt"))));

    test::when_modal([](QWidget* d) {
        auto* m = qobject_cast<Tf_tyzsd_modify*>(d);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->windowTitle(), "田野走势图修改");
        EXPECT_EQ(m->e_tyd[0]->text(), "00 01 02");  // the chart's rows are offered
        EXPECT_EQ(m->e_tyd[4]->text(), "");
        m->e_tyd[0]->setText("01 11 21");
        m->e_tyd[1]->setText("0110");
        m->e_tyd[4]->setText("05");  // beyond N: kept in memory, never written
        m->b_tyd_modify->click();
    });
    page->b_tyd_modifyClick();
    std::string expected;
    for (int chart = 0; chart < 10; ++chart)
        expected += chart == 2 ? "01 11 21\r\n0110\r\n06 07 08\r\n09\r\n" : "00 01 02\r\n03 04 05\r\n06 07 08\r\n09\r\n";
    EXPECT_EQ(read_bytes("database/tyzsd4.txt"), expected);
    EXPECT_EQ(page->rows()[2][4], "05");
    const QRgb blue = argb_of(colour_blue);
    const std::int32_t n = count();
    EXPECT_EQ(below_ball(page, n - 2, 1), blue);  // 11 in the first row
    EXPECT_EQ(below_ball(page, n - 1, 5), blue);  // "02" is in no row of chart 3 now: the top
    EXPECT_EQ(below_ball(page, n, 1), blue);      // 21
}

// A row lists values in two digits; letters and other signs are no value. A
// row holding them is refused where typed: the dialog stays open on it, the
// row's box marked, the message names the row and quotes it, nothing is
// written. Blanks, commas and 、 between values, or none, are taken.
TEST_F(WindowPages, AFieldRowThatIsNoListOfValuesIsRefusedWhereTyped) {
    load_tail({11, 2, 21});
    show_page(Tf_zbpxz::ts_mlsjtyzsd);
    mlsjtyzsd_page* page = view_->mlsjtyzsd;
    struct row_case {
        const char* text;
        bool taken;
    };
    const row_case cases[] = {
        {"abc", false}, {"01 0a", false}, {"01;02", false}, {"１２", false},
        {"01,02、03，04  05", true}, {"0110", true}, {"", true},
    };
    for (const row_case& c : cases) {
        SCOPED_TRACE(c.text);
        std::filesystem::remove(path("database/tyzsd4.txt"));
        notes_.messages.clear();
        bool stayed_open = false;
        QString mark;
        QString kept;
        test::when_modal([&](QWidget* d) {
            auto* m = qobject_cast<Tf_tyzsd_modify*>(d);
            ASSERT_NE(m, nullptr);
            m->e_tyd[1]->setText(QString::fromUtf8(c.text));
            m->b_tyd_modify->click();
            QApplication::processEvents();
            stayed_open = m->isVisible();
            mark = box_mark(m->e_tyd[1]);
            kept = m->e_tyd[1]->text();
            if (stayed_open) m->b_cancel->click();
        });
        page->b_tyd_modifyClick();
        if (c.taken) {
            EXPECT_FALSE(stayed_open);
            EXPECT_TRUE(notes_.messages.empty());
            EXPECT_EQ(page->rows()[0][1], c.text);
            EXPECT_EQ(load_field_rows(4, 0, 9)[0][1], c.text);  // written and read back
        } else {
            EXPECT_TRUE(stayed_open);
            EXPECT_FALSE(mark.isEmpty());
            EXPECT_EQ(kept, QString::fromUtf8(c.text));
            ASSERT_EQ(notes_.messages.size(), 1U);
            EXPECT_NE(notes_.messages[0].text.find(std::string("第二行：“") + c.text + "”"), std::string::npos)
                << notes_.messages[0].text;
            EXPECT_EQ(page->rows()[0][1], "03 04 05");
            EXPECT_FALSE(std::filesystem::exists(path("database/tyzsd4.txt")));
        }
    }
}

TEST_F(WindowPages, ScreenshotsOfTheSumOfTheRealHistory) {
    load_sum();
    show_page(Tf_zbpxz::ts_jzzs);
    view_->jzzs->cb_fivejz->setChecked(true);
    save_screenshot(view_.get(), "zbpxz_jzzs_fc3d_z_hz.png");
    show_page(Tf_zbpxz::ts_mlsjfbd);
    view_->mlsjfbd->e_fbd_max->setText("27");
    view_->mlsjfbd->b_fbd_gx->click();
    EXPECT_EQ(view_->mlsjfbd->order().values.size(), 28u);
    save_screenshot(view_.get(), "zbpxz_mlsjfbd_fc3d_z_hz.png");
    show_page(Tf_zbpxz::ts_mlsjtyzsd);
    // chart 2 with four fields of sums
    view_->mlsjtyzsd->cb_mlsjtyzsd->setCurrentIndex(1);
    test::when_modal([this](QWidget* d) {
        auto* m = qobject_cast<Tf_tyzsd_modify*>(d);
        ASSERT_NE(m, nullptr);
        m->e_tyd[0]->setText("00 01 02 03 04 05 06 07 08 09");
        m->e_tyd[1]->setText("10 11 12");
        m->e_tyd[2]->setText("13 14 15");
        m->e_tyd[3]->setText("16 17 18 19 20 21 22 23 24 25 26 27");
        save_screenshot(d, "zbpxz_tyzsd_modify.png");
        m->b_tyd_modify->click();
    });
    view_->mlsjtyzsd->b_tyd_modifyClick();
    EXPECT_EQ(view_->mlsjtyzsd->rows()[1][1], "10 11 12");
    save_screenshot(view_.get(), "zbpxz_mlsjtyzsd_fc3d_z_hz.png");
}

TEST_F(WindowPages, TheCrosshairFollowsTheMouseAndGoesWithARepaint) {
    load_tail({2, 3, 5, 6});
    show_page(Tf_zbpxz::ts_jzzs);
    crosshair_picture* picture = view_->jzzs->picture;
    const QImage plain = picture->image();
    picture->move_crosshair(101, 121);
    picture->move_crosshair(201, 151);
    const QImage& now = picture->image();
    EXPECT_EQ(view_->crosshair.cross_x, 201);
    EXPECT_EQ(view_->crosshair.cross_y, 151);
    // the first crosshair is gone, the second one inverts every other pixel
    for (int y : {50, 52, 300}) EXPECT_EQ(now.pixel(101, y), plain.pixel(101, y)) << y;
    for (int x : {50, 400}) EXPECT_EQ(now.pixel(x, 120), plain.pixel(x, 120)) << x;
    EXPECT_EQ(now.pixel(201, 50), plain.pixel(201, 50) ^ 0x00FFFFFFu);
    EXPECT_EQ(now.pixel(201, 51), plain.pixel(201, 51));
    EXPECT_EQ(now.pixel(400, 151), plain.pixel(400, 151) ^ 0x00FFFFFFu);
    // a repaint takes it away; the next move erases nothing
    view_->jzzs->cb_threejz->setChecked(true);
    EXPECT_EQ(view_->crosshair.cross_x, -1);
    const QImage fresh = picture->image();
    picture->move_crosshair(301, 301);
    EXPECT_EQ(picture->image().pixel(201, 50), fresh.pixel(201, 50));
    EXPECT_EQ(picture->image().pixel(301, 50), fresh.pixel(301, 50) ^ 0x00FFFFFFu);
    // a right click pops the scrolling menu up
    QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(40, 40));
    EXPECT_TRUE(view_->pm_zsd->isVisible());
    view_->pm_zsd->hide();
}

}  // namespace
