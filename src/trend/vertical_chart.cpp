/*
 * Turns a chart definition into a picture in two stages. Refreshing evaluates each item's formulas
 * over a range of records and derives from the values where each column was hit and its
 * statistics; drawing lays these results out in grid cells, adds balls, omissions, bars and
 * polylines, and paints the grid. The stages share the working history and the item definitions
 * that the refresh copies into the grid, matched to the chart's items by index, so a refresh must
 * come before a draw. A draw can be repeated without recomputing the values. It also records each
 * item's columns, which the lookup by clicked column relies on.
 */
#include "trend/vertical_chart.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <limits>

#include "analysis/value_column.h"  // issue_label
#include "data/data_globals.h"
#include "data/draw_import.h"
#include "data/draw_text.h"
#include "indicators/attribute_kinds.h"
#include "indicators/builtin_indicators.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_codes.h"
#include "indicators/indicator_globals.h"
#include "indicators/period_statistics.h"

namespace luvaro {

// The highest class number of a feature style: styles 1 to 5 have classes 0 and 1, the others 0 to
// 2. Column counts, hit lists and the clamp in feature_class all build on it.
std::int32_t feature_top(std::uint8_t tz_style) { return tz_style >= 1 && tz_style <= 5 ? 1 : 2; }

// Wraps x into 0..n-1. The C++ remainder takes the sign of x, so a negative one is lifted by n: x
// = -1 with n = 3 gives 2. An n of zero or less gives 0 instead of dividing by zero.
std::int32_t colour_index(std::int64_t x, std::int32_t n) {
    if (n <= 0) return 0;
    const std::int64_t r = x % n;
    return static_cast<std::int32_t>(r < 0 ? r + n : r);
}

// Maps a value to its class; p and p2 are the item's values one and two records earlier. A style
// outside 1..11 returns v unchanged and unclamped.
std::int32_t feature_class(std::uint8_t tz_style, std::int32_t v, std::int32_t p, std::int32_t p2) {
    // Taken in 64 bits so that two values far apart cannot overflow the subtraction.
    const std::int64_t diff = std::int64_t{v} - p;
    std::int32_t c = 0;
    switch (tz_style) {
        // Compares with 0 rather than 1 because a negative odd number has the remainder -1.
        case 1: c = v % 2 != 0 ? 0 : 1; break;
        case 2: c = is_prime(v) ? 0 : 1; break;
        case 3: c = v % 10 <= 4 ? 1 : 0; break;
        case 4: c = tail_yinyang_class(v) == 0 ? 1 : 0; break;
        // A repeated value counts with the falling ones: after 7, both 7 and 6 give 1, while 8
        // gives 0.
        case 5: c = p >= v ? 1 : 0; break;
        case 6: c = colour_index(v, 3); break;
        case 7: {
            const std::int32_t t = v % 10;
            // Last digits 0 to 2 give class 2, 3 to 5 class 1 and 6 to 9 class 0.
            c = t <= 2 ? 2 : t <= 5 ? 1 : 0;
            break;
        }
        // After a 5, another 5 gives 2, a neighbour 4 or 6 gives 0 and anything else 1.
        case 8: c = v == p ? 2 : (diff == 1 || diff == -1) ? 0 : 1; break;
        // The previous value is tested first, so a v equal to both p and p2 gives 0.
        case 9: c = v == p ? 0 : v == p2 ? 1 : 2; break;
        case 10: c = v > p ? 0 : v == p ? 1 : 2; break;
        case 11: c = v; break;
        default: return v;
    }
    // The class is used as an index into columns and class names, so it must stay within
    // 0..feature_top; style 11 passes v straight through and depends on this clamp.
    return std::clamp(c, 0, feature_top(tz_style));
}

// Splits at backslashes and blanks. Runs of separators produce no empty words, so a word's index
// counts only real words.
std::vector<std::string> vertical_words(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : text) {
        if (ch == '\\' || ch == ' ') {
            if (!cur.empty()) out.push_back(std::move(cur));
            // A moved-from string has an unspecified content, so it is emptied before the next
            // word is collected.
            cur.clear();
        } else {
            cur.push_back(ch);
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

namespace {

bool has_feature(const titem_data_info& item) { return item.tz_style >= 1 && item.tz_style <= 11; }

std::vector<std::string> split_words(const std::string& text) { return vertical_words(text); }

// i counts from 0, the message from 1: index 0 is reported as column 1.
std::string item_fault(std::size_t i, const char* what) {
    return "此图表中，第" + std::to_string(i + 1) + "列" + what;
}

// The widest item a grid can hold; wider ones are never laid out, so their
// tables stay this small.
constexpr std::int64_t widest_item = grid_max_cols;

}  // namespace

// The columns an item takes in the grid. A feature trend puts its classes in every second column
// with a spacer between, so three classes take 2 * 2 + 1 = 5 columns. A trend without a feature
// has one column per value, like a distribution.
std::int32_t vertical_column_count(const titem_data_info& item) {
    switch (item.grid_style) {
        case kind_trend:
            if (has_feature(item)) return feature_top(item.tz_style) * 2 + 1;
            [[fallthrough]];
        case kind_distribution: {
            const std::int64_t n = std::int64_t{item.zbqz_to} - item.zbqz_from + 1;
            // A reversed range still gets one column. An oversized one stops at one more than the
            // widest item.
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 1, widest_item + 1));
        }
        default: return 1;
    }
}

// The draws since column j was last hit, counted at record r; 0 means r itself is a hit. The hits
// must be ascending for the binary search. With hits 3 and 7, record 9 gives 2; with no hit up to
// r, the count starts at first, so r = 2 and first = 1 give 2.
std::int32_t vertical_omission(const vertical_item& item, std::size_t j, std::int32_t r, std::int32_t first) {
    const std::vector<std::int32_t>& h = item.hits[j];
    auto it = std::upper_bound(h.begin(), h.end(), r);
    if (it == h.begin()) return r - first + 1;
    return r - *(it - 1);
}

// Fills, in order, the number of hits, the longest gap, the average gap, the gap since the last
// hit and the longest run of consecutive hits. The hits must be ascending and free of duplicates.
// For records 1 to 10 with hits 3, 4, 8 the gaps are 2, 0, 3 and the result is 3, 3, 1, 2, 2.
std::array<std::int32_t, 5> vertical_statistics(const std::vector<std::int32_t>& hits, std::int32_t first,
                                                std::int32_t last) {
    std::array<std::int32_t, 5> s{};
    const auto n = static_cast<std::int32_t>(hits.size());
    s[0] = n;
    // prev starts one before the range, so a hit on the very first record has a gap of 0.
    std::int32_t prev = first - 1, longest_gap = 0, run = 0, longest_run = 1;
    std::int64_t gap_sum = 0;
    for (std::int32_t h : hits) {
        const std::int32_t gap = h - prev - 1;
        longest_gap = std::max(longest_gap, gap);
        gap_sum += gap;
        run = gap == 0 && prev >= first ? run + 1 : 1;
        longest_run = std::max(longest_run, run);
        prev = h;
    }
    // The gap still open after the last hit may be the longest, so it is compared too.
    longest_gap = std::max(longest_gap, last - prev);
    s[1] = longest_gap;
    // Integer division of the gaps that ended in a hit; the open one at the end is left out.
    // Without hits the average is 0.
    s[2] = n > 0 ? static_cast<std::int32_t>(gap_sum / n) : 0;
    s[3] = last - prev;
    s[4] = longest_run;
    return s;
}

// Evaluates the chart's items over records first..last. On a faulty item, message names its column
// and both the grid's items and the returned ones are empty. With nothing to compute the chart is
// empty too, but message stays empty.
vertical_chart refresh_vertical_chart(t_s_grid& grid, const tgrid_item& chart, std::int32_t first, std::int32_t last,
                                      std::string& message) {
    message.clear();
    vertical_chart out;
    // The stored count is limited to the item slots so that the copy below stays inside the array.
    const std::int32_t count = std::clamp(chart.chart_item_count, 0, chart_item_slots);
    grid.items.assign(chart.items.begin(), chart.items.begin() + count);
    const std::int32_t records = working_draw_data.RecordCount();
    if (first > last) std::swap(first, last);
    // A range reaching outside the history is refused as a whole, not trimmed to fit.
    if (count == 0 || records == 0 || first < 1 || last > records) {
        grid.items.clear();
        return out;
    }
    out.first = first;
    out.last = last;
    const std::size_t periods = static_cast<std::size_t>(last - first + 1);
    // Evaluation starts two records early because the feature classes compare with the two values
    // before: first = 50 starts at 48. Record 1 is the lower limit, so first = 2 starts at 1.
    const std::int32_t from = std::max(1, first - 2);
    // Empties both item lists so that no half-computed chart can be drawn, then hands the chart
    // over by moving it.
    auto fail = [&](std::size_t i, const char* what) {
        message = item_fault(i, what);
        grid.items.clear();
        out.items.clear();
        return std::move(out);
    };
    for (std::int32_t i = 0; i < count; ++i) {
        const titem_data_info& it = grid.items[static_cast<std::size_t>(i)];
        vertical_item& v = out.items.emplace_back();
        // A grid style above kind_list is treated as a single column.
        v.kind = it.grid_style <= kind_list ? it.grid_style : std::uint8_t{kind_single};
        // A distribution ignores its feature style. For other evaluated items with a feature,
        // values holds class numbers rather than the formula's results.
        v.feature = has_feature(it) && v.kind != kind_distribution;
        v.words = split_words(it.str_a);
        // A list has no formula to evaluate; its values stay empty, and the loops that read values
        // have to skip it.
        if (v.kind == kind_list) continue;
        const std::string code = strip_blanks(it.str_zb);
        // An item without a formula gets a null tree and fails the whole refresh just like one
        // that does not compile.
        const formula_handle tree = code.empty() ? nullptr : formula_compiler.Compile(code);
        if (!tree) return fail(static_cast<std::size_t>(i), "指标有误");
        try {
            const std::vector<std::int32_t> col = evaluate_column(*tree, from, last);
            std::vector<std::int32_t> lwr;
            if (v.feature && it.tz_style == 11) {
                // Style 11 classifies the result of lwr around the item's code. It needs no
                // earlier values, so this column starts at first while col starts at from; the two
                // need different offsets below.
                const formula_handle lt = formula_compiler.Compile("lwr(" + code + ")");
                if (!lt) return fail(static_cast<std::size_t>(i), "指标有误");
                lwr = evaluate_column(*lt, first, last);
            }
            v.values.resize(periods);
            for (std::int32_t r = first; r <= last; ++r) {
                const std::int32_t x = col[static_cast<std::size_t>(r - from)];
                if (!v.feature) {
                    v.values[static_cast<std::size_t>(r - first)] = x;
                    continue;
                }
                // Before record 1 there is nothing to compare with, so record 1 stands in: there p
                // equals the value itself, and style 10 yields 1.
                const std::int32_t p = col[static_cast<std::size_t>(std::max(1, r - 1) - from)];
                const std::int32_t p2 = col[static_cast<std::size_t>(std::max(1, r - 2) - from)];
                const std::int32_t base = it.tz_style == 11 ? lwr[static_cast<std::size_t>(r - first)] : x;
                v.values[static_cast<std::size_t>(r - first)] = feature_class(it.tz_style, base, p, p2);
            }
        } catch (const std::exception&) {
            return fail(static_cast<std::size_t>(i), "指标有误");
        }
        if (v.kind == kind_distribution) {
            // Each word but the last is a formula giving one ball per draw; the last gives the
            // colour. A list of a single formula therefore has a colour but no balls. As the split
            // is at blanks, a formula here cannot contain any.
            const std::vector<std::string> formulas = split_words(it.str_b);
            for (std::size_t k = 0; k < formulas.size(); ++k) {
                formula_handle f = formula_compiler.Compile(formulas[k]);
                if (!f) return fail(static_cast<std::size_t>(i), "分布图公式有误");
                if (k + 1 == formulas.size()) {
                    // Kept compiled instead of evaluated, because it depends on the ball being
                    // drawn, which the drawing puts in fbd_current_value.
                    v.colour_formula = std::move(f);
                    break;
                }
                try {
                    v.ball_values.push_back(evaluate_column(*f, first, last));
                } catch (const std::exception&) {
                    return fail(static_cast<std::size_t>(i), "分布图公式有误");
                }
            }
        }
    }

    // Items 0..33 also go into fields 17..50 of the records of the range.
    {
        // Writing the fields moves the cursor of the shared history, hence the guard around this
        // block.
        cursor_guard keep(working_draw_data);
        for (std::size_t m = 0; m < out.items.size() && m < static_cast<std::size_t>(vertical_field_items); ++m) {
            const vertical_item& v = out.items[m];
            if (v.kind == kind_list) continue;
            const int field = vertical_first_field + static_cast<int>(m);
            for (std::int32_t r = first; r <= last; ++r) {
                working_draw_data.SetRecNo(r);
                working_draw_data.Edit();
                working_draw_data.SetFieldValue(field, v.values[static_cast<std::size_t>(r - first)]);
            }
        }
    }

    // One pass per item: the records of every column value, then omissions
    // and statistics read from them.
    for (std::size_t m = 0; m < out.items.size(); ++m) {
        vertical_item& v = out.items[m];
        const titem_data_info& it = grid.items[m];
        // Only these two kinds spread their values over columns; the others have no hits or
        // statistics.
        if (v.kind != kind_trend && v.kind != kind_distribution) continue;
        if (v.kind == kind_trend && v.feature) {
            v.low = 0;
            v.high = feature_top(it.tz_style);
        } else {
            v.low = it.zbqz_from;
            // Uses the same limits as vertical_column_count, so the hit lists match the columns
            // laid out. A reversed range leaves one column.
            const std::int64_t high = std::clamp<std::int64_t>(it.zbqz_to, it.zbqz_from, it.zbqz_from + widest_item);
            v.high = static_cast<std::int32_t>(high);
        }
        const auto n = static_cast<std::size_t>(v.high - v.low + 1);
        v.hits.assign(n, {});
        for (std::int32_t r = first; r <= last; ++r) {
            const std::size_t k = static_cast<std::size_t>(r - first);
            if (v.kind == kind_trend) {
                const std::int32_t x = v.values[k];
                if (!v.feature) {
                    // Remembers that an edge column also collects values beyond the range, which
                    // the header then marks with a minus or plus sign.
                    if (x < it.zbqz_from) v.below_range = true;
                    if (x > it.zbqz_to) v.above_range = true;
                }
                // A trend value outside the range counts in the nearest edge column: with a range
                // of 0 to 9, a 12 is a hit of column 9.
                v.hits[static_cast<std::size_t>(std::clamp(x, v.low, v.high) - v.low)].push_back(r);
            } else {
                for (const std::vector<std::int32_t>& balls : v.ball_values) {
                    const std::int32_t w = balls[k];
                    // Unlike a trend, a distribution drops values outside its range.
                    if (w < v.low || w > v.high) continue;
                    std::vector<std::int32_t>& h = v.hits[static_cast<std::size_t>(w - v.low)];
                    // Two formulas may give the same value in one draw; it is entered once, which
                    // keeps the list strictly ascending as the omission and statistics functions
                    // require.
                    if (h.empty() || h.back() != r) h.push_back(r);
                }
            }
        }
        v.statistics.resize(n);
        v.bar_start.resize(n);
        for (std::size_t j = 0; j < n; ++j) {
            v.statistics[j] = vertical_statistics(v.hits[j], first, last);
            // The record of the newest hit; the omission bar covers the draws after it.
            v.bar_start[j] = v.hits[j].empty() ? 1 : v.hits[j].back();
        }
    }
    return out;
}

std::int32_t vertical_larger(std::int32_t cell_size) { return cell_size + 2; }
// Shrinks in steps of 2 while the size is above 5: 7 ends at 5 and 6 ends at 4.
std::int32_t vertical_smaller(std::int32_t cell_size) { return cell_size > 5 ? cell_size - 2 : cell_size; }

// The record of a typed issue. Blanks around it are ignored; text that is empty, not a whole
// number or too large gives 0, which is no record because records count from 1.
std::int32_t vertical_issue_record(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::int32_t issue = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), issue);
    // from_chars stops at the first character that is no digit, so the end is compared as well;
    // otherwise "12a" would pass as 12.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return 0;
    return find_issue(working_draw_data, issue);
}

