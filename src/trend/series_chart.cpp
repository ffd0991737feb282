/*
 * Turns a series_figure into a painted chart, layer by layer: faded background, value axis, issue
 * labels, bars, line with points and marks, and last the dashed frame, so later layers lie over
 * earlier ones. The painter, the value axis and the frame share one rule for which indexes are in
 * view and one mapping from index to pixel, which keeps them aligned. The value scale is worked
 * out from the shown series before anything that depends on it is drawn.
 */
#include "trend/series_chart.h"

#include <algorithm>
#include <cmath>

#include "analysis/signal_chart.h"
#include "controls/chart_painters.h"
#include "shell/shell_globals.h"

namespace luvaro {

namespace {

// The indexes of the points in view.
std::pair<std::int64_t, std::int64_t> shown_range(const series_figure& f, std::int64_t n) {
    // Both ends round inwards: x_min 2.5, x_max 7.5 and n 6 give 3..5. With n 0 last becomes -1,
    // below first, so the loops over the range do not run.
    const std::int64_t first = std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(f.x_min)), 0);
    const std::int64_t last = std::min<std::int64_t>(static_cast<std::int64_t>(std::floor(f.x_max)), n - 1);
    return {first, last};
}

std::int64_t point_count(const series_figure& f) {
    return static_cast<std::int64_t>(std::max(f.show_line ? f.values.size() : 0, f.show_bars ? f.amplitude.size() : 0));
}

double pixels_per_step(const series_figure& f, rect_i plot) {
    // The floor of one step keeps the division defined when x_max equals x_min. A plot 500 pixels
    // wide over 0..25 gives 20 pixels a step.
    return (plot.right - plot.left) / std::max(f.x_max - f.x_min, 1.0);
}

std::int32_t x_pixel(const series_figure& f, rect_i plot, double x) {
    return plot.left + static_cast<std::int32_t>(std::lround((x - f.x_min) * pixels_per_step(f, plot)));
}

}  // namespace

std::pair<std::int32_t, std::int32_t> series_value_axis(const series_figure& f) {
    std::int32_t lo = 0, hi = 1;
    bool any = false;
    auto take = [&](const std::vector<std::int32_t>& v) {
        const auto [first, last] = shown_range(f, static_cast<std::int64_t>(v.size()));
        for (std::int64_t i = first; i <= last; ++i) {
            const std::int32_t x = v[static_cast<std::size_t>(i)];
            // The first value taken replaces the initial 1, so -5 and -3 give the axis -5..-3. lo
            // starts at 0 and can only fall, so 7 and 9 give 0..9.
            hi = any ? std::max(hi, x) : x;
            lo = std::min(lo, x);
            any = true;
        }
    };
    if (f.show_line) take(f.values);
    if (f.show_bars) take(f.amplitude);
    // Reached when the points in view are all 0 or share one negative value. lo is at most 0 here,
    // so adding one cannot overflow.
    if (hi <= lo) hi = lo + 1;
    return {lo, hi};
}

std::optional<rect_i> prediction_frame(const series_figure& f, rect_i plot) {
    const auto n = static_cast<std::int64_t>(f.values.size());
    if (n == 0 || f.labels.size() < f.values.size() || f.labels[static_cast<std::size_t>(n - 1)] != "预测区")
        return std::nullopt;
    const auto [first, last] = shown_range(f, n);
    if (n - 1 < first || n - 1 > last) return std::nullopt;
    const std::int32_t x = x_pixel(f, plot, static_cast<double>(n - 1));
    // The point before the last may lie left of the view, since x_pixel does not clamp. Points 20
    // pixels apart give h 10; a single point has no neighbour, so half a step stands in, and the
    // floor of 1 keeps the frame open when points crowd together.
    const std::int32_t h = n >= 2 ? std::max((x - x_pixel(f, plot, static_cast<double>(n - 2))) / 2, 1)
                                  : std::max(static_cast<std::int32_t>(pixels_per_step(f, plot) / 2), 1);
    return rect_i{x - h, plot.top + 5, x + h, plot.bottom - 5};
}

