// 提胆与杀号 as a new user meets it: a start issue typed and Enter, the rows
// in view after a run over the whole history, a panel whose scheme has no
// formulas, the frequency order of a group base, a common indicator that does
// not compile, the accuracies of an exported workbook, the columns of 双色球's
// draws and lists, and 自定义杀 started from the example kill set.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <filesystem>

#include "combination/ui/tf_zbchoose.h"
#include "controls/ui/qt_canvas.h"
#include "dankill/dankill_paint.h"
#include "dankill/kill_value_sets.h"
#include "dankill/ui/tf_tdsh.h"
#include "dankill/ui/tf_zbcollect.h"
#include "data/data_globals.h"
#include "indicators/zones.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "platform/ui/desktop_open.h"
#include "support/fc3d_history.h"
#include "platform/ui/typed_box.h"
#include "support/ui/modal_dialogs.h"
#include "support/xlsx_reader.h"
#include "tdsh_fixture.h"

namespace luvaro {
namespace {

class DanKillFirstUse : public test::tdsh_window_test {
protected:
    // Whether the row of the panel's grid stands wholly inside the grid's viewport.
    static bool row_in_view(const dankill_panel& pn, int row) {
        const QRect cell = pn.sg->visualRect(pn.model->index(row, 1));
        return cell.isValid() && pn.sg->viewport()->rect().contains(cell);
    }
    static void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    // 双色球 as the current game: six red numbers 1..33 and one blue 1..16.
    static void use_ssq_game() {
        tcpstyle& g = game_table[current_game];
        g.main_count = 6;
        g.main_min = 1;
        g.main_max = 33;
        g.extra_count = 1;
        g.extra_min = 1;
        g.extra_max = 16;
        test::use_ssq_zones();
    }
    // n draws of 双色球: red i%28+1 .. +5, blue i%16+1.
    static void ssq_history(int n) {
        working_draw_data.Clear(false);
        for (int i = 0; i < n; ++i) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, 2024001 + i);
            for (int p = 1; p <= 6; ++p) working_draw_data.SetFieldValue(p, i % 28 + p);
            working_draw_data.SetFieldValue(7, i % 16 + 1);
        }
    }
};

TEST_F(DanKillFirstUse, AStartIssueTypedAndEnterIsRunOrRefused) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    const int runs = w.completed_runs();
    notes_.messages.clear();
    hmsh.cb_qsq->lineEdit()->setText("1999001");
    QTest::keyClick(hmsh.cb_qsq->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "起始期1999001不在开奖数据中!");
    EXPECT_EQ(w.completed_runs(), runs);
    // An issue of the history runs once.
    hmsh.cb_qsq->lineEdit()->setText("2024005");
    QTest::keyClick(hmsh.cb_qsq->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w.completed_runs(), runs + 1);
    EXPECT_EQ(hmsh.result->issues, 8);
    EXPECT_EQ(notes_.messages.size(), 1u) << notes_.messages.back().text;
}

TEST_F(DanKillFirstUse, ARunOverTheWholeHistoryShowsTheForecastAndAccuracyRows) {
    history(600);
    Tf_tdsh& w = make();
    w.resize(900, 600);
    w.show();
    for (panel_kind p : {panel_kind::hmsh, panel_kind::xtjs}) {
        SCOPED_TRACE(panel_name(p));
        w.pc_tdsh->setCurrentIndex(static_cast<int>(p));
        dankill_panel& pn = w.panel(p);
        choose(pn.cb_gsgs, "10");
        choose(pn.cb_qsq, "2024001");
        settle();
        ASSERT_EQ(pn.model->rowCount(), 604);
        EXPECT_TRUE(row_in_view(pn, 601)) << "the forecast row";
        EXPECT_TRUE(row_in_view(pn, 603)) << "the accuracy row";
    }
}

TEST_F(DanKillFirstUse, TheOwnKillPanelsAccuracyRowIsInViewAfterTheExampleSetIsLoaded) {
    history(300);
    std::filesystem::create_directories(path("save/tdsh"));
    write_bytes("save/tdsh/和值.scs", kill_value_set_bytes(example_sum_kill_set(0, 27)));
    Tf_tdsh& w = make();
    w.resize(900, 600);
    w.show();
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::selfsh));
    dankill_panel& pn = w.panel(panel_kind::selfsh);
    ASSERT_TRUE(w.load_kill_set(path("save/tdsh/和值.scs")));
    choose(pn.cb_qsq, "2024001");
    settle();
    ASSERT_EQ(pn.model->rowCount(), 304);
    EXPECT_TRUE(row_in_view(pn, 303));
    EXPECT_TRUE(notes_.messages.empty()) << notes_.messages.front().text;
}

