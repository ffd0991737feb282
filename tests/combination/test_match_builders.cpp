// The advanced filter builders 自由匹配 and 二码过滤: lines, sub-formulas,
// reading lines back, the bet import, the value picks of 二码过滤; runs over
// 000..999 against plain loops and, on the real 福彩3D history, the helper's
// values against plain loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "combination/advanced_builders.h"
#include "combination/advanced_rows.h"
#include "combination/builder_fixture.h"
#include "combination/filter_assistant.h"
#include "data/data_globals.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

// Each digit character becomes an index, so order and repeats are lost: "9630" and "0369" build
// the same choice. Characters must be 0 to 9 and counts 0 to 3, because both index fixed arrays
// without a check.
zypp_choice group(std::string_view digits, std::initializer_list<int> counts, bool cumulative = true,
                  bool retain = true) {
    zypp_choice c;
    c.retain = retain;
    c.cumulative = cumulative;
    for (char d : digits) c.digits[static_cast<std::size_t>(d - '0')] = true;
    for (int n : counts) c.counts[static_cast<std::size_t>(n)] = true;
    return c;
}

// The values are kept in the order given and are not checked against the type; the counts index
// four slots and must be 0 to 3.
twomgl_choice codes(int type, std::vector<int> values, std::initializer_list<int> counts) {
    twomgl_choice c;
    c.type = type;
    c.values = std::move(values);
    for (int n : counts) c.counts[static_cast<std::size_t>(n)] = true;
    return c;
}

// ---------------------------------------------------------------- 自由匹配

TEST(zypp_builder, lines_and_sub_formulas) {
    struct row {
        zypp_choice choice;
        const char* line;
        const char* formula;
    };
    // The first row traces the format: retained gives K, cumulative gives 0, the digits 9630 come
    // out ascending as 0369, and the counts follow the colon. In the formula the second argument
    // is the repeat flag and the digits follow it. The third row is not retained, so its line
    // starts with D and its formula ends in =0, which turns the test round.
    const row rows[] = {
        {group("9630", {1, 2}), "K-0|0369:1,2;", "in(e_whzh(0,0,0,3,6,9),1,2)"},
        {group("1", {2}, false), "K-1|1:2;", "in(e_whzh(0,1,1),2)"},
        {group("258", {0, 3}, true, false), "D-0|258:0,3;", "in(e_whzh(0,0,2,5,8),0,3)=0"},
    };
    for (const row& r : rows) {
        const advanced_line l = zypp_line(r.choice);
        EXPECT_EQ(l.line, r.line);
        EXPECT_EQ(l.formula, r.formula);
        // The line text alone must lead to the same formula as the choice did, since a line can
        // also come in as text without its choice.
        EXPECT_EQ(zypp_line_formula(r.line), r.formula);
    }
    // A malformed line gives no formula at all, rather than one built from the part that could be
    // read.
    EXPECT_FALSE(zypp_line_formula("K-0|12:;").has_value());   // no count
    EXPECT_FALSE(zypp_line_formula("K-0|1x:1;").has_value());  // not a digit
    EXPECT_FALSE(zypp_line_formula("K-0358:1;").has_value());  // no "|"
}

TEST(zypp_builder, problems_in_order) {
    // With digits and counts both missing, the digits are asked for first. The second argument
    // only changes the wording between adding and replacing.
    EXPECT_EQ(zypp_problem(group("", {}), false), "添加条件前须选择好组选复式号码!");
    EXPECT_EQ(zypp_problem(group("", {1}), true), "替换条件前须选择好组选复式号码!");
    EXPECT_EQ(zypp_problem(group("3", {}), false), "添加条件前须选择好匹配个数!");
    EXPECT_EQ(zypp_problem(group("3", {}), true), "替换条件前须选择好匹配个数!");
    // Zero is a real hit count, so a choice holding just that count is complete and gives an empty
    // problem text.
    EXPECT_EQ(zypp_problem(group("3", {0}), false), "");
}

