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

// Issues are the year and the draw's number in it: 2009001.
inline constexpr std::size_t draw_issue_digits = 7;

// The shortest time between two requests to the results feed. A setting below
// it (i_interval=1 would ask hundreds of times a second) is raised to it.
inline constexpr std::int32_t draw_notice_min_interval_ms = 10000;

// The interval timer_drawsync runs with for the setting [direct_update]
// i_interval (milliseconds): 0 or less means the timer never fires (0 is
// returned), anything shorter than the bound is raised to it.
std::int32_t draw_notice_interval(std::int32_t setting_ms);

// What one call asks, taken on the user-interface thread when the worker starts.
struct drawsync_request {
    std::string game_name_gbk;      // the current game's name as the library compares it
    std::int32_t newest_issue = 0;  // field 0 of the raw history's last record; 0 when it is empty
    std::size_t issue_digits = draw_issue_digits;  // the longest issue the game's history holds
    std::int32_t draw_digits = 0;  // digits of one draw when its numbers are single digits; 0: not known
};

// The current game's name, the newest issue of raw_draw_data and what a draw
// of the game looks like. Reads the last record directly: the table's cursor
// does not move.
drawsync_request current_drawsync_request();

// Where the program finds the library: program_folder + "database/libdrawsync.so".
std::string drawsync_library_path();

// The results library reads its settings (the feed's address) from
// drawsync.ini beside it on every call, and can tell nobody what it found
// there. The program reads the file as the library does, before a call: what
// is wrong with it (no regular file, a link into a folder that is gone, over
// the library's limits, no text), naming the file and why, for the user to be
// told once; none when it reads or is missing (no address: no request).
inline constexpr const char* drawsync_settings_name = "drawsync.ini";
inline constexpr std::uintmax_t drawsync_settings_max_bytes = 64 * 1024;
inline constexpr std::size_t drawsync_settings_max_line_bytes = 4096;
std::optional<std::string> drawsync_settings_problem(const std::string& library_path);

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

// Whether an answer of the library is a newer draw the notice may show: the
// issue is 1..issue_digits decimal digits and greater than the newest stored
// issue, and the draw holds decimal digits, exactly draw_digits of them when
// the request says how many. Anything else (an empty draw, an issue longer
// than the game's issues) is no newer draw: the feed is not trusted.
bool is_newer_draw(const draw_notice& notice, const drawsync_request& request);

// The notice line: "第【" issue "】期 开奖号码【" digits "】".
std::string draw_notice_line(const draw_notice& notice);

class drawsync_worker {
public:
    // Called on the worker thread once the library answered: the draw when it
    // reported a newer one that passes is_newer_draw, nothing when it did not. Not called when the library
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

    // Starts one call on a job thread (start_job_thread: the end of the program
    // waits for it). While a call runs nothing is started and the answer is
    // false: two library calls never overlap.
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
