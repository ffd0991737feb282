/*
 * Computes what several chart and analysis pages show and fills their grids, matrices and reports.
 * A chart page starts from a chart_page_layout, such as whfb_layout builds; fill_chart_page lays
 * out the grid, asks a row maker for the marks of each shown record and links the balls, and
 * toggle_pick later edits picks using the same layout. Pair counts and association searches read
 * the table they are given, by record numbers from 1. code_column and load_series instead use the
 * shared working_draw_data, whose content working_history_aside keeps and puts back around a
 * temporary load.
 */
#include "controls/more_charts.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "data/data_globals.h"
#include "data/draw_text.h"
#include "indicators/builtin_indicators.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_codes.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"
#include "platform/text_shape.h"

namespace luvaro {

std::string issue_text(std::int32_t issue) {
    return issue == prediction_issue ? std::string("预测区") : std::to_string(issue);
}

// ---------------------------------------------------------------- 综合形态

std::int32_t pattern_code(zhxt_pattern pattern, std::int32_t n, std::int32_t divisor) {
    // The last digit without its sign, so -14 gives 4; the widening keeps abs defined for the
    // smallest 32-bit value. For 14 the codes are dx 0, dzx 1, jo 1, zh 1, c3ys 1, c4ys 0 and c5ys
    // 4.
    const std::int32_t t = static_cast<std::int32_t>(std::abs(static_cast<std::int64_t>(n)) % 10);
    switch (pattern) {
    case zhxt_pattern::dx: return t > 4 ? 1 : 0;
    case zhxt_pattern::dzx: return t <= 2 ? 0 : (t <= 5 ? 1 : 2);
    // Uses n itself, since a number and its last digit have the same parity.
    case zhxt_pattern::jo: return n % 2 != 0 ? 0 : 1;
    case zhxt_pattern::zh: return is_prime(t) ? 0 : 1;
    case zhxt_pattern::c3ys: return t % 3;
    case zhxt_pattern::c4ys: return t % 4;
    case zhxt_pattern::c5ys: return t % 5;
    // A divisor of zero or less gives code 0 instead of dividing by it.
    case zhxt_pattern::cnys: return divisor > 0 ? t % divisor : 0;
    }
    return 0;
}

std::array<std::string, 8> zhxt_captions(bool numbers_reach_ten) {
    // The order must follow zhxt_pattern, because the index is compared with an enum value below.
    // Parity keeps its plain caption as it does not depend on taking the last digit.
    std::array<std::string, 8> c{"大小", "大中小", "奇偶", "质合", "除三余数", "除四余数", "除五余数", "除"};
    if (numbers_reach_ten)
        for (std::size_t k = 0; k < c.size(); ++k)
            if (k != static_cast<std::size_t>(zhxt_pattern::jo)) c[k] = "尾数" + c[k];
    return c;
}

std::string zhxt_legend(bool numbers_reach_ten) {
    const std::string forms =
        "形态对应数字：（大小形态：大=1，小=0）；（大中小形态：大=2，中=1，小=0）；（奇偶形态：奇=0，偶=1）；"
        "（质合形态：质=0，合=1）";
    if (!numbers_reach_ten) return forms;
    return "除奇偶外，各形态按号码的尾数计算（如14按4计）。" + forms;
}

const std::array<colour_t, 10> zhxt_colours = {rgb(166, 202, 240), rgb(255, 255, 0), rgb(255, 0, 0),
                                               rgb(0, 128, 0),     rgb(255, 255, 255), rgb(0, 255, 0),
                                               rgb(125, 3, 171),   rgb(255, 142, 98),  rgb(173, 122, 201),
                                               rgb(0, 151, 151)};

// Reads a cell's one or two characters as a code into zhxt_colours: "7" and "07" both give entry
// 7, while "10", "7x" and an empty cell give no colour.
std::optional<colour_t> zhxt_cell_colour(std::string_view text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    std::int32_t code = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    // Comparing end with the end of the text refuses a number followed by anything else.
    if (ec != std::errc{} || end != text.data() + text.size() || code < 0 || code > 9) return std::nullopt;
    return zhxt_colours[static_cast<std::size_t>(code)];
}

std::string draw_numbers_text(const draw_record& r, int positions, int extras, std::string_view separator) {
    if (main_max > 9) {
        // Field 0 is the issue, so the numbers start at field 1 and at most fields.size() - 1 of
        // them exist. Six positions and one extra give n = 7, fields 1 to 7; negative extras count
        // as none.
        const auto n = std::min(static_cast<std::size_t>(std::max(positions + std::max(extras, 0), 0)), r.fields.size() - 1);
        return format_draw(std::span(r.fields).subspan(1, n), positions, extras);
    }
    std::string s;
    // Each number is followed by a blank, the last one too: 1, 2, 3 with no extras become "1 2 3
    // ".
    for (int p = 1; p <= positions; ++p) s += std::to_string(r.fields[static_cast<std::size_t>(p)]) + " ";
    if (extras > 0) {
        s += separator;
        for (int e = 1; e <= extras; ++e)
            s += std::to_string(r.fields[static_cast<std::size_t>(positions + e)]) + " ";
    }
    return s;
}

// ---------------------------------------------------------------- 相生相克

std::expected<pair_table, std::string> count_pairs(const t_s_dm& table, std::int32_t first, std::int32_t last,
                                                   int positions) {
    // The range is cut to the records there are, so one that is empty or wholly outside gives a
    // table of zeros.
    pair_table counts{};
    first = std::max(first, 1);
    last = std::min(last, table.RecordCount());
    for (std::int32_t rec = first; rec <= last; ++rec) {
        // Marking presence first makes a number that is drawn twice in one record count once.
        std::array<bool, pair_number_limit> present{};
        const draw_record& r = table.Record(rec);
        for (int p = 1; p <= positions; ++p) {
            const std::int32_t n = r.fields[static_cast<std::size_t>(p)];
            // Checked before n is used as an index; one bad number ends the whole count with an
            // error rather than giving partial figures.
            if (n < 0 || n >= pair_number_limit)
                return std::unexpected("第" + std::to_string(r.fields[0]) + "期的号码" + std::to_string(n) +
                                       "超出0到49的范围，不能统计号码关系");
            present[static_cast<std::size_t>(n)] = true;
        }
        // The table is symmetric and its diagonal counts the records holding that number. A draw
        // of 3, 7, 7 adds one each to [3][3], [3][7], [7][3] and [7][7].
        for (std::size_t d = 0; d < present.size(); ++d)
            if (present[d])
                for (std::size_t e = 0; e < present.size(); ++e)
                    if (present[e]) ++counts[d][e];
    }
    return counts;
}

std::string pair_line(std::int32_t smaller, std::int32_t larger, std::int32_t count) {
    return format_game_number(smaller) + ":" + format_game_number(larger) + "==>" + std::to_string(count) + "次";
}

// Sorts pairs into two lists by strict limits. With xs 10 and xk 3, a count of 11 goes to out.xs,
// 2 goes to out.xk, and 3 to 10 go to neither; if the limits overlap, out.xs wins because it is
// tested first.
pair_lists list_pairs(const pair_table& counts, std::int32_t lo, std::int32_t hi, std::int32_t xs, std::int32_t xk) {
    pair_lists out;
    lo = std::max(lo, 0);
    hi = std::min(hi, pair_number_limit - 1);
    // Only h below e is visited, so the symmetric table yields each pair once, smaller number
    // first, and the diagonal is skipped.
    for (std::int32_t e = lo; e <= hi; ++e)
        for (std::int32_t h = lo; h < e; ++h) {
            const std::int32_t c = counts[static_cast<std::size_t>(e)][static_cast<std::size_t>(h)];
            if (c > xs)
                out.xs.push_back(pair_line(h, e, c));
            else if (c < xk)
                out.xk.push_back(pair_line(h, e, c));
        }
    return out;
}

// Searches from record 1, so the first of several records with the same issue is taken; 0 is free
// to mean not found because records start at 1.
std::int32_t record_of_issue(const t_s_dm& table, std::int32_t issue) {
    for (std::int32_t r = 1; r <= table.RecordCount(); ++r)
        if (table.Record(r).fields[0] == issue) return r;
    return 0;
}

// The pair keeps the order asked for: when from is stored after to, the first record number is the
// larger, and count_pairs would count nothing over it.
std::expected<std::pair<std::int32_t, std::int32_t>, std::string> issue_range(const t_s_dm& table,
                                                                             std::int32_t from, std::int32_t to) {
    const std::int32_t a = record_of_issue(table, from);
    if (a == 0) return std::unexpected("第" + std::to_string(from) + "期不在开奖数据中");
    const std::int32_t b = record_of_issue(table, to);
    if (b == 0) return std::unexpected("第" + std::to_string(to) + "期不在开奖数据中");
    return std::pair{a, b};
}

// ---------------------------------------------------------------- chart pages

std::int32_t chart_page_layout::band_of(std::int32_t c) const {
    // Both ends of a band belong to it; the issue column and the gaps between bands fall through
    // to -1.
    for (std::size_t g = 0; g < bands.size(); ++g)
        if (c >= bands[g].first && c <= bands[g].last) return static_cast<std::int32_t>(g);
    return -1;
}

// Leaves the last visible row free for the picks: with 100 records and 20 rows the top is 82, so
// records 82 to 100 fill 19 rows and one remains.
std::int32_t fresh_chart_top(std::int32_t record_count, std::int32_t visible_rows) {
    if (record_count < visible_rows) return 1;
    return std::max(1, record_count - (visible_rows - 2));
}

namespace {

// The tag of 1 is what marks a cell as holding a ball; the linking pass in fill_chart_page and
// toggle_pick both test it.
void make_ball(t_s_cell& cell, std::uint8_t digit, std::string text) {
    cell.shape = 1;
    cell.sprite_kind = 1;
    cell.digit = digit;
    cell.text = std::move(text);
    cell.tag = 1;
}

}  // namespace

// Works in a fixed order: column widths, header cells, then the record rows, and last the links,
// which need the balls of two neighbouring rows in place. The row maker is called once for each
// record shown, with its record number.
void fill_chart_page(t_s_grid& g, const chart_page_layout& layout, t_s_dm& table, std::int32_t width,
                     std::int32_t height, const chart_row_maker& row) {
    cursor_guard keep(table);
    g.ClearCells();
    const std::int32_t painted = std::min(layout.painted_cols(), g.col_count);
    g.group_count = std::min<std::int32_t>(static_cast<std::int32_t>(layout.bands.size()), 40);
    for (std::int32_t b = 0; b < g.group_count; ++b)
        g.groups[static_cast<std::size_t>(b)] = {layout.bands[static_cast<std::size_t>(b)].first,
                                                 layout.bands[static_cast<std::size_t>(b)].last};
    g.record_count = table.RecordCount();
    g.fixed_rows = layout.fixed_rows;
    g.fixed_cols = layout.fixed_cols;
    g.painted_cols = painted;
    const t_s_pen pen{rgb(163, 204, 207), layout.pen_width, pen_solid};
    // A wide page widens the bands' columns: the width the chart leaves in
    // its picture (the hidden gaps between the bands take their 20
    // px there too) is shared among them in proportion to their widths, each
    // at most as wide as chart_column_most, so the chart ends inside its view
    // and no column is stretched past its ball; the issue column keeps its
    // own. A narrow page keeps the widths and scrolls.
    std::vector<std::int32_t> widths(static_cast<std::size_t>(std::max(painted, 0)));
    // A hidden column counts 20 in total, the width it is given below, but nothing in shared, so
    // it takes no part of the spare room.
    std::int64_t total = 0, shared = 0;
    for (std::int32_t c = 0; c < painted; ++c) {
        const std::int32_t w = layout.widths[static_cast<std::size_t>(c)];
        widths[static_cast<std::size_t>(c)] = w;
        total += w > 0 ? w : 20;
        if (c > 0 && w > 0) shared += w;
    }
    // (the page's sideways bar has a range once the chart comes within 30 px
    // of the picture's edge)
    const std::int64_t spare = std::int64_t{width} - 30 - total;
    // Without a visible column besides the issue column, shared is 0 and would be divided by
    // below.
    g.widened = spare > 0 && shared > 0;
    if (g.widened)
        for (std::int32_t c = 1; c < painted; ++c) {
            std::int32_t& w = widths[static_cast<std::size_t>(c)];
            // With width 1000 and total 600 the spare is 370; if shared is 540, a column of 20
            // gains 370 * 20 / 540 = 13 and becomes 33, if the cap allows. Rounding down keeps the
            // sum within the spare, and the outer max keeps a layout width that already exceeds
            // the cap.
            if (w > 0) w = std::max(w, std::min<std::int32_t>(w + static_cast<std::int32_t>(spare * w / shared), chart_column_most));
        }
    for (std::int32_t c = 0; c < painted; ++c) {
        const std::int32_t w = widths[static_cast<std::size_t>(c)];
        g.SetColWidth(c, w > 0 ? w : 20);
        if (c < static_cast<std::int32_t>(layout.column_fills.size()))
            g.SetColColor(c, layout.column_fills[static_cast<std::size_t>(c)]);
        // The issue column goes without borders and pen, and is never hidden.
        if (c == 0) {
            g.SetColBorders(0, false);
            continue;
        }
        g.SetColPen(c, pen);
        if (w <= 0) g.SetColVisible(c, false);
    }
    for (const chart_band& b : layout.bands) {
        // A band of one column has nothing to merge; the caption goes to the band's first cell
        // either way.
        if (b.last > b.first) g.MergeInRow(0, b.first, b.last, &g.cells(b.last, 0));
        g.SetCellText(b.first, 0, b.caption);
    }
    for (std::int32_t c = 1; c < painted; ++c) {
        g.cells(c, 0).fill_colour = rgb(29, 108, 103);
        for (std::int32_t r = 1; r < layout.fixed_rows; ++r) g.cells(c, r).fill_colour = rgb(2, 122, 185);
    }
    for (std::int32_t r = 0; r < g.row_count; ++r) {
        for (std::int32_t c = 0; c < painted; ++c) {
            g.cells(c, r).font.colour = c == 0 ? colour_black : colour_white;
            g.cells(c, r).font.size = 10;
        }
    }
    // Row 0 holds the band captions, so header line hr lands in row hr + 1. An empty text leaves
    // its cell untouched.
    for (std::size_t hr = 0; hr < layout.header_texts.size(); ++hr) {
        const auto& texts = layout.header_texts[hr];
        for (std::int32_t c = 0; c < painted && c < static_cast<std::int32_t>(texts.size()); ++c)
            if (!texts[static_cast<std::size_t>(c)].empty())
                g.SetCellText(c, static_cast<std::int32_t>(hr) + 1, texts[static_cast<std::size_t>(c)]);
    }
    g.SetClientRect({10, 10, width - 10, height - 10});

    // A scroll position that still points at a record is kept between fills; one left unset or
    // past a shortened table falls back to the newest records.
    if (g.top_record <= 0 || g.top_record > table.RecordCount())
        g.top_record = fresh_chart_top(table.RecordCount(), g.visible_rows);
    std::int32_t record = g.top_record;
    // With 2 fixed rows and 20 visible ones the record rows run from 2 to 21.
    const std::int32_t last_row = layout.fixed_rows + g.visible_rows - 1;
    for (std::int32_t r = layout.fixed_rows; r <= last_row; ++r, ++record) {
        // The first row past the newest record takes the picks toggle_pick stored with SaveRow,
        // and filling stops there.
        if (record > table.RecordCount() || table.RecordCount() == 0) {
            g.RestoreRow(r);
            g.SetCellText(0, r, "选号区");
            break;
        }
        g.SetCellText(0, r, issue_text(table.Record(record).fields[0]));
        chart_row made = row(record);
        // Fixed texts start at column 1, right after the issue.
        for (std::size_t k = 0; k < made.fixed_texts.size(); ++k)
            g.SetCellText(static_cast<std::int32_t>(k) + 1, r, made.fixed_texts[k]);
        // A mark outside the painted columns is dropped; column 0 is refused too, so a ball cannot
        // replace the issue.
        for (chart_mark& m : made.marks)
            if (m.column > 0 && m.column < painted) make_ball(g.cells(m.column, r), m.digit, std::move(m.text));
    }
    // Stops one row short because each row is linked to the one below it.
    for (std::int32_t j = layout.fixed_rows; j < last_row; ++j) {
        for (const chart_band& b : layout.bands) {
            // k and i are the first ball of the band in this row and the next. A further ball in
            // the same band gets no link, and a band empty in either row breaks the line there.
            std::int32_t k = -1, i = -1;
            for (std::int32_t c = b.first; c <= b.last && k < 0; ++c)
                if (g.cells(c, j).tag == 1) k = c;
            for (std::int32_t c = b.first; c <= b.last && i < 0; ++c)
                if (g.cells(c, j + 1).tag == 1) i = c;
            if (k >= 0 && i >= 0) {
                g.cells(k, j).linked = true;
                // The link is a plain pointer into the grid's cells, so it holds only while those
                // cells stay where they are.
                g.cells(k, j).link_target = &g.cells(i, j + 1);
            }
        }
    }
}

// Keeps at most one pick per band in a row: clicking a ball removes it, clicking another cell of
// the band moves the pick there. A column outside the bands changes nothing and returns false.
bool toggle_pick(t_s_grid& g, const chart_page_layout& layout, std::int32_t c, std::int32_t r, std::string text) {
    const std::int32_t band = layout.band_of(c);
    if (band < 0) return false;
    t_s_cell& cell = g.cells(c, r);
    const auto clear = [](t_s_cell& x) {
        x.tag = 0;
        x.text.clear();
        x.shape = 0;
    };
    if (cell.tag == 1) {
        clear(cell);
    } else {
        const chart_band& b = layout.bands[static_cast<std::size_t>(band)];
        // The whole band is cleared before the new ball is set, otherwise the earlier pick would
        // stay beside it.
        for (std::int32_t k = b.first; k <= b.last; ++k) clear(g.cells(k, r));
        // The same band % 9 as in whfb_row, so a pick has the colour of the balls drawn above it.
        make_ball(cell, static_cast<std::uint8_t>(band % 9), std::move(text));
    }
    cell.font.colour = colour_white;
    // Saved after each change, since fill_chart_page fetches the pick row back with RestoreRow.
    g.SaveRow(r);
    return true;
}

std::int32_t whfb_values(whfb_mode mode) {
    switch (mode) {
    case whfb_mode::wh: return 10;
    case whfb_mode::jo:
    case whfb_mode::zh: return 2;
    // Relies on the remainder modes standing in the enum one after another from c3ys: that one
    // gives 3, the next 4.
    default: return static_cast<std::int32_t>(mode) - static_cast<std::int32_t>(whfb_mode::c3ys) + 3;
    }
}

// Fewer values get wider columns: 40 pixels for two or three values, 30 for four and 20 for more.
std::int32_t whfb_column_width(whfb_mode mode) {
    if (mode == whfb_mode::wh) return 20;
    const std::int32_t k = whfb_values(mode);
    if (mode == whfb_mode::jo || mode == whfb_mode::zh || k == 3) return 40;
    return k == 4 ? 30 : 20;
}

// The order must match whfb_offset, whose result is used as an index into this list.
std::vector<std::string> whfb_labels(whfb_mode mode) {
    if (mode == whfb_mode::jo) return {"奇", "偶"};
    if (mode == whfb_mode::zh) return {"质", "合"};
    std::vector<std::string> out;
    for (std::int32_t v = 0; v < whfb_values(mode); ++v) out.push_back(std::to_string(v));
    return out;
}

std::int32_t whfb_offset(whfb_mode mode, std::int32_t n) {
    // The second remainder brings negatives into range: -3 with k = 10 gives -3, then 7.
    const auto mod = [](std::int32_t a, std::int32_t k) { return ((a % k) + k) % k; };
    switch (mode) {
    case whfb_mode::wh: return mod(n, 10);
    case whfb_mode::jo: return n % 2 != 0 ? 0 : 1;
    // Tests the whole number, unlike pattern_code, which tests the last digit: 12 gives 1 here but
    // 0 there.
    case whfb_mode::zh: return is_prime(n) ? 0 : 1;
    default: return mod(n, whfb_values(mode));
    }
}

std::vector<std::string> band_captions(const std::vector<std::string>& positions, int extras,
                                       std::string_view extra_label) {
    std::vector<std::string> out = positions;
    for (int e = 1; e <= extras; ++e)
        out.push_back(extras == 1 ? std::string(extra_label) : std::string(extra_label) + std::to_string(e));
    return out;
}

// Gives each band w value columns and one column before it, which is the issue column for the
// first band and a gap for the others. In mode wh three bands take 33 columns: bands 1 to 10, 12
// to 21 and 23 to 32, with gaps at 11 and 22.
std::optional<chart_page_layout> whfb_layout(whfb_mode mode, const std::vector<std::string>& captions,
                                             const t_s_colorset& colours, std::int32_t grid_columns) {
    const std::int32_t w = whfb_values(mode);
    const auto bands = static_cast<std::int32_t>(captions.size());
    // Refuses a layout that would not fit the grid, and more than the 40 groups fill_chart_page
    // hands over.
    if (bands < 1 || bands > 40 || (w + 1) * bands > grid_columns) return std::nullopt;
    chart_page_layout L;
    L.pen_width = mode == whfb_mode::wh ? 1 : 2;
    const std::int32_t painted = (w + 1) * bands;
    // Zero stands for hidden, and the gaps keep it; the issue column and the value columns get
    // their widths below.
    L.widths.assign(static_cast<std::size_t>(painted), 0);
    L.column_fills.assign(static_cast<std::size_t>(painted), colour_white);
    L.header_texts.assign(1, std::vector<std::string>(static_cast<std::size_t>(painted)));
    L.widths[0] = 60;
    const auto labels = whfb_labels(mode);
    for (std::int32_t g = 0; g < bands; ++g) {
        const std::int32_t first = (w + 1) * g + 1;
        L.bands.push_back({first, first + w - 1, captions[static_cast<std::size_t>(g)]});
        // The colours repeat when there are more bands than colours; with an empty set the bands
        // are white and the remainder by zero is avoided.
        const colour_t fill =
            colours.count > 0 ? colours.colours[static_cast<std::size_t>(g % colours.count)] : colour_white;
        for (std::int32_t k = 0; k < w; ++k) {
            L.widths[static_cast<std::size_t>(first + k)] = whfb_column_width(mode);
            L.column_fills[static_cast<std::size_t>(first + k)] = fill;
            L.header_texts[0][static_cast<std::size_t>(first + k)] = labels[static_cast<std::size_t>(k)];
        }
    }
    return L;
}

chart_row whfb_row(whfb_mode mode, const draw_record& r, int bands) {
    chart_row out;
    const std::int32_t w = whfb_values(mode);
    const auto labels = whfb_labels(mode);
    for (int g = 0; g < bands; ++g) {
        const std::int32_t v = whfb_offset(mode, r.fields[static_cast<std::size_t>(g + 1)]);
        // the strip holds nine balls and the mask: later bands repeat the colours
        out.marks.push_back({(w + 1) * g + 1 + v, labels[static_cast<std::size_t>(v)], static_cast<std::uint8_t>(g % 9)});
    }
    return out;
}

// Entry i here and entry i of extend_count_codes describe the same count, so both tables must be
// changed together.
const std::array<const char*, 7> extend_count_captions = {"大数个数", "奇数个数", "质数个数", "重号个数",
                                                          "连码组数", "尾组个数", "高尾个数"};
const std::array<const char*, 7> extend_count_codes = {"z_dsgs", "z_jsgs", "z_zsgs", "z_cmgs",
                                                       "z_lmzs", "z_wzgs", "z_gwgs"};
// Indexed by the result of sum_band, so the limits in the texts must agree with that function.
const std::array<const char*, 8> sum_band_labels = {"40以下",  "41-60",   "61-80",   "81-100",
                                                    "101-120", "121-140", "141-160", "161以上"};

// Counts above 6 share the last column: 8 gives 6.
std::int32_t count_offset(std::int32_t count) { return std::clamp(count, 0, 6); }

// The upper limits are 40, 60 and so on to 160, each included: 41 gives 1, 100 gives 3, and 161
// falls through to 7.
std::int32_t sum_band(std::int32_t s) {
    for (std::int32_t b = 0; b < 7; ++b)
        if (s <= 40 + 20 * b) return b;
    return 7;
}

// Returns one value per record, with element i belonging to record first + i. The code is tried as
// a formula first; only when that fails and it is a c_ code with parameters is it looked up record
// by record. Anything else throws.
std::vector<std::int32_t> code_column(std::string_view code, std::int32_t first, std::int32_t last) {
    if (const formula_handle f = formula_compiler.Compile(code)) return evaluate_column(*f, first, last);
    // a code with parameters (c_fq_0_3_1) is no formula: it is looked up per record
    if (!is_plain_code(code) && code.starts_with("c_")) {
        t_s_dm& t = working_draw_data;
        if (first < 1 || last > t.RecordCount()) throw range_error("记录号超出范围");
        cursor_guard keep(t);
        std::vector<std::int32_t> out;
        for (std::int32_t r = first; r <= last; ++r) {
            // indicator_value is given only the code, so the record must be chosen through the
            // table's cursor beforehand.
            t.SetRecNo(r);
            out.push_back(indicator_value(code));
        }
        return out;
    }
    throw error("公式有误：" + std::string(code));
}

// ---------------------------------------------------------------- number matrix files

number_matrix default_number_matrix(std::string name, std::int32_t low, std::int32_t high) {
    number_matrix m;
    m.name = std::move(name);
    m.cells.fill(matrix_empty);
    // Both limits stay below matrix_empty so that no real number reads as an empty cell, and high
    // is raised to low if it is smaller.
    low = std::clamp<std::int32_t>(low, 0, matrix_empty - 1);
    high = std::clamp<std::int32_t>(high, low, matrix_empty - 1);
    const std::int32_t count = std::min<std::int32_t>(high - low + 1, 100);
    // Finds the smallest square side that holds the numbers: 1 to 33 needs 6 columns and (33 + 5)
    // / 6 = 6 rows, which leaves three cells empty.
    std::int32_t cols = 1;
    while (cols * cols < count) ++cols;
    m.cols = std::min<std::int32_t>(cols, 10);
    m.rows = std::min<std::int32_t>((count + m.cols - 1) / m.cols, 10);
    for (std::int32_t i = 0; i < count && i < m.cols * m.rows; ++i)
        m.cells[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(low + i);
    return m;
}

number_matrix resized_matrix(const number_matrix& m, std::int32_t cols, std::int32_t rows) {
    number_matrix out;
    out.name = m.name;
    out.cols = cols;
    out.rows = rows;
    out.cells.fill(matrix_empty);
    // Copies by column and row rather than by index, so numbers keep their place when the width
    // changes; those outside the new size are lost and new cells stay empty.
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < cols; ++c)
            if (c < m.cols && r < m.rows && r * cols + c < 100) out.set(c, r, m.at(c, r));
    return out;
}

number_span position_numbers(int k, int positions, int extras, std::int32_t main_low, std::int32_t main_high,
                             std::int32_t extra_low, std::int32_t extra_high) {
    // Positions count from 1, the main numbers first and the extras after them; any other k gives
    // a default number_span.
    if (k >= 1 && k <= positions) return {main_low, main_high};
    if (k > positions && k <= positions + extras) return {extra_low, extra_high};
    return {};
}

namespace {

// Reads the integer at the start of a line after blanks and ignores what follows it, so "10 x"
// gives 10. No digits, or a value too large for 32 bits, give nothing.
std::optional<std::int32_t> first_integer(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(line.data() + i, line.data() + line.size(), v);
    if (ec != std::errc{} || end == line.data() + i) return std::nullopt;
    return v;
}

}  // namespace

std::expected<number_matrix, std::string> parse_number_matrix(std::string_view text, std::int32_t max_side) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Running i up to text.size() closes a last line that has no line end. A text that does end
    // with one yields an extra empty line, which the number loop skips.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            std::string_view l = text.substr(start, i - start);
            if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
            lines.push_back(l);
            start = i + 1;
        }
    if (lines.size() < 3) return std::unexpected(std::string("矩阵文件不完整：缺少名称、列数或行数"));
    number_matrix m;
    m.cells.fill(matrix_empty);
    m.name = std::string(lines[0]);
    const auto c = first_integer(lines[1]);
    const auto r = first_integer(lines[2]);
    // The sides are checked before their product, which therefore stays small. The product needs
    // its own test because max_side may be above 10 while the cells number 100.
    if (!c || !r || *c < 1 || *c > max_side || *r < 1 || *r > max_side || *c * *r > 100)
        return std::unexpected("矩阵文件第2、3行的列数和行数必须是1到" + std::to_string(max_side) +
                               "的整数" + (max_side > 10 ? "，且列数乘行数不能大于100" : ""));
    m.cols = *c;
    m.rows = *r;
    // Numbers are read as one stream, so line breaks need not match the matrix rows. Reading stops
    // once cols * rows are found, and later text is ignored.
    std::size_t line = 3, pos = 0;
    for (std::int32_t k = 0; k < m.cols * m.rows; ++k) {
        for (;;) {
            if (line >= lines.size())
                return std::unexpected("矩阵文件中的号码不够" + std::to_string(m.cols * m.rows) + "个");
            const std::string_view l = lines[line];
            while (pos < l.size() && (l[pos] == ' ' || l[pos] == '\t')) ++pos;
            if (pos < l.size()) break;
            ++line;
            pos = 0;
        }
        const std::string_view l = lines[line];
        std::size_t e = pos;
        while (e < l.size() && l[e] != ' ' && l[e] != '\t') ++e;
        std::int32_t v = -1;
        const auto [end, ec] = std::from_chars(l.data() + pos, l.data() + e, v);
        // The whole word must be a number: "07" reads as 7, while "7x" is refused. line counts
        // from 0, hence the + 1 in the message.
        if (ec != std::errc{} || end != l.data() + e || v < 0 || v > 99)
            return std::unexpected("矩阵文件第" + std::to_string(line + 1) + "行中的“" +
                                   std::string(l.substr(pos, e - pos)) + "”不是0到99的号码");
        m.cells[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v);
        pos = e;
    }
    return m;
}

