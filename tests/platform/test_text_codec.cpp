#include <gtest/gtest.h>

#include "platform/text_codec.h"

using namespace luvaro;

namespace {

struct codec_case {
    const char* utf8;
    const char* gbk;
};

// GBK bytes from the code page 936 table.
const codec_case known_texts[] = {
    {"福彩3D", "\xB8\xA3\xB2\xCA\x33\x44"},
    {"体彩排列三", "\xCC\xE5\xB2\xCA\xC5\xC5\xC1\xD0\xC8\xFD"},
    {"年月日", "\xC4\xEA\xD4\xC2\xC8\xD5"},
    {"2010-11-16", "2010-11-16"},
    {"", ""},
};

}  // namespace

TEST(TextCodec, EncodesAndDecodesKnownTexts) {
    for (const auto& c : known_texts) {
        EXPECT_EQ(utf8_to_gbk(c.utf8), c.gbk) << c.utf8;
        EXPECT_EQ(gbk_to_utf8(c.gbk), c.utf8) << c.utf8;
    }
}

TEST(TextCodec, BytesThatAreNotGbkBecomeReplacementCharacters) {
    // 0x80 alone and a lead byte at the very end cannot be decoded
    EXPECT_EQ(gbk_to_utf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    // A lead byte with nothing after it gives one U+FFFD, and the text before it is kept.
    EXPECT_EQ(gbk_to_utf8("ab\xB8"), "ab\xEF\xBF\xBD");
}

TEST(TextCodec, CharactersOutsideGbkBecomeQuestionMarks) {
    // U+1F600 (an emoji) has no GBK code
    EXPECT_EQ(utf8_to_gbk("a\xF0\x9F\x98\x80" "b"), "a?b");
}

TEST(TextCodec, TruncationNeverSplitsACharacter) {
    const std::string gbk = utf8_to_gbk("a福彩");  // 1 + 2 + 2 bytes
    // A limit of 2 or 4 falls inside a character, which is then dropped whole: 2 keeps only the
    // "a".
    struct {
        std::size_t limit;
        std::size_t kept;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 5}, {9, 5}};
    for (auto c : cases) EXPECT_EQ(gbk_truncate(gbk, c.limit).size(), c.kept) << "limit " << c.limit;
}

TEST(TextCodec, FortyByteDrawTextOfChineseCharactersKeepsTwenty) {
    std::string text;
    for (int i = 0; i < 21; ++i) text += "年";
    // 21 characters are 42 bytes, so 20 fit exactly. With the "x" in front, 1 + 19 * 2 = 39 fit,
    // and one more would make 41.
    EXPECT_EQ(utf8_to_gbk_limited(text, 40).size(), 40u);
    EXPECT_EQ(utf8_to_gbk_limited("x" + text, 40).size(), 39u);
    EXPECT_EQ(gbk_byte_length("x" + text), 43u);
}
