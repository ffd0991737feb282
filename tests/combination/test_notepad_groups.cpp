// The notepad editor of the number groups: write-back of hand-written lines,
// its refusals naming the line, the line transforms and the notepad files read
// from hand-made bytes.
#include <gtest/gtest.h>

#include "combination/builder_fixture.h"
#include "combination/condition_tables_edit.h"
#include "combination/group_condition_files.h"
#include "combination/notepad_groups.h"

namespace luvaro {
namespace {

using test::builder_test;
using lines = std::vector<std::string>;

// Limits wide enough for every number the table holds: the reading of the
// lines alone.
constexpr group_number_limits any_numbers{0, 255, 7};
// The fields are the lowest number, the highest number and the highest hit count: 0 to 9, with up
// to 3 hits.
constexpr group_number_limits fc3d_numbers{0, 9, 3};
// Numbers start at 1 here, so 0 is out of range; a bet holds 6 numbers, which caps the hits.
constexpr group_number_limits ssq_numbers{1, 33, 6};

// Widens the bytes to int, so that they compare with the expected vectors and print as numbers
// instead of characters when a check fails.
std::vector<int> numbers_of(const tselfcondnode& r) {
    std::vector<int> out;
    for (std::uint8_t n : r.listed()) out.push_back(n);
    return out;
}

// Gives the allowed hit counts as plain ints, for comparison with literal vectors.
std::vector<int> hits_of(const tselfcondnode& r) {
    std::vector<int> out;
    for (std::int32_t h : r.allowed()) out.push_back(h);
    return out;
}

TEST(notepad_groups, write_back_reads_hand_written_lines) {
    struct row {
        std::string line;
        std::vector<int> numbers;
        std::vector<int> hits;
        bool tolerant;
    };
    // In the first row 05-07 opens up into 5, 6 and 7, both counts are taken, and 容错 at the end
    // sets the tolerant mark. The fourth row shows that blanks at the ends are dropped and that
    // the numbers come out ascending, whatever order they were written in.
    const std::vector<row> rows = {
        {"01 02 05-07=1 2 容错", {1, 2, 5, 6, 7}, {1, 2}, true},
        {"1-5:2", {1, 2, 3, 4, 5}, {2}, false},
        {"01 02 = 1", {1, 2}, {1}, false},
        {"  12 3:0=2  ", {3, 12}, {0, 2}, false},  // ":" before "="
        {"255=0", {255}, {0}, false},
    };
    lines memo;
    for (const row& r : rows) memo.push_back(r.line);
    // The lines are written back in one call, so each row must also land at the place of its line.
    const auto table = notepad_write_back(memo, any_numbers);
    ASSERT_TRUE(table.has_value()) << table.error();
    ASSERT_EQ(table->count, static_cast<std::int32_t>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Table rows are numbered from 1, the expected rows from 0.
        const tselfcondnode& r = table->row(static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(numbers_of(r), rows[i].numbers) << rows[i].line;
        EXPECT_EQ(hits_of(r), rows[i].hits) << rows[i].line;
        EXPECT_EQ(r.tolerant, rows[i].tolerant ? 1 : 0) << rows[i].line;
        EXPECT_EQ(r.count_once, 0);
    }
}

TEST(notepad_groups, write_back_refuses_naming_the_line_after_blank_ones) {
    // 容错 is understood after the separator; in front of it the line gets the same message as one
    // without a separator.
    EXPECT_EQ(notepad_write_back({"01 02 容错=1"}, any_numbers).error(), "第1行没有=或:作为分隔符");
    // Blank lines are not counted: "03 04" is the sixth entry but the third line with text, and
    // the message says 3.
    EXPECT_EQ(notepad_write_back({"", "01=1", "   ", "02=1", "", "03 04"}, any_numbers).error(), "第3行没有=或:作为分隔符");
    const auto above = notepad_write_back({"01=1", "256=1"}, any_numbers);
    ASSERT_FALSE(above.has_value());
    EXPECT_TRUE(above.error().starts_with("第2行")) << above.error();
    std::string fifty;
    // The fifty numbers are different and within 0 to 255, so it is their quantity that the line
    // is refused for.
    for (int n = 1; n <= 50; ++n) fifty += std::to_string(n) + " ";
    const auto many = notepad_write_back({fifty + "=1"}, any_numbers);
    ASSERT_FALSE(many.has_value());
    EXPECT_TRUE(many.error().starts_with("第1行")) << many.error();
    // One line above the limit refuses the whole memo; after the pop_back, exactly 600 lines are
    // taken.
    lines too_many(601, "01=1");
    EXPECT_FALSE(notepad_write_back(too_many, any_numbers).has_value());
    too_many.pop_back();
    EXPECT_EQ(notepad_write_back(too_many, any_numbers)->count, 600);
    const auto empty = notepad_write_back({"", "  "}, any_numbers);
    // A memo of blank lines is no error; it gives a table without rows.
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->count, 0);
}

TEST_F(builder_test, builder_lines_go_back_to_the_same_rows) {
    add_number_group({1, 3, 12}, {2});
    add_number_group({0, 49, 255}, {0, 1, 3}, true);
    const lines memo = notepad_lines(number_group_conds);
    // Numbers are padded to two digits, 255 keeps its three, counts are not padded, and 容错 follows
    // after a blank.
    EXPECT_EQ(memo, (lines{"01 03 12=2", "00 49 255=0 1 3 容错"}));
    const auto table = notepad_write_back(memo, any_numbers);
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->count, 2);
    // Numbers, counts and the mark must all survive the way to text and back, or opening the
    // notepad and writing back would change the user's groups.
    for (std::int32_t i = 1; i <= 2; ++i) {
        EXPECT_EQ(numbers_of(table->row(i)), numbers_of(number_group_conds.row(i)));
        EXPECT_EQ(hits_of(table->row(i)), hits_of(number_group_conds.row(i)));
        EXPECT_EQ(table->row(i).tolerant, number_group_conds.row(i).tolerant);
    }
}

TEST(notepad_groups, write_back_takes_each_line_whole_or_names_the_first_that_does_not_read) {
    struct row {
        lines memo;
        group_number_limits game;
        std::string message;
    };
    // The rows also fix the order of the checks. The first wrong line is named, and within it the
    // numbers come before the counts: abc=x complains about abc, not x. Numbers in messages are
    // padded the way the game writes them, so 0 is 00 where numbers reach 33, but stays 0 where
    // they end at 9. For 30-35 it is the end of the range that is named.
    const row rows[] = {
        {{"01 02=1", "abc=x"}, fc3d_numbers, "第2行的号码中的“abc”不是数字，未写回。"},
        {{"1 2a=1"}, fc3d_numbers, "第1行的号码中的“2a”不是数字，未写回。"},
        {{"1 2=1 x"}, fc3d_numbers, "第1行的命中个数中的“x”不是数字，未写回。"},
        {{"=1"}, fc3d_numbers, "第1行没有号码，未写回。"},
        {{"", "1 2=1", "3 4 = "}, fc3d_numbers, "第2行没有命中个数，未写回。"},
        {{"1 12=1"}, fc3d_numbers, "第1行的号码12不在0到9之间，未写回。"},
        {{"1 2=4"}, fc3d_numbers, "第1行的命中个数4不在0到3之间，未写回。"},
        {{"32 33 34=1"}, ssq_numbers, "第1行的号码34不在01到33之间，未写回。"},
        {{"00 05=1"}, ssq_numbers, "第1行的号码00不在01到33之间，未写回。"},
        {{"01 30-35=1"}, ssq_numbers, "第1行的号码35不在01到33之间，未写回。"},
        {{"01 02=7"}, ssq_numbers, "第1行的命中个数7不在0到6之间，未写回。"},
    };
    for (const row& r : rows) {
        const auto table = notepad_write_back(r.memo, r.game);
        ASSERT_FALSE(table.has_value()) << r.memo.back();
        // The whole message is compared, since the line, the part and the value in it are what the
        // user needs to find the mistake.
        EXPECT_EQ(table.error(), r.message) << r.memo.back();
    }
    // The game's own numbers and counts are taken, ends included.
    const auto ssq = notepad_write_back({"31 32 33=0 6 容错", "01-03:1"}, ssq_numbers);
    ASSERT_TRUE(ssq.has_value()) << ssq.error();
    ASSERT_EQ(ssq->count, 2);
    EXPECT_EQ(numbers_of(ssq->row(1)), (std::vector<int>{31, 32, 33}));
    EXPECT_EQ(hits_of(ssq->row(1)), (std::vector<int>{0, 6}));
    EXPECT_EQ(ssq->row(1).tolerant, 1);
    EXPECT_EQ(numbers_of(ssq->row(2)), (std::vector<int>{1, 2, 3}));
    const auto fc3d = notepad_write_back({"0 9=0 3"}, fc3d_numbers);
    ASSERT_TRUE(fc3d.has_value()) << fc3d.error();
    EXPECT_EQ(numbers_of(fc3d->row(1)), (std::vector<int>{0, 9}));
    EXPECT_EQ(hits_of(fc3d->row(1)), (std::vector<int>{0, 3}));
}

// A group none of whose counts a bet can hold would keep nothing: its line is
// named; one count a bet can hold is enough (01 02 03 holds 0 of them).
TEST(notepad_groups, write_back_refuses_a_group_no_bet_can_meet) {
    // A group of two numbers can be hit 0 to 2 times, so 6 is impossible, although it lies within
    // the game's own 0 to 6. The blank line is again not counted.
    const auto two = notepad_write_back({"01 02 03=1", "", "01 02=6"}, ssq_numbers);
    ASSERT_FALSE(two.has_value());
    EXPECT_EQ(two.error(), "第2行的号码组(01 02)的命中个数只能是0到2，6没有一注能满足，未写回。");
    // Only five of the 33 numbers lie outside the group, while a bet has six; at least one must
    // fall inside, so 0 can never be met.
    const auto all_but_five = notepad_write_back({"01-28=0"}, ssq_numbers);
    ASSERT_FALSE(all_but_five.has_value());
    EXPECT_EQ(all_but_five.error(),
              "第1行的号码组(01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 "
              "28)的命中个数只能是1到6，0没有一注能满足，未写回。");
    // 2 can be met, so the impossible 6 beside it does not refuse the line.
    EXPECT_TRUE(notepad_write_back({"01 02=2 6"}, ssq_numbers).has_value());
    EXPECT_TRUE(notepad_write_back({"1=3"}, fc3d_numbers).has_value());  // 111
}

TEST(notepad_groups, swap_checks_every_line_first) {
    // The two sides change places as they stand, so the mark travels with the counts to the front.
    // The next check shows that such a line no longer writes back.
    EXPECT_EQ(notepad_swap({"01 02=1 容错"}).value(), lines{"1 容错=01 02"});
    EXPECT_EQ(notepad_write_back({"1 容错=01 02"}, any_numbers).error(), "第1行没有=或:作为分隔符");
    // Each line keeps its own separator, the blanks around it go, and blank lines are dropped.
    EXPECT_EQ(notepad_swap({"", "1-5 : 2", "3=4"}).value(), (lines{"2:1-5", "4=3"}));
    // One line without a separator gives an error for the whole memo, so a memo is never half
    // swapped.
    EXPECT_EQ(notepad_swap({"01=1", "", "02 03"}).error(), "第2行没有=或:作为分隔符");
}

TEST(notepad_groups, tolerance_marks_and_uniform_counts) {
    // Blank lines stay in place here, unlike in the swap.
    EXPECT_EQ(notepad_untolerant({"01 02=1 容错", "", "03=2"}), (lines{"01 02=1", "", "03=2"}));
    // A line that already has the mark does not get a second one, and a blank line is marked like
    // the others.
    EXPECT_EQ(notepad_tolerant({"01 02=1 容错", "", "03=2"}), (lines{"01 02=1 容错", " 容错", "03=2 容错"}));
    // Whatever follows the separator is replaced, the mark included. A line without a separator
    // gets =, one with a colon keeps it together with the blank before it, and blank lines are
    // dropped.
    EXPECT_EQ(notepad_uniform_count({"01 02 03=1 2 容错", "", "04 05", "1-3 : 0"}, "2"),
              (lines{"01 02 03=2", "04 05=2", "1-3 :2"}));
}

TEST_F(builder_test, notepad_files_from_hand_made_bytes) {
    // 容错 = C8DD B4ED in GBK.
    const auto read = notepad_file_lines("01 02=1 \xC8\xDD\xB4\xED\r\n\r\n03=2", "n.chs");
    ASSERT_TRUE(read.has_value());
    // The line break is taken off whole, carriage return included, and the empty line between the
    // two is kept.
    EXPECT_EQ(*read, (lines{"01 02=1 容错", "", "03=2"}));
    // The length is given because a plain literal would end at the zero byte. A file holding such
    // a byte is refused.
    EXPECT_FALSE(notepad_file_lines(std::string("01\0=1", 5), "n.chs").has_value());
    EXPECT_FALSE(read_notepad_file(path("missing.txt")).has_value());

    std::string why;
    ASSERT_TRUE(write_notepad_file(path("n.chs"), {"01 02=1 容错", "05-07=2"}, why)) << why;
    // The text is written in GBK, and each line ends in a carriage return and line feed, the last
    // one too.
    EXPECT_EQ(read_bytes("n.chs"), "01 02=1 \xC8\xDD\xB4\xED\r\n05-07=2\r\n");
    // The builder's own reader takes it.
    ASSERT_TRUE(load_number_group_file(editable_number_groups(), path("n.chs"), true));
    // Loading the written file shows that both readers agree on the format: the range opens up and
    // the mark is set.
    ASSERT_EQ(number_group_conds.count, 2);
    EXPECT_EQ(numbers_of(number_group_conds.row(2)), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(number_group_conds.row(1).tolerant, 1);
    // The flag chooses between .chs and .txt; a name that already has its extension does not get
    // another.
    EXPECT_EQ(notepad_file_name("a", true), "a.chs");
    EXPECT_EQ(notepad_file_name("a", false), "a.txt");
    EXPECT_EQ(notepad_file_name("a.txt", false), "a.txt");
}

}  // namespace
}  // namespace luvaro