// Writes the layout parse_number_matrix reads. A 2 x 1 matrix named A with 1 and 2 in two digits
// becomes the lines "A", "2", "1" and "01 02 ".
std::string format_number_matrix(const number_matrix& m, bool two_digits) {
    std::string s = m.name + "\r\n" + std::to_string(m.cols) + "\r\n" + std::to_string(m.rows) + "\r\n";
    for (std::int32_t r = 0; r < m.rows; ++r) {
        for (std::int32_t c = 0; c < m.cols; ++c) {
            const std::int32_t v = m.at(c, r);
            if (two_digits && v < 10) s += "0";
            s += std::to_string(v) + " ";
        }
        s += "\r\n";
    }
    return s;
}

std::expected<number_matrix, std::string> read_number_matrix_file(const std::string& path, std::int32_t max_side) {
    if (!file_exists(path)) return std::unexpected("找不到矩阵文件" + path);
    // 100 numbers and a name fit in far less; anything bigger is no matrix file.
    constexpr std::uintmax_t max_matrix_file_bytes = 64 * 1024;
    std::optional<std::string> bytes;
    // Only errors of type error become a message for the caller; other exceptions pass through.
    try {
        bytes = read_file_at_most(path, max_matrix_file_bytes);
    } catch (const error& e) {
        // a FIFO, a folder or a device in the file's place
        return std::unexpected(std::string(e.what()));
    }
    if (!bytes) return std::unexpected("矩阵文件 " + path + " 超过64 KB，不是矩阵文件");
    // the parse's message names what is wrong; the file is said here
    auto m = parse_number_matrix(gbk_to_utf8(*bytes), max_side);
    if (!m) return std::unexpected("矩阵文件 " + path + " 有误：" + m.error());
    return m;
}

