#pragma once
// A whole number typed into a box, read whole or refused with a message that
// names the box, so that the dialog holding it can stay open and say which of
// its boxes to change.
#include <cstdint>
#include <expected>
#include <limits>
#include <string>
#include <string_view>

namespace luvaro {

// The text, trimmed of blanks, as a whole number of lo..hi (an optional sign,
// decimal digits); else the message: "请输入<box>。" for an empty box,
// "<box>必须是……的整数，“<text>”不行。" for letters, a fraction, a number
// outside lo..hi or one too large for 32 bits.
std::expected<std::int32_t, std::string> read_typed_number(
    std::string_view box, std::string_view text, std::int64_t lo = std::numeric_limits<std::int32_t>::min(),
    std::int64_t hi = std::numeric_limits<std::int32_t>::max());

// "<box>必须是……的整数" for the range lo..hi (the words the message above uses).
std::string whole_number_rule(std::string_view box, std::int64_t lo, std::int64_t hi);

}  // namespace luvaro
