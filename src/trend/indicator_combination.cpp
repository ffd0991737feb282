/*
 * Builds a formula over several indicators, evaluates it into a chart series, pages that chart and
 * converts stored lines of codes. combination_formula joins the codes of the filled boxes with the
 * parameters of the chosen type; load_combination_series compiles such a text and runs it over
 * working_draw_data. The series_axis methods share the visible range, the page size and the bar,
 * and after_drawing sets the bar limits that zooming relies on, so it has to run before them. A
 * stored line is a name, a gap and codes split by blanks, which boxes_of_common_line turns back
 * into box texts.
 */
#include "trend/indicator_combination.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>

#include "analysis/signal_chart.h"
#include "data/data_globals.h"
#include "indicators/attribute_kinds.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_catalogue.h"
#include "indicators/indicator_globals.h"
#include "indicators/period_statistics.h"
#include "platform/notifier.h"

namespace luvaro {

namespace {

// Compares with ASCII characters only, so no byte of a multi-byte UTF-8 character is taken for a
// blank.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into the caller's text and must not outlive it.
std::string_view trim_left(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view trim(std::string_view s) {
    s = trim_left(s);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

std::size_t first_blank(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i)
        if (is_blank(s[i])) return i;
    return std::string_view::npos;
}

}  // namespace

combination_boxes default_combination_boxes() {
    // the captions of the current game's positions (红号一 on 双色球)
    return {recaptioned_indicator_text("百位 z_num1"), recaptioned_indicator_text("十位 z_num2"),
            recaptioned_indicator_text("个位 z_num3"), "", "", "", ""};
}

// Once the box is trimmed, a blank found in it has text on both sides, so a filled box never gives
// an empty code. "百位 z_num1" gives z_num1, and a bare z_num1 gives itself.
std::string box_code(std::string_view box) {
    box = trim(box);
    const std::size_t blank = first_blank(box);
    if (blank == std::string_view::npos) return std::string(box);
    return std::string(trim_left(box.substr(blank)));
}

std::string box_code_list(const combination_boxes& boxes) {
    std::string list;
    bool first = true;
    // Empty boxes are skipped without a comma, wherever they stand: "百位 z_num1", "" and "十位
    // z_num2" give z_num1,z_num2.
    for (const std::string& b : boxes) {
        if (trim(b).empty()) continue;
        if (!first) list += ",";
        list += box_code(b);
        first = false;
    }
    return list;
}

std::string combination_formula(const combination_boxes& boxes, const combination_choice& c) {
    // name(list,arg,...) built by appending
    const auto call = [list = box_code_list(boxes)](std::string_view name, std::initializer_list<std::string_view> args) {
        std::string f(name);
        f += '(';
        f += list;
        for (std::string_view a : args) {
            f += ',';
            f.append(a.data(), a.size());
        }
        f += ')';
        return f;
    };
    std::array<std::string_view, 5> p;
    // These are views into c.params, valid as long as c is. A type reads the leading ones it needs
    // and ignores the rest.
    for (std::size_t k = 0; k < p.size(); ++k) p[k] = trim(c.params[k]);
    switch (c.type) {
        case combine_type::feature: {
            // call takes views, so the number's text needs a variable that lives through the call.
            // A negative feature counts as 0.
            const std::string index = std::to_string(std::max(c.feature, 0));
            return call("combine", {index});
        }
        case combine_type::omission_toall:
            return call("combine_yl_toall", {p[0]});
        case combine_type::count_related:
            return call("combine_cs", {p[0], p[1], p[2], p[3]});
        case combine_type::cold_warm_hot:
            return call("combine_lwr", {p[0], p[1], p[2], p[3], p[4]});
        case combine_type::range_count:
            return call("combine_count", {p[0], p[1]});
        case combine_type::value_count: {
            const std::string_view v = trim(c.values);
            // Without values the formula ends in jgf rather than in an empty argument. The values
            // go in as one text, and their own commas make them separate arguments: "3,5" gives
            // ...,jgf,3,5).
            return v.empty() ? call("combine_count_v", {"jgf"}) : call("combine_count_v", {"jgf", v});
        }
        case combine_type::tail_pattern:
            return call("combine_wdxt", {});
    }
    return {};
}

std::string combination_title(const combination_choice& c, std::string_view formula) {
    if (c.type == combine_type::feature) {
        // Clamped so that an index outside combination_features takes the nearest caption instead
        // of reading past the table.
        const std::size_t k = static_cast<std::size_t>(std::clamp<std::int32_t>(c.feature, 0, combination_features.size() - 1));
        return std::string("当前指标组合的") + combination_features[k] + "的走势图";
    }
    return std::string(formula) + "的走势图";
}

// Field k is the caption and starting text for params[k], so the order here must match the order
// in which combination_formula passes the parameters. The starting texts of count_related, for
// example, end the formula with 5,3,5,1.
combination_panel combination_panel_of(combine_type type) {
    combination_panel p;
    switch (type) {
        case combine_type::feature:
            p.features = true;
            break;
        case combine_type::omission_toall:
            p.params = true;
            p.fields[0] = {"指标序数", "1"};
            break;
        case combine_type::count_related:
            p.params = true;
            // The fifth field stays empty because combine_cs takes four parameters.
            p.fields = {{{"统计期数", "5"}, {"最少出现次数", "3"}, {"最多出现次数", "5"}, {"0代表重复不累加", "1"}, {}}};
            break;
        case combine_type::cold_warm_hot:
            p.params = true;
            p.fields = {{{"统计期数", "5"}, {"冷码上界", "1"}, {"热码下界", "3"}, {"0代表重复不累加", "1"}, {"指标序数", "1"}}};
            break;
        case combine_type::range_count:
            p.params = true;
            p.fields[0] = {"下限值", "1"};
            p.fields[1] = {"上限值", "2"};
            break;
        case combine_type::value_count:
        case combine_type::tail_pattern:
            break;
    }
    return p;
}

std::pair<std::string, std::string> split_box_text(std::string_view box) {
    box = trim(box);
    const std::size_t blank = first_blank(box);
    // A box without a blank serves as both name and code, unlike in split_common_line, where the
    // codes are then empty.
    if (blank == std::string_view::npos) return {std::string(box), std::string(box)};
    return {std::string(box.substr(0, blank)), std::string(trim_left(box.substr(blank)))};
}

// The single blank is where box_code and split_box_text cut again, so the name must hold none
// itself.
std::string chosen_box_text(std::string_view name, std::string_view code) {
    return std::string(name) + " " + strip_blanks(code);
}

std::optional<combination_series> load_combination_series(std::string_view formula) {
    // An empty formula is not compiled but reported like one that fails to compile.
    const formula_handle tree = formula.empty() ? nullptr : formula_compiler.Compile(formula);
    if (!tree) {
        notify(combination_fault_message);
        return std::nullopt;
    }
    const std::int32_t n = working_draw_data.RecordCount();
    combination_series s;
    try {
        s.values = evaluate_column(*tree, 1, n);
    } catch (const std::exception&) {
        notify(combination_fault_message);
        return std::nullopt;
    }
    // The amplitude is an extra: when its formula does not compile or evaluate, the series is
    // still returned, with amplitude empty and no message.
    if (const formula_handle amp = formula_compiler.Compile("zf(" + std::string(formula) + ")")) {
        try {
            s.amplitude = evaluate_column(*amp, 1, n);
        } catch (const std::exception&) {
            s.amplitude.clear();
        }
    }
    std::vector<std::int32_t> issues;
    issues.reserve(static_cast<std::size_t>(n));
    {
        // SetRecNo moves the cursor of the shared working_draw_data, so the guard spans just the
        // block that does it.
        cursor_guard keep(working_draw_data);
        for (std::int32_t r = 1; r <= n; ++r) {
            working_draw_data.SetRecNo(r);
            issues.push_back(working_draw_data.FieldValue(0));
        }
    }
    s.labels = signal_chart_labels(issues);
    return s;
}

// Shows the newest page when there are more points than fit on one. With 100 points and 30 per
// page the range is 71..100 and the bar runs over 0..99 at 71. Otherwise the bar collapses to 0
// and min and max stay as they were.
void series_axis::after_drawing(std::int32_t count) {
    if (count - 1 >= points_per_page) {
        bar_min = 0;
        bar_max = count - 1;
        bar_position = count - points_per_page + 1;
        min = count - points_per_page + 1;
        max = count;
    } else {
        bar_min = bar_max = bar_position = 0;
    }
}

// Moves the left edge and keeps the right one, so the newest point shown stays in place. From
// 71..100 with bar_max 99, a step gives 76..100 and 25 points per page; at 96 the next step would
// reach 101 and is refused.
bool series_axis::zoom_in() {
    if (std::lround(min + 5) > bar_max) return false;
    min += 5;
    points_per_page = static_cast<std::int32_t>(std::lround(max - min + 1));
    bar_position = static_cast<std::int32_t>(std::lround(min));
    return true;
}

// The reverse of zoom_in: 71..100 becomes 66..100 with 35 points per page. A step that would take
// the left edge below bar_min changes nothing and returns false.
bool series_axis::zoom_out() {
    if (std::lround(min - 5) < bar_min) return false;
    min -= 5;
    points_per_page = static_cast<std::int32_t>(std::lround(max - min + 1));
    bar_position = static_cast<std::int32_t>(std::lround(min));
    return true;
}

void series_axis::scroll_to(std::int32_t position) {
    bar_position = position;
    min = position;
    // With bar_min 0, as after_drawing leaves it, the page holds points_per_page points: position
    // 41 and 30 per page show 41..70.
    max = position + points_per_page + bar_min - 1;
}

std::string common_line(std::string_view name, std::string_view codes) {
    return std::string(trim(name)) + std::string(common_line_gap) + std::string(trim(codes));
}

// The line is not trimmed first, so one that starts with a blank has an empty name.
std::pair<std::string, std::string> split_common_line(std::string_view line) {
    const std::size_t blank = first_blank(line);
    if (blank == std::string_view::npos) return {std::string(line), {}};
    return {std::string(line.substr(0, blank)), std::string(trim_left(line.substr(blank)))};
}

// Outer blanks do not count, as common_line drops them. An inner one would make split_common_line
// cut the name short.
bool name_has_blank(std::string_view name) { return first_blank(trim(name)) != std::string_view::npos; }

common_codes common_line_codes(std::string_view line) {
    common_codes out;
    const std::size_t blank = first_blank(line);
    std::string_view rest = blank == std::string_view::npos ? std::string_view{} : trim(line.substr(blank));
    while (!rest.empty()) {
        const std::size_t end = first_blank(rest);
        const std::string_view code = rest.substr(0, end);
        // Tested while another code is waiting, so a line with exactly common_code_limit codes is
        // not marked as cut.
        if (out.codes.size() == common_code_limit) {
            out.cut = true;
            break;
        }
        out.codes.emplace_back(code);
        rest = end == std::string_view::npos ? std::string_view{} : trim_left(rest.substr(end));
    }
    return out;
}

common_boxes boxes_of_common_line(std::string_view line) {
    const common_codes c = common_line_codes(line);
    common_boxes out;
    out.cut = c.cut;
    for (std::size_t k = 0; k < combination_box_count && k < c.codes.size(); ++k) {
        std::string name, group;
        // A code without an entry goes into the box bare, which box_code reads just as well. Boxes
        // beyond the last code stay empty.
        out.boxes[k] = find_collection_entry_by_code(c.codes[k], name, group) ? name + " " + c.codes[k] : c.codes[k];
    }
    return out;
}

// Takes a copy, so sorting leaves the caller's order alone. Duplicates stay: 5, 1, 5 gives 1,5,5.
std::string value_list_text(std::vector<std::int32_t> values) {
    std::sort(values.begin(), values.end());
    std::string t;
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k > 0) t += ',';
        t += std::to_string(values[k]);
    }
    return t;
}

}  // namespace luvaro
