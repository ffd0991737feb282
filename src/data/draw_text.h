#pragma once
// How a draw's numbers are written for the user and in draw text files.
#include <cstdint>
#include <span>
#include <string>

namespace luvaro {

enum class draw_text_style {
    display,  // what windows show: numbers above 9 in two digits ("04 06 14 + 16")
    file,     // the draw text files: plain decimals ("4 6 14 + 16")
};

// numbers holds the main numbers followed by the extra numbers (fields
// 1..mains + extras of a record). A draw without extra numbers (extras 0) of
// a game of single digits (the current game's main range within 0..9) is
// written with its digits together ("296"), unless one of them is not a
// digit; every other draw is
// written with its numbers apart and, when extras > 0, " + " before the
// extra numbers: "04 06 14 21 22 33 + 16" for display, "4 6 14 21 22 33 + 16"
// in a file. Numbers past the end of numbers are not written.
std::string format_draw(std::span<const std::int32_t> numbers, int mains, int extras,
                        draw_text_style style = draw_text_style::display);

// One number as the windows write it in a list or a cell of its own: two
// digits where the current game's main numbers reach 10 ("04"), else plain.
std::string format_game_number(std::int32_t n);

}  // namespace luvaro
