#pragma once
// The catalogue of indicator codes: a Chinese caption and a chart range for
// each of 239 codes, and describe_indicator, which puts them into
// current_indicator_info (indicator_globals.h). The system indicator
// collections shipped per play way are made from this catalogue.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/collections.h"

namespace luvaro {

// One end of a chart range: base + offset, the base read when the code is
// described.
struct catalogue_bound {
    enum class base : std::uint8_t { constant, positions, main_max, extra_max, main_max_times_positions };
    base from = base::constant;
    std::int32_t offset = 0;
};

struct catalogue_entry {
    std::string code;
    std::string caption;
    bool has_range = true;  // false for the twelve line codes of position 7
    catalogue_bound minimum;
    catalogue_bound maximum;
    // Smallest position and extra counts of a play way the code has a value for.
    std::int32_t positions_needed = 1;
    std::int32_t extras_needed = 0;
    // Groups of the shipped collections: 0 号码, 1 线和与线差, 2 和值, 3 形态,
    // 4 振幅, 5 遗漏.
    std::int32_t group = 0;
    // False for the codes of extra-number spread (f_sd, f_sdzf), which no
    // routine computes.
    bool has_value = true;
};

// The 239 entries, in catalogue order.
std::span<const catalogue_entry> indicator_catalogue();

// The entry of code (exact, case-sensitive), or nullptr.
const catalogue_entry* find_catalogue_entry(std::string_view code);

// Fills current_indicator_info for code: the record is cleared, then the code
// stored; a catalogue code also gets its caption and, unless it has no range,
// its range with the bounds of the current game (position_count, main_max,
// extra_max). An unknown code therefore leaves an empty caption and 0..0.
// The caption of f_num1 is the game's extra-number label ("副号一" when the
// label is "副号"); the positions are named as the game names them
// (game_position_caption).
void describe_indicator(std::string_view code);

// The caption describe_indicator gives code in the current game; empty for a
// code the catalogue does not know.
std::string catalogue_caption(std::string_view code);

// An indicator box's text "caption<blanks>code" again for the current game:
// a catalogue code the game has gets that game's caption (百位 z_num1 reads
// 红号一 z_num1 on 双色球), the blanks and the code kept; any other text (a
// bare code, a formula, a code the game has not) is returned as it stands.
std::string recaptioned_indicator_text(std::string_view text);

// Whether the code has a value in a play way of `positions` positions and
// `extras` extra numbers.
bool catalogue_code_applies(const catalogue_entry& e, std::int32_t positions, std::int32_t extras);

// The formula text a collection holds for the code: the code itself when it
// compiles as an identifier; otherwise a formula of the interpreting dialect
// ("[q]xh21"; "[q]getzf(xh21)" for an amplitude that only the catalogue
// names).
std::string catalogue_formula(const catalogue_entry& e);

// The shipped system groups of a play way: every catalogue code that applies,
// with its catalogue caption (f_num1 as "副号一"), in catalogue order within
// its group, followed by the built-in identifiers the catalogue does not
// describe (跨度 z_kd and the others), each with a caption of its own; empty
// groups are left out. In a three-digit play way (three positions) the
// positions are captioned 百位, 十位, 个位 instead of 红号一..三.
std::vector<tzbcollect_node> catalogue_system_groups(std::int32_t positions, std::int32_t extras);

}  // namespace luvaro
