#pragma once
// The commands of the alarm list on the settings page, on the list itself:
// adding the editor's conditions, combining selected conditions into one,
// deleting the selected ones; and the rows of a condition group made from
// ticked alarms.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/alarms.h"

namespace luvaro {

// "任意码条件已转换成" + count + "个具体的警报条件。"
std::string any_number_added_text(std::size_t count);
inline constexpr const char* modify_any_number_text = "修改时不能将单码报警的号码设成任意码。";
inline constexpr const char* compound_needs_two_text =
    "条件复合必须先要选中两个以上的警报条件（选取多个条件的方法：先选中其中的一个，再边按住ctr或shift键的同时边选中其它的条件）。";
inline constexpr const char* clear_alarms_question = "是否清除已有警报设置？";

// "条件复合：" + each caption followed by "、", the last "、" being "的".
std::string compound_default_name(const std::vector<std::string>& captions);

// The three relations of the compound dialog: 0 与 (&), 1 或 (#), 2 异或 (^).
struct compound_relation {
    const char* op;
    const char* word;
};
inline constexpr compound_relation compound_relations[3] = {{"&", "与"}, {"#", "或"}, {"^", "异或"}};

// Combines the selected conditions (indexes into list, ascending) with the
// relation: removes them from list and appends the compound, whose caption is
// caption (trimmed) or the default name + word + "关系复合". Returns the
// compound. Fewer than two selected: nothing changes, nullopt.
std::optional<talarminfodata> combine_alarm_conditions(std::vector<talarminfodata>& list,
                                                       const std::vector<int>& selected, int relation,
                                                       const std::string& caption);

// Keeps the conditions whose indexes are not selected, in order.
void delete_alarm_conditions(std::vector<talarminfodata>& list, const std::vector<int>& selected);

// One row of a condition group of the combination builder made from an alarm:
// the alarm must not hold (its formula's only allowed value is 0).
struct alarm_group_row {
    std::string name;     // "消除警报：" + caption
    std::string code;     // the formula
    std::int32_t value = 0;
    std::string line;     // name + " 取值：0 "
};
inline constexpr std::size_t max_group_rows = 1000;
inline constexpr const char* too_many_group_rows_text = "一个条件组最多只能包含1000个条件，请少选一些警报。";
// The rows of the ticked alarms, in order; more than max_group_rows is refused
// (nullopt).
std::optional<std::vector<alarm_group_row>> alarm_group_rows(const std::vector<talarminfodata>& ticked);

}  // namespace luvaro
