#include "controls/canvas.h"

#include <algorithm>
#include <vector>

#include "shell/pictures.h"

namespace luvaro {

pixel_view view_of(rgb_image& image) {
    return {image.pixels.data(), image.width, image.height, image.width};
}

void blit(const pixel_view& dest, rect_i d, const pixel_view& source, rect_i s, raster_op op) {
    const std::int32_t dw = d.width(), dh = d.height(), sw = s.width(), sh = s.height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || !dest.data || !source.data) return;
    // Only the destination pixels on the surface whose source pixel is on the
    // picture are touched.
    const std::int32_t x0 = std::max(d.left, 0), x1 = std::min(d.right, dest.width);
    const std::int32_t y0 = std::max(d.top, 0), y1 = std::min(d.bottom, dest.height);
    for (std::int32_t y = y0; y < y1; ++y) {
        const std::int32_t sy = s.top + static_cast<std::int32_t>(std::int64_t(y - d.top) * sh / dh);
        if (sy < 0 || sy >= source.height) continue;
        for (std::int32_t x = x0; x < x1; ++x) {
            const std::int32_t sx = s.left + static_cast<std::int32_t>(std::int64_t(x - d.left) * sw / dw);
            if (sx < 0 || sx >= source.width) continue;
            const std::uint32_t sp = source.at(sx, sy);
            std::uint32_t& dp = dest.at(x, y);
            switch (op) {
            case raster_op::source_copy: dp = sp; break;
            case raster_op::source_paint: dp = 0xFF000000u | (dp | sp); break;
            case raster_op::source_and: dp = 0xFF000000u | (dp & sp); break;
            }
        }
    }
}

colour_t canvas::pixel(std::int32_t x, std::int32_t y) {
    const pixel_view v = pixels();
    return v.contains(x, y) ? colour_of_argb(v.at(x, y)) : colour_invalid;
}

void canvas::set_pixel(std::int32_t x, std::int32_t y, colour_t c) {
    const pixel_view v = pixels();
    if (v.contains(x, y)) v.at(x, y) = argb_of(c);
}

void canvas::copy_from(rect_i dest_rect, const pixel_view& source, rect_i src_rect, raster_op op) {
    blit(pixels(), dest_rect, source, src_rect, op);
}

void canvas::copy_from(rect_i dest_rect, canvas& source, rect_i src_rect, raster_op op) {
    const pixel_view s = source.pixels();
    if (&source == this) {
        // a copy within one surface reads from a snapshot, so overlapping
        // rectangles copy what was there before
        std::vector<std::uint32_t> copy(static_cast<std::size_t>(std::int64_t(s.height) * s.stride));
        std::copy(s.data, s.data + copy.size(), copy.begin());
        blit(pixels(), dest_rect, pixel_view{copy.data(), s.width, s.height, s.stride}, src_rect, op);
        return;
    }
    blit(pixels(), dest_rect, s, src_rect, op);
}

}  // namespace luvaro
