#include "app/ui/main_block.h"

#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <ctime>
#include <filesystem>
#include <cstdio>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "platform/notifier.h"
#include "platform/fault_notice.h"
#include "platform/refused_files.h"
#include "combination/condition_set_file.h"
#include "platform/ui/dialog_owner.h"
#include "shell/game_switch.h"
#include "shell/shell_globals.h"
#include "trend/cold_hot_settings.h"
#include "app/ui/data_commands.h"
#include "app/ui/recommendation_command.h"
#include "app/ui/ticket_values_walk.h"
#include "analysis/ui/tf_zbpx.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/ui/tf_zh.h"
#include "app/ui/module_windows.h"
#include "app/ui/skin_commands.h"
#include "app/ui/transform_commands.h"
#include "shell/ui/tf_inform.h"
#include "app/ui/tf_main.h"
#include "shell/ui/tf_runpic.h"

namespace luvaro {

void offer_standalone_zbpxz(QWidget* owner) {
    if (owner == nullptr) {
        make_standalone_zbpxz = nullptr;
        return;
    }
    make_standalone_zbpxz = [owner] {
        auto* view = new Tf_zbpxz(owner);
        view->setWindowFlag(Qt::Window);
        view->hide();
        view->value_column = 10;
        return view;
    };
}

namespace {

// exitset.zh is read only when the user asks for it, yet written at every
// exit: a place no read can take (a loop of links, a FIFO, a folder) is told
// at the start as what it is. The exit's save then says it cannot write it,
// in its question, before the player answers.
void tell_unreadable_exit_set_place() {
    const std::string file = exit_set_file();
    if (!file_exists(file)) return;
    try {
        (void)read_file_at_most(file, 0);
    } catch (const error& e) {
        notify_fault(std::string(e.what()) + "\n" + refused_file_kept_text);
        // told: the exit writes nothing through it and says nothing more
        mark_file_refused(file, true);
    }
}

}  // namespace

void sweep_shared_folders() {
    // The program folder was swept when it was taken; these folders other
    // programs write into too, so a temporary file written in the last hour
    // may be a save still running.
    if (read_only()) return;
    const std::time_t hour_ago = std::time(nullptr) - 3600;
    remove_stale_temp_files(std::filesystem::path(user_registry_path()).parent_path().string(), hour_ago);
    // where spreadsheets are exported
    QString exports = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (exports.isEmpty() || !QDir(exports).exists()) exports = QDir::homePath();
    remove_stale_temp_files(exports.toStdString(), hour_ago);
}

Tf_main* start_main_window() {
    QPointer<Tf_runpic> splash = new Tf_runpic;
    splash->show();
    splash->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    QApplication::setApplicationName("Luvaro");
    install_dialog_placement();

    Tf_main* main = nullptr;
    {
        // A message of the start-up (a missing picture) closes the splash first.
        splash_guard guard(splash);
        try {
            main = new Tf_main;
            tell_unreadable_exit_set_place();
        } catch (const std::exception& e) {
            delete splash.data();
            QMessageBox::critical(nullptr, "Luvaro", QString::fromUtf8(e.what()));
            return nullptr;
        }
        // The draw notice exists for the whole run; the stand-alone indicator
        // analysis view, once built on first use, too; the dialogs are created
        // on first use, one instance each.
        offer_standalone_zbpxz(main);
        auto* notice = new tf_inform(main);
        main->set_draw_notice(notice);
        install_data_commands(*main);
        install_skin_commands(*main);
        install_transform_commands(*main);
        install_recommendation_command(*main);
        install_ticket_values_walk();
        main->end_application = [] { QApplication::quit(); };
    }

    delete splash.data();
    sweep_shared_folders();

    main->show();
    return main;
}

void end_main_window_run(Tf_main& main) {
    // What the user entered must survive the end of the run.
    // (the builder's conditions among them, while the builder is there)
    try {
        if (!main.exit_saved()) save_game_on_exit();
    } catch (const error& e) {
        notify(e.what(), "Luvaro");
    }
    remove_history_condition_sets();
}

int run_main_block(QApplication& app, std::chrono::steady_clock::time_point started) {
    Tf_main* main = start_main_window();
    if (main == nullptr) return 1;
    if (std::getenv("LUVARO_STARTUP_TIMING") != nullptr) {
        QTimer::singleShot(0, main, [started] {
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            std::fprintf(stderr, "Luvaro: 启动至主窗口显示用时 %lld 毫秒\n", static_cast<long long>(ms.count()));
        });
    }
    const int result = app.exec();
    end_main_window_run(*main);
    offer_standalone_zbpxz(nullptr);
    delete main;
    end_run_objects();
    return result;
}

}  // namespace luvaro
