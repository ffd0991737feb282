/*
 * Answers which earlier records held a value, so that a walk need not evaluate its formulas again
 * and again. value_history evaluates the list at each record of working_draw_data and indexes the
 * results by value; batch_walk_history fetches whole columns and indexes a value when it is first
 * asked for. Both keep their results in value_records, whose binary searches rely on records being
 * added in ascending order. Queries on value_history count only after usable has returned true,
 * and those on batch_walk_history only after prepare.
 */
#include "indicators/value_history.h"

#include <algorithm>

#include "data/data_globals.h"
#include "indicators/builtin_indicators.h"
#include "indicators/history_indicators.h"
#include "indicators/identifiers.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// The identifiers that look back at earlier records; every other identifier
// of the language reads the current record (or its number) and the game
// globals alone.
bool looks_back(indicator_callback f) {
    using namespace builtin;
    // An identifier that reads earlier records has to be in this list; otherwise
    // reads_its_record_alone accepts it as soon as it appears in identifier_table.
    for (indicator_callback g :
         {&z_ylhz,          &f_num1yl_toall,   &f_num2yl_toall,   &z_num1yl_toall,   &z_num2yl_toall,
          &z_num3yl_toall,  &z_num4yl_toall,   &z_num5yl_toall,   &z_num6yl_toall,   &z_num7yl_toall,
          &z_num1wsyl_toall, &z_num2wsyl_toall, &z_num3wsyl_toall, &z_num4wsyl_toall, &z_num5wsyl_toall,
          &z_num6wsyl_toall, &z_num7wsyl_toall, &z_cmgs,           &z_nmzs,           &z_twycgs,
          &z_szycgs,        &z_xlgs,           &z_zxlgs,          &z_yxlgs,          &z_pd,
          &f_pd,            &z_lwr_lmgs,       &z_lwr_wmgs,       &z_lwr_rmgs,       &z_whlwr_lmgs_0,
          &z_whlwr_wmgs_0,  &z_whlwr_rmgs_0,   &z_whlwr_lmgs_1,   &z_whlwr_wmgs_1,   &z_whlwr_rmgs_1})
        if (f == g) return true;
    return false;
}

// A routine found in neither list is refused, so an unknown callback makes the caller walk instead
// of trusting the table.
bool reads_its_record_alone(indicator_callback f) {
    if (looks_back(f)) return false;
    const auto table = identifier_table();
    return std::any_of(table.begin(), table.end(), [f](const identifier_entry& e) { return e.routine == f; });
}

// The fields those identifiers read: the positions and extra numbers (1..9)
// and the scratch field 10.
std::array<std::uint64_t, value_history_fields> field_stamps() {
    std::array<std::uint64_t, value_history_fields> s{};
    for (int i = 1; i <= value_history_fields; ++i)
        s[static_cast<std::size_t>(i - 1)] = working_draw_data.FieldStamp(i);
    return s;
}

}  // namespace

// The zone bounds are copied, not referenced, so usable notices when build_zone_tables has since
// produced different ones.
value_history::game_globals value_history::current_game() {
    game_globals g;
    g.positions = position_count;
    g.extras = extra_count;
    g.low = main_min;
    g.high = main_max;
    g.halves = zone_tables[2].bounds;
    g.thirds = zone_tables[3].bounds;
    return g;
}

// Recurses through operators down to their leaves. Any other node type is refused, so a new kind
// of node falls back to walking until it is handled here.
bool value_history::reads_its_record_only(const tbtreenode& node) {
    if (dynamic_cast<const tbtreenode_constant*>(&node)) return true;
    if (const auto* zb = dynamic_cast<const tbtreenode_zb*>(&node)) return reads_its_record_alone(zb->callback());
    if (const auto* op = dynamic_cast<const tbtreenode_operator*>(&node))
        return reads_its_record_only(op->left()) && reads_its_record_only(op->right());
    return false;
}

bool value_history::usable(std::span<const formula_handle> formulas) {
    if (locality_ == locality::unknown) {
        // Judged once and then kept for the life of the object, so one object has to stay with one
        // formula list. An empty handle makes the list not local.
        const bool local = std::all_of(formulas.begin(), formulas.end(),
                                       [](const formula_handle& f) { return f && reads_its_record_only(*f); });
        locality_ = local ? locality::local : locality::not_local;
    }
    if (locality_ == locality::not_local) return false;
    // After a rebuild that met an error these comparisons still match, so usable returns false at
    // once and does not evaluate again until one of the inputs changes.
    if (!built_ || count_ != working_draw_data.RecordCount() || game_ != current_game() || stamps_ != field_stamps())
        rebuild(formulas);
    return complete_;
}

