// The two-zone pages' core: the extra-number filter, the pair filter, the
// matching, the prize check, the print lines and the four files, on small
// hand-made histories and on the shipped 双色球 history.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numeric>
#include <sstream>

#include "builder_fixture.h"
#include "combination/condition_tables_edit.h"
#include "combination/two_zone.h"
#include "platform/errors.h"

namespace luvaro::test {
namespace {

// Checks the blue and pair filters, the matching of main sets with extra numbers, the prize levels
// and the condition and result files against hand-worked values and plain loops. The fixture sets
// the global game layout and fills the shared working_draw_data; a condition struct then goes
// through a filter run that reads this history. Custom formula rows come in beside the struct,
// from table 1 for blues and table 2 for pairs, and stay there until a test sets the count to 0. A
// filter run has to leave the record count and the cursor as it found them, even when it throws.
class two_zone_test : public builder_test {
protected:
    // 6 of 1..33 plus `extras` of 1..top, with draws whose extra numbers are given.
    void use_lotto(std::int32_t extras, std::int32_t top, std::vector<std::int32_t> previous_extras) {
        // The extra range sits in globals rather than in the condition struct, so a test can
        // change extra_max between two runs and keep the same history.
        use_game(6, 1, 33, extras);
        extra_min = 1;
        extra_max = top;
        working_draw_data.Clear(false);
        std::int32_t issue = 0;
        for (std::int32_t x : previous_extras) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, ++issue);
            // The main numbers are 5, 10, 15, 20, 25, 30 in each draw, so any difference between
            // draws comes from the extra numbers alone.
            for (int p = 1; p <= 6; ++p) working_draw_data.SetFieldValue(p, p * 5);
            working_draw_data.SetFieldValue(7, x);
            // The second extra number is one above the first, which keeps the pair ascending: a
            // given 3 is stored as 3 and 4. The given value must therefore stay below `top`.
            if (extras == 2) working_draw_data.SetFieldValue(8, x + 1);
        }
        working_draw_data.Last();
    }
    // Both ends are included: range(9, 16) has 16 - 9 + 1 = 8 numbers. The size is computed
    // unsigned, so b must not be less than a - 1.
    static std::vector<std::int32_t> range(std::int32_t a, std::int32_t b) {
        std::vector<std::int32_t> v(static_cast<std::size_t>(b - a + 1));
        std::iota(v.begin(), v.end(), a);
        return v;
    }
    // Runs the filter and checks that count and cursor come back unchanged. The status is dropped,
    // so a test that expects a refusal calls run_blue_filter itself.
    std::vector<std::int32_t> run_blue(const blue_conditions& c) {
        const std::int32_t count = working_draw_data.RecordCount(), at = working_draw_data.RecNo();
        blue_outcome o = run_blue_filter(c, fqgl_selfzb1);
        EXPECT_EQ(working_draw_data.RecordCount(), count);
        EXPECT_EQ(working_draw_data.RecNo(), at);
        return o.passing;
    }
};

TEST_F(two_zone_test, blue_fixed_conditions_keep_the_hand_worked_numbers) {
    // The two draws differ so that a condition on the previous draw shows which one it reads: a
    // distance of 1 gives 6 and 8 from the 7, but would give 2 and 4 from the 3.
    use_lotto(1, 16, {3, 7});
    blue_conditions c;
    EXPECT_EQ(run_blue(c), range(1, 16));
    c.half.on = true;
    EXPECT_EQ(run_blue(c), range(1, 8));
    c.half_item = 1;
    EXPECT_EQ(run_blue(c), range(9, 16));
    // An odd top tests where the halves meet. 15 / 2 is 7 in whole numbers, so the small half is 1
    // to 7 and the middle number 8 belongs to the large half.
    extra_max = 15;
    EXPECT_EQ(run_blue(c), range(8, 15));
    c.half_item = 0;
    EXPECT_EQ(run_blue(c), range(1, 7));
    extra_max = 16;
    c = {};
    c.prime.on = true;
    // The number 1 counts as prime here, against the mathematical definition, and so it is missing
    // from the composite list below.
    EXPECT_EQ(run_blue(c), (std::vector<std::int32_t>{1, 2, 3, 5, 7, 11, 13}));
    c.prime_item = 1;
    EXPECT_EQ(run_blue(c), (std::vector<std::int32_t>{4, 6, 8, 9, 10, 12, 14, 15, 16}));
    c = {};
    c.listed[0].on = true;  // 除三余数 without values filters nothing
    EXPECT_EQ(run_blue(c), range(1, 16));
    c.lists[0] = {2};
    EXPECT_EQ(run_blue(c), (std::vector<std::int32_t>{2, 5, 8, 11, 14}));
    c = {};
    c.listed[3].on = true;  // 绝对振幅 against the previous draw's 7
    c.lists[3] = {1};
    EXPECT_EQ(run_blue(c), (std::vector<std::int32_t>{6, 8}));
}

