// The pattern functions of the formula language on small histories written
// here; every expected value is worked out by hand from the draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include <string>

#include "indicators/formula_compiler.h"
#include "indicators/formula_test_draws.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

class pattern_functions_test : public test::formula_draws_test {
protected:
    // Six draws of a game 0..9:
    //   record  1      2      3      4      5      6
    //   draw    1 2 3  4 5 6  1 1 7  2 3 9  5 0 1  3 3 8
    static void six_draws() { set_draws({{1, 2, 3}, {4, 5, 6}, {1, 1, 7}, {2, 3, 9}, {5, 0, 1}, {3, 3, 8}}); }
};

TEST_F(pattern_functions_test, zones_and_classes_of_the_draw) {
    six_draws();
    expect_values({
        // 0..9 in four zones: 0-1, 2-3, 4-6, 7-9 (the last zones take the remainder)
        {6, "e_fq(0,4,1)", 0},
        {6, "e_fq(0,4,2)", 2},
        {6, "e_fq(1,4,2)", 6},
        {6, "e_fq(0,4,3)", 0},
        {6, "e_fq(0,4,4)", 1},
        {5, "e_fq(0,4,1)", 2},  // 0 and 1
        {5, "e_fq(1,4,1)", 1},
        {5, "e_fq(0,4,3)", 1},  // 5
        {5, "e_fq(7,1,1)", 6},  // one zone holds everything; any flag but 0 sums
        {6, "e_selffq(0,3,8)", 3},
        {6, "e_selffq(1,4,9)", 8},
        {6, "e_selffq(0,9,0)", 0},
        {6, "e_ys(0,3,0)", 2},
        {6, "e_ys(1,3,2)", 8},
        {5, "e_ys(0,2,1)", 2},
    });
}

TEST_F(pattern_functions_test, groups_and_zones_of_a_value) {
    six_draws();
    const std::string g = ",0,1,jgf,2,3,jgf,4,5,6,jgf,7,8,9)";
    expect_values({
        {1, "e_zbfq(z_num1,0" + g, 1},
        {6, "e_zbfq(z_num1,0" + g, 2},
        {5, "e_zbfq(z_num1,0" + g, 3},
        {6, "e_zbfq(z_num3,0" + g, 4},
        {6, "e_zbfq(12,1" + g, 2},  // the tail 2
        {6, "e_zbfq(12,0" + g, 1},  // in no group
        {6, "e_zbfq(5,0)", 1},                     // no items
        {6, "e_zbfq(2000000000,0,2000000000,5)", 1},  // a separator never matches
        {6, "e_zbfq_auto(0-5,3,0,9)", 1},  // below low
        {6, "e_zbfq_auto(15,3,0,9)", 3},   // above high
        {6, "e_zbfq_auto(2,3,0,9)", 1},    // bounds -1 2 5 9
        {6, "e_zbfq_auto(3,3,0,9)", 2},
        {6, "e_zbfq_auto(5,3,0,9)", 2},
        {6, "e_zbfq_auto(6,3,0,9)", 3},
        {6, "e_zbfq_custom(7,3,5)", 3},
        {6, "e_zbfq_custom(4,3,5)", 2},
        {6, "e_zbfq_custom(3,3,5)", 1},
        {6, "e_zbfq_custom(4,5,3)", 1},  // bounds are taken as written
        {6, "e_zbfq_custom(9)", 1},
    });
    // 51 bounds are the most a call holds
    std::string bounds = "e_zbfq_custom(60";
    for (int i = 1; i <= 51; ++i) bounds.append(",").append(std::to_string(i));
    EXPECT_EQ(value_at(6, bounds + ")"), 52);
    expect_raises<range_error>(6, bounds + ",52)");
}

