#pragma once
// Condition groups: several formula conditions stored as one row of
// selfzb_conds, with its own tolerance range ("本级容错"), a sense (保留 keeps
// the combinations for which the group is right, 滤除 removes them), a caption
// and the flag that lets it take part in the total tolerance. The row's code is
// one combine_cond formula, its name the group text "E|from-to,K-caption{...}";
// reading a row back gives the group again. The condition group file (*.fz)
// holds one group as GBK text, one item per line.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "combination/condition_tables.h"

namespace luvaro {

// One member: a formula condition without its own tolerance. line is what the
// group dialog's list shows for it.
struct group_member {
    std::string name;
    std::string code;
    std::vector<std::int32_t> values;
    std::string line;
};

// A member's list line: name + " 取值: " + every value followed by a blank.
std::string group_member_line(std::string_view name, std::span<const std::int32_t> values);

struct condition_group {
    std::string caption;
    std::string from = "0";  // "本级容错" lower bound as typed
    std::string to = "0";    // upper bound as typed
    bool retain = true;      // 保留; false: 滤除
    bool total_tolerance = false;  // 是否参与总容错
    std::vector<group_member> members;
};

// "combine_cond(in(code,v..),...,from,to)" with from and to trimmed.
std::string condition_group_code(const condition_group& g);
// "E|from-to,K-caption{[name],[name]}" (",容错" appended when it takes part in
// the total tolerance).
std::string condition_group_name(const condition_group& g);

// A row whose code begins with "combine_cond".
bool is_condition_group(const tselfzbnode& row);

// The group a stored row holds: members, range, caption, sense and flag. A
// code or name not made by condition_group_code/_name is refused with the
// reason. Member lines are made from the names and values.
std::expected<condition_group, std::string> read_condition_group(std::string_view code, std::string_view name,
                                                                 bool tolerant);

// Why a group cannot be stored so that reading it back gives it again (a range
// that is no whole number 0..100, a caption or member name whose brackets the
// group text cannot hold, a "\" or line break a condition-set file cannot
// hold, too many members or values); empty when it can.
std::string condition_group_problem(const condition_group& g);

// Writes the group into row n (1..capacity) of table: code, name, the one
// value 1 (保留) or 0 (滤除), tolerant from the flag. Refused with a message
// (false, nothing written) when condition_group_problem names a problem.
bool store_condition_group(tselfzb& table, std::int32_t n, const condition_group& g);
// Appends the group as a new row; a full table is refused with a message.
bool append_condition_group(tselfzb& table, const condition_group& g);

// The members that packing rows of selfzb_conds gives: every listed row
// (1-based) that is not a group, in order; a member's name is the row's name,
// or its code when the name is empty.
std::vector<group_member> members_from_rows(const tselfzb& table, std::span<const std::int32_t> rows);
// Removes the listed rows (1-based) that are not groups; the others keep their
// order.
void remove_packed_rows(tselfzb& table, std::span<const std::int32_t> rows);

// A tail group as a member: code "e_whzh(0,c,d...)", its hit counts as values,
// name "号码组1,3,5的命中个数" (+"(重复号码不累加)" when counted once).
group_member member_from_tail_group(const tselfcondnode& row);

// The condition group file: the GBK bytes of a group, lines ending "\r\n". A
// name or code holding "\" or a line break could not be read back: refused
// with a message naming the member (the file is not written then).
std::expected<std::string, std::string> condition_group_file_bytes(const condition_group& g);
// Writes the file atomically; false with a message when refused or failed.
bool write_condition_group_file(const std::string& path, const condition_group& g);
// Reads a condition group file. Any faulty line refuses the whole file with a
// message naming the file and the line; nothing is returned then.
std::expected<condition_group, std::string> parse_condition_group_file(std::string_view bytes,
                                                                       const std::string& file_name);
// A thousand members with formulas and their value lists stay well below
// this; a larger file is refused unread.
inline constexpr std::uintmax_t max_condition_group_file_bytes = std::uintmax_t{16} << 20;
// Reads the file from disk (an unreadable file is refused the same way).
std::expected<condition_group, std::string> read_condition_group_file(const std::string& path);

// The formula of the charts "所选条件容错助手" / "全部条件容错助手": the number of
// members that fail, "combine_count(in(..),..,0,0)".
std::string group_error_count_formula(std::span<const group_member> members);
// "历史对错": "combine_cond(in(..),..,from,to)" over the members.
std::string group_right_wrong_formula(std::span<const group_member> members, std::string_view from,
                                      std::string_view to);
// The charts' titles: "[a],[b] 共2个条件的容错助手(即错误个数))" and
// "[a],[b] 0<=组内容错<=1 历史对错(0代表错误,1代表正确)".
std::string group_error_count_title(std::span<const group_member> members);
std::string group_right_wrong_title(std::span<const group_member> members, std::string_view from,
                                    std::string_view to);

// ---------------------------------------------------------------- clearing alarms

struct talarminfodata;
// The members of the condition group that clears the given alarms: each alarm
// condition must give 0 (not fire), named "消除警报：" + its caption.
std::vector<group_member> alarm_clearing_members(const std::vector<talarminfodata>& alarms);

}  // namespace luvaro
