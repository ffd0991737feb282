// The forecast of a plan turned into filter conditions and bets, and the
// bet panel's layout and list rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "combination/result_tools.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "support/fc3d_history.h"
#include "forecast/chase_plans.h"
#include "forecast/plan_bets.h"
#include "indicators/formula_test_draws.h"

namespace luvaro {
namespace {

using list = std::vector<std::int32_t>;
using strings = std::vector<std::string>;

// Tests feed a hand-made forecast to plan_filter_condition_of, checking the condition's fields and
// texts, and to PlanBets, whose bets are mostly compared with a brute-force listing from
// tuples_where. Both work against shared game state, so SetUp pins kind 0 and three draws of three
// positions, and a test that needs another game switches it in its own body.
class plan_bets_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        saved_kind_ = game_table[current_game].kind;
        game_table[current_game].kind = 0;
        set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    }
    // Undoes SetUp in reverse: the kind is written back through current_game first, and the base
    // fixture cleans up last.
    void TearDown() override {
        game_table[current_game].kind = saved_kind_;
        formula_draws_test::TearDown();
    }

    // The lists are stored whole; number_count alone says how many leading entries count. An empty
    // l2 or l3 leaves its part unset rather than set to an empty list, which is how a test builds
    // a forecast with a missing list.
    static plan_forecast forecast(std::string type, std::uint8_t style, std::int32_t n, list l1, list l2 = {}, list l3 = {}) {
        plan_forecast f;
        f.type = std::move(type);
        f.style = style;
        f.number_count = n;
        f.lists.parts[0] = std::move(l1);
        if (!l2.empty()) f.lists.parts[1] = std::move(l2);
        if (!l3.empty()) f.lists.parts[2] = std::move(l3);
        return f;
    }

    // ASSERT cannot be used in a function that returns a value, so a refusal is recorded with
    // EXPECT and an empty condition is handed back; a bare std::get would throw instead.
    static plan_filter_condition condition(const plan_forecast& f) {
        auto c = plan_filter_condition_of(f);
        EXPECT_TRUE(std::holds_alternative<plan_filter_condition>(c)) << f.type;
        return std::holds_alternative<plan_filter_condition>(c) ? std::get<plan_filter_condition>(c) : plan_filter_condition{};
    }

    // Every three-digit tuple, position 1 slowest, written together.
    static strings tuples_where(const std::function<bool(int, int, int)>& keep) {
        // The strings come out ascending, so comparing them with PlanBets checks the order of the
        // bets as well as their membership.
        strings out;
        for (int a = 0; a <= 9; ++a)
            for (int b = 0; b <= 9; ++b)
                for (int c = 0; c <= 9; ++c)
                    if (keep(a, b, c)) out.push_back(std::to_string(a) + std::to_string(b) + std::to_string(c));
        return out;
    }

    // The kind SetUp found in the shared game table, kept for TearDown.
    std::uint8_t saved_kind_ = 0;
};

// All ten digits, deliberately unsorted: with a count of 3 the picks are 3, 8, 1, so code that
// took the smallest three (0, 1, 2) would fail.
const list ten = {3, 8, 1, 0, 2, 4, 5, 6, 7, 9};

// Membership in the first three entries of ten; the two must change together.
bool in3(int x) { return x == 3 || x == 8 || x == 1; }

TEST_F(plan_bets_test, unplaced_dan_is_a_group_of_three_with_hit_counts_one_to_three_and_657_bets) {
    const plan_forecast f = forecast("不定位胆码", 0, 3, ten);
    // One hit is enough for this type, so the bets are all tuples but those made of the seven
    // other digits: 1000 - 7*7*7 = 657.
    const plan_filter_condition c = condition(f);
    EXPECT_EQ(c.table, plan_condition_table::tail_groups);
    // The group keeps the order of the forecast's list and is not sorted.
    EXPECT_EQ(c.numbers, (std::vector<std::uint8_t>{3, 8, 1}));
    EXPECT_EQ(c.values, (list{1, 2, 3}));
    EXPECT_EQ(plan_condition_line(c, false), "号码组: 3 8 1 ;命中个数: 1 2 3 ");
    EXPECT_EQ(plan_condition_line(c, true), "号码组: 3 8 1 ;命中个数: 1 2 3 容错");
    EXPECT_EQ(plan_condition_message(f, c, ""),
              "已将不定位胆码的预测期数据转换成过滤条件，可在rizu中的出号设置列表中查看，单击“常规过滤”即可得到投注结果。");
    const plan_bets_result r = PlanBets(f);
    ASSERT_TRUE(r.computed);
    EXPECT_EQ(r.bets.size(), 657u);
    EXPECT_EQ(r.bets, tuples_where([](int a, int b, int c) { return in3(a) || in3(b) || in3(c); }));
}

