// Formulas over the real 福彩3D history shipped with the program, checked at a
// few issues against the draws themselves.
#include <gtest/gtest.h>

#include "indicators/formula_compiler.h"
#include "indicators/formula_test_draws.h"
#include "support/fc3d_history.h"

namespace luvaro {
namespace {

// Compiles each formula once, then evaluates it with the shared cursor of working_draw_data on
// chosen issues and compares the results with literal numbers. Evaluation reads the record under
// the cursor, so go_to_issue has to run before evaluate_formula.
class shipped_history_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        // A fatal failure inside the helper returns only from the helper; this wrapper makes SetUp
        // return as well.
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    }

    // Stands on the record of issue; fails the test when there is none.
    static void go_to_issue(std::int32_t issue) {
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
            if (working_draw_data.Record(r).fields[0] == issue) {
                working_draw_data.SetRecNo(r);
                return;
            }
        }
        // Not fatal: the cursor stays on its earlier record and the caller carries on, so
        // mismatches reported after this message may only follow from it.
        ADD_FAILURE() << "issue " << issue << " is not in the history";
    }
};

TEST_F(shipped_history_test, values_at_real_issues) {
    ASSERT_EQ(working_draw_data.RecordCount(), 8729);
    struct draw_case {
        std::int32_t issue;
        std::int32_t numbers[3];
        // For 2026221 the draw 2, 9, 6 has sum 17 and spread 9-2=7; 17>10 holds but 7<6 does not,
        // so condition is 0.
        std::int32_t hz, kd, condition;  // condition: (z_hz>10)&(z_kd<6)
    };
    const draw_case cases[] = {
        {2002001, {0, 7, 3}, 10, 7, 0},
        {2002002, {2, 3, 7}, 12, 5, 1},
        {2010100, {7, 3, 2}, 12, 5, 1},
        {2020050, {3, 1, 4}, 8, 3, 0},
        {2026221, {2, 9, 6}, 17, 7, 0},
    };
    formula_handle hz = formula_compiler.Compile("z_hz");
    formula_handle kd = formula_compiler.Compile("z_kd");
    formula_handle condition = formula_compiler.Compile("(z_hz>10)&(z_kd<6)");
    formula_handle num[3] = {formula_compiler.Compile("z_num1"), formula_compiler.Compile("z_num2"),
                             formula_compiler.Compile("z_num3")};
    // Compile gives null for text it refuses, and the handles are dereferenced below.
    ASSERT_TRUE(hz && kd && condition && num[0] && num[1] && num[2]);
    for (const draw_case& c : cases) {
        SCOPED_TRACE(c.issue);
        go_to_issue(c.issue);
        const std::int32_t at = working_draw_data.RecNo();
        EXPECT_EQ(evaluate_formula(*hz), c.hz);
        EXPECT_EQ(evaluate_formula(*kd), c.kd);
        EXPECT_EQ(evaluate_formula(*condition), c.condition);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(evaluate_formula(*num[k]), c.numbers[k]);
        EXPECT_EQ(working_draw_data.RecNo(), at);
    }
    go_to_issue(2002001);
    formula_handle period = formula_compiler.Compile("zqs");
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(evaluate_formula(*period), 1);
    go_to_issue(2026221);
    // Equals the record count asserted above, so both numbers change together when draws are
    // appended.
    EXPECT_EQ(evaluate_formula(*period), 8729);
}

}  // namespace
}  // namespace luvaro
