#pragma once
// The trend chart: one series of per-draw values painted as points joined by
// anti-aliased lines over a light grid, with axes, value and issue labels, a
// title, point markers with optional value texts and a red dotted column over
// the draw to be predicted; and the run and gap statistics listed beside it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/canvas.h"

namespace luvaro {

struct zsd_point {
    std::int32_t issue = 0;
    std::int32_t value = 0;
};

struct run_counts {
    std::int32_t current = 0;
    std::int32_t longest = 0;
    std::int32_t shortest = 0;
    bool operator==(const run_counts&) const = default;
};

// The trend chart: lines and points of values by issue, with their runs.
class t_s_zsd {
public:
    t_s_zsd() { Reset(); }

    std::vector<zsd_point> points;  // index k: record k of the working history; index 0 unused
    std::int32_t last_index = 0;
    std::int32_t first_shown = 0;
    bool use_value_names = false;
    std::int32_t value_name_count = 0;
    std::array<std::string, 101> value_names{};  // 1..100
    rect_i plot_rect{};
    rect_i client_rect{};
    std::int32_t marker_size = 4;
    std::int32_t issue_label_step = 1;
    std::int32_t value_label_step = 1;
    std::int32_t issue_tick_step = 1;
    std::int32_t value_grid_step = 1;
    std::int32_t issue_tick_count = 0;
    std::int32_t issue_label_count = 0;
    float y_scale = 0;
    float x_scale = 0;
    std::int32_t value_max = 0, value_min = 0;
    std::int32_t stat_from = 0, stat_to = 0;
    std::uint8_t stat_range = 0;
    std::int32_t shown_count = 61;
    bool show_axes = true;
    bool show_grid = true;
    bool mouse_tracking = true;
    bool show_marks = true;
    bool enabled = true;
    colour_t value_label_colour = 0;
    colour_t issue_label_colour = 0;
    colour_t mark_text_colour = 0;
    colour_t line_colour = 0;
    colour_t axis_colour = 0;
    colour_t marker_colour = colour_blue;
    colour_t grid_colour = rgb(230, 230, 230);
    std::uint8_t marker_style = 3;  // 1 disc, 2 square, 3 ring, 4 open square
    std::uint8_t label_position = 1;  // 1 issue labels below, 2 above
    std::string title;
    std::uint8_t y_mode = 0;
    std::int32_t y_max = 0;

    void Reset();
    void CalcTicks();
    // Ticks, then scales and counts. An empty value range gives a zero y
    // scale and fewer than two shown points a zero x scale: the chart draws
    // flat instead of dividing by zero.
    void CalcScale();
    point_i DataToPixel(std::int32_t index, std::int32_t value) const;
    void Paint(canvas& target);

    // Smallest and largest value over first..last (clipped to the series);
    // 9999999 and -9999999 for an empty range.
    std::pair<std::int32_t, std::int32_t> MinMax(std::int32_t first, std::int32_t last) const;
    run_counts EqualRuns(std::int32_t first, std::int32_t last) const;
    run_counts RiseRuns(std::int32_t first, std::int32_t last) const;
    run_counts NonRiseRuns(std::int32_t first, std::int32_t last) const;
    // Points between point i and the last earlier point of the same value
    // (i - 1 when none from 1 on has it). This, the change of the gap from
    // the previous point and the change of value are 0 off the series.
    std::int32_t ValueGap(std::int32_t index) const;
    std::int32_t ValueGapChange(std::int32_t index) const;
    std::int32_t Amplitude(std::int32_t index) const;

private:
    // the off-screen bitmap, kept while the target's kind and size stay
    kept_canvas bitmap_;
    std::int32_t value_at(std::int32_t index) const;
    std::int32_t last_point() const;
};

}  // namespace luvaro
