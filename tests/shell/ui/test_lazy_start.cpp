// What start-up leaves for later: the stand-alone indicator analysis view is
// built when a window first asks for it, the one embedded in the trend
// analysis when that window first shows or is first read, and a page whose tab opens at start
// is laid out when the user first turns to it. Built or shown after a draw was
// added, each must show what it would have shown had it been ready at start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <fstream>
#include <iterator>
#include <QLayout>
#include <QTabWidget>
#include <memory>
#include <string>
#include <vector>

#include "analysis/formula_hand_over.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/condition_set_file.h"
#include "combination/ui/extend_links_page.h"
#include "combination/ui/tf_zh.h"
#include "controls/ui/tf_moredb.h"
#include "controls/ui/moredb_pairs_page.h"
#include "dankill/ui/tf_tdsh.h"
#include "data/data_globals.h"
#include "platform/change_messages.h"
#include "shell/shell_fixture.h"
#include "shell/shell_globals.h"
#include "app/ui/main_block.h"
#include "trend/ui/indicator_combination_page.h"
#include "app/ui/module_windows.h"
#include "app/ui/tf_main.h"

using namespace luvaro;

namespace {

// The draw after the 20 of the folder: issue 2009021, numbers 1 4 8.
void add_draw() {
    working_draw_data.Last();
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 2009021);
    working_draw_data.SetFieldValue(1, 1);
    working_draw_data.SetFieldValue(2, 4);
    working_draw_data.SetFieldValue(3, 8);
    f_main->BroadcastMessage(WM_DATACHANGED);
}

// The sum of each draw in field 10, charted over 0..27.
void chart_sums(Tf_zbpxz& view) {
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
        working_draw_data.SetRecNo(r);
        const draw_record& d = working_draw_data.Record(r);
        working_draw_data.Edit();
        working_draw_data.SetFieldValue(view.value_column, d.fields[1] + d.fields[2] + d.fields[3]);
    }
    view.qz_from = 0;
    view.qz_to = 27;
    view.zb_name = "和值";
    view.resize(900, 600);
    view.LoadIndicator();
}

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> items_of(const QComboBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
    return out;
}

class LazyStart : public test::shell_folder_test {
protected:
    void SetUp() override {
        shell_folder_test::SetUp();
        write_program_folder(20, false);
        copy_shipped_pictures();
    }
    void open_window() {
        window_ = std::make_unique<Tf_main>();
        offer_standalone_zbpxz(window_.get());
        window_->resize(1024, 700);
        window_->show();
        QApplication::processEvents();
    }
    void close_window() {
        offer_standalone_zbpxz(nullptr);
        window_.reset();
    }
    void TearDown() override {
        close_window();
        shell_folder_test::TearDown();
    }

    struct rizu_picture {
        QImage page;
        QImage indicator_table;
        std::vector<std::string> judging_issues;
    };
    rizu_picture take_rizu() const {
        QApplication::processEvents();
        return {f_zh->grab().toImage(), f_zh->i_loadzb->image(), items_of(f_zh->cb_glqh)};
    }

    struct tdsh_picture {
        QImage page;
        std::vector<std::string> start_issues;
        std::string start_issue;
        grid_model grid;
    };
    tdsh_picture take_tdsh() const {
        QApplication::processEvents();
        const dankill_panel& pn = f_tdsh->panel(panel_kind::hmsh);
        return {f_tdsh->grab().toImage(), items_of(pn.cb_qsq), pn.cb_qsq->currentText().toStdString(), pn.model->grid()};
    }

    std::unique_ptr<Tf_main> window_;
};

