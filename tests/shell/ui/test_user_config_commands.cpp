/*
 * Runs the user-configuration save and load commands, the frequency counter and the online updater
 * the way a user would, by triggering actions and clicking buttons, then checks files, globals and
 * messages. A modal dialog holds the code that opened it, so when_modal is given its callback
 * before the trigger, and the callback has to end the dialog. Questions are answered from
 * notes_.answer, which is set beforehand, and the texts shown are collected in notes_ for the
 * checks. Pack tests compare snapshots of the save folder taken before and after a command. Update
 * tests fetch from a local HTTP server, first with the dialog alone and then through the main
 * window's start-up.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "data/data_settings.h"
#include "platform/folder_lock.h"
#include "platform/ini_file.h"
#include "platform/ui/tf_formwait.h"
#include "platform/file_io.h"
#include "shell/user_config_pack.h"
#include "platform/text_codec.h"
#include "shell/file_update.h"
#include "shell/game_switch.h"
#include "shell/shell_fixture.h"
#include "shipped_main_window.h"
#include "shell/shell_globals.h"
#include "app/ui/data_commands.h"
#include "shell/ui/tf_hmtj.h"
#include "app/ui/tf_main.h"
#include "shell/ui/tf_updatefile.h"
#include "support/http_test_server.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

using test::files_below;
using test::when_modal;

// Keeps the broadcast messages in order of arrival, so a test can compare both which ones were
// sent and their sequence.
class recorder final : public change_receiver {
public:
    void receive(change_message m) override { heard.push_back(m); }
    std::vector<change_message> heard;
};

// Types name into the file dialog that is open and accepts it.
void choose_file(QWidget* w, const std::string& expected_object, const std::string& name) {
    // The cast gives null if some other window is on top. A failing ASSERT leaves only this
    // helper, so the calling test still runs on to its own checks.
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName().toStdString(), expected_object);
    EXPECT_EQ(d->nameFilters(), QStringList{"用户配置文件(*.sst)"});
    d->selectFile(QString::fromStdString(name));
    // QFileDialog declares accept() protected while QDialog has it public. The call goes through
    // the base pointer, and virtual dispatch still runs the file dialog's own accept().
    static_cast<QDialog*>(d)->accept();
}

// Opens the shipped main window with the data commands installed, listens to its broadcasts, and
// supplies a folder for packs that lies outside the program folder.
class UserConfigCommands : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(install_data_commands);
        // Attached only once the window is open, so whatever is broadcast during opening does not
        // reach heard_. The messages are cleared next for the same reason.
        change_broadcast.attach(receiver_slot::set, &heard_);
        notes_.messages.clear();
        // A sibling of home_, not a folder below it: packs written here cannot show up in the
        // snapshots of the save folder.
        outside_ = home_ + "-out";
        std::filesystem::create_directories(outside_);
    }
    void TearDown() override {
        // The window goes first, while the folders and the fixture state it may use are still
        // there.
        window_.reset();
        std::filesystem::remove_all(outside_);
        shipped_main_window_test::TearDown();
    }
    recorder heard_;
    std::string outside_;
};

}  // namespace

TEST_F(UserConfigCommands, TheThreeCommandsAreEnabled) {
    for (const char* name : {"n_saveset", "n_loadset", "n_pltjq"}) EXPECT_TRUE(window_->item(name)->isEnabled()) << name;
}

TEST_F(UserConfigCommands, SaveAddsTheSuffixAndLoadRestoresTheFilesAndSendsTheFourMessages) {
    // Changed in memory only. Finding i_hmsh_fa=4 in control.ini further down proves that the save
    // command writes the current settings to disk before it packs the folder.
    tdsh_panel_settings[0] = 4;
    when_modal([this](QWidget* w) { choose_file(w, "SaveDialog1", outside_ + "/mine"); });
    window_->item("n_saveset")->trigger();
    ASSERT_TRUE(std::filesystem::exists(outside_ + "/mine.sst"));
    const auto saved = files_below(path("save"));
    EXPECT_NE(saved.at("control.ini").find("i_hmsh_fa=4\r\n"), std::string::npos);

    // Both the global and the file are moved away from 4, so the load has to bring back each of
    // them: the file from the pack, the global by reading the settings again.
    tdsh_panel_settings[0] = 1;
    write_bytes("save/control.ini", "[tdsh]\r\ni_hmsh_fa=1\r\n");
    notes_.answer = true;  // to the question what the pack replaces
    when_modal([this](QWidget* w) { choose_file(w, "OpenDialog1", outside_ + "/mine.sst"); });
    window_->item("n_loadset")->trigger();
    EXPECT_EQ(files_below(path("save")), saved);
    EXPECT_EQ(tdsh_panel_settings[0], 4);
    // Comparing whole vectors checks the order too, and fails on an extra or repeated message.
    EXPECT_EQ(heard_.heard, (std::vector<change_message>{WM_GAMECHANGED, WM_DATACHANGED, WM_SETTINGSLOADED,
                                                         WM_INDICATORSCHANGED}));
    EXPECT_TRUE(notes_.messages.empty());
}

// Before, a pack made from the folder itself was restored whole: the
// question counted every file as replaced and each got a new inode.
TEST_F(UserConfigCommands, ARestoreWritesAndCountsOnlyTheFilesThatDiffer) {
    when_modal([this](QWidget* w) { choose_file(w, "SaveDialog1", outside_ + "/same"); });
    window_->item("n_saveset")->trigger();
    ASSERT_TRUE(std::filesystem::exists(outside_ + "/same.sst"));
    const std::vector<std::string> files = save_folder_files();
    // The test needs three kinds of file: one changed in content, one changed in a single byte,
    // and at least one left alone to prove that it is not rewritten.
    ASSERT_GE(files.size(), 3u);
    const std::string changed = "control.ini";
    const std::string packed_control = read_bytes("save/" + changed);
    write_bytes("save/" + changed, "[tdsh]\r\ni_hmsh_fa=1\r\n");
    // another of the same size with one byte other: only its bytes tell
    std::string same_size;
    for (const std::string& f : files)
        if (f != changed && !read_bytes("save/" + f).empty()) {
            same_size = f;
            break;
        }
    ASSERT_FALSE(same_size.empty());
    const std::string packed_same_size = read_bytes("save/" + same_size);
    std::string other_bytes = packed_same_size;
    // The middle byte becomes 'x', or 'y' if it was 'x' already, so it differs whatever the file
    // holds. The loop above skipped empty files, which makes size() / 2 a valid index.
    char& flipped = other_bytes[other_bytes.size() / 2];
    flipped = flipped == 'x' ? 'y' : 'x';
    write_bytes("save/" + same_size, other_bytes);
    ASSERT_EQ(other_bytes.size(), packed_same_size.size());
    // Inode and modification time together catch both ways of rewriting: replacing a file by a new
    // one changes the inode, writing in place changes the time. The time is in nanoseconds, so 2 s
    // and 5 ns becomes 2000000005.
    std::map<std::string, std::pair<ino_t, std::int64_t>> before;
    for (const std::string& f : files) {
        struct stat st {};
        ASSERT_EQ(::stat(path("save/" + f).c_str(), &st), 0) << f;
        before[f] = {st.st_ino, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    notes_.answer = true;
    notes_.questions.clear();
    when_modal([this](QWidget* w) { choose_file(w, "OpenDialog1", outside_ + "/same.sst"); });
    window_->item("n_loadset")->trigger();
    ASSERT_EQ(notes_.questions.size(), 1u);
    const std::string& question = notes_.questions[0].text;
    // Two files differ, control.ini and the one with the flipped byte. The next check expects the
    // remaining files.size() - 2 to be counted as identical.
    EXPECT_NE(question.find("替换您现有的 2 个设置文件"), std::string::npos) << question;
    EXPECT_NE(question.find(std::to_string(files.size() - 2) + " 个设置文件与您现有的完全相同"), std::string::npos)
        << question;
    EXPECT_EQ(read_bytes("save/" + changed), packed_control);
    EXPECT_EQ(read_bytes("save/" + same_size), packed_same_size) << same_size;
    for (const std::string& f : files) {
        if (f == changed || f == same_size) continue;
        struct stat st {};
        ASSERT_EQ(::stat(path("save/" + f).c_str(), &st), 0) << f;
        EXPECT_EQ(st.st_ino, before[f].first) << f;
        EXPECT_EQ(static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, before[f].second) << f;
    }
}

// A pack saved on 福彩3D, loaded on 双色球: the question names what it replaces
// and what it leaves (the files made since on 双色球); 否 restores nothing; 是
// restores it, the program goes to the game it names, and the exit writes
// nothing over what was restored.
TEST_F(UserConfigCommands, APackOfAnotherGameSaysWhatItLeavesTakesItsGameAndIsNotWrittenOver) {
    // The test relies on starting at game 0, the game the pack will name. Game 2 is chosen later,
    // so a successful load has to switch back.
    ASSERT_EQ(current_game, 0);
    const std::int32_t fc3d_draws = raw_draw_data.RecordCount();
    when_modal([this](QWidget* w) { choose_file(w, "SaveDialog1", outside_ + "/fc3d"); });
    window_->item("n_saveset")->trigger();
    const auto packed = files_below(path("save"));
    choose_game(2);
    save_game_on_exit();  // the 双色球 stores, as an exit would write them
    const auto on_lotto = files_below(path("save"));
    std::vector<std::string> made_since;
    for (const auto& [name, bytes] : on_lotto)
        if (!packed.contains(name)) made_since.push_back(name);
    // With no file made since the pack, the checks on what it leaves alone would pass without
    // testing anything.
    ASSERT_FALSE(made_since.empty());

    notes_.messages.clear();
    notes_.questions.clear();
    notes_.answer = false;
    when_modal([this](QWidget* w) { choose_file(w, "OpenDialog1", outside_ + "/fc3d.sst"); });
    window_->item("n_loadset")->trigger();
    ASSERT_EQ(notes_.questions.size(), 1u);
    // After 否 the folder must equal the snapshot taken on the second game, not merely still
    // contain its files.
    EXPECT_EQ(files_below(path("save")), on_lotto);
    EXPECT_EQ(current_game, 2);
    const std::string question = notes_.questions[0].text;
    // the pack by its name and folder; what it leaves counted in words, never by internal file names
    EXPECT_NE(question.find("“fc3d.sst”"), std::string::npos) << question;
    EXPECT_NE(question.find(outside_), std::string::npos) << question;
    EXPECT_NE(question.find("您另有 " + std::to_string(made_since.size()) + " 个设置文件不在其中"), std::string::npos)
        << question;
    EXPECT_EQ(question.find("datainfo.ini"), std::string::npos) << question;

    notes_.answer = true;
    when_modal([this](QWidget* w) { choose_file(w, "OpenDialog1", outside_ + "/fc3d.sst"); });
    window_->item("n_loadset")->trigger();
    // The questions were not cleared after the first load, so two means exactly one for each load.
    EXPECT_EQ(notes_.questions.size(), 2u);
    EXPECT_EQ(current_game, 0);
    EXPECT_EQ(raw_draw_data.RecordCount(), fc3d_draws);
    EXPECT_EQ(game_table[current_game].name, "福彩3D");
    // Runs the exit save after the restore. If the program still held the other game's state, this
    // would write it over the restored files, and the byte comparison below would fail.
    save_game_on_exit();
    const auto after = files_below(path("save"));
    for (const auto& [name, bytes] : packed) {
        ASSERT_TRUE(after.contains(name)) << name;
        EXPECT_EQ(after.at(name), bytes) << name;
    }
    // what the pack did not hold is still there, as it was
    for (const std::string& name : made_since) EXPECT_EQ(after.at(name), on_lotto.at(name)) << name;
}

// A pack whose datainfo.ini its loader would refuse (random bytes): the
// question names it and why before anything is restored (否 restores
// nothing); 是 restores the rest, keeps the good file, and does not tell it
// again.
TEST_F(UserConfigCommands, AMemberThatCannotBeLoadedIsNamedInTheQuestionAndNeverRestored) {
    const std::string good = read_bytes("save/datainfo.ini");
    std::string random(300, '\0');
    // A fixed pattern instead of real randomness, so each run packs the same bytes: 11, 48, 85 and
    // so on, wrapping at 256 (i = 7 gives 270, stored as 14). As 37 is odd, the first 256 bytes
    // take every value once, zero included.
    for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    write_bytes("packed/datainfo.ini", random);
    write_bytes("packed/control.ini", "[tdsh]\r\ni_hmsh_fa=3\r\n");
    const std::string pack = outside_ + "/bad.sst";
    // The result is the number of files packed, here datainfo.ini and control.ini.
    ASSERT_EQ(PackFolder(path("packed"), pack), 2);
    const auto before = files_below(path("save"));
    // 否 has to come first: it must leave the folder equal to the snapshot, while 是 replaces
    // control.ini.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        notes_.messages.clear();
        notes_.questions.clear();
        notes_.answer = yes;
        when_modal([&pack](QWidget* w) { choose_file(w, "OpenDialog1", pack); });
        window_->item("n_loadset")->trigger();
        ASSERT_EQ(notes_.questions.size(), 1u);
        const std::string question = notes_.questions[0].text;
        EXPECT_NE(question.find("datainfo.ini（"), std::string::npos) << question;
        // one file restored, the refused one not counted
        EXPECT_EQ(question.find(" 2 个"), std::string::npos) << question;
        EXPECT_NE(question.find(" 1 个"), std::string::npos) << question;
        // The pack's datainfo.ini is refused, so the question must not announce a change of game
        // and skin.
        EXPECT_EQ(question.find("彩种和皮肤换成"), std::string::npos) << question;
        // The question has already named the refused file, so no separate message may repeat it
        // after either answer.
        EXPECT_EQ(told_containing("datainfo.ini"), 0u) << all_told();
        EXPECT_EQ(read_bytes("save/datainfo.ini"), good);
        if (!yes) {
            EXPECT_EQ(files_below(path("save")), before);
        }
    }
    EXPECT_EQ(read_bytes("save/control.ini"), "[tdsh]\r\ni_hmsh_fa=3\r\n");
}

// Qt keeps the last folder of its file dialogs, their places and history in
// a settings file every Qt program of the user shares. Before, the program's
// dialogs read it: the first one opened in a folder another program left
// there (a /proc listed there hung the dialog) and showed its places.
TEST_F(UserConfigCommands, TheFileDialogStartsInTheProgramFolderWhateverQtsSharedSettingsSay) {
    // Without this variable the test has no redirected configuration folder to write to, so it
    // stops before touching any settings file.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    const std::string shared = std::string(config) + "/QtProject.conf";
    const std::string elsewhere = "file://" + outside_;
    // All three entries point to outside_, so a dialog that read this file would give itself away
    // in its start folder, its side bar or its history.
    write_file_atomic(shared, "[FileDialog]\nlastVisited=" + elsewhere + "\nshortcuts=" + elsewhere +
                                  "\nhistory=" + elsewhere + "\n");
    // Filled while the dialog is open and checked afterwards, when the dialog can no longer be
    // asked.
    QString started, places, history;
    when_modal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        started = d->directory().absolutePath();
        for (const QUrl& u : d->sidebarUrls()) places += u.toString() + " ";
        history = d->history().join(" ");
        d->reject();
    });
    window_->item("n_loadset")->trigger();
    // what the dialog remembers is kept in the run's own folder: the shared
    // file is neither read nor written
    EXPECT_EQ(test::file_bytes(shared), "[FileDialog]\nlastVisited=" + elsewhere + "\nshortcuts=" + elsewhere +
                                            "\nhistory=" + elsewhere + "\n");
    std::filesystem::remove(shared);
    // Both sides go through QDir::absolutePath(), so a difference in spelling, such as a trailing
    // slash, does not count as another folder.
    EXPECT_EQ(started.toStdString(), QDir(QString::fromStdString(program_folder)).absolutePath().toStdString());
    EXPECT_EQ(places.toStdString().find(outside_), std::string::npos) << places.toStdString();
    EXPECT_EQ(history.toStdString().find(outside_), std::string::npos) << history.toStdString();
}

TEST_F(UserConfigCommands, ACancelledSaveDialogStillSavedTheUserFilesFirst) {
    // Removed beforehand, so its presence after the cancelled dialog can only come from the save
    // command itself. The empty outside_ shows that no pack was made.
    std::filesystem::remove(path("save/control.ini"));
    when_modal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    window_->item("n_saveset")->trigger();
    EXPECT_TRUE(std::filesystem::exists(path("save/control.ini")));
    EXPECT_TRUE(files_below(outside_).empty());
}

TEST_F(UserConfigCommands, AReadOnlyRunRefusesBothCommandsWithoutAsking) {
    const auto before = files_below(path("save"));
    // Read-only is state outside the fixture, so it is cleared before the checks and does not
    // reach the teardown. No dialog callback is set, since neither command may get as far as
    // opening one.
    set_read_only(home_, "只读运行");
    window_->item("n_saveset")->trigger();
    window_->item("n_loadset")->trigger();
    clear_read_only();
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"只读运行", "只读运行"}));
    EXPECT_EQ(files_below(path("save")), before);
    EXPECT_TRUE(heard_.heard.empty());
}

TEST_F(UserConfigCommands, AForeignFileIsReportedAfterTheWaitWindowClosedAndNothingIsSent) {
    // The literal is split after each hex escape because an escape takes in all hex digits that
    // follow: "\x03abc" would be read as one oversized character. The file has the same start as a
    // pack except for other letters where a pack has zsf.
    write_file_atomic(outside_ + "/foreign.sst", std::string("\x03" "abc" "\x01" "another magic word"));
    const auto before = files_below(path("save"));
    when_modal([this](QWidget* w) { choose_file(w, "OpenDialog1", outside_ + "/foreign.sst"); });
    window_->item("n_loadset")->trigger();
    EXPECT_EQ(message_texts(),
              std::vector<std::string>{"文件 " + outside_ + "/foreign.sst 不是用户配置文件，未载入任何文件。"});
    // Both outcomes are allowed: the wait window was not created at all, or it was created and is
    // hidden again.
    EXPECT_TRUE(f_formwait == nullptr || !f_formwait->isVisible());
    EXPECT_EQ(files_below(path("save")), before);
    EXPECT_TRUE(heard_.heard.empty());
}

TEST_F(UserConfigCommands, ADamagedPackIsReportedAndRestoresNothingNotEvenItsGoodFiles) {
    // zlib at level 9 of "abc"; the second block has a broken deflate byte.
    const std::string abc_block("\x78\xDA\x4B\x4C\x4A\x06\x00\x02\x4D\x01\x27", 11);
    std::string bad_block = abc_block;
    // Only a byte inside the compressed data changes and the block stays 11 bytes long, so the
    // index remains correct and the damage shows only on unpacking.
    bad_block[5] = '\x7F';
    // Each index line holds a name and the length of its compressed block: "abc" is 3 bytes, its
    // block 11. The backslash separates folders, which is why the message shows new/x.
    const std::string index = "control.ini|11\r\nnew\\x|11\r\n";
    std::string pack("\x03zsf\x01", 5);
    // Appends the index length as four bytes, lowest first. The index has 16 + 10 = 26 bytes, so
    // these are 1A 00 00 00. The index and then the blocks follow, in index order.
    for (int i = 0; i < 4; ++i) pack += static_cast<char>((index.size() >> (8 * i)) & 0xFF);
    write_file_atomic(outside_ + "/damaged.sst", pack + index + abc_block + bad_block);
    const auto before = files_below(path("save"));
    notes_.answer = true;  // its index reads: the question comes first
    when_modal([this](QWidget* w) { choose_file(w, "OpenDialog1", outside_ + "/damaged.sst"); });
    window_->item("n_loadset")->trigger();
    ASSERT_EQ(message_texts().size(), 1u);
    EXPECT_NE(message_texts()[0].find("用户配置文件 " + outside_ + "/damaged.sst 已损坏"), std::string::npos)
        << message_texts()[0];
    EXPECT_NE(message_texts()[0].find("new/x"), std::string::npos) << message_texts()[0];
    // The block for control.ini is sound and comes first, so unpacking and writing file by file
    // would already have replaced it when the second block failed.
    EXPECT_EQ(files_below(path("save")), before);
    EXPECT_FALSE(std::filesystem::exists(path("save/new")));
    EXPECT_TRUE(heard_.heard.empty());
    ASSERT_NE(f_formwait, nullptr);
    EXPECT_FALSE(f_formwait->isVisible());
    // A wait window left modal would go on blocking input to the main window even while nothing is
    // seen of it.
    EXPECT_FALSE(f_formwait->isModal());
}

TEST_F(UserConfigCommands, TheCloseQuestionAnsweredNoKeepsTheWindowOpen) {
    notes_.answer = false;
    window_->close();
    EXPECT_TRUE(window_->isVisible());
    ASSERT_EQ(notes_.questions.size(), 1u);
    EXPECT_EQ(notes_.questions[0].caption, "关闭软件确认");
    notes_.answer = true;
    window_->close();
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(UserConfigCommands, TheFrequencyCounterTakesTheGameRangeAndCounts) {
    when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_hmtj*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle().toStdString(), "频率统计器");
        EXPECT_EQ(d->e_qzfrom->text().toStdString(), std::to_string(main_min));
        EXPECT_EQ(d->e_qzto->text().toStdString(), std::to_string(main_max));
        d->e_qzfrom->setText("0");
        d->e_qzto->setText("9");
        d->memo1->setPlainText("1 2\n2 3");
        d->Button1->click();
        // Four numbers (1, 2, 2, 3) over the ten values 0 to 9 give the average 0.4. The values
        // are grouped by how often they occur: seven not at all, 1 and 3 once, 2 twice.
        EXPECT_EQ(d->Memo2->toPlainText().toStdString(),
                  "======一共4次，平均0.4次=====\n共0次:0,4,5,6,7,8,9,\n共1次:1,3,\n共2次:2,");
        // A refused range leaves the result as it was.
        d->e_qzto->setText("-1");
        d->Button1->click();
        // The earlier result has four lines, hence three line breaks. A cleared or newly written
        // result would change that count.
        EXPECT_EQ(d->Memo2->toPlainText().count('\n'), 3);
        d->Button2->click();
    });
    window_->item("n_pltjq")->trigger();
    EXPECT_EQ(message_texts(), std::vector<std::string>{"号码取值范围的最大值必须是0到1000之间的整数，“-1”不行。"});
    ASSERT_NE(f_hmtj, nullptr);
    EXPECT_EQ(f_hmtj->memo1->toPlainText().toStdString(), "1 2\n2 3");  // kept for the next opening
}

// ---------------------------------------------------------------- the update dialog

class UpdateDialog : public test::shell_folder_test {
protected:
    // Version 6 is written before load_proc_info() reads it, so entries with a higher number count
    // as new and the others do not.
    void SetUp() override {
        shell_folder_test::SetUp();
        std::filesystem::create_directories(path("database"));
        write_bytes("database/procinfo.ini", "[basic]\r\ni_proc_bbh=6\r\n");
        load_proc_info();
        server_.serve("/u/a.dat", test::canned_response::ok("five"));
        server_.serve("/u/b.dat", test::canned_response::ok("seven"));
    }
    std::int32_t recorded_version() const {
        // Reads the file again each time, so it shows what is on disk and not what the program
        // holds in proc_bbh. The default -99 is no version used here, which makes a missing key
        // stand out.
        return ini_file::load(path("database/procinfo.ini")).read_int("basic", "i_proc_bbh", -99);
    }
    test::http_test_server server_;
};

TEST_F(UpdateDialog, DownloadsThenInstallsOpensTheRunEntryAndEndsTheProgram) {
    // Entries are separated by | and hold the name on the server, the target path, the version and
    // a flag. With 6 installed, a.dat (5) is skipped and b.dat (7) is fetched; its r has it opened
    // after installing.
    Tf_updatefile d("a.dat,database\\a.dat,5,0|b.dat,database\\b.dat,7,r", server_.url("/u/"));
    std::vector<std::string> opened;
    int ended = 0;
    // Both hooks are replaced before the first click, so the test records the opening and the
    // ending instead of starting a program or quitting the test run.
    d.open_file = [&opened](const std::string& p) { opened.push_back(p); };
    d.end_application = [&ended] { ++ended; };
    d.btn_nextClick();
    EXPECT_FALSE(d.btn_next->isEnabled());
    // The first click only downloads, and the button's new text marks the end of that. Until the
    // second click the file stays in updt and nothing is installed.
    ASSERT_TRUE(QTest::qWaitFor([&d] { return d.btn_next->text() == "完成升级"; }, 5000));
    EXPECT_TRUE(d.btn_cancel->isEnabled());
    EXPECT_EQ(d.pb_all->value(), 1);
    // The bar took the size of the file and went back to 0 at its end.
    EXPECT_EQ(d.pb_download->maximum(), 5);
    EXPECT_EQ(d.pb_download->value(), 0);
    EXPECT_EQ(server_.request_count("/u/a.dat"), 0);
    EXPECT_EQ(read_bytes("updt/b.dat"), "seven");

    d.btn_nextClick();
    EXPECT_EQ(read_bytes("database/b.dat"), "seven");
    EXPECT_EQ(recorded_version(), 7);
    EXPECT_EQ(opened, std::vector<std::string>{program_file("database\\b.dat")});
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(std::filesystem::exists(path("updt")));
    EXPECT_EQ(message_texts(), std::vector<std::string>{"即将退出软件，请重新运行软件。"});
}

TEST_F(UpdateDialog, ANetworkErrorCancelsAndKeepsTheVersion) {
    server_.serve("/u/c.dat", test::canned_response::with_status(500));
    // The first entry downloads well and the second gets status 500. That b.dat is then missing
    // from database shows that a partly fetched update is not installed.
    Tf_updatefile d("b.dat,database\\b.dat,7,0|c.dat,database\\c.dat,8,0", server_.url("/u/"));
    int ended = 0;
    d.end_application = [&ended] { ++ended; };
    // open() returns at once, unlike exec(), so the test can click and then wait for the dialog to
    // hide itself.
    d.open();
    d.btn_nextClick();
    ASSERT_TRUE(QTest::qWaitFor([&d] { return !d.isVisible(); }, 5000));
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(message_texts(), std::vector<std::string>{"网络出错!"});
    EXPECT_FALSE(std::filesystem::exists(path("updt")));
    EXPECT_FALSE(std::filesystem::exists(path("database/b.dat")));
    EXPECT_EQ(proc_bbh, 6);
    EXPECT_EQ(recorded_version(), 6);
    EXPECT_EQ(ended, 0);
}

TEST_F(UpdateDialog, AnEntryLeavingTheProgramFolderRefusesTheWholeUpdate) {
    // The first entry is valid on purpose: the empty request list shows that all paths are checked
    // before the first download starts.
    Tf_updatefile d("b.dat,database\\b.dat,7,0|x.dat,..\\x.dat,7,0", server_.url("/u/"));
    d.open();
    d.btn_nextClick();
    EXPECT_FALSE(d.isVisible());
    ASSERT_EQ(notes_.messages.size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means the message begins
    // with this text.
    EXPECT_EQ(notes_.messages[0].text.rfind("更新列表中的文件路径无效", 0), 0u);
    EXPECT_TRUE(server_.requests().empty());
    EXPECT_EQ(recorded_version(), 6);
}

// ---------------------------------------------------------------- the offer at start-up

namespace {

// Prepares a program folder and a server whose notice offers version 7 of one file. The notice
// address is set before a window exists; the update address is left to the test that wants an
// offer.
class UpdateOffer : public test::shell_folder_test {
protected:
    void SetUp() override {
        shell_folder_test::SetUp();
        write_program_folder(5, false);
        copy_shipped_pictures();
        // The update list stands between the two download markers, and the notice is served in
        // GBK.
        server_.serve("/notice.txt", test::canned_response::ok(utf8_to_gbk("download:b.dat,database\\b.dat,7,0:download"))
                                         .typed("text/plain"));
        server_.serve("/u/b.dat", test::canned_response::ok("seven"));
        ::setenv("LUVARO_NOTICE_URL", server_.url("/notice.txt").c_str(), 1);
    }
    // Environment variables belong to the whole process, so both are removed here or later tests
    // would inherit them. The window is destroyed before the base class tears down its folder.
    void TearDown() override {
        ::unsetenv("LUVARO_NOTICE_URL");
        ::unsetenv("LUVARO_UPDATE_URL");
        window_.reset();
        shell_folder_test::TearDown();
    }
    void open_window() {
        window_ = std::make_unique<Tf_main>();
        window_->show();
        QApplication::processEvents();
    }
    test::http_test_server server_;
    std::unique_ptr<Tf_main> window_;
};

}  // namespace

TEST_F(UpdateOffer, ANewerVersionInTheNoticeOpensTheDialogWhenAnAddressIsSet) {
    ::setenv("LUVARO_UPDATE_URL", server_.url("/u/").c_str(), 1);
    bool offered = false;
    // Set before the window opens, because the offer appears by itself during start-up with no
    // command to trigger it.
    when_modal([&offered](QWidget* w) {
        auto* d = qobject_cast<Tf_updatefile*>(w);
        ASSERT_NE(d, nullptr);
        offered = true;
        EXPECT_EQ(d->windowTitle().toStdString(), "在线文件更新");
        d->btn_cancel->click();
    });
    open_window();
    ASSERT_TRUE(QTest::qWaitFor([&offered] { return offered; }, 5000));
    EXPECT_EQ(server_.request_count("/u/b.dat"), 0);
    EXPECT_FALSE(window_->exit_saved());
}

TEST_F(UpdateOffer, WithoutAnAddressNothingIsOfferedOrFetched) {
    open_window();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window_->notice_fetch_pending(); }, 5000));
    // A dialog that should not appear cannot be waited for, so after the fetch has ended the event
    // loop runs a little longer to give a wrong one time to open.
    QTest::qWait(50);
    // The list was read from the notice, so the missing offer is due to the unset address and not
    // to a failed fetch.
    EXPECT_EQ(notice_update_list, "b.dat,database\\b.dat,7,0");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(server_.request_count("/u/b.dat"), 0);
}

TEST_F(UpdateOffer, StartUpReadsThePanelSettingsAndAppliesTheChartLook) {
    write_bytes("save/control.ini", "[tdsh]\r\ni_ddtj_gsgs=33\r\n");
    // Appended to the existing content, so the other settings in datainfo.ini stay valid. Both
    // files have to be in place before open_window(), as they are read at start-up.
    write_bytes("save/datainfo.ini", read_bytes("save/datainfo.ini") + "[chart_set_info]\r\nb_line_width=3\r\nbln_show3d=0\r\n");
    open_window();
    EXPECT_EQ(tdsh_panel_settings[19], 33);
    // The control.ini written above has no entry for this element, so 8 is what start-up gives it
    // without one.
    EXPECT_EQ(tdsh_panel_settings[1], 8);
    EXPECT_EQ(applied_chart_look.line_width, 3);
    EXPECT_FALSE(applied_chart_look.view_3d);
}
