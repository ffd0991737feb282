// The page 形态图表 in the trend window: its range, table shape and rows, the
// export of a right-clicked pattern column, the indicator edits shared with
// 形态走势, the shared list and the builder's link.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "analysis/ui/cell_grid_view.h"
#include "combination/ui/extend_links_page.h"
#include "combination/ui/value_pickers.h"
#include "indicators/indicator_catalogue.h"
#include "platform/text_codec.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"
#include "trend/ui/common_combination_dialogs.h"
#include "trend/ui/pattern_table_page.h"
#include "trend/ui/pattern_trend_page.h"
#include "trend/ui/trend_window_fixture.h"

namespace luvaro {
namespace {

// Tests the pattern table in a real trend window. A helper fills the draws, optionally writes the
// shared combination list, then makes and shows the window and opens the tab. The tests read cells
// column first, press the page's controls and answer its dialogs. Exports are modal, so the answer
// has to be set up before the action that opens the dialog. Several tests also look at the pattern
// trend page, because both pages share the indicator edits and the list.
class PatternTablePage : public test::trend_window_fixture {
protected:
    // The list is written in GBK before make_window, so that it is already on disk when the page
    // is built. An empty list argument writes no file.
    pattern_table_page* open(std::int32_t n, const std::string& list = {}) {
        set_issues(n);
        if (!list.empty()) write_bytes("save/zbzhxt.txt", utf8_to_gbk(list));
        make_window();
        show_window();
        window->pc_redfxd->setCurrentWidget(window->ts_zhxtdb);
        QApplication::processEvents();
        return window->zhxtdb_page;
    }
    // Clicks near the left edge, on the button's circle. A radio button reacts only on its circle
    // and label, so a click at the centre of a wide one could miss.
    static void click_radio(QRadioButton* rb) { QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(6, rb->height() / 2)); }
    // The value list the export of a pattern column shows.
    static QStringList exported_items(pattern_table_page* page, std::int32_t column, std::string* code) {
        page->popup_cell = {column, 3};
        QStringList items;
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_xtqz*>(w);
            ASSERT_NE(d, nullptr);
            for (int i = 0; i < d->cb_xtqz->count(); ++i) items << d->cb_xtqz->item(i)->text();
            *code = d->zb_code;
            QTest::mouseClick(d->b_cancel, Qt::LeftButton);
        });
        page->n_xtdb_filter->trigger();
        return items;
    }
    // Whether exporting column opens any dialog (one that does is closed).
    static bool export_opens_a_dialog(pattern_table_page* page, std::int32_t column) {
        page->popup_cell = {column, 3};
        bool opened = false;
        // The timer is armed before the trigger because an open dialog blocks that call, and the
        // timer then fires in the dialog's own event loop. Without a dialog, the 400 ms wait
        // outlasts the 300 ms timer, so it fires while opened still exists.
        QTimer::singleShot(300, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = true;
                w->close();
            }
        });
        page->n_xtdb_filter->trigger();
        QTest::qWait(400);
        return opened;
    }
};

TEST_F(PatternTablePage, ThreeIndicatorsOverTheLastHundredDraws) {
    pattern_table_page* page = open(150);
    EXPECT_EQ(page->cb_zhxtdb_startfrom->currentIndex(), 50);
    EXPECT_EQ(page->cb_zhxtdb_to->currentIndex(), 149);
    // With three indicators the columns are the issue, the digits, the indicators at 2 to 4 and
    // the patterns at 5 to 15. The 101 rows are the heading and 100 draws.
    EXPECT_EQ(page->sg_zhxtdb->column_count(), 16);
    EXPECT_EQ(page->sg_zhxtdb->row_count(), 101);
    EXPECT_EQ(page->cell(5, 0), "奇偶");
    EXPECT_EQ(page->cell(15, 0), "上下平");
    // row 1 is draw 51: digits 1, 5, 0
    EXPECT_EQ(page->cell(0, 1), "2026051");
    EXPECT_EQ(page->cell(1, 1), "1 5 0 ");
    EXPECT_EQ(page->cell(2, 1), "1");
    EXPECT_EQ(page->cell(5, 1), "奇奇偶");
    EXPECT_EQ(page->cell(9, 1), "壹贰零");  // 012路 of 1 5 0
    EXPECT_EQ(page->cell(0, 100), "2026150");
    // showing again keeps each issue once
    window->pc_redfxd->setCurrentWidget(window->ts_zbzs);
    window->pc_redfxd->setCurrentWidget(window->ts_zhxtdb);
    EXPECT_EQ(page->cb_zhxtdb_startfrom->count(), 150);
    EXPECT_EQ(page->cb_zhxtdb_to->count(), 150);
}

