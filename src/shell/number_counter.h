#pragma once
// The number frequency counter: how often each number of a pasted text
// occurs, listed by number of occurrences for a chosen value range.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

inline constexpr std::int32_t counter_max_value = 1000;

// The parts of one line of numbers: split at blanks and control characters
// (several count as one separator); a part that starts with a double quote
// runs to the closing quote, which is left out.
std::vector<std::string> split_counter_line(std::string_view line);

// The result lines of a count over text (lines of numbers) for the values
// lo_text..hi_text: the header "======一共<total>次，平均<average>次=====",
// then for every count c from the smallest to the largest count of the values
// lo..hi the line "共<c>次:" followed by each value of lo..hi counted c times
// and ",". Only numbers within lo..hi count (total, average, counts); the
// average is total / (hi - lo + 1) written by average_text. Values are written
// plain when two_digits is false, else with format_two_digits.
// A part or an edit that is not a decimal integer raises convert_error; a
// number or a range bound outside 0..1000 raises range_error; hi below lo
// raises range_error (there is no range to average over). Nothing is
// returned then, so the caller keeps what it showed.
std::vector<std::string> count_number_frequencies(std::string_view text, std::string_view lo_text,
                                                  std::string_view hi_text, bool two_digits);

// total / values as the counter shows it: whole averages as integers ("2"),
// others with up to two decimals, trailing zeros dropped ("0.7", "1.33"),
// or four where two would make them look whole ("0.001", "1.999").
std::string average_text(std::int64_t total, std::int64_t values);

inline constexpr const char* counter_range_text = "号码取值范围有误：最小值不能大于最大值。";

}  // namespace luvaro
