#include "platform/ui/guarded_application.h"

#include <QColor>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QPalette>
#include <QSettings>
#include <QTimer>
#include <exception>
#include <new>
#include <string>

#include "platform/fault_notice.h"
#include "platform/program_folder.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/paste_guard.h"

namespace luvaro {

namespace {

void tell(const std::string& what, bool later) {
    const std::string text = "这一步没能做完：" + what + "。已做的没有丢失，程序继续运行。";
    if (later)
        QTimer::singleShot(0, [text] { notify_fault(text, "错误"); });
    else
        notify_fault(text, "错误");
}

int paints_running = 0;

bool painting(const QEvent* event) {
    const QEvent::Type t = event->type();
    return t == QEvent::Paint || t == QEvent::UpdateRequest || t == QEvent::Expose;
}

bool drawing(const QEvent* event) {
    switch (event->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::LayoutRequest:
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Polish:
        case QEvent::PolishRequest: return true;
        default: return false;
    }
}

// Esc pressed in a window, as the window it leaves: none for another key.
QWidget* escaped_window(const QObject* receiver, const QEvent* event) {
    if (event->type() != QEvent::KeyPress || !receiver->isWidgetType()) return nullptr;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return nullptr;
    QWidget* window = static_cast<const QWidget*>(receiver)->window();
    // the main window is the program; a popup closes itself; the wait window's
    // way out is its stop
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) return nullptr;
    if (qobject_cast<QMainWindow*>(window) != nullptr || qobject_cast<Tf_formwait*>(window) != nullptr) return nullptr;
    return window;
}

}  // namespace

bool paint_under_way() { return paints_running > 0; }

guarded_application::guarded_application(int& argc, char** argv) : QApplication(argc, argv) {
    // The style's selection blue (#308cc6, and a paler one in a window
    // without the focus) leaves its white text at 3.7:1 or less; a darker
    // tone of the same blue reads at 5.4:1 in every window.
    QPalette p = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, QColor(0x1d, 0x6f, 0xa5));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    setPalette(p);
    // Qt's own dialogs keep their last folder, places and history in a
    // settings file that every Qt program of the user shares (QtProject.conf,
    // lastVisited): the first file dialog of a run opened there before it
    // went to the folder asked for, and a folder another program left (/proc,
    // a drive that is gone) was listed, or hung the dialog. The program's
    // dialogs keep what they remember in this run's own temporary folder, so
    // each starts where the program says.
    const QString own = QString::fromStdString(run_temp_folder_path()) + QStringLiteral("qt-settings");
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, own);
}

bool guarded_application::notify(QObject* receiver, QEvent* event) {
    // a message box that opens while a window draws would draw over it again
    const bool later = drawing(event);
    struct counted_paint {
        bool on;
        explicit counted_paint(bool p) : on(p) {
            if (on) ++paints_running;
        }
        ~counted_paint() {
            if (on) --paints_running;
        }
    } const paint(painting(event));
    // a paste with nothing to paste does nothing, in every box: Qt's memo would
    // read clipboard data that is not there and end the program
    if (pastes_nothing(receiver, event)) {
        event->setAccepted(event->type() != QEvent::Drop);
        return true;
    }
    try {
        // Esc leaves a window as its close box does, when nothing in it took
        // the key (a dialog takes it to reject itself; an open editor or list
        // to close itself first)
        QPointer<QWidget> leaving = escaped_window(receiver, event);
        const bool taken = QApplication::notify(receiver, event);
        if (leaving != nullptr && !event->isAccepted() && leaving->isVisible()) leaving->close();
        return taken;
    } catch (const std::bad_alloc&) {
        tell("内存不足", later);
    } catch (const std::exception& e) {
        tell(e.what(), later);
    } catch (...) {
        tell("出现了未知的错误", later);
    }
    return false;
}

}  // namespace luvaro
