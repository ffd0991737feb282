#pragma once
// The indicator trend page's computations: the features of an indicator's
// series drawn as the second chart, their statistics, zoom and range rules.
// No Qt: the page hands these functions the values and paints the result.
#include <cstdint>
#include <span>
#include <vector>

namespace luvaro {

// The second chart's feature of the indicator's series.
enum class trend_feature : std::uint8_t {
    none = 0,
};

}  // namespace luvaro
