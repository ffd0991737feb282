/*
 * Exercises the main window's game, play way, arrangement, draw update and condition search
 * commands through their dialogs, then compares the stores, the status line, the saved play way
 * file and the broadcast messages with expected values. A test hands when_modal a script before it
 * calls trigger, because trigger comes back only after the modal dialog is closed; the script
 * clicks the buttons and must end by closing the dialog. Some play way tests instead show the
 * dialog without a modal loop and call its handlers directly. The current game, the settings, the
 * draw data and the dialogs are globals, so a test reads the effect of a command there and in the
 * fixture's recorder.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "data/ui/tf_cpstyle.h"
#include "platform/ui/tf_formwait.h"
#include "data/ui/tf_gxsjq.h"
#include "platform/text_codec.h"
#include "platform/ui/typed_box.h"
#include "shell/shell_fixture.h"
#include "shipped_main_window.h"
#include "shell/shell_globals.h"
#include "app/ui/data_commands.h"
#include "combination/combination_globals.h"
#include "combination/condition_tables_edit.h"
#include "combination/condition_search_table.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/tf_searchcond.h"
#include "combination/ui/tf_zh.h"
#include "app/ui/module_windows.h"
#include "app/ui/tf_main.h"
#include "shell/ui/tf_perm_style.h"
#include "shell/ui/tf_playway.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

using test::when_modal;

// Messages are kept in the order they arrive, so one comparison checks which were sent, how often
// and in what sequence; an empty list shows that a command sent nothing.
class recorder final : public change_receiver {
public:
    void receive(change_message m) override { heard.push_back(m); }
    std::vector<change_message> heard;
};

// The main window on the shipped program folder (福彩3D current, play way
// "123"), with the data commands installed. A recorder takes the settings
// page's place among the receivers.
class DataCommands : public test::shipped_main_window_test {
protected:
    // The window is opened before the recorder is attached and the notes are cleared last, so what
    // start-up sends or says does not count as the effect of the command under test.
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(install_data_commands);
        change_broadcast.attach(receiver_slot::set, &heard_);
        notes_.messages.clear();
    }
    void trigger(const char* item) const { window_->item(item)->trigger(); }
    std::string game_status() const { return window_->l_status2_info2->text().toStdString(); }
    std::vector<std::string> messages() const { return message_texts(); }

    // The broadcast gets the address of this member, so nothing may be sent through that slot once
    // the fixture object is gone.
    recorder heard_;
};

std::vector<std::string> list_lines(const Tf_playway& d) { return d.lines(); }

}  // namespace

TEST_F(DataCommands, TheDataCommandsAndTheirStatusMenuTwinsAreEnabled) {
    // EXPECT lets the loop go on after a failure, and the streamed name tells which item was
    // wrong.
    for (const char* name : {"n_cpstyle", "n_playway", "n_gxsjq", "n_perm_style", "n_cpdatainfo_cpstyle",
                             "n_cpdatainfo_playway", "n_cpdatainfo_perm", "n_jzcondsearch"})
        EXPECT_TRUE(window_->item(name)->isEnabled()) << name;
    // Their windows are installed by other command sets, not by the data
    // commands: without them the items stay disabled.
    for (const char* name : {"n_gqcl", "n_cpdatainfo_gqcl", "n_zntj", "n_sjbh"})
        EXPECT_FALSE(window_->item(name)->isEnabled()) << name;
}

TEST_F(DataCommands, TheConditionSearchOpensModallyOverTheMainWindowAndIsBuiltOnce) {
    // Deleting a null pointer is allowed, so this works whether or not a window already exists.
    // The assertion after it requires the destruction itself to leave f_searchcond null, which
    // makes the next command build a new window.
    delete f_searchcond;
    ASSERT_EQ(f_searchcond, nullptr);
    QWidget* seen = nullptr;
    when_modal([&seen](QWidget* w) {
        seen = w;
        qobject_cast<Tf_searchcond*>(w)->b_return->click();
    });
    trigger("n_jzcondsearch");
    ASSERT_NE(f_searchcond, nullptr);
    EXPECT_EQ(seen, f_searchcond);
    EXPECT_EQ(f_searchcond->parentWidget(), window_.get());
    // The second run must show this same object; comparing addresses tells a reused window from a
    // second one.
    Tf_searchcond* first = f_searchcond;
    when_modal([](QWidget* w) { qobject_cast<Tf_searchcond*>(w)->b_return->click(); });
    trigger("n_jzcondsearch");
    EXPECT_EQ(f_searchcond, first);
    delete f_searchcond;
}

// One found condition is put into search_conds and exported while the dialog is open. After it
// closes, both the condition table and the builder's list box must hold that one row, though the
// test itself makes no refresh call after the export.
TEST_F(DataCommands, ConditionsExportedByTheConditionSearchShowInTheBuilderWhenItCloses) {
    ASSERT_NE(f_zh, nullptr);
    editable_main_conditions().count = 0;
    // The list box keeps rows of its own, so setting the count to zero is not enough: the refresh
    // brings the box to 0 rows, and the later 1 can then come only from the export.
    f_zh->RefreshSelfzbList();
    ASSERT_EQ(f_zh->ts_zh_selfzb->lb_selfzb->count(), 0);
    when_modal([](QWidget* w) {
        auto* window = qobject_cast<Tf_searchcond*>(w);
        store_search_rows(search_conds, std::vector<found_condition>{{"百位", "z_num1", {1, 2}}});
        window->b_gencondClick();
        window->b_return->click();
    });
    trigger("n_jzcondsearch");
    EXPECT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(f_zh->ts_zh_selfzb->lb_selfzb->count(), 1);
    // These tables are globals that outlive the test; emptying them keeps the exported row out of
    // tests that run later in the same process.
    search_conds.count = 0;
    editable_main_conditions().count = 0;
    delete f_searchcond;
}

TEST_F(DataCommands, SwitchingFrom3DToTheLottoReloadsItsHistoryAndBroadcasts) {
    ASSERT_EQ(game_table[current_game].name, "福彩3D");
    when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_cpstyle*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->rb[0]->isChecked());
        // The radio buttons are indexed like the games: rb[0] is checked while game 0 is current,
        // and clicking rb[2] leads to current_game 2.
        d->rb[2]->click();
        d->b_ok->click();
    });
    trigger("n_cpstyle");
    EXPECT_EQ(current_game, 2);
    EXPECT_EQ(raw_draw_data.GetFileName(), path("database/basedata2.rec"));
    EXPECT_EQ(raw_draw_data.RecordCount(), 3492);
    // The newest draw reads 04 06 14 21 22 33 + 16: position_count covers the six numbers before
    // the plus, not the seventh.
    EXPECT_EQ(position_count, 6);
    EXPECT_EQ(working_draw_data.RecordCount(), 3492);
    // The order is part of the check: the game message comes first, then the data message, then
    // the settings message, each once.
    EXPECT_EQ(heard_.heard, (std::vector<change_message>{WM_GAMECHANGED, WM_DATACHANGED, WM_SETTINGSLOADED}));
    EXPECT_EQ(game_status(), "双色球  原始玩法  无间隔  单选排列");
    EXPECT_EQ(window_->l_status2_info1->text().toStdString(),
              "开奖时间:2026-08-18 期号:2026095 奖号:04 06 14 21 22 33 + 16 点此可快速更新数据");
    // The pages that show heard the switch too.
    EXPECT_EQ(static_cast<module_window*>(f_zhgl)->acted(WM_GAMECHANGED), 1);
    EXPECT_TRUE(messages().empty());
}

TEST_F(DataCommands, ACancelledGameDialogPutsTheGameBack) {
    // Taken before the dialog opens, so a history left on the other game would show as a different
    // record count.
    const std::int32_t count = raw_draw_data.RecordCount();
    when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_cpstyle*>(w);
        ASSERT_NE(d, nullptr);
        d->rb[2]->click();
        d->Button3Click();
    });
    trigger("n_cpdatainfo_cpstyle");
    EXPECT_EQ(current_game, 0);
    EXPECT_EQ(raw_draw_data.RecordCount(), count);
    EXPECT_TRUE(heard_.heard.empty());
    // Keeping the same game changes nothing either.
    when_modal([](QWidget* w) { qobject_cast<Tf_cpstyle*>(w)->b_ok->click(); });
    // This run uses the item n_cpstyle, the cancelled one its status menu twin, so both ways into
    // the dialog are covered.
    trigger("n_cpstyle");
    EXPECT_EQ(current_game, 0);
    EXPECT_TRUE(heard_.heard.empty());
}

// Opening the dialog is enough to create the list file: the script only cancels, yet the file
// exists afterwards, while the settings stay as they were and nothing is broadcast.
TEST_F(DataCommands, ThePlayWayDialogStoresTheDefaultLineWhenTheFileIsMissing) {
    ASSERT_FALSE(std::filesystem::exists(path("save/cpplaywayset.cps")));
    std::vector<std::string> shown;
    std::string site;
    when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_playway*>(w);
        ASSERT_NE(d, nullptr);
        shown = list_lines(*d);
        site = d->e_site->text().toStdString();
        d->b_cancel->click();
    });
    trigger("n_playway");
    // a new list holds 原始玩法 over 福彩3D's three positions, and it is chosen
    EXPECT_EQ(shown, std::vector<std::string>{"原始玩法      123"});
    EXPECT_EQ(site, "123");
    // The file holds GBK text with CRLF line ends, while the dialog's lines are compared as UTF-8;
    // hence the conversion.
    EXPECT_EQ(read_bytes("save/cpplaywayset.cps"), utf8_to_gbk("原始玩法      123\r\n"));
    EXPECT_TRUE(heard_.heard.empty());
    EXPECT_EQ(data_settings.games[0].playway_site, "123");
}

// The stored first line names six positions, but 福彩3D has three, so it is offered as 123. The
// other line, 后二 over 23, fits the game and is shown unchanged.
TEST_F(DataCommands, AListWrittenForAnotherGameOffersThisGamesOriginalPlayWay) {
    write_bytes("save/cpplaywayset.cps", utf8_to_gbk("原始玩法      123456\r\n后二      23\r\n"));
    std::vector<std::string> shown;
    std::string preselected;
    when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_playway*>(w);
        ASSERT_NE(d, nullptr);
        shown = list_lines(*d);
        preselected = std::to_string(d->ListBox1->currentRow()) + " " + d->e_site->text().toStdString();
        d->b_cancel->click();
    });
    trigger("n_playway");
    EXPECT_EQ(shown, (std::vector<std::string>{"原始玩法      123", "后二      23"}));
    EXPECT_EQ(preselected, "0 123");
    EXPECT_EQ(data_settings.games[0].playway_site, "123");
}

TEST_F(DataCommands, TheChosenPlayWayIsApplied) {
    write_bytes("save/cpplaywayset.cps", utf8_to_gbk("前三      123\r\n前二      12\r\n"));
    std::string preselected;
    when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_playway*>(w);
        ASSERT_NE(d, nullptr);
        preselected = std::to_string(d->ListBox1->currentRow()) + " " + d->e_name->text().toStdString();
        d->ListBox1->setCurrentRow(1);
        d->ListBox1DblClick();
    });
    trigger("n_playway");
    EXPECT_EQ(preselected, "0 前三");
    EXPECT_EQ(data_settings.games[0].playway_name, "前二");
    EXPECT_EQ(data_settings.games[0].playway_site, "12");
    // The chosen string 12 names two positions, so the working records carry two numbers: of the
    // draw 2 9 6 the first two, 2 and 9, are kept in fields 1 and 2.
    EXPECT_EQ(position_count, 2);
    // 福彩3D's newest draw is 2 9 6.
    const std::int32_t last = working_draw_data.RecordCount();
    EXPECT_EQ(working_draw_data.Record(last).fields[1], 2);
    EXPECT_EQ(working_draw_data.Record(last).fields[2], 9);
    EXPECT_EQ(game_status(), "福彩3D  前二  无间隔  单选排列");
    EXPECT_EQ(heard_.heard, (std::vector<change_message>{WM_GAMECHANGED, WM_DATACHANGED, WM_SETTINGSLOADED}));
    // The wait window must have been created by now and be hidden again once the command is done.
    ASSERT_NE(f_formwait, nullptr);
    EXPECT_FALSE(f_formwait->isVisible());
}

// The list starts as 甲, 乙, 丙, abc. Moving 甲 down gives 乙, 甲, 丙, abc; deleting the last row and
// rewriting row 2 leaves 乙, 甲, 丁. A move past either end changes nothing.
TEST_F(DataCommands, ThePlayWayListIsEditedAndKeptOnEveryClose) {
    write_bytes("save/cpplaywayset.cps", utf8_to_gbk("甲      1\r\n乙      2\r\n丙 3\r\nabc\r\n"));
    Tf_playway& d = playway_dialog();
    d.show();
    // Without a selection each command says so and changes nothing.
    d.ListBox1->setCurrentRow(-1);
    d.b_modifyClick();
    d.b_deleteClick();
    d.b_upClick();
    d.b_downClick();
    EXPECT_EQ(messages(), (std::vector<std::string>{"请先在左边列表中选中要修改的条目！", "请先在左边列表中选中要删除的条目！",
                                                     "请先在左边列表中选中要上移的条目！", "请先在左边列表中选中要下移的条目！"}));
    EXPECT_EQ(d.lines().size(), 4u);
    // A line without a blank is all position string.
    d.ListBox1->setCurrentRow(3);
    // Setting the current row from code does not fill the edits; the click handler does that, so
    // it is called by hand.
    d.ListBox1Click();
    EXPECT_EQ(d.e_name->text().toStdString(), "");
    EXPECT_EQ(d.e_site->text().toStdString(), "abc");
    // Moving: the first line cannot go up, a line goes down with its selection.
    d.ListBox1->setCurrentRow(0);
    d.b_upClick();
    EXPECT_EQ(d.lines()[0], "甲      1");
    d.b_downClick();
    EXPECT_EQ(d.lines()[1], "甲      1");
    EXPECT_EQ(d.ListBox1->currentRow(), 1);
    d.ListBox1->setCurrentRow(3);
    d.b_downClick();
    EXPECT_EQ(d.lines()[3], "abc");
    d.b_deleteClick();
    // The blanks around the name and the position string are trimmed when the line is built, so
    // the row becomes 丁 over 3.
    d.e_name->setText(" 丁 ");
    d.e_site->setText("3 ");
    // The row is selected after the texts are typed, and the edits survive it because only the
    // click handler copies a line into them.
    d.ListBox1->setCurrentRow(2);
    d.b_modifyClick();
    notes_.messages.clear();
    d.e_name->clear();
    d.e_site->clear();
    d.b_addClick();  // empty edits add nothing
    EXPECT_EQ(messages(), std::vector<std::string>{"玩法名称不能为空！"});
    EXPECT_EQ(d.lines(), (std::vector<std::string>{"乙      2", "甲      1", "丁      3"}));
    // OK needs a position string and stays open without one.
    notes_.messages.clear();
    d.b_okClick();
    EXPECT_EQ(messages(), std::vector<std::string>{"数据位置文本框内不能为空!"});
    EXPECT_TRUE(d.isVisible());
    // OK keeps the edits of the list.
    d.e_site->setText("1");
    // OK stores the list, not the edits: the name is still empty and the position string is 1, yet
    // the file gets exactly the three lines of the list.
    d.b_okClick();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(read_bytes("save/cpplaywayset.cps"), utf8_to_gbk("乙      2\r\n甲      1\r\n丁      3\r\n"));
}

TEST_F(DataCommands, ABadPositionStringKeepsThePlayWayDialogOpen) {
    Tf_playway& d = playway_dialog();
    d.show();
    d.e_site->setText("12x");
    d.b_okClick();
    EXPECT_EQ(messages(), std::vector<std::string>{"数据位置只能由本彩种的位置1到3组成，每个位置至多一次，“12x”不行。"});
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(box_mark(d.e_site).isEmpty());
    // setText emits textChanged but not textEdited, so the mark has to go on changes made from
    // code too, not only on keystrokes.
    d.e_site->setText("12345678");
    EXPECT_TRUE(box_mark(d.e_site).isEmpty());  // typing takes the mark away
    d.b_okClick();
    EXPECT_EQ(messages().back(), "数据位置只能由本彩种的位置1到3组成，每个位置至多一次，“12345678”不行。");
    EXPECT_TRUE(d.isVisible());
    // A double click first puts the line into the edits, then runs OK.
    d.ListBox1->setCurrentRow(0);
    d.ListBox1DblClick();
    EXPECT_EQ(d.e_site->text().toStdString(), "123");  // the missing list was made for 福彩3D
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(box_mark(d.e_site).isEmpty());
}

// Positions the game lacks, the issue field and repeated positions are
// refused in the dialog on either game: nothing is applied, saved or created
// (no stores for a play way of another size).
TEST_F(DataCommands, PositionsOfNoPlayWayOfTheGameAreRefusedAndNothingIsWritten) {
    // A case holds the index of the game, the text typed as position string, and the range of
    // positions that the message must quote for that game.
    struct typed_case {
        int game;
        const char* site;
        const char* rule;
    };
    // Besides the kinds named above, 3 2 has a blank inside and ８ is a full-width digit. The cases
    // are grouped by game, so the game is switched only once, at 1237.
    const typed_case cases[] = {
        {0, "49", "1到3"}, {0, "0", "1到3"}, {0, "112", "1到3"}, {0, "3 2", "1到3"},
        {2, "1237", "1到6"}, {2, "1123", "1到6"}, {2, "８", "1到6"},
    };
    for (const typed_case& c : cases) {
        SCOPED_TRACE(c.site);
        if (c.game != current_game) {
            // A fatal assertion inside a helper only leaves the helper; this wrapper ends the test
            // as well, so no case runs against the wrong game.
            ASSERT_NO_FATAL_FAILURE(choose_game(c.game));
        }
        // a first use settles what opening the dialog writes anyway
        when_modal([](QWidget* w) { qobject_cast<Tf_playway*>(w)->b_cancel->click(); });
        trigger("n_playway");
        const auto files_before = test::files_below(home_);
        // This is a copy, not a reference; a reference would follow any change and the later
        // comparison could not fail.
        const tcpdatainfotype settings_before = data_settings.games[static_cast<std::size_t>(c.game)];
        const std::int32_t positions_before = position_count;
        notes_.messages.clear();
        heard_.heard.clear();
        bool open_after = false;
        std::string kept, mark;
        when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_playway*>(w);
            ASSERT_NE(d, nullptr);
            d->e_name->setText("坏的");
            d->e_site->setText(QString::fromUtf8(c.site));
            d->b_ok->click();
            // Visibility, text and mark are read between OK and Cancel, since afterwards the
            // dialog is closed in any case and would not show whether OK was refused.
            open_after = d->isVisible();
            kept = d->e_site->text().toStdString();
            mark = box_mark(d->e_site).toStdString();
            // Pictures are written only when the variable names a folder, and only for game 2;
            // grabbing before Cancel catches the dialog with its mark showing.
            if (const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0' && c.game == 2)
                d->grab().save(QString::fromStdString(std::string(dir) + "/playway_" + c.site + ".png"), "PNG");
            // A refused OK leaves the dialog open, so Cancel is needed for trigger to return.
            d->b_cancel->click();
        });
        trigger("n_playway");
        // For 1237 the rule is 1到6, and the typed text is quoted as it stands; the message box and
        // the mark on the edit must carry the same sentence.
        const std::string message = std::string("数据位置只能由本彩种的位置") + c.rule +
                                    "组成，每个位置至多一次，“" + c.site + "”不行。";
        EXPECT_TRUE(open_after);
        EXPECT_EQ(kept, c.site);
        EXPECT_EQ(mark, message);
        EXPECT_EQ(messages(), std::vector<std::string>{message});
        EXPECT_EQ(data_settings.games[static_cast<std::size_t>(c.game)], settings_before);
        EXPECT_EQ(position_count, positions_before);
        EXPECT_TRUE(heard_.heard.empty());
        EXPECT_EQ(test::files_below(home_), files_before);
    }
}

TEST_F(DataCommands, ACancelledArrangementChangesNothingAndSendsNothing) {
    // Records are numbered from 1, so the record count is also the number of the newest draw.
    const std::int32_t last = working_draw_data.RecordCount();
    bool drawn_order_checked = false;
    when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_perm_style*>(w);
        ASSERT_NE(d, nullptr);
        drawn_order_checked = d->rb_dx->isChecked();
        d->rb_zx->setChecked(true);
        d->b_cancel->click();
    });
    trigger("n_perm_style");
    EXPECT_TRUE(drawn_order_checked);
    EXPECT_EQ(data_settings.games[0].arrangement_style, 0);
    // In drawn order the newest draw is 2 9 6; a 9 in field 2 shows it was not sorted, as group
    // order would put 6 there.
    EXPECT_EQ(working_draw_data.Record(last).fields[2], 9);
    EXPECT_TRUE(heard_.heard.empty());
}

TEST_F(DataCommands, TheGroupOrderSortsTheDrawsAndBroadcastsGameThenData) {
    const std::int32_t last = working_draw_data.RecordCount();
    when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_perm_style*>(w);
        d->rb_zx->setChecked(true);
        d->b_ok->click();
    });
    trigger("n_cpdatainfo_perm");
    EXPECT_EQ(data_settings.games[0].arrangement_style, 1);
    // 2 9 6 in group order.
    EXPECT_EQ(working_draw_data.Record(last).fields[1], 2);
    // Field 1 is 2 in both orders, so fields 2 and 3 are the ones that prove the sorting.
    EXPECT_EQ(working_draw_data.Record(last).fields[2], 6);
    EXPECT_EQ(working_draw_data.Record(last).fields[3], 9);
    EXPECT_EQ(game_status(), "福彩3D  原始玩法  无间隔  组选排列");
    // Unlike a change of game or play way, a new arrangement sends no WM_SETTINGSLOADED.
    EXPECT_EQ(heard_.heard, (std::vector<change_message>{WM_GAMECHANGED, WM_DATACHANGED}));
    ASSERT_NE(f_formwait, nullptr);
    EXPECT_FALSE(f_formwait->isVisible());
    // Shown again, the dialog starts on the group order.
    bool group_checked = false;
    when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_perm_style*>(w);
        group_checked = d->rb_zx->isChecked();
        d->b_cancel->click();
    });
    trigger("n_perm_style");
    EXPECT_TRUE(group_checked);
}

TEST_F(DataCommands, ClosingTheDataUpdateDialogRebuildsAndBroadcastsData) {
    const std::int32_t count = raw_draw_data.RecordCount();
    Tf_gxsjq& d = data_update_dialog();
    // Answers yes to the dialog's questions in place of the user, so the deletion goes through
    // without another window waiting for a click.
    d.ask_yes_no = [](const QString&, const QString&) { return true; };
    when_modal([](QWidget* w) {
        auto* g = qobject_cast<Tf_gxsjq*>(w);
        ASSERT_NE(g, nullptr);
        // The dialog opens on the newest record, so the delete removes that one and both stores
        // end up one record shorter.
        EXPECT_EQ(g->selected_record(), raw_draw_data.RecordCount());
        g->b_deleteClick();  // the newest draw, 2026221
        g->b_return->click();
    });
    trigger("n_gxsjq");
    EXPECT_EQ(raw_draw_data.RecordCount(), count - 1);
    EXPECT_EQ(working_draw_data.RecordCount(), count - 1);
    EXPECT_EQ(heard_.heard, std::vector<change_message>{WM_DATACHANGED});
    // With 2026221 deleted, the status line has to fall back to the draw before it, 2026220.
    EXPECT_NE(window_->l_status2_info1->text().toStdString().find("期号:2026220"), std::string::npos);
}

TEST_F(DataCommands, APageCommandClosesTheDataUpdateDialog) {
    when_modal([this](QWidget* w) {
        ASSERT_NE(qobject_cast<Tf_gxsjq*>(w), nullptr);
        // The script never clicks a button of the dialog: the page command, run from inside the
        // modal loop, has to close it, or trigger would not return.
        window_->run_command("n_fxd");
    });
    trigger("n_gxsjq");
    ASSERT_NE(f_gxsjq, nullptr);
    EXPECT_FALSE(f_gxsjq->isVisible());
    EXPECT_EQ(window_->pages().active(), module_page::fxd);
}

TEST_F(DataCommands, TheQuickUpdateWithoutASourceSaysSoAndStillRebuilds) {
    // Moves the cursor off the newest draw, so finding it on the last record afterwards proves
    // that the working data was rebuilt even though nothing was fetched.
    working_draw_data.SetRecNo(3);
    emit window_->l_status2_info1->clicked();
    // ASSERT is needed here, because the next line reads the first message and there would be none
    // to index if the list were empty.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("没有设置在线更新的数据源"), std::string::npos);
    EXPECT_EQ(working_draw_data.RecNo(), working_draw_data.RecordCount());
    EXPECT_EQ(heard_.heard, std::vector<change_message>{WM_DATACHANGED});
    // The quick update creates the update dialog but does not leave it on screen.
    ASSERT_NE(f_gxsjq, nullptr);
    EXPECT_FALSE(f_gxsjq->isVisible());
}
