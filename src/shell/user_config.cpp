#include "shell/user_config.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "data/collections.h"
#include "data/data_globals.h"
#include "data/data_settings.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "platform/ini_file.h"
#include "platform/notifier.h"
#include "platform/program_folder.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"
#include "platform/text_shape.h"
#include "shell/alarms.h"
#include "shell/chart_system.h"
#include "shell/shell_globals.h"
#include "shell/user_config_pack.h"
#include "shell/user_data_stores.h"

namespace luvaro {

// ---------------------------------------------------------------- panel settings

panel_settings default_panel_settings() {
    panel_settings values{};
    for (std::size_t k = 0; k < panel_setting_count; ++k) values[k] = panel_setting_keys[k].fallback;
    return values;
}

std::string panel_settings_file() { return program_file("save\\control.ini"); }

// The settings file; none when it was damaged (told, its bytes kept aside
// for the exit to write it clean).
std::optional<ini_file> read_panel_settings_file() {
    const std::string path = panel_settings_file();
    if (!file_exists(path)) return ini_file{};
    const std::optional<std::string> bytes = read_file_at_most(path, max_ini_file_bytes);
    if (!bytes) throw io_error("文件 " + path + " 超过 " + std::to_string(max_ini_file_bytes) + " 字节");
    // random bytes or a file of another kind would read as an INI of no keys
    if (std::optional<std::string> problem = text_shape_problem(*bytes, path, max_panel_settings_line_bytes)) {
        // Damaged: its bytes go aside and the exit writes it clean; without
        // a copy it stays as it is, refused.
        std::string copy;
        try {
            copy = keep_damaged_copy(path, *bytes);
        } catch (const error& e) {
            throw io_error(*problem + "\n原文件无法另存（" + std::string(e.what()) + "）。");
        }
        notify(std::string(panel_read_error_text) + "\n" + *problem + "\n原文件已原样另存为 " + copy +
               "；退出时按本次运行的设置重新写入该文件。");
        return std::nullopt;
    }
    return ini_file::from_text(gbk_to_utf8(*bytes));
}

void LoadPanelSettings() {
    const std::string path = panel_settings_file();
    try {
        refuse_file_on_error(path, [&] {
            const std::optional<ini_file> ini = guard_load_memory(path, [] { return read_panel_settings_file(); });
            // a damaged file leaves the boxes as they are
            if (!ini) return;
            for (std::size_t k = 0; k < panel_setting_count; ++k)
                tdsh_panel_settings[k] =
                    ini->read_int(panel_settings_section, panel_setting_keys[k].key, panel_setting_keys[k].fallback);
        });
    } catch (const error& e) {
        std::string why = e.what();
        if (why.find(path) == std::string::npos) why = path + "：" + why;
        notify(std::string(panel_read_error_text) + "\n" + why + "\n" + refused_file_kept_text);
    }
}

void write_panel_settings() {
    // the user was told at the load; the file keeps what it held
    if (read_only() || file_refused(panel_settings_file())) return;
    // a file damaged since it was read goes aside and is written clean
    ini_file ini = ini_file::load_for_update(panel_settings_file(), max_panel_settings_line_bytes);
    ini.set_path(panel_settings_file());
    for (std::size_t k = 0; k < panel_setting_count; ++k)
        ini.write_int(panel_settings_section, panel_setting_keys[k].key, tdsh_panel_settings[k]);
    ini.save();
}

void SavePanelSettings() {
    try {
        write_panel_settings();
    } catch (const error& e) {
        notify(std::string(panel_write_error_text) + "\n" + e.what());
    }
}

// ---------------------------------------------------------------- user configuration

std::string user_config_file_name(std::string_view chosen) {
    std::string name(chosen);
    name = name_with_extension(name, "sst");
    return name;
}

void save_user_files_for_pack() {
    std::string failed;
    const std::function<void()> saves[] = {
        [] { save_data_info(); },         [] { SavePlanItems(); },       [] { SavePredictSchemes(); },
        [] { SaveAlarmConditions(""); }, [] { SaveAlarmHistory(); },    [] { save_user_collection(); },
        [] { SaveGameChartSystem(); },
    };
    for (const auto& save : saves) {
        try {
            save();
        } catch (const error& e) {
            failed += std::string(failed.empty() ? "" : "\n") + e.what();
        }
    }
    // The pack holds the panels as they are now, not as the last exit left them.
    SavePanelSettings();
    if (!failed.empty()) throw io_error(failed);
}

int pack_user_configuration(const std::string& pack_file, const pack_job& job) {
    return PackFolder(program_file("save"), pack_file, job);
}

std::optional<std::string> pack_member_problem(const std::string& member, const std::string& bytes) {
    // the settings files are read as GBK text of lines: anything else would
    // be refused by their loader after it had replaced a good file
    if (!member.ends_with(".ini")) return std::nullopt;
    if (bytes.size() > max_ini_file_bytes) return member_too_large_text(max_ini_file_bytes);
    if (std::optional<std::string> problem = text_shape_problem(bytes, member, max_data_info_line_bytes))
        return problem;
    return std::nullopt;
}

std::vector<refused_member> refused_user_config_members(const std::string& pack_file) {
    return refused_pack_members(
        pack_file, [](const std::string& member) { return member.ends_with(".ini"); }, pack_member_problem,
        max_ini_file_bytes);
}

std::string left_out_members_text(const std::string& pack_file, const std::vector<std::string>& left_out) {
    if (left_out.empty()) return {};
    std::string text = "用户配置文件 " + pack_file + " 中以下文件不能载入，save 文件夹中原有的同名文件保持不变：";
    for (const std::string& m : left_out) text += "\n" + m;
    return text;
}

std::string unpack_user_configuration(const std::string& pack_file, const pack_job& given,
                                      std::vector<std::string>* left_out) {
    int restored = 0;
    pack_job job = given;
    job.check_member = pack_member_problem;
    job.left_out = left_out;
    try {
        restored = UnpackFolder(program_file("save"), pack_file, job);
    } catch (const std::exception& e) {
        return e.what();
    }
    return unpack_result_text(restored, pack_file);
}

std::vector<std::string> save_folder_files() {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    const fs::path root = program_file("save");
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        if (it->is_directory(type_ec)) continue;
        out.push_back(it->path().lexically_relative(root).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string restore_question_text(const std::string& pack_file, const std::vector<std::string>& pack_paths,
                                  const std::vector<std::string>& folder_files,
                                  const std::vector<refused_member>& refused,
                                  const std::vector<std::string>& in_place) {
    const std::set<std::string> present(folder_files.begin(), folder_files.end());
    std::set<std::string> held(pack_paths.begin(), pack_paths.end());
    for (const refused_member& r : refused) held.erase(r.path);
    const std::set<std::string> same(in_place.begin(), in_place.end());
    std::vector<std::string> replaced, added, left;
    std::size_t unchanged = 0;
    for (const std::string& p : held) {
        if (present.contains(p) && same.contains(p))
            ++unchanged;
        else
            (present.contains(p) ? replaced : added).push_back(p);
    }
    for (const std::string& f : folder_files)
        if (!held.contains(f)) left.push_back(f);
    // Said in the player's words: the pack by its name, its folder on a line
    // of its own (a path breaks where a line wraps), and how many of the
    // settings it changes; the inner file names mean nothing to the player.
    const std::filesystem::path file(pack_file);
    std::string text = "载入用户配置“" + file.filename().string() + "”？\n它在文件夹 " +
                       file.parent_path().string() + " 中。\n";
    if (!replaced.empty()) text += "它将替换您现有的 " + std::to_string(replaced.size()) + " 个设置文件";
    if (!added.empty())
        text += replaced.empty() ? "它将新建 " + std::to_string(added.size()) + " 个设置文件"
                                 : "，新建 " + std::to_string(added.size()) + " 个";
    if (!replaced.empty() || !added.empty()) text += "。\n";
    if (unchanged > 0)
        text += (replaced.empty() && added.empty() ? "它的 " : "另有 ") + std::to_string(unchanged) +
                " 个设置文件与您现有的完全相同，不会改写。\n";
    if (!left.empty()) text += "您另有 " + std::to_string(left.size()) + " 个设置文件不在其中，保持不变。\n";
    if (!refused.empty()) {
        text += "其中以下文件不能载入，不会替换您现有的文件：\n";
        for (const refused_member& r : refused) text += r.path + "（" + r.why + "）\n";
    }
    if (held.contains("datainfo.ini")) text += "载入后彩种和皮肤换成这份配置里的。\n";
    return text + "是否载入？";
}

std::vector<std::string> user_config_members_in_place(const std::string& pack_file) {
    return pack_members_in_place(program_file("save"), pack_file);
}

std::function<void()> reload_dan_kill_schemes;

void reload_user_configuration() {
    load_data_info();
    load_system_collections();
    load_user_collection();
    LoadGameChartSystem();
    if (reload_dan_kill_schemes) reload_dan_kill_schemes();
    load_lwr_settings();
    LoadPredictSchemes();
    LoadPlanItems();
    LoadAlarmConditions("");
    LoadAlarmHistory();
    // The pack carries save/control.ini: its panels are the ones loaded.
    LoadPanelSettings();
    change_broadcast.BroadcastMessage(WM_GAMECHANGED);
    change_broadcast.BroadcastMessage(WM_DATACHANGED);
    change_broadcast.BroadcastMessage(WM_SETTINGSLOADED);
    change_broadcast.BroadcastMessage(WM_INDICATORSCHANGED);
}

bool load_user_configuration(const std::string& pack_file) {
    // Nothing restored: reloading would only read the old files again and
    // tell every window that something changed.
    if (const std::string why = unpack_user_configuration(pack_file); !why.empty()) {
        notify(why);
        return false;
    }
    reload_user_configuration();
    return true;
}

// ---------------------------------------------------------------- chart look

chart_look chart_look_from_settings() {
    const tcpdatainfo& s = data_settings;
    chart_look look;
    look.view_3d = s.chart_show3d == 1;
    look.grid_lines = s.chart_show_grid == 1;
    look.marks = s.chart_show_marks == 1;
    look.points = s.chart_show_points == 1;
    look.point_border = s.chart_show_point_border == 1;
    look.point_width = s.chart_point_width;
    look.point_height = s.chart_point_height;
    look.point_border_width = s.chart_point_border_width;
    look.line_width = s.chart_line_width;
    look.point_style = s.chart_point_style;
    look.point_colour = s.chart_point_colour;
    look.point_border_colour = s.chart_point_border_colour;
    look.line_colour = s.chart_line_colour;
    look.mark_font_size = s.chart_mark_font_size;
    look.mark_font_colour = s.chart_mark_font_colour;
    return look;
}

void ApplyChartSettings() { applied_chart_look = chart_look_from_settings(); }

}  // namespace luvaro
