#pragma once
// Bitmap utilities of the skin engine: key-colour replacement, mirroring,
// flipping and rotating skin images, colour mixing and saturation, and
// linear gradients from a small process-wide cache of ramps.
//
// Colours are 0x00BBGGRR (red in the low byte), as the skin description and
// the settings files write them; a negative value names a system colour by
// its low byte. Pixels of an rgb_image are 0xFFRRGGBB.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/pictures.h"

namespace luvaro {

using skin_colour = std::int32_t;

inline constexpr skin_colour skin_magenta = 0xFF00FF;
inline constexpr skin_colour skin_white = 0xFFFFFF;

constexpr skin_colour make_colour(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
constexpr int colour_red(skin_colour c) { return c & 0xFF; }
constexpr int colour_green(skin_colour c) { return (c >> 8) & 0xFF; }
constexpr int colour_blue(skin_colour c) { return (c >> 16) & 0xFF; }
// Between colours and pixels.
constexpr std::uint32_t pixel_of(skin_colour c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(colour_red(c)) << 16) |
           (static_cast<std::uint32_t>(colour_green(c)) << 8) | static_cast<std::uint32_t>(colour_blue(c));
}
constexpr skin_colour colour_of_pixel(std::uint32_t p) {
    return make_colour(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF));
}

// The system colours by their index (window text 8, button face 15 ...).
// The user interface puts the desktop's colours in at start-up; until then
// a light grey scheme stands in.
inline constexpr int system_colour_count = 31;
enum system_colour_index : int {
    sys_scrollbar = 0, sys_active_caption = 2, sys_inactive_caption = 3, sys_menu = 4, sys_window = 5,
    sys_menu_text = 7, sys_window_text = 8, sys_caption_text = 9, sys_highlight = 13, sys_highlight_text = 14,
    sys_button_face = 15, sys_button_shadow = 16, sys_gray_text = 17, sys_button_text = 18,
    sys_inactive_caption_text = 19, sys_button_highlight = 20, sys_3d_dark_shadow = 21, sys_3d_light = 22,
};
skin_colour system_colour(int index);
void set_system_colour(int index, skin_colour c);
void reset_system_colours();
// A plain colour: a negative value becomes the system colour of its low byte.
skin_colour plain_colour(skin_colour c);

void ReplaceKeyColor(rgb_image& bitmap, skin_colour colour);
void MirrorBitmap(rgb_image& bitmap);
void FlipBitmap(rgb_image& bitmap);
void RotateBitmapLeft(rgb_image& bitmap);
void RotateBitmapRight(rgb_image& bitmap);

// Per channel (c2 (S - w) + c1 w + S / 2) / S with S = 100 below weight 100
// and 1000 otherwise. A weight above 1000 is taken as 1000 and one below 0
// as 0, so a channel never leaves 0..255.
skin_colour BlendColors(skin_colour c1, skin_colour c2, int weight);
// 200 when all three channels are below 160, else the HSV saturation times
// 255 rounded half to even.
int ColorSaturation(skin_colour colour);

// A ramp of n colours from c1 to c2 out of the 16-slot cache.
const std::vector<skin_colour>& GetGradient(int n, skin_colour c1, skin_colour c2);
void reset_gradient_cache();
// How many ramps were built since the last reset (for tests of the cache).
int gradient_builds();

struct skin_rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const skin_rect&) const = default;
};

// Fills rect of target with a gradient from c1 (top or left) to c2, one
// strip a pixel thick, only where rect meets clip and the image.
void GradientFill(rgb_image& target, skin_rect rect, skin_colour c1, bool vertical, skin_colour c2,
                  skin_rect clip);
void GradientFill(rgb_image& target, skin_rect rect, skin_colour c1, bool vertical, skin_colour c2);

}  // namespace luvaro
