/*
 * Computes compiled formulas in two ways that must agree: one value at the period under the cursor
 * of working_draw_data, through Evaluate(), or one value per period of a whole set, through
 * evaluate_many(). In a column run an operator has its left operand write into the caller's
 * buffer, then folds the right operand in over it, while a function first gathers its arguments as
 * columns. Leaves use a direct form over arrays of records where their identifier has one, and
 * otherwise go period by period. That slow path moves the shared cursor and, for a batch of
 * candidates, rewrites the candidates' record, so the order of these steps matters. The tables of
 * last seen records at the top need cover() before saw(), and records fed from the latest to the
 * earliest.
 */
#include "indicators/formula_nodes.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

#include "data/data_globals.h"
#include "indicators/checked_columns.h"
#include "indicators/indicator_columns.h"
#include "indicators/indicator_globals.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {

// ---------------------------------------------------------------- whole columns

void batch_tables::last_seen::cover(std::int32_t lo_v, std::int32_t hi_v) {
    // Once the values are in the map no room has to be made, and the table never goes back to
    // being dense.
    if (!dense) return;
    // The new range is the union of the old one and the values asked for, in 64 bits so that
    // widths and ends cannot overflow. With lo = 3 and five entries (3..7), covering 1..4 gives
    // 1..7.
    const std::int64_t new_lo = latest.empty() ? lo_v : std::min<std::int64_t>(lo, lo_v);
    const std::int64_t new_hi =
        latest.empty() ? hi_v : std::max<std::int64_t>(lo + static_cast<std::int64_t>(latest.size()) - 1, hi_v);
    // The union is the range already held, so the table stays as it is.
    if (!latest.empty() && new_lo == lo && new_hi - new_lo + 1 == static_cast<std::int64_t>(latest.size())) return;
    // At most 65536 entries are kept as a table; a wider range goes to the map below.
    if (new_hi - new_lo < (1 << 16)) {
        std::vector<std::int32_t> wider(static_cast<std::size_t>(new_hi - new_lo + 1), 0);
        // Old entries move up by lo - new_lo to keep their values: in the step from 3..7 to 1..7
        // the entry for 3 goes from index 0 to index 2. New entries start at 0, which means not
        // seen.
        std::copy(latest.begin(), latest.end(), wider.begin() + (latest.empty() ? 0 : lo - new_lo));
        latest = std::move(wider);
        lo = static_cast<std::int32_t>(new_lo);
        return;
    }
    // the values spread too far for one table
    for (std::size_t k = 0; k < latest.size(); ++k)
        if (latest[k] != 0) wide.emplace(static_cast<std::int32_t>(lo + static_cast<std::int64_t>(k)), latest[k]);
    // Cleared only after the nonzero entries are in the map; from here on find() and saw() look at
    // the map alone.
    latest.clear();
    dense = false;
}

// While the table is dense, v must lie in a range cover() has made room for, since the index is
// not checked here.
void batch_tables::last_seen::saw(std::int32_t v, std::int32_t r) {
    if (dense) {
        std::int32_t& seen = latest[static_cast<std::size_t>(static_cast<std::int64_t>(v) - lo)];
        // The first record told wins, which is the latest one because reading goes backwards. r
        // must not be 0, as 0 marks a free entry.
        if (seen == 0) seen = r;
        return;
    }
    wide.emplace(v, r);  // a later record's entry stays
}

// Leaves the cursor on the candidates' record and the table in the edit state; putting them back
// is up to the caller.
void place_candidate(const candidate_view& batch, std::size_t i) {
    working_draw_data.SetRecNo(batch.recno);
    working_draw_data.Edit();
    const draw_record& d = batch.records[i];
    // Only field 0 and the position_count number fields are written, so whatever the record holds
    // in later fields stays.
    const int p = std::clamp<int>(position_count, 0, 7);
    for (int f = 0; f <= p; ++f) {
        const std::int32_t v = d.fields[static_cast<std::size_t>(f)];
        // Neighbouring candidates often share numbers, and a field that already holds the value is
        // not written again.
        if (working_draw_data.FieldValue(f) != v) working_draw_data.SetFieldValue(f, v);
    }
}

