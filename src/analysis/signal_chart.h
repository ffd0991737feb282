#pragma once
// The figures of the signal chart page (信号图): the plotted series of each
// chart kind, the bead-road grid of runs of a signal, the default thresholds
// and what the page exports to the combination builder; and the painters of
// the line chart and of a grid cell, on the window-free canvas.
// Values come in record order (oldest first), read from the value column.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/picture_machinery.h"
#include "controls/canvas.h"
#include "data/collections.h"

namespace luvaro {

enum class signal_chart_kind { regular, tail, remainder, amplitude, omission, omission_amplitude };
enum class signal_type { updown, odd_even, prime_composite, big_small };

// x div 2 rounded up (toward zero for negatives, plus one when x is odd).
std::int32_t half_up(std::int32_t x);
// The 大小图 threshold a chart kind sets: the mid-range of from..to for 常规图,
// 5 for 尾数图, half of N - 1 for 除 N, half of the range for 振幅图, 20 for the
// omission charts.
std::int32_t default_threshold(signal_chart_kind kind, std::int32_t divisor, std::int32_t from, std::int32_t to);

// How many draws before each one its value was last drawn (the draws between,
// not counting either); all earlier draws when it was never drawn before.
// One pass.
std::vector<std::int32_t> omission_series(std::span<const std::int32_t> values);

// The plotted value of every draw for a chart kind (divisor for 除 N).
std::vector<std::int32_t> plotted_series(std::span<const std::int32_t> values, signal_chart_kind kind,
                                         std::int32_t divisor);

// The signal of a plotted value: 1 for 升 / 偶 / 合 / 小, 0 for 降 / 奇 / 质 / 大.
std::int32_t signal_of(signal_type type, std::int32_t previous, std::int32_t current, std::int32_t threshold);

// A column of the signal grid: the issue of its first cell and up to five
// signals from the top.
struct signal_column {
    std::int32_t issue = 0;
    std::vector<std::int32_t> cells;  // the signals (Qt reserves that word)
};

// The grid's columns 1..c (columns[0] is column 1; a column may stay empty
// when the first signal is 1). A run continues downwards and wraps into a new
// column after five cells; a new signal opens a new column.
std::vector<signal_column> signal_grid(std::span<const std::int32_t> plotted, std::span<const std::int32_t> issues,
                                       signal_type type, std::int32_t threshold);

// The text of a signal: "X" / "O" in symbols, else the word of the type.
std::string_view signal_text(signal_type type, std::int32_t signal, bool words);

// The formula and name a chart kind exports for a base formula and name.
struct exported_formula {
    std::string formula;
    std::string name;
};
exported_formula export_formula(signal_chart_kind kind, std::string_view base, std::string_view name,
                                std::string_view divisor);

// Filters of 过滤设置 over the values from..to: 升 keeps v > last, 降 v <= last;
// 奇数 / 偶数; 质数 / 合数 (1 counts as prime).
struct export_filters {
    std::optional<bool> up;    // true 升, false 降
    std::optional<bool> odd;   // true 奇数, false 偶数
    std::optional<bool> prime; // true 质数, false 合数
};
std::vector<std::int32_t> exported_values(std::int32_t from, std::int32_t to, std::int32_t last,
                                          const export_filters& filters);

// The largest bound 过滤设置 takes either way: four digits and a sign, as a
// range never asks for more values than a condition row holds.
inline constexpr std::int32_t export_bound_limit = 9999;

// What is wrong with the range 过滤设置 was given (each bound as typed, none
// when it is not a number): "取值范围不能为空" for a missing bound,
// "取值最小值不能大于最大值" for a from above the to; nothing for a good range.
std::optional<std::string> export_range_problem(std::optional<std::int32_t> from, std::optional<std::int32_t> to);

// The group 指标代码 offers to store in: the first one named last_group, else
// the first (0 also when there is none).
std::int32_t offered_group(const std::vector<tzbcollect_node>& groups, std::string_view last_group);

// 保存指标: the code, under its name (the code when the name is empty), added
// to groups[group]. Without that group, or when the group refuses it (full, or
// not a formula), the user is told and nothing is added; false then.
bool save_formula_in_group(std::vector<tzbcollect_node>& groups, std::int32_t group, std::string code,
                           std::string name);

// The chart's bottom axis and its paging scroll bar: points_per_page points
// shown at a time, x counted from 0, over a series of count points.
struct signal_chart_paging {
    std::int32_t points_per_page = 70;
    double axis_min = 0;
    double axis_max = 69;
    std::int32_t bar_min = 0;
    std::int32_t bar_max = 0;
    std::int32_t bar_position = 0;
    std::int32_t count = 0;

