#pragma once
// A compiled formula over a stretch of periods, or over a batch of candidate
// draws, in one call: what the trend windows, statistics and searches ask for
// instead of moving the cursor and evaluating once per period themselves, and
// what the combination builder asks for instead of appending, writing and
// evaluating once per candidate and condition.
//
// Both work node by node over the whole set (each node one loop over arrays);
// the values and the errors are exactly those of the per-period evaluation.
#include <cstdint>
#include <exception>
#include <span>
#include <vector>

#include "data/data_globals.h"
#include "indicators/builtin_indicators.h"
#include "indicators/float_formulas.h"
#include "indicators/formula_nodes.h"

namespace luvaro {

// The values of root at records first..last (1-based, inclusive) of
// working_draw_data, in record order: element k is the value at record
// first + k, exactly what evaluate_formula gives with the cursor there. An
// empty range (last < first) gives no values; a record outside
// 1..RecordCount() is a range error. A fault raises the error the per-period
// evaluation raises at the earliest failing record. The cursor stands where it
// stood before, on every path.
std::vector<std::int32_t> evaluate_column(const tbtreenode& root, std::int32_t first, std::int32_t last);

// The same for a compiled formula of real values (float_formulas.h): element
// k is what evaluate_float_formula gives at record first + k.
std::vector<double> evaluate_float_column(const tbtreenode_float& root, std::int32_t first, std::int32_t last);

// The issue of the record a candidate draw stands in.
inline constexpr std::int32_t candidate_issue = 2111111110;

// What a formula gives for each candidate of a batch.
struct candidate_results {
    // values[i] for candidate i; 0 where the evaluation raised.
    std::vector<std::int32_t> values;
    // The candidates whose evaluation raised, ascending, and each one's error.
    std::vector<std::size_t> failed;
    std::vector<std::exception_ptr> errors;

    bool ok(std::size_t i) const;
    // Raises the error of the first candidate that raised, if any did.
    void rethrow_first() const;
};

// A batch of candidate next draws of the current game, judged against
// formulas as if each one were drawn next: while the batch exists, a record
// is appended to working_draw_data after the history (issue candidate_issue,
// fields 1..P the candidate's numbers, all other fields 0), exactly the record
// the builder's per-candidate test appends, and each formula sees candidate i
// there. Entry p-1 of a candidate holds its number at position p, as in
// combination_table, so a slice of that table is a batch.
//
// Identifiers of the current draw are computed for the whole batch from the
// candidates' records; those that also read the history (omissions) from
// tables of the history computed once, which writing candidates into the
// appended record does not make stale. The history must not change while a
// batch exists. Destroying the batch removes the record and puts the cursor
// back; the table is left in the edit state, as appending leaves it.
//
// Values and errors are those of appending the candidate's record, evaluating
// the formula there (evaluate_formula) and removing the record again, one
// candidate after the other: a candidate whose evaluation raises gets its own
// error and does not stop the others.
//
// Batches after one another over the same history may share their tables
// (shared): what the conditions read of the history is then read once for
// all of them. The history must not change while the shared tables live.
class candidate_batch {
public:
    explicit candidate_batch(std::span<const combination_entry> candidates, batch_tables* shared = nullptr);
    ~candidate_batch();
    candidate_batch(const candidate_batch&) = delete;
    candidate_batch& operator=(const candidate_batch&) = delete;

    std::size_t size() const { return count_; }
    candidate_results evaluate(const tbtreenode& root) const;
    // The same into results, whose memory a run of many batches and
    // conditions takes once.
    void evaluate(const tbtreenode& root, candidate_results& results) const;
    // The batch holds these candidates instead, on the same appended record
    // and in the memory it has: a run of many batches allocates it once.
    void refill(std::span<const combination_entry> candidates);

private:
    std::vector<draw_record> records_;
    // the candidates' fields packed once for all conditions (candidate_view)
    std::vector<compact_record> packed_;
    std::vector<std::int32_t> columns_;
    // the batch size and positions the columns were last laid out for
    std::size_t columns_count_ = 0;
    int columns_positions_ = -1;
    // mutable: filled as the conditions ask, shared by them
    mutable batch_tables tables_;
    batch_tables* shared_ = nullptr;
    std::size_t count_ = 0;  // the candidates held: the first count_ of records_
    candidate_view view_;
    std::int32_t recno_ = 0;
    std::int32_t saved_recno_ = 0;
};

// One formula over one batch: candidate_batch(candidates).evaluate(root).
candidate_results evaluate_candidates(const tbtreenode& root, std::span<const combination_entry> candidates);

}  // namespace luvaro
