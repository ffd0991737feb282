// The formula input assistant's text edits.
#include <gtest/gtest.h>

#include "analysis/formula_assistant.h"

namespace luvaro {
namespace {

// The operator travels as the list shows it: its item text, 18 characters plus caption, is cut
// back to the bare +, so no padding reaches the formula.
TEST(formula_assistant, pieces_are_appended_with_nothing_between) {
    std::string f;
    f = append_formula_piece(f, "z_num1");
    f = append_formula_piece(f, assistant_item_token(assistant_item_text(assistant_operators()[0])));
    f = append_formula_piece(f, "z_num1");
    EXPECT_EQ(f, "z_num1+z_num1");
}

TEST(formula_assistant, ok_removes_blanks_and_lowers_the_case) {
    EXPECT_EQ(normalise_formula("Abs( Z_NUM1 - 5 )"), "abs(z_num1-5)");
    EXPECT_EQ(normalise_formula("  "), "");
    EXPECT_EQ(normalise_formula("IF(Z_HZ>10,1,0)"), "if(z_hz>10,1,0)");
}

TEST(formula_assistant, items_hold_the_token_in_eighteen_characters) {
    const auto ops = assistant_operators();
    ASSERT_EQ(ops.size(), 42u);
    EXPECT_EQ(assistant_item_text(ops[0]), "+                 加");
    EXPECT_EQ(assistant_item_text(ops[27]), "ylz_limit         取某指标的限制型遗漏值");
    EXPECT_EQ(ops.back().token, "jgf");
    // Each token must survive being padded and cut again. The line after it has an item made by
    // hand, whose token of quotes and braces comes back whole with its padding gone.
    for (const auto& op : ops) EXPECT_EQ(assistant_item_token(assistant_item_text(op)), op.token);
    EXPECT_EQ(assistant_item_token("''{}              字符串内容替代"), "''{}");
}

}  // namespace
}  // namespace luvaro
