#include "app/ui/data_commands.h"

#include <algorithm>
#include <QFileDialog>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "data/data_settings.h"
#include "combination/ui/tf_searchcond.h"
#include "data/ui/tf_cpstyle.h"
#include "platform/ui/tf_formwait.h"
#include "data/ui/tf_gxsjq.h"
#include "platform/folder_lock.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "shell/alarms.h"
#include "shell/chart_system.h"
#include "shell/game_switch.h"
#include "shell/playway_list.h"
#include "shell/startup.h"
#include "shell/user_config.h"
#include "shell/user_config_pack.h"
#include "data/ui/sound_player.h"
#include "shell/ui/tf_hmtj.h"
#include "app/ui/skin_commands.h"
#include "app/ui/tf_main.h"
#include "shell/ui/tf_perm_style.h"
#include "shell/ui/tf_playway.h"

namespace luvaro {

namespace {

// A pack job that reports to the wait window and stops at its 取消.
pack_job job_of(wait_job_control& control) {
    pack_job job;
    job.progress = [&control](std::uint64_t done, std::uint64_t total) {
        control.progress(done, total);
    };
    job.stop_requested = [&control] { return control.stop.load(); };
    return job;
}

}  // namespace

void install_data_commands(Tf_main& main) {
    main.set_command("n_cpstyle", [&main] { n_cpstyleClick(main); });
    main.set_command("n_playway", [&main] { n_playwayClick(main); });
    main.set_command("n_perm_style", [&main] { n_perm_styleClick(main); });
    main.set_command("n_gxsjq", [&main] { n_gxsjqClick(main); });
    main.set_command("n_saveset", [] { n_savesetClick(); });
    main.set_command("n_loadset", [&main] { n_loadsetClick(main); });
    main.set_command("n_pltjq", [] { n_pltjqClick(); });
    // The window is built on first use: start-up stays quick.
    main.set_command("n_jzcondsearch", [&main] { n_jzcondsearchClick(&main); });
    main.close_update_dialog = [] {
        if (f_gxsjq != nullptr && f_gxsjq->isVisible()) f_gxsjq->reject();
    };
    main.online_update = [](std::function<void()> then) { data_update_dialog().b_server1Click(std::move(then)); };
}

void n_cpstyleClick(Tf_main& main) {
    // A history that cannot be saved stops the command here: switching would
    // lose what the data-update dialog changed.
    try {
        save_game_before_switch();
    } catch (const error& e) {
        const std::string& game = game_table[current_game].name;
        // a failure told already (at 返回, or at a switch before) is not told again
        if (raw_draw_data.FailureTold(e.what()))
            notify("“" + game + "”的开奖数据仍未能保存，" + switch_not_done_text + game + "。");
        else
            notify(std::string(e.what()) + "\n" + switch_not_done_text + game + "。");
        return;
    }
    play_click_sound();

    const int before = current_game;
    const tcpstyle definition_before = game_table[current_game];
    Tf_cpstyle& dialog = game_dialog();
    if (dialog.exec() != QDialog::Accepted) return;
    const int chosen = dialog.chosen_game();
    if (chosen == before && game_table[current_game] == definition_before) return;
    // A game whose history cannot be read is not switched to: the game before
    // stays current.
    const wait_step wait{std::string(configuring_text)};
    switch_game(chosen, [&main] { main.UpdateGameStatusText(); });
}

void n_playwayClick(Tf_main& main) {
    // A read-only run writes nothing; the user was told so at start-up.
    if (!read_only()) {
        SaveGameChartSystem();
        SaveAlarmConditions("");
    }
    play_click_sound();
    Tf_playway& d = playway_dialog();
    // the list is the same for every game; 原始玩法 follows the game in hand
    const std::vector<std::string> lines = playway_lines_for_game(d.lines(), game_table[current_game].main_count);
    d.ListBox1->clear();
    for (const std::string& line : lines) d.ListBox1->addItem(QString::fromStdString(line));
    const std::string site = playway_site_of(current_game);
    const int row = find_playway_line(d.lines(), site);
    if (row >= 0) {
        d.ListBox1->setCurrentRow(row);
        d.ListBox1Click();
    } else {
        d.e_site->setText(QString::fromStdString(site));
    }
    if (d.exec() != QDialog::Accepted) return;
    std::string message;
    {
        const wait_step wait{std::string(configuring_text)};
        message = apply_playway(d.e_name->text().toStdString(), d.e_site->text().toStdString(),
                                [&main] { main.UpdateGameStatusText(); });
    }
    if (!message.empty()) notify(message);
}

void n_perm_styleClick(Tf_main& main) {
    Tf_perm_style& d = perm_style_dialog();
    if (data_settings.games[current_game].arrangement_style != 0)
        d.rb_zx->setChecked(true);
    else
        d.rb_dx->setChecked(true);
    if (d.exec() != QDialog::Accepted) return;
    const wait_step wait{std::string(configuring_text)};
    apply_arrangement(d.rb_zx->isChecked(), [&main] { main.UpdateGameStatusText(); });
}

void n_gxsjqClick(Tf_main& main) {
    // greyed while a transformation is in force, however the command is reached
    if (!main.data_kind_allows("n_gxsjq")) return;
    play_click_sound();
    data_update_dialog().exec();
    // The dialog rebuilt the working history when it closed; the pages follow.
    main.BroadcastMessage(WM_DATACHANGED);
}

}  // namespace luvaro

