#pragma once
// Bad input changes no result unseen, over every window the crawler reaches:
//
//   bad_input_result walk_bad_input(Tf_main& main, folder, options)
//
// The boxes are found in the windows as they show, not in a list: every
// place the crawler shows (module pages, dialogs, the tool windows their
// commands open) is searched for what a player can type into: line boxes,
// editable combos, spin boxes, memos that are not read-only and the cells of
// editable tables (typed through their editors). A box the walk cannot type
// into fails, unless options.excluded names it with its reason.
//
// Every key is kept or told: into every box the walk types, key by key,
// "-3", "1.5", one past its declared maximum, "99999999999" and full-width
// digits, and pastes a line break and 2 MB of text. After the typing and
// after each command, the box must show exactly what was typed, or be
// marked, or a message told since the typing must name the box (its caption)
// or quote the text: a box that drops or changes a key unseen fails, naming
// the box, the text and the place.
//
// Every paste path is tried: the line break and the 2 MB text are pasted
// into each box once more by each way a player pastes (Ctrl+V, Shift+Insert,
// the box's menu 粘贴, X11's selection under the middle button where the
// platform has one, a drop), the box emptied first: the box must then hold
// the whole text, or be marked, or a message must name it, and the window
// must answer in time (below). A path the platform or the box lacks is
// counted, not failed.
//
// A paste with nothing copied is tried by every path too, into each box as it
// stands: the clipboard and X11's selection owned by no program (on a display
// that is what a player meets once the program that copied has ended), a drop
// that brings no text. The box must keep what it held, nothing must be told,
// and the window must answer.
//
// Every window the walk closes is first left with Esc (window_walk's
// escape_leaves): a window that stays fails.
//
// Then, with each value the box's reader cannot take (a value past the
// range, a text that is no number where numbers belong, the paste where it
// was held), every command of the place is pressed: Enter in the box and
// each button but the ones that only close the window. A command that
// neither marks the box nor tells anything must leave every result as the
// box's own text leaves it: the texts of the window (counts, reports, lists)
// and the files below folder. A changed result is checked once more with the
// box's own text, so that a result that drifts by itself is no fault. A value
// standing in a file after a command that ended its dialog (or after the
// exit save) fails the same way.
//
// A command reads every box at the moment it runs: into each number box the
// walk types another number its range takes, without Enter, and presses each
// command; the results must be those the same command gives after Enter.
//
// The window answers: a typing or a command after which the window thread
// worked more than options.answer_ms between two of its events fails (its
// own processor time, so that a loaded machine is no fault; a wait counts by
// the clock past ten times that). The program must
// live through every command (a command that raises fails the walk where it
// is delivered).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <cctype>
#include <ctime>
#include <time.h>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/ui/tf_main.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/number_box.h"
#include "shell/game_switch.h"
#include "support/test_support.h"
#include "support/ui/paste_paths.h"
#include "support/ui/window_walk.h"

namespace luvaro::test {

struct bad_input_options {
    // the crawler's options (menu items to walk, commands it skips besides its own table, a share of the walk)
    walk_options walk;
    // Faults being repaired elsewhere, by the object names of the box's window
    // and of the box, and the input ("*": every input): written out, not failed.
    std::set<std::tuple<QString, QString, QString>> under_repair;
    // Boxes the walk does not type into, by the object name of the box's
    // window (its class name where it has none; or its title) and of the box
    // ("*": every box of that window), each with its reason.
    std::map<std::pair<QString, QString>, const char*> excluded;
    // How long the window may be kept from its events by one typing or command.
    int answer_ms = 1000;
};

struct bad_input_result {
    int boxes = 0;        // boxes tried, each in each place it shows
    int inputs = 0;       // bad values typed into them
    int commands = 0;     // commands of the places pressed with them, Enter in a box counted once a place
    int tries = 0;        // a value typed and a command run
    int unseen = 0;       // tries after which the box was unmarked and nothing told
    int typed = 0;        // texts typed or pasted into a box and checked as shown or told
    // pastes by each path (keys, menu, selection, drop) checked as shown whole
    // or told, by the path's name; a path the platform or box does not have, by
    // the count of boxes it could not reach
    std::map<std::string, int> pasted;
    std::map<std::string, int> paste_unreached;
    // pastes with nothing copied by each path (the box left as it was, nothing
    // told), and the boxes a path did not reach, by the path's name
    std::map<std::string, int> pasted_nothing;
    std::map<std::string, int> nothing_unreached;
    // the windows left with Esc, by kind; those that stayed fail
    std::map<std::string, int> escaped;
    int presses = 0;      // commands pressed in all, the walk's checks of the results included
    int walks = 0;
    int places = 0;
    // boxes found, each once a place, by kind: line, memo, combo, spin, cell
    std::map<std::string, int> kinds;
    int tool_windows = 0;  // windows other than module pages in which boxes were found
    std::map<std::string, std::string> excluded;  // the excluded boxes met, with their reasons
    std::vector<std::string> under_repair;        // the faults found that are being repaired
    std::map<std::string, qint64> ms_of;          // the clock's milliseconds each menu command's walk took
};

namespace bad_input_detail {

// Readers for which "abc" is good input: what they take is any text.
inline bool takes_any_text(const QString& reader) {
    // the names the player gives to what he makes
    static const QStringList names = {"指标名称", "计划名称", "方案名称", "公式名称", "图表名称", "玩法名称", "指标组合名称"};
    static const QStringList kinds = {
        "自由文本",  // free text, by its declaration
        "网址",      // an address, checked when it is fetched
        "公式片段",  // a fragment of a formula, checked with the formula it makes
        "位置替换的文字列表",  // the words shown in place of the positions
    };
    if (names.contains(reader)) return true;
    for (const QString& k : kinds)
        if (reader.startsWith(k)) return true;
    return false;
}

// The commands that take what was typed, by words of their caption.
inline bool takes_typed_input(const QString& caption) {
    static const QStringList words = {"确定", "确认", "添加", "增加", "修改", "保存", "应用",
                                      "更新", "开始", "计算", "统计", "刷新", "执行", "跳转"};
    for (const QString& w : words)
        if (caption.contains(w)) return true;
    return false;
}

inline QLineEdit* text_part(QWidget* box) {
    if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit;
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box)) return spin->findChild<QLineEdit*>();
    return nullptr;
}

