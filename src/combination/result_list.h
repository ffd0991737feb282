#pragma once
// The result list of the combination builder (entries 1..combination_count of
// combination_table), its pages of 10,000 bets and the bet list file.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "combination/combination_builder.h"

namespace luvaro {

inline constexpr std::int32_t result_page_size = 10000;

// What one page of the list shows.
struct result_page_view {
    std::int32_t first = 1;  // first entry shown
    std::int32_t last = 0;   // last entry shown; last < first: only the header row
    std::string page_label;  // "第" page "页/ " count "页"
};

// Recomputes result_page_count and says which entries page result_page shows.
result_page_view ShowResultPage(combination_builder& b);

// The page commands; each returns the page to show.
result_page_view first_page(combination_builder& b);
result_page_view prior_page(combination_builder& b);
result_page_view next_page(combination_builder& b);
result_page_view last_page(combination_builder& b);

// "投注结果：共" n "注".
std::string result_count_label(std::int32_t count);

// "清除组号": an empty list shown from page 1.
result_page_view clear_result_list(combination_builder& b);

// Replaces the list by these bets (positions 1..position_count in bytes
// 0..position_count-1) and shows page 1. More bets than the table holds are
// refused with a message and the list stays as it was (false).
bool publish_result_list(combination_builder& b, std::span<const combination_entry> bets);

// ---------------------------------------------------------------- bet list file

// The name to save under: ".txt" appended when the file's own name does not
// contain ".txt" (case matters: "a.TXT" becomes "a.TXT.txt").
std::string bet_list_file_name(const std::string& chosen);

// The file's bytes: one line per bet, ended by CR LF. A three-digit bet 0 9 3
// is "093"; where numbers can exceed 9 (lotto games) each is written with two
// digits and separated by a blank ("01 12 33"), so that it reads back.
std::string format_bet_list(std::span<const combination_entry> bets, int positions);

// The bets of a file's bytes. Every character but a digit separates words.
// Games whose numbers are single digits: each word of exactly `positions`
// digits is a bet, its k-th digit the number of position k ("abc357xyz" gives
// 357, "3 5 7" gives nothing). Games whose numbers exceed 9: a line of exactly
// `positions` words, each a number of the game, is one bet.
std::vector<combination_entry> parse_bet_list(std::string_view bytes, int positions);

// "保存组号": writes entries 1..combination_count to the file (atomically);
// returns the name written. io_error when it cannot be written.
std::string save_bet_list(const std::string& chosen);

// The largest bet list file read: a full table of seven-digit bets, one
// "1234567\r\n" line each, or of lotto bets in two-digit words, with room.
inline constexpr std::uintmax_t max_bet_list_bytes = std::uintmax_t{128} << 20;

// "载入组号": replaces the list by the bets of the file and shows page 1. A
// file that cannot be read or is larger than max_bet_list_bytes raises io_error; the list is then as it was, and so
// it is when the file holds more bets than the table (refused with a
// message, false).
bool load_bet_list(combination_builder& b, const std::string& path);

}  // namespace luvaro
