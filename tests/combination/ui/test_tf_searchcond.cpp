// 极限条件搜索 offscreen: its commands over a small history written by the
// test, its dialogs answered through when_modal, and screenshots over the
// shipped 福彩3D history.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QHelpEvent>
#include <QMessageBox>
#include <QToolTip>
#include <cstdlib>

#include "analysis/analysis_globals.h"
#include "combination/condition_tables_edit.h"
#include "analysis/ui/tf_loadsyszb.h"
#include "analysis/ui/tf_zbps.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/builder_fixture.h"
#include "combination/condition_search_table.h"
#include "combination/ui/result_tools_dialogs.h"
#include "combination/ui/tf_searchcond.h"
#include "data/collections.h"
#include "platform/file_io.h"
#include "platform/ui/tf_formwait.h"
#include "platform/text_codec.h"
#include "platform/ui/typed_box.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

using lines_t = std::vector<std::string>;

// Drives a Tf_searchcond window over a seven-draw history and compares its list, its messages and
// the global condition tables with hand-worked results. SetUp writes the history before it builds
// the window, because the issue boxes are filled from it. A command that opens a dialog blocks
// until the dialog closes, so the answer to it has to be queued before the command is called. The
// window, the record cursor of working_draw_data, search_conds and the exported lists are shared
// state, which is why many tests move the cursor first and look at it again afterwards.
class searchcond_test : public test::builder_test {
protected:
    void SetUp() override {
        builder_test::SetUp();
        // issues 2024001.. with these first numbers
        history({1, 1, 1, 2, 3, 3, 1});
        w = std::make_unique<Tf_searchcond>();
        // Replaces the opening of a text file by a recorder, so a report is not shown on the
        // desktop and the tests can compare the paths handed over.
        w->open_text_file = [this](const QString& p) { opened.push_back(p.toStdString()); };
        w->refill_issue_combos();
    }
    void TearDown() override {
        // Runs first, while the window and its dialogs still exist.
        test::settle_modal_waiters();
        w.reset();
        // These two dialogs live in globals outside the window, so resetting w is not relied on to
        // remove them. Deleting a null pointer does nothing, so tests that open neither dialog
        // need no special case.
        delete f_loadsyszb;
        delete f_zbps;
        zbcollect.clear();
        builder_test::TearDown();
    }

    // Replaces the draws by one record for each number, with the issue in field 0 and the first
    // number in field 1. Record n gets issue 2024000 + n, and the tests convert between the two by
    // that rule.
    static void history(std::initializer_list<std::int32_t> first_numbers) {
        working_draw_data.Clear(false);
        std::int32_t issue = 2024000;
        for (std::int32_t n : first_numbers) {
            working_draw_data.Append();
            // Incremented before use, so the first record is 2024001 and not 2024000.
            working_draw_data.SetFieldValue(0, ++issue);
            working_draw_data.SetFieldValue(1, n);
        }
        // Leaves the cursor on the newest draw. Tests that check the cursor is put back move it
        // elsewhere first, or the check would prove little.
        working_draw_data.Last();
    }

    // Leaves cb_tx_zb as the one checked feature, so the expected lists hold just the indicator's
    // own line and no lines derived from it.
    void only_itself() const {
        for (QCheckBox* b : w->feature_boxes()) b->setChecked(b == w->cb_tx_zb);
    }
    // The search range by the user: issues of records from..to.
    void pick_range(int from_record, int to_record) const {
        // Records count from 1 and combo indexes from 0: pick_range(4, 6) sets indexes 3 and 5,
        // issues 2024004 and 2024006. Changing an index also selects 自定义区域, so a test need not set
        // that radio button.
        w->cb_startfrom->setCurrentIndex(from_record - 1);
        w->cb_to->setCurrentIndex(to_record - 1);
    }
    // Puts a result in place without searching. The table and the list are filled from the same
    // vector in the same order, since line i of the list has to stand for row i + 1 of the table.
    void rows(const std::vector<found_condition>& found) const {
        store_search_rows(search_conds, found);
        w->m_fitcond->clear();
        for (const found_condition& r : found) w->m_fitcond->addItem(QString::fromStdString(fitting_line(r)));
    }
    // Queues the answer to the issue dialog, so it must come before b_checkClick. A failed ASSERT
    // in the callback leaves the callback alone, not the test.
    static void answer_issue(const char* issue) {
        test::when_modal([issue](QWidget* d) {
            auto* qh = qobject_cast<Tf_qh*>(d);
            ASSERT_NE(qh, nullptr);
            qh->cb_qh->setCurrentText(issue);
            qh->b_ok->click();
        });
    }
    static void answer_verification(const char* from, const char* to, bool optimise = false) {
        // Captures by value because the callback runs after this function has returned. The copied
        // pointers stay good since the callers pass string literals.
        test::when_modal([=](QWidget* d) {
            auto* p = qobject_cast<Tf_history_param*>(d);
            ASSERT_NE(p, nullptr);
            p->cb_startfrom->setCurrentText(from);
            p->cb_to->setCurrentText(to);
            p->cb_yhzl->setChecked(optimise);
            p->b_ok->click();
        });
    }
    // Returns the texts in the order they were shown, from the start of the test or from the last
    // notes_.messages.clear(). Counts such as messages().size() therefore include earlier
    // commands.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& m : notes_.messages) out.push_back(m.text);
        return out;
    }
    static void save_screenshot(QWidget* widget, const char* name) {
        const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
        // With the variable unset or empty nothing is written, so an ordinary run leaves no
        // pictures behind and the screenshot test still exercises its dialogs.
        if (dir == nullptr || *dir == '\0') return;
        // Lets pending layout and paint events run before the widget is grabbed.
        QApplication::processEvents();
        EXPECT_TRUE(widget->grab().save(QString::fromStdString(std::string(dir) + "/" + name), "PNG"));
    }

    std::unique_ptr<Tf_searchcond> w;
    // Paths passed to open_text_file, in order; empty means that no report was opened.
    std::vector<std::string> opened;
};

