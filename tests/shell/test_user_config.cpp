#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/collections.h"
#include "data/data_globals.h"
#include "data/data_settings.h"
#include "platform/folder_lock.h"
#include "platform/text_codec.h"
#include "platform/write_probe.h"
#include "shell/alarms.h"
#include "shell/chart_system.h"
#include "shell/game_switch.h"
#include "shell/shell_globals.h"
#include "shell/shell_fixture.h"
#include "shell/startup.h"
#include "shell/user_config.h"
#include "shell/user_config_pack.h"
#include "shell/user_data_stores.h"
#include "shell/window_placement.h"

using namespace luvaro;

namespace {

using test::files_below;

// Notes the change messages in the order they come.
class message_log final : public start_up_window, public change_receiver {
public:
    void start_notice_fetch(const std::string&, long) override {}
    void receive(change_message m) override { heard.push_back(m); }
    std::vector<change_message> heard;
};

const char* const panel_file_text =
    "[tdsh]\r\ni_hmsh_fa=0\r\ni_hmsh_gsgs=8\r\ni_hmsh_lbxs=0\r\ni_hmtd_fa=0\r\ni_hmtd_gsgs=8\r\ni_hmtd_lbxs=0\r\n"
    "i_lmsh_fa=0\r\ni_lmsh_gsgs=8\r\ni_lmsh_lbxs=0\r\ni_fqtd_fa=0\r\ni_fqtd_gsgs=8\r\ni_fqtd_lbxs=0\r\n"
    "i_hmsw_fa=0\r\ni_hmsw_gsgs=8\r\ni_hmsw_lbxs=0\r\ni_xtjs_fa=0\r\ni_xtjs_gsgs=8\r\ni_xtjs_lbxs=0\r\n"
    "i_ddtj_fa=0\r\ni_ddtj_gsgs=50\r\ni_selfsh_fa=0\r\ni_selfsh_gsgs=8\r\ni_selfsh_lbxs=0\r\n";

class PanelSettings : public test::shell_folder_test {};

// The shipped program folder, started up, with the messages noted.
class UserConfiguration : public test::shell_folder_test {
protected:
    void SetUp() override {
        shell_folder_test::SetUp();
        std::filesystem::copy(test::shipped_file(""), home_, std::filesystem::copy_options::recursive);
        startup_create_state();
        screen_width = 1280;
        change_broadcast.attach(receiver_slot::main, &log_);
        startup_show(log_);
        log_.heard.clear();
        // beside the program folder, named after it, so concurrent runs never share it
        std::filesystem::path home = home_;
        if (!home.has_filename()) home = home.parent_path();
        pack_ = (home.parent_path() / (home.filename().string() + "-config.sst")).string();
    }
    void TearDown() override {
        std::filesystem::remove(pack_);
        shell_folder_test::TearDown();
    }
    message_log log_;
    std::string pack_;
};

}  // namespace

TEST_F(PanelSettings, AMissingFileGivesTheDefaultsAndTheSaveWritesTheKeysInOrder) {
    tdsh_panel_settings.fill(77);
    LoadPanelSettings();
    const panel_settings expected{0, 8, 0, 0, 8, 0, 0, 8, 0, 0, 8, 0, 0, 8, 0, 0, 8, 0, 0, 50, 0, 8, 0};
    EXPECT_EQ(tdsh_panel_settings, expected);
    EXPECT_TRUE(notes_.messages.empty());
    SavePanelSettings();
    EXPECT_EQ(read_bytes("save/control.ini"), panel_file_text);
}

