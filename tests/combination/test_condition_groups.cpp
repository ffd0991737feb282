// Condition groups: the stored code and name, reading a row back, what cannot
// be stored, packing, the condition group file, and a group in a filter run.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "combination/builder_fixture.h"
#include "combination/condition_tables_edit.h"
#include "combination/condition_groups.h"

namespace luvaro {
namespace {

using test::builder_test;

// Checks that a condition group survives each way it is kept: as one row of the custom condition
// table, as a small GBK file, and as a condition in a filter run. append_condition_group turns a
// group into a code and a name in selfzb_conds, and read_condition_group takes such a pair apart
// again. The file tests compare with bytes written by hand, so writer and reader are checked
// apart. The run tests compare the builder's result with a plain loop over the thousand tickets. A
// refused save must leave the table or the folder as it was and tell one message.
group_member member(std::string name, std::string code, std::vector<std::int32_t> values) {
    group_member m{std::move(name), std::move(code), std::move(values), {}};
    // Read from m and not from the parameters, which were moved from on the line above.
    m.line = group_member_line(m.name, m.values);
    return m;
}

// 百位 (z_num1; 1, 2) and 十位 (z_num2; 3), 0..1, 保留, caption A, in the total tolerance.
condition_group example_group() {
    condition_group g;
    g.caption = "A";
    // The bounds are text, so a test can put in one that is no number and see the group refused.
    g.from = "0";
    g.to = "1";
    g.retain = true;
    g.total_tolerance = true;
    g.members = {member("百位", "z_num1", {1, 2}), member("十位", "z_num2", {3})};
    return g;
}

// The code carries only the members, their values and the two bounds. The sense and the tolerance
// live elsewhere in the row: 保留 as the K in the name and the single value 1, the total tolerance
// as the 容错 suffix and the tolerant field.
TEST_F(builder_test, a_group_is_stored_as_one_combine_cond_row) {
    const condition_group g = example_group();
    EXPECT_EQ(condition_group_code(g), "combine_cond(in(z_num1,1,2),in(z_num2,3),0,1)");
    EXPECT_EQ(condition_group_name(g), "E|0-1,K-A{[百位],[十位]},容错");
    ASSERT_TRUE(append_condition_group(editable_main_conditions(), g));
    ASSERT_EQ(selfzb_conds.count, 1);
    const tselfzbnode& r = selfzb_conds.row(1);
    EXPECT_EQ(r.code, "combine_cond(in(z_num1,1,2),in(z_num2,3),0,1)");
    EXPECT_EQ(r.name, "E|0-1,K-A{[百位],[十位]},容错");
    EXPECT_EQ(r.tolerant, 1);
    ASSERT_EQ(r.value_count, 1);
    // The group's formula gives 1 for a right group and 0 for a wrong one, so the value 1 keeps
    // the right tickets. A group in the removing sense stores 0 instead and keeps the wrong ones.
    EXPECT_EQ(r.values[0], 1);
    EXPECT_TRUE(is_condition_group(r));
}

TEST_F(builder_test, an_empty_caption_and_the_removing_sense) {
    condition_group g = example_group();
    g.caption.clear();
    g.retain = false;
    g.total_tolerance = false;
    g.from = "2";
    g.to = "2";
    // Without a caption the brace follows D- directly, equal bounds are still written as a pair,
    // and the 容错 suffix goes when the group is outside the total tolerance.
    EXPECT_EQ(condition_group_name(g), "E|2-2,D-{[百位],[十位]}");
    ASSERT_TRUE(append_condition_group(editable_main_conditions(), g));
    EXPECT_EQ(selfzb_conds.row(1).values[0], 0);
    EXPECT_EQ(selfzb_conds.row(1).tolerant, 0);
}

// Neither text is enough alone: caption, sense and member names stand only in the name, member
// codes and values only in the code, and the tolerance is handed over as a flag.
TEST_F(builder_test, reading_a_row_back_gives_the_group) {
    // names, codes and values run in parallel, one element for each member; the loop below uses
    // one index for all three, so they must have the same length.
    struct read_case {
        std::string code;
        std::string name;
        bool tolerant;
        std::string caption;
        bool retain;
        std::string from, to;
        std::vector<std::string> names;
        std::vector<std::string> codes;
        std::vector<std::vector<std::int32_t>> values;
    };
    // In the second case the name has a space between the caption and the brace, and the caption
    // comes back without it.
    const std::vector<read_case> cases{
        {"combine_cond(in(z_num1,1,2),in(z_num2,3),0,1)", "E|0-1,K-A{[百位],[十位]},容错", true, "A", true, "0", "1",
         {"百位", "十位"}, {"z_num1", "z_num2"}, {{1, 2}, {3}}},
        // a comma inside a member's brackets does not split it; D- for 滤除
        {"combine_cond(in(max(z_num1,z_num2),5,6),1,2)", "E|1-2,D-大 {[最大,两位]}", false, "大", false, "1", "2",
         {"最大,两位"}, {"max(z_num1,z_num2)"}, {{5, 6}}},
        // a member without values comes back without values
        {"combine_cond(in(z_hz),in(z_num3,-1,0),0,0)", "E|0-0,K-{[和值],[个位]}", false, "", true, "0", "0",
         {"和值", "个位"}, {"z_hz", "z_num3"}, {{}, {-1, 0}}},
    };
    for (const read_case& c : cases) {
        const auto g = read_condition_group(c.code, c.name, c.tolerant);
        ASSERT_TRUE(g.has_value()) << c.name << ": " << g.error();
        EXPECT_EQ(g->caption, c.caption) << c.name;
        EXPECT_EQ(g->retain, c.retain) << c.name;
        EXPECT_EQ(g->total_tolerance, c.tolerant) << c.name;
        EXPECT_EQ(g->from, c.from) << c.name;
        EXPECT_EQ(g->to, c.to) << c.name;
        // Must stop the test on a mismatch, because the loop indexes g->members up to the expected
        // size.
        ASSERT_EQ(g->members.size(), c.names.size()) << c.name;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(g->members[i].name, c.names[i]) << c.name;
            EXPECT_EQ(g->members[i].code, c.codes[i]) << c.name;
            EXPECT_EQ(g->members[i].values, c.values[i]) << c.name;
        }
    }
    // In a member's line each value is followed by a space, so 1 and 2 give "取值: 1 2 ". With no
    // values the line ends after the label and its own space.
    EXPECT_EQ(read_condition_group("combine_cond(in(z_hz),in(z_num3,-1,0),0,0)", "E|0-0,K-{[和值],[个位]}", false)
                  ->members[0]
                  .line,
              "和值 取值: ");
    // a name with fewer members than the code, and a code that is no group
    EXPECT_FALSE(read_condition_group("combine_cond(in(z_num1,1),in(z_num2,3),0,1)", "E|0-1,K-{[百位]}", false));
    // The name here is a well-formed group name, so the refusal has to come from the code.
    EXPECT_FALSE(read_condition_group("z_hz", "E|0-1,K-{[和值]}", false));
}

// Each group starts from a fresh example and gets a single fault, so no refusal can be owed to a
// fault left over from the case before.
TEST_F(builder_test, what_could_not_be_read_back_is_refused_and_nothing_is_stored) {
    std::vector<condition_group> refused;
    condition_group g = example_group();
    g.caption = "A{B";  // the caption would end at its own "{"
    refused.push_back(g);
    g = example_group();
    g.members[0].name = "百]位";  // a bracket that closes the name early
    refused.push_back(g);
    g = example_group();
    g.members[1].code = "z_num2,z_num3";  // a comma outside brackets splits the member
    refused.push_back(g);
    g = example_group();
    g.to = "一";
    refused.push_back(g);
    for (const condition_group& bad : refused) {
        // Cleared in each round so that the size checked below counts this refusal alone.
        notes_.messages.clear();
        EXPECT_FALSE(append_condition_group(editable_main_conditions(), bad)) << bad.caption;
        EXPECT_EQ(selfzb_conds.count, 0);
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_NE(notes_.messages[0].text.find("条件分组未保存"), std::string::npos);
    }
    // brackets that balance are kept
    g = example_group();
    // The stored name then holds [[百位]]. The inner pair closes itself, so the outer bracket still
    // marks the end of the member, unlike the lone ] refused above.
    g.members[0].name = "[百位]";
    EXPECT_TRUE(append_condition_group(editable_main_conditions(), g));
}

TEST_F(builder_test, a_full_table_takes_no_group) {
    // A thousand rows fill the table. The group would be row 1001, so it must be refused with the
    // count unchanged.
    for (int i = 0; i < 1000; ++i) add_formula("z_hz", {1});
    notes_.messages.clear();
    EXPECT_FALSE(append_condition_group(editable_main_conditions(), example_group()));
    EXPECT_EQ(selfzb_conds.count, 1000);
    ASSERT_EQ(notes_.messages.size(), 1u);
}

// Rows 1 and 3 are plain conditions, row 2 is a group and row 4 is not chosen. Packing takes rows
// 1 and 3, and only these may then be deleted.
TEST_F(builder_test, packing_skips_groups_and_removes_only_what_it_packed) {
    add_formula("z_num1", {1, 2});
    ASSERT_TRUE(append_condition_group(editable_main_conditions(), example_group()));
    add_formula("z_num2", {3});
    editable_main_conditions().row(3).name.clear();
    add_formula("z_hz", {10});
    // Row numbers count from 1. The same list, group row included, goes to both calls, so
    // remove_packed_rows has to pass over the group by itself; otherwise a condition that was
    // never packed would be lost.
    const std::vector<std::int32_t> rows{1, 2, 3};
    const std::vector<group_member> m = members_from_rows(selfzb_conds, rows);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].code, "z_num1");
    EXPECT_EQ(m[0].values, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(m[1].name, "z_num2");  // no name: the code
    EXPECT_EQ(m[1].line, "z_num2 取值: 3 ");
    remove_packed_rows(editable_main_conditions(), rows);
    // The remaining rows close up in their old order: the group moves from row 2 to row 1 and z_hz
    // from row 4 to row 2.
    ASSERT_EQ(selfzb_conds.count, 2);
    EXPECT_TRUE(is_condition_group(selfzb_conds.row(1)));
    EXPECT_EQ(selfzb_conds.row(2).code, "z_hz");
}