void write_number_matrix_file(const std::string& path, const number_matrix& m, bool two_digits) {
    write_file_atomic(path, utf8_to_gbk(format_number_matrix(m, two_digits)));
}

// Searches column by column, so a number present twice gives its leftmost column. A number not in
// the matrix is put in the last column.
std::int32_t matrix_column_of(const number_matrix& m, std::int32_t n) {
    for (std::int32_t c = 0; c < m.cols; ++c)
        for (std::int32_t r = 0; r < m.rows; ++r)
            if (m.at(c, r) == n) return c;
    return m.cols - 1;
}

std::string matrix_cell_text(std::uint8_t v) { return v == matrix_empty ? std::string() : std::to_string(v); }

std::vector<std::string> load_style_list(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    // symlink_status does not follow links, so a link to nowhere counts as present and is not
    // written over. A path whose state cannot be read is not taken as missing either.
    const bool missing = std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found;
    if (!missing) {
        // A list that cannot be read is not written over by this run; only
        // the first ten names are used, so the rest is not read.
        refuse_file_on_error(path, [&] {
            // random bytes or a file of another kind would read as names of nothing
            std::string lines;
            read_lines(path, max_style_list_bytes, style_list_names, max_style_name_bytes, [&](std::string_view line) {
                // The lines are gathered so that the shape test sees all text read so far before
                // another name is accepted.
                lines.append(line).append("\n");
                if (std::optional<std::string> problem = text_shape_problem(lines, path, max_style_name_bytes))
                    throw io_error(*problem + "\n" + refused_file_kept_text);
                names.push_back(gbk_to_utf8(line));
                // Returning false ends the reading once enough names are there.
                return names.size() < style_list_names;
            });
        });
    }
    if (names.empty()) {
        for (int k = 1; k <= 10; ++k) names.push_back("田野走势图" + std::to_string(k));
        // Only a missing list is created; one that was read, even empty, is
        // not written back by a read.
        if (missing) write_style_list(path, names);
    }
    // the page keeps ten styles, one file each
    names.resize(style_list_names, std::string());
    for (std::size_t k = 0; k < names.size(); ++k)
        if (names[k].empty()) names[k] = "田野走势图" + std::to_string(k + 1);
    return names;
}

