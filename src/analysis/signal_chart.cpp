/*
 * Derives a plotted series from raw values, sorts it into two-way signals laid out in a grid, and
 * paints the chart and the grid cells. signal_chart_paging keeps the page size, the bar range and
 * the visible axis in step: the size is set first, because scrolling clamps to the range that
 * follows from it. The chart painter returns its plot rectangle, the area xor_crosshair takes. The
 * export functions turn a chart's settings into a formula and a filtered list of values.
 */
#include "analysis/signal_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "analysis/custom_groups.h"
#include "analysis/value_column.h"
#include "controls/chart_painters.h"
#include "indicators/builtin_indicators.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "shell/shell_globals.h"

namespace luvaro {

std::int32_t half_up(std::int32_t x) { return x / 2 + (x % 2 != 0 ? 1 : 0); }

// For 1 to 33 the regular chart starts at half_up(34) = 17 and the amplitude chart at half_up(32)
// = 16. A divisor of 8 gives half_up(7) = 4, the odd half being rounded up.
std::int32_t default_threshold(signal_chart_kind kind, std::int32_t divisor, std::int32_t from, std::int32_t to) {
    switch (kind) {
        case signal_chart_kind::regular: return half_up(from + to);
        case signal_chart_kind::tail: return 5;
        case signal_chart_kind::remainder: return half_up(divisor - 1);
        case signal_chart_kind::amplitude: return half_up(to - from);
        case signal_chart_kind::omission:
        case signal_chart_kind::omission_amplitude: return 20;
    }
    return 0;
}

std::vector<std::int32_t> omission_series(std::span<const std::int32_t> values) {
    std::vector<std::int32_t> out(values.size());
    std::unordered_map<std::int32_t, std::int32_t> last_seen;  // value -> index of its latest draw
    for (std::size_t i = 0; i < values.size(); ++i) {
        // try_emplace leaves an existing entry untouched, so it->second still holds the previous
        // index while the gap is computed and is overwritten only afterwards. A first appearance
        // gets the number of draws before it: 5, 1, 5, 5 gives 0, 1, 1, 0.
        const auto [it, fresh] = last_seen.try_emplace(values[i], static_cast<std::int32_t>(i));
        out[i] = fresh ? static_cast<std::int32_t>(i) : static_cast<std::int32_t>(i) - it->second - 1;
        it->second = static_cast<std::int32_t>(i);
    }
    return out;
}

std::vector<std::int32_t> plotted_series(std::span<const std::int32_t> values, signal_chart_kind kind,
                                         std::int32_t divisor) {
    std::vector<std::int32_t> out(values.size());
    // Starts from 0, so the first amplitude is the size of the first value itself: 4, 9, 7 gives
    // 4, 5, 2. The difference is taken in 64 bits because two 32-bit values can lie further apart
    // than 32 bits hold.
    auto amplitude = [&out](std::span<const std::int32_t> s) {
        std::int64_t previous = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            out[i] = static_cast<std::int32_t>(std::llabs(static_cast<std::int64_t>(s[i]) - previous));
            previous = s[i];
        }
    };
    switch (kind) {
        case signal_chart_kind::regular: std::copy(values.begin(), values.end(), out.begin()); break;
        case signal_chart_kind::tail:
            for (std::size_t i = 0; i < values.size(); ++i) out[i] = values[i] % 10;
            break;
        case signal_chart_kind::remainder:
            // An integer remainder by zero is undefined, so it is refused before the loop, even
            // for an empty series.
            if (divisor == 0) throw range_error("除数无效");
            for (std::size_t i = 0; i < values.size(); ++i) out[i] = values[i] % divisor;
            break;
        case signal_chart_kind::amplitude: amplitude(values); break;
        case signal_chart_kind::omission: out = omission_series(values); break;
        case signal_chart_kind::omission_amplitude: {
            const std::vector<std::int32_t> om = omission_series(values);
            amplitude(om);
            break;
        }
    }
    return out;
}

// previous matters for updown alone, where an equal value counts as 0. threshold matters for
// big_small alone, where a value equal to it gives 0.
std::int32_t signal_of(signal_type type, std::int32_t previous, std::int32_t current, std::int32_t threshold) {
    switch (type) {
        case signal_type::updown: return previous < current ? 1 : 0;
        case signal_type::odd_even: return current % 2 != 1 ? 1 : 0;
        case signal_type::prime_composite: return is_prime(current) ? 0 : 1;
        case signal_type::big_small: return current < threshold ? 1 : 0;
    }
    return 0;
}

