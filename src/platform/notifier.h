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
};

// Installs n (not owned; nullptr restores the default, which writes to stderr).
void set_notifier(notifier* n);
// The notifier installed now (the default when none was).
notifier* installed_notifier();

// Shows text through the installed notifier. The caption defaults to the
// program's usual "提示".
void notify(const std::string& text, const std::string& caption = "提示");

}  // namespace luvaro
