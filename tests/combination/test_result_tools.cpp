// The result list tools and the parsing and set operations of the builder's dialogs.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <unordered_set>

#include "combination/builder_fixture.h"
#include "combination/result_tools.h"
#include "data/data_globals.h"

namespace luvaro {
namespace {

using test::builder_test;
using strings = std::vector<std::string>;

std::vector<int> statuses() {
    std::vector<int> out;
    for (std::int32_t i = 1; i <= combination_count; ++i) out.push_back(combination_table[static_cast<std::size_t>(i)][3]);
    return out;
}

TEST(collect_bets, runs_of_exactly_the_position_count_become_bets) {
    struct row {
        strings lines;
        strings bets;
    };
    const row rows[] = {
        {{"123 456"}, {"123", "456"}},
        {{"12345"}, {}},  // a longer run is no bet, not the bet of its first digits
        {{"3918"}, {}},
        {{"12"}, {}},
        {{"2026年第222期 推荐 共3注", "015 408 296"}, {"222", "015", "408", "296"}},
        {{"", "1,2,3", "09-3"}, {}},
        {{"12", "3"}, {}},  // a run starts anew on every line
        {{"a093b", "  777  "}, {"093", "777"}},
    };
    for (const row& r : rows) EXPECT_EQ(CollectBets(r.lines, 3), r.bets) << r.lines.size();
}

TEST_F(builder_test, single_to_group_merges_orderings_into_the_ascending_bet) {
    set_result_list({321, 123, 213, 990});
    single_to_group(*builder);
    EXPECT_EQ(result_numbers(), (std::vector<int>{99, 123}));
}

TEST_F(builder_test, group_to_single_lists_every_ordering_once_in_ascending_order) {
    set_result_list({112});
    group_to_single(*builder);
    EXPECT_EQ(result_numbers(), (std::vector<int>{112, 121, 211}));
    set_result_list({123, 321, 555});
    group_to_single(*builder);
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 132, 213, 231, 312, 321, 555}));
}

TEST_F(builder_test, prize_check_sorts_single_then_group_then_none_keeping_order) {
    set_draws({{4, 4, 4}, {1, 2, 3}, {7, 8, 9}});
    set_result_list({124, 312, 123, 999, 213});
    working_draw_data.SetRecNo(3);
    EXPECT_EQ(prize_check_issue(*builder, 2), std::nullopt);
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 312, 213, 124, 999}));
    EXPECT_EQ(statuses(), (std::vector<int>{3, 2, 2, 1, 1}));
    EXPECT_EQ(builder->prize_status_visible, 1);
    EXPECT_EQ(working_draw_data.RecNo(), 3);  // the cursor is put back
}

// The 中奖情况 column names a draw: once that draw is changed or deleted
// it no longer holds and is cleared; a change elsewhere leaves it.
TEST_F(builder_test, statuses_judged_against_a_draw_that_changed_or_went_are_cleared) {
    enum class change { other_draw, same_numbers, numbers, deleted };
    for (const change c : {change::other_draw, change::same_numbers, change::numbers, change::deleted}) {
        SCOPED_TRACE(static_cast<int>(c));
        set_draws({{4, 4, 4}, {1, 2, 3}, {7, 8, 9}});
        set_result_list({123, 312, 999});
        ASSERT_EQ(prize_check_issue(*builder, 2), std::nullopt);
        ASSERT_EQ(statuses(), (std::vector<int>{3, 2, 1}));
        working_draw_data.SetRecNo(c == change::other_draw ? 3 : 2);
        working_draw_data.Edit();
        switch (c) {
        case change::other_draw: working_draw_data.SetFieldValue(1, 0); break;
        case change::same_numbers: working_draw_data.SetFieldValue(4, 5); break;  // past the numbers
        case change::numbers: working_draw_data.SetFieldValue(3, 4); break;
        case change::deleted: working_draw_data.Delete(false); break;
        }
        const bool stale = c == change::numbers || c == change::deleted;
        EXPECT_EQ(forget_stale_prizes(*builder), stale);
        EXPECT_EQ(builder->prize_status_visible, stale ? 0 : 1);
        EXPECT_EQ(statuses(), stale ? (std::vector<int>{0, 0, 0}) : (std::vector<int>{3, 2, 1}));
        EXPECT_EQ(result_numbers(), (std::vector<int>{123, 312, 999}));
    }
}

