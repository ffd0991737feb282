#pragma once
// The series chart of the trend window's formula pages: a value per draw as
// a line with points and value marks in the applied chart look, the value's
// amplitude as bars behind it, the issue labels under the bottom axis, and a
// dashed green frame round the draw to be predicted.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controls/canvas.h"

namespace luvaro {

struct series_figure {
    std::vector<std::int32_t> values;     // the line, one point a draw
    std::vector<std::int32_t> amplitude;  // the bars (may be empty)
    std::vector<std::string> labels;      // under each point
    bool show_line = true;
    bool show_bars = false;
    double x_min = 0, x_max = 25;  // the bottom axis
    std::string title;
    colour_t background = rgb(200, 255, 214);  // at the top, fading to white
};

// The value axis of the shown series' points in x_min..x_max: their lowest
// (at most 0) and highest value, one apart at least.
std::pair<std::int32_t, std::int32_t> series_value_axis(const series_figure& f);

// Where the frame round the prediction point goes in a plot: nullopt unless
// the line has points and its last label is "预测区" and lies in view; h is
// half the pixel distance of the last two points.
std::optional<rect_i> prediction_frame(const series_figure& f, rect_i plot);

// Paints the chart into the canvas; the plot rectangle.
rect_i paint_series_chart(canvas& c, const series_figure& f);

}  // namespace luvaro
