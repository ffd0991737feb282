// Condition tables, collecting and compiling, the test of one candidate
// against one condition and the elimination counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "combination/builder_fixture.h"
#include "combination/condition_tables_edit.h"
#include "indicators/formula_columns.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

using test::builder_test;

// TestCondition returns -1 when the candidate passes and 0 when the condition eliminates it. Both
// rows list digit 3 and allow exactly one hit; only the last argument, count once, differs. In 313
// the digit occurs twice, which gives 1 hit for the first row and 2 for the second. In 123 it
// occurs once, so both rows pass.
TEST_F(builder_test, tail_group_counted_once_passes_313_and_counts_two_without) {
    add_tail_group({3}, {1}, true);
    add_tail_group({3}, {1}, false);
    set_candidate(313);
    EXPECT_EQ(builder->TestCondition(1), -1);  // digit 3 marked once
    EXPECT_EQ(builder->TestCondition(2), 0);   // two hits
    set_candidate(123);
    EXPECT_EQ(builder->TestCondition(1), -1);
    EXPECT_EQ(builder->TestCondition(2), -1);
}

TEST_F(builder_test, tail_groups_compare_last_digits_of_lotto_numbers) {
    use_game(3, 1, 33);
    add_tail_group({3}, {2}, false);
    // Slot 0 is unused and the numbers start at slot 1. The last digits of 13, 23 and 5 are 3, 3
    // and 5, so tail 3 scores the two hits the row allows.
    builder->candidate = {0, 13, 23, 5, 0, 0, 0, 0};
    EXPECT_EQ(builder->TestCondition(1), -1);
}

// Each entry of the list is compared on its own, so duplicates in it are not merged. Candidate 195
// holds a single 1, which matches both entries and gives 2 hits: the row allowing 2 passes it, the
// row allowing 1 eliminates it.
TEST_F(builder_test, a_number_listed_twice_counts_two_hits) {
    add_number_group({1, 1}, {2});
    add_number_group({1, 1}, {1});
    set_candidate(195);
    EXPECT_EQ(builder->TestCondition(1), -1);
    EXPECT_EQ(builder->TestCondition(2), 0);
}

// An empty list means opposite things for the two kinds of row. A formula without values places no
// demand and eliminates 0 of the 1000 candidates, while a group without hit counts can accept no
// count and eliminates all 1000.
TEST_F(builder_test, rows_without_values_pass_all_and_groups_without_hit_counts_eliminate_all) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    add_formula("z_hz", {});
    add_number_group({1}, {});
    add_tail_group({1}, {}, true);
    ASSERT_TRUE(builder->CheckConditions());
    std::int64_t count = 0;
    builder->CountEliminated(1, count);
    EXPECT_EQ(count, 0);
    builder->CountEliminated(2, count);
    EXPECT_EQ(count, 1000);
    count = 5;  // the count is added to, never reset
    builder->CountEliminated(3, count);
    EXPECT_EQ(count, 1005);
    builder->FreeCompiledConditions();
}

// A number with no condition behind it is answered with a pass and raises no error, and that
// includes 0. The added group allows no hit count, so the change from -1 to 0 shows that number 1
// now reaches a real row.
TEST_F(builder_test, numbers_beyond_the_last_condition_pass) {
    set_candidate(0);
    EXPECT_EQ(builder->TestCondition(1), -1);
    add_number_group({1}, {});
    EXPECT_EQ(builder->TestCondition(1), 0);
    EXPECT_EQ(builder->TestCondition(2), -1);
    EXPECT_EQ(builder->TestCondition(0), -1);
}

