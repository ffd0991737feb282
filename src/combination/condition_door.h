#pragma once
// The one way a condition gets into a filter. Every page and every hand-over
// of another window gives its row to take_formula_condition or
// take_group_condition with the list it is meant for; the door refuses a row
// its filter could not use (it reads the other zone, the filter cannot
// evaluate it, it has no values, no ticket can meet it), else appends it to
// that list, tells the one message naming the list, and lets the list's page
// show it at once. The tables it writes are read-only to every other module.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "combination/condition_tables.h"

namespace luvaro {

enum class condition_list : std::uint8_t {
    main_formulas,   // 自定义指标 (formula rows and condition groups)
    number_groups,   // 出号设置(记事版): groups of whole numbers / digits
    tail_groups,     // 出号设置 (尾号设置 on a lotto): groups of last digits
    extra_formulas,  // the extra numbers' filter (蓝号过滤 on 双色球): its 自定义指标
};

// The list's name as rizu's pages call it on the current game.
std::string condition_list_name(condition_list list);

// Why the list's filter would not take a row of this code whatever its values
// (it reads the other zone, or the filter cannot evaluate it); empty when it
// would. A source asks before it offers values to choose.
std::string formula_code_refusal(condition_list list, std::string_view code, std::string_view shown);
// The same, telling the refusal; true when accepted.
bool formula_code_accepted_told(condition_list list, std::string_view code, std::string_view shown);

// Why the list's filter would not take the row; empty when it would.
std::string formula_condition_refusal(condition_list list, const formula_condition_input& row);
std::string group_condition_refusal(condition_list list, const group_condition_input& row);

// A refusal above as a part of a longer message (a load naming what it left
// out): without its closing words ("，条件未添加。") or its full stop.
std::string refusal_reason(std::string_view refusal);

// What a load says of the rows the door left out ("<file_words>中的以下条件
// 未载入…：<left_out>"): that the rest was loaded only when something else
// of the file was (a row, a ticked condition), else that none was.
std::string left_out_rows_message(std::string_view file_words, std::string_view left_out, bool others_loaded);

// The rows of an extra-number filter's table read from a file that the door
// would refuse, taken out of it (the rest kept in order): one item per row
// ("<refusal_reason>。"), in file order; empty when it takes every row.
std::string take_out_refused_rows(tfqgl_selfzb& table);

// Every hit count a ticket of the current game can give the group, ascending:
// a lotto draws distinct numbers, a digit game repeats digits; a tail group
// counts last digits; counted once, a number or last digit that a ticket holds
// twice counts one.
std::vector<std::int32_t> reachable_hits(condition_list list, const group_condition_input& row);

// The message every source tells when its row was taken.
std::string condition_taken_message(condition_list list, std::string_view line);

// The door: refused with the reason told (false, nothing changes), or the row
// appended, the list's page told, the taken message told (true). The
// formula lists are main_formulas and extra_formulas, the group lists the two
// others.
bool take_formula_condition(condition_list list, const formula_condition_input& row);
bool take_group_condition(condition_list list, const group_condition_input& row);

// The same without a message when taken (the refusal is still told): for a
// source that hands over several rows and says so once.
bool take_formula_condition_quietly(condition_list list, const formula_condition_input& row);
bool take_group_condition_quietly(condition_list list, const group_condition_input& row);

// A condition group into main_formulas: refused when it cannot be stored
// so that it reads back, or as any formula row.
struct condition_group;
bool take_condition_group(const condition_group& g, bool quietly);

// A row changed in place (修改, 容错 set or cleared, a load's table): judged
// as the same row added to the list would be, with the same reason closed as
// a change ("，条件未修改，该行保持原样。"); refused (told, false) leaves row
// `at` (1-based) as it was, else the row is written over it and the list's
// page told. Nothing is said when taken.
bool change_formula_condition(condition_list list, std::int32_t at, const formula_condition_input& row);
bool change_group_condition(condition_list list, std::int32_t at, const group_condition_input& row);
bool change_condition_group(std::int32_t at, const condition_group& g);
// 容错 set or cleared on row `at` of a list: a condition group's line says
// it as its flag does (",容错"); judged as change_* judges.
bool change_condition_tolerance(condition_list list, std::int32_t at, bool on);

// Values chosen or typed for an indicator of the common table (取,
// 取值显示): judged as a row of 自定义指标 with those values (none is the
// table's own state: ticked without values, named by the run); the refusal
// told as a change refused, false.
bool common_values_accepted_told(const std::string& name, const std::string& code, std::span<const std::int32_t> values);

// The part of the door's refusal that says no ticket can meet the row (its
// values, a group's members and range, a group's hit counts); empty when some
// ticket can, or when the row is refused for another reason only. A set load
// keeps such a row where it counts in total tolerance.
std::string formula_condition_unmeetable(condition_list list, const formula_condition_input& row);
std::string group_condition_unmeetable(condition_list list, const group_condition_input& row);

// The filter issue in force (设置过滤期号): the door judges what a row of
// rizu's own lists can meet against the history as rizu's run cuts it at that
// issue. "未开奖期" (the start) is the whole history; an issue the history
// lacks cuts nothing, as the run does. The extra numbers' filter runs on the
// whole history (extra_filter_run_issue), and its rows are judged there
// whatever this issue is. A prediction row (加到预测区) is no draw: the run
// clears it before it judges, so the door leaves it out. Changing the issue
// judges nothing already listed again here (rizu names what it leaves no
// ticket).
void set_condition_judging_issue(std::string issue);
const std::string& condition_judging_issue();

// Keeps the values of codes over the tickets as the door judges them, in one
// walk, so that judging many rows (a load) waits once.
void keep_judged_values(std::span<const std::string> codes);

// The list line of the row last taken into the list.
std::string last_taken_line(condition_list list);

// Who shows the lists (rizu's pages, once built) learns here of every row
// taken; a page not yet built reads the tables when it is. One listener; an
// empty function removes it.
void on_condition_taken(std::function<void(condition_list)> listener);

}  // namespace luvaro
