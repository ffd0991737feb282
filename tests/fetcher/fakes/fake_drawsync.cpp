// Stand-ins for drawsync in the worker's tests, built once per answer:
//   FAKE_ANSWER_TRUE   writes "2024100 123 2024-04-15 21:15:00", answers true
//   FAKE_ANSWER_FALSE  writes "2024099 456 2024-04-14 21:15:00", answers false
//   FAKE_ANSWER_SLOW   sleeps 500 ms, writes "2024101 789 2024-04-16 21:15:00", answers true
//   FAKE_ANSWER_HELD   waits until fake_drawsync_release(), then answers like TRUE
//   FAKE_NO_EXPORT     has no CreateDLLForm
// Each records what it was called with and how many calls ran at once.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::atomic<int> calls{0};
std::atomic<int> running{0};
std::atomic<int> max_running{0};
std::mutex last_mutex;
std::string last_game;
std::int32_t last_issue = 0;
std::mutex hold_mutex;
std::condition_variable hold_ended;
bool released = false;

[[maybe_unused]] bool answer(char* buffer, const char* game_name, std::int32_t newest_issue, const char* text,
                             bool result, int sleep_ms) {
    const int now = ++running;
    int seen = max_running.load();
    while (now > seen && !max_running.compare_exchange_weak(seen, now)) {
    }
    ++calls;
    {
        std::lock_guard lock(last_mutex);
        last_game = game_name;
        last_issue = newest_issue;
    }
    if (sleep_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sleep_ms));
    if (sleep_ms < 0) {  // held until the test releases it
        std::unique_lock lock(hold_mutex);
        hold_ended.wait(lock, [] { return released; });
    }
    std::strcpy(buffer, text);
    --running;
    return result;
}

}  // namespace

FAKE_EXPORT int fake_drawsync_calls() { return calls.load(); }
FAKE_EXPORT int fake_drawsync_running() { return running.load(); }
FAKE_EXPORT int fake_drawsync_max_running() { return max_running.load(); }
FAKE_EXPORT std::int32_t fake_drawsync_last_issue() {
    std::lock_guard lock(last_mutex);
    return last_issue;
}
// Copies the last game name (bytes as received, zero-terminated) into out.
FAKE_EXPORT void fake_drawsync_last_game(char* out, std::size_t size) {
    std::lock_guard lock(last_mutex);
    const std::size_t n = std::min(size - 1, last_game.size());
    std::memcpy(out, last_game.data(), n);
    out[n] = '\0';
}
// Lets a held call (and every later one) answer.
FAKE_EXPORT void fake_drawsync_release() {
    std::lock_guard lock(hold_mutex);
    released = true;
    hold_ended.notify_all();
}
FAKE_EXPORT void fake_drawsync_reset() {
    calls = 0;
    max_running = 0;
    {
        std::lock_guard lock(hold_mutex);
        released = false;
    }
    std::lock_guard lock(last_mutex);
    last_game.clear();
    last_issue = 0;
}

#if defined(FAKE_ANSWER_TRUE)
FAKE_EXPORT bool CreateDLLForm(std::intptr_t, void*, char* buffer, const char* game_name, std::int32_t newest_issue) {
    return answer(buffer, game_name, newest_issue, "2024100 123 2024-04-15 21:15:00", true, 0);
}
#elif defined(FAKE_ANSWER_FALSE)
FAKE_EXPORT bool CreateDLLForm(std::intptr_t, void*, char* buffer, const char* game_name, std::int32_t newest_issue) {
    return answer(buffer, game_name, newest_issue, "2024099 456 2024-04-14 21:15:00", false, 0);
}
#elif defined(FAKE_ANSWER_SLOW)
FAKE_EXPORT bool CreateDLLForm(std::intptr_t, void*, char* buffer, const char* game_name, std::int32_t newest_issue) {
    return answer(buffer, game_name, newest_issue, "2024101 789 2024-04-16 21:15:00", true, 500);
}
#elif defined(FAKE_ANSWER_HELD)
FAKE_EXPORT bool CreateDLLForm(std::intptr_t, void*, char* buffer, const char* game_name, std::int32_t newest_issue) {
    return answer(buffer, game_name, newest_issue, "2024100 123 2024-04-15 21:15:00", true, -1);
}
#elif defined(FAKE_NO_EXPORT)
FAKE_EXPORT bool CreateDLLFormMissing(std::intptr_t, void*, char*, const char*, std::int32_t) { return true; }
#endif
