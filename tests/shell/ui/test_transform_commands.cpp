// 隔期处理 and 数据变换荐杀 from the main window: both close the indicator
// analysis view before their window opens, since that view reads the history
// these windows thin or transform.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "analysis/ui/tf_zbpxz.h"
#include "app/ui/data_commands.h"
#include "app/ui/tf_main.h"
#include "app/ui/transform_commands.h"
#include "dankill/dankill_schemes.h"
#include "dankill/ui/tf_tdsh.h"
#include "forecast/ui/tf_bh.h"
#include "forecast/ui/tf_jgcl.h"
#include "data/data_globals.h"
#include "platform/file_io.h"
#include "shell/shell_fixture.h"
#include "shipped_main_window.h"
#include "shell/shell_globals.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

class TransformCommands : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(install_transform_commands);
        view_ = std::make_unique<Tf_zbpxz>(nullptr);
        f_zbpxz = view_.get();
    }
    void TearDown() override {
        test::settle_modal_waiters();
        view_.reset();
        window_.reset();
        bh_style = 0;
        shipped_main_window_test::TearDown();
    }
    std::unique_ptr<Tf_zbpxz> view_;
};

TEST_F(TransformCommands, BothCommandsCloseTheIndicatorViewBeforeTheirWindowOpens) {
    for (const char* item : {"n_gqcl", "n_sjbh"}) {
        view_->show();
        ASSERT_TRUE(view_->isVisible());
        bool view_open_with_window = true;
        test::when_modal([this, &view_open_with_window](QWidget* w) {
            view_open_with_window = view_->isVisible();
            qobject_cast<QDialog*>(w)->reject();
        });
        window_->item(item)->trigger();
        test::settle_modal_waiters();
        EXPECT_FALSE(view_open_with_window) << item;
        EXPECT_FALSE(view_->isVisible()) << item;
    }
}

// 胆变荐杀 judges with the dan formulas of 定胆杀号's 不定位定胆 panel, also
// when that page was never shown (its panels not built): they are read from
// the scheme file then.
TEST_F(TransformCommands, TheDanSearchReadsTheDanSchemesWithoutTheDanWindow) {
    ASSERT_NE(f_tdsh, nullptr);
    ASSERT_FALSE(f_tdsh->content_built());
    std::fill(hmtd_formulas.begin(), hmtd_formulas.end(), std::string());
    std::vector<std::string> handed;
    test::when_modal([&handed](QWidget* w) {
        auto* d = qobject_cast<Tf_bh*>(w);
        ASSERT_NE(d, nullptr);
        handed = d->dan_formulas();
        d->reject();
    });
    window_->item("n_sjbh")->trigger();
    test::settle_modal_waiters();
    const std::string file = test::file_bytes(program_file("save/tdsh/hmtd0.txt"));
    ASSERT_FALSE(handed.empty());
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(handed.front(), file.substr(0, file.find_first_of("\r\n")));
    EXPECT_FALSE(f_tdsh->content_built());
}

// With 变换3 in force the window reopens on the history that style made, its
// forecast row kept, with 变换3 in the style box; the caption and the items
// follow the data in force, after 复原 too, and after a game change.
TEST_F(TransformCommands, ReopeningShowsTheDataInForceAndTheCaptionFollowsIt) {
    const auto last_drawn = [] {
        const draw_record& r = working_draw_data.Record(working_draw_data.RecordCount() - 1);
        return std::vector<std::int32_t>{r.fields[1], r.fields[2], r.fields[3]};
    };
    std::vector<std::int32_t> transformed;
    std::int32_t records = 0;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_bh*>(w);
        ASSERT_NE(d, nullptr);
        d->cb_bhstyle->setCurrentIndex(3);
        ASSERT_TRUE(d->cb_bhstyleChange());
        for (const int v : {1, 2, 3}) d->toggle_selection(v);
        d->n_xhtoycClick();
        records = working_draw_data.RecordCount();
        transformed = last_drawn();
        d->accept();
    });
    window_->item("n_sjbh")->trigger();
    test::settle_modal_waiters();
    ASSERT_GT(records, 1);
    const QString game = QString::fromStdString(game_table[current_game].name);
    EXPECT_EQ(window_->windowTitle(), game + "(变换数据3)");
    EXPECT_FALSE(window_->item("n_gxsjq")->isEnabled());
    EXPECT_FALSE(window_->item("n_gqcl")->isEnabled());

    int style_shown = -1;
    std::int32_t records_shown = 0;
    std::vector<std::int32_t> shown;
    QString forecast_cell;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_bh*>(w);
        ASSERT_NE(d, nullptr);
        style_shown = d->cb_bhstyle->currentIndex();
        records_shown = working_draw_data.RecordCount();
        shown = last_drawn();
        if (const QTableWidgetItem* c = d->sg_bhdb->item(records_shown, 0)) forecast_cell = c->text();
        if (const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR"); !dir.isEmpty()) {
            d->sg_bhdb->scrollToBottom();
            QApplication::processEvents();
            d->grab().save(QString::fromLocal8Bit(dir) + "/bh_reopened_style3.png");
        }
        d->accept();
    });
    window_->item("n_sjbh")->trigger();
    test::settle_modal_waiters();
    EXPECT_EQ(style_shown, 3);
    EXPECT_EQ(records_shown, records);
    EXPECT_EQ(shown, transformed);
    EXPECT_EQ(forecast_cell, "预测区");
    EXPECT_EQ(window_->windowTitle(), game + "(变换数据3)");

    // 复原: the draws as drawn; the caption and the items follow.
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_bh*>(w);
        ASSERT_NE(d, nullptr);
        d->Button1Click();
        d->accept();
    });
    window_->item("n_sjbh")->trigger();
    test::settle_modal_waiters();
    EXPECT_EQ(bh_style, 0);
    EXPECT_EQ(window_->windowTitle(), game + "(原始数据)");
    // (数据更新 has no command in this window: it stays greyed)
    EXPECT_TRUE(window_->item("n_gqcl")->isEnabled());
    EXPECT_TRUE(window_->item("n_cpdatainfo_gqcl")->isEnabled());

    // A game change rebuilds the history untransformed: no style is in force.
    bh_style = 3;
    window_->receive(WM_GAMECHANGED);
    EXPECT_EQ(bh_style, 0);
    EXPECT_EQ(window_->windowTitle(), game + "(原始数据)");
    EXPECT_TRUE(window_->item("n_gqcl")->isEnabled());
}

