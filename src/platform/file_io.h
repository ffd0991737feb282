#pragma once
// Whole-file reads and crash-safe writes. Every writer of the program goes
// through write_file_atomic, so a failed write never leaves half a file.
#include <cstdint>
#include <ctime>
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

// Called with the path of every file the one read opens (or tries to), on
// the reading thread; for a test that lists the files a run reads. None by
// default.
void set_read_observer(std::function<void(const std::string& path)> observer);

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
// + six characters), flushes it, renames it over path and syncs the folder; a file
// holding these very bytes is left alone. New: 0666 less the umask; replaced: its mode.
// A path that is a symbolic link (or a chain of them) writes the file at its
// end, through a temporary file beside that file, and the link stays; a link
// to nothing makes its file only when the folder it names exists.
// On failure the old file is untouched, the temporary file is removed and
// io_error is raised; in read-only mode a path below the program folder is
// refused the same way, and so is a path that exists and is not a regular
// file (a device, a FIFO, a folder), which a rename would replace.
void write_file_atomic(const std::string& path, std::string_view bytes);

// Where a write to path lands: path, or the end of its chain of links (a
// relative link read from its own folder). io_error for a loop.
std::string write_target_of(const std::string& path);

inline constexpr const char* temp_file_marker = ".luvaro-tmp-";

// Removes the temporary files that an interrupted write_file_atomic left in
// folder and in every folder below it; returns how many. Only regular files
// of this user named exactly <name><marker><six letters or digits> are taken.
// The folders that links below folder lead to (where saves through them
// write) are swept too, but, as other programs may be saving there, only of
// files untouched for an hour.
int remove_leftover_temp_files(const std::string& folder);

// The same in folder alone (not below it), for a folder other programs write
// into too: only files last modified before older_than, which no save still
// running can own.
int remove_stale_temp_files(const std::string& folder, std::time_t older_than);

// Whether anything stands at path, a link counting as what it points to (a
// link to nothing is nothing, a loop or a link into a folder that is gone is
// something). A FIFO, device or folder counts: a loader
// that writes a missing file's defaults must read it instead, and the read
// refuses it naming the file, rather than a save failing over it.
bool file_exists(const std::string& path);

// Where the link at path points, when the folder it points into does not
// exist (a store linked to a drive or folder that is gone); none for anything
// else (no link, a link to a file or into a folder that is there, a loop).
std::optional<std::string> link_into_missing_folder(const std::string& path);

// The reason given for such a link, read or written.
inline constexpr const char* missing_link_folder_text = "链接指向的文件夹不存在";

// Why something standing at path cannot serve as a folder of stores: a link
// into a folder that is gone, a loop of links, a file of another kind; none
// when a folder is there or nothing is (a missing folder is made).
std::optional<std::string> folder_problem(const std::string& path);

// Creates the folder and its parents; raises io_error on failure.
void make_folders(const std::string& path);

}  // namespace luvaro
