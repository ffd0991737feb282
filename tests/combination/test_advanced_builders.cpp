// The advanced filter builders 数据类型 and 定位匹配: lines, sub-formulas,
// the list commands, what 确定 hands back and reading it back, filter
// settings files and the bet import; on the real 福彩3D history the helper's
// values and a run with two builder rows against plain loops.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <set>

#include "combination/advanced_builders.h"
#include "combination/builder_fixture.h"
#include "combination/filter_assistant.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

// Class codes count from 1 and the tick slots from 0, so code 4 ticks slot 3. The vector has one
// slot per class of the type; a code beyond that would write past its end.
datastyle_choice ticks(int type, bool retain, std::initializer_list<int> codes) {
    datastyle_choice c;
    c.type = type;
    c.retain = retain;
    c.ticked.assign(datastyle_classes(type).size(), false);
    for (int code : codes) c.ticked[static_cast<std::size_t>(code - 1)] = true;
    return c;
}

// A missing line is recorded as a failure and an empty line takes its place, so the test runs on
// without reading an empty optional.
advanced_line must(const std::optional<advanced_line>& l) {
    EXPECT_TRUE(l.has_value());
    return l.value_or(advanced_line{});
}

// K- keeps the ticked classes and D- drops them. Both formulas ask whether the class value is in
// the list, and the D form adds =0 so that it holds when the value is not. The type's index is the
// last argument of e_3zbtz; the ticked codes follow as the list.
TEST(datastyle_builder, lines_and_sub_formulas_of_the_worked_examples) {
    struct row {
        datastyle_choice choice;
        const char* line;
        const char* formula;
    };
    const row rows[] = {
        {ticks(0, true, {1, 4}), "K-基本类型:ABB,AAA;", "in(e_3zbtz(z_num1,z_num2,z_num3,0),1,4)"},
        {ticks(4, false, {4}), "D-号码区段:D区;", "in(e_3zbtz(z_num1,z_num2,z_num3,4),4)=0"},
        {ticks(4, false, {3, 4}), "D-号码区段:C区,D区;", "in(e_3zbtz(z_num1,z_num2,z_num3,4),3,4)=0"},
        {ticks(1, true, {7}), "K-连号类型:不连;", "in(e_3zbtz(z_num1,z_num2,z_num3,1),7)"},
        {ticks(3, true, {2, 6}), "K-升降组合:降组合,偏组合;", "in(e_3zbtz(z_num1,z_num2,z_num3,3),2,6)"},
    };
    for (const row& r : rows) {
        const advanced_line l = must(datastyle_line(r.choice));
        EXPECT_EQ(l.line, r.line);
        EXPECT_EQ(l.formula, r.formula);
        // The line alone must be enough to rebuild the formula; reading back a list whose formula
        // text does not fit its lines rests on this.
        EXPECT_EQ(datastyle_line_formula(r.line), r.formula);
    }
    EXPECT_FALSE(datastyle_line(ticks(2, true, {})).has_value());  // nothing ticked
}

TEST(datastyle_builder, ok_with_and_without_tolerance_gives_the_worked_texts) {
    advanced_list l;
    l.add(must(datastyle_line(ticks(0, true, {1, 4}))));
    advanced_texts t = advanced_result(l);
    EXPECT_EQ(t.text, "K-基本类型:ABB,AAA;");
    EXPECT_EQ(t.formula, "combine_cond(in(e_3zbtz(z_num1,z_num2,z_num3,0),1,4),0,0)");
    // The edits carry stray blanks that both texts must drop: the range becomes 0-1 after E| in
    // the text, and the last two arguments of combine_cond in the formula. Without tolerance those
    // arguments were 0,0.
    l.add(must(datastyle_line(ticks(4, false, {4}))));
    l.tolerant = true;
    l.from = " 0";
    l.to = "1 ";
    t = advanced_result(l);
    EXPECT_EQ(t.text, "E|0-1,K-基本类型:ABB,AAA;D-号码区段:D区;");
    EXPECT_EQ(t.formula,
              "combine_cond(in(e_3zbtz(z_num1,z_num2,z_num3,0),1,4),in(e_3zbtz(z_num1,z_num2,z_num3,4),4)=0,0,1)");
}

TEST(datastyle_builder, a_line_reads_back_into_type_sense_and_ticks) {
    // 凹组合 and 平组合 are codes 3 and 5, so slots 2 and 4 are set. The second argument, the type
    // shown, gives way to the caption found in the line.
    const datastyle_choice c = read_datastyle_line("D-升降组合:凹组合,平组合;", 0);
    EXPECT_FALSE(c.retain);
    EXPECT_EQ(c.type, 3);
    EXPECT_EQ(c.ticked, (std::vector<bool>{false, false, true, false, true, false}));
    // An unknown caption keeps the type shown; its classes are searched.
    const datastyle_choice u = read_datastyle_line("K-别的:A区;", 4);
    EXPECT_TRUE(u.retain);
    EXPECT_EQ(u.type, 4);
    EXPECT_EQ(u.ticked, (std::vector<bool>{true, false, false, false}));
    // Making a formula is stricter than filling the boxes: there is no shown type to fall back on,
    // so an unknown caption gives nothing.
    EXPECT_FALSE(datastyle_line_formula("K-别的:A区;").has_value());
    EXPECT_FALSE(datastyle_line_formula("K").has_value());
}

TEST(datastyle_builder, helper_titles_name_every_class_with_its_code) {
    // The codes are in the title because the helper column holds only numbers: a 3 under type 0
    // can then be read as BBA.
    EXPECT_EQ(datastyle_helper_title(0), "基本类型(1:ABB;2:ABA;3:BBA;4:AAA;5:ABC;)");
    EXPECT_EQ(datastyle_helper_title(4), "号码区段(1:A区;2:B区;3:C区;4:D区;)");
    EXPECT_EQ(datastyle_helper_formula(2), "e_3zbtz(z_num1,z_num2,z_num3,2)");
}

