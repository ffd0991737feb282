#pragma once
// Boxes that hold numbers of the game: read whole or refused naming the box.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// The one reading of a box of numbers of the game, whether typed (定位匹配's
// position edits, an alarm's number group) or ticked (the ticked items of a
// check list written one after another): the numbers it holds, ascending, each once. Where highest
// stays below 10 every digit is one number and blanks may stand between them
// ("0 3 79"); where it reaches 10 the numbers are whole words parted by
// blanks or commas ("01 12 33"). An empty box or one of separators only, a
// character that is neither a digit nor a separator ("ab", "-3") and a number
// outside lowest..highest are refused with a message naming the box.
std::expected<std::vector<int>, std::string> read_number_box(std::string_view text, std::string_view box, int lowest,
                                                             int highest);
// A word of at most nine digits and nothing else (no number of a game is
// longer), as v; false for anything else.
bool small_whole_number(std::string_view s, std::int64_t& v);
// Numbers as such a box writes them: digits one after another below 10
// ("0379"), else two-digit words ("01 12 33").
std::string number_box_text(std::span<const int> numbers, int highest);

}  // namespace luvaro
