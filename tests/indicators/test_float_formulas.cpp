// The real-valued formula dialect: literals, operators, the three functions,
// what does not compile and the faults that raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/float_formulas.h"
#include "indicators/formula_columns.h"
#include "indicators/formula_test_draws.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// Checks real-valued formulas at two levels: single values at the current record, then whole
// columns over a range of records. The single-value tests share two small draws, with the cursor
// on record 2, and go from text through compile_float to an evaluated double. Failures come in
// three forms: a null handle, convert_error while compiling, or a typed error while evaluating.
// Several tests also check that the shared cursor of working_draw_data is where it was before the
// evaluation.
class float_formulas_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        // record 1: 1 2 3 (sum 6); record 2: 4 1 2 (sum 7), the current one
        set_draws({{1, 2, 3}, {4, 1, 2}});
    }

    // ASSERT macros need a void function, so a text that does not compile is recorded with
    // ADD_FAILURE and a dummy value is returned instead of dereferencing a null handle.
    double value_of(const std::string& text) {
        float_formula_handle f = compile_float(text);
        if (!f) {
            ADD_FAILURE() << text << " does not compile";
            return -12345;
        }
        return evaluate_float_formula(*f);
    }
};

TEST_F(float_formulas_test, worked_values) {
    struct expected {
        const char* text;
        double value;
    };
    // Operands of % and & lose their fraction first: 7.9%2 is 7%2 = 1 and 5.7&3 is 5&3 = 1. A tie
    // in roundto goes to the even neighbour, and its second argument is a power of ten: z_hz/3 is
    // 2.333..., so -2 gives 2.33.
    const expected cases[] = {
        {"7/2", 3.5},
        {"7%2", 1},
        {"7.9%2", 1},
        {"(-7.5)%2", -1},
        {"5.7&3", 1},
        {"5.7#3", 7},
        {"6^3", 5},
        {"2.5>2", 1},
        {"2<1.5", 0},
        {"0.5=0.5", 1},
        {"0.5", 0.5},
        {"1+2*3", 7},
        {"10/4*2", 5},
        {"z_hz/2", 3.5},
        {"z_num1*0.5", 2},
        {"abs(z_num2-z_num1)", 3},
        {"roundto(2.5,0)", 2},
        {"roundto(3.5,0)", 4},
        {"roundto(1234,2)", 1200},
        {"roundto(z_hz/3,0)", 2},
        {"roundto(z_hz/3,-1)", 2.3},
        {"roundto(z_hz/3,-2)", 2.33},
        {"ref(z_hz,1)", 6},
        {"ref(z_hz,1.9)", 6},
        {"ref(z_hz,5)", 6},    // stops at record 1
        {"ref(z_hz,-3)", 7},   // stops at the last record
        {"'a'{z_hz}/'a'", 1},
    };
    for (const expected& e : cases) EXPECT_DOUBLE_EQ(value_of(e.text), e.value) << e.text;
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

TEST_F(float_formulas_test, texts_that_do_not_compile) {
    for (const char* text : {"2!3", "max(1,2)", "REF(z_hz,1)", "abs(1,2)", "ref(z_hz)", "roundto(1)", "", "()",
                             "z_hz+", "no_such_name", "z_hz z_hz"})
        EXPECT_EQ(compile_float(text), nullptr) << text;
}

TEST_F(float_formulas_test, literals_that_look_numeric_but_are_not_raise) {
    // 10-3 does not give 7 here: it raises, where the texts of the previous test yield a null
    // handle.
    for (const char* text : {"10-3", "1.2.3", "-", "(2-1)*z_hz"})
        EXPECT_THROW(compile_float(text), convert_error) << text;
}

TEST_F(float_formulas_test, faults_of_evaluation) {
    EXPECT_THROW(value_of("roundto(z_hz,38)"), range_error);
    EXPECT_THROW(value_of("roundto(z_hz,-38)"), range_error);
    EXPECT_THROW(value_of("z_hz/0"), zero_divide_error);
    // The divisor 0.5 truncates to 0, hence a division error rather than a remainder.
    EXPECT_THROW(value_of("z_hz%0.5"), zero_divide_error);
    EXPECT_THROW(value_of("ref(z_hz,3000000000)"), range_error);
    const std::string big = "1" + std::string(300, '0');
    // 1e300 fits a double, but the product 1e600 does not.
    EXPECT_THROW(value_of(big + "*" + big), overflow_error);
    EXPECT_DOUBLE_EQ(value_of("roundto(z_hz,37)"), 0);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

TEST_F(float_formulas_test, ref_puts_the_cursor_back_when_its_argument_raises) {
    float_formula_handle f = compile_float("ref(z_hz/0,1)");
    ASSERT_NE(f, nullptr);
    // Evaluate is called on the node directly, not through evaluate_float_formula as in value_of.
    EXPECT_THROW(f->Evaluate(), zero_divide_error);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}


// The column of a real formula over the shipped history equals the formula
// evaluated period by period, ref included; a division by zero at some
// period raises the same error as there.
class float_column_test : public test::formula_draws_test {};

TEST_F(float_column_test, column_equals_per_period_values_on_real_draws) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::int32_t last = working_draw_data.RecordCount();
    ASSERT_GT(last, 300);
    // With more than 300 records, first is at least 51, so ref(z_hz,1) has a real previous record
    // throughout and cursor 7 lies outside the range.
    const std::int32_t first = last - 250;
    for (const char* text : {"z_hz*3.7+1", "ref(z_hz,1)/7", "abs(z_hz-13.5)%4", "roundto(z_hz/3,-2)+(z_hz>9)", "2.5"}) {
        SCOPED_TRACE(text);
        const float_formula_handle f = compile_float(text);
        ASSERT_TRUE(f);
        working_draw_data.SetRecNo(7);
        const std::vector<double> column = evaluate_float_column(*f, first, last);
        EXPECT_EQ(working_draw_data.RecNo(), 7);
        ASSERT_EQ(column.size(), static_cast<std::size_t>(last - first + 1));
        for (std::int32_t r = first; r <= last; ++r) {
            working_draw_data.SetRecNo(r);
            // Compares exactly, without the tolerance of EXPECT_DOUBLE_EQ, so both paths must
            // produce identical doubles.
            ASSERT_EQ(column[static_cast<std::size_t>(r - first)], evaluate_float_formula(*f)) << "record " << r;
        }
    }
}

TEST_F(float_column_test, a_fault_at_one_period_raises_and_the_range_is_checked) {
    set_draws({{1, 2, 3}, {4, 1, 5}, {0, 0, 0}});  // sums 6, 10, 0
    const float_formula_handle f = compile_float("1/(z_hz-10)");
    ASSERT_TRUE(f);
    // Record 2 sums to 10, making the divisor 0; record 3 alone gives 1/(0-10) = -0.1.
    EXPECT_THROW(evaluate_float_column(*f, 1, 3), zero_divide_error);
    EXPECT_EQ(evaluate_float_column(*f, 3, 3), std::vector<double>{-0.1});
    // A range ending just before its start is empty, not an error, while record 0 or one past the
    // last raises.
    EXPECT_TRUE(evaluate_float_column(*f, 3, 2).empty());
    EXPECT_THROW(evaluate_float_column(*f, 0, 2), range_error);
    EXPECT_THROW(evaluate_float_column(*f, 1, 4), range_error);
}

}  // namespace
}  // namespace luvaro
