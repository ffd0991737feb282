#pragma once
// A crawler for rules that hold in every window: it finds the places by
// itself, so that a window or dialog added later is walked without editing
// the tests that use it.
//
//   walk_result walk_windows(Tf_main& main, visit, options)
//
// On the game in force it runs every command of the main window's menus. A
// command that shows a module page has that page walked: each of its pages
// (tabs, nested tabs too) made current in turn and visited, then each of its
// visible enabled push and tool buttons clicked once, and each action of the
// menus it owns triggered. Whatever a click opens is caught as it opens (a
// modal dialog or message box, a popup menu, a new top-level window) and
// visited page by page, then closed: message boxes answered No or Cancel,
// file dialogs and other dialogs cancelled (rejected), wait windows stopped
// by their stop button, other windows closed. Nothing is accepted, saved or
// overwritten. A dialog or window a command opened directly is walked one
// level further: its buttons other than the ones that close it are clicked
// once and what they open is visited and closed the same way (a dialog of
// the same class and title is walked further only the first time).
//
// While walking, messages of the program are real message boxes (so they are
// visited too) and nothing outside the program is opened (links, help pages
// in a browser). Checkable buttons and actions, and buttons that pop up a
// menu, are not clicked: they open no window (a popup's actions are reached
// through the menu itself). skipped_commands() lists the few commands that
// would end or spoil the walk, each with its reason.
//
// visit gets each place as it shows; a failure reported inside visit carries
// the place's path. A visit may run commands of its own from its place
// (walk_stop::run), which the walk runs like its own, one level deep. A command that does not end before the deadline, or a
// window that does not close, fails the test with the command's path.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "app/ui/tf_main.h"
#include "platform/notifier.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/qt_notifier.h"
#include "platform/ui/tf_formwait.h"
#include "support/ui/modal_dialogs.h"
#include "support/ui/paste_paths.h"
#include "support/ui/window_fit.h"

