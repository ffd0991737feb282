#pragma once
// The page 形态走势's computations: the pattern formula of two or three
// indicators (e_2zbxt / e_3zbxt with a kind 0..38), the names of the pattern
// codes of kinds 0..21, the legend that lists them, and the condition line
// the export adds to the combination builder's list.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// Kinds 0..21 are the pattern radios, 22..38 the items of 更多组合指标.
inline constexpr std::int32_t pattern_kind_count = 39;
inline constexpr std::int32_t first_more_kind = 22;

// Whether 形态走势 offers kind (0..38) on a game whose main numbers run up to
// main_max. 码距值 measures the gap of the first and third value round the
// circle of the digits (0 next to 9): a game whose numbers reach 10 has no
// such circle, and the kind is not offered there.
bool pattern_kind_offered(std::int32_t kind, std::int32_t main_max);

// The letters of a kind 0..21 as its single (even) kinds write them, and as
// its group (odd) kinds name them: 012路 is 零壹贰 alone and 0路 1路 2路 in groups.
std::vector<std::string> pattern_letters_of(std::int32_t kind);

// The name of every pattern code of kind 0..21 for two or three indicators,
// in code order; empty for the kinds 22..38. 单选: every ordered tuple of
// letters, the first indicator's letter varying slowest; 组选: every
// multiset in the order of its sorted letters, named by count and letter
// ("两大", "一大一中", "三奇").
std::vector<std::string> pattern_value_names(std::int32_t kind, std::int32_t indicators);

// "e_2zbxt(a,b,kind)" or "e_3zbxt(a,b,c,kind)" for two or three codes.
std::string pattern_formula(std::span<const std::string> codes, std::int32_t kind);
// "当前指标组合形态：" + formula + "的走势图".
std::string pattern_title(std::string_view formula);

// The legend on one line: for each code six blanks, the code, "=  " and the name.
std::string pattern_legend(std::span<const std::string> names);
// An item of the export's value list: the code, "=  " and the name.
std::string pattern_value_item(std::int32_t code, std::string_view name);

// The builder's list line of an exported pattern: the name, "  容错" when
// tolerant, "  取值: ", then every value followed by two blanks.
std::string pattern_condition_line(std::string_view name, std::span<const std::int32_t> values, bool tolerant);
inline constexpr const char* pattern_export_message = "指标组合形态设置现已成功导出到rizu的自定义指标中";

}  // namespace luvaro
