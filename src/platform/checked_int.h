#pragma once
// Signed 32-bit arithmetic of the indicator library and the formula language.
// Every operation either gives the exact result or raises a typed error; signed
// overflow never reaches undefined behaviour.
#include <cstdint>
#include <limits>

#include "platform/errors.h"

namespace luvaro {

// The raising paths, out of line and cold: the checks below stay a compare
// and a jump, small enough to inline into the per-record loops.
[[noreturn, gnu::cold, gnu::noinline]] inline void raise_overflow() { throw overflow_error("整数运算溢出"); }
[[noreturn, gnu::cold, gnu::noinline]] inline void raise_index() { throw range_error("下标越界"); }

inline std::int32_t checked_add(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_add_overflow(a, b, &r)) [[unlikely]] raise_overflow();
    return r;
}

inline std::int32_t checked_sub(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) [[unlikely]] raise_overflow();
    return r;
}

inline std::int32_t checked_mul(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_mul_overflow(a, b, &r)) [[unlikely]] raise_overflow();
    return r;
}

inline std::int32_t checked_neg(std::int32_t a) { return checked_sub(0, a); }

inline std::int32_t checked_abs(std::int32_t a) { return a < 0 ? checked_neg(a) : a; }

// Truncating division (rounds toward zero), as "div" of the formula language.
inline std::int32_t checked_div(std::int32_t a, std::int32_t b) {
    if (b == 0) throw zero_divide_error("除数为零");
    if (a == std::numeric_limits<std::int32_t>::min() && b == -1) throw overflow_error("整数运算溢出");
    return a / b;
}

// Remainder with the sign of the dividend, as "mod" of the formula language.
inline std::int32_t checked_mod(std::int32_t a, std::int32_t b) {
    if (b == 0) throw zero_divide_error("除数为零");
    if (b == -1) return 0;  // also avoids the trap of INT_MIN % -1
    return a % b;
}

// Narrows a 64-bit intermediate to 32 bits or raises.
inline std::int32_t checked_narrow(std::int64_t v) {
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw overflow_error("整数运算溢出");
    return static_cast<std::int32_t>(v);
}

// Raises a range error unless lo <= v <= hi.
[[gnu::always_inline]] inline void check_index(long long v, long long lo, long long hi) {
    if (v < lo || v > hi) [[unlikely]] raise_index();
}

}  // namespace luvaro
