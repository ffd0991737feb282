#pragma once
// The windows of 智能推荐 over a few hand-made draws: the first game as a
// plain numbers game with its main numbers called "号码", put back as it was
// after each test; seven-digit issues for the dialogs that show them;
// screenshots when LUVARO_SCREENSHOT_DIR names a folder.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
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
        game_table[0].main_label = "位";  // what the program calls a digit game's numbers (位一, 位二)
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

// The text area of an issue combo holds the whole issue shown in it.
inline bool shows_whole(const QComboBox* c) {
    QStyleOptionComboBox option;
    option.initFrom(c);
    option.editable = c->isEditable();
    const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
    return field.width() >= c->fontMetrics().horizontalAdvance(c->currentText());
}

// Real issues have seven digits; the issue boxes are filled as the dialog shows
// and must not be cut ("2026221" shown as "202622") when the dialog's size is
// fixed before that: the skin frame takes a dialog over, at its size then, as
// it is polished.
// Twelve draws of issues 2026210..2026221.
inline void seven_digit_history() {
    working_draw_data.Clear(false);
    for (int i = 0; i < 12; ++i) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, 2026210 + i);
        for (int f = 1; f <= 3; ++f) working_draw_data.SetFieldValue(f, (i + f) % 10);
    }
    working_draw_data.Last();
}

}  // namespace luvaro::test
