// The data settings and the alarm conditions of the shipped games when their
// files are missing, emptied, cut short or of other bytes: the games keep
// their own positions, a damaged file is named once and nothing of that run
// writes over it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "data/data_settings.h"
#include "indicators/indicator_globals.h"
#include "platform/refused_files.h"
#include "platform/text_shape.h"
#include "shell/alarms.h"
#include "shell/game_switch.h"
#include "shell/shell_fixture.h"
#include "shell/shell_globals.h"
#include "shell/startup.h"
#include "shell/user_config.h"

using namespace luvaro;

namespace {

namespace fs = std::filesystem;

std::string noise(std::size_t size, std::uint32_t seed) {
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    return out;
}

class DamagedSettingsStores : public test::shell_folder_test {
protected:
    // The shipped program folder (game table, histories, indicator
    // collections, save/) without its data settings.
    void fresh_shipped_folder() {
        for (const char* folder : {"database", "save"}) {
            fs::remove_all(path(folder));
            fs::copy(test::shipped_file(folder), path(folder), fs::copy_options::recursive);
        }
        fs::remove(path("save/datainfo.ini"));
        reset_shell_globals();
        reset_indicator_globals();
        reset_data_globals();
        notes_.messages.clear();
    }

    // The messages that name file.
    std::vector<std::string> messages_naming(const std::string& file) const {
        std::vector<std::string> out;
        for (const std::string& m : message_texts())
            if (m.find(file) != std::string::npos) out.push_back(m);
        return out;
    }

    // The "<positions><extras>" of every per-play-way store below save/.
    std::set<std::string> store_play_ways() const {
        static const std::regex store(R"((?:_p|_file_)(\d\d)\.(?:ini|xml|vg)$)");
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(path("save"))) {
            std::smatch m;
            const std::string name = e.path().filename().string();
            if (std::regex_search(name, m, store)) out.insert(m[1]);
        }
        return out;
    }
};

struct shipped_game {
    int index;
    const char* positions;
    const char* play_way;  // positions and extra numbers of its stores
};
const shipped_game shipped_games[] = {{0, "123", "30"}, {1, "123", "30"}, {2, "123456", "61"}};

// Without its own play-way setting a game was given five positions ("12345":
// 福彩3D showed 红号一 .. 红号五), p50 stores were made and "12345" was saved
// for every game.
TEST_F(DamagedSettingsStores, WithoutUsableSettingsEveryShippedGameTakesItsOwnPositions) {
    const std::string garbled = noise(4000, 104);
    const std::string bad_gbk = "[cp0]\r\nstr_playway_site=123\r\n[cp1]\r\nstr_playway_name=\xFF\xFF\r\n";
    enum class kind { missing, empty, garbled, bad_gbk, fifo };
    const struct {
        const char* what;
        kind k;
    } cases[] = {{"missing", kind::missing}, {"empty", kind::empty},  {"random bytes", kind::garbled},
                 {"broken GBK", kind::bad_gbk}, {"a FIFO", kind::fifo}};
    for (const auto& c : cases) {
        for (const shipped_game& g : shipped_games) {
            SCOPED_TRACE(std::string(c.what) + ", game " + std::to_string(g.index));
            fresh_shipped_folder();
            const std::string file = path("save/datainfo.ini");
            std::string before;
            switch (c.k) {
                case kind::missing: break;
                case kind::empty: write_bytes("save/datainfo.ini", ""); break;
                case kind::garbled: before = garbled; break;
                case kind::bad_gbk: before = bad_gbk; break;
                case kind::fifo: ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); break;
            }
            if (!before.empty()) write_bytes("save/datainfo.ini", before);
            // damaged text goes aside and is written clean; what cannot be
            // read at all stays as it is
            const bool damaged = c.k == kind::garbled || c.k == kind::bad_gbk;
            const bool refused = damaged || c.k == kind::fifo;

            startup_create_state();
            if (g.index != current_game) {
                save_game_before_switch();
                ASSERT_TRUE(switch_game(g.index, {}));
            }
            EXPECT_EQ(playway_site_of(g.index), g.positions);
            EXPECT_EQ(position_count, std::string(g.positions).size());
            // The working history holds the game's numbers in their places.
            working_draw_data.Last();
            raw_draw_data.Last();
            for (int i = 1; i <= position_count; ++i) EXPECT_EQ(working_draw_data.FieldValue(i), raw_draw_data.FieldValue(i));

            const std::vector<std::string> told = messages_naming("datainfo.ini");
            if (refused) {
                ASSERT_EQ(told.size(), 1u);
                EXPECT_EQ(told[0].rfind(broken_data_info_text, 0), 0u) << told[0];
                EXPECT_EQ(file_refused(file), !damaged);
                if (damaged) {
                    EXPECT_NE(told[0].find(file + ".damaged"), std::string::npos) << told[0];
                }
            } else {
                EXPECT_TRUE(told.empty()) << told[0];
            }

            save_game_on_exit();
            // 福彩3D's stores, saved before the switch, and the game's own
            EXPECT_EQ(store_play_ways(), (std::set<std::string>{"30", g.play_way}));
            struct stat st {};
            ASSERT_EQ(::lstat(file.c_str(), &st), 0);
            if (c.k == kind::fifo) {
                EXPECT_TRUE(S_ISFIFO(st.st_mode));
            } else {
                if (damaged) {
                    EXPECT_EQ(read_bytes("save/datainfo.ini.damaged"), before);
                }
                // Saved with the game, and no play way the games do not have.
                const std::string saved = read_bytes("save/datainfo.ini");
                EXPECT_EQ(saved.find("12345"), std::string::npos);
                EXPECT_NE(saved.find("b_cur_cpindex=" + std::to_string(g.index)), std::string::npos);
                reset_data_globals();
                load_data_info();
                load_game_table(g.index);
                EXPECT_EQ(playway_site_of(g.index), g.positions);
            }
        }
    }
}

