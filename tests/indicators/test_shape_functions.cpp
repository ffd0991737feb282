// Shape functions (e_ and fbd_) and the pattern functions of two or three
// indicators; every expected value is worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "indicators/formula_compiler.h"
#include "indicators/formula_test_draws.h"
#include "indicators/indicator_patterns.h"
#include "indicators/shape_functions.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

class shape_functions_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        // record 1: 1 2 3, record 2: 4 5 6, record 3: 4 2 9
        set_draws({{1, 2, 3}, {4, 5, 6}, {4, 2, 9}});
    }

};

TEST_F(shape_functions_test, shapes_of_three_values) {
    expect_values({
        {3, "e_jo(1,2,3,0,0)", 2},    // 奇偶奇
        {3, "e_jo(1,2,3,1,0)", 1},    // 两奇一偶
        {3, "e_jo(1,2,3,3,2)", 1},    // one even position
        {3, "e_jo(1,2,3,2,2)", 1},    // class of position 2
        {3, "e_zh(1,4,9,0,0)", 3},    // 质合合: 0, 1, 1
        {3, "e_dzx(9,4,0,0,0)", 5},   // 大中小
        {3, "e_dzx(9,4,0,1,0)", 4},   // 一大一中一小
        {3, "e_dzx(13,4,0,0,0)", 5},  // on the value, not the tail
        {3, "e_dx(13,4,0,0,0)", 7},   // on the tail: 3, 4 and 0 are all small
        {3, "e_yy(1,3,8,0,0)", 5},    // 阳阴阳
        {3, "e_012l(3,4,8,0,0)", 5},  // 0, 1, 2
        {3, "e_sxp(1,5,9,0,0)", 15},  // 下平上
        {3, "e_sxp(1,5,9,3,1)", 1},   // one position above the mean
    });
}

TEST_F(shape_functions_test, shapes_against_earlier_draws) {
    expect_values({
        {1, "e_sj(z_num1,z_num2,z_num3,0,0)", 7},    // record 1 compared with itself: 降降降
        {3, "e_sj(z_num1,z_num2,z_num3,0,0)", 6},    // 4=4 降, 2<5 降, 9>6 升
        {3, "e_spj(z_num1,z_num2,z_num3,0,0)", 15},  // 平降升: 9 + 6 + 0
        {3, "e_spj(z_num1,z_num2,z_num3,1,0)", 4},   // 012 sorted
        {3, "e_fgz(z_num1,z_num2,z_num3,0,0)", 5},   // 4 复, 2 隔 (record 1), 9 中
        {3, "e_fgz(z_num1,z_num2,z_num3,3,2)", 1},
        // previous 4 5 6: 4 repeats (传 2), 2 stands alone (孤 1), 9 too (孤 1)
        {3, "e_lgc(z_num1,z_num2,z_num3,0,0)", 22},
        // tails counted over records 2 and 1, each once: 4 -> 1 warm, 2 -> 1 warm, 9 -> 0 cold
        {3, "e_lwr(z_num1,z_num2,z_num3,0,0,1,10,0,2)", 12},
        {3, "e_lwr(z_num1,z_num2,z_num3,3,2,1,10,0,2)", 2},  // two warm positions
    });
}

TEST_F(shape_functions_test, neighbour_shape_of_the_worked_draws) {
    set_draws({{3, 5, 8}, {3, 4, 0}});
    EXPECT_EQ(value_at(2, "e_lgc(z_num1,z_num2,z_num3,2,1)"), 2);
    EXPECT_EQ(value_at(2, "e_lgc(z_num1,z_num2,z_num3,2,2)"), 0);
    EXPECT_EQ(value_at(2, "e_lgc(z_num1,z_num2,z_num3,2,3)"), 1);
}

