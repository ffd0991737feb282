#pragma once
// Compiled integer formulas: a tree of tbtreenode objects, each computing one
// signed 32-bit value at the current period (the record under the cursor of
// working_draw_data).
//
// Ownership: a formula handle owns its node and, through the node's operand and
// argument handles, the whole subtree; dropping the handle releases the tree.
// Nodes are immutable after construction. Every fault of evaluation (overflow,
// division by zero, an index outside a table) is a typed luvaro::error; there
// is no error value.
//
// Besides the value at the current period, every node gives its values over a
// whole stretch of periods or a whole batch of candidate draws in one call
// (evaluate_many): the fast path of formula_columns.h. The base node does it
// period by period through Evaluate(), so a node that overrides only
// Evaluate() is correct there too; the nodes of the engine override it with
// loops over whole columns.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "data/draw_table.h"

namespace luvaro {

class tbtreenode;
struct compact_record;

// A routine of a built-in indicator: the value at the current period.
using indicator_callback = std::int32_t (*)();

// The owner of a compiled formula; empty ("nil") when the text did not compile.
using formula_handle = std::unique_ptr<tbtreenode>;


// A call may carry at most this many arguments.
inline constexpr std::size_t max_call_arguments = 2005;

// A batch of candidate draws, each standing in turn in record `recno` of
// working_draw_data, the record after the history: records[i] is what that
// record holds for candidate i (field 0 the candidate issue, fields 1..P its
// numbers, every other field 0). While a batch is evaluated the table has
// that record, in the edit state.
//
// Tables the conditions of one batch share, built when first asked for and
// kept while the batch exists (the history does not change meanwhile).
struct batch_tables {
    // The latest record (0: none) before the candidates' record at which an
    // identifier had each value: what ylz of the identifier looks a
    // candidate's value up in. Filled backwards from the last record, only
    // as deep as the values asked for so far needed: records from..recno-1
    // have been read, and a value not found there is 0 only if from is 1.
    struct last_seen {
        std::int32_t from = 0;
        std::int32_t lo = 0;              // latest[v - lo] for values lo..lo + size - 1
        std::vector<std::int32_t> latest;
        std::unordered_map<std::int32_t, std::int32_t> wide;  // instead, when the values spread far
        bool dense = true;
        std::int32_t find(std::int32_t v) const {
            if (dense) {
                const std::int64_t i = static_cast<std::int64_t>(v) - lo;
                return i < 0 || i >= static_cast<std::int64_t>(latest.size()) ? 0 : latest[static_cast<std::size_t>(i)];
            }
            const auto it = wide.find(v);
            return it == wide.end() ? 0 : it->second;
        }
        // Makes room for the values lo_v..hi_v (before saw is told of them).
        void cover(std::int32_t lo_v, std::int32_t hi_v);
        // Record r holds v: kept unless a later record already did (the
        // records are read backwards).
        void saw(std::int32_t v, std::int32_t r);
    };
    std::unordered_map<indicator_callback, last_seen> last_seen_of;
    // The latest record (0: none) before the candidates' record whose draw
    // (fields 1..P) holds each number, and each tail (number mod 10): what an
    // omission counted from a candidate (e_hmzh, e_whzh) reads beside the
    // candidate's own numbers. The whole history, read at the first ask.
    std::optional<last_seen> numbers_held, tails_held;
    // Who these tables are, for a node that keeps what it read of the
    // history for them (a walk through the history's values): its weak copy
    // is this one while these tables live, and no later tables' ever.
    std::shared_ptr<const int> identity = std::make_shared<const int>(0);
};

//
// The candidates' fields are also packed once for the whole batch, for the
// conditions to read instead of the wide records: packed[i] holds fields
// 0..11 of candidate i, and columns[f * n + i] field f of candidate i (n
// candidates, f in 0..11). Either may be null (a view made without them).
struct candidate_view {
    std::span<const draw_record> records;
    std::int32_t recno = 0;
    const compact_record* packed = nullptr;
    const std::int32_t* columns = nullptr;
    batch_tables* tables = nullptr;  // nullptr: nothing shared

    // Field f (0..11) of every candidate, one after the other; nullptr without columns.
    const std::int32_t* field_column(int f) const {
        return columns == nullptr ? nullptr : columns + static_cast<std::size_t>(f) * records.size();
    }
};

// The periods of a call of evaluate_many: records first..last of
// working_draw_data, or, when candidates is set, each candidate of the batch.
struct period_set {
    std::int32_t first = 1;
    std::int32_t last = 0;
    const candidate_view* candidates = nullptr;

