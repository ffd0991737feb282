/*
 * Works out what the window charts show without drawing anything: which records fall in the
 * window, the value axis, the averages and the group separators. Record numbers are 1-based, and
 * both label lists start with a blank entry so that real labels begin at index 1.
 */
#include "analysis/window_charts.h"

#include <algorithm>

#include "analysis/occurrence_statistics.h"
#include "analysis/value_trends.h"
#include "data/text_routines.h"

namespace luvaro {

chart_draw_window picture_draw_window(std::int32_t record_count, std::int32_t cursor, std::int32_t c) {
    chart_draw_window w;
    if (record_count <= 0 || cursor < 1 || cursor > record_count) return w;
    w.first = cursor;
    // The window holds the cursor's draw plus up to c more: cursor 90, c 36 and 100 records give
    // 90..100, labelled at 93, 96 and 99. The sum is done in 64 bits so a large c cannot overflow.
    w.last = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{cursor} + std::max(c, 0), record_count));
    for (std::int64_t i = 1; i <= c / 3; ++i) {
        const std::int64_t r = cursor + 3 * i;
        if (r > record_count) break;
        w.labelled.push_back(static_cast<std::int32_t>(r));
    }
    return w;
}

average_value_axis average_axis(std::int32_t qz_from, std::int32_t qz_to) {
    average_value_axis a;
    const std::int64_t d = std::int64_t{qz_to} - qz_from;
    // Rounds up to a multiple of ten above d: a span of 25 gives 30, so the ten labels stand 3
    // apart and the top one, qz_from + 30, lies beyond qz_to.
    a.y_step2 = d < 10 ? 10 : static_cast<std::int32_t>((d / 10 + 1) * 10);
    a.y_step1 = d <= 200 ? 10 : a.y_step2;
    a.labels.emplace_back();
    if (d < 10) {
        for (std::int64_t i = 1; i <= d; ++i) a.labels.push_back(std::to_string(qz_from + i));
    } else {
        for (std::int64_t i = 1; i <= 10; ++i) a.labels.push_back(std::to_string(qz_from + (i * a.y_step2) / 10));
    }
    return a;
}

std::vector<std::array<std::int32_t, 5>> record_averages(int column, std::int32_t first, std::int32_t last) {
    if (last < first) return {};
    // nine draws before the first are enough for the widest average
    const std::int32_t from = std::max(first - 9, 1);
    const std::vector<std::int32_t> values = window_values(column, custom_window(from, last));
    const std::vector<std::array<std::int32_t, 5>> all = moving_averages(values);
    // Drops the lead-in rows: for first 20, from is 11 and the nine rows before 20 go. Near the
    // start from is 1, so fewer are dropped.
    return {all.begin() + (first - from), all.end()};
}

std::vector<std::string> distribution_axis_labels(const group_order& order) {
    std::vector<std::string> labels{std::string()};
    for (std::size_t k = 1; k < order.values.size(); ++k) labels.push_back(format_two_digits(order.values[k]));
    return labels;
}

std::vector<double> run_separator_heights(const group_order& order) {
    std::vector<double> out;
    std::int32_t s = 0;
    // The last run gets no separator: runs of 3, 2 and 4 give 2.5 and 4.5. Writing i + 1 < size
    // keeps an empty list from wrapping the unsigned size.
    for (std::size_t i = 0; i + 1 < order.runs.size(); ++i) {
        s += order.runs[i];
        out.push_back(s - 0.5);
    }
    return out;
}

}  // namespace luvaro