TEST(zypp_builder, lines_read_back_with_flag_sense_digits_and_counts) {
    // The digits may stand in any order: 853 sets the flags at 3, 5 and 8. D clears retain and the
    // 1 after the dash clears cumulative.
    const zypp_choice c = read_zypp_line("D-1|853:0,3;");
    EXPECT_FALSE(c.retain);
    EXPECT_FALSE(c.cumulative);
    const std::array<bool, 10> digits{false, false, false, true, false, true, false, false, true, false};
    EXPECT_EQ(c.digits, digits);
    EXPECT_EQ(c.counts, (std::array<bool, 4>{true, false, false, true}));
    // A line without digits still reads back, as a group with no flag set; it is zypp_problem that
    // objects to such a choice.
    const zypp_choice k = read_zypp_line("K-0|:1;");
    EXPECT_TRUE(k.retain);
    EXPECT_TRUE(k.cumulative);
    EXPECT_EQ(k.digits, (std::array<bool, 10>{}));
    // The helper wants the hit number itself, so its formula has no surrounding test against
    // counts and a choice without counts will do.
    EXPECT_EQ(zypp_helper_formula(group("258", {}, false)), "e_whzh(0,1,2,5,8)");
    EXPECT_EQ(zypp_helper_title(group("852", {}, false)), "自由匹配(1|258)");
}

TEST(zypp_builder, import_makes_one_line_per_bet_or_none) {
    // The arrays are indexed by hit count: one_two allows 1 and 2, one allows 1.
    const std::array<bool, 4> one_two{false, true, true, false}, one{false, true, false, false};
    auto lines = zypp_import("358\r\n", "b.txt", one_two, true, true);
    ASSERT_TRUE(lines.has_value()) << lines.error();
    // The line break that ends the last bet does not start another, empty bet.
    ASSERT_EQ(lines->size(), 1u);
    EXPECT_EQ((*lines)[0].line, "K-0|358:1,2;");
    EXPECT_EQ((*lines)[0].formula, "in(e_whzh(0,0,3,5,8),1,2)");

    // The bet's order is kept in the formula; the line reads back as a group.
    lines = zypp_import("853\n\n 12 \n", "b.txt", one, true, true);
    ASSERT_TRUE(lines.has_value()) << lines.error();
    // The empty line in the middle counts as a bet and the blanks around 12 are dropped, so the
    // text gives three lines.
    ASSERT_EQ(lines->size(), 3u);
    EXPECT_EQ((*lines)[0].formula, "in(e_whzh(0,0,8,5,3),1)");
    // The order 8, 5, 3 also survives the way through the line text, so zypp_line_formula takes
    // the digits as written and does not sort them.
    EXPECT_EQ(zypp_line_formula((*lines)[0].line), "in(e_whzh(0,0,8,5,3),1)");
    const zypp_choice back = read_zypp_line((*lines)[0].line);
    for (int d = 0; d <= 9; ++d) EXPECT_EQ(back.digits[static_cast<std::size_t>(d)], d == 3 || d == 5 || d == 8) << d;
    EXPECT_EQ((*lines)[1].line, "K-0|:1;");  // an empty line: a group without digits
    EXPECT_EQ((*lines)[1].formula, "in(e_whzh(0,0),1)");
    EXPECT_EQ((*lines)[2].line, "K-0|12:1;");

    // 不累加 and 滤除 go into every line.
    lines = zypp_import("07", "b.txt", one, false, false);
    ASSERT_TRUE(lines.has_value());
    // A bet is a row of digits, not a number: 07 keeps its zero and gives the digits 0 and 7.
    EXPECT_EQ((*lines)[0].line, "D-1|07:1;");
    EXPECT_EQ((*lines)[0].formula, "in(e_whzh(0,1,0,7),1)=0");

    // A line with another character refuses the whole file, naming the line.
    const auto bad = zypp_import("123\n4a5\n678\n", "b.txt", one, true, true);
    // The valid bets before and after the bad one are not returned either; the caller gets lines
    // or an error, not a partial list.
    ASSERT_FALSE(bad.has_value());
    EXPECT_NE(bad.error().find("第2行"), std::string::npos) << bad.error();
    EXPECT_NE(bad.error().find("4a5"), std::string::npos) << bad.error();
    // The bet here is valid, so the refusal comes from the counts alone, which are all false.
    EXPECT_EQ(zypp_import("123", "b.txt", {}, true, true).error(), "导入文件前请先选择好匹配个数!");
    std::string many;
    // Each of the 3001 lines is a valid bet, so only their number can make the import refuse.
    for (int i = 0; i < 3001; ++i) many += "123\n";
    EXPECT_FALSE(zypp_import(many, "b.txt", one, true, true).has_value());
}

