#pragma once
// The user's configuration as a whole: the panel settings of the dan and kill
// window (save/control.ini), saving the save folder into one packed file
// (*.sst) and loading it back, and the chart look applied to the analysis
// charts.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "shell/user_config_pack.h"

namespace luvaro {

// ---------------------------------------------------------------- panel settings

// The keys of section [tdsh] of save/control.ini in file order, with the
// value a missing key reads as. "fa" keys hold a scheme box's item index,
// "gsgs" keys the number shown in a count box, "lbxs" keys a display-style
// box's item index of the dan and kill window.
struct panel_setting_key {
    const char* key;
    std::int32_t fallback;
};
inline constexpr std::size_t panel_setting_count = 23;
inline constexpr std::array<panel_setting_key, panel_setting_count> panel_setting_keys{{
    {"i_hmsh_fa", 0},   {"i_hmsh_gsgs", 8},   {"i_hmsh_lbxs", 0},   {"i_hmtd_fa", 0},   {"i_hmtd_gsgs", 8},
    {"i_hmtd_lbxs", 0}, {"i_lmsh_fa", 0},     {"i_lmsh_gsgs", 8},   {"i_lmsh_lbxs", 0}, {"i_fqtd_fa", 0},
    {"i_fqtd_gsgs", 8}, {"i_fqtd_lbxs", 0},   {"i_hmsw_fa", 0},     {"i_hmsw_gsgs", 8}, {"i_hmsw_lbxs", 0},
    {"i_xtjs_fa", 0},   {"i_xtjs_gsgs", 8},   {"i_xtjs_lbxs", 0},   {"i_ddtj_fa", 0},   {"i_ddtj_gsgs", 50},
    {"i_selfsh_fa", 0}, {"i_selfsh_gsgs", 8}, {"i_selfsh_lbxs", 0},
}};
inline constexpr const char* panel_settings_section = "tdsh";

// The values of the 23 boxes, in the order of panel_setting_keys.
using panel_settings = std::array<std::int32_t, panel_setting_count>;
panel_settings default_panel_settings();

// save/control.ini
std::string panel_settings_file();

inline constexpr const char* panel_read_error_text = "读入窗体参数时出现错误！";
inline constexpr const char* panel_write_error_text = "保存窗体参数时出现错误！";

// The longest line of save/control.ini taken: far beyond any key it holds.
inline constexpr std::size_t max_panel_settings_line_bytes = 64u << 10;

// Reads save/control.ini into tdsh_panel_settings; a missing file or key
// gives the default. A file that cannot be read, or is not GBK text, shows
// panel_read_error_text with the file and what is wrong, leaves the values as
// they were and is marked refused. Never raises.
void LoadPanelSettings();
// Writes tdsh_panel_settings as the 23 keys in order, keeping whatever else
// the file holds. A file that cannot be written shows panel_write_error_text
// and why. Nothing is written in a read-only run, nor over a refused file.
// Never raises.
void SavePanelSettings();
// The same write, raising io_error when the file cannot be written: for the
// exit, which names what it could not save in its question.
void write_panel_settings();

// ---------------------------------------------------------------- user configuration

// Set by the dan and kill window while it exists: reloads its scheme files,
// which a user configuration replaces with the rest of save/.
extern std::function<void()> reload_dan_kill_schemes;

// The name a configuration is packed to: the chosen name when the file's
// name has an extension, else the name + ".sst" (name_with_extension).
std::string user_config_file_name(std::string_view chosen);

inline constexpr const char* save_config_title = "保存用户配置";
inline constexpr const char* load_config_title = "载入用户配置";
inline constexpr const char* saving_config_text = "正在保存中，请稍候...";
inline constexpr const char* loading_config_text = "正在载入中，请稍候...";

// What 保存用户配置 does before its file dialog: the current game's user
// files in order (data settings, chase plans, magic-kill schemes, alarm
// conditions and history, user indicator collection, chart system), then the
// panel settings, so that the pack holds what the user sees. Every save is
// attempted; io_error naming the ones that failed.
void save_user_files_for_pack();

// Packs the save folder into pack_file; the number of files packed, or
// pack_stopped. io_error when it cannot be written or the folder is beyond
// the limit. Touches only files: it may run on a worker thread.
int pack_user_configuration(const std::string& pack_file, const pack_job& job = {});

// Restores the save folder from pack_file. Empty when files were restored,
// else what to tell the user (a damaged, foreign, empty or too large pack, or
// a stopped restore, restores nothing). Never raises; touches only files, so
// it may run on a worker thread.
// A file of the pack its loader would refuse (pack_member_problem says why)
// is not restored; it is added to left_out as "path（why）".
std::string unpack_user_configuration(const std::string& pack_file, const pack_job& job = {},
                                      std::vector<std::string>* left_out = nullptr);
// Why a file of a pack cannot be loaded (member: its path in the pack), or none.
std::optional<std::string> pack_member_problem(const std::string& member, const std::string& bytes);
// The files of pack_file pack_member_problem refuses, found before anything
// is restored, for the question to name them.
std::vector<refused_member> refused_user_config_members(const std::string& pack_file);
// What is said of the files left out of a restore; empty when none.
std::string left_out_members_text(const std::string& pack_file, const std::vector<std::string>& left_out);
// The files below the save folder ("/" between folders), sorted.
std::vector<std::string> save_folder_files();

// The question before pack_file is restored: the pack by its name and folder,
// how many files of the save folder it replaces, how many it adds and how
// many it leaves as they are (folder_files it does not hold); the files it
// holds that cannot be loaded (refused), each named with why, which replace
// nothing; and that the game and skin follow its datainfo.ini. The files it
// holds with the very bytes the folder holds (in_place) are not written by
// the restore, and not counted as replaced.
std::string restore_question_text(const std::string& pack_file, const std::vector<std::string>& pack_paths,
                                  const std::vector<std::string>& folder_files,
                                  const std::vector<refused_member>& refused = {},
                                  const std::vector<std::string>& in_place = {});
// The files of pack_file that hold the bytes of the save folder's file of
// the same name.
std::vector<std::string> user_config_members_in_place(const std::string& pack_file);

// Reloads what a restored save folder holds and sends the four messages, as
// load_user_configuration does after its unpack.
void reload_user_configuration();

// Restores the save folder from pack_file and reloads what it holds: data
// settings, system and user indicator collections, chart system, cold and hot
// number settings, magic-kill schemes, chase plans, alarm conditions and
// history, then the panel settings; then broadcasts WM_GAMECHANGED,
// WM_DATACHANGED, WM_SETTINGSLOADED and WM_INDICATORSCHANGED. A pack that is
// damaged, foreign or empty restores nothing: the user is told why, nothing
// is reloaded or sent, and false is returned.
bool load_user_configuration(const std::string& pack_file);

// ---------------------------------------------------------------- chart look

// The look of the analysis charts, taken from [chart_set_info] of the data
// settings. Colours are 0x00BBGGRR.
struct chart_look {
    bool view_3d = true;
    bool grid_lines = true;  // of the bottom and of the left axis
    bool marks = true;
    bool points = true;
    bool point_border = true;
    std::int32_t point_width = 4;
    std::int32_t point_height = 4;
    std::int32_t point_border_width = 1;
    std::int32_t line_width = 1;
    std::int32_t point_style = 1;
    std::int32_t point_colour = 255;
    std::int32_t point_border_colour = 0;
    std::int32_t line_colour = 255;
    std::int32_t mark_font_size = 10;
    std::int32_t mark_font_colour = 0;

    bool operator==(const chart_look&) const = default;
};

// The look the data settings describe now (a flag is on when its value is 1).
chart_look chart_look_from_settings();

// Makes the data settings' look the one every analysis chart paints with
// (applied_chart_look). Run at start-up and after a chart dialog closed
// with OK.
void ApplyChartSettings();

}  // namespace luvaro
