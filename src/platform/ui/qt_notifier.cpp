#include "platform/ui/qt_notifier.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <vector>

#include "platform/ui/ui_job.h"

namespace luvaro {

namespace {

bool is_wait_window(const QWidget* w) {
    // the program's wait window (by its name) or a progress dialog
    return w != nullptr &&
           (w->objectName() == QLatin1String("f_formwait") || qobject_cast<const QProgressDialog*>(w) != nullptr);
}

// While a message box is open the wait windows step aside: a wait window
// stays on top and a modal one would take the clicks meant for the box's OK.
// They come back when the box closes (a job that shows a message goes on).
class wait_windows_aside {
public:
    wait_windows_aside() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && is_wait_window(w)) {
                hidden_.emplace_back(w);
                w->hide();
            }
    }
    ~wait_windows_aside() {
        for (const QPointer<QWidget>& w : hidden_) {
            // a job's or a step's window comes back only if their work goes on a while
            if (w == nullptr || (w == f_formwait && wait_window_owned())) continue;
            w->show();
        }
    }
    wait_windows_aside(const wait_windows_aside&) = delete;
    wait_windows_aside& operator=(const wait_windows_aside&) = delete;

private:
    std::vector<QPointer<QWidget>> hidden_;
};

// The window a message box belongs to: the active one, or the one a wait
// window belongs to.
QWidget* message_owner() {
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr) w = QApplication::activeWindow();
    while (is_wait_window(w)) w = w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr;
    return w;
}

// Runs ask on the window thread and gives its answer. Long work on the job
// runner's worker may have a message to show (a file it cannot write): the
// box opens on the window thread, which goes on handling events while the
// work waits for the answer.
template <typename F>
auto on_window_thread(F ask) -> decltype(ask()) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) return ask();
    decltype(ask()) answer{};
    call_on_window_thread([&] { answer = ask(); });
    return answer;
}

}  // namespace

void qt_notifier::show_message(const std::string& text, const std::string& caption) {
    on_window_thread([&] {
        show_message_here(text, caption);
        return true;
    });
}

bool qt_notifier::ask_yes_no(const std::string& text, const std::string& caption) {
    return on_window_thread([&] { return ask_yes_no_here(text, caption); });
}

void qt_notifier::show_message_here(const std::string& text, const std::string& caption) {
    QWidget* owner = message_owner();
    const wait_windows_aside aside;
    QMessageBox::information(owner, QString::fromStdString(caption), QString::fromStdString(text));
}

bool qt_notifier::ask_yes_no_here(const std::string& text, const std::string& caption) {
    QWidget* owner = message_owner();
    const wait_windows_aside aside;
    return QMessageBox::question(owner, QString::fromStdString(caption), QString::fromStdString(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace luvaro
