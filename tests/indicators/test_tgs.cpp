// The interpreting evaluator tgs: left-to-right evaluation, its messages, its
// raised errors, offsets and functions over small histories, the omissions of
// formulas, the max/min walk, and agreement with the compiled dialect over the
// real 福彩3D history.
#include <gtest/gtest.h>

#include <string>

#include "indicators/formula_compiler.h"
#include "indicators/formula_test_draws.h"
#include "indicators/indicator_codes.h"
#include "indicators/indicator_globals.h"
#include "indicators/tgs.h"
#include "platform/errors.h"
#include "support/fc3d_history.h"

namespace luvaro {
namespace {

class tgs_test : public test::formula_draws_test {
protected:
    // sums 6, 15, 16, 15, 6; the last draw stands current
    static void five_draws() { set_draws({{1, 2, 3}, {4, 5, 6}, {9, 2, 5}, {5, 5, 5}, {0, 0, 6}}); }

    struct outcome {
        bool ok;
        std::int32_t value;
        std::string error;
    };
    static outcome run(const std::string& text) {
        tgs t;
        std::int32_t v = 12345;
        const bool ok = t.Evaluate(text, v);
        return {ok, v, t.error_text()};
    }
};

TEST_F(tgs_test, arithmetic_runs_left_to_right) {
    set_draw({3, 8, 5});
    struct expected {
        const char* text;
        std::int32_t value;
    };
    const expected cases[] = {
        {"2+3*4", 20},    {"2+(3*4)", 14},  {"10-2-3", 5},    {"7/2", 3},        {"1+2*3", 9},
        {"2*3+1", 7},     {"1+(2*3)", 7},   {"0-7/2", -3},    {"0-7%3", -1},     {"7%3", 1},
        {"3&4", 1},       {"3&0", 0},       {"0#5", 1},       {"0#0", 0},        {"3>2", 1},
        {"2>3", 0},       {"2<3", 1},       {"3=3", 1},       {"3=4", 0},        {"0!10", 0},
        {"25!10", 5},     {"20!10", 10},    {"11!10", 1},     {"0-4!3", -4},     {"(1+2", 3},
        {"z_hz", 16},     {"z_hz 5", 16},   {"(z_hz)5", 16},  {"z_hz*2+1", 33},  {"xh21-xc32", 14},
        {"((1+2)*(3+4))", 21},              {"2*(3+(4*(5-1)))", 38},             {"z_num1=3", 1},
        {"nosuchcode", -999},               {"nosuchcode+1", -998},              {"Z_HZ", -999},
        {"(((((1)))))", 1},                 {"((((1+1)+1)+1)+1)", 5},            {"2147483647", 2147483647},
    };
    for (const expected& e : cases) {
        const outcome o = run(e.text);
        EXPECT_TRUE(o.ok) << e.text << ": " << o.error;
        EXPECT_EQ(o.value, e.value) << e.text;
    }
}

TEST_F(tgs_test, malformed_texts_fail_with_their_message) {
    set_draw({3, 8, 5});
    struct expected {
        const char* text;
        const char* message;
        std::int32_t value;  // the accumulator when the evaluation stopped
    };
    const expected cases[] = {
        {"z_hz)5", "括号不匹配或位置不当", 16},
        {"1^2", "数值型数据不能是字符，或者指标名开头不能是数字", 0},
        {"12a", "数值型数据不能是字符，或者指标名开头不能是数字", 0},
        {"1+", "运算符号后只能接指标或数据或括号", 1},
        {"1+)", "运算符号后只能接指标或数据或括号", 1},
        {"(+1)", "\"(\"后应接数据或指标", 0},
        {"[1a]z_hz", "＂[＂没有＂]＂匹配", 0},
        {"foo(1)", "foo函数不存在", 0},
        {"Max(1)", "Max函数不存在", 0},
        {"2+max(1,2", "函数体不正确,括号不匹配", 2},
        {"max(1,2)x", "函数体后只能接运算符或括号", 0},
    };
    for (const expected& e : cases) {
        const outcome o = run(e.text);
        EXPECT_FALSE(o.ok) << e.text;
        EXPECT_EQ(o.error, e.message) << e.text;
        EXPECT_EQ(o.value, e.value) << e.text;
    }
}

TEST_F(tgs_test, empty_text_and_silent_failures) {
    set_draw({3, 8, 5});
    tgs t;
    std::int32_t v = 77;
    EXPECT_FALSE(t.Evaluate("", v));
    EXPECT_EQ(t.error_text(), "你还未输入公式");
    EXPECT_EQ(v, 77);  // not written
    // a first character that starts nothing fails without a new message
    EXPECT_FALSE(t.Evaluate("-3", v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(t.error_text(), "你还未输入公式");
    // a success keeps the last message
    EXPECT_TRUE(t.Evaluate("1", v));
    EXPECT_EQ(t.error_text(), "你还未输入公式");
    EXPECT_FALSE(t.Evaluate(")", v));
    EXPECT_FALSE(t.Evaluate(" 1", v));
}

TEST_F(tgs_test, raised_errors) {
    set_draw({3, 8, 5});
    tgs t;
    std::int32_t v = 0;
    EXPECT_THROW(t.Evaluate("((((((1))))))", v), range_error);  // a sixth open bracket
    EXPECT_THROW(t.Evaluate("1+(", v), range_error);            // ends right after "("
    EXPECT_THROW(t.Evaluate("[-1", v), range_error);            // ends inside an offset
    EXPECT_THROW(t.Evaluate("[]z_hz", v), convert_error);
    EXPECT_THROW(t.Evaluate("[-]z_hz", v), convert_error);
    EXPECT_THROW(t.Evaluate("[1-2]z_hz", v), convert_error);
    EXPECT_THROW(t.Evaluate("2147483648", v), convert_error);
    EXPECT_THROW(t.Evaluate("2147483647+1", v), overflow_error);
    EXPECT_THROW(t.Evaluate("0-2147483647-2", v), overflow_error);
    EXPECT_THROW(t.Evaluate("65536*32768", v), overflow_error);
    EXPECT_THROW(t.Evaluate("65536&32768", v), overflow_error);  // the product is formed
    EXPECT_THROW(t.Evaluate("1/0", v), zero_divide_error);
    EXPECT_THROW(t.Evaluate("1%0", v), zero_divide_error);
    EXPECT_THROW(t.Evaluate("mid(1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1)", v), range_error);
    // the evaluator stays usable after a raise
    EXPECT_TRUE(t.Evaluate("(1+2)", v));
    EXPECT_EQ(v, 3);
}

TEST_F(tgs_test, deeply_nested_calls_are_refused_before_they_exhaust_the_stack) {
    set_draw({3, 8, 5});
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "max(";
        text += "1";
        for (int i = 0; i < depth; ++i) text += ")";
        return text;
    };
    tgs t;
    std::int32_t v = 0;
    ASSERT_TRUE(t.Evaluate(nested(100), v));
    EXPECT_EQ(v, 1);
    EXPECT_THROW(t.Evaluate(nested(5000), v), range_error);
    // the refusal leaves nothing behind: the next evaluation nests as deep again
    ASSERT_TRUE(t.Evaluate(nested(100), v));
    EXPECT_EQ(v, 1);
}

TEST_F(tgs_test, fold_by_zero_or_below_raises_instead_of_looping) {
    set_draw({3, 8, 5});
    tgs t;
    std::int32_t v = 0;
    EXPECT_THROW(t.Evaluate("5!0", v), range_error);
    EXPECT_THROW(t.Evaluate("5!(0-1)", v), overflow_error);
    EXPECT_TRUE(t.Evaluate("0!0", v));  // not above: stays
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(t.Evaluate("2147483647!1", v));
    EXPECT_EQ(v, 1);
}

TEST_F(tgs_test, functions) {
    five_draws();
    working_draw_data.SetRecNo(4);  // draw 5 5 5 after 9 2 5
    struct expected {
        const char* text;
        std::int32_t value;
    };
    const expected cases[] = {
        // max and min start at -999999999 and 999999999, so negative and
        // large values are found as they are
        {"max(0-3,0-5)", -3},
        {"min(1000000,2000000)", 1000000},
        {"max(-3,1)", 1},  // "-3" fails and counts as 0
        {"max(-3,0-1)", 0},
        {"max(1,,0-4)", 1},  // the empty argument repeats 1
        {"max(1,7,3)", 7},
        {"min(4,2,9)", 2},
        {"2*max(1,3)+1", 7},
        {"if(1,5,6)", 5},
        {"if(0,5,6)", 6},
        {"if(z_hz>10,1,2)", 1},
        {"abs(0-5)", 5},
        {"abs(3,0-9)", 9},
        {"mid(1,2,3,10)", 3},
        {"mid(5)", 5},
        {"mid(1,3)", 1},
        // mean 2.45 goes to 2.4, so 2 is nearer than the first value 3
        {"mid(3,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,10)", 2},
        {"ref(z_hz,1)", 16},
        {"ref(z_hz,0-1)", 6},
        {"ref(z_hz,9)", 6},  // clamps at record 1
        {"ref(max(z_num1,z_num2),1)", 2},  // split at the inner comma: z_num2 one back
        {"getzb(xh21)", 10},
        {"getzb(z_hz)+1", 16},
        {"getzb(nothing)", -999},
        {"getzf(z_hz)", 1},
        {"getylz(z_hz)", 1},
        {"getylzzf(z_hz)", 1},  // omission 1 now, 2 at record 3
    };
    for (const expected& e : cases) {
        const outcome o = run(e.text);
        EXPECT_TRUE(o.ok) << e.text << ": " << o.error;
        EXPECT_EQ(o.value, e.value) << e.text;
        EXPECT_EQ(working_draw_data.RecNo(), 4) << e.text;
    }
}

TEST_F(tgs_test, a_number_run_into_letters_fails_wherever_it_is_read) {
    five_draws();
    working_draw_data.SetRecNo(4);
    // inside the arguments of every function that reads its text as a
    // formula, as at the top level: "6abc" is no number and no name
    struct expected {
        const char* text;
        std::int32_t value;  // the accumulator when the evaluation stopped
    };
    const expected cases[] = {
        {"ref(z_hw,6abc)", 0},
        {"(874*ref(z_hw,6abc))%10+0", 874},  // stopped inside the bracket
        {"2+ref(z_hw,6abc)", 2},
        {"ref(6abc,1)", 0},
        {"max(1,2x)", 0},
        {"min(3y,4)", 0},
        {"mid(1,2,3q)", 0},
        {"abs(5k)", 0},
        {"if(1,5,6b)", 0},
        {"if(1c,5,6)", 0},
        {"getylz(6abc)", 0},
        {"getzf(6abc)", 0},
        {"getylzzf(6abc)", 0},
        {"getzfylz(6abc)", 0},
        {"max(1,abs(2x))", 0},
    };
    for (const expected& e : cases) {
        const outcome o = run(e.text);
        EXPECT_FALSE(o.ok) << e.text;
        EXPECT_EQ(o.error, "数值型数据不能是字符，或者指标名开头不能是数字") << e.text;
        EXPECT_EQ(o.value, e.value) << e.text;
        EXPECT_EQ(working_draw_data.RecNo(), 4) << e.text;
        // the whole-column walk fails at the first record as the interpreter does
        const tgs_max_min r = tgs_formula_max_min(e.text, 1, 5);
        EXPECT_EQ(r.maximum, invalid_value) << e.text;
        EXPECT_EQ(r.minimum, min_search_start) << e.text;
    }
    // a name may hold digits after its first letter, and other failing
    // arguments still count with the value they reached
    EXPECT_TRUE(run("ref(z_hz,1)").ok);
    EXPECT_EQ(run("max(-3,1)").value, 1);
    EXPECT_EQ(run("max(1,nosuch6abc)").value, 1);
    EXPECT_EQ(run("getzb(6abc)").value, -999);  // an indicator code, not a formula
}

TEST_F(tgs_test, offsets_read_other_periods_and_come_back) {
    five_draws();
    struct expected {
        std::int32_t record;
        const char* text;
        std::int32_t value;
    };
    const expected cases[] = {
        {5, "[-1]z_hz", 15},      {5, "[-1]z_hz+z_hz", 21},   {5, "[-4]z_hz", 6},
        {5, "[-9]z_hz", 6},       {2, "[1]z_hz", 16},         {2, "[+2]z_hz", 15},
        {2, "[9]z_hz", 6},        {5, "[0]z_hz", 6},          {5, "z_hz-[-2]z_hz", -10},
        {5, "([-1]z_num1)*10", 50},
        // an offset before a function covers the call only
        {5, "[-1]max(z_hz,0)+z_hz", 21},
        {5, "[-2]getzf(z_hz)", 1},
    };
    for (const expected& e : cases) {
        working_draw_data.SetRecNo(e.record);
        const outcome o = run(e.text);
        EXPECT_TRUE(o.ok) << e.text << ": " << o.error;
        EXPECT_EQ(o.value, e.value) << e.text;
        EXPECT_EQ(working_draw_data.RecNo(), e.record) << e.text;
    }
}

TEST_F(tgs_test, an_offset_is_undone_on_every_path) {
    five_draws();
    tgs t;
    std::int32_t v = 0;
    EXPECT_FALSE(t.Evaluate("[-1]nosuch(1)", v));
    EXPECT_EQ(t.error_text(), "nosuch函数不存在");
    EXPECT_EQ(working_draw_data.RecNo(), 5);
    EXPECT_FALSE(t.Evaluate("[-1]max(1)x", v));
    EXPECT_EQ(working_draw_data.RecNo(), 5);
    EXPECT_THROW(t.Evaluate("[-1]max(1,2)+2147483647", v), overflow_error);
    EXPECT_EQ(working_draw_data.RecNo(), 5);
    EXPECT_THROW(t.Evaluate("[-2]max(2147483647+1)", v), overflow_error);
    EXPECT_EQ(working_draw_data.RecNo(), 5);
}

TEST_F(tgs_test, offsets_come_back_by_record_number_whatever_the_issues) {
    // every record carries the same issue: a search by issue would land elsewhere
    five_draws();
    working_draw_data.Edit();
    for (std::int32_t r = 1; r <= 5; ++r) {
        working_draw_data.SetRecNo(r);
        working_draw_data.SetFieldValue(0, 2024001);
    }
    working_draw_data.SetRecNo(5);
    const auto state = working_draw_data.State();
    const outcome o = run("[-1]z_hz+z_hz");
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.value, 21);
    EXPECT_EQ(working_draw_data.RecNo(), 5);
    EXPECT_EQ(working_draw_data.State(), state);
}

TEST_F(tgs_test, an_offset_in_an_empty_history_does_not_move) {
    working_draw_data.Clear(false);
    const outcome o = run("[-1]z_hz+1");
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.value, 1);
    EXPECT_EQ(working_draw_data.RecNo(), 0);
    EXPECT_EQ(run("ref(z_hz,1)").value, 0);
    EXPECT_EQ(working_draw_data.RecNo(), 0);
}

TEST_F(tgs_test, omissions_of_formulas) {
    five_draws();
    // at record 5: sum 6 last seen at record 1; sum 15 at record 4 last seen at record 2
    EXPECT_EQ(formula_omission("z_hz"), 3);
    EXPECT_EQ(formula_omission_amplitude("z_hz"), 2);
    // amplitudes of the sum: 6, 9, 1, 1, 9: the current 9 was last seen at record 2
    EXPECT_EQ(formula_amplitude_omission("z_hz"), 2);
    EXPECT_EQ(formula_omission("z_hz>10"), 3);  // 0 now, 1 at records 4, 3, 2, 0 at record 1
    EXPECT_EQ(working_draw_data.RecNo(), 5);
    working_draw_data.SetRecNo(1);
    EXPECT_EQ(formula_omission("z_hz"), 0);
    EXPECT_EQ(formula_omission_amplitude("z_hz"), 0);
    EXPECT_EQ(working_draw_data.RecNo(), 1);
    working_draw_data.SetRecNo(3);
    EXPECT_EQ(formula_omission("z_hz"), 2);  // 16 never before record 3
    EXPECT_EQ(run("getzfylz(z_hz)").value, 2);  // amplitude 1 at record 3, 9 at record 2, 6 at record 1
    EXPECT_EQ(working_draw_data.RecNo(), 3);
}

TEST_F(tgs_test, max_and_min_over_a_range_of_records) {
    five_draws();
    working_draw_data.SetRecNo(3);
    struct expected {
        const char* text;
        std::int32_t first, last, maximum, minimum;
    };
    const expected cases[] = {
        {"z_hz", 1, 5, 16, 6},
        {"[q]z_hz", 1, 5, 16, 6},
        {"z_hz [q]", 1, 5, 16, 6},  // a marker further in is not the dialect prefix
        {"z_hz", 2, 4, 16, 15},
        {"z_hz", 4, 99, 15, 6},  // stops at the end of the history
        {"z_hz", 0, 2, 15, 6},   // a first record before the history starts at record 1
        {"xc21", 1, 5, 1, -7},
        {"z_hz", 4, 3, invalid_value, min_search_start},  // an empty range
        {"z_hz", 6, 9, invalid_value, min_search_start},  // beyond the history
        {"", 1, 5, invalid_value, min_search_start},      // never evaluates
        {"1^2", 1, 5, invalid_value, min_search_start},
    };
    for (const expected& e : cases) {
        const tgs_max_min r = tgs_formula_max_min(e.text, e.first, e.last);
        EXPECT_EQ(r.maximum, e.maximum) << e.text << " " << e.first << ".." << e.last;
        EXPECT_EQ(r.minimum, e.minimum) << e.text << " " << e.first << ".." << e.last;
        EXPECT_EQ(working_draw_data.RecNo(), 3) << e.text;
    }
    working_draw_data.Clear(false);
    const tgs_max_min empty = tgs_formula_max_min("z_hz", 1, 5);
    EXPECT_EQ(empty.maximum, invalid_value);
    EXPECT_EQ(empty.minimum, min_search_start);
}

TEST_F(tgs_test, max_and_min_put_the_cursor_back_when_a_value_raises) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {2000000000, 2000000000, 0}, {1, 1, 1}});
    working_draw_data.SetRecNo(2);
    EXPECT_THROW(tgs_formula_max_min("z_hz", 1, 4), overflow_error);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
}