// 添加组号 / 修改组号 find a bet already listed: by position on 单选, in any
// order where order does not count; the entry being changed is left out.
TEST_F(builder_test, a_listed_bet_is_found_by_position_or_in_any_order) {
    set_result_list({391, 48, 555});
    struct find_case {
        combination_entry bet;
        bool any_order;
        std::int32_t except;
        std::int32_t found;
    };
    for (const find_case& c : {find_case{{3, 9, 1}, false, 0, 1}, find_case{{1, 9, 3}, false, 0, 0},
                               find_case{{1, 9, 3}, true, 0, 1}, find_case{{3, 9, 1}, false, 1, 0},
                               find_case{{8, 4, 0}, true, 0, 2}, find_case{{5, 5, 5}, false, 2, 3}}) {
        EXPECT_EQ(find_bet(c.bet, c.any_order, c.except), c.found)
            << int(c.bet[0]) << int(c.bet[1]) << int(c.bet[2]) << " any " << c.any_order << " except " << c.except;
    }
    // A group bet is stored as the list holds group bets: ascending.
    const auto group = parse_typed_bet("8-4-0", true);
    ASSERT_TRUE(group.has_value());
    EXPECT_EQ(*group, (combination_entry{0, 4, 8}));
    EXPECT_EQ(typed_bet_text(*group), "0-4-8");
    EXPECT_EQ(parse_typed_bet("8-4-0").value(), (combination_entry{8, 4, 0}));
}

TEST_F(builder_test, prize_check_of_an_issue_not_in_the_history_says_so_and_changes_nothing) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    set_result_list({456, 123});
    working_draw_data.SetRecNo(1);
    const auto message = prize_check_issue(*builder, 77);
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find("77"), std::string::npos);
    EXPECT_NE(message->find("不在开奖历史中"), std::string::npos);
    EXPECT_EQ(result_numbers(), (std::vector<int>{456, 123}));
    EXPECT_EQ(statuses(), (std::vector<int>{0, 0}));
    EXPECT_EQ(builder->prize_status_visible, 0);
    EXPECT_EQ(working_draw_data.RecNo(), 1);
}

TEST_F(builder_test, remove_typed_bets_removes_equal_bets_and_a_bad_line_removes_nothing) {
    set_result_list({123, 456, 123, 789, 93});
    builder->prize_status_visible = 1;
    EXPECT_EQ(remove_typed_bets(*builder, {"", " 1 2 3 ", "093"}), std::nullopt);
    EXPECT_EQ(result_numbers(), (std::vector<int>{456, 789}));
    EXPECT_EQ(builder->prize_status_visible, 0);

    set_result_list({123, 456});
    EXPECT_EQ(remove_typed_bets(*builder, {"12", "123"}), "第1行号码组有误（“12”不是3位的组号），请正确填入");
    EXPECT_EQ(remove_typed_bets(*builder, {"456", "1x3"}), "第2行号码组有误（“1x3”不是3位的组号），请正确填入");
    EXPECT_EQ(remove_typed_bets(*builder, {"456", "0939"}), "第2行号码组有误（“0939”不是3位的组号），请正确填入");
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 456}));
}

// 滤除组号 on a digit game reads a line as 载入组号 does: every separator
// 保存结果 writes, several bets a line. Order counts: 193 is not 391.
TEST_F(builder_test, typed_removal_reads_the_forms_a_bet_file_holds) {
    const std::vector<int> list{391, 193, 408, 7, 391, 555};
    const std::vector<int> named{391, 408, 7};
    set_result_list(list);
    EXPECT_EQ(remove_typed_bets(*builder, {"3-9-1", "4 0 8\t", "0,0,7 x"}), std::nullopt);
    std::vector<int> kept;
    for (int v : list)
        if (std::find(named.begin(), named.end(), v) == named.end()) kept.push_back(v);
    EXPECT_EQ(result_numbers(), kept);
    EXPECT_EQ(kept, (std::vector<int>{193, 555}));
    const auto two_a_line = read_removal_bets({"3+9+1", "193 555"});
    ASSERT_TRUE(two_a_line.has_value());
    EXPECT_EQ(*two_a_line, (std::vector<combination_entry>{{3, 9, 1}, {1, 9, 3}, {5, 5, 5}}));
}

