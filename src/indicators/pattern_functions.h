#pragma once
// The pattern functions of the integer formula language: how the current draw
// falls into zones, remainder classes, number and tail lists; pairs of its
// numbers with a given difference or sum; how it relates to earlier draws
// (omissions, occurrence counts, similarity, repeats after a gap, same-position
// classes); and the zone or cold/warm/hot class of an indicator value.
//
// A "flag" argument chooses the result: 0 counts the matching positions, any
// other value sums their numbers. The working tables of the nodes have fixed
// sizes, which are limits of the language: an argument or a number outside
// them is a range error, never a read or write past a table. Nodes that look
// at earlier draws leave the cursor of working_draw_data on the record where
// evaluation started (its Bof and Eof flags cleared), also when they raise.
#include <cstdint>
#include <vector>

#include "indicators/draw_occurrences.h"
#include "indicators/formula_nodes.h"

namespace luvaro {

#define LUVARO_PATTERN_NODE(name)                       \
    class name final : public tbtreenode_function {     \
    public:                                             \
        using tbtreenode_function::tbtreenode_function; \
        std::int32_t Evaluate() const override;         \
    };

LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_fq)// flag, zones z, zone k: numbers in zone k of main_min..main_max
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_selffq)// flag, low, high: numbers in low..high
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_zbfq)// value, tail flag, items with jgf: 1-based group of the value
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_zx2m)// codes: two-digit codes whose digits are tails of the draw
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_zbfq_auto)// value, zones z, low, high: zone 1..z of the value
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_zbfq_custom)// value, bounds: first j with value <= bound j, else m + 1
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_ys)// flag, divisor, remainder: numbers with that remainder
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_cz)// d: position pairs differing by d
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_hz)// s: position pairs adding up to s
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_xw_cz)// d: numbers d apart from a number of the previous draw
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_xw_hz)// s: numbers adding up to s with one of the previous draw
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_ylz)// flag, low, high: numbers whose omission lies in low..high
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_same)// periods p, k: earlier draws sharing at least k numbers
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_cs)// periods p, low, high: numbers drawn low..high times lately
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_zblwr)// formula, p, cold, hot: 0 cold, 1 warm, 2 hot
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_zbcs)// formula, ..., p: periods of the last p with the current value
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_gqch)// flag, from, to: numbers drawn from+1..to+1 draws back
LUVARO_ARGUMENT_COLUMN_NODE(tbtreenode_e_twyc)// flag, kind, gap: positions of the same class gap+1 draws back

#undef LUVARO_PATTERN_NODE

// mode, g1..gm: 0 matches, 1 sum of matches, 2 sum of omissions, 3 mean
// omission of the listed numbers (an omission counts from the current draw).
class tbtreenode_e_hmzh final : public tbtreenode_function {
public:
    using tbtreenode_function::tbtreenode_function;
    std::int32_t Evaluate() const override;
    // from the arguments' columns: the value reads them at its own period
    // alone, besides the draws up to it
    void evaluate_many(const period_set& at, std::int32_t* out) const override;
    bool looks_ahead() const override { return any_argument_looks_ahead(); }

private:
    bool listed_weights_over_columns(const period_set& at, std::int32_t* out) const;
    void omissions_over_columns(const period_set& at, const std::vector<std::int32_t>& c, std::int32_t* out) const;
    mutable draw_occurrences occurrences_{draw_occurrences::key_kind::number};
};

// mode, distinct, d1..dm: the modes of e_hmzh over tail digits.
class tbtreenode_e_whzh final : public tbtreenode_function {
public:
    using tbtreenode_function::tbtreenode_function;
    std::int32_t Evaluate() const override;
    // from the arguments' columns: the value reads them at its own period
    // alone, besides the draws up to it
    void evaluate_many(const period_set& at, std::int32_t* out) const override;
    bool looks_ahead() const override { return any_argument_looks_ahead(); }

private:
    mutable draw_occurrences occurrences_{draw_occurrences::key_kind::tail};
};

}  // namespace luvaro