// Numbers run through the tables one after another and skip entries that are not selected, so two
// indicators and two advanced rows with one ticked each still give a total of 5. Candidate 123
// meets all five: sum 6, first number 1, one hit on 1, one hit on tail 2, third number 3.
// Candidate 456 fails each of them, so a wrong offset between tables is less likely to go
// unnoticed.
TEST_F(builder_test, conditions_are_numbered_common_custom_number_tail_advanced) {
    set_draws({{1, 2, 3}});
    tloadzbinfo& info = builder->loadzbinfo();
    info.count = 2;
    // The two numbers after the code are the selected and tolerant flags, and the last one is
    // value_count. The value itself is filled in on the next line.
    info.entries[0] = {"和值", "z_hz", 1, 0, {}, 1};
    info.entries[0].values[0] = 6;
    info.entries[1] = {"跨度", "z_kd", 0, 0, {}, 0};  // not selected
    add_formula("z_num1", {1});
    add_number_group({1}, {1});
    add_tail_group({2}, {1}, false);
    tfuncpart& parts = builder->funcpart();
    parts.count = 2;
    parts.rows[0].caption = "数据类型";
    parts.rows[0].formula = "z_num3=3";
    parts.rows[0].selected = 1;
    parts.rows[1].caption = "定位匹配";
    parts.rows[1].formula = "";  // not selected: never compiled
    std::int32_t index = -1;
    std::string name;
    // Collecting has to come before CheckConditions: it fills regularzb_conds from the ticked
    // indicators, and those rows are compiled along with the others.
    EXPECT_TRUE(builder->CollectCommonConditions(index, name));
    ASSERT_TRUE(builder->CheckConditions());
    EXPECT_EQ(builder->condition_total(), 5);
    set_candidate(123);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(builder->TestCondition(n), -1) << n;
    set_candidate(456);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(builder->TestCondition(n), 0) << n;
    builder->FreeCompiledConditions();
    // Freeing must null the compiled pointer in all three kinds of table that hold formulas, so
    // that no row keeps a pointer to a released formula.
    EXPECT_EQ(regularzb_conds.row(1).compiled, nullptr);
    EXPECT_EQ(selfzb_conds.row(1).compiled, nullptr);
    EXPECT_EQ(parts.rows[0].compiled, nullptr);
}

TEST_F(builder_test, a_selected_indicator_without_values_is_named) {
    tloadzbinfo& info = builder->loadzbinfo();
    info.count = 3;
    info.entries[0] = {"甲", "z_hz", 1, 0, {}, 0};
    info.entries[1] = {"乙", "z_kd", 1, 0, {}, 0};
    info.entries[2] = {"丙", "z_kd", 1, 0, {}, 1};
    std::int32_t index = -1;
    std::string name;
    // A false result does not stop the collecting: all three ticked entries end up in the table.
    // Entries 0 and 1 both lack values, and the later one overwrites the report. The index counts
    // entries from 0.
    EXPECT_FALSE(builder->CollectCommonConditions(index, name));
    EXPECT_EQ(index, 1);  // the last one without values
    EXPECT_EQ(name, "乙");
    EXPECT_EQ(regularzb_conds.count, 3);
}

TEST_F(builder_test, a_formula_that_does_not_compile_is_reported_by_its_number) {
    add_formula("z_hz", {1});
    add_formula("no_such_thing", {1});
    EXPECT_FALSE(builder->CheckConditions());
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "第2条自定义指标有误,请修正好");
    // The first row compiled before the second one failed, so freeing is still needed after a
    // failed check and must clear that row's pointer.
    builder->FreeCompiledConditions();
    EXPECT_EQ(selfzb_conds.row(1).compiled, nullptr);

    // Setting count to 0 drops the faulty custom rows, so the next check gets as far as the
    // advanced conditions.
    editable_main_conditions().count = 0;
    tfuncpart& parts = builder->funcpart();
    parts.count = 1;
    parts.rows[0].caption = "二码过滤";
    // The row is ticked but given no formula. An unticked row may be left like that, a ticked one
    // is an error, reported with its number and caption.
    parts.rows[0].selected = 1;
    EXPECT_FALSE(builder->CheckConditions());
    EXPECT_EQ(notes_.messages.back().text, "第1个高级条件<二码过滤>条件设置有误或者条件为空,请修正好再过滤！");
}

