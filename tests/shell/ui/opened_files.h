#pragma once
// What the whole test process opens: the program's bounded read, Qt, and the
// libraries it loads (the results library's own copy of the file layer among
// them) all open files through the C library's open family, which this test
// executable defines and passes on. A walk lists the files a run read from
// here, not from a list, so a file read later by any part of the run is in it.
#include <functional>
#include <string>

namespace luvaro::test {

// From now on every file opened for reading (not for writing only, not a
// folder) is handed to observer by its absolute path as opened (a link not
// followed), on the opening thread; none stops it.
void watch_opened_files(std::function<void(const std::string& path)> observer);

}  // namespace luvaro::test