// The results are packed from out[0] whatever at.first is: records 10..12 fill out[0], out[1] and
// out[2]. An empty set writes nothing.
void tbtreenode::evaluate_many(const period_set& at, std::int32_t* out) const {
    if (at.candidates != nullptr) {
        for (std::size_t i = 0; i < at.candidates->records.size(); ++i) {
            place_candidate(*at.candidates, i);
            out[i] = Evaluate();
        }
        return;
    }
    std::size_t k = 0;
    for (std::int32_t r = at.first; r <= at.last; ++r) {
        working_draw_data.SetRecNo(r);
        out[k++] = Evaluate();
    }
}

const std::int32_t* tbtreenode::values_in_place(const period_set&) const { return nullptr; }

void tbtreenode_constant::evaluate_many(const period_set& at, std::int32_t* out) const {
    std::fill_n(out, at.size(), value_);
}

// The forms are looked up once here, so that evaluate_many only has to test pointers. A null
// pointer or a negative field means the identifier lacks that form.
tbtreenode_zb::tbtreenode_zb(indicator_callback callback) : callback_(callback) {
    const identifier_forms forms = forms_of_identifier(callback);
    over_records_ = forms.over_records;
    over_compact_ = forms.over_compact;
    field_ = forms.field;
    many_ = forms.many;
}

// Gives a pointer only for an identifier that is a plain field. For a batch without packed columns
// field_column gives nullptr, and the caller then evaluates the values instead.
const std::int32_t* tbtreenode_zb::values_in_place(const period_set& at) const {
    if (field_ < 0 || at.size() == 0) return nullptr;
    if (at.candidates != nullptr) return at.candidates->field_column(field_);
    return working_compact_history.field(field_, at.first);
}

// The first form that fits the set is taken: packed candidates, then full candidate records, then
// packed history, then the routine over a period set, and last the base loop. A batch without
// packed records skips the compact form even when the identifier has one.
void tbtreenode_zb::evaluate_many(const period_set& at, std::int32_t* out) const {
    const std::size_t n = at.size();
    // Leaves before at.first is used to find a record, as an empty set need not name one that
    // exists.
    if (n == 0) return;
    if (over_compact_ != nullptr && at.candidates != nullptr && at.candidates->packed != nullptr) {
        over_compact_(at.candidates->packed, at.candidates->columns, n, out);
    } else if (over_records_ != nullptr && at.candidates != nullptr) {
        over_records_(at.candidates->records.data(), n, out);
    } else if (over_compact_ != nullptr && at.candidates == nullptr) {
        over_compact_(working_compact_history.records(at.first), nullptr, n, out);
    } else if (many_ != nullptr) {
        many_(at, out);
    } else {
        tbtreenode::evaluate_many(at, out);
    }
}

namespace {

// On entry out holds the left operand and each element is overwritten by its result. __restrict
// promises that b does not overlap out, so the right operand needs memory of its own.
template <class Op>
void combine(std::int32_t* __restrict out, const std::int32_t* __restrict b, std::size_t n, Op op) {
    for (std::size_t k = 0; k < n; ++k) out[k] = op(out[k], b[k]);
}

template <class Op>
void combine_scalar(std::int32_t* out, std::int32_t b, std::size_t n, Op op) {
    for (std::size_t k = 0; k < n; ++k) out[k] = op(out[k], b);
}

// Comparisons give exactly 1 or 0, the same as Evaluate() of the nodes, so that results can be
// added or counted in a formula.
std::int32_t is_bigger(std::int32_t x, std::int32_t y) { return x > y ? 1 : 0; }
std::int32_t is_smaller(std::int32_t x, std::int32_t y) { return x < y ? 1 : 0; }
std::int32_t is_equal(std::int32_t x, std::int32_t y) { return x == y ? 1 : 0; }

const tbtreenode_constant* as_constant(const tbtreenode& n) { return dynamic_cast<const tbtreenode_constant*>(&n); }

// Division and remainder by a divisor known before the loop: small ones as
// compile-time constants, which turn into multiplications.
template <int D>
void div_by(std::int32_t* out, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) out[k] /= D;
}
template <int D>
void mod_by(std::int32_t* out, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) out[k] %= D;
}

// Tests d against 2, 3 and so on up to the end of the sequence and runs the loop of the one that
// matches: d = 7 matches D = 5 and runs div_by<7> or mod_by<7>. When it returns false, out is
// untouched and the caller must still divide.
template <bool Mod, int... D>
bool by_small_constant(std::int32_t* out, std::size_t n, std::int32_t d, std::integer_sequence<int, D...>) {
    bool done = false;
    ((d == D + 2 ? (Mod ? mod_by<D + 2>(out, n) : div_by<D + 2>(out, n), done = true) : false), ...);
    return done;
}

