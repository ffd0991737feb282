// A long job on a worker thread behind the wait window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QLabel>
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
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "data/data_globals.h"
#include "platform/background_job.h"
#include "platform/errors.h"
#include "platform/step_point.h"
#include "platform/ui/qt_notifier.h"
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

// Counts the times the wait window appears, and when it came and went on the
// runner's clock.
class showings final : public QObject {
public:
    showings() { qApp->installEventFilter(this); }
    ~showings() override { qApp->removeEventFilter(this); }
    int count = 0;
    std::vector<std::chrono::steady_clock::time_point> shown, hidden;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != f_formwait) return false;
        if (e->type() == QEvent::Show) {
            ++count;
            shown.push_back(wait_window_now());
        } else if (e->type() == QEvent::Hide) {
            hidden.push_back(wait_window_now());
        }
        return false;
    }
};

// The clock the runner reads, moved by the test alone: whether the window
// shows never hangs on how fast the machine is.
class test_clock {
public:
    test_clock() {
        set_wait_window_clock([this] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(ms_.load())); });
    }
    ~test_clock() { set_wait_window_clock({}); }
    test_clock(const test_clock&) = delete;
    test_clock& operator=(const test_clock&) = delete;
    void advance(std::int64_t ms) { ms_ += ms; }

private:
    std::atomic<std::int64_t> ms_{1000000};
};

std::int64_t ms_between(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
}

// Waits on the worker (a deadline, not a judged time) until the wait window shows.
bool window_comes_up() {
    return eventually([] {
        bool up = false;
        on_window_thread([&] { up = f_formwait != nullptr && f_formwait->isVisible(); });
        return up;
    });
}

// Lets the window thread turn a while (it looks at the clock many times).
void let_the_window_thread_turn() {
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        on_window_thread([] {});
    }
}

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

// A job that ends before the runner's clock has passed the delay shows
// nothing, however long it took by the wall, yet no input reaches a window
// while it runs; one that lasts shows the window once the clock passed the
// delay, and keeps it until it has ended and been up the least time, 取消
// gone once the work has returned.
TEST(WaitWindowJob, TheWindowShowsOnlyForAJobThatLastsAndNeverBlinks) {
    test_clock clock;
    player_window player;
    {
        showings shown;
        bool held = true;
        for (int i = 0; i < 3; ++i)
            run_in_wait_window("正在计算中，请稍候...", [&](wait_job_control& control) {
                control.progress(1, 2);
                on_window_thread([&] {
                    player.use();
                    held = held && player.untouched();
                });
                clock.advance(wait_window_delay_ms - 1);
                let_the_window_thread_turn();
            });
        EXPECT_EQ(shown.count, 0);
        EXPECT_TRUE(held);
        EXPECT_FALSE(look_at_wait_window().visible);
    }
    showings shown;
    bool visible_before_the_delay = true;
    bool up = false;
    std::atomic<bool> returned{false};
    // After the work returned: the window still up, no 取消; then the clock
    // moves to just short of the least time and past it.
    std::vector<wait_window_seen> after_the_work;
    int stage = 0;
    QTimer look;
    look.setInterval(5);
    QElapsedTimer since_returned;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!returned || stage >= 2) return;
        if (!since_returned.isValid()) since_returned.start();
        // the runner has taken the work's end: its 取消 is gone
        if (f_formwait->b_stop->isVisible()) {
            // (a runner that never takes it must not hang the test)
            if (since_returned.elapsed() > 10000) clock.advance(100000);
            return;
        }
        after_the_work.push_back(look_at_wait_window());
        clock.advance(stage == 0 ? wait_window_least_shown_ms - 101 : 1);
        ++stage;
    });
    look.start();
    run_in_wait_window("正在计算中，请稍候...", [&](wait_job_control& control) {
        control.progress(1, 4);
        clock.advance(wait_window_delay_ms - 1);
        let_the_window_thread_turn();
        on_window_thread([&] { visible_before_the_delay = look_at_wait_window().visible; });
        clock.advance(1);
        up = window_comes_up();
        clock.advance(100);
        control.progress(4, 4);
        returned = true;
    });
    look.stop();
    EXPECT_FALSE(visible_before_the_delay);
    EXPECT_TRUE(up);
    ASSERT_EQ(shown.count, 1);
    ASSERT_EQ(shown.hidden.size(), 1u);
    EXPECT_EQ(ms_between(shown.shown[0], shown.hidden[0]), wait_window_least_shown_ms);
    ASSERT_EQ(after_the_work.size(), 2u);
    for (const wait_window_seen& seen : after_the_work) {
        EXPECT_TRUE(seen.visible);
        EXPECT_FALSE(seen.stop_offered);
        EXPECT_EQ(seen.text, "正在计算中，请稍候...");
    }
    EXPECT_FALSE(look_at_wait_window().visible);
    EXPECT_FALSE(f_formwait->isModal());
}

