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

// ---------------------------------------------------------------- windows

// The receivers of the change messages (change_broadcast) are declared in
// platform/change_messages.h, where the module windows' base reaches them.

// The main window and the module windows; null while they do not exist. Each
// window clears its own pointer when it is destroyed. f_moredb, f_zbpxz and
// f_fxd_zbpxz are declared beside their windows (controls/ui/tf_moredb.h,
// analysis/ui/tf_zbpxz.h).
class Tf_main;
class Tf_set;
class Tf_zbpx;
class Tf_fxd;
class Tf_tjq;
class Tf_zh;
class Tf_tdsh;
class Tf_predict;
class Tf_zhgl;
extern Tf_main* f_main;
extern Tf_set* f_set;
extern Tf_zbpx* f_zbpx;
extern Tf_fxd* f_fxd;
extern Tf_tjq* f_tjq;
extern Tf_zh* f_zh;
extern Tf_tdsh* f_tdsh;
extern Tf_predict* f_predict;
extern Tf_zhgl* f_zhgl;

// The play-way and arrangement dialogs, created on first use (null before);
// each clears its own pointer when it is destroyed.
class Tf_playway;
class Tf_perm_style;
extern Tf_playway* f_playway;
extern Tf_perm_style* f_perm_style;

// The number frequency counter, created on first use (its text stays from
// one opening to the next).
class Tf_hmtj;
extern Tf_hmtj* f_hmtj;

// The dialogs of the alarms and the settings page, created on first use.
class Tf_alarm_set;
class Tf_tjfh;
class Tf_coldhotset;
extern Tf_alarm_set* f_alarm_set;
extern Tf_tjfh* f_tjfh;
extern Tf_coldhotset* f_coldhotset;

// Back to the state before start-up (the user-data stores and the chart
// system too). For tests.
void reset_shell_globals();

}  // namespace luvaro
