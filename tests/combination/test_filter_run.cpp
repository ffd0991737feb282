// The filter runs: candidates per bet type, bankers, the tolerance rule, the
// history option, the history cut, refusals and what a run leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>

#include "combination/builder_fixture.h"
#include "combination/condition_groups.h"
#include "combination/condition_tables_edit.h"
#include "combination/condition_tests.h"
#include "shell/alarms.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

using test::builder_test;

filter_settings settings_of(bet_type type) {
    filter_settings s;
    s.type = type;
    return s;
}

TEST_F(builder_test, each_bet_type_gives_its_combinations_in_order) {
    set_draws({{1, 2, 3}});
    struct type_case {
        bet_type type;
        std::int32_t count;
        std::vector<int> first;
        int last;
    };
    const std::vector<type_case> cases{
        {bet_type::dx, 1000, {0, 1, 2}, 999},
        {bet_type::zx, 220, {0, 1, 2}, 999},
        {bet_type::z6, 120, {12, 13, 14}, 789},
        {bet_type::z3, 90, {1, 2, 3}, 899},
    };
    for (const type_case& c : cases) {
        EXPECT_EQ(builder->candidate_count(c.type), c.count);
        const run_outcome o = builder->regular_filter(settings_of(c.type));
        ASSERT_EQ(o.status, run_status::completed);
        EXPECT_EQ(o.count, c.count);
        const std::vector<int> got = result_numbers();
        ASSERT_EQ(got.size(), static_cast<std::size_t>(c.count));
        EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
        EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + 3), c.first);
        EXPECT_EQ(got.back(), c.last);
    }
    // 组三: 0 0 1 and 0 1 1 are both there, 0 0 0 and 0 1 2 are not.
    const std::vector<int> z3 = result_numbers();
    EXPECT_TRUE(std::binary_search(z3.begin(), z3.end(), 11));
    EXPECT_FALSE(std::binary_search(z3.begin(), z3.end(), 0));
    EXPECT_FALSE(std::binary_search(z3.begin(), z3.end(), 12));
}

TEST_F(builder_test, candidates_use_candidate_numbers_and_hold_every_banker) {
    set_draws({{1, 2, 3}});
    builder->banker_flags[3] = 1;
    ASSERT_EQ(builder->regular_filter(settings_of(bet_type::dx)).count, 1000 - 729);
    builder->banker_flags[5] = 1;
    builder->candidate_flags[9] = 0;
    const run_outcome o = builder->regular_filter(settings_of(bet_type::z6));
    // 3, 5 and one of 0..8 but 3 and 5.
    EXPECT_EQ(result_numbers(), (std::vector<int>{35, 135, 235, 345, 356, 357, 358}));
    EXPECT_EQ(o.count, 7);
    // The prize status byte after the numbers is 0.
    EXPECT_EQ(combination_table[1][3], 0);
}

TEST_F(builder_test, more_than_seven_bankers_are_refused_and_nothing_changes) {
    set_draws({{1, 2, 3}});
    set_result_list({123, 456});
    for (int n = 0; n < 8; ++n) builder->banker_flags[static_cast<std::size_t>(n)] = 1;
    EXPECT_EQ(builder->regular_filter(settings_of(bet_type::dx)).status, run_status::refused);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "胆码最多只能设置7个，请重新设置。");
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 456}));
}

TEST_F(builder_test, a_game_with_more_candidates_than_the_table_is_refused) {
    use_game(7, 0, 10);  // 11^7 tuples
    builder->ResetConditions();  // as a change of game does: 10 becomes a candidate
    set_draws({{1, 2, 3, 4, 5, 6, 7}});
    set_result_list({1});
    EXPECT_EQ(builder->regular_filter(settings_of(bet_type::dx)).status, run_status::refused);
    EXPECT_EQ(notes_.messages.at(0).text, "候选组合共19487171注，超过组号表的容量10000005注，不能过滤。");
    EXPECT_EQ(combination_count, 1);
    // 组六 of the same game fits.
    EXPECT_EQ(builder->regular_filter(settings_of(bet_type::z6)).count, 330);
}

