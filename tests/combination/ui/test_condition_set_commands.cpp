// The commands of 过滤操作 in the builder window: condition sets saved and
// loaded into the window's controls, the history sets written after each run
// and restored, the reports and their dialogs, and the batch run. With
// LUVARO_SCREENSHOT_DIR set, the dialogs and the reports on the real 福彩3D
// history are written as PNGs.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QPlainTextEdit>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "combination/builder_fixture.h"
#include "combination/condition_tables_edit.h"
#include "combination/condition_reports.h"
#include "combination/condition_set_file.h"
#include "combination/ui/condition_set_commands.h"
#include "combination/ui/tf_zh.h"
#include "platform/file_io.h"
#include "platform/ui/desktop_open.h"
#include "platform/text_codec.h"
#include "platform/pictures.h"
#include "shell/shell_globals.h"
#include "shell/startup.h"
#include "support/fc3d_history.h"
#include "combination/ui/wait_window_watch.h"
#include "platform/ui/tf_formwait.h"
#include "support/ui/modal_dialogs.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

// Each test gets a three-draw history (135, 313, 136), a fresh builder window and the window's
// command object. The tests then act as a user would, through menu items, buttons and dialogs, and
// check the condition tables, the files written and the messages gathered in notes_.
class condition_set_commands_test : public test::builder_test {
protected:
    void SetUp() override {
        builder_test::SetUp();
        set_draws({{1, 3, 5}, {3, 1, 3}, {1, 3, 6}});
        window = std::make_unique<Tf_zh>(nullptr);
        commands = window->set_commands;
        // Replaces the step that hands a report to the desktop, so that a report only leaves its
        // path in opened. The replacement belongs to this window's commands: a window built later
        // has its own opener again.
        commands->open_text_file = [this](const QString& path) { opened.push_back(path.toStdString()); };
    }
    // Undoes SetUp in reverse: the window goes first, while the shell globals and the data of the
    // base fixture still exist, and only then are those reset.
    void TearDown() override {
        window.reset();
        reset_shell_globals();
        builder_test::TearDown();
    }

    // Looks an item up by its object name, so a changed caption does not break the lookup. Only
    // the direct entries of the given menu are searched, which is why the restore items are asked
    // of commands->N12 and the others of window->pm_gl.
    QAction* action(QMenu* menu, const char* name) {
        for (QAction* a : menu->actions())
            if (a->objectName() == name) return a;
        ADD_FAILURE() << "no menu item " << name;
        return nullptr;
    }
    void run() { QTest::mouseClick(window->b_filter, Qt::LeftButton); }
    // Reads a GBK report and returns its lines as UTF-8 without their line ends. Blank lines come
    // back as empty strings, so the expected lists below also fix where the blank lines stand.
    std::vector<std::string> report_lines(const std::string& relative) {
        const std::string text = gbk_to_utf8(read_bytes(relative));
        std::vector<std::string> out;
        std::size_t from = 0;
        while (from < text.size()) {
            const std::size_t end = text.find("\r\n", from);
            // Text after the last CRLF is not returned: "a\r\nb" gives only "a". A report whose
            // last line lost its line end would therefore come out one line short and fail the
            // comparison.
            if (end == std::string::npos) break;
            out.push_back(text.substr(from, end - from));
            from = end + 2;
        }
        return out;
    }

    std::unique_ptr<Tf_zh> window;
    // Taken from the window and not owned here. It is valid only as long as the window made in
    // SetUp, so a test that builds another window has to fetch it again before using it.
    condition_set_commands* commands = nullptr;
    std::vector<std::string> opened;
};

TEST_F(condition_set_commands_test, the_menu_holds_the_commands_in_order) {
    QStringList captions;
    // The captions are compared as one ordered list, so a moved, added or missing item fails. A
    // separator would count too, as an action with an empty text.
    for (QAction* a : window->pm_gl->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"重置", "保存条件", "载入条件", "显示条件", "恢复操作", "条件对错", "滤除详单", "批量过滤"}));
    QStringList restore;
    for (QAction* a : commands->N12->actions()) restore << a->text();
    EXPECT_EQ(restore, (QStringList{"载入常规过滤条件", "覆盖常规过滤条件", "载入上次退出前的过滤条件", "恢复上一次过滤条件"}));
}

