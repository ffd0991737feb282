// The settings of a run that change under listed rows: the filter issue a
// change of the draw data keeps (or moves, saying so), the rows a new filter
// issue leaves no ticket named at once and again by a run that keeps
// nothing, and a play way change that clears the rows saying how many.
//
// The history: sums 6, 6, 6 and 15 (issues 1..4). The row "和值遗漏"
// ylz(z_hz) = 2 (the ticket's sum last drawn two draws back, or never in a
// history of two) is met only under the cut at issue 3 (draws 1 and 2: a
// sum of 6 gives 0, any other 2): 1000 - 28 tickets of sum 6 = 972. On the
// whole history the omissions are 0 (15), 1 (6) and 4 (never): no ticket.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include "combination/builder_fixture.h"
#include "combination/condition_door.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/result_list_tools.h"
#include "combination/ui/tf_zh.h"
#include "data/data_settings.h"
#include "platform/background_job.h"
#include "platform/change_messages.h"
#include "platform/ui/ui_job.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

class filter_issue_changes : public test::builder_test {
public:
    void SetUp() override {
        builder_test::SetUp();
        set_draws({{1, 2, 3}, {0, 3, 3}, {2, 2, 2}, {5, 5, 5}});
        window = std::make_unique<Tf_zh>(nullptr);
        // as the main window wires it: it hears the change messages, its result menu holds the tools
        window->attach_to(receiver_slot::zh);
        install_result_list_tools(*window);
        window->resize(1200, 700);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        window.reset();
        set_condition_judging_issue(undrawn_issue_text);
        builder_test::TearDown();
    }

    // As the player takes an issue: typed into the box and taken with Enter.
    void choose_issue(const QString& issue) {
        QLineEdit* edit = window->cb_glqh->lineEdit();
        edit->selectAll();
        // (keys for what a key types, the rest as an input method gives it)
        if (issue.toLatin1() == issue.toUtf8()) QTest::keyClicks(edit, issue);
        else edit->insert(issue);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(window->cb_glqh->currentText(), issue);
    }
    static void take_omission_row() {
        const std::int32_t two[1] = {2};
        ASSERT_TRUE(take_formula_condition_quietly(condition_list::main_formulas, {"和值遗漏", "ylz(z_hz)", false, two}));
    }
    // 常规过滤 as its button runs it; a prediction row is cleared by the
    // first press (said), the second runs.
    std::int32_t regular_filter() {
        run_status status = window->run_filter(false);
        if (status == run_status::prediction_removed) status = window->run_filter(false);
        EXPECT_EQ(status, run_status::completed);
        return combination_count;
    }
    std::vector<std::string> said() const {
        std::vector<std::string> out;
        for (const auto& m : notes_.messages) out.push_back(m.text);
        return out;
    }

    std::unique_ptr<Tf_zh> window;
};

// Every change of the draw data that leaves issue 3 in the history keeps it
// in the box, and the row keeps selecting what it selected.
TEST_F(filter_issue_changes, a_data_change_keeps_the_filter_issue_the_history_still_holds) {
    struct data_change {
        const char* what;
        std::function<void(filter_issue_changes&)> make;
        std::int32_t tickets;  // worked out by hand, under the cut at issue 3
    };
    const std::vector<data_change> changes{
        {"加到预测区 of the first ticket of the list",
         [](filter_issue_changes& t) {
             t.window->sg_zqresult->selectRow(0);
             QAction* add = nullptr;
             for (QAction* a : t.window->pm_result->actions())
                 if (a->objectName() == "N5") add = a;
             ASSERT_NE(add, nullptr);
             add->trigger();
             ASSERT_EQ(working_draw_data.Record(working_draw_data.RecordCount()).fields[0], forecast_issue);
         },
         972},
        {"数据更新 › 修改 of a draw after the issue",
         [](filter_issue_changes&) {
             working_draw_data.SetRecNo(4);
             working_draw_data.Edit();
             for (int p = 1; p <= 3; ++p) working_draw_data.SetFieldValue(p, 1);
             change_broadcast.BroadcastMessage(WM_DATACHANGED);
         },
         972},
        {"a draw added",
         [](filter_issue_changes&) {
             working_draw_data.Append();
             working_draw_data.SetFieldValue(0, 5);
             for (int p = 1; p <= 3; ++p) working_draw_data.SetFieldValue(p, 9);
             change_broadcast.BroadcastMessage(WM_DATACHANGED);
         },
         972},
        // draws 1 and 2 now sum 3 and 6: 6 gives 0, 3 gives 1, the rest 2
        {"数据更新 › 修改 of a draw before the issue",
         [](filter_issue_changes&) {
             working_draw_data.SetRecNo(1);
             working_draw_data.Edit();
             for (int p = 1; p <= 3; ++p) working_draw_data.SetFieldValue(p, 1);
             change_broadcast.BroadcastMessage(WM_DATACHANGED);
         },
         1000 - 28 - 10},
    };
    for (const data_change& c : changes) {
        SCOPED_TRACE(c.what);
        set_draws({{1, 2, 3}, {0, 3, 3}, {2, 2, 2}, {5, 5, 5}});
        editable_main_conditions().count = 0;
        window->receive(WM_DATACHANGED);
        ASSERT_NO_FATAL_FAILURE(choose_issue("3"));
        ASSERT_NO_FATAL_FAILURE(take_omission_row());
        ASSERT_EQ(regular_filter(), 972);
        notes_.messages.clear();
        ASSERT_NO_FATAL_FAILURE(c.make(*this));
        EXPECT_EQ(window->cb_glqh->currentText(), "3");
        EXPECT_EQ(condition_judging_issue(), "3");
        EXPECT_EQ(said(), std::vector<std::string>{});
        EXPECT_EQ(regular_filter(), c.tickets);
    }
}

