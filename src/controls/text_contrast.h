#pragma once
// How well a text reads on what is behind it. The contrast of two colours is
// the ratio of their relative luminances (sRGB, each plus 0.05): 21 for black
// on white, 1 for a colour on itself; 4.5 is the least a text needs.
//
// A text is also read back from painted pixels, so that what a skin, a style
// or a grid's own painting puts behind it is what counts. The background of
// a text is the colour a quarter of its part shows, if one does; else the
// colour most of each line shows (each row for a background that changes
// from top to bottom, each column for one that changes from side to side),
// so a gradient is met by its own stops where the text sits and is never
// taken for a text itself.
#include <cstdint>
#include <optional>


namespace luvaro {

inline constexpr double least_text_contrast = 4.5;

// Colours here are as image memory holds them, 0xAARRGGBB (alpha not read).
double relative_luminance(std::uint32_t argb);
double contrast_ratio(std::uint32_t a, std::uint32_t b);

struct text_contrast {
    double ratio = 21;
    std::uint32_t text = 0xFF000000u;
    std::uint32_t back = 0xFFFFFFFFu;  // the background where the text reads worst
};

// The part of a picture a text is painted in: columns left..left+width-1,
// rows top..top+height-1.
struct text_part {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
};

// The text painted in part r of an image of 0xAARRGGBB pixels (stride pixels
// a row); nothing where every pixel of r is its line's background, that is,
// where no text is painted.
std::optional<text_contrast> painted_text_contrast(const std::uint32_t* pixels, std::int32_t stride, text_part r);

}  // namespace luvaro
