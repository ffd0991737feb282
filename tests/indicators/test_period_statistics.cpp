// Statistics of one indicator over a stretch of periods: the kernels on walks
// written by hand, the routines on a small history, and all values of z_hz on
// the real 福彩3D history against a plain loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "indicators/formula_compiler.h"
#include "indicators/formula_test_draws.h"
#include "indicators/period_statistics.h"
#include "platform/errors.h"
#include "support/fc3d_history.h"

namespace luvaro {
namespace {

// A walk written newest first ("M" a match, anything else none) as match flags
// in record order.
std::vector<std::uint8_t> walk(const std::string& newest_first) {
    std::vector<std::uint8_t> flags;
    for (auto it = newest_first.rbegin(); it != newest_first.rend(); ++it) flags.push_back(*it == 'M' ? 1 : 0);
    return flags;
}

struct walk_case {
    const char* walk;
    std::int32_t count, longest_run, current, longest, average;
};

TEST(period_statistics_kernels, walks_written_by_hand) {
    const walk_case cases[] = {
        {"NNMNNMNNN", 2, 1, 2, 3, 2},  // average trunc((2 + 3) / 2)
        {"NNNNN", 0, 1, 5, 5, 0},      // never occurs
        {"MNN", 1, 1, 0, 2, 2},        // the current period matches
        {"MMMN", 3, 3, 0, 1, 0},       // gaps 0, 0, 1 after the matches: sum 1 / 3
        {"NMMNMMMNNNNM", 6, 3, 1, 4, 0},
        {"NMNNNNM", 2, 1, 1, 4, 2},    // gaps after the matches: 4 and 0, (4 + 0) / 2
        {"", 0, 1, 0, 0, 0},
    };
    for (const walk_case& c : cases) {
        const walk_figures f = figures_of_matches(walk(c.walk));
        EXPECT_EQ(f.count, c.count) << c.walk;
        EXPECT_EQ(f.longest_run, c.longest_run) << c.walk;
        EXPECT_EQ(f.current_omission, c.current) << c.walk;
        EXPECT_EQ(f.longest_omission, c.longest) << c.walk;
        EXPECT_EQ(f.average_omission, c.average) << c.walk;
    }
}

TEST(period_statistics_kernels, every_value_at_once_matches_one_value_at_a_time) {
    // two columns: a period matches v when either holds v
    const std::vector<std::vector<std::int32_t>> columns = {{1, 2, 3, 1, 1, 4, 2, 9}, {2, 2, 0, 3, 1, 4, 7, 1}};
    const std::vector<walk_figures> all = figures_by_value(columns, 0, 9);
    ASSERT_EQ(all.size(), 10u);
    for (std::int32_t v = 0; v <= 9; ++v) {
        std::vector<std::uint8_t> flags;
        for (std::size_t i = 0; i < columns[0].size(); ++i) flags.push_back(columns[0][i] == v || columns[1][i] == v);
        const walk_figures one = figures_of_matches(flags);
        const walk_figures& f = all[static_cast<std::size_t>(v)];
        EXPECT_EQ(f.count, one.count) << v;
        EXPECT_EQ(f.longest_run, one.longest_run) << v;
        EXPECT_EQ(f.current_omission, one.current_omission) << v;
        EXPECT_EQ(f.longest_omission, one.longest_omission) << v;
        EXPECT_EQ(f.average_omission, one.average_omission) << v;
    }
    // value 2: periods 1, 2 and 7 (1-based); newest first N M N N N N M M
    EXPECT_EQ(all[2].count, 3);
    EXPECT_EQ(all[2].longest_run, 2);
    EXPECT_EQ(all[2].current_omission, 1);
    EXPECT_EQ(all[2].longest_omission, 4);
    EXPECT_EQ(all[2].average_omission, 1);  // gaps 4, 0, 0 after the matches

    const std::vector<std::int32_t> last = last_positions(columns, 0, 9);
    const std::vector<std::int32_t> expected = {3, 8, 7, 4, 6, 1, 1, 7, 1, 8};
    EXPECT_EQ(last, expected);
}

TEST(period_statistics_kernels, strip_blanks_removes_spaces_only) {
    EXPECT_EQ(strip_blanks("z_hz + 1"), "z_hz+1");
    EXPECT_EQ(strip_blanks(" z _hz\t+1 "), "z_hz\t+1");
}

class period_statistics_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        // z_num1 by record 1..9: 5 1 5 2 12 5 0 5 3 (record 9 current)
        set_draws({{5, 0, 0}, {1, 0, 0}, {5, 0, 0}, {2, 5, 0}, {12, 0, 0}, {5, 0, 0}, {0, 0, 0}, {5, 0, 0}, {3, 0, 0}});
        num1_ = formula_compiler.Compile("z_num1");
        num2_ = formula_compiler.Compile("z_num2");
        ASSERT_TRUE(num1_ && num2_);
    }
    formula_handle num1_, num2_;
};

