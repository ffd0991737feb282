// The page 追号攻略: the item display and its style lock, the replay into the
// report, the commands that store formulas, the library and configuration
// files, the item editor and the library browser.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <QTest>

#include "combination/combination_globals.h"
#include "combination/condition_tables_edit.h"
#include "combination/ui/tf_zbchoose.h"
#include "combination/condition_tables.h"
#include "data/collections.h"
#include "data/data_globals.h"
#include "data/data_settings.h"
#include "forecast/chase_plans.h"
#include "forecast/ui/plan_dialogs.h"
#include "forecast/ui/plan_search_dialog.h"
#include "combination/ui/result_tools_dialogs.h"
#include "combination/two_zone.h"
#include "forecast/ui/tf_zhgl.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/typed_box.h"
#include "indicators/formula_test_draws.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/typed_box.h"
#include "shell/user_data_stores.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"
#include "support/ui/paste_paths.h"

namespace luvaro {
namespace {

// The fixture for the tests of the page. Each test fills the global plan items with item(), builds
// the page through window(), then drives its widgets or slots and reads back the report, the items
// and notes_, where the messages and questions asked of the user are collected. The globals
// outlive a test, so SetUp puts back the ones that tests here change: the stores, the formula
// library, the current game and the first row of the game table.
class zhgl_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        // The base fixture comes first; the resets after it then have the last word on the
        // globals. Tests that switch to 双色球 overwrite row 0 of game_table and do not put it back,
        // so the name and kind are written again here for each test.
        formula_draws_test::SetUp();
        reset_user_data_stores();
        ssjh_gs_library.clear();
        current_game = 0;
        game_table[0].name = "福彩3D";
        game_table[0].kind = 0;
    }
    void TearDown() override {
        // Waiters for modal dialogs are settled while the page still exists, since their callbacks
        // act on dialogs the page opened. The page is then destroyed before the base fixture takes
        // down its own set-up.
        test::settle_modal_waiters();
        window_.reset();
        formula_draws_test::TearDown();
    }

    // Writes plan item i straight into the global table, past the editor. Only formula slot 0 is
    // set, and the issue of the fixed start (i_ssjh_fix_qsq) is left as it was, though the fixed
    // start itself is switched on. With 20 issues a history ending at 2024040 is replayed from
    // 2024021. The defaults 3 and 3 give "定3码 3期计划" in the report.
    static void item(int i, const std::string& name, const std::string& type, const std::string& formula = "",
                     std::int32_t n = 3, std::int32_t c = 3) {
        tzhgl_ssjh_item_data& it = ssjh_items.items[static_cast<std::size_t>(i)];
        it.str_ssjh_mm = name;
        it.str_ssjh_item_type = type;
        it.a_str_ssjh_gs[0] = formula;
        it.i_ssjh_hmgs = n;
        it.i_ssjh_zq = c;
        it.i_ssjh_qs = 20;
        it.b_ssjh_fix_qsq = 1;
    }

    // Consecutive issues from 2024001 with draws cycling through the digits.
    static void consecutive_history(int count) { test::fill_digit_draws(count); }

    // Builds a fresh page and tells it of the game, which makes it list the plan items. Items must
    // therefore be in place before this call; a test that adds one later has to call WMGameChanged
    // again. The reference is good until the next call or TearDown, as the fixture owns the page.
    Tf_zhgl& window() {
        window_ = std::make_unique<Tf_zhgl>(nullptr);
        window_->resize(1200, 700);
        window_->WMGameChanged();
        return *window_;
    }

    // Saves a picture of the widget only when LUVARO_SCREENSHOT_DIR is set, so an ordinary run
    // writes nothing. It is static so that lambdas without a capture, as the dialog callbacks
    // often are, can call it.
    static void screenshot(QWidget* w, const char* name) {
        const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
    }

    // Held by the fixture and not by the test, so that TearDown decides when the page goes: after
    // the modal waiters and before the base fixture.
    std::unique_ptr<Tf_zhgl> window_;
};

TEST_F(zhgl_test, the_item_type_locks_the_style_and_zero_counts_show_as_defaults) {
    consecutive_history(40);
    item(0, "胆码", "不定位胆码", "3581");
    item(1, "杀码", "不定位杀码", "3581");
    item(2, "和值", "和值 z_hz", "3581");
    // The counts that item() wrote are set back to zero for item 1 alone. Selecting it must show
    // 20, 3 and 3, and since the selection also runs the plan, the same numbers must be found in
    // the stored item afterwards.
    ssjh_items.items[1].i_ssjh_qs = 0;
    ssjh_items.items[1].i_ssjh_hmgs = 0;
    ssjh_items.items[1].i_ssjh_zq = 0;
    Tf_zhgl& w = window();
    ASSERT_EQ(w.lb_ssjh_item_style->count(), 3);
    w.select_item(1);
    EXPECT_EQ(w.combo_ssjh_style->currentText(), "杀码");
    EXPECT_FALSE(w.combo_ssjh_style->isEnabled());
    EXPECT_EQ(w.e_ssjh_qs->value(), 20);
    EXPECT_EQ(w.e_ssjh_hmgs->value(), 3);
    EXPECT_EQ(w.e_ssjh_zq->value(), 3);
    EXPECT_EQ(ssjh_items.items[1].i_ssjh_hmgs, 3);
    EXPECT_EQ(ssjh_items.items[1].i_ssjh_qs, 20);
    EXPECT_EQ(ssjh_items.items[1].b_ssjh_style, 1);  // the run stored the forced style
    EXPECT_NE(w.m_ssjh->toPlainText().indexOf("<不定位杀码> 杀3码"), -1);
    // The order 1, 2, 0 matters: the indicator item between the two locked ones has to release the
    // style box, and item 0 then has to lock it again with the other style, 定码 in place of 杀码.
    w.select_item(2);
    EXPECT_TRUE(w.combo_ssjh_style->isEnabled());
    w.select_item(0);
    EXPECT_EQ(w.combo_ssjh_style->currentText(), "定码");
    EXPECT_FALSE(w.combo_ssjh_style->isEnabled());
}

// 号码个数 takes at most the candidates of the item: ten digits for a
// 福彩3D position, 33 reds on 双色球, an indicator's values over the history.
// Typed on, a larger count is not taken and no plan of it is reported.
TEST_F(zhgl_test, the_number_count_takes_at_most_the_candidates_of_the_item) {
    consecutive_history(40);
    // the sums of the history, counted here
    std::set<int> sums;
    // The same digits the history is filled with: draw k is k % 10, 3k % 10 and (7k + 1) % 10.
    // They repeat every ten draws and give the sums 1, 12, 13, 14, 15, 16, 17, 8, 19 and 20. The
    // candidates span the lowest to the highest, gaps included, so sum_values is 20 - 1 + 1 = 20.
    for (int k = 0; k < 40; ++k) sums.insert(k % 10 + (k * 3) % 10 + (k * 7 + 1) % 10);
    const int sum_values = *sums.rbegin() - *sums.begin() + 1;
    item(0, "胆码", "不定位胆码", "z_hz*3.7+1");
    item(1, "和值", "和值 z_hz", "z_hz*2.19+z_kd");
    Tf_zhgl& w = window();
    w.show();
    // The keys below are sent to a focused box, so the window has to be on the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    struct count_case {
        bool lotto;
        int item;
        const char* typed;
        int candidates;
    };
    // The 双色球 cases stand last because the loop changes the game once and never back. Each digit
    // game case is past one end of 1 to 10: 11 is the first count too many, -3 is below the range,
    // and the eleven nines do not fit a 32-bit integer.
    const count_case cases[] = {
        {false, 0, "45", 10},
        {false, 0, "11", 10},
        {false, 0, "99999999999", 10},
        {false, 0, "-3", 10},
        {false, 1, "99", sum_values},
        {true, 0, "40", 33},
        {true, 0, "34", 33},
    };
    for (const count_case& c : cases) {
        SCOPED_TRACE(std::string(c.lotto ? "双色球 " : "福彩3D ") + c.typed);
        // The kind still being other than 1 marks the first 双色球 case; for the second the game, its
        // draws and the page are already as needed. The draws are replaced before WMGameChanged,
        // since the page reads them when it is told of the game.
        if (c.lotto && game_table[0].kind != 1) {
            use_game(6, 1, 33, 1);
            game_table[0].name = "双色球";
            game_table[0].kind = 1;
            test::fill_ssq_draws(40);
            w.WMGameChanged();
        }
        w.select_item(c.item);
        EXPECT_EQ(w.e_ssjh_hmgs->maximum(), c.candidates);
        w.e_ssjh_hmgs->setFocus();
        w.e_ssjh_hmgs->selectAll();
        QTest::keyClicks(w.e_ssjh_hmgs, c.typed);
        // Emptied between the typing and Enter, so the single message counted below is the one
        // that taking the count gives.
        notes_.messages.clear();
        QTest::keyClick(w.e_ssjh_hmgs, Qt::Key_Return);
        // the whole text refused, as typed: "11" is no 1, "99999999999" no 9
        EXPECT_EQ(w.e_ssjh_hmgs->text().toStdString(), c.typed);
        ASSERT_EQ(notes_.messages.size(), 1U);
        EXPECT_EQ(notes_.messages[0].text, "号码个数必须是1到" + std::to_string(c.candidates) + "之间的整数，“" +
                                               c.typed + "”不行。");
        EXPECT_FALSE(box_mark(w.e_ssjh_hmgs).isEmpty());
        EXPECT_LE(w.e_ssjh_hmgs->value(), c.candidates);
        EXPECT_LE(ssjh_items.items[static_cast<std::size_t>(c.item)].i_ssjh_hmgs, c.candidates);
        // The first report line names the count in use, as in "定3码". The refused text must not
        // turn up there, which shows that the report still speaks of a count that was accepted.
        const QString header = w.m_ssjh->toPlainText().section('\n', 0, 0);
        EXPECT_EQ(header.indexOf(QString::fromUtf8(c.typed)), -1) << header.toStdString();
    }
}

// Typing a count runs the plan once, when the count is taken (Enter or
// leaving the box), not at every key: a formula that does not compile says
// so once; a text that is no count is refused and runs nothing.
TEST_F(zhgl_test, typing_a_count_runs_the_plan_once_when_it_is_taken) {
    consecutive_history(40);
    // "abc" is no indicator, so each run of the plan adds one message. That makes the number of
    // messages a count of the runs: none while keys are typed, one after Enter.
    item(0, "胆码", "不定位胆码", "abc");
    Tf_zhgl& w = window();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.select_item(0);
    for (number_box* box : {w.e_ssjh_hmgs, w.e_ssjh_zq}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus();
        box->selectAll();
        notes_.messages.clear();
        // Three keys pass through the box, 7, Backspace and 5, and leave it at 7, empty and 5 in
        // turn. A page that ran the plan at each change would have spoken before Enter.
        QTest::keyClicks(box, "7");
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, "5");
        EXPECT_TRUE(notes_.messages.empty()) << notes_.messages.size();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(box->value(), 5);
        // a text no count is refused where typed, the plan run with the count taken
        notes_.messages.clear();
        box->selectAll();
        QTest::keyClicks(box, "-3");
        QTest::keyClick(box, Qt::Key_Return);
        // The one message is the refusal of "-3". Had the plan been run as well, the formula "abc"
        // would have added a second, so the exact number proves that nothing ran. The text stays
        // for the user to correct while value() remains the last count taken, 5.
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_NE(notes_.messages[0].text.find("“-3”不行。"), std::string::npos) << notes_.messages[0].text;
        EXPECT_EQ(box->text(), "-3");
        EXPECT_EQ(box->value(), 5);
    }
}

