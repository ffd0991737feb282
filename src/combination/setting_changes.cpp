/*
 * Finds the listed condition rows that no ticket can meet and words the messages shown when a
 * setting changes under them. unmeetable_listed_rows puts the rows of each list to the door's
 * checks, while rows_removing_every_ticket counts eliminated tickets on a history cut at the
 * issue, so it changes the shared draw table for the time of the call. Both return finished
 * sentences in one string, which unmeetable_rows_message sets between its own without adding
 * separators. An empty string means nothing to report, also when the count could not be prepared
 * or was stopped.
 */
#include "combination/setting_changes.h"

#include <algorithm>

#include "combination/combination_builder.h"
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_groups.h"
#include "combination/condition_reports.h"
#include "combination/condition_tests.h"
#include "data/data_globals.h"

namespace luvaro {

namespace {

std::string item(condition_list list, const std::string& unmeetable) {
    return condition_list_name(list) + "中" + refusal_reason(unmeetable) + "。";
}

}  // namespace

std::string unmeetable_listed_rows(const tloadzbinfo& common) {
    // the values every formula row's code takes, in one walk
    std::vector<std::string> codes;
    // The codes are gathered before any row is judged, so that keep_judged_values gets them in a
    // single call. Rows without values add nothing.
    for (std::int32_t i = 0; i < common.count; ++i) {
        const tloadzbinfo_data& e = common.entries[static_cast<std::size_t>(i)];
        if (e.selected != 0 && e.value_count > 0) codes.push_back(e.code);
    }
    for (std::int32_t r = 1; r <= selfzb_conds.count; ++r) {
        const tselfzbnode& row = selfzb_conds.row(r);
        if (row.value_count == 0) continue;
        codes.push_back(row.code);
        // A row that reads as a group contributes its members' codes besides its own.
        if (const auto group = read_condition_group(row.code, row.name, row.tolerant != 0))
            for (const group_member& m : group->members) codes.push_back(m.code);
    }
    // Codes with the interpreter prefix are taken out first, and the call is skipped when none are
    // left.
    std::erase_if(codes, [](const std::string& c) { return c.starts_with(interpreter_prefix); });
    if (!codes.empty()) keep_judged_values(codes);

    std::string items;
    const condition_list main = condition_list::main_formulas;
    for (std::int32_t i = 0; i < common.count; ++i) {
        const tloadzbinfo_data& e = common.entries[static_cast<std::size_t>(i)];
        if (e.selected == 0 || e.value_count == 0) continue;
        // The span ends at value_count, so unused slots of the array are not taken for allowed
        // values.
        const std::span<const std::int32_t> values(e.values.data(), static_cast<std::size_t>(e.value_count));
        if (const std::string why = formula_condition_unmeetable(main, {e.name, e.code, e.tolerant != 0, values}); !why.empty())
            items += "常用指标中" + refusal_reason(why) + "。";
    }
    for (std::int32_t r = 1; r <= selfzb_conds.count; ++r) {
        const tselfzbnode& row = selfzb_conds.row(r);
        if (const std::string why = formula_condition_unmeetable(main, {row.name, row.code, row.tolerant != 0, row.allowed()});
            !why.empty())
            items += item(main, why);
    }
    const auto groups = [&](condition_list list, const auto& table) {
        for (std::int32_t r = 1; r <= table.count; ++r) {
            const tselfcondnode& row = table.row(r);
            const std::string why =
                group_condition_unmeetable(list, {row.listed(), row.tolerant != 0, row.count_once != 0, row.allowed()});
            if (!why.empty()) items += item(list, why);
        }
    };
    groups(condition_list::number_groups, number_group_conds);
    groups(condition_list::tail_groups, tail_group_conds);
    const tfqgl_selfzb& extra = fqgl_selfzb1;
    // The extra_count test sits in the loop condition: in a game with two extra numbers, or none,
    // no row of this list is judged.
    for (std::int32_t r = 1; extra_count == 1 && r <= extra.count; ++r) {
        const tselfzbnode& row = extra.row(r);
        const std::string why = formula_condition_unmeetable(condition_list::extra_formulas,
                                                             {row.name, row.code, row.tolerant != 0, row.allowed()});
        if (!why.empty()) items += item(condition_list::extra_formulas, why);
    }
    return items;
}

std::string rows_removing_every_ticket(combination_builder& builder, const std::string& issue,
                                       const std::function<bool(std::uint64_t done, std::uint64_t total)>& go_on) {
    const report_conditions prepared(builder, false);
    if (!prepared.ok()) return {};
    std::string items;
    {
        // Declared before the restore guard and therefore destroyed after it: the history is whole
        // again before this guard ends.
        const cursor_guard keep(working_draw_data);
        // A failed cut returns before the restore guard exists, so RestoreWorkingHistory runs here
        // only after a cut that succeeded.
        if (!builder.CutHistoryAtIssue(issue)) return {};
        // the whole history back on every way out
        struct restore {
            combination_builder& b;
            ~restore() { b.RestoreWorkingHistory(); }
        } const whole{builder};
        if (working_draw_data.RecordCount() > 0) working_draw_data.Last();
        const std::int64_t all = counted_ticket_total();
        const std::int32_t common = regularzb_conds.count;
        const auto rows = static_cast<std::uint64_t>(common + selfzb_conds.count);
        // n counts the common rows first and the custom rows behind them: with 3 common rows, n =
        // 4 is custom row 1. count_eliminated_fast is given the same n.
        for (std::int32_t n = 1; n <= common + selfzb_conds.count; ++n) {
            if (go_on && !go_on(static_cast<std::uint64_t>(n - 1), rows)) return {};
            const tselfzbnode& row = n <= common ? regularzb_conds.row(n) : selfzb_conds.row(n - common);
            // The tolerant test comes first and spares such a row the costly count. Any other row
            // is named only when its count reaches the total of all tickets.
            if (row.tolerant != 0 || count_eliminated_fast(builder, n) < all) continue;
            std::string values;
            for (std::int32_t v : row.allowed()) {
                if (!values.empty()) values += ' ';
                values += std::to_string(v);
            }
            // A custom row named 和值 with the values 1 and 2 gives “自定义指标中“和值”取1 2，没有一注能满足。”.
            items += n <= common ? "常用指标" : "自定义指标";
            items += "中“";
            items += row.name.empty() ? row.code : row.name;
            items += "”取";
            items += values;
            items += "，没有一注能满足。";
        }
        // The last report has all rows counted; a no at this point still discards the items found.
        if (go_on && !go_on(rows, rows)) return {};
    }
    return items;
}

// Ticked rows count here even without values, unlike in unmeetable_listed_rows.
std::int32_t listed_condition_rows(const tloadzbinfo& common, const tfuncpart& advanced, bool with_extra_rows) {
    std::int32_t rows = selfzb_conds.count + number_group_conds.count + tail_group_conds.count;
    for (std::int32_t i = 0; i < common.count; ++i)
        if (common.entries[static_cast<std::size_t>(i)].selected != 0) ++rows;
    for (std::int32_t i = 0; i < advanced.count; ++i)
        if (advanced.rows[static_cast<std::size_t>(i)].selected != 0) ++rows;
    if (with_extra_rows) rows += fqgl_selfzb1.count + fqgl_selfzb2.count;
    return rows;
}

std::string issue_kept_in(const std::string& shown, const std::vector<std::string>& issues) {
    return std::ranges::find(issues, shown) != issues.end() ? shown : std::string(undrawn_issue_text);
}

std::string unmeetable_rows_message(setting_change why, const std::string& issue, const std::string& items) {
    const std::string at = "过滤期号“" + issue + "”";
    const std::string kept = "以下条件没有一注能满足，它们仍列在原处，常规过滤不会选出号码：";
    const std::string way = "可以改回原来的过滤期号，或者修改、删除这些条件。";
    switch (why) {
    case setting_change::issue_chosen: return "过滤期号改为“" + issue + "”后，" + kept + items + way;
    case setting_change::data_changed: return "开奖数据改变后，按" + at + "，" + kept + items + "可以修改或删除这些条件。";
    case setting_change::run_found_none:
        return "本次过滤共0注：按" + at + "，以下条件没有一注能满足：" + items + "修改或删除这些条件，或者改变过滤期号。";
    }
    return {};
}

std::string issue_moved_message(const std::string& was, const std::string& now) {
    return "开奖数据中已没有第" + was + "期，设置过滤期号已由“" + was + "”改为“" + now + "”，条件改按“" + now + "”判断。";
}

std::string conditions_cleared_message(std::int32_t rows, const std::string& what) {
    return what + "，rizu的" + std::to_string(rows) +
           "条过滤条件已全部清除。改变之前用“过滤操作”中的“保存条件”保存，就可以在改变之后用“载入条件”载回它们。";
}

}  // namespace luvaro
