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
        for (int p = 0; p < 6; ++p) reds[static_cast<std::size_t>(p)] = (i + p * 5) % 33 + 1;
        if (i == count - 1 && last_reds) reds = *last_reds;
        std::sort(reds.begin(), reds.end());
        for (int p = 0; p < 6; ++p) working_draw_data.SetFieldValue(p + 1, reds[static_cast<std::size_t>(p)]);
        working_draw_data.SetFieldValue(7, i % 16 + 1);
    }
}

void open_fc3d_history() {
    working_draw_data.SetFileName(shipped_file("database/basedata0.rec"));
    ASSERT_TRUE(working_draw_data.Open());
}

}  // namespace luvaro::test
