/*
 * Turns a series of per-draw values into a chart on a canvas and answers statistics about the same
 * series. The owner fills the points, range, window and rectangles, then calls CalcScale, which
 * derives the steps, scales and counts that DataToPixel and Paint read; Paint does not refresh
 * them, so a changed range, window or plot rectangle needs another CalcScale first. Paint composes
 * everything on the kept off-screen bitmap and copies it back in one go. The statistics read the
 * points directly and need no scales.
 */
#include "controls/s_zsd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "controls/aa_line.h"
#include "controls/chart_painters.h"
#include "data/draw_table.h"

namespace luvaro {

// Restores the look and empties the series, but leaves last_index, the value range, the
// rectangles, the scales and the value names as they were. The stale last_index does no harm while
// points is empty, because last_point takes the smaller of the two limits.
void t_s_zsd::Reset() {
    points.clear();
    first_shown = 0;
    marker_size = 4;
    shown_count = 61;
    show_axes = show_grid = mouse_tracking = show_marks = enabled = true;
    value_label_colour = issue_label_colour = mark_text_colour = line_colour = axis_colour = 0;
    marker_colour = colour_blue;
    grid_colour = rgb(230, 230, 230);
    marker_style = 3;
    label_position = 1;
    title.clear();
    y_mode = 0;
}

void t_s_zsd::CalcTicks() {
    // The difference is taken in 64 bits because two extreme 32-bit values could overflow it.
    const std::int64_t span = std::int64_t(value_max) - value_min;
    struct step_row {
        std::int64_t up_to;
        std::int32_t label, grid;
    };
    // The first row whose limit holds the span wins, so the rows must stay in ascending order. A
    // span of 35 takes the second row: a label at each multiple of 5 and a grid line at each unit.
    // Spans above 2000 keep the defaults set below.
    static constexpr step_row rows[] = {{20, 1, 1},    {50, 5, 1},     {100, 10, 2},  {200, 20, 4},
                                        {500, 50, 10}, {2000, 100, 50}};
    value_label_step = 500;
    value_grid_step = 250;
    for (const auto& r : rows)
        if (span <= r.up_to) {
            value_label_step = r.label;
            value_grid_step = r.grid;
            break;
        }
    // With the default window of 61 points, every third point gets a label.
    issue_label_step = shown_count <= 20 ? 1 : shown_count <= 100 ? 3 : shown_count <= 200 ? 5 : 10;
    issue_tick_step = 1;
}

void t_s_zsd::CalcScale() {
    // The steps must come first, since the label and tick counts below divide by them.
    CalcTicks();
    const std::int64_t span = std::int64_t(value_max) - value_min;
    y_scale = span == 0 ? 0.0f : static_cast<float>(plot_rect.bottom - plot_rect.top) / static_cast<float>(span);
    // The first and last shown points lie on the plot's edges, so n points span n - 1 gaps: 61
    // points over 600 pixels stand 10 apart.
    x_scale = shown_count < 2 ? 0.0f : static_cast<float>(plot_rect.right - plot_rect.left) / static_cast<float>(shown_count - 1);
    // Rounds up so that a partly filled last step still counts: 61 points at step 3 give (61 + 2)
    // / 3 = 21 labels, at offsets 0, 3 and so on to 60.
    auto ceil_div = [](std::int32_t a, std::int32_t b) { return a <= 0 ? 0 : (a + b - 1) / b; };
    issue_label_count = ceil_div(shown_count, issue_label_step);
    issue_tick_count = ceil_div(shown_count, issue_tick_step);
}

// Maps a record index and a value to bitmap coordinates, with y growing downwards from value_min
// at the plot's bottom. Nothing is clipped to the plot: an index before first_shown lands left of
// it.
point_i t_s_zsd::DataToPixel(std::int32_t index, std::int32_t value) const {
    const double dx = std::trunc(static_cast<double>(static_cast<float>(std::int64_t(index) - first_shown) * x_scale));
    const double dy = std::trunc(static_cast<double>(static_cast<float>(std::int64_t(value) - value_min) * y_scale));
    // Bounds the result before the cast, as converting a double outside the 32-bit range is
    // undefined.
    auto clamp32 = [](double v) { return static_cast<std::int32_t>(std::clamp(v, -1.0e9, 1.0e9)); };
    return {clamp32(plot_rect.left + dx), clamp32(plot_rect.bottom - dy)};
}

// An index off the series reads as 0, which a caller cannot tell from a real value of 0.
std::int32_t t_s_zsd::value_at(std::int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < points.size() ? points[static_cast<std::size_t>(index)].value
                                                                          : 0;
}

// The last index that is both within last_index and present in points. It is negative for an empty
// series, which makes the drawing loops in Paint run zero times.
std::int32_t t_s_zsd::last_point() const {
    return std::min<std::int64_t>(last_index, static_cast<std::int64_t>(points.size()) - 1);
}

namespace {

// The multiples of step in (lo, hi], the first one found without walking
// every value in between.
template <class F>
void for_multiples(std::int32_t lo, std::int32_t hi, std::int32_t step, F f) {
    if (step <= 0) return;
    std::int64_t v = std::int64_t(lo) + 1;
    // The second modulo makes the remainder non-negative for negative values too. With lo -8 and
    // step 5, v starts at -7, r is 3 and v moves up to -5; with lo 3 it starts at 4 and moves to
    // 5. Counting in 64 bits keeps the last addition from overflowing near the top of the range.
    const std::int64_t r = ((v % step) + step) % step;
    if (r != 0) v += step - r;
    for (; v <= hi; v += step) f(static_cast<std::int32_t>(v));
}

std::string last_chars(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; }

}  // namespace

void t_s_zsd::Paint(canvas& target) {
    // A disabled chart leaves the target untouched, its label boxes included.
    if (!enabled) return;
    const rect_i cr = client_rect;
    canvas& b = target.offscreen_like(bitmap_, std::max(cr.width(), 0), std::max(cr.height(), 0));
    // Issue labels are cut when the distance between two of them, less 6 pixels, is narrower than
    // a seven-digit number.
    const bool short_labels =
        static_cast<float>(issue_label_step) * x_scale - 6.0f < static_cast<float>(b.text_width("2008001"));
    // The target's present content becomes the background, so whatever the chart does not cover
    // survives the copy back at the end.
    b.copy_from({0, 0, cr.width(), cr.height()}, target, cr);
    // the labels drawn before on the target (another chart's) in this
    // surface's place, so that ours keep clear of them
    b.axis_label_boxes.clear();
    for (const rect_i& r : target.axis_label_boxes)
        b.axis_label_boxes.push_back({r.left - cr.left, r.top - cr.top, r.right - cr.left, r.bottom - cr.top});
    // plot_rect is used unshifted on the bitmap, so it is relative to the corner of client_rect
    // and not to the target.
    const rect_i pr = plot_rect;
    auto y_of = [&](std::int32_t v) { return DataToPixel(0, v).y; };
    // Takes an offset from the first shown point, not a record index, and truncates as DataToPixel
    // does so that ticks line up with the points.
    auto x_at = [&](std::int64_t m) {
        return pr.left + static_cast<std::int32_t>(std::trunc(static_cast<float>(m) * x_scale));
    };

    rect_i title_at{};
    if (!title.empty()) {
        b.font.colour = colour_black;
        b.brush.style = brush_clear;
        const std::int32_t tw = b.text_width(title), th = b.text_height(title);
        // Above the row where the highest points write their values, as far
        // as the frame has room.
        const std::int32_t marks_row = show_marks ? th + marker_size + 2 : 0;
        // With issue labels above the plot, the title goes one text row higher. At a text height
        // of 12 the labels fill 17 to 5 pixels above the plot and the title 34 to 22. The lower
        // bound of 0 keeps it from starting above the bitmap.
        const std::int32_t y = std::max(label_position == 1 ? pr.top - th - 5 - marks_row : pr.top - 2 * th - 10, 0);
        title_at = {pr.left + (pr.width() - tw) / 2, y, pr.left + (pr.width() - tw) / 2 + tw, y + th};
        b.text_out(title_at.left, title_at.top, title);
    }
    if (show_grid) {
        b.pen = {grid_colour, 1, pen_solid};
        // Starts at the second tick because the first falls on the plot's left edge, where the
        // frame is drawn.
        for (std::int32_t i = 2; i <= issue_tick_count; ++i) {
            const std::int32_t x = x_at(i - 1);
            b.line(x, pr.top, x, pr.bottom);
        }
        for_multiples(value_min, value_max, value_grid_step, [&](std::int32_t v) {
            const std::int32_t y = y_of(v);
            b.line(pr.left, y, pr.right, y);
        });
    }
    if (show_axes) {
        b.pen = {axis_colour, 2, pen_solid};
        b.line(pr.left, pr.bottom, pr.right, pr.bottom);
        b.line(pr.left, pr.top, pr.left, pr.bottom);
        for (std::int32_t i = 2; i <= issue_tick_count; ++i) {
            const std::int32_t x = x_at(i - 1);
            b.line(x, pr.bottom, x, pr.bottom - 5);
        }
        b.brush.style = brush_clear;
        b.font.colour = issue_label_colour;
        std::vector<axis_label> along;
        for (std::int32_t i = 2; i <= issue_label_count; ++i) {
            const std::int64_t m = i - 1;
            const std::int32_t x = x_at(m * issue_label_step);
            b.pen = {axis_colour, 2, pen_solid};
            b.line(x, pr.bottom, x, pr.bottom - 10);
            const std::int64_t k = m * issue_label_step + first_shown;
            // A window reaching past the series still gets its tick marks, but no label there.
            if (k > last_index || k < 0 || static_cast<std::size_t>(k) >= points.size()) continue;
            const std::int32_t issue = points[static_cast<std::size_t>(k)].issue;
            std::string label = issue == forecast_issue ? std::string("预测区") : std::to_string(issue);
            // last_chars counts bytes, so "2008001" becomes "08001", while the forecast wording is
            // kept whole.
            if (short_labels && issue != forecast_issue) label = last_chars(label, 5);
            const std::int32_t tw = b.text_width(label), th = b.text_height(label);
            along.push_back({x - tw / 2, label_position == 1 ? pr.bottom + 5 : pr.top - 5 - th, std::move(label)});
        }
        draw_axis_labels(b, along);
        b.pen = {axis_colour, 2, pen_solid};
        for_multiples(value_min, value_max, value_grid_step, [&](std::int32_t v) {
            const std::int32_t y = y_of(v);
            b.line(pr.left, y, pr.left + 5, y);
        });
        b.font.colour = value_label_colour;
        std::vector<axis_label> up;
        for_multiples(value_min, value_max, value_label_step, [&](std::int32_t v) {
            const std::int32_t y = y_of(v);
            b.pen = {axis_colour, 2, pen_solid};
            b.line(pr.left, y, pr.left + 10, y);
            std::string label;
            if (use_value_names)
                label = v >= 1 && v <= 100 ? value_names[static_cast<std::size_t>(v)] : std::string();
            else
                label = std::to_string(v);
            // A value without a name keeps its tick but gets no text.
            if (label.empty()) return;
            const std::int32_t tw = b.text_width(label), th = b.text_height(label);
            up.push_back({pr.left - 5 - tw, y - th / 2, std::move(label)});
        });
        draw_axis_labels(b, up);
    }
    // The frame is drawn even when show_axes is off, and after the grid so that it covers the ends
    // of the grid lines.
    b.pen = {axis_colour, 2, pen_solid};
    b.line(pr.left, pr.top, pr.right, pr.top);
    b.line(pr.right, pr.top, pr.right, pr.bottom);
    b.line(pr.right, pr.bottom, pr.left, pr.bottom);
    b.line(pr.left, pr.bottom, pr.left, pr.top);

    // Ends at the series or at the window, whichever comes first: from 40 with 61 shown the window
    // ends at 100, but a series ending at 90 stops it there.
    const std::int32_t last =
        static_cast<std::int32_t>(std::min<std::int64_t>(last_point(), std::int64_t(first_shown) + shown_count - 1));
    const std::int32_t first = std::max(first_shown, 0);
    // The lines come before the markers so that the filled shapes, white inside for styles 3 and
    // 4, cover the joints.
    for (std::int32_t i = first; i < last; ++i) {
        const point_i p = DataToPixel(i, value_at(i)), q = DataToPixel(i + 1, value_at(i + 1));
        draw_aa_line(line_colour, b, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(q.x),
                     static_cast<float>(q.y));
    }
    const std::int32_t s = marker_size;
    std::vector<axis_label> marks;
    for (std::int32_t j = first; j <= last; ++j) {
        const std::int32_t v = value_at(j);
        const point_i p = DataToPixel(j, v);
        b.pen = {marker_colour, 1, pen_solid};
        b.brush = {marker_colour, brush_solid};
        switch (marker_style) {
        case 1: b.ellipse(p.x - s, p.y - s, p.x + s, p.y + s); break;
        case 2: b.rectangle(p.x - s, p.y - s, p.x + s, p.y + s); break;
        case 3:
            b.brush.colour = colour_white;
            b.pen.width = 2;
            b.ellipse(p.x - s, p.y - s, p.x + s, p.y + s);
            break;
        case 4:
            b.brush.colour = colour_white;
            b.pen.width = 2;
            b.rectangle(p.x - s, p.y - s, p.x + s, p.y + s);
            break;
        default: break;
        }
        if (show_marks) {
            std::string text;
            if (use_value_names)
                text = v >= 1 && v <= 100 ? value_names[static_cast<std::size_t>(v)] : std::string();
            else
                text = std::to_string(v);
            // The marker is already drawn, so only the text is skipped.
            if (text.empty()) continue;
            const std::int32_t tw = b.text_width(text), th = b.text_height(text);
            std::int32_t y = p.y - s - 2 - th;
            // a point near the top would write its value into the title: it goes under the point
            const bool under_title = !title.empty() && p.x - tw / 2 < title_at.right && p.x + tw - tw / 2 > title_at.left &&
                                     y < title_at.bottom && y + th > title_at.top;
            if (under_title) y = p.y + s + 2;
            marks.push_back({p.x - tw / 2, y, std::move(text)});
        }
    }
    // the values over the points, as many as stand apart
    b.brush.style = brush_clear;
    b.font.colour = mark_text_colour;
    draw_axis_labels(b, marks);
    const std::int32_t li = last_point();
    // The column appears only if the series really reaches last_index, the window extends that far
    // and that record carries the forecast issue. Testing li first protects the element access.
    if (li >= 0 && std::int64_t(last_index) < std::int64_t(first_shown) + shown_count && li == last_index &&
        points[static_cast<std::size_t>(li)].issue == forecast_issue) {
        const std::int32_t x = x_at(std::int64_t(last_index) - first_shown);
        // Half a point's spacing on either side, so at a scale of 10 the column is 10 pixels wide.
        // With the last point on the right edge, half of it lies outside the plot.
        const auto half = static_cast<std::int32_t>(std::trunc(x_scale / 2));
        b.pen = {colour_red, 1, pen_dot};
        b.brush.style = brush_clear;
        b.rectangle(x - half, pr.top, x + half, pr.bottom);
    }
    target.copy_from(cr, b, {0, 0, cr.width(), cr.height()});
    // The bitmap's list began with the target's boxes, so the target's list is replaced, not
    // extended; appending would enter them twice.
    target.axis_label_boxes.clear();
    for (const rect_i& r : b.axis_label_boxes)
        target.axis_label_boxes.push_back({r.left + cr.left, r.top + cr.top, r.right + cr.left, r.bottom + cr.top});
}

std::pair<std::int32_t, std::int32_t> t_s_zsd::MinMax(std::int32_t first, std::int32_t last) const {
    std::int32_t lo = 9999999, hi = -9999999;
    // The clipping admits index 0, so a caller that wants only real records starts from 1. An
    // empty range returns the low bound above the high one.
    const std::int32_t a = std::max(first, 0), z = std::min(last, static_cast<std::int32_t>(points.size()) - 1);
    for (std::int32_t i = a; i <= z; ++i) {
        lo = std::min(lo, value_at(i));
        hi = std::max(hi, value_at(i));
    }
    return {lo, hi};
}

namespace {

// Counts steps between neighbours, not points: for 5, 5, 5, 3 the equal run is 2 long. A break
// directly after another break, or at either end, records a run of 0, so that series has a
// shortest run of 0. The unfinished run at the end counts towards both extremes, and a range
// without steps gives three zeros. Indexes are not clipped, so points off the series would take
// part as 0.
template <class Continues>
run_counts runs(std::int32_t first, std::int32_t last, Continues continues) {
    run_counts r{0, 0, 99999};
    std::int32_t c = 0;
    for (std::int32_t i = first + 1; i <= last; ++i) {
        if (continues(i)) {
            ++c;
        } else {
            r.longest = std::max(r.longest, c);
            r.shortest = std::min(r.shortest, c);
            c = 0;
        }
    }
    r.current = c;
    r.longest = std::max(r.longest, c);
    r.shortest = std::min(r.shortest, c);
    return r;
}

}  // namespace

run_counts t_s_zsd::EqualRuns(std::int32_t first, std::int32_t last) const {
    return runs(first, last, [this](std::int32_t i) { return value_at(i) == value_at(i - 1); });
}
run_counts t_s_zsd::RiseRuns(std::int32_t first, std::int32_t last) const {
    return runs(first, last, [this](std::int32_t i) { return value_at(i) > value_at(i - 1); });
}
// The exact opposite of RiseRuns: an unchanged value extends this run and ends a rising one.
run_counts t_s_zsd::NonRiseRuns(std::int32_t first, std::int32_t last) const {
    return runs(first, last, [this](std::int32_t i) { return value_at(i) <= value_at(i - 1); });
}

std::int32_t t_s_zsd::ValueGap(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= points.size()) return 0;
    const std::int32_t v = value_at(index);
    // Walks back to index 1, as index 0 holds no record. For values 7, 3, 3, 9, 7 at 1 to 5, the
    // gap at 5 is 5 - 1 - 1 = 3; an equal neighbour gives 0.
    for (std::int32_t k = index - 1; k >= 1; --k)
        if (value_at(k) == v) return index - 1 - k;
    return std::max(index - 1, 0);
}

std::int32_t t_s_zsd::ValueGapChange(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= points.size()) return 0;
    if (index <= 1) return ValueGap(index);
    return std::abs(ValueGap(index) - ValueGap(index - 1));
}

std::int32_t t_s_zsd::Amplitude(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= points.size()) return 0;
    // The first record has no predecessor, so its own value is returned, sign included.
    if (index <= 1) return value_at(index);
    return static_cast<std::int32_t>(std::llabs(std::int64_t(value_at(index - 1)) - value_at(index)));
}

}  // namespace luvaro