// Counts are numbers of matches, 0 to 3, and index their slots directly, unlike the class codes of
// ticks, which are shifted by one. Zero matches is a choice of its own.
dwpp_choice positions(const char* bai, const char* shi, const char* ge, std::initializer_list<int> counts,
                      bool retain = true) {
    dwpp_choice c;
    c.bai = bai;
    c.shi = shi;
    c.ge = ge;
    c.retain = retain;
    for (int n : counts) c.counts[static_cast<std::size_t>(n)] = true;
    return c;
}

// The builder's boxes are the positions of the game and play way in force:
// 福彩3D's 百位, 十位, 个位.
class dwpp_builder : public test::builder_test {};

// Each inner in() gives 1 when the position's number is in its box, so the sum is the number of
// matches, and the outer in() tests it against the ticked counts. With 0123, 4, 56789 and counts
// 2,3 the bet 142 gives 1+1+0 = 2 and stays; 152 gives 1 and goes.
TEST_F(dwpp_builder, lines_and_sub_formulas) {
    advanced_line l = dwpp_line(positions("0123", "4", "56789", {2, 3}));
    EXPECT_EQ(l.line, "K-0123,4,56789:2,3;");
    EXPECT_EQ(l.formula, "in(in(z_num1,0,1,2,3)+in(z_num2,4)+in(z_num3,5,6,7,8,9),2,3)");
    // Other characters stay in the line; the digit set is ascending, once each.
    l = dwpp_line(positions("9 3 3x", "1", "1", {0}, false));
    EXPECT_EQ(l.line, "D-9 3 3x,1,1:0;");
    EXPECT_EQ(l.formula, "in(in(z_num1,3,9)+in(z_num2,1)+in(z_num3,1),0)=0");
    EXPECT_EQ(dwpp_line_formula(l.line), l.formula);
    EXPECT_EQ(position_digits("9 3 3x"), (std::vector<int>{3, 9}));
}

TEST(number_boxes, one_reading_takes_the_games_numbers_or_names_the_box) {
    struct row {
        const char* text;
        int lowest, highest;
        std::vector<int> numbers;  // empty: refused with message
        const char* message;
    };
    // The highest number decides the reading: with 9 each digit is a number, so 12 is 1 and 2;
    // with 33 or 99 it is one number. Accepted numbers come out ascending and once each. One bad
    // piece refuses the whole box, and the message quotes that piece. The eleven nines exceed a
    // 32-bit integer and must be reported as out of range, as 34 is, not wrapped into some other
    // number.
    const row rows[] = {
        // a digit game: every digit a number, blanks between them allowed
        {"0379", 0, 9, {0, 3, 7, 9}, ""},
        {" 9 3 3 ", 0, 9, {3, 9}, ""},
        {"12", 0, 9, {1, 2}, ""},
        {"ab", 0, 9, {}, "百位号码中的“ab”不是号码，请重新输入。"},
        {"1 2x", 0, 9, {}, "百位号码中的“2x”不是号码，请重新输入。"},
        {"-3", 0, 9, {}, "百位号码中的“-3”不是号码，请重新输入。"},
        {"", 0, 9, {}, "百位号码不能为空!"},
        {"   ", 0, 9, {}, "百位号码不能为空!"},
        // a lotto: whole numbers of the game, parted by blanks or commas
        {"01 12 33", 1, 33, {1, 12, 33}, ""},
        {"5,12,  12", 1, 33, {5, 12}, ""},
        {"1 34", 1, 33, {}, "百位号码中的“34”不是本彩种的号码（01-33），请重新输入。"},
        {"00", 1, 33, {}, "百位号码中的“00”不是本彩种的号码（01-33），请重新输入。"},
        {"99999999999", 1, 33, {}, "百位号码中的“99999999999”不是本彩种的号码（01-33），请重新输入。"},
        {"1 ab", 1, 33, {}, "百位号码中的“ab”不是号码，请重新输入。"},
        {", , ,", 1, 33, {}, "百位号码不能为空!"},
        // the two-digit values of 二码过滤
        {"03 47 99", 0, 99, {3, 47, 99}, ""},
    };
    for (const row& r : rows) {
        const auto read = read_number_box(r.text, "百位", r.lowest, r.highest);
        // An empty list marks a refusal, so this also decides which half of the result may be
        // read: there is an error only where there is no value.
        if (r.numbers.empty()) {
            ASSERT_FALSE(read.has_value()) << r.text;
            EXPECT_EQ(read.error(), r.message) << r.text;
        } else {
            ASSERT_TRUE(read.has_value()) << r.text << ": " << read.error();
            EXPECT_EQ(*read, r.numbers) << r.text;
        }
    }
    // Writing follows the same split as reading. With 33 each number is padded to two places and
    // parted by a blank, since 1 and 12 run together could be taken for 11 and 2.
    EXPECT_EQ(number_box_text(std::vector<int>{0, 3, 7}, 9), "037");
    EXPECT_EQ(number_box_text(std::vector<int>{1, 12, 33}, 33), "01 12 33");
}

class dwpp_lotto : public test::builder_test {
protected:
    // The plain tests after this one read the digit game.
    void TearDown() override {
        test::use_fc3d_game();
        builder_test::TearDown();
    }
};

