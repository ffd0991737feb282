// The window 提胆与杀号: its start-issue boxes, tabs by the game rule, the
// panel settings in its boxes, the editor commands, the runs of the shown
// panel and its grid model; screenshots on the shipped 福彩3D history when
// LUVARO_SHOTS names a folder.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QAbstractItemModelTester>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTest>
#include <QMenu>
#include <QMessageBox>
#include "support/ui/modal_dialogs.h"
#include <QPlainTextEdit>
#include <QImage>
#include <cstdlib>
#include <filesystem>

#include "dankill/ui/tf_tdsh.h"
#include "platform/ui/typed_box.h"
#include "tdsh_fixture.h"
#include "dankill/dankill_schemes.h"
#include "data/data_globals.h"
#include "data/data_settings.h"
#include "shell/shell_globals.h"
#include "shell/user_config.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

class DanKillWindow : public test::tdsh_window_test {};

TEST_F(DanKillWindow, ThirtyRecordsStartAtTheFirstAndShowingRunsTheFirstPanel) {
    history(30);
    Tf_tdsh& w = make();
    for (int p = 0; p < panel_count; ++p) {
        QComboBox* qsq = w.panel(static_cast<panel_kind>(p)).cb_qsq;
        ASSERT_EQ(qsq->count(), 30);
        EXPECT_EQ(qsq->currentIndex(), 0);
        EXPECT_EQ(qsq->itemText(29), "2024030");
    }
    EXPECT_EQ(w.completed_runs(), 0);
    w.show();
    EXPECT_EQ(w.completed_runs(), 1);
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    ASSERT_TRUE(hmsh.result.has_value());
    EXPECT_EQ(hmsh.result->issues, 30);
    EXPECT_EQ(hmsh.model->rowCount(), 34);
    EXPECT_EQ(hmsh.model->columnCount(), 8 + 8);  // the default count of the settings is 8
    EXPECT_EQ(hmsh.model->index(31, 1).data().toString(), "预测期");
    EXPECT_TRUE(hmsh.b_more->isEnabled());
    QAbstractItemModelTester tester(hmsh.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(working_draw_data.RecordCount(), 30);
}

TEST_F(DanKillWindow, FiftyFromTheEndAndAHiddenWindowRefillsWithoutARun) {
    history(80);
    Tf_tdsh& w = make();
    EXPECT_EQ(w.panel(panel_kind::xtjs).cb_qsq->currentText(), "2024031");
    history(90);
    w.receive(WM_DATACHANGED);
    EXPECT_EQ(w.panel(panel_kind::ddtj).cb_qsq->count(), 90);
    EXPECT_EQ(w.panel(panel_kind::ddtj).cb_qsq->currentText(), "2024041");
    EXPECT_EQ(w.completed_runs(), 0);
    history(0);
    w.receive(WM_DATACHANGED);
    EXPECT_EQ(w.panel(panel_kind::hmsh).cb_qsq->currentIndex(), -1);
}

TEST_F(DanKillWindow, ExtraNumberTabsFollowTheGame) {
    history(5);
    struct row {
        int extras;
        bool lmsh, fqtd;
    };
    for (const row& r : {row{0, false, false}, row{1, true, false}, row{2, true, true}}) {
        SCOPED_TRACE(r.extras);
        game_table[current_game].extra_count = static_cast<std::uint8_t>(r.extras);
        Tf_tdsh& w = make();
        w.show();
        EXPECT_EQ(w.pc_tdsh->isTabVisible(static_cast<int>(panel_kind::lmsh)), r.lmsh);
        EXPECT_EQ(w.pc_tdsh->isTabVisible(static_cast<int>(panel_kind::fqtd)), r.fqtd);
        EXPECT_FALSE(w.pc_tdsh->isTabVisible(static_cast<int>(panel_kind::hmsw)));
        EXPECT_FALSE(w.pc_tdsh->isTabVisible(static_cast<int>(panel_kind::ddtj)));
    }
    // Hidden, a game change leaves the tabs; the next show applies the rule.
    game_table[current_game].extra_count = 0;
    Tf_tdsh& w = make();
    w.show();
    w.hide();
    game_table[current_game].extra_count = 2;
    w.receive(WM_GAMECHANGED);
    EXPECT_FALSE(w.pc_tdsh->isTabVisible(static_cast<int>(panel_kind::fqtd)));
    w.show();
    EXPECT_TRUE(w.pc_tdsh->isTabVisible(static_cast<int>(panel_kind::fqtd)));
}

TEST_F(DanKillWindow, BoxesComeFromAndGoBackToThePanelSettings) {
    history(5);
    tdsh_panel_settings[0] = 2;   // i_hmsh_fa
    tdsh_panel_settings[1] = 3;   // i_hmsh_gsgs
    tdsh_panel_settings[2] = 1;   // i_hmsh_lbxs
    tdsh_panel_settings[16] = 250;  // i_xtjs_gsgs beyond 1..100: the box keeps its own
    Tf_tdsh& w = make();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    EXPECT_EQ(hmsh.cb_fa->currentIndex(), 2);
    EXPECT_EQ(hmsh.cb_gsgs->currentText(), "3");
    EXPECT_EQ(hmsh.cb_shgs->count(), 3);
    EXPECT_EQ(hmsh.cb_lbxs->currentIndex(), 1);
    EXPECT_EQ(w.panel(panel_kind::xtjs).cb_gsgs->currentText(), "10");
    hmsh.cb_lbxs->setCurrentIndex(2);
    emit hmsh.cb_lbxs->activated(2);
    EXPECT_EQ(tdsh_panel_settings[2], 2);
    choose(hmsh.cb_gsgs, "12");
    EXPECT_EQ(tdsh_panel_settings[1], 12);
    EXPECT_EQ(hmsh.cb_shgs->count(), 12);
    // Not an integer of 1..60: refused with a message, the setting stays.
    choose(hmsh.cb_gsgs, "61");
    EXPECT_EQ(tdsh_panel_settings[1], 12);
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "公式个数应为1到60之间的整数!");
}