TEST_F(LazyStart, TheStandAloneViewIsBuiltOnFirstUseAndChartsTheHistoryOfThatMoment) {
    open_window();
    EXPECT_EQ(f_zbpxz, nullptr);  // start-up leaves it for later
    // The view as start-up used to build it, before the draw was added.
    Tf_zbpxz* early = make_standalone_zbpxz();
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(f_zbpxz, nullptr);

    add_draw();
    Tf_zbpxz* late = standalone_zbpxz();
    ASSERT_NE(late, nullptr);
    EXPECT_NE(late, early);
    EXPECT_EQ(f_zbpxz, late);
    EXPECT_EQ(standalone_zbpxz(), late);  // built once
    EXPECT_EQ(late->value_column, 10);
    EXPECT_TRUE(late->isWindow());
    EXPECT_FALSE(late->isVisible());
    EXPECT_EQ(late->parentWidget(), window_.get());

    chart_sums(*early);
    const std::vector<std::int32_t> early_issues = early->state.issues;
    const QImage early_page = early->grab().toImage();
    chart_sums(*late);
    ASSERT_EQ(late->state.issues.size(), 21u);
    EXPECT_EQ(late->state.issues.back(), 2009021);
    EXPECT_EQ(late->state.issues, early_issues);
    EXPECT_EQ(late->grab().toImage(), early_page);
    delete early;
}

TEST_F(LazyStart, WithoutAnOfferThereIsNoViewToBuild) {
    open_window();
    offer_standalone_zbpxz(nullptr);
    EXPECT_EQ(standalone_zbpxz(), nullptr);
}

// rizu opens with the first tabs but stays behind the chase page: shown first
// after a draw was added, it shows what a page shown at start shows after it.
TEST_F(LazyStart, APageFirstShownAfterADrawShowsWhatAPageShownAtStartShows) {
    open_window();
    window_->run_command("n_zh");  // in front from the start
    ASSERT_TRUE(f_zh->isVisible());
    window_->run_command("n_zhgl");
    add_draw();
    window_->run_command("n_zh");
    const rizu_picture at_start = take_rizu();
    close_window();

    open_window();
    ASSERT_FALSE(f_zh->isVisible());
    add_draw();
    window_->run_command("n_zh");  // in front for the first time
    ASSERT_TRUE(f_zh->isVisible());
    const rizu_picture later = take_rizu();

    ASSERT_EQ(later.judging_issues.size(), 22u);  // 21 draws and 未开奖期
    EXPECT_EQ(later.judging_issues[20], "2009021");
    EXPECT_EQ(later.judging_issues, at_start.judging_issues);
    EXPECT_EQ(later.indicator_table, at_start.indicator_table);
    EXPECT_EQ(later.page, at_start.page);
}

// 定胆杀号 opens behind the chase page: its panels wait for the page's first
// showing, and then show what panels built at start show after a draw was added.
TEST_F(LazyStart, TheDanKillPanelsAreBuiltWhenTheirPageFirstShows) {
    open_window();
    window_->run_command("n_tdsh");  // in front from the start
    ASSERT_TRUE(f_tdsh->isVisible());
    window_->run_command("n_zhgl");
    add_draw();
    window_->run_command("n_tdsh");
    const tdsh_picture at_start = take_tdsh();
    close_window();

    open_window();
    ASSERT_NE(f_tdsh, nullptr);
    EXPECT_EQ(f_tdsh->findChild<QTabWidget*>("pc_tdsh"), nullptr);  // start-up leaves it for later
    add_draw();
    EXPECT_EQ(f_tdsh->findChild<QTabWidget*>("pc_tdsh"), nullptr);  // a change message builds nothing
    window_->run_command("n_tdsh");  // in front for the first time
    ASSERT_TRUE(f_tdsh->isVisible());
    ASSERT_NE(f_tdsh->pc_tdsh, nullptr);
    EXPECT_TRUE(f_tdsh->pc_tdsh->isVisible());
    EXPECT_EQ(f_tdsh->completed_runs(), 1);  // the panel in front ran once
    const tdsh_picture later = take_tdsh();

    // 20 draws and the added one; the default start covers the last 50, so all.
    ASSERT_EQ(later.start_issues.size(), 21u);
    EXPECT_EQ(later.start_issues[20], "2009021");
    EXPECT_EQ(later.start_issue, later.start_issues[0]);
    EXPECT_GT(later.grid.rows, 0);
    EXPECT_EQ(later.start_issues, at_start.start_issues);
    EXPECT_EQ(later.start_issue, at_start.start_issue);
    EXPECT_EQ(later.grid.cols, at_start.grid.cols);
    EXPECT_EQ(later.grid.cells, at_start.grid.cells);
    EXPECT_EQ(later.page, at_start.page);
}

