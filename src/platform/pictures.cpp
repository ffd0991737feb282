/*
 * Reads and writes BMP and JPEG pictures, with rgb_image as the common form between them: rows
 * from the top, one 0xAARRGGBB value per pixel. load_picture_file takes the bytes from
 * read_picture_bytes, which limits the file size, and picks a decoder by the leading bytes. Both
 * decoders test the declared size with picture_size_allowed before they allocate pixels, because a
 * short file can declare a huge picture. BMP fields are read and written byte by byte; JPEG goes
 * through libjpeg, whose fatal errors come back by longjmp and are turned into convert_error or an
 * empty result.
 */
#include "platform/pictures.h"

#include <jpeglib.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/system_error_text.h"

namespace luvaro {

// Zero sides are accepted here and give an image without pixels, unlike picture_size_allowed,
// which wants both above zero. The product is formed in 64 bits so that it cannot overflow before
// it is compared. Code that indexes pixels directly relies on its size being width times height.
rgb_image::rgb_image(std::int32_t w, std::int32_t h, std::uint32_t fill) : width(w), height(h) {
    if (w < 0 || h < 0 || w > max_picture_side || h > max_picture_side ||
        std::int64_t{w} * std::int64_t{h} > max_picture_pixels)
        throw range_error("图片尺寸超出范围");
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill);
}

// Both coordinates are checked separately: an x equal to width would otherwise land on the first
// pixel of the next row without leaving the vector.
std::uint32_t rgb_image::pixel(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) throw range_error("像素坐标越界");
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

void rgb_image::set_pixel(std::int32_t x, std::int32_t y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width || y >= height) throw range_error("像素坐标越界");
    pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = argb;
}

// Takes 64-bit values so that sizes read from a file can be tested before they are narrowed to 32
// bits.
bool picture_size_allowed(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= max_picture_side && height <= max_picture_side &&
           width * height <= max_picture_pixels;
}

namespace {

// Shared by both decoders, so an oversized picture is a convert_error with its declared size, not
// the range_error the rgb_image constructor would raise.
[[noreturn]] void refuse_size(std::int64_t width, std::int64_t height) {
    throw convert_error("图片尺寸过大（" + std::to_string(width) + " x " + std::to_string(height) +
                        " 像素），超出程序显示所需，不予读取");
}

}  // namespace

// ---------------------------------------------------------------- BMP

namespace {

// Checks the bounds itself, so the decoder can read header fields in turn and a file that ends
// early raises convert_error at the first field that is cut off.
std::uint32_t le_u32(std::string_view b, std::size_t off) {
    if (off + 4 > b.size()) throw convert_error("位图文件不完整");
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(b[off + static_cast<std::size_t>(i)])) << (8 * i);
    return v;
}

std::uint16_t le_u16(std::string_view b, std::size_t off) {
    if (off + 2 > b.size()) throw convert_error("位图文件不完整");
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[off]) |
                                      (static_cast<unsigned char>(b[off + 1]) << 8));
}

void put_u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void put_u16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// The value of the bits of mask in v, scaled to 0..255.
std::uint32_t mask_channel(std::uint32_t v, std::uint32_t mask) {
    // An empty mask has no lowest bit, so the loop below would never find one; the channel reads
    // as 0.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    // Moved down to bit 0, the mask is also the largest value the channel can hold, and that value
    // maps to 255. With mask 0x7C00 the shift is 10 and the maximum 31, so a field of 16 gives 16
    // * 255 / 31 = 131.
    std::uint32_t m = mask >> shift;
    std::uint32_t max = m;
    return ((v >> shift) & m) * 255u / max;
}

}  // namespace