// Fills columns from the top and opens a new one when the signal changes or five rows are full.
// Signals 0 0 1 1 1 1 1 1 put two cells in column 1, five in column 2 and one in column 3.
std::vector<signal_column> signal_grid(std::span<const std::int32_t> plotted, std::span<const std::int32_t> issues,
                                       signal_type type, std::int32_t threshold) {
    std::vector<signal_column> columns;
    if (plotted.empty()) return columns;
    columns.emplace_back();  // column 1
    std::int32_t previous = plotted[0];
    // The run starts as 0, so a series that opens with signal 1 begins in column 2 and leaves
    // column 1 without cells. signal_grid_text shows such a column as blank.
    std::int32_t run = 0;
    std::int32_t row = 0;
    for (std::size_t i = 0; i < plotted.size(); ++i) {
        const std::int32_t s = signal_of(type, previous, plotted[i], threshold);
        if (s == run) {
            if (++row > 5) {
                columns.emplace_back();
                row = 1;
            }
        } else {
            columns.emplace_back();
            row = 1;
            run = s;
        }
        // The draw in a column's top cell gives the column its issue. If issues is shorter than
        // plotted, later columns keep their initial issue.
        if (row == 1 && i < issues.size()) columns.back().issue = issues[i];
        columns.back().cells.push_back(s);
        previous = plotted[i];
    }
    return columns;
}

std::string_view signal_text(signal_type type, std::int32_t signal, bool words) {
    if (!words) return signal == 1 ? "X" : "O";
    switch (type) {
        case signal_type::updown: return signal == 1 ? "升" : "降";
        case signal_type::odd_even: return signal == 1 ? "偶" : "奇";
        case signal_type::prime_composite: return signal == 1 ? "合" : "质";
        case signal_type::big_small: return signal == 1 ? "小" : "大";
    }
    return "";
}

// The brackets hold the base together: a+b with the tail kind becomes (a+b)%10, where under the
// usual precedence a+b%10 would take the remainder of b alone.
exported_formula export_formula(signal_chart_kind kind, std::string_view base, std::string_view name,
                                std::string_view divisor) {
    const std::string b(base);
    const std::string n(name);
    switch (kind) {
        case signal_chart_kind::regular: return {b, n};
        case signal_chart_kind::amplitude: return {"zf(" + b + ")", n + "振幅"};
        case signal_chart_kind::omission: return {"ylz(" + b + ")", n + "遗漏"};
        case signal_chart_kind::omission_amplitude: return {"zf(ylz(" + b + "))", n + "遗漏振幅"};
        case signal_chart_kind::tail: return {"(" + b + ")%10", n + "尾数"};
        case signal_chart_kind::remainder: {
            std::string_view d = divisor;
            while (!d.empty() && d.front() == ' ') d.remove_prefix(1);
            while (!d.empty() && d.back() == ' ') d.remove_suffix(1);
            return {"(" + b + ")%" + std::string(d), n + "除" + std::string(d) + "余数"};
        }
    }
    return {b, n};
}

std::vector<std::int32_t> exported_values(std::int32_t from, std::int32_t to, std::int32_t last,
                                          const export_filters& f) {
    std::vector<std::int32_t> out;
    // A 64-bit counter can step past a to of INT32_MAX and end the loop; a 32-bit one would
    // overflow.
    for (std::int64_t w = from; w <= to; ++w) {
        const std::int32_t v = static_cast<std::int32_t>(w);
        // An unset filter admits any value, and those that are set must all hold. For 1 to 10 with
        // last 4, up true and odd true, the result is 5, 7, 9. With up false, values up to and
        // including last stay.
        if (f.up && (*f.up ? !(v > last) : !(v <= last))) continue;
        if (f.odd && (*f.odd != (v % 2 != 0))) continue;
        if (f.prime && (*f.prime != is_prime(v))) continue;
        out.push_back(v);
    }
    return out;
}

void signal_chart_paging::show_newest(std::int32_t n) {
    // count comes first because set_points derives bar_max from it, and scroll_to then needs that
    // bar_max.
    count = std::max(n, 0);
    set_points(points_per_page);
    scroll_to(bar_max);
}

// Callers may pass a position outside the bar range, even a negative one, as it is clamped here.
// Position 71 with 30 points per page shows 71 to 100.
void signal_chart_paging::scroll_to(std::int32_t position) {
    bar_position = std::clamp(position, bar_min, bar_max);
    if (whole()) {
        axis_min = 0;
        axis_max = std::max(count, 1);
        return;
    }
    axis_min = bar_position;
    axis_max = static_cast<double>(bar_position) + points_per_page - 1;
}

