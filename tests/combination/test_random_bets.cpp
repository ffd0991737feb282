// 机选组号: the count text, the random choice of entries, and random bets from
// the candidates and bankers or from the survivors of a filter run.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "combination/builder_fixture.h"
#include "combination/random_bets.h"

namespace luvaro {
namespace {

// Shares a short history of three draws and two small helpers among the tests that run random_bets
// on the fixture's builder.
class random_bets_test : public test::builder_test {
protected:
    void SetUp() override {
        builder_test::SetUp();
        set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    }
    // Only these numbers may occur.
    void allow_only(std::initializer_list<int> numbers) {
        // The ten flags are cleared first, so numbers allowed by an earlier call do not linger. A
        // candidate is switched on with -1, while the tests set bankers with 1.
        for (int v = 0; v <= 9; ++v) builder->candidate_flags[static_cast<std::size_t>(v)] = 0;
        for (int v : numbers) builder->candidate_flags[static_cast<std::size_t>(v)] = -1;
    }
    // Splits a bet into hundreds, tens and units, keeping leading zeros: 7 gives 0, 0, 7.
    static std::vector<int> digits_of(int bet) { return {bet / 100, bet / 10 % 10, bet % 10}; }
};

TEST(random_bet_count, a_count_from_1_to_9999_and_nothing_else) {
    struct row {
        const char* text;
        std::optional<std::int32_t> count;
    };
    // Underscores and blanks around the number are ignored, so __10 reads as 10, but a blank
    // between digits makes the text invalid. Zero and 10000 lie just outside the range.
    const row rows[] = {{"", std::nullopt}, {"    ", std::nullopt}, {"__10", 10},    {"25", 25},
                        {" 7 ", 7},   {"0", std::nullopt}, {"0000", std::nullopt}, {"9999", 9999},      {"12a", std::nullopt},
                        {"10000", std::nullopt},       {"-1", std::nullopt}, {"1 2", std::nullopt}};
    for (const row& r : rows) EXPECT_EQ(random_bet_count(r.text), r.count) << r.text;
}

TEST_F(random_bets_test, bets_come_from_the_candidates_and_hold_the_bankers) {
    allow_only({1, 3, 5, 7, 9});
    builder->banker_flags[5] = 1;
    // The pool by a plain loop: every 单选 of those numbers holding a 5.
    std::vector<int> pool;
    // The loops run upwards, so the pool is sorted; the binary search and the comparison with the
    // full result below depend on that.
    for (int a : {1, 3, 5, 7, 9})
        for (int b : {1, 3, 5, 7, 9})
            for (int c : {1, 3, 5, 7, 9})
                if (a == 5 || b == 5 || c == 5) pool.push_back(a * 100 + b * 10 + c);
    ASSERT_EQ(pool.size(), 61u);  // 125 - 64 without a 5

    // The seed is fixed, so a failure can be repeated; the engine is passed in and moves on with
    // each draw.
    std::mt19937_64 random(7);
    const run_outcome o = random_bets(*builder, {}, 20, false, random);
    ASSERT_EQ(o.status, run_status::completed);
    EXPECT_EQ(o.count, 20);
    const std::vector<int> bets = result_numbers();
    ASSERT_EQ(bets.size(), 20u);
    EXPECT_TRUE(std::is_sorted(bets.begin(), bets.end()));
    // A set drops repeats, so its size stays at 20 only if the bets are all different.
    EXPECT_EQ(std::set<int>(bets.begin(), bets.end()).size(), 20u) << "bets repeat";
    for (int b : bets) EXPECT_TRUE(std::binary_search(pool.begin(), pool.end(), b)) << b;
    EXPECT_EQ(builder->result_page, 1);

    // The same seed draws the same bets; asking for more than exist takes all.
    std::mt19937_64 again(7);
    random_bets(*builder, {}, 20, false, again);
    EXPECT_EQ(result_numbers(), bets);
    // The engine has already moved on here, but that makes no difference: 100 is more than the 61
    // bets of the pool, so the result is the pool itself.
    random_bets(*builder, {}, 100, false, again);
    EXPECT_EQ(result_numbers(), pool);
}

TEST_F(random_bets_test, each_bet_type_keeps_its_form) {
    builder->banker_flags[2] = 1;
    struct row {
        bet_type type;
        bool (*form)(int, int, int);
    };
    // Each form is checked on the digits as stored, in ascending order. For z3 exactly one
    // neighbouring pair is equal: 223 passes, while 222 has two equal pairs and fails.
    const row rows[] = {
        {bet_type::zx, [](int a, int b, int c) { return a <= b && b <= c; }},
        {bet_type::z6, [](int a, int b, int c) { return a < b && b < c; }},
        {bet_type::z3, [](int a, int b, int c) { return a <= b && b <= c && (a == b) != (b == c); }},
    };
    for (const row& r : rows) {
        filter_settings s;
        s.type = r.type;
        std::mt19937_64 random(11);
        ASSERT_EQ(random_bets(*builder, s, 15, false, random).status, run_status::completed);
        // Even the smallest pool is large enough for 15 bets: with the banker 2, z3 has 9 x 2 =
        // 18, from 2 paired with each other digit.
        ASSERT_EQ(combination_count, 15);
        for (int b : result_numbers()) {
            const std::vector<int> d = digits_of(b);
            EXPECT_TRUE(r.form(d[0], d[1], d[2])) << b;
            EXPECT_TRUE(d[0] == 2 || d[1] == 2 || d[2] == 2) << b;
        }
    }
}

TEST_F(random_bets_test, after_a_filter_run_the_bets_are_survivors_in_their_order) {
    add_number_group({1}, {1});  // exactly one 1
    std::vector<int> survivors;
    for (int v = 0; v < 1000; ++v) {
        const std::vector<int> d = digits_of(v);
        if (std::count(d.begin(), d.end(), 1) == 1) survivors.push_back(v);
    }
    ASSERT_EQ(survivors.size(), 243u);  // 3 x 9 x 9
    std::mt19937_64 random(3);
    // The fourth argument makes the draw follow a filter run, so the number group added above
    // takes effect.
    const run_outcome o = random_bets(*builder, {}, 12, true, random);
    ASSERT_EQ(o.status, run_status::completed);
    EXPECT_EQ(o.count, 12);
    const std::vector<int> bets = result_numbers();
    ASSERT_EQ(bets.size(), 12u);
    // std::includes needs both ranges sorted, and it holds only if each bet is a survivor.
    EXPECT_TRUE(std::includes(survivors.begin(), survivors.end(), bets.begin(), bets.end()));
    // In an ascending list equal bets would be neighbours, so this check finds repeats.
    EXPECT_TRUE(std::adjacent_find(bets.begin(), bets.end()) == bets.end());
}

TEST_F(random_bets_test, the_choice_is_spread_over_the_whole_list) {
    // Ten bets of 1000, for 100 seeds: a choice stuck at one end of the list
    // (the first ten, say) would meet only a few different bets.
    std::set<int> met;
    // Counts the picks below 500, to notice a choice that leans towards one end of the list.
    int first_half = 0;
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        std::mt19937_64 random(seed);
        ASSERT_EQ(random_bets(*builder, {}, 10, false, random).status, run_status::completed);
        for (int b : result_numbers()) {
            met.insert(b);
            first_half += b < 500 ? 1 : 0;
        }
    }
    // 1000 picks from 1000 meet about 632 different bets; each half about 500 picks.
    EXPECT_GT(met.size(), 500u);
    // The spread of the expected 500 is about 16 (the root of 1000 x 0.5 x 0.5), so these bounds
    // leave wide room for chance and still catch a clear lean.
    EXPECT_GT(first_half, 400);
    EXPECT_LT(first_half, 600);
    std::mt19937_64 a(1), b(2);
    random_bets(*builder, {}, 10, false, a);
    const std::vector<int> one = result_numbers();
    random_bets(*builder, {}, 10, false, b);
    // Different seeds must lead to different bets; a choice that ignored the engine would pass the
    // repeat test above but fail here.
    EXPECT_NE(result_numbers(), one);
}

TEST_F(random_bets_test, refusals_leave_the_list_and_zero_bets_empty_it) {
    // These two bets stand in the list so that a refusal can be seen to leave it untouched.
    set_result_list({123, 456});
    // Eight bankers are one more than the limit of 7 that the message names.
    for (int v = 0; v < 8; ++v) builder->banker_flags[static_cast<std::size_t>(v)] = 1;
    std::mt19937_64 random(5);
    EXPECT_EQ(random_bets(*builder, {}, 10, false, random).status, run_status::refused);
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 456}));
    // Taking back() of an empty vector is undefined, so the test stops here if no message came.
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "胆码最多只能设置7个，请重新设置。");
    // The bankers are taken back, so that the next refusal can come only from the tolerance text
    // x, which is no number.
    for (int v = 0; v < 8; ++v) builder->banker_flags[static_cast<std::size_t>(v)] = 0;
    filter_settings bad;
    bad.tolerance_limit = true;
    bad.tolerance_from = "x";
    EXPECT_EQ(random_bets(*builder, bad, 10, true, random).status, run_status::refused);
    EXPECT_EQ(result_numbers(), (std::vector<int>{123, 456}));
    // Zero bets is a valid request, not a refusal: the run completes and the earlier list is
    // replaced by an empty one.
    EXPECT_EQ(random_bets(*builder, {}, 0, false, random).status, run_status::completed);
    EXPECT_EQ(combination_count, 0);
}

TEST_F(random_bets_test, keeping_random_entries_keeps_their_order) {
    set_result_list({5, 17, 230, 400, 512, 777, 901});
    std::mt19937_64 random(9);
    keep_random_entries(3, random);
    const std::vector<int> kept = result_numbers();
    ASSERT_EQ(kept.size(), 3u);
    const std::vector<int> all{5, 17, 230, 400, 512, 777, 901};
    // The full list is ascending, so the kept entries pass only if they are members of it and
    // still in ascending order.
    EXPECT_TRUE(std::includes(all.begin(), all.end(), kept.begin(), kept.end()));
    EXPECT_EQ(std::set<int>(kept.begin(), kept.end()).size(), 3u);
    // Asking for more entries than the list holds changes nothing; the three stay as they are.
    keep_random_entries(10, random);
    EXPECT_EQ(result_numbers(), kept);
}

}  // namespace
}  // namespace luvaro
