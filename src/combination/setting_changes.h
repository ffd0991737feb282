#pragma once
// What rizu tells when a setting of the run changes under listed rows: the
// filter issue (chosen, or moved by a change of the draw data), the play way
// or the game. A row is judged here by the condition door's own words under
// the settings in force, so a row named here is one the door would refuse.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "combination/condition_tables.h"

namespace luvaro {

// Every listed row no ticket can meet under the settings in force (the
// door's filter issue, the play way, the working history): the common
// indicators ticked with values, 自定义指标, 出号设置(记事版), 出号设置 and
// the extra-number filter's rows. One item per row, "<list>中<reason>。", in
// the lists' order; empty when some ticket can meet each of them.
std::string unmeetable_listed_rows(const tloadzbinfo& common);

class combination_builder;

// The formula rows (ticked common indicators, 自定义指标) that remove every
// ticket, counted as the run judges them with the history cut at the issue:
// also where the door cannot know the values a code takes (a cut at the
// first draw leaves no draw to judge by). Items as above. For after a run,
// when no prediction row is there. On 双色球 each row is a walk over every
// ticket: go_on hears the rows counted of all, and once it says no nothing
// is named.
std::string rows_removing_every_ticket(combination_builder& builder, const std::string& issue,
                                       const std::function<bool(std::uint64_t done, std::uint64_t total)>& go_on = {});

// The rows a reset of the conditions clears: the ticked common indicators,
// the ticked advanced rows, 自定义指标 and both group lists, and the
// extra-number filter's rows when with_extra_rows.
std::int32_t listed_condition_rows(const tloadzbinfo& common, const tfuncpart& advanced, bool with_extra_rows);

// The issue the filter-issue box keeps after its list is refilled with
// issues: the one it showed when the new list still holds it, else the
// undrawn issue.
std::string issue_kept_in(const std::string& shown, const std::vector<std::string>& issues);

// Why the setting under the rows changed.
enum class setting_change {
    issue_chosen,  // the player chose another filter issue
    data_changed,  // the draw data changed (数据更新, an import, 加到预测区, a transformation)
    run_found_none,  // a run kept no ticket
};

// The message naming the rows no ticket can meet (items of
// unmeetable_listed_rows) after a change, the filter issue now in force
// named; the rows stay listed.
std::string unmeetable_rows_message(setting_change why, const std::string& issue, const std::string& items);

// The message of an issue the draw data no longer holds: the box moved from
// it to the undrawn issue.
std::string issue_moved_message(const std::string& was, const std::string& now);

// What a play way, arrangement or game change that reset the conditions
// says: how many rows went, and how to keep them another time. what is the
// change as the player made it ("彩种改为“排列三”").
std::string conditions_cleared_message(std::int32_t rows, const std::string& what);

}  // namespace luvaro