// 取消 handled after the work returned (the click was on its way as the
// work ended) is no stop: the run counts as finished, and the window says
// nothing of stopping.
TEST(WaitWindowJob, AStopAfterTheWorkReturnedKeepsTheResultAndSaysNothingOfStopping) {
    test_clock clock;
    long_job_watcher = {};
    QString text_after_the_click;
    bool stop_was_offered = false;
    long_job_watcher.ended = [&](std::string_view, wait_job_control&) {
        on_window_thread([&] {
            stop_was_offered = f_formwait->b_stop->isVisible();
            f_formwait->b_stopClick();
            text_after_the_click = f_formwait->Label1->text();
        });
        clock.advance(wait_window_least_shown_ms);
    };
    std::vector<int> made;
    const bool finished = run_long_job(long_work::history_check, "正在计算中，请稍候...", [&](wait_job_control& control) {
        clock.advance(wait_window_delay_ms);
        EXPECT_TRUE(window_comes_up());
        made = {1, 4, 9};
        control.progress(3, 3);
    });
    long_job_watcher = {};
    EXPECT_TRUE(stop_was_offered);
    EXPECT_TRUE(finished);
    EXPECT_EQ(made, (std::vector<int>{1, 4, 9}));
    EXPECT_EQ(text_after_the_click, "正在计算中，请稍候...");
    EXPECT_FALSE(look_at_wait_window().visible);
}

// The answer to a message of the job ends a wait: the window comes back only
// for work that goes on the delay after it; a job that ends soon after the
// answer shows nothing more, whether its window had shown before the message
// or the message came first.
TEST(WaitWindowJob, AJobThatEndsSoonAfterItsMessageWasAnsweredShowsNoWindowAgain) {
    test_clock clock;
    qt_notifier messages;
    // the player takes a while to answer the message, then presses OK
    QTimer answer;
    answer.setInterval(10);
    // (a window wrongly kept after the work returned must not hang the test)
    std::atomic<bool> returned{false};
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (returned) clock.advance(100);
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            clock.advance(2000);
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start();
    for (const bool shown_before_the_message : {true, false}) {
        SCOPED_TRACE(shown_before_the_message ? "shown before the message" : "the message first");
        showings shown;
        returned = false;
        run_in_wait_window("正在计算中，请稍候...", [&](wait_job_control&) {
            if (shown_before_the_message) {
                clock.advance(wait_window_delay_ms);
                EXPECT_TRUE(window_comes_up());
            }
            messages.show_message("磁盘已满，未能写入文件", "提示");
            clock.advance(wait_window_delay_ms - 1);
            let_the_window_thread_turn();
            returned = true;
        });
        EXPECT_EQ(shown.count, shown_before_the_message ? 1 : 0);
        EXPECT_FALSE(look_at_wait_window().visible);
    }
}