// A prediction row (加到预测区) is no draw: the run clears it before it
// judges, and the door judges without it too. On the whole history the
// omissions are 0 (15), 1 (6) and 4 (never); with a prediction row of sum 6
// counted, 4 would be no ticket's (0, 1 and 5).
TEST_F(filter_issue_changes, a_prediction_row_is_no_draw_to_the_door) {
    const std::int32_t four[1] = {4};
    ASSERT_TRUE(take_formula_condition_quietly(condition_list::main_formulas, {"和值遗漏", "ylz(z_hz)", false, four}));
    ASSERT_EQ(regular_filter(), 1000 - 28 - 73);  // sums other than 6 and 15
    window->sg_zqresult->selectRow(0);
    for (QAction* a : window->pm_result->actions())
        if (a->objectName() == "N5") a->trigger();
    notes_.messages.clear();
    // the same row once more, on top of a prediction row
    working_draw_data.Last();
    working_draw_data.Edit();
    working_draw_data.SetFieldValue(1, 1);
    working_draw_data.SetFieldValue(2, 2);
    working_draw_data.SetFieldValue(3, 3);
    change_broadcast.BroadcastMessage(WM_DATACHANGED);
    ASSERT_EQ(working_draw_data.Record(working_draw_data.RecordCount()).fields[0], forecast_issue);
    EXPECT_EQ(said(), std::vector<std::string>{});
    EXPECT_TRUE(take_formula_condition_quietly(condition_list::main_formulas, {"和值遗漏", "ylz(z_hz)", true, four}));
    EXPECT_EQ(said(), std::vector<std::string>{});
    EXPECT_EQ(regular_filter(), 1000 - 28 - 73);
}

// An issue the new history lacks gives way to 未开奖期, and the player is
// told which issue it was and which it is now.
TEST_F(filter_issue_changes, an_issue_the_history_no_longer_holds_moves_to_the_undrawn_issue_and_says_so) {
    ASSERT_NO_FATAL_FAILURE(choose_issue("3"));
    notes_.messages.clear();
    // 数据更新 › 删除 of draws 3 and 4
    working_draw_data.SetRecordCount(2);
    change_broadcast.BroadcastMessage(WM_DATACHANGED);
    EXPECT_EQ(window->cb_glqh->currentText(), "未开奖期");
    EXPECT_EQ(condition_judging_issue(), "未开奖期");
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("“3”"), std::string::npos) << notes_.messages[0].text;
    EXPECT_NE(notes_.messages[0].text.find("“未开奖期”"), std::string::npos) << notes_.messages[0].text;
    // 未开奖期 moved by nothing says nothing
    notes_.messages.clear();
    set_draws({{1, 2, 3}});
    change_broadcast.BroadcastMessage(WM_DATACHANGED);
    EXPECT_EQ(said(), std::vector<std::string>{});
}

