#include "platform/background_job.h"

#include <system_error>
#include <thread>

namespace luvaro {

void job_ticket::abandon() {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
}

bool job_ticket::abandoned() const {
    std::lock_guard lock(mutex_);
    return abandoned_;
}

bool job_ticket::finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

bool job_ticket::wait_finished(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return done_.wait_for(lock, limit, [this] { return finished_; });
}

void job_ticket::finish(const std::function<void()>& hand_on) {
    std::lock_guard lock(mutex_);
    if (!abandoned_ && hand_on) {
        try {
            hand_on();
        } catch (...) {
            // a result that cannot be handed on is dropped like an abandoned one
        }
    }
    finished_ = true;
    done_.notify_all();
}

namespace {

// The job threads still running; a thread leaves the count as its very last step.
std::mutex running_mutex;
std::condition_variable running_ended;
int running_threads = 0;

void leave_running() {
    std::lock_guard lock(running_mutex);
    --running_threads;
    running_ended.notify_all();
}

}  // namespace

bool start_job_thread(std::function<void()> work) {
    {
        std::lock_guard lock(running_mutex);
        ++running_threads;
    }
    try {
        std::thread([work = std::move(work)]() mutable {
            try {
                work();
            } catch (...) {
                // the work reports its own failures through its ticket
            }
            work = nullptr;  // what the work holds goes before the count says it ended
            leave_running();
        }).detach();
        return true;
    } catch (const std::system_error&) {
        leave_running();
        return false;
    }
}

bool wait_for_job_threads(std::chrono::milliseconds limit) {
    std::unique_lock lock(running_mutex);
    return running_ended.wait_for(lock, limit, [] { return running_threads == 0; });
}

namespace {

thread_local bool runner_worker = false;
std::mutex runs_mutex;
std::vector<long_work_run> runs;

}  // namespace

runner_worker_scope::runner_worker_scope() : was_(runner_worker) { runner_worker = true; }
runner_worker_scope::~runner_worker_scope() { runner_worker = was_; }
bool on_runner_worker() { return runner_worker; }

void note_long_work(std::string_view command) {
    std::lock_guard lock(runs_mutex);
    // a record for checks, not a log: a long session keeps only its latest runs
    if (runs.size() >= 256) runs.erase(runs.begin());
    runs.push_back({std::string(command), runner_worker});
}

std::vector<long_work_run> long_work_runs() {
    std::lock_guard lock(runs_mutex);
    return runs;
}

void clear_long_work_runs() {
    std::lock_guard lock(runs_mutex);
    runs.clear();
}

}  // namespace luvaro