// A formula is evaluated with the candidate placed as one more record behind the history, and that
// record reuses the slot of the dropped one. A candidate of three numbers leaves field 4 unset, so
// the slot must be cleared first; otherwise z_num4 would read the old 7 instead of 0 and the first
// row would fail.
TEST_F(builder_test, a_formula_sees_the_candidate_after_the_cut_history_in_a_cleared_record) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    for (std::int32_t r = 1; r <= 3; ++r) {
        working_draw_data.SetRecNo(r);
        set_field(4, 7);
    }
    working_draw_data.SetRecordCount(2);  // the dropped record's slot still holds 7 in field 4
    add_formula("z_num4", {0});
    add_formula("z_num1", {5});
    ASSERT_TRUE(builder->CheckConditions());
    // The cursor is parked on record 1, away from the end, so the later checks can tell that both
    // the position and the record count are restored after the tests.
    working_draw_data.SetRecNo(1);
    set_candidate(512);
    EXPECT_EQ(builder->TestCondition(1), -1);
    EXPECT_EQ(builder->TestCondition(2), -1);
    EXPECT_EQ(working_draw_data.RecordCount(), 2);
    EXPECT_EQ(working_draw_data.RecNo(), 1);
    builder->FreeCompiledConditions();
}

// Division by zero shows up only on evaluation, so the formula compiles. Candidate 0 stands for
// 000, whose first number is the divisor. The extra record must be taken away and the cursor put
// back even when the exception leaves TestCondition or CountEliminated, or later formulas would
// see a history one record too long.
TEST_F(builder_test, a_formula_that_raises_leaves_the_history_as_it_was) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    add_formula("10/z_num1", {1});
    ASSERT_TRUE(builder->CheckConditions());
    working_draw_data.SetRecNo(1);
    set_candidate(0);
    EXPECT_THROW(builder->TestCondition(1), zero_divide_error);
    EXPECT_EQ(working_draw_data.RecordCount(), 2);
    EXPECT_EQ(working_draw_data.RecNo(), 1);
    std::int64_t count = 0;
    EXPECT_THROW(builder->CountEliminated(1, count), zero_divide_error);
    EXPECT_EQ(working_draw_data.RecordCount(), 2);
    builder->FreeCompiledConditions();
}

// "[q]" codes go to the interpreter, which reads strictly left to right:
// "[q]z_num1+z_num2*10" is (n1+n2)*10, where the compiler would give n1+10*n2.
TEST_F(builder_test, interpreter_codes_are_evaluated_by_the_interpreter) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    struct {
        int candidate;
        std::vector<std::int32_t> values;
        std::int32_t expected;
    } const cases[] = {
        {512, {60}, -1}, {512, {15}, 0}, {90, {90}, -1}, {999, {180, 3}, -1}, {999, {99}, 0},
    };
    for (const auto& c : cases) {
        // Emptying the table makes the row added next number 1 again in every round.
        editable_main_conditions().count = 0;
        add_formula("[q]z_num1+z_num2*10", c.values);
        ASSERT_TRUE(builder->CheckConditions());
        working_draw_data.SetRecNo(2);
        set_candidate(c.candidate);
        EXPECT_EQ(builder->TestCondition(1), c.expected) << c.candidate;
        EXPECT_EQ(working_draw_data.RecordCount(), 2);
        EXPECT_EQ(working_draw_data.RecNo(), 2);
        builder->FreeCompiledConditions();
    }
    EXPECT_TRUE(notes_.messages.empty());
}

// The check has to separate text that cannot be read from a formula that fails only for certain
// candidates. The bare prefix leaves nothing to evaluate and is refused.
TEST_F(builder_test, an_interpreter_code_is_refused_only_when_it_does_not_read) {
    set_draws({{1, 2, 3}});
    add_formula("[q]", {1});
    EXPECT_FALSE(builder->CheckConditions());
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "第1条自定义指标有误,请修正好");
    builder->FreeCompiledConditions();
    // A division that is by zero only for some candidates is no fault of the text.
    editable_main_conditions().count = 0;
    add_formula("[q]10/z_num1", {2});
    ASSERT_TRUE(builder->CheckConditions());
    // The count is still 1 from the refused "[q]" row, so the division added no message.
    EXPECT_EQ(notes_.messages.size(), 1u);
    // 512 gives 10/5 = 2 and passes. 12 stands for 012 and divides by 0, which raises at test
    // time, and the history must still be back to its single record.
    set_candidate(512);
    EXPECT_EQ(builder->TestCondition(1), -1);
    set_candidate(12);
    EXPECT_THROW(builder->TestCondition(1), zero_divide_error);
    EXPECT_EQ(working_draw_data.RecordCount(), 1);
    builder->FreeCompiledConditions();
}

