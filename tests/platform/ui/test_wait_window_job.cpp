// A long job on a worker thread behind the wait window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "data/data_globals.h"
#include "platform/background_job.h"
#include "platform/errors.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/ui_job.h"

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
        call_on_window_thread([&] { running_in_job = scroll->isActive() || alarm->isActive(); });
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

namespace {

// Runs f on the window thread from the worker and waits for it.
template <class F>
void on_window_thread(F f) {
    call_on_window_thread(f);
}

// What of the player's input reaches which widget: watches the whole
// program, behind whatever a running job put in its way.
class input_seen final : public QObject {
public:
    input_seen() { qApp->installEventFilter(this); }
    ~input_seen() override { qApp->removeEventFilter(this); }
    std::map<QObject*, int> reached;
    int total() const {
        int n = 0;
        for (const auto& [o, k] : reached) n += k;
        return n;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::KeyPress:
            case QEvent::Wheel:
            case QEvent::Close:
                ++reached[o];
                break;
            default:
                break;
        }
        return false;
    }
};

// A window a player could use while a job runs: a button, a box to type in,
// a spin box for the wheel.
struct player_window {
    QWidget window;
    QPushButton* button = new QPushButton("命令", &window);
    QLineEdit* box = new QLineEdit(&window);
    QSpinBox* spin = new QSpinBox(&window);
    int commands = 0;
    player_window() {
        button->setGeometry(5, 5, 80, 25);
        box->setGeometry(5, 35, 80, 25);
        spin->setGeometry(5, 65, 80, 25);
        QObject::connect(button, &QPushButton::clicked, [this] { ++commands; });
        window.resize(200, 120);
        window.show();
    }
    // The player clicks the button, types in the box, turns the wheel over
    // the spin box and closes the window, as the window system delivers it.
    void use() {
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_7);
        QWheelEvent wheel(QPointF(10, 10), spin->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(spin, &wheel);
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        qApp->notify(window.windowHandle(), &close);
    }
    bool untouched() const { return commands == 0 && box->text().isEmpty() && spin->value() == 0 && window.isVisible(); }
};

// What a test saw of the wait window.
struct wait_window_seen {
    bool visible = false, modal = false, stop_offered = false;
    QString text;
};
wait_window_seen look_at_wait_window() {
    wait_window_seen s;
    if (f_formwait == nullptr) return s;
    s.visible = f_formwait->isVisible();
    s.modal = f_formwait->windowModality() == Qt::ApplicationModal;
    s.stop_offered = f_formwait->b_stop->isVisible();
    s.text = f_formwait->Label1->text();
    return s;
}

// Counts the times the wait window appears.
class showings final : public QObject {
public:
    showings() { qApp->installEventFilter(this); }
    ~showings() override { qApp->removeEventFilter(this); }
    int count = 0;
    std::chrono::steady_clock::time_point first;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o == f_formwait) {
            if (count++ == 0) first = std::chrono::steady_clock::now();
        }
        return false;
    }
};

}  // namespace

