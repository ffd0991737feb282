/*
 * Checks that the 32-bit arithmetic helpers give exact results up to the edge of the range and
 * raise an error where the result does not fit, the divisor is zero or an index is out of bounds.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "platform/checked_int.h"

using namespace luvaro;

// Division truncates toward zero and a remainder takes the sign of the dividend. INT_MIN % -1 must
// give 0 although the matching quotient overflows, and -46341 * 46340 lies just 41708 above
// INT_MIN.
TEST(CheckedInt, ExactResults) {
    struct {
        const char* what;
        std::int32_t got;
        std::int32_t want;
    } cases[] = {
        {"7/2", checked_div(7, 2), 3},
        {"-7/2", checked_div(-7, 2), -3},
        {"7%-3", checked_mod(7, -3), 1},
        {"-7%3", checked_mod(-7, 3), -1},
        {"INT_MIN%-1", checked_mod(INT_MIN, -1), 0},
        {"INT_MAX+INT_MIN", checked_add(INT_MAX, INT_MIN), -1},
        {"-46341*46340", checked_mul(-46341, 46340), -2147441940},
        {"0-INT_MAX", checked_sub(0, INT_MAX), -INT_MAX},
        {"abs(-5)", checked_abs(-5), 5},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// 65536 * 65536 is 2^32, which would wrap to a harmless-looking 0; INT_MIN has no positive
// counterpart, so dividing it by -1, negating it and taking its absolute value all overflow.
TEST(CheckedInt, OverflowRaises) {
    const std::function<void()> overflows[] = {
        [] { checked_add(INT_MAX, 1); },
        [] { checked_sub(INT_MIN, 1); },
        [] { checked_mul(65536, 65536); },
        [] { checked_div(INT_MIN, -1); },
        [] { checked_neg(INT_MIN); },
        [] { checked_abs(INT_MIN); },
        [] { checked_narrow(1LL << 31); },
    };
    for (const auto& f : overflows) EXPECT_THROW(f(), overflow_error);
}

TEST(CheckedInt, DivisionByZeroRaises) {
    EXPECT_THROW(checked_div(1, 0), zero_divide_error);
    EXPECT_THROW(checked_mod(1, 0), zero_divide_error);
}

// Both bounds belong to the range: 50 passes for 0 to 50.
TEST(CheckedInt, IndexOutsideItsRangeRaises) {
    EXPECT_NO_THROW(check_index(50, 0, 50));
    EXPECT_THROW(check_index(51, 0, 50), range_error);
    EXPECT_THROW(check_index(-1, 0, 50), range_error);
}
