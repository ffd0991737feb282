#include "platform/change_messages.h"

#include "platform/step_point.h"

namespace luvaro {

change_broadcaster change_broadcast;

void change_broadcaster::attach(receiver_slot slot, change_receiver* receiver) {
    receivers_[static_cast<std::size_t>(slot)] = receiver;
}

void change_broadcaster::detach(receiver_slot slot, const change_receiver* receiver) {
    auto& r = receivers_[static_cast<std::size_t>(slot)];
    if (r == receiver) r = nullptr;
}

change_receiver* change_broadcaster::at(receiver_slot slot) const {
    return receivers_[static_cast<std::size_t>(slot)];
}

void change_broadcaster::BroadcastMessage(change_message message) const {
    // Each slot is read when its turn comes: a receiver that detaches a later
    // window while it handles the message must not leave a dangling call.
    for (std::size_t i = 0; i < receivers_.size(); ++i) {
        if (change_receiver* r = receivers_[i]) {
            r->receive(message);
            step_point();
        }
    }
}

void change_broadcaster::SendToChartViews(change_message message) const {
    for (receiver_slot slot : {receiver_slot::fxd, receiver_slot::tjq, receiver_slot::moredb}) {
        if (change_receiver* r = at(slot)) {
            r->receive(message);
            step_point();
        }
    }
}

}  // namespace luvaro
