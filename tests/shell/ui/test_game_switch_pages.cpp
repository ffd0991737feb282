// A game switch through 彩种选择 with every module window built: afterwards
// each window shows the new game's data, or nothing until it runs again, and
// switching back shows the first game's again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ui/data_commands.h"
#include "app/ui/module_windows.h"
#include "app/ui/tf_main.h"
#include "app/ui/transform_commands.h"
#include "data/data_globals.h"
#include "dankill/ui/tf_fazh.h"
#include "dankill/ui/tf_tdsh.h"
#include "combination/ui/number_group_page.h"
#include "combination/ui/tail_group_page.h"
#include "combination/ui/tf_zh.h"
#include "data/ui/tf_cpstyle.h"
#include "forecast/chase_plans.h"
#include "shell/user_data_stores.h"
#include "shell/chart_system.h"
#include "shipped_main_window.h"
#include "support/ui/modal_dialogs.h"
#include "trend/distribution_chart.h"
#include "trend/ui/conversion_page.h"
#include "trend/ui/distribution_page.h"
#include "trend/ui/extended_series_pages.h"
#include "trend/ui/indicator_combination_page.h"
#include "trend/ui/indicator_trend_page.h"
#include "trend/ui/number_matrix_page.h"
#include "trend/ui/vertical_chart_page.h"

using namespace luvaro;

