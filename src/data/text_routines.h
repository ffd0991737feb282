#pragma once
// Small text routines used across the program: number formatting, padding and
// reading number lists such as "1,3-5 08".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// Decimal text with a "0" in front when it is one character long: 5 -> "05",
// 12 -> "12", -5 -> "-5".
std::string format_two_digits(std::int32_t n);

// The rightmost width characters of width copies of "0" (blanks when blanks is
// set) followed by n in decimal: (7, 3) -> "007", (12345, 3) -> "345".
std::string format_number_width(std::int32_t n, std::int32_t width, bool blanks);

// Adds fill once per character that text lacks to reach width, after the text
// when right is set, else before it. Lengths count as the text does on disk
// (GBK bytes: a Chinese character counts two), so columns line up in the text
// files. A fill of several characters overshoots the width.
std::string pad_text(std::string_view text, std::string_view fill, std::int32_t width, bool right);

// "显示36期" -> 36, "显示45期" -> 45, "显示54期" -> 54, "显示60期" -> 60,
// "显示66期" -> 66; any other text -> 0.
std::int32_t period_count_from_text(std::string_view text);

// text without blanks, tabs and line ends at either end.
std::string_view trim_text(std::string_view text);

// The runs of ASCII digits in text, in order, each as long as it stands.
std::vector<std::string_view> digit_runs(std::string_view text);

// The whole text as a decimal int32 (an optional '-' and digits, nothing
// before or after them); nothing when it is not one or does not fit.
std::optional<std::int32_t> exact_int32(std::string_view text);

void swap_ints(std::int32_t& a, std::int32_t& b);

// Output of parse_number_list: values in elements 0.., their count in element
// number_list_count_slot.
inline constexpr std::int32_t number_list_capacity = 2001;
inline constexpr std::size_t number_list_count_slot = 2001;
using number_list = std::array<std::int32_t, number_list_capacity + 1>;

// Reads the numbers of text (runs of the digits 0-9; any other character
// separates them) sorted ascending. A "-" written after the k-th number of the
// text adds every integer between the k-th and the (k+1)-th smallest numbers,
// which for a list written in ascending order is the range it shows:
// "01 02 10" -> 1, 2, 10; "5-3" -> 3, 4, 5; "1,3-5" -> 1, 3, 4, 5. More than
// 2001 numbers or values is a range error; a number too large for 32 bits is
// a conversion error.
void parse_number_list(std::string_view text, number_list& out);

}  // namespace luvaro
