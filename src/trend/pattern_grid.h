#pragma once
// The page 形态图表's table: per draw of a range its issue, its numbers, the
// values of two or three indicators and the name of its pattern under each
// of the eleven single pattern kinds; the colour of each pattern letter; the
// pattern kind a right-clicked column exports. No Qt.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "controls/canvas.h"

namespace luvaro {

// The headers of the pattern columns p = 0..10 (single kind 2p).
inline constexpr std::array<const char*, 11> pattern_column_headers = {
    "奇偶", "质合", "尾的大小", "尾的大中小", "012路", "复隔中", "邻孤传", "阴阳", "升降", "升平降", "上下平"};

// The fixed columns of k indicators: 期数, 开奖号码 and one a indicator.
inline constexpr std::int32_t pattern_fixed_columns(std::int32_t k) { return k + 2; }
// All headers of the table for k indicators.
std::vector<std::string> pattern_grid_headers(std::int32_t k);

// The single kind a column exports: 2p for pattern column p, nullopt for the
// fixed columns and past the last.
std::optional<std::int32_t> pattern_column_kind(std::int32_t column, std::int32_t k);

// "1 2 3 " : every main number followed by a blank, then "-" and the extra
// numbers likewise when there are any; where the numbers reach 10 as the
// status bar writes a draw ("04 06 14 21 22 33 + 16").
std::string drawn_numbers_text(std::span<const std::int32_t> main, std::span<const std::int32_t> extra);

// The characters (UTF-8) of a text, one string each.
std::vector<std::string> text_characters(std::string_view utf8);
// A pattern letter's colour by its character index in letters, mod 3:
// 0 green, 1 blue, 2 red; a letter not there is blue.
colour_t pattern_letter_colour(std::string_view letter, std::string_view letters);

// The rows of the table below its header.
struct pattern_grid_rows {
    std::vector<std::vector<std::string>> rows;
    std::string error;  // set when nothing was built
};
inline constexpr std::array<const char*, 3> formula_fault_messages = {"第一个公式有误", "第二个公式有误",
                                                                      "第三个公式有误"};
inline constexpr const char* start_issue_missing_message = "分析区域的起始期号不在开奖数据中，请重新选择。";
// Builds up to `rows` rows of the working history from the record of issue
// start_issue on, stopping at the end of the history, for the indicator
// codes (two or three). The cursor stays where it was.
pattern_grid_rows build_pattern_grid(std::span<const std::string> codes, std::int32_t start_issue, std::int32_t rows);

}  // namespace luvaro