// The numbers and the count-once flag go into the member's code, the flag as the second argument,
// while the allowed hit counts become the member's values. Changing the flag therefore alters both
// code and name.
TEST_F(builder_test, a_tail_group_becomes_an_e_whzh_member) {
    tselfcondnode row;
    row.number_count = 3;
    // The numbers start at index 1 but the hits below start at index 0.
    row.numbers[1] = 1;
    row.numbers[2] = 3;
    row.numbers[3] = 5;
    row.count_once = 1;
    row.hit_count = 2;
    row.hits[0] = 0;
    row.hits[1] = 1;
    const group_member m = member_from_tail_group(row);
    EXPECT_EQ(m.code, "e_whzh(0,1,1,3,5)");
    EXPECT_EQ(m.name, "号码组1,3,5的命中个数(重复号码不累加)");
    EXPECT_EQ(m.values, (std::vector<std::int32_t>{0, 1}));
    row.count_once = 0;
    EXPECT_EQ(member_from_tail_group(row).code, "e_whzh(0,0,1,3,5)");
    EXPECT_EQ(member_from_tail_group(row).name, "号码组1,3,5的命中个数");
}

// ---------------------------------------------------------------- the .fz file

// The example group as the file holds it, GBK written out by hand:
// 百位 = B0D9 CEBB, 十位 = CAAE CEBB, 取值 = C8A1 D6B5.
const std::string example_file = std::string("A\r\n1\r\n1\r\n0\r\n1\r\n") +
                                 "\xB0\xD9\xCE\xBB \xC8\xA1\xD6\xB5: 1 2 \r\n" +
                                 "\xB0\xD9\xCE\xBB\\z_num1\\1,2\r\n" +
                                 "\xCA\xAE\xCE\xBB \xC8\xA1\xD6\xB5: 3 \r\n" +
                                 "\xCA\xAE\xCE\xBB\\z_num2\\3\r\n";

