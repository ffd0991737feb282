/*
 * Builds a chart's table in two passes: each item's formula is first compiled and evaluated over
 * the whole working history into one vector per item, then a heading row and one row per record
 * are put together from those vectors. Columns keep the order of items in both passes, so position
 * k names the same item everywhere. The first fault ends the call before a row exists.
 */
#include "trend/chart_export.h"

#include <exception>

#include "data/data_globals.h"
#include "indicators/attribute_kinds.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"

namespace luvaro {

std::expected<std::vector<std::vector<std::string>>, std::string> chart_export_rows(
    const std::vector<titem_data_info>& items, const feature_tables& tz) {
    const std::int32_t count = working_draw_data.RecordCount();
    std::vector<std::vector<std::int32_t>> values;
    values.reserve(items.size());
    // every column first: a fault writes nothing
    for (const titem_data_info& it : items) {
        std::string code = it.str_zb;
        attribute_formula(it.str_zb, it.tz_style, code);
        const formula_handle tree = formula_compiler.Compile(code);
        if (!tree) return std::unexpected(std::string("指标有误"));
        try {
            values.push_back(evaluate_column(*tree, 1, count));
        } catch (const std::exception&) {
            return std::unexpected(std::string("指标有误"));
        }
    }
    std::vector<std::vector<std::string>> rows;
    rows.reserve(static_cast<std::size_t>(count) + 1);
    std::vector<std::string>& head = rows.emplace_back();
    head.push_back("期号");
    for (const titem_data_info& it : items) {
        std::string feature;
        attribute_kind_name(it.tz_style, feature);
        // A tz_style above 0 whose name comes back empty still gets the caption.
        head.push_back(it.tz_style > 0 && !feature.empty() ? feature : it.str_caption);
    }
    for (std::int32_t r = 1; r <= count; ++r) {
        std::vector<std::string>& row = rows.emplace_back();
        row.push_back(std::to_string(working_draw_data.Record(r).fields[0]));
        for (std::size_t k = 0; k < items.size(); ++k) {
            // Records count from 1 and the vectors from 0, so record 1 reads index 0.
            const std::int32_t v = values[k][static_cast<std::size_t>(r - 1)];
            const std::uint8_t f = items[k].tz_style;
            // Both bounds are tested before tz is indexed; a feature value of -1 or 21 is written
            // as a number.
            if (f >= 1 && f <= feature_type_count && v >= 0 && v <= 20)
                row.push_back(tz[f].names[static_cast<std::size_t>(v)]);
            else
                row.push_back(std::to_string(v));
        }
    }
    return rows;
}

}  // namespace luvaro
