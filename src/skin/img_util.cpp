/*
 * Edits skin images in place, does the skin's colour arithmetic and paints gradients. Colours pass
 * through plain_colour before their channels are mixed or measured, which looks negative values up
 * in the shared system colour table. GradientFill clips its area, resolves both colours, takes a
 * ramp from GetGradient and paints it strip by strip. Ramps live in a shared cache that
 * GetGradient fills slot by slot.
 */
#include "skin/img_util.h"

#include <algorithm>

#include "skin/skin_globals.h"

namespace luvaro {

namespace {

// Position is the system colour index, so the order matters; entry 15, the button face, is 212,
// 208, 200. A shorter list would still compile and leave the last entries black.
constexpr std::array<skin_colour, system_colour_count> default_system_colours = {
    make_colour(212, 208, 200), make_colour(58, 110, 165),  make_colour(10, 36, 106),   make_colour(128, 128, 128),
    make_colour(240, 240, 240), make_colour(255, 255, 255), make_colour(0, 0, 0),       make_colour(0, 0, 0),
    make_colour(0, 0, 0),       make_colour(255, 255, 255), make_colour(212, 208, 200), make_colour(212, 208, 200),
    make_colour(128, 128, 128), make_colour(10, 36, 106),   make_colour(255, 255, 255), make_colour(212, 208, 200),
    make_colour(128, 128, 128), make_colour(128, 128, 128), make_colour(0, 0, 0),       make_colour(212, 208, 200),
    make_colour(255, 255, 255), make_colour(64, 64, 64),    make_colour(212, 208, 200), make_colour(0, 0, 0),
    make_colour(255, 255, 225), make_colour(181, 181, 181), make_colour(0, 0, 128),     make_colour(166, 202, 240),
    make_colour(192, 192, 192), make_colour(49, 106, 197),  make_colour(236, 233, 216)};

}  // namespace

skin_colour system_colour(int index) {
    if (index < 0 || index >= system_colour_count) return 0;
    return skin_system_colours[static_cast<std::size_t>(index)];
}

void set_system_colour(int index, skin_colour c) {
    // The mask keeps stored colours from being negative, so looking one up never yields another
    // system reference.
    if (index >= 0 && index < system_colour_count) skin_system_colours[static_cast<std::size_t>(index)] = c & 0xFFFFFF;
}

void reset_system_colours() { skin_system_colours = default_system_colours; }

// For example 0x8000000F is negative as a signed value, and its low byte 15 picks the button face.
// A low byte beyond the table gives black.
skin_colour plain_colour(skin_colour c) { return c < 0 ? system_colour(c & 0xFF) : (c & 0xFFFFFF); }

void ReplaceKeyColor(rgb_image& bitmap, skin_colour colour) {
    // Both values carry a full top byte. The loop sets that byte in its comparison too, so a
    // magenta pixel matches whatever its top byte holds.
    const std::uint32_t key = pixel_of(skin_magenta);
    const std::uint32_t to = pixel_of(plain_colour(colour));
    for (std::uint32_t& p : bitmap.pixels)
        if ((p | 0xFF000000u) == key) p = to;
}

void MirrorBitmap(rgb_image& bitmap) {
    for (int y = 0; y < bitmap.height; ++y) {
        // The cast comes before the multiplication, so the offset is not computed in int.
        auto row = bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width;
        std::reverse(row, row + bitmap.width);
    }
}

void FlipBitmap(rgb_image& bitmap) {
    // Stops halfway, since going on would swap the rows back; the middle row of an odd height
    // stays put.
    for (int y = 0; y < bitmap.height / 2; ++y) {
        auto a = bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width;
        auto b = bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(bitmap.height - 1 - y) * bitmap.width;
        std::swap_ranges(a, a + bitmap.width, b);
    }
}

void RotateBitmapLeft(rgb_image& bitmap) {
    // Turns counter-clockwise into a new image with the sides exchanged: in a 3 x 2 image the top
    // right pixel (2, 0) lands at (0, 0).
    rgb_image out(bitmap.height, bitmap.width);
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) out.set_pixel(y, bitmap.width - 1 - x, bitmap.pixel(x, y));
    bitmap = std::move(out);
}

void RotateBitmapRight(rgb_image& bitmap) {
    // Turns clockwise: in a 3 x 2 image the top left pixel (0, 0) lands at (1, 0), the new top
    // right.
    rgb_image out(bitmap.height, bitmap.width);
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) out.set_pixel(bitmap.height - 1 - y, x, bitmap.pixel(x, y));
    bitmap = std::move(out);
}

skin_colour BlendColors(skin_colour c1, skin_colour c2, int weight) {
    weight = std::clamp(weight, 0, 1000);
    c1 = plain_colour(c1);
    c2 = plain_colour(c2);
    // The scale changes at 100: weight 99 takes 99 parts in 100 of c1, but weight 100 takes 100
    // parts in 1000. The added s / 2 rounds to nearest.
    const int s = weight < 100 ? 100 : 1000;
    auto mix = [&](int a, int b) { return (b * (s - weight) + a * weight + s / 2) / s; };
    return make_colour(mix(colour_red(c1), colour_red(c2)), mix(colour_green(c1), colour_green(c2)),
                       mix(colour_blue(c1), colour_blue(c2)));
}

