#pragma once
// A range typed into two boxes, read with read_typed_number box by box.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace luvaro {

// A range that holds no value (lower above upper): the message naming both
// boxes and both numbers; nothing for a range that holds one.
std::optional<std::string> empty_range_refusal(std::string_view lower_box, std::int64_t lower,
                                               std::string_view upper_box, std::int64_t upper);

}  // namespace luvaro
