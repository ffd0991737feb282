#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "data/collections.h"
#include "data/data_globals.h"
#include "data/data_settings.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

namespace fs = std::filesystem;

// GBK characters whose second byte is an ASCII separator of these files:
// 乗 0x81 0x5C ("\"), 億 0x83 0x7C ("|"), 亇 0x81 0x7D ("}"), 乕 0x81 0x5B ("["),
// 乚 0x81 0x5D ("]"), 丂 0x81 0x40 ("@"), 亄 0x81 0x7B ("{").
constexpr const char* tricky = "乗億亇乕乚丂亄";

struct entry_row {
    std::string caption, code;
};
struct group_rows {
    std::string name;
    std::vector<entry_row> entries;
};

std::vector<group_rows> rows_of(const std::vector<tzbcollect_node>& groups) {
    std::vector<group_rows> rows;
    for (const auto& g : groups) {
        group_rows r{g.name, {}};
        for (const auto& e : g.entries) r.entries.push_back({e.caption, e.code});
        rows.push_back(r);
    }
    return rows;
}

// "c<i> z<i>" and a line end.
std::string entry_line(int i) {
    const std::string n = std::to_string(i);
    std::string line("c");
    line.append(n).append(" z").append(n).append("\r\n");
    return line;
}

bool operator==(const entry_row& a, const entry_row& b) { return a.caption == b.caption && a.code == b.code; }
bool operator==(const group_rows& a, const group_rows& b) { return a.name == b.name && a.entries == b.entries; }

void PrintTo(const group_rows& g, std::ostream* os) {
    *os << "[" << g.name << ":";
    for (const auto& e : g.entries) *os << " (" << e.caption << "|" << e.code << ")";
    *os << "]";
}

TEST(collection_text, lines_become_groups_and_entries) {
    struct text_case {
        const char* what;
        std::string text;
        std::vector<group_rows> groups;
    };
    const text_case cases[] = {
        {"caption, blanks, code", "<<<基本\r\n百位    z_num1\r\n", {{"基本", {{"百位", "z_num1"}}}}},
        {"group name keeps its inner blanks", "  <<<  常用 指标  \r\n", {{"  常用 指标", {}}}},
        {"text before the marker is ignored", "xx<<<名<<<字\r\n", {{"名<<<字", {}}}},
        {"an entry without blank is its own caption", "<<<g\r\nz_hz\r\n", {{"g", {{"z_hz", "z_hz"}}}}},
        {"code keeps its inner blanks", "<<<g\r\n和值 z_hz +  1 \r\n", {{"g", {{"和值", "z_hz +  1"}}}}},
        {"entries before the first group are ignored", "百位 z_num1\r\n<<<g\r\n十位 z_num2\r\n",
         {{"g", {{"十位", "z_num2"}}}}},
        {"empty lines and LF line ends", "\n<<<a\n\n  \n一 1\n<<<b\n二 2", {{"a", {{"一", "1"}}}, {"b", {{"二", "2"}}}}},
        {"an empty group name", "<<<\r\nx y\r\n", {{"", {{"x", "y"}}}}},
    };
    for (const auto& c : cases) {
        std::vector<tzbcollect_node> groups;
        parse_collection(c.text, groups);
        EXPECT_EQ(rows_of(groups), c.groups) << c.what;
    }
}

TEST(collection_text, a_group_holds_two_hundred_entries) {
    std::string text = "<<<first\r\na b\r\n<<<full\r\n";
    for (int i = 1; i <= 200; ++i) text += entry_line(i);
    std::vector<tzbcollect_node> groups;
    parse_collection(text, groups);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1].count(), 200);
    EXPECT_EQ(groups[1].entry(200).code, "z200");
    EXPECT_THROW((void)groups[1].entry(201), range_error);
    EXPECT_THROW((void)groups[1].entry(0), range_error);
    EXPECT_THROW(groups[1].add_entry("c201", "z201"), range_error);
    EXPECT_EQ(groups[1].count(), 200);
}

TEST(collection_text, the_two_hundred_and_first_entry_is_a_range_error) {
    std::string text = "<<<first\r\na b\r\n<<<full\r\n";
    for (int i = 1; i <= 201; ++i) text += entry_line(i);
    text += "<<<later\r\nd e\r\n";
    std::vector<tzbcollect_node> groups;
    EXPECT_THROW(parse_collection(text, groups), range_error);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].count(), 1);
    EXPECT_EQ(groups[1].count(), 200);
    EXPECT_EQ(groups[1].entry(200).caption, "c200");
}

TEST(collection_text, written_groups_are_marker_lines_and_padded_entries) {
    std::vector<tzbcollect_node> groups(2);
    groups[0].name = " 我的 指标";
    groups[0].add_entry("百位", "z_num1");
    groups[0].add_entry("跨度", "abs(z_num1-z_num3)");
    groups[1].name = "空";
    EXPECT_EQ(format_collection(groups),
              "<<< 我的 指标\r\n百位    z_num1\r\n跨度    abs(z_num1-z_num3)\r\n<<<空\r\n");
}

class collections_test : public test::program_folder_test {};