// Opening the page is no command: the panel says on the page, in the memo
// beside its grid, that its scheme has no formula; a message answers only
// 开始分析 pressed, each time it is pressed.
TEST_F(DanKillFirstUse, APanelWithoutFormulasSaysSoOnThePageAndInAMessageOnlyWhenStarted) {
    history(20);
    game_table[current_game].extra_count = 1;
    game_table[current_game].extra_max = 16;
    extra_count = 1;
    extra_max = 16;
    Tf_tdsh& w = make();
    w.show();
    // No scheme file of 蓝码杀号: its ten schemes are empty.
    ASSERT_TRUE(scheme_is_empty(formula_table(panel_kind::lmsh), 60, 0));
    notes_.messages.clear();
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::lmsh));
    dankill_panel& lmsh = w.panel(panel_kind::lmsh);
    const QString told = QString::fromStdString(empty_scheme_text("蓝码杀号", 0));
    EXPECT_TRUE(notes_.messages.empty()) << notes_.messages.front().text;
    EXPECT_EQ(lmsh.m_hm->toPlainText().toStdString(), told.toStdString());
    EXPECT_EQ(lmsh.model->rowCount(), 0);
    EXPECT_FALSE(lmsh.result.has_value());
    // Shown again: still no message.
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::hmsh));
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::lmsh));
    EXPECT_TRUE(notes_.messages.empty());
    // 开始分析 pressed: the message, at every press.
    lmsh.b_start->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, told.toStdString());
    lmsh.b_start->click();
    EXPECT_EQ(notes_.messages.size(), 2u);
    // A formula stored: the panel runs.
    choose(lmsh.cb_gsgs, "1");
    lmsh.e_formula->setText("ref(f_num1,1)");
    lmsh.b_save->click();
    EXPECT_EQ(lmsh.model->rowCount(), 24);
    EXPECT_EQ(notes_.messages.size(), 2u);
}

// On a fresh program folder 蓝码杀号 counts several formulas of which only the
// first is written: the blank ones are not run, so the grid has one formula
// column and no message is left without its reason.
TEST_F(DanKillFirstUse, OneFormulaWrittenRunsOneFormulaAndNoMessageLacksItsReason) {
    use_ssq_game();
    ssq_history(30);
    Tf_tdsh& w = make();
    w.show();
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::lmsh));
    dankill_panel& lmsh = w.panel(panel_kind::lmsh);
    ASSERT_GT(lmsh.cb_gsgs->currentText().toInt(), 1);
    lmsh.e_formula->setText("1");
    lmsh.b_save->click();
    ASSERT_TRUE(lmsh.result.has_value());
    EXPECT_EQ(lmsh.result->values.size(), 1u);
    const int first = dankill_first_formula_column(panel_kind::lmsh);
    EXPECT_EQ(lmsh.model->index(0, first).data().toString(), "公式1");
    EXPECT_NE(lmsh.model->index(0, first + 1).data().toString(), "公式2");
    for (const auto& m : notes_.messages) {
        EXPECT_EQ(m.text.find("公式有误"), std::string::npos) << m.text;
        EXPECT_FALSE(m.text.ends_with("：") || m.text.ends_with(":")) << m.text;
    }
    // The other panels alike: 不定位杀号 with its third formula written only.
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    const auto s = static_cast<std::size_t>(std::max(hmsh.cb_fa->currentIndex(), 0) * 60);
    for (std::size_t i = 0; i < 60; ++i) hmsh_formulas[s + i].clear();
    hmsh_formulas[s + 2] = "7";
    notes_.messages.clear();
    choose(hmsh.cb_gsgs, "8");
    ASSERT_TRUE(hmsh.result.has_value());
    // the two blanks before it keep their places and are named with a reason
    EXPECT_EQ(hmsh.result->values.size(), 3u);
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "第2条公式有误：公式是空的");
}

