#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system_error_text.h"

namespace luvaro {
namespace {

// The one read-only state of the run; empty folder when writing is allowed.
struct read_only_state {
    std::string folder;
    std::string message;
};
read_only_state& state() {
    static read_only_state s;
    return s;
}

bool lock_without_waiting(int fd) {
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

}  // namespace

folder_access folder_lock::acquire(const std::string& folder) {
    release();
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += folder_lock_file;
    failure_.clear();
    // The folder first: a lock file can be removed under a running program
    // and a new one at its path has no lock, but the folder stays the one
    // the first program locked.
    int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) {
        failure_ = system_error_text(errno);
        return folder_access::not_writable;
    }
    if (!lock_without_waiting(folder_fd)) {
        const bool busy = errno == EWOULDBLOCK;
        if (!busy) failure_ = system_error_text(errno);
        ::close(folder_fd);
        return busy ? folder_access::in_use : folder_access::not_writable;
    }
    folder_fd_ = folder_fd;
    // O_NONBLOCK: a FIFO in its place must not hold the start
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        failure_ = system_error_text(errno);
        release();
        return folder_access::not_writable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        failure_ = "它不是普通文件";
        release();
        return folder_access::not_writable;
    }
    // the lock file's own lock still keeps out a program that locks only it
    if (!lock_without_waiting(fd)) {
        const bool busy = errno == EWOULDBLOCK;
        if (!busy) failure_ = system_error_text(errno);
        ::close(fd);
        release();
        return busy ? folder_access::in_use : folder_access::not_writable;
    }
    fd_ = fd;
    return folder_access::writable;
}

void folder_lock::release() {
    // closing the file gives the lock back
    if (fd_ >= 0) ::close(fd_);
    if (folder_fd_ >= 0) ::close(folder_fd_);
    fd_ = -1;
    folder_fd_ = -1;
}

void set_read_only(const std::string& folder, const std::string& message) {
    state().folder = folder;
    if (!state().folder.empty() && state().folder.back() != '/') state().folder += '/';
    state().message = message;
}

void clear_read_only() { state() = {}; }

bool read_only() { return !state().folder.empty(); }

bool write_refused(const std::string& path) {
    const std::string& f = state().folder;
    return !f.empty() && path.compare(0, f.size(), f) == 0;
}

const std::string& read_only_message() { return state().message; }

}  // namespace luvaro
