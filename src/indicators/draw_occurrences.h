#pragma once
// For the formula functions that ask when a value was last drawn: the records
// of working_draw_data whose working positions (fields 1..P) hold each value,
// either the number itself or its tail (number mod 10). Built in one pass and
// brought up to date by itself when fields 1..P, the records or P change, so a
// full-history walk asks in O(log n) instead of walking back from every period.
// Only the records from the first one changed on are read again: a candidate
// written into the record after the history costs that record alone.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace luvaro {

class draw_occurrences {
public:
    enum class key_kind : std::uint8_t { number, tail };

    explicit draw_occurrences(key_kind kind) : kind_(kind) {}

    // The latest record in 1..r whose draw holds v (as a number or as a tail);
    // 0 when none does.
    std::int32_t latest_at_or_before(std::int32_t v, std::int32_t r);

    // True when a record in first..last holds a value outside lo..hi.
    bool any_outside(std::int32_t lo, std::int32_t hi, std::int32_t first, std::int32_t last);

private:
    void refresh();

    key_kind kind_;
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> records_;  // ascending
    bool built_ = false;
    std::int32_t positions_ = 0;
    std::int32_t count_ = 0;
    std::uint64_t since_ = 0;  // the change stamp the lists were read at
};

}  // namespace luvaro