// 取消 pressed while the work runs: the window stays up and modal, says that
// the job is stopping, and no input reaches any window (a click, a key, the
// wheel, the close box) until the work has returned; then the program takes
// input again.
TEST(WaitWindowJob, AStopHoldsEveryWindowUntilTheWorkHasReturned) {
    player_window player;
    input_seen seen;
    std::atomic<bool> window_up{false};
    wait_window_seen after_stop, at_the_end;
    bool player_held = false, held_at_the_end = false;
    int reached_during_stop = -1;
    std::atomic<int> steps_after_stop{0};
    run_in_wait_window("正在计算中，请稍候...", [&](wait_job_control& control) {
        control.progress(1, 10);
        // the player looks at the window, then presses 取消 as the work goes on
        window_up = eventually([] {
            bool up = false;
            on_window_thread([&] { up = f_formwait != nullptr && f_formwait->isVisible(); });
            return up;
        });
        on_window_thread([&] {
            QTest::mouseClick(f_formwait->b_stop, Qt::LeftButton);
            after_stop = look_at_wait_window();
            const int before = seen.total();
            player.use();
            reached_during_stop = seen.total() - before;
            player_held = player.untouched();
        });
        // the work still runs a while before it looks at the stop
        for (int i = 2; i <= 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++steps_after_stop;
        }
        EXPECT_FALSE(control.progress(5, 10));
        on_window_thread([&] {
            at_the_end = look_at_wait_window();
            player.use();
            held_at_the_end = player.untouched();
        });
    });
    EXPECT_TRUE(window_up);
    EXPECT_TRUE(after_stop.visible);
    EXPECT_TRUE(after_stop.modal);
    EXPECT_FALSE(after_stop.stop_offered);
    EXPECT_EQ(after_stop.text, "正在停止…");
    EXPECT_EQ(reached_during_stop, 0);
    EXPECT_TRUE(player_held);
    EXPECT_EQ(steps_after_stop, 4);
    EXPECT_TRUE(at_the_end.visible);
    EXPECT_EQ(at_the_end.text, "正在停止…");
    EXPECT_TRUE(held_at_the_end);
    // ended: the window gone, the program takes input again
    EXPECT_FALSE(look_at_wait_window().visible);
    EXPECT_FALSE(f_formwait->isModal());
    QTest::mouseClick(player.button, Qt::LeftButton);
    QTest::keyClick(player.box, Qt::Key_7);
    EXPECT_EQ(player.commands, 1);
    EXPECT_EQ(player.box->text(), "7");
    // and the next job offers 取消 again
    wait_window_seen next;
    run_in_wait_window("正在计算中，请稍候...", [&](wait_job_control&) {
        eventually([&] {
            on_window_thread([&] { next = look_at_wait_window(); });
            return next.visible;
        });
    });
    EXPECT_TRUE(next.stop_offered);
    EXPECT_EQ(next.text, "正在计算中，请稍候...");
}