// Changes just the page size and the bar range; bar_position and the axis keep their old values
// until scroll_to runs. 100 points at 30 per page give bar_max 71.
void signal_chart_paging::set_points(std::int32_t p) {
    points_per_page = std::max(p, 1);
    bar_min = 0;
    bar_max = whole() ? 0 : count - points_per_page + 1;
}

std::int32_t signal_chart_paging::key(paging_key k) {
    // A page key moves one point less than the page holds, so neighbouring pages share a point:
    // with 30 points, position 0 goes to 29.
    const std::int32_t page = std::max(points_per_page - 1, 1);
    switch (k) {
        case paging_key::home: scroll_to(bar_min); break;
        case paging_key::end: scroll_to(bar_max); break;
        case paging_key::left: scroll_to(bar_position - 1); break;
        case paging_key::right: scroll_to(bar_position + 1); break;
        case paging_key::page_left: scroll_to(bar_position - page); break;
        case paging_key::page_right: scroll_to(bar_position + page); break;
    }
    return bar_position;
}

namespace {

constexpr std::int32_t fewest_points = 5;
constexpr std::int32_t step_points = 5;
constexpr std::int32_t steady_steps_up_to = 100;

// A fraction of p, in whole steps of five and at least one step.
std::int32_t stepped(std::int32_t p, std::int32_t divisor) {
    // Dividing and multiplying by step_points rounds down to a multiple of it: 130 / 5 = 26
    // becomes 25.
    return std::max(p / divisor / step_points * step_points, step_points);
}

}  // namespace

bool signal_chart_paging::zoom_in() {
    if (whole() && count <= fewest_points) return false;
    // from a whole view the page starts as large as the series
    const std::int32_t from = whole() ? count : points_per_page;
    const std::int32_t to = from - (from <= steady_steps_up_to ? step_points : stepped(from, 5));
    if (to < fewest_points) return false;
    const double right = axis_max;
    set_points(to);
    // Keeps the right edge in place: 71 to 100 cut to 25 points scrolls to 100 - 25 + 1 = 76,
    // which still ends at 100.
    scroll_to(static_cast<std::int32_t>(right) - to + 1);
    return true;
}

bool signal_chart_paging::zoom_out() {
    if (whole()) return false;
    const std::int32_t p = points_per_page;
    // A size of exactly 100 takes the larger step here but the small one in zoom_in, so the two
    // mirror each other: 95, 100, 125 going out and the same sizes coming back.
    const std::int32_t to = std::min(p + (p < steady_steps_up_to ? step_points : stepped(p, 4)), count);
    const double right = axis_max;
    set_points(to);
    // Near the start this can be negative: 0 to 29 widened to 35 points gives -5, which scroll_to
    // raises to 0, so the right edge moves to 34.
    scroll_to(static_cast<std::int32_t>(right) - to + 1);
    return true;
}

std::string whole_series_message(std::int32_t count) {
    return "图中已显示全部" + std::to_string(count) + "个数据，不能再缩小。";
}

std::optional<std::string> export_range_problem(std::optional<std::int32_t> from, std::optional<std::int32_t> to) {
    if (!from || !to) return "取值范围不能为空";
    if (*from > *to) return "取值最小值不能大于最大值";
    return std::nullopt;
}

// Duplicate names resolve to the first group. Without a match the result is 0, even for an empty
// list, where save_formula_in_group then refuses it.
std::int32_t offered_group(const std::vector<tzbcollect_node>& groups, std::string_view last_group) {
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i].name == last_group) return static_cast<std::int32_t>(i);
    return 0;
}

bool save_formula_in_group(std::vector<tzbcollect_node>& groups, std::int32_t group, std::string code,
                           std::string name) {
    if (group < 0 || group >= static_cast<std::int32_t>(groups.size())) {
        notify("没有可保存指标的自定义分组，请先在指标管理中添加分组。");
        return false;
    }
    // a full group is told and keeps its entries
    return add_group_entry(groups[static_cast<std::size_t>(group)], std::move(code), std::move(name));
}

// ---------------------------------------------------------------- the chart

