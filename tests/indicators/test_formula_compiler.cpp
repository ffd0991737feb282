// The formula compiler and the operator nodes: grouping, literals, brackets,
// calls, macros, checked arithmetic, the wrap operator, the syntax check, and
// that evaluation leaves the cursor where it was.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "indicators/formula_compiler.h"
#include "indicators/formula_nodes.h"
#include "indicators/function_names.h"
#include "indicators/formula_test_draws.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

enum class outcome { value, nil, overflow, zero_divide, range };

struct formula_case {
    const char* text;
    outcome expect;
    std::int32_t value = 0;
};

class formula_compiler_test : public test::formula_draws_test {
protected:
    void check(const formula_case& c) {
        SCOPED_TRACE(c.text);
        formula_handle f = formula_compiler.Compile(c.text);
        if (c.expect == outcome::nil) {
            EXPECT_EQ(f, nullptr);
            return;
        }
        ASSERT_NE(f, nullptr);
        switch (c.expect) {
            case outcome::value: EXPECT_EQ(evaluate_formula(*f), c.value); break;
            case outcome::overflow: EXPECT_THROW(evaluate_formula(*f), overflow_error); break;
            case outcome::zero_divide: EXPECT_THROW(evaluate_formula(*f), zero_divide_error); break;
            case outcome::range: EXPECT_THROW(evaluate_formula(*f), range_error); break;
            case outcome::nil: break;
        }
    }
};

// Evaluated on the draw 1, 2, 3: z_hz = 6, z_kd = 2.
TEST_F(formula_compiler_test, compiles_and_evaluates_the_language) {
    set_draw({1, 2, 3});
    const formula_case cases[] = {
        // one level groups from the left; * / % ! bind tighter than + -
        {"1+2%3", outcome::value, 3},  // 1+(2%3), not (1+2)%3 = 0
        {"1%2+3", outcome::value, 4},  // (1%2)+3, not 1%(2+3) = 1
        {"8-4-2", outcome::value, 2},  // (8-4)-2, not 8-(4-2) = 6
        {"8/4/2", outcome::value, 1},
        {"7/2%2", outcome::value, 1},  // (7/2)%2
        // # binds looser than =
        {"1=1#2", outcome::value, 3},  // (1=1)#2, not 1=(1#2) = 0
        {"2#1=1", outcome::value, 3},  // 2#(1=1), not (2#1)=1 = 0
        {"3>2&1>0", outcome::value, 1},
        // brackets
        {"(1+2)%3", outcome::value, 0},
        {"((z_hz))", outcome::value, 6},
        {"(z_hz+1)*(z_kd+1)", outcome::value, 21},
        {"()", outcome::nil},
        {"", outcome::nil},
        {"   ", outcome::nil},
        {")1+2(", outcome::nil},
        {"(1+2", outcome::nil},
        // literals: an optional leading "-" and digits only
        {"-3", outcome::value, -3},
        {"0-3", outcome::value, -3},
        {"10-3", outcome::value, 7},
        {"007", outcome::value, 7},
        {"-2147483648", outcome::value, INT_MIN},
        {"2147483647", outcome::value, INT_MAX},
        {"2147483648", outcome::nil},
        {"-2147483649", outcome::nil},
        {"1.5", outcome::nil},
        {"-", outcome::nil},
        {"--3", outcome::nil},
        {"z_hz+-1", outcome::nil},
        {"2%-3", outcome::nil},
        {"1+", outcome::nil},
        {"*2", outcome::nil},
        // blanks are never skipped
        {"1 +2", outcome::nil},
        {" z_hz", outcome::nil},
        // calls: unknown names, bad spelling, empty arguments
        {"Max(1,2)", outcome::nil},
        {"max (1,2)", outcome::nil},
        {"max(1,,2)", outcome::nil},
        {"max(1,2)(3)", outcome::nil},
        {"nosuch(1)", outcome::nil},
        {"z_hz(1)", outcome::nil},
        // macros
        {"'a'{z_hz+1}%'A'", outcome::value, 0},  // (z_hz+1)%(z_hz+1)
        {"'x'{z_hz%4}+'X'*3", outcome::value, 8},  // (6%4)+(6%4)*3
        {"'a'{1}+'b'{'a'+'a'}+'c'{'b'+'b'}", outcome::value, 7},
        {"'long'{z_kd}*10+'LONG'", outcome::value, 22},
        {"{z_hz}", outcome::nil},     // no name
        {"x+{z_hz}", outcome::nil},   // no name: nothing before "{" is swallowed
        {"''{z_hz}", outcome::nil},   // empty name
        {"'a'{z_hz", outcome::nil},   // "{" never closed
        {"}'a'{1}", outcome::nil},    // "}" before "{"
        // division and remainder
        {"7/2", outcome::value, 3},
        {"(-7)/2", outcome::value, -3},
        {"7%3", outcome::value, 1},
        {"7%(-3)", outcome::value, 1},
        {"(-7)%3", outcome::value, -1},
        {"1/0", outcome::zero_divide},
        {"1%0", outcome::zero_divide},
        {"z_hz%(z_kd-2)", outcome::zero_divide},
        // overflow
        {"2147483647+1", outcome::overflow},
        {"65536*65536", outcome::overflow},
        {"-2147483648-1", outcome::overflow},
        {"(-2147483648)/(-1)", outcome::overflow},
        {"(-2147483648)%(-1)", outcome::value, 0},
        // wrap into 1..b
        {"13!12", outcome::value, 1},
        {"24!12", outcome::value, 12},
        {"25!12", outcome::value, 1},
        {"12!10", outcome::value, 2},
        {"0!12", outcome::value, 12},
        {"5!10", outcome::value, 5},
        {"(-1)!12", outcome::value, -1},
        {"2147483647!2", outcome::value, 1},
        {"5!0", outcome::range},     // no range 1..0: refused, never looped
        {"5!(-3)", outcome::range},
        {"0!0", outcome::value, 0},   // nothing to wrap: a = 0 gives b
        {"(-5)!(-3)", outcome::value, -5},
        {"1+13!12", outcome::value, 2},  // ! binds like *
        // bitwise and comparisons
        {"6&3", outcome::value, 2},
        {"6#3", outcome::value, 7},
        {"6^3", outcome::value, 5},
        {"2&1", outcome::value, 0},
        {"(3>2)+(2>3)", outcome::value, 1},
        {"3=3", outcome::value, 1},
        {"2<3", outcome::value, 1},
        {"(0-1)&255", outcome::value, 255},
        // both operands are always evaluated, the left one first: no short cut
        // for & and #, and the left operand's fault is the one raised
        {"0&(1/0)", outcome::zero_divide},
        {"1#(1/0)", outcome::zero_divide},
        {"(1/0)+(2147483647+1)", outcome::zero_divide},
        {"(2147483647+1)*(1/0)", outcome::overflow},
        {"(5!0)=(1%0)", outcome::range},
        // calls
        {"max(1,2)", outcome::value, 2},
        {"max(1,2)-min(1,2)", outcome::value, 1},
    };
    for (const formula_case& c : cases) check(c);
}

