/*
 * Paints ball sprites, numbered circles and the parts of a line chart straight onto a canvas. For
 * a chart the caller fills a tcoordinate, draw_chart_frame turns its ranges into scales and draws
 * the frame, and draw_chart_point places points with those scales, so the frame comes first. Axis
 * labels go through draw_axis_labels, which notes what it drew on the canvas so that later labels
 * keep clear of it. Pen, brush and font settings changed on the way are not put back to what the
 * caller had.
 */
#include "controls/chart_painters.h"

#include <algorithm>
#include <cstdlib>

#include "controls/aa_line.h"
#include "data/draw_table.h"
#include "platform/platform_globals.h"

namespace luvaro {

void draw_ball(canvas& target, rect_i rect, std::uint8_t kind, std::uint8_t d) {
    draw_ball(target, rect, kind, d, ball_strips);
}

void draw_ball(canvas& target, rect_i rect, std::uint8_t kind, std::uint8_t d, const std::array<rgb_image, 5>& strips) {
    if (kind < 1 || kind > 5) return;
    const std::int32_t size = ball_strip_cell_sizes[kind - 1];
    // the strips are only read; the view is not written through
    const pixel_view strip = view_of(const_cast<rgb_image&>(strips[kind - 1]));
    // Cells lie side by side in the strip: with 20-pixel cells, cell 3 is x 60 to 79 and the mask,
    // cell 9, is x 180 to 199.
    const rect_i digit{size * d, 0, size * d + size, size};
    const rect_i mask{size * 9, 0, size * 10, size};
    const std::int32_t w = rect.width(), h = rect.height();
    std::int32_t side = 0, left = rect.left, top = rect.top;
    // A 30 x 20 rectangle gives a square of side 20 moved 5 pixels right; a tall one moves it down
    // instead.
    if (h < w) {
        side = h;
        left = rect.left + (w - h) / 2;
    } else {
        side = w;
        top = rect.top + (h - w) / 2;
    }
    const rect_i square{left, top, left + side, top + side};
    switch (kind) {
    case 1:
    case 3: target.copy_from(rect, strip, digit, raster_op::source_copy); break;
    case 2:
    case 4:
        // The OR must come first: it turns the target white where the mask is white, so the AND
        // leaves the cell's own colours there. Where the mask is black and the cell white, the
        // background survives both steps.
        target.copy_from(square, strip, mask, raster_op::source_paint);
        target.copy_from(square, strip, digit, raster_op::source_and);
        break;
    case 5: target.copy_from({left + 1, top + 1, left + side - 1, top + side - 1}, strip, digit); break;
    default: break;
    }
}

void draw_number_circle(canvas& target, bool no_leading_zero, bool red_disc, std::int32_t number, std::uint8_t cell,
                        colour_t colour, std::int32_t x, std::int32_t y, std::int32_t size) {
    draw_ball(target, {x, y, x + size, y + size}, 3, cell);
    if (red_disc) {
        target.brush.colour = colour_red;
        target.brush.style = brush_solid;
        target.ellipse(x + 2, y + 2, x + size - 2, y + size - 2);
    }
    // A solid brush would make text_out fill the text's cell and cover the ball.
    target.brush.style = brush_clear;
    target.font.size = 10;
    if (number == -1 || number == 99) return;
    target.font.colour = colour;
    std::string text = std::to_string(number);
    if (!no_leading_zero && text.size() == 1) text = "0" + text;
    // Set before measuring, because the text is centred by its size in the current font.
    target.font.size = 4;
    target.text_out(x + (size - target.text_width(text)) / 2, y + (size - target.text_height(text)) / 2, text);
    target.font.size = 8;
    target.brush.style = brush_solid;
}

void set_ten_step_value_axis(tcoordinate& c, std::int32_t step) {
    c.y_step1 = c.y_step2 = step;
    // Slot 0 stays unused since ticks count from 1; a step of 5 gives labels 5 to 50.
    for (std::int32_t i = 1; i <= 10; ++i) c.y_labels[static_cast<std::size_t>(i)] = std::to_string(i * step);
    c.y_label_count = 10;
    c.value_min = 0;
    c.value_max = 10 * step;
}

void calc_chart_scale(tcoordinate& c) {
    // Widened because the difference of two 32-bit limits can overflow; the absolute value gives a
    // reversed range a positive scale too.
    const std::int64_t index_span = std::llabs(std::int64_t(c.index_max) - c.index_min);
    const std::int64_t value_span = std::llabs(std::int64_t(c.value_max) - c.value_min);
    // an empty range draws flat instead of dividing by zero
    c.x_scale = index_span == 0 ? 0.0f : c.plot_width / static_cast<float>(index_span);
    // With plot_height 200 and values 0 to 50 the scale is 4, so a y_step1 of 5 is 20 pixels and
    // gives 10 ticks.
    c.y_scale = value_span == 0 ? 0.0f : c.plot_height / static_cast<float>(value_span);
    c.x_step1_px = static_cast<float>(c.x_step1) * c.x_scale;
    c.x_step2_px = static_cast<float>(c.x_step2) * c.x_scale;
    c.y_step1_px = static_cast<float>(c.y_step1) * c.y_scale;
    c.y_step2_px = static_cast<float>(c.y_step2) * c.y_scale;
    // a zero step has no ticks
    auto count = [](std::int64_t span, std::int32_t step) {
        // The division drops a partial step: a span of 23 in steps of 5 has 4 ticks.
        return step == 0 ? 0 : static_cast<std::int32_t>(span / step);
    };
    c.y_count2 = count(value_span, c.y_step2);
    c.y_count1 = count(value_span, c.y_step1);
    c.x_count1 = count(index_span, c.x_step1);
    c.x_count2 = count(index_span, c.x_step2);
}

namespace {

std::string shown_label(const std::string& label) {
    return label == std::to_string(forecast_issue) ? std::string("预测区") : label;
}

}  // namespace

void draw_axis_labels(canvas& target, const std::vector<axis_label>& labels) {
    std::vector<rect_i> boxes;
    boxes.reserve(labels.size());
    for (const axis_label& l : labels)
        boxes.push_back({l.x, l.y, l.x + target.text_width(l.text), l.y + target.text_height(l.text)});
    // A gap in one direction is enough: at the same height, a box ending at x 40 is too close to
    // one starting at 43 but clear of one starting at 44.
    const auto apart = [](const rect_i& a, const rect_i& b) {
        return a.right + axis_label_gap <= b.left || b.right + axis_label_gap <= a.left ||
               a.bottom + axis_label_gap <= b.top || b.bottom + axis_label_gap <= a.top;
    };
    // every pair kept, not only neighbours: marks over points rise and fall,
    // so two labels apart from the one between them may still meet
    const auto fits = [&](std::size_t k) {
        for (std::size_t i = 0; i < boxes.size(); i += k)
            for (std::size_t j = i + k; j < boxes.size(); j += k)
                if (!apart(boxes[i], boxes[j])) return false;
        return true;
    };
    // Ends at the latest when step reaches the number of labels, since only the first is then left
    // to draw.
    std::size_t step = 1;
    while (step < boxes.size() && !fits(step)) ++step;
    // Taken before drawing, so labels of this call are tested here against earlier calls only;
    // fits has already settled the gaps among themselves.
    const std::size_t before = target.axis_label_boxes.size();
    for (std::size_t i = 0; i < labels.size(); i += step) {
        const bool clear = std::all_of(target.axis_label_boxes.begin(), target.axis_label_boxes.begin() + static_cast<std::ptrdiff_t>(before),
                                       [&](const rect_i& drawn) { return apart(drawn, boxes[i]); });
        if (!clear) continue;
        target.text_out(labels[i].x, labels[i].y, labels[i].text);
        target.axis_label_boxes.push_back(boxes[i]);
    }
}

void draw_chart_frame(tcoordinate& c, canvas& target, std::string_view title) {
    calc_chart_scale(c);
    const std::int32_t ox = c.origin_x, oy = c.origin_y;
    target.text_out(ox + nearest(c.plot_width / 2) - target.text_width(title) / 2, oy - nearest(c.plot_height) - 20,
                    title);
    for (std::int32_t i = 1; i <= c.x_count1; ++i) {
        // Multiplying from the origin keeps rounding from adding up along the axis, as it would if
        // rounded steps were summed.
        const std::int32_t x = ox + nearest(static_cast<float>(i) * c.x_step1_px);
        target.line(x, oy, x, oy - c.tick_len1);
    }
    for (std::int32_t i = 1; i <= c.y_count1; ++i) {
        const std::int32_t y = oy - nearest(static_cast<float>(i) * c.y_step1_px);
        target.line(ox, y, ox + c.tick_len1, y);
    }
    const std::int32_t x_labels = std::min<std::int32_t>(c.x_label_count, 100);
    std::vector<axis_label> along;
    for (std::int32_t i = 1; i <= c.x_count2; ++i) {
        const std::int32_t x = ox + nearest(static_cast<float>(i) * c.x_step2_px);
        target.line(x, oy, x, oy - c.tick_len2);
        // Tested after the tick is drawn: with 8 ticks and 5 labels, ticks 1 to 6 of this set
        // appear.
        if (i > x_labels) break;
        along.push_back({x - c.x_label_width / 2, oy + 5, shown_label(c.x_labels[static_cast<std::size_t>(i)])});
    }
    draw_axis_labels(target, along);
    const std::int32_t y_labels = std::min<std::int32_t>(c.y_label_count, 100);
    std::vector<axis_label> up;
    for (std::int32_t i = 1; i <= c.y_count2; ++i) {
        const std::int32_t y = oy - nearest(static_cast<float>(i) * c.y_step2_px);
        target.line(ox, y, ox + c.tick_len2, y);
        if (i > y_labels) break;
        up.push_back({ox - c.y_label_width - 7, y - c.y_label_height / 2, c.y_labels[static_cast<std::size_t>(i)]});
    }
    // Drawn after the x labels, so where the two axes meet it is the y label that gives way.
    draw_axis_labels(target, up);
    target.line(ox, oy, ox, oy - nearest(c.plot_height));
    target.line(ox, oy, ox + nearest(c.plot_width), oy);
}

point_i draw_chart_point(const tcoordinate& c, canvas& target, std::int32_t index, std::int32_t value,
                         std::int32_t radius, bool prediction_column) {
    // signed offsets: a value below the axis minimum lies below the axis, never
    // mirrored above it
    const std::int32_t px = c.origin_x + nearest(static_cast<float>(std::int64_t(index) - c.index_min) * c.x_scale);
    // With origin_y 300, value_min 0 and y_scale 4, value 10 lands at y 260 and value -5 at y 320.
    const std::int32_t py = c.origin_y - nearest(static_cast<float>(std::int64_t(value) - c.value_min) * c.y_scale);
    if (prediction_column) {
        target.pen.style = pen_dot;
        target.pen.colour = colour_red;
        target.brush.style = brush_clear;
        const std::int32_t half = nearest(c.x_step1_px / 2);
        target.rectangle(px - half, nearest(static_cast<float>(c.origin_y) - c.plot_height), px + half, c.origin_y);
    }
    // Replaces the dotted red pen and clear brush a prediction column leaves, so the point itself
    // is solid.
    target.brush.style = brush_solid;
    target.pen.style = pen_solid;
    target.pen.colour = colour_black;
    target.brush.colour = colour_blue;
    target.ellipse(px - radius, py - radius, px + radius, py + radius);
    target.brush.colour = colour_white;
    return {px, py};
}

}  // namespace luvaro
