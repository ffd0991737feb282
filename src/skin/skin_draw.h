#pragma once
// Drawing primitives of skin images. A skin image is a strip of equal frames
// side by side (or, vertical, one below the other); frame numbers are
// 1-based and magenta (255, 0, 255) is transparent. Everything draws into an
// rgb_image, so a test can check the result pixel by pixel.
//
// A frame count below 1 draws nothing and a frame number outside 1..count is
// taken as the nearest valid one: no routine divides by zero or reads outside
// its image.
#include <optional>
#include <vector>

#include "platform/pictures.h"
#include "skin/img_util.h"

namespace luvaro {

struct skin_margins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const skin_margins&) const = default;
};

// The source rectangle of frame n of count; nothing for an empty image or a
// count below 1.
std::optional<skin_rect> skin_frame(const rgb_image& image, int count, int n, bool vertical = false);

// Copies src_rect of src stretched to dst_rect of dst (nearest pixel), only
// inside both images; with transparent, magenta source pixels are skipped.
void stretch_blit(rgb_image& dst, skin_rect dst_rect, const rgb_image& src, skin_rect src_rect,
                  bool transparent = false);

rgb_image BuildNineGrid(skin_rect rect, const rgb_image& image, skin_margins margins, bool vertical, bool tile,
                        int count, int n);
void DrawNineGrid(rgb_image& dc, skin_rect rect, const rgb_image& image, bool vertical, bool tile, bool transparent,
                  int count, int n, skin_margins margins);
void DrawThreePartTiled(rgb_image& dc, skin_rect rect, const rgb_image& image, bool vertical, bool transparent,
                        int count, int n, skin_margins margins);
void DrawThreePartStretched(rgb_image& dc, skin_rect rect, const rgb_image& image, bool vertical, int count, int n,
                            skin_margins margins);
void DrawFrameStretched(rgb_image& dc, skin_rect rect, const rgb_image& image, bool transparent, int count, int n);
void DrawFrameCentered(rgb_image& dc, skin_rect rect, const rgb_image& image, bool transparent, int count, int n);
// The image's top-left part of rect's size copied to rect, key-coloured
// pixels leaving the destination as it was.
void TransparentBlit(rgb_image& dc, skin_rect rect, const rgb_image& image, skin_colour key = skin_magenta);
// The rectangles (one row high, runs of opaque pixels) that make up the
// shape of bitmap: a pixel is transparent when each channel lies between the
// key's and the key's plus its tolerance.
std::vector<skin_rect> BitmapToRegion(const rgb_image& bitmap, int dx, int dy, int blue_tolerance,
                                      int green_tolerance, int red_tolerance, skin_colour key = skin_magenta);
inline int MinInt(int a, int b) { return a < b ? a : b; }

}  // namespace luvaro
