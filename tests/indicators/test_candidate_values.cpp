// The values an indicator takes over every ticket of the game: every tuple of
// digits on a digit game, every set of six distinct reds on 双色球, whatever
// values the history reached.
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "indicators/candidate_values.h"
#include "indicators/formula_test_draws.h"
#include "platform/errors.h"
#include "support/recorded_walks.h"

namespace luvaro {
namespace {

using values = std::vector<std::int32_t>;

values run(std::int32_t lo, std::int32_t hi) {
    values v(static_cast<std::size_t>(hi - lo + 1));
    std::iota(v.begin(), v.end(), lo);
    return v;
}

class candidate_values_test : public test::formula_draws_test {};

TEST_F(candidate_values_test, every_digit_tuple_counts_not_only_the_history) {
    // The history's sums are 6 and 7 only; a ticket's run 0..27.
    set_draws({{1, 2, 3}, {2, 3, 2}});
    EXPECT_EQ(candidate_values("z_hz"), run(0, 27));
    EXPECT_EQ(candidate_values("z_num2"), run(0, 9));
    EXPECT_EQ(candidate_values("z_num1*10+z_num3"), run(0, 99));
    EXPECT_EQ(candidate_values("z_num1-z_num2"), run(-9, 9));
    EXPECT_EQ(values_but_killed("z_hz", values{3, 30, -1, 27}), [] {
        values v = run(0, 26);
        v.erase(v.begin() + 3);
        return v;
    }());
}

TEST_F(candidate_values_test, a_lotto_counts_every_set_of_distinct_ascending_numbers) {
    test::use_ssq_zones();
    test::fill_ssq_draws(30);
    // The smallest red of six distinct reds: 1..28; their sum 1+..+6 = 21 to
    // 28+..+33 = 183, every sum between reached.
    EXPECT_EQ(candidate_values("z_num1"), run(1, 28));
    EXPECT_EQ(candidate_values("z_num6"), run(6, 33));
    EXPECT_EQ(candidate_values("z_hz"), run(21, 183));
    values kept = run(1, 28);
    std::erase(kept, 8);
    std::erase(kept, 19);
    // 0 and 34 are no red: they kill nothing
    EXPECT_EQ(values_but_killed("z_num1", values{8, 19, 0, 34}), kept);
}

TEST_F(candidate_values_test, what_cannot_make_a_condition_is_refused) {
    set_draws({{1, 2, 3}});
    EXPECT_THROW(candidate_values("z_num1+"), error);
    // 1000 values fit a condition; the same on four positions (10000) do not
    EXPECT_EQ(candidate_values("z_num1*100+z_num2*10+z_num3").size(), 1000u);
    use_game(4, 0, 9);
    set_draws({{1, 2, 3, 4}});
    EXPECT_THROW(candidate_values("z_num1*1000+z_num2*100+z_num3*10+z_num4"), range_error);
    // the most a condition holds: 0..2000 (2,001 values) are taken, 0..2001 refused
    EXPECT_EQ(candidate_values("(z_num1*1000+z_num2*100+z_num3*10+z_num4)%2001"), run(0, 2000));
    EXPECT_THROW(candidate_values("(z_num1*1000+z_num2*100+z_num3*10+z_num4)%2002"), range_error);
    working_draw_data.Clear(false);
    EXPECT_THROW(candidate_values("z_hz"), error);
}

// The values are kept per game, history and code: a change of the history
// or of the game's numbers is seen, a code asked again gives what it gave.
TEST_F(candidate_values_test, kept_values_follow_the_history_and_the_game) {
    // The ticket's sum less the last draw's: the last sum 6 gives -6..21.
    set_draws({{1, 2, 3}, {2, 3, 1}});
    EXPECT_EQ(candidate_values("z_hz-ref(z_hz,1)"), run(-6, 21));
    EXPECT_EQ(candidate_values("z_hz-ref(z_hz,1)"), run(-6, 21));
    // One field of the last draw written: its sum 9 gives -9..18.
    working_draw_data.Last();
    working_draw_data.Edit();
    working_draw_data.SetFieldValue(3, 4);
    EXPECT_EQ(candidate_values("z_hz-ref(z_hz,1)"), run(-9, 18));
    // A draw added: its sum 0 gives 0..27.
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 3);
    EXPECT_EQ(candidate_values("z_hz-ref(z_hz,1)"), run(0, 27));
    // Digits 0..5 on the same history: sums 0..15.
    use_game(3, 0, 5);
    EXPECT_EQ(candidate_values("z_hz-ref(z_hz,1)"), run(0, 15));
    use_game(3, 0, 9);
    EXPECT_EQ(candidate_values("z_hz-ref(z_hz,1)"), run(0, 27));
}

// Prepared in one walk, each code gives what it gives alone (checked here
// against a loop over the tickets); a code with a fault is left for
// candidate_values to tell; a stopped walk keeps nothing.
TEST_F(candidate_values_test, codes_prepared_together_give_what_each_gives_alone) {
    set_draws({{1, 2, 3}, {7, 7, 0}});
    std::vector<std::string> codes{"z_num1*z_num2-z_num3", "z_kd", "z_num1+", "z_kd", "z_num3-ref(z_num1,1)"};
    int asks = 0;
    EXPECT_FALSE(prepare_candidate_values(codes, [&](std::uint64_t, std::uint64_t) { return ++asks < 1; }));
    EXPECT_EQ(asks, 1);
    std::uint64_t seen_total = 0;
    EXPECT_TRUE(prepare_candidate_values(codes, [&](std::uint64_t done, std::uint64_t total) {
        ++asks;
        seen_total = total;
        EXPECT_LE(done, total);
        return true;
    }));
    EXPECT_EQ(seen_total, 1000u);
    // all kept: a second preparation walks nothing and is done at once
    std::vector<std::uint64_t> reports;
    EXPECT_TRUE(prepare_candidate_values(codes, [&](std::uint64_t done, std::uint64_t total) {
        reports.push_back(done);
        reports.push_back(total);
        return true;
    }));
    EXPECT_EQ(reports, (std::vector<std::uint64_t>{1000, 1000}));
    std::vector<bool> product(100), third(100);
    for (int a = 0; a <= 9; ++a)
        for (int b = 0; b <= 9; ++b)
            for (int c = 0; c <= 9; ++c) {
                product[static_cast<std::size_t>(a * b - c + 9)] = true;  // -9..81
                third[static_cast<std::size_t>(c - 7 + 9)] = true;        // the last draw's first number is 7
            }
    auto listed = [](const std::vector<bool>& marks) {
        values v;
        for (std::size_t i = 0; i < marks.size(); ++i)
            if (marks[i]) v.push_back(static_cast<std::int32_t>(i) - 9);
        return v;
    };
    EXPECT_EQ(candidate_values("z_num1*z_num2-z_num3"), listed(product));
    EXPECT_EQ(candidate_values("z_num3-ref(z_num1,1)"), listed(third));
    EXPECT_EQ(candidate_values("z_kd"), run(0, 9));
    EXPECT_THROW(candidate_values("z_num1+"), error);
}

// With a walker set (the window layer's job runner), what is not kept is
// walked through it, the codes of one command in one walk; a stopped walk
// keeps nothing and candidate_values says so; what is kept asks no walk.
TEST_F(candidate_values_test, codes_not_kept_are_walked_through_the_walker_once_a_command) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    test::recorded_walks walker;
    std::vector<std::vector<std::string>>& walks = walker.walks;
    bool& stop = walker.stop;
    stop = true;
    const std::vector<std::string> codes{"z_kd", "z_num1+z_num3", "z_kd"};
    EXPECT_FALSE(keep_candidate_values(codes));
    EXPECT_THROW(candidate_values("z_kd"), error);
    ASSERT_EQ(walks.size(), 2u);
    EXPECT_EQ(walks[0], (std::vector<std::string>{"z_kd", "z_num1+z_num3"}));
    EXPECT_EQ(walks[1], std::vector<std::string>{"z_kd"});
    stop = false;
    walks.clear();
    EXPECT_TRUE(keep_candidate_values(codes));
    EXPECT_EQ(walks.size(), 1u);
    // both kept by that one walk: looked up, no walk more
    EXPECT_EQ(candidate_values("z_kd"), run(0, 9));
    EXPECT_EQ(candidate_values("z_num1+z_num3"), run(0, 18));
    EXPECT_TRUE(keep_candidate_values(codes));
    EXPECT_EQ(walks.size(), 1u);
    // a code with a fault walks and is told by candidate_values
    EXPECT_THROW(candidate_values("z_num1+"), error);
}

// A code whose walk met a fault (a division by zero at every ticket whose
// first digit is 5) is told with that fault as often as it is asked, and
// walked once; with a walker set, candidate_values walks nowhere but there.
TEST_F(candidate_values_test, a_fault_met_by_the_walk_is_told_without_walking_again) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    test::recorded_walks walker;
    const std::vector<std::string> codes{"100/(z_num1-5)"};
    EXPECT_TRUE(keep_candidate_values(codes));
    for (int ask = 0; ask < 2; ++ask) {
        try {
            candidate_values("100/(z_num1-5)");
            ADD_FAILURE() << "a division by zero gave values";
        } catch (const error& e) {
            EXPECT_NE(std::string(e.what()).find("除数为零"), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(keep_candidate_values(codes));
    EXPECT_EQ(walker.walks.size(), 1u);
    // a walker that does not walk: the code is not computed behind its back
    set_candidate_values_walker([](std::span<const std::string>) { return true; });
    EXPECT_THROW(candidate_values("z_num2*3"), error);
}

}  // namespace
}  // namespace luvaro