TEST_F(condition_set_commands_test, every_run_writes_the_next_history_set_and_the_sixth_overwrites_the_first) {
    window->cb_rcnumlimit->setChecked(true);
    // Each run carries its own number in the limit box, 11 for the first up to 16 for the sixth,
    // so that a history file tells which run wrote it. Five files are used in turn: run 5 writes
    // hfset4 and run 6 writes hfset0 again.
    for (int k = 1; k <= 6; ++k) {
        window->combo_rcnum_to->setCurrentText(QString::number(10 + k));
        run();
        // There is no condition to filter by, so the limit alone removes nothing and all 10 x 10 x
        // 10 bets stay.
        ASSERT_EQ(combination_count, 1000);
        if (k == 1) {
            EXPECT_NE(read_bytes("hfset0.zh").find("0,0,0,1,0,11\\\r\n"), std::string::npos);
        }
    }
    EXPECT_NE(read_bytes("hfset0.zh").find("0,0,0,1,0,16\\\r\n"), std::string::npos);
    EXPECT_NE(read_bytes("hfset4.zh").find("0,0,0,1,0,15\\\r\n"), std::string::npos);
    // Four steps back: the sets of the fifth to the second run.
    for (int k = 5; k >= 2; --k) {
        // The reset clears the controls before each step back, so the values checked next can only
        // come from the file just loaded.
        window->ResetConditions();
        action(commands->N12, "N18")->trigger();
        EXPECT_TRUE(window->cb_rcnumlimit->isChecked()) << k;
        EXPECT_TRUE(window->combo_rcnum_to->isEnabled()) << k;
        EXPECT_EQ(window->combo_rcnum_to->currentText(), QString::number(10 + k));
    }
    EXPECT_TRUE(notes_.messages.empty());
    // After six runs the files hold runs 2 to 6. Starting from run 6, the four steps above used up
    // runs 5, 4, 3 and 2. A fifth would need run 1, whose file run 6 has overwritten, so it must
    // be refused and not load the newest set as if it were the oldest.
    action(commands->N12, "N18")->trigger();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "没有过滤条件可供恢复");
}

TEST_F(condition_set_commands_test, a_history_set_gone_from_disk_is_told) {
    run();
    run();
    // The two runs wrote hfset0 and hfset1, so the step back from the second looks for hfset0. A
    // set that should be there but is not gets a different message from having no earlier set at
    // all.
    std::filesystem::remove(path("hfset0.zh"));
    action(commands->N12, "N18")->trigger();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "恢复上一次过滤条件的相关文件不存在");
}

TEST_F(condition_set_commands_test, the_regular_and_exit_sets_are_saved_and_restored) {
    // Both sets are asked for before either was ever saved. Each missing file has its own message,
    // and the order of the two messages follows the order of the two commands.
    action(commands->N12, "N14")->trigger();
    action(commands->N12, "N17")->trigger();
    ASSERT_EQ(notes_.messages.size(), 2u);
    EXPECT_EQ(notes_.messages[0].text, "常规过滤条件的文件不存在，请先设置好常用的过滤条件，再覆盖常规过滤条件");
    EXPECT_EQ(notes_.messages[1].text, "你是第一次使用，上次退出前的过滤条件的文件并不存在");

    add_formula("z_num1", {1, 2});
    window->cb_nothistory->setChecked(true);
    action(commands->N12, "N15")->trigger();
    ASSERT_TRUE(file_exists(path("save/cgset.zh")));
    // Empties the tables and the box, and the checks below confirm it, so that what is found after
    // the load was read from the file.
    window->ResetConditions();
    EXPECT_EQ(selfzb_conds.count, 0);
    EXPECT_FALSE(window->cb_nothistory->isChecked());
    action(commands->N12, "N14")->trigger();
    ASSERT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(selfzb_conds.row(1).value_count, 2);
    EXPECT_TRUE(window->cb_nothistory->isChecked());

    // Added after the regular set was saved, so the two files differ: the regular set has the
    // formula alone, the exit set the formula and the tail group. Finding both after the load
    // shows that the exit set was read and not the regular one.
    add_tail_group({7}, {0}, false);
    window->SaveConditionSet(exit_set_file());  // what the end of the program writes
    window->ResetConditions();
    action(commands->N12, "N17")->trigger();
    EXPECT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(tail_group_conds.count, 1);
    // Still the two messages from the start of the test: a load that succeeds says nothing.
    EXPECT_EQ(notes_.messages.size(), 2u);
}

