#pragma once
// A fault of a file the program reads by itself (at start-up, at a game
// switch, when a page is first built) is told once in a run, however often
// the file is read again.
#include <string>

namespace luvaro {

// notify(text, caption) the first time this run (begin_start_up_messages
// starts a run, set_notifier too); nothing after.
void notify_fault(const std::string& text, const std::string& caption = "提示");

}  // namespace luvaro
