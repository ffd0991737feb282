/*
 * Runs start-up, the exit save and a switch of play way, and checks what each does with the alarm
 * condition file and the alarm history file. A test first puts its files in place, then calls
 * startup_create_state, which fills the globals alarm_conditions and alarm_history. It may then
 * change those globals, call a save routine and read the files back. The files have to exist
 * before start-up, because that is when they are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_globals.h"
#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "platform/text_codec.h"
#include "shell/alarms.h"
#include "shell/game_switch.h"
#include "shell/shell_fixture.h"
#include "shell/shell_globals.h"
#include "shell/startup.h"

using namespace luvaro;

namespace {

class AlarmStartUp : public test::shell_folder_test {
protected:
    // Section i gets the caption 条件i and the formula z_num1=i, so a caption tells which section
    // was read. The text goes to disk as GBK, the encoding of the condition files.
    void write_conditions(const char* file, int count) const {
        std::string text = "[basic]\r\ni_count=" + std::to_string(count) + "\r\n";
        for (int i = 0; i < count; ++i)
            text += "[data" + std::to_string(i) + "]\r\nstr_caption=条件" + std::to_string(i) + "\r\nstr_zb=z_num1=" +
                    std::to_string(i) + "\r\nstr_param=\r\nbln_addition=0\r\n";
        make_folders(path("save"));
        write_bytes(file, utf8_to_gbk(text));
    }
};

TEST_F(AlarmStartUp, StartUpReadsTheGamesConditionsAndHistory) {
    write_program_folder(5, false);
    write_conditions("save/alarm_set_p30.ini", 2);
    startup_create_state();
    ASSERT_EQ(alarm_conditions.size(), 2u);
    EXPECT_EQ(alarm_conditions[1].str_caption, "条件1");
    // The missing history file was created empty.
    EXPECT_TRUE(file_exists(path("save/alarm_calc.xml")));
    EXPECT_EQ(alarm_history, talarm_calc{});
}

TEST_F(AlarmStartUp, ABrokenHistoryIsReportedAndStartUpGoesOn) {
    write_program_folder(5, false);
    make_folders(path("save"));
    // The XML is well formed, but b_cur 10 lies outside the slots 0 to 9 and one slot stands where
    // ten are needed.
    write_bytes("save/alarm_calc.xml", "<alarm_calc b_cur=\"10\"><h/></alarm_calc>");
    startup_create_state();
    EXPECT_EQ(raw_draw_data.RecordCount(), 5);
    int told = 0;
    // rfind from position 0 is a starts-with test, so other messages given during start-up are not
    // counted.
    for (const auto& m : notes_.messages) told += m.text.rfind(broken_alarm_history_text, 0) == 0 ? 1 : 0;
    EXPECT_EQ(told, 1);
    EXPECT_EQ(alarm_history, talarm_calc{});
}

TEST_F(AlarmStartUp, TheExitSaveWritesTheConditionsAndTheHistory) {
    write_program_folder(5, false);
    startup_create_state();
    alarm_conditions = {{"甲", "z_num1=1", "2@0@0@10", false}};
    alarm_history.b_cur = 3;
    alarm_history.captions[3] = "2009005期";
    alarm_history.lists[3] = alarm_conditions;
    save_game_on_exit();
    EXPECT_EQ(read_alarm_conditions(""), alarm_conditions);
    talarm_calc back;
    EXPECT_EQ(read_alarm_history(back), "");
    EXPECT_EQ(back, alarm_history);
}

TEST_F(AlarmStartUp, AReadOnlyRunWritesNoAlarmFile) {
    write_program_folder(5, false);
    write_conditions("save/alarm_set_p30.ini", 1);
    const std::string conditions_before = read_bytes("save/alarm_set_p30.ini");
    // The lock is held until the test ends, so start-up finds the folder taken and the run is
    // read-only.
    folder_lock first_program;
    ASSERT_EQ(first_program.acquire(home_), folder_access::writable);
    startup_create_state();
    ASSERT_TRUE(read_only());
    EXPECT_EQ(alarm_conditions.size(), 1u);
    EXPECT_FALSE(file_exists(path("save/alarm_calc.xml")));
    // The list now differs from the file, so a write by either save would show in the compared
    // bytes.
    alarm_conditions.clear();
    save_game_on_exit();
    save_game_before_switch();
    EXPECT_EQ(read_bytes("save/alarm_set_p30.ini"), conditions_before);
    EXPECT_FALSE(file_exists(path("save/alarm_calc.xml")));
}

// Before, the conditions of three positions stayed in memory after a switch
// to two and the next save wrote them over the two-position file.
TEST_F(AlarmStartUp, APlayWayOfOtherPositionsReadsItsOwnConditions) {
    write_program_folder(5, false);
    write_conditions("save/alarm_set_p30.ini", 1);
    write_conditions("save/alarm_set_p20.ini", 3);
    startup_create_state();
    ASSERT_EQ(alarm_conditions.size(), 1u);
    EXPECT_EQ(apply_playway("后二", "32", {}), "");
    EXPECT_EQ(default_alarm_conditions_file(), path("save/alarm_set_p20.ini"));
    EXPECT_EQ(alarm_conditions.size(), 3u);
    // Two of the three conditions remain. The counts 1 and 2 read back below show that the save
    // went to the two-position file and left the three-position file alone.
    alarm_conditions.pop_back();
    save_game_before_switch();
    EXPECT_EQ(read_alarm_conditions(path("save/alarm_set_p30.ini")).size(), 1u);
    EXPECT_EQ(read_alarm_conditions(path("save/alarm_set_p20.ini")).size(), 2u);
    // The same count of positions keeps the list as it is.
    EXPECT_EQ(apply_playway("反序", "21", {}), "");
    EXPECT_EQ(alarm_conditions.size(), 2u);
}

}  // namespace
