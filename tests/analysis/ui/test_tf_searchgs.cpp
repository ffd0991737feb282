// The dialog 公式搜索: its controls, starting and stopping, the found formula
// with a fixed generator, and the working history it leaves as it was (a
// screenshot is written when LUVARO_SCREENSHOT_DIR is set).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "analysis/ui/analysis_view_fixture.h"
#include "analysis/ui/tf_searchgs.h"
#include "data/data_globals.h"
#include "data/draw_table.h"
#include "platform/ui/typed_box.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

// A source that gives these numbers over and over: every candidate the same.
coefficient_source fixed(std::vector<std::int32_t> numbers) {
    // The position lives behind a shared pointer, so copies of the returned lambda go on from one
    // common place instead of each starting over. The list must hold at least one number, as its
    // size is the divisor that wraps the position.
    auto at = std::make_shared<std::size_t>(0);
    return [numbers, at] { return numbers[(*at)++ % numbers.size()]; };
}

// Each test gets a new dialog over the global working_draw_data, which the test itself fills. The
// order is history first, then show_dialog, then the issue combos, because showing is what fills
// them.
class SearchgsDialog : public test::analysis_view_fixture {
protected:
    void SetUp() override {
        analysis_view_fixture::SetUp();
        dialog_ = std::make_unique<Tf_searchgs>(nullptr);
    }
    void TearDown() override {
        // The dialog goes before the base fixture is torn down, the reverse of SetUp, so it never
        // outlives what the base has set up.
        dialog_.reset();
        analysis_view_fixture::TearDown();
    }
    // Draws 2026001, 2026002, ... with the given digits.
    static void set_draws(const std::vector<std::vector<std::int32_t>>& draws) {
        working_draw_data.Clear(false);
        // The issue is counted up before it is written, so starting at 2026000 makes the first
        // draw 2026001.
        std::int32_t issue = 2026000;
        for (const auto& d : draws) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, ++issue);
            // Field 0 holds the issue, so digit i goes into field i + 1.
            for (std::size_t i = 0; i < d.size(); ++i) working_draw_data.SetFieldValue(static_cast<int>(i + 1), d[i]);
        }
        working_draw_data.Last();
    }
    // Adds a row that carries forecast_issue in place of an issue number, with the digits 5 5 5.
    // Call it after set_draws, which clears the history.
    static void append_forecast_row() {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, forecast_issue);
        for (int k = 1; k <= 3; ++k) working_draw_data.SetFieldValue(k, 5);
    }
    void show_dialog(judging_panel panel) {
        // The rule is set before show, so the dialog already has its panel when it fills itself.
        dialog_->rule = {panel, ""};
        dialog_->show();
        QApplication::processEvents();
    }
    // Lets the timer run until the search has stopped by itself.
    bool wait_until_stopped() {
        // qWaitFor keeps the event loop turning, without which Timer1 could not tick. It gives up
        // after 5000 ms and returns false, so callers assert on the result.
        return QTest::qWaitFor([&] { return !dialog_->running(); }, 5000);
    }
    // The controls a running search must keep disabled. After a stop they are enabled again,
    // except that combo_contwrong also depends on its tick box.
    std::vector<QWidget*> held_controls() const {
        Tf_searchgs& d = *dialog_;
        return {d.cb_contwrong, d.combo_contwrong, d.cb_ssfw_from, d.cb_ssfw_to, d.e_mbzql, d.e_mbzqlto,
                d.cb_gszb,      d.e_hsqs,          d.b_apply,      d.b_cancel};
    }
    std::unique_ptr<Tf_searchgs> dialog_;
};

// z_hw of these draws: 6, 5, 7, 1.
const std::vector<std::vector<std::int32_t>> four = {{1, 2, 3}, {4, 5, 6}, {0, 0, 7}, {5, 6, 0}};