// 应用当前公式 takes the counts as the boxes show them, typed without Enter:
// a count it can use runs the plan, one it cannot is refused naming its box,
// and the report never stays on the earlier count unsaid.
TEST_F(zhgl_test, apply_reads_the_counts_as_typed_without_enter) {
    consecutive_history(40);
    item(0, "胆码", "不定位胆码", "3581");
    Tf_zhgl& w = window();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.select_item(0);
    ASSERT_NE(w.m_ssjh->toPlainText().indexOf("定3码"), -1) << w.m_ssjh->toPlainText().toStdString();
    w.e_ssjh_hmgs->setFocus();
    w.e_ssjh_hmgs->selectAll();
    QTest::keyClicks(w.e_ssjh_hmgs, "5");
    notes_.messages.clear();
    // click() presses the button without moving the focus, so the number box gets no chance to
    // take its text by losing it. The command has to read the boxes itself, which is what this
    // test is about.
    w.b_ssjh_apply->click();
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_NE(w.m_ssjh->toPlainText().indexOf("定5码"), -1) << w.m_ssjh->toPlainText().toStdString();
    EXPECT_EQ(ssjh_items.items[0].i_ssjh_hmgs, 5);
    // past the ten digits: refused naming the box, the item keeps 5
    w.e_ssjh_hmgs->setFocus();
    w.e_ssjh_hmgs->selectAll();
    QTest::keyClicks(w.e_ssjh_hmgs, "45");
    w.b_ssjh_apply->click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("号码个数"), std::string::npos) << notes_.messages[0].text;
    EXPECT_NE(notes_.messages[0].text.find("“45”"), std::string::npos) << notes_.messages[0].text;
    EXPECT_EQ(w.e_ssjh_hmgs->text(), "45");
    EXPECT_EQ(ssjh_items.items[0].i_ssjh_hmgs, 5);
    // the period as typed too (the count back to one it takes)
    w.e_ssjh_hmgs->setFocus();
    w.e_ssjh_hmgs->selectAll();
    QTest::keyClicks(w.e_ssjh_hmgs, "5");
    w.e_ssjh_zq->setFocus();
    w.e_ssjh_zq->selectAll();
    QTest::keyClicks(w.e_ssjh_zq, "abc");
    // Anything said while the focus moved between the boxes is dropped here; what follows comes
    // from the command.
    notes_.messages.clear();
    w.b_ssjh_apply->click();
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_NE(notes_.messages[0].text.find("计划周期"), std::string::npos) << notes_.messages[0].text;
}

TEST_F(zhgl_test, after_a_game_change_the_fixed_start_is_issue_count_minus_one_before_the_last) {
    consecutive_history(40);  // last issue 2024040
    item(0, "胆码", "不定位胆码", "3581");
    ssjh_items.items[0].i_ssjh_fix_qsq = 2024003;
    Tf_zhgl& w = window();
    w.select_item(0);
    EXPECT_EQ(w.e_ssjh_fix_qsq->text(), "2024003");  // a full issue is kept
    // An issue number of 1 is not a full issue, so the page works out the start itself: the last
    // issue less the issue count plus one, 2024040 - 20 + 1 = 2024021. The test needs a new
    // WMGameChanged because the page has already shown the item with its old start.
    ssjh_items.items[0].i_ssjh_fix_qsq = 1;         // as the store leaves it
    w.WMGameChanged();
    w.select_item(0);
    EXPECT_EQ(w.e_ssjh_fix_qsq->text(), "2024021");  // 2024040 - 19
    EXPECT_EQ(ssjh_items.items[0].i_ssjh_fix_qsq, 2024021);
    // the replay starts there: its first plan line begins with that issue
    const QStringList lines = w.m_ssjh->toPlainText().split('\n');
    ASSERT_GT(lines.size(), 5);
    EXPECT_TRUE(lines[4].startsWith("2024021-")) << lines[4].toStdString();
}

TEST_F(zhgl_test, a_run_on_real_draws_writes_the_report_and_leaves_the_history) {
    // An ASSERT inside the helper leaves only the helper. The wrapper turns such a failure into
    // the end of this test, which would otherwise go on with no history.
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    // Kept to compare after each run: the replay must leave the draws with as many records as it
    // found, since other pages work on the same global table.
    const std::int32_t count = working_draw_data.RecordCount();
    item(0, "胆码", "不定位胆码", "z_hz*3.7+1");
    item(1, "和值", "和值 z_hz", "z_hz*2.19+z_kd", 6, 3);
    item(2, "组选", "组选复式", "z_hz*13.7", 6, 3);
    Tf_zhgl& w = window();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // No item has been selected by hand. By the time the page is exposed its first item is the
    // current one and has been run, so the report can be read at once.
    const QStringList lines = w.m_ssjh->toPlainText().split('\n');
    ASSERT_GT(lines.size(), 8);
    EXPECT_EQ(lines[0], "【福彩3D】预测 <不定位胆码> 定3码 3期计划");
    EXPECT_EQ(lines[2], "当前使用的公式:z_hz*3.7+1");
    // The tail of the report is counted from its end because the number of plan lines depends on
    // the draws: the summary starts four lines before the end, and the last line repeats the
    // header with the reminder added.
    EXPECT_TRUE(lines[lines.size() - 4].startsWith("当前共有"));
    EXPECT_EQ(lines.last(), lines[0] + " <善意提醒：小心参考，理性投资>");
    EXPECT_EQ(working_draw_data.RecordCount(), count);
    screenshot(&w, "zhgl_after_run.png");
    w.select_item(1);
    // For an indicator the count is one of values and not of digits, so the header reads "定6个值"
    // where item 0 has "定3码".
    EXPECT_EQ(w.m_ssjh->toPlainText().split('\n')[0], "【福彩3D】预测 <和值> 定6个值 3期计划");
    screenshot(&w, "zhgl_indicator_item.png");
    EXPECT_TRUE(w.last_run().lists.parts[0].has_value());
    EXPECT_EQ(working_draw_data.RecordCount(), count);
}

TEST_F(zhgl_test, a_chosen_scheme_runs_its_own_formula_and_the_picker_sets_the_fixed_start) {
    consecutive_history(30);
    item(0, "胆码", "不定位胆码", "1");
    // Slot 1 is the formula of the second scheme. Slots 0 and 1 differ, so both the formula box
    // and the report tell which one was run.
    ssjh_items.items[0].a_str_ssjh_gs[1] = "3581";
    Tf_zhgl& w = window();
    w.select_item(0);
    // The line break belongs to the text looked for: without it the formula "1" would also be
    // found in a report on any formula that begins with 1.
    EXPECT_NE(w.m_ssjh->toPlainText().indexOf("当前使用的公式:1\n"), -1);
    w.combo_ssjh_fa->setCurrentIndex(1);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user. The
    // test sends it itself so that the page reacts as to a real choice.
    emit w.combo_ssjh_fa->activated(1);
    EXPECT_EQ(w.e_ssjh_gs->text(), "3581");
    EXPECT_NE(w.m_ssjh->toPlainText().indexOf("当前使用的公式:3581\n"), -1);
    EXPECT_EQ(ssjh_items.items[0].b_ssjh_fa, 1);
    // The callback has to be set before the call that opens the dialog, as that call does not
    // return until the dialog is closed. The same order holds for each dialog in these tests. An
    // ASSERT in the callback leaves the callback only and not the test.
    test::when_modal([](QWidget* dialog) {
        auto* picker = dialog->findChild<QComboBox*>("cb_qh");
        ASSERT_NE(picker, nullptr);
        picker->setCurrentText("2024025");
        QTest::mouseClick(dialog->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
    });
    w.e_ssjh_fix_qsqClick();
    EXPECT_EQ(w.e_ssjh_fix_qsq->text(), "2024025");
    EXPECT_EQ(ssjh_items.items[0].i_ssjh_fix_qsq, 2024025);
    EXPECT_TRUE(w.m_ssjh->toPlainText().split('\n')[4].startsWith("2024025-"));
}

TEST_F(zhgl_test, apply_strips_blanks_so_a_spaced_formula_stays_one) {
    consecutive_history(30);
    item(0, "胆码", "不定位胆码", "1");
    Tf_zhgl& w = window();
    w.select_item(0);
    // The blank is put in the middle, where trimming the ends would not remove it. Both the stored
    // formula and the report have to show "z_hz*3".
    w.e_ssjh_gs->setText("z_hz *3");
    QTest::mouseClick(w.b_ssjh_apply, Qt::LeftButton);
    EXPECT_EQ(ssjh_items.items[0].a_str_ssjh_gs[0], "z_hz*3");
    EXPECT_NE(w.m_ssjh->toPlainText().indexOf("当前使用的公式:z_hz*3\n"), -1);
}

// An empty formula box is told of, marked, and the item keeps its formula.
TEST_F(zhgl_test, apply_with_an_empty_formula_says_so_and_keeps_the_item_s_formula) {
    consecutive_history(30);
    item(0, "胆码", "不定位胆码", "z_hz*3");
    Tf_zhgl& w = window();
    w.select_item(0);
    // The whole report is kept as text; a refused formula must not lead to a new run, so it has to
    // be the same, character for character, afterwards.
    const QString shown = w.m_ssjh->toPlainText();
    // A box of blanks counts as empty: the blanks are stripped before the formula is judged, so
    // both texts must give the same message.
    for (const char* typed : {"", "   "}) {
        notes_.messages.clear();
        w.e_ssjh_gs->setText(typed);
        QTest::mouseClick(w.b_ssjh_apply, Qt::LeftButton);
        ASSERT_EQ(notes_.messages.size(), 1u) << "[" << typed << "]";
        EXPECT_EQ(notes_.messages[0].text,
                  "公式框是空的：请先写出公式（或单击“随机生成公式”“智能搜索公式”“导入公式”），再应用。");
        EXPECT_FALSE(box_mark(w.e_ssjh_gs).isEmpty());
        EXPECT_EQ(ssjh_items.items[0].a_str_ssjh_gs[0], "z_hz*3");
        EXPECT_EQ(w.m_ssjh->toPlainText(), shown);
    }
    // The item's own formula, typed again and taken with Enter, must clear the mark. A mark left
    // behind would point at a box with nothing wrong in it.
    w.e_ssjh_gs->setText("z_hz*3");
    QTest::keyClick(w.e_ssjh_gs, Qt::Key_Return);
    EXPECT_TRUE(box_mark(w.e_ssjh_gs).isEmpty());
}

// A formula that cannot be computed is refused at 应用当前公式, saying which
// part fails and where; the box is marked and the item keeps its formula.
TEST_F(zhgl_test, apply_with_a_formula_that_does_not_compile_says_where_and_keeps_the_item_s_formula) {
    consecutive_history(30);
    item(0, "胆码", "不定位胆码", "z_hz*3");
    Tf_zhgl& w = window();
    w.select_item(0);
    const QString shown = w.m_ssjh->toPlainText();
    struct fault_case {
        const char* typed;
        std::string told;
    };
    // The positions are counted from 1. "z_hz+" has five characters, so what is missing after the
    // plus is told at the sixth, one past the end. In "z_hz$zz" the $ parts two formulas of one
    // segment, and the place is counted within the second: "zz" fails at its own first character.
    const fault_case cases[] = {
        {"z_hz+", "计划公式“z_hz+”有误：第6个字符处（公式末尾），运算符“+”后面缺少指标或数据。"},
        {"z_hz$zz", "计划公式第1段第2个公式“zz”有误：第1个字符处，没有名为“zz”的指标。"},
    };
    for (const fault_case& c : cases) {
        notes_.messages.clear();
        w.e_ssjh_gs->setText(c.typed);
        QTest::mouseClick(w.b_ssjh_apply, Qt::LeftButton);
        ASSERT_EQ(notes_.messages.size(), 1u) << c.typed;
        EXPECT_EQ(notes_.messages[0].text, c.told);
        // The message and the mark on the box carry the same text, so the reason can still be read
        // once the message is closed.
        EXPECT_EQ(box_mark(w.e_ssjh_gs).toStdString(), c.told);
        EXPECT_EQ(ssjh_items.items[0].a_str_ssjh_gs[0], "z_hz*3");
        EXPECT_EQ(w.m_ssjh->toPlainText(), shown);
    }
}

TEST_F(zhgl_test, save_formula_takes_the_accuracy_and_run_lines_or_refuses_without_them) {
    consecutive_history(30);
    item(0, "胆码", "不定位胆码", "3581");
    Tf_zhgl& w = window();
    w.select_item(0);
    notes_.messages.clear();
    w.b_ssjh_savegsClick();
    ASSERT_EQ(ssjh_gs_library.size(), 1u);
    const tzhgl_ssjh_gs_library& e = ssjh_gs_library[0];
    EXPECT_EQ(e.formula, "3581");
    EXPECT_EQ(e.value, 100);
    EXPECT_EQ(e.plan_type, "胆码");
    EXPECT_EQ(e.plan_style, "定码");
    EXPECT_EQ(e.game_name, "福彩3D");
    EXPECT_EQ(e.number_count, 3);
    EXPECT_EQ(e.plan_cycle, 3);
    const QStringList lines = w.m_ssjh->toPlainText().split('\n');
    // The history text is put together from the run: the range of issues, then the fourth and
    // third lines from the end of the report, joined by "；". With 30 draws and 20 issues the range
    // starts at 2024030 - 19 = 2024011.
    EXPECT_EQ(e.history, "从2024011期到2024030期（共20期）的统计结果：" + lines[lines.size() - 4].toStdString() + "；" +
                             lines[lines.size() - 3].toStdString());
    // Saved at once, and the message names the formula and the file.
    const std::string library = plan_formula_library_file();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "已将公式“3581”存入计划公式库：" + library);
    const std::string written = gbk_to_utf8(read_file(library, 1u << 20));
    // A library line holds its fields in a fixed order parted by backslashes: formula, accuracy,
    // plan type, style, game, number count, cycle and history. The file is GBK, so it is converted
    // before the comparison.
    EXPECT_TRUE(written.starts_with("3581\\100\\胆码\\定码\\福彩3D\\3\\3\\从2024011期")) << written;
    // A library the run refused is not written over, and the message says so.
    mark_file_refused(library, true);
    notes_.messages.clear();
    w.b_ssjh_savegsClick();
    EXPECT_EQ(ssjh_gs_library.size(), 2u);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("不会被改写"), std::string::npos) << notes_.messages[0].text;
    EXPECT_EQ(gbk_to_utf8(read_file(library, 1u << 20)), written);
    // The mark and the extra entry are taken back, so that the next part starts from one entry and
    // a file that may be written; otherwise its unchanged size would prove nothing.
    mark_file_refused(library, false);
    ssjh_gs_library.resize(1);
    // a fixed start past the history: no plan, no accuracy line
    w.e_ssjh_fix_qsq->setText("2025001");
    w.RunPlan();
    notes_.messages.clear();
    w.b_ssjh_savegsClick();
    EXPECT_EQ(ssjh_gs_library.size(), 1u);
    EXPECT_EQ(notes_.messages.size(), 1u);
}

