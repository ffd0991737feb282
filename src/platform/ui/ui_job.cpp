#include "platform/ui/ui_job.h"

#include <string>

namespace luvaro {

long_job_watch long_job_watcher;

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
        // read after the work: a stop pressed while it ran drops what it made
        stopped = control.stop;
        if (long_job_watcher.ended) long_job_watcher.ended(name, control);
    }, label);
    return !stopped;
}

}  // namespace luvaro
