// The commands that hand work from one window to another through the main
// window: the more-charts window charts an association column in the
// stand-alone indicator analysis view, picks its indicators with the chooser
// and adds a number group to the builder; the alarm window turns ticked alarms
// into a condition group of the builder; the alarm editor picks its indicator
// with the chooser. Each runs on the main window of a 20-draw program folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/formula_hand_over.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/combination_globals.h"
#include "combination/condition_tables_edit.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/extend_links_page.h"
#include "combination/ui/picker_dialogs.h"
#include "combination/ui/tail_group_page.h"
#include "combination/ui/tf_tjfz.h"
#include "combination/ui/tf_zbchoose.h"
#include "combination/ui/tf_zh.h"
#include "controls/ui/tf_moredb.h"
#include "data/data_globals.h"
#include "shell/alarms.h"
#include "shell/shell_fixture.h"
#include "shipped_main_window.h"
#include "shell/shell_globals.h"
#include "app/ui/tf_alarm.h"
#include "app/ui/tf_alarm_set.h"
#include "app/ui/module_windows.h"
#include "app/ui/tf_main.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

using test::when_modal;

using test::save_png;

// The texts go out in row order, so a test can compare the whole list or take back() for the row
// added last.
std::vector<std::string> lines_of(const QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
}

// Draw k of the folder holds k mod 10, (k + 3) mod 10, (k + 7) mod 10.
int sum_of_draw(int k) { return k % 10 + (k + 3) % 10 + (k + 7) % 10; }

// Builds the main window on a freshly written program folder and keeps it alive for one test. The
// tests reach the other windows through globals such as f_moredb and f_zh, and read what the
// program reports from notes_.messages.
class ModuleLinks : public test::shell_folder_test {
protected:
    void SetUp() override {
        shell_folder_test::SetUp();
        write_program_folder(20, false);
        window_ = std::make_unique<Tf_main>();
        // The analysis view is a child of the main window, so resetting window_ deletes it too.
        // Qt::Window makes it a separate top-level window in spite of that parent, and it stays
        // hidden until a command opens it.
        f_zbpxz = new Tf_zbpxz(window_.get());
        f_zbpxz->setWindowFlag(Qt::Window);
        f_zbpxz->hide();
        window_->resize(1024, 700);
        window_->show();
        QApplication::processEvents();
        // The tests dereference these globals without a check. A fatal failure here makes the test
        // framework skip the test body, so a null pointer is reported rather than followed.
        ASSERT_NE(f_moredb, nullptr);
        ASSERT_NE(f_zh, nullptr);
        // Whatever was reported while the window was being built is dropped, because several tests
        // end by expecting no message at all.
        notes_.messages.clear();
    }
    void TearDown() override {
        // The window goes before the base fixture takes down what it set up. Left to the member's
        // own destructor, it would outlive that teardown.
        window_.reset();
        shell_folder_test::TearDown();
    }
    void show_association_page() {
        window_->run_command("n_moredb");
        f_moredb->pc_moredb->setCurrentWidget(f_moredb->ts_glfx);
        QApplication::processEvents();
    }
    // Looks through all the messages collected since the last clear and matches the whole text,
    // not a part of it.
    bool has_message(const std::string& text) const {
        for (const auto& m : notes_.messages)
            if (m.text == text) return true;
        return false;
    }

    std::unique_ptr<Tf_main> window_;
};

