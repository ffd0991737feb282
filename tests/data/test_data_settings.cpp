/*
 * Checks how settings travel between the globals (data_settings, current_game, proc_bbh) and the
 * two ini files save/datainfo.ini and database/procinfo.ini. A typical test writes a file, spoils
 * the globals so that stale values show, loads, and compares; the saving tests then look at the
 * bytes on disk or load once more. Files are stored as GBK while the literals here are UTF-8, so
 * text is converted before it is compared. Besides good input, the tests fix what happens with
 * missing, partly filled, unknown and damaged content, and when a save must leave the disk as it
 * is.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/data_globals.h"
#include "data/data_settings.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

// The two helpers belong together: scramble runs before a load and expect_defaults after it, so a
// field the load skipped still holds its scrambled value and fails. A new field in tcpdatainfo
// needs a line in both, or its default goes unchecked.
class data_settings_test : public test::program_folder_test {
protected:
    // Every field away from its default, so a load that does not set a field
    // shows.
    static void scramble(tcpdatainfo& d) {
        // The numbers -9 and 99 are used because neither is a default in expect_defaults. 99 also
        // fits in a byte, so it stays unchanged in the narrow fields.
        for (auto& g : d.games) {
            g.playway_name = "垃圾";
            g.playway_site = std::string(1, '9');
            g.interval_style = g.interval_period = g.interval_offset = g.tail_digit = -9;
            g.arrangement_style = g.history_limit_on = g.overwrite_on_overlap = 99;
            g.limit_threshold = g.retained_periods = -9;
        }
        d.skin_index = d.alarm_delay = d.notice_interval = -9;
        d.current_game_index = d.alarms_active = d.auto_data_update = d.notice_on = 99;
        d.chart_show3d = d.chart_show_grid = d.chart_show_marks = d.chart_show_points = 99;
        d.chart_show_point_border = d.chart_point_width = d.chart_point_height = 99;
        d.chart_point_border_width = d.chart_line_width = d.chart_point_style = d.chart_mark_font_size = 99;
        d.chart_point_colour = d.chart_point_border_colour = d.chart_line_colour = d.chart_mark_font_colour = -9;
        d.combinations_per_row = d.chase_combinations_per_row = -9;
    }

    static void expect_defaults(const tcpdatainfo& d) {
        for (int g = 0; g < game_slot_count; ++g) {
            const tcpdatainfotype& s = d.games[static_cast<std::size_t>(g)];
            // The checks below don't stop at the first failure, so the trace tells which game slot
            // a failed line came from.
            SCOPED_TRACE(g);
            EXPECT_EQ(s.playway_name, "原始玩法");
            EXPECT_EQ(s.playway_site, "");  // no play way of its own: all the game's positions
            EXPECT_EQ(s.interval_style, 0);
            EXPECT_EQ(s.interval_period, 0);
            EXPECT_EQ(s.interval_offset, 0);
            // The tail digit is one of the defaults that are not 0, so clearing the struct to
            // zeros would not give a valid set of defaults.
            EXPECT_EQ(s.tail_digit, 1);
            EXPECT_EQ(s.arrangement_style, 0);
            EXPECT_EQ(s.history_limit_on, 1);
            EXPECT_EQ(s.limit_threshold, 5000);
            EXPECT_EQ(s.retained_periods, 500);
            EXPECT_EQ(s.overwrite_on_overlap, 0);
        }
        EXPECT_EQ(d.skin_index, 0);
        EXPECT_EQ(d.current_game_index, 0);
        EXPECT_EQ(d.alarms_active, 1);
        EXPECT_EQ(d.alarm_delay, 5000);
        EXPECT_EQ(d.chart_show3d, 1);
        EXPECT_EQ(d.chart_show_grid, 1);
        EXPECT_EQ(d.chart_show_marks, 1);
        EXPECT_EQ(d.chart_show_points, 1);
        EXPECT_EQ(d.chart_show_point_border, 1);
        EXPECT_EQ(d.chart_point_width, 4);
        EXPECT_EQ(d.chart_point_height, 4);
        EXPECT_EQ(d.chart_point_border_width, 1);
        EXPECT_EQ(d.chart_line_width, 1);
        EXPECT_EQ(d.chart_point_colour, 255);
        EXPECT_EQ(d.chart_point_border_colour, 0);
        EXPECT_EQ(d.chart_line_colour, 255);
        EXPECT_EQ(d.chart_mark_font_colour, 0);
        EXPECT_EQ(d.chart_point_style, 1);
        EXPECT_EQ(d.chart_mark_font_size, 10);
        EXPECT_EQ(d.notice_on, 1);
        EXPECT_EQ(d.notice_interval, 60000);
        EXPECT_EQ(d.auto_data_update, 0);
        EXPECT_EQ(d.combinations_per_row, 10);
        EXPECT_EQ(d.chase_combinations_per_row, 5);
    }
};

// The file exists but holds no section, so each value has to come from the fallback for an absent
// key.
TEST_F(data_settings_test, AnEmptyFileGivesTheDefaults) {
    write_bytes("save/datainfo.ini", "");
    scramble(data_settings);
    load_data_info();
    expect_defaults(data_settings);
}

TEST_F(data_settings_test, AMissingFileGivesTheDefaultsAndIsNotCreated) {
    scramble(data_settings);
    load_data_info();
    expect_defaults(data_settings);
    EXPECT_FALSE(std::filesystem::exists(path("save/datainfo.ini")));
}

// Section and key names match without regard to case: [CP3] and B_JGCL_QWH reach the same settings
// as cp3 and b_jgcl_qwh. The "gxsjq." prefix is part of the key name, not a section.
TEST_F(data_settings_test, ReadsKeysBytesAndBadNumbers) {
    write_bytes("save/datainfo.ini",
                "[normal]\r\nb_alarm_active=300\r\ni_alarm_delay=abc\r\ni_zh_count_per_row=-4\r\n"
                "[CP3]\r\nB_JGCL_QWH=7\r\nb_jgcl_style=2\r\nb_permstyle=257\r\n"
                "gxsjq.i_gxsjq_over_qs=1200\r\nstr_playway_site=31\r\n"
                "[cp4]\r\nb_jgcl_style=1\r\n");
    load_data_info();
    const tcpdatainfo& d = data_settings;
    EXPECT_EQ(d.alarms_active, 44);  // 300 keeps its low byte
    EXPECT_EQ(d.alarm_delay, 5000);  // not a number
    // A negative number is taken as it stands; the load does not force it into a range.
    EXPECT_EQ(d.combinations_per_row, -4);
    EXPECT_EQ(d.games[3].tail_digit, 7);
    EXPECT_EQ(d.games[3].interval_style, 2);
    // The file says 257, and as with the alarm flag only the low byte is kept: 257 - 256 = 1.
    EXPECT_EQ(d.games[3].arrangement_style, 1);
    EXPECT_EQ(d.games[3].limit_threshold, 1200);
    EXPECT_EQ(d.games[3].playway_site, "31");
    // Style and tail digit are separate keys: one without the other.
    EXPECT_EQ(d.games[4].interval_style, 1);
    // [cp4] gives a style but no b_jgcl_qwh, so the tail digit falls back to 1 instead of taking
    // the 7 from [CP3].
    EXPECT_EQ(d.games[4].tail_digit, 1);
    // There is no [cp2] at all, which shows that a slot before the first game section gets its
    // defaults too.
    EXPECT_EQ(d.games[2].tail_digit, 1);
}

// Fixes the order of sections and keys in a file made from nothing. Adding or moving a key in the
// save changes the expected text here.
TEST_F(data_settings_test, ANewFileIsWrittenInItsOrder) {
    current_game = 2;
    data_settings.current_game_index = 9;  // the game written is current_game
    // One value away from its default shows that the save writes the settings and not a fixed list
    // of defaults.
    data_settings.chart_point_style = 3;
    save_data_info();
    const std::string text = gbk_to_utf8(read_bytes("save/datainfo.ini"));
    const std::string head =
        "[cp_show]\r\ni_skin_index=0\r\n"
        "[cur_cp_info]\r\nb_cur_cpindex=2\r\n"
        "[normal]\r\nb_alarm_active=1\r\ni_alarm_delay=5000\r\nb_auto_gxsjq=0\r\n"
        "i_zh_count_per_row=10\r\ni_zhgl_zh_count_per_row=5\r\n"
        "[direct_update]\r\nb_allow=1\r\ni_interval=60000\r\n"
        "[chart_set_info]\r\nbln_show3d=1\r\nbln_shownet=1\r\nbln_showmark=1\r\nbln_showpoint=1\r\n"
        "bln_showpointborder=1\r\nb_point_width=4\r\nb_point_height=4\r\nb_pointborder_width=1\r\n"
        "b_line_width=1\r\nb_point_style=3\r\nc_point=255\r\nc_pointborder=0\r\nc_line=255\r\n"
        "b_mark_font_size=10\r\nc_mark_font=0\r\n"
        "[cp0]\r\nstr_playway_name=原始玩法\r\nb_jgcl_style=0\r\n"
        "i_jgcl_qs=0\r\ni_jgcl_offset=0\r\nb_jgcl_qwh=1\r\nb_permstyle=0\r\ngxsjq.b_gxsjq_limit=1\r\n"
        "gxsjq.i_gxsjq_over_qs=5000\r\ngxsjq.i_gxsjq_retain_qs=500\r\ngxsjq.b_gxsjq_overjq=0\r\n"
        "[cp1]\r\n";
    // Only the beginning is compared, up to the header of [cp1]. [cp0] has no str_playway_site
    // line because that game has no play way of its own.
    EXPECT_EQ(text.substr(0, head.size()), head);
    // The sections run from cp0 to cp20, one for each of 21 game slots; a change in the number of
    // slots shows here.
    EXPECT_NE(text.find("[cp20]\r\n"), std::string::npos);
    EXPECT_EQ(text.find("[cp21]"), std::string::npos);
    // The name is stored as GBK.
    EXPECT_NE(read_bytes("save/datainfo.ini").find(utf8_to_gbk("原始玩法")), std::string::npos);
}

// The values are chosen to differ between neighbouring fields where possible, so two keys swapped
// in the save or the load are noticed and not only lost ones.
TEST_F(data_settings_test, EveryFieldSurvivesASaveAndALoad) {
    tcpdatainfo d;
    for (int g = 0; g < game_slot_count; ++g) {
        auto& s = d.games[static_cast<std::size_t>(g)];
        // 0x5C is the backslash in ASCII. Code that looks at single bytes could take the second
        // half of this character for an escape, so the name has to come back whole.
        s.playway_name = "玩法誠" + std::to_string(g);  // a GBK trail byte 0x5C inside
        // Gives "12" for slot 0, "72" for slot 6 and "12" again for slot 7. It is not empty for
        // any slot, so the key is written for each game.
        s.playway_site = std::to_string(g % 7 + 1) + "2";
        s.interval_style = g % 3;
        s.interval_period = g + 1;
        s.interval_offset = -g;
        s.tail_digit = g % 10;
        s.arrangement_style = static_cast<std::uint8_t>(g % 2);
        s.history_limit_on = 0;
        s.limit_threshold = 100 + g;
        s.retained_periods = 50 + g;
        s.overwrite_on_overlap = 1;
    }
    d.skin_index = -1;
    // Must equal the current_game set before the save: the file receives current_game, and the
    // load puts that number into this field. With different numbers the final comparison would
    // fail.
    d.current_game_index = 1;
    d.alarms_active = 0;
    d.alarm_delay = 1234;
    d.chart_show3d = 0;
    d.chart_show_grid = 0;
    // The chart flags hold 2, 3 and 4 here, so they are kept as numbers and not reduced to 0 or 1.
    d.chart_show_marks = 2;
    d.chart_show_points = 3;
    d.chart_show_point_border = 4;
    d.chart_point_width = 5;
    d.chart_point_height = 6;
    d.chart_point_border_width = 7;
    d.chart_line_width = 8;
    // This is 16744512, more than 16 bits can hold, so a colour cut to a narrower type would come
    // back changed.
    d.chart_point_colour = 0x00FF8040;
    d.chart_point_border_colour = 11;
    d.chart_line_colour = 12;
    d.chart_mark_font_colour = 13;
    d.chart_point_style = 2;
    d.chart_mark_font_size = 14;
    d.notice_on = 0;
    d.notice_interval = 0;
    d.auto_data_update = 1;
    d.combinations_per_row = 20;
    d.chase_combinations_per_row = 6;
    data_settings = d;
    current_game = 1;
    save_data_info();

    // Without this the old values would still be in memory, and a load that did nothing would
    // pass.
    scramble(data_settings);
    load_data_info();
    EXPECT_EQ(data_settings, d);
}

// A save edits the file that is already there. Comments, foreign sections and foreign keys stay,
// and known keys are replaced in their place.
TEST_F(data_settings_test, UnknownKeysAndSectionsSurviveASave) {
    write_bytes("save/datainfo.ini", utf8_to_gbk("; 用户的注释\r\n"
                                                 "[mine]\r\nfoo=条件誠\r\n"
                                                 "[normal]\r\nlater_key=5\r\nb_alarm_active=0\r\n"
                                                 "[Cp0]\r\nSTR_PLAYWAY_SITE=123\r\nextra=1\r\n"));
    // The load has to come before the save, because the save writes what is in data_settings:
    // b_alarm_active stays 0 only since the 0 was read first.
    load_data_info();
    EXPECT_EQ(data_settings.games[0].playway_site, "123");
    data_settings.games[0].playway_site = "21";
    save_data_info();
    const ini_file f = ini_file::load(path("save/datainfo.ini"));
    EXPECT_EQ(f.read_string("mine", "foo", ""), "条件誠");
    EXPECT_EQ(f.read_int("normal", "later_key", 0), 5);
    // The fallback 9 differs from the stored 0, so a key that went missing would not pass for the
    // right value.
    EXPECT_EQ(f.read_int("normal", "b_alarm_active", 9), 0);
    EXPECT_EQ(f.read_string("cp0", "extra", ""), "1");
    EXPECT_EQ(f.read_string("cp0", "str_playway_site", ""), "21");
    const std::string text = gbk_to_utf8(read_bytes("save/datainfo.ini"));
    // rfind with position 0 can match only at the very start, so the result 0 means "begins with".
    // The lines up to b_alarm_active must therefore be unchanged and in their old order.
    EXPECT_EQ(text.rfind("; 用户的注释\r\n[mine]\r\nfoo=条件誠\r\n[normal]\r\nlater_key=5\r\nb_alarm_active=0\r\n", 0), 0u);
    // One [Cp0], its key replaced where it stood, spelt as it was.
    EXPECT_NE(text.find("[Cp0]\r\nSTR_PLAYWAY_SITE=21\r\nextra=1\r\n"), std::string::npos);
    // This search does respect case, so a second section added under the program's own spelling
    // would be found.
    EXPECT_EQ(text.find("[cp0]"), std::string::npos);
}

// Slot 3 stands for the games without a play way of their own: its site stays empty when loaded,
// and playway_site_of works out the positions when asked.
TEST_F(data_settings_test, TheShippedFileSetsTheThreeRealGames) {
    write_bytes("save/datainfo.ini", test::file_bytes(test::shipped_file("save/datainfo.ini")));
    load_data_info();
    EXPECT_EQ(data_settings.games[0].playway_site, "123");
    EXPECT_EQ(data_settings.games[1].playway_site, "123");
    EXPECT_EQ(data_settings.games[2].playway_site, "123456");
    EXPECT_EQ(data_settings.games[3].playway_site, "");
    EXPECT_EQ(data_settings.games[0].playway_name, "原始玩法");
}

// A game without a play way of its own was given "12345": five positions for
// a game of three, "12345" saved for every game.
TEST_F(data_settings_test, AGameWithoutItsOwnPlayWayTakesAllItsPositions) {
    // A play way stored for the game wins, as "31" does for a game of three. Otherwise the
    // positions are counted from 1 up to main_count, but not past 7: a count of 9 gives "1234567",
    // and 0 gives an empty string.
    struct {
        int main_count;
        const char* own;
        const char* site;
    } cases[] = {
        {3, "", "123"}, {6, "", "123456"}, {5, "", "12345"}, {9, "", "1234567"}, {0, "", ""}, {3, "31", "31"},
    };
    for (const auto& c : cases) {
        game_table[4].main_count = static_cast<std::uint8_t>(c.main_count);
        data_settings.games[4].playway_site = c.own;
        EXPECT_EQ(playway_site_of(4), c.site) << c.main_count << " " << c.own;
    }
    // Only a game's own play way is written; the others get none.
    data_settings = tcpdatainfo{};
    data_settings.games[1].playway_site = "13";
    save_data_info();
    const std::string text = gbk_to_utf8(read_bytes("save/datainfo.ini"));
    EXPECT_NE(text.find("[cp1]\r\nstr_playway_name=原始玩法\r\nstr_playway_site=13\r\n"), std::string::npos);
    // The first and the last occurrence of the key both lie at the "13" line, so it is written
    // exactly once. The check before this one is needed too, since three failed searches would
    // also be equal.
    EXPECT_EQ(text.find("str_playway_site="), text.find("str_playway_site=13"));
    EXPECT_EQ(text.rfind("str_playway_site="), text.find("str_playway_site=13"));
}

// An unreadable or garbled settings file gave every default without a word,
// and the exit wrote those defaults over it.
TEST_F(data_settings_test, AGarbledFileIsNamedOnceKeptAsideAndWrittenCleanAnUnreadableOneNotSavedOver) {
    // The start value is fixed, so each run tests the same bytes. The unsigned product wraps
    // modulo 2^32, and the top byte is taken because the low bits of such a generator repeat after
    // a short cycle.
    std::string noise(2000, '\0');
    std::uint32_t x = 1104;
    for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    // The last member is a piece of the reason the user must be shown. In the NUL case the bad
    // byte is in the fourth line, after [cp0], its key and [normal]. The NUL is added as a
    // std::string because a plain literal would end there.
    const struct {
        const char* what;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"random bytes", noise, "不是本程序可读的文本文件"},
        {"a NUL", "[cp0]\r\nstr_playway_site=123\r\n[normal]\r\nb_alarm" + std::string(1, '\0') + "_active=1\r\n", "第 4 行"},
        {"broken GBK", "[cp0]\r\nstr_playway_name=\xFF\xFF\r\n", "第 2 行"},
    };
    const std::string file = path("save/datainfo.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes("save/datainfo.ini", c.bytes);
        // Messages pile up over the cases, and the count of one below is meant for this load
        // alone.
        notes_.messages.clear();
        scramble(data_settings);
        load_data_info();
        // In the NUL case a good str_playway_site=123 comes before the damage, and it is not used
        // either: a damaged file is rejected as a whole.
        expect_defaults(data_settings);
        ASSERT_EQ(notes_.messages.size(), 1u);
        const std::string& text = notes_.messages[0].text;
        EXPECT_EQ(text.rfind(broken_data_info_text, 0), 0u) << text;
        EXPECT_NE(text.find(file), std::string::npos) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        // damaged: its bytes kept aside, named, and the next save writes it clean
        EXPECT_FALSE(file_refused(file));
        EXPECT_NE(text.find(file + ".damaged"), std::string::npos) << text;
        EXPECT_EQ(read_bytes("save/datainfo.ini.damaged"), c.bytes);
        // A value other than the default lets the reload further down prove that this save reached
        // the file.
        data_settings.games[0].playway_site = "12";
        save_data_info();
        EXPECT_EQ(notes_.messages.size(), 1u);
        // The save must replace only the settings file; the copy still has to hold the damaged
        // bytes.
        EXPECT_EQ(read_bytes("save/datainfo.ini.damaged"), c.bytes);
        notes_.messages.clear();
        scramble(data_settings);
        load_data_info();
        EXPECT_TRUE(notes_.messages.empty()) << notes_.messages[0].text;
        EXPECT_EQ(data_settings.games[0].playway_site, "12");
        // Frees the name for the next case, whose checks expect the copy under exactly this name.
        std::filesystem::remove(path("save/datainfo.ini.damaged"));
    }
    // Not a regular file: named, and left a folder.
    std::filesystem::remove(file);
    // A folder in the file's place cannot be read or kept aside as bytes, so the load reports it
    // and the save must not replace it.
    std::filesystem::create_directories(file);
    notes_.messages.clear();
    load_data_info();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find(file), std::string::npos) << notes_.messages[0].text;
    save_data_info();
    EXPECT_TRUE(std::filesystem::is_directory(file));
    // A file that reads lifts the mark, and is saved again.
    std::filesystem::remove(file);
    write_bytes("save/datainfo.ini", "[cp0]\r\nstr_playway_site=12\r\n");
    notes_.messages.clear();
    load_data_info();
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_FALSE(file_refused(file));
    EXPECT_EQ(data_settings.games[0].playway_site, "12");
    save_data_info();
    // The file written above has no b_cur_cpindex, so finding the key proves that the save went
    // through after the good load.
    EXPECT_NE(read_bytes("save/datainfo.ini").find("b_cur_cpindex"), std::string::npos);
}

// The value 77 set first shows that the 1 comes from the load. The file is then read with fallback
// 0, so its 1 must really be stored.
TEST_F(data_settings_test, AMissingProcInfoIsCreatedWithVersionOne) {
    proc_bbh = 77;
    load_proc_info();
    EXPECT_EQ(proc_bbh, 1);
    ASSERT_TRUE(std::filesystem::exists(path("database/procinfo.ini")));
    EXPECT_EQ(ini_file::load(path("database/procinfo.ini")).read_int("basic", "i_proc_bbh", 0), 1);
}

TEST_F(data_settings_test, ProcInfoIsReadAndWritten) {
    write_bytes("database/procinfo.ini", "[basic]\r\ni_proc_bbh=15\r\n[other]\r\nx=y\r\n");
    load_proc_info();
    EXPECT_EQ(proc_bbh, 15);
    proc_bbh = 16;
    save_proc_info();
    // Compares the whole file: only the number changes, and the foreign section stays byte for
    // byte.
    EXPECT_EQ(read_bytes("database/procinfo.ini"), "[basic]\r\ni_proc_bbh=16\r\n[other]\r\nx=y\r\n");
    proc_bbh = 0;
    load_proc_info();
    EXPECT_EQ(proc_bbh, 16);

    // A value that is not a number counts as absent and gives version 1, not the 16 still in
    // memory.
    write_bytes("database/procinfo.ini", "[basic]\r\ni_proc_bbh=new\r\n");
    load_proc_info();
    EXPECT_EQ(proc_bbh, 1);
}

}  // namespace
}  // namespace luvaro
