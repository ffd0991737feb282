/*
 * Builds the contents of lottery tables and charts as plain data: cell tables with colours and
 * width samples, chart layouts with bands and header texts, and marks for single draws. Text typed
 * into boxes goes through parse_box_number, and failures a user should read come back as the
 * string of a std::expected. The association page runs in order: association_indicators evaluates
 * the formulas, association_table sets them beside the draws, and association_column_series and
 * next_series_export read the finished view. In the charts, extend_rows and tyzsd_row repeat the
 * column arithmetic of extend_layout and tyzsd_layout, so each pair has to change together.
 */
#include "controls/more_charts_views.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "data/data_globals.h"
#include "data/draw_text.h"
#include "data/text_routines.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/typed_number.h"

namespace luvaro {

namespace {

// The result is a view into the caller's text and lives no longer than that text; a text of
// nothing but blanks comes back empty.
std::string_view trimmed_box_text(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// Accepts a text only when all of it, apart from surrounding blanks, is one 32-bit integer: " +12
// " gives 12, while "12a", an empty box and a number too large for the type give nullopt.
std::optional<std::int32_t> parse_box_number(std::string_view text) {
    text = trimmed_box_text(text);
    // from_chars does not take a leading plus sign, so it is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops quietly at the first character it cannot use, so the end pointer has to be
    // compared as well as the error code.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// ---------------------------------------------------------------- table pages

cell_table::cell_table(std::int32_t row_count, std::int32_t col_count)
    : rows(row_count),
      cols(col_count),
      cells(static_cast<std::size_t>(std::max(0, row_count)) * static_cast<std::size_t>(std::max(0, col_count))),
      width_samples(static_cast<std::size_t>(std::max(0, col_count))) {}

// Cells lie row by row at r * cols + c. The range test has to come first, because a column past
// the end would otherwise address a cell of the next row.
void cell_table::set(std::int32_t r, std::int32_t c, std::string text, colour_t fill, colour_t ink) {
    if (r < 0 || c < 0 || r >= rows || c >= cols) throw range_error("表格位置超出范围");
    table_cell& cell = cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)];
    cell = {true, std::move(text), fill, ink};
}

// A position outside the table yields one shared default cell, so callers may probe past the edge
// without a test of their own, as opposed to set, which throws.
const table_cell& cell_table::at(std::int32_t r, std::int32_t c) const {
    static const table_cell none;
    if (r < 0 || c < 0 || r >= rows || c >= cols) return none;
    return cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)];
}

// ---------------------------------------------------------------- 综合形态

cell_table pattern_table(const t_s_dm& t, int positions, int extras, const std::vector<std::string>& captions,
                         zhxt_pattern pattern, std::int32_t divisor) {
    // The table has a header row and two leading columns, for the issue and the whole draw. With 6
    // positions and 1 extra, n is 7 and the table is 9 columns wide.
    const int n = positions + extras;
    cell_table out(t.RecordCount() + 1, n + 2);
    out.set(0, 0, "期号", table_header_fill, colour_black);
    out.set(0, 1, "开奖号码", table_header_fill, colour_black);
    // The at call throws when there are fewer captions than numbers, so captions must cover the
    // extras too.
    for (int k = 0; k < n; ++k) out.set(0, k + 2, captions.at(static_cast<std::size_t>(k)), table_header_fill, colour_black);
    for (std::int32_t r = 1; r <= t.RecordCount(); ++r) {
        const draw_record& d = t.Record(r);
        out.set(r, 0, issue_text(d.fields[0]), colour_white, rgb(0, 0, 255));
        out.set(r, 1, draw_numbers_text(d, positions, extras, "-"), colour_white, colour_black);
        // Field 0 of a record is the issue and fields 1 to n are the numbers, so field k belongs
        // in column k + 1.
        for (int k = 1; k <= n; ++k) {
            std::string code = std::to_string(pattern_code(pattern, d.fields[static_cast<std::size_t>(k)], divisor));
            // The colour is looked up before the next statement moves code away; swapping the two
            // would look up a moved-from string.
            const colour_t fill = zhxt_cell_colour(code).value_or(colour_white);
            out.set(r, k + 1, std::move(code), fill, colour_black);
        }
    }
    out.width_samples[0] = "  2008001  ";
    out.width_samples[1] = " 00 00 00 00 00 00 00 00 ";
    for (int k = 2; k < n + 2; ++k) out.width_samples[static_cast<std::size_t>(k)] = " 红号间1 ";
    // The current cell starts on the last record; with no draws it keeps its default, since there
    // is no data row to point at.
    if (t.RecordCount() > 0) out.current = {t.RecordCount(), 1};
    return out;
}