TEST_F(SearchgsDialog, the_controls_start_with_their_default_texts) {
    Tf_searchgs& d = *dialog_;
    EXPECT_EQ(d.windowTitle(), "公式搜索");
    EXPECT_EQ(d.cb_gszb->count(), 78 - 24);  // the codes three digits have
    EXPECT_EQ(d.cb_gszb->currentText(), "z_hw                 主区和尾");
    EXPECT_EQ(d.e_hsqs->text(), "6");
    EXPECT_EQ(d.e_qzfrom->text(), "1");
    EXPECT_EQ(d.e_qzto->text(), "10");
    EXPECT_EQ(d.e_mbzql->text(), "80");
    EXPECT_EQ(d.e_mbzqlto->text(), "100");
    EXPECT_EQ(d.combo_contwrong->count(), 20);
    EXPECT_EQ(d.combo_contwrong->currentText(), "3");
    EXPECT_FALSE(d.combo_contwrong->isEnabled());
    EXPECT_TRUE(d.cb_quick->isChecked());
    EXPECT_TRUE(d.e_ssgs->isReadOnly());
    EXPECT_TRUE(d.e_xdzql->isReadOnly());
    EXPECT_TRUE(d.e_contwrong->isReadOnly());
    EXPECT_EQ(d.b_beginss->text(), "开始搜索");
    EXPECT_EQ(d.b_apply->text(), "应用");
    EXPECT_EQ(d.b_cancel->text(), "取消");
    EXPECT_EQ(d.Timer1->interval(), 10);
    EXPECT_FALSE(d.Timer1->isActive());
    // the limit combo follows its box
    d.cb_contwrong->click();
    EXPECT_TRUE(d.combo_contwrong->isEnabled());
    d.cb_contwrong->click();
    EXPECT_FALSE(d.combo_contwrong->isEnabled());
}

TEST_F(SearchgsDialog, showing_leaves_the_forecast_row_in_the_history_and_out_of_the_issue_combos) {
    std::vector<std::vector<std::int32_t>> draws;
    for (int i = 0; i < 60; ++i) draws.push_back({i % 10, (i + 3) % 10, (i * 7) % 10});
    set_draws(draws);
    append_forecast_row();
    // A row away from both ends, so that a cursor moved to the first or last row while the combos
    // are filled would be noticed.
    working_draw_data.SetRecNo(10);
    // Leftovers of an earlier search, which showing the dialog has to clear.
    dialog_->e_ssgs->setText("old");
    dialog_->e_xdzql->setText("12");
    show_dialog(judging_panel::number_kill);
    EXPECT_EQ(working_draw_data.RecordCount(), 61);
    EXPECT_EQ(working_draw_data.Record(61).fields[0], forecast_issue);
    EXPECT_EQ(working_draw_data.RecNo(), 10);
    EXPECT_EQ(dialog_->cb_ssfw_from->count(), 60);
    EXPECT_EQ(dialog_->cb_ssfw_to->count(), 60);
    // item count - 50: the 11th of 60
    EXPECT_EQ(dialog_->cb_ssfw_from->currentText(), "2026011");
    EXPECT_EQ(dialog_->cb_ssfw_to->currentText(), "2026060");
    EXPECT_TRUE(dialog_->e_ssgs->text().isEmpty());
    EXPECT_TRUE(dialog_->e_xdzql->text().isEmpty());

    // fewer than 50 draws: the first issue
    dialog_->hide();
    // The dialog was hidden first, so the next show fills the combos anew from the shorter
    // history. With 4 draws, item count - 50 would be negative, and the first issue is taken
    // instead.
    set_draws(four);
    show_dialog(judging_panel::number_kill);
    EXPECT_EQ(dialog_->cb_ssfw_from->count(), 4);
    EXPECT_EQ(dialog_->cb_ssfw_from->currentText(), "2026001");
    EXPECT_EQ(dialog_->cb_ssfw_to->currentText(), "2026004");
}

