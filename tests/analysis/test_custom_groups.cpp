// Custom indicator groups: the group file, the list lines and the edits, each
// within the 200 entries a group holds.
#include <gtest/gtest.h>

#include "analysis/custom_groups.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

using entry = tzbcollect_node_data_type;  // {code, caption}

class custom_groups_test : public test::program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        fill_operator_dictionary();
    }
};

// "红号一" in GBK
const std::string hong_hao_yi = "\xBA\xEC\xBA\xC5\xD2\xBB";

TEST_F(custom_groups_test, file_lines_split_at_the_first_run_of_blanks) {
    struct line_case {
        const char* line;
        entry file;  // as a file line
        entry list;  // as a list or simple-editor line
    };
    const line_case cases[] = {
        {"红号一      z_num1", {"z_num1", "红号一"}, {"z_num1", "红号一"}},
        {"  和值 z_num1 + z_num2  ", {"z_num1 + z_num2", "和值"}, {"z_num1 + z_num2", "和值"}},
        {"z_kd", {"z_kd", ""}, {"z_kd", "z_kd"}},
        {"", {"", ""}, {"", ""}},
    };
    for (const line_case& c : cases) {
        EXPECT_EQ(parse_file_line(c.line), c.file) << c.line;
        EXPECT_EQ(parse_list_line(c.line), c.list) << c.line;
    }
    EXPECT_EQ(entry_line({"z_num1", "红号一"}), "红号一    z_num1");
}

// A name the file cannot give back is refused where it is typed: written
// "首 末和    z_num1+z_num3", the line reads back as 首 with the code
// "末和    z_num1+z_num3". A name without blanks comes back whole.
TEST_F(custom_groups_test, a_name_with_a_blank_is_refused_since_its_line_would_read_back_cut) {
    EXPECT_EQ(parse_file_line(entry_line({"z_num1+z_num3", "首 末和"})), (entry{"末和    z_num1+z_num3", "首"}));
    EXPECT_EQ(parse_file_line(entry_line({"z_num1+z_num3", "首末和"})), (entry{"z_num1+z_num3", "首末和"}));
    EXPECT_EQ(indicator_name_refusal("首末和"), "");
    EXPECT_EQ(indicator_name_refusal("  首末和 "), "");
    for (const char* name : {"首 末和", "首\t末和", "首\n末和"})
        EXPECT_EQ(indicator_name_refusal(name), std::string("指标名称不能含空格或换行（指标文件中名称与公式以空格分开），“") +
                                                    name + "”不行。")
            << name;
    EXPECT_EQ(indicator_name_refusal(" "), "请输入指标名称。");
}

