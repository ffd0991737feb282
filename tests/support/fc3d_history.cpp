#include "support/fc3d_history.h"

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

void open_fc3d_history() {
    working_draw_data.SetFileName(shipped_file("database/basedata0.rec"));
    ASSERT_TRUE(working_draw_data.Open());
}

}  // namespace luvaro::test
