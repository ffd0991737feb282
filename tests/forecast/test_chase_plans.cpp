// The chase-plan engine: candidate ranges, value names, the ordering by digit
// strings, the hit tests of every plan type, formula splitting, the replay's
// report on hand-made histories and on the shipped histories, and the plan
// configuration files.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "forecast/chase_plans.h"
#include "indicators/float_formulas.h"
#include "indicators/formula_test_draws.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/refused_files.h"

namespace luvaro {
namespace {

using list = std::vector<std::int32_t>;

// ---------------------------------------------------------------- ordering

TEST(plan_numbers, the_digit_string_314_orders_zero_to_nine) {
    // On a range of ten values a chunk is one digit wide, and the chunk at place i swaps the value
    // at that index with the value at index i. "314" gives chunk 3, which swaps entries 3 and 0,
    // then chunk 1, which swaps entry 1 with itself. The closing 4 starts no chunk, so 4 keeps its
    // place.
    list l;
    PlanNumbers(std::vector<double>{314}, 0, 9, l);
    EXPECT_EQ(l, (list{3, 1, 2, 0, 4, 5, 6, 7, 8, 9}));
    // point and sign are dropped: the same digit string
    PlanNumbers(std::vector<double>{-3.14}, 0, 9, l);
    EXPECT_EQ(l, (list{3, 1, 2, 0, 4, 5, 6, 7, 8, 9}));
}

// The swap index belongs to the whole call, not to one formula, so the order of the formulas
// changes the result. Starting it again at 0 for "52" would undo part of what "31" did. The chunk
// width is the number of digits of the highest value: 9 gives one digit, 20 gives two.
TEST(plan_numbers, the_swap_index_runs_on_across_formulas_and_chunks_are_as_wide_as_max) {
    list l;
    // "31" swaps 3 with index 0; "52" swaps 5 with index 1.
    PlanNumbers(std::vector<double>{31, 52}, 0, 9, l);
    EXPECT_EQ(l, (list{3, 5, 2, 0, 4, 1, 6, 7, 8, 9}));
    // 0..20: two-digit chunks 12 and 34 (34 mod 21 = 13); the chunk at the last digit is not used.
    PlanNumbers(std::vector<double>{12345}, 0, 20, l);
    list expected;
    for (int k = 0; k <= 20; ++k) expected.push_back(k);
    std::swap(expected[12], expected[0]);
    std::swap(expected[13], expected[1]);
    EXPECT_EQ(l, expected);
    // a range not starting at 0 orders its own values
    PlanNumbers(std::vector<double>{21}, 5, 7, l);  // 2 mod 3 = 2: swap entries 2 and 0
    EXPECT_EQ(l, (list{7, 6, 5}));
}

// The number text matters because its digits drive the ordering. digit_string keeps the digits of
// the exponent and the leading zeros and drops the point, the signs and the E: 1.5E20 gives
// "1520", 1E-6 gives "16", 0.3 gives "03". A change of format therefore changes plans. The table
// pins both edges of plain notation: 0.00001 is still plain where 1E-6 is not, and fifteen digits
// are still plain where 1E15 is not.
TEST(general_format, magnitude_decides_the_exponent_form) {
    struct row {
        double v;
        const char* text;
        const char* digits;
    };
    const row rows[] = {
        {0, "0", "0"},
        {1.5e20, "1.5E20", "1520"},
        {1e-6, "1E-6", "16"},
        {-1e-6, "-1E-6", "16"},
        {-3.5, "-3.5", "35"},
        {-123456.25, "-123456.25", "12345625"},
        {0.00001, "0.00001", "000001"},
        {0.1 + 0.2, "0.3", "03"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {1e15, "1E15", "115"},
        {2.0 / 3.0, "0.666666666666667", "0666666666666667"},
        {100, "100", "100"},
        {0.667 * 100, "66.7", "667"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(general_format(r.v), r.text) << r.v;
        EXPECT_EQ(digit_string(r.v), r.digits) << r.v;
    }
}

// The arguments are the plans and then the errors. The rate is (plans - errors) / plans, rounded
// before it is multiplied by 100, so the text has at most one decimal. For 3 plans with 1 error,
// 2/3 becomes 0.667 and the text is 66.7.
TEST(accuracy_rate, rounded_to_three_decimals_then_percent) {
    EXPECT_EQ(accuracy_rate_text(2, 1), "50");
    EXPECT_EQ(accuracy_rate_text(3, 1), "66.7");
    EXPECT_EQ(accuracy_rate_text(3, 0), "100");
    EXPECT_EQ(accuracy_rate_text(7, 4), "42.9");  // 0.428571...
    EXPECT_EQ(accuracy_rate_text(3, 3), "0");
}

// ---------------------------------------------------------------- names

TEST(value_names, tables_of_the_ordered_and_group_captions) {
    using names = std::vector<std::string>;
    // The place of a name in its table is the indicator value it stands for, so the order of these
    // lists is part of the contract: value 2 must read 奇偶奇. Ordered captions count every
    // arrangement, 2 x 2 x 2 = 8 here and 3 x 3 = 9 for two positions of 012路.
    EXPECT_EQ(ValueNames("单选奇偶 x", 3), (names{"奇奇奇", "奇奇偶", "奇偶奇", "奇偶偶", "偶奇奇", "偶奇偶", "偶偶奇", "偶偶偶"}));
    EXPECT_EQ(ValueNames("单选012路 x", 2), (names{"零零", "零壹", "零贰", "壹零", "壹壹", "壹贰", "贰零", "贰壹", "贰贰"}));
    EXPECT_EQ(ValueNames("组选大中小 x", 3), (names{"三大", "两大一中", "两大一小", "一大两中", "一大一中一小", "一大两小", "三中",
                                                   "两中一小", "一中两小", "三小"}));
    EXPECT_EQ(ValueNames("组选012路 x", 2), (names{"两0路", "一0路一1路", "一0路一2路", "两1路", "一1路一2路", "两2路"}));
    // Five positions still give the table of three. Group captions ignore the order of the
    // numbers, so three positions of two kinds make four names.
    EXPECT_EQ(ValueNames("组选奇偶 x", 5), (names{"三奇", "两奇一偶", "一奇两偶", "三偶"}));
    EXPECT_EQ(ValueNames("单选大小", 2), (names{"大大", "大小", "小大", "小小"}));
    // Three kinds over two positions without order make 6 names. The two checks after this one
    // return no table at all, which tells the caller to write the value in decimal: 和值 is no
    // caption of a table, and 奇偶 lacks the 单选 or 组选 in front.
    EXPECT_EQ(ValueNames("组选冷温热 x", 2)->size(), 6u);
    EXPECT_FALSE(ValueNames("和值 z_hz", 3).has_value());
    EXPECT_FALSE(ValueNames("奇偶 x", 3).has_value());
}

// ---------------------------------------------------------------- hit tests

plan_lists lists_of(std::optional<list> a, std::optional<list> b = std::nullopt, std::optional<list> c = std::nullopt) {
    // A part left out stays nullopt, which is not the same as an empty list: the tests below
    // depend on a missing list being told apart when a positional plan looks for it.
    plan_lists l;
    l.parts = {std::move(a), std::move(b), std::move(c)};
    return l;
}

// Every row is tried in both styles, so a plan type whose negation is wrong fails here even when
// its plain test is right.
TEST(plan_hit_test, one_hit_and_one_miss_per_plan_type) {
    struct row {
        std::string type;
        plan_lists lists;
        std::int32_t n;
        list hit;
        list miss;
    };
    // The draws are picked so that one fact decides each row. For 合差 the list holds 7: 3 8 1 hits
    // through 8 - 1 = 7, while 3 8 2 gives sums 1, 5, 0 and differences 5, 1, 6. For 组选大底 the list
    // holds 237, the digits of 3 2 7 in rising order. That is a number and not an ordinal, since
    // three positions have 220 ordinals.
    const std::vector<row> rows = {
        {"不定位胆码", lists_of(list{3, 5, 8}), 3, {3, 2, 7}, {1, 2, 4}},
        {"不定位杀码", lists_of(list{3, 5, 8}), 3, {1, 2, 4}, {3, 2, 7}},
        {"组选复式", lists_of(list{1, 2, 4}), 3, {4, 1, 2}, {4, 1, 3}},
        {"直选复式", lists_of(list{1}, list{2}, list{3}), 1, {1, 2, 3}, {1, 2, 4}},
        {"百十位复式", lists_of(list{1}, list{2}), 1, {1, 2, 9}, {2, 1, 9}},
        {"十个位复式", lists_of(list{2}, list{3}), 1, {9, 2, 3}, {2, 3, 9}},
        {"百个位复式", lists_of(list{1}, list{3}), 1, {1, 9, 3}, {1, 3, 9}},
        {"不定位两码合差", lists_of(list{7}), 1, {3, 8, 1}, {3, 8, 2}},
        {"不定位两码合值", lists_of(list{9}), 1, {3, 8, 1}, {3, 4, 1}},
        {"不定位两码差值", lists_of(list{7}), 1, {3, 8, 1}, {2, 2, 2}},
        {"单选大底", lists_of(list{327, 5}), 2, {3, 2, 7}, {2, 3, 7}},
        {"组选大底", lists_of(list{237, 5}), 2, {3, 2, 7}, {3, 2, 8}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.type);
        const plan_kind k = plan_kind_of(r.type);
        EXPECT_TRUE(PlanHitTest(k, 0, r.hit, r.n, r.lists));
        EXPECT_FALSE(PlanHitTest(k, 0, r.miss, r.n, r.lists));
        // These two kinds carry their meaning in the type name, 胆 or 杀. Style 1 must leave the
        // result alone, or a 不定位杀码 item saved with style 1 would be negated twice.
        if (k == plan_kind::unplaced_dan || k == plan_kind::unplaced_kill) {
            // the style of these two is fixed: no negation
            EXPECT_TRUE(PlanHitTest(k, 1, r.hit, r.n, r.lists));
        } else {
            EXPECT_FALSE(PlanHitTest(k, 1, r.hit, r.n, r.lists));
            EXPECT_TRUE(PlanHitTest(k, 1, r.miss, r.n, r.lists));
        }
    }
    // An indicator plan compares the value passed last with the list and ignores the digits of the
    // draw. Value 12 is in the list and 13 is not; with no value at all there is nothing to
    // compare, so the plan does not hit.
    const plan_lists twelve = lists_of(list{12, 3});
    EXPECT_TRUE(PlanHitTest(plan_kind::indicator, 0, list{1, 2, 3}, 2, twelve, 12));
    EXPECT_FALSE(PlanHitTest(plan_kind::indicator, 0, list{1, 2, 3}, 2, twelve, 13));
    EXPECT_FALSE(PlanHitTest(plan_kind::indicator, 0, list{1, 2, 3}, 2, twelve, std::nullopt));
    // 胆码 is an item name and not a plan type, so its kind matches no test. It fails in both
    // styles: style 1 must not turn an unknown type into a plan that is right on every draw.
    EXPECT_FALSE(PlanHitTest(plan_kind_of("胆码"), 0, list{1, 2, 3}, 2, lists_of(list{1, 2, 3})));
    EXPECT_FALSE(PlanHitTest(plan_kind_of("胆码"), 1, list{1, 2, 3}, 2, lists_of(list{1, 2, 3})));
}

// The lists hold the whole ordering of the candidates, and the plan is its first N entries. The
// draw 5 5 5 misses 3 5 8 at N = 1, where the plan is 3 alone, and hits at N = 2. Reading past N
// would make plans hit on numbers the report does not show.
TEST(plan_hit_test, only_the_first_n_entries_count_and_a_missing_list_fails) {
    const plan_lists l = lists_of(list{3, 5, 8});
    EXPECT_FALSE(PlanHitTest(plan_kind::unplaced_dan, 0, list{5, 5, 5}, 1, l));
    EXPECT_TRUE(PlanHitTest(plan_kind::unplaced_dan, 0, list{5, 5, 5}, 2, l));
    // N above the list: what the list holds, nothing past it
    EXPECT_TRUE(PlanHitTest(plan_kind::unplaced_dan, 0, list{8, 0, 0}, 10, l));
    EXPECT_FALSE(PlanHitTest(plan_kind::unplaced_dan, 0, list{0, 0, 0}, 10, l));
    // Three drawn positions need three lists. With the third one missing the test fails even
    // though the first two positions match.
    EXPECT_FALSE(PlanHitTest(plan_kind::direct_compound, 0, list{1, 2, 3}, 1, lists_of(list{1}, list{2})));
    // a missing list fails the 定码 test, so 杀码 is right
    EXPECT_TRUE(PlanHitTest(plan_kind::direct_compound, 1, list{1, 2, 3}, 1, lists_of(list{1}, list{2})));
}

// Pairs are taken in the order first-second, first-third, second-third. The combined kind writes
// the last digit of the sum and then the absolute difference of each pair: 3+8 gives 1 and 5, 3+1
// gives 4 and 2, 8+1 gives 9 and 7.
TEST(plan_hit_test, pair_values_of_381_and_their_count_by_positions) {
    EXPECT_EQ(pair_values(plan_kind::pair_sum_and_diff, list{3, 8, 1}), (list{1, 5, 4, 2, 9, 7}));
    EXPECT_EQ(pair_values(plan_kind::pair_sum, list{3, 8, 1}), (list{1, 4, 9}));
    EXPECT_EQ(pair_values(plan_kind::pair_diff, list{3, 8, 1}), (list{5, 2, 7}));
    // seven positions: 21 pairs, 42 values of 合差 (no fixed limit of 21)
    EXPECT_EQ(pair_values(plan_kind::pair_sum_and_diff, list{1, 2, 3, 4, 5, 6, 7}).size(), 42u);
    EXPECT_EQ(pair_values(plan_kind::pair_sum, list{1, 2}), (list{3}));
}

// All 100 draws of a two-position game are tried. With two candidates for each position, 2 x 2 = 4
// draws must hit in style 0, and style 1 must be the exact opposite on every one. The count at the
// end guards against a test that agrees with itself by never hitting.
TEST(plan_hit_test, a_kill_direct_compound_on_two_positions_is_right_exactly_when_the_dan_fails) {
    const plan_lists l = lists_of(list{1, 2}, list{3, 4});
    int dan_hits = 0;
    for (int a = 0; a <= 9; ++a)
        for (int b = 0; b <= 9; ++b) {
            const list draw{a, b};
            const bool dan = PlanHitTest(plan_kind::direct_compound, 0, draw, 2, l);
            EXPECT_EQ(dan, (a == 1 || a == 2) && (b == 3 || b == 4)) << a << b;
            EXPECT_EQ(PlanHitTest(plan_kind::direct_compound, 1, draw, 2, l), !dan) << a << b;
            dan_hits += dan;
        }
    EXPECT_EQ(dan_hits, 4);
}

// ---------------------------------------------------------------- formula texts

TEST(split_delimited, the_delimited_list_rules) {
    using items = std::vector<std::string>;
    // Empty items between and after separators are kept, because an item's place carries meaning,
    // while a text that is empty or all blanks gives no item at all. Quotes protect both blanks
    // and separators, and a doubled quote inside them stands for one.
    EXPECT_EQ(split_delimited("a$b", '$'), (items{"a", "b"}));
    EXPECT_EQ(split_delimited("a$$b", '$'), (items{"a", "", "b"}));
    EXPECT_EQ(split_delimited("a$", '$'), (items{"a", ""}));
    EXPECT_EQ(split_delimited("  a $ b  ", '$'), (items{"a", "b"}));
    // a blank ends an item: "z_hz *3" is two formulas
    EXPECT_EQ(split_delimited("z_hz *3", '$'), (items{"z_hz", "*3"}));
    EXPECT_EQ(split_delimited("\"a b$c\"$d", '$'), (items{"a b$c", "d"}));
    EXPECT_EQ(split_delimited("\"say \"\"x\"\"\"", '$'), (items{"say \"x\""}));
    EXPECT_TRUE(split_delimited("", '$').empty());
    EXPECT_TRUE(split_delimited("   ", '$').empty());
    // The C++ literal is x, two backslashes, y. The empty middle item must survive: the plan
    // configuration separates its formula slots with the same character, and a lost empty slot
    // would move the later formulas forward.
    EXPECT_EQ(split_delimited("x\\\\y", '\\'), (items{"x", "", "y"}));
}

TEST(split_delimited, plan_formulas_have_at_most_three_parts_of_300) {
    // The tilde separates parts and the dollar sign separates formulas inside a part. Of the four
    // tildes' worth of text here, the fifth item, e, is dropped without an error, so parts[2] is d
    // and not "d~e".
    const auto parts = split_plan_formula("a$b~c~d~e");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(parts[2], (std::vector<std::string>{"d"}));
    std::string many = "1";
    // This makes 311 formulas, 11 above the limit. The surplus is cut off silently and the
    // formulas before it stay.
    for (int k = 0; k < 310; ++k) many += "$1";
    EXPECT_EQ(split_plan_formula(many)[0].size(), 300u);
}

TEST(plan_header, type_style_count_and_unit) {
    // The style picks 定 or 杀, and the unit is 码 for plans that list numbers and 个值 for those that
    // list values. For an indicator type the header shows the caption before the blank and leaves
    // out the formula code after it.
    EXPECT_EQ(plan_header("不定位胆码", 0, 3), "<不定位胆码> 定3码");
    EXPECT_EQ(plan_header("不定位杀码", 1, 2), "<不定位杀码> 杀2码");
    EXPECT_EQ(plan_header("和值 z_hz", 1, 2), "<和值> 杀2个值");
    EXPECT_EQ(plan_header("不定位两码合值", 0, 4), "<不定位两码合值> 定4个值");
}

TEST(item_lines, name_and_type_split_at_the_first_bar) {
    // The split takes the first bar, so a bar in the type survives, but one in the name would not:
    // "a|b|c" comes back as the name a. That is why item_name_problem returns a text for a name
    // with a bar; an empty text means the name is accepted.
    EXPECT_EQ(item_line("和值", "和值 z_hz"), "和值|和值 z_hz");
    EXPECT_EQ(split_item_line("和值|和值 z_hz"), (std::pair<std::string, std::string>{"和值", "和值 z_hz"}));
    EXPECT_EQ(split_item_line("a|b|c"), (std::pair<std::string, std::string>{"a", "b|c"}));
    EXPECT_FALSE(item_name_problem("胆码").size());
    EXPECT_TRUE(item_name_problem("胆|码").size());
    EXPECT_TRUE(item_name_problem("胆\\码").size());
}

// ---------------------------------------------------------------- replay on hand-made draws

class chase_replay_test : public test::formula_draws_test {
protected:
    // The issue of the first record in the hand-made histories. issue(k) names record k + 1, and
    // one past the last record is the issue being forecast.
    static constexpr std::int32_t I = 2024001;

    void SetUp() override {
        formula_draws_test::SetUp();
        reset_user_data_stores();
    }

    // Issues I, I+1, ... with the given draws.
    static void history(std::initializer_list<list> draws) {
        // Field 0 holds the issue and field p + 1 the number at position p, with any extra number
        // following the main ones. The draws are written as given, without a check against the
        // current game, so a test has to call use_game itself when it needs other positions.
        working_draw_data.Clear(false);
        std::int32_t issue = I;
        for (const list& d : draws) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, issue++);
            for (std::size_t p = 0; p < d.size(); ++p) working_draw_data.SetFieldValue(static_cast<int>(p + 1), d[p]);
        }
        working_draw_data.Last();
    }

    static plan_run_settings dan358() {
        // The formula is a constant, so every cycle gets the same plan. "3581" swaps 3, 5 and 8
        // into entries 0, 1 and 2. The closing 1 is needed: the last digit starts no chunk, so
        // "358" alone would leave the 8 out of the plan.
        plan_run_settings s;
        s.type = "不定位胆码";
        s.number_count = 3;
        s.cycle = 3;
        s.fixed_start = true;
        s.fixed_start_issue = I;
        s.formula = "3581";  // orders 3, 5, 8 first
        s.game_name = "福彩3D";
        return s;
    }

    static std::string issue(int k) { return std::to_string(I + k); }

    // The history is as it was: count and last issue, no forecast record.
    static void expect_history_intact(std::int32_t count, std::int32_t last_issue) {
        // The count and the record number are checked before Last() moves the cursor. The order
        // matters: after Last() the record number would be right even if the run had left the
        // cursor elsewhere.
        EXPECT_EQ(working_draw_data.RecordCount(), count);
        EXPECT_EQ(working_draw_data.RecNo(), count);
        working_draw_data.Last();
        EXPECT_EQ(working_draw_data.FieldValue(0), last_issue);
    }
};

TEST_F(chase_replay_test, report_lines_of_a_hit_a_miss_and_the_running_plan) {
    // With the plan 3 5 8 the first draw misses and the second hits through its 3, closing the
    // first cycle at step 2. The next cycle starts on the draw right after the hit, not after the
    // three issues the first one announced, and its three misses end in an error. The forecast
    // then opens a third cycle at step 1.
    history({{1, 2, 4}, {3, 2, 7}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
    const plan_run_result r = RunPlan(dan358());
    EXPECT_TRUE(r.message.empty()) << r.message;
    const std::vector<std::string> expected = {
        "【福彩3D】预测 <不定位胆码> 定3码 3期计划",
        "",
        "当前使用的公式:3581",
        "",
        issue(0) + "-" + issue(2) + "期计划 " + issue(1) + "期 327 中 2期中 <不定位胆码> 定3码【358】",
        issue(2) + "-" + issue(4) + "期计划 " + issue(4) + "期 012 错       <不定位胆码> 定3码【358】",
        issue(5) + "-" + issue(7) + "期计划 计划进行中[1]......      <不定位胆码> 定3码【358】",
        "",
        "当前共有2个计划，其中错误1个，正确率:50 %",
        "最大连对1个，当前连对0个，最大连错1个，当前连错1个",
        "",
        "【福彩3D】预测 <不定位胆码> 定3码 3期计划 <善意提醒：小心参考，理性投资>",
    };
    EXPECT_EQ(r.lines, expected);
    EXPECT_EQ(r.plans, 2);
    EXPECT_EQ(r.errors, 1);
    // The result keeps the lists of the running plan for the caller. Just the first three entries
    // are the plan; what follows is the rest of the ordering. Parts 1 and 2 stay missing because
    // the formula has no tilde.
    ASSERT_TRUE(r.lists.parts[0]);
    EXPECT_EQ(list(r.lists.parts[0]->begin(), r.lists.parts[0]->begin() + 3), (list{3, 5, 8}));
    EXPECT_FALSE(r.lists.parts[1]);
    expect_history_intact(5, I + 4);
}

TEST_F(chase_replay_test, the_forecast_record_inside_a_cycle_reports_its_step) {
    history({{3, 0, 0}, {0, 1, 2}});
    const plan_run_result r = RunPlan(dan358());
    // Four heading lines, one finished plan, the running plan and five closing lines make 11. The
    // closing lines are a blank, the accuracy, the runs, a blank and the footer, which puts the
    // accuracy at index 7.
    ASSERT_EQ(r.lines.size(), 11u);
    EXPECT_EQ(r.lines[4], issue(0) + "-" + issue(2) + "期计划 " + issue(0) + "期 300 中 1期中 <不定位胆码> 定3码【358】");
    // the miss at I+1 is step 1 of the next cycle; the forecast record is step 2, E = B + C - 1
    EXPECT_EQ(r.lines[5], issue(1) + "-" + issue(3) + "期计划 计划进行中[2]......      <不定位胆码> 定3码【358】");
    EXPECT_EQ(r.lines[7], "当前共有1个计划，其中错误0个，正确率:100 %");
}

TEST_F(chase_replay_test, a_hit_near_the_end_ends_its_span_at_b_plus_c_minus_1) {
    // a hit at step 1 of the last draw: C - m = 2 records ahead do not exist
    history({{3, 0, 0}});
    // The end of the span is worked out as an issue number, not read from a record: the plan
    // begins at issue 0 with a cycle of 3 and so ends at issue 2, though the history stops at
    // issue 0.
    const plan_run_result r = RunPlan(dan358());
    EXPECT_EQ(r.lines[4], issue(0) + "-" + issue(2) + "期计划 " + issue(0) + "期 300 中 1期中 <不定位胆码> 定3码【358】");
    // one record ahead is the forecast record itself
    history({{0, 0, 0}, {3, 0, 0}});
    plan_run_settings s = dan358();
    s.cycle = 2;
    const plan_run_result r2 = RunPlan(s);
    EXPECT_EQ(r2.lines[4], issue(0) + "-" + issue(1) + "期计划 " + issue(1) + "期 300 中 2期中 <不定位胆码> 定3码【358】");
}

TEST_F(chase_replay_test, a_fixed_start_outside_the_history_gives_only_the_running_line) {
    history({{1, 2, 4}, {3, 2, 7}});
    plan_run_settings s = dan358();
    // No record carries this issue, so nothing is replayed and the forecast is step 1 of a new
    // cycle. With no finished plan the accuracy line is left out, which avoids a rate over zero
    // plans, and library_history then has nothing to store.
    s.fixed_start_issue = 1999001;
    const plan_run_result r = RunPlan(s);
    const std::vector<std::string> expected = {
        "【福彩3D】预测 <不定位胆码> 定3码 3期计划", "", "当前使用的公式:3581", "",
        issue(2) + "-" + issue(4) + "期计划 计划进行中[1]......      <不定位胆码> 定3码【358】",
        "",
        "最大连对0个，当前连对0个，最大连错0个，当前连错0个",
        "",
        "【福彩3D】预测 <不定位胆码> 定3码 3期计划 <善意提醒：小心参考，理性投资>",
    };
    EXPECT_EQ(r.lines, expected);
    EXPECT_FALSE(library_history(r.lines, std::to_string(s.fixed_start_issue)).has_value());
}

TEST_F(chase_replay_test, without_a_fixed_start_the_last_issue_count_draws_are_replayed) {
    history({{3, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}});
    plan_run_settings s = dan358();
    s.fixed_start = false;
    // Of the four draws the last two are replayed, so the first plan starts at issue 2. All issues
    // here have seven digits, hence the substr of 7.
    s.issue_count = 2;
    const plan_run_result r = RunPlan(s);
    EXPECT_EQ(r.plans, 2);
    EXPECT_EQ(r.lines[4].substr(0, 7), issue(2));
    EXPECT_EQ(r.longest_hit_run, 2);
    EXPECT_EQ(r.hit_run, 2);
}

TEST_F(chase_replay_test, the_forecast_record_goes_on_every_path_and_a_prediction_row_for_good) {
    // The history gets a prediction row as an earlier forecast would leave it. RunPlan must drop
    // that row and add its own for the run, then remove its own again. The count therefore falls
    // from 3 to 2 and stays there, and the calls below check the same on the paths that end in a
    // message.
    history({{1, 2, 4}, {3, 2, 7}});
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, forecast_issue);
    working_draw_data.SetFieldValue(1, 5);
    plan_run_settings s = dan358();
    RunPlan(s);
    expect_history_intact(2, I + 1);

    // a formula that does not compile: message, summary, no plan
    s.formula = "z_hz+";
    // A compile fault still gives a report: four heading lines, a blank, the runs, a blank and the
    // footer, 8 in all, without a running plan. The message counts characters from 1, so a fault
    // at the end of a five-character formula is placed at 6.
    const plan_run_result bad = RunPlan(s);
    // it says where the formula fails: "z_hz+" ends after its 5 characters
    EXPECT_EQ(bad.message, "计划公式“z_hz+”有误：第6个字符处（公式末尾），运算符“+”后面缺少指标或数据。");
    EXPECT_EQ(bad.lines.size(), 8u);
    EXPECT_EQ(bad.lines[5], "最大连对0个，当前连对0个，最大连错0个，当前连错0个");
    expect_history_intact(2, I + 1);

    // a formula of several parts names the part that fails
    s.formula = "z_hz$z_num1~z_num2$zz";
    EXPECT_EQ(RunPlan(s).message, "计划公式第2段第2个公式“zz”有误：第1个字符处，没有名为“zz”的指标。");
    EXPECT_EQ(plan_formula_fault("z_hz$z_num1~z_num2"), std::nullopt);

    // a formula raising over the history
    s.formula = "1/(z_hz-7)";  // 1 + 2 + 4 = 7
    // This formula compiles and fails while it runs, because the first draw makes the divisor
    // zero. The history has to be restored on this path too, after the forecast record has been
    // added.
    EXPECT_FALSE(RunPlan(s).message.empty());
    expect_history_intact(2, I + 1);

    // a refused range
    s.formula = "3581";
    // The type names an indicator that does not exist, so no candidate range can be built and the
    // report stops after its four heading lines. The message names the code so that the user can
    // find the item at fault.
    s.type = "坏指标 no_such_code";
    const plan_run_result refused = RunPlan(s);
    EXPECT_NE(refused.message.find("no_such_code"), std::string::npos);
    EXPECT_EQ(refused.lines.size(), 4u);
    expect_history_intact(2, I + 1);

    // blanks only: no part
    s.type = "不定位胆码";
    // Blanks and an empty text are two different cases: blanks run and return a message, while an
    // empty formula returns with computed false.
    s.formula = "  ";
    EXPECT_EQ(RunPlan(s).message, "公式栏不能为空!");
    // empty: nothing runs
    s.formula.clear();
    EXPECT_FALSE(RunPlan(s).computed);
    expect_history_intact(2, I + 1);
}

TEST_F(chase_replay_test, progress_counts_formulas_and_records_and_a_stop_ends_the_run) {
    working_draw_data.Clear(false);
    // There are 600 draws with issue numbers that follow one another, enough for the replay to
    // pass the 256-record reporting step twice.
    for (int k = 0; k < 600; ++k) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, I + k);
        working_draw_data.SetFieldValue(1, k % 10);
    }
    plan_run_settings s = dan358();
    s.fixed_start = false;
    s.issue_count = 599;  // records 2..600 and the forecast record: 600 records
    s.formula = "z_hz$1~2";
    std::vector<std::int64_t> done;
    std::int64_t total = 0;
    // The total counts three formulas, two before the tilde and one after it, plus 600 records, so
    // 603. The calls in the replay come at 258 and 514, 256 apart. No call is made at 603, so a
    // progress window must not wait for the total to close itself.
    const plan_run_result r = RunPlan(s, [&](std::int64_t d, std::int64_t t) {
        done.push_back(d);
        total = t;
        return true;
    });
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(total, 3 + 600);
    // three formula columns, then every 256 records
    EXPECT_EQ(done, (std::vector<std::int64_t>{1, 2, 3, 3 + 255, 3 + 511}));
    int calls = 0;
    // The callback refuses on its fourth call, the first one made during the replay after the
    // three for the formulas. The count of exactly 4 shows that the run does not call again after
    // a refusal, and the history must be as before even though the forecast record was in place.
    const plan_run_result stopped = RunPlan(s, [&](std::int64_t, std::int64_t) { return ++calls < 4; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(calls, 4);
    expect_history_intact(600, I + 599);
}

TEST_F(chase_replay_test, ranges_beyond_2001_values_stop_with_a_message) {
    history({{1, 2, 4, 5}});
    // Four digits make 10000 ordered numbers, above the limit of 2001 values. RunPlan turns the
    // refusal into a message, while CandidateRange, called directly, throws.
    use_game(4, 0, 9);
    plan_run_settings s = dan358();
    s.type = "单选大底";
    EXPECT_NE(RunPlan(s).message.find("2001"), std::string::npos);
    s.type = "组选大底";
    EXPECT_FALSE(RunPlan(s).message.empty());
    EXPECT_THROW(CandidateRange("组选大底"), error);
    use_game(3, 0, 9);
    // Direct numbers start at 0, so three digits end at 999. Group ordinals start at 1 and count
    // the digit sets without order, repeats allowed: 220 for three positions and 55 for two.
    EXPECT_EQ(CandidateRange("单选大底").max, 999);
    EXPECT_EQ(CandidateRange("组选大底").min, 1);
    EXPECT_EQ(CandidateRange("组选大底").max, 220);
    EXPECT_EQ(CandidateRange("不定位两码合差").max, 9);
    use_game(2, 0, 9);
    EXPECT_EQ(CandidateRange("组选大底").max, 55);
    EXPECT_EQ(CandidateRange("单选大底").max, 99);
}

// On 双色球 the report writes each draw as the status bar does, reds apart in
// two digits and the blue after " + ", and the running line keeps the
// columns of those lines. "1415" orders 15 (chunk 14) and 16 (chunk 15)
// first among 01..33.
TEST_F(chase_replay_test, a_lotto_draw_is_written_as_the_status_bar_writes_it) {
    // Six main numbers from 1 to 33 and one extra. The highest value has two digits, so "1415" is
    // read as the chunks 14 and 15. These are indexes into 1..33 and so bring up the values 15 and
    // 16.
    use_game(6, 1, 33, 1);
    history({{1, 2, 3, 4, 5, 6, 7}, {2, 9, 15, 20, 27, 33, 16}, {16, 17, 18, 19, 20, 21, 1}});
    plan_run_settings s = dan358();
    s.number_count = 2;
    s.cycle = 2;
    s.formula = "1415";
    s.game_name = "双色球";
    const plan_run_result r = RunPlan(s);
    EXPECT_TRUE(r.message.empty()) << r.message;
    ASSERT_GE(r.lines.size(), 7u);
    EXPECT_EQ(r.lines[4], issue(0) + "-" + issue(1) + "期计划 " + issue(1) +
                              "期 02 09 15 20 27 33 + 16 中 2期中 <不定位胆码> 定2码【15,16】");
    EXPECT_EQ(r.lines[5], issue(2) + "-" + issue(3) + "期计划 " + issue(2) +
                              "期 16 17 18 19 20 21 + 01 中 1期中 <不定位胆码> 定2码【15,16】");
    // "期 " + the draw (22 characters) + " 中 " stand where the running line has its blanks
    EXPECT_EQ(r.lines[6], issue(3) + "-" + issue(4) + "期计划 计划进行中[1]......"
                                                      "                         <不定位胆码> 定2码【15,16】");
    // The first draw holds neither 15 nor 16, the second has 15 and closes the first plan at step
    // 2, and the third has 16 and closes the next at step 1.
    EXPECT_EQ(r.plans, 2);
    EXPECT_EQ(r.errors, 0);
}

// The types built on the digits of a draw are not offered on a game whose
// numbers reach 10 and are refused by name when an item holds one; a game of
// digits keeps every type.
TEST_F(chase_replay_test, a_lotto_offers_only_the_plan_types_that_mean_something_for_it) {
    use_game(3, 0, 9);
    EXPECT_EQ(offered_plan_types(), std::vector<std::string_view>(plan_type_names.begin(), plan_type_names.end()));
    use_game(6, 1, 33, 1);
    EXPECT_EQ(offered_plan_types(), (std::vector<std::string_view>{"不定位胆码", "不定位杀码"}));
    struct type_case {
        plan_kind kind;
        bool on_lotto;
    };
    // Indicator plans apply to a lotto although offered_plan_types lists just the two fixed types
    // there: whether a kind is allowed and whether its name is offered are two separate questions.
    const type_case cases[] = {
        {plan_kind::unplaced_dan, true},       {plan_kind::unplaced_kill, true},   {plan_kind::indicator, true},
        {plan_kind::group_compound, false},    {plan_kind::direct_compound, false}, {plan_kind::first_two, false},
        {plan_kind::last_two, false},          {plan_kind::first_last, false},      {plan_kind::pair_sum_and_diff, false},
        {plan_kind::pair_sum, false},          {plan_kind::pair_diff, false},       {plan_kind::direct_base, false},
        {plan_kind::group_base, false},
    };
    // plan_kind_applies reads the current game, so each case sets the game again before both of
    // its checks.
    for (const type_case& c : cases) {
        use_game(6, 1, 33, 1);
        EXPECT_EQ(plan_kind_applies(c.kind), c.on_lotto) << static_cast<int>(c.kind);
        use_game(3, 0, 9);
        EXPECT_TRUE(plan_kind_applies(c.kind)) << static_cast<int>(c.kind);
    }
    // An item saved under a digit game can still be run on a lotto. RunPlan must refuse it in its
    // message, quoting the type, without counting a plan or touching the history; CandidateRange
    // throws for such a type.
    use_game(6, 1, 33, 1);
    history({{1, 2, 3, 4, 5, 6, 7}, {2, 9, 15, 20, 27, 33, 16}});
    plan_run_settings s = dan358();
    s.type = "直选复式";
    const plan_run_result r = RunPlan(s);
    EXPECT_NE(r.message.find("“直选复式”"), std::string::npos) << r.message;
    EXPECT_EQ(r.plans, 0);
    EXPECT_THROW(CandidateRange("组选复式"), error);
    EXPECT_EQ(CandidateRange("不定位杀码").max, 33);
    expect_history_intact(2, I + 1);
}

TEST_F(chase_replay_test, group_base_ordinals_stand_for_the_numbers_with_non_falling_digits) {
    history({{9, 9, 9}});
    plan_run_settings s = dan358();
    s.type = "组选大底";
    s.number_count = 1;
    s.formula = "1";  // no chunk: ordinals in order, ordinal 1 first; 999 misses it
    EXPECT_EQ(RunPlan(s).lines[4], issue(0) + "-" + issue(2) + "期计划 计划进行中[2]......      <组选大底> 定1码【000】");
    s.number_count = 2;
    // Without sorting the plan keeps the order of the swaps. Index 219, the number 999, moves to
    // the front, and the second entry is still ordinal 2, the number 001. Sorted, the same plan
    // would read 001,999.
    s.sort = false;
    s.formula = "2190";  // chunk 219: the entry at index 219 (ordinal 220) first
    const plan_run_result r = RunPlan(s);
    EXPECT_EQ(r.lines[4], issue(0) + "-" + issue(2) + "期计划 " + issue(0) + "期 999 中 1期中 <组选大底> 定2码【999,001】");
}

TEST_F(chase_replay_test, indicator_values_separated_by_commas_named_or_in_decimal) {
    // sums 0 .. 12: candidates 0..12, W = 2: chunks 35 -> 9 and 81 -> 3
    history({{0, 0, 0}, {4, 4, 4}});
    // The range of an indicator comes from its values in the history. The swaps give 9, 3, 2, and
    // the plan is sorted before it is written, so the text reads 2,3,9.
    plan_run_settings s = dan358();
    s.type = "和值 z_hz";
    s.fixed_start_issue = I + 1;
    EXPECT_EQ(RunPlan(s).lines[4].substr(RunPlan(s).lines[4].find("【")), "【2,3,9】");
    // digits: no separator
    s.type = "不定位胆码";
    EXPECT_EQ(RunPlan(s).lines[4].substr(RunPlan(s).lines[4].find("【")), "【358】");
    // a named indicator: names inside the table, decimal outside
    s.type = "单选奇偶 z_hz";
    // The values are again 2, 3 and 9. The table of 单选奇偶 has entries 0 to 7, so 2 and 3 get names
    // and 9, which lies outside, is written as a number instead of being dropped.
    const std::string line = RunPlan(s).lines[4];
    EXPECT_EQ(line.substr(line.find("【")), "【奇偶奇,奇偶偶,9】");
    // two candidates and N = 3: the plan holds the two there are
    history({{0, 0, 1}, {4, 4, 4}});  // z_hz%2: 1, 0
    s.type = "单选奇偶 z_hz%2";
    const std::string two = RunPlan(s).lines[4];
    EXPECT_EQ(two.substr(two.find("【")), "【奇奇奇,奇奇偶】");
}

TEST_F(chase_replay_test, second_and_third_parts_and_the_shortened_plan) {
    history({{1, 2, 3}});
    plan_run_settings s = dan358();
    s.type = "直选复式";
    s.number_count = 1;
    // Each part orders its own list. "11" brings 1 to the front, "21" brings 2 and "31" brings 3,
    // since the second digit starts no chunk. The positions are then joined by hyphens in the
    // report.
    s.formula = "11~21~31";  // lists start 1, 2, 3
    const plan_run_result r = RunPlan(s);
    EXPECT_EQ(r.lines[4], issue(0) + "-" + issue(2) + "期计划 " + issue(0) + "期 123 中 1期中 <直选复式> 定1码【1-2-3】");
    ASSERT_TRUE(r.lists.parts[2]);
    s.type = "单选大底";
    // Twelve numbers of three digits with eleven commas make 47 characters, more than the 32 that
    // are kept. The sizes below are in bytes because the brackets and the mark hold Chinese
    // characters.
    s.number_count = 12;
    const plan_run_result long_plan = RunPlan(s);
    const std::string& line = long_plan.lines[4];
    const std::string plan = line.substr(line.find("【"));
    // 12 numbers of 3 digits with commas; the first 32 characters and the mark
    EXPECT_EQ(plan.size(), std::string("【").size() + 32 + std::string("...(略)】").size()) << plan;
    EXPECT_NE(plan.find("...(略)】"), std::string::npos);
    s.shorten = false;
    const plan_run_result full = RunPlan(s);
    EXPECT_EQ(full.lines[4].find("(略)"), std::string::npos);
    EXPECT_NE(full.lines[4].find("-"), std::string::npos);
}

TEST_F(chase_replay_test, library_history_holds_the_accuracy_and_run_lines) {
    history({{1, 2, 4}, {3, 2, 7}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2}});
    // library_history picks the accuracy and run lines out of the finished report, so changing the
    // wording or the layout of those lines also affects it. Lines that hold neither give no
    // result.
    const plan_run_result r = RunPlan(dan358());
    EXPECT_EQ(library_history(r.lines, issue(0)),
              "从" + issue(0) + "期到" + issue(4) + "期（共5期）的统计结果：当前共有2个计划，其中错误1个，正确率:50 %；"
              "最大连对1个，当前连对0个，最大连错1个，当前连错1个");
    EXPECT_FALSE(library_history(std::vector<std::string>{"a", "b", "c", "d", "e"}, issue(0)));
}

// ---------------------------------------------------------------- replay on the shipped histories

// The digits of a value as %.15g writes it: the general format for the
// values these formulas give.
std::string test_digits(double v) {
    // This is an independent way to the same digits, kept apart from digit_string so that both
    // cannot share an error. It is not a full replacement: 0.00001 would come out as 1e-05 and
    // give "105" where the general format gives "000001". A new formula in the items below must
    // stay out of such small values.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    std::string d;
    for (const char* p = buffer; *p; ++p)
        if (*p >= '0' && *p <= '9') d += *p;
    return d;
}

// The tallies of the plain loop, matched one by one with the fields of plan_run_result. The
// current and the longest runs are kept apart because the current one falls back to 0 when the
// outcome changes.
struct loop_counts {
    int plans = 0, errors = 0, hit_run = 0, longest_hit = 0, miss_run = 0, longest_miss = 0;
};

class chase_real_history_test : public chase_replay_test, public ::testing::WithParamInterface<std::string> {};

TEST_P(chase_real_history_test, plans_errors_and_runs_equal_a_plain_loop) {
    working_draw_data.SetFileName(test::shipped_file(GetParam()));
    ASSERT_TRUE(working_draw_data.Open());
    const std::int32_t count = working_draw_data.RecordCount();
    ASSERT_GT(count, 250);
    struct item {
        std::string type;
        std::uint8_t style;
        std::int32_t n;
        std::string formula;
    };
    // The items cover a plain test, a negated one, pair values and an indicator. The second has
    // two formulas in one part, which makes the swap index run on from one to the other, and the
    // two 组选复式 items differ in style so that the negation is tried on real draws.
    const std::vector<item> items = {
        {"不定位胆码", 0, 3, "z_hz*3.7+1"},
        {"不定位杀码", 1, 2, "ref(z_hz,1)/7$z_kd*1.3"},
        {"组选复式", 0, 6, "z_hz*13.7"},
        {"组选复式", 1, 5, "z_hz*13.7"},
        {"不定位两码合值", 0, 2, "z_kd+0.123"},
        {"和值 z_hz", 0, 6, "z_hz*2.19+z_kd"},
    };
    for (const item& it : items) {
        SCOPED_TRACE(it.type + " " + it.formula);
        plan_run_settings s;
        s.type = it.type;
        s.style = it.style;
        s.number_count = it.n;
        s.cycle = 3;
        s.issue_count = 200;
        s.formula = it.formula;
        s.game_name = "福彩3D";
        const plan_run_result r = RunPlan(s);
        ASSERT_TRUE(r.message.empty()) << r.message;
        expect_history_intact(count, [&] {
            working_draw_data.Last();
            return working_draw_data.FieldValue(0);
        }());

        // The plain loop: candidates, the 314 rule, the cycle rules.
        const bool indicator = it.type.find(' ') != std::string::npos;
        // A type with a blank is an indicator plan; the others here use the digits 0 to 9. For the
        // indicator the range comes from the whole history and not just from the 200 draws
        // replayed. The seeds 999 and -999 give way to the first value read, as long as it lies
        // between them.
        std::int32_t lo = 0;
        std::int32_t hi = 9;
        formula_handle sum = formula_compiler.Compile("z_hz");
        if (indicator) {
            lo = 999;
            hi = -999;
            for (std::int32_t rec = 1; rec <= count; ++rec) {
                working_draw_data.SetRecNo(rec);
                const std::int32_t v = evaluate_formula(*sum);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        const std::size_t w = std::to_string(hi).size();
        const std::int32_t rn = hi - lo + 1;
        std::vector<float_formula_handle> formulas;
        std::stringstream parts(it.formula);
        for (std::string f; std::getline(parts, f, '$');) formulas.push_back(compile_float(f));
        loop_counts c;
        std::vector<std::int32_t> plan;
        int m = 0;
        bool new_cycle = true;
        // The last 200 records are replayed. m is the step inside the cycle: it is set to 1 when a
        // cycle opens and grows with each further record.
        for (std::int32_t rec = count - 199; rec <= count; ++rec, ++m) {
            working_draw_data.SetRecNo(rec);
            if (new_cycle) {
                new_cycle = false;
                m = 1;
                // The plan is built once, with the cursor on the first record of the cycle, and
                // held until the cycle closes. The ordering starts afresh from lo..hi each time,
                // so swaps of an earlier cycle do not carry over.
                std::vector<std::int32_t> order;
                for (std::int32_t v = lo; v <= hi; ++v) order.push_back(v);
                // The index is declared outside the loop over the formulas, so it runs on from one
                // to the next, and it wraps at rn so that long digit strings keep swapping inside
                // the range. The test p + 1 < d.size() keeps the last digit from starting a chunk.
                std::size_t i = 0;
                for (const auto& f : formulas) {
                    const std::string d = test_digits(evaluate_float_formula(*f));
                    for (std::size_t p = 0; p + 1 < d.size(); p += w) {
                        const int chunk = std::stoi(d.substr(p, w));
                        std::swap(order[static_cast<std::size_t>(chunk % rn)], order[i]);
                        i = (i + 1) % static_cast<std::size_t>(rn);
                    }
                }
                plan.assign(order.begin(), order.begin() + it.n);
            }
            const std::int32_t d[3] = {working_draw_data.FieldValue(1), working_draw_data.FieldValue(2),
                                       working_draw_data.FieldValue(3)};
            auto in = [&](std::int32_t v) { return std::find(plan.begin(), plan.end(), v) != plan.end(); };
            bool hit = false;
            if (it.type == "不定位胆码") hit = in(d[0]) || in(d[1]) || in(d[2]);
            if (it.type == "不定位杀码") hit = !in(d[0]) && !in(d[1]) && !in(d[2]);
            if (it.type == "组选复式") hit = (in(d[0]) && in(d[1]) && in(d[2])) != (it.style == 1);
            if (it.type == "不定位两码合值") hit = in((d[0] + d[1]) % 10) || in((d[0] + d[2]) % 10) || in((d[1] + d[2]) % 10);
            if (indicator) hit = in(evaluate_formula(*sum));
            // The hit is tested before the length of the cycle, so a hit at step 3 is a right plan
            // and not an error. A cycle still open after the last record is counted in neither
            // tally; the report shows it as the running plan.
            if (hit) {
                ++c.plans;
                c.longest_hit = std::max(c.longest_hit, ++c.hit_run);
                c.miss_run = 0;
                new_cycle = true;
            } else if (m >= 3) {
                ++c.plans;
                ++c.errors;
                c.longest_miss = std::max(c.longest_miss, ++c.miss_run);
                c.hit_run = 0;
                new_cycle = true;
            }
        }
        // A guard against a comparison of empty results. Cycles last at most three draws, so 200
        // draws close at least 66 plans.
        EXPECT_GT(c.plans, 40);
        EXPECT_EQ(r.plans, c.plans);
        EXPECT_EQ(r.errors, c.errors);
        EXPECT_EQ(r.hit_run, c.hit_run);
        EXPECT_EQ(r.longest_hit_run, c.longest_hit);
        EXPECT_EQ(r.miss_run, c.miss_run);
        EXPECT_EQ(r.longest_miss_run, c.longest_miss);
        // one report line per plan, then the running plan
        EXPECT_EQ(r.lines.size(), 4u + static_cast<std::size_t>(c.plans) + 1u + 5u);
    }
}

INSTANTIATE_TEST_SUITE_P(shipped, chase_real_history_test,
                         ::testing::Values("database/basedata0.rec", "database/basedata1.rec"));

// ---------------------------------------------------------------- configuration files

class plan_config_test : public test::program_folder_test {
protected:
    // The filled slots are the first, a middle one and the last of the twenty, so a lost or
    // shifted slot shows up. The first item has a fixed start issue on purpose: the file does not
    // store it.
    static std::vector<tzhgl_ssjh_item_data> two_items() {
        std::vector<tzhgl_ssjh_item_data> items(2);
        items[0].str_ssjh_mm = "胆码";
        items[0].str_ssjh_item_type = "不定位胆码";
        items[0].b_ssjh_style = 0;
        items[0].b_ssjh_fa = 0;
        items[0].b_ssjh_fix_qsq = 1;
        items[0].i_ssjh_qs = 20;
        items[0].i_ssjh_hmgs = 3;
        items[0].i_ssjh_zq = 5;
        items[0].i_ssjh_fix_qsq = 2024001;
        items[0].a_str_ssjh_gs[0] = "z_hz*3.7";
        items[1].str_ssjh_mm = "和值";
        items[1].str_ssjh_item_type = "和值 z_hz";
        items[1].b_ssjh_style = 1;
        items[1].b_ssjh_fa = 2;
        items[1].i_ssjh_qs = 100;
        items[1].i_ssjh_hmgs = 4;
        items[1].i_ssjh_zq = 2;
        items[1].a_str_ssjh_gs[0] = "1";
        items[1].a_str_ssjh_gs[2] = "z_kd~2";
        items[1].a_str_ssjh_gs[19] = "3";
        return items;
    }

    static std::string fixture_bytes() {
        // The names are spelled as GBK bytes because the source text is not GBK; writing them as
        // literals would test the file against the wrong encoding. Twenty slots need 19
        // backslashes: the first item has them all at the end, and the second has 2 before z_kd~2
        // and 17 after it, which puts the 3 in the last slot.
        const std::string dan = "\xB5\xA8\xC2\xEB";   // 胆码
        const std::string hz = "\xBA\xCD\xD6\xB5";    // 和值
        const std::string bdw = "\xB2\xBB\xB6\xA8\xCE\xBB\xB5\xA8\xC2\xEB";  // 不定位胆码
        return "[regular]\r\ni_items_count=2\r\n"
               "[items0]\r\nstr_ssjh_mm=" + dan + "\r\nstr_ssjh_item_type=" + bdw +
               "\r\nb_ssjh_style=0\r\nb_ssjh_fa=0\r\nb_ssjh_fix_qsq=1\r\ni_ssjh_qs=20\r\ni_ssjh_hmgs=3\r\ni_ssjh_zq=5\r\n"
               "a_str_ssjh_gs=z_hz*3.7" + std::string(19, '\\') + "\r\n"
               "[items1]\r\nstr_ssjh_mm=" + hz + "\r\nstr_ssjh_item_type=" + hz +
               " z_hz\r\nb_ssjh_style=1\r\nb_ssjh_fa=2\r\nb_ssjh_fix_qsq=0\r\ni_ssjh_qs=100\r\ni_ssjh_hmgs=4\r\ni_ssjh_zq=2\r\n"
               "a_str_ssjh_gs=1\\\\z_kd~2" + std::string(17, '\\') + "3\r\n";
    }
};

TEST_F(plan_config_test, two_items_write_the_hand_made_gbk_bytes) {
    ini_file f;
    f.set_path(path("two.ini"));
    write_plan_config(f, two_items());
    f.save();
    EXPECT_EQ(read_bytes("two.ini"), fixture_bytes());
}

TEST_F(plan_config_test, the_hand_made_file_reads_back_every_field_but_the_fixed_start_issue) {
    write_bytes("two.ini", fixture_bytes());
    const std::vector<tzhgl_ssjh_item_data> read = read_plan_config(ini_file::load(path("two.ini")));
    std::vector<tzhgl_ssjh_item_data> expected = two_items();
    // The flag b_ssjh_fix_qsq comes back as 1 but its issue number is not in the file, so the
    // issue reads as 0.
    expected[0].i_ssjh_fix_qsq = 0;
    EXPECT_EQ(read, expected);
}

TEST_F(plan_config_test, read_defaults_and_limits) {
    // Text parsed directly is read leniently: missing keys take defaults, and a count of 150
    // without any section gives 150 default items. load_plan_config_file is stricter and refuses a
    // file with missing keys, as the next test shows. A count below 0 or above 150 throws in
    // either case's reader.
    const ini_file sparse = ini_file::from_text("[regular]\r\ni_items_count=1\r\n[items0]\r\nstr_ssjh_mm=x\r\n");
    const auto items = read_plan_config(sparse);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].i_ssjh_qs, 50);
    EXPECT_EQ(items[0].i_ssjh_hmgs, 3);
    EXPECT_EQ(items[0].i_ssjh_zq, 3);
    EXPECT_EQ(items[0].b_ssjh_fix_qsq, 0);
    EXPECT_TRUE(read_plan_config(ini_file::from_text("")).empty());
    EXPECT_THROW(read_plan_config(ini_file::from_text("[regular]\r\ni_items_count=151\r\n")), error);
    EXPECT_THROW(read_plan_config(ini_file::from_text("[regular]\r\ni_items_count=-1\r\n")), error);
    EXPECT_EQ(read_plan_config(ini_file::from_text("[regular]\r\ni_items_count=150\r\n")).size(), 150u);
}

// A file cut short or holding junk once replaced the plans with what could be
// read of it, without a word.
TEST_F(plan_config_test, a_file_that_does_not_read_whole_is_refused_naming_the_file_and_the_line) {
    const std::string whole = fixture_bytes();
    // This replaces the first match, so a key that both items have is changed in the first one
    // unless its value tells them apart. The text looked for must be present, since replace throws
    // for a position of npos.
    auto replaced = [&whole](const std::string& from, const std::string& to) {
        std::string s = whole;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    std::string noise(600, '\0');
    // A fixed start value gives the same bytes on every run, so a failure can be repeated. The top
    // byte is taken because the low bits of this kind of generator repeat after a short cycle.
    std::uint32_t x = 11144;
    for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> told;  // parts of the message
    } cases[] = {
        // lines 1..18 stand: [items1] ends after b_ssjh_fix_qsq
        {"cut after a line", whole.substr(0, whole.find("i_ssjh_qs=100")), {"第 18 行", "第 2 个项目", "i_ssjh_qs"}},
        {"cut inside a line", whole.substr(0, whole.find("i_ssjh_hmgs=4") + 6), {"第 20 行", "i_ssjh_hmgs"}},
        {"cut inside the first item", whole.substr(0, whole.find("[items1]") - 5), {"第 12 行", "第 2 个项目"}},
        {"empty", "", {"空文件"}},
        {"a NUL", replaced("b_ssjh_style=0", std::string("b_ssjh_st\0yle=0", 15)), {"第 6 行", "控制字符"}},
        {"broken GBK", replaced("str_ssjh_mm=\xBA\xCD", "str_ssjh_mm=\xFF\xCD"), {"第 14 行", "GBK"}},
        {"a word for a number", replaced("i_ssjh_zq=5", "i_ssjh_zq=5x"), {"第 11 行", "i_ssjh_zq"}},
        {"random bytes", noise, {"不是本程序可读的文本文件"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The damaged bytes go to one path again and again, so each refusal has to come from the
        // present content.
        write_bytes("plan.ini", c.bytes);
        try {
            load_plan_config_file(path("plan.ini"));
            ADD_FAILURE() << "taken";
        } catch (const io_error& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(path("plan.ini")), std::string::npos) << text;
            for (const std::string& part : c.told) EXPECT_NE(text.find(part), std::string::npos) << text;
        }
        // The refusal is remembered by path. It protects the user's file: a later save from the
        // same run must throw and leave the damaged bytes in place, so that what can still be
        // recovered from them is not overwritten by the plans in memory.
        EXPECT_TRUE(file_refused(path("plan.ini")));
        // no save of this run writes over it
        ini_file f;
        f.set_path(path("plan.ini"));
        write_plan_config(f, two_items());
        EXPECT_THROW(f.save(), io_error);
        EXPECT_EQ(read_bytes("plan.ini"), c.bytes);
    }
    // The whole file reads, and lifts the mark.
    write_bytes("plan.ini", whole);
    std::vector<tzhgl_ssjh_item_data> expected = two_items();
    expected[0].i_ssjh_fix_qsq = 0;
    EXPECT_EQ(load_plan_config_file(path("plan.ini")), expected);
    EXPECT_FALSE(file_refused(path("plan.ini")));
}

TEST_F(plan_config_test, a_smaller_list_leaves_only_its_items) {
    reset_user_data_stores();
    // Three items are stored first so that the shorter list has something to leave behind. If the
    // store were overwritten slot by slot without clearing the rest, p2 would still be listed
    // after the second call.
    std::vector<tzhgl_ssjh_item_data> three(3);
    for (int k = 0; k < 3; ++k) three[static_cast<std::size_t>(k)].str_ssjh_mm = std::array<const char*, 3>{"p0", "p1", "p2"}[static_cast<std::size_t>(k)];
    put_plan_items(three);
    EXPECT_EQ(listed_plan_items().size(), 3u);
    put_plan_items(two_items());
    const auto listed = listed_plan_items();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].str_ssjh_mm, "和值");
    // The store has the same limit of 150 as the file, so a list it accepts can also be read back
    // by count.
    EXPECT_THROW(put_plan_items(std::vector<tzhgl_ssjh_item_data>(151)), error);
}

TEST_F(plan_config_test, editor_lines_keep_the_other_fields_by_position) {
    reset_user_data_stores();
    put_plan_items(two_items());
    // The lines carry a name and a type and nothing else. All other fields are matched by position
    // and not by name, so a renamed item keeps its formulas, and a third line adds an item.
    // Reordering lines in the editor would therefore leave the formulas where they were.
    const std::vector<std::string> lines = {"新名|组选复式", "和值|和值 z_hz", "三|不定位杀码"};
    apply_item_lines(lines);
    const auto listed = listed_plan_items();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].str_ssjh_mm, "新名");
    EXPECT_EQ(listed[0].str_ssjh_item_type, "组选复式");
    EXPECT_EQ(listed[0].a_str_ssjh_gs[0], "z_hz*3.7");  // stays with the position
    EXPECT_EQ(listed[2].str_ssjh_item_type, "不定位杀码");
    apply_item_lines(std::vector<std::string>{"一|不定位胆码"});
    EXPECT_EQ(listed_plan_items().size(), 1u);
    EXPECT_THROW(apply_item_lines(std::vector<std::string>(151, "x|y")), error);
}

}  // namespace
}  // namespace luvaro