TEST_F(DanKillFirstUse, TheFrequencyOrderOfAGroupBaseCountsItsNamedNumbers) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& ddtj = w.panel(panel_kind::ddtj);
    ddtj.cb_ddtj_style->setCurrentIndex(1);  // 组六
    emit ddtj.cb_ddtj_style->activated(1);
    ddtj.cb_fa->setCurrentIndex(0);
    // Values 100, 101, 100 name two numbers of the last rising digits (above
    // 120, the count of the group's values, as most named numbers are).
    ddtj_formulas[0] = "100";
    ddtj_formulas[1] = "101";
    ddtj_formulas[2] = "100";
    choose(ddtj.cb_gsgs, "3");
    ASSERT_GT(ddtj.model->index(1, 4).data().toString().left(3).toInt(), 120);
    ddtj.sg->setCurrentIndex(ddtj.model->index(1, 1));
    notes_.messages.clear();
    test::when_modal([](QWidget* d) { qobject_cast<QMessageBox*>(d)->button(QMessageBox::Yes)->click(); });
    trigger(ddtj, "公式按频率排序");
    EXPECT_TRUE(notes_.messages.empty()) << notes_.messages.front().text;
    EXPECT_EQ(ddtj_formulas[0], "100");
    EXPECT_EQ(ddtj_formulas[1], "100");
    EXPECT_EQ(ddtj_formulas[2], "101");
}

TEST_F(DanKillFirstUse, ACommonIndicatorThatDoesNotCompileIsRefusedWhereItIsAdded) {
    history(12);
    Tf_tdsh& w = make();
    dankill_panel& xtjs = w.panel(panel_kind::xtjs);
    const std::string list = read_bytes("save/tdsh/xtjs_zb.txt");
    int listed = -1;
    bool chooser_open = false;
    std::string mark;
    test::when_modal([&](QWidget* d) {
        auto* z = qobject_cast<Tf_zbcollect*>(d);
        ASSERT_NE(z, nullptr);
        test::when_modal([&](QWidget* c) {
            auto* chooser = qobject_cast<Tf_zbchoose*>(c);
            ASSERT_NE(chooser, nullptr);
            chooser->e_zbcode->setText("bad zzz((");
            chooser->e_zbname->setText("坏");
            chooser->b_ok->click();
            // refused in the chooser, where it was typed
            chooser_open = chooser->isVisible();
            mark = box_mark(chooser->e_zbcode).toStdString();
            chooser->b_cancel->click();
        });
        z->Button1->click();
        listed = z->lb_zb->count();
        z->Button6->click();
    });
    xtjs.b_xtjs_zbchoose->click();
    EXPECT_TRUE(chooser_open);
    EXPECT_EQ(listed, 3);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text.rfind("公式“badzzz((”有误：", 0), 0u) << notes_.messages[0].text;
    EXPECT_EQ(mark, notes_.messages[0].text);
    EXPECT_EQ(read_bytes("save/tdsh/xtjs_zb.txt"), list);
}

// A bad entry already in the list (written by hand) is said once when it is
// chosen, and not at all by a game change while another panel shows.
TEST_F(DanKillFirstUse, ABadCommonIndicatorInTheListIsSaidOnce) {
    history(12);
    std::filesystem::create_directories(path("save/tdsh"));
    write_bytes("save/tdsh/xtjs_zb.txt", utf8_to_gbk("百位    z_num1\r\n坏    bad zzz((\r\n"));
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& xtjs = w.panel(panel_kind::xtjs);
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::xtjs));
    xtjs.shapes->button(xtjs_zb_mode)->click();
    notes_.messages.clear();
    xtjs.combo_xtjs_zb->setCurrentIndex(1);
    emit xtjs.combo_xtjs_zb->activated(1);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, shape_error_text);
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::hmsh));
    notes_.messages.clear();
    w.receive(WM_GAMECHANGED);
    w.receive(WM_DATACHANGED);
    EXPECT_TRUE(notes_.messages.empty()) << notes_.messages.front().text;
}