void write_style_list(const std::string& path, const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += n + "\r\n";
    write_file_atomic(path, utf8_to_gbk(s));
}

// ---------------------------------------------------------------- 关联分析

bool association_match(const draw_record& r, const association_filter& f, int positions) {
    // Remembers which positions are already matched, so a number wanted twice must be drawn twice:
    // 5 and 5 do not match a draw of 5, 3, 8.
    std::array<bool, 8> used{};
    for (int k = 1; k <= 7; ++k) {
        const std::int32_t v = f.numbers[static_cast<std::size_t>(k - 1)];
        // A negative number means that this place may hold anything.
        if (v < 0) continue;
        // The free order applies to the main positions only; a filter number after them is still
        // compared with its own field.
        if (f.any_position && k <= positions) {
            bool found = false;
            for (int p = 1; p <= positions && !found; ++p)
                if (!used[static_cast<std::size_t>(p)] && r.fields[static_cast<std::size_t>(p)] == v) {
                    used[static_cast<std::size_t>(p)] = true;
                    found = true;
                }
            if (!found) return false;
        } else if (r.fields[static_cast<std::size_t>(k)] != v) {
            return false;
        }
    }
    if (f.issue_tail >= 0 && r.fields[0] % 10 != f.issue_tail) return false;
    return true;
}