// Code that reads a panel before the page was ever shown gets the panels
// built in place, without a run.
TEST_F(LazyStart, ReadingADanKillPanelBuildsThePanels) {
    open_window();
    ASSERT_FALSE(f_tdsh->content_built());
    dankill_panel& pn = f_tdsh->panel(panel_kind::hmsh);
    EXPECT_TRUE(f_tdsh->content_built());
    ASSERT_NE(pn.cb_qsq, nullptr);
    ASSERT_NE(f_tdsh->pc_tdsh, nullptr);
    EXPECT_EQ(f_tdsh->pc_tdsh->indexOf(pn.sheet), 0);
    EXPECT_EQ(pn.cb_qsq->count(), 20);
    EXPECT_FALSE(f_tdsh->isVisible());
    EXPECT_EQ(f_tdsh->completed_runs(), 0);
    window_->run_command("n_tdsh");
    EXPECT_EQ(&f_tdsh->panel(panel_kind::hmsh), &pn);  // built once
    EXPECT_EQ(f_tdsh->completed_runs(), 1);
}

// rizu's pages wait until it first shows; the run's end still saves its
// conditions. Never shown, the page saves what a page built at start saves,
// a game change it heard and a condition another window handed over included.
TEST_F(LazyStart, TheConditionsSavedAtExitDoNotDependOnWhetherRizuWasShown) {
    const std::int32_t values[] = {3, 4};
    const auto run = [&](bool show_rizu) {
        open_window();
        EXPECT_FALSE(f_zh->content_built());  // behind the chase page at start
        if (show_rizu) {
            window_->run_command("n_zh");
            window_->run_command("n_zhgl");
        }
        f_main->BroadcastMessage(WM_GAMECHANGED);
        EXPECT_TRUE(hand_formula_condition({"和值", "z_hz", true, values}));
        EXPECT_EQ(f_zh->content_built(), show_rizu);
        f_zh->SaveConditionSet(exit_set_file());  // as the end of the run does
        std::string saved = bytes_of(exit_set_file());
        close_window();
        return saved;
    };
    const std::string shown = run(true);
    const std::string never_shown = run(false);
    ASSERT_FALSE(never_shown.empty());
    EXPECT_NE(never_shown.find("z_hz"), std::string::npos);
    EXPECT_EQ(never_shown, shown);
}

