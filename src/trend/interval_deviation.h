#pragma once
// The figures of the hidden pages 间隔分析 and 离中量: the bars and gaps of
// the drawn numbers of a draw, and the mean, standard deviation and
// coefficient of variation of a draw's main numbers, for a window of draws
// that starts at the working history's cursor.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace luvaro {

// ---------------------------------------------------------------- window

// The records drawn after the cursor's record r0 (1-based): r0 + 1 .. r0 + n,
// fewer at the end of a history of count records; first > last when none.
struct record_span {
    std::int32_t first = 1;
    std::int32_t last = 0;
    bool empty() const { return first > last; }
};
record_span records_after(std::int32_t r0, std::int32_t n, std::int32_t count);

// The records whose issues label the index axis: r0 + 3, r0 + 6, ... up to
// r0 + n and the end of the history.
std::vector<std::int32_t> labelled_records(std::int32_t r0, std::int32_t n, std::int32_t count);

// ---------------------------------------------------------------- 间隔分析

// Position colours as RGB: 1 white, 2 red, 3 (51,138,140), 4 purple, 5 green,
// 6 blue; a seventh position and on take them again from the first.
std::uint32_t interval_position_colour(std::int32_t position);

struct interval_bar {
    std::int32_t low = 0;   // the bar runs from this value (0: the bottom line)
    std::int32_t high = 0;  // up to this one
    std::int32_t position = 0;  // whose colour fills it (0: the pair colour, red)
    bool operator==(const interval_bar&) const = default;
};
struct interval_gap {
    std::int32_t low = 0, high = 0;  // the text stands halfway between them
    std::int32_t value = 0;          // |high - low|
    bool operator==(const interval_gap&) const = default;
};
struct interval_figure {
    std::vector<interval_bar> bars;  // in drawing order
    std::vector<interval_gap> gaps;
};

// "2_1显示" → (2, 1); "全部显示" or anything else → nullopt.
std::optional<std::pair<int, int>> position_pair_of(const std::string& item);

// 全部显示: one bar per position from the last down to the first, each from the
// bottom up to its number, so that each band shows its upper position's
// colour; the gap of every position with the one before it.
interval_figure all_positions_figure(std::span<const std::int32_t> mains);
// A pair of positions (1-based): one bar between their numbers and its gap;
// nothing when either position is beyond the draw's numbers.
interval_figure pair_figure(std::span<const std::int32_t> mains, int a, int b);

// ---------------------------------------------------------------- 离中量

enum class deviation_kind : std::uint8_t { mean, deviation, variation };

struct deviation_value {
    std::int32_t plotted = 0;  // round(m), round(10 s) or round(100 s / m)
    std::string label;         // one decimal: m, s, or 100 s / m followed by "%"
};
// Mean m and population standard deviation s of the numbers in single
// precision; a mean of 0 gives a coefficient of 0. No numbers: 0 and "0.0".
deviation_value deviation_of(std::span<const std::int32_t> mains, deviation_kind kind);

struct deviation_axis {
    std::int32_t min = 0, max = 0;
    std::int32_t tick = 1;         // a tick every this many units
    std::int32_t label_every = 1;  // a label every this many units
    std::optional<double> guide;   // the dashed red line
};
deviation_axis deviation_axis_for(deviation_kind kind);

}  // namespace luvaro
