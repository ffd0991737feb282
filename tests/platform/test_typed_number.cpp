/*
 * Checks how a number typed into a box is read: read_typed_number takes the box's name, the text
 * and an inclusive range, and gives either the value or a message to show. One table holds texts
 * that are taken, the other refused texts with their exact messages.
 */
#include "platform/typed_number.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace luvaro;

namespace {

TEST(TypedNumber, AWholeNumberInItsRangeIsTaken) {
    struct ok_case {
        const char* text;
        // The bounds are wider than the value, which always fits 32 bits.
        std::int64_t lo, hi;
        std::int32_t value;
    };
    // Blanks around the number and one leading sign are accepted, and both ends of the range
    // belong to it.
    const ok_case cases[] = {
        {"12", 0, 100, 12},          {" 7\t", 1, 10, 7},   {"+5", 0, 9, 5},
        {"-3", -10, 10, -3},         {"0", 0, 0, 0},       {"2147483647", 1, 2147483647, 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min(), 0, std::numeric_limits<std::int32_t>::min()},
    };
    for (const ok_case& c : cases) {
        const auto v = read_typed_number("期数", c.text, c.lo, c.hi);
        // The error is streamed only when the check fails, so it is not asked for when there is a
        // value.
        ASSERT_TRUE(v.has_value()) << c.text << ": " << v.error();
        EXPECT_EQ(*v, c.value) << c.text;
    }
}

TEST(TypedNumber, AnythingElseIsRefusedNamingTheBox) {
    struct bad_case {
        const char* text;
        std::int64_t lo, hi;
        const char* message;
    };
    // A bound equal to the 32-bit limit counts as open and is left out of the message: 1 to int_hi
    // reads "不小于1", and both limits together just "整数".
    constexpr std::int64_t int_lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t int_hi = std::numeric_limits<std::int32_t>::max();
    // 2147483648 is one too many for 32 bits, and the twenty nines overflow 64 bits as well. Both
    // must be refused, not wrapped. Full-width digits are not digits here.
    const bad_case cases[] = {
        {"", 1, 10, "请输入期数。"},
        {"   ", 1, 10, "请输入期数。"},
        {"abc", 1, 10, "期数必须是1到10之间的整数，“abc”不行。"},
        {"1 2", 1, 10, "期数必须是1到10之间的整数，“1 2”不行。"},
        {"3.5", 1, 10, "期数必须是1到10之间的整数，“3.5”不行。"},
        {"+-5", int_lo, int_hi, "期数必须是整数，“+-5”不行。"},
        {"++5", int_lo, int_hi, "期数必须是整数，“++5”不行。"},
        {"-", int_lo, int_hi, "期数必须是整数，“-”不行。"},
        {"11", 1, 10, "期数必须是1到10之间的整数，“11”不行。"},
        {"0", 1, int_hi, "期数必须是不小于1的整数，“0”不行。"},
        {"-1", 0, int_hi, "期数必须是不小于0的整数，“-1”不行。"},
        {"5", int_lo, 4, "期数必须是不大于4的整数，“5”不行。"},
        {"2147483648", int_lo, int_hi, "期数必须是整数，“2147483648”不行。"},
        {"99999999999999999999", 0, int_hi, "期数必须是不小于0的整数，“99999999999999999999”不行。"},
        {"１２", 0, 100, "期数必须是0到100之间的整数，“１２”不行。"},
    };
    for (const bad_case& c : cases) {
        const auto v = read_typed_number("期数", c.text, c.lo, c.hi);
        ASSERT_FALSE(v.has_value()) << c.text;
        EXPECT_EQ(v.error(), c.message) << c.text;
    }
}

}  // namespace
