// The page 纵向走势 in the trend-analysis window: the first chart of the chart
// system drawn when the sheet shows, the range combos, zoom, scrolling by bar,
// wheel and timer, the display toggles, 查看提示, and the builder's link.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QImage>
#include <cstdlib>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "combination/ui/extend_links_page.h"
#include "combination/ui/result_tools_dialogs.h"
#include "shell/chart_system.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"
#include "trend/ui/trend_window_fixture.h"
#include "trend/ui/vertical_chart_page.h"

#include "platform/ui/typed_box.h"

namespace luvaro {
namespace {

class VerticalChartPage : public test::trend_window_fixture {
protected:
    void SetUp() override {
        trend_window_fixture::SetUp();
        reset_chart_system();
    }
    void TearDown() override {
        reset_chart_system();
        trend_window_fixture::TearDown();
    }
    // One chart: a 走势图 of the first digit, 0..9, and a 数据单列 of the sum.
    static void one_chart() {
        tgrid_item& c = chart_system->grids[0];
        c.str_grid_mm = "图一";
        c.items[0].str_caption = "百位";
        c.items[0].str_zb = "z_num1";
        c.items[0].grid_style = 1;
        c.items[0].zbqz_from = 0;
        c.items[0].zbqz_to = 9;
        c.items[0].str_note = "百位的走势";
        c.items[1].str_caption = "和值";
        c.items[1].str_zb = "z_hz";
        c.chart_item_count = 2;
        chart_system->grid_count = 1;
    }
    void show_page(std::int32_t draws = 150) {
        set_issues(draws);
        make_window();
        window->receive(WM_DATACHANGED);
        window->pc_redfxd->setCurrentWidget(window->ts_ver_zsd);
        show_window();
        page = window->ver_zsd_page;
        ASSERT_NE(page, nullptr);
    }
    t_s_grid& grid() const { return *window->ver_zsd_grid; }
    std::string text(std::int32_t col, std::int32_t row) const { return grid().GetCellText(col, row); }
    // A point inside grid column col of the first draw row.
    QPoint inside_column(std::int32_t col) const {
        const t_s_cell& c = grid().cells(col, 2);
        const std::int32_t fixed = grid().fixed_width();
        const std::int32_t x = col < 2 ? c.x + 2 : c.x - grid().scroll_x + 1 + 2;
        (void)fixed;
        return {grid().client_rect.left + x, grid().client_rect.top + c.y + 2};
    }

