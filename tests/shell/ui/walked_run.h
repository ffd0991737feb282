#pragma once
// One run of the program the walk's way: the main window on the program
// folder, every module window opened (pages only) on 福彩3D, then on 双色球,
// back to 福彩3D, and the exit. The unchanged-run test checks what such a run
// writes; the damaged-store table damages every file such a run reads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPalette>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/ui/main_block.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "platform/file_io.h"
#include "shell/shell_globals.h"
#include "shipped_main_window.h"
#include "skin/skin_globals.h"
#include "support/ui/window_walk.h"

namespace luvaro::test {

struct walked_run_result {
    bool started = false;              // the main window was made
    std::string raised;                // what the start, a switch or the exit raised
    std::vector<std::string> boxes;    // the messages the walk met as boxes
    int places_3d = 0;                 // places the walk visited on each game
    int places_ssq = 0;
    std::set<std::string> read;        // files below the program folder the run read
};

class walked_run_test : public shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        plain_ = QApplication::palette();
    }
    void TearDown() override {
        set_read_observer({});
        QApplication::setPalette(plain_);
        shipped_main_window_test::TearDown();
    }

    // The run; with record, the files it reads are listed (relative to the
    // program folder, as the run names them).
    walked_run_result walked_run(bool record = false) {
        walked_run_result r;
        std::mutex lock;
        const std::string home = std::filesystem::path(home_).lexically_normal().string();
        if (record)
            set_read_observer([&](const std::string& p) {
                const std::string normal = std::filesystem::path(p).lexically_normal().string();
                if (normal.rfind(home, 0) != 0) return;
                std::lock_guard<std::mutex> hold(lock);
                r.read.insert(std::filesystem::relative(normal, home).string());
            });
        walk_options pages_only;
        pages_only.module_commands = false;
        const auto boxes = [&r](const walk_stop& s) {
            if (s.what != walk_stop::kind::message_box) return;
            if (auto* box = qobject_cast<QMessageBox*>(s.window)) r.boxes.push_back(box->text().toStdString());
        };
        try {
            notice_address.clear();
            window_ = std::make_unique<Tf_main>();
            r.started = true;
            install_program_commands(*window_);
            window_->show();
            QApplication::processEvents();
            r.places_3d = walk_windows(*window_, boxes, pages_only).places;
            choose_game(2);
            r.places_ssq = walk_windows(*window_, boxes, pages_only).places;
            choose_game(0);
            end_main_window_run(*window_);
        } catch (const std::exception& e) {
            r.raised = e.what();
        }
        window_.reset();
        QApplication::processEvents();
        set_read_observer({});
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