// Reads the size without decoding. The 26 bytes asked for are the 14-byte file header and the
// 12-byte core header; they also reach the end of the height field at 22 in the larger headers, so
// the reads below stay inside b. Unknown formats give nullopt, and the picture limits are not
// applied here.
std::optional<picture_size> bmp_header_size(std::string_view b) {
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    const std::uint32_t header_size = le_u32(b, 14);
    std::int64_t width = 0;
    std::int64_t height = 0;
    if (header_size == 12) {
        width = le_u16(b, 18);
        height = static_cast<std::int16_t>(le_u16(b, 20));
    } else if (header_size >= 40) {
        width = static_cast<std::int32_t>(le_u32(b, 18));
        height = static_cast<std::int32_t>(le_u32(b, 22));
    } else {
        return std::nullopt;
    }
    if (height < 0) height = -height;  // a top-down bitmap
    // Negating the lowest 32-bit height gives 2147483648, which fits the 64-bit variable but not
    // the result, hence this test before the casts.
    if (width > INT32_MAX || height > INT32_MAX) return std::nullopt;
    return picture_size{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

// Works from the headers to the masks, the palette and then the rows, and each stage relies on the
// checks before it. The result is opaque and owns its pixels, so b need not outlive the call.
// Whatever it cannot read raises convert_error.
rgb_image decode_bmp(std::string_view b) {
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') throw convert_error("不是位图文件");
    const std::uint32_t data_offset = le_u32(b, 10);
    const std::uint32_t header_size = le_u32(b, 14);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t bpp = 0;
    std::uint32_t compression = 0;
    std::uint32_t palette_count = 0;
    // Palette entries take four bytes (blue, green, red, unused) except after the core header,
    // where they take three.
    std::size_t palette_entry = 4;
    if (header_size == 12) {  // the old OS/2 core header
        width = le_u16(b, 18);
        height = static_cast<std::int16_t>(le_u16(b, 20));
        bpp = le_u16(b, 24);
        palette_entry = 3;
    } else if (header_size >= 40) {
        width = static_cast<std::int32_t>(le_u32(b, 18));
        height = static_cast<std::int32_t>(le_u32(b, 22));
        bpp = le_u16(b, 28);
        compression = le_u32(b, 30);
        palette_count = le_u32(b, 46);
    } else {
        throw convert_error("不支持的位图格式");
    }
    // A negative height marks rows stored from the top down. The sign is kept in top_down before
    // the height is made positive for the size checks.
    const bool top_down = height < 0;
    if (top_down) height = -height;
    if (width <= 0 || height <= 0) throw convert_error("位图尺寸无效");
    if (!picture_size_allowed(width, height)) refuse_size(width, height);

    std::uint32_t rmask = 0x00FF0000u, gmask = 0x0000FF00u, bmask = 0x000000FFu;
    if (compression == 3) {  // bit fields: the masks follow the 40-byte header
        if (bpp != 16 && bpp != 32) throw convert_error("不支持的位图格式");
        rmask = le_u32(b, 14 + 40);
        gmask = le_u32(b, 14 + 44);
        bmask = le_u32(b, 14 + 48);
    } else if (compression != 0) {
        // Only uncompressed data and bit fields pass; the row arithmetic below depends on every
        // row having the same length.
        throw convert_error("不支持压缩的位图");
    } else if (bpp == 16) {
        // Without bit fields, 16-bit pixels hold five bits each of red, green and blue, and the
        // top bit is not used.
        rmask = 0x7C00u;
        gmask = 0x03E0u;
        bmask = 0x001Fu;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        throw convert_error("不支持的位图颜色深度");

    std::vector<std::uint32_t> palette;
    if (bpp <= 8) {
        const std::uint32_t max_colours = 1u << bpp;
        // A count of 0 stands for the full palette. A count above 2^bpp is cut to it, since no
        // pixel could refer to the entries beyond.
        if (palette_count == 0 || palette_count > max_colours) palette_count = max_colours;
        const std::size_t pal_off = 14 + header_size;
        for (std::uint32_t i = 0; i < palette_count; ++i) {
            const std::size_t off = pal_off + i * palette_entry;
            if (off + 3 > b.size()) throw convert_error("位图文件不完整");
            const auto blue = static_cast<unsigned char>(b[off]);
            const auto green = static_cast<unsigned char>(b[off + 1]);
            const auto red = static_cast<unsigned char>(b[off + 2]);
            palette.push_back(0xFF000000u | (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | blue);
        }
        // Fills a short palette with opaque black up to 2^bpp entries, so that every index a pixel
        // can hold exists and the lookups below need no check.
        palette.resize(max_colours, 0xFF000000u);
    }

    const auto w = static_cast<std::int32_t>(width);
    const auto h = static_cast<std::int32_t>(height);
    // Rows are padded to a multiple of four bytes: three pixels of 24 bits are 72 bits, (72 + 31)
    // / 32 = 3 words, so 12 bytes for 9 bytes of colour.
    const std::size_t stride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;
    // The offset is compared first, because the subtraction after it would wrap round if the
    // offset lay beyond the end. After this check the row loop reads without further bounds tests.
    if (data_offset > b.size() || stride * static_cast<std::size_t>(h) > b.size() - data_offset)
        throw convert_error("位图文件不完整");

    rgb_image img(w, h);
    for (std::int32_t row = 0; row < h; ++row) {
        // Rows are normally stored from the bottom up, so with h = 3 stored row 0 becomes y = 2.
        const std::int32_t y = top_down ? row : h - 1 - row;
        const auto* line = reinterpret_cast<const unsigned char*>(b.data()) + data_offset + stride * static_cast<std::size_t>(row);
        for (std::int32_t x = 0; x < w; ++x) {
            std::uint32_t argb = 0;
            const auto ux = static_cast<std::size_t>(x);
            switch (bpp) {
                // The leftmost pixel sits in the highest bit: x = 9 is bit 6 of byte 1. In the
                // 4-bit case the even x is the high half of the byte.
                case 1: argb = palette[(line[ux / 8] >> (7 - ux % 8)) & 1u]; break;
                case 4: argb = palette[(line[ux / 2] >> (ux % 2 == 0 ? 4 : 0)) & 0xFu]; break;
                case 8: argb = palette[line[ux]]; break;
                case 16: {
                    const std::uint32_t v = line[2 * ux] | (std::uint32_t(line[2 * ux + 1]) << 8);
                    argb = 0xFF000000u | (mask_channel(v, rmask) << 16) | (mask_channel(v, gmask) << 8) | mask_channel(v, bmask);
                    break;
                }
                case 24:
                    argb = 0xFF000000u | (std::uint32_t(line[3 * ux + 2]) << 16) | (std::uint32_t(line[3 * ux + 1]) << 8) |
                           line[3 * ux];
                    break;
                default: {  // 32
                    // The fourth byte takes part only through the masks; alpha is set to opaque
                    // whatever it holds.
                    const std::uint32_t v = line[4 * ux] | (std::uint32_t(line[4 * ux + 1]) << 8) |
                                            (std::uint32_t(line[4 * ux + 2]) << 16) | (std::uint32_t(line[4 * ux + 3]) << 24);
                    argb = 0xFF000000u | (mask_channel(v, rmask) << 16) | (mask_channel(v, gmask) << 8) | mask_channel(v, bmask);
                    break;
                }
            }
            img.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + ux] = argb;
        }
    }
    return img;
}

// Writes a 24-bit uncompressed bitmap, so alpha is lost. The fields must go out in exactly this
// order, as their places in the file follow from the order alone: 14 bytes of file header and 40
// of info header put the pixels at 54.
std::string encode_bmp(const rgb_image& img) {
    if (img.empty()) throw range_error("空图片不能保存为位图");
    const std::size_t stride = ((static_cast<std::size_t>(img.width) * 24 + 31) / 32) * 4;
    const std::size_t data_size = stride * static_cast<std::size_t>(img.height);
    std::string out;
    out.reserve(54 + data_size);
    out += "BM";
    put_u32(out, static_cast<std::uint32_t>(54 + data_size));
    put_u32(out, 0);
    put_u32(out, 54);
    put_u32(out, 40);
    put_u32(out, static_cast<std::uint32_t>(img.width));
    put_u32(out, static_cast<std::uint32_t>(img.height));
    put_u16(out, 1);
    put_u16(out, 24);
    put_u32(out, 0);
    put_u32(out, static_cast<std::uint32_t>(data_size));
    put_u32(out, 2835);  // 72 dpi
    put_u32(out, 2835);
    put_u32(out, 0);
    put_u32(out, 0);
    // The height was written as a positive number, which means rows from the bottom up, so the
    // last row goes first. y is signed so that the loop can end at -1.
    for (std::int32_t y = img.height - 1; y >= 0; --y) {
        std::size_t written = 0;
        for (std::int32_t x = 0; x < img.width; ++x) {
            const std::uint32_t p = img.pixel(x, y);
            out += static_cast<char>(p & 0xFF);
            out += static_cast<char>((p >> 8) & 0xFF);
            out += static_cast<char>((p >> 16) & 0xFF);
            written += 3;
        }
        // Pads the row to stride: at width 3, nine bytes are written and three zeros follow.
        out.append(stride - written, '\0');
    }
    return out;
}

// ---------------------------------------------------------------- JPEG

namespace {

// libjpeg reports fatal errors through error_exit, which must not return; it
// jumps back to the call that set the jump buffer up.
struct jpeg_error_state {
    // Must stay the first member: libjpeg holds only a pointer to mgr, and jpeg_error_exit casts
    // it back to the whole state.
    jpeg_error_mgr mgr{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX]{};
};

void jpeg_error_exit(j_common_ptr cinfo) {
    auto* state = reinterpret_cast<jpeg_error_state*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, state->message);
    // The message is formatted before the jump, while cinfo is still intact; the code after setjmp
    // reads it from the state. The jump runs no destructors, so no local that needs one may be
    // alive between setjmp and a libjpeg call that can fail.
    std::longjmp(state->jump, 1);
}

void jpeg_silent_message(j_common_ptr) {}

// The error manager every job hands libjpeg: fatal errors jump back, warnings
// are not printed.
jpeg_error_mgr* quiet_jpeg_errors(jpeg_error_state& state) {
    jpeg_error_mgr* mgr = jpeg_std_error(&state.mgr);
    mgr->error_exit = jpeg_error_exit;
    mgr->output_message = jpeg_silent_message;
    return mgr;
}

// Everything the decoder touches lives on the heap, so that nothing of this
// frame changes between setjmp and a longjmp back into it.
struct jpeg_decode_job {
    jpeg_decompress_struct cinfo{};
    jpeg_error_state error;
    rgb_image image;
    std::vector<unsigned char> row;
};

struct jpeg_encode_job {
    jpeg_compress_struct cinfo{};
    jpeg_error_state error;
    // Null together with size 0 makes jpeg_mem_dest allocate the output with malloc, which is why
    // it is released with std::free and not delete.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<unsigned char> row;
};

}  // namespace

// Reads just the header, so no pixel memory is needed. Bytes without the FF D8 start mark, or a
// header libjpeg rejects, give nullopt rather than an exception.
std::optional<picture_size> jpeg_header_size(std::string_view bytes) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xD8)
        return std::nullopt;
    auto job = std::make_unique<jpeg_decode_job>();
    job->cinfo.err = quiet_jpeg_errors(job->error);
    // setjmp returns 0 when the jump is set up and 1 when jpeg_error_exit comes back to it. It
    // must run before the first libjpeg call, since creating the decompressor can already fail.
    if (setjmp(job->error.jump) != 0) {
        jpeg_destroy_decompress(&job->cinfo);
        return std::nullopt;
    }
    jpeg_create_decompress(&job->cinfo);
    jpeg_mem_src(&job->cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&job->cinfo, TRUE);
    // Capped so that the cast to a signed 32-bit number cannot turn negative.
    const picture_size size{static_cast<std::int32_t>(std::min<JDIMENSION>(job->cinfo.image_width, INT32_MAX)),
                            static_cast<std::int32_t>(std::min<JDIMENSION>(job->cinfo.image_height, INT32_MAX))};
    jpeg_destroy_decompress(&job->cinfo);
    return size;
}