TEST_F(two_zone_test, blue_means_round_in_tenths_and_divide_by_the_draws_summed) {
    use_lotto(1, 16, {7});
    blue_conditions c;
    c.means[0].on = true;  // 二期均值: (7 + n) / 2
    c.mean_from[0] = "7.5";
    c.mean_to[0] = "8";
    // 8 gives 15 / 2 = 7.5 and 9 gives 16 / 2 = 8.0, so both bounds are inclusive; 7 gives 7.0 and
    // 10 gives 8.5, which fall outside.
    EXPECT_EQ(run_blue(c), (std::vector<std::int32_t>{8, 9}));
    c.mean_from[0] = "7.6";
    EXPECT_EQ(run_blue(c), (std::vector<std::int32_t>{9}));
    // 7/3 reads 2.3 and passes 2.3 to 2.3.
    const std::vector<std::int32_t> prev{3, 2};
    // The three numbers are 3, 2 and the candidate 2. Comparing doubles exactly works because the
    // mean is already rounded to tenths and so equals the literal.
    EXPECT_EQ(extra_mean(prev, 2, 3), 2.3);
    // 十期均值 on one earlier draw divides by two draws, not by ten.
    EXPECT_EQ(extra_mean(std::vector<std::int32_t>{7}, 8, 10), 7.5);
    // With no earlier draw the candidate is the only number summed, so its mean is itself.
    EXPECT_EQ(extra_mean({}, 5, 10), 5.0);
    // Halves to even in tenths: (1 + 2 + 2 + 2) / 4 = 1.75 -> 1.8; 0.25 -> 0.2.
    EXPECT_EQ(extra_mean(std::vector<std::int32_t>{1, 2, 2}, 2, 4), 1.8);
    // A bound that is no number is refused before the run.
    c.mean_from[0] = " ";
    // Called directly because the status matters. The first mean is still ticked, so its blank
    // lower bound has to be read.
    const blue_outcome o = run_blue_filter(c, fqgl_selfzb1);
    EXPECT_EQ(o.status, zone_run_status::refused);
    ASSERT_FALSE(notes_.messages.empty());
}

TEST_F(two_zone_test, blue_total_tolerance_counts_tolerated_failures) {
    use_lotto(1, 16, {3});
    blue_conditions c;
    c.odd_even = {true, true};  // 奇数, tolerant
    c.half = {true, true};      // 小数区, tolerant: 10, 12, 14, 16 fail both
    // While the total is off, a tolerant condition that fails excludes nothing, so all sixteen
    // numbers stay.
    EXPECT_EQ(run_blue(c), range(1, 16));
    // With the total on, a number passes when its count of tolerated failures lies within the two
    // bounds. 9 is odd but large, one failure, and stays; 10 is even and large, two failures, and
    // goes.
    c.total_on = true;
    c.total_from = 0;
    c.total_to = 1;
    EXPECT_EQ(run_blue(c), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 15}));
    c.total_from = 2;
    c.total_to = 3;
    EXPECT_EQ(run_blue(c), (std::vector<std::int32_t>{10, 12, 14, 16}));
    // Only two tolerant conditions are ticked, so no number can reach three failures and the
    // result is empty.
    c.total_from = 3;
    EXPECT_TRUE(run_blue(c).empty());
    // Untolerated failure still excludes.
    c = {};
    c.odd_even.on = true;
    c.odd_even_item = 1;
    EXPECT_EQ(run_blue(c), (std::vector<std::int32_t>{2, 4, 6, 8, 10, 12, 14, 16}));
}

// A blue condition ticked without values passes all sixteen blues: the run
// names it first instead of passing them in silence (a ticked 遗漏值 with an
// empty list, a custom row without values), and says nothing when every
// ticked condition has its values.
TEST_F(two_zone_test, blue_conditions_ticked_without_values_are_named_before_the_run) {
    use_lotto(1, 16, {3, 7});
    blue_conditions c;
    c.listed[4].on = true;  // 遗漏值
    c.listed[1].on = true;  // 除四余数, with its values
    // These are all the remainders of a division by four, so this condition passes each number.
    // The full result below then shows that the two conditions without values were ignored.
    c.lists[1] = {0, 1, 2, 3};
    ASSERT_TRUE(append_formula_condition(editable_extra_conditions(1), {"尾", "f_num1%10", false, std::vector<std::int32_t>{1}}));
    editable_extra_conditions(1).row(1).value_count = 0;  // as an older condition file leaves it
    notes_.messages.clear();
    EXPECT_EQ(run_blue(c), range(1, 16));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "以下蓝号条件已勾选但尚未取值，过滤时将被忽略：遗漏值、自定义指标条件第1条(尾)");

    // Removes the custom row and gives the other condition a value, so nothing ticked is left
    // without values. The message list is emptied first because it keeps the text of the run
    // before.
    editable_extra_conditions(1).count = 0;
    c.lists[4] = {0};
    notes_.messages.clear();
    run_blue(c);
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(two_zone_test, blue_custom_rows_prediction_row_and_bad_formula) {
    use_lotto(1, 16, {3, 4});
    ASSERT_TRUE(append_formula_condition(editable_extra_conditions(1), {"尾", "f_num1%10", false, std::vector<std::int32_t>{1}}));
    blue_conditions c;
    // No fixed condition is ticked, so the custom row works alone: 1 and 11 are the numbers up to
    // 16 whose last digit is 1.
    EXPECT_EQ(run_blue(c), (std::vector<std::int32_t>{1, 11}));
    // A row that does not compile: message, nothing run, history untouched.
    ASSERT_TRUE(append_formula_condition(editable_extra_conditions(1), {"坏", "f_num1+(", false, std::vector<std::int32_t>{1}}));
    // The first row is still valid, so the 2 in the message is the position of the bad row,
    // counted from 1.
    const blue_outcome bad = run_blue_filter(c, fqgl_selfzb1);
    EXPECT_EQ(bad.status, zone_run_status::refused);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "第2条自定义指标有误,请修正好");
    EXPECT_EQ(working_draw_data.RecordCount(), 2);
    // A prediction row is removed with the message; nothing filtered.
    editable_extra_conditions(1).count = 0;
    // The issue number 2111111111 marks a record as a prediction row. The custom rows were dropped
    // before this, so the bad formula cannot be what stops the run.
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 2111111111);
    const blue_outcome removed = run_blue_filter(c, fqgl_selfzb1);
    EXPECT_EQ(removed.status, zone_run_status::prediction_removed);
    EXPECT_EQ(working_draw_data.RecordCount(), 2);
    EXPECT_EQ(notes_.messages.back().text,
              "由于你未清除预测区，可能导至条件设置不对，现已将预测区清除，请重新设置条件，然后开始筛选。");
}

