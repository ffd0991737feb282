#pragma once
// The two-zone pages of the combination builder for lotto games with extra
// numbers: the extra-number filter ("蓝号过滤", one extra number), the pair
// filter ("副区过滤", two extra numbers), the matching of main results with
// extra results into bets ("双区匹配"), random bets, the prize check, the
// print lines and the four files (.lzh, .fzh and the two result lists).
// No Qt: the window reads its controls into these records and shows what the
// functions give.
#include <array>
#include <optional>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "combination/condition_tables.h"

namespace luvaro {

inline constexpr std::int32_t max_extra_number = 49;
inline constexpr std::int32_t max_two_zone_rows = 50000;
inline constexpr std::int32_t test_draw_issue = 2111111111;
// Every pair of 49 numbers: the extra result list holds all that can pass.
inline constexpr std::int32_t max_extra_results = 49 * 48 / 2;

// One entry of the extra result list: the extra numbers (second 0 for a
// one-extra game).
using extra_entry = std::array<std::uint8_t, 2>;

// One bet: main numbers in 0..p-1, extra numbers in p..p+e-1, the prize
// status (0 not won, 1..6 the level) apart.
struct two_zone_row {
    std::array<std::uint8_t, 9> numbers{};
    std::uint8_t status = 0;
};

// A fixed condition: ticked, and whether it may fail under the total tolerance.
struct zone_condition {
    bool on = false;
    bool tolerant = false;
};

// ---------------------------------------------------------------- 蓝号过滤

struct blue_conditions {
    zone_condition odd_even, prime, half;      // 奇偶, 质数合数, 大小区
    std::int32_t odd_even_item = 0;            // 0 "奇数", 1 "偶数"
    std::int32_t prime_item = 0;               // 0 "质数", 1 "合数"
    std::int32_t half_item = 0;                // 0 "小数区", 1 "大数区"
    // 除三余数, 除四余数, 除五余数, 绝对振幅, 遗漏值 with their value lists.
    std::array<zone_condition, 5> listed{};
    std::array<std::vector<std::int32_t>, 5> lists{};
    // 二期, 三期, 四期, 五期, 十期均值 with the texts of their bounds.
    std::array<zone_condition, 5> means{};
    std::array<std::string, 5> mean_from{}, mean_to{};
    bool total_on = false;                     // 总容错
    std::int32_t total_from = 0, total_to = 3;
};
inline constexpr std::array<std::int32_t, 5> blue_mean_draws{2, 3, 4, 5, 10};
inline constexpr std::array<const char*, 5> blue_list_formulas{"f_num1%3", "f_num1%4", "f_num1%5", "zf(f_num1)",
                                                               "ylz(f_num1)"};
inline constexpr std::array<const char*, 5> blue_list_names{"蓝号除3余数", "蓝号除4余数", "蓝号除5余数", "蓝号振幅",
                                                            "蓝号遗漏"};

enum class zone_run_status : std::uint8_t { completed, refused, prediction_removed };

struct blue_outcome {
    zone_run_status status = zone_run_status::refused;
    std::vector<std::int32_t> passing;  // ascending
};

// The mean of the extra numbers of the last k draws, the candidate's test
// draw included: the sum divided by the draws actually summed, in tenths
// rounded half to even, then divided by 10 (7/3 reads 2.3 exactly as 2.3).
double extra_mean(std::span<const std::int32_t> previous_extras, std::int32_t candidate, std::int32_t k);

// Why the bounds of a ticked mean cannot be used: a bound that is not a
// number, or a lower bound above the upper one (no number would pass). row is
// the mean (0 二期 .. 4 十期), upper whether the upper bound's box is at fault.
struct mean_refusal {
    std::size_t row = 0;
    bool upper = false;
    std::string message;
};
std::optional<mean_refusal> blue_mean_refusal(const blue_conditions& c);
inline constexpr std::array<const char*, 5> blue_mean_names{"二期均值", "三期均值", "四期均值", "五期均值",
                                                            "十期均值"};

// The captions the blue page gives its five value lists.
inline constexpr std::array<const char*, 5> blue_list_captions{"除三余数", "除四余数", "除五余数", "绝对振幅",
                                                               "遗漏值"};
// What the run says before it starts when conditions are ticked but hold no
// value (they pass every number, so the run leaves them out): each ticked
// list without values by its caption, each custom row without values by its
// place and name; empty when there are none.
std::string valueless_blue_conditions_text(const blue_conditions& c, const tfqgl_selfzb& custom);

// Tests every extra number 1..extra_max as the next draw's first extra
// number. Refuses with a message: a custom row that does not compile, a
// ticked mean that blue_mean_refusal refuses. A prediction row in the history is
// removed with its message (prediction_removed; the caller broadcasts). The
// test draw is removed and the cursor restored on every path, also when a
// formula raises (the error passes on). Conditions ticked without values are
// named first (valueless_blue_conditions_text).
blue_outcome run_blue_filter(const blue_conditions& c, const tfqgl_selfzb& custom);

// Whether a page's fixed conditions tick anything (a load that left out
// every custom row still loaded these).
bool any_condition_ticked(const blue_conditions& c);

// The issue the extra numbers' filter cuts the history at: it runs on the
// working history whole ("未开奖期"), whatever filter issue rizu's own run
// uses; the door judges its rows there.
std::string extra_filter_run_issue();

// Why the extra numbers' filter cannot evaluate code (an interpreter text, a
// code that does not compile, a raise on its record), in the player's words
// of the indicator ("它..."); empty when it can.
std::string extra_filter_evaluation_fault(std::string_view code);
// The values a compiled code takes over every extra number as the filter
// judges it (reds 1..P, one extra number after the history), ascending; a
// fault raises error.
std::vector<std::int32_t> extra_filter_values(std::string_view code);

// ---------------------------------------------------------------- 副区过滤

struct secondary_conditions {
    std::array<bool, max_extra_number + 1> candidates{};
    std::array<bool, max_extra_number + 1> dan{};
    // 副号一, 副号二, 副区平均值, 副区和值, 副区差值.
    std::array<zone_condition, 5> listed{};
    std::array<std::vector<std::int32_t>, 5> lists{};
    bool total_on = false;
    std::int32_t total_from = 0, total_to = 3;
};
bool any_condition_ticked(const secondary_conditions& c);
inline constexpr std::array<const char*, 5> secondary_formulas{"f_num1", "f_num2", "aver(f_num1,f_num2)",
                                                               "f_num1+f_num2", "abs(f_num2-f_num1)"};
inline constexpr std::array<const char*, 5> secondary_names{"副号一", "副号二", "副区平均值", "副区和值",
                                                            "副区差值"};

// The pairs the candidates give around the dan numbers, smaller first, in
// lexicographic order: with two dan numbers only that pair, with one D each
// other candidate with D, more than two none.
std::vector<extra_entry> secondary_pairs(const secondary_conditions& c, std::int32_t extra_max_number);

struct secondary_outcome {
    zone_run_status status = zone_run_status::refused;
    std::vector<extra_entry> passing;
};

// Tests every pair at a record appended after the history (issue 2111111110,
// the pair in the extra fields); formulas compile once per run; record and
// cursor restored on every path.
secondary_outcome run_secondary_filter(const secondary_conditions& c, const tfqgl_selfzb& custom);

// ---------------------------------------------------------------- 双区匹配

enum class match_style : std::uint8_t { in_turn, random, every_pair };  // 顺序, 随机, 全组合匹配

// Every bet of the style, or a refusal with its message (more than 50,000
// main results, or M x E over 50,000 for 全组合匹配, no main result, no
// extra result). New rows have status 0.
bool match_two_zone(std::span<const std::array<std::uint8_t, 8>> main_results, std::span<const extra_entry> extras,
                    match_style style, std::int32_t p, std::int32_t e, std::mt19937_64& rng,
                    std::vector<two_zone_row>& out, const std::string& extra_label);

// 机选组号: count bets of p distinct ascending numbers of 1..main_max and e
// extra numbers of 1..extra_max (two distinct ascending for e = 2).
std::vector<two_zone_row> random_two_zone_bets(std::int32_t count, std::int32_t p, std::int32_t e,
                                               std::int32_t main_max_number, std::int32_t extra_max_number,
                                               std::mt19937_64& rng);

// The level of a 6 + 1 bet with m main and x extra hits (0 not won).
std::uint8_t prize_level(std::int32_t m, std::int32_t x);

// Hits count equal (bet number, drawn number) pairs, positions ignored.
struct drawn_numbers {
    std::vector<std::int32_t> main, extra;
};
// Reads the drawn numbers of the prize dialog ("01-05-12-20-28-33", "09"):
// false with a message when the game is not 6 + 1, a part is not a number or
// lies outside the game's range.
bool parse_drawn_numbers(std::string_view main_text, std::string_view extra_text, std::int32_t p, std::int32_t e,
                         std::int32_t main_lo, std::int32_t main_hi, std::int32_t extra_lo, std::int32_t extra_hi,
                         drawn_numbers& out);
// The same reading without a message: which box of the dialog holds what
// cannot be used (none when the game is not 6 + 1) and the message; an empty
// message when the numbers were read.
enum class drawn_box : std::uint8_t { none, main, extra };
struct drawn_refusal {
    drawn_box box = drawn_box::none;
    std::string message;
};
drawn_refusal read_drawn_numbers(std::string_view main_text, std::string_view extra_text, std::int32_t p,
                                 std::int32_t e, std::int32_t main_lo, std::int32_t main_hi, std::int32_t extra_lo,
                                 std::int32_t extra_hi, drawn_numbers& out);

// Sets every row's status, orders winners first by level (stable) and gives
// the counts per status 0..6.
std::array<std::int32_t, 7> check_prizes(std::vector<two_zone_row>& rows, const drawn_numbers& drawn,
                                         std::int32_t p, std::int32_t e);
std::string prize_text(std::uint8_t status);
// "一等奖:N1个;二等奖:N2个;..." as the summary memo shows it.
std::string prize_summary(const std::array<std::int32_t, 7>& counts);

// One print line: the numbers two digits each, number_sep between numbers of
// a zone, zone_sep between the zones.
std::string two_zone_print_line(const two_zone_row& row, std::int32_t p, std::int32_t e, std::string_view number_sep,
                                std::string_view zone_sep);

// Two-digit numbers each followed by a blank ("03 07 ").
std::string two_digit_line(std::span<const std::uint8_t> numbers);

// Reads "03-07" or "3" (e parts split at "-"): false when a part is not a
// number of lo..hi or the count differs.
bool parse_dashed_numbers(std::string_view text, std::int32_t count, std::int32_t lo, std::int32_t hi,
                          std::vector<std::int32_t>& out);

// One bet typed by hand into 添加组号 or 修改组号: in each zone (main, then
// extra; a zone of count 0 is not read) count numbers of its range parted by
// "-", none twice. row holds them, each zone ascending, status 0. Otherwise
// box names the zone at fault and message says why, labelled with the zone's
// caption ("红号：号码不能重复，请重新输入。").
struct typed_bet {
    drawn_box box = drawn_box::none;
    std::string message;
    two_zone_row row;
};
typed_bet read_typed_bet(std::string_view main_text, std::string_view extra_text, std::int32_t p, std::int32_t e,
                         std::int32_t main_lo, std::int32_t main_hi, std::int32_t extra_lo, std::int32_t extra_hi,
                         const std::string& main_caption, const std::string& extra_caption);

// "加到预测区": writes the prediction row (issue 2111111111), editing the one
// there or appending one: main fields 1..p from mains, or 1..p when mains is
// empty (an existing row keeps its own when keep_mains), then the extras.
// Nothing is saved or broadcast; the cursor stays where it was.
void write_prediction_row(std::span<const std::int32_t> mains, std::span<const std::int32_t> extras, bool keep_mains);

// ---------------------------------------------------------------- files

inline constexpr std::size_t zone_record_size = 8643;
inline constexpr std::int32_t zone_file_max_records = 5000;

std::string encode_blue_conditions(const blue_conditions& c, const tfqgl_selfzb& custom);
std::string encode_secondary_conditions(const secondary_conditions& c, const tfqgl_selfzb& custom);
// Decoding checks the whole file first: false with a message naming the
// fault, and out/custom untouched.
bool decode_blue_conditions(std::string_view bytes, blue_conditions& out, tfqgl_selfzb& custom);
bool decode_secondary_conditions(std::string_view bytes, std::int32_t extra_max_number, secondary_conditions& out,
                                 tfqgl_selfzb& custom);
// Refuses (message) a custom name longer than 200 GBK bytes.
bool custom_names_fit(const tfqgl_selfzb& custom);

// The list line of a loaded custom row: "和值  容错  取值：1 2 ".
std::string loaded_custom_line(const tselfzbnode& r);

// Result lists: `per_line` numbers each line, each of lo..hi.
std::string encode_number_lines(std::span<const std::vector<std::uint8_t>> lines);
// False with a message naming the line when a line is short, a number is out
// of range or the list has more than max_lines lines.
bool decode_number_lines(std::string_view text, std::int32_t per_line, std::span<const std::int32_t> lo,
                         std::span<const std::int32_t> hi, std::int32_t max_lines,
                         std::vector<std::vector<std::uint8_t>>& out);

// The file the print commands write, in the program's temporary folder
// (below the system's temporary folder, one per running program).
std::string print_file_path();

}  // namespace luvaro