namespace luvaro::test {

// One place the walk shows.
struct walk_stop {
    enum class kind { module_page, dialog, message_box, file_dialog, window };
    kind what = kind::window;
    QWidget* window = nullptr;  // the top-level window on the screen (the main window for a module page)
    QWidget* page = nullptr;    // what shows the place: the module page's sheet, else the window itself
    QString path;               // how the walk got there: menu item, buttons and windows, " > " between
    QString where;              // the captions of the tabs made current, " > " between; empty when none
    QString root;               // object name of the menu command the walk started from; empty for a page turned to
    // Runs fn as one more command from this place, the walk's way: what it
    // opens is visited (not walked further) and closed without accepting,
    // and the command's deadline holds; the time it takes is not counted
    // against the command that opened this place.
    std::function<void(const QString& caption, const std::function<void()>& fn)> run;
    // A menu command too heavy for one share is dealt in parts: this share
    // tries only the things of its place (a visit's boxes) whose key falls in
    // one of its parts; owns(key) says so.
    int parts = 1;
    std::vector<int> my_parts = {0};
    bool owns(const QString& key) const {
        if (parts <= 1) return true;
        // a hash of the key's bytes that is the same in every run (FNV-1a)
        std::uint32_t h = 2166136261u;
        for (const char c : key.toUtf8()) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return std::find(my_parts.begin(), my_parts.end(), static_cast<int>(h % static_cast<std::uint32_t>(parts))) !=
               my_parts.end();
    }
    // path and where together, as a failure names the place
    QString place() const { return where.isEmpty() ? path : path + " | " + where; }
};

struct walk_options {
    // Only the menu items of these object names (all when empty): for a
    // quicker walk of a few commands.
    std::set<std::string> menu_items;
    // Whether the module pages' own buttons and menu actions are clicked
    // (else only the pages are visited).
    bool module_commands = true;
    // How long one click may take, whatever it opens, before the walk fails it.
    int click_deadline_ms = 60000;
    // Whether a window a command opens that lets the main window be used
    // meanwhile (no modal dialog) is left open after its visit, its own
    // commands run, instead of closed: a later check sees every such window.
    bool keep_modeless = false;
    // Commands this walk does not run besides skipped_commands(), by object
    // name, each with its reason.
    std::map<QString, const char*> also_skipped;
    // A share of the walk, for walks run side by side: with shards above 1
    // (and no menu_items) the menu commands and the pages left showing
    // ("[pages]") are dealt to the shards so that their costs (cost_of, by
    // object name; one not in it weighs unknown_cost) weigh alike (see
    // deal_to_shards). Only this shard's commands are run. A command added
    // later is walked by some share without a line of test code.
    int shard = 0;
    int shards = 1;
    std::map<std::string, double> cost_of;
    double unknown_cost = 1;
    // A command costing more than this (0: none) is dealt in as many equal
    // parts as keep each within it, each part to a share of its own.
    double split_above = 0;
    // Whether every window the walk closes is first left with Esc, as a
    // player would (up to three presses: an open list or editor takes the
    // first); a window that stays fails, naming it and its path. The wait
    // window, whose way out is its stop, is stopped instead.
    bool escape_leaves = false;
    // For a judge of the program's own time on the window thread (the freeze
    // walk): own_work(true) ... own_work(false) brackets each piece of the
    // walk's own work that runs none of the program's code (finding windows,
    // buttons and actions, the visits), so that its time is not counted as
    // the program's; command(path, true) ... command(path, false) brackets
    // each command the walk runs and each module page's turning of its pages,
    // innermost last, so that what the judge finds names the place. Empty:
    // nothing is told.
    std::function<void(bool begins)> own_work;
    std::function<void(const QString& path, bool begins)> command;
};

struct walk_result {
    int places = 0;                       // visits made
    int windows = 0;                      // windows opened and closed (dialogs, message boxes, others)
    int clicks = 0;                       // buttons clicked and actions triggered
    std::set<QString> window_titles;      // titles (class names where untitled) of the windows opened
    std::vector<QString> slow;            // commands that took more than two seconds, with their time
    // With keep_modeless: the windows left open, each with the path that opened it.
    std::vector<std::pair<QString, QPointer<QWidget>>> kept_open;
    // The time each menu command's walk took, by its object name ("[pages]":
    // the pages left showing), the clock's milliseconds.
    std::map<std::string, qint64> ms_of;
    // With escape_leaves: the windows Esc left, by kind (dialog, message box,
    // file dialog, window), and those it did not.
    std::map<std::string, int> escaped;
    std::vector<QString> escape_stays;
};

// How a menu command is dealt: in parts parts, of which this share has mine
// (empty: none).
struct dealt_command {
    int parts = 1;
    std::vector<int> mine;
};

// The deal of names (in the menus' order) and "[pages]" (the pages left
// showing) to the shares: a command above split_above in equal parts within
// it; the heaviest part first, each to the share whose cost is lightest so
// far (the earlier share on a tie).
inline std::map<std::string, dealt_command> deal_to_shards(std::vector<std::string> names, const walk_options& o) {
    names.push_back("[pages]");
    const auto cost = [&](const std::string& n) {
        const auto it = o.cost_of.find(n);
        return it != o.cost_of.end() ? it->second : o.unknown_cost;
    };
    struct part {
        std::string name;
        int index;
        double cost;
    };
    std::map<std::string, dealt_command> out;
    std::vector<part> all;
    for (const std::string& n : names) {
        const double c = cost(n);
        const int parts = o.split_above > 0 ? std::max(1, static_cast<int>(std::ceil(c / o.split_above))) : 1;
        out[n].parts = parts;
        for (int k = 0; k < parts; ++k) all.push_back({n, k, c / parts});
    }
    std::stable_sort(all.begin(), all.end(), [](const part& a, const part& b) { return a.cost > b.cost; });
    std::vector<double> load(static_cast<std::size_t>(std::max(o.shards, 1)), 0.0);
    for (const part& p : all) {
        const auto lightest = std::min_element(load.begin(), load.end());
        *lightest += p.cost;
        if (lightest - load.begin() == o.shard) out[p.name].mine.push_back(p.index);
    }
    return out;
}

// Commands the walk does not run, by object name, and why.
inline const std::map<QString, const char*>& skipped_commands() {
    static const std::map<QString, const char*> table = {
        {"n_jsq", "starts the desktop's calculator program"},
        {"n_jsb", "starts the desktop's text editor"},
        {"n_changeskin", "changes the skin for the rest of the walk and opens no window"},
        {"n_forbiddenskin", "turns the skin off for the rest of the walk and opens no window"},
        {"mi_close", "closes the module page being walked"},
        {"b_server1", "fetches draws from the internet"},
        {"b_beginss", "starts a formula search that runs until it finds one; its dialog refuses to close meanwhile"},
    };
    return table;
}

namespace walk_detail {

// Captions of the buttons that close the dialog they are on: the walk leaves
// them to its own cancel.
inline bool closes_its_dialog(const QAbstractButton* b) {
    static const QStringList captions = {"确定", "取消", "返回", "关闭", "退出", "OK", "Cancel", "Close"};
    return captions.contains(fit_detail::plain(b->text()).trimmed());
}

inline QString caption_of(const QObject* o) {
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(o)) text = fit_detail::plain(b->text());
    if (auto* a = qobject_cast<const QAction*>(o)) text = fit_detail::plain(a->text());
    text = text.simplified();
    const QString name = o->objectName();
    if (text.isEmpty()) return name.isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : name;
    return name.isEmpty() ? text : text + "(" + name + ")";
}

inline QString title_of(const QWidget* w) {
    const QString t = w->windowTitle().simplified();
    return t.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : t;
}

inline walk_stop::kind kind_of(const QWidget* w) {
    if (qobject_cast<const QMessageBox*>(w)) return walk_stop::kind::message_box;
    if (qobject_cast<const QFileDialog*>(w)) return walk_stop::kind::file_dialog;
    if (qobject_cast<const QDialog*>(w)) return walk_stop::kind::dialog;
    return walk_stop::kind::window;
}

inline std::vector<QPointer<QWidget>> visible_windows() {
    std::vector<QPointer<QWidget>> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QMenu*>(w) == nullptr) out.emplace_back(w);
    return out;
}