// A formula with a NUL pasted after it is refused at 当前公式, naming the box
// and the character: 保存公式 then saves what the box shows, and the next
// start reads the whole library, the formula saved before it too. A plan
// name of 编辑计划项目 is held to the same (it is also written into the
// library, a GBK text file).
TEST_F(zhgl_test, a_formula_or_plan_name_its_store_cannot_hold_is_refused_at_its_box) {
    consecutive_history(30);
    item(0, "胆码", "不定位胆码", "3581");
    Tf_zhgl& w = window();
    w.select_item(0);
    w.b_ssjh_savegsClick();
    ASSERT_EQ(ssjh_gs_library.size(), 1u);
    w.e_ssjh_gs->setFocus();
    w.e_ssjh_gs->end(false);
    // One character of each kind the store cannot hold: NUL, the control character DEL, and a
    // character GBK has no code for. The first is built from QChar(0), because a plain literal
    // would end at the NUL and leave an empty string.
    for (const QString& pasted : {QString(QChar(0)), QString(QChar(0x7F)), QStringLiteral("😀")}) {
        SCOPED_TRACE(pasted.toStdString());
        notes_.messages.clear();
        ASSERT_TRUE(test::paste_by(w.e_ssjh_gs, pasted, test::paste_path::ctrl_v));
        EXPECT_EQ(w.e_ssjh_gs->text(), "3581");
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_TRUE(notes_.messages[0].text.starts_with("公式中的")) << notes_.messages[0].text;
        EXPECT_NE(notes_.messages[0].text.find("不能保存（"), std::string::npos) << notes_.messages[0].text;
    }
    // After the three refused pastes the box still reads "3581". Applying and saving it gives a
    // second entry, and the file is then read back to show that both entries survive the round
    // trip.
    w.b_ssjh_applyClick();
    w.b_ssjh_savegsClick();
    ASSERT_EQ(ssjh_gs_library.size(), 2u);
    const auto saved = ssjh_gs_library;
    notes_.messages.clear();
    load_plan_formula_library();
    // gtest evaluates what is streamed after the check only when the check fails, so messages[0]
    // is not touched while the list is empty.
    EXPECT_TRUE(notes_.messages.empty()) << notes_.messages[0].text;
    EXPECT_EQ(ssjh_gs_library, saved);

    // The plan name is tested on an editor of its own, which is never run as a dialog. Each pasted
    // text also has an ordinary "A" in it; the name must stay "计划" without it, since a paste is
    // refused as a whole and not filtered.
    Tf_zhgl_ssjh_editor editor(&w);
    editor.e_jhmm->setText("计划");
    editor.e_jhmm->setFocus();
    editor.e_jhmm->end(false);
    for (const auto& [pasted, character] : {std::pair{QString(QChar(0)) + "A", "控制字符 U+0000 "},
                                           std::pair{QStringLiteral("A😀"), "字符“😀”"}}) {
        notes_.messages.clear();
        ASSERT_TRUE(test::paste_by(editor.e_jhmm, pasted, test::paste_path::ctrl_v));
        EXPECT_EQ(editor.e_jhmm->text(), "计划");
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_TRUE(notes_.messages[0].text.starts_with(std::string("计划命名中的") + character + "不能保存"))
            << notes_.messages[0].text;
    }
}

TEST_F(zhgl_test, a_configuration_written_and_read_back_restores_the_items_but_the_fixed_start_issue) {
    consecutive_history(30);
    item(0, "胆码", "不定位胆码", "3581", 4, 5);
    item(1, "和值", "和值 z_hz", "z_hz*3", 6, 2);
    item(2, "三", "组选复式", "1");
    // Each formula slot of item 1 gets a different text, 0, 7, 14 and so on, so slots that were
    // lost, swapped or shifted on the way through the file would show in the comparison.
    for (int f = 0; f < ssjh_formula_slots; ++f) ssjh_items.items[1].a_str_ssjh_gs[static_cast<std::size_t>(f)] = std::to_string(f * 7);
    Tf_zhgl& w = window();
    w.select_item(0);
    const auto before = listed_plan_items();
    ASSERT_TRUE(w.save_plan_config(path("three.ini")));
    // a file of two items
    ini_file two;
    // A file with the first two items is written past the page. Loading it between saving and
    // reloading three.ini makes the list shrink to 2, so the three items found later must come
    // from the file and not from memory.
    two.set_path(path("two.ini"));
    write_plan_config(two, std::vector<tzhgl_ssjh_item_data>(before.begin(), before.begin() + 2));
    two.save();
    ASSERT_TRUE(w.load_plan_config(path("two.ini")));
    EXPECT_EQ(w.lb_ssjh_item_style->count(), 2);
    EXPECT_EQ(listed_plan_items().size(), 2u);
    ASSERT_TRUE(w.load_plan_config(path("three.ini")));
    auto after = listed_plan_items();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(w.lb_ssjh_item_style->currentRow(), 0);
    for (std::size_t i = 0; i < 3; ++i) {
        tzhgl_ssjh_item_data expected = before[i];
        // The issue of the fixed start does not come back from the file. It is copied from the
        // result before comparing, which leaves each other field of the items under test.
        expected.i_ssjh_fix_qsq = after[i].i_ssjh_fix_qsq;
        if (i > 0) EXPECT_EQ(after[i], expected) << i;
        else {
            // item 0 was shown and run again after the load
            EXPECT_EQ(after[i].a_str_ssjh_gs, expected.a_str_ssjh_gs);
            EXPECT_EQ(after[i].i_ssjh_hmgs, 4);
            EXPECT_EQ(after[i].i_ssjh_zq, 5);
        }
    }
    // more than 150 items: refused, the list stays
    write_bytes("many.ini", "[regular]\r\ni_items_count=151\r\n");
    notes_.messages.clear();
    EXPECT_FALSE(w.load_plan_config(path("many.ini")));
    EXPECT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(w.lb_ssjh_item_style->count(), 3);
}

