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

// ---------------------------------------------------------------- 田野走势图

inline constexpr int field_chart_count = 10;
using field_chart_rows = std::array<std::array<std::string, 10>, field_chart_count>;  // [chart][row], UTF-8

// program_folder + "database/tyzsd<N>.txt".
std::string field_chart_path(std::int32_t rows);

// Reads the file of N rows per chart, creating it with the default rows
// ("01" .. N in two digits for every chart) when it is missing; lines missing
// at the end read as empty rows, rows N + 1 .. 10 stay empty.
field_chart_rows load_field_rows(std::int32_t rows);

// Rewrites the file with rows 1..N of every chart, one line each.
void save_field_rows(std::int32_t rows, const field_chart_rows& charts);

// The first row (1..N) whose text holds the two-digit text of v; N + 1 when
// none does.
std::int32_t field_row_of(const std::array<std::string, 10>& chart, std::int32_t rows, std::int32_t v);

}  // namespace luvaro
