#pragma once
// What the alarm condition editor builds: the formula, caption and parameter
// text of each concrete condition from the settings of one of the five kinds,
// and the settings back from a parameter text for the modify command. The
// dialog reads its controls into alarm_editor_input and shows the messages.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/alarms.h"

namespace luvaro {

enum class alarm_kind : std::uint8_t { single_number = 0, number_group = 1, shape = 2, indicator = 3, bet_pool = 4 };

// The controls of the editor, as texts and list indexes.
struct alarm_editor_input {
    alarm_kind kind = alarm_kind::single_number;

    // 单码报警: number index 0 "任意码", k the k-th number of the game (1..10
    // the digits 0..9, 1..33 the reds 01..33); style 0 遗漏, 1 出现次数.
    int dm_number = 0;
    int dm_style = 0;
    std::string dm_periods = "5";
    std::string dm_compare = ">";
    std::string dm_count = "3";
    bool dm_onlyone = false;

    // 复式报警
    std::string fs_group = "01";
    int fs_style = 0;
    std::string fs_periods = "5";
    std::string fs_compare = ">";
    std::string fs_count = "3";

    // 形态报警: position 0..6 (位1..位7), shape 0..7 (大 小 奇 偶 质 合 阴 阳);
    // on a lotto the game's positions and the first six shapes.
    int xt_position = 0;
    int xt_shape = 0;
    std::string xt_periods = "10";

    // 指标报警: "name code"; sub-kind 0 值遗漏, 1 遗传, 2 值出现次数.
    std::string zb_sel;
    int zb_sub = 0;
    std::string zb_yl_values = "1,2";
    std::string zb_yl_periods = "5";
    std::string zb_yc_periods = "2";
    std::string zb_cs_values = "1,2";
    std::string zb_cs_periods = "5";
    std::string zb_cs_compare = ">";
    std::string zb_cs_count = "3";

