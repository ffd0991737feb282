// The one way into each filter: what it refuses (the other zone, what its
// filter cannot evaluate, no values, a group no ticket can meet), where a row
// it takes lands, and the reach of a group against every ticket enumerated.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>

#include "combination/builder_fixture.h"
#include "combination/condition_door.h"
#include "combination/group_condition_files.h"
#include "combination/condition_groups.h"
#include "combination/custom_conditions.h"
#include "combination/condition_tables_edit.h"
#include "combination/two_zone.h"
#include "data/data_globals.h"
#include "data/game_records.h"
#include "support/fc3d_history.h"

namespace luvaro {
namespace {

// Every hit count over every ticket, by a plain loop: a digit game's P digits
// 0..9 in any order, a lotto's P distinct ascending numbers lo..hi. A tail
// group compares last digits; counted once, a number or digit held twice
// counts one.
std::set<int> enumerated_hits(const std::vector<std::uint8_t>& group, bool tails, bool once, int lo, int hi, int P) {
    const bool lotto = hi > 9;
    std::set<int> out;
    std::vector<int> ticket;
    const std::function<void(int)> place = [&](int from) {
        if (static_cast<int>(ticket.size()) == P) {
            int hits = 0;
            std::set<int> seen;
            for (int n : ticket) {
                const int key = tails ? n % 10 : n;
                const int listed = static_cast<int>(std::count(group.begin(), group.end(), key));
                if (listed == 0) continue;
                if (once) seen.insert(key);
                else hits += listed;
            }
            out.insert(once ? static_cast<int>(seen.size()) : hits);
            return;
        }
        for (int n = lotto ? from : lo; n <= hi; ++n) {
            ticket.push_back(n);
            place(n + 1);
            ticket.pop_back();
        }
    };
    place(lo);
    return out;
}

class condition_door_test : public test::builder_test {
protected:
    void TearDown() override {
        set_condition_judging_issue(undrawn_issue_text);
        on_condition_taken({});
        test::use_fc3d_game();
        builder_test::TearDown();
    }
    void use_fc3d() {
        game_table[current_game] = shipped_game(0);
        test::use_fc3d_game();
    }
    void use_ssq() {
        game_table[current_game] = shipped_game(2);
        test::use_ssq_zones();
        test::fill_ssq_draws(30);
    }
    std::string last_message() const { return notes_.messages.empty() ? std::string() : notes_.messages.back().text; }
};

TEST_F(condition_door_test, the_reach_of_a_group_is_what_some_ticket_holds) {
    struct row {
        const char* what;
        bool ssq;
        condition_list list;
        std::vector<std::uint8_t> group;
        bool once;
    };
    const std::vector<row> rows = {
        {"digits 1 2", false, condition_list::tail_groups, {1, 2}, false},
        {"digits 1 2 counted once", false, condition_list::tail_groups, {1, 2}, true},
        {"every digit", false, condition_list::tail_groups, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
        {"every digit counted once", false, condition_list::tail_groups, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
        {"digit 5 listed twice", false, condition_list::tail_groups, {5, 5}, false},
        {"number group of digits", false, condition_list::number_groups, {0, 9}, false},
        {"lotto tail 0 (10 20 30)", true, condition_list::tail_groups, {0}, false},
        {"lotto tails 1 2 counted once", true, condition_list::tail_groups, {1, 2}, true},
        {"lotto tails 0..8 counted once", true, condition_list::tail_groups, {0, 1, 2, 3, 4, 5, 6, 7, 8}, true},
        {"lotto number group 01 02", true, condition_list::number_groups, {1, 2}, false},
        // a lotto ticket never holds a number twice: counted once changes nothing
        {"lotto number group 01 02 03 counted once", true, condition_list::number_groups, {1, 2, 3}, true},
        {"lotto 28 numbers", true, condition_list::number_groups,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28}, false},
    };
    for (const row& r : rows) {
        if (r.ssq) use_ssq();
        else test::use_fc3d_game();
        const std::int32_t none[1] = {0};
        const std::vector<std::int32_t> got = reachable_hits(r.list, {r.group, false, r.once, none});
        const std::set<int> want = enumerated_hits(r.group, r.list == condition_list::tail_groups, r.once, main_min,
                                                   main_max, position_count);
        EXPECT_EQ(std::vector<int>(want.begin(), want.end()), got) << r.what;
    }
}

TEST_F(condition_door_test, a_group_no_ticket_can_meet_is_refused_and_lands_nowhere) {
    test::use_fc3d_game();
    const std::vector<std::uint8_t> one_two{1, 2}, every{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::int32_t three[1] = {3}, zero[1] = {0};
    // 112 holds 1 twice: three hits counted, two counted once
    EXPECT_TRUE(take_group_condition(condition_list::tail_groups, {one_two, false, false, three}));
    EXPECT_FALSE(take_group_condition(condition_list::tail_groups, {one_two, false, true, three}));
    EXPECT_EQ(last_message(), "号码组(1 2)的命中个数只能是0到2，3没有一注能满足，条件未添加。");
    EXPECT_FALSE(take_group_condition(condition_list::tail_groups, {every, false, false, zero}));
    EXPECT_FALSE(take_group_condition(condition_list::tail_groups, {every, false, true, zero}));
    EXPECT_FALSE(take_group_condition(condition_list::number_groups, {every, false, false, zero}));
    EXPECT_FALSE(take_group_condition(condition_list::tail_groups, {one_two, false, false, {}}));
    EXPECT_EQ(tail_group_conds.count, 1);
    EXPECT_EQ(number_group_conds.count, 0);
}

// On a lotto every number of a ticket is distinct, so 重复号码不累加 cannot
// lower what a group of distinct numbers reaches: 01 02 03
// is held whole by 01 02 03 04 05 06.
TEST_F(condition_door_test, a_lotto_group_counted_once_reaches_as_many_hits_as_it_has_numbers) {
    use_ssq();
    const std::vector<std::uint8_t> three_numbers{1, 2, 3};
    const std::int32_t three[1] = {3}, four[1] = {4};
    EXPECT_TRUE(take_group_condition(condition_list::number_groups, {three_numbers, false, true, three})) << last_message();
    EXPECT_EQ(number_group_conds.count, 1);
    EXPECT_FALSE(take_group_condition(condition_list::number_groups, {three_numbers, false, true, four}));
    EXPECT_EQ(last_message(), "号码组(01 02 03)的命中个数只能是0到3，4没有一注能满足，条件未添加。");
    EXPECT_EQ(number_group_conds.count, 1);
}

TEST_F(condition_door_test, each_zone_refuses_what_reads_the_other) {
    use_ssq();
    const std::int32_t low[2] = {1, 2};
    struct row {
        condition_list list;
        const char* code;
        bool taken;
    };
    const std::vector<row> rows = {
        {condition_list::main_formulas, "z_num1", true},
        {condition_list::main_formulas, "f_num1", false},
        {condition_list::main_formulas, "z_num1+f_num1", false},
        {condition_list::extra_formulas, "f_num1", true},
        {condition_list::extra_formulas, "zf(f_num1)", true},
        {condition_list::extra_formulas, "z_num1yl_toall", false},
        {condition_list::extra_formulas, "z_num1", false},
        {condition_list::extra_formulas, "z_num1+f_num1", false},
        // the extra filter compiles its rows: an interpreter text or a fault cannot run there
        {condition_list::extra_formulas, "[q]f_num1", false},
        {condition_list::extra_formulas, "f_num1+", false},
        {condition_list::main_formulas, "z_num1+", false},
    };
    for (const row& r : rows) {
        const std::int32_t main_before = selfzb_conds.count, extra_before = fqgl_selfzb1.count;
        // 1 and 2: a smallest red, a blue, and the change between two blues
        const std::span<const std::int32_t> values = std::span<const std::int32_t>(low);
        EXPECT_EQ(take_formula_condition(r.list, {r.code, r.code, false, values}), r.taken) << r.code << " " << last_message();
        const bool main = r.list == condition_list::main_formulas;
        EXPECT_EQ(selfzb_conds.count, main_before + (main && r.taken ? 1 : 0)) << r.code;
        EXPECT_EQ(fqgl_selfzb1.count, extra_before + (!main && r.taken ? 1 : 0)) << r.code;
    }
    EXPECT_EQ(fqgl_selfzb1.row(1).code, "f_num1");
    EXPECT_EQ(fqgl_selfzb1.row(2).code, "zf(f_num1)");
}

// A row or a group no ticket of the game can meet is refused on each list,
// named with the values its code takes; one that some ticket meets is taken.
// The values are worked out by hand: a 双色球 red sum runs 1+..+6 = 21 to
// 28+..+33 = 183, a 福彩3D sum 0 to 27; six reds hold 0 to 6 odd numbers,
// three digits 0 to 3; a blue is 1 to 16.
TEST_F(condition_door_test, a_row_or_group_no_ticket_can_meet_is_refused_on_each_list_on_both_games) {
    struct formula_row {
        bool ssq;
        condition_list list;
        const char* name;
        const char* code;
        std::vector<std::int32_t> values;
        const char* refusal;  // empty: taken
    };
    const std::vector<formula_row> rows = {
        {true, condition_list::main_formulas, "和值", "z_hz", {200, 201},
         "“和值”的取值只能是21到183，所选的取值“200 201”没有一注能满足，条件未添加。"},
        {true, condition_list::main_formulas, "和值", "z_hz", {200, 183}, ""},
        {true, condition_list::main_formulas, "E|0-0,K-G{[和值],[奇数个数]}",
         "combine_cond(in(z_hz,200),in(z_jsgs,9),0,0)", {1},
         "条件分组“G”中“和值”的取值只能是21到183，所选的取值“200”没有一注能满足；“奇数个数”的取值只能是0到6，所选的取值“9”没有一注能满足；"
         "组内容错0到0，没有一注能满足这个分组，条件未添加。"},
        // one member no ticket meets, and one miss allowed: a ticket of sum 100 meets it
        {true, condition_list::main_formulas, "E|0-1,K-G{[和值],[和值2]}", "combine_cond(in(z_hz,200),in(z_hz,100),0,1)",
         {1}, ""},
        // 滤除 a group every ticket meets (both members always miss, 2 misses allowed) leaves nothing
        {true, condition_list::main_formulas, "E|0-2,K-H{[和值],[奇数个数]}",
         "combine_cond(in(z_hz,200),in(z_jsgs,9),0,2)", {0},
         "条件分组“H”中“和值”的取值只能是21到183，所选的取值“200”没有一注能满足；“奇数个数”的取值只能是0到6，所选的取值“9”没有一注能满足；"
         "组内容错0到2，每一注都满足这个分组，滤除它就没有一注留下，条件未添加。"},
        // a group whose name is no group text is judged by its whole code
        {true, condition_list::main_formulas, "G", "combine_cond(in(z_hz,200),in(z_jsgs,9),0,0)", {1},
         "“G”的取值只能是0，所选的取值“1”没有一注能满足，条件未添加。"},
        {true, condition_list::extra_formulas, "蓝号", "f_num1", {17, 0}, "“蓝号”的取值只能是1到16，所选的取值“17 0”没有一注能满足，条件未添加。"},
        {true, condition_list::extra_formulas, "蓝号", "f_num1", {16}, ""},
        {false, condition_list::main_formulas, "和值", "z_hz", {28},
         "“和值”的取值只能是0到27，所选的取值“28”没有一注能满足，条件未添加。"},
        {false, condition_list::main_formulas, "和值", "z_hz", {27}, ""},
        {false, condition_list::main_formulas, "E|0-0,K-G{[和值],[奇数个数]}",
         "combine_cond(in(z_hz,28),in(z_jsgs,1),0,0)", {1},
         "条件分组“G”中“和值”的取值只能是0到27，所选的取值“28”没有一注能满足；组内容错0到0，没有一注能满足这个分组，条件未添加。"},
        {false, condition_list::main_formulas, "E|1-1,K-G{[和值],[奇数个数]}",
         "combine_cond(in(z_hz,28),in(z_jsgs,1),1,1)", {1}, ""},
    };
    for (const formula_row& r : rows) {
        if (r.ssq) use_ssq();
        else use_fc3d();
        editable_main_conditions().count = 0;
        editable_extra_conditions().count = 0;
        const bool taken = take_formula_condition(r.list, {r.name, r.code, false, r.values});
        EXPECT_EQ(taken, std::string(r.refusal).empty()) << r.code << " " << last_message();
        if (!taken) {
            EXPECT_EQ(last_message(), r.refusal) << r.code;
        }
        EXPECT_EQ(selfzb_conds.count + fqgl_selfzb1.count, taken ? 1 : 0) << r.code;
    }
    // a group of each group list that no ticket can meet, on both games
    struct group_row {
        bool ssq;
        condition_list list;
        std::vector<std::uint8_t> numbers;
        std::int32_t hits;
        const char* refusal;
    };
    const std::vector<group_row> groups = {
        {true, condition_list::number_groups, {1, 2}, 3, "号码组(01 02)的命中个数只能是0到2，3没有一注能满足，条件未添加。"},
        {true, condition_list::tail_groups, {0}, 4, "尾号组(0)的命中个数只能是0到3，4没有一注能满足，条件未添加。"},
        {false, condition_list::number_groups, {1, 2}, 4, "号码组(1 2)的命中个数只能是0到3，4没有一注能满足，条件未添加。"},
        {false, condition_list::tail_groups, {0}, 4, "号码组(0)的命中个数只能是0到3，4没有一注能满足，条件未添加。"},
    };
    for (const group_row& g : groups) {
        if (g.ssq) use_ssq();
        else use_fc3d();
        const std::int32_t hits[1] = {g.hits};
        EXPECT_FALSE(take_group_condition(g.list, {g.numbers, false, false, hits}));
        EXPECT_EQ(last_message(), g.refusal);
    }
}

// A lotto ticket holds each number once: a number group listing one twice is
// refused and named, counted once or not; listed once it is taken, and its
// line shows 不累加 where it is set.
TEST_F(condition_door_test, a_lotto_number_group_listing_a_number_twice_is_refused) {
    use_ssq();
    const std::vector<std::uint8_t> twice{5, 5, 9}, once{5, 9};
    const std::int32_t two[1] = {2};
    for (const bool count_once : {false, true}) {
        EXPECT_FALSE(take_group_condition(condition_list::number_groups, {twice, false, count_once, two}));
        EXPECT_EQ(last_message(), "号码组(05 05 09)重复列出了05，一注中的号码各不相同，条件未添加。");
    }
    EXPECT_EQ(number_group_conds.count, 0);
    // wherever the repeat stands: at the end, or apart from its first listing
    struct repeat_case {
        std::vector<std::uint8_t> numbers;
        const char* message;
    };
    const repeat_case repeats[] = {
        {{5, 9, 9}, "号码组(05 09 09)重复列出了09，一注中的号码各不相同，条件未添加。"},
        {{5, 9, 5}, "号码组(05 09 05)重复列出了05，一注中的号码各不相同，条件未添加。"},
        {{1, 33, 17, 33}, "号码组(01 33 17 33)重复列出了33，一注中的号码各不相同，条件未添加。"},
    };
    for (const repeat_case& r : repeats)
        for (const bool count_once : {false, true}) {
            EXPECT_FALSE(take_group_condition(condition_list::number_groups, {r.numbers, false, count_once, two}))
                << r.message;
            EXPECT_EQ(last_message(), r.message);
        }
    EXPECT_EQ(number_group_conds.count, 0);
    ASSERT_TRUE(take_group_condition(condition_list::number_groups, {once, false, true, two}));
    EXPECT_EQ(last_taken_line(condition_list::number_groups), "号码组: 05 09 ;命中个数: 2 (重复号码不累加)");
    // a digit game's tail group repeats digits as its tickets do
    use_fc3d();
    EXPECT_TRUE(take_group_condition(condition_list::tail_groups, {twice, false, false, two}));
}

// 指标走势 reads 蓝号遗漏 as the interpreter text [q]f_num1yl; the blue
// filter compiles its rows, so the door hands it over as ylz(f_num1), and the
// filter passes the blues whose omission the row lists (each blue's omission
// counted back over the history by a plain loop). What the filter cannot
// compute is refused saying why in the game's words.
TEST_F(condition_door_test, the_charts_blue_omission_reaches_the_blue_filter) {
    use_ssq();
    const int blue_field = position_count + 1;
    std::vector<int> blues;
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
        working_draw_data.SetRecNo(r);
        blues.push_back(working_draw_data.FieldValue(blue_field));
    }
    const auto omission = [&](int n) {
        int count = 0;
        for (auto it = blues.rbegin(); it != blues.rend() && *it != n; ++it) ++count;
        return count;
    };
    const std::int32_t values[2] = {omission(1), omission(2)};
    ASSERT_TRUE(take_formula_condition(condition_list::extra_formulas, {"蓝号遗漏", "[q]f_num1yl", false, values}))
        << last_message();
    ASSERT_EQ(fqgl_selfzb1.count, 1);
    EXPECT_EQ(fqgl_selfzb1.row(1).code, "ylz(f_num1)");
    const blue_outcome out = run_blue_filter(blue_conditions{}, fqgl_selfzb1);
    ASSERT_EQ(out.status, zone_run_status::completed);
    std::vector<std::int32_t> want;
    for (int n = 1; n <= 16; ++n)
        if (omission(n) == values[0] || omission(n) == values[1]) want.push_back(n);
    EXPECT_EQ(out.passing, want);

    EXPECT_FALSE(take_formula_condition(condition_list::extra_formulas, {"蓝号加一", "[q]f_num1+1", false, values}));
    EXPECT_EQ(last_message(), "“蓝号加一”不能加入双区号码的蓝号过滤(自定义指标)：蓝号过滤把每个蓝号逐个放在下一期判断，"
                              "它只能按开奖历史逐期算出，不能按一个待选的蓝号算出，条件未添加。");
    EXPECT_FALSE(take_formula_condition(condition_list::extra_formulas, {"坏", "f_num1+", false, values}));
    EXPECT_EQ(last_message(), "“坏”不能加入双区号码的蓝号过滤(自定义指标)：蓝号过滤把每个蓝号逐个放在下一期判断，"
                              "它的公式写法有误，条件未添加。");
    EXPECT_EQ(fqgl_selfzb1.count, 1);
}

// A row changed in place is judged as the same row added would be, with the
// same reason, on every list; a refused change says it was a change and that
// the row stays as it was (nothing was being added), and leaves it so; a
// taken one is written whole. 双色球: a red sum runs 21..183, a tail 0 is held
// by at most three reds (10 20 30), a blue is 1..16.
TEST_F(condition_door_test, a_changed_row_passes_the_door_and_a_refused_change_leaves_it_as_it_was) {
    use_ssq();
    const std::int32_t hundred[1] = {100}, two_hundred[1] = {200}, near[2] = {99, 100};
    ASSERT_TRUE(take_formula_condition_quietly(condition_list::main_formulas, {"和值", "z_hz", false, hundred}));
    EXPECT_FALSE(change_formula_condition(condition_list::main_formulas, 1, {"和值", "z_hz", false, two_hundred}));
    EXPECT_EQ(last_message(), "“和值”的取值只能是21到183，所选的取值“200”没有一注能满足，条件未修改，该行保持原样。");
    EXPECT_EQ(selfzb_line(selfzb_conds.row(1)), "和值 取值: 100 ");
    ASSERT_TRUE(change_formula_condition(condition_list::main_formulas, 1, {"和值甲", "z_hz", true, near}));
    EXPECT_EQ(selfzb_line(selfzb_conds.row(1)), "和值甲 容错 取值: 99 100 ");

    const std::vector<std::uint8_t> tail_zero{0};
    const std::int32_t one[1] = {1}, four[1] = {4}, three[1] = {3};
    ASSERT_TRUE(take_group_condition_quietly(condition_list::tail_groups, {tail_zero, false, false, one}));
    EXPECT_FALSE(change_group_condition(condition_list::tail_groups, 1, {tail_zero, false, false, four}));
    EXPECT_EQ(last_message(), "尾号组(0)的命中个数只能是0到3，4没有一注能满足，条件未修改，该行保持原样。");
    EXPECT_EQ(tail_group_conds.row(1).hit_count, 1);
    EXPECT_EQ(tail_group_conds.row(1).hits[0], 1);
    ASSERT_TRUE(change_group_condition(condition_list::tail_groups, 1, {tail_zero, true, false, three}));
    EXPECT_EQ(tail_group_conds.row(1).hits[0], 3);
    EXPECT_EQ(tail_group_conds.row(1).tolerant, 1);

    const std::vector<std::uint8_t> pair{1, 2};
    ASSERT_TRUE(take_group_condition_quietly(condition_list::number_groups, {pair, false, false, one}));
    EXPECT_FALSE(change_group_condition(condition_list::number_groups, 1, {pair, false, false, three}));
    EXPECT_EQ(last_message(), "号码组(01 02)的命中个数只能是0到2，3没有一注能满足，条件未修改，该行保持原样。");
    EXPECT_EQ(number_group_conds.row(1).hits[0], 1);

    const std::int32_t blue[1] = {6}, beyond[1] = {17};
    ASSERT_TRUE(take_formula_condition_quietly(condition_list::extra_formulas, {"蓝号", "f_num1", false, blue}));
    EXPECT_FALSE(change_formula_condition(condition_list::extra_formulas, 1, {"蓝号", "f_num1", false, beyond}));
    EXPECT_EQ(last_message(), "“蓝号”的取值只能是1到16，所选的取值“17”没有一注能满足，条件未修改，该行保持原样。");
    EXPECT_EQ(fqgl_selfzb1.row(1).values[0], 6);

    // 常用指标's 取 and 取值显示: typed 10 至 17 for the red sum
    const std::vector<std::int32_t> typed{10, 11, 12, 13, 14, 15, 16, 17}, reachable{20, 21};
    EXPECT_FALSE(common_values_accepted_told("主区和值", "z_hz", typed));
    EXPECT_EQ(last_message(), "“主区和值”的取值只能是21到183，所选的取值“10 11 12 13 14 15 16 17”没有一注能满足，条件未修改，该行保持原样。");
    notes_.messages.clear();
    EXPECT_TRUE(common_values_accepted_told("主区和值", "z_hz", reachable));
    EXPECT_TRUE(common_values_accepted_told("主区和值", "z_hz", {}));  // the grid's own state
    EXPECT_TRUE(notes_.messages.empty());

    // a row with no values left is refused as a change too
    EXPECT_FALSE(change_formula_condition(condition_list::main_formulas, 1, {"和值甲", "z_hz", true, {}}));
    EXPECT_EQ(last_message(), "“和值甲”没有选中任何取值，条件未修改，该行保持原样。");
    // an addition keeps its own ending
    EXPECT_FALSE(take_formula_condition_quietly(condition_list::main_formulas, {"和值", "z_hz", false, two_hundred}));
    EXPECT_EQ(last_message(), "“和值”的取值只能是21到183，所选的取值“200”没有一注能满足，条件未添加。");
}

// 容错 set or cleared on a listed row (全部条件容错, the selected rows'
// commands) is a change: on a row no ticket can meet any more it is refused
// in a change's words and the flag stays. 福彩3D's shipped history: e_hmzh
// (2,1,2,3) takes 4 and 6 on candidates after the history cut at 2026122 and
// on none after the whole history.
TEST_F(condition_door_test, a_tolerance_change_refused_says_it_was_a_change) {
    use_fc3d();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::int32_t values[2] = {4, 6};
    set_condition_judging_issue("2026122");
    ASSERT_TRUE(take_formula_condition_quietly(condition_list::main_formulas, {"e_hmzh", "e_hmzh(2,1,2,3)", false, values}))
        << last_message();
    set_condition_judging_issue(undrawn_issue_text);
    set_all_conditions_tolerant(true);
    EXPECT_EQ(selfzb_conds.row(1).tolerant, 0);
    ASSERT_FALSE(last_message().empty());
    EXPECT_TRUE(last_message().ends_with("所选的取值“4 6”没有一注能满足，条件未修改，该行保持原样。")) << last_message();
}

// 全部条件容错 and 不容错, and the selected rows' commands: a condition
// group's line says what its flag says, so a saved set writes both alike.
// 修改 writes a group's 不累加 as the change gives it, either way, on both
// group lists: 福彩3D's 1 1 2 holds the group (1) twice, or once when the
// repeat is not added up.
TEST_F(condition_door_test, a_changed_group_takes_its_count_once_setting_either_way) {
    use_fc3d();
    const std::vector<std::uint8_t> one_digit{1};
    const std::int32_t once[1] = {1};
    for (const condition_list list : {condition_list::tail_groups, condition_list::number_groups}) {
        SCOPED_TRACE(list == condition_list::tail_groups ? "tail groups" : "number groups");
        const bool tails = list == condition_list::tail_groups;
        const auto last_row = [tails]() -> const tselfcondnode& {
            return tails ? tail_group_conds.row(tail_group_conds.count) : number_group_conds.row(number_group_conds.count);
        };
        ASSERT_TRUE(take_group_condition_quietly(list, {one_digit, false, false, once})) << last_message();
        const std::int32_t at = tails ? tail_group_conds.count : number_group_conds.count;
        ASSERT_EQ(last_row().count_once, 0);
        ASSERT_TRUE(change_group_condition(list, at, {one_digit, false, true, once})) << last_message();
        EXPECT_EQ(last_row().count_once, 1);
        EXPECT_EQ(tail_group_line(last_row()), "号码组: 1 ;命中个数: 1 (重复号码不累加)");
        ASSERT_TRUE(change_group_condition(list, at, {one_digit, true, false, once})) << last_message();
        EXPECT_EQ(last_row().count_once, 0);
        EXPECT_EQ(last_row().tolerant, 1);
    }
}

TEST_F(condition_door_test, a_groups_line_follows_its_tolerance) {
    use_fc3d();
    condition_group g;
    g.caption = "G3";
    g.from = "0";
    g.to = "1";
    g.members = {{"百位", "z_num1", {1}, ""}, {"十位", "z_num2", {2}, ""}};
    ASSERT_TRUE(take_condition_group(g, true)) << last_message();
    const std::int32_t five[1] = {5};
    ASSERT_TRUE(take_formula_condition_quietly(condition_list::main_formulas, {"个位", "z_num3", false, five}));
    EXPECT_EQ(selfzb_line(selfzb_conds.row(1)), "E|0-1,K-G3{[百位],[十位]}");
    set_all_conditions_tolerant(true);
    EXPECT_EQ(selfzb_conds.row(1).tolerant, 1);
    EXPECT_EQ(selfzb_line(selfzb_conds.row(1)), "E|0-1,K-G3{[百位],[十位]},容错");
    EXPECT_EQ(selfzb_line(selfzb_conds.row(2)), "个位 容错 取值: 5 ");
    set_conditions_tolerant({true, false}, false);
    EXPECT_EQ(selfzb_conds.row(1).tolerant, 0);
    EXPECT_EQ(selfzb_line(selfzb_conds.row(1)), "E|0-1,K-G3{[百位],[十位]}");
    EXPECT_EQ(selfzb_conds.row(2).tolerant, 1);
    // read back, the row gives the group with the flag its line shows
    const auto back = read_condition_group(selfzb_conds.row(1).code, selfzb_conds.row(1).name, selfzb_conds.row(1).tolerant != 0);
    ASSERT_TRUE(back.has_value());
    EXPECT_FALSE(back->total_tolerance);
    // a row of the tail groups likewise
    const std::vector<std::uint8_t> digits{1, 2};
    const std::int32_t one[1] = {1};
    ASSERT_TRUE(take_group_condition_quietly(condition_list::tail_groups, {digits, false, false, one}));
    ASSERT_TRUE(change_condition_tolerance(condition_list::tail_groups, 1, true));
    EXPECT_EQ(tail_group_conds.row(1).tolerant, 1);
}

// Members that exclude each other: the bounds of never and always allow the
// range, the tickets do not. Each is refused naming the group, from 添加分组
// (take_condition_group) as from any source; one the tickets meet is taken.
// 双色球: a sum is even exactly when the count of odd reds is even; one
// ticket cannot sum to both 21 and 183; a ticket's smallest red is one of 1 2
// 3 at most once and its largest one of 32 33 at most once, so it fails at
// least three of those five members.
TEST_F(condition_door_test, a_group_whose_range_no_tickets_miss_count_falls_in_is_refused) {
    use_ssq();
    std::vector<std::int32_t> even_sums;
    for (int v = 22; v <= 182; v += 2) even_sums.push_back(v);
    struct row {
        const char* what;
        std::vector<group_member> members;
        const char* from;
        const char* to;
        bool taken;
    };
    const std::vector<row> rows = {
        {"sum even, odd count odd", {{"和值偶", "z_hz", even_sums, ""}, {"奇数个数奇", "z_jsgs", {1, 3, 5}, ""}}, "0", "0", false},
        {"sum even, odd count odd, one miss", {{"和值偶", "z_hz", even_sums, ""}, {"奇数个数奇", "z_jsgs", {1, 3, 5}, ""}}, "1", "1", true},
        {"sum 21 and 183", {{"和值21", "z_hz", {21}, ""}, {"和值183", "z_hz", {183}, ""}}, "0", "0", false},
        {"five members, 0..1", {{"一1", "z_num1", {1}, ""}, {"一2", "z_num1", {2}, ""}, {"一3", "z_num1", {3}, ""},
                                {"六33", "z_num6", {33}, ""}, {"六32", "z_num6", {32}, ""}}, "0", "1", false},
        {"five members, 0..3", {{"一1", "z_num1", {1}, ""}, {"一2", "z_num1", {2}, ""}, {"一3", "z_num1", {3}, ""},
                                {"六33", "z_num6", {33}, ""}, {"六32", "z_num6", {32}, ""}}, "0", "3", true},
    };
    for (const row& r : rows) {
        editable_main_conditions().count = 0;
        condition_group g;
        g.caption = "G";
        g.from = r.from;
        g.to = r.to;
        g.members = r.members;
        EXPECT_EQ(take_condition_group(g, true), r.taken) << r.what << " " << last_message();
        EXPECT_EQ(selfzb_conds.count, r.taken ? 1 : 0) << r.what;
        if (!r.taken) {
            EXPECT_EQ(last_message(), std::string("条件分组“G”中，每一注不满足的条件个数都不在组内容错") + r.from + "到" + r.to +
                                          "之内，没有一注能满足这个分组，条件未添加。")
                << r.what;
        }
    }
}

// The door judges against the history the run will use: the filter issue in
// force cuts it there. On the shipped 福彩3D history e_hmzh(2,1,2,3) takes 4
// and 6 on candidates after the history cut at 2026122 and on none after the
// whole history.
TEST_F(condition_door_test, rows_are_judged_against_the_history_cut_at_the_filter_issue) {
    use_fc3d();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::int32_t records = working_draw_data.RecordCount();
    const std::int32_t values[2] = {4, 6};
    set_condition_judging_issue(undrawn_issue_text);
    EXPECT_FALSE(take_formula_condition_quietly(condition_list::main_formulas, {"e_hmzh", "e_hmzh(2,1,2,3)", false, values}));
    EXPECT_NE(last_message().find("所选的取值“4 6”没有一注能满足"), std::string::npos) << last_message();
    set_condition_judging_issue("2026122");
    EXPECT_TRUE(take_formula_condition_quietly(condition_list::main_formulas, {"e_hmzh", "e_hmzh(2,1,2,3)", false, values}))
        << last_message();
    EXPECT_EQ(working_draw_data.RecordCount(), records);  // the history put back whole
    // changing the issue later drops nothing listed
    set_condition_judging_issue(undrawn_issue_text);
    EXPECT_EQ(selfzb_conds.count, 1);
}

// The blue filter's run (开始过滤) reads the whole history whatever rizu's
// filter issue is, so its door judges its rows there too. The shipped 双色球
// history with the filter issue 2026076, 20 draws back: by a plain loop over
// the draws, blue 03's omission is 25 on the history cut there while no blue's
// is 25 on the whole history, where 02's is 30 and none on the cut's is.
TEST_F(condition_door_test, the_blue_filters_rows_are_judged_on_the_history_its_run_reads) {
    game_table[current_game] = shipped_game(2);
    test::use_ssq_zones();
    working_draw_data.SetFileName(test::shipped_file("database/basedata2.rec"));
    ASSERT_TRUE(working_draw_data.Open());
    const std::int32_t records = working_draw_data.RecordCount();
    std::int32_t cut = 0;  // the records before 2026076
    while (cut < records && working_draw_data.Record(cut + 1).fields[0] != 2026076) ++cut;
    ASSERT_LT(cut, records);
    // each blue's omission at the draw after the first `upto` records
    const auto omissions = [](std::int32_t upto) {
        std::array<int, 17> out{};
        for (int b = 1; b <= 16; ++b) {
            int last = 0;
            for (std::int32_t r = 1; r <= upto; ++r)
                if (working_draw_data.Record(r).fields[7] == b) last = r;
            out[static_cast<std::size_t>(b)] = upto - last;
        }
        return out;
    };
    const auto on_cut = omissions(cut), on_whole = omissions(records);
    const auto blues_with = [](const std::array<int, 17>& om, int v) {
        std::vector<std::int32_t> out;
        for (int b = 1; b <= 16; ++b)
            if (om[static_cast<std::size_t>(b)] == v) out.push_back(b);
        return out;
    };
    ASSERT_EQ(blues_with(on_cut, 25), std::vector<std::int32_t>{3});
    ASSERT_TRUE(blues_with(on_whole, 25).empty());
    ASSERT_EQ(blues_with(on_whole, 30), std::vector<std::int32_t>{2});
    ASSERT_TRUE(blues_with(on_cut, 30).empty());

    set_condition_judging_issue("2026076");
    const std::int32_t twenty_five[1] = {25}, thirty[1] = {30};
    EXPECT_FALSE(take_formula_condition(condition_list::extra_formulas, {"蓝号遗漏", "ylz(f_num1)", false, twenty_five}));
    EXPECT_TRUE(last_message().ends_with("所选的取值“25”没有一注能满足，条件未添加。")) << last_message();
    EXPECT_EQ(fqgl_selfzb1.count, 0);
    ASSERT_TRUE(take_formula_condition(condition_list::extra_formulas, {"蓝号遗漏", "ylz(f_num1)", false, thirty}))
        << last_message();
    EXPECT_EQ(working_draw_data.RecordCount(), records);
    // the run meets what the door took: blue 02, as the plain loop says
    const blue_outcome run = run_blue_filter(blue_conditions{}, fqgl_selfzb1);
    ASSERT_EQ(run.status, zone_run_status::completed);
    EXPECT_EQ(run.passing, blues_with(on_whole, 30));
    // changed back to 25, refused as a change; the row keeps 30
    EXPECT_FALSE(change_formula_condition(condition_list::extra_formulas, 1, {"蓝号遗漏", "ylz(f_num1)", false, twenty_five}));
    EXPECT_TRUE(last_message().ends_with("所选的取值“25”没有一注能满足，条件未修改，该行保持原样。")) << last_message();
    EXPECT_EQ(fqgl_selfzb1.row(1).values[0], 30);
}

// The chart's three measures of a blue, handed to the blue filter, are each
// compiled as the measure they name: 遗漏 ylz(f_num1), 遗漏振幅 the amplitude
// of that omission zf(ylz(f_num1)), 振幅 zf(f_num1). Five draws whose blues
// are 03 07 03 05 07; the filter puts each blue b in draw 6. Worked by hand:
//   omission at draw 6: 07 -> 0, 05 -> 1, 03 -> 2, a blue never drawn -> 5;
//   omission at draw 5 (07, last before in draw 2) is 2, so the omission's
//   amplitude is |omission(b) - 2|: 03 -> 0, 05 -> 1, 07 -> 2, others -> 3;
//   amplitude |b - 07|.
TEST_F(condition_door_test, each_measure_of_a_blue_reaches_the_blue_filter_as_the_measure_it_names) {
    use_ssq();
    working_draw_data.Clear(false);
    const int blues[] = {3, 7, 3, 5, 7};
    for (int i = 0; i < 5; ++i) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, 2024001 + i);
        for (int p = 1; p <= 6; ++p) working_draw_data.SetFieldValue(p, p + 5 * i);
        working_draw_data.SetFieldValue(7, blues[i]);
    }
    struct measure_case {
        const char* name;
        const char* code;
        const char* compiled;
        std::vector<std::int32_t> values;
        std::vector<std::int32_t> passing;
    };
    const measure_case cases[] = {
        {"蓝号遗漏", "[q]f_num1yl", "ylz(f_num1)", {0, 2}, {3, 7}},
        {"蓝号遗漏", "[q]f_num1yl", "ylz(f_num1)", {5}, {1, 2, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        // the omission of the amplitude, ylz(zf(f_num1)), would pass 05 and 09
        {"蓝号遗漏振幅", "[q]f_num1ylzf", "zf(ylz(f_num1))", {0, 1}, {3, 5}},
        {"蓝号遗漏振幅", "[q]f_num1ylzf", "zf(ylz(f_num1))", {3}, {1, 2, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"蓝号振幅", "[q]f_num1zf", "zf(f_num1)", {2}, {5, 9}},
        {"蓝号振幅", "[q]f_num1zf", "zf(f_num1)", {0, 6}, {1, 7, 13}},
    };
    for (const measure_case& c : cases) {
        SCOPED_TRACE(c.code);
        reset_combination_globals();
        ASSERT_TRUE(take_formula_condition(condition_list::extra_formulas, {c.name, c.code, false, c.values}))
            << last_message();
        ASSERT_EQ(fqgl_selfzb1.count, 1);
        EXPECT_EQ(fqgl_selfzb1.row(1).code, c.compiled);
        const blue_outcome out = run_blue_filter(blue_conditions{}, fqgl_selfzb1);
        ASSERT_EQ(out.status, zone_run_status::completed);
        EXPECT_EQ(out.passing, c.passing);
    }
}

TEST_F(condition_door_test, an_empty_value_list_is_refused_on_every_list) {
    use_ssq();
    EXPECT_FALSE(take_formula_condition(condition_list::main_formulas, {"和值", "z_hz", false, {}}));
    EXPECT_EQ(last_message(), "“和值”没有选中任何取值，条件未添加。");
    EXPECT_FALSE(take_formula_condition(condition_list::extra_formulas, {"蓝号", "f_num1", false, {}}));
    EXPECT_EQ(selfzb_conds.count + fqgl_selfzb1.count, 0);
}

TEST_F(condition_door_test, a_row_taken_is_told_once_naming_its_list_and_shown_there_at_once) {
    use_ssq();
    std::vector<condition_list> shown;
    on_condition_taken([&](condition_list l) { shown.push_back(l); });
    const std::int32_t values[2] = {1, 2};
    notes_.messages.clear();
    ASSERT_TRUE(take_formula_condition(condition_list::extra_formulas, {"蓝号", "f_num1", false, values}));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(last_message(), "过滤条件设置结果是：蓝号 取值: 1 2 。现已添加到rizu的双区号码的蓝号过滤(自定义指标)中。");
    const std::uint8_t numbers[2] = {1, 2};
    const std::int32_t hits[1] = {1};
    ASSERT_TRUE(take_group_condition(condition_list::number_groups, {numbers, false, false, hits}));
    EXPECT_NE(last_message().find("rizu的出号设置(记事版)中"), std::string::npos);
    EXPECT_EQ(shown, (std::vector<condition_list>{condition_list::extra_formulas, condition_list::number_groups}));
}

}  // namespace
}  // namespace luvaro