TEST_F(shape_functions_test, modes_and_classes_outside_the_tables_are_refused) {
    expect_raises<range_error>(3, "e_jo(1,2,3,2,4)");
    expect_raises<range_error>(3, "e_jo(1,2,3,5,0)");
    expect_raises<range_error>(3, "e_012l(-1,0,0,1,0)");  // class -1 is in no group
    expect_raises<range_error>(3, "e_lwr(z_num1,z_num2,-3,0,0,1,10,0,2)");
    // calls that lack an argument do not compile
    EXPECT_EQ(formula_compiler.Compile("e_jo(1,2,3,0)"), nullptr);
    EXPECT_EQ(formula_compiler.Compile("e_lwr(1,2,3,0,0,1,10,0)"), nullptr);
}

TEST_F(shape_functions_test, chart_cell_classes) {
    fbd_current_value = 7;
    expect_values({{3, "fbd_dx(0)", 0}, {3, "fbd_012l(0)", 1}, {3, "fbd_jo(0)", 0}, {3, "fbd_zh(0)", 0},
                   {3, "fbd_dzx(0)", 0}, {3, "fbd_yy(0)", 0}});
    fbd_current_value = 4;
    expect_values({{3, "fbd_dx(0)", 1}, {3, "fbd_dzx(0)", 1}, {3, "fbd_zh(0)", 1}});
}

TEST_F(shape_functions_test, chart_cells_against_the_reference_draw) {
    // rows: the reference is record 2 (4 5 6) and for fbd_fgz record 1 (1 2 3)
    fbd_selection_mode = 0;
    for (const auto& [value, lgc, fgz] : {std::tuple{7, 0, 2}, std::tuple{5, 2, 0}, std::tuple{1, 1, 1},
                                          std::tuple{9, 1, 2}}) {
        fbd_current_value = value;
        EXPECT_EQ(value_at(3, "fbd_lgc(z_num1,z_num2,z_num3)"), lgc) << value;
        EXPECT_EQ(value_at(3, "fbd_fgz(z_num1,z_num2,z_num3)"), fgz) << value;
    }
    // tails of records 2 and 1 counted once each: tail 4 once, tail 7 never
    fbd_current_value = 14;
    EXPECT_EQ(value_at(3, "fbd_lwr(z_num1,z_num2,z_num3,1,10,0,2)"), 1);
    EXPECT_EQ(value_at(3, "fbd_lwr(z_num1,z_num2,z_num3,1,10,0,1)"), 2);
    fbd_current_value = 7;
    EXPECT_EQ(value_at(3, "fbd_lwr(z_num1,z_num2,z_num3,1,10,0,2)"), 0);
    // after a selection the reference is the last record (4 2 9)
    fbd_selection_mode = 1;
    fbd_current_value = 3;
    EXPECT_EQ(value_at(2, "fbd_lgc(z_num1,z_num2,z_num3)"), 0);
    fbd_current_value = 9;
    EXPECT_EQ(value_at(2, "fbd_lgc(z_num1,z_num2,z_num3)"), 2);
    expect_raises<range_error>(3, "fbd_lgc(1,2,3,4)");
}

TEST_F(shape_functions_test, chart_cells_against_the_mean) {
    fbd_selection_mode = 0;
    fbd_current_value = 5;
    EXPECT_EQ(value_at(3, "fbd_sxp(1,5,9)"), 2);
    fbd_selection_mode = 1;
    fbd_selection_low = 0;
    fbd_selection_high = 9;
    fbd_selected_values[2] = fbd_selected_values[4] = fbd_selected_values[9] = 1;  // mean 15 / 3 = 5
    EXPECT_EQ(value_at(3, "fbd_sxp(0,0,0)"), 2);
    fbd_current_value = 7;
    EXPECT_EQ(value_at(3, "fbd_sxp(0,0,0)"), 0);
    fbd_selection_low = 3;  // only 4 and 9: mean 6.5 + 0.5 = 7
    EXPECT_EQ(value_at(3, "fbd_sxp(0,0,0)"), 2);
    fbd_selection_high = 3;
    expect_raises<zero_divide_error>(3, "fbd_sxp(0,0,0)");
    fbd_selection_high = 2001;
    expect_raises<range_error>(3, "fbd_sxp(0,0,0)");
}

