// 过滤助手's data: the charted value in the view's value column of every
// record, and the range the view is given.
#include <gtest/gtest.h>

#include <algorithm>

#include "combination/builder_fixture.h"
#include "combination/filter_assistant.h"
#include "combination/result_tools.h"

namespace luvaro {
namespace {

// Checks the two calls that fill one field of every draw record and hand back a value range for
// it: one works from a formula text, the other from a callable run on each draw's numbers. Each
// test loads draws, makes the call, then reads the field back and compares it with hand-worked
// sums or counts. The draws live in the global working_draw_data, so they must be set before the
// call, and several tests also check that the current record has not moved.
constexpr int column = 10;

class filter_assistant_test : public test::builder_test {
protected:
    static std::vector<std::int32_t> column_values() {
        std::vector<std::int32_t> out;
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
            out.push_back(working_draw_data.Record(r).fields[column]);
        return out;
    }
};

TEST_F(filter_assistant_test, a_formula_fills_the_column_and_gives_lowest_to_highest) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {0, 0, 0}, {9, 9, 8}, {2, 7, 1}});
    working_draw_data.SetRecNo(2);
    const std::optional<value_range> r = formula_assistant_column("z_hz", column);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(column_values(), (std::vector<std::int32_t>{6, 15, 0, 26, 10}));
    EXPECT_EQ(*r, (value_range{0, 26}));
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

TEST_F(filter_assistant_test, the_range_matches_a_plain_loop_and_widens_a_single_value) {
    struct row {
        std::vector<std::vector<std::int32_t>> draws;
        const char* code;
    };
    // The order of the rows matters: the check after the loop reuses the draws of the last row,
    // which are still loaded then.
    const std::vector<row> rows = {
        {{{1, 1, 1}, {3, 0, 0}, {0, 2, 1}}, "z_hz"},       // every sum 3: 3 .. 3 + 3 - 1
        {{{1, 2, 3}, {4, 5, 6}}, "z_hz-5000"},             // all below -999
        {{{9, 9, 9}, {5, 5, 1}, {4, 4, 4}}, "z_hz*1000000"},  // all above 9,999,999
    };
    for (const row& t : rows) {
        working_draw_data.Clear(false);
        std::int32_t issue = 0;
        for (const auto& d : t.draws) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, ++issue);
            for (int p = 0; p < 3; ++p) working_draw_data.SetFieldValue(p + 1, d[static_cast<std::size_t>(p)]);
        }
        const std::optional<value_range> r = formula_assistant_column(t.code, column);
        ASSERT_TRUE(r.has_value()) << t.code;
        // The plain loop: the value of every record, its lowest and highest.
        std::int32_t lowest = 0, highest = 0;
        for (std::size_t k = 0; k < t.draws.size(); ++k) {
            const std::int32_t v = value_at(static_cast<std::int32_t>(k + 1), t.code);
            EXPECT_EQ(working_draw_data.Record(static_cast<std::int32_t>(k + 1)).fields[column], v) << t.code;
            // The first record seeds both ends. Starting from 0 would give the second row a
            // highest of 0 instead of 15 - 5000 = -4985, and the third a lowest of 0 instead of
            // 11,000,000.
            lowest = k == 0 ? v : std::min(lowest, v);
            highest = k == 0 ? v : std::max(highest, v);
        }
        if (lowest == highest) highest = lowest + position_count - 1;
        EXPECT_EQ(*r, (value_range{lowest, highest})) << t.code;
    }
    // The last fixture by hand: 27,000,000 .. 11,000,000 .. 12,000,000.
    EXPECT_EQ(formula_assistant_column("z_hz*1000000", column), (value_range{11000000, 27000000}));
}

// Both draws sum to 5, so the range is widened to 5 .. 5 + 5 - 1 = 9. With three positions it
// would end at 7, so this shows that the width follows the game.
TEST_F(filter_assistant_test, equal_lowest_and_highest_in_a_five_position_game) {
    use_game(5, 0, 9);
    set_draws({{1, 1, 1, 1, 1}, {5, 0, 0, 0, 0}});
    const std::optional<value_range> r = formula_assistant_column("z_hz", column);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, (value_range{5, 9}));
}

TEST_F(filter_assistant_test, a_bad_code_says_so_and_writes_nothing) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    // Puts 77 in both records first, a value that neither sum (6 and 15) gives, so that a write by
    // the failing call would show.
    for (std::int32_t r = 1; r <= 2; ++r) {
        working_draw_data.SetRecNo(r);
        working_draw_data.Edit();
        working_draw_data.SetFieldValue(column, 77);
    }
    working_draw_data.SetRecNo(1);
    EXPECT_FALSE(formula_assistant_column("z_hz+", column).has_value());
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "公式有误");
    EXPECT_EQ(column_values(), (std::vector<std::int32_t>{77, 77}));
    EXPECT_EQ(working_draw_data.RecNo(), 1);
}

TEST_F(filter_assistant_test, a_count_per_draw_ranges_over_zero_to_the_positions) {
    set_draws({{1, 1, 3}, {2, 4, 6}, {3, 3, 3}});
    working_draw_data.SetRecNo(1);
    const std::array<bool, 10> digits{false, true, false, true};
    // once is captured by value because the inner callable outlives this call; digits can stay a
    // reference as it lives until the test ends. With 1 and 3 flagged, the draw 1 1 3 gives 3
    // hits, or 2 when once is true and the repeated 1 counts a single time.
    const auto hits = [&](bool once) {
        return [&digits, once](std::span<const std::int32_t> numbers) {
            return number_group_hits(std::vector<std::int32_t>(numbers.begin(), numbers.end()), digits, once);
        };
    };
    EXPECT_EQ(count_assistant_column(hits(false), column), (value_range{0, 3}));
    EXPECT_EQ(column_values(), (std::vector<std::int32_t>{3, 0, 3}));
    EXPECT_EQ(count_assistant_column(hits(true), column), (value_range{0, 3}));
    EXPECT_EQ(column_values(), (std::vector<std::int32_t>{2, 0, 1}));
    EXPECT_EQ(working_draw_data.RecNo(), 1);
}

}  // namespace
}  // namespace luvaro
