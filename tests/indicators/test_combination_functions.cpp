// The combination functions of the formula language on small histories
// written here; every expected value is worked out by hand from the draws.
#include <gtest/gtest.h>

#include <string>

#include "indicators/formula_compiler.h"
#include "indicators/formula_test_draws.h"
#include "indicators/function_names.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

class combination_functions_test : public test::formula_draws_test {
protected:
    // record  1      2      3      4      5      6
    // draw    1 2 3  4 5 6  1 1 7  2 3 9  5 0 1  3 3 8
    static void six_draws() { set_draws({{1, 2, 3}, {4, 5, 6}, {1, 1, 7}, {2, 3, 9}, {5, 0, 1}, {3, 3, 8}}); }
    // record  1      2      3
    // draw    1 2 3  3 1 1  3 4 1
    static void three_draws() { set_draws({{1, 2, 3}, {3, 1, 1}, {3, 4, 1}}); }
};

const std::string xs = "z_num1,z_num2,z_num3,";

TEST_F(combination_functions_test, condition_groups_with_a_tolerance) {
    set_draw({1, 2, 3});
    expect_values({
        {1, "combine_cond(1,1,1,0,0)", 1},
        {1, "combine_cond(1,0,1,0,0)", 0},
        {1, "combine_cond(1,0,1,0,1)", 1},
        {1, "combine_cond(1,0,1,1,1)", 1},
        {1, "combine_cond(1,1,1,1,1)", 0},  // exactly one must fail
        {1, "combine_cond(0,0,1,1,1)", 0},
        {1, "combine_cond(0,0,1,0,1)", 0},
        {1, "combine_cond(0,0,1/0,0,1)", 0},  // the third is not evaluated
        {1, "combine_cond(0,5)", 1},
        {1, "combine_cond(1,5)", 0},
        {1, "combine_cond(7,0-3,0,0)", 1},  // any value but 0 passes
        {1, "combine_filter(1,0,0,5)", 0},
        {1, "combine_filter(0,1/0,0,5)", 0},
        {1, "combine_filter(1,2,0,1)", 1},
        {1, "combine_filter(2,2,0,1)", 0},
        {1, "combine_filter(2,2,2,2)", 1},
        {1, "combine_filter(1,1,1,1)", 0},
        {1, "combine_filter(0,0)", 1},
    });
}