// Where the numbers reach 10 the unplaced types become number groups, which
// compare whole numbers: a tail group would take 14 for 4 and 24.
TEST_F(plan_bets_test, on_a_game_whose_numbers_reach_ten_the_group_is_a_number_group) {
    // The range is widened only while the condition is made and put back before the checks.
    const std::int32_t saved_min = main_min, saved_max = main_max;
    main_min = 1;
    main_max = 33;
    const plan_forecast f = forecast("不定位杀码", 1, 3, {14, 4, 24, 1, 2});
    const plan_filter_condition c = condition(f);
    main_min = saved_min;
    main_max = saved_max;
    EXPECT_EQ(c.table, plan_condition_table::number_groups);
    EXPECT_EQ(c.numbers, (std::vector<std::uint8_t>{14, 4, 24}));
    EXPECT_EQ(c.values, (list{0}));
    // The range is already back to the fixture's here, so the two-digit 04 follows from the
    // condition being a number group, not from main_max at the time of printing.
    EXPECT_EQ(plan_condition_line(c, false), "号码组: 14 04 24 ;命中个数: 0 ");
    // The message names a different list than for a tail group: the one marked 记事版.
    EXPECT_EQ(plan_condition_message(f, c, ""),
              "已将不定位杀码的预测期数据转换成过滤条件，可在rizu中的出号设置(记事版)列表中查看，单击“常规过滤”即可得到投注结果。");
}

TEST_F(plan_bets_test, unplaced_kill_keeps_the_343_tuples_of_the_other_seven_digits_whatever_the_style) {
    // For this type the style changes nothing: both runs must give hit count 0 and the same 7*7*7
    // = 343 bets.
    for (std::uint8_t style : {0, 1}) {
        const plan_forecast f = forecast("不定位杀码", style, 3, ten);
        EXPECT_EQ(condition(f).values, (list{0}));
        const plan_bets_result r = PlanBets(f);
        EXPECT_EQ(r.bets.size(), 343u);
        EXPECT_EQ(r.bets, tuples_where([](int a, int b, int c) { return !in3(a) && !in3(b) && !in3(c); }));
    }
}

TEST_F(plan_bets_test, group_compound_dan_27_and_kill_973) {
    const plan_forecast dan = forecast("组选复式", 0, 3, ten);
    // Hits are counted by position, not by distinct digit: 333 scores three and is one of the
    // 3*3*3 = 27 bets.
    EXPECT_EQ(condition(dan).values, (list{3}));
    EXPECT_EQ(PlanBets(dan).bets, tuples_where([](int a, int b, int c) { return in3(a) && in3(b) && in3(c); }));
    EXPECT_EQ(PlanBets(dan).bets.size(), 27u);
    const plan_forecast kill = forecast("组选复式", 1, 3, ten);
    // The kill is the exact complement of the dan: only a full three hits is excluded, so a ticket
    // with two of the digits stays and 1000 - 27 = 973 remain.
    EXPECT_EQ(condition(kill).values, (list{0, 1, 2}));
    EXPECT_EQ(PlanBets(kill).bets.size(), 973u);
}

TEST_F(plan_bets_test, direct_compound_code_name_and_bets) {
    // One list for each position, each cut to its first three entries: the 1 ending the second
    // list and the 9 ending the third must not show up in the code, the name or the bets.
    const plan_forecast f = forecast("直选复式", 0, 3, ten, {0, 5, 7, 1}, {2, 4, 6, 9});
    const plan_filter_condition c = condition(f);
    EXPECT_EQ(c.code, "(in(z_num1,3,8,1)=1)&(in(z_num2,0,5,7)=1)&(in(z_num3,2,4,6)=1)");
    EXPECT_EQ(c.name, "直选复式381-057-246(1:定码;0:杀码)");
    // The code yields 1 only when all three position tests hold, so 定码 asks for 1 and 杀码 for 0.
    EXPECT_EQ(c.values, (list{1}));
    // A condition with a code puts 容错 before its values, while a number group line ends with it.
    EXPECT_EQ(plan_condition_line(c, true), "直选复式381-057-246(1:定码;0:杀码) 容错 取值: 1 ");
    const auto in = [](int x, list l) { return std::find(l.begin(), l.end(), x) != l.end(); };
    EXPECT_EQ(PlanBets(f).bets, tuples_where([&](int a, int b, int c3) { return in3(a) && in(b, {0, 5, 7}) && in(c3, {2, 4, 6}); }));
    // 杀码: value 0, the 1000 - 27 others
    EXPECT_EQ(PlanBets(forecast("直选复式", 1, 3, ten, {0, 5, 7}, {2, 4, 6})).bets.size(), 973u);
    // a missing second list: nothing to offer
    EXPECT_TRUE(std::holds_alternative<std::monostate>(plan_filter_condition_of(forecast("直选复式", 0, 3, ten))));
}