TEST_F(formula_compiler_test, conditions_on_the_draw) {
    set_draws({{4, 2, 1}, {5, 3, 4}});  // z_hz 7 and 12, z_kd 3 and 2
    formula_handle remainder = formula_compiler.Compile("z_hz%3=1");
    formula_handle both = formula_compiler.Compile("(z_hz>10)&(z_kd<5)");
    ASSERT_NE(remainder, nullptr);
    ASSERT_NE(both, nullptr);
    working_draw_data.SetRecNo(1);
    EXPECT_EQ(evaluate_formula(*remainder), 1);
    EXPECT_EQ(evaluate_formula(*both), 0);
    working_draw_data.SetRecNo(2);
    EXPECT_EQ(evaluate_formula(*remainder), 0);
    EXPECT_EQ(evaluate_formula(*both), 1);
}

TEST_F(formula_compiler_test, a_call_holds_at_most_2005_arguments) {
    // 2004 ones and a 7: the largest is 7
    std::string values;
    for (int i = 1; i < 2005; ++i) values += "1,";
    values += "7";
    formula_handle f = formula_compiler.Compile("max(" + values + ")");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(evaluate_formula(*f), 7);
    // a 2006th argument: the call does not compile, and compiling raises nothing
    formula_handle g;
    EXPECT_NO_THROW(g = formula_compiler.Compile("max(" + values + ",9)"));
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(formula_compiler.Compile("1+max(" + values + ",9)"), nullptr);
}

