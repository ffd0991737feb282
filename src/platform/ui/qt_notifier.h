#pragma once
#include "platform/notifier.h"

namespace luvaro {

// Shows the messages and questions of the logic code in a message box, on
// the window thread whichever thread asks.
class qt_notifier final : public notifier {
public:
    void show_message(const std::string& text, const std::string& caption) override;
    bool ask_yes_no(const std::string& text, const std::string& caption) override;

private:
    static void show_message_here(const std::string& text, const std::string& caption);
    static bool ask_yes_no_here(const std::string& text, const std::string& caption);
};

}  // namespace luvaro