TEST(shape_names, tables_follow_the_code_order) {
    EXPECT_EQ(shape_code_names(shape::jo, 3, true), (std::vector<std::string>{"三奇", "两奇一偶", "一奇两偶", "三偶"}));
    EXPECT_EQ(shape_code_names(shape::jo, 2, false), (std::vector<std::string>{"奇奇", "奇偶", "偶奇", "偶偶"}));
    EXPECT_EQ(shape_code_names(shape::jo, 3, false)[2], "奇偶奇");
    EXPECT_EQ(shape_code_names(shape::dzx, 3, true),
              (std::vector<std::string>{"三大", "两大一中", "两大一小", "一大两中", "一大一中一小", "一大两小", "三中",
                                        "两中一小", "一中两小", "三小"}));
    EXPECT_EQ(shape_code_names(shape::dzx, 2, true),
              (std::vector<std::string>{"两大", "一大一中", "一大一小", "两中", "一中一小", "两小"}));
    EXPECT_EQ(shape_code_names(shape::dzx, 3, false)[5], "大中小");
    EXPECT_EQ(shape_code_names(shape::sxp, 3, false)[15], "下平上");
    const auto route_single = shape_code_names(shape::l012, 3, false);
    EXPECT_EQ(route_single.front(), "零零零");
    EXPECT_EQ(route_single.back(), "贰贰贰");
    EXPECT_EQ(shape_code_names(shape::l012, 3, true)[1], "两0路一1路");
    // 12 shapes, 4 tables each, sized by the number of classes
    for (int s = 0; s < shape_count; ++s) {
        const auto sh = static_cast<shape>(s);
        const bool three = shape_class_count(sh) == 3;
        EXPECT_EQ(shape_code_names(sh, 2, false).size(), three ? 9u : 4u) << s;
        EXPECT_EQ(shape_code_names(sh, 2, true).size(), three ? 6u : 3u) << s;
        EXPECT_EQ(shape_code_names(sh, 3, false).size(), three ? 27u : 8u) << s;
        EXPECT_EQ(shape_code_names(sh, 3, true).size(), three ? 10u : 4u) << s;
    }
}

// ---------------------------------------------------------------- indicator patterns

TEST_F(shape_functions_test, patterns_of_three_indicators) {
    expect_values({
        {3, "e_3zbxt(1,2,3,0)", 2},
        {3, "e_3zbxt(1,2,3,1)", 1},
        {3, "e_3zbxt(9,4,0,6)", 5},
        {3, "e_3zbxt(16,4,0,6)", 5},  // the tail of 16 is 6
        {3, "e_3zbxt(1,5,9,22)", 0},
        {3, "e_3zbxt(1,5,9,23)", 38},
        {3, "e_3zbxt(1,5,9,24)", 2},
        {3, "e_3zbxt(1,5,9,26)", 4},
        {3, "e_3zbxt(1,5,9,27)", 8},
        {3, "e_3zbxt(1,5,9,30)", 5},
        {3, "e_3zbxt(2,4,9,30)", 4},
        {3, "e_3zbxt(2,4,9,28)", 5},
        {3, "e_3zbxt(2,4,9,33)", 5},
        {3, "e_3zbxt(z_num1,z_num2,z_num3,10)", 5},  // as e_fgz
        {3, "e_3zbxt(z_num1,z_num2,z_num3,16)", 6},  // as e_sj
        {3, "e_3zbxt(z_num1,z_num2,z_num3,25)", 1},  // only the 4 was in 4 5 6
        {3, "e_3zbxt(z_num1,z_num2,z_num3,34)", 1},  // parity kept at position 1 only
        {3, "e_3zbxt(z_num1,z_num2,z_num3,38)", 1},
        {1, "e_3zbxt(z_num1,z_num2,z_num3,38)", 3},  // record 1 against itself
        {3, "e_2zbxt(3,8,1)", 1},
        {3, "e_2zbxt(3,8,0)", 1},   // 奇偶: 2·0 + 1
        {3, "e_2zbxt(3,8,9)", 2},
    });
    expect_raises<range_error>(3, "e_3zbxt(1,2,3,39)");
    expect_raises<range_error>(3, "e_2zbxt(1,2,22)");
    expect_raises<range_error>(3, "e_3zbxt(-1,2,3,1)");  // a negative odd value has parity class 2
}

