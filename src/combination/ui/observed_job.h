#pragma once
// Work that reports through a run_observer (a filter run, a kill analysis,
// a count over the tickets), run by the one job runner.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "combination/combination_builder.h"
#include "platform/ui/ui_job.h"

namespace luvaro {

// Runs job on the runner's worker under command: the wait window shows text
// at once, its bar follows the job's progress and its 取消 is the job's stop.
// Gives what job returned; nothing when the stop came before the job began.
// Whether the job honoured a later stop is for its result to say (a stop
// pressed as it ended may come too late to stop anything).
template <typename T>
std::optional<T> run_observed_job(std::string_view command, const QString& text,
                                  const std::function<T(const run_observer&)>& job) {
    std::optional<T> result;
    run_long_job(command, text, [&](wait_job_control& control) {
        if (control.stop) return;
        run_observer observer;
        observer.progress = [&control](std::int64_t done, std::int64_t total) {
            const std::int64_t all = std::max<std::int64_t>(total, 0);
            control.progress(static_cast<std::uint64_t>(std::clamp<std::int64_t>(done, 0, all)), static_cast<std::uint64_t>(all));
        };
        observer.stop_requested = [&control] { return control.stop.load(); };
        result.emplace(job(observer));
    });
    return result;
}

}  // namespace luvaro