TEST_F(builder_test, tolerant_failures_count_against_the_range_or_are_forgiven) {
    set_draws({{1, 2, 3}});
    // Candidates 0..9 of the first position only differ in how many of the
    // three tolerant conditions they fail.
    add_number_group({0}, {0, 1}, false);       // no 0 twice
    add_formula("z_num1>2", {1}, true);         // fails for 0..2
    add_formula("z_num1>5", {1}, true);         // fails for 0..5
    add_tail_group({8, 9}, {0}, true, true);    // fails when an 8 or 9 occurs
    set_result_list({110, 311, 711, 811, 511, 100, 3});
    filter_settings s = settings_of(bet_type::dx);
    s.tolerance_limit = true;
    s.tolerance_from = "1";
    s.tolerance_to = "1";
    ASSERT_EQ(builder->continue_filter(s).status, run_status::completed);
    // 110: 2 failures; 311: 1; 711: 0; 811: 1; 511: 1; 100: two 0s; 3 (003): two 0s.
    EXPECT_EQ(result_numbers(), (std::vector<int>{311, 811, 511}));
    set_result_list({110, 311, 711, 811, 511, 100, 3});
    s.tolerance_from = "0";
    s.tolerance_to = "2";
    builder->continue_filter(s);
    EXPECT_EQ(result_numbers(), (std::vector<int>{110, 311, 711, 811, 511}));
    set_result_list({110, 311, 711, 811, 511, 100, 3});
    s.tolerance_limit = false;
    s.tolerance_from = "5";  // the range is not applied when the box is not ticked
    s.tolerance_to = "0";
    builder->continue_filter(s);
    EXPECT_EQ(result_numbers(), (std::vector<int>{110, 311, 711, 811, 511}));
    // With no tolerant condition at all, the range still asks 0 to lie in it.
    set_result_list({110});
    s.tolerance_limit = true;
    s.tolerance_from = "1";
    s.tolerance_to = "3";
    editable_main_conditions().count = 0;
    editable_tail_groups().count = 0;
    builder->continue_filter(s);
    EXPECT_EQ(combination_count, 0);
}

TEST_F(builder_test, the_total_tolerance_range_bounds_the_count_from_both_sides) {
    set_draws({{1, 2, 3}});
    // The parameter line 0,0,0,1,0,-1 of a condition set: the box ticked,
    // 0 <= count <= -1, which no count meets. No run: refused naming the box,
    // the list as it was.
    filter_settings s = settings_of(bet_type::dx);
    s.tolerance_limit = true;
    s.tolerance_from = "0";
    s.tolerance_to = "-1";
    add_formula("z_num1>4", {1}, true);  // fails for 0..4 in the first place
    set_result_list({111, 555, 888});
    notes_.messages.clear();
    ASSERT_EQ(builder->continue_filter(s).status, run_status::refused);
    ASSERT_EQ(notes_.messages.size(), 1U);
    EXPECT_EQ(notes_.messages[0].text, "总容错上限必须是不小于0的整数，“-1”不行。");
    EXPECT_EQ(result_numbers(), (std::vector<int>{111, 555, 888}));
    // 0..0 keeps exactly those that fail nothing, 1..1 those that fail it.
    s.tolerance_to = "0";
    set_result_list({111, 555, 888});
    builder->continue_filter(s);
    EXPECT_EQ(result_numbers(), (std::vector<int>{555, 888}));
    s.tolerance_from = "1";
    s.tolerance_to = "1";
    set_result_list({111, 555, 888});
    builder->continue_filter(s);
    EXPECT_EQ(result_numbers(), (std::vector<int>{111}));
    // "from" above "to" is no range: refused naming both boxes, the list kept
    s.tolerance_from = "1";
    s.tolerance_to = "0";
    set_result_list({111, 555, 888});
    notes_.messages.clear();
    EXPECT_EQ(builder->continue_filter(s).status, run_status::refused);
    ASSERT_EQ(notes_.messages.size(), 1U);
    EXPECT_EQ(notes_.messages[0].text, "总容错下限（1）大于总容错上限（0），这个范围里没有值，请改其中一个。");
    EXPECT_EQ(result_numbers(), (std::vector<int>{111, 555, 888}));
}

