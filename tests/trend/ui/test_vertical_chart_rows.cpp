// The rows of the chart picture on 纵向走势: clicks that highlight a draw, and
// 添加预测区 / 清除预测区 of its menu (the prediction row typed through the
// masked entry, the change told to the chart views, 更新 afterwards).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "analysis/ui/tf_zbpx.h"
#include "analysis/ui/tf_zbpxz.h"
#include "data/data_globals.h"
#include "shell/chart_system.h"
#include "support/ui/modal_dialogs.h"
#include "trend/ui/chart_selection_dialogs.h"
#include "trend/ui/trend_window_fixture.h"
#include "trend/ui/vertical_chart_page.h"

namespace luvaro {
namespace {

// Puts one chart, 图一 with the single item 百位 over z_num1, into the global chart_system and opens
// 纵向走势 on draws numbered by the test. Menu actions are triggered directly instead of through a
// right click, and a handler queued beforehand answers the modal dialog that 添加预测区 opens. Results
// are read back from the global working_draw_data, the range boxes and the grid. page is null
// until the window has been built.
class VerticalPrediction : public test::trend_window_fixture {
protected:
    void SetUp() override {
        trend_window_fixture::SetUp();
        // chart_system is global, so it is reset before the chart is written here and again in
        // TearDown; charts of one test do not reach the next.
        reset_chart_system();
        tgrid_admin& g = *chart_system;
        g.class_names[0] = "甲";
        g.class_count = 1;
        g.grids[0].str_grid_mm = "图一";
        g.grids[0].items[0].str_caption = "百位";
        g.grids[0].items[0].str_zb = "z_num1";
        g.grids[0].items[0].grid_style = 1;
        g.grids[0].items[0].zbqz_to = 9;
        g.grids[0].chart_item_count = 1;
        g.grid_count = 1;
    }
    void TearDown() override {
        // The entry dialog comes from an accessor and not from this fixture, so its text is
        // emptied by hand.
        addpredict_dialog().l_addpredict->clear();
        reset_chart_system();
        trend_window_fixture::TearDown();
    }
    void show_page(std::int32_t draws) {
        // The draws have to exist before the window receives WM_DATACHANGED, and a test that wants
        // other chart items must set them before calling this.
        set_issues(draws);
        make_window();
        window->receive(WM_DATACHANGED);
        window->pc_redfxd->setCurrentWidget(window->ts_ver_zsd);
        show_window();
        page = window->ver_zsd_page;
        // A fatal failure leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE before they use page.
        ASSERT_NE(page, nullptr);
        // The counter takes the place of the page's own notice, so in these tests the range boxes
        // change through 更新 and not through a data change reaching the window.
        page->send_data_changed = [this] { ++sent; };
    }
    // Narrows the range so that a following 更新 shows.
    void narrow_range() const {
        window->cb_ver_zsd_from->setCurrentIndex(3);
        window->cb_ver_zsd_to->setCurrentIndex(5);
    }
    std::string from() const { return window->cb_ver_zsd_from->currentText().toStdString(); }
    std::string to() const { return window->cb_ver_zsd_to->currentText().toStdString(); }
    // 添加预测区 with keys typed into the entry; seen is the entry's text after typing.
    void add_typed(const char* keys, std::string* seen = nullptr, bool confirm = true) {
        // Queued before the trigger below, because the modal dialog holds that call until it is
        // closed. The pointers are captured by value, so seen still writes to the caller's string.
        test::when_modal([=](QWidget* w) {
            auto* d = qobject_cast<Tf_addpredict*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->e_zh->text().toStdString(), "");  // emptied
            QTest::keyClicks(d->e_zh, keys);
            if (seen != nullptr) *seen = d->e_zh->text().toStdString();
            (confirm ? d->b_ok : d->Button1)->click();
        });
        page->n_ver_zsd_addpredict->trigger();
    }
    // Checks that record rec is a prediction row: field 0 holds the marker 2111111111 in place of
    // an issue, which still fits a signed 32-bit integer, and fields 1 to 3 hold the digits in
    // typed order.
    static void expect_prediction(std::int32_t rec, std::array<std::int32_t, 3> digits) {
        const draw_record& r = working_draw_data.Record(rec);
        EXPECT_EQ(r.fields[0], 2111111111);
        EXPECT_EQ(r.fields[1], digits[0]);
        EXPECT_EQ(r.fields[2], digits[1]);
        EXPECT_EQ(r.fields[3], digits[2]);
    }

