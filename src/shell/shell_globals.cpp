/*
 * Defines the shell's global variables, builds the default pattern components and puts everything
 * back for tests. The values here are those before start-up; startup_create_state then fills in
 * the colours and components and takes the folder lock.
 */
#include "shell/shell_globals.h"

#include <utility>

#include "shell/chart_system.h"
#include "shell/user_data_stores.h"

namespace luvaro {

std::array<std::uint32_t, 5> predict_colors{};
std::int32_t bh_style = 0;
// Empty until start-up assigns default_zbpxz_zj1().
std::vector<zj1_component> zbpxz_zj1;

std::vector<talarminfodata> alarm_conditions;
talarm_calc alarm_history;


std::vector<zj1_component> default_zbpxz_zj1() {
    const std::array<std::pair<const char*, std::int32_t>, 8> defaults{{{"尾号", 10},
                                                                        {"奇偶", 2},
                                                                        {"质合", 2},
                                                                        {"小大", 2},
                                                                        {"三区", 3},
                                                                        {"四区", 4},
                                                                        {"除三余数", 3},
                                                                        {"除四余数", 4}}};
    std::vector<zj1_component> out;
    std::int32_t column = 1;
    for (const auto& [name, count] : defaults) {
        out.push_back({name, count, column});
        // Columns count from 1 and leave no gaps: the counts 10, 2, 2 put the first components at
        // 1, 11 and 13, and the last of the eight starts at 27.
        column += count;
    }
    return out;
}

// The window pointers are not touched here: the windows clear them when they
// are destroyed.
folder_lock program_folder_lock;

panel_settings tdsh_panel_settings = default_panel_settings();
chart_look applied_chart_look;
std::string update_address;

// A global added above needs its line here too, or its value carries over from one test to the
// next.
void reset_shell_globals() {
    program_folder_lock.release();
    predict_colors = {};
    bh_style = 0;
    zbpxz_zj1.clear();
    reset_platform_globals();
    alarm_conditions.clear();
    alarm_history = {};
    // Drops the registered receivers, so later broadcasts do not reach them.
    change_broadcast.clear();
    tdsh_panel_settings = default_panel_settings();
    applied_chart_look = {};
    update_address.clear();
    reset_user_data_stores();
    reset_chart_system();
}

}  // namespace luvaro