// A run mixing interpreter and compiled rows keeps exactly the candidates a
// plain loop over the hand-worked values keeps.
TEST_F(builder_test, a_run_with_interpreter_rows_equals_the_plain_loop) {
    // Two interpreter rows alternate with two compiled ones, and the plain loop restates the first
    // three rows by hand. Candidate 157 shows both stages: sum 13, (1+5)*10 = 60 and spread 6 keep
    // it in the first run, but 7*2 = 14 is not among the values of the tolerant row, so the second
    // run drops it.
    set_draws({{1, 2, 3}, {4, 5, 6}});
    add_formula("z_hz", {9, 10, 11, 12, 13});
    add_formula("[q]z_num1+z_num2*10", {60, 70});
    add_formula("z_kd", {2, 3, 4, 5, 6, 7});
    add_formula("[q]z_num3*2", {0, 4, 8, 12, 16}, true);  // tolerant, and forgiven without the range
    std::vector<int> expected;
    for (int v = 0; v < 1000; ++v) {
        const int a = v / 100, b = v / 10 % 10, c = v % 10;
        const int hz = a + b + c, kd = std::max({a, b, c}) - std::min({a, b, c});
        if (hz >= 9 && hz <= 13 && (a + b == 6 || a + b == 7) && kd >= 2 && kd <= 7) expected.push_back(v);
    }
    ASSERT_FALSE(expected.empty());
    // With the default settings no tolerance range applies, and a failed tolerant row does not
    // remove a candidate. That is why the loop above leaves out the fourth row.
    filter_settings s;
    ASSERT_EQ(builder->regular_filter(s).status, run_status::completed);
    EXPECT_EQ(result_numbers(), expected);
    // With the range 0..0 the tolerant row must pass: only even last numbers stay.
    s.tolerance_limit = true;
    // The range limits how many tolerant rows a candidate may fail. From 0 to 0 allows no failure,
    // so the listed doubles 0, 4, 8, 12 and 16 admit just the last numbers 0, 2, 4, 6 and 8.
    s.tolerance_from = "0";
    s.tolerance_to = "0";
    std::vector<int> even;
    for (int v : expected)
        if (v % 10 % 2 == 0) even.push_back(v);
    ASSERT_EQ(builder->continue_filter(s).status, run_status::completed);
    EXPECT_EQ(result_numbers(), even);
    EXPECT_EQ(working_draw_data.RecordCount(), 2);
}

// CountEliminated against the loop of TestCondition over every combination.
TEST_F(builder_test, elimination_counts_equal_the_loop_of_single_tests) {
    // The rows are picked to reach the special cases of counting: a remainder formula, a number
    // listed twice, the same tail group with and without counting once, and an advanced
    // comparison. For the comparison, 45 of the 100 pairs of first and third number satisfy it;
    // with ten middle numbers 450 candidates pass and 550 are eliminated.
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 7, 0}, {2, 9, 4}});
    add_formula("z_hz", {3, 9, 10, 11, 12, 27});
    add_formula("z_kd%3", {0});
    add_number_group({1, 5, 5}, {0, 2});
    add_tail_group({0, 4, 8}, {1, 3}, true);
    add_tail_group({0, 4, 8}, {1, 3}, false);
    tfuncpart& parts = builder->funcpart();
    parts.count = 1;
    parts.rows[0].formula = "z_num1>z_num3";
    parts.rows[0].selected = 1;
    ASSERT_TRUE(builder->CheckConditions());
    for (int n = 1; n <= builder->condition_total(); ++n) {
        // CountEliminated adds to its argument, so each condition needs a counter that starts at
        // 0.
        std::int64_t fast = 0;
        builder->CountEliminated(n, fast);
        std::int64_t loop = 0;
        for (int v = 0; v < 1000; ++v) {
            set_candidate(v);
            loop += builder->TestCondition(n) == 0 ? 1 : 0;
        }
        EXPECT_EQ(fast, loop) << n;
        // A condition that eliminated nothing or everything could agree by accident, so each one
        // must split the candidates.
        EXPECT_GT(loop, 0) << n;
        EXPECT_LT(loop, 1000) << n;
    }
    builder->FreeCompiledConditions();
}

