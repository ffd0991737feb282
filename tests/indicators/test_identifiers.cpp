// Identifier binding and the built-in indicators of the current draw, with
// values worked out by hand from the draws.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "indicators/builtin_indicators.h"
#include "indicators/formula_compiler.h"
#include "indicators/formula_test_draws.h"
#include "indicators/identifiers.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// Adds two steps to the draws fixture: compile a formula, then evaluate it at the record
// working_draw_data stands on. A test sets the game and the draws first, since compiling and
// evaluating both read that shared state, and then lists names with the values expected of them.
class identifiers_test : public test::formula_draws_test {
protected:
    // The value of a formula at the current period; fails the test when the
    // formula does not compile.
    std::int32_t value_of(const std::string& formula) {
        formula_handle f = formula_compiler.Compile(formula);
        if (!f) {
            ADD_FAILURE() << formula << " does not compile";
            // ADD_FAILURE does not leave the function, so a value is still needed; with
            // invalid_value the rest of the caller's table is checked too.
            return invalid_value;
        }
        return evaluate_formula(*f);
    }

    struct expected {
        const char* name;
        std::int32_t value;
    };
    void expect_values(std::initializer_list<expected> table) {
        for (const expected& e : table) EXPECT_EQ(value_of(e.name), e.value) << e.name;
    }
};

TEST_F(identifiers_test, binding_follows_the_table_exactly) {
    set_draw({1, 2, 3});
    EXPECT_NE(formula_compiler.CompileIdentifier("z_hz"), nullptr);
    EXPECT_NE(formula_compiler.CompileIdentifier("zqs"), nullptr);
    EXPECT_NE(formula_compiler.CompileIdentifier("jgf"), nullptr);
    // Names match whole and by case: a capital, one more character or a trailing blank is enough
    // to be refused. The last two are routines of builtin that later tests call directly, but the
    // language has no such names.
    for (const char* unknown : {"Z_HZ", "z_hz1", "z_num8", "z_Hz", "zhz", "_z", "1z", "z_hz ", "z_3fq_1qgs", "f_hz"})
        EXPECT_EQ(formula_compiler.Compile(unknown), nullptr) << unknown;
    EXPECT_EQ(default_indicator(), -999999999);
    // An unknown name yields the address of default_indicator instead of null, so a caller detects
    // a miss by comparing with that address.
    EXPECT_EQ(find_identifier_routine("Z_HZ"), &default_indicator);
    EXPECT_EQ(find_identifier_routine("z_hz"), &builtin::z_hz);
}

