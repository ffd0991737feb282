// Indicator lines: the condition list file against hand-made bytes, the file
// name rule, and the lines of the groups ticked in 追加系统指标.
#include <gtest/gtest.h>

#include "analysis/custom_groups.h"
#include "analysis/indicator_lines.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

using namespace std::string_literals;
using lines_t = std::vector<std::string>;

// The cases on this fixture use its notes_ to see the messages raised, or path(), write_bytes()
// and read_bytes() to work on files; the plain TEST cases need neither.
class indicator_lines_test : public test::program_folder_test {};

// "和值" and "跨度" in GBK
const std::string he_zhi = "\xBA\xCD\xD6\xB5";
const std::string kua_du = "\xBF\xE7\xB6\xC8";

TEST(indicator_lines, text_splits_at_every_kind_of_line_end_and_keeps_empty_lines) {
    struct split_case {
        const char* text;
        lines_t lines;
    };
    // CR LF counts as one end, a lone CR or LF as an end of its own, and an end at the very end of
    // the text opens no further line. In "a\rb\r\n\nc" the CR ends a, the CR LF ends b, the next
    // LF ends an empty line and c stands without an end: four lines.
    const split_case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"\r\n", {""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\n\n", {"a", ""}},
        {"a\rb\r\n\nc", {"a", "b", "", "c"}},
        {"\n\n\n", {"", "", ""}},
    };
    for (const split_case& c : cases) EXPECT_EQ(split_text_lines(c.text), c.lines) << c.text;
}

TEST(indicator_lines, blank_lines_are_the_ones_with_nothing_but_blanks) {
    // Whole lines are dropped but kept ones are not trimmed: "\t b" keeps its leading tab.
    EXPECT_EQ(without_blank_lines({"a", " ", "", "\t b", "\t"}), (lines_t{"a", "\t b"}));
    EXPECT_TRUE(is_blank_line(""));
    EXPECT_TRUE(is_blank_line(" \t "));
    EXPECT_FALSE(is_blank_line(" x "));
}

TEST_F(indicator_lines_test, a_list_file_gives_every_line_as_read_in_gbk) {
    // The bytes mix CR LF with one bare LF after z_kd, and have four blanks in one line and a
    // single one in another, so neither the line ends nor the spacing may be normalised on the way
    // in.
    const std::string bytes = he_zhi + "    z_hz\r\n\r\n  \r\n" + kua_du + " z_kd\nz_num1\r\n";
    const auto lines = parse_condition_list(bytes);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (lines_t{"和值    z_hz", "", "  ", "跨度 z_kd", "z_num1"}));
    EXPECT_TRUE(notes_.messages.empty());
    // the lines split into caption and code as every reader of indicator lines does
    EXPECT_EQ(parse_list_line((*lines)[0]), (tzbcollect_node_data_type{"z_hz", "和值"}));
    // A line without a caption gives its code for both members. The code comes first in the node,
    // although the line itself has the caption first.
    EXPECT_EQ(parse_list_line((*lines)[4]), (tzbcollect_node_data_type{"z_num1", "z_num1"}));
}

TEST_F(indicator_lines_test, files_that_are_no_list_are_refused_whole_with_a_message) {
    struct refusal_case {
        const char* what;
        // Held as std::string because the first case contains a NUL byte: a plain C string would
        // end there and the rest of the bytes would never reach the parser.
        std::string bytes;
        const char* said;  // part of the message
    };
    // Each oversized input breaks one bound by exactly one: a text of only LFs has as many empty
    // lines as it has bytes, and the run of 'a' is a single line, so there only the byte bound can
    // refuse it.
    const refusal_case cases[] = {
        {"NUL byte", "z_hz\r\nz_kd\0\r\n"s, "空字符"},
        {"not GBK", "z_hz\r\n\xFF\xFE\r\n", "GBK"},
        {"lead byte without its second byte", "z_hz\r\n\x81", "GBK"},
        {"too many lines", std::string(max_condition_list_lines + 1, '\n'), "100000行"},
        {"too large", std::string(max_condition_list_bytes + 1, 'a'), "8MB"},
    };
    for (const refusal_case& c : cases) {
        // notes_ lives through the whole loop; without clearing, the second case would already
        // find two messages.
        notes_.messages.clear();
        EXPECT_FALSE(parse_condition_list(c.bytes).has_value()) << c.what;
        // ASSERT rather than EXPECT, as the next lines index messages[0].
        ASSERT_EQ(notes_.messages.size(), 1u) << c.what;
        EXPECT_NE(notes_.messages[0].text.find(c.said), std::string::npos) << c.what << ": " << notes_.messages[0].text;
        EXPECT_NE(notes_.messages[0].text.find("未载入任何内容"), std::string::npos) << c.what;
    }
    // exactly at the bounds the file is still a list
    EXPECT_EQ(parse_condition_list(std::string(max_condition_list_lines, '\n'))->size(), max_condition_list_lines);
}