namespace {

using test::when_modal;

const QString dankill_hint =
    "单击上面表格中的某一行，在这里便可显示相\n应期的杀号列表。单击预测期一行，便可显示\n对未来的杀号情况。";

// The shipped folder (福彩3D current) with the data and transform commands.
class GameSwitchPages : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped([](Tf_main& m) {
            install_data_commands(m);
            install_transform_commands(m);
        });
    }
    // 彩种选择 with game index chosen, 追号攻略 in front.
    void switch_to(int index) {
        window_->run_command("n_zhgl");
        choose_game(index);
    }
    void show_trend_page(QWidget* sheet) {
        window_->run_command("n_fxd");
        QApplication::processEvents();
        f_fxd->pc_redfxd->setCurrentWidget(sheet);
        QApplication::processEvents();
    }
    static std::vector<std::string> combination_boxes() {
        std::vector<std::string> out;
        for (QLineEdit* e : f_fxd->zbzhfx_page->e_zbzhfx) out.push_back(e->text().toStdString());
        return out;
    }
    static std::vector<std::string> tree_leaves(const QTreeWidget* tree) {
        std::vector<std::string> out;
        for (int g = 0; g < tree->topLevelItemCount(); ++g)
            for (int k = 0; k < tree->topLevelItem(g)->childCount(); ++k)
                out.push_back(tree->topLevelItem(g)->child(k)->text(0).toStdString());
        return out;
    }
    static bool contains(const std::vector<std::string>& v, const std::string& s) {
        return std::ranges::find(v, s) != v.end();
    }
    // A chase plan of 福彩3D (the shipped folder has none), selected and run.
    static void plan_item_of_3d() {
        tzhgl_ssjh_item_data& it = ssjh_items.items[0];
        it.str_ssjh_mm = "胆码";
        it.str_ssjh_item_type = "不定位胆码";
        it.a_str_ssjh_gs[0] = "3581";
        it.i_ssjh_hmgs = 3;
        it.i_ssjh_zq = 3;
        it.i_ssjh_qs = 20;
        f_zhgl->relist_items();
        f_zhgl->select_item(0);
    }
    // Runs 不定位杀号 and lists its forecast row in the memo.
    static void list_dankill_forecast() {
        dankill_panel& pn = f_tdsh->panel(panel_kind::hmsh);
        pn.b_start->click();
        QApplication::processEvents();
        ASSERT_GT(pn.model->rowCount(), 0);
        emit pn.sg->pressed(pn.model->index(pn.model->rowCount() - 1, 0));
    }
    // What the pages show that belongs to one game or the other.
    void expect_pages_of(const std::string& game, const char* first, const char* second) {
        SCOPED_TRACE(game);
        const std::string caption = std::string(first) + "    z_num1";
        // the caption names the game
        EXPECT_EQ(window_->windowTitle().toStdString(), game + "(原始数据)");

        // 分布图: the newest draws of this history, no pick of the other game
        show_trend_page(f_fxd->ts_fbd);
        t_s_grid& grid = *f_fxd->fbd_grid;
        const std::int32_t count = working_draw_data.RecordCount();
        EXPECT_GE(count - grid.top_record, 5) << "rows from " << grid.top_record << " of " << count;
        EXPECT_TRUE(distribution_marked_numbers(grid).empty());

        // 转换法杀值: the tables wait for a run; the indicators by this game's names
        conversion_page& zhb = *f_fxd->zhb_page;
        EXPECT_EQ(zhb.zhb1_model->rowCount(), 0);
        EXPECT_EQ(zhb.kill_model->rowCount(), 0);
        EXPECT_FALSE(zhb.b_zhb1_filter->isEnabled());
        EXPECT_EQ(zhb.cb_zhb1_zb->text().trimmed().toStdString(), caption);
        EXPECT_EQ(zhb.cb_zhb1sh_zb->text().toStdString(), caption);
        // every column that shows has its caption: the indicator's is the indicator in the box
        EXPECT_EQ(zhb.zhb1_model->header(2).toStdString(), first);
        for (int c = 0; c < zhb.kill_model->columnCount(); ++c) {
            if (!zhb.sg_shaccozhb1->isColumnHidden(c)) {
                EXPECT_FALSE(zhb.kill_model->headerData(c, Qt::Horizontal).toString().isEmpty()) << c;
            }
        }
        EXPECT_EQ(zhb.kill_model->headerData(3, Qt::Horizontal).toString().toStdString(), first);
        EXPECT_EQ(zhb.sg_shaccozhb1->isColumnHidden(2), first == std::string("百位"));
        // 指标组合 and 扩展系列二 name the positions as this game does
        const std::vector<std::string> boxes = combination_boxes();
        EXPECT_EQ(boxes[0], std::string(first) + " z_num1");
        EXPECT_EQ(boxes[1], std::string(second) + " z_num2");
        EXPECT_EQ(f_fxd->extend2_page->e_zbfq_zb->text().toStdString(), std::string(first) + "      z_num1");

        // 指标走势 lists this game's indicators and draws the first of them
        show_trend_page(f_fxd->ts_zbzs);
        indicator_trend_page& zbzs = *f_fxd->zbzs_page;
        const std::vector<std::string> leaves = tree_leaves(zbzs.tv_zbzs);
        EXPECT_TRUE(contains(leaves, first));
        EXPECT_FALSE(contains(leaves, first == std::string("百位") ? "红号一" : "百位"));
        EXPECT_EQ(zbzs.zbzs_chart().last_index, count);
        zbzs.b_zbzs_refresh->click();
        EXPECT_EQ(zbzs.zbzs_chart().last_index, count);

        // 预测集锦: no result of the other game to hand on
        EXPECT_EQ(f_predict->sg_dz->model()->rowCount(), 0);
        EXPECT_FALSE(f_predict->b_dz_tjz->isEnabled());
        EXPECT_FALSE(f_predict->n_dz_tj->isEnabled());
        EXPECT_EQ(f_predict->sg_mldz->model()->rowCount(), 0);
        EXPECT_EQ(f_predict->sg_mlszh->model()->rowCount(), 0);

        // 不定位杀号: the memo says how to fill it
        EXPECT_EQ(f_tdsh->panel(panel_kind::hmsh).m_hm->toPlainText(), dankill_hint);
        EXPECT_EQ(f_tdsh->panel(panel_kind::hmsh).model->rowCount(), 0);
    }
};