TEST_F(combination_functions_test, features_of_the_values) {
    set_draw({1, 2, 3});
    expect_values({
        {1, "combine(3,4,9,7)", 6},
        {1, "combine(1,2,30)", 0},
        {1, "combine(1,2,0-1)", 0},
        {1, "combine(5,2)", 5},
        {1, "combine(7,8)", -1},
        {1, "combine(7,9)", 999999},
        {1, "combine(1,2,3,4,5,0)", 3},
        {1, "combine(0-3,0-1,0)", 0},  // negative values are never odd
        {1, "combine(1,2,3,4,9,1)", 3},
        {1, "combine(1,2,2)", 2},      // 1.5 rounds up
        {1, "combine(1,11,21,3)", 1},
        {1, "combine(1,11,1,4)", 2},
        {1, "combine(1,4,2,8)", 3},
        {1, "combine(1,4,2,9)", 2},
        {1, "combine(1,4,7,10)", 1},
        {1, "combine(15,26,37,11)", 3},
        {1, "combine(15,26,37,12)", 2},
        {1, "combine(13,24,35,13)", 3},
        {1, "combine(10,21,32,14)", 3},
        {1, "combine(3,4,5,6,15)", 2},
        {1, "combine(0-3,15)", 1},
        {1, "combine(3,4,5,6,16)", 1},
        {1, "combine(3,4,5,6,17)", 1},
        {1, "combine(4,5,6,7,8,18)", 2},
        {1, "combine(4,5,6,7,8,21)", 1},
        {1, "combine(5,6,7,8,9,10,22)", 2},
        {1, "combine(5,6,7,8,9,10,26)", 1},
        {1, "combine(5,6,7,27)", 18},
        {1, "combine(5,6,7,28)", 8},
        {1, "combine(15,26,37,29)", 18},
        {1, "combine_wdxt(1,2,3)", 123},
        {1, "combine_wdxt(1,2,3,4)", 234},
        {1, "combine_wdxt(11,22,3)", 123},
        {1, "combine_wdxt(0,0,5)", 5},
        {1, "combine_wdxt(1,2,3,4,5,6,7,8,9,0)", 890},
        {1, "combine_hmzh(0,1,2,5,5,5)", 1},
        {1, "combine_hmzh(0,0,2,5,5,5)", 2},
        {1, "combine_hmzh(2,0,1,5,5)", 0},
        {1, "combine_hmzh(1,0,2,3,4,3,4,5)", 7},
        {1, "combine_hmzh(0,0,3,1,2,3)", 0},
        {1, "combine_count(1,5,9,3,6)", 1},
        {1, "combine_count(1,5,9,1,9)", 3},
        {1, "combine_count_v(1,2,3,jgf,3,4)", 1},
        {1, "combine_count_v(1,2,3,3,4)", 0},
        {1, "combine_count_v(1,2,3,jgf,1,2,3)", 3},
        {1, "combine_count_v(1,2,jgf)", 0},
    });
    three_draws();
    expect_values({
        // 3 4 1 against 3 1 1: 3 and 1 occur, 3 and 1 stay at their place
        {3, "combine(" + xs + "5)", 2},
        {3, "combine(" + xs + "6)", 2},
        // 3 1 1 against 1 2 3: every value occurs, none at its place
        {2, "combine(" + xs + "5)", 3},
        {2, "combine(" + xs + "6)", 0},
        {1, "combine(" + xs + "5)", 3},  // record 1 against itself
        {1, "combine(" + xs + "6)", 3},
    });
}

TEST_F(combination_functions_test, runs_and_omissions_among_the_values) {
    six_draws();
    expect_values({
        {6, "combine_num_ylz(" + xs + "3)", 0},
        {6, "combine_num_ylz(" + xs + "5)", 1},
        {6, "combine_num_ylz(" + xs + "7)", 3},
        {6, "combine_num_ylz(" + xs + "4)", 4},
        {6, "combine_num_ylz(" + xs + "99)", 6},
        {6, "combine_yl_toall(" + xs + "1)", 1},  // the 3 of z_num1, last at record 4
        {6, "combine_yl_toall(" + xs + "3)", 5},  // 8, never before
        {5, "combine_yl_toall(" + xs + "1)", 2},
        {5, "combine_yl_toall(" + xs + "3)", 1},
        {1, "combine_yl_toall(" + xs + "1)", 0},
        {6, "combine_num_ylz_last(" + xs + "1,0)", 1},
        {6, "combine_num_ylz_last(" + xs + "1,1)", 1},
        {6, "combine_num_ylz_last(" + xs + "1,2)", 1},
        {6, "combine_num_ylz_last(" + xs + "1,3)", 0},  // the last walk starts before record 1
        {6, "combine_num_ylz_last(" + xs + "3,0)", 0},
        {6, "combine_num_ylz_last(" + xs + "3,1)", 1},
        {6, "combine_num_ylz_last(" + xs + "3,2)", 2},
        {6, "combine_num_ylz_last(" + xs + "8,1)", 5},  // passes record 1
        {6, "combine_num_ylz_last(" + xs + "8,5)", 5},
    });
    three_draws();
    expect_values({
        {3, "combine_ycz(" + xs + "1)", 2},
        {3, "combine_ycz(" + xs + "3)", 2},
        {3, "combine_ycz(" + xs + "4)", 0},
        {2, "combine_ycz(" + xs + "2)", 1},
        {1, "combine_ycz(" + xs + "1)", 0},
        {3, "combine_ycz(1,1)", 2},
        {3, "combine_ycz_hz(" + xs.substr(0, xs.size() - 1) + ")", 4},
        {2, "combine_ycz_hz(" + xs.substr(0, xs.size() - 1) + ")", 3},
        {1, "combine_ycz_hz(" + xs.substr(0, xs.size() - 1) + ")", 0},
    });
}