// "01 12" must become 1,12; read digit by digit it would be 0,1,2. The box names in messages
// follow the game too, 红号三 being the third box, and inverting works over 01..33, which leaves 32
// 33 when 01..31 are given.
TEST_F(dwpp_lotto, matches_whole_numbers) {
    test::use_ssq_zones();
    advanced_line l = dwpp_line(positions("01 12", "12", "33", {1}));
    EXPECT_EQ(l.formula, "in(in(z_num1,1,12)+in(z_num2,12)+in(z_num3,33),1)");
    EXPECT_EQ(dwpp_problem(positions("01 12", "12", "34", {1}), false),
              "红号三号码中的“34”不是本彩种的号码（01-33），请重新输入。");
    EXPECT_EQ(inverted_digits("01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31"),
              "32 33");
    EXPECT_EQ(all_position_numbers().substr(0, 8), "01 02 03");
}

// The first problem found is the one reported: boxes from left to right, then the counts. A wholly
// empty form therefore names 百位, although its counts are missing too. The replace flag changes the
// verb of the missing-count message, and an empty message means there is no problem.
TEST_F(dwpp_builder, problems_in_order) {
    struct row {
        dwpp_choice c;
        bool replace;
        const char* message;
    };
    const row rows[] = {
        {positions("", "", "", {}), false, "百位号码不能为空!"},
        {positions("1", "", "", {}), false, "十位号码不能为空!"},
        {positions("1", "2", "", {1}), false, "个位号码不能为空!"},
        {positions("1", "2", "3", {}), false, "添加条件前须选择好匹配个数!"},
        {positions("1", "2", "3", {}), true, "替换条件前须选择好匹配个数!"},
        {positions("1", "2", "3", {3}), false, ""},
        {positions("ab", "12", "3", {1}), false, "百位号码中的“ab”不是号码，请重新输入。"},
        {positions("1", "2", "3x", {1}), false, "个位号码中的“3x”不是号码，请重新输入。"},
    };
    for (const row& r : rows) EXPECT_EQ(dwpp_problem(r.c, r.replace), r.message);
    // 反选 of every digit empties the edit, and the add then names it.
    EXPECT_EQ(inverted_digits("0123456789"), "");
    // The inverse is taken over the digits found, whatever stands between them: "x97 1" holds 1, 7
    // and 9, so the other seven remain, ascending.
    EXPECT_EQ(inverted_digits("x97 1"), "0234568");
    EXPECT_EQ(dwpp_problem(positions(inverted_digits("0123456789").c_str(), "1", "2", {1}), false),
              "百位号码不能为空!");
}

TEST_F(dwpp_builder, lines_read_back_and_edits_refuse_separators) {
    // The empty box between two commas stays empty and does not pull 47 forward into the second
    // box. Reading back restores the raw text, x and blanks included; the digits are picked out
    // when a formula is made.
    const dwpp_choice c = read_dwpp_line("D-9 3 3x,,47:0,3;");
    EXPECT_FALSE(c.retain);
    EXPECT_EQ(c.bai, "9 3 3x");
    EXPECT_EQ(c.shi, "");
    EXPECT_EQ(c.ge, "47");
    EXPECT_EQ(c.counts, (std::array<bool, 4>{true, false, false, true}));
    // Comma, colon and semicolon part the fields of a line, so one typed into a box would shift
    // the fields on reading back. The edit loses them, and the backslash, but keeps the blank.
    EXPECT_EQ(position_edit_text("1;2,3:4 5\\6"), "1234 56");
    // A line with too few commas, or with no count after the colon, has no formula.
    EXPECT_FALSE(dwpp_line_formula("K-123;").has_value());
    EXPECT_FALSE(dwpp_line_formula("K-1,2,3:;").has_value());
}

// The helper's formula is the bare sum without the outer test, so its column shows how many
// positions match. The empty box becomes in(z_num2) with no numbers, which counts as a match; the
// check over the real history relies on this with all the boxes empty.
TEST_F(dwpp_builder, helper_formula_and_title) {
    const dwpp_choice c = positions("13", "", "9", {});
    EXPECT_EQ(dwpp_helper_formula(c), "in(z_num1,1,3)+in(z_num2)+in(z_num3,9)");
    EXPECT_EQ(dwpp_helper_title(c), "定位匹配(13,,9)");
}

TEST_F(dwpp_builder, import_makes_one_line_per_bet_or_none) {
    // The four flags stand for the counts 0 to 3, so these tick 0 and 1 and each line ends in
    // :0,1. The blank last line is passed over, not refused.
    const auto ok = dwpp_import("358\r\n012\r\n\r\n", "a.txt", {true, true, false, false}, true);
    ASSERT_TRUE(ok.has_value()) << ok.error();
    ASSERT_EQ(ok->size(), 2u);
    EXPECT_EQ((*ok)[0].line, "K-3,5,8:0,1;");
    EXPECT_EQ((*ok)[0].formula, "in(in(z_num1,3)+in(z_num2,5)+in(z_num3,8),0,1)");
    EXPECT_EQ((*ok)[1].line, "K-0,1,2:0,1;");
    // A bet list is read as 载入组号 reads it: a bet is a run of exactly three
    // digits, so a header's year is none, its issue one, and the digits of
    // 保存结果's "3-9-1" one.
    const auto listed = dwpp_import(utf8_to_gbk("2026年第222期 推荐 共3注\r\n015 408\r\n3-9-1\r\n"), "a.txt",
                                    {false, false, true, false}, true);
    ASSERT_TRUE(listed.has_value()) << listed.error();
    std::vector<std::string> lines;
    for (const advanced_line& l : *listed) lines.push_back(l.line);
    EXPECT_EQ(lines, (std::vector<std::string>{"K-2,2,2:2;", "K-0,1,5:2;", "K-4,0,8:2;", "K-3,9,1:2;"}));
    const auto del = dwpp_import("358", "a.txt", {false, false, false, true}, false);
    ASSERT_TRUE(del.has_value());
    EXPECT_EQ((*del)[0].formula, "in(in(z_num1,3)+in(z_num2,5)+in(z_num3,8),3)=0");

    struct bad {
        const char* bytes;
        const char* names;
    };
    // Each file has a non-blank line without a bet, and that one line refuses the whole import
    // even where the 358 above it was good. 3918 is not cut to 391, and 3x8 is not joined across
    // the letter as 3-9-1 is across its dashes.
    for (const bad& b : {bad{"358\n12\n", "第2行"}, bad{"358\n3x8\n", "第2行"}, bad{" 35\n", "第1行"},
                          bad{"358\n3918\n", "第2行"}, bad{"0129\n", "第1行"}}) {
        const auto r = dwpp_import(b.bytes, "b.txt", {true, false, false, false}, true);
        ASSERT_FALSE(r.has_value()) << b.bytes;
        EXPECT_NE(r.error().find("b.txt"), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(b.names), std::string::npos) << r.error();
    }
    // The limit itself is accepted: 3,001 lines of four bytes are refused with the number found,
    // and cutting the last four bytes leaves exactly 3,000.
    std::string many;
    for (int i = 0; i < 3001; ++i) many += "123\n";
    const auto too_many = dwpp_import(many, "m.txt", {true, false, false, false}, true);
    ASSERT_FALSE(too_many.has_value());
    EXPECT_NE(too_many.error().find("3001"), std::string::npos) << too_many.error();
    many.resize(many.size() - 4);  // 3,000 bets are taken
    EXPECT_EQ(dwpp_import(many, "m.txt", {true, false, false, false}, true).value().size(), 3000u);
    // With no count ticked the lines would end in an empty list, which the line reader refuses, so
    // the import gives a message instead.
    const auto none = dwpp_import("358", "a.txt", {}, true);
    ASSERT_FALSE(none.has_value());
    EXPECT_EQ(none.error(), "导入文件前请先选择好匹配个数!");
}

