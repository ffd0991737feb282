#include <gtest/gtest.h>

#include <filesystem>

#include "data/data_globals.h"
#include "data/data_settings.h"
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

TEST_F(ExitSave, AnEmptyHistoryIsSavedWithTheForecastRecordAndTheSettingsWithTheGame) {
    data_settings.games[2].playway_site = "123456";
    save_game_on_exit();
    EXPECT_EQ(read_bytes("database/basedata2.rec").size(), 248u);
    t_s_dm back;
    back.SetFileName(path("database/basedata2.rec"));
    ASSERT_TRUE(back.Open());
    ASSERT_EQ(back.RecordCount(), 1);
    EXPECT_EQ(back.FieldValue(0), forecast_issue);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(back.FieldValue(i), i);
    EXPECT_EQ(back.FieldValue(7), 0);

    data_settings = tcpdatainfo{};
    load_data_info();
    EXPECT_EQ(data_settings.current_game_index, 2);
    EXPECT_EQ(data_settings.games[2].playway_site, "123456");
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
