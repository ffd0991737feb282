#pragma once
// The play-way list (save/cpplaywayset.cps): one play way a line, its name,
// six blanks and its position string (the digits of the raw positions worked
// on, for example "12345"). The list is the same for every game. GBK on disk,
// UTF-8 in memory.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

inline constexpr std::string_view playway_separator = "      ";  // six blanks
inline constexpr std::string_view original_playway_name = "原始玩法";

// The play way of every position of a game of `positions` main numbers:
// "原始玩法      123" for three (1..7 digits).
std::string original_playway_line(int positions);

// program_folder + "save/cpplaywayset.cps"
std::string playway_list_file();

// Creates the file with one line, 原始玩法 over all `positions` main numbers
// (the play way a new user starts from), when it is missing, then reads every line of it, in order (a
// line end after the last line adds no empty line). Raises io_error when the
// file can neither be created nor read.
std::vector<std::string> load_playway_list(int positions);
// Every arrangement of seven positions, named, is far below this; a larger
// list file raises io_error unread.
inline constexpr std::uintmax_t max_playway_list_bytes = 4u << 20;

// The list as the play-way dialog offers it for a game of `positions` main
// numbers: a line named 原始玩法 stands for all positions of the game in
// hand, so its position string becomes the game's; when then no line holds
// all positions of the game, a 原始玩法 line over all of them comes first, so
// the dialog always offers the whole number. Other lines
// stay as they are.
std::vector<std::string> playway_lines_for_game(std::vector<std::string> lines, int positions);

// Rewrites the file with lines, one a line, CR LF; io_error on failure, the
// file is then as it was.
void save_playway_list(const std::vector<std::string>& lines);

// A line cut at its first blank: the trimmed part before it and the trimmed
// rest. A line without a blank has an empty name and is all position string.
struct playway_item {
    std::string name;
    std::string site;

    bool operator==(const playway_item&) const = default;
};
playway_item split_playway_line(std::string_view line);

// The trimmed name, six blanks and the trimmed position string.
std::string make_playway_line(std::string_view name, std::string_view site);

// Index of the first line whose position string equals site; -1 when none.
int find_playway_line(const std::vector<std::string>& lines, std::string_view site);

// Checks a position string typed by the user for a game of that many
// positions: not empty, only the game's own positions 1..positions, each at
// most once. Returns the message to show, naming the box, or an empty text.
std::string check_playway_site(std::string_view site, int positions);

// Text trimmed of blanks and control characters at both ends.
std::string_view trim_blanks(std::string_view text);

}  // namespace luvaro
