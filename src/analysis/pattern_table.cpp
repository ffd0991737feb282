/*
 * Turns a component name into a kind and a size, and derives from these the widths, labels and
 * classes of the pattern table. The name is read again by parse on each lookup, so no state is
 * kept. component_list lays the components out side by side, and pattern_row and
 * pattern_column_count rely on the columns it assigned.
 */
#include "analysis/pattern_table.h"

#include <array>

#include "analysis/occurrence_statistics.h"
#include "indicators/builtin_indicators.h"

namespace luvaro {

namespace {

// Numeral z sits at index z - 1. The same array names the zones in parse and labels the zone
// classes.
constexpr std::array<std::string_view, 15> numerals{"一", "二", "三", "四", "五", "六", "七", "八",
                                                    "九", "十", "十一", "十二", "十三", "十四", "十五"};

enum class kind { tail, odd_even, prime, small_big, zones, remainder, none };

struct component {
    kind k = kind::none;
    std::int32_t n = 0;  // zones or divisor
};

// Names must match exactly; a zone count of 2 or 16, for example, gives kind::none. For a known
// component n is also its number of classes.
component parse(std::string_view name) {
    if (name == "尾号") return {kind::tail, 10};
    if (name == "奇偶") return {kind::odd_even, 2};
    if (name == "质合") return {kind::prime, 2};
    if (name == "小大") return {kind::small_big, 2};
    for (std::int32_t z = 3; z <= 15; ++z) {
        const std::string_view numeral = numerals[static_cast<std::size_t>(z - 1)];
        if (name == std::string(numeral) + "区") return {kind::zones, z};
        if (name == "除" + std::string(numeral) + "余数") return {kind::remainder, z};
    }
    return {};
}

}  // namespace

std::optional<std::int32_t> component_width(std::string_view name) {
    const component c = parse(name);
    if (c.k == kind::none) return std::nullopt;
    return c.n;
}

std::vector<std::string> component_labels(std::string_view name) {
    const component c = parse(name);
    switch (c.k) {
        case kind::odd_even: return {"奇", "偶"};
        case kind::prime: return {"质", "合"};
        case kind::small_big: return {"小", "大"};
        case kind::zones: {
            std::vector<std::string> out;
            for (std::int32_t j = 0; j < c.n; ++j) out.emplace_back(numerals[static_cast<std::size_t>(j)]);
            return out;
        }
        case kind::tail:
        case kind::remainder: {
            std::vector<std::string> out;
            for (std::int32_t j = 0; j < c.n; ++j) out.push_back(std::to_string(j));
            return out;
        }
        case kind::none: break;
    }
    return {};
}

std::int32_t component_class(std::string_view name, std::int32_t v, std::int32_t lo, std::int32_t hi) {
    const component c = parse(name);
    switch (c.k) {
        case kind::tail:
        case kind::remainder: {
            // The remainder takes the sign of v: 27 under 尾号 gives class 7, while -3 gives -3 and
            // so class -1.
            const std::int32_t r = v % c.n;
            return r < 0 ? -1 : r;
        }
        case kind::odd_even: return v % 2 != 0 ? 0 : 1;
        case kind::prime: return is_prime(v) ? 0 : 1;
        case kind::small_big: return v > zone_bounds(lo, hi, 2)[1] ? 1 : 0;
        case kind::zones: {
            const std::vector<std::int32_t> b = zone_bounds(lo, hi, c.n);
            // b[j] is the inclusive upper end of zone j, so the first bound not below v decides. A
            // v under the first bound lands in class 0 however low it is.
            for (std::int32_t j = 1; j <= c.n; ++j)
                if (v <= b[static_cast<std::size_t>(j)]) return j - 1;
            return -1;
        }
        case kind::none: break;
    }
    return -1;
}

std::vector<zj1_component> component_list(std::span<const std::string> names) {
    std::vector<zj1_component> out;
    std::int32_t column = 1;
    for (const std::string& name : names) {
        const auto width = component_width(name);
        if (!width) continue;
        out.push_back({name, *width, column});
        // 尾号 followed by 奇偶 gives first columns 1 and 11. A skipped name takes up no columns.
        column += *width;
    }
    return out;
}

std::int32_t pattern_column_count(std::span<const zj1_component> list) {
    if (list.empty()) return 2;
    // For 尾号 and 奇偶 this is 11 + 2 + 1 = 14: two fixed columns and twelve class columns.
    return list.back().first_column + list.back().value_count + 1;
}

std::vector<pattern_cell> pattern_row(std::span<const zj1_component> list, std::int32_t v, std::int32_t lo,
                                      std::int32_t hi) {
    std::vector<pattern_cell> out;
    for (const zj1_component& c : list) {
        const std::int32_t k = component_class(c.name, v, lo, hi);
        if (k < 0 || k >= c.value_count) continue;
        // Table columns count from 0 here, so class 0 of the first component is column 2, right
        // after the fixed columns 0 and 1.
        out.push_back({1 + c.first_column + k, component_labels(c.name)[static_cast<std::size_t>(k)]});
    }
    return out;
}

}  // namespace luvaro
