// A long job on a worker thread behind the wait window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/ui/tf_formwait.h"

using namespace luvaro;

namespace {

// Waits (on the worker) until cond holds or two seconds passed.
template <class F>
bool eventually(F cond) {
    for (int i = 0; i < 400; ++i) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return cond();
}

}  // namespace

TEST(WaitWindowJob, TheJobRunsOffTheWindowThreadShowsProgressAndStopsAtTheButton) {
    const std::thread::id window_thread = std::this_thread::get_id();
    std::thread::id job_thread = window_thread;
    std::atomic<bool> progress_seen{false};
    std::atomic<bool> modal_seen{false};
    bool stopped = false;
    // The window thread goes on while the job runs: it reads the progress bar,
    // then presses 取消.
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (f_formwait == nullptr || !f_formwait->isVisible()) return;
        if (f_formwait->isModal()) modal_seen = true;
        if (f_formwait->Animate1->maximum() == 1000 && f_formwait->Animate1->value() == 250) {
            progress_seen = true;
            ASSERT_TRUE(f_formwait->b_stop->isVisible());
            f_formwait->b_stop->click();
        }
    });
    look.start();
    run_in_wait_window("正在载入中，请稍候...", [&](wait_job_control& control) {
        job_thread = std::this_thread::get_id();
        control.total = 4;
        control.done = 1;
        stopped = eventually([&] { return control.stop.load(); });
    });
    look.stop();
    EXPECT_NE(job_thread, window_thread);
    EXPECT_TRUE(progress_seen);
    EXPECT_TRUE(modal_seen);
    EXPECT_TRUE(stopped);
    ASSERT_NE(f_formwait, nullptr);
    EXPECT_FALSE(f_formwait->isVisible());
    EXPECT_FALSE(f_formwait->isModal());  // the program takes input again
}

// A search over a million seeds moves its bar a pixel in thousands: its text
// counts what is done, the window growing to show the count whole.
TEST(WaitWindowJob, AJobThatCountsShowsTheCountInTheTextAndTheWindowHoldsIt) {
    QString seen;
    bool whole = false;
    std::atomic<bool> counted{false};
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (f_formwait == nullptr || !f_formwait->isVisible()) return;
        seen = f_formwait->Label1->text();
        const int needed = f_formwait->Label1->fontMetrics().horizontalAdvance(seen);
        whole = f_formwait->Label1->width() >= needed &&
                f_formwait->Label1->geometry().right() <= f_formwait->b_stop->geometry().left() &&
                f_formwait->b_stop->geometry().right() < f_formwait->width();
        if (seen.endsWith("12345/1107567")) counted = true;
    });
    look.start();
    run_in_wait_window("正在优化，请稍候...", [&](wait_job_control& control) {
        control.count_in_label = true;
        control.total = 1107567;
        control.done = 12345;
        eventually([&] { return counted.load(); });
    });
    look.stop();
    EXPECT_EQ(seen, "正在优化，请稍候...  12345/1107567");
    EXPECT_TRUE(whole);
}

TEST(WaitWindowJob, WhatTheJobRaisedIsRaisedOnTheWindowThread) {
    EXPECT_THROW(run_in_wait_window("x", [](wait_job_control&) { throw io_error("坏文件"); }), io_error);
    EXPECT_THROW(run_in_wait_window("x", [](wait_job_control&) { throw std::bad_alloc(); }), std::bad_alloc);
    ASSERT_NE(f_formwait, nullptr);
    EXPECT_FALSE(f_formwait->isVisible());
}

// A job that says which round it is in: the window's text follows its label,
// asked on the window thread, the window growing to hold the longest one.
TEST(WaitWindowJob, TheTextFollowsTheJobsLabel) {
    std::atomic<int> round{0};
    std::atomic<bool> first_seen{false}, second_seen{false};
    QString seen;
    bool whole = false;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (f_formwait == nullptr || !f_formwait->isVisible()) return;
        seen = f_formwait->Label1->text();
        whole = f_formwait->Label1->width() >= f_formwait->Label1->fontMetrics().horizontalAdvance(seen);
        if (seen == "参数 1/20  方式 2/10") first_seen = true;
        if (seen == "参数 2/20  方式 10/10") second_seen = true;
    });
    look.start();
    run_in_wait_window(
        "参数 1/20  方式 1/10",
        [&](wait_job_control&) {
            round = 1;
            eventually([&] { return first_seen.load(); });
            round = 2;
            eventually([&] { return second_seen.load(); });
        },
        [&] { return round == 1 ? QString("参数 1/20  方式 2/10") : QString("参数 %1/20  方式 10/10").arg(round.load()); });
    look.stop();
    EXPECT_TRUE(first_seen);
    EXPECT_TRUE(second_seen);
    EXPECT_TRUE(whole);
}

// A window's own timers (an alarm's delay, an auto-scroll) read and move the
// working history the job may be changing: none is running while the job
// works (asked on the window thread from the job), none ticks, and each goes
// on after it, the one-shot one included.
TEST(WaitWindowJob, TheWindowsTimersWaitForTheJobAndGoOnAfterIt) {
    QWidget window;
    auto* scroll = new QTimer(&window);
    scroll->setInterval(5);
    std::atomic<int> ticks{0};
    QObject::connect(scroll, &QTimer::timeout, [&] { ++ticks; });
    // far enough off that it cannot ring before the job begins
    auto* alarm = new QTimer(&window);
    alarm->setSingleShot(true);
    alarm->setInterval(2000);
    scroll->start();
    alarm->start();
    bool running_in_job = true;
    int ticks_in_job = -1;
    run_in_wait_window("正在载入中，请稍候...", [&](wait_job_control&) {
        const int before = ticks.load();
        // long enough for a running scroll to tick a dozen times
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ticks_in_job = ticks.load() - before;
        QMetaObject::invokeMethod(
            qApp, [&] { running_in_job = scroll->isActive() || alarm->isActive(); }, Qt::BlockingQueuedConnection);
    });
    EXPECT_FALSE(running_in_job);
    EXPECT_EQ(ticks_in_job, 0);
    EXPECT_TRUE(scroll->isActive());
    EXPECT_TRUE(alarm->isActive());
    EXPECT_TRUE(alarm->isSingleShot());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    const int after_job = ticks.load();
    while (ticks.load() == after_job && std::chrono::steady_clock::now() < until)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GT(ticks.load(), after_job);
}
