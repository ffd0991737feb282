/*
 * Paints one frame of a strip image into a target picture, whole, centred, or cut into three or
 * nine pieces so that borders keep their size. skin_frame picks the source rectangle and
 * stretch_blit does the scaling and clipping for the pieces. Routines that offer transparency
 * first assemble an opaque work image and hand it to place, which applies the colour key in one
 * final pass. BitmapToRegion stands apart and turns a picture's opaque pixels into rectangles.
 */
#include "skin/skin_draw.h"

#include <algorithm>

namespace luvaro {

namespace {

// A rectangle of zero width or height is not reversed; callers that allocate or divide by size
// deal with that case themselves.
bool reversed(skin_rect r) { return r.right < r.left || r.bottom < r.top; }

// Draws work (the rectangle's size) at rect: key-transparent or copied.
void place(rgb_image& dc, skin_rect rect, const rgb_image& work, bool transparent) {
    if (transparent)
        TransparentBlit(dc, rect, work);
    else
        stretch_blit(dc, rect, work, {0, 0, rect.width(), rect.height()});
}

}  // namespace

// Integer division drops the remainder: 100 pixels in 3 frames gives 33 each, and the last column
// belongs to no frame. With more frames than pixels the result is a zero-size rectangle, not
// nullopt, and stretch_blit draws nothing for it.
std::optional<skin_rect> skin_frame(const rgb_image& image, int count, int n, bool vertical) {
    if (image.empty() || count < 1) return std::nullopt;
    n = std::clamp(n, 1, count);
    if (vertical) {
        const int fh = image.height / count;
        return skin_rect{0, fh * (n - 1), image.width, fh * n};
    }
    const int fw = image.width / count;
    return skin_rect{fw * (n - 1), 0, fw * n, image.height};
}

void stretch_blit(rgb_image& dst, skin_rect d, const rgb_image& src, skin_rect s, bool transparent) {
    const int dw = d.width(), dh = d.height(), sw = s.width(), sh = s.height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || dst.empty() || src.empty()) return;
    // Only the loop bounds are clipped. Source positions are still measured from d.left and d.top,
    // so a partly hidden picture keeps its scale and alignment.
    const int x0 = std::max(d.left, 0), x1 = std::min(d.right, dst.width);
    const int y0 = std::max(d.top, 0), y1 = std::min(d.bottom, dst.height);
    const std::uint32_t key = pixel_of(skin_magenta);
    for (int y = y0; y < y1; ++y) {
        const int sy = s.top + static_cast<int>(static_cast<long long>(y - d.top) * sh / dh);
        if (sy < 0 || sy >= src.height) continue;
        const std::uint32_t* srow = src.pixels.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(src.width);
        std::uint32_t* drow = dst.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(dst.width);
        for (int x = x0; x < x1; ++x) {
            // Rounds down to the source pixel: 2 columns stretched to 4 are read as 0, 0, 1, 1.
            // The product is formed in 64 bits because two large int factors could overflow before
            // the division.
            const int sx = s.left + static_cast<int>(static_cast<long long>(x - d.left) * sw / dw);
            if (sx < 0 || sx >= src.width) continue;
            const std::uint32_t p = srow[sx];
            // The top byte is forced on for the comparison only, so its value in the source does
            // not affect the match; p is written unchanged.
            if (transparent && (p | 0xFF000000u) == key) continue;
            drow[x] = p;
        }
    }
}

