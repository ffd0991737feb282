/*
 * Turns formula text into a tree of nodes that compute in doubles, and evaluates that tree at one
 * period or over a range of records. compile_float expands macros and hands the text to
 * float_compiler, whose piece() recurses through calls, identifiers and operator splits until it
 * reaches leaves. Evaluate() works at the cursor of working_draw_data, which ref moves and puts
 * back, while evaluate_many fills a whole column. Each operator therefore has its arithmetic
 * twice, in Evaluate() and in combine(), and the two must agree in values and in faults.
 */
#include "indicators/float_formulas.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "data/data_globals.h"
#include "indicators/identifiers.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// The number test of this dialect: digits, "." and "-" only.
bool looks_numeric(std::string_view text) {
    if (text.empty()) return false;
    // Positions are not checked, so "-5" and "10-3" both pass here; the parse in piece() tells
    // them apart.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return false;
    return true;
}

// Applied to arithmetic results, so infinities and NaN stop at the operator that produced them
// instead of reaching a comparison or a truncation further up.
double checked_real(double v) {
    if (!std::isfinite(v)) throw overflow_error("浮点运算溢出");
    return v;
}

// trunc(v) as a 64-bit integer; a value beyond 64 bits has none.
std::int64_t trunc64(double v) {
    const double t = std::trunc(v);
    // 2^63 is exactly representable; every double below it fits.
    if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0)) throw range_error("数值超出64位整数范围");
    // Casting a double outside the 64-bit range is undefined, so the range test has to come first;
    // being a negated "inside" test, it turns NaN away too.
    return static_cast<std::int64_t>(t);
}

struct float_compiler {
    operator_level_table levels;

    // Tries a literal, a call, an identifier and an operator split, in that order. A null handle
    // means the text does not compile, and callers pass it upwards; a malformed literal raises
    // instead.
    float_formula_handle piece(std::string_view text, int depth) const {
        // Each argument and operand goes one level deeper, so this bounds the compiler's recursion
        // and also the height of the tree that Evaluate() later recurses through.
        if (depth > max_formula_depth) return nullptr;
        text = strip_enclosing_brackets(text);
        if (is_blank_formula_text(text)) return nullptr;

        if (looks_numeric(text)) {
            double value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars stops at the first character it cannot use: "1.2.3" ends after "1.2", so
            // end falls short of the text and the literal is refused. A value out of double's
            // range is refused through ec.
            if (ec != std::errc{} || end != text.data() + text.size())
                throw convert_error("“" + std::string(text) + "”不是有效的浮点数");
            return std::make_unique<tbtreenode_float_constant>(value);
        }
        if (float_formula_handle c = call(text, depth)) return c;
        if (float_formula_handle i = identifier(text)) return i;
        return split(text, depth);
    }

    float_formula_handle identifier(std::string_view text) const {
        if (!formula_compiler.IsIdentifier(text)) return nullptr;
        const indicator_callback routine = find_identifier_routine(text);
        try {
            // The routine is run once while compiling, at whatever record the cursor stands on;
            // invalid_value there makes the name not compile, whereas a raised error still yields
            // a node.
            if (routine() == invalid_value) return nullptr;
        } catch (const error&) {
            // the fault belongs to this period; it shows again on evaluation
        }
        return std::make_unique<tbtreenode_float_zb>(routine);
    }

    float_formula_handle call(std::string_view text, int depth) const {
        const std::optional<call_parts> parts = split_call(text);
        if (!parts) return nullptr;
        std::size_t wanted = 0;
        if (parts->name == "abs") wanted = 1;
        else if (parts->name == "ref" || parts->name == "roundto") wanted = 2;
        else return nullptr;
        // A wrong argument count gives null like an unknown name, so piece() goes on to try the
        // text as an identifier and as a split.
        if (parts->arguments.size() != wanted) return nullptr;

        std::vector<float_formula_handle> arguments;
        for (std::string_view argument_text : parts->arguments) {
            float_formula_handle argument = piece(argument_text, depth + 1);
            if (!argument) return nullptr;
            arguments.push_back(std::move(argument));
        }
        if (parts->name == "abs") return std::make_unique<tbtreenode_float_abs>(std::move(arguments));
        if (parts->name == "ref") return std::make_unique<tbtreenode_float_ref>(std::move(arguments));
        return std::make_unique<tbtreenode_float_roundto>(std::move(arguments));
    }

