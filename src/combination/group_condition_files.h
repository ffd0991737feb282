#pragma once
// Number groups and tail groups as the builder's lists show them and as their
// text files hold them: the tail group file (*.whs), one row per line
// "1 3 5=0 1 不计相同 容错", and the number group file (*.chs), "01 03 12=2".
// Files are GBK; a file is read whole into a temporary and applied only when
// every line is good, so a faulty file changes nothing.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "combination/condition_tables.h"

namespace luvaro {

// Which words a tail-group list line uses.
enum class tail_line_kind : std::uint8_t {
    plain,     // "号码组: " ... "(重复号码不累加)"
    exported,  // "尾号组: " ... "(相同尾数仅计算一次)"
    lotto,     // "尾号组: " ... "(重复尾数不累加)"
};

// "号码组: 1 3 5 ;命中个数: 0 1 容错(重复号码不累加)".
std::string tail_group_line(const tselfcondnode& row, tail_line_kind kind = tail_line_kind::plain);
// "号码组: 01 03 12 ;命中个数: 2 容错", "(重复号码不累加)" after it when counted once.
std::string number_group_line(const tselfcondnode& row);

// One file line: "1 3 5=0 1 不计相同 容错" / "01 03 12=2".
std::string tail_group_file_line(const tselfcondnode& row);
std::string number_group_file_line(const tselfcondnode& row);

// A whole file's GBK bytes, every line ending "\r\n".
std::string tail_group_file_bytes(const tail_group_table& table);
std::string number_group_file_bytes(const number_group_table& table);

// One row read from a file.
struct group_file_row {
    std::vector<std::uint8_t> numbers;  // ascending
    std::vector<std::int32_t> hits;     // ascending
    bool tolerant = false;
    bool count_once = false;
};

// Reads every non-empty line of a file: a "容" from which on the row is
// tolerant, in a tail group file a "不" from which on it is counted once (both
// looked for as characters of the decoded text), the numbers before the first
// ":" (or "=" when there is none) and the hit counts after it, each read as a
// number list ("1-3" is 1, 2, 3). A line without separator, a number above 255,
// more than 49 numbers or more than 2001 hit counts refuses the whole file with
// a message naming the file and the line.
std::expected<std::vector<group_file_row>, std::string> parse_group_file(std::string_view bytes, bool tail,
                                                                         const std::string& file_name);
// The same, parsing only the first max_rows rows; listed gets the number of
// rows (non-empty lines) of the whole file, so a caller tells a file with
// more rows than fit by listed > max_rows.
std::expected<std::vector<group_file_row>, std::string> parse_group_rows(std::string_view bytes, bool tail,
                                                                         const std::string& file_name,
                                                                         std::size_t max_rows, std::size_t& listed);

// 600 rows of 49 numbers and 2001 hit counts stay below this; a larger file
// is refused unread.
inline constexpr std::uintmax_t max_group_condition_file_bytes = std::uintmax_t{16} << 20;

// Loads a file into the table: with overwrite the table then holds only the
// file's rows, else they are appended. A faulty or unreadable file, rows
// beyond the table's capacity, or a group the condition door would refuse (no
// ticket of the current game can meet it, counted once included; it lists no
// number), are refused with a message naming the file and the group, and the
// table is unchanged (false).
bool load_tail_group_file(tail_group_table& table, const std::string& path, bool overwrite);
bool load_number_group_file(number_group_table& table, const std::string& path, bool overwrite);

// Writes the file atomically; false with a message when it failed.
bool save_tail_group_file(const tail_group_table& table, const std::string& path);
bool save_number_group_file(const number_group_table& table, const std::string& path);

// The name a save dialog gave with its extension: ext (".whs") appended when the
// name does not contain it.
std::string with_extension(std::string name, std::string_view ext);

}  // namespace luvaro
