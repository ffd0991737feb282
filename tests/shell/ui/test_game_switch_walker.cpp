// Every module window the main menu opens, each of its tab pages shown, and
// every window that any command of the menus and module pages opens beside
// them (left open by the walk of every window): after a switch from 福彩3D to 双色球
// none shows what only 福彩3D has, and after the switch back none shows what
// only 双色球 has. A window may be closed, cleared or show the game in force.
//
// What only one game has, in the text a window shows (labels, boxes, lists,
// tables, memos, its title):
//  - 福彩3D: an issue whose draw number is 160 or more (福彩3D draws about 350
//    times a year, 双色球 never more than 154), or an issue of 2002 (双色球
//    starts in 2003);
//  - 双色球: six two-digit numbers in a row ("04 06 14 21 22 33"), and the
//    names of its zones (红号, 蓝号).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ui/tf_main.h"
#include "data/data_globals.h"
#include "platform/ui/module_window.h"
#include "shell/page_road.h"
#include "shipped_main_window.h"
#include "support/ui/modal_dialogs.h"
#include "support/ui/window_walk.h"

using namespace luvaro;

namespace {

// A window that shows something of the game that is not in force.
struct stale_place {
    QString window;
    QString sample;  // the text that shows it
};

const QRegularExpression digit_game_issue(QStringLiteral(R"((?<!\d)(20\d\d(1[6-9]\d|[2-9]\d\d)|2002\d\d\d)(?!\d))"));
const QRegularExpression lotto_draw(QStringLiteral(R"((?<!\d)([0-3]\d)( +[0-3]\d){5}(?!\d))"));
const QRegularExpression lotto_words(QStringLiteral("红号|蓝号"));

// The texts a window shows: its title and every visible control's text; of
// long lists and tables the first and the last rows.
struct shown_text {
    QString text;
    QString where;  // the control's object name
};

std::vector<shown_text> shown_texts(QWidget* window) {
    std::vector<shown_text> all{{window->windowTitle(), "title"}};
    const auto visible = [window](QWidget* w) { return w == window || w->isVisibleTo(window); };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!visible(w)) continue;
        QStringList out;
        if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w)) out << e->text();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) out << p->toPlainText().left(20000);
        else if (auto* t = qobject_cast<QTextEdit*>(w)) out << t->toPlainText().left(20000);
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            out << c->currentText();
            for (int i : {0, c->count() - 1})
                if (i >= 0) out << c->itemText(i);
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            const QAbstractItemModel* m = v->model();
            if (m == nullptr) continue;
            const int rows = m->rowCount(v->rootIndex());
            for (int r = 0; r < rows; ++r) {
                if (r >= 20 && r < rows - 40) r = rows - 40;
                for (int c = 0; c < m->columnCount(v->rootIndex()); ++c)
                    out << m->index(r, c, v->rootIndex()).data().toString();
            }
            for (int c = 0; c < m->columnCount(v->rootIndex()); ++c)
                out << m->headerData(c, Qt::Horizontal).toString();
        }
        for (const QString& t : out) all.push_back({t, w->objectName()});
    }
    return all;
}

// The first text of the window showing the other game's data, else empty.
QString stale_sample(QWidget* window, bool lotto_in_force) {
    for (const auto& [text, where] : shown_texts(window)) {
        if (text.isEmpty()) continue;
        const QString at = " (" + where + ")";
        if (!lotto_in_force) {
            if (const auto m = lotto_draw.match(text); m.hasMatch()) return m.captured(0) + at;
            if (const auto m = lotto_words.match(text); m.hasMatch()) return text.left(60) + at;
        } else if (const auto m = digit_game_issue.match(text); m.hasMatch()) {
            return m.captured(0) + " in \"" + text.left(60) + "\"" + at;
        }
    }
    return {};
}

