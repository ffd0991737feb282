#pragma once
// The number-matrix functions of the integer formula language. A matrix of
// rows x cols cells is filled row by row from a layout of numbers (cell (r, c)
// holds layout position r * cols + c); the current draw hits the cells that
// hold one of its numbers (or tails, with the tail flag). The khkn functions
// give the empty rows (mode 0), the empty columns (mode 1 and any mode but 0
// and 2) or both (mode 2); the zhxt functions the hit pattern of the rows
// (mode 0 and any mode but 1 and 2), of the columns (mode 1) or both (mode 2)
// as a binary number whose lowest digit is the first row or column.
//
// Layouts: natural (main_min, main_min + 1, ...), listed in the formula after
// the first four arguments (_extend), or the numbers ranked by omission or by
// frequency before the current draw (_dynamic). Numbers and layout entries are
// 0..99; a cell beyond its layout is a range error, never a read past a table.
#include <cstdint>
#include <span>

#include "indicators/draw_occurrences.h"
#include "indicators/formula_nodes.h"

namespace luvaro {

// The ranking arrays the dynamic layouts use: entries 0..99.
inline constexpr std::int32_t ranking_high = 99;
// The entry that fills a ranking array after its ranked numbers.
inline constexpr std::int32_t ranking_filler = 99;

// Ranks the numbers main_min..main_max (the digits 0..9 with `tail`) by how
// often they were drawn in the `periods` draws before the current one, fewest
// first (most first with `descending`); equal counts keep number order. The
// K ranked numbers go to entries 0..K-1 of ranking, 99 to entries K..high.
// K above high + 1, a ranking shorter than high + 1 or a drawn number (tail)
// outside 0..high after main_min is subtracted is a range error. The cursor of
// working_draw_data is put back.
void rank_numbers_by_frequency(std::span<std::int32_t> ranking, std::int32_t high, bool descending,
                               std::int32_t periods, bool tail);

// The same for the draw at record `current` (1..RecordCount() + 1) instead of
// the cursor's: only the records before it count, so the period after the
// newest draw is ranked without a record of its own.
void rank_numbers_by_frequency_at(std::span<std::int32_t> ranking, std::int32_t high, bool descending,
                                  std::int32_t periods, bool tail, std::int32_t current);

// The same ranked by omission before the current draw (0: drawn in the
// previous draw); a number not drawn before the current draw has -1 and so
// comes first ascending and last descending.
void rank_numbers_by_omission(std::span<std::int32_t> ranking, std::int32_t high, bool descending, bool tail);
void rank_numbers_by_omission_at(std::span<std::int32_t> ranking, std::int32_t high, bool descending, bool tail,
                                 std::int32_t current);

#define LUVARO_MATRIX_NODE(name) LUVARO_ARGUMENT_COLUMN_NODE(name)

LUVARO_MATRIX_NODE(tbtreenode_e_hns_khkn)         // mode, cols, rows
LUVARO_MATRIX_NODE(tbtreenode_e_hns_khkn_extend)  // mode, cols, rows, tail, layout numbers ...
LUVARO_MATRIX_NODE(tbtreenode_e_hns_zhxt)         // mode, cols, rows
LUVARO_MATRIX_NODE(tbtreenode_e_hns_zhxt_extend)  // mode, cols, rows, tail, layout numbers ...

#undef LUVARO_MATRIX_NODE

// mode, cols, rows, tail, order kind (0 omission, other frequency), descending,
// periods (read only when ranking by frequency); at most 16 arguments. The
// ranking by omission reads a table of the draws' occurrences built once per
// history, so a full-history walk does not walk back from every period.
class tbtreenode_e_hns_khkn_dynamic final : public tbtreenode_function {
public:
    using tbtreenode_function::tbtreenode_function;
    std::int32_t Evaluate() const override;
    void evaluate_many(const period_set& at, std::int32_t* out) const override;
    bool looks_ahead() const override { return any_argument_looks_ahead(); }

private:
    mutable draw_occurrences numbers_{draw_occurrences::key_kind::number};
    mutable draw_occurrences tails_{draw_occurrences::key_kind::tail};
};

class tbtreenode_e_hns_zhxt_dynamic final : public tbtreenode_function {
public:
    using tbtreenode_function::tbtreenode_function;
    std::int32_t Evaluate() const override;
    void evaluate_many(const period_set& at, std::int32_t* out) const override;
    bool looks_ahead() const override { return any_argument_looks_ahead(); }

private:
    mutable draw_occurrences numbers_{draw_occurrences::key_kind::number};
    mutable draw_occurrences tails_{draw_occurrences::key_kind::tail};
};

}  // namespace luvaro
