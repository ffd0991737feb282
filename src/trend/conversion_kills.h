#pragma once
// The conversion method of 转换法杀值: a column of per-draw values becomes, at
// each draw, the number of distinct values the column took since it last had
// this draw's value; applied again and again it gives 转换1 .. 转换200. From the
// conversion columns, the kill values: indicator values that would continue a
// repeat or an equal step of some conversion column at the next draw. No Qt:
// the page hands these functions the indicator's values and shows the texts.
//
// Every column is converted in one pass with a recency list of its values
// (the most recent first): a value's conversion is its place in the list, the
// list's length for a value not seen before.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace luvaro {

inline constexpr int conversion_count = 200;
// Indicator values that enter a conversion lie in 0..conversion_value_max.
inline constexpr std::int32_t conversion_value_max = 1000;
// One draw: column 0 the indicator value, columns 1..200 转换1 .. 转换200.
using conversion_row = std::array<std::int32_t, conversion_count + 1>;

// One conversion of column, in one pass.
std::vector<std::int32_t> convert_column(std::span<const std::int32_t> column);

// The recency lists of the 201 columns over the rows added so far.
class conversion_lists {
public:
    // The row a draw with indicator value x would get after the rows added.
    conversion_row next_row(std::int32_t x) const;
    // Adds a row: each column's value moves to the front of its list.
    void add_row(const conversion_row& row);
    // The place of value in column's list (0 = the most recent); the list's
    // length when the value is not in it.
    std::int32_t place(int column, std::int32_t value) const;
    std::span<const std::int32_t> list(int column) const { return lists_[static_cast<std::size_t>(column)]; }
    // The smallest indicator value x in 0..1000 that a draw after the rows
    // added would need for its 转换k (k = 0: the value itself) to equal
    // target; nullopt when none does. Read from the lists backwards: place t
    // of column c - 1's list holds the one value of column c - 1 that gives t,
    // the length stands for every value not in it.
    std::optional<std::int32_t> search_zhb_value(int k, std::int32_t target) const;

private:
    std::array<std::vector<std::int32_t>, conversion_count + 1> lists_;
};

// Told how much of a long computation is done (of total); false stops it, the
// result is then incomplete and to be dropped.
using conversion_progress = std::function<bool(std::int64_t done, std::int64_t total)>;

// The rows of every draw for the indicator's values, in one pass per column.
std::vector<conversion_row> conversion_table(std::span<const std::int32_t> indicator,
                                             const conversion_progress& progress = {});

// The lists after rows 0..last_row of table (none for last_row < 0).
conversion_lists lists_after(std::span<const conversion_row> table, std::int32_t last_row);

// ---------------------------------------------------------------- indicator checks

// What the two sheets show of the working history for one indicator, one
// entry per record.
struct conversion_source {
    std::vector<std::int32_t> issues;
    std::vector<std::string> labels;         // the issue, or 预测区 for the forecast row
    std::vector<std::string> table_numbers;  // each drawn number and a blank; "-" and the extras so
    std::vector<std::string> kill_numbers;   // the drawn numbers joined with two blanks
    std::vector<std::string> kill_extras;    // the extra numbers so (empty without)
    std::vector<std::int32_t> values;        // the indicator
};
// Compiles code (blanks removed) and evaluates it at every record of the
// working history; the cursor stays. The message instead: "指标有误" for a
// code that does not compile or fails, the refusal for values outside 0..1000.
std::variant<conversion_source, std::string> load_conversion_source(std::string_view code);

// The refusal of an indicator with these values: a value above 1000 or below 0
// cannot be converted. Empty when it can.
std::string conversion_refusal(std::span<const std::int32_t> values);
inline constexpr const char* too_wide_message = "转换指标最大取值是1000,该指标范围太大,不适合转换";
inline constexpr const char* negative_message = "转换指标取值不能小于0,该指标不适合转换";

// An indicator edit's text: after trimming, the caption before the first blank
// and the code after it, trimmed.
struct caption_code {
    std::string caption;
    std::string code;
};
caption_code split_indicator_text(std::string_view text);
// The edit's text for a chosen indicator: name without blanks, six blanks, code.
std::string indicator_text(std::string_view name, std::string_view code);

// ---------------------------------------------------------------- 转换表 tools

// The export of one column: "期数" + four blanks + the header, then one line
// per row: its label (issue or 预测区) + four blanks + its value.
std::vector<std::string> export_column_lines(std::string_view header, std::span<const std::string> labels,
                                             std::span<const std::int32_t> values);

// Writes the lines to path in GBK, each ended by CR LF, through a temporary
// file; raises io_error when it cannot.
void write_export_file(const std::string& path, std::span<const std::string> lines);

