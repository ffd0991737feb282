#pragma once
#include "platform/notifier.h"

namespace luvaro {

// Shows the messages of the logic code in a message box.
class qt_notifier final : public notifier {
public:
    void show_message(const std::string& text, const std::string& caption) override;
};

}  // namespace luvaro
