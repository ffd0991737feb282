#include "shell/ui/draw_notice_driver.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>

#include "data/data_globals.h"
#include "platform/fault_notice.h"

namespace luvaro {

draw_notice_driver::draw_notice_driver(tf_inform* notice, QObject* parent, std::string library_path)
    : QObject(parent), notice_(notice), library_path_(library_path) {
    timer_drawsync.setInterval(60000);
    connect(&timer_drawsync, &QTimer::timeout, this, [this] { timer_drawsyncTimer(); });
    // The worker thread only posts the answer; it is taken on this object's thread.
    worker_ = std::make_unique<drawsync_worker>(
        std::move(library_path),
        [this](std::optional<draw_notice> answer) {
            QMetaObject::invokeMethod(this, [this, answer = std::move(answer)] { take_answer(answer); },
                                      Qt::QueuedConnection);
        },
        reinterpret_cast<std::intptr_t>(QCoreApplication::instance()), QGuiApplication::primaryScreen());
}

draw_notice_driver::~draw_notice_driver() {
    // First, so no answer is posted to this object once it starts going away.
    worker_.reset();
}

void draw_notice_driver::apply_settings(bool allow, int interval_ms) {
    const std::int32_t interval = draw_notice_interval(interval_ms);
    if (!allow || interval <= 0) {
        if (interval > 0) timer_drawsync.setInterval(interval);
        timer_drawsync.stop();
        return;
    }
    // Armed again with the interval it runs with, the timer keeps its count.
    if (timer_drawsync.isActive() && timer_drawsync.interval() == interval) return;
    timer_drawsync.start(interval);
}

bool draw_notice_driver::timer_drawsyncTimer() {
    // the library reads its settings on its own and cannot tell the user
    if (const std::optional<std::string> problem = drawsync_settings_problem(library_path_)) notify_fault(*problem);
    return worker_->start(current_drawsync_request());
}

void draw_notice_driver::take_answer(const std::optional<draw_notice>& answer) {
    if (!notice_) return;
    if (answer)
        notice_->show_notice(*answer);
    else
        notice_->hide();
}

}  // namespace luvaro
