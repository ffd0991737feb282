// A long job on a worker thread behind the wait window.
#include <gtest/gtest.h>

#include <QApplication>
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

// A job on the window thread in steps: the first step shows the window with
// its text; a step may say what it does now; finishing hides the window.
TEST(WaitWindowSteps, AStepMayChangeTheTextAndFinishingHidesTheWindow) {
    wait_window_steps steps("参数 20/20  方式 10/10");
    steps.step(0, 4);
    ASSERT_NE(f_formwait, nullptr);
    EXPECT_TRUE(f_formwait->isVisible());
    EXPECT_EQ(f_formwait->Label1->text(), "参数 20/20  方式 10/10");
    steps.step(1, 4, "参数 1/20  方式 2/10");
    EXPECT_EQ(f_formwait->Label1->text(), "参数 1/20  方式 2/10");
    steps.step(2, 4);  // no text: the last one stays
    EXPECT_EQ(f_formwait->Label1->text(), "参数 1/20  方式 2/10");
    EXPECT_FALSE(steps.stop_requested());
    steps.finish();
    EXPECT_FALSE(f_formwait->isVisible());
}