// The buttons of root a walk clicks, in the order they sit in the tree.
inline std::vector<QPointer<QAbstractButton>> clickable_buttons(QWidget* root) {
    std::vector<QPointer<QAbstractButton>> out;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(root) || !b->isVisible() || !b->isEnabled() || b->isCheckable()) continue;
        if (b->window() != root->window()) continue;
        if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b)) continue;
        if (fit_detail::inside_composite(b, root)) continue;
        if (auto* p = qobject_cast<QPushButton*>(b); p != nullptr && p->menu() != nullptr) continue;
        if (auto* t = qobject_cast<QToolButton*>(b); t != nullptr && t->menu() != nullptr) continue;
        out.emplace_back(b);
    }
    return out;
}

// The actions of menu and its submenus that a walk triggers.
inline void collect_actions(QMenu* menu, std::vector<QPointer<QAction>>& out, std::set<QMenu*>& seen) {
    if (!seen.insert(menu).second) return;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        if (a->menu() != nullptr) {
            collect_actions(a->menu(), out, seen);
            continue;
        }
        if (!a->isCheckable()) out.emplace_back(a);
    }
}

class walker {
public:
    walker(Tf_main& main, const std::function<void(const walk_stop&)>& visit, const walk_options& options)
        : main_(main), visit_(visit), options_(options) {}

