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

TEST(job_ticket, AHandOnThatThrowsIsDroppedAndTheJobStillEnds) {
    job_ticket t;
    t.finish([] { throw std::runtime_error("cannot post"); });
    EXPECT_TRUE(t.finished());
    EXPECT_TRUE(t.wait_finished(0ms));
}

}  // namespace
}  // namespace luvaro
