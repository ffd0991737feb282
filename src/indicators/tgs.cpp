#include "indicators/tgs.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "data/data_globals.h"
#include "indicators/checked_columns.h"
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

// The operators of the dialect on two values.
std::int32_t combine_values(std::int32_t a, std::int32_t b, char op) {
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

}  // namespace

// ---------------------------------------------------------------- Evaluate

bool tgs::Evaluate(std::string_view text, std::int32_t& value) {
    nesting_scope nesting;
    stack_.Clear();
    text_ = text;
    number_run_ = false;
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

tgs::step tgs::fail_number_run() {
    number_run_ = true;
    return fail("数值型数据不能是字符，或者指标名开头不能是数字");
}

bool tgs::runs_number_into_text(std::string_view text) {
    tgs probe;
    std::int32_t v = 0;
    return !probe.Evaluate(text, v) && probe.number_run_;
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
        if (!end && !is_operator(c) && c != ')' && c != ' ') return fail_number_run();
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
    bool number_run = false;  // an argument read a number run into other characters

    auto evaluate_argument = [&v, &number_run](std::string_view text) {
        tgs inner;
        if (!inner.Evaluate(text, v) && inner.number_run_) number_run = true;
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
        if (number_run) return fail_number_run();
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
            if (number_run) break;
            const std::int32_t n = v;
            cursor_guard keep(working_draw_data);
            move_cursor_by(checked_neg(n));
            tgs inner;
            if (!inner.Evaluate(held, result) && inner.number_run_) number_run = true;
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
    // the omissions and amplitudes read their text as a formula too; they
    // pass over failures, so the text is read once more to find this one
    const bool reads_formula = f == fn::getylz || f == fn::getzf || f == fn::getylzzf || f == fn::getzfylz;
    if (number_run || (reads_formula && runs_number_into_text(last))) return fail_number_run();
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

std::int32_t tgs::combine(std::int32_t a, std::int32_t b, char op) const { return combine_values(a, b, op); }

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
    for (const std::int32_t value : evaluate_tgs_column(text, first, std::min(last, count)).values) {
        if (value < result.minimum) result.minimum = value;
        if (value > result.maximum) result.maximum = value;
    }
    return result;
}

// ---------------------------------------------------------------- whole columns

namespace {

// A formula read once for evaluation over whole columns: the steps the
// interpreter takes on its text, which depend on the text alone. Only texts
// the interpreter reads to the end without failing are kept; every other
// text (and a call of mid with more values than it holds, of ref without a
// formula, and a nesting deeper than a few levels) is left to the interpreter
// record by record.
struct q_program;

struct q_operand {
    enum class kind : std::uint8_t { number, name, max, min, mid, abs, if_, ref, getzb, getzf, getylz, getylzzf, getzfylz };
    kind k = kind::number;
    std::int32_t value = 0;
    std::string name;  // a name, or the text of getzb
    bool has_offset = false;
    std::int32_t offset = 0;
    std::vector<std::unique_ptr<q_program>> arguments;
};

struct q_step {
    enum class kind : std::uint8_t { operand, open, close };
    kind k = kind::operand;
    char op = '\0';  // the operator the step's value is combined with
    std::unique_ptr<q_operand> operand;
};

struct q_program {
    std::vector<q_step> steps;
};

constexpr int max_program_nesting = 16;
constexpr int max_open_brackets = 5;  // a sixth overflows the interpreter's stack

std::unique_ptr<q_program> read_program(std::string_view text, int nesting);

// The interpreter's states over the text, writing steps instead of values.
class q_reader {
public:
    q_reader(std::string_view text, int nesting) : text_(text), nesting_(nesting) {}

    std::unique_ptr<q_program> read() {
        if (text_.empty() || nesting_ > max_program_nesting) return nullptr;
        program_ = std::make_unique<q_program>();
        try {
            enum class st { start, number, name, op, open, close, offset, function, stop, fail };
            st s = st::start;
            while (s != st::stop && s != st::fail) {
                switch (s) {
                    case st::start: {
                        const char c = at(pos_);
                        if (is_digit(c)) s = st::number;
                        else if (c == '(') s = st::open;
                        else if (c == '[') { token_start_ = pos_ + 1; s = st::offset; }
                        else if (is_letter(c)) s = st::name;
                        else s = st::fail;
                        break;
                    }
                    case st::number: {
                        for (;;) {
                            ++pos_;
                            const bool end = at_end();
                            const char c = at(pos_);
                            if (!end && is_digit(c)) continue;
                            if (!end && !is_operator(c) && c != ')' && c != ' ') return nullptr;
                            auto o = std::make_unique<q_operand>();
                            o->value = to_int(slice(token_start_, pos_));
                            emit(std::move(o));
                            s = end || c == ' ' ? st::stop : is_operator(c) ? st::op : st::close;
                            break;
                        }
                        break;
                    }
                    case st::name: {
                        for (;;) {
                            ++pos_;
                            const bool end = at_end();
                            const char c = at(pos_);
                            if (!end && c == '(') {
                                s = st::function;
                                break;
                            }
                            if (!end && !is_operator(c) && c != ')' && c != ' ') continue;
                            auto o = std::make_unique<q_operand>();
                            o->k = q_operand::kind::name;
                            o->name = std::string(slice(token_start_, pos_));
                            emit(std::move(o));
                            s = end || c == ' ' ? st::stop : is_operator(c) ? st::op : st::close;
                            break;
                        }
                        break;
                    }
                    case st::op: {
                        pending_ = at(pos_);
                        ++pos_;
                        if (at_end()) return nullptr;
                        const char c = at(pos_);
                        if (is_digit(c)) { token_start_ = pos_; s = st::number; }
                        else if (c == '(') s = st::open;
                        else if (is_letter(c)) { token_start_ = pos_; s = st::name; }
                        else if (c == '[') { token_start_ = pos_ + 1; s = st::offset; }
                        else return nullptr;
                        break;
                    }
                    case st::open: {
                        if (++open_ > max_open_brackets) return nullptr;
                        q_step step;
                        step.k = q_step::kind::open;
                        step.op = pending_;
                        program_->steps.push_back(std::move(step));
                        pending_ = '\0';
                        ++pos_;
                        if (at_end()) return nullptr;
                        const char c = at(pos_);
                        if (is_digit(c)) { token_start_ = pos_; s = st::number; }
                        else if (c == '[') { token_start_ = pos_ + 1; s = st::offset; }
                        else if (is_letter(c)) { token_start_ = pos_; s = st::name; }
                        else if (c == '(') s = st::open;
                        else return nullptr;
                        break;
                    }
                    case st::close: {
                        ++pos_;
                        if (open_ == 0) return nullptr;
                        --open_;
                        q_step step;
                        step.k = q_step::kind::close;
                        program_->steps.push_back(std::move(step));
                        if (at_end()) { s = st::stop; break; }
                        const char c = at(pos_);
                        s = is_operator(c) ? st::op : c == ')' ? st::close : st::stop;
                        break;
                    }
                    case st::offset: {
                        for (;;) {
                            ++pos_;
                            if (at_end()) return nullptr;
                            const char c = at(pos_);
                            if (is_digit(c) || c == '-' || c == '+') continue;
                            if (c != ']') return nullptr;
                            offset_ = to_int(slice(token_start_, pos_));
                            has_offset_ = true;
                            ++pos_;
                            token_start_ = pos_;
                            s = st::name;
                            break;
                        }
                        break;
                    }
                    case st::function: {
                        if (!read_function()) return nullptr;
                        const bool end = at_end();
                        const char c = at(pos_);
                        s = end || c == ' ' ? st::stop : is_operator(c) ? st::op : st::close;
                        break;
                    }
                    default: return nullptr;
                }
            }
            if (s == st::fail) return nullptr;
        } catch (const error&) {
            return nullptr;  // the text raises as it is read
        }
        return std::move(program_);
    }

private:
    char at(std::int32_t p) const {
        if (p < 1 || p > static_cast<std::int32_t>(text_.size())) return '\0';
        return text_[static_cast<std::size_t>(p - 1)];
    }
    bool at_end() const { return pos_ > static_cast<std::int32_t>(text_.size()); }
    std::string_view slice(std::int32_t from, std::int32_t to_excl) const {
        const auto size = static_cast<std::int32_t>(text_.size());
        if (from < 1) from = 1;
        if (to_excl > size + 1) to_excl = size + 1;
        if (from >= to_excl) return {};
        return text_.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to_excl - from));
    }

    // An operand, combined by the pending operator; an offset before it
    // covers it alone.
    void emit(std::unique_ptr<q_operand> o) {
        o->has_offset = has_offset_;
        o->offset = offset_;
        has_offset_ = false;
        offset_ = 0;
        q_step step;
        step.op = pending_;
        step.operand = std::move(o);
        program_->steps.push_back(std::move(step));
        token_start_ = pos_ + 1;
    }

    bool read_function() {
        const std::string_view name = slice(token_start_, pos_);
        auto o = std::make_unique<q_operand>();
        if (name == "max") o->k = q_operand::kind::max;
        else if (name == "min") o->k = q_operand::kind::min;
        else if (name == "mid") o->k = q_operand::kind::mid;
        else if (name == "abs") o->k = q_operand::kind::abs;
        else if (name == "if") o->k = q_operand::kind::if_;
        else if (name == "ref") o->k = q_operand::kind::ref;
        else if (name == "getzb") o->k = q_operand::kind::getzb;
        else if (name == "getzf") o->k = q_operand::kind::getzf;
        else if (name == "getylz") o->k = q_operand::kind::getylz;
        else if (name == "getylzzf") o->k = q_operand::kind::getylzzf;
        else if (name == "getzfylz") o->k = q_operand::kind::getzfylz;
        else return false;
        ++pos_;  // past "("
        std::int32_t close = 0;
        std::int32_t counter = 0;
        for (std::int32_t p = pos_; p <= static_cast<std::int32_t>(text_.size()); ++p) {
            const char c = at(p);
            if (c == '(') --counter;
            if (c == ')' && ++counter == 1) {
                close = p;
                break;
            }
        }
        if (close == 0) return false;
        std::vector<std::string_view> texts;
        for (;;) {
            const std::size_t comma = text_.find(',', static_cast<std::size_t>(pos_ - 1));
            if (comma == std::string_view::npos || static_cast<std::int32_t>(comma) + 1 >= close) break;
            texts.push_back(slice(pos_, static_cast<std::int32_t>(comma) + 1));
            pos_ = static_cast<std::int32_t>(comma) + 2;
        }
        const bool listed = o->k == q_operand::kind::max || o->k == q_operand::kind::min ||
                            o->k == q_operand::kind::mid || o->k == q_operand::kind::if_;
        const bool is_ref = o->k == q_operand::kind::ref;
        if (!listed && !is_ref && !texts.empty()) return false;  // arguments read only for their errors
        if (is_ref && texts.empty()) return false;                // no formula to read back
        texts.push_back(slice(pos_, close));
        pos_ = close + 1;
        if (o->k == q_operand::kind::mid && texts.size() > static_cast<std::size_t>(mid_capacity)) return false;
        if (is_ref) {
            // the formula (the last text before the count; the interpreter
            // never reads the ones before it) and the count
            for (std::string_view t : {texts[texts.size() - 2], texts.back()}) {
                std::unique_ptr<q_program> p = read_program(t, nesting_ + 1);
                if (!p) return false;
                o->arguments.push_back(std::move(p));
            }
        } else if (o->k == q_operand::kind::getzb) {
            o->name = std::string(texts.back());
        } else {
            for (std::string_view t : texts) {
                std::unique_ptr<q_program> p = read_program(t, nesting_ + 1);
                if (!p) return false;
                o->arguments.push_back(std::move(p));
            }
        }
        const bool end = at_end();
        const char c = at(pos_);
        if (!end && !is_operator(c) && c != ')' && c != ' ') return false;
        emit(std::move(o));
        return true;
    }

    std::string_view text_;
    int nesting_ = 0;
    std::unique_ptr<q_program> program_;
    std::int32_t pos_ = 1;
    std::int32_t token_start_ = 1;
    char pending_ = '\0';
    int open_ = 0;
    bool has_offset_ = false;
    std::int32_t offset_ = 0;
};

std::unique_ptr<q_program> read_program(std::string_view text, int nesting) { return q_reader(text, nesting).read(); }

std::vector<std::int32_t> run_program(const q_program& p, std::int32_t lo, std::int32_t hi);

// Omissions over lo..hi from the column of values over 1..hi: periods back
// until the value came again, every earlier period when it never did.
void omissions_from(const std::vector<std::int32_t>& column, std::int32_t lo, std::int32_t hi, std::int32_t* out) {
    std::unordered_map<std::int32_t, std::int32_t> seen;
    for (std::int32_t r = 1; r <= hi; ++r) {
        const std::int32_t v = column[static_cast<std::size_t>(r - 1)];
        std::int32_t& last = seen[v];
        if (r >= lo) out[r - lo] = last == 0 ? r - 1 : r - last - 1;
        last = r;
    }
}

// The operand over records lo..hi, its offset left out.
void operand_here(const q_operand& o, std::int32_t lo, std::int32_t hi, std::int32_t* out) {
    const std::size_t n = static_cast<std::size_t>(hi - lo + 1);
    switch (o.k) {
        case q_operand::kind::number: std::fill_n(out, n, o.value); return;
        case q_operand::kind::name:
        case q_operand::kind::getzb: code_values(o.name, lo, hi, out); return;
        case q_operand::kind::max:
        case q_operand::kind::min: {
            const bool is_max = o.k == q_operand::kind::max;
            std::fill_n(out, n, is_max ? invalid_value : min_search_start);
            for (const auto& a : o.arguments) {
                const std::vector<std::int32_t> v = run_program(*a, lo, hi);
                for (std::size_t k = 0; k < n; ++k) out[k] = is_max ? std::max(out[k], v[k]) : std::min(out[k], v[k]);
            }
            return;
        }
        case q_operand::kind::abs: {
            const std::vector<std::int32_t> v = run_program(*o.arguments.front(), lo, hi);
            for (std::size_t k = 0; k < n; ++k) out[k] = checked_abs(v[k]);
            return;
        }
        case q_operand::kind::getzf: {
            // the earlier value first, then the current one; 0 before record 1
            const std::int32_t from = std::max(1, lo - 1);
            const std::vector<std::int32_t> v = run_program(*o.arguments.front(), from, hi);
            for (std::int32_t r = lo; r <= hi; ++r) {
                const std::int32_t earlier = r > 1 ? v[static_cast<std::size_t>(r - 1 - from)] : 0;
                out[r - lo] = checked_abs(checked_sub(v[static_cast<std::size_t>(r - from)], earlier));
            }
            return;
        }
        case q_operand::kind::getylz: {
            omissions_from(run_program(*o.arguments.front(), 1, hi), lo, hi, out);
            return;
        }
        case q_operand::kind::mid: {
            // every value in order, their sum checked as it grows
            std::vector<std::vector<std::int32_t>> v;
            for (const auto& a : o.arguments) v.push_back(run_program(*a, lo, hi));
            std::array<std::int32_t, mid_capacity> values{};
            const auto count = static_cast<std::int32_t>(v.size());
            for (std::size_t k = 0; k < n; ++k) {
                std::int32_t sum = 0;
                for (std::size_t i = 0; i < v.size(); ++i) {
                    values[i] = v[i][k];
                    sum = checked_add(sum, values[i]);
                }
                out[k] = mid_value(values, count, sum, 0);
            }
            return;
        }
        case q_operand::kind::if_: {
            // every argument is evaluated; the first is the condition, the
            // second the value where it holds (0 when there is none), the
            // last the value where it does not
            std::vector<std::vector<std::int32_t>> v;
            for (const auto& a : o.arguments) v.push_back(run_program(*a, lo, hi));
            const std::size_t m = v.size();
            for (std::size_t k = 0; k < n; ++k) {
                const std::int32_t condition = m >= 2 ? v[0][k] : 0;
                const std::int32_t held = m >= 3 ? v[1][k] : 0;
                out[k] = condition == 0 ? v[m - 1][k] : held;
            }
            return;
        }
        case q_operand::kind::ref: {
            // the count at each record, then the formula that many records
            // back (clamped at both ends)
            const std::vector<std::int32_t> back = run_program(*o.arguments[1], lo, hi);
            const std::int64_t records = working_draw_data.RecordCount();
            std::vector<std::int32_t> target(n);
            std::int32_t from = std::numeric_limits<std::int32_t>::max();
            std::int32_t to = 1;
            for (std::size_t k = 0; k < n; ++k) {
                const std::int32_t step = checked_neg(back[k]);
                const auto t = static_cast<std::int32_t>(
                    std::clamp<std::int64_t>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(k) + step, 1, records));
                target[k] = t;
                from = std::min(from, t);
                to = std::max(to, t);
            }
            const std::vector<std::int32_t> x = run_program(*o.arguments[0], from, to);
            for (std::size_t k = 0; k < n; ++k) out[k] = x[static_cast<std::size_t>(target[k] - from)];
            return;
        }
        case q_operand::kind::getylzzf: {
            // |omission now - omission one record earlier|, 0 earlier at record 1
            const std::int32_t from = std::max(1, lo - 1);
            std::vector<std::int32_t> omissions(static_cast<std::size_t>(hi - from + 1));
            omissions_from(run_program(*o.arguments.front(), 1, hi), from, hi, omissions.data());
            for (std::int32_t r = lo; r <= hi; ++r) {
                const std::int32_t earlier = r > 1 ? omissions[static_cast<std::size_t>(r - 1 - from)] : 0;
                out[r - lo] = checked_abs(checked_sub(omissions[static_cast<std::size_t>(r - from)], earlier));
            }
            return;
        }
        case q_operand::kind::getzfylz: {
            // the omission of the amplitude, the amplitude as getzf gives it
            const std::vector<std::int32_t> v = run_program(*o.arguments.front(), 1, hi);
            std::vector<std::int32_t> amplitude(v.size());
            for (std::size_t r = 0; r < v.size(); ++r)
                amplitude[r] = checked_abs(checked_sub(v[r], r > 0 ? v[r - 1] : 0));
            omissions_from(amplitude, lo, hi, out);
            return;
        }
    }
}