    std::size_t size() const {
        if (candidates != nullptr) return candidates->records.size();
        return last < first ? 0 : static_cast<std::size_t>(last - first + 1);
    }
};

// Writes candidate i of a batch into its record and stands on it.
void place_candidate(const candidate_view& batch, std::size_t i);

class tbtreenode {
public:
    tbtreenode() = default;
    virtual ~tbtreenode() = default;
    tbtreenode(const tbtreenode&) = delete;
    tbtreenode& operator=(const tbtreenode&) = delete;

    // The value at the current period. The base node has none of its own: -1.
    virtual std::int32_t Evaluate() const { return -1; }

    // The values at every period of `at` into out[0 .. at.size()-1]; out[k]
    // is what Evaluate() gives at the k-th period. It may leave the cursor
    // anywhere (the callers put it back). Where the evaluation at some period
    // raises, this raises too, though not necessarily the error of the
    // earliest such period, and it may raise where only a branch that the
    // per-period evaluation skips would: the callers (evaluate_column,
    // candidate_batch) then go period by period, which decides. The base node
    // goes period by period itself.
    virtual void evaluate_many(const period_set& at, std::int32_t* out) const;

    // The values over `at` where they already stand in memory (a field of
    // the records), valid until the table changes; nullptr otherwise, and the
    // caller evaluates them. Saves a copy of an operand.
    virtual const std::int32_t* values_in_place(const period_set& at) const;

    // Whether the value at a period may depend on a later period (ref with a
    // negative count does). A batch reads the history's values of a formula
    // that does not once for all candidates. A node that cannot tell says yes.
    virtual bool looks_ahead() const { return true; }
};

// Evaluates the formula at the current period of working_draw_data. Whatever
// the nodes do, the cursor stands where it stood before when this returns or
// raises.
std::int32_t evaluate_formula(const tbtreenode& root);

// ---------------------------------------------------------------- leaves

class tbtreenode_constant final : public tbtreenode {
public:
    explicit tbtreenode_constant(std::int32_t value) : value_(value) {}
    std::int32_t Evaluate() const override { return value_; }
    void evaluate_many(const period_set& at, std::int32_t* out) const override;
    bool looks_ahead() const override { return false; }
    std::int32_t value() const { return value_; }

private:
    std::int32_t value_;
};

// An identifier of the language bound to its indicator routine.
class tbtreenode_zb final : public tbtreenode {
public:
    explicit tbtreenode_zb(indicator_callback callback);
    std::int32_t Evaluate() const override { return callback_(); }
    void evaluate_many(const period_set& at, std::int32_t* out) const override;
    const std::int32_t* values_in_place(const period_set& at) const override;
    bool looks_ahead() const override { return false; }  // no identifier reads a later period
    indicator_callback callback() const { return callback_; }

private:
    indicator_callback callback_;
    // The routine over an array of records, for an identifier of the current
    // draw alone; or the routine over a period set, for one that has it.
    void (*over_records_)(const draw_record* records, std::size_t n, std::int32_t* out) = nullptr;
    void (*over_compact_)(const compact_record* records, std::size_t n, std::int32_t* out) = nullptr;
    void (*many_)(const period_set& at, std::int32_t* out) = nullptr;
    int field_ = -1;  // the field the identifier is, if it is one
};

// ---------------------------------------------------------------- operators

// An operator node: both operands are always evaluated, left first.
class tbtreenode_operator : public tbtreenode {
public:
    tbtreenode_operator(formula_handle left, formula_handle right);
    const tbtreenode& left() const { return *left_; }
    const tbtreenode& right() const { return *right_; }
    bool looks_ahead() const override { return left_->looks_ahead() || right_->looks_ahead(); }

protected:
    // The right operand's value at the current period; a constant is read
    // without a virtual call (most formulas compare or divide by one).
    std::int32_t right_value() const { return right_constant_ != nullptr ? right_constant_->value() : right_->Evaluate(); }