TEST_F(formula_compiler_test, a_call_of_a_function_without_a_node_is_nil) {
    // Every name of the function table is known, but a call compiles only once
    // its node exists.
    for (const function_entry& e : function_table()) {
        if (e.factory != nullptr) continue;
        const std::string call = std::string(e.name) + "(1,2)";
        EXPECT_EQ(formula_compiler.Compile(call), nullptr) << call;
    }
    EXPECT_EQ(function_table().size(), 99u);
    EXPECT_NE(find_function("max"), nullptr);
    EXPECT_NE(find_function("e_3zbtz"), nullptr);
    EXPECT_EQ(find_function("Max"), nullptr);
}

TEST_F(formula_compiler_test, the_operator_dictionary_drives_the_split) {
    // Without the operator table (before start-up) no operator is known.
    reset_indicator_globals();
    EXPECT_EQ(formula_compiler.Compile("1+2"), nullptr);
    fill_operator_dictionary();
    EXPECT_EQ(operator_dictionary.Count(), 12);
    EXPECT_EQ(operator_dictionary.ValueOf("&"), 0);
    EXPECT_EQ(operator_dictionary.ValueOf("="), 1);
    EXPECT_EQ(operator_dictionary.ValueOf("-"), 3);
    EXPECT_EQ(operator_dictionary.ValueOf("!"), 4);
    formula_handle f = formula_compiler.Compile("1+2");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Evaluate(), 3);
}

TEST_F(formula_compiler_test, macro_expansion_rewrites_and_always_ends) {
    std::string text = "'x'{z_hz%3}+'X'%2";
    ASSERT_TRUE(formula_compiler.ExpandMacros(text));
    EXPECT_EQ(text, "(z_hz%3)+(z_hz%3)%2");

    text = "'a'{1}+'b'{2}+'B'*'A'";
    ASSERT_TRUE(formula_compiler.ExpandMacros(text));
    EXPECT_EQ(text, "(1)+(2)+(2)*(1)");

    // A name used before its definition is replaced too.
    text = "'n'+'n'{5}";
    ASSERT_TRUE(formula_compiler.ExpandMacros(text));
    EXPECT_EQ(text, "(5)+(5)");

    // Case folding touches ASCII letters only: the Chinese name matches only itself.
    text = "'和值'{z_hz}+'和值'";
    ASSERT_TRUE(formula_compiler.ExpandMacros(text));
    EXPECT_EQ(text, "(z_hz)+(z_hz)");

    // Twenty definitions, each twice the one before, would make a text of
    // millions of characters: refused instead.
    std::string doubling = "'a0'{1}";
    for (int k = 1; k <= 20; ++k)
        doubling += "+'a" + std::to_string(k) + "'{'a" + std::to_string(k - 1) + "'+'a" + std::to_string(k - 1) + "'}";
    EXPECT_EQ(formula_compiler.Compile(doubling), nullptr);
    // Ten of them are fine: 1 + 2 + ... + 512 + 1024.
    std::string ten = "'a0'{1}";
    for (int k = 1; k <= 10; ++k)
        ten += "+'a" + std::to_string(k) + "'{'a" + std::to_string(k - 1) + "'+'a" + std::to_string(k - 1) + "'}";
    formula_handle f = formula_compiler.Compile(ten);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Evaluate(), 2047);

    // One step that would make 5,000 copies of a 16,000-byte body (80 MB) is
    // refused while it runs: the text never grows past the limit.
    std::string wide = "'q'{";
    for (int k = 0; k < 8000; ++k) wide += "1+";
    wide += "1}";
    for (int k = 0; k < 5000; ++k) wide += "+'q'";
    ASSERT_LT(wide.size(), max_expanded_formula_length);
    EXPECT_FALSE(formula_compiler.ExpandMacros(wide));
    EXPECT_LE(wide.size(), max_expanded_formula_length);
}

