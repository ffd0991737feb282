#pragma once
// Watches the wait window while a command runs its long work: the texts it
// showed as a modal window with 取消. The work waits, as it starts, until the
// window shows (it shows only once a job has run a moment), so that a short
// job shows it too; when asked, the player then presses 取消. With
// LUVARO_SCREENSHOT_DIR set, each showing is saved as a PNG.
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <chrono>
#include <thread>

#include "platform/ui/tf_formwait.h"
#include "platform/ui/ui_job.h"

namespace luvaro::test {

class wait_window_watch final : public QObject {
public:
    explicit wait_window_watch(bool press_stop) {
        qApp->installEventFilter(this);
        long_job_watcher.started = [press_stop](std::string_view, wait_job_control&) {
            const auto on_window_thread = [](const std::function<void()>& f) {
                QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
            };
            bool up = false;
            for (int i = 0; i < 400 && !up; ++i) {
                on_window_thread([&up] { up = f_formwait != nullptr && f_formwait->isVisible(); });
                if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (up && press_stop) on_window_thread([] { QTest::mouseClick(f_formwait->b_stop, Qt::LeftButton); });
        };
    }
    ~wait_window_watch() override {
        qApp->removeEventFilter(this);
        long_job_watcher = {};
    }

    // Label1's text at each showing that was modal with 取消.
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || f_formwait == nullptr || watched != f_formwait) return false;
        if (f_formwait->windowModality() != Qt::ApplicationModal || f_formwait->b_stop->isHidden()) return false;
        shown << f_formwait->Label1->text();
        const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            f_formwait->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString("wait_window_%1.png").arg(shown.size())));
        return false;
    }
};

}  // namespace luvaro::test