TEST_F(indicator_lines_test, saving_writes_gbk_lines_each_ended_by_cr_lf_and_loading_gives_them_back) {
    const lines_t lines{"和值    z_hz", "", "跨度    z_kd", "  ", ""};
    // The last line gets its CR LF too. That is what keeps the trailing empty line: the splitter
    // opens no line after a final end, so without its own CR LF the last "" would be lost on
    // loading.
    EXPECT_EQ(format_condition_list(lines), he_zhi + "    z_hz\r\n\r\n" + kua_du + "    z_kd\r\n  \r\n\r\n");
    ASSERT_TRUE(write_condition_list(path("list.txt"), lines));
    EXPECT_EQ(read_bytes("list.txt"), he_zhi + "    z_hz\r\n\r\n" + kua_du + "    z_kd\r\n  \r\n\r\n");
    EXPECT_EQ(read_condition_list(path("list.txt")), lines);
    EXPECT_EQ(format_condition_list({}), "");
}

TEST_F(indicator_lines_test, a_failed_write_or_read_is_told_and_leaves_the_old_file) {
    write_bytes("list.txt", "z_hz\r\n");
    // The test makes no folder missing/, so the target cannot be opened. The messages are not
    // cleared between the two failures, hence the count goes from 1 to 2, one message for each.
    EXPECT_FALSE(write_condition_list(path("missing/list.txt"), {"z_kd"}));
    EXPECT_EQ(notes_.messages.size(), 1u);
    EXPECT_FALSE(read_condition_list(path("nothing.txt")).has_value());
    EXPECT_EQ(notes_.messages.size(), 2u);
    EXPECT_EQ(read_bytes("list.txt"), "z_hz\r\n");
}

TEST_F(indicator_lines_test, an_oversized_file_is_refused) {
    write_bytes("big.txt", std::string(max_condition_list_bytes + 10, 'a'));
    EXPECT_FALSE(read_condition_list(path("big.txt")).has_value());
    // Exactly one message: reading and parsing must not both report the same refusal.
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("8MB"), std::string::npos);
}

TEST(indicator_lines, txt_is_appended_unless_the_name_has_an_extension) {
    struct name_case {
        const char* given;
        const char* written;
    };
    // Whatever follows the last dot counts as an extension and is kept as typed, be it .bak, .txtx
    // or .TXT; only the name without one gets .txt.
    const name_case cases[] = {
        {"/home/u/条件", "/home/u/条件.txt"},
        {"/home/u/a.txt", "/home/u/a.txt"},
        {"/home/u/a.txt.bak", "/home/u/a.txt.bak"},
        {"/home/u/a.TXT", "/home/u/a.TXT"},
        {"/home/u/a.txtx", "/home/u/a.txtx"},
    };
    for (const name_case& c : cases) EXPECT_EQ(condition_list_file_name(c.given), c.written) << c.given;
}

// add_entry takes the caption first and the code second, the reverse of the node's member order.
// Captions and codes all differ, so a line from the wrong group or in the wrong order shows up in
// the comparison.
tzbcollect sample_collection() {
    tzbcollect c;
    c.system_groups.resize(2);
    c.system_groups[0].name = "常用指标";
    c.system_groups[0].add_entry("和值", "z_hz");
    c.system_groups[0].add_entry("跨度", "z_kd");
    c.system_groups[1].name = "位置";
    c.system_groups[1].add_entry("百位", "z_num1");
    c.user_groups.resize(2);
    c.user_groups[0].name = "自定一";
    c.user_groups[0].add_entry("我的和", "z_hz%10");
    c.user_groups[0].add_entry("我的跨", "z_kd%3");
    c.user_groups[1].name = "自定二";
    c.user_groups[1].add_entry("二号", "z_num2");
    return c;
}

TEST(indicator_lines, the_check_list_names_system_groups_then_custom_groups) {
    // The position in this flat list is the index used for ticks in chosen_group_lines: with two
    // system groups, index 2 is the first custom group.
    EXPECT_EQ(group_list_names(sample_collection()), (lines_t{"常用指标", "位置", "自定一", "自定二"}));
    EXPECT_TRUE(group_list_names(tzbcollect{}).empty());
}

TEST(indicator_lines, ticked_groups_give_their_entries_system_groups_first) {
    const tzbcollect c = sample_collection();
    struct tick_case {
        const char* what;
        std::vector<bool> ticked;
        lines_t lines;
    };
    // Each tick belongs to the group at the same position of group_list_names, so {false, false,
    // true, false} picks 自定一. Its entries come out as caption, four blanks and code, in the order
    // they were added.
    const tick_case cases[] = {
        {"only custom group 1", {false, false, true, false}, {"我的和    z_hz%10", "我的跨    z_kd%3"}},
        {"system 2 and custom 2", {false, true, false, true}, {"百位    z_num1", "二号    z_num2"}},
        {"all",
         {true, true, true, true},
         {"和值    z_hz", "跨度    z_kd", "百位    z_num1", "我的和    z_hz%10", "我的跨    z_kd%3", "二号    z_num2"}},
        {"none", {false, false, false, false}, {}},
        {"a shorter tick list leaves the rest unticked", {true}, {"和值    z_hz", "跨度    z_kd"}},
    };
    for (const tick_case& t : cases) EXPECT_EQ(chosen_group_lines(c, t.ticked), t.lines) << t.what;
}

}  // namespace
}  // namespace luvaro
