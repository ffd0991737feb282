#pragma once
// For the combination functions that follow the values of a list of formulas
// back through the history: the values x1..xk at every record of
// working_draw_data, computed in one pass, and for each value the records
// holding it. A full-history walk then asks in O(log n) instead of evaluating
// the list at every earlier record from every period.
//
// The table stands in for the walk only where it gives the same values: every
// formula of the list reads nothing but the record it is evaluated at
// (constants, operators and the identifiers that do not look back at earlier
// records), and none of them raised at any record. Otherwise the caller walks.
// The table is rebuilt by itself when the records, the fields those
// identifiers read or the game globals they read (position and extra counts,
// number range, zones) change.
#include <array>
#include <memory>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/draw_table.h"
#include "indicators/formula_nodes.h"

namespace luvaro {

// Fields 1..10 (positions, extra numbers, the scratch field) are all that the
// formulas a table accepts can read.
inline constexpr int value_history_fields = 10;

// The records holding one value, and the queries of a walk on them.
struct value_records {
    std::vector<std::int32_t> records;     // ascending
    std::vector<std::int32_t> run_start;   // index of the first record of the run in a row
    std::vector<std::int32_t> cumulative;  // formulas equal to the value, records[0..j] summed

    // Record r (after every record added so far) holds the value `times` times.
    void add(std::int32_t r, std::int32_t times);
    std::int32_t latest_at_or_before(std::int32_t r) const;
    std::int32_t run_ending_at(std::int32_t q) const;
    std::int32_t records_holding(std::int32_t first, std::int32_t last) const;
    std::int32_t occurrences(std::int32_t first, std::int32_t last) const;

private:
    // Index range [lo, hi) of the records within first..last.
    std::pair<std::size_t, std::size_t> within(std::int32_t first, std::int32_t last) const;
};

class value_history {
public:
    // Whether the table of these formulas (in order) is usable for the
    // current history; builds it when it is not current.
    bool usable(std::span<const formula_handle> formulas);

    // The latest record in 1..r whose values hold v; 0 when none does.
    std::int32_t latest_at_or_before(std::int32_t v, std::int32_t r) const;
    // The records in a row ending at record q whose values hold v (0 when q does not).
    std::int32_t run_ending_at(std::int32_t v, std::int32_t q) const;
    // Among records first..last: those whose values hold v, and the number of
    // formulas equal to v summed over them.
    std::int32_t records_holding(std::int32_t v, std::int32_t first, std::int32_t last) const;
    std::int32_t occurrences(std::int32_t v, std::int32_t first, std::int32_t last) const;

private:
    static bool reads_its_record_only(const tbtreenode& node);
    void rebuild(std::span<const formula_handle> formulas);
    const value_records* find(std::int32_t v) const;

    enum class locality : std::uint8_t { unknown, local, not_local };
    locality locality_ = locality::unknown;
    bool built_ = false;
    bool complete_ = false;  // no formula raised
    std::int32_t count_ = 0;
    // What the identifiers read besides the record: the game's numbers and zones.
    struct game_globals {
        std::int32_t positions = 0, extras = 0, low = 0, high = 0;
        std::array<std::int32_t, 16> halves{}, thirds{};
        bool operator==(const game_globals&) const = default;
    };
    static game_globals current_game();
    game_globals game_;
    std::array<std::uint64_t, value_history_fields> stamps_{};
    std::unordered_map<std::int32_t, value_records> by_value_;
};

// What a walk node reads of the history before a batch of candidates: its
// formulas x1..xk at records 1..recno-1, evaluated as columns once for every
// batch sharing one set of tables (batch_tables: one run of the filter), not
// once per candidate; and for each value asked, the records holding it. The
// candidates' own record is the caller's: it is not among these records.
class batch_walk_history {
public:
    // Makes the columns current for the batch (nothing to do when they were
    // made for its tables and record already). Raises what a column raises.
    void prepare(std::span<const formula_handle> formulas, const candidate_view& batch);

    // The history's records 1..records().
    std::int32_t records() const { return records_; }
    // The records of the history holding v (built when first asked for).
    const value_records& holding(std::int32_t v) const;
    // The latest record in 1..r holding a value outside lo..hi; 0 when none
    // does (the table for one lo..hi built when first asked for).
    std::int32_t latest_outside(std::int32_t lo, std::int32_t hi, std::int32_t r) const;

private:
    std::weak_ptr<const int> tables_;
    bool current_ = false;
    std::int32_t records_ = 0;
    std::size_t k_ = 0;
    std::vector<std::int32_t> rows_;  // rows_[(r - 1) * k + i]: x_i at record r
    mutable std::unordered_map<std::int32_t, value_records> by_value_;
    mutable std::pair<std::int32_t, std::int32_t> outside_range_{1, 0};
    mutable std::vector<std::int32_t> latest_outside_;  // [r]: for records 0..records_
};

}  // namespace luvaro
