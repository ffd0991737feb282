#include "indicators/tgs.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <utility>

#include "data/data_globals.h"
#include "indicators/indicator_codes.h"
#include "indicators/indicator_globals.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// Function arguments are evaluated by nested interpreters; a formula nested
// deeper than this is refused before it can exhaust the stack. The counter
// only measures the recursion of the running evaluation.
constexpr int max_nested_evaluations = 256;
thread_local int nested_evaluations = 0;

class nesting_scope {
public:
    nesting_scope() {
        if (nested_evaluations >= max_nested_evaluations) throw range_error("公式嵌套过深");
        ++nested_evaluations;
    }
    ~nesting_scope() { --nested_evaluations; }
    nesting_scope(const nesting_scope&) = delete;
    nesting_scope& operator=(const nesting_scope&) = delete;
};

constexpr std::int32_t mid_capacity = 30;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_operator(char c) {
    switch (c) {
        case '+': case '-': case '*': case '/': case '%': case '!':
        case '&': case '#': case '>': case '<': case '=':
            return true;
        default:
            return false;
    }
}

// Code pushed for the operator waiting at "(" and the operator it stands for.
constexpr std::array<char, 12> operator_by_code = {'\0', '+', '-', '*', '/', '%', '!', '&', '#', '>', '<', '='};

std::int32_t operator_code(char op) {
    for (std::size_t i = 0; i < operator_by_code.size(); ++i)
        if (operator_by_code[i] == op) return static_cast<std::int32_t>(i);
    return 0;
}

char operator_of_code(std::int32_t code) {
    check_index(code, 0, static_cast<long long>(operator_by_code.size()) - 1);
    return operator_by_code[static_cast<std::size_t>(code)];
}

// A decimal integer with an optional sign, as the numbers and offsets of a
// formula are written; anything else, or a value beyond 32 bits, does not
// convert.
std::int32_t to_int(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size()) throw convert_error("“" + std::string(s) + "”不是有效的整数");
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (!is_digit(s[i])) throw convert_error("“" + std::string(s) + "”不是有效的整数");
        v = v * 10 + (s[i] - '0');
        if (v > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1)
            throw convert_error("“" + std::string(s) + "”不是有效的整数");
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<std::int32_t>::max()) throw convert_error("“" + std::string(s) + "”不是有效的整数");
    return static_cast<std::int32_t>(v);
}

// Moves the working cursor by n, clamped at both ends. An empty table has no
// record to move to, so it stays.
void move_cursor_by(std::int32_t n) {
    if (working_draw_data.RecordCount() > 0) working_draw_data.MoveBy(n);
}

// One step back; false at record 1 (or in an empty table).
bool step_back_one() {
    if (working_draw_data.RecordCount() == 0) return false;
    return working_draw_data.MoveBy(-1) == -1;
}

// "!": the left value folded down by the right one until it is no longer
// above it (25!10 is 5, 0!10 stays 0). Repeated subtraction of 0 would never
// end and of a negative value ends only in an overflow: both raise at once.
std::int32_t fold_down(std::int32_t a, std::int32_t b) {
    if (a <= b) return a;
    if (b == 0) throw range_error("循环取值的范围必须大于0");
    if (b < 0) throw overflow_error("整数运算溢出");
    return (a - 1) % b + 1;  // a > b >= 1: no overflow
}

// The value of the "mid" call: the stored value nearest the mean, the mean
// brought to one decimal place (a half going to the even neighbour); the
// first of equally near values wins; values 9999999 or more from the mean are
// never taken.
std::int32_t mid_value(const std::array<std::int32_t, mid_capacity>& values, std::int32_t count, std::int32_t sum,
                       std::int32_t start) {
    const std::int64_t num = static_cast<std::int64_t>(sum) * 10;
    std::int64_t tenths = num / count;  // mean in tenths, truncated
    const std::int64_t rest = std::llabs(num % count) * 2;
    const std::int64_t sign = num < 0 ? -1 : 1;
    if (rest > count || (rest == count && tenths % 2 != 0)) tenths += sign;
    std::int64_t best = static_cast<std::int64_t>(9999999) * 10;
    std::int32_t result = start;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t v = values[static_cast<std::size_t>(i)];
        const std::int64_t d = std::llabs(static_cast<std::int64_t>(v) * 10 - tenths);
        if (d < best) {
            best = d;
            result = v;
        }
    }
    return result;
}

}  // namespace

// ---------------------------------------------------------------- Evaluate

