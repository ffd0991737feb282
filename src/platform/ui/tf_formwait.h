#pragma once
// The wait window: a small borderless window that long jobs show while they
// run ("正在计算中，请稍候..."), modeless, centred on the main window.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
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
    // b_stop's click: hides the window, then runs (and forgets) on_stop.
    void b_stopClick();

private:
    bool animating_ = false;
};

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
};

// Runs work on a worker thread while the wait window shows text, the job's
// progress and a 取消 button that sets control.stop. The window thread goes
// on handling events, but only the wait window takes input until the job
// returned. work must not touch widgets or the program's shared state. What
// work raised is raised here, on the window thread, after the window hid.
// With label, the window thread asks it for the window's text as it shows the
// progress (a job that says which of its rounds it is in).
void run_in_wait_window(const QString& text, const std::function<void(wait_job_control&)>& work,
                        const std::function<QString()>& label = {});

// Created on first use (null before); clears itself when destroyed.
extern Tf_formwait* f_formwait;

}  // namespace luvaro
