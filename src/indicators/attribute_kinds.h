#pragma once
// Attribute kinds of an indicator (its odd/even class, its prime class, the
// size of its tail ...), the numbers of the current draw in a class, lookups
// of the indicator collections by name or code, and main-area codes.
#include <cstdint>
#include <string>
#include <string_view>

namespace luvaro {

// Kinds 0..11: 0 the indicator itself, 1 jo, 2 zh, 3 dx, 4 yy, 5 sj, 6 the
// remainder mod 3, 7 dzx, 8 lgc, 9 fgz, 10 spj, 11 lwr.
inline constexpr std::uint8_t attribute_kind_count = 12;

// The formula of attribute `kind` of formula x into out ("jo(" x ")",
// "(" x ")%3" ...); another kind leaves out as it was.
void attribute_formula(std::string_view x, std::uint8_t kind, std::string& out);

// The caption of the kind ("" for 0, "奇偶", "质合", ...); another kind leaves
// out as it was.
void attribute_kind_name(std::uint8_t kind, std::string& out);

// The numbers of the current draw (positions 1..position_count, in order) in
// a class, joined by ",": "js" odd, "zs" prime (1 counts, 0 does not), "ds"
// above (main_max - main_min) div 2. Any other key gives "".
std::string class_number_list(std::string_view key);

// The first collection entry (system groups, then user groups, entries in
// order) named `name` whose code is not empty: true with its code and group
// name. False with both texts empty when there is none.
bool find_collection_entry_by_name(std::string_view name, std::string& code, std::string& group_name);
// The same lookup by code, giving the entry's name.
bool find_collection_entry_by_code(std::string_view code, std::string& name, std::string& group_name);

// Whether the code reads the extra numbers: one of its names is an
// extra-number indicator ("f_num1", "f_hz", "f_aver" ...), or, on a game with
// extra numbers, its value changes with them (indicator_reads_extra_number). Such a code has no
// value of its own on a ticket of main numbers, so it belongs to the extra
// number's conditions, never to the main filter's.
bool reads_extra_number(std::string_view code);

// What the player is told when an indicator that reads the extra number would
// go to the main numbers' filter: it is left out, naming it.
std::string extra_number_refusal(std::string_view name);

// True when the code does not read the extra numbers.
bool is_main_area_code(std::string_view code);

}  // namespace luvaro