// ---------------------------------------------------------------- 关联分析

std::vector<std::string> position_choices(int k, int positions, int extras, std::int32_t main_low,
                                          std::int32_t main_high, std::int32_t extra_low, std::int32_t extra_high) {
    // Offers "all" first and then each number the position can take, both ends included; an empty
    // span leaves "all" alone.
    const number_span span = position_numbers(k, positions, extras, main_low, main_high, extra_low, extra_high);
    std::vector<std::string> out{"all"};
    for (std::int32_t v = span.low; v <= span.high; ++v) out.push_back(std::to_string(v));
    return out;
}

// Turns the boxes into numbers where -1 stands for an empty box or "all", and 0 for text that is
// not a number. The two must stay apart: -1 says nothing was asked, 0 is passed on as a value.
association_filter association_filter_of(const std::array<std::string, 7>& numbers, bool any_position,
                                         std::string_view issue_tail) {
    const auto wanted = [](std::string_view text) -> std::int32_t {
        if (text.empty() || text == "all") return -1;
        return parse_box_number(text).value_or(0);
    };
    association_filter f;
    for (std::size_t k = 0; k < numbers.size(); ++k) f.numbers[k] = wanted(numbers[k]);
    f.any_position = any_position;
    f.issue_tail = wanted(issue_tail);
    return f;
}

// Only the plain space character is removed, wherever it stands; tabs and line breaks stay in the
// code.
std::string indicator_code(std::string_view text) {
    std::string code(text);
    std::erase(code, ' ');
    return code;
}

// Evaluates the formula over the whole of working_draw_data and returns its lowest and highest
// value; an evaluation error comes back as its own message.
std::expected<std::pair<std::int32_t, std::int32_t>, std::string> formula_value_range(std::string_view code) {
    const formula_handle f = formula_compiler.Compile(code);
    // An empty history has to leave here, because minmax below needs at least one value.
    if (!f || working_draw_data.RecordCount() == 0) return std::unexpected(std::string("公式有误"));
    std::vector<std::int32_t> values;
    try {
        values = evaluate_column(*f, 1, working_draw_data.RecordCount());
    } catch (const error& e) {
        return std::unexpected(std::string(e.what()));
    }
    const auto [lo, hi] = std::ranges::minmax(values);
    return std::pair{lo, hi};
}

std::string value_list_text(std::span<const std::int32_t> values) {
    std::string text;
    for (std::int32_t v : values) text += std::to_string(v) + "  ";
    return text;
}

// Collects the indicators that take part, in row order, and stops at the first failure without
// returning a partial list. An unticked row is not even compiled, but a ticked row must compile
// although it has not been taken over yet.
std::expected<std::vector<association_indicator>, std::string> association_indicators(
    std::span<const association_indicator_input> rows) {
    static const char* const faults[] = {"指标一输入有误或为空", "指标二输入有误或为空", "指标三输入有误或为空"};
    const t_s_dm& t = working_draw_data;
    std::vector<association_indicator> out;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const association_indicator_input& row = rows[k];
        if (!row.ticked) continue;
        const formula_handle f = formula_compiler.Compile(indicator_code(row.code));
        // The message is chosen by row index, and the cap keeps the index inside the array: a
        // fourth row would report with the text of the third.
        if (!f) return std::unexpected(std::string(faults[std::min<std::size_t>(k, 2)]));
        // an indicator takes part once 确定 took it over and while it is ticked
        if (!row.taken) continue;
        association_indicator ind;
        try {
            // Evaluation starts at record 1, so values[i] belongs to record i + 1;
            // association_table and association_column_series index with that offset. Without
            // draws the values stay empty.
            if (t.RecordCount() > 0) ind.values = evaluate_column(*f, 1, t.RecordCount());
        } catch (const error& e) {
            return std::unexpected(std::string(e.what()));
        }
        if (row.restricted) ind.allowed = row.allowed;
        out.push_back(std::move(ind));
    }
    return out;
}

