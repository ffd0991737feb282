#pragma once
// The wait window: a small borderless window that long jobs show while they
// run ("正在计算中，请稍候..."), centred on the main window.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace luvaro {

// The wait window 正在配置中: a progress bar and 停止 while long work runs.
class Tf_formwait final : public QWidget {
    Q_OBJECT
public:
    explicit Tf_formwait(QWidget* owner);
    ~Tf_formwait() override;

    QLabel* Label1 = nullptr;
    QProgressBar* Animate1 = nullptr;  // a busy indicator
    QTimer* Timer1 = nullptr;          // repaints the window once a second while it shows
    QPushButton* b_stop = nullptr;     // 取消, shown when the job can be stopped

    bool animating() const { return animating_; }
    void start_animation();
    void stop_animation();
    // Animate1 as a bar that fills: done of total; total 0 is the busy bar.
    void set_progress(std::uint64_t done, std::uint64_t total);
    // Label1 says text, the window growing (never shrinking) to show it whole.
    void set_text(const QString& text);

    // What b_stop does; empty: the button is hidden.
    std::function<void()> on_stop;
    // Set while a job of run_in_wait_window owns the window: 取消 then leaves
    // it up, saying the job is stopping, until the job has ended.
    bool stays_on_stop = false;
    // b_stop's click: runs (and forgets) on_stop; hides the window, or, with
    // stays_on_stop, shows that the job is stopping.
    void b_stopClick();
    // The look of a job asked to stop: 正在停止…, no 取消, the busy bar.
    void show_stopping();
    bool stopping() const { return stopping_; }
    // The job has ended: the next one starts with 取消 again.
    void reset_stopping() { stopping_ = false; }

private:
    bool animating_ = false;
    bool stopping_ = false;
};

// What the wait window says once 取消 was pressed, until the job has ended.
inline constexpr const char* stopping_text = "正在停止…";

// Shows the wait window with text (creating it on first use); an empty text
// hides it. With on_stop, the window carries a 取消 button that hides it and
// runs on_stop: a job on a worker thread then drops its result. While a modal
// dialog is open the window belongs to it, so that its button can be used.
void show_wait(const QString& text, std::function<void()> on_stop = {});
void show_wait(const std::string& text, std::function<void()> on_stop = {});

// What a job run by run_in_wait_window shares with the window thread: the
// progress it reports and the stop the user asked for. Safe from any thread.
struct wait_job_control {
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    // The label also says "done/total" (a search of a million seeds, whose
    // bar would move a pixel a minute).
    std::atomic<bool> count_in_label{false};

    // The work's report as it goes: done of total. True while the work is to
    // go on; false once a stop was asked for.
    bool progress(std::uint64_t done_now, std::uint64_t total_now);
    // 取消 asks the work to stop: true when taken, false once the work has
    // returned (what it made stands; nothing is said of stopping).
    bool ask_stop();
    // The work has returned: no stop is taken from now on. True when one was
    // taken before (the caller drops what the work made).
    bool end();
    // Called on the worker at each report, before the stop is read (set
    // before the work starts; tests press 取消 there, as the work runs).
    std::function<void(wait_job_control&)> on_progress;

private:
    std::mutex ending_;
    bool ended_ = false;
};

// How long a job runs before its wait window shows: a shorter one shows
// nothing (the program takes no input meanwhile all the same).
inline constexpr int wait_window_delay_ms = 300;
// Once shown, the window stays at least this long, so that it can be read: a
// job that ends sooner holds the program that much longer (a stopped one
// does not: the player has seen the window).
inline constexpr int wait_window_least_shown_ms = 500;

// The clock the wait window's delays are read on: the steady clock, or the
// one a test sets (empty: the steady clock again). Read on the window thread.
using wait_clock = std::function<std::chrono::steady_clock::time_point()>;
void set_wait_window_clock(wait_clock clock);
std::chrono::steady_clock::time_point wait_window_now();

// Runs work on a worker thread. From the start no window takes input: no
// command can change what the job is working on, nor see it half done. Once
// the job has run wait_window_delay_ms, the wait window shows text, the
// job's progress and a 取消 button, modal, until the job has ended; 取消
// sets control.stop and the window says 正在停止… until the worker has
// returned. The window thread goes on painting meanwhile; the windows' own
// timers wait for the job's end. Input made while the job runs (its window's
// last moments included) is dropped, never delivered after it. A window the work itself opens (a message
// it shows) takes input. work must not touch widgets. What work raised is
// raised here, on the window thread, after the window hid. With label, the
// window thread asks it for the window's text as it shows the progress (a
// job that says which of its rounds it is in).
void run_in_wait_window(const QString& text, const std::function<void(wait_job_control&)>& work,
                        const std::function<QString()>& label = {});

// A step that runs on the window thread itself (a data change the windows
// follow, a skin, a window built on first use), on the runner's terms: while
// it lives no window takes input, the pointer is busy and the windows' own
// timers wait. The step cannot let a timer fire, so its progress points bring
// the window up: step_point() (platform/step_point.h) where its code says so,
// and the widget events its work sends (a page built, a skin laid on). Once it
// has run wait_window_delay_ms the wait window shows text, the other windows
// waiting to repaint until the step has ended (uncovered, they show their
// last picture again). The step's own first point after that puts the
// window on the screen painted; from then on its points repaint it now and
// then, and its widget events do too where no paint is under way. Shown, it
// stays wait_window_least_shown_ms. A shorter step shows nothing. Input made
// while the step runs is dropped at its points and at its end, never
// delivered after it. A step inside a step is the outer one's; a job inside a
// step shows its own window, which the step keeps up after it.
class wait_step {
public:
    explicit wait_step(const QString& text);
    explicit wait_step(const std::string& text) : wait_step(QString::fromStdString(text)) {}
    ~wait_step();
    wait_step(const wait_step&) = delete;
    wait_step& operator=(const wait_step&) = delete;

    // What the outermost step holds (its window, the input, its clock).
    struct held;

private:
    std::unique_ptr<held> held_;
};

// The longest the last step that ended went without a point (its start and
// its end counted as points), in ms on the wait window's clock: a stretch
// longer than the delay is one in which its window could not come up. -1
// while a step runs and before the first.
std::int64_t last_step_longest_stretch_ms();

// For tests: called at the end of each of a step's own points (step_point()),
// once the step has looked in there, with how long the step has run on the
// wait window's clock (since its start, or since the answer to its message).
extern std::function<void(std::int64_t ms_running)> step_point_watcher;
// For tests: called as the outermost step begins (true) and as its work has
// ended (false), before its window is held up to be read.
extern std::function<void(bool begun)> step_bounds_watcher;

// Whether a job of run_in_wait_window is running (asked on the window thread).
bool long_job_running();
// Whether a job or a step owns the wait window now: a message that puts it
// aside leaves its coming back to them.
bool wait_window_owned();
// Runs then on the window thread now, or, while a job runs, once the last
// job has ended: what a result arriving from elsewhere does (an answer from
// a server) must not act on what the job is changing.
void after_long_jobs(std::function<void()> then);

// Created on first use (null before); clears itself when destroyed.
extern Tf_formwait* f_formwait;

}  // namespace luvaro
