#pragma once
// What the player sees while the program works, judged on the window
// thread's own clock: the rules of long work (platform/ui/tf_formwait.h).
//
//   player_sees judge;     // installed while it lives
//   ... run commands ...
//   judge.after("...");    // the command has ended: its input is gone, the main window shows a picture
//   judge.broken           // every rule broken, each with judge.where() of the moment
//
// The window thread looks in at each turn of the event loop, at each own
// point of a step and at a step's start and end: the work it did between two
// looks with no painted wait window on the screen is a stretch the player saw
// nothing move in, and one over longest_dark_window_thread_ms fails. Once a
// step has run the wait window's delay, its point leaves the window on the
// screen painted; a wait window that shows is painted within a few turns of
// the loop; the main window never shows all black; input made during a step
// or job (a key queued at its points, its widget events and as a job starts)
// is never delivered after it.
//
// Work of the test's own that runs on the window thread between the
// program's pieces (a walk finding widgets, its visits) is not the
// program's: it is bracketed with test_work(true) / test_work(false) and
// taken off the stretch it falls in.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <map>
#include <atomic>
#include <cmath>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/tf_formwait.h"
#include "platform/ui/ui_job.h"

namespace luvaro::test {

// Whether a picture of the window is all black (or none could be taken): a
// window made anew and not painted yet.
inline bool all_black(const QImage& picture) {
    if (picture.isNull()) return true;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3)
            if ((picture.pixel(x, y) & 0xffffffu) != 0) return false;
    return true;
}

// The longest the window thread may work with no painted window up and no
// point where its step could bring one: on a machine that gives it half a
// core (what the freeze tests, run alone, get beside scripts/test-busy's two
// spinning processes per core), that is the wait window's 0.3 s. Judged on
// the thread's own clock, so that the machine's load does not decide it; the
// program's stretches stay near half of it on a quiet machine, as load makes
// the same work cost the thread up to twice its time.
inline constexpr int longest_dark_window_thread_ms = 150;

// The turns of the loop a wait window may stay on the screen unpainted: its
// first paint comes with the turn after it showed.
inline constexpr int wait_window_unpainted_turns = 5;

// The main window whose frames are judged (none: no frame is looked at).
inline QWidget* measured_window = nullptr;

// The window thread's own time, in ms: what it worked, whatever share of a
// core the machine gave it.
inline double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

class player_sees final : public QObject {
public:
    player_sees() {
        clock_.start();
        last_look_cpu_ = thread_cpu_ms();
        qApp->installEventFilter(this);
        // each turn of the loop is a moment the window thread looks in
        looks_.setTimerType(Qt::PreciseTimer);
        looks_.setInterval(2);
        QObject::connect(&looks_, &QTimer::timeout, [this] { a_turn_of_the_loop(); });
        looks_.start();
        step_bounds_watcher = [this](bool begun) {
            if (begun) ++steps;
            look_in(begun ? "a step's start" : "a step's end");
        };
        step_point_watcher = [this](std::int64_t ms_running) { at_a_point(ms_running); };
        kept_started_ = long_job_watcher.started;
        long_job_watcher.started = [this](std::string_view command, wait_job_control& c) {
            queue_a_key();  // the worker's moment: posting is safe from any thread
            ++jobs;
            if (kept_started_) kept_started_(command, c);
        };
    }
    ~player_sees() override {
        long_job_watcher.started = kept_started_;
        step_point_watcher = {};
        step_bounds_watcher = {};
        qApp->removeEventFilter(this);
    }
    player_sees(const player_sees&) = delete;
    player_sees& operator=(const player_sees&) = delete;