TEST_F(builder_test, compound_neighbours_are_removed_only_when_consecutive_and_different) {
    set_result_list({123, 345, 135, 122, 321, 890, 9});
    remove_compound_neighbours(*builder, {"", "0123456789"});
    // 321 stands on places 2..4 as well; 009 repeats a number; 8, 9, 0 stand on places 9, 10 and 1.
    EXPECT_EQ(result_numbers(), (std::vector<int>{135, 122, 890, 9}));
}

TEST_F(builder_test, a_number_missing_from_the_compound_keeps_the_bet) {
    set_result_list({124, 12});
    remove_compound_neighbours(*builder, {"1 2 3"});
    EXPECT_EQ(result_numbers(), (std::vector<int>{124, 12}));
}

TEST_F(builder_test, add_to_prediction_writes_a_cleared_record) {
    set_draws({{1, 2, 3}});
    // A stale prediction row with fields and text the new one must not keep.
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, prediction_issue);
    for (int f = 1; f < draw_field_count; ++f) working_draw_data.SetFieldValue(f, 55);
    working_draw_data.SetText("旧的");
    set_result_list({93, 456});
    EXPECT_FALSE(add_to_prediction(0));
    EXPECT_FALSE(add_to_prediction(3));
    ASSERT_TRUE(add_to_prediction(1));
    EXPECT_EQ(working_draw_data.RecordCount(), 2);
    working_draw_data.SetRecNo(2);
    const std::vector<std::int32_t> expected_fields{prediction_issue, 0, 9, 3, 1, 2};
    for (int f = 0; f < draw_field_count; ++f)
        EXPECT_EQ(working_draw_data.FieldValue(f), f < 6 ? expected_fields[static_cast<std::size_t>(f)] : 0) << f;
    EXPECT_EQ(working_draw_data.GetText(), "");
}

TEST_F(builder_test, add_to_prediction_appends_when_there_is_no_prediction_row) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    set_result_list({789});
    ASSERT_TRUE(add_to_prediction(1));
    ASSERT_EQ(working_draw_data.RecordCount(), 3);
    working_draw_data.SetRecNo(3);
    EXPECT_EQ(working_draw_data.FieldValue(0), prediction_issue);
    EXPECT_EQ(working_draw_data.FieldValue(3), 9);
    EXPECT_EQ(working_draw_data.FieldValue(5), 2);
}

TEST_F(builder_test, prediction_row_takes_any_count_of_numbers_and_clears_the_old_row) {
    set_draws({{1, 2, 3}});
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, prediction_issue);
    for (int f = 1; f < draw_field_count; ++f) working_draw_data.SetFieldValue(f, 77);
    working_draw_data.SetText("旧的");
    // Three main numbers and one extra number: the marks 1 and 2 follow the fourth.
    const std::vector<std::int32_t> numbers{4, 0, 8, 6};
    write_prediction_row(numbers);
    ASSERT_EQ(working_draw_data.RecordCount(), 2);
    working_draw_data.SetRecNo(2);
    const std::vector<std::int32_t> expected{prediction_issue, 4, 0, 8, 6, 1, 2};
    for (int f = 0; f < draw_field_count; ++f)
        EXPECT_EQ(working_draw_data.FieldValue(f), f < 7 ? expected[static_cast<std::size_t>(f)] : 0) << f;
    EXPECT_EQ(working_draw_data.GetText(), "");
}

TEST_F(builder_test, typed_bets_are_split_at_dashes_and_bad_parts_refused) {
    const auto ok = parse_typed_bet("1-2- 3");
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ((*ok)[0], 1);
    EXPECT_EQ((*ok)[2], 3);
    EXPECT_FALSE(parse_typed_bet("1-2-").has_value());
    EXPECT_FALSE(parse_typed_bet("1-x-3").has_value());
    EXPECT_FALSE(parse_typed_bet("1-2").has_value());
    set_result_list({123, 456, 789});
    EXPECT_EQ(typed_bet_text(2), "4-5-6");
    EXPECT_TRUE(delete_bet(2));
    EXPECT_FALSE(delete_bet(3));
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 789}));
    EXPECT_EQ(append_bet(*ok), std::nullopt);
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 789, 123}));
}

