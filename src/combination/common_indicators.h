#pragma once
// The common-indicator table of the builder: the indicators of the current
// play way's system collection in series, read into tloadzbinfo and
// tloadallinfo, drawn with a t_s_grid, and the cell a click lands on. The
// window shows the picture and runs the dialogs.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "combination/condition_tables.h"
#include "controls/canvas.h"
#include "controls/s_grid.h"

namespace luvaro {

// Columns of the table.
enum indicator_table_column : std::int32_t {
    column_selected = 0,  // "选"
    column_name = 1,      // "指标名称"
    column_pick = 2,      // "取"
    column_values = 3,    // "取值显示"
    column_tolerant = 4,  // "容错"
};

inline constexpr std::int32_t indicator_table_row_height = 22;

// Reads the decoded collection text into the tables: trimmed lines, empty
// ones skipped; a line holding "<<<" starts a series named by what follows the
// first "<<<"; any other line is an indicator, its name the text before the
// first blank and its code the trimmed rest (no blank: empty name, the line as
// code). Names and codes are renewed in file order and the values emptied;
// selected and tolerant stay with the indicator of the same code wherever it
// now stands (gone when its code is gone). An indicator the game is not
// offered (system_indicator_offered) is left out, and so is one that reads
// the extra number (indicator_reads_extra_number). At most 1800 rows; the
// series names in order are returned.
std::vector<std::string> read_common_indicators(std::string_view text, tloadzbinfo& info, tloadallinfo& all);

// LoadCommonIndicators: the collection of the current play way. A missing
// file is told as the collections' read tells it (missing_system_collection_text)
// and changes nothing (false); a fault is told once in a run.
bool load_common_indicators(tloadzbinfo& info, tloadallinfo& all, std::vector<std::string>& series);

// The chosen values as the value box shows them: each followed by " ".
std::string chosen_values_text(const tloadzbinfo_data& e);

// The chosen values as the table's 取值显示 cell shows them in room pixels
// (width_of measures a text): a run of three or more values as "100-183",
// and where they still do not fit, the values that do, each whole, then "…".
std::string values_cell_text(std::span<const std::int32_t> values, std::int32_t room,
                             const std::function<std::int32_t(std::string_view)>& width_of);

// The widths of the table's five columns in room pixels (width_of measures a
// text): 选, 取 and 容错 as their captions need, the name as the longest of
// names (at least its caption, at most the usual longest name, 除3余0号码个数
// 遗漏值), and 取值显示, the
// free column, the rest, never narrower than its caption and never wider
// than four times its widest text (widest_values, the longest row's values
// written whole, or its caption) or 80 px: short values leave the rest of a
// wide page free. Where room is too small for all that the table is wider
// than room and scrolls sideways.
std::array<std::int32_t, 5> indicator_table_widths(std::int32_t room, std::span<const std::string> names,
                                                   const std::function<std::int32_t(std::string_view)>& width_of,
                                                   std::int32_t widest_values);

// The table from row top_record (1-based, 0 taken as 1) on, laid out in
// client (the image inset by 10 pixels) and painted onto target; 取值显示
// takes the width the other columns leave.
void draw_indicator_table(t_s_grid& grid, const tloadzbinfo& info, const tloadallinfo& all, canvas& target,
                          rect_i client);

// The indicator and column a click at p hits after the last draw; entry -1
// for the header, a series row, a row beyond the table or outside.
struct indicator_table_hit {
    std::int32_t entry = -1;  // index into tloadzbinfo
    std::int32_t column = -1;
};
indicator_table_hit indicator_table_cell(const t_s_grid& grid, const tloadallinfo& all, point_i p);

// The lowest and highest value of an indicator code over the whole working
// history: compiled, or read by the interpreter for a "[q]" code. False when
// the code cannot be evaluated (the indicator is faulty).
bool indicator_history_range(const std::string& code, std::int32_t& lowest, std::int32_t& highest);

// The summary of the tab "取值汇总": the total line, an empty line, then one
// line per series holding ticked indicators, each count followed by
// "，其中有" n "个条件未取值" when n of them have no values.
std::vector<std::string> common_summary_lines(const tloadzbinfo& info, const tloadallinfo& all);

// The hint over an indicator's cell in column.
std::string indicator_table_hint(const tloadzbinfo_data& e, std::int32_t column);

// The range a value picker offers for an indicator whose history range is
// lowest..highest: 0..2000 instead when a chosen value (ascending) lies
// outside it, so that every chosen value can still be shown ticked.
void offered_value_range(std::span<const std::int32_t> chosen, std::int32_t& lowest, std::int32_t& highest);

// The value of an indicator code at every record of the working history (a
// "[q]" code read by the interpreter); nullopt when the code cannot be
// evaluated. The cursor stays where it was.
std::optional<std::vector<std::int32_t>> indicator_value_column(const std::string& code);

}  // namespace luvaro
