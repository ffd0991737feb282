/*
 * Installs the walker that works out indicator values for the tickets: a call off the window
 * thread is walked in place, a call on it runs as a long job with progress.
 */
#include "app/ui/ticket_values_walk.h"

#include <QCoreApplication>
#include <QThread>
#include <span>
#include <string>

#include "indicators/candidate_values.h"
#include "platform/background_job.h"
#include "platform/ui/ui_job.h"

namespace luvaro {

void install_ticket_values_walk() {
    set_candidate_values_walker([](std::span<const std::string> codes) {
        const QCoreApplication* app = QCoreApplication::instance();
        // off the window thread (a long job's worker, a search): walked where asked
        if (app == nullptr || QThread::currentThread() != app->thread()) return prepare_candidate_values(codes);
        // The lambda copies the span, not the strings behind it, so the caller's codes have to
        // outlive the job.
        return run_long_job(long_work::ticket_values, "正在计算指标在各注号码上的取值，请稍候...",
                            [codes](wait_job_control& control) {
                                prepare_candidate_values(codes, [&control](std::uint64_t done, std::uint64_t total) {
                                    return control.progress(done, total);
                                });
                            });
    });
}

}  // namespace luvaro