TEST_F(shape_functions_test, number_types) {
    struct row {
        std::int32_t a, b, c, type, value;
    };
    const row rows[] = {
        {5, 5, 5, 0, 4}, {1, 2, 2, 0, 1}, {1, 2, 1, 0, 2}, {2, 2, 1, 0, 3}, {1, 2, 3, 0, 5},
        {1, 2, 3, 1, 1}, {3, 2, 1, 1, 1}, {8, 9, 0, 1, 1}, {2, 1, 3, 1, 2}, {1, 2, 2, 1, 3},
        {1, 2, 1, 1, 3},  // one number twice and its neighbour: 组三两连
        {2, 1, 2, 1, 3}, {9, 0, 9, 1, 3},  // the same with the middle digit lower, and across 9-0
        {0, 9, 3, 1, 4},                   // 0 and 9 are neighbours: 百十两连
        {1, 3, 5, 1, 7}, {1, 2, 4, 1, 4}, {2, 4, 5, 1, 5}, {1, 5, 2, 1, 6},
        {1, 2, 5, 1, 4}, {1, 5, 6, 1, 5}, {0, 5, 9, 1, 6}, {1, 5, 8, 1, 7},
        {1, 3, 5, 2, 3}, {1, 3, 4, 2, 2}, {1, 4, 7, 2, 1},
        {1, 2, 3, 3, 1}, {3, 2, 1, 3, 2}, {5, 1, 3, 3, 3}, {2, 5, 1, 3, 4}, {4, 4, 4, 3, 5}, {4, 4, 6, 3, 6},
        {2, 4, 9, 4, 1}, {4, 9, 9, 4, 2}, {5, 0, 0, 4, 3}, {7, 5, 0, 4, 4},
    };
    for (const row& r : rows)
        EXPECT_EQ(number_type(r.a, r.b, r.c, r.type), r.value) << r.a << r.b << r.c << " type " << r.type;
    EXPECT_EQ(value_at(3, "e_3zbtz(z_num1,z_num2,z_num3,3)"), 3);  // 4 > 2 < 9
    expect_raises<range_error>(3, "e_3zbtz(1,2,3,5)");
    EXPECT_EQ(number_type_value_names(1)[number_type(1, 2, 1, 1) - 1], "组三两连");
    EXPECT_EQ(number_type_value_names(0)[3], "AAA");
    EXPECT_EQ(number_type_names()[4], "号码区段");
    EXPECT_EQ(pattern_type_captions().size(), 39u);
    EXPECT_EQ(pattern_type_captions()[24], "AC值");
}

TEST(three_value_statistics, worked_values_and_short_lists) {
    const std::vector<std::int32_t> v{1, 5, 9};
    EXPECT_EQ(three_value_gap_difference(v), 0);
    EXPECT_EQ(three_value_weighted_sum(v), 38);
    EXPECT_EQ(three_value_gap_shape(v), 2);
    EXPECT_EQ(three_value_max_gap(v), 4);
    EXPECT_EQ(three_value_span(v), 8);
    EXPECT_EQ(three_value_nearest_mean(v), 5);
    EXPECT_EQ(three_value_gap_shape(std::vector<std::int32_t>{2, 2, 2}), 1);
    EXPECT_EQ(three_value_gap_shape(std::vector<std::int32_t>{1, 2, 7}), 3);
    // 3 and 5 are both 1 from the mean 4, and 4 is the mean itself
    EXPECT_EQ(three_value_nearest_mean(std::vector<std::int32_t>{3, 5, 4}), 4);
    // mean 5.7: 5 is nearest though it comes first
    EXPECT_EQ(three_value_nearest_mean(std::vector<std::int32_t>{5, 3, 9}), 5);
    EXPECT_EQ(three_value_nearest_mean(std::vector<std::int32_t>{3, 5, 9}), 5);
    EXPECT_THROW(three_value_sum(std::vector<std::int32_t>{1, 2}), range_error);
    EXPECT_THROW(three_value_sum(std::vector<std::int32_t>{2000000000, 2000000000, 1}), overflow_error);
}

}  // namespace
}  // namespace luvaro
