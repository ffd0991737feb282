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

TEST(Lzh, TellsWhenTheStreamEndsBeforeTheCount) {
    // "A" takes nine bits, in the two bytes E6 80; without the second byte
    // the ninth bit is missing.
    const std::vector<std::uint8_t> whole = {0xE6, 0x80}, cut = {0xE6};
    bool ran_out = true;
    EXPECT_EQ(TLZH::Unpack(whole, 1, &ran_out), "A");
    EXPECT_FALSE(ran_out);
    EXPECT_EQ(TLZH::Unpack(cut, 1, &ran_out).size(), 1u);
    EXPECT_TRUE(ran_out);
    // Bytes after the last used bit are no fault.
    const std::vector<std::uint8_t> longer = {0xE6, 0x80, 0x00, 0x00};
    EXPECT_EQ(TLZH::Unpack(longer, 1, &ran_out), "A");
    EXPECT_FALSE(ran_out);
    EXPECT_EQ(TLZH::Unpack({}, 5, &ran_out).size(), 5u);
    EXPECT_TRUE(ran_out);
    EXPECT_TRUE(TLZH::Unpack({}, 0, &ran_out).empty());
    EXPECT_FALSE(ran_out);  // nothing asked, nothing missing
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

namespace {

// A stream written symbol by symbol against the same adaptive model the
// decoder keeps, so that a test can ask for exactly the match it wants.
class stream_writer {
public:
    void symbol(int s) {
        std::vector<int> path;
        for (int k = tree_.parent(s + lzh::tree_size); k != lzh::root; k = tree_.parent(k)) path.push_back(k & 1);
        for (auto it = path.rbegin(); it != path.rend(); ++it) bit(*it);
        tree_.update(s);
    }
    void bits(unsigned value, int count) {
        for (int i = count - 1; i >= 0; --i) bit(static_cast<int>((value >> i) & 1u));
    }
    std::vector<std::uint8_t> finish() {
        while (n_ != 0) bit(0);
        return out_;
    }

private:
    void bit(int b) {
        acc_ = (acc_ << 1) | static_cast<unsigned>(b);
        if (++n_ == 8) {
            out_.push_back(static_cast<std::uint8_t>(acc_));
            acc_ = 0;
            n_ = 0;
        }
    }
    lzh_tree tree_;
    std::vector<std::uint8_t> out_;
    unsigned acc_ = 0;
    int n_ = 0;
};

}  // namespace

TEST(Lzh, RingPositionsBeyondThePrefillReadAsZeroBeforeTheyAreWritten) {
    // Position 4094 from the first write position 4036 starts at ring
    // position 4037: never written, not blank pre-fill.
    stream_writer w;
    w.symbol(256);        // a match of 3
    w.bits(0xFF, 8);      // upper 6 bits 63: index byte 0xFF, 8 bits
    w.bits(4094 & 63, 6);
    EXPECT_EQ(TLZH::Unpack(w.finish(), 3), std::string(3, '\0'));
}

TEST(Lzh, HandWrittenMatchesAtPositionsAcrossTheRing) {
    // "abc" then a match of length 4 at position p: the bytes p + 1 back.
    // Upper-bit values with their first index byte and bit count, from the
    // published runs: 0 -> 0x00/3, 2 -> 0x30/4, 9 -> 0x78/5, 20 -> 0xB0/6,
    // 40 -> 0xE0/7, 63 -> 0xFF/8.
    struct pos_case {
        unsigned position, first, bits;
    };
    for (const pos_case& c : {pos_case{2, 0x00, 3}, pos_case{0 * 64 + 1, 0x00, 3}, pos_case{2 * 64 + 5, 0x30, 4},
                              pos_case{9 * 64 + 33, 0x78, 5}, pos_case{20 * 64 + 63, 0xB0, 6},
                              pos_case{40 * 64 + 7, 0xE0, 7}, pos_case{63 * 64 + 58, 0xFF, 8}}) {
        stream_writer w;
        for (char ch : std::string("abc")) w.symbol(static_cast<unsigned char>(ch));
        w.symbol(256 + 1);  // length 4
        w.bits(c.first >> (8 - c.bits), c.bits);
        w.bits(c.position & 63, 6);
        std::string want = "abc";
        // The ring as the decoder sees it: blanks, then zeros from 4036 on
        // (4036..4038 now hold "abc").
        auto ring_at = [&](unsigned pos) -> char {
            pos &= 4095;
            if (pos < 4036) return ' ';
            if (pos - 4036 < want.size()) return want[pos - 4036];
            return '\0';
        };
        unsigned from = (4039 - c.position - 1) & 4095;
        for (int k = 0; k < 4; ++k) want += ring_at(from++);
        EXPECT_EQ(TLZH::Unpack(w.finish(), 7), want) << c.position;
    }
}