void value_history::rebuild(std::span<const formula_handle> formulas) {
    by_value_.clear();
    complete_ = true;
    const std::int32_t n = working_draw_data.RecordCount();
    {
        // The loop moves the cursor of the shared working_draw_data, so the guard lives exactly as
        // long as this block.
        cursor_guard keep(working_draw_data);
        std::vector<std::int32_t> values(formulas.size());
        for (std::int32_t r = 1; r <= n && complete_; ++r) {
            working_draw_data.SetRecNo(r);
            try {
                for (std::size_t i = 0; i < formulas.size(); ++i) values[i] = formulas[i]->Evaluate();
            } catch (const error&) {
                // a walk would raise at this record: only walking gives that
                complete_ = false;
                break;
            }
            // Sorting brings equal values together, so add runs once per distinct value and
            // record. Values 5, 3, 5 become 3, 5, 5 and give add(r, 1) for 3 and add(r, 2) for 5.
            // The formula order lost here is not needed, as values is refilled at the next record.
            std::sort(values.begin(), values.end());
            for (std::size_t i = 0; i < values.size();) {
                std::size_t j = i;
                while (j < values.size() && values[j] == values[i]) ++j;
                by_value_[values[i]].add(r, static_cast<std::int32_t>(j - i));
                i = j;
            }
        }
    }
    // The records before the failing one are dropped too, since a partly filled index would answer
    // 0 for later records.
    if (!complete_) by_value_.clear();
    built_ = true;
    count_ = n;
    game_ = current_game();
    stamps_ = field_stamps();
}

// The pointer leads into by_value_ and ends with the next rebuild. The queries below turn a null
// result into 0, the answer for a value that no record holds.
const value_records* value_history::find(std::int32_t v) const {
    const auto it = by_value_.find(v);
    return it == by_value_.end() ? nullptr : &it->second;
}

std::int32_t value_history::latest_at_or_before(std::int32_t v, std::int32_t r) const {
    const value_records* e = find(v);
    return e ? e->latest_at_or_before(r) : 0;
}

std::int32_t value_history::run_ending_at(std::int32_t v, std::int32_t q) const {
    const value_records* e = find(v);
    return e ? e->run_ending_at(q) : 0;
}

std::int32_t value_history::records_holding(std::int32_t v, std::int32_t first, std::int32_t last) const {
    const value_records* e = find(v);
    return e ? e->records_holding(first, last) : 0;
}

std::int32_t value_history::occurrences(std::int32_t v, std::int32_t first, std::int32_t last) const {
    const value_records* e = find(v);
    return e ? e->occurrences(first, last) : 0;
}

// ---------------------------------------------------------------- the records of a value

void value_records::add(std::int32_t r, std::int32_t times) {
    const auto at = static_cast<std::int32_t>(records.size());
    // A run goes on only from the record just before r. Adding records 4, 5, 7 with times 1, 2, 1
    // gives run_start 0, 0, 2 and cumulative 1, 3, 4.
    const bool continues = at > 0 && records.back() == r - 1;
    run_start.push_back(continues ? run_start.back() : at);
    cumulative.push_back((at > 0 ? cumulative.back() : 0) + times);
    records.push_back(r);
}

std::pair<std::size_t, std::size_t> value_records::within(std::int32_t first, std::int32_t last) const {
    const auto lo = std::lower_bound(records.begin(), records.end(), first);
    const auto hi = std::upper_bound(records.begin(), records.end(), last);
    // With first > last the upper end could fall before the lower one; taking the larger keeps the
    // range empty rather than reversed.
    return {static_cast<std::size_t>(lo - records.begin()), static_cast<std::size_t>(std::max(lo, hi) - records.begin())};
}

std::int32_t value_records::latest_at_or_before(std::int32_t r) const {
    // Finds the first record past r and steps back one: in records 4, 5, 7, r = 6 gives 5 and r =
    // 3 gives 0. Zero is free to mean none because record numbers start at 1.
    const auto after = std::upper_bound(records.begin(), records.end(), r);
    return after == records.begin() ? 0 : *(after - 1);
}