TEST_F(collections_test, the_system_file_follows_the_play_way) {
    position_count = 3;
    extra_count = 0;
    EXPECT_EQ(system_collection_file(), path("database/syszbcollect_p30.zbc"));
    position_count = 5;
    extra_count = 2;
    EXPECT_EQ(system_collection_file(), path("database/syszbcollect_p52.zbc"));
}

TEST_F(collections_test, collections_load_from_their_files) {
    position_count = 3;
    write_bytes("database/syszbcollect_p30.zbc", utf8_to_gbk("<<<号码\r\n百位    z_num1\r\n十位    z_num2\r\n"));
    write_bytes("save/selfzbcollect.zbc", utf8_to_gbk("<<<自定义\r\n和尾 z_hw\r\n"));
    load_system_collections();
    load_user_collection();
    EXPECT_EQ(rows_of(zbcollect.system_groups),
              (std::vector<group_rows>{{"号码", {{"百位", "z_num1"}, {"十位", "z_num2"}}}}));
    EXPECT_EQ(rows_of(zbcollect.user_groups), (std::vector<group_rows>{{"自定义", {{"和尾", "z_hw"}}}}));
    EXPECT_TRUE(notes_.messages.empty());

    // loading again replaces, never appends
    load_system_collections();
    EXPECT_EQ(zbcollect.system_count(), 1);
}

// 单选号码 and 组选号码 fold a draw's digits into one decimal number: offered
// on a digit game, left out where the numbers reach 10 (the file unchanged).
TEST_F(collections_test, the_decimal_number_of_a_draw_is_offered_on_digit_games_only) {
    struct game_case {
        const char* name;
        int positions, extras, low, high;
        std::vector<group_rows> want;
    };
    const std::string text = "<<<号码\r\n单选号码    z_dxhm\r\n和值    z_hz\r\n组选号码    z_zxhm\r\n";
    const game_case games[] = {
        {"福彩3D", 3, 0, 0, 9, {{"号码", {{"单选号码", "z_dxhm"}, {"和值", "z_hz"}, {"组选号码", "z_zxhm"}}}}},
        {"双色球", 6, 1, 1, 33, {{"号码", {{"和值", "z_hz"}}}}},
    };
    const int kept_min = main_min, kept_max = main_max;
    for (const game_case& g : games) {
        SCOPED_TRACE(g.name);
        position_count = g.positions;
        extra_count = g.extras;
        main_min = g.low;
        main_max = g.high;
        write_bytes("database/syszbcollect_p" + std::to_string(g.positions) + std::to_string(g.extras) + ".zbc",
                    utf8_to_gbk(text));
        load_system_collections();
        EXPECT_EQ(rows_of(zbcollect.system_groups), g.want);
        EXPECT_EQ(system_indicator_offered("z_dxhm"), g.high < 10);
        EXPECT_EQ(system_indicator_offered("z_zxhm"), g.high < 10);
        EXPECT_TRUE(system_indicator_offered("z_hz"));
    }
    main_min = kept_min;
    main_max = kept_max;
    position_count = 3;
    extra_count = 0;
}

// The system file of a play way names the positions by their count (百位 in
// every file of three positions, 红号一 in the others); read, they are named
// as the game names them, and a caption that only holds such a word further
// on is the player's.
TEST_F(collections_test, the_positions_of_a_system_file_are_named_as_the_game_names_them) {
    struct game_case {
        const char* name;
        int drawn, positions, extras, low, high;
        const char* site;
        const char* text;
        std::vector<group_rows> want;
    };
    const game_case games[] = {
        {"双色球 前三", 6, 3, 1, 1, 33, "123",
         "<<<号码\r\n百位    z_num1\r\n十位尾数    [q]z_num2_w\r\n副号一    f_num1\r\n我的百位    z_num1+1\r\n",
         {{"号码", {{"红号一", "z_num1"}, {"红号二尾数", "[q]z_num2_w"}, {"副号一", "f_num1"}, {"我的百位", "z_num1+1"}}}}},
        {"福彩3D 后二", 3, 2, 0, 0, 9, "23",
         "<<<号码\r\n红号一    z_num1\r\n红号二遗漏    [q]z_num2yl\r\n主区和值    z_hz\r\n",
         {{"号码", {{"十位", "z_num1"}, {"个位遗漏", "[q]z_num2yl"}, {"主区和值", "z_hz"}}}}},
        {"福彩3D 前二", 3, 2, 0, 0, 9, "12", "<<<号码\r\n红号一    z_num1\r\n红号二    z_num2\r\n",
         {{"号码", {{"百位", "z_num1"}, {"十位", "z_num2"}}}}},
    };
    const int kept_min = main_min, kept_max = main_max, kept_count = main_count;
    for (const game_case& g : games) {
        SCOPED_TRACE(g.name);
        main_count = g.drawn;
        position_count = g.positions;
        extra_count = g.extras;
        main_min = g.low;
        main_max = g.high;
        data_settings.games[current_game].playway_site = g.site;
        write_bytes("database/syszbcollect_p" + std::to_string(g.positions) + std::to_string(g.extras) + ".zbc",
                    utf8_to_gbk(g.text));
        load_system_collections();
        EXPECT_EQ(rows_of(zbcollect.system_groups), g.want);
    }
    data_settings.games[current_game].playway_site.clear();
    main_min = kept_min;
    main_max = kept_max;
    main_count = kept_count;
    position_count = 3;
    extra_count = 0;
}