// Lays out two halves of h columns each: the matching draw on the left and the draw right after it
// on the right. With 7 numbers and 2 indicators h is 10, so the left half has the issue in column
// 0, numbers in 1 to 7 and indicators in 8 and 9, and the right half repeats this from column 10.
association_view association_table(const t_s_dm& t, const association_filter& f, int positions, int extras,
                                   const std::vector<std::string>& captions,
                                   std::vector<association_indicator> indicators) {
    association_view v;
    // The view takes the indicators over first; from here on they must be read through v, as the
    // parameter has been moved from.
    v.indicators = std::move(indicators);
    v.numbers = positions + extras;
    v.records = t.RecordCount();
    const int n = v.numbers;
    const int m = static_cast<int>(v.indicators.size());
    const int h = n + m + 1;
    v.h = h;
    // Each entry is a record number in t, not a row of the table; entry i is shown in table row i
    // + 1.
    v.rows = association_records(t, f, positions, v.indicators);
    v.table = cell_table(static_cast<std::int32_t>(v.rows.size()) + 1, 2 * h);
    cell_table& out = v.table;
    // The stripe is counted from the start of each half, so a column and its counterpart on the
    // other side get the same fill even when h is odd.
    const auto fill_of = [h](int c) {
        const int d = c < h ? c : c - h;
        return d % 2 != 0 ? rgb(138, 237, 156) : rgb(162, 222, 223);
    };
    for (int side = 0; side < 2; ++side) {
        const int base = side * h;
        out.set(0, base, side == 0 ? "本期期号" : "下期期号", table_header_fill, colour_black);
        for (int k = 0; k < n; ++k) out.set(0, base + 1 + k, captions.at(static_cast<std::size_t>(k)), table_header_fill, colour_black);
        for (int k = 0; k < m; ++k) out.set(0, base + n + 1 + k, "指标" + std::to_string(k + 1), table_header_fill, colour_black);
    }
    for (std::size_t i = 0; i < v.rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        for (int side = 0; side < 2; ++side) {
            const std::int32_t at = v.rows[i] + side;
            // The last record has no following draw, so its right half stays unwritten and is not
            // counted in next_rows. association_column_series takes the first next_rows rows for
            // the right side and so relies on such a row coming last.
            if (at > t.RecordCount()) break;
            if (side == 1) ++v.next_rows;
            const draw_record& d = t.Record(at);
            const int base = side * h;
            out.set(row, base, side == 0 ? issue_text(d.fields[0]) : std::to_string(d.fields[0]), rgb(210, 250, 186),
                    colour_text_red);
            for (int k = 1; k <= n; ++k)
                out.set(row, base + k, format_game_number(d.fields[static_cast<std::size_t>(k)]), fill_of(base + k), colour_black);
            // The values start with record 1 at index 0, hence at - 1; the right half shows the
            // indicator of the following draw, not of the matching one.
            for (int k = 0; k < m; ++k)
                out.set(row, base + n + 1 + k,
                        std::to_string(v.indicators[static_cast<std::size_t>(k)].values[static_cast<std::size_t>(at - 1)]),
                        fill_of(base + n + 1 + k), colour_black);
        }
    }
    for (int c = 0; c < 2 * h; ++c) out.width_samples[static_cast<std::size_t>(c)] = c == 0 || c == h ? "  2008001  " : " 红号一 ";
    if (!v.rows.empty()) out.current = {static_cast<std::int32_t>(v.rows.size()), 1};
    v.label = "本期系列一共有" + std::to_string(v.rows.size()) + "条;" + "下期系列一共有" + std::to_string(v.next_rows) + "条";
    return v;
}

// Gives the points behind one clicked column, each with the issue and all numbers of its draw. The
// issue columns 0 and h and any column outside the table give an empty series.
std::vector<series_point> association_column_series(const t_s_dm& t, const association_view& v, std::int32_t c) {
    const std::int32_t h = v.h;
    std::vector<series_point> series;
    if (c <= 0 || c == h || c >= 2 * h) return series;
    const int side = c < h ? 0 : 1;
    const std::int32_t column = c - side * h;  // 1..numbers: a number, then the indicators
    // The right side may have fewer draws than the table has rows, so it uses the count that
    // association_table kept.
    const std::size_t count = side == 0 ? v.rows.size() : static_cast<std::size_t>(v.next_rows);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t at = v.rows[i] + side;
        if (at > t.RecordCount()) break;  // the history shrank since the table was built
        const draw_record& d = t.Record(at);
        series_point p;
        p.issue = d.fields[0];
        for (int k = 1; k <= v.numbers; ++k) p.numbers.push_back(d.fields[static_cast<std::size_t>(k)]);
        // With h = 10 and 7 numbers, column 18 lies on side 1 and reduces to 8, which selects
        // indicator 8 - 7 - 1 = 0, the first one.
        p.value = column <= v.numbers
                      ? d.fields[static_cast<std::size_t>(column)]
                      : v.indicators[static_cast<std::size_t>(column - v.numbers - 1)].values[static_cast<std::size_t>(at - 1)];
        series.push_back(std::move(p));
    }
    return series;
}

