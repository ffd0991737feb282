#pragma once
// The general functions of the integer formula language: aggregates over the
// arguments (max, min, mid, aver), list tests (in, index, range), the attribute
// functions that classify a value or its change since the previous period,
// window functions over the last n periods (sum, count, ma), omissions (ylz,
// ylz_limit), references to other periods (ref, zf) and a few others.
//
// Each node reads its arguments in the order they are written. The number of
// arguments a call must have is decided by the function-name table, so a node
// built by the compiler always has the arguments it reads; a node built by hand
// with too few raises a range error when it reads the missing one.
//
// "Previous period" is the record one before the current one, or the current
// record itself on record 1. A node that looks at other periods moves the
// cursor of working_draw_data and puts it back by record number on every path,
// also when an argument raises.
#include <cstdint>

#include "indicators/formula_nodes.h"

namespace luvaro {

// "mid" takes at most this many values.
inline constexpr std::size_t max_mid_arguments = 101;

// The value jgf stands for: it ends a group of values in fw_ljfs.
inline constexpr std::int32_t group_separator = 2000000000;

#define LUVARO_FUNCTION_NODE(name)                                   \
    class name final : public tbtreenode_function {                  \
    public:                                                          \
        using tbtreenode_function::tbtreenode_function;              \
        std::int32_t Evaluate() const override;                      \
    };

// A function node with its own whole-column evaluation.
#define LUVARO_COLUMN_FUNCTION_NODE(name)                                           \
    class name final : public tbtreenode_function {                                 \
    public:                                                                         \
        using tbtreenode_function::tbtreenode_function;                             \
        std::int32_t Evaluate() const override;                                     \
        void evaluate_many(const period_set& at, std::int32_t* out) const override; \
        bool looks_ahead() const override;                                          \
    };

LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_max)        // the largest value; never below -999999999
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_min)        // the smallest value; never above 999999999
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_mid)        // the value nearest the mean, the earlier on a tie
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_aver)       // truncate(sum / count + 0.5)
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_sj)         // 1 if x did not rise since the previous period, else 0
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_spj)        // 0 rose, 1 equal, 2 fell
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_lgc)        // 2 equal to the previous value, 0 one apart, else 1
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_fgz)        // 0 as one period back, 1 as two back, else 2
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_lwr)        // heat of the tail of x: 0 cold, 1 warm, 2 hot
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_dx)         // 1 if x % 10 < 5, else 0
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_dzx)        // tail above 5: 0, below 3: 2, else 1
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_jo)         // 1 if x is even, else 0
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_zh)         // 0 if x is prime, else 1
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_yy)         // 1 for a tail of 1, 2, 5, 8, 9; 0 for the others
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_abs)        // absolute value
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_zf)         // |x now - x at the previous period|
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_ylz)        // periods back until x had its current value
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_sum)        // sum of x over the last n periods
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_count)      // periods of the last n where x is not 0
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_ma)         // truncate(sum over the last n periods / n + 0.5)
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_ref)        // x n periods back (later periods for a negative n)
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_ylz_limit)  // ylz counting at most n periods
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_round)      // truncate(a / b + 0.5) in floating point
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_rc)         // a + 2 if f is not 0, else a
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_if)         // a if c is not 0, else b; only that branch is evaluated
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_range)      // 1 if lo <= x <= hi, else 0
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_in)         // 1 if x is among the values (or there are none), else 0
LUVARO_COLUMN_FUNCTION_NODE(tbtreenode_index)      // 1-based place of the first value equal to x, else 0
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_fw_ljfs)  // 0 if the groups cover the draw in order, else 1

#undef LUVARO_COLUMN_FUNCTION_NODE
#undef LUVARO_FUNCTION_NODE

// The rules of "sj" and "spj" on a whole formula, for the shape and pattern
// functions: 1 if its value at the previous period is >= its value now, else 0;
// and 0 rose, 1 equal, 2 fell.
std::int32_t compare_with_previous(const tbtreenode& formula);
std::int32_t trend_with_previous(const tbtreenode& formula);

// The rule of "lwr" over three formulas together: over up to `periods` periods
// before the current one, the tails of the three values are counted (mode 1:
// every tail; any other mode: each distinct tail of a period once); then the
// tail of formula `source` (1, 2 or 3) now is 0 if its count <= cold, 1 if
// < hot, else 2. A tail outside 0..9 or another source is a range error.
std::int32_t tail_heat_of_three(const tbtreenode& first, const tbtreenode& second, const tbtreenode& third,
                                std::int32_t source, std::int32_t mode, std::int32_t periods, std::int32_t cold,
                                std::int32_t hot);

}  // namespace luvaro
