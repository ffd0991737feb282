#pragma once
// The window 提胆与杀号 over a short made-up history, for the tests of its
// panels, their commands, dialogs and hand-overs: 福彩3D with no extra
// numbers, the default panel settings, and the window made on demand.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QString>
#include <functional>
#include <memory>

#include "dankill/ui/tf_tdsh.h"
#include "data/data_globals.h"
#include "shell/shell_globals.h"
#include "shell/user_config.h"
#include "support/fc3d_history.h"
#include "support/test_support.h"

namespace luvaro::test {

class tdsh_window_test : public program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        use_fc3d_game();
        tdsh_panel_settings = default_panel_settings();
        game_table[current_game].extra_count = 0;
    }
    void TearDown() override {
        window_.reset();
        program_folder_test::TearDown();
    }
    // n draws; draw i (from 0) is i % 10, 3i % 10, 7i % 10 with the issue
    // 2024001 + i; more, where given, writes further fields of draw i.
    static void history(int n, const std::function<void(int)>& more = {}) {
        working_draw_data.Clear(false);
        for (int i = 0; i < n; ++i) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, 2024001 + i);
            working_draw_data.SetFieldValue(1, i % 10);
            working_draw_data.SetFieldValue(2, (i * 3) % 10);
            working_draw_data.SetFieldValue(3, (i * 7) % 10);
            if (more) more(i);
        }
    }
    // A new window, not yet shown.
    Tf_tdsh& make() {
        window_ = std::make_unique<Tf_tdsh>(nullptr);
        window_->resize(1200, 700);
        return *window_;
    }
    // Picks the text in an editable box as the user does.
    static void choose(QComboBox* box, const QString& text) {
        box->setEditText(text);
        emit box->textActivated(text);
    }
    // The entry of the panel's further-commands menu with the caption.
    static QAction* menu_entry(dankill_panel& pn, const char* text) {
        for (QAction* a : pn.pm->actions())
            if (a->text() == QString::fromUtf8(text)) return a;
        return nullptr;
    }
    static void trigger(dankill_panel& pn, const char* text) {
        if (QAction* a = menu_entry(pn, text)) return a->trigger();
        ADD_FAILURE() << text;
    }
    std::unique_ptr<Tf_tdsh> window_;
};

}  // namespace luvaro::test
