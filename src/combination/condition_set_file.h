#pragma once
// The condition-set file (.zh) of the builder: everything the user has set,
// written as text and read back. Six sections, each introduced by its header
// line, fields separated by "\" and lists by ","; GBK on disk with CR LF
// line ends. Also the ring of the five history sets written after each run.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combination/combination_builder.h"

namespace luvaro {

inline constexpr const char* condition_set_headers[6] = {"{常规参数}", "{常用指标}", "{自定义指标}",
                                                          "{出号设置}", "{尾号设置}", "{高级条件}"};

// The text of the current set (UTF-8, CR LF line ends): the ticked common
// indicators and ticked advanced rows are collected first, so the text holds
// the current table choices. options gives the four option boxes and the two
// tolerance texts.
std::string condition_set_text(combination_builder& builder, const filter_settings& options);

// Why a set could not be written so that it reads back: a text that holds
// "\" or a line break (or, for the tolerance texts, ","). Empty when it can.
std::string condition_set_unwritable(combination_builder& builder, const filter_settings& options);

// SaveConditionSet: ".zh" is appended when the name does not contain it; the
// set is written to the file through the atomic write (the folder created).
// A set that would not read back is refused with a message and nothing is
// written (false), and so is a file that a load of this run refused. A failed
// write raises io_error.
bool save_condition_set(combination_builder& builder, const filter_settings& options, std::string name);

// A set read into a temporary, not yet applied.
struct loaded_formula_row {
    std::string name;
    std::string code;
    std::vector<std::int32_t> values;
    std::uint8_t tolerant = 0;
};
struct loaded_group_row {
    std::vector<std::uint8_t> numbers;
    std::vector<std::int32_t> hits;
    std::uint8_t count_once = 0;
    std::uint8_t tolerant = 0;
};
struct loaded_advanced_row {
    std::string text;
    std::string formula;
    std::int32_t row = 0;
    std::uint8_t tolerant = 0;
    std::int32_t line = 0;  // where it stood in the file
};
struct loaded_parameters {
    std::vector<std::string> candidate_mask;  // item k for number main_min + k
    std::vector<std::string> banker_mask;
    std::vector<std::string> options;  // four flags, then the two tolerance texts
};
struct condition_set {
    std::vector<loaded_parameters> parameters;  // every parameter line in order
    std::vector<loaded_formula_row> common;
    std::vector<loaded_formula_row> custom;
    std::vector<loaded_group_row> number_groups;
    std::vector<loaded_group_row> tail_groups;
    std::vector<loaded_advanced_row> advanced;
};

struct condition_set_error {
    std::int32_t line = 0;  // 1-based; 0 when the file as a whole is refused
    std::string message;
};

// What a set may hold beyond its tables: one parameter line, a mask item per
// number (0..49), six option items, and lines and files no set written by the
// program comes near.
inline constexpr std::size_t max_parameter_lines = 1;
inline constexpr std::size_t max_mask_items = max_builder_number + 1;
inline constexpr std::size_t max_option_items = 6;
inline constexpr std::size_t max_condition_set_line_bytes = 256u << 10;
inline constexpr std::size_t max_condition_set_bytes = 32u << 20;

// Reads the decoded text of a set. A text without each of the six header
// lines is no set (line 0). Lines before the first header are parameter
// lines; a table's header starts that table afresh; blank lines are skipped.
// Texts are kept exactly as written (blanks included). A data line that has
// not four fields, a value, hit count, number (0..255), count-once (0..255)
// or row number that is not an integer, a table longer than its capacity
// (1000, 1000, 600, 100, 100 rows; 2001 values; 49 numbers), a second
// parameter line, a mask or option list longer than the limits above, or a
// line longer than max_condition_set_line_bytes gives the line and what is
// wrong. Nothing is allocated for a line before its length is checked.
std::expected<condition_set, condition_set_error> parse_condition_set(std::string_view text);

// The same for the bytes of a file: bytes that are not GBK text (a sequence
// GBK does not have, a NUL byte) or more than max_condition_set_bytes are
// refused as a whole (line 0).
std::expected<condition_set, condition_set_error> parse_condition_set_bytes(std::string_view gbk);

// LoadConditionSet: the file is read and parsed first; a file that cannot be
// read, is no condition set (parse_condition_set_bytes) or has a malformed
// line is refused with a message naming the file (and the line), nothing
// changes (false) and no save of this run writes over the file. Otherwise every condition is
// replaced: ResetConditions, the tables filled, options set from the
// parameter line (the tolerance box and the history box unticked first, as a
// reset does), then ApplyCommonConditions and RestoreAdvancedRows. A set whose
// moved common indicators would overfill the custom table is refused too,
// and so is a set whose candidate mask has not one item per number of the
// current game (written for another game: other_game_set_text, the file kept
// as it is and not marked). Every row of the four tables is judged by the
// condition door as a row made on a page would be (condition_door.h): what
// it refuses (it reads the other zone, the filter cannot evaluate it, it has
// no values, no ticket can meet it) is left out and the rest loaded; a
// common indicator the common table holds is judged by its code alone (ticked
// without values is the grid's state, named by the run). One message names
// the file and each row left out with the door's reason.
bool load_condition_set(combination_builder& builder, const std::string& file, filter_settings& options);

// The message for a set whose candidate mask has mask_items items: the game it
// was written for (the first of the game table with that many numbers) and
// the current one.
std::string other_game_set_text(const std::string& file, std::size_t mask_items);

// The number count of the game a set file was written for (its candidate
// mask's items); none for a file that is not there or holds no set that reads.
std::optional<std::size_t> condition_set_number_count(const std::string& file);

// The question before a set written for a game of mask_items numbers is
// replaced by the current game's conditions; empty when it is the current
// game's own.
std::string other_game_overwrite_question(const std::string& file, std::size_t mask_items);

// Applies a parsed set (the second half of load_condition_set); false, with
// nothing changed, when the moved common indicators do not fit.
bool apply_condition_set(combination_builder& builder, const condition_set& set, filter_settings& options);

// Every row of regularzb_conds ticks the first indicator of the common table
// with its code and gives it its values and tolerance; a code the table no
// longer holds moves the row to the custom conditions, named by its code, and
// the user is told which ones.
void ApplyCommonConditions(combination_builder& builder);

// Every advanced row unticked and emptied; then each collected row puts its
// text, formula and tolerance back into its advanced row and ticks it. A
// collected row whose advanced row no longer exists is left out, and the user
// is told.
void RestoreAdvancedRows(combination_builder& builder);

// The ring of the history sets written after each run, slots 0..4.
class condition_set_ring {
public:
    void Advance();
    void StepBack();
    bool IsEmpty() const { return count_ == 0; }

    std::int32_t oldest() const { return oldest_; }
    std::int32_t current() const { return current_; }
    std::int32_t count() const { return count_; }

private:
    std::int32_t oldest_ = -1;
    std::int32_t current_ = -1;
    std::int32_t count_ = 0;
};

// program folder + "hfset" + slot + ".zh".
std::string history_set_file(std::int32_t slot);
// program folder + "save/cgset.zh" and program folder + "exitset.zh".
std::string regular_set_file();
std::string exit_set_file();

}  // namespace luvaro