// A configuration cut short once replaced the plans with its first items.
TEST_F(zhgl_test, a_configuration_that_does_not_read_whole_changes_nothing_and_is_not_saved_over) {
    consecutive_history(30);
    item(0, "胆码", "不定位胆码", "3581", 4, 5);
    item(1, "和值", "和值 z_hz", "z_hz*3", 6, 2);
    item(2, "三", "组选复式", "1");
    Tf_zhgl& w = window();
    w.select_item(1);
    ASSERT_TRUE(w.save_plan_config(path("three.ini")));
    const std::string whole = read_bytes("three.ini");
    const auto before = listed_plan_items();
    // cut inside its last item
    const std::string cut = whole.substr(0, whole.find("[items2]") + 20);
    write_bytes("cut.ini", cut);
    // The page is set to two items while the file speaks of three, so a load that went through in
    // spite of the cut would show in the count.
    put_plan_items(std::vector<tzhgl_ssjh_item_data>(before.begin(), before.begin() + 2));
    w.relist_items();
    notes_.messages.clear();
    EXPECT_FALSE(w.load_plan_config(path("cut.ini")));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find(path("cut.ini")), std::string::npos) << notes_.messages[0].text;
    // The line to be named is the one the text breaks off in: the line ends before the cut, plus
    // one.
    EXPECT_NE(notes_.messages[0].text.find("第 " + std::to_string(std::count(cut.begin(), cut.end(), '\n') + 1) + " 行"), std::string::npos)
        << notes_.messages[0].text;
    EXPECT_EQ(listed_plan_items().size(), 2u);
    EXPECT_EQ(w.lb_ssjh_item_style->count(), 2);
    // 保存玩法计划配置 over it says why and leaves it
    notes_.messages.clear();
    // Saving over a file that could not be read would destroy what is left of the user's plans.
    // The command must return false with a message, and the bytes must be the same as before.
    EXPECT_FALSE(w.save_plan_config(path("cut.ini")));
    EXPECT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(read_bytes("cut.ini"), cut);
}

// The help's first chase-plan walk names the plan as the editor fills it in.
TEST_F(zhgl_test, the_editor_s_plan_name_is_the_one_the_help_s_first_walk_names) {
    Tf_zhgl_ssjh_editor d;
    // The name is read from a newly built editor, before anything is chosen. It is also the text
    // of the selected type, and that is the name the help tells a beginner to expect.
    const std::string name = d.e_jhmm->text().toStdString();
    EXPECT_EQ(name, "不定位胆码");
    EXPECT_EQ(d.combo_jhlx->currentText().toStdString(), name);
    const std::string help = test::file_bytes(std::string(LUVARO_SOURCE_DIR) + "/data/program/help/start.html");
    const std::size_t walk = help.find("第一个追号计划</h2>");
    ASSERT_NE(walk, std::string::npos);
    const std::size_t step = help.find("</li>", walk);
    // The search is kept to the text from the heading to the end of the first list entry after it.
    // The name mentioned in a later step would not do.
    const std::string first_step = help.substr(walk, step - walk);
    EXPECT_NE(first_step.find("“计划命名”随之写着“" + name + "”"), std::string::npos) << first_step;
}

TEST_F(zhgl_test, the_editor_adds_an_indicator_item_and_shows_it_again_on_click) {
    Tf_zhgl_ssjh_editor d;
    // Setting the text from code is followed by a direct call of the change handler, which shows
    // the indicator boxes and empties the name that was filled in for the type before.
    d.combo_jhlx->setCurrentText("指标");
    d.combo_jhlxChange();
    EXPECT_FALSE(d.gb_zb->isHidden());
    EXPECT_TRUE(d.e_jhmm->text().isEmpty());
    d.e_zb_caption->setText("和值");
    d.e_zb_code->setText("z_hz");
    d.e_jhmm->setText("和值");
    d.b_addClick();
    // An item is kept as "name|type". For an indicator the type is the caption and the code with a
    // blank between them, here "和值 z_hz", the same form item() is given in other tests.
    ASSERT_EQ(d.lines(), std::vector<std::string>{"和值|和值 z_hz"});
    // the code missing: a message, nothing added
    d.e_zb_code->clear();
    d.b_addClick();
    EXPECT_EQ(d.lines().size(), 1u);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "指标代码不能为空，请点击“选择指标”按钮选择好指标!");
    // a name that would shift the fields
    d.combo_jhlx->setCurrentText("不定位胆码");
    d.combo_jhlxChange();
    // The bar parts the name from the type in the stored line. A name with a bar in it would be
    // read back as name "a" and type "b...", so it is refused with a message, the second one in
    // this test.
    d.e_jhmm->setText("a|b");
    d.b_addClick();
    EXPECT_EQ(d.lines().size(), 1u);
    EXPECT_EQ(notes_.messages.size(), 2u);
    // The blanks at the ends are dropped from the name before the line is made.
    d.e_jhmm->setText("  胆码 ");
    d.b_addClick();
    EXPECT_EQ(d.lines(), (std::vector<std::string>{"和值|和值 z_hz", "胆码|不定位胆码"}));
    // clicking the first line brings the indicator back
    d.lb_jhxm->setCurrentRow(0);
    d.lb_jhxmClick();
    EXPECT_EQ(d.combo_jhlx->currentText(), "指标");
    EXPECT_EQ(d.e_zb_caption->text(), "和值");
    EXPECT_EQ(d.e_zb_code->text(), "z_hz");
    EXPECT_EQ(d.e_jhmm->text(), "和值");
    EXPECT_FALSE(d.gb_zb->isHidden());
    d.lb_jhxm->setCurrentRow(1);
    d.lb_jhxmClick();
    EXPECT_TRUE(d.gb_zb->isHidden());
}

// A name the player typed stays through the choice of an indicator (one
// without a name among them) and of the type; the list shows each item by
// its name and type, never as the line the file keeps.
TEST_F(zhgl_test, the_editor_keeps_a_typed_name_and_lists_items_in_words) {
    Tf_zhgl_ssjh_editor d;
    d.combo_jhlx->setCurrentText("指标");
    d.combo_jhlxChange();
    d.e_jhmm->setText("myplan");
    // Stands in for the user in the indicator chooser: a code is given, the name is left empty,
    // and done(1) closes it as accepted. The page's typed name "myplan" must survive that.
    test::when_modal([](QWidget* w) {
        auto* chooser = qobject_cast<Tf_zbchoose*>(w);
        ASSERT_NE(chooser, nullptr);
        chooser->e_zbcode->setText("z_hz");
        chooser->e_zbname->clear();
        chooser->done(1);
    });
    d.b_sel->click();
    EXPECT_EQ(d.e_zb_code->text(), "z_hz");
    EXPECT_EQ(d.e_jhmm->text(), "myplan");
    d.combo_jhlx->setCurrentIndex(0);
    d.combo_jhlxChange();
    EXPECT_EQ(d.e_jhmm->text(), "myplan");
    d.combo_jhlx->setCurrentText("指标");
    d.combo_jhlxChange();
    d.b_addClick();
    // With no caption the code is used in its place, which is why the stored type reads "z_hz
    // z_hz". The list shows the code once, in brackets after the name.
    ASSERT_EQ(d.lines(), std::vector<std::string>{"myplan|z_hz z_hz"});
    EXPECT_EQ(d.lb_jhxm->item(0)->text(), "myplan（指标：z_hz）");
    // a name the editor filled in follows the choice
    Tf_zhgl_ssjh_editor fresh;
    fresh.combo_jhlx->setCurrentText("指标");
    fresh.combo_jhlxChange();
    test::when_modal([](QWidget* w) {
        auto* chooser = qobject_cast<Tf_zbchoose*>(w);
        ASSERT_NE(chooser, nullptr);
        chooser->e_zbcode->setText("z_hz");
        chooser->e_zbname->clear();
        chooser->done(1);
    });
    fresh.b_sel->click();
    EXPECT_EQ(fresh.e_jhmm->text(), "z_hz");
    fresh.set_lines({"hzplan|z_hz z_hz", "胆码|不定位胆码"});
    EXPECT_EQ(fresh.lb_jhxm->item(0)->text(), "hzplan（指标：z_hz）");
    EXPECT_EQ(fresh.lb_jhxm->item(1)->text(), "胆码（不定位胆码）");
}

// A refused plan name or indicator code marks its box with the message; a
// name that is taken clears the mark.
TEST_F(zhgl_test, the_editor_marks_the_box_it_refuses) {
    Tf_zhgl_ssjh_editor d;
    for (const char* name : {"", "   ", "a|b"}) {
        SCOPED_TRACE(name);
        d.e_jhmm->setText(name);
        notes_.messages.clear();
        d.b_addClick();
        EXPECT_TRUE(d.lines().empty());
        ASSERT_EQ(notes_.messages.size(), 1u);
        // The mark has to hold the text of the message just shown. The list is emptied for each
        // name, so element 0 belongs to the name in hand.
        EXPECT_EQ(box_mark(d.e_jhmm).toStdString(), notes_.messages[0].text);
    }
    d.e_jhmm->setText("胆码");
    d.b_addClick();
    EXPECT_EQ(d.lines().size(), 1u);
    EXPECT_TRUE(box_mark(d.e_jhmm).isEmpty());
    // an indicator item without its code marks the code
    d.combo_jhlx->setCurrentText("指标");
    d.combo_jhlxChange();
    // A good name with no code: only the code box may be marked, which shows that the refusal
    // points at the box in error and not simply at the name box.
    d.e_jhmm->setText("和值");
    notes_.messages.clear();
    d.b_addClick();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(box_mark(d.e_zb_code).toStdString(), notes_.messages[0].text);
    EXPECT_TRUE(box_mark(d.e_jhmm).isEmpty());
    d.e_zb_code->setText("z_hz");
    d.b_addClick();
    EXPECT_EQ(d.lines().size(), 2u);
    EXPECT_TRUE(box_mark(d.e_zb_code).isEmpty());
}

TEST_F(zhgl_test, the_editor_moves_lines_within_the_ends_and_deletes) {
    Tf_zhgl_ssjh_editor d;
    d.set_lines({"a|不定位胆码", "b|组选复式", "c|单选大底"});
    d.lb_jhxm->setCurrentRow(0);
    // The first line cannot go up and the last cannot go down; both calls must leave the order
    // alone and not wrap round to the other end.
    d.b_upClick();
    EXPECT_EQ(d.lines(), (std::vector<std::string>{"a|不定位胆码", "b|组选复式", "c|单选大底"}));
    d.lb_jhxm->setCurrentRow(2);
    d.b_downClick();
    EXPECT_EQ(d.lines(), (std::vector<std::string>{"a|不定位胆码", "b|组选复式", "c|单选大底"}));
    d.b_upClick();
    EXPECT_EQ(d.lines(), (std::vector<std::string>{"a|不定位胆码", "c|单选大底", "b|组选复式"}));
    // The selection moves with the line: "c" went from row 2 to row 1 and stays selected. Delete
    // then takes the current row, so it removes "c" and not the line that took its old place.
    EXPECT_EQ(d.lb_jhxm->currentRow(), 1);
    d.b_deleteClick();
    EXPECT_EQ(d.lines(), (std::vector<std::string>{"a|不定位胆码", "b|组选复式"}));
    // the list file: written and read back
    ASSERT_TRUE(d.save_list(path("items.txt")));
    // The expected bytes are written out: GBK takes two bytes for each Chinese character, so 不定位胆码
    // is ten bytes, and each line ends in CR LF. The file is then read into an emptied list.
    EXPECT_EQ(read_bytes("items.txt"), "a|\xB2\xBB\xB6\xA8\xCE\xBB\xB5\xA8\xC2\xEB\r\nb|\xD7\xE9\xD1\xA1\xB8\xB4\xCA\xBD\r\n");
    d.set_lines({});
    ASSERT_TRUE(d.load_list(path("items.txt")));
    EXPECT_EQ(d.lines(), (std::vector<std::string>{"a|不定位胆码", "b|组选复式"}));
}

