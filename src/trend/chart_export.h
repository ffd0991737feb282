#pragma once
// 导出数据至Excel: the sheet "指标数据" of a vertical trend chart's items as
// rows of text cells, ready for a workbook writer.
#include <expected>
#include <string>
#include <vector>

#include "indicators/item_data_info.h"
#include "trend/trend_frame.h"

namespace luvaro {

inline constexpr const char* chart_export_sheet = "指标数据";

// Row 0: "期号" then per item its feature's name when it has a feature
// (tz_style 1..11), else its caption. Then one row per record of the working
// history: the issue as decimal text (the forecast record keeps its issue
// 2111111111), then per item its value at that record, as the value's name
// in tz for a feature (values 0..20), else as decimal text. Every formula is
// compiled before any row is made: one that does not compile, or fails on
// a record, gives "指标有误" and no table.
std::expected<std::vector<std::vector<std::string>>, std::string> chart_export_rows(
    const std::vector<titem_data_info>& items, const feature_tables& tz);

}  // namespace luvaro
