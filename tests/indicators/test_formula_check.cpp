// The fault a formula that does not compile is reported with: what is wrong
// and the character at which it goes wrong; and the message built from it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "indicators/formula_check.h"
#include "indicators/formula_compiler.h"
#include "indicators/formula_test_draws.h"
#include "indicators/function_names.h"
#include "indicators/function_nodes.h"

namespace luvaro {
namespace {

class formula_check_test : public test::formula_draws_test {};

TEST_F(formula_check_test, a_formula_that_compiles_has_no_fault) {
    set_draw({1, 2, 3});
    for (const char* text : {"z_num1", "z_num1+1", "max(z_num1,z_num2)", "((z_hz))", "-5", "'a'{z_num1}+'a'"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(find_formula_fault(text), std::nullopt);
        EXPECT_EQ(user_formula_fault(text), std::nullopt);
    }
}

TEST_F(formula_check_test, each_fault_names_what_is_wrong_and_where) {
    set_draw({1, 2, 3});
    struct fault_case {
        const char* text;
        std::string message;
        std::int32_t column;
    };
    const fault_case cases[] = {
        // the operand after "+" is missing at the end: one past the 7 characters
        {"z_num1+", "运算符“+”后面缺少指标或数据", 8},
        {"+z_num1", "运算符“+”前面缺少指标或数据", 1},
        {"z_num1+*2", "运算符“*”前面缺少指标或数据", 8},
        {"z_num1+z_nmu2", "没有名为“z_nmu2”的指标", 8},
        {"Z_NUM1", "没有名为“Z_NUM1”的指标（指标名须小写：z_num1）", 1},
        {"(z_num1+1", "“(”没有与之对应的“)”", 1},
        {"z_num1)+1", "“)”前面没有与之对应的“(”", 7},
        {"z_num1 +1", "公式中不能有空格", 7},
        // a pasted line break or tab is said as what it is
        {"z_num1\n+1", "公式中不能有换行", 7},
        {"z_num1+1\r\n", "公式中不能有换行", 9},
        {"z_num1\t+1", "公式中不能有制表符", 7},
        {"1+()", "括号内缺少指标或数据", 4},
        {"maxx(1,2)", "没有名为“maxx”的函数", 1},
        {"2*if(1,2)", "函数“if”需要3到" + std::to_string(max_call_arguments) + "个参数，这里有2个", 3},
        {"max(1,)", "函数“max”的第2个参数为空", 7},
        {"99999999999", "数值“99999999999”超出整数范围", 1},
        {"1+2a", "“2a”既不是数值也不是指标名（指标名须以字母开头）", 3},
        {"z_num1+[1]", "不能识别的字符“[”", 8},
        {"z_hz+和值", "不能识别的字符“和”", 6},
        {"abs(1)2", "“)”后面缺少运算符", 7},
        {"", "公式为空", 1},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<formula_fault> f = find_formula_fault(c.text);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->message, c.message);
        EXPECT_EQ(f->column, c.column);
    }
}

// Each kind of fault in more places: inside calls and brackets, after parts
// that compile (the fault is the first part that does not, never a part
// before it that compiles), and at the nesting limit.
TEST_F(formula_check_test, the_fault_is_the_first_part_that_does_not_compile) {
    set_draw({1, 2, 3});
    std::string deep;  // abs(abs(...abs(1)...)) with the 2002nd call one level too deep
    for (int i = 0; i < max_formula_depth + 2; ++i) deep += "abs(";
    deep += "1" + std::string(static_cast<std::size_t>(max_formula_depth + 2), ')');
    std::string many = "mid(";  // one argument more than mid takes
    for (std::size_t i = 0; i < max_mid_arguments; ++i) many += "1,";
    many += "1)";
    struct fault_case {
        std::string text;
        std::string message;
        std::int32_t column;
    };
    const fault_case cases[] = {
        // unknown names
        {"max(z_num1,zz)", "没有名为“zz”的指标", 12},
        {"1*2+zz", "没有名为“zz”的指标", 5},
        {"abs(1)+Z_HZ", "没有名为“Z_HZ”的指标（指标名须小写：z_hz）", 8},
        {"z_hz(1)", "没有名为“z_hz”的函数", 1},
        {"1-zz(1)", "没有名为“zz”的函数", 3},
        // unbalanced brackets, told before anything else
        {"((1)", "“(”没有与之对应的“)”", 1},
        {"max(1,(2)", "“(”没有与之对应的“)”", 4},
        {"(1))+(2", "“)”前面没有与之对应的“(”", 4},
        {"zz+(1", "“(”没有与之对应的“)”", 4},
        // missing operands
        {"(1+)*2", "运算符“+”后面缺少指标或数据", 4},
        {"max(1,2-)", "运算符“-”后面缺少指标或数据", 9},
        {"1+2*", "运算符“*”后面缺少指标或数据", 5},
        {"(1+2)*", "运算符“*”后面缺少指标或数据", 7},
        {"max(1,2)+", "运算符“+”后面缺少指标或数据", 10},
        {"*", "运算符“*”前面缺少指标或数据", 1},
        // wrong argument counts
        {"ref(z_hz)", "函数“ref”需要2到" + std::to_string(max_call_arguments) + "个参数，这里有1个", 1},
        {"z_hz*ref(z_hz)", "函数“ref”需要2到" + std::to_string(max_call_arguments) + "个参数，这里有1个", 6},
        {many, "函数“mid”需要1到" + std::to_string(max_mid_arguments) + "个参数，这里有" +
                   std::to_string(max_mid_arguments + 1) + "个", 1},
        {"max()", "函数“max”的第1个参数为空", 5},
        // text after the end of a part
        {"(1)2", "“)”后面缺少运算符", 4},
        {"max(1,2)(3)", "“)”后面缺少运算符", 9},
        {"1+(2)3", "“)”后面缺少运算符", 6},
        {"2(1)", "“(”前面应是函数名或运算符", 2},
        // empty formulas and parts
        {"()", "括号内缺少指标或数据", 2},
        {"max(())", "括号内缺少指标或数据", 6},
        {"+", "运算符“+”前面缺少指标或数据", 1},
        {"'a'{}", "括号内缺少指标或数据（宏展开后）", 0},
        // nesting
        {deep, "公式的括号、函数或运算符嵌套太深", 4 * (max_formula_depth + 1) + 1},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.text.size() > 40 ? c.text.substr(0, 40) + "..." : c.text);
        const std::optional<formula_fault> f = find_formula_fault(c.text);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->message, c.message);
        EXPECT_EQ(f->column, c.column);
    }
}