TEST_F(condition_set_commands_test, a_set_saved_reset_and_loaded_in_the_window_runs_to_the_same_list) {
    add_formula("z_hz", {6, 7, 8, 9, 10, 11, 12, 13, 14});
    add_number_group({2}, {0}, true);
    add_tail_group({1, 9}, {1}, true);
    // This flag lives in the builder and not in one of the boxes set below, so the round trip also
    // covers builder state that a saved set has to carry.
    window->builder().banker_flags[3] = -1;
    window->cb_rcnumlimit->setChecked(true);
    window->combo_rcnum_to->setCurrentText("0");
    window->cb_notequaldist->setChecked(true);
    window->cb_nothistory->setChecked(true);
    run();
    const std::vector<int> first = result_numbers();
    // Guards the comparison at the end: two empty or nearly empty lists would match even if
    // conditions had been lost on the way.
    ASSERT_GT(first.size(), 5u);
    action(commands->N12, "N15")->trigger();
    action(window->pm_gl, "N4")->trigger();  // 重置
    window->cb_notequaldist->setChecked(false);  // not one of the boxes 重置 unticks
    EXPECT_FALSE(window->cb_nothistory->isChecked());
    // A run between saving and loading. Its 1000 bets show that the reset lifted every
    // restriction, and it replaces the result list, so the final comparison cannot succeed on
    // results left from the first run.
    run();
    ASSERT_EQ(combination_count, 1000);
    action(commands->N12, "N14")->trigger();
    EXPECT_TRUE(window->cb_notequaldist->isChecked());
    EXPECT_TRUE(window->cb_nothistory->isChecked());
    EXPECT_TRUE(window->cb_rcnumlimit->isChecked());
    EXPECT_EQ(window->combo_rcnum_to->currentText(), "0");
    EXPECT_EQ(window->builder().banker_flags[3], -1);
    run();
    EXPECT_EQ(result_numbers(), first);
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(condition_set_commands_test, save_and_load_through_their_file_dialogs) {
    add_number_group({4}, {1});
    // The handler has to be set up before the menu item is triggered, because the trigger does not
    // return until the dialog it opens has been closed.
    test::when_modal([this](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->windowTitle(), "保存主区过滤条件");
        EXPECT_EQ(QDir(fd->directory()).absolutePath(), QDir(QString::fromStdString(path("save"))).absolutePath());
        // The name is given without a suffix while the file expected afterwards is mine.zh, so
        // saving has to add the suffix itself.
        fd->selectFile(QString::fromStdString(path("mine")));
        // accept() is not public in QFileDialog, so it is called by name through the meta-object.
        // Queuing it lets this handler return before the dialog closes.
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
    // The save dialog is expected to start in this folder, so the folder has to exist before the
    // dialog opens. The handler above runs only later, during the trigger.
    make_folders(path("save"));
    action(window->pm_gl, "N8")->trigger();
    ASSERT_TRUE(file_exists(path("mine.zh")));
    window->ResetConditions();
    test::when_modal([this](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->windowTitle(), "打开主区过滤条件存储文件");
        fd->selectFile(QString::fromStdString(path("mine.zh")));
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
    action(window->pm_gl, "N10")->trigger();
    ASSERT_EQ(number_group_conds.count, 1);
    EXPECT_EQ(number_group_conds.row(1).numbers[1], 4);
}

TEST_F(condition_set_commands_test, a_malformed_set_leaves_the_window_as_it_was) {
    window->cb_rcnumlimit->setChecked(true);
    window->combo_rcnum_to->setCurrentText("7");
    add_formula("z_num1", {1});
    // The error stands on the fourth line, after general parameters that are well formed and
    // differ from the window's state: candidates all 0 and a limit of 2. A loader that applied
    // lines as it read them would have changed these before it met the bad count.
    write_bytes("bad.zh", utf8_to_gbk("{常规参数}\r\n0,0,0,0,0,0,0,0,0,0\\\\0,0,0,0,1,2\\\r\n{出号设置}\r\n1\\x\\0\\0\r\n"
                                      "{常用指标}\r\n{自定义指标}\r\n{尾号设置}\r\n{高级条件}\r\n"));
    EXPECT_FALSE(window->LoadConditionSet(path("bad.zh")));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text,
              "过滤条件文件" + path("bad.zh") + "第4行有误：命中个数“x”不是整数，未载入。");
    EXPECT_TRUE(window->cb_rcnumlimit->isChecked());
    EXPECT_EQ(window->combo_rcnum_to->currentText(), "7");
    EXPECT_EQ(selfzb_conds.count, 1);
    // Still -1, although the file's first list has 0 for this digit: the file is read and checked
    // as a whole before anything is applied.
    EXPECT_EQ(window->builder().candidate_flags[0], -1);
}

// A number group no bet can meet (one an older version let through) would
// keep nothing without a word: each way a set is loaded leaves it out, loads
// the rest and names the file and the group once. Here the digit 5 held four
// times out of three positions.
TEST_F(condition_set_commands_test, a_group_no_bet_can_meet_is_left_out_of_a_loaded_set_and_named) {
    make_folders(path("save"));
    run();
    run();  // two history sets, so that 恢复上一次过滤条件 steps back to the first
    // All ten digits are candidates and none is a banker, so the groups alone decide the result.
    // The group of 5 asks for four hits and cannot be met; the group of 7 asks for one and has to
    // survive.
    const std::string set = utf8_to_gbk("{常规参数}\r\n1,1,1,1,1,1,1,1,1,1\\0,0,0,0,0,0,0,0,0,0\\0,0,0,0,0,3\\\r\n"
                                        "{常用指标}\r\n{自定义指标}\r\n{出号设置}\r\n5\\4\\0\\0\r\n7\\1\\0\\0\r\n"
                                        "{尾号设置}\r\n{高级条件}\r\n");
    // The history row has to come first. Each pass ends with a run that writes a further history
    // set, so in a later pass the step back would reach another file than hfset0.
    const struct {
        const char* command;
        const char* relative;  // where it is written
        std::string file;      // as the program names it
    } loads[] = {{"N18", "hfset0.zh", history_set_file(0)},
                 {"N14", "save/cgset.zh", regular_set_file()},
                 {"N17", "exitset.zh", exit_set_file()}};
    for (const auto& l : loads) {
        SCOPED_TRACE(l.command);
        write_bytes(l.relative, set);
        window->ResetConditions();
        // Cleared in each pass, so that the count of one below belongs to this way of loading
        // alone.
        notes_.messages.clear();
        action(commands->N12, l.command)->trigger();
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, "过滤条件文件" + l.file +
                                               "中的以下条件未载入（其余条件已载入）："
                                               "{出号设置}号码组(5)的命中个数只能是0到3，4没有一注能满足。");
        ASSERT_EQ(number_group_conds.count, 1);
        EXPECT_EQ(number_group_conds.row(1).numbers[1], 7);
        run();
        // one 7 among the three digits: 3 x 9 x 9
        EXPECT_EQ(combination_count, 243);
        // Leaving a group out changes only what is loaded. The user's file keeps its bytes,
        // including the group that was refused.
        EXPECT_EQ(read_bytes(l.relative), set) << "the file is kept";
    }
}

TEST_F(condition_set_commands_test, the_batch_runs_the_first_file_that_exists_as_a_regular_run) {
    // A list from an earlier run that a continued run would narrow.
    add_formula("z_num3", {0});
    run();
    // The last digit fixed to 0 leaves 10 x 10 bets. This list stays in place when the batch
    // starts.
    ASSERT_EQ(combination_count, 100);
    window->ResetConditions();
    add_formula("z_num1", {1, 2});
    ASSERT_TRUE(window->SaveConditionSet(path("a.zh")));
    window->ResetConditions();
    add_formula("z_num2", {3});
    ASSERT_TRUE(window->SaveConditionSet(path("b.zh")));
    window->ResetConditions();

    test::when_modal([this](QWidget* d) {
        auto* g = qobject_cast<Tf_groupfilter*>(d);
        ASSERT_NE(g, nullptr);
        // The missing file is put first on purpose: the run that starts afresh has to be that of
        // the first file found, not that of the first entry. If the entry number decided, a.zh
        // would only narrow the old list.
        g->lb_cond->addItem(QString::fromStdString(path("missing.zh")));
        g->lb_cond->addItem(QString::fromStdString(path("a.zh")));
        g->lb_cond->addItem(QString::fromStdString(path("b.zh")));
        QTest::mouseClick(g->Button2, Qt::LeftButton);
    });
    action(window->pm_gl, "N3")->trigger();
    // 1xx and 2xx, then of those x3x: 2 x 10 = 20; a continued first run
    // would have kept only those ending in 0.
    EXPECT_EQ(combination_count, 20);
    // The ends of the sorted list show both conditions at work: hundreds 1 or 2, tens 3, units
    // free, hence 130 to 139 and 230 to 239.
    EXPECT_EQ(result_numbers().front(), 130);
    EXPECT_EQ(result_numbers().back(), 239);
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "批量过滤完毕");
    // The conditions of the last file are the window's now.
    ASSERT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(selfzb_conds.row(1).code, "z_num2");

    // 返回 runs nothing; the list is kept for the next use.
    test::when_modal([](QWidget* d) {
        auto* g = qobject_cast<Tf_groupfilter*>(d);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->lb_cond->count(), 3);
        QTest::mouseClick(g->Button3, Qt::LeftButton);
    });
    notes_.messages.clear();
    action(window->pm_gl, "N3")->trigger();
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_EQ(combination_count, 20);
}