TEST_F(GameSwitchPages, EveryPageShowsTheNewGameOrNothingAfterASwitchAndBack) {
    // 福彩3D: the data caption once 数据变换荐杀 has been used
    when_modal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    window_->run_command("n_sjbh");
    ASSERT_EQ(window_->windowTitle().toStdString(), "福彩3D(原始数据)");

    // every module window built and holding something of 福彩3D
    for (const char* page : {"n_zh", "n_tjq", "n_moredb", "n_tdsh", "n_predict", "n_zhgl", "n_zbpx", "n_set"})
        window_->run_command(page);
    show_trend_page(f_fxd->ts_fbd);
    const std::int32_t count_3d = working_draw_data.RecordCount();
    ASSERT_GT(count_3d, 5000);
    ASSERT_GT(f_fxd->fbd_grid->top_record, 3492 + 5);
    distribution_toggle_mark(*f_fxd->fbd_grid, 3);
    distribution_toggle_mark(*f_fxd->fbd_grid, 7);
    f_fxd->fbd_page->refresh_fbd();
    ASSERT_EQ(distribution_marked_numbers(*f_fxd->fbd_grid), (std::vector<std::int32_t>{3, 7}));
    show_trend_page(f_fxd->ts_zhb);
    f_fxd->zhb_page->b_zhb1_refreshClick();
    ASSERT_EQ(f_fxd->zhb_page->zhb1_model->rowCount(), count_3d);
    ASSERT_EQ(f_fxd->zhb_page->cb_zhb1_zb->text().trimmed().toStdString(), "百位    z_num1");
    show_trend_page(f_fxd->ts_zbzhfx);
    ASSERT_EQ(combination_boxes()[2], "个位 z_num3");
    show_trend_page(f_fxd->ts_zbzs);
    ASSERT_EQ(f_fxd->zbzs_page->zbzs_chart().last_index, count_3d);
    window_->run_command("n_predict");
    f_predict->pc_predict->setCurrentWidget(f_predict->ts_dz);
    f_predict->b_dz_startClick();
    ASSERT_GT(f_predict->sg_dz->model()->rowCount(), 0);
    ASSERT_TRUE(f_predict->n_dz_tj->isEnabled());
    window_->run_command("n_tdsh");
    ASSERT_NO_FATAL_FAILURE(list_dankill_forecast());
    ASSERT_NE(f_tdsh->panel(panel_kind::hmsh).m_hm->toPlainText(), dankill_hint);
    window_->run_command("n_zhgl");
    plan_item_of_3d();
    ASSERT_FALSE(f_zhgl->m_ssjh->toPlainText().isEmpty());

    // 双色球
    ASSERT_NO_FATAL_FAILURE(switch_to(2));
    EXPECT_EQ(working_draw_data.RecordCount(), 3492);
    // 追号攻略 in front: 双色球 has no plan, so no formula and no report
    EXPECT_EQ(f_zhgl->lb_ssjh_item_style->count(), 0);
    EXPECT_EQ(f_zhgl->e_ssjh_gs->text(), "");
    EXPECT_EQ(f_zhgl->m_ssjh->toPlainText(), "");
    EXPECT_EQ(f_zhgl->m_zh_result->toPlainText(), "");
    expect_pages_of("双色球", "红号一", "红号二");
    // 魔力断组 is for three digits: it says so and offers nothing
    f_predict->b_dz_startClick();
    EXPECT_FALSE(f_predict->n_dz_tj->isEnabled());

    // back to 福彩3D: the first game's again
    show_trend_page(f_fxd->ts_fbd);
    distribution_toggle_mark(*f_fxd->fbd_grid, 20);
    window_->run_command("n_tdsh");
    ASSERT_NO_FATAL_FAILURE(list_dankill_forecast());
    ASSERT_NO_FATAL_FAILURE(switch_to(0));
    EXPECT_EQ(working_draw_data.RecordCount(), count_3d);
    // 追号攻略 in front: the plan of 福彩3D with its formula, run again
    EXPECT_EQ(f_zhgl->e_ssjh_gs->text(), "3581");
    EXPECT_FALSE(f_zhgl->m_ssjh->toPlainText().isEmpty());
    expect_pages_of("福彩3D", "百位", "十位");
}

