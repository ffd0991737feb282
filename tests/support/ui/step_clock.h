#pragma once
// The wait window's clock moved by the test, and what the player saw of the
// window: whether a window-thread step brings its window up never hangs on
// how fast the machine is. The clock moves when the test says (advance) and,
// once the loop turns, a little on every turn of a timer, so a window that
// came up can stay its least time and go.
#include <QApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/ui/tf_formwait.h"

namespace luvaro::test {

class step_clock {
public:
    step_clock() {
        set_wait_window_clock([this] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(ms_.load())); });
        tick_.setInterval(5);
        QObject::connect(&tick_, &QTimer::timeout, [this] { ms_ += 50; });
        tick_.start();
    }
    ~step_clock() { set_wait_window_clock({}); }
    step_clock(const step_clock&) = delete;
    step_clock& operator=(const step_clock&) = delete;
    void advance(std::int64_t ms) { ms_ += ms; }

private:
    std::atomic<std::int64_t> ms_{1000000};
    QTimer tick_;
};

// How often the wait window came up while it was watched.
class wait_window_showings final : public QObject {
public:
    wait_window_showings() { qApp->installEventFilter(this); }
    ~wait_window_showings() override { qApp->removeEventFilter(this); }
    wait_window_showings(const wait_window_showings&) = delete;
    wait_window_showings& operator=(const wait_window_showings&) = delete;
    int count = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == f_formwait && e->type() == QEvent::Show) ++count;
        return false;
    }
};

}  // namespace luvaro::test
