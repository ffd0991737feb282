// drawsync: tells Luvaro's draw-notice worker whether the results feed of the
// current game holds a draw newer than the newest one Luvaro has stored.
//
// The feed base (scheme and host, e.g. "http://results.example") is a setting
// of the library, read on every call so nothing is kept between calls:
//   - the environment variable LUVARO_DRAWSYNC_FEED when it is set (empty: off);
//   - else the line "feed=<base>" of drawsync.ini beside the library (database/;
//     sections and lines beginning with ';' or '#' are ignored).
// Without a base no request is made and the answer is false. The same places
// may give "timeout_ms=<n>" (LUVARO_DRAWSYNC_TIMEOUT_MS), default 15000.
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fetcher/draw_feed.h"
#include "platform/file_io.h"
#include "platform/http_client.h"

namespace luvaro::drawsync {
namespace {

constexpr std::size_t result_text_max = 254;  // the caller's buffer holds 255 bytes with the zero
constexpr long default_timeout_ms = 15000;
constexpr std::size_t body_cap = 4u << 20;     // a list of draws is a few hundred kilobytes at most

std::string trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// Folder of this library, with a trailing '/'.
std::string library_folder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&library_folder), &info) == 0 || info.dli_fname == nullptr) return {};
    std::filesystem::path p = std::filesystem::absolute(info.dli_fname).parent_path();
    return p.string() + "/";
}

// A settings file of a few lines; anything larger is not read.
constexpr std::uintmax_t settings_file_max = 64 * 1024;
constexpr std::size_t settings_lines_max = 1000;
constexpr std::size_t settings_line_max = 4096;

// Value of key in drawsync.ini beside the library; empty when absent or when
// the file cannot be read within its limits.
std::string file_setting(std::string_view key) {
    const std::string folder = library_folder();
    if (folder.empty()) return {};
    const std::string path = folder + "drawsync.ini";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    std::string value;
    try {
        read_lines(path, settings_file_max, settings_lines_max, settings_line_max, [&](std::string_view line) {
            const std::string text = trim(line);
            if (text.empty() || text[0] == ';' || text[0] == '#' || text[0] == '[') return true;
            const std::size_t eq = line.find('=');
            if (eq == std::string_view::npos) return true;
            std::string name = trim(line.substr(0, eq));
            std::ranges::transform(name, name.begin(),
                                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (name != key) return true;
            value = trim(line.substr(eq + 1));
            return false;
        });
    } catch (const std::exception&) {
        return {};
    }
    return value;
}

// The environment wins whenever it is set, so it can also switch the file off.
std::string setting(const char* env_name, std::string_view key) {
    if (const char* v = std::getenv(env_name)) return trim(v);
    return file_setting(key);
}

long timeout_ms() {
    const std::string text = setting("LUVARO_DRAWSYNC_TIMEOUT_MS", "timeout_ms");
    long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v <= 0) return default_timeout_ms;
    return std::min(v, 600000L);
}

// One call: everything it uses is its own or the caller's arguments, so calls
// on several threads at once do not meet.
bool fetch_newest_draw(char* buffer, std::string_view game_name, std::int32_t newest_issue) {
    const std::optional<std::string_view> code = feed_code(game_name);
    if (!code) return false;
    const std::string base = setting("LUVARO_DRAWSYNC_FEED", "feed");
    if (base.empty()) return false;

    http_options options;
    options.timeout_ms = timeout_ms();
    options.max_body_bytes = body_cap;
    const auto response = http_get(feed_address(base, *code), options);
    if (!response || response->status < 200 || response->status > 299) return false;

    const std::optional<feed_entry> entry = newest_entry(response->body);
    if (!entry) return false;
    const std::optional<feed_answer> answer = answer_for(*entry, newest_issue, result_text_max);
    if (!answer) return false;

    // The only write into the caller's buffer, once everything has succeeded.
    std::memcpy(buffer, answer->line_gbk.data(), answer->line_gbk.size());
    buffer[answer->line_gbk.size()] = '\0';
    return answer->newer;
}

}  // namespace
}  // namespace luvaro::drawsync

// The one export. app_handle and screen are the host's; the library has no
// window of its own and uses neither. Nothing escapes to the host: every
// failure is the answer false with the buffer as it was.
extern "C" __attribute__((visibility("default"))) bool CreateDLLForm(std::intptr_t app_handle, void* screen, char* buffer,
                                                                   const char* game_name, std::int32_t newest_issue) {
    (void)app_handle;
    (void)screen;
    if (buffer == nullptr || game_name == nullptr) return false;
    try {
        return luvaro::drawsync::fetch_newest_draw(buffer, game_name, newest_issue);
    } catch (...) {
        return false;
    }
}
