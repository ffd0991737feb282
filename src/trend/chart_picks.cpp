/*
 * Applies clicks in a chart's selection row and turns single items into plans for filter
 * conditions. A click finds the item under the column, then drops or sets a pick in the grid's
 * cells; for a distribution item all remaining picks are recoloured, since the colour formula
 * reads the picked set through shared fbd_ globals. Those globals must be filled before the
 * formula is evaluated. The planning half touches no grid: it chooses a route from the item's
 * fields, and the positions ticked later are turned back into values with the plan's first value.
 */
#include "trend/chart_picks.h"

#include <algorithm>
#include <exception>

#include "data/data_globals.h"
#include "indicators/attribute_kinds.h"
#include "indicators/indicator_globals.h"
#include "trend/chart_tree.h"

namespace luvaro {

namespace {

// The text alone decides whether a cell is picked: drop must empty it, and a pick needs a text
// that is not empty.
bool is_picked(const t_s_cell& c) { return !c.text.empty(); }

void drop(t_s_cell& c) {
    c.text.clear();
    c.tag = 0;
    c.shape = 0;
}

void pick(t_s_cell& c, std::string text, colour_t fill) {
    c.text = std::move(text);
    c.tag = 1;
    c.shape = 2;
    c.shape_pen.style = pen_clear;
    c.shape_brush_colour = fill;
    c.font.colour = colour_white;
}

// The clamp keeps the count at 1 or more for the modulo and at most 11 for the index, whatever the
// set holds.
colour_t spare_colour(const t_s_grid& g, std::int64_t i) {
    const t_s_colorset& s = g.colour_sets[0];
    return s.colours[static_cast<std::size_t>(colour_index(i, std::clamp(s.count, 1, 11)))];
}

std::string chart_prefixed(const std::string& caption, const std::string* chart_name) {
    return chart_name == nullptr ? caption : *chart_name + "之" + caption;
}

}  // namespace

// With col_from 5 and zbqz_from 10, column 7 stands for 12. The sum runs in 64 bits so that the
// intermediate steps cannot overflow.
std::int32_t column_value(const titem_data_info& it, const vertical_item& v, std::int32_t col) {
    return static_cast<std::int32_t>(std::int64_t{col} - v.col_from + it.zbqz_from);
}

bool colour_distribution_picks(t_s_grid& g, const vertical_chart& chart, std::size_t m, std::int32_t row) {
    const vertical_item& v = chart.items[m];
    const titem_data_info& it = g.items[m];
    if (!v.colour_formula) return false;
    // The record of the picks: the item's range, the picked values flagged.
    const auto flag_index = [](std::int64_t x) {
        // Range ends are pulled into the bounds of the flag array, so the loop that clears the
        // flags cannot index outside it.
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(x, 0, std::int64_t{fbd_selected_values_size} - 1));
    };
    fbd_selection_low = flag_index(it.zbqz_from);
    fbd_selection_high = flag_index(it.zbqz_to);
    for (std::int32_t x = fbd_selection_low; x <= fbd_selection_high; ++x)
        fbd_selected_values[static_cast<std::size_t>(x)] = 0;
    const std::int32_t last_col = v.col_from + v.column_count - 1;
    for (std::int32_t c = v.col_from; c <= last_col; ++c)
        if (is_picked(g.cells(c, row))) {
            const std::int32_t x = column_value(it, v, c);
            if (x >= 0 && x < static_cast<std::int32_t>(fbd_selected_values_size))
                fbd_selected_values[static_cast<std::size_t>(x)] = 1;
        }
    fbd_selection_mode = 1;
    // The selection row stands after the newest draw of the chart.
    cursor_guard keep(working_draw_data);
    // A chart.last outside 1..RecordCount leaves the cursor where it is.
    if (chart.last >= 1 && chart.last <= working_draw_data.RecordCount()) working_draw_data.SetRecNo(chart.last);
    // Colouring starts only after all flags are set, because one pick's colour may depend on the
    // others. That is also why adding or dropping one pick recolours the whole item.
    for (std::int32_t c = v.col_from; c <= last_col; ++c) {
        t_s_cell& cell = g.cells(c, row);
        if (!is_picked(cell)) continue;
        fbd_current_value = column_value(it, v, c);
        std::int32_t result = 0;
        try {
            result = evaluate_formula(*v.colour_formula);
        } catch (const std::exception&) {
            result = 0;  // as the drawing colours a ball it cannot evaluate
        }
        cell.shape_brush_colour = spare_colour(g, result);
    }
    return true;
}

