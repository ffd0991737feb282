// The values an indicator takes over every ticket of the game: every tuple of
// digits on a digit game, every set of six distinct reds on 双色球, whatever
// values the history reached.
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "indicators/candidate_values.h"
#include "indicators/formula_test_draws.h"
#include "platform/errors.h"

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

}  // namespace
}  // namespace luvaro