    walk_result run() {
        // The walk answers every dialog itself, each under its own deadline.
        ++detail::modal_walkers;
        const std::shared_ptr<void> answering(nullptr, [](void*) { --detail::modal_walkers; });
        // Nothing outside the program opens; messages are boxes the walk sees.
        auto kept_opener = desktop_url_opener;
        desktop_url_opener = [](const QUrl&) { return false; };
        // (the same run goes on: a fault told before the walk is not told again)
        notifier* kept_notifier = installed_notifier();
        qt_notifier boxes;
        replace_notifier(&boxes);
        if (options_.shards > 1) {
            const own_piece own(options_);
            std::vector<std::string> names;
            for (QMenu* menu : {main_.N1, main_.N2, main_.N7, main_.n9}) {
                std::vector<QPointer<QAction>> actions;
                std::set<QMenu*> seen;
                collect_actions(menu, actions, seen);
                for (const QPointer<QAction>& a : actions)
                    if (a != nullptr && a->isEnabled() && !skipped(a->objectName())) {
                        names.push_back(a->objectName().toStdString());
                        dealt_captions_.insert(fit_detail::plain(a->text()).trimmed());
                    }
            }
            deal_ = deal_to_shards(names, options_);
        }
        for (QMenu* menu : {main_.N1, main_.N2, main_.N7, main_.n9}) {
            std::vector<QPointer<QAction>> actions;
            std::set<QMenu*> seen;
            {
                const own_piece own(options_);
                collect_actions(menu, actions, seen);
            }
            for (const QPointer<QAction>& a : actions) {
                if (a == nullptr || !a->isEnabled()) continue;
                const QString name = a->objectName();
                if (skipped(name)) continue;
                if (!options_.menu_items.empty() && !options_.menu_items.contains(name.toStdString())) continue;
                const dealt_command dealt = dealt_of(name.toStdString());
                if (options_.menu_items.empty() && dealt.mine.empty()) continue;
                parts_ = dealt;
                QElapsedTimer took;
                took.start();
                const QString path = fit_detail::plain(menu->title()) + " > " + caption_of(a);
                root_ = name;
                QWidget* sheet_before = main_.pagecontrol1->currentWidget();
                const int tabs_before = main_.pagecontrol1->count();
                click(path, [a] {
                    if (a != nullptr) a->trigger();
                }, 0);
                // a command that showed a module page (its own page, when it was showing already)
                QWidget* sheet = main_.pagecontrol1->currentWidget();
                const bool its_page =
                    sheet != nullptr && fit_detail::plain(main_.pagecontrol1->tabText(main_.pagecontrol1->indexOf(sheet)))
                                                .trimmed() == fit_detail::plain(a->text()).trimmed();
                if (sheet != nullptr &&
                    (sheet != sheet_before || main_.pagecontrol1->count() != tabs_before || its_page) &&
                    walked_sheets_.insert(sheet).second)
                    walk_module(sheet, path);
                result_.ms_of[name.toStdString()] += took.elapsed();
            }
        }
        // A page that was showing before its command ran (its command changed nothing).
        root_.clear();
        parts_ = dealt_of("[pages]");
        QElapsedTimer pages_took;
        pages_took.start();
        if (options_.menu_items.empty() && !parts_.mine.empty()) {
            for (int i = 0; i < main_.pagecontrol1->count(); ++i) {
                QWidget* sheet = main_.pagecontrol1->widget(i);
                // in shares, a page of a command is walked by the share that has the command
                if (dealt_captions_.contains(fit_detail::plain(main_.pagecontrol1->tabText(i)).trimmed())) continue;
                if (!walked_sheets_.insert(sheet).second) continue;
                main_.pagecontrol1->setCurrentIndex(i);
                QApplication::processEvents();
                walk_module(sheet, "[" + main_.pagecontrol1->tabText(i) + "]");
            }
            result_.ms_of["[pages]"] += pages_took.elapsed();
        }
        replace_notifier(kept_notifier);
        desktop_url_opener = kept_opener;
        return result_;
    }

private:
    bool skipped(const QString& name) const {
        return skipped_commands().contains(name) || options_.also_skipped.contains(name);
    }

    void walk_module(QWidget* sheet, const QString& path) {
        std::set<QObject*> clicked;
        // Turning to a page may tell something in a message box (on 双色球 a
        // kill-number panel with no formulas, or 断组 that only a digit game
        // has): outside a command, whatever opens modally is walked and
        // closed as a command's would be.
        QTimer page_turns;
        bool answering = false;
        page_turns.setInterval(5);
        QObject::connect(&page_turns, &QTimer::timeout, [&] {
            if (clicking_ > 0 || answering) return;
            QWidget* m = QApplication::activeModalWidget();
            if (m == nullptr) return;
            answering = true;
            static const bool trace = std::getenv("LUVARO_WALK_TRACE") != nullptr;
            if (trace) {
                const auto* box = qobject_cast<QMessageBox*>(m);
                std::fprintf(stderr, "walk: %s > [turning to a page]: [%s] %s\n", path.toUtf8().constData(),
                             title_of(m).toUtf8().constData(), box ? box->text().toUtf8().constData() : "");
            }
            QPointer<QWidget> still(m);
            walk_window(m, path + " > [turning to a page]", 0);
            if (still != nullptr && still->isVisible()) dismiss(still, path + " > [turning to a page]");
            answering = false;
        });
        page_turns.start();
        const command_told turning(options_, path + " > [its pages]");
        visit_pages(sheet, [&](const QString& where) {
            show_place({walk_stop::kind::module_page, &main_, sheet, path, where, {}, {}});
            if (!options_.module_commands) return;
            for (const QPointer<QAbstractButton>& b : buttons_of(sheet)) {
                if (b == nullptr || !b->isVisible() || !b->isEnabled() || !clicked.insert(b.data()).second) continue;
                if (skipped(b->objectName())) continue;
                const QString here = path + (where.isEmpty() ? "" : " | " + where) + " > " + caption_of(b);
                click(here, [b] {
                    if (b != nullptr) b->click();
                }, 0);
                back_to(sheet);
            }
        });
        if (!options_.module_commands) return;
        std::vector<QPointer<QAction>> actions;
        std::set<QMenu*> seen;
        {
            const own_piece own(options_);
            for (QMenu* m : sheet->findChildren<QMenu*>()) collect_actions(m, actions, seen);
        }
        for (const QPointer<QAction>& a : actions) {
            if (a == nullptr || !a->isEnabled() || skipped(a->objectName())) continue;
            click(path + " > " + caption_of(a), [a] {
                if (a != nullptr) a->trigger();
            }, 0);
            back_to(sheet);
        }
    }

