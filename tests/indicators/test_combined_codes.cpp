// Combined indicator codes with parameters, over the numbers of a draw and
// over formula values; every expected value is worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "indicators/combined_codes.h"
#include "indicators/formula_test_draws.h"
#include "indicators/indicator_codes.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

class combined_codes_test : public test::formula_draws_test {
protected:
    struct expected {
        const char* code;
        std::int32_t value;
    };
    // Each code at the last record; the cursor stays there.
    void expect_values(std::initializer_list<expected> table) {
        const std::int32_t r = working_draw_data.RecNo();
        for (const expected& e : table) {
            EXPECT_EQ(indicator_value(e.code), e.value) << e.code;
            EXPECT_EQ(working_draw_data.RecNo(), r) << e.code;
        }
    }
    template <class E>
    void expect_raises(const char* code) {
        const std::int32_t r = working_draw_data.RecNo();
        EXPECT_THROW(indicator_value(code), E) << code;
        EXPECT_EQ(working_draw_data.RecNo(), r) << code;
    }
};

TEST_F(combined_codes_test, line_codes_of_the_draw_385) {
    set_draw({3, 8, 5});
    expect_values({{"xh21", 11}, {"xc21", 5}, {"xc32", -3}, {"xh31", 8}, {"xc31", 2}});
}

TEST_F(combined_codes_test, pairs_within_the_draw_and_across_two_draws) {
    set_draws({{2, 4, 9}, {1, 4, 7}});
    expect_values({
        {"c_cz_3", 2}, {"c_cz_6", 1}, {"c_cz_0", 0}, {"c_hz_8", 1}, {"c_hz_11", 1}, {"c_hz_5", 1},
        {"c_cz:3", 2}, {"xc_cz_3", 2},  // the separator is not read; the word may stand anywhere
        {"c_xw_cz_0", 1}, {"c_xw_cz_2", 2}, {"c_xw_cz_5", 2}, {"c_xw_hz_11", 1}, {"c_xw_hz_10", 1},
    });
    working_draw_data.First();  // record 1 against itself: three distinct numbers
    expect_values({{"c_xw_cz_0", 3}});
}

TEST_F(combined_codes_test, omissions_and_recent_hits) {
    // record 1: 1 2 3, record 2: 4 5 6, record 3: 1 5 9 (omissions 1, 0, 2)
    set_draws({{1, 2, 3}, {4, 5, 6}, {1, 5, 9}});
    expect_values({
        {"c_ylz_0_0_0", 1}, {"c_ylz_0_1_2", 2}, {"c_ylz_1_1_2", 10}, {"c_ylz_0_0_9", 3},
        {"c_gqch_0_0_0", 1},  // the 5 of record 2
        {"c_gqch_1_0_1", 6},  // 5 from record 2, 1 from record 1
        {"c_gqch_0_1_1", 1},  // record 1 alone
        {"c_gqch_0_2_5", 0},  // the window starts before record 1
        {"c_gqch_0_3_1", 0},  // an empty window
        {"c_same_5_10_1", 2}, {"c_same_0_10_2", 0}, {"c_same_0_1_1", 1},
    });
    set_draws({{5, 6, 7}, {1, 4, 9}, {4, 4, 2}});
    expect_values({{"c_gqch_0_0_0", 1}, {"c_gqch_1_0_0", 4}});  // the twice-drawn 4 counts once
    working_draw_data.First();
    expect_values({{"c_ylz_0_0_0", 3}, {"c_gqch_0_0_0", 0}, {"c_same_0_10_0", 0}});
}

TEST_F(combined_codes_test, classes_kept_at_the_same_position) {
    set_draws({{1, 4, 9}, {4, 4, 2}});
    expect_values({
        {"c_twyc_0_0_0", 1},  // parity kept by the middle 4 only
        {"c_twyc_1_0_0", 4},
        {"c_twyc_0_2_0", 2},  // mod 3: 1/4 and 4/4 agree, 9/2 do not
        {"c_twyc_0_3_0", 2},  // small tails: 1/4 and 4/4 agree, big 9 against small 2
        {"c_twyc_0_9_0", 0},
    });
}

TEST_F(combined_codes_test, zones_cover_the_whole_range_of_the_game) {
    use_game(3, 1, 33);
    set_draw({5, 12, 30});
    expect_values({{"c_fq_0_3_1", 1}, {"c_fq_0_3_2", 1}, {"c_fq_1_3_3", 30}, {"c_fq_0_2_1", 2}});
    // 0..9 in three zones: 0..2, 3..5, 6..9; the digit 0 lies in the first
    use_game(3, 0, 9);
    set_draw({0, 3, 9});
    expect_values({{"c_fq_0_3_1", 1}, {"c_fq_0_3_2", 1}, {"c_fq_1_3_3", 9}, {"c_ys_0_3_0", 3}});
    set_draw({3, 6, 7});
    expect_values({{"c_ys_0_3_0", 2}, {"c_ys_1_3_0", 9}, {"c_ys_0_2_1", 2}});
}

