#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/collections.h"
#include "data/data_globals.h"
#include "data/working_history.h"
#include "platform/errors.h"
#include "shell/game_switch.h"
#include "shell/shell_fixture.h"
#include "shell/startup.h"

using namespace luvaro;

namespace {

// What a receiver saw: the message and the state of the program right then.
struct heard {
    change_message message;
    int game;
    std::int32_t positions;
    std::int32_t raw_count;
};

class recorder final : public change_receiver {
public:
    void receive(change_message m) override {
        log.push_back({m, current_game, position_count, raw_draw_data.RecordCount()});
    }
    std::vector<change_message> messages() const {
        std::vector<change_message> out;
        for (const heard& h : log) out.push_back(h.message);
        return out;
    }
    std::vector<heard> log;
};

std::vector<std::int32_t> fields(const t_s_dm& t, std::int32_t r, int last) {
    std::vector<std::int32_t> out;
    for (int i = 0; i <= last; ++i) out.push_back(t.Record(r).fields[static_cast<std::size_t>(i)]);
    return out;
}

bool has_group(const std::vector<tzbcollect_node>& groups, const std::string& name) {
    for (const auto& g : groups)
        if (g.name == name) return true;
    return false;
}

// The shipped program folder (福彩3D, 体彩排列三, 双色球), started up.
class GameSwitch : public test::shell_folder_test {
protected:
    void SetUp() override {
        shell_folder_test::SetUp();
        std::filesystem::copy(test::shipped_file(""), home_, std::filesystem::copy_options::recursive);
        startup_create_state();
        load_system_collections();
        change_broadcast.attach(receiver_slot::main, &heard_);
        status_runs_ = 0;
    }
    // The status link's refresh; it records how many messages had gone out
    // before it ran.
    std::function<void()> status() {
        return [this] {
            ++status_runs_;
            heard_before_status_.push_back(heard_.log.size());
        };
    }

    recorder heard_;
    int status_runs_ = 0;
    std::vector<std::size_t> heard_before_status_;
};

}  // namespace