using ssq_test = test::ssq_builder_test;

// 添加组号 / 修改组号 on 双色球: whole numbers, two digits each, stored
// ascending; 00, a number past 33, a repeat or a short bet is refused naming
// the box of the reds. The text 修改组号 shows reads back to the same bet.
TEST_F(ssq_test, typed_bets_are_whole_numbers_of_the_game) {
    struct typed_case {
        std::string text;
        combination_entry bet;
    };
    for (const typed_case& c : {typed_case{"01-12-23-28-30-33", {1, 12, 23, 28, 30, 33}},
                                typed_case{"33-01-28-12-30-23", {1, 12, 23, 28, 30, 33}},
                                typed_case{" 4- 6-14-21-22-33", {4, 6, 14, 21, 22, 33}}}) {
        SCOPED_TRACE(c.text);
        const auto bet = parse_typed_bet(c.text);
        ASSERT_TRUE(bet.has_value()) << bet.error();
        EXPECT_EQ(*bet, c.bet);
    }
    for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
             {"00-12-23-28-30-33", "红号：红号“00”不在01到33之间，请重新输入。"},
             {"01-12-23-28-30-34", "红号：红号“34”不在01到33之间，请重新输入。"},
             {"05-05-30-12-01-02", "红号：红号“05”重复，请重新输入。"},
             {"01-12-23-28-30-", "红号：有5个号码，应是6个红号，请重新输入。"}}) {
        SCOPED_TRACE(text);
        const auto bet = parse_typed_bet(text);
        ASSERT_FALSE(bet.has_value());
        EXPECT_EQ(bet.error(), message);
    }
    set_result_entries({{4, 6, 14, 21, 22, 33}, {1, 2, 3, 19, 32, 33}});
    EXPECT_EQ(typed_bet_text(1), "04-06-14-21-22-33");
    const auto again = parse_typed_bet(typed_bet_text(1));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, (combination_entry{4, 6, 14, 21, 22, 33}));
}

// 滤除组号 on 双色球 removes the bets whose reds a line names, in any order
// and with any separator (a blue after them allowed); a bad line removes
// nothing. What stays is checked against a plain loop over the list.
TEST_F(ssq_test, typed_removal_removes_the_bets_a_line_names_by_whole_numbers) {
    const std::vector<combination_entry> list{{4, 6, 14, 21, 22, 33}, {1, 2, 3, 4, 5, 6},   {4, 6, 14, 21, 22, 32},
                                              {1, 2, 3, 4, 5, 6},     {7, 8, 9, 10, 11, 12}, {1, 4, 6, 14, 21, 22}};
    const std::vector<combination_entry> named{{4, 6, 14, 21, 22, 33}, {1, 2, 3, 4, 5, 6}};
    set_result_entries(list);
    builder->prize_status_visible = 1;
    EXPECT_EQ(remove_typed_bets(*builder, {"33 22 21 14 06 04", "", "01-02-03-04-05-06+16"}), std::nullopt);
    std::vector<combination_entry> kept;
    for (const combination_entry& e : list)
        if (std::find(named.begin(), named.end(), e) == named.end()) kept.push_back(e);
    EXPECT_EQ(result_entries(), kept);
    EXPECT_EQ(kept.size(), 3u);
    EXPECT_EQ(builder->prize_status_visible, 0);

    set_result_entries(list);
    EXPECT_EQ(remove_typed_bets(*builder, {"04 06 14 21 22 33", "04 06 14 21 22 34"}),
              "第2行号码组有误（红号“34”不在01到33之间），请正确填入");
    EXPECT_EQ(result_entries(), list);
}