TEST_F(searchcond_test, starts_with_its_defaults_and_commands_wait_for_work) {
    EXPECT_EQ(w->windowTitle(), "极限条件搜索");
    // The three commands start disabled: two wait for an indicator in the left box and b_gencond
    // waits for a line in the result list.
    EXPECT_FALSE(w->b_search->isEnabled());
    EXPECT_FALSE(w->b_gencond->isEnabled());
    EXPECT_FALSE(w->b_hitory->isEnabled());
    for (QCheckBox* b : w->feature_boxes())
        EXPECT_EQ(b->isChecked(), b == w->cb_tx_zb || b == w->cb_tx_sj) << b->text().toStdString();
    EXPECT_TRUE(w->cb_ll_yclimit->isChecked());
    EXPECT_FALSE(w->cb_ll_xl->isChecked());
    // The two length boxes follow their check box: disabled while it is off, although they already
    // show 5 and 15.
    EXPECT_FALSE(w->combo_ll_xl_from->isEnabled());
    EXPECT_EQ(w->combo_ll_xl_from->currentText(), "5");
    EXPECT_EQ(w->combo_ll_xl_to->currentText(), "15");
    w->cb_ll_xl->setChecked(true);
    EXPECT_TRUE(w->combo_ll_xl_to->isEnabled());
    EXPECT_EQ(w->combo_tx_ys->currentText(), "7");
    EXPECT_TRUE(w->rb_nearqs->isChecked());
    EXPECT_EQ(w->e_nearqs->text(), "50");

    // Blanks and line breaks do not count as an indicator, so the commands stay disabled.
    w->m_searchcond->setPlainText("   \n");
    EXPECT_FALSE(w->b_search->isEnabled());
    w->m_searchcond->setPlainText("首位    z_num1");
    EXPECT_TRUE(w->b_search->isEnabled());
    EXPECT_TRUE(w->b_hitory->isEnabled());
    // Typing an indicator is not enough for the export, which needs found conditions.
    EXPECT_FALSE(w->b_gencond->isEnabled());

    // Button1 checks the whole set of features. Button2 goes back to the two defaults and does not
    // clear everything.
    w->Button1Click();
    for (QCheckBox* b : w->feature_boxes()) EXPECT_TRUE(b->isChecked());
    w->Button2Click();
    for (QCheckBox* b : w->feature_boxes()) EXPECT_EQ(b->isChecked(), b == w->cb_tx_zb || b == w->cb_tx_sj);
}

TEST_F(searchcond_test, range_options_select_their_issues) {
    // 近 50 of seven draws: the first issue
    EXPECT_EQ(w->cb_startfrom->currentIndex(), 0);
    EXPECT_EQ(w->cb_to->currentText(), "2024007");
    // The last 3 of 7 draws start at record 7 - 3 + 1 = 5, issue 2024005.
    w->e_nearqs->setText("3");
    EXPECT_EQ(w->cb_startfrom->currentText(), "2024005");
    EXPECT_EQ(w->cb_to->currentText(), "2024007");
    w->UpDown1->stepUp();  // 13: more than the history
    EXPECT_EQ(w->e_nearqs->text(), "13");
    // 13 exceeds the 7 draws, so the start is held at the first issue instead of running below it.
    EXPECT_EQ(w->cb_startfrom->currentIndex(), 0);

    // choosing an issue selects 自定义区域 and remembers that range
    w->cb_to->setCurrentIndex(4);
    EXPECT_TRUE(w->rb_selfqs->isChecked());
    // The start box stood at index 0 when the end box was changed to index 4, so the remembered
    // pair is 2024001 to 2024005.
    EXPECT_EQ(w->custom_from, "2024001");
    EXPECT_EQ(w->custom_to, "2024005");
    w->cb_startfrom->setCurrentIndex(1);  // not remembered while it stays selected
    EXPECT_EQ(w->custom_from, "2024001");

    w->rb_allqs->setChecked(true);
    EXPECT_EQ(w->cb_startfrom->currentIndex(), 0);
    EXPECT_EQ(w->cb_to->currentIndex(), 6);
    // showing again with 自定义区域 puts the remembered range back
    w->rb_selfqs->setChecked(true);  // remembers 2024001..2024007
    // The remembered range is written directly, so that the refill has something other than the
    // current selection to put back.
    w->custom_from = "2024002";
    w->custom_to = "2024004";
    w->refill_issue_combos();
    EXPECT_EQ(w->cb_startfrom->currentText(), "2024002");
    EXPECT_EQ(w->cb_to->currentText(), "2024004");
    EXPECT_TRUE(w->rb_selfqs->isChecked());
}