    // A point of the picture inside grid cell (column, row), by the grid's own hit test.
    QPoint point_of(std::int32_t column, std::int32_t row) const {
        // Samples every second pixel both ways, so a cell at least two pixels wide and high is
        // found. The page must be laid out first.
        const t_s_grid& g = *window->ver_zsd_grid;
        for (int y = 0; y < page->i_ver_zsd->height(); y += 2)
            for (int x = 0; x < page->i_ver_zsd->width(); x += 2)
                if (g.CellAt({x, y}) == std::pair<std::int32_t, std::int32_t>{column, row}) return {x, y};
        // Not fatal: the caller goes on with (-1, -1), a point outside the picture.
        ADD_FAILURE() << "no point in cell " << column << ", " << row;
        return {-1, -1};
    }

    vertical_chart_page* page = nullptr;
    int sent = 0;
};

TEST_F(VerticalPrediction, LeftAndMiddleClicksHighlightTheDrawOfTheRow) {
    ASSERT_NO_FATAL_FAILURE(show_page(150));
    const t_s_grid& g = *window->ver_zsd_grid;
    // Read before the clicks, as the expected records count from it: row 2 shows record top, so
    // row 4 shows top + 2.
    const std::int32_t top = g.top_record;
    ASSERT_GT(top, 0);
    QTest::mouseClick(page->i_ver_zsd, Qt::LeftButton, {}, point_of(3, 4));
    EXPECT_EQ(g.highlight_record, top + 2);  // rows 0 and 1 are the header
    screenshot("ver_zsd_highlight.png");
    // the row clicked shows that draw's issue
    EXPECT_EQ(g.GetCellText(0, 4), std::to_string(2026000 + g.highlight_record));
    QTest::mouseClick(page->i_ver_zsd, Qt::MiddleButton, {}, point_of(2, 2));
    EXPECT_EQ(g.highlight_record, top);
    // a click in 选号区 highlights nothing
    std::int32_t sel = -1;
    // Stops at the first match. sel stays -1 when there is none, and the assertion after the loop
    // then ends the test.
    for (std::int32_t r = 2; r < g.row_count && sel < 0; ++r)
        if (g.GetCellText(0, r) == "选号区") sel = r;
    ASSERT_GT(sel, 2);
    QTest::mouseClick(page->i_ver_zsd, Qt::LeftButton, {}, point_of(0, sel));
    // Still the record of the middle click before it.
    EXPECT_EQ(g.highlight_record, top);
}

TEST_F(VerticalPrediction, TypedDigitsBecomeThePredictionRowAndTheRangeEndsOnIt) {
    ASSERT_NO_FATAL_FAILURE(show_page(150));
    narrow_range();
    std::string seen;
    add_typed("407", &seen);
    EXPECT_EQ(seen, "407");  // the digits written together, as typed
    ASSERT_EQ(working_draw_data.RecordCount(), 151);
    expect_prediction(151, {4, 0, 7});
    EXPECT_EQ(sent, 1);
    // 更新: the last 100 of the 151 records, the prediction row the last
    EXPECT_EQ(window->cb_ver_zsd_from->count(), 151);
    // 151 - 100 + 1 = 52, and record 52 carries issue 2026000 + 52.
    EXPECT_EQ(from(), "2026052");
    EXPECT_EQ(to(), "2111111111");
    screenshot("ver_zsd_prediction.png");

    // a second entry replaces the row in place
    add_typed("123");
    ASSERT_EQ(working_draw_data.RecordCount(), 151);
    expect_prediction(151, {1, 2, 3});
    // The last real draw keeps its issue, so the second entry neither overwrote it nor added a
    // row.
    EXPECT_EQ(working_draw_data.Record(150).fields[0], 2026150);
    EXPECT_EQ(sent, 2);
}

TEST_F(VerticalPrediction, TheNoteOfTheItemUnderTheMouseShowsInTheHelp) {
    tgrid_admin& sys = *chart_system;
    // The items are completed before show_page, so the chart is built with both; only the first
    // gets a note.
    sys.grids[0].items[0].str_note = "百位的说明";
    sys.grids[0].items[1].str_caption = "十位";
    sys.grids[0].items[1].str_zb = "z_num2";
    sys.grids[0].items[1].grid_style = 1;
    sys.grids[0].items[1].zbqz_to = 9;
    sys.grids[0].chart_item_count = 2;
    ASSERT_NO_FATAL_FAILURE(show_page(60));
    const vertical_chart& chart = page->chart();
    ASSERT_GE(chart.items.size(), 2u);
    // Columns are taken from the built chart and not written as numbers, so the test does not
    // depend on how wide an item is drawn.
    QTest::mouseMove(page->i_ver_zsd, point_of(chart.items[0].col_from + 1, 3));
    EXPECT_EQ(page->m_ver_zsd_help->toPlainText().toStdString(), "百位的说明");
    // an item without a note gives the general hint
    QTest::mouseMove(page->i_ver_zsd, point_of(chart.items[1].col_from, 3));
    EXPECT_EQ(page->m_ver_zsd_help->toPlainText().toStdString(),
              "在走势图上点击鼠标右健可进行各种设置和操作，每个子图表可转至过滤。");
    // over the issue column no item lies: the help stays
    QTest::mouseMove(page->i_ver_zsd, point_of(0, 3));
    EXPECT_EQ(page->m_ver_zsd_help->toPlainText().toStdString(),
              "在走势图上点击鼠标右健可进行各种设置和操作，每个子图表可转至过滤。");
    EXPECT_EQ(page->m_ver_zsd_help->textCursor().position(), 1);
    EXPECT_FALSE(page->m_ver_zsd_help->textCursor().hasSelection());
}

TEST_F(VerticalPrediction, DissectionChartsTheClickedItemUnderTheChartsName) {
    tgrid_admin& sys = *chart_system;
    sys.grids[0].items[0].tz_style = 1;  // 奇偶 of 百位
    sys.grids[0].items[1].str_caption = "分布";
    sys.grids[0].items[1].str_zb = "z_num2";
    sys.grids[0].items[1].grid_style = 2;
    sys.grids[0].items[1].zbqz_to = 9;
    sys.grids[0].chart_item_count = 2;
    ASSERT_NO_FATAL_FAILURE(show_page(60));
    // f_zbpxz is a plain global pointer to a view this test owns, so it is set here and nulled
    // after the view is destroyed at the end.
    auto view = std::make_unique<Tf_zbpxz>(nullptr);
    f_zbpxz = view.get();
    auto management = std::make_unique<Tf_zbpx>(nullptr);
    // A leftover start value; the dissection has to empty it, as checked below.
    management->me_zbqzfrom->setText("3");
    const auto click_at = [this](std::int32_t col) {
        const QPoint p = point_of(col, 2);
        // Triggering the action skips the right click, so the point the page works from is stored
        // by hand.
        page->ver_zsd_click_point = {p.x(), p.y()};
    };
    const vertical_chart& chart = page->chart();
    ASSERT_GE(chart.items.size(), 2u);
    click_at(chart.items[0].col_from);
    page->mi_ver_zsd_zbpx->trigger();
    // tz_style 1 wraps the item's code z_num1 in jo(), and the name joins chart, item and 奇偶.
    EXPECT_EQ(management->e_yyzb->text(), "jo(z_num1)");
    EXPECT_EQ(management->e_zbmm->text(), "图一之百位奇偶");
    EXPECT_TRUE(management->me_zbqzfrom->text().isEmpty());
    EXPECT_TRUE(management->rb_yyzb->isChecked());
    EXPECT_TRUE(view->isVisible());
    // the odd/even class of the first number (field 1 of set_issues: r mod 10) charted per draw
    for (std::int32_t r = 1; r <= 60; ++r) {
        working_draw_data.SetRecNo(r);
        // Odd gives 0 and even gives 1: draw 7 has first digit 7 and yields 0, draw 10 has digit 0
        // and yields 1.
        ASSERT_EQ(working_draw_data.FieldValue(10), (r % 10) % 2 == 1 ? 0 : 1) << r;
    }
    // Hidden first, so that the invisible view at the end shows the refused item did not open it
    // again.
    view->hide();
    // a 分布图 item is no indicator
    click_at(chart.items[1].col_from);
    page->mi_ver_zsd_zbpx->trigger();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "分布图或列表图都不是指标!");
    EXPECT_FALSE(view->isVisible());
    management.reset();
    view.reset();
    f_zbpxz = nullptr;
}