// 滤除复式邻号 on 双色球 reads each line as whole numbers (any separator) and
// removes a bet whose six reds take six consecutive places of one line; a
// word that is no red of the game refuses the lines and removes nothing.
TEST_F(ssq_test, compound_removal_reads_whole_numbers) {
    const std::vector<combination_entry> list{
        {1, 2, 3, 4, 5, 6},        // places 1..6 of the first line: removed
        {3, 4, 5, 6, 7, 8},        // places 3..8: removed
        {1, 2, 3, 4, 5, 7},        // places 1..7, seven wide: kept
        {10, 11, 12, 13, 14, 15},  // 11..15 are in no line: kept
        {28, 29, 30, 31, 32, 33},  // places 1..6 of the second line, written backwards: removed
        {1, 10, 20, 30, 31, 32},   // kept
    };
    set_result_entries(list);
    EXPECT_EQ(remove_compound_neighbours(*builder, {"01 02 03 04 05 06 07 08 09 10", "", "33,32,31-30+29 28"}),
              std::nullopt);
    EXPECT_EQ(result_entries(), (std::vector<combination_entry>{
                                    {1, 2, 3, 4, 5, 7}, {10, 11, 12, 13, 14, 15}, {1, 10, 20, 30, 31, 32}}));

    for (const auto& [lines, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"01 02 03 04 05 06", "01 02 03 04 05 34"}, "第2行的“34”不是本玩法的号码（01～33），号码之间请用空格等隔开。"},
             {{"00 01 02 03 04 05"}, "第1行的“00”不是本玩法的号码（01～33），号码之间请用空格等隔开。"},
             {{"010203040506"}, "第1行的“010203040506”不是本玩法的号码（01～33），号码之间请用空格等隔开。"}}) {
        SCOPED_TRACE(message);
        set_result_entries(list);
        EXPECT_EQ(compound_lines_problem(lines), message);
        EXPECT_EQ(remove_compound_neighbours(*builder, lines), message);
        EXPECT_EQ(result_entries(), list);
    }
}

// 对奖 on 双色球 writes how many reds of the draw each bet holds, wherever
// they stand; never 单选 or 组选. Worked against the draw 04 06 14 21 22 33.
TEST_F(ssq_test, prize_check_counts_the_reds_each_bet_holds) {
    const std::vector<std::int32_t> draw{4, 6, 14, 21, 22, 33};
    const std::vector<combination_entry> list{{1, 2, 3, 5, 7, 8},     {4, 6, 14, 21, 22, 33}, {4, 6, 14, 21, 22, 32},
                                              {3, 4, 13, 24, 31, 32}, {6, 14, 21, 22, 30, 33}};
    set_result_entries(list);
    prize_check(*builder, draw);
    EXPECT_EQ(builder->prize_status_visible, 1);
    // by hand: 0, 6, 5, 1, 5 reds; the list ordered by hits, highest first, ties in list order
    const std::vector<std::pair<combination_entry, std::string>> expected{
        {list[1], "中出红号6个"}, {list[2], "中出红号5个"}, {list[4], "中出红号5个"},
        {list[3], "中出红号1个"}, {list[0], "中出红号0个"}};
    ASSERT_EQ(combination_count, 5);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        combination_entry numbers = combination_table[i + 1];
        const std::uint8_t status = numbers[6];
        numbers[6] = 0;
        EXPECT_EQ(numbers, expected[i].first);
        EXPECT_EQ(prize_status_text(status), expected[i].second);
        int hits = 0;  // a plain count of the draw's reds in the bet
        for (int p = 0; p < 6; ++p)
            for (std::int32_t d : draw) hits += numbers[static_cast<std::size_t>(p)] == d ? 1 : 0;
        EXPECT_EQ(status, hit_status_base + hits);
    }
}

// The digit texts stay what they were.
TEST(prize_status_texts, the_digit_statuses_read_as_before) {
    EXPECT_EQ(prize_status_text(3), "单选中奖");
    EXPECT_EQ(prize_status_text(2), "组选中奖");
    EXPECT_EQ(prize_status_text(1), "未中奖");
    EXPECT_EQ(prize_status_text(0), "未中奖");
}

TEST_F(builder_test, the_print_list_joins_numbers_by_the_chosen_separator) {
    set_result_list({123, 90});
    EXPECT_EQ(format_print_list(print_separator("无")), "123\r\n090\r\n");
    EXPECT_EQ(format_print_list(print_separator("空格")), "1 2 3\r\n0 9 0\r\n");
    EXPECT_EQ(format_print_list(print_separator("+")), "1+2+3\r\n0+9+0\r\n");
}

