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

}  // namespace

folder_access folder_lock::acquire(const std::string& folder) {
    release();
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += folder_lock_file;
    failure_.clear();
    // O_NONBLOCK: a FIFO in its place must not hold the start
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        failure_ = system_error_text(errno);
        return folder_access::not_writable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        failure_ = "它不是普通文件";
        return folder_access::not_writable;
    }
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool busy = errno == EWOULDBLOCK;
        if (!busy) failure_ = system_error_text(errno);
        ::close(fd);
        return busy ? folder_access::in_use : folder_access::not_writable;
    }
    fd_ = fd;
    return folder_access::writable;
}

void folder_lock::release() {
    if (fd_ >= 0) ::close(fd_);  // closing the file gives the lock back
    fd_ = -1;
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
