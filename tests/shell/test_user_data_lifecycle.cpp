/*
 * Takes the program from start-up through game switches, play-way changes and the exit in a copy
 * of the shipped folder, and checks what memory and the files under save hold afterwards. The
 * fixture only copies the folder in SetUp; a test calls start() itself, so that it can plant store
 * files or take the folder lock first. The steps share globals such as mlszh_fa_list, ssjh_items
 * and chart_system, which the tests edit directly. A switch or a new play way refills those
 * globals, so an edit must be saved before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "platform/folder_lock.h"
#include "platform/text_codec.h"
#include "shell/chart_system.h"
#include "shell/game_switch.h"
#include "shell/shell_fixture.h"
#include "shell/startup.h"
#include "shell/user_data_stores.h"

using namespace luvaro;

namespace {

// A window that fetches no notice and notes how many schemes were in memory
// when the game-change message came.
class quiet_window final : public start_up_window, public change_receiver {
public:
    void start_notice_fetch(const std::string&, long) override {}
    void receive(change_message m) override {
        // The size is taken at the moment of the message: if the schemes were loaded only
        // afterwards, a 0 would be noted here instead of the 1 that the start-up test expects.
        if (m == WM_GAMECHANGED) schemes_at_game_change.push_back(mlszh_fa_list.size());
    }
    std::vector<std::size_t> schemes_at_game_change;
};

tmlszh_fa named_scheme(const std::string& name) {
    tmlszh_fa fa;
    fa.fa_name = name;
    return fa;
}

// The shipped program folder (福彩3D first), started up.
class UserDataLifecycle : public test::shell_folder_test {
protected:
    void SetUp() override {
        shell_folder_test::SetUp();
        std::filesystem::copy(test::shipped_file(""), home_, std::filesystem::copy_options::recursive);
    }
    // The window is attached before startup_show, so that it already receives broadcasts when the
    // game-change message goes out.
    void start() {
        startup_create_state();
        screen_width = 1280;
        change_broadcast.attach(receiver_slot::main, &window_);
        startup_show(window_);
    }
    quiet_window window_;
};

}  // namespace

TEST_F(UserDataLifecycle, StartUpReadsTheStoresBeforeTheGameChangeAndTheChartSystemOfThePlayWay) {
    write_bytes("save/predict_xml_file_30.xml",
                "<?xml version=\"1.0\" encoding=\"GB2312\"?><predict><cpstyle><cp0><mls><mlszh_fa0 "
                "str_fa_name=\"a\"/></mls></cp0></cpstyle></predict>");
    write_bytes("save/vergrid_p30.vg",
                "<?xml version=\"1.0\" encoding=\"GB2312\"?><ver_grid><grid_class0 str_grid_class_mm=\"k\"/></ver_grid>");
    start();
    EXPECT_EQ(chart_system->class_count, 1);
    EXPECT_EQ(predict_store_file, path("save/predict_xml_file_30.xml"));
    // One entry of value 1 says two things: the message came exactly once, and the planted scheme
    // was in memory by then.
    EXPECT_EQ(window_.schemes_at_game_change, std::vector<std::size_t>{1});
    EXPECT_TRUE(std::filesystem::exists(path("save/zhgl_xml_file.xml")));
}

TEST_F(UserDataLifecycle, AGameSwitchSavesTheOldBranchesAndReadsTheNewOnes) {
    start();
    mlszh_fa_list = {named_scheme("福彩")};
    ssjh_items.items[0].str_ssjh_mm = "福彩计划";
    // The save has to come before switch_game, which replaces the lists with those of game 1, as
    // the two empty checks below show.
    save_game_before_switch();
    ASSERT_TRUE(switch_game(1, {}));
    EXPECT_TRUE(mlszh_fa_list.empty());
    EXPECT_TRUE(ssjh_items.items[0].str_ssjh_mm.empty());
    // Another scheme is saved under game 1 before going back, so the last checks also show that
    // this save left the branch of game 0 alone.
    mlszh_fa_list = {named_scheme("排列")};
    save_game_before_switch();
    ASSERT_TRUE(switch_game(0, {}));
    ASSERT_EQ(mlszh_fa_list.size(), 1u);
    EXPECT_EQ(mlszh_fa_list[0].fa_name, "福彩");
    EXPECT_EQ(ssjh_items.items[0].str_ssjh_mm, "福彩计划");
}

TEST_F(UserDataLifecycle, TheExitSavesTheStoresAndTheChartSystem) {
    start();
    mlszh_fa_list = {named_scheme("留存")};
    ssjh_items.items[0].str_ssjh_mm = "计划";
    chart_system->class_names[0] = "分类";
    chart_system->class_count = 1;
    save_game_on_exit();
    // The stores are written in GBK, so their bytes are converted before they are searched for the
    // UTF-8 text of this source.
    EXPECT_NE(gbk_to_utf8(read_bytes("save/predict_xml_file_30.xml")).find("str_fa_name=\"留存\""), std::string::npos);
    EXPECT_NE(gbk_to_utf8(read_bytes("save/zhgl_xml_file.xml")).find("str_ssjh_mm=\"计划\""), std::string::npos);
    EXPECT_NE(gbk_to_utf8(read_bytes("save/vergrid_p30.vg")).find("str_grid_class_mm=\"分类\""), std::string::npos);
}

TEST_F(UserDataLifecycle, AReadOnlyRunLeavesTheFilesAsTheyWere) {
    const std::string vg = "<?xml version=\"1.0\" encoding=\"GB2312\"?><ver_grid/>";
    write_bytes("save/vergrid_p30.vg", vg);
    // The lock is taken before start(), because start-up is where the run becomes read-only. The
    // object lives to the end of the test, so the folder stays held during the exit save too.
    folder_lock other;
    ASSERT_EQ(other.acquire(home_), folder_access::writable);  // another program holds the folder
    start();
    ASSERT_TRUE(read_only());
    // Loading normally creates a missing scheme file, so this is checked before the exit save as
    // well as after it.
    EXPECT_FALSE(std::filesystem::exists(path("save/predict_xml_file_30.xml")));
    chart_system->class_count = 1;
    mlszh_fa_list = {named_scheme("x")};
    save_game_on_exit();
    EXPECT_EQ(read_bytes("save/vergrid_p30.vg"), vg);
    EXPECT_FALSE(std::filesystem::exists(path("save/predict_xml_file_30.xml")));
    // The read-only state is global and would otherwise carry over into later tests.
    clear_read_only();
}

TEST_F(UserDataLifecycle, APlayWayOfAnotherSizeReadsItsOwnChartsSchemesAndPlans) {
    start();
    chart_system->class_names[0] = "三位";
    chart_system->class_count = 1;
    mlszh_fa_list = {named_scheme("三位方案")};
    ssjh_items.items[0].str_ssjh_mm = "三位计划";
    SaveGameChartSystem();
    save_game_before_switch();

    // With two positions the scheme and chart files change from suffix 30 to suffix 20, while the
    // plans stay in their one file under a branch for each position count.
    ASSERT_EQ(apply_playway("后二", "32", {}), "");
    EXPECT_EQ(chart_system->class_count, 0);
    EXPECT_TRUE(mlszh_fa_list.empty());
    EXPECT_TRUE(ssjh_items.items[0].str_ssjh_mm.empty());
    EXPECT_EQ(predict_store_file, path("save/predict_xml_file_20.xml"));
    save_game_on_exit();  // the two-position files get nothing of the three-position ones
    EXPECT_NE(gbk_to_utf8(read_bytes("save/vergrid_p30.vg")).find("三位"), std::string::npos);
    EXPECT_EQ(gbk_to_utf8(read_bytes("save/vergrid_p20.vg")).find("三位"), std::string::npos);

    // Back at three positions, the values saved before the change must return, which they could
    // not if the exit save above had gone into the old places.
    ASSERT_EQ(apply_playway("原始", "123", {}), "");
    EXPECT_EQ(chart_system->class_names[0], "三位");
    ASSERT_EQ(mlszh_fa_list.size(), 1u);
    EXPECT_EQ(ssjh_items.items[0].str_ssjh_mm, "三位计划");
}

// Before, a refused magic-kill store left the saves pointed at
// save/predict_xml_file.xml, which every save then wrote.
TEST_F(UserDataLifecycle, ARefusedMagicKillStoreIsNamedAndNoSaveWritesAnotherStore) {
    // Neither predict nor cpstyle is closed, so this is not well-formed XML and the load at
    // start-up has to refuse it.
    const std::string broken = "<?xml version=\"1.0\" encoding=\"GB2312\"?><predict><cpstyle>";
    write_bytes("save/predict_xml_file_30.xml", broken);
    start();
    std::size_t naming = 0;
    // Each comparison adds 0 or 1, so naming counts the messages that hold the path. Other
    // messages may be present, but the refused file must be named once and not again.
    for (const auto& m : notes_.messages) naming += m.text.find(path("save/predict_xml_file_30.xml")) != std::string::npos;
    EXPECT_EQ(naming, 1u);
    mlszh_fa_list = {named_scheme("x")};
    EXPECT_FALSE(SavePredictSchemes());
    save_game_on_exit();
    EXPECT_EQ(read_bytes("save/predict_xml_file_30.xml"), broken);
    EXPECT_FALSE(std::filesystem::exists(path("save/predict_xml_file.xml")));
}
