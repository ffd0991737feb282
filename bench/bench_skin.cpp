// Decoding a packed skin whose package is about 1.1 MB (the largest stored
// skins are that size unpacked): the shipped skin's members plus a 640 x 560
// background picture. Goal: under 20 ms a decode.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/file_io.h"
#include "platform/pictures.h"
#include "skin/img_util.h"
#include "skin/skin_package.h"
#include "skin/skin_source.h"

using namespace luvaro;

namespace {

const std::string& big_skin() {
    static const std::string file = [] {
        std::string shipped;
        try {
            shipped = read_file(std::string(LUVARO_SHIPPED_DIR) + "/skins/SkinItem0.skn", static_cast<std::uintmax_t>(skin_limits::max_packed));
        } catch (const std::exception&) {
            std::fprintf(stderr, "the shipped skins are missing: build the target shipped_data first\n");
            std::exit(1);
        }
        TSkinReader r;
        std::string message;
        if (!r.ReadPackage(shipped, message)) std::exit(1);
        std::vector<skin_member> members;
        for (const std::string& name : r.member_names()) members.push_back({name, r.GetFile(name)});
        // A picture as skins draw them: gradients, bands and fine detail.
        rgb_image bg(640, 560);
        for (int y = 0; y < bg.height; ++y)
            for (int x = 0; x < bg.width; ++x) {
                const int band = (x / 40 + y / 40) % 3;
                const std::uint32_t r8 = static_cast<std::uint32_t>(120 + y / 5 + band * 20) & 0xFF;
                const std::uint32_t g8 = static_cast<std::uint32_t>(140 + x / 6) & 0xFF;
                const std::uint32_t b8 = static_cast<std::uint32_t>(200 - (x + y) / 12 + ((x * y) % 7 == 0 ? 9 : 0)) & 0xFF;
                bg.set_pixel(x, y, 0xFF000000u | r8 << 16 | g8 << 8 | b8);
            }
        members.push_back({"background.bmp", encode_bmp(bg)});
        return pack_skin_file(build_skin_package(members, 70000));
    }();
    return file;
}

void BM_DecodeSkinFile(benchmark::State& state) {
    const std::string& file = big_skin();
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    std::size_t unpacked = 0;
    for (auto _ : state) {
        const std::string package = TSkinReader::Decompress(bytes);
        unpacked = package.size();
        benchmark::DoNotOptimize(package.data());
    }
    state.counters["packed_bytes"] = static_cast<double>(file.size());
    state.counters["unpacked_bytes"] = static_cast<double>(unpacked);
}
BENCHMARK(BM_DecodeSkinFile)->Unit(benchmark::kMillisecond);

// The whole load of a shipped skin: unpack, description, bitmaps, derived images.
void BM_LoadShippedSkin(benchmark::State& state) {
    TSkinShelf shelf;
    load_skin_shelf(shelf, std::string(LUVARO_SHIPPED_DIR) + "/skins");
    TSkinSource s;
    for (auto _ : state) {
        s.LoadFromStore(shelf, 0);
        benchmark::DoNotOptimize(s.data().colours[0]);
    }
}
BENCHMARK(BM_LoadShippedSkin)->Unit(benchmark::kMillisecond);

}  // namespace
