/*
 * Turns the cells of a backtest grid into column widths, painted cells and the text line for a
 * clicked row. The panel kind decides which columns carry the list, the count and the first
 * formula, and three small functions answer that for the painter, the measuring and the row line.
 * lay_out_list places the items of a list cell both when widths are measured and when the cell is
 * painted, so the room reserved matches what is drawn. Rows have fixed roles: the first and the
 * last but one are painted as headers, the last as the accuracy row, and those between as draws.
 */
#include "dankill/dankill_paint.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <vector>

#include "dankill/dankill_handover.h"
#include "data/data_globals.h"
#include "data/drawn_values.h"
#include "data/text_routines.h"
#include "indicators/ranking_routines.h"

namespace luvaro {

namespace {

constexpr colour_t blue_text = rgb(0, 0, 255);
// a violet dark enough to read on white and on the green of an all-right row (5.4:1)
constexpr colour_t issue_text = rgb(142, 36, 170);
constexpr colour_t shape_drawn_text = rgb(0, 96, 96);
constexpr colour_t right_text = rgb(13, 4, 172);
constexpr colour_t value_text = rgb(160, 60, 0);
// Drawn numbers and wrong values: a red that reads on every row colour
// (4.9:1 on the green of an all-right row, 6.5:1 on white).
constexpr colour_t drawn_red = rgb(192, 0, 0);

// A formula cell holds its value and its verdict in one text, such as "0007正确", so the verdict is
// searched for inside the text and not compared with it.
bool has_right(std::string_view s) { return s.find("正确") != std::string_view::npos; }
// A value that is no number of the game: neither right nor wrong, in a grey
// dark enough to read on white (6.3:1).
bool unjudged(std::string_view s) { return s.find("无效") != std::string_view::npos; }
constexpr colour_t unjudged_text = rgb(96, 96, 96);

std::string_view trim_right_blanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Fills the cell; the texts drawn after it get the same background.
void fill_cell(canvas& c, rect_i cell, colour_t back) {
    c.brush.colour = back;
    c.brush.style = brush_solid;
    c.fill_rect(cell, back);
}

// Half the spare width goes to the left: in a cell 60 wide, a text of 40 starts 10 from the edge.
// A text wider than the cell gets a negative offset, so it overruns both sides alike.
void centred(canvas& c, rect_i cell, std::string_view text) {
    c.text_rect(cell, cell.left + (cell.width() - c.text_width(text)) / 2, cell.top + 4, text);
}

// The list cut into fixed-width items: item i starts at i * step.
std::vector<std::string> fixed_items(std::string_view s, std::size_t len, std::size_t step) {
    // A step larger than len skips the separator: with len 3 and step 4, "abc def" gives "abc" and
    // "def". The last item may be shorter than len. The step must be above 0 or the loop would not
    // end.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size(); i += step) out.emplace_back(s.substr(i, std::min(len, s.size() - i)));
    return out;
}

// A run of blanks counts as one separator, so "1  12 " gives "1" and "12" and no empty item.
std::vector<std::string> blank_items(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        const auto j = s.find(' ', i);
        const auto e = j == std::string_view::npos ? s.size() : j;
        // After trailing blanks i stands at the end and e equals it, so nothing is added and the
        // loop stops.
        if (e > i) out.emplace_back(s.substr(i, e - i));
        i = e;
    }
    return out;
}

// The offset is relative to the cell because the width calculation has no cell yet, while the
// painter adds cell.left itself.
struct placed_item {
    int x = 0;  // from the cell's left edge
    std::string text;
};

// Where the items of a list text stand in its cell.
std::vector<placed_item> lay_out_list(panel_kind p, std::string_view text,
                                      const std::function<int(std::string_view)>& width) {
    std::vector<placed_item> out;
    switch (p) {
    case panel_kind::hmsh:
    case panel_kind::hmsw:
    case panel_kind::hmtd:
    case panel_kind::lmsh:
    case panel_kind::fqtd: {
        // Item by item, each in a slot one character wider than the longest
        // item (one-character items at width("01"), two at width("012")), so
        // numbers of one and two digits stand in one row of slots.
        const bool two = p == panel_kind::lmsh || p == panel_kind::fqtd;
        const auto items = blank_items(text);
        std::size_t longest = two ? 2 : 1;
        for (const auto& item : items) longest = std::max(longest, item.size());
        // Measured once on zeros, so the slots are equally wide. Items "3" and "12" give longest 2
        // and slots of width("000"), and the second item starts exactly one slot after the first,
        // though it is longer.
        const int w = width(std::string(longest + 1, '0'));
        const int left = p == panel_kind::hmsw ? 1 : 2;
        for (std::size_t i = 0; i < items.size(); ++i) out.push_back({left + static_cast<int>(i) * w, items[i]});
        break;
    }
    case panel_kind::selfsh: {
        // Here the items are cut by position, three characters and a separator, so leading blanks
        // stay in the item. paint_list needs that, since it compares each item with a value
        // formatted to width 3.
        const int w = width("0123");
        const auto items = fixed_items(trim_right_blanks(text), 3, 4);
        for (std::size_t i = 0; i < items.size(); ++i) out.push_back({2 + static_cast<int>(i) * w, items[i]});
        break;
    }
    case panel_kind::xtjs: {
        int x = 2;
        for (const auto& item : blank_items(text)) {
            // The gap is part of the item's text, so the measured width already includes it.
            // paint_list cuts these two characters off again before comparing; change both places
            // together.
            std::string shown = item + "  ";
            const int w = width(shown);
            out.push_back({x, std::move(shown)});
            x += w;
        }
        break;
    }
    case panel_kind::ddtj: break;
    }
    return out;
}

// Chooses the test that makes an item red for this panel, then draws the items where lay_out_list
// puts them. The caller has already filled the background, so returning early leaves a plain cell.
void paint_list(canvas& c, rect_i cell, panel_kind p, const grid_model& g, int row, std::string_view text,
                bool pair_mode) {
    const std::string& drawn = g.at(row, 2);
    const int y = cell.top + 4;
    std::function<bool(const std::string&)> red;
    switch (p) {
    case panel_kind::selfsh: {
        const std::string& v = g.at(row, 3);
        // Without a value in column 3 the list of this panel is not drawn at all.
        if (v.empty() || v == " ") return;
        const auto value = exact_int32(trim_text(v));
        // A value that is not an exact number leaves the mark empty, and then no item turns red.
        // Otherwise the match is on text, so the format here must stay the one the list was
        // written in.
        const std::string mark = value ? format_number_width(*value, 3, true) : std::string();
        red = [mark](const std::string& item) { return !mark.empty() && item == mark; };
        break;
    }
    case panel_kind::xtjs: {
        const std::string& v = g.at(row, 3);
        const auto number = exact_int32(drawn);
        // v is held by reference into the grid, which is fine because the test is used up before
        // this function returns.
        red = [&v, number, pair_mode](const std::string& shown) {
            const std::string item = shown.substr(0, shown.size() - 2);
            if (item == v) return true;
            if (!pair_mode || !number) return false;
            const auto pair = exact_int32(item);
            // The range check keeps longer values out of the pair test. In pair mode, item "12"
            // with the drawn number 132 asks number_contains_pair(12, 132).
            return pair && *pair >= 0 && *pair <= 99 && number_contains_pair(*pair, *number);
        };
        break;
    }
    case panel_kind::ddtj: return;
    default: red = [&drawn](const std::string& item) { return value_in_draw_cell(item, drawn); }; break;
    }
    for (const placed_item& item : lay_out_list(p, text, [&c](std::string_view t) { return c.text_width(t); })) {
        c.font.colour = red(item.text) ? drawn_red : colour_black;
        c.text_rect(cell, cell.left + item.x, y, item.text);
    }
}

}  // namespace

