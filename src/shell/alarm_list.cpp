/*
 * Works on condition lists held in memory and touches no file or control. Combining joins the
 * formulas and captions of the chosen conditions, has delete_alarm_conditions take them out and
 * appends the compound, which so stands last. Ticked alarms become builder rows that want each
 * formula to be 0.
 */
#include "shell/alarm_list.h"

#include <algorithm>

#include "shell/playway_list.h"

namespace luvaro {

std::string any_number_added_text(std::size_t count) {
    return "任意码条件已转换成" + std::to_string(count) + "个具体的警报条件。";
}

std::string compound_default_name(const std::vector<std::string>& captions) {
    std::string name = "条件复合：";
    for (std::size_t i = 0; i < captions.size(); ++i) name += captions[i] + (i + 1 == captions.size() ? "的" : "、");
    return name;
}

// Indexes may come in any order or twice, and one outside the list matches nothing. The kept
// conditions are moved, so references into the list do not outlive the call.
void delete_alarm_conditions(std::vector<talarminfodata>& list, const std::vector<int>& selected) {
    std::vector<talarminfodata> kept;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (std::find(selected.begin(), selected.end(), static_cast<int>(i)) == selected.end())
            kept.push_back(std::move(list[i]));
    list = std::move(kept);
}

std::optional<talarminfodata> combine_alarm_conditions(std::vector<talarminfodata>& list,
                                                       const std::vector<int>& selected, int relation,
                                                       const std::string& caption) {
    std::vector<int> chosen;
    for (int i : selected)
        if (i >= 0 && static_cast<std::size_t>(i) < list.size()) chosen.push_back(i);
    // List order decides the order in caption and formula, and a repeated index must not pass for
    // a second condition: 4, 1, 4 becomes 1, 4.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    if (chosen.size() < 2) return std::nullopt;
    if (relation < 0 || relation > 2) relation = 0;
    const compound_relation& r = compound_relations[relation];
    std::vector<std::string> captions;
    std::string formula;
    for (int i : chosen) {
        const talarminfodata& c = list[static_cast<std::size_t>(i)];
        captions.push_back(c.str_caption);
        // The brackets keep each formula whole whatever operators it holds: a#b and c joined by &
        // give (a#b)&(c).
        formula += (formula.empty() ? "" : r.op) + ("(" + c.str_zb + ")");
    }
    talarminfodata compound;
    const std::string own = std::string(trim_blanks(caption));
    compound.str_caption = own.empty() ? compound_default_name(captions) + r.word + "关系复合" : own;
    compound.str_zb = formula;
    delete_alarm_conditions(list, chosen);
    list.push_back(compound);
    return compound;
}

std::optional<std::vector<alarm_group_row>> alarm_group_rows(const std::vector<talarminfodata>& ticked) {
    if (ticked.size() > max_group_rows) return std::nullopt;
    std::vector<alarm_group_row> rows;
    for (const talarminfodata& c : ticked) {
        alarm_group_row r;
        r.name = "消除警报：" + c.str_caption;
        r.code = c.str_zb;
        r.line = r.name + " 取值：0 ";
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace luvaro