// An issue of 自定义区域 that is not in the history is refused naming its box
// and quoting it; an empty box asks for an issue. The box is marked.
TEST_F(searchcond_test, a_custom_range_issue_not_in_the_history_is_refused_naming_its_box) {
    w->m_searchcond->setPlainText("首位    z_num1");
    only_itself();
    // Selects 自定义区域 with a good range first. The texts typed in the loop are then read as a custom
    // range and not ignored in favour of another option.
    pick_range(4, 6);
    struct issue_case {
        const char *from, *to;
        std::string told;
        bool at_from;
    };
    // One box is wrong in each case and the other holds a valid issue, so a message about the
    // wrong box would show up.
    const issue_case cases[] = {
        {"abc", "2024006", "自定义区域的起始期“abc”不在历史数据中，请重新选择。", true},
        {"2024004", "99999999999", "自定义区域的结束期“99999999999”不在历史数据中，请重新选择。", false},
        {"", "2024006", "请输入自定义区域的起始期。", true},
    };
    for (const issue_case& c : cases) {
        SCOPED_TRACE(c.told);
        w->cb_startfrom->setCurrentText(c.from);
        w->cb_to->setCurrentText(c.to);
        notes_.messages.clear();
        w->b_searchClick();
        ASSERT_EQ(messages(), (lines_t{c.told}));
        EXPECT_EQ(box_mark(c.at_from ? static_cast<QWidget*>(w->cb_startfrom) : w->cb_to).toStdString(), c.told);
        // The refusal comes before anything is searched or stored.
        EXPECT_EQ(search_conds.count, 0);
    }
}

TEST_F(searchcond_test, search_fills_the_list_and_two_checks_leave_one_mark_a_line) {
    w->m_searchcond->setPlainText("首位    z_num1\n\n   \n");
    only_itself();
    pick_range(4, 6);  // 2,3,3
    // Any record but the last would do: the search walks the draws and has to return the cursor to
    // where the user left it.
    working_draw_data.SetRecNo(3);
    w->b_searchClick();
    EXPECT_EQ(w->m_searchcond->toPlainText(), "首位    z_num1");  // blank lines removed
    ASSERT_EQ(w->fitting_lines(), (lines_t{"首位    z_num1    取值:2"}));
    ASSERT_EQ(search_conds.count, 1);
    EXPECT_EQ(search_conds.row(1).name, "首位");
    EXPECT_EQ(search_conds.row(1).code, "z_num1");
    EXPECT_TRUE(w->b_gencond->isEnabled());
    EXPECT_EQ(working_draw_data.RecNo(), 3);

    // 2024004 drew 2, which is in the allowed values, so the line is marked 正确. 2024005 drew 3,
    // which is not, and the second check has to replace the first mark rather than add another
    // after it.
    answer_issue("2024004");  // first number 2
    w->b_checkClick();
    EXPECT_EQ(w->fitting_lines(), (lines_t{"首位    z_num1    取值:2---正确"}));
    answer_issue("2024005");  // 3
    w->b_checkClick();
    EXPECT_EQ(w->fitting_lines(), (lines_t{"首位    z_num1    取值:2---错误"}));
    // The summary gives the total, then the wrong ones, then the right ones: 1, 0, 1 for the first
    // check and 1, 1, 0 for the second.
    EXPECT_EQ(messages(),
              (lines_t{"一共1个条件,其中错误的条件0个,正确的条件1个", "一共1个条件,其中错误的条件1个,正确的条件0个"}));
    EXPECT_EQ(working_draw_data.RecNo(), 3);

    // a range where nothing fits says so and empties the list
    pick_range(1, 7);
    // The list still holds the earlier hit here, so an empty list afterwards shows that a search
    // without results replaces the old ones.
    w->b_searchClick();
    EXPECT_TRUE(w->fitting_lines().empty());
    EXPECT_EQ(search_conds.count, 0);
    EXPECT_EQ(messages().back(), "没有搜索到符合条件的指标。");
    EXPECT_FALSE(w->b_gencond->isEnabled());
}

// The shipped groups hold interpreter lines ("百位尾数 [q]z_num1_w"): they are
// searched, checked and exported like the others, not refused as formulas
// that do not compile.
TEST_F(searchcond_test, interpreter_lines_of_the_shipped_groups_are_searched_checked_and_exported) {
    w->m_searchcond->setPlainText("百位尾数    [q]z_num1_w");
    only_itself();
    pick_range(4, 6);  // tails 2,3,3
    w->b_searchClick();
    // The streamed front() is evaluated only when the expectation fails, and then the vector has
    // at least one element.
    EXPECT_TRUE(messages().empty()) << messages().front();
    ASSERT_EQ(w->fitting_lines(), (lines_t{"百位尾数    [q]z_num1_w    取值:2"}));
    answer_issue("2024004");  // first number 2
    w->b_checkClick();
    EXPECT_EQ(w->fitting_lines(), (lines_t{"百位尾数    [q]z_num1_w    取值:2---正确"}));
    w->b_gencondClick();
    ASSERT_EQ(selfzb_conds.count, 1);
    // The [q] prefix has to survive the export, since it is part of the stored code and tells such
    // a line from a plain formula.
    EXPECT_EQ(selfzb_conds.row(1).code, "[q]z_num1_w");
    EXPECT_EQ(selfzb_conds.row(1).value_count, 1);
}