// ---------------------------------------------------------------- 二码过滤

// The types and hit counts follow the play way's positions: these cases stand
// on the game of the fixture, 福彩3D with its three positions.
class twomgl_builder : public test::builder_test {};

TEST_F(twomgl_builder, lines_and_sub_formulas) {
    struct row {
        twomgl_choice choice;
        const char* line;
        const char* formula;
    };
    // Types 0, 1 and 2 join two positions into a number from 0 to 99. The inner in gives 1 when
    // that number is listed and 0 when not, and the outer in compares this with the counts. So the
    // second row, with count 0, holds for bets whose pair is not listed. Type 3 has no fixed
    // positions and counts its hits through e_zx2m.
    const row rows[] = {
        {codes(0, {12, 34}, {1}), "0|12,34:1;", "in(in(z_num1%10*10+z_num2%10,12,34),1)"},
        {codes(1, {0, 11, 22}, {0}), "1|00,11,22:0;", "in(in(z_num2%10*10+z_num3%10,00,11,22),0)"},
        {codes(2, {5}, {0, 1}), "2|05:0,1;", "in(in(z_num1%10*10+z_num3%10,05),0,1)"},
        {codes(3, {1, 23}, {1, 2}), "3|01,23:1,2;", "in(e_zx2m(01,23),1,2)"},
    };
    for (const row& r : rows) {
        const advanced_line l = twomgl_line(r.choice);
        EXPECT_EQ(l.line, r.line);
        EXPECT_EQ(l.formula, r.formula);
        EXPECT_EQ(twomgl_line_formula(r.line), r.formula);
    }
    // Missing codes are reported before missing counts, as the next line shows with both missing.
    EXPECT_EQ(twomgl_problem(codes(0, {}, {1}), false), "添加条件前须选择二码!");
    EXPECT_EQ(twomgl_problem(codes(0, {}, {}), true), "替换条件前须选择二码!");
    EXPECT_EQ(twomgl_problem(codes(0, {3}, {}), false), "添加条件前须选择命中个数!");
    EXPECT_EQ(twomgl_problem(codes(0, {3}, {}), true), "替换条件前须选择命中个数!");
    // Counts above what the type offers are no counts.
    EXPECT_EQ(twomgl_problem(codes(0, {3}, {2, 3}), false), "添加条件前须选择命中个数!");
    // The helper takes the inner expression without the counts: 1 or 0 for a pair of positions, a
    // number of hits for type 3.
    EXPECT_EQ(twomgl_helper_formula(codes(1, {12, 34}, {})), "in(z_num2%10*10+z_num3%10,12,34)");
    EXPECT_EQ(twomgl_helper_formula(codes(3, {1, 23}, {})), "e_zx2m(01,23)");
    EXPECT_EQ(twomgl_helper_title(codes(3, {1, 23}, {})), "二码过滤(3|01,23)");
}

TEST_F(twomgl_builder, lines_read_back_and_types_offer_their_values) {
    // 99 is a valid group value, a double nine, so type 3 keeps all three values.
    const twomgl_choice c = read_twomgl_line("3|01,23,99:0,3;");
    EXPECT_EQ(c.type, 3);
    EXPECT_EQ(c.values, (std::vector<int>{1, 23, 99}));
    EXPECT_EQ(c.counts, (std::array<bool, 4>{true, false, false, true}));
    // 32 is no group value: not read back for type 3, but for type 0.
    EXPECT_EQ(read_twomgl_line("3|32,45:1;").values, std::vector<int>{45});
    // With fixed positions 32 and 23 are different codes, so type 0 keeps 32 as it stands.
    EXPECT_EQ(read_twomgl_line("0|32,45:1;").values, (std::vector<int>{32, 45}));
    // A type that is not a number reads as -1, which is none of the types 0 to 3, instead of
    // falling back to type 0.
    EXPECT_EQ(read_twomgl_line("x|32:1;").type, -1);

    EXPECT_EQ(twomgl_values(0).size(), 100u);
    const std::vector<int> group_values = twomgl_values(3);
    // Order does not matter in a group, so each pair is listed once with the smaller digit first:
    // 45 pairs of different digits and 10 doubles.
    ASSERT_EQ(group_values.size(), 55u);
    EXPECT_EQ(group_values[0], 0);
    EXPECT_EQ(group_values[9], 9);
    // After 00 to 09 comes 11, because 10 would repeat the group 01.
    EXPECT_EQ(group_values[10], 11);
    EXPECT_EQ(group_values.back(), 99);
    // A bet has one code at two fixed positions, so it hits once or not at all.
    EXPECT_EQ(twomgl_count_max(0), 1);
    // Three digits form three pairs: 123 holds 12, 13 and 23.
    EXPECT_EQ(twomgl_count_max(3), 3);
}