    float_formula_handle split(std::string_view text, int depth) const {
        const std::optional<operator_split> at = split_at_operator(text, levels);
        if (!at) return nullptr;
        const char op = at->op;
        if (op == '!') return nullptr;  // no real counterpart of the wrap

        // The left side is compiled first; if it fails, the right side is never looked at, and a
        // malformed literal there raises nothing.
        float_formula_handle left = piece(at->left, depth + 1);
        if (!left) return nullptr;
        float_formula_handle right = piece(at->right, depth + 1);
        if (!right) return nullptr;
        switch (op) {
            case '&': return std::make_unique<tbtreenode_float_and>(std::move(left), std::move(right));
            case '#': return std::make_unique<tbtreenode_float_or>(std::move(left), std::move(right));
            case '^': return std::make_unique<tbtreenode_float_xor>(std::move(left), std::move(right));
            case '>': return std::make_unique<tbtreenode_float_bigger>(std::move(left), std::move(right));
            case '<': return std::make_unique<tbtreenode_float_smaller>(std::move(left), std::move(right));
            case '=': return std::make_unique<tbtreenode_float_equal>(std::move(left), std::move(right));
            case '+': return std::make_unique<tbtreenode_float_add>(std::move(left), std::move(right));
            case '-': return std::make_unique<tbtreenode_float_sub>(std::move(left), std::move(right));
            case '*': return std::make_unique<tbtreenode_float_mul>(std::move(left), std::move(right));
            case '/': return std::make_unique<tbtreenode_float_div>(std::move(left), std::move(right));
            case '%': return std::make_unique<tbtreenode_float_mod>(std::move(left), std::move(right));
            default: return nullptr;
        }
    }
};

}  // namespace

float_formula_handle compile_float(std::string_view text) {
    // ExpandMacros rewrites its argument, hence the copy. The copy dies on return, which is fine
    // because the nodes keep numbers, callbacks and child handles but no views into the text.
    std::string expanded(text);
    if (!formula_compiler.ExpandMacros(expanded)) return nullptr;
    return float_compiler{}.piece(expanded, 0);
}

double evaluate_float_formula(const tbtreenode_float& root) {
    cursor_guard keep(working_draw_data);
    return root.Evaluate();
}

tbtreenode_float_operator::tbtreenode_float_operator(float_formula_handle left, float_formula_handle right)
    : left_(std::move(left)), right_(std::move(right)) {
    if (!left_ || !right_) throw range_error("运算符缺少运算数");
}

double tbtreenode_float_add::Evaluate() const {
    // The left value goes into a local because C++ does not fix the order in which the operands of
    // + are evaluated; this way a fault on the left is the one raised. The other operators do the
    // same.
    const double a = left_->Evaluate();
    return checked_real(a + right_->Evaluate());
}

double tbtreenode_float_sub::Evaluate() const {
    const double a = left_->Evaluate();
    return checked_real(a - right_->Evaluate());
}

double tbtreenode_float_mul::Evaluate() const {
    const double a = left_->Evaluate();
    return checked_real(a * right_->Evaluate());
}

double tbtreenode_float_div::Evaluate() const {
    const double a = left_->Evaluate();
    const double b = right_->Evaluate();
    // Negative zero compares equal to 0.0 and is caught as well.
    if (b == 0.0) throw zero_divide_error("除数为零");
    return checked_real(a / b);
}

// Both sides are truncated before the division: -7.9 % 3.5 becomes -7 % 3, which is -1. A divisor
// such as 0.5 truncates to 0 and raises.
double tbtreenode_float_mod::Evaluate() const {
    const std::int64_t a = trunc64(left_->Evaluate());
    const std::int64_t b = trunc64(right_->Evaluate());
    if (b == 0) throw zero_divide_error("除数为零");
    if (b == -1) return 0.0;  // also avoids the trap of INT64_MIN % -1
    return static_cast<double>(a % b);
}

// Works bit by bit on the truncated values: 6.7 & 3.2 is 6 & 3, giving 2. On the 1 and 0 of
// comparisons it acts as a logical and, but 2 & 1 is 0.
double tbtreenode_float_and::Evaluate() const {
    const std::int64_t a = trunc64(left_->Evaluate());
    return static_cast<double>(a & trunc64(right_->Evaluate()));
}

