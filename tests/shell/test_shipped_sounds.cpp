// Every sound the program plays ships as a PCM WAV file that a player accepts:
// a missing or malformed file would leave that event silent.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/file_io.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

class ShippedSound : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedSound, IsAMonoPcmWaveWhoseSizesAgree) {
    const std::string b = test::file_bytes(test::shipped_file(GetParam()));
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(b, 4), b.size() - 8);
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le16(b, 20), 1);      // PCM
    EXPECT_EQ(le16(b, 22), 1);      // mono
    EXPECT_EQ(le32(b, 24), 22050u);
    EXPECT_EQ(le16(b, 34), 16);     // bits per sample
    EXPECT_EQ(b.substr(36, 4), "data");
    EXPECT_EQ(le32(b, 40), b.size() - 44);
    // at least a tenth of a second of sound, not silence
    EXPECT_GE(le32(b, 40), 22050u * 2 / 10);
    bool any_sound = false;
    for (std::size_t i = 44; i + 1 < b.size() && !any_sound; i += 2) any_sound = le16(b, i) != 0;
    EXPECT_TRUE(any_sound);
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, ShippedSound,
                         ::testing::Values("sound/dingdong.wav", "sound/reminder.wav"));

}  // namespace