TEST_F(condition_set_commands_test, the_batch_list_adds_deletes_and_clears_entries) {
    Tf_groupfilter& g = *commands->f_groupfilter;
    // An empty file is enough, since adding an entry takes its path and does not read the
    // conditions.
    write_bytes("save/one.zh", "");
    test::when_modal([this](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->windowTitle(), "加入过滤条件文件");
        EXPECT_EQ(QDir(fd->directory()).absolutePath(), QDir(QString::fromStdString(path("save"))).absolutePath());
        fd->selectFile(QString::fromStdString(path("save/one.zh")));
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
    g.b_addClick();
    ASSERT_EQ(g.files().size(), 1u);
    // Compares the files and not the strings, because a file dialog may spell the same path
    // differently from path().
    EXPECT_TRUE(std::filesystem::equivalent(g.files()[0], path("save/one.zh"))) << g.files()[0];
    g.lb_cond->addItem("/x/two.zh");
    g.lb_cond->clearSelection();
    g.Button1Click();  // nothing selected: nothing deleted
    EXPECT_EQ(g.files().size(), 2u);
    g.lb_cond->setCurrentRow(0);
    g.Button1Click();
    EXPECT_EQ(g.files(), (std::vector<std::string>{"/x/two.zh"}));
    g.Button4Click();
    EXPECT_TRUE(g.files().empty());
}

TEST_F(condition_set_commands_test, the_listing_report_is_written_and_opened) {
    add_formula("z_num1", {1, 2}, true);
    action(window->pm_gl, "N11")->trigger();
    // The path handed to the opener has to be the program's own name for the report, while the
    // lines below are read through the test's relative path.
    ASSERT_EQ(opened, (std::vector<std::string>{condition_report_file()}));
    EXPECT_EQ(report_lines("database/showcond.txt"),
              (std::vector<std::string>{"", "常用指标过滤设置：", "", "自定义指标过滤设置：", "<1>z_num1：1,2,（容错）", "",
                                        "出号设置：", "", "高级条件过滤设置："}));
}

TEST_F(condition_set_commands_test, a_report_no_program_opens_is_named_in_a_message) {
    // A window of its own, whose commands open their reports as the program does.
    window.reset();
    window = std::make_unique<Tf_zh>(nullptr);
    add_formula("z_num1", {1, 2}, true);
    // The opener is a global, so the original is kept and put back once the command has run.
    const auto kept = desktop_url_opener;
    std::vector<QUrl> asked;
    desktop_url_opener = [&asked](const QUrl& url) {
        asked.push_back(url);
        return false;
    };
    action(window->pm_gl, "N11")->trigger();
    // Put back before the first ASSERT, which would leave the test at once on failure. The lambda
    // refers to the local list asked and must not stay in the global after the test ends.
    desktop_url_opener = kept;
    // The address and the message both carry the path in normalized form, so the expected name is
    // normalized too.
    const std::string file = std::filesystem::path(condition_report_file()).lexically_normal().string();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].toLocalFile().toStdString(), file);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "没有找到可以打开此文件的程序。文件已写入：" + file);
    EXPECT_FALSE(report_lines("database/showcond.txt").empty());
}

