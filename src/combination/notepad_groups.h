#pragma once
// The notepad editor of the number groups: one text line per row,
// "01 02 05-07=1 2 容错" (numbers, ":" or else "=", hit counts, an optional
// tolerance mark from "容" on), read with the number group file's own reader.
// Every command here works on the memo's lines and changes them all or none.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/indicator_lines.h"  // without_blank_lines
#include "combination/condition_tables.h"

namespace luvaro {

// The lines the editor opens with: the rows as a number group file holds
// them ("01 02=1 2 容错").
std::vector<std::string> notepad_lines(const number_group_table& table);

// 写回: the table the non-blank lines make (numbers, hit counts, tolerance;
// never counted once). A line is read whole: without separator, with a word
// that is no number ("abc=x"), without numbers or without hit counts, with a
// number the game does not have or a hit count above the bet's positions,
// a group none of whose hit counts a bet can give (group_hits_unmet),
// more than 49 numbers or more than 2001 hit counts, or more than 600 lines,
// is refused with a message naming the line, counted after blank lines are
// removed ("第3行没有=或:作为分隔符"); then nothing is written.
std::expected<number_group_table, std::string> notepad_write_back(const std::vector<std::string>& lines,
                                                                  const group_number_limits& game);

// 前后倒置: every non-blank line swapped around its separator ("01 02=1 容错"
// gives "1 容错=01 02"); a line without one refuses the whole command.
std::expected<std::vector<std::string>, std::string> notepad_swap(const std::vector<std::string>& lines);

// 全部不容错: each line cut before "容" and trimmed on the right.
std::vector<std::string> notepad_untolerant(const std::vector<std::string>& lines);
// 全部容错: " 容错" appended to each line without "容", blank ones included.
std::vector<std::string> notepad_tolerant(const std::vector<std::string>& lines);
// 统一出号个数: blank lines removed; each line kept up to its separator
// (trimmed on the right) and v put after it, "=" v for a line without one.
std::vector<std::string> notepad_uniform_count(const std::vector<std::string>& lines, std::string_view v);

// The saved name: ".txt" or ".chs" as the chosen filter says, appended when
// the name does not contain it.
std::string notepad_file_name(std::string name, bool chs);
// The file's bytes (GBK, CR LF after every line).
std::string notepad_file_bytes(const std::vector<std::string>& lines);
// A notepad file's lines, whole; a file too large, with NUL bytes or unreadable
// is refused with a message.
std::expected<std::vector<std::string>, std::string> notepad_file_lines(std::string_view bytes, const std::string& name);
std::expected<std::vector<std::string>, std::string> read_notepad_file(const std::string& path);
// Writes atomically; false with the message in `why`.
bool write_notepad_file(const std::string& path, const std::vector<std::string>& lines, std::string& why);

}  // namespace luvaro
