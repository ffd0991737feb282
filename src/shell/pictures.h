#pragma once
// Pictures the program ships and reads: BMP pictures (pic/*.bmp) and JPEG
// (the splash picture), decoded into a plain RGB image without any window
// system, so that loading them can be tested headless.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

// Pixels are 0xFFRRGGBB, rows top to bottom.
struct rgb_image {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;

    rgb_image() = default;
    rgb_image(std::int32_t w, std::int32_t h, std::uint32_t fill = 0xFFFFFFFFu);

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t pixel(std::int32_t x, std::int32_t y) const;
    void set_pixel(std::int32_t x, std::int32_t y, std::uint32_t argb);
};

inline constexpr std::int32_t max_picture_side = 16384;

// A BMP file: 1, 4, 8, 24 or 32 bits per pixel uncompressed, or 16
// and 32 with bit-field masks; bottom-up or top-down. Anything else, and a
// file shorter than its header promises, raises convert_error.
rgb_image decode_bmp(std::string_view bytes);
// 24 bits per pixel, bottom-up, uncompressed: the form every BMP reader takes.
std::string encode_bmp(const rgb_image& image);

// A JPEG file (baseline or progressive, grey or colour). A damaged file raises
// convert_error; nothing is written to the console.
rgb_image decode_jpeg(std::string_view bytes);
// quality 1..100.
std::string encode_jpeg(const rgb_image& image, int quality);

}  // namespace luvaro