TEST_F(builder_test, no_history_removes_draws_in_any_order_and_a_key_collision_removes_nothing) {
    set_draws({{1, 2, 3}, {5, 5, 0}});
    filter_settings s = settings_of(bet_type::dx);
    s.no_history = true;
    ASSERT_EQ(builder->regular_filter(s).count, 1000 - 6 - 3);
    const std::vector<int> got = result_numbers();
    for (int gone : {123, 132, 213, 231, 312, 321, 550, 505, 55})
        EXPECT_FALSE(std::binary_search(got.begin(), got.end(), gone)) << gone;
    EXPECT_TRUE(std::binary_search(got.begin(), got.end(), 500));

    // A stored key whose numbers differ: the numbers decide.
    builder->clear_history_hash();
    const std::array<std::uint8_t, 3> a{1, 2, 3};
    const history_key k = builder->key_of(a);
    ASSERT_TRUE(builder->AddHistoryKey(k.slot, k.check, sorted_numbers{4, 5, 6, 0, 0, 0, 0}));
    EXPECT_FALSE(builder->history_contains(a));
    const std::array<std::uint8_t, 3> b{6, 4, 5};
    EXPECT_FALSE(builder->history_contains(b));  // stored under another key
}

TEST_F(builder_test, two_identical_draws_take_two_slots) {
    set_draws({{1, 2, 3}, {1, 2, 3}, {3, 2, 1}});
    builder->add_history_keys();
    EXPECT_EQ(builder->used_history_slots(), 3);
    const std::array<std::uint8_t, 3> a{2, 1, 3};
    EXPECT_TRUE(builder->history_contains(a));
}

TEST_F(builder_test, a_full_hash_gives_up_after_65535_probes_and_the_draw_is_still_found) {
    const sorted_numbers some{1, 2, 3, 0, 0, 0, 0};
    for (std::int32_t i = 0; i < history_hash_slots - 1; ++i) ASSERT_TRUE(builder->AddHistoryKey(i, 0, some));
    EXPECT_FALSE(builder->AddHistoryKey(0, 0, some));  // one slot is free, but 65,535 probes from 0 miss it
    EXPECT_TRUE(builder->AddHistoryKey(history_hash_slots - 1, 0, some));
    // A draw that did not fit is kept aside and still removed.
    set_draws({{7, 8, 9}});
    builder->add_history_keys();
    const std::array<std::uint8_t, 3> c{9, 8, 7};
    EXPECT_TRUE(builder->history_contains(c));
}

TEST_F(builder_test, the_shape_options_eliminate_as_the_report_judges) {
    const std::vector<std::uint8_t> even{1, 3, 5}, uneven{1, 3, 6}, flat{4, 4, 4};
    EXPECT_TRUE(is_evenly_spaced(even));
    EXPECT_FALSE(is_evenly_spaced(uneven));
    EXPECT_TRUE(is_evenly_spaced(flat));
    const std::vector<std::uint8_t> two_runs_of_three{1, 2, 3, 7, 8, 9}, three_pairs{1, 2, 5, 6, 9, 10},
        run_of_four{4, 5, 6, 7, 20, 30}, plain{1, 5, 9, 13, 20, 30}, three_digit{3, 3, 3};
    EXPECT_TRUE(is_special_consecutive(two_runs_of_three));
    EXPECT_TRUE(is_special_consecutive(three_pairs));
    EXPECT_TRUE(is_special_consecutive(run_of_four));
    EXPECT_FALSE(is_special_consecutive(plain));
    EXPECT_FALSE(is_special_consecutive(three_digit));  // no rule reads beyond the positions there are
    set_draws({{1, 2, 3}});
    set_result_list({135, 136, 531, 444, 370});
    filter_settings s;
    s.not_equal_distance = true;
    builder->continue_filter(s);
    EXPECT_EQ(result_numbers(), (std::vector<int>{136, 370}));
}

