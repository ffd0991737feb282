#include "indicators/formula_nodes.h"

#include "data/data_globals.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {

std::int32_t evaluate_formula(const tbtreenode& root) {
    cursor_guard keep(working_draw_data);
    return root.Evaluate();
}

tbtreenode_operator::tbtreenode_operator(formula_handle left, formula_handle right)
    : left_(std::move(left)), right_(std::move(right)) {
    if (!left_ || !right_) throw range_error("运算符缺少运算数");
}

std::int32_t tbtreenode_add::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return checked_add(a, right_->Evaluate());
}

std::int32_t tbtreenode_sub::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return checked_sub(a, right_->Evaluate());
}

std::int32_t tbtreenode_mul::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return checked_mul(a, right_->Evaluate());
}

std::int32_t tbtreenode_div::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return checked_div(a, right_->Evaluate());
}

std::int32_t tbtreenode_mod::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return checked_mod(a, right_->Evaluate());
}

std::int32_t tbtreenode_and::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return a & right_->Evaluate();
}

std::int32_t tbtreenode_xor::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return a ^ right_->Evaluate();
}

std::int32_t tbtreenode_or::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return a | right_->Evaluate();
}

std::int32_t tbtreenode_bigger::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return a > right_->Evaluate() ? 1 : 0;
}

std::int32_t tbtreenode_smaller::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return a < right_->Evaluate() ? 1 : 0;
}

std::int32_t tbtreenode_equal::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return a == right_->Evaluate() ? 1 : 0;
}

std::int32_t wrap_value(std::int32_t a, std::int32_t b) {
    if (a > b) {
        // Repeated subtraction of b would never end (b = 0) or run into an
        // overflow (b < 0); there is no range 1..b to wrap into.
        if (b <= 0) throw range_error("循环取值的范围必须大于0");
        // a - 1 cannot overflow: a > b >= 1.
        return (a - 1) % b + 1;
    }
    return a == 0 ? b : a;
}

std::int32_t tbtreenode_jq::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return wrap_value(a, right_->Evaluate());
}

formula_handle make_operator_node(char op, formula_handle left, formula_handle right) {
    switch (op) {
        case '&': return std::make_unique<tbtreenode_and>(std::move(left), std::move(right));
        case '#': return std::make_unique<tbtreenode_or>(std::move(left), std::move(right));
        case '^': return std::make_unique<tbtreenode_xor>(std::move(left), std::move(right));
        case '>': return std::make_unique<tbtreenode_bigger>(std::move(left), std::move(right));
        case '<': return std::make_unique<tbtreenode_smaller>(std::move(left), std::move(right));
        case '=': return std::make_unique<tbtreenode_equal>(std::move(left), std::move(right));
        case '+': return std::make_unique<tbtreenode_add>(std::move(left), std::move(right));
        case '-': return std::make_unique<tbtreenode_sub>(std::move(left), std::move(right));
        case '*': return std::make_unique<tbtreenode_mul>(std::move(left), std::move(right));
        case '/': return std::make_unique<tbtreenode_div>(std::move(left), std::move(right));
        case '%': return std::make_unique<tbtreenode_mod>(std::move(left), std::move(right));
        case '!': return std::make_unique<tbtreenode_jq>(std::move(left), std::move(right));
        default: return nullptr;
    }
}

tbtreenode_function::tbtreenode_function(std::vector<formula_handle> arguments) : arguments_(std::move(arguments)) {
    if (arguments_.size() > max_call_arguments) throw range_error("函数参数超过2005个");
    for (const formula_handle& a : arguments_)
        if (!a) throw range_error("函数参数为空");
}

const tbtreenode& tbtreenode_function::argument(std::int32_t i) const {
    check_index(i, 0, static_cast<long long>(arguments_.size()) - 1);
    return *arguments_[static_cast<std::size_t>(i)];
}

}  // namespace luvaro
