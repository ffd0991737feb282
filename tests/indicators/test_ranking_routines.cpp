// Ranking, even spread, permutations, small sorts, digit sorting, the pair
// test, the three-digit group tables and the follow-up counters.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "indicators/formula_test_draws.h"
#include "indicators/ranking_routines.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

class ranking_routines_test : public test::formula_draws_test {};

TEST(ranking_routines, rank_values_by_count) {
    std::vector<std::int32_t> list = {5, 3, 5, 7, 3, 5};
    std::int32_t n = 6;
    rank_values_by_count(list, n, 2);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(std::vector<std::int32_t>(list.begin(), list.begin() + n), (std::vector<std::int32_t>{5, 3, 7}));

    list = {5, 3, 5, 7, 3, 5};
    n = 6;
    rank_values_by_count(list, n, 1);
    EXPECT_EQ(std::vector<std::int32_t>(list.begin(), list.begin() + n), (std::vector<std::int32_t>{7, 3, 5}));

    list = {9, 1, 4};  // equal counts keep ascending value order
    n = 3;
    rank_values_by_count(list, n, 2);
    EXPECT_EQ(list, (std::vector<std::int32_t>{1, 4, 9}));

    list = {1, 2};
    n = 2;
    EXPECT_THROW(rank_values_by_count(list, n, 0), range_error);
    list = {1, 1000};
    EXPECT_THROW(rank_values_by_count(list, n, 1), range_error);
    n = 3;
    EXPECT_THROW(rank_values_by_count(list, n, 1), range_error);
}

TEST_F(ranking_routines_test, even_spread) {
    set_draws({{0}, {1}, {0}, {1}});
    EXPECT_TRUE(formula_is_evenly_distributed("z_num1", 0));
    set_draws({{0}, {0}, {0}, {1}, {1}});  // 0 on 60 % of the periods
    EXPECT_FALSE(formula_is_evenly_distributed("z_num1", 5));
    EXPECT_TRUE(formula_is_evenly_distributed("z_num1", 11));
    EXPECT_FALSE(formula_is_evenly_distributed("z_num1+", 100));
    set_draws({{0}, {3}, {3}});  // 1 and 2 never occur: under-represented values never fail
    EXPECT_FALSE(formula_is_evenly_distributed("z_num1", 40));  // 3: (2/3 - 1/4) * 100 = 41.7
    EXPECT_TRUE(formula_is_evenly_distributed("z_num1", 42));
    set_draws({{0}, {5}});
    EXPECT_THROW(formula_is_evenly_distributed("z_num1-1", 100), range_error);  // -1
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

TEST_F(ranking_routines_test, permutations_in_exchange_order) {
    const std::vector<std::int32_t> abc = {1, 2, 3};
    build_permutations(abc);
    ASSERT_EQ(permutation_count, 6);
    const std::array<std::array<int, 3>, 6> expected = {{{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 2, 1}, {3, 1, 2}}};
    for (int r = 1; r <= 6; ++r)
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(permutation_table[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)],
                      expected[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(i - 1)])
                << r << "," << i;

    build_permutations(std::vector<std::int32_t>{1, 1, 2});
    EXPECT_EQ(permutation_count, 6);  // duplicates kept
    int twelve_first = 0;
    for (int r = 1; r <= 6; ++r)
        if (permutation_table[static_cast<std::size_t>(r)][1] == 1 && permutation_table[static_cast<std::size_t>(r)][2] == 1)
            ++twelve_first;
    EXPECT_EQ(twelve_first, 2);

    EXPECT_THROW(build_permutations(std::vector<std::int32_t>{1, 256, 2}), range_error);
    EXPECT_THROW(build_permutations(std::vector<std::int32_t>{1, 2}), range_error);  // fewer than P
    use_game(4, 0, 9);
    build_permutations(std::vector<std::int32_t>{1, 2, 3, 4});
    EXPECT_EQ(permutation_count, 24);
}

TEST(ranking_routines, small_sorts_and_digits) {
    std::vector<std::int32_t> a = {99, 5, 3, 4, 1};
    bubble_sort_ints_from1(a, 4);
    EXPECT_EQ(a, (std::vector<std::int32_t>{99, 1, 3, 4, 5}));
    std::vector<std::int32_t> b = {3, 1, 2, 0};
    bubble_sort_ints(b, 3);
    EXPECT_EQ(b, (std::vector<std::int32_t>{1, 2, 3, 0}));
    EXPECT_THROW(bubble_sort_ints(b, 5), range_error);
    EXPECT_THROW(bubble_sort_ints_from1(b, 4), range_error);

    struct digits_case {
        std::int32_t x, n, sorted;
    };
    for (const digits_case& c : {digits_case{321, 3, 123}, {102, 3, 12}, {7, 3, 7}, {9081726, 7, 126789}, {55, 2, 55}})
        EXPECT_EQ(sort_number_digits(c.x, c.n), c.sorted) << c.x;
    EXPECT_THROW(sort_number_digits(1, 8), range_error);
}