TEST_F(zhgl_test, the_editor_s_ok_rebuilds_the_items_by_position) {
    consecutive_history(30);
    item(0, "胆码", "不定位胆码", "3581");
    item(1, "杀码", "不定位杀码", "77");
    Tf_zhgl& w = window();
    w.select_item(1);
    test::when_modal([](QWidget* dialog) {
        auto* d = qobject_cast<Tf_zhgl_ssjh_editor*>(dialog);
        ASSERT_NE(d, nullptr);
        // The dialog opens with the present items as lines. They are replaced by the one line of
        // the former second item, to see which data stays with which position.
        EXPECT_EQ(d->lines(), (std::vector<std::string>{"胆码|不定位胆码", "杀码|不定位杀码"}));
        screenshot(d, "zhgl_editor.png");
        d->set_lines({"新杀码|不定位杀码"});
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    w.b_ssjh_editorClick();
    ASSERT_EQ(w.lb_ssjh_item_style->count(), 1);
    EXPECT_EQ(w.lb_ssjh_item_style->item(0)->text(), "新杀码");
    // Items are matched by position and not by name: the new item 0 carries the name and type of
    // the old item 1 but keeps the formula "3581" of the old item 0. Position 1 has no line any
    // more and is emptied.
    EXPECT_EQ(ssjh_items.items[0].a_str_ssjh_gs[0], "3581");  // the formula stays with the position
    EXPECT_TRUE(ssjh_items.items[1].str_ssjh_mm.empty());
    EXPECT_EQ(w.combo_ssjh_style->currentText(), "杀码");  // item 0 shown and run
    EXPECT_NE(w.m_ssjh->toPlainText().indexOf("<不定位杀码>"), -1);
    // 151 lines: refused with a message, the items stay
    test::when_modal([](QWidget* dialog) {
        auto* d = qobject_cast<Tf_zhgl_ssjh_editor*>(dialog);
        ASSERT_NE(d, nullptr);
        // 151 lines are one more than the 150 items a list may have. Nothing of them may be taken,
        // so the count on the page stays at 1.
        d->set_lines(std::vector<std::string>(151, "x|不定位胆码"));
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    notes_.messages.clear();
    w.b_ssjh_editorClick();
    EXPECT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(w.lb_ssjh_item_style->count(), 1);
}

// The item editor offers the plan types of the game at hand: every type on
// 福彩3D, on 双色球 only those that mean something for a lotto; a 双色球 plan's
// report writes its draws apart, as the status bar does.
TEST_F(zhgl_test, the_editor_offers_the_plan_types_of_the_game_at_hand) {
    consecutive_history(30);
    item(0, "胆码", "不定位胆码", "1415", 2, 2);
    Tf_zhgl& w = window();
    // Opens the editor, reads the types it offers and cancels it. The callback writes into the
    // local vector through a reference, which is valid because the click handler does not return
    // before the dialog is closed.
    const auto offered = [&w] {
        std::vector<std::string> types;
        test::when_modal([&types](QWidget* dialog) {
            auto* d = qobject_cast<Tf_zhgl_ssjh_editor*>(dialog);
            ASSERT_NE(d, nullptr);
            for (int i = 0; i < d->combo_jhlx->count(); ++i) types.push_back(d->combo_jhlx->itemText(i).toStdString());
            // Three entries mean the 双色球 list: two plain types and 指标. Only then is the drop-down
            // opened and its picture taken.
            if (d->combo_jhlx->count() == 3) {
                screenshot(d, "zhgl_editor_ssq.png");
                d->combo_jhlx->showPopup();
                screenshot(d->combo_jhlx->view()->window(), "zhgl_editor_types_ssq.png");
                d->combo_jhlx->hidePopup();
            }
            QTest::mouseClick(d->b_cancel, Qt::LeftButton);
        });
        w.b_ssjh_editorClick();
        return types;
    };
    std::vector<std::string> all(plan_type_names.begin(), plan_type_names.end());
    all.emplace_back("指标");
    EXPECT_EQ(offered(), all);
    use_game(6, 1, 33, 1);
    game_table[0].name = "双色球";
    working_draw_data.Clear(false);
    // Two draws, six reds and the blue ball last. The report is expected to write the second as
    // "02 09 15 20 27 33 + 16", with two digits to a number and the blue ball set apart; "2期中"
    // says that the plan was hit in its second issue.
    const std::vector<std::array<int, 7>> draws{{1, 2, 3, 4, 5, 6, 7}, {2, 9, 15, 20, 27, 33, 16}};
    for (std::size_t k = 0; k < draws.size(); ++k) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, 2024001 + static_cast<int>(k));
        for (int p = 0; p < 7; ++p) working_draw_data.SetFieldValue(p + 1, draws[k][static_cast<std::size_t>(p)]);
    }
    working_draw_data.Last();
    EXPECT_EQ(offered(), (std::vector<std::string>{"不定位胆码", "不定位杀码", "指标"}));
    ssjh_items.items[0].str_ssjh_item_type = "不定位胆码";
    w.WMGameChanged();
    w.select_item(0);
    EXPECT_NE(w.m_ssjh->toPlainText().indexOf("期 02 09 15 20 27 33 + 16 中 2期中"), -1) << w.m_ssjh->toPlainText().toStdString();
    w.show();
    screenshot(&w, "zhgl_report_ssq.png");
}

TEST_F(zhgl_test, the_plan_store_written_after_an_editor_change_holds_the_new_items) {
    consecutive_history(30);
    set_default_store_paths();
    ASSERT_TRUE(LoadPlanItems());
    item(0, "胆码", "不定位胆码", "3581");
    Tf_zhgl& w = window();
    w.select_item(0);
    test::when_modal([](QWidget* dialog) {
        auto* d = qobject_cast<Tf_zhgl_ssjh_editor*>(dialog);
        ASSERT_NE(d, nullptr);
        d->set_lines({"新名|组选复式", "二|不定位胆码"});
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    w.b_ssjh_editorClick();
    ASSERT_TRUE(SavePlanItems());
    // The part of the store that has to appear, converted to GBK as the file is. Item 0 keeps the
    // counts and the formula of its position under the new name; item 1 was never shown or run, so
    // its counts are still 0. The issue of the fixed start has no attribute.
    const std::string branch = utf8_to_gbk(
        "<p3 bln_ssjh_sort=\"True\" bln_ssjh_nolong=\"True\" bln_ssjh_getzh=\"True\"><zhgl_ssjh_items0 "
        "str_ssjh_mm=\"新名\" str_ssjh_item_type=\"组选复式\" b_ssjh_style=\"0\" b_ssjh_fa=\"0\" i_ssjh_qs=\"20\" "
        "b_ssjh_fix_qsq=\"1\" i_ssjh_hmgs=\"3\" i_ssjh_zq=\"3\" a_str_ssjh_gs=\"3581" + std::string(19, '\\') +
        "\"/><zhgl_ssjh_items1 str_ssjh_mm=\"二\" str_ssjh_item_type=\"不定位胆码\" b_ssjh_style=\"0\" b_ssjh_fa=\"0\" "
        "i_ssjh_qs=\"0\" b_ssjh_fix_qsq=\"0\" i_ssjh_hmgs=\"0\" i_ssjh_zq=\"0\" a_str_ssjh_gs=\"" +
        std::string(19, '\\') + "\"/></p3></ssjh></cp0>");
    EXPECT_NE(read_bytes("save/zhgl_xml_file.xml").find(branch), std::string::npos);
}

TEST_F(zhgl_test, the_browser_lists_one_plan_name_deletes_and_hands_a_formula_back) {
    consecutive_history(30);
    item(0, "胆码", "不定位胆码", "1");
    item(1, "杀码", "不定位杀码", "1");
    auto entry = [](const std::string& f, const std::string& plan, const std::string& history) {
        tzhgl_ssjh_gs_library e;
        e.formula = f;
        e.value = 100;
        e.plan_type = plan;
        e.plan_style = "定码";
        e.game_name = "福彩3D";
        e.history = history;
        e.number_count = 3;
        e.plan_cycle = 3;
        return e;
    };
    // The entries for 杀码 and 胆码 are mixed on purpose: the browser shows only the rows of one plan
    // name, so a row of the grid is not the index of the entry in the library.
    ssjh_gs_library = {entry("11", "胆码", "h 1"), entry("22", "杀码", "h 2"), entry("33", "胆码", "h  3 with blanks"),
                       entry("44", "胆码", "h 4")};
    // the history with blanks survives the library file
    save_plan_formula_library();
    ssjh_gs_library.clear();
    load_plan_formula_library();
    ASSERT_EQ(ssjh_gs_library.size(), 4u);
    Tf_zhgl& w = window();
    w.select_item(0);
    test::when_modal([](QWidget* dialog) {
        auto* d = qobject_cast<Tf_zhgl_ssjh_gs_library*>(dialog);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->combo_jhmm->currentText(), "胆码");
        ASSERT_EQ(d->sg_library->rowCount(), 3);
        EXPECT_EQ(d->sg_library->currentRow(), 2);  // the last row
        // Row 1 of the filtered grid is the entry at index 2 of the library, "33". Deleting by the
        // row number would have removed "22", which belongs to the other plan.
        d->sg_library->setCurrentCell(1, 1);
        EXPECT_EQ(d->e_gs->text(), "33");
        EXPECT_EQ(d->Memo1->toPlainText(), "h  3 with blanks");
        screenshot(d, "zhgl_library.png");
        d->Button4Click();
        ASSERT_EQ(d->sg_library->rowCount(), 2);
        // The first column is a running number and is written afresh after the deletion, so it
        // goes 1, 2 without a gap.
        EXPECT_EQ(d->sg_library->item(0, 0)->text(), "1");
        EXPECT_EQ(d->sg_library->item(1, 0)->text(), "2");
        EXPECT_EQ(d->sg_library->item(0, 1)->text(), "11");
        EXPECT_EQ(d->sg_library->item(1, 1)->text(), "44");
        // The formula box of the browser can be edited before it is handed back. The page strips
        // the blanks as 应用当前公式 does, so both the box and the item get "z_hz*3".
        d->e_gs->setText("z_hz * 3");
        QTest::mouseClick(d->Button1, Qt::LeftButton);
    });
    w.b_ssjh_loadgsClick();
    EXPECT_EQ(ssjh_gs_library.size(), 3u);
    EXPECT_EQ(ssjh_gs_library[1].formula, "22");  // the other plan's entry stays
    EXPECT_EQ(w.e_ssjh_gs->text(), "z_hz*3");
    EXPECT_EQ(ssjh_items.items[0].a_str_ssjh_gs[0], "z_hz*3");
}

// ---------------------------------------------------------------- the bet panel

TEST_F(zhgl_test, a_run_on_real_draws_fills_the_bet_panel_with_the_forecast_s_bets) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    // Set before the page is built, because the bets are laid out with this many to a row when the
    // plan is run.
    data_settings.chase_combinations_per_row = 5;
    item(0, "胆码", "不定位胆码", "z_hz*3.7+1");
    Tf_zhgl& w = window();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The bets are worked out here from the first three digits of the forecast alone. A bet
    // belongs to the panel if at least one of its three digits is among them.
    const std::vector<std::int32_t>& l1 = *w.last_run().lists.parts[0];
    ASSERT_GE(l1.size(), 3u);
    const auto dan = [&](int x) { return x == l1[0] || x == l1[1] || x == l1[2]; };
    QStringList expected;
    for (int v = 0; v < 1000; ++v)
        if (dan(v / 100) || dan(v / 10 % 10) || dan(v % 10)) expected << QString("%1").arg(v, 3, 10, QChar('0'));
    // A number avoids three different digits in 7 x 7 x 7 = 343 ways, which leaves 1000 - 343 =
    // 657.
    EXPECT_EQ(expected.size(), 657);  // three distinct digits: 1000 - 7^3
    const QStringList lines = w.m_zh_result->toPlainText().split('\n');
    // Division rounded up: (657 + 4) / 5 = 132 lines. The first 131 hold 655 bets and the last
    // holds the remaining two, which is what mid(655) takes.
    ASSERT_EQ(lines.size(), (657 + 4) / 5);
    EXPECT_EQ(lines[0], expected.mid(0, 5).join(' '));
    EXPECT_EQ(lines.last(), expected.mid(655).join(' '));
    EXPECT_EQ(w.l_zh_count->text(), "计划组号：657注");
    screenshot(&w, "zhgl_bet_panel.png");

    // 单转组, then 清空组号 (which also sets the count)
    std::set<std::string> groups;
    // Sorting the digits makes all orders of a bet the same text, and the set keeps each once, in
    // rising order. Of the 220 groups of three digits, 84 use only the other seven digits, so 136
    // remain.
    for (QString b : expected) {
        std::string t = b.toStdString();
        std::sort(t.begin(), t.end());
        groups.insert(t);
    }
    w.n_dtozClick();
    EXPECT_EQ(w.CollectResultBets(), std::vector<std::string>(groups.begin(), groups.end()));
    EXPECT_EQ(w.l_zh_count->text(), "计划组号：" + QString::number(groups.size()) + "注");
    w.n_zq_clearzhClick();
    EXPECT_TRUE(w.m_zh_result->toPlainText().isEmpty());
    EXPECT_EQ(w.l_zh_count->text(), "计划组号：0注");
}

TEST_F(zhgl_test, forecast_to_filter_appends_a_tolerant_group_and_a_direct_compound_formula) {
    consecutive_history(40);
    // Emptied so that the group added by the command must be row 1 and the count must be 1.
    clear_tail_group_conds();
    editable_main_conditions().count = 0;
    item(0, "胆码", "不定位胆码", "3581");
    // Three formulas joined by "~", one for each position of a direct bet.
    item(1, "直选", "直选复式", "3581~0571~2461");
    Tf_zhgl& w = window();
    w.select_item(0);
    // The answer given to each question from here on: true stands for 是, to allow for a miss, and
    // false further down for 否.
    notes_.answer = true;
    w.b_condClick();
    ASSERT_EQ(tail_group_conds.count, 1);
    // row() counts from 1, while listed() is indexed from 0.
    const tselfcondnode& g = tail_group_conds.row(1);
    const std::vector<std::int32_t>& l1 = *w.last_run().lists.parts[0];
    ASSERT_EQ(g.number_count, 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(g.listed()[static_cast<std::size_t>(k)], l1[static_cast<std::size_t>(k)]);
    EXPECT_EQ(g.tolerant, 1);
    // A bet passes when it holds one, two or three of the digits. That is the same rule by which
    // the panel picks its bets, so condition and panel agree.
    EXPECT_EQ(std::vector<std::int32_t>(g.allowed().begin(), g.allowed().end()), (std::vector<std::int32_t>{1, 2, 3}));
    ASSERT_FALSE(notes_.questions.empty());
    // rizu's 总容错 is not ticked (rizu is not even open): 是 leaves the condition
    // without effect until it is, and the question says so
    EXPECT_TRUE(notes_.questions.back().text.starts_with("是否进行容错?")) << notes_.questions.back().text;
    EXPECT_NE(notes_.questions.back().text.find("不起作用"), std::string::npos) << notes_.questions.back().text;
    EXPECT_EQ(notes_.questions.back().caption, "容错选择");
    EXPECT_TRUE(notes_.messages.back().text.ends_with("。现已添加到rizu的出号设置中。")) << notes_.messages.back().text;

    w.select_item(1);
    notes_.answer = false;
    w.b_condClick();
    ASSERT_EQ(selfzb_conds.count, 1);
    const tselfzbnode& f = selfzb_conds.row(1);
    // A direct compound cannot be written as one group of digits, since each position has its own.
    // It becomes a formula that tests the positions one by one, joined by &, and a bet passes when
    // the formula gives 1.
    EXPECT_TRUE(f.code.starts_with("(in(z_num1,")) << f.code;
    EXPECT_NE(f.code.find("&(in(z_num3,"), std::string::npos);
    EXPECT_TRUE(f.name.starts_with("直选复式"));
    EXPECT_EQ(f.tolerant, 0);
    EXPECT_EQ(std::vector<std::int32_t>(f.allowed().begin(), f.allowed().end()), (std::vector<std::int32_t>{1}));
    // the panel holds the same bets the condition passes: 3 x 3 x 3 of them
    EXPECT_EQ(w.l_zh_count->text(), "计划组号：27注");
}

// On 双色球 a kill of 28 numbers asks a bet of six to hold none of them,
// though only five numbers are left: no bet meets it. Named, no question
// asked, nothing handed over.
TEST_F(zhgl_test, forecast_to_filter_refuses_a_kill_no_ssq_bet_can_meet) {
    use_game(6, 1, 33, 1);
    game_table[0].name = "双色球";
    game_table[0].kind = 1;
    working_draw_data.Clear(false);
    for (int k = 0; k < 30; ++k) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, 2024001 + k);
        // The numbers of a draw are 5 apart modulo 33, so the six are always different: the first
        // draw is 1, 6, 11, 16, 21 and 26. The blue ball runs from 1 to 16.
        for (int p = 0; p < 6; ++p) working_draw_data.SetFieldValue(p + 1, (k + p * 5) % 33 + 1);
        working_draw_data.SetFieldValue(7, k % 16 + 1);
    }
    working_draw_data.Last();
    clear_number_group_conds();
    // 28 of 33 numbers killed leave five. A bet of six must then hold at least one killed number,
    // so its hits lie between 1 and 6 and the 0 that the kill asks for cannot occur.
    item(0, "杀码", "不定位杀码", "z_num1", 28, 2);
    Tf_zhgl& w = window();
    w.select_item(0);
    ASSERT_TRUE(w.last_run().lists.parts[0].has_value());
    // the plan kills the first 28 numbers of its list
    const std::vector<std::int32_t>& killed = *w.last_run().lists.parts[0];
    ASSERT_GE(killed.size(), 28u);
    QStringList two_digits;
    // The list in the message has two digits to a number and follows the order of the forecast,
    // not the size of the numbers.
    for (std::size_t k = 0; k < 28; ++k) two_digits << QString("%1").arg(killed[k], 2, 10, QChar('0'));
    const std::string listed = two_digits.join(' ').toStdString();
    notes_.questions.clear();
    notes_.messages.clear();
    w.b_condClick();
    EXPECT_TRUE(notes_.questions.empty());
    EXPECT_EQ(number_group_conds.count, 0);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "号码组(" + listed + ")的命中个数只能是1到6，0没有一注能满足，条件未添加。");
}