TEST_F(two_zone_test, pairs_around_dan_numbers) {
    secondary_conditions c;
    // The tables are indexed by the number itself, so entry 0 stands for no number.
    for (int n = 1; n <= 5; ++n) c.candidates[static_cast<std::size_t>(n)] = true;
    EXPECT_EQ(secondary_pairs(c, 12), (std::vector<extra_entry>{{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 3}, {2, 4},
                                                                {2, 5}, {3, 4}, {3, 5}, {4, 5}}));
    c.dan[3] = true;
    // With one dan number each pair must contain it, so the ten pairs shrink to the four that join
    // 3 with another candidate.
    EXPECT_EQ(secondary_pairs(c, 12), (std::vector<extra_entry>{{1, 3}, {2, 3}, {3, 4}, {3, 5}}));
    // 7 is not among the candidates and still counts. Two dan numbers fill the pair, which leaves
    // 3-7 as the only result.
    c.dan[7] = true;
    EXPECT_EQ(secondary_pairs(c, 12), (std::vector<extra_entry>{{3, 7}}));
    secondary_conditions all;
    // This also sets entry 0, yet the count is 49 * 48 / 2 = 1176, so entry 0 must not form pairs.
    all.candidates.fill(true);
    EXPECT_EQ(secondary_pairs(all, 49).size(), 1176u);
}

TEST_F(two_zone_test, pair_filter_tests_each_pair_at_the_extra_fields) {
    use_lotto(2, 12, {3, 5});
    secondary_conditions c;
    for (int n = 1; n <= 5; ++n) c.candidates[static_cast<std::size_t>(n)] = true;
    const std::int32_t count = working_draw_data.RecordCount();
    // Nothing is ticked yet, so the run returns all 5 * 4 / 2 = 10 pairs of the candidates. This
    // is the number that the last check comes back to.
    EXPECT_EQ(run_secondary_filter(c, fqgl_selfzb2).passing.size(), 10u);
    c.listed[4].on = true;  // 副区差值 {1}
    c.lists[4] = {1};
    EXPECT_EQ(run_secondary_filter(c, fqgl_selfzb2).passing,
              (std::vector<extra_entry>{{1, 2}, {2, 3}, {3, 4}, {4, 5}}));
    // 副区和值 {5} tolerant, 差值 {1} tolerant: 1-3 fails both, 1-2 only the
    // sum, 2-3 neither.
    c.listed[4].tolerant = true;
    c.listed[3] = {true, true};
    c.lists[3] = {5};
    c.total_on = true;
    c.total_from = 0;
    c.total_to = 1;
    const auto passing = run_secondary_filter(c, fqgl_selfzb2).passing;
    EXPECT_EQ(std::count(passing.begin(), passing.end(), extra_entry{1, 3}), 0);
    EXPECT_EQ(std::count(passing.begin(), passing.end(), extra_entry{1, 2}), 1);
    EXPECT_EQ(std::count(passing.begin(), passing.end(), extra_entry{2, 3}), 1);
    c.total_from = 2;
    c.total_to = 2;
    // Sum 5 holds for 1-4 and 2-3, difference 1 for 1-2, 2-3, 3-4 and 4-5. These are five
    // different pairs, so the other five of the ten fail both conditions.
    EXPECT_EQ(run_secondary_filter(c, fqgl_selfzb2).passing,
              (std::vector<extra_entry>{{1, 3}, {1, 5}, {2, 4}, {2, 5}, {3, 5}}));
    // Without the total the two tolerant conditions no longer exclude anything, and all ten pairs
    // return.
    c.total_on = false;
    EXPECT_EQ(run_secondary_filter(c, fqgl_selfzb2).passing.size(), 10u);
    EXPECT_EQ(working_draw_data.RecordCount(), count);
}

// Makes n rows that can be told apart by their first number, which runs from 1 to 200 and starts
// again so that it fits in a byte. The rows are not valid bets, since the first number may repeat
// another or exceed 33, so they suit only the matching, not the prize check.
std::vector<std::array<std::uint8_t, 8>> mains(int n) {
    std::vector<std::array<std::uint8_t, 8>> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i % 200 + 1), 2, 3, 4, 5, 6};
    return v;
}

