/*
 * Counts how often each number was drawn in a window of the working history, adds its omission at
 * the window's end, and paints both as bars. Box texts become a count_range through near_range or
 * issue_range; count_numbers fills the statistics from it, number_bars picks one order, and
 * paint_number_chart draws the result. A range is held as its last record and a number of draws
 * going back from there. Counting moves the cursor of the shared working_draw_data and puts it
 * back. Unreadable text, unknown issues and numbers outside the slots end in exceptions.
 */
#include "analysis/number_counts.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "analysis/count_charts.h"
#include "controls/chart_painters.h"
#include "data/data_globals.h"
#include "data/draw_import.h"
#include "data/text_routines.h"
#include "indicators/number_statistics.h"
#include "platform/errors.h"
#include "platform/typed_number.h"

namespace luvaro {

namespace {

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// The number of a box, or convert_error with the box's own message.
std::int32_t box_number(std::string_view box, std::string_view text, std::int64_t lo) {
    const auto v = read_typed_number(box, text, lo);
    if (!v) throw convert_error(v.error());
    return *v;
}

// Numbers serve directly as indexes into arrays of numstat_slots, so a value from the settings or
// a draw passes here before it is used as one.
void check_slot(std::int32_t n) {
    if (n < 0 || n >= numstat_slots) throw range_error("号码 " + std::to_string(n) + " 超出范围 0..49");
}

// Puts the cursor back on the issue it stood on, wherever the work left it.
class issue_guard {
public:
    issue_guard() {
        // The issue is remembered rather than the record number, so the cursor finds its draw even
        // if records have shifted. The bare position is kept only when no record is under the
        // cursor.
        if (working_draw_data.RecordCount() > 0 && working_draw_data.RecNo() > 0) issue_ = working_draw_data.FieldValue(0);
        else recno_ = working_draw_data.RecNo();
    }
    ~issue_guard() {
        if (issue_) {
            const std::int32_t r = find_issue(working_draw_data, *issue_);
            // find_issue gives 0 for an issue that is gone; the cursor then stays where the work
            // left it.
            if (r > 0) working_draw_data.SetRecNo(r);
        } else if (recno_ > 0) {
            working_draw_data.SetRecNo(recno_);
        }
    }
    issue_guard(const issue_guard&) = delete;
    issue_guard& operator=(const issue_guard&) = delete;

private:
    std::optional<std::int32_t> issue_;
    std::int32_t recno_ = 0;
};

}  // namespace

std::optional<count_range> near_range(std::string_view text) {
    const std::int32_t count = working_draw_data.RecordCount();
    const std::string t = trimmed(text);
    // a count below 1 counts no draw at all
    const std::int32_t n = t == "所有" ? count : box_number(near_count_box, t, 1);
    // The text is read before this test, so a bad entry throws even when the history is empty.
    if (count <= 0) return std::nullopt;
    // n may exceed the number of records; count_numbers stops at record 1.
    return count_range{count, n};
}

std::int32_t issue_record(std::string_view box, std::string_view text) {
    // The lowest 32-bit value as bound leaves the issue without a lower limit of its own; the
    // lookup below decides whether it exists.
    const std::int32_t issue = box_number(box, text, std::numeric_limits<std::int32_t>::min());
    const std::int32_t r = find_issue(working_draw_data, issue);
    if (r == 0) throw range_error(std::string(box) + "：期号 " + std::to_string(issue) + " 不在历史数据中");
    return r;
}

count_range issue_range(std::string_view from_text, std::string_view to_text) {
    const std::int32_t from = issue_record(from_issue_box, from_text);
    const std::int32_t to = issue_record(to_issue_box, to_text);
    if (to < from)
        throw range_error(std::string(to_issue_box) + "（" + trimmed(to_text) + "）在" + std::string(from_issue_box) +
                          "（" + trimmed(from_text) + "）之前，请重新输入。");
    // Both ends count: records 10 to 14 give end 14 and 5 draws, and the same issue in both boxes
    // gives one draw.
    return {to, to - from + 1};
}

const std::array<tnumstat, numstat_slots>& number_counts::ordered(number_order order) const {
    switch (order) {
        case number_order::by_appearances: return by_appearances;
        case number_order::by_omission: return by_omission;
        default: return by_number;
    }
}

// Sorts the slots lo..hi ascending by key and leaves the others alone; passes repeat until one
// swaps nothing. Keys 3, 1, 2 become 1, 3, 2 after the first pass and 1, 2, 3 after the second.
void sort_numstats(std::array<tnumstat, numstat_slots>& stats, std::int32_t lo, std::int32_t hi,
                   std::uint16_t tnumstat::* key) {
    // From the top down: a neighbour moves down only when it is strictly
    // smaller, so equal values keep their ascending number order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::int32_t i = hi; i > lo; --i) {
            auto& upper = stats[static_cast<std::size_t>(i)];
            auto& lower = stats[static_cast<std::size_t>(i - 1)];
            if (upper.*key < lower.*key) {
                std::swap(upper, lower);
                swapped = true;
            }
        }
    }
}