// The file has five header lines (caption, two flags, lower and upper bound) and then two lines
// for each member: the line shown to the user, and name, code and values parted by backslashes.
TEST_F(builder_test, the_group_file_is_written_byte_for_byte) {
    const auto bytes = condition_group_file_bytes(example_group());
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, example_file);
    // The bytes on disk must equal those made in memory. A stream in text mode on Windows would
    // turn each CR LF into CR CR LF.
    ASSERT_TRUE(write_condition_group_file(path("g.fz"), example_group()));
    EXPECT_EQ(read_bytes("g.fz"), example_file);
}

TEST_F(builder_test, the_group_file_reader_reads_hand_written_bytes) {
    const auto g = parse_condition_group_file(example_file, "g.fz");
    ASSERT_TRUE(g.has_value()) << g.error();
    EXPECT_EQ(g->caption, "A");
    EXPECT_TRUE(g->total_tolerance);
    EXPECT_TRUE(g->retain);
    EXPECT_EQ(g->from, "0");
    EXPECT_EQ(g->to, "1");
    ASSERT_EQ(g->members.size(), 2u);
    EXPECT_EQ(g->members[0].line, "百位 取值: 1 2 ");
    EXPECT_EQ(g->members[0].name, "百位");
    EXPECT_EQ(g->members[0].code, "z_num1");
    EXPECT_EQ(g->members[1].values, (std::vector<std::int32_t>{3}));
    // 運勢 is DF5C 84DD: its first character ends in the byte of "\", which
    // must not split the line; an empty value list is a member without values;
    // lines may end without "\r"; 滤除 and no total tolerance.
    const std::string other = std::string("\n0\n0\n1\n2\n") + "\xDF\x5C\x84\xDD\n" + "\xDF\x5C\x84\xDD\\z_hz\\\n";
    const auto h = parse_condition_group_file(other, "h.fz");
    ASSERT_TRUE(h.has_value()) << h.error();
    EXPECT_EQ(h->caption, "");
    EXPECT_FALSE(h->retain);
    EXPECT_FALSE(h->total_tolerance);
    ASSERT_EQ(h->members.size(), 1u);
    EXPECT_EQ(h->members[0].name, "運勢");
    EXPECT_EQ(h->members[0].code, "z_hz");
    // The line ends in a backslash after z_hz, so it still has three parts, the last one empty.
    // Without that backslash it would have two and be refused, as the next test shows.
    EXPECT_TRUE(h->members[0].values.empty());
}