rgb_image BuildNineGrid(skin_rect rect, const rgb_image& image, skin_margins m, bool vertical, bool tile, int count,
                        int n) {
    const int w = std::max(rect.width(), 0), h = std::max(rect.height(), 0);
    rgb_image out(w, h, 0xFF000000u);
    const auto frame = skin_frame(image, count, n, vertical);
    if (!frame || w == 0 || h == 0) return out;
    const int fx = frame->left, fy = frame->top, fw = frame->width(), fh = frame->height();
    int L = std::max(m.left, 0), T = std::max(m.top, 0), R = std::max(m.right, 0), B = std::max(m.bottom, 0);
    // Opposite margins are dropped together when they do not fit. With width 10 and margins of 6
    // and 6, both become 0 and the centre piece grows to the full frame width, so the frame is
    // squeezed instead of its borders overlapping.
    if (w < L + R) L = R = 0;
    if (h < T + B) T = B = 0;
    auto copy = [&](int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
        stretch_blit(out, {dx, dy, dx + dw, dy + dh}, image, {fx + sx, fy + sy, fx + sx + sw, fy + sy + sh});
    };
    // These can be zero or negative when the margins exceed the frame; stretch_blit then skips the
    // pieces that use them.
    const int cw = fw - L - R, ch = fh - T - B;  // the centre piece of the frame
    if (L > 0 && T > 0) copy(0, 0, L, T, 0, 0, L, T);
    if (L > 0 && B > 0) copy(0, h - B, L, B, 0, fh - B, L, B);
    if (R > 0 && T > 0) copy(w - R, 0, R, T, fw - R, 0, R, T);
    if (L > 0) copy(0, T, L, h - T - B, 0, T, L, ch);
    if (T > 0) copy(L, 0, w - L - R, T, L, 0, cw, T);
    if (!tile) {
        copy(L, T, w - L - R, h - T - B, L, T, cw, ch);
    } else if (cw > 0 && ch > 0) {
        // The guard above matters here: a step of zero would never end. Tiles are not cut at the
        // right and bottom borders, so those borders have to be painted afterwards. With w 100,
        // margins of 10 and cw 30, tiles start at 10, 40 and 70, and the last covers columns 90 to
        // 99 until the right edge overwrites them.
        for (int y = T; y < h - B; y += ch)
            for (int x = L; x < w - R; x += cw) copy(x, y, cw, ch, L, T, cw, ch);
    }
    if (R > 0 && B > 0) copy(w - R, h - B, R, B, fw - R, fh - B, R, B);
    if (R > 0) copy(w - R, T, R, h - T - B, fw - R, T, R, ch);
    if (B > 0) copy(L, h - B, w - L - R, B, L, fh - B, cw, B);
    return out;
}

void DrawNineGrid(rgb_image& dc, skin_rect rect, const rgb_image& image, bool vertical, bool tile, bool transparent,
                  int count, int n, skin_margins margins) {
    // The frame is tested here because BuildNineGrid returns a black image when there is none, and
    // that would be painted over dc.
    if (reversed(rect) || !skin_frame(image, count, n, vertical)) return;
    place(dc, rect, BuildNineGrid(rect, image, margins, vertical, tile, count, n), transparent);
}

// Only the left and right margins are used; each piece takes the full frame height and is
// stretched to the height of rect.
void DrawThreePartTiled(rgb_image& dc, skin_rect rect, const rgb_image& image, bool vertical, bool transparent,
                        int count, int n, skin_margins m) {
    const auto frame = skin_frame(image, count, n, vertical);
    if (reversed(rect) || !frame) return;
    const int w = rect.width(), h = rect.height();
    if (w == 0 || h == 0) return;
    rgb_image work(w, h, 0xFF000000u);
    const int fx = frame->left, fy = frame->top, fw = frame->width(), fh = frame->height();
    const int L = std::max(m.left, 0), R = std::max(m.right, 0);
    stretch_blit(work, {0, 0, L, h}, image, {fx, fy, fx + L, fy + fh});
    const int mid = fw - L - R;
    if (mid > 0)
        for (int x = L; x < w - R; x += mid) stretch_blit(work, {x, 0, x + mid, h}, image, {fx + L, fy, fx + L + mid, fy + fh});
    // Drawn last to cover the part of the final middle tile that runs past w - R.
    stretch_blit(work, {w - R, 0, w, h}, image, {fx + fw - R, fy, fx + fw, fy + fh});
    place(dc, rect, work, transparent);
}

// Draws straight into dc without a work image or a colour key, so magenta pixels are copied like
// others. Top and bottom margins are ignored.
void DrawThreePartStretched(rgb_image& dc, skin_rect rect, const rgb_image& image, bool vertical, int count, int n,
                            skin_margins m) {
    const auto frame = skin_frame(image, count, n, vertical);
    if (reversed(rect) || !frame) return;
    const int fx = frame->left, fy = frame->top, fw = frame->width(), fh = frame->height();
    // Below the frame's own width the whole frame is squeezed as one piece. From there up, the
    // middle target is at least as wide as its source, so the caps never have to shrink sideways.
    if (rect.width() < fw) {
        stretch_blit(dc, rect, image, *frame);
        return;
    }
    const int L = std::max(m.left, 0), R = std::max(m.right, 0);
    stretch_blit(dc, {rect.left, rect.top, rect.left + L, rect.bottom}, image, {fx, fy, fx + L, fy + fh});
    stretch_blit(dc, {rect.left + L, rect.top, rect.right - R, rect.bottom}, image, {fx + L, fy, fx + fw - R, fy + fh});
    stretch_blit(dc, {rect.right - R, rect.top, rect.right, rect.bottom}, image, {fx + fw - R, fy, fx + fw, fy + fh});
}