TEST_F(identifiers_test, the_table_holds_122_distinct_identifiers) {
    const auto table = identifier_table();
    EXPECT_EQ(table.size(), 122u);
    std::set<std::string_view> names;
    int bound = 0;
    for (const identifier_entry& e : table) {
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        EXPECT_TRUE(formula_compiler.IsIdentifier(e.name)) << e.name;
        if (e.routine != &default_indicator) ++bound;
    }
    // every identifier has its own routine, none the default one
    EXPECT_EQ(bound, 122);
    // exactly the names of the language, in the order of the table
    const std::vector<std::string_view> language = {
        "zqs", "jgf", "z_num1", "z_num2", "z_num3", "z_num4", "z_num5", "z_num6", "z_num7", "z_hz", "z_hw",
        "z_wh", "z_jshe", "z_oshe", "z_zshe", "z_hshe", "z_dxqdshe", "z_dxqxshe", "z_dzxqdshe", "z_dzxqzshe",
        "z_dzxqxshe", "z_c3yshe", "z_c4yshe", "z_c5yshe", "z_0lhe", "z_1lhe", "z_2lhe", "z_gwhe", "z_xjhe",
        "z_djhe", "z_xohe", "z_dohe", "z_xzhe", "z_dzhe", "z_xhhe", "z_dhhe", "test", "z_dxhm", "z_zxhm",
        "z_pd", "z_sd", "z_kd", "z_c3ys", "z_c4ys", "z_c6ys", "z_c7ys", "z_c8ys", "z_c9ys", "z_zds", "z_zxs",
        "z_zjs", "z_ymgs", "z_twycgs", "z_szycgs", "z_dxmj", "z_zxmj", "z_dds", "z_xlgs", "z_zxlgs", "z_yxlgs",
        "z_js", "z_wjh", "z_fwjh", "z_jwh", "z_aver", "z_dsgs", "z_jsgs", "z_zsgs", "z_cmgs", "z_lmzs",
        "z_nmzs", "z_wzgs", "z_ac", "z_zdjj", "z_zxjj", "z_jjgs", "z_gwgs", "z_jhlx", "z_ohlx", "z_zhlx",
        "z_hhlx", "z_maxlh", "z_c3y0", "z_c3y1", "z_c3y2", "z_c4y0", "z_c4y1", "z_c4y2", "z_c4y3", "z_c5y0",
        "z_c5y1", "z_c5y2", "z_c5y3", "z_c5y4", "z_lwr_lmgs", "z_lwr_wmgs", "z_lwr_rmgs", "z_whlwr_lmgs_0",
        "z_whlwr_wmgs_0", "z_whlwr_rmgs_0", "z_whlwr_lmgs_1", "z_whlwr_wmgs_1", "z_whlwr_rmgs_1", "z_ylhz",
        "f_num1yl_toall", "f_num2yl_toall", "z_num1yl_toall", "z_num2yl_toall", "z_num3yl_toall",
        "z_num4yl_toall", "z_num5yl_toall", "z_num6yl_toall", "z_num7yl_toall", "z_num1wsyl_toall",
        "z_num2wsyl_toall", "z_num3wsyl_toall", "z_num4wsyl_toall", "z_num5wsyl_toall", "z_num6wsyl_toall",
        "z_num7wsyl_toall", "f_num1", "f_num2",
    };
    ASSERT_EQ(language.size(), 122u);
    // Both sizes bound the loop because the check of table.size() above does not stop the test; a
    // shorter table must not be read past its end.
    for (std::size_t i = 0; i < table.size() && i < language.size(); ++i)
        EXPECT_EQ(table[i].name, language[i]) << "entry " << i;
}

TEST_F(identifiers_test, every_name_with_a_routine_compiles_and_the_others_do_not) {
    // Compile tries each routine at the current record and refuses a name that yields
    // invalid_value there, so the draws must give each routine a usable value.
    set_draws({{1, 2, 3}, {9, 4, 7}});
    for (const identifier_entry& e : identifier_table()) {
        formula_handle f = formula_compiler.Compile(std::string(e.name));
        if (e.routine == &default_indicator)
            EXPECT_EQ(f, nullptr) << e.name;
        else
            EXPECT_NE(f, nullptr) << e.name;
    }
}

TEST_F(identifiers_test, the_probe_runs_at_the_current_record) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    working_draw_data.SetRecNo(1);
    // The identifier test gives the content of field 10, so the same name is refused at record 1
    // and accepted at record 2.
    set_field(10, invalid_value);
    working_draw_data.SetRecNo(2);
    set_field(10, 5);

    working_draw_data.SetRecNo(1);
    EXPECT_EQ(formula_compiler.Compile("test"), nullptr);
    EXPECT_EQ(working_draw_data.RecNo(), 1);
    working_draw_data.SetRecNo(2);
    formula_handle f = formula_compiler.Compile("test+1");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(evaluate_formula(*f), 6);
    // bound once, the routine is called at every evaluation
    working_draw_data.SetRecNo(1);
    EXPECT_EQ(evaluate_formula(*f), invalid_value + 1);

    // no positions: the largest number keeps its start value and is refused
    position_count = 0;
    EXPECT_EQ(formula_compiler.Compile("z_zds"), nullptr);
}