// Reads the right half back from the finished table, one line per draw with the issue and then 6
// or 7 numbers. It ends at the first row whose following issue is empty, so a matching draw
// without a successor adds no line.
std::string next_series_export(const association_view& v, bool with_extra) {
    const int c = with_extra ? 7 : 6;
    const cell_table& t = v.table;
    std::string text;
    for (std::int32_t r = 1; r < t.rows && !t.text(r, v.h).empty(); ++r) {
        for (std::int32_t k = v.h; k <= v.h + c; ++k) text += t.text(r, k) + " ";
        text += "\r\n";
    }
    return text;
}

// ---------------------------------------------------------------- 相生相克

std::int32_t recent_count(std::string_view text, std::int32_t records) {
    // "所有" stands for the full record count; text that is not a number counts as 0.
    return text == "所有" ? records : parse_box_number(text).value_or(0);
}

// Returns the message to show, or nullopt when the text is acceptable; "所有" has to be let through
// before the number check.
std::optional<std::string> recent_count_fault(std::string_view text) {
    if (text == "所有") return std::nullopt;
    const auto n = read_typed_number(pair_recent_box, text, 1);
    if (!n) return n.error();
    return std::nullopt;
}

// Counts how often numbers were drawn together in a range of draws and shows the result as a
// symmetric table with lists of the pairs. The inputs are checked before any counting, and the
// first fault ends the call with its message.
std::expected<pair_view, std::string> pair_page(const t_s_dm& t, const pair_request& q, int positions,
                                                std::int32_t main_low, std::int32_t main_high) {
    const auto xs = parse_box_number(q.xs);
    const auto xk = parse_box_number(q.xk);
    if (!xs || !xk) return std::unexpected(std::string("相生、相克的次数必须是整数"));
    std::int32_t first = 1, last = t.RecordCount();
    if (q.recent) {
        if (const auto fault = recent_count_fault(q.recent_text)) return std::unexpected(*fault);
        const auto n = q.recent_text == "所有" ? t.RecordCount() : parse_box_number(q.recent_text).value_or(1);
        // With 100 draws and a count of 30 this starts at 71, so 71 to 100 are exactly 30 draws. A
        // count larger than the history is cut to start at record 1.
        first = std::max(1, t.RecordCount() - n + 1);
    } else {
        // An issue box that does not hold a number goes in as 0, and the error of issue_range is
        // handed on when it finds no range.
        const auto range = issue_range(t, parse_box_number(q.from_issue).value_or(0),
                                       parse_box_number(q.to_issue).value_or(0));
        if (!range) return std::unexpected(range.error());
        std::tie(first, last) = *range;
        // an end before the start counts no draw: every pair would read 0次
        if (last < first)
            return std::unexpected("统计区域的结束期号（" + std::string(trimmed_box_text(q.to_issue)) +
                                   "）在起始期号（" + std::string(trimmed_box_text(q.from_issue)) + "）之前，请重新输入。");
    }
    const auto counts = count_pairs(t, first, last, positions);
    if (!counts) return std::unexpected(counts.error());
    // The counts are indexed by the number itself, so the upper end is kept below
    // pair_number_limit. The extra row and column hold the headers: 1 to 33 gives a size of 34.
    const std::int32_t lo = main_low, hi = std::min(main_high, pair_number_limit - 1);
    const int size = hi - lo + 2;
    pair_view v;
    v.table = cell_table(size, size);
    cell_table& out = v.table;
    out.set(0, 0, "", table_header_fill, colour_black);
    // the numbers of a game whose numbers reach 10 with two digits, as its draws are written
    const auto header = [hi](std::int32_t k) { return hi > 9 ? format_two_digits(k) : std::to_string(k); };
    for (std::int32_t k = lo; k <= hi; ++k) {
        out.set(0, k - lo + 1, header(k), table_header_fill, colour_black);
        out.set(k - lo + 1, 0, header(k), table_header_fill, colour_black);
    }
    // Both limits are strict. With xs = 10 and xk = 5, a count of 11 is red, 4 is green and 5 to
    // 10 stay pale. Red is tested first, so it wins for a count that meets both conditions when xk
    // is above xs.
    const auto fill = [xs = *xs, xk = *xk](std::int32_t n) {
        return n > xs ? rgb(255, 0, 0) : (n < xk ? rgb(0, 128, 0) : rgb(209, 254, 254));
    };
    // black does not read on the green of 相克 (4.1:1), white does (5.1:1)
    const auto ink = [&fill](std::int32_t n) { return fill(n) == rgb(0, 128, 0) ? colour_white : colour_black; };
    // Only counts with h below e are read, and each is written to both mirrored cells; the
    // diagonal, a number with itself, stays blank.
    for (std::int32_t e = lo; e <= hi; ++e) {
        out.set(e - lo + 1, e - lo + 1, "", rgb(209, 254, 254), colour_black);
        for (std::int32_t h = lo; h < e; ++h) {
            const std::int32_t n = (*counts)[static_cast<std::size_t>(e)][static_cast<std::size_t>(h)];
            out.set(h - lo + 1, e - lo + 1, std::to_string(n), fill(n), ink(n));
            out.set(e - lo + 1, h - lo + 1, std::to_string(n), fill(n), ink(n));
        }
    }
    // as wide as a number, or as the largest count when that is wider (every
    // draw of 双色球 counts pairs past 100)
    std::int32_t largest = 0;
    for (std::int32_t e = lo; e <= hi; ++e)
        for (std::int32_t h = lo; h < e; ++h)
            largest = std::max(largest, (*counts)[static_cast<std::size_t>(e)][static_cast<std::size_t>(h)]);
    const std::string count_sample = " " + std::to_string(largest) + " ";
    const std::string number_sample = " 01 ";
    // All columns share one sample, which keeps them equally wide.
    std::fill(out.width_samples.begin(), out.width_samples.end(),
              count_sample.size() > number_sample.size() ? count_sample : number_sample);
    out.square = true;
    out.current = {1, 1};
    // The lists use the same two limits as the cell colours, so labels and table describe the same
    // request.
    v.lists = list_pairs(*counts, lo, hi, *xs, *xk);
    v.xs_label = "相生[" + std::to_string(v.lists.xs.size()) + "]";
    v.xk_label = "相克[" + std::to_string(v.lists.xk.size()) + "]";
    return v;
}