// The trend analysis pages wait for their window's first showing too, and
// then list and show what pages built at start show after a draw was added.
TEST_F(LazyStart, TheTrendPagesAreBuiltWhenTheirWindowFirstShows) {
    struct fxd_picture {
        QImage page;
        std::vector<std::string> from, start_from, kill_issues;
        int from_index, to_index, kill_index;
    };
    const auto take = [] {
        QApplication::processEvents();
        return fxd_picture{f_fxd->grab().toImage(),
                           items_of(f_fxd->cb_ver_zsd_from),
                           items_of(f_fxd->cb_fqyltb_startfrom),
                           items_of(f_fxd->combo_zhb_dyz_qs),
                           f_fxd->cb_ver_zsd_from->currentIndex(),
                           f_fxd->cb_ver_zsd_to->currentIndex(),
                           f_fxd->combo_zhb_dyz_qs->currentIndex()};
    };
    open_window();
    window_->run_command("n_fxd");  // in front from the start
    ASSERT_TRUE(f_fxd->isVisible());
    window_->run_command("n_zhgl");
    add_draw();
    window_->run_command("n_fxd");
    const fxd_picture at_start = take();
    close_window();

    open_window();
    ASSERT_NE(f_fxd, nullptr);
    EXPECT_FALSE(f_fxd->content_built());  // start-up leaves them for later
    EXPECT_EQ(f_fxd->zbzs_page, nullptr);
    add_draw();
    EXPECT_FALSE(f_fxd->content_built());  // a change message builds nothing
    window_->run_command("n_fxd");  // in front for the first time
    ASSERT_TRUE(f_fxd->isVisible());
    ASSERT_TRUE(f_fxd->content_built());
    EXPECT_TRUE(f_fxd->pc_redfxd->currentWidget()->isVisible());
    const fxd_picture later = take();

    ASSERT_EQ(later.from.size(), 21u);  // 20 draws and the added one
    EXPECT_EQ(later.from[20], "2009021");
    ASSERT_EQ(later.kill_issues.size(), 22u);  // and 未开奖期, chosen
    EXPECT_EQ(later.kill_index, 21);
    EXPECT_EQ(later.from, at_start.from);
    EXPECT_EQ(later.start_from, at_start.start_from);
    EXPECT_EQ(later.kill_issues, at_start.kill_issues);
    EXPECT_EQ(later.from_index, at_start.from_index);
    EXPECT_EQ(later.to_index, at_start.to_index);
    EXPECT_EQ(later.kill_index, at_start.kill_index);
    EXPECT_EQ(later.page, at_start.page);
    // a long list on a page behind is measured when it first shows, not by
    // every layout of the window before that
    EXPECT_EQ(f_fxd->zbzhfx_page->cb_zbzh_param[0]->sizeAdjustPolicy(), QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

// 更多图表 waits for its first showing too; shown after a draw was added,
// its first page and the range boxes of 相生相克 show what pages built at
// start show.
TEST_F(LazyStart, TheMoreChartsPagesAreBuiltWhenTheirWindowFirstShows) {
    struct moredb_picture {
        QImage page, pairs_page;
        std::vector<std::string> from, to;
        std::string from_choice, to_choice;
    };
    const auto take = [] {
        QApplication::processEvents();
        moredb_picture p;
        p.page = f_moredb->grab().toImage();
        f_moredb->pc_moredb->setCurrentWidget(f_moredb->ts_xsxk);
        QApplication::processEvents();
        p.pairs_page = f_moredb->grab().toImage();
        p.from = items_of(f_moredb->xsxk_page->cb_xsxk_from);
        p.to = items_of(f_moredb->xsxk_page->cb_xsxk_to);
        p.from_choice = f_moredb->xsxk_page->cb_xsxk_from->currentText().toStdString();
        p.to_choice = f_moredb->xsxk_page->cb_xsxk_to->currentText().toStdString();
        return p;
    };
    open_window();
    window_->run_command("n_moredb");
    ASSERT_TRUE(f_moredb->isVisible());
    window_->run_command("n_zhgl");
    add_draw();
    window_->run_command("n_moredb");
    const moredb_picture at_start = take();
    close_window();

    open_window();
    ASSERT_NE(f_moredb, nullptr);
    EXPECT_FALSE(f_moredb->content_built());  // start-up leaves them for later
    add_draw();
    EXPECT_FALSE(f_moredb->content_built());  // a change message builds nothing
    window_->run_command("n_moredb");  // in front for the first time
    ASSERT_TRUE(f_moredb->isVisible());
    ASSERT_TRUE(f_moredb->content_built());
    const moredb_picture later = take();

    ASSERT_EQ(later.from.size(), 21u);  // 20 draws and the added one
    EXPECT_EQ(later.from[20], "2009021");
    EXPECT_EQ(later.from, at_start.from);
    EXPECT_EQ(later.to, at_start.to);
    EXPECT_EQ(later.from_choice, at_start.from_choice);
    EXPECT_EQ(later.to_choice, at_start.to_choice);
    EXPECT_EQ(later.page, at_start.page);
    EXPECT_EQ(later.pairs_page, at_start.pairs_page);
}

// The builder's links to the trend pages are offered while the pages wait
// (drawing them builds nothing); following one builds the pages and opens it.
TEST_F(LazyStart, ABuilderLinkToATrendPageBuildsThePages) {
    open_window();
    f_zh->ensure_built();  // its page 扩展条件 draws the links
    auto* links = f_zh->findChild<extend_links_page*>();
    ASSERT_NE(links, nullptr);
    EXPECT_FALSE(f_fxd->content_built());
    for (const trend_link* link : links->links()) EXPECT_TRUE(link->isEnabled()) << link->page();
    emit links->l_hns->clicked();
    ASSERT_TRUE(f_fxd->content_built());
    EXPECT_TRUE(f_fxd->isVisible());
    EXPECT_EQ(f_fxd->pc_redfxd->currentWidget(), f_fxd->ts_hns);
    close_window();

    open_window();
    ASSERT_FALSE(f_fxd->content_built());
    QWidget* page = trend_analysis_page("ts_hns");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(f_fxd->content_built());
    EXPECT_EQ(page, f_fxd->ts_hns);
    EXPECT_EQ(f_fxd->cb_ver_zsd_from->count(), 20);  // the data it had not heard of
}

// The trend analysis page opens with the first tabs but behind the chase page:
// its embedded view waits for the page's first showing, and then charts what
// a view built at start-up charts after the draw was added.
TEST_F(LazyStart, TheEmbeddedViewIsBuiltWhenItsPageFirstShows) {
    open_window();
    ASSERT_NE(f_fxd, nullptr);
    EXPECT_EQ(f_fxd_zbpxz.built(), nullptr);  // start-up leaves it for later
    f_fxd->ensure_built();                    // the pages, not the view
    EXPECT_EQ(f_fxd_zbpxz.built(), nullptr);
    EXPECT_EQ(f_fxd->p_zbpxz->findChild<Tf_zbpxz*>(), nullptr);
    // The view as start-up used to build it, before the draw was added.
    auto* early = new Tf_zbpxz(f_fxd->p_zbpxz);
    early->value_column = 9;

    add_draw();
    EXPECT_EQ(f_fxd_zbpxz.built(), nullptr);  // a change message builds nothing
    window_->run_command("n_fxd");
    ASSERT_TRUE(f_fxd->isVisible());
    Tf_zbpxz* late = f_fxd_zbpxz.built();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->value_column, 9);
    EXPECT_EQ(late->parentWidget(), f_fxd->p_zbpxz);
    EXPECT_NE(late, early);
    EXPECT_GE(f_fxd->p_zbpxz->layout()->indexOf(late), 0);
    window_->run_command("n_zhgl");
    window_->run_command("n_fxd");
    EXPECT_EQ(f_fxd_zbpxz.built(), late);  // built once

    chart_sums(*late);
    ASSERT_EQ(late->state.issues.size(), 21u);
    EXPECT_EQ(late->state.issues.back(), 2009021);
    // The panel's layout sizes the view it holds (on grabbing it): the other
    // is given its size.
    const QImage late_page = late->grab().toImage();
    early->setFixedSize(late_page.size());
    chart_sums(*early);
    EXPECT_EQ(late->state.issues, early->state.issues);
    EXPECT_EQ(late_page, early->grab().toImage());
    delete early;
}

// Code that reads the view before its page was ever shown gets it built in
// place; once the window is gone there is nothing to build.
TEST_F(LazyStart, ReadingTheEmbeddedViewBuildsItInItsPanel) {
    open_window();
    ASSERT_EQ(f_fxd_zbpxz.built(), nullptr);
    ASSERT_NE(f_fxd_zbpxz, nullptr);
    EXPECT_EQ(f_fxd_zbpxz->parentWidget(), f_fxd->p_zbpxz);
    EXPECT_EQ(f_fxd_zbpxz->value_column, 9);
    EXPECT_FALSE(f_fxd->isVisible());
    close_window();
    EXPECT_EQ(f_fxd_zbpxz.built(), nullptr);
    EXPECT_EQ(f_fxd_zbpxz.get(), nullptr);
}

}  // namespace