TEST_F(collections_test, a_missing_collection_file_is_reported_and_leaves_the_other_side) {
    position_count = 3;
    write_bytes("save/selfzbcollect.zbc", utf8_to_gbk("<<<自定义\r\n和尾 z_hw\r\n"));
    zbcollect.system_groups.resize(3);
    load_user_collection();
    load_system_collections();
    load_system_collections();  // read again at a switch: told once
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "缺少系统指标集的相关文件：" + path("database/syszbcollect_p30.zbc"));
    EXPECT_EQ(zbcollect.system_count(), 0);
    EXPECT_EQ(zbcollect.user_count(), 1);

    write_bytes("database/syszbcollect_p30.zbc", utf8_to_gbk("<<<号码\r\n百位    z_num1\r\n"));
    load_system_collections();
    fs::remove(path("save/selfzbcollect.zbc"));
    load_user_collection();
    load_user_collection();
    ASSERT_EQ(notes_.messages.size(), 2u);
    EXPECT_EQ(notes_.messages[1].text, "缺少自定义指标集的相关文件：" + path("save/selfzbcollect.zbc"));
    EXPECT_EQ(zbcollect.user_count(), 0);
    EXPECT_EQ(zbcollect.system_count(), 1);
}

// Before, random bytes read as no groups without a word, and the exit wrote
// the empty collection over the file.
TEST_F(collections_test, a_user_collection_that_is_not_text_is_named_and_not_saved_over) {
    std::string random(200, '\0');
    unsigned v = 7;
    for (char& c : random) c = static_cast<char>((v = v * 1103515245u + 12345u) >> 24);
    write_bytes("save/selfzbcollect.zbc", random);
    load_user_collection();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find(path("save/selfzbcollect.zbc")), std::string::npos)
        << notes_.messages[0].text;
    EXPECT_EQ(zbcollect.user_count(), 0);
    save_user_collection();
    EXPECT_EQ(read_bytes("save/selfzbcollect.zbc"), random);
}

// Before, a cut last line was read as an entry (its name as its formula) or
// as a group named by half a character, without a word, and the exit wrote
// that over the player's file.
TEST_F(collections_test, a_user_collection_cut_in_its_last_line_is_told_once_and_kept_until_changed) {
    const std::string whole = utf8_to_gbk("<<<自定义\r\n和尾    z_hw\r\n");
    const std::string ding = utf8_to_gbk("定");
    struct cut_case {
        const char* name;
        std::string tail;      // the cut last line, as bytes
        std::string told;      // the words of it the message quotes
    };
    const std::vector<cut_case> cases = {
        {"inside an entry, its formula gone", utf8_to_gbk("十位"), "十位"},
        {"inside an entry, in its gap", utf8_to_gbk("个位  "), "个位"},
        {"inside a group's name, half a character", utf8_to_gbk("<<<自") + ding.substr(0, 1), "<<<自"},
    };
    const std::string file = path("save/selfzbcollect.zbc");
    for (const cut_case& c : cases) {
        SCOPED_TRACE(c.name);
        notes_.messages.clear();
        write_bytes("save/selfzbcollect.zbc", whole + c.tail);
        load_user_collection();
        load_user_collection();  // read again at a pack's load: told once
        ASSERT_EQ(notes_.messages.size(), 1u);
        const std::string& told = notes_.messages[0].text;
        EXPECT_NE(told.find(file), std::string::npos) << told;
        EXPECT_NE(told.find("不完整"), std::string::npos) << told;
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        ASSERT_EQ(rows_of(zbcollect.user_groups), (std::vector<group_rows>{{"自定义", {{"和尾", "z_hw"}}}}));
        // the exit of a run that changed nothing writes nothing over it
        save_user_collection();
        EXPECT_EQ(read_bytes("save/selfzbcollect.zbc"), whole + c.tail);
        // the player adds an indicator: the save tells what it drops, then writes
        zbcollect.user_groups[0].add_entry("和值", "z_hz");
        save_user_collection();
        ASSERT_EQ(notes_.messages.size(), 2u);
        EXPECT_NE(notes_.messages[1].text.find(file), std::string::npos) << notes_.messages[1].text;
        EXPECT_NE(notes_.messages[1].text.find(c.told), std::string::npos) << notes_.messages[1].text;
        EXPECT_EQ(read_bytes("save/selfzbcollect.zbc"), whole + utf8_to_gbk("和值    z_hz\r\n"));
    }
}

// A file not read at all is never written over; a change the player made
// then is not lost without a word: the save says so.
TEST_F(collections_test, a_change_to_a_user_collection_that_was_not_read_is_refused_with_a_message) {
    std::string random(200, '\0');
    unsigned v = 11;
    for (char& c : random) c = static_cast<char>((v = v * 1103515245u + 12345u) >> 24);
    write_bytes("save/selfzbcollect.zbc", random);
    load_user_collection();
    zbcollect.user_groups.resize(1);
    zbcollect.user_groups[0].name = "新组";
    try {
        save_user_collection();
        ADD_FAILURE() << "saved over a file that was not read";
    } catch (const io_error& e) {
        EXPECT_NE(std::string(e.what()).find(path("save/selfzbcollect.zbc")), std::string::npos) << e.what();
    }
    EXPECT_EQ(read_bytes("save/selfzbcollect.zbc"), random);
}