// Under a play way the builders offer what its positions can mean, named as
// the play way names them; the rest is left out with a word naming them.
class play_way_builders : public test::builder_test {
protected:
    // The site and position_count are globals that play changes; left as they are, later tests in
    // the same process would run under a shortened play way.
    void TearDown() override {
        site() = kept_;
        position_count = 3;
        builder_test::TearDown();
    }
    // This is a reference into the live settings of the current game, so assigning to it changes
    // what the builders see.
    std::string& site() { return data_settings.games[static_cast<std::size_t>(current_game)].playway_site; }
    // The site has one character for each position, so its length is the position count; "23"
    // gives 2. Both globals have to change together.
    void play(const std::string& s) {
        site() = s;
        position_count = static_cast<std::int32_t>(s.size());
    }
    // The copy is taken while the fixture is constructed, before a test body can call play.
    std::string kept_ = site();
};

TEST_F(play_way_builders, types_counts_and_rows_follow_the_positions) {
    // Two positions leave one pair, so 组选二码 can hit once at most; a single position leaves no pair
    // and therefore no types.
    const struct {
        const char* site;
        std::vector<std::string> types;  // as the combo box lists them
        int group_hits;                  // 组选二码's highest hit count
        bool data_type;                  // 数据类型 offered
        bool two_codes;                  // 二码过滤 offered
    } ways[] = {
        {"123", {"百、十位二码", "十、个位二码", "百、个位二码", "组选二码"}, 3, true, true},
        {"23", {"十、个位二码", "组选二码"}, 1, false, true},
        {"13", {"百、个位二码", "组选二码"}, 1, false, true},
        {"12", {"百、十位二码", "组选二码"}, 1, false, true},
        {"3", {}, 0, false, false},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.site);
        play(w.site);
        std::vector<std::string> names;
        // The types are numbered by the play way's own positions but named by the places they
        // stand for: under "23" the pair of first and second position is called tens and units.
        for (int t : twomgl_types()) names.push_back(twomgl_type_name(t));
        EXPECT_EQ(names, w.types);
        // Without types the highest count of 组选二码 has no meaning, so it is not checked for the
        // play way "3".
        if (!w.types.empty()) {
            EXPECT_EQ(twomgl_count_max(3), w.group_hits);
        }
        EXPECT_EQ(twomgl_count_max(0), 1);
        // A free match can hit once for each position, so its highest count is the number of
        // positions.
        EXPECT_EQ(advanced_match_count_max(), static_cast<int>(std::string(w.site).size()));
        EXPECT_EQ(advanced_builder_offered(advanced_builder::datastyle), w.data_type);
        EXPECT_EQ(advanced_builder_offered(advanced_builder::twomgl), w.two_codes);
        EXPECT_TRUE(advanced_builder_offered(advanced_builder::dwpp));
        EXPECT_TRUE(advanced_builder_offered(advanced_builder::zypp));
        // The refusal text must be empty exactly when the builder is offered, otherwise a user
        // would be turned away without a reason or given one needlessly.
        EXPECT_EQ(advanced_builder_refusal(advanced_builder::datastyle).empty(), w.data_type);
        EXPECT_EQ(advanced_builder_refusal(advanced_builder::twomgl).empty(), w.two_codes);
    }
    play("23");
    EXPECT_EQ(advanced_builder_refusal(advanced_builder::datastyle),
              "“数据类型”按三个位置的数字形态（ABB、连号、升降、号码区段等）分类，当前玩法取十位、个位共2个位置，不能使用。");
    // A line of a type the play way cannot mean gives no formula.
    EXPECT_EQ(twomgl_line_formula("1|05:1;"), std::nullopt);
    // Under "23" z_num1 is the first position taken, the tens, and z_num2 the units. Type 1 above
    // would need a third position.
    EXPECT_EQ(twomgl_line_formula("0|05:1;"), "in(in(z_num1%10*10+z_num2%10,05),1)");
}