// 定胆杀号 open behind 数据变换荐杀 follows the data in force at once: with
// 变换1 applied its grid is the run on the transformed draws and its list
// the forecast row of that grid; after 复原 (the dialog still open) and
// after the dialog closed, the grid and list of the draws as drawn.
TEST_F(TransformCommands, TheDanKillPageFollowsEachTransformationWhileTheDialogIsOpen) {
    using cells = std::vector<std::vector<std::string>>;
    const auto cells_of = [](const QAbstractItemModel& m) {
        cells out;
        for (int r = 0; r < m.rowCount(); ++r) {
            out.emplace_back();
            for (int c = 0; c < m.columnCount(); ++c) out.back().push_back(m.index(r, c).data().toString().toStdString());
        }
        return out;
    };
    window_->run_command("n_tdsh");
    QApplication::processEvents();
    dankill_panel& pn = f_tdsh->panel(panel_kind::hmsh);
    pn.b_start->click();
    QApplication::processEvents();
    ASSERT_GT(pn.model->rowCount(), 2);
    // the forecast row (预测期) listed
    const auto list_forecast = [&pn] {
        int row = -1;
        for (int r = 0; r < pn.model->rowCount(); ++r)
            if (pn.model->index(r, 1).data().toString() == "预测期") row = r;
        EXPECT_GE(row, 0);
        emit pn.sg->pressed(pn.model->index(row, 0));
        return pn.m_hm->toPlainText().toStdString();
    };
    const cells drawn_grid = cells_of(*pn.model);
    const std::string drawn_list = list_forecast();
    ASSERT_FALSE(drawn_list.empty());
    ASSERT_EQ(drawn_list.find("单击上面表格"), std::string::npos) << "the hint, not a list";

    cells shown_transformed, run_transformed, shown_restored;
    std::string list_transformed, relisted_transformed, list_restored;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_bh*>(w);
        ASSERT_NE(d, nullptr);
        d->cb_bhstyle->setCurrentIndex(1);
        ASSERT_TRUE(d->cb_bhstyleChange());
        ASSERT_EQ(bh_style, 1);
        shown_transformed = cells_of(*pn.model);
        list_transformed = pn.m_hm->toPlainText().toStdString();
        // what a run of its own on the draws in force shows
        pn.b_start->click();
        QApplication::processEvents();
        run_transformed = cells_of(*pn.model);
        relisted_transformed = list_forecast();
        d->Button1Click();
        ASSERT_EQ(bh_style, 0);
        shown_restored = cells_of(*pn.model);
        list_restored = pn.m_hm->toPlainText().toStdString();
        d->accept();
    });
    window_->item("n_sjbh")->trigger();
    test::settle_modal_waiters();

    // 变换1 makes other kills: the page shows the run on the transformed draws
    ASSERT_NE(run_transformed, drawn_grid);
    EXPECT_EQ(shown_transformed, run_transformed);
    EXPECT_EQ(list_transformed, relisted_transformed);
    EXPECT_NE(list_transformed, drawn_list);
    // 复原 with the dialog still open: the draws as drawn again
    EXPECT_EQ(shown_restored, drawn_grid);
    EXPECT_EQ(list_restored, drawn_list);
    // and so it stays once the dialog closed and the page is in front again
    window_->run_command("n_tdsh");
    QApplication::processEvents();
    EXPECT_EQ(cells_of(*pn.model), drawn_grid);
    EXPECT_EQ(pn.m_hm->toPlainText().toStdString(), drawn_list);
}

}  // namespace

