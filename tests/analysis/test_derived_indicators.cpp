// 指标派生: the regular, combination and number-group methods, with hand-worked
// draws of an injected generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>

#include "analysis/derived_indicators.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

using lines_t = std::vector<std::string>;

// The refusal tests read the messages told to the user from notes_, which this fixture inherits;
// the cases of regular_lines need no such state and stay plain TESTs.
class derived_indicators_test : public test::program_folder_test {};

// Gives the scripted numbers in turn and records the n of every draw.
struct scripted_draws {
    std::deque<std::int32_t> values;
    std::vector<std::int32_t> asked;
    // The returned function holds a pointer to this object, not a copy, which is how a test can
    // read asked and values after the call. The object must therefore stay in place for as long as
    // the function is used.
    random_pick pick() {
        return [this](std::int32_t n) {
            asked.push_back(n);
            // An exhausted script is reported and answered with 0, which lets the tested code run
            // on; front() on an empty deque would be undefined behaviour.
            if (values.empty()) {
                ADD_FAILURE() << "more draws than scripted";
                return 0;
            }
            const std::int32_t v = values.front();
            values.pop_front();
            // A scripted number has to be one a real generator could give for n, so 29 passes for
            // n = 30 and 3 fails for n = 3. EXPECT is used because ASSERT returns without a value,
            // which a lambda returning a number cannot do.
            EXPECT_GE(v, 0);
            EXPECT_LT(v, n);
            return v;
        };
    }
};

regular_settings only_boxes(std::initializer_list<std::size_t> boxes) {
    regular_settings s;
    // A default regular_settings already has a box ticked, so it is cleared first; otherwise
    // only_boxes({4}) would give two lines per source instead of one.
    s.ticked.fill(false);
    for (std::size_t b : boxes) s.ticked[b] = true;
    return s;
}

TEST(regular_method, amplitude_and_tail_give_two_lines_in_table_order) {
    EXPECT_EQ(regular_lines({"和值    z_hz"}, only_boxes({4, 0})),
              (lines_t{"和值的振幅    zf(z_hz)", "和值的尾数    z_hz%10"}));
}

TEST(regular_method, a_line_without_a_blank_is_caption_and_code) {
    EXPECT_EQ(regular_lines({"z_hz"}, regular_settings{}), (lines_t{"z_hz的振幅    zf(z_hz)"}));
    // only 振幅 is ticked at first
    EXPECT_EQ(regular_lines({"  和值   z_hz  "}, regular_settings{}), (lines_t{"和值的振幅    zf(z_hz)"}));
}

TEST(regular_method, each_of_the_fourteen_boxes_with_thirty_periods) {
    const lines_t expected{
        "和值的振幅    zf(z_hz)",
        "和值的30期遗漏    ylz_limit(z_hz,30)",
        "和值的30期遗漏振幅    zf(ylz_limit(z_hz,30))",
        "和值的振幅的30期遗漏    ylz_limit(zf(z_hz),30)",
        "和值的尾数    z_hz%10",
        "和值的振幅尾数    zf(z_hz)%10",
        "和值的30期遗漏的尾数    ylz_limit(z_hz,30)%10",
        "和值的30期遗漏振幅的尾数    zf(ylz_limit(z_hz,30))%10",
        "和值的振幅的30期遗漏的尾数    ylz_limit(zf(z_hz),30)%10",
        "和值的尾数振幅    zf(z_hz%10)",
        "和值的尾数的30期遗漏    ylz_limit(z_hz%10,30)",
        "和值的尾数的30期遗漏振幅    zf(ylz_limit(z_hz%10,30))",
        "和值的尾数振幅的30期遗漏    ylz_limit(zf(z_hz%10),30)",
        "拼凑指标:zf(z_hz)%3    zf(z_hz)%3",
    };
    ASSERT_EQ(expected.size(), regular_box_count);
    for (std::size_t b = 0; b < regular_box_count; ++b) {
        regular_settings s = only_boxes({b});
        s.omission_periods = 30;
        // The two code parts are set for each box although the last one alone uses them, which
        // shows that the other thirteen lines ignore them. The blanks around both parts are
        // trimmed, so they join with z_hz to zf(z_hz)%3.
        s.code_front = "  zf( ";
        s.code_after = " )%3 ";
        EXPECT_EQ(regular_lines({"和值    z_hz"}, s), (lines_t{expected[b]})) << regular_boxes[b].caption;
    }
}

