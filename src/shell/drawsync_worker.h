#pragma once
// The draw-notice worker: on each tick of the main window's timer_drawsync one
// thread loads database/libdrawsync.so, asks its CreateDLLForm whether the
// results feed holds a draw newer than the newest one stored, and hands the
// answer back for the notice window. No Qt here: the window side marshals the
// answer to the user-interface thread.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace luvaro {

// The export of drawsync: application handle, screen object (unused by the
// library), result buffer, game name (GBK, zero-terminated), newest issue.
using create_dll_form_fn = bool (*)(std::intptr_t, void*, char*, const char*, std::int32_t);
inline constexpr const char* drawsync_export_name = "CreateDLLForm";
inline constexpr std::size_t drawsync_buffer_size = 255;

// What one call asks, taken on the user-interface thread when the worker starts.
struct drawsync_request {
    std::string game_name_gbk;      // the current game's name as the library compares it
    std::int32_t newest_issue = 0;  // field 0 of the raw history's last record; 0 when it is empty
};

// The current game's name and the newest issue of raw_draw_data. Reads the last
// record directly: the table's cursor does not move.
drawsync_request current_drawsync_request();

// Where the program finds the library: program_folder + "database/libdrawsync.so".
std::string drawsync_library_path();

// A newer draw as the notice shows it (UTF-8).
struct draw_notice {
    std::string issue;
    std::string digits;
    bool operator==(const draw_notice&) const = default;
};

// Splits the library's text (GBK): the issue before the first blank, the digits
// between the first and the second blank, or up to the end when there is no
// second blank. The draw time after it is not used.
draw_notice split_draw_notice(std::string_view text_gbk);

// The notice line: "第【" issue "】期 开奖号码【" digits "】".
std::string draw_notice_line(const draw_notice& notice);

class drawsync_worker {
public:
    // Called on the worker thread once the library answered: the draw when it
    // reported a newer one, nothing when it did not. Not called when the library
    // or its export is missing. It must only hand the answer on (for example
    // post it to the user-interface thread); it runs while the worker's lock is
    // held, so the worker's owner never sees it after destroying the worker.
    using result_handler = std::function<void(std::optional<draw_notice>)>;

    drawsync_worker(std::string library_path, result_handler on_result, std::intptr_t app_handle = 0,
                    void* screen = nullptr);
    // Never waits for a running call: that call ends on its own and its answer
    // is dropped.
    ~drawsync_worker();
    drawsync_worker(const drawsync_worker&) = delete;
    drawsync_worker& operator=(const drawsync_worker&) = delete;

    // Starts one call on a new thread. While a call runs nothing is started and
    // the answer is false: two library calls never overlap.
    bool start(drawsync_request request);

    // True while a call runs.
    bool busy() const;

    // Blocks until no call runs or the time passed; true when none runs.
    bool wait_idle(std::chrono::milliseconds limit) const;

private:
    struct shared_state;
    std::shared_ptr<shared_state> state_;  // shared with the running thread, which may outlive this object
};

}  // namespace luvaro