TEST_F(tgs_test, the_shared_interpreter_is_reset_with_the_globals) {
    set_draw({3, 8, 5});
    std::int32_t v = 0;
    EXPECT_FALSE(formula_interpreter.Evaluate("1+", v));
    EXPECT_EQ(formula_interpreter.error_text(), "运算符号后只能接指标或数据或括号");
    reset_indicator_globals();
    EXPECT_EQ(formula_interpreter.error_text(), "");
}

// ---------------------------------------------------------------- both dialects

class dialects_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
        ASSERT_GT(working_draw_data.RecordCount(), 8000);
    }
};

// Where the left-to-right reading and the precedence of the compiler group the
// same way, and the names are codes and identifiers of the same routine, the
// two dialects give the same value at every period.
TEST_F(dialects_test, the_same_formula_agrees_over_the_real_history) {
    for (const char* text : {"z_hz%3=1", "z_num1-z_num2+z_num3", "(z_num1*z_num2)+(z_hw*z_aver)",
                             // functions of both dialects; max of two values that are often both
                             // negative agrees because both searches start at -999999999
                             "max(z_num1-9,z_num2-9)", "min(z_num1,z_num3)+ref(z_hz,1)",
                             "abs(z_num3-z_num1)*if(z_hz>13,1,2)"}) {
        formula_handle compiled = formula_compiler.Compile(text);
        ASSERT_TRUE(compiled) << text;
        tgs interpreter;
        std::int32_t mismatches = 0;
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
            working_draw_data.SetRecNo(r);
            std::int32_t v = 0;
            ASSERT_TRUE(interpreter.Evaluate(text, v)) << text << " at record " << r;
            if (v != evaluate_formula(*compiled)) ++mismatches;
        }
        EXPECT_EQ(mismatches, 0) << text;
    }
}

// Where the two dialects are meant to differ, they do: "!" by 0 and precedence.
TEST_F(dialects_test, the_dialects_differ_where_the_rules_differ) {
    working_draw_data.SetRecNo(1);
    ASSERT_EQ(working_draw_data.FieldValue(0), 2002001);  // draw 0 7 3
    std::int32_t v = 0;
    tgs interpreter;
    ASSERT_TRUE(interpreter.Evaluate("z_num1!10", v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(evaluate_formula(*formula_compiler.Compile("z_num1!10")), 10);
    ASSERT_TRUE(interpreter.Evaluate("z_num1+z_num2*z_num3", v));
    EXPECT_EQ(v, 21);
    EXPECT_EQ(evaluate_formula(*formula_compiler.Compile("z_num1+z_num2*z_num3")), 21);
    ASSERT_TRUE(interpreter.Evaluate("z_num3+z_num2*z_num1", v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(evaluate_formula(*formula_compiler.Compile("z_num3+z_num2*z_num1")), 3);
}

}  // namespace
}  // namespace luvaro