TEST(set_operations, follow_the_table_of_operations) {
    struct row {
        strings running, other;
        set_operation op;
        strings expected;
    };
    const row rows[] = {
        {{"123", "456", "123", "789"}, {"123", "789"}, set_operation::intersection, {"123", "123", "789"}},
        {{"123", "456"}, {}, set_operation::intersection, {}},
        {{"abc", "456"}, {"ABC"}, set_operation::intersection, {"abc"}},  // case of ASCII letters ignored
        {{"123 ", "456"}, {"123"}, set_operation::intersection, {}},      // trailing blanks matter
        {{"1", "1", "2"}, {"1", "1", "2"}, set_operation::union_of, {"1", "1", "2"}},
        {{}, {"5", "3", "5"}, set_operation::union_of, {"5", "3"}},
        {{"1", "2"}, {"3", "1", "4", "3"}, set_operation::union_of, {"1", "2", "3", "4"}},
        {{"1", "2", "1", "3"}, {"1"}, set_operation::difference, {"2", "3"}},
        {{"1", "2"}, {"1", "2"}, set_operation::difference, {}},
        {{"1", "1"}, {"1", "1"}, set_operation::addition, {"1", "1", "1", "1"}},
    };
    for (const row& r : rows) {
        strings running = r.running;
        combine_lines(running, r.other, r.op);
        EXPECT_EQ(running, r.expected);
    }
}

TEST(set_operations, intersection_agrees_with_a_plain_loop_on_larger_lists) {
    strings a, b;
    for (int i = 0; i < 3000; ++i) a.push_back(std::to_string(i * 7 % 1000));
    for (int i = 0; i < 2000; ++i) b.push_back(std::to_string(i * 3 % 1000));
    strings expected;
    for (const std::string& x : a) {
        bool found = false;
        for (const std::string& y : b) found = found || x == y;
        if (found) expected.push_back(x);
    }
    combine_lines(a, b, set_operation::intersection);
    EXPECT_EQ(a, expected);
}

TEST_F(builder_test, a_set_run_reads_files_in_order_and_stops_at_a_missing_one) {
    write_bytes("a.txt", "123\r\n456\r\n456\r\n789\r\n");
    write_bytes("b.txt", "456\r\n789\r\n");
    auto r = run_set_operation({path("a.txt")}, set_operation::intersection);
    EXPECT_EQ(r.lines, (strings{"123", "456", "789"}));  // one file: its bets, each once
    r = run_set_operation({path("a.txt"), path("b.txt")}, set_operation::difference);
    EXPECT_EQ(r.lines, (strings{"123"}));
    r = run_set_operation({path("a.txt"), path("b.txt"), path("b.txt")}, set_operation::addition);
    EXPECT_EQ(r.lines, (strings{"123", "456", "789", "456", "789", "456", "789"}));
    r = run_set_operation({path("a.txt"), path("none.txt")}, set_operation::union_of);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.message, "文件" + path("none.txt") + "不存在！");
    EXPECT_TRUE(run_set_operation({}, set_operation::union_of).lines.empty());
}

// The operands of 交集运算 are bets, read as 载入组号 reads them: a bet
// written "3-9-1" and one written "391" are the same bet, and a line that
// does not read stops the run naming the file and the line.
TEST_F(builder_test, a_set_run_compares_bets_whatever_their_form) {
    write_bytes("plain.txt", "391\r\n408\r\n555\r\n");
    write_bytes("dashes.txt", "3-9-1\r\n0-0-7\r\n4 0 8\r\n");
    auto r = run_set_operation({path("plain.txt"), path("dashes.txt")}, set_operation::union_of);
    EXPECT_EQ(r.lines, (strings{"391", "408", "555", "007"}));
    r = run_set_operation({path("plain.txt"), path("dashes.txt")}, set_operation::intersection);
    EXPECT_EQ(r.lines, (strings{"391", "408"}));
    write_bytes("bad.txt", "391\r\n39\r\n");
    r = run_set_operation({path("plain.txt"), path("bad.txt")}, set_operation::union_of);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.message, "文件 " + path("bad.txt") + " 第2行读不出组号：“39”不是3位的组号。文件未载入。");
}

TEST_F(builder_test, the_result_lines_become_bets_each_once) {
    const auto bets = bets_from_lines({"093", "391", "093"});
    ASSERT_TRUE(bets.has_value()) << bets.error();
    EXPECT_EQ(*bets, (std::vector<combination_entry>{{0, 9, 3}, {3, 9, 1}}));
    EXPECT_EQ(bets_from_lines({}).error(), "运算结果中没有组号，投注列表未改变。");
    EXPECT_FALSE(bets_from_lines({"093", "12"}).has_value());
}