std::vector<std::int32_t> association_records(const t_s_dm& table, const association_filter& f, int positions,
                                              std::span<const association_indicator> indicators) {
    std::vector<std::int32_t> out;
    for (std::int32_t rec = 1; rec <= table.RecordCount(); ++rec) {
        if (!association_match(table.Record(rec), f, positions)) continue;
        bool ok = true;
        for (const association_indicator& ind : indicators) {
            // An indicator with no allowed values sets no condition; all the others must agree for
            // the record to be kept.
            if (ind.allowed.empty()) continue;
            // values is aligned with the whole table, element 0 for record 1; at throws if it is
            // too short.
            const std::int32_t v = ind.values.at(static_cast<std::size_t>(rec - 1));
            if (std::ranges::find(ind.allowed, v) == ind.allowed.end()) ok = false;
        }
        if (ok) out.push_back(rec);
    }
    return out;
}

working_history_aside::working_history_aside() : recno_(working_draw_data.RecNo()) {
    working_draw_data.CopyTo(kept_);
}

// Runs on any way out of the scope, an exception included, so records loaded in between are
// replaced by the kept ones.
working_history_aside::~working_history_aside() {
    kept_.CopyTo(working_draw_data);
    // The position is set after the records are back, and only if it names one of them, as it may
    // not on an empty table.
    if (recno_ >= 1 && recno_ <= working_draw_data.RecordCount()) working_draw_data.SetRecNo(recno_);
}