// Does the whole column for one constant divisor. The divisors 0, 1 and -1 are dealt with first,
// which lets the remaining loops use plain / and % without a check per element.
void divide_by(std::int32_t* out, std::size_t n, std::int32_t d, bool mod) {
    if (d == 0) throw zero_divide_error("除数为零");
    // Dividing by 1 leaves the quotients as they already stand in out; the remainders are all 0.
    if (d == 1) {
        if (mod) std::fill_n(out, n, 0);
        return;
    }
    // The lowest 32-bit value divided by -1 does not fit in 32 bits, so the quotient goes through
    // checked_div. The remainder is 0 for every value and is filled in directly, because % would
    // be undefined for that same one.
    if (d == -1) {
        if (mod) {
            std::fill_n(out, n, 0);
        } else {
            for (std::size_t k = 0; k < n; ++k) out[k] = checked_div(out[k], -1);
        }
        return;
    }
    const auto small = std::make_integer_sequence<int, 15>{};  // 2..16
    if (mod ? by_small_constant<true>(out, n, d, small) : by_small_constant<false>(out, n, d, small)) return;
    // Larger and negative divisors end here. Quotients are cut toward zero and remainders take the
    // sign of the dividend: 17 and -3 give -5 and 2.
    for (std::size_t k = 0; k < n; ++k) out[k] = mod ? out[k] % d : out[k] / d;
}

}  // namespace

// Both operands over the whole set, the left one into out; the right one as
// a scalar when it is a constant.
#define LUVARO_OPERATOR_MANY(name, vector_op, scalar_op)                                          \
    void name::evaluate_many(const period_set& at, std::int32_t* out) const {                    \
        const std::size_t n = at.size();                                                          \
        if (n == 0) return;                                                                       \
        left_->evaluate_many(at, out);                                                            \
        if (const tbtreenode_constant* c = as_constant(*right_)) {                                \
            const std::int32_t b = c->value();                                                    \
            scalar_op;                                                                            \
        } else if (const std::int32_t* in_place = right_->values_in_place(at)) {                  \
            const std::int32_t* b = in_place;                                                     \
            vector_op;                                                                            \
        } else {                                                                                  \
            const std::unique_ptr<std::int32_t[]> right(new std::int32_t[n]);                     \
            right_->evaluate_many(at, right.get());                                               \
            const std::int32_t* b = right.get();                                                  \
            vector_op;                                                                            \
        }                                                                                         \
    }

// The operations name out, b and n, which are locals of the macro body. Each pair must give the
// same values as Evaluate() of its node below. For x / 3 the left operand fills out, the constant
// 3 becomes b, and divide_by runs div_by<3> over the column; with a field on the right, combine
// reads the field's own memory without a copy.
LUVARO_OPERATOR_MANY(tbtreenode_add, (combine_wide(out, b, n, add_op{})),
                     (combine_wide_scalar(out, b, n, add_op{})))
LUVARO_OPERATOR_MANY(tbtreenode_sub, (combine_wide(out, b, n, sub_op{})),
                     (combine_wide_scalar(out, b, n, sub_op{})))
LUVARO_OPERATOR_MANY(tbtreenode_mul, (combine_wide(out, b, n, mul_op{})), (multiply_by(out, b, n)))
LUVARO_OPERATOR_MANY(tbtreenode_div, (combine(out, b, n, checked_div)), (divide_by(out, n, b, false)))
LUVARO_OPERATOR_MANY(tbtreenode_mod, (combine(out, b, n, checked_mod)), (divide_by(out, n, b, true)))
LUVARO_OPERATOR_MANY(tbtreenode_and, (combine(out, b, n, std::bit_and<>{})),
                     (combine_scalar(out, b, n, std::bit_and<>{})))
LUVARO_OPERATOR_MANY(tbtreenode_xor, (combine(out, b, n, std::bit_xor<>{})),
                     (combine_scalar(out, b, n, std::bit_xor<>{})))
LUVARO_OPERATOR_MANY(tbtreenode_or, (combine(out, b, n, std::bit_or<>{})),
                     (combine_scalar(out, b, n, std::bit_or<>{})))
