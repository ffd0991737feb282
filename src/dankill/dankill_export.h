#pragma once
// A panel's grid leaving the window: as the rows of a workbook (the marks of
// right formulas stripped) or, for the extra-number and tail panels, as the
// kill data file (GBK, CR LF): " 期 数 公式1 公式2 ... ", then per issue and
// the forecast row the issue and every formula's value cut short.
#include <string>
#include <string_view>
#include <vector>

#include "dankill/dankill_kernels.h"

namespace luvaro {

// A cell without its mark of a right formula or of a value that is no number
// of the game: the text before " 正确" or " 无效", trimmed, when it holds
// one; else the cell as it is.
std::string strip_right_mark(std::string_view cell);

// Every row of the grid, every cell stripped.
std::vector<std::vector<std::string>> grid_sheet_rows(const grid_model& g);

// The panels whose grid goes to the kill data file instead of a workbook.
bool exports_kill_data_file(panel_kind p);

// The caption of a panel's export command: 导出杀号数据, 导出定胆数据,
// 导出大底数据 or 导出杀值数据.
const char* export_command_text(panel_kind p);

// The save dialog of a kill data file: its filter and title.
struct kill_data_dialog {
    const char* filter;
    const char* title;
};
kill_data_dialog kill_data_dialog_of(panel_kind p);

// The kill data file of a grid with n formula columns and `issues` issue rows
// (the forecast row after them). Formula cells are trimmed and cut to two
// characters (hmsw: one) and followed by five blanks (hmsw: six).
std::string kill_data_file_bytes(panel_kind p, const grid_model& g, int n, int issues);

// The name the workbook of a panel's grid is written under in folder:
// caption + "-" + stamp + ".xlsx".
std::string export_workbook_name(std::string_view caption, std::string_view stamp);

}  // namespace luvaro