TEST_F(builder_test, a_faulty_group_file_is_refused_naming_file_and_line) {
    struct bad_case {
        std::string bytes;
        std::string line;  // "第N行"
    };
    const std::vector<bad_case> cases{
        {"A\r\n1\r\n1\r\n", "第4行"},
        {"A\r\n1\r\n1\r\nx\r\n1\r\n", "第4行"},
        {"A\r\n1\r\n1\r\n0\r\n1\r\nline\r\nname\\z_hz\r\n", "第7行"},             // two parts
        {"A\r\n1\r\n1\r\n0\r\n1\r\nline\r\nname\\z_hz\\1,a\r\n", "第7行"},         // no integer
        {"A\r\n1\r\n1\r\n0\r\n1\r\nline\r\nname\\z_hz\\1\r\nline2\r\n", "第9行"},  // half a member
    };
    for (const bad_case& c : cases) {
        const auto g = parse_condition_group_file(c.bytes, "bad.fz");
        ASSERT_FALSE(g.has_value()) << c.bytes;
        EXPECT_NE(g.error().find("bad.fz"), std::string::npos) << g.error();
        EXPECT_NE(g.error().find(c.line), std::string::npos) << g.error();
    }
}

TEST_F(builder_test, a_member_that_could_not_be_read_back_is_not_saved) {
    condition_group g = example_group();
    // The backslash parts the fields of a member line, so this name would give four parts where
    // the reader expects three.
    g.members[1].name = "十\\位";
    notes_.messages.clear();
    EXPECT_FALSE(write_condition_group_file(path("g.fz"), g));
    // The check has to come before the file is created, or a refused save would leave an empty
    // file behind.
    EXPECT_FALSE(std::filesystem::exists(path("g.fz")));
    ASSERT_EQ(notes_.messages.size(), 1u);
    // a member without values is saved and read back without values
    g = example_group();
    g.members[1].values.clear();
    ASSERT_TRUE(write_condition_group_file(path("g.fz"), g));
    const auto back = read_condition_group_file(path("g.fz"));
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->members[1].values.empty());
    EXPECT_EQ(back->members[0].values, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(builder_test, the_chart_formulas_and_titles) {
    const condition_group g = example_group();
    EXPECT_EQ(group_error_count_formula(g.members), "combine_count(in(z_num1,1,2),in(z_num2,3),0,0)");
    // The blanks around the bounds are dropped. The result is the same text as the code of the
    // stored example group, so the chart and the filter judge by one formula.
    EXPECT_EQ(group_right_wrong_formula(g.members, " 0", "1 "), "combine_cond(in(z_num1,1,2),in(z_num2,3),0,1)");
    EXPECT_EQ(group_error_count_title(g.members), "[百位],[十位] 共2个条件的容错助手(即错误个数))");
    EXPECT_EQ(group_right_wrong_title(g.members, "0", "1"), "[百位],[十位] 0<=组内容错<=1 历史对错(0代表错误,1代表正确)");
}

// ---------------------------------------------------------------- in a run

TEST_F(builder_test, a_stored_group_filters_a_run_as_its_members_say) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    for (const bool retain : {true, false}) {
        // Empties the table for the second pass; otherwise the retaining group would still filter
        // beside the removing one.
        editable_main_conditions().count = 0;
        condition_group g = example_group();
        g.retain = retain;
        g.total_tolerance = false;
        g.members.push_back(member("和值", "z_hz", {10, 11, 12}));
        ASSERT_TRUE(append_condition_group(editable_main_conditions(), g));
        ASSERT_EQ(builder->regular_filter({}).status, run_status::completed);
        std::vector<int> expected;
        for (int v = 0; v < 1000; ++v) {
            const int a = v / 100, b = v / 10 % 10, c = v % 10;
            // Counts the members that fail. Ticket 130 has 1 and 3 in place but the sum 4, so one
            // error and the group is right; 550 misses both digits and only its sum 10 fits, so
            // two errors and the group is wrong.
            const int errors = (a == 1 || a == 2 ? 0 : 1) + (b == 3 ? 0 : 1) + (a + b + c >= 10 && a + b + c <= 12 ? 0 : 1);
            const bool right = errors <= 1;
            // Retaining keeps the right tickets and removing the wrong ones, so the two passes
            // split the thousand tickets between them.
            if (right == retain) expected.push_back(v);
        }
        EXPECT_EQ(result_numbers(), expected) << retain;
    }
}

