#include "shell/game_switch.h"

#include <filesystem>
#include <set>

#include "data/collections.h"
#include "data/data_globals.h"
#include "data/data_settings.h"
#include "data/draw_file_check.h"
#include "data/game_records.h"
#include "data/working_history.h"
#include "platform/step_point.h"
#include "platform/checked_int.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/fault_notice.h"
#include "platform/folder_lock.h"
#include "platform/notifier.h"
#include "platform/refused_files.h"
#include "shell/alarms.h"
#include "shell/chart_system.h"
#include "shell/playway_list.h"
#include "shell/shell_globals.h"
#include "shell/startup.h"
#include "shell/user_config.h"
#include "shell/user_data_stores.h"

namespace luvaro {

namespace {

tcpdatainfotype& current_settings() {
    check_index(current_game, 0, game_slot_count - 1);
    return data_settings.games[current_game];
}

void run(const std::function<void()>& update_status) {
    if (update_status) update_status();
}

// False when another program changed the file and the user chose not to
// overwrite it: the history now holds that file as it is, and the user has
// been told that this program's unsaved change is dropped.
void save_raw_history_on_exit() { save_raw_history(); }

void save_predict_schemes() { SavePredictSchemes(); }
void save_plan_items() { SavePlanItems(); }
void save_game_chart_system() { SaveGameChartSystem(); }
void save_alarm_conditions() { SaveAlarmConditions(""); }
void save_exit_conditions() {
    if (save_exit_condition_set) save_exit_condition_set();
}

}  // namespace

std::function<void()> save_exit_condition_set;

bool save_raw_history() {
    // A file refused whole was named when it was read; its draws never were
    // the game's, and no save of this run writes over it.
    if (raw_draw_data.Refused()) return true;
    // A file of which no record could be read stays as it is: an empty table
    // written over it would leave nothing of it but the .damaged copy. (No
    // placeholder record is written either: an empty history runs as it is.)
    if (raw_draw_data.RecordCount() == 0 && raw_draw_data.Damaged()) return true;
    if (raw_draw_data.Save()) return true;
    notify(changes_dropped_text(raw_draw_data));
    return false;
}

void save_game_before_switch() {
    // A read-only run writes nothing; the user was told so at start-up.
    if (read_only()) return;
    SaveGameChartSystem();
    SaveAlarmConditions("");
    if (!save_raw_history()) {
        // The history is the other program's file now: the pages follow it,
        // whether the game dialog then switches or is cancelled.
        try {
            prepare_working_data();
        } catch (const error& e) {
            notify(e.what());
        }
        change_broadcast.BroadcastMessage(WM_DATACHANGED);
    }
    SavePredictSchemes();
    SavePlanItems();
}

exit_save_faults try_exit_save() {
    exit_save_faults faults;
    // A read-only run shares its folder with another program (or cannot write
    // it): saving here would undo what that program wrote.
    if (read_only()) return faults;
    try {
        save_raw_history_on_exit();
    } catch (const error& e) {
        faults.history = e.what();
    }
    for (auto save : {&write_panel_settings, &save_data_info, &save_predict_schemes, &save_plan_items,
                      &save_plan_formula_library, &save_alarm_conditions, &SaveAlarmHistory, &save_user_collection,
                      &save_game_chart_system, &save_exit_conditions}) {
        try {
            save();
        } catch (const error& e) {
            faults.others += std::string(faults.others.empty() ? "" : "\n") + e.what();
        }
    }
    return faults;
}

void save_game_on_exit() {
    const exit_save_faults faults = try_exit_save();
    std::string failed = faults.history;
    if (!faults.others.empty()) failed += (failed.empty() ? "" : "\n") + faults.others;
    if (!failed.empty()) throw io_error(failed);
}

std::string unsaved_before_exit_text() {
    // changed here and not written: the save at 返回 or the switch failed, or
    // the run cannot write
    // (a refused file keeps the draws of this run that it could not take)
    if (!raw_draw_data.Changed()) return {};
    return raw_draw_data.UnsavedDrawsText();
}

bool FormCloseQuery() {
    // A last try first: what can be saved now (the disk has room again, the
    // problem was solved) is saved, and the question names only what still
    // cannot be.
    const exit_save_faults faults = try_exit_save();
    std::string unsaved = unsaved_before_exit_text();
    // a history this run refused names no draws: its save's own words then
    if (unsaved.empty()) unsaved = faults.history;
    if (!faults.others.empty()) unsaved += (unsaved.empty() ? "" : "\n") + faults.others;
    if (unsaved.empty()) return confirm(exit_question_text, exit_question_caption);
    return confirm(std::string(exit_question_text) + "\n\n" + unsaved + "\n" + exit_losing_text, exit_question_caption);
}

void remove_history_condition_sets() {
    if (read_only()) return;
    for (int k = 0; k <= 4; ++k) {
        std::error_code ec;
        std::filesystem::remove(program_file("hfset" + std::to_string(k) + ".zh"), ec);
    }
}

std::string missing_history_text(const std::string& path, const std::string& game, bool created) {
    return "“" + game + "”的开奖数据文件 " + path + " 不存在，" +
           (created ? "已新建一个空的开奖数据文件，开奖历史从空开始。" : "本次运行开奖历史为空（没有新建文件）。") +
           "如有备份，请退出本程序后把它放回原处。";
}

std::string empty_history_text(const std::string& path, const std::string& game) {
    return "“" + game + "”的开奖数据文件 " + path + " 是空的（0 字节），开奖历史从空开始。" +
           "如有备份，请退出本程序后把它放回原处。";
}

bool open_game_history(t_s_dm& table, int index) {
    std::error_code ec;
    const auto before = std::filesystem::symlink_status(table.GetFileName(), ec).type();
    const bool missing = before == std::filesystem::file_type::not_found;
    // told when the player let it go
    const bool let_go = missing && deleted_draw_files.contains(table.GetFileName());
    const tcpstyle& game = game_table[static_cast<std::size_t>(index)];
    bool opened = false;
    // every read of the file, the one after 否 to overwriting another
    // program's change among them, takes only draws of the game
    table.SetReadCheck(game_history_check(index));
    try {
        opened = table.Open();
    } catch (const error& e) {
        // too large, or not a file that can be read: say what the run does
        throw io_error(std::string(e.what()) + "\n“" + game.name + "”的开奖历史本次运行为空；" + refused_file_kept_text);
    }
    // The empty files this run made were told as missing: told again as
    // empty at a switch back they would be two faults.
    static std::set<std::string> made_here;
    // Whatever slot the game stands in: no file is made, and no history
    // starts empty, without a word.
    if (opened && missing && !let_go) {
        const bool made = file_exists(table.GetFileName());
        if (made) made_here.insert(table.GetFileName());
        notify_fault(missing_history_text(table.GetFileName(), game.name, made));
    } else if (opened && !missing && table.RecordCount() == 0 && !table.Damaged() &&
               !made_here.contains(table.GetFileName()) && std::filesystem::file_size(table.GetFileName(), ec) == 0 &&
               !ec) {
        notify_fault(empty_history_text(table.GetFileName(), game.name));
    }
    return opened;
}

bool switch_game(int index, const std::function<void()>& update_status) {
    check_index(index, 0, game_slot_count - 1);
    // The new history is read aside first, so that a file that cannot be read
    // leaves the game before untouched.
    t_s_dm fresh;
    fresh.SetFileName(game_history_file(index));
    try {
        if (!open_game_history(fresh, index)) {
            notify("无法打开或建立开奖数据文件：" + fresh.GetFileName());
            return false;
        }
    } catch (const error& e) {
        // As at start-up: the game is taken with an empty history and its
        // file stays as it is (no save of the run writes it); the fault is
        // told once in the run, not again at each switch back.
        notify_fault(e.what());
    }
    step_point();

    select_game(index);
    data_settings.current_game_index = current_game;
    raw_draw_data = std::move(fresh);
    // the new game's history is read as it was drawn: no transformation
    bh_style = 0;
    build_current_game_state();
    step_point();
    load_user_data_stores();
    step_point();
    load_system_collections();
    step_point();

    run(update_status);
    change_broadcast.BroadcastMessage(WM_GAMECHANGED);
    change_broadcast.BroadcastMessage(WM_DATACHANGED);
    change_broadcast.BroadcastMessage(WM_SETTINGSLOADED);
    return true;
}

std::string apply_playway(std::string_view name, std::string_view site, const std::function<void()>& update_status) {
    if (std::string message = check_playway_site(site, game_table[current_game].main_count); !message.empty())
        return message;
    tcpdatainfotype& g = current_settings();
    const tcpdatainfotype before = g;
    const std::string collection_before = system_collection_file();
    const std::string alarms_before = default_alarm_conditions_file();
    const std::string charts_before = game_chart_system_file();
    g.playway_name = std::string(trim_blanks(name));
    g.playway_site = std::string(trim_blanks(site));
    try {
        prepare_working_data();
    } catch (...) {
        g = before;
        throw;
    }
    // The alarm conditions are per position and extra-number count: the list
    // of the new play way replaces the one saved before the dialog, so that
    // the next save does not write it over the other count's file.
    if (default_alarm_conditions_file() != alarms_before) LoadAlarmConditions("");
    run(update_status);
    // Charts and schemes are kept per play-way size, plans per position
    // count: what memory holds must be the new size's, or the next save would
    // write the old size's charts over the new size's file.
    if (game_chart_system_file() != charts_before) LoadGameChartSystem();
    load_user_data_stores();
    change_broadcast.BroadcastMessage(WM_GAMECHANGED);
    change_broadcast.BroadcastMessage(WM_DATACHANGED);
    // The system indicators are per position count: a play way with another
    // count needs the collection that fits it, and one of other positions
    // names them anew (十位 and 个位 of "23").
    if (system_collection_file() != collection_before || g.playway_site != before.playway_site) {
        load_system_collections();
        change_broadcast.BroadcastMessage(WM_SETTINGSLOADED);
    }
    return {};
}

void apply_arrangement(bool group_order, const std::function<void()>& update_status) {
    tcpdatainfotype& g = current_settings();
    const std::uint8_t before = g.arrangement_style;
    g.arrangement_style = group_order ? 1 : 0;
    try {
        prepare_working_data();
    } catch (...) {
        g.arrangement_style = before;
        throw;
    }
    run(update_status);
    change_broadcast.BroadcastMessage(WM_GAMECHANGED);
    change_broadcast.BroadcastMessage(WM_DATACHANGED);
}

}  // namespace luvaro