TEST_F(formula_check_test, columns_count_characters_not_bytes) {
    set_draw({1, 2, 3});
    // the two Chinese characters of the macro body take six bytes
    const std::optional<formula_fault> f = find_formula_fault("'甲乙'{1");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->message, "宏的写法有误（应为'名称'{内容}）");
    EXPECT_EQ(f->column, 5);
}

TEST_F(formula_check_test, the_message_says_where_and_marks_the_end) {
    EXPECT_EQ(formula_fault_text("z_num1+", {"运算符“+”后面缺少指标或数据", 8}),
              "公式“z_num1+”有误：第8个字符处（公式末尾），运算符“+”后面缺少指标或数据。");
    EXPECT_EQ(formula_fault_text("z_num1+z_nmu2", {"没有名为“z_nmu2”的指标", 8}),
              "公式“z_num1+z_nmu2”有误：第8个字符处，没有名为“z_nmu2”的指标。");
    EXPECT_EQ(formula_fault_text("x", {"公式不能编译", 0}), "公式“x”有误：公式不能编译。");
}

TEST_F(formula_check_test, interpreter_formulas_are_read_by_the_interpreter) {
    set_draw({1, 2, 3});
    EXPECT_EQ(user_formula_fault("[q]z_num1+2"), std::nullopt);
    const std::optional<formula_fault> f = user_formula_fault("[q]z_num1+");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->message, "运算符号后只能接指标或数据或括号");
    EXPECT_GT(f->column, 3);  // within the formula after the marker
    ASSERT_TRUE(user_formula_fault("[q]").has_value());
}

TEST_F(formula_check_test, accepting_tells_the_fault_once) {
    set_draw({1, 2, 3});
    EXPECT_TRUE(accept_user_formula("z_num1+1"));
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_FALSE(accept_user_formula("z_num1+"));
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "公式“z_num1+”有误：第8个字符处（公式末尾），运算符“+”后面缺少指标或数据。");
}

// A flat sum nests nothing: one of the longest a formula box holds
// (16,384 terms of 1 in 32,767 characters) compiles and sums to its count; so
// do a flat product and a chain of "&". A chain that groups one way only
// ("1-1-...") and true nesting keep the depth limit.
TEST_F(formula_check_test, a_flat_chain_of_one_operator_is_no_nesting) {
    set_draw({1, 2, 3});
    const auto chain = [](const char* term, char op, int terms) {
        std::string s = term;
        for (int i = 1; i < terms; ++i) (s += op) += term;
        return s;
    };
    const std::string sum = chain("1", '+', 16384);
    ASSERT_EQ(sum.size(), 32767U);
    EXPECT_EQ(find_formula_fault(sum), std::nullopt);
    formula_handle f = formula_compiler.Compile(sum);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(evaluate_formula(*f), 16384);
    // z_num1 + z_num2 + z_num3 on 1 2 3, 5,000 times over
    formula_handle draws = formula_compiler.Compile(chain("z_num1+z_num2+z_num3", '+', 5000));
    ASSERT_NE(draws, nullptr);
    EXPECT_EQ(evaluate_formula(*draws), 30000);
    formula_handle product = formula_compiler.Compile(chain("1", '*', 10000) + "*z_num3");
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(evaluate_formula(*product), 3);
    formula_handle bits = formula_compiler.Compile(chain("7", '&', 10000) + "&z_num2");
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(evaluate_formula(*bits), 2);
    // a sum with one term in brackets of its own still sums all: (1+1)+1+...
    formula_handle mixed = formula_compiler.Compile("(1+1)+" + chain("1", '+', 5000));
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(evaluate_formula(*mixed), 5002);
    // subtraction groups from the left only: 1-1-1 is (1-1)-1, so a long one is nested
    const std::optional<formula_fault> minus = find_formula_fault(chain("1", '-', max_formula_depth + 5));
    ASSERT_TRUE(minus.has_value());
    EXPECT_EQ(minus->message, "公式的括号、函数或运算符嵌套太深");
    EXPECT_EQ(evaluate_formula(*formula_compiler.Compile("10-3-2-1")), 4);
    EXPECT_EQ(evaluate_formula(*formula_compiler.Compile("1+2-3+4+5")), 9);
}

}  // namespace
}  // namespace luvaro