// The windows below the shell's reach the ones above through hooks the main
// window sets when it is built.
TEST_F(ModuleLinks, TheMainWindowWiresTheLowerWindowsToTheOnesAbove) {
    ASSERT_TRUE(filter_chart);
    // The cast converts to the base type the hook returns, so the comparison is between pointers
    // of the same type.
    EXPECT_EQ(filter_chart(), static_cast<filter_chart_view*>(f_zbpxz));
    EXPECT_EQ(trend_analysis_window, static_cast<QWidget*>(f_fxd));
    ASSERT_TRUE(open_trend_analysis);
    ASSERT_TRUE(hand_formula_condition);
    const std::int32_t before = selfzb_conds.count;
    const std::vector<std::int32_t> values{3, 5};
    // Plays the part of a lower window handing over a formula: name, code, the tolerant flag and
    // the allowed values. The hook answers true and the condition arrives as a new row in
    // selfzb_conds.
    EXPECT_TRUE(hand_formula_condition({"和值", "z_hz", true, values}));
    ASSERT_EQ(selfzb_conds.count, before + 1);
    // Rows are counted from 1, so row(count) is the newest one.
    const tselfzbnode& row = selfzb_conds.row(selfzb_conds.count);
    EXPECT_EQ(row.code, "z_hz");
    EXPECT_EQ(row.name, "和值");
    EXPECT_EQ(row.tolerant, 1);
    EXPECT_EQ(std::vector<std::int32_t>(row.allowed().begin(), row.allowed().end()), values);
    // Destroying the main window has to clear the hooks and the window pointer, or a later call
    // would reach deleted objects. The reset in TearDown then finds the pointer empty and does
    // nothing.
    window_.reset();
    EXPECT_FALSE(open_trend_analysis);
    EXPECT_EQ(trend_analysis_window, nullptr);
}

TEST_F(ModuleLinks, ChooseButtonPutsTheChosenCodeIntoTheFormulaEdit) {
    show_association_page();
    Tf_moredb& w = *f_moredb;
    EXPECT_FALSE(w.glfx_page->b_glfx_choice[0]->isEnabled());  // follows its tick
    w.glfx_page->cb_glfx_zb[0]->setChecked(true);
    ASSERT_TRUE(w.glfx_page->b_glfx_choice[0]->isEnabled());
    w.glfx_page->e_glfx_choice[0]->setText("old");
    Tf_zbchoose& chooser = indicator_choice_dialog();
    // The mode and the code are planted as leftovers. The checks made while the chooser is open
    // then prove that the button resets the mode to 0 and empties both edits.
    chooser.mode = 2;  // left so by another caller
    chooser.e_zbcode->setText("z_num1");
    // The flag proves that the dialog really opened. The checks in the callback do not run at all
    // if the click opens nothing.
    bool asked = false;
    // The callback is registered before the click, since the click does not return until the modal
    // dialog is closed, and it is the callback that closes it.
    when_modal([&](QWidget* m) {
        auto* c = qobject_cast<Tf_zbchoose*>(m);
        ASSERT_NE(c, nullptr);
        asked = true;
        EXPECT_EQ(c->windowTitle().toStdString(), "指标选择");
        EXPECT_EQ(c->mode, 0);
        EXPECT_TRUE(c->e_zbcode->text().isEmpty());
        EXPECT_TRUE(c->e_zbname->text().isEmpty());
        // Spaces and capitals are put in on purpose: the edit must receive the code trimmed and in
        // lower case, so \" Z_HZ \" arrives as \"z_hz\".
        c->e_zbcode->setText(" Z_HZ ");
        c->e_zbname->setText("和值");
        c->b_ok->click();
    });
    w.glfx_page->b_glfx_choice[0]->click();
    EXPECT_TRUE(asked);
    EXPECT_EQ(w.glfx_page->e_glfx_choice[0]->text().toStdString(), "z_hz");

    // cancel keeps the edit
    when_modal([](QWidget* m) {
        auto* c = qobject_cast<Tf_zbchoose*>(m);
        ASSERT_NE(c, nullptr);
        c->e_zbcode->setText("z_kd");
        c->b_cancel->click();
    });
    w.glfx_page->b_glfx_choice[0]->click();
    EXPECT_EQ(w.glfx_page->e_glfx_choice[0]->text().toStdString(), "z_hz");
}

