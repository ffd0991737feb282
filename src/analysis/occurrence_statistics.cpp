/*
 * Reduces a range of the working draws to counts a page can draw. A record_window is made first,
 * window_values turns it into a plain list of one column's values, and that list feeds either
 * tally_values and then order_slots, or count_items. The shared working_draw_data is read by
 * issue_window and window_values, while the counting works on the list alone. The zone texts and
 * the zone classes of count_items take their limits from the same zone_bounds, so what is printed
 * matches what is counted.
 */
#include "analysis/occurrence_statistics.h"

#include <algorithm>

#include "data/data_globals.h"
#include "data/draw_import.h"
#include "data/draw_table.h"
#include "indicators/builtin_indicators.h"
#include "indicators/zones.h"
#include "platform/checked_int.h"
#include "platform/errors.h"

namespace luvaro {

record_window recent_window(std::int32_t record_count, std::int32_t n) {
    // {1, 0} is the empty window: its size() is 0 and window_values returns nothing for it.
    if (record_count <= 0 || n <= 0) return {1, 0};
    // Both ends are included, hence the + 1: the 30 newest of 100 records are 71..100. With n
    // above the record count the start stays at 1.
    return {std::max<std::int32_t>(1, record_count - n + 1), record_count};
}

// The ends are taken as given; window_values clips them to the records there are.
record_window custom_window(std::int32_t from_record, std::int32_t to_record) {
    return {from_record, to_record};
}

record_window issue_window(std::int32_t from_issue, std::int32_t to_issue) {
    const std::int32_t from = find_issue(working_draw_data, from_issue);
    const std::int32_t to = find_issue(working_draw_data, to_issue);
    // A from of 0 must not go on: window_values would raise it to 1 and count from the first
    // record.
    if (from == 0 || to == 0) return {1, 0};
    return custom_window(from, to);
}

std::vector<std::int32_t> window_values(int column, record_window window) {
    check_index(column, 0, draw_field_count - 1);
    const std::int32_t count = working_draw_data.RecordCount();
    // Clipped to existing records: 95..120 of 100 records reads 95..100.
    const std::int32_t first = std::max<std::int32_t>(window.first, 1);
    const std::int32_t last = std::min(window.last, count);
    std::vector<std::int32_t> out;
    if (last < first) return out;
    // Needs the empty test above: a negative length cast to size_t would ask for an enormous
    // block.
    out.reserve(static_cast<std::size_t>(last - first + 1));
    for (std::int32_t r = first; r <= last; ++r)
        out.push_back(working_draw_data.Record(r).fields[static_cast<std::size_t>(column)]);
    return out;
}

std::vector<tally_slot> tally_values(std::span<const std::int32_t> values) {
    std::vector<tally_slot> slots(tally_slot_count);
    // Each slot carries its value because order_slots moves slots, after which the index no longer
    // tells it.
    for (std::int32_t i = 0; i < tally_slot_count; ++i) slots[static_cast<std::size_t>(i)].value = i;
    for (const std::int32_t v : values)
        if (v >= 0 && v < tally_slot_count) ++slots[static_cast<std::size_t>(v)].count;
    return slots;
}

// The regular order leaves the slots as they stand and does not undo an earlier sort, so it shows
// value order only on a table fresh from tally_values.
void order_slots(std::vector<tally_slot>& slots, std::int32_t lo, std::int32_t hi, tally_order order) {
    if (order == tally_order::regular) return;
    lo = std::max<std::int32_t>(lo, 0);
    hi = std::min<std::int32_t>(hi, static_cast<std::int32_t>(slots.size()) - 1);
    // Also catches an empty table, where hi is now -1, before iterators are formed.
    if (hi <= lo) return;
    const auto begin = slots.begin() + lo;
    const auto end = slots.begin() + hi + 1;
    // Stable: equal counts keep their order, as a bubble sort of neighbours would.
    if (order == tally_order::ascending)
        std::stable_sort(begin, end, [](const tally_slot& a, const tally_slot& b) { return a.count < b.count; });
    else
        std::stable_sort(begin, end, [](const tally_slot& a, const tally_slot& b) { return a.count > b.count; });
}

std::vector<std::int32_t> zone_bounds(std::int32_t lo, std::int32_t hi, std::int32_t zones) {
    // Tested before the allocation, where a negative count would become a huge size.
    if (zones < 1) throw range_error("分区数无效");
    std::vector<std::int32_t> bounds(static_cast<std::size_t>(zones) + 1);
    split_zones(zones, lo, hi, bounds);
    return bounds;
}

// The split first fixes the class range and its labels, so classes without a hit still appear with
// count 0; a single pass over the values then counts.
item_counts count_items(std::span<const std::int32_t> values, item_split split, std::int32_t parts,
                        std::int32_t lo, std::int32_t hi) {
    item_counts out;
    std::vector<std::int32_t> bounds;
    switch (split) {
        case item_split::odd_even:
        case item_split::prime_composite:
            out.first = 0;
            out.last = 1;
            break;
        case item_split::remainder:
            if (parts < 1) throw range_error("除数无效");
            out.first = 0;
            // With a divisor of 150 the classes stop at 100, and remainders 101..149 are dropped
            // by the range test at the end.
            out.last = std::min(parts - 1, item_class_limit);
            break;
        case item_split::zones:
            out.first = 1;
            out.last = std::min(parts, item_class_limit);
            // Cut for all parts, even those beyond the class limit, so the shown zones keep their
            // true width. It also throws for parts below 1, before the class count is worked out.
            bounds = zone_bounds(lo, hi, parts);
            break;
    }
    const std::size_t n = static_cast<std::size_t>(out.last - out.first + 1);
    out.counts.assign(n, 0);
    for (std::int32_t i = out.first; i <= out.last; ++i) {
        switch (split) {
            case item_split::odd_even: out.labels.push_back(i == 0 ? "奇" : "偶"); break;
            case item_split::prime_composite: out.labels.push_back(i == 0 ? "质" : "合"); break;
            case item_split::zones: out.labels.push_back(std::to_string(i).append("区")); break;
            case item_split::remainder: out.labels.push_back(std::string("余").append(std::to_string(i))); break;
        }
    }
    for (const std::int32_t v : values) {
        std::int32_t c = -1;
        switch (split) {
            // Compared with 0 rather than 1, since -3 % 2 is -1 in C++.
            case item_split::odd_even: c = (v % 2 != 0) ? 0 : 1; break;
            case item_split::prime_composite: c = is_prime(v) ? 0 : 1; break;
            // With divisor 3, -7 gives -1 and is dropped, but -6 gives 0 and counts in class 0.
            case item_split::remainder: c = v % parts; break;  // negative for a negative value: not counted
            case item_split::zones:
                // The first upper bound that v does not exceed decides, so a value below lo lands
                // in zone 1 and one above the last bound leaves c at -1.
                for (std::int32_t k = 1; k <= parts; ++k)
                    if (v <= bounds[static_cast<std::size_t>(k)]) {
                        c = k;
                        break;
                    }
                break;
        }
        // Zones start at 1, so the class index is shifted by first to reach its counter.
        if (c >= out.first && c <= out.last) ++out.counts[static_cast<std::size_t>(c - out.first)];
    }
    return out;
}

std::string zone_line(std::int32_t lo, std::int32_t hi, std::int32_t zones) {
    const std::vector<std::int32_t> b = zone_bounds(lo, hi, zones);
    std::string line;
    for (std::int32_t k = 1; k <= zones; ++k) {
        // Zone 1 starts at lo itself, the others one past the bound before: 0..9 in 3 zones has
        // upper bounds 2, 5, 9, so zone 2 starts at 3.
        const std::int32_t first = k == 1 ? lo : b[static_cast<std::size_t>(k - 1)] + 1;
        line.append("第").append(std::to_string(k)).append("分区<").append(std::to_string(first));
        line.append("..").append(std::to_string(b[static_cast<std::size_t>(k)])).append(">;  ");
    }
    return line;
}

std::string zone_dialog_text(std::int32_t lo, std::int32_t hi, std::int32_t only_zones) {
    std::string text;
    // Zero or a negative only_zones means every count from 2 to 15; otherwise both ends are equal
    // and one block is written.
    const std::int32_t first = only_zones > 0 ? only_zones : 2;
    const std::int32_t last = only_zones > 0 ? only_zones : 15;
    for (std::int32_t z = first; z <= last; ++z) {
        text.append("(").append(std::to_string(z)).append("分区的分区设定)\n");
        text.append(zone_line(lo, hi, z)).append("\n\n");
    }
    return text;
}

// Expects wanted from top to bottom. One sweep pushes labels down, a second pushes them up from
// the bottom. With gap 10 in 0..40, the heights 10, 35, 38 become 10, 35, 45 and then 10, 30, 40.
std::vector<std::int32_t> spread_labels(const std::vector<std::int32_t>& wanted, std::int32_t gap, std::int32_t top,
                                        std::int32_t bottom) {
    std::vector<std::int32_t> y = wanted;
    const std::size_t n = y.size();
    if (n == 0) return y;
    bottom = std::max(bottom, top);
    // Five labels at gap 30 need 120, so in 0..100 they are placed at 0, 25, 50, 75, 100.
    if (top + static_cast<std::int64_t>(gap) * static_cast<std::int64_t>(n - 1) > bottom) {
        // no room at that gap: evenly over the whole height
        for (std::size_t i = 0; i < n; ++i)
            y[i] = n == 1 ? std::clamp(y[i], top, bottom)
                          : static_cast<std::int32_t>(top + static_cast<std::int64_t>(bottom - top) *
                                                                static_cast<std::int64_t>(i) /
                                                                static_cast<std::int64_t>(n - 1));
        return y;
    }
    // downwards: each label at least gap below the one above it, none above the top
    y[0] = std::max(y[0], top);
    for (std::size_t i = 1; i < n; ++i) y[i] = std::max(y[i], y[i - 1] + gap);
    // the last one back inside, pushing the ones above it up (they fit, so
    // the first stays at or below the top)
    if (y[n - 1] > bottom) {
        y[n - 1] = bottom;
        // The decrement inside the test visits n - 2 down to 0 without the unsigned index wrapping
        // in the body.
        for (std::size_t i = n - 1; i-- > 0;) y[i] = std::min(y[i], y[i + 1] - gap);
    }
    return y;
}

}  // namespace luvaro
