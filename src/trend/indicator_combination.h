#pragma once
// The page 指标组合's computations: the formula built from the seven indicator
// boxes and the chosen function type, the parameter panel of each type, the
// combined value and its amplitude per draw, the bottom axis with its zoom
// and scroll rules, and the lines of the common-combination lists (a name
// without blanks, eight blanks, the indicator codes). No Qt: the page hands
// these functions the texts of its controls and shows what they give.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/derived_indicators.h"

namespace luvaro {

inline constexpr std::size_t combination_box_count = 7;
using combination_boxes = std::array<std::string, combination_box_count>;

// The function types of 组合的函数类型, in the order the page checks them.
enum class combine_type : std::uint8_t {
    feature,         // 特征: combine
    omission_toall,  // 不定位遗漏: combine_yl_toall
    count_related,   // 次数相关: combine_cs
    cold_warm_hot,   // 冷温热: combine_lwr
    range_count,     // 范围统计: combine_count
    value_count,     // 值统计: combine_count_v
    tail_pattern,    // 尾值形态: combine_wdxt
};

// The features of 要分析的特征 are combination_features, the feature numbers
// combine takes (analysis/derived_indicators.h).

// What the page's controls chose besides the boxes.
struct combination_choice {
    combine_type type = combine_type::feature;
    std::int32_t feature = 0;            // item of 要分析的特征 (-1: none selected, item 0 counts)
    std::array<std::string, 5> params;   // texts of the five parameter combos
    std::string values = "1,2";          // 值统计's ticked values
};

// The boxes at start: the first three positions with the current game's
// captions (百位, 十位, 个位 of the three digits; 红号一 .. 红号三 on
// 双色球), four empty.
combination_boxes default_combination_boxes();

// The code a box holds: its text after the first blank, left-trimmed, or the
// whole text without a blank; empty for an empty (or blank) box.
std::string box_code(std::string_view box);
// The codes of the filled boxes joined by ",".
std::string box_code_list(const combination_boxes& boxes);
std::string combination_formula(const combination_boxes& boxes, const combination_choice& choice);
// "当前指标组合的" + feature for 特征, else the formula; then "的走势图".
std::string combination_title(const combination_choice& choice, std::string_view formula);

// The panel a function type shows: the feature list, or parameters with
// their labels and the values they are set to (an empty label: hidden).
struct combination_panel {
    bool features = false;
    bool params = false;
    std::array<std::pair<std::string, std::string>, 5> fields;  // label, value
};
combination_panel combination_panel_of(combine_type type);

// A box's text split for the indicator chooser: the part before the first
// blank as the name and the rest, left-trimmed, as the code; without a
// blank both are the whole (trimmed) text.
std::pair<std::string, std::string> split_box_text(std::string_view box);
// What a box holds after the chooser's OK: name, a blank, the code without blanks.
std::string chosen_box_text(std::string_view name, std::string_view code);

// The combined value at every record of the working history, its amplitude
// (empty when zf of the formula cannot be had) and the label under each
// point: the issue, or "预测区" for the prediction row.
struct combination_series {
    std::vector<std::int32_t> values;
    std::vector<std::int32_t> amplitude;
    std::vector<std::string> labels;
};
inline constexpr const char* combination_fault_message = "指标有误";
// nullopt (and "指标有误" told) when the formula does not compile or fails
// at a draw. The cursor stays where it was.
std::optional<combination_series> load_combination_series(std::string_view formula);

// The bottom axis of the series chart and its scroll bar.
struct series_axis {
    double min = 0, max = 25;
    std::int32_t points_per_page = 70;
    std::int32_t bar_min = 0, bar_max = 0, bar_position = 0;

    // After drawing count points: with more than a page the newest point at
    // the right edge and one empty step after it; else the bar at 0..0 and
    // the axis as it was.
    void after_drawing(std::int32_t count);
    // 放大 / 缩小: the left end moves by five while the bar allows; false
    // (nothing changed) when it does not.
    bool zoom_in();
    bool zoom_out();
    // The bar moved to position.
    void scroll_to(std::int32_t position);
    bool operator==(const series_axis&) const = default;
};

// ---- common-combination lines

// The eight blanks between a line's name and its codes.
inline constexpr std::string_view common_line_gap = "        ";
// A line has at most this many codes; the rest are ignored.
inline constexpr std::size_t common_code_limit = 10;
inline constexpr const char* too_many_codes_message = "这个常用指标组合的指标多于10个，第10个以后的指标已被忽略。";
inline constexpr const char* blank_in_name_message = "指标组合命名中不能含有空格，请重新输入。";

// Trimmed name, eight blanks, trimmed codes.
std::string common_line(std::string_view name, std::string_view codes);
// A line for editing: the part before its first blank, and the rest
// left-trimmed; a line without a blank is all name.
std::pair<std::string, std::string> split_common_line(std::string_view line);
// Whether a (trimmed) name holds a blank: it could not be read back as one name.
bool name_has_blank(std::string_view name);

struct common_codes {
    std::vector<std::string> codes;  // at most common_code_limit
    bool cut = false;                // the line held more
};
// The codes of a line: after its first blank, split at runs of blanks.
common_codes common_line_codes(std::string_view line);

// The boxes a common line fills: each code found in the indicator
// collections as its name, a blank and the code, another alone; boxes
// beyond the codes empty.
struct common_boxes {
    combination_boxes boxes;
    bool cut = false;
};
common_boxes boxes_of_common_line(std::string_view line);

// 值统计's text of ticked values: ascending, joined by ",".
std::string value_list_text(std::vector<std::int32_t> values);

}  // namespace luvaro
