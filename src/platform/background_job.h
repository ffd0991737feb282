#pragma once
// Work that must not hold up the user-interface thread (a request to a
// server) runs on a thread of its own; its result is handed back only if the
// owner still wants it. The owner keeps the job's ticket: abandoning it never
// waits for the work, which may go on in the background and whose result is
// then dropped.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace luvaro {

class job_ticket {
public:
    // The result will not be handed on. Once this returns, hand_on of finish()
    // does not run any more; never waits for the work itself.
    void abandon();
    bool abandoned() const;

    // True once the work has returned (its result handed on or dropped).
    bool finished() const;
    // Blocks until the work returned or the time passed; true when it returned.
    bool wait_finished(std::chrono::milliseconds limit) const;

    // Worker side: runs hand_on unless the job was abandoned, under the
    // ticket's lock (so abandon() cannot interleave), then marks the job
    // finished. hand_on must only pass the result on (post it to the
    // user-interface thread), never wait.
    void finish(const std::function<void()>& hand_on);

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable done_;
    bool abandoned_ = false;
    bool finished_ = false;
};

// Runs work on a new, detached thread with its ticket. Returns false (and runs
// nothing) when no thread could be started.
bool start_job_thread(std::function<void()> work);

// Waits until every thread start_job_thread started has ended, or the time has
// passed; true when none runs. Called before the program ends, so that a job
// finishing late does not run into the libraries' end-of-program cleanup.
bool wait_for_job_threads(std::chrono::milliseconds limit);

}  // namespace luvaro