TEST_F(custom_groups_test, a_group_file_round_trips_byte_exact_in_gbk) {
    const std::string bytes = hong_hao_yi + "    z_num1\r\n" + "kd    z_kd\r\n";
    write_bytes("in.txt", hong_hao_yi + "        z_num1\r\nkd    z_kd\r\n");
    tzbcollect_node group;
    group.add_entry("old", "z_hz");
    ASSERT_TRUE(import_group_file(path("in.txt"), group));
    ASSERT_EQ(group.count(), 2);
    EXPECT_EQ(group.entry(1), (entry{"z_num1", "红号一"}));
    EXPECT_EQ(group.entry(2), (entry{"z_kd", "kd"}));
    std::vector<std::string> lines;
    for (const entry& e : group.entries) lines.push_back(entry_line(e));
    export_group_file(path("out.txt"), lines);
    EXPECT_EQ(read_bytes("out.txt"), bytes);
    // and the written file reads back to the same entries
    tzbcollect_node again;
    ASSERT_TRUE(import_group_file(path("out.txt"), again));
    EXPECT_EQ(again.entries, group.entries);
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(custom_groups_test, malformed_or_oversized_files_change_nothing) {
    std::string lines200, lines201;
    for (int i = 1; i <= 200; ++i) lines200.append("n").append(std::to_string(i)).append(" z_num1\r\n");
    lines201 = lines200 + "n201 z_num2\r\n";
    write_bytes("200.txt", lines200);
    write_bytes("201.txt", lines201);
    write_bytes("nul.txt", std::string("a z_num1\r\n\0\r\n", 13));
    write_bytes("bad.txt", "a z_num1\r\n\xFF\xFF\r\n");
    tzbcollect_node group;
    group.add_entry("keep", "z_hz");
    for (const char* name : {"201.txt", "nul.txt", "bad.txt", "missing.txt"}) {
        notes_.messages.clear();
        EXPECT_FALSE(import_group_file(path(name), group)) << name;
        EXPECT_EQ(notes_.messages.size(), 1u) << name;
        ASSERT_EQ(group.count(), 1) << name;
        EXPECT_EQ(group.entry(1).caption, "keep");
    }
    EXPECT_TRUE(import_group_file(path("200.txt"), group));
    EXPECT_EQ(group.count(), 200);
}

TEST_F(custom_groups_test, empty_lines_of_a_file_are_empty_entries) {
    write_bytes("gaps.txt", "a z_num1\r\n\r\nb z_num2");
    tzbcollect_node group;
    ASSERT_TRUE(import_group_file(path("gaps.txt"), group));
    EXPECT_EQ(group.entries, (std::vector<entry>{{"z_num1", "a"}, {"", ""}, {"z_num2", "b"}}));
}

TEST_F(custom_groups_test, the_export_name_gets_txt_unless_it_has_an_extension) {
    EXPECT_EQ(export_file_name("/x/a"), "/x/a.txt");
    EXPECT_EQ(export_file_name("/x/a.txt"), "/x/a.txt");
    EXPECT_EQ(export_file_name("/x/a.TXT"), "/x/a.TXT");
    EXPECT_EQ(export_file_name("/x/a.txt.bak"), "/x/a.txt.bak");
}

TEST_F(custom_groups_test, editing_one_entry) {
    tzbcollect_node g;
    EXPECT_TRUE(add_group_entry(g, "z_num1", "红号一"));
    EXPECT_TRUE(add_group_entry(g, "z_num2+1", ""));
    EXPECT_EQ(g.entry(2), (entry{"z_num2+1", "z_num2+1"}));
    modify_group_entry(g, 0, "z_kd", "");
    EXPECT_EQ(g.entry(1), (entry{"z_kd", "z_kd"}));
    EXPECT_TRUE(add_group_entry(g, "z_hz", "和"));
    EXPECT_EQ(delete_group_entry(g, 1), 0);
    EXPECT_EQ(g.entries, (std::vector<entry>{{"z_kd", "z_kd"}, {"z_hz", "和"}}));
    EXPECT_EQ(delete_group_entry(g, 0), -1);  // the first deleted: nothing selected
    EXPECT_EQ(g.entries, (std::vector<entry>{{"z_hz", "和"}}));
    EXPECT_THROW(delete_group_entry(g, 1), range_error);
}

TEST_F(custom_groups_test, a_code_that_is_not_a_formula_is_refused_with_where_it_fails) {
    tzbcollect_node g;
    g.add_entry("和值", "z_hz");
    EXPECT_FALSE(add_group_entry(g, "z_num1+", "坏"));
    EXPECT_EQ(g.count(), 1);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "公式“z_num1+”有误：第8个字符处（公式末尾），运算符“+”后面缺少指标或数据。");
    // blanks around the code are dropped before it is judged and stored
    EXPECT_TRUE(add_group_entry(g, "  z_num1+1 ", "好"));
    EXPECT_EQ(g.entry(2), (entry{"z_num1+1", "好"}));

    notes_.messages.clear();
    EXPECT_FALSE(modify_group_entry(g, 0, "z_hz+(", ""));
    EXPECT_EQ(g.entry(1), (entry{"z_hz", "和值"}));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "公式“z_hz+(”有误：第6个字符处，“(”没有与之对应的“)”。");

    notes_.messages.clear();
    EXPECT_FALSE(replace_group_entries(g, "一 z_num1\n二 z_num2*\n"));
    EXPECT_EQ(g.count(), 2);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text,
              "第2个指标：公式“z_num2*”有误：第8个字符处（公式末尾），运算符“*”后面缺少指标或数据。未作修改。");
}