TEST_F(DanKillWindow, SaveStoresTheFormulaWritesTheFileAndReruns) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    hmsh.cb_fa->setCurrentIndex(1);
    choose(hmsh.cb_shgs, "2");
    EXPECT_EQ(hmsh.e_formula->text(), "ref(z_hw,1)");
    hmsh.e_formula->setText("z_num1");
    const int runs = w.completed_runs();
    hmsh.b_save->click();
    EXPECT_EQ(hmsh_formulas[60 + 1], "z_num1");
    EXPECT_EQ(w.completed_runs(), runs + 1);
    const std::string bytes = read_bytes("save/tdsh/hmsh0.txt");
    std::size_t line = 0;
    std::size_t at = 0;
    while (line < 61) at = bytes.find("\r\n", at) + 2, ++line;
    EXPECT_EQ(bytes.substr(at, 8), "z_num1\r\n");
    // A selector outside the scheme is refused and nothing is stored.
    hmsh.cb_shgs->setEditText("0");
    hmsh.e_formula->setText("z_num2");
    hmsh.b_save->click();
    EXPECT_EQ(notes_.messages.back().text, "公式序号应为1到60之间的整数!");
    EXPECT_EQ(hmsh_formulas[59], "ref(z_hw,1)");
}

// 公式个数 and 公式序号 take a number of the panel's range or are refused
// where typed: the box is marked, the message names it, and the list and the
// formula editor do not pretend to follow a number that did not read.
TEST_F(DanKillWindow, ACountOrSelectorThatDoesNotReadIsRefusedAndMarked) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    const int s = std::max(hmsh.cb_fa->currentIndex(), 0);
    hmsh_formulas[static_cast<std::size_t>(s * 60)] = "3";
    hmsh_formulas[static_cast<std::size_t>(s * 60 + 1)] = "7";
    choose(hmsh.cb_gsgs, "2");
    QTableView* sg = hmsh.sg;
    auto click = [&](int row) {
        QTest::mouseClick(sg->viewport(), Qt::LeftButton, {}, sg->visualRect(hmsh.model->index(row, 1)).center());
    };
    for (const char* typed : {"abc", "", "-2", "0", "99999999999"}) {
        notes_.messages.clear();
        const int runs = w.completed_runs();
        choose(hmsh.cb_gsgs, typed);
        ASSERT_EQ(notes_.messages.size(), 1u) << typed;
        EXPECT_EQ(notes_.messages.back().text, "公式个数应为1到60之间的整数!") << typed;
        EXPECT_FALSE(box_mark(hmsh.cb_gsgs).isEmpty()) << typed;
        EXPECT_EQ(hmsh.cb_gsgs->currentText().toStdString(), typed);
        EXPECT_EQ(w.completed_runs(), runs) << typed;
        // a click on a row does not list it as if no formula were counted
        hmsh.m_hm->setPlainText("before");
        click(13);
        EXPECT_EQ(hmsh.m_hm->toPlainText(), "before") << typed;
        EXPECT_EQ(notes_.messages.size(), 2u) << typed;
    }
    choose(hmsh.cb_gsgs, "2");
    EXPECT_TRUE(box_mark(hmsh.cb_gsgs).isEmpty());
    click(13);
    EXPECT_EQ(hmsh.m_hm->toPlainText(), "3 7 ");

    choose(hmsh.cb_shgs, "2");
    EXPECT_EQ(hmsh.e_formula->text(), "7");
    for (const char* typed : {"x", "61", "-1"}) {
        notes_.messages.clear();
        choose(hmsh.cb_shgs, typed);
        ASSERT_EQ(notes_.messages.size(), 1u) << typed;
        EXPECT_EQ(notes_.messages.back().text, "公式序号应为1到60之间的整数!") << typed;
        EXPECT_FALSE(box_mark(hmsh.cb_shgs).isEmpty()) << typed;
    }
    choose(hmsh.cb_shgs, "1");
    EXPECT_TRUE(box_mark(hmsh.cb_shgs).isEmpty());
    EXPECT_EQ(hmsh.e_formula->text(), "3");
}

