#pragma once
// 过滤助手, the data side: the value a dialog charts is computed for every
// record of the working history and written into the value column of the
// indicator analysis view, with the range of values the view is to show. The
// window side (showing the view, putting the cursor back) is
// show_filter_assistant in combination/ui/filter_assistant_view.h.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "analysis/value_column.h"

namespace luvaro {

// The value of a formula at every record (Tf_quickqz, Tf_xtqz), through the
// column evaluation. The range is the lowest .. the highest value met; when
// the two are equal, lowest .. lowest + position_count - 1; an empty history
// gives the empty range 0 .. -1. A code that does not compile is told as
// "公式有误" and gives nullopt, nothing written. An evaluation error raises
// (nothing written). The cursor stays where it was.
std::optional<value_range> formula_assistant_column(std::string_view code, int column);

// The numbers of one draw, positions 1..position_count.
using draw_numbers_value = std::function<std::int32_t(std::span<const std::int32_t> numbers)>;

// A count per draw (Tf_wsset, Tf_selfcond): value_of the draw's numbers at
// every record; the range is always 0 .. position_count. The cursor stays
// where it was.
value_range count_assistant_column(const draw_numbers_value& value_of, int column);

// The same for a count that also depends on the draws before each one: it is
// given the record number (1..RecordCount()) with the draw's numbers.
using record_numbers_value = std::function<std::int32_t(std::int32_t record, std::span<const std::int32_t> numbers)>;
value_range count_assistant_column_by_record(const record_numbers_value& value_of, int column);

}  // namespace luvaro
