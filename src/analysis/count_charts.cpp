/*
 * Turns value lists into labelled counts and paints them as a bar chart with a pie beside it.
 * occurrence_points and item_points build the points from a tally or an item split, and bar_scroll
 * and bars_in_view work out which part of a long list is on the page. paint_count_charts sums the
 * counts once and hands that total to paint_bars and paint_pie, so a percentage means the same
 * share in both. It also sets the canvas font first, because both painters place their text by
 * measuring it.
 */
#include "analysis/count_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "controls/chart_painters.h"

namespace luvaro {

// The whole table is tallied and ordered before the range is cut out, so points follow slot order.
// With from = -3 and to = 5 the slots 0 to 5 are shown and first is 0. When from lies beyond to,
// the points are empty and first still holds the clamped start.
counted_points occurrence_points(std::span<const std::int32_t> values, std::int32_t from, std::int32_t to,
                                 tally_order order) {
    std::vector<tally_slot> tally = tally_values(values);
    order_slots(tally, from, to, order);
    counted_points out;
    // only slots of the table are shown, whatever range the view was given
    const std::int32_t lo = std::max<std::int32_t>(from, 0);
    const std::int32_t hi = std::min<std::int32_t>(to, tally_slot_count - 1);
    for (std::int32_t i = lo; i <= hi; ++i) {
        const tally_slot& s = tally[static_cast<std::size_t>(i)];
        // The label is the slot's own value rather than i, so it stays right when the ordering has
        // moved values to other slots.
        out.points.push_back({std::to_string(s.value), s.count});
    }
    out.first = lo;
    return out;
}

// A count without a matching label still becomes a point, with an empty label, so the points stay
// in step with the counts.
counted_points item_points(std::span<const std::int32_t> values, item_split split, std::int32_t parts,
                           std::int32_t from, std::int32_t to) {
    const item_counts items = count_items(values, split, parts, from, to);
    counted_points out;
    for (std::size_t i = 0; i < items.counts.size(); ++i)
        out.points.push_back({i < items.labels.size() ? items.labels[i] : std::string(), items.counts[i]});
    out.first = items.first;
    return out;
}

// A total of 0 gives "0.0%" instead of a division by zero. Each share is rounded by itself, so
// marks need not add up to 100: three counts of 1 each give "33.3%".
std::string count_mark(std::int32_t count, std::int32_t total, bool percent) {
    if (!percent) return std::to_string(count);
    const double share = total > 0 ? 100.0 * count / total : 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", share);
    return text;
}

// Index of the largest positive count; the first one wins a tie. Returns points.size() when no
// count is positive, so a caller must rule that out before using the result as an index.
std::size_t exploded_slice(const std::vector<count_point>& points) {
    std::size_t best = points.size();
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i].count > 0 && (best == points.size() || points[i].count > points[best].count)) best = i;
    return best;
}

// Percentages are taken of the points passed in; given only a page of bars, the shares would be
// those of the page, not of the whole list.
std::vector<std::string> count_marks(const std::vector<count_point>& points, bool percent) {
    std::int32_t total = 0;
    for (const count_point& p : points) total += p.count;
    std::vector<std::string> out;
    out.reserve(points.size());
    for (const count_point& p : points) out.push_back(count_mark(p.count, total, percent));
    return out;
}

std::string issue_count_text(std::int32_t draws) { return "共" + std::to_string(draws) + "期"; }

// Paging starts once count exceeds bars_per_page, since last is first + count - 1. Otherwise, and
// for an empty list too, both ends are first, which leaves nothing to scroll.
bar_scroll_range bar_scroll(std::int32_t first, std::size_t count, bool all_bars) {
    const std::int32_t last = first + static_cast<std::int32_t>(count) - 1;
    const bool paged = !all_bars && static_cast<std::int32_t>(bars_per_page) + first - 1 < last;
    return {first, paged ? last : first};
}

