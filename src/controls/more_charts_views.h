#pragma once
// What each page of the more-charts window shows, as plain data: the tables
// of 综合形态, 关联分析 and 相生相克, the layouts and rows of the three chart
// pages, a click on a chart and the texts the pages' boxes offer. The window
// puts these into its widgets and paints them; it computes nothing itself.
#include <array>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/more_charts.h"

namespace luvaro {

// A whole number typed or chosen in a box: blanks around it are allowed,
// anything else is no number.
std::optional<std::int32_t> parse_box_number(std::string_view text);

// ---------------------------------------------------------------- table pages

inline constexpr colour_t table_header_fill = rgb(255, 203, 179);

// A cell of a table page; a cell never set stays absent (the table shows no
// item there, and its text is empty).
struct table_cell {
    bool present = false;
    std::string text;
    colour_t fill = colour_white;
    colour_t ink = colour_black;
};

// A table page: row 0 the headers, the cells row by row. width_samples[c]
// is the text whose width sizes column c; square rows are as high as the
// columns are wide. current is the cell selected after filling (row -1:
// none).
struct cell_table {
    std::int32_t rows = 0;
    std::int32_t cols = 0;
    std::vector<table_cell> cells;
    std::vector<std::string> width_samples;
    bool square = false;
    std::pair<std::int32_t, std::int32_t> current{-1, -1};