// Counted from the right edge, because the number of formula columns before it varies with the
// run. A grid of 20 columns has the hmsh list in column 15 and its count in column 16.
int dankill_list_column(panel_kind p, int cols) {
    switch (p) {
    case panel_kind::hmsh:
    case panel_kind::hmsw:
    case panel_kind::hmtd:
    case panel_kind::fqtd: return cols - 5;
    case panel_kind::lmsh:
    case panel_kind::selfsh:
    case panel_kind::xtjs: return cols - 3;
    case panel_kind::ddtj: return -1;
    }
    return -1;
}

// hmtd and fqtd have a list but no count, so they get -1 here, as ddtj does. Callers must test for
// a negative result before reading a cell.
int dankill_count_column(panel_kind p, int cols) {
    switch (p) {
    case panel_kind::hmsh:
    case panel_kind::hmsw: return cols - 4;
    case panel_kind::lmsh:
    case panel_kind::selfsh:
    case panel_kind::xtjs: return cols - 2;
    default: return -1;
    }
}

// The number bounds are read from the loaded game at each call, so a result must not be kept
// across a change of game. The shape panel falls into the default; the bounds of a chosen shape
// come from ShapeInfo.
std::pair<std::int32_t, std::int32_t> dankill_value_range(panel_kind p) {
    switch (p) {
    case panel_kind::hmsh:
    case panel_kind::hmtd: return {main_min, main_max};
    case panel_kind::lmsh:
    case panel_kind::fqtd: return {1, extra_max};
    case panel_kind::hmsw: return {0, 9};
    default: return {0, 999};
    }
}