TEST_F(combination_functions_test, occurrence_counts_and_classes) {
    six_draws();
    expect_values({
        {6, "combine_num_cs(" + xs + "3,3,1)", 3},
        {6, "combine_num_cs(" + xs + "3,3,0)", 2},
        {6, "combine_num_cs(" + xs + "3,6,1)", 4},
        {6, "combine_num_cs(" + xs + "3,6,0)", 3},
        {6, "combine_num_cs(" + xs + "3,0,1)", 0},
        // counters of 3 and 8 over records 4..6: 3 three times in two draws, 8 once
        {6, "combine_cs(" + xs + "3,3,3,1)", 2},
        {6, "combine_cs(" + xs + "3,2,2,0)", 2},
        {6, "combine_cs(" + xs + "3,1,1,0)", 1},
        {6, "combine_cs(" + xs + "1,1,1,0)", 3},
        {6, "combine_num_cs_hz(" + xs + "3,1)", 7},
        {6, "combine_num_cs_hz(" + xs + "3,0)", 5},
        // the 3 of z_num1 over records 1..5: once in record 4 and once in record 1
        {6, "combine_lwr(" + xs + "5,0,2,1,1)", 2},
        {6, "combine_lwr(" + xs + "5,1,3,1,1)", 1},
        {6, "combine_lwr(" + xs + "5,2,5,0,1)", 0},
        // the 1 of z_num3 at record 5 over records 1..4: three times in two draws
        {5, "combine_lwr(" + xs + "4,2,3,1,3)", 2},
        {5, "combine_lwr(" + xs + "4,2,3,0,3)", 0},
        // co-occurrence over records 1..5: 1 in 5, 3, 1 (four times); 2 in 4, 1
        {6, "combine_relation(" + xs + "1,2,5,0)", 40},  // 200 * 1 / 5
        {6, "combine_relation(" + xs + "1,2,5,1)", 33},  // 200 * 1 / 6
        {6, "combine_relation(" + xs + "1,99,5,0)", 0},
        {6, "combine_relation(" + xs + "8,9,5,0)", 0},
        {6, "combine_relation(" + xs + "1,1,5,0)", 100},
        {6, "combine_relation(" + xs + "1,2,0,0)", 0},
        // pairs of 3 3 8: (3,3) always together, 8 never drawn
        {6, "combine_relation_hz(" + xs + "5,0)", 100},
        {6, "combine_relation_count(" + xs + "100,5,0)", 1},
        {6, "combine_relation_count(" + xs + "0,5,0)", 2},
        // pairs of 5 0 1 over records 1..4: (5,1) 1 and 2 draws, never together
        {5, "combine_relation_hz(" + xs + "4,0)", 0},
        // pairs of 2 3 9 over records 1..3: (2,3) 100, 9 never
        {4, "combine_relation_hz(" + xs + "3,0)", 100},
        {4, "combine_relation_hz(z_num1,3,0)", 0},  // one value: no pair
    });
}

