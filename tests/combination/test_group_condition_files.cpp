// Number groups and tail groups: their list lines, their files written byte for
// byte, read from hand-written bytes, and faulty files that change nothing.
#include <gtest/gtest.h>

#include "combination/builder_fixture.h"
#include "combination/condition_tables_edit.h"
#include "combination/group_condition_files.h"

namespace luvaro {
namespace {

using test::builder_test;

// GBK written out by hand: 不计相同 = B2BB BCC6 CFE0 CDAC, 容错 = C8DD B4ED.
const std::string tail_line_bytes = "1 3 5=0 1 \xB2\xBB\xBC\xC6\xCF\xE0\xCD\xAC \xC8\xDD\xB4\xED\r\n";

// Rows are read back from index 1 in the order they were added. The helper's last two arguments
// set the tolerant and count-once markers, and one left out counts as not set.
TEST_F(builder_test, list_lines_of_tail_and_number_groups) {
    add_tail_group({1, 3, 5}, {0, 1}, true, true);
    add_tail_group({7}, {2}, false);
    add_number_group({1, 3, 12}, {2});
    add_number_group({0}, {0, 3}, true);
    EXPECT_EQ(tail_group_line(tail_group_conds.row(1)), "号码组: 1 3 5 ;命中个数: 0 1 容错(重复号码不累加)");
    // The same stored row gives three wordings: the line kind picks both the heading and the text
    // in brackets, while the numbers, hits and 容错 stay the same.
    EXPECT_EQ(tail_group_line(tail_group_conds.row(1), tail_line_kind::exported),
              "尾号组: 1 3 5 ;命中个数: 0 1 容错(相同尾数仅计算一次)");
    EXPECT_EQ(tail_group_line(tail_group_conds.row(1), tail_line_kind::lotto),
              "尾号组: 1 3 5 ;命中个数: 0 1 容错(重复尾数不累加)");
    EXPECT_EQ(tail_group_line(tail_group_conds.row(2)), "号码组: 7 ;命中个数: 2 ");
    // Number groups pad to two digits, so 3 becomes 03, where a tail group prints a bare 3. With
    // no marker set, the space after the last hit stays in the line.
    EXPECT_EQ(number_group_line(number_group_conds.row(1)), "号码组: 01 03 12 ;命中个数: 2 ");
    EXPECT_EQ(number_group_line(number_group_conds.row(2)), "号码组: 00 ;命中个数: 0 3 容错");
}

TEST_F(builder_test, the_files_are_written_byte_for_byte) {
    add_tail_group({1, 3, 5}, {0, 1}, true, true);
    add_tail_group({2}, {}, false);
    // A group without hits still writes its separator, giving "2=" with nothing after it. A space
    // comes before a marker only when there is one, unlike in the list lines.
    EXPECT_EQ(tail_group_file_bytes(tail_group_conds), tail_line_bytes + "2=\r\n");
    add_number_group({1, 3, 12}, {2});
    add_number_group({4}, {0, 1}, true);
    EXPECT_EQ(number_group_file_bytes(number_group_conds), "01 03 12=2\r\n04=0 1 \xC8\xDD\xB4\xED\r\n");
    // Reading the saved file back checks the bytes on disk as well as the string. A text-mode
    // write on Windows would turn each \r\n into \r\r\n and fail here.
    ASSERT_TRUE(save_tail_group_file(tail_group_conds, path("t.whs")));
    EXPECT_EQ(read_bytes("t.whs"), tail_line_bytes + "2=\r\n");
    ASSERT_TRUE(save_number_group_file(number_group_conds, path("n.chs")));
    EXPECT_EQ(read_bytes("n.chs"), "01 03 12=2\r\n04=0 1 \xC8\xDD\xB4\xED\r\n");
    // The extension is added only when the name lacks it, so a name that already ends in .whs is
    // not given a second one.
    EXPECT_EQ(with_extension("a", ".whs"), "a.whs");
    EXPECT_EQ(with_extension("a.whs", ".whs"), "a.whs");
}

TEST_F(builder_test, the_readers_take_hand_written_lines) {
    struct read_case {
        std::string line;
        bool tail;
        std::vector<std::uint8_t> numbers;
        std::vector<std::int32_t> hits;
        bool tolerant;
        bool once;
    };
    // A range such as 1-3 is expanded to 1, 2, 3. In "1=2:3" the split falls at the colon, which
    // leaves "1=2" as the number side, read as 1 and 2, with 3 as the only hit. "5=" is a valid
    // row with no hits.
    const std::vector<read_case> cases{
        {tail_line_bytes, true, {1, 3, 5}, {0, 1}, true, true},
        {"1-3=1 2", false, {1, 2, 3}, {1, 2}, false, false},
        {"1-3:1 2", false, {1, 2, 3}, {1, 2}, false, false},
        {"  01 03 12=2  ", false, {1, 3, 12}, {2}, false, false},
        // ":" comes before "=" as the separator
        {"1=2:3", false, {1, 2}, {3}, false, false},
        // the markers in the other order still count
        {"1 3=1 \xC8\xDD\xB4\xED \xB2\xBB", true, {1, 3}, {1}, true, true},
        // 不 means nothing in a number group file
        {"1 3=1 \xB2\xBB", false, {1, 3}, {1}, false, false},
        // 也会 is D2B2 BBE1 and 侨荨 is C7C8 DDA1: the bytes of 不 and 容 lie
        // across two characters, which are neither
        {"1 3=1 \xD2\xB2\xBB\xE1", true, {1, 3}, {1}, false, false},
        {"1 3=1 \xC7\xC8\xDD\xA1", true, {1, 3}, {1}, false, false},
        {"5=", true, {5}, {}, false, false},
    };
    for (const read_case& c : cases) {
        const auto rows = parse_group_file(c.line, c.tail, "f.txt");
        // This must stop the test on failure, because the lines below dereference the result.
        ASSERT_TRUE(rows.has_value()) << c.line << ": " << rows.error();
        ASSERT_EQ(rows->size(), 1u) << c.line;
        const group_file_row& r = rows->front();
        EXPECT_EQ(r.numbers, c.numbers) << c.line;
        EXPECT_EQ(r.hits, c.hits) << c.line;
        EXPECT_EQ(r.tolerant, c.tolerant) << c.line;
        EXPECT_EQ(r.count_once, c.once) << c.line;
    }
}

TEST_F(builder_test, loading_overwrites_or_appends) {
    add_tail_group({9}, {1}, false);
    // The blank line between the two groups yields no row, so appending to the one existing row
    // gives a count of 3.
    write_bytes("t.whs", tail_line_bytes + "\r\n2=3\r\n");
    ASSERT_TRUE(load_tail_group_file(editable_tail_groups(), path("t.whs"), false));
    ASSERT_EQ(tail_group_conds.count, 3);
    // Numbers are stored from index 1 but hits from index 0, so the last of three numbers is
    // numbers[3] and the first hit is hits[0].
    EXPECT_EQ(tail_group_conds.row(1).numbers[1], 9);
    const tselfcondnode& r = tail_group_conds.row(2);
    EXPECT_EQ(r.number_count, 3);
    EXPECT_EQ(r.numbers[3], 5);
    EXPECT_EQ(r.hit_count, 2);
    EXPECT_EQ(r.tolerant, 1);
    EXPECT_EQ(r.count_once, 1);
    EXPECT_EQ(tail_group_conds.row(3).hits[0], 3);
    // The last argument chooses overwriting. The three rows held before are dropped, leaving the
    // file's two rather than five.
    ASSERT_TRUE(load_tail_group_file(editable_tail_groups(), path("t.whs"), true));
    ASSERT_EQ(tail_group_conds.count, 2);
    EXPECT_EQ(tail_group_conds.row(1).number_count, 3);
    write_bytes("n.chs", "01 03 09=2\r\n");
    ASSERT_TRUE(load_number_group_file(editable_number_groups(), path("n.chs"), true));
    ASSERT_EQ(number_group_conds.count, 1);
    EXPECT_EQ(number_group_conds.row(1).numbers[3], 9);
    EXPECT_EQ(number_group_conds.row(1).hits[0], 2);
}

TEST_F(builder_test, a_faulty_file_changes_nothing) {
    add_tail_group({9}, {1}, false);
    add_number_group({8}, {1});
    struct bad_case {
        std::string bytes;
        std::string expected;
    };
    const std::vector<bad_case> cases{
        {"1 2=1\r\n3 4 1\r\n", "第2行没有=或:作为分隔符"},
        {"1\r\n\r\n256=1\r\n", "第1行没有=或:作为分隔符"},
        {"1=1\r\n\r\n256=1\r\n", "第3行的号码超过255"},
        {"1-50=1\r\n", "第1行的号码超过49个"},
        {"1=99999999999\r\n", "第1行有误"},
    };
    for (const bad_case& c : cases) {
        write_bytes("bad.whs", c.bytes);
        // Messages pile up across loads, so they are cleared for each case; the two loads below
        // then leave exactly one each, the tail group's first.
        notes_.messages.clear();
        EXPECT_FALSE(load_tail_group_file(editable_tail_groups(), path("bad.whs"), true)) << c.bytes;
        EXPECT_FALSE(load_number_group_file(editable_number_groups(), path("bad.whs"), true)) << c.bytes;
        ASSERT_EQ(notes_.messages.size(), 2u) << c.bytes;
        EXPECT_NE(notes_.messages[0].text.find(c.expected), std::string::npos) << notes_.messages[0].text;
        EXPECT_NE(notes_.messages[0].text.find(path("bad.whs")), std::string::npos) << notes_.messages[0].text;
        // Both loads asked to overwrite, so the old rows survive only if the table is left alone
        // until the whole file has been accepted.
        ASSERT_EQ(tail_group_conds.count, 1);
        EXPECT_EQ(tail_group_conds.row(1).numbers[1], 9);
        ASSERT_EQ(number_group_conds.count, 1);
        EXPECT_EQ(number_group_conds.row(1).numbers[1], 8);
    }
    notes_.messages.clear();
    EXPECT_FALSE(load_tail_group_file(editable_tail_groups(), path("missing.whs"), true));
    EXPECT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(tail_group_conds.count, 1);
}

TEST_F(builder_test, rows_beyond_the_capacity_are_refused_whole) {
    std::string hundred;
    // The remainder keeps each tail within 0 to 9. Tails therefore repeat, and repeated groups are
    // kept as separate rows, which is how the count reaches 100.
    for (int i = 0; i < 100; ++i) hundred += std::to_string(i % 10) + "=1\r\n";
    write_bytes("full.whs", hundred);
    ASSERT_TRUE(load_tail_group_file(editable_tail_groups(), path("full.whs"), true));
    EXPECT_EQ(tail_group_conds.count, 100);
    notes_.messages.clear();
    write_bytes("one.whs", "4=2\r\n");
    // The limit applies to existing and new rows together: 100 + 1 is refused, although the file
    // holds a single valid row.
    EXPECT_FALSE(load_tail_group_file(editable_tail_groups(), path("one.whs"), false));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_NE(notes_.messages[0].text.find("100个出号条件"), std::string::npos);
    EXPECT_EQ(tail_group_conds.count, 100);
    // overwriting makes room
    EXPECT_TRUE(load_tail_group_file(editable_tail_groups(), path("one.whs"), true));
    EXPECT_EQ(tail_group_conds.count, 1);
}

}  // namespace
}  // namespace luvaro
