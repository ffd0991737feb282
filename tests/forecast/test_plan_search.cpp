// The formula search of the chase plans: the drawn expressions, random
// formulas from an injected source, the limits, the judged rows against the
// plan run, sorting, the statistics and the library history.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "data/game_table.h"
#include "support/fc3d_history.h"
#include "forecast/chase_plans.h"
#include "forecast/plan_search.h"
#include "indicators/float_formulas.h"
#include "indicators/formula_test_draws.h"

namespace luvaro {
namespace {

// The random formulas pick entries by index, so the order matters as much as the count: moving an
// entry changes what a fixed source or seed produces. The indices checked include both ends and a
// run in the middle, 37 to 39, where pair expressions give way to plain ones.
TEST(plan_search, the_67_expressions_in_order) {
    ASSERT_EQ(search_expressions.size(), 67u);
    EXPECT_EQ(search_expressions[0], "z_num1");
    EXPECT_EQ(search_expressions[4], "z_zxhm");
    EXPECT_EQ(search_expressions[37], "z_hw+z_kd");
    EXPECT_EQ(search_expressions[38], "abs(z_hw-z_kd)");
    EXPECT_EQ(search_expressions[39], "z_hz");
    EXPECT_EQ(search_expressions[66], "z_dhhe");
}

TEST(plan_search, a_formula_from_a_fixed_source_and_the_count_per_part) {
    // A constant source makes every draw alike, so one entry, one constant and the same operators
    // fill all slots: 0.25 * 67 = 16.75 picks entry 16, and 0.25 * 1000 gives 250.
    const uniform_source quarter = [] { return 0.25; };  // entry 16, "*", 250, "+"
    EXPECT_EQ(RandomFormula(10, 1, quarter), "ref(((z_szycgs)*250+(z_szycgs)*250)*((z_szycgs)+250),1)");
    const uniform_source high = [] { return 0.75; };  // entry 50, "/", 750, "-"
    EXPECT_EQ(RandomFormula(10, 1, high), "ref(((z_dzxqdshe)/750-(z_dzxqdshe)/750)/((z_dzxqdshe)-750),1)");
    // 单选大底: 1000 candidates, 100 formulas a part; 直选复式 three parts of 1
    const std::string big = RandomFormula(1000, 1, quarter);
    // 100 formulas need 99 separators; with 10 candidates a part holds a single formula and so no
    // $ at all.
    EXPECT_EQ(std::count(big.begin(), big.end(), '$'), 99);
    const std::string three = RandomFormula(10, 3, quarter);
    EXPECT_EQ(std::count(three.begin(), three.end(), '~'), 2);
    EXPECT_EQ(std::count(three.begin(), three.end(), '$'), 0);
    // The part count follows the number of lists the plan type forecasts.
    EXPECT_EQ(search_parts(plan_kind::direct_compound), 3);
    EXPECT_EQ(search_parts(plan_kind::last_two), 2);
    EXPECT_EQ(search_parts(plan_kind::group_base), 1);
}

TEST(plan_search, a_thousand_seeded_formulas_all_compile) {
    test::use_fc3d_game();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    working_draw_data.Last();
    // The fixed seed makes a failing formula come back on the next run. The engine's sequence is
    // set by the C++ standard but the distribution's is not, so another standard library may draw
    // other formulas.
    std::mt19937_64 engine(20240601);
    const uniform_source u = [&] { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); };
    for (int k = 0; k < 1000; ++k) {
        const std::string f = RandomFormula(10, 1, u);
        EXPECT_NE(compile_float(f), nullptr) << f;
    }
}

TEST(plan_search, limits_accept_and_reject) {
    // One fixed row is judged against limits that each differ from the defaults in one setting, so
    // a wrong verdict points at that setting.
    search_row row;
    row.accuracy = 92.5;
    row.longest_miss = 1;
    row.miss_run = 0;
    row.hit_run = 3;
    row.remaining = 2;
    struct limit_case {
        search_limits limits;
        bool accepted;
    };
    search_limits base;  // 90..100, nothing ticked
    search_limits low = base;
    low.accuracy_from = 93;
    search_limits miss = base;
    // The longest miss is an inclusive maximum: the row's 1 fails a limit of 0 and passes a limit
    // of 1.
    miss.longest_miss_max = 0;
    search_limits miss_ok = base;
    miss_ok.longest_miss_max = 1;
    search_limits hit = base;
    // The ranges are optional and judged only when set. Here the row's 3 lies above 0..1; further
    // down its 2 fits 2..2, as both ends are inclusive, and its current miss run of 0 lies below
    // 1..5.
    hit.hit_run = std::pair{0, 1};
    search_limits left = base;
    left.remaining = std::pair{2, 2};
    search_limits cur_miss = base;
    cur_miss.miss_run = std::pair{1, 5};
    const limit_case cases[] = {{base, true},     {low, false}, {miss, false},    {miss_ok, true},
                                {hit, false},     {left, true}, {cur_miss, false}};
    for (const limit_case& c : cases) EXPECT_EQ(within_limits(row, c.limits), c.accepted);
}

// The limit boxes are read whole: a percentage of 0..100 (a decimal too),
// runs and issues as whole numbers of at least 0, no range the wrong way round.
TEST(plan_search, limit_boxes_are_read_whole_or_refused_naming_the_box) {
    using B = search_limit_box;
    search_limit_texts t;
    // Blanks around a number are ignored, and percentages may have decimals.
    t.accuracy_from = " 87.5 ";
    t.accuracy_to = "100";
    t.miss_run = true;
    t.miss_from = "0";
    t.miss_to = "2";
    t.remaining = false;
    t.remaining_from = "x";  // not ticked: not read
    const auto read = read_search_limits(t);
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(read->accuracy_from, 87.5);
    EXPECT_EQ(read->accuracy_to, 100);
    EXPECT_EQ(read->miss_run, (std::pair<std::int32_t, std::int32_t>{0, 2}));
    // A box that is not ticked yields no limit at all, whatever its text.
    EXPECT_FALSE(read->remaining.has_value());
    EXPECT_FALSE(read->longest_miss_max.has_value());

    struct row {
        const char* what;
        search_limit_texts texts;
        B box;
        const char* message;
    };
    std::vector<row> rows;
    // Changes one or two boxes of otherwise default texts. The defaults must themselves be
    // readable, or the refusal would name some other box.
    const auto with = [](auto change) {
        search_limit_texts x;
        change(x);
        return x;
    };
    // When a range is reversed, the upper box is the one named, though either could be changed.
    rows.push_back({"reversed accuracy", with([](auto& x) { x.accuracy_from = "100"; x.accuracy_to = "90"; }),
                    B::accuracy_to, "计划的正确率的上限（90）小于计划的正确率的下限（100），这样的公式搜索不到，请重新输入。"});
    rows.push_back({"letters", with([](auto& x) { x.accuracy_from = "abc"; }), B::accuracy_from,
                    "计划的正确率的下限必须是0到100之间的数，“abc”不行。"});
    // A blank box is told to be filled in, with a message of its own instead of the one for an
    // unsuitable value.
    rows.push_back({"empty", with([](auto& x) { x.accuracy_to = " "; }), B::accuracy_to, "请输入计划的正确率的上限。"});
    rows.push_back({"negative", with([](auto& x) { x.accuracy_from = "-5"; }), B::accuracy_from,
                    "计划的正确率的下限必须是0到100之间的数，“-5”不行。"});
    rows.push_back({"above 100", with([](auto& x) { x.accuracy_to = "101"; }), B::accuracy_to,
                    "计划的正确率的上限必须是0到100之间的数，“101”不行。"});
    // The whole text must be a number; a reader that stops at the first unusable character would
    // take this as 9.0.
    rows.push_back({"two points", with([](auto& x) { x.accuracy_from = "9.0.1"; }), B::accuracy_from,
                    "计划的正确率的下限必须是0到100之间的数，“9.0.1”不行。"});
    rows.push_back({"full-width", with([](auto& x) { x.accuracy_from = "９０"; }), B::accuracy_from,
                    "计划的正确率的下限必须是0到100之间的数，“９０”不行。"});
    rows.push_back({"longest miss", with([](auto& x) { x.longest_miss = true; x.longest_miss_max = "-1"; }),
                    B::longest_miss, "计划的最大连错必须是不小于0的整数，“-1”不行。"});
    rows.push_back({"hit run decimal", with([](auto& x) { x.hit_run = true; x.hit_from = "1.5"; }), B::hit_from,
                    "计划的当前连对的下限必须是不小于0的整数，“1.5”不行。"});
    rows.push_back({"remaining reversed", with([](auto& x) { x.remaining = true; x.remaining_from = "5"; x.remaining_to = "2"; }),
                    B::remaining_to, "计划的剩余期数的上限（2）小于计划的剩余期数的下限（5），这样的公式搜索不到，请重新输入。"});
    // The value does not fit the std::int32_t of the limits, whose largest is 2147483647, and must
    // be refused rather than wrapped or cut.
    rows.push_back({"huge", with([](auto& x) { x.miss_run = true; x.miss_to = "99999999999"; }), B::miss_to,
                    "计划的当前连错的上限必须是不小于0的整数，“99999999999”不行。"});
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto l = read_search_limits(r.texts);
        ASSERT_FALSE(l.has_value());
        EXPECT_EQ(l.error().box, r.box);
        EXPECT_EQ(l.error().message, r.message);
    }
    // one value at both ends is a range
    EXPECT_TRUE(read_search_limits(with([](auto& x) { x.accuracy_from = "100"; x.accuracy_to = "100.0"; })).has_value());
}