// Looks the column up in the layout left by the last draw, so it is meaningful only after one.
// Items that did not fit have a column count of 0 and are passed over; a column of no item gives
// -1.
std::int32_t vertical_item_at_column(const vertical_chart& chart, std::int32_t col) {
    for (std::size_t m = 0; m < chart.items.size(); ++m) {
        const vertical_item& v = chart.items[m];
        if (v.column_count > 0 && col >= v.col_from && col < v.col_from + v.column_count) return static_cast<std::int32_t>(m);
    }
    return -1;
}

std::string vertical_item_help(const std::string& note) { return note.empty() ? vertical_help_text : note; }

// Converts a grid row to a record: with 2 fixed rows and top record 101, row 5 is record 104. The
// result is not compared with the chart's range, so a header row gives a number below top_record.
// The selection row is recognised by its first cell's text.
std::optional<std::int32_t> vertical_clicked_draw(std::string_view first_cell_text, std::int32_t row,
                                                  std::int32_t fixed_rows, std::int32_t top_record) {
    if (row < 0 || first_cell_text.find("选号区") != std::string_view::npos) return std::nullopt;
    return row - fixed_rows + top_record;
}

namespace {

// The 奖号 column's text of a draw, written as the other windows write it
// ("296", "04 06 14 21 22 33 + 16").
std::string drawn_numbers_text(const draw_record& rec) {
    // Field 0 holds the issue, so the numbers start at field 1.
    return format_draw(std::span(rec.fields).subspan(1), std::max(position_count, 1), extra_count);
}

std::string zero_filled(std::int32_t v, std::uint8_t digits) {
    std::string s = std::to_string(v);
    if (digits > 0 && s.size() < digits) s.insert(0, digits - s.size(), '0');
    return s;
}

}  // namespace