TEST_F(twomgl_builder, match_pick_of_a_digit) {
    // Ten codes start with 5 and ten end with it; 55 is both and is listed once, which leaves 19.
    EXPECT_EQ(twomgl_values_with_digit(0, 5), (std::vector<int>{5, 15, 25, 35, 45, 50, 51, 52, 53, 54, 55, 56, 57, 58,
                                                                59, 65, 75, 85, 95}));
    // As a group the pair 5 and 0 is 05, not 50, so 5 gives ten values, one for each partner
    // digit.
    EXPECT_EQ(twomgl_values_with_digit(3, 5), (std::vector<int>{5, 15, 25, 35, 45, 55, 56, 57, 58, 59}));
}

TEST_F(twomgl_builder, tail_classes) {
    const auto names = tail_class_names();
    ASSERT_EQ(names.size(), 15u);
    EXPECT_EQ(names[0], "选号");
    struct row {
        const char* name;
        std::vector<int> tails;
    };
    // The expected tails follow the order of the names without entry 0. In this table 1 belongs to
    // 质数 and 0 to 合数, so those two classes together cover the ten digits.
    const std::vector<row> rows = {
        {"奇数", {1, 3, 5, 7, 9}}, {"偶数", {0, 2, 4, 6, 8}}, {"质数", {1, 2, 3, 5, 7}}, {"合数", {0, 4, 6, 8, 9}},
        {"大数", {5, 6, 7, 8, 9}}, {"小数", {0, 1, 2, 3, 4}}, {"阴码", {0, 3, 4, 6, 7}}, {"阳码", {1, 2, 5, 8, 9}},
        {"0路", {0, 3, 6, 9}},     {"1路", {1, 4, 7}},        {"2路", {2, 5, 8}},        {"大号", {6, 7, 8, 9}},
        {"中号", {3, 4, 5}},       {"小号", {0, 1, 2}},
    };
    // Entry 0 is no class, so the names start at 1 while the expected rows start at 0; hence k -
    // 1.
    for (std::size_t k = 1; k < names.size(); ++k) {
        EXPECT_EQ(names[k], rows[k - 1].name);
        std::vector<int> got;
        for (int u = 0; u <= 9; ++u)
            if (in_tail_class(static_cast<int>(k), u)) got.push_back(u);
        EXPECT_EQ(got, rows[k - 1].tails) << rows[k - 1].name;
    }
    // Class 0 must match no tail, so that choosing 选号 picks nothing.
    for (int u = 0; u <= 9; ++u) EXPECT_FALSE(in_tail_class(0, u));
}

// ---------------------------------------------------------------- runs

class match_builders_run : public test::builder_test {
protected:
    // Writes the rows into the builder's own condition table and runs the filter over it. The
    // ASSERT inside leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    void run(std::initializer_list<std::pair<const char*, advanced_texts>> rows) {
        tfuncpart& parts = builder->funcpart();
        parts.count = static_cast<std::int32_t>(rows.size());
        std::size_t i = 0;
        for (const auto& [caption, t] : rows) parts.rows[i++] = {caption, t.formula, {}, 1, 0, t.text};
        const run_outcome o = builder->regular_filter({});
        ASSERT_EQ(o.status, run_status::completed);
    }
};

TEST_F(match_builders_run, two_code_line_filters_out_its_tens_and_units) {
    advanced_list l;
    // Count 0 on a retained line keeps the bets whose last two digits are not listed, so the
    // listed codes are filtered out.
    l.add(twomgl_line(codes(1, {0, 11, 22}, {0})));
    ASSERT_NO_FATAL_FAILURE(run({{"二码过滤", advanced_result(l)}}));
    std::vector<int> expected;
    for (int v = 0; v < 1000; ++v)
        if (v % 100 != 0 && v % 100 != 11 && v % 100 != 22) expected.push_back(v);
    // Each of the three endings occurs with ten leading digits: 1000 - 30 = 970.
    EXPECT_EQ(expected.size(), 970u);
    EXPECT_EQ(result_numbers(), expected);
}

