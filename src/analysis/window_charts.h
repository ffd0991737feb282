#pragma once
// What the windowed picture pages of the indicator analysis view (均值走势图,
// 数据分布图, 田野走势图) share: the draws a window of c draws after the
// cursor shows and labels, the value axis of the moving-average chart, and the
// rows of the distribution chart's axis.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/distribution_charts.h"

namespace luvaro {

// The draws of a picture window: records first..last (first = the cursor,
// last = the cursor + c or the last record), and the records whose issues
// label the x axis: every third record after the first, at most c div 3,
// none past the last record. Empty (last < first) when there is no cursor.
struct chart_draw_window {
    std::int32_t first = 1;
    std::int32_t last = 0;
    std::vector<std::int32_t> labelled;
    bool operator==(const chart_draw_window&) const = default;
};
chart_draw_window picture_draw_window(std::int32_t record_count, std::int32_t cursor, std::int32_t c);

// The value axis of the moving-average chart for qz_from..qz_to, in tenths:
// y_step1 between small ticks, y_step2 between labelled ticks, and label i of
// labelled tick i (labels[0] unused).
struct average_value_axis {
    std::int32_t y_step1 = 10;
    std::int32_t y_step2 = 10;
    std::vector<std::string> labels;
    bool operator==(const average_value_axis&) const = default;
};
average_value_axis average_axis(std::int32_t qz_from, std::int32_t qz_to);

// The 2, 3, 4, 5 and 10-draw averages (tenths) at records first..last of the
// value column, each over the draws up to it from the whole history.
std::vector<std::array<std::int32_t, 5>> record_averages(int column, std::int32_t first, std::int32_t last);

// The distribution chart's value axis: label k of tick k is the value at
// position k + 1 of the order in two digits (labels[0] unused: the first
// value lies on the axis line).
std::vector<std::string> distribution_axis_labels(const group_order& order);

// The heights (in rows above the axis) of the dashed lines between the runs
// of the order: half a row above the last value of every run but the last.
std::vector<double> run_separator_heights(const group_order& order);

}  // namespace luvaro