// The operand over records lo..hi: with an offset, read at the records
// that far away (clamped at both ends of the history).
void operand_column(const q_operand& o, std::int32_t lo, std::int32_t hi, std::int32_t* out) {
    if (!o.has_offset) return operand_here(o, lo, hi, out);
    const std::int32_t count = working_draw_data.RecordCount();
    auto moved = [&](std::int32_t r) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(r) + o.offset, 1, count));
    };
    const std::int32_t from = moved(lo);
    const std::int32_t to = moved(hi);
    std::vector<std::int32_t> base(static_cast<std::size_t>(to - from + 1));
    operand_here(o, from, to, base.data());
    for (std::int32_t r = lo; r <= hi; ++r) out[r - lo] = base[static_cast<std::size_t>(moved(r) - from)];
}

// a[k] = a[k] op b[k]; the common operators in loops of their own, checked
// over the whole column at once.
void combine_columns(std::vector<std::int32_t>& a, std::vector<std::int32_t>& b, char op) {
    const std::size_t n = a.size();
    std::int32_t* __restrict x = a.data();
    const std::int32_t* __restrict y = b.data();
    switch (op) {
        case '\0': a.swap(b); return;
        case '+': combine_wide(x, y, n, add_op{}); return;
        case '-': combine_wide(x, y, n, sub_op{}); return;
        case '*': combine_wide(x, y, n, mul_op{}); return;
        case '>': for (std::size_t k = 0; k < n; ++k) x[k] = x[k] > y[k] ? 1 : 0; return;
        case '<': for (std::size_t k = 0; k < n; ++k) x[k] = x[k] < y[k] ? 1 : 0; return;
        case '=': for (std::size_t k = 0; k < n; ++k) x[k] = x[k] == y[k] ? 1 : 0; return;
        default: for (std::size_t k = 0; k < n; ++k) x[k] = combine_values(x[k], y[k], op); return;
    }
}