TEST_F(DanKillWindow, AStartIssueNotInTheHistoryIsRefused) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    const int runs = w.completed_runs();
    choose(hmsh.cb_qsq, "1999001");
    EXPECT_EQ(w.completed_runs(), runs);
    EXPECT_EQ(notes_.messages.back().text, "起始期1999001不在开奖数据中!");
    EXPECT_EQ(working_draw_data.RecordCount(), 12);
}

TEST_F(DanKillWindow, SwitchingTabsRunsThatPanelAndShapesLoadTheirFiles) {
    history(40);
    Tf_tdsh& w = make();
    w.show();
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::xtjs));
    dankill_panel& xtjs = w.panel(panel_kind::xtjs);
    ASSERT_TRUE(xtjs.result.has_value());
    EXPECT_EQ(xtjs.model->index(0, 3).data().toString(), "单选奇偶");
    auto* two = w.findChild<QRadioButton*>("rb_xtjs_2m");
    ASSERT_NE(two, nullptr);
    xtjs.combo_xtjs_2m->setCurrentIndex(3);
    two->setChecked(true);
    EXPECT_TRUE(std::filesystem::exists(path("save/tdsh/杀百个二码0.txt")));
    EXPECT_EQ(xtjs.model->index(0, 3).data().toString(), "百个二码值");
    EXPECT_EQ(xtjs.combo_xtjs_zb->itemText(0), "百位    z_num1");
}