TEST(regular_method, every_source_line_gets_all_its_boxes_before_the_next_and_blank_lines_are_skipped) {
    regular_settings s = only_boxes({1, 4});
    s.omission_periods = 12;
    EXPECT_EQ(regular_lines({"", "和值    z_hz", "   ", "跨度 z_kd"}, s),
              (lines_t{"和值的12期遗漏    ylz_limit(z_hz,12)", "和值的尾数    z_hz%10",
                       "跨度的12期遗漏    ylz_limit(z_kd,12)", "跨度的尾数    z_kd%10"}));
    EXPECT_TRUE(regular_lines({"z_hz"}, only_boxes({})).empty());
}

const lines_t three_sources{"和值    z_hz", "跨度    z_kd", "百位    z_num1"};

TEST_F(derived_indicators_test, combination_lines_take_the_sources_in_the_order_drawn_and_draw_again_on_a_repeat) {
    // Line one takes 2, rejects the second 2, then takes 0 and 1, giving 百位, 和值, 跨度. Line two
    // takes 1 and 0, rejects the repeated 0 and takes 2. Sources used by line one are free again
    // for line two.
    scripted_draws draws{{2, 2, 0, 1, 1, 0, 0, 2}, {}};
    combination_settings s;
    s.indicator_count = 3;
    s.line_count = 2;
    s.feature = 7;
    EXPECT_EQ(combination_lines(three_sources, s, draws.pick()),
              (lines_t{"百位,和值,跨度的组合的跨度    combine(z_num1,z_hz,z_kd,7)",
                       "跨度,和值,百位的组合的跨度    combine(z_kd,z_hz,z_num1,7)"}));
    EXPECT_TRUE(draws.values.empty());
    // Each draw is made from all 3 sources, after a repeat too; drawing from the shrinking
    // remainder would ask 3, 2, 1 and give other lines for the same script.
    EXPECT_EQ(draws.asked, (std::vector<std::int32_t>(8, 3)));
}

TEST_F(derived_indicators_test, tail_digits_and_a_random_feature_drawn_after_the_sources) {
    scripted_draws draws{{1, 0, 29, 2, 1, 0}, {}};
    combination_settings s;
    s.indicator_count = 2;
    s.line_count = 2;
    s.tail_digit = true;
    // No fixed feature means a draw of its own for each line, from the 30 features 0 to 29; the
    // fixed 7 of the test above costs no draw.
    s.feature = std::nullopt;
    EXPECT_EQ(combination_lines(three_sources, s, draws.pick()),
              (lines_t{"跨度的尾,和值的尾的组合的尾和    combine((z_kd)%10,(z_hz)%10,29)",
                       "百位的尾,跨度的尾的组合的奇数个数    combine((z_num1)%10,(z_kd)%10,0)"}));
    EXPECT_EQ(draws.asked, (std::vector<std::int32_t>{3, 3, 30, 3, 3, 30}));
}

TEST_F(derived_indicators_test, with_k_equal_to_the_line_count_every_line_is_used_once_in_random_order) {
    const lines_t sources{"甲    z_num1", "", "乙    z_num2", "丙    z_num3", "丁    z_hz"};
    std::mt19937_64 generator(7);
    combination_settings s;
    s.indicator_count = 4;
    s.line_count = 200;
    const auto lines = combination_lines(sources, s, uniform_pick(generator));
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 200u);
    // With fair draws a given order stays out of all 200 lines with a chance of (23/24)^200, about
    // 0.02%, so asking for 20 different ones leaves ample room. The fixed seed makes the outcome
    // repeat from run to run.
    std::set<std::string> orders;
    for (const std::string& line : *lines) {
        const std::size_t open = line.find("combine(");
        ASSERT_NE(open, std::string::npos) << line;
        std::string args = line.substr(open + 8, line.size() - open - 8 - 3);  // without ",0)"
        ASSERT_TRUE(line.ends_with(",0)")) << line;
        orders.insert(args);
        std::vector<std::string> codes;
        std::size_t start = 0;
        for (std::size_t comma; (comma = args.find(',', start)) != std::string::npos; start = comma + 1)
            codes.push_back(args.substr(start, comma - start));
        codes.push_back(args.substr(start));
        std::sort(codes.begin(), codes.end());
        EXPECT_EQ(codes, (lines_t{"z_hz", "z_num1", "z_num2", "z_num3"})) << line;
    }
    // 24 orders are possible; 200 draws all in a few of them would be no random order
    EXPECT_GE(orders.size(), 20u);
}

