#pragma once
// The figures of the remainder trend page (余数走势图), the moving-average
// chart (均值走势图) and the value export (导出指标值).
// Values come in record order (oldest first), read from the value column.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// ---------------------------------------------------------------- 余数走势图

// The divisors of each item of the divisor choice, top chart first.
std::vector<std::int32_t> remainder_divisors(int style_item);

// The remainder of each value by each divisor: rows[d][i] for divisor d and
// draw i (negative values keep their negative remainder).
std::vector<std::vector<std::int32_t>> remainder_rows(std::span<const std::int32_t> values,
                                                      std::span<const std::int32_t> divisors);

// The x labels of a remainder chart of `count` draws from record index first
// (0-based into issues): every third record's issue after the first, at most
// count div 3 of them, ending with the last record when the table ends first.
std::vector<std::int32_t> third_issue_labels(std::span<const std::int32_t> issues, std::size_t first,
                                             std::int32_t count);

// ---------------------------------------------------------------- 均值走势图

inline constexpr std::array<std::int32_t, 5> average_spans{2, 3, 4, 5, 10};

// a / b rounded to the nearest integer, halves to the even one (b > 0).
std::int64_t divide_half_even(std::int64_t a, std::int64_t b);

// The N-draw average of a sum in tenths: the sum over N rounded to two
// decimals and then to tenths, halves to the even neighbour each time.
std::int32_t average_tenths(std::int64_t sum, std::int32_t n);

// The averages over 2, 3, 4, 5 and 10 draws ending at every draw, in tenths;
// near the start the sum covers the draws there are but the divisor stays N.
// One pass.
std::vector<std::array<std::int32_t, 5>> moving_averages(std::span<const std::int32_t> values);

// "4.7" for 47 tenths, "4.0" for 40, "-4.7" for -47.
std::string tenths_text(std::int32_t tenths);

// ---------------------------------------------------------------- 导出指标值

// The export file's name: kept when it holds ".txt" anywhere, else ".txt" added.
std::string export_file_name(std::string_view chosen);

// One line per record: the issue, four blanks, the value, CR LF.
std::string value_export_text(std::span<const std::int32_t> issues, std::span<const std::int32_t> values);

}  // namespace luvaro
