#pragma once
// The custom indicator groups of the indicator management page: how an entry
// is shown as a line, the group file "自定义指标(*.txt)" that 导出 and 导入
// write and read, and the edits of a group, each kept within the 200 entries
// a group holds.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/collections.h"

namespace luvaro {

// An entry as the list shows it and the group file holds it: the name, four
// blanks and the code.
std::string entry_line(const tzbcollect_node_data_type& e);

// A line of the group file: trimmed; the name is the text before the first
// blank, the code the rest with leading blanks removed. Without a blank the
// name is empty and the whole line is the code; an empty line gives an empty
// entry.
tzbcollect_node_data_type parse_file_line(std::string_view line);

// A line of the simple editor and of the list: the same split, but a line
// without a blank is both name and code.
tzbcollect_node_data_type parse_list_line(std::string_view line);

// The entries of a group file's bytes (GBK). Text that is not GBK, holds a NUL
// byte, or has more than 200 lines is refused with a message (nullopt).
std::optional<std::vector<tzbcollect_node_data_type>> parse_group_file(std::string_view bytes);

// The bytes of a group file: the lines as given, each ending in CR LF, GBK.
std::string format_group_file(const std::vector<std::string>& lines);

// The file name 导出 writes: ".txt" appended unless the name contains it
// (case-sensitive).
std::string export_file_name(std::string name);

// 200 lines of an indicator's caption and formula stay far below this; a
// larger file is refused unread.
inline constexpr std::uintmax_t max_group_file_bytes = 1u << 20;

// Reads a group file into group, replacing its entries; a refused or
// unreadable file (message shown) leaves the group unchanged. True when read.
bool import_group_file(const std::string& path, tzbcollect_node& group);

// Writes the lines to path atomically; io_error on failure.
void export_group_file(const std::string& path, const std::vector<std::string>& lines);

// The message for a group that would hold more than 200 entries.
std::string group_full_message();

// Why a name typed for an indicator cannot be stored: a group file line is
// the name, blanks, then the code, so a name holding a blank or a line break
// would read back cut ("首 末和" as "首"). Empty when it can.
std::string indicator_name_refusal(std::string_view name);

// 添加: appends the entry (the code trimmed; name = code when the name is
// empty). A full group, or a code that is not a formula (the fault and where
// it lies are told), adds nothing; false then.
bool add_group_entry(tzbcollect_node& group, std::string code, std::string name);

// 修改: entry i (0-based) gets the code and the name (= code when empty); a
// code that is not a formula is told and changes nothing (false).
bool modify_group_entry(tzbcollect_node& group, std::int32_t i, std::string code, std::string name);

// 删除: removes entry i (0-based); the index to select afterwards (the entry
// above, -1 when the first was deleted).
std::int32_t delete_group_entry(tzbcollect_node& group, std::int32_t i);

// 简易编辑: every non-empty trimmed line becomes an entry, in order. More than
// 200 such lines, or a line whose code is not a formula, are told and the
// group stays as it was; false then.
bool replace_group_entries(tzbcollect_node& group, std::string_view text);

// 编辑分组's memo: one group name a line. More lines, or a longer name, than
// this are refused naming the memo; a text beyond what such lines can fill is
// refused before it is split at all (a pasted megabyte never hangs the page).
inline constexpr std::size_t max_group_lines = 300;
inline constexpr std::size_t max_group_name_chars = 100;
// The most characters the memo can hold for that many names (line ends and
// blanks around a name included).
inline constexpr std::size_t max_group_memo_chars = max_group_lines * (max_group_name_chars + 8);

// What 编辑分组's lines make of the groups. A line names a group; each group
// goes with the line that carries it, its indicators with it:
// - a line whose name is a group's name carries that group, wherever the line
//   now stands (an unchanged or moved line; two groups of one name go to the
//   lines of that name in order);
// - any other line (a renamed or a new one) carries the first group not
//   carried yet that stood between the groups of the carried lines just above
//   and below it; where there is none, the group that stood at the line's own
//   place if it is not carried yet; else the line adds an empty group.
// A group no line carries is dropped with its indicators (dropped: its index
// in the groups as they were, ascending).
struct group_edit {
    std::vector<tzbcollect_node> groups;
    std::vector<std::size_t> dropped;
    // per line, the index of the group it carries; none for an added group
    std::vector<std::optional<std::size_t>> carried;
};
// The edit of text (the memo's lines, blank lines skipped), or the message
// refusing it: more than max_group_lines names, a name longer than
// max_group_name_chars (the line named), or a text beyond
// max_group_memo_chars bytes' worth of characters.
// The refusal of a memo of that many characters (beyond max_group_memo_chars).
std::string group_memo_too_long_text(std::size_t chars);
std::expected<group_edit, std::string> plan_group_edit(const std::vector<tzbcollect_node>& groups,
                                                       std::string_view text);
// The question that names the dropped groups and how many indicators go with
// each (at most ten named, then how many more).
std::string dropped_groups_question(const std::vector<tzbcollect_node>& groups,
                                    const std::vector<std::size_t>& dropped);
// 编辑分组: the plan of the edit, to be put in place of groups; nothing when
// the text was refused (told) or the plan drops groups and the question
// (dropped_groups_question) was answered No.
std::optional<group_edit> ask_group_edit(const std::vector<tzbcollect_node>& groups, std::string_view text);

// 开始检索: the three result lines of the first entry (system groups, then
// custom groups) that answers the trimmed text best, or
// "未检索到相关指标信息！". Best is the chosen field (code with by_code, else
// name) equal to the text, then the other field equal to it, then the code
// without its prefix ("kd" for z_kd), then the chosen and then the other field
// holding the text; codes compare without regard to case. A partial answer is
// followed by the other entries that answer as well.
std::string search_indicator(std::string_view text, bool by_code);

}  // namespace luvaro