// a[k] = a[k] op b for a number b written in the text.
void combine_with_number(std::vector<std::int32_t>& a, std::int32_t b, char op) {
    const std::size_t n = a.size();
    std::int32_t* __restrict x = a.data();
    switch (op) {
        case '\0': std::fill_n(x, n, b); return;
        case '+': combine_wide_scalar(x, b, n, add_op{}); return;
        case '-': combine_wide_scalar(x, b, n, sub_op{}); return;
        case '*': multiply_by(x, b, n); return;
        case '>': for (std::size_t k = 0; k < n; ++k) x[k] = x[k] > b ? 1 : 0; return;
        case '<': for (std::size_t k = 0; k < n; ++k) x[k] = x[k] < b ? 1 : 0; return;
        case '=': for (std::size_t k = 0; k < n; ++k) x[k] = x[k] == b ? 1 : 0; return;
        default: for (std::size_t k = 0; k < n; ++k) x[k] = combine_values(x[k], b, op); return;
    }
}

// The steps over records lo..hi. An operand that comes first (no operator
// before it) is written straight into the accumulator, a number combined as
// one value, any other operand through a column of its own.
std::vector<std::int32_t> run_program(const q_program& p, std::int32_t lo, std::int32_t hi) {
    const std::size_t n = static_cast<std::size_t>(hi - lo + 1);
    std::vector<std::int32_t> accumulator(n, 0);
    std::vector<std::pair<std::vector<std::int32_t>, char>> stack;
    std::vector<std::int32_t> operand;
    for (const q_step& s : p.steps) {
        switch (s.k) {
            case q_step::kind::open:
                stack.emplace_back(std::move(accumulator), s.op);
                accumulator.assign(n, 0);
                break;
            case q_step::kind::operand: {
                const q_operand& o = *s.operand;
                if (s.op == '\0') {
                    operand_column(o, lo, hi, accumulator.data());
                } else if (o.k == q_operand::kind::number && !o.has_offset) {
                    combine_with_number(accumulator, o.value, s.op);
                } else {
                    operand.resize(n);
                    operand_column(o, lo, hi, operand.data());
                    combine_columns(accumulator, operand, s.op);
                }
                break;
            }
            case q_step::kind::close: {
                auto [saved, op] = std::move(stack.back());
                stack.pop_back();
                saved.swap(accumulator);  // saved op accumulator
                combine_columns(accumulator, saved, op);
                break;
            }
        }
    }
    return accumulator;
}

}  // namespace

tgs_column evaluate_tgs_column(std::string_view text, std::int32_t first, std::int32_t last) {
    tgs_column result;
    if (last < first) return result;
    if (first < 1 || last > working_draw_data.RecordCount()) throw range_error("公式求值的期数超出范围");
    cursor_guard keep(working_draw_data);
    if (const std::unique_ptr<q_program> program = read_program(text, 0)) {
        try {
            result.values = run_program(*program, first, last);
            return result;
        } catch (const error&) {
            // some record raises: record by record decides which error
            // comes first
        }
    }
    result.values.clear();
    for (std::int32_t r = first; r <= last; ++r) {
        working_draw_data.SetRecNo(r);
        std::int32_t value = 0;
        if (!formula_interpreter.Evaluate(text, value)) {
            result.failed = true;
            break;
        }
        result.values.push_back(value);
    }
    return result;
}

}  // namespace luvaro
