#pragma once
// The computations behind the six views of the more-charts window: pattern
// codes, pair co-occurrence counts, the trend-chart pages on t_s_grid (feature
// distribution, count charts, number-field chart), the number matrix files
// *.jz and the association series. The window only shows what these give.
#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "controls/canvas.h"
#include "controls/s_grid.h"
#include "data/draw_table.h"

namespace luvaro {

inline constexpr std::int32_t prediction_issue = 2111111111;

// Issue column text: the issue, or "预测区" for the prediction draw.
std::string issue_text(std::int32_t issue);

// ---------------------------------------------------------------- 综合形态

enum class zhxt_pattern { dx, dzx, jo, zh, c3ys, c4ys, c5ys, cnys };

// The pattern code of number n, taken from its last digit. A negative number
// has the last digit of its magnitude, so a code is never negative.
std::int32_t pattern_code(zhxt_pattern pattern, std::int32_t n, std::int32_t divisor = 6);

// The captions of the eight patterns and the legend under them. Every pattern
// but 奇偶 reads the last digit: where the numbers reach 10 the captions say
// so ("尾数大小"), on a game of single digits they are the plain words.
std::array<std::string, 8> zhxt_captions(bool numbers_reach_ten);
std::string zhxt_legend(bool numbers_reach_ten);

extern const std::array<colour_t, 10> zhxt_colours;
// Fill colour of a code cell text; nullopt for a text that is no code 0..9
// (the cell keeps the colour it had).
std::optional<colour_t> zhxt_cell_colour(std::string_view text);

// The drawn numbers of a record as one text: main numbers each with a blank,
// then, with extra numbers, the separator and each extra number with a blank.
// Where the numbers reach 10 (main_max above 9) the draw is written as the
// status bar writes it, two digits each and " + " before the extra numbers
// ("04 06 14 21 22 33 + 16"): "-16" would read as a negative number.
std::string draw_numbers_text(const draw_record& r, int positions, int extras, std::string_view separator);

// ---------------------------------------------------------------- 相生相克

inline constexpr std::int32_t pair_number_limit = 50;
using pair_table = std::array<std::array<std::int32_t, pair_number_limit>, pair_number_limit>;

// Records first..last (1-based, inclusive) of table: count[d][e] = draws that
// hold both d and e among positions 1..positions. A main number outside 0..49
// is refused with a message.
std::expected<pair_table, std::string> count_pairs(const t_s_dm& table, std::int32_t first, std::int32_t last,
                                                   int positions);

// "3:17==>5次"; "03:17==>5次" where the numbers reach 10.
std::string pair_line(std::int32_t smaller, std::int32_t larger, std::int32_t count);

struct pair_lists {
    std::vector<std::string> xs;  // 相生: together more often than xs
    std::vector<std::string> xk;  // 相克: less often than xk
};
pair_lists list_pairs(const pair_table& counts, std::int32_t lo, std::int32_t hi, std::int32_t xs, std::int32_t xk);

// Record number of an issue (first record that has it), 0 when none has.
std::int32_t record_of_issue(const t_s_dm& table, std::int32_t issue);

// The records from the issue from to the issue to; a missing issue is named
// in the message instead of measuring from wherever the cursor is.
std::expected<std::pair<std::int32_t, std::int32_t>, std::string> issue_range(const t_s_dm& table,
                                                                             std::int32_t from, std::int32_t to);

// ---------------------------------------------------------------- chart pages

// One band of a chart page: its columns and its caption in row 0.
struct chart_band {
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::string caption;
};

// Layout of a trend-chart page on a t_s_grid: fixed columns, bands, the
// widths of the painted columns (0 for a hidden gap column) and the texts of
// the header rows below the captions.
struct chart_page_layout {
    std::int32_t fixed_cols = 1;
    std::int32_t fixed_rows = 2;
    std::vector<chart_band> bands;
    std::vector<std::int32_t> widths;                      // per painted column
    std::vector<std::vector<std::string>> header_texts;    // rows 1..fixed_rows-1, per painted column
    std::vector<colour_t> column_fills;                    // per painted column
    std::int32_t pen_width = 1;
    std::int32_t painted_cols() const { return static_cast<std::int32_t>(widths.size()); }
    // The band holding column c, -1 for none.
    std::int32_t band_of(std::int32_t c) const;
};

// A ball of a data row.
struct chart_mark {
    std::int32_t column = 0;
    std::string text;
    std::uint8_t digit = 0;
};
// What a page puts into a data row for a record: the texts of the fixed
// columns after column 0 and the balls.
struct chart_row {
    std::vector<std::string> fixed_texts;
    std::vector<chart_mark> marks;
};
using chart_row_maker = std::function<chart_row(std::int32_t record)>;

// Record number of the first data row of a fresh chart: the last
// visible_rows - 1 draws and the selection row fit; 1 when all fit.
std::int32_t fresh_chart_top(std::int32_t record_count, std::int32_t visible_rows);

// Fills g from table for an image of width x height: layout, header rows,
// data rows from g.top_record (a fresh chart when 0), the selection row from
// the spare row after the last record, links between consecutive rows. The
// table's cursor stands where it stood. Painting is the caller's.
void fill_chart_page(t_s_grid& g, const chart_page_layout& layout, t_s_dm& table, std::int32_t width,
                     std::int32_t height, const chart_row_maker& row);

// A click on the selection row at column c: picks the cell (clearing the
// band's other pick) or removes the pick; text is the pick's text. False when
// c is in no band.
bool toggle_pick(t_s_grid& g, const chart_page_layout& layout, std::int32_t c, std::int32_t r, std::string text);

// 特性分布
enum class whfb_mode { wh, jo, zh, c3ys, c4ys, c5ys, c6ys, c7ys, c8ys, c9ys };
std::int32_t whfb_values(whfb_mode mode);
std::int32_t whfb_column_width(whfb_mode mode);
std::vector<std::string> whfb_labels(whfb_mode mode);
// Offset in the band of the value of n under mode.
std::int32_t whfb_offset(whfb_mode mode, std::int32_t n);
// The band captions of a game: the names of its positions (the play way's,
// game_position_names), then the extra label (alone for one extra number).
std::vector<std::string> band_captions(const std::vector<std::string>& positions, int extras,
                                       std::string_view extra_label);
// A page of the mode for G bands; refused (nullopt) when it does not fit the
// grid's columns or groups.
std::optional<chart_page_layout> whfb_layout(whfb_mode mode, const std::vector<std::string>& captions,
                                             const t_s_colorset& colours, std::int32_t grid_columns);
chart_row whfb_row(whfb_mode mode, const draw_record& r, int bands);

// 扩展图表
enum class extend_mode { gsd, fq, hz };
extern const std::array<const char*, 7> extend_count_captions;
extern const std::array<const char*, 7> extend_count_codes;
extern const std::array<const char*, 8> sum_band_labels;
// A count of main numbers as a column offset of its seven-column group; a
// count above 6 stands in the last column.
std::int32_t count_offset(std::int32_t count);
std::int32_t sum_band(std::int32_t sum);
// The values of code over records first..last of the working history: a
// formula through the column evaluation of the formula engine, a combined code
// with parameters (c_fq_0_3_1) through the indicator codes record by record.
// A text that is neither raises.
std::vector<std::int32_t> code_column(std::string_view code, std::int32_t first, std::int32_t last);

// ---------------------------------------------------------------- 关联分析

// The numbers position k (1..7) of a draw can hold: the main numbers for
// k <= positions, the extra numbers for the extra positions right after
// them; none beyond (low > high).
struct number_span {
    std::int32_t low = 0;
    std::int32_t high = -1;
    bool operator==(const number_span&) const = default;
};
number_span position_numbers(int k, int positions, int extras, std::int32_t main_low, std::int32_t main_high,
                             std::int32_t extra_low, std::int32_t extra_high);

// ---------------------------------------------------------------- number matrix files

struct number_matrix {
    std::string name;
    std::int32_t cols = 6;
    std::int32_t rows = 6;
    // Reading order: column c, row r (both from 0) at r * cols + c; 99 empty.
    std::array<std::uint8_t, 100> cells{};
    std::uint8_t at(std::int32_t c, std::int32_t r) const { return cells[index(c, r)]; }
    void set(std::int32_t c, std::int32_t r, std::uint8_t v) { cells[index(c, r)] = v; }
    bool operator==(const number_matrix&) const = default;

private:
    std::size_t index(std::int32_t c, std::int32_t r) const { return static_cast<std::size_t>(r * cols + c); }
};
inline constexpr std::uint8_t matrix_empty = 99;
// The longest side a matrix file may have: 10 for the charts of 更多图表, 33
// for the number matrix page; either way at most 100 cells.
inline constexpr std::int32_t matrix_side_max = 10;
inline constexpr std::int32_t matrix_wide_side_max = 33;

// The matrix a style gets when its file is missing: the numbers low..high of
// the game, row by row from the top left, in a near-square of
// ceil(sqrt(count)) columns (at most 10 x 10, numbers 0..98), the cells after
// high empty. Numbers 1..36 give six rows of six.
number_matrix default_number_matrix(std::string name, std::int32_t low, std::int32_t high);
// m cut or widened to cols x rows: each cell keeps its column and row, new
// cells are empty.
number_matrix resized_matrix(const number_matrix& m, std::int32_t cols, std::int32_t rows);
// Parses a file's text (UTF-8): name, C, R, then R x C numbers. Counts outside
// 1..max_side or more than 100 cells, fewer numbers than R x C, a number that
// is no integer 0..99 are refused with a message naming the line.
std::expected<number_matrix, std::string> parse_number_matrix(std::string_view text,
                                                              std::int32_t max_side = matrix_side_max);
// The file text (UTF-8, CR LF): numbers with two digits ("05") or plain ("5").
std::string format_number_matrix(const number_matrix& m, bool two_digits);
std::expected<number_matrix, std::string> read_number_matrix_file(const std::string& path,
                                                                  std::int32_t max_side = matrix_side_max);
void write_number_matrix_file(const std::string& path, const number_matrix& m, bool two_digits);
// The matrix column that holds n (columns left to right, rows top down);
// cols - 1 when none does.
std::int32_t matrix_column_of(const number_matrix& m, std::int32_t n);
// Header text of a matrix cell: the number, or nothing for an empty cell.
std::string matrix_cell_text(std::uint8_t v);

// save/tyzsdstyle.txt: the style names, written with ten defaults when
// nothing stands at path. A list that was read and held no names gives the
// ten defaults without being written. Only the first style_list_names lines
// are read; a file over max_style_list_bytes or with a line over
// max_style_name_bytes raises io_error, as does one that cannot be read, and
// such a list is marked refused (refused_files.h).
inline constexpr std::size_t style_list_names = 10;
inline constexpr std::uintmax_t max_style_list_bytes = 64 * 1024;
inline constexpr std::size_t max_style_name_bytes = 4096;
std::vector<std::string> load_style_list(const std::string& path);
void write_style_list(const std::string& path, const std::vector<std::string>& names);

// ---------------------------------------------------------------- 关联分析

struct association_filter {
    std::array<std::int32_t, 7> numbers{-1, -1, -1, -1, -1, -1, -1};  // -1: any
    bool any_position = false;
    std::int32_t issue_tail = -1;
};

// Whether record r meets the number and issue conditions: with any_position
// a wanted number k <= positions takes a main position not used before,
// otherwise field k must equal it.
bool association_match(const draw_record& r, const association_filter& f, int positions);

// An indicator of the conditions: its value at every record (index r - 1) and
// the allowed values (empty: any).
struct association_indicator {
    std::vector<std::int32_t> values;
    std::vector<std::int32_t> allowed;
};

// Matching records in table order.
std::vector<std::int32_t> association_records(const t_s_dm& table, const association_filter& f, int positions,
                                              std::span<const association_indicator> indicators);

// A value series charted in the analysis view: per row the key issue, the
// numbers and the value.
struct series_point {
    std::int32_t issue = 0;
    std::vector<std::int32_t> numbers;
    std::int32_t value = 0;
};

// Keeps working_draw_data's records and cursor in memory while a series
// stands in its place, and puts them back when it ends.
class working_history_aside {
public:
    working_history_aside();
    ~working_history_aside();
    working_history_aside(const working_history_aside&) = delete;
    working_history_aside& operator=(const working_history_aside&) = delete;

private:
    t_s_dm kept_;
    std::int32_t recno_ = 0;
};

// Replaces the working history's records by the series (field 0 the issue,
// fields 1.. the numbers, field 10 the value); returns the value range
// (largest = smallest + positions - 1 when they are equal).
std::pair<std::int32_t, std::int32_t> load_series(std::span<const series_point> series, int positions);

// The association statistics: counts of the main numbers in the draws after
// the matching ones between two issues; nullopt when the end issue is not in
// the history.
std::optional<std::array<std::int32_t, 50>> association_counts(const t_s_dm& table, const association_filter& f,
                                                                int positions, std::int32_t from_issue,
                                                                std::int32_t to_issue, std::int32_t next,
                                                                std::int32_t from);
// The three lines of the statistics text.
std::string association_report(const std::array<std::int32_t, 50>& counts, const association_filter& f,
                               int positions, std::int32_t lo, std::int32_t hi, bool lotto, bool by_count);

}  // namespace luvaro