// A job shorter than the wait window's delay shows nothing, yet no input
// reaches a window while it runs; a longer one shows the window once, after
// the delay, and keeps it until it has ended.
TEST(WaitWindowJob, TheWindowShowsOnlyForAJobThatLastsAndNeverBlinks) {
    player_window player;
    {
        showings shown;
        bool held = true;
        for (int i = 0; i < 5; ++i)
            run_in_wait_window("正在计算中，请稍候...", [&](wait_job_control& control) {
                control.progress(1, 2);
                on_window_thread([&] {
                    player.use();
                    held = held && player.untouched();
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            });
        EXPECT_EQ(shown.count, 0);
        EXPECT_TRUE(held);
        EXPECT_FALSE(look_at_wait_window().visible);
    }
    showings shown;
    std::vector<bool> visible_as_it_runs;
    const auto started = std::chrono::steady_clock::now();
    run_in_wait_window("正在计算中，请稍候...", [&](wait_job_control&) {
        for (int i = 0; i < 8; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            on_window_thread([&] { visible_as_it_runs.push_back(look_at_wait_window().visible); });
        }
    });
    ASSERT_EQ(shown.count, 1);
    EXPECT_GE(shown.first - started, std::chrono::milliseconds(wait_window_delay_ms));
    // not up at the first look (100 ms); once up, never down before the end
    ASSERT_EQ(visible_as_it_runs.size(), 8u);
    EXPECT_FALSE(visible_as_it_runs[0]);
    const auto up = std::find(visible_as_it_runs.begin(), visible_as_it_runs.end(), true);
    ASSERT_NE(up, visible_as_it_runs.end());
    EXPECT_TRUE(std::all_of(up, visible_as_it_runs.end(), [](bool v) { return v; }));
    EXPECT_FALSE(look_at_wait_window().visible);
}

// A step of the window thread (a data change the windows follow): no input
// reaches a window while it runs, even where it lets events through; a short
// one shows no wait window at all.
TEST(WaitStep, AShortStepShowsNothingAndHoldsInput) {
    player_window player;
    showings shown;
    bool held = false;
    {
        const wait_step step(QStringLiteral("请稍候，正在配置中..."));
        QApplication::processEvents();
        player.use();
        held = player.untouched();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QApplication::processEvents();
    }
    EXPECT_EQ(shown.count, 0);
    EXPECT_TRUE(held);
    EXPECT_FALSE(look_at_wait_window().visible);
    // ended: input reaches the window again
    QTest::mouseClick(player.button, Qt::LeftButton);
    EXPECT_EQ(player.commands, 1);
}

// A step that lasts and lets events through shows the window once, after
// the delay, with its text and no 取消, and keeps it until it has ended.
TEST(WaitStep, ALongStepShowsTheWindowOnceAfterTheDelay) {
    showings shown;
    std::vector<wait_window_seen> looks;
    const auto started = std::chrono::steady_clock::now();
    {
        const wait_step step(QStringLiteral("请稍候，正在配置中..."));
        for (int i = 0; i < 8; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            QApplication::processEvents();
            looks.push_back(look_at_wait_window());
        }
    }
    ASSERT_EQ(shown.count, 1);
    EXPECT_GE(shown.first - started, std::chrono::milliseconds(wait_window_delay_ms));
    EXPECT_FALSE(looks[0].visible);
    EXPECT_TRUE(looks.back().visible);
    EXPECT_EQ(looks.back().text, "请稍候，正在配置中...");
    EXPECT_FALSE(looks.back().stop_offered);
    const auto up = std::find_if(looks.begin(), looks.end(), [](const wait_window_seen& l) { return l.visible; });
    EXPECT_TRUE(std::all_of(up, looks.end(), [](const wait_window_seen& l) { return l.visible; }));
    EXPECT_FALSE(look_at_wait_window().visible);
}

// A job the step runs shows its own window, once: the step adds none.
TEST(WaitStep, AJobInsideAStepShowsOneWindow) {
    showings shown;
    QString text;
    {
        const wait_step step(QStringLiteral("请稍候，正在配置中..."));
        run_in_wait_window("正在计算中，请稍候...", [&](wait_job_control&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            on_window_thread([&] { text = look_at_wait_window().text; });
        });
        QApplication::processEvents();
    }
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(text, "正在计算中，请稍候...");
    EXPECT_FALSE(look_at_wait_window().visible);
}

// A worker's call on the window thread runs there and is waited for: what
// the worker wrote before is there for it, what it wrote is there after (the
// race build checks that the hand-over orders them). On the window thread the
// call runs at once.
TEST(WaitWindowJob, ACallOnTheWindowThreadRunsThereAndIsWaitedFor) {
    const std::thread::id window_thread = std::this_thread::get_id();
    std::thread::id ran_on;
    int value = 0;
    run_in_wait_window("正在计算中，请稍候...", [&](wait_job_control&) {
        value = 1;
        call_on_window_thread([&] {
            ran_on = std::this_thread::get_id();
            value += 1;
        });
        value *= 10;
    });
    EXPECT_EQ(ran_on, window_thread);
    EXPECT_EQ(value, 20);
    call_on_window_thread([&] { value = 7; });
    EXPECT_EQ(value, 7);
}

// A job started from a dialog open with exec() (a search the dialog starts):
// the dialog is the modal window when the job begins, and yet, like every
// other window, it takes no click, key or close while the work runs; after
// the job it takes them again. The work itself does what the player does,
// so the test waits on nothing but the job.
TEST(WaitWindowJob, ADialogOpenWhenTheJobStartsTakesNoInputWhileItRuns) {
    QDialog dialog;
    auto* start = new QPushButton("开始搜索", &dialog);
    auto* box = new QLineEdit(&dialog);
    start->setGeometry(5, 5, 80, 25);
    box->setGeometry(5, 35, 80, 25);
    dialog.resize(200, 80);
    int clicks = 0;
    QObject::connect(start, &QPushButton::clicked, [&] { ++clicks; });
    bool modal_at_start = false, held = false;
    int reached = -1;
    QTimer::singleShot(0, &dialog, [&] {
        modal_at_start = QApplication::activeModalWidget() == &dialog;
        input_seen seen;
        run_in_wait_window("正在计算中，请稍候...", [&](wait_job_control&) {
            on_window_thread([&] {
                const int before = seen.total();
                QTest::mouseClick(start, Qt::LeftButton);
                QTest::keyClick(box, Qt::Key_7);
                QTest::keyClick(&dialog, Qt::Key_Escape);
                QCloseEvent close;
                QSpontaneKeyEvent::setSpontaneous(&close);
                qApp->notify(dialog.windowHandle(), &close);
                reached = seen.total() - before;
                held = clicks == 0 && box->text().isEmpty() && dialog.isVisible();
            });
        });
        // the job over, the dialog takes input again
        QTest::mouseClick(start, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_8);
        dialog.accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(modal_at_start);
    EXPECT_EQ(reached, 0);
    EXPECT_TRUE(held);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(box->text().toStdString(), "8");
}

// A message the work shows takes the player's answer: the job waits on it.
TEST(WaitWindowJob, AMessageTheWorkShowsTakesInput) {
    player_window player;
    bool answered = false, held = false;
    run_in_wait_window("正在计算中，请稍候...", [&](wait_job_control&) {
        on_window_thread([&] {
            QMessageBox box(QMessageBox::Warning, "提示", "文件不能写入", QMessageBox::Ok);
            QTimer::singleShot(50, &box, [&] {
                player.use();
                held = player.untouched();
                QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
            });
            answered = box.exec() == QMessageBox::Ok;
        });
    });
    EXPECT_TRUE(answered);
    EXPECT_TRUE(held);
}

// A result that arrives from elsewhere (a server's answer) while a job runs
// acts only once the job has ended.
TEST(WaitWindowJob, AResultArrivingDuringAJobWaitsForItsEnd) {
    QObject receiver;
    std::atomic<bool> arrived_in_job{false};
    bool handed_on = false;
    std::shared_ptr<job_ticket> ticket;
    run_in_wait_window("正在计算中，请稍候...", [&](wait_job_control&) {
        on_window_thread([&] {
            ticket = run_off_ui_thread<int>(&receiver, [] { return 7; }, [&](int v) { handed_on = v == 7; });
        });
        ticket->wait_finished(std::chrono::seconds(2));
        // time for the posted result to reach the window thread
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        on_window_thread([&] { arrived_in_job = handed_on; });
    });
    EXPECT_FALSE(arrived_in_job);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!handed_on && std::chrono::steady_clock::now() < until) QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(handed_on);
}

// A stop pressed while the work of a runner command is under way: the
// runner says the run did not finish, so the caller keeps what it had; the
// work made part of its result before it looked at the stop.
TEST(LongJob, AStopPressedDuringTheWorkLeavesTheResultAsItWas) {
    long_job_watcher = {};
    std::vector<int> result{1, 2, 3};
    std::vector<int> made;
    const bool finished = run_long_job(long_work::history_check, "正在计算中，请稍候...", [&](wait_job_control& control) {
        for (int i = 1; i <= 5; ++i) {
            made.push_back(i * i);
            if (i == 3) {
                eventually([] {
                    bool up = false;
                    on_window_thread([&] { up = f_formwait != nullptr && f_formwait->isVisible(); });
                    return up;
                });
                on_window_thread([] { QTest::mouseClick(f_formwait->b_stop, Qt::LeftButton); });
            }
            if (!control.progress(static_cast<std::uint64_t>(i), 5)) return;
        }
    });
    if (finished) result = made;
    EXPECT_FALSE(finished);
    EXPECT_EQ(made, (std::vector<int>{1, 4, 9}));
    EXPECT_EQ(result, (std::vector<int>{1, 2, 3}));
    // run to its end, the result is the work's
    made.clear();
    EXPECT_TRUE(run_long_job(long_work::history_check, "正在计算中，请稍候...", [&](wait_job_control& control) {
        for (int i = 1; i <= 5; ++i) {
            made.push_back(i * i);
            if (!control.progress(static_cast<std::uint64_t>(i), 5)) return;
        }
    }));
}