TEST_F(two_zone_test, matching_styles_and_limits) {
    std::mt19937_64 rng(7);
    const std::vector<extra_entry> four{{1, 0}, {2, 0}, {3, 0}, {4, 0}};
    std::vector<two_zone_row> out;
    ASSERT_TRUE(match_two_zone(mains(30), four, match_style::in_turn, 6, 1, rng, out, "蓝号"));
    ASSERT_EQ(out.size(), 30u);
    // Index 6 is the first place after the six main numbers. The four extras go round in turn, so
    // rows 0, 4 and 8 all get 1.
    for (std::size_t i = 0; i < 30; ++i) EXPECT_EQ(out[i].numbers[6], i % 4 + 1) << i;
    ASSERT_TRUE(match_two_zone(mains(30), four, match_style::every_pair, 6, 1, rng, out, "蓝号"));
    // 30 main rows times 4 extras. The extra changes fastest: rows 0 to 3 hold the first main row
    // with 1 to 4, and row 4 starts the second main row.
    ASSERT_EQ(out.size(), 120u);
    EXPECT_EQ(out[3].numbers[0], 1);
    EXPECT_EQ(out[3].numbers[6], 4);
    EXPECT_EQ(out[4].numbers[0], 2);
    const std::vector<extra_entry> three{{1, 0}, {2, 0}, {3, 0}};
    ASSERT_TRUE(match_two_zone(mains(20000), three, match_style::random, 6, 1, rng, out, "蓝号"));
    // Random matching gives each main row one extra number, so the row count stays that of the
    // main rows. Only the count is checked, not which numbers were drawn.
    EXPECT_EQ(out.size(), 20000u);
    // The limit applies to the rows produced: 20000 * 3 = 60000 is over 50000, though the same
    // lists passed above with one extra per row.
    EXPECT_FALSE(match_two_zone(mains(20000), three, match_style::every_pair, 6, 1, rng, out, "蓝号"));
    // Matching in turn makes one row per main row, so 50001 main rows are one too many by
    // themselves.
    EXPECT_FALSE(match_two_zone(mains(50001), three, match_style::in_turn, 6, 1, rng, out, "蓝号"));
    EXPECT_EQ(notes_.messages.back().text, "双区组合后得到的注数不能超过50000条，请缩小过滤范围");
    // An empty extra list is refused. The caption passed as the last argument is what the message
    // names.
    EXPECT_FALSE(match_two_zone(mains(3), {}, match_style::in_turn, 6, 1, rng, out, "蓝号"));
    EXPECT_EQ(notes_.messages.back().text, "蓝号没有过滤结果，请先得出蓝号过滤结果");
}

TEST_F(two_zone_test, prize_check_levels_order_and_refusals) {
    drawn_numbers d;
    ASSERT_TRUE(parse_drawn_numbers("01-05-12-20-28-33", "09", 6, 1, 1, 33, 1, 16, d));
    auto row = [](std::array<int, 7> n) {
        two_zone_row r;
        for (std::size_t i = 0; i < 7; ++i) r.numbers[i] = static_cast<std::uint8_t>(n[i]);
        r.status = 3;  // stale status must not survive
        return r;
    };
    std::vector<two_zone_row> rows{row({1, 2, 3, 4, 6, 7, 10}),      // 3+0? no: 1 hit -> 0
                                   row({1, 2, 3, 4, 6, 7, 9}),       // 1+1 -> 六等奖
                                   row({1, 5, 12, 20, 28, 2, 9}),    // 5+1 -> 三等奖
                                   row({1, 5, 12, 2, 3, 4, 10}),     // 3+0 -> 未中奖
                                   row({1, 5, 3, 4, 6, 7, 9}),       // 2+1 -> 六等奖
                                   row({1, 5, 12, 20, 28, 33, 9})};  // 6+1 -> 一等奖
    // Writes the level into each row, sorts the rows in place and returns the counts by level,
    // where index 0 means no prize. The summary prints that entry last.
    const auto counts = check_prizes(rows, d, 6, 1);
    std::vector<int> status;
    for (const auto& r : rows) status.push_back(r.status);
    // Rows are ordered from the first prize down, with the rows that won nothing at the end
    // although their status 0 is the smallest value. Rows of equal level keep their earlier order.
    EXPECT_EQ(status, (std::vector<int>{1, 3, 6, 6, 0, 0}));
    EXPECT_EQ(rows[2].numbers[1], 2);  // the earlier 六等奖 row stays first
    EXPECT_EQ(rows[4].numbers[6], 10);
    EXPECT_EQ(prize_summary(counts), "一等奖:1个;二等奖:0个;三等奖:1个;四等奖:0个;五等奖:0个;六等奖:2个;未中奖:2个");
    // Parts outside the range, or not numbers, and other layouts are refused.
    EXPECT_FALSE(parse_drawn_numbers("01-05-12-20-28-34", "09", 6, 1, 1, 33, 1, 16, d));
    EXPECT_FALSE(parse_drawn_numbers("01-05-12-20-28-a", "09", 6, 1, 1, 33, 1, 16, d));
    EXPECT_FALSE(parse_drawn_numbers("01-05-12-20-28", "09", 5, 2, 1, 35, 1, 12, d));
    // A draw that repeats a main number is refused as an out-of-range one is:
    // judged, 01 02 03 04 05 06 + 01 would count six hits against it.
    notes_.messages.clear();
    EXPECT_FALSE(parse_drawn_numbers("01-01-02-03-04-05", "01", 6, 1, 1, 33, 1, 16, d));
    ASSERT_EQ(notes_.messages.size(), 1U);
    EXPECT_EQ(notes_.messages[0].text, "开奖号码不能重复，请重新输入。");
    // The repeated 33 stands first and last, so comparing only neighbours in the typed order would
    // miss it.
    EXPECT_FALSE(parse_drawn_numbers("33-05-12-20-28-33", "09", 6, 1, 1, 33, 1, 16, d));
}