TEST_F(searchcond_test, a_faulty_indicator_or_a_bad_number_changes_nothing) {
    // An earlier result that each refused search below must leave as it is, both in the table and
    // in the list.
    rows({{"首位", "z_num1", {1}}});
    w->m_searchcond->setPlainText("坏的    nosuch(");
    only_itself();
    w->b_searchClick();
    ASSERT_EQ(messages().size(), 1u);
    // Looks for the indicator's name alone, so the wording of the rest of the message may change.
    EXPECT_NE(messages()[0].find("坏的"), std::string::npos);
    EXPECT_EQ(w->fitting_lines(), (lines_t{"首位    z_num1    取值:1"}));

    w->m_searchcond->setPlainText("首位    z_num1");
    // Switches on the options that read the number boxes. A box whose option is off would not have
    // to be checked, and its row below would prove nothing.
    w->cb_tx_ys->setChecked(true);
    w->cb_ll_xl->setChecked(true);
    w->rb_nearqs->setChecked(true);
    // each box that does not read is named and marked; nothing is searched
    struct row {
        const char* divisor;
        const char* from;
        const char* to;
        const char* near;
        QWidget* marked;
        const char* message;
    };
    // Each row spoils one box or one relation. The fourth divisor is the UTF-8 form of a
    // full-width 7, which looks like a digit but is refused. In the row with 15 and 5 both numbers
    // are valid alone, and the maximum is the box that gets marked.
    const row bad[] = {
        {"7a", "5", "15", "50", w->combo_tx_ys, "除数必须是不小于1的整数，“7a”不行。"},
        {"", "5", "15", "50", w->combo_tx_ys, "请输入除数。"},
        {"0", "5", "15", "50", w->combo_tx_ys, "除数必须是不小于1的整数，“0”不行。"},
        {"\xef\xbc\x97", "5", "15", "50", w->combo_tx_ys, "除数必须是不小于1的整数，“\xef\xbc\x97”不行。"},
        {"7", "abc", "15", "50", w->combo_ll_xl_from, "序列长度的最小值必须是不小于1的整数，“abc”不行。"},
        {"7", "5", "-2", "50", w->combo_ll_xl_to, "序列长度的最大值必须是不小于1的整数，“-2”不行。"},
        {"7", "15", "5", "50", w->combo_ll_xl_to, "序列长度的最大值不能小于最小值（15）。"},
        {"7", "5", "15", "abc", w->e_nearqs, "近几期的期数必须是不小于1的整数，“abc”不行。"},
        {"7", "5", "15", "", w->e_nearqs, "请输入近几期的期数。"},
        {"7", "5", "15", "2.5", w->e_nearqs, "近几期的期数必须是不小于1的整数，“2.5”不行。"},
    };
    for (const row& r : bad) {
        notes_.messages.clear();
        // The four boxes are set anew on each pass, so the bad text of one row does not reach the
        // next.
        w->combo_tx_ys->setCurrentText(QString::fromUtf8(r.divisor));
        w->combo_ll_xl_from->setCurrentText(r.from);
        w->combo_ll_xl_to->setCurrentText(r.to);
        w->e_nearqs->setText(r.near);
        w->b_searchClick();
        EXPECT_EQ(messages(), lines_t{r.message});
        EXPECT_EQ(box_mark(r.marked).toStdString(), r.message);
        EXPECT_EQ(search_conds.count, 1);
        EXPECT_EQ(w->fitting_lines(), (lines_t{"首位    z_num1    取值:1"}));
    }
}

// A 近 count refused and marked loses its mark once a good count stands in
// the box, whether the arrows or the keys put it there; the search then runs
// over it.
TEST_F(searchcond_test, a_refused_near_count_loses_its_mark_when_a_good_one_is_chosen) {
    rows({{"首位", "z_num1", {1}}});
    w->m_searchcond->setPlainText("首位    z_num1");
    w->rb_nearqs->setChecked(true);
    // Both ways of changing the box are tried, because the arrows belong to a separate control and
    // reach the text by another path than typing.
    for (const bool by_arrows : {true, false}) {
        SCOPED_TRACE(by_arrows ? "arrows" : "keys");
        w->e_nearqs->setText("2.5");
        notes_.messages.clear();
        w->b_searchClick();
        ASSERT_EQ(messages(), lines_t{"近几期的期数必须是不小于1的整数，“2.5”不行。"});
        // Without this the later check for a missing mark could pass on a box that had not been
        // marked at all.
        ASSERT_FALSE(box_mark(w->e_nearqs).isEmpty());
        if (by_arrows) {
            w->UpDown1->stepUp();
        } else {
            w->e_nearqs->setText("4");
        }
        EXPECT_TRUE(box_mark(w->e_nearqs).isEmpty()) << w->e_nearqs->text().toStdString();
        // half-typed again: marked only when it is used
        w->e_nearqs->setText("");
        // An empty box is a normal state while typing, so the complaint waits until a search reads
        // the count.
        EXPECT_TRUE(box_mark(w->e_nearqs).isEmpty());
    }
}

