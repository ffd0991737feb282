// Picks in the selection row of 纵向走势 with the floating hint window, the
// menu's 选号区过滤提示 and 转至过滤, and the prediction entry of a game
// whose numbers reach 10.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include "combination/combination_globals.h"
#include "combination/ui/value_pickers.h"
#include "data/data_globals.h"
#include "platform/ui/typed_box.h"
#include "shell/chart_system.h"
#include "support/ui/modal_dialogs.h"
#include "trend/ui/chart_selection_dialogs.h"
#include "trend/ui/trend_window_fixture.h"
#include "trend/ui/vertical_chart_page.h"

namespace luvaro {
namespace {

class VerticalPicks : public test::trend_window_fixture {
protected:
    void SetUp() override {
        trend_window_fixture::SetUp();
        reset_chart_system();
        tgrid_admin& g = *chart_system;
        g.class_names[0] = "甲";
        g.class_count = 1;
        g.grids[0].str_grid_mm = "图一";
        titem_data_info* it = g.grids[0].items.data();
        it[0].str_caption = "百位";  // 奇偶 over 3..9: 奇 in its first column, 偶 in its third
        it[0].str_zb = "z_num1";
        it[0].grid_style = 1;
        it[0].tz_style = 1;
        it[0].zbqz_from = 3;
        it[0].zbqz_to = 9;
        it[1].str_caption = "分布";
        it[1].str_zb = "z_num1";
        it[1].grid_style = 2;
        it[1].zbqz_to = 9;
        it[1].str_b = "z_num1\\z_num2\\z_num3\\fbd_jo(z_num1)";
        it[2].str_caption = "列表";
        it[2].str_zb = "z_num1";
        it[2].grid_style = 3;
        it[2].str_b = "1,2,3";
        it[3].str_caption = "十位";
        it[3].str_zb = "z_num2";
        it[3].grid_style = 1;
        it[3].zbqz_to = 9;
        g.grids[0].chart_item_count = 4;
        g.grid_count = 1;
        kept_zones_ = current_prediction_zones();
    }
    void TearDown() override {
        Tf_xhq_to_gl& w = xhq_to_gl_window();
        w.close();
        w.formula.clear();
        w.e_qz->clear();
        // the number-group dialog keeps its choices for the run: the next test opens a fresh one
        delete &sjq_selfcond_dialog();
        position_count = kept_zones_.positions;
        main_min = kept_zones_.main_min;
        main_max = kept_zones_.main_max;
        extra_count = kept_zones_.extras;
        extra_min = kept_zones_.extra_min;
        extra_max = kept_zones_.extra_max;
        reset_chart_system();
        trend_window_fixture::TearDown();
    }
    void show_page(std::int32_t draws) {
        set_issues(draws);
        make_window();
        window->receive(WM_DATACHANGED);
        window->pc_redfxd->setCurrentWidget(window->ts_ver_zsd);
        show_window();
        page = window->ver_zsd_page;
        ASSERT_NE(page, nullptr);
        const t_s_grid& g = *window->ver_zsd_grid;
        for (std::int32_t r = 2; r < g.row_count && sel < 0; ++r)
            if (g.GetCellText(0, r) == "选号区") sel = r;
        ASSERT_GT(sel, 2);
    }
    std::int32_t col_of(std::size_t item) const { return page->chart().items.at(item).col_from; }
    const t_s_cell& sel_cell(std::int32_t col) const { return window->ver_zsd_grid->cells(col, sel); }
    // A point of the picture inside grid cell (column, row), by the grid's own hit test.
    QPoint point_of(std::int32_t column, std::int32_t row) const {
        const t_s_grid& g = *window->ver_zsd_grid;
        for (int y = 0; y < page->i_ver_zsd->height(); y += 2)
            for (int x = 0; x < page->i_ver_zsd->width(); x += 2)
                if (g.CellAt({x, y}) == std::pair<std::int32_t, std::int32_t>{column, row}) return {x, y};
        ADD_FAILURE() << "no point in cell " << column << ", " << row;
        return {-1, -1};
    }
    QPoint pick(std::int32_t column) {
        const QPoint at = point_of(column, sel);
        QTest::mouseClick(page->i_ver_zsd, Qt::LeftButton, {}, at);
        return at;
    }
    void right_click_item(std::size_t item) {
        const QPoint at = point_of(col_of(item), 2);
        page->ver_zsd_click_point = {at.x(), at.y()};
    }
    std::vector<std::string> message_texts() const {
        std::vector<std::string> out;
        for (const auto& m : notes_.messages) out.push_back(m.text);
        return out;
    }

