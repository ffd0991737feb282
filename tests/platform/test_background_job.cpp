#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

#include "platform/background_job.h"

namespace luvaro {
namespace {

using namespace std::chrono_literals;

TEST(job_ticket, AResultIsHandedOnUnlessTheJobWasAbandoned) {
    job_ticket kept;
    int handed = 0;
    kept.finish([&] { ++handed; });
    EXPECT_EQ(handed, 1);
    EXPECT_TRUE(kept.finished());

    job_ticket dropped;
    dropped.abandon();
    dropped.finish([&] { ++handed; });
    EXPECT_EQ(handed, 1);
    EXPECT_TRUE(dropped.finished());  // the work ended all the same
}

TEST(job_ticket, AbandoningNeverWaitsForTheWork) {
    auto ticket = std::make_shared<job_ticket>();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> handed{0};
    ASSERT_TRUE(start_job_thread([ticket, released, &handed] {
        released.wait();  // a server that has not answered yet
        ticket->finish([&handed] { ++handed; });
    }));
    ticket->abandon();  // returns while the work still waits
    EXPECT_FALSE(ticket->finished());
    release.set_value();
    ASSERT_TRUE(ticket->wait_finished(5s));
    EXPECT_EQ(handed.load(), 0);
}

TEST(job_ticket, TheEndOfTheProgramWaitsForAJobThreadUntilItEndsOrTheTimePasses) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    struct held {
        std::atomic<bool>* gone;
        ~held() { *gone = true; }
    };
    std::atomic<bool> captures_gone{false};
    auto h = std::make_shared<held>(&captures_gone);
    ASSERT_TRUE(start_job_thread([released, h = std::move(h)] { released.wait(); }));
    EXPECT_FALSE(captures_gone.load());
    EXPECT_FALSE(wait_for_job_threads(20ms));  // a server that does not answer: the wait gives up
    release.set_value();
    EXPECT_TRUE(wait_for_job_threads(5s));
    EXPECT_TRUE(captures_gone.load());  // what the work held is gone once the wait says so
}

TEST(job_ticket, AHandOnThatThrowsIsDroppedAndTheJobStillEnds) {
    job_ticket t;
    t.finish([] { throw std::runtime_error("cannot post"); });
    EXPECT_TRUE(t.finished());
    EXPECT_TRUE(t.wait_finished(0ms));
}

}  // namespace
}  // namespace luvaro
