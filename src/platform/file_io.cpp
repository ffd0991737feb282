#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

#include "platform/errors.h"
#include "platform/folder_lock.h"
#include "platform/system_error_text.h"
#include "platform/write_probe.h"
#include "platform/refused_files.h"

namespace luvaro {
namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int err) {
    throw io_error(what + " " + path + "：" + system_error_text(err));
}

// The process's umask, read without changing it (another thread may be
// creating files at the same moment).
mode_t current_umask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The rename is only durable once the folder's entry is on disk too.
void sync_folder_of(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool is_temp_name(const std::string& name) {
    const std::string_view marker = temp_file_marker;
    const std::size_t at = name.rfind(marker);
    if (at == std::string::npos || at == 0 || name.size() != at + marker.size() + 6) return false;
    for (std::size_t i = at + marker.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

std::function<int(const std::string&)>& new_file_fault() {
    static std::function<int(const std::string&)> fault;
    return fault;
}

// mkstemp of templ (ending in XXXXXX), unless the fault of the folder says no.
int make_temp_file(std::string& templ) {
    if (const auto& fault = new_file_fault()) {
        const std::string folder = std::filesystem::path(templ).parent_path().string();
        if (const int err = fault(folder.empty() ? "." : folder); err != 0) {
            errno = err;
            return -1;
        }
    }
    return ::mkstemp(templ.data());
}

// Whether the regular file at path holds exactly bytes (read only when the
// size already matches).
bool holds_exactly(const std::string& path, const struct stat& st, std::string_view bytes) {
    if (!S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) != bytes.size()) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    char buffer[65536];
    std::size_t at = 0;
    bool same = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            same = same && n == 0 && at == bytes.size();
            break;
        }
        const auto got = static_cast<std::size_t>(n);
        if (at + got > bytes.size() || std::memcmp(buffer, bytes.data() + at, got) != 0) {
            same = false;
            break;
        }
        at += got;
    }
    ::close(fd);
    return same;
}

}  // namespace

std::optional<std::string> link_into_missing_folder(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
    std::string target;
    try {
        target = write_target_of(path);
    } catch (const error&) {
        return std::nullopt;  // a loop, which the system names itself
    }
    if (::lstat(target.c_str(), &st) == 0) return std::nullopt;
    const std::string folder = std::filesystem::path(target).parent_path().string();
    struct stat dir {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &dir) == 0 && S_ISDIR(dir.st_mode)) return std::nullopt;
    return target;
}

std::optional<std::string> folder_problem(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;  // nothing there: made when needed
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        if (err == ENOENT) {
            std::string target;
            try {
                target = write_target_of(path);
            } catch (const error&) {
            }
            return std::string(missing_link_folder_text) + (target.empty() ? "" : "（链接到 " + target + "）");
        }
        return system_error_text(err);
    }
    if (!S_ISDIR(st.st_mode)) return std::string("它不是文件夹");
    return std::nullopt;
}

void set_new_file_fault(std::function<int(const std::string& folder)> fault) { new_file_fault() = std::move(fault); }

std::optional<std::string> folder_refuses_files(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    std::string templ = (std::filesystem::path(folder) / "luvaro-probe").string() + temp_file_marker + "XXXXXX";
    const int fd = make_temp_file(templ);
    if (fd < 0) return system_error_text(errno);
    ::close(fd);
    ::unlink(templ.c_str());
    return std::nullopt;
}

namespace {

std::function<void(const std::string&)>& read_observer() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

}  // namespace

void set_read_observer(std::function<void(const std::string& path)> observer) { read_observer() = std::move(observer); }

namespace {

// An open descriptor of a regular file, closed on every path.
class regular_file {
public:
    explicit regular_file(const std::string& path) : path_(path) {
        if (read_observer()) read_observer()(path);
        // O_NONBLOCK: opening a FIFO must not wait for a writer before it is refused
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0) {
            const int err = errno;
            // said as the save through it would say it: the same fault, told once
            if (err == ENOENT)
                if (const auto target = link_into_missing_folder(path))
                    throw io_error("无法读取文件 " + path + "（链接到 " + *target + "）：" + missing_link_folder_text);
            fail("无法读取文件", path, err);
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            const int err = errno;
            ::close(fd_);
            fail("无法读取文件", path, err);
        }
        if (!S_ISREG(st.st_mode)) {
            ::close(fd_);
            throw io_error("不能读取 " + path + "：它不是普通文件");
        }
        size_ = static_cast<std::uintmax_t>(st.st_size);
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    }
    regular_file(const regular_file&) = delete;
    regular_file& operator=(const regular_file&) = delete;
    ~regular_file() { ::close(fd_); }

