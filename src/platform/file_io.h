#pragma once
// Whole-file reads and crash-safe writes. Every writer of the program goes
// through write_file_atomic, so a failed write never leaves half a file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace luvaro {

// Whole content of a file; raises io_error when it cannot be read.
std::string read_file(const std::string& path);

// The same for a file of at most max_bytes; none for a longer one, of which
// no more than max_bytes + 1 bytes are read.
std::optional<std::string> read_file_at_most(const std::string& path, std::uintmax_t max_bytes);

// Writes bytes to a temporary file in the same folder (path + temp_file_marker
// + six characters), flushes it to disk, renames it over path and syncs the
// folder. A new file gets 0666 less the umask; a replaced one keeps its mode.
// On failure the old file is untouched, the temporary file is removed and
// io_error is raised; in read-only mode a path below the program folder is
// refused the same way.
void write_file_atomic(const std::string& path, std::string_view bytes);

inline constexpr const char* temp_file_marker = ".luvaro-tmp-";

// Removes the temporary files that an interrupted write_file_atomic left in
// folder and in its direct subfolders; returns how many.
int remove_leftover_temp_files(const std::string& folder);

bool file_exists(const std::string& path);

// Creates the folder and its parents; raises io_error on failure.
void make_folders(const std::string& path);

}  // namespace luvaro
