#pragma once
// The combination functions of the integer formula language. Their arguments
// are a list of formulas x1..xk followed by a few parameters counted from the
// end of the argument list; they combine the values of the list at the current
// period, or follow those values back through the history: condition groups
// with a tolerance, features of a set of values, omissions, runs and
// occurrence counts of values among the whole list, cold/warm/hot classes and
// co-occurrence rates.
//
// "The values of a draw" are x1..xk evaluated with the cursor on that draw's
// record. Tables indexed by a value hold 0..2000: a value outside them is a
// range error, as is a call with fewer arguments than its parameters need or a
// p naming no argument. Nodes that walk the history leave the cursor of
// working_draw_data on the record where evaluation started (its Bof and Eof
// flags cleared), also when they raise.
#include <cstdint>

#include "indicators/formula_nodes.h"
#include "indicators/value_history.h"

namespace luvaro {

#define LUVARO_COMBINATION_NODE(name)                   \
    class name final : public tbtreenode_function {     \
    public:                                             \
        using tbtreenode_function::tbtreenode_function; \
        std::int32_t Evaluate() const override;         \
    };

// The nodes marked WALK follow the values of x1..xk back through the history;
// where a table of those values per record gives the same values (see
// value_history) they read it instead of evaluating the list at every record.
// Over a batch of candidates they read the history's values once for the
// batch's tables (batch_walk_history) and each candidate's own values.
#define LUVARO_COMBINATION_WALK_NODE(name)                                          \
    class name final : public tbtreenode_function {                                 \
    public:                                                                         \
        using tbtreenode_function::tbtreenode_function;                             \
        std::int32_t Evaluate() const override;                                     \
        void evaluate_many(const period_set& at, std::int32_t* out) const override; \
                                                                                    \
    private:                                                                        \
        bool tabled(std::int32_t k) const;                                          \
        mutable value_history values_;                                             \
        mutable batch_walk_history history_;                                        \
    };

LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_combine)                 // x..., type: feature 0..29 of the values
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_combine_filter)              // c..., from, to: three-state tolerance
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_combine_cond)                // c..., from, to: 1 when from..to conditions are 0
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_combine_hmzh)                // mode, once, n, g1..gn, x...: matches
LUVARO_COMBINATION_WALK_NODE(tbtreenode_combine_ycz)            // x..., v: run of previous draws holding v
LUVARO_COMBINATION_WALK_NODE(tbtreenode_combine_ycz_hz)         // x...: sum of the runs of the current values
LUVARO_COMBINATION_WALK_NODE(tbtreenode_combine_yl_toall)       // x..., p: omission of the p-th value
LUVARO_COMBINATION_WALK_NODE(tbtreenode_combine_cs)             // x..., periods, low, high, mode
LUVARO_COMBINATION_WALK_NODE(tbtreenode_combine_lwr)            // x..., periods, cold, hot, mode, p
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_combine_count)               // x..., low, high
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_combine_count_v)             // x..., jgf, y...
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_combine_wdxt)                // x...: tails as digits, mod 1000
LUVARO_COMBINATION_WALK_NODE(tbtreenode_combine_num_ylz)        // x..., v: omission of v from the current draw
LUVARO_COMBINATION_WALK_NODE(tbtreenode_combine_num_ylz_last)   // x..., v, n: the n-th earlier omission of v
LUVARO_COMBINATION_WALK_NODE(tbtreenode_combine_num_cs)         // x..., v, periods, mode
LUVARO_COMBINATION_WALK_NODE(tbtreenode_combine_num_cs_hz)      // x..., periods, mode
LUVARO_COMBINATION_WALK_NODE(tbtreenode_combine_relation)       // x..., a, b, periods, mode: rate in percent
LUVARO_COMBINATION_WALK_NODE(tbtreenode_combine_relation_hz)    // x..., periods, mode
LUVARO_COMBINATION_WALK_NODE(tbtreenode_combine_relation_count) // x..., target, periods, mode

#undef LUVARO_COMBINATION_NODE
#undef LUVARO_COMBINATION_WALK_NODE

}  // namespace luvaro