class GameSwitchWalker : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(test::install_program_commands);
    }
    struct module_place {
        std::string command;  // the menu item that brings it to front
        QWidget* window = nullptr;
    };
    // The module window of each menu item that opens one, by its caption;
    // each in front once with every tab page of it shown.
    std::map<QString, module_place> open_module_windows() {
        std::map<QString, module_place> out;
        for (QAction* menu : window_->menuBar()->actions()) {
            if (menu->menu() == nullptr) continue;
            for (QAction* a : menu->menu()->actions()) {
                const std::optional<module_page> page = page_of_menu_item(a->objectName().toStdString());
                if (a->isSeparator() || !page) continue;
                window_->run_command(a->objectName().toStdString());
                QApplication::processEvents();
                QWidget* w = window_->module(*page);
                if (w == nullptr) continue;
                show_every_tab(w);
                out[a->text()] = {a->objectName().toStdString(), w};
            }
        }
        return out;
    }
    // Every tab page of the window shown once, the first level of each tab
    // control; the page in front at the end is the first.
    static void show_every_tab(QWidget* w) {
        for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
            if (!tabs->isVisibleTo(w)) continue;
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i)) continue;
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
            }
        }
    }
    // The modeless windows showing beside the main window.
    std::vector<QWidget*> modeless_windows() const {
        std::vector<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window_.get() && w->isVisible() && !w->isModal() && w->windowType() != Qt::Popup &&
                w->windowType() != Qt::ToolTip && !w->inherits("QMenu"))
                out.push_back(w);
        return out;
    }
    // Each module window as the player sees it when it comes to front again
    // (the page it showed), and each modeless window as it stands.
    std::vector<stale_place> walk(const std::map<QString, module_place>& modules, bool lotto_in_force) {
        std::vector<stale_place> found;
        const std::vector<QWidget*> beside = modeless_windows();
        for (const auto& [caption, m] : modules) {
            window_->run_command(m.command);
            QApplication::processEvents();
            const QString sample = stale_sample(m.window, lotto_in_force);
            if (!sample.isEmpty()) found.push_back({caption, sample});
        }
        for (QWidget* w : beside) {
            const QString sample = stale_sample(w, lotto_in_force);
            if (!sample.isEmpty()) found.push_back({w->windowTitle() + " (" + w->objectName() + ")", sample});
        }
        return found;
    }
    static std::string listing(const std::vector<stale_place>& found) {
        std::string out;
        for (const stale_place& p : found) out += "\n  " + p.window.toStdString() + ": " + p.sample.toStdString();
        return out;
    }
};

TEST_F(GameSwitchWalker, NoWindowShowsTheOtherGamesDataAfterASwitchAndBack) {
    const std::map<QString, module_place> modules = open_module_windows();
    // a sample that holds: the menu is read, not copied here
    for (const char* c : {"rizu", "综合分析", "定胆杀号", "预测集锦", "追号攻略"})
        EXPECT_TRUE(modules.contains(QString::fromUtf8(c))) << c;
    // Every window a command opens beside the main window, found by running
    // every command of the menus and of the module pages, left open.
    test::walk_options keep;
    keep.keep_modeless = true;
    const test::walk_result walked = test::walk_windows(*window_, [](const test::walk_stop&) {}, keep);
    std::set<QString> beside;
    for (const auto& [path, w] : walked.kept_open)
        if (w != nullptr && w->isVisible()) beside.insert(w->windowTitle());
    // a sample that holds: 定胆杀号's 方案综合 opens beside the main window
    EXPECT_TRUE(std::any_of(beside.begin(), beside.end(), [](const QString& t) { return t.contains("方案综合"); }))
        << QStringList(beside.begin(), beside.end()).join(", ").toStdString();
    // 福彩3D's data is in the windows now: the walk sees it
    std::vector<stale_place> before;
    for (const auto& [caption, m] : modules)
        if (!stale_sample(m.window, true).isEmpty()) before.push_back({caption, {}});
    ASSERT_GE(before.size(), 3u) << "the walk sees too little of 福彩3D to judge a switch";

    choose_game(2);
    const std::vector<stale_place> after_switch = walk(modules, true);
    EXPECT_TRUE(after_switch.empty()) << "showing 福彩3D's data on 双色球:" << listing(after_switch);

    open_module_windows();
    choose_game(0);
    const std::vector<stale_place> after_return = walk(modules, false);
    EXPECT_TRUE(after_return.empty()) << "showing 双色球's data on 福彩3D:" << listing(after_return);
    for (const auto& [path, w] : walked.kept_open)
        if (w != nullptr) w->close();
}

}  // namespace
