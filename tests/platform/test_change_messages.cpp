/*
 * Pins the numbers of the change messages and checks which receivers a change_broadcaster reaches,
 * and in what order. The delivery tests attach recording receivers to slots, send a message and
 * compare one shared log with the exact sequence expected, so a missing, extra or misplaced
 * delivery fails alike. The broadcaster is given raw pointers while the tests own the receivers,
 * so a receiver destroyed early has to be detached first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/change_messages.h"

using namespace luvaro;

namespace {

struct event {
    std::string who;
    change_message message;
    bool operator==(const event&) const = default;
};

// Records every message it hears, under its name, into a shared log.
class recording_receiver : public change_receiver {
public:
    recording_receiver(std::string name, std::vector<event>& log) : name_(std::move(name)), log_(log) {}
    void receive(change_message m) override {
        // Logged before the hook runs, so the entry is there whatever the hook detaches or
        // destroys.
        log_.push_back({name_, m});
        if (on_receive) on_receive();
    }
    // Optional hook run inside receive(), which lets a test change the attachments in the middle
    // of a broadcast.
    std::function<void()> on_receive;

private:
    std::string name_;
    std::vector<event>& log_;
};

// Indexed by the number of a receiver_slot, so the order must follow that enum and every slot up
// to receiver_slot_count needs a name.
const char* const slot_names[] = {"main", "fxd", "zh", "tjq", "tdsh", "moredb", "predict", "zhgl", "zbpx", "set"};

}  // namespace

TEST(ChangeMessages, EveryMessageKeepsItsFixedNumber) {
    EXPECT_EQ(static_cast<int>(WM_DATACHANGED), 0x040A);
    EXPECT_EQ(static_cast<int>(WM_GAMECHANGED), 0x040B);
    EXPECT_EQ(static_cast<int>(WM_SETTINGSLOADED), 0x040C);
    EXPECT_EQ(static_cast<int>(WM_INDICATORSCHANGED), 0x040D);
}

TEST(ChangeMessages, BroadcastReachesMainWindowThenModuleWindowsInOrder) {
    // Declared before the receivers because they hold a reference to it.
    std::vector<event> log;
    std::vector<std::unique_ptr<recording_receiver>> receivers;
    change_broadcaster b;
    // Attach in reverse so that the order heard cannot come from attachment.
    for (int i = receiver_slot_count - 1; i >= 0; --i) {
        receivers.push_back(std::make_unique<recording_receiver>(slot_names[i], log));
        b.attach(static_cast<receiver_slot>(i), receivers.back().get());
    }
    b.BroadcastMessage(WM_SETTINGSLOADED);
    const std::vector<event> expected{{"main", WM_SETTINGSLOADED},    {"fxd", WM_SETTINGSLOADED},
                                      {"zh", WM_SETTINGSLOADED},      {"tjq", WM_SETTINGSLOADED},
                                      {"tdsh", WM_SETTINGSLOADED},    {"moredb", WM_SETTINGSLOADED},
                                      {"predict", WM_SETTINGSLOADED}, {"zhgl", WM_SETTINGSLOADED},
                                      {"zbpx", WM_SETTINGSLOADED},    {"set", WM_SETTINGSLOADED}};
    EXPECT_EQ(log, expected);
}

TEST(ChangeMessages, ChartViewSenderReachesOnlyTrendStatisticsAndMoreCharts) {
    std::vector<event> log;
    std::vector<std::unique_ptr<recording_receiver>> receivers;
    change_broadcaster b;
    for (int i = 0; i < receiver_slot_count; ++i) {
        receivers.push_back(std::make_unique<recording_receiver>(slot_names[i], log));
        b.attach(static_cast<receiver_slot>(i), receivers.back().get());
    }
    b.SendToChartViews(WM_DATACHANGED);
    const std::vector<event> expected{{"fxd", WM_DATACHANGED}, {"tjq", WM_DATACHANGED}, {"moredb", WM_DATACHANGED}};
    EXPECT_EQ(log, expected);
}

TEST(ChangeMessages, EmptySlotsAreSkippedAndDetachOnlyEmptiesTheOwnSlot) {
    std::vector<event> log;
    recording_receiver zh("zh", log), set("set", log), other("other", log);
    change_broadcaster b;
    b.attach(receiver_slot::zh, &zh);
    b.attach(receiver_slot::set, &set);
    // The slot is named together with the receiver expected in it; on a mismatch "set" stays
    // attached and still hears both broadcasts below.
    b.detach(receiver_slot::set, &other);  // not the one attached there: nothing changes
    b.BroadcastMessage(WM_GAMECHANGED);
    b.detach(receiver_slot::zh, &zh);
    b.BroadcastMessage(WM_DATACHANGED);
    const std::vector<event> expected{{"zh", WM_GAMECHANGED}, {"set", WM_GAMECHANGED}, {"set", WM_DATACHANGED}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(b.at(receiver_slot::zh), nullptr);
}

TEST(ChangeMessages, ReceiverThatDetachesALaterWindowIsNotFollowedByIt) {
    std::vector<event> log;
    recording_receiver fxd("fxd", log);
    // Held by pointer so that it can be destroyed while the broadcast is still running.
    auto zhgl = std::make_unique<recording_receiver>("zhgl", log);
    change_broadcaster b;
    b.attach(receiver_slot::fxd, &fxd);
    b.attach(receiver_slot::zhgl, zhgl.get());
    // fxd closes the chase-strategy window while it handles the message.
    fxd.on_receive = [&] {
        // Detach comes before reset, or the slot would keep a pointer to a destroyed receiver.
        b.detach(receiver_slot::zhgl, zhgl.get());
        zhgl.reset();
    };
    // fxd's slot comes before zhgl's, so the broadcast has to look at each slot when its turn
    // comes; a list of receivers copied at the start would call the destroyed one.
    b.BroadcastMessage(WM_DATACHANGED);
    const std::vector<event> expected{{"fxd", WM_DATACHANGED}};
    EXPECT_EQ(log, expected);
}