// A bet typed by hand is a set in each zone: numbers of the zone's range,
// as many as the zone holds, none twice; kept ascending. The refusal names
// the zone's box and caption.
TEST_F(two_zone_test, a_typed_bet_is_taken_whole_or_refused_at_its_zone) {
    struct typed {
        const char* main;
        const char* extra;
        std::int32_t p, e, extra_hi;
        drawn_box box;
        const char* message;
        std::vector<int> numbers;  // main then extra, as stored
    };
    const std::string range = "：必须是6个01到33之间的号码，用“-”分隔，请重新输入。";
    // A null message stands for the range refusal of the main zone, which several cases share. An
    // empty one means the bet was taken, and only those cases list the stored numbers.
    const typed cases[] = {
        {"05-05-30-12-01-02", "07", 6, 1, 16, drawn_box::main, "红号：号码不能重复，请重新输入。", {}},
        {"33-05-12-20-28-33", "09", 6, 1, 16, drawn_box::main, "红号：号码不能重复，请重新输入。", {}},
        {"01-05-12-20-28-34", "09", 6, 1, 16, drawn_box::main, nullptr, {}},
        {"00-05-12-20-28-33", "09", 6, 1, 16, drawn_box::main, nullptr, {}},
        {"01-05-12-20-28", "09", 6, 1, 16, drawn_box::main, nullptr, {}},
        {"01-05-12-20-28-3x", "09", 6, 1, 16, drawn_box::main, nullptr, {}},
        {"05-30-12-01-02-03", "17", 6, 1, 16, drawn_box::extra, "蓝号：必须是1个01到16之间的号码，用“-”分隔，请重新输入。", {}},
        {"05-30-12-01-02-03", "", 6, 1, 16, drawn_box::extra, "蓝号：必须是1个01到16之间的号码，用“-”分隔，请重新输入。", {}},
        // taken: the reds ascending, the blue after them
        {"05-30-12-01-02-03", "07", 6, 1, 16, drawn_box::none, "", {1, 2, 3, 5, 12, 30, 7}},
        {" 33 - 1-2-3-4-5", "16", 6, 1, 16, drawn_box::none, "", {1, 2, 3, 4, 5, 33, 16}},
        // two extra numbers alone (副区), a pair ascending and never repeated
        {"", "07-07", 0, 2, 12, drawn_box::extra, "蓝号：号码不能重复，请重新输入。", {}},
        {"", "11-02", 0, 2, 12, drawn_box::none, "", {2, 11}},
        {"", "02-13", 0, 2, 12, drawn_box::extra, "蓝号：必须是2个01到12之间的号码，用“-”分隔，请重新输入。", {}},
    };
    for (const typed& c : cases) {
        SCOPED_TRACE(std::string(c.main) + " + " + c.extra);
        // With p = 0 only the extra box is read, and the pair is stored from index 0: 11-02
        // becomes 2, 11.
        const typed_bet b = read_typed_bet(c.main, c.extra, c.p, c.e, 1, 33, 1, c.extra_hi, "红号", "蓝号");
        EXPECT_EQ(b.box, c.box);
        EXPECT_EQ(b.message, c.message != nullptr ? std::string(c.message) : "红号" + range);
        if (!c.numbers.empty()) {
            // Compares only as many entries as the case lists, because the row has a fixed size
            // and is longer than a pair.
            std::vector<int> stored(b.row.numbers.begin(), b.row.numbers.begin() + static_cast<std::ptrdiff_t>(c.numbers.size()));
            EXPECT_EQ(stored, c.numbers);
            EXPECT_EQ(b.row.status, 0);
        }
    }
}

TEST_F(two_zone_test, random_bets_and_print_line) {
    std::mt19937_64 rng(11);
    const auto bets = random_two_zone_bets(10, 5, 2, 35, 12, rng);
    ASSERT_EQ(bets.size(), 10u);
    for (const auto& b : bets) {
        for (int k = 0; k < 5; ++k) {
            EXPECT_GE(b.numbers[static_cast<std::size_t>(k)], 1);
            EXPECT_LE(b.numbers[static_cast<std::size_t>(k)], 35);
            if (k > 0) {
                // Strictly less proves two things at once: the numbers ascend and none occurs
                // twice.
                EXPECT_LT(b.numbers[static_cast<std::size_t>(k - 1)], b.numbers[static_cast<std::size_t>(k)]);
            }
        }
        EXPECT_GE(b.numbers[5], 1);
        // Together with the lower bound on the first extra and the upper bound on the second, this
        // keeps both within 1 to 12.
        EXPECT_LT(b.numbers[5], b.numbers[6]);
        EXPECT_LE(b.numbers[6], 12);
        EXPECT_EQ(b.status, 0);
    }
    two_zone_row r;
    r.numbers = {1, 5, 12, 20, 28, 33, 9};
    EXPECT_EQ(two_zone_print_line(r, 6, 1, "", ":"), "010512202833:09");
    // The same row is read as 5 + 2, so 33 now opens the extra zone. The line follows the stored
    // order and does not sort, which is why 33 comes before 09.
    EXPECT_EQ(two_zone_print_line(r, 5, 2, ",", "+"), "01,05,12,20,28+33,09");
}

TEST_F(two_zone_test, blue_file_is_byte_exact_and_loads_back) {
    blue_conditions c;
    c.odd_even.on = true;
    c.odd_even_item = 1;
    c.means[1].on = true;
    c.mean_from[1] = "7.5";
    c.mean_to[1] = "9";
    const std::string bytes = encode_blue_conditions(c, fqgl_selfzb1);
    // The file is a run of fixed records of 8643 bytes, so a field is found at record * 8643 +
    // offset. All fifteen records are written, ticked or not.
    ASSERT_EQ(bytes.size(), 15u * 8643u);
    EXPECT_EQ(bytes.size(), 129645u);
    // Hand-made: record 1 flag -1 at 411, item 1 at 419, tolerance 0.
    auto i32 = [&](std::size_t at) {
        // Each byte goes through unsigned char first. Where char is signed, a byte such as FF
        // would otherwise widen to a negative value and spoil the higher bytes.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
                                         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
                                         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
                                         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24);
    };
    // A ticked condition is stored as -1, not 1. The next record, whose condition is not ticked,
    // holds 0 at the same offset.
    EXPECT_EQ(i32(411), -1);
    EXPECT_EQ(i32(419), 1);
    EXPECT_EQ(i32(8643 + 411), 0);
    EXPECT_EQ(i32(13 * 8643 + 423), 3);    // 总容错 to, always written
    EXPECT_EQ(i32(14 * 8643 + 407), 0);    // custom count
    // 7.5 as a little-endian double: 00 00 00 00 00 00 1E 40.
    EXPECT_EQ(bytes.substr(9 * 8643 + 8623, 8), std::string("\0\0\0\0\0\0\x1e\x40", 8));
    blue_conditions back;
    back.half.on = true;  // what loading replaces
    ASSERT_TRUE(decode_blue_conditions(bytes, back, editable_extra_conditions(1)));
    EXPECT_TRUE(back.odd_even.on);
    EXPECT_EQ(back.odd_even_item, 1);
    EXPECT_FALSE(back.half.on);
    // The bounds go through a double in the file and must return as the short text that was typed,
    // 9 and not 9.0.
    EXPECT_EQ(back.mean_from[1], "7.5");
    EXPECT_EQ(back.mean_to[1], "9");
}

