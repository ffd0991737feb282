#pragma once
// One column item of a user-defined trend chart: what the chart system file
// stores of it. The grid only carries these for the trend-analysis window,
// which gives them their meaning.
#include <cstdint>
#include <string>

namespace luvaro {

struct titem_data_info {
    std::string str_caption;
    std::string str_zb;
    std::string str_note;
    bool bln_vari_bgcolor = false;
    bool bln_zx = false;
    bool bln_ylz = false;
    bool bln_cyli = false;
    std::uint8_t tz_style = 0;
    std::uint8_t grid_style = 0;
    std::uint8_t szws = 0;
    std::int32_t zbqz_from = 0;
    std::int32_t zbqz_to = 0;
    std::string str_a;
    std::string str_b;
    std::string str_c;

    bool operator==(const titem_data_info&) const = default;
};

}  // namespace luvaro