TEST_F(period_statistics_test, one_indicator_back_to_a_stop_record) {
    const tbtreenode* trees[] = {num1_.get()};
    // walk 9..1 newest first: N M N M N N M N M for v = 5
    const walk_figures f = indicator_value_figures(5, trees, 1, 1);
    EXPECT_EQ(f.count, 4);
    EXPECT_EQ(f.longest_run, 1);
    EXPECT_EQ(f.current_omission, 1);
    EXPECT_EQ(f.longest_omission, 2);
    EXPECT_EQ(f.average_omission, 1);  // gaps 1, 2, 1, 0 after the matches: 4 / 4
    EXPECT_EQ(indicator_value_count(5, trees, 1, 6), 2);       // walk 9..6
    EXPECT_EQ(indicator_value_count(5, trees, 1, 0), 4);       // s outside: down to record 1
    EXPECT_EQ(indicator_value_count(5, trees, 1, 20), 4);      // s after the cursor: down to record 1
    EXPECT_EQ(indicator_value_omission(3, trees, 1, 1), 0);
    EXPECT_EQ(indicator_value_longest_run(7, trees, 1, 1), 1);
    std::int32_t longest = -1, average = -1;
    indicator_value_omission_stats(7, trees, 1, 4, longest, average);
    EXPECT_EQ(longest, 6);  // never in the walk 9..4
    EXPECT_EQ(average, 0);
    EXPECT_EQ(working_draw_data.RecNo(), 9);
}

TEST_F(period_statistics_test, a_group_matches_when_one_of_its_indicators_does) {
    const tbtreenode* trees[] = {num1_.get(), num2_.get()};
    EXPECT_EQ(indicator_value_count(5, trees, 2, 1), 5);  // record 4 through z_num2
    EXPECT_EQ(indicator_value_count(5, trees, 1, 1), 4);  // only the first tree counts
    EXPECT_THROW(indicator_value_count(5, trees, 3, 1), range_error);
}

TEST_F(period_statistics_test, clamped_field) {
    // field 1 clamped to 0..9: record 5's 12 counts as 9
    EXPECT_EQ(field_value_count(9, 1, 1, 0, 9), 1);
    EXPECT_EQ(field_value_omission(9, 1, 1, 0, 9), 4);
    EXPECT_EQ(field_value_count(12, 1, 1, 0, 9), 0);
    // clamped to 2..4: 1 and 0 count as 2, 5 and 12 as 4
    EXPECT_EQ(field_value_count(2, 1, 1, 2, 4), 3);
    EXPECT_EQ(field_value_longest_run(4, 1, 1, 2, 4), 2);  // records 5 and 6
    std::int32_t longest = 0, average = 0;
    field_value_omission_stats(5, 1, 1, 0, 9, longest, average);
    EXPECT_EQ(longest, 2);
    EXPECT_EQ(average, 1);
    EXPECT_THROW(field_value_count(5, 51, 1, 0, 9), range_error);
}