bool tgs::Evaluate(std::string_view text, std::int32_t& value) {
    nesting_scope nesting;
    stack_.Clear();
    text_ = text;
    if (text_.empty()) {
        ok_ = false;
        error_text_ = "你还未输入公式";
        error_position_ = 1;
        failed_silently_ = false;
        return false;
    }
    position_ = token_start_ = 1;
    accumulator_ = operand_ = 0;
    pending_operator_ = '\0';
    token_ = {};
    offset_moved_ = false;
    ok_ = true;
    saved_record_ = working_draw_data.RecNo();

    // Whatever ends the evaluation, an offset never leaves the cursor moved.
    struct offset_restorer {
        tgs& self;
        ~offset_restorer() { self.restore_offset(); }
    } restorer{*this};

    step s = run_start();
    while (s != step::stop && s != step::fail) {
        switch (s) {
            case step::number: s = run_number(); break;
            case step::name: s = run_name(); break;
            case step::operator_: s = run_operator(); break;
            case step::open: s = run_open(); break;
            case step::close: s = run_close(); break;
            case step::offset: s = run_offset(); break;
            case step::function: s = run_function(); break;
            default: s = step::fail; break;
        }
    }
    value = accumulator_;
    return ok_;
}

char tgs::at(std::int32_t pos) const {
    if (pos < 1 || pos > static_cast<std::int32_t>(text_.size())) return '\0';
    return text_[static_cast<std::size_t>(pos - 1)];
}

std::string_view tgs::slice(std::int32_t from, std::int32_t to_excl) const {
    const auto size = static_cast<std::int32_t>(text_.size());
    if (from < 1) from = 1;
    if (to_excl > size + 1) to_excl = size + 1;
    if (from >= to_excl) return {};
    return text_.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to_excl - from));
}

tgs::step tgs::fail(std::string message) {
    ok_ = false;
    error_text_ = std::move(message);
    error_position_ = position_;
    failed_silently_ = false;
    return step::fail;
}

tgs::step tgs::fail_silently() {
    ok_ = false;
    error_position_ = position_;
    failed_silently_ = true;
    return step::fail;
}

void tgs::restore_offset() {
    if (!offset_moved_) return;
    working_draw_data.SetRecNo(saved_record_);
    offset_moved_ = false;
}

// ---------------------------------------------------------------- states

tgs::step tgs::run_start() {
    const char c = at(position_);
    if (is_digit(c)) return step::number;
    if (c == '(') return step::open;
    if (c == '[') {
        token_start_ = position_ + 1;
        return step::offset;
    }
    if (is_letter(c)) return step::name;
    return fail_silently();
}

tgs::step tgs::run_number() {
    for (;;) {
        ++position_;
        const bool end = at_end();
        const char c = at(position_);
        if (!end && is_digit(c)) continue;
        if (!end && !is_operator(c) && c != ')' && c != ' ')
            return fail("数值型数据不能是字符，或者指标名开头不能是数字");
        token_ = slice(token_start_, position_);
        operand_ = to_int(token_);
        apply();
        if (end || c == ' ') return step::stop;
        return is_operator(c) ? step::operator_ : step::close;
    }
}

tgs::step tgs::run_name() {
    for (;;) {
        ++position_;
        const bool end = at_end();
        const char c = at(position_);
        if (!end && c == '(') {
            token_ = slice(token_start_, position_);
            return step::function;
        }
        if (!end && !is_operator(c) && c != ')' && c != ' ') continue;  // a name may hold any other character
        token_ = slice(token_start_, position_);
        operand_ = indicator_value(token_);
        restore_offset();
        apply();
        if (end || c == ' ') return step::stop;
        return is_operator(c) ? step::operator_ : step::close;
    }
}

tgs::step tgs::run_operator() {
    pending_operator_ = at(position_);
    ++position_;
    if (at_end()) return fail("运算符号后只能接指标或数据或括号");
    const char c = at(position_);
    if (is_digit(c)) {
        token_start_ = position_;
        return step::number;
    }
    if (c == '(') return step::open;
    if (is_letter(c)) {
        token_start_ = position_;
        return step::name;
    }
    if (c == '[') {
        token_start_ = position_ + 1;
        return step::offset;
    }
    return fail("运算符号后只能接指标或数据或括号");
}

tgs::step tgs::run_open() {
    stack_.Push(accumulator_);  // a sixth open bracket overflows the stack: range error
    stack_.Push(operator_code(pending_operator_));
    accumulator_ = 0;
    operand_ = 0;
    pending_operator_ = '\0';
    ++position_;
    if (at_end()) throw range_error("\"(\"后应接数据或指标");
    const char c = at(position_);
    if (is_digit(c)) {
        token_start_ = position_;
        return step::number;
    }
    if (c == '[') {
        token_start_ = position_ + 1;
        return step::offset;
    }
    if (is_letter(c)) {
        token_start_ = position_;
        return step::name;
    }
    if (c == '(') return step::open;
    return fail("\"(\"后应接数据或指标");
}