std::int32_t value_records::run_ending_at(std::int32_t q) const {
    if (q < 1) return 0;
    const auto at = std::lower_bound(records.begin(), records.end(), q);
    if (at == records.end() || *at != q) return 0;
    const auto j = static_cast<std::size_t>(at - records.begin());
    // run_start leads straight to the first record of the run, without stepping back. In records
    // 4, 5, 7, q = 5 gives 5 - 4 + 1 = 2.
    return q - records[static_cast<std::size_t>(run_start[j])] + 1;
}

std::int32_t value_records::records_holding(std::int32_t first, std::int32_t last) const {
    if (first > last) return 0;
    const auto [lo, hi] = within(first, last);
    return static_cast<std::int32_t>(hi - lo);
}

std::int32_t value_records::occurrences(std::int32_t first, std::int32_t last) const {
    if (first > last) return 0;
    const auto [lo, hi] = within(first, last);
    // An empty range has to leave here, because hi may be 0 and hi - 1 would wrap around.
    if (lo == hi) return 0;
    // A difference of running sums. With records 4, 5, 7 and cumulative 1, 3, 4, the range 5..7
    // gives 4 - 1 = 3.
    return cumulative[hi - 1] - (lo > 0 ? cumulative[lo - 1] : 0);
}

// ---------------------------------------------------------------- a batch's history

void batch_walk_history::prepare(std::span<const formula_handle> formulas, const candidate_view& batch) {
    const std::shared_ptr<const int> tables =
        batch.tables != nullptr ? batch.tables->identity : std::shared_ptr<const int>{};
    // Made for these tables (which the history outlives unchanged) and this record: current.
    if (current_ && tables && !tables_.owner_before(tables) && !tables.owner_before(tables_) &&
        records_ == batch.recno - 1 && k_ == formulas.size())
        return;
    // Cleared before the work starts, so if a column raises, the next prepare starts over instead
    // of using half-filled rows.
    current_ = false;
    by_value_.clear();
    latest_outside_.clear();
    records_ = std::max(batch.recno - 1, 0);
    k_ = formulas.size();
    rows_.assign(static_cast<std::size_t>(records_) * k_, 0);
    if (records_ > 0) {
        std::vector<std::int32_t> column(static_cast<std::size_t>(records_));
        for (std::size_t i = 0; i < k_; ++i) {
            formulas[i]->evaluate_many(period_set{1, records_, nullptr}, column.data());
            // Turns columns into rows, so the values of one record lie side by side for the scans
            // below. With k_ = 3, record 2 fills rows_[3..5].
            for (std::size_t r = 0; r < column.size(); ++r) rows_[r * k_ + i] = column[r];
        }
    }
    tables_ = tables;
    current_ = true;
}

const value_records& batch_walk_history::holding(std::int32_t v) const {
    // A value found in no record also keeps its empty entry, so it is scanned for just once. The
    // returned reference survives later insertions into the map but not the next prepare that
    // recomputes.
    const auto [it, added] = by_value_.try_emplace(v);
    if (added) {
        for (std::int32_t r = 1; r <= records_; ++r) {
            const std::int32_t* row = rows_.data() + static_cast<std::size_t>(r - 1) * k_;
            const auto times = static_cast<std::int32_t>(std::count(row, row + k_, v));
            if (times > 0) it->second.add(r, times);
        }
    }
    return it->second;
}

std::int32_t batch_walk_history::latest_outside(std::int32_t lo, std::int32_t hi, std::int32_t r) const {
    // The emptiness test is needed because prepare clears the table but leaves outside_range_ as
    // it was. One range is kept at a time, so alternating between two rebuilds the table at each
    // call.
    if (latest_outside_.empty() || outside_range_ != std::pair{lo, hi}) {
        outside_range_ = {lo, hi};
        latest_outside_.assign(static_cast<std::size_t>(records_) + 1, 0);
        for (std::int32_t q = 1; q <= records_; ++q) {
            const std::int32_t* row = rows_.data() + static_cast<std::size_t>(q - 1) * k_;
            const bool outside = std::any_of(row, row + k_, [&](std::int32_t v) { return v < lo || v > hi; });
            // Carries the last hit forward. If records 2 and 5 of 5 hold an outside value, the
            // slots read 0, 0, 2, 2, 2, 5, and r = 4 gives 2.
            latest_outside_[static_cast<std::size_t>(q)] = outside ? q : latest_outside_[static_cast<std::size_t>(q - 1)];
        }
    }
    return latest_outside_[static_cast<std::size_t>(std::clamp(r, 0, records_))];
}

}  // namespace luvaro
