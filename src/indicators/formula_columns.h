#pragma once
// A compiled formula over a stretch of periods in one call: what the trend
// windows, statistics and searches ask for instead of moving the cursor and
// evaluating once per period themselves.
#include <cstdint>
#include <vector>

#include "indicators/formula_nodes.h"

namespace luvaro {

// The values of root at records first..last (1-based, inclusive) of
// working_draw_data, in record order: element k is the value at record
// first + k, exactly what evaluate_formula gives with the cursor there. An
// empty range (last < first) gives no values; a record outside
// 1..RecordCount() is a range error. A fault raises the error the per-period
// evaluation raises at the earliest failing record. The cursor stands where it
// stood before, on every path.
std::vector<std::int32_t> evaluate_column(const tbtreenode& root, std::int32_t first, std::int32_t last);

}  // namespace luvaro
