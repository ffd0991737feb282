/*
 * Computes the figures of two charts from parallel lists of issues and values, oldest first.
 * build_segments walks back from the newest draw, gathers the values of a segment and hands them
 * to statistic_of_segment. collect_occurrences walks forwards and yields omissions, which
 * omission_amplitudes turns into differences. Where the two lists differ in length, the shorter
 * one sets the number of draws.
 */
#include "analysis/segment_charts.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "analysis/value_trends.h"

namespace luvaro {

std::int32_t statistic_of_segment(std::span<const std::int32_t> values, segment_statistic statistic) {
    if (values.empty()) return 0;
    std::int64_t sum = 0;
    std::int64_t amplitude = 0;
    std::int32_t maximum = values[0];
    std::int32_t minimum = values[0];
    // Starting at the first value makes its own difference 0, so amplitude holds count - 1 real
    // differences: 4, 9, 7 gives 5 + 2 = 7, to be divided by 2.
    std::int32_t previous = values[0];
    std::unordered_map<std::int32_t, std::int32_t> seen;
    for (const std::int32_t v : values) {
        sum += v;
        amplitude += std::llabs(static_cast<std::int64_t>(previous) - v);
        previous = v;
        maximum = std::max(maximum, v);
        minimum = std::min(minimum, v);
        ++seen[v];
    }
    const std::int64_t count = static_cast<std::int64_t>(values.size());
    switch (statistic) {
        case segment_statistic::sum: return static_cast<std::int32_t>(sum);
        case segment_statistic::average: return static_cast<std::int32_t>(divide_half_even(sum, count));
        case segment_statistic::maximum: return maximum;
        case segment_statistic::minimum: return minimum;
        case segment_statistic::average_amplitude:
            return count == 1 ? 0 : static_cast<std::int32_t>(divide_half_even(amplitude, count - 1));
        case segment_statistic::repeated: {
            // Draws are counted, not distinct values: 3, 3, 5, 5, 5, 7 gives 2 + 3 = 5.
            std::int32_t repeated = 0;
            for (const auto& [v, n] : seen)
                if (n > 1) repeated += n;
            return repeated;
        }
    }
    return 0;
}

std::vector<segment> build_segments(std::span<const std::int32_t> issues, std::span<const std::int32_t> values,
                                    std::int32_t length, std::int32_t adjust, segment_statistic statistic) {
    std::vector<segment> out;
    const std::size_t n = std::min(issues.size(), values.size());
    if (length < 1 || n == 0) return out;
    // Length 10 with adjust 3 gives 7, so 25 draws are cut into 7, 10 and 8. A zero or negative
    // result, as with adjust 0 or 13, matches no size and the newest segment runs to the full
    // length.
    const std::int32_t first_size = (length - adjust) % length;  // sign of length - adjust
    std::vector<std::int32_t> newest_first;
    newest_first.reserve(static_cast<std::size_t>(length));
    // Completes the entry pushed when the segment was opened. Clearing newest_first is what makes
    // the loop open the next one.
    auto close = [&](std::size_t earliest_index) {
        segment& s = out.back();
        s.earliest = issues[earliest_index];
        s.draws = static_cast<std::int32_t>(newest_first.size());
        s.statistic = statistic_of_segment(newest_first, statistic);
        newest_first.clear();
    };
    bool first = true;
    for (std::size_t k = n; k-- > 0;) {
        if (newest_first.empty()) out.push_back(segment{0, issues[k], 0, 0});
        newest_first.push_back(values[k]);
        const std::int32_t i = static_cast<std::int32_t>(newest_first.size());
        if ((first && i == first_size) || i == length) {
            close(k);
            first = false;
        }
    }
    if (!newest_first.empty()) close(0);
    return out;
}

std::vector<value_entry> collect_occurrences(std::span<const std::int32_t> issues,
                                             std::span<const std::int32_t> values, std::int32_t value) {
    std::vector<value_entry> out;
    const std::size_t n = std::min(issues.size(), values.size());
    // -1 acts as a hit just before the first draw, so a first hit at index 2 gets omission 2 -
    // (-1) - 1 = 2.
    std::int64_t previous = -1;
    for (std::size_t i = 0; i < n; ++i) {
        if (values[i] != value) continue;
        out.push_back({issues[i], static_cast<std::int32_t>(static_cast<std::int64_t>(i) - previous - 1)});
        previous = static_cast<std::int64_t>(i);
    }
    // The newest draw counts as missed too: 4 draws with the last hit at index 2 give 4 - 1 - 2 =
    // 1, and with no hit at all 4.
    if (n > 0 && previous != static_cast<std::int64_t>(n) - 1)
        out.push_back({issues[n - 1], static_cast<std::int32_t>(static_cast<std::int64_t>(n) - 1 - previous)});
    return out;
}

std::vector<std::int32_t> omission_amplitudes(std::span<const value_entry> entries) {
    std::vector<std::int32_t> out(entries.size());
    for (std::size_t j = 0; j < entries.size(); ++j)
        out[j] = j == 0 ? entries[0].omission : std::abs(entries[j].omission - entries[j - 1].omission);
    return out;
}

// 40 entries give 5, so entries 5 to 40 are shown.
std::int32_t first_shown_entry(std::int32_t entry_count) { return entry_count > 36 ? entry_count - 35 : 1; }

std::int32_t axis_step(std::int32_t largest) { return largest / 10 + 1; }

}  // namespace luvaro