// Input held shows it is held: the busy pointer over every window from the
// job's first moment to its end; over a message the work opens, the usual
// pointer. A step holds input the same way.
TEST(WaitWindowJob, ThePointerIsBusyFromTheJobsFirstMomentToItsEnd) {
    const auto pointer = [] {
        const QCursor* c = QApplication::overrideCursor();
        return c == nullptr ? Qt::ArrowCursor : c->shape();
    };
    const auto busy = [&] {
        bool yes = false;
        on_window_thread([&] { yes = QApplication::overrideCursor() != nullptr && pointer() == Qt::WaitCursor; });
        return yes;
    };
    bool at_the_start = false, over_the_message = true, after_the_message = false;
    run_in_wait_window("正在计算中，请稍候...", [&](wait_job_control&) {
        at_the_start = busy();
        on_window_thread([&] {
            QMessageBox box(QMessageBox::Warning, "提示", "文件不能写入", QMessageBox::Ok);
            QTimer::singleShot(30, &box, [&] {
                over_the_message = pointer() == Qt::WaitCursor;
                box.button(QMessageBox::Ok)->click();
            });
            box.exec();
        });
        after_the_message = busy();
    });
    EXPECT_TRUE(at_the_start);
    EXPECT_FALSE(over_the_message);
    EXPECT_TRUE(after_the_message);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    bool in_a_step = false;
    {
        const wait_step step(QStringLiteral("请稍候，正在配置中..."));
        in_a_step = QApplication::overrideCursor() != nullptr && pointer() == Qt::WaitCursor;
    }
    EXPECT_TRUE(in_a_step);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Moves the runner's clock on the window thread while a step's end holds
// its window up to be read: step_ms each turn.
class clock_on_the_window_thread {
public:
    clock_on_the_window_thread(test_clock& clock, int step_ms) {
        tick_.setInterval(5);
        QObject::connect(&tick_, &QTimer::timeout, [&clock, step_ms] { clock.advance(step_ms); });
        tick_.start();
    }

private:
    QTimer tick_;
};

// A step of the window thread (a data change the windows follow): no input
// reaches a window while it runs, even where it lets events through; one that
// ends before the clock passed the delay shows no wait window at all.
TEST(WaitStep, AShortStepShowsNothingAndHoldsInput) {
    test_clock clock;
    player_window player;
    showings shown;
    bool held = false;
    {
        const wait_step step(QStringLiteral("请稍候，正在配置中..."));
        QApplication::processEvents();
        player.use();
        held = player.untouched();
        clock.advance(wait_window_delay_ms - 1);
        step_point();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QApplication::processEvents();
        step_point();
    }
    EXPECT_EQ(shown.count, 0);
    EXPECT_TRUE(held);
    EXPECT_FALSE(look_at_wait_window().visible);
    // ended: input reaches the window again
    QTest::mouseClick(player.button, Qt::LeftButton);
    EXPECT_EQ(player.commands, 1);
}

// A step holds the window thread: no timer fires and the test turns no event
// loop. Its own points bring the window up once the clock passed the delay,
// with its text and no 取消, and it stays until the step has ended and been
// up the least time; the other windows wait to repaint meanwhile. The points
// are those the step's code names and the widget events its work sends (a
// page built): no timer of the window's, no event loop of the test's.
TEST(WaitStep, ALongStepBringsItsWindowUpFromItsPoints) {
    for (const bool from_widget_events : {false, true}) {
        SCOPED_TRACE(from_widget_events ? "a page built" : "points the code names");
        test_clock clock;
        QWidget other;
        other.show();
        showings shown;
        std::vector<wait_window_seen> looks;
        bool other_paints_during = true;
        const auto point = [&] {
            if (from_widget_events) {
                QWidget page;
                new QWidget(&page);  // a control added to a page
            } else {
                step_point();
            }
            looks.push_back(look_at_wait_window());
        };
        std::optional<clock_on_the_window_thread> ticking;  // for the step's end
        {
            const wait_step step(QStringLiteral("请稍候，正在配置中..."));
            for (int i = 0; i < 4; ++i) {
                clock.advance(100);
                point();
            }
            other_paints_during = other.updatesEnabled();
            ticking.emplace(clock, 50);
        }
        ASSERT_EQ(looks.size(), 4u);
        EXPECT_FALSE(looks[0].visible);
        EXPECT_FALSE(looks[1].visible);
        EXPECT_TRUE(looks[2].visible);  // at 300
        EXPECT_TRUE(looks[3].visible);
        EXPECT_EQ(looks[3].text, "请稍候，正在配置中...");
        EXPECT_FALSE(looks[3].stop_offered);
        EXPECT_FALSE(other_paints_during);
        EXPECT_TRUE(other.updatesEnabled());
        ASSERT_EQ(shown.count, 1);
        ASSERT_EQ(shown.hidden.size(), 1u);
        EXPECT_GE(ms_between(shown.shown[0], shown.hidden[0]), wait_window_least_shown_ms);
        EXPECT_FALSE(look_at_wait_window().visible);
    }
}

// The player's input as the window system queues it: a click on the button,
// a key in the box, the wheel over the spin box, each waiting in the queue
// until the window thread next turns.
void queue_input(player_window& player) {
    const QPointF at(10, 10);
    for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(player.button, new QMouseEvent(t, at, player.button->mapToGlobal(at), Qt::LeftButton,
                                                                   t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                                   Qt::NoModifier));
    QCoreApplication::postEvent(player.box, new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7")));
    QCoreApplication::postEvent(player.spin, new QWheelEvent(at, player.spin->mapToGlobal(at), QPoint(), QPoint(0, 120),
                                                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
}

// Input made while a step or job holds the program is dropped, never
// delivered after it (where the step may have moved what was clicked): made
// in a short step that never turns the loop, after a long step's last point
// once its window was up its least time, during its window's last moments,
// and as a job's work returns.
TEST(WaitStep, InputMadeDuringAStepOrJobIsNeverDeliveredAfterIt) {
    enum class when { short_step, after_the_last_point, in_the_hold, as_a_job_returns };
    for (const when w : {when::short_step, when::after_the_last_point, when::in_the_hold, when::as_a_job_returns}) {
        SCOPED_TRACE(static_cast<int>(w));
        test_clock clock;
        player_window player;
        std::optional<clock_on_the_window_thread> ticking;
        if (w == when::as_a_job_returns) {
            run_in_wait_window("正在计算中，请稍候...", [&](wait_job_control&) {
                clock.advance(wait_window_delay_ms);
                EXPECT_TRUE(window_comes_up());
                clock.advance(wait_window_least_shown_ms);
                on_window_thread([&] { queue_input(player); });
            });
        } else {
            const wait_step step(QStringLiteral("请稍候，正在配置中..."));
            if (w != when::short_step) {
                clock.advance(wait_window_delay_ms);
                step_point();
                EXPECT_TRUE(look_at_wait_window().visible);
                // up its least time already, or held up for it to be read
                clock.advance(w == when::in_the_hold ? 100 : wait_window_least_shown_ms);
                step_point();
                if (w == when::in_the_hold) ticking.emplace(clock, 50);
            }
            queue_input(player);
        }
        ticking.reset();
        // the program takes input again: what was queued before is gone
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_TRUE(player.untouched());
        QTest::mouseClick(player.button, Qt::LeftButton);
        EXPECT_EQ(player.commands, 1);
    }
}

// The step's window shows readable text from the step's own points: shown at
// a widget event inside the step's work (where it cannot be put on the
// screen, nor painted if a paint is under way), the step's next point paints
// it, however soon that point comes; shown at a point, it is painted there.
// A widget event inside another widget's paint never paints it there.
TEST(WaitStep, ItsOwnPointsPaintItsWindowAndNoPaintNestsInAnother) {
    // a page whose paint adds a control (a widget event inside a paint)
    static bool inside_a_paint = false;
    struct page final : QWidget {
        void paintEvent(QPaintEvent*) override {
            inside_a_paint = true;
            delete new QWidget(this);
            inside_a_paint = false;
        }
    };
    for (const bool shown_at_a_widget_event : {true, false}) {
        SCOPED_TRACE(shown_at_a_widget_event ? "shown at a widget event" : "shown at a point");
        test_clock clock;
        page other;
        other.resize(100, 100);
        other.show();
        QApplication::processEvents();
        struct paints final : QObject {
            int of_the_text = 0, nested = 0;
            paints() { qApp->installEventFilter(this); }
            ~paints() override { qApp->removeEventFilter(this); }
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Paint && f_formwait != nullptr && o == f_formwait->Label1) {
                    ++of_the_text;
                    if (inside_a_paint) ++nested;
                }
                return false;
            }
        } seen;
        int painted_at_the_point = 0;
        {
            const wait_step step(QStringLiteral("请稍候，正在配置中..."));
            clock.advance(wait_window_delay_ms);
            if (shown_at_a_widget_event) {
                // in the middle of the other page's paint: shown, not painted
                other.repaint();
                EXPECT_TRUE(look_at_wait_window().visible);
                EXPECT_EQ(seen.of_the_text, 0);
                clock.advance(10);
            }
            step_point();
            painted_at_the_point = seen.of_the_text;
            // once up, a widget event inside a paint of a window shown since
            // (not held) still paints nothing there
            page later;
            later.resize(100, 100);
            later.show();
            clock.advance(100);
            later.repaint();
            clock.advance(wait_window_least_shown_ms);
        }
        EXPECT_GE(painted_at_the_point, 1);
        EXPECT_EQ(seen.nested, 0);
    }
}

// A step whose window is up ends by letting the windows behind it take their
// new picture while its window still shows: what the step changed is painted
// under a window that says the program is busy, not after that window went,
// when nothing on the screen would say so. A step that showed nothing leaves
// the painting to the loop.
TEST(WaitStep, TheWindowsBehindAreRepaintedBeforeItsWindowGoes) {
    for (const bool window_up : {true, false}) {
        SCOPED_TRACE(window_up ? "its window up" : "a short step");
        test_clock clock;
        QLabel other(QStringLiteral("旧"));
        other.resize(120, 40);
        other.show();
        QApplication::processEvents();
        struct paints final : QObject {
            QWidget* watched = nullptr;
            int under_the_window = 0, with_no_window = 0;
            paints() { qApp->installEventFilter(this); }
            ~paints() override { qApp->removeEventFilter(this); }
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Paint && o == watched) {
                    if (f_formwait != nullptr && f_formwait->isVisible())
                        ++under_the_window;
                    else
                        ++with_no_window;
                }
                return false;
            }
        } seen;
        seen.watched = &other;
        std::optional<clock_on_the_window_thread> ticking;
        {
            const wait_step step(QStringLiteral("请稍候，正在配置中..."));
            if (window_up) {
                clock.advance(wait_window_delay_ms);
                step_point();
                ASSERT_TRUE(look_at_wait_window().visible);
            }
            other.setText(QStringLiteral("新"));  // what the step changed
            ticking.emplace(clock, 50);
        }
        ticking.reset();
        QApplication::processEvents();
        if (window_up) {
            EXPECT_GE(seen.under_the_window, 1);
            EXPECT_EQ(seen.with_no_window, 0);
        } else {
            EXPECT_EQ(seen.under_the_window, 0);
            EXPECT_GE(seen.with_no_window, 1);
        }
        EXPECT_TRUE(other.updatesEnabled());
    }
}