TEST_F(formula_compiler_test, strip_brackets_and_the_two_text_tests) {
    const std::pair<const char*, const char*> strips[] = {
        {"((a+b))", "a+b"}, {"(a)+(b)", "(a)+(b)"}, {"()", ""}, {"(a", "(a"}, {"((a)+(b))", "(a)+(b)"},
    };
    for (const auto& [in, out] : strips) {
        std::string text = in;
        formula_compiler.StripBrackets(text);
        EXPECT_EQ(text, out) << in;
    }

    EXPECT_TRUE(formula_compiler.IsNumber("0"));
    EXPECT_TRUE(formula_compiler.IsNumber("-12"));
    EXPECT_FALSE(formula_compiler.IsNumber("10-3"));
    EXPECT_FALSE(formula_compiler.IsNumber("1.5"));
    EXPECT_FALSE(formula_compiler.IsNumber("-"));
    EXPECT_FALSE(formula_compiler.IsNumber(""));
    EXPECT_FALSE(formula_compiler.IsNumber("+3"));

    EXPECT_TRUE(formula_compiler.IsIdentifier("zqs"));
    EXPECT_TRUE(formula_compiler.IsIdentifier("jgf"));
    EXPECT_TRUE(formula_compiler.IsIdentifier("z_num1yl_toall"));
    EXPECT_TRUE(formula_compiler.IsIdentifier("Z"));
    EXPECT_FALSE(formula_compiler.IsIdentifier("_z"));
    EXPECT_FALSE(formula_compiler.IsIdentifier("1z"));
    EXPECT_FALSE(formula_compiler.IsIdentifier("z-1"));
    EXPECT_FALSE(formula_compiler.IsIdentifier("z hz"));
    EXPECT_FALSE(formula_compiler.IsIdentifier("和值"));
}

TEST_F(formula_compiler_test, no_text_can_exhaust_the_stack) {
    // Five thousand enclosing brackets are removed one pair at a time.
    const std::string bracketed = std::string(5000, '(') + "z_hz" + std::string(5000, ')');
    set_draw({1, 2, 3});
    formula_handle f = formula_compiler.Compile(bracketed);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Evaluate(), 6);

    std::string chain = "1";
    for (int i = 0; i < 1000; ++i) chain += "+1";
    f = formula_compiler.Compile(chain);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Evaluate(), 1001);

    // a flat sum nests nothing, however long; a chain that groups from the
    // left only is as deep as it is long
    std::string flat = "1";
    for (int i = 0; i < 5000; ++i) flat += "+1";
    f = formula_compiler.Compile(flat);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Evaluate(), 5001);
    std::string deep = "1";
    for (int i = 0; i < 5000; ++i) deep += "-1";
    EXPECT_EQ(formula_compiler.Compile(deep), nullptr);

    std::string nested;
    for (int i = 0; i < 5000; ++i) nested += "1-(";
    nested += "1" + std::string(5000, ')');
    EXPECT_EQ(formula_compiler.Compile(nested), nullptr);
}

TEST_F(formula_compiler_test, check_formula_syntax_shows_the_last_failed_check) {
    struct syntax_case {
        const char* text;
        const char* message;  // nullptr: accepted
    };
    const syntax_case cases[] = {
        {"", "自定义公式不能为空"},
        {"z_hz +1", "不能有空格"},
        {"z_hz +(1", "\"(\"与\")\"不匹配"},  // a blank and an open bracket: only the bracket message
        {"(z_hz))", "\"(\"与\")\"不匹配"},
        {"[q]z_hz]", "\"[\"与\"]\"不匹配"},
        {"(z_hz]", "\"[\"与\"]\"不匹配"},
        {"z_hz%3=1", nullptr},
        {")z_hz(", nullptr},  // only the counts are compared
        {"[q]z_hz", nullptr},
    };
    for (const syntax_case& c : cases) {
        notes_.messages.clear();
        const bool ok = check_formula_syntax(c.text);
        if (c.message == nullptr) {
            EXPECT_TRUE(ok) << c.text;
            EXPECT_TRUE(notes_.messages.empty()) << c.text;
        } else {
            EXPECT_FALSE(ok) << c.text;
            ASSERT_EQ(notes_.messages.size(), 1u) << c.text;
            EXPECT_EQ(notes_.messages[0].text, c.message) << c.text;
        }
    }
}

// ---------------------------------------------------------------- nodes

// Counts live instances, to see that a handle releases its whole tree.
struct counted_node final : tbtreenode {
    static inline int live = 0;
    explicit counted_node(std::int32_t v) : v_(v) { ++live; }
    ~counted_node() override { --live; }
    std::int32_t Evaluate() const override { return v_; }
    std::int32_t v_;
};

struct counted_function final : tbtreenode_function {
    using tbtreenode_function::tbtreenode_function;
    std::int32_t Evaluate() const override {
        std::int32_t s = 0;
        for (std::int32_t i = 0; i < argument_count(); ++i) s += argument_value(i);
        return s;
    }
};

