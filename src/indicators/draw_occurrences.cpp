/*
 * Keeps, for each value, an ascending list of the records that hold it, and answers both queries
 * by binary search in those lists. Each query calls refresh() first, which compares the stored
 * position count, record count and change stamp with the live table and rereads only what lies
 * behind the unchanged front.
 */
#include "indicators/draw_occurrences.h"

#include <algorithm>

#include "data/data_globals.h"
#include "platform/checked_int.h"

namespace luvaro {
namespace {

constexpr int max_positions = 7;

}  // namespace

void draw_occurrences::refresh() {
    check_index(position_count, 0, max_positions);
    const std::int32_t p = position_count;
    const std::int32_t n = working_draw_data.RecordCount();
    if (built_ && positions_ == p && count_ == n && since_ == t_s_dm::ChangeStamp()) return;

    // the records before the first one changed since the last read stay as listed
    std::int32_t keep = built_ && positions_ == p ? std::min(count_, n) : 0;
    // The earliest change among the fields decides: first changes at records 90 and 75 leave keep
    // at 74.
    for (int k = 1; k <= p && keep > 0; ++k)
        keep = std::min(keep, working_draw_data.FirstChangedSince(k, since_) - 1);
    // Must follow the loop above, which still needs the stamp of the previous read.
    since_ = t_s_dm::ChangeStamp();
    if (keep == 0) {
        records_.clear();
    } else {
        for (auto& entry : records_) {
            std::vector<std::int32_t>& list = entry.second;
            while (!list.empty() && list.back() > keep) list.pop_back();
        }
    }
    for (std::int32_t r = keep + 1; r <= n; ++r) {
        const draw_record& d = working_draw_data.Record(r);
        for (int k = 1; k <= p; ++k) {
            const std::int32_t x = d.fields[static_cast<std::size_t>(k)];
            std::vector<std::int32_t>& list = records_[kind_ == key_kind::tail ? x % 10 : x];
            // Numbers 12 and 22 share tail 2; r only grows, so a look at the last entry keeps the
            // record from being listed twice.
            if (list.empty() || list.back() != r) list.push_back(r);
        }
    }
    positions_ = p;
    count_ = n;
    built_ = true;
}

std::int32_t draw_occurrences::latest_at_or_before(std::int32_t v, std::int32_t r) {
    refresh();
    const auto it = records_.find(v);
    if (it == records_.end()) return 0;
    const std::vector<std::int32_t>& list = it->second;
    const auto after = std::upper_bound(list.begin(), list.end(), r);
    return after == list.begin() ? 0 : *(after - 1);
}

bool draw_occurrences::any_outside(std::int32_t lo, std::int32_t hi, std::int32_t first, std::int32_t last) {
    refresh();
    if (first > last) return false;
    for (const auto& [v, list] : records_) {
        if (v >= lo && v <= hi) continue;
        const auto at = std::lower_bound(list.begin(), list.end(), first);
        if (at != list.end() && *at <= last) return true;
    }
    return false;
}

}  // namespace luvaro