TEST(plan_search, rows_sort_up_down_up_and_the_statistics_count_digits) {
    std::vector<search_row> rows(3);
    rows[0].accuracy = 95, rows[0].plan = "381";
    rows[1].accuracy = 100, rows[1].plan = "012";
    rows[2].accuracy = 92.5, rows[2].plan = "119";
    // Column 1 is the accuracy and the last argument asks for falling order: 92.5, 95, 100 puts
    // 119 first and 012 last.
    sort_search_rows(rows, 1, false);
    EXPECT_EQ(rows[0].plan, "119");
    EXPECT_EQ(rows[2].plan, "012");
    sort_search_rows(rows, 1, true);
    EXPECT_EQ(rows[0].plan, "012");
    // Column 9 is the plan text. This order also decides the listing in the statistics below, so
    // it must be the last sort.
    sort_search_rows(rows, 9, false);  // as text
    EXPECT_EQ(rows[0].plan, "012");
    EXPECT_EQ(rows[2].plan, "381");
    const std::vector<std::string> lines = search_statistics(rows);
    // A heading, one line for each digit, a blank line with a second heading, then one line for
    // each row.
    ASSERT_EQ(lines.size(), 1u + 10u + 2u + 3u);
    EXPECT_EQ(lines[0], "统计结果：");
    // Digit d stands at index d + 1, after the heading. Occurrences are counted, not rows, so 119
    // adds two to digit 1.
    EXPECT_EQ(lines[1], "数字 0 出现 1 次");
    EXPECT_EQ(lines[2], "数字 1 出现 4 次");  // 012, 119 (two), 381
    EXPECT_EQ(lines[10], "数字 9 出现 1 次");
    EXPECT_EQ(lines[11], "");
    EXPECT_EQ(lines[12], "输出公式结果：");
    EXPECT_EQ(lines[13], "012");
}