TEST_F(pattern_functions_test, lists_of_numbers_and_tails) {
    six_draws();
    expect_values({
        {6, "e_hmzh(0,3)", 2},
        {6, "e_hmzh(0,3,3)", 4},  // a number listed twice counts twice
        {6, "e_hmzh(1,3,8)", 14},
        {6, "e_hmzh(0,4,5)", 0},
        // omissions counted from the current draw
        {6, "e_hmzh(2,3)", 0},
        {6, "e_hmzh(2,5)", 1},
        {6, "e_hmzh(2,7)", 3},
        {6, "e_hmzh(2,6)", 4},
        {6, "e_hmzh(2,99)", 6},  // never drawn: the current record number
        {5, "e_hmzh(2,8)", 5},
        {6, "e_hmzh(2,5,7)", 4},
        {6, "e_hmzh(3,5,7)", 2},
        {6, "e_hmzh(3,5,6)", 3},  // 2.5 rounds up
        {6, "e_hmzh(4,3)", 0},    // no such mode
        // tails: the draw 3 3 8
        {6, "e_whzh(0,1,3)", 1},
        {6, "e_whzh(0,0,3)", 2},
        {6, "e_whzh(1,0,3)", 6},
        {6, "e_whzh(1,1,3,8)", 11},
        {6, "e_whzh(0,0,10)", 0},
        {6, "e_whzh(2,0,5)", 1},
        {6, "e_whzh(2,1,4)", 4},
        {6, "e_whzh(3,0,4,5)", 3},  // (4 + 1) / 2 + 0.5
        {6, "e_zx2m(33)", 1},
        {6, "e_zx2m(38)", 1},
        {6, "e_zx2m(83)", 1},
        {6, "e_zx2m(88)", 0},
        {6, "e_zx2m(3)", 0},  // the code 03 needs a tail 0
        {5, "e_zx2m(5)", 1},  // 05: tails 0 and 5
        {5, "e_zx2m(11)", 0},
        {3, "e_zx2m(11)", 1},
        {6, "e_zx2m(33,33,0-1)", 2},
        {6, "e_zx2m(385)", 1},  // the first two digits
    });
    // tails of two-digit numbers
    use_game(3, 0, 30);
    set_draws({{13, 23, 8}, {11, 21, 30}});
    expect_values({{2, "e_whzh(0,1,1)", 1}, {2, "e_whzh(0,0,1)", 2}, {2, "e_whzh(2,0,3)", 1}, {2, "e_whzh(2,0,0)", 0}});
}

TEST_F(pattern_functions_test, pairs_within_the_draw_and_with_the_previous_draw) {
    six_draws();
    expect_values({
        {6, "e_cz(0)", 1},
        {6, "e_cz(5)", 2},
        {6, "e_cz(1)", 0},
        {6, "e_hz(6)", 1},
        {6, "e_hz(11)", 2},
        // 3 3 8 against 5 0 1
        {6, "e_xw_cz(2)", 2},
        {6, "e_xw_cz(3)", 3},
        {6, "e_xw_cz(0)", 0},
        {1, "e_xw_cz(0)", 3},  // record 1 is compared with itself
        {6, "e_xw_hz(8)", 3},
        {6, "e_xw_hz(4)", 2},
    });
}

TEST_F(pattern_functions_test, omissions_similarity_and_counts_against_earlier_draws) {
    six_draws();
    expect_values({
        // before 3 3 8: 3 last one draw between, 8 never (5 earlier records)
        {6, "e_ylz(0,0,5)", 3},
        {6, "e_ylz(0,1,1)", 2},
        {6, "e_ylz(1,1,1)", 6},
        {6, "e_ylz(0,5,5)", 1},
        {6, "e_ylz(1,5,9)", 8},
        {6, "e_ylz(0,0,0)", 0},
        // before 5 0 1: 5 two back, 0 never (4), 1 one back
        {5, "e_ylz(0,2,2)", 1},
        {5, "e_ylz(1,0,9)", 6},
        {5, "e_ylz(0,4,4)", 1},
        {1, "e_ylz(0,0,0)", 3},  // record 1: omission 0 for every number
        // at least k numbers shared, one to one
        {6, "e_same(5,1)", 2},
        {6, "e_same(2,1)", 1},
        {6, "e_same(5,2)", 0},
        {6, "e_same(9,1)", 2},
        {6, "e_same(5,0)", 5},
        {6, "e_same(0,0)", 0},
        {4, "e_same(3,2)", 1},
        {3, "e_same(2,2)", 0},  // 1 1 7 against 1 2 3 shares one 1 only
        {3, "e_same(2,1)", 1},
        // occurrences over the current draw and the ones before it
        {6, "e_cs(3,3,3)", 2},
        {6, "e_cs(3,1,1)", 1},
        {6, "e_cs(3,1,9)", 3},
        {6, "e_cs(1,2,2)", 2},
        {6, "e_cs(0,0,0)", 3},
    });
}