    void back_to(QWidget* sheet) {
        if (main_.pagecontrol1->indexOf(sheet) >= 0 && main_.pagecontrol1->currentWidget() != sheet) {
            main_.pagecontrol1->setCurrentWidget(sheet);
            QApplication::processEvents();
        }
    }

    void show_place(walk_stop stop) {
        ++result_.places;
        stop.root = root_;
        stop.parts = parts_.parts;
        stop.my_parts = parts_.mine;
        stop.run = [this, from = stop.place()](const QString& caption, const std::function<void()>& fn) {
            QElapsedTimer took;
            took.start();
            click(from + " > " + caption, fn, 1);
            // the commands this place's visit runs are not the opening command's time
            for (const std::shared_ptr<click_state>& s : running_)
                s->deadline = QDeadlineTimer(s->deadline.remainingTime() + took.elapsed());
        };
        const ::testing::ScopedTrace trace(__FILE__, __LINE__, stop.place().toStdString());
        const own_piece own(options_);
        visit_(stop);
    }

    // Visits w page by page; a dialog opened directly by a command has its
    // own buttons clicked once.
    void walk_window(QWidget* w, const QString& path, int depth) {
        ++result_.windows;
        const QString title = title_of(w);
        result_.window_titles.insert(title);
        const QString here = path + " > [" + title + "]";
        const walk_stop::kind kind = kind_of(w);
        QPointer<QWidget> guard(w);
        visit_pages(w, [&](const QString& where) {
            if (guard != nullptr) show_place({kind, w, w, here, where, {}, {}});
        });
        if (guard == nullptr || depth > 0 || is_wait_window(w)) return;
        if (kind != walk_stop::kind::dialog && kind != walk_stop::kind::window) return;
        const QString key = QString::fromLatin1(w->metaObject()->className()) + "/" + title;
        if (!expanded_.insert(key).second) return;
        for (const QPointer<QAbstractButton>& b : buttons_of(w)) {
            if (guard == nullptr || !w->isVisible()) break;
            if (b == nullptr || !b->isVisible() || !b->isEnabled() || closes_its_dialog(b)) continue;
            if (skipped(b->objectName())) continue;
            click(here + " > " + caption_of(b), [b] {
                if (b != nullptr) b->click();
            }, depth + 1);
        }
    }

    // A wait window, the runner's or a progress dialog: 取消 asks the work to
    // stop, and the window rightly stays up until the work has returned.
    static bool is_wait_window(const QWidget* w) {
        return qobject_cast<const Tf_formwait*>(w) != nullptr || qobject_cast<const QProgressDialog*>(w) != nullptr;
    }

    // Closes a window the walk opened without accepting anything: first with
    // Esc where the walk asks for it, then as each kind is closed; a wait
    // window is stopped once and waited for.
    void dismiss(QWidget* w, const QString& path = QString()) {
        if (options_.escape_leaves && !is_wait_window(w) && leave_with_escape(w, path)) return;
        if (w == nullptr || !w->isVisible()) return;
        if (auto* wait = qobject_cast<Tf_formwait*>(w)) {
            if (wait->b_stop != nullptr && wait->b_stop->isVisible()) wait->b_stop->click();
            return;
        }
        if (auto* progress = qobject_cast<QProgressDialog*>(w)) {
            if (!progress->wasCanceled()) progress->cancel();
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            QAbstractButton* answer = box->escapeButton();
            for (QAbstractButton* b : box->buttons()) {
                const auto role = box->buttonRole(b);
                if (answer == nullptr && (role == QMessageBox::NoRole || role == QMessageBox::RejectRole)) answer = b;
            }
            if (answer != nullptr)
                answer->click();
            else
                box->reject();
            return;
        }
        if (auto* d = qobject_cast<QDialog*>(w)) {
            d->reject();
            return;
        }
        w->close();
    }