TEST_F(plan_bets_test, pair_codes_name_all_three_positions_even_on_two_positions) {
    // Only the condition's fields are checked on this two-position game; no bets are made from
    // codes that name z_num3.
    use_game(2, 0, 9);
    set_draws({{1, 2}, {3, 4}});
    // Two of the three entries count, so 1 is dropped. The sums are compared by their last digit,
    // 8 + 9 = 17 counting as 7, while the differences below need no % 10.
    const plan_filter_condition sum = condition(forecast("不定位两码合值", 0, 2, {4, 7, 1}));
    EXPECT_EQ(sum.code, "(in((z_num1+z_num2)%10,4,7)=1)#(in((z_num2+z_num3)%10,4,7)=1)#(in((z_num1+z_num3)%10,4,7)=1)");
    EXPECT_EQ(sum.name, "不定位两码合值47(1:定码;0:杀码)");
    const plan_filter_condition diff = condition(forecast("不定位两码差值", 1, 1, {4, 7}));
    EXPECT_EQ(diff.code, "(in(abs(z_num1-z_num2),4)=1)#(in(abs(z_num2-z_num3),4)=1)#(in(abs(z_num1-z_num3),4)=1)");
    EXPECT_EQ(diff.values, (list{0}));
    // The combined type repeats the one list in six tests, the three sums first and then the three
    // differences.
    const plan_filter_condition both = condition(forecast("不定位两码合差", 0, 1, {5}));
    EXPECT_EQ(both.code,
              "(in((z_num1+z_num2)%10,5)=1)#(in((z_num2+z_num3)%10,5)=1)#(in((z_num1+z_num3)%10,5)=1)"
              "#(in(abs(z_num1-z_num2),5)=1)#(in(abs(z_num2-z_num3),5)=1)#(in(abs(z_num1-z_num3),5)=1)");
    // Here the first list belongs to position 2 and the second to position 3, unlike the direct
    // compound, where list and position numbers agree.
    const plan_filter_condition tens_units = condition(forecast("十个位复式", 0, 2, {1, 2, 3}, {4, 5, 6}));
    EXPECT_EQ(tens_units.code, "(in(z_num2,1,2)=1)&(in(z_num3,4,5)=1)");
    EXPECT_EQ(tens_units.name, "十个位复式12-45(1:定码;0:杀码)");
}

TEST_F(plan_bets_test, direct_base_kill_allows_the_900_entries_after_the_first_100) {
    list order;
    // Entry i holds 999 - i, so killing the first 100 removes 999..900 and leaves 899 down to 0.
    for (int v = 999; v >= 0; --v) order.push_back(v);
    const plan_forecast f = forecast("单选大底", 1, 100, order);
    const plan_filter_condition c = condition(f);
    EXPECT_EQ(c.code, "z_dxhm");
    EXPECT_EQ(c.name, "单选大底");
    ASSERT_EQ(c.values.size(), 900u);
    EXPECT_EQ(c.values.front(), 899);
    EXPECT_EQ(c.values.back(), 0);
    // the bets: 000 .. 899
    EXPECT_EQ(PlanBets(f).bets, tuples_where([](int a, int, int) { return a <= 8; }));
    // 定码: the first N, zero-padded in the line
    const plan_filter_condition dan = condition(forecast("单选大底", 0, 2, {7, 123, 5}));
    EXPECT_EQ(plan_condition_line(dan, false), "单选大底 取值: 007 123 ");
    // a kill count beyond the list runs to its last entry, never past it
    EXPECT_TRUE(condition(forecast("单选大底", 1, 5000, order)).values.empty());
}

