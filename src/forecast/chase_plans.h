#pragma once
// Chase plans (追号攻略): a plan proposes, for a run of coming draws, a short
// list of numbers or indicator values; its formula orders all candidates by
// the digits of its value and the first N form the plan. The replay runs one
// plan per cycle over the recent draws of working_draw_data and writes the
// report the window shows; what stays at its end is the plan for the next
// draw.
#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/draw_table.h"
#include "platform/ini_file.h"
#include "shell/user_data_stores.h"

namespace luvaro {

// ---------------------------------------------------------------- plan types

enum class plan_kind : std::uint8_t {
    unplaced_dan,       // 不定位胆码
    unplaced_kill,      // 不定位杀码
    group_compound,     // 组选复式
    direct_compound,    // 直选复式
    first_two,          // 百十位复式
    last_two,           // 十个位复式
    first_last,         // 百个位复式
    pair_sum_and_diff,  // 不定位两码合差
    pair_sum,           // 不定位两码合值
    pair_diff,          // 不定位两码差值
    direct_base,        // 单选大底
    group_base,         // 组选大底
    indicator,          // caption, a blank, the indicator code
    other,              // any other text: never a hit
};

// The twelve plan type names, in the order of plan_kind.
inline constexpr std::array<std::string_view, 12> plan_type_names = {
    "不定位胆码", "不定位杀码", "组选复式", "直选复式", "百十位复式", "十个位复式",
    "百个位复式", "不定位两码合差", "不定位两码合值", "不定位两码差值", "单选大底", "组选大底"};

// A type text holding a blank is an indicator item; otherwise the whole text
// is compared with the names.
plan_kind plan_kind_of(std::string_view type);

// Whether a plan type means something for the current game. The types built
// on the digits of a draw (组选复式 .. 组选大底: places, pairs of digits, the
// draw read as one number) only where every main number is one digit; on a
// game whose numbers reach 10 (双色球) only 不定位胆码, 不定位杀码 and the
// indicator items.
bool plan_kind_applies(plan_kind kind);
// The names of plan_type_names the item editor offers for the current game.
std::vector<std::string_view> offered_plan_types();
// The code of an indicator item: the text after its first blank, trimmed.
std::string indicator_code_of(std::string_view type);

// A plan list holds this many candidates at most.
inline constexpr std::int32_t plan_list_capacity = 2001;

struct candidate_range {
    std::int32_t min = 0;
    std::int32_t max = 0;
    std::int32_t count() const { return max - min + 1; }
};

// The candidates of a plan type for the current game: the main numbers, the
// whole draws (单选大底), the ordinals of the draws with non-falling digits
// (组选大底, two or three positions), or an indicator's values over records
// 1..RecordCount() of working_draw_data. A range of more than
// plan_list_capacity values, 组选大底 of another position count, a type that
// does not apply to the game (plan_kind_applies) and an indicator that does
// not compile raise error with the message the user sees.
candidate_range CandidateRange(std::string_view type);

// The value names of the first caption (单选奇偶 .. 组选冷温热) the type
// contains, as a whole table for `positions` (two, or three for any other
// count); nothing when it contains none.
std::optional<std::vector<std::string>> ValueNames(std::string_view type, std::int32_t positions);

// ---------------------------------------------------------------- ordering

// v in the general format with at most 15 significant digits: the shortest
// text, exponent form ("1.5E20", "1E-6") when |v| < 0.00001 or the decimal
// exponent is 15 or more; zero is "0".
std::string general_format(double v);

// Only the digits of general_format(v): "1520" for 1.5E20.
std::string digit_string(double v);

// Orders the candidates min..max into list (resized to their count): each
// value, one per formula, swaps list entries chosen by W-digit chunks of its
// digit string (W the digits of max), the swap index running on across the
// values.
void PlanNumbers(std::span<const double> values, std::int32_t min, std::int32_t max, std::vector<std::int32_t>& list);

// Up to three ordered lists; a missing one (the formula has no such part)
// makes every test of it fail.
struct plan_lists {
    std::array<std::optional<std::vector<std::int32_t>>, 3> parts;
};

// Whether the plan hits a draw (its numbers at positions 1..P). n: the
// number count of the plan (a list shorter than n offers what it holds);
// style 1 (杀码) negates the test except for the two unplaced types, whose
// style is fixed. indicator_value: the indicator at the draw, for an
// indicator item.
bool PlanHitTest(plan_kind kind, std::uint8_t style, std::span<const std::int32_t> draw, std::int32_t n,
                 const plan_lists& lists, std::optional<std::int32_t> indicator_value = std::nullopt);

// The pair values the 两码 types test, pairs of positions i < j in order.
std::vector<std::int32_t> pair_values(plan_kind kind, std::span<const std::int32_t> draw);

// ---------------------------------------------------------------- formula texts

// Splits by the delimited-list rules: an item ends at the delimiter or at a
// blank or control character, blanks after an item and after a delimiter are
// skipped, an item in double quotes may hold blanks and delimiters (a doubled
// quote is one quote), two adjacent delimiters give an empty item and a
// delimiter at the very end an empty last item.
std::vector<std::string> split_delimited(std::string_view text, char delimiter);

// A plan formula text: up to three parts split at "~", each split at "$"
// into at most plan_formulas_per_part formulas.
inline constexpr std::size_t plan_formulas_per_part = 300;
// The first formula of a plan formula that cannot be computed, named by its
// place (its part, split by "~", and its place in the part, split by "$")
// and where it fails: "计划公式第2段第1个公式“z_num1+”有误：第8个字符处…";
// nothing when every formula computes.
std::optional<std::string> plan_formula_fault(std::string_view formula);
std::vector<std::vector<std::string>> split_plan_formula(std::string_view text);

// ---------------------------------------------------------------- replay

struct plan_run_settings {
    std::string type;
    std::uint8_t style = 0;            // 0 定码, 1 杀码
    std::int32_t number_count = 3;     // N
    std::int32_t cycle = 3;            // C
    std::int32_t issue_count = 20;     // draws replayed without a fixed start
    bool fixed_start = false;
    std::int32_t fixed_start_issue = 0;
    std::string formula;
    bool sort = true;
    bool shorten = true;
    std::string game_name;
};

struct plan_run_result {
    bool computed = false;      // false: the formula was empty, nothing ran
    std::vector<std::string> lines;
    std::string message;        // for a message box: a formula error, a refused range
    bool stopped = false;       // the user stopped the run
    plan_lists lists;           // the plan in force for the next draw
    std::int32_t plans = 0;
    std::int32_t errors = 0;
    std::int32_t hit_run = 0;
    std::int32_t longest_hit_run = 0;
    std::int32_t miss_run = 0;
    std::int32_t longest_miss_run = 0;
    std::int32_t remaining = 0;  // issues left of the running cycle, its own included
    std::string running_plan;    // the plan text in force, as the running line shows it
};

// Reports done of total steps; false stops the run.
using plan_progress = std::function<bool(std::int64_t done, std::int64_t total)>;

// "<T> S N U": "<不定位胆码> 定3码".
std::string plan_header(std::string_view type, std::uint8_t style, std::int32_t number_count);

// (plans - errors) / plans rounded to three decimals (halves to even) times
// 100, in the general format: "66.7" for 2 of 3.
std::string accuracy_rate_text(std::int32_t plans, std::int32_t errors);

// Replays the plan over working_draw_data (see the header comment). A
// prediction row at the end is removed for good; a forecast record (issue
// last + 1, every other field 0) stands after the history during the run and
// is removed on every path; the cursor ends on the last record. Formulas are
// evaluated as columns over the replayed records.
plan_run_result RunPlan(const plan_run_settings& settings, const plan_progress& progress = {});

// The history text of a library entry saved after a run: "从" + start +
// "期到" + last + "期（共" + n + "期）的统计结果：" + accuracy line + "；" +
// run line, n counting the records from the start issue to the last one.
// Nothing when the report holds no accuracy line.
std::optional<std::string> library_history(std::span<const std::string> report, std::string_view start_issue_text);
// Its head: "从" + start + "期到" + last + "期（共" + n + "期）的统计结果：".
std::string history_span_text(std::string_view start_issue_text);

// ---------------------------------------------------------------- configuration files

// A plan configuration (*.ini): [regular] i_items_count and one section
// items<I> per item. The fixed start issue and the three options are not
// part of it.
void write_plan_config(ini_file& file, std::span<const tzhgl_ssjh_item_data> items);
// The items of a file; more than ssjh_item_slots items or a negative count
// raise error with the user's message.
std::vector<tzhgl_ssjh_item_data> read_plan_config(const ini_file& file);
// Reads the plan configuration file at path whole, or not at all: a file
// that cannot be read, is not GBK text (junk, a NUL, broken characters), has
// no item count, or whose count names items that are not there with every
// key (a file cut short) or whose numbers are not numbers raises io_error
// naming the file and the line, and the file is marked refused
// (refused_files.h) so that no save of this run writes over it.
std::vector<tzhgl_ssjh_item_data> load_plan_config_file(const std::string& path);

// Replaces the items of ssjh_items by items (names, types and fields) and
// clears the names of the slots after them; more than ssjh_item_slots items
// raise error.
void put_plan_items(std::span<const tzhgl_ssjh_item_data> items);
// The items of ssjh_items before the first empty name.
std::vector<tzhgl_ssjh_item_data> listed_plan_items();

// ---------------------------------------------------------------- item lines

// name + "|" + type.
std::string item_line(std::string_view name, std::string_view type);
// Splits at the first "|".
std::pair<std::string, std::string> split_item_line(std::string_view line);

// The editor's lines into ssjh_items by position: item i takes the name and
// type of line i and keeps its other fields; the names after them are
// cleared. More than ssjh_item_slots lines raise error.
void apply_item_lines(std::span<const std::string> lines);

// Why a name cannot be an item name ("|" or "\" would shift the fields of
// the item line and the library line); empty when it can.
std::string item_name_problem(std::string_view name);

// ---------------------------------------------------------------- the formula library

// The positions in ssjh_gs_library of the entries saved from plan items of
// this name, in library order.
std::vector<std::size_t> library_entries_of(std::string_view plan_name);
// Removes them all; removes the k-th of them (0-based; false when there is
// none).
void remove_library_entries_of(std::string_view plan_name);
bool remove_library_entry_of(std::string_view plan_name, std::size_t k);

// Writes the library now, after a command added entries to it (what names
// them: 公式“…” or N 个公式), and says what became of them: stored in the
// file (named), kept only for this run (a library file the start-up refused
// is not written), or not written (the save's fault).
std::string store_added_library_entries(const std::string& what);

// ---------------------------------------------------------------- item list files

// The non-empty lines of an item list file: size and line count checked
// before they are taken (GBK text); a file that cannot be read, is not such
// a text or holds more than ssjh_item_slots lines is refused with a message
// to the user (nothing).
std::optional<std::vector<std::string>> read_item_list_file(const std::string& path);

// ---------------------------------------------------------------- bet files

// Bet files are short texts; a bigger file is no bet file of the plans.
inline constexpr std::uintmax_t max_bet_file_bytes = 64u << 20;
// A line of a bet file holds a few hundred bets at the very most.
inline constexpr std::size_t max_bet_line_bytes = 64u << 10;

// 载入组号: the bets of a file, each line read as the builder's 载入组号
// reads it (read_bet_line: "391", "3-9-1", "3 9 1", several bets a line; on
// a lotto one bet of whole numbers a line), written as the panel shows them
// (digits together, or two-digit numbers parted by blanks). Lines that give
// no bet are left out and named in left_out. A file that cannot be read, is
// larger than max_bet_file_bytes, is not GBK text of short lines
// (text_shape_problem) or holds text but no bet is refused: the message,
// naming the file (and the lines), in place of the bets. An empty file gives
// no bets.
struct plan_bet_file {
    std::vector<std::string> bets;
    std::string left_out;  // empty when every line read
};
std::expected<plan_bet_file, std::string> read_plan_bet_file(const std::string& path, int positions);
// Writes the lines (GBK, CR LF) through a temporary file.
void write_item_list_file(const std::string& path, const std::vector<std::string>& lines);

}  // namespace luvaro