// A plan report of the game before is never seen beside the new game's plan
// while 追号攻略 is out of sight.
TEST_F(GameSwitchPages, TheChasePageOutOfSightDropsTheReportOfTheGameBefore) {
    window_->run_command("n_zhgl");
    plan_item_of_3d();
    ASSERT_FALSE(f_zhgl->m_ssjh->toPlainText().isEmpty());
    window_->run_command("n_fxd");
    when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_cpstyle*>(w);
        ASSERT_NE(d, nullptr);
        d->rb[2]->click();
        d->b_ok->click();
    });
    window_->run_command("n_cpstyle");
    ASSERT_EQ(current_game, 2);
    // the new history stands at its newest draw
    EXPECT_EQ(working_draw_data.RecNo(), working_draw_data.RecordCount());
    EXPECT_FALSE(f_zhgl->isVisible());
    EXPECT_EQ(f_zhgl->lb_ssjh_item_style->count(), 0);
    EXPECT_EQ(f_zhgl->e_ssjh_gs->text(), "");
    EXPECT_EQ(f_zhgl->m_ssjh->toPlainText(), "");
    EXPECT_EQ(f_zhgl->m_zh_result->toPlainText(), "");
    // a plan of 双色球 shows its own formula at once, its report once it runs
    tzhgl_ssjh_item_data& it = ssjh_items.items[0];
    it.str_ssjh_mm = "红胆";
    it.str_ssjh_item_type = "不定位胆码";
    it.a_str_ssjh_gs[0] = "z_hz";
    working_draw_data.Last();
    f_zhgl->WMGameChanged();
    EXPECT_EQ(working_draw_data.RecNo(), working_draw_data.RecordCount());
    EXPECT_EQ(f_zhgl->lb_ssjh_item_style->count(), 1);
    EXPECT_EQ(f_zhgl->e_ssjh_gs->text(), "z_hz");
    EXPECT_EQ(f_zhgl->m_ssjh->toPlainText(), "");
}

// The switch made while 指标走势 is in front draws the new game's first
// indicator at once, and 刷新 draws it again.
TEST_F(GameSwitchPages, TheIndicatorTrendInFrontDrawsTheNewGame) {
    show_trend_page(f_fxd->ts_zbzs);
    show_trend_page(f_fxd->ts_zbzs);
    indicator_trend_page& zbzs = *f_fxd->zbzs_page;
    ASSERT_EQ(zbzs.selected_indicator()->caption, "百位");
    when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_cpstyle*>(w);
        ASSERT_NE(d, nullptr);
        d->rb[2]->click();
        d->b_ok->click();
    });
    window_->run_command("n_cpstyle");
    QApplication::processEvents();
    ASSERT_EQ(current_game, 2);
    ASSERT_TRUE(zbzs.isVisible());
    ASSERT_TRUE(zbzs.selected_indicator().has_value());
    EXPECT_EQ(zbzs.selected_indicator()->caption, "红号一");
    EXPECT_EQ(zbzs.zbzs_chart().last_index, 3492);
    EXPECT_NE(zbzs.m_zbzs_tj->toPlainText().indexOf("红号一"), -1);
    zbzs.b_zbzs_refresh->click();
    EXPECT_EQ(zbzs.zbzs_chart().last_index, 3492);
    EXPECT_NE(zbzs.m_zbzs_tj->toPlainText().indexOf("红号一"), -1);
}