// With words, x picks the word at x - zbqz_from: for words a and b starting at 1, a 2 shows b. A
// value without a word appears as a plain number, without zero filling. With no words at all, szws
// sets the minimum number of digits, so 5 becomes 05 for 2.
std::string vertical_value_text(const titem_data_info& it, const vertical_item& v, std::int32_t x) {
    if (!v.words.empty()) {
        const std::int64_t k = std::int64_t{x} - it.zbqz_from;
        if (k >= 0 && k < static_cast<std::int64_t>(v.words.size())) return v.words[static_cast<std::size_t>(k)];
        return std::to_string(x);
    }
    return it.szws > 0 ? zero_filled(x, it.szws) : std::to_string(x);
}

namespace {

std::string value_text(const titem_data_info& it, const vertical_item& v, std::int32_t x) {
    return vertical_value_text(it, v, x);
}

std::int32_t row_font_size(std::int32_t cell) {
    if (cell >= 20) return 10;
    if (cell >= 15) return 8;
    if (cell >= 10) return 6;
    if (cell >= 5) return 4;
    return 2;
}

// Limits the count to 1..11 and wraps the index, so any i finds a colour: with 3 colours, 4 takes
// index 1 and -1 takes index 2.
colour_t set_colour(const t_s_colorset& s, std::int64_t i) {
    return s.colours[static_cast<std::size_t>(colour_index(i, std::max(1, std::min(s.count, 11))))];
}

void put_ball(t_s_cell& cell, std::string text, colour_t colour) {
    cell.text = std::move(text);
    cell.shape = 2;
    cell.shape_pen.style = pen_clear;
    cell.shape_brush_colour = colour;
    cell.font.colour = colour_white;
    // Marks the cell as a ball; the polylines find their end points by this tag.
    cell.tag = 1;
}

}  // namespace

