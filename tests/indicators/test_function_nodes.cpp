// The general functions of the formula language, on small histories written
// here; every expected value is worked out by hand from the draws.
#include <gtest/gtest.h>

#include <string>

#include "indicators/formula_compiler.h"
#include "indicators/formula_test_draws.h"
#include "indicators/function_names.h"
#include "indicators/function_nodes.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// Evaluates formula texts at chosen records of tiny histories and compares the results, or the
// errors raised, with values worked out by hand. Most tests load the six draws below, then check
// results at a given record through the inherited helpers. Others go round the formula text: they
// build a node directly, or pass compiled formulas to the comparison and heat routines. The
// expected numbers depend on the exact draws, so a change in six_draws means working out nearly
// every table again.
class function_nodes_test : public test::formula_draws_test {
protected:
    // Six draws; the columns by record:
    //   z_num1  7 5 1 2 3 5
    //   z_num2  0 1 0 2 0 4
    //   z_hz    7 6 3 4 4 18
    static void six_draws() {
        set_draws({{7, 0, 0}, {5, 1, 0}, {1, 0, 2}, {2, 2, 0}, {3, 0, 1}, {5, 4, 9}});
    }
};

TEST_F(function_nodes_test, values_of_the_arguments_alone) {
    set_draw({1, 2, 3});
    // The rounding rows add 0.5 and then truncate toward zero: round(7,2) is 3.5 + 0.5 = 4, while
    // round(-7,2) is -3.5 + 0.5 = -3. The first two rows pin the limits of max and min, which hold
    // even when the only argument lies beyond them. The rc rows expect 2 to be added for a nonzero
    // second argument, negative ones included.
    expect_values({
        {1, "max(-1000000000)", -999999999},
        {1, "min(1000000000)", 999999999},
        {1, "max(3,9,-2)", 9},
        {1, "min(3,9,-2)", -2},
        {1, "mid(5)", 5},
        {1, "mid(1,3)", 1},  // a tie: the first wins
        {1, "mid(1,2,3,10)", 3},
        {1, "mid(2,4)", 2},
        {1, "aver(1,2)", 2},
        {1, "aver(1,2,2)", 2},
        {1, "aver(-3,-2)", -2},
        {1, "aver(-13,0,0,0,0)", -2},  // -2.6 + 0.5 truncates to -2
        {1, "round(7,2)", 4},
        {1, "round(5,3)", 2},
        {1, "round(-7,2)", -3},
        {1, "in(3,1,2,3)", 1},
        {1, "in(4,1,2,3)", 0},
        {1, "in(3)", 1},
        {1, "index(3,1,2,3)", 3},
        {1, "index(2,1,2,2)", 2},
        {1, "index(3)", 0},
        {1, "range(5,5,5)", 1},
        {1, "range(5,6,4)", 0},
        {1, "range(-1,-3,0)", 1},
        {1, "rc(4,1)", 6},
        {1, "rc(4,0)", 4},
        {1, "rc(4,-7)", 6},
        {1, "if(1,7,8)", 7},
        {1, "if(0,7,8)", 8},
        {1, "abs(-5)", 5},
        {1, "abs(5)", 5},
        {1, "jo(0)", 1},
        {1, "jo(-3)", 0},
        {1, "jo(-4)", 1},
        {1, "zh(1)", 0},
        {1, "zh(0)", 1},
        {1, "zh(2)", 0},
        {1, "zh(9)", 1},
        {1, "zh(-7)", 1},
        {1, "dx(-3)", 1},  // the remainder -3 is below 5
        {1, "dx(4)", 1},
        {1, "dx(15)", 0},
        {1, "dzx(6)", 0},
        {1, "dzx(5)", 1},
        {1, "dzx(3)", 1},
        {1, "dzx(2)", 2},
        {1, "dzx(19)", 0},
        {1, "yy(8)", 1},
        {1, "yy(21)", 1},
        {1, "yy(3)", 0},
        {1, "yy(10)", 0},
    });
}