TEST_F(GameSwitch, From3DToTheLottoReloadsItsHistoryAndBroadcastsGameDataSettings) {
    ASSERT_EQ(game_table[current_game].name, "福彩3D");
    ASSERT_EQ(position_count, 3);
    save_game_before_switch();
    ASSERT_TRUE(switch_game(2, status()));

    EXPECT_EQ(current_game, 2);
    EXPECT_EQ(game_table[2].name, "双色球");
    EXPECT_EQ(main_count, 6);
    EXPECT_EQ(extra_count, 1);
    EXPECT_EQ(main_max, 33);
    EXPECT_EQ(game_table[2].extra_label, "蓝号");
    EXPECT_EQ(raw_draw_data.GetFileName(), path("database/basedata2.rec"));
    EXPECT_EQ(raw_draw_data.RecordCount(), 3492);
    EXPECT_EQ(position_count, 6);
    ASSERT_EQ(working_draw_data.RecordCount(), 3492);
    // The newest draw, 2026095: 4 6 14 21 22 33, blue 16; the working history
    // stands on it.
    EXPECT_EQ(fields(working_draw_data, 3492, 7), (std::vector<std::int32_t>{2026095, 4, 6, 14, 21, 22, 33, 16}));
    EXPECT_EQ(working_draw_data.RecNo(), 3492);
    // The system indicators of 6 positions and 1 extra number: the numbers
    // group holds the six numbers, their tails and the extra number, then the
    // largest, smallest and middle number; the draw read as one decimal
    // number (单选号码, 组选号码) is a digit game's and is left out.
    ASSERT_TRUE(has_group(zbcollect.system_groups, "号码"));
    EXPECT_EQ(zbcollect.system_groups[0].count(), 13 + 3);
    EXPECT_EQ(zbcollect.system_groups[0].entry(13).code, "f_num1");
    // 双色球 calls its extra number 蓝号, in the tree as everywhere.
    EXPECT_EQ(zbcollect.system_groups[0].entry(13).caption, "蓝号");
    for (const tzbcollect_node& g : zbcollect.system_groups)
        for (const auto& e : g.entries) EXPECT_EQ(e.caption.find("副号"), std::string::npos) << e.caption;

    EXPECT_EQ(heard_before_status_, std::vector<std::size_t>{0});  // the link first, then the messages
    ASSERT_EQ(heard_.messages(), (std::vector<change_message>{WM_GAMECHANGED, WM_DATACHANGED, WM_SETTINGSLOADED}));
    // Every receiver already finds the new game in place.
    EXPECT_EQ(heard_.log[0].game, 2);
    EXPECT_EQ(heard_.log[0].positions, 6);
    EXPECT_EQ(heard_.log[0].raw_count, 3492);
    EXPECT_EQ(data_settings.current_game_index, 2);
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(GameSwitch, EditsOfTheHistoryAreSavedBeforeTheSwitch) {
    const std::int32_t before = raw_draw_data.RecordCount();
    raw_draw_data.SetRecNo(1);
    raw_draw_data.Delete(false);
    save_game_before_switch();
    ASSERT_TRUE(switch_game(1, status()));
    EXPECT_EQ(game_table[current_game].name, "体彩排列三");
    ASSERT_TRUE(switch_game(0, status()));
    EXPECT_EQ(raw_draw_data.RecordCount(), before - 1);
    // The first draw of the shipped 福彩3D history, 2002001, is gone.
    EXPECT_NE(raw_draw_data.Record(1).fields[0], 2002001);
}

// An empty history is saved empty: no placeholder record goes into the file,
// and the game starts again from it.
TEST_F(GameSwitch, AnEmptyHistoryIsSavedEmptyAndStartsAgain) {
    ASSERT_TRUE(switch_game(5, status()));  // no draw file yet: created empty
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    save_game_before_switch();
    EXPECT_EQ(read_bytes("database/basedata5.rec"), "");
    ASSERT_TRUE(switch_game(0, status()));
    ASSERT_TRUE(switch_game(5, status()));
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    // The default slot 5 has 6 main numbers: the working history holds its
    // one placeholder draw in memory.
    ASSERT_EQ(working_draw_data.RecordCount(), 1);
    EXPECT_EQ(fields(working_draw_data, 1, 7), (std::vector<std::int32_t>{1, 1, 2, 3, 4, 5, 6, 0}));
}

TEST_F(GameSwitch, AHistoryThatCannotBeSavedStopsTheCommand) {
    // The draw file's folder has gone: the save fails and says so.
    raw_draw_data.SetFileName(path("gone/basedata0.rec"));
    EXPECT_THROW(save_game_before_switch(), io_error);
    EXPECT_FALSE(std::filesystem::exists(path("gone")));
}

// A draw file that is there but cannot be read is taken as at start-up: the
// game runs with an empty history, the file stays as it is, and switching
// back to the game tells nothing more.
TEST_F(GameSwitch, ADrawFileThatCannotBeReadRunsTheGameEmptyAndIsToldOnce) {
    const std::string folder = path("database/basedata3.rec");
    std::filesystem::create_directories(folder);  // a folder where the file should be
    const auto naming = [&] {
        std::size_t n = 0;
        for (const auto& m : notes_.messages)
            if (m.text.find(folder) != std::string::npos && m.text.find("不是普通文件") != std::string::npos) ++n;
        return n;
    };
    EXPECT_TRUE(switch_game(3, status()));
    EXPECT_EQ(current_game, 3);
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    EXPECT_EQ(raw_draw_data.GetFileName(), folder);
    EXPECT_EQ(status_runs_, 1);
    EXPECT_EQ(naming(), 1u);
    ASSERT_TRUE(switch_game(0, status()));
    EXPECT_TRUE(switch_game(3, status()));
    EXPECT_EQ(naming(), 1u);
    ASSERT_TRUE(switch_game(0, status()));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_THROW(switch_game(21, status()), range_error);
}

TEST_F(GameSwitch, APlayWayIsStoredAndTheWorkingHistoryFollowsIt) {
    // 福彩3D's newest draw 2026221 is 2 9 6.
    EXPECT_EQ(apply_playway(" 后二 ", "32", status()), "");
    EXPECT_EQ(data_settings.games[0].playway_name, "后二");
    EXPECT_EQ(data_settings.games[0].playway_site, "32");
    EXPECT_EQ(position_count, 2);
    const std::int32_t last = working_draw_data.RecordCount();
    EXPECT_EQ(fields(working_draw_data, last, 2), (std::vector<std::int32_t>{2026221, 6, 9}));
    EXPECT_EQ(status_runs_, 1);
    // Two positions need the system indicators of two positions.
    EXPECT_EQ(heard_.messages(), (std::vector<change_message>{WM_GAMECHANGED, WM_DATACHANGED, WM_SETTINGSLOADED}));
    EXPECT_EQ(zbcollect.system_groups[0].count(), 4 + 5);  // two numbers and their tails, and the five of the draw

    // 福彩3D names a position by the place it takes: 个位 and 十位 of "32"
    EXPECT_EQ(zbcollect.system_groups[0].entries[0].caption, "个位");
    EXPECT_EQ(zbcollect.system_groups[0].entries[2].caption, "十位");

    // The same number of positions keeps the indicators, named anew for the
    // places now taken ("21": 十位 and 百位).
    heard_.log.clear();
    EXPECT_EQ(apply_playway("反序", "21", status()), "");
    EXPECT_EQ(fields(working_draw_data, last, 2), (std::vector<std::int32_t>{2026221, 9, 2}));
    EXPECT_EQ(heard_.messages(), (std::vector<change_message>{WM_GAMECHANGED, WM_DATACHANGED, WM_SETTINGSLOADED}));
    EXPECT_EQ(zbcollect.system_groups[0].count(), 4 + 5);
    EXPECT_EQ(zbcollect.system_groups[0].entries[0].caption, "十位");
    EXPECT_EQ(zbcollect.system_groups[0].entries[2].caption, "百位");

    // The same positions again: nothing to read anew, G then D only.
    heard_.log.clear();
    EXPECT_EQ(apply_playway("反序二", "21", status()), "");
    EXPECT_EQ(heard_.messages(), (std::vector<change_message>{WM_GAMECHANGED, WM_DATACHANGED}));
}

TEST_F(GameSwitch, ABadPositionStringChangesNothing) {
    const tcpdatainfotype before = data_settings.games[0];
    for (const char* site : {"", "1a", "12345678"}) {
        EXPECT_FALSE(apply_playway("坏的", site, status()).empty()) << site;
        EXPECT_EQ(data_settings.games[0], before);
        EXPECT_EQ(position_count, 3);
    }
    EXPECT_TRUE(heard_.log.empty());
    EXPECT_EQ(status_runs_, 0);
}

TEST_F(GameSwitch, GroupOrderSortsEveryDrawAndTheDrawnOrderComesBack) {
    const std::int32_t last = working_draw_data.RecordCount();
    apply_arrangement(true, status());
    EXPECT_EQ(data_settings.games[0].arrangement_style, 1);
    EXPECT_EQ(fields(working_draw_data, last, 3), (std::vector<std::int32_t>{2026221, 2, 6, 9}));
    // The first draw 2002001 was 0 7 3.
    EXPECT_EQ(fields(working_draw_data, 1, 3), (std::vector<std::int32_t>{2002001, 0, 3, 7}));
    EXPECT_EQ(heard_.messages(), (std::vector<change_message>{WM_GAMECHANGED, WM_DATACHANGED}));
    apply_arrangement(false, status());
    EXPECT_EQ(data_settings.games[0].arrangement_style, 0);
    EXPECT_EQ(fields(working_draw_data, last, 3), (std::vector<std::int32_t>{2026221, 2, 9, 6}));
    EXPECT_EQ(status_runs_, 2);
}

TEST_F(GameSwitch, AnArrangementThatCannotBeBuiltIsPutBack) {
    data_settings.games[0].playway_site = "1x3";  // damaged settings file
    EXPECT_THROW(apply_arrangement(true, status()), convert_error);
    EXPECT_EQ(data_settings.games[0].arrangement_style, 0);
    EXPECT_TRUE(heard_.log.empty());
}