LUVARO_OPERATOR_MANY(tbtreenode_bigger, (combine(out, b, n, is_bigger)), (combine_scalar(out, b, n, is_bigger)))
LUVARO_OPERATOR_MANY(tbtreenode_smaller, (combine(out, b, n, is_smaller)), (combine_scalar(out, b, n, is_smaller)))
LUVARO_OPERATOR_MANY(tbtreenode_equal, (combine(out, b, n, is_equal)), (combine_scalar(out, b, n, is_equal)))
LUVARO_OPERATOR_MANY(tbtreenode_jq, (combine(out, b, n, wrap_value)), (combine_scalar(out, b, n, wrap_value)))

#undef LUVARO_OPERATOR_MANY

// ---------------------------------------------------------------- one period

std::int32_t evaluate_formula(const tbtreenode& root) {
    // The guard's destructor runs on a return and on an exception alike, so nodes may move the
    // cursor freely.
    cursor_guard keep(working_draw_data);
    return root.Evaluate();
}

tbtreenode_operator::tbtreenode_operator(formula_handle left, formula_handle right)
    : left_(std::move(left)), right_(std::move(right)) {
    // Checked once here, so that no evaluation has to test its operands.
    if (!left_ || !right_) throw range_error("运算符缺少运算数");
    // A borrowed pointer into the node right_ owns, null when the right operand is not a constant.
    // It must be set anew if right_ were ever replaced.
    right_constant_ = dynamic_cast<const tbtreenode_constant*>(right_.get());
}

std::int32_t tbtreenode_add::Evaluate() const {
    // The left value goes into a local first because C++ leaves the order in which call arguments
    // are evaluated open. This fixes which operand's error is raised when both fail; the other
    // operators do the same.
    const std::int32_t a = left_->Evaluate();
    return checked_add(a, right_value());
}

std::int32_t tbtreenode_sub::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return checked_sub(a, right_value());
}

std::int32_t tbtreenode_mul::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return checked_mul(a, right_value());
}

std::int32_t tbtreenode_div::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return checked_div(a, right_value());
}

std::int32_t tbtreenode_mod::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return checked_mod(a, right_value());
}

std::int32_t tbtreenode_and::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    // The right operand is evaluated even when a is 0: this is a bitwise operator without a short
    // cut, and an error on the right is still raised.
    return a & right_value();
}

std::int32_t tbtreenode_xor::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return a ^ right_value();
}

std::int32_t tbtreenode_or::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return a | right_value();
}

std::int32_t tbtreenode_bigger::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return a > right_value() ? 1 : 0;
}

std::int32_t tbtreenode_smaller::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return a < right_value() ? 1 : 0;
}

std::int32_t tbtreenode_equal::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return a == right_value() ? 1 : 0;
}

// With b = 49, 50 gives 1, 98 gives 49 and 99 gives 1: taking 1 off before the remainder and
// adding it after keeps multiples of b at b instead of 0.
std::int32_t wrap_value(std::int32_t a, std::int32_t b) {
    if (a > b) {
        // Repeated subtraction of b would never end (b = 0) or run into an
        // overflow (b < 0); there is no range 1..b to wrap into.
        if (b <= 0) throw range_error("循环取值的范围必须大于0");
        // a - 1 cannot overflow: a > b >= 1.
        return (a - 1) % b + 1;
    }
    // Here a <= b, so a = 0 means b >= 0, and 0 wrapped by 0 gives 0. Negative values of a pass
    // through unchanged.
    return a == 0 ? b : a;
}

std::int32_t tbtreenode_jq::Evaluate() const {
    const std::int32_t a = left_->Evaluate();
    return wrap_value(a, right_value());
}

// Takes both operands over in any case: for an unknown character they are released with their
// subtrees. For a known one an empty operand raises a range error from the node's constructor.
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

// The base class answers yes by default, so one argument of a kind that does not say otherwise
// makes the whole call count as looking ahead.
bool tbtreenode_function::any_argument_looks_ahead() const {
    for (const formula_handle& a : arguments_)
        if (a->looks_ahead()) return true;
    return false;
}

