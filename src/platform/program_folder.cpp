#include "platform/program_folder.h"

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

}  // namespace luvaro
