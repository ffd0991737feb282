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

bool start_job_thread(std::function<void()> work) {
    try {
        std::thread(std::move(work)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace luvaro