TEST_F(condition_set_commands_test, verdicts_at_the_issue_chosen_in_the_dialogs) {
    add_formula("z_num1", {3});
    add_formula("z_num3", {3});
    window->cb_notequaldist->setChecked(true);
    // Issue 2 is 3 1 3: both rows right, not evenly spaced; only the right ones.
    test::when_modal([this](QWidget* d) {
        auto* q = qobject_cast<Tf_qh*>(d);
        ASSERT_NE(q, nullptr);
        q->cb_qh->setCurrentText("2");
        q->b_ok->click();
        // Set up from inside the first handler, once the issue picker has been accepted. The next
        // modal dialog is then the mode dialog, not the picker again.
        test::when_modal([](QWidget* d2) {
            auto* c = qobject_cast<Tf_condchoice*>(d2);
            ASSERT_NE(c, nullptr);
            c->rb_2->setChecked(true);
            c->b_ok->click();
        });
    });
    action(window->pm_gl, "N13")->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(report_lines("database/showcond.txt"),
              (std::vector<std::string>{"第2期 开奖号 313", "以下条件对错只适合单选：", "正确 去除等间距组合", "", "常用指标过滤设置：", "",
                                        "自定义指标过滤设置：", "正确 <1>z_num1：3,", "正确 <2>z_num3：3,", "", "出号设置：",
                                        "", "高级条件过滤设置："}));
    // Judging at issue 2 leaves the shared draw data on its third and last record, so whatever
    // reads the current draw next is not affected.
    EXPECT_EQ(working_draw_data.RecNo(), 3);

    // Closing the mode dialog shows only the wrong lines: issue 1 is 1 3 5.
    test::when_modal([](QWidget* d) {
        auto* q = qobject_cast<Tf_qh*>(d);
        ASSERT_NE(q, nullptr);
        // With 1 3 5 all three conditions fail: the first digit is not 3, the last is not 3, and
        // both gaps are 2, so the draw is evenly spaced.
        q->cb_qh->setCurrentText("1");
        q->b_ok->click();
        test::when_modal([](QWidget* d2) {
            ASSERT_NE(qobject_cast<Tf_condchoice*>(d2), nullptr);
            d2->close();
        });
    });
    action(window->pm_gl, "N13")->trigger();
    EXPECT_EQ(report_lines("database/showcond.txt"),
              (std::vector<std::string>{"第1期 开奖号 135", "以下条件对错只适合单选：", "错误 去除等间距组合", "", "常用指标过滤设置：", "",
                                        "自定义指标过滤设置：", "错误 <1>z_num1：3,", "错误 <2>z_num3：3,", "", "出号设置：",
                                        "", "高级条件过滤设置："}));
}