rect_i paint_series_chart(canvas& c, const series_figure& f) {
    const chart_look& look = applied_chart_look;
    // the background: from the chart's colour at the top to white at the bottom
    const std::int32_t w = c.width(), h = c.height();
    for (std::int32_t y = 0; y < h; y += 4) {
        // A channel of 200 at t 0.5 becomes 200 + 55 * 0.5, rounded to 228. A canvas one pixel
        // high takes t as 1, which avoids dividing by zero.
        const double t = h > 1 ? static_cast<double>(y) / (h - 1) : 1.0;
        const auto mix = [t](std::int32_t a) { return static_cast<std::uint8_t>(std::lround(a + (255 - a) * t)); };
        c.fill_rect({0, y, w, std::min(y + 4, h)},
                    rgb(mix(red_of(f.background)), mix(green_of(f.background)), mix(blue_of(f.background))));
    }
    c.font = {};
    c.font.name = "SimSun";
    c.font.size = 9;
    c.brush = {colour_white, brush_clear};
    const std::int32_t text_h = std::max(c.text_height("0"), 10);
    // The minimum right edge of 80 keeps the plot at least 24 pixels wide, so the step width stays
    // positive even on a tiny canvas.
    const rect_i plot{56, 2 * text_h + 12, std::max(w - 24, 80), std::max(h - 2 * text_h - 10, 60)};
    c.text_out((plot.left + plot.right) / 2 - c.text_width(f.title) / 2, 6, f.title);

    const auto [y_min, y_max] = series_value_axis(f);
    // Widened to 64 bits because the distance between two 32-bit extremes may not fit in 32 bits.
    const std::int64_t y_span = std::max<std::int64_t>(std::int64_t(y_max) - y_min, 1);
    const std::int32_t top = plot.top + text_h + 4;  // room above the highest point for its mark
    // Maps y_min to plot.bottom and y_max to top. With bottom 300, top 50 and an axis of 0..10,
    // the value 4 lands on 300 - 250 * 4 / 10 = 200.
    const auto py = [&](std::int64_t v) {
        return plot.bottom - static_cast<std::int32_t>((std::int64_t(plot.bottom - top) * (v - y_min)) / y_span);
    };
    const auto px = [&](double x) { return x_pixel(f, plot, x); };

    paint_value_axis(c, plot, top, y_min, y_max, text_h);

    const double step_px = pixels_per_step(f, plot);
    const auto [first, last] = shown_range(f, point_count(f));
    if (first <= last && !f.labels.empty()) {
        const std::int32_t label_w = c.text_width("2111111111") + 8;
        // Spaces the labels by the width of a ten-digit sample: 68 pixels at 20 a step is 3.4, so
        // each fourth point gets a tick and a label, counted from the first point in view.
        const std::int64_t every = std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(label_w / std::max(step_px, 0.01))), 1);
        std::vector<axis_label> along;
        for (std::int64_t i = first; i <= last && i < static_cast<std::int64_t>(f.labels.size()); ++i) {
            if ((i - first) % every != 0) continue;
            const std::int32_t x = px(static_cast<double>(i));
            c.line(x, plot.bottom, x, plot.bottom + 4);
            const std::string& label = f.labels[static_cast<std::size_t>(i)];
            along.push_back({x - c.text_width(label) / 2, plot.bottom + 6, label});
        }
        draw_axis_labels(c, along);
    }
    // 振幅: silver bars with a grey border, from the axis up
    if (f.show_bars) {
        const std::int32_t half = std::max(static_cast<std::int32_t>(step_px * 0.35), 1);
        const auto [b_first, b_last] = shown_range(f, static_cast<std::int64_t>(f.amplitude.size()));
        for (std::int64_t i = b_first; i <= b_last; ++i) {
            const std::int32_t x = px(static_cast<double>(i));
            const std::int32_t y = py(f.amplitude[static_cast<std::size_t>(i)]);
            // y_min is at most 0, so this is the pixel of the value 0. A negative amplitude
            // reaches below it, which is why top and bottom are ordered with min and max.
            const std::int32_t y0 = py(std::max<std::int64_t>(y_min, 0));
            c.fill_rect({x - half, std::min(y, y0), x + half, std::max(y, y0)}, rgb(192, 192, 192));
            c.pen = {rgb(128, 128, 128), 1, pen_solid};
            c.brush = {colour_white, brush_clear};
            c.rectangle(x - half, std::min(y, y0), x + half + 1, std::max(y, y0) + 1);
        }
    }
    if (f.show_line) {
        const auto [l_first, l_last] = shown_range(f, static_cast<std::int64_t>(f.values.size()));
        const std::int32_t line_width = std::max(look.line_width, 1);
        // Starts at the second point in view because a segment joins a point to its predecessor;
        // one visible point gives no segment.
        for (std::int64_t i = l_first + 1; i <= l_last; ++i) {
            c.pen = {rgb(128, 128, 128), line_width, pen_solid};
            c.line(px(static_cast<double>(i - 1)), py(f.values[static_cast<std::size_t>(i - 1)]),
                   px(static_cast<double>(i)), py(f.values[static_cast<std::size_t>(i)]));
        }
        const std::int32_t rw = std::max(look.point_width, 2) / 2 + 1, rh = std::max(look.point_height, 2) / 2 + 1;
        // Set before the marks are measured, since their widths and heights centre them over the
        // points.
        c.font.size = std::clamp(look.mark_font_size - 1, 6, 20);
        std::vector<axis_label> marks;
        for (std::int64_t i = l_first; i <= l_last; ++i) {
            const std::int32_t x = px(static_cast<double>(i));
            const std::int32_t y = py(f.values[static_cast<std::size_t>(i)]);
            if (look.points) {
                c.brush = {look.point_colour, brush_solid};
                c.pen = look.point_border
                            ? canvas::pen_state{look.point_border_colour, std::max(look.point_border_width, 1), pen_solid}
                            : canvas::pen_state{look.point_colour, 1, pen_solid};
                c.ellipse(x - rw, y - rh, x + rw + 1, y + rh + 1);
            }
            if (look.marks) {
                std::string t = std::to_string(f.values[static_cast<std::size_t>(i)]);
                // Braced initialisers run from left to right, so t is measured twice before it is
                // moved away.
                marks.push_back({x - c.text_width(t) / 2, y - rh - c.text_height(t) - 1, std::move(t)});
            }
        }
        // the values over the points, as many as stand apart
        c.brush = {colour_white, brush_clear};
        c.font.colour = look.mark_font_colour;
        draw_axis_labels(c, marks);
        c.font.colour = colour_black;
        c.font.size = 9;
    }
    // the draw to be predicted, whether or not the line shows
    if (const std::optional<rect_i> frame = prediction_frame(f, plot)) {
        c.pen = {rgb(0, 128, 0), 1, pen_dash};
        c.brush = {colour_white, brush_clear};
        c.rectangle(frame->left, frame->top, frame->right, frame->bottom);
    }
    // Leaves the canvas with a plain pen and brush instead of those of the last layer.
    c.pen = {colour_black, 1, pen_solid};
    c.brush = {colour_white, brush_solid};
    return plot;
}

}  // namespace luvaro