TEST_F(combined_codes_test, frequency_bands_of_a_lotto) {
    use_game(3, 1, 33);
    set_draws({{1, 2, 3}, {1, 5, 6}, {1, 5, 9}});
    expect_values({{"c_lwr_2_1_2", 2}, {"c_lwr_2_0_0", 1}, {"c_lwr_1_1_1", 2}});
    use_game(3, 0, 9);
    set_draws({{0, 2, 3}, {1, 5, 9}});
    expect_raises<range_error>("c_lwr_2_1_2");  // 0 is no lotto number
}

TEST_F(combined_codes_test, wrong_or_incomplete_parameters_raise_without_a_value) {
    set_draws({{1, 2, 3}, {1, 4, 7}});
    expect_raises<convert_error>("c_cz");
    expect_raises<convert_error>("c_cz_");
    expect_raises<convert_error>("c_cz_x");
    expect_raises<convert_error>("c_cz_3a");
    expect_raises<convert_error>("c_fq_0_3");
    expect_raises<convert_error>("c_fq");
    expect_raises<convert_error>("c_ylz_0");
    expect_raises<convert_error>("c_2zbzh_z_num1|z_num2");
    expect_raises<convert_error>("c_zhfx_z_num1:");
    expect_raises<range_error>("c_cz_50");
    expect_raises<range_error>("c_hz_99");
    expect_raises<range_error>("c_cz_-1");
    expect_raises<range_error>("c_ylz_256_0_0");
    expect_raises<range_error>("c_fq_0_3_4");   // zone 4 of 3
    expect_raises<range_error>("c_fq_0_3_0");
    expect_raises<range_error>("c_fq_0_50_1");
    expect_raises<range_error>("c_2zbzh_z_num1|z_num2:256");
    expect_raises<zero_divide_error>("c_fq_0_0_1");
    expect_raises<zero_divide_error>("c_ys_0_0_1");
    // a text without a code word stays unknown
    EXPECT_EQ(indicator_value("c_nothing_1"), unknown_code_value);
}

TEST_F(combined_codes_test, three_part_parameters_are_read_c_then_b_then_a) {
    set_draws({{1, 2, 3}, {1, 4, 7}});
    // The first bad part met decides the error: a bad A is never reached when
    // C or B fails first. Each word reads its parts as bytes or whole numbers.
    expect_raises<convert_error>("c_ylz_256_0_x");
    expect_raises<range_error>("c_ylz_x_0_256");
    expect_raises<range_error>("c_ylz_x_256_0");
    expect_raises<convert_error>("c_gqch_256_x_0");
    expect_raises<range_error>("c_twyc_x_256_0");
    expect_raises<range_error>("c_fq_x_256_1");
    expect_raises<range_error>("c_ys_x_1_256");
    expect_raises<range_error>("c_same_x_0_256");
    expect_raises<convert_error>("c_lwr_256_x_1");
}

TEST_F(combined_codes_test, a_sum_beyond_a_byte_is_a_range_error) {
    use_game(3, 1, 200);
    set_draw({100, 100, 90});
    expect_raises<range_error>("c_fq_1_1_1");
}

// ---------------------------------------------------------------- over formula values

TEST_F(combined_codes_test, patterns_of_two_formulas) {
    set_draw({3, 8, 0});
    expect_values({{"c_2zbzh_z_num1|z_num2:0", 2}, {"c_2zbzh_z_num1|z_num2:1", 1}, {"c_2zbzh_z_num1|z_num2:8", 2},
                   {"c_2zbzh_z_num1|z_num2:4", 1}});
    set_draw({4, 1, 0});
    expect_values({{"c_2zbzh_z_num1|z_num2:7", 1}});
    set_draw({8, 8, 0});
    expect_values({{"c_2zbzh_z_num1|z_num2:7", 5}});
    // record 1: 1 2, record 2: 3 4, record 3: 3 2
    set_draws({{1, 2, 0}, {3, 4, 0}, {3, 2, 0}});
    expect_values({
        {"c_2zbzh_z_num1|z_num2:10", 1},  // 3 repeats (0), 2 is from two back (1)
        {"c_2zbzh_z_num1|z_num2:11", 1},  // sorted 01
        {"c_2zbzh_z_num1|z_num2:12", 6},  // 3 repeats (2), 2 is one from 3 (0)
        {"c_2zbzh_z_num1|z_num2:13", 2},  // sorted 02
        {"c_2zbzh_|z_num2:0", 0},         // an empty formula does not evaluate
    });
    expect_raises<range_error>("c_2zbzh_z_num1|z_num2:14");
}