TEST_F(VerticalPrediction, AnEmptyPlaceKeepsTheDialogOpenAndCancelStillUpdates) {
    ASSERT_NO_FATAL_FAILURE(show_page(150));
    narrow_range();
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_addpredict*>(w);
        ASSERT_NE(d, nullptr);
        // The second place is left unfilled, so 确定 must report the entry and leave the dialog
        // open.
        QTest::keyClicks(d->e_zh, "4--0");
        d->b_ok->click();
        EXPECT_TRUE(d->isVisible());
        // Closes the dialog, which lets the trigger below return.
        d->Button1->click();
    });
    page->n_ver_zsd_addpredict->trigger();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "预测号“4--0”不能用：所有号码格不能为空或字符");
    EXPECT_EQ(working_draw_data.RecordCount(), 150);
    EXPECT_EQ(sent, 0);
    // 更新 ran although nothing was entered
    EXPECT_EQ(from(), "2026051");
    EXPECT_EQ(to(), "2026150");
}

TEST_F(VerticalPrediction, ClearRemovesTheRowOnlyWhenThereIsOne) {
    ASSERT_NO_FATAL_FAILURE(show_page(150));
    add_typed("407");
    ASSERT_EQ(working_draw_data.RecordCount(), 151);
    narrow_range();
    page->n_ver_zsd_clearpredict->trigger();
    EXPECT_EQ(working_draw_data.RecordCount(), 150);
    EXPECT_EQ(working_draw_data.Record(150).fields[0], 2026150);
    // One notice for adding the row and one for clearing it.
    EXPECT_EQ(sent, 2);
    EXPECT_EQ(window->cb_ver_zsd_to->count(), 150);
    EXPECT_EQ(from(), "2026051");
    EXPECT_EQ(to(), "2026150");
    // without a prediction row nothing happens, not even 更新
    narrow_range();
    // The narrowed bounds are kept for comparison: a run of 更新 would have put the last 100 draws
    // back.
    const std::string kept_from = from(), kept_to = to();
    page->n_ver_zsd_clearpredict->trigger();
    EXPECT_EQ(working_draw_data.RecordCount(), 150);
    EXPECT_EQ(sent, 2);
    EXPECT_EQ(from(), kept_from);
    EXPECT_EQ(to(), kept_to);
}

TEST_F(VerticalPrediction, TheWindowHearsTheChangeThroughTheChartViews) {
    // Built without show_page, whose counter would replace the real notice that this test follows
    // from the page to the attached window.
    set_issues(30);
    make_window();
    window->attach_to(receiver_slot::fxd);
    window->receive(WM_DATACHANGED);
    window->pc_redfxd->setCurrentWidget(window->ts_ver_zsd);
    show_window();
    page = window->ver_zsd_page;
    ASSERT_EQ(window->cb_fqyltb_to->count(), 30);
    add_typed("950");
    expect_prediction(31, {9, 5, 0});
    // only the window's data change refills the range of another page
    ASSERT_EQ(window->cb_fqyltb_to->count(), 31);
    // Items count from 0, so item 30 is the 31st record, the prediction row.
    EXPECT_EQ(window->cb_fqyltb_to->itemText(30), "2111111111");
    page->n_ver_zsd_clearpredict->trigger();
    EXPECT_EQ(window->cb_fqyltb_to->count(), 30);
    // The broadcast was given this window as receiver, so it is detached before TearDown destroys
    // it.
    change_broadcast.detach(receiver_slot::fxd, window.get());
}

}  // namespace
}  // namespace luvaro
