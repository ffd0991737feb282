#include "dankill/dankill_handover.h"

#include <algorithm>
#include <charconv>

#include "combination/condition_tables.h"
#include "combination/group_condition_files.h"
#include "dankill/dankill_paint.h"
#include "data/text_routines.h"
#include "indicators/attribute_kinds.h"
#include "indicators/candidate_values.h"
#include "platform/errors.h"

namespace luvaro {

static_assert(most_candidate_values == static_cast<std::size_t>(max_condition_values));

std::string_view formula_cell_value(std::string_view cell) {
    for (const std::string_view mark : {std::string_view("正确"), std::string_view("无效")}) {
        const auto at = cell.find(mark);
        if (at != std::string_view::npos) cell = cell.substr(0, at);
    }
    return trim_text(cell);
}

namespace {

// The cells of the forecast row's first n formulas.
std::vector<std::string_view> forecast_cells(panel_kind p, const grid_model& g, int n) {
    const int row = forecast_row_of(g);
    if (row < 1) throw error("请先分析，再转换预测期的数据。");
    const int first = dankill_first_formula_column(p);
    std::vector<std::string_view> out;
    for (int i = 0; i < n && first + i < g.cols; ++i) {
        // a formula that gave no value forecasts nothing
        if (formula_cell_unread(g.at(row, first + i))) continue;
        out.push_back(formula_cell_value(g.at(row, first + i)));
    }
    return out;
}

// What is said when the forecast row names nothing to hand over.
std::string nothing_to_hand_over(const char* what) {
    return std::string("预测期没有可转换的") + what +
           "：各公式的预测值都不是本彩种的号码或取值，或公式有误。未添加过滤条件。";
}

// The condition that removes the tickets whose value of code is marked and
// keeps every other ticket: every value the game's tickets take but the marked
// ones. A marked value no ticket takes is no kill (a red 0, a sum of 200);
// when none is left, nothing is handed over.
std::vector<std::int32_t> kept_values(std::string_view code, const std::vector<std::int32_t>& marked, const char* what) {
    const std::vector<std::int32_t> all = candidate_values(code);
    std::vector<std::int32_t> kept = values_without(all, marked);
    if (kept.size() == all.size()) throw error(nothing_to_hand_over(what));
    return kept;
}

std::string values_text(const std::vector<std::int32_t>& values, const char* after) {
    std::string s;
    for (std::int32_t v : values) s += std::to_string(v) + after;
    return s;
}

}  // namespace

bool formula_cell_unread(std::string_view cell) { return trim_text(cell) == unread_cell; }

std::int32_t formula_cell_number(std::string_view cell) {
    const std::string_view text = formula_cell_value(cell);
    const std::optional<std::int32_t> v = exact_int32(text);
    if (!v) throw convert_error("'" + std::string(text) + "' 不是有效的整数");
    return *v;
}

int forecast_row_of(const grid_model& g) { return g.rows >= 5 ? g.rows - 3 : -1; }

group_handover forecast_group(panel_kind p, const grid_model& g, int n, std::int32_t lo, std::int32_t hi) {
    std::vector<bool> marks(50, false);
    for (std::string_view cell : forecast_cells(p, g, n)) {
        const std::int32_t v = formula_cell_number(cell);
        if (v >= lo && v <= hi && v >= 0 && v < 50) marks[static_cast<std::size_t>(v)] = true;
    }
    group_handover h;
    h.whole_numbers = judged_by_numbers(p);
    for (std::size_t v = 0; v < marks.size(); ++v)
        if (marks[v]) h.numbers.push_back(static_cast<std::uint8_t>(v));
    const bool dan = p == panel_kind::hmtd;
    // An empty group would read "号码组: ;" and keep or remove every bet.
    if (h.numbers.empty()) throw error(nothing_to_hand_over(dan ? "定胆号码" : "杀号"));
    h.hits.push_back(dan ? static_cast<std::int32_t>(h.numbers.size()) : 0);
    h.line = group_line(h, p, false);
    return h;
}

// Written as the builder's own list writes the row, so that the line reads the
// same when it arrives and after the list is rebuilt.
std::string group_line(const group_handover& h, panel_kind, bool tolerant) {
    tselfcondnode row;
    row.number_count = static_cast<std::uint8_t>(std::min<std::size_t>(h.numbers.size(), max_group_numbers));
    std::copy_n(h.numbers.begin(), row.number_count, row.numbers.begin() + 1);
    row.hit_count = static_cast<std::int32_t>(std::min<std::size_t>(h.hits.size(), row.hits.size()));
    std::copy_n(h.hits.begin(), row.hit_count, row.hits.begin());
    row.tolerant = tolerant ? 1 : 0;
    // whole numbers go to the number groups, which write them with two digits
    return h.whole_numbers ? number_group_line(row) : tail_group_line(row);
}

std::string group_handover_message(panel_kind p, std::string_view tab_caption, bool whole_numbers) {
    return "已将" + std::string(tab_caption) + (p == panel_kind::hmtd ? "的预测期定胆数据" : "的预测期杀号数据") +
           "转换成过滤条件，可在rizu中的" + (whole_numbers ? "出号设置(记事版)" : "出号设置") + "列表中查看。";
}

formula_handover selfsh_forecast_condition(const grid_model& g, int n, const std::string& code,
                                           const std::string& caption, std::int32_t from, std::int32_t to) {
    if (reads_extra_number(code)) throw error(extra_indicator_refusal);
    std::vector<std::int32_t> marked;
    for (std::string_view cell : forecast_cells(panel_kind::selfsh, g, n)) {
        const std::int32_t v = formula_cell_number(cell);
        if (v >= from && v <= to) marked.push_back(v);
    }
    // Nothing killed in the range: a condition that takes every value.
    if (marked.empty()) throw error(nothing_to_hand_over("杀值"));
    formula_handover h;
    h.code = code;
    h.name = caption.empty() ? code : caption;
    h.values = kept_values(code, marked, "杀值");
    return h;
}

std::string selfsh_line(const formula_handover& h, bool tolerant) {
    return h.name + (tolerant ? " 容错" : "") + " 取值: " + values_text(h.values, " ");
}

formula_handover xtjs_forecast_condition(const grid_model& g, int n, const shape_info& shape,
                                         const std::vector<std::string>& names) {
    std::vector<std::int32_t> marked;
    for (std::string_view cell : forecast_cells(panel_kind::xtjs, g, n)) {
        std::optional<std::int32_t> v;
        if (shape.display == value_display::names) {
            for (std::int32_t i = std::max(shape.lo, 0); i <= shape.hi && i < static_cast<std::int32_t>(names.size()); ++i)
                if (names[static_cast<std::size_t>(i)] == cell) {
                    v = i;
                    break;
                }
            // A text that names no value says nothing about the coming draw.
            if (!v) continue;
        } else {
            v = formula_cell_number(cell);
        }
        // the history's lo..hi is no bound: a ticket may take a value the history never did
        marked.push_back(*v);
    }
    if (marked.empty()) throw error(nothing_to_hand_over("荐杀数据"));
    formula_handover h;
    h.name = shape.caption;
    h.code = shape.formula;
    h.values = kept_values(shape.formula, marked, "荐杀数据");
    return h;
}

std::vector<std::string> xtjs_pick_items(const shape_info& shape, const std::vector<std::int32_t>& values,
                                         const std::vector<std::string>& names) {
    std::vector<std::string> items;
    for (std::int32_t v : values) {
        switch (shape.display) {
            case value_display::decimal: items.push_back(std::to_string(v)); break;
            case value_display::two_digits: items.push_back(format_two_digits(v)); break;
            case value_display::names: {
                const std::string name = v >= 0 && v < static_cast<std::int32_t>(names.size()) ? names[static_cast<std::size_t>(v)] : "";
                items.push_back(std::to_string(v) + "=  " + name);
                break;
            }
        }
    }
    return items;
}

std::string xtjs_pick_line(const std::string& name, const std::vector<std::int32_t>& values, bool tolerant) {
    return name + (tolerant ? "  容错" : "") + "  取值: " + values_text(values, "  ");
}

base_numbers memo_base_numbers(const std::vector<std::string>& memo_lines) {
    base_numbers b;
    if (memo_lines.empty()) return b;
    if (memo_lines.front().find("单击") != std::string::npos) {
        b.need_click = true;
        return b;
    }
    std::string joined;
    for (const std::string& line : memo_lines) joined += trim_text(line);
    std::vector<bool> marks(1000, false);
    std::size_t at = 0;
    while (at <= joined.size() && !joined.empty()) {
        const std::size_t comma = joined.find(',', at);
        const std::string_view item = trim_text(std::string_view(joined).substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        // A trailing comma leaves an empty item: nothing to take.
        if (!item.empty()) {
            const std::optional<std::int32_t> v = exact_int32(item);
            if (!v) throw convert_error("'" + std::string(item) + "' 不是有效的整数");
            if (*v >= 0 && *v <= 999) marks[static_cast<std::size_t>(*v)] = true;
        }
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    for (std::size_t v = 0; v < marks.size(); ++v)
        if (marks[v]) b.numbers.push_back(static_cast<std::int32_t>(v));
    return b;
}

formula_handover base_condition(const std::vector<std::int32_t>& numbers, int ddtj_type) {
    formula_handover h;
    h.name = ddtj_type == 0 ? "单选号码" : "组选号码";
    h.code = ddtj_type == 0 ? "z_dxhm" : "z_zxhm";
    h.values = numbers;
    return h;
}

std::string base_condition_line(const formula_handover& h, bool tolerant) {
    return h.name + (tolerant ? "  容错" : "") + "  取值: " + values_text(h.values, " ");
}

std::vector<combination_entry> base_bets(const std::vector<std::int32_t>& numbers, int positions) {
    std::vector<combination_entry> bets;
    const int width = std::clamp(positions, 1, static_cast<int>(combination_entry{}.size()));
    for (std::int32_t v : numbers) {
        combination_entry e{};
        std::int32_t x = v;
        for (int p = width - 1; p >= 0; --p) {
            e[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(x % 10);
            x /= 10;
        }
        bets.push_back(e);
    }
    return bets;
}

}  // namespace luvaro