// offset is a 0-based index into points, not a slot number. An offset past the end gives an empty
// list, and the last page may be shorter than the others.
std::vector<count_point> bars_in_view(const std::vector<count_point>& points, std::size_t offset, bool all_bars) {
    const std::size_t first = std::min(points.size(), offset);
    const std::size_t last = all_bars ? points.size() : std::min(points.size(), first + bars_per_page);
    return std::vector<count_point>(points.begin() + static_cast<std::ptrdiff_t>(first),
                                    points.begin() + static_cast<std::ptrdiff_t>(last));
}

namespace {

// Alternating tones of red so neighbouring slices stay apart.
colour_t slice_colour(std::size_t i) {
    static const colour_t tones[] = {rgb(220, 30, 30), rgb(250, 150, 130), rgb(170, 0, 40), rgb(255, 200, 80),
                                     rgb(240, 90, 60), rgb(200, 120, 160)};
    return tones[i % std::size(tones)];
}

// Two thirds of each channel, used for faces in shadow: rgb(220, 30, 30) becomes rgb(146, 20, 20).
colour_t darker(colour_t c) {
    return rgb(static_cast<std::uint8_t>(red_of(c) * 2 / 3), static_cast<std::uint8_t>(green_of(c) * 2 / 3),
               static_cast<std::uint8_t>(blue_of(c) * 2 / 3));
}

// Halfway to white, used for the top faces of bars: a channel of 220 becomes 237.
colour_t lighter(colour_t c) {
    return rgb(static_cast<std::uint8_t>((red_of(c) + 255) / 2), static_cast<std::uint8_t>((green_of(c) + 255) / 2),
               static_cast<std::uint8_t>((blue_of(c) + 255) / 2));
}

void centred_text(canvas& c, std::int32_t cx, std::int32_t y, const std::string& text) {
    c.text_out(cx - c.text_width(text) / 2, y, text);
}

axis_label centred(canvas& c, std::int32_t cx, std::int32_t y, std::string text) {
    // The width has to be measured before text is moved into the label.
    const std::int32_t w = c.text_width(text);
    return {cx - w / 2, y, std::move(text)};
}

}  // namespace

// scale_top must be above 0, as the tick heights are divided by it. With a depth, a back wall is
// drawn shifted right and up by depth, joined to the front axes at the lower left corner.
void paint_bar_axes(canvas& c, rect_i area, std::int32_t depth, std::int32_t scale_top, std::int32_t text_h) {
    const std::int32_t h = area.bottom - area.top;
    c.pen = {colour_black, 1, pen_solid};
    if (depth > 0) {
        c.line(area.left + depth, area.top - depth, area.left + depth, area.bottom - depth);
        c.line(area.left + depth, area.bottom - depth, area.right + depth, area.bottom - depth);
        c.line(area.left, area.bottom, area.left + depth, area.bottom - depth);
    }
    c.line(area.left, area.top, area.left, area.bottom);
    c.line(area.left, area.bottom, area.right, area.bottom);
    std::vector<axis_label> up;
    for (int k = 0; k <= 4; ++k) {
        // Whole-number quarters: a top of 10 gives ticks at 0, 2, 5, 7 and 10. The height is
        // computed from the rounded v, so a tick stands where a bar of that count ends. Tops below
        // 4 repeat some ticks.
        const std::int32_t v = scale_top * k / 4;
        const std::int32_t y = area.bottom - (h * v) / scale_top;
        c.line(area.left - 4, y, area.left, y);
        std::string t = std::to_string(v);
        up.push_back({area.left - 6 - c.text_width(t), y - text_h / 2, std::move(t)});
    }
    draw_axis_labels(c, up);
}

// The top and right faces are built from depth one-pixel strips, each a pixel further right and
// up, which gives the slant. y is the top of the front face, so the bar reaches depth pixels above
// it.
void paint_bar(canvas& c, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t bottom, std::int32_t depth,
               colour_t colour) {
    for (std::int32_t k = 0; k < depth; ++k) {
        c.fill_rect({x + k + 1, y - k - 1, x + width + k + 1, y - k}, lighter(colour));
        c.fill_rect({x + width + k, y - k, x + width + k + 1, bottom - k}, darker(colour));
    }
    c.fill_rect({x, y, x + width, bottom}, colour);
}