// A window of many draws (beyond the first hundred records, up to the whole
// history and past it) counts as the draws do one by one, at every record,
// and again after a draw is rewritten; a number out of range in the window
// still raises.
TEST_F(pattern_functions_test, counts_over_long_windows_agree_with_a_plain_count) {
    std::vector<std::vector<std::int32_t>> draws;
    for (std::int32_t k = 0; k < 300; ++k) draws.push_back({(k * 7) % 10, (k * k + 3) % 10, (k / 3) % 10});
    working_draw_data.Clear(false);
    for (std::size_t k = 0; k < draws.size(); ++k) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, static_cast<std::int32_t>(k) + 1);
        for (int i = 0; i < 3; ++i) working_draw_data.SetFieldValue(i + 1, draws[k][static_cast<std::size_t>(i)]);
    }
    const auto plain = [&](std::int32_t r, std::int32_t window, std::int32_t low, std::int32_t high) {
        std::array<std::int32_t, 10> counts{};
        for (std::int32_t q = std::max(1, r - window + 1); q <= r; ++q)
            for (std::int32_t x : draws[static_cast<std::size_t>(q) - 1]) ++counts[static_cast<std::size_t>(x)];
        std::int32_t n = 0;
        for (std::int32_t x : draws[static_cast<std::size_t>(r) - 1])
            if (counts[static_cast<std::size_t>(x)] >= low && counts[static_cast<std::size_t>(x)] <= high) ++n;
        return n;
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [window, low, high] :
             std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>>{{65, 5, 9}, {120, 30, 40}, {300, 80, 95}, {99999999, 0, 100}}) {
            const std::string formula =
                "e_cs(" + std::to_string(window) + "," + std::to_string(low) + "," + std::to_string(high) + ")";
            for (std::int32_t r = 1; r <= 300; r += 7)
                EXPECT_EQ(value_at(r, formula), plain(r, window, low, high)) << formula << " at record " << r;
        }
        // a draw rewritten in place is counted as it now reads
        working_draw_data.SetRecNo(50);
        set_field(2, 9);
        draws[49][1] = 9;
    }
    // a number out of range within a long window raises, as within a short one
    working_draw_data.SetRecNo(10);
    set_field(1, 50);
    expect_raises<range_error>(200, "e_cs(500,0,9)");
}

TEST_F(pattern_functions_test, classes_of_indicator_values_over_earlier_periods) {
    six_draws();
    // z_num1 by record: 1 4 1 2 5 3; z_num2: 2 5 1 3 0 3
    expect_values({
        {6, "e_zblwr(z_num1,5,0,2)", 0},
        {3, "e_zblwr(z_num1,5,0,2)", 1},
        {3, "e_zblwr(z_num1,5,0,1)", 2},  // a count equal to the hot bound is hot
        {3, "e_zblwr(z_num1,5,1,2)", 0},
        {6, "e_zblwr(z_num2,5,0,2)", 1},
        {6, "e_zblwr(z_num2,1,0,2)", 0},
        {6, "e_zblwr(z_num2,2,0,1)", 2},
        {6, "e_zbcs(z_num2,3)", 2},
        {6, "e_zbcs(z_num2,1)", 1},
        {1, "e_zbcs(z_num2,1)", 1},
        {6, "e_zbcs(z_num2,0)", 0},
        {6, "e_zbcs(z_num2,1/0,99,2)", 1},  // only the first and the last argument are read
        {6, "e_zbcs(z_num2,9)", 2},
    });
}

TEST_F(pattern_functions_test, numbers_after_a_gap_and_same_position_classes) {
    six_draws();
    expect_values({
        {6, "e_gqch(0,0,0)", 0},  // 5 0 1 holds none of 3 3 8
        {6, "e_gqch(0,1,1)", 1},  // 2 3 9 marks the first 3 only
        {6, "e_gqch(1,1,1)", 3},
        {6, "e_gqch(0,0,4)", 1},
        {6, "e_gqch(0,4,4)", 1},  // from + 1 reaches record 1 exactly
        {6, "e_gqch(0,5,5)", 0},  // one further: nothing is examined
        {6, "e_gqch(0,4,9)", 1},
        {6, "e_gqch(0,3,1)", 0},
        {4, "e_gqch(0,2,2)", 2},
        {4, "e_gqch(1,2,2)", 5},
        // 3 3 8 against 2 3 9 (gap 1)
        {6, "e_twyc(0,0,1)", 1},
        {6, "e_twyc(0,1,1)", 3},
        {6, "e_twyc(0,2,1)", 1},
        {6, "e_twyc(0,3,1)", 3},
        {6, "e_twyc(0,4,1)", 2},
        {6, "e_twyc(1,4,1)", 11},
        {6, "e_twyc(0,5,1)", 0},
        {6, "e_twyc(0,0,0)", 1},   // against 5 0 1
        {6, "e_twyc(0,0,10)", 1},  // clamps at record 1: 1 2 3
        {1, "e_twyc(0,2,0)", 3},
    });
}