TEST_F(builder_test, cutting_at_the_first_issue_judges_on_an_empty_history_and_restores_it_whole) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    working_draw_data.SetRecNo(2);
    working_draw_data.SetText("二〇二六");
    const std::vector<draw_record> before{working_draw_data.Record(1), working_draw_data.Record(2),
                                          working_draw_data.Record(3)};
    add_formula("z_hz", {6, 15, 24});
    filter_settings s = settings_of(bet_type::z6);
    s.issue = "1";
    s.no_history = true;
    std::int32_t seen = 99;
    run_observer watch;
    watch.progress = [&](std::int64_t, std::int64_t) { seen = std::min(seen, working_draw_data.RecordCount()); };
    const run_outcome o = builder->regular_filter(s, watch);
    ASSERT_EQ(o.status, run_status::completed);
    EXPECT_EQ(seen, 0);
    // 123, 456 and 789 are not removed: the cut history holds none of them.
    const std::vector<int> got = result_numbers();
    EXPECT_TRUE(std::binary_search(got.begin(), got.end(), 123));
    EXPECT_TRUE(std::binary_search(got.begin(), got.end(), 789));
    ASSERT_EQ(working_draw_data.RecordCount(), 3);
    for (std::int32_t r = 1; r <= 3; ++r) {
        EXPECT_EQ(working_draw_data.Record(r).fields, before[static_cast<std::size_t>(r - 1)].fields);
        EXPECT_EQ(working_draw_data.Record(r).text, before[static_cast<std::size_t>(r - 1)].text);
    }
    EXPECT_EQ(working_draw_data.RecNo(), 2);

    // Cut at the last issue: 789 is judged against the first two draws.
    s.issue = "3";
    builder->regular_filter(s);
    const std::vector<int> cut = result_numbers();
    EXPECT_FALSE(std::binary_search(cut.begin(), cut.end(), 123));
    EXPECT_TRUE(std::binary_search(cut.begin(), cut.end(), 789));
    EXPECT_EQ(working_draw_data.RecordCount(), 3);
    // An issue that is not in the history is refused: no run, the list stays.
    notes_.messages.clear();
    s.issue = "99";
    EXPECT_EQ(builder->regular_filter(s).status, run_status::refused);
    EXPECT_EQ(result_numbers(), cut);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "过滤期号必须是历史数据中的一期或者“未开奖期”，“99”不行。");
}

TEST_F(builder_test, texts_that_are_not_integers_are_refused_before_anything_changes) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    working_draw_data.SetRecNo(1);
    set_result_list({111});
    add_formula("z_hz", {6});
    struct text_case {
        std::string from, to, issue, message;
        bool ticked = true;
    };
    const std::vector<text_case> cases{
        // each names its box and quotes the text
        {"a", "3", "未开奖期", "总容错下限必须是不小于0的整数，“a”不行。"},
        // both texts are read in every run, the box ticked or not
        {"a", "3", "未开奖期", "总容错下限必须是不小于0的整数，“a”不行。", false},
        {"0", "", "未开奖期", "请输入总容错上限。", false},
        {"0", "3.5", "未开奖期", "总容错上限必须是不小于0的整数，“3.5”不行。"},
        {"0", "1.5", "未开奖期", "总容错上限必须是不小于0的整数，“1.5”不行。"},
        {"-3", "3", "未开奖期", "总容错下限必须是不小于0的整数，“-3”不行。"},
        {"0", "-3", "未开奖期", "总容错上限必须是不小于0的整数，“-3”不行。", false},
        {"0", "99999999999", "未开奖期", "总容错上限必须是不小于0的整数，“99999999999”不行。"},
        // a range no bet can meet, ticked: both boxes named
        {"5", "2", "未开奖期", "总容错下限（5）大于总容错上限（2），这个范围里没有值，请改其中一个。"},
        {"0", "3", "2x", "过滤期号必须是历史数据中的一期或者“未开奖期”，“2x”不行。"},
        {"0", "3", "", "过滤期号必须是历史数据中的一期或者“未开奖期”，“”不行。"},
        // issues the two draws 1 and 2 do not have
        {"0", "3", "3", "过滤期号必须是历史数据中的一期或者“未开奖期”，“3”不行。"},
        {"0", "3", "-3", "过滤期号必须是历史数据中的一期或者“未开奖期”，“-3”不行。"},
    };
    for (const text_case& c : cases) {
        notes_.messages.clear();
        filter_settings s;
        s.tolerance_limit = c.ticked;
        s.tolerance_from = c.from;
        s.tolerance_to = c.to;
        s.issue = c.issue;
        EXPECT_EQ(builder->regular_filter(s).status, run_status::refused);
        ASSERT_EQ(notes_.messages.size(), 1u);
        EXPECT_EQ(notes_.messages[0].text, c.message);
        EXPECT_EQ(working_draw_data.RecordCount(), 2);
        EXPECT_EQ(working_draw_data.RecNo(), 1);
        EXPECT_EQ(saved_draw_data.RecordCount(), 0);
        EXPECT_EQ(selfzb_conds.row(1).compiled, nullptr);
        EXPECT_EQ(result_numbers(), std::vector<int>{111});
    }
}