void paint_bars(canvas& c, rect_i plot, std::int32_t text_h, const std::vector<count_point>& points,
                const count_chart_look& look, std::int32_t total) {
    // The highest count is taken over all points, not just the visible page, so the scale does not
    // jump while scrolling.
    std::int32_t top = 0;
    for (const count_point& p : points) top = std::max(top, p.count);
    const std::size_t first = std::min(look.bar_first, points.size());
    const std::size_t last = look.bar_count == 0 ? points.size() : std::min(points.size(), first + look.bar_count);
    const std::int32_t n = static_cast<std::int32_t>(last - first);
    // a page of bar_count places, fewer when there are fewer points in all
    const std::int32_t places =
        look.bar_count == 0 ? n : static_cast<std::int32_t>(std::min(look.bar_count, points.size()));
    // The step depends on the places of a page, not on the bars drawn: with 45 points, a bar_count
    // of 30 and bar_first 30, the 15 bars keep their width and the right half stays empty. A plot
    // 300 wide then has step 10, bar width 6 and, in 3D, depth 2.
    const std::int32_t step = std::max<std::int32_t>((plot.right - plot.left) / std::max(places, 1), 1);
    const std::int32_t bar_w = std::max<std::int32_t>(step * 3 / 5, 1);
    const std::int32_t depth = look.three_d ? std::clamp<std::int32_t>(step / 4, 2, 10) : 0;
    // Room for the slant is taken from the top and right, so the back wall ends at the edges of
    // plot.
    const rect_i area{plot.left, plot.top + depth, plot.right - depth, plot.bottom};
    const std::int32_t h = area.bottom - area.top;
    const std::int32_t scale_top = std::max(top, 1);

    paint_bar_axes(c, area, depth, scale_top, text_h);
    // labels and marks only as often as they fit side by side
    std::int32_t widest_label = 0, widest_mark = 0;
    for (std::size_t i = first; i < last; ++i) {
        widest_label = std::max(widest_label, c.text_width(points[i].label));
        widest_mark = std::max(widest_mark, c.text_width(count_mark(points[i].count, total, look.percent)));
    }
    // Division rounded up, with 2 pixels between texts: a widest label of 18 at step 10 gives 29 /
    // 10 = 2, so every second bar is labelled. Marks are thinned separately because their widths
    // differ.
    const std::int32_t label_every = std::max<std::int32_t>(1, (widest_label + 2 + step - 1) / step);
    const std::int32_t mark_every = std::max<std::int32_t>(1, (widest_mark + 2 + step - 1) / step);
    std::vector<axis_label> labels, marks;
    for (std::int32_t i = 0; i < n; ++i) {
        const count_point& p = points[first + static_cast<std::size_t>(i)];
        const std::int32_t x = area.left + i * step + (step - bar_w) / 2;
        const std::int32_t y = area.bottom - (h * p.count) / scale_top;
        // A count of 0 gets no bar, as paint_bar would still draw its slanted faces, but its label
        // and mark remain.
        if (p.count > 0) paint_bar(c, x, y, bar_w, area.bottom, depth, colour_red);
        if (i % label_every == 0) labels.push_back(centred(c, x + bar_w / 2, area.bottom + 4, p.label));
        if (i % mark_every == 0)
            marks.push_back(
                centred(c, x + bar_w / 2 + depth / 2, y - depth - text_h - 2, count_mark(p.count, total, look.percent)));
    }
    draw_axis_labels(c, labels);
    draw_axis_labels(c, marks);
}