TEST_F(collections_test, a_group_over_two_hundred_entries_ends_the_loading_with_a_message) {
    // The loads run while the main window is shown, where nothing catches: the
    // 201st entry must end the reading of that file quietly, not escape.
    position_count = 3;
    std::string text = "<<<first\r\na b\r\n<<<full\r\n";
    for (int i = 1; i <= 201; ++i) text += entry_line(i);
    text += "<<<later\r\nd e\r\n";
    write_bytes("database/syszbcollect_p30.zbc", text);
    write_bytes("save/selfzbcollect.zbc", text);

    zbcollect.user_groups.resize(5);
    ASSERT_NO_THROW(load_system_collections());
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("syszbcollect_p30.zbc"), std::string::npos) << notes_.messages[0].text;
    ASSERT_EQ(zbcollect.system_count(), 2);  // "later" is never reached
    EXPECT_EQ(zbcollect.system_groups[1].count(), 200);
    EXPECT_EQ(zbcollect.system_groups[1].entry(200).code, "z200");
    EXPECT_EQ(zbcollect.user_count(), 5);  // the other side is not touched

    ASSERT_NO_THROW(load_user_collection());
    ASSERT_EQ(notes_.messages.size(), 2u);
    EXPECT_NE(notes_.messages[1].text.find("selfzbcollect.zbc"), std::string::npos) << notes_.messages[1].text;
    ASSERT_EQ(zbcollect.user_count(), 2);
    EXPECT_EQ(zbcollect.user_groups[0].count(), 1);
    EXPECT_EQ(zbcollect.user_groups[1].count(), 200);
    EXPECT_EQ(zbcollect.system_count(), 2);
}

TEST_F(collections_test, the_user_collection_round_trips_byte_for_byte) {
    // hand-written GBK bytes: 乗 is 0x81 0x5C, 億 0x83 0x7C
    const std::string file = "<<<\x81\x5C\xB7\xA8 \xD7\xE9\r\n"  // <<<乗法 组
                             "\xB0\xD9\xCE\xBB    z_num1\r\n"       // 百位    z_num1
                             "\x83\x7C    z_hz\r\n";                // 億    z_hz
    write_bytes("save/selfzbcollect.zbc", file);
    load_user_collection();
    EXPECT_EQ(rows_of(zbcollect.user_groups),
              (std::vector<group_rows>{{"乗法 组", {{"百位", "z_num1"}, {"億", "z_hz"}}}}));
    fs::remove(path("save/selfzbcollect.zbc"));
    save_user_collection();
    EXPECT_EQ(read_bytes("save/selfzbcollect.zbc"), file);
}

TEST_F(collections_test, saving_the_user_collection_creates_its_folder) {
    zbcollect.user_groups.resize(1);
    zbcollect.user_groups[0].name = tricky;
    zbcollect.user_groups[0].add_entry(tricky, std::string("z_num1+") + tricky);
    save_user_collection();
    std::vector<tzbcollect_node> saved = zbcollect.user_groups;
    load_user_collection();
    EXPECT_EQ(zbcollect.user_groups, saved);
}

TEST_F(collections_test, a_missing_lwr_file_is_written_with_the_defaults) {
    lwr_settings.fill(-1);
    load_lwr_settings();
    EXPECT_EQ(read_bytes("save/lwrset.lwr"), "30\r\n3\r\n8\r\n16\r\n0\r\n2\r\n5\r\n1\r\n3\r\n8\r\n0\r\n2\r\n");
    EXPECT_EQ(lwr_settings, (std::array<std::int32_t, 12>{30, 3, 8, 16, 0, 2, 5, 1, 3, 8, 0, 2}));
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(collections_test, lwr_settings_take_the_integer_at_the_start_of_each_line) {
    // a note after a number, with 乗 (second byte "\"), does not disturb the reading
    write_bytes("save/lwrset.lwr", "40 \x81\x5C\r\n4\r\n9\r\n20\r\n1\r\n3\r\n6\r\n2\r\n4\r\n"
                                   "10\tx\r\n-1\r\n  7\r\n");
    load_lwr_settings();
    EXPECT_EQ(lwr_settings, (std::array<std::int32_t, 12>{40, 4, 9, 20, 1, 3, 6, 2, 4, 10, -1, 7}));
    EXPECT_TRUE(notes_.messages.empty());

    save_lwr_settings();
    EXPECT_EQ(read_bytes("save/lwrset.lwr"), "40\r\n4\r\n9\r\n20\r\n1\r\n3\r\n6\r\n2\r\n4\r\n10\r\n-1\r\n7\r\n");
    lwr_settings.fill(0);
    load_lwr_settings();
    EXPECT_EQ(lwr_settings, (std::array<std::int32_t, 12>{40, 4, 9, 20, 1, 3, 6, 2, 4, 10, -1, 7}));
}

TEST_F(collections_test, unreadable_lwr_lines_keep_their_defaults_and_are_reported) {
    // the settings page writes a nine-line file; line 2 holds no number
    write_bytes("save/lwrset.lwr", "30\r\nabc\r\n8\r\n16\r\n0\r\n2\r\n16\r\n0\r\n99999999999\r\n");
    lwr_settings.fill(-1);
    load_lwr_settings();
    EXPECT_EQ(lwr_settings, (std::array<std::int32_t, 12>{30, 3, 8, 16, 0, 2, 16, 0, 3, 8, 0, 2}));
    ASSERT_EQ(notes_.messages.size(), 1u);
    // the file as the user finds it, not the program's own "save\lwrset.lwr"
    EXPECT_NE(notes_.messages[0].text.find(path("save/lwrset.lwr")), std::string::npos) << notes_.messages[0].text;
}

// Before, a FIFO in the file's place was taken for a missing file: the
// defaults were to be written over it, the save refused, and nothing said.
TEST_F(collections_test, a_fifo_in_place_of_the_lwr_file_is_a_load_that_failed) {
    std::filesystem::create_directories(path("save"));
    ASSERT_EQ(::mkfifo(path("save/lwrset.lwr").c_str(), 0600), 0);
    lwr_settings.fill(-1);
    load_lwr_settings();
    EXPECT_EQ(lwr_settings, (std::array<std::int32_t, 12>{30, 3, 8, 16, 0, 2, 5, 1, 3, 8, 0, 2}));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find(path("save/lwrset.lwr")), std::string::npos) << notes_.messages[0].text;
    EXPECT_EQ(notes_.messages[0].text.find("不能保存"), std::string::npos) << notes_.messages[0].text;
    EXPECT_TRUE(std::filesystem::is_fifo(path("save/lwrset.lwr")));
}