// A full-width blank between name and code is named, not blamed on the
// line's first character.
TEST_F(custom_groups_test, a_full_width_blank_between_name_and_code_is_named) {
    tzbcollect_node g;
    g.add_entry("old", "z_hz");
    EXPECT_FALSE(replace_group_entries(g, "和值 z_hz\n跨度\xE3\x80\x80z_kd\n"));
    EXPECT_EQ(g.entries, (std::vector<entry>{{"z_hz", "old"}}));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text,
              "第2个指标“跨度\xE3\x80\x80z_kd”：名称和公式之间是全角空格“\xE3\x80\x80”，请改用半角空格。未作修改。");
}

TEST_F(custom_groups_test, a_full_group_refuses_more) {
    tzbcollect_node g;
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(add_group_entry(g, "z_num1", std::to_string(i)));
    EXPECT_FALSE(add_group_entry(g, "z_num2", "x"));
    EXPECT_EQ(g.count(), 200);
    ASSERT_EQ(notes_.messages.size(), 1u);
    std::string text201;
    for (int i = 0; i < 201; ++i) text201 += "a z_hz\n";
    EXPECT_FALSE(replace_group_entries(g, text201));
    EXPECT_EQ(g.entry(1).caption, "0");
    EXPECT_EQ(g.count(), 200);
}

TEST_F(custom_groups_test, the_simple_editor_keeps_the_non_empty_lines) {
    tzbcollect_node g;
    g.add_entry("old", "z_hz");
    ASSERT_TRUE(replace_group_entries(g, "  红号一   z_num1 \n\n   \nz_kd\r\n"));
    EXPECT_EQ(g.entries, (std::vector<entry>{{"z_num1", "红号一"}, {"z_kd", "z_kd"}}));
}

// 组A (和值A z_hz), 组B (跨度B z_kd), 组C (百位C z_num1)
std::vector<tzbcollect_node> three_groups() {
    std::vector<tzbcollect_node> groups(3);
    groups[0].name = "组A";
    groups[0].add_entry("和值A", "z_hz");
    groups[1].name = "组B";
    groups[1].add_entry("跨度B", "z_kd");
    groups[2].name = "组C";
    groups[2].add_entry("百位C", "z_num1");
    return groups;
}

// "name:code" per group, in order ("组X:" for an empty group)
std::string shape(const std::vector<tzbcollect_node>& groups) {
    std::string out;
    for (const tzbcollect_node& g : groups) {
        out += g.name + ":";
        for (const entry& e : g.entries) out += e.code;
        out += " ";
    }
    return out;
}