// 方案综合 is a window of the main window's: above it, centred on it and on
// the screen; a switch to 双色球 leaves none of 福彩3D's results in it.
TEST_F(GameSwitchPages, TheSchemeWindowFollowsTheSwitchAndStaysOverItsOwner) {
    window_->run_command("n_tdsh");
    ASSERT_NO_FATAL_FAILURE(list_dankill_forecast());
    dankill_panel& pn = f_tdsh->panel(panel_kind::hmsh);
    QAction* open = nullptr;
    for (QAction* a : pn.pm->actions())
        if (a->text() == "方案综合") open = a;
    ASSERT_NE(open, nullptr);
    open->trigger();
    QApplication::processEvents();
    ASSERT_NE(f_fazh, nullptr);
    Tf_fazh& f = *f_fazh;
    ASSERT_TRUE(f.isVisible());
    // the main window owns it as a dialog: the desktop keeps it above its owner
    EXPECT_EQ(f.parentWidget(), window_.get());
    EXPECT_TRUE(f.isWindow());
    EXPECT_EQ(f.windowType(), Qt::Dialog);
    ASSERT_NE(f.windowHandle(), nullptr);
    EXPECT_EQ(f.windowHandle()->transientParent(), window_->windowHandle());
    // whole on the screen, centred on the main window
    const QRect area = window_->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(f.frameGeometry())) << f.frameGeometry().x() << "," << f.frameGeometry().y() << " "
                                                  << f.frameGeometry().width() << "x" << f.frameGeometry().height();
    EXPECT_LE(std::abs(f.geometry().center().x() - window_->geometry().center().x()), 1)
        << "area " << area.x() << "," << area.y() << " " << area.width() << "x" << area.height() << "; main "
        << window_->geometry().x() << "," << window_->geometry().y() << " " << window_->width() << "x"
        << window_->height() << "; 方案综合 " << f.geometry().x() << "," << f.geometry().y() << " " << f.width() << "x"
        << f.height();
    EXPECT_LE(std::abs(f.geometry().center().y() - window_->geometry().center().y()), 1)
        << "方案综合 " << f.geometry().y() << " " << f.height();

    const std::int32_t count_3d = working_draw_data.RecordCount();
    ASSERT_EQ(f.cb_fabj_ycq->count(), count_3d + 1);
    ASSERT_EQ(f.fabj_model->rowCount(), 12);
    f.PageControl1->setCurrentWidget(f.ts_fazh);
    ASSERT_GT(f.fazh_model->rowCount(), 0);

    ASSERT_NO_FATAL_FAILURE(switch_to(2));
    // the issues are 双色球's, the results gone until 更新
    ASSERT_EQ(working_draw_data.RecordCount(), 3492);
    EXPECT_EQ(f.cb_fabj_ycq->count(), 3492 + 1);
    EXPECT_EQ(f.cb_fabj_ycq->currentText(), "预测期");
    EXPECT_EQ(f.cb_fazh_qsq->count(), 3492);
    EXPECT_EQ(f.cb_fazh_qsq->itemText(3491).toInt(), working_draw_data.Record(3492).fields[0]);
    EXPECT_EQ(f.fabj_model->rowCount(), 0);
    EXPECT_EQ(f.fazh_model->rowCount(), 0);

    // and back: 福彩3D's issues, nothing of 双色球's
    f.b_fazh_refresh->click();
    ASSERT_GT(f.fazh_model->rowCount(), 0);
    ASSERT_NO_FATAL_FAILURE(switch_to(0));
    EXPECT_EQ(f.cb_fabj_ycq->count(), count_3d + 1);
    EXPECT_EQ(f.fazh_model->rowCount(), 0);
}

// rizu's bet type: 双色球 bets 组六 only; back on 福彩3D each bet type the
// player had is chosen again.
TEST_F(GameSwitchPages, EachGameGetsBackItsBetTypeAfterARoundTrip) {
    window_->run_command("n_zh");
    QApplication::processEvents();
    ASSERT_NE(f_zh, nullptr);
    Tf_zh& zh = *f_zh;
    for (QRadioButton* start : {zh.rb_dx, zh.rb_z3, zh.rb_zx}) {
        SCOPED_TRACE(start->text().toStdString());
        start->click();
        ASSERT_TRUE(start->isChecked());
        ASSERT_NO_FATAL_FAILURE(choose_game(2));
        EXPECT_TRUE(zh.rb_z6->isChecked());
        EXPECT_FALSE(zh.rb_dx->isEnabled());
        EXPECT_FALSE(zh.rb_zx->isEnabled());
        EXPECT_FALSE(zh.rb_z3->isEnabled());
        ASSERT_NO_FATAL_FAILURE(choose_game(0));
        EXPECT_TRUE(start->isChecked());
        EXPECT_TRUE(zh.rb_dx->isEnabled());
        EXPECT_TRUE(zh.rb_zx->isEnabled());
        EXPECT_TRUE(zh.rb_z3->isEnabled());
    }
}