number_counts count_numbers(count_range range) {
    check_slot(main_min);
    check_slot(main_max);
    number_counts out;
    out.lo = main_min;
    out.hi = main_max;
    // Each slot carries its number, since after sorting the index no longer tells it.
    for (std::int32_t n = out.lo; n <= out.hi; ++n) out.by_number[static_cast<std::size_t>(n)].number = static_cast<std::uint8_t>(n);
    const std::int32_t count = working_draw_data.RecordCount();
    if (count == 0 || range.end_record < 1 || range.end_record > count) return out;
    if (position_count < 1 || position_count >= draw_field_count) throw range_error("位数超出范围");

    // Must stand before the cursor is moved below; as a destructor does the work, the cursor is
    // also restored when check_slot throws.
    const issue_guard keep;
    // End 14 with 5 draws starts at record 10; end 3 with 100 draws would start at -96 and is
    // raised to 1.
    const std::int32_t first = std::max<std::int32_t>(1, range.end_record - std::max(range.draws, 0) + 1);
    if (range.draws > 0) {
        for (std::int32_t r = range.end_record; r >= first; --r) {
            const draw_record& d = working_draw_data.Record(r);
            for (std::int32_t p = 1; p <= position_count; ++p) {
                const std::int32_t v = d.fields[static_cast<std::size_t>(p)];
                // A value without a slot aborts the whole count, while one that has a slot but
                // lies outside lo..hi is merely skipped.
                check_slot(v);
                if (v < out.lo || v > out.hi) continue;
                auto& a = out.by_number[static_cast<std::size_t>(v)].appearances;
                // Stops at the 16-bit maximum instead of wrapping round to 0.
                if (a < 0xFFFF) ++a;
            }
        }
    }
    // number_omissions is given no record, so the cursor has to stand on the end record before the
    // call. This happens even for a range of no draws.
    working_draw_data.SetRecNo(range.end_record);
    std::array<std::uint8_t, numstat_slots> row{};
    number_omissions(row);
    for (std::int32_t n = out.lo; n <= out.hi; ++n)
        out.by_number[static_cast<std::size_t>(n)].omission = row[static_cast<std::size_t>(n)];
    // The copies are taken only once both figures are filled in, so every order carries the same
    // data.
    out.by_appearances = out.by_number;
    out.by_omission = out.by_number;
    sort_numstats(out.by_appearances, out.lo, out.hi, &tnumstat::appearances);
    sort_numstats(out.by_omission, out.lo, out.hi, &tnumstat::omission);
    return out;
}

std::string number_label(std::int32_t number, bool lotto) {
    return lotto ? format_two_digits(number) : std::to_string(number);
}

std::vector<number_bar> number_bars(const number_counts& counts, number_order order, bool lotto) {
    std::vector<number_bar> out;
    const auto& stats = counts.ordered(order);
    // o is a position in the chosen order, not a number; the label comes from the entry's own
    // number.
    for (std::int32_t o = counts.lo; o <= counts.hi; ++o) {
        const tnumstat& s = stats[static_cast<std::size_t>(o)];
        out.push_back({number_label(s.number, lotto), s.appearances, s.omission});
    }
    return out;
}

