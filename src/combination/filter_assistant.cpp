/*
 * Fills a value column with one number per record of the working history and returns the range to
 * show. A formula is compiled and evaluated over all records, while a count comes from a callback
 * that is handed each draw's numbers. Both gather every value before writing, so an exception on
 * the way leaves the column unwritten.
 */
#include "combination/filter_assistant.h"

#include <algorithm>
#include <vector>

#include "data/data_globals.h"
#include "indicators/formula_columns.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "platform/notifier.h"

namespace luvaro {

std::optional<value_range> formula_assistant_column(std::string_view code, int column) {
    const formula_handle tree = formula_compiler.Compile(code);
    if (!tree) {
        notify("公式有误");
        return std::nullopt;
    }
    const std::vector<std::int32_t> values = evaluate_column(*tree, 1, working_draw_data.RecordCount());
    write_value_column(column, values);
    return series_range(values).value_or(value_range{0, -1});
}

value_range count_assistant_column(const draw_numbers_value& value_of, int column) {
    // The wrapper holds value_of by reference, which is enough because it is only called before
    // this function returns.
    return count_assistant_column_by_record(
        [&value_of](std::int32_t, std::span<const std::int32_t> numbers) { return value_of(numbers); }, column);
}

value_range count_assistant_column_by_record(const record_numbers_value& value_of, int column) {
    const std::int32_t count = working_draw_data.RecordCount();
    // Field 0 is the issue, so at most draw_field_count - 1 numbers follow it.
    const int P = std::clamp(position_count, 0, draw_field_count - 1);
    std::vector<std::int32_t> values;
    values.reserve(static_cast<std::size_t>(count));
    for (std::int32_t r = 1; r <= count; ++r) {
        const draw_record& d = working_draw_data.Record(r);
        values.push_back(value_of(r, std::span<const std::int32_t>(d.fields.data() + 1, static_cast<std::size_t>(P))));
    }
    write_value_column(column, values);
    return value_range{0, position_count};
}

}  // namespace luvaro
