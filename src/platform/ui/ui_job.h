#pragma once
// Runs work off the user-interface thread and takes its result back there.
#include <QMetaObject>
#include <QObject>
#include <functional>
#include <memory>
#include <utility>

#include "platform/background_job.h"

namespace luvaro {

// Starts work() on a worker thread; its result is posted to receiver's thread
// (the user-interface thread) and given to done there, unless the returned
// ticket was abandoned first. The owner abandons the ticket before receiver
// goes away. When no thread can be started, done gets a default result, also
// posted. work must not touch widgets or the program's shared state.
template <typename T>
std::shared_ptr<job_ticket> run_off_ui_thread(QObject* receiver, std::function<T()> work, std::function<void(T)> done) {
    auto ticket = std::make_shared<job_ticket>();
    auto post = [receiver, ticket, done](T result) {
        QMetaObject::invokeMethod(
            receiver,
            [ticket, done, result = std::move(result)]() mutable {
                if (!ticket->abandoned()) done(std::move(result));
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

}  // namespace luvaro