TEST_F(period_statistics_test, last_occurrences) {
    const tbtreenode* trees[] = {num1_.get()};
    std::vector<std::int32_t> out(13, -1);
    indicator_last_occurrences(out, 7, trees, 1, 0, 12);
    const std::vector<std::int32_t> expected = {7, 2, 4, 1, 1, 6, 1, 1, 1, 1, 1, 1, 5};
    EXPECT_EQ(out, expected);

    std::vector<std::int32_t> field_out(10, -1);
    field_last_occurrences(field_out, 9, 1, 1, 4);  // below 1 counts for 1, above 4 for 4
    EXPECT_EQ(field_out[1], 7);
    EXPECT_EQ(field_out[2], 4);
    EXPECT_EQ(field_out[3], 9);
    EXPECT_EQ(field_out[4], 8);
    EXPECT_EQ(field_out[0], -1);  // outside lo..hi: untouched

    // a range of one value: what lies below it counts for it, what lies above does not
    field_last_occurrences(field_out, 5, 1, 5, 5);
    EXPECT_EQ(field_out[5], 4);  // record 5 holds 12, record 4 holds 2

    std::vector<std::int32_t> small(5, 0);
    EXPECT_THROW(indicator_last_occurrences(small, 9, trees, 1, 0, 12), range_error);
    EXPECT_EQ(working_draw_data.RecNo(), 9);
}

TEST_F(period_statistics_test, value_range) {
    std::int32_t lo = 0, hi = 0;
    indicator_max_min(*num1_, 2, 4, lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 5);
    indicator_max_min(*num1_, -3, 100, lo, hi);  // limited to the records that exist
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 12);
    indicator_max_min(*num1_, 5, 4, lo, hi);
    EXPECT_EQ(lo, 999999999);
    EXPECT_EQ(hi, -999999999);
    EXPECT_TRUE(formula_max_min("z_num1+z_num2", 4, 4, lo, hi));
    EXPECT_EQ(lo, 7);
    EXPECT_EQ(hi, 7);
    EXPECT_FALSE(formula_max_min("z_num1+", 1, 9, lo, hi));
    EXPECT_EQ(lo, 999999999);
    EXPECT_EQ(working_draw_data.RecNo(), 9);
}

// Every value of z_hz over the real history, checked against a walk written here.
TEST_F(period_statistics_test, z_hz_over_the_real_history) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::int32_t n = working_draw_data.RecordCount();
    ASSERT_EQ(n, 8729);
    working_draw_data.SetRecNo(n - 3);
    const std::int32_t current = working_draw_data.RecNo();
    formula_handle hz = formula_compiler.Compile("z_hz");
    ASSERT_TRUE(hz);
    const tbtreenode* trees[] = {hz.get()};
    for (std::int32_t stop : {1, current - 99}) {
        for (std::int32_t v = 0; v <= 27; ++v) {
            // the plain walk: newest first, gaps between matches
            std::int32_t count = 0, run = 0, best_run = 1, gap = 0, gap0 = -1, longest = 0;
            long long sum = 0;
            for (std::int32_t r = current; r >= stop; --r) {
                const auto& f = working_draw_data.Record(r).fields;
                if (f[1] + f[2] + f[3] == v) {
                    if (gap0 < 0) gap0 = gap;
                    else sum += gap;
                    longest = std::max(longest, gap);
                    gap = 0;
                    ++count;
                    best_run = std::max(best_run, ++run);
                } else {
                    ++gap;
                    run = 0;
                }
            }
            longest = std::max(longest, gap);
            if (gap0 < 0) gap0 = gap;
            else sum += gap;
            const walk_figures f = indicator_value_figures(v, trees, 1, stop);
            EXPECT_EQ(f.count, count) << v;
            EXPECT_EQ(f.longest_run, best_run) << v;
            EXPECT_EQ(f.current_omission, gap0) << v;
            EXPECT_EQ(f.longest_omission, longest) << v;
            EXPECT_EQ(f.average_omission, count == 0 ? 0 : static_cast<std::int32_t>(sum / count)) << v;
        }
    }
    EXPECT_EQ(working_draw_data.RecNo(), current);
}

}  // namespace
}  // namespace luvaro
