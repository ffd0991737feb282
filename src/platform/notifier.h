#pragma once
// Messages that logic code has to show the user ("现在不是修改状态，不能修改字段值").
// Logic never opens a window: the UI installs a notifier that shows a message
// box, tests install one that records.
#include <string>

namespace luvaro {

class notifier {
public:
    virtual ~notifier() = default;
    virtual void show_message(const std::string& text, const std::string& caption) = 0;
    // A Yes/No question; true for Yes. Where nobody can answer, No: the
    // question is always about doing something that cannot be undone.
    virtual bool ask_yes_no(const std::string& text, const std::string& caption) {
        show_message(text, caption);
        return false;
    }
};

// Installs n (not owned; nullptr restores the default, which writes to stderr).
// A new notifier starts a new run: what was told before may be told again.
void set_notifier(notifier* n);
// Installs n for a while within the same run (one that hands the messages on,
// like the splash's guard): what this run told stays told.
void replace_notifier(notifier* n);
// The notifier installed now (the default when none was).
notifier* installed_notifier();

// Shows text through the installed notifier. The caption defaults to the
// program's usual "提示".
void notify(const std::string& text, const std::string& caption = "提示");

// From begin_start_up_messages to end_start_up_messages, notify shows a
// message only the first time (the same caption and text): the windows built
// at start-up read some files more than once, and each fault is told once.
// Installing a notifier ends it too.
void begin_start_up_messages();
void end_start_up_messages();

// Asks text through the installed notifier; true for Yes.
bool confirm(const std::string& text, const std::string& caption = "确认");

}  // namespace luvaro
