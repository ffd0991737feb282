#pragma once
// Whether a value counts as drawn in one zone of a draw: the rule of the dan
// and kill panels, kept here so that every search of their formulas judges a
// draw exactly as the panel whose formulas it searches.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "data/draw_table.h"

namespace luvaro {

// The main numbers (fields 1 .. position_count) or the extra numbers after them.
enum class number_zone : std::uint8_t { main, extra };

// Whether a zone is judged by its drawn numbers: where the zone's numbers
// reach 10 the text of one number occurs inside others ("12" in 04 06 14 21
// 22 33 run together), so the draw text is written with the numbers apart and
// a value counts as drawn when it equals one of them. Zones of single digits
// keep the text test: a value counts as drawn when its decimal text occurs in
// the draw text (12 in 123).
bool zone_judged_by_numbers(number_zone zone);

// The draw text a zone is judged by: the main numbers apart in two digits
// where they reach 10 ("04 06 14 21 22 33"), else run together ("123"); the
// extra numbers each followed by a blank, in two digits where they reach 10
// ("16 ", "07 ").
std::string zone_draw_text(number_zone zone, const draw_record& rec);

// Whether value v counts as drawn in a draw text of the zone (zone_draw_text).
bool value_in_zone_text(number_zone zone, std::int32_t v, std::string_view draw_text);

// Whether a value of a formula is judged in the zone at all. Where the zone
// is judged by its numbers only a number of the game (1..33 for the reds of
// 双色球, 1..16 for its blue) kills or names anything: a value outside (a
// kill of 0) is neither right nor wrong and takes no part in an accuracy.
// Zones of single digits judge every value by its text.
bool value_judged_in_zone(number_zone zone, std::int32_t v);

// The lowest and highest number of the zone (main_min..main_max or
// extra_min..extra_max).
std::pair<std::int32_t, std::int32_t> zone_number_range(number_zone zone);

// A number of the zone as the lists of the panels write it: two digits where
// the zone is judged by its numbers ("03"), else plain ("3").
std::string zone_number_text(number_zone zone, std::int32_t v);

// The same test where the draw text alone says which: numbers apart (a blank
// in the text) compare as numbers, digits together by the text. What a grid's
// painter uses, which sees only the cells.
bool value_in_draw_cell(std::string_view item, std::string_view draw_text);

}  // namespace luvaro
