#include "shell/drawsync_worker.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "data/data_globals.h"
#include "platform/background_job.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/text_shape.h"
#include "platform/text_codec.h"

namespace luvaro {

std::int32_t draw_notice_interval(std::int32_t setting_ms) {
    if (setting_ms <= 0) return 0;
    return std::max(setting_ms, draw_notice_min_interval_ms);
}

drawsync_request current_drawsync_request() {
    drawsync_request r;
    r.game_name_gbk = utf8_to_gbk(game_table[current_game].name);
    const std::int32_t n = raw_draw_data.RecordCount();
    r.newest_issue = n > 0 ? raw_draw_data.Record(n).fields[0] : 0;
    // A game of single-digit numbers writes one digit per number; the feed's
    // digits of any other game cannot be counted.
    if (!has_extra && extra_count == 0 && main_min >= 0 && main_max <= 9) r.draw_digits = main_count;
    return r;
}

bool is_newer_draw(const draw_notice& notice, const drawsync_request& request) {
    auto all_digits = [](const std::string& s) {
        return !s.empty() && std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!all_digits(notice.issue) || notice.issue.size() > std::min<std::size_t>(request.issue_digits, 9)) return false;
    if (!all_digits(notice.digits)) return false;
    if (request.draw_digits > 0 && notice.digits.size() != static_cast<std::size_t>(request.draw_digits)) return false;
    // at most 9 digits here: the value fits and compares without overflow
    return std::stoll(notice.issue) > static_cast<long long>(request.newest_issue);
}

std::string drawsync_library_path() { return program_file("database/libdrawsync.so"); }

std::optional<std::string> drawsync_settings_problem(const std::string& library_path) {
    const std::string path = (std::filesystem::path(library_path).parent_path() / drawsync_settings_name).string();
    const std::string without = "本次运行的开奖更新提示不用它的设置。";
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (link_into_missing_folder(path)) return "文件 " + path + " 未能载入：" + missing_link_folder_text + "。" + without;
    try {
        const std::optional<std::string> bytes = read_file_at_most(path, drawsync_settings_max_bytes);
        if (!bytes)
            return "文件 " + path + " 超过 " + std::to_string(drawsync_settings_max_bytes) + " 字节，不予读取。" + without;
        if (std::optional<std::string> problem = text_shape_problem(*bytes, path, drawsync_settings_max_line_bytes))
            return *problem + without;
    } catch (const error& e) {
        return std::string(e.what()) + "\n" + without;
    }
    return std::nullopt;
}

draw_notice split_draw_notice(std::string_view text_gbk) {
    draw_notice n;
    const std::size_t first = text_gbk.find(' ');
    n.issue = gbk_to_utf8(text_gbk.substr(0, first));
    if (first == std::string_view::npos) return n;
    const std::string_view rest = text_gbk.substr(first + 1);
    n.digits = gbk_to_utf8(rest.substr(0, rest.find(' ')));
    return n;
}

std::string draw_notice_line(const draw_notice& notice) {
    return "第【" + notice.issue + "】期" + " 开奖号码【" + notice.digits + "】";
}

struct drawsync_worker::shared_state {
    std::string library_path;
    std::intptr_t app_handle = 0;
    void* screen = nullptr;

    mutable std::mutex mutex;
    mutable std::condition_variable idle;
    result_handler on_result;  // emptied when the owner goes away
    bool busy = false;
};

namespace {

// What one call of the library gave: nothing when the library or its export is
// missing, else the draw when it reported a newer one.
using call_outcome = std::optional<std::optional<draw_notice>>;

// The library call of one worker thread (made without any lock held).
call_outcome call_drawsync(const std::string& library_path, std::intptr_t app_handle, void* screen,
                                const drawsync_request& request) {
    // The library stays loaded once found; dlopen of a loaded library only
    // counts a reference, and it is never closed while the program runs.
    void* library = ::dlopen(library_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    auto create = reinterpret_cast<create_dll_form_fn>(::dlsym(library, drawsync_export_name));
    if (create == nullptr) return std::nullopt;

    std::array<char, drawsync_buffer_size> buffer{};
    const bool newer = create(app_handle, screen, buffer.data(), request.game_name_gbk.c_str(), request.newest_issue);
    if (!newer) return std::optional<draw_notice>();
    // Read only on true, and never past the buffer even if its zero is missing.
    buffer.back() = '\0';
    draw_notice notice = split_draw_notice(std::string_view(buffer.data(), std::strlen(buffer.data())));
    if (!is_newer_draw(notice, request)) return std::optional<draw_notice>();
    return std::optional<draw_notice>(std::move(notice));
}

}  // namespace

drawsync_worker::drawsync_worker(std::string library_path, result_handler on_result, std::intptr_t app_handle,
                                 void* screen)
    : state_(std::make_shared<shared_state>()) {
    state_->library_path = std::move(library_path);
    state_->app_handle = app_handle;
    state_->screen = screen;
    state_->on_result = std::move(on_result);
}

drawsync_worker::~drawsync_worker() {
    std::lock_guard lock(state_->mutex);
    state_->on_result = nullptr;
}

bool drawsync_worker::start(drawsync_request request) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->busy) return false;
        state_->busy = true;
    }
    // A job thread: the program waits for it before it ends, so a call still
    // inside the library does not run into the end-of-program cleanup.
    const bool started = start_job_thread([s = state_, request = std::move(request)] {
        try {
            call_outcome outcome = call_drawsync(s->library_path, s->app_handle, s->screen, request);
            std::lock_guard lock(s->mutex);
            if (outcome && s->on_result) s->on_result(std::move(*outcome));
        } catch (...) {
            // Nothing reaches the program from a failed call: the next tick tries again.
        }
        std::lock_guard lock(s->mutex);
        s->busy = false;
        s->idle.notify_all();
    });
    if (!started) {
        std::lock_guard lock(state_->mutex);
        state_->busy = false;
        return false;
    }
    return true;
}

bool drawsync_worker::busy() const {
    std::lock_guard lock(state_->mutex);
    return state_->busy;
}

bool drawsync_worker::wait_idle(std::chrono::milliseconds limit) const {
    std::unique_lock lock(state_->mutex);
    return state_->idle.wait_for(lock, limit, [this] { return !state_->busy; });
}

}  // namespace luvaro