selection_click click_selection_row(t_s_grid& g, const vertical_chart& chart, std::int32_t col, std::int32_t row,
                                    const feature_tables& tz, const std::string* chart_name) {
    selection_click out;
    const std::int32_t m = vertical_item_at_column(chart, col);
    // The sign is tested before the cast, as a negative m would turn into a huge index.
    const bool item = m >= 0 && static_cast<std::size_t>(m) < g.items.size();
    if (item) {
        const auto mi = static_cast<std::size_t>(m);
        const vertical_item& v = chart.items[mi];
        const titem_data_info& it = g.items[mi];
        t_s_cell& cell = g.cells(col, row);
        const auto colour_or_fail = [&] {
            if (colour_distribution_picks(g, chart, mi, row)) return true;
            out.message = pick_formula_fault_text;
            out.redraw = false;
            return false;
        };
        if (is_picked(cell)) {
            drop(cell);
            out.what = selection_click::effect::dropped;
            if (v.kind == kind_distribution && !colour_or_fail()) return out;
        } else if (v.kind == kind_trend) {
            const std::int32_t offset = col - v.col_from;
            // A feature item's classes sit at even offsets: offset 4 is class 2, while offset 3 is
            // no value and leaves an existing pick alone.
            if (v.feature && offset % 2 != 0) {
                out.redraw = false;
                return out;
            }
            // Clearing all of the item's columns first is what holds a trend item to one pick.
            for (std::int32_t c = v.col_from; c < v.col_from + v.column_count; ++c) drop(g.cells(c, row));
            const std::int32_t x = column_value(it, v, col);
            std::string text;
            if (v.feature) {
                const auto& names = tz[it.tz_style].names;
                const auto k = static_cast<std::size_t>(offset / 2);
                // A class beyond the names table is shown as its number.
                text = k < names.size() ? names[k] : std::to_string(offset / 2);
            } else {
                text = vertical_value_text(it, v, x);
            }
            pick(cell, std::move(text), spare_colour(g, m % 2));
            out.what = selection_click::effect::picked;
            out.formula = it.str_zb;
            attribute_formula(it.str_zb, it.tz_style, out.formula);
            out.cond_name = item_indicator_name(it, chart_name);
            out.clicked_value = v.feature ? offset / 2 : x;
        } else if (v.kind == kind_distribution) {
            // Tested before pick, so an item without a colour formula gets no new pick.
            if (!v.colour_formula) {
                out.message = pick_formula_fault_text;
                out.redraw = false;
                return out;
            }
            pick(cell, vertical_value_text(it, v, column_value(it, v, col)), spare_colour(g, 0));
            out.what = selection_click::effect::coloured;
            if (!colour_or_fail()) return out;
        }
    }
    // Saving the row lets the picks outlast the next drawing. The early returns above skip this
    // step together with the redraw.
    g.SaveRow(row);
    return out;
}

// ---------------------------------------------------------------- 转至过滤

std::vector<std::string> feature_legend(std::uint8_t tz_style) {
    // Entry k must describe class k, since filter_plan_of sets first_value to 0 and ticked
    // positions are taken as the values themselves.
    switch (tz_style) {
        case 1: return {"0= 奇", "1= 偶"};
        case 2: return {"0= 质", "1= 合"};
        case 3: return {"0= 大", "1= 小"};
        case 4: return {"0= 阴", "1= 阳"};
        case 5: return {"0= 升", "1= 降"};
        case 6: return {"0= 0路", "1= 1路", "2= 2路"};
        case 7: return {"0= 大", "1= 中", "2= 小"};
        case 8: return {"0= 邻", "1= 孤", "2= 传"};
        case 9: return {"0= 复", "1= 隔", "2= 中"};
        case 10: return {"0= 升", "1= 平", "2= 降"};
        case 11: return {"0= 冷", "1= 温", "2= 热"};
        default: return {};
    }
}

