#pragma once
// The computations behind the selection dialogs of the vertical trend
// charts: the numbers typed for the prediction row, the number classes and
// the hit-count condition of a number group, and the values picked in the
// selection row turned into a builder condition. No Qt.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// ---------------------------------------------------------------- 添加预测区数据

inline constexpr int predict_number_slots = 9;
inline constexpr const char* predict_empty_message = "所有号码格不能为空或字符";
// The typed prediction: pieces between "-" and ":" trimmed, each a whole
// number; an empty piece or one that is no number gives the message. Every
// number typed is read: too many are refused by prediction_numbers_fault.
std::expected<std::vector<std::int32_t>, std::string> parse_predict_numbers(std::string_view text);
// The numbers of a prediction row: the positions and extra numbers of the
// game with the range of each zone.
struct prediction_zones {
    std::int32_t positions = 3, main_min = 0, main_max = 9;
    std::int32_t extras = 0, extra_min = 0, extra_max = 0;
    bool distinct = false;  // a lotto's numbers of one zone differ
};
// Whether the typed numbers fit the zones: positions + extras of them (at
// most predict_number_slots), each within its zone's range, on a lotto none
// twice in its zone. Nothing when they do, else the message.
std::optional<std::string> prediction_numbers_fault(std::span<const std::int32_t> numbers,
                                                    const prediction_zones& zones);

// The typed prediction read whole against the zones: in each zone's part
// (the extra numbers after ":") the numbers joined by "-", or, in a zone of
// single digits, its digits written together ("407"); the message of
// parse_predict_numbers or prediction_numbers_fault otherwise.
std::expected<std::vector<std::int32_t>, std::string> read_prediction(std::string_view text,
                                                                      const prediction_zones& zones);

// ---------------------------------------------------------------- number groups

// The items of the class combo; item 0 "选号" ticks nothing.
inline constexpr const char* number_class_items[] = {"选号",   "奇数",   "偶数",   "质数",   "合数",
                                                     "尾的大数", "尾的小数", "阴码",   "阳码",   "0路",
                                                     "1路",    "2路",    "尾的大号", "尾的中号", "尾的小号"};
inline constexpr int number_class_count = 15;
// Whether number a belongs to class item `cls` (1..14); false for 0 and
// anything else.
bool in_number_class(int cls, std::int32_t a);

// combine_hmzh(0,u,n,f1,...,fn,x1,...,xm): u 1 when a repeated number
// counts once, n the part count, f the parts, x the ticked numbers' texts.
std::string hmzh_formula(std::span<const std::string> parts, std::span<const std::string> ticked, bool count_once);
// caption + "：号码组（x1,...）的出号个数" [+ "（重复号码不累加）"]; the
// caption trimmed.
std::string hmzh_name(std::string_view caption, std::span<const std::string> ticked, bool count_once);

inline constexpr const char* no_number_ticked_message = "请先选择号码！";
inline constexpr const char* no_hit_count_message = "请对命中个数进行设置!";

// ---------------------------------------------------------------- 转过滤

inline constexpr std::int32_t pick_value_limit = 2000;
inline constexpr const char* no_pick_values_message = "你尚未为当前指标取值或取值栏为空!";
// The values of the value box (取值): the words between blanks and commas
// (, or ，), each read whole by read_typed_number as a whole number of
// 0..pick_value_limit. A word that is not one ("abc", "1.5", "3~5", "1e5",
// full-width "１２") gives that reader's message, naming 取值 and quoting
// the word; no word at all gives the no-values message.
std::expected<std::vector<std::int32_t>, std::string> parse_pick_values(std::string_view text);

// The allowed values: every v of lowest..highest (within 0..pick_value_limit)
// that was read, or with exclude every such v that was not.
std::vector<std::int32_t> allowed_pick_values(std::span<const std::int32_t> read, std::int32_t lowest,
                                              std::int32_t highest, bool exclude);

// The same over the values the game's tickets take (candidate_values): what a
// condition of the main numbers lists, so that a kill removes the tickets
// with a killed value and no other. A read value no ticket takes counts for
// nothing.
std::vector<std::int32_t> allowed_ticket_values(std::span<const std::int32_t> read,
                                                std::span<const std::int32_t> ticket_values, bool exclude);

// Which builder table a picked condition goes to.
enum class pick_table { main_numbers, extra_one, extra_two };
pick_table pick_target(std::string_view formula, std::int32_t extra_count);

// The builder list's line: name, "  容错" when tolerant, "  取值: ", each
// value followed by two blanks.
std::string pick_condition_line(std::string_view name, bool tolerant, std::span<const std::int32_t> values);

}  // namespace luvaro
