/*
 * Turns condition rows into list text and carries out the page's edits on them. Deleting packs the
 * given table in place, while tolerance changes go row by row through the condition door.
 * Selections are flags counted from 0 beside rows counted from 1, and rows beyond the end of a
 * shorter selection are left alone.
 */
#include "combination/custom_conditions.h"

#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "indicators/period_statistics.h"
#include "data/text_routines.h"

namespace luvaro {

namespace {

std::string values_part(std::span<const std::int32_t> values) {
    std::string t = " 取值: ";
    for (std::int32_t v : values) t += std::to_string(v) + " ";
    return t;
}

}  // namespace

std::string selfzb_line(const tselfzbnode& r) {
    if (r.name.find("E|") != std::string::npos) return r.name;
    std::string t = r.name.empty() ? r.code : r.name;
    if (r.tolerant == 1) t += " 容错";
    return t + values_part(r.allowed());
}

void delete_selected_conditions(tselfzb& table, const std::vector<bool>& selected) {
    std::int32_t kept = 0;
    for (std::int32_t i = 1; i <= table.count; ++i) {
        const bool gone = static_cast<std::size_t>(i - 1) < selected.size() && selected[static_cast<std::size_t>(i - 1)];
        if (gone) continue;
        // With four rows and row 2 selected, row 3 moves to 2, row 4 to 3, and the count ends at
        // 3. kept never passes i, so no row still to be read is overwritten.
        ++kept;
        // Until the first removal kept equals i, and the row would be moved onto itself.
        if (kept != i) table.row(kept) = std::move(table.row(i));
    }
    table.count = kept;
}

void set_conditions_tolerant(const std::vector<bool>& selected, bool on) {
    for (std::int32_t i = 1; i <= selfzb_conds.count; ++i)
        if (static_cast<std::size_t>(i - 1) < selected.size() && selected[static_cast<std::size_t>(i - 1)])
            change_condition_tolerance(condition_list::main_formulas, i, on);
}

void set_all_conditions_tolerant(bool on) {
    for (std::int32_t i = 1; i <= selfzb_conds.count; ++i) change_condition_tolerance(condition_list::main_formulas, i, on);
}

chosen_indicator chosen_code_and_name(std::string_view code, std::string_view name) {
    chosen_indicator c;
    c.code = strip_blanks(code);
    c.name = std::string(trim_text(name));
    if (c.name.empty()) c.name = c.code;
    return c;
}

std::string trimmed_text(std::string_view text) { return std::string(trim_text(text)); }

std::string export_message(std::string_view line, std::string_view extra_label) {
    return "过滤条件设置结果是：" + std::string(line) + "。现已成功导出到rizu的" + std::string(extra_label) +
           "自定义指标条件中。如果点击rizu中的过滤按钮即可得到组号结果。";
}

}  // namespace luvaro
