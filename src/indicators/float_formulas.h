#pragma once
// Compiled formulas with real values: the dialect the chase plans use to order
// numbers by digits of fractional values. Same text rules, operators and
// identifiers as the integer language (formula_compiler.h), but decimal
// literals ("0.5"), real arithmetic and three functions: abs(x), ref(x, n) and
// roundto(x, d).
//
// Ownership as for tbtreenode: a handle owns its whole subtree. Every value a
// node hands on is a double. Faults raise typed errors: a literal that looks
// numeric but is not ("10-3", "1.2.3") a convert_error, real division by zero
// and "%" by zero a zero_divide_error, a result that is not finite an
// overflow_error, an argument outside its range a range_error.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "indicators/formula_nodes.h"

namespace luvaro {

class tbtreenode_float;
using float_formula_handle = std::unique_ptr<tbtreenode_float>;

class tbtreenode_float {
public:
    tbtreenode_float() = default;
    virtual ~tbtreenode_float() = default;
    tbtreenode_float(const tbtreenode_float&) = delete;
    tbtreenode_float& operator=(const tbtreenode_float&) = delete;

    // The value at the current period. The base node has none of its own.
    virtual double Evaluate() const { return -1.0; }

    // The values at records first..last of working_draw_data into
    // out[0 .. last-first]; out[k] is what Evaluate() gives at record first + k.
    // May leave the cursor anywhere. Where some period raises this raises too,
    // not necessarily that period's error (evaluate_float_column decides).
    // The base node goes period by period.
    virtual void evaluate_many(std::int32_t first, std::int32_t last, double* out) const;
};

// The compiled formula, or an empty handle when the text does not compile. A
// text that passes the number test but is no decimal number raises
// convert_error.
float_formula_handle compile_float(std::string_view text);

// Evaluates at the current period of working_draw_data; the cursor stands
// where it stood before when this returns or raises.
double evaluate_float_formula(const tbtreenode_float& root);

class tbtreenode_float_constant final : public tbtreenode_float {
public:
    explicit tbtreenode_float_constant(double value) : value_(value) {}
    double Evaluate() const override { return value_; }
    void evaluate_many(std::int32_t first, std::int32_t last, double* out) const override;

private:
    double value_;
};

// An identifier: its integer routine's value as a double.
class tbtreenode_float_zb final : public tbtreenode_float {
public:
    explicit tbtreenode_float_zb(indicator_callback callback) : callback_(callback) {}
    double Evaluate() const override { return static_cast<double>(callback_()); }
    void evaluate_many(std::int32_t first, std::int32_t last, double* out) const override;

private:
    indicator_callback callback_;
};

class tbtreenode_float_operator : public tbtreenode_float {
public:
    tbtreenode_float_operator(float_formula_handle left, float_formula_handle right);
    // Both operands as columns, then combine() at each period.
    void evaluate_many(std::int32_t first, std::int32_t last, double* out) const override;

protected:
    // The operator on two operand values, as Evaluate() applies it.
    virtual double combine(double a, double b) const = 0;

    float_formula_handle left_;
    float_formula_handle right_;
};

#define LUVARO_FLOAT_OPERATOR_NODE(name)                      \
    class name final : public tbtreenode_float_operator {     \
    public:                                                   \
        using tbtreenode_float_operator::tbtreenode_float_operator; \
        double Evaluate() const override;                     \
                                                              \
    protected:                                                \
        double combine(double a, double b) const override;    \
    };

LUVARO_FLOAT_OPERATOR_NODE(tbtreenode_float_add)      // a + b
LUVARO_FLOAT_OPERATOR_NODE(tbtreenode_float_sub)      // a - b
LUVARO_FLOAT_OPERATOR_NODE(tbtreenode_float_mul)      // a * b
LUVARO_FLOAT_OPERATOR_NODE(tbtreenode_float_div)      // a / b, real division
LUVARO_FLOAT_OPERATOR_NODE(tbtreenode_float_mod)      // trunc(a) mod trunc(b), sign of a
LUVARO_FLOAT_OPERATOR_NODE(tbtreenode_float_and)      // trunc(a) and trunc(b)
LUVARO_FLOAT_OPERATOR_NODE(tbtreenode_float_xor)      // trunc(a) xor trunc(b)
LUVARO_FLOAT_OPERATOR_NODE(tbtreenode_float_or)       // trunc(a) or trunc(b)
LUVARO_FLOAT_OPERATOR_NODE(tbtreenode_float_bigger)   // 1 if a > b, else 0
LUVARO_FLOAT_OPERATOR_NODE(tbtreenode_float_smaller)  // 1 if a < b, else 0
LUVARO_FLOAT_OPERATOR_NODE(tbtreenode_float_equal)    // 1 if a = b, else 0

#undef LUVARO_FLOAT_OPERATOR_NODE

// Base of the three function nodes: the argument handles in call order.
class tbtreenode_float_function : public tbtreenode_float {
public:
    explicit tbtreenode_float_function(std::vector<float_formula_handle> arguments);

protected:
    std::vector<float_formula_handle> arguments_;
};

class tbtreenode_float_abs final : public tbtreenode_float_function {
public:
    using tbtreenode_float_function::tbtreenode_float_function;
    double Evaluate() const override;
    void evaluate_many(std::int32_t first, std::int32_t last, double* out) const override;
};

// ref(x, n): x n periods back (n truncated; the move stops at the first and
// the last record).
class tbtreenode_float_ref final : public tbtreenode_float_function {
public:
    using tbtreenode_float_function::tbtreenode_float_function;
    double Evaluate() const override;
};

// roundto(x, d): x rounded to a multiple of 10^d, halves to the even neighbour.
class tbtreenode_float_roundto final : public tbtreenode_float_function {
public:
    using tbtreenode_float_function::tbtreenode_float_function;
    double Evaluate() const override;
    void evaluate_many(std::int32_t first, std::int32_t last, double* out) const override;
};

// roundto's arithmetic: d must lie in -37..37, else range_error.
double round_to_digits(double x, std::int64_t d);

}  // namespace luvaro
