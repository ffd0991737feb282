#pragma once
// Pictures the program ships and reads: BMP pictures (pic/*.bmp) and JPEG
// (the splash picture), decoded into a plain RGB image without any window
// system, so that loading them can be tested headless.
#include <cstdint>
#include <optional>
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

// The largest picture the program decodes: no side over 8192 pixels and no
// more than 8192 x 4608 pixels in all (an 8K screen shows 7680 x 4320). A
// larger picture is refused from its header, before anything is allocated for
// it: a small file can declare a huge picture.
inline constexpr std::int32_t max_picture_side = 8192;
inline constexpr std::int64_t max_picture_pixels = std::int64_t{8192} * 4608;
// A picture file longer than this is refused before it is read.
inline constexpr std::int64_t max_picture_file_bytes = max_picture_pixels * 4 + (1 << 20);

struct picture_size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const picture_size&) const = default;
};

// Whether a picture of these dimensions may be decoded: both sides 1 ..
// max_picture_side and at most max_picture_pixels in all.
bool picture_size_allowed(std::int64_t width, std::int64_t height);

// The dimensions a file's header declares, read without decoding any pixel;
// nothing when the bytes do not begin like that kind of file.
std::optional<picture_size> bmp_header_size(std::string_view bytes);
std::optional<picture_size> jpeg_header_size(std::string_view bytes);

// A BMP file: 1, 4, 8, 24 or 32 bits per pixel uncompressed, or 16
// and 32 with bit-field masks; bottom-up or top-down. Anything else, a file
// shorter than its header promises and a picture over the size bound raise
// convert_error.
rgb_image decode_bmp(std::string_view bytes);
// 24 bits per pixel, bottom-up, uncompressed: the form every BMP reader takes.
std::string encode_bmp(const rgb_image& image);

// A JPEG file (baseline or progressive, grey or colour). A damaged file and a
// picture over the size bound (judged from the header, before decoding) raise
// convert_error; nothing is written to the console.
rgb_image decode_jpeg(std::string_view bytes);
// quality 1..100.
std::string encode_jpeg(const rgb_image& image, int quality);

// The bytes of a picture file; a file over max_picture_file_bytes is refused
// (convert_error) before it is read, an unreadable one raises io_error.
std::string read_picture_bytes(const std::string& path);

// Reads and decodes a picture file, a BMP or a JPEG by its first bytes.
// Failures raise io_error (unreadable) or convert_error (damaged, unknown or
// too large).
rgb_image load_picture_file(const std::string& path);

}  // namespace luvaro