// The bad values for a box of that declaration: none for a box of any text.
inline QStringList bad_inputs(const QString& domain) {
    static const QRegularExpression range(QStringLiteral("^(整数|数值) (-?\\d+)\\.\\.(-?\\d+)$"));
    const auto m = range.match(domain);
    if (!m.hasMatch()) {
        if (takes_any_text(domain)) return {};
        // readers of issues and of numbers of the game: a run of digits longer than any issue or bet
        static const QStringList numbers = {"期号", "期号或“未开奖期”", "号码组", "开奖号码", "特别号码", "预测号码", "断组号码"};
        if (numbers.contains(domain)) return {"abc", "99999999999"};
        // a formula: also a number run into letters, which is no number and no name
        if (domain == "公式") return {"abc", "6abc"};
        return {"abc"};
    }
    QStringList out = {"99999999999"};
    const qint64 hi = m.captured(3).toLongLong();
    const qint64 lo = m.captured(2).toLongLong();
    // one past the range: above it, or below it where the top is as high as a number goes
    const QString past = hi < 99999999999LL ? QString::number(hi + 1) : QString::number(lo - 1);
    if (!out.contains(past)) out << past;
    return out;
}

// The texts every box gets, typed key by key or pasted: a sign, a fraction,
// one past its declared maximum, a number past 32 bits, a line break and
// 2 MB. The last two are pasted (no key makes them in a line).
inline const QString& big_paste() {
    static const QString text = [] {
        QString t;
        while (t.size() < 2 * 1024 * 1024) t += QStringLiteral("z_num1+12 ");
        return t;
    }();
    return text;
}
inline const QString line_break_text() { return QStringLiteral("12\n34"); }
inline const QString full_width_digits() { return QStringLiteral("\uFF11\uFF12\uFF13"); }
inline QStringList typed_texts(const QString& domain) {
    QStringList out = {"-3", "1.5"};
    static const QRegularExpression range(QStringLiteral("^(整数|数值) (-?\\d+)\\.\\.(-?\\d+)$"));
    if (const auto m = range.match(domain); m.hasMatch() && m.captured(3).toLongLong() < 99999999999LL)
        out << QString::number(m.captured(3).toLongLong() + 1);
    out << "99999999999" << full_width_digits() << line_break_text() << big_paste();
    return out;
}
inline bool pasted(const QString& text) { return text.contains(QLatin1Char('\n')) || text.size() > 100; }
// A whole number the declared range takes: typed, it may stand in a file.
inline bool taken_by_range(const QString& domain, const QString& text) {
    static const QRegularExpression range(QStringLiteral("^(整数|数值) (-?\\d+)\\.\\.(-?\\d+)$"));
    const auto m = range.match(domain);
    if (!m.hasMatch()) return true;  // a text reader: judged by what it shows and tells only
    bool whole = false;
    const qlonglong v = text.toLongLong(&whole);
    return whole && v >= m.captured(2).toLongLong() && v <= m.captured(3).toLongLong();
}

// Whether a message names the box: its caption, or the text typed in it quoted.
inline bool names_box(const QString& message, const QString& caption, const QString& typed) {
    if (!caption.isEmpty() && message.contains(caption)) return true;
    const QString t = typed.trimmed();
    return !t.isEmpty() && t.size() <= 60 && message.contains(QStringLiteral("“") + t);
}

// A box the player can type into, as the walk finds it in a place.
struct found_box {
    enum class kind { line, memo, combo, spin, cell };
    kind what = kind::line;
    QPointer<QWidget> widget;    // the box; for a cell its table
    QPersistentModelIndex cell;  // for a cell: the first editable one of its column
    QString name;                // the box's object name; for a cell the table's and its column's
    QString caption;             // what a message names it by
};

inline const char* kind_name(found_box::kind k) {
    switch (k) {
        case found_box::kind::line: return "line";
        case found_box::kind::memo: return "memo";
        case found_box::kind::combo: return "combo";
        case found_box::kind::spin: return "spin";
        case found_box::kind::cell: return "cell";
    }
    return "?";
}

inline bool memo_editable(const QWidget* w) {
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(w)) return !m->isReadOnly();
    if (const auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    return false;
}

// The boxes of a place the player can type into, from the window tree.
inline std::vector<found_box> typed_boxes(QWidget* place, QWidget* window) {
    std::vector<found_box> out;
    for (QWidget* w : place->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled()) continue;
        const QString name = w->objectName().isEmpty() ? widget_path(w, window) : w->objectName();
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // a composite's own edit line is the composite's business
            if (edit->isReadOnly() || fit_detail::inside_composite(edit, window)) continue;
            if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) || qobject_cast<QComboBox*>(edit->parentWidget()))
                continue;
            out.push_back({found_box::kind::line, w, {}, name, box_caption(w)});
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            QLineEdit* edit = spin->findChild<QLineEdit*>();
            // an edit line the player cannot see (an up-down's hidden number) takes no typing
            if (spin->isReadOnly() || edit == nullptr || !edit->isVisible() || fit_detail::inside_composite(spin, window))
                continue;
            out.push_back({found_box::kind::spin, w, {}, name, box_caption(w)});
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (!combo->isEditable() || fit_detail::inside_composite(combo, window)) continue;
            out.push_back({found_box::kind::combo, w, {}, name, box_caption(w)});
        } else if (memo_editable(w)) {
            if (fit_detail::inside_composite(w, window)) continue;
            out.push_back({found_box::kind::memo, w, {}, name, box_caption(w)});
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (memo_editable(w) || fit_detail::inside_composite(view, window) || view->model() == nullptr) continue;
            if (view->editTriggers() == QAbstractItemView::NoEditTriggers) continue;
            QAbstractItemModel* model = view->model();
            const QModelIndex root = view->rootIndex();
            const int rows = std::min(model->rowCount(root), 200);
            for (int c = 0; c < model->columnCount(root); ++c) {
                if (auto* table = qobject_cast<QTableView*>(view); table != nullptr && table->isColumnHidden(c)) continue;
                for (int r = 0; r < rows; ++r) {
                    const QModelIndex i = model->index(r, c, root);
                    if (!(model->flags(i) & Qt::ItemIsEditable) || !(model->flags(i) & Qt::ItemIsEnabled)) continue;
                    QString header = model->headerData(c, Qt::Horizontal).toString().simplified();
                    if (header.isEmpty()) header = QString::number(c + 1);
                    out.push_back({found_box::kind::cell, w, QPersistentModelIndex(i), name + "[" + header + "]", header});
                    break;
                }
            }
        }
    }
    return out;
}

inline QString text_of(const found_box& b) {
    if (b.widget == nullptr) return QString();
    if (b.what == found_box::kind::cell) return b.cell.isValid() ? b.cell.data(Qt::EditRole).toString() : QString();
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(b.widget)) return m->toPlainText();
    if (const auto* t = qobject_cast<const QTextEdit*>(b.widget)) return t->toPlainText();
    QLineEdit* e = text_part(b.widget);
    return e != nullptr ? e->text() : QString();
}