int dankill_first_formula_column(panel_kind p) {
    return p == panel_kind::xtjs || p == panel_kind::selfsh || p == panel_kind::ddtj ? 4 : 3;
}

std::vector<int> dankill_column_widths(panel_kind p, const grid_model& g, int k, std::string_view caption,
                                       std::int32_t lo, std::int32_t hi,
                                       const std::function<int(std::string_view)>& width) {
    std::vector<int> w(static_cast<std::size_t>(std::max(g.cols, 0)), 0);
    if (w.empty()) return w;
    // Columns outside the grid are ignored, so the fixed and formula columns can be set without
    // first comparing them with the grid's size.
    const auto set = [&w](int c, int v) {
        if (c >= 0 && c < static_cast<int>(w.size())) w[static_cast<std::size_t>(c)] = v;
    };
    const int first = dankill_first_formula_column(p);
    set(0, width("00000") + 10);
    set(1, width("正确率(%)") + 16);
    // the draws as written: a lotto's with its extra numbers may be wider
    int draw = width("01 02 03 04 05 06");
    for (int r = 1; r < g.rows; ++r) draw = std::max(draw, width(g.at(r, 2)));
    set(2, draw + 20);
    const int formula = width(p == panel_kind::xtjs ? "一奇一奇一奇 正确" : "0000正确") + 20;
    for (int c = first; c < first + k; ++c) set(c, formula);
    if (first == 4) set(3, width(std::string(caption) + "一孤一邻一传"));
    // the count and list columns after the formulas: their caption, or their widest text
    for (int c = first + k; c < g.cols; ++c) {
        // The list column gets a width here as well, but the last set below replaces it. The scan
        // stops before the two closing rows and so looks at draws alone.
        int need = width("杀错的公式个数") + 20;
        for (int r = 1; r < g.rows - 2; ++r) need = std::max(need, width(g.at(r, c)) + 12);
        set(c, need);
    }
    const int list = dankill_list_column(p, g.cols);
    if (list < 0) return w;
    // The bounds are subtracted in 64 bits, so values far apart cannot overflow there. A shape
    // with values 0..7 gets eight name widths plus 6.
    int need = p == panel_kind::xtjs
                   ? static_cast<int>(width("奇奇奇") * (static_cast<std::int64_t>(hi) - lo + 1) + 6)
                   : k * width("000") + 20;
    for (int r = 0; r < g.rows; ++r) {
        // These rows are painted as one centred text, not as items, so their plain width counts.
        if (r == 0 || r >= g.rows - 2) {
            need = std::max(need, width(g.at(r, list)) + 20);
            continue;
        }
        const std::vector<placed_item> items = lay_out_list(p, g.at(r, list), width);
        // Offsets grow from item to item, so the last one alone decides how far the list reaches.
        if (!items.empty()) need = std::max(need, items.back().x + width(items.back().text) + 4);
    }
    set(list, need);
    return w;
}

