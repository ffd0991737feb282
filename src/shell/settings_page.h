#pragma once
// The texts and number checks behind the settings page 设置: the zone and
// shape reference pages, the cold/warm/hot summaries and the numbers the
// page's confirm buttons take over.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// The zone page for the current game: for 2..10 zones a heading, the line of
// the zones and an empty line (none after the ten-zone line).
std::vector<std::string> zone_page_lines();

// The shape page: the single and group names of two and then three values of
// the first eleven shapes, each list under its heading.
std::vector<std::string> shape_page_lines();

// "统计期数:" + periods + "期;    冷号定义:出现次数<=" + cold + ... for one triple.
std::string lwr_summary_text(std::int32_t periods, std::int32_t cold, std::int32_t hot);
// The summary of triple (0..3) of lwr_settings.
std::string lwr_triple_summary(int triple);

// A whole number after trimming blanks; nullopt for anything else or a value
// outside 32 bits.
std::optional<std::int32_t> parse_whole_number(std::string_view text);

// The three texts of a triple, each a whole number; nullopt when one is not
// (nothing is taken then).
std::optional<std::array<std::int32_t, 3>> parse_lwr_triple(std::string_view periods, std::string_view cold,
                                                            std::string_view hot);

// A cold/warm/hot triple over no periods would count every number 0 times
// and call it cold: it is refused with lwr_periods_text. Empty when taken.
inline constexpr const char* lwr_periods_text = "统计期数必须是大于0的整数";
std::string lwr_triple_fault(const std::array<std::int32_t, 3>& values);

// A delay or interval given in seconds as milliseconds: a whole number of 0
// up to the largest that fits 32 bits in milliseconds; nullopt otherwise.
std::optional<std::int32_t> seconds_to_milliseconds(std::string_view seconds);

inline constexpr const char* bad_whole_number_text = "“%1”不是有效的整数，设置未作改动。";
// bad_whole_number_text with the text put in.
std::string bad_number_message(std::string_view text);

}  // namespace luvaro