TEST_F(identifiers_test, a_probe_that_raises_binds_and_raises_when_evaluated) {
    // 2000 * 2000 * 2000 is 8,000,000,000, above the 32-bit limit of 2,147,483,647, so the product
    // raises at record 1.
    set_draws({{2000, 2000, 2000}, {1, 2, 3}});
    working_draw_data.SetRecNo(1);
    formula_handle f;
    // An exception in the probe is not a refusal as invalid_value is: the name is bound and the
    // error waits for the evaluation.
    EXPECT_NO_THROW(f = formula_compiler.Compile("z_js"));
    ASSERT_NE(f, nullptr);
    EXPECT_THROW(evaluate_formula(*f), overflow_error);
    working_draw_data.SetRecNo(2);
    EXPECT_EQ(evaluate_formula(*f), 6);
}

TEST_F(identifiers_test, draw_1_2_3) {
    // The draw 7 7 7 stands before the one under test, so a routine that read the wrong record
    // would show: z_hz would be 21 and not 6.
    set_draws({{7, 7, 7}, {1, 2, 3}});
    working_draw_data.SetRecNo(2);
    expect_values({
        {"zqs", 2}, {"jgf", 2000000000}, {"z_num1", 1}, {"z_num2", 2}, {"z_num3", 3}, {"z_num4", 0},
        {"z_hz", 6}, {"z_hw", 6}, {"z_wh", 6}, {"z_kd", 2}, {"z_aver", 2}, {"z_zjs", 2}, {"z_zds", 3},
        {"z_zxs", 1}, {"z_dxhm", 123}, {"z_zxhm", 123}, {"z_ac", 2}, {"z_c3ys", 0}, {"z_sd", 1},
        {"z_dxmj", 7}, {"z_zxmj", 7}, {"z_maxlh", 3}, {"z_lmzs", 2}, {"z_dds", 2}, {"z_jjgs", 1},
        {"z_zdjj", 1}, {"z_zxjj", 1}, {"z_dsgs", 0}, {"z_zsgs", 3}, {"z_js", 6}, {"z_wjh", 14},
        {"z_fwjh", 10}, {"z_jwh", 11}, {"z_jshe", 4}, {"z_oshe", 2}, {"z_zshe", 6}, {"z_hshe", 0},
        {"z_dzxqxshe", 3}, {"z_dzxqzshe", 3}, {"z_dzxqdshe", 0}, {"z_c3yshe", 3}, {"z_0lhe", 3},
        {"z_1lhe", 1}, {"z_2lhe", 2}, {"z_xzhe", 6}, {"z_ymgs", 2}, {"z_wzgs", 3},
    });
}