TEST_F(builder_test, a_condition_that_raises_ends_the_run_with_the_history_whole) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    working_draw_data.SetRecNo(2);
    set_result_list({111, 222});
    add_formula("100/(z_num1-5)", {0, 20, 25});
    filter_settings s;
    s.issue = "2";
    EXPECT_THROW(builder->regular_filter(s), zero_divide_error);
    EXPECT_EQ(working_draw_data.RecordCount(), 3);
    EXPECT_EQ(working_draw_data.Record(3).fields[1], 7);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    EXPECT_EQ(selfzb_conds.row(1).compiled, nullptr);
    EXPECT_EQ(result_numbers(), (std::vector<int>{111, 222}));
    // A condition judged earlier removes every candidate with a 5 first:
    // the formula never sees one and the run completes.
    add_number_group({5}, {0});
    const run_outcome o = builder->regular_filter(s);
    EXPECT_EQ(o.status, run_status::completed);
}

TEST_F(builder_test, the_prediction_row_is_removed_and_the_run_stops) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, forecast_issue);
    set_result_list({111});
    EXPECT_EQ(builder->regular_filter({}).status, run_status::prediction_removed);
    EXPECT_EQ(working_draw_data.RecordCount(), 2);
    EXPECT_EQ(notes_.messages.at(0).text,
              "在过滤前，如果预测区存在，必须先清除预测区，否则条件设置可能存在错误。预测区已清除，请你重新设置条件。");
    EXPECT_EQ(result_numbers(), std::vector<int>{111});
}

TEST_F(builder_test, a_stopped_run_leaves_the_list_as_it_was) {
    use_game(7, 0, 9);
    set_draws({{1, 2, 3, 4, 5, 6, 7}});
    set_result_list({5});
    add_number_group({9}, {0, 1, 2});
    run_observer stop_at_once;
    int asked = 0;
    stop_at_once.stop_requested = [&] { return ++asked > 0; };
    EXPECT_EQ(builder->regular_filter({}, stop_at_once).status, run_status::stopped);
    EXPECT_GT(asked, 0);
    EXPECT_EQ(combination_count, 1);
    EXPECT_EQ(working_draw_data.RecordCount(), 1);
}

// A stop asked for as the formulas' pass reports its end (every candidate
// judged, the list not yet replaced) leaves the list as it was.
TEST_F(builder_test, a_stop_asked_as_the_last_step_ends_leaves_the_list_as_it_was) {
    set_draws({{1, 2, 3}});
    set_result_list({5});
    add_formula("z_num1", {1});
    // the first pass reports 1,000 of 1,000; the formulas' pass goes on over
    // the 1,000 it let through, to 2,000 of 2,000
    bool stop = false;
    run_observer at_the_end;
    at_the_end.progress = [&](std::int64_t done, std::int64_t total) {
        stop = stop || (done == total && total == 2000);
    };
    at_the_end.stop_requested = [&] { return stop; };
    EXPECT_EQ(builder->regular_filter({}, at_the_end).status, run_status::stopped);
    EXPECT_TRUE(stop);
    EXPECT_EQ(result_numbers(), std::vector<int>{5});
    EXPECT_EQ(working_draw_data.RecordCount(), 1);
}