TEST_F(two_zone_test, long_code_is_cut_into_records_and_bad_files_change_nothing) {
    // 450 characters: ten-character pieces, records of 200, 200, 50.
    std::string code;
    for (int i = 0; i < 45; ++i) code += "f_num1+00+";
    // The third member makes the row tolerant, which shows up again in the text line of the loaded
    // row.
    ASSERT_TRUE(append_formula_condition(editable_extra_conditions(2), {"和值", code, true, std::vector<std::int32_t>{1, 2}}));
    secondary_conditions c;
    c.candidates[3] = c.candidates[7] = true;
    c.dan[3] = true;
    const std::string bytes = encode_secondary_conditions(c, fqgl_selfzb2);
    // Eight fixed records plus three for the one custom row, whose code does not fit in a single
    // record.
    ASSERT_EQ(bytes.size(), 11u * 8643u);
    // The byte at 402 says whether the code goes on in the next record: 1 and 1, then 0 in the
    // last piece. The 3 at 407 counts the records used, not the custom rows.
    EXPECT_EQ(bytes[8 * 8643 + 402], 1);
    EXPECT_EQ(bytes[9 * 8643 + 402], 1);
    EXPECT_EQ(bytes[10 * 8643 + 402], 0);
    EXPECT_EQ(bytes[8 * 8643 + 407], 3);
    EXPECT_EQ(bytes[10 * 8643 + 50], '\0');
    // The last piece has 50 characters at offsets 0 to 49, so the final plus sign is at 49 and the
    // zero that ends the text at 50.
    EXPECT_EQ(bytes[10 * 8643 + 49], '+');
    // The table keeps four bytes for each number n and holds n itself when it is chosen, so the
    // entry for 7 is at 415 + 28.
    EXPECT_EQ(bytes[415 + 4 * 7], 7);  // candidate table
    tfqgl_selfzb loaded;
    secondary_conditions back;
    ASSERT_TRUE(decode_secondary_conditions(bytes, 12, back, loaded));
    // The three records must join into one row again, with the code equal to the 450 characters
    // that were saved.
    ASSERT_EQ(loaded.count, 1);
    EXPECT_EQ(loaded.row(1).code, code);
    EXPECT_EQ(loaded_custom_line(loaded.row(1)), "和值  容错  取值：1 2 ");
    EXPECT_TRUE(back.dan[3]);
    EXPECT_FALSE(back.dan[7]);
    EXPECT_TRUE(back.candidates[7]);
    // Faults: short file, count past the end, a table entry not 0 or n,
    // too many values. Nothing changes.
    const std::vector<std::string> bad{
        bytes.substr(0, 8 * 8643),
        [&] { std::string b = bytes; b[8 * 8643 + 407] = 4; return b; }(),
        [&] { std::string b = bytes; b[415 + 4 * 5] = 6; return b; }(),
        [&] { std::string b = bytes; b[8643 + 415 + 4 * 4] = 4; b[8643 + 415 + 4 * 5] = 5; return b; }(),
        [&] { std::string b = bytes; b[2 * 8643 + 411] = 1; b[2 * 8643 + 615 + 4 * 2001] = static_cast<char>(0xD2); b[2 * 8643 + 615 + 4 * 2001 + 1] = 7; return b; }(),
    };
    // The total of 9 and the empty table are marks: if a refused file had been partly taken over
    // before the fault was found, one of them could change.
    for (std::size_t i = 0; i < bad.size(); ++i) {
        secondary_conditions untouched;
        untouched.total_to = 9;
        tfqgl_selfzb kept;
        EXPECT_FALSE(decode_secondary_conditions(bad[i], 12, untouched, kept)) << i;
        EXPECT_EQ(untouched.total_to, 9) << i;
        EXPECT_EQ(kept.count, 0) << i;
    }
    // A name over 200 bytes is refused at save.
    editable_extra_conditions(2).row(1).name = std::string(201, 'x');
    EXPECT_FALSE(custom_names_fit(fqgl_selfzb2));
}

TEST_F(two_zone_test, result_lists_read_p_plus_e_numbers_a_line) {
    // The bounds are given for each column, so a line of main and extra numbers can be checked
    // against two different ranges.
    const std::array<std::int32_t, 2> lo{1, 1}, hi{12, 12};
    std::vector<std::vector<std::uint8_t>> out;
    ASSERT_TRUE(decode_number_lines("03 07 \r\n01 12 \r\n", 2, lo, hi, 1176, out));
    EXPECT_EQ(out, (std::vector<std::vector<std::uint8_t>>{{3, 7}, {1, 12}}));
    // Writing gives back the bytes that were read: two digits and a space for each number, the
    // last one included, then CR LF.
    EXPECT_EQ(encode_number_lines(out), "03 07 \r\n01 12 \r\n");
    EXPECT_FALSE(decode_number_lines("03 07\n01\n", 2, lo, hi, 1176, out));
    // Seven bytes because each of the two Chinese characters takes three in UTF-8 and the digit
    // takes one. Lines are counted from 1.
    EXPECT_EQ(notes_.messages.back().text.substr(0, 7), "第2行");
    EXPECT_FALSE(decode_number_lines("03 13\n", 2, lo, hi, 1176, out));
    // The numbers are valid here; the file is refused because its two lines exceed the limit of 1
    // passed in.
    EXPECT_FALSE(decode_number_lines("03 04\n05 06\n", 2, lo, hi, 1, out));
    EXPECT_EQ(out.size(), 2u);  // unchanged by the refusals
}