TEST_F(ranking_routines_test, pairs_at_two_different_positions) {
    struct pair_case {
        std::int32_t p, x;
        bool contains;
    };
    for (const pair_case& c : {pair_case{11, 121, true}, {11, 123, false}, {12, 210, true}, {5, 50, true},
                               {0, 7, true}, {0, 107, false}, {99, 9, false}})
        EXPECT_EQ(number_contains_pair(c.p, c.x), c.contains) << c.p << " in " << c.x;
    EXPECT_THROW(number_contains_pair(100, 1), range_error);
}

TEST_F(ranking_routines_test, three_digit_group_tables) {
    build_three_digit_group_tables();
    EXPECT_EQ(z6_numbers[1], 12);
    EXPECT_EQ(z6_numbers[2], 13);
    EXPECT_EQ(z6_numbers[120], 789);
    EXPECT_EQ(z3_numbers[1], 1);
    EXPECT_EQ(z3_numbers[2], 2);
    EXPECT_EQ(z3_numbers[90], 899);
    EXPECT_EQ(zx_numbers[1], 0);
    EXPECT_EQ(zx_numbers[220], 999);
    for (std::size_t i = 2; i <= 220; ++i) EXPECT_LT(zx_numbers[i - 1], zx_numbers[i]);
}

TEST_F(ranking_routines_test, following_numbers) {
    // records 1..5, the cursor on 5
    set_draws({{1, 2, 3}, {4, 5, 6}, {1, 7, 8}, {9, 9, 9}, {1, 0, 0}});
    std::array<std::int32_t, 10> out{};
    // reference: record 3 (B = 2), first digit 1 fixed; matches at 3 and 1;
    // one period after each: record 4 (9 three times) and record 2
    count_following_numbers(out, "100", 1, 1, 2, 0, false);
    EXPECT_EQ(out, (std::array<std::int32_t, 10>{9, 4, 5, 6, 0, 1, 2, 3, 7, 8}));
    // two periods after each: record 5 is the cursor's and never counts
    count_following_numbers(out, "100", 1, 2, 2, 0, false);
    EXPECT_EQ(out, (std::array<std::int32_t, 10>{9, 1, 4, 5, 6, 7, 8, 0, 2, 3}));
    // the reference the previous period, K = 1: the only follower is the cursor's own period
    count_following_numbers(out, "100", 1, 5, 1, 0, false);
    EXPECT_EQ(out, (std::array<std::int32_t, 10>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // L = 1: only records 3 and 2 are searched
    count_following_numbers(out, "100", 1, 1, 2, 1, false);
    EXPECT_EQ(out, (std::array<std::int32_t, 10>{9, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // unordered, 7 and 1 fixed: record 3 only
    count_following_numbers(out, "110", 1, 1, 2, 0, true);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(working_draw_data.RecNo(), 5);
    std::array<std::int32_t, 5> short_out{};
    EXPECT_THROW(count_following_numbers(short_out, "100", 1, 1, 2, 0, false), range_error);
}

TEST_F(ranking_routines_test, following_values_and_the_key_formula) {
    // z_num1 by record: 2 5 7 2 3 4, the cursor on 6; record 5 sums to 8
    set_draws({{2, 0, 0}, {5, 0, 0}, {7, 0, 0}, {2, 0, 0}, {3, 4, 1}, {4, 0, 0}});
    // w = 2 (record 4); matches at 4 and 1; k = 0 takes one period after each:
    // 3 and 5. Lowest tally first: 0 1 2 4 6 7 8 9 3 5; key z_hz at record 5 = 8
    EXPECT_EQ(count_following_values("z_num1", 0, 9, 0), 3);
    // k = 1: two periods after each (record 6 never): 3, 5, 7 → 0 1 2 4 6 8 9 3 5 7
    EXPECT_EQ(count_following_values("z_num1", 0, 9, 1), 5);
    magic_key_formulas[2] = "z_num1+1";  // 4 at record 5
    // k = 2: three periods after each: 3; 5, 7, 2 → 0 1 4 6 8 9 2 3 5 7, place 4
    EXPECT_EQ(count_following_values("z_num1", 0, 9, 2), 8);
    magic_key_formulas[0] = "z_num1-9";  // -6: no place in the ranking
    EXPECT_THROW(count_following_values("z_num1", 0, 9, 0), range_error);
    magic_key_formulas[0] = "z_num1+";
    EXPECT_THROW(count_following_values("z_num1", 0, 9, 0), error);
    EXPECT_THROW(count_following_values("z_num1)", 0, 9, 1), error);
    EXPECT_THROW(count_following_values("z_num1", 0, 9, 4), range_error);
    EXPECT_EQ(working_draw_data.RecNo(), 6);
}

}  // namespace
}  // namespace luvaro