    vertical_chart_page* page = nullptr;
};

TEST_F(VerticalChartPage, ShowingTheSheetDrawsTheFirstChartOverTheLast100Draws) {
    one_chart();
    ASSERT_NO_FATAL_FAILURE(show_page());
    // 150 draws: the range is draws 51..150
    EXPECT_EQ(window->cb_ver_zsd_from->currentText(), "2026051");
    const std::int32_t visible = grid().visible_rows;
    ASSERT_GT(visible, 7);
    EXPECT_EQ(grid().top_record, 150 - (visible - 7));
    EXPECT_EQ(text(0, 0), "期数");
    EXPECT_EQ(text(2, 0), "百位");
    EXPECT_EQ(text(12, 0), "和值");
    EXPECT_EQ(text(0, 2 + visible - 7), "2026150");
    EXPECT_EQ(text(0, 2 + visible - 6), "选号区");
    EXPECT_EQ(page->sb_ver_zsd_v->minimum(), 51);
    EXPECT_EQ(page->sb_ver_zsd_v->maximum(), 150);
    EXPECT_EQ(page->sb_ver_zsd_v->value(), grid().top_record);
    // items 0 and 1 went into fields 17 and 18: draw 150 is 0, 5, 1
    EXPECT_EQ(working_draw_data.Record(150).fields[17], 0);
    EXPECT_EQ(working_draw_data.Record(150).fields[18], 6);
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(VerticalChartPage, LoadedSettingsDrawTheChartSystemAnew) {
    ASSERT_NO_FATAL_FAILURE(show_page());
    EXPECT_EQ(grid().painted_cols, 0);
    one_chart();
    window->receive(WM_SETTINGSLOADED);
    EXPECT_EQ(text(2, 0), "百位");
    EXPECT_EQ(grid().painted_cols, 13);
}

// With no chart the page is not left blank: it says how to add one, and the
// words go once a chart is there.
TEST_F(VerticalChartPage, AnEmptyChartSystemSaysHowToAddAChart) {
    ASSERT_NO_FATAL_FAILURE(show_page());
    EXPECT_EQ(grid().painted_cols, 0);
    EXPECT_TRUE(page->chart().items.empty());
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_TRUE(page->l_ver_zsd_empty->isVisible());
    EXPECT_TRUE(page->l_ver_zsd_empty->text().contains("添加图表"));
    EXPECT_TRUE(page->l_ver_zsd_empty->text().contains("“设置”"));
    // no bar that moves while nothing scrolls
    EXPECT_FALSE(page->sb_ver_zsd_v->isEnabled());
    EXPECT_EQ(page->sb_ver_zsd_v->maximum(), page->sb_ver_zsd_v->minimum());
    EXPECT_FALSE(page->sb_ver_zsd_h->isEnabled());
    if (const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0')
        window->grab().save(QString(dir) + "/ver_zsd_no_chart.png", "PNG");
    // the command it names is there, under 设置 and the list's right click
    bool offered = false;
    for (QAction* a : page->pm_ver_zsd_set->actions()) offered = offered || a->text() == "添加图表";
    EXPECT_TRUE(offered);
    one_chart();
    window->receive(WM_SETTINGSLOADED);
    EXPECT_FALSE(page->l_ver_zsd_empty->isVisible());
    EXPECT_EQ(grid().painted_cols, 13);
    EXPECT_TRUE(page->sb_ver_zsd_v->isEnabled());
}

TEST_F(VerticalChartPage, AFormulaThatDoesNotCompileIsReportedAndLeavesTheImageWhite) {
    one_chart();
    chart_system->grids[0].items[0].str_zb = "z_num1+";
    ASSERT_NO_FATAL_FAILURE(show_page());
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "此图表中，第1列指标有误");
    EXPECT_EQ(grid().painted_cols, 0);
    const QImage& img = page->i_ver_zsd->image;
    EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2), QColor(Qt::white));
}

TEST_F(VerticalChartPage, AChartWiderThanTheGridSaysHowManyItemsItDraws) {
    tgrid_item& c = chart_system->grids[0];
    for (int k = 0; k < 3; ++k) {
        c.items[static_cast<std::size_t>(k)].str_caption = "宽";
        c.items[static_cast<std::size_t>(k)].str_zb = "z_hz";
        c.items[static_cast<std::size_t>(k)].grid_style = 1;
        c.items[static_cast<std::size_t>(k)].zbqz_to = 99;  // 100 columns each
    }
    c.chart_item_count = 3;
    chart_system->grid_count = 1;
    ASSERT_NO_FATAL_FAILURE(show_page());
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "此图表超过300列，只画出了前2项");
    EXPECT_EQ(grid().painted_cols, 202);
}

TEST_F(VerticalChartPage, ThePanelHidesAndShows) {
    one_chart();
    ASSERT_NO_FATAL_FAILURE(show_page());
    const int width = page->i_ver_zsd->width();
    page->p_ver_zsd_ifshow->click();
    QApplication::processEvents();
    EXPECT_FALSE(page->p_ver_zsd_control->isVisible());
    EXPECT_EQ(page->p_ver_zsd_ifshow->text(), ">>");
    EXPECT_EQ(page->i_ver_zsd->width(), width + 216);
    EXPECT_EQ(page->i_ver_zsd->image.width(), page->i_ver_zsd->width());
    page->p_ver_zsd_ifshow->click();
    EXPECT_TRUE(page->p_ver_zsd_control->isVisible());
    EXPECT_EQ(page->p_ver_zsd_ifshow->text(), "<<");
}

TEST_F(VerticalChartPage, ScrollingByBarWheelAndTimer) {
    one_chart();
    ASSERT_NO_FATAL_FAILURE(show_page());
    page->sb_ver_zsd_v->setValue(150);
    EXPECT_EQ(text(0, 2), "2026150");
    EXPECT_EQ(text(0, 3), "选号区");
    EXPECT_EQ(working_draw_data.RecNo(), 150);
    page->sb_ver_zsd_v->setValue(60);
    EXPECT_EQ(text(0, 2), "2026060");
    // the fifth wheel notification moves one draw
    for (int k = 0; k < 5; ++k) window->wheel(-120);
    EXPECT_EQ(page->sb_ver_zsd_v->value(), 61);
    EXPECT_EQ(text(0, 2), "2026061");
    // a timer tick while scrolling down
    page->mi_ver_zsd_start->trigger();
    EXPECT_TRUE(page->t_ver_zsd->isActive());
    page->scroll_tick();
    EXPECT_EQ(page->sb_ver_zsd_v->value(), 62);
    page->mi_ver_zsd_up->trigger();
    page->scroll_tick();
    EXPECT_EQ(page->sb_ver_zsd_v->value(), 61);
    // another page: the tick stops the timer
    window->pc_redfxd->setCurrentWidget(window->ts_zbzs);
    page->scroll_tick();
    EXPECT_FALSE(page->t_ver_zsd->isActive());
    EXPECT_TRUE(page->mi_ver_zsd_stop->isChecked());
    EXPECT_EQ(page->sb_ver_zsd_v->value(), 61);
}