TEST_F(ModuleLinks, DoubleClickChartsTheColumnInTheAnalysisViewAndGivesTheHistoryBack) {
    show_association_page();
    Tf_moredb& w = *f_moredb;
    const std::int32_t records = working_draw_data.RecordCount();
    ASSERT_EQ(records, 20);
    w.glfx_page->cb_glfx_zb[0]->setChecked(true);
    w.glfx_page->e_glfx_choice[0]->setText("z_hz");
    w.glfx_page->b_glfx_ok->click();
    ASSERT_EQ(w.glfx_page->sg_glfx->item(0, 4)->text().toStdString(), "指标1");
    // One header row and one row for each of the 20 draws.
    ASSERT_EQ(w.glfx_page->sg_glfx->rowCount(), 21);
    // The cursor is set to a draw that is neither the first nor the last, so a cursor merely reset
    // to either end would be noticed after the view closes.
    working_draw_data.SetRecNo(7);
    const std::string file_name = working_draw_data.GetFileName();

    bool shown = false;
    when_modal([&](QWidget* m) {
        ASSERT_EQ(m, f_zbpxz);
        shown = true;
        EXPECT_EQ(f_zbpxz->windowTitle().toStdString(), "指标1");
        EXPECT_EQ(f_zbpxz->zb_name.toStdString(), "指标1");
        // the sums of the 20 draws run from 9 (draw 3) to 18 (draw 6)
        EXPECT_EQ(f_zbpxz->qz_from, 9);
        EXPECT_EQ(f_zbpxz->qz_to, 18);
        // Draws 1 to 10 have the sums 13, 16, 9, 12, 15, 18, 11, 14, 17 and 10, and draws 11 to 20
        // repeat them. Each value from 9 to 18 therefore occurs and the list has no gap.
        EXPECT_EQ(f_zbpxz->state.single_values, (std::vector<std::int32_t>{9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
        // while the view is open the working history is the series
        ASSERT_EQ(working_draw_data.RecordCount(), 20);
        std::vector<std::int32_t> issues;
        for (int k = 1; k <= 20; ++k) {
            issues.push_back(2009000 + k);
            const draw_record& r = working_draw_data.Record(k);
            // Only the charted value is new: the series keeps each draw's issue and first number
            // and carries the sum in fields[10], which is 0 in the real history.
            EXPECT_EQ(r.fields[0], 2009000 + k);
            EXPECT_EQ(r.fields[1], k % 10);
            EXPECT_EQ(r.fields[10], sum_of_draw(k)) << k;
        }
        EXPECT_EQ(f_zbpxz->state.issues, issues);
        save_png(f_zbpxz, "links_1_series_view.png");
        f_zbpxz->close();
    });
    // Emitting the signal stands in for the mouse. Column 4 chooses what is charted; the series
    // covers all 20 draws although row 3 was clicked.
    emit w.glfx_page->sg_glfx->cellDoubleClicked(3, 4);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(f_zbpxz->isVisible());
    // the history is back whole, the cursor where it stood
    ASSERT_EQ(working_draw_data.RecordCount(), 20);
    // A value left in fields[10] would mean that the series had not been fully replaced by the
    // real history.
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(working_draw_data.Record(k).fields[10], 0) << k;
    EXPECT_EQ(working_draw_data.RecNo(), 7);
    EXPECT_EQ(working_draw_data.GetFileName(), file_name);

    // a next-series number column charts the numbers of the following draws
    shown = false;
    when_modal([&](QWidget* m) {
        ASSERT_EQ(m, f_zbpxz);
        shown = true;
        // Draw 20 has no following draw, so 19 records remain. Record k takes the issue and first
        // number of draw k + 1: record 1 holds issue 2009002 and the value 2, record 19 holds
        // issue 2009020 and the value 0.
        EXPECT_EQ(working_draw_data.RecordCount(), 19);
        for (int k = 1; k <= 19; ++k) {
            EXPECT_EQ(working_draw_data.Record(k).fields[0], 2009001 + k);
            EXPECT_EQ(working_draw_data.Record(k).fields[10], (k + 1) % 10) << k;
        }
        EXPECT_EQ(f_zbpxz->qz_from, 0);
        EXPECT_EQ(f_zbpxz->qz_to, 9);
        f_zbpxz->close();
    });
    emit w.glfx_page->sg_glfx->cellDoubleClicked(1, 6);
    EXPECT_TRUE(shown);
    EXPECT_EQ(working_draw_data.RecordCount(), 20);
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(ModuleLinks, FilterButtonOfThePairPageAddsANumberGroupToTheBuilder) {
    window_->run_command("n_moredb");
    f_moredb->pc_moredb->setCurrentWidget(f_moredb->ts_xsxk);
    QApplication::processEvents();
    ASSERT_TRUE(f_moredb->xsxk_page->b_moredb_xsxk->isEnabled());
    // The count is kept because the test checks growth by one row, whatever the table held before.
    const std::int32_t before = tail_group_conds.count;
    when_modal([](QWidget* m) {
        auto* d = qobject_cast<Tf_wsset*>(m);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->clb_gs->count(), 4);  // hit counts 0..3
        for (int digit : {1, 3, 5}) d->cb1->item(digit)->setCheckState(Qt::Checked);
        for (int hits : {0, 1}) d->clb_gs->item(hits)->setCheckState(Qt::Checked);
        d->cb_selfcond_ws_rc->setChecked(true);
        d->cb_onlyone->setChecked(true);
        d->b_ok->click();
    });
    f_moredb->xsxk_page->b_moredb_xsxk->click();
    ASSERT_EQ(tail_group_conds.count, before + 1);
    const tselfcondnode& row = tail_group_conds.row(tail_group_conds.count);
    // Both fields are sizes: three digits were ticked (1, 3, 5) and two hit counts (0 and 1). A
    // hit_count of 2 does not mean two hits.
    EXPECT_EQ(row.number_count, 3);
    EXPECT_EQ(row.hit_count, 2);
    // The two ticked boxes show up as words at the end of the line: 容错 for the tolerance and the
    // bracketed note for counting a repeated number once. The list and the message must both carry
    // this same line.
    const std::string line = "号码组: 1 3 5 ;命中个数: 0 1 容错(重复号码不累加)";
    const std::vector<std::string> lines = lines_of(f_zh->ts_zh_selfcond_ws->lb_wsset);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), line);
    EXPECT_TRUE(has_message("过滤条件设置结果是：" + line + "。现已添加到rizu的出号设置中。"));

    // cancel adds nothing and says nothing
    notes_.messages.clear();
    when_modal([](QWidget* m) {
        auto* d = qobject_cast<Tf_wsset*>(m);
        ASSERT_NE(d, nullptr);
        d->Button1->click();
    });
    f_moredb->xsxk_page->b_moredb_xsxk->click();
    EXPECT_EQ(tail_group_conds.count, before + 1);
    EXPECT_TRUE(notes_.messages.empty());
}

// Adds an alarm window that already shows three alarms. They come from the history slot b_cur
// points to, here slot 4, and they are ticked as loaded, so a test only unticks what it wants left
// out.
class AlarmGroup : public ModuleLinks {
protected:
    void SetUp() override {
        ModuleLinks::SetUp();
        // The alarm history is a global, so it is emptied first to keep an earlier test's slots
        // out of this one.
        alarm_history = {};
        alarm_history.b_cur = 4;
        alarm_history.captions[4] = "2009020期";
        alarm_history.lists[4] = {
            {"单码报警：3遗漏5期以上", "combine_num_ylz(z_num1,z_num2,z_num3,3)>4", "0@0@0@5", false},
            {"指标值遗漏报警：和值的值（1,2）遗漏5期以上", "count(in(z_hz,1,2),5)=0", "", false},
            {"指标遗传警报：跨度的当前遗传>=2期", "combine_ycz(z_kd,z_kd)>1", "", false},
        };
        alarm_ = window_->alarm_window();
        // The window takes its list from the history at this call, so the slot has to be filled
        // before it.
        alarm_->take_check(true);
        ASSERT_EQ(alarm_->clb_alarm->count(), 3);
        ASSERT_TRUE(alarm_->b_cond->isEnabled());
    }
    Tf_alarm* alarm_ = nullptr;
};

TEST_F(AlarmGroup, TickedAlarmsBecomeAGroupOfTheBuilderThatClearsThem) {
    // With the first alarm unticked, only the second and third may reach the group.
    alarm_->clb_alarm->item(0)->setCheckState(Qt::Unchecked);
    Tf_tjfz& dialog = *f_zh->f_tjfz;
    // A caption and a tick left from an earlier use; the dialog must open without either.
    dialog.e_fzcaption->setText("旧的");
    dialog.cb_rc->setChecked(true);
    const std::int32_t before = selfzb_conds.count;
    bool asked = false;
    when_modal([&](QWidget* m) {
        ASSERT_EQ(m, &dialog);
        asked = true;
        EXPECT_EQ(dialog.windowTitle().toStdString(), "条件分组（警报条件取值为0，代表使警报条件不成立，即消除警报）");
        EXPECT_EQ(lines_of(dialog.lb_tjfz),
                  (std::vector<std::string>{"消除警报：指标值遗漏报警：和值的值（1,2）遗漏5期以上 取值：0 ",
                                            "消除警报：指标遗传警报：跨度的当前遗传>=2期 取值：0 "}));
        EXPECT_TRUE(dialog.e_fzcaption->text().isEmpty());
        EXPECT_FALSE(dialog.cb_rc->isChecked());
        save_png(&dialog, "links_2_alarm_group.png");
        dialog.e_fzcaption->setText("清警");
        dialog.b_ok->click();
    });
    alarm_->b_cond->click();
    ASSERT_TRUE(asked);
    // The longer title belongs to this one use, so the dialog must have its ordinary title back
    // once it closes.
    EXPECT_EQ(dialog.windowTitle().toStdString(), "条件分组");
    ASSERT_EQ(selfzb_conds.count, before + 1);
    const tselfzbnode& row = selfzb_conds.row(selfzb_conds.count);
    // Each alarm formula A is wrapped as in(A,0), which holds when A gives 0, that is when the
    // alarm is not raised. combine_cond joins the two wrapped formulas into one code, so the whole
    // group takes a single row.
    EXPECT_EQ(row.code, "combine_cond(in(count(in(z_hz,1,2),5)=0,0),in(combine_ycz(z_kd,z_kd)>1,0),0,0)");
    EXPECT_EQ(row.name,
              "E|0-0,K-清警{[消除警报：指标值遗漏报警：和值的值（1,2）遗漏5期以上],"
              "[消除警报：指标遗传警报：跨度的当前遗传>=2期]}");
    // The row allows the single value 1, the result of the combined condition when it holds. The
    // zeros belong to the separate alarms inside the code, not to the row.
    EXPECT_EQ(row.value_count, 1);
    EXPECT_EQ(row.values[0], 1);
    EXPECT_EQ(row.tolerant, 0);
    f_zh->ensure_built();  // rizu not opened yet: its list shows the row once it is
    EXPECT_EQ(f_zh->ts_zh_selfzb->lb_selfzb->count(), selfzb_conds.count);
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_TRUE(notes_.messages.back().text.ends_with("。现已添加到rizu的自定义指标中。")) << notes_.messages.back().text;
}

TEST_F(AlarmGroup, CancelAddsNothingAndAnOlderSlotGivesItsOwnAlarms) {
    // the slot before the newest holds one alarm of its own
    alarm_history.lists[3] = {{"形态报警：位1的形态（大）遗漏10期以上", "combine_num_ylz(dx(z_num1),0)>9", "", false}};
    alarm_history.captions[3] = "2009019期";
    alarm_->b_priorClick();
    ASSERT_EQ(alarm_->clb_alarm->count(), 1);
    Tf_tjfz& dialog = *f_zh->f_tjfz;
    const std::int32_t before = selfzb_conds.count;
    when_modal([&](QWidget* m) {
        ASSERT_EQ(m, &dialog);
        EXPECT_EQ(lines_of(dialog.lb_tjfz),
                  (std::vector<std::string>{"消除警报：形态报警：位1的形态（大）遗漏10期以上 取值：0 "}));
        dialog.b_cancel->click();
    });
    alarm_->b_cond->click();
    EXPECT_EQ(selfzb_conds.count, before);
    // The title is restored on cancel as well as on OK.
    EXPECT_EQ(dialog.windowTitle().toStdString(), "条件分组");
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(AlarmGroup, AFullConditionTableIsRefusedBeforeTheDialogOpens) {
    const std::int32_t before = selfzb_conds.count;
    // Only the count is raised to the capacity; no rows are filled in. That is enough for the
    // refusal, which the button makes before any dialog opens.
    editable_main_conditions().count = tselfzb::capacity;
    alarm_->b_cond->click();
    EXPECT_EQ(selfzb_conds.count, tselfzb::capacity);
    EXPECT_TRUE(has_message("最多可添加1000个自定义指标条件，条件表已满。"));
    // No callback waits for a dialog here, so one that opened would have nobody to close it.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The condition table is global, so the real count is put back for whatever runs next.
    editable_main_conditions().count = before;
}

TEST_F(AlarmGroup, MoreTickedAlarmsThanAGroupHoldsAreRefused) {
    // One more than the 1000 conditions a group can hold, the smallest number that must be
    // refused.
    std::vector<talarminfodata> many(1001, talarminfodata{"大底警报", "z_hz>30", "", false});
    alarm_history.lists[4] = many;
    alarm_->take_check(true);
    ASSERT_EQ(alarm_->clb_alarm->count(), 1001);
    const std::int32_t before = selfzb_conds.count;
    alarm_->b_cond->click();
    EXPECT_EQ(selfzb_conds.count, before);
    EXPECT_TRUE(has_message("一个条件分组最多只能有1000个条件"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // with one of them unticked the group fits
    alarm_->clb_alarm->item(500)->setCheckState(Qt::Unchecked);
    when_modal([](QWidget* m) {
        auto* d = qobject_cast<Tf_tjfz*>(m);
        ASSERT_NE(d, nullptr);
        // 1001 alarms less the unticked one make exactly 1000, so the limit itself is still
        // accepted.
        EXPECT_EQ(d->lb_tjfz->count(), 1000);
        d->b_cancel->click();
    });
    alarm_->b_cond->click();
}

TEST_F(ModuleLinks, AlarmEditorPicksItsIndicatorWithTheChooser) {
    Tf_alarm_set& editor = alarm_editor_dialog();
    ASSERT_TRUE(editor.b_zb_sel->isEnabled());
    // The edit holds a name and a code in one text. The extra spaces check that the editor splits
    // it cleanly into 和值 and z_hz before it fills the chooser.
    editor.e_zb_sel->setText("  和值   z_hz ");
    indicator_choice_dialog().mode = 1;
    bool asked = false;
    when_modal([&](QWidget* m) {
        auto* c = qobject_cast<Tf_zbchoose*>(m);
        ASSERT_NE(c, nullptr);
        asked = true;
        EXPECT_EQ(c->windowTitle().toStdString(), "指标选择");
        EXPECT_EQ(c->mode, 0);
        EXPECT_EQ(c->e_zbname->text().toStdString(), "和值");
        EXPECT_EQ(c->e_zbcode->text().toStdString(), "z_hz");
        c->e_zbcode->setText("Z_KD");
        // The name has a space inside, and it must come back as 跨度. A space separates name from
        // code in the edit, so one within the name would blur where the code begins.
        c->e_zbname->setText("跨 度");
        c->b_ok->click();
    });
    editor.b_zb_sel->click();
    ASSERT_TRUE(asked);
    EXPECT_EQ(editor.e_zb_sel->text().toStdString(), "跨度 z_kd");

    // the editor builds its condition from the chosen indicator
    editor.rb_zb->setChecked(true);
    editor.rb_zb_yc->setChecked(true);
    // The caption states the number as typed, >=3, while the formula uses a strict comparison with
    // one less, >2. For whole numbers the two mean the same.
    editor.e_zb_yc_qs->setText("3");
    editor.Button1Click();
    ASSERT_EQ(editor.results().size(), 1u);
    EXPECT_EQ(editor.results()[0].str_zb, "combine_ycz(z_kd,z_kd)>2");
    EXPECT_EQ(editor.results()[0].str_caption, "指标遗传警报：跨度的当前遗传>=3期");

    // cancel leaves the edit as it was
    when_modal([](QWidget* m) {
        auto* c = qobject_cast<Tf_zbchoose*>(m);
        ASSERT_NE(c, nullptr);
        c->b_cancel->click();
    });
    // Cancel must keep the indicator chosen earlier, although the chooser was opened on it again.
    editor.b_zb_sel->click();
    EXPECT_EQ(editor.e_zb_sel->text().toStdString(), "跨度 z_kd");
}

}  // namespace