void DrawFrameStretched(rgb_image& dc, skin_rect rect, const rgb_image& image, bool transparent, int count, int n) {
    const auto frame = skin_frame(image, count, n);
    if (reversed(rect) || !frame || rect.width() == 0 || rect.height() == 0) return;
    rgb_image work(rect.width(), rect.height(), 0xFF000000u);
    // Scaling before the key test works because nearest-pixel copying never blends colours:
    // magenta stays exactly magenta in work.
    stretch_blit(work, {0, 0, rect.width(), rect.height()}, image, *frame);
    place(dc, rect, work, transparent);
}

void DrawFrameCentered(rgb_image& dc, skin_rect rect, const rgb_image& image, bool transparent, int count, int n) {
    const auto frame = skin_frame(image, count, n);
    if (reversed(rect) || !frame || frame->width() == 0) return;
    // Frames are taken side by side here, so the frame height is the image height.
    const int fw = frame->width(), h = image.height;
    rgb_image work(fw, h, 0xFF000000u);
    stretch_blit(work, {0, 0, fw, h}, image, *frame);
    // A frame larger than rect gets a negative offset and sticks out on both sides: width 20 and
    // frame 30 give -5. It is clipped by dc, not by rect.
    const int x = rect.left + (rect.width() - fw) / 2;
    const int y = rect.top + (rect.height() - h) / 2;
    place(dc, {x, y, x + fw, y + h}, work, transparent);
}

// Copies pixel for pixel without scaling. If rect is larger than the image, the remainder of rect
// is left untouched.
void TransparentBlit(rgb_image& dc, skin_rect rect, const rgb_image& image, skin_colour key) {
    if (reversed(rect) || image.empty()) return;
    const std::uint32_t k = pixel_of(key);
    const int w = std::min(rect.width(), image.width), h = std::min(rect.height(), image.height);
    for (int y = 0; y < h; ++y) {
        const int dy = rect.top + y;
        if (dy < 0 || dy >= dc.height) continue;
        for (int x = 0; x < w; ++x) {
            const int dx = rect.left + x;
            if (dx < 0 || dx >= dc.width) continue;
            const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                                 static_cast<std::size_t>(x)];
            if ((p | 0xFF000000u) != k) dc.pixels[static_cast<std::size_t>(dy) * static_cast<std::size_t>(dc.width) +
                                                  static_cast<std::size_t>(dx)] = p;
        }
    }
}

std::vector<skin_rect> BitmapToRegion(const rgb_image& bitmap, int dx, int dy, int tb, int tg, int tr, skin_colour key) {
    const int kr = colour_red(key), kg = colour_green(key), kb = colour_blue(key);
    // Tolerance only reaches upward from the key and stops at 255. For magenta with tolerance 10,
    // green matches 0 to 10, while red matches 255 alone.
    auto within = [](int v, int lo, int tol) { return v >= lo && v <= std::min(255, lo + tol); };
    std::vector<skin_rect> out;
    for (int y = 0; y < bitmap.height; ++y) {
        int x = 0;
        while (x < bitmap.width) {
            // Reads the pixel unchecked, so both loops below must test x against the width before
            // calling it.
            auto clear = [&](int px) {
                const std::uint32_t p = bitmap.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) +
                                                      static_cast<std::size_t>(px)];
                return within(static_cast<int>((p >> 16) & 0xFF), kr, tr) &&
                       within(static_cast<int>((p >> 8) & 0xFF), kg, tg) && within(static_cast<int>(p & 0xFF), kb, tb);
            };
            while (x < bitmap.width && clear(x)) ++x;
            const int x0 = x;
            while (x < bitmap.width && !clear(x)) ++x;
            // x is one past the run, matching the exclusive right edge: opaque columns 3 to 5 give
            // left 3 and right 6 before dx is added. When the row ends in transparent pixels the
            // run is empty and nothing is added. Runs in neighbouring rows are not merged.
            if (x > x0) out.push_back({x0 + dx, y + dy, x + dx, y + dy + 1});
        }
    }
    return out;
}

}  // namespace luvaro
