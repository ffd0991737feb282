#pragma once
// One run of the program the walk's way: the main window on the program
// folder, every module window opened (pages only) on each shipped game in
// turn (福彩3D, 体彩排列三, 双色球), with the draw notice asking the results
// library once on each, back to 福彩3D, and the exit. The unchanged-run test
// checks what such a run writes; the damaged-store table damages every file
// such a run reads, as the whole process opened them (opened_files.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPalette>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/ui/main_block.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "indicators/indicator_globals.h"
#include "platform/file_io.h"
#include "shell/shell_globals.h"
#include "shell/ui/draw_notice_driver.h"
#include "shell/ui/tf_inform.h"
#include "opened_files.h"
#include "shipped_main_window.h"
#include "skin/skin_globals.h"
#include "support/ui/window_walk.h"

namespace luvaro::test {

struct walked_run_result {
    bool started = false;              // the main window was made
    std::string raised;                // what the start, a switch or the exit raised
    std::vector<std::string> boxes;    // the messages the walk met as boxes
    int places_3d = 0;                 // places the walk visited on each game
    int places_pl3 = 0;
    int places_ssq = 0;
    std::set<std::string> read;        // files below the program folder the run read
    // the same by the game in force when each was read ("start", the games'
    // names, "exit")
    std::map<std::string, std::set<std::string>> read_by_stage;
};

// The shipped games in the order the walk visits them.
inline constexpr int walked_games[] = {0, 1, 2};

class walked_run_test : public shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        plain_ = QApplication::palette();
    }
    void TearDown() override {
        watch_opened_files({});
        QApplication::setPalette(plain_);
        shipped_main_window_test::TearDown();
    }

    // What the installer puts in the program folder besides what the build
    // makes (the test's shipped folder): the results library and the
    // program's own files of database/. Only what is missing.
    void install_program_files() {
        namespace fs = std::filesystem;
        const fs::path from = fs::path(LUVARO_SOURCE_DIR) / "data/program/database";
        for (const auto& e : fs::directory_iterator(from))
            if (!fs::exists(path("database/" + e.path().filename().string())))
                fs::copy_file(e.path(), path("database/" + e.path().filename().string()));
#ifdef LUVARO_DRAWSYNC_LIBRARY
        if (!fs::exists(path("database/libdrawsync.so")))
            fs::copy_file(LUVARO_DRAWSYNC_LIBRARY, path("database/libdrawsync.so"));
#endif
    }

    // The run; with record, the files it reads are listed (relative to the
    // program folder, as the run names them).
    walked_run_result walked_run(bool record = false) {
        walked_run_result r;
        std::mutex lock;
        std::string stage = "start";
        const std::string home = std::filesystem::path(home_).lexically_normal().string();
        if (record)
            watch_opened_files([&](const std::string& p) {
                const std::string normal = std::filesystem::path(p).lexically_normal().string();
                if (normal.rfind(home, 0) != 0) return;
                const std::string name = std::filesystem::relative(normal, home).string();
                std::lock_guard<std::mutex> hold(lock);
                r.read.insert(name);
                r.read_by_stage[stage].insert(name);
            });
        const auto enter = [&](const std::string& name) {
            std::lock_guard<std::mutex> hold(lock);
            stage = name;
        };
        walk_options pages_only;
        pages_only.module_commands = false;
        const auto boxes = [&r](const walk_stop& s) {
            if (s.what != walk_stop::kind::message_box) return;
            if (auto* box = qobject_cast<QMessageBox*>(s.window)) r.boxes.push_back(box->text().toStdString());
        };
        // a tick of the draw notice: the results library reads its settings
        const auto ask_feed = [this] {
            if (draw_notice_driver* d = window_->draw_notice()) {
                d->timer_drawsyncTimer();
                d->worker().wait_idle(std::chrono::seconds(20));
                QApplication::processEvents();
            }
        };
        // the library takes its address from its settings file, not from the environment
        ::unsetenv("LUVARO_DRAWSYNC_FEED");
        try {
            notice_address.clear();
            window_ = std::make_unique<Tf_main>();
            r.started = true;
            install_program_commands(*window_);
            window_->set_draw_notice(new tf_inform(window_.get()));
            window_->show();
            QApplication::processEvents();
            for (const int game : walked_games) {
                if (game != current_game) choose_game(game);
                enter(game_table[static_cast<std::size_t>(game)].name);
                const int places = walk_windows(*window_, boxes, pages_only).places;
                (game == 0 ? r.places_3d : game == 1 ? r.places_pl3 : r.places_ssq) = places;
                ask_feed();
            }
            enter("exit");
            choose_game(0);
            end_main_window_run(*window_);
        } catch (const std::exception& e) {
            r.raised = e.what();
        }
        window_.reset();
        QApplication::processEvents();
        watch_opened_files({});
        return r;
    }

    // Back to a process that has not started: the next window is a new run.
    void new_run() {
        remove_skin_engine();
        reset_skin_globals();
        reset_shell_globals();
        reset_indicator_globals();
        reset_data_globals();
        set_notifier(&notes_);
        notes_.messages.clear();
        QApplication::setPalette(plain_);
    }

    QPalette plain_;
};

}  // namespace luvaro::test
