/*
 * Software drawing into a pixel buffer, followed by the canvas built on it. The raster functions
 * take the pixels from a view and the pen and brush from a canvas; raster_canvas hands them its
 * own image and itself. Right and bottom edges are exclusive, and pixels outside the view are
 * dropped, either by clipping the loops first or by the test in plot. The text methods derive
 * character sizes from the font size in points and fill at most the text's background, so a clear
 * brush leaves no trace of a text.
 */
#include "controls/raster_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace luvaro {

namespace {

void plot(const pixel_view& v, std::int32_t x, std::int32_t y, colour_t c) {
    if (v.contains(x, y)) v.at(x, y) = argb_of(c);
}

}  // namespace

// Walks from the first end towards the second and stops on reaching it, so the second end is not
// drawn and a line of no length draws nothing.
void raster_line(const pixel_view& v, const canvas& c, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                 std::int32_t y2) {
    const auto& pen = c.pen;
    if (pen.style == pen_clear) return;
    // An end far off the surface is first brought in along the line, so no
    // line walks millions of pixels nobody sees.
    constexpr double margin = 16384;
    const double lo_x = -margin, hi_x = v.width + margin, lo_y = -margin, hi_y = v.height + margin;
    auto far = [&](std::int32_t x, std::int32_t y) { return x < lo_x || x > hi_x || y < lo_y || y > hi_y; };
    if (far(x1, y1) || far(x2, y2)) {
        // Liang-Barsky clipping: t runs from 0 at the first end to 1 at the second, and each of
        // the four bounds either raises t0 or lowers t1. If they cross, no part of the line lies
        // within the margin.
        double t0 = 0, t1 = 1;
        const double dx = double(x2) - x1, dy = double(y2) - y1;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {x1 - lo_x, hi_x - x1, y1 - lo_y, hi_y - y1};
        for (int k = 0; k < 4; ++k) {
            // The line runs parallel to this bound, so it is either wholly beyond it or not
            // limited by it; dividing by p[k] is impossible here.
            if (p[k] == 0) {
                if (q[k] < 0) return;
                continue;
            }
            const double t = q[k] / p[k];
            if (p[k] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
        if (t0 > t1) return;
        // All four values are computed before the ends are replaced, because each of them still
        // needs the old x1 or y1.
        const auto nx1 = static_cast<std::int32_t>(std::lround(x1 + t0 * dx));
        const auto ny1 = static_cast<std::int32_t>(std::lround(y1 + t0 * dy));
        const auto nx2 = static_cast<std::int32_t>(std::lround(x1 + t1 * dx));
        const auto ny2 = static_cast<std::int32_t>(std::lround(y1 + t1 * dy));
        x1 = nx1;
        y1 = ny1;
        x2 = nx2;
        y2 = ny2;
    }
    const std::int32_t w = std::max(pen.width, 1);
    const std::int64_t dx = std::llabs(std::int64_t(x2) - x1), dy = std::llabs(std::int64_t(y2) - y1);
    const std::int32_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    // A wide pen is the one-pixel line repeated across its major axis.
    const bool x_major = dx >= dy;
    // Bresenham's error term. From (0,0) to (4,2) it starts at 4 - 2 = 2 and the pixels set are
    // (0,0), (1,0), (2,1) and (3,1). It is 64 bits wide, as are dx and dy, so doubling it cannot
    // overflow.
    std::int64_t err = dx - dy;
    std::int32_t x = x1, y = y1;
    for (std::int64_t step = 0; x != x2 || y != y2; ++step) {
        // A pen that is neither solid nor clear draws two steps and skips two.
        const bool on = pen.style == pen_solid || (step / 2) % 2 == 0;
        if (on)
            for (std::int32_t k = 0; k < w; ++k) {
                // Centres the pen on the line: width 3 gives offsets -1, 0, 1; width 2 gives 0 and
                // 1, the extra pixel going below or to the right.
                const std::int32_t o = k - (w - 1) / 2;
                if (x_major)
                    plot(v, x, y + o, pen.colour);
                else
                    plot(v, x + o, y, pen.colour);
            }
        const std::int64_t e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

// An empty or inverted rectangle, or one off the surface, leaves the loops without a turn.
void raster_fill(const pixel_view& v, rect_i r, colour_t colour) {
    const std::uint32_t p = argb_of(colour);
    const std::int32_t x0 = std::max(r.left, 0), x1 = std::min(r.right, v.width);
    for (std::int32_t y = std::max(r.top, 0); y < std::min(r.bottom, v.height); ++y)
        for (std::int32_t x = x0; x < x1; ++x) v.at(x, y) = p;
}

void raster_rectangle(const pixel_view& v, const canvas& c, std::int32_t l, std::int32_t t, std::int32_t r,
                      std::int32_t b) {
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    const auto& pen = c.pen;
    const auto& brush = c.brush;
    if (pen.style == pen_clear) {
        // without an outline the filled area is one pixel smaller each way
        if (brush.style == brush_solid) raster_fill(v, {l, t, r - 1, b - 1}, brush.colour);
        return;
    }
    if (brush.style == brush_solid) raster_fill(v, {l, t, r, b}, brush.colour);
    if (r - l <= 0 || b - t <= 0) return;
    const std::int32_t w = std::max(pen.width, 1);
    const bool dotted = pen.style != pen_solid;
    // i counts from the rectangle's own corner, not from the first visible pixel, so the dots do
    // not shift when the rectangle is cut by the surface. With l = -3 the pixel at x = 0 has i = 3
    // and is skipped.
    auto edge = [&](std::int32_t x, std::int32_t y, std::int32_t i) {
        if (!dotted || (i / 2) % 2 == 0) plot(v, x, y, pen.colour);
    };
    // the outline lies inside the rectangle's pixels
    // only the part of each edge on the surface is walked
    const std::int32_t xa = std::max(l, 0), xb = std::min(r, v.width);
    const std::int32_t ya = std::max(t, 0), yb = std::min(b, v.height);
    for (std::int32_t k = 0; k < w; ++k) {
        for (std::int32_t x = xa; x < xb; ++x) {
            edge(x, t + k, x - l);
            edge(x, b - 1 - k, x - l);
        }
        for (std::int32_t y = ya; y < yb; ++y) {
            edge(l + k, y, y - t);
            edge(r - 1 - k, y, y - t);
        }
    }
}

// Tests each visible pixel of the bounding box against two ellipses: between the outer and the
// inner one lies the outline, within the inner one the brush. With a brush that is not solid the
// inside keeps its pixels.
void raster_ellipse(const pixel_view& v, const canvas& c, std::int32_t l, std::int32_t t, std::int32_t r,
                    std::int32_t b) {
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    if (r - l <= 0 || b - t <= 0) return;
    const auto& pen = c.pen;
    const auto& brush = c.brush;
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = (r - l) / 2.0, ry = (b - t) / 2.0;
    const double w = pen.style == pen_clear ? 0.0 : std::max(pen.width, 1);
    auto inside = [](double px, double py, double ax, double ay) {
        // A pen at least as wide as a radius leaves no inner ellipse, so the whole shape takes the
        // pen's colour.
        if (ax <= 0 || ay <= 0) return false;
        return (px * px) / (ax * ax) + (py * py) / (ay * ay) <= 1.0;
    };
    for (std::int32_t y = std::max(t, 0); y < std::min(b, v.height); ++y)
        for (std::int32_t x = std::max(l, 0); x < std::min(r, v.width); ++x) {
            // Pixels are judged by their centres. In a box from 0 to 10 the pixel (0,5) lies 4.5
            // left of and 0.5 below the centre: inside radius 5 but outside radius 4, so a
            // one-pixel pen colours it.
            const double px = x + 0.5 - cx, py = y + 0.5 - cy;
            if (!inside(px, py, rx, ry)) continue;
            if (w > 0 && !inside(px, py, rx - w, ry - w))
                plot(v, x, y, pen.colour);
            else if (brush.style == brush_solid)
                plot(v, x, y, brush.colour);
        }
}

// Negative sizes become an empty image.
raster_canvas::raster_canvas(std::int32_t w, std::int32_t h, colour_t fill)
    : image(std::max(w, 0), std::max(h, 0), argb_of(fill)) {}

void raster_canvas::line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    raster_line(pixels(), *this, x1, y1, x2, y2);
}
void raster_canvas::fill_rect(rect_i r, colour_t colour) { raster_fill(pixels(), r, colour); }
void raster_canvas::rectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    raster_rectangle(pixels(), *this, l, t, r, b);
}
void raster_canvas::ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    raster_ellipse(pixels(), *this, l, t, r, b);
}

namespace {

// Characters of a UTF-8 text, wide (a lead byte of three or more bytes) or narrow.
void count_chars(std::string_view text, std::int32_t& narrow, std::int32_t& wide) {
    narrow = wide = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length, so continuation bytes are stepped over; a character cut
        // off at the end still counts once and ends the loop.
        const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        (len >= 3 ? wide : narrow) += 1;
        i += len;
    }
}

// Points to pixels at 96 dots per inch, rounded up: size 9 gives 12, size 10 gives 14. The result
// is at least 1, even for a size of zero or less.
std::int32_t pixel_height(std::int32_t points) { return std::max(1, (points * 4 + 2) / 3); }

}  // namespace