TEST_F(SearchgsDialog, start_holds_the_settings_still_and_stop_gives_them_back) {
    set_draws(four);
    show_dialog(judging_panel::number_dan);
    // accuracies on four draws are multiples of 25: this target is never met
    dialog_->e_mbzql->setText("99.5");
    // The upper bound matters too: at 100 a candidate right on all four draws would end the
    // search, while between 99.5 and 99.9 none of 0, 25, 50, 75 and 100 fits.
    dialog_->e_mbzqlto->setText("99.9");
    int sources = 0;
    // Counts how often the dialog asks for a generator. The lambda refers to a local of this test,
    // so the search has to be stopped before the test ends.
    dialog_->make_coefficients = [&sources] {
        ++sources;
        return seeded_coefficients(3);
    };
    dialog_->b_beginss->click();
    EXPECT_TRUE(dialog_->running());
    EXPECT_EQ(dialog_->b_beginss->text(), "停止搜索");
    EXPECT_EQ(dialog_->windowTitle(), "正在搜索中，请稍候");
    EXPECT_TRUE(dialog_->Timer1->isActive());
    for (QWidget* w : held_controls()) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // the range and 加速 stay open, the button too
    EXPECT_TRUE(dialog_->e_qzfrom->isEnabled());
    EXPECT_TRUE(dialog_->cb_quick->isEnabled());
    EXPECT_TRUE(dialog_->b_beginss->isEnabled());
    QTest::qWait(60);  // several ticks
    EXPECT_TRUE(dialog_->running());
    EXPECT_TRUE(dialog_->e_ssgs->text().isEmpty());
    // one generator for the whole search, however many candidates it tried
    EXPECT_EQ(sources, 1);

    dialog_->b_beginss->click();
    EXPECT_FALSE(dialog_->running());
    EXPECT_EQ(dialog_->b_beginss->text(), "开始搜索");
    EXPECT_EQ(dialog_->windowTitle(), "公式搜索");
    EXPECT_FALSE(dialog_->Timer1->isActive());
    for (QWidget* w : held_controls()) {
        // Its box is not ticked here, so this combo rightly stays disabled after the stop; it is
        // checked on its own below.
        if (w == dialog_->combo_contwrong) continue;
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }
    // the limit combo only while its box is ticked
    EXPECT_FALSE(dialog_->combo_contwrong->isEnabled());
    // With the box ticked the combo would be open, so the next start shows that a running search
    // overrides the tick, and the stop shows that the tick counts again.
    dialog_->cb_contwrong->click();
    dialog_->b_beginss->click();
    EXPECT_FALSE(dialog_->combo_contwrong->isEnabled());
    dialog_->b_beginss->click();
    EXPECT_TRUE(dialog_->combo_contwrong->isEnabled());
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(SearchgsDialog, a_found_formula_shows_with_its_accuracy_and_wrong_run_and_stops_the_search) {
    set_draws(four);
    show_dialog(judging_panel::number_dan);
    // Two draws back give two coefficients, and the added constant is the third number. One
    // candidate therefore uses up the list of three exactly, and the next one is the same again.
    dialog_->e_hsqs->setText("2");
    dialog_->e_mbzql->setText("20");
    dialog_->e_mbzqlto->setText("30");
    // The limit stays at its default 3, and the candidate's wrong run is 3 as well, so this also
    // shows that a run equal to the limit is accepted.
    dialog_->cb_contwrong->click();
    dialog_->cb_ssfw_from->setCurrentIndex(0);
    // Worked through with z_hw 6, 5, 7, 1: draws 1 and 2 both read 6 and 6, 72 + 204 + 56 = 332,
    // which gives 2 + 1 = 3. Draw 3 reads 5 and 6, 320, giving 1; draw 4 reads 7 and 5, 310,
    // giving 1. Only 1 2 3 contains its value.
    dialog_->make_coefficients = [] { return fixed({12, 34, 56}); };
    // 加速 must not change the outcome, so both settings are held to the same formula and figures.
    for (const bool quick : {true, false}) {
        dialog_->cb_quick->setChecked(quick);
        // Emptied so that the second pass cannot succeed on the text the first one left.
        dialog_->e_ssgs->clear();
        dialog_->b_beginss->click();
        ASSERT_TRUE(wait_until_stopped());
        // values 3, 3, 1, 1 (offsets before the first draw read it): only the
        // first draw holds its value, one right of four, three wrong in a row
        EXPECT_EQ(dialog_->e_ssgs->text(), "((12*[-1]z_hw)+(34*[-2]z_hw)+56)%10+1") << quick;
        EXPECT_EQ(dialog_->e_xdzql->text(), "25");
        EXPECT_EQ(dialog_->e_contwrong->text(), "实际最大连错：3");
        EXPECT_EQ(dialog_->b_beginss->text(), "开始搜索");
        EXPECT_EQ(dialog_->windowTitle(), "公式搜索");
        EXPECT_TRUE(dialog_->b_apply->isEnabled());
    }
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(SearchgsDialog, a_limit_below_the_wrong_run_drops_every_candidate_of_a_fixed_generator) {
    set_draws(four);
    show_dialog(judging_panel::number_dan);
    dialog_->e_hsqs->setText("2");
    // From 0 to the default 100 every accuracy fits, which leaves the limit on wrong runs as the
    // one thing that can reject the candidate.
    dialog_->e_mbzql->setText("0");
    dialog_->cb_contwrong->click();
    dialog_->combo_contwrong->setCurrentText("2");
    dialog_->make_coefficients = [] { return fixed({12, 34, 56}); };
    dialog_->b_beginss->click();
    QTest::qWait(60);
    // the candidate this generator makes again and again runs three wrong draws
    EXPECT_TRUE(dialog_->running());
    EXPECT_TRUE(dialog_->e_ssgs->text().isEmpty());
    // No candidate will ever pass, so the search is stopped by hand.
    dialog_->b_beginss->click();
}

TEST_F(SearchgsDialog, a_search_that_can_judge_no_draw_stops_with_a_message) {
    set_draws(four);
    struct row {
        judging_panel panel;
        int from, to;
    };
    // Two ways to have nothing to judge: a range from 2026004 back to 2026002, and a panel of none
    // over all four draws.
    for (const row& r : {row{judging_panel::number_kill, 3, 1}, row{judging_panel::none, 0, 3}}) {
        notes_.messages.clear();
        show_dialog(r.panel);
        // Set after show_dialog, since showing fills the combos and picks its own issues.
        dialog_->cb_ssfw_from->setCurrentIndex(r.from);
        dialog_->cb_ssfw_to->setCurrentIndex(r.to);
        dialog_->b_beginss->click();
        ASSERT_TRUE(wait_until_stopped());
        EXPECT_EQ(dialog_->b_beginss->text(), "开始搜索");
        EXPECT_TRUE(dialog_->e_ssgs->text().isEmpty());
        EXPECT_TRUE(dialog_->e_xdzql->text().isEmpty());
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_NE(notes_.messages[0].text.find("无法计算准确率"), std::string::npos) << notes_.messages[0].text;
        // Hidden so that the next row shows the dialog afresh.
        dialog_->hide();
    }
}

TEST_F(SearchgsDialog, texts_that_make_no_search_are_told_and_nothing_starts) {
    set_draws(four);
    show_dialog(judging_panel::number_kill);
    // 11 is above the default upper end 10, so the pair is out of order. Such a text is refused at
    // the click itself, and the test need not wait for a stop.
    dialog_->e_qzfrom->setText("11");
    dialog_->b_beginss->click();
    EXPECT_FALSE(dialog_->running());
    EXPECT_EQ(dialog_->b_beginss->text(), "开始搜索");
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("取值范围"), std::string::npos);
}

TEST_F(SearchgsDialog, apply_and_cancel_end_the_dialog_with_1_and_2) {
    set_draws(four);
    append_forecast_row();
    dialog_->make_coefficients = [] { return fixed({12, 34, 56}); };
    // run does not return until the dialog ends, so the steps to take inside it are handed over
    // beforehand.
    test::when_modal([&](QWidget*) {
        dialog_->e_hsqs->setText("2");
        dialog_->e_mbzql->setText("0");
        dialog_->cb_ssfw_from->setCurrentIndex(0);
        dialog_->b_beginss->click();
        ASSERT_TRUE(wait_until_stopped());
        dialog_->b_apply->click();
    });
    EXPECT_EQ(dialog_->run({judging_panel::number_dan, ""}), 1);
    // the caller reads the formula after OK
    EXPECT_EQ(dialog_->e_ssgs->text(), "((12*[-1]z_hw)+(34*[-2]z_hw)+56)%10+1");
    // Judged, the forecast row would get the value 7 (12 + 238 + 56 = 306, 6 + 1), which 5 5 5
    // lacks, and one right of five would show 20.
    EXPECT_EQ(dialog_->e_xdzql->text(), "25");  // the forecast row of 5s is not judged
    // Four draws and the forecast row: the search leaves the history at its length.
    EXPECT_EQ(working_draw_data.RecordCount(), 5);

    test::when_modal([&](QWidget*) { dialog_->b_cancel->click(); });
    EXPECT_EQ(dialog_->run({judging_panel::number_dan, ""}), 2);
}

// 应用 takes the dialog as it stands: a box the search cannot read is refused
// where it was typed, the dialog open with the input and the box marked, as
// 开始搜索 refuses it; once the box reads, 应用 ends the dialog.
TEST_F(SearchgsDialog, apply_and_start_refuse_a_box_the_search_cannot_read_and_mark_it) {
    set_draws(four);
    // One bad input: the box typed into, its text, the box expected to carry the mark and the
    // exact message. Member pointers let the table name boxes without a dialog at hand.
    struct row {
        QLineEdit* Tf_searchgs::* box;
        const char* text;
        QLineEdit* Tf_searchgs::* marked;
        const char* message;
    };
    // The other boxes keep their defaults, so 70 is bad only against the lower target 80, and 1001
    // is one past the largest number of draws back.
    const row rows[] = {
        {&Tf_searchgs::e_mbzql, "abc", &Tf_searchgs::e_mbzql, "目标准确率必须是两个数，前一个不大于后一个。"},
        {&Tf_searchgs::e_mbzqlto, "abc", &Tf_searchgs::e_mbzqlto, "目标准确率必须是两个数，前一个不大于后一个。"},
        {&Tf_searchgs::e_mbzqlto, "70", &Tf_searchgs::e_mbzqlto, "目标准确率必须是两个数，前一个不大于后一个。"},
        {&Tf_searchgs::e_hsqs, "1001", &Tf_searchgs::e_hsqs, "回溯期数必须是0到1000之间的整数。"},
        {&Tf_searchgs::e_qzfrom, "-1", &Tf_searchgs::e_qzfrom, "取值范围必须是两个不小于0的整数，前一个不大于后一个。"},
        {&Tf_searchgs::e_qzto, "abc", &Tf_searchgs::e_qzto, "取值范围必须是两个不小于0的整数，前一个不大于后一个。"},
    };
    for (const row& r : rows) {
        for (const bool apply : {true, false}) {
            SCOPED_TRACE(std::string(r.text) + (apply ? " 应用" : " 开始搜索"));
            notes_.messages.clear();
            bool stayed_open = false;
            QString mark, kept;
            std::vector<QString> other_marks;
            test::when_modal([&](QWidget*) {
                Tf_searchgs& d = *dialog_;
                QLineEdit* box = d.*r.box;
                box->setFocus();
                // With everything selected, insert replaces the old text instead of adding to it.
                box->selectAll();
                box->insert(r.text);
                (apply ? d.b_apply : d.b_beginss)->click();
                // Taken down while the dialog is still open, because the good values set below
                // remove the mark and the text before run returns.
                stayed_open = d.isVisible();
                mark = box_mark(d.*r.marked);
                kept = box->text();
                for (QLineEdit* e : {d.e_hsqs, d.e_qzfrom, d.e_qzto, d.e_mbzql, d.e_mbzqlto})
                    if (e != d.*r.marked) other_marks.push_back(box_mark(e));
                // a good value takes the mark away and 应用 ends the dialog
                d.e_hsqs->setText("6");
                // All five boxes are put back, whichever was spoiled, as the same dialog serves
                // every row and both buttons.
                d.e_qzfrom->setText("1");
                d.e_qzto->setText("10");
                d.e_mbzql->setText("80");
                d.e_mbzqlto->setText("100");
                d.b_apply->click();
            });
            EXPECT_EQ(dialog_->run({judging_panel::number_dan, ""}), 1);
            EXPECT_TRUE(stayed_open);
            EXPECT_FALSE(dialog_->running());
            EXPECT_FALSE(mark.isEmpty());
            EXPECT_EQ(kept.toStdString(), r.text);
            for (const QString& m : other_marks) EXPECT_TRUE(m.isEmpty());
            EXPECT_EQ(box_mark((*dialog_).*r.marked), QString());
            // Exactly one message: the refusal tells once, and the 应用 that follows with good
            // values adds none.
            ASSERT_EQ(notes_.messages.size(), 1u);
            EXPECT_EQ(notes_.messages[0].text, r.message);
        }
    }
}

TEST_F(SearchgsDialog, escape_does_not_end_a_running_search) {
    set_draws(four);
    dialog_->make_coefficients = [] { return seeded_coefficients(5); };
    test::when_modal([&](QWidget*) {
        // A target out of reach on four draws, so the search is surely still running when Escape
        // is pressed.
        dialog_->e_mbzql->setText("99.5");
        dialog_->e_mbzqlto->setText("99.9");
        dialog_->b_beginss->click();
        QTest::keyClick(dialog_.get(), Qt::Key_Escape);
        EXPECT_TRUE(dialog_->isVisible());
        EXPECT_TRUE(dialog_->running());
        dialog_->b_beginss->click();
        // The same key once the search has stopped: now it ends the dialog, with the result 2 that
        // 取消 gives.
        QTest::keyClick(dialog_.get(), Qt::Key_Escape);
    });
    EXPECT_EQ(dialog_->run({judging_panel::number_dan, ""}), 2);
}

TEST_F(SearchgsDialog, created_on_first_use) {
    // The fixture's own dialog is removed first, so the global pointer is null before the first
    // call.
    dialog_.reset();
    EXPECT_EQ(f_searchgs, nullptr);
    Tf_searchgs& d = formula_search_dialog();
    EXPECT_EQ(f_searchgs, &d);
    EXPECT_EQ(&formula_search_dialog(), &d);
    // Deleting the dialog must also reset the global pointer, or it would be left dangling.
    delete f_searchgs;
    EXPECT_EQ(f_searchgs, nullptr);
}

TEST_F(SearchgsDialog, screenshots_on_the_fc3d_history) {
    // A fatal failure inside the helper only leaves the helper; the macro ends this test as well,
    // before it searches a history that did not open.
    ASSERT_NO_FATAL_FAILURE(open_shipped_history());
    show_dialog(judging_panel::number_kill);
    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    // An empty variable counts as unset, so no picture is written to the root directory.
    const bool shots = dir != nullptr && *dir != '\0';
    if (shots) {
        EXPECT_TRUE(dialog_->grab().save(QString(dir) + "/searchgs_idle.png", "PNG"));
    }
    // A fixed seed, so each run draws the same sequence of coefficients.
    dialog_->make_coefficients = [] { return seeded_coefficients(2026); };
    dialog_->e_mbzql->setText("80");
    dialog_->e_mbzqlto->setText("100");
    dialog_->b_beginss->click();
    ASSERT_TRUE(wait_until_stopped());
    EXPECT_FALSE(dialog_->e_ssgs->text().isEmpty());
    const double accuracy = dialog_->e_xdzql->text().toDouble();
    EXPECT_GE(accuracy, 80.0);
    EXPECT_LE(accuracy, 100.0);
    if (shots) {
        EXPECT_TRUE(dialog_->grab().save(QString(dir) + "/searchgs_found.png", "PNG"));
    }
}

}  // namespace
