#pragma once
// One program folder, one writer. The running program holds an exclusive
// flock on the folder itself and on luvaro.lock in it; a second program on the
// same folder (or a folder it cannot write) runs read-only, so that its saves
// never undo what the first one wrote. The folder's own lock is what counts:
// luvaro.lock removed or replaced while a program runs lets no second one in.
#include <string>

namespace luvaro {

inline constexpr const char* folder_lock_file = "luvaro.lock";

enum class folder_access { writable, in_use, not_writable };

class folder_lock {
public:
    folder_lock() = default;
    ~folder_lock() { release(); }
    folder_lock(const folder_lock&) = delete;
    folder_lock& operator=(const folder_lock&) = delete;

    // Takes the lock of folder without waiting. in_use: another holder has it
    // (flock belongs to the open file, so two holders in one process contend
    // as two programs do); not_writable: the lock file can be neither created
    // nor opened for writing.
    folder_access acquire(const std::string& folder);
    void release();
    bool held() const { return fd_ >= 0; }
    // Why the last acquire found the lock file unusable (not_writable); empty
    // otherwise.
    const std::string& failure() const { return failure_; }

private:
    int fd_ = -1;
    int folder_fd_ = -1;
    std::string failure_;
};

// Read-only mode of this run: every write_file_atomic below folder is refused
// with message (an io_error), so a command that writes tells the user why.
void set_read_only(const std::string& folder, const std::string& message);
void clear_read_only();
bool read_only();
// True when path lies below the read-only folder.
bool write_refused(const std::string& path);
const std::string& read_only_message();

}  // namespace luvaro