std::int32_t nice_step(std::int64_t span, std::int32_t parts) {
    // The lower limit of 1 keeps the step positive. A span of 130 in 4 parts gives raw 32 and
    // power 10, and the first of 10, 20, 50 and 100 that is not below 32 is 50.
    const std::int64_t raw = std::max<std::int64_t>(span / std::max(parts, 1), 1);
    std::int64_t power = 1;
    while (power * 10 <= raw) power *= 10;
    for (const std::int64_t m : {1, 2, 5, 10})
        if (m * power >= raw) return static_cast<std::int32_t>(std::min<std::int64_t>(m * power, INT32_MAX));
    return static_cast<std::int32_t>(std::min<std::int64_t>(10 * power, INT32_MAX));
}

std::pair<std::int32_t, std::int32_t> value_axis(const std::vector<std::int32_t>& values, bool limited,
                                                 std::int32_t limit) {
    std::int32_t lo = 0, hi = 1;
    if (!values.empty()) {
        const auto [a, b] = std::minmax_element(values.begin(), values.end());
        lo = *a;
        hi = *b;
    }
    if (limited) hi = limit;
    // Widens an empty span by one: values that are all 7 give 7 to 8, and so does a limit of 5
    // with a lowest value of 7. At INT32_MAX there is no room, so both ends stay equal and the
    // painters' minimum span of 1 prevents a division by zero.
    if (hi <= lo) hi = lo == INT32_MAX ? lo : lo + 1;
    return {lo, hi};
}

std::pair<std::int32_t, std::int32_t> value_axis_in_view(const std::vector<std::int32_t>& plotted, double x_min,
                                                         double x_max, bool limited, std::int32_t limit) {
    const auto n = static_cast<std::int64_t>(plotted.size());
    // first and last form a half-open index range. For 100 values and an axis of 71 to 100 they
    // are 71 and 100, which takes indices 71 to 99. Clamping last from first upwards keeps the
    // range from inverting when the axis lies outside the series.
    const std::int64_t first = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::ceil(x_min)), 0, n);
    const std::int64_t last = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(x_max)) + 1, first, n);
    const std::vector<std::int32_t> shown(plotted.begin() + first, plotted.begin() + last);
    return value_axis(shown, limited, limit);
}

std::string signal_chart_title(std::string_view view_title, signal_chart_kind kind, std::string_view divisor) {
    // The kind's numeric value is the index, so the entries must keep the order of the enum. The
    // remainder kind builds its name from the divisor instead.
    static const char* const kind_names[] = {"常规图", "尾数图", "", "振幅图", "遗漏图", "遗漏振幅图"};
    const std::string kind_name = kind == signal_chart_kind::remainder ? "除" + std::string(divisor) + "余数图"
                                                                       : std::string(kind_names[static_cast<int>(kind)]);
    return std::string(view_title) + kind_name + "的走势图";
}

std::vector<std::string> signal_chart_labels(std::span<const std::int32_t> issues) {
    std::vector<std::string> out;
    out.reserve(issues.size());
    for (const std::int32_t issue : issues) out.push_back(issue_label(issue));
    return out;
}

// y_min falls on plot.bottom and y_max on top, which may lie below plot.top to leave headroom.
// paint_signal_chart repeats this mapping for its points, so a change in one must be made in both
// or the points no longer match the ticks.
void paint_value_axis(canvas& c, const rect_i& plot, std::int32_t top, std::int32_t y_min, std::int32_t y_max,
                      std::int32_t text_h) {
    const std::int64_t y_span = std::max<std::int64_t>(std::int64_t(y_max) - y_min, 1);
    const auto py = [&](std::int64_t v) {
        return plot.bottom - static_cast<std::int32_t>((std::int64_t(plot.bottom - top) * (v - y_min)) / y_span);
    };
    const std::int32_t step = nice_step(y_span, std::max((plot.bottom - top) / 30, 1));
    // the first multiple of step at or above y_min (division truncates towards 0)
    const std::int64_t first_tick = (std::int64_t(y_min) + step - 1 - (y_min < 0 ? step - 1 : 0)) / step * step;
    std::vector<axis_label> up;
    for (std::int64_t v = first_tick; v <= y_max; v += step) {
        if (v < y_min) continue;
        const std::int32_t y = py(v);
        if (applied_chart_look.grid_lines) {
            c.pen = {rgb(210, 210, 210), 1, pen_dot};
            c.line(plot.left, y, plot.right, y);
        }
        c.pen = {colour_black, 1, pen_solid};
        c.line(plot.left - 4, y, plot.left, y);
        std::string t = std::to_string(v);
        up.push_back({plot.left - 6 - c.text_width(t), y - text_h / 2, std::move(t)});
    }
    draw_axis_labels(c, up);
    c.pen = {colour_black, 1, pen_solid};
    c.line(plot.left, plot.top, plot.left, plot.bottom);
    c.line(plot.left, plot.bottom, plot.right + 1, plot.bottom);
}

