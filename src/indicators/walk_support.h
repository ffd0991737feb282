#pragma once
// Small helpers shared by the pattern, matrix and combination function nodes:
// the numbers of a draw, record numbers of working_draw_data and the
// count-or-sum rule. Internal to src/indicators.
#include <array>
#include <cstdint>

#include "data/data_globals.h"
#include "platform/checked_int.h"

namespace luvaro::walk {

// The most working positions a draw has.
inline constexpr int max_positions = 7;

inline std::int32_t current_recno() { return working_draw_data.RecNo(); }

// The working positions of a draw, in position order.
struct draw_numbers {
    std::array<std::int32_t, max_positions> x{};
    int p = 0;
    const std::int32_t* begin() const { return x.data(); }
    const std::int32_t* end() const { return x.data() + p; }
    std::int32_t operator[](int i) const { return x[static_cast<std::size_t>(i)]; }
};

// P = position_count; more than 7 positions is a range error.
inline int positions() {
    check_index(position_count, 0, max_positions);
    return position_count;
}

// The draw of record r (1..RecordCount()).
inline draw_numbers numbers_of(std::int32_t r) {
    draw_numbers n;
    n.p = positions();
    const draw_record& d = working_draw_data.Record(r);
    for (int i = 0; i < n.p; ++i) n.x[static_cast<std::size_t>(i)] = d.fields[static_cast<std::size_t>(i + 1)];
    return n;
}

// The draw under the cursor (the blank slot of an empty table reads zeros).
inline draw_numbers current_numbers() {
    draw_numbers n;
    n.p = positions();
    for (int i = 0; i < n.p; ++i) n.x[static_cast<std::size_t>(i)] = working_draw_data.FieldValue(i + 1);
    return n;
}

// Adds a matching number to a count (flag 0: one per number) or a sum (any
// other flag: the number itself).
inline std::int32_t count_or_sum(std::int32_t flag, std::int32_t total, std::int32_t number) {
    return checked_add(total, flag == 0 ? 1 : number);
}

}  // namespace luvaro::walk
