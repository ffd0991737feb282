#pragma once
// Whole-file reads and crash-safe writes. Every writer of the program goes
// through write_file_atomic, so a failed write never leaves half a file.
#include <string>
#include <string_view>

namespace luvaro {

// Whole content of a file; raises io_error when it cannot be read.
std::string read_file(const std::string& path);

// Writes bytes to a temporary file in the same folder, flushes it to disk and
// renames it over path. On failure the old file is untouched, the temporary
// file is removed and io_error is raised.
void write_file_atomic(const std::string& path, std::string_view bytes);

bool file_exists(const std::string& path);

// Creates the folder and its parents; raises io_error on failure.
void make_folders(const std::string& path);

}  // namespace luvaro