TEST_F(identifiers_test, draw_9_4_7) {
    // z_wjh weights the numbers by position, 9*1 + 4*2 + 7*3 = 38, and z_fwjh in reverse, 9*3 +
    // 4*2 + 7*1 = 42. z_aver rounds 20/3 to 7. z_zdjj and z_zxjj are the largest and smallest gap
    // between neighbours in draw order, 5 and 3, while z_ac counts the distinct differences over
    // all pairs: 5, 3 and 2. z_c5yshe adds the remainders by 5, 4 + 4 + 2 = 10.
    set_draw({9, 4, 7});
    expect_values({
        // sums and whole-draw values
        {"z_hz", 20}, {"z_hw", 0}, {"z_wh", 20}, {"z_aver", 7}, {"z_zds", 9}, {"z_zxs", 4}, {"z_kd", 5},
        {"z_zjs", 7}, {"z_dxhm", 947}, {"z_zxhm", 479}, {"z_js", 252}, {"z_wjh", 38}, {"z_fwjh", 42},
        {"z_jwh", 17},
        // sums over a class (small 0..4, big 5..9; thirds 0..2, 3..5, 6..9)
        {"z_jshe", 16}, {"z_oshe", 4}, {"z_zshe", 7}, {"z_hshe", 13}, {"z_dxqdshe", 16}, {"z_dxqxshe", 4},
        {"z_dzxqxshe", 0}, {"z_dzxqzshe", 4}, {"z_dzxqdshe", 16}, {"z_c3yshe", 2}, {"z_c4yshe", 4},
        {"z_c5yshe", 10}, {"z_0lhe", 9}, {"z_1lhe", 11}, {"z_2lhe", 0}, {"z_gwhe", 16}, {"z_xjhe", 0},
        {"z_djhe", 16}, {"z_xohe", 4}, {"z_dohe", 0}, {"z_xzhe", 0}, {"z_dzhe", 7}, {"z_xhhe", 4},
        {"z_dhhe", 9},
        // counts
        {"z_jsgs", 2}, {"z_zsgs", 1}, {"z_dsgs", 2}, {"z_ymgs", 1}, {"z_gwgs", 2}, {"z_wzgs", 3},
        {"z_c3y0", 1}, {"z_c3y1", 2}, {"z_c3y2", 0}, {"z_c4y0", 1}, {"z_c4y1", 1}, {"z_c4y2", 0},
        {"z_c4y3", 1}, {"z_c5y0", 0}, {"z_c5y1", 0}, {"z_c5y2", 1}, {"z_c5y3", 0}, {"z_c5y4", 2},
        // remainders of 947
        {"z_c3ys", 2}, {"z_c4ys", 3}, {"z_c6ys", 5}, {"z_c7ys", 2}, {"z_c8ys", 3}, {"z_c9ys", 2},
        // gaps, runs and shape
        {"z_zdjj", 5}, {"z_zxjj", 3}, {"z_jjgs", 2}, {"z_dxmj", 11}, {"z_zxmj", 4}, {"z_dds", 2},
        {"z_lmzs", 0}, {"z_maxlh", 1}, {"z_jhlx", 0}, {"z_ohlx", 0}, {"z_zhlx", 0}, {"z_hhlx", 1},
        {"z_ac", 3}, {"z_sd", 3},
    });
    // These count the numbers in each third: none in 0..2, the 4 in 3..5, the 9 and the 7 in 6..9.
    // They are called directly because no name of the language is bound to them.
    EXPECT_EQ(builtin::z_3fq_1qgs(), 0);
    EXPECT_EQ(builtin::z_3fq_2qgs(), 1);
    EXPECT_EQ(builtin::z_3fq_3qgs(), 2);
}

TEST_F(identifiers_test, draw_5_5_5_and_3_1_2) {
    // Equal numbers leave one distinct difference, 0, so z_ac is 1. z_zdjj gives 1 although each
    // gap is 0, whereas z_zxjj gives 0.
    set_draw({5, 5, 5});
    expect_values({
        {"z_zdjj", 1}, {"z_zxjj", 0}, {"z_ac", 1}, {"z_sd", 0}, {"z_dds", 0}, {"z_wzgs", 1}, {"z_maxlh", 1},
        {"z_jjgs", 1}, {"z_lmzs", 0}, {"z_zjs", 5}, {"z_zxhm", 555}, {"z_dxmj", 9},
    });
    // Runs follow the draw order: in 3, 1, 2 just the step from 1 to 2 counts, giving one pair and
    // a run of 2. Sorted first, the numbers would give 2 and 3. z_zxhm does sort them, hence 123.
    set_draw({3, 1, 2});
    expect_values({{"z_zxhm", 123}, {"z_dxhm", 312}, {"z_lmzs", 1}, {"z_maxlh", 2}, {"z_zxmj", 7}, {"z_dxmj", 10}});
}

TEST_F(identifiers_test, zero_is_even_not_prime_and_small_one_is_odd_and_prime) {
    set_draw({0, 0, 1});
    expect_values({
        {"z_jsgs", 1}, {"z_zsgs", 1}, {"z_dsgs", 0}, {"z_ohlx", 1}, {"z_hhlx", 1}, {"z_zhlx", 0}, {"z_jhlx", 0},
        {"z_zshe", 1}, {"z_xzhe", 1}, {"z_xjhe", 1}, {"z_c3y0", 2},
    });
    EXPECT_FALSE(is_prime(0));
    EXPECT_FALSE(is_prime(-7));
    // 1 counts as prime here, against the mathematical convention, and the values of z_zsgs,
    // z_zshe and z_xzhe above agree with it: in 0, 0, 1 the 1 is the one prime.
    EXPECT_TRUE(is_prime(1));
    EXPECT_TRUE(is_prime(2));
    EXPECT_FALSE(is_prime(9));
    EXPECT_TRUE(is_prime(31));
    EXPECT_FALSE(is_prime(33));
}

