// The one way into each filter: what it refuses (the other zone, what its
// filter cannot evaluate, no values, a group no ticket can meet), where a row
// it takes lands, and the reach of a group against every ticket enumerated.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "combination/builder_fixture.h"
#include "combination/condition_door.h"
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
        on_condition_taken({});
        test::use_fc3d_game();
        builder_test::TearDown();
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
    const std::int32_t zero[1] = {0}, low[2] = {1, 2};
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
        const std::span<const std::int32_t> values = r.list == condition_list::main_formulas ? std::span<const std::int32_t>(low)
                                                                                               : std::span<const std::int32_t>(zero);
        EXPECT_EQ(take_formula_condition(r.list, {r.code, r.code, false, values}), r.taken) << r.code << " " << last_message();
        const bool main = r.list == condition_list::main_formulas;
        EXPECT_EQ(selfzb_conds.count, main_before + (main && r.taken ? 1 : 0)) << r.code;
        EXPECT_EQ(fqgl_selfzb1.count, extra_before + (!main && r.taken ? 1 : 0)) << r.code;
    }
    EXPECT_EQ(fqgl_selfzb1.row(1).code, "f_num1");
    EXPECT_EQ(fqgl_selfzb1.row(2).code, "zf(f_num1)");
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