TEST_F(searchcond_test, checking_an_empty_list_and_a_faulty_row) {
    // An empty list still asks for an issue and answers with a summary of zeros; it is not treated
    // as an error.
    answer_issue("2024003");
    w->b_checkClick();
    EXPECT_EQ(messages(), (lines_t{"一共0个条件,其中错误的条件0个,正确的条件0个"}));

    // The faulty row stands between two good ones. 2024003 drew 1, so the first row is right, and
    // the third would be too (1 + 1 = 2) if the check went on past the fault.
    rows({{"首位", "z_num1", {1}}, {"坏的", "nosuch(", {1}}, {"首位加一", "z_num1+1", {2}}});
    answer_issue("2024003");
    w->b_checkClick();
    // the line before the faulty row keeps its mark, the rest get none, no summary
    EXPECT_EQ(w->fitting_lines(), (lines_t{"首位    z_num1    取值:1---正确", "坏的    nosuch(    取值:1",
                                           "首位加一    z_num1+1    取值:2"}));
    // The first message is the zero summary of the empty list above; the second is the fault.
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_NE(messages()[1].find("坏的"), std::string::npos);
}

TEST_F(searchcond_test, optimisation_drops_uneven_rows_and_their_lines_and_cancel_drops_none) {
    // the first numbers 1,1,1,2,3,3,1: 1 is 4/7, about 24 points above a third
    rows({{"首位", "z_num1", {1}}, {"常数", "z_num1*0", {0}}});
    // A marked line no longer equals what fitting_line gives for its row. It still has to go
    // together with the row, so lines cannot be matched to rows by their plain text.
    w->m_fitcond->item(0)->setText("首位    z_num1    取值:1---正确");
    test::when_modal([](QWidget* d) {
        auto* y = qobject_cast<Tf_yhzl*>(d);
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(y->e_uplimit->value(), 30);
        // 20 would drop the first row, so the unchanged count of 2 after Button2 shows that
        // cancelling has an effect.
        y->e_uplimit->setValue(20);
        y->Button2->click();
    });
    w->b_yhzlClick();
    EXPECT_EQ(search_conds.count, 2);
    EXPECT_EQ(w->m_fitcond->count(), 2);

    test::when_modal([](QWidget* d) {
        auto* y = qobject_cast<Tf_yhzl*>(d);
        EXPECT_EQ(y->e_uplimit->value(), 20);  // the dialog keeps what was typed
        y->e_uplimit->setValue(30);            // keeps both
        y->Button1->click();
    });
    w->b_yhzlClick();
    EXPECT_EQ(search_conds.count, 2);

    test::when_modal([](QWidget* d) {
        auto* y = qobject_cast<Tf_yhzl*>(d);
        // 4/7 is about 57.1% and a third 33.3%, a gap of 23.8: above 20, so the first row goes,
        // and below the 30 used before, which kept it. The constant takes its single value in each
        // draw and stays.
        y->e_uplimit->setValue(20);
        y->Button1->click();
    });
    w->b_yhzlClick();
    ASSERT_EQ(search_conds.count, 1);
    EXPECT_EQ(search_conds.row(1).code, "z_num1*0");
    EXPECT_EQ(w->fitting_lines(), (lines_t{"常数    z_num1*0    取值:0"}));
}

TEST_F(searchcond_test, analysis_without_a_selected_line_says_how) {
    rows({{"首位", "z_num1", {1}}});
    // Filling the list selects no line, so the command has nothing to work on and explains itself
    // instead.
    w->b_fitcond_zbpxClick();
    EXPECT_EQ(messages(), (lines_t{"请先在右边的列表框中选中要剖析的指标项目,再点击指标剖析"}));
}

TEST_F(searchcond_test, analysis_charts_the_selected_row_and_puts_the_cursor_back) {
    rows({{"首位", "z_num1", {1}}, {"首位的012路", "(z_num1)%3", {0, 1}}});
    // The command takes its chart window from this hook, so the test can supply one with
    // value_column set.
    make_standalone_zbpxz = [] {
        auto* view = new Tf_zbpxz(nullptr);
        view->value_column = 10;
        return view;
    };
    // Set to another code beforehand, so the later comparison shows that the command changed it.
    cur_zb_code = "z_hz";
    w->m_fitcond->setCurrentRow(1);
    working_draw_data.SetRecNo(3);
    w->b_fitcond_zbpxClick();
    ASSERT_NE(f_zbpxz, nullptr);
    EXPECT_TRUE(f_zbpxz->isVisible());
    EXPECT_EQ(cur_zb_code, "(z_num1)%3");
    EXPECT_EQ(f_zbpxz->windowTitle(), "首位的012路");
    EXPECT_EQ(f_zbpxz->zb_name, "首位的012路");
    // The range comes from the history and not from the row's allowed values: the remainders are
    // 1, 1, 1, 2, 0, 0, 1, giving 0 to 2, although the row allows just 0 and 1.
    EXPECT_EQ(f_zbpxz->qz_from, 0);  // the remainders of 1,1,1,2,3,3,1
    EXPECT_EQ(f_zbpxz->qz_to, 2);
    f_zbpxz->close();
    EXPECT_EQ(working_draw_data.RecNo(), 3);
    EXPECT_TRUE(messages().empty());
    // The hook is global and would otherwise serve later tests too.
    make_standalone_zbpxz = nullptr;
    delete f_zbpxz;
}

TEST_F(searchcond_test, hovering_a_list_tells_its_line_count) {
    rows({{"首位", "z_num1", {1}}, {"常数", "z_num1*0", {0}}});
    w->m_searchcond->setPlainText("a    z_hz\nb    z_kd\nc    z_num1");
    w->show();
    for (auto [viewport, text] :
         {std::pair{w->m_fitcond->viewport(), "共2条"}, std::pair{w->m_searchcond->viewport(), "共3条"}}) {
        // The event goes to the viewport, since that is the widget under the mouse in a scrolling
        // list or text box. sendEvent delivers it at once, so the tip can be read on the next
        // line.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(viewport, &help);
        EXPECT_EQ(QToolTip::text(), text);
        QToolTip::hideText();
    }
    w->hide();
}