namespace {

// An argument's value at the period being evaluated, read from its column.
class argument_slot final : public tbtreenode {
public:
    // Takes the address of a pointer, not of a value: the loop moves that pointer from period to
    // period and the slot follows without being touched.
    explicit argument_slot(const std::int32_t* const* value) : value_(value) {}
    std::int32_t Evaluate() const override { return **value_; }
    bool looks_ahead() const override { return false; }

private:
    const std::int32_t* const* value_;
};

// Calls with more arguments than this go period by period.
constexpr std::size_t max_slot_arguments = 64;

}  // namespace

// Runs the node's own Evaluate() unchanged, but with its arguments replaced by slots that read
// ready-made columns. While it runs, arguments_ does not hold the real arguments, so the same node
// must not be evaluated from a second thread.
void tbtreenode_function::evaluate_from_argument_columns(const period_set& at, std::int32_t* out,
                                                         bool reads_draw) const {
    const std::size_t n = at.size();
    const std::size_t m = arguments_.size();
    if (n == 0) return;
    if (m > max_slot_arguments) return tbtreenode::evaluate_many(at, out);
    // Must come before the swap below, since it evaluates the real arguments.
    const argument_views views = argument_values(at);
    std::array<const std::int32_t*, max_slot_arguments> current{};
    std::array<std::size_t, max_slot_arguments> stride{};
    for (std::size_t i = 0; i < m; ++i) {
        current[i] = views.first[i];
        stride[i] = views.stride[i];
    }
    // the slots stand in for the arguments until this returns or raises
    std::vector<formula_handle> slots;
    slots.reserve(m);
    for (std::size_t i = 0; i < m; ++i) slots.push_back(std::make_unique<argument_slot>(&current[i]));
    // From here arguments_ holds the slots and the local vector owns the real arguments.
    arguments_.swap(slots);
    struct put_back {
        std::vector<formula_handle>& arguments;
        std::vector<formula_handle>& slots;
        // Swaps back on an exception too. Being declared after slots and current, this object is
        // destroyed before them, so no slot is left in the node pointing at a dead array.
        ~put_back() { arguments.swap(slots); }
    } restore{arguments_, slots};
    for (std::size_t k = 0; k < n; ++k) {
        // The cursor is moved only for a node that reads the draw itself; the arguments no longer
        // need it.
        if (reads_draw) {
            if (at.candidates != nullptr)
                place_candidate(*at.candidates, k);
            else
                working_draw_data.SetRecNo(at.first + static_cast<std::int32_t>(k));
        }
        out[k] = Evaluate();
        // A constant has stride 0 and stays on its single value, while the others step to the next
        // period. For a call with a field and the constant 5, the first pointer walks the field's
        // column and the second keeps giving 5.
        for (std::size_t i = 0; i < m; ++i) current[i] += stride[i];
    }
}

tbtreenode_function::argument_views tbtreenode_function::argument_values(const period_set& at) const {
    const std::size_t n = at.size();
    const std::size_t m = arguments_.size();
    argument_views v;
    // Sized once, before any pointer into it is taken, because a later resize could move the
    // columns. The minimum of one cell per argument gives a constant somewhere to stand even when
    // the set is empty.
    v.storage.resize(m * std::max<std::size_t>(n, 1));
    v.first.resize(m);
    v.stride.assign(m, 1);
    for (std::size_t i = 0; i < m; ++i) {
        const tbtreenode& a = *arguments_[i];
        std::int32_t* column = v.storage.data() + i * std::max<std::size_t>(n, 1);
        if (const auto* c = dynamic_cast<const tbtreenode_constant*>(&a)) {
            column[0] = c->value();
            v.first[i] = column;
            // With stride 0, at(i, k) reads cell 0 for every k, so the constant need not be
            // repeated over the column.
            v.stride[i] = 0;
        } else if (const std::int32_t* in_place = a.values_in_place(at)) {
            // Points outside storage, into memory the node does not own, and is valid only as long
            // as values_in_place promises.
            v.first[i] = in_place;
        } else {
            a.evaluate_many(at, column);
            v.first[i] = column;
        }
    }
    // Moving the result keeps these pointers good, but a copy would have its own storage while its
    // first pointers still led into the original's.
    return v;
}

const tbtreenode& tbtreenode_function::argument(std::int32_t i) const {
    // With no arguments the upper bound is -1, so every index is refused.
    check_index(i, 0, static_cast<long long>(arguments_.size()) - 1);
    return *arguments_[static_cast<std::size_t>(i)];
}

}  // namespace luvaro