TEST(formula_nodes, a_handle_releases_its_whole_tree) {
    {
        std::vector<formula_handle> args;
        args.push_back(std::make_unique<counted_node>(1));
        args.push_back(make_operator_node('*', std::make_unique<counted_node>(2), std::make_unique<counted_node>(3)));
        formula_handle call = make_function_node<counted_function>(std::move(args));
        formula_handle root = make_operator_node('+', std::move(call), std::make_unique<counted_node>(4));
        EXPECT_EQ(counted_node::live, 4);
        EXPECT_EQ(root->Evaluate(), 11);
    }
    EXPECT_EQ(counted_node::live, 0);
}

TEST(formula_nodes, function_arguments_are_checked) {
    std::vector<formula_handle> two;
    two.push_back(std::make_unique<tbtreenode_constant>(5));
    two.push_back(std::make_unique<tbtreenode_constant>(7));
    const counted_function f(std::move(two));
    EXPECT_EQ(f.argument_count(), 2);
    EXPECT_EQ(f.argument_value(1), 7);
    EXPECT_THROW(f.argument_value(2), range_error);  // not written in the call
    EXPECT_THROW(f.argument_value(-1), range_error);

    std::vector<formula_handle> too_many;
    for (std::size_t i = 0; i <= max_call_arguments; ++i) too_many.push_back(std::make_unique<tbtreenode_constant>(1));
    EXPECT_THROW(counted_function{std::move(too_many)}, range_error);
    EXPECT_EQ(make_operator_node('?', nullptr, nullptr), nullptr);
    EXPECT_EQ(tbtreenode{}.Evaluate(), -1);
}

// A node that walks the history like the window functions and then fails.
struct moving_then_failing final : tbtreenode {
    std::int32_t Evaluate() const override {
        working_draw_data.MoveBy(-2);
        throw overflow_error("整数运算溢出");
    }
};

TEST_F(formula_compiler_test, evaluation_errors_leave_the_cursor_where_it_was) {
    set_draws({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}});
    working_draw_data.SetRecNo(3);
    moving_then_failing node;
    EXPECT_THROW(evaluate_formula(node), overflow_error);
    EXPECT_EQ(working_draw_data.RecNo(), 3);

    formula_handle f = formula_compiler.Compile("z_hz/(z_num1-3)");
    ASSERT_NE(f, nullptr);
    EXPECT_THROW(evaluate_formula(*f), zero_divide_error);
    EXPECT_EQ(working_draw_data.RecNo(), 3);
    working_draw_data.SetRecNo(4);
    EXPECT_EQ(evaluate_formula(*f), 12);
}

// How a text splits into a call and into two operands, as both compilers read it.
TEST(formula_text, calls_split_at_their_outer_commas_and_operands_at_the_loosest_operator) {
    struct call_case {
        const char* text;
        bool is_call;
        const char* name;
        std::vector<std::string_view> arguments;
    };
    for (const call_case& c : std::vector<call_case>{
             {"max(a,(b,c),f(d,e))", true, "max", {"a", "(b,c)", "f(d,e)"}},
             {"f()", true, "f", {""}},
             {"(a+b)", true, "", {"a+b"}},
             {"f(a)+g(b)", false, "", {}},
             {"f(a)+1", false, "", {}},
             {"f", false, "", {}},
         }) {
        const auto parts = split_call(c.text);
        ASSERT_EQ(parts.has_value(), c.is_call) << c.text;
        if (!parts) continue;
        EXPECT_EQ(parts->name, c.name) << c.text;
        EXPECT_EQ(parts->arguments, c.arguments) << c.text;
    }

    // levels as the operator dictionary orders them: & loosest, then =, then +, then *
    auto level = [](char c) {
        switch (c) {
            case '&': return 0;
            case '=': return 1;
            case '+': case '-': return 2;
            case '*': return 3;
            default: return -1;
        }
    };
    EXPECT_EQ(find_split_operator("a+b*c", level), 1u);
    EXPECT_EQ(find_split_operator("a-b-c", level), 3u);     // the rightmost of one level: (a-b)-c
    EXPECT_EQ(find_split_operator("(a&b)*c", level), 5u);   // inside brackets counts later
    EXPECT_EQ(find_split_operator("a=b&c=d", level), 3u);
    EXPECT_EQ(find_split_operator("abc", level), std::string_view::npos);
}

}  // namespace
}  // namespace luvaro
