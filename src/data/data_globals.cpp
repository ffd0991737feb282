/*
 * Holds the one definition of each shared data global and the routine that puts them back to their
 * starting values. The variables start out empty, zero or at defaults, except the program folder,
 * which is located during static initialisation, before main. File paths are built from that
 * folder.
 */
#include "data/data_globals.h"

#include "platform/folder_lock.h"
#include "platform/program_folder.h"

namespace luvaro {

t_s_dm raw_draw_data;
t_s_dm interval_draw_data;
t_s_dm working_draw_data;
t_s_dm saved_draw_data;
t_s_dm transform_map_data;
t_s_dm transformed_draw_data;

std::array<tcpstyle, game_slot_count> game_table;
std::uint8_t current_game = 0;

std::int32_t main_count = 0;
std::int32_t main_min = 0;
std::int32_t main_max = 0;
std::int32_t extra_count = 0;
std::int32_t extra_min = 0;
std::int32_t extra_max = 0;
std::uint8_t has_extra = 0;
std::int32_t position_count = 0;

// Initialisers in other source files may run before this one, so they must not rely on the folder
// or on program_file.
std::string program_folder = locate_program_folder();

// The extra element lets indices run from 1 to combination_table_size without subtracting one.
std::array<combination_entry, combination_table_size + 1> combination_table;
std::int32_t combination_count = 0;

std::array<std::array<std::uint8_t, 2>, extra_combination_table_size + 1> extra_combination_table;
std::int32_t extra_combination_count = 0;

std::vector<combination_entry> permutation_table;
std::int32_t permutation_count = 0;

tcpdatainfo data_settings;
std::int32_t proc_bbh = 1;

tzbcollect zbcollect;
std::array<std::int32_t, lwr_settings_size> lwr_settings = lwr_default_settings;
std::vector<tzhgl_ssjh_gs_library> ssjh_gs_library;
std::vector<library_file_line> ssjh_gs_library_lines;

std::string notice_address;
std::string notice_start_page;
std::set<std::string> deleted_draw_files;
std::string notice_update_list;
std::string notice_download_source;
tnoticeinfo notice_news1;
tnoticeinfo notice_news2;

// The folder is read at each call, so a changed program_folder takes effect on the next path.
std::string program_file(std::string_view relative) { return native_path(program_folder, relative); }

// The starting values are repeated by hand here, so a new global or a changed initial value above
// needs the same change in this list.
void reset_data_globals() {
    for (t_s_dm* t : {&raw_draw_data, &interval_draw_data, &working_draw_data, &saved_draw_data,
                      &transform_map_data, &transformed_draw_data}) {
        *t = t_s_dm();
    }
    game_table = {};
    current_game = 0;
    main_count = main_min = main_max = 0;
    extra_count = extra_min = extra_max = 0;
    has_extra = 0;
    position_count = 0;
    program_folder = locate_program_folder();
    clear_read_only();
    combination_count = 0;  // the 80 MB table itself is left as it is: the count says what is valid
    extra_combination_table = {};
    extra_combination_count = 0;
    permutation_table.clear();
    permutation_count = 0;
    data_settings = tcpdatainfo{};
    proc_bbh = 1;
    // This also drops the damaged-file marks and the groups as last read, which would otherwise
    // influence a later save.
    zbcollect.clear();
    lwr_settings = lwr_default_settings;
    // The library and its file lines are emptied together, because the lines marked as entries
    // stand for the library's entries in order.
    ssjh_gs_library.clear();
    ssjh_gs_library_lines.clear();
    notice_address.clear();
    notice_start_page.clear();
    deleted_draw_files.clear();
    notice_update_list.clear();
    notice_download_source.clear();
    notice_news1 = {};
    notice_news2 = {};
}

}  // namespace luvaro