TEST_F(identifiers_test, two_positions) {
    use_game(2, 0, 9);
    set_draw({1, 3});
    expect_values({{"z_zjs", 1}, {"z_aver", 2}, {"z_zxhm", 13}, {"z_dxhm", 13}, {"z_sd", 2}, {"z_ac", 1}});
    // One position has no neighbour to compare with, so z_zxjj gives 999 and z_sd 255, values
    // beyond any difference that 0..9 allows.
    use_game(1, 0, 9);
    expect_values({{"z_sd", 255}, {"z_zdjj", 1}, {"z_zxjj", 999}, {"z_jjgs", 1}, {"z_maxlh", 1}, {"z_dxmj", 9}});
}

TEST_F(identifiers_test, lotto_draw_with_extra_numbers) {
    // 6 of 1..33 and two extra numbers: halves 1..16 / 17..33, thirds 1..11 / 12..22 / 23..33
    use_game(6, 1, 33, 2);
    // The six main numbers come first and the extra numbers follow, so 5 and 12 stay out of z_hz:
    // 1 + 11 + 12 + 16 + 17 + 33 = 90. z_dxhm gives each position a power of ten even for
    // two-digit numbers, which then carry: 100000 + 110000 + 12000 + 1600 + 170 + 33 = 223803.
    set_draw({1, 11, 12, 16, 17, 33, 5, 12});
    expect_values({
        {"z_hz", 90}, {"z_dxqdshe", 50}, {"z_dxqxshe", 40}, {"z_dzxqxshe", 12}, {"z_dzxqzshe", 45},
        {"z_dzxqdshe", 33}, {"z_dsgs", 2}, {"z_dxhm", 223803}, {"z_zxhm", 43}, {"z_jjgs", 4},
        {"z_lmzs", 2}, {"z_maxlh", 2}, {"f_num1", 5}, {"f_num2", 12}, {"z_aver", 15},
        {"z_num4", 16}, {"z_num5", 17}, {"z_num6", 33}, {"z_num7", 5},  // field 7 is the first extra number
    });
    EXPECT_EQ(builtin::f_hz(), 17);
    EXPECT_EQ(builtin::f_aver(), 9);
    EXPECT_EQ(builtin::f_cz(), 7);
    EXPECT_EQ(builtin::z_3fq_1qgs(), 2);
    EXPECT_EQ(builtin::z_3fq_2qgs(), 3);
    EXPECT_EQ(builtin::z_3fq_3qgs(), 1);
    // Without extra numbers the sum is an empty 0, but the average would divide by 0 and raises.
    extra_count = 0;
    EXPECT_EQ(builtin::f_hz(), 0);
    EXPECT_THROW(builtin::f_aver(), zero_divide_error);
}

TEST_F(identifiers_test, faults_of_the_routines_are_typed_errors) {
    use_game(7, 0, 9);
    set_draw({3000, 0, 0, 0, 0, 0, 0});  // 3000 * 10^6 is beyond 32 bits
    EXPECT_THROW(builtin::z_dxhm(), range_error);
    set_draw({2000, 2000, 2000, 1, 1, 1, 1});
    EXPECT_THROW(builtin::z_js(), overflow_error);
    position_count = 0;
    EXPECT_THROW(builtin::z_aver(), zero_divide_error);
    EXPECT_THROW(builtin::z_zjs(), zero_divide_error);
    // An empty product is 1, so z_js has a value without positions, unlike the two routines above.
    EXPECT_EQ(builtin::z_js(), 1);
    position_count = 8;  // more positions than a draw holds
    EXPECT_THROW(builtin::z_hz(), range_error);
    // the routines moved nothing
    EXPECT_EQ(working_draw_data.RecNo(), 1);
}

}  // namespace
}  // namespace luvaro