    std::uintmax_t size() const { return size_; }

    // Up to room bytes into buffer; 0 at the end of the file.
    std::size_t read_some(char* buffer, std::size_t room) {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, room);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) fail("无法读取文件", path_, errno);
        }
    }

private:
    std::string path_;
    int fd_ = -1;
    std::uintmax_t size_ = 0;
};

[[noreturn]] void too_large(const std::string& path, std::uintmax_t limit) {
    throw io_error("文件 " + path + " 超过 " + std::to_string(limit) + " 字节，不予读取");
}

// The bytes of a regular file, reading no more than limit + 1 of them; none
// when the file is longer than limit.
std::optional<std::string> read_bounded(const std::string& path, std::uintmax_t limit) {
    return guard_load_memory(path, [&]() -> std::optional<std::string> {
        regular_file file(path);
        if (file.size() > limit) return std::nullopt;
        std::string content;
        content.reserve(static_cast<std::size_t>(file.size()));
        char buffer[65536];
        while (content.size() <= limit) {
            const std::uintmax_t room = limit - content.size() + 1;
            const std::size_t n =
                file.read_some(buffer, static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof buffer, room)));
            if (n == 0) break;
            content.append(buffer, n);
        }
        if (content.size() > limit) return std::nullopt;
        return content;
    });
}

}  // namespace

std::string read_file(const std::string& path, std::uintmax_t max_bytes) {
    std::optional<std::string> content = read_bounded(path, max_bytes);
    if (!content) too_large(path, max_bytes);
    return std::move(*content);
}

std::optional<std::string> read_file_at_most(const std::string& path, std::uintmax_t max_bytes) {
    return read_bounded(path, max_bytes);
}

bool read_lines(const std::string& path, std::uintmax_t max_bytes, std::size_t max_lines,
                std::size_t max_line_bytes, const std::function<bool(std::string_view)>& on_line) {
    return guard_load_memory(path, [&]() -> bool {
        regular_file file(path);
        if (file.size() > max_bytes) too_large(path, max_bytes);
        std::uintmax_t total = 0;
        std::size_t lines = 0;
        std::string line;
        char buffer[65536];
        const auto too_long = [&] {
            throw io_error("文件 " + path + " 第 " + std::to_string(lines + 1) + " 行过长，不予读取");
        };
        auto hand_over = [&]() -> bool {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The byte allowed for a CR is the line's own when no CR ends it.
            if (line.size() > max_line_bytes) too_long();
            ++lines;
            return on_line(line);
        };
        for (;;) {
            const std::size_t n = file.read_some(buffer, sizeof buffer);
            if (n == 0) break;
            total += n;
            if (total > max_bytes) too_large(path, max_bytes);
            std::size_t start = 0;
            while (start < n) {
                const char* nl = static_cast<const char*>(std::memchr(buffer + start, '\n', n - start));
                const std::size_t end = nl ? static_cast<std::size_t>(nl - buffer) : n;
                line.append(buffer + start, end - start);
                if (line.size() > max_line_bytes + 1) too_long();  // + 1: the CR of a CRLF line
                if (!nl) break;
                if (lines >= max_lines) return false;
                if (!hand_over()) return true;
                line.clear();
                start = end + 1;
            }
        }
        if (!line.empty()) {
            if (lines >= max_lines) return false;
            hand_over();
        }
        return true;
    });
}

std::string write_target_of(const std::string& path) {
    namespace fs = std::filesystem;
    std::string at = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        // as the system counts them: a longer chain is a loop
        if (links == 40) fail("不能保存到", path, ELOOP);
        std::error_code ec;
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) fail("无法写入文件", path, ec.value());
        at = to.is_absolute() ? to.string() : (fs::path(at).parent_path() / to).string();
    }
}