TEST_F(plan_bets_test, group_base_bets_are_reduced_to_group_bets) {
    const plan_forecast f = forecast("组选大底", 0, 2, {12, 0, 999});
    EXPECT_EQ(condition(f).code, "z_zxhm");
    // The first two entries are 12 and 0. The six orders of 0, 1, 2 collapse into the one bet 012,
    // and the result is sorted, so 000 comes first although 12 leads the list.
    EXPECT_EQ(PlanBets(f).bets, (strings{"000", "012"}));
}

TEST_F(plan_bets_test, indicator_items_use_their_code_and_kill_values_ascending) {
    // The type text is split at the space: the name goes before it, the formula code after it.
    const plan_forecast f = forecast("和值 z_hz", 1, 2, {5, 2, 9, 1, 0});
    const plan_filter_condition c = condition(f);
    EXPECT_EQ(c.name, "和值");
    EXPECT_EQ(c.code, "z_hz");
    // killing 5 and 2 keeps every other sum a ticket can have, 0..27, not only
    // the sums 0, 1 and 9 the plan's list holds
    list kept;
    for (std::int32_t v = 0; v <= 27; ++v)
        if (v != 5 && v != 2) kept.push_back(v);
    EXPECT_EQ(c.values, kept);
    EXPECT_EQ(c.table, plan_condition_table::formulas);
    // A dan takes just the listed values: sum 0 gives 000, and sum 1 gives the three places for a
    // single 1.
    const plan_bets_result dan = PlanBets(forecast("和值 z_hz", 0, 2, {1, 0}));
    EXPECT_EQ(dan.bets, (strings{"000", "001", "010", "100"}));
    // An unknown code and an empty one get the same refusal, and PlanBets passes its message on
    // with computed false.
    for (const char* bad : {"和值 nosuchname", "和值 "}) {
        auto r = plan_filter_condition_of(forecast(bad, 0, 2, {1}));
        ASSERT_TRUE(std::holds_alternative<plan_condition_refusal>(r)) << bad;
        EXPECT_EQ(std::get<plan_condition_refusal>(r).message, "指标代码有误！");
        const plan_bets_result b = PlanBets(forecast(bad, 0, 2, {1}));
        EXPECT_FALSE(b.computed);
        EXPECT_EQ(b.message, "指标代码有误！");
    }
}

// An indicator that reads the extra number goes to the extra number's
// conditions, also where the main numbers take part in it.
TEST_F(plan_bets_test, an_item_that_reads_the_extra_number_never_reaches_the_main_filter) {
    test::use_ssq_zones();
    test::fill_ssq_draws(5);
    // The extra number stands alone, is mixed with the main sum, or appears inside a longer
    // indicator name.
    for (const char* type : {"蓝号 f_num1", "和差 z_hz-f_num1", "蓝号遗漏 f_num1yl_toall"}) {
        const plan_filter_condition c = condition(forecast(type, 1, 1, {5, 6}));
        EXPECT_EQ(c.table, plan_condition_table::extra_single) << type;
    }
}

TEST_F(plan_bets_test, lotto_bets_are_ascending_sets_in_two_digits_and_six_positions_give_nothing) {
    // Kind 1 turns the bets from ordered digit strings into ascending sets; TearDown restores the
    // saved kind.
    game_table[current_game].kind = 1;
    use_game(5, 1, 9);
    set_draws({{1, 2, 3, 4, 5}, {5, 6, 7, 8, 9}});
    // killing 1, 2, 3 leaves the six sets of five of 4..9
    const plan_bets_result r = PlanBets(forecast("不定位杀码", 1, 3, {1, 2, 3, 4}));
    // Only the first three entries are killed, so 4 stays playable, and five out of the six
    // numbers 4..9 can be chosen in six ways.
    EXPECT_EQ(r.bets, (strings{"04 05 06 07 08", "04 05 06 07 09", "04 05 06 08 09", "04 05 07 08 09", "04 06 07 08 09",
                               "05 06 07 08 09"}));
    use_game(6, 1, 9);
    set_draws({{1, 2, 3, 4, 5, 6}});
    // Six positions are beyond what bets are made for: the check says no, and PlanBets, called
    // anyway, computes nothing.
    EXPECT_FALSE(plan_bets_allowed());
    EXPECT_FALSE(PlanBets(forecast("不定位杀码", 1, 3, {1, 2, 3})).computed);
}

