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

// The list line of the row last taken into the list.
std::string last_taken_line(condition_list list);

// Who shows the lists (rizu's pages, once built) learns here of every row
// taken; a page not yet built reads the tables when it is. One listener; an
// empty function removes it.
void on_condition_taken(std::function<void(condition_list)> listener);

}  // namespace luvaro
