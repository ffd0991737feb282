#pragma once
// The result list of the combination builder (entries 1..combination_count of
// combination_table), its pages of 10,000 bets and the bet list file.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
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
    std::string page_label;  // "第" page "页/共" count "页"; page 0 when there is none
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

// The name to save under: ".txt" appended when the file's own name has no
// extension (name_with_extension: "a.TXT" and "a.ini" stay as typed).
std::string bet_list_file_name(const std::string& chosen);

// The file's bytes: one line per bet, ended by CR LF. A three-digit bet 0 9 3
// is "093"; where numbers can exceed 9 (lotto games) each is written with two
// digits and separated by a blank ("01 12 33"), so that it reads back.
std::string format_bet_list(std::span<const combination_entry> bets, int positions);

// ---------------------------------------------------------------- lines of whole numbers

// One bet written as a line where the game's numbers reach 10: 智能推荐's
// 保存结果 (every separator choice), the lists 保存组号 writes, a line typed
// into 滤除组号 or a typed bet. Numbers are runs of digits parted by blanks,
// tabs or the separators those writers use (",", "+", "-", ":"); a run of
// one or two digits is one number, a longer run of an even length is
// two-digit numbers written together (the separator "无": "082529152312:13").
// The line holds `positions` main numbers, then `extras` extra numbers;
// the extras may be left out unless required. Main numbers must be
// distinct numbers of main_min..main_max, extras of extra_min..extra_max
// and distinct among themselves; both come back ascending.
struct whole_number_bet {
    std::vector<std::int32_t> main, extra;
};
// The reason a line does not read, in words the user sees.
std::expected<whole_number_bet, std::string> read_whole_number_bet(std::string_view line, int positions, int extras,
                                                                   bool extras_required);

// Every non-blank line of a file read so, handed to `take` in file order. A
// line that does not read refuses the whole file: the message names the file
// and the line, and the caller drops what it was given. More than max_bets
// bets refuse it the same way, and so does a file without any bet.
std::optional<std::string> read_whole_number_bets(std::string_view bytes, const std::string& name, int positions,
                                                  int extras, bool extras_required, std::size_t max_bets,
                                                  const std::function<void(const whole_number_bet&)>& take);

// One line of a bet list where the game's numbers are single digits. Every
// character but a digit separates runs of digits. Each run of exactly
// `positions` digits is a bet, its k-th digit the number of position k
// ("abc357xyz" gives 357, "357 468" two bets); a line without such a run
// whose runs are `positions` single digits is one bet, however they are
// parted (智能推荐's 保存结果 writes "3-9-1", "3 9 1", "3,9,1", "3+9+1",
// "3:9:1"). A blank line gives no bet; any other line that gives none does
// not read, and the reason says so.
std::expected<std::vector<combination_entry>, std::string> read_digit_bet_line(std::string_view line, int positions);

// The one reader of bets, whatever holds them (a file, a box): one line on
// the game in force. Where the game's numbers are single digits it is
// read_digit_bet_line; where they reach 10 the line is one bet of whole
// numbers (read_whole_number_bet: the extra numbers may follow the main ones
// and are left out), its main numbers ascending. A blank line gives no bet;
// any other line that gives none does not read, the reason saying why.
std::expected<std::vector<combination_entry>, std::string> read_bet_line(std::string_view line, int positions);

// Every line of a text read by read_bet_line, in order: the bets, and each
// line left out named by its number and reason ("第2行（“3-9”不是3位的组号）").
struct bet_text {
    std::vector<combination_entry> bets;
    std::vector<std::string> left_out;
};
bet_text read_bet_text(std::string_view text, int positions);

// The bets of a file's bytes, in file order, each line read by
// read_bet_line. A line that does not read refuses the file, and so does a
// file without any bet: the message names `name` (and the line).
std::expected<std::vector<combination_entry>, std::string> parse_bet_list(std::string_view bytes, int positions,
                                                                          const std::string& name = {});

// What a bet file's loader says of a file whose bytes are UTF-8 text where
// GBK is asked for, when a line of it does not read: its Chinese read as GBK
// would be quoted as other characters.
std::string not_gbk_bet_file_message(const std::string& name);

// "保存组号": writes entries 1..combination_count to the file (atomically);
// returns the name written. io_error when it cannot be written.
std::string save_bet_list(const std::string& chosen);

// The largest bet list file read: a full table of seven-digit bets, one
// "1234567\r\n" line each, or of lotto bets in two-digit words, with room.
inline constexpr std::uintmax_t max_bet_list_bytes = std::uintmax_t{128} << 20;

// "载入组号": replaces the list by the bets of the file and shows page 1. A
// file that cannot be read or is larger than max_bet_list_bytes raises io_error; the list is then as it was, and so
// it is when the file holds more bets than the table or does not read
// (refused with a message, false).
bool load_bet_list(combination_builder& b, const std::string& path);

}  // namespace luvaro