    // The command has ended: its input is gone and the main window shows a picture.
    void after(const std::string& what = "after the command") {
        QApplication::processEvents();
        look(what);
    }
    // A look at the main window's frame now (the test's time, not the program's).
    void look(const std::string& when) {
        test_work(true);
        look_at_the_main_window(when);
        test_work(false);
    }
    // Brackets work of the test's own on the window thread (begins true, then
    // false; nested brackets count once): its time is not the program's.
    void test_work(bool begins) {
        if (begins) {
            if (test_depth_++ == 0) test_began_cpu_ = thread_cpu_ms();
        } else if (test_depth_ > 0 && --test_depth_ == 0) {
            test_cpu_ += thread_cpu_ms() - test_began_cpu_;
        }
    }
    // The test's own code runs from a turn of the loop (a timer of its own, a
    // command it starts once the loop has settled): the window thread looks
    // in there as at any turn, and what the program worked up to it is named
    // where it stands then.
    void at_a_turn(const char* at) { look_in(at); }
    // Where the program is, as a broken rule names it (empty: nothing added).
    std::function<std::string()> where;

    std::vector<std::string> broken;
    double first_paint_ms = -1;
    int points = 0;
    int steps = 0;  // steps begun
    std::atomic<int> jobs{0};  // jobs started
    // the longest the window thread worked, on its own clock, with no painted
    // window on the screen and no point where one could come up, and where
    double longest_dark_cpu_ms = 0;
    std::string longest_dark_where;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        static const bool tracing = qEnvironmentVariableIsSet("LUVARO_FREEZE_TRACE");
        if (tracing && events_.size() < 100000)
            events_.push_back({thread_cpu_ms(), static_cast<int>(e->type()), o->metaObject()->className(),
                               o->objectName()});
        if (f_formwait != nullptr && o == f_formwait && e->type() == QEvent::Show) {
            painted_ = false;
            unpainted_turns_ = 0;
        }
        if (e->type() == QEvent::Paint && f_formwait != nullptr && o == f_formwait->Label1 &&
            f_formwait->windowHandle() != nullptr && f_formwait->windowHandle()->isExposed()) {
            painted_ = true;
            if (first_paint_ms < 0) first_paint_ms = ms();
        }
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == marked_key) {
            // a hold would have dropped it before this filter saw it
            rule_broken("a key made during a step or job was delivered after it, at " + std::to_string(ms()) + " ms");
            return true;
        }
        // the step's widget events are input moments too: one key each step
        if (!wait_window_owned()) {
            queued_in_this_hold_ = false;
        } else if (!queued_in_this_hold_ && (e->type() == QEvent::ChildAdded || e->type() == QEvent::Polish)) {
            queued_in_this_hold_ = true;
            queue_a_key();
        }
        return false;
    }

