#pragma once
// A canvas over an image in memory, without any window system: what the
// painters' tests and benchmarks draw on. Lines, rectangles, ellipses, pixels
// and block copies are exact; text is measured from the font size (half the
// pixel height for a narrow character, the full height for a wide one) but
// no glyph is drawn.
#include "controls/canvas.h"
#include "platform/pictures.h"

namespace luvaro {

class raster_canvas : public canvas {
public:
    raster_canvas(std::int32_t w, std::int32_t h, colour_t fill = colour_white);

    rgb_image image;

    std::int32_t width() const override { return image.width; }
    std::int32_t height() const override { return image.height; }
    void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void rectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override;
    void ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override;
    void fill_rect(rect_i r, colour_t colour) override;
    void text_out(std::int32_t x, std::int32_t y, std::string_view text) override;
    void text_rect(rect_i clip, std::int32_t x, std::int32_t y, std::string_view text) override;
    std::int32_t text_width(std::string_view text) override;
    std::int32_t text_height(std::string_view text) override;
    pixel_view pixels() override { return view_of(image); }
    std::unique_ptr<canvas> make_offscreen(std::int32_t w, std::int32_t h) const override;
};

}  // namespace luvaro