// Puts a text back as it stood: no typing of the player's.
inline void put_text(const found_box& b, const QString& text) {
    if (b.widget == nullptr) return;
    if (b.what == found_box::kind::cell) {
        if (b.cell.isValid() && b.cell.data(Qt::EditRole).toString() != text)
            const_cast<QAbstractItemModel*>(b.cell.model())->setData(b.cell, text, Qt::EditRole);
        return;
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(b.widget.data())) {
        if (m->toPlainText() != text) m->setPlainText(text);
        return;
    }
    if (auto* t = qobject_cast<QTextEdit*>(b.widget.data())) {
        if (t->toPlainText() != text) t->setPlainText(text);
        return;
    }
    if (QLineEdit* e = text_part(b.widget); e != nullptr && e->text() != text) e->setText(text);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(b.widget.data())) spin->interpretText();
}

// Keys typed one by one, as a keyboard would; a character no key of
// QTest's table makes (a full-width digit) comes as the text of a key.
inline void type_keys(QWidget* target, const QString& text) {
    for (const QChar ch : text) {
        // between keys the window has its events, as between a player's keys
        QApplication::processEvents();
        if (ch.unicode() < 0x80) {
            QTest::keyClick(target, ch.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

// The editor a table opened for its current cell.
inline QWidget* open_editor(QAbstractItemView* view) {
    QWidget* editor = nullptr;
    for (QWidget* w : view->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && (text_part(w) != nullptr || memo_editable(w))) editor = w;
    return editor;
}

// Types (or pastes) a text over what the box holds, as a player would: a
// memo and a cell take a paste through the clipboard; a cell's editor is
// opened, typed into and closed with Enter. False when the box could not be
// typed into.
inline bool type_into(const found_box& b, const QString& what) {
    if (b.widget == nullptr) return true;
    QWidget* target = nullptr;
    if (b.what == found_box::kind::cell) {
        auto* view = qobject_cast<QAbstractItemView*>(b.widget.data());
        if (!b.cell.isValid()) return false;
        view->setFocus();
        view->setCurrentIndex(b.cell);
        view->edit(b.cell);
        QApplication::processEvents();
        QWidget* editor = open_editor(view);
        if (editor == nullptr) return false;
        target = editor;
    } else {
        target = b.widget;
    }
    if (memo_editable(target)) {
        target->setFocus();
        if (auto* m = qobject_cast<QPlainTextEdit*>(target)) m->selectAll();
        if (auto* t = qobject_cast<QTextEdit*>(target)) t->selectAll();
        if (pasted(what)) {
            QGuiApplication::clipboard()->setText(what);
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClick(target, Qt::Key_Delete);
            type_keys(target, what);
        }
        return true;
    }
    QLineEdit* edit = text_part(target);
    if (edit == nullptr) return false;
    edit->setFocus();
    edit->selectAll();
    if (pasted(what)) {
        edit->insert(what);
    } else {
        edit->del();
        type_keys(edit, what);
    }
    if (b.what == found_box::kind::cell) {
        // Enter in the editor hands the text to the table and closes the editor
        if (QWidget* editor = open_editor(qobject_cast<QAbstractItemView*>(b.widget.data())))
            QTest::keyClick(text_part(editor) != nullptr ? static_cast<QWidget*>(text_part(editor)) : editor, Qt::Key_Return);
    }
    return true;
}

// Pastes a text into the box by one path, as a player would: the box (a
// cell's editor, opened first and closed with Enter after) emptied, then the
// paste. What came of it: pasted, the box took no typing (no editor), or
// the path does not reach it (no selection on this platform, no 粘贴 in its menu).
enum class paste_outcome { pasted, not_typed, no_path };
inline paste_outcome paste_into(const found_box& b, const QString& what, paste_path path) {
    if (b.widget == nullptr) return paste_outcome::pasted;
    if (!paste_path_available(path)) return paste_outcome::no_path;
    QWidget* target = b.widget;
    if (b.what == found_box::kind::cell) {
        auto* view = qobject_cast<QAbstractItemView*>(b.widget.data());
        if (!b.cell.isValid()) return paste_outcome::not_typed;
        view->setFocus();
        view->setCurrentIndex(b.cell);
        view->edit(b.cell);
        QApplication::processEvents();
        target = open_editor(view);
        if (target == nullptr) return paste_outcome::not_typed;
    }
    QWidget* box = target;
    if (auto* m = qobject_cast<QPlainTextEdit*>(target)) {
        m->setFocus();
        m->clear();
    } else if (auto* t = qobject_cast<QTextEdit*>(target)) {
        t->setFocus();
        t->clear();
    } else if (QLineEdit* e = text_part(target)) {
        e->setFocus();
        e->clear();
        box = e;
    } else {
        return paste_outcome::not_typed;
    }
    const bool reached = paste_by(box, what, path);
    if (b.what == found_box::kind::cell) {
        if (QWidget* editor = open_editor(qobject_cast<QAbstractItemView*>(b.widget.data())))
            QTest::keyClick(text_part(editor) != nullptr ? static_cast<QWidget*>(text_part(editor)) : editor, Qt::Key_Return);
    }
    return reached ? paste_outcome::pasted : paste_outcome::no_path;
}

// Pastes by one path with nothing copied (the clipboard and X11's selection
// owned by no program, a drop with no text) into the box as it stands (a
// cell's editor opened first and closed with Enter after).
inline paste_outcome paste_nothing_into(const found_box& b, paste_path path) {
    if (b.widget == nullptr) return paste_outcome::pasted;
    if (!paste_path_available(path)) return paste_outcome::no_path;
    QWidget* target = b.widget;
    if (b.what == found_box::kind::cell) {
        auto* view = qobject_cast<QAbstractItemView*>(b.widget.data());
        if (!b.cell.isValid()) return paste_outcome::not_typed;
        view->setFocus();
        view->setCurrentIndex(b.cell);
        view->edit(b.cell);
        QApplication::processEvents();
        target = open_editor(view);
        if (target == nullptr) return paste_outcome::not_typed;
    }
    QWidget* box = target;
    if (memo_editable(target)) {
        target->setFocus();
    } else if (QLineEdit* e = text_part(target)) {
        e->setFocus();
        box = e;
    } else {
        return paste_outcome::not_typed;
    }
    const bool reached = paste_nothing_by(box, path);
    if (b.what == found_box::kind::cell) {
        if (QWidget* editor = open_editor(qobject_cast<QAbstractItemView*>(b.widget.data())))
            QTest::keyClick(text_part(editor) != nullptr ? static_cast<QWidget*>(text_part(editor)) : editor, Qt::Key_Return);
    }
    return reached ? paste_outcome::pasted : paste_outcome::no_path;
}

// What a place shows as results: the texts of its labels, read-only text
// boxes, lists and tables and chosen items, the boxes typed into left out.
inline QString shown_results(QWidget* place, QWidget* window, const QWidget* typed_in) {
    QString out;
    for (QWidget* w : place->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible() || w == typed_in) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            out += l->text() + QChar(0x1F);
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w); m != nullptr && m->isReadOnly()) {
            out += m->toPlainText() + QChar(0x1F);
        } else if (auto* t = qobject_cast<QTextEdit*>(w); t != nullptr && t->isReadOnly()) {
            out += t->toPlainText() + QChar(0x1F);
        } else if (auto* c = qobject_cast<QComboBox*>(w); c != nullptr && !c->isEditable()) {
            out += c->currentText() + QChar(0x1F);
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w); v != nullptr && v->model() != nullptr &&
                                                                  !fit_detail::inside_composite(v, window)) {
            const QAbstractItemModel* model = v->model();
            const QModelIndex root = v->rootIndex();
            const int rows = model->rowCount(root);
            const int columns = std::min(model->columnCount(root), 20);
            out += QString::number(rows) + QChar(0x1E);
            for (int r = 0; r < std::min(rows, 100); ++r)
                for (int c = 0; c < columns; ++c)
                    out += model->index(r, c, root).data(Qt::DisplayRole).toString() + QChar(0x1F);
        }
    }
    return out;
}

