#pragma once
// The windows of 智能推荐 over a few hand-made draws: the first game as a
// plain numbers game with its main numbers called "号码", put back as it was
// after each test; screenshots when LUVARO_SCREENSHOT_DIR names a folder.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>

#include "data/data_globals.h"
#include "indicators/formula_test_draws.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro::test {

class zntj_window_test : public formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        current_game = 0;
        has_extra = 0;
        saved_kind_ = game_table[0].kind;
        game_table[0].kind = 0;
        saved_label_ = game_table[0].main_label;
        game_table[0].main_label = "号码";
    }
    void TearDown() override {
        settle_modal_waiters();
        game_table[0].kind = saved_kind_;
        game_table[0].main_label = saved_label_;
        formula_draws_test::TearDown();
    }

    static void screenshot(QWidget* w, const char* name) {
        const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR");
        if (!dir.isEmpty()) w->grab().save(QString::fromUtf8(dir) + "/" + name);
    }

    std::uint8_t saved_kind_ = 0;
    std::string saved_label_;
};

}  // namespace luvaro::test
