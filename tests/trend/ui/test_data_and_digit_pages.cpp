// The pages 常规数据表 and 数字遗漏走势 of the trend window (and the hidden
// 副号遗漏走势) on the shipped 福彩3D history.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTest>

#include "data/collections.h"
#include "data/data_globals.h"
#include "platform/change_messages.h"
#include "support/ui/modal_dialogs.h"
#include "trend/data_tables.h"
#include "trend/ui/data_tables_page.h"
#include "trend/ui/digit_trend_page.h"
#include "trend/ui/trend_window_fixture.h"

namespace luvaro {
namespace {

// Every test starts from the opened history and default settings set up here. Tests that change
// records or settings do so on globals, and so must not count on what another test left behind.
class DataAndDigitPages : public test::trend_window_fixture {
protected:
    // The settings are reset before the history opens, after the base fixture is ready.
    // ASSERT_NO_FATAL_FAILURE is needed because a fatal assertion inside a called function only
    // leaves that function; without it the setup would go on with no data. More than 1000 records
    // guarantees that the record numbers 100 and 500 used below exist.
    void SetUp() override {
        trend_window_fixture::SetUp();
        lwr_settings = lwr_default_settings;
        ASSERT_NO_FATAL_FAILURE(open_shipped_history());
        n = working_draw_data.RecordCount();
        ASSERT_GT(n, 1000);
    }
    // The callers here pass nullptr and then select their page themselves, so this mainly gives
    // them a window that is already visible. Pending events are run because pages fill when they
    // are shown.
    void show_sheet(QWidget* sheet) {
        make_window();
        show_window();
        window->pc_redfxd->setCurrentWidget(sheet);
        QApplication::processEvents();
    }
    // Pixels of the picture painted in colour c.
    static int pixels_of(const QImage& im, QColor c) {
        // Only exact colour matches count, so blended edge pixels are left out. Callers should
        // therefore compare with a lower bound rather than an exact number.
        int k = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                if (im.pixelColor(x, y) == c) ++k;
        return k;
    }
    // Record count taken at setup and not updated afterwards. After one Append it is the
    // zero-based row of the new draw, whose record number is n + 1.
    std::int32_t n = 0;
};

TEST_F(DataAndDigitPages, DataTablesFillOnShowAndKeepTheCursor) {
    // Record 100 is neither the first nor the last, so a fill that walks the records and fails to
    // put the cursor back would show up in the checks below.
    working_draw_data.SetRecNo(100);
    const std::int32_t issue = working_draw_data.FieldValue(0);
    make_window();
    show_window();
    window->pc_redfxd->setCurrentWidget(window->ts_cgd);
    QApplication::processEvents();
    data_tables_page& page = *window->cgd_page;
    data_table_model* m = page.models[0];
    // The tester stays attached to the first table's model for the rest of the test and aborts on
    // any inconsistency it finds in the model's structure or signals.
    QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(m->rowCount(), n);
    ASSERT_EQ(m->columnCount(), 14);
    EXPECT_EQ(m->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "奇偶比");
    EXPECT_EQ(working_draw_data.RecNo(), 100);
    EXPECT_EQ(working_draw_data.FieldValue(0), issue);
    // The newest draw is chosen and in view; its row is the last record's.
    EXPECT_EQ(page.sg_cgsjb->currentIndex().row(), n - 1);
    EXPECT_EQ(page.sg_cgsjb->currentIndex().column(), 4);
    // Model rows count from 0 and records from 1, so row r shows record r + 1 and row n - 1 shows
    // Record(n).
    EXPECT_EQ(m->index(n - 1, 0).data().toString().toInt(), working_draw_data.Record(n).fields[0]);
    // Colours: the issue green with blue text, the main numbers red, the ratios black.
    EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(172, 253, 186));
    EXPECT_EQ(m->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
    EXPECT_EQ(m->index(0, 2).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(192, 0, 0));
    EXPECT_EQ(m->index(0, 5).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    screenshot("data_table_1.png");
    // The other two tables fill when their pages are shown.
    EXPECT_EQ(page.models[2]->rowCount(), 0);
    // The zero row count just before proves that filling is lazy: choosing the sheet is what loads
    // the table. The third sheet is visited before the second to show that the order doesn't
    // matter.
    page.pc_sjb->setCurrentWidget(page.ts_sjb3);
    QApplication::processEvents();
    ASSERT_EQ(page.models[2]->rowCount(), n);
    EXPECT_EQ(page.models[2]->columnCount(), 6);
    // Table 3 writes its numbers in black.
    EXPECT_EQ(page.models[2]->index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    screenshot("data_table_3.png");
    page.pc_sjb->setCurrentWidget(page.ts_sjb2);
    QApplication::processEvents();
    ASSERT_EQ(page.models[1]->rowCount(), n);
    EXPECT_EQ(page.models[1]->columnCount(), 11);
    screenshot("data_table_2.png");
    // All three fills have run by now, and none may have moved the shared cursor.
    EXPECT_EQ(working_draw_data.RecNo(), 100);
}

TEST_F(DataAndDigitPages, RefreshShowsANewDraw) {
    show_sheet(nullptr);
    window->pc_redfxd->setCurrentWidget(window->ts_cgd);
    QApplication::processEvents();
    data_tables_page& page = *window->cgd_page;
    ASSERT_EQ(page.models[0]->rowCount(), n);
    // Append makes the new record current, so the SetFieldValue calls write to it: field 0 is the
    // issue and fields 1 to 3 are the digits.
    working_draw_data.Last();
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, forecast_issue);
    working_draw_data.SetFieldValue(1, 3);
    working_draw_data.SetFieldValue(2, 3);
    working_draw_data.SetFieldValue(3, 8);
    // The shown table still has its old rows until this click refills it.
    QTest::mouseClick(page.Button1, Qt::LeftButton);
    ASSERT_EQ(page.models[0]->rowCount(), n + 1);
    EXPECT_EQ(page.models[0]->index(n, 0).data().toString(), "预测区");
    // The digits 3 3 8 hold two odd numbers and one even, hence 2:1.
    EXPECT_EQ(page.models[0]->index(n, 4).data().toString(), "2:1");
    EXPECT_EQ(page.models[0]->index(n, 12).data().toString(), "3,3");
    EXPECT_EQ(page.sg_cgsjb->currentIndex().row(), n);
}

TEST_F(DataAndDigitPages, DigitPageOpensOnTheNewestAppearancesAndScrolls) {
    show_sheet(nullptr);
    window->pc_redfxd->setCurrentWidget(window->ts_dgqzylzs);
    QApplication::processEvents();
    digit_trend_page& page = *window->dgqzylzs_page;
    const omission_series& s = page.series();
    const auto count = static_cast<std::int32_t>(s.points.size());
    // More than 36 points means the opening position is at least 2, so moving the scroll bar to 1
    // later is a real change.
    ASSERT_GT(count, 36);
    // The page shows 36 points and positions count from 1: with 100 points it opens at 65 and
    // shows 65 to 100.
    EXPECT_EQ(page.first_shown(), count - 35);
    EXPECT_EQ(page.sb_dgqzylzs_h->minimum(), 1);
    EXPECT_EQ(page.sb_dgqzylzs_h->maximum(), count);
    EXPECT_EQ(page.sb_dgqzylzs_h->value(), count - 35);
    EXPECT_EQ(page.sb_dgqzylzs_h->pageStep(), 10);
    // The points are blue: the picture holds them.
    EXPECT_GT(pixels_of(page.i_dgqzylzs->image(), QColor(Qt::blue)), 100);
    screenshot("digit_omission_0.png");
    page.sb_dgqzylzs_h->setValue(1);
    EXPECT_EQ(page.first_shown(), 1);
    // Another digit: its own series.
    page.cb_dgqzylzs->setCurrentIndex(7);
    QApplication::processEvents();
    // The expected length is counted straight from the records. A draw such as 7 7 1 adds one
    // point, not two, and a newest draw without a 7 adds one tail point for the omission still
    // running.
    std::int32_t hits = 0;
    for (std::int32_t r = 1; r <= n; ++r) {
        const auto& f = working_draw_data.Record(r).fields;
        if (f[1] == 7 || f[2] == 7 || f[3] == 7) ++hits;
    }
    const auto& last = working_draw_data.Record(n).fields;
    const bool newest_has = last[1] == 7 || last[2] == 7 || last[3] == 7;
    EXPECT_EQ(static_cast<std::int32_t>(page.series().points.size()), hits + (newest_has ? 0 : 1));
}

TEST_F(DataAndDigitPages, DissectingTheSeriesLeavesTheHistoryAsItWas) {
    // The page reaches the view through the global f_zbpxz, which only borrows it; the local
    // unique_ptr owns it.
    auto view = std::make_unique<Tf_zbpxz>(nullptr);
    f_zbpxz = view.get();
    working_draw_data.SetRecNo(500);
    // Full copies of the records, so later edits to the history can't change what it is compared
    // with.
    std::vector<draw_record> before;
    for (std::int32_t r = 1; r <= n; ++r) before.push_back(working_draw_data.Record(r));
    show_sheet(nullptr);
    window->pc_redfxd->setCurrentWidget(window->ts_dgqzylzs);
    QApplication::processEvents();
    digit_trend_page& page = *window->dgqzylzs_page;
    // Set again after the page has been shown, so the cursor check below concerns the click alone.
    working_draw_data.SetRecNo(500);
    QTest::mouseClick(page.Button42, Qt::LeftButton);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->zb_name, "数字0的遗漏");
    EXPECT_EQ(view->qz_from, 0);
    EXPECT_EQ(view->qz_to, page.series().largest);
    view->hide();
    // The count is checked first, so the loop can read records 1 to n.
    ASSERT_EQ(working_draw_data.RecordCount(), n);
    EXPECT_EQ(working_draw_data.RecNo(), 500);
    for (std::int32_t r = 1; r <= n; ++r)
        ASSERT_EQ(working_draw_data.Record(r).fields, before[static_cast<std::size_t>(r - 1)].fields) << r;
    // The view is destroyed when the test ends, so the global must not keep pointing to it.
    f_zbpxz = nullptr;
}

TEST_F(DataAndDigitPages, HiddenExtraPagePagesThroughItsSeries) {
    make_window();
    extra_trend_page& page = *window->fhylzs_page;
    // The tab is hidden and can't be selected, so on_show is called directly below.
    EXPECT_FALSE(window->pc_redfxd->isTabVisible(window->pc_redfxd->indexOf(window->ts_fhylzs)));
    // 福彩3D has no extra numbers: nothing to chart, and paging stays at 1.
    page.on_show();
    EXPECT_TRUE(page.series().points.empty());
    // With an empty series the last point's number would be 0, yet the position must not drop
    // below 1.
    QTest::mouseClick(page.Button20, Qt::LeftButton);
    EXPECT_EQ(page.first_shown(), 1);
    QTest::mouseClick(page.Button43, Qt::LeftButton);
    EXPECT_EQ(page.first_shown(), 1);
}

TEST_F(DataAndDigitPages, ADataChangeRefillsTheShownTableAndSeries) {
    show_sheet(nullptr);
    window->pc_redfxd->setCurrentWidget(window->ts_cgd);
    QApplication::processEvents();
    data_tables_page& tables = *window->cgd_page;
    tables.pc_sjb->setCurrentWidget(tables.ts_sjb2);
    QApplication::processEvents();
    ASSERT_EQ(tables.models[1]->rowCount(), n);
    working_draw_data.Last();
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, forecast_issue);
    working_draw_data.SetFieldValue(1, 0);
    working_draw_data.SetFieldValue(2, 4);
    working_draw_data.SetFieldValue(3, 9);
    // The message alone must refill the visible table; no refresh button is pressed here.
    window->receive(WM_DATACHANGED);
    ASSERT_EQ(tables.models[1]->rowCount(), n + 1);
    EXPECT_EQ(tables.models[1]->index(n, 5).data().toString(), "1:1:1");  // 三区比 of 0 4 9
    // The digit page: 0 in the new newest draw ends the series there with no tail point.
    window->pc_redfxd->setCurrentWidget(window->ts_dgqzylzs);
    QApplication::processEvents();
    const omission_series& s = window->dgqzylzs_page->series();
    ASSERT_FALSE(s.points.empty());
    EXPECT_EQ(s.points.back().issue, forecast_issue);
    // The cursor is still on the appended draw, so this turns 0 4 9 into 5 4 9, which no longer
    // holds a 0.
    working_draw_data.Edit();
    working_draw_data.SetFieldValue(1, 5);
    window->receive(WM_DATACHANGED);
    // Now the newest draw lacks 0: its last point is the current omission there.
    const omission_series& t = window->dgqzylzs_page->series();
    EXPECT_EQ(t.points.back().issue, forecast_issue);
    // The newest draw itself lacks 0, so the omission is at least 1; how much larger depends on
    // the history before it.
    EXPECT_GE(t.points.back().omission, 1);
}

TEST_F(DataAndDigitPages, ExtraPagePagesThroughTheSeriesOfTheChosenNumber) {
    // One extra number after three digits: 1 and 2 in turn, 100 draws.
    const std::int32_t positions = position_count, extras = extra_count;
    extra_count = 1;
    // From here on n no longer matches the record count and can't be used in this test.
    working_draw_data.Clear(false);
    for (std::int32_t i = 1; i <= 100; ++i) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, 2026000 + i);
        // Field 4 follows the issue and the three digits. Odd i gives 2 and even i gives 1, so
        // draw 1 has 2 and draw 100 has 1.
        working_draw_data.SetFieldValue(4, i % 2 + 1);
    }
    make_window();
    extra_trend_page& page = *window->fhylzs_page;
    page.cb_fhylzs->setCurrentIndex(1);  // number 2: the draws 1, 3, ..., 99 and the newest, 100
    const omission_series& s = page.series();
    // Number 2 appears in 50 odd draws, and draw 100 lacks it, which adds the tail point.
    ASSERT_EQ(s.points.size(), 51u);
    EXPECT_EQ(s.points[0], (omission_point{2026001, 0}));
    // Omission counts the draws skipped between appearances: only draw 2 lies between 1 and 3. The
    // first point has none before it, hence 0.
    EXPECT_EQ(s.points[1], (omission_point{2026003, 1}));
    EXPECT_EQ(s.points.back(), (omission_point{2026100, 1}));
    // 51 - 35 = 16, the start of the last 36 points.
    EXPECT_EQ(page.first_shown(), 16);
    QTest::mouseClick(page.Button19, Qt::LeftButton);  // 上一页
    // A full page back would be 16 - 36 = -20, so the position is held at 1.
    EXPECT_EQ(page.first_shown(), 1);
    QTest::mouseClick(page.Button43, Qt::LeftButton);  // 下一条
    EXPECT_EQ(page.first_shown(), 2);
    QTest::mouseClick(page.Button20, Qt::LeftButton);  // 下一页
    // 2 + 36 = 38, still within the 51 points.
    EXPECT_EQ(page.first_shown(), 38);
    QTest::mouseClick(page.Button20, Qt::LeftButton);  // fewer than 36 left: the last point
    EXPECT_EQ(page.first_shown(), 51);
    QTest::mouseClick(page.Button43, Qt::LeftButton);
    EXPECT_EQ(page.first_shown(), 51);
    QTest::mouseClick(page.Button21, Qt::LeftButton);  // 上一条
    EXPECT_EQ(page.first_shown(), 50);
    position_count = positions;
    extra_count = extras;
}

}  // namespace
}  // namespace luvaro
