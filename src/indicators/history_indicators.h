#pragma once
// The built-in indicators that look back at earlier periods of
// working_draw_data: omissions of the current draw's numbers, relations to the
// previous draw, and cold, warm and hot counts over a window of recent periods.
//
// Notation as for the indicators of the current draw: P = position_count
// (0..7), E = extra_count (0..2), x1..xP the numbers at the working positions,
// the extra numbers in fields P+1..P+E, tail = number mod 10. "Previous draw"
// is the record before the current one, or the current record itself on record
// 1 unless a routine says otherwise. Every routine leaves the cursor on the
// record it found (its Bof and Eof flags cleared), also when it raises.
//
// An omission counts the periods strictly between the current period and the
// latest earlier one that has the value: 0 when the previous period has it, the
// number of earlier periods when none has it, 0 on record 1.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "indicators/formula_nodes.h"

namespace luvaro {

// Every omission the identifiers can ask for, per record of working_draw_data,
// computed in one pass over the history. The rows of the first records and
// the values last seen in them stay as long as those records keep the fields
// they were computed from (and P and E stay); the last few records are worked
// out from them on demand. So a record appended and rewritten after the
// history (a candidate draw) costs a few lookups, not a pass over the history.
class omission_cache {
public:
    struct row {
        std::array<std::int32_t, 7> number{};  // of field k (k = 1..7) among positions 1..P
        std::array<std::int32_t, 7> tail{};    // of the tail of field k among the tails of 1..P
        std::array<std::int32_t, 2> extra{};   // of field P+k (k = 1, 2) among fields P+1..P+E
    };

    // The omissions of record r (1..RecordCount()) of working_draw_data.
    const row& at(std::int32_t r);

    // The latest record before `before` (1..RecordCount()+1) that has v at a
    // working position, v as the tail of a working position, or v among the
    // extra numbers; 0 when none has.
    std::int32_t last_number(std::int32_t v, std::int32_t before);
    std::int32_t last_tail(std::int32_t t, std::int32_t before);
    std::int32_t last_extra(std::int32_t v, std::int32_t before);

    // f(k, row of record first + k) for the records first..last.
    template <class F>
    void for_each_row(std::int32_t first, std::int32_t last, F f) {
        if (last < first) return;
        at(last);  // brings the rows up to date
        for (std::int32_t r = first; r <= last; ++r)
            f(static_cast<std::size_t>(r - first), r <= prefix_ ? rows_[static_cast<std::size_t>(r - 1)]
                                                                : tail_rows_[static_cast<std::size_t>(r - prefix_ - 1)]);
    }

    // Forgets everything; the next call builds anew.
    void clear();

    // The values last seen in a stretch of records: a plain array over the
    // values' range when it is small, a hash table otherwise.
    class last_seen {
    public:
        last_seen() = default;
        last_seen(std::int64_t lo, std::int64_t hi);
        std::int32_t get(std::int32_t v) const;  // 0 for never
        void set(std::int32_t v, std::int32_t r);

    private:
        std::int64_t lo_ = 0;
        bool dense_ = true;
        std::vector<std::int32_t> slots_;
        std::unordered_map<std::int32_t, std::int32_t> sparse_;
    };

private:
    enum class kind { number, tail, extra };
    // P and E of the cache, valid for the current table (rebuilt if needed).
    void prepare();
    void rebuild(std::int32_t prefix);
    bool prefix_is_current(std::int32_t positions, std::int32_t extras) const;
    std::int32_t last_before(kind k, std::int32_t v, std::int32_t before) const;
    row row_of(std::int32_t r) const;