    // 大底报警: style 0 单选, 1 组选; the pool memo's text, line breaks included.
    int dd_style = 0;
    std::string dd_periods = "5";
    std::string dd_compare = "=";
    std::string dd_count = "0";
    std::string dd_content;
};

inline constexpr const char* alarm_shape_names[8] = {"大", "小", "奇", "偶", "质", "合", "阴", "阳"};
inline constexpr const char* alarm_style_names[2] = {"遗漏", "出现次数"};
inline constexpr const char* alarm_pool_style_names[2] = {"单选", "组选"};

inline constexpr const char* empty_group_text = "号码组不能为空！";
inline constexpr const char* no_indicator_text = "请先选择指标。";
inline constexpr const char* no_values_text = "未选择指标值。";
inline constexpr const char* empty_pool_text = "大底中没有包含一注号码，请重新输入。";
inline constexpr const char* bad_periods_text = "统计期数必须是1到10000之间的整数。";
inline constexpr const char* bad_count_text = "出现次数必须是0到10000之间的整数。";
inline constexpr const char* bad_compare_text = "比较方式只能是>、<或=。";
inline constexpr const char* bad_values_text = "指标值必须是以逗号分隔的整数。";

// The box a refused setting was read from.
enum class alarm_box : std::uint8_t {
    none,
    dm_periods, dm_count, dm_compare,
    fs_group, fs_periods, fs_count, fs_compare,
    xt_periods,
    zb_sel, zb_yl_values, zb_yl_periods, zb_yc_periods, zb_cs_values, zb_cs_periods, zb_cs_count, zb_cs_compare,
    dd_periods, dd_count, dd_compare, dd_content,
    xt_position, xt_shape,
};

struct alarm_build_result {
    std::vector<talarminfodata> conditions;  // one, or ten for "任意码"
    std::string message;                     // a validation message; no conditions then
    alarm_box box = alarm_box::none;         // where the refused setting was typed
};

// The numbers of the game's main zone, and the first bound of its two zones
// (a number above it is big).
struct alarm_number_range {
    int lowest = 0;
    int highest = 9;
    int big_above = 4;
    // A lotto: its numbers are whole numbers, not digits.
    bool whole() const { return highest >= 10; }
    int count() const { return highest - lowest + 1; }
};

// A number of the game as the editor writes it: "05" on a lotto, "5" else.
std::string alarm_number_text(int number, const alarm_number_range& numbers);
// The shapes the editor offers: 大 小 奇 偶 质 合 阴 阳, on a lotto without
// 阴 阳 (a rule of tail digits); and the positions of the play way in force,
// on every game (a position past them reads 0 in every draw: its shape would
// never change).
int alarm_shape_count(const alarm_number_range& numbers);
int alarm_position_count(std::int32_t positions);

// Builds the conditions of the active kind for position_count positions.
// Periods and counts must be whole numbers in the editor's ranges before they
// enter a formula (whether the formulas compile is refuse_uncomputable_alarms's).
// On a lotto the single number is a red (任意码 every red), a shape is judged
// on the whole number (big above numbers.big_above), and the pool holds
// tickets (read_alarm_pool). A number group holds only numbers of
// the game, each once, no more than a draw has: digits where its numbers
// stay below 10, else whole numbers (two digits, parted by blanks or commas).
// A shape alarm's caption names its position by position_names (the play
// way's, game_position_names), 位<k> past them.
alarm_build_result build_alarm_conditions(const alarm_editor_input& in, std::int32_t positions,
                                          alarm_number_range numbers = {},
                                          const std::vector<std::string>& position_names = {});

// What the check would skip at every 刷新 is refused where it was typed: an
// indicator's code that does not compile (user_formula_fault), or any built
// formula that does not; built then holds no conditions, the message and the
// box. Needs the formula compiler of the game in force.
void refuse_uncomputable_alarms(const alarm_editor_input& in, alarm_build_result& built);

// The pool: every run of digits is a number (any other character, a line
// break too, separates), padded with "0" on the left to positions characters.
std::vector<std::string> parse_alarm_pool(std::string_view text, std::int32_t positions);
// The pool of the game: on a digit game the scan of parse_alarm_pool, each
// number listed once, a run of more digits than positions refused naming it
// ("12345" on three digits); on a lotto its tickets, every run of digits a
// number of the game, each line's numbers taken positions at a time, each
// ticket of distinct numbers written ascending ("04 06 14 21 22 33"), a
// ticket repeated listed once, more than max_lotto_pool_tickets refused
// (pool_over_limit_text). Full-width digits (１２３) are refused naming them on
// every game. Refused with the message too: a pool without a number, a number
// not of the game, a ticket short of numbers or with one twice.
std::expected<std::vector<std::string>, std::string> read_alarm_pool(std::string_view text, std::int32_t positions,
                                                                      const alarm_number_range& numbers);

// "大底超过<limit>注，…": a lotto pool beyond max_lotto_pool_tickets (alarms.h).
std::string pool_over_limit_text(std::size_t limit);
// The most characters 大底内容 takes: the tickets of 双色球 written out many
// times over (about 20 characters each; a digit pool of all 1000 numbers is
// 4000). A paste beyond it is refused as it comes, before
// the memo lays it out, with pool_text_too_long_text naming the box.
inline constexpr std::size_t max_pool_text_chars = 64 * 1024;
std::string pool_text_too_long_text(std::size_t characters);

// A bet list file of the pool: one number a line (CR LF), GBK on disk.
std::string pool_file_text(const std::vector<std::string>& numbers);
// The largest bet list file read into the pool: a full table of the longest
// bets the builder saves, with room.
inline constexpr std::uintmax_t max_pool_file_bytes = std::uintmax_t{128} << 20;
// The lines of a bet list file (its bytes) joined by ",", as the pool's one line.
std::string pool_line_from_file(std::string_view bytes);

// name followed by "." + extension, unless the file's own name has an
// extension already (name_with_extension).
std::string file_name_with_extension(const std::string& name, const std::string& extension);

// "name code" split at the first blank (trimmed); without a blank both are
// the whole text.
std::pair<std::string, std::string> split_indicator_text(std::string_view text);

// Fills the editor's settings from a parameter text, starting from base (the
// controls of other kinds keep their contents). A text that is empty, of an
// unknown kind or with fewer fields than its kind needs gives no settings and
// message tells why.
// A single number's index may reach the numbers of the game.
std::optional<alarm_editor_input> alarm_input_from_param(std::string_view param, const alarm_editor_input& base,
                                                         std::string& message, const alarm_number_range& numbers = {});

inline constexpr const char* compound_cannot_modify_text = "此条件不能修改!";
inline constexpr const char* bad_param_text = "此警报条件的参数不完整，不能修改。";

}  // namespace luvaro