TEST_F(VerticalChartPage, ZoomChangesTheCellSize) {
    one_chart();
    ASSERT_NO_FATAL_FAILURE(show_page());
    page->b_ver_zsd_larger->click();
    EXPECT_EQ(window->ver_zsd_cell_size, 22);
    EXPECT_EQ(grid().GetRowHeight(2), 22);
    window->ver_zsd_cell_size = 6;
    page->b_ver_zsd_smaller->click();
    EXPECT_EQ(window->ver_zsd_cell_size, 4);
    page->b_ver_zsd_smaller->click();
    EXPECT_EQ(window->ver_zsd_cell_size, 4);
    EXPECT_EQ(grid().GetRowHeight(2), 4);
}

TEST_F(VerticalChartPage, ARangeChoiceStartsAgainFromTheNewestDraws) {
    one_chart();
    ASSERT_NO_FATAL_FAILURE(show_page());
    page->sb_ver_zsd_v->setValue(60);
    QComboBox* from = window->cb_ver_zsd_from;
    from->setCurrentIndex(139);  // 2026140: ten draws
    emit from->activated(139);
    EXPECT_EQ(grid().top_record, 140);
    EXPECT_EQ(page->sb_ver_zsd_v->minimum(), 140);
    EXPECT_EQ(text(0, 2), "2026140");
    // a from-issue after the to-issue goes back to the first issue
    QComboBox* to = window->cb_ver_zsd_to;
    to->setCurrentIndex(100);
    emit to->activated(100);
    EXPECT_EQ(from->currentIndex(), 0);
}

// An issue typed into a range box that the history does not hold is refused
// where it was typed: told once, the box marked with what was typed still in
// it, the chart on the range in force; an issue it holds is taken and the
// mark goes.
TEST_F(VerticalChartPage, ATypedIssueNotInTheHistoryIsRefused) {
    one_chart();
    ASSERT_NO_FATAL_FAILURE(show_page());
    window->activateWindow();
    struct typed_case {
        bool from_box;
        const char* typed;
    };
    for (const typed_case& c : {typed_case{true, "2025999"}, typed_case{true, "abc"}, typed_case{false, "abc"}}) {
        SCOPED_TRACE(std::string(c.from_box ? "from " : "to ") + c.typed);
        QComboBox* box = c.from_box ? window->cb_ver_zsd_from : window->cb_ver_zsd_to;
        const int index = box->currentIndex();
        const std::int32_t first = page->chart().first, last = page->chart().last;
        box->setFocus();
        box->lineEdit()->selectAll();
        notes_.messages.clear();
        QTest::keyClicks(box->lineEdit(), c.typed);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        const std::string told = std::string("期号") + c.typed + "不在开奖数据中";
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, told);
        EXPECT_EQ(box->currentText().toStdString(), c.typed);
        EXPECT_EQ(box_mark(box).toStdString(), told);
        EXPECT_EQ(box->currentIndex(), index);
        EXPECT_EQ(page->chart().first, first);
        EXPECT_EQ(page->chart().last, last);
        // leaving the box tells nothing more
        window->cb_ver_zsd_from == box ? window->cb_ver_zsd_to->setFocus() : window->cb_ver_zsd_from->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(notes_.messages.size(), 1u);
        box->setEditText(box->itemText(index));
        emit box->lineEdit()->editingFinished();
        EXPECT_TRUE(box_mark(box).isEmpty());
    }
    QComboBox* from = window->cb_ver_zsd_from;
    from->lineEdit()->setText("2026141");
    emit from->lineEdit()->editingFinished();
    EXPECT_EQ(from->currentIndex(), 140);
    EXPECT_EQ(page->chart().first, 141);
    EXPECT_TRUE(box_mark(from).isEmpty());
}

