/*
 * Copies rectangles of pixels between surfaces with clipping, stretching and raster operations,
 * and manages the offscreen surface a painter reuses between paints. Both copy_from overloads end
 * in blit, which works purely on pixel views; the canvas overload first deals with a surface
 * copied onto itself. offscreen_like hands out the surface held by a kept_canvas and replaces it
 * when kind or size no longer fit.
 */
#include "controls/canvas.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "platform/pictures.h"

namespace luvaro {

pixel_view view_of(rgb_image& image) {
    // The view borrows the image's pixels, so it must not outlive them. Rows lie without gaps,
    // hence the stride equals the width.
    return {image.pixels.data(), image.width, image.height, image.width};
}

void blit(const pixel_view& dest, rect_i d, const pixel_view& source, rect_i s, raster_op op) {
    const std::int32_t dw = d.width(), dh = d.height(), sw = s.width(), sh = s.height();
    // Empty or reversed rectangles draw nothing, which also keeps the divisions by dw and dh below
    // away from zero.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || !dest.data || !source.data) return;
    // Only the destination pixels on the surface whose source pixel is on the
    // picture are touched.
    const std::int32_t x0 = std::max(d.left, 0), x1 = std::min(d.right, dest.width);
    const std::int32_t y0 = std::max(d.top, 0), y1 = std::min(d.bottom, dest.height);
    if (x0 >= x1 || y0 >= y1) return;
    // the source column of every destination column, -1 off the picture
    std::vector<std::int32_t> columns(static_cast<std::size_t>(x1 - x0));
    std::int32_t first = -1, last = -1;
    for (std::int32_t x = x0; x < x1; ++x) {
        // The offset counts from the unclipped left edge, so clipping does not shift the picture:
        // with d.left = -10, dw = 20 and sw = 10, surface column 0 reads source column 5. The
        // product is 64 bits wide so that large sizes do not overflow before the division.
        const std::int32_t sx = s.left + static_cast<std::int32_t>(std::int64_t(x - d.left) * sw / dw);
        const bool on = sx >= 0 && sx < source.width;
        columns[static_cast<std::size_t>(x - x0)] = on ? sx : -1;
        if (on) {
            if (first < 0) first = x;
            last = x;
        }
    }
    // Source columns never decrease from left to right, so those on the picture form one unbroken
    // run from first to last; the row copy below relies on that.
    if (first < 0) return;
    // an unstretched copy is a straight run of pixels per row
    const bool straight = sw == dw;
    for (std::int32_t y = y0; y < y1; ++y) {
        const std::int32_t sy = s.top + static_cast<std::int32_t>(std::int64_t(y - d.top) * sh / dh);
        if (sy < 0 || sy >= source.height) continue;
        std::uint32_t* out = &dest.at(0, y);
        const std::uint32_t* in = &source.at(0, sy);
        // Only the widths have to match here, as a vertical stretch merely repeats or skips whole
        // rows through sy.
        if (straight && op == raster_op::source_copy) {
            const std::int32_t sx = columns[static_cast<std::size_t>(first - x0)];
            std::copy(in + sx, in + sx + (last - first + 1), out + first);
            continue;
        }
        for (std::int32_t x = first; x <= last; ++x) {
            const std::int32_t sx = columns[static_cast<std::size_t>(x - x0)];
            if (sx < 0) continue;
            const std::uint32_t sp = in[sx];
            std::uint32_t& dp = out[x];
            switch (op) {
            case raster_op::source_copy: dp = sp; break;
            // Both combining operations force the top byte to 0xFF, whatever the operands hold
            // there: 0xFF102030 painted with 0x00010203 gives 0xFF112233. A plain copy takes the
            // source's top byte as it is.
            case raster_op::source_paint: dp = 0xFF000000u | (dp | sp); break;
            case raster_op::source_and: dp = 0xFF000000u | (dp & sp); break;
            }
        }
    }
}

kept_canvas::kept_canvas() noexcept = default;
// Copies never share or duplicate a surface: the new holder starts empty and gets its own from
// offscreen_like, while assignment drops the one the target had. Moving hands the surface over.
kept_canvas::kept_canvas(const kept_canvas&) noexcept {}
kept_canvas::kept_canvas(kept_canvas&&) noexcept = default;
kept_canvas& kept_canvas::operator=(const kept_canvas&) {
    surface.reset();
    return *this;
}
kept_canvas& kept_canvas::operator=(kept_canvas&&) noexcept = default;
kept_canvas::~kept_canvas() = default;

bool canvas::same_kind(const canvas& other) const { return typeid(other) == typeid(*this); }

canvas& canvas::offscreen_like(kept_canvas& kept, std::int32_t w, std::int32_t h) const {
    canvas* k = kept.surface.get();
    // A reused surface has to look new, so it is painted white and its pen, brush and font go back
    // to their defaults. The fill goes row by row because the stride may exceed the width.
    if (k && same_kind(*k) && k->width() == w && k->height() == h) {
        const pixel_view v = k->pixels();
        for (std::int32_t y = 0; y < v.height; ++y) std::fill_n(&v.at(0, y), v.width, 0xFFFFFFFFu);
        k->pen = {};
        k->brush = {};
        k->font = {};
        return *k;
    }
    // This destroys the former surface, so references from earlier calls with the same holder end
    // here.
    kept.surface = make_offscreen(w, h);
    return *kept.surface;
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
    // The view must not overlap this canvas's own pixels, since no snapshot is taken on this path.
    blit(pixels(), dest_rect, source, src_rect, op);
}

void canvas::copy_from(rect_i dest_rect, canvas& source, rect_i src_rect, raster_op op) {
    const pixel_view s = source.pixels();
    if (&source == this) {
        // a copy within one surface reads from a snapshot, so overlapping
        // rectangles copy what was there before
        std::vector<std::uint32_t> copy(static_cast<std::size_t>(std::int64_t(s.height) * s.stride));
        std::copy(s.data, s.data + copy.size(), copy.begin());
        // Without the snapshot, moving the row 1 2 3 one pixel to the right could give 1 1 1
        // instead of 1 1 2. The copy keeps the stride, so rows are found at the same offsets.
        blit(pixels(), dest_rect, pixel_view{copy.data(), s.width, s.height, s.stride}, src_rect, op);
        return;
    }
    blit(pixels(), dest_rect, s, src_rect, op);
}

}  // namespace luvaro
