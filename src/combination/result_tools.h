#pragma once
// The builder's result list tools and the parsing, set operations and checks
// behind its small dialogs. The list commands work on entries
// 1..combination_count of combination_table; byte position_count of an entry
// is its prize status (3 单选中奖, 2 组选中奖, 1 未中奖), also used as a
// removal mark.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "combination/combination_builder.h"
#include "indicators/value_choice.h"

namespace luvaro {

// Lines of a memo or file: split at LF, a CR before it dropped; no trailing
// empty line for a final line end.
std::vector<std::string> split_lines(std::string_view text);

// Tf_zq_lczh.CollectBets: every run of exactly `positions` digits in a line
// is one bet; a run of another length ("2026", "3918") is none.
std::vector<std::string> CollectBets(const std::vector<std::string>& lines, int positions);

// Whether the game's bets are digits by position (main numbers within 0..9):
// only then do 单转组 and 组转单 mean anything. A lotto bet is already a set
// of distinct numbers in ascending order.
bool bets_are_digits_by_position();

// 单转组: every bet in ascending order of its numbers, duplicates merged,
// the list sorted by the bet read as a decimal number. The two commands
// leave the list alone on a game whose bets are not digits by position.
void single_to_group(combination_builder& b);
// 组转单: every ordering of every bet, duplicates merged, ascending.
void group_to_single(combination_builder& b);
// The same two rules on a list of bets of `positions` digits (1..7) each,
// such as the chase window's bet panel: zero-padded texts, ascending.
std::vector<std::string> single_to_group(const std::vector<std::string>& bets, int positions);
std::vector<std::string> group_to_single(const std::vector<std::string>& bets, int positions);

// 对奖 against given draw numbers (positions 1..position_count): statuses
// set, list stably sorted 3, 2, 1, status column shown. On a game whose
// numbers reach 10 a bet is a set of main numbers: its status is
// hit_status_base plus how many of them the draw holds, whatever their
// places, and the list is sorted by that count, highest first.
void prize_check(combination_builder& b, const std::vector<std::int32_t>& draw);
inline constexpr std::uint8_t hit_status_base = 100;
// The status column's text: "单选中奖", "组选中奖", "未中奖", or on such a
// game "中出" + main-number label + hits + "个".
std::string prize_status_text(std::uint8_t status);
// 对奖 against the issue of working_draw_data; an issue that is not in the
// history is refused with a message (the list unchanged). The history's
// cursor is put back either way.
std::optional<std::string> prize_check_issue(combination_builder& b, std::int32_t issue);
// After the history changed: statuses judged against a draw that is gone or
// reads otherwise now are cleared and the column hidden. True when the list
// must be shown again.
bool forget_stale_prizes(combination_builder& b);

// 滤除组号's lines as bets: digit games read each line as a bet list line
// (read_digit_bet_line: "391", "3-9-1", "3 9 1", several bets a line);
// where numbers reach 10, each line is one bet of whole numbers
// (read_whole_number_bet, the extra numbers after them allowed), its main
// numbers ascending. Blank lines are skipped; the first line that does not
// read refuses them all, the message naming it.
std::expected<std::vector<combination_entry>, std::string> read_removal_bets(const std::vector<std::string>& lines);

// 滤除组号's 提示: the forms a line may take for the game in force, each with
// an example read_removal_bets reads, and that a blank line is skipped.
std::string removal_bet_forms_text();

// 滤除组号: removes every bet equal to one of read_removal_bets (on a lotto,
// holding the same numbers). A bad line stops the command with its message
// and removes nothing.
std::optional<std::string> remove_typed_bets(combination_builder& b, const std::vector<std::string>& lines);

// 滤除复式邻号: removes every bet of different numbers that stand on
// consecutive places of a line. A number missing from the line gives the bet
// no place there, so that line never removes it. On a digit game a line is
// read as digit characters (blanks ignored); where numbers reach 10 as whole
// numbers parted by anything but digits ("01 02 03", "1,2,3"), each at its
// first place, and a word that is no number of the game refuses the lines
// (the message names the line) and removes nothing.
std::optional<std::string> remove_compound_neighbours(combination_builder& b, const std::vector<std::string>& lines);
// The refusal remove_compound_neighbours would give these lines; nullopt when
// they read.
std::optional<std::string> compound_lines_problem(const std::vector<std::string>& lines);

// 添加组号 / 修改组号: the typed text as position_count digits of the game,
// written together ("456") or joined by "-" ("4-5-6"); anything else (a
// longer run of digits, a part out of the game's range or no number) is
// refused with a message that says the rule. Where numbers
// reach 10 the text is read as whole numbers (read_whole_number_bet): 00, a
// number past the game's range, a repeat or a wrong count is refused with a
// message naming the main-number box, and the bet comes back ascending.
// With any_order (a group play way of a digit game) the numbers come back
// ascending, the form the list holds a group bet in ("840" is 0 4 8).
std::expected<combination_entry, std::string> parse_typed_bet(std::string_view text, bool any_order = false);
// The entry of the list (1..combination_count, `except` left out) that holds
// the same bet: the same numbers by position, or where the order does not
// count (a lotto, a group play way) the same numbers in any order; 0 if none.
std::int32_t find_bet(const combination_entry& bet, bool any_order, std::int32_t except = 0);
// The text of a bet as the typed-bet box shows it ("0-4-8", "01-02-03-04-05-07").
std::string typed_bet_text(const combination_entry& bet);
// The numbers of entry n joined by "-", two digits each where numbers reach 10.
std::string typed_bet_text(std::int32_t n);
// Appends a bet; a full table is refused with a message.
std::optional<std::string> append_bet(const combination_entry& bet);
// 删除组号: later entries move up one place. False for a bad n.
bool delete_bet(std::int32_t n);

inline constexpr std::int32_t prediction_issue = 2111111111;
// 加到预测区: writes entry n as the prediction row of working_draw_data. An
// existing prediction row is cleared first (every field and its text), so no
// field of an earlier row stays. False (nothing written) for a bad n.
bool add_to_prediction(std::int32_t n);
// The prediction row of working_draw_data (issue prediction_issue): an
// existing row cleared first (every field and its text), else a row
// appended; the numbers go into fields 1.., then 1 and 2 after them. Held in
// memory only; the caller saves or broadcasts.
void write_prediction_row(std::span<const std::int32_t> numbers);

// 打印投注结果: one line per bet, numbers joined by the separator chosen
// ("无" none, "空格" one blank, else the text itself), two digits each where
// numbers reach 10; lines end CR LF.
std::string print_separator(std::string_view choice);
std::string format_print_list(std::string_view separator);

// ---------------------------------------------------------------- Tf_jqys

enum class set_operation { intersection, union_of, difference, addition };

// Combines the running result with a further list. Lines are equal when
// they are equal ignoring the case of ASCII letters. Hash sets keep the work
// linear in the sizes of both lists.
void combine_lines(std::vector<std::string>& running, const std::vector<std::string>& other, set_operation op);

struct set_run_result {
    bool stopped = false;              // a missing file or one that does not read: the memo keeps its content
    std::string message;               // why it stopped
    int failed_files = 0;              // files that could not be read ("运算过程中出现错误！")
    std::vector<std::string> lines;
};
// The operands are the bets of the files, read as 载入组号 reads them
// (parse_bet_list: the game's range, no repeats on a lotto, the extra
// numbers left out) and written one a line as 保存组号 writes them, each bet
// once however often and in whatever form a file holds it. A file that does
// not exist, that holds a line that does not read or no bet stops the run,
// the message naming it.
set_run_result run_set_operation(const std::vector<std::string>& files, set_operation op);

// The result lines as the list's bets, read as 载入组号 reads a file (a bet
// written twice, as 加集 may give, taken once). A line that does not read or
// a result without any bet is refused with a message naming it.
std::expected<std::vector<combination_entry>, std::string> bets_from_lines(const std::vector<std::string>& lines);

// ---------------------------------------------------------------- pickers

// Tf_quickqz typed values: runs of digits, "-" and "."; a "-" is a sign only
// where it starts a number, so "4--10" (the form the hint shows) gives 4 and
// 10. Any other character separates, but a word holding a letter or a
// Chinese character ("abc", "2a") is a mistake, refused with a message naming
// it, and so are a run that is no integer and a text without any number.
// Sorted ascending.
std::expected<std::vector<std::int32_t>, std::string> parse_value_text(std::string_view text);
// The first word of a value text that holds a letter (Latin, full-width or
// Chinese) or a full-width digit; nullopt when there is none.
std::optional<std::string> first_word_in_values(std::string_view text);
// The values written one after the other ("2410").
std::string value_text(const std::vector<std::int32_t>& values);
// 设定范围: from..to, nothing when to < from.
std::vector<std::int32_t> range_values(std::int32_t from, std::int32_t to);

// Tf_getchoiceextend 按条件选择: the edits' texts as typed. An empty edit
// (after trimming) is a missing bound; an edit that is no number passes
// nothing. The selection is select_values with ref_value as the current value.
struct choice_conditions {
    std::optional<bool> odd;        // 奇偶: true 奇数, false 偶数
    std::optional<bool> prime;      // 质合: true 质数, false 合数
    std::optional<std::array<bool, 3>> mod3;
    std::optional<std::array<bool, 4>> mod4;
    std::optional<std::array<bool, 5>> mod5;
    std::optional<std::pair<std::string, std::string>> change;   // 振幅
    std::optional<std::pair<std::string, std::string>> range;    // 取值范围
    std::optional<std::pair<std::string, std::string>> two_mean; // 二期均值
    bool operator==(const choice_conditions&) const = default;
};
choice_selection select_by_conditions(std::int32_t from, std::int32_t to, std::int32_t ref_value,
                                      const choice_conditions& c);
// Why the bounds of a ticked 振幅, 取值范围 or 二期均值 cannot be used: one
// missing (the message select_values gives), one that is no number, or the
// start above the end (nothing would be chosen). row: 0 振幅, 1 取值范围,
// 2 二期均值; upper: the end's edit is at fault.
struct choice_bounds_refusal {
    int row = 0;
    bool upper = false;
    std::string message;
};
std::optional<choice_bounds_refusal> choice_bounds_problem(const choice_conditions& c);

// Tf_wsset OK: "未选择号码!" before "未设置命中个数!".
std::optional<std::string> wsset_ok_check(const std::array<bool, 10>& digits, const std::vector<bool>& counts);
// The filter assistant's value of one draw and its chart title.
std::int32_t number_group_hits(const std::vector<std::int32_t>& numbers, const std::array<bool, 10>& digits,
                               bool only_once);
std::string number_group_title(const std::array<bool, 10>& digits, bool only_once);

// Tf_zbchoose OK: code without blanks, lower case.
std::string normalize_indicator_code(std::string_view code);

}  // namespace luvaro
