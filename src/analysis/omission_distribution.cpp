/*
 * Builds the omission grid and the figures beneath it. build_omission_table fixes the column
 * order, fills the rows from the oldest draw on, each from the row before it, and then rearranges
 * the figures of compute_value_stats from value order into column order. Colour zones are worked
 * out separately from that same order, and the width functions measure the finished table, so they
 * come after it.
 */
#include "analysis/omission_distribution.h"

#include <algorithm>

#include "data/draw_text.h"
#include "data/text_routines.h"
#include "indicators/builtin_indicators.h"
#include "indicators/zones.h"
#include "platform/errors.h"

namespace luvaro {

std::vector<value_stat> compute_value_stats(std::span<const std::int32_t> values, std::int32_t lo, std::int32_t hi) {
    if (hi < lo) return {};
    // Widened before subtracting, as hi - lo may not fit 32 bits.
    const std::size_t n = static_cast<std::size_t>(static_cast<std::int64_t>(hi) - lo + 1);
    std::vector<value_stat> stats(n);
    std::vector<std::int64_t> sums(n, 0);
    // -1 stands for a hit just before the area, so a first hit at index 2 has gap 2 - (-1) - 1 =
    // 2.
    std::vector<std::int32_t> previous(n, -1);  // index in the area of the value's last hit
    const std::int32_t size = static_cast<std::int32_t>(values.size());
    for (std::int32_t i = 0; i < size; ++i) {
        const std::int32_t v = values[static_cast<std::size_t>(i)];
        if (v < lo || v > hi) continue;
        const std::size_t k = static_cast<std::size_t>(v - lo);
        // For value 5 in 7, 7, 5, 7, 5 the gaps are 2 and 1: largest 2, average 3 / 2 = 1, last 1.
        const std::int32_t gap = i - previous[k] - 1;
        previous[k] = i;
        value_stat& s = stats[k];
        ++s.occurrences;
        s.largest = std::max(s.largest, gap);
        sums[k] += gap;
        s.last = gap;
    }
    // Draws after a value's last hit enter none of its figures; build_omission_table reports them
    // as current.
    for (std::size_t k = 0; k < n; ++k) {
        value_stat& s = stats[k];
        if (s.occurrences == 0) {
            s.largest = size;
            s.last = 0;
            s.average = 0;
        } else {
            s.average = static_cast<std::int32_t>(sums[k] / s.occurrences);
        }
    }
    return stats;
}

// A range of 0..199 fits, 0..200 does not. A reversed range passes too, so build_omission_table
// tests for that itself.
bool omission_grid_fits(std::int32_t lo, std::int32_t hi) {
    return static_cast<std::int64_t>(hi) - lo + 1 <= omission_grid_value_limit;
}

std::vector<std::int32_t> omission_column_order(int order_item, std::int32_t lo, std::int32_t hi) {
    if (hi < lo) return {};
    // Must run before grouped_value_order, which hands back the order built here.
    build_value_order(static_cast<std::uint8_t>(order_item), lo, hi);
    return grouped_value_order();
}

namespace {
// From item 2 on, the item is itself the divisor. Item 0 must not get here, as it would divide by
// zero; omission_column_zones deals with it first.
std::int32_t order_class(int order_item, std::int32_t v) {
    if (order_item == 1) return is_prime(v) ? 0 : 1;
    const std::int32_t r = v % order_item;
    // Brings negative remainders into 0..order_item - 1: with 3, the value -1 joins the class of
    // 2.
    return r < 0 ? r + order_item : r;
}
}  // namespace

std::vector<std::int32_t> omission_column_zones(int order_item, std::span<const std::int32_t> order,
                                                std::int32_t zones) {
    const std::int32_t n = static_cast<std::int32_t>(order.size());
    std::vector<std::int32_t> out(order.size(), 0);
    if (order_item == 0) {
        if (zones < 1 || n == 0) return out;
        std::vector<std::int32_t> bounds(static_cast<std::size_t>(zones) + 1);
        split_zones(zones, 1, n, bounds);  // zones over the column positions 1..n
        for (std::int32_t p = 1; p <= n; ++p) {
            // Ten columns with bounds 3, 6, 10 give zone 0 to positions 1..3, zone 1 to 4..6 and
            // zone 2 to 7..10. The z < zones test keeps the walk inside bounds.
            std::int32_t z = 1;
            while (z < zones && p > bounds[static_cast<std::size_t>(z)]) ++z;
            out[static_cast<std::size_t>(p - 1)] = z - 1;
        }
        return out;
    }
    // Other orders: a new zone begins wherever the class changes.
    std::int32_t zone = 0;
    // Relies on the order keeping each class together: columns 0, 3, 6, 1, 4 under item 3 get
    // zones 0, 0, 0, 1, 1.
    for (std::int32_t p = 0; p < n; ++p) {
        if (p > 0 && order_class(order_item, order[static_cast<std::size_t>(p)]) !=
                         order_class(order_item, order[static_cast<std::size_t>(p - 1)]))
            ++zone;
        out[static_cast<std::size_t>(p)] = zone;
    }
    return out;
}

omission_table build_omission_table(std::span<const std::int32_t> values, std::int32_t lo, std::int32_t hi,
                                    int order_item) {
    omission_table t;
    // Once past this test hi - lo + 1 is between 1 and 200, so the 32-bit arithmetic below cannot
    // overflow.
    if (hi < lo || !omission_grid_fits(lo, hi)) return t;
    t.order = omission_column_order(order_item, lo, hi);
    const std::size_t n = t.order.size();
    // The inverse of order: from a value to its column, so each hit is found without a search.
    std::vector<std::int32_t> column_of(static_cast<std::size_t>(hi - lo + 1), -1);
    for (std::size_t c = 0; c < n; ++c) column_of[static_cast<std::size_t>(t.order[c] - lo)] = static_cast<std::int32_t>(c);
    t.rows.reserve(values.size());
    for (std::size_t r = 0; r < values.size(); ++r) {
        omission_row row;
        row.value = values[r];
        // A value outside lo..hi keeps hit at -1, and every cell of its row counts as a miss.
        if (row.value >= lo && row.value <= hi) row.hit = column_of[static_cast<std::size_t>(row.value - lo)];
        row.cells.resize(n);
        // For column 5 the draws 7, 7, 5, 7 give cells 1, 2, 5, 1. After a hit the count restarts
        // at 1, because the cell above holds the drawn value and adding to it would give 6.
        for (std::size_t c = 0; c < n; ++c) {
            if (static_cast<std::int32_t>(c) == row.hit)
                row.cells[c] = row.value;
            else if (r == 0 || t.rows[r - 1].value == t.order[c])
                row.cells[c] = 1;
            else
                row.cells[c] = t.rows[r - 1].cells[c] + 1;
        }
        t.rows.push_back(std::move(row));
    }
    const std::vector<value_stat> by_value = compute_value_stats(values, lo, hi);
    t.stats.reserve(n);
    t.current.reserve(n);
    for (std::size_t c = 0; c < n; ++c) {
        // by_value is indexed by value, stats by column, so the column's value picks the entry.
        t.stats.push_back(by_value[static_cast<std::size_t>(t.order[c] - lo)]);
        if (t.rows.empty())
            t.current.push_back(0);
        else
            t.current.push_back(t.rows.back().hit == static_cast<std::int32_t>(c) ? 0 : t.rows.back().cells[c]);
    }
    return t;
}

std::string omission_draw_text(std::span<const std::int32_t> fields, std::int32_t positions, std::int32_t extras) {
    // Field 0 is skipped, and the empty test is needed because subspan(1) of an empty span is
    // undefined.
    return fields.empty() ? std::string() : format_draw(fields.subspan(1), positions, extras);
}

// The -2 and -1 cases serve negative values: -5 % 3 is -2 and belongs with remainder 1, -4 % 3 is
// -1 and belongs with 2. Item 0 and unknown items let every value pass.
bool passes_type_filter(int filter_item, std::int32_t w) {
    switch (filter_item) {
        case 1: return w % 2 != 0;
        case 2: return w % 2 == 0;
        case 3: return is_prime(w);
        case 4: return !is_prime(w);
        case 5: return w % 3 == 0;
        case 6: return w % 3 == 1 || w % 3 == -2;
        case 7: return w % 3 == 2 || w % 3 == -1;
        default: return true;
    }
}

namespace {

std::int32_t printed_length(std::int64_t v) {
    // Starts at 2 for a negative value to count the minus sign: -120 gives 4. In 64 bits even the
    // lowest 32-bit value can be negated.
    std::int32_t n = v < 0 ? 2 : 1;
    for (v = v < 0 ? -v : v; v >= 10; v /= 10) ++n;
    return n;
}

}  // namespace

std::int32_t widest_omission_cell(const omission_table& t) {
    // Starts at 1, so an empty table still yields room for one character.
    std::int32_t widest = 1;
    const auto take = [&widest](std::int64_t v) { widest = std::max(widest, printed_length(v)); };
    for (const std::int32_t v : t.order) take(v);
    for (const omission_row& r : t.rows) {
        take(r.value);
        for (const std::int32_t c : r.cells) take(c);
    }
    for (const value_stat& s : t.stats) {
        take(s.occurrences);
        take(s.largest);
        take(s.average);
        take(s.last);
    }
    for (const std::int32_t c : t.current) take(c);
    return widest;
}

std::int32_t omission_cell_width(std::int32_t chosen, std::int32_t characters, std::int32_t digit_px,
                                 std::int32_t margin) {
    // Three characters of 8 pixels with margin 4 need 32, so a chosen 20 becomes 32 and a chosen
    // 40 stays. The cap of 1000 limits the needed width, not the chosen one.
    const std::int64_t needed = static_cast<std::int64_t>(std::max(characters, 0)) * std::max(digit_px, 0) +
                                2 * static_cast<std::int64_t>(std::max(margin, 0));
    return static_cast<std::int32_t>(std::max<std::int64_t>(chosen, std::min<std::int64_t>(needed, 1000)));
}

}  // namespace luvaro