TEST_F(PanelSettings, ValuesAreReadBackAndOtherContentOfTheFileStays) {
    write_bytes("save/control.ini", "; mine\r\n[tdsh]\r\ni_ddtj_gsgs=30\r\ni_selfsh_lbxs=2\r\n[other]\r\nx=1\r\n");
    LoadPanelSettings();
    EXPECT_EQ(tdsh_panel_settings[19], 30);
    EXPECT_EQ(tdsh_panel_settings[22], 2);
    EXPECT_EQ(tdsh_panel_settings[1], 8);
    tdsh_panel_settings[0] = 3;
    SavePanelSettings();
    const std::string text = read_bytes("save/control.ini");
    EXPECT_EQ(text.rfind("; mine\r\n[tdsh]\r\ni_ddtj_gsgs=30\r\ni_selfsh_lbxs=2\r\ni_hmsh_fa=3\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("[other]\r\nx=1\r\n"), std::string::npos);
    tdsh_panel_settings = default_panel_settings();
    LoadPanelSettings();
    EXPECT_EQ(tdsh_panel_settings[0], 3);
    EXPECT_EQ(tdsh_panel_settings[19], 30);
}

TEST_F(PanelSettings, AFileThatCannotBeWrittenIsReportedOnceAndTheCallerGoesOn) {
    std::filesystem::create_directories(path("save/control.ini"));  // a folder in the file's place
    SavePanelSettings();
    ASSERT_EQ(message_texts().size(), 1u);
    EXPECT_EQ(message_texts()[0].rfind(std::string(panel_write_error_text) + "\n", 0), 0u) << message_texts()[0];
    EXPECT_NE(message_texts()[0].find(path("save/control.ini")), std::string::npos) << message_texts()[0];
    EXPECT_TRUE(std::filesystem::is_directory(path("save/control.ini")));
}

// Before, every one of these said only "读入窗体参数时出现错误！" (or
// nothing), and the exit wrote its keys after the damage, which every later
// start refused again. The damage goes aside as the .damaged copy, named in
// the message, and the next save writes the file clean.
TEST_F(PanelSettings, AFileThatIsNotSettingsIsNamedKeptAsideAndWrittenClean) {
    std::string random(300, '\0');
    unsigned v = 69;
    for (char& c : random) c = static_cast<char>((v = v * 1103515245u + 12345u) >> 24);
    const std::string nul_line = std::string("[tdsh]\r\ni_hmsh_fa=3\r\nx") + '\0' + "y\r\n";
    for (const std::string& bytes : {random, nul_line}) {
        write_bytes("save/control.ini", bytes);
        tdsh_panel_settings.fill(77);
        notes_.messages.clear();
        LoadPanelSettings();
        EXPECT_EQ(tdsh_panel_settings[0], 77);  // the values stay as they were
        ASSERT_EQ(message_texts().size(), 1u);
        EXPECT_EQ(message_texts()[0].rfind(panel_read_error_text, 0), 0u) << message_texts()[0];
        EXPECT_NE(message_texts()[0].find(path("save/control.ini")), std::string::npos) << message_texts()[0];
        EXPECT_NE(message_texts()[0].find(path("save/control.ini.damaged")), std::string::npos)
            << message_texts()[0];
        SavePanelSettings();
        SaveMainWindowSize({1100, 720});
        EXPECT_EQ(message_texts().size(), 1u);
        EXPECT_EQ(read_bytes("save/control.ini.damaged"), bytes);
        // clean text, read whole: the boxes' values and the window's size
        const std::string saved = read_bytes("save/control.ini");
        EXPECT_EQ(saved.find('\0'), std::string::npos);
        tdsh_panel_settings.fill(0);
        notes_.messages.clear();
        LoadPanelSettings();
        EXPECT_TRUE(message_texts().empty()) << message_texts()[0];
        EXPECT_EQ(tdsh_panel_settings[0], 77);
        EXPECT_EQ(LoadMainWindowSize(), (window_extent{1100, 720}));
        std::filesystem::remove(path("save/control.ini.damaged"));
    }
}

TEST_F(PanelSettings, AReadOnlyRunWritesNoPanelSettings) {
    std::filesystem::create_directories(path("save"));
    set_read_only(home_, "只读");
    SavePanelSettings();
    clear_read_only();
    EXPECT_FALSE(std::filesystem::exists(path("save/control.ini")));
    EXPECT_TRUE(notes_.messages.empty());
}

TEST(UserConfigName, SstIsAppendedUnlessTheNameHasAnExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/a", "/tmp/a.sst"},
        {"/tmp/a.sst", "/tmp/a.sst"},
        {"/tmp/a.sst.bak", "/tmp/a.sst.bak"},
        {"/tmp/x.sstx/b", "/tmp/x.sstx/b.sst"},  // a folder's name does not count
        {"/tmp/a.SST", "/tmp/a.SST"},
        {"/tmp/a.ss", "/tmp/a.ss"},  // typed with an extension: kept
    };
    for (const auto& [chosen, expected] : cases) EXPECT_EQ(user_config_file_name(chosen), expected) << chosen;
}

TEST_F(UserConfiguration, SaveThenLoadLeavesTheFilesAsTheyWereAndSendsTheFourMessagesInOrder) {
    tdsh_panel_settings[19] = 40;
    save_user_files_for_pack();
    ASSERT_GT(pack_user_configuration(pack_), 0);
    const auto before = files_below(path("save"));
    ASSERT_TRUE(before.contains("control.ini"));
    ASSERT_TRUE(before.contains("datainfo.ini"));

    // Changed after the save: the load brings the saved state back.
    tdsh_panel_settings[19] = 12;
    SavePanelSettings();
    data_settings.alarm_delay = 1234;
    save_data_info();
    write_bytes("save/selfzbcollect.zbc", "<<<改过\r\n");
    load_user_collection();

    ASSERT_TRUE(load_user_configuration(pack_));
    EXPECT_EQ(files_below(path("save")), before);
    EXPECT_EQ(tdsh_panel_settings[19], 40);
    EXPECT_NE(data_settings.alarm_delay, 1234);
    for (const auto& g : zbcollect.user_groups) EXPECT_NE(g.name, "改过");
    EXPECT_EQ(log_.heard, (std::vector<change_message>{WM_GAMECHANGED, WM_DATACHANGED, WM_SETTINGSLOADED,
                                                       WM_INDICATORSCHANGED}));
    EXPECT_TRUE(notes_.messages.empty()) << message_texts().front();
}

// The dan and kill window's schemes come from save/ too: a loaded
// configuration reloads them once, before any window hears of the change.
TEST_F(UserConfiguration, LoadingReloadsTheDanKillSchemesBeforeTheMessages) {
    save_user_files_for_pack();
    ASSERT_GT(pack_user_configuration(pack_), 0);
    int calls = 0;
    std::size_t heard_then = 99;
    reload_dan_kill_schemes = [&] {
        ++calls;
        heard_then = log_.heard.size();
    };
    const bool loaded = load_user_configuration(pack_);
    reload_dan_kill_schemes = nullptr;
    ASSERT_TRUE(loaded);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(heard_then, 0u);
}

TEST_F(UserConfiguration, AForeignOrDamagedFileIsReportedAndNothingIsReloaded) {
    save_user_files_for_pack();
    ASSERT_GT(pack_user_configuration(pack_), 0);
    std::string damaged = test::file_bytes(pack_);
    damaged.resize(damaged.size() - 10);
    const std::string foreign = "PK\x03\x04 not a configuration";
    for (const std::string& bytes : {foreign, damaged}) {
        write_file_atomic(pack_, bytes);
        const auto before = files_below(path("save"));
        data_settings.alarm_delay = 4321;  // in memory only: a reload would replace it
        notes_.messages.clear();
        EXPECT_FALSE(load_user_configuration(pack_));
        EXPECT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(files_below(path("save")), before);
        EXPECT_EQ(data_settings.alarm_delay, 4321);
        EXPECT_TRUE(log_.heard.empty());
    }
    EXPECT_EQ(message_texts(), std::vector<std::string>{message_texts().front()});
    std::filesystem::remove(pack_);
    notes_.messages.clear();
    EXPECT_FALSE(load_user_configuration(pack_));
    EXPECT_EQ(message_texts(), std::vector<std::string>{"用户配置文件 " + pack_ + " 不存在，未载入任何文件。"});
}

TEST_F(UserConfiguration, TheExitSavesThePanelsThePlanLibraryAndTheUserCollection) {
    tdsh_panel_settings[0] = 2;
    ssjh_gs_library = {{"A+B", 100, "不定位胆码", "定码", "福彩3D", "h", 3, 5}};
    zbcollect.user_groups.clear();
    save_game_on_exit();
    EXPECT_NE(read_bytes("save/control.ini").find("i_hmsh_fa=2\r\n"), std::string::npos);
    EXPECT_NE(gbk_to_utf8(read_bytes("save/zhgl_ssjh_gs_library.txt")).find("A+B"), std::string::npos);
    EXPECT_EQ(read_bytes("save/selfzbcollect.zbc"), "");
}

// The question is made after a last try to save: with nothing changed since
// the stores were last written, that try writes nothing, and 否 stays.
TEST_F(UserConfiguration, TheExitQuestionAnsweredNoWritesNothingThatDidNotChange) {
    save_game_on_exit();
    const auto before = files_below(home_);
    notes_.answer = false;
    EXPECT_FALSE(FormCloseQuery());
    ASSERT_EQ(notes_.questions.size(), 1u);
    EXPECT_EQ(notes_.questions[0].text, "是否退出本软件？");
    EXPECT_EQ(notes_.questions[0].caption, "关闭软件确认");
    EXPECT_EQ(files_below(home_), before);
    notes_.answer = true;
    EXPECT_TRUE(FormCloseQuery());
}

// Each store the exit saves beside the draw history: changed, then not saved
// at the last try (the disk is full), it is named in the exit question with
// what 是 and 否 do, and 否 stays; with room again it is saved.
TEST_F(UserConfiguration, TheExitQuestionNamesEveryOtherStoreThatCannotBeSaved) {
    save_game_on_exit();
    struct store_case {
        const char* name;
        std::function<std::string()> file;
        std::function<void()> change;
    };
    const std::vector<store_case> stores = {
        {"panel settings", panel_settings_file, [] { tdsh_panel_settings[0] = tdsh_panel_settings[0] == 2 ? 1 : 2; }},
        {"data settings", [] { return program_file("save/datainfo.ini"); }, [] { data_settings.alarm_delay = data_settings.alarm_delay == 4321 ? 1234 : 4321; }},
        {"magic-kill schemes", [] { return predict_store_file; },
         [] {
             tmlszh_fa scheme;
             scheme.fa_name = "新方案" + std::to_string(mlszh_fa_list.size());
             mlszh_fa_list.push_back(scheme);
         }},
        {"chase plans", [] { return plan_store_file; },
         [] { ssjh_items.bln_ssjh_sort = !ssjh_items.bln_ssjh_sort; }},
        {"plan formula library", plan_formula_library_file,
         [] { ssjh_gs_library.push_back({"A+B", 100, "不定位胆码", "定码", "福彩3D", "h", 3, 5}); }},
        {"alarm conditions", default_alarm_conditions_file,
         [] { alarm_conditions.push_back({"和值十", "z_hz=10", "", false}); }},
        {"alarm history", alarm_history_file,
         [] { alarm_history.captions[0] = alarm_history.captions[0] == "2024001期" ? "2024002期" : "2024001期"; }},
        {"user collection", user_collection_file,
         [] {
             tzbcollect_node group;
             group.name = "我的组" + std::to_string(zbcollect.user_groups.size());
             zbcollect.user_groups.push_back(group);
         }},
        {"chart system", game_chart_system_file,
         [] { chart_system->class_names[static_cast<std::size_t>(chart_system->class_count++)] = "新类别"; }},
    };
    for (const store_case& s : stores) {
        SCOPED_TRACE(s.name);
        s.change();
        set_new_file_fault([](const std::string&) { return ENOSPC; });
        notes_.questions.clear();
        notes_.answer = false;
        const bool quit = FormCloseQuery();
        set_new_file_fault({});
        EXPECT_FALSE(quit);
        ASSERT_EQ(notes_.questions.size(), 1u);
        const std::string& q = notes_.questions[0].text;
        EXPECT_EQ(q.rfind(std::string(exit_question_text) + "\n\n", 0), 0u) << q;
        EXPECT_NE(q.find(s.file()), std::string::npos) << q;
        EXPECT_TRUE(q.ends_with(exit_losing_text)) << q;
        // with room again the last try saves it, and the question is the plain one
        notes_.questions.clear();
        EXPECT_FALSE(FormCloseQuery());
        ASSERT_EQ(notes_.questions.size(), 1u);
        EXPECT_EQ(notes_.questions[0].text, exit_question_text);
    }
}

TEST_F(UserConfiguration, HistoryConditionSetsAreRemovedAtExit) {
    for (const char* f : {"hfset0.zh", "hfset4.zh", "hfset5.zh", "exitset.zh"}) write_bytes(f, "x");
    remove_history_condition_sets();
    EXPECT_FALSE(std::filesystem::exists(path("hfset0.zh")));
    EXPECT_FALSE(std::filesystem::exists(path("hfset4.zh")));
    EXPECT_TRUE(std::filesystem::exists(path("hfset5.zh")));
    EXPECT_TRUE(std::filesystem::exists(path("exitset.zh")));
}

TEST(ChartLook, TheChartSettingsOfTheDataSettingsBecomeTheAppliedLook) {
    data_settings = tcpdatainfo{};
    data_settings.chart_show3d = 0;
    data_settings.chart_show_grid = 2;  // only 1 switches a flag on
    data_settings.chart_show_marks = 1;
    data_settings.chart_show_points = 0;
    data_settings.chart_show_point_border = 1;
    data_settings.chart_point_width = 6;
    data_settings.chart_point_height = 7;
    data_settings.chart_point_border_width = 2;
    data_settings.chart_line_width = 3;
    data_settings.chart_point_style = 4;
    data_settings.chart_point_colour = 0x00FF00;
    data_settings.chart_point_border_colour = 0x0000FF;
    data_settings.chart_line_colour = 0x123456;
    data_settings.chart_mark_font_size = 12;
    data_settings.chart_mark_font_colour = 0xABCDEF;
    ApplyChartSettings();
    const chart_look expected{false, false, true, false, true, 6, 7, 2, 3, 4, 0x00FF00, 0x0000FF, 0x123456, 12, 0xABCDEF};
    EXPECT_EQ(applied_chart_look, expected);
    data_settings = tcpdatainfo{};
    applied_chart_look = {};
}

TEST_F(UserConfiguration, AUserCollectionReadOnlyInPartIsNotCutByTheExit) {
    std::string text = "<<<太多\r\n";
    for (int k = 1; k <= 201; ++k) text += "指标" + std::to_string(k) + "    A" + std::to_string(k) + "\r\n";
    text += "<<<之后\r\n尾    B\r\n";
    const std::string bytes = utf8_to_gbk(text);
    write_bytes("save/selfzbcollect.zbc", bytes);
    load_user_collection();
    ASSERT_EQ(zbcollect.user_groups.size(), 1u);  // the reading ended at the 201st entry
    save_game_on_exit();
    EXPECT_EQ(read_bytes("save/selfzbcollect.zbc"), bytes);
    // Read whole again, it is saved again.
    write_bytes("save/selfzbcollect.zbc", utf8_to_gbk("<<<好\r\n甲    C\r\n"));
    load_user_collection();
    zbcollect.user_groups[0].name = "改";
    save_game_on_exit();
    EXPECT_EQ(gbk_to_utf8(read_bytes("save/selfzbcollect.zbc")), "<<<改\r\n甲    C\r\n");
}

// The question before a restore: the pack by its name, its folder on a line
// of its own, how many settings files it replaces, adds and leaves, the game
// and skin sentence only for a pack with the data settings; no inner file
// name is listed.
TEST(RestoreQuestion, NamesThePackAndCountsWhatItReplacesAddsAndLeaves) {
    EXPECT_EQ(restore_question_text("/p/a.sst", {"datainfo.ini", "tdsh/new.txt"},
                                    {"alarm_set_p61.ini", "datainfo.ini", "vergrid_p61.vg"}),
              "载入用户配置“a.sst”？\n"
              "它在文件夹 /p 中。\n"
              "它将替换您现有的 1 个设置文件，新建 1 个。\n"
              "您另有 2 个设置文件不在其中，保持不变。\n"
              "载入后彩种和皮肤换成这份配置里的。\n"
              "是否载入？");
    EXPECT_EQ(restore_question_text("/p/b.sst", {"control.ini"}, {"control.ini"}),
              "载入用户配置“b.sst”？\n它在文件夹 /p 中。\n它将替换您现有的 1 个设置文件。\n是否载入？");
    std::vector<std::string> many;
    for (int k = 10; k < 30; ++k) {
        // built step by step: GCC 12 misreads a chain of "+" here as an overlapping copy
        std::string name = "f";
        name += std::to_string(k);
        name += "_p61.ini";
        many.push_back(name);
    }
    const std::string text = restore_question_text("/p/c.sst", {"n.ini"}, many);
    EXPECT_EQ(text, "载入用户配置“c.sst”？\n它在文件夹 /p 中。\n它将新建 1 个设置文件。\n您另有 20 个设置文件不在其中，保持不变。\n是否载入？");
    EXPECT_EQ(text.find("_p61"), std::string::npos);
}

// A pack whose datainfo.ini its loader would refuse (random bytes): that file
// is not restored over the good one, and it is named with why; the pack's
// other files are restored.
TEST_F(UserConfiguration, APackMemberItsLoaderWouldRefuseIsNotRestoredOverAGoodFile) {
    const std::string good = "[cur_cp_info]\r\nb_cur_cpindex=2\r\n";
    write_bytes("save/datainfo.ini", good);
    std::string random(300, '\0');
    for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    write_bytes("packed/datainfo.ini", random);
    write_bytes("packed/control.ini", "[a]\r\nb=1\r\n");
    ASSERT_EQ(PackFolder(path("packed"), path("p.sst")), 2);
    std::vector<std::string> left_out;
    EXPECT_EQ(unpack_user_configuration(path("p.sst"), {}, &left_out), "");
    EXPECT_EQ(read_bytes("save/datainfo.ini"), good);
    EXPECT_EQ(read_bytes("save/control.ini"), "[a]\r\nb=1\r\n");
    ASSERT_EQ(left_out.size(), 1u);
    EXPECT_EQ(left_out[0].rfind("datainfo.ini（", 0), 0u) << left_out[0];
    const std::string told = left_out_members_text(path("p.sst"), left_out);
    EXPECT_NE(told.find(path("p.sst")), std::string::npos) << told;
    EXPECT_NE(told.find("datainfo.ini"), std::string::npos) << told;
}

// The members a restore would leave out are found before it, from the pack
// alone: only the files asked for are inflated, one past the limit is
// refused as such, and the files after it are read in their place.
TEST_F(UserConfiguration, TheMembersARestoreWouldLeaveOutAreFoundBeforeIt) {
    std::string random(300, '\0');
    for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    write_bytes("packed/control.ini", "[a]\r\nb=1\r\n");
    write_bytes("packed/datainfo.ini", random);
    write_bytes("packed/tdsh/x.txt", random);
    write_bytes("packed/tdsh/y.ini", "[c]\r\n");
    write_bytes("save/datainfo.ini", "[cur_cp_info]\r\nb_cur_cpindex=2\r\n");
    ASSERT_EQ(PackFolder(path("packed"), path("p.sst")), 4);
    const auto before = test::files_below(path("save"));

    const std::vector<refused_member> refused = refused_user_config_members(path("p.sst"));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].path, "datainfo.ini");
    EXPECT_FALSE(refused[0].why.empty());
    EXPECT_EQ(test::files_below(path("save")), before);

    std::map<std::string, std::string> seen;
    const auto record = [&seen](const std::string& member, const std::string& bytes) -> std::optional<std::string> {
        seen[member] = bytes;
        return std::nullopt;
    };
    const auto but_x = [](const std::string& member) { return member != "tdsh/x.txt"; };
    const std::vector<refused_member> large = refused_pack_members(path("p.sst"), but_x, record, 10);
    ASSERT_EQ(large.size(), 1u);
    EXPECT_EQ(large[0].path, "datainfo.ini");
    EXPECT_EQ(large[0].why, member_too_large_text(10));
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{"control.ini", "[a]\r\nb=1\r\n"}, {"tdsh/y.ini", "[c]\r\n"}}));

    // no pack: nothing found (the restore says why)
    write_bytes("q.sst", "not a pack");
    EXPECT_TRUE(refused_user_config_members(path("q.sst")).empty());
}