// 形态及常用指标荐杀 on 双色球: the patterns of three digits are out of reach
// and the common indicators name the game's positions; back on 福彩3D every
// choice is there again with its own words.
TEST_F(DanKillFirstUse, OnALottoTheShapePanelOffersTheGamesPositionsOnly) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& xtjs = w.panel(panel_kind::xtjs);
    const auto digit_choices_shown = [&xtjs] {
        int shown = 0;
        for (QAbstractButton* b : xtjs.shapes->buttons())
            if (xtjs.shapes->id(b) != xtjs_zb_mode && b->isVisibleTo(xtjs.sheet) && b->isEnabled()) ++shown;
        return shown;
    };
    EXPECT_EQ(digit_choices_shown(), xtjs_shape_count + 1);
    EXPECT_EQ(xtjs.combo_xtjs_zb->itemText(0), "百位    z_num1");

    use_ssq_game();
    ssq_history(30);
    w.receive(WM_GAMECHANGED);
    w.receive(WM_DATACHANGED);
    EXPECT_EQ(digit_choices_shown(), 0);
    EXPECT_FALSE(xtjs.combo_xtjs_2m->isVisibleTo(xtjs.sheet));
    EXPECT_EQ(xtjs.shapes->checkedId(), xtjs_zb_mode);
    const QString captions[] = {"红号一    z_num1", "红号二    z_num2", "红号三    z_num3"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(xtjs.combo_xtjs_zb->itemText(i), captions[i]);
    notes_.messages.clear();
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::xtjs));
    ASSERT_TRUE(xtjs.result.has_value());
    EXPECT_EQ(xtjs.model->index(0, 3).data().toString(), "红号一");
    EXPECT_EQ(xtjs.model->index(1, 2).data().toString(), "01 02 03 04 05 06");
    EXPECT_EQ(xtjs.model->index(1, 3).data().toString(), "01");  // the first red of the first draw, a number
    for (const auto& m : notes_.messages) EXPECT_EQ(m.text.find("三位数字"), std::string::npos) << m.text;

    test::use_fc3d_game();
    game_table[current_game].main_max = 9;
    game_table[current_game].extra_count = 0;
    history(12);
    w.receive(WM_GAMECHANGED);
    w.receive(WM_DATACHANGED);
    EXPECT_EQ(digit_choices_shown(), xtjs_shape_count + 1);
    EXPECT_EQ(xtjs.combo_xtjs_zb->itemText(0), "百位    z_num1");
}

TEST_F(DanKillFirstUse, AnExportedWorkbookHoldsTheAccuraciesAsNumbers) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    hmsh_formulas[0] = "3";
    hmsh_formulas[1] = "0";
    choose(hmsh.cb_gsgs, "2");
    ASSERT_EQ(hmsh.model->index(15, 3).data().toString(), "66.7");  // "3" kills right 8 times of 12
    const auto opener = desktop_url_opener;
    const auto workbook = dankill_workbook_path;
    desktop_url_opener = [](const QUrl&) { return true; };
    dankill_workbook_path = [this](const std::string&) { return path("out.xlsx"); };
    hmsh.b_export->click();
    desktop_url_opener = opener;
    dankill_workbook_path = workbook;
    const test::xlsx_sheet sheet = test::read_first_sheet(path("out.xlsx"));
    const test::xlsx_cell accuracy = sheet.cells.at({15, 3});
    EXPECT_EQ(accuracy.text, "66.7");
    EXPECT_TRUE(accuracy.number);
    EXPECT_TRUE(sheet.cells.at({15, 4}).number);
    EXPECT_TRUE(sheet.cells.at({1, 3}).number);  // a formula's value without its mark
    EXPECT_FALSE(sheet.cells.at({15, 1}).number);
}

TEST_F(DanKillFirstUse, SsqListsFitTheirColumnAndTheDrawIsWrittenApart) {
    use_ssq_game();
    ssq_history(30);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    for (int i = 0; i < 10; ++i) hmsh_formulas[static_cast<std::size_t>(i)] = std::to_string(3 * i + 3);
    choose(hmsh.cb_gsgs, "10");
    ASSERT_EQ(hmsh.model->columnCount(), 18);
    EXPECT_EQ(hmsh.model->index(1, 2).data().toString(), "01 02 03 04 05 06");
    // Ten two-digit numbers: the list column fits them all.
    qt_canvas measure(1, 1);
    EXPECT_EQ(hmsh.model->index(1, 13).data().toString(), " 03 06 09 12 15 18 21 24 27 30");
    EXPECT_GE(hmsh.sg->columnWidth(13), 10 * measure.text_width("000") + 20);
    EXPECT_GE(hmsh.sg->columnWidth(13), 2 + 9 * measure.text_width("000") + measure.text_width("30"));
}

