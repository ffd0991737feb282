/*
 * Checks how alarm conditions and the history of fired alarms are read, written, evaluated and
 * browsed. Conditions come from a GBK ini file into a list; a check evaluates the list on the
 * current draw and puts those that fired into the next slot of a ten-slot ring, which an XML file
 * keeps between runs. The read and write functions work on values handed to them, while the Load
 * and Save routines work on the globals, tell the user of a fault and leave a refused file
 * untouched. The last tests need no files: they look at formula text and captions alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <string>
#include <vector>

#include "data/data_globals.h"
#include "indicators/formula_test_draws.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"
#include "shell/alarm_editor.h"
#include "shell/alarms.h"
#include "shell/shell_globals.h"

using namespace luvaro;

namespace {

class alarm_files : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        // The condition list and the history are globals that outlive a test, so they are reset
        // before and after each one. Otherwise a test would start with what the one before it had
        // loaded.
        reset_shell_globals();
        make_folders(path("save"));
    }
    void TearDown() override {
        reset_shell_globals();
        formula_draws_test::TearDown();
    }
    // The arguments follow the member order of talarminfodata, and the defaults give an empty
    // parameter string and a cleared flag.
    static talarminfodata cond(const std::string& caption, const std::string& formula, const std::string& param = "",
                               bool addition = false) {
        return {caption, formula, param, addition};
    }
};

// The first digit after "p" is the count of positions and the second the count of extras, so 3 and
// 1 give alarm_set_p31.ini. Each combination therefore has a condition list of its own.
TEST_F(alarm_files, the_condition_file_is_named_by_position_and_extra_counts) {
    struct row {
        int positions, extras;
        const char* file;
    };
    for (const row& r : {row{3, 1, "save/alarm_set_p31.ini"}, row{2, 0, "save/alarm_set_p20.ini"},
                         row{3, 0, "save/alarm_set_p30.ini"}}) {
        position_count = r.positions;
        extra_count = r.extras;
        EXPECT_EQ(default_alarm_conditions_file(), path(r.file));
    }
}

TEST_F(alarm_files, a_condition_file_is_read_from_its_bytes) {
    // i_count decides how many sections are read, counting from data0. With a count of 2 the
    // section data3 is passed over, although it stands in the file.
    write_bytes("save/alarm_set_p30.ini",
                utf8_to_gbk("[basic]\r\ni_count=2\r\n[data0]\r\nstr_caption=单码报警：5遗漏10期以上\r\n"
                            "str_zb=combine_num_ylz(z_num1,z_num2,z_num3,5)>9\r\nstr_param=0@6@0@10@>@3@0\r\n"
                            "bln_addition=1\r\n[data1]\r\nstr_caption=B\r\nstr_zb=\r\nstr_param=\r\nbln_addition=0\r\n"
                            "[data3]\r\nstr_caption=never read\r\n"));
    // An empty name stands for the default file, here the one for three positions and no extras.
    const auto list = read_alarm_conditions("");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], cond("单码报警：5遗漏10期以上", "combine_num_ylz(z_num1,z_num2,z_num3,5)>9", "0@6@0@10@>@3@0",
                            true));
    EXPECT_EQ(list[1], cond("B", "", "", false));
    // A missing file is an empty list and no fault, and reading does not create it. A file that
    // exists but has no bytes is a fault, as the next test shows.
    EXPECT_TRUE(read_alarm_conditions(path("save/none.ini")).empty());
    EXPECT_FALSE(file_exists(path("save/none.ini")));
}

// A damaged condition file once read as an empty or shortened list without a
// word, and the exit wrote that list over it.
TEST_F(alarm_files, a_damaged_condition_file_is_named_refused_and_kept) {
    // Two complete conditions. The damaged cases below are cut from this text at chosen places,
    // and at the end it serves as the mended file.
    const std::string whole = utf8_to_gbk(
        "[basic]\r\ni_count=2\r\n[data0]\r\nstr_caption=和值大于13\r\nstr_zb=z_hz>13\r\nstr_param=\r\n"
        "bln_addition=0\r\n[data1]\r\nstr_caption=跨度\r\nstr_zb=z_kd<2\r\nstr_param=\r\nbln_addition=0\r\n");
    std::string noise(3000, '\0');
    std::uint32_t x = 69;
    // A generator with a fixed start gives the same 3000 bytes on every run, so a failure can be
    // repeated. The top byte of each state is taken because the low bits of such a generator
    // repeat after a short period.
    for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    const struct {
        const char* what;
        // Cutting at rfind("bln_addition") leaves the first condition whole and damages the second
        // alone. Cutting three bytes from the end removes "0\r\n", so the last key stands there
        // without a value.
        std::string bytes;
        // Messages count conditions from 1 while sections count from 0, so a fault in data1 is
        // told as 第 2 个条件.
        const char* why;  // a part of the message
    } cases[] = {
        {"empty", "", "i_count"},
        {"cut inside the first section", whole.substr(0, whole.find("str_zb=z_hz")), "第 1 个条件"},
        {"cut before the second flag", whole.substr(0, whole.rfind("bln_addition")), "第 2 个条件"},
        {"cut inside the second flag", whole.substr(0, whole.size() - 3), "bln_addition"},
        {"a section missing", whole.substr(0, whole.find("[data1]")), "第 2 个条件"},
        {"random bytes", noise, "i_count"},
        {"a negative count", "[basic]\r\ni_count=-5\r\n", "-5"},
        {"a count that is no number", "[basic]\r\ni_count=2x\r\n", "i_count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes("save/alarm_set_p30.ini", c.bytes);
        // The reading function throws, and LoadAlarmConditions below turns the same fault into a
        // message. Code that calls the reader directly has to handle io_error itself.
        EXPECT_THROW(read_alarm_conditions(""), io_error);
        set_notifier(&notes_);  // each case a run of its own: its fault is told
        notes_.messages.clear();
        // A condition is put in the list first, so that the emptying can be seen. A broken default
        // file must not leave the conditions of an earlier load in force.
        alarm_conditions = {cond("old", "1")};
        LoadAlarmConditions("");
        EXPECT_TRUE(alarm_conditions.empty());
        ASSERT_EQ(notes_.messages.size(), 1u);
        const std::string& text = notes_.messages[0].text;
        EXPECT_EQ(text.rfind(broken_default_alarm_file_text, 0), 0u) << text;
        EXPECT_NE(text.find(path("save/alarm_set_p30.ini")), std::string::npos) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        // This mark is what holds back the save below. Without it the exit would replace the
        // damaged file with the one new condition.
        EXPECT_TRUE(file_refused(path("save/alarm_set_p30.ini")));
        // the user adds a condition; the exit does not write the file
        alarm_conditions.push_back(cond("new", "z_num1=1"));
        SaveAlarmConditions("");
        EXPECT_EQ(read_bytes("save/alarm_set_p30.ini"), c.bytes);
    }
    // A FIFO in its place is said to be one, and stays one.
    std::filesystem::remove(path("save/alarm_set_p30.ini"));
    // Opening a FIFO for reading normally blocks until a writer appears, so the load has to
    // recognise the file type instead of waiting for bytes.
    ASSERT_EQ(::mkfifo(path("save/alarm_set_p30.ini").c_str(), 0600), 0);
    notes_.messages.clear();
    LoadAlarmConditions("");
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("不是普通文件"), std::string::npos) << notes_.messages[0].text;
    SaveAlarmConditions("");
    struct stat st {};
    // lstat looks at the path itself without following a link, so the check sees exactly what
    // stands there after the save.
    ASSERT_EQ(::lstat(path("save/alarm_set_p30.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    std::filesystem::remove(path("save/alarm_set_p30.ini"));
    // The whole file is read, and lifts the mark.
    write_bytes("save/alarm_set_p30.ini", whole);
    notes_.messages.clear();
    LoadAlarmConditions("");
    EXPECT_EQ(alarm_conditions.size(), 2u);
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_FALSE(file_refused(path("save/alarm_set_p30.ini")));
}

// A damaged file the user chose to load changes nothing: the list in hand stays.
TEST_F(alarm_files, a_damaged_chosen_file_leaves_the_list_as_it_was) {
    // Three conditions are announced, but data0 lacks its formula, parameter and flag and the
    // other two sections are absent.
    write_bytes("user.3ini", "[basic]\r\ni_count=3\r\n[data0]\r\nstr_caption=x\r\n");
    alarm_conditions = {cond("held", "z_num1=1")};
    // With a path given, the fault is told with broken_chosen_alarm_file_text and the list is
    // kept. With an empty name the same routine empties the list.
    LoadAlarmConditions(path("user.3ini"));
    EXPECT_EQ(alarm_conditions, std::vector<talarminfodata>{cond("held", "z_num1=1")});
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text.rfind(broken_chosen_alarm_file_text, 0), 0u) << notes_.messages[0].text;
    EXPECT_NE(notes_.messages[0].text.find(path("user.3ini")), std::string::npos);
}

// Writing changes the sections it needs and does not clear the file first. After two conditions
// are saved over five, data2 to data4 are still there, but i_count=2 keeps them from being loaded.
TEST_F(alarm_files, saving_two_over_five_leaves_the_old_sections_and_loads_two) {
    std::vector<talarminfodata> five;
    for (int i = 0; i < 5; ++i) five.push_back(cond("c" + std::to_string(i), "z_num1=" + std::to_string(i)));
    write_alarm_conditions("", five);
    const std::vector<talarminfodata> two{cond("新的", "z_num2=1", "2@0@0@10", true), cond("B", "z_num3")};
    write_alarm_conditions("", two);
    const std::string text = gbk_to_utf8(read_bytes("save/alarm_set_p30.ini"));
    EXPECT_NE(text.find("[data4]\r\nstr_caption=c4\r\n"), std::string::npos);
    EXPECT_NE(text.find("[basic]\r\ni_count=2\r\n"), std::string::npos);
    EXPECT_EQ(read_alarm_conditions(""), two);
}

TEST_F(alarm_files, values_longer_than_the_old_profile_limit_come_back_whole) {
    std::string formula;
    // Each term has 11 characters, so 700 of them and the closing "0" make 7701, well above the
    // 2047 the assertion asks for. The last "0" gives the final # its right-hand side.
    for (int i = 0; i < 700; ++i) formula += "(z_num1=" + std::to_string(i % 10) + ")#";
    formula += "0";
    ASSERT_GT(formula.size(), 2047u);
    const std::vector<talarminfodata> list{cond(std::string(3000, 'x'), formula, std::string(2500, '@'))};
    write_alarm_conditions(path("user.3ini"), list);
    EXPECT_EQ(read_alarm_conditions(path("user.3ini")), list);
}

TEST_F(alarm_files, a_count_beyond_the_capacity_reads_the_first_thousand_and_says_so) {
    // A thousand whole conditions, "c0" .. "c999".
    std::string sections;
    for (int i = 0; i < 1000; ++i)
        sections += "[data" + std::to_string(i) + "]\r\nstr_caption=c" + std::to_string(i) +
                    "\r\nstr_zb=1\r\nstr_param=\r\nbln_addition=0\r\n";
    struct row {
        const char* count;
        std::size_t read;
        bool told;
    };
    // 1000 is the limit itself and is read without a word; 1001 is the smallest count that is cut
    // and told. The huge count shows that the number in the file does not set the amount read.
    for (const row& r : {row{"999999992", 1000, true}, row{"1001", 1000, true}, row{"1000", 1000, false},
                         row{"2", 2, false}}) {
        write_bytes("save/alarm_set_p30.ini", std::string("[basic]\r\ni_count=") + r.count + "\r\n" + sections);
        notes_.messages.clear();
        alarm_conditions = {cond("old", "1")};
        LoadAlarmConditions("");
        EXPECT_EQ(alarm_conditions.size(), r.read) << r.count;
        // The last condition kept is c999 for a cut list and c1 for a count of 2, so the cut keeps
        // the beginning of the file and drops the end.
        EXPECT_EQ(alarm_conditions.back(), cond("c" + std::to_string(r.read - 1), "1")) << r.count;
        ASSERT_EQ(notes_.messages.size(), r.told ? 1u : 0u) << r.count;
        if (r.told) {
            EXPECT_NE(notes_.messages[0].text.find(r.count), std::string::npos) << notes_.messages[0].text;
            EXPECT_NE(notes_.messages[0].text.find("1000"), std::string::npos) << notes_.messages[0].text;
        }
    }
    // data1000 has a caption and no other key. It would be a fault if it were read, so the call
    // below returning a list shows that reading stops at the capacity.
    write_bytes("save/alarm_set_p30.ini", "[basic]\r\ni_count=1001\r\n" + sections + "[data1000]\r\nstr_caption=beyond\r\n");
    std::string beyond;
    // The second argument receives the text about conditions beyond the capacity. Going over the
    // capacity does not throw, so a caller that wants to tell the user has to look at this string.
    const auto list = read_alarm_conditions("", &beyond);
    EXPECT_EQ(list.size(), 1000u);
    EXPECT_FALSE(beyond.empty());
}

TEST_F(alarm_files, the_list_takes_new_conditions_up_to_its_capacity) {
    std::vector<talarminfodata> list(995, cond("x", "1"));
    std::vector<talarminfodata> ten;
    for (char c = '0'; c <= '9'; ++c) ten.push_back(cond(std::string(1, c), "1"));
    // The return value is the number taken. From 995 there is room for five, so "0" to "4" land in
    // places 995 to 999 and the rest are dropped; a full list takes none and returns 0.
    EXPECT_EQ(append_alarm_conditions(list, ten), 5u);
    ASSERT_EQ(list.size(), 1000u);
    EXPECT_EQ(list[995], ten[0]);
    EXPECT_EQ(list[999], ten[4]);
    EXPECT_EQ(append_alarm_conditions(list, ten), 0u);
    EXPECT_EQ(list.size(), 1000u);
}

TEST_F(alarm_files, bytes_that_are_not_gbk_are_saved_back_as_they_were) {
    // The byte FF has no meaning in GBK. It stands once in the caption and once in the formula, so
    // that one value can be edited later while the other stays as it was read.
    const std::string file =
        "[basic]\r\ni_count=1\r\n[data0]\r\nstr_caption=\xB5\xA5\xFF\r\nstr_zb=z_h\xFF>13\r\nstr_param=\r\n"
        "bln_addition=0\r\n";
    write_bytes("save/alarm_set_p30.ini", file);
    LoadAlarmConditions("");
    ASSERT_EQ(alarm_conditions.size(), 1u);
    // In memory the byte has become U+FFFD, which is EF BF BD in UTF-8. The text alone can no
    // longer give the byte back, so an unchanged value has to be saved from what was read.
    EXPECT_EQ(alarm_conditions[0].str_zb, "z_h\xEF\xBF\xBD>13");
    SaveAlarmConditions("");
    EXPECT_EQ(read_bytes("save/alarm_set_p30.ini"), file);
    // An edited condition is written as its new text.
    alarm_conditions[0].str_zb = "z_h>13";
    // The bytes are kept per value and not per condition: the edited formula is written from its
    // new text, and the untouched caption beside it still ends in FF.
    SaveAlarmConditions("");
    EXPECT_NE(read_bytes("save/alarm_set_p30.ini").find("str_zb=z_h>13\r\n"), std::string::npos);
    EXPECT_NE(read_bytes("save/alarm_set_p30.ini").find("str_caption=\xB5\xA5\xFF\r\n"), std::string::npos);
}

TEST_F(alarm_files, a_new_history_file_holds_ten_empty_slots) {
    create_alarm_history_file();
    EXPECT_EQ(read_bytes("save/alarm_calc.xml"),
              "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<alarm_calc b_cur=\"0\">\r\n"
              "\t<history0 />\r\n\t<history1 />\r\n\t<history2 />\r\n\t<history3 />\r\n\t<history4 />\r\n"
              "\t<history5 />\r\n\t<history6 />\r\n\t<history7 />\r\n\t<history8 />\r\n\t<history9 />\r\n"
              "</alarm_calc>\r\n");
    // The ring is filled with other values first, so the comparison with a fresh talarm_calc shows
    // that reading ten empty slots replaces the slot number and the captions.
    talarm_calc ring;
    ring.b_cur = 4;
    ring.captions[1] = "x";
    EXPECT_EQ(read_alarm_history(ring), "");
    EXPECT_EQ(ring, talarm_calc{});
}

TEST_F(alarm_files, history_entries_are_taken_by_position_whatever_their_namespace) {
    // The place among the root's children gives the slot, not the element name: after history0
    // come six empty elements, so the one with 预测期 is slot 7. The names h and other and the
    // differing xmlns values are accepted alike.
    write_bytes("save/alarm_calc.xml",
                utf8_to_gbk("<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<alarm_calc b_cur=\"7\">"
                            "<history0 str_qs=\"2024001期\"><data xmlns=\"0\" str_caption=\"甲\" str_zb=\"z_num1\" "
                            "str_param=\"\" bln_addition=\"True\"/><other xmlns=\"3\" str_caption=\"乙\"/></history0>"
                            "<h/><h/><h/><h/><h/><h/><h str_qs=\"预测期\"/><h/><h/></alarm_calc>"));
    EXPECT_EQ(read_alarm_history(alarm_history), "");
    EXPECT_EQ(alarm_history.b_cur, 7);
    EXPECT_EQ(alarm_history.captions[0], "2024001期");
    EXPECT_EQ(alarm_history.captions[7], "预测期");
    ASSERT_EQ(alarm_history.lists[0].size(), 2u);
    // "True" with a capital letter is read as set. The second entry has a caption alone, and its
    // absent attributes become empty strings and a cleared flag.
    EXPECT_EQ(alarm_history.lists[0][0], cond("甲", "z_num1", "", true));
    EXPECT_EQ(alarm_history.lists[0][1], cond("乙", "", "", false));
}

TEST_F(alarm_files, the_history_survives_a_save_and_a_load) {
    talarm_calc ring;
    ring.b_cur = 9;
    ring.captions[9] = "2024100期";
    ring.captions[3] = "预测期";
    ring.lists[9] = {cond("单码报警：5遗漏10期以上", "combine_num_ylz(z_num1,z_num2,z_num3,5)>9", "0@6@0@10@>@3@0"),
                     cond("<&\"'>", "a<b", "", true)};
    ring.lists[3] = {cond("c", "z_num1")};
    write_alarm_history(ring);
    const std::string bytes = read_bytes("save/alarm_calc.xml");
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"GB2312\"?>", 0), 0u);
    // This is the second entry of slot 9, written with xmlns 1. Inside a double-quoted attribute
    // the characters <, & and \" are escaped, while the apostrophe and > may stand as they are.
    EXPECT_NE(bytes.find(utf8_to_gbk("<data xmlns=\"1\" str_caption=\"&lt;&amp;&quot;'>\"")), std::string::npos);
    EXPECT_NE(bytes.find(utf8_to_gbk("单码报警")), std::string::npos);  // GBK on disk
    talarm_calc back;
    EXPECT_EQ(read_alarm_history(back), "");
    EXPECT_EQ(back, ring);
}

TEST_F(alarm_files, history_text_that_gbk_cannot_hold_is_kept_as_character_references) {
    // U+1F600 and U+00E9 have no GBK code: on disk they are references, read back whole
    talarm_calc ring;
    ring.captions[0] = "2024001期";
    // The literal is split before "caf" because c, a and f are hex digits and would otherwise be
    // taken into the \x80 escape.
    ring.lists[0] = {cond("笑\xF0\x9F\x98\x80" "caf\xC3\xA9", "z_num1>5")};
    write_alarm_history(ring);
    const std::string bytes = read_bytes("save/alarm_calc.xml");
    // The XML declaration contains question marks of its own, so the search begins two bytes after
    // its end, behind the closing "?>".
    EXPECT_EQ(bytes.find('?', bytes.find("?>") + 2), std::string::npos);  // no character lost as "?"
    EXPECT_NE(bytes.find("&#"), std::string::npos);
    talarm_calc back;
    EXPECT_EQ(read_alarm_history(back), "");
    EXPECT_EQ(back, ring);
}

// The ring has ten slots and a valid b_cur, so the 1001 entries are the one fault. Unlike a
// condition file, which is cut at 1000, the whole history is refused.
TEST_F(alarm_files, a_slot_holding_more_entries_than_there_can_be_conditions_is_broken) {
    std::string text = "<alarm_calc b_cur=\"0\"><h>";
    for (int i = 0; i < 1001; ++i) text += "<data str_caption=\"a\"/>";
    text += "</h><h/><h/><h/><h/><h/><h/><h/><h/><h/></alarm_calc>";
    write_bytes("save/alarm_calc.xml", text);
    talarm_calc ring;
    EXPECT_EQ(read_alarm_history(ring).rfind(broken_alarm_history_text, 0), 0u);
    EXPECT_EQ(ring, talarm_calc{});
}

TEST_F(alarm_files, a_broken_history_starts_an_empty_ring_and_says_so) {
    const char* broken[] = {
        "<alarm_calc b_cur=\"1\"><history0/>",                                  // cut off
        "<alarm_calc b_cur=\"12\"><h/><h/><h/><h/><h/><h/><h/><h/><h/><h/></alarm_calc>",  // slot outside 0..9
        "<alarm_calc b_cur=\"x\"><h/><h/><h/><h/><h/><h/><h/><h/><h/><h/></alarm_calc>",
        "<alarm_calc b_cur=\"1\"><h/><h/><h/></alarm_calc>",  // fewer than ten slots
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        write_bytes("save/alarm_calc.xml", text);
        talarm_calc ring;
        // The ring holds a caption before the read, so the comparison shows that a refused history
        // leaves a fresh ring and not a mixture of old and new slots.
        ring.b_cur = 5;
        ring.captions[5] = "old";
        const std::string message = read_alarm_history(ring);
        EXPECT_EQ(message.rfind(broken_alarm_history_text, 0), 0u);
        EXPECT_EQ(ring, talarm_calc{});
    }
    // Through the shell's routine the user is told once and the program goes on.
    write_bytes("save/alarm_calc.xml", broken[1]);
    LoadAlarmHistory();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(alarm_history, talarm_calc{});
}

TEST_F(alarm_files, a_history_that_is_not_one_document_is_broken_and_not_saved_over) {
    const std::string slots = "<alarm_calc b_cur=\"1\"><h/><h/><h/><h/><h/><h/><h/><h/><h/><h/></alarm_calc>";
    // Each text contains a complete root element, so a reader that stopped after the first one
    // would accept it. What follows the root makes the file broken, and in the third case the
    // first root is even empty.
    for (const std::string& text : {slots + slots, slots + "trailing text", "<alarm_calc/>" + slots,
                                    std::string("<alarm_calc><h/></alarm_calc><x/>")}) {
        SCOPED_TRACE(text);
        // The reset also undoes what the case before left in the globals, so the notifier has to
        // be set again after it and not before.
        reset_shell_globals();
        set_notifier(&notes_);  // each case a run of its own: its fault is told
        notes_.messages.clear();
        write_bytes("save/alarm_calc.xml", text);
        LoadAlarmHistory();
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text.rfind(broken_alarm_history_text, 0), 0u);
        EXPECT_EQ(alarm_history, talarm_calc{});
        // What the file held stays for the user: the save of the run leaves it.
        alarm_history.captions[0] = "新";
        SaveAlarmHistory();
        EXPECT_EQ(read_bytes("save/alarm_calc.xml"), text);
    }
    // Mended, it is read and saved as usual.
    write_bytes("save/alarm_calc.xml", slots);
    LoadAlarmHistory();
    EXPECT_EQ(alarm_history.b_cur, 1);
    SaveAlarmHistory();
    // The mended file was written without declaration or line breaks. The save puts it in the
    // layout of the program, so differing bytes show that the file was really written this time.
    EXPECT_NE(read_bytes("save/alarm_calc.xml"), slots);
}

// A root with no children at all is no fault, but nothing is taken from it: b_cur stays 2 although
// the file says 3. Three children instead of ten would be a broken history.
TEST_F(alarm_files, a_root_without_children_keeps_what_the_ring_held) {
    write_bytes("save/alarm_calc.xml", "<alarm_calc b_cur=\"3\"/>");
    talarm_calc ring;
    ring.b_cur = 2;
    ring.captions[2] = "5期";
    const talarm_calc before = ring;
    EXPECT_EQ(read_alarm_history(ring), "");
    EXPECT_EQ(ring, before);
}

// ---------------------------------------------------------------- the check

class alarm_check : public alarm_files {};

TEST_F(alarm_check, fired_conditions_fill_the_next_slot_and_a_quiet_check_goes_back) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {1, 8, 9}});
    working_draw_data.SetRecNo(2);
    // On the draw 1, 8, 9 the formulas give 1, 2, 0, -1 and 1. A value such as 2 or -1 is not zero
    // and still does not fire, so a condition has to come out as a comparison or as exactly 1.
    const std::vector<talarminfodata> list{cond("one", "z_num1"), cond("two", "z_num1+1"), cond("zero", "z_num1-1"),
                                           cond("minus", "0-z_num1"), cond("nine", "z_num3=9")};
    talarm_calc ring;
    ring.b_cur = 9;
    auto r = evaluate_alarm_conditions(list, ring);
    EXPECT_TRUE(r.found);
    EXPECT_TRUE(r.skipped.empty());
    EXPECT_EQ(ring.b_cur, 0);  // 9 wraps to 0
    ASSERT_EQ(ring.lists[0].size(), 2u);  // only exactly 1 fires
    EXPECT_EQ(ring.lists[0][0].str_caption, "one");
    EXPECT_EQ(ring.lists[0][1].str_caption, "nine");
    EXPECT_EQ(ring.captions[0], "3期");
    EXPECT_EQ(alarm_heading(ring.captions[0]), "警报信息（截至3期）");
    EXPECT_EQ(working_draw_data.RecNo(), 2);  // the cursor is back where it stood

    // Slot 1 comes after the current slot 0, so the coming check will use it. Its old contents
    // show what a check without a result clears and what it leaves.
    ring.lists[1] = {cond("stale", "z_num1")};
    ring.captions[1] = "older";
    // The first number is 1, so the formula gives 0. The slot is emptied before anything is known
    // to fire, and b_cur then returns to 0, where the last result still stands.
    r = evaluate_alarm_conditions({cond("never", "z_num1=7")}, ring);
    EXPECT_FALSE(r.found);
    EXPECT_EQ(ring.b_cur, 0);
    EXPECT_TRUE(ring.lists[1].empty());     // emptied by the check
    EXPECT_EQ(ring.captions[1], "older");   // its caption stays
    EXPECT_EQ(ring.lists[0].size(), 2u);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

TEST_F(alarm_check, the_placeholder_period_is_the_forecast_period) {
    // Both draws begin with 1, so the condition fires on either and the test depends on the
    // caption alone.
    set_draws({{1, 2, 3}, {1, 0, 0}});
    working_draw_data.Edit();
    // Field 0 holds the issue. With forecast_issue in it the caption is 预测期 instead of a number
    // followed by 期.
    working_draw_data.SetFieldValue(0, forecast_issue);
    talarm_calc ring;
    ASSERT_TRUE(evaluate_alarm_conditions({cond("a", "z_num1")}, ring).found);
    EXPECT_EQ(ring.captions[1], "预测期");
    EXPECT_EQ(alarm_heading(ring.captions[1]), "警报信息（截至预测期）");
    EXPECT_EQ(alarm_heading(""), "警报信息（截至）");
}

TEST_F(alarm_check, a_bad_condition_is_skipped_and_reported_once_and_the_check_goes_on) {
    set_draws({{1, 2, 3}, {2, 5, 6}});
    working_draw_data.SetRecNo(1);
    // The current draw begins with 2, so the third formula divides by zero and the last one holds.
    // The good condition stands behind the three bad ones to show that the check reaches it.
    const std::vector<talarminfodata> list{cond("bad", "z_num1+"), cond("empty", ""),
                                           cond("div", "1/(z_num1-2)"), cond("good", "z_num1=2")};
    talarm_calc ring;
    const auto r = evaluate_alarm_conditions(list, ring);
    EXPECT_TRUE(r.found);
    ASSERT_EQ(ring.lists[1].size(), 1u);
    EXPECT_EQ(ring.lists[1][0].str_caption, "good");
    // The skipped conditions are listed in the order of the list, one line for each, beginning
    // with the caption.
    ASSERT_EQ(r.skipped.size(), 3u);
    EXPECT_EQ(r.skipped[0], "bad：公式有误");
    EXPECT_EQ(r.skipped[2].rfind("div：", 0), 0u);
    const std::string text = skipped_alarms_text(r.skipped);
    EXPECT_NE(text.find("\nempty：公式有误"), std::string::npos);
    EXPECT_EQ(working_draw_data.RecNo(), 1);
}

TEST_F(alarm_check, an_empty_list_only_empties_the_next_slot) {
    set_draws({{1, 2, 3}});
    talarm_calc ring;
    ring.b_cur = 3;
    ring.lists[4] = {cond("x", "1")};
    EXPECT_FALSE(evaluate_alarm_conditions({}, ring).found);
    // The ring stays at 3, because nothing fired, but slot 4 has already been emptied for the
    // check.
    EXPECT_EQ(ring.b_cur, 3);
    EXPECT_TRUE(ring.lists[4].empty());
}

TEST_F(alarm_check, conditions_built_by_the_editor_fire_on_the_draws) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 1}});
    alarm_editor_input in;
    // dm_number is a choice counted from 1, so the digit is one less: 1 means 0, 2 means 1 and 8
    // means 7.
    in.dm_number = 1;  // digit 0, never drawn
    in.dm_periods = "3";
    const auto three = build_alarm_conditions(in, 3);
    // The same input is used for every build, so fields not set again keep their values. There are
    // three draws, so digit 0 has been missing for three periods and not for four, and this
    // condition stays quiet.
    in.dm_periods = "4";
    const auto four = build_alarm_conditions(in, 3);
    in.dm_number = 2;  // digit 1: drawn now
    in.dm_style = 1;
    // Digit 1 is in the first and the last of the three draws. Its count of 2 is above 1, so the
    // condition fires.
    in.dm_periods = "3";
    in.dm_compare = ">";
    in.dm_count = "1";
    const auto ones = build_alarm_conditions(in, 3);
    talarm_calc ring;
    evaluate_alarm_conditions({three.conditions[0], four.conditions[0], ones.conditions[0]}, ring);
    // The new ring starts at slot 0, so the first check fills slot 1. It holds the conditions for
    // three missing periods and for the count of digit 1.
    ASSERT_EQ(ring.lists[1].size(), 2u);
    EXPECT_EQ(ring.lists[1][0].str_caption, "单码报警：0遗漏3期以上");
    EXPECT_EQ(ring.lists[1][1].str_caption, "单码报警：1在近3期内出现次数>1");

    // A draw holding 7 twice: counted twice, or once with "重复号码不累加".
    set_draws({{1, 2, 3}, {7, 0, 7}});
    // Comparison ">" and count "1" are still set from above. In the last draw, 7 0 7, the count is
    // 2 and fires.
    in.dm_number = 8;
    in.dm_periods = "1";
    const auto twice = build_alarm_conditions(in, 3);
    // With repeated digits counted once the same draw gives 1, which is not above 1, so this
    // condition does not fire.
    in.dm_onlyone = true;
    const auto once = build_alarm_conditions(in, 3);
    talarm_calc sevens;
    evaluate_alarm_conditions({twice.conditions[0], once.conditions[0]}, sevens);
    ASSERT_EQ(sevens.lists[1].size(), 1u);
    EXPECT_EQ(sevens.lists[1][0].str_caption, "单码报警：7在近1期内出现次数>1");
}

// The ring holds the checks of two games (0 and 2) and one of an older file
// that named no game; newest in slot 4, so slot 5 is the oldest.
TEST_F(alarm_check, browsing_walks_the_checks_of_the_game_in_force) {
    talarm_calc ring;
    // Age runs from the slot after b_cur round to b_cur: 5, 6, 7, 8, 9, 0, 1, 2, 3, 4. The filled
    // slots from oldest to newest are therefore 5, 8, 1 and 3.
    ring.b_cur = 4;
    const talarminfodata a = cond("a", "1");
    for (int slot : {5, 8, 1, 3}) ring.lists[static_cast<std::size_t>(slot)] = {a};
    ring.games[5] = 0;
    ring.games[8] = 2;
    ring.games[1] = 0;
    // slot 3 names no game; slot 4 (the newest) was emptied by a check that found nothing
    ring.games[4] = 2;
    // game 0 sees 5, 1, 3 (oldest to newest); game 2 sees 8, 3
    EXPECT_EQ(alarm_slot_top(ring, 0), 5);
    EXPECT_EQ(alarm_slot_newest(ring, 0), 3);
    // Going back from 3, slot 2 is empty and passed over. Going back from 1, slot 8 belongs to
    // game 2 and is passed over for game 0, which leads to 5.
    EXPECT_EQ(alarm_slot_prior(ring, 3, 0), 1);
    EXPECT_EQ(alarm_slot_prior(ring, 1, 0), 5);
    EXPECT_EQ(alarm_slot_prior(ring, 5, 0), 3);  // from the oldest on to the newest
    EXPECT_EQ(alarm_slot_next(ring, 5, 0), 1);
    EXPECT_EQ(alarm_slot_next(ring, 3, 0), 3);   // stays at the newest
    EXPECT_EQ(alarm_slot_top(ring, 2), 8);
    EXPECT_EQ(alarm_slot_newest(ring, 2), 3);
    EXPECT_EQ(alarm_slot_prior(ring, 8, 2), 3);
    EXPECT_EQ(alarm_slot_next(ring, 8, 2), 3);
    // another game sees the slot that names no game alone
    EXPECT_EQ(alarm_slot_newest(ring, 1), 3);
    EXPECT_EQ(alarm_slot_top(ring, 1), 3);
    ring.lists[3].clear();
    // then it has nothing to show, nor has a game on a fresh ring
    EXPECT_FALSE(alarm_slot_newest(ring, 1).has_value());
    EXPECT_FALSE(alarm_slot_top(ring, 1).has_value());
    EXPECT_FALSE(alarm_slot_newest(talarm_calc{}, 0).has_value());
    // With slot 3 emptied, slot 8 is the one filled slot that game 2 can see. Both directions then
    // return the slot they were given.
    EXPECT_EQ(alarm_slot_next(ring, 8, 2), 8);   // its only check
    EXPECT_EQ(alarm_slot_prior(ring, 8, 2), 8);
    EXPECT_EQ(no_alarm_history_text("双色球"), "双色球还没有警报记录：警报条件在最新一期成立时，这里才有记录。");
}

// A check names the game it was made on, and the file keeps it.
TEST_F(alarm_check, a_check_names_its_game_and_the_file_keeps_it) {
    set_draws({{1, 2, 3}});
    talarm_calc ring;
    // current_game is a global that the check reads to mark its slot.
    const std::uint8_t before = current_game;
    current_game = 2;
    evaluate_alarm_conditions({cond("a", "1")}, ring);
    // It is put back before the first ASSERT, because a failed ASSERT leaves the test at once and
    // would hand game 2 on to later tests.
    current_game = before;
    ASSERT_EQ(ring.b_cur, 1);
    EXPECT_EQ(ring.games[1], 2);
    // A slot no check has written holds any_game, the mark that lets every game see it.
    EXPECT_EQ(ring.games[0], any_game);
    ASSERT_NO_THROW(write_alarm_history(ring));
    EXPECT_NE(read_bytes("save/alarm_calc.xml").find("i_cp=\"2\""), std::string::npos);
    talarm_calc back;
    EXPECT_EQ(read_alarm_history(back), "");
    EXPECT_EQ(back, ring);
}

// Which conditions watch no number of 双色球 (01..33): the numbers the
// single-number calls name over the positions, and pools of digit strings;
// a shape or an indicator's value is no number, and on 福彩3D (0..9) every
// one of these watches a digit.
TEST(alarm_numbers, a_lotto_condition_on_digits_is_told_apart) {
    // The list ends with a comma, so the number to watch follows directly as the next argument.
    const std::string reds = "z_num1,z_num2,z_num3,z_num4,z_num5,z_num6,";
    const struct {
        const char* what;
        std::string formula;
        // The expected answer for numbers 1 to 33. The values 1 and 33 are the ends and still
        // belong to the game, while 0 and 34 lie just outside. In a compound one part that watches
        // no number is enough, even when the other part is sound.
        bool watches_none;
    } cases[] = {
        {"单码0 遗漏", "combine_num_ylz(" + reds + "0)>4", true},
        {"单码34 遗漏", "combine_num_ylz(" + reds + "34)>4", true},
        {"单码01 遗漏", "combine_num_ylz(" + reds + "1)>4", false},
        {"单码33 遗漏", "combine_num_ylz(" + reds + "33)>4", false},
        {"单码0 出现次数", "combine_num_cs(" + reds + "0,5,1)<1", true},
        {"单码10 出现次数", "combine_num_cs(" + reds + "10,5,0)=2", false},
        // the periods after the number are no number of the game
        {"单码05 over 40 periods", "combine_num_cs(" + reds + "5,40,1)>3", false},
        {"a shape of a red", "combine_num_ylz(z_num1>16,1)>9", false},
        {"a shape of a tail", "combine_num_ylz(jo(z_num2),0)>0", false},
        {"a digit pool", "count(in(z_dxhm,000004,000006),5)=0", true},
        {"a group-select digit pool", "count(in(z_zxhm,000004),5)>1", true},
        {"a ticket pool", "count(e_hmzh(0,4,6,14,21,22,33)=6,5)=1", false},
        {"an indicator's values", "count(in(z_hz,0,1,2),5)=0", false},
        {"inside a compound", "(z_hz>0)&(combine_num_ylz(" + reds + "0)>4)", true},
        {"a compound of reds", "(combine_num_ylz(" + reds + "2)>4)#(combine_num_cs(" + reds + "3,5,1)>1)", false},
        {"a user's name ending like the call", "my_combine_num_ylz(" + reds + "0)>4", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const talarminfodata d{c.what, c.formula, "", false};
        EXPECT_EQ(alarm_watches_no_number(d, 1, 33), c.watches_none);
        // For the numbers 0 to 9 each formula of the table has to be accepted, the one with 34
        // included.
        EXPECT_FALSE(alarm_watches_no_number(d, 0, 9));
    }
    const std::vector<talarminfodata> list = {{"甲", "combine_num_ylz(" + reds + "0)>4", "", false},
                                              {"乙", "combine_num_ylz(" + reds + "7)>4", "", false},
                                              {"丙", "count(in(z_dxhm,000004),5)=0", "", false}};
    // 乙 watches the number 7 and is left out, while 甲 and 丙 are named in list order. Without such
    // a condition the text is empty, so a caller can take an empty string as nothing to tell.
    EXPECT_EQ(watching_no_number_text("f.ini", list, 1, 33),
              "警报条件文件f.ini中的以下条件针对的不是本彩种的号码（01-33），不会报警，可在警报设置中修改或删除：\n甲\n丙");
    EXPECT_EQ(watching_no_number_text("f.ini", list, 0, 9), "");
}

// A pool written before the limit (a pasted megabyte) is never checked: a
// check compares each of its tickets with every period and would stall the
// window at each data change. Loading tells it once with the file, the file
// stays as it is, and the other conditions are checked as before.
TEST_F(alarm_check, a_stored_pool_beyond_the_limit_is_told_once_and_never_checked) {
    // Builds a pool of n numbers over the given value. The numbers run k modulo 1000, so entry
    // 1000 is 0 again: the pool of 1001 holds a repeated number, and it counts towards the limit
    // like the others.
    const auto pool_of = [](std::size_t n, const std::string& of = "z_dxhm") {
        std::string listed;
        for (std::size_t k = 0; k < n; ++k) {
            if (k > 0) listed += ',';
            listed += std::to_string(k % 1000);
        }
        return "count(in(" + of + "," + listed + "),5)>0";
    };
    std::string tickets;
    // The loop runs up to and including the limit, which makes one ticket too many, 201. Each
    // ticket begins with a plus sign, so cutting the text at the second plus sign drops the first
    // ticket and leaves exactly 200.
    for (std::size_t k = 0; k <= max_lotto_pool_tickets; ++k) tickets += "+(e_hmzh(0,1,2,3,4,5,6)=6)";
    const struct {
        const char* what;
        std::string formula;
        // The numbers are summed over the whole formula: two pools of 600 are within the limit one
        // by one, but make 1200 together. A list compared with z_hz is not a pool of numbers and
        // does not count, whatever its length.
        bool beyond;
    } cases[] = {
        {"1000 digit numbers", pool_of(max_digit_pool_numbers), false},
        {"1001 digit numbers, repeated ones among them", pool_of(max_digit_pool_numbers + 1), true},
        {"group select", pool_of(1001, "z_zxhm"), true},
        {"201 lotto tickets", "count(0" + tickets + ",5)>0", true},
        {"200 lotto tickets", "count(0" + tickets.substr(tickets.find('+', 1)) + ",5)>0", false},
        {"two pools of 600 in a compound", "(" + pool_of(600) + ")&(" + pool_of(600) + ")", true},
        {"an indicator's values", pool_of(1001, "z_hz"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(alarm_pool_beyond_limit({c.what, c.formula, "", false}), c.beyond) << c.what;

    set_draws({{1, 2, 3}, {4, 5, 6}});
    std::string text = "[basic]\r\ni_count=2\r\n";
    text += "[data0]\r\nstr_caption=大底警报：很大\r\nstr_zb=" + pool_of(5000) +
            "\r\nstr_param=\r\nbln_addition=0\r\n";
    // This condition holds on the last draw, 4 5 6. It stands behind the pool, so its result shows
    // that the check went on past it.
    text += "[data1]\r\nstr_caption=百位4\r\nstr_zb=z_num1=4\r\nstr_param=\r\nbln_addition=0\r\n";
    const std::string bytes = utf8_to_gbk(text);
    write_bytes("save/alarm_set_p30.ini", bytes);
    // read again at a game switch: told once in the run
    LoadAlarmConditions("");
    LoadAlarmConditions("");
    ASSERT_EQ(alarm_conditions.size(), 2u);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "警报条件文件" + default_alarm_conditions_file() +
                                           "中的以下大底报警的大底超过大底报警能检查的注数（双色球200注，三位数的彩种1000个号码），检查它会让程序停顿，不会报警，"
                                           "可在警报设置中修改或删除：\n“大底警报：很大”");
    talarm_calc ring;
    const auto r = evaluate_alarm_conditions(alarm_conditions, ring);
    // The pool is not reported as skipped. It was told at loading, and a report here would come
    // back with each check.
    EXPECT_TRUE(r.skipped.empty());
    ASSERT_EQ(ring.lists[ring.b_cur].size(), 1u);
    EXPECT_EQ(ring.lists[ring.b_cur][0].str_caption, "百位4");
    // The file was told of but not refused, so this save does write it, and the condition with the
    // large pool has to be in it afterwards.
    SaveAlarmConditions("");
    EXPECT_EQ(gbk_to_utf8(read_bytes("save/alarm_set_p30.ini")).find("大底警报：很大") != std::string::npos, true);
}

// The limit counts characters and not bytes: 300 times 号 is 900 bytes in UTF-8 and is still listed
// whole.
TEST(alarm_list, a_caption_beyond_300_characters_is_listed_cut_with_its_length) {
    std::string chinese;
    for (int k = 0; k < 300; ++k) chinese += "号";
    EXPECT_EQ(listed_alarm_caption(chinese), chinese);
    EXPECT_EQ(listed_alarm_caption(chinese + "码"), chinese + "…（共301字）");
    // 7 shifted left by 20 is 7340032. The number in the brackets is the length of the whole
    // caption, not of the part that was cut off, just as 301 is given above for a caption one
    // character too long.
    EXPECT_EQ(listed_alarm_caption(std::string(7u << 20, '1')), std::string(300, '1') + "…（共7340032字）");
    EXPECT_EQ(listed_alarm_caption(""), "");
}

}  // namespace