private:
    static constexpr int marked_key = Qt::Key_F35;
    void rule_broken(const std::string& what) {
        const std::string at = where ? where() : std::string();
        broken.push_back(at.empty() ? what : at + ": " + what);
    }
    void queue_a_key() {
        if (measured_window != nullptr)
            QCoreApplication::postEvent(measured_window, new QKeyEvent(QEvent::KeyPress, marked_key, Qt::NoModifier));
    }
    bool window_lit() const {
        return f_formwait != nullptr && f_formwait->isVisible() && painted_ && f_formwait->windowHandle() != nullptr &&
               f_formwait->windowHandle()->isExposed();
    }
    void a_turn_of_the_loop() {
        look_in("a turn of the loop");
        // a window that shows is painted at the loop's next turns: a job's
        // window (the loop turns in it), a step's held up to be read
        if (f_formwait != nullptr && f_formwait->isVisible() && !painted_ &&
            ++unpainted_turns_ == wait_window_unpainted_turns)
            rule_broken("the wait window was on the screen unpainted over " +
                        std::to_string(wait_window_unpainted_turns) + " turns of the loop");
    }
    // The window thread looks in: a turn of the loop, a step's own point, its
    // start or end. What it worked since the last look with no painted window
    // up is a stretch the player saw nothing move in.
    void look_in(const char* at) {
        const double now = thread_cpu_ms();
        if (test_depth_ > 0) {  // (a look inside the test's own work: what it did so far is its own)
            test_cpu_ += now - test_began_cpu_;
            test_began_cpu_ = now;
        }
        const double worked = now - last_look_cpu_ - test_cpu_;
        test_cpu_ = 0;
        if (!lit_at_last_look_) {
            if (worked > longest_dark_cpu_ms) {
                longest_dark_cpu_ms = worked;
                longest_dark_where = (where ? where() : std::string()) + " (up to " + at + ")";
            }
            if (worked > longest_dark_window_thread_ms)
                rule_broken("the window thread worked " + std::to_string(std::lround(worked)) +
                            " ms of its own time up to " + at +
                            " with no painted window and no point where one could show (at most " +
                            std::to_string(longest_dark_window_thread_ms) + "); " + heaviest_event(now));
        }
        events_.clear();
        lit_at_last_look_ = window_lit();
        last_look_cpu_ = thread_cpu_ms();
    }
    // What the thread did the longest stretch of a dark time in, without
    // another event starting: the event it was delivering then.
    std::string heaviest_event(double now) const {
        double longest = -1;
        std::string what = "no event seen";
        for (std::size_t i = 0; i < events_.size(); ++i) {
            const double until = i + 1 < events_.size() ? events_[i + 1].cpu : now;
            if (until - events_[i].cpu > longest) {
                longest = until - events_[i].cpu;
                what = "event " + std::to_string(events_[i].type) + " to " + events_[i].class_name + " " +
                       events_[i].name.toStdString();
            }
        }
        if (events_.empty()) return "LUVARO_FREEZE_TRACE=1 names the event it worked longest in";
        // LUVARO_FREEZE_TRACE=2: the stretch's time by event and receiver class too
        if (qEnvironmentVariable("LUVARO_FREEZE_TRACE") == "2") {
            std::map<std::string, std::pair<int, double>> by;
            for (std::size_t i = 0; i < events_.size(); ++i) {
                const double until = i + 1 < events_.size() ? events_[i + 1].cpu : now;
                auto& b = by[std::to_string(events_[i].type) + " " + events_[i].class_name];
                ++b.first;
                b.second += until - events_[i].cpu;
            }
            for (const auto& [k, v] : by)
                if (v.second > 1) std::fprintf(stderr, "TRACE %s x%d %.1f ms\n", k.c_str(), v.first, v.second);
        }
        return "its longest piece, " + std::to_string(std::lround(std::max(longest, 0.0))) + " ms, from " + what;
    }
    void at_a_point(std::int64_t ms_running) {
        look_in("a step's point");
        ++points;
        queue_a_key();
        QWidget* modal = QApplication::activeModalWidget();
        const bool message_up = modal != nullptr && modal != f_formwait;
        if (ms_running >= wait_window_delay_ms && !message_up && !long_job_running()) {
            const bool up = f_formwait != nullptr && f_formwait->isVisible();
            if (!up || !painted_)
                rule_broken("a point " + std::to_string(ms_running) + " ms into a step left its window " +
                            (up ? "unpainted" : "not shown"));
        }
        if (!last_look_.isValid() || last_look_.elapsed() >= 100) {
            last_look_.start();
            look_at_the_main_window("at a point " + std::to_string(ms_running) + " ms into a step");
        }
        last_look_cpu_ = thread_cpu_ms();  // the looking is the test's, not the program's
    }
    void look_at_the_main_window(const std::string& when) {
        if (measured_window == nullptr || !measured_window->isVisible()) return;
        QScreen* screen = measured_window->screen();
        if (screen == nullptr) return;
        if (all_black(screen->grabWindow(measured_window->winId()).toImage()))
            rule_broken("the main window showed all black " + when);
    }
    double ms() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }

private:
    QElapsedTimer clock_, last_look_;
    QTimer looks_;
    struct seen_event {
        double cpu;
        int type;
        const char* class_name;
        QString name;
    };
    std::vector<seen_event> events_;  // since the last look
    double last_look_cpu_ = 0;
    int test_depth_ = 0;
    double test_began_cpu_ = 0;
    double test_cpu_ = 0;  // the test's own time since the last look
    bool lit_at_last_look_ = false;
    bool painted_ = false;
    int unpainted_turns_ = 0;
    bool queued_in_this_hold_ = false;
    std::function<void(std::string_view, wait_job_control&)> kept_started_;
};

}  // namespace luvaro::test