TEST_F(function_nodes_test, only_the_chosen_branch_of_if_is_evaluated) {
    set_draw({1, 2, 3});
    // 1/0 raises as soon as it is evaluated, so these values prove it was skipped. in and index
    // stop at the first match, here the 2 right after the searched value.
    expect_values({{1, "if(1,7,1/0)", 7}, {1, "if(0,1/0,8)", 8}, {1, "in(2,2,1/0)", 1}, {1, "index(2,2,1/0)", 1}});
    // range has no such shortcut: its value and its upper bound are both evaluated.
    expect_raises<zero_divide_error>(1, "range(1/0,5,5)");
    expect_raises<zero_divide_error>(1, "range(5,5,1/0)");
}

TEST_F(function_nodes_test, values_at_record_one) {
    six_draws();
    // A reference before record 1 falls back to record 1, so the draw is compared with itself: the
    // difference is 0 and sj and spj see no change. Windows simply hold fewer periods, so a sum
    // over 5 is just 7.
    expect_values({
        {1, "ref(z_hz,1)", 7},
        {1, "ref(z_hz,5)", 7},
        {1, "zf(z_hz)", 0},
        {1, "sj(z_hz)", 1},
        {1, "spj(z_hz)", 1},
        {1, "lgc(z_hz)", 2},
        {1, "fgz(z_hz)", 0},
        {1, "ylz(z_hz)", 0},
        {1, "ylz_limit(z_hz,5)", 0},
        {1, "sum(z_num1,5)", 7},
        {1, "sum(z_num1,0)", 7},
        {1, "count(z_num1,3)", 1},
        {1, "ma(z_num1,10)", 1},  // 7 / 10 + 0.5
        {1, "lwr(z_num1)", 0},    // nothing before record 1: counted 0 times
    });
}

TEST_F(function_nodes_test, values_against_earlier_periods) {
    six_draws();
    // A window includes the current period, and a length of 0 means the whole history: 7+5+1+2+3+5
    // = 23, while 3 periods give 2+3+5 = 10. ylz_limit stops at its limit, but a negative limit
    // sets none. fgz gives 0 for a value equal to the previous one, 1 for one equal to that two
    // back, else 2. In the last row ref is taken anew at each period of the window: 1 at record 4
    // plus 5 at record 3.
    expect_values({
        // the value last occurred 4 records back
        {6, "ylz(z_num1)", 3},
        {6, "ylz_limit(z_num1,2)", 2},
        {6, "ylz_limit(z_num1,0)", 0},
        {6, "ylz_limit(z_num1,9)", 3},
        {6, "ylz_limit(z_num1,0-1)", 3},
        {5, "ylz(z_num1)", 4},  // 3 never occurred before: every earlier period
        {5, "ylz(z_num2)", 1},  // 0 last two records back
        // references
        {6, "ref(z_num1,1)", 3},
        {6, "ref(z_num1,5)", 7},
        {6, "ref(z_num1,9)", 7},
        {6, "ref(z_num1,0)", 5},
        {6, "ref(z_num1,0-1)", 5},  // at the last record a later period is the last
        {3, "ref(z_num1,0-2)", 3},
        {2, "ref(z_num1,0-9)", 5},
        {6, "ref(z_hz,1)-ref(z_hz,2)", 0},
        // changes since the previous period
        {6, "zf(z_num1)", 2},
        {6, "sj(z_num1)", 0},
        {6, "spj(z_num1)", 0},
        {6, "lgc(z_num1)", 1},
        {6, "fgz(z_num1)", 2},
        {5, "lgc(z_num1)", 0},
        {3, "zf(z_num1)", 4},
        {3, "sj(z_num1)", 1},
        {3, "spj(z_num1)", 2},
        {5, "sj(z_hz)", 1},
        {5, "spj(z_hz)", 1},
        {5, "lgc(z_hz)", 2},
        {5, "fgz(z_hz)", 0},
        {5, "fgz(z_num2)", 1},  // 0, then 2 one back and 0 two back
        {2, "fgz(z_num1)", 2},  // two back clamps at record 1
        {3, "lgc(z_num1-1)", 1},
        // windows
        {6, "sum(z_num1,0)", 23},
        {6, "sum(z_num1,1)", 5},
        {6, "sum(z_num1,3)", 10},
        {6, "sum(z_num1,100)", 23},
        {6, "count(z_num2,3)", 2},
        {6, "count(z_num2,0)", 3},
        {6, "count(z_num2,1)", 1},
        {6, "ma(z_num1,3)", 3},  // 10 / 3 + 0.5
        {6, "ma(z_num1,4)", 3},  // 11 / 4 + 0.5
        {6, "ma(z_num1,2)", 4},
        {3, "ma(z_num1,10)", 1},  // 13 / 10 + 0.5: still divided by 10
        {3, "ma(z_hz,10)", 2},    // 16 / 10 + 0.5
        {4, "sum(ref(z_num1,1),2)", 6},
    });
}