TEST_F(searchcond_test, export_goes_to_the_builder_whole_or_not_at_all) {
    // An empty result adds no row and gives a message, so the user can tell it from an export that
    // worked.
    w->b_gencondClick();  // an empty list exports nothing and says so
    EXPECT_EQ(selfzb_conds.count, 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "右上角列表中没有可导出的条件。");

    rows({{"首位", "z_num1", {1, 2}}, {"首位的012路", "(z_num1)%3", {0}}});
    // Sets the tolerant flag on the rows exported with it, checked on row 2 below.
    w->cb_rc->setChecked(true);
    w->b_gencondClick();
    ASSERT_EQ(selfzb_conds.count, 2);
    EXPECT_EQ(selfzb_conds.row(1).name, "首位");
    EXPECT_EQ(selfzb_conds.row(2).code, "(z_num1)%3");
    EXPECT_EQ(selfzb_conds.row(1).value_count, 2);
    EXPECT_EQ(selfzb_conds.row(1).values[1], 2);
    EXPECT_EQ(selfzb_conds.row(2).tolerant, 1);
    // The exported row arrives uncompiled; the export copies the condition's text and values, not
    // a ready formula.
    EXPECT_FALSE(selfzb_conds.row(2).compiled);

    // 997 more fit, the 999th and 1000th would not: nothing is appended
    for (int i = 0; i < 997; ++i)
        ASSERT_TRUE(append_formula_condition(editable_main_conditions(), {"x", "z_num1", false, std::vector<std::int32_t>{1}}));
    // The list now holds 2 + 997 = 999 rows. Two more do not fit, and the count must remain 999
    // instead of taking the first row and refusing the second.
    rows({{"a", "z_num1", {1}}, {"b", "z_num1", {1}}});
    w->b_gencondClick();
    EXPECT_EQ(selfzb_conds.count, 999);
    EXPECT_NE(messages().back().find("没有导出任何条件"), std::string::npos);
}

TEST_F(searchcond_test, games_with_an_extra_number_ask_where_to_export) {
    extra_count = 1;
    // a row that reads the main numbers is refused by the extra numbers' filter
    rows({{"首位", "z_num1", {1}}});
    // No chooses the extra numbers' filter and Cancel exports nowhere, as the counts after each
    // answer show.
    test::when_modal([](QWidget* d) { qobject_cast<QMessageBox*>(d)->button(QMessageBox::No)->click(); });
    w->b_gencondClick();
    EXPECT_EQ(fqgl_selfzb1.count, 0);
    rows({{"副号", "f_num1", {1}}});
    test::when_modal([](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "选择");
        box->button(QMessageBox::No)->click();
    });
    w->b_gencondClick();
    // The main list must stay empty, or the condition would have gone to both places.
    EXPECT_EQ(selfzb_conds.count, 0);
    EXPECT_EQ(fqgl_selfzb1.count, 1);
    test::when_modal([](QWidget* d) { qobject_cast<QMessageBox*>(d)->button(QMessageBox::Cancel)->click(); });
    w->b_gencondClick();
    EXPECT_EQ(fqgl_selfzb1.count, 1);
    EXPECT_EQ(selfzb_conds.count, 0);
    // With two extra numbers the same answer fills fqgl_selfzb2 instead of fqgl_selfzb1.
    extra_count = 2;
    test::when_modal([](QWidget* d) { qobject_cast<QMessageBox*>(d)->button(QMessageBox::No)->click(); });
    w->b_gencondClick();
    EXPECT_EQ(fqgl_selfzb2.count, 1);
    // extra_count is a global, so it is put back for whatever runs next.
    extra_count = 0;
}

TEST_F(searchcond_test, verifying_one_issue_checks_the_draw_after_it_and_writes_the_report) {
    w->m_searchcond->setPlainText("首位    z_num1");
    only_itself();
    pick_range(3, 6);  // slides with W = 4
    working_draw_data.SetRecNo(2);
    // The issue named is the last one searched over, and the draw tested is the one after it:
    // 2024006 predicts 2024007.
    answer_verification("2024006", "2024006");
    w->b_hitoryClick();
    // records 3..6 are 1,2,3,3: 1 and 2 are allowed; 2024007 drew 1
    EXPECT_EQ(gbk_to_utf8(read_bytes("特殊条件搜索历史验证结果.txt")),
              "预测2024007期 共   1个条件,其中错误条件   0个,正确条件   1个\r\n\r\n上述结果依据以下指标搜索得出:\r\n"
              "首位    z_num1\r\n");
    EXPECT_EQ(opened, (lines_t{path("特殊条件搜索历史验证结果.txt")}));
    EXPECT_EQ(w->windowTitle(), "特殊条件搜索 1/1");
    EXPECT_EQ(w->fitting_lines(), (lines_t{"首位    z_num1    取值:1,2---正确"}));
    // The verification searches over ranges of its own, and the user's selection has to read the
    // same afterwards.
    EXPECT_EQ(w->cb_startfrom->currentText(), "2024003");
    EXPECT_EQ(w->cb_to->currentText(), "2024006");
    EXPECT_EQ(working_draw_data.RecNo(), 2);

    // growing from the first draw: 1,1,1,2,3,3 ends in a short run: no row
    pick_range(1, 6);
    // The same issue with a range that starts at the first record. Such a range grows instead of
    // sliding, so the draws searched are records 1 to 6 and the outcome differs.
    answer_verification("2024006", "2024006");
    w->b_hitoryClick();
    // The file is compared from its beginning, which also shows that the second report replaced
    // the first and was not added behind it.
    EXPECT_TRUE(gbk_to_utf8(read_bytes("特殊条件搜索历史验证结果.txt"))
                    .starts_with("预测2024007期 共   0个条件,其中错误条件   0个,正确条件   0个\r\n\r\n"));
    EXPECT_TRUE(messages().empty());
}