TEST_F(builder_test, a_group_in_the_total_tolerance_counts_as_one_failed_condition) {
    set_draws({{1, 2, 3}});
    condition_group g = example_group();  // 0..1 of 百位 in 1,2 and 十位 = 3 may fail; in the total tolerance
    ASSERT_TRUE(append_condition_group(editable_main_conditions(), g));
    filter_settings s;
    s.tolerance_limit = true;
    // With 1..1 a ticket stays only if exactly one condition fails, and the group is the only
    // condition. Were its members counted singly, a ticket failing both would have two failures
    // and be dropped.
    s.tolerance_from = "1";
    s.tolerance_to = "1";
    ASSERT_EQ(builder->regular_filter(s).status, run_status::completed);
    // exactly one failed condition: the group is wrong, both members fail
    std::vector<int> expected;
    for (int v = 0; v < 1000; ++v) {
        const int a = v / 100, b = v / 10 % 10;
        // Ticket 150 fails one member, which the bounds 0..1 allow, so the group is right, no
        // condition has failed and the ticket goes. Ticket 450 fails both and stays. In all 8 x 9
        // x 10 = 720 tickets remain.
        if (a != 1 && a != 2 && b != 3) expected.push_back(v);
    }
    EXPECT_EQ(result_numbers(), expected);
}

}  // namespace
}  // namespace luvaro