// Paints in layers, later ones over earlier ones, and changes the font, pen and brush of the
// canvas as it goes. f.labels needs an entry for the index of any value in view.
rect_i paint_signal_chart(canvas& c, const signal_chart_figure& f) {
    const chart_look& look = applied_chart_look;
    c.font = {};
    c.font.name = "SimSun";
    c.font.size = 9;
    const std::int32_t text_h = std::max(c.text_height("0"), 10);
    const rect_i plot{56, 2 * text_h + 12, std::max(c.width() - 24, 80), std::max(c.height() - 2 * text_h - 10, 60)};
    c.text_out((plot.left + plot.right) / 2 - c.text_width(f.title) / 2, 6, f.title);

    // The minimum of 1 avoids a division by zero. 500 pixels over a span of 100 give 5 pixels per
    // index, so with x_min 0 index 20 lies 100 pixels right of plot.left.
    const double x_span = std::max(f.x_max - f.x_min, 1.0);
    const double px_per_x = (plot.right - plot.left) / x_span;
    const auto px = [&](double x) { return plot.left + static_cast<std::int32_t>(std::lround((x - f.x_min) * px_per_x)); };
    const std::int64_t y_span = std::max<std::int64_t>(std::int64_t(f.y_max) - f.y_min, 1);
    // room above the highest point for its mark
    const std::int32_t top = plot.top + text_h + 4;
    const auto py = [&](std::int64_t v) {
        return plot.bottom - static_cast<std::int32_t>((std::int64_t(plot.bottom - top) * (v - f.y_min)) / y_span);
    };

    paint_value_axis(c, plot, top, f.y_min, f.y_max, text_h);

    const auto n = static_cast<std::int64_t>(f.values.size());
    // The axis can reach past the series, as 71 to 100 does for 100 values, so the indices are cut
    // to existing ones. An empty series gives last = -1, and nothing is drawn beyond title and
    // axes.
    const std::int64_t first = std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(f.x_min)), 0);
    const std::int64_t last = std::min<std::int64_t>(static_cast<std::int64_t>(std::floor(f.x_max)), n - 1);
    // issue labels under the axis, as many as fit side by side
    if (first <= last) {
        const std::int32_t label_w = c.text_width("2111111111") + 8;
        // With 5 pixels per index and a label_w of 68 this is ceil(13.6) = 14, so every 14th index
        // from the first visible one gets a tick and a label.
        const std::int64_t every = std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(label_w / std::max(px_per_x, 0.01))), 1);
        std::vector<axis_label> along;
        for (std::int64_t i = first; i <= last; ++i) {
            if ((i - first) % every != 0) continue;
            const std::int32_t x = px(static_cast<double>(i));
            c.line(x, plot.bottom, x, plot.bottom + 4);
            const std::string& label = f.labels[static_cast<std::size_t>(i)];
            along.push_back({x - c.text_width(label) / 2, plot.bottom + 6, label});
        }
        draw_axis_labels(c, along);
    }
    // the series: line first, then the points and their marks over it
    const std::int32_t line_width = std::max(look.line_width, 1);
    for (std::int64_t i = std::max<std::int64_t>(first, 1); i <= last; ++i) {
        // A segment needs both ends in view, so the first visible point is not joined to the one
        // before it.
        if (i - 1 < first) continue;
        c.pen = {look.line_colour, line_width, pen_solid};
        c.line(px(static_cast<double>(i - 1)), py(f.values[static_cast<std::size_t>(i - 1)]), px(static_cast<double>(i)),
               py(f.values[static_cast<std::size_t>(i)]));
    }
    const std::int32_t rw = std::max(look.point_width, 2) / 2 + 1, rh = std::max(look.point_height, 2) / 2 + 1;
    // The marks are measured in the loop below, so their size has to be set before it and stay
    // until they are drawn; afterwards it goes back to 9.
    c.font.size = std::clamp(look.mark_font_size - 1, 6, 20);
    std::vector<axis_label> marks;
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int32_t x = px(static_cast<double>(i));
        const std::int32_t y = py(f.values[static_cast<std::size_t>(i)]);
        if (look.points) {
            c.brush = {look.point_colour, brush_solid};
            c.pen = look.point_border ? canvas::pen_state{look.point_border_colour, std::max(look.point_border_width, 1), pen_solid}
                                      : canvas::pen_state{look.point_colour, 1, pen_solid};
            c.ellipse(x - rw, y - rh, x + rw + 1, y + rh + 1);
        }
        if (look.marks) {
            std::string t = std::to_string(f.values[static_cast<std::size_t>(i)]);
            marks.push_back({x - c.text_width(t) / 2, y - rh - c.text_height(t) - 1, std::move(t)});
        }
    }
    // the values over the points, as many as stand apart
    c.brush = {colour_white, brush_clear};
    c.font.colour = look.mark_font_colour;
    draw_axis_labels(c, marks);
    c.font.colour = colour_black;
    c.font.size = 9;
    c.brush = {colour_white, brush_solid};
    // the draw to be predicted: a dashed green column around its point
    if (n > 0 && f.labels.back() == "预测区" && n - 1 >= first && n - 1 <= last) {
        const std::int32_t x = px(static_cast<double>(n - 1));
        // Half an index step to either side, but at least 2 pixels so that the column keeps a
        // width when points are dense.
        const std::int32_t half = std::max(static_cast<std::int32_t>(px_per_x / 2), 2);
        c.pen = {rgb(0, 128, 0), 1, pen_dash};
        c.brush = {colour_white, brush_clear};
        c.rectangle(x - half, plot.top + 5, x + half, plot.bottom - 5);
        c.pen = {colour_black, 1, pen_solid};
        c.brush = {colour_white, brush_solid};
    }
    return plot;
}

