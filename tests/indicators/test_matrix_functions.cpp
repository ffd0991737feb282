// The number-matrix functions and their ranking routines on small histories
// written here; every expected value is worked out by hand from the draws.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "indicators/formula_compiler.h"
#include "indicators/formula_test_draws.h"
#include "indicators/matrix_functions.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

class matrix_functions_test : public test::formula_draws_test {
protected:
    // record  1      2      3      4      5      6
    // draw    1 2 3  4 5 6  1 1 7  2 3 9  5 0 1  3 3 8
    static void six_draws() { set_draws({{1, 2, 3}, {4, 5, 6}, {1, 1, 7}, {2, 3, 9}, {5, 0, 1}, {3, 3, 8}}); }

    using ranking = std::array<std::int32_t, 100>;
    static ranking expected_ranking(std::initializer_list<std::int32_t> first) {
        ranking r;
        r.fill(99);
        std::size_t i = 0;
        for (std::int32_t v : first) r[i++] = v;
        return r;
    }
};

TEST_F(matrix_functions_test, natural_matrix_of_the_draw_1_1_5) {
    // rows 0-2, 3-5, 6-8: the first two hit; columns {0,3,6} empty, {1,4,7} and {2,5,8} hit
    set_draw({1, 1, 5});
    expect_values({
        {1, "e_hns_khkn(0,3,3)", 1},
        {1, "e_hns_khkn(1,3,3)", 1},
        {1, "e_hns_khkn(2,3,3)", 2},
        {1, "e_hns_khkn(3,3,3)", 1},
        {1, "e_hns_zhxt(0,3,3)", 3},
        {1, "e_hns_zhxt(1,3,3)", 6},
        {1, "e_hns_zhxt(2,3,3)", 51},
        {1, "e_hns_zhxt(3,3,3)", 3},
        // cells beyond main_max (10, 11) are never hit
        {1, "e_hns_khkn(0,3,4)", 2},
        {1, "e_hns_khkn(0,10,10)", 9},
        // no cells: every line is empty
        {1, "e_hns_khkn(2,0,3)", 3},
        {1, "e_hns_zhxt(2,0,3)", 0},
    });
}

TEST_F(matrix_functions_test, listed_layouts) {
    set_draw({1, 1, 5});
    // rows {8,7,6} {5,4,3} {2,1,0}; columns {8,5,2} {7,4,1} {6,3,0}
    const std::string reversed = ",0,8,7,6,5,4,3,2,1,0)";
    expect_values({
        {1, "e_hns_khkn_extend(0,3,3" + reversed, 1},
        {1, "e_hns_khkn_extend(1,3,3" + reversed, 1},
        {1, "e_hns_zhxt_extend(0,3,3" + reversed, 6},
        {1, "e_hns_zhxt_extend(1,3,3" + reversed, 3},
        {1, "e_hns_zhxt_extend(2,3,3" + reversed, 30},
    });
    // the tail flag marks the tails of 11 21 5
    use_game(3, 0, 30);
    set_draw({11, 21, 5});
    expect_values({
        {1, "e_hns_khkn_extend(0,3,3,1,0,1,2,3,4,5,6,7,8)", 1},
        {1, "e_hns_khkn_extend(0,3,3,0,0,1,2,3,4,5,6,7,8)", 2},
        {1, "e_hns_khkn(0,3,3)", 2},  // the natural layout never looks at tails
    });
}

