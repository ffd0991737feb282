#pragma once
// Combined indicator codes: codes that carry their own parameters after a code
// word, such as c_fq_0_3_1 (how many numbers of the draw lie in zone 1 of 3)
// or c_2zbzh_z_num1|z_num2:0 (the parity pattern of two formulas).
// indicator_value (indicator_codes.h) tries a text here when it is no plain
// code; combined_code_value gives the value of the first code word found.
//
// The code word is looked for anywhere in the text, the words tried in the
// order of combined_code_words; the one character after the word is skipped
// unread and the rest holds the parameters. A missing, empty or non-numeric
// parameter is a convert_error, a parameter out of its range a range_error, a
// zone or remainder count of 0 a zero_divide_error. Every operation puts the
// cursor of working_draw_data back where it found it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// c_cz c_hz c_xw_cz c_xw_hz c_ylz c_gqch c_twyc c_fq c_ys c_lwr c_same
// c_2zbzh c_3zbzh c_zhfx, in the order they are looked for.
std::span<const std::string_view> combined_code_words();

// A decimal whole number (an optional sign, then digits); anything else,
// the empty text included, is a convert_error.
std::int32_t code_parameter_number(std::string_view text);

// Over the numbers N1..NP of the current draw (P = position_count):
std::int32_t pair_difference_count(std::int32_t n);  // c_cz: pairs i < j with |Nj - Ni| = n
std::int32_t pair_sum_count(std::int32_t n);         // c_hz: pairs i < j with Ni + Nj = n
std::int32_t cross_difference_count(std::int32_t n); // c_xw_cz: previous x current pairs differing by n
std::int32_t cross_sum_count(std::int32_t n);        // c_xw_hz: previous x current pairs adding up to n
// Count (a = 0) or sum (a != 0) of the numbers ...
std::int32_t omission_window_count(std::int32_t a, std::int32_t b, std::int32_t c);  // c_ylz: whose omission is in b..c
std::int32_t recent_hit_count(std::int32_t a, std::int32_t b, std::int32_t c);  // c_gqch: seen b+1 .. c+1 draws back
std::int32_t same_position_inheritance(std::int32_t a, std::int32_t b, std::int32_t c);  // c_twyc
std::int32_t zone_count(std::int32_t a, std::int32_t b, std::int32_t c);       // c_fq: in zone c of b
std::int32_t remainder_count(std::int32_t a, std::int32_t b, std::int32_t c);  // c_ys: n mod b = c
std::int32_t frequency_band_count(std::int32_t a, std::int32_t b, std::int32_t c);  // c_lwr
std::int32_t shared_period_count(std::int32_t a, std::int32_t b, std::int32_t c);   // c_same

// Over formula values (each formula run by a fresh interpreter):
std::int32_t two_formula_pattern(std::string_view a, std::string_view b, std::int32_t type);  // c_2zbzh
std::int32_t three_formula_pattern(std::string_view a, std::string_view b, std::string_view c,
                                   std::int32_t type);  // c_3zbzh
std::int32_t formula_group_statistic(std::span<const std::string> parts, std::int32_t type);  // c_zhfx

// The parameter texts after c_2zbzh / c_3zbzh / c_zhfx, evaluated.
std::int32_t two_formula_code_value(std::string_view parameters);
std::int32_t three_formula_code_value(std::string_view parameters);
std::int32_t formula_group_code_value(std::string_view parameters);

}  // namespace luvaro