// Both ends are counted, so records 5 to 9 give 5. An unknown or reversed range gives no text
// rather than an error, unlike pair_page, which explains a reversed range.
std::optional<std::string> range_count_text(const t_s_dm& t, std::string_view from_issue, std::string_view to_issue) {
    const auto range =
        issue_range(t, parse_box_number(from_issue).value_or(0), parse_box_number(to_issue).value_or(0));
    if (!range || range->second < range->first) return std::nullopt;
    return "共" + std::to_string(range->second - range->first + 1) + "期";
}

// ---------------------------------------------------------------- chart pages

std::string whfb_pick_text(whfb_mode mode, std::int32_t offset) {
    // For these two modes the offset selects a label, and an offset outside the list throws;
    // otherwise the offset itself is the text.
    if (mode == whfb_mode::jo || mode == whfb_mode::zh) return whfb_labels(mode).at(static_cast<std::size_t>(offset));
    return std::to_string(offset);
}

std::string extend_pick_text(extend_mode mode, std::int32_t offset) {
    // The columns of the hz mode stand for sum bands and not for counts, so a pick there carries
    // no text.
    return mode == extend_mode::hz ? std::string() : std::to_string(offset);
}

// Returns true when the click did something to the chart. Rows whose first cell contains "选号区"
// take picks; a click on any other row selects the record shown there.
bool chart_click(t_s_grid& g, const chart_page_layout& layout, std::int32_t c, std::int32_t r, bool left_button,
                 const std::function<std::string(std::int32_t offset)>& pick) {
    if (c < 0 || r < 0) return false;
    if (g.GetCellText(0, r).find("选号区") == std::string::npos) {
        // Converts a grid row into a record number: with 2 fixed rows and top_record 101, row 5 is
        // record 104. A click on a header row leaves the highlight alone.
        if (r >= g.fixed_rows) g.highlight_record = r - g.fixed_rows + g.top_record;
        return true;
    }
    if (!left_button) return false;
    // Columns between bands belong to none, so they cannot be picked; the offset is counted from
    // the first column of the band.
    const std::int32_t band = layout.band_of(c);
    if (band < 0) return false;
    const std::int32_t offset = c - layout.bands[static_cast<std::size_t>(band)].first;
    // An empty std::function throws when called, so a caller without pick texts gets an empty
    // string instead.
    toggle_pick(g, layout, c, r, pick ? pick(offset) : std::string());
    return true;
}