void paint_pie(canvas& c, rect_i box, std::int32_t text_h, const std::vector<count_point>& points,
               const count_chart_look& look, std::int32_t total) {
    // Besides avoiding a division by zero, a positive total means some count is positive, so
    // exploded_slice below returns a usable index.
    if (total <= 0) return;
    // the widest label decides how much room the sides keep
    std::int32_t label_w = 0;
    for (const count_point& p : points)
        if (p.count > 0) label_w = std::max(label_w, c.text_width(p.label + " " + count_mark(p.count, total, look.percent)));
    // The factor 5/6 leaves room for the pulled-out slice, which moves by up to a fifth of the
    // radius: with 76 pixels free, rx is 63 and the shift at most 13. The radius is kept at 10 or
    // more, even in a box too small for it.
    const std::int32_t rx = std::max<std::int32_t>(
        std::min((box.right - box.left) / 2 - label_w - 24, (box.bottom - box.top) / 2 - 2 * text_h) * 5 / 6, 10);
    const std::int32_t ry = look.three_d ? std::max<std::int32_t>(rx * 3 / 5, 6) : rx;
    const std::int32_t depth = look.three_d ? std::max<std::int32_t>(rx / 6, 3) : 0;
    const std::int32_t cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2 - depth / 2;

    std::vector<double> ends;  // cumulative share where each slice ends, clockwise from the top
    double run = 0;
    for (const count_point& p : points) {
        run += static_cast<double>(p.count) / total;
        ends.push_back(run);
    }
    const std::size_t big = exploded_slice(points);
    // Middle of slice i in radians, clockwise from the top. Counts 3 and 1 give ends 0.75 and 1.0,
    // so slice 0 has its middle at 0.375 of a turn, or 135 degrees.
    const auto mid_angle = [&](std::size_t i) {
        const double begin = i == 0 ? 0.0 : ends[i - 1];
        return (begin + ends[i]) / 2 * 2 * std::numbers::pi;
    };
    const double big_a = mid_angle(big);
    // The largest slice is shifted along its middle angle. Screen y grows downwards, hence the
    // minus before the cosine.
    const std::int32_t ex = static_cast<std::int32_t>(std::lround(std::sin(big_a) * rx / 5));
    const std::int32_t ey = static_cast<std::int32_t>(std::lround(-std::cos(big_a) * ry / 5));
    // the slice under a pixel of the top face (dx, dy from the centre), or -1
    const auto slice_in = [&](std::int32_t dx, std::int32_t dy) -> std::ptrdiff_t {
        // Dividing by the radii turns the ellipse into a unit circle, so the same test serves the
        // flat and the tilted pie.
        const double u = static_cast<double>(dx) / rx, v = static_cast<double>(dy) / ry;
        if (u * u + v * v > 1.0) return -1;
        double a = std::atan2(u, -v) / (2 * std::numbers::pi);
        if (a < 0) a += 1;
        // upper_bound skips slices with a count of 0, whose end equals the one before: with ends
        // 0.5, 0.5, 1.0 an angle of 0.5 falls in slice 2. The clamp catches a last end that
        // rounding left just under 1.
        const auto it = std::upper_bound(ends.begin(), ends.end(), a);
        return std::min<std::ptrdiff_t>(it - ends.begin(), std::ssize(ends) - 1);
    };
    // The pulled-out slice is tested first at its shifted place, so it covers its neighbours. Its
    // former place answers -1, which leaves the gap open.
    const auto slice_at = [&](std::int32_t dx, std::int32_t dy) -> std::ptrdiff_t {
        if (slice_in(dx - ex, dy - ey) == static_cast<std::ptrdiff_t>(big)) return static_cast<std::ptrdiff_t>(big);
        const std::ptrdiff_t s = slice_in(dx, dy);
        return s == static_cast<std::ptrdiff_t>(big) ? -1 : s;
    };
    const std::int32_t left = -rx - std::abs(ex), right = rx + std::abs(ex);
    for (std::int32_t dy = -ry - std::abs(ey); dy <= ry + std::abs(ey) + depth; ++dy) {
        std::int32_t start = left;
        colour_t current = colour_invalid;
        // The pie is painted row by row, joining pixels of equal colour into one fill. The extra
        // column at right + 1 has no colour and so closes a run that reaches the edge.
        for (std::int32_t dx = left; dx <= right + 1; ++dx) {
            colour_t colour = colour_invalid;
            if (dx <= right) {
                if (const std::ptrdiff_t s = slice_at(dx, dy); s >= 0) {
                    colour = slice_colour(static_cast<std::size_t>(s));
                } else {
                    // the rim: the face standing depth pixels over it
                    for (std::int32_t k = 1; k <= depth; ++k)
                        if (const std::ptrdiff_t r = slice_at(dx, dy - k); r >= 0) {
                            colour = darker(slice_colour(static_cast<std::size_t>(r)));
                            break;
                        }
                }
            }
            if (colour != current) {
                if (current != colour_invalid) c.fill_rect({cx + start, cy + dy, cx + dx, cy + dy + 1}, current);
                start = dx;
                current = colour;
            }
        }
    }

    // labels beside the pie, each side spread so that small neighbouring
    // slices do not write over each other, with a line to their slice
    struct label {
        std::size_t i;
        std::int32_t ax, ay, y;
        bool right;
    };
    std::vector<label> right_side, left_side;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].count <= 0) continue;
        const double a = mid_angle(i);
        const std::int32_t ox = i == big ? ex : 0, oy = i == big ? ey : 0;
        const std::int32_t ax = cx + ox + static_cast<std::int32_t>(std::lround(std::sin(a) * rx));
        const std::int32_t ay = cy + oy - static_cast<std::int32_t>(std::lround(std::cos(a) * ry));
        // The wanted label height lies 14 pixels outside the rim; in the lower half the depth is
        // added, so that the label clears the side wall.
        const std::int32_t ly = cy + oy - static_cast<std::int32_t>(std::lround(std::cos(a) * (ry + 14)));
        const bool right = std::sin(a) >= 0;
        (right ? right_side : left_side).push_back({i, ax, ay, ly + (std::cos(a) < 0 ? depth : 0), right});
    }
    for (auto* side : {&right_side, &left_side}) {
        // Sorted from top to bottom, so the k-th height from spread_labels belongs to the k-th
        // label of the side.
        std::stable_sort(side->begin(), side->end(), [](const label& a, const label& b) { return a.y < b.y; });
        std::vector<std::int32_t> wanted;
        for (const label& l : *side) wanted.push_back(l.y);
        // The upper limit keeps labels below the title, which is written at the top of the same
        // box.
        const auto ys = spread_labels(wanted, text_h + 1, box.top + 2 * text_h, box.bottom - text_h);
        for (std::size_t k = 0; k < side->size(); ++k) {
            const label& l = (*side)[k];
            const std::int32_t y = ys[k];
            const std::int32_t lx = l.right ? cx + rx + std::abs(ex) + 12 : cx - rx - std::abs(ex) - 12;
            const std::string text =
                points[l.i].label + " " + count_mark(points[l.i].count, total, look.percent);
            c.pen = {colour_black, 1, pen_solid};
            c.line(l.ax, l.ay, lx, y);
            c.text_out(l.right ? lx + 2 : lx - 2 - c.text_width(text), y - text_h / 2, text);
        }
    }
}

void paint_count_charts(canvas& c, rect_i area, const std::vector<count_point>& points, const count_chart_look& look,
                        const std::string& bar_title, const std::string& pie_title) {
    std::int32_t total = 0;
    for (const count_point& p : points) total += p.count;
    c.font = {};
    c.font.name = "SimSun";
    c.font.size = 9;
    // Measured after the font is set, since the margins and label distances that follow are built
    // on this height.
    const std::int32_t text_h = std::max(c.text_height("0"), 10);
    const std::int32_t mid = area.left + (area.right - area.left) * 3 / 5;
    // Bars get three fifths of the width: an area from 0 to 500 has mid 300 and a plot from 40 to
    // 280. The margins hold the tick numbers on the left, the title and marks above and the labels
    // below.
    const rect_i plot{area.left + 40, area.top + 2 * text_h + 10, mid - 20, area.bottom - 2 * text_h - 10};
    centred_text(c, (plot.left + plot.right) / 2, area.top + 4, bar_title);
    paint_bars(c, plot, text_h, points, look, total);
    centred_text(c, (mid + area.right) / 2, area.top + 4, pie_title);
    paint_pie(c, {mid, area.top, area.right, area.bottom}, text_h, points, look, total);
}

}  // namespace luvaro