// lwr takes the last digit of the current value and counts it among the earlier periods only. A
// count up to the cold bound gives 0, one from the hot bound gives 2, anything between gives 1.
TEST_F(function_nodes_test, heat_of_the_tail_uses_the_fourth_cold_warm_hot_triple) {
    six_draws();
    // defaults: 8 periods, cold up to 0, hot from 2
    expect_values({
        {6, "lwr(z_num1)", 1},  // tail 5 once among 3 2 1 5 7
        {6, "lwr(z_num2)", 0},  // tail 4 never among 0 2 0 1 0
        {5, "lwr(z_num2)", 2},  // tail 0 twice among 2 0 1 0
        {6, "lwr(z_hz)", 0},    // tail 8 of 18 never among 4 4 3 6 7
        {2, "lwr(z_num1+2)", 0},  // tail 7 of 7 against tail 9 of 9
    });
    // The steps below build on each other: every setting stays in force until it is assigned
    // again.
    lwr_settings[9] = 1;  // only the previous period: 2
    EXPECT_EQ(value_at(5, "lwr(z_num2)"), 0);
    lwr_settings[9] = 2;  // 2 and 0: tail 0 once
    EXPECT_EQ(value_at(5, "lwr(z_num2)"), 1);
    lwr_settings[10] = 1;  // cold now up to 1
    EXPECT_EQ(value_at(5, "lwr(z_num2)"), 0);
    // The cold bound goes back first, so the next result is due to the hot bound alone.
    lwr_settings[10] = 0;
    lwr_settings[11] = 1;  // hot from 1
    EXPECT_EQ(value_at(5, "lwr(z_num2)"), 2);
}

TEST_F(function_nodes_test, faults_raise_and_leave_the_cursor_where_it_was) {
    six_draws();
    // a negative period count names no window
    for (std::int32_t r : {1, 3, 6}) {
        expect_raises<range_error>(r, "sum(z_num1,0-1)");
        expect_raises<range_error>(r, "count(z_num1,0-1)");
        expect_raises<range_error>(r, "ma(z_num1,0-1)");
    }
    // A length of 0 is a valid window for sum and count, but ma divides by it.
    expect_raises<zero_divide_error>(6, "ma(z_num1,0)");
    expect_raises<zero_divide_error>(6, "round(1,0)");
    expect_raises<zero_divide_error>(6, "round(0,0)");
    // The sum 2147483648 no longer fits in 32 bits, although the average would.
    expect_raises<overflow_error>(6, "aver(2147483647,1)");
    // The smallest 32-bit value has no positive counterpart.
    expect_raises<overflow_error>(6, "abs(-2147483647-1)");
    expect_raises<range_error>(6, "round(-2147483647-1,0-1)");  // 2147483648.5
    expect_raises<overflow_error>(6, "sum(2147483647,2)");
    expect_raises<overflow_error>(6, "rc(2147483646,1)");
    // The argument is 2147483647 at record 6 and -2 at record 5, so it is the difference that
    // overflows.
    expect_raises<overflow_error>(6, "zf(if(zqs=6,2147483647,0-2))");
    // a negative value has no tail digit
    expect_raises<range_error>(6, "lwr(z_num1-10)");
    // Record 1 has no earlier period to count, yet the tail of the value itself is still taken and
    // raises.
    expect_raises<range_error>(1, "lwr(0-1)");
    expect_raises<range_error>(6, "yy(0-1)");
    // faults at another period, in the middle of a walk
    expect_raises<zero_divide_error>(6, "sum(1/(z_num1-2),0)");
    expect_raises<zero_divide_error>(6, "count(1/(z_num1-2),3)");
    expect_raises<zero_divide_error>(6, "ma(1/(z_num1-2),3)");
    // Five periods back is record 1, where z_num1 is 7.
    expect_raises<zero_divide_error>(6, "ref(1/(z_num1-7),5)");
    // z_num2 is 4 at record 6 but 0 at record 5, the first period looked at.
    expect_raises<zero_divide_error>(6, "ylz(1/z_num2)");
    expect_raises<zero_divide_error>(6, "ylz_limit(1/z_num2,3)");
    expect_raises<zero_divide_error>(6, "fgz(1/(z_num1-2))");
    expect_raises<zero_divide_error>(6, "lwr(1/(z_num1-2))");
    // Record 5 holds 3, so these four fail on the previous period.
    expect_raises<zero_divide_error>(6, "zf(1/(z_num1-3))");
    expect_raises<zero_divide_error>(6, "sj(1/(z_num1-3))");
    expect_raises<zero_divide_error>(6, "spj(1/(z_num1-3))");
    expect_raises<zero_divide_error>(6, "lgc(1/(z_num1-3))");
}