// Resets text, tag and shape of every pick cell together, so that no half of a mark stays behind;
// the fixed columns are left as they are.
void clear_picks(t_s_grid& g) {
    for (std::int32_t c = g.fixed_cols; c < g.painted_cols; ++c) {
        t_s_cell& s = g.spare_row(c);
        s.text.clear();
        s.tag = 0;
        s.shape = 0;
    }
}

// The range never falls below 1: a chart of 1000 in an image of 800 gives 230, while one of 500
// gives 1 instead of -270.
std::int32_t chart_scroll_width(std::int32_t total_width, std::int32_t image_width) {
    const std::int32_t over = total_width - image_width + 30;
    return over > 0 ? over : 1;
}

// Reports true on every fifth call and then starts again from 0. The caller owns the counter and
// must keep it between calls; a negative value is treated as 0.
bool wheel_notch(std::int32_t& count) {
    if (count < 0) count = 0;
    if (++count < 5) return false;
    count = 0;
    return true;
}

// Describes the columns of an extend chart and the column codes that extend_rows evaluates. The hz
// mode has a fixed shape and ignores zones and grid_columns; the others use seven columns, for 0
// to 6, per group.
std::expected<extend_chart, std::string> extend_layout(extend_mode mode, std::int32_t zones,
                                                       const t_s_colorset& colours, std::int32_t grid_columns) {
    extend_chart out;
    out.mode = mode;
    chart_page_layout& L = out.layout;
    L.fixed_cols = 2;
    L.pen_width = 2;
    if (mode == extend_mode::hz) {
        L.widths = {60, 0, 40, 60, 60, 60, 60, 60, 60, 60, 60};
        L.column_fills.assign(11, colour_white);
        // The sum column is dark, which is why finish_extend_grid gives its text a white ink.
        L.column_fills[2] = rgb(2, 122, 185);
        L.header_texts.assign(1, std::vector<std::string>(11));
        for (std::size_t b = 0; b < 8; ++b) L.header_texts[0][b + 3] = sum_band_labels[b];
        L.bands.push_back({3, 10, "红球和值分布"});
        out.codes = {"z_hz"};
        return out;
    }
    const bool fq = mode == extend_mode::fq;
    const std::int32_t groups = fq ? zones : 7;
    // Two leading columns come before the groups: five zones need 7 * 5 + 2 = 37 columns.
    const std::int32_t painted = 7 * groups + 2;
    if (painted > grid_columns) return std::unexpected(std::string("分区太多，图表放不下"));
    L.widths.assign(static_cast<std::size_t>(painted), 20);
    L.widths[0] = 60;
    L.column_fills.assign(static_cast<std::size_t>(painted), colour_white);
    L.header_texts.assign(1, std::vector<std::string>(static_cast<std::size_t>(painted)));
    for (std::int32_t k = 0; k < groups; ++k) {
        const std::int32_t first = 7 * k + 2;
        const std::string caption = fq ? std::to_string(zones) + "-" + std::to_string(k + 1) + "分区个数"
                                       : std::string(extend_count_captions[static_cast<std::size_t>(k)]);
        L.bands.push_back({first, first + 6, caption});
        for (std::int32_t c = 0; c < 7; ++c) {
            // Colours repeat when there are more groups than colours; the count test also prevents
            // a modulo by zero for an empty set.
            L.column_fills[static_cast<std::size_t>(first + c)] =
                colours.count > 0 ? colours.colours[static_cast<std::size_t>(k % colours.count)] : colour_white;
            L.header_texts[0][static_cast<std::size_t>(first + c)] = std::to_string(c);
        }
        // Codes are added in the same order as the bands, because extend_rows places the values of
        // code k in the columns of band k.
        out.codes.push_back(fq ? "c_fq_0_" + std::to_string(zones) + "_" + std::to_string(k + 1)
                               : std::string(extend_count_codes[static_cast<std::size_t>(k)]));
    }
    return out;
}

