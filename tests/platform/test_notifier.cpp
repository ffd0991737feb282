#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/notifier.h"
#include "platform/platform_globals.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

std::vector<std::string> texts(const test::recording_notifier& n) {
    std::vector<std::string> out;
    for (const auto& m : n.messages) out.push_back(m.caption + ":" + m.text);
    return out;
}

}  // namespace

// Windows built at start-up read some files more than once; each fault is
// told once then, and every message is shown again after start-up.
TEST(StartUpMessages, EachMessageIsShownOnceWhileStartUpRuns) {
    test::recording_notifier n;
    set_notifier(&n);
    begin_start_up_messages();
    notify("a");
    notify("b");
    notify("a");
    notify("a", "错误");  // another caption is another message
    notify("b");
    end_start_up_messages();
    notify("a");
    notify("a");
    EXPECT_EQ(texts(n), (std::vector<std::string>{"提示:a", "提示:b", "错误:a", "提示:a", "提示:a"}));
    // a new notifier ends a start-up that never finished
    begin_start_up_messages();
    notify("c");
    test::recording_notifier other;
    set_notifier(&other);
    notify("c");
    notify("c");
    EXPECT_EQ(texts(other), (std::vector<std::string>{"提示:c", "提示:c"}));
    set_notifier(nullptr);
    reset_platform_globals();
}