tgs::step tgs::run_close() {
    ++position_;
    if (stack_.Count() == 0) return fail("括号不匹配或位置不当");
    const char op = operator_of_code(stack_.Pop());
    const std::int32_t saved = stack_.Pop();
    accumulator_ = combine(saved, accumulator_, op);
    if (at_end()) return step::stop;
    const char c = at(position_);
    if (is_operator(c)) return step::operator_;
    if (c == ')') return step::close;
    return step::stop;  // the rest of the text is ignored
}

tgs::step tgs::run_offset() {
    for (;;) {
        ++position_;
        if (at_end()) throw range_error("＂[＂没有＂]＂匹配");
        const char c = at(position_);
        if (is_digit(c) || c == '-' || c == '+') continue;
        if (c != ']') return fail("＂[＂没有＂]＂匹配");
        token_ = slice(token_start_, position_);
        const std::int32_t n = to_int(token_);
        move_cursor_by(n);
        offset_moved_ = true;
        ++position_;
        token_start_ = position_;
        return step::name;  // the character after "]" belongs to the name, whatever it is
    }
}

tgs::step tgs::run_function() {
    enum class fn { max, min, mid, abs, getylz, getzf, getylzzf, getzb, getzfylz, if_, ref };
    static constexpr std::pair<std::string_view, fn> names[] = {
        {"max", fn::max},       {"min", fn::min},     {"mid", fn::mid},           {"abs", fn::abs},
        {"getylz", fn::getylz}, {"getzf", fn::getzf}, {"getylzzf", fn::getylzzf}, {"getzb", fn::getzb},
        {"getzfylz", fn::getzfylz}, {"if", fn::if_},  {"ref", fn::ref},
    };
    const std::string_view name = token_;
    const fn* kind = nullptr;
    for (const auto& [n, k] : names)
        if (n == name) kind = &k;
    if (kind == nullptr) return fail(std::string(name) + "函数不存在");
    const fn f = *kind;

    // max and min start where every search of the program starts, so that
    // negative arguments give their true maximum and minimum.
    std::int32_t result = f == fn::max ? invalid_value : f == fn::min ? min_search_start : 0;
    std::array<std::int32_t, mid_capacity> mid_values{};
    std::int32_t mid_count = 0;
    std::int32_t mid_sum = 0;
    std::int32_t condition = 0;
    std::int32_t middle_index = 0;
    std::string_view held;  // the formula of "ref"
    std::int32_t v = 0;  // an argument that fails to evaluate leaves the previous value

    auto evaluate_argument = [&v](std::string_view text) {
        tgs inner;
        inner.Evaluate(text, v);
    };
    auto add_mid = [&](std::int32_t x) {
        if (mid_count >= mid_capacity) throw range_error("mid的参数超过30个");
        mid_values[static_cast<std::size_t>(mid_count++)] = x;
        mid_sum = checked_add(mid_sum, x);
    };

    ++position_;  // past "("
    // The ")" that closes the call: "(" lowers a counter, ")" raises it, and
    // the ")" that brings it to 1 closes.
    std::int32_t close = 0;
    {
        std::int32_t counter = 0;
        const auto size = static_cast<std::int32_t>(text_.size());
        for (std::int32_t p = position_; p <= size; ++p) {
            const char c = at(p);
            if (c == '(') --counter;
            if (c == ')' && ++counter == 1) {
                close = p;
                break;
            }
        }
    }
    if (close == 0) return fail("函数体不正确,括号不匹配");

    // Middle arguments, cut at every comma before the closing ")"; commas
    // inside nested brackets cut too.
    for (;;) {
        const std::size_t comma = text_.find(',', static_cast<std::size_t>(position_ - 1));
        if (comma == std::string_view::npos || static_cast<std::int32_t>(comma) + 1 >= close) break;
        const std::string_view argument = slice(position_, static_cast<std::int32_t>(comma) + 1);
        position_ = static_cast<std::int32_t>(comma) + 2;
        if (f == fn::ref) {
            held = argument;
            continue;
        }
        evaluate_argument(argument);
        switch (f) {
            case fn::max: if (v > result) result = v; break;
            case fn::min: if (v < result) result = v; break;
            case fn::mid: add_mid(v); break;
            case fn::if_:
                if (middle_index == 0) condition = v;
                else if (middle_index == 1) result = v;
                break;
            default: break;
        }
        ++middle_index;
    }

    const std::string_view last = slice(position_, close);
    position_ = close + 1;
    switch (f) {
        case fn::ref: {
            evaluate_argument(last);
            const std::int32_t n = v;
            cursor_guard keep(working_draw_data);
            move_cursor_by(checked_neg(n));
            tgs inner;
            inner.Evaluate(held, result);
            break;
        }
        case fn::max: evaluate_argument(last); if (v > result) result = v; break;
        case fn::min: evaluate_argument(last); if (v < result) result = v; break;
        case fn::if_: evaluate_argument(last); if (condition == 0) result = v; break;
        case fn::abs: evaluate_argument(last); result = checked_abs(v); break;
        case fn::mid:
            evaluate_argument(last);
            add_mid(v);
            result = mid_value(mid_values, mid_count, mid_sum, result);
            break;
        case fn::getylz: result = formula_omission(last); break;
        case fn::getzf: result = formula_amplitude(last); break;
        case fn::getylzzf: result = formula_omission_amplitude(last); break;
        case fn::getzb: result = indicator_value(last); break;
        case fn::getzfylz: result = formula_amplitude_omission(last); break;
    }
    operand_ = result;
    // An offset written before a function name covers the call only.
    restore_offset();

    const bool end = at_end();
    const char c = at(position_);
    if (!end && !is_operator(c) && c != ')' && c != ' ') return fail("函数体后只能接运算符或括号");
    apply();
    if (end || c == ' ') return step::stop;
    return is_operator(c) ? step::operator_ : step::close;
}

