/*
 * Moves long work off the window thread and brings single calls back to it. run_long_job wraps
 * work with the watcher's hooks, runs it through run_in_wait_window and turns the control's final
 * state into its result. call_on_window_thread blocks its caller until f has run on the
 * application's thread.
 */
#include "platform/ui/ui_job.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <string>

namespace luvaro {

long_job_watch long_job_watcher;

void call_on_window_thread(const std::function<void()>& f) {
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call to the caller's own thread would deadlock, so f runs directly there.
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        f();
        return;
    }
    // The release and acquire pairs order the caller's writes before f, and f's writes before the
    // caller goes on.
    std::atomic<int> handed{0};
    handed.store(1, std::memory_order_release);
    QMetaObject::invokeMethod(
        app,
        [&] {
            (void)handed.load(std::memory_order_acquire);
            f();
            handed.store(2, std::memory_order_release);
        },
        Qt::BlockingQueuedConnection);
    (void)handed.load(std::memory_order_acquire);
}

bool run_long_job(std::string_view command, const QString& text, const std::function<void(wait_job_control&)>& work,
                  const std::function<QString()>& label) {
    bool stopped = false;
    const std::string name(command);
    run_in_wait_window(text, [&](wait_job_control& control) {
        note_long_work(name);
        if (long_job_watcher.progressed)
            control.on_progress = [&name](wait_job_control& c) { long_job_watcher.progressed(name, c); };
        if (long_job_watcher.started) long_job_watcher.started(name, control);
        work(control);
        // read as the work returns: a stop pressed while it ran drops what it
        // made; one pressed after it is no stop
        stopped = control.end();
        if (long_job_watcher.ended) long_job_watcher.ended(name, control);
    }, label);
    return !stopped;
}

}  // namespace luvaro
