#pragma once
// Indicator lines ("caption    code", one indicator a line) as the condition
// search and the derived-indicator generator gather them: the condition list
// file that 追加载入 reads and 保存 writes, and the lines of the indicator
// groups a user ticks in 追加系统指标. A line splits into caption and code by
// parse_list_line (analysis/custom_groups.h).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/collections.h"

namespace luvaro {

// A condition list is a text a user may hand-edit; these bounds keep a wrong
// file (a database, a picture) from filling the memory or the list box.
inline constexpr std::size_t max_condition_list_bytes = 8u << 20;
inline constexpr std::size_t max_condition_list_lines = 100000;

// The lines of a text: a line ends at LF, CR LF or a lone CR; a line end after
// the last line starts no new one; empty lines are kept. "" gives no line.
std::vector<std::string> split_text_lines(std::string_view text);

// True when the line holds nothing but blanks (blank lines are dropped before
// a search or a generation).
bool is_blank_line(std::string_view line);

// The lines without the blank ones, in order.
std::vector<std::string> without_blank_lines(const std::vector<std::string>& lines);

// The lines of a condition list file's bytes (GBK), every line as read, empty
// ones included. A file over max_condition_list_bytes or max_condition_list_lines,
// with a NUL byte or with text that is not GBK is refused with a message
// (nullopt); nothing of it is taken then.
std::optional<std::vector<std::string>> parse_condition_list(std::string_view bytes);

// The bytes of a condition list file: every line in GBK ended by CR LF.
std::string format_condition_list(const std::vector<std::string>& lines);

// The name 保存 writes: ".txt" appended unless the file's name has an extension.
std::string condition_list_file_name(std::string name);

// Reads the condition list file at path; an unreadable or refused file is told
// (nullopt). The size is checked before the file is read.
std::optional<std::vector<std::string>> read_condition_list(const std::string& path);

// Writes the lines to path through a temporary file renamed into place; a
// failed write is told and leaves an existing file as it was (false).
bool write_condition_list(const std::string& path, const std::vector<std::string>& lines);

// The items of the group check list: the name of every system group of the
// collection, then of every custom group.
std::vector<std::string> group_list_names(const tzbcollect& collection);

// The lines of the ticked groups: ticked[i] belongs to item i of
// group_list_names (missing items count as not ticked); every entry of a ticked
// system group, in order, as caption + "    " + code, then the same for the
// ticked custom groups.
std::vector<std::string> chosen_group_lines(const tzbcollect& collection, const std::vector<bool>& ticked);

}  // namespace luvaro
