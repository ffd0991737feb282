#pragma once
// Shows the messages of the code under test in real message boxes, as the
// program does, while it lives (a waiter of modal_dialogs.h answers them).
#include "platform/notifier.h"
#include "platform/ui/qt_notifier.h"

namespace luvaro::test {

class real_message_boxes {
public:
    real_message_boxes() : before_(installed_notifier()) { set_notifier(&boxes_); }
    ~real_message_boxes() { set_notifier(before_); }
    real_message_boxes(const real_message_boxes&) = delete;
    real_message_boxes& operator=(const real_message_boxes&) = delete;

private:
    qt_notifier boxes_;
    notifier* before_;
};

}  // namespace luvaro::test
