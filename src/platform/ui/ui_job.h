#pragma once
// Runs work off the user-interface thread and takes its result back there.
#include <QMetaObject>
#include <QObject>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/background_job.h"
#include "platform/ui/tf_formwait.h"

namespace luvaro {

// Starts work() on a worker thread; its result is posted to receiver's thread
// (the user-interface thread) and given to done there, unless the returned
// ticket was abandoned first. The owner abandons the ticket before receiver
// goes away. When no thread can be started, done gets a default result, also
// posted. work must not touch widgets or the program's shared state. A result
// arriving while a long job runs waits for its end (see after_long_jobs).
template <typename T>
std::shared_ptr<job_ticket> run_off_ui_thread(QObject* receiver, std::function<T()> work, std::function<void(T)> done) {
    auto ticket = std::make_shared<job_ticket>();
    auto post = [receiver, ticket, done](T result) {
        QMetaObject::invokeMethod(
            receiver,
            [ticket, done, result = std::make_shared<T>(std::move(result))] {
                after_long_jobs([ticket, done, result] {
                    if (!ticket->abandoned()) done(std::move(*result));
                });
            },
            Qt::QueuedConnection);
    };
    const bool started = start_job_thread([ticket, post, work = std::move(work)] {
        T result{};
        try {
            result = work();
        } catch (...) {
            // a failed piece of work gives the default result
        }
        ticket->finish([&] { post(std::move(result)); });
    });
    if (!started) ticket->finish([&] { post(T{}); });
    return ticket;
}

// The one runner of long work (the commands of long_work_commands): work runs
// on a worker thread, noted under command, through run_in_wait_window: no
// window takes input until it has returned, and once it has run a moment the
// wait window shows text, the progress work reports in its control and a
// 取消 that sets control.stop. True when work ran to its end; false when a
// stop was asked for at any time before it returned: the caller then drops
// what work made, so that everything stays as it was. work must not touch
// widgets; what it raised is raised here, on the window thread. With label,
// the window's text follows what label says (asked on the window thread
// while the work runs).
bool run_long_job(std::string_view command, const QString& text, const std::function<void(wait_job_control&)>& work,
                  const std::function<QString()>& label = {});

// For tests: called on the worker with the command and its control as each
// long job's work starts (a test may press stop there, as a user would before
// the work looked), at each progress the work reports (a test presses 取消
// there while the work is under way) and after it returned (what it reported
// last).
struct long_job_watch {
    std::function<void(std::string_view command, wait_job_control&)> started, progressed, ended;
};
extern long_job_watch long_job_watcher;

}  // namespace luvaro