TEST_F(combined_codes_test, patterns_and_statistics_of_three_formulas) {
    set_draw({3, 5, 8});
    expect_values({
        {"c_3zbzh_z_num1|z_num2|z_num3:1", 2},
        {"c_3zbzh_z_num1|z_num2|z_num3:32", 16},
        {"c_3zbzh_z_num1|z_num2|z_num3:27", 5},
        {"c_3zbzh_z_num1|z_num2|z_num3:0", 6},   // odd odd even: 4 + 2 + 0
        {"c_3zbzh_z_num1|z_num2|z_num3:9", 5},   // routes 0 2 2 sorted 022
        {"c_3zbzh_z_num1|z_num2|z_num3:38", 3},  // record 1 against itself
        {"c_3zbzh_z_num1|z_num2|nosuch(1):0", 0},  // a formula that does not evaluate
    });
    expect_raises<range_error>("c_3zbzh_z_num1|z_num2|z_num3:14");
    expect_raises<range_error>("c_3zbzh_z_num1|z_num2|z_num3:39");
}

// The statistics 22..38 of three formula values and of three indicators are
// one table: the same values, worked out by hand, from both.
TEST_F(combined_codes_test, statistics_of_three_formulas_and_of_three_indicators_agree) {
    set_draws({{3, 8, 6}, {6, 1, 8}});  // gaps 5, 7 and 2; sum 15
    const std::pair<int, std::int32_t> table[] = {
        {22, 2},  {23, 32}, {24, 3}, {25, 2},  // 6 and 8 were drawn just before
        {26, 7},  {27, 7},  {28, 5}, {29, 8}, {30, 6}, {31, 1}, {32, 15}, {33, 5},
        {34, 1},  // parity kept at position 3 only
        {35, 1},  // 1 counts as prime in 质合: only 8 after 6 keeps its class
        {36, 1},  {37, 1}, {38, 0},
    };
    const std::int32_t r = working_draw_data.RecNo();
    for (const auto& [type, value] : table) {
        const std::string code = "c_3zbzh_z_num1|z_num2|z_num3:" + std::to_string(type);
        EXPECT_EQ(indicator_value(code), value) << code;
        const std::string formula = "e_3zbxt(z_num1,z_num2,z_num3," + std::to_string(type) + ")";
        const formula_handle f = formula_compiler.Compile(formula);
        ASSERT_NE(f, nullptr) << formula;
        EXPECT_EQ(f->Evaluate(), value) << formula;
        EXPECT_EQ(working_draw_data.RecNo(), r) << type;
    }
}

TEST_F(combined_codes_test, statistics_of_a_formula_group) {
    set_draws({{1, 2, 7}, {2, 2, 7}});
    expect_values({
        {"c_zhfx_z_num1|z_num2|z_num3:4", 2},
        {"c_zhfx_z_num1|z_num2|z_num3:7", 5},
        {"c_zhfx_z_num1|z_num2|z_num3:8", 5},
        {"c_zhfx_z_num1|z_num2|z_num3:2", 4},   // 11 / 3 + 0.5
        {"c_zhfx_z_num1|z_num2|z_num3:9", 0},
        {"c_zhfx_z_num1|z_num2|z_num3:10", 2},  // gaps 0 and 5
        {"c_zhfx_z_num1|z_num2|z_num3:0", 1},
        {"c_zhfx_z_num1|z_num2|z_num3:5", 3},   // 2, 2 and 7 were all drawn before
        {"c_zhfx_z_num1|z_num2|z_num3:6", 2},   // the 2 at position 1 is new
        {"c_zhfx_z_num1|z_num2|z_num3:27", 11},
        {"c_zhfx_z_num1|z_num2|z_num3:28", 1},
        {"c_zhfx_z_num1|z_num2|z_num3:17", 2},  // the two 2s; 7 mod 3 is 1
        {"c_zhfx_z_num1|z_num2|z_num3:30", 0},
        {"c_zhfx_z_num1:9", 999999},
        {"c_zhfx_z_num1:8", -1},
        {"c_zhfx_z_num1||z_num2:0", -1},        // an empty part
        {"c_zhfx_z_num1-5:0", -1},              // a negative value
    });
    std::string many = "c_zhfx_";
    for (int i = 0; i < 21; ++i) many.append(i == 0 ? "z_num1" : "|z_num1");
    expect_raises<range_error>((many + ":0").c_str());
}

}  // namespace
}  // namespace luvaro
