#pragma once
// The main window on a copy of the shipped program folder (福彩3D current,
// play way "123"), shown, with the menu commands a test installs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "app/ui/data_commands.h"
#include "app/ui/recommendation_command.h"
#include "app/ui/tf_main.h"
#include "app/ui/transform_commands.h"
#include "data/ui/tf_cpstyle.h"
#include "shell/shell_fixture.h"
#include "data/data_globals.h"
#include "indicators/indicator_globals.h"
#include "shell/game_switch.h"
#include "shell/shell_globals.h"
#include "shell/ui/tf_playway.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
// skin/ui/skin_ui.h's, declared here alone: that header's colour helpers
// clash with the drawing controls' names in the tests that use both
void remove_skin_engine();
}  // namespace luvaro

namespace luvaro::test {

// With LUVARO_SCREENSHOT_DIR set, the widget's picture is kept there as name.
inline void save_png(QWidget* w, const std::string& name) {
    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') return;
    std::filesystem::create_directories(dir);
    w->grab().save(QString::fromStdString(std::string(dir) + "/" + name), "PNG");
}

// The menu commands the program installs, but the skin's (a test that wants
// a skin installs those too).
inline void install_program_commands(Tf_main& m) {
    install_data_commands(m);
    install_transform_commands(m);
    install_recommendation_command(m);
}

class shipped_main_window_test : public shell_folder_test {
protected:
    void TearDown() override {
        window_.reset();
        // the shipped settings start a skin: its frames go with this test's
        // windows, not at the process's exit after the application object
        remove_skin_engine();
        shell_folder_test::TearDown();
    }
    // The window with the commands install puts in, no update notice asked for.
    void open_shipped(void (*install)(Tf_main&)) { open_shipped_in_game(-1, install); }
    // The same with the game of that index in force as the window opens (0
    // 福彩3D, 2 双色球; -1: the shipped folder's own).
    void open_shipped_in_game(int game, void (*install)(Tf_main&)) {
        std::filesystem::copy(shipped_file(""), home_, std::filesystem::copy_options::recursive);
        if (game >= 0)
            write_bytes("save/datainfo.ini", std::regex_replace(read_bytes("save/datainfo.ini"),
                                                                 std::regex("b_cur_cpindex=[0-9]+"),
                                                                 "b_cur_cpindex=" + std::to_string(game)));
        notice_address.clear();
        window_ = std::make_unique<Tf_main>();
        install(*window_);
        window_->show();
        QApplication::processEvents();
    }
    // Every page of the main window brought to the front once: the pages
    // built on first use read their files then.
    void show_every_page() {
        QTabWidget* tabs = window_->pagecontrol1;
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
        }
    }
    // The shipped folder after a first run that showed every page, went to
    // 双色球 and back and exited: every store of both games as the program
    // writes it. What that run told is dropped; the next window starts a new run.
    void shipped_after_a_first_run() {
        open_shipped(install_data_commands);
        show_every_page();
        choose_game(2);
        choose_game(0);
        save_game_on_exit();
        window_.reset();
        QApplication::processEvents();
        reset_shell_globals();
        reset_indicator_globals();
        reset_data_globals();
        set_notifier(&notes_);
        notes_.messages.clear();
    }
    // The copied shipped settings name the skin the program starts in: the
    // stored skin of that index, -1 skins off.
    void start_in_skin(int index) const {
        write_bytes("save/datainfo.ini", std::regex_replace(read_bytes("save/datainfo.ini"),
                                                             std::regex("i_skin_index=-?[0-9]+"),
                                                             "i_skin_index=" + std::to_string(index)));
    }
    // 彩种选择 with the game of that index chosen and taken.
    void choose_game(int index) {
        when_modal([index](QWidget* w) {
            auto* d = qobject_cast<Tf_cpstyle*>(w);
            ASSERT_NE(d, nullptr);
            d->rb[static_cast<std::size_t>(index)]->click();
            d->b_ok->click();
        });
        window_->run_command("n_cpstyle");
        QApplication::processEvents();
        ASSERT_EQ(current_game, index);
    }
    // 玩法设置 with the play way "name site" chosen (added to the list first).
    void choose_play_way(const std::string& name, const std::string& site) {
        when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_playway*>(w);
            ASSERT_NE(d, nullptr);
            d->e_name->setText(QString::fromStdString(name));
            d->e_site->setText(QString::fromStdString(site));
            d->b_ok->click();
        });
        window_->run_command("n_playway");
        QApplication::processEvents();
        ASSERT_EQ(position_count, static_cast<std::int32_t>(site.size()));
    }
    std::unique_ptr<Tf_main> window_;
};

}  // namespace luvaro::test