namespace luvaro {

namespace {

// The file dialogs of the user configuration: the program's own dialog (not
// the desktop's), so that it behaves alike everywhere.
QString ask_config_file(const char* object_name, const char* title, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(dialog_owner(), QString::fromUtf8(title), QString::fromStdString(program_folder),
                       QStringLiteral("用户配置文件(*.sst)"));
    dialog.setObjectName(object_name);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The name rule of the configuration adds ".sst"; the dialog adds nothing.
    dialog.setDefaultSuffix(QString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

}  // namespace

void n_savesetClick() {
    // A read-only run may not write the save folder it would pack.
    if (read_only()) {
        notify(read_only_message());
        return;
    }
    try {
        save_user_files_for_pack();
    } catch (const error& e) {
        notify(e.what());
    }
    const QString chosen = ask_config_file("SaveDialog1", save_config_title, QFileDialog::AcceptSave);
    if (chosen.isEmpty()) return;
    const std::string file = user_config_file_name(chosen.toStdString());
    try {
        run_in_wait_window(QString::fromUtf8(saving_config_text),
                           [&file](wait_job_control& control) { pack_user_configuration(file, job_of(control)); });
    } catch (const std::exception& e) {
        notify(e.what());
    }
}

void n_loadsetClick(Tf_main& main) {
    if (read_only()) {
        notify(read_only_message());
        return;
    }
    const QString chosen = ask_config_file("OpenDialog1", load_config_title, QFileDialog::AcceptOpen);
    if (chosen.isEmpty()) return;
    std::string why;
    const std::string file = chosen.toStdString();
    // Said before anything is written: a pack replaces only the files it
    // holds. (One that is no pack is refused by the restore, saying why.)
    const std::vector<std::string> held = pack_file_paths(file);
    // the files it holds that cannot be loaded are named in the question, not after the restore
    const std::vector<refused_member> refused = held.empty() ? std::vector<refused_member>{}
                                                             : refused_user_config_members(file);
    // only what differs is written, and only that is counted
    const std::vector<std::string> in_place =
        held.empty() ? std::vector<std::string>{} : user_config_members_in_place(file);
    if (!held.empty() &&
        !confirm(restore_question_text(file, held, save_folder_files(), refused, in_place), "载入用户配置"))
        return;
    std::vector<std::string> left_out;
    try {
        run_in_wait_window(QString::fromUtf8(loading_config_text), [&](wait_job_control& control) {
            why = unpack_user_configuration(file, job_of(control), &left_out);
        });
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (!why.empty()) {
        notify(why);
        return;
    }
    // named once: those the question named are not told again; one found only
    // by the restore (the pack changed meanwhile) before the stores are read again
    std::erase_if(left_out, [&refused](const std::string& m) {
        return std::any_of(refused.begin(), refused.end(),
                           [&m](const refused_member& r) { return m == r.path + "（" + r.why + "）"; });
    });
    if (const std::string text = left_out_members_text(file, left_out); !text.empty()) notify(text);
    // The restored settings name the game to be on: the run goes there, or
    // its exit would write the game before back over them.
    try {
        load_data_info();
    } catch (const error& e) {
        notify(e.what());
    }
    const int restored_game = data_settings.current_game_index;
    if (restored_game != current_game && restored_game >= 0 && restored_game < game_slot_count) {
        // the history is not part of the pack: what was entered is saved
        // first (or, answered 否, the other program's file stands)
        bool kept = true;
        try {
            (void)save_raw_history();
        } catch (const error& e) {
            kept = false;
            notify(std::string(e.what()) + "\n" + switch_not_done_text + game_table[current_game].name + "。");
        }
        if (kept) switch_game(restored_game, [&main] { main.UpdateGameStatusText(); });
    }
    // Every store is read again from what was restored: memory holds what
    // the files hold, so no later save writes the run before back over them.
    reload_user_configuration();
    apply_stored_skin();
}

void n_pltjqClick() {
    frequency_counter_dialog().exec();
}

}  // namespace luvaro
