#pragma once
// Files that a load of this run refused: damaged, too large, not of their
// kind. What memory holds then is not what the file holds, so no save of this
// run writes over such a file (write_file_atomic refuses it too), and the
// user's work in it stays. A later load that reads the same file whole lifts
// the mark.
#include <functional>
#include <string>
#include <string_view>

namespace luvaro {

void mark_file_refused(const std::string& path, bool refused);
bool file_refused(const std::string& path);

// Runs load(); when it raises, path is marked refused (when anything stands
// at path: a missing file holds no work) and the error goes on; when it
// returns, the mark is lifted.
void refuse_file_on_error(const std::string& path, const std::function<void()>& load);

// "文件 <path> 已损坏，未能载入：\n<why>\n该文件保持原样，本次运行不会覆盖它。"
// for a regular file that was read; "文件 <path> 未能载入：…" for what could
// not be read (a loop of links, a FIFO, a link into a folder that is gone).
std::string refused_file_text(const std::string& path, const std::string& why);

// Keeps bytes, what path held when a read found it damaged, beside it as
// <path>.damaged (or .damaged.2, .3, ... when that name holds other bytes; a
// copy holding these very bytes, kept by an earlier run, is taken as it is),
// so that the file can be written clean without losing them. Returns the
// copy's path; raises io_error when it cannot be written. *made (when given)
// tells whether the copy was written now rather than found.
std::string keep_damaged_copy(const std::string& path, std::string_view bytes, bool* made = nullptr);

// The sentence that ends refused_file_text, for messages that name the file
// in their own words.
inline constexpr const char* refused_file_kept_text = "该文件保持原样，本次运行不会覆盖它。";
// What a save of a refused file says instead of writing.
inline constexpr const char* refused_file_unsaved_text = "该文件在本次运行中未能载入，为免丢失其中原有的内容，未覆盖它。";

}  // namespace luvaro