TEST_F(derived_indicators_test, more_indicators_per_combination_than_source_lines_is_refused) {
    scripted_draws draws;
    combination_settings s;
    s.indicator_count = 4;
    // Five lines but three sources: if the blank ones were counted, 4 would be within the limit
    // and the call would succeed.
    const lines_t sources{"和值    z_hz", " ", "跨度    z_kd", "", "百位    z_num1"};
    EXPECT_FALSE(combination_lines(sources, s, draws.pick()).has_value());
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "组合中设定的指标个数不能大于可用指标个数。");
    // The check comes before the first draw, so a refused call leaves the generator where it was.
    EXPECT_TRUE(draws.asked.empty());
    // blank lines are no sources, but three are enough for three
    s.indicator_count = 3;
    s.line_count = 1;
    draws.values = {0, 1, 2};
    EXPECT_EQ(combination_lines(sources, s, draws.pick())->size(), 1u);
}

TEST_F(derived_indicators_test, number_groups_follow_the_shuffle_of_the_permutation_which_carries_over) {
    // Size 2 to 2 costs a draw of 0. The numbers 0..9 are then shuffled by swapping position i
    // with the drawn earlier position, which leaves 3,7,8,9,5,6,1,0,4,2, and the first two make
    // the group. The zeros of the second line start from that order and end with 2,3 in front;
    // starting again from 0..9 they would give 9,0.
    scripted_draws draws{{0, 0, 0, 0, 2, 4, 5, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}};
    number_group_settings s{.line_count = 2, .size_from = 2, .size_to = 2};
    EXPECT_EQ(number_group_lines(s, 0, 9, draws.pick()), (lines_t{"e_hmzh(0,3,7)", "e_hmzh(0,2,3)"}));
    // the size first, then positions 1..9 (nothing is drawn for position 0)
    const std::vector<std::int32_t> per_line{1, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<std::int32_t> asked = per_line;
    asked.insert(asked.end(), per_line.begin(), per_line.end());
    EXPECT_EQ(draws.asked, asked);
}

TEST_F(derived_indicators_test, numbers_starting_at_one_shuffle_positions_one_up) {
    // 2 picks size 3 out of 1..3. A draw plus one is the place swapped with: 0 leaves 1,2,3, the
    // next 0 gives 2,1,3 and 1 gives 2,3,1. The numbers are written in that order, not sorted.
    scripted_draws draws{{2, 0, 0, 1}, {}};
    number_group_settings s{.line_count = 1, .size_from = 1, .size_to = 3};
    EXPECT_EQ(number_group_lines(s, 1, 3, draws.pick()), (lines_t{"e_hmzh(0,2,3,1)"}));
    EXPECT_EQ(draws.asked, (std::vector<std::int32_t>{3, 1, 2, 3}));
}

// The numbers of a group line.
std::vector<std::int32_t> group_numbers(const std::string& line) {
    EXPECT_TRUE(line.starts_with("e_hmzh(0,") && line.ends_with(")")) << line;
    std::vector<std::int32_t> numbers;
    // 9 is the length of "e_hmzh(0,". In "e_hmzh(0,3,7)" the loop reads 3 up to the comma at 10
    // and 7 up to the bracket at 12, then stops because 13 is past the end.
    std::size_t at = 9;
    while (at < line.size() - 1) {
        std::size_t end = line.find_first_of(",)", at);
        numbers.push_back(std::stoi(line.substr(at, end - at)));
        at = end + 1;
    }
    return numbers;
}

TEST_F(derived_indicators_test, equal_bounds_give_groups_of_that_size_with_different_numbers) {
    struct game_case {
        std::int32_t main_min, main_max, size;
    };
    for (const game_case g : {game_case{1, 33, 6}, game_case{0, 9, 10}, game_case{2, 5, 3}, game_case{1, 49, 1}}) {
        std::mt19937_64 generator(11);
        const auto lines = number_group_lines({.line_count = 300, .size_from = g.size, .size_to = g.size}, g.main_min,
                                              g.main_max, uniform_pick(generator));
        ASSERT_TRUE(lines.has_value());
        ASSERT_EQ(lines->size(), 300u);
        std::set<std::string> distinct;
        for (const std::string& line : *lines) {
            const std::vector<std::int32_t> numbers = group_numbers(line);
            ASSERT_EQ(numbers.size(), static_cast<std::size_t>(g.size)) << line;
            EXPECT_EQ(std::set<std::int32_t>(numbers.begin(), numbers.end()).size(), numbers.size()) << line;
            for (std::int32_t n : numbers) {
                EXPECT_GE(n, g.main_min) << line;
                EXPECT_LE(n, g.main_max) << line;
            }
            distinct.insert(line);
        }
        // Ten numbers out of 0..9 are the same group whatever the shuffle, so different lines are
        // asked for just where a choice is left, as with 3 out of the four numbers 2..5.
        if (g.size < g.main_max - g.main_min + 1) {
            EXPECT_GT(distinct.size(), 1u);
        }
    }
}

TEST_F(derived_indicators_test, sizes_are_drawn_from_the_whole_range) {
    std::mt19937_64 generator(3);
    const auto lines = number_group_lines({.line_count = 400, .size_from = 2, .size_to = 5}, 0, 9,
                                          uniform_pick(generator));
    ASSERT_TRUE(lines.has_value());
    std::set<std::size_t> sizes;
    for (const std::string& line : *lines) sizes.insert(group_numbers(line).size());
    EXPECT_EQ(sizes, (std::set<std::size_t>{2, 3, 4, 5}));
}

TEST_F(derived_indicators_test, number_groups_outside_sound_bounds_are_refused) {
    struct refusal_case {
        const char* what;
        number_group_settings settings;
        std::int32_t main_min, main_max;
        const char* said;
    };
    const refusal_case cases[] = {
        {"numbers above 49", {.line_count = 5, .size_from = 2, .size_to = 5}, 1, 50, "0到49"},
        {"numbers below 0", {.line_count = 5, .size_from = 2, .size_to = 5}, -1, 9, "0到49"},
        {"size 0", {.line_count = 5, .size_from = 0, .size_to = 5}, 0, 9, "1到10之间"},
        {"more than the main numbers", {.line_count = 5, .size_from = 2, .size_to = 11}, 0, 9, "1到10之间"},
        {"from above to", {.line_count = 5, .size_from = 5, .size_to = 4}, 0, 9, "不能大于"},
        {"no lines", {.line_count = 0, .size_from = 2, .size_to = 5}, 0, 9, "至少为1"},
    };
    for (const refusal_case& c : cases) {
        // notes_ lives as long as the test, so without this the count of 1 below would hold for
        // the first case alone.
        notes_.messages.clear();
        scripted_draws draws;
        EXPECT_FALSE(number_group_lines(c.settings, c.main_min, c.main_max, draws.pick()).has_value()) << c.what;
        ASSERT_EQ(notes_.messages.size(), 1u) << c.what;
        EXPECT_NE(notes_.messages[0].text.find(c.said), std::string::npos) << c.what << ": " << notes_.messages[0].text;
        EXPECT_TRUE(draws.asked.empty()) << c.what;
    }
}

TEST_F(derived_indicators_test, combination_settings_outside_sound_bounds_are_refused) {
    struct refusal_case {
        const char* what;
        combination_settings settings;
    };
    // Each row departs from acceptable settings in one value, so that value alone explains the
    // refusal. 30 is one past the last feature; 2 indicators fit the three sources.
    const refusal_case cases[] = {
        {"no indicator", {.indicator_count = 0, .line_count = 5, .tail_digit = false, .feature = 0}},
        {"no lines", {.indicator_count = 2, .line_count = 0, .tail_digit = false, .feature = 0}},
        {"feature 30", {.indicator_count = 2, .line_count = 5, .tail_digit = false, .feature = 30}},
    };
    for (const refusal_case& c : cases) {
        notes_.messages.clear();
        scripted_draws draws;
        EXPECT_FALSE(combination_lines(three_sources, c.settings, draws.pick()).has_value()) << c.what;
        EXPECT_EQ(notes_.messages.size(), 1u) << c.what;
        EXPECT_TRUE(draws.asked.empty()) << c.what;
    }
}

}  // namespace
}  // namespace luvaro