void paint_dankill_cell(canvas& c, rect_i cell, panel_kind p, const grid_model& g, int row, int col,
                        bool pair_mode) {
    if (row < 0 || col < 0 || row >= g.rows || col >= g.cols) return;
    const std::string& text = g.at(row, col);
    if (row == 0 || row == g.rows - 2) {
        fill_cell(c, cell, dankill_header_back);
        c.font.colour = colour_black;
        centred(c, cell, text);
        return;
    }
    if (row == g.rows - 1) {
        fill_cell(c, cell, dankill_accuracy_back);
        c.font.colour = colour_black;
        centred(c, cell, text);
        return;
    }
    colour_t back = colour_white;
    // The row's colour is worked out again for each cell from the same cells of the grid, which is
    // why the cells of a row agree. The exceptions are hmtd and fqtd, where a right formula
    // colours its own cell alone.
    switch (p) {
    case panel_kind::hmtd:
    case panel_kind::fqtd:
        if (col >= dankill_first_formula_column(p) && has_right(text)) back = dankill_right_back;
        break;
    case panel_kind::ddtj: {
        const std::string& v = g.at(row, 3);
        // An empty cell or 否 leaves the row white; a text other than these and 是 gets the second
        // colour.
        if (v == "是") back = dankill_right_back;
        else if (!v.empty() && v != "否") back = dankill_other_back;
        break;
    }
    default: {
        // All right: no formula wrong and at least one right. A row whose
        // values were all 无效 (or unread) was judged on nothing: white, as
        // the dan panels leave it.
        const int cc = dankill_count_column(p, g.cols);
        if (cc >= 0 && g.at(row, cc) == "0") {
            // The list column ends the formula cells, so the scan stops there and cannot take a
            // word from the columns after it.
            const int list = dankill_list_column(p, g.cols);
            for (int f = dankill_first_formula_column(p); f < list; ++f)
                if (has_right(g.at(row, f))) {
                    back = dankill_right_back;
                    break;
                }
        }
        break;
    }
    }
    fill_cell(c, cell, back);
    // A panel without a list gives -1 here, which no checked column equals.
    if (col == dankill_list_column(p, g.cols)) {
        paint_list(c, cell, p, g, row, text, pair_mode);
        return;
    }
    const bool rule6 = p == panel_kind::ddtj && col >= 3;
    // The column is tested before the text, so a verdict word can change the colour in the later
    // columns alone.
    if (col == 0) c.font.colour = blue_text;
    else if (col == 1) c.font.colour = issue_text;
    else if (col == 2) c.font.colour = p == panel_kind::xtjs ? shape_drawn_text : drawn_red;
    else if (col == 3 && p == panel_kind::xtjs) c.font.colour = drawn_red;
    else if (has_right(text)) c.font.colour = right_text;
    else if (unjudged(text)) c.font.colour = unjudged_text;
    else c.font.colour = p == panel_kind::xtjs && !rule6 ? drawn_red : value_text;
    centred(c, cell, text);
}

std::optional<std::string> dankill_row_line(panel_kind p, const grid_model& g, int row, int n, std::int32_t lo,
                                            std::int32_t hi, int positions) {
    if (row < 0 || row >= g.rows || g.cols <= 4 || g.at(row, 4).empty()) return std::nullopt;
    const bool issue_row = row >= 1 && row <= g.rows - 3;
    if (p == panel_kind::xtjs) {
        // The n formulas begin in column 4, so 4 + n is the first column after them. n must be the
        // count the grid was laid out with, or a different column is returned.
        const int c = 4 + n;
        if (c >= g.cols) return std::string();
        return std::string(trim_text(g.at(row, c)));
    }
    // The mark table: 50 slots for numbers, 10 for tails, 1000 for values.
    const int slots = p == panel_kind::hmsw ? 10 : (p == panel_kind::selfsh || p == panel_kind::ddtj ? 1000 : 50);
    // Marking slots and reading them upwards sorts the values and drops repeats in one pass: hmsw
    // values 7, 3, 7 give "3  7  ".
    std::vector<bool> marked(static_cast<std::size_t>(slots), false);
    if (issue_row) {
        const int first = dankill_first_formula_column(p);
        for (int k = 0; k < n && first + k < g.cols; ++k) {
            const auto v = exact_int32(formula_cell_value(g.at(row, first + k)));
            // The slot bound is checked apart from lo..hi, so a wide range passed by the caller
            // cannot index past the table. Cells without an exact number are skipped.
            if (v && *v >= lo && *v <= hi && *v >= 0 && *v < slots) marked[static_cast<std::size_t>(*v)] = true;
        }
    }
    std::string line;
    const std::string gap = p == panel_kind::hmsh || p == panel_kind::hmtd ? " " : "  ";
    // numbers of a zone in two digits where it reaches 10, as the grid lists them
    const auto number_text = [p](std::int32_t v) {
        switch (p) {
        case panel_kind::hmsh:
        case panel_kind::hmtd: return zone_number_text(number_zone::main, v);
        case panel_kind::lmsh:
        case panel_kind::fqtd: return zone_number_text(number_zone::extra, v);
        default: return std::to_string(v);
        }
    };
    for (int v = 0; v < slots; ++v) {
        if (!marked[static_cast<std::size_t>(v)]) continue;
        if (p == panel_kind::ddtj) {
            // Commas stand between values only, while the other panels end each value with the
            // gap, the last one included.
            if (!line.empty()) line += ",";
            line += pad_text(std::to_string(v), "0", positions, false);
        } else {
            line += number_text(v) + gap;
        }
    }
    return line;
}

}  // namespace luvaro