TEST_F(combination_functions_test, faults_raise) {
    six_draws();
    expect_raises<range_error>(6, "combine(0-1,3)");
    expect_raises<range_error>(6, "combine(2001,4)");
    expect_raises<range_error>(6, "combine(1,2002,10)");
    expect_raises<range_error>(6, "combine(z_num1+1998," + std::string("5)"));  // 2003 one record back
    expect_raises<zero_divide_error>(6, "combine(2)");
    expect_raises<overflow_error>(6, "combine(2147483647,1,27)");
    expect_raises<convert_error>(6, "combine_wdxt(1,2,3,4,5,6,7,8,9,0,1)");
    expect_raises<convert_error>(6, "combine_wdxt(3,2,1,4,7,4,8,3,6,4)");
    expect_raises<convert_error>(6, "combine_wdxt(1,0-3)");
    expect_raises<convert_error>(6, "combine_wdxt(1,0-10)");
    expect_raises<range_error>(6, "combine_hmzh(0,0,9,1)");
    expect_raises<range_error>(6, "combine_count_v(1,2,jgf,2001)");
    expect_raises<range_error>(6, "combine_cs(2001,1,0,9,0)");
    expect_raises<range_error>(6, "combine_num_cs_hz(0-1,1,0)");
    expect_raises<range_error>(6, "combine_relation(" + xs + "2001,1,5,0)");
    expect_raises<range_error>(6, "combine_relation_hz(z_num1-4,z_num2,5,0)");  // -1 now
    expect_raises<range_error>(6, "combine_yl_toall(" + xs + "5)");
    expect_raises<range_error>(6, "combine_yl_toall(" + xs + "0)");
    expect_raises<range_error>(6, "combine_lwr(" + xs + "5,0,2,1,9)");
    // faults at earlier records, in the middle of a walk
    expect_raises<zero_divide_error>(6, "combine_num_ylz(1/(z_num1-2),4)");
    expect_raises<zero_divide_error>(6, "combine_ycz(1/(z_num1-2)+1,1)");
    expect_raises<zero_divide_error>(6, "combine_num_cs(1/(z_num1-2),3,9,0)");
    expect_raises<zero_divide_error>(6, "combine_relation(1/(z_num1-2),1,0,9,0)");
}

TEST_F(combination_functions_test, a_node_with_too_few_arguments_raises) {
    six_draws();
    for (const char* name : {"combine_cond", "combine_filter", "combine_count"}) {
        std::vector<formula_handle> one;
        one.push_back(std::make_unique<tbtreenode_constant>(1));
        formula_handle f = find_function(name)->factory(std::move(one));
        working_draw_data.SetRecNo(6);
        EXPECT_THROW(f->Evaluate(), range_error) << name;
        EXPECT_EQ(working_draw_data.RecNo(), 6);
    }
    // and such calls do not compile
    for (const char* text : {"combine_cond(1)", "combine_ycz(1)", "combine_yl_toall(1)", "combine_num_ylz(1)",
                             "combine_lwr(1,2,3,4)", "combine_relation(1,2,3)", "combine_num_ylz_last(1,2)"})
        EXPECT_EQ(formula_compiler.Compile(text), nullptr) << text;
}

TEST_F(combination_functions_test, runs_of_the_sum_stop_once_every_run_has_ended) {
    three_draws();
    // the value 4 of z_num2 at record 3 is not among the values of record 2, so
    // its run has ended there and record 1, where the formula divides by zero,
    // cannot change the sum
    EXPECT_EQ(value_at(3, "combine_ycz_hz(z_num2+0*(1/(zqs-1)))"), 0);
    expect_raises<zero_divide_error>(3, "combine_ycz_hz(z_num1+0*(1/(zqs-1)))");  // 3 at record 2: on to record 1
}

TEST_F(combination_functions_test, the_table_of_values_gives_what_walking_gives) {
    // z_num1.. are read from the table of values per record; abs(z_num1).. are
    // not, so those calls walk the history and evaluate at every record
    set_draws({{1, 2, 3}, {4, 5, 6}, {1, 1, 7}, {2, 3, 9}, {5, 0, 1}, {3, 3, 8}, {3, 1, 3}, {3, 3, 3}, {0, 1, 2}});
    const std::string tabled = "z_num1,z_num2,z_num3";
    const std::string walked = "abs(z_num1),abs(z_num2),abs(z_num3)";
    const char* calls[] = {"combine_ycz(X,3)",          "combine_ycz(X,1)",          "combine_ycz_hz(X)",
                           "combine_yl_toall(X,1)",     "combine_yl_toall(X,3)",     "combine_num_ylz(X,3)",
                           "combine_num_ylz(X,7)",      "combine_num_ylz(X,99)",     "combine_num_ylz_last(X,3,0)",
                           "combine_num_ylz_last(X,3,1)", "combine_num_ylz_last(X,3,3)", "combine_num_ylz_last(X,1,9)",
                           "combine_num_cs(X,3,4,1)",   "combine_num_cs(X,3,4,0)",   "combine_num_cs(X,3,0,1)",
                           "combine_num_cs(X,3,99,1)",  "combine_lwr(X,5,1,3,1,1)",  "combine_lwr(X,5,1,3,0,2)",
                           "combine_lwr(X,0,0,1,0,3)"};
    for (const char* call : calls) {
        std::string a = call;
        std::string b = call;
        a.replace(a.find('X'), 1, tabled);
        b.replace(b.find('X'), 1, walked);
        for (std::int32_t r = 1; r <= 9; ++r) EXPECT_EQ(value_at(r, a), value_at(r, b)) << a << " at record " << r;
    }
    // runs of 3 before record 9: 3 3 3, 3 1 3, 3 3 8, then 5 0 1
    EXPECT_EQ(value_at(9, "combine_ycz(" + tabled + ",3)"), 3);
    EXPECT_EQ(value_at(9, "combine_ycz(" + walked + ",3)"), 3);
    EXPECT_EQ(value_at(8, "combine_ycz(" + tabled + ",3)"), 2);
    EXPECT_EQ(value_at(9, "combine_ycz_hz(" + tabled + ")"), 0);  // 0 1 2: no run
    EXPECT_EQ(value_at(8, "combine_ycz_hz(" + tabled + ")"), 6);  // three runs of 3 of length 2
}