TEST_F(builder_test, a_long_run_reports_progress_up_to_its_total) {
    use_game(7, 0, 9);
    set_draws({{1, 2, 3, 4, 5, 6, 7}});
    add_number_group({9}, {0});
    add_tail_group({0, 1}, {1, 2}, true);
    std::int64_t last_done = 0, last_total = 0;
    run_observer watch;
    watch.progress = [&](std::int64_t d, std::int64_t t) {
        EXPECT_GE(d, last_done);
        last_done = d;
        last_total = t;
    };
    const run_outcome o = builder->regular_filter({}, watch);
    EXPECT_EQ(o.status, run_status::completed);
    EXPECT_EQ(last_total, 10000000);
    EXPECT_EQ(last_done, 10000000);
    // No 9 anywhere, and 0 or 1 occurring as one or two distinct digits.
    std::int64_t expected = 0;
    for (int v = 0; v < 10000000; ++v) {
        int w = v, nines = 0;
        bool zero = false, one = false;
        for (int p = 0; p < 7; ++p, w /= 10) {
            nines += w % 10 == 9;
            zero = zero || w % 10 == 0;
            one = one || w % 10 == 1;
        }
        expected += nines == 0 && (zero || one) ? 1 : 0;
    }
    EXPECT_EQ(o.count, expected);
    EXPECT_EQ(combination_table[1][6], 0);
    EXPECT_EQ(combination_table[static_cast<std::size_t>(o.count)][0], 8);
}

TEST_F(builder_test, the_count_message_names_the_unit_it_reports) {
    EXPECT_EQ(run_count_message(5, std::chrono::microseconds(1234)), "投注结果：共5注  耗时1234微秒");
    set_draws({{1, 2, 3}});
    const auto before = std::chrono::steady_clock::now();
    const run_outcome o = builder->regular_filter({});
    const auto spent = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before);
    EXPECT_LE(o.elapsed, spent);
    EXPECT_GT(o.elapsed.count(), 0);
}