    // After a new series of n points: the newest page, one empty slot to the
    // right of the last point; a series that fits one page shows all of it
    // (0 .. n, likewise one empty slot) with the bar at 0..0.
    void show_newest(std::int32_t n);
    // The bar moved: the axis shows position .. position + points_per_page - 1.
    // The bar ends at the newest page (n - P + 1), so its end shows a full
    // page and never a lone point.
    void scroll_to(std::int32_t position);
    // A key moved the page: Home the oldest page, End the newest, the arrows
    // one point, the page keys a page less one point. Returns the new position.
    std::int32_t key(paging_key k);
    // Whether the whole series shows on one page.
    bool whole() const { return count <= points_per_page; }
    // 放大: five points fewer a page (a fifth fewer above 100 points), down to
    // five; 缩小: five more (a quarter more from 100 points on) up to the whole
    // series. The page keeps its right edge where the series allows. Each
    // returns false when it cannot go further (then nothing changes).
    bool zoom_in();
    bool zoom_out();

private:
    void set_points(std::int32_t p);
};

// What 缩小 says when the whole series of count points is shown already.
std::string whole_series_message(std::int32_t count);

// ---------------------------------------------------------------- the page's choices

// 除 N 余数图 divides by 2..20; 大小图's threshold is chosen from 1..1000.
inline constexpr std::int32_t signal_divisor_first = 2, signal_divisor_last = 20;
inline constexpr std::int32_t big_small_threshold_last = 1000;
// The tops "限制y轴最大值" offers, and the one it starts on.
inline constexpr std::array<std::int32_t, 23> value_axis_limits = {10,  20,  30,  40,  50,  60,  70,  80,
                                                                   90,  100, 150, 200, 250, 300, 350, 400,
                                                                   450, 500, 600, 700, 800, 900, 1000};
inline constexpr std::int32_t default_value_axis_limit = 50;

// ---------------------------------------------------------------- the chart

// What the chart paints: the points, their labels and the axes' ranges.
struct signal_chart_figure {
    std::vector<std::int32_t> values;
    std::vector<std::string> labels;
    double x_min = 0, x_max = 1;
    std::int32_t y_min = 0, y_max = 1;
    std::string title;
};

// A step of 1, 2 or 5 times a power of ten that cuts span into about parts
// (at least 1; parts below 1 count as 1).
std::int32_t nice_step(std::int64_t span, std::int32_t parts);

// The value axis of the points in view: their lowest and highest value (one
// apart at least); with a limit, the top is the limit (above the bottom).
std::pair<std::int32_t, std::int32_t> value_axis(const std::vector<std::int32_t>& values, bool limited,
                                                 std::int32_t limit);

// value_axis of the points of plotted whose index lies in x_min..x_max.
std::pair<std::int32_t, std::int32_t> value_axis_in_view(const std::vector<std::int32_t>& plotted, double x_min,
                                                         double x_max, bool limited, std::int32_t limit);

// "<view title><kind>的走势图", the kind as 常规图, 尾数图, 除N余数图, 振幅图,
// 遗漏图 or 遗漏振幅图 (N the divisor as the page shows it).
std::string signal_chart_title(std::string_view view_title, signal_chart_kind kind, std::string_view divisor);

// The label under each point: its issue, "预测区" for the forecast placeholder.
std::vector<std::string> signal_chart_labels(std::span<const std::int32_t> issues);

// The value axis of a line chart whose values y_min..y_max run from the plot's
// bottom up to top: a tick and label at each multiple of a nice step, dotted
// grid lines when the applied look has them, then the two axis lines.
void paint_value_axis(canvas& c, const rect_i& plot, std::int32_t top, std::int32_t y_min, std::int32_t y_max,
                      std::int32_t text_h);

// Paints the chart into the canvas in the applied chart look; the plot rectangle.
rect_i paint_signal_chart(canvas& c, const signal_chart_figure& figure);

// The crosshair that follows the mouse: every other pixel of column x from
// plot.top and of row y from plot.left, up to the plot's far edges, inverted;
// drawn twice it is gone. Pixels outside the picture are left alone.
void xor_crosshair(const pixel_view& picture, rect_i plot, std::int32_t x, std::int32_t y);

// ---------------------------------------------------------------- the grid

// The text of grid cell (column, row): row 0 the issue of column c (1-based
// into columns; empty for an empty column), rows 1..5 its signals; empty
// outside the columns, in column 0 and below a column's last signal.
std::string signal_grid_text(const std::vector<signal_column>& columns, signal_type type, bool words,
                             std::int32_t column, std::int32_t row);

// Paints a grid cell holding text: the fixed row and column in green, the
// issues in black, 降 / 奇 / 质 / 大 and "O" in bold red, the rest in bold blue.
void paint_signal_grid_cell(canvas& c, std::int32_t column, std::int32_t row, rect_i cell, const std::string& text);

}  // namespace luvaro