void write_file_atomic(const std::string& path, std::string_view bytes) {
    // A store the user keeps elsewhere through a link is written where the
    // link points, and the link stays a link.
    const std::string target = write_target_of(path);
    for (const std::string& p : {path, target})
        if (write_refused(p)) throw io_error(read_only_message() + "\n未能保存：" + path);
    const std::string shown = target == path ? path : path + "（链接到 " + target + "）";
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // a link to nothing: the file is made only in a folder that is there
    // (said the same way each time, so that it is told once)
    if (!exists && link_into_missing_folder(path))
        throw io_error("不能保存到 " + shown + "：" + missing_link_folder_text);
    for (const std::string& p : {path, target})
        if (file_refused(p)) throw io_error("未能保存 " + path + "：" + refused_file_unsaved_text);
    // a rename would put a file in place of a device, a FIFO or a folder
    if (exists && !S_ISREG(st.st_mode)) throw io_error("不能保存到 " + shown + "：它不是普通文件");
    // What the file holds already is not written again: an unchanged store
    // keeps its file (and a full disk blocks nothing that needs no write).
    if (exists && holds_exactly(target, st, bytes)) return;
    std::string temp = target + temp_file_marker + "XXXXXX";
    int fd = make_temp_file(temp);
    if (fd < 0) fail("无法写入文件", path, errno);
    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        fail("无法写入文件", path, err);
    };
    // keep the permissions of the file being replaced; a new file gets what
    // the user's umask allows, as any other program's new file would
    const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~current_umask());
    if (::fchmod(fd, mode) != 0) abandon(errno);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) abandon(errno);
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        fail("无法写入文件", path, err);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        fail("无法写入文件", path, err);
    }
    sync_folder_of(target);
}

namespace {

// A save through a link leaves its temporary file beside the link's target,
// in a folder of the user's choosing that other programs may write into too.
constexpr std::time_t shared_folder_quiet_seconds = 3600;

struct sweep {
    // Folders outside the swept tree that links lead to, each with how deep
    // to go below it; swept after the tree.
    std::map<std::string, int> linked;
    int removed = 0;

    // Removes what looks like ours in dir and, depth levels down, in its
    // subfolders. Only regular files of this user whose names are exactly a
    // target's name, the marker and six letters or digits are taken; links
    // are never removed. A file modified after not_after is left: a save of
    // another program may still be writing it.
    void folder(const std::filesystem::path& dir, int depth, std::optional<std::time_t> not_after, bool follow) {
        std::error_code walk;
        for (std::filesystem::directory_iterator it(dir, walk), end; !walk && it != end; it.increment(walk)) {
            struct stat st {};
            const std::string entry = it->path().string();
            if (::lstat(entry.c_str(), &st) != 0) continue;
            if (S_ISLNK(st.st_mode)) {
                if (follow) note_link(entry, depth);
                continue;
            }
            if (S_ISDIR(st.st_mode)) {
                if (depth > 0) folder(it->path(), depth - 1, not_after, follow);
                continue;
            }
            if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || !is_temp_name(it->path().filename().string()))
                continue;
            if (not_after && st.st_mtime > *not_after) continue;
            if (::unlink(entry.c_str()) == 0) ++removed;
        }
    }

    void note_link(const std::string& link, int depth) {
        std::string target;
        try {
            target = write_target_of(link);
        } catch (const error&) {
            return;
        }
        std::error_code ec;
        const bool is_folder = std::filesystem::is_directory(target, ec);
        const std::filesystem::path where =
            std::filesystem::weakly_canonical(is_folder ? std::filesystem::path(target)
                                                        : std::filesystem::path(target).parent_path(),
                                              ec);
        if (ec || where.empty()) return;
        int& deepest = linked.try_emplace(where.string(), -1).first->second;
        deepest = std::max(deepest, is_folder ? depth : 0);
    }
};

// Deeper than any folder the program makes below its own.
constexpr int sweep_depth = 16;

}  // namespace

int remove_leftover_temp_files(const std::string& folder) {
    sweep s;
    s.folder(folder, sweep_depth, std::nullopt, true);
    std::error_code ec;
    const std::string own = std::filesystem::weakly_canonical(folder, ec).string();
    const std::time_t quiet = std::time(nullptr) - shared_folder_quiet_seconds;
    for (const auto& [linked, depth] : s.linked) {
        // inside the tree it was swept already
        if (!ec && (linked == own || linked.starts_with(own + "/"))) continue;
        s.folder(linked, depth, quiet, false);
    }
    return s.removed;
}

int remove_stale_temp_files(const std::string& folder, std::time_t older_than) {
    sweep s;
    s.folder(folder, 0, older_than, false);
    return s.removed;
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return true;
    // A link into a folder that is gone is not nothing either: the store it
    // stands for is elsewhere, and reading it says so (its defaults written
    // through it would fail, and would be told as a failed save).
    if (link_into_missing_folder(path)) return true;
    // A loop of links, or a place the program may not look into, is not
    // nothing: reading it says why it cannot be read.
    return ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory;
}

void make_folders(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) throw io_error("无法创建文件夹 " + path + "：" + system_error_text(ec));
}

}  // namespace luvaro
