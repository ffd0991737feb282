#pragma once
// Drives the draw notice from the main window: owns timer_drawsync, starts one
// drawsync worker per tick (never two at once) and shows or hides tf_inform
// with the answer on the user-interface thread.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "shell/drawsync_worker.h"
#include "shell/ui/tf_inform.h"

namespace luvaro {

class draw_notice_driver : public QObject {
    Q_OBJECT

public:
    // notice: the one tf_inform of the program. library_path: where drawsync is
    // loaded from (the program's database/libdrawsync.so unless a test says otherwise).
    explicit draw_notice_driver(tf_inform* notice, QObject* parent = nullptr,
                                std::string library_path = drawsync_library_path());
    // Never waits for a call still running; its answer is dropped.
    ~draw_notice_driver() override;

    // The draw-notice switch and interval of the data settings ([direct_update]
    // b_allow, i_interval in milliseconds). Off, or an interval of 0 or less,
    // stops the timer; a notice already shown stays until it is closed. An
    // interval below draw_notice_min_interval_ms runs at that bound. A running
    // timer armed again with its own interval is not restarted.
    void apply_settings(bool allow, int interval_ms);

    // One tick: takes the request (current game, newest stored issue) and starts
    // a worker; false when the tick is skipped because a worker still runs.
    // A damaged settings file of the library (drawsync_settings_problem) is
    // told once in the run first.
    bool timer_drawsyncTimer();

    QTimer timer_drawsync;  // 60000 ms and stopped until apply_settings

    const drawsync_worker& worker() const { return *worker_; }

private:
    void take_answer(const std::optional<draw_notice>& answer);

    QPointer<tf_inform> notice_;
    std::string library_path_;
    std::unique_ptr<drawsync_worker> worker_;
};

}  // namespace luvaro