TEST_F(condition_set_commands_test, an_issue_not_in_the_history_is_told_and_nothing_is_judged) {
    add_formula("z_num1", {3});
    test::when_modal([this](QWidget* d) {
        auto* q = qobject_cast<Tf_qh*>(d);
        ASSERT_NE(q, nullptr);
        q->cb_qh->setCurrentText("99");
        q->b_ok->click();
        // refused in the picker, which stays open with the issue typed
        EXPECT_TRUE(q->isVisible());
        EXPECT_EQ(q->cb_qh->currentText(), "99");
        // The refused picker stays open, so it has to be dismissed here or the trigger below would
        // never return.
        q->reject();
    });
    action(window->pm_gl, "N13")->trigger();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "历史数据中没有第99期。");
    EXPECT_FALSE(file_exists(condition_report_file()));
    EXPECT_TRUE(opened.empty());
    // The formula was not even compiled: the unknown issue stops the command before any judging
    // begins.
    EXPECT_EQ(selfzb_conds.row(1).compiled, nullptr);
}

TEST_F(condition_set_commands_test, the_elimination_report_is_written_and_opened) {
    add_number_group({1}, {0});
    action(window->pm_gl, "n_lcxd")->trigger();
    ASSERT_EQ(opened, (std::vector<std::string>{elimination_report_file()}));
    // The group keeps only bets without the digit 1, which are 9 x 9 x 9 = 729. The other 1000 -
    // 729 = 271 are eliminated, or 27.1%.
    EXPECT_EQ(report_lines("database/condlcgs.txt"),
              (std::vector<std::string>{"以下是用户设置的每个条件在单个条件过滤的情况下所滤除的注数：", "", "出号设置：",
                                        "<1>号码组:1,命中个数:0,：滤除注数271注，滤除比例27.1%"}));
    EXPECT_EQ(working_draw_data.RecordCount(), 3);
}

TEST_F(condition_set_commands_test, the_elimination_report_shows_the_wait_window_and_its_stop_writes_nothing) {
    add_number_group({1}, {0});
    add_formula("z_num1", {1});
    {
        // Created before the trigger because the wait window exists only while the command runs.
        // With true the watch also presses stop; the inner scope ends it before the second watch
        // starts.
        test::wait_window_watch watch(true);
        action(window->pm_gl, "n_lcxd")->trigger();
        EXPECT_EQ(watch.shown, QStringList{"正在计算中，请稍候..."});
    }
    EXPECT_FALSE(file_exists(elimination_report_file()));
    EXPECT_TRUE(opened.empty());
    // Stopping is the user's own choice and is not announced. It leaves no partial report and
    // opens nothing.
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_EQ(working_draw_data.RecordCount(), 3);
    ASSERT_NE(f_formwait, nullptr);
    EXPECT_FALSE(f_formwait->isVisible());

    // The same command again without a stop has to finish and open its report, so a stop must not
    // carry over into the next run.
    test::wait_window_watch watch(false);
    action(window->pm_gl, "n_lcxd")->trigger();
    EXPECT_EQ(watch.shown, QStringList{"正在计算中，请稍候..."});
    EXPECT_EQ(opened, (std::vector<std::string>{elimination_report_file()}));
}