namespace {

// Flips the low 24 bits of every second pixel. Repeating the call with the same arguments restores
// the picture; a different from could shift the dots and leave both sets behind. Pixels outside
// the picture are skipped.
void xor_dotted(const pixel_view& picture, bool vertical, std::int32_t at, std::int32_t from, std::int32_t to) {
    for (std::int32_t i = from; i < to; i += 2) {
        const std::int32_t x = vertical ? at : i, y = vertical ? i : at;
        if (picture.contains(x, y)) picture.at(x, y) ^= 0x00FFFFFFu;
    }
}

}  // namespace

void xor_crosshair(const pixel_view& picture, rect_i plot, std::int32_t x, std::int32_t y) {
    xor_dotted(picture, true, x, plot.top, plot.bottom);
    xor_dotted(picture, false, y, plot.left, plot.right);
}

// ---------------------------------------------------------------- the grid

std::string signal_grid_text(const std::vector<signal_column>& columns, signal_type type, bool words,
                             std::int32_t column, std::int32_t row) {
    // Signal columns count from 1, so column 0 gives no text. Row 0 is the issue heading and rows
    // 1 to 5 are the cells from the top.
    if (column < 1 || column > static_cast<std::int32_t>(columns.size()) || row < 0 || row > 5) return {};
    const signal_column& col = columns[static_cast<std::size_t>(column - 1)];
    if (row == 0) return col.cells.empty() ? std::string() : std::to_string(col.issue);
    if (row > static_cast<std::int32_t>(col.cells.size())) return {};
    return std::string(signal_text(type, col.cells[static_cast<std::size_t>(row - 1)], words));
}

void paint_signal_grid_cell(canvas& c, std::int32_t column, std::int32_t row, rect_i cell, const std::string& text) {
    static constexpr colour_t fixed_colour = rgb(148, 226, 197);
    const bool fixed = row == 0 || column == 0;
    c.fill_rect(cell, fixed ? fixed_colour : colour_white);
    if (text.empty()) return;
    c.font.name = "SimSun";
    c.font.size = 9;
    c.font.style = row == 0 ? 0 : font_bold;
    // These are the texts signal_text gives for signal 0; other texts below the heading row come
    // out blue. A text changed there has to be changed here too, or its colour is lost.
    static const std::string red_texts[] = {"O", "降", "奇", "质", "大"};
    const bool red = std::find(std::begin(red_texts), std::end(red_texts), text) != std::end(red_texts);
    c.font.colour = row == 0 ? colour_black : red ? colour_text_red : colour_blue;
    c.brush.style = brush_clear;
    c.text_out((cell.left + cell.right) / 2 - c.text_width(text) / 2, cell.top + 4, text);
    c.brush.style = brush_solid;
    c.font.style = 0;
}

}  // namespace luvaro