namespace {

// The data commands and the transformation together, as the program has them.
class TransformAndSwitch : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(+[](Tf_main& m) {
            install_data_commands(m);
            install_transform_commands(m);
        });
    }
    void TearDown() override {
        test::settle_modal_waiters();
        window_.reset();
        bh_style = 0;
        shipped_main_window_test::TearDown();
    }
    void apply_style(int style) {
        test::when_modal([style](QWidget* w) {
            auto* d = qobject_cast<Tf_bh*>(w);
            ASSERT_NE(d, nullptr);
            d->cb_bhstyle->setCurrentIndex(style);
            ASSERT_TRUE(d->cb_bhstyleChange());
            d->accept();
        });
        window_->item("n_sjbh")->trigger();
        test::settle_modal_waiters();
        ASSERT_EQ(bh_style, style);
    }
    // update and thinning, in the main menu and in the game status link's menu
    std::vector<bool> data_items() const {
        std::vector<bool> on;
        for (const char* name : {"n_gxsjq", "n_gqcl", "n_cpdatainfo_gqcl"}) on.push_back(window_->item(name)->isEnabled());
        return on;
    }
};

}  // namespace

// A switch made while a transformation is in force brings the new game's
// draws as drawn: the caption says so and update and thinning are offered
// again, in both menus; during the transformation neither menu offers them.
TEST_F(TransformAndSwitch, UpdateAndThinningFollowTheDataKindThroughAGameSwitch) {
    const std::vector<bool> all_on{true, true, true};
    const std::vector<bool> all_off{false, false, false};
    EXPECT_EQ(data_items(), all_on);
    apply_style(1);
    EXPECT_EQ(window_->windowTitle(), "福彩3D(变换数据1)");
    EXPECT_EQ(data_items(), all_off);

    choose_game(1);
    EXPECT_EQ(window_->windowTitle(), "体彩排列三(原始数据)");
    EXPECT_EQ(data_items(), all_on);
    choose_game(0);
    EXPECT_EQ(window_->windowTitle(), "福彩3D(原始数据)");
    EXPECT_EQ(data_items(), all_on);
}

// The thinning command itself does nothing while a transformation is in
// force, however it is reached: no window opens, the history stays.
TEST_F(TransformAndSwitch, ThinningIsOutOfReachDuringATransformation) {
    apply_style(1);
    const std::int32_t records = working_draw_data.RecordCount();
    QWidget* opened = nullptr;
    QTimer::singleShot(300, [&opened] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = w;
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        }
    });
    window_->run_command("n_gqcl");
    QTest::qWait(400);
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(bh_style, 1);
    EXPECT_EQ(working_draw_data.RecordCount(), records);
}

// The status bar's "点此可快速更新数据" during a transformation: the history
// in force is a transformed one, so it is not updated; the player is told to
// go back to the draws as drawn, on a digit game and on 双色球 alike.
TEST_F(TransformAndSwitch, TheQuickUpdateSaysATransformedHistoryIsNotUpdated) {
    for (const int game : {0, 2}) {
        SCOPED_TRACE(game);
        choose_game(game);
        apply_style(1);
        const std::int32_t records = working_draw_data.RecordCount();
        const std::int32_t first = working_draw_data.Record(1).fields[1];
        notes_.messages.clear();
        emit window_->l_status2_info1->clicked();
        QApplication::processEvents();
        const std::vector<std::string> told = message_texts();
        ASSERT_EQ(told.size(), 1u);
        const std::string& said = told[0];
        EXPECT_NE(said.find("变换"), std::string::npos) << said;
        EXPECT_NE(said.find("不能更新"), std::string::npos) << said;
        EXPECT_NE(said.find("原始数据"), std::string::npos) << said;
        EXPECT_EQ(said.find("添加"), std::string::npos) << said;
        // the transformation stays in force, its history untouched
        EXPECT_EQ(bh_style, 1);
        EXPECT_NE(window_->windowTitle().indexOf("(变换数据1)"), -1);
        EXPECT_EQ(working_draw_data.RecordCount(), records);
        EXPECT_EQ(working_draw_data.Record(1).fields[1], first);
        apply_style(0);
    }
}

// 隔期处理 from 追号攻略: 返回 opens 综合分析 on the thinned history; Esc
// closes the dialog the same way but leaves the page in front as it was.
TEST_F(TransformAndSwitch, EscapeInTheThinningDialogKeepsThePageInFront) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Esc" : "返回");
        window_->run_command("n_zhgl");
        ASSERT_EQ(window_->pages().active(), module_page::zhgl);
        bool closed = false;
        test::when_modal([escape, &closed](QWidget* w) {
            auto* d = qobject_cast<Tf_jgcl*>(w);
            ASSERT_NE(d, nullptr);
            if (escape)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->b_ok->click();
            closed = !d->isVisible();
        });
        window_->run_command("n_gqcl");
        test::settle_modal_waiters();
        EXPECT_TRUE(closed);
        EXPECT_EQ(window_->pages().active(), escape ? module_page::zhgl : module_page::fxd);
    }
}