    vertical_chart_page* page = nullptr;
    std::int32_t sel = -1;
    prediction_zones kept_zones_;
};

TEST_F(VerticalPicks, APickBringsUpTheHintWindowBesideTheCursor) {
    ASSERT_NO_FATAL_FAILURE(show_page(150));
    Tf_xhq_to_gl& hint = xhq_to_gl_window();
    ASSERT_TRUE(page->n_xhq_gl_hint->isChecked());  // on from the start
    // the column between 奇 and 偶 takes nothing
    pick(col_of(0) + 1);
    EXPECT_EQ(sel_cell(col_of(0) + 1).text, "");
    EXPECT_FALSE(hint.isVisible());

    page->sb_ver_zsd_v->setFocus();
    const QPoint at = pick(col_of(0) + 2);
    EXPECT_TRUE(page->sb_ver_zsd_h->hasFocus());  // a click hands the keys to the sideways scroll bar
    EXPECT_EQ(sel_cell(col_of(0) + 2).text, "偶");
    EXPECT_EQ(sel_cell(col_of(0) + 2).tag, 1);
    ASSERT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.pos(), page->i_ver_zsd->mapToGlobal(at) + QPoint(10, 18));
    EXPECT_EQ(hint.e_zb->text().toStdString(), "图一之百位奇偶  jo(z_num1)");
    EXPECT_EQ(hint.clicked_value, 1);
    hint.b_add->click();
    EXPECT_EQ(hint.e_qz->text(), "1 ");
    screenshot("ver_zsd_picks_hint.png");

    // another pick of the same item keeps the values typed, another item's empties them
    pick(col_of(0));
    EXPECT_EQ(hint.clicked_value, 0);
    EXPECT_EQ(hint.e_qz->text(), "1 ");
    EXPECT_EQ(sel_cell(col_of(0) + 2).text, "");  // one pick per item
    pick(col_of(3) + 5);
    EXPECT_EQ(hint.e_qz->text(), "");
    EXPECT_EQ(hint.formula, "z_num2");
    EXPECT_EQ(hint.clicked_value, 5);
    // the picks survive a redraw
    page->draw();
    EXPECT_EQ(sel_cell(col_of(0)).text, "奇");
    EXPECT_EQ(sel_cell(col_of(3) + 5).text, "5");
    // clicking a pick again drops it and closes the hint window
    pick(col_of(3) + 5);
    EXPECT_EQ(sel_cell(col_of(3) + 5).text, "");
    EXPECT_FALSE(hint.isVisible());
    // 转过滤 from the window: the values typed become a condition of the builder
    pick(col_of(3) + 7);
    hint.e_qz->setText("7 2");
    hint.Button1->click();
    EXPECT_FALSE(hint.isVisible());
    ASSERT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(selfzb_conds.row(1).name, "图一之十位");
    EXPECT_EQ(std::vector<std::int32_t>(selfzb_conds.row(1).allowed().begin(), selfzb_conds.row(1).allowed().end()),
              (std::vector<std::int32_t>{2, 7}));
}

TEST_F(VerticalPicks, WithoutTheHintCheckThePicksStayButTheWindowDoesNotShow) {
    ASSERT_NO_FATAL_FAILURE(show_page(150));
    Tf_xhq_to_gl& hint = xhq_to_gl_window();
    pick(col_of(3) + 4);
    ASSERT_TRUE(hint.isVisible());
    page->n_xhq_gl_hint->trigger();  // unchecked: the window goes
    EXPECT_FALSE(page->n_xhq_gl_hint->isChecked());
    EXPECT_FALSE(hint.isVisible());
    pick(col_of(3) + 6);
    EXPECT_EQ(sel_cell(col_of(3) + 6).text, "6");
    EXPECT_FALSE(hint.isVisible());
    EXPECT_EQ(hint.clicked_value, 6);  // still made ready for the next showing
}

TEST_F(VerticalPicks, AnotherGameDropsThePicks) {
    ASSERT_NO_FATAL_FAILURE(show_page(150));
    page->n_xhq_gl_hint->trigger();
    pick(col_of(3) + 6);
    ASSERT_EQ(sel_cell(col_of(3) + 6).text, "6");
    // a data change alone keeps the pick
    window->receive(WM_DATACHANGED);
    ASSERT_EQ(sel_cell(col_of(3) + 6).text, "6");
    // a game change (then its data) drops it: the next drawing has none
    window->receive(WM_GAMECHANGED);
    window->receive(WM_DATACHANGED);
    EXPECT_EQ(sel_cell(col_of(3) + 6).text, "");
    EXPECT_EQ(sel_cell(col_of(3) + 6).tag, 0);
}

TEST_F(VerticalPicks, DistributionPicksAreColouredAndListsTakeNone) {
    ASSERT_NO_FATAL_FAILURE(show_page(150));
    const std::int32_t d = col_of(1);
    pick(d + 3);
    pick(d + 4);
    // fbd_jo: 0 for odd, 1 for even; spare colours 0 and 1
    EXPECT_EQ(sel_cell(d + 3).shape_brush_colour, rgb(166, 202, 240));
    EXPECT_EQ(sel_cell(d + 4).shape_brush_colour, rgb(255, 142, 98));
    EXPECT_FALSE(xhq_to_gl_window().isVisible());  // the hint follows 走势图 picks only
    pick(col_of(2));
    EXPECT_EQ(sel_cell(col_of(2)).text, "");
    EXPECT_TRUE(message_texts().empty());
}

TEST_F(VerticalPicks, FilterOfAListChartIsRefused) {
    ASSERT_NO_FATAL_FAILURE(show_page(150));
    right_click_item(2);
    page->n_ver_zsd_zq->trigger();
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"列表图暂不支持形成过滤条件。"}));
    EXPECT_EQ(selfzb_conds.count, 0);
}