// The targets 计算对应值 looks at for column k's values: their lowest .. highest
// for the indicator column (k = 0), 0 .. highest - lowest for a conversion.
std::optional<std::pair<std::int32_t, std::int32_t>> target_range(int k, std::span<const std::int32_t> values);

// 计算对应值: for a draw after the first `before` rows of table, each target t
// of range ascending that some x in 0..1000 reaches in column k, as
// t + "（" + x + "）  " with the smallest such x.
// go_on hears each target looked up of all; once it says no, the line so far.
std::string correspondence_line(std::span<const conversion_row> table, std::int32_t before, int k,
                                std::int32_t from, std::int32_t to,
                                const std::function<bool(std::uint64_t done, std::uint64_t total)>& go_on = {});
// The memo's first line.
std::string correspondence_title(int k, std::string_view caption, std::string_view issue_text);

// 过滤条件: each chosen value of column k replaced by the smallest indicator
// value that gives it for a draw after the first `before` rows; a value no
// indicator value gives stays as it is.
// go_on as above: once it says no, the values so far.
std::vector<std::int32_t> indicator_values_for(std::span<const conversion_row> table, std::int32_t before,
                                               int k, std::span<const std::int32_t> chosen,
                                               const std::function<bool(std::uint64_t done, std::uint64_t total)>& go_on = {});

// The builder's list line of a condition on the indicator itself: the caption,
// "  容错" when tolerant, "  取值: " and each value followed by two blanks.
std::string conversion_condition_line(std::string_view caption, std::span<const std::int32_t> values,
                                      bool tolerant);
// The message after it: picked is the name the value picker showed;
// extra_label empty for the main numbers.
std::string conversion_condition_message(std::string_view picked, std::string_view caption,
                                         std::string_view extra_label);

// ---------------------------------------------------------------- kills

struct kill_criteria {
    bool repeat = false;
    std::int32_t repeat_count = 1;  // N1
    bool step = false;
    std::int32_t step_count = 1;    // N2
    bool step_of_one_only = false;  // 仅限等距为1的情况
};

// The kills of one draw for the next one.
struct kill_row {
    // Killed values ascending with how many columns killed each.
    std::vector<std::pair<std::int32_t, std::int32_t>> absolute, ordinary;
    // The columns that killed, ascending.
    std::vector<int> absolute_columns, ordinary_columns;
    bool kills(std::int32_t value) const;
    // "绝杀：" v<c>， ... "普杀：" v<c>， ...
    std::string values_text() const;
    // "绝杀位置：" k, ... "普杀位置：" k, ...
    std::string columns_text() const;
};

// The kills of rows first..last of table for the draw after each, by the
// columns k_from..k_to (none when k_from > k_to). The step criterion keeps to
// expected values within the lowest .. highest of 转换1 over the table and
// does not apply at row 0, which has no step.
std::vector<kill_row> compute_kills(std::span<const conversion_row> table, const kill_criteria& criteria,
                                    int k_from, int k_to, std::int32_t first, std::int32_t last,
                                    const conversion_progress& progress = {});

// The kill sheet of the last m draws: m + 3 rows of 7 cells. Row 0 the
// headers; row i (1..m) draw count - m + i - 1 with its issue, numbers, extra
// numbers and indicator value, and in columns 4..6 the kills of the draw
// before it, whether they spared this draw ("正确") and the killing columns;
// row m + 1 "预测期" with the kills for the coming draw; row m + 2 "正确率" and
// (c + 1) x 100 div m + "%" with c the rows 2..m marked 正确.
struct kill_sheet {
    std::vector<std::array<std::string, 7>> cells;
    std::int32_t correct = 0;
    std::optional<std::int32_t> rate;  // none for m = 0
};
struct kill_sheet_input {
    std::span<const conversion_row> table;
    std::span<const std::int32_t> issues;
    std::span<const std::string> numbers;  // drawn numbers joined with two blanks
    std::span<const std::string> extras;   // extra numbers so, or empty texts
    std::string caption;
    std::string extra_label;
};
kill_sheet make_kill_sheet(const kill_sheet_input& in, const kill_criteria& criteria, int k_from, int k_to,
                           std::int32_t m, const conversion_progress& progress = {});
// The hit rate of c rows marked 正确 among m shown: (c + 1) x 100 div m; none
// for m = 0.
std::optional<std::int32_t> kill_rate(std::int32_t correct, std::int32_t m);
// m of 显示期数: at most the draw count.
std::int32_t shown_periods(std::int32_t typed, std::int32_t count);

}  // namespace luvaro