rgb_image decode_jpeg(std::string_view bytes) {
    if (bytes.size() < 4) throw convert_error("JPEG 图片不完整");
    auto job = std::make_unique<jpeg_decode_job>();
    job->cinfo.err = quiet_jpeg_errors(job->error);
    if (setjmp(job->error.jump) != 0) {
        jpeg_destroy_decompress(&job->cinfo);
        throw convert_error(std::string("JPEG 图片无法解码: ") + job->error.message);
    }
    jpeg_create_decompress(&job->cinfo);
    jpeg_mem_src(&job->cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&job->cinfo, TRUE);
    // The header alone says how large the picture is; decoding a huge one
    // would allocate it whole, however short the file.
    const std::int64_t declared_width = job->cinfo.image_width;
    const std::int64_t declared_height = job->cinfo.image_height;
    if (!picture_size_allowed(declared_width, declared_height)) {
        // Released by hand before each throw, because cinfo is a C struct and the job's destructor
        // does not free what libjpeg allocated for it.
        jpeg_destroy_decompress(&job->cinfo);
        refuse_size(declared_width, declared_height);
    }
    // Set after jpeg_read_header, which chooses a default, and before jpeg_start_decompress, which
    // acts on it. Greyscale files then also arrive as three bytes per pixel; colours libjpeg
    // cannot convert end in the error branch above.
    job->cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&job->cinfo);
    const auto w = static_cast<std::int32_t>(job->cinfo.output_width);
    const auto h = static_cast<std::int32_t>(job->cinfo.output_height);
    // The row buffer and the loop below count on three components per pixel, so anything else is
    // refused before they are used.
    if (w <= 0 || h <= 0 || w > max_picture_side || h > max_picture_side || job->cinfo.output_components != 3) {
        jpeg_destroy_decompress(&job->cinfo);
        throw convert_error("JPEG 图片尺寸无效");
    }
    job->image = rgb_image(w, h);
    job->row.resize(static_cast<std::size_t>(w) * 3);
    while (job->cinfo.output_scanline < job->cinfo.output_height) {
        // Taken before the read, because jpeg_read_scanlines moves output_scanline on.
        const auto y = static_cast<std::int32_t>(job->cinfo.output_scanline);
        unsigned char* rows[1] = {job->row.data()};
        jpeg_read_scanlines(&job->cinfo, rows, 1);
        for (std::int32_t x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(x) * 3;
            job->image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                0xFF000000u | (std::uint32_t(job->row[i]) << 16) | (std::uint32_t(job->row[i + 1]) << 8) | job->row[i + 2];
        }
    }
    // Called only after all rows were read; libjpeg treats finishing early as a fatal error.
    jpeg_finish_decompress(&job->cinfo);
    jpeg_destroy_decompress(&job->cinfo);
    // A member of the job is not moved on return by itself; without std::move the whole picture
    // would be copied.
    return std::move(job->image);
}