// On 双色球 a ticket that cannot be bought stops the run at its line; the
// same five tickets written by 保存结果 (无 between the reds, ":" before the
// blue) and by 保存组号 are five bets, as a plain count of distinct red sets says.
TEST_F(ssq_test, a_set_run_reads_whole_numbers_and_counts_distinct_bets) {
    write_bytes("bad.txt", "02 03 10 13 21 33\r\n00 34 99 05 05 05\r\n");
    auto r = run_set_operation({path("bad.txt")}, set_operation::union_of);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.message, "文件 " + path("bad.txt") + " 第2行读不出组号：红号“00”不在01到33之间。文件未载入。");
    const std::vector<std::vector<int>> tickets{
        {2, 3, 10, 13, 21, 33, 5}, {1, 2, 3, 4, 5, 6, 16}, {8, 12, 15, 23, 25, 29, 3}, {7, 9, 11, 20, 30, 31, 1},
        {2, 3, 10, 13, 21, 33, 9}};  // the last: the first's reds with another blue
    const auto two = [](int v) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d", v);
        return std::string(text);
    };
    std::string joined, spaced;
    for (const auto& t : tickets) {
        for (int k = 0; k < 6; ++k) {
            joined += two(t[k]);
            if (k > 0) spaced += ' ';
            spaced += two(t[k]);
        }
        joined += ':';
        joined += two(t[6]);
        joined += "\r\n";
        spaced += "\r\n";
    }
    write_bytes("saved.txt", joined);
    write_bytes("list.txt", spaced);
    std::set<std::vector<int>> distinct;
    for (const auto& t : tickets) distinct.insert(std::vector<int>(t.begin(), t.begin() + 6));
    r = run_set_operation({path("saved.txt"), path("list.txt")}, set_operation::union_of);
    ASSERT_FALSE(r.stopped) << r.message;
    EXPECT_EQ(r.lines.size(), distinct.size());
    EXPECT_EQ(r.lines.size(), 4u);
    EXPECT_EQ(r.lines[0], "02 03 10 13 21 33");
    const auto bets = bets_from_lines(r.lines);
    ASSERT_TRUE(bets.has_value()) << bets.error();
    std::set<std::vector<int>> got;
    for (const combination_entry& e : *bets) got.insert(std::vector<int>(e.begin(), e.begin() + 6));
    EXPECT_EQ(got, distinct);
}

TEST(value_text_parser, accepts_the_forms_of_the_hint_and_refuses_non_integers) {
    struct row {
        std::string text;
        std::vector<std::int32_t> values;
        std::string joined;
    };
    const row rows[] = {
        {"2 4 10", {2, 4, 10}, "2410"},     {"2,4,10", {2, 4, 10}, "2410"}, {"10 2 4", {2, 4, 10}, "2410"},
        {"2    4--10", {2, 4, 10}, "2410"}, {"4--10", {4, 10}, "410"},       {"-3 5", {-3, 5}, "-35"},
        {"2、4、10", {2, 4, 10}, "2410"},    {"5 5", {5, 5}, "55"},
    };
    for (const row& r : rows) {
        const auto v = parse_value_text(r.text);
        ASSERT_TRUE(v.has_value()) << r.text;
        EXPECT_EQ(*v, r.values) << r.text;
        EXPECT_EQ(value_text(*v), r.joined) << r.text;
    }
    EXPECT_FALSE(parse_value_text("1.5").has_value());
    EXPECT_FALSE(parse_value_text("3 99999999999").has_value());
    // A word is a mistake, not a separator; a text without numbers chooses nothing.
    const std::pair<const char*, const char*> refused[] = {
        {"abc", "取值中的“abc”不是数值，请重新输入。"},
        {"2 4x 10", "取值中的“4x”不是数值，请重新输入。"},
        {"2 四 10", "取值中的“四”不是数值，请重新输入。"},
        {"２", "取值中的“２”不是数值，请重新输入。"},
        {"", "取值中没有数值，请输入要取的值。"},
        {" , ;", "取值中没有数值，请输入要取的值。"},
    };
    for (const auto& [text, message] : refused) {
        const auto v = parse_value_text(text);
        ASSERT_FALSE(v.has_value()) << text;
        EXPECT_EQ(v.error(), message) << text;
    }
    EXPECT_EQ(range_values(5, 7), (std::vector<std::int32_t>{5, 6, 7}));
    EXPECT_TRUE(range_values(7, 5).empty());
}