TEST_F(match_builders_run, free_match_counts_with_and_without_repeats) {
    // 112 and 211 hold the group 1 twice: 累加 2, 不累加 1; 123 once.
    advanced_list lj;
    lj.add(zypp_line(group("1", {2})));
    ASSERT_NO_FATAL_FAILURE(run({{"自由匹配", advanced_result(lj)}}));
    const std::vector<int> kept = result_numbers();
    // The binary searches rely on the result list being ascending.
    EXPECT_TRUE(std::ranges::binary_search(kept, 112));
    EXPECT_TRUE(std::ranges::binary_search(kept, 211));
    EXPECT_FALSE(std::ranges::binary_search(kept, 123));
    EXPECT_EQ(kept.size(), 27u);  // two places of three hold 1, the third one of nine other digits
    advanced_list once;
    once.add(zypp_line(group("1", {2}, false)));
    ASSERT_NO_FATAL_FAILURE(run({{"自由匹配", advanced_result(once)}}));
    // Without repeats a group of one digit can hit once at most, so count 2 is out of reach and
    // nothing is left.
    EXPECT_TRUE(result_numbers().empty());
}

TEST_F(match_builders_run, tolerant_rows_keep_what_a_plain_loop_keeps) {
    advanced_list zy;
    zy.add(zypp_line(group("0369", {1, 2})));
    zy.add(zypp_line(group("258", {0}, false, false)));       // not: no digit of 2, 5, 8
    zy.add(zypp_line(group("147", {1, 3}, false)));
    // With a range of 0 to 1 a bet stays while at most one of the three lines fails.
    zy.tolerant = true;
    zy.from = "0";
    zy.to = "1";
    advanced_list two;
    two.add(twomgl_line(codes(0, {12, 34, 56, 78, 90}, {0})));
    two.add(twomgl_line(codes(3, {1, 23, 45, 66}, {1, 2})));
    // These are the multiples of 9 up to 90; 99 is left out on purpose and needs its own test in
    // the plain loop.
    two.add(twomgl_line(codes(2, {0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90}, {1})));
    two.tolerant = true;
    two.from = "0";
    two.to = "1";
    ASSERT_NO_FATAL_FAILURE(run({{"自由匹配", advanced_result(zy)}, {"二码过滤", advanced_result(two)}}));

    auto in = [](int d, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), d) != set.end(); };
    std::vector<int> expected;
    for (int v = 0; v < 1000; ++v) {
        const int d[3] = {v / 100, v / 10 % 10, v % 10};
        // Counts positions, so a repeated digit counts each time: 112 against 1, 4, 7 gives 2.
        auto cumulative = [&](std::initializer_list<int> set) {
            return int{in(d[0], set)} + int{in(d[1], set)} + int{in(d[2], set)};
        };
        // Counts the digits of the set that occur at all, so 112 against 1, 4, 7 gives 1.
        auto distinct = [&](std::initializer_list<int> set) {
            int n = 0;
            for (int g : set) n += int{d[0] == g || d[1] == g || d[2] == g};
            return n;
        };
        // A double needs its digit twice: 66 is held by 661 but not by 612.
        auto holds_pair = [&](int x, int y) {
            const int nx = int{d[0] == x} + int{d[1] == x} + int{d[2] == x};
            const int ny = int{d[0] == y} + int{d[1] == y} + int{d[2] == y};
            return x == y ? nx >= 2 : nx > 0 && ny > 0;
        };
        const int a = cumulative({0, 3, 6, 9});
        const int b = distinct({2, 5, 8});
        const int c = distinct({1, 4, 7});
        // Each term is 1 when its line fails. The second line is the negated one with count 0, so
        // it fails just when no 2, 5 or 8 occurs.
        const int zy_failed = int{a != 1 && a != 2} + int{b == 0} + int{c != 1 && c != 3};
        const int t0 = d[0] * 10 + d[1];
        const int t2 = d[0] * 10 + d[2];
        const int pairs = int{holds_pair(0, 1)} + int{holds_pair(2, 3)} + int{holds_pair(4, 5)} + int{holds_pair(6, 6)};
        // For 120 the first code 12 is listed and fails, only the pair 01 is held and passes, and
        // hundreds with units give 10, which is not listed and fails. Two failures drop the bet,
        // although its free match has none.
        const int two_failed = int{in(t0, {12, 34, 56, 78, 90})} + int{pairs != 1 && pairs != 2} +
                               int{t2 % 9 != 0 || t2 == 99};  // 99 is not listed
        // Each row has its own tolerance and the failures are not added up: one failure in each
        // row still keeps the bet.
        if (zy_failed <= 1 && two_failed <= 1) expected.push_back(v);
    }
    EXPECT_EQ(result_numbers(), expected);
    // Guards the test itself: an expected list that is nearly empty or nearly full would hardly
    // tell a wrong filter from a right one.
    EXPECT_GT(expected.size(), 30u);
    EXPECT_LT(expected.size(), 950u);
}