TEST_F(combination_functions_test, identifiers_of_the_current_draw_are_tabled_and_follow_the_game) {
    six_draws();
    // z_djhe (sum of the odd big numbers) depends on the zones of the game
    const char* pairs[][2] = {
        {"combine_num_ylz(z_hz,z_kd,9)", "combine_num_ylz(abs(z_hz),abs(z_kd),9)"},
        {"combine_yl_toall(z_hz,z_djhe,2)", "combine_yl_toall(abs(z_hz),abs(z_djhe),2)"},
        {"combine_num_cs(z_djhe,z_xjhe,5,9,1)", "combine_num_cs(abs(z_djhe),abs(z_xjhe),5,9,1)"},
        {"combine_ycz_hz(z_djhe,z_jshe)", "combine_ycz_hz(abs(z_djhe),abs(z_jshe))"},
    };
    for (const auto& pair : pairs) {
        formula_handle tabled = formula_compiler.Compile(pair[0]);
        formula_handle walked = formula_compiler.Compile(pair[1]);
        ASSERT_TRUE(tabled && walked) << pair[0];
        for (const int high : {9, 19, 9}) {
            use_game(3, 0, high);  // 0..19: 5..9 are small numbers now
            for (std::int32_t r = 1; r <= 6; ++r) {
                working_draw_data.SetRecNo(r);
                EXPECT_EQ(tabled->Evaluate(), walked->Evaluate()) << pair[0] << " at record " << r << ", 0.." << high;
            }
        }
    }
    // the big odd numbers of 5 0 1 over 0..9 and over 0..19
    working_draw_data.SetRecNo(5);
    use_game(3, 0, 9);
    EXPECT_EQ(value_at(5, "combine_num_cs(z_djhe,5,5,1)"), 2);  // z_djhe is 5 at records 2 and 5
    use_game(3, 0, 19);
    EXPECT_EQ(value_at(5, "combine_num_cs(z_djhe,5,5,1)"), 0);
}

TEST_F(combination_functions_test, the_table_of_values_follows_the_history) {
    six_draws();
    formula_handle f = formula_compiler.Compile("combine_num_ylz(" + xs + "7)");
    ASSERT_NE(f, nullptr);
    working_draw_data.SetRecNo(6);
    EXPECT_EQ(f->Evaluate(), 3);
    working_draw_data.SetRecNo(5);
    set_field(2, 7);  // record 5 now holds 7
    working_draw_data.SetRecNo(6);
    EXPECT_EQ(f->Evaluate(), 1);
    working_draw_data.Append();  // record 7: 0 0 0
    EXPECT_EQ(f->Evaluate(), 2);
    position_count = 1;  // the table is built anew; the list names its fields itself
    EXPECT_EQ(f->Evaluate(), 2);
}

}  // namespace
}  // namespace luvaro
