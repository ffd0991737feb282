// Number statistics and draw texts: omissions, cold/warm/hot classes, mean and
// deviation, the run, neighbour and tail texts, on draws written here and on
// the real 福彩3D history against plain loops.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "indicators/formula_test_draws.h"
#include "indicators/number_statistics.h"
#include "platform/errors.h"
#include "support/fc3d_history.h"

namespace luvaro {
namespace {

std::vector<std::int32_t> list_of(const tseqlist& l) {
    std::vector<std::int32_t> v;
    for (std::int32_t i = 1; i <= l.Count(); ++i) v.push_back(l.Get(i));
    return v;
}

class number_statistics_test : public test::formula_draws_test {};

TEST_F(number_statistics_test, omissions_walk_back_until_every_number_is_found) {
    // newest first: 1 2 3 (current), 4 5 6, 7 8 9, 0 1 2
    set_draws({{0, 1, 2}, {7, 8, 9}, {4, 5, 6}, {1, 2, 3}});
    std::array<std::uint8_t, 50> row;
    row.fill(77);
    number_omissions(row);
    const std::array<std::uint8_t, 10> expected = {3, 0, 0, 0, 1, 1, 1, 2, 2, 2};
    for (int v = 0; v <= 9; ++v) EXPECT_EQ(row[static_cast<std::size_t>(v)], expected[static_cast<std::size_t>(v)]) << v;
    EXPECT_EQ(row[10], 77);  // outside main_min..main_max
    EXPECT_EQ(working_draw_data.RecNo(), 4);
    EXPECT_NE(working_draw_data.State(), t_s_dm::table_state::search);

    // from an earlier period, and a number never drawn
    working_draw_data.SetRecNo(2);
    number_omissions(row);
    EXPECT_EQ(row[0], 1);
    EXPECT_EQ(row[7], 0);
    EXPECT_EQ(row[3], 0);  // never drawn at or before record 2
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

TEST_F(number_statistics_test, omission_above_255_and_numbers_above_49_are_range_errors) {
    working_draw_data.Clear(false);
    for (int i = 0; i < 300; ++i) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, i + 1);
        const std::int32_t d = i == 0 ? 9 : 1 + i % 8;  // 9 only in the first draw
        for (int k = 1; k <= 3; ++k) working_draw_data.SetFieldValue(k, d);
    }
    // 0 is never drawn; 9 last drawn 299 periods back
    std::array<std::uint8_t, 50> row{};
    EXPECT_THROW(number_omissions(row), range_error);
    working_draw_data.SetRecNo(200);
    EXPECT_NO_THROW(number_omissions(row));
    EXPECT_EQ(row[9], 199);

