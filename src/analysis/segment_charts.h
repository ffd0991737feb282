#pragma once
// The figures of the segment trend chart (按期数分段走势) and the single-value
// omission chart (单个取值遗漏走势).
// Values and issues come in record order (oldest first), read from the
// working history and its value column.
#include <cstdint>
#include <span>
#include <vector>

namespace luvaro {

// ---------------------------------------------------------------- 按期数分段走势

enum class segment_statistic { sum, average, maximum, minimum, average_amplitude, repeated };

struct segment {
    std::int32_t earliest = 0;  // issue
    std::int32_t latest = 0;    // issue
    std::int32_t draws = 0;
    std::int32_t statistic = 0;
    bool operator==(const segment&) const = default;
};

// The statistic of a segment's values given newest first. Averages round
// halves to even; 相同个数 counts the draws whose value occurs more than once.
std::int32_t statistic_of_segment(std::span<const std::int32_t> newest_first, segment_statistic statistic);

// Cuts the history from the newest draw back into segments of length draws
// (newest segment first). The newest holds (length - adjust) mod length draws
// when that is 1 .. length - 1, else length; the oldest keeps what is left.
// A length below 1 gives no segments.
std::vector<segment> build_segments(std::span<const std::int32_t> issues, std::span<const std::int32_t> values,
                                    std::int32_t length, std::int32_t adjust, segment_statistic statistic);

// ---------------------------------------------------------------- 单个取值遗漏走势

struct value_entry {
    std::int32_t issue = 0;
    std::int32_t omission = 0;
    bool operator==(const value_entry&) const = default;
};

// Every draw of the value with the number of draws missed before it, and a
// trailing entry for the newest draw when it did not produce the value.
std::vector<value_entry> collect_occurrences(std::span<const std::int32_t> issues,
                                             std::span<const std::int32_t> values, std::int32_t value);

// |omission - previous omission| for every entry, the first entry's omission
// itself.
std::vector<std::int32_t> omission_amplitudes(std::span<const value_entry> entries);

// The first of the 36 entries shown when the page opens (1-based).
std::int32_t first_shown_entry(std::int32_t entry_count);

// The step of a chart's value axis: trunc(largest / 10) + 1.
std::int32_t axis_step(std::int32_t largest);

}  // namespace luvaro
