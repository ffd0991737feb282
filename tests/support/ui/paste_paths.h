#pragma once
// The ways a player pastes a text into a box, driven through the events a
// player's paste makes: the paste keys (Ctrl+V, Shift+Insert), the box's own
// menu and its 粘贴, X11's selection under the middle button, and a drop.
//
//   paste_by(box, text, path)      box: a line box or a memo
//   paste_nothing_by(box, path)    the same with nothing copied
//
// The keys and the menu put the text over the box's selection; the middle
// button and a drop where the pointer stands (the middle of the box).
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

namespace luvaro::test {

enum class paste_path { ctrl_v, shift_insert, menu, selection, drop };

// While a paste chooses 粘贴 from a box's menu: a walk that closes whatever
// menu pops up leaves that one to it.
inline int choosing_from_a_menu = 0;

inline const std::vector<paste_path>& paste_paths() {
    static const std::vector<paste_path> all = {paste_path::ctrl_v, paste_path::shift_insert, paste_path::menu,
                                                paste_path::selection, paste_path::drop};
    return all;
}

inline const char* paste_path_name(paste_path p) {
    switch (p) {
        case paste_path::ctrl_v: return "Ctrl+V";
        case paste_path::shift_insert: return "Shift+Insert";
        case paste_path::menu: return "菜单的粘贴";
        case paste_path::selection: return "鼠标中键(X11选区)";
        case paste_path::drop: return "拖放";
    }
    return "?";
}

// Whether this platform has the path: X11's selection needs a display (the
// offscreen platform has none).
inline bool paste_path_available(paste_path p) {
    return p != paste_path::selection || QGuiApplication::clipboard()->supportsSelection();
}

// Where the pointer's pastes land: a memo's viewport, else the box.
inline QWidget* pointer_surface(QWidget* box) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(box)) return area->viewport();
    return box;
}

// Leaves the clipboard and X11's selection owned by no program, as after the
// program that copied has ended (X11 keeps no copy of its own): nothing to
// paste. True when nothing is there to paste.
inline bool copy_nothing() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool selection = clipboard->supportsSelection();
    clipboard->clear(QClipboard::Clipboard);
    if (selection) clipboard->clear(QClipboard::Selection);
    const auto empty = [clipboard](QClipboard::Mode mode) {
        const QMimeData* data = clipboard->mimeData(mode);
        return data == nullptr || data->formats().isEmpty();
    };
    return !clipboard->ownsClipboard() && empty(QClipboard::Clipboard) &&
           (!selection || (!clipboard->ownsSelection() && empty(QClipboard::Selection)));
}

namespace paste_detail {

// Sends the events of a paste by path into box, the clipboard or the
// selection set already; data is what a drop brings. False when the path does
// not reach the box (no selection on this platform, no enabled 粘贴 in its menu).
inline bool send_paste(QWidget* box, paste_path p, const QMimeData& data) {
    QWidget* surface = pointer_surface(box);
    const QPoint at = surface->rect().center();
    switch (p) {
        case paste_path::ctrl_v:
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            return true;
        case paste_path::shift_insert:
            QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
            return true;
        case paste_path::menu: {
            // the menu runs in a loop of its own, or pops up and returns: 粘贴 is chosen either way
            struct state {
                bool done = false;
                bool pasted = false;
            };
            auto s = std::make_shared<state>();
            const auto choose = [s] {
                if (s->done) return;
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (menu == nullptr) return;
                s->done = true;
                // a memo's menu names its 粘贴; an edit line's is known by Qt's words for it
                QPointer<QAction> paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
                const QString words = QCoreApplication::translate("QLineEdit", "&Paste");
                for (QAction* a : menu->actions())
                    if (paste == nullptr && !a->isSeparator() && a->text().section(QLatin1Char('\t'), 0, 0) == words) paste = a;
                menu->close();
                if (paste != nullptr && paste->isEnabled()) {
                    s->pasted = true;
                    paste->trigger();
                }
            };
            QTimer::singleShot(0, surface, choose);
            ++choosing_from_a_menu;
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, surface->mapToGlobal(at));
            QApplication::sendEvent(surface, &event);
            choose();
            --choosing_from_a_menu;
            return s->pasted;
        }
        case paste_path::selection:
            if (!QGuiApplication::clipboard()->supportsSelection()) return false;
            QTest::mouseClick(surface, Qt::MiddleButton, Qt::NoModifier, at);
            return true;
        case paste_path::drop: {
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(surface, &enter);
            QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(surface, &move);
            QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(surface, &drop);
            return true;
        }
    }
    return false;
}

}  // namespace paste_detail

// Pastes text into box by path. False when the path does not reach the box:
// the platform has no selection, or the box's menu has no enabled 粘贴.
inline bool paste_by(QWidget* box, const QString& text, paste_path p) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (p == paste_path::selection) {
        if (!clipboard->supportsSelection()) return false;
        clipboard->setText(text, QClipboard::Selection);
    } else if (p != paste_path::drop) {
        clipboard->setText(text);
    }
    QMimeData data;
    data.setText(text);
    return paste_detail::send_paste(box, p, data);
}

// Pastes by path with nothing copied: the clipboard and the selection owned by
// no program (copy_nothing), a drop that brings no text. False when the path
// does not reach the box (a menu's 粘贴 is not offered with nothing to paste).
inline bool paste_nothing_by(QWidget* box, paste_path p) {
    if (!paste_path_available(p)) return false;
    copy_nothing();
    const QMimeData nothing;
    return paste_detail::send_paste(box, p, nothing);
}

}  // namespace luvaro::test