// The order of the tests decides the route: list and distribution kinds go first, then a feature,
// then the words of str_a, and szws last. A feature item that also has words therefore gets the
// feature's legend.
item_filter_plan filter_plan_of(const titem_data_info& it, const std::string* chart_name) {
    using route = item_filter_plan::route;
    item_filter_plan p;
    if (it.grid_style == kind_list) {
        p.how = route::refused;
        p.message = list_chart_refused_text;
        return p;
    }
    if (it.grid_style == kind_distribution) {
        p.how = route::number_group;
        p.name = chart_prefixed(it.str_caption, chart_name);
        // a value condition holds at most 0..2000: no longer list of numbers
        const std::int64_t to = std::min<std::int64_t>(it.zbqz_to, std::int64_t{it.zbqz_from} + 2000);
        // The 64-bit counter lets the loop end even when the range reaches the largest 32-bit
        // value. A range whose end lies below its start gives no numbers.
        for (std::int64_t x = it.zbqz_from; x <= to; ++x) p.numbers.push_back(std::to_string(x));
        const std::vector<std::string> formulas = vertical_words(it.str_b);
        // Three formulas a, b and c give the hit counts 0, 1, 2 and the parts a and b; the last
        // formula is left out of the parts.
        for (std::size_t k = 0; k < formulas.size(); ++k) {
            p.hit_counts.push_back(std::to_string(k));
            if (k + 1 < formulas.size()) p.parts.push_back(formulas[k]);
        }
        return p;
    }
    p.code = it.str_zb;
    attribute_formula(it.str_zb, it.tz_style, p.code);
    p.name = item_indicator_name(it, chart_name);
    if (it.tz_style >= 1 && it.tz_style <= 11) {
        p.how = route::value_list;
        p.entries = feature_legend(it.tz_style);
        p.first_value = 0;
        return p;
    }
    const std::vector<std::string> words = vertical_words(it.str_a);
    if (!words.empty()) {
        p.how = route::value_list;
        p.first_value = it.zbqz_from;
        // With zbqz_from 3 the first word is listed as "3 = word" and the second as "4 = word",
        // matching first_value + k.
        for (std::size_t k = 0; k < words.size(); ++k)
            p.entries.push_back(std::to_string(std::int64_t{it.zbqz_from} + static_cast<std::int64_t>(k)) + " = " + words[k]);
        return p;
    }
    if (it.szws == 0) {
        p.how = route::whole_formula;
        return p;
    }
    if (it.zbqz_to > 2000) {
        p.how = route::none;
        return p;
    }
    p.how = route::value_list;
    p.first_value = it.zbqz_from;
    for (std::int64_t x = it.zbqz_from; x <= it.zbqz_to; ++x) {
        std::string s = std::to_string(x);
        // With szws 2, 7 becomes "07" and 12 stays as it is. The size test also keeps the unsigned
        // subtraction from wrapping for longer numbers.
        if (s.size() < it.szws) s.insert(0, it.szws - s.size(), '0');
        p.entries.push_back(std::move(s));
    }
    return p;
}

// Undoes the numbering of the entries: with first_value 3, ticked rows 0 and 2 give the values 3
// and 5, in the order of the ticks.
std::vector<std::int32_t> plan_allowed_values(const item_filter_plan& plan, std::span<const int> ticked_rows) {
    std::vector<std::int32_t> out;
    out.reserve(ticked_rows.size());
    for (int k : ticked_rows) out.push_back(static_cast<std::int32_t>(std::int64_t{plan.first_value} + k));
    return out;
}

// Counts 1 and 2 without tolerance give the name followed by "  取值: 1 2 ", the last blank
// included.
std::string hit_count_condition_line(const std::string& name, bool tolerant, std::span<const std::int32_t> counts) {
    std::string line = name;
    if (tolerant) line += "  容错";
    line += "  取值: ";
    for (std::int32_t c : counts) line += std::to_string(c) + " ";
    return line;
}

}  // namespace luvaro