// 更新 reads a range box's typed text before it restores the range: a text
// that is no issue of the history is refused there, kept, marked and told, and
// the range stays; once the boxes hold issues (or nothing), 更新 restores the
// last 100 draws.
TEST_F(VerticalChartPage, UpdateRefusesATypedTextThatIsNoIssueAndKeepsIt) {
    one_chart();
    ASSERT_NO_FATAL_FAILURE(show_page());
    window->activateWindow();
    for (const bool from_box : {true, false}) {
        for (const char* typed : {"-3", "1.5", "99999999999"}) {
            SCOPED_TRACE(std::string(from_box ? "from " : "to ") + typed);
            QComboBox* box = from_box ? window->cb_ver_zsd_from : window->cb_ver_zsd_to;
            const int index = box->currentIndex();
            box->setFocus();
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), typed);
            notes_.messages.clear();
            page->b_tv_grid_gx->click();
            EXPECT_EQ(box->currentText().toStdString(), typed);
            EXPECT_EQ(box_mark(box).toStdString(), std::string("期号") + typed + "不在开奖数据中");
            ASSERT_EQ(notes_.messages.size(), 1u);
            EXPECT_EQ(box->currentIndex(), index);
            box->setEditText(box->itemText(index));
        }
    }
    // issues typed are read, then the range is the last 100 draws again
    window->cb_ver_zsd_from->setEditText("2026141");
    page->b_tv_grid_gx->click();
    EXPECT_EQ(window->cb_ver_zsd_from->currentText().toStdString(), "2026051");
    EXPECT_TRUE(box_mark(window->cb_ver_zsd_from).isEmpty());
}

TEST_F(VerticalChartPage, DisplayTogglesChangeTheClickedItemInTheChartSystem) {
    one_chart();
    ASSERT_NO_FATAL_FAILURE(show_page());
    const QPoint p = inside_column(5);
    page->ver_zsd_click_point = {p.x(), p.y()};
    ASSERT_EQ(grid().CellAt(page->ver_zsd_click_point).first, 5);
    EXPECT_FALSE(chart_system->grids[0].items[0].bln_ylz);
    page->n_ver_zsd_ylz->trigger();
    EXPECT_TRUE(chart_system->grids[0].items[0].bln_ylz);
    EXPECT_TRUE(page->n_ver_zsd_ylz->isChecked());
    // omission counts now stand in the cells without a ball
    std::int32_t counts = 0;
    for (std::int32_t c = 2; c <= 11; ++c)
        if (grid().cells(c, 2).tag == 0 && !text(c, 2).empty()) ++counts;
    EXPECT_EQ(counts, 9);
    page->n_ver_zsd_zx->trigger();
    EXPECT_TRUE(chart_system->grids[0].items[0].bln_zx);
    page->n_ver_zsd_ylz->trigger();
    EXPECT_FALSE(chart_system->grids[0].items[0].bln_ylz);
    // a click beside the chart changes nothing
    page->ver_zsd_click_point = {1, 1};
    page->n_ver_zsd_cyli->trigger();
    EXPECT_FALSE(chart_system->grids[0].items[0].bln_cyli);
    EXPECT_FALSE(chart_system->grids[0].items[1].bln_cyli);
}

TEST_F(VerticalChartPage, ARightClickKeepsThePointAndMarksTheItemsToggles) {
    one_chart();
    chart_system->grids[0].items[0].bln_zx = true;
    ASSERT_NO_FATAL_FAILURE(show_page());
    const QPoint p = inside_column(4);
    QTest::mouseClick(page->i_ver_zsd, Qt::RightButton, {}, p);
    EXPECT_EQ(page->ver_zsd_click_point, (point_i{p.x(), p.y()}));
    EXPECT_TRUE(page->n_ver_zsd_zx->isChecked());
    EXPECT_FALSE(page->n_ver_zsd_ylz->isChecked());
    EXPECT_FALSE(page->n_ver_zsd_cyli->isChecked());
    page->pm_ver_zsd->hide();
    // the sum's column: none of the three
    const QPoint q = inside_column(12);
    QTest::mouseClick(page->i_ver_zsd, Qt::RightButton, {}, q);
    EXPECT_EQ(page->ver_zsd_click_point, (point_i{q.x(), q.y()}));
    EXPECT_FALSE(page->n_ver_zsd_zx->isChecked());
    page->pm_ver_zsd->hide();
}