    formula_handle left_;
    formula_handle right_;
    const tbtreenode_constant* right_constant_ = nullptr;
};

#define LUVARO_OPERATOR_NODE(name)                                     \
    class name final : public tbtreenode_operator {                    \
    public:                                                            \
        using tbtreenode_operator::tbtreenode_operator;                \
        std::int32_t Evaluate() const override;                        \
        void evaluate_many(const period_set& at, std::int32_t* out) const override; \
    };

LUVARO_OPERATOR_NODE(tbtreenode_add)      // a + b
LUVARO_OPERATOR_NODE(tbtreenode_sub)      // a - b
LUVARO_OPERATOR_NODE(tbtreenode_mul)      // a * b
LUVARO_OPERATOR_NODE(tbtreenode_div)      // a / b truncated toward zero
LUVARO_OPERATOR_NODE(tbtreenode_mod)      // remainder with the sign of a
LUVARO_OPERATOR_NODE(tbtreenode_and)      // bitwise and
LUVARO_OPERATOR_NODE(tbtreenode_xor)      // bitwise exclusive or
LUVARO_OPERATOR_NODE(tbtreenode_or)       // bitwise or
LUVARO_OPERATOR_NODE(tbtreenode_bigger)   // 1 if a > b, else 0
LUVARO_OPERATOR_NODE(tbtreenode_smaller)  // 1 if a < b, else 0
LUVARO_OPERATOR_NODE(tbtreenode_equal)    // 1 if a = b, else 0
LUVARO_OPERATOR_NODE(tbtreenode_jq)       // a wrapped into 1..b

#undef LUVARO_OPERATOR_NODE

// The wrap of "!": a above b is brought into 1..b, a = 0 gives b, any other a
// stays. b <= 0 with a above it has no such range and raises a range error.
std::int32_t wrap_value(std::int32_t a, std::int32_t b);

// The node of the operator character op (one of & # ^ > < = + - * / % !);
// nullptr for any other character.
formula_handle make_operator_node(char op, formula_handle left, formula_handle right);

// ---------------------------------------------------------------- functions

// Base of the function nodes (tbtreenode_max and the others): the argument
// handles of the call, in order, exactly as many as were written.
class tbtreenode_function : public tbtreenode {
public:
    // More than max_call_arguments arguments, or an empty handle, is a range error.
    explicit tbtreenode_function(std::vector<formula_handle> arguments);

    std::int32_t argument_count() const { return static_cast<std::int32_t>(arguments_.size()); }
    // Argument i (0-based); an argument the call did not write is a range error.
    const tbtreenode& argument(std::int32_t i) const;
    // The value of argument i at the current period.
    std::int32_t argument_value(std::int32_t i) const { return argument(i).Evaluate(); }
    // Whether one of the arguments looks ahead.
    bool any_argument_looks_ahead() const;

    // evaluate_many for a function whose value at a period depends on its
    // arguments at that period alone (it never evaluates them at another
    // one), besides the draw standing there when reads_draw is set: the
    // arguments over the whole set first, then Evaluate() at each period
    // with their values read from those columns. The callers' fallback
    // decides where an argument raises at a period whose evaluation would
    // not have read it.
    void evaluate_from_argument_columns(const period_set& at, std::int32_t* out, bool reads_draw) const;

    // Each argument's values over a set of periods: argument i at period k is
    // at(i, k), from its column or, for a constant, its one value.
    struct argument_views {
        std::vector<std::int32_t> storage;
        std::vector<const std::int32_t*> first;
        std::vector<std::size_t> stride;  // 0 for a constant
        std::int32_t at(std::size_t i, std::size_t k) const { return first[i][k * stride[i]]; }
    };
    // Every argument's column over at (what a node computes its values from
    // when its value at a period depends on its arguments there alone).
    argument_views argument_values(const period_set& at) const;

protected:
    // mutable: evaluate_from_argument_columns stands value slots in for the
    // arguments while it runs and puts them back
    mutable std::vector<formula_handle> arguments_;
};

// A function node whose value at a period depends on its arguments there and
// (reads_draw) on the draw standing there and the draws before it: its
// columns through evaluate_from_argument_columns.
// Its evaluate_many is defined with the node (LUVARO_COLUMNS_FROM_ARGUMENTS
// where it has no loop of its own).
#define LUVARO_ARGUMENT_COLUMN_NODE(name)                                             \
    class name final : public tbtreenode_function {                                   \
    public:                                                                           \
        using tbtreenode_function::tbtreenode_function;                               \
        std::int32_t Evaluate() const override;                                       \
        void evaluate_many(const period_set& at, std::int32_t* out) const override;   \
        bool looks_ahead() const override { return any_argument_looks_ahead(); }      \
    };

#define LUVARO_COLUMNS_FROM_ARGUMENTS(name, reads_draw)                              \
    void name::evaluate_many(const period_set& at, std::int32_t* out) const {        \
        evaluate_from_argument_columns(at, out, reads_draw);                         \
    }

// Factory of one function node class, as the function-name table holds it.
template <class Node>
formula_handle make_function_node(std::vector<formula_handle>&& arguments) {
    return std::make_unique<Node>(std::move(arguments));
}

}  // namespace luvaro