TEST_F(two_zone_test, prediction_rows_of_the_result_menus) {
    use_lotto(2, 12, {3, 5});
    // The cursor is put on the first record so that the check after the write can tell a restored
    // cursor from one left on the new row.
    working_draw_data.SetRecNo(1);
    const std::vector<std::int32_t> pair{4, 9};
    write_prediction_row({}, pair, true);
    ASSERT_EQ(working_draw_data.RecordCount(), 3);
    EXPECT_EQ(working_draw_data.RecNo(), 1);
    // FieldValue reads the record under the cursor, so the test has to move to the prediction row
    // itself.
    working_draw_data.SetRecNo(3);
    EXPECT_EQ(working_draw_data.FieldValue(0), 2111111111);
    // No main numbers were passed, yet the last main field holds 6, so a new prediction row does
    // not leave it empty.
    EXPECT_EQ(working_draw_data.FieldValue(6), 6);
    EXPECT_EQ(working_draw_data.FieldValue(8), 9);
    // A bet of 双区匹配 replaces the main numbers; a later pair keeps them.
    const std::vector<std::int32_t> mains{2, 4, 8, 16, 23, 30}, extras{1, 12};
    write_prediction_row(mains, extras, false);
    write_prediction_row({}, pair, true);
    // The later writes reuse the prediction row that is already there, so the count stays at two
    // draws plus one.
    ASSERT_EQ(working_draw_data.RecordCount(), 3);
    working_draw_data.SetRecNo(3);
    EXPECT_EQ(working_draw_data.FieldValue(5), 23);
    EXPECT_EQ(working_draw_data.FieldValue(7), 4);
    EXPECT_TRUE(clear_prediction_row());
    EXPECT_EQ(working_draw_data.RecordCount(), 2);
}

TEST_F(two_zone_test, a_formula_that_raises_leaves_history_and_cursor_as_they_were) {
    use_lotto(2, 12, {3, 5, 1});
    // A cursor in the middle of three records shows that it was restored, not merely left at the
    // first or the last.
    working_draw_data.SetRecNo(2);
    // combine() of more than 2000 raises for extra numbers from 2 on.
    ASSERT_TRUE(append_formula_condition(editable_extra_conditions(1), {"坏", "combine(f_num1+1999,4)", false, std::vector<std::int32_t>{1}}));
    // The number 1 still works, since 1 + 1999 is exactly 2000, and 2 is the first to raise. The
    // exception reaches the caller, so the clean-up of the history must also happen on that way
    // out.
    EXPECT_THROW(run_blue_filter({}, fqgl_selfzb1), error);
    EXPECT_EQ(working_draw_data.RecordCount(), 3);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    ASSERT_TRUE(append_formula_condition(editable_extra_conditions(2), {"坏", "combine(f_num2+1999,4)", false, std::vector<std::int32_t>{1}}));
    secondary_conditions c;
    c.candidates.fill(true);
    EXPECT_THROW(run_secondary_filter(c, fqgl_selfzb2), error);
    EXPECT_EQ(working_draw_data.RecordCount(), 3);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

// ---------------------------------------------------------------- the shipped 双色球

std::vector<std::array<std::int32_t, 8>> read_ssq() {
    std::ifstream in(std::string(LUVARO_SOURCE_DIR) + "/data/history/ssq.csv");
    std::string line;
    // Drops the header line. If the file cannot be opened, the list stays empty and the size check
    // in the test reports it.
    std::getline(in, line);
    std::vector<std::array<std::int32_t, 8>> draws;
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::vector<std::string> cells;
        for (std::string cell; std::getline(ss, cell, ',');) cells.push_back(cell);
        std::array<std::int32_t, 8> d{std::stoi(cells[0])};
        // Column 1 is skipped: cells 2 to 8 become entries 1 to 7, the six main numbers and then
        // the blue. A line therefore needs at least nine cells, and stoi throws on a cell that is
        // not a number.
        for (std::size_t k = 0; k < 7; ++k) d[k + 1] = std::stoi(cells[k + 2]);
        draws.push_back(d);
    }
    return draws;
}

