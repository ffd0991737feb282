#pragma once
// The data settings: per-game play way, interval processing, digit arrangement
// and update limits, with the program-wide settings stored beside them in
// save/datainfo.ini; and the version number of the installed data files in
// database/procinfo.ini. The globals data_settings and proc_bbh live in
// data_globals.h.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/game_table.h"

namespace luvaro {

// The data settings of one game. Keys of its section "cp<game>" in brackets.
struct tcpdatainfotype {
    std::string playway_name = "原始玩法";    // "str_playway_name"
    // "str_playway_site": digits 1..7, the raw positions worked on; empty when
    // the game has no play way of its own (see playway_site_of)
    std::string playway_site;
    std::int32_t interval_style = 0;          // "b_jgcl_style": 0 none, 1 every (n+1)-th period, 2 issue tail digit
    std::int32_t interval_period = 0;         // "i_jgcl_qs": n of style 1
    std::int32_t interval_offset = 0;         // "i_jgcl_offset": start offset of style 1
    std::int32_t tail_digit = 1;              // "b_jgcl_qwh": last issue digit of style 2
    std::uint8_t arrangement_style = 0;       // "b_permstyle": 1 sorts each draw's digits ascending
    std::uint8_t history_limit_on = 1;        // "gxsjq.b_gxsjq_limit": "当超过" ticked
    std::int32_t limit_threshold = 5000;      // "gxsjq.i_gxsjq_over_qs"
    std::int32_t retained_periods = 500;      // "gxsjq.i_gxsjq_retain_qs"
    std::uint8_t overwrite_on_overlap = 0;    // "gxsjq.b_gxsjq_overjq"

    bool operator==(const tcpdatainfotype&) const = default;
};

// Everything of save/datainfo.ini. Section and key in brackets.
struct tcpdatainfo {
    std::array<tcpdatainfotype, game_slot_count> games{};  // sections "cp0".."cp20"
    std::int32_t skin_index = 0;                  // [cp_show] i_skin_index; -1 no skin
    std::uint8_t current_game_index = 0;          // [cur_cp_info] b_cur_cpindex
    std::uint8_t alarms_active = 1;               // [normal] b_alarm_active
    std::int32_t alarm_delay = 5000;              // [normal] i_alarm_delay, milliseconds
    std::uint8_t chart_show3d = 1;                // [chart_set_info] bln_show3d
    std::uint8_t chart_show_grid = 1;             // [chart_set_info] bln_shownet
    std::uint8_t chart_show_marks = 1;            // [chart_set_info] bln_showmark
    std::uint8_t chart_show_points = 1;           // [chart_set_info] bln_showpoint
    std::uint8_t chart_show_point_border = 1;     // [chart_set_info] bln_showpointborder
    std::uint8_t chart_point_width = 4;           // [chart_set_info] b_point_width
    std::uint8_t chart_point_height = 4;          // [chart_set_info] b_point_height
    std::uint8_t chart_point_border_width = 1;    // [chart_set_info] b_pointborder_width
    std::uint8_t chart_line_width = 1;            // [chart_set_info] b_line_width
    std::int32_t chart_point_colour = 255;        // [chart_set_info] c_point (0x00BBGGRR)
    std::int32_t chart_point_border_colour = 0;   // [chart_set_info] c_pointborder
    std::int32_t chart_line_colour = 255;         // [chart_set_info] c_line
    std::int32_t chart_mark_font_colour = 0;      // [chart_set_info] c_mark_font
    std::uint8_t chart_point_style = 1;           // [chart_set_info] b_point_style
    std::uint8_t chart_mark_font_size = 10;       // [chart_set_info] b_mark_font_size
    std::uint8_t notice_on = 1;                   // [direct_update] b_allow
    std::int32_t notice_interval = 60000;         // [direct_update] i_interval, milliseconds
    std::uint8_t auto_data_update = 0;            // [normal] b_auto_gxsjq
    std::int32_t combinations_per_row = 10;       // [normal] i_zh_count_per_row
    std::int32_t chase_combinations_per_row = 5;  // [normal] i_zhgl_zh_count_per_row

    bool operator==(const tcpdatainfo&) const = default;
};

// The positions game (0..20) works on: its own play-way setting, or, when it
// has none, all its main numbers in order ("123" for a game of three,
// "123456" for one of six; seven at most).
std::string playway_site_of(int game);

// Reads program_folder + "save/datainfo.ini" into data_settings. A missing
// file, section or key, or a value that is not a number, gives the default; an
// integer read into a byte field keeps its low 8 bits; a game without the key
// str_playway_site (or with an empty one) has no play way of its own. A file
// that is not GBK text (control bytes, broken characters) gives all defaults,
// is named to the user in broken_data_info_text, and its bytes are kept as the
// .damaged copy (keep_damaged_copy), so that the next save writes it clean.
// One that cannot be read, is over the limits of ini_file or cannot be copied
// gives all defaults too, is named so and is marked refused
// (refused_files.h): no save of this run writes over it.
void load_data_info();
// What the message of a damaged file says of its copy and the next save.
std::string data_info_kept_text(const std::string& copy);
// The line of longest key or value the settings file can hold.
inline constexpr std::size_t max_data_info_line_bytes = 64u << 10;
inline constexpr const char* broken_data_info_text = "数据设置文件未能载入，本次运行各项设置取默认值：";

// Writes every key of data_settings (the game index written is current_game;
// str_playway_site only for a game with a play way of its own) into
// save/datainfo.ini, keeping whatever else the file holds. A file the last
// load refused is left as it is; one found damaged by this read is written
// clean (ini_file::load_for_update). Raises io_error when the file cannot be read
// or written; the file is then as it was.
void save_data_info();

// Creates database/procinfo.ini holding i_proc_bbh=1 when it is missing, then
// reads its [basic] i_proc_bbh (default 1) into proc_bbh. Shows nothing.
void load_proc_info();

// Writes proc_bbh as [basic] i_proc_bbh of database/procinfo.ini. Raises
// io_error when the file cannot be written.
void save_proc_info();

}  // namespace luvaro