TEST_F(function_nodes_test, a_call_needs_every_argument_its_function_reads) {
    six_draws();
    working_draw_data.SetRecNo(6);
    // Too few arguments are refused when compiling: the result is null and nothing is raised.
    for (const char* lacking : {"ref(z_hz)", "sum(z_hz)", "count(z_hz)", "ma(z_hz)", "ylz_limit(z_hz)", "round(7)",
                                "rc(1)", "if(1,2)", "range(1,2)"})
        EXPECT_EQ(formula_compiler.Compile(lacking), nullptr) << lacking;

    // "mid" holds at most 101 values
    std::string values = "1";
    // Builds "1,2,...,101", the longest list accepted, whose middle value is 51. One more value
    // makes Compile return null.
    for (int i = 2; i <= 101; ++i) values.append(",").append(std::to_string(i));
    EXPECT_EQ(value_at(6, std::string("mid(").append(values).append(")")), 51);
    EXPECT_EQ(formula_compiler.Compile(std::string("mid(").append(values).append(",102)")), nullptr);

    // further arguments are kept but never read
    expect_values({
        {6, "abs(0-3,99)", 3},
        {6, "ref(z_num1,1,77)", 3},
        {6, "if(1,2,3,4)", 2},
        {6, "range(5,1,9,0)", 1},
        {6, "sum(z_num1,3,1/0)", 10},
        {6, "jo(2,1/0)", 1},
    });

    // every general function is installed
    for (const char* name : {"max", "min", "mid", "aver", "sj", "spj", "lgc", "fgz", "lwr", "dx", "dzx", "jo", "zh",
                             "yy", "abs", "zf", "ylz", "sum", "count", "ma", "ref", "ylz_limit", "round", "rc", "if",
                             "range", "in", "index", "fw_ljfs"}) {
        const function_entry* e = find_function(name);
        // Has to be fatal, since the next line dereferences e.
        ASSERT_NE(e, nullptr) << name;
        EXPECT_NE(e->factory, nullptr) << name;
    }
}

// The compiler refuses such a call, so the node is built by hand to reach the check made during
// evaluation.
TEST_F(function_nodes_test, a_node_built_without_an_argument_it_reads_raises) {
    set_draw({1, 2, 3});
    std::vector<formula_handle> one;
    // The handles are move-only, so the vector is filled by push_back and then moved into the
    // node.
    one.push_back(std::make_unique<tbtreenode_constant>(4));
    const tbtreenode_ref ref(std::move(one));
    EXPECT_THROW(ref.Evaluate(), range_error);
    EXPECT_EQ(working_draw_data.RecNo(), 1);
}

// jgf separates the groups. The result is 0 when the groups, taken in order, cover all three
// positions, and 1 otherwise. For 3 2 4 with groups 1,2 then 3 then 4, the first group takes the 2
// at position 2, the second the 3 at position 1 and the third the 4, so the positions need not be
// in order. For 2 5 4 the second group finds no 3, which gives 1.
TEST_F(function_nodes_test, groups_cover_the_draw_in_order) {
    struct fw_case {
        std::vector<std::int32_t> draw;
        const char* formula;
        std::int32_t value;
    };
    const fw_case cases[] = {
        {{2, 3, 4}, "fw_ljfs(1,2,jgf,3,jgf,4)", 0},
        {{3, 2, 4}, "fw_ljfs(1,2,jgf,3,jgf,4)", 0},
        {{2, 5, 4}, "fw_ljfs(1,2,jgf,3,jgf,4)", 1},
        {{4, 3, 2}, "fw_ljfs(4,jgf,3,jgf,2)", 0},
        {{2, 3, 4}, "fw_ljfs(2,3,4)", 1},  // one group matches one position only
        {{2, 2, 4}, "fw_ljfs(2,jgf,2,jgf,4)", 0},
        {{2, 3, 4}, "fw_ljfs(2,jgf,2,jgf,4)", 1},  // position 1 is taken already
        {{2, 3, 4}, "fw_ljfs(9,jgf,2,jgf,3,jgf,4)", 1},  // a group without a match stops the rest
        {{2, 3, 4}, "fw_ljfs(2,jgf,3)", 1},  // too few groups
        {{2, 3, 4}, "fw_ljfs(2,jgf,3,jgf,4,jgf,5)", 0},
    };
    for (const fw_case& c : cases) {
        set_draw(c.draw);
        EXPECT_EQ(value_at(1, c.formula), c.value) << c.formula << " on " << c.draw[0] << c.draw[1] << c.draw[2];
    }
}