// A job the step runs shows its own window, once: the step adds none, and
// keeps it up for what it does after the job, with its own text.
TEST(WaitStep, AJobInsideAStepShowsOneWindowWhichTheStepKeeps) {
    test_clock clock;
    showings shown;
    QString text_in_the_job;
    wait_window_seen after_the_job;
    // the clock moves once the job's work has returned (the window must not
    // wait on it before the step's end)
    std::atomic<bool> returned{false};
    QTimer ticking;
    ticking.setInterval(5);
    QObject::connect(&ticking, &QTimer::timeout, [&] {
        if (returned) clock.advance(50);
    });
    ticking.start();
    {
        const wait_step step(QStringLiteral("请稍候，正在配置中..."));
        run_in_wait_window("正在计算中，请稍候...", [&](wait_job_control&) {
            clock.advance(wait_window_delay_ms);
            EXPECT_TRUE(window_comes_up());
            on_window_thread([&] { text_in_the_job = look_at_wait_window().text; });
            returned = true;
        });
        after_the_job = look_at_wait_window();
        step_point();
    }
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(text_in_the_job, "正在计算中，请稍候...");
    EXPECT_TRUE(after_the_job.visible);
    EXPECT_EQ(after_the_job.text, "请稍候，正在配置中...");
    EXPECT_FALSE(after_the_job.stop_offered);
    EXPECT_FALSE(look_at_wait_window().visible);
    EXPECT_FALSE(f_formwait->isModal());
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
