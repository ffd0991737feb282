#pragma once
// Global state of the draw data: the draw tables, the game table with the
// current game and its number counts, and the combination tables. Only the
// user-interface thread touches it.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/collections.h"
#include "data/data_settings.h"
#include "data/draw_table.h"
#include "data/game_table.h"
#include "data/notice.h"

namespace luvaro {

// The six draw tables.
extern t_s_dm raw_draw_data;          // the current game's history as stored
extern t_s_dm interval_draw_data;     // scratch copy used by interval processing
extern t_s_dm working_draw_data;      // what every analysis reads; cursor = current period
extern t_s_dm saved_draw_data;        // the working history kept aside while a page replaces it
extern t_s_dm transform_map_data;     // per-issue permutations of the data transformation
extern t_s_dm transformed_draw_data;  // transformed draws before they replace the working history

extern std::array<tcpstyle, game_slot_count> game_table;
extern std::uint8_t current_game;

extern std::int32_t main_count;
extern std::int32_t main_min;
extern std::int32_t main_max;
extern std::int32_t extra_count;
extern std::int32_t extra_min;
extern std::int32_t extra_max;
extern std::uint8_t has_extra;
extern std::int32_t position_count;

// Folder of the program with a trailing '/'.
extern std::string program_folder;

// Every main-number tuple of the current positions; entries 1..combination_count.
// Byte 8 of an entry is free for the combination builder's status.
inline constexpr std::int32_t combination_table_size = 10000005;
using combination_entry = std::array<std::uint8_t, 8>;
extern std::array<combination_entry, combination_table_size + 1> combination_table;
extern std::int32_t combination_count;

inline constexpr std::int32_t extra_combination_table_size = 100;
extern std::array<std::array<std::uint8_t, 2>, extra_combination_table_size + 1> extra_combination_table;
extern std::int32_t extra_combination_count;

// Rows of permutations, filled by the permutation routine of the indicators.
extern std::vector<combination_entry> permutation_table;
extern std::int32_t permutation_count;

// The settings of save/datainfo.ini and the version number of the installed
// data files (database/procinfo.ini).
extern tcpdatainfo data_settings;
extern std::int32_t proc_bbh;

// The indicator collections, the cold/warm/hot settings and the chase-plan
// formula library with the lines of its file that could not be read.
extern tzbcollect zbcollect;
extern std::array<std::int32_t, lwr_settings_size> lwr_settings;
extern std::vector<tzhgl_ssjh_gs_library> ssjh_gs_library;
extern std::vector<library_file_line> ssjh_gs_library_lines;  // the library file as read

// Address of the notice service (a setting; empty: nothing is fetched) and the
// results of the last successful fetch.
extern std::string notice_address;
extern std::string notice_start_page;
// Draw files another program deleted in this run that the player let go
// (否 to writing the program's draws back): the history stays empty and no
// file is made in their place until a draw is saved.
extern std::set<std::string> deleted_draw_files;
extern std::string notice_update_list;
extern std::string notice_download_source;
extern tnoticeinfo notice_news1;
extern tnoticeinfo notice_news2;

// program_folder + a relative name ("database\\cps.typ" or "database/cps.typ").
std::string program_file(std::string_view relative);

// Back to the state before start-up (empty tables, default game globals);
// program_folder is located again. For tests.
void reset_data_globals();

}  // namespace luvaro