// Under a play way of two positions a bet of the list is two digits, and its
// line is the one 添加 writes for the same two boxes: no third position.
TEST_F(dwpp_builder, import_under_a_play_way_of_two_reads_bets_of_two_digits) {
    // A reference into the live settings: writing to site changes the play way in force, hence the
    // copy in kept.
    std::string& site = data_settings.games[static_cast<std::size_t>(current_game)].playway_site;
    const std::string kept = site;
    site = "23";
    position_count = 2;
    const auto ok = dwpp_import("35\r\n0-7\r\n", "a.txt", {false, false, true, false}, true);
    const auto three = dwpp_import("35\r\n358\r\n", "b.txt", {false, false, true, false}, true);
    // Both imports have run by now. The globals go back before the first ASSERT, because a failing
    // ASSERT returns at once and would leave two positions in force for whatever runs next.
    site = kept;
    position_count = 3;
    ASSERT_TRUE(ok.has_value()) << ok.error();
    ASSERT_EQ(ok->size(), 2u);
    // The line keeps the comma of the third box, while the formula has only two terms: a third
    // in() with no numbers would count as a match and turn 2 hits into 3.
    EXPECT_EQ((*ok)[0].line, "K-3,5,:2;");
    EXPECT_EQ((*ok)[0].formula, "in(in(z_num1,3)+in(z_num2,5),2)");
    EXPECT_EQ((*ok)[1].line, "K-0,7,:2;");
    // a bet of three digits names a position the play way lacks
    ASSERT_FALSE(three.has_value());
    EXPECT_NE(three.error().find("第2行"), std::string::npos) << three.error();
}

// ---------------------------------------------------------------- the frame

advanced_list three_lines() {
    // Each line repeats its own digit, so after a deletion the text shows which lines are left.
    // The game must be set up before this is called.
    advanced_list l;
    for (const char* d : {"1", "2", "3"}) l.add(dwpp_line(positions(d, d, d, {1})));
    return l;
}

// The frame's lines are made by the position builder, whose boxes follow the
// game and play way in force.
class advanced_frame : public test::builder_test {};

// Selections count from 0 and the total text from 1: deleting index 1 of three selects index 0,
// shown as 1/2. The formulas must shrink with the lines, since the two lists are paired by index.
TEST_F(advanced_frame, delete_selects_as_the_builders_do) {
    struct row {
        int deleted;
        int selected;
        const char* total;
        const char* first_left;
    };
    // The second-last of three selects the first; the last the new last.
    for (const row& r : {row{1, 0, "1/2", "K-1,1,1:1;"}, row{2, 1, "2/2", "K-1,1,1:1;"},
                         row{0, 0, "1/2", "K-2,2,2:1;"}}) {
        advanced_list l = three_lines();
        l.selected = r.deleted;
        l.remove_selected();
        EXPECT_EQ(l.selected, r.selected) << r.deleted;
        EXPECT_EQ(advanced_total_text(l), r.total);
        EXPECT_EQ(l.lines.front(), r.first_left);
        EXPECT_EQ(l.formulas.size(), 2u);
    }
    advanced_list one;
    one.add(dwpp_line(positions("1", "2", "3", {0})));
    // No selection is set here, so this works only because add leaves the new line selected. With
    // the last line gone the selection is -1, and a second removal must not index with it.
    one.remove_selected();
    EXPECT_EQ(one.selected, -1);
    EXPECT_EQ(advanced_total_text(one), "0/0");
    one.remove_selected();  // no selection: nothing
    EXPECT_EQ(advanced_total_text(one), "0/0");
}

TEST_F(advanced_frame, after_clear_a_new_line_is_the_only_sub_formula) {
    advanced_list l = three_lines();
    // A formula left behind by clear would sit at index 0, ahead of the new one, and be paired
    // with the wrong line.
    l.clear();
    EXPECT_EQ(advanced_total_text(l), "0/0");
    l.add(dwpp_line(positions("7", "8", "9", {2})));
    EXPECT_EQ(l.formulas.at(0), "in(in(z_num1,7)+in(z_num2,8)+in(z_num3,9),2)");
    EXPECT_EQ(advanced_result(l).formula, "combine_cond(in(in(z_num1,7)+in(z_num2,8)+in(z_num3,9),2),0,0)");
    // Replacing needs a selected line; at -1 it returns false and the list stays as it was.
    l.selected = -1;
    EXPECT_FALSE(l.replace(advanced_line{"x;", "y"}));
    EXPECT_EQ(l.lines.at(0), "K-7,8,9:2;");
}