TEST_F(custom_groups_test, each_line_carries_its_group_and_only_a_missing_line_drops_one) {
    struct edit_case {
        const char* text;
        const char* groups;  // shape() of the edit
        std::vector<std::size_t> dropped;
    };
    const edit_case cases[] = {
        // unchanged, and blank lines skipped
        {"组A\n\n组B\r\n  组C  \n", "组A:z_hz 组B:z_kd 组C:z_num1 ", {}},
        // a deleted line drops its group alone
        {"组A\n组C", "组A:z_hz 组C:z_num1 ", {1}},
        // reordered lines carry their groups
        {"组C\n组A\n组B", "组C:z_num1 组A:z_hz 组B:z_kd ", {}},
        // renamed in place: the group between the same neighbours
        {"组A\n新B\n组C", "组A:z_hz 新B:z_kd 组C:z_num1 ", {}},
        // renamed, and a line added above and below
        {"首\n组A\n新B\n组C\n尾", "首: 组A:z_hz 新B:z_kd 组C:z_num1 尾: ", {}},
        // the first line deleted, one added at the end: 组A is dropped, not renamed
        {"组B\n组C\n组D", "组B:z_kd 组C:z_num1 组D: ", {0}},
        // moved and renamed: the renamed line keeps the group of its own place
        {"组C\n新B\n组A", "组C:z_num1 新B:z_kd 组A:z_hz ", {}},
        // all renamed: in order
        {"一\n二\n三", "一:z_hz 二:z_kd 三:z_num1 ", {}},
        // emptied: every group would go
        {" \n", "", {0, 1, 2}},
    };
    for (const edit_case& c : cases) {
        const auto edit = plan_group_edit(three_groups(), c.text);
        ASSERT_TRUE(edit.has_value()) << c.text;
        EXPECT_EQ(shape(edit->groups), c.groups) << c.text;
        EXPECT_EQ(edit->dropped, c.dropped) << c.text;
    }
}

TEST_F(custom_groups_test, two_groups_of_one_name_go_to_its_lines_in_order) {
    std::vector<tzbcollect_node> groups(2);
    groups[0].name = groups[1].name = "同";
    groups[0].add_entry("a", "z_num1");
    groups[1].add_entry("b", "z_num2");
    const auto edit = plan_group_edit(groups, "同\n");
    ASSERT_TRUE(edit.has_value());
    EXPECT_EQ(shape(edit->groups), "同:z_num1 ");
    EXPECT_EQ(edit->dropped, std::vector<std::size_t>{1});
}

TEST_F(custom_groups_test, dropping_groups_is_asked_naming_them_and_no_changes_nothing) {
    auto& notes = notes_;
    notes.answer = false;
    EXPECT_FALSE(ask_group_edit(three_groups(), "组A\n组C").has_value());
    ASSERT_EQ(notes.questions.size(), 1u);
    const std::string& question = notes.questions[0].text;
    EXPECT_NE(question.find("“组B”（1个指标）"), std::string::npos) << question;
    EXPECT_EQ(question.find("组A"), std::string::npos) << question;
    // an emptied memo asks the same, naming all three
    EXPECT_FALSE(ask_group_edit(three_groups(), "").has_value());
    ASSERT_EQ(notes.questions.size(), 2u);
    for (const char* name : {"“组A”（1个指标）", "“组B”（1个指标）", "“组C”（1个指标）"})
        EXPECT_NE(notes.questions[1].text.find(name), std::string::npos) << notes.questions[1].text;
    EXPECT_NE(notes.questions[1].text.find("共3个指标"), std::string::npos) << notes.questions[1].text;
    // Yes: the edit
    notes.answer = true;
    const auto yes = ask_group_edit(three_groups(), "组A\n组C");
    ASSERT_TRUE(yes.has_value());
    EXPECT_EQ(shape(yes->groups), "组A:z_hz 组C:z_num1 ");
    // nothing dropped: nothing asked
    EXPECT_TRUE(ask_group_edit(three_groups(), "组C\n组B\n组A").has_value());
    EXPECT_EQ(notes.questions.size(), 3u);
    EXPECT_TRUE(notes.messages.empty());
}

