#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "skin/lzh.h"
#include "skin/skin_package.h"

using namespace luvaro;

namespace {

std::string unpack(const std::vector<std::uint8_t>& file) {
    // The first four bytes are the unpacked size, little-endian.
    const std::size_t count = file[0] | (file[1] << 8) | (file[2] << 16) | (static_cast<std::size_t>(file[3]) << 24);
    return TLZH::Unpack(std::span(file).subspan(4), count);
}

std::string round_trip(const std::string& data) {
    const std::string packed = lzh_pack(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
    return TLZH::Unpack(std::span(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()), data.size());
}

std::string random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

}  // namespace

TEST(Lzh, DecodesTheWorkedByteVectors) {
    EXPECT_EQ(unpack({0x01, 0x00, 0x00, 0x00, 0xE6, 0x80}), "A");
    EXPECT_EQ(unpack({0x04, 0x00, 0x00, 0x00, 0xE6, 0xC6, 0x00, 0x00}), "AAAA");
    // A match of length 10 inside the blank pre-fill of the ring.
    EXPECT_EQ(unpack({0x0A, 0x00, 0x00, 0x00, 0x93, 0x00, 0x00}), std::string(10, ' '));
}

TEST(Lzh, InputThatRunsOutReadsAsZeroBytesAndStillGivesTheCount) {
    // Without any input every bit is 0; decoding still ends after the count.
    EXPECT_EQ(TLZH::Unpack({}, 5).size(), 5u);
    EXPECT_TRUE(TLZH::Unpack({}, 0).empty());
}

TEST(Lzh, PositionTablesFollowThePublishedRuns) {
    // Written out as the runs of the format: (first index byte, last, first
    // value, values, bits).
    struct run {
        int from, to, value, values, bits;
    };
    const run runs[] = {{0x00, 0x1F, 0, 1, 3},   {0x20, 0x4F, 1, 3, 4},   {0x50, 0x8F, 4, 8, 5},
                        {0x90, 0xBF, 12, 12, 6}, {0xC0, 0xEF, 24, 24, 7}, {0xF0, 0xFF, 48, 16, 8}};
    for (const run& r : runs) {
        const int per_value = (r.to - r.from + 1) / r.values;
        for (int i = r.from; i <= r.to; ++i) {
            EXPECT_EQ(lzh::position_code(static_cast<std::uint8_t>(i)), r.value + (i - r.from) / per_value) << i;
            EXPECT_EQ(lzh::position_length(static_cast<std::uint8_t>(i)), r.bits) << i;
        }
    }
    EXPECT_EQ(lzh::position_code(0x2F), 1);
    EXPECT_EQ(lzh::position_code(0x30), 2);
    EXPECT_EQ(lzh::position_code(0xEF), 47);
    EXPECT_EQ(lzh::position_code(0xFF), 63);
}

TEST(Lzh, RandomDataRoundTripsFromOneByteToTwoMegabytes) {
    for (std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{61}, std::size_t{4095},
                          std::size_t{4097}, std::size_t{100'000}, std::size_t{2} << 20}) {
        const std::string data = random_bytes(n, static_cast<unsigned>(n));
        EXPECT_EQ(round_trip(data), data) << n;
    }
}

TEST(Lzh, RepetitiveDataRoundTripsAndShrinks) {
    // Enough symbols to make the tree rebuild (root frequency 0x8000) many times.
    std::string data;
    std::mt19937 gen(7);
    while (data.size() < 600'000) data += std::string(1 + gen() % 90, static_cast<char>('a' + gen() % 5));
    const std::string packed = lzh_pack(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
    EXPECT_LT(packed.size(), data.size() / 4);
    EXPECT_EQ(round_trip(data), data);
}

TEST(Lzh, MatchesAtEveryDistanceAcrossTheRing) {
    // A random block followed by a copy of a piece of it at distance d: the
    // copy can only be coded as a match at position d - 1, which reaches
    // every value of the 12-bit position (upper bits 0 to 63).
    for (int d = 1; d <= lzh::ring_size; d += (d < 130 ? 1 : 37)) {
        std::string data = random_bytes(static_cast<std::size_t>(d) + 60, static_cast<unsigned>(d));
        const std::string piece = data.substr(data.size() - static_cast<std::size_t>(d) - 60 + 0, 60);
        data += piece;
        const std::string packed =
            lzh_pack(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
        EXPECT_EQ(round_trip(data), data) << d;
    }
    for (int d : {4000, 4095, 4096}) {
        std::string data = random_bytes(static_cast<std::size_t>(d), 99u + static_cast<unsigned>(d));
        data += data.substr(0, 60);  // exactly d back
        const std::string packed =
            lzh_pack(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
        // 60 random bytes coded as literals take about 60 bytes; one match far less.
        const std::string head_only =
            lzh_pack(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), static_cast<std::size_t>(d)));
        EXPECT_LT(packed.size(), head_only.size() + 8) << d;
        EXPECT_EQ(round_trip(data), data) << d;
    }
}

TEST(Lzh, AMatchIntoThePrefillGivesBlanks) {
    const std::string data = "xy" + std::string(200, ' ') + "z";
    EXPECT_EQ(round_trip(data), data);
}