// The radio buttons that put the box's group in the mode that reads the box:
// of each set of radio buttons in the box's nearest group box, the one on the
// box's row or the nearest above it (指标报警 and 值遗漏 for the 期数 of 值遗漏).
inline std::vector<QPointer<QRadioButton>> mode_of(QWidget* box) {
    std::vector<QPointer<QRadioButton>> out;
    QWidget* group = box->parentWidget();
    while (group != nullptr && qobject_cast<QGroupBox*>(group) == nullptr && !group->isWindow())
        group = group->parentWidget();
    if (group == nullptr || qobject_cast<QGroupBox*>(group) == nullptr) return out;
    const int box_y = box->mapTo(group, box->rect().center()).y();
    std::map<QObject*, QRadioButton*> chosen;  // set (its button group, else its parent) -> button
    for (QRadioButton* r : group->findChildren<QRadioButton*>()) {
        if (!r->isVisible() || !r->isEnabled()) continue;
        QObject* set = r->group() != nullptr ? static_cast<QObject*>(r->group()) : r->parentWidget();
        const int y = r->mapTo(group, r->rect().center()).y();
        QRadioButton*& best = chosen[set];
        const auto above = [&](QRadioButton* b) { return b->mapTo(group, b->rect().center()).y() <= box_y + 4; };
        if (best == nullptr || (above(r) && (!above(best) || y > best->mapTo(group, best->rect().center()).y())))
            best = r;
    }
    for (const auto& [set, r] : chosen) out.emplace_back(r);
    return out;
}

// Occurrences of value in bytes standing alone: not inside a longer number
// or word.
inline int occurrences(const std::string& bytes, const std::string& value) {
    const auto part_of_word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    int n = 0;
    for (std::size_t at = bytes.find(value); at != std::string::npos; at = bytes.find(value, at + 1)) {
        if (at > 0 && part_of_word(bytes[at - 1])) continue;
        const std::size_t end = at + value.size();
        if (end < bytes.size() && part_of_word(bytes[end])) continue;
        ++n;
    }
    return n;
}

// The files of the program folder, read again only when they changed.
class folder_watch {
public:
    explicit folder_watch(std::string folder) : folder_(std::move(folder)) { changed(); }
    struct change {
        std::string file;
        std::string before;
        std::string after;
    };
    std::vector<change> changed() {
        std::vector<change> out;
        std::set<std::string> present;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder_)) {
            if (!e.is_regular_file()) continue;
            const std::string name = std::filesystem::relative(e.path(), folder_).string();
            present.insert(name);
            const auto stamp = std::make_pair(e.last_write_time(), e.file_size());
            auto it = files_.find(name);
            if (it != files_.end() && it->second.stamp == stamp) continue;
            std::string bytes = test::file_bytes(e.path().string());
            const std::size_t hash = std::hash<std::string>{}(bytes);
            if (it == files_.end()) {
                out.push_back({name, {}, bytes});
                files_[name] = {stamp, std::move(bytes), hash};
            } else if (it->second.bytes != bytes) {
                out.push_back({name, it->second.bytes, bytes});
                it->second = {stamp, std::move(bytes), hash};
            } else {
                it->second.stamp = stamp;
            }
        }
        std::erase_if(files_, [&](const auto& f) { return !present.contains(f.first); });
        return out;
    }
    // The files as they stand, as one value to compare (after changed()).
    std::string state() const {
        std::string out;
        for (const auto& [name, f] : files_)
            out += name + ":" + std::to_string(f.hash) + ";";
        return out;
    }

private:
    struct seen_file {
        std::pair<std::filesystem::file_time_type, std::uintmax_t> stamp;
        std::string bytes;
        std::size_t hash = 0;
    };
    std::string folder_;
    std::map<std::string, seen_file> files_;
};

// One bad value typed and one command pressed that neither marked the box
// nor told anything.
struct unseen_try {
    QString box;
    QString window_name;  // the object names of the box's window and of the box
    QString box_name;
    QString input;
    QString command;
    QString place;
};



// Hands every message on to the notifier installed before, keeping its text:
// what a box's typing told is read whichever way the test shows messages.
class watching_notifier final : public notifier {
public:
    explicit watching_notifier(notifier* next) : next_(next) {}
    void show_message(const std::string& text, const std::string& caption) override {
        told.push_back(QString::fromStdString(text));
        next_->show_message(text, caption);
    }
    bool ask_yes_no(const std::string& text, const std::string& caption) override {
        told.push_back(QString::fromStdString(text));
        return next_->ask_yes_no(text, caption);
    }
    QStringList told;

private:
    notifier* next_;
};

}  // namespace bad_input_detail

