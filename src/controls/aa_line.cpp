#include "controls/aa_line.h"

#include <cmath>

namespace luvaro {

std::int32_t nearest(double v) {
    // the default rounding mode rounds halves to even
    return static_cast<std::int32_t>(std::nearbyint(v));
}

colour_t blend_colour(colour_t a, colour_t b, float f) {
    auto mix = [f](std::uint8_t ca, std::uint8_t cb) {
        const float v = static_cast<float>(ca) * f + static_cast<float>(cb) * (1.0f - f);
        const std::int32_t n = nearest(v);
        return static_cast<std::uint8_t>(n < 0 ? 0 : n > 255 ? 255 : n);
    };
    return rgb(mix(red_of(a), red_of(b)), mix(green_of(a), green_of(b)), mix(blue_of(a), blue_of(b)));
}

void draw_aa_line(colour_t colour, canvas& target, float x1, float y1, float x2, float y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    if (x1 == x2 && y1 == y2) return;
    // beyond this a float no longer holds every whole pixel
    constexpr float far = 16777216.0f;
    if (std::fabs(x1) > far || std::fabs(y1) > far || std::fabs(x2) > far || std::fabs(y2) > far) return;
    const float dx = std::fabs(x2 - x1), dy = std::fabs(y2 - y1);
    const bool x_major = dx > dy;
    const float major = x_major ? dx : dy;
    // fewer than one whole pixel: no step at all (and no division by zero)
    if (major < 1.0f) return;
    const auto n = static_cast<std::int64_t>(major);
    float xstep = 0, ystep = 0, w = 0;
    if (x_major) {
        ystep = (y2 - y1) / static_cast<float>(n);
        xstep = x1 > x2 ? -1.0f : 1.0f;
        const float frac = x1 - std::trunc(x1);
        w = x1 > x2 ? frac : 1.0f - frac;
    } else {
        xstep = (x2 - x1) / static_cast<float>(n);
        ystep = y1 > y2 ? -1.0f : 1.0f;
        const float frac = y1 - std::trunc(y1);
        w = y1 > y2 ? frac : 1.0f - frac;
    }
    float x = x1 + w * xstep, y = y1 + w * ystep;
    const pixel_view v = target.pixels();
    auto blend_at = [&](std::int64_t px, std::int64_t py, float f) {
        // floor, not truncation: a point just left of or above the surface
        // must not land on its first column or row
        if (px < 0 || py < 0 || px >= v.width || py >= v.height) return;
        std::uint32_t& p = v.at(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py));
        p = argb_of(blend_colour(colour, colour_of_argb(p), f));
    };
    for (std::int64_t k = 0; k < n; ++k) {
        const float fx = std::floor(x), fy = std::floor(y);
        const auto X = static_cast<std::int64_t>(fx), Y = static_cast<std::int64_t>(fy);
        if (x_major) {
            const float f = y - fy;
            blend_at(X, Y, 1.0f - f);
            blend_at(X, Y + 1, f);
        } else {
            const float f = x - fx;
            blend_at(X, Y, 1.0f - f);
            blend_at(X + 1, Y, f);
        }
        x += xstep;
        y += ystep;
    }
}

}  // namespace luvaro
