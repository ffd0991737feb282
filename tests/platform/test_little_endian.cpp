// The 32-bit fields of the binary files against bytes written out by hand.
#include <gtest/gtest.h>

#include <string>

#include "platform/little_endian.h"

using namespace luvaro;

TEST(LittleEndian, FieldsAreWrittenLowByteFirst) {
    std::string out = "x";
    append_le32(out, 0x01020304);
    append_le32(out, -2);
    append_le32(out, INT32_MIN);
    EXPECT_EQ(out, std::string("x\x04\x03\x02\x01\xfe\xff\xff\xff\x00\x00\x00\x80", 13));
}

TEST(LittleEndian, FieldsAreReadAtTheirOffset) {
    const std::string in("\x7f\x10\x00\x00\x00\xff\xff\xff\xff\x00\x00\x00\x80", 13);
    EXPECT_EQ(le32_at(in, 1), 16);
    EXPECT_EQ(le32_at(in, 0), 0x107f);  // 7f 10 00 00
    EXPECT_EQ(le32_at(in, 5), -1);
    EXPECT_EQ(le32_at(in, 9), INT32_MIN);
}
