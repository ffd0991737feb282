#pragma once
// The pages 扩展系列一 and 扩展系列二: the formula each option builds from the
// texts of its controls, the partitions of 指标分区 (even, random, counted
// from a stored entry) and the digit group of 号码组合. No Qt: the pages hand
// these functions what their controls read and show what comes back.
#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "trend/indicator_trend.h"  // indicator_fault_message

namespace luvaro {

// "扩展指标：" + formula + "的走势图".
std::string extend_title(std::string_view formula);

// ---------------------------------------------------------------- 扩展系列一

// The options of 扩展系列一 in the order of their radio buttons.
enum class extend1_option : std::uint8_t {
    count,       // 次数相关 e_cs(periods, low, high)
    same,        // 类似性相关 e_same(periods, shared)
    omission,    // 遗漏值相关 e_ylz(k, low, high)
    gap,         // 隔期出号相关 e_gqch(k, low, high)
    zone,        // 分区相关 e_fq(k, zones, zone)
    remainder,   // 余数相关 e_ys(k, divisor, remainder)
    difference,  // 差值相关 e_cz(d)
    sum,         // 和值相关 e_hz(s)
    prev_diff,   // 与上期差值相关 e_xw_cz(d)
    prev_sum,    // 与上期和值相关 e_xw_hz(s)
};
inline constexpr std::size_t extend1_option_count = 10;

// The kind combos' items: a count of the numbers, or their sum.
inline constexpr const char* kind_count = "求奖号个数";
inline constexpr const char* kind_sum = "求奖号和值";

// What the checked option's controls read: its kind combo's text (options
// without one ignore it) and its parameter edits in the order of the formula.
struct extend1_choice {
    extend1_option option = extend1_option::zone;
    std::string kind = kind_count;
    std::array<std::string, 3> params;
};

// Whether an option has a kind combo, and how many parameter edits.
bool extend1_has_kind(extend1_option option);
std::size_t extend1_param_count(extend1_option option);

// The formula: the option's function, k = 0 when the kind reads exactly
// "求奖号个数" and 1 for any other text, then the parameters, each with
// surrounding blanks removed.
std::string extend1_formula(const extend1_choice& choice);

// ---------------------------------------------------------------- 扩展系列二

enum class extend2_option : std::uint8_t {
    inherit,     // 同位遗传相关 e_twyc
    own_zone,    // 自定义分区 e_selffq
    digit_group, // 号码组合 e_whzh
    indicator,   // 指标分区 e_zbfq
};

// The items of 号码组合's mode combo; on a digit game the first two offer
// 重复号不累加 (a lotto's numbers never repeat in a draw).
inline constexpr std::array<const char*, 4> digit_group_modes = {"求奖号个数", "求奖号和值", "求奖号遗漏和值",
                                                                 "求奖号遗漏和的平均值"};
bool digit_group_offers_once(int mode);

inline constexpr const char* zone_by_value = "按值分区";
inline constexpr const char* zone_by_tail = "按尾值分区";

// What 扩展系列二's controls read; combos give their item index, edits their text.
struct extend2_choice {
    extend2_option option = extend2_option::inherit;
    int inherit_kind = 0;     // cb_c_twyc_3
    int inherit_class = 0;    // cb_c_twyc_1
    std::string inherit_gap = "0";
    int own_kind = 0;         // combo_selffq
    std::string own_from = "0", own_to = "3";  // taken as they stand
    int group_mode = 0;       // combo_hmzh
    bool group_once = false;  // cb_hmzh_onlyone
    std::string group = "0,1,2";
    std::string indicator = "百位      z_num1";  // e_zbfq_zb
    std::string style = zone_by_value;          // combo_zbfq_style
    std::string partition = "0,1\\2,3\\4,5,6\\7,8,9";
};
// 号码组合 counts the last digits of a digit game's numbers (e_whzh); where the
// numbers reach 10 it counts the game's whole numbers (e_hmzh), so 0,1,2 never
// stands for 10..12, 20..22 and 30..32.
std::string extend2_formula(const extend2_choice& choice);

// What 号码组合 and 指标分区 open with on the game in force: the group
// (0,1,2 or 01,02,03), z_num1 under its caption (百位, 红号一) and its values
// cut into four zones (0..9 by hand, or the game's numbers evenly).
std::string default_number_group();
std::string default_partition_indicator();
std::string default_partition();

// ---------------------------------------------------------------- 指标分区

// The code of an indicator edit: of the trimmed text, what follows its first
// blank, trimmed, or the whole text when it has none.
std::string indicator_edit_code(std::string_view edit);
// What the edit shows after the chooser: the name, six blanks and the code
// without blanks, trimmed.
std::string indicator_edit_text(std::string_view name, std::string_view code);

// The groups of a partition: the trimmed text cut at every "\" and blank; a
// separator at the very end adds an empty last group, an empty text has none.
std::vector<std::string> partition_groups(std::string_view partition);
// How many groups 分区设置 reports for a stored entry: the text cut at "\".
std::int32_t partition_group_count(std::string_view partition);

// e_zbfq(code, tail flag, group, jgf, group, ...): the flag is 0 exactly when
// the style reads "按值分区"; an empty group still counts as a zone. A
// partition without groups gives an empty formula, which cannot compile.
std::string zbfq_formula(std::string_view indicator_edit, std::string_view style, std::string_view partition);

// The zone count of combo_zbfq_fqgs: a whole number 1..100.
inline constexpr std::int32_t max_partition_zones = 100;
inline constexpr const char* zone_count_message = "分区个数必须是1到100之间的整数！";
std::expected<std::int32_t, std::string> parse_zone_count(std::string_view text);

// The values a partition covers: 0..9 for the tail style, else the
// indicator's lowest and highest value over the whole working history;
// indicator_fault_message when the indicator does not compile.
// A range this wide would make a partition text of hundreds of kilobytes.
inline constexpr std::int32_t max_partition_values = 2001;
inline constexpr const char* partition_range_message = "指标的取值范围超过2001个值，不能分区。";
inline constexpr const char* partition_empty_message = "没有开奖数据，不能分区。";
std::expected<std::pair<std::int32_t, std::int32_t>, std::string> partition_range(std::string_view indicator_edit,
                                                                                  std::string_view style);

// The even partition of low..high into n zones (split_zones: the last
// size mod n zones one value wider). Empty leading zones, which come when
// there are more zones than values, leave one "\" between them all: 0..9 in
// 20 zones reads \0\1\2\3\4\5\6\7\8\9.
std::string even_partition(std::int32_t low, std::int32_t high, std::int32_t n);

// Gives a group index 0..n-1 for each value in turn.
using group_picker = std::function<std::int32_t(std::int32_t n)>;
// A picker drawing uniformly from a generator seeded from the clock.
group_picker clock_seeded_picker();
// Each value of low..high, from the lowest, goes to the group pick(n) names;
// every group keeps its place, an empty one as an empty text.
std::string random_partition(std::int32_t low, std::int32_t high, std::int32_t n, const group_picker& pick);

// ---------------------------------------------------------------- 号码组合

// The digits of a group text: digit d when its character occurs anywhere.
std::array<bool, 10> digits_in_text(std::string_view group);
// The ticked digits ascending, joined by ",".
std::string digit_group_text(const std::array<bool, 10>& ticked);
// The numbers of the game a group text holds, ascending: on a digit game the
// digits that occur in it, where the numbers reach 10 its whole words (runs of
// digits) that are numbers of the game.
std::vector<int> group_numbers(std::string_view group);
// Numbers joined by ",", two digits each where the numbers reach 10.
std::string group_numbers_text(const std::vector<int>& numbers);

}  // namespace luvaro