TEST_F(two_zone_test, shipped_ssq_blue_filter_and_prize_check_equal_plain_loops) {
    const auto draws = read_ssq();
    ASSERT_GT(draws.size(), 3000u);
    // An empty list sets the layout and clears the history, which is then filled with the real
    // draws.
    use_lotto(1, 16, {});
    for (const auto& d : draws) {
        working_draw_data.Append();
        for (int k = 0; k < 8; ++k) working_draw_data.SetFieldValue(k, d[static_cast<std::size_t>(k)]);
    }
    working_draw_data.Last();
    blue_conditions c;
    c.odd_even.on = true;  // 奇数
    c.listed[0].on = true;
    c.lists[0] = {0, 2};
    c.listed[4].on = true;  // 遗漏值 0..20
    c.lists[4] = range(0, 20);
    c.means[3].on = true;
    c.mean_from[3] = "6";
    c.mean_to[3] = "10.4";
    std::vector<std::int32_t> expected;
    const std::size_t last = draws.size();
    for (std::int32_t n = 1; n <= 16; ++n) {
        // The odd condition drops even numbers, and the allowed remainders 0 and 2 leave out those
        // with remainder 1 by three.
        if (n % 2 == 0 || n % 3 == 1) continue;
        // A number that has never been drawn gets the full number of draws as its gap. The blue of
        // the last draw has gap 0.
        std::int32_t gap = static_cast<std::int32_t>(last);
        for (std::size_t i = last; i > 0; --i)
            if (draws[i - 1][7] == n) {
                gap = static_cast<std::int32_t>(last - i);
                break;
            }
        if (gap > 20) continue;
        const std::int32_t sum = n + draws[last - 1][7] + draws[last - 2][7] + draws[last - 3][7] + draws[last - 4][7];
        // The mean covers the candidate and four draws, so sum * 2 is the mean in tenths: a sum of
        // 43 gives 86 and then 8.6.
        const double mean = std::nearbyint(sum * 2.0) / 10.0;
        if (mean < 6 || mean > 10.4) continue;
        expected.push_back(n);
    }
    EXPECT_EQ(run_blue(c), expected);

    // 组六 with twelve candidates and a 和值 range: the builder's run equals
    // the nested loop below, set for set.
    builder->ResetConditions();
    const std::array<std::uint8_t, 12> chosen{1, 3, 5, 8, 11, 14, 17, 20, 23, 26, 29, 33};
    for (int n = 1; n <= 33; ++n) builder->candidate_flags[static_cast<std::size_t>(n)] = 0;
    for (std::uint8_t n : chosen) builder->candidate_flags[n] = -1;
    // Twelve numbers taken six at a time: 924 sets before the sum range removes any.
    EXPECT_EQ(builder->candidate_count(bet_type::z6), 924);
    add_formula("z_hz", range(90, 110));
    filter_settings z6;
    z6.type = bet_type::z6;
    ASSERT_EQ(builder->regular_filter(z6).status, run_status::completed);
    // Empties the main condition table, so the sum row does not stay behind in it. The run's
    // result is still in combination_table for the comparison below.
    editable_main_conditions().count = 0;

    // 全组合匹配 of the twelve-candidate sets with 和值 range and the passing
    // blues, then 对奖 against the last draw: counts of a plain loop.
    std::vector<std::array<std::uint8_t, 8>> main_sets;
    const std::array<std::uint8_t, 12> twelve{1, 3, 5, 8, 11, 14, 17, 20, 23, 26, 29, 33};
    // Each index starts above the one before, so each set comes once, ascending, and the sets
    // follow in dictionary order. The comparison by position below needs the builder to use the
    // same order.
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b)
            for (int cc = b + 1; cc < 12; ++cc)
                for (int dd = cc + 1; dd < 12; ++dd)
                    for (int e = dd + 1; e < 12; ++e)
                        for (int f = e + 1; f < 12; ++f) {
                            const std::array<std::uint8_t, 8> s{twelve[a], twelve[b], twelve[cc], twelve[dd],
                                                                twelve[e], twelve[f]};
                            if (s[0] + s[1] + s[2] + s[3] + s[4] + s[5] >= 90 &&
                                s[0] + s[1] + s[2] + s[3] + s[4] + s[5] <= 110)
                                main_sets.push_back(s);
                        }
    ASSERT_EQ(combination_count, static_cast<std::int32_t>(main_sets.size()));
    // The builder's table is filled from index 1, so set i is compared with entry i + 1. Only the
    // first six places hold numbers.
    for (std::size_t i = 0; i < main_sets.size(); ++i)
        ASSERT_TRUE(std::equal(main_sets[i].begin(), main_sets[i].begin() + 6, combination_table[i + 1].begin())) << i;
    std::vector<extra_entry> blues;
    // One extra number leaves the second place of the entry at 0.
    for (std::int32_t n : expected) blues.push_back({static_cast<std::uint8_t>(n), 0});
    std::mt19937_64 rng(1);
    std::vector<two_zone_row> rows;
    ASSERT_TRUE(match_two_zone(main_sets, blues, match_style::every_pair, 6, 1, rng, rows, "蓝号"));
    ASSERT_EQ(rows.size(), main_sets.size() * blues.size());
    const auto& d = draws.back();
    drawn_numbers drawn{{d[1], d[2], d[3], d[4], d[5], d[6]}, {d[7]}};
    std::array<std::int32_t, 7> plain{};
    for (const auto& s : main_sets)
        for (const auto& b : blues) {
            int m = 0;
            // Counts equal pairs. No number repeats within a set or within a draw, so each hit is
            // counted once.
            for (int k = 0; k < 6; ++k)
                for (int j = 1; j <= 6; ++j) m += s[static_cast<std::size_t>(k)] == d[static_cast<std::size_t>(j)];
            const int x = b[0] == d[7];
            // Two ways can lead to one level: 5 + 0 and 4 + 1 both give 4, while 4 + 0 and 3 + 1
            // both give 5. The blue alone gives 6 with up to two main hits, and 3 + 0 stays at 0.
            int level = 0;
            if (m == 6) level = x ? 1 : 2;
            else if (m == 5) level = x ? 3 : 4;
            else if (m == 4) level = x ? 4 : 5;
            else if (m == 3 && x) level = 5;
            else if (x) level = 6;
            ++plain[static_cast<std::size_t>(level)];
        }
    // Only the counts by level are compared, because the prize check reorders the rows and their
    // positions no longer match the loop.
    EXPECT_EQ(check_prizes(rows, drawn, 6, 1), plain);
}

}  // namespace
}  // namespace luvaro::test