    std::vector<row> rows_;  // rows_[r - 1] for record r <= prefix_
    std::vector<row> tail_rows_;  // records prefix_ + 1 .. tail_count_
    last_seen number_;       // after records 1..prefix_
    last_seen tail_;
    last_seen extra_;
    bool built_ = false;
    bool tail_built_ = false;
    std::int32_t positions_ = 0;
    std::int32_t extras_ = 0;
    std::int32_t prefix_ = 0;
    std::int32_t tail_count_ = 0;
    std::uint64_t since_ = 0;
    std::uint64_t tail_since_ = 0;
    std::uint64_t checked_at_ = 0;  // the change stamp when prepare last looked
    std::int32_t checked_count_ = 0;
};

namespace builtin {

// Omissions of the current draw's values.
std::int32_t z_num1yl_toall();  // of xK, found at any working position
std::int32_t z_num2yl_toall();
std::int32_t z_num3yl_toall();
std::int32_t z_num4yl_toall();
std::int32_t z_num5yl_toall();
std::int32_t z_num6yl_toall();
std::int32_t z_num7yl_toall();
std::int32_t z_num1wsyl_toall();  // of the tail of xK, found as the tail of any working position
std::int32_t z_num2wsyl_toall();
std::int32_t z_num3wsyl_toall();
std::int32_t z_num4wsyl_toall();
std::int32_t z_num5wsyl_toall();
std::int32_t z_num6wsyl_toall();
std::int32_t z_num7wsyl_toall();
std::int32_t f_num1yl_toall();  // of the first extra number, found among the extra numbers
std::int32_t f_num2yl_toall();  // of the second extra number
std::int32_t z_ylhz();          // sum of the omissions of x1..xP

// Relations to the previous draw.
std::int32_t z_twycgs();  // positions holding the previous draw's number at the same position
std::int32_t z_cmgs();    // positions whose number the previous draw has anywhere; 0 on record 1
std::int32_t z_nmzs();    // positions whose number is one apart from one of the previous draw
std::int32_t z_szycgs();  // positions whose tail is a tail of the previous draw
std::int32_t z_xlgs();    // distinct tails k: +1 for k-1, +1 for k+1 among the previous tails
std::int32_t z_zxlgs();   // tails k of 0..8 with k+1 among the previous tails
std::int32_t z_yxlgs();   // tails k of 1..9 with k-1 among the previous tails
std::int32_t z_pd();      // largest distance of a number to the nearest previous number; 0 on record 1
std::int32_t f_pd();      // the same over the extra numbers (indicator code only)

// Cold, warm and hot counts of the current positions over the periods before
// the current one: numbers over lwr_settings[0] periods with the bounds [1] and
// [2]; tails over lwr_settings[6] periods with the bounds [7] and [8], a tail
// counted once per period (_0) or once per position (_1).
std::int32_t z_lwr_lmgs();  // cold numbers: count <= cold bound
std::int32_t z_lwr_wmgs();  // warm numbers: cold bound < count < hot bound
std::int32_t z_lwr_rmgs();  // hot numbers: count >= hot bound
std::int32_t z_whlwr_lmgs_0();
std::int32_t z_whlwr_wmgs_0();
std::int32_t z_whlwr_rmgs_0();
std::int32_t z_whlwr_lmgs_1();
std::int32_t z_whlwr_wmgs_1();
std::int32_t z_whlwr_rmgs_1();

// The routine over a period set (as tbtreenode::evaluate_many) of one of the
// omission routines above, which read whole columns and candidate batches
// straight from the omission cache; nullptr for every other routine.
void (*history_many_of(std::int32_t (*routine)()))(const period_set& at, std::int32_t* out);

}  // namespace builtin

// The omissions found by walking the cursor back from the current period, one
// period at a time, with no cache: what the identifiers above give, at the cost
// of a walk to record 1 for a value that never occurred.
namespace omission_walk {
std::int32_t number(int k);  // as z_numKyl_toall, k = 1..7
std::int32_t tail(int k);    // as z_numKwsyl_toall
std::int32_t extra(int k);   // as f_numKyl_toall, k = 1, 2
std::int32_t sum_of_numbers();  // as z_ylhz
}  // namespace omission_walk

}  // namespace luvaro