TEST_F(searchcond_test, verifying_two_draws_slides_the_range) {
    w->m_searchcond->setPlainText("首位    z_num1");
    only_itself();
    pick_range(3, 6);
    // The width stays 4 for both issues: ending at 2024005 it covers records 2 to 5, ending at
    // 2024006 records 3 to 6.
    answer_verification("2024005", "2024006");
    w->b_hitoryClick();
    // 1,1,2,3 (records 2..5): no row; 1,2,3,3 (3..6): 1 and 2, 2024007 drew 1
    EXPECT_EQ(gbk_to_utf8(read_bytes("特殊条件搜索历史验证结果.txt")),
              "预测2024006期 共   0个条件,其中错误条件   0个,正确条件   0个\r\n"
              "预测2024007期 共   1个条件,其中错误条件   0个,正确条件   1个\r\n\r\n上述结果依据以下指标搜索得出:\r\n"
              "首位    z_num1\r\n");
    EXPECT_EQ(w->windowTitle(), "特殊条件搜索 2/2");
}

TEST_F(searchcond_test, the_newest_draw_or_an_unknown_issue_cannot_be_verified_from) {
    w->m_searchcond->setPlainText("首位    z_num1");
    only_itself();
    working_draw_data.SetRecNo(4);
    // Nothing was drawn after 2024007, so a verification reaching it would have no result to
    // compare with.
    answer_verification("2024006", "2024007");
    w->b_hitoryClick();
    EXPECT_EQ(messages(), (lines_t{"最后一期不能验证"}));
    answer_verification("1999001", "2024006");
    w->b_hitoryClick();
    EXPECT_EQ(messages().size(), 1u);  // silently
    // a cancelled 优化整理 ends it too
    test::when_modal([](QWidget* d) {
        auto* p = qobject_cast<Tf_history_param*>(d);
        ASSERT_NE(p, nullptr);
        p->cb_startfrom->setCurrentText("2024005");
        p->cb_to->setCurrentText("2024006");
        p->cb_yhzl->setChecked(true);
        p->b_ok->click();
        // Queued from inside the first answer because the second dialog opens after the first one
        // has been accepted.
        test::when_modal([](QWidget* y) {
            ASSERT_NE(qobject_cast<Tf_yhzl*>(y), nullptr);
            qobject_cast<Tf_yhzl*>(y)->Button2->click();
        });
    });
    w->b_hitoryClick();
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_TRUE(opened.empty());
    // None of the three refused or cancelled runs may leave a report behind.
    EXPECT_FALSE(file_exists(path("特殊条件搜索历史验证结果.txt")));
    EXPECT_EQ(working_draw_data.RecNo(), 4);
}

TEST_F(searchcond_test, verification_dialog_offers_all_but_the_newest_issue) {
    test::when_modal([](QWidget* d) {
        auto* p = qobject_cast<Tf_history_param*>(d);
        ASSERT_NE(p, nullptr);
        // Seven issues less the newest leave six, the last being 2024006.
        EXPECT_EQ(p->cb_to->count(), 6);
        EXPECT_EQ(p->cb_to->currentText(), "2024006");
        EXPECT_EQ(p->cb_startfrom->currentText(), "2024002");  // count - 5
        EXPECT_EQ(p->Label1->text(), "共验证5期");
        // Index 4 is 2024005, and up to 2024006 that makes two issues; the label has to follow the
        // box while the dialog is open.
        p->cb_startfrom->setCurrentIndex(4);
        EXPECT_EQ(p->Label1->text(), "共验证2期");
        p->b_cancel->click();
    });
    working_draw_data.SetRecNo(3);
    w->m_searchcond->setPlainText("首位    z_num1");
    w->b_hitoryClick();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(working_draw_data.RecNo(), 3);
}

TEST_F(searchcond_test, only_custom_group_one_appends_its_indicators) {
    zbcollect.clear();
    zbcollect.system_groups.resize(1);
    zbcollect.system_groups[0].name = "常用指标";
    zbcollect.system_groups[0].add_entry("和值", "z_hz");
    zbcollect.user_groups.resize(1);
    zbcollect.user_groups[0].name = "自定一";
    zbcollect.user_groups[0].add_entry("我的和", "z_hz%10");
    w->m_searchcond->setPlainText("首位    z_num1");
    test::when_modal([](QWidget* d) {
        auto* g = qobject_cast<Tf_loadsyszb*>(d);
        ASSERT_NE(g, nullptr);
        // The system group comes first in the list, so item 1 is the user's group. The system
        // group stays unchecked and its 和值 must not appear in the result.
        g->CheckListBox1->item(1)->setCheckState(Qt::Checked);
        g->b_ok->click();
    });
    w->b_syszbClick();
    // The chosen entries go below the existing text on a line of their own, with name and code set
    // apart by four spaces.
    EXPECT_EQ(w->m_searchcond->toPlainText(), "首位    z_num1\n我的和    z_hz%10");
}