int ColorSaturation(skin_colour colour) {
    colour = plain_colour(colour);
    const int r = colour_red(colour), g = colour_green(colour), b = colour_blue(colour);
    // Past this test the highest channel is at least 160, so the division by hi below cannot be by
    // zero.
    if (r < 160 && g < 160 && b < 160) return 200;
    const int hi = std::max({r, g, b});
    const int lo = std::min({r, g, b});
    const int num = (hi - lo) * 255;
    int q = num / hi;
    const int rem = num % hi;
    // Rounds up above one half, or at exactly one half when q is odd. Channels 200, 180, 180 give
    // 5100 / 200 = 25 remainder 100, a tie, and so 26.
    if (2 * rem > hi || (2 * rem == hi && (q & 1) != 0)) ++q;
    return q;
}

// The reference points into a cache slot, so a later build in that slot or a reset changes what it
// shows. A caller that keeps the ramp must copy it.
const std::vector<skin_colour>& GetGradient(int n, skin_colour c1, skin_colour c2) {
    gradient_cache& cache = skin_gradient_cache;
    const std::size_t want = static_cast<std::size_t>(std::max(n, 0));
    for (int i = gradient_slot_count - 1; i >= 0; --i) {
        const auto& ramp = cache.ramps[static_cast<std::size_t>(i)];
        if (cache.used[static_cast<std::size_t>(i)] && ramp.size() == want &&
            (want == 0 || (ramp.front() == c1 && ramp.back() == c2)))
            return ramp;
    }
    const auto slot = static_cast<std::size_t>(cache.next);
    // Slots are refilled in turn; finding a ramp again does not delay its replacement.
    cache.next = (cache.next + 1) % gradient_slot_count;
    cache.used[slot] = true;
    ++cache.builds;
    auto& ramp = cache.ramps[slot];
    ramp.assign(want, 0);
    auto channel = [&](int shift, int i) {
        const int start = (c1 >> shift) & 0xFF;
        const int delta = ((c2 >> shift) & 0xFF) - start;
        // A single strip takes the middle colour, which also keeps d below from being zero.
        if (n == 1) return start + delta / 2;
        const int d = n - 1;
        // A channel rising from 0 to 100 over 5 strips gives 0, 25, 50, 75, 100.
        return start + (i * delta + d / 2) / d;
    };
    for (int i = 0; i < n; ++i)
        ramp[static_cast<std::size_t>(i)] = make_colour(channel(0, i), channel(8, i), channel(16, i));
    return ramp;
}

void reset_gradient_cache() { skin_gradient_cache = {}; }
int gradient_builds() { return skin_gradient_cache.builds; }

void GradientFill(rgb_image& target, skin_rect rect, skin_colour c1, bool vertical, skin_colour c2) {
    GradientFill(target, rect, c1, vertical, c2, {0, 0, target.width, target.height});
}

void GradientFill(rgb_image& target, skin_rect rect, skin_colour c1, bool vertical, skin_colour c2, skin_rect clip) {
    // Narrowing clip to the image first keeps the pixel writes below inside it.
    clip.left = std::max(clip.left, 0);
    clip.top = std::max(clip.top, 0);
    clip.right = std::min(clip.right, target.width);
    clip.bottom = std::min(clip.bottom, target.height);
    const int l = std::max(rect.left, clip.left), r = std::min(rect.right, clip.right);
    const int t = std::max(rect.top, clip.top), b = std::min(rect.bottom, clip.bottom);
    if (l >= r || t >= b) return;
    // Must come before GetGradient, which reads the channels straight from the values it is given.
    c1 = plain_colour(c1);
    c2 = plain_colour(c2);
    // The length is that of the whole rect, not the visible part, so a partial repaint gets the
    // same colours as a full one.
    const int n = vertical ? rect.height() : rect.width();
    if (n <= 0) return;
    // Skips strips before the clip: with rect.top 10 and clip.top 15, painting starts at strip 5.
    const int first = std::max(0, (vertical ? clip.top - rect.top : clip.left - rect.left));
    const int last = std::min(n - 1, (vertical ? clip.bottom - rect.top : clip.right - rect.left) - 1);
    const std::vector<skin_colour> ramp = GetGradient(n, c1, c2);
    for (int i = first; i <= last; ++i) {
        const std::uint32_t p = pixel_of(ramp[static_cast<std::size_t>(i)]);
        if (vertical) {
            for (int x = l; x < r; ++x) target.set_pixel(x, rect.top + i, p);
        } else {
            for (int y = t; y < b; ++y) target.set_pixel(rect.left + i, y, p);
        }
    }
}

}  // namespace luvaro