// ---------------------------------------------------------------- arithmetic

std::int32_t tgs::combine(std::int32_t a, std::int32_t b, char op) const {
    switch (op) {
        case '\0': return b;
        case '+': return checked_add(a, b);
        case '-': return checked_sub(a, b);
        case '*': return checked_mul(a, b);
        case '/': return checked_div(a, b);
        case '%': return checked_mod(a, b);
        case '!': return fold_down(a, b);
        case '&': return checked_mul(a, b) != 0 ? 1 : 0;
        case '#': return (a != 0 || b != 0) ? 1 : 0;
        case '>': return a > b ? 1 : 0;
        case '<': return a < b ? 1 : 0;
        case '=': return a == b ? 1 : 0;
        default: return b;
    }
}

void tgs::apply() {
    accumulator_ = combine(accumulator_, operand_, pending_operator_);
    token_ = {};
    token_start_ = position_ + 1;
}

// ---------------------------------------------------------------- omissions

std::int32_t formula_omission(std::string_view text) {
    tgs interpreter;
    std::int32_t value = 0;
    interpreter.Evaluate(text, value);
    const std::int32_t now = value;
    cursor_guard keep(working_draw_data);
    std::int32_t count = 0;
    working_draw_data.Prior();
    while (!working_draw_data.Bof()) {
        interpreter.Evaluate(text, value);
        if (value == now) break;
        count = checked_add(count, 1);
        working_draw_data.Prior();
    }
    return count;
}

std::int32_t formula_omission_amplitude(std::string_view text) {
    std::int32_t earlier = 0;
    {
        cursor_guard keep(working_draw_data);
        if (step_back_one()) earlier = formula_omission(text);
    }
    return checked_abs(checked_sub(formula_omission(text), earlier));
}

std::int32_t formula_amplitude_omission(std::string_view text) {
    std::string wrapped = "getzf(";
    wrapped += text;
    wrapped += ')';
    return formula_omission(wrapped);
}

// ---------------------------------------------------------------- max and min over a range

tgs_max_min tgs_formula_max_min(std::string_view text, std::int32_t first, std::int32_t last) {
    // the dialect marker is a prefix; "[q]" further inside belongs to the formula
    if (text.starts_with("[q]")) text.remove_prefix(3);
    tgs_max_min result{invalid_value, min_search_start};
    const std::int32_t count = working_draw_data.RecordCount();
    // A first record before the history starts at record 1; one past its end
    // (or an empty history) walks nothing.
    if (first < 1) first = 1;
    if (first > count) return result;
    cursor_guard keep(working_draw_data);
    working_draw_data.SetRecNo(first);
    while (working_draw_data.RecNo() <= last && !working_draw_data.Eof()) {
        std::int32_t value = 0;
        if (!formula_interpreter.Evaluate(text, value)) break;
        if (value < result.minimum) result.minimum = value;
        if (value > result.maximum) result.maximum = value;
        working_draw_data.Next();
    }
    return result;
}

}  // namespace luvaro
