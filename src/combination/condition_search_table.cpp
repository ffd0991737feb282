/*
 * Moves condition search results between three forms: the found_condition list, the 1-based rows
 * of a tselfzb table, and the builder's formula condition lists. store_search_rows and search_rows
 * are each other's counterpart and carry the name, the code and the allowed values. Tolerance is
 * not part of a found row, so it is stored as 0 and comes in as an argument on export.
 * export_search_rows first checks room for the whole batch and then passes the rows one by one
 * through the door.
 */
#include "combination/condition_search_table.h"

#include <algorithm>

#include "combination/combination_globals.h"
#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/notifier.h"

namespace luvaro {


void store_search_rows(tselfzb& table, std::span<const found_condition> rows) {
    // Both checks run over the whole input before the first row is written, so a throw leaves the
    // table as it was.
    if (rows.size() > static_cast<std::size_t>(tselfzb::capacity)) throw range_error("搜索出的条件超过 " + std::to_string(tselfzb::capacity) + " 个");
    for (const found_condition& row : rows)
        if (row.values.size() > static_cast<std::size_t>(max_condition_values))
            throw range_error("搜索出的条件“" + row.name + "”的取值超过 " + std::to_string(max_condition_values) + " 个");
    std::int32_t i = 0;
    for (const found_condition& row : rows) {
        tselfzbnode& r = table.row(++i);
        r.name = row.name;
        r.code = row.code;
        // The compiled form belongs to the code that stood in this row before, so it must go when
        // the code is replaced.
        r.compiled.reset();
        r.interpreted = 0;
        r.tolerant = 0;
        std::ranges::copy(row.values, r.values.begin());
        r.value_count = static_cast<std::int32_t>(row.values.size());
    }
    table.count = i;
}

std::vector<found_condition> search_rows(const tselfzb& table) {
    std::vector<found_condition> rows;
    for (std::int32_t i = 1; i <= table.count; ++i) {
        const tselfzbnode& r = table.row(i);
        rows.push_back({r.name, r.code, {r.allowed().begin(), r.allowed().end()}});
    }
    return rows;
}

bool export_search_rows(condition_list list, std::span<const found_condition> rows, bool tolerant) {
    if (rows.empty()) {
        notify("右上角列表中没有可导出的条件。");
        return false;
    }
    const std::int32_t capacity = list == condition_list::main_formulas ? tselfzb::capacity : tfqgl_selfzb::capacity;
    const std::int32_t count = list == condition_list::main_formulas ? selfzb_conds.count
                                                                      : (extra_count == 2 ? fqgl_selfzb2 : fqgl_selfzb1).count;
    // With a capacity of 1000 and 990 rows present, room is 10: a batch of 10 goes on, one of 11
    // is turned down whole.
    const auto room = static_cast<std::size_t>(capacity - count);
    if (rows.size() > room) {
        // Half an export would leave the builder with conditions the user did
        // not choose as a whole.
        notify("要导出的条件共" + std::to_string(rows.size()) + "个，而rizu中最多还能添加" + std::to_string(room) +
               "个自定义指标条件，没有导出任何条件。请先减少条件或清除rizu中的自定义指标条件。");
        return false;
    }
    // each row through the filter's door; one it refuses is named and left out
    std::int32_t taken = 0;
    for (const found_condition& row : rows)
        if (take_formula_condition_quietly(list, {row.name, row.code, tolerant, row.values})) ++taken;
    return taken > 0;
}

}  // namespace luvaro