inline bad_input_result walk_bad_input(Tf_main& main, const std::string& folder, const bad_input_options& options) {
    using namespace bad_input_detail;
    bad_input_result out;
    notifier* const before = installed_notifier();
    watching_notifier watch(before);
    replace_notifier(&watch);
    const std::shared_ptr<void> give_back_notifier(nullptr, [before](void*) { replace_notifier(before); });
    folder_watch files(folder);
    std::vector<unseen_try> unseen;
    // A file change is laid to the try just made, or to one that ended its
    // dialog (its command writes once the dialog's own loop has ended, before
    // the walk shows the next place); the exit save writes what any try left
    // in memory.
    std::vector<std::size_t> ended_dialog;
    std::vector<std::size_t> all_ended_dialog;
    std::set<std::pair<std::string, std::string>> faults_told;  // (file, value) already failed
    const auto under_repair = [&](const QString& window_name, const QString& box_name, const QString& input_id) {
        return options.under_repair.contains({window_name, box_name, input_id}) ||
               options.under_repair.contains({window_name, box_name, QStringLiteral("*")});
    };
    const auto report = [&](bool known, const std::string& text) {
        if (known)
            out.under_repair.push_back(text);
        else
            ADD_FAILURE() << text;
    };
    const auto lay_changes = [&](const std::vector<std::size_t>& suspects) {
        for (const folder_watch::change& c : files.changed()) {
            std::map<std::string, QStringList> found;  // value -> the tries that typed it
            std::map<std::string, bool> all_known;     // value -> whether each of them is under repair
            for (std::size_t i : suspects) {
                const unseen_try& t = unseen[i];
                const std::string value = t.input.toStdString();
                if (occurrences(c.after, value) <= occurrences(c.before, value)) continue;
                found[value] << t.box + ", then " + t.command + "\n    at " + t.place;
                const bool known = under_repair(t.window_name, t.box_name, t.input);
                all_known.try_emplace(value, true).first->second &= known;
            }
            for (const auto& [value, tries] : found) {
                if (!faults_told.insert({c.file, value}).second) continue;
                report(all_known[value], c.file + " now holds \"" + value +
                                             "\", typed where nothing marked the box and nothing was told:\n  " +
                                             tries.join("\n  ").toStdString());
            }
        }
    };
    // What the program writes at its exit, as a file change of this moment.
    const auto exit_save = [&] {
        try {
            save_game_on_exit();
        } catch (const error& e) {
            ADD_FAILURE() << "the exit save: " << e.what();
        }
    };
    const auto check_files = [&] {
        // what an accepted dialog handed its window in memory reaches a file at the exit
        if (!ended_dialog.empty()) exit_save();
        lay_changes(ended_dialog);
        ended_dialog.clear();
    };

    // The window answers: around each typing and command, the longest time
    // its thread worked between two of its events (its own processor time,
    // so that a loaded machine taking the processor away is no fault), or
    // was kept from them by the clock more than ten times as long (a wait).
    const auto thread_ms = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<qint64>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    QElapsedTimer since_tick;
    since_tick.start();
    qint64 cpu_at_tick = thread_ms();
    qint64 longest_gap = 0;
    const auto gap_now = [&] {
        const qint64 worked = thread_ms() - cpu_at_tick;
        const qint64 waited = since_tick.elapsed();
        return waited > 10 * options.answer_ms ? waited : std::min(worked, waited);
    };
    QTimer ticker;
    ticker.setInterval(20);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest_gap = std::max(longest_gap, gap_now());
        since_tick.restart();
        cpu_at_tick = thread_ms();
    });
    ticker.start();
    std::set<QString> slow_told;  // place, box, what: failed as slow once
    const auto timed = [&](const std::function<void()>& fn) {
        QApplication::processEvents();
        longest_gap = 0;
        since_tick.restart();
        cpu_at_tick = thread_ms();
        fn();
        return std::max(longest_gap, gap_now());
    };

    std::set<QString> done;                // tries made: place, box, input, command
    std::set<std::string> unfinished;      // menu commands leading to a place closed before its last try
    bool unfinished_page_turn = false;     // such a place reached from a page turned to
    bool in_command = false;
    QStringList told;                      // messages shown while a try's command ran
    std::set<QString> boxes_seen;
    std::set<QString> box_inputs_seen;
    std::set<QString> commands_seen;
    std::set<QString> typed_seen;   // place, box, text: typed and checked once
    std::set<QString> keys_failed;  // place, box, text: failed as not shown once
    std::set<QString> results_failed;  // place, box, text, command: failed as a changed result once
    std::set<QString> closing_commands;  // place, command: a command that ended its place
    std::set<QString> tool_windows;
    std::map<QString, std::string> box_kinds;  // place, box: its kind
    int typed_checks = 0;
    int tries = 0;
    int presses = 0;

    const auto visit = [&](const walk_stop& s) {
        if (in_command) {
            if (const auto* box = qobject_cast<QMessageBox*>(s.window)) told << box->text();
            return;
        }
        // a place of a dialog a try has just ended is no place: its command has not ended yet
        if (!s.window->isVisible()) return;
        check_files();
        if (s.what == walk_stop::kind::message_box || s.what == walk_stop::kind::file_dialog) return;
        QPointer<QWidget> window(s.window);
        // the modes the tries choose are given back when the place has been tried
        std::vector<QPointer<QRadioButton>> checked_before;
        for (QRadioButton* r : s.page->findChildren<QRadioButton*>())
            if (r->isChecked()) checked_before.emplace_back(r);
        const std::shared_ptr<void> give_back_modes(nullptr, [&](void*) {
            for (const QPointer<QRadioButton>& r : checked_before)
                if (r != nullptr && window != nullptr && window->isVisible() && !r->isChecked()) r->click();
        });
        // 修改 and the like act on the item chosen in a list: the first is chosen where none is
        for (QAbstractItemView* list : s.page->findChildren<QAbstractItemView*>()) {
            if (list->window() != s.window || !list->isVisible() || !list->isEnabled() || list->model() == nullptr) continue;
            if (list->currentIndex().isValid() || list->model()->rowCount() == 0) continue;
            if (qobject_cast<QComboBox*>(list->parentWidget()) != nullptr || fit_detail::inside_composite(list, s.window))
                continue;
            list->setCurrentIndex(list->model()->index(0, 0));
        }
        const QString window_name = s.window->objectName().isEmpty()
                                        ? QString::fromLatin1(s.window->metaObject()->className())
                                        : s.window->objectName();
        const QString place_key =
            QString::fromLatin1(s.window->metaObject()->className()) + "/" + s.window->windowTitle() + "|" + s.where;
        const auto place_gone = [&] {
            if (window != nullptr && window->isVisible()) return false;
            // a command ended the place: the rest when the walk opens it again
            if (s.root.isEmpty()) unfinished_page_turn = true;
            else unfinished.insert(s.root.toStdString());
            return true;
        };
        for (const found_box& box : typed_boxes(s.page, s.window)) {
            if (box.widget == nullptr) continue;
            auto ex = options.excluded.find({window_name, box.name});
            if (ex == options.excluded.end()) ex = options.excluded.find({s.window->windowTitle(), box.name});
            if (ex == options.excluded.end()) ex = options.excluded.find({window_name, QStringLiteral("*")});
            if (ex != options.excluded.end()) {
                out.excluded[(ex->first.first + "/" + box.name).toStdString()] = ex->second;
                continue;
            }
            // a command dealt in parts: the boxes of this share's parts
            if (!s.owns(place_key + "|" + box.name)) continue;
            const QString domain = box_domain(box.widget);
            const QString box_name = widget_path(box.widget) + (box.what == found_box::kind::cell ? "[" + box.caption + "]" : "") +
                                     " (" + (domain.isEmpty() ? QStringLiteral("无声明") : domain) + ")";
            const QString caption_of_box = box.caption;
            const bool can_enter = box.what != found_box::kind::memo && box.what != found_box::kind::cell;
            // the commands of the place: Enter in the box first, then every
            // button but those that only close the window
            std::vector<std::pair<QString, QPointer<QAbstractButton>>> commands;
            if (can_enter) commands.emplace_back("Enter", nullptr);
            for (const QPointer<QAbstractButton>& b : walk_detail::clickable_buttons(s.page)) {
                const QString plain = fit_detail::plain(b->text()).trimmed();
                if (walk_detail::closes_its_dialog(b) && !takes_typed_input(plain)) continue;
                if (skipped_commands().contains(b->objectName()) || options.walk.also_skipped.contains(b->objectName()))
                    continue;
                commands.emplace_back(walk_detail::caption_of(b), b);
            }
            const auto box_alive = [&] { return box.widget != nullptr && box.widget->isVisible(); };
            const auto marked = [&] { return box.widget != nullptr && !box_mark(box.widget).isEmpty(); };
            const auto press = [&](const QString& caption, const QPointer<QAbstractButton>& button, const QString& what) {
                ++presses;
                in_command = true;
                const qint64 gap = timed([&] {
                    s.run(caption + " with " + what + " in " + box.name, [&, button] {
                        if (button != nullptr) {
                            button->click();
                        } else if (QLineEdit* e = box.widget != nullptr ? text_part(box.widget) : nullptr) {
                            QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                            QApplication::sendEvent(e, &key);
                        }
                    });
                });
                in_command = false;
                if (gap > options.answer_ms && slow_told.insert(place_key + "|" + caption).second)
                    report(under_repair(window_name, box.name, QStringLiteral("*")),
                           (caption + " with " + what + " in " + box_name + ": the window did not answer for " +
                            QString::number(gap) + " ms\n    at " + s.place())
                               .toStdString());
            };
            // what the place shows and the files hold, after the changes were laid
            const auto results = [&] {
                lay_changes({});
                return (window != nullptr && window->isVisible() ? shown_results(s.page, s.window, box.widget) : QString()) +
                       QString::fromStdString(files.state());
            };
            const QString kept = text_of(box);
            // A paste with nothing copied, by every path, once a place: the box
            // keeps what it holds, nothing is told, and the window answers.
            for (const paste_path path : paste_paths()) {
                if (place_gone()) return;
                if (!box_alive()) break;
                const QString path_name = QString::fromUtf8(paste_path_name(path));
                if (!typed_seen.insert(place_key + "|" + box.name + "|nothing|" + path_name).second) continue;
                const qsizetype told_from = watch.told.size();
                told.clear();
                paste_outcome outcome = paste_outcome::pasted;
                in_command = true;
                const qint64 gap = timed([&] {
                    s.run("pasting nothing by " + path_name + " in " + box.name,
                          [&] { outcome = paste_nothing_into(box, path); });
                });
                in_command = false;
                if (outcome != paste_outcome::pasted) {
                    ++out.nothing_unreached[paste_path_name(path)];
                    continue;
                }
                ++out.pasted_nothing[paste_path_name(path)];
                const bool known = under_repair(window_name, box.name, QStringLiteral("nothing"));
                const QString shown_now = text_of(box).left(40).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
                const QString shown_kept = QString(kept).left(40).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
                if (box.widget != nullptr && text_of(box) != kept)
                    report(known, (box_name + " holds \"" + shown_now + "\" after a paste by " + path_name +
                                   " with nothing copied; it held \"" + shown_kept + "\"\n    at " + s.place())
                                      .toStdString());
                QStringList said = told;
                for (qsizetype i = told_from; i < watch.told.size(); ++i) said << watch.told[i];
                if (!said.isEmpty())
                    report(known, ("a paste by " + path_name + " with nothing copied in " + box_name + " told \"" +
                                   said.join("\" and \"") + "\"\n    at " + s.place())
                                      .toStdString());
                if (gap > options.answer_ms && slow_told.insert(place_key + "|" + box.name + "|nothing").second)
                    report(known, ("pasting nothing by " + path_name + " in " + box_name + ": the window did not answer for " +
                                   QString::number(gap) + " ms\n    at " + s.place())
                                      .toStdString());
                if (box.widget != nullptr && window != nullptr && window->isVisible() && text_of(box) != kept) {
                    const qsizetype before_restore = watch.told.size();
                    put_text(box, kept);
                    watch.told.resize(before_restore);
                }
            }
            std::map<QString, QString> own_of;  // command -> the results the box's own text gives
            // a box that declares no reader (a memo, a cell) is judged by what it shows and tells, and by
            // its commands with the paste where it held it
            const QStringList bad = domain.isEmpty() ? QStringList{} : bad_inputs(domain);
            QStringList inputs = bad;
            for (const QString& t : typed_texts(domain))
                if (!inputs.contains(t)) inputs << t;
            for (const QString& input : inputs) {
                if (place_gone()) return;
                if (!box_alive()) break;
                // a text the box's reader cannot take: one past its range, no number where numbers belong
                const bool judged_in_files = bad.contains(input) || (!pasted(input) && !taken_by_range(domain, input) &&
                                                                     input != full_width_digits());
                const QString input_id = input.size() > 100 ? QStringLiteral("<paste %1>").arg(input.size()) : input;
                const QString shown_input = input.size() > 40 ? QStringLiteral("<%1 个字符的粘贴>").arg(input.size())
                                                              : QString(input).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
                const bool known = under_repair(window_name, box.name, input_id);
                // whether the box shows what was typed, or its mark or a message since told names it
                const auto shown_or_told = [&](qsizetype told_from) {
                    if (box.widget == nullptr) return true;
                    if (text_of(box) == input) return true;
                    if (marked()) return true;
                    for (qsizetype i = told_from; i < watch.told.size(); ++i)
                        if (names_box(watch.told[i], caption_of_box, input)) return true;
                    for (const QString& m : told)
                        if (names_box(m, caption_of_box, input)) return true;
                    return false;
                };
                const auto fail_shown = [&](const QString& when) {
                    if (!keys_failed.insert(place_key + "|" + box.name + "|" + input_id).second) return;
                    const QString shown_now = text_of(box).left(40).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
                    report(known, (box_name + " shows \"" + shown_now + "\" " + when + " \"" + shown_input +
                                   "\" was typed; no mark, no message names the box\n    at " + s.place())
                                      .toStdString());
                };
                const auto type = [&](const QString& what) {
                    for (const QPointer<QRadioButton>& r : mode_of(box.widget))
                        if (r != nullptr && !r->isChecked()) r->click();
                    bool typed = true;
                    in_command = true;
                    const qint64 gap = timed([&] {
                        s.run("typing \"" + shown_input + "\" in " + box.name, [&] { typed = type_into(box, what); });
                    });
                    in_command = false;
                    if (!typed)
                        report(known, (box_name + " cannot be typed into: no editor opens\n    at " + s.place()).toStdString());
                    if (gap > options.answer_ms && slow_told.insert(place_key + "|" + box.name + "|typing").second)
                        report(known, ("typing \"" + shown_input + "\" in " + box_name + ": the window did not answer for " +
                                       QString::number(gap) + " ms\n    at " + s.place())
                                          .toStdString());
                    return typed;
                };
                const auto restore = [&] {
                    if (box.widget == nullptr || window == nullptr || !window->isVisible()) return;
                    // putting back what stood there is no typing of the player's
                    const qsizetype before_restore = watch.told.size();
                    put_text(box, kept);
                    watch.told.resize(before_restore);
                };
                // the typing itself, once a place: shown as typed, or told
                bool held = true;  // the box holds the text after the typing
                if (box_alive() && typed_seen.insert(place_key + "|" + box.name + "|" + input_id).second) {
                    const qsizetype told_from = watch.told.size();
                    told.clear();
                    if (!type(input)) break;
                    ++typed_checks;
                    boxes_seen.insert(place_key + "|" + box.name);
                    box_kinds[place_key + "|" + box.name] = kind_name(box.what);
                    if (s.what != walk_stop::kind::module_page) tool_windows.insert(place_key);
                    box_inputs_seen.insert(place_key + "|" + box.name + "|" + input_id);
                    held = box.widget != nullptr && text_of(box) == input;
                    if (box.widget != nullptr && !shown_or_told(told_from)) fail_shown("after");
                    restore();
                }
                // a paste by every path, once a place: held whole or refused naming the
                // box, the window answering within its time
                if (pasted(input)) {
                    for (const paste_path path : paste_paths()) {
                        if (place_gone()) return;
                        if (!box_alive()) break;
                        const QString path_name = QString::fromUtf8(paste_path_name(path));
                        if (!typed_seen.insert(place_key + "|" + box.name + "|" + input_id + "|" + path_name).second) continue;
                        const qsizetype told_from = watch.told.size();
                        told.clear();
                        paste_outcome outcome = paste_outcome::pasted;
                        in_command = true;
                        const qint64 gap = timed([&] {
                            s.run("pasting \"" + shown_input + "\" by " + path_name + " in " + box.name,
                                  [&] { outcome = paste_into(box, input, path); });
                        });
                        in_command = false;
                        if (outcome == paste_outcome::not_typed) {
                            report(known, (box_name + " cannot be pasted into: no editor opens\n    at " + s.place()).toStdString());
                            break;
                        }
                        if (outcome == paste_outcome::no_path) {
                            ++out.paste_unreached[paste_path_name(path)];
                            restore();
                            continue;
                        }
                        ++out.pasted[paste_path_name(path)];
                        const auto fail_key = place_key + "|" + box.name + "|" + input_id + "|" + path_name;
                        if (box.widget != nullptr && !shown_or_told(told_from) && keys_failed.insert(fail_key).second) {
                            const QString shown_now = text_of(box).left(40).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
                            report(known, (box_name + " holds \"" + shown_now + "\" (" + QString::number(text_of(box).size()) +
                                           " characters) after \"" + shown_input + "\" was pasted by " + path_name +
                                           "; no mark, no message names the box\n    at " + s.place())
                                              .toStdString());
                        }
                        if (gap > options.answer_ms && slow_told.insert(fail_key + "|slow").second)
                            report(known, ("pasting \"" + shown_input + "\" by " + path_name + " in " + box_name +
                                           ": the window did not answer for " + QString::number(gap) + " ms\n    at " +
                                           s.place())
                                              .toStdString());
                        restore();
                    }
                }
                // the commands run with the texts the box's reader cannot take, and
                // with the paste where the box held it
                const bool paste_held = input == big_paste() && held;
                if ((domain.isEmpty() || takes_any_text(domain)) && !paste_held) continue;
                if (!judged_in_files && !paste_held) continue;
                for (const auto& [caption, button] : commands) {
                    if (place_gone()) return;
                    if (!box_alive()) break;
                    if (button != nullptr && (!button->isVisible() || !button->isEnabled())) continue;
                    if (button == nullptr && input == big_paste()) continue;
                    const QString key = place_key + "|" + box.name + "|" + input_id + "|" + caption;
                    if (!done.insert(key).second) continue;
                    // a command that closes its window (确定) is pressed with the bad texts only: with
                    // a text it takes it would accept, and the walk accepts nothing
                    const bool ends_place = closing_commands.contains(place_key + "|" + caption) ||
                                            (button != nullptr && walk_detail::closes_its_dialog(button));
                    // the results the box's own text gives with this command, where it leaves the place standing
                    if (!ends_place && button != nullptr && !own_of.contains(caption)) {
                        press(caption, button, QStringLiteral("its own text"));
                        if (place_gone()) {
                            closing_commands.insert(place_key + "|" + caption);
                            return;
                        }
                        if (!box_alive()) break;
                        own_of[caption] = results();
                    }
                    const QString own = ends_place || button == nullptr ? QString() : own_of[caption];
                    const qsizetype told_from = watch.told.size();
                    told.clear();
                    if (!type(input)) break;
                    ++tries;
                    boxes_seen.insert(place_key + "|" + box.name);
                    box_inputs_seen.insert(place_key + "|" + box.name + "|" + input_id);
                    commands_seen.insert(place_key + "|" + caption);
                    press(caption, button, "\"" + shown_input + "\"");
                    // a handler that raised was caught and told: the program lives, the command failed
                    for (qsizetype i = told_from; i < watch.told.size(); ++i)
                        if (watch.told[i].startsWith(QStringLiteral("这一步没能做完")))
                            ADD_FAILURE() << (caption + " with \"" + shown_input + "\" in " + box_name + " raised: " +
                                              watch.told[i] + "\n    at " + s.place())
                                                 .toStdString();
                    const bool seen = marked() || !told.isEmpty() || watch.told.size() > told_from;
                    // after Enter or a command that takes what was typed, while its place stands, the
                    // box still shows the text or tells of it (any other command may put a text of its
                    // own in the box: 清空, 载入, a random formula; it is judged by its results)
                    const bool own_command = button != nullptr && !takes_typed_input(fit_detail::plain(button->text()));
                    if (box_alive() && window != nullptr && window->isVisible() && !shown_or_told(told_from) && !own_command)
                        fail_shown("after " + caption + " with");
                    std::vector<std::size_t> this_try;
                    if (!seen && judged_in_files) {
                        unseen.push_back({box_name, window_name, box.name, input, caption, s.place()});
                        this_try.push_back(unseen.size() - 1);
                        if (window == nullptr || !window->isVisible()) {
                            ended_dialog.push_back(unseen.size() - 1);
                            all_ended_dialog.push_back(unseen.size() - 1);
                            closing_commands.insert(place_key + "|" + caption);
                        }
                    }
                    lay_changes(this_try);
                    const QString with_text = !own.isEmpty() && window != nullptr && window->isVisible() ? results() : QString();
                    // the next try starts from what stood there (a marked box stays marked)
                    restore();
                    if (seen || own.isEmpty() || with_text == own || place_gone() || !box_alive()) continue;
                    // a result changed: the box's own text once more, so that a result that drifts by itself is no fault
                    press(caption, button, QStringLiteral("its own text"));
                    if (place_gone()) return;
                    if (const QString again = results(); again != own) {
                        own_of[caption] = again;  // the results drift by themselves (or by an earlier try)
                        continue;
                    }
                    if (!results_failed.insert(key).second) continue;
                    report(known, (caption + " with \"" + shown_input + "\" in " + box_name +
                                   " changed a result (the window's texts or a file) though the text was neither "
                                   "taken as typed nor refused naming the box\n    at " + s.place())
                                      .toStdString());
                }
            }
            // A command reads the box as it shows: another number its range
            // takes, typed without Enter, gives what the same command gives after Enter.
            static const QRegularExpression range(QStringLiteral("^整数 (-?\\d+)\\.\\.(-?\\d+)$"));
            const auto m = range.match(domain);
            // (in a dialog Enter would press its default button: only pages and windows)
            if (s.what == walk_stop::kind::dialog || !m.hasMatch() || !can_enter || !box_alive() || place_gone()) continue;
            const qint64 lo = m.captured(1).toLongLong();
            const qint64 hi = m.captured(2).toLongLong();
            bool whole = false;
            const qint64 now = kept.trimmed().toLongLong(&whole);
            if (!whole || hi <= lo) continue;
            const QString other = QString::number(now != lo ? lo : lo + 1);
            const auto enter = [&] {
                in_command = true;
                s.run("Enter in " + box.name, [&] {
                    if (QLineEdit* e = box.widget != nullptr ? text_part(box.widget) : nullptr) {
                        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                        QApplication::sendEvent(e, &key);
                    }
                });
                in_command = false;
            };
            // the commands of the box's own group (a command elsewhere on the page may use none of it)
            QWidget* group = box.widget->parentWidget();
            while (group != nullptr && qobject_cast<QGroupBox*>(group) == nullptr && group != s.page) group = group->parentWidget();
            for (const auto& [caption, button] : commands) {
                if (button == nullptr || place_gone() || !box_alive()) continue;
                if (group == nullptr || !group->isAncestorOf(button)) continue;
                if (!button->isVisible() || !button->isEnabled() || closing_commands.contains(place_key + "|" + caption) ||
                    walk_detail::closes_its_dialog(button))
                    continue;
                const QString key = place_key + "|" + box.name + "|as shown|" + caption;
                if (!done.insert(key).second) continue;
                const bool known = under_repair(window_name, box.name, QStringLiteral("as shown"));
                in_command = true;
                s.run("typing " + other + " in " + box.name, [&] { type_into(box, other); });
                in_command = false;
                press(caption, button, other + " typed without Enter");
                if (place_gone()) {
                    closing_commands.insert(place_key + "|" + caption);
                    return;
                }
                const QString unentered = results();
                enter();
                if (place_gone()) return;
                press(caption, button, other + " after Enter");
                if (place_gone()) return;
                const QString entered = results();
                bool stale = false;
                if (unentered != entered) {
                    // the same command again: a result that drifts by itself is no fault
                    press(caption, button, other + " after Enter");
                    if (place_gone()) return;
                    stale = results() == entered;
                }
                in_command = true;
                s.run("typing back " + kept + " in " + box.name, [&] { type_into(box, kept); });
                in_command = false;
                enter();
                if (stale && results_failed.insert(key).second)
                    report(known, (caption + " with " + other + " typed in " + box_name +
                                   " without Enter gave other results than after Enter: the command used an earlier "
                                   "value than the box showed, untold\n    at " + s.place())
                                      .toStdString());
            }
        }
    };

    walk_options walk = options.walk;
    walk.escape_leaves = true;
    for (;;) {
        ++out.walks;
        const walk_result w = walk_windows(main, visit, walk);
        out.places += w.places;
        for (const auto& [name, ms] : w.ms_of) out.ms_of[name] += ms;
        for (const auto& [kind, n] : w.escaped) out.escaped[kind] += n;
        check_files();
        if (unfinished.empty() && !unfinished_page_turn) break;
        walk.menu_items = unfinished_page_turn ? std::set<std::string>{} : unfinished;
        unfinished.clear();
        unfinished_page_turn = false;
        if (out.walks >= 100) {
            ADD_FAILURE() << "the walk does not come to an end of its tries";
            break;
        }
    }
    exit_save();
    // a value kept in memory came in through a dialog that was accepted
    lay_changes(all_ended_dialog);
    out.boxes = static_cast<int>(boxes_seen.size());
    out.inputs = static_cast<int>(box_inputs_seen.size());
    out.commands = static_cast<int>(commands_seen.size());
    out.tries = tries;
    out.unseen = static_cast<int>(unseen.size());
    out.typed = typed_checks;
    out.presses = presses;
    out.tool_windows = static_cast<int>(tool_windows.size());
    for (const auto& [box, kind] : box_kinds) ++out.kinds[kind];
    return out;
}

}  // namespace luvaro::test
