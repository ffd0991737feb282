#pragma once
// Number statistics of the working history and texts about the current draw:
// per-number omissions, the cold/warm/hot classes of the main numbers, mean and
// deviation of a byte row, runs, neighbours and equal tails of the current
// draw, and the value-label layout of the combination builder's value form.
//
// The kernels take draws as a span of records in record order (the oldest
// first, the current period last) so that they can be checked on a few draws
// written by hand; the functions on working_draw_data read its records
// directly and leave the cursor where it stood.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/draw_table.h"

namespace luvaro {

// Numbers that fit an omission row or a count table: 0..49.
inline constexpr std::int32_t max_row_number = 49;

// ---------------------------------------------------------------- kernels

// row[v] for v in lo..hi: the periods since number v was last drawn at one of
// the fields first_field..last_field, counted back from the last draw of
// draws (0 for a number of the last draw and for a number never drawn); the
// walk back ends once every number lo..hi is found. Values outside lo..hi are
// passed over. A value below 0 or above 49, an omission above 255 or v outside
// row is a range error.
void omissions_of(std::span<const draw_record> draws, int first_field, int last_field, std::int32_t lo,
                  std::int32_t hi, std::span<std::uint8_t> row);

struct heat_classes {
    std::vector<std::int32_t> cold, warm, hot;
};

// Counts, for each number lo..hi, the draws of window that hold it at one of
// fields 1..positions (once per draw), then sorts it into exactly one list:
// count <= cold → cold, else count >= hot → hot, else warm.
heat_classes classify_window(std::span<const draw_record> window, int positions, std::int32_t lo, std::int32_t hi,
                             std::int32_t cold, std::int32_t hot);

// The texts below write every number with two digits when two_digits (a game
// whose numbers reach 10: "07,08", not "7,8"), else plainly.
// Runs of neighbouring positions rising (falling) by exactly 1, numbers
// joined by ",", runs by " | ".
std::string ascending_runs_of(std::span<const std::int32_t> numbers, bool two_digits);
std::string descending_runs_of(std::span<const std::int32_t> numbers, bool two_digits);
// Numbers of current that differ by exactly 1 from a number of previous, in
// ascending order lo..hi, each followed by ",".
std::string neighbours_of(std::span<const std::int32_t> current, std::span<const std::int32_t> previous,
                          std::int32_t lo, std::int32_t hi, bool two_digits);
// Groups of numbers sharing a last digit, numbers joined by ",", groups by " | ".
std::string same_tail_groups_of(std::span<const std::int32_t> numbers, std::int32_t lo, std::int32_t hi,
                                bool two_digits);

// ---------------------------------------------------------------- on working_draw_data

// row[v] for v in main_min..main_max over the working positions.
void number_omissions(std::span<std::uint8_t> row);
// row[v] for v in 1..extra_max over the extra fields P+1..P+E.
void extra_number_omissions(std::span<std::uint8_t> row);

// Mean and population standard deviation of row[1..P], in single precision.
// P above 255 or beyond the row is a range error, P = 0 a division error.
void mean_and_deviation(float& mean, float& deviation, std::span<const std::uint8_t> row);

// Refills lwr_cold_numbers, lwr_warm_numbers and lwr_hot_numbers for the period
// with this issue (the lwr_settings window of W periods ending there). An
// issue not in the history changes nothing; W above 255 is a range error.
void classify_cold_warm_hot(std::int32_t issue);

// The texts above of the current draw, in two digits where main_max reaches 10.
void ascending_runs_text(std::string& text);
void descending_runs_text(std::string& text);
void neighbour_numbers_text(std::string& text);
void same_tail_groups_text(std::string& text);

// Non-overlapping occurrences of what in text (0 for an empty what).
std::int32_t count_substring(std::string_view what, std::string_view text);

// "零" .. "十五" for 0..15; any other number leaves text as it was.
void digit_to_numeral(std::int32_t n, std::string& text);

// ---------------------------------------------------------------- value form layout

inline constexpr std::int32_t choice_label_count = 181;  // values 0..180

struct choice_values_layout {
    std::int32_t value_lo = 0, value_hi = 0, value = 0;
    struct label {
        bool visible = false;
        std::int32_t left = 0, top = 0;
    };
    std::array<label, choice_label_count> labels{};
    std::int32_t groupbox1_top = 0;
    std::int32_t gb_oper_top = 0;
    std::int32_t client_height = 0;
};

// Labels lo..hi shown in rows of 20 on a 30-pixel grid, GroupBox1 40 below the
// top of label hi, gb_oper 10 below GroupBox1, the form 10 below gb_oper.
// Values outside 0..180 have no label: range error.
choice_values_layout layout_choice_values(std::int32_t lo, std::int32_t hi, std::int32_t value,
                                          std::int32_t groupbox1_height, std::int32_t gb_oper_height);

}  // namespace luvaro