// At the least size: a kill forecast handed over from 不定位杀号 while rizu
// was scrolled to its foot (where its page scrolls at all) shows 出号设置
// with its tab bar and the line handed over in view. (On the shipped 双色球 the panel's
// forecast, 0, is no number of the game: nothing is handed over there.)
TEST_F(GameSwitchPages, AHandOverShowsTheTabBarAndTheNewLineAtTheLeastSize) {
    for (const int game : {0}) {
        SCOPED_TRACE(game);
        if (game != current_game) {
            ASSERT_NO_FATAL_FAILURE(switch_to(game));
        }
        window_->showNormal();
        window_->resize(800, 560);
        window_->run_command("n_zh");
        QApplication::processEvents();
        ASSERT_NE(f_zh, nullptr);
        QScrollArea* area = nullptr;
        for (QWidget* w = f_zh->parentWidget(); w != nullptr && area == nullptr; w = w->parentWidget())
            area = qobject_cast<QScrollArea*>(w);
        ASSERT_NE(area, nullptr);
        // scrolled to its foot where the page is taller than the window
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        f_zh->PageControl2->setCurrentIndex(0);
        QApplication::processEvents();

        window_->run_command("n_tdsh");
        ASSERT_NO_FATAL_FAILURE(list_dankill_forecast());
        dankill_panel& pn = f_tdsh->panel(panel_kind::hmsh);
        QPushButton* convert = pn.sheet->findChild<QPushButton*>("b_hmsh_convtocond");
        ASSERT_NE(convert, nullptr);
        convert->click();
        QApplication::processEvents();

        ASSERT_EQ(window_->pages().active(), module_page::zh);
        QWidget* page = f_zh->PageControl2->currentWidget();
        ASSERT_TRUE(page == f_zh->ts_zh_selfcond_ws || page == f_zh->ts_zh_selfcond);
        QListWidget* list =
            page == f_zh->ts_zh_selfcond_ws ? f_zh->ts_zh_selfcond_ws->lb_wsset : f_zh->ts_zh_selfcond->lb_selfcond;
        ASSERT_GT(list->count(), 0);
        const QRect view = area->viewport()->rect();
        QTabBar* bar = f_zh->PageControl2->tabBar();
        const QRect bar_rect(bar->mapTo(area->viewport(), QPoint(0, 0)), bar->size());
        EXPECT_TRUE(view.contains(bar_rect.topLeft()) && view.contains(bar_rect.bottomLeft()))
            << "tab bar at y " << bar_rect.y() << ".." << bar_rect.bottom() << " of " << view.height();
        QListWidgetItem* newest = list->item(list->count() - 1);
        const QRect in_list = list->visualItemRect(newest);
        EXPECT_TRUE(list->viewport()->rect().contains(in_list)) << "the line is scrolled out of its list";
        const QRect line(list->viewport()->mapTo(area->viewport(), in_list.topLeft()), in_list.size());
        EXPECT_TRUE(view.contains(line.topLeft()) && view.contains(line.bottomLeft()))
            << "new line at y " << line.y() << ".." << line.bottom() << " of " << view.height();
        EXPECT_EQ(list->currentItem(), newest);
    }
}