TEST_F(advanced_frame, an_empty_list_gives_two_empty_texts_even_when_tolerant) {
    advanced_list l;
    // The bad edit x raises no problem here: with no lines there is nothing to tolerate, so the
    // text does not even get its E| prefix.
    l.tolerant = true;
    l.from = "x";
    EXPECT_EQ(advanced_result(l).text, "");
    EXPECT_EQ(advanced_result(l).formula, "");
    EXPECT_EQ(advanced_tolerance_problem(l), "");
}

// Both edits are trimmed and must be whole numbers from 0 up, the first not above the second: 2 to
// 2 passes, 2 to 1 does not. A formula name, an empty edit, -1 and 1.5 each refuse the range.
TEST_F(advanced_frame, tolerance_must_be_whole_numbers_in_order) {
    struct row {
        const char* from;
        const char* to;
        bool ok;
    };
    for (const row& r : {row{"0", "1", true}, row{" 2 ", "2", true}, row{"z_hz", "1", false}, row{"1", "", false},
                         row{"2", "1", false}, row{"-1", "1", false}, row{"1.5", "2", false}}) {
        advanced_list l = three_lines();
        l.tolerant = true;
        l.from = r.from;
        l.to = r.to;
        EXPECT_EQ(advanced_tolerance_problem(l).empty(), r.ok) << r.from << "-" << r.to;
        // With tolerance off the same edits are not judged, so a bad leftover in them raises no
        // problem.
        l.tolerant = false;
        EXPECT_EQ(advanced_tolerance_problem(l), "");
    }
}

TEST_F(advanced_frame, ok_texts_read_back_to_the_same_list) {
    advanced_list l;
    l.add(must(datastyle_line(ticks(0, true, {1, 4}))));
    l.add(must(datastyle_line(ticks(4, false, {3, 4}))));
    for (bool tolerant : {false, true}) {
        l.tolerant = tolerant;
        l.from = "1";
        l.to = "2";
        const advanced_texts t = advanced_result(l);
        // 7 and 8 are what the edits showed before. They differ from the list's own 1 and 2, so
        // that a value kept can be told from a value read.
        advanced_list keep;
        keep.from = "7";
        keep.to = "8";
        // The last argument is the builder's own way from a line to its formula, needed when the
        // formula text cannot be paired with the lines. The empty note says that did not happen
        // here.
        const advanced_reading r = read_advanced_texts(t.text, t.formula, keep, datastyle_line_formula);
        EXPECT_EQ(r.note, "");
        EXPECT_EQ(r.list.lines, l.lines);
        EXPECT_EQ(r.list.formulas, l.formulas);
        EXPECT_EQ(r.list.tolerant, tolerant);
        // Without "E|" the edits keep what they had.
        EXPECT_EQ(r.list.from, tolerant ? "1" : "7");
        EXPECT_EQ(r.list.to, tolerant ? "2" : "8");
    }
    const advanced_reading empty = read_advanced_texts("", "", {}, datastyle_line_formula);
    EXPECT_TRUE(empty.list.lines.empty());
    EXPECT_FALSE(empty.list.tolerant);
    EXPECT_EQ(empty.note, "");
}

// The text holds three lines, so a formula fits only as one combine_cond call with three
// sub-formulas and the two range numbers. None of these does, so the builder's reader makes the
// formulas anew from the lines. K-x; has none: it is left out of the list and named in the note,
// so that its loss is seen.
TEST_F(advanced_frame, a_foreign_formula_is_said_and_rebuilt_from_the_lines) {
    struct row {
        const char* formula;
    };
    // Not one call, too few and too many sub-formulas, unbalanced brackets.
    for (const char* f : {"z_hz", "combine_cond(in(z_num1,1),0,0)", "combine_cond(a,b,c,d,0,0)",
                          "combine_cond(in(z_num1,1),in(z_num2,2),0,0)+1", "combine_cond(in(z_num1,1,in(z_num2,2),0,0)"}) {
        const advanced_reading r =
            read_advanced_texts("K-1,2,3:1;D-4,5,6:0,3;K-x;", f, {}, dwpp_line_formula);
        EXPECT_NE(r.note, "") << f;
        EXPECT_NE(r.note.find("K-x;"), std::string::npos) << r.note;
        EXPECT_EQ(r.list.lines, (std::vector<std::string>{"K-1,2,3:1;", "D-4,5,6:0,3;"})) << f;
        EXPECT_EQ(r.list.formulas,
                  (std::vector<std::string>{"in(in(z_num1,1)+in(z_num2,2)+in(z_num3,3),1)",
                                            "in(in(z_num1,4)+in(z_num2,5)+in(z_num3,6),0,3)=0"}))
            << f;
    }
}

TEST_F(advanced_frame, combine_cond_arguments_split_outside_brackets) {
    // Only commas outside inner brackets part the arguments, so in(a,1,2) stays whole. The range
    // comes back as the last two entries, and the caller has to take it off.
    EXPECT_EQ(combine_cond_arguments("combine_cond(in(a,1,2),b(c,d)=0,0,1)"),
              (std::vector<std::string>{"in(a,1,2)", "b(c,d)=0", "0", "1"}));
    // Empty brackets are a call with no arguments: an empty list, not a list of one empty text. A
    // missing bracket, text after the closing one or another function name gives no result at all.
    EXPECT_EQ(combine_cond_arguments("combine_cond()"), std::vector<std::string>{});
    EXPECT_FALSE(combine_cond_arguments("combine_cond(a,(b,0").has_value());
    EXPECT_FALSE(combine_cond_arguments("combine_cond(a),0,0)").has_value());
    EXPECT_FALSE(combine_cond_arguments("in(a,1)").has_value());
}