// Adds nothing of its own; it gives these tests the base fixture's set-up and clean-up and its
// set_draws.
class plan_search_history_test : public test::formula_draws_test {};

TEST_F(plan_search_history_test, a_judged_row_equals_the_plan_run_and_a_stop_ends_the_search) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    plan_run_settings s;
    s.type = "不定位胆码";
    s.number_count = 3;
    s.cycle = 2;
    s.issue_count = 40;
    s.game_name = "福彩3D";
    const std::string formula = "ref(((z_hz)*3.5+(z_kd)*17)*((z_num1)+9),1)";
    const std::optional<search_row> row = judge_formula(s, formula);
    ASSERT_TRUE(row);
    // The formula goes into a copy, so s stays without one for the searches further down, which
    // make their own.
    plan_run_settings plain = s;
    plain.formula = formula;
    plain.shorten = false;
    const plan_run_result run = RunPlan(plain);
    EXPECT_EQ(row->plans, run.plans);
    EXPECT_EQ(row->errors, run.errors);
    // Without this, two empty replays would agree on everything above and prove nothing.
    EXPECT_GT(row->plans, 0);
    EXPECT_EQ(row->longest_hit, run.longest_hit_run);
    EXPECT_EQ(row->miss_run, run.miss_run);
    // The row's percentage must be the one the report prints, so the expected value is read back
    // from the report's own text.
    EXPECT_DOUBLE_EQ(row->accuracy, std::stod(accuracy_rate_text(run.plans, run.errors)));
    // the running line of the report ends with the plan text in brackets
    const std::string& running = run.lines[run.lines.size() - 6];
    EXPECT_NE(running.find("【" + row->plan + "】"), std::string::npos) << running;
    // With a cycle of 2 the running plan has one or two issues left, never none.
    EXPECT_GE(row->remaining, 1);
    EXPECT_LE(row->remaining, 2);

    // the history text
    working_draw_data.Last();
    const std::int32_t last = working_draw_data.FieldValue(0);
    // Record numbers start at 1, so the records from RecordCount() - 9 to the last are ten, both
    // ends included, matching the 共10期 in the text. The last issue is read before the cursor
    // moves.
    working_draw_data.SetRecNo(working_draw_data.RecordCount() - 9);
    const std::int32_t start = working_draw_data.FieldValue(0);
    search_row h;
    h.plans = 5, h.errors = 1, h.accuracy = 80, h.remaining = 1, h.longest_miss = 1, h.miss_run = 0, h.longest_hit = 3, h.hit_run = 2;
    EXPECT_EQ(search_row_history(h, std::to_string(start)),
              "从" + std::to_string(start) + "期到" + std::to_string(last) +
                  "期（共10期）的统计结果：当前共有5个计划，其中错误1个，正确率：80%，剩余期数1期，最大连错1个,当前连错0个,最大连对3个，当前连对2个。");

    // a stop asked before the sixth try
    std::mt19937_64 engine(7);
    const uniform_source u = [&] { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); };
    search_limits never;
    // No accuracy exceeds 100, so no row can be accepted and only the callback ends the search.
    never.accuracy_from = 101;
    // The callback gets the tries made so far and returns false to stop: after the fifth try 5 < 5
    // fails, so the count stays at 5.
    const plan_search_outcome out = SearchFormulas(s, never, 1, u, [](std::int64_t tries, std::size_t) { return tries < 5; });
    EXPECT_TRUE(out.stopped);
    EXPECT_EQ(out.tries, 5);
    EXPECT_TRUE(out.rows.empty());
    // accepting everything finds the wanted count
    search_limits all;
    all.accuracy_from = 0;
    // An empty callback is allowed; the search then ends on reaching the three wanted rows, which
    // does not count as stopped.
    const plan_search_outcome found = SearchFormulas(s, all, 3, u, {});
    EXPECT_EQ(found.rows.size(), 3u);
    EXPECT_FALSE(found.stopped);
}

TEST_F(plan_search_history_test, a_replay_without_a_completed_plan_is_rejected_not_divided_by_zero) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    plan_run_settings s;
    s.type = "不定位胆码";
    s.number_count = 1;
    // With no plan completed there is no accuracy to work out, so judge_formula must return
    // nothing instead of a row.
    s.cycle = 5;  // no cycle of five ends in two draws
    s.issue_count = 20;
    s.game_name = "福彩3D";
    EXPECT_FALSE(judge_formula(s, "7"));
    search_limits all;
    all.accuracy_from = 0;
    // The limits admit any accuracy, yet no try yields a row to admit, so the one wanted row is
    // never reached and the callback has to end the loop.
    const plan_search_outcome out = SearchFormulas(s, all, 1, [] { return 0.5; }, [](std::int64_t t, std::size_t) { return t < 3; });
    EXPECT_TRUE(out.rows.empty());
    EXPECT_TRUE(out.stopped);
}

}  // namespace
}  // namespace luvaro