TEST_F(zhgl_test, bets_load_from_any_text_and_save_line_by_line) {
    consecutive_history(40);
    // Two to a row, so that both the panel and the saved file show where the lines break.
    data_settings.chase_combinations_per_row = 2;
    Tf_zhgl& w = window();
    // The first line has runs of 3, 3, 2 and 4 digits with various separators; only the runs of
    // exactly three are bets. As the line gave some, its "12" and "1234" are passed over without a
    // word, while "xx" gave none and is reported.
    write_bytes("bets.txt", "385,538;12 1234\r\nxx\r\n");
    notes_.messages.clear();
    ASSERT_TRUE(w.load_bets(path("bets.txt")));
    EXPECT_EQ(w.m_zh_result->toPlainText(), "385 538");  // "1234" is no three-digit bet
    EXPECT_EQ(w.l_zh_count->text(), "计划组号：2注");
    // the line that gave no bet is named
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "文件" + path("bets.txt") + "中有1行读不出组号，未载入：第2行（“xx”不是3位的组号）。");
    ASSERT_TRUE(w.save_bets(path("out.txt")));
    EXPECT_EQ(read_bytes("out.txt"), "385 538\r\n");
    // 组转单 over the panel
    w.ShowBets({"112"});
    w.n_ztodClick();
    // The group 112 has two equal digits and so only three orders and not six: 112, 121 and 211.
    EXPECT_EQ(w.m_zh_result->toPlainText(), "112 121\n211");
    // a file without three-digit runs changes nothing and says so
    write_bytes("none.txt", "12 34\r\n");
    EXPECT_FALSE(w.load_bets(path("none.txt")));
    EXPECT_EQ(w.m_zh_result->toPlainText(), "112 121\n211");
    EXPECT_EQ(notes_.messages.back().text, "文件" + path("none.txt") + "中没有组号，文件未载入：第1行（“12 34”不是3位的组号）。");
}

// A file written with a header: its year is no bet, the issue's three digits
// are one (as the builder's 载入组号 reads them).
TEST_F(zhgl_test, a_header_s_year_is_no_bet) {
    consecutive_history(40);
    data_settings.chase_combinations_per_row = 5;
    Tf_zhgl& w = window();
    // Digit runs are taken whole: 2026 has four digits, 222 has three and the 3 of "共3注" stands
    // alone. The panel gets 222 and the three bets of the second line, four in all.
    write_bytes("plan.txt", utf8_to_gbk("2026年第222期 推荐 共3注\r\n015 408 296\r\n"));
    ASSERT_TRUE(w.load_bets(path("plan.txt")));
    EXPECT_EQ(w.m_zh_result->toPlainText(), "222 015 408 296");
    EXPECT_EQ(w.l_zh_count->text(), "计划组号：4注");
}

