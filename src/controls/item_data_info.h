#pragma once
// One column item of a user-defined vertical trend table. The grid only
// carries these for the trend-analysis window, which gives them their meaning.
#include <cstdint>
#include <string>

namespace luvaro {

struct titem_data_info {
    std::string caption;
    std::string code;
    std::int32_t first_column = 0;
    std::int32_t column_count = 0;
    std::int32_t value_min = 0;
    std::int32_t value_max = 0;
    std::int32_t kind = 0;
};

}  // namespace luvaro