// Pictures of 不定位杀号 and 蓝码杀号 on the shipped 双色球 history, when
// LUVARO_SHOTS names a folder.
TEST_F(DanKillFirstUse, ScreenshotsOfTheSsqKillPanels) {
    const char* shots = std::getenv("LUVARO_SHOTS");
    if (shots == nullptr) GTEST_SKIP() << "LUVARO_SHOTS names no folder";
    use_ssq_game();
    working_draw_data.SetFileName(test::shipped_file("database/basedata2.rec"));
    ASSERT_TRUE(working_draw_data.Open());
    Tf_tdsh& w = make();
    w.resize(1280, 800);
    w.show();
    const std::string folder = shots;
    // Ten red-number kills: the red numbers of the last draws and sums of them.
    // The first, the shipped default, gives 0 after a sum ending in 0: 无效.
    const std::vector<std::string> red{"ref(z_hw,1)",   "ref(z_num2,1)", "ref(z_num3,1)", "ref(z_num4,1)",
                                       "ref(z_num5,1)", "ref(z_num6,1)", "(ref(z_hz,1)%33)+1", "(ref(z_num1,2)+ref(z_num6,2))%33+1",
                                       "ref(z_num3,2)", "(ref(z_num2,1)*3)%33+1"};
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    const auto s = static_cast<std::size_t>(std::max(hmsh.cb_fa->currentIndex(), 0) * 60);
    for (std::size_t i = 0; i < red.size(); ++i) hmsh_formulas[s + i] = red[i];
    // The lists in view, the newest issue listed in the memo.
    const auto show_lists = [](dankill_panel& pn) {
        settle();
        const int rows = pn.model->rowCount();
        const QModelIndex newest = pn.model->index(rows - 4, dankill_list_column(pn.kind, pn.model->columnCount()));
        pn.sg->scrollTo(newest);
        settle();
        QTest::mouseClick(pn.sg->viewport(), Qt::LeftButton, {}, pn.sg->visualRect(newest).center());
        settle();
    };
    choose(hmsh.cb_gsgs, "10");
    show_lists(hmsh);
    ASSERT_TRUE(w.grab().save(QString::fromStdString(folder + "/hmsh_ssq.png")));
    // The first formula's values (无效 where it gives 0) and its accuracy; then the wrongly killed numbers.
    hmsh.sg->scrollTo(hmsh.model->index(hmsh.model->rowCount() - 1, 0));
    settle();
    ASSERT_TRUE(w.grab().save(QString::fromStdString(folder + "/hmsh_ssq_first.png")));
    hmsh.sg->scrollTo(hmsh.model->index(hmsh.model->rowCount() - 4, hmsh.model->columnCount() - 1));
    settle();
    ASSERT_TRUE(w.grab().save(QString::fromStdString(folder + "/hmsh_ssq_wrong.png")));
    // 蓝码杀号 with ten formulas of its own: the blue numbers of the last draws.
    const std::vector<std::string> blue{"ref(f_num1,1)", "ref(f_num1,2)", "ref(f_num1,3)", "(ref(f_num1,1)+5)%16+1",
                                        "(ref(f_num1,1)+ref(f_num1,2))%16+1", "ref(f_num1,4)", "(ref(z_num1,1)%16)+1",
                                        "(ref(z_num6,1)%16)+1", "(ref(z_hz,1)%16)+1", "(ref(f_num1,5)+8)%16+1"};
    for (std::size_t i = 0; i < blue.size(); ++i) lmsh_formulas[i] = blue[i];
    dankill_panel& lmsh = w.panel(panel_kind::lmsh);
    lmsh.cb_fa->setCurrentIndex(0);
    lmsh.cb_gsgs->setEditText("10");
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::lmsh));
    show_lists(lmsh);
    ASSERT_TRUE(w.grab().save(QString::fromStdString(folder + "/lmsh_ssq.png")));
    // 形态及常用指标荐杀: the common indicator of the first red.
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::xtjs));
    settle();
    ASSERT_TRUE(w.grab().save(QString::fromStdString(folder + "/xtjs_ssq.png")));
}

}  // namespace
}  // namespace luvaro
