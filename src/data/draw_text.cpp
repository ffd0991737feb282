/*
 * Writes a draw's numbers as text. format_draw cuts the given span into main and extra numbers,
 * decides once whether the digits can run together, then joins the parts; format_game_number
 * handles a single number. Both read the current game's main range from globals, so the same
 * numbers can come out differently after a game change.
 */
#include "data/draw_text.h"

#include <algorithm>

#include "data/data_globals.h"
#include "data/text_routines.h"

namespace luvaro {

std::string format_game_number(std::int32_t n) { return main_max > 9 ? format_two_digits(n) : std::to_string(n); }

std::string format_draw(std::span<const std::int32_t> numbers, int mains, int extras, draw_text_style style) {
    const auto count = static_cast<std::size_t>(std::max(mains, 0));
    const std::span<const std::int32_t> main_part = numbers.first(std::min(count, numbers.size()));
    const std::span<const std::int32_t> extra_part =
        numbers.subspan(main_part.size(), std::min(static_cast<std::size_t>(std::max(extras, 0)),
                                                   numbers.size() - main_part.size()));
    // a stray number of two digits in a digit game is written apart, so that
    // it is not read as two numbers
    bool together = extras <= 0 && main_min >= 0 && main_max <= 9;
    // One stray number separates the whole draw: in a digit game 2 12 6 becomes "02 12 06" for
    // display, not "2126".
    for (std::int32_t n : main_part) together = together && n >= 0 && n <= 9;
    const auto number = [style](std::int32_t n) {
        return style == draw_text_style::display ? format_two_digits(n) : std::to_string(n);
    };
    std::string text;
    for (std::int32_t n : main_part) {
        if (!together && !text.empty()) text += ' ';
        text += together ? std::to_string(n) : number(n);
    }
    // The plus depends on extras alone, so it appears even when the span ends before the extra
    // numbers.
    if (extras > 0) text += " +";
    for (std::int32_t n : extra_part) text += ' ' + number(n);
    return text;
}

}  // namespace luvaro