// A row that no condition-set file could hold is refused where it would be
// added, not at every later save.
TEST_F(builder_test, names_and_codes_that_no_condition_set_could_hold_are_refused) {
    const std::vector<std::int32_t> values{1};
    struct row_case {
        std::string name, code;
        bool added;
    };
    const std::vector<row_case> cases{
        {"和值", "z_hz", true},
        {"運勢", "z_hz", true},  // its GBK bytes hold 0x5C, its text does not
        {"和\\值", "z_hz", false},
        {"和值\n", "z_hz", false},
        {"和值\r", "z_hz", false},
        {"和值", "z_hz\\1", false},
        {"和值", "z_hz\n", false},
    };
    for (const row_case& c : cases) {
        // Accepted rows pile up in the table over the cases, so growth is measured against the
        // count just before the append. A refusal must leave the count alone and give exactly one
        // message.
        const std::int32_t before = selfzb_conds.count;
        notes_.messages.clear();
        EXPECT_EQ(append_formula_condition(editable_main_conditions(), {c.name, c.code, false, values}), c.added) << c.name;
        EXPECT_EQ(selfzb_conds.count, before + (c.added ? 1 : 0)) << c.name;
        EXPECT_EQ(notes_.messages.size(), c.added ? 0u : 1u) << c.name;
    }
}

TEST_F(builder_test, full_tables_refuse_with_their_capacity) {
    struct table_case {
        std::function<bool()> append;
        std::int32_t capacity;
        std::string message;
    };
    const std::vector<std::int32_t> values{1};
    const std::vector<std::uint8_t> numbers{1};
    // Each closure adds the same row again and again, which works because duplicates are accepted.
    // The main and the extra table take the same kind of row but hold 1000 and 100, so the limit
    // and its message must come from the table and not from the row type.
    const std::vector<table_case> cases{
        {[&] { return append_formula_condition(editable_main_conditions(), {"a", "z_hz", false, values}); }, 1000,
         "最多可添加1000个自定义指标条件，条件表已满。"},
        {[&] { return append_formula_condition(editable_extra_conditions(1), {"a", "z_hz", false, values}); }, 100,
         "最多可添加100个自定义指标条件，条件表已满。"},
        {[&] { return append_group_condition(editable_number_groups(), {numbers, false, false, values}); }, 600,
         "最多可添加600个自设条件，条件表已满。"},
        {[&] { return append_group_condition(editable_tail_groups(), {numbers, false, false, values}); }, 100,
         "最多可添加100个出号条件，条件表已满。"},
    };
    for (const table_case& c : cases) {
        notes_.messages.clear();
        for (std::int32_t i = 0; i < c.capacity; ++i) ASSERT_TRUE(c.append());
        EXPECT_TRUE(notes_.messages.empty());
        EXPECT_FALSE(c.append());
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, c.message);
    }
    EXPECT_EQ(selfzb_conds.count, 1000);
    EXPECT_EQ(number_group_conds.count, 600);
    EXPECT_THROW(selfzb_conds.row(1001), range_error);
    // More than 1000 ticked common indicators: the first 1000 are collected.
    tloadzbinfo& info = builder->loadzbinfo();
    info.count = 1001;
    for (std::int32_t i = 0; i < info.count; ++i) info.entries[static_cast<std::size_t>(i)] = {"x", "z_hz", 1, 0, {}, 1};
    std::int32_t index = 0;
    std::string name;
    // Being cut off at 1000 is not a failure: every ticked entry has a value, so the result is
    // true and the surplus entry is reported by a message alone.
    EXPECT_TRUE(builder->CollectCommonConditions(index, name));
    EXPECT_EQ(regularzb_conds.count, 1000);
    EXPECT_EQ(notes_.messages.back().text, "最多可选择1000个常用指标，其余选中的指标过滤时将被忽略。");
}

TEST_F(builder_test, appending_after_emptying_overwrites_every_field) {
    add_formula("z_hz", {1, 2, 3}, true);
    // Setting count to 0 leaves the old row contents in place. The next append therefore has to
    // write the whole row: without that, values[1] would still be 2 and tolerant still 1 from the
    // earlier formula.
    editable_main_conditions().count = 0;
    add_formula("z_kd", {4});
    const tselfzbnode& r = selfzb_conds.row(1);
    EXPECT_EQ(r.code, "z_kd");
    EXPECT_EQ(r.tolerant, 0);
    EXPECT_EQ(r.value_count, 1);
    EXPECT_EQ(r.values[1], 0);
    add_number_group({1, 2, 3}, {1});
    // Unlike setting count to 0, this call must also reset the rows, so row 1 reads no numbers
    // afterwards.
    clear_number_group_conds();
    EXPECT_EQ(number_group_conds.count, 0);
    EXPECT_EQ(number_group_conds.row(1).number_count, 0);
}

