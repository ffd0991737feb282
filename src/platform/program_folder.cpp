/*
 * Works out where the program's own files and its temporary files live, and tidies names typed in
 * a save dialog. The temporary folder's name carries the process id, so making, naming and
 * removing it all derive the same path from this_run_temp_folder without stored state.
 * sweep_ended_run_temp_folders reads that id back out of the folder names to tell ended runs from
 * running ones.
 */
#include "platform/program_folder.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>


namespace luvaro {

std::string locate_program_folder() {
    std::string folder;
    if (const char* home = std::getenv("LUVARO_HOME"); home != nullptr && *home != '\0') {
        folder = home;
    } else {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        // Without a readable /proc link the working directory stands in for the executable's
        // folder.
        folder = ec ? std::filesystem::current_path().string() : exe.parent_path().string();
    }
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string native_path(std::string_view folder, std::string_view relative) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    for (char c : relative) path += (c == '\\') ? '/' : c;
    return path;
}

std::string name_with_extension(std::string_view typed, std::string_view extension) {
    std::string name(typed);
    if (extension.empty()) return name;
    const std::size_t slash = name.find_last_of('/');
    // Only the part after the last '/' is searched, so a dot in a folder name does not count. With
    // extension "3ini", "a.b/al2" and "a.b/al2." both become "a.b/al2.3ini", and ".al2" becomes
    // ".al2.3ini".
    const std::string_view own = std::string_view(name).substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = own.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0 && dot + 1 < own.size()) return name;
    if (!name.empty() && name.back() == '.') name.pop_back();
    return name + "." + std::string(extension);
}

namespace {

constexpr std::string_view run_temp_prefix = "luvaro-";

std::filesystem::path system_temp_folder() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec || dir.empty()) dir = "/tmp";
    return dir;
}

std::filesystem::path this_run_temp_folder() {
    return system_temp_folder() / (std::string(run_temp_prefix) + std::to_string(::getpid()));
}

}  // namespace

std::string run_temp_folder() {
    const std::filesystem::path dir = this_run_temp_folder();
    std::error_code ec;
    // a folder that cannot be made fails the write into it, which names the file and why
    std::filesystem::create_directories(dir, ec);
    return dir.string() + "/";
}

std::string run_temp_folder_path() { return this_run_temp_folder().string() + "/"; }

void remove_run_temp_folder() {
    std::error_code ec;
    std::filesystem::remove_all(this_run_temp_folder(), ec);
}

int sweep_ended_run_temp_folders() {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(system_temp_folder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(run_temp_prefix)) continue;
        const std::string digits = name.substr(run_temp_prefix.size());
        // At most nine digits keep the number within pid_t, so stol neither throws nor overflows.
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        // a folder of this user, not a link someone put there
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // An ended process may have had the id this run has now; its folder is then the one this
        // run uses, and it stays.
        if (pid == ::getpid()) continue;
        // a process that still runs (or one of another user: EPERM) keeps its folder
        if (pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH)) continue;
        // A separate error code, because ec ends the loop: one folder that cannot be removed does
        // not stop the sweep.
        std::error_code gone;
        if (std::filesystem::remove_all(it->path(), gone) > 0 && !gone) ++removed;
    }
    return removed;
}

}  // namespace luvaro
