/*
 * Prepares the shared state that lottery tests run on and walks through all tickets of a 6-of-33
 * game. Two functions set the number ranges in the indicator globals and then rebuild the zone
 * tables from them. The others fill working_draw_data with draws computed from the row index, or
 * open the shipped record file into it. The state is global, so a later call replaces what an
 * earlier one set.
 */
#include "support/fc3d_history.h"

#include <algorithm>

#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "support/test_support.h"

namespace luvaro::test {

void use_fc3d_game() {
    reset_indicator_globals();
    fill_operator_dictionary();
    main_count = position_count = 3;
    main_min = 0;
    main_max = 9;
    extra_count = 0;
    build_zone_tables();
}

void use_ssq_zones() {
    main_count = position_count = 6;
    main_min = 1;
    main_max = 33;
    extra_count = 1;
    extra_min = 1;
    extra_max = 16;
    has_extra = 1;
    build_zone_tables();
}

void fill_ssq_draws(int count, const std::optional<std::array<int, 6>>& last_reds) {
    working_draw_data.Clear(false);
    for (int i = 0; i < count; ++i) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, 2024001 + i);
        std::array<int, 6> reds{};
        // The offsets 0 to 25 stay below 33, so the six reds are distinct. Draw i = 10 gives 11,
        // 16, 21, 26, 31, 3; the wrapped 3 is why the row needs sorting.
        for (int p = 0; p < 6; ++p) reds[static_cast<std::size_t>(p)] = (i + p * 5) % 33 + 1;
        if (i == count - 1 && last_reds) reds = *last_reds;
        std::sort(reds.begin(), reds.end());
        for (int p = 0; p < 6; ++p) working_draw_data.SetFieldValue(p + 1, reds[static_cast<std::size_t>(p)]);
        working_draw_data.SetFieldValue(7, i % 16 + 1);
    }
}

void fill_digit_draws(int count) {
    working_draw_data.Clear(false);
    for (int k = 0; k < count; ++k) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, 2024001 + k);
        working_draw_data.SetFieldValue(1, k % 10);
        working_draw_data.SetFieldValue(2, (k * 3) % 10);
        working_draw_data.SetFieldValue(3, (k * 7 + 1) % 10);
    }
    working_draw_data.Last();
}

void for_each_ssq_ticket(const std::function<void(const std::array<int, 6>&)>& visit) {
    std::array<int, 6> t{};
    // Each upper bound leaves room for the larger numbers still to come: after 28 only 29 to 33
    // remain. That makes 1,107,568 visits.
    for (t[0] = 1; t[0] <= 28; ++t[0])
        for (t[1] = t[0] + 1; t[1] <= 29; ++t[1])
            for (t[2] = t[1] + 1; t[2] <= 30; ++t[2])
                for (t[3] = t[2] + 1; t[3] <= 31; ++t[3])
                    for (t[4] = t[3] + 1; t[4] <= 32; ++t[4])
                        for (t[5] = t[4] + 1; t[5] <= 33; ++t[5]) visit(t);
}

std::int64_t count_ssq_tickets(const std::function<bool(const std::array<int, 6>&)>& passes) {
    std::int64_t n = 0;
    for_each_ssq_ticket([&](const std::array<int, 6>& t) { n += passes(t) ? 1 : 0; });
    return n;
}

void open_fc3d_history() {
    working_draw_data.SetFileName(shipped_file("database/basedata0.rec"));
    ASSERT_TRUE(working_draw_data.Open());
}

}  // namespace luvaro::test