// 常用指标及定位杀 lists the positions of the play way in force, by their
// places: under "23" z_num1 is the ten and z_num2 the unit (the working
// history takes its positions in the play way's order), and z_num3 is 0 in
// every draw, so it is not offered; under "13" the hundred and the unit. A
// change of play way fills the box anew, and back on "123" the three return.
TEST_F(DanKillWindow, TheCommonIndicatorsOfferThePositionsOfThePlayWayEachOnce) {
    history(40);
    struct game_back {
        ~game_back() {
            data_settings.games[static_cast<std::size_t>(current_game)].playway_site.clear();
            position_count = 3;
        }
    } back;
    const auto offered = [](const dankill_panel& p) {
        std::vector<std::string> out;
        for (int i = 0; i < p.combo_xtjs_zb->count(); ++i) out.push_back(p.combo_xtjs_zb->itemText(i).toStdString());
        return out;
    };
    data_settings.games[static_cast<std::size_t>(current_game)].playway_site = "23";
    position_count = 2;
    Tf_tdsh& w = make();
    w.show();
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::xtjs));
    dankill_panel& xtjs = w.panel(panel_kind::xtjs);
    EXPECT_EQ(offered(xtjs), (std::vector<std::string>{"十位    z_num1", "个位    z_num2"}));
    // the file keeps its three lines
    EXPECT_EQ(load_xtjs_zb_list().size(), 3u);

    data_settings.games[static_cast<std::size_t>(current_game)].playway_site = "13";
    w.receive(WM_GAMECHANGED);
    EXPECT_EQ(offered(xtjs), (std::vector<std::string>{"百位    z_num1", "个位    z_num2"}));

    data_settings.games[static_cast<std::size_t>(current_game)].playway_site = "123";
    position_count = 3;
    w.receive(WM_GAMECHANGED);
    EXPECT_EQ(offered(xtjs), (std::vector<std::string>{"百位    z_num1", "十位    z_num2", "个位    z_num3"}));
}

// The scheme files are per game: a game change brings the new game's schemes.
TEST_F(DanKillWindow, AGameChangeLoadsThatGamesSchemes) {
    history(5);
    Tf_tdsh& w = make();
    EXPECT_EQ(w.panel(panel_kind::hmsh).e_formula->text(), "ref(z_hw,1)");
    write_bytes("save/tdsh/hmsh1.txt", "z_num3\r\n");
    current_game = 1;
    game_table[1].extra_count = 0;
    w.receive(WM_GAMECHANGED);
    current_game = 0;
    EXPECT_EQ(hmsh_formulas[0], "z_num3");
    EXPECT_EQ(hmsh_formulas[1], "");
    EXPECT_EQ(w.panel(panel_kind::hmsh).e_formula->text(), "z_num3");
    EXPECT_TRUE(std::filesystem::exists(path("save/tdsh/hmtd1.txt")));
}

// A request while a run goes on stops that run and runs once it has ended:
// never a run inside a run, whose forecast row would pull the history away
// under the first.
TEST_F(DanKillWindow, ARequestDuringARunReplacesIt) {
    history(30);
    Tf_tdsh& w = make();
    w.show();
    const int runs = w.completed_runs();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    int fired = 0;
    QTimer::singleShot(0, &w, [&] {
        ++fired;
        EXPECT_GE(working_draw_data.RecordCount(), 31);  // the first run holds its forecast row
        hmsh.b_start->click();
    });
    hmsh.b_start->click();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(w.completed_runs(), runs + 1);
    EXPECT_EQ(working_draw_data.RecordCount(), 30);
    EXPECT_EQ(hmsh.model->rowCount(), 34);
}

// The progress bar under a panel shows a run at work; once a run has ended,
// shown or replaced by a second request, it stands empty again.
TEST_F(DanKillWindow, TheProgressBarIsEmptyWhenNoRunWorks) {
    history(30);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    hmsh.b_start->click();
    ASSERT_TRUE(hmsh.result.has_value());
    EXPECT_EQ(hmsh.pb->value(), hmsh.pb->minimum());
    QTimer::singleShot(0, &w, [&] { hmsh.b_start->click(); });
    hmsh.b_start->click();
    EXPECT_EQ(hmsh.pb->value(), hmsh.pb->minimum());
}