// ---------------------------------------------------------------- filter settings files

TEST(filter_settings_file, hand_made_bytes_read_into_a_list) {
    // GBK of "K-3,5,8:0,1;" is ASCII; "D-号码区段:D区;" is not.
    const std::string bytes = "2\r\nK-3,5,8:0,1;\r\nin(in(z_num1,3)+in(z_num2,5)+in(z_num3,8),0,1)\r\n" +
                              utf8_to_gbk("D-号码区段:D区;") +
                              "\r\nin(e_3zbtz(z_num1,z_num2,z_num3,4),4)=0\r\n1\r\n 0\r\n1\r\n";
    const auto l = parse_filter_settings(bytes, "a.fsf");
    ASSERT_TRUE(l.has_value()) << l.error();
    EXPECT_EQ(l->lines, (std::vector<std::string>{"K-3,5,8:0,1;", "D-号码区段:D区;"}));
    EXPECT_EQ(l->formulas[1], "in(e_3zbtz(z_num1,z_num2,z_num3,4),4)=0");
    EXPECT_TRUE(l->tolerant);
    EXPECT_EQ(l->from, " 0");  // untrimmed, as typed
    EXPECT_EQ(l->to, "1");
    // Written again, the bytes are the same.
    EXPECT_EQ(format_filter_settings(*l), bytes);
}

TEST(filter_settings_file, bad_files_are_refused_naming_file_and_line) {
    struct row {
        std::string bytes;
        const char* names;
    };
    const row rows[] = {
        {"", "a.fsf"},
        {"x\r\n0\r\n0\r\n0\r\n", "第1行"},
        {"1.5\r\nK-1,2,3:1;\r\nf\r\n0\r\n0\r\n0\r\n", "第1行"},
        {"2\r\nK-1,2,3:1;\r\nf\r\n0\r\n0\r\n0\r\n", "只有6行"},
        {"1\r\nK-1,2,3:1\r\nf\r\n0\r\n0\r\n0\r\n", "第2行"},
        {"2\r\nK-1;\r\nf\r\nK-2;K-3;\r\ng\r\n0\r\n0\r\n0\r\n", "第4行"},
        {std::string("1\r\nK\0;\r\nf\r\n0\r\n0\r\n0\r\n", 19), "空字符"},
    };
    for (const row& r : rows) {
        const auto l = parse_filter_settings(r.bytes, "a.fsf");
        ASSERT_FALSE(l.has_value()) << r.bytes;
        EXPECT_NE(l.error().find("a.fsf"), std::string::npos) << l.error();
        EXPECT_NE(l.error().find(r.names), std::string::npos) << l.error();
    }
    // A count of 0 is valid: 2*0 + 4 = 4 lines, unlike the file of no bytes above.
    const auto zero = parse_filter_settings("0\r\n0\r\n0\r\n0\r\n", "z.fsf");
    ASSERT_TRUE(zero.has_value());
    EXPECT_TRUE(zero->lines.empty());
}

class filter_settings_files : public test::program_folder_test {};

TEST_F(filter_settings_files, a_file_written_by_dwpp_loads_into_datastyle_byte_exact) {
    test::use_fc3d_game();  // the builder's boxes are 福彩3D's three positions
    advanced_list dwpp;
    dwpp.add(dwpp_line(positions("0123", "4", "56789", {2, 3})));
    dwpp.add(dwpp_line(positions("9 3 3x", "1", "1", {0}, false)));
    dwpp.tolerant = true;
    dwpp.from = "0";
    dwpp.to = " 1";
    // The new variable already hides the fixture's method of the same name inside its own
    // initializer, hence this->.
    const std::string path = this->path("定位匹配.fsf");
    write_filter_settings(path, dwpp);
    // The bytes are checked as well as the list read back, because a writer and a reader sharing
    // one mistake would still agree. The blank in " 1" stays in the file and is trimmed only when
    // the result is made.
    const std::string bytes = test::file_bytes(path);
    EXPECT_EQ(bytes,
              "2\r\nK-0123,4,56789:2,3;\r\nin(in(z_num1,0,1,2,3)+in(z_num2,4)+in(z_num3,5,6,7,8,9),2,3)\r\n"
              "D-9 3 3x,1,1:0;\r\nin(in(z_num1,3,9)+in(z_num2,1)+in(z_num3,1),0)=0\r\n1\r\n0\r\n 1\r\n");
    const auto back = read_filter_settings(path);
    ASSERT_TRUE(back.has_value()) << back.error();
    EXPECT_EQ(back->lines, dwpp.lines);
    EXPECT_EQ(back->formulas, dwpp.formulas);
    EXPECT_EQ(advanced_result(*back).formula, advanced_result(dwpp).formula);
    // The same file in the data-type builder: its lines are read with that
    // builder's rules (no known type caption).
    EXPECT_FALSE(datastyle_line_formula(back->lines[0]).has_value());
    EXPECT_EQ(filter_settings_file_name("数据类型"), "数据类型.fsf");
    EXPECT_EQ(filter_settings_file_name("a.fsf.bak"), "a.fsf.bak");
    const auto missing = read_filter_settings(this->path("none.fsf"));
    EXPECT_FALSE(missing.has_value());
}