TEST_F(pattern_functions_test, arguments_outside_the_tables_raise) {
    six_draws();
    expect_raises<zero_divide_error>(6, "e_fq(0,0,1)");
    expect_raises<range_error>(6, "e_fq(0,50,1)");
    expect_raises<range_error>(6, "e_fq(0,0-1,1)");
    // a zone the split did not make has no bounds
    expect_raises<range_error>(6, "e_fq(0,4,5)");
    expect_raises<range_error>(6, "e_fq(0,4,0)");
    expect_raises<zero_divide_error>(6, "e_zbfq_auto(3,0,0,9)");
    expect_raises<range_error>(6, "e_zbfq_auto(3,50,0,9)");
    expect_raises<zero_divide_error>(6, "e_ys(0,0,0)");
    expect_raises<range_error>(6, "e_cz(50)");
    expect_raises<range_error>(6, "e_cz(0-1)");
    expect_raises<range_error>(6, "e_hz(99)");
    expect_raises<range_error>(6, "e_whzh(0,1,10)");
    expect_raises<range_error>(6, "e_whzh(1,1,0-1)");
    expect_raises<zero_divide_error>(6, "e_hmzh(3)");
    expect_raises<zero_divide_error>(6, "e_whzh(3,1)");
    expect_raises<range_error>(6, "e_zblwr(z_num1-2,5,0,2)");  // -1 at record 3
    expect_raises<range_error>(6, "e_zblwr(z_num1+1998,5,0,2)");  // 2003 at record 5
    expect_raises<zero_divide_error>(6, "e_zblwr(1/(z_num1-4),5,0,2)");
    expect_raises<zero_divide_error>(6, "e_zbcs(1/(z_num1-2),5)");

    // pairs and counters beyond their tables
    use_game(3, 0, 99);
    set_draw({0, 50, 1});
    expect_raises<range_error>(1, "e_cz(1)");
    expect_raises<range_error>(1, "e_cs(1,0,9)");  // main_max above 49
    set_draw({50, 49, 1});
    expect_raises<range_error>(1, "e_hz(1)");
    use_game(3, 0, 49);
    set_draws({{1, 2, 3}, {50, 1, 2}});
    expect_raises<range_error>(2, "e_cs(2,0,9)");  // a number above 49
    // numbers kept as bytes
    use_game(3, 0, 300);
    set_draws({{256, 1, 2}, {1, 2, 3}});
    expect_raises<range_error>(2, "e_xw_cz(1)");
    expect_raises<range_error>(2, "e_xw_hz(1)");
    expect_raises<range_error>(2, "e_twyc(0,0,0)");
    expect_raises<range_error>(2, "e_twyc(0,0,5)");  // clamps to record 1, which holds 256
    // sums beyond 32 bits
    use_game(3, 0, 9);
    set_draw({2147483647, 1, 0});
    expect_raises<overflow_error>(1, "e_selffq(1,0,2147483647)");
    expect_raises<overflow_error>(1, "e_hmzh(1,2147483647,1)");
}

// On a lotto the whole numbers are looked for, each found once; a walk back
// over the whole history gives what the nearer draws gave once every number
// is found.
TEST_F(pattern_functions_test, numbers_after_a_gap_on_a_lotto) {
    use_game(6, 1, 33, 1);
    //   record  1: 01 02 03 04 05 06   2: 07 08 09 10 11 12   3: 03 13 14 15 16 17
    //           4: 01 03 07 20 30 33   5: 03 13 14 15 16 17   6: 02 03 13 14 15 16
    set_draws({{1, 2, 3, 4, 5, 6, 1}, {7, 8, 9, 10, 11, 12, 2}, {3, 13, 14, 15, 16, 17, 3}, {1, 3, 7, 20, 30, 33, 4},
               {3, 13, 14, 15, 16, 17, 5}, {2, 3, 13, 14, 15, 16, 6}});
    expect_values({
        {4, "e_gqch(0,0,0)", 1},   // 03 in record 3
        {4, "e_gqch(0,0,99)", 3},  // 03, then 07 in record 2, then 01 in record 1
        {4, "e_gqch(1,0,99)", 11},
        {4, "e_gqch(1,1,1)", 7},   // record 2 alone
        {5, "e_gqch(0,1,99)", 6},  // all six in record 3
        {5, "e_gqch(1,1,99)", 78},
        {5, "e_gqch(0,0,0)", 1},   // 03 only: 01 and 07 of record 4 are not drawn now
        // five found in record 5; the last, 02, only four draws further back
        {6, "e_gqch(0,0,99)", 6},
        {6, "e_gqch(1,0,99)", 63},
        {6, "e_gqch(0,0,3)", 5},   // records 5..2: no 02
        {6, "e_gqch(0,1,4)", 6},   // records 4..1: 03 13 14 15 16 in record 3, 02 in record 1
    });
}

TEST_F(pattern_functions_test, more_positions_than_the_tables_hold_raise) {
    use_game(8, 0, 9);
    set_draws({{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}});
    for (const char* f : {"e_xw_cz(1)", "e_xw_hz(1)", "e_same(1,1)", "e_gqch(0,0,0)", "e_twyc(0,0,0)", "e_ylz(0,0,9)"})
        expect_raises<range_error>(2, f);
}

}  // namespace
}  // namespace luvaro