// Replaces the content of working_draw_data, so a caller that needs the loaded history holds a
// working_history_aside around it. Returns the value range for the chart.
std::pair<std::int32_t, std::int32_t> load_series(std::span<const series_point> series, int positions) {
    t_s_dm& t = working_draw_data;
    t.SetRecordCount(0);
    std::int32_t lo = 0, hi = 0;
    bool first = true;
    for (const series_point& p : series) {
        t.Append();
        t.Edit();
        t.SetFieldValue(0, p.issue);
        for (std::size_t k = 0; k < p.numbers.size() && k < 20; ++k)
            t.SetFieldValue(static_cast<int>(k) + 1, p.numbers[k]);
        t.SetFieldValue(10, p.value);
        // The first point sets both ends; otherwise the starting zeros would stretch a series of
        // 12 to 15 down to 0.
        if (first || p.value < lo) lo = p.value;
        if (first || p.value > hi) hi = p.value;
        first = false;
    }
    // Opens up a flat range: one value of 5 with 3 positions gives 5 to 7.
    if (lo == hi) hi = lo + positions - 1;
    return {lo, hi};
}

std::optional<std::array<std::int32_t, 50>> association_counts(const t_s_dm& table, const association_filter& f,
                                                                int positions, std::int32_t from_issue,
                                                                std::int32_t to_issue, std::int32_t next,
                                                                std::int32_t from) {
    const std::int32_t end = record_of_issue(table, to_issue);
    if (end == 0) return std::nullopt;
    std::array<std::int32_t, 50> counts{};
    association_filter mains = f;
    // Drops the conditions on numbers after the main positions, so the search goes by the main
    // numbers and the issue tail.
    for (int k = positions + 1; k <= 7; ++k) mains.numbers[static_cast<std::size_t>(k - 1)] = -1;
    // Walks back from to_issue and stops at the first issue below from_issue, which relies on the
    // records standing in ascending issue order.
    for (std::int32_t rec = end; rec >= 1 && table.Record(rec).fields[0] >= from_issue; --rec) {
        if (!association_match(table.Record(rec), mains, positions)) continue;
        // from is the distance from the matching record and next the number of draws counted: a
        // match at record 10 with from 1 and next 3 counts records 11 to 13. Draws that follow two
        // matches are counted twice.
        const std::int32_t start = rec + from;
        for (std::int32_t k = start; k < start + next && k <= table.RecordCount(); ++k) {
            const draw_record& d = table.Record(k);
            if (d.fields[0] > to_issue) break;
            for (int p = 1; p <= positions; ++p) {
                const std::int32_t n = d.fields[static_cast<std::size_t>(p)];
                if (n >= 0 && n < 50) ++counts[static_cast<std::size_t>(n)];
            }
        }
    }
    return counts;
}

