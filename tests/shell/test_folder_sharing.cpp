#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/folder_lock.h"
#include "platform/write_probe.h"
#include "shell/game_switch.h"
#include "shell/shell_fixture.h"
#include "shell/startup.h"

using namespace luvaro;
namespace fs = std::filesystem;

namespace {

std::vector<std::int32_t> issues_in(const std::string& file) {
    t_s_dm t;
    t.SetFileName(file);
    EXPECT_TRUE(t.Open());
    std::vector<std::int32_t> out;
    for (std::int32_t r = 1; r <= t.RecordCount(); ++r) out.push_back(t.Record(r).fields[0]);
    return out;
}

}  // namespace

class FolderSharing : public test::shell_folder_test {
protected:
    bool told(const std::string& part) const {
        for (const auto& m : notes_.messages)
            if (m.text.find(part) != std::string::npos) return true;
        return false;
    }
};

// Before, the second program's exit save wrote its own copy of the history
// over the file and so deleted a draw the first program had added.
TEST_F(FolderSharing, ASecondProgramOnTheFolderRunsReadOnlyAndItsExitSaveUndoesNothing) {
    write_program_folder(3, false);
    folder_lock first_program;
    ASSERT_EQ(first_program.acquire(home_), folder_access::writable);

    startup_create_state();
    EXPECT_TRUE(read_only());
    EXPECT_TRUE(told("正被另一个 Luvaro 使用")) << (notes_.messages.empty() ? "" : notes_.messages[0].text);
    EXPECT_EQ(raw_draw_data.RecordCount(), 3);  // it still shows the history

    // The first program adds a draw and saves it.
    const std::string file = path("database/basedata0.rec");
    std::string bytes = read_bytes("database/basedata0.rec");
    draw_record added;
    added.fields[0] = 2009004;
    std::string record(draw_record_size, '\0');
    encode_draw_record(added, record.data());
    write_bytes("database/basedata0.rec", bytes + record);
    const std::string settings = read_bytes("save/datainfo.ini");

    // The second one edits, tries to save, and ends.
    raw_draw_data.Append();
    raw_draw_data.SetFieldValue(0, 2009009);
    try {
        raw_draw_data.Save();
        ADD_FAILURE() << "a read-only run saved";
    } catch (const io_error& e) {
        EXPECT_NE(std::string(e.what()).find("只读"), std::string::npos) << e.what();
    }
    EXPECT_NO_THROW(save_game_on_exit());
    EXPECT_EQ(issues_in(file), (std::vector<std::int32_t>{2009001, 2009002, 2009003, 2009004}));
    EXPECT_EQ(read_bytes("save/datainfo.ini"), settings);
}

// Before, a new luvaro.lock at the path had no lock on it, so a program
// started after another program removed the file ran writable beside the first.
TEST_F(FolderSharing, AfterTheLockFileIsRemovedASecondProgramStillRunsReadOnly) {
    write_program_folder(3, false);
    folder_lock first_program;
    ASSERT_EQ(first_program.acquire(home_), folder_access::writable);
    fs::remove(path(folder_lock_file));

    startup_create_state();
    EXPECT_TRUE(read_only());
    EXPECT_TRUE(told("正被另一个 Luvaro 使用")) << (notes_.messages.empty() ? "" : notes_.messages[0].text);
    const std::string before = read_bytes("database/basedata0.rec");
    raw_draw_data.Append();
    raw_draw_data.SetFieldValue(0, 2009004);
    EXPECT_THROW(raw_draw_data.Save(), io_error);
    EXPECT_NO_THROW(save_game_on_exit());
    EXPECT_EQ(read_bytes("database/basedata0.rec"), before);
}

TEST_F(FolderSharing, TheOnlyProgramOnTheFolderHoldsItsLockAndWrites) {
    write_program_folder(3, false);
    startup_create_state();
    EXPECT_FALSE(read_only());
    EXPECT_TRUE(program_folder_lock.held());
    folder_lock second_program;
    EXPECT_EQ(second_program.acquire(home_), folder_access::in_use);
    raw_draw_data.Append();
    raw_draw_data.SetFieldValue(0, 2009004);
    save_game_on_exit();
    EXPECT_EQ(issues_in(path("database/basedata0.rec")), (std::vector<std::int32_t>{2009001, 2009002, 2009003, 2009004}));
}