// The same arrangement for 双色球, with 30 generated draws. The test loads and filters through the
// window directly, so it needs neither the command object nor a recorded opener.
class ssq_condition_set_commands_test : public test::ssq_builder_test {
protected:
    void SetUp() override {
        ssq_builder_test::SetUp();
        test::fill_ssq_draws(30);
        window = std::make_unique<Tf_zh>(nullptr);
    }
    void TearDown() override {
        window.reset();
        reset_shell_globals();
        ssq_builder_test::TearDown();
    }
    std::unique_ptr<Tf_zh> window;
};

// 01 02 with 命中个数 6 on 双色球: a bet holds at most two of them. The set
// loads without that group, tells the file and the group in one message
// (beside a condition of the blue left out too), and filters as the rest says.
TEST_F(ssq_condition_set_commands_test, a_group_no_bet_can_meet_is_left_out_of_a_loaded_set_and_named) {
    // One flag for each of the 33 red balls, joined by commas: all ones for the candidates, all
    // zeros for the bankers. The general parameters therefore restrict nothing.
    std::string ones, zeros;
    for (int k = 0; k < 33; ++k) {
        ones += k == 0 ? "1" : ",1";
        zeros += k == 0 ? "0" : ",0";
    }
    write_bytes("old.zh", utf8_to_gbk("{常规参数}\r\n" + ones + "\\" + zeros + "\\0,0,0,0,0,3\\\r\n"
                                      "{常用指标}\r\n{自定义指标}\r\n甲\\z_num2\\3,4\\0\r\n副号一\\f_num1\\1,2\\0\r\n"
                                      "{出号设置}\r\n1,2\\6\\0\\0\r\n5\\1\\0\\0\r\n1,2,3,4,5\\6\\0\\0\r\n"
                                      "{尾号设置}\r\n{高级条件}\r\n"));
    ASSERT_TRUE(window->LoadConditionSet(path("old.zh")));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text,
              "过滤条件文件" + path("old.zh") +
                  "中的以下条件未载入（其余条件已载入）：{自定义指标}“副号一”读取副区号码，主区的号码没有它的值，"
                  "不能形成主区过滤条件，请在rizu双区号码的蓝号过滤中设置。"
                  "{出号设置}号码组(01 02)的命中个数只能是0到2，6没有一注能满足。"
                  "{出号设置}号码组(01 02 03 04 05)的命中个数只能是0到5，6没有一注能满足。");
    // The surviving group was second of three in the file and is row 1 now: what is left out
    // leaves no gap in the table.
    ASSERT_EQ(number_group_conds.count, 1);
    EXPECT_EQ(number_group_conds.row(1).number_count, 1);
    EXPECT_EQ(number_group_conds.row(1).numbers[1], 5);
    ASSERT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(selfzb_conds.row(1).code, "z_num2");

    // the second-smallest red 3 or 4, and 05 among the reds: 2 x (C(30,4) -
    // C(29,4)) + 3 x (C(29,4) - C(28,4)), and a plain loop over the tickets
    std::int64_t expected = 0;
    // Ascending loops visit each ticket of six reds once, so b is the second-smallest number.
    for (int a = 1; a <= 33; ++a)
        for (int b = a + 1; b <= 33; ++b)
            for (int c = b + 1; c <= 33; ++c)
                for (int d = c + 1; d <= 33; ++d)
                    for (int e = d + 1; e <= 33; ++e)
                        for (int f = e + 1; f <= 33; ++f) {
                            const bool five = a == 5 || b == 5 || c == 5 || d == 5 || e == 5 || f == 5;
                            expected += (b == 3 || b == 4) && five ? 1 : 0;
                        }
    // Ties the loop to the formula: with b = 3 there are 2 x 3654 = 7308 tickets, with b = 4 there
    // are 3 x 3276 = 9828, together 17136.
    EXPECT_EQ(expected, 17136);
    ASSERT_EQ(window->run_filter(false), run_status::completed);
    EXPECT_EQ(combination_count, expected);
}

