#include "data/data_settings.h"

#include <algorithm>

#include <filesystem>
#include <system_error>

#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "platform/notifier.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"
#include "platform/text_shape.h"

namespace luvaro {

namespace {

std::string data_info_path() { return program_file("save/datainfo.ini"); }
std::string proc_info_path() { return program_file("database/procinfo.ini"); }

std::string game_section(int g) { return "cp" + std::to_string(g); }

// A byte field keeps the low 8 bits of the integer stored.
std::uint8_t read_byte(const ini_file& f, std::string_view section, std::string_view key, std::uint8_t fallback) {
    return static_cast<std::uint8_t>(f.read_int(section, key, fallback));
}

void read_game(const ini_file& f, int g, tcpdatainfotype& d) {
    const tcpdatainfotype def;
    const std::string s = game_section(g);
    d.playway_name = f.read_string(s, "str_playway_name", def.playway_name);
    d.playway_site = f.read_string(s, "str_playway_site", def.playway_site);
    d.interval_style = f.read_int(s, "b_jgcl_style", def.interval_style);
    d.interval_period = f.read_int(s, "i_jgcl_qs", def.interval_period);
    d.interval_offset = f.read_int(s, "i_jgcl_offset", def.interval_offset);
    d.tail_digit = f.read_int(s, "b_jgcl_qwh", def.tail_digit);
    d.arrangement_style = read_byte(f, s, "b_permstyle", def.arrangement_style);
    d.history_limit_on = read_byte(f, s, "gxsjq.b_gxsjq_limit", def.history_limit_on);
    d.limit_threshold = f.read_int(s, "gxsjq.i_gxsjq_over_qs", def.limit_threshold);
    d.retained_periods = f.read_int(s, "gxsjq.i_gxsjq_retain_qs", def.retained_periods);
    d.overwrite_on_overlap = read_byte(f, s, "gxsjq.b_gxsjq_overjq", def.overwrite_on_overlap);
}

void write_game(ini_file& f, int g, const tcpdatainfotype& d) {
    const std::string s = game_section(g);
    f.write_string(s, "str_playway_name", d.playway_name);
    // A game without a play way of its own keeps none: it goes on taking all
    // its positions, whatever its definition becomes.
    if (!d.playway_site.empty()) f.write_string(s, "str_playway_site", d.playway_site);
    f.write_int(s, "b_jgcl_style", d.interval_style);
    f.write_int(s, "i_jgcl_qs", d.interval_period);
    f.write_int(s, "i_jgcl_offset", d.interval_offset);
    f.write_int(s, "b_jgcl_qwh", d.tail_digit);
    f.write_int(s, "b_permstyle", d.arrangement_style);
    f.write_int(s, "gxsjq.b_gxsjq_limit", d.history_limit_on);
    f.write_int(s, "gxsjq.i_gxsjq_over_qs", d.limit_threshold);
    f.write_int(s, "gxsjq.i_gxsjq_retain_qs", d.retained_periods);
    f.write_int(s, "gxsjq.b_gxsjq_overjq", d.overwrite_on_overlap);
}

// The settings file as text: nothing when it is missing; io_error (naming the
// file, and the line where it is not text) when it cannot be read or is not a
// settings file at all.
ini_file read_data_info_file(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
        mark_file_refused(path, false);
        return {};
    }
    ini_file f;
    refuse_file_on_error(path, [&] {
        const std::string bytes = read_file(path, max_ini_file_bytes);
        if (std::optional<std::string> problem = text_shape_problem(bytes, path, max_data_info_line_bytes)) {
            // Damaged (zero-filled, cut in a character, another kind of
            // file): its bytes go aside, and the next save writes the file
            // clean from the settings in force. Without a copy it stays as it
            // is, refused.
            std::string copy;
            try {
                copy = keep_damaged_copy(path, bytes);
            } catch (const error& e) {
                throw io_error(*problem + "\n原文件无法另存（" + std::string(e.what()) + "）。");
            }
            notify(std::string(broken_data_info_text) + "\n" + *problem + "\n" + data_info_kept_text(copy));
            return;
        }
        f = ini_file::from_text(gbk_to_utf8(bytes));
    });
    return f;
}

// Reads the settings; a file that is there but cannot be taken is named to
// the user and the defaults stand in for this run.
ini_file load_data_info_file() {
    const std::string path = data_info_path();
    try {
        return read_data_info_file(path);
    } catch (const error& e) {
        notify(std::string(broken_data_info_text) + "\n" + e.what() + "\n" + refused_file_kept_text);
        return {};
    }
}

}  // namespace

std::string playway_site_of(int game) {
    const tcpdatainfotype& d = data_settings.games.at(static_cast<std::size_t>(game));
    if (!d.playway_site.empty()) return d.playway_site;
    const int positions = std::clamp<int>(game_table.at(static_cast<std::size_t>(game)).main_count, 0, 7);
    std::string site;
    for (int p = 1; p <= positions; ++p) site += static_cast<char>('0' + p);
    return site;
}