double tbtreenode_float_xor::Evaluate() const {
    const std::int64_t a = trunc64(left_->Evaluate());
    return static_cast<double>(a ^ trunc64(right_->Evaluate()));
}

double tbtreenode_float_or::Evaluate() const {
    const std::int64_t a = trunc64(left_->Evaluate());
    return static_cast<double>(a | trunc64(right_->Evaluate()));
}

double tbtreenode_float_bigger::Evaluate() const {
    const double a = left_->Evaluate();
    return a > right_->Evaluate() ? 1.0 : 0.0;
}

double tbtreenode_float_smaller::Evaluate() const {
    const double a = left_->Evaluate();
    return a < right_->Evaluate() ? 1.0 : 0.0;
}

// Compares exactly, without a tolerance: a computed 0.1 + 0.2 does not equal the literal 0.3.
double tbtreenode_float_equal::Evaluate() const {
    const double a = left_->Evaluate();
    return a == right_->Evaluate() ? 1.0 : 0.0;
}

// Leaves the cursor on the last record visited. ref has no column form of its own and runs through
// this loop, since it has to move the cursor separately for every period.
void tbtreenode_float::evaluate_many(std::int32_t first, std::int32_t last, double* out) const {
    for (std::int32_t r = first; r <= last; ++r) {
        working_draw_data.SetRecNo(r);
        out[r - first] = Evaluate();
    }
}

void tbtreenode_float_constant::evaluate_many(std::int32_t first, std::int32_t last, double* out) const {
    std::fill(out, out + (last - first + 1), value_);
}

void tbtreenode_float_zb::evaluate_many(std::int32_t first, std::int32_t last, double* out) const {
    // The integer identifier node has the column routines of the identifiers.
    const tbtreenode_zb node(callback_);
    std::vector<std::int32_t> values(static_cast<std::size_t>(last - first + 1));
    node.evaluate_many(period_set{first, last, nullptr}, values.data());
    // Every 32-bit integer is exact as a double, so the widening loses nothing.
    std::copy(values.begin(), values.end(), out);
}

void tbtreenode_float_operator::evaluate_many(std::int32_t first, std::int32_t last, double* out) const {
    const auto n = static_cast<std::size_t>(last - first + 1);
    std::vector<double> right(n);
    // out doubles as the buffer for the left column, so one extra column per operator level is
    // enough. The right operand must not be written there, or it would overwrite the left values
    // before combine() reads them.
    left_->evaluate_many(first, last, out);
    right_->evaluate_many(first, last, right.data());
    for (std::size_t k = 0; k < n; ++k) out[k] = combine(out[k], right[k]);
}

double tbtreenode_float_add::combine(double a, double b) const {
    return checked_real(a + b);
}

double tbtreenode_float_sub::combine(double a, double b) const {
    return checked_real(a - b);
}

double tbtreenode_float_mul::combine(double a, double b) const {
    return checked_real(a * b);
}

double tbtreenode_float_div::combine(double a, double b) const {
    if (b == 0.0) throw zero_divide_error("除数为零");
    return checked_real(a / b);
}

// Has to mirror Evaluate(), including the early 0 for a divisor of -1, which keeps the lowest
// 64-bit value from trapping in the column path too.
double tbtreenode_float_mod::combine(double a, double b) const {
    const std::int64_t x = trunc64(a);
    const std::int64_t y = trunc64(b);
    if (y == 0) throw zero_divide_error("除数为零");
    if (y == -1) return 0.0;
    return static_cast<double>(x % y);
}

double tbtreenode_float_and::combine(double a, double b) const {
    return static_cast<double>(trunc64(a) & trunc64(b));
}

double tbtreenode_float_xor::combine(double a, double b) const {
    return static_cast<double>(trunc64(a) ^ trunc64(b));
}

double tbtreenode_float_or::combine(double a, double b) const {
    return static_cast<double>(trunc64(a) | trunc64(b));
}

double tbtreenode_float_bigger::combine(double a, double b) const {
    return a > b ? 1.0 : 0.0;
}

double tbtreenode_float_smaller::combine(double a, double b) const {
    return a < b ? 1.0 : 0.0;
}

double tbtreenode_float_equal::combine(double a, double b) const {
    return a == b ? 1.0 : 0.0;
}