// rizu's 常用指标 offers a sideways scroll bar only when its table is wider
// than its place, and then the bar scrolls: at 1280x800 and at the least
// size, on both games.
TEST_F(GameSwitchPages, TheCommonIndicatorsScrollSidewaysOnlyWhenTheyDoNotFit) {
    for (const int game : {0, 2}) {
        if (game != current_game) {
            ASSERT_NO_FATAL_FAILURE(switch_to(game));
        }
        for (const QSize size : {QSize(1264, 760), QSize(800, 560)}) {
            SCOPED_TRACE(std::to_string(game) + " " + std::to_string(size.width()));
            window_->showNormal();
            window_->resize(size);
            window_->run_command("n_zh");
            QApplication::processEvents();
            ASSERT_NE(f_zh, nullptr);
            QTabWidget* tabs = nullptr;
            for (QWidget* w = f_zh->ts_loadzb->parentWidget(); w != nullptr && tabs == nullptr; w = w->parentWidget())
                tabs = qobject_cast<QTabWidget*>(w);
            ASSERT_NE(tabs, nullptr);
            tabs->setCurrentWidget(f_zh->ts_loadzb);
            QApplication::processEvents();
            ASSERT_TRUE(f_zh->i_loadzb->isVisible());
            QScrollBar* bar = f_zh->sb_loadzb_h;
            EXPECT_EQ(bar->isVisible(), bar->maximum() > bar->minimum())
                << "range " << bar->minimum() << ".." << bar->maximum() << ", table " << f_zh->i_loadzb->width() << " wide";
            if (size.width() == 1264) {
                EXPECT_FALSE(bar->isVisible()) << "the table does not fit 1280 pixels";
            }
        }
    }
}

// With LUVARO_SCREENSHOT_DIR set: 行列式 in 2 X 5, 纵向走势 with the sum's
// long omissions, then 分布图, 指标走势 and 转换法杀值 after a switch to 双色球.
TEST_F(GameSwitchPages, Screenshots) {
    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    if (dir == nullptr) GTEST_SKIP() << "LUVARO_SCREENSHOT_DIR not set";
    const auto shot = [this, dir](const char* name) {
        QApplication::processEvents();
        EXPECT_TRUE(window_->grab().toImage().save(QString::fromUtf8(dir) + "/" + name));
    };
    when_modal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    window_->run_command("n_sjbh");
    // the pages are built at their first showing
    show_trend_page(f_fxd->ts_hns);
    show_trend_page(f_fxd->ts_hns);
    f_fxd->hns_page->rb_25->click();
    shot("matrix_2x5.png");

    tgrid_admin& g = *chart_system;
    g.class_names[0] = "和值";
    g.class_count = 1;
    g.grids[0].str_grid_mm = "和值遗漏";
    g.grids[0].items[0].str_caption = "和值";
    g.grids[0].items[0].str_zb = "z_hz";
    g.grids[0].items[0].grid_style = 1;
    g.grids[0].items[0].zbqz_to = 27;
    g.grids[0].items[0].bln_ylz = true;
    g.grids[0].chart_item_count = 1;
    g.grid_count = 1;
    show_trend_page(f_fxd->ts_ver_zsd);
    f_fxd->ver_zsd_page->fill_tv_grid();
    QTreeWidget* tree = f_fxd->ver_zsd_page->tv_grid;
    if (tree->topLevelItemCount() > 0 && tree->topLevelItem(0)->childCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    f_fxd->ver_zsd_page->b_tv_grid_gxClick();
    shot("vertical_omissions.png");

    show_trend_page(f_fxd->ts_fbd);
    distribution_toggle_mark(*f_fxd->fbd_grid, 3);
    f_fxd->fbd_page->refresh_fbd();
    ASSERT_NO_FATAL_FAILURE(switch_to(2));
    shot("switch_ssq_chase.png");
    show_trend_page(f_fxd->ts_fbd);
    shot("switch_ssq_distribution.png");
    show_trend_page(f_fxd->ts_zbzs);
    shot("switch_ssq_indicator_trend.png");
    show_trend_page(f_fxd->ts_zhb);
    shot("switch_ssq_conversion.png");
    show_trend_page(f_fxd->ts_zbzhfx);
    shot("switch_ssq_combination.png");
}

}  // namespace