void load_data_info() {
    const ini_file f = load_data_info_file();
    const tcpdatainfo def;
    tcpdatainfo& d = data_settings;
    for (int g = 0; g < game_slot_count; ++g) read_game(f, g, d.games[static_cast<std::size_t>(g)]);

    d.skin_index = f.read_int("cp_show", "i_skin_index", def.skin_index);
    d.current_game_index = read_byte(f, "cur_cp_info", "b_cur_cpindex", def.current_game_index);
    d.alarms_active = read_byte(f, "normal", "b_alarm_active", def.alarms_active);
    d.alarm_delay = f.read_int("normal", "i_alarm_delay", def.alarm_delay);
    d.auto_data_update = read_byte(f, "normal", "b_auto_gxsjq", def.auto_data_update);
    d.combinations_per_row = f.read_int("normal", "i_zh_count_per_row", def.combinations_per_row);
    d.chase_combinations_per_row = f.read_int("normal", "i_zhgl_zh_count_per_row", def.chase_combinations_per_row);
    d.notice_on = read_byte(f, "direct_update", "b_allow", def.notice_on);
    d.notice_interval = f.read_int("direct_update", "i_interval", def.notice_interval);

    const std::string_view c = "chart_set_info";
    d.chart_show3d = read_byte(f, c, "bln_show3d", def.chart_show3d);
    d.chart_show_grid = read_byte(f, c, "bln_shownet", def.chart_show_grid);
    d.chart_show_marks = read_byte(f, c, "bln_showmark", def.chart_show_marks);
    d.chart_show_points = read_byte(f, c, "bln_showpoint", def.chart_show_points);
    d.chart_show_point_border = read_byte(f, c, "bln_showpointborder", def.chart_show_point_border);
    d.chart_point_width = read_byte(f, c, "b_point_width", def.chart_point_width);
    d.chart_point_height = read_byte(f, c, "b_point_height", def.chart_point_height);
    d.chart_point_border_width = read_byte(f, c, "b_pointborder_width", def.chart_point_border_width);
    d.chart_line_width = read_byte(f, c, "b_line_width", def.chart_line_width);
    d.chart_point_style = read_byte(f, c, "b_point_style", def.chart_point_style);
    d.chart_point_colour = f.read_int(c, "c_point", def.chart_point_colour);
    d.chart_point_border_colour = f.read_int(c, "c_pointborder", def.chart_point_border_colour);
    d.chart_line_colour = f.read_int(c, "c_line", def.chart_line_colour);
    d.chart_mark_font_size = read_byte(f, c, "b_mark_font_size", def.chart_mark_font_size);
    d.chart_mark_font_colour = f.read_int(c, "c_mark_font", def.chart_mark_font_colour);
}

std::string data_info_kept_text(const std::string& copy) {
    return "原文件已原样另存为 " + copy + "；保存设置时（如退出时）按本次运行的设置重新写入该文件。";
}

void save_data_info() {
    // Settings this run could not read are not in memory: the file keeps them.
    if (file_refused(data_info_path())) return;
    // Read what is there first: keys and sections of other versions stay;
    // a file damaged since it was read goes aside and is written clean.
    ini_file f = ini_file::load_for_update(data_info_path(), max_data_info_line_bytes);
    const tcpdatainfo& d = data_settings;

    f.write_int("cp_show", "i_skin_index", d.skin_index);
    f.write_int("cur_cp_info", "b_cur_cpindex", current_game);

    f.write_int("normal", "b_alarm_active", d.alarms_active);
    f.write_int("normal", "i_alarm_delay", d.alarm_delay);
    f.write_int("normal", "b_auto_gxsjq", d.auto_data_update);
    f.write_int("normal", "i_zh_count_per_row", d.combinations_per_row);
    f.write_int("normal", "i_zhgl_zh_count_per_row", d.chase_combinations_per_row);

    f.write_int("direct_update", "b_allow", d.notice_on);
    f.write_int("direct_update", "i_interval", d.notice_interval);

    const std::string_view c = "chart_set_info";
    f.write_int(c, "bln_show3d", d.chart_show3d);
    f.write_int(c, "bln_shownet", d.chart_show_grid);
    f.write_int(c, "bln_showmark", d.chart_show_marks);
    f.write_int(c, "bln_showpoint", d.chart_show_points);
    f.write_int(c, "bln_showpointborder", d.chart_show_point_border);
    f.write_int(c, "b_point_width", d.chart_point_width);
    f.write_int(c, "b_point_height", d.chart_point_height);
    f.write_int(c, "b_pointborder_width", d.chart_point_border_width);
    f.write_int(c, "b_line_width", d.chart_line_width);
    f.write_int(c, "b_point_style", d.chart_point_style);
    f.write_int(c, "c_point", d.chart_point_colour);
    f.write_int(c, "c_pointborder", d.chart_point_border_colour);
    f.write_int(c, "c_line", d.chart_line_colour);
    f.write_int(c, "b_mark_font_size", d.chart_mark_font_size);
    f.write_int(c, "c_mark_font", d.chart_mark_font_colour);

    for (int g = 0; g < game_slot_count; ++g) write_game(f, g, d.games[static_cast<std::size_t>(g)]);

    f.save();
}

void load_proc_info() {
    const std::string path = proc_info_path();
    ini_file f;
    try {
        if (!file_exists(path)) {
            ini_file created;
            created.set_path(path);
            created.write_int("basic", "i_proc_bbh", 1);
            created.save();
        }
    } catch (const io_error&) {
        // Not creatable (a read-only folder): the version keeps its default.
    }
    try {
        refuse_file_on_error(path, [&] {
            if (!file_exists(path)) return;
            const std::optional<std::string> bytes = read_file_at_most(path, max_ini_file_bytes);
            if (!bytes) throw io_error("文件超过 " + std::to_string(max_ini_file_bytes) + " 字节");
            // random bytes would read as a file of no keys
            if (std::optional<std::string> problem = text_shape_problem(*bytes, path, 64u << 10))
                throw io_error(*problem);
            f = ini_file::from_text(gbk_to_utf8(*bytes));
        });
    } catch (const error& e) {
        // the version keeps its default; the file stays as it is
        notify(refused_file_text(path, e.what()));
    }
    proc_bbh = f.read_int("basic", "i_proc_bbh", 1);
}

void save_proc_info() {
    ini_file f = ini_file::load_for_update(proc_info_path(), 64u << 10);
    f.write_int("basic", "i_proc_bbh", proc_bbh);
    f.save();
}

}  // namespace luvaro