TEST_F(VerticalPicks, FilterOfAFeatureItemExportsTheClassOfTheTickedLegend) {
    ASSERT_NO_FATAL_FAILURE(show_page(150));
    right_click_item(0);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_xtqz*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->e_zbmm->text(), "图一之百位奇偶");
        ASSERT_EQ(d->cb_xtqz->count(), 2);
        EXPECT_EQ(d->cb_xtqz->item(1)->text(), "1= 偶");
        d->cb_xtqz->item(1)->setCheckState(Qt::Checked);
        d->b_ok->click();
    });
    page->n_ver_zsd_zq->trigger();
    ASSERT_EQ(selfzb_conds.count, 1);
    const tselfzbnode& row = selfzb_conds.row(1);
    EXPECT_EQ(row.code, "jo(z_num1)");
    EXPECT_EQ(row.name, "图一之百位奇偶");
    // 偶 is class 1, although the item's values start at 3
    EXPECT_EQ(std::vector<std::int32_t>(row.allowed().begin(), row.allowed().end()), std::vector<std::int32_t>{1});
    EXPECT_EQ(message_texts(),
              (std::vector<std::string>{"过滤条件设置结果是：图一之百位奇偶 取值: 1 。现已添加到rizu的自定义指标中。"}));
}

TEST_F(VerticalPicks, FilterOfADistributionBuildsAHitCountCondition) {
    ASSERT_NO_FATAL_FAILURE(show_page(150));
    right_click_item(1);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_sjq_selfcond*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->e_caption->text(), "图一之分布");
        ASSERT_EQ(d->clb_hm->count(), 10);
        ASSERT_EQ(d->clb_gs->count(), 4);  // four formulas: hit counts 0..3
        EXPECT_EQ(d->clb_gs->item(3)->text(), "3");
        EXPECT_EQ(d->parts, (std::vector<std::string>{"z_num1", "z_num2", "z_num3"}));
        d->clb_hm->item(1)->setCheckState(Qt::Checked);
        d->clb_hm->item(5)->setCheckState(Qt::Checked);
        d->clb_gs->item(2)->setCheckState(Qt::Checked);
        d->clb_gs->item(0)->setCheckState(Qt::Checked);
        d->b_ok->click();
    });
    page->n_ver_zsd_zq->trigger();
    ASSERT_EQ(selfzb_conds.count, 1);
    const tselfzbnode& row = selfzb_conds.row(1);
    EXPECT_EQ(row.code, "combine_hmzh(0,0,3,z_num1,z_num2,z_num3,1,5)");
    EXPECT_EQ(row.name, "图一之分布：号码组（1,5）的出号个数");
    EXPECT_EQ(std::vector<std::int32_t>(row.allowed().begin(), row.allowed().end()), (std::vector<std::int32_t>{0, 2}));
}