    set_draws({{50, 1, 2}});
    EXPECT_THROW(number_omissions(row), range_error);
    std::array<std::uint8_t, 5> short_row{};
    set_draws({{1, 1, 2}});
    EXPECT_THROW(number_omissions(short_row), range_error);
}

TEST_F(number_statistics_test, extra_numbers) {
    use_game(2, 1, 33, 1);
    extra_max = 16;
    set_draws({{1, 2, 5}, {3, 4, 0}, {5, 6, 7}, {7, 8, 5}});
    std::array<std::uint8_t, 50> row{};
    extra_number_omissions(row);
    EXPECT_EQ(row[5], 0);
    EXPECT_EQ(row[7], 1);
    EXPECT_EQ(row[1], 0);  // never drawn
    // the 0 of record 2 is no extra number and is passed over
}

TEST_F(number_statistics_test, mean_and_deviation) {
    const std::array<std::uint8_t, 4> row = {99, 1, 2, 6};  // row[1..3]
    float mean = 0, deviation = 0;
    mean_and_deviation(mean, deviation, row);
    EXPECT_FLOAT_EQ(mean, 3.0f);
    EXPECT_FLOAT_EQ(deviation, std::sqrt(14.0f / 3.0f));  // (4 + 1 + 9) / 3
    const std::array<std::uint8_t, 3> short_row{};
    EXPECT_THROW(mean_and_deviation(mean, deviation, short_row), range_error);
    use_game(0, 0, 9);
    EXPECT_THROW(mean_and_deviation(mean, deviation, row), zero_divide_error);
}

TEST_F(number_statistics_test, classes_count_presence_per_period_in_a_window_ending_at_the_issue) {
    lwr_settings[0] = 3;  // W
    lwr_settings[1] = 0;  // C
    lwr_settings[2] = 2;  // H
    // issues 1..5; the window for issue 4 is records 2..4
    set_draws({{9, 9, 9}, {1, 1, 2}, {1, 3, 4}, {2, 5, 5}, {0, 0, 0}});
    classify_cold_warm_hot(4);
    EXPECT_EQ(list_of(lwr_cold_numbers), (std::vector<std::int32_t>{0, 6, 7, 8, 9}));
    EXPECT_EQ(list_of(lwr_warm_numbers), (std::vector<std::int32_t>{3, 4, 5}));  // 5 twice in one draw: once
    EXPECT_EQ(list_of(lwr_hot_numbers), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(working_draw_data.RecNo(), 5);
    EXPECT_NE(working_draw_data.State(), t_s_dm::table_state::search);

    classify_cold_warm_hot(77);  // not in the history: nothing changes
    EXPECT_EQ(list_of(lwr_hot_numbers), (std::vector<std::int32_t>{1, 2}));

    // A cold bound not below the hot bound: a number is cold when its count
    // allows it, hot only else; no number is in two lists. Counts over
    // records 2..4: 1 and 2 twice, 3 4 5 once, the others never.
    lwr_settings[1] = 1;
    lwr_settings[2] = 1;
    classify_cold_warm_hot(4);
    EXPECT_EQ(list_of(lwr_cold_numbers), (std::vector<std::int32_t>{0, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(list_of(lwr_warm_numbers), (std::vector<std::int32_t>{}));
    EXPECT_EQ(list_of(lwr_hot_numbers), (std::vector<std::int32_t>{1, 2}));
    lwr_settings[1] = 2;
    lwr_settings[2] = 2;
    classify_cold_warm_hot(4);
    EXPECT_EQ(list_of(lwr_cold_numbers), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(list_of(lwr_hot_numbers), (std::vector<std::int32_t>{}));
    lwr_settings[0] = 256;
    EXPECT_THROW(classify_cold_warm_hot(4), range_error);
}

TEST_F(number_statistics_test, run_texts) {
    struct run_case {
        std::int32_t lo, hi;  // the game's numbers
        std::vector<std::int32_t> draw;
        const char* ascending;
        const char* descending;
    };
    // digits plainly; a game whose numbers reach 10 writes each with two digits
    const run_case cases[] = {
        {0, 9, {1, 2, 3, 7, 8}, "1,2,3 | 7,8", ""},
        {0, 9, {5, 4, 3, 9}, "", "5,4,3"},
        {0, 9, {5}, "", ""},
        {0, 9, {3, 4, 3, 2}, "3,4", "4,3,2"},
        {0, 49, {10, 11, 12}, "10,11,12", ""},
        {1, 33, {1, 2, 3, 7, 8, 30}, "01,02,03 | 07,08", ""},
        {1, 33, {9, 10, 20, 19, 18}, "09,10", "20,19,18"},
        {1, 33, {4, 14, 24}, "", ""},
    };
    for (const run_case& c : cases) {
        use_game(static_cast<int>(c.draw.size()), c.lo, c.hi);
        set_draw(c.draw);
        std::string a = "old", d = "old";
        ascending_runs_text(a);
        descending_runs_text(d);
        EXPECT_EQ(a, c.ascending);
        EXPECT_EQ(d, c.descending);
    }
}

TEST_F(number_statistics_test, neighbours_and_tails) {
    use_game(3, 0, 9);
    set_draws({{4, 4, 8}, {3, 5, 0}});
    std::string text;
    neighbour_numbers_text(text);
    EXPECT_EQ(text, "3,5,");
    set_draws({{3, 5, 0}});  // record 1: the previous draw is the current one
    neighbour_numbers_text(text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(neighbours_of(std::vector<std::int32_t>{2, 4}, std::vector<std::int32_t>{3}, 0, 9, false), "2,4,");
    EXPECT_EQ(neighbours_of(std::vector<std::int32_t>{2, 14}, std::vector<std::int32_t>{3, 13}, 1, 33, true),
              "02,14,");
    set_draws({{3, 3, 8}});
    same_tail_groups_text(text);
    EXPECT_EQ(text, "3,3");

    use_game(5, 1, 33);
    set_draws({{3, 6, 13, 20, 31}, {2, 7, 14, 30, 32}});
    neighbour_numbers_text(text);
    EXPECT_EQ(text, "02,07,14,30,32,");  // 2-3, 7-6, 14-13, 30-31, 32-31
    set_draw({12, 22, 5, 32, 15});
    same_tail_groups_text(text);
    EXPECT_EQ(text, "12,22,32 | 05,15");
    // 1 is not read out of 15 and 21 still joins it
    set_draw({5, 15, 1, 3, 21});
    same_tail_groups_text(text);
    EXPECT_EQ(text, "05,15 | 01,21");
    set_draw({1, 2, 3, 4, 5});
    same_tail_groups_text(text);
    EXPECT_EQ(text, "");
}

TEST(number_statistics_text, substrings_and_numerals) {
    EXPECT_EQ(count_substring("aa", "aaaa"), 2);
    EXPECT_EQ(count_substring("aa", "aaa"), 1);
    EXPECT_EQ(count_substring("ab", "xxabyyab"), 2);
    EXPECT_EQ(count_substring("", "abc"), 0);
    std::string text = "keep";
    digit_to_numeral(16, text);
    EXPECT_EQ(text, "keep");
    digit_to_numeral(-1, text);
    EXPECT_EQ(text, "keep");
    digit_to_numeral(0, text);
    EXPECT_EQ(text, "零");
    digit_to_numeral(11, text);
    EXPECT_EQ(text, "十一");
    digit_to_numeral(15, text);
    EXPECT_EQ(text, "十五");
}

TEST(number_statistics_layout, value_labels_in_rows_of_twenty) {
    const choice_values_layout l = layout_choice_values(3, 45, 7, 100, 50);
    EXPECT_FALSE(l.labels[2].visible);
    EXPECT_TRUE(l.labels[3].visible);
    EXPECT_EQ(l.labels[3].left, 5);
    EXPECT_EQ(l.labels[3].top, 5);
    EXPECT_EQ(l.labels[24].left, 35);  // place 21 of the range: second row, second column
    EXPECT_EQ(l.labels[24].top, 35);
    EXPECT_EQ(l.labels[45].top, 65);  // (45 - 3) div 20 = 2
    EXPECT_FALSE(l.labels[46].visible);
    EXPECT_EQ(l.groupbox1_top, 105);
    EXPECT_EQ(l.gb_oper_top, 215);
    EXPECT_EQ(l.client_height, 275);
    EXPECT_THROW(layout_choice_values(0, 181, 0, 10, 10), range_error);
    EXPECT_THROW(layout_choice_values(-1, 10, 0, 10, 10), range_error);
}

// On the real history: the omission of every digit at the last period and the
// classes of the default settings, against plain loops.
TEST_F(number_statistics_test, real_history_against_plain_loops) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::int32_t n = working_draw_data.RecordCount();
    ASSERT_EQ(n, 8729);
    working_draw_data.Last();
    std::array<std::uint8_t, 50> row{};
    number_omissions(row);
    for (std::int32_t v = 0; v <= 9; ++v) {
        std::int32_t expected = 0;
        for (std::int32_t r = n; r >= 1; --r) {
            const auto& f = working_draw_data.Record(r).fields;
            if (f[1] == v || f[2] == v || f[3] == v) {
                expected = n - r;
                break;
            }
        }
        EXPECT_EQ(row[static_cast<std::size_t>(v)], expected) << v;
    }

    lwr_settings[0] = 30;
    lwr_settings[1] = 3;
    lwr_settings[2] = 8;
    const std::int32_t issue = working_draw_data.Record(n - 5).fields[0];
    classify_cold_warm_hot(issue);
    std::vector<std::int32_t> cold, warm, hot;
    for (std::int32_t v = 0; v <= 9; ++v) {
        std::int32_t periods = 0;
        for (std::int32_t r = n - 5; r > n - 5 - 30; --r) {
            const auto& f = working_draw_data.Record(r).fields;
            if (f[1] == v || f[2] == v || f[3] == v) ++periods;
        }
        (periods <= 3 ? cold : periods < 8 ? warm : hot).push_back(v);
    }
    EXPECT_EQ(list_of(lwr_cold_numbers), cold);
    EXPECT_EQ(list_of(lwr_warm_numbers), warm);
    EXPECT_EQ(list_of(lwr_hot_numbers), hot);
    EXPECT_EQ(working_draw_data.RecNo(), n);
}

}  // namespace
}  // namespace luvaro