TEST_F(matrix_functions_test, layouts_ranked_by_omission_and_by_frequency) {
    six_draws();
    // before record 6, omissions 0:0 1:0 2:1 3:1 4:3 5:0 6:3 7:2 8:-1 9:1
    //   ascending  8 0 1 | 5 2 3 | 9 7 4 (6)
    //   descending 4 6 7 | 2 3 9 | 0 1 5 (8)
    // the draw 3 3 8
    expect_values({
        {6, "e_hns_khkn_dynamic(0,3,3,0,0,0)", 1},
        {6, "e_hns_khkn_dynamic(1,3,3,0,0,0)", 1},  // columns {8,5,9} {0,2,7} {1,3,4}
        {6, "e_hns_zhxt_dynamic(2,3,3,0,0,0)", 43},
        {6, "e_hns_khkn_dynamic(0,3,3,0,0,1)", 2},
        {6, "e_hns_zhxt_dynamic(0,3,3,0,0,1)", 2},
        // counts over records 1..5: 0:1 1:4 2:2 3:2 4:1 5:2 6:1 7:1 8:0 9:1
        //   ascending 8 0 4 | 6 7 9 | 2 3 5 (1)
        {6, "e_hns_zhxt_dynamic(0,3,3,0,1,0,5)", 5},
        // only record 5 (5 0 1): 2 3 4 | 6 7 8 | 9 0 1 (5)
        {6, "e_hns_zhxt_dynamic(0,3,3,0,1,0,1)", 3},
        // no periods: the plain order in both directions
        {6, "e_hns_zhxt_dynamic(0,3,3,0,1,0,0)", 6},
        {6, "e_hns_zhxt_dynamic(0,3,3,0,1,1,0)", 6},
        // record 1: nothing before it, the plain order (draw 1 2 3)
        {1, "e_hns_zhxt_dynamic(0,3,3,0,0,0)", 3},
        {1, "e_hns_zhxt_dynamic(0,3,3,0,0,1)", 3},
        // tails on a matrix of twelve cells: the last two hold 99 and stay empty
        {6, "e_hns_khkn_dynamic(0,3,4,1,0,0)", 2},
        // periods are not read when ranking by omission; further arguments are kept
        {6, "e_hns_khkn_dynamic(0,3,3,0,0,0,1/0,1,1,1,1,1,1,1,1,1)", 1},
    });
}