TEST(select_by_conditions, odd_and_remainder_zero_of_three_over_0_to_20) {
    choice_conditions c;
    c.odd = true;
    c.mod3 = std::array<bool, 3>{true, false, false};
    EXPECT_EQ(select_by_conditions(0, 20, 0, c).values, (std::vector<std::int32_t>{3, 9, 15}));
}

TEST(select_by_conditions, composite_excludes_one_and_empty_edits_stop_with_their_message) {
    choice_conditions c;
    c.prime = false;
    EXPECT_EQ(select_by_conditions(0, 4, 0, c).values, (std::vector<std::int32_t>{0, 4}));
    choice_conditions r;
    r.odd = false;
    r.range = std::pair<std::string, std::string>{" ", "9"};
    const auto s = select_by_conditions(0, 9, 0, r);
    EXPECT_TRUE(s.values.empty());
    EXPECT_EQ(s.message, "取值范围未输入数据");
    choice_conditions m;
    m.change = std::pair<std::string, std::string>{"0", "1"};
    m.two_mean = std::pair<std::string, std::string>{"4.5", "5"};
    // |v - 5| <= 1 and (v + 5) / 2 in 4.5..5: 4 and 5.
    EXPECT_EQ(select_by_conditions(0, 9, 5, m).values, (std::vector<std::int32_t>{4, 5}));
    choice_conditions none;
    none.mod4 = std::array<bool, 4>{};
    EXPECT_TRUE(select_by_conditions(0, 9, 0, none).values.empty());
}

TEST(select_by_conditions, an_edit_that_is_no_number_passes_nothing_and_says_nothing) {
    choice_conditions c;
    c.range = std::pair<std::string, std::string>{"2", "x"};
    const auto s = select_by_conditions(0, 9, 0, c);
    EXPECT_TRUE(s.values.empty());
    EXPECT_EQ(s.message, "");
    // Real bounds: 1.5 ..  3 keeps 2 and 3; the two-period mean with the
    // reference 4 asks (v + 4) / 2 in 3 .. 3.5, so v is 2 or 3.
    choice_conditions r;
    r.range = std::pair<std::string, std::string>{" 1.5", "3 "};
    EXPECT_EQ(select_by_conditions(0, 9, 0, r).values, (std::vector<std::int32_t>{2, 3}));
    choice_conditions m;
    m.two_mean = std::pair<std::string, std::string>{"3", "3.5"};
    EXPECT_EQ(select_by_conditions(0, 9, 4, m).values, (std::vector<std::int32_t>{2, 3}));
}

TEST_F(builder_test, number_group_ok_checks_digits_before_hit_counts) {
    std::array<bool, 10> digits{};
    std::vector<bool> counts(4, false);
    EXPECT_EQ(wsset_ok_check(digits, counts), "未选择号码!");
    digits[1] = true;
    EXPECT_EQ(wsset_ok_check(digits, counts), "未设置命中个数!");
    counts[0] = true;
    EXPECT_EQ(wsset_ok_check(digits, counts), std::nullopt);
}

TEST(number_group_assistant, counts_hits_of_the_draw_1_1_3) {
    std::array<bool, 10> digits{};
    digits[1] = digits[3] = true;
    EXPECT_EQ(number_group_hits({1, 1, 3}, digits, false), 3);
    EXPECT_EQ(number_group_hits({1, 1, 3}, digits, true), 2);
    EXPECT_EQ(number_group_hits({11, 23, 5}, digits, false), 2);  // tails count
    EXPECT_EQ(number_group_title(digits, false), "号码组：1,3, 的出现个数走势图（过滤助手）");
    EXPECT_EQ(number_group_title(digits, true), "号码组：1,3, 的出现个数走势图（过滤助手）(相同号仅计算一次)");
}

TEST(indicator_code, loses_blanks_and_case) { EXPECT_EQ(normalize_indicator_code("  Z_Num1 "), "z_num1"); }

}  // namespace
}  // namespace luvaro