TEST_F(filter_settings_files, import_from_a_file) {
    const std::string path = this->path("bets.txt");
    write_file_atomic(path, "358\r\n");
    const auto r = dwpp_import_file(path, {true, true, false, false}, true);
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_EQ(r->at(0).line, "K-3,5,8:0,1;");
    // The file is the one just imported, so this refusal comes from the missing counts alone.
    EXPECT_EQ(dwpp_import_file(path, {}, true).error(), "导入文件前请先选择好匹配个数!");
}

// ---------------------------------------------------------------- real history

// The classes written out from their definitions, on the digits.
int plain_class(int a, int b, int c, int type) {
    switch (type) {
        case 0:
            // Three equal digits must be asked first, since 777 also passes a == b and would come
            // out as 3. The codes are ABB 1, ABA 2, BBA 3, AAA 4 and ABC 5, so 788 gives 1.
            if (a == b && b == c) return 4;
            if (a == b) return 3;
            if (b == c) return 1;
            if (a == c) return 2;
            return 5;
        case 1: {
            // The digits lie on a ring here: 0 and 9 are neighbours.
            auto near = [](int x, int y) {
                const int d = x > y ? x - y : y - x;
                return d == 1 || d == 9;
            };
            const bool f = near(a, b), h = near(b, c), o = near(a, c);
            // The number of neighbouring pairs: none is class 7, and a single one is classed by
            // which pair it is, giving 4, 5 or 6. Three is impossible, as three digits cannot all
            // be one step from each other on a ring of ten.
            const int u = int{f} + int{h} + int{o};
            if (u == 0) return 7;
            if (u == 1) return f ? 4 : h ? 5 : 6;
            auto diff = [](int x, int y) {
                const int d = x > y ? x - y : y - x;
                return d == 9 ? 1 : d;
            };
            // A repeated digit beside its neighbour is 组三两连 before the
            // differences are compared (121 is no 顺序三连).
            if (diff(a, b) == 0 || diff(b, c) == 0 || diff(a, c) == 0) return 3;
            // Equal steps make a run in order: 123 has 1 and 1, and so has 890, its 9 to 0 being
            // folded to 1. 132 also has two neighbouring pairs, but its steps are 2 and 1, so it
            // is class 2.
            return diff(a, b) == diff(b, c) ? 1 : 2;
        }
        case 2: {
            // This distance is not folded, so 0 and 8 are not 2 apart. The class is the number of
            // such pairs plus one: 135 has two and gives 3. Three pairs cannot occur, since two
            // digits that are both 2 away from a third are equal or 4 apart.
            const int n = int{(a > b ? a - b : b - a) == 2} + int{(b > c ? b - c : c - b) == 2} +
                          int{(a > c ? a - c : c - a) == 2};
            return n == 0 ? 1 : n == 1 ? 2 : n == 2 ? 3 : 0;
        }
        case 3:
            // The two steps between neighbours decide: 314 falls and rises and gives 3. Digits
            // with just one equal neighbouring pair, such as 112, pass all five tests and end as
            // 6.
            if (a < b && b < c) return 1;
            if (a > b && b > c) return 2;
            if (a > b && b < c) return 3;
            if (a < b && b > c) return 4;
            if (a == b && b == c) return 5;
            return 6;
        default: {
            // The digits as one number, 0 to 999, cut into four parts of 250: 249 is 1, 250 is 2
            // and 750 is 4.
            const int v = 100 * a + 10 * b + c;
            return v < 250 ? 1 : v < 500 ? 2 : v < 750 ? 3 : 4;
        }
    }
}

class advanced_builders_fc3d : public test::builder_test {
protected:
    void SetUp() override {
        builder_test::SetUp();
        // A fatal failure inside the called function would return only from there; the macro makes
        // SetUp return too, and the test body is then not run.
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
        ASSERT_EQ(working_draw_data.RecordCount(), 8729);
    }
};

TEST_F(advanced_builders_fc3d, helper_values_equal_a_plain_classification) {
    constexpr int column = 10;
    for (int type = 0; type < 5; ++type) {
        // The cursor is put on some middle record so that the check after the call can tell that
        // filling the column left it there.
        working_draw_data.SetRecNo(77);
        const std::optional<value_range> range = formula_assistant_column(datastyle_helper_formula(type), column);
        ASSERT_TRUE(range.has_value());
        EXPECT_EQ(working_draw_data.RecNo(), 77);
        int wrong = 0;
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
            const draw_record& d = working_draw_data.Record(r);
            const int want = plain_class(d.fields[1], d.fields[2], d.fields[3], type);
            // Mismatches are counted, not asserted one by one, so a wrong formula gives one
            // message for its type in place of thousands.
            wrong += d.fields[column] == want ? 0 : 1;
        }
        EXPECT_EQ(wrong, 0) << "type " << type;
    }
    // With empty edits every position matches: 3 on every draw.
    const std::optional<value_range> three = formula_assistant_column(dwpp_helper_formula({}), column);
    ASSERT_TRUE(three.has_value());
    EXPECT_EQ(three->from, 3);
    // With three positions this is 5, although the records sampled below, 90 of the 8729, must all
    // hold 3.
    EXPECT_EQ(three->to, 3 + position_count - 1);
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); r += 97)
        EXPECT_EQ(working_draw_data.Record(r).fields[column], 3);
}