TEST_F(matrix_functions_test, ranking_routines) {
    six_draws();
    ranking r{};
    working_draw_data.SetRecNo(6);
    rank_numbers_by_omission(r, 99, false, false);
    EXPECT_EQ(r, expected_ranking({8, 0, 1, 5, 2, 3, 9, 7, 4, 6}));
    rank_numbers_by_omission(r, 99, true, false);
    EXPECT_EQ(r, expected_ranking({4, 6, 7, 2, 3, 9, 0, 1, 5, 8}));
    rank_numbers_by_frequency(r, 99, false, 5, false);
    EXPECT_EQ(r, expected_ranking({8, 0, 4, 6, 7, 9, 2, 3, 5, 1}));
    rank_numbers_by_frequency(r, 99, true, 5, false);
    EXPECT_EQ(r, expected_ranking({1, 2, 3, 5, 0, 4, 6, 7, 9, 8}));
    rank_numbers_by_frequency(r, 99, true, 0, false);
    EXPECT_EQ(r, expected_ranking({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(working_draw_data.RecNo(), 6);
    working_draw_data.SetRecNo(1);
    rank_numbers_by_omission(r, 99, true, false);
    EXPECT_EQ(r, expected_ranking({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // a game 1..12 in tail mode ranks the digits
    use_game(3, 1, 12);
    set_draws({{12, 1, 3}, {11, 10, 2}});
    rank_numbers_by_omission(r, 99, false, true);
    // before record 2: tails 2 1 3 omission 0, others never
    EXPECT_EQ(r, expected_ranking({0, 4, 5, 6, 7, 8, 9, 1, 2, 3}));
    rank_numbers_by_omission(r, 99, false, false);
    // numbers 1..12: 1 3 12 omission 0
    EXPECT_EQ(r, expected_ranking({2, 4, 5, 6, 7, 8, 9, 10, 11, 1, 3, 12}));

    // a number outside the game's range but inside the array is not ranked and
    // leaves the filler after the ranked numbers as it is
    use_game(3, 0, 9);
    set_draws({{12, 1, 2}, {3, 4, 5}});
    rank_numbers_by_frequency(r, 99, false, 5, false);
    EXPECT_EQ(r, expected_ranking({0, 3, 4, 5, 6, 7, 8, 9, 1, 2}));
    rank_numbers_by_omission(r, 99, false, false);
    EXPECT_EQ(r, expected_ranking({0, 3, 4, 5, 6, 7, 8, 9, 1, 2}));

    // the array must hold the ranked numbers
    std::array<std::int32_t, 5> small{};
    EXPECT_THROW(rank_numbers_by_omission(small, 4, false, true), range_error);
    EXPECT_THROW(rank_numbers_by_frequency(r, 100, false, 1, true), range_error);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

TEST_F(matrix_functions_test, the_node_ranks_by_omission_as_the_walking_routine_does) {
    // a game 0..11 whose numbers 10 and 11 are never drawn: every walk goes
    // back to record 1 and leaves them at -1
    use_game(3, 0, 11);
    six_draws();
    for (const bool descending : {false, true}) {
        const std::string formula = std::string("e_hns_zhxt_dynamic(2,4,3,0,0,") + (descending ? "1)" : "0)");
        for (std::int32_t r = 1; r <= 6; ++r) {
            working_draw_data.SetRecNo(r);
            ranking walked{};
            rank_numbers_by_omission(walked, 99, descending, false);
            // 4 columns by 3 rows: rows first, then columns
            const auto& f = working_draw_data.Record(r).fields;
            auto hit = [&](std::int32_t cell) { return cell == f[1] || cell == f[2] || cell == f[3]; };
            std::int32_t expected = 0;
            int digit = 0;
            for (int row = 0; row < 3; ++row, ++digit)
                for (int col = 0; col < 4; ++col)
                    if (hit(walked[static_cast<std::size_t>(row * 4 + col)])) {
                        expected += 1 << digit;
                        break;
                    }
            for (int col = 0; col < 4; ++col, ++digit)
                for (int row = 0; row < 3; ++row)
                    if (hit(walked[static_cast<std::size_t>(row * 4 + col)])) {
                        expected += 1 << digit;
                        break;
                    }
            EXPECT_EQ(value_at(r, formula), expected) << formula << " at record " << r;
        }
    }
    // before record 6 ascending: 8 10 11 0 | 1 5 2 3 | 9 7 4 6; the draw 3 3 8
    EXPECT_EQ(value_at(6, "e_hns_zhxt_dynamic(0,4,3,0,0,0)"), 3);
}

TEST_F(matrix_functions_test, numbers_and_cells_outside_the_tables_raise) {
    six_draws();
    // a natural matrix reaches 100
    expect_raises<range_error>(6, "e_hns_khkn(0,11,10)");
    expect_raises<range_error>(6, "e_hns_zhxt(2,11,10)");
    // a dynamic matrix beyond its 100 entries, or more than 16 arguments
    expect_raises<range_error>(6, "e_hns_khkn_dynamic(0,10,11,0,0,0)");
    expect_raises<range_error>(6, "e_hns_zhxt_dynamic(0,3,3,0,0,0,1,1,1,1,1,1,1,1,1,1,1)");
    // ranking by frequency needs its periods
    expect_raises<range_error>(6, "e_hns_khkn_dynamic(0,3,3,0,1,0)");
    // a listed layout without a number for every cell, or with a number above 99
    expect_raises<range_error>(6, "e_hns_khkn_extend(0,3,3,0,0,1,2)");
    expect_raises<range_error>(6, "e_hns_zhxt_extend(0,1,2,0,3,100)");
    // drawn numbers above 99
    use_game(3, 0, 120);
    set_draws({{1, 2, 3}, {100, 1, 2}});
    expect_raises<range_error>(2, "e_hns_khkn(0,3,3)");
    expect_raises<range_error>(2, "e_hns_khkn_dynamic(0,3,3,0,0,0)");  // 121 numbers to rank
    // a pattern digit at 2^31 or above leaves the 32-bit range
    use_game(3, 0, 60);
    set_draw({30, 1, 2});
    EXPECT_EQ(value_at(1, "e_hns_zhxt(0,1,31)"), 1073741830);  // 2^30 + 2 + 4
    set_draw({31, 1, 2});
    expect_raises<range_error>(1, "e_hns_zhxt(0,1,32)");
    EXPECT_EQ(value_at(1, "e_hns_zhxt(0,1,31)"), 6);  // the row of 31 is not in the matrix
}

TEST_F(matrix_functions_test, an_earlier_number_outside_the_ranking_raises_only_where_the_walk_reaches_it) {
    // a game 0..9 whose record 1 holds a number above 99
    set_draws({{150, 0, 1}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 2, 3}, {1, 2, 3}});
    // before record 6 every digit was drawn within records 2..5: the walk stops at record 2
    ranking plain{};
    working_draw_data.SetRecNo(6);
    rank_numbers_by_omission(plain, 99, false, false);
    // omissions 0 2 3: 0; 7 8 9: 1; 4 5 6: 2; 1: 3
    EXPECT_EQ(plain, expected_ranking({0, 2, 3, 7, 8, 9, 4, 5, 6, 1}));
    // rows {0,2,3} {7,8,9} {4,5,6}: the draw 1 2 3 hits the first only
    EXPECT_EQ(value_at(6, "e_hns_zhxt_dynamic(0,3,3,0,0,0)"), 1);
    // before record 5 the digit 0 was drawn only at record 1: the walk reaches it
    working_draw_data.SetRecNo(5);
    EXPECT_THROW(rank_numbers_by_omission(plain, 99, false, false), range_error);
    expect_raises<range_error>(5, "e_hns_zhxt_dynamic(0,3,3,0,0,0)");
}

}  // namespace
}  // namespace luvaro