// Lays out and paints a refreshed chart. Besides the grid it changes the chart itself, storing
// each item's columns, and it keeps the scroll position in g.top_record. The result tells how many
// items fitted, the first record shown and the selection row if it is visible.
vertical_draw_result draw_vertical_chart(t_s_grid& g, vertical_chart& chart, canvas& target, std::int32_t cell_size,
                                         const feature_tables& tz) {
    vertical_draw_result result;
    const std::int32_t W = target.width(), H = target.height();
    target.fill_rect({0, 0, W, H}, colour_white);
    g.fixed_rows = 2;
    g.fixed_cols = 2;
    cursor_guard keep(working_draw_data);
    for (std::int32_t c = 0; c < g.col_count; ++c)
        for (std::int32_t r = 0; r < g.row_count; ++r) g.cells(c, r).Reset();
    g.ClearCells();
    // The grid's items or the history may have changed since the refresh, and the indexing below
    // relies on both; a chart that no longer fits leaves a white canvas.
    if (chart.items.empty() || g.items.size() < chart.items.size() || chart.first < 1 ||
        chart.last > working_draw_data.RecordCount()) {
        g.painted_cols = 0;
        g.painted_rows = 0;
        return result;
    }
    const std::int32_t F = chart.first, T = chart.last;
    const std::int32_t P = std::max(position_count, 1);

    // Columns: the items that fit, each right after the one before.
    std::int32_t col = 2;
    std::size_t drawn = 0;
    for (std::size_t m = 0; m < chart.items.size(); ++m) {
        vertical_item& v = chart.items[m];
        const std::int32_t cc = vertical_column_count(g.items[m]);
        // Stops at the first item that does not fit rather than trying narrower ones after it, so
        // the drawn items are a leading part of the list and drawn is enough to address them.
        if (col + cc > g.col_count) break;
        v.col_from = col;
        v.column_count = cc;
        col += cc;
        ++drawn;
    }
    // Clears columns left from an earlier draw in which more items fitted; otherwise
    // vertical_item_at_column would still match them.
    for (std::size_t m = drawn; m < chart.items.size(); ++m) chart.items[m].column_count = 0;
    result.items_drawn = static_cast<std::int32_t>(drawn);
    result.items_dropped = static_cast<std::int32_t>(chart.items.size() - drawn);
    const std::int32_t nc = col;
    g.painted_cols = nc;
    g.record_count = T - F + 1;

    // Sizes.
    for (std::int32_t c = 0; c < nc; ++c) {
        g.SetColWidth(c, cell_size);
        for (std::int32_t r = 0; r < g.row_count; ++r) g.cells(c, r).height = cell_size;
    }
    g.SetColWidth(0, target.text_width("  出现总次数  "));
    {
        // wide enough for the widest draw of the game ("33 33 33 33 33 33 + 16")
        draw_record widest{};
        for (std::size_t f = 1; f < static_cast<std::size_t>(draw_field_count); ++f)
            widest.fields[f] = static_cast<std::int32_t>(f) <= P ? main_max : extra_max;
        std::string sample(" ");
        sample += drawn_numbers_text(widest);
        sample += ' ';
        g.SetColWidth(1, std::max(target.text_width(" 0 ") * P, target.text_width(sample)));
    }
    for (std::size_t m = 0; m < drawn; ++m)
        if (chart.items[m].kind == kind_single || chart.items[m].kind == kind_list)
            g.SetColWidth(chart.items[m].col_from, target.text_width("    " + g.items[m].str_caption));

    // Borders.
    for (std::int32_t c = 0; c < nc; ++c) g.SetColPen(c, t_s_pen{rgb(150, 150, 150), 1, pen_solid});
    g.SetRowBorderWidths(0, 4, 2, 2, 2);
    g.SetRowBorderWidths(1, 0, 0, 2, 0);
    g.SetColBorderWidths(0, 0, 4, 0, 0);
    for (std::size_t m = 0; m < drawn; ++m) {
        const vertical_item& v = chart.items[m];
        g.SetColBorderWidths(v.col_from, 0, 2, 0, 0);
        g.SetColBorderWidths(v.col_from + v.column_count - 1, 0, 0, 0, 2);
    }

    // Header.
    g.MergeInCol(0, 0, 1, &g.cells(0, 1));
    g.MergeInCol(1, 0, 1, &g.cells(1, 1));
    g.SetCellText(0, 0, "期数");
    g.SetCellText(1, 0, "奖号");
    g.SetColColor(0, colour_white);
    g.SetColColor(1, colour_white);
    const t_s_colorset& column_colours = g.colour_sets[1];
    const t_s_colorset& omission_colours = g.colour_sets[2];
    const t_s_colorset& ball_colours = g.colour_sets[3];
    for (std::size_t m = 0; m < drawn; ++m) {
        const vertical_item& v = chart.items[m];
        const std::int32_t last_col = v.col_from + v.column_count - 1;
        for (std::int32_t c = v.col_from; c <= last_col; ++c) g.SetColColor(c, set_colour(column_colours, std::int64_t(m)));
        if (v.kind == kind_single || v.kind == kind_list)
            g.MergeInCol(v.col_from, 0, 1, &g.cells(v.col_from, 1));
        else
            g.MergeInRow(0, v.col_from, last_col, &g.cells(last_col, 0));
        g.SetCellText(v.col_from, 0, g.items[m].str_caption);
    }
    for (std::int32_t c = 0; c < nc; ++c)
        for (std::int32_t r = 0; r < 2; ++r) {
            // Set after the column colours, so that both header rows end up white.
            g.cells(c, r).fill_colour = colour_white;
            g.cells(c, r).font.style = font_bold;
        }
    const std::int32_t size = row_font_size(cell_size);
    for (std::int32_t c = 0; c < nc; ++c)
        for (std::int32_t r = 2; r < g.row_count; ++r) {
            // Defaults for the whole body; the omissions and balls set further down override them,
            // so this must come first.
            t_s_font& f = g.cells(c, r).font;
            f.colour = colour_black;
            f.style = 0;
            f.size = size;
        }

    // Row 1: column labels.
    for (std::size_t m = 0; m < drawn; ++m) {
        const vertical_item& v = chart.items[m];
        const titem_data_info& it = g.items[m];
        if (v.kind == kind_trend && v.feature) {
            for (std::int32_t c = 0; c <= v.high; ++c)
                g.SetCellText(v.col_from + 2 * c, 1, tz[it.tz_style].names[static_cast<std::size_t>(c)]);
        } else if (v.kind == kind_trend || v.kind == kind_distribution) {
            for (std::int32_t k = 0; k < v.column_count; ++k)
                g.SetCellText(v.col_from + k, 1, value_text(it, v, it.zbqz_from + k));
            // Replaces the plain edge label: a trend over 0 to 9 that met a 12 shows 9+ in its
            // last column.
            if (v.kind == kind_trend && v.below_range) g.SetCellText(v.col_from, 1, std::to_string(it.zbqz_from) + "-");
            if (v.kind == kind_trend && v.above_range)
                g.SetCellText(v.col_from + v.column_count - 1, 1, std::to_string(it.zbqz_to) + "+");
        }
    }

    g.SetClientRect({10, 10, W - 10, H - 10});
    const std::int32_t visible = g.visible_rows;
    // visible counts the rows below the two header rows: 30 visible rows make row 31 the last,
    // unless the grid has fewer.
    const std::int32_t last_row = std::min(g.row_count, 2 + visible) - 1;
    if (last_row >= 0) g.SetRowBorderWidths(last_row, 0, 0, 2, 0);

    // Where the rows start.
    if (g.top_record == 0)
        g.top_record = g.record_count + 5 < visible ? F : T - (visible - 2 - 5);
    // A top_record of 0 asks for a start position. If every draw fits with room for the selection
    // and statistics rows it is the first record, else the newest draws are shown: T = 100 with 30
    // visible rows starts at 77, and 24 draws leave 6 rows for the selection row and five
    // statistics. The clamp brings a position from another range back into this one.
    g.top_record = std::clamp(g.top_record, F, T);
    result.first_row_record = g.top_record;

    // Draw rows.
    fbd_selection_mode = 0;
    const std::int32_t records = working_draw_data.RecordCount();
    std::int32_t row = 2, r = g.top_record;
    for (; row <= last_row; ++row, ++r) {
        if (r > T || r > records) break;
        const draw_record& rec = working_draw_data.Record(r);
        // evaluate_formula below is given no record, so the cursor is placed on this draw before
        // the row's colour formulas run.
        working_draw_data.SetRecNo(r);
        g.SetCellText(0, row, issue_label(rec.fields[0]));
        std::array<bool, 10> tails{};
        std::int32_t distinct = 0;
        for (std::int32_t p = 1; p <= P && p < draw_field_count; ++p) {
            const std::int32_t t = colour_index(rec.fields[static_cast<std::size_t>(p)], 10);
            if (!tails[static_cast<std::size_t>(t)]) ++distinct;
            tails[static_cast<std::size_t>(t)] = true;
        }
        g.SetCellText(1, row, drawn_numbers_text(rec));
        // Coloured by how many last digits repeat: 04 06 14 21 22 33 has five distinct ones among
        // six numbers, giving index 1.
        g.cells(1, row).fill_colour = set_colour(column_colours, P - distinct);

        // The values start at the chart's first record, not at the first one shown.
        const std::size_t k = static_cast<std::size_t>(r - F);
        for (std::size_t m = 0; m < drawn; ++m) {
            const vertical_item& v = chart.items[m];
            const titem_data_info& it = g.items[m];
            switch (v.kind) {
                case kind_single: {
                    const std::int32_t x = v.values[k];
                    t_s_cell& cell = g.cells(v.col_from, row);
                    cell.text = value_text(it, v, x);
                    // The background follows the word's index, so equal words share a colour.
                    if (!v.words.empty() && it.bln_vari_bgcolor)
                        cell.fill_colour = set_colour(g.colour_sets[0], std::int64_t{x} - it.zbqz_from);
                    break;
                }
                case kind_list: g.SetCellText(v.col_from, row, class_number_list(it.str_b)); break;
                case kind_trend:
                case kind_distribution: {
                    const std::int32_t step = v.kind == kind_trend && v.feature ? 2 : 1;
                    for (std::size_t j = 0; j < v.hits.size(); ++j) {
                        const std::int32_t o = vertical_omission(v, j, r, F);
                        // An omission of 0 is a hit in this very draw; that cell gets a ball
                        // instead.
                        if (o <= 0 || !it.bln_ylz) continue;
                        t_s_cell& cell = g.cells(v.col_from + step * static_cast<std::int32_t>(j), row);
                        cell.text = std::to_string(o);
                        cell.font.size = 8;
                        cell.font.colour = set_colour(omission_colours, std::int64_t(m));
                        // Greys the draws since the column's newest hit. It sits behind the check
                        // of bln_ylz, so the bar appears only together with the omission numbers.
                        if (it.bln_cyli && r > v.bar_start[j]) {
                            cell.fill_colour = rgb(128, 128, 128);
                            cell.font.colour = colour_white;
                        }
                    }
                    if (v.kind == kind_trend) {
                        const std::int32_t x = v.values[k];
                        // The same clamp as in the refresh puts the ball in the column that
                        // counted the hit, while the text keeps the real value: a 12 is shown in
                        // column 9 of a range 0 to 9.
                        const std::int32_t j = std::clamp(x, v.low, v.high) - v.low;
                        const std::string text = v.feature ? tz[it.tz_style].names[static_cast<std::size_t>(j)]
                                                           : value_text(it, v, x);
                        put_ball(g.cells(v.col_from + step * j, row), text, set_colour(ball_colours, std::int64_t(m) % 2));
                    } else {
                        for (const std::vector<std::int32_t>& balls : v.ball_values) {
                            const std::int32_t w = balls[k];
                            if (w < v.low || w > v.high) continue;  // outside the group: dropped
                            std::int32_t c = 0;
                            if (v.colour_formula) {
                                // The colour formula reads the ball's value from this global, so
                                // it must be set before each evaluation.
                                fbd_current_value = w;
                                try {
                                    c = evaluate_formula(*v.colour_formula);
                                } catch (const std::exception&) {
                                    // A failing colour formula costs only the colour; the ball is
                                    // drawn with the first one.
                                    c = 0;
                                }
                            }
                            put_ball(g.cells(v.col_from + (w - v.low), row), value_text(it, v, w),
                                     set_colour(ball_colours, c));
                        }
                    }
                    break;
                }
                default: break;
            }
        }
    }

    // The selection row and the statistics after the newest draw.
    if ((r > T || r > records) && row <= last_row) {
        const std::int32_t sel = row;
        result.selection_row = sel;
        // A dirty spare row is cleared before it is restored, and the flag is lowered so that the
        // next draw does not clear it again.
        if (g.spare_dirty) {
            g.ClearSavedRow();
            g.spare_dirty = false;
        }
        g.RestoreRow(sel);
        g.SetCellText(0, sel, "选号区");
        const colour_t c0 = set_colour(column_colours, 0);
        g.cells(0, sel).fill_colour = c0;
        g.cells(1, sel).fill_colour = c0;
        for (std::size_t m = 0; m < drawn; ++m)
            if (chart.items[m].kind == kind_single) g.cells(chart.items[m].col_from, sel).fill_colour = c0;
        if (sel + 1 <= last_row) g.SetRowBorderWidths(sel + 1, 2, 0, 0, 0);
        for (std::int32_t rr = sel + 1; rr <= last_row; ++rr) {
            g.SetRowColor(rr, set_colour(column_colours, rr % 2));
            g.cells(0, rr).font.style = font_bold;
            const std::int32_t s = rr - sel - 1;
            // Rows beyond the five statistics still need their background, so the loop goes on
            // instead of ending. s indexes both the captions and the array from
            // vertical_statistics, whose orders must agree.
            if (s >= 5) continue;
            g.SetCellText(0, rr, vertical_statistic_captions[static_cast<std::size_t>(s)]);
            for (std::size_t m = 0; m < drawn; ++m) {
                const vertical_item& v = chart.items[m];
                if (v.kind != kind_trend && v.kind != kind_distribution) continue;
                const std::int32_t step = v.kind == kind_trend && v.feature ? 2 : 1;
                for (std::size_t j = 0; j < v.statistics.size(); ++j)
                    g.SetCellText(v.col_from + step * static_cast<std::int32_t>(j), rr,
                                  std::to_string(v.statistics[j][static_cast<std::size_t>(s)]));
            }
        }
    }

    // Polylines from each row's first ball of an item to the next row's.
    for (std::int32_t rr = 2; rr < last_row; ++rr)
        for (std::size_t m = 0; m < drawn; ++m) {
            const vertical_item& v = chart.items[m];
            if (v.kind != kind_trend || !g.items[m].bln_zx) continue;
            // Finds the leftmost ball of the item in a row by its tag, or null when the row has
            // none.
            auto first_ball = [&](std::int32_t in_row) -> t_s_cell* {
                for (std::int32_t c = v.col_from; c < v.col_from + v.column_count; ++c)
                    if (g.cells(c, in_row).tag == 1) return &g.cells(c, in_row);
                return nullptr;
            };
            t_s_cell* a = first_ball(rr);
            t_s_cell* b = first_ball(rr + 1);
            // A line needs a ball at both ends, so none leaves a row whose next row has no ball
            // for the item.
            if (a == nullptr || b == nullptr) continue;
            a->linked = true;
            // Points straight at a grid cell, so the cells must stay where they are until Paint
            // has run.
            a->link_target = b;
            a->link_colour = colour_black;
            a->link_width = 2;
        }

    // Comes last because the steps above only fill in cells, borders and links.
    g.Paint(target);
    return result;
}

}  // namespace luvaro
