/*
 * Turns the numbers of a draw into values ready to plot: bars with their gaps for one chart, and a
 * mean, standard deviation or coefficient of variation for the other. Spans and label records say
 * which draws a chart covers, and each axis uses the units of its plotted integers. No state is
 * kept between calls.
 */
#include "trend/interval_deviation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace luvaro {

record_span records_after(std::int32_t r0, std::int32_t n, std::int32_t count) {
    record_span s;
    s.first = r0 + 1;
    // Cut at the end of the history: r0 = 98, n = 5, count = 100 gives 99..100, while r0 = 100
    // gives 101..100, which empty() reports.
    s.last = std::min(r0 + n, count);
    return s;
}

std::vector<std::int32_t> labelled_records(std::int32_t r0, std::int32_t n, std::int32_t count) {
    std::vector<std::int32_t> v;
    for (std::int32_t r = r0 + 3; r <= r0 + n && r <= count; r += 3) v.push_back(r);
    return v;
}

std::uint32_t interval_position_colour(std::int32_t position) {
    static constexpr std::array<std::uint32_t, 6> colours{0xFFFFFF, 0xFF0000, 0x338A8C, 0x800080, 0x008000, 0x0000FF};
    // Catches the 0 that pair_figure stores as its bar's position, and keeps the index below from
    // going negative.
    if (position < 1) return colours[1];
    return colours[static_cast<std::size_t>((position - 1) % 6)];
}

std::optional<std::pair<int, int>> position_pair_of(const std::string& item) {
    if (item.size() < 3 || item[1] != '_') return std::nullopt;
    const char a = item[0], b = item[2];
    if (a < '1' || a > '9' || b < '1' || b > '9') return std::nullopt;
    return std::pair<int, int>{a - '0', b - '0'};
}

interval_figure all_positions_figure(std::span<const std::int32_t> mains) {
    interval_figure f;
    // Stopping at 1 keeps the unsigned p from wrapping, and an empty draw adds nothing. For 3, 8,
    // 12 the bars reach 12, 8, 3 and the gaps are 4, then 5.
    for (std::size_t p = mains.size(); p >= 1; --p) {
        f.bars.push_back({0, mains[p - 1], static_cast<std::int32_t>(p)});
        if (p > 1) {
            const std::int32_t lo = mains[p - 2], hi = mains[p - 1];
            f.gaps.push_back({lo, hi, std::abs(hi - lo)});
        }
    }
    return f;
}

interval_figure pair_figure(std::span<const std::int32_t> mains, int a, int b) {
    interval_figure f;
    const auto size = static_cast<int>(mains.size());
    if (a < 1 || b < 1 || a > size || b > size) return f;
    const std::int32_t x = mains[static_cast<std::size_t>(a - 1)], y = mains[static_cast<std::size_t>(b - 1)];
    f.bars.push_back({std::min(x, y), std::max(x, y), 0});
    f.gaps.push_back({std::min(x, y), std::max(x, y), std::abs(x - y)});
    return f;
}

namespace {
std::string one_decimal(float v) {
    std::array<char, 32> buf{};
    std::snprintf(buf.data(), buf.size(), "%.1f", static_cast<double>(v));
    return buf.data();
}
}  // namespace

// For 2, 4, 6 the mean is 4 and s is sqrt(8 / 3) = 1.63, so the deviation plots 16 with label
// "1.6" and the variation plots 41 with label "40.8%".
deviation_value deviation_of(std::span<const std::int32_t> mains, deviation_kind kind) {
    float m = 0, s = 0;
    if (!mains.empty()) {
        float sum = 0;
        for (std::int32_t v : mains) sum += static_cast<float>(v);
        m = sum / static_cast<float>(mains.size());
        float squares = 0;
        for (std::int32_t v : mains) squares += (static_cast<float>(v) - m) * (static_cast<float>(v) - m);
        s = std::sqrt(squares / static_cast<float>(mains.size()));
    }
    deviation_value d;
    switch (kind) {
    case deviation_kind::mean:
        d.plotted = static_cast<std::int32_t>(std::lround(m));
        d.label = one_decimal(m);
        break;
    case deviation_kind::deviation:
        d.plotted = static_cast<std::int32_t>(std::lround(s * 10));
        d.label = one_decimal(s);
        break;
    case deviation_kind::variation: {
        // A mean of 0 (every number 0) has no spread to speak of.
        const float c = m == 0 ? 0.0F : s / m * 100;
        d.plotted = static_cast<std::int32_t>(std::lround(c));
        d.label = one_decimal(c) + "%";
        break;
    }
    }
    return d;
}

deviation_axis deviation_axis_for(deviation_kind kind) {
    switch (kind) {
    case deviation_kind::mean:
        return {4, 32, 1, 4, 17.5};
    case deviation_kind::deviation:
        // In tenths, because deviation_of plots s * 10: 10..210 stands for deviations of 1.0 to
        // 21.0.
        return {10, 210, 5, 20, std::nullopt};
    case deviation_kind::variation:
        return {0, 100, 2, 10, 50.0};
    }
    return {};
}

}  // namespace luvaro
