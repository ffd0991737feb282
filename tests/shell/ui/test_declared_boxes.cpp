// Every box the player can type into (line edits, spin boxes, editable combo
// boxes), in every window and dialog the menus and the module windows'
// commands reach, on 福彩3D and on 双色球, says what it takes where it is
// made: the typed reader its text goes through, or free text for what it is
// for. The walk finds the boxes by itself, so a box added later without a
// declaration fails here.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <iostream>
#include <map>
#include <set>

#include "app/ui/data_commands.h"
#include "app/ui/recommendation_command.h"
#include "app/ui/tf_main.h"
#include "app/ui/transform_commands.h"
#include "platform/ui/typed_box.h"
#include "shipped_main_window.h"
#include "support/ui/window_walk.h"

using namespace luvaro;

namespace {

// Boxes that take any text, by the object name of the box and its window's
// class, and what the text is for.
const std::map<std::pair<QString, QString>, const char*>& free_text_boxes() {
    static const std::map<std::pair<QString, QString>, const char*> table = {
        // Qt's own file dialog: a file name or a folder, checked by the dialog
        {{"fileNameEdit", "QFileDialog"}, "file name"},
        {{"lookInCombo", "QFileDialog"}, "folder"},
        {{"fileTypeCombo", "QFileDialog"}, "file type choice"},
    };
    return table;
}

// The boxes of place a player can type into, as the walk shows them.
std::vector<QWidget*> typed_boxes(QWidget* place, QWidget* window) {
    std::vector<QWidget*> out;
    for (QWidget* w : place->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible()) continue;
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // a composite's own edit line is the composite's business
            if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) || qobject_cast<QComboBox*>(edit->parentWidget()))
                continue;
            if (test::fit_detail::inside_composite(edit, window)) continue;
            if (!edit->isReadOnly()) out.push_back(w);
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            if (!spin->isReadOnly() && !test::fit_detail::inside_composite(spin, window)) out.push_back(w);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable() && !test::fit_detail::inside_composite(combo, window)) out.push_back(w);
        }
    }
    return out;
}

class DeclaredBoxes : public test::shipped_main_window_test, public ::testing::WithParamInterface<int> {
protected:
    static void install_all(Tf_main& main) {
        install_data_commands(main);
        install_transform_commands(main);
        install_recommendation_command(main);
    }
};

}  // namespace

TEST_P(DeclaredBoxes, EveryBoxSaysWhatItTakes) {
    const int game = GetParam();
    open_shipped(install_all);
    if (game != 0) choose_game(game);
    std::set<QWidget*> seen;
    std::map<QString, QString> undeclared;  // box path -> the first place it showed
    int declared = 0;
    int free_text = 0;
    test::walk_windows(*window_, [&](const test::walk_stop& s) {
        for (QWidget* box : typed_boxes(s.page, s.window)) {
            if (!seen.insert(box).second) continue;
            const QString window_class = QString::fromLatin1(box->window()->metaObject()->className());
            if (!box_domain(box).isEmpty()) {
                ++declared;
            } else if (free_text_boxes().contains({box->objectName(), window_class})) {
                ++free_text;
            } else {
                undeclared.emplace(window_class + ": " + test::widget_path(box), s.place());
            }
        }
    });
    std::cout << "game " << game << ": " << seen.size() << " boxes, " << declared << " declared, " << free_text
              << " free text in the table, " << undeclared.size() << " undeclared\n";
    for (const auto& [box, place] : undeclared)
        ADD_FAILURE() << "a box with no declared reader: " << box.toStdString() << "  (at " << place.toStdString()
                      << ")";
    // the walk reached the windows at all
    EXPECT_GT(seen.size(), 50U);
}

INSTANTIATE_TEST_SUITE_P(Games, DeclaredBoxes, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("fc3d") : std::string("ssq");
                         });
