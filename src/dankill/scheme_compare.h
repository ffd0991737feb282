#pragma once
// 方案综合: the ten schemes of a panel side by side. 方案比较 lists what each
// scheme gives at one issue and what all ten give together; 方案组合 lists,
// issue by issue from a start issue to the forecast row, what each chosen
// scheme gives and what they give together. Every scheme is a backtest of
// the panel's kernel (run_panel), so a column is exactly that scheme's list.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combination/combination_builder.h"  // run_observer
#include "dankill/dankill_kernels.h"

namespace luvaro {

// The scheme types of the window, in the order of its type boxes.
enum class scheme_type : std::uint8_t { kill, dan, custom };  // 不定位杀号, 不定位定胆, 自定义杀号
inline constexpr int scheme_type_count = 3;
const char* scheme_type_text(scheme_type t);
panel_kind scheme_panel(scheme_type t);
// The formulas a scheme of the type can use: 60, 15, 100.
int scheme_formula_limit(scheme_type t);

// The schemes 方案组合 puts side by side (1..10), all ten in order at start.
extern std::vector<int> fazh_schemes;
void reset_fazh_schemes();
// The scheme an item of the choice lists names: its last character, 0
// meaning 10 ("方案3" is 3, "方案10" is 10); 0 when it names none.
int scheme_number_of_item(std::string_view item);

// What both pages read.
struct scheme_settings {
    scheme_type type = scheme_type::kill;
    int count = 5;      // formulas of each scheme
    int list_mode = 0;  // 0 常规显示, 1 按频率从低到高, 2 按频率从高到低
    std::string selfsh_code;  // 自定义杀号: the indicator of the 自定义杀 panel
};

inline constexpr const char* forecast_issue_text = "预测期";

// The list rule of the panel over the values of several schemes together:
// the values marked in its range written ascending, or ranked by how many
// formulas gave each.
std::string combined_list(panel_kind p, const std::vector<std::int32_t>& values, int list_mode);

// The blank-separated items of a list cell.
std::vector<std::string_view> list_items(std::string_view list);
// Whether a list item is drawn red: its number is one of the blank-separated
// numbers of the reference (the drawn numbers, or the indicator's value).
bool list_item_hit(std::string_view item, std::string_view reference);

struct comparison_result {
    // Rows: header, 方案1 .. 方案10, 方案组合; column 0 the name, column 1 the list.
    grid_model grid;
    std::string indicator_value;  // 自定义杀号 at a drawn issue
    std::string message;          // a formula that failed, shown after the run
};

// 方案比较 at the issue (its text, or forecast_issue_text). An issue not in
// the history and the kernels' refusals raise error; a stop gives nothing.
std::optional<comparison_result> compare_schemes(const scheme_settings& s, const std::string& issue,
                                                 const run_observer& observer);

struct combination_result {
    // Rows: header, the issues from the start issue, the forecast row.
    // Columns: 序号, 期号, the drawn numbers (the indicator's value for
    // 自定义杀号), one per chosen scheme, 方案组合.
    grid_model grid;
    std::string message;
};

// 方案组合 of the schemes (1..10) from the start issue.
std::optional<combination_result> combine_schemes(const scheme_settings& s, const std::vector<int>& schemes,
                                                  const std::string& start_issue, const run_observer& observer);

// 导出数据至Excel of 方案比较: the blocks one under another (each its grid's
// rows: 方案 and the type with the issue, 方案1 .. 方案10, 方案组合), one
// empty row between them.
std::vector<std::vector<std::string>> comparison_export_rows(const std::vector<grid_model>& blocks);

inline constexpr const char* combination_export_question =
    "如果想导出当前图表中所有的数据，请选“是”;如果只导出方案组合数据，请选“否”？";
// 导出数据至Excel of 方案组合: every cell, or columns 0..2 with the
// combination column as the fourth.
std::vector<std::vector<std::string>> combination_export_rows(const grid_model& g, bool all);

}  // namespace luvaro