// A game's own play way stays its own: a game of three positions set to "13"
// keeps it, a game without one is saved without one.
TEST_F(DamagedSettingsStores, AGamesOwnPlayWayIsKeptAndNoneIsWrittenForTheOthers) {
    fresh_shipped_folder();
    write_bytes("save/datainfo.ini", "[cp1]\r\nstr_playway_name=前后\r\nstr_playway_site=13\r\n");
    startup_create_state();
    EXPECT_EQ(playway_site_of(0), "123");
    EXPECT_EQ(playway_site_of(1), "13");
    EXPECT_EQ(playway_site_of(2), "123456");
    save_game_on_exit();
    const std::string saved = read_bytes("save/datainfo.ini");
    EXPECT_NE(saved.find("str_playway_site=13\r\n"), std::string::npos);
    std::size_t sites = 0;
    for (std::size_t at = saved.find("str_playway_site"); at != std::string::npos; at = saved.find("str_playway_site", at + 1))
        ++sites;
    EXPECT_EQ(sites, 1u);
}

// A damaged alarm condition file once read as an empty list without a word
// and was written over at exit and before a game switch.
TEST_F(DamagedSettingsStores, ADamagedAlarmFileIsNamedAndKeptAtExitAndAtAGameSwitch) {
    const std::string whole =
        "[basic]\r\ni_count=2\r\n[data0]\r\nstr_caption=a\r\nstr_zb=z_hz>13\r\nstr_param=\r\nbln_addition=0\r\n"
        "[data1]\r\nstr_caption=b\r\nstr_zb=z_kd<2\r\nstr_param=\r\nbln_addition=0\r\n";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut short", whole.substr(0, whole.size() - 20)},
        {"random bytes", noise(2000, 3112)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_shipped_folder();
        write_bytes("save/alarm_set_p30.ini", c.bytes);
        startup_create_state();
        EXPECT_TRUE(alarm_conditions.empty());
        ASSERT_EQ(messages_naming("alarm_set_p30.ini").size(), 1u);
        alarm_conditions.push_back({"new", "z_num1=1", "", false});
        // to 双色球 and back
        save_game_before_switch();
        ASSERT_TRUE(switch_game(2, {}));
        EXPECT_EQ(read_bytes("save/alarm_set_p30.ini"), c.bytes);
        save_game_before_switch();
        ASSERT_TRUE(switch_game(0, {}));
        EXPECT_TRUE(alarm_conditions.empty());
        save_game_on_exit();
        EXPECT_EQ(read_bytes("save/alarm_set_p30.ini"), c.bytes);
    }
}

}  // namespace

namespace {

using namespace luvaro;

class SettingsDamagedWhileRunning : public DamagedSettingsStores {};

}  // namespace

// Another program zero-fills a settings file while the program runs. The
// exit's save once read it to merge into, kept the NULs and wrote its keys
// after them (datainfo.ini of 10,090 bytes, the first 5,044 still 0x00), and
// every later start refused the file: 双色球's player opened on 福彩3D with
// defaults. The damaged bytes go aside as the .damaged copy, the file is
// written clean, and the next start reads it whole.
TEST_F(SettingsDamagedWhileRunning, IsWrittenCleanAtExitWithTheDamageKeptAside) {
    const struct {
        const char* store;
        std::size_t max_line;
    } stores[] = {{"save/datainfo.ini", max_data_info_line_bytes}, {"save/control.ini", 64u << 10}};
    for (const auto& st : stores) {
        for (const int game : {2, 0}) {
            SCOPED_TRACE(std::string(st.store) + ", game " + std::to_string(game));
            fresh_shipped_folder();
            startup_create_state();
            if (game != current_game) {
                save_game_before_switch();
                ASSERT_TRUE(switch_game(game, {}));
            }
            data_settings.games[static_cast<std::size_t>(game)].retained_periods = 321;
            tdsh_panel_settings[1] = 9;
            save_game_on_exit();
            const std::string zeros(read_bytes(st.store).size(), '\0');
            ASSERT_GT(zeros.size(), 100u);
            write_bytes(st.store, zeros);
            notes_.messages.clear();
            notes_.questions.clear();
            notes_.answer = true;
            EXPECT_TRUE(FormCloseQuery());
            // saved clean: nothing for the question to name
            ASSERT_EQ(notes_.questions.size(), 1u);
            EXPECT_EQ(notes_.questions[0].text, exit_question_text);
            // told once, naming the file and its copy
            const std::string file = path(st.store);
            const std::vector<std::string> told = messages_naming(file);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find(file + ".damaged"), std::string::npos) << told[0];
            EXPECT_EQ(read_bytes(std::string(st.store) + ".damaged"), zeros);
            const std::string saved = read_bytes(st.store);
            EXPECT_EQ(text_shape_problem(saved, file, st.max_line), std::nullopt);
            EXPECT_EQ(saved.find('\0'), std::string::npos);

            // the next start reads it whole, on the game the player left
            reset_shell_globals();
            reset_indicator_globals();
            reset_data_globals();
            notes_.messages.clear();
            startup_create_state();
            EXPECT_TRUE(messages_naming(file).empty()) << messages_naming(file)[0];
            EXPECT_EQ(current_game, game);
            EXPECT_EQ(data_settings.games[static_cast<std::size_t>(game)].retained_periods, 321);
            LoadPanelSettings();
            EXPECT_EQ(tdsh_panel_settings[1], 9);
            EXPECT_TRUE(messages_naming(file).empty()) << messages_naming(file)[0];
        }
    }
}