// The player's own move of the issue: the row no ticket can meet under the
// new one is named at once and stays listed; the run that keeps nothing
// names it again; back at issue 3 it selects what it did.
TEST_F(filter_issue_changes, moving_the_issue_names_the_rows_no_ticket_can_meet_at_once) {
    ASSERT_NO_FATAL_FAILURE(choose_issue("3"));
    ASSERT_NO_FATAL_FAILURE(take_omission_row());
    const std::uint8_t five[1] = {5};
    const std::int32_t one[1] = {1};
    ASSERT_TRUE(take_group_condition_quietly(condition_list::number_groups, {five, false, false, one}));
    window->RefreshSelfzbList();
    notes_.messages.clear();
    ASSERT_NO_FATAL_FAILURE(choose_issue("未开奖期"));
    ASSERT_EQ(notes_.messages.size(), 1u);
    const std::string& named = notes_.messages[0].text;
    EXPECT_NE(named.find("和值遗漏"), std::string::npos) << named;
    EXPECT_NE(named.find("没有一注能满足"), std::string::npos) << named;
    // the group, met by tickets holding one 5, is not named
    EXPECT_EQ(named.find("号码组"), std::string::npos) << named;
    EXPECT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(window->ts_zh_selfzb->lb_selfzb->count(), 1);
    // Enter again on the same issue names nothing twice
    notes_.messages.clear();
    QTest::keyClick(window->cb_glqh->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(said(), std::vector<std::string>{});
    EXPECT_EQ(regular_filter(), 0);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_TRUE(notes_.messages[0].text.starts_with("本次过滤共0注")) << notes_.messages[0].text;
    EXPECT_NE(notes_.messages[0].text.find("和值遗漏"), std::string::npos);
    notes_.messages.clear();
    ASSERT_NO_FATAL_FAILURE(choose_issue("3"));
    EXPECT_EQ(said(), std::vector<std::string>{});
    // sum other than 6 (972) holding one 5 among its digits (3 * 81 = 243), less those of sum 6 (5,1,0 in 6 orders)
    EXPECT_EQ(regular_filter(), 243 - 6);
}

// At the first draw the door has no draw to judge by: the run's own count
// finds the rows that keep nothing, on the job runner's worker, as every walk
// over all the tickets goes. 和值遗漏 = 2 at issue 1: the ticket stands at
// record 1 with no draw before it, so no sum has missed two draws. A stop
// while it counts names nothing.
TEST_F(filter_issue_changes, at_the_first_draw_the_rows_keeping_nothing_are_counted_on_the_runner) {
    ASSERT_NO_FATAL_FAILURE(choose_issue("3"));
    ASSERT_NO_FATAL_FAILURE(take_omission_row());
    window->RefreshSelfzbList();
    notes_.messages.clear();
    long_job_watcher.started = [](std::string_view, wait_job_control& c) { c.stop = true; };
    struct unwatch {
        ~unwatch() { long_job_watcher = {}; }
    } unwatch_at_the_end;
    clear_long_work_runs();
    ASSERT_NO_FATAL_FAILURE(choose_issue("1"));
    EXPECT_EQ(said(), std::vector<std::string>{});

    long_job_watcher = {};
    ASSERT_NO_FATAL_FAILURE(choose_issue("3"));
    notes_.messages.clear();
    clear_long_work_runs();
    ASSERT_NO_FATAL_FAILURE(choose_issue("1"));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("和值遗漏"), std::string::npos) << notes_.messages[0].text;
    bool on_worker = false;
    for (const long_work_run& r : long_work_runs())
        if (r.command == long_work::rows_keeping_nothing) on_worker = on_worker || r.on_runner_worker;
    EXPECT_TRUE(on_worker) << "the count did not go through the job runner";
}

// A play way change resets the conditions: said once, with the number of
// rows and how to keep them.
TEST_F(filter_issue_changes, a_play_way_change_that_clears_the_rows_says_how_many) {
    const std::int32_t five[1] = {5}, sum[1] = {22};
    ASSERT_TRUE(take_formula_condition_quietly(condition_list::main_formulas, {"个位", "z_num3", false, five}));
    ASSERT_TRUE(take_formula_condition_quietly(condition_list::main_formulas, {"和值", "z_hz", false, sum}));
    window->RefreshSelfzbList();
    ASSERT_EQ(regular_filter(), 2);  // 895 and 985
    notes_.messages.clear();
    // 玩法设置 › 数据位置 23 › 确定: the shell rebuilds the history and tells the game, then the data
    tcpdatainfotype& settings = data_settings.games[static_cast<std::size_t>(current_game)];
    const tcpdatainfotype kept = settings;
    settings.playway_name = "后二";
    settings.playway_site = "23";
    use_game(2, 0, 9);
    set_draws({{2, 3}, {3, 3}, {2, 2}, {5, 5}});
    change_broadcast.BroadcastMessage(WM_GAMECHANGED);
    change_broadcast.BroadcastMessage(WM_DATACHANGED);
    settings = kept;
    ASSERT_EQ(notes_.messages.size(), 1u) << (notes_.messages.empty() ? "" : notes_.messages[0].text);
    const std::string& told = notes_.messages[0].text;
    EXPECT_NE(told.find("2条"), std::string::npos) << told;
    EXPECT_NE(told.find("后二"), std::string::npos) << told;
    EXPECT_NE(told.find("保存条件"), std::string::npos) << told;
    EXPECT_EQ(window->ts_zh_selfzb->lb_selfzb->count(), 0);
    EXPECT_EQ(regular_filter(), 100);
    // nothing listed: a change clears nothing and says nothing
    notes_.messages.clear();
    change_broadcast.BroadcastMessage(WM_GAMECHANGED);
    EXPECT_EQ(said(), std::vector<std::string>{});
}

}  // namespace
}  // namespace luvaro
