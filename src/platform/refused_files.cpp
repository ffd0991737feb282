#include "platform/refused_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/file_io.h"
#include "platform/platform_globals.h"

namespace luvaro {

namespace {

// One key per file however the path was spelt ("save/../save/x", a relative
// name).
std::string key_of(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec) p = path;
    return p.lexically_normal().string();
}

}  // namespace

void mark_file_refused(const std::string& path, bool refused) {
    if (refused)
        refused_files.insert(key_of(path));
    else
        refused_files.erase(key_of(path));
}

bool file_refused(const std::string& path) { return !refused_files.empty() && refused_files.contains(key_of(path)); }

void refuse_file_on_error(const std::string& path, const std::function<void()>& load) {
    try {
        load();
    } catch (...) {
        std::error_code ec;
        if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec)
            mark_file_refused(path, true);
        throw;
    }
    mark_file_refused(path, false);
}

std::string keep_damaged_copy(const std::string& path, std::string_view bytes, bool* made) {
    if (made != nullptr) *made = false;
    std::string name = path + ".damaged";
    for (int n = 2; file_exists(name); ++n) {
        // a copy of another size cannot hold the same bytes
        if (read_file_at_most(name, bytes.size()) == bytes) return name;  // kept already, by an earlier run
        name = path + ".damaged." + std::to_string(n);
    }
    write_file_atomic(name, bytes);
    if (made != nullptr) *made = true;
    return name;
}

std::string refused_file_text(const std::string& path, const std::string& why) {
    // Only a file that was read can be damaged: a loop of links, a FIFO, a
    // link into a folder that is gone or a file this user may not read is
    // not, and why says what it is.
    struct stat st {};
    // A file refused by its size alone was not read either (the reads say
    // "超过 N 字节").
    const bool refused_by_size = why.find("超过") != std::string::npos && why.find("字节") != std::string::npos;
    const bool read = !refused_by_size && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                      ::access(path.c_str(), R_OK) == 0;
    return "文件 " + path + (read ? " 已损坏，未能载入：\n" : " 未能载入：\n") + why + "\n" + refused_file_kept_text;
}

}  // namespace luvaro
