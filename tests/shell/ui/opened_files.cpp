/*
 * Puts its own open, openat and fopen family in front of the C library's, so a call made in this
 * process lands here, goes on to the real function and is then told to one observer. Each wrapper
 * hands the path and flags to opened, which drops what is not a read, makes the path absolute and
 * calls the observer on the same thread. The observer is shared by all threads under one lock,
 * while the flag that stops an observer's own opens from being told is kept per thread. The result
 * of the real call is not looked at, so a path is told even when opening it failed.
 */
#include "opened_files.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

// No <fcntl.h> here: with the C library's fortified headers `open` is an
// inline function of theirs, and this file defines the real one. The flags
// are the kernel's (the same on every Linux this program runs on).
namespace {

// The two low bits are one value, not separate flags: 0 reads, 1 writes, 2 does both. They are
// masked out and compared whole.
constexpr int access_mode = 03;
constexpr int write_only = 01;
constexpr int creating = 0100;
// Contains the directory_only bit, so a test for it must compare the whole mask; a plain folder
// open would pass a test for any bit.
constexpr int temp_file = 020000000 | 0200000;  // O_TMPFILE
constexpr int directory_only = 0200000;
constexpr int at_current_folder = -100;  // AT_FDCWD

// Never destroyed: files are opened until the process's last moment.
std::mutex& watch_lock() {
    static auto* m = new std::mutex;
    return *m;
}
// Empty means nobody is watching. Read or replaced only with watch_lock held.
std::function<void(const std::string&)>& watcher() {
    static auto* w = new std::function<void(const std::string&)>;
    return *w;
}
// an observer that opens a file itself is not told of it again
thread_local bool telling = false;

std::string folder_of_descriptor(int fd) {
    if (fd == at_current_folder) {
        char here[4096];
        return ::getcwd(here, sizeof here) != nullptr ? std::string(here) : std::string();
    }
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

void opened(int folder_fd, const char* path, int flags) {
    if (path == nullptr || telling) return;
    // Creating for writing, 0101, masks to 1 and is dropped; read and write, 02, passes.
    if ((flags & access_mode) == write_only || (flags & directory_only) != 0 || (flags & temp_file) == temp_file) return;
    std::function<void(const std::string&)> tell;
    {
        std::lock_guard<std::mutex> hold(watch_lock());
        if (!watcher()) return;
        // Copied so that the observer runs with the lock released: the mutex is not recursive, and
        // an observer may itself call watch_opened_files.
        tell = watcher();
    }
    telling = true;
    std::string full = path;
    // Joined as text only: "../x" opened in /t is told as "/t/../x".
    if (full.empty() || full[0] != '/') full = folder_of_descriptor(folder_fd) + "/" + full;
    tell(full);
    telling = false;
}

// "r" and "rb" give 0, "r+" and "w+" give 02, "w" and "a" give write_only, which opened drops.
int stream_flags(const char* mode) {
    if (mode == nullptr) return 0;
    const std::string m = mode;
    if (m.find('+') != std::string::npos) return 02;
    return m[0] == 'r' ? 0 : write_only;
}

template <typename F>
F next(const char* name) {
    // RTLD_NEXT searches after this executable; an ordinary lookup could find the wrapper itself
    // and recurse without end.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

using open_fn = int (*)(const char*, int, ...);
using openat_fn = int (*)(int, const char*, int, ...);
using fopen_fn = FILE* (*)(const char*, const char*);

// The mode argument is there only with O_CREAT or O_TMPFILE.
#define LUVARO_TAKE_MODE(last)                                               \
    unsigned mode = 0;                                                       \
    if (((last) & creating) != 0 || ((last) & temp_file) == temp_file) {     \
        va_list args;                                                        \
        va_start(args, last);                                                \
        mode = va_arg(args, unsigned);                                       \
        va_end(args);                                                        \
    }

}  // namespace

namespace luvaro::test {

// A thread that has already copied the old observer may still call it after this returns, so what
// it captures must live on.
void watch_opened_files(std::function<void(const std::string&)> observer) {
    std::lock_guard<std::mutex> hold(watch_lock());
    watcher() = std::move(observer);
}

}  // namespace luvaro::test

extern "C" {

int open(const char* path, int flags, ...) {
    LUVARO_TAKE_MODE(flags)
    static const auto real = next<open_fn>("open");
    const int fd = real(path, flags, mode);
    opened(at_current_folder, path, flags);
    return fd;
}

int open64(const char* path, int flags, ...) {
    LUVARO_TAKE_MODE(flags)
    static const auto real = next<open_fn>("open64");
    const int fd = real(path, flags, mode);
    opened(at_current_folder, path, flags);
    return fd;
}

int openat(int folder, const char* path, int flags, ...) {
    LUVARO_TAKE_MODE(flags)
    static const auto real = next<openat_fn>("openat");
    const int fd = real(folder, path, flags, mode);
    opened(folder, path, flags);
    return fd;
}

int openat64(int folder, const char* path, int flags, ...) {
    LUVARO_TAKE_MODE(flags)
    static const auto real = next<openat_fn>("openat64");
    const int fd = real(folder, path, flags, mode);
    opened(folder, path, flags);
    return fd;
}

// What fortified callers call when the flags are not known at compile time.
int __open_2(const char* path, int flags) { return open(path, flags, 0u); }
// The explicit 0u gives the mode macro an argument to read should the flags ask for one.
int __open64_2(const char* path, int flags) { return open64(path, flags, 0u); }
int __openat_2(int folder, const char* path, int flags) { return openat(folder, path, flags, 0u); }
int __openat64_2(int folder, const char* path, int flags) { return openat64(folder, path, flags, 0u); }

// Needs its own wrapper because the C library's fopen does not come back through the open defined
// above.
FILE* fopen(const char* path, const char* mode) {
    static const auto real = next<fopen_fn>("fopen");
    FILE* f = real(path, mode);
    opened(at_current_folder, path, stream_flags(mode));
    return f;
}

FILE* fopen64(const char* path, const char* mode) {
    static const auto real = next<fopen_fn>("fopen64");
    FILE* f = real(path, mode);
    opened(at_current_folder, path, stream_flags(mode));
    return f;
}

}  // extern "C"
