#pragma once
#include "platform/notifier.h"

namespace luvaro {

// Shows the messages and questions of the logic code in a message box.
class qt_notifier final : public notifier {
public:
    void show_message(const std::string& text, const std::string& caption) override;
    bool ask_yes_no(const std::string& text, const std::string& caption) override;
};

}  // namespace luvaro