TEST_F(custom_groups_test, a_group_list_beyond_its_limits_is_refused_naming_the_memo) {
    std::string lines;
    for (std::size_t i = 0; i < max_group_lines; ++i) lines += "组" + std::to_string(i) + "\n";
    EXPECT_EQ(plan_group_edit({}, lines)->groups.size(), max_group_lines);
    struct refused_case {
        std::string text;
        const char* says;
    };
    const refused_case cases[] = {
        {lines + "多一行", "超过300行"},
        {"组A\n" + std::string(max_group_name_chars + 1, 'x'), "第2行有101个字"},
        // a pasted megabyte on one line: refused by its size
        {std::string(2u << 20, '7'), "2097152字节"},
        // half a million blank-parted names
        {[] {
             std::string t;
             for (int i = 0; i < 524288; ++i) t += "a\n";
             return t;
         }(),
         "字节"},
    };
    for (const refused_case& c : cases) {
        const auto edit = plan_group_edit(three_groups(), c.text);
        ASSERT_FALSE(edit.has_value()) << c.says;
        EXPECT_TRUE(edit.error().starts_with("编辑分组每行一个分组名称")) << edit.error();
        EXPECT_NE(edit.error().find(c.says), std::string::npos) << edit.error();
    }
    EXPECT_FALSE(ask_group_edit(three_groups(), cases[0].text).has_value());
    EXPECT_EQ(notes_.messages.size(), 1u);
    EXPECT_TRUE(notes_.questions.empty());
}

TEST_F(custom_groups_test, search_looks_in_system_then_custom_groups) {
    zbcollect.clear();
    zbcollect.system_groups.resize(1);
    zbcollect.system_groups[0].name = "号码";
    zbcollect.system_groups[0].add_entry("红号一", "z_num1");
    zbcollect.user_groups.resize(1);
    zbcollect.user_groups[0].name = "自定义指标集一";
    zbcollect.user_groups[0].add_entry("我的", "z_num1+1");
    zbcollect.user_groups[0].add_entry("红号一", "z_num1*2");
    EXPECT_EQ(search_indicator(" z_num1 ", true), "指标所在分组：号码\n指标名称：红号一\n指标代码：z_num1");
    EXPECT_EQ(search_indicator("我的", false), "指标所在分组：自定义指标集一\n指标名称：我的\n指标代码：z_num1+1");
    EXPECT_EQ(search_indicator("红号一", false), "指标所在分组：号码\n指标名称：红号一\n指标代码：z_num1");
    EXPECT_EQ(search_indicator("Z_NUM1", true), "指标所在分组：号码\n指标名称：红号一\n指标代码：z_num1");
    EXPECT_EQ(search_indicator("", false), "未检索到相关指标信息！");
    EXPECT_EQ(search_indicator("z_nosuch", true), "未检索到相关指标信息！");
    zbcollect.clear();
}

TEST_F(custom_groups_test, search_finds_an_indicator_by_its_code_as_well_as_its_caption) {
    zbcollect.clear();
    zbcollect.system_groups.resize(2);
    zbcollect.system_groups[0].name = "和值";
    zbcollect.system_groups[0].add_entry("主区和值", "z_hz");
    zbcollect.system_groups[0].add_entry("主区和值振幅", "[q]z_hzzf");
    zbcollect.system_groups[1].name = "形态";
    zbcollect.system_groups[1].add_entry("主区AC值", "z_ac");
    zbcollect.system_groups[1].add_entry("跨度", "z_kd");
    const std::string kd = "指标所在分组：形态\n指标名称：跨度\n指标代码：z_kd";
    // the code without its prefix, in either mode and any case
    EXPECT_EQ(search_indicator("kd", true), kd);
    EXPECT_EQ(search_indicator("KD", false), kd);
    // the caption in the code mode, the code in the caption mode
    EXPECT_EQ(search_indicator("跨度", true), kd);
    EXPECT_EQ(search_indicator("z_kd", false), kd);
    // a part of a caption: the first answer and the others like it
    EXPECT_EQ(search_indicator("和值", false),
              "指标所在分组：和值\n指标名称：主区和值\n指标代码：z_hz\n\n其它相关指标：\n主区和值振幅    [q]z_hzzf（和值）");
    // an exact answer comes before partial ones: "z_hz" is not 主区和值振幅
    EXPECT_EQ(search_indicator("z_hz", true), "指标所在分组：和值\n指标名称：主区和值\n指标代码：z_hz");
    zbcollect.clear();
}

}  // namespace
}  // namespace luvaro