// Before, a folder that could not be written stopped start-up with an error
// (the game table could not be written with its defaults).
TEST_F(FolderSharing, AFreshFolderThatCannotBeWrittenStartsReadOnly) {
    std::string folder;
    if (::geteuid() == 0) {
        folder = "/proc/self/fdinfo/";  // not even root creates files here
    } else {
        folder = path("closed/");
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    ::setenv("LUVARO_HOME", folder.c_str(), 1);
    EXPECT_NO_THROW(startup_create_state());
    ::setenv("LUVARO_HOME", home_.c_str(), 1);
    EXPECT_TRUE(read_only());
    EXPECT_TRUE(told("不能写入")) << (notes_.messages.empty() ? "" : notes_.messages[0].text);
    EXPECT_FALSE(told("无法打开或建立开奖数据文件"));  // a missing history is simply empty
    EXPECT_EQ(game_table[0].name, "福彩3D");  // the shipped games, in memory
    EXPECT_EQ(main_count, 3);
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    EXPECT_NO_THROW(save_game_on_exit());
    if (::geteuid() != 0) fs::permissions(folder, fs::perms::owner_all);
}

TEST_F(FolderSharing, LeftoversOfAnInterruptedSaveAreRemovedAtStartButNotUnderAnotherProgram) {
    write_program_folder(3, false);
    write_bytes("database/basedata0.rec.luvaro-tmp-a1b2c3", "half a save");
    {
        folder_lock first_program;
        ASSERT_EQ(first_program.acquire(home_), folder_access::writable);
        startup_create_state();
        // it may be the other program's save in progress
        EXPECT_TRUE(fs::exists(path("database/basedata0.rec.luvaro-tmp-a1b2c3")));
    }
    reset_shell_globals();
    // every folder below the program folder gets saves (save/tdsh the dan and
    // kill schemes); a file of the user's that only looks alike stays
    write_bytes("save/tdsh/hmsh_fa.txt.luvaro-tmp-Q7w8E9", "half a scheme");
    write_bytes("save/datainfo.ini.luvaro-tmp-zzzzzz", "half the settings");
    write_bytes("skins/SkinItem0.skn.luvaro-tmp-000001", "half a skin");
    write_bytes("save/tdsh/mine.luvaro-tmp-notes.txt", "the user's");
    startup_create_state();
    EXPECT_FALSE(read_only());
    for (const char* f : {"database/basedata0.rec.luvaro-tmp-a1b2c3", "save/tdsh/hmsh_fa.txt.luvaro-tmp-Q7w8E9",
                          "save/datainfo.ini.luvaro-tmp-zzzzzz", "skins/SkinItem0.skn.luvaro-tmp-000001"})
        EXPECT_FALSE(fs::exists(path(f))) << f;
    EXPECT_EQ(read_bytes("save/tdsh/mine.luvaro-tmp-notes.txt"), "the user's");
    EXPECT_EQ(raw_draw_data.RecordCount(), 3);
}

// Before, random bytes were read as 8,729 draws and sorted into the file at
// exit.
TEST_F(FolderSharing, ADrawFileOfRandomBytesIsReportedAndKeptThroughTheExitSave) {
    write_game_table();
    write_settings(false);
    std::mt19937 random(2026);
    std::string noise(8729 * draw_record_size, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    write_bytes("database/basedata0.rec", noise);
    startup_create_state();
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    EXPECT_TRUE(told("文件已损坏"));
    save_game_on_exit();
    // no record of it read: the file stays as it was, no placeholder in its
    // place, and no copy is needed
    EXPECT_EQ(read_bytes("database/basedata0.rec"), noise);
    EXPECT_FALSE(std::filesystem::exists(path("database/basedata0.rec.damaged")));
}

// The lock file opens for writing, but a folder a save writes into takes no
// new file (the temporary file of every save): the run is read-only from the
// start rather than failing at its first save.
TEST_F(FolderSharing, AFolderThatTakesNoNewFileMakesTheRunReadOnlyThoughTheLockOpens) {
    write_program_folder(3, false);
    fs::create_directories(path("save/tdsh"));
    write_bytes(folder_lock_file, "");
    for (const std::string folder : {"", "database", "save", "save/tdsh"}) {
        reset_shell_globals();
        notes_.messages.clear();
        const std::string closed = folder.empty() ? home_ : path(folder);
        const auto before = test::files_below(home_);
        const bool by_permission = ::geteuid() != 0;  // root writes whatever the mode says
        if (by_permission)
            fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec);
        else
            set_new_file_fault([closed](const std::string& at) {
                return fs::path(at + "/").lexically_normal() == fs::path(closed + "/").lexically_normal() ? EACCES : 0;
            });
        startup_create_state();
        EXPECT_TRUE(read_only()) << folder;
        std::size_t notices = 0;
        for (const auto& m : notes_.messages)
            if (m.text.find("只读") != std::string::npos) {
                ++notices;
                EXPECT_NE(m.text.find(closed), std::string::npos) << m.text;
            }
        EXPECT_EQ(notices, 1u) << folder;
        EXPECT_EQ(raw_draw_data.RecordCount(), 3);
        // nothing is written, and nothing stops the exit
        raw_draw_data.Append();
        raw_draw_data.SetFieldValue(0, 2009004);
        EXPECT_NO_THROW(save_game_on_exit());
        if (by_permission) fs::permissions(closed, fs::perms::owner_all);
        set_new_file_fault({});
        EXPECT_EQ(test::files_below(home_), before) << folder;
    }
    // all folders take files again: the run writes
    reset_shell_globals();
    startup_create_state();
    EXPECT_FALSE(read_only());
}