void paint_number_chart(canvas& c, rect_i area, const std::vector<number_bar>& bars, const number_chart_look& look) {
    // Cleared before the early returns, so an empty or too small chart leaves a white area.
    c.fill_rect(area, colour_white);
    if (bars.empty()) return;
    const std::int32_t text_h = std::max<std::int32_t>(c.text_height("0"), 8);
    std::int32_t top = 0, total_a = 0, total_o = 0;
    for (const number_bar& b : bars) {
        if (look.show_appearances) top = std::max(top, b.appearances);
        if (look.show_omissions) top = std::max(top, b.omission);
        total_a += b.appearances;
        total_o += b.omission;
    }
    const std::int32_t n = static_cast<std::int32_t>(bars.size());
    const rect_i plot{area.left + 48, area.top + 2 * text_h + 8, area.right - 16, area.bottom - 2 * text_h - 6};
    // Fewer pixels than numbers would make step 0 and put all bars on one spot.
    if (plot.right - plot.left < n || plot.bottom - plot.top < 10) return;
    const std::int32_t step = (plot.right - plot.left) / n;
    const std::int32_t depth = look.three_d ? std::clamp<std::int32_t>(step / 8, 2, 8) : 0;
    // The box gives up depth pixels at the top and right, leaving room for the slanted faces of
    // the bars.
    const rect_i box{plot.left, plot.top + depth, plot.right - depth, plot.bottom};
    const std::int32_t h = box.bottom - box.top;
    // At least 1, so the division in bar holds when every value is 0 or both series are hidden.
    const std::int32_t scale = std::max(top, 1);
    // both bars of a number take half of its slot
    const std::int32_t bar_w = std::max<std::int32_t>(step / 4, 1);

    paint_bar_axes(c, box, depth, scale, text_h);
    struct mark_at {
        std::string text;
        std::int32_t x = 0, y = 0;
        bool shown = false;
    };
    auto bar = [&](std::int32_t x, std::int32_t value, std::int32_t total, colour_t colour) {
        // With h 200, scale 50 and value 20 the bar rises 80 pixels; multiplying first keeps the
        // integer division from losing the fraction.
        const std::int32_t y = box.bottom - h * value / scale;
        if (value > 0) {
            paint_bar(c, x, y, bar_w, box.bottom, depth, colour);
        }
        mark_at m{count_mark(value, total, look.percent)};
        // At step 20 bar_w is 5, so a mark up to 15 pixels wide is shown; from step 24 on every
        // mark is.
        m.shown = c.text_width(m.text) <= step / 2 + bar_w || step >= 24;
        m.x = x + bar_w / 2 + depth / 2 - c.text_width(m.text) / 2;
        m.y = y - depth - text_h - 1;
        return m;
    };
    // Texts are gathered here and drawn after the loop, so no later bar paints over them.
    std::vector<axis_label> appearance_marks, omission_marks, labels;
    for (std::int32_t i = 0; i < n; ++i) {
        const number_bar& b = bars[static_cast<std::size_t>(i)];
        const std::int32_t left = box.left + i * step + step / 4;
        mark_at a, o;
        if (look.show_appearances) a = bar(left, b.appearances, total_a, appearance_colour);
        if (look.show_omissions) o = bar(left + bar_w, b.omission, total_o, omission_colour);
        // Bars of about the same height put their marks side by side, closer
        // than the marks are wide: the taller bar's mark goes one line up.
        if (a.shown && o.shown && a.x + c.text_width(a.text) + 2 > o.x && std::abs(a.y - o.y) <= text_h) {
            // Smaller y is higher on the canvas. With marks at 100 and 104 and a text height of
            // 12, the one at 100 moves to 87.
            mark_at& upper = o.y < a.y ? o : a;
            upper.y = std::min(a.y, o.y) - text_h - 1;
        }
        if (a.shown) appearance_marks.push_back({a.x, a.y, a.text});
        if (o.shown) omission_marks.push_back({o.x, o.y, o.text});
        // Centred on the line where the two bars of the slot meet.
        labels.push_back({left + bar_w - c.text_width(b.label) / 2, box.bottom + 4, b.label});
    }
    draw_axis_labels(c, appearance_marks);
    draw_axis_labels(c, omission_marks);
    draw_axis_labels(c, labels);
}

}  // namespace luvaro