TEST_F(builder_test, deleting_a_row_moves_the_later_ones_down) {
    add_formula("z_hz", {1});
    add_formula("z_kd", {2});
    add_formula("z_num1", {3});
    delete_condition_row(editable_main_conditions(), 2);
    EXPECT_EQ(selfzb_conds.count, 2);
    EXPECT_EQ(selfzb_conds.row(2).code, "z_num1");
    // Deletion is bounded by count and not by capacity: row 3 exists in the table, but only two
    // rows are in use now.
    EXPECT_THROW(delete_condition_row(editable_main_conditions(), 3), range_error);
}

TEST_F(builder_test, reset_empties_every_table_and_frees_the_numbers) {
    add_formula("z_hz", {1});
    add_number_group({1}, {1});
    add_tail_group({1}, {1}, false);
    // Both flags are moved off their resting values, -1 for candidate_flags and 0 for
    // banker_flags, so the reset has something to undo.
    builder->candidate_flags[3] = 0;
    builder->banker_flags[4] = 1;
    tloadzbinfo& info = builder->loadzbinfo();
    info.count = 1;
    info.entries[0] = {"和值", "z_hz", 1, 1, {}, 1};
    tfuncpart& parts = builder->funcpart();
    parts.count = 1;
    parts.rows[0] = {"数据类型", "z_hz>1", nullptr, 1, 1, "E|0-1,..."};
    builder->ResetConditions();
    // Counts are not negative, so a sum of 0 means that each of the four tables is empty.
    EXPECT_EQ(selfzb_conds.count + number_group_conds.count + tail_group_conds.count + regularzb_conds.count, 0);
    EXPECT_EQ(builder->candidate_flags[3], -1);
    EXPECT_EQ(builder->banker_flags[4], 0);
    EXPECT_EQ(info.entries[0].selected + info.entries[0].tolerant, 0);
    EXPECT_EQ(info.entries[0].value_count, 0);
    EXPECT_EQ(parts.rows[0].selected, 0);
    EXPECT_TRUE(parts.rows[0].formula.empty());
    EXPECT_TRUE(parts.rows[0].text.empty());
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

using test::builder_test;

// The label for the undrawn issue is offered once, at the end, whether or not the history holds a
// forecast record. With no records it is the sole item; with a forecast record behind two draws,
// that record is not listed under an issue number of its own.
TEST_F(builder_test, the_issue_box_offers_drawn_issues_then_the_undrawn_one) {
    working_draw_data.Clear(false);
    EXPECT_EQ(judging_issue_items(), std::vector<std::string>{"未开奖期"});
    set_draws({{1, 2, 3}, {4, 5, 6}});
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, forecast_issue);
    EXPECT_EQ(judging_issue_items(), (std::vector<std::string>{"1", "2", "未开奖期"}));
}

TEST_F(builder_test, clearing_the_prediction_row_removes_only_it) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    EXPECT_FALSE(clear_prediction_row());
    EXPECT_EQ(working_draw_data.RecordCount(), 2);
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, forecast_issue);
    // The cursor stands on record 1 while the prediction row is record 3, so the call must find
    // the row by itself and leave the position as it was. The earlier call returned false because
    // no such row existed, and removed no draw.
    working_draw_data.SetRecNo(1);
    EXPECT_TRUE(clear_prediction_row());
    EXPECT_EQ(working_draw_data.RecordCount(), 2);
    EXPECT_EQ(working_draw_data.RecNo(), 1);
}

TEST_F(builder_test, the_number_panel_shows_every_number_with_two_digits) {
    use_game(3, 1, 3);
    // Each number is padded to two digits and followed by a space, the last one included.
    EXPECT_EQ(candidate_numbers_text(), "01 02 03 ");
}

}  // namespace
}  // namespace luvaro