TEST_F(DanKillWindow, ABaseTypeChangeLoadsItsFileAndCountsFifty) {
    history(12);
    Tf_tdsh& w = make();
    dankill_panel& ddtj = w.panel(panel_kind::ddtj);
    ddtj.cb_gsgs->setEditText("7");
    ddtj.cb_ddtj_style->setCurrentIndex(2);
    emit ddtj.cb_ddtj_style->activated(2);
    EXPECT_EQ(ddtj.cb_gsgs->count(), 90);
    EXPECT_EQ(ddtj.cb_gsgs->currentText(), "50");
    EXPECT_EQ(ddtj.cb_shgs->count(), 50);
    EXPECT_TRUE(std::filesystem::exists(path("save/tdsh/ddtj_z30.txt")));
    EXPECT_EQ(tdsh_panel_settings[19], 50);  // i_ddtj_gsgs
    // 50 of the 90 group-three formulas ran.
    ASSERT_TRUE(ddtj.result.has_value());
    EXPECT_EQ(ddtj.model->columnCount(), 50 + 4);
    EXPECT_EQ(ddtj.model->index(14, 4).data().toString(), "组三公式1");
}

TEST_F(DanKillWindow, RowsArePaintedAndAClickListsTheRowsValues) {
    history(12);  // issue 1 draws 000, issue 4 draws 391
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    const int s = std::max(hmsh.cb_fa->currentIndex(), 0);
    hmsh_formulas[static_cast<std::size_t>(s * 60)] = "3";
    hmsh_formulas[static_cast<std::size_t>(s * 60 + 1)] = "7";
    choose(hmsh.cb_gsgs, "2");
    ASSERT_EQ(hmsh.model->rowCount(), 16);
    ASSERT_EQ(hmsh.model->index(13, 1).data().toString(), "预测期");
    QTableView* sg = hmsh.sg;
    auto click = [&](int row) {
        QTest::mouseClick(sg->viewport(), Qt::LeftButton, {}, sg->visualRect(hmsh.model->index(row, 1)).center());
    };
    click(13);
    EXPECT_EQ(hmsh.m_hm->toPlainText(), "3 7 ");
    click(0);
    EXPECT_EQ(hmsh.m_hm->toPlainText(), "");
    click(4);
    EXPECT_EQ(hmsh.m_hm->toPlainText(), "3 7 ");
    // A right click lists the row too.
    hmsh.m_hm->setPlainText("x");
    QTest::mouseClick(sg->viewport(), Qt::RightButton, {}, sg->visualRect(hmsh.model->index(1, 1)).center());
    EXPECT_EQ(hmsh.m_hm->toPlainText(), "3 7 ");

    // Issue 1 (000) kills both right: the row is green; issue 4 (397) is not:
    // white. The header cell is salmon.
    const QImage shot = sg->viewport()->grab().toImage();
    auto colour_at = [&](int row, int col) {
        const QRect r = sg->visualRect(hmsh.model->index(row, col));
        return shot.pixelColor(r.left() + 1, r.bottom() - 1);
    };
    EXPECT_EQ(colour_at(0, 1), QColor(251, 183, 166));
    EXPECT_EQ(colour_at(1, 1), QColor(139, 248, 145));
    EXPECT_EQ(colour_at(4, 1), QColor(255, 255, 255));
}