    // Presses Esc in w where its focus stands, as a player would; whether w
    // is gone. A window a press opens (a question) is answered as the walk
    // answers any.
    bool leave_with_escape(QWidget* w, const QString& path) {
        QPointer<QWidget> window(w);
        const std::string kind = [w] {
            switch (kind_of(w)) {
                case walk_stop::kind::message_box: return "message box";
                case walk_stop::kind::file_dialog: return "file dialog";
                case walk_stop::kind::dialog: return "dialog";
                default: return "window";
            }
        }();
        const QString title = title_of(w);
        // only a window the press opened is answered: the one below the window left is not
        const std::vector<QPointer<QWidget>> before = visible_windows();
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (m == nullptr || m == window || std::find(before.begin(), before.end(), m) != before.end()) return;
            dismiss(m, path + " > [" + title + "] > Esc");
        });
        answer.start();
        for (int press = 0; press < 3 && window != nullptr && window->isVisible(); ++press) {
            QWidget* focus = window->focusWidget();
            QWidget* target = focus != nullptr && focus->isVisible() ? focus : window.data();
            QTest::keyClick(target, Qt::Key_Escape);
            QApplication::processEvents();
        }
        answer.stop();
        if (window == nullptr || !window->isVisible()) {
            ++result_.escaped[kind];
            return true;
        }
        const QString where = path + " > [" + title + "]";
        result_.escape_stays.push_back(where);
        ADD_FAILURE() << where.toStdString() << ": the " << kind << " stays after Esc";
        return false;
    }

    struct click_state {
        bool returned = false;
        bool busy = false;
        bool late = false;
        QPointer<QWidget> modal_before;
        // how often each modal window was dismissed; a window made at the
        // address of one that is gone (message boxes one after another) is new
        struct seen_modal {
            QPointer<QWidget> window;
            int times = 0;
        };
        std::map<QWidget*, seen_modal> dismissed;
        QDeadlineTimer deadline;
        QString path;
        int depth = 0;
    };

    // What the poller does with a modal window that opened during a click.
    void take_modal(const std::shared_ptr<click_state>& s, QWidget* m) {
        click_state::seen_modal& seen = s->dismissed[m];
        if (seen.window == nullptr) seen = {m, 0};
        int& times = seen.times;
        if (times == 0) walk_window(m, s->path, s->depth);
        ++times;
        if (times > 20 && !is_wait_window(m)) {
            ADD_FAILURE() << s->path.toStdString() << ": " << describe_modal(m) << " does not close when cancelled";
            force_close_modal(m);
            return;
        }
        if (QPointer<QWidget> still(m); still != nullptr && m->isVisible()) dismiss(m, s->path);
    }

    void poll(const std::shared_ptr<click_state>& s) {
        if (s->returned) return;
        if (!s->busy) {
            s->busy = true;
            std::optional<own_piece> own(std::in_place, options_);
            if (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr && choosing_from_a_menu == 0) popup->close();
            QWidget* m = QApplication::activeModalWidget();
            own.reset();
            if (m != nullptr && m != s->modal_before) take_modal(s, m);
            if (s->deadline.hasExpired() && !s->late) {
                s->late = true;
                ADD_FAILURE() << s->path.toStdString() << ": the command did not end within "
                              << options_.click_deadline_ms << " ms"
                              << (m != nullptr ? ", " + describe_modal(m) + " open" : std::string());
                // a dialog the command waits on is closed, so that the walk goes on
                if (m != nullptr && m != s->modal_before) force_close_modal(m);
            }
            s->busy = false;
        }
        QTimer::singleShot(5, [this, s] {
            if (!s->returned) poll(s);
        });
    }

    // Runs one command and walks and closes what it opens.
    void click(const QString& path, const std::function<void()>& fn, int depth) {
        const command_told told(options_, path);
        ++result_.clicks;
        ++clicking_;
        const std::shared_ptr<void> done(nullptr, [this](void*) { --clicking_; });
        // LUVARO_WALK_TRACE set: each command on the standard error as it starts, to find one that hangs
        static const bool trace = std::getenv("LUVARO_WALK_TRACE") != nullptr;
        if (trace) std::fprintf(stderr, "walk: %s\n", path.toUtf8().constData());
        auto s = std::make_shared<click_state>();
        s->modal_before = QApplication::activeModalWidget();
        s->deadline = QDeadlineTimer(options_.click_deadline_ms);
        s->path = path;
        s->depth = depth;
        std::vector<QPointer<QWidget>> before;
        {
            const own_piece own(options_);
            before = visible_windows();
        }
        running_.push_back(s);
        const std::shared_ptr<void> ran(nullptr, [this](void*) { running_.pop_back(); });
        QTimer::singleShot(0, [this, s] {
            if (!s->returned) poll(s);
        });
        QElapsedTimer took;
        took.start();
        fn();
        QApplication::processEvents();
        s->returned = true;
        // a dialog opened without waiting for its answer, a new window
        for (int round = 0; round < 20; ++round) {
            QWidget* m = QApplication::activeModalWidget();
            if (m == nullptr || m == s->modal_before) break;
            take_modal(s, m);
            QApplication::processEvents();
        }
        std::vector<QPointer<QWidget>> after;
        {
            const own_piece own(options_);
            after = visible_windows();
        }
        for (const QPointer<QWidget>& w : after) {
            if (w == nullptr || !w->isVisible()) continue;
            if (std::find(before.begin(), before.end(), w) != before.end()) continue;
            walk_window(w, path, depth);
            if (options_.keep_modeless && w != nullptr && w->isVisible() && !w->isModal() &&
                w->windowModality() == Qt::NonModal) {
                result_.kept_open.emplace_back(path + " > [" + title_of(w) + "]", w);
                continue;
            }
            if (w != nullptr && w->isVisible()) dismiss(w, path);
            QApplication::processEvents();
            if (w != nullptr && w->isVisible()) {
                ADD_FAILURE() << path.toStdString() << ": " << describe_modal(w) << " does not close";
                force_close_modal(w);
            }
        }
        if (took.elapsed() > 2000) result_.slow.push_back(path + QString(": %1 ms").arg(took.elapsed()));
    }

    // A piece of the walk's own work, told to options_.own_work while it lives.
    class own_piece {
    public:
        explicit own_piece(const walk_options& o) : o_(o) {
            if (o_.own_work) o_.own_work(true);
        }
        ~own_piece() {
            if (o_.own_work) o_.own_work(false);
        }
        own_piece(const own_piece&) = delete;
        own_piece& operator=(const own_piece&) = delete;

    private:
        const walk_options& o_;
    };
    // A command of the walk's, told to options_.command while it lives.
    class command_told {
    public:
        command_told(const walk_options& o, const QString& path) : o_(o), path_(path) {
            if (o_.command) o_.command(path_, true);
        }
        ~command_told() {
            if (o_.command) o_.command(path_, false);
        }
        command_told(const command_told&) = delete;
        command_told& operator=(const command_told&) = delete;

    private:
        const walk_options& o_;
        QString path_;
    };
    std::vector<QPointer<QAbstractButton>> buttons_of(QWidget* root) const {
        const own_piece own(options_);
        return clickable_buttons(root);
    }

    Tf_main& main_;
    const std::function<void(const walk_stop&)>& visit_;
    walk_options options_;
    walk_result result_;
    std::set<QWidget*> walked_sheets_;
    std::set<QString> expanded_;
    int clicking_ = 0;  // commands running (they answer their own windows)
    std::vector<std::shared_ptr<click_state>> running_;  // the commands running, outermost first
    QString root_;                                        // the menu command being walked
    std::map<std::string, dealt_command> deal_;           // with shards: how each menu command is dealt
    std::set<QString> dealt_captions_;                    // with shards: the captions of the commands dealt
    dealt_command parts_{1, {0}};                         // the parts of the command being walked this share has
    dealt_command dealt_of(const std::string& name) const {
        const auto it = deal_.find(name);
        return it != deal_.end() ? it->second : dealt_command{1, {0}};
    }
};

}  // namespace walk_detail

inline walk_result walk_windows(Tf_main& main, const std::function<void(const walk_stop&)>& visit,
                                const walk_options& options = {}) {
    walk_detail::walker w(main, visit, options);
    return w.run();
}

}  // namespace luvaro::test