// Alpha is dropped, as JPEG has no channel for it. An empty image or a quality outside 1 to 100
// raises range_error before libjpeg is touched.
std::string encode_jpeg(const rgb_image& image, int quality) {
    if (image.empty()) throw range_error("空图片不能保存为 JPEG");
    if (quality < 1 || quality > 100) throw range_error("JPEG 质量应在 1 到 100 之间");
    auto job = std::make_unique<jpeg_encode_job>();
    job->cinfo.err = quiet_jpeg_errors(job->error);
    if (setjmp(job->error.jump) != 0) {
        jpeg_destroy_compress(&job->cinfo);
        std::free(job->buffer);
        throw convert_error(std::string("JPEG 图片无法编码: ") + job->error.message);
    }
    jpeg_create_compress(&job->cinfo);
    jpeg_mem_dest(&job->cinfo, &job->buffer, &job->size);
    job->cinfo.image_width = static_cast<JDIMENSION>(image.width);
    job->cinfo.image_height = static_cast<JDIMENSION>(image.height);
    job->cinfo.input_components = 3;
    job->cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above, and they include a quality of their
    // own, so jpeg_set_quality has to follow.
    jpeg_set_defaults(&job->cinfo);
    jpeg_set_quality(&job->cinfo, quality, TRUE);
    jpeg_start_compress(&job->cinfo, TRUE);
    job->row.resize(static_cast<std::size_t>(image.width) * 3);
    while (job->cinfo.next_scanline < job->cinfo.image_height) {
        const auto y = static_cast<std::int32_t>(job->cinfo.next_scanline);
        for (std::int32_t x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                                 static_cast<std::size_t>(x)];
            const std::size_t i = static_cast<std::size_t>(x) * 3;
            job->row[i] = static_cast<unsigned char>((p >> 16) & 0xFF);
            job->row[i + 1] = static_cast<unsigned char>((p >> 8) & 0xFF);
            job->row[i + 2] = static_cast<unsigned char>(p & 0xFF);
        }
        unsigned char* rows[1] = {job->row.data()};
        jpeg_write_scanlines(&job->cinfo, rows, 1);
    }
    jpeg_finish_compress(&job->cinfo);
    // The buffer and size describe the complete stream only once jpeg_finish_compress has flushed
    // it, so the copy is made after that and before the buffer is freed.
    std::string out(reinterpret_cast<const char*>(job->buffer), job->size);
    jpeg_destroy_compress(&job->cinfo);
    std::free(job->buffer);
    return out;
}

std::string read_picture_bytes(const std::string& path) {
    std::optional<std::string> bytes = read_file_at_most(path, static_cast<std::uintmax_t>(max_picture_file_bytes));
    if (!bytes) {
        // refused unread: the size is only looked up for the message
        std::error_code ec;
        // The error_code form does not throw: if the size cannot be found, the message gives the
        // limit plus one, the smallest size that would be refused.
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        throw convert_error("图片文件过大（" + std::to_string(ec ? static_cast<std::uintmax_t>(max_picture_file_bytes) + 1 : size) +
                            " 字节），不予读取");
    }
    return std::move(*bytes);
}

// The type is decided by content and not by the file name, so a JPEG saved under a .bmp name still
// loads.
rgb_image load_picture_file(const std::string& path) {
    const std::string bytes = read_picture_bytes(path);
    if (bytes.starts_with("BM")) return decode_bmp(bytes);
    if (bytes.starts_with("\xFF\xD8")) return decode_jpeg(bytes);
    throw convert_error("不是可识别的图片文件");
}

}  // namespace luvaro
