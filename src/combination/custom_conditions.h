#pragma once
// The custom formula conditions of the builder page "自定义指标": the text of
// a list line, the page's table edits (delete and tolerance of the selected
// rows) and the texts of the export to the builder from other windows.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "combination/condition_groups.h"
#include "combination/condition_tables.h"

namespace luvaro {

// The list line of a row: a condition group (a name holding "E|") shows its
// name; otherwise the name (the code when the name is empty), " 容错" when
// tolerant, " 取值: " and every value followed by a blank.
std::string selfzb_line(const tselfzbnode& r);

// Removes every row i + 1 with selected[i] set; the others keep their order.
void delete_selected_conditions(tselfzb& table, const std::vector<bool>& selected);

// 容错 set or cleared on every row i + 1 of 自定义指标 with selected[i] set,
// or on every row, each through the condition door (a condition group's line
// says it as its flag does; a row the door refuses so stays as it was).
void set_conditions_tolerant(const std::vector<bool>& selected, bool on);
void set_all_conditions_tolerant(bool on);

// The chooser's answer made into a row's code and name: the code without any
// blank, the name trimmed or else the code.
struct chosen_indicator {
    std::string code;
    std::string name;
};
chosen_indicator chosen_code_and_name(std::string_view code, std::string_view name);

// The text without blanks, tabs and line ends at either end.
std::string trimmed_text(std::string_view text);

// The message after an export from another window ("过滤条件设置结果是：" ...);
// extra_label names the extra-number zone for an export to its tables, empty
// for the main table.
std::string export_message(std::string_view line, std::string_view extra_label = {});

}  // namespace luvaro
