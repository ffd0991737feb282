#pragma once
// Shared routines of the analysis pages: ranking values by frequency, the
// even-spread test of a formula, every ordering of a combination, small
// integer sorts, sorting the digits of a number, the two-digit pair test, the
// tables of three-digit group numbers, and the follow-up counters behind the
// dan groups, break groups and magic algorithms of the forecast page.
#include <cstdint>
#include <span>
#include <string_view>

namespace luvaro {

// list[0..n-1] (values 0..999) becomes its distinct values ordered by how
// often they occur: direction 1 least frequent first, 2 most frequent first;
// equal counts in ascending value order. n becomes their number. Another
// direction, a value outside 0..999 or n beyond the list is a range error.
void rank_values_by_count(std::span<std::int32_t> list, std::int32_t& n, std::int32_t direction);

// True when no value of the formula over the whole working history lies more
// than tol percentage points above an even share; false when the text does not
// compile. A value outside 0..2000 is a range error.
bool formula_is_evenly_distributed(std::string_view text, double tol);
// The same test on the values themselves (a formula's values over the whole
// history): true for no values.
bool values_evenly_distributed(std::span<const std::int32_t> values, double tol);

// permutation_table rows 1..permutation_count := every ordering of
// numbers[0..P-1] over positions 1..P (P = position_count, at most 7), in
// exchange order (abc acb bac bca cba cab); equal numbers give equal rows. A
// number that does not fit a byte is a range error.
void build_permutations(std::span<const std::int32_t> numbers);

// Ascending bubble sorts: elements 1..n (n < 2 does nothing) and 0..n-1.
void bubble_sort_ints_from1(std::span<std::int32_t> a, std::uint8_t n);
void bubble_sort_ints(std::span<std::int32_t> a, std::int32_t n);

// x with its n (at most 7) decimal digits sorted ascending: 321 → 123, 102 → 12.
std::int32_t sort_number_digits(std::int32_t x, std::int32_t n);

// True when the two digits of pair p (0..99) stand at two different positions
// of x written with P digits.
bool number_contains_pair(std::int32_t p, std::int32_t x);

// Fills z6_numbers, z3_numbers and zx_numbers.
void build_three_digit_group_tables();

// out[main_min..] := the numbers main_min..main_max ranked by how often they
// were drawn in the C periods from K after each earlier period that matches
// the reference draw B periods back under mask ("1" = position fixed); the
// current period and later never count. L > 0 limits the search to L + 1
// periods. out must hold 0..main_max.
void count_following_numbers(std::span<std::int32_t> out, std::string_view mask, std::int32_t K, std::int32_t C,
                             std::int32_t B, std::int32_t L, bool unordered);

// One value of lo..hi (within 0..2000) chosen by the follow-up tally of the
// formula and magic_key_formulas[k] (k = 0..3). A formula that does not
// compile raises error; a negative key value and values outside 0..2000 are
// range errors.
std::int32_t count_following_values(std::string_view text, std::int32_t lo, std::int32_t hi, std::int32_t k);

}  // namespace luvaro