// At size 9 a narrow character takes 6 pixels and a wide one 12, so two digits and one Chinese
// character measure 24.
std::int32_t raster_canvas::text_width(std::string_view text) {
    std::int32_t narrow = 0, wide = 0;
    count_chars(text, narrow, wide);
    const std::int32_t h = pixel_height(font.size);
    return narrow * ((h + 1) / 2) + wide * h;
}

std::int32_t raster_canvas::text_height(std::string_view) { return pixel_height(font.size) + 2; }

void raster_canvas::text_out(std::int32_t x, std::int32_t y, std::string_view text) {
    if (brush.style == brush_solid && !text.empty())
        fill_rect({x, y, x + text_width(text), y + text_height(text)}, brush.colour);
}

void raster_canvas::text_rect(rect_i clip, std::int32_t x, std::int32_t y, std::string_view text) {
    if (brush.style == brush_solid && !text.empty()) {
        // The background is cut to the clip; a text wholly outside gives an inverted rectangle,
        // which raster_fill ignores.
        const rect_i r{std::max(x, clip.left), std::max(y, clip.top), std::min(x + text_width(text), clip.right),
                       std::min(y + text_height(text), clip.bottom)};
        fill_rect(r, brush.colour);
    }
}

std::unique_ptr<canvas> raster_canvas::make_offscreen(std::int32_t w, std::int32_t h) const {
    return std::make_unique<raster_canvas>(w, h);
}

}  // namespace luvaro
