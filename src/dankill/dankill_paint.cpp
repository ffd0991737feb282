#include "dankill/dankill_paint.h"

#include <charconv>
#include <vector>

#include "dankill/dankill_handover.h"
#include "data/data_globals.h"
#include "data/text_routines.h"
#include "indicators/ranking_routines.h"

namespace luvaro {

namespace {

constexpr colour_t blue_text = rgb(0, 0, 255);
constexpr colour_t issue_text = rgb(204, 102, 219);
constexpr colour_t shape_drawn_text = rgb(0, 96, 96);
constexpr colour_t right_text = rgb(13, 4, 172);
constexpr colour_t value_text = rgb(194, 75, 24);

bool has_right(std::string_view s) { return s.find("正确") != std::string_view::npos; }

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

void centred(canvas& c, rect_i cell, std::string_view text) {
    c.text_rect(cell, cell.left + (cell.width() - c.text_width(text)) / 2, cell.top + 4, text);
}

// The list cut into fixed-width items: item i starts at i * step.
std::vector<std::string> fixed_items(std::string_view s, std::size_t len, std::size_t step) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size(); i += step) out.emplace_back(s.substr(i, std::min(len, s.size() - i)));
    return out;
}

std::vector<std::string> blank_items(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        const auto j = s.find(' ', i);
        const auto e = j == std::string_view::npos ? s.size() : j;
        if (e > i) out.emplace_back(s.substr(i, e - i));
        i = e;
    }
    return out;
}

void paint_list(canvas& c, rect_i cell, panel_kind p, const grid_model& g, int row, std::string_view text,
                bool pair_mode) {
    const std::string& drawn = g.at(row, 2);
    const int y = cell.top + 4;
    auto draw_item = [&](int x, const std::string& item, bool red) {
        c.font.colour = red ? colour_red : colour_black;
        c.text_rect(cell, x, y, item);
    };
    switch (p) {
    case panel_kind::hmsh:
    case panel_kind::hmsw:
    case panel_kind::hmtd: {
        const int w = c.text_width("01");
        const int left = cell.left + (p == panel_kind::hmsw ? 1 : 2);
        const auto items = fixed_items(trim_text(text), 1, 2);
        for (std::size_t i = 0; i < items.size(); ++i)
            draw_item(left + static_cast<int>(i) * w, items[i], drawn.find(items[i]) != std::string::npos);
        break;
    }
    case panel_kind::lmsh:
    case panel_kind::fqtd: {
        const int w = c.text_width("012");
        const auto items = fixed_items(trim_text(text), 2, 3);
        for (std::size_t i = 0; i < items.size(); ++i)
            draw_item(cell.left + 2 + static_cast<int>(i) * w, items[i],
                      items[i].size() == 2 && drawn.find(items[i]) != std::string::npos);
        break;
    }
    case panel_kind::selfsh: {
        const std::string& v = g.at(row, 3);
        if (v.empty() || v == " ") break;
        const auto value = exact_int32(trim_text(v));
        const std::string mark = value ? format_number_width(*value, 3, true) : std::string();
        const int w = c.text_width("0123");
        const auto items = fixed_items(trim_right_blanks(text), 3, 4);
        for (std::size_t i = 0; i < items.size(); ++i)
            draw_item(cell.left + 2 + static_cast<int>(i) * w, items[i], !mark.empty() && items[i] == mark);
        break;
    }
    case panel_kind::xtjs: {
        const std::string& v = g.at(row, 3);
        const auto number = exact_int32(drawn);
        int x = cell.left + 2;
        for (const auto& item : blank_items(text)) {
            bool red = item == v;
            if (!red && pair_mode && number) {
                const auto pair = exact_int32(item);
                red = pair && *pair >= 0 && *pair <= 99 && number_contains_pair(*pair, *number);
            }
            const std::string shown = item + "  ";
            draw_item(x, shown, red);
            x += c.text_width(shown);
        }
        break;
    }
    case panel_kind::ddtj: break;
    }
}

}  // namespace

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
    switch (p) {
    case panel_kind::hmtd:
    case panel_kind::fqtd:
        if (col >= dankill_first_formula_column(p) && has_right(text)) back = dankill_right_back;
        break;
    case panel_kind::ddtj: {
        const std::string& v = g.at(row, 3);
        if (v == "是") back = dankill_right_back;
        else if (!v.empty() && v != "否") back = dankill_other_back;
        break;
    }
    default: {
        const int cc = dankill_count_column(p, g.cols);
        if (cc >= 0 && g.at(row, cc) == "0") back = dankill_right_back;
        break;
    }
    }
    fill_cell(c, cell, back);
    if (col == dankill_list_column(p, g.cols)) {
        paint_list(c, cell, p, g, row, text, pair_mode);
        return;
    }
    const bool rule6 = p == panel_kind::ddtj && col >= 3;
    if (col == 0) c.font.colour = blue_text;
    else if (col == 1) c.font.colour = issue_text;
    else if (col == 2) c.font.colour = p == panel_kind::xtjs ? shape_drawn_text : colour_red;
    else if (col == 3 && p == panel_kind::xtjs) c.font.colour = colour_red;
    else if (has_right(text)) c.font.colour = right_text;
    else c.font.colour = p == panel_kind::xtjs && !rule6 ? colour_red : value_text;
    centred(c, cell, text);
}

std::optional<std::string> dankill_row_line(panel_kind p, const grid_model& g, int row, int n, std::int32_t lo,
                                            std::int32_t hi, int positions) {
    if (row < 0 || row >= g.rows || g.cols <= 4 || g.at(row, 4).empty()) return std::nullopt;
    const bool issue_row = row >= 1 && row <= g.rows - 3;
    if (p == panel_kind::xtjs) {
        const int c = 4 + n;
        if (c >= g.cols) return std::string();
        return std::string(trim_text(g.at(row, c)));
    }
    // The mark table: 50 slots for numbers, 10 for tails, 1000 for values.
    const int slots = p == panel_kind::hmsw ? 10 : (p == panel_kind::selfsh || p == panel_kind::ddtj ? 1000 : 50);
    std::vector<bool> marked(static_cast<std::size_t>(slots), false);
    if (issue_row) {
        const int first = dankill_first_formula_column(p);
        for (int k = 0; k < n && first + k < g.cols; ++k) {
            const auto v = exact_int32(formula_cell_value(g.at(row, first + k)));
            if (v && *v >= lo && *v <= hi && *v >= 0 && *v < slots) marked[static_cast<std::size_t>(*v)] = true;
        }
    }
    std::string line;
    const std::string gap = p == panel_kind::hmsh || p == panel_kind::hmtd ? " " : "  ";
    for (int v = 0; v < slots; ++v) {
        if (!marked[static_cast<std::size_t>(v)]) continue;
        if (p == panel_kind::ddtj) {
            if (!line.empty()) line += ",";
            line += pad_text(std::to_string(v), "0", positions, false);
        } else {
            line += std::to_string(v) + gap;
        }
    }
    return line;
}

}  // namespace luvaro