// The scheme's first lines of the hmsh file as written.
std::vector<std::string> file_lines(const std::string& bytes, std::size_t from, std::size_t count) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t line = 0; line < from + count; ++line) {
        const std::size_t end = bytes.find("\r\n", at);
        if (line >= from) out.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

TEST_F(DanKillWindow, SortingByAccuracyAndByFrequencyStoresTheNewOrder) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    const auto s = static_cast<std::size_t>(std::max(hmsh.cb_fa->currentIndex(), 0) * 60);
    // Over the twelve draws "3" kills right 8 times, "0" 10 times, "5" 11 times.
    hmsh_formulas[s] = "3";
    hmsh_formulas[s + 1] = "0";
    hmsh_formulas[s + 2] = "5";
    choose(hmsh.cb_gsgs, "3");
    test::when_modal([](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "选择");
        box->button(QMessageBox::Yes)->click();
    });
    trigger(hmsh, "公式按准确率排序");
    EXPECT_EQ(hmsh_formulas[s], "5");
    EXPECT_EQ(hmsh_formulas[s + 1], "0");
    EXPECT_EQ(hmsh_formulas[s + 2], "3");
    EXPECT_EQ(file_lines(read_bytes("save/tdsh/hmsh0.txt"), s, 3), (std::vector<std::string>{"5", "0", "3"}));
    EXPECT_EQ(hmsh.model->index(15, 3).data().toString(), "91.7");

    // Frequency needs an issue row; the accuracy row only gives the message.
    hmsh.sg->setCurrentIndex(hmsh.model->index(15, 1));
    trigger(hmsh, "公式按频率排序");
    EXPECT_EQ(notes_.messages.back().text, "请先在上面图表中选中排序要依据的那一期所在行。");
    EXPECT_EQ(hmsh_formulas[s], "5");
    // The forecast row gives 3, 5, 3: No puts the lone 5 first.
    hmsh_formulas[s] = "3";
    hmsh_formulas[s + 1] = "5";
    hmsh_formulas[s + 2] = "3";
    hmsh.sg->setCurrentIndex(hmsh.model->index(13, 1));
    test::when_modal([](QWidget* d) { qobject_cast<QMessageBox*>(d)->button(QMessageBox::No)->click(); });
    trigger(hmsh, "公式按频率排序");
    EXPECT_EQ(hmsh_formulas[s], "5");
    EXPECT_EQ(hmsh_formulas[s + 1], "3");
    EXPECT_EQ(file_lines(read_bytes("save/tdsh/hmsh0.txt"), s, 3), (std::vector<std::string>{"5", "3", "3"}));
    // Cancel changes nothing.
    test::when_modal([](QWidget* d) { qobject_cast<QMessageBox*>(d)->button(QMessageBox::Cancel)->click(); });
    trigger(hmsh, "公式按准确率排序");
    EXPECT_EQ(hmsh_formulas[s], "5");
    EXPECT_EQ(hmsh_formulas[s + 1], "3");
}

TEST_F(DanKillWindow, RandomisingAllSchemesAsksThenFillsAndWritesThem) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    const std::vector<std::string> before = hmsh_formulas;
    notes_.answer = false;
    trigger(hmsh, "随机所有方案");
    ASSERT_FALSE(notes_.questions.empty());
    EXPECT_EQ(notes_.questions.back().text, "此项操作会将不定位杀号中的10个方案都随机化，原有方案公式将被替换。是否继续？");
    EXPECT_EQ(notes_.questions.back().caption, "操作提示");
    EXPECT_EQ(hmsh_formulas, before);
    notes_.answer = true;
    const int runs = w.completed_runs();
    trigger(hmsh, "随机所有方案");
    ASSERT_EQ(hmsh_formulas.size(), 600U);
    for (const auto& f : hmsh_formulas) EXPECT_TRUE(f.ends_with(")%10+0")) << f;  // 福彩3D: 0..9
    EXPECT_EQ(file_lines(read_bytes("save/tdsh/hmsh0.txt"), 0, 1).at(0), hmsh_formulas[0]);
    EXPECT_EQ(w.completed_runs(), runs + 1);
}

TEST_F(DanKillWindow, MoreButtonsOfTheExtraAndTailPanelsWorkBeforeAnyRun) {
    history(12);
    Tf_tdsh& w = make();
    struct more_case { panel_kind p; bool enabled; };
    for (auto c : {more_case{panel_kind::hmsh, false}, more_case{panel_kind::hmtd, false},
                   more_case{panel_kind::ddtj, false}, more_case{panel_kind::xtjs, false},
                   more_case{panel_kind::selfsh, false}, more_case{panel_kind::lmsh, true},
                   more_case{panel_kind::fqtd, true}, more_case{panel_kind::hmsw, true}})
        EXPECT_EQ(w.panel(c.p).b_more->isEnabled(), c.enabled) << panel_name(c.p);
    EXPECT_EQ(w.panel(panel_kind::hmsw).pm->objectName(), "pm");
    EXPECT_EQ(w.panel(panel_kind::xtjs).pm->objectName(), "pm1");
}