// 滤除组号 takes the bets the builder's 滤除组号 takes: "3918" is no
// three-digit bet, so the dialog stays open with it, the box marked, and
// nothing is removed; "3-9-1" is bet 391.
TEST_F(zhgl_test, removal_refuses_a_longer_digit_run_and_keeps_the_dialog_open) {
    consecutive_history(40);
    data_settings.chase_combinations_per_row = 5;
    Tf_zhgl& w = window();
    // "3918" holds both 391 and 918 as parts. If it were cut up, two of these three bets would
    // vanish, so the full panel afterwards shows that it was not.
    w.ShowBets({"391", "193", "918"});
    bool stayed = false;
    QString kept, mark;
    test::when_modal([&](QWidget* d) {
        auto* dialog = qobject_cast<Tf_zq_lczh*>(d);
        ASSERT_NE(dialog, nullptr);
        dialog->m_delete->setPlainText("3918");
        QTest::mouseClick(dialog->b_ok, Qt::LeftButton);
        // What the dialog shows is copied while it is open and checked after it has closed. The
        // callback then cancels it, as the refused OK leaves it open and the page's call would not
        // return.
        stayed = dialog->isVisible();
        kept = dialog->m_delete->toPlainText();
        mark = box_mark(dialog->m_delete);
        dialog->b_cancel->click();
    });
    w.n_zq_lczhClick();
    test::settle_modal_waiters();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(kept, "3918");
    EXPECT_EQ(mark, "第1行号码组有误（“3918”不是3位的组号），请正确填入");
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, mark.toStdString());
    EXPECT_EQ(w.m_zh_result->toPlainText(), "391 193 918");

    test::when_modal([](QWidget* d) {
        auto* dialog = qobject_cast<Tf_zq_lczh*>(d);
        ASSERT_NE(dialog, nullptr);
        // Hyphens join digits into one bet, and a line break parts bets: this removes 391 and 918
        // and leaves 193.
        dialog->m_delete->setPlainText("3-9-1\n918");
        QTest::mouseClick(dialog->b_ok, Qt::LeftButton);
    });
    w.n_zq_lczhClick();
    test::settle_modal_waiters();
    EXPECT_EQ(w.m_zh_result->toPlainText(), "193");
    EXPECT_EQ(w.l_zh_count->text(), "计划组号：1注");
}

// 打印组号 writes the bets to this run's print file, as the result list's
// print does, and hands that file to the desktop: never into the folder the
// program was started from.
TEST_F(zhgl_test, printing_the_bets_writes_the_run_s_print_file_and_nothing_in_the_working_folder) {
    consecutive_history(40);
    data_settings.chase_combinations_per_row = 2;
    Tf_zhgl& w = window();
    w.ShowBets({"385", "538", "123"});
    // The opener is a global. It is replaced by one that only records the address and reports
    // success, so that no viewer starts, and put back before the checks: the recorder refers to a
    // local variable and must not outlive the test.
    const auto kept = desktop_url_opener;
    std::vector<QUrl> asked;
    desktop_url_opener = [&asked](const QUrl& url) {
        asked.push_back(url);
        return true;
    };
    std::filesystem::create_directories(path("started_in"));
    const QString old = QDir::currentPath();
    // An empty folder of the test's own becomes the working folder during the print, so any file
    // written by a relative name would be found in it. The old folder is restored straight after
    // the command.
    QDir::setCurrent(QString::fromStdString(path("started_in")));
    w.n_printzhClick();
    QDir::setCurrent(old);
    desktop_url_opener = kept;
    EXPECT_TRUE(std::filesystem::is_empty(path("started_in")));
    EXPECT_EQ(test::file_bytes(print_file_path()), "385 538\r\n123\r\n");
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].toLocalFile().toStdString(), print_file_path());
}

TEST_F(zhgl_test, bets_of_a_file_that_is_not_text_are_refused_naming_the_file_and_line) {
    consecutive_history(40);
    Tf_zhgl& w = window();
    w.ShowBets({"123"});
    std::mt19937 gen(63);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const std::string& junk : {
             [&] {
                 std::string noise = "385\r\n";  // a good first line
                 for (int i = 0; i < 5000; ++i) noise += static_cast<char>(byte(gen));
                 noise[5] = '\x02';
                 return noise;
             }(),
             std::string("123\r\n") + std::string(70000, '4') + "\r\n",  // a line no bet file holds
         }) {
        notes_.messages.clear();
        write_bytes("junk.bin", junk);
        EXPECT_FALSE(w.load_bets(path("junk.bin")));
        // The first line of each file is a good bet, yet the panel stays as it was: a file that is
        // refused is refused whole, and no bet read before the fault is kept.
        EXPECT_EQ(w.m_zh_result->toPlainText(), "123");
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_NE(notes_.messages[0].text.find(path("junk.bin")), std::string::npos) << notes_.messages[0].text;
        EXPECT_NE(notes_.messages[0].text.find("第 2 行"), std::string::npos) << notes_.messages[0].text;
        EXPECT_EQ(read_bytes("junk.bin"), junk);
    }
}

TEST_F(zhgl_test, lotto_bets_are_left_alone_by_the_digit_commands) {
    consecutive_history(40);
    Tf_zhgl& w = window();
    w.ShowBets({"01 02 03 04 05", "01 02 03 04 06"});
    // The game is changed after the bets are shown, as the text in the panel already has the form
    // of a lotto bet. For a game of five numbers the command looks for runs of five digits and
    // finds none.
    use_game(5, 1, 35);
    const QString before = w.m_zh_result->toPlainText();
    w.n_dtozClick();
    EXPECT_EQ(w.m_zh_result->toPlainText(), before);
    EXPECT_EQ(notes_.messages.back().text, "组号区中没有5位数字的组号，本命令只处理数字型玩法的组号。");
}

// ---------------------------------------------------------------- the formula search

TEST_F(zhgl_test, the_search_lists_formulas_sorts_them_and_applies_the_chosen_one) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    item(0, "胆码", "不定位胆码", "z_hz*3.7+1");
    Tf_zhgl& w = window();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // A fixed seed gives the page the same random numbers at each run of the test. The engine is
    // shared through a pointer because the source is stored as a function object, and copies of it
    // must go on with one sequence.
    auto engine = std::make_shared<std::mt19937_64>(99);
    w.random_source = [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
    std::string taken;
    test::when_modal([&](QWidget* d) {
        auto* dialog = qobject_cast<Tf_zhgl_searchgs*>(d);
        ASSERT_NE(dialog, nullptr);
        // A lower limit of 0 turns no formula away for a poor accuracy, so the four wanted are
        // soon found.
        dialog->e_zql_from->setText("0");
        dialog->e_gs_count->setText("4");
        dialog->b_okClick();
        ASSERT_EQ(dialog->sg_result->rowCount(), 4);
        EXPECT_EQ(dialog->m_state->toPlainText().split('\n').last(), "搜索进度：4 / 4");
        // accuracy up, down, up
        const auto accuracies = [&] {
            std::vector<double> v;
            for (const search_row& r : dialog->rows()) v.push_back(r.accuracy);
            return v;
        };
        const auto ascending = [](std::vector<double> v) { return std::is_sorted(v.begin(), v.end()); };
        const auto descending = [](std::vector<double> v) { return std::is_sorted(v.rbegin(), v.rend()); };
        // Sorting by the same column again turns the order round, so three calls give up, down,
        // up. Rows of equal accuracy satisfy both checks.
        dialog->SortGrid(1);
        EXPECT_TRUE(ascending(accuracies()));
        dialog->SortGrid(1);
        EXPECT_TRUE(descending(accuracies()));
        dialog->SortGrid(1);
        EXPECT_TRUE(ascending(accuracies()));
        // The rows behind the grid are sorted along with it. The next lines depend on that, as
        // they select row 1 of the grid and take the formula from rows()[1].
        EXPECT_EQ(dialog->sg_result->item(0, 0)->text().toStdString(), dialog->rows()[0].formula);
        dialog->sg_result->selectRow(1);
        taken = dialog->rows()[1].formula;
        const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR");
        if (!dir.isEmpty()) dialog->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("zhgl_search.png"));
        dialog->b_apply->click();
    });
    w.b_ssjh_searchClick();
    test::settle_modal_waiters();
    // An ASSERT that failed in the callback would have left it early with nothing taken. The test
    // stops here then, and does not compare with an empty formula.
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(w.e_ssjh_gs->text().toStdString(), taken);
    EXPECT_EQ(ssjh_items.items[0].a_str_ssjh_gs[0], taken);
    EXPECT_NE(w.m_ssjh->toPlainText().indexOf(QString::fromStdString("当前使用的公式:" + taken)), -1);
}

// 保存上面所有公式到公式库 writes the library at once, as 保存公式 does, and
// says where: a crash or a kill before the exit loses none of them.
TEST_F(zhgl_test, saving_all_found_formulas_writes_the_library_at_once_and_says_where) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    item(0, "胆码", "不定位胆码", "z_hz*3.7+1");
    Tf_zhgl& w = window();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto engine = std::make_shared<std::mt19937_64>(7);
    w.random_source = [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
    const std::string library = plan_formula_library_file();
    // The file must be missing at the start, so that its presence after the dialog proves that
    // this command wrote it.
    ASSERT_FALSE(std::filesystem::exists(library));
    std::vector<std::string> found;
    test::when_modal([&](QWidget* d) {
        auto* dialog = qobject_cast<Tf_zhgl_searchgs*>(d);
        ASSERT_NE(dialog, nullptr);
        dialog->e_zql_from->setText("0");
        dialog->e_gs_count->setText("3");
        dialog->b_okClick();
        for (const search_row& r : dialog->rows()) found.push_back(r.formula);
        notes_.messages.clear();
        dialog->b_saveall->click();
        dialog->b_cancel->click();
    });
    w.b_ssjh_searchClick();
    test::settle_modal_waiters();
    ASSERT_EQ(found.size(), 3u);
    ASSERT_TRUE(std::filesystem::exists(library));
    // one line per formula, in the list's order, the formula its first field
    const std::string text = read_bytes(std::filesystem::relative(library, home_).string());
    std::vector<std::string> first_fields;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(at, end - at);
        // The formula is the first field and ends at the first backslash. The later fields are not
        // split here: in GBK the second byte of a character can have the value of a backslash.
        first_fields.push_back(line.substr(0, line.find('\\')));
        at = end + 2;
    }
    EXPECT_EQ(first_fields, found);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "已将3 个公式存入计划公式库：" + library);
}

