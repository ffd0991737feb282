#pragma once
// Whether a value counts as drawn in one zone of a draw: the rule of the dan
// and kill panels, kept here so that every search of their formulas judges a
// draw exactly as the panel whose formulas it searches.
#include <cstdint>
#include <string>
#include <string_view>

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
// extra numbers each followed by a blank ("16 ").
std::string zone_draw_text(number_zone zone, const draw_record& rec);

// Whether value v counts as drawn in a draw text of the zone (zone_draw_text).
bool value_in_zone_text(number_zone zone, std::int32_t v, std::string_view draw_text);

// The same test where the draw text alone says which: numbers apart (a blank
// in the text) compare as numbers, digits together by the text. What a grid's
// painter uses, which sees only the cells.
bool value_in_draw_cell(std::string_view item, std::string_view draw_text);

}  // namespace luvaro
