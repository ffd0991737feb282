#pragma once
// Checked 32-bit arithmetic over whole columns, for the column paths of the
// formula engine: exact results or the overflow error of the formula
// language, like the checked operations of platform/checked_int.h value by
// value, in loops the compiler vectorises.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/checked_int.h"

namespace luvaro {

// Checked 32-bit arithmetic in a form the compiler vectorises: the wrapped
// result, and whether the exact one differs from it.
struct add_op {
    static std::int32_t wrapped(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }
    // negative when the sum overflowed
    static std::int32_t overflows(std::int32_t a, std::int32_t b, std::int32_t r) { return (a ^ r) & (b ^ r); }
};
struct sub_op {
    static std::int32_t wrapped(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    }
    static std::int32_t overflows(std::int32_t a, std::int32_t b, std::int32_t r) { return (a ^ b) & (a ^ r); }
};
struct mul_op {
    static std::int32_t wrapped(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
    }
    // The product of two 32-bit values rounded to a double lies beyond the
    // 32-bit range exactly when the product does (both ends are doubles).
    static std::int32_t overflows(std::int32_t a, std::int32_t b, std::int32_t) {
        const double p = static_cast<double>(a) * static_cast<double>(b);
        return (p > 2147483647.0 ? -1 : 0) | (p < -2147483648.0 ? -1 : 0);
    }
};

// Overflow flags are or-ed into one word (negative: some value overflowed),
// so that the loops have no branch.
template <class Op>
void combine_wide(std::int32_t* __restrict out, const std::int32_t* __restrict b, std::size_t n, Op) {
    std::int32_t bad = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t r = Op::wrapped(out[k], b[k]);
        bad |= Op::overflows(out[k], b[k], r);
        out[k] = r;
    }
    if (bad < 0) raise_overflow();
}

template <class Op>
void combine_wide_scalar(std::int32_t* __restrict out, std::int32_t b, std::size_t n, Op) {
    std::int32_t bad = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t r = Op::wrapped(out[k], b);
        bad |= Op::overflows(out[k], b, r);
        out[k] = r;
    }
    if (bad < 0) raise_overflow();
}

// out[k] * b, checked against the range of factors b can take, worked out
// once: a comparison per value instead of a wide product.
inline void multiply_by(std::int32_t* __restrict out, std::int32_t b, std::size_t n) {
    if (b == 0) {
        std::fill_n(out, n, 0);
        return;
    }
    const std::int64_t top = std::numeric_limits<std::int32_t>::max();
    const std::int64_t bottom = std::numeric_limits<std::int32_t>::min();
    auto floor_div = [](std::int64_t x, std::int64_t y) {
        const std::int64_t q = x / y;
        return (x % y != 0 && ((x < 0) != (y < 0))) ? q - 1 : q;
    };
    auto ceil_div = [&](std::int64_t x, std::int64_t y) { return -floor_div(-x, y); };
    // a * b within [bottom, top]
    const std::int64_t lo = b > 0 ? ceil_div(bottom, b) : ceil_div(top, b);
    const std::int64_t hi = b > 0 ? floor_div(top, b) : floor_div(bottom, b);
    const auto lo32 = static_cast<std::int32_t>(std::max<std::int64_t>(lo, bottom));
    const auto hi32 = static_cast<std::int32_t>(std::min<std::int64_t>(hi, top));
    std::uint32_t bad = 0;
    const auto factor = static_cast<std::uint32_t>(b);
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t a = out[k];
        bad |= static_cast<std::uint32_t>(a < lo32) | static_cast<std::uint32_t>(a > hi32);
        out[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * factor);
    }
    if (bad != 0) raise_overflow();
}

}  // namespace luvaro