TEST_F(VerticalChartPage, TheHintShowsTheClickedItemsNote) {
    one_chart();
    ASSERT_NO_FATAL_FAILURE(show_page());
    const QPoint p = inside_column(3);
    page->ver_zsd_click_point = {p.x(), p.y()};
    QString shown;
    test::when_modal([&](QWidget* w) {
        if (auto* h = qobject_cast<Tf_hint*>(w)) {
            shown = h->m_hint->toPlainText();
            h->reject();
        }
    });
    page->n_verzsd_hint->trigger();
    EXPECT_EQ(shown, "百位的走势");
}

TEST_F(VerticalChartPage, TheBuildersLinkOpensThePage) {
    one_chart();
    set_issues(30);
    make_window();
    extend_links_page links(nullptr);
    links.refresh_links();
    ASSERT_TRUE(links.l_vergrid->isEnabled());
    emit links.l_vergrid->clicked();
    EXPECT_EQ(window->pc_redfxd->currentWidget(), window->ts_ver_zsd);
}

// One item of each kind over the shipped 福彩3D draws; with
// LUVARO_SCREENSHOT_DIR set the page is written there as a PNG.
TEST_F(VerticalChartPage, OneItemOfEachKindOnTheShippedDraws) {
    tgrid_item& c = chart_system->grids[0];
    const auto add = [&](const char* caption, const char* zb, std::uint8_t kind, std::int32_t from, std::int32_t to) -> titem_data_info& {
        titem_data_info& it = c.items[static_cast<std::size_t>(c.chart_item_count++)];
        it.str_caption = caption;
        it.str_zb = zb;
        it.grid_style = kind;
        it.zbqz_from = from;
        it.zbqz_to = to;
        return it;
    };
    add("和值", "z_hz", 0, 0, 27);
    add("大小", "z_num1", 0, 0, 9).str_a = "小\\小\\小\\小\\小\\大\\大\\大\\大\\大";
    c.items[1].bln_vari_bgcolor = true;
    titem_data_info& t = add("百位走势", "z_num1", 1, 0, 9);
    t.bln_ylz = t.bln_cyli = t.bln_zx = true;
    add("和值012路", "z_hz", 1, 0, 9).tz_style = 6;
    c.items[3].bln_ylz = true;
    add("号码分布", "z_num1", 2, 0, 9).str_b = "z_num1\\z_num2\\z_num3\\fbd_jo(z_num1)";
    c.items[4].bln_ylz = true;
    add("奇数", "", 3, 0, 0).str_b = "js";
    chart_system->grid_count = 1;

    make_window();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    window->receive(WM_DATACHANGED);
    window->pc_redfxd->setCurrentWidget(window->ts_ver_zsd);
    window->resize(1280, 800);
    show_window();
    page = window->ver_zsd_page;
    EXPECT_TRUE(notes_.messages.empty());
    // 2 + 1 + 1 + 10 + 5 + 10 + 1 columns
    EXPECT_EQ(grid().painted_cols, 30);
    const std::int32_t T = working_draw_data.RecordCount();
    const std::int32_t newest_row = 2 + (T - grid().top_record);
    ASSERT_LT(newest_row, 2 + grid().visible_rows);
    const draw_record& d = working_draw_data.Record(T);
    EXPECT_EQ(text(0, newest_row), std::to_string(d.fields[0]));
    EXPECT_EQ(text(2, newest_row), std::to_string(d.fields[1] + d.fields[2] + d.fields[3]));
    EXPECT_EQ(text(3, newest_row), d.fields[1] <= 4 ? "小" : "大");
    // the ball of the hundreds digit and one ball per distinct digit
    EXPECT_EQ(grid().cells(4 + d.fields[1], newest_row).tag, 1);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(grid().cells(19 + d.fields[p], newest_row).tag, 1) << p;
    EXPECT_EQ(text(0, newest_row + 1), "选号区");
    EXPECT_EQ(text(0, newest_row + 2), "出现总次数");

    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    if (dir != nullptr && *dir != '\0') {
        const QImage shot = window->grab().toImage();
        EXPECT_TRUE(shot.save(QString::fromUtf8(dir) + "/vertical_chart_fc3d.png", "PNG"));
    }
}

}  // namespace
}  // namespace luvaro
