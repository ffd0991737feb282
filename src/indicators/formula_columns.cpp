#include "indicators/formula_columns.h"

#include "data/data_globals.h"
#include "platform/errors.h"

namespace luvaro {

std::vector<std::int32_t> evaluate_column(const tbtreenode& root, std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> values;
    if (last < first) return values;
    if (first < 1 || last > working_draw_data.RecordCount()) throw range_error("公式求值的期数超出范围");
    cursor_guard keep(working_draw_data);
    values.reserve(static_cast<std::size_t>(last - first + 1));
    for (std::int32_t r = first; r <= last; ++r) {
        working_draw_data.SetRecNo(r);
        values.push_back(root.Evaluate());
    }
    return values;
}

}  // namespace luvaro
