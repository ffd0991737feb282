#pragma once
// Whole-file reads and crash-safe writes. Every writer of the program goes
// through write_file_atomic, so a failed write never leaves half a file.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace luvaro {

// The one read of a file from outside the program. Only a regular file is
// read (a device, a FIFO or a folder raises io_error without a byte read); a
// file whose size is over max_bytes is refused before anything is allocated,
// and no more than max_bytes + 1 bytes are ever read, so a file that grows
// while it is read is refused too. Raises io_error (a message in Chinese
// naming the file) when the file cannot be read or is too large, and
// out_of_memory_error when its bytes do not fit in memory.
std::string read_file(const std::string& path, std::uintmax_t max_bytes);

// The same, but a file longer than max_bytes gives none instead of an error.
std::optional<std::string> read_file_at_most(const std::string& path, std::uintmax_t max_bytes);

// Reads a text file line by line (LF or CRLF, the CR taken off) through the
// same checks, handing each line to on_line; stops after max_lines lines
// (then returns false) or when on_line returns false. A line longer than
// max_line_bytes raises io_error naming the file and the line. Nothing beyond
// one buffer and the current line is held in memory.
bool read_lines(const std::string& path, std::uintmax_t max_bytes, std::size_t max_lines,
                std::size_t max_line_bytes, const std::function<bool(std::string_view)>& on_line);

// Writes bytes to a temporary file in the same folder (path + temp_file_marker
// + six characters), flushes it to disk, renames it over path and syncs the
// folder. A new file gets 0666 less the umask; a replaced one keeps its mode.
// On failure the old file is untouched, the temporary file is removed and
// io_error is raised; in read-only mode a path below the program folder is
// refused the same way, and so is a path that exists and is not a regular
// file (a device, a FIFO, a folder), which a rename would replace.
void write_file_atomic(const std::string& path, std::string_view bytes);

inline constexpr const char* temp_file_marker = ".luvaro-tmp-";

// Removes the temporary files that an interrupted write_file_atomic left in
// folder and in its direct subfolders; returns how many.
int remove_leftover_temp_files(const std::string& folder);

bool file_exists(const std::string& path);

// Creates the folder and its parents; raises io_error on failure.
void make_folders(const std::string& path);

}  // namespace luvaro