// A settings file too large to be one is refused: the defaults stand in and
// a save of this run leaves the file as it was.
TEST_F(collections_test, a_refused_lwr_file_is_not_saved_over) {
    const std::string big = "30\r\n" + std::string(70 * 1024, '7') + "\r\n";
    write_bytes("save/lwrset.lwr", big);
    lwr_settings.fill(-1);
    load_lwr_settings();
    EXPECT_EQ(lwr_settings, (std::array<std::int32_t, 12>{30, 3, 8, 16, 0, 2, 5, 1, 3, 8, 0, 2}));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("lwrset.lwr"), std::string::npos) << notes_.messages[0].text;
    lwr_settings[0] = 40;
    EXPECT_THROW(save_lwr_settings(), io_error);
    EXPECT_EQ(read_bytes("save/lwrset.lwr"), big);
}

TEST(library_line, lines_split_only_at_the_backslash) {
    struct line_case {
        const char* what;
        std::string line;
        std::optional<tzhgl_ssjh_gs_library> entry;
    };
    const line_case cases[] = {
        {"all eight fields", "z_num1+1\\100\\不定位胆码\\定码\\福彩3D\\5\\3\\从1期到9期",
         tzhgl_ssjh_gs_library{"z_num1+1", 100, "不定位胆码", "定码", "福彩3D", "从1期到9期", 5, 3}},
        {"blanks stay", "a b\\100\\t y\\s\\g h\\5\\3\\当前共有 3 个计划",
         tzhgl_ssjh_gs_library{"a b", 100, "t y", "s", "g h", "当前共有 3 个计划", 5, 3}},
        {"a backslash in the history stays", "f\\1\\t\\s\\g\\2\\3\\a\\b\\c",
         tzhgl_ssjh_gs_library{"f", 1, "t", "s", "g", "a\\b\\c", 2, 3}},
        {"empty texts", "\\0\\\\\\\\0\\0\\", tzhgl_ssjh_gs_library{"", 0, "", "", "", "", 0, 0}},
        {"seven fields", "f\\1\\t\\s\\g\\2\\3", std::nullopt},
        {"a word for the value", "f\\x\\t\\s\\g\\2\\3\\h", std::nullopt},
        {"a word for the count", "f\\1\\t\\s\\g\\two\\3\\h", std::nullopt},
        {"a number too large", "f\\1\\t\\s\\g\\2\\99999999999\\h", std::nullopt},
        {"an empty number", "f\\1\\t\\s\\g\\\\3\\h", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_library_line(c.line), c.entry) << c.what;
    EXPECT_EQ(format_library_line({"z_hz", 100, "不定位胆码", "杀码", "排列三", "从 2 期", 4, 6}),
              "z_hz\\100\\不定位胆码\\杀码\\排列三\\4\\6\\从 2 期");
}

TEST_F(collections_test, the_library_round_trips_byte_for_byte) {
    // 乗 (0x81 0x5C) in the plan type and the history: its second byte is "\"
    const std::string file =
        "z_num1+z_num2\\100\\\x81\x5C\\\xB6\xA8\xC2\xEB\\3D\\5\\3\\\xB4\xD3 1 \x81\x5C\r\n"  // ..乗\定码\3D\5\3\从 1 乗
        "a b\\100\\t\\s\\g\\1\\2\\h\r\n";
    write_bytes("save/zhgl_ssjh_gs_library.txt", file);
    load_plan_formula_library();
    ASSERT_EQ(ssjh_gs_library.size(), 2u);
    EXPECT_EQ(ssjh_gs_library[0], (tzhgl_ssjh_gs_library{"z_num1+z_num2", 100, "乗", "定码", "3D", "从 1 乗", 5, 3}));
    EXPECT_EQ(ssjh_gs_library[1].formula, "a b");
    EXPECT_TRUE(notes_.messages.empty());
    fs::remove(path("save/zhgl_ssjh_gs_library.txt"));
    save_plan_formula_library();
    EXPECT_EQ(read_bytes("save/zhgl_ssjh_gs_library.txt"), file);
}

// A library with a line that did not read was rewritten at exit: the good
// entries first, the bad line moved to the end, blank lines dropped, LF made
// CR LF; and "搜索计划公式库文件有误！" named no file.
TEST_F(collections_test, a_library_with_lines_that_do_not_read_keeps_every_line_in_its_place) {
    for (const std::string eol : {"\r\n", "\n"}) {
        SCOPED_TRACE(eol == "\n" ? "LF" : "CR LF");
        const std::string file = "f1\\100\\t\\s\\g\\1\\2\\h1" + eol +  // 1
                                 "broken line \x81\x5C" + eol +       // 2: seven fields short
                                 eol +                                 // 3
                                 "f2\\100\\t\\s\\g\\x\\2\\h2" + eol +  // 4: a word for the count
                                 "f3\\100\\t\\s\\g\\1\\2\\h3" + eol +  // 5
                                 "f5\\100\\t\\s\\g\\1\\2\\h\x01" + eol +  // 6: a control byte
                                 "f6\\100\\t\\s\\g\\1\\2\\h6";           // 7, no line end
        write_bytes("save/zhgl_ssjh_gs_library.txt", file);
        notes_.messages.clear();
        load_plan_formula_library();
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, "搜索计划公式库文件有误！\n文件 " + path("save/zhgl_ssjh_gs_library.txt") +
                                               " 第 2 行读不出（共 3 行读不出）。读不出的行没有载入，在文件中原样保留。");
        ASSERT_EQ(ssjh_gs_library.size(), 3u);
        EXPECT_EQ(ssjh_gs_library[0].formula, "f1");
        EXPECT_EQ(ssjh_gs_library[1].formula, "f3");
        EXPECT_EQ(ssjh_gs_library[2].formula, "f6");
        EXPECT_FALSE(file_refused(plan_formula_library_file()));

        // unchanged: the exit does not write it at all
        struct stat before {};
        ASSERT_EQ(::stat(path("save/zhgl_ssjh_gs_library.txt").c_str(), &before), 0);
        save_plan_formula_library();
        struct stat after {};
        ASSERT_EQ(::stat(path("save/zhgl_ssjh_gs_library.txt").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(read_bytes("save/zhgl_ssjh_gs_library.txt"), file);

        // the user deletes f3 and adds f4: the rest stays where it was
        ssjh_gs_library.erase(ssjh_gs_library.begin() + 1);
        ssjh_gs_library.push_back({"f4", 100, "t", "s", "g", "h4", 1, 2});
        save_plan_formula_library();
        EXPECT_EQ(read_bytes("save/zhgl_ssjh_gs_library.txt"),
                  "f1\\100\\t\\s\\g\\1\\2\\h1" + eol + "broken line \x81\x5C" + eol + eol +
                      "f2\\100\\t\\s\\g\\x\\2\\h2" + eol + "f5\\100\\t\\s\\g\\1\\2\\h\x01" + eol +
                      "f6\\100\\t\\s\\g\\1\\2\\h6" + eol + "f4\\100\\t\\s\\g\\1\\2\\h4" + eol);
        // and a second save of the run works from what the file now holds
        ssjh_gs_library.erase(ssjh_gs_library.begin());
        save_plan_formula_library();
        EXPECT_EQ(read_bytes("save/zhgl_ssjh_gs_library.txt"),
                  "broken line \x81\x5C" + eol + eol + "f2\\100\\t\\s\\g\\x\\2\\h2" + eol +
                      "f5\\100\\t\\s\\g\\1\\2\\h\x01" + eol + "f6\\100\\t\\s\\g\\1\\2\\h6" + eol +
                      "f4\\100\\t\\s\\g\\1\\2\\h4" + eol);
    }
}

// A NUL is a file of another kind, not a line gone wrong: the library is
// refused whole and kept, as every store with a NUL is.
TEST_F(collections_test, a_library_with_a_nul_is_refused_whole_and_kept) {
    const std::string file = std::string("f1\\100\\t\\s\\g\\1\\2\\h1\r\nf2\\100\\t\\s") + '\0' +
                             "\\g\\1\\2\\h2\r\nf3\\100\\t\\s\\g\\1\\2\\h3\r\n";
    ASSERT_NE(file.find('\0'), std::string::npos);
    write_bytes("save/zhgl_ssjh_gs_library.txt", file);
    load_plan_formula_library();
    EXPECT_TRUE(ssjh_gs_library.empty());
    ASSERT_EQ(notes_.messages.size(), 1u);
    const std::string& m = notes_.messages[0].text;
    EXPECT_NE(m.find(path("save/zhgl_ssjh_gs_library.txt")), std::string::npos) << m;
    EXPECT_NE(m.find("第 2 行"), std::string::npos) << m;
    EXPECT_TRUE(file_refused(plan_formula_library_file()));
    // a formula added in the run is not written over the file
    ssjh_gs_library.push_back({"f4", 100, "t", "s", "g", "h4", 1, 2});
    save_plan_formula_library();
    EXPECT_EQ(read_bytes("save/zhgl_ssjh_gs_library.txt"), file);
}

// A writer never writes what its own reader refuses: a group name with a NUL
// or a character GBK lacks, a formula with a NUL, are refused as a save that
// names the file; the file keeps what it held and reads back whole.
TEST_F(collections_test, a_store_is_never_written_in_a_form_its_next_read_refuses) {
    write_bytes("save/selfzbcollect.zbc", "<<<A\r\nx    z_hz\r\n");
    load_user_collection();
    notes_.messages.clear();
    for (const std::string& name : {std::string("\xE7\xBB\x84\0B", 5), std::string("组😀A")}) {
        SCOPED_TRACE(name);
        zbcollect.user_groups.resize(2);
        zbcollect.user_groups[1].name = name;
        try {
            save_user_collection();
            ADD_FAILURE() << "written";
        } catch (const io_error& e) {
            EXPECT_NE(std::string(e.what()).find("未能保存文件 " + user_collection_file() + "：第 3 行"), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(read_bytes("save/selfzbcollect.zbc"), "<<<A\r\nx    z_hz\r\n");
    }
    zbcollect.user_groups.resize(1);
    load_user_collection();
    EXPECT_TRUE(notes_.messages.empty());
    ASSERT_EQ(zbcollect.user_groups.size(), 1u);

    // the library: an entry that would not read back as itself is not written, and the good ones stay
    write_bytes("save/zhgl_ssjh_gs_library.txt", "f1\\100\\t\\s\\g\\1\\2\\h1\r\n");
    load_plan_formula_library();
    for (const std::string& formula :
         {std::string("z_num1\0", 7), std::string("z_num1😀"), std::string("z\nz"), std::string("a\\b")}) {
        SCOPED_TRACE(formula);
        ssjh_gs_library.resize(1);
        ssjh_gs_library.push_back({formula, 100, "t", "s", "g", "h", 1, 2});
        EXPECT_THROW(save_plan_formula_library(), io_error);
        EXPECT_EQ(read_bytes("save/zhgl_ssjh_gs_library.txt"), "f1\\100\\t\\s\\g\\1\\2\\h1\r\n");
    }
    ssjh_gs_library.resize(1);
    ssjh_gs_library.push_back({"z_num1", 100, "t", "s", "g", "h", 1, 2});
    save_plan_formula_library();
    load_plan_formula_library();
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_EQ(ssjh_gs_library.size(), 2u);
}

TEST_F(collections_test, a_missing_library_gives_an_empty_library) {
    ssjh_gs_library.push_back({});
    ssjh_gs_library_lines.push_back({"old\r\n", false});
    load_plan_formula_library();
    EXPECT_TRUE(ssjh_gs_library.empty());
    EXPECT_TRUE(ssjh_gs_library_lines.empty());
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_FALSE(fs::exists(path("save/zhgl_ssjh_gs_library.txt")));
}

// The numbers of `digits` digits whose digits never fall, by their definition.
std::vector<std::int32_t> non_falling(int digits) {
    std::vector<std::int32_t> kept;
    int top = 1;
    for (int i = 0; i < digits; ++i) top *= 10;
    for (int v = 0; v < top; ++v) {
        std::string s = std::to_string(v);
        s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
        if (std::ranges::is_sorted(s)) kept.push_back(v);
    }
    return kept;
}

TEST_F(collections_test, ordinals_map_to_numbers_with_non_falling_digits) {
    position_count = 3;
    std::vector<std::int32_t> list = {1, 2, 10, 11, 12, 55, 220};
    map_to_sorted_digit_numbers(list);
    EXPECT_EQ(list, (std::vector<std::int32_t>{0, 1, 9, 11, 12, 99, 999}));

    // every one of the 220 ordinals; elements past the 220th are left alone
    std::vector<std::int32_t> all(225);
    std::iota(all.begin(), all.begin() + 220, 1);
    std::fill(all.begin() + 220, all.end(), 5000);
    map_to_sorted_digit_numbers(all);
    std::vector<std::int32_t> expected = non_falling(3);
    ASSERT_EQ(expected.size(), 220u);
    expected.resize(225, 5000);
    EXPECT_EQ(all, expected);

    for (int digits : {1, 2, 4, 5}) {
        position_count = digits;
        std::vector<std::int32_t> kept = non_falling(digits);
        std::vector<std::int32_t> ords(kept.size());
        std::iota(ords.begin(), ords.end(), 1);
        map_to_sorted_digit_numbers(ords);
        EXPECT_EQ(ords, kept) << digits << " positions";
    }
}

TEST_F(collections_test, an_ordinal_outside_the_kept_numbers_is_a_range_error) {
    position_count = 3;
    for (std::int32_t bad : {0, 221, -1}) {
        std::vector<std::int32_t> list = {5, bad};
        EXPECT_THROW(map_to_sorted_digit_numbers(list), range_error) << bad;
        EXPECT_EQ(list, (std::vector<std::int32_t>{5, bad}));  // nothing half-mapped
    }
    position_count = 0;
    std::vector<std::int32_t> list = {1};
    EXPECT_THROW(map_to_sorted_digit_numbers(list), range_error);
}

class delete_folder_test : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        std::string pattern = (fs::temp_directory_path() / "luvaro-outside-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        outside_ = pattern;
        std::ofstream(outside_ / "keep.txt") << "keep";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(outside_, ec);
        program_folder_test::TearDown();
    }
    bool outside_intact() const { return fs::exists(outside_ / "keep.txt"); }
    fs::path outside_;
};

TEST_F(delete_folder_test, a_folder_is_emptied_and_removed_without_following_links) {
    write_bytes("updt/a.dat", "a");
    write_bytes("updt/sub/deeper/b.dat", "b");
    ::chmod(path("updt/a.dat").c_str(), 0444);  // read-only files go too
    fs::create_directory_symlink(outside_, path("updt/link_to_folder"));
    fs::create_symlink(outside_ / "keep.txt", path("updt/link_to_file"));
    EXPECT_TRUE(delete_folder_files(program_folder + "updt"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(path("updt"))));
    EXPECT_TRUE(outside_intact());
    EXPECT_TRUE(fs::exists(path("")));
}

TEST_F(delete_folder_test, backslash_and_relative_paths_name_the_same_folder) {
    write_bytes("updt/a.dat", "a");
    EXPECT_TRUE(delete_folder_files(program_folder + "updt\\"));
    EXPECT_FALSE(fs::exists(path("updt")));
    write_bytes("updt/a.dat", "a");
    EXPECT_TRUE(delete_folder_files("updt"));
    EXPECT_FALSE(fs::exists(path("updt")));
}

TEST_F(delete_folder_test, dangerous_paths_are_refused) {
    write_bytes("save/user.txt", "mine");
    fs::create_directory_symlink(outside_, path("updt"));
    fs::create_directories(path("a"));
    const std::string refused[] = {
        "",
        "   ",
        program_folder,
        program_folder + ".",
        outside_.string(),
        program_folder + "updt",        // a link to a folder outside
        program_folder + "a/../..",     // climbs out
        program_folder + "missing",
        program_folder + "save/user.txt",  // a file, not a folder
    };
    for (const std::string& p : refused) EXPECT_FALSE(delete_folder_files(p)) << "'" << p << "'";
    EXPECT_TRUE(outside_intact());
    EXPECT_EQ(read_bytes("save/user.txt"), "mine");
    EXPECT_TRUE(fs::is_symlink(path("updt")));
}

TEST_F(delete_folder_test, an_entry_that_is_not_a_file_stays_with_its_folder) {
    write_bytes("updt/a.dat", "a");
    ASSERT_EQ(::mkfifo(path("updt/pipe").c_str(), 0600), 0);
    EXPECT_FALSE(delete_folder_files(program_folder + "updt"));
    EXPECT_FALSE(fs::exists(path("updt/a.dat")));
    EXPECT_TRUE(fs::exists(path("updt/pipe")));
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

// Each working position is named after the place of the drawn number its
// play way takes it from, worked by hand: "23" takes 十位 and 个位 of a
// three-digit draw, so z_num1 is 十位; "246" takes a lotto's second, fourth
// and sixth red.
TEST_F(collections_test, the_working_positions_are_named_by_the_places_their_play_way_takes) {
    struct play_way_case {
        const char* name;
        int drawn, low, high;
        const char* site;
        std::vector<std::string> names, short_names;
    };
    const play_way_case cases[] = {
        {"福彩3D 后二", 3, 0, 9, "23", {"十位", "个位"}, {"十位", "个位"}},
        {"福彩3D 百个", 3, 0, 9, "13", {"百位", "个位"}, {"百位", "个位"}},
        {"福彩3D 原始", 3, 0, 9, "123", {"百位", "十位", "个位"}, {"百位", "十位", "个位"}},
        {"双色球 二四六", 6, 1, 33, "246", {"红号二", "红号四", "红号六"}, {"红2", "红4", "红6"}},
    };
    const int kept_min = main_min, kept_max = main_max, kept_count = main_count;
    for (const play_way_case& c : cases) {
        SCOPED_TRACE(c.name);
        main_count = c.drawn;
        main_min = c.low;
        main_max = c.high;
        position_count = static_cast<int>(std::string_view(c.site).size());
        data_settings.games[current_game].playway_site = c.site;
        std::vector<std::string> names, short_names, codes, want_codes;
        for (const game_position& p : game_positions()) {
            names.push_back(p.name);
            short_names.push_back(p.short_name);
            codes.push_back(p.code);
            want_codes.push_back("z_num" + std::to_string(p.k));
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(short_names, c.short_names);
        ASSERT_EQ(codes.size(), c.names.size());
        EXPECT_EQ(codes.front(), "z_num1");
        EXPECT_EQ(codes, want_codes);
        EXPECT_EQ(game_position_names(), c.names);
    }
    data_settings.games[current_game].playway_site.clear();
    main_min = kept_min;
    main_max = kept_max;
    main_count = kept_count;
    position_count = 3;
}

}  // namespace
}  // namespace luvaro
