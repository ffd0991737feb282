#include "shell/startup.h"

#include <stdexcept>
#include <string_view>

#include "data/collections.h"
#include "data/data_globals.h"
#include "data/data_settings.h"
#include "data/draw_file_check.h"
#include "data/notice.h"
#include "data/working_history.h"
#include "indicators/indicator_globals.h"
#include "indicators/zones.h"
#include "platform/errors.h"
#include "platform/fault_notice.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "platform/text_shape.h"
#include "platform/notifier.h"
#include "platform/program_folder.h"
#include "platform/write_probe.h"
#include "shell/alarms.h"
#include "shell/chart_system.h"
#include "shell/file_update.h"
#include "shell/game_switch.h"
#include "shell/shell_globals.h"
#include "shell/user_data_stores.h"

namespace luvaro {

namespace {

// A folder of the program folder that takes no new file (%2: the system's reason).
constexpr const char* folder_takes_no_files_text =
    "文件夹 %1 不能写入：不能在其中新建文件（%2）。\n本次以只读方式运行：可以查看和分析，但所做的改动不会保存。";

// The picture, or a blank one of the given size; why it could not be read
// goes to problem (empty when it was read).
rgb_image read_picture(const std::string& relative, std::int32_t blank_width, std::int32_t blank_height,
                       std::string& problem) {
    problem.clear();
    const std::string path = program_file(relative);
    if (file_exists(path)) {
        try {
            rgb_image img = decode_bmp(read_picture_bytes(path));
            return img;
        } catch (const error& e) {
            problem = e.what();  // reported with the others below
            return rgb_image(blank_width, blank_height);
        }
    }
    problem = "文件缺失";
    return rgb_image(blank_width, blank_height);
}

std::string shown_name(const char* relative) {
    std::string s(relative);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

}  // namespace

std::vector<std::string> load_start_up_pictures() {
    std::vector<std::string> failed;
    std::vector<std::string> lines;
    std::string problem;
    auto note = [&](const char* relative) {
        if (problem.empty()) return;
        failed.push_back(shown_name(relative));
        lines.push_back(shown_name(relative) + "（" + problem + "）");
    };
    for (std::size_t k = 0; k < 5; ++k) {
        const std::int32_t size = ball_strip_cell_sizes[k];
        ball_strips[k] = read_picture(ball_strip_files[k], size * ball_strip_cells, size, problem);
        note(ball_strip_files[k]);
    }
    zbzs_bg_bitmap = read_picture(zbzs_bg_file, 32, 32, problem);
    note(zbzs_bg_file);
    if (!failed.empty()) {
        std::string text = "以下图片文件缺失或无法读取，将以空白图片代替：";
        for (const auto& line : lines) text += "\n" + line;
        notify(text);
    }
    return failed;
}

void start_up_read(const char* file, const std::function<void()>& read) {
    const start_up_file* rule = nullptr;
    for (const start_up_file& f : start_up_files)
        if (std::string_view(f.file) == file) rule = &f;
    if (rule == nullptr) throw std::logic_error(std::string("启动时读取的文件不在启动文件表中：") + file);
    if (rule->needed) {
        read();
        return;
    }
    try {
        read();
    } catch (const error& e) {
        const std::string why = rule->why;
        notify_fault(std::string(e.what()) + "\n" + why.substr(why.find("：") + std::string_view("：").size()) +
                     "。程序照常启动。");
    }
}

void startup_create_state() {
    // Until the main window has shown, each message is told once.
    begin_start_up_messages();
    predict_colors = {windows_colour(251, 183, 166), windows_colour(197, 252, 241), windows_colour(157, 165, 255),
                      windows_colour(254, 248, 126), windows_colour(254, 121, 255)};

    program_folder = locate_program_folder();
    take_program_folder();
    set_default_store_paths();

    load_data_info();
    load_proc_info();
    // an address that cannot be read is no address: no notice, no update
    start_up_read("database/notice.ini", [] {
        // random bytes would read as an address of garbage, silently
        const std::string path = program_file("database\\notice.ini");
        if (file_exists(path)) {
            const std::optional<std::string> bytes = read_file_at_most(path, max_ini_file_bytes);
            if (!bytes)
                throw io_error("文件 " + path + " 超过 " + std::to_string(max_ini_file_bytes) + " 字节，不予读取");
            if (std::optional<std::string> problem = text_shape_problem(*bytes, path, max_ini_file_bytes))
                throw io_error(*problem);
        }
        load_notice_address();
        load_update_address();
    });

    fill_operator_dictionary();

    bh_style = 0;
    zbpxz_zj1 = default_zbpxz_zj1();

    load_start_up_pictures();

    // The game table is written with its defaults when missing; a damaged
    // current-game index falls back to the first game.
    load_game_table(data_settings.current_game_index);

    for (t_s_dm* t : {&raw_draw_data, &interval_draw_data, &working_draw_data, &saved_draw_data, &transform_map_data,
                      &transformed_draw_data})
        *t = t_s_dm();
    raw_draw_data.SetFileName(game_history_file(current_game));
    try {
        // (its records pass the game's check as they are read)
        if (!open_game_history(raw_draw_data, current_game))
            notify("无法打开或建立开奖数据文件：" + raw_draw_data.GetFileName());
    } catch (const error& e) {
        // a history that could not be read leaves the game empty, its file
        // untouched; a switch back to the game tells nothing more
        notify_fault(e.what());
    }

    build_current_game_state();

    load_plan_formula_library();
    load_lwr_settings();
}

folder_access take_program_folder() {
    clear_read_only();
    folder_access access = program_folder_lock.acquire(program_folder);
    std::string text = access == folder_access::in_use ? folder_in_use_text : folder_not_writable_text;
    std::string where = program_folder;
    if (access == folder_access::not_writable && !program_folder_lock.failure().empty() &&
        !folder_refuses_files(program_folder)) {
        // the folder takes files: the lock file itself is what is wrong
        text = lock_file_unusable_text;
        text.replace(text.find("%2"), 2, program_folder_lock.failure());
        where = program_folder + folder_lock_file;
    }
    if (access == folder_access::writable) {
        // A writable lock file says nothing of the folders: each folder a save
        // writes into must take a new file (the temporary file of the save).
        for (const char* folder : {"", "database", "save", "save/tdsh"}) {
            const std::string at = program_folder + folder;
            if (const std::optional<std::string> why = folder_refuses_files(at)) {
                program_folder_lock.release();
                access = folder_access::not_writable;
                text = folder_takes_no_files_text;
                text.replace(text.find("%2"), 2, *why);
                where = at;
                break;
            }
        }
    }
    if (access == folder_access::writable) {
        remove_leftover_temp_files(program_folder);
        return access;
    }
    text.replace(text.find("%1"), 2, where);
    set_read_only(program_folder, text.substr(0, text.find('\n')) + "本次以只读方式运行，不能保存。");
    notify(text);
    return access;
}

std::string game_history_file(int index) {
    return program_file("database\\basedata" + std::to_string(index) + ".rec");
}

void build_current_game_state() {
    // A damaged play-way setting is reported; the program goes on with the
    // history as it stands rather than ending here.
    try {
        prepare_working_data();
    } catch (const error& e) {
        notify(e.what());
    }

    LoadAlarmConditions("");
    LoadAlarmHistory();

    build_zone_tables();

    LoadGameChartSystem();
}

void start_up_window::start_notice_fetch(const std::string& address, long timeout_ms) {
    notice_arrived(*this, download_notice(address, timeout_ms));
}

void notice_arrived(start_up_window& window, std::optional<notice_document> doc) {
    if (doc) store_notice(std::move(*doc));
    window.notice_fetched();
    if (!notice_update_list.empty()) window.offer_file_update();
}

void startup_show(start_up_window& window) {
    window.reset_ticker();
    window.place_status_labels();
    window.maximise();
    window.create_module_windows();
    window.apply_skin();
    window.hide_tab_sheets();

    window.show_wait(configuring_text);
    notice_update_list.clear();
    // The window is not held up by the notice server: its answer comes later.
    window.start_notice_fetch(notice_address, notice_startup_timeout_ms);
    window.show_wait("");

    working_draw_data.Last();
    // (The cold, warm and hot number lists are classified here at the newest
    // issue once the number statistics exist.)

    window.enable_menu_items();
    window.update_game_status_text();
    window.apply_chart_settings();
    window.load_panel_settings();

    working_draw_data.Last();
    if (working_draw_data.RecordCount() > 0) working_draw_data.MoveBy(-12);

    if (screen_width < 1024) notify(low_resolution_text);

    load_system_collections();
    load_user_collection();

    // What the forecasting windows read on the game-change message.
    load_user_data_stores();
    change_broadcast.BroadcastMessage(WM_GAMECHANGED);
    change_broadcast.BroadcastMessage(WM_DATACHANGED);
    change_broadcast.BroadcastMessage(WM_SETTINGSLOADED);

    window.open_first_pages();

    if (data_settings.notice_on == 1) window.start_draw_notice_timer(data_settings.notice_interval);

    window.open_start_page();
    end_start_up_messages();
}

}  // namespace luvaro