TEST_F(function_nodes_test, routines_for_whole_formulas) {
    six_draws();
    formula_handle num1 = formula_compiler.Compile("z_num1");
    formula_handle num2 = formula_compiler.Compile("z_num2");
    formula_handle num3 = formula_compiler.Compile("z_num3");
    formula_handle minus_one = formula_compiler.Compile("0-1");
    // Stops here if any formula failed to compile, because all four are dereferenced below.
    ASSERT_TRUE(num1 && num2 && num3 && minus_one);

    struct trend_case {
        std::int32_t record, compared, trend;
    };
    // z_num1 at record 1 is compared with itself, at record 3 it fell from 5 to 1 and at record 6
    // it rose from 3 to 5. The results match those of sj and spj above.
    for (const trend_case& c : {trend_case{1, 1, 1}, trend_case{3, 1, 2}, trend_case{6, 0, 0}}) {
        working_draw_data.SetRecNo(c.record);
        EXPECT_EQ(compare_with_previous(*num1), c.compared) << c.record;
        EXPECT_EQ(trend_with_previous(*num1), c.trend) << c.record;
        EXPECT_EQ(working_draw_data.RecNo(), c.record);
    }

    // at record 5 (3 0 1), the periods before: 2 2 0 | 1 0 2 | 5 1 0 | 7 0 0
    struct heat_case {
        std::int32_t source, mode, periods, cold, hot, value;
    };
    const heat_case cases[] = {
        {2, 1, 4, 3, 5, 2},  // tail 0 counted 5 times: every occurrence
        {2, 0, 4, 3, 5, 1},  // 4 periods have a 0
        {2, 1, 2, 1, 3, 1},  // 2 and 0 twice either way
        {2, 0, 2, 1, 3, 1},
        {1, 1, 4, 0, 2, 0},  // tail 3 never
        {3, 1, 4, 0, 2, 2},  // tail 1: twice
        {3, 0, 4, 1, 3, 1},
        {2, 1, 0, 0, 2, 0},  // no periods
    };
    // Set once for all cases, so each call must return the cursor to record 5 for the next one.
    working_draw_data.SetRecNo(5);
    for (const heat_case& c : cases) {
        EXPECT_EQ(tail_heat_of_three(*num1, *num2, *num3, c.source, c.mode, c.periods, c.cold, c.hot), c.value)
            << c.source << " " << c.mode << " " << c.periods;
        EXPECT_EQ(working_draw_data.RecNo(), 5);
    }
    working_draw_data.SetRecNo(1);
    // 30 periods are asked for but none exist before record 1; a count of 0 is within the cold
    // bound.
    EXPECT_EQ(tail_heat_of_three(*num1, *num2, *num3, 1, 1, 30, 0, 2), 0);
    working_draw_data.SetRecNo(5);
    EXPECT_THROW(tail_heat_of_three(*num1, *num2, *num3, 4, 1, 4, 0, 2), range_error);
    EXPECT_THROW(tail_heat_of_three(*num1, *num2, *num3, 0, 1, 4, 0, 2), range_error);
    // Source 1 is valid, but the third formula gives -1. Its tail is needed for the count too, so
    // it raises although it was not picked.
    EXPECT_THROW(tail_heat_of_three(*num1, *num2, *minus_one, 1, 1, 4, 0, 2), range_error);
    EXPECT_EQ(working_draw_data.RecNo(), 5);
}

}  // namespace
}  // namespace luvaro