tbtreenode_float_function::tbtreenode_float_function(std::vector<float_formula_handle> arguments)
    : arguments_(std::move(arguments)) {
    // Only the upper limit and empty handles are checked here; the exact count differs by
    // function, so each node tests it before indexing arguments_.
    if (arguments_.size() > max_call_arguments) throw range_error("函数参数超过2005个");
    for (const float_formula_handle& a : arguments_)
        if (!a) throw range_error("函数参数为空");
}

double tbtreenode_float_abs::Evaluate() const {
    if (arguments_.size() != 1) throw range_error("abs 需要一个参数");
    return std::fabs(arguments_[0]->Evaluate());
}

void tbtreenode_float_abs::evaluate_many(std::int32_t first, std::int32_t last, double* out) const {
    if (arguments_.size() != 1) throw range_error("abs 需要一个参数");
    // The argument's column is written straight into out and then changed in place, so no second
    // buffer is needed.
    arguments_[0]->evaluate_many(first, last, out);
    for (std::int32_t k = 0; k <= last - first; ++k) out[k] = std::fabs(out[k]);
}

double tbtreenode_float_ref::Evaluate() const {
    if (arguments_.size() != 2) throw range_error("ref 需要两个参数");
    // The distance is evaluated before the cursor moves, so it belongs to the current period and
    // not to the one looked back to. Truncation makes 2.9 count as 2; a negative distance looks
    // forward.
    const double n = std::trunc(arguments_[1]->Evaluate());
    if (!(n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()))
        throw range_error("ref 的期数超出范围");
    const auto periods = static_cast<std::int64_t>(n);
    // -periods fits 32 bits except for the lowest value; a move of
    // INT32_MAX stops at the last record just the same.
    const auto move = static_cast<std::int32_t>(
        periods == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -periods);
    // Restores the cursor even when the argument raises. Without it, the right side of ref(a,1)+b
    // would be read one period too early. Nested calls add up: from record 10, ref(ref(x,1),2)
    // goes to 8 and then to 7.
    cursor_guard keep(working_draw_data);
    working_draw_data.MoveBy(move);
    return arguments_[0]->Evaluate();
}

double round_to_digits(double x, std::int64_t d) {
    if (d < -37 || d > 37) throw range_error("roundto 的位数必须在 -37..37 之间");
    // nearbyint rounds halves to the even neighbour in the default mode. A
    // negative d scales by the exact 10^-d, so roundto(2.33,-1) is 2.3 and not
    // 2.3000000000000003.
    if (d >= 0) {
        const double f = std::pow(10.0, static_cast<double>(d));
        // With d = 2, 1250 / 100 is 12.5, which rounds to the even 12 and gives 1200.
        return checked_real(std::nearbyint(x / f) * f);
    }
    const double f = std::pow(10.0, static_cast<double>(-d));
    // With d = -2, 0.125 * 100 is 12.5, which rounds to 12 and gives 0.12. The product is checked
    // by itself because a very large x can overflow when scaled up, even though the rounded result
    // would fit.
    return checked_real(std::nearbyint(checked_real(x * f)) / f);
}

double tbtreenode_float_roundto::Evaluate() const {
    if (arguments_.size() != 2) throw range_error("roundto 需要两个参数");
    const double x = arguments_[0]->Evaluate();
    const double d = std::trunc(arguments_[1]->Evaluate());
    // Tested while still a double, since converting NaN or a huge value to an integer is
    // undefined; round_to_digits repeats the limit for callers that pass an integer directly.
    if (!(d >= -37 && d <= 37)) throw range_error("roundto 的位数必须在 -37..37 之间");
    return round_to_digits(x, static_cast<std::int64_t>(d));
}

void tbtreenode_float_roundto::evaluate_many(std::int32_t first, std::int32_t last, double* out) const {
    if (arguments_.size() != 2) throw range_error("roundto 需要两个参数");
    const auto n = static_cast<std::size_t>(last - first + 1);
    std::vector<double> digits(n);
    arguments_[0]->evaluate_many(first, last, out);
    // The digit count is an expression like any other and may differ from period to period, so it
    // gets its own column and is truncated and checked for each record.
    arguments_[1]->evaluate_many(first, last, digits.data());
    for (std::size_t k = 0; k < n; ++k) {
        const double d = std::trunc(digits[k]);
        if (!(d >= -37 && d <= 37)) throw range_error("roundto 的位数必须在 -37..37 之间");
        out[k] = round_to_digits(out[k], static_cast<std::int64_t>(d));
    }
}

}  // namespace luvaro