std::string association_report(const std::array<std::int32_t, 50>& counts, const association_filter& f,
                               int positions, std::int32_t lo, std::int32_t hi, bool lotto, bool by_count) {
    std::string s = "号码组";
    for (int p = 1; p <= positions && p <= 7; ++p) {
        const std::int32_t v = f.numbers[static_cast<std::size_t>(p - 1)];
        s += v < 0 ? std::string("all，") : std::to_string(v) + "，";
    }
    s += f.any_position ? "不定位，" : "定位，";
    s += f.issue_tail < 0 ? std::string("期号尾：all") : "期号尾：" + std::to_string(f.issue_tail);
    s += "\n以上号码组与其它号码的关联情况如下（格式：号码（次数））：\n";
    std::vector<std::int32_t> order;
    // Kept within 0 to 49, the indexes counts has.
    for (std::int32_t n = std::max(lo, 0); n <= std::min(hi, 49); ++n) order.push_back(n);
    // The sort is stable, so equal counts stay in number order: counts of 2, 4 and 2 for 3, 5 and
    // 7 print as 5, 3, 7.
    if (by_count)
        std::ranges::stable_sort(order, [&](std::int32_t a, std::int32_t b) {
            return counts[static_cast<std::size_t>(a)] > counts[static_cast<std::size_t>(b)];
        });
    for (std::int32_t n : order) {
        std::string num = std::to_string(n);
        if (lotto && n < 10) num = "0" + num;
        s += num + "（" + std::to_string(counts[static_cast<std::size_t>(n)]) + "），";
    }
    return s;
}

}  // namespace luvaro
