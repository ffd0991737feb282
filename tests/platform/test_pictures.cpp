/*
 * Checks the BMP and JPEG readers and writers on pictures built in memory, on files in a test
 * folder and on the shipped strips. Small byte builders make headers that may promise more than
 * the data holds. The replaced operator new records the largest single request while an
 * allocation_watch lives, and both share two atomics. The tests for huge pictures build their
 * input first, then start the watch, decode, and expect a convert_error with no request of 1 MiB
 * or more.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/pictures.h"
#include "support/test_support.h"

using namespace luvaro;

// The largest single allocation made while tracking is on: a picture refused
// from its header must not have been allocated first.
namespace {
// Process-wide, because operator new has no other way to learn that a watch is alive.
std::atomic<bool> tracking{false};
std::atomic<std::size_t> largest_allocation{0};
}  // namespace

// Works without allocating anything itself apart from the malloc, since a new in here would call
// it again. Requests from other threads are counted too while tracking is on.
void* operator new(std::size_t n) {
    if (tracking.load(std::memory_order_relaxed)) {
        std::size_t seen = largest_allocation.load();
        // A failed exchange puts the current maximum into seen, so the loop ends once n is stored
        // or another thread has stored something at least as large.
        while (n > seen && !largest_allocation.compare_exchange_weak(seen, n)) {
        }
    }
    // malloc(0) may return null, which would be taken for lack of memory, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
// These replace the program's own pair, so malloc and free do belong together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Records from its construction to its destruction. Create it after the input is built, or the
// input's own buffers count. The record is global, so two watches must not overlap: the second
// would clear the first one's figure and the first to end would stop both.
class allocation_watch {
public:
    allocation_watch() {
        // Cleared before tracking starts, so no request of the watched stretch is lost.
        largest_allocation = 0;
        tracking = true;
    }
    ~allocation_watch() { tracking = false; }
    std::size_t largest() const { return largest_allocation.load(); }
};

// A JPEG of 16 x 16 pixels whose frame header is changed to declare w x h:
// a few hundred bytes that promise a huge picture.
std::string jpeg_declaring(std::uint16_t w, std::uint16_t h) {
    std::string bytes = encode_jpeg(rgb_image(16, 16, 0xFF336699u), 80);
    // FF C0 is the marker of a baseline frame header. Without it the result is empty, which a
    // caller can check before relying on the bytes.
    const std::size_t sof = bytes.find("\xFF\xC0");
    if (sof == std::string::npos) return {};
    // marker, length (2), precision (1), height (2), width (2)
    bytes[sof + 5] = static_cast<char>(h >> 8);
    // JPEG stores numbers high byte first and the height before the width: 16000 is 0x3E80,
    // written 3E 80.
    bytes[sof + 6] = static_cast<char>(h & 0xFF);
    bytes[sof + 7] = static_cast<char>(w >> 8);
    bytes[sof + 8] = static_cast<char>(w & 0xFF);
    return bytes;
}

// Low byte first, as bitmap headers need it: 54 becomes 36 00 00 00.
void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

// A bitmap file header and a 40-byte info header.
std::string headers(std::int32_t w, std::int32_t h, std::uint16_t bpp, std::uint32_t offset, std::uint32_t colours) {
    std::string s = "BM";
    // The file size and the reserved field stay 0. With the two letters and the pixel offset this
    // makes 14 bytes.
    put32(s, 0);
    put32(s, 0);
    put32(s, offset);
    put32(s, 40);
    put32(s, static_cast<std::uint32_t>(w));
    // A negative height, meaning rows stored top first, keeps its bit pattern in the cast: -2 is
    // written FE FF FF FF.
    put32(s, static_cast<std::uint32_t>(h));
    put16(s, 1);
    put16(s, bpp);
    // Compression 0 means plain pixels. The image size and the two resolutions after it may be 0
    // for such a bitmap.
    put32(s, 0);
    put32(s, 0);
    put32(s, 0);
    put32(s, 0);
    put32(s, colours);
    put32(s, 0);
    return s;
}

}  // namespace

TEST(Pictures, EightBitBottomUpBitmapWithPalette) {
    // 3 x 2 pixels, palette red, green, blue; rows padded to 4 bytes, stored
    // bottom row first.
    std::string s = headers(3, 2, 8, 14 + 40 + 3 * 4, 3);
    put32(s, 0x00FF0000);  // red   (B, G, R, 0 in the file: 00 00 FF 00)
    put32(s, 0x0000FF00);  // green
    put32(s, 0x000000FF);  // blue
    // The length is given because the row holds zero bytes, at which a plain C string would end.
    s += std::string("\x02\x02\x02\x00", 4);  // bottom row: blue
    s += std::string("\x00\x01\x02\x00", 4);  // top row: red green blue
    const rgb_image img = decode_bmp(s);
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 2);
    EXPECT_EQ(img.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(img.pixel(1, 0), 0xFF00FF00u);
    EXPECT_EQ(img.pixel(2, 0), 0xFF0000FFu);
    // The row stored first must come out as the lower one, y = 1.
    EXPECT_EQ(img.pixel(0, 1), 0xFF0000FFu);
}

TEST(Pictures, TopDownThirtyTwoBitBitmap) {
    // The height of -2 makes the first stored row the top one. Pixels start at 54 = 14 + 40, with
    // no palette, and two pixels of 4 bytes need no padding.
    std::string s = headers(2, -2, 32, 54, 0);
    put32(s, 0x00102030);
    put32(s, 0x00405060);
    put32(s, 0x00708090);
    put32(s, 0x00A0B0C0);
    const rgb_image img = decode_bmp(s);
    // The fourth byte of each stored pixel is 0, yet the decoded pixel must be opaque.
    EXPECT_EQ(img.pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(img.pixel(1, 1), 0xFFA0B0C0u);
}

TEST(Pictures, TwentyFourBitRoundTripKeepsEveryPixel) {
    rgb_image img(5, 3);  // 5 pixels: 15 bytes, padded to 16
    // Red tells the columns apart and green the rows, so a swapped or shifted pixel shows. The
    // last one, x = 4 and y = 2, is 0xFFA0B407.
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x)
            img.set_pixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x * 40) << 16 | static_cast<std::uint32_t>(y * 90) << 8 | 7u);
    const std::string bytes = encode_bmp(img);
    EXPECT_EQ(bytes.size(), 54u + 16u * 3u);
    const rgb_image back = decode_bmp(bytes);
    EXPECT_EQ(back.pixels, img.pixels);
}

TEST(Pictures, DamagedBitmapsAreRefused) {
    const std::string good = encode_bmp(rgb_image(4, 4, 0xFF123456u));
    EXPECT_THROW(decode_bmp(good.substr(0, good.size() - 1)), convert_error);  // pixels cut short
    EXPECT_THROW(decode_bmp("BM"), convert_error);
    EXPECT_THROW(decode_bmp("PK" + good.substr(2)), convert_error);
    std::string rle = good;
    // Byte 30 is the low byte of the compression field: 14 bytes of file header plus 16 bytes into
    // the info header.
    rle[30] = 1;  // run-length compression
    EXPECT_THROW(decode_bmp(rle), convert_error);
    std::string huge = headers(100000, 1, 24, 54, 0);
    EXPECT_THROW(decode_bmp(huge), convert_error);
}

TEST(Pictures, JpegRoundTripKeepsColoursCloseAndDamageIsAnError) {
    rgb_image img(32, 16);
    for (std::int32_t y = 0; y < 16; ++y)
        for (std::int32_t x = 0; x < 32; ++x) img.set_pixel(x, y, x < 16 ? 0xFFC81E28u : 0xFF1E5ADCu);
    // JPEG loses detail, so colours are compared with a tolerance of 12 per channel, at points
    // well away from the colour edge at x = 16.
    const std::string bytes = encode_jpeg(img, 95);
    const rgb_image back = decode_jpeg(bytes);
    ASSERT_EQ(back.width, 32);
    ASSERT_EQ(back.height, 16);
    auto near = [](std::uint32_t a, std::uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 12) return false;
        return true;
    };
    EXPECT_TRUE(near(back.pixel(4, 8), 0xFFC81E28u));
    EXPECT_TRUE(near(back.pixel(28, 8), 0xFF1E5ADCu));
    EXPECT_THROW(decode_jpeg(bytes.substr(0, 40)), convert_error);
    EXPECT_THROW(decode_jpeg("not a jpeg at all"), convert_error);
}

TEST(Pictures, SizeBoundCoversScreensAndNoMore) {
    struct row {
        std::int64_t w, h;
        bool allowed;
    };
    // 8192 x 4608, or 37,748,736 pixels, passes either way round and one more row does not. 8193 x
    // 1 has few pixels, so it shows that each side is limited too.
    const row rows[] = {
        {400, 295, true},   {7680, 4320, true},  {8192, 4608, true},  {4608, 8192, true},
        {8192, 4609, false}, {8193, 1, false},   {1, 8193, false},    {16000, 16000, false},
        {0, 10, false},     {10, 0, false},      {-1, 10, false},
    };
    for (const row& r : rows) EXPECT_EQ(picture_size_allowed(r.w, r.h), r.allowed) << r.w << " x " << r.h;
}

TEST(Pictures, HugeJpegHeaderIsRefusedWithoutAllocatingThePicture) {
    std::string bytes = jpeg_declaring(16000, 16000);
    ASSERT_FALSE(bytes.empty());
    bytes.resize(20 * 1024, '\0');  // 20 KB, as a downloaded file might be
    EXPECT_EQ(jpeg_header_size(bytes), (picture_size{16000, 16000}));
    // Started only now, so that building the bytes and reading the header above are not counted.
    allocation_watch watch;
    try {
        decode_jpeg(bytes);
        ADD_FAILURE() << "a 16000 x 16000 JPEG was decoded";
    } catch (const convert_error& e) {
        // The text is checked as well, since damaged data also gives a convert_error and would
        // hide a missing size check.
        EXPECT_NE(std::string(e.what()).find("图片尺寸过大"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("16000 x 16000"), std::string::npos) << e.what();
    }
    // 16000 x 16000 is 256 million pixels, far over 1 MiB even at one byte each. The margin leaves
    // room for small working buffers.
    EXPECT_LT(watch.largest(), std::size_t{1} << 20);
}

TEST(Pictures, JpegJustOverTheBoundIsRefusedAndOneWithinIsRead) {
    EXPECT_THROW(decode_jpeg(jpeg_declaring(8193, 8)), convert_error);
    // Reading the header reports the size even where decoding refuses it.
    EXPECT_EQ(jpeg_header_size(jpeg_declaring(8193, 8)), (picture_size{8193, 8}));
    EXPECT_FALSE(jpeg_header_size("BM not a jpeg").has_value());
}

TEST(Pictures, HugeBitmapHeaderIsRefusedWithoutAllocatingThePicture) {
    // 16000 x 16000 at one bit per pixel: 2000 bytes a row, all of them present.
    std::string s = headers(16000, 16000, 1, 14 + 40 + 2 * 4, 2);
    put32(s, 0x00000000);
    put32(s, 0x00FFFFFF);
    // 16000 bits are 2000 bytes, a multiple of 4, so rows need no padding. With all 32,000,000
    // bytes present, the size is the only ground for refusal. The string is built before the watch
    // starts.
    s.append(std::size_t{2000} * 16000, '\x55');
    EXPECT_EQ(bmp_header_size(s), (picture_size{16000, 16000}));
    allocation_watch watch;
    try {
        decode_bmp(s);
        ADD_FAILURE() << "a 16000 x 16000 bitmap was decoded";
    } catch (const convert_error& e) {
        EXPECT_NE(std::string(e.what()).find("图片尺寸过大"), std::string::npos) << e.what();
    }
    EXPECT_LT(watch.largest(), std::size_t{1} << 20);
    // A top-down header counts its height the same.
    EXPECT_EQ(bmp_header_size(headers(9000, -20, 24, 54, 0)), (picture_size{9000, 20}));
    EXPECT_FALSE(bmp_header_size("PK....").has_value());
}

class PictureFiles : public test::program_folder_test {};

TEST_F(PictureFiles, AFileLongerThanAnyAllowedPictureIsNotRead) {
    // Starts as a valid bitmap, so that only its length, one byte over the limit, can be the
    // reason for refusal.
    write_bytes("pic/big.bmp", encode_bmp(rgb_image(2, 2)));
    // sparse: no disk space is taken
    std::filesystem::resize_file(path("pic/big.bmp"), static_cast<std::uintmax_t>(max_picture_file_bytes) + 1);
    allocation_watch watch;
    EXPECT_THROW(load_picture_file(path("pic/big.bmp")), convert_error);
    EXPECT_LT(watch.largest(), std::size_t{1} << 20);
    // A file that cannot be opened is an io_error; one whose content is unsuitable is a
    // convert_error.
    EXPECT_THROW(load_picture_file(path("pic/missing.bmp")), io_error);
    write_bytes("pic/a.bmp", encode_bmp(rgb_image(3, 2, 0xFF102030u)));
    EXPECT_EQ(load_picture_file(path("pic/a.bmp")).pixel(2, 1), 0xFF102030u);
    write_bytes("pic/a.jpg", encode_jpeg(rgb_image(8, 8), 90));
    EXPECT_EQ(load_picture_file(path("pic/a.jpg")).width, 8);
    write_bytes("pic/a.txt", "hello");
    EXPECT_THROW(load_picture_file(path("pic/a.txt")), convert_error);
}

TEST(Pictures, ShippedStripsHaveTheirCellSizesAndMasks) {
    // Each strip is ten square cells side by side, so strip 2 is 460 x 46.
    const std::int32_t sizes[5] = {18, 46, 25, 18, 18};
    for (int k = 1; k <= 5; ++k) {
        const rgb_image img = decode_bmp(test::file_bytes(test::shipped_file("pic/pic" + std::to_string(k) + ".bmp")));
        EXPECT_EQ(img.width, 10 * sizes[k - 1]) << k;
        EXPECT_EQ(img.height, sizes[k - 1]) << k;
    }
    // Strips 2 and 4: cell 9 is the mask (white disc on black); the ball cells
    // are white around the ball, so the AND leaves the background there.
    for (int k : {2, 4}) {
        // Cell 9 starts at x = 9 * s, 414 in strip 2. Its corner must be black and its centre,
        // (437, 23), white.
        const std::int32_t s = sizes[k - 1];
        const rgb_image img = decode_bmp(test::file_bytes(test::shipped_file("pic/pic" + std::to_string(k) + ".bmp")));
        EXPECT_EQ(img.pixel(9 * s, 0), 0xFF000000u) << k;
        EXPECT_EQ(img.pixel(9 * s + s / 2, s / 2), 0xFFFFFFFFu) << k;
        EXPECT_EQ(img.pixel(0, 0), 0xFFFFFFFFu) << k;
        EXPECT_NE(img.pixel(s / 2, s / 2), 0xFFFFFFFFu) << k;
    }
    const rgb_image splash = decode_jpeg(test::file_bytes(test::shipped_file("pic/runpic.jpg")));
    EXPECT_EQ(splash.width, 400);
    EXPECT_EQ(splash.height, 295);
}