// 停止生成 takes the user's click while the search runs: no other window
// (the wait window once) holds the input, and the click ends the search.
TEST_F(zhgl_test, the_search_stops_at_a_click_on_stop) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    item(0, "胆码", "不定位胆码", "z_hz*3.7+1");
    Tf_zhgl& w = window();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto engine = std::make_shared<std::mt19937_64>(7);
    w.random_source = [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
    struct seen {
        QWidget* dialog = nullptr;
        QWidget* modal_while_searching = nullptr;
        bool ended_otherwise = false;
    };
    // Shared between the callback, the two timers and the test, each of which holds the pointer,
    // so none depends on the order in which the others end.
    auto at = std::make_shared<seen>();
    test::when_modal([at](QWidget* d) {
        auto* dialog = qobject_cast<Tf_zhgl_searchgs*>(d);
        ASSERT_NE(dialog, nullptr);
        at->dialog = dialog;
        // No cycle leaves 9999 issues: the search runs until it is stopped.
        dialog->e_zql_from->setText("0");
        dialog->cb_left->setChecked(true);
        dialog->e_left_from->setText("9999");
        dialog->e_left_to->setText("9999");
        dialog->e_gs_count->setText("1");
        // The timer can only fire if the search handles events while it runs, since b_okClick does
        // not return before the search has ended. Both timers have the dialog as their context and
        // lapse if it is destroyed.
        QTimer::singleShot(300, dialog, [at, dialog] {
            at->modal_while_searching = QApplication::activeModalWidget();
            // A click as the user makes it, through the window system: a
            // window that another modal window blocks does not get it.
            const QPoint point = dialog->b_stop->mapTo(dialog, dialog->b_stop->rect().center());
            QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, point);
        });
        // A search the click did not stop is ended another way, so that the
        // test goes on to say so.
        QTimer::singleShot(1500, dialog, [at, dialog] {
            // A disabled stop button means that the search is over and there is nothing left to
            // do. Otherwise the timer ends it, and the flag makes the test fail rather than hang.
            if (!dialog->b_stop->isEnabled()) return;
            at->ended_otherwise = true;
            if (f_formwait != nullptr && f_formwait->isVisible()) f_formwait->b_stop->click();
            dialog->b_stop->click();
        });
        dialog->b_okClick();
        EXPECT_TRUE(dialog->rows().empty());
        EXPECT_TRUE(dialog->b_ok->isEnabled());
        EXPECT_FALSE(dialog->b_stop->isEnabled());
        EXPECT_EQ(dialog->windowTitle(), "智能搜索公式");
        EXPECT_EQ(dialog->m_state->toPlainText().split('\n').last(), "搜索进度：0 / 1");
        dialog->b_cancel->click();
    });
    w.b_ssjh_searchClick();
    test::settle_modal_waiters();
    ASSERT_NE(at->dialog, nullptr);
    EXPECT_EQ(at->modal_while_searching, at->dialog);
    EXPECT_FALSE(at->ended_otherwise);
}

// Limits no formula can meet are refused before the search starts, naming
// and marking their box; the dialog stays open with what was typed.
TEST_F(zhgl_test, the_search_refuses_limits_it_cannot_use_before_it_starts) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    item(0, "胆码", "不定位胆码", "z_hz*3.7+1");
    Tf_zhgl& w = window();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    bool answered = false;
    test::when_modal([&](QWidget* d) {
        auto* dialog = qobject_cast<Tf_zhgl_searchgs*>(d);
        ASSERT_NE(dialog, nullptr);
        struct typed_case {
            const char* from;
            const char* to;
            const char* count;
            QLineEdit* box;
            const char* message;
        };
        // Each case has one fault and names the box that must be marked. With 100 and 90 it is the
        // upper limit that is marked, not the lower. The digits of the fourth case are full-width
        // characters and are not read as a number.
        const typed_case cases[] = {
            {"100", "90", "1", dialog->e_zql_to,
             "计划的正确率的上限（90）小于计划的正确率的下限（100），这样的公式搜索不到，请重新输入。"},
            {"abc", "100", "1", dialog->e_zql_from, "计划的正确率的下限必须是0到100之间的数，“abc”不行。"},
            {"90", "", "1", dialog->e_zql_to, "请输入计划的正确率的上限。"},
            {"90", "１００", "1", dialog->e_zql_to, "计划的正确率的上限必须是0到100之间的数，“１００”不行。"},
            {"90", "100", "0", dialog->e_gs_count, "公式数量必须是不小于1的整数，“0”不行。"},
        };
        for (const typed_case& c : cases) {
            notes_.messages.clear();
            dialog->e_zql_from->setText(c.from);
            dialog->e_zql_to->setText(c.to);
            dialog->e_gs_count->setText(c.count);
            dialog->b_okClick();
            ASSERT_EQ(notes_.messages.size(), 1u) << c.message;
            EXPECT_NE(notes_.messages[0].text.find(c.message), std::string::npos) << notes_.messages[0].text;
            EXPECT_EQ(box_mark(c.box).toStdString(), c.message);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(dialog->rows().empty());
            // The progress line is written by a running search, so its absence shows that the
            // refusal came before the start.
            EXPECT_FALSE(dialog->m_state->toPlainText().contains("搜索进度")) << c.message;
            EXPECT_EQ(dialog->e_zql_from->text().toStdString(), c.from);
            EXPECT_EQ(dialog->e_zql_to->text().toStdString(), c.to);
        }
        // a ticked run range the wrong way round
        notes_.messages.clear();
        dialog->e_zql_from->setText("90");
        dialog->e_zql_to->setText("100");
        dialog->e_gs_count->setText("1");
        // The range of the current run of misses counts only when its box is ticked. The accuracy
        // limits are good again by now, so the mark they had must be gone and only the upper end
        // of the new range may carry one.
        dialog->cb_curwrong->setChecked(true);
        dialog->e_curwrong_from->setText("3");
        dialog->e_curwrong_to->setText("1");
        dialog->b_okClick();
        EXPECT_EQ(box_mark(dialog->e_curwrong_to).toStdString(),
                  "计划的当前连错的上限（1）小于计划的当前连错的下限（3），这样的公式搜索不到，请重新输入。");
        EXPECT_TRUE(box_mark(dialog->e_zql_to).isEmpty());
        EXPECT_TRUE(dialog->rows().empty());
        // Reached only if no ASSERT in the callback failed; the check at the end of the test fails
        // if the callback stopped early or was never called.
        answered = true;
        dialog->b_cancel->click();
    });
    w.b_ssjh_searchClick();
    test::settle_modal_waiters();
    EXPECT_TRUE(answered);
}

TEST_F(zhgl_test, random_formula_puts_one_formula_of_the_generator_in_and_runs) {
    consecutive_history(40);
    item(0, "直选", "直选复式", "1");
    Tf_zhgl& w = window();
    w.select_item(0);
    // A constant source makes the generator pick the same parts each time, so the result can be
    // written out in full.
    w.random_source = [] { return 0.25; };
    w.b_ssjh_randClick();
    const std::string one = "ref(((z_szycgs)*250+(z_szycgs)*250)*((z_szycgs)+250),1)";
    // A direct compound needs a formula for each of the three positions. With this source the
    // three are equal, and they are joined by "~".
    EXPECT_EQ(w.e_ssjh_gs->text().toStdString(), one + "~" + one + "~" + one);
    EXPECT_NE(w.m_ssjh->toPlainText().indexOf(QString::fromStdString("当前使用的公式:" + one)), -1);
}

// 组号格式 takes a whole number of bets per row from 1 to 1000 (the bets of a
// three-digit game); anything else is refused naming the box, which stays
// marked in the open dialog with what was typed, and nothing is stored.
TEST_F(zhgl_test, bets_per_row_outside_one_to_a_thousand_keep_the_dialog_open_and_change_nothing) {
    consecutive_history(40);
    item(0, "组选", "组选复式", "3581");
    data_settings.chase_combinations_per_row = 5;
    Tf_zhgl& w = window();
    w.select_item(0);
    ASSERT_EQ(w.l_zh_count->text(), "计划组号：27注");
    const QString shown = w.m_zh_result->toPlainText();
    // Five full lines of 5 and one of 2 make the 27 bets.
    ASSERT_EQ(shown.split('\n').size(), 6);  // 27 bets at 5 a line
    // Both neighbours of the range are here, 0 and 1001, then a negative number, one far too
    // large, a fraction, a word and nothing at all.
    for (const char* typed : {"0", "-3", "99999", "1001", "2.5", "abc", ""}) {
        SCOPED_TRACE(typed);
        notes_.messages.clear();
        bool stayed = false;
        QString kept;
        QString mark;
        test::when_modal([&](QWidget* d) {
            auto* dialog = qobject_cast<Tf_zh_gs*>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->Edit1->setText(typed);
            QTest::mouseClick(dialog->Button1, Qt::LeftButton);
            stayed = dialog->isVisible();
            kept = dialog->Edit1->text();
            mark = box_mark(dialog->Edit1);
            // The refused value keeps the dialog open, so it is cancelled here. The setting of 5
            // and the layout of the panel must both come through unchanged.
            dialog->Button2->click();
        });
        w.n_zh_gsClick();
        test::settle_modal_waiters();
        EXPECT_TRUE(stayed);
        EXPECT_EQ(kept, QString(typed));
        EXPECT_FALSE(mark.isEmpty());
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_NE(notes_.messages[0].text.find("每排组号个数"), std::string::npos) << notes_.messages[0].text;
        EXPECT_EQ(data_settings.chase_combinations_per_row, 5);
        EXPECT_EQ(w.m_zh_result->toPlainText(), shown);
    }
    // the ends of the range are taken
    for (const auto& [typed, lines] : {std::pair{"1000", 1}, std::pair{"9", 3}, std::pair{"1", 27}}) {
        SCOPED_TRACE(typed);
        notes_.messages.clear();
        test::when_modal([typed](QWidget* d) {
            auto* dialog = qobject_cast<Tf_zh_gs*>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->Edit1->setText(typed);
            QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        });
        w.n_zh_gsClick();
        test::settle_modal_waiters();
        EXPECT_TRUE(notes_.messages.empty());
        EXPECT_EQ(data_settings.chase_combinations_per_row, QString(typed).toInt());
        EXPECT_EQ(w.m_zh_result->toPlainText().split('\n').size(), lines);
    }
}

// 应用当前公式 with no plan item to apply it to says what is missing.
TEST_F(zhgl_test, apply_without_a_plan_item_says_which_is_missing) {
    consecutive_history(30);
    Tf_zhgl& w = window();
    ASSERT_EQ(w.lb_ssjh_item_style->count(), 0);
    w.e_ssjh_gs->setText("z_hz*3");
    QTest::mouseClick(w.b_ssjh_apply, Qt::LeftButton);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("还没有计划项目"), std::string::npos) << notes_.messages[0].text;
    EXPECT_NE(notes_.messages[0].text.find("编辑项目"), std::string::npos);
    // an item listed but none chosen: choose one
    item(0, "胆码", "不定位胆码", "1");
    // The page listed no items when it was built, so it is told of the game again to read the new
    // one. Row -1 then takes the selection away, which is a different case from an empty list and
    // has its own message.
    w.WMGameChanged();
    w.lb_ssjh_item_style->setCurrentRow(-1);
    ASSERT_EQ(w.lb_ssjh_item_style->count(), 1);
    notes_.messages.clear();
    QTest::mouseClick(w.b_ssjh_apply, Qt::LeftButton);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("选中"), std::string::npos) << notes_.messages[0].text;
    EXPECT_EQ(ssjh_items.items[0].a_str_ssjh_gs[0], "1");
}

TEST_F(zhgl_test, an_item_without_a_forecast_leaves_no_bets_of_the_item_before) {
    consecutive_history(40);
    item(0, "组选", "组选复式", "3581");
    // An item with an empty formula has no forecast. Selecting it after one with 27 bets must
    // empty the panel, or the old bets would pass for those of the new item.
    item(1, "空", "不定位胆码", "");
    Tf_zhgl& w = window();
    w.select_item(0);
    ASSERT_EQ(w.l_zh_count->text(), "计划组号：27注");
    w.select_item(1);
    EXPECT_TRUE(w.m_zh_result->toPlainText().isEmpty());
    // The label ends without a number here. A count of "0注" is what 清空组号 shows, for a panel that
    // the user has emptied.
    EXPECT_EQ(w.l_zh_count->text(), "计划组号：");
}

}  // namespace
}  // namespace luvaro
