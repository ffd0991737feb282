#pragma once
// The figures of the data distribution chart (数据分布图) and the field chart
// (田野走势图): which row each value's ball stands in, and the field rows
// kept in database/tyzsd<N>.txt.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// ---------------------------------------------------------------- 数据分布图

inline constexpr std::string_view distribution_too_wide = "数据分布图中，最大值与最小值之差不能大于100。";

struct group_order {
    std::vector<std::int32_t> values;  // min, min + step, ..., then min + 1, ...
    std::vector<std::int32_t> runs;    // lengths of the ascending runs
    // 1-based row of v; the value count when v is not in the order.
    std::int32_t position(std::int32_t v) const;
};

// The group order of min..max by step; nullopt-like empty order when max - min
// is 100 or more (at most 100 values) or step is below 1.
bool distribution_range_fits(std::int32_t min, std::int32_t max);
group_order build_group_order(std::int32_t min, std::int32_t max, std::int32_t step);

// The range 数据分布图 starts from for an indicator whose values lie in
// low..high: that range, cut to its first 100 values.
struct distribution_range {
    std::int32_t min = 0;
    std::int32_t max = 0;
    bool operator==(const distribution_range&) const = default;
};
distribution_range default_distribution_range(std::int32_t low, std::int32_t high);

// ---------------------------------------------------------------- 田野走势图

inline constexpr int field_chart_count = 10;
using field_chart_rows = std::array<std::array<std::string, 10>, field_chart_count>;  // [chart][row], UTF-8

// program_folder + "database/tyzsd<N>.txt".
std::string field_chart_path(std::int32_t rows);

// At most this many values are listed in the default rows; larger values
// fall in the top row.
inline constexpr std::int64_t field_default_value_limit = 100;

// The default rows of one chart for an indicator whose values lie in
// low..high: the values in order, cut into N rows of consecutive values
// (ceil(count / N) to a row, the last ones shorter or empty), each value in
// two digits, separated by blanks. 0..27 in four rows: "00 01 .. 06",
// "07 .. 13", "14 .. 20", "21 .. 27".
std::array<std::string, 10> default_field_rows(std::int32_t rows, std::int32_t low, std::int32_t high);

// Reads the file of N rows per chart; when it is missing, every chart has the
// default rows of low..high (the file is written by the first edit). Lines
// missing at the end read as empty rows, rows N + 1 .. 10 stay empty.
// A file over max_field_chart_bytes or with a line over
// max_field_chart_line_bytes raises io_error.
field_chart_rows load_field_rows(std::int32_t rows, std::int32_t low, std::int32_t high);
inline constexpr std::uintmax_t max_field_chart_bytes = 1u << 20;
inline constexpr std::size_t max_field_chart_line_bytes = 64 * 1024;

// Rewrites the file with rows 1..N of every chart, one line each.
void save_field_rows(std::int32_t rows, const field_chart_rows& charts);

// Why a row's text, as typed under label ("第二行"), lists no values: empty
// when it holds only digits, with blanks, commas or 、 between them or none.
// A letter or another sign is no value, and a row holding one would match
// nothing the player meant.
std::string field_row_refusal(std::string_view label, std::string_view row);

// The first row (1..N) whose text holds the two-digit text of v; N + 1 when
// none does.
std::int32_t field_row_of(const std::array<std::string, 10>& chart, std::int32_t rows, std::int32_t v);

}  // namespace luvaro