TEST_F(DanKillWindow, ShapeChoiceEnablesOnlyItsOwnComboAndEditGoesBackToTheFirstIndicator) {
    history(12);
    Tf_tdsh& w = make();
    w.show();
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::xtjs));
    dankill_panel& xtjs = w.panel(panel_kind::xtjs);
    EXPECT_FALSE(xtjs.combo_xtjs_zb->isEnabled());  // a shape is chosen at start
    EXPECT_FALSE(xtjs.combo_xtjs_2m->isEnabled());
    xtjs.shapes->button(xtjs_zb_mode)->click();
    EXPECT_TRUE(xtjs.combo_xtjs_zb->isEnabled());
    EXPECT_FALSE(xtjs.combo_xtjs_2m->isEnabled());
    xtjs.shapes->button(xtjs_2m_mode)->click();
    EXPECT_FALSE(xtjs.combo_xtjs_zb->isEnabled());
    EXPECT_TRUE(xtjs.combo_xtjs_2m->isEnabled());
    xtjs.shapes->button(3)->click();
    EXPECT_FALSE(xtjs.combo_xtjs_zb->isEnabled());
    EXPECT_FALSE(xtjs.combo_xtjs_2m->isEnabled());

    xtjs.shapes->button(xtjs_zb_mode)->click();
    ASSERT_EQ(xtjs.combo_xtjs_zb->count(), 3);  // the three default indicators
    xtjs.combo_xtjs_zb->setCurrentIndex(2);
    const int runs = w.completed_runs();
    ASSERT_TRUE(xtjs.b_xtjs_zbchoose->isEnabled());
    // 编辑 lists the indicators; 确定 keeps them and goes back to the first.
    test::when_modal([](QWidget* d) { d->findChild<QPushButton*>("Button5")->click(); });
    xtjs.b_xtjs_zbchoose->click();
    EXPECT_EQ(xtjs.combo_xtjs_zb->currentIndex(), 0);
    EXPECT_EQ(w.completed_runs(), runs + 1);
    EXPECT_EQ(xtjs.model->index(0, 3).data().toString(), "百位");
}

TEST_F(DanKillWindow, ScreenshotsOnTheShippedHistory) {
    const char* shots = std::getenv("LUVARO_SHOTS");
    if (shots == nullptr) GTEST_SKIP() << "LUVARO_SHOTS names no folder";
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    Tf_tdsh& w = make();
    w.resize(1280, 800);
    w.show();
    const std::string folder = shots;
    // The newest issue listed in the memo, the grid scrolled to it.
    dankill_panel& hmsh = w.panel(panel_kind::hmsh);
    const QModelIndex newest = hmsh.model->index(hmsh.model->rowCount() - 4, 1);
    hmsh.sg->scrollTo(newest);
    QTest::mouseClick(hmsh.sg->viewport(), Qt::LeftButton, {}, hmsh.sg->visualRect(newest).center());
    ASSERT_TRUE(w.grab().save(QString::fromStdString(folder + "/hmsh.png")));
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::hmtd));
    dankill_panel& hmtd = w.panel(panel_kind::hmtd);
    hmtd.sg->scrollToBottom();
    ASSERT_TRUE(w.grab().save(QString::fromStdString(folder + "/hmtd.png")));
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::xtjs));
    ASSERT_TRUE(w.grab().save(QString::fromStdString(folder + "/xtjs_dxjo.png")));
    w.pc_tdsh->setTabVisible(static_cast<int>(panel_kind::ddtj), true);
    w.pc_tdsh->setCurrentIndex(static_cast<int>(panel_kind::ddtj));
    ASSERT_TRUE(w.grab().save(QString::fromStdString(folder + "/ddtj.png")));
}

}  // namespace
}  // namespace luvaro
