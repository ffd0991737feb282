/*
 * Compares the data shipped with the program against known values: three draw histories, the table
 * of games and the play way settings. The histories are opened through t_s_dm, the game records
 * are decoded straight from the file's bytes, and the settings pass through load_data_info into
 * the global data_settings. When a shipped file changes, the expected values here have to change
 * with it.
 */
#include <gtest/gtest.h>

#include "data/data_globals.h"
#include "data/data_settings.h"
#include "data/draw_table.h"
#include "data/game_table.h"
#include "platform/file_io.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

// One history with its record count and its first and last draw. Only as many fields are compared
// as the lists hold: three in the first two rows, seven in the third.
struct shipped_case {
    const char* file;
    std::int32_t count;
    std::int32_t first_issue;
    std::vector<std::int32_t> first_numbers;
    std::int32_t last_issue;
    std::vector<std::int32_t> last_numbers;
    const char* first_text;
};

// Values read by hand off the first and last lines of data/history/*.csv.
const shipped_case shipped_cases[] = {
    {"database/basedata0.rec", 8729, 2002001, {0, 7, 3}, 2026221, {2, 9, 6}, "2002-01-01"},
    {"database/basedata1.rec", 7362, 2004001, {1, 9, 2}, 2025238, {7, 5, 4}, ""},
    {"database/basedata2.rec", 3492, 2003001, {10, 11, 12, 13, 26, 28, 11}, 2026095, {4, 6, 14, 21, 22, 33, 16}, "2003-02-23"},
};

}  // namespace

TEST(ShippedData, DrawFilesHoldTheRealHistories) {
    for (const auto& c : shipped_cases) {
        t_s_dm t;
        t.SetFileName(test::shipped_file(c.file));
        ASSERT_TRUE(t.Open()) << c.file;
        EXPECT_EQ(t.RecordCount(), c.count) << c.file;
        t.First();
        EXPECT_EQ(t.FieldValue(0), c.first_issue) << c.file;
        // Field 0 holds the issue, so list entry i belongs to field i + 1.
        for (std::size_t i = 0; i < c.first_numbers.size(); ++i)
            EXPECT_EQ(t.FieldValue(static_cast<int>(i) + 1), c.first_numbers[i]) << c.file << " field " << i + 1;
        EXPECT_EQ(t.GetText(), c.first_text) << c.file;
        t.Last();
        EXPECT_EQ(t.FieldValue(0), c.last_issue) << c.file;
        for (std::size_t i = 0; i < c.last_numbers.size(); ++i)
            EXPECT_EQ(t.FieldValue(static_cast<int>(i) + 1), c.last_numbers[i]) << c.file << " field " << i + 1;
        // ascending, no duplicates
        for (std::int32_t r = 2; r <= t.RecordCount(); ++r)
            ASSERT_LT(t.Record(r - 1).fields[0], t.Record(r).fields[0]) << c.file << " record " << r;
    }
}

TEST(ShippedData, GameTableNamesTheThreeRealGames) {
    const std::string bytes = test::file_bytes(test::shipped_file("database/cps.typ"));
    // 3402 bytes are 21 records of 162 bytes, which keeps the offsets up to 3 * 162 inside the
    // buffer. It has to be an ASSERT, since decode_game_record gets a bare pointer and no length.
    ASSERT_EQ(bytes.size(), 3402u);
    const tcpstyle fc3d = decode_game_record(bytes.data());
    EXPECT_EQ(fc3d.name, "福彩3D");
    EXPECT_EQ(fc3d.main_count, 3);
    EXPECT_EQ(fc3d.main_min, 0);
    EXPECT_EQ(fc3d.main_max, 9);
    EXPECT_EQ(fc3d.extra_count, 0);
    EXPECT_EQ(fc3d.kind, 0);
    EXPECT_EQ(decode_game_record(bytes.data() + 162).name, "体彩排列三");
    const tcpstyle ssq = decode_game_record(bytes.data() + 2 * 162);
    EXPECT_EQ(ssq.name, "双色球");
    EXPECT_EQ(ssq.main_count, 6);
    EXPECT_EQ(ssq.main_max, 33);
    EXPECT_EQ(ssq.extra_count, 1);
    EXPECT_EQ(ssq.extra_max, 16);
    EXPECT_EQ(ssq.kind, 1);
    EXPECT_EQ(decode_game_record(bytes.data() + 3 * 162).name, "自定义彩种3");
}

TEST(ShippedData, SettingsGiveTheRealGamesTheirPositions) {
    // The folder and the settings are globals that outlive this test, hence a reset before and
    // after.
    reset_data_globals();
    program_folder = test::shipped_file("");
    load_data_info();
    EXPECT_EQ(data_settings.current_game_index, 0);
    EXPECT_EQ(data_settings.games[0].playway_name, "原始玩法");
    EXPECT_EQ(data_settings.games[0].playway_site, "123");
    EXPECT_EQ(data_settings.games[1].playway_site, "123");
    EXPECT_EQ(data_settings.games[2].playway_site, "123456");
    EXPECT_EQ(data_settings.games[3].playway_site, "");  // all its own positions
    reset_data_globals();
}