TEST_F(searchcond_test, derived_indicators_are_appended_on_ok_only) {
    w->m_searchcond->setPlainText("首位    z_num1");
    test::when_modal([](QWidget* d) {
        ASSERT_EQ(d, f_zbps);
        f_zbps->m_searchcond->setPlainText("和值    z_hz");
        // Generates the derived lines from the typed indicator. On OK just those are appended, so
        // the source line 和值 itself is missing from the expected text.
        f_zbps->b_sc->click();
        f_zbps->b_ok->click();
    });
    w->b_zbps->click();
    EXPECT_EQ(w->m_searchcond->toPlainText(), "首位    z_num1\n和值的振幅    zf(z_hz)");
    // The same text is expected after a cancel, so nothing may be added a second time.
    test::when_modal([](QWidget* d) {
        ASSERT_EQ(d, f_zbps);
        f_zbps->b_cancel->click();
    });
    w->b_zbps->click();
    EXPECT_EQ(w->m_searchcond->toPlainText(), "首位    z_num1\n和值的振幅    zf(z_hz)");
}

TEST_F(searchcond_test, a_list_file_round_trip_keeps_blank_lines) {
    // Holds an empty line, a line of blanks and no final line break, the three things a careless
    // save or load would change.
    const QString text = "和值    z_hz\n\n跨度    z_kd\n   \n首位";
    w->m_searchcond->setPlainText(text);
    const std::string file = path("条件一");
    test::when_modal([file](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        fd->selectFile(QString::fromStdString(file));
        // Queued, so the dialog is accepted from its own event loop after this callback has
        // returned.
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
    w->b_saveClick();
    // The name was given without an extension and the file gets .txt. The text is stored as GBK
    // with CRLF after each line, the last one included.
    EXPECT_EQ(gbk_to_utf8(read_bytes("条件一.txt")), "和值    z_hz\r\n\r\n跨度    z_kd\r\n   \r\n首位\r\n");
    w->b_clear->click();
    EXPECT_EQ(w->m_searchcond->toPlainText(), "");
    test::when_modal([file](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        fd->selectFile(QString::fromStdString(file + ".txt"));
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
    w->b_loadClick();
    // The line break that saving put after the last line must not come back as an additional empty
    // line.
    EXPECT_EQ(w->m_searchcond->toPlainText(), text);
}

TEST_F(searchcond_test, a_long_search_shows_the_wait_window_and_its_stop_keeps_the_list) {
    // The helper asserts on its own, and a fatal failure in it would end the helper alone; this
    // macro stops the test as well.
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    // The boxes were filled from the seven-draw history in SetUp and have to be read again from
    // the new one.
    w->refill_issue_combos();
    w->rb_allqs->setChecked(true);
    w->Button1Click();
    w->cb_ll_xl->setChecked(true);
    QString many;
    // The offsets make 2000 different formulas. Together with the full feature set and the whole
    // history they keep the search busy long enough for the wait window to open.
    for (int i = 0; i < 2000; ++i) many += "和值    z_hz+" + QString::number(i) + "\n";
    w->m_searchcond->setPlainText(many);
    rows({{"首位", "z_num1", {1}}});
    const std::int32_t at = working_draw_data.RecNo();
    bool stopped = false;
    test::when_wait_window(
        [&stopped](QWidget* d) {
            ASSERT_EQ(d, f_formwait);
            f_formwait->b_stop->click();
            stopped = true;
        },
        20000);
    w->b_searchClick();
    // Without the flag the test could not tell a stopped search from one in which the wait window
    // never came up.
    EXPECT_TRUE(stopped);
    EXPECT_EQ(w->fitting_lines(), (lines_t{"首位    z_num1    取值:1"}));
    EXPECT_EQ(search_conds.count, 1);
    EXPECT_EQ(working_draw_data.RecNo(), at);
    EXPECT_TRUE(messages().empty());
}

TEST_F(searchcond_test, screenshots_over_the_shipped_history) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    w->refill_issue_combos();
    w->m_searchcond->setPlainText("和值    z_hz\n跨度    z_kd\n百位    z_num1\n十位    z_num2\n个位    z_num3");
    w->cb_ll_xl->setChecked(true);
    const std::int32_t at = working_draw_data.RecNo();
    w->b_searchClick();
    EXPECT_EQ(working_draw_data.RecNo(), at);
    // The later commands need found rows and the picture needs a filled list, so the search must
    // yield something.
    EXPECT_GT(w->m_fitcond->count(), 0);
    w->show();
    save_screenshot(w.get(), "searchcond_window.png");
    test::when_modal([](QWidget* d) {
        save_screenshot(d, "history_param_dialog.png");
        // Cancelled, so taking the picture starts no verification and writes no report.
        qobject_cast<Tf_history_param*>(d)->b_cancel->click();
    });
    w->b_hitoryClick();
    test::when_modal([](QWidget* d) {
        save_screenshot(d, "yhzl_dialog.png");
        qobject_cast<Tf_yhzl*>(d)->Button2->click();
    });
    w->b_yhzlClick();
    w->hide();
}

}  // namespace
}  // namespace luvaro