TEST_F(PatternTablePage, APatternColumnExportsItsKind) {
    pattern_table_page* page = open(120);
    std::string code;
    const QStringList three = exported_items(page, 15, &code);
    // Three letters for each of three indicators make 3 * 3 * 3 = 27 patterns. The kind in the
    // code is 20 although this is the eleventh pattern column, so it cannot be worked out from the
    // position.
    ASSERT_EQ(three.size(), 27);
    EXPECT_EQ(three[0], "0=  上上上");
    EXPECT_EQ(code, "e_3zbxt(z_num1,z_num2,z_num3,20)");
    EXPECT_FALSE(export_opens_a_dialog(page, 2));  // a fixed column exports nothing
    EXPECT_TRUE(export_opens_a_dialog(page, 5));     // (the check sees a dialog that opens)
    click_radio(page->rb_zhxtdb_2zb);
    // Two indicators remove one column, so the patterns start at column 4. Odd and even for two
    // indicators leave 2 * 2 = 4 items.
    EXPECT_EQ(page->sg_zhxtdb->column_count(), 15);
    EXPECT_FALSE(page->e_zhxtdb_zb[2]->isEnabled());
    const QStringList two = exported_items(page, 4, &code);
    EXPECT_EQ(two, (QStringList{"0=  奇奇", "1=  奇偶", "2=  偶奇", "3=  偶偶"}));
    EXPECT_EQ(code, "e_2zbxt(z_num1,z_num2,0)");
}

TEST_F(PatternTablePage, AFaultyThirdIndicatorStopsOnlyWithThree) {
    pattern_table_page* page = open(120, "两个        z_num1 z_num2\r\n");
    page->cb_zhxtdb_style->setCurrentIndex(0);
    // The chosen line has two codes, so the third edit is emptied, which is an error as long as
    // three indicators are in use.
    page->style_changed();
    EXPECT_TRUE(page->e_zhxtdb_zb[2]->text().isEmpty());
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "第三个公式有误");
    // Emptied so that the next check sees only what the switch to two indicators reports.
    notes_.messages.clear();
    click_radio(page->rb_zhxtdb_2zb);
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_EQ(page->cell(4, 1), "奇偶");  // draw 21: digits 1, 2
}

TEST_F(PatternTablePage, TheIndicatorEditsFollowThePatternTrendPage) {
    pattern_table_page* page = open(120);
    // Text set on either page must reach the other one, so both directions are tried, on different
    // edits.
    window->zbzhxt_page->e_zbzhxt_zb[1]->setText("和值 z_hz");
    EXPECT_EQ(page->e_zhxtdb_zb[1]->text(), "和值 z_hz");
    page->e_zhxtdb_zb[0]->setText("跨度 z_kd");
    EXPECT_EQ(window->zbzhxt_page->e_zbzhxt_zb[0]->text(), "跨度 z_kd");
}

TEST_F(PatternTablePage, TheListEditorRefillsBothPatternPages) {
    pattern_table_page* page = open(120, "三位        z_num1 z_num2 z_num3\r\n");
    // Registered before the click, which does not return until the list editor closes. Deleting
    // the only line must empty the file and the boxes of both pages, not just the one that opened
    // the editor.
    test::when_modal([](QWidget* w) {
        auto* set = qobject_cast<Tf_regularzbzhset*>(w);
        ASSERT_NE(set, nullptr);
        set->lb_zbzhfx_style->setCurrentRow(0);
        QTest::mouseClick(set->b_zbzhfx_delete, Qt::LeftButton);
        QTest::mouseClick(set->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(page->b_zhxtdb_set, Qt::LeftButton);
    EXPECT_EQ(page->cb_zhxtdb_style->count(), 0);
    EXPECT_EQ(window->zbzhxt_page->cb_zbzhxt_style->count(), 0);
    EXPECT_EQ(read_bytes("save/zbzhxt.txt"), "");
}

TEST_F(PatternTablePage, ThePredictionRowAndTheBuildersLink) {
    set_issues(120);
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 2111111111);
    make_window();
    show_window();
    extend_links_page links(nullptr);
    links.refresh_links();
    ASSERT_TRUE(links.l_xtdb->isEnabled());
    // The links page gets a size and is shown, so that its label is laid out before it is clicked.
    links.resize(600, 400);
    links.show();
    QApplication::processEvents();
    QTest::mouseClick(links.l_xtdb, Qt::LeftButton);
    ASSERT_EQ(window->pc_redfxd->currentWidget(), window->ts_zhxtdb);
    pattern_table_page* page = window->zhxtdb_page;
    // 120 draws and the prediction row make 121 records. The last hundred end with that row, so it
    // is table row 100.
    EXPECT_EQ(page->cell(0, 100), "预测区");
}

TEST_F(PatternTablePage, OnTheShippedHistory) {
    test::use_fc3d_game();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    // The indicator groups are set before the window is made, as the game and the history are.
    zbcollect.system_groups = catalogue_system_groups(3, 0);
    make_window();
    show_window();
    window->pc_redfxd->setCurrentWidget(window->ts_zhxtdb);
    pattern_table_page* page = window->zhxtdb_page;
    EXPECT_EQ(page->sg_zhxtdb->row_count(), 101);
    screenshot("zhxtdb_fc3d.png");
}

}  // namespace
}  // namespace luvaro
