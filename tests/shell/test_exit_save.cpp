#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "data/data_globals.h"
#include "data/data_settings.h"
#include "data/draw_file_check.h"
#include "platform/errors.h"
#include "shell/game_switch.h"
#include "support/test_support.h"

using namespace luvaro;

class ExitSave : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        std::filesystem::create_directories(path("database"));
        std::filesystem::create_directories(path("save"));
        game_table[2] = default_game(2);
        select_game(2);  // 6 main numbers
        raw_draw_data.SetFileName(path("database/basedata2.rec"));
    }
};

TEST_F(ExitSave, AnEmptyHistoryIsSavedEmptyAndTheSettingsWithTheGame) {
    data_settings.games[2].playway_site = "123456";
    save_game_on_exit();
    // no placeholder record: an empty history runs as it is
    EXPECT_EQ(read_bytes("database/basedata2.rec"), "");
    t_s_dm back;
    back.SetFileName(path("database/basedata2.rec"));
    ASSERT_TRUE(back.Open());
    EXPECT_EQ(back.RecordCount(), 0);

    data_settings = tcpdatainfo{};
    load_data_info();
    EXPECT_EQ(data_settings.current_game_index, 2);
    EXPECT_EQ(data_settings.games[2].playway_site, "123456");
}

// A draw file of which no record could be read was once replaced at exit by
// one placeholder record (issue 2111111111, numbers 1 2 3 ...).
TEST_F(ExitSave, AHistoryWithNoRecordThatReadsIsKeptAsItIsAtExitAndAtAGameSwitch) {
    std::mt19937 random(69);
    std::string noise(248 * 40, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string other_game;  // whole records, but of a three-digit game's numbers 0..9 with issue 0
    for (int k = 0; k < 3; ++k) other_game += std::string(248, '\0');
    const struct {
        const char* what;
        std::string bytes;
        bool copied;  // a part of a record is kept aside; records of no game leave the file alone
    } cases[] = {
        {"random bytes", noise, false},
        {"shorter than one record", noise.substr(0, 100), true},
        {"records of no game", other_game, false},
    };
    for (const auto& c : cases) {
        for (auto save : {&save_game_on_exit, &save_game_before_switch}) {
            SCOPED_TRACE(c.what);
            notes_.messages.clear();
            set_notifier(&notes_);  // each round a run of its own: its faults told afresh
            std::filesystem::remove_all(path("database"));
            std::filesystem::create_directories(path("database"));
            write_bytes("database/basedata2.rec", c.bytes);
            raw_draw_data = t_s_dm();
            raw_draw_data.SetFileName(path("database/basedata2.rec"));
            ASSERT_TRUE(raw_draw_data.Open());
            set_aside_foreign_draws(raw_draw_data, game_table[2]);
            ASSERT_EQ(raw_draw_data.RecordCount(), 0);
            ASSERT_FALSE(notes_.messages.empty());  // the user is told, and the copy named
            save();
            EXPECT_EQ(read_bytes("database/basedata2.rec"), c.bytes);
            if (c.copied) {
                EXPECT_EQ(read_bytes("database/basedata2.rec.damaged"), c.bytes);
            } else {
                EXPECT_FALSE(std::filesystem::exists(path("database/basedata2.rec.damaged")));
            }
        }
    }
}

// A history that could not be read at all (a FIFO in the file's place) is not
// written at exit either, and the exit says nothing about it.
TEST_F(ExitSave, AHistoryThatCouldNotBeReadIsLeftAsItIs) {
    ASSERT_EQ(::mkfifo(path("database/basedata2.rec").c_str(), 0600), 0);
    EXPECT_THROW(raw_draw_data.Open(), io_error);
    EXPECT_NO_THROW(save_game_on_exit());
    struct stat st {};
    ASSERT_EQ(::lstat(path("database/basedata2.rec").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(ExitSave, EditedDrawsReachTheFileSorted) {
    for (std::int32_t issue : {2003002, 2003001}) {
        raw_draw_data.Append();
        raw_draw_data.SetFieldValue(0, issue);
    }
    save_game_on_exit();
    t_s_dm back;
    back.SetFileName(path("database/basedata2.rec"));
    ASSERT_TRUE(back.Open());
    ASSERT_EQ(back.RecordCount(), 2);
    EXPECT_EQ(back.Record(1).fields[0], 2003001);
}

TEST_F(ExitSave, AHistoryThatCannotBeWrittenStillLetsTheSettingsBeSaved) {
    std::filesystem::create_directories(path("database/basedata2.rec"));  // a folder in the file's place
    EXPECT_THROW(save_game_on_exit(), io_error);
    EXPECT_TRUE(std::filesystem::exists(path("save/datainfo.ini")));
}