chart_row_maker extend_rows(const extend_chart& chart, const t_s_dm& t, const t_s_grid& g, int positions,
                            int extras) {
    // Holds the evaluated columns of one screenful; from is the record that index 0 of each column
    // belongs to.
    struct cache {
        std::int32_t from = 0;
        std::vector<std::vector<std::int32_t>> values;
    };
    // A std::function copies what it holds, so the cache sits behind a shared pointer and all
    // copies of the row maker use the same values.
    auto kept = std::make_shared<cache>();
    const bool hz = chart.mode == extend_mode::hz;
    // The codes are copied, but t and g are held by reference and must outlive the returned
    // function.
    return [kept, hz, codes = chart.codes, &t, &g, positions, extras](std::int32_t rec) {
        // The first call fixes the window: starting at record 101 with 30 visible rows it
        // evaluates up to 131, or to the last record if that comes earlier. Later calls must stay
        // inside this window, so a new scroll position needs a new row maker.
        if (kept->values.empty()) {
            kept->from = rec;
            const std::int32_t to = std::min(t.RecordCount(), rec + g.visible_rows);
            for (const std::string& code : codes) kept->values.push_back(code_column(code, rec, to));
        }
        const draw_record& d = t.Record(rec);
        chart_row out;
        out.fixed_texts.push_back(draw_numbers_text(d, positions, extras, "- "));
        const std::size_t i = static_cast<std::size_t>(rec - kept->from);
        if (hz) {
            const std::int32_t s = kept->values[0][i];
            out.fixed_texts.push_back(std::to_string(s));
            // The band number is also the distance from column 3, where the eight sum bands of
            // extend_layout start.
            const std::int32_t b = sum_band(s);
            out.marks.push_back({3 + b, "", static_cast<std::uint8_t>(b)});
        } else {
            for (std::size_t k = 0; k < kept->values.size(); ++k) {
                // The offset chooses the column while the text keeps the count itself. Group 2
                // with offset 3 lands in column 7 * 2 + 2 + 3 = 19.
                const std::int32_t v = count_offset(kept->values[k][i]);
                out.marks.push_back({7 * static_cast<std::int32_t>(k) + 2 + v, std::to_string(kept->values[k][i]),
                                     static_cast<std::uint8_t>(k % 9)});
            }
        }
        return out;
    };
}

void finish_extend_grid(t_s_grid& g, extend_mode mode) {
    g.SetCellText(1, 0, "开奖号");
    for (std::int32_t r = g.fixed_rows; r < g.row_count; ++r) g.cells(1, r).font.colour = colour_text_red;
    if (mode == extend_mode::hz)
        for (std::int32_t r = g.fixed_rows; r < g.row_count; ++r) g.cells(2, r).font.colour = colour_white;
}

namespace {

// Pads a one-character text to two, so 7 becomes "07"; an empty cell text has size 0 and stays
// empty.
std::string tyzsd_number_text(std::uint8_t v, bool two_digits) {
    std::string t = matrix_cell_text(v);
    if (two_digits && t.size() == 1) t.insert(0, 1, '0');
    return t;
}

}  // namespace

// Builds one band per caption, each showing the whole matrix as its header. Nothing is returned
// when a size is not a number from 1 to 10 or when the chart would not fit the grid.
std::optional<tyzsd_chart> tyzsd_layout(const number_matrix& m, std::string_view cols_text,
                                        std::string_view rows_text, const std::vector<std::string>& captions,
                                        bool tails, const t_s_colorset& colours, std::int32_t grid_columns,
                                        std::int32_t grid_rows, const tyzsd_zones& zones) {
    const std::int32_t C = parse_box_number(cols_text).value_or(0), R = parse_box_number(rows_text).value_or(0);
    const int G = static_cast<int>(captions.size());
    // Unreadable text has become 0 and fails here too. The product cannot overflow in practice,
    // because C is limited to 10 before it is formed.
    if (C < 1 || R < 1 || C > 10 || R > 10 || (C + 1) * G > grid_columns || R + 2 > grid_rows) return std::nullopt;
    tyzsd_chart out;
    out.tails = tails;
    out.two_digits = zones.two_digits;
    out.matrix = resized_matrix(m, C, R);
    chart_page_layout& L = out.layout;
    L.fixed_rows = R + 1;
    L.pen_width = 2;
    // Each group takes C columns and one more in front. With C = 5 the bands cover columns 1 to 5
    // and 7 to 11; column 0 is 60 wide and column 6 keeps width 0.
    const std::int32_t painted = (C + 1) * G;
    L.widths.assign(static_cast<std::size_t>(painted), 0);
    L.widths[0] = 60;
    L.column_fills.assign(static_cast<std::size_t>(painted), colour_white);
    L.header_texts.assign(static_cast<std::size_t>(R), std::vector<std::string>(static_cast<std::size_t>(painted)));
    for (int g = 0; g < G; ++g) {
        const std::int32_t first = (C + 1) * g + 1;
        L.bands.push_back({first, first + C - 1, captions[static_cast<std::size_t>(g)] + (tails ? "尾" : "")});
        for (std::int32_t c = 0; c < C; ++c) {
            L.widths[static_cast<std::size_t>(first + c)] = 20;
            L.column_fills[static_cast<std::size_t>(first + c)] =
                colours.count > 0 ? colours.colours[static_cast<std::size_t>(g % colours.count)] : colour_white;
            for (std::int32_t r = 0; r < R; ++r) {
                const std::uint8_t v = out.matrix.at(c, r);
                // The same matrix heads every band, so in the bands after the main ones the
                // numbers the extra range cannot produce are left blank.
                const bool outside = g >= zones.main_bands && v != matrix_empty &&
                                     (v < zones.extra_low || v > zones.extra_high);
                L.header_texts[static_cast<std::size_t>(r)][static_cast<std::size_t>(first + c)] =
                    outside ? std::string() : tyzsd_number_text(v, zones.two_digits);
            }
        }
    }
    return out;
}

