#pragma once
// Global state of the application shell. Only the user-interface thread
// touches it, but for what the draw-notice worker is handed when it starts.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/folder_lock.h"
#include "platform/platform_globals.h"
#include "shell/alarms.h"
#include "platform/change_messages.h"
#include "shell/user_config.h"

namespace luvaro {

// ---------------------------------------------------------------- start-up state

// Colour values of the five prediction rows, in the 0x00BBGGRR form the
// settings files store colours in.
inline constexpr std::uint32_t windows_colour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}
extern std::array<std::uint32_t, 5> predict_colors;

extern std::int32_t bh_style;

// The lock of the program folder, held for the whole run once start-up took
// it; not held by a run that is read-only.
extern folder_lock program_folder_lock;

// A component of the indicator analysis view's pattern table: its name, its
// number of values and its first column.
struct zj1_component {
    std::string name;
    std::int32_t value_count = 0;
    std::int32_t first_column = 0;

    bool operator==(const zj1_component&) const = default;
};
extern std::vector<zj1_component> zbpxz_zj1;
// The eight default components, each first column following the one before.
std::vector<zj1_component> default_zbpxz_zj1();

// The ball strips, the chart background and the screen size are declared in
// platform/platform_globals.h, where the painters of controls reach them.

// ---------------------------------------------------------------- alarms

// The alarm conditions of the current position and extra-number counts, in
// the order of the settings page's list, and the history of the last checks.
extern std::vector<talarminfodata> alarm_conditions;
extern talarm_calc alarm_history;

// ---------------------------------------------------------------- user configuration

// The boxes of the dan and kill window that save/control.ini keeps.
extern panel_settings tdsh_panel_settings;
// The look the analysis charts paint with; set by ApplyChartSettings.
extern chart_look applied_chart_look;
// Where the online file update downloads from; empty: no update is fetched.
extern std::string update_address;

// The receivers of the change messages (change_broadcast) are declared in
// platform/change_messages.h, where the module windows' base reaches them. The
// windows themselves (f_main, f_set, ...) are declared beside their classes in
// the ui/ folders.

// Back to the state before start-up (the user-data stores and the chart
// system too). For tests.
void reset_shell_globals();

}  // namespace luvaro