TEST(bet_panel, twelve_bets_at_five_a_line_and_a_bound_of_one) {
    strings bets;
    for (int i = 100; i < 112; ++i) bets.push_back(std::to_string(i));
    // Lines of 5, 5 and 2; separators stand only between bets, with no trailing space or line
    // break.
    EXPECT_EQ(bet_panel_text(bets, 5), "100 101 102 103 104\n105 106 107 108 109\n110 111");
    EXPECT_EQ(bet_count_label(bets.size()), "计划组号：12注");
    // A width of 0 is raised to 1, giving one bet a line.
    EXPECT_EQ(bet_panel_text({"1", "2"}, 0), "1\n2");
    EXPECT_EQ(bet_panel_text({"1", "2"}, 2), "1 2");
    EXPECT_EQ(bet_panel_text({}, 5), "");
}

TEST(bet_panel, single_to_group_group_to_single_and_collecting) {
    // 385, 538 and 853 share the sorted form 358 and merge into one; the result is sorted too, so
    // 012 leads.
    EXPECT_EQ(single_to_group(strings{"385", "538", "853", "120"}, 3), (strings{"012", "358"}));
    // A repeated digit gives three distinct orders instead of six, and 000 gives just one.
    EXPECT_EQ(group_to_single(strings{"112"}, 3), (strings{"112", "121", "211"}));
    EXPECT_EQ(group_to_single(strings{"000"}, 3), (strings{"000"}));
    // 12 and 1234 are dropped since they do not have the three digits asked for.
    EXPECT_EQ(CollectBets({"385,538;12 1234"}, 3), (strings{"385", "538"}));
    // Both copies of 120 go, the order of the rest stays, and 999, which is not in the list, has
    // no effect.
    EXPECT_EQ(without_bets({"385", "120", "538", "120"}, {"120", "999"}), (strings{"385", "538"}));
}

// The bets of plan runs over the shipped 福彩3D history equal a plain loop
// over the 1000 tuples against the run's lists.
TEST(plan_bets_real_history, bets_of_plan_runs_equal_a_plain_loop) {
    test::use_fc3d_game();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::uint8_t kind = game_table[current_game].kind;
    // A plain TEST has no fixture to pin the kind, so it is set by hand here.
    game_table[current_game].kind = 0;
    struct row {
        const char* type;
        std::uint8_t style;
        std::int32_t n;
        const char* formula;
    };
    // A $ joins several formulas within one part, a ~ separates the parts; the direct compound
    // needs three parts, one for each position's list.
    for (const row& rw : {row{"不定位胆码", 0, 4, "z_hz*7+3$z_kd*13"}, row{"直选复式", 1, 5, "z_num1*17~z_num2*31~z_hz*3"},
                          row{"单选大底", 0, 200, "z_dxhm*7919"}}) {
        plan_run_settings s;
        s.type = rw.type;
        s.style = rw.style;
        s.number_count = rw.n;
        s.cycle = 1;
        s.issue_count = 30;
        s.formula = rw.formula;
        s.game_name = "福彩3D";
        const plan_run_result run = RunPlan(s);
        ASSERT_TRUE(run.computed) << rw.type;
        ASSERT_TRUE(run.message.empty()) << run.message;
        plan_forecast f;
        f.type = rw.type;
        f.style = rw.style;
        f.number_count = rw.n;
        f.lists = run.lists;
        // Tells whether x is among the first n entries of list k. The count is clamped to the
        // list's length so the end never runs past it. Part k must be set, so parts 1 and 2 are
        // asked for only in the direct compound.
        const auto first = [&](std::size_t k, int x) {
            const list& l = *run.lists.parts[k];
            const auto end = l.begin() + std::min<std::ptrdiff_t>(rw.n, static_cast<std::ptrdiff_t>(l.size()));
            return std::find(l.begin(), end, x) != end;
        };
        strings expected;
        for (int v = 0; v < 1000; ++v) {
            // Splits v into its digits: 385 gives 3, 38 % 10 = 8, and 5.
            const int a = v / 100, b = v / 10 % 10, c = v % 10;
            bool hit = false;
            // The type is a const char*, so one side is made a std::string to compare text rather
            // than pointers.
            if (rw.type == std::string("不定位胆码")) hit = first(0, a) || first(0, b) || first(0, c);
            else if (rw.type == std::string("直选复式")) hit = !(first(0, a) && first(1, b) && first(2, c));
            else hit = first(0, v);
            if (hit) expected.push_back(std::to_string(a) + std::to_string(b) + std::to_string(c));
        }
        EXPECT_EQ(PlanBets(f).bets, expected) << rw.type;
    }
    game_table[current_game].kind = kind;
}

}  // namespace
}  // namespace luvaro