    cell_table() = default;
    cell_table(std::int32_t row_count, std::int32_t col_count);
    void set(std::int32_t r, std::int32_t c, std::string text, colour_t fill, colour_t ink);
    // The cell (r, c); an absent empty cell outside the table.
    const table_cell& at(std::int32_t r, std::int32_t c) const;
    const std::string& text(std::int32_t r, std::int32_t c) const { return at(r, c).text; }
};

// ---------------------------------------------------------------- 综合形态

// Every draw of t with the pattern codes of its numbers, coloured by code;
// the last draw's numbers selected.
cell_table pattern_table(const t_s_dm& t, int positions, int extras, const std::vector<std::string>& captions,
                         zhxt_pattern pattern, std::int32_t divisor);

// ---------------------------------------------------------------- 关联分析

// The texts a position box offers: "all", then the numbers position k
// (1..7) can hold.
std::vector<std::string> position_choices(int k, int positions, int extras, std::int32_t main_low,
                                          std::int32_t main_high, std::int32_t extra_low, std::int32_t extra_high);

// The conditions as the boxes give them: "all" (or no number) for any.
association_filter association_filter_of(const std::array<std::string, 7>& numbers, bool any_position,
                                         std::string_view issue_tail);

// A formula text with its blanks taken out.
std::string indicator_code(std::string_view text);

// The smallest and largest value of code over the whole working history,
// through the column evaluation; "公式有误" for a formula that does not
// compile or an empty history, the evaluation's message for a fault.
std::expected<std::pair<std::int32_t, std::int32_t>, std::string> formula_value_range(std::string_view code);

// The picked values as the 取值 box shows them: each followed by two blanks.
std::string value_list_text(std::span<const std::int32_t> values);

// One of the three indicator rows of the page.
struct association_indicator_input {
    bool ticked = false;      // its box is ticked
    bool taken = false;       // 确定 took it over
    std::string code;         // the formula text
    bool restricted = false;  // values were picked
    std::vector<std::int32_t> allowed;
};

// The indicators of the ticked rows that 确定 took over, each evaluated over
// the working history in one column pass. A ticked row whose formula does not
// compile is refused with "指标一输入有误或为空" (二, 三); an evaluation
// fault with its message. Rows are looked at in order and the first fault
// ends the pass.
std::expected<std::vector<association_indicator>, std::string> association_indicators(
    std::span<const association_indicator_input> rows);

// The association table: for every draw that meets the conditions, the draw
// (本期) and the draw after it (下期), each with the indicator values.
struct association_view {
    std::vector<std::int32_t> rows;  // matching records
    std::vector<association_indicator> indicators;
    int numbers = 0;                 // main and extra numbers of a draw
    std::int32_t h = 0;              // first column of the next side
    std::int32_t next_rows = 0;      // rows that have a next draw
    std::int32_t records = 0;        // size of the history when built
    cell_table table;
    std::string label;               // 本期系列一共有..条;下期系列一共有..条
};
association_view association_table(const t_s_dm& t, const association_filter& f, int positions, int extras,
                                   const std::vector<std::string>& captions,
                                   std::vector<association_indicator> indicators);

// The series a double click on column c charts: per row of the side that
// holds c, its issue, its numbers and the value of column c, taken from the
// history and the indicator values. Empty for an issue column or a column
// outside the table.
std::vector<series_point> association_column_series(const t_s_dm& t, const association_view& v, std::int32_t c);

// The next side as 导出下期系列开奖数据 writes it: per row the issue and
// the next six cells (seven with an extra number), each with a blank, CR LF.
std::string next_series_export(const association_view& v, bool with_extra);

// ---------------------------------------------------------------- 相生相克

// "所有" is the whole history; a text that is no number counts 0.
std::int32_t recent_count(std::string_view text, std::int32_t records);
// The box of the count, as its message names it.
inline constexpr std::string_view pair_recent_box = "近N期的期数";
// Why the text of 近 .. 期 cannot be counted (no whole number of at least 1,
// and not "所有"), naming the box; nullopt when it can.
std::optional<std::string> recent_count_fault(std::string_view text);

// What the page's boxes say.
struct pair_request {
    bool recent = true;        // 近 .. 期; else the issues from .. to
    std::string recent_text;   // a count or "所有"
    std::string from_issue;
    std::string to_issue;
    std::string xs;            // 相生: more often than
    std::string xk;            // 相克: less often than
};

struct pair_view {
    cell_table table;  // the numbers both ways (as the game writes them), each pair's count coloured;
                       // square cells as wide as " 01 " or the largest count
    pair_lists lists;
    std::string xs_label;  // 相生[n]
    std::string xk_label;  // 相克[n]
};

// The pair counts of the draws the request names over the main numbers
// main_low..main_high (at most 49). Refused with a message: counts that are
// no numbers, a recent count that is no count (recent_count_fault), issues
// not in the history or an end before the start, numbers outside 0..49.
std::expected<pair_view, std::string> pair_page(const t_s_dm& t, const pair_request& q, int positions,
                                                std::int32_t main_low, std::int32_t main_high);

// "共N期" for the issues from .. to; nullopt when one is not in the history
// or the end comes before the start.
std::optional<std::string> range_count_text(const t_s_dm& t, std::string_view from_issue, std::string_view to_issue);

// ---------------------------------------------------------------- chart pages

// The text a pick on the selection row at offset (in its band) gets.
std::string whfb_pick_text(whfb_mode mode, std::int32_t offset);
std::string extend_pick_text(extend_mode mode, std::int32_t offset);

// A click at cell (c, r) of a chart: on a data row it marks that draw, on the
// selection row a left click picks or drops the cell (its text from pick).
// True when the chart is to be painted again.
bool chart_click(t_s_grid& g, const chart_page_layout& layout, std::int32_t c, std::int32_t r, bool left_button,
                 const std::function<std::string(std::int32_t offset)>& pick);

// Empties the selection row (清除选号区).
void clear_picks(t_s_grid& g);

// Largest value of the horizontal bar: how far the chart is wider than the
// picture, with a margin; 1 when it fits.
std::int32_t chart_scroll_width(std::int32_t total_width, std::int32_t image_width);

// One wheel notification: true on every fifth, which moves the chart by one
// row; count runs on across directions.
bool wheel_notch(std::int32_t& count);

// 扩展图表: the layout and the codes of its columns. Column 1 (the draw's
// numbers) is sized by the window to extend_numbers_sample.
inline constexpr std::string_view extend_numbers_sample = "   01 02 03 04 05 06 | 07   ";
struct extend_chart {
    extend_mode mode = extend_mode::gsd;
    chart_page_layout layout;
    std::vector<std::string> codes;
};
// zones is the 分区 count (used by fq only); refused when the groups do not
// fit the grid's columns.
std::expected<extend_chart, std::string> extend_layout(extend_mode mode, std::int32_t zones,
                                                       const t_s_colorset& colours, std::int32_t grid_columns);
// The rows of the chart: the draw's numbers and its counts (or sum), the
// values of the rows in view computed column by column on first use.
chart_row_maker extend_rows(const extend_chart& chart, const t_s_dm& t, const t_s_grid& g, int positions,
                            int extras);
// After the fill: the caption 开奖号, the numbers in red, the sum hidden in
// white.
void finish_extend_grid(t_s_grid& g, extend_mode mode);

// 田野走势图: a band of cols matrix columns and a gap per number position,
// the matrix in the header rows. Refused when the counts are no numbers
// 1..10 or the chart does not fit the grid.
// The zones of the bands: the first main_bands bands are main numbers, the
// rest extra numbers, whose header shows only the cells of extra_low..
// extra_high (双色球's blue goes to 16 where the reds go to 33). Where the
// numbers reach 10 (two_digits) the header and the marks write two digits.
struct tyzsd_zones {
    std::int32_t main_bands = std::numeric_limits<std::int32_t>::max();
    std::int32_t extra_low = 0, extra_high = 99;
    bool two_digits = false;
};
// The zones of the game in force for its position_count main bands.
tyzsd_zones game_tyzsd_zones();
struct tyzsd_chart {
    chart_page_layout layout;
    number_matrix matrix;  // cut to the chosen columns and rows
    bool tails = false;    // 尾号分析: the last digit of each number
    bool two_digits = false;
};
std::optional<tyzsd_chart> tyzsd_layout(const number_matrix& m, std::string_view cols_text,
                                        std::string_view rows_text, const std::vector<std::string>& captions,
                                        bool tails, const t_s_colorset& colours, std::int32_t grid_columns,
                                        std::int32_t grid_rows, const tyzsd_zones& zones = {});
chart_row tyzsd_row(const tyzsd_chart& chart, const draw_record& d);

// A matrix cell as the 修改 dialog's boxes show it ("空" for an empty cell)
// and back (anything but 0..99 is empty).
std::string matrix_box_text(std::uint8_t cell);
std::uint8_t matrix_box_value(std::string_view text);

// The files of the number-field styles in the program folder.
std::string style_matrix_file(int index);
std::string style_list_file();
// The matrix of style index; its file is first written with the game's
// default matrix, named name, when missing. A bad file is refused with a
// message.
std::expected<number_matrix, std::string> load_style_matrix(int index, const std::string& name, std::int32_t low,
                                                            std::int32_t high);

// The issues of the history in record order, for the range boxes.
std::vector<std::string> issue_texts(const t_s_dm& t);

}  // namespace luvaro