TEST_F(condition_set_commands_test, dialogs_and_reports_on_the_real_history) {
    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "screenshots only when LUVARO_SCREENSHOT_DIR is set";
    // A failed ASSERT inside the helper would only leave the helper. The wrapper ends this test as
    // well, so no pictures are made from a history that did not load.
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    // The window was built in SetUp on the three small draws and has to be told that the data
    // beneath it has changed.
    window->receive(WM_DATACHANGED);
    const QString shots = QString::fromUtf8(dir);
    const std::int32_t last = working_draw_data.RecordCount();
    const std::string last_issue = std::to_string(working_draw_data.Record(last).fields[0]);

    // The play way's collection on the page 常用指标, 红号二 ticked with 1..8.
    write_bytes("database/syszbcollect_p30.zbc", test::file_bytes(test::shipped_file("database/syszbcollect_p30.zbc")));
    window->LoadCommonIndicators();
    for (std::size_t k = 0; k < 5; ++k) {  // the tick sprites of the table
        std::string name = ball_strip_files[k];
        for (char& c : name)
            if (c == '\\') c = '/';
        ball_strips[k] = load_picture_file(test::shipped_file(name));
    }
    tloadzbinfo_data& second = window->builder().loadzbinfo().entries[2];
    // The entry is picked by its position in the shipped collection, so its code is checked before
    // it is changed.
    ASSERT_EQ(second.code, "z_num2");
    second.selected = 1;
    for (int v = 1; v <= 8; ++v) second.values[static_cast<std::size_t>(second.value_count++)] = v;
    add_formula("z_hz", {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    editable_main_conditions().row(1).name = "和值";
    add_formula("z_kd", {3, 4, 5, 6, 7}, true);
    editable_main_conditions().row(2).name = "跨度";
    add_number_group({0, 5}, {0, 1});
    add_tail_group({1, 3, 5, 7, 9}, {1, 2}, false, true);
    window->cb_rcnumlimit->setChecked(true);
    window->combo_rcnum_to->setCurrentText("1");
    ASSERT_TRUE(window->SaveConditionSet(path("save/和值跨度.zh")));
    window->ResetConditions();
    // Every difference from -9 to 9 except 0, which keeps the bets whose first and third digits
    // differ.
    add_formula("z_num1-z_num3", {-9, -8, -7, -6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    editable_main_conditions().row(1).name = "百个不同";
    ASSERT_TRUE(window->SaveConditionSet(path("save/百个不同.zh")));

    // The batch dialog with its list, then the run it starts.
    window->resize(1200, 700);
    window->show();
    test::when_modal([&](QWidget* d) {
        auto* g = qobject_cast<Tf_groupfilter*>(d);
        ASSERT_NE(g, nullptr);
        g->lb_cond->clear();
        g->lb_cond->addItem(QString::fromStdString(path("save/和值跨度.zh")));
        g->lb_cond->addItem(QString::fromStdString(path("save/百个不同.zh")));
        g->lb_cond->setCurrentRow(1);
        // Lets pending layout and painting finish first, as the grab shows the dialog as it is at
        // that moment.
        QApplication::processEvents();
        EXPECT_TRUE(g->grab().save(shots + "/builder_batch_dialog.png", "PNG"));
        g->Button2->click();
    });
    action(window->pm_gl, "N3")->trigger();
    EXPECT_EQ(notes_.messages.back().text, "批量过滤完毕");
    // The first set back in the window (its 红号二 ticked on the page), the
    // batch's result list beside it.
    window->LoadConditionSet(path("save/和值跨度.zh"));
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(shots + "/builder_after_batch.png", "PNG"));

    // The reports as a text editor shows them.
    auto show_report = [&](const std::string& relative, const QString& name) {
        QPlainTextEdit view;
        view.setWindowTitle(QString::fromStdString(relative));
        view.setPlainText(QString::fromStdString(gbk_to_utf8(read_bytes(relative))));
        view.resize(760, 420);
        view.show();
        QApplication::processEvents();
        EXPECT_TRUE(view.grab().save(shots + "/" + name, "PNG"));
    };
    action(window->pm_gl, "N11")->trigger();
    // The picture has to be taken before the next command, because the verdicts are written to
    // this same file and replace the listing.
    show_report("database/showcond.txt", "builder_report_listing.png");
    test::when_modal([&](QWidget* d) {
        auto* q = qobject_cast<Tf_qh*>(d);
        ASSERT_NE(q, nullptr);
        q->cb_qh->setCurrentText(QString::fromStdString(last_issue));
        q->b_ok->click();
        test::when_modal([&](QWidget* d2) {
            auto* c = qobject_cast<Tf_condchoice*>(d2);
            ASSERT_NE(c, nullptr);
            c->rb_1->setChecked(true);
            QApplication::processEvents();
            EXPECT_TRUE(c->grab().save(shots + "/builder_condchoice.png", "PNG"));
            c->b_ok->click();
        });
    });
    action(window->pm_gl, "N13")->trigger();
    show_report("database/showcond.txt", "builder_report_verdicts.png");
    action(window->pm_gl, "n_lcxd")->trigger();
    show_report("database/condlcgs.txt", "builder_report_eliminated.png");
}

}  // namespace
}  // namespace luvaro
