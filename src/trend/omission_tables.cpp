/*
 * Turns draws into the cells, statistics and captions of an omission table. Item indexes become
 * 1-based record numbers, working_omission_draws copies those records out of the shared working
 * history, and compute_omission_figures walks the copies downwards, deriving each cell from the
 * one above it, so the draws must arrive oldest first. Row texts and cells choose their numbers
 * through the same predicates and read_value, which keeps the two in agreement. The smaller
 * functions supply column orders, bands, partition counts and click marks.
 */
#include "trend/omission_tables.h"

#include <algorithm>
#include <charconv>

#include "analysis/omission_distribution.h"
#include "data/data_globals.h"
#include "indicators/zones.h"
#include "platform/errors.h"

namespace luvaro {

std::string digit_omission_caption(std::int32_t main_max) { return main_max > 9 ? "尾数遗漏图表" : "遗漏图表"; }


namespace {

bool reads_mains(omission_numbers w) { return w != omission_numbers::extras; }
bool reads_extras(omission_numbers w) {
    return w == omission_numbers::extras || w == omission_numbers::digits_with_extras ||
           w == omission_numbers::mains_with_extras;
}
bool reads_digits(omission_numbers w) {
    return w == omission_numbers::digits || w == omission_numbers::digits_with_extras;
}

// The remainder in C++ takes the sign of the dividend, so -3 gives -3 and is lifted to 7; 16 gives
// 6.
std::int32_t read_value(std::int32_t n, bool digits) {
    if (!digits) return n;
    const std::int32_t d = n % 10;
    return d < 0 ? d + 10 : d;
}

}  // namespace

// With mains 4 and 16 and extra 8, mains_with_extras gives "4 16 | 8," and digits_with_extras
// gives "4 6 | 8 ". Extras read alone get neither bar nor comma.
std::string omission_row_text(const omission_draw& d, omission_numbers what) {
    const bool digits = reads_digits(what);
    std::string text;
    if (reads_mains(what))
        for (const std::int32_t n : d.mains) text += std::to_string(read_value(n, digits)) + ' ';
    if (reads_extras(what)) {
        const bool after_mains = reads_mains(what);
        if (after_mains) text += "| ";
        const char end = after_mains && !digits ? ',' : ' ';
        for (const std::int32_t n : d.extras) text += std::to_string(read_value(n, digits)) + end;
    }
    return text;
}

omission_figures compute_omission_figures(std::span<const omission_draw> draws, std::span<const std::int32_t> columns,
                                          omission_numbers what) {
    omission_figures f;
    const std::size_t nc = columns.size();
    const bool digits = reads_digits(what);
    f.columns.assign(columns.begin(), columns.end());
    f.stats.assign(nc, omission_stat{});
    f.issues.reserve(draws.size());
    f.texts.reserve(draws.size());
    f.cells.reserve(draws.size());
    std::vector<std::int64_t> sums(nc, 0);
    // -1 marks a column without a completed run. 0 cannot serve, because a number drawn in two
    // successive rows completes a run of length 0.
    std::vector<std::int32_t> longest(nc, -1);
    for (std::size_t r = 0; r < draws.size(); ++r) {
        const omission_draw& d = draws[r];
        f.issues.push_back(d.issue);
        f.texts.push_back(omission_row_text(d, what));
        std::vector<omission_cell> row(nc);
        for (std::size_t c = 0; c < nc; ++c) {
            const std::int32_t v = columns[c];
            omission_cell& cell = row[c];
            std::int32_t copies = 0;
            if (reads_mains(what))
                for (const std::int32_t n : d.mains) copies += read_value(n, digits) == v;
            if (reads_extras(what))
                for (const std::int32_t n : d.extras)
                    if (read_value(n, digits) == v) {
                        ++copies;
                        cell.extra = true;
                    }
            // Only the stored count is capped to fit its byte; the test for an appearance below
            // uses the full count.
            cell.copies = static_cast<std::uint8_t>(std::min(copies, 255));
            const omission_cell* above = r > 0 ? &f.cells[r - 1][c] : nullptr;
            if (copies > 0) {
                cell.omission = 0;
                omission_stat& s = f.stats[c];
                ++s.appearances;
                // The first row has nothing above it, so an appearance there is counted but adds
                // no gap. A number drawn in rows 1, 4 and 5 of five has 3 appearances and gaps 2
                // and 0, hence longest 2, last 0 and average 2 / 3 = 0.
                if (above) {
                    const std::int32_t gap = above->omission;  // 0 when drawn just before
                    s.last = gap;
                    sums[c] += gap;
                    longest[c] = std::max(longest[c], gap);
                }
            } else {
                // Counting starts at 1 both in the first row and right after a drawn cell,
                // whatever preceded the range.
                cell.omission = above && above->omission > 0 ? above->omission + 1 : 1;
            }
        }
        f.cells.push_back(std::move(row));
    }
    const auto rows = static_cast<std::int32_t>(draws.size());
    for (std::size_t c = 0; c < nc; ++c) {
        omission_stat& s = f.stats[c];
        // A completed run implies at least one appearance, so the division below cannot meet a
        // zero divisor.
        s.completed = longest[c] >= 0;
        if (!s.completed) {
            s.longest = rows;
            s.last = 0;
            s.average = 0;
        } else {
            s.longest = longest[c];
            s.average = static_cast<std::int32_t>(sums[c] / s.appearances);
        }
        s.current = f.cells.empty() ? 0 : f.cells.back()[c].omission;
    }
    return f;
}

std::vector<omission_draw> working_omission_draws(std::int32_t first, std::int32_t last) {
    // Order matters: the ends are swapped before they are clipped, so an empty result means that
    // no record lies in the range. Records 12..15 of a history of 10 clip to 12..10 and give no
    // draws.
    if (last < first) std::swap(first, last);
    first = std::max(first, 1);
    last = std::min(last, working_draw_data.RecordCount());
    std::vector<omission_draw> out;
    if (last < first) return out;
    out.reserve(static_cast<std::size_t>(last - first + 1));
    // Field 0 holds the issue, so mains and extras together may take at most draw_field_count - 1
    // fields; the clamps keep the iterator ranges below inside the record. std::clamp needs an
    // upper bound of at least 0, so seven mains require draw_field_count to be 8 or more.
    const int mains = std::clamp(position_count, 0, 7);
    const int extras = std::clamp(extra_count, 0, draw_field_count - 1 - mains);
    for (std::int32_t r = first; r <= last; ++r) {
        const auto& fields = working_draw_data.Record(r).fields;
        omission_draw d;
        d.issue = fields[0];
        d.mains.assign(fields.begin() + 1, fields.begin() + 1 + mains);
        d.extras.assign(fields.begin() + 1 + mains, fields.begin() + 1 + mains + extras);
        out.push_back(std::move(d));
    }
    return out;
}

omission_records omission_record_range(std::int32_t from_item, std::int32_t to_item) {
    // Items 4 and 0 become records 1..5. No upper limit is checked here; working_omission_draws
    // clips to the history.
    if (to_item < from_item) std::swap(from_item, to_item);
    return {from_item + 1, to_item + 1};
}

omission_stat extra_table_stat(const omission_stat& s) {
    omission_stat out = s;
    // Replaces the row count and zeros that compute_omission_figures stores for such a column;
    // appearances and current stay as they are.
    if (!s.completed) out.longest = out.average = out.last = extra_no_run_mark;
    return out;
}

std::vector<std::int32_t> omission_order(int order_item, std::int32_t lo, std::int32_t hi) {
    if (order_item < 0 || order_item >= omission_order_items) throw range_error("号码排列方式 " + std::to_string(order_item) + " 超出范围");
    return omission_column_order(order_item, lo, hi);
}

std::vector<std::int32_t> omission_bands(int order_item, std::span<const std::int32_t> columns, std::int32_t zones) {
    // The zone count is checked for order 0 only; under the other orders it is passed on
    // unchecked.
    if (order_item == 0 && (zones < min_zone_count || zones > max_zone_count))
        throw range_error("分区个数 " + std::to_string(zones) + " 超出范围");
    std::vector<std::int32_t> bands = omission_column_zones(order_item, columns, zones);
    for (std::int32_t& b : bands) ++b;
    return bands;
}

std::int32_t partition_count(std::string_view text) {
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Parsing must use up the whole text: "5x" stops early, while an empty or overflowing text
    // sets ec, and each of these yields 0.
    if (ec != std::errc{} || end != text.data() + text.size()) return 0;
    return n >= min_zone_count && n <= max_zone_count ? n : 0;
}

// A mark above 3 also returns to 0.
std::uint8_t next_digit_mark(std::uint8_t mark) { return mark >= 3 ? 0 : static_cast<std::uint8_t>(mark + 1); }

int copies_sprite(std::uint8_t copies) { return copies <= 1 ? 0 : copies == 2 ? 1 : 2; }

}  // namespace luvaro