// Every key typed stays in the box; 确定 reads the whole text and refuses
// what is no prediction of the zones, naming the box and quoting the text.
TEST_F(VerticalPicks, APredictionOfTwoDigitNumbersIsCheckedAgainstItsZones) {
    ASSERT_NO_FATAL_FAILURE(show_page(150));
    // the zones of 双色球: six numbers 1..33 and one of 1..16
    position_count = 6;
    main_min = 1;
    main_max = 33;
    extra_count = 1;
    extra_min = 1;
    extra_max = 16;
    int shown = 0;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_addpredict*>(w);
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->e_zh, "-3");
        EXPECT_EQ(d->e_zh->text().toStdString(), "-3");
        d->b_ok->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(box_mark(d->e_zh).isEmpty());
        d->e_zh->clear();
        QTest::keyClicks(d->e_zh, "01-02-03-04-05-34:16");
        EXPECT_EQ(d->e_zh->text().toStdString(), "01-02-03-04-05-34:16");
        d->b_ok->click();
        EXPECT_TRUE(d->isVisible());  // 34 is no red ball
        d->e_zh->setText("01-02-03-04-05-33:16");
        ++shown;
        d->b_ok->click();
    });
    page->n_ver_zsd_addpredict->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"预测号“-3”不能用：所有号码格不能为空或字符",
                                                         "预测号“01-02-03-04-05-34:16”不能用：第6个号码34不在1到33之间"}));
    ASSERT_EQ(working_draw_data.RecordCount(), 151);
    const draw_record& r = working_draw_data.Record(151);
    EXPECT_EQ(r.fields[0], 2111111111);
    const std::int32_t want[] = {1, 2, 3, 4, 5, 33, 16};
    for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(r.fields[k + 1], want[k]) << k;
}

TEST_F(VerticalPicks, OnTheShippedHistoryPicksOfEachKindShowWithTheHint) {
    tgrid_item& chart = chart_system->grids[0];
    chart.items[0] = titem_data_info{};
    chart.items[0].str_caption = "百位";
    chart.items[0].str_zb = "z_num1";
    chart.items[0].grid_style = 1;
    chart.items[0].zbqz_to = 9;
    chart.items[0].bln_ylz = true;
    chart.items[0].bln_zx = true;
    chart.items[2] = chart.items[0];
    chart.items[2].str_caption = "个位";
    chart.items[2].str_zb = "z_num3";
    chart.items[3] = titem_data_info{};
    chart.items[3].str_caption = "十位";
    chart.items[3].str_zb = "z_num2";
    chart.items[3].grid_style = 1;
    chart.items[3].tz_style = 1;
    chart.items[3].zbqz_to = 9;
    chart.items[4] = titem_data_info{};
    chart.items[4].str_caption = "和值";
    chart.items[4].str_zb = "z_hz";
    chart.items[4].zbqz_to = 27;
    chart.chart_item_count = 5;
    ASSERT_NO_FATAL_FAILURE(open_shipped_history());
    make_window();
    window->receive(WM_DATACHANGED);
    window->pc_redfxd->setCurrentWidget(window->ts_ver_zsd);
    show_window();
    page = window->ver_zsd_page;
    ASSERT_NE(page, nullptr);
    const t_s_grid& g = *window->ver_zsd_grid;
    for (std::int32_t r = 2; r < g.row_count && sel < 0; ++r)
        if (g.GetCellText(0, r) == "选号区") sel = r;
    ASSERT_GT(sel, 2);
    // the newest draw is the row above the selection row
    const std::int32_t n = working_draw_data.RecordCount();
    EXPECT_EQ(g.GetCellText(0, sel - 1), std::to_string(working_draw_data.Record(n).fields[0]));

    pick(col_of(0) + 5);
    pick(col_of(1) + 2);
    pick(col_of(1) + 7);
    pick(col_of(3) + 2);
    pick(col_of(2) + 3);
    EXPECT_EQ(sel_cell(col_of(0) + 5).text, "5");
    EXPECT_EQ(sel_cell(col_of(3) + 2).text, "偶");
    EXPECT_EQ(sel_cell(col_of(1) + 2).tag, 1);
    EXPECT_EQ(sel_cell(col_of(1) + 7).tag, 1);
    // fbd_jo: 7 odd (spare colour 0), 2 even (spare colour 1)
    EXPECT_EQ(sel_cell(col_of(1) + 7).shape_brush_colour, rgb(166, 202, 240));
    EXPECT_EQ(sel_cell(col_of(1) + 2).shape_brush_colour, rgb(255, 142, 98));
    Tf_xhq_to_gl& hint = xhq_to_gl_window();
    ASSERT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.e_zb->text().toStdString(), "图一之个位  z_num3");
    hint.b_add->click();

    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    if (dir == nullptr) return;
    // the hint window floats above the window: painted where it stands
    QApplication::processEvents();
    QImage shot = window->grab().toImage();
    {
        QPainter p(&shot);
        p.drawPixmap(hint.pos() - window->mapToGlobal(QPoint(0, 0)), hint.grab());
    }
    EXPECT_TRUE(shot.save(QString::fromUtf8(dir) + "/ver_zsd_picks_fc3d.png"));
}

}  // namespace
}  // namespace luvaro