// Takes the band split and ranges from the globals of the current game, so the result has to be
// fetched again when the game changes.
tyzsd_zones game_tyzsd_zones() {
    tyzsd_zones z;
    z.main_bands = position_count;
    z.extra_low = extra_min;
    z.extra_high = extra_max;
    z.two_digits = main_max >= 10;
    return z;
}

// Places one mark per band for a draw. The column formula must match the band starts in
// tyzsd_layout: with C = 5, band 1 begins at 6 * 1 + 1 = 7, and the matrix column is added to
// that.
chart_row tyzsd_row(const tyzsd_chart& chart, const draw_record& d) {
    const std::int32_t C = chart.matrix.cols;
    const int G = static_cast<int>(chart.layout.bands.size());
    chart_row out;
    for (int g = 0; g < G; ++g) {
        std::int32_t n = d.fields[static_cast<std::size_t>(g + 1)];
        // In tail mode 27 becomes 7 before the lookup, so the matrix is searched for the tail and
        // not for the number.
        if (chart.tails) n %= 10;
        // a tail is one digit; a number of a lotto two
        const std::string text =
            chart.two_digits && !chart.tails ? tyzsd_number_text(static_cast<std::uint8_t>(n), true) : std::to_string(n);
        out.marks.push_back({(C + 1) * g + 1 + matrix_column_of(chart.matrix, n), text,
                             static_cast<std::uint8_t>(g % 9)});
    }
    return out;
}

// An empty cell is written as "空", which matrix_box_value turns back into matrix_empty because it
// is not a number.
std::string matrix_box_text(std::uint8_t cell) { return cell == matrix_empty ? std::string("空") : std::to_string(cell); }

std::uint8_t matrix_box_value(std::string_view text) {
    const auto n = parse_box_number(text);
    // The range is checked before the cast, since a larger number would wrap in eight bits: 300
    // would turn into 44.
    return static_cast<std::uint8_t>(n && *n >= 0 && *n <= 99 ? *n : matrix_empty);
}

std::string style_matrix_file(int index) { return program_file("save/mb_tyd" + std::to_string(index) + ".jz"); }

std::string style_list_file() { return program_file("save/tyzsdstyle.txt"); }

// Writes the default matrix when the style has no file yet and then reads it back, so both cases
// go through the same reader. The name and the limits matter only for that first write; an error
// from either step is returned as text.
std::expected<number_matrix, std::string> load_style_matrix(int index, const std::string& name, std::int32_t low,
                                                            std::int32_t high) {
    const std::string file = style_matrix_file(index);
    try {
        if (!file_exists(file)) write_number_matrix_file(file, default_number_matrix(name, low, high), true);
        return read_number_matrix_file(file);
    } catch (const error& e) {
        return std::unexpected(std::string(e.what()));
    }
}

// Entry i belongs to record i + 1, because records count from 1.
std::vector<std::string> issue_texts(const t_s_dm& t) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(std::max(0, t.RecordCount())));
    for (std::int32_t r = 1; r <= t.RecordCount(); ++r) out.push_back(std::to_string(t.Record(r).fields[0]));
    return out;
}

}  // namespace luvaro