TEST_F(builder_test, a_batch_runs_regular_on_the_first_file_that_exists) {
    std::vector<std::string> log;
    batch_steps steps;
    steps.exists = [](const std::string& f) { return f != "a.zh" && f != "c.zh"; };
    steps.load = [&](const std::string& f) {
        log.push_back("load " + f);
        return true;
    };
    steps.regular = [&] {
        log.push_back("常规过滤");
        return run_status::completed;
    };
    steps.continued = [&] {
        log.push_back("继续过滤");
        return run_status::completed;
    };
    const std::vector<std::string> files{"a.zh", "b.zh", "c.zh", "d.zh"};
    batch_filter(files, steps);
    EXPECT_EQ(log, (std::vector<std::string>{"load b.zh", "常规过滤", "load d.zh", "继续过滤"}));
    EXPECT_EQ(notes_.messages.at(0).text, "批量过滤完毕");
    // A run that does not complete ends the batch.
    log.clear();
    notes_.messages.clear();
    steps.regular = [&] {
        log.push_back("常规过滤");
        return run_status::refused;
    };
    batch_filter(files, steps);
    EXPECT_EQ(log, (std::vector<std::string>{"load b.zh", "常规过滤"}));
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(builder_test, continue_filtering_keeps_the_order_of_the_list) {
    set_draws({{1, 2, 3}});
    set_result_list({987, 5, 555, 123, 50});
    add_number_group({5}, {1});
    builder->continue_filter({});
    EXPECT_EQ(result_numbers(), (std::vector<int>{5, 50}));
}

TEST_F(builder_test, enumeration_seeks_from_any_prefix) {
    const std::vector<std::uint8_t> numbers{0, 1, 2, 3};
    std::vector<int> all, joined;
    enumerate_combinations(numbers, 3, bet_type::zx, {}, [&](const std::uint8_t* t) {
        all.push_back(t[0] * 100 + t[1] * 10 + t[2]);
        return true;
    });
    for (int a = 0; a < 4; ++a)
        for (int b = a; b < 4; ++b) {
            const std::vector<int> prefix{a, b};
            enumerate_combinations(numbers, 3, bet_type::zx, prefix, [&](const std::uint8_t* t) {
                joined.push_back(t[0] * 100 + t[1] * 10 + t[2]);
                return true;
            });
        }
    EXPECT_EQ(all.size(), 20u);
    EXPECT_EQ(joined, all);
}

// ---------------------------------------------------------------- 双色球

using ssq_filter_test = test::ssq_builder_test;

// 形成条件组消除警报 of three alarms as the alarm editor writes them (26
// omitted 21 periods or more, 24 three times in the last 5 periods, a pool
// of two tickets drawn in the last 10 periods), then 常规过滤: the group
// keeps the tickets that fire none of them. The history has no 26 and a 24
// in two of its last four draws, so a ticket passes when it holds 26 and not
// 24 (the pool's tickets hold 24): C(31,5) = 169,911; and the list is that of
// a plain loop judging each alarm from its definition.
TEST_F(ssq_filter_test, an_alarm_clearing_group_keeps_the_tickets_that_fire_no_alarm) {
    std::vector<std::array<int, 6>> draws;
    std::vector<int> pool;
    for (int v = 1; v <= 33; ++v)
        if (v != 24 && v != 26) pool.push_back(v);
    for (int i = 0; i < 30; ++i) {
        std::array<int, 6> d{};
        for (int p = 0; p < 6; ++p) d[static_cast<std::size_t>(p)] = pool[static_cast<std::size_t>((i * 7 + p * 5) % 31)];
        if (i == 26 || i == 28) d[0] = 24;  // draws 27 and 29
        std::sort(d.begin(), d.end());
        ASSERT_EQ(std::adjacent_find(d.begin(), d.end()), d.end());
        draws.push_back(d);
    }
    working_draw_data.Clear(false);
    for (std::size_t i = 0; i < draws.size(); ++i) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, static_cast<std::int32_t>(i + 1));
        for (int p = 0; p < 6; ++p) working_draw_data.SetFieldValue(p + 1, draws[i][static_cast<std::size_t>(p)]);
    }
    working_draw_data.Last();
    builder->ResetConditions();  // every red a candidate
    const std::string reds = "z_num1,z_num2,z_num3,z_num4,z_num5,z_num6,";
    const std::vector<talarminfodata> alarms{
        {"单码报警：26遗漏21期以上", "combine_num_ylz(" + reds + "26)>20", "", false},
        {"单码报警：24在近5期内出现次数=3", "combine_num_cs(" + reds + "24,5,1)=3", "", false},
        {"大底警报：10期内出现次数>0", "count((e_hmzh(0,1,2,3,4,5,24)=6)+(e_hmzh(0,6,7,8,9,10,24)=6),10)>0", "", false},
    };
    condition_group group;
    group.caption = "消除警报";
    group.members = alarm_clearing_members(alarms);
    ASSERT_TRUE(append_condition_group(editable_main_conditions(), group));

    auto holds = [](const std::array<int, 6>& t, int v) { return std::find(t.begin(), t.end(), v) != t.end(); };
    const std::array<int, 6> pool_a{1, 2, 3, 4, 5, 24}, pool_b{6, 7, 8, 9, 10, 24};
    std::vector<combination_entry> expected;
    test::for_each_ssq_ticket([&](const std::array<int, 6>& t) {
        // the ticket stands as draw 31
        int last26 = 0;
        for (std::size_t i = 0; i < draws.size(); ++i)
            if (holds(draws[i], 26)) last26 = static_cast<int>(i + 1);
        const int omission26 = holds(t, 26) ? 0 : 31 - last26;
        int times24 = holds(t, 24) ? 1 : 0;
        for (std::size_t i = 26; i < 30; ++i) times24 += holds(draws[i], 24) ? 1 : 0;
        int pool_drawn = (t == pool_a || t == pool_b) ? 1 : 0;
        for (std::size_t i = 21; i < 30; ++i) pool_drawn += (draws[i] == pool_a || draws[i] == pool_b) ? 1 : 0;
        if (omission26 > 20 || times24 == 3 || pool_drawn > 0) return;
        combination_entry e{};
        for (int p = 0; p < 6; ++p) e[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(t[static_cast<std::size_t>(p)]);
        expected.push_back(e);
    });
    EXPECT_EQ(expected.size(), 169911u);

    const run_outcome o = builder->regular_filter(settings_of(bet_type::z6));
    ASSERT_EQ(o.status, run_status::completed);
    EXPECT_EQ(o.count, 169911);
    EXPECT_EQ(result_entries(), expected);
    EXPECT_EQ(working_draw_data.RecordCount(), 30);
}

}  // namespace
}  // namespace luvaro