// ---------------------------------------------------------------- the real history

class match_builders_fc3d : public test::builder_test {
protected:
    // The base fixture is set up first, then the history is opened on top of it. A fatal failure
    // while opening must end the setup too, hence the wrapper.
    void SetUp() override {
        builder_test::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
        // Pins the size of the history, so that a partly read file fails here instead of quietly
        // shortening the comparison.
        ASSERT_EQ(working_draw_data.RecordCount(), 8729);
    }
};

TEST_F(match_builders_fc3d, helper_values_equal_plain_loops) {
    // The helper writes its values here; it must not be one of the fields 1 to 3, from which the
    // plain loops read the digits.
    constexpr int column = 10;
    struct check {
        std::string formula;
        std::function<int(int, int, int)> plain;
    };
    const std::vector<check> checks = {
        {zypp_helper_formula(group("258", {}, true)),
         [](int a, int b, int c) {
             // Adds one for each position, so repeats count: 525 gives 3.
             auto g = [](int x) { return int{x == 2 || x == 5 || x == 8}; };
             return g(a) + g(b) + g(c);
         }},
        {zypp_helper_formula(group("1369", {}, false)),
         [](int a, int b, int c) {
             int n = 0;
             // Loops over the group's digits instead of the positions, so 113 gives 2, for 1 and
             // 3.
             for (int g : {1, 3, 6, 9}) n += int{a == g || b == g || c == g};
             return n;
         }},
        {twomgl_helper_formula(codes(2, {5, 17, 99}, {})),
         [](int a, int, int c) {
             const int v = a * 10 + c;
             return int{v == 5 || v == 17 || v == 99};
         }},
        {twomgl_helper_formula(codes(3, {1, 33, 47}, {})),
         [](int a, int b, int c) {
             // The double 33 needs two threes, a mixed pair one of each digit: 103 gives 1 for the
             // pair 01, and 330 gives 1 for 33.
             auto has = [&](int x) { return int{a == x} + int{b == x} + int{c == x}; };
             return int{has(0) > 0 && has(1) > 0} + int{has(3) >= 2} + int{has(4) > 0 && has(7) > 0};
         }},
    };
    for (const check& k : checks) {
        // The cursor is put on a record in the middle so that the check after the call can tell
        // whether the helper put it back.
        working_draw_data.SetRecNo(55);
        const std::optional<value_range> range = formula_assistant_column(k.formula, column);
        ASSERT_TRUE(range.has_value()) << k.formula;
        EXPECT_EQ(working_draw_data.RecNo(), 55);
        int wrong = 0;
        // Records are numbered from 1, so the last one is RecordCount itself.
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
            const draw_record& d = working_draw_data.Record(r);
            // Mismatches are counted and checked once for each formula, so a wrong formula gives
            // one message instead of thousands.
            wrong += d.fields[column] == k.plain(d.fields[1], d.fields[2], d.fields[3]) ? 0 : 1;
        }
        EXPECT_EQ(wrong, 0) << k.formula;
    }
}

}  // namespace
}  // namespace luvaro
