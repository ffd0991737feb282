#pragma once
// The user kill sets of the 自定义杀 panel (*.scs): an indicator, the range of
// its values and ten schemes of 100 formulas that name values to kill. GBK
// text, lines ended by CR LF: the indicator's code, its name, the lowest and
// the highest value, then the 1,000 formulas, scheme 1 first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

inline constexpr std::size_t kill_set_formula_count = 1000;  // 10 schemes of 100
inline constexpr std::size_t kill_set_header_lines = 4;
inline constexpr std::size_t kill_set_block_lines = kill_set_header_lines + kill_set_formula_count;
// A kill set is a few hundred KB; anything far larger is not one.
inline constexpr std::size_t max_kill_set_file_bytes = 16u << 20;

struct kill_value_set {
    std::string code;  // the indicator's formula
    std::string name;
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::vector<std::string> formulas;  // kill_set_formula_count of them

    bool operator==(const kill_value_set&) const = default;
};

// A whole file's bytes read as a kill set. Lines end at LF, CR LF or a lone
// CR. A block is the four header lines and the 1,000 formulas; lines missing
// at the end are empty formulas; lines after a block that are not all blank
// form a further block of the same form, which replaces the one before. The
// third and fourth line of every block, blanks trimmed, must be integers with
// the lowest not above the highest; otherwise error is raised with a message
// that names the line ("第3行..."), and nothing is returned. Bytes over
// max_kill_set_file_bytes raise io_error.
kill_value_set parse_kill_value_set(std::string_view bytes);

// The file's bytes: the four header lines (the range in decimal) and exactly
// kill_set_formula_count formulas (missing ones empty, more ignored).
std::string kill_value_set_bytes(const kill_value_set& set);

// The example kill set that ships for a game, so that 自定义杀 can be tried
// at once: the sum of the main numbers (z_hz, "和值") over lo..hi, the sums
// the game can draw, and ten schemes of formulas of the search's form over
// the last six sums, from a fixed seed (every build ships the same file).
kill_value_set example_sum_kill_set(std::int32_t lo, std::int32_t hi);
// Its file name in save/tdsh/ for the game's name: name + "和值杀号.scs".
std::string example_kill_set_file_name(std::string_view game_name);

// Reads and parses the file; the message of a failure names the file (and
// the line of a file that is not GBK text, text_shape_problem). A file
// refused so is not written over by this run.
kill_value_set load_kill_value_set(const std::string& path);
// Writes the set through a temporary file and a rename; raises io_error.
void save_kill_value_set(const std::string& path, const kill_value_set& set);

}  // namespace luvaro