TEST_F(advanced_builders_fc3d, a_run_with_two_builder_rows_keeps_what_a_plain_loop_keeps) {
    advanced_list ds;
    ds.add(must(datastyle_line(ticks(0, false, {4}))));     // no AAA
    ds.add(must(datastyle_line(ticks(4, true, {2, 3}))));   // B区 or C区
    ds.add(must(datastyle_line(ticks(1, false, {1, 2}))));  // no 三连
    ds.tolerant = true;
    ds.from = "0";
    ds.to = "1";
    advanced_list dw;
    dw.add(dwpp_line(positions("0123", "4", "56789", {1, 2})));
    dw.add(dwpp_line(positions("9 3 3x", "13579", "2468", {0, 3}, false)));
    dw.tolerant = true;
    dw.from = "0";
    dw.to = "1";
    tfuncpart& parts = builder->funcpart();
    // The count has to cover both rows filled below, one for each builder's list.
    parts.count = 2;
    const advanced_texts a = advanced_result(ds), b = advanced_result(dw);
    parts.rows[0] = {"数据类型", a.formula, {}, 1, 0, a.text};
    parts.rows[1] = {"定位匹配", b.formula, {}, 1, 0, b.text};
    const run_outcome o = builder->regular_filter({});
    // The result list is worth comparing only after a completed run, so any other status ends the
    // test here.
    ASSERT_EQ(o.status, run_status::completed);

    auto in = [](int d, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), d) != set.end(); };
    std::vector<int> expected;
    for (int v = 0; v < 1000; ++v) {
        const int x = v / 100, y = v / 10 % 10, z = v % 10;
        const int type0 = plain_class(x, y, z, 0), type1 = plain_class(x, y, z, 1), type4 = plain_class(x, y, z, 4);
        // Failed lines are counted with the sense turned round: a D line fails when the class is
        // in its list, a K line when it is not. 888 fails as AAA and as D区, 2 in all, and is
        // dropped. 333 fails only as AAA; in the other list it matches 1 and then 2 positions, so
        // both lines hold and it stays.
        const int ds_failed = int{type0 == 4} + int{type4 != 2 && type4 != 3} + int{type1 == 1 || type1 == 2};
        const int m1 = int{in(x, {0, 1, 2, 3})} + int{y == 4} + int{in(z, {5, 6, 7, 8, 9})};
        const int m2 = int{in(x, {3, 9})} + int{in(y, {1, 3, 5, 7, 9})} + int{in(z, {2, 4, 6, 8})};
        // The second line drops the counts 0 and 3, so it fails when no position or all three
        // match and holds at 1 or 2.
        const int dw_failed = int{m1 != 1 && m1 != 2} + int{m2 == 0 || m2 == 3};
        if (ds_failed <= 1 && dw_failed <= 1) expected.push_back(v);
    }
    // The loop runs upward from 000, so equality also asks the builder for ascending order without
    // repeats.
    EXPECT_EQ(result_numbers(), expected);
    // Two empty or two full lists would agree without any condition having worked; the bounds rule
    // that out.
    EXPECT_GT(expected.size(), 50u);
    EXPECT_LT(expected.size(), 950u);
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

using test::builder_test;

// The rows of 自由匹配 and 数据类型 as a condition set file ticks them: the
// digits 0..9 matched 3 times (保留), and ABB (保留).
void tick_digit_rows(tfuncpart& parts) {
    zypp_choice z;
    // All ten digits are allowed and only the count 3 is ticked, so on a digit game no bet can
    // fail this row, and the ABB row alone narrows the list.
    z.digits.fill(true);
    z.counts[3] = true;
    advanced_list zl;
    zl.add(zypp_line(z));
    advanced_list dl;
    dl.add(must(datastyle_line(ticks(0, true, {1}))));
    const advanced_texts a = advanced_result(zl), b = advanced_result(dl);
    parts.count = 2;
    parts.rows[0] = {"自由匹配", a.formula, {}, 1, 0, a.text};
    parts.rows[1] = {"数据类型", b.formula, {}, 1, 0, b.text};
}

// On a lotto (six of 01..12 here) the digit rows test nothing: every bet of
// the game stays, where the last digits would have left none. On a digit
// game the same rows keep exactly the bets of three digits matched three
// times by 0..9 (all of them) that are ABB.
TEST_F(builder_test, digit_builder_rows_are_not_tested_on_a_lotto) {
    struct game_case {
        const char* name;
        int positions, low, high;
        std::int64_t worked;  // six of twelve: 12*11*10*9*8*7 / 720; ABB: 10 choices of B, 9 of A
    };
    const game_case games[] = {{"lotto 6/12", 6, 1, 12, 924}, {"digits", 3, 0, 9, 90}};
    for (const game_case& g : games) {
        SCOPED_TRACE(g.name);
        use_game(g.positions, g.low, g.high);
        set_draws({std::vector<std::int32_t>(static_cast<std::size_t>(g.positions), 1)});
        std::int64_t want = 0;
        if (g.positions == 6) {
            // Each 12-bit mask is one choice among the twelve numbers, and those with six bits set
            // are the bets.
            for (int mask = 0; mask < (1 << 12); ++mask) want += std::popcount(static_cast<unsigned>(mask)) == 6;
        } else {
            for (int v = 0; v < 1000; ++v) {
                const int a = v / 100, b = v / 10 % 10, c = v % 10;
                // 100 and 011 count, while 111 does not: its first digit must differ.
                want += b == c && a != b ? 1 : 0;
            }
        }
        tick_digit_rows(builder->funcpart());
        // a lotto's bets are its different numbers ascending, as the window runs them
        filter_settings settings;
        settings.type = g.positions == 6 ? bet_type::z6 : bet_type::dx;
        // Flags are indexed by the number itself, both ends included: 1..12 for the lotto, 0..9
        // for the digits.
        for (int v = g.low; v <= g.high; ++v) builder->candidate_flags[static_cast<std::size_t>(v)] = 1;
        const run_outcome o = builder->regular_filter(settings);
        ASSERT_EQ(o.status, run_status::completed);
        EXPECT_EQ(o.count, want);
        // The loop's own count is held against the figure worked by hand, so a slip in the loop
        // cannot pass as the expected value.
        EXPECT_EQ(want, g.worked);
        // The same builder serves both games, so what it compiled for one is let go before the
        // next round changes the positions and the range.
        builder->FreeCompiledConditions();
    }
}

}  // namespace
}  // namespace luvaro
