#pragma once
// Whether a folder takes new files, and the fault a test puts in the way of
// every new file (a full disk, a folder that takes no file) without needing
// such a disk.
#include <functional>
#include <optional>
#include <string>

namespace luvaro {

// Creates a temporary file in folder (named as write_file_atomic names its
// own, so a crash leaves only what the start-up sweep removes) and removes it
// at once. Nothing when that worked; otherwise why not, as the system says.
// A folder that is not there gives nothing: it is made when first written.
std::optional<std::string> folder_refuses_files(const std::string& folder);

// A function that, given the folder a new file is about to be created in,
// answers the errno that creation meets (0: none). Every temporary file of
// write_file_atomic and every probe of folder_refuses_files asks it. An empty
// function lifts the fault.
void set_new_file_fault(std::function<int(const std::string& folder)> fault);

}  // namespace luvaro
