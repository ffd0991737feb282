#include "platform/ui/startup_probe.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace luvaro {

namespace {

class startup_probe final : public QObject {
public:
    startup_probe(QObject* parent, long long launched_ns) : QObject(parent), launched_ns_(launched_ns) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (done_ || event->type() != QEvent::Expose) return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (window == nullptr || !window->isTopLevel() || !(window->windowStates() & Qt::WindowMaximized))
            return false;
        done_ = true;
        const long long now_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
        std::printf("startup_ms %.1f\n", static_cast<double>(now_ns - launched_ns_) / 1e6);
        std::fflush(stdout);
        // Leave the main event loop as the end of a run does, but without closing the
        // windows (that would ask 确定退出). The exposure may come while start-up still
        // runs before that loop, where an exit is lost: ask again until it is taken.
        auto* again = new QTimer(this);
        connect(again, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        connect(qApp, &QCoreApplication::aboutToQuit, again, &QTimer::stop);
        again->start(20);
        return false;
    }

private:
    long long launched_ns_;
    bool done_ = false;
};

}  // namespace

void install_startup_probe(QApplication& app) {
    const char* t0 = std::getenv("LUVARO_STARTUP_T0");
    if (t0 == nullptr) return;
    long long launched_ns = 0;
    try {
        launched_ns = std::stoll(t0);
    } catch (const std::exception&) {
        return;  // not a time: no probe
    }
    app.installEventFilter(new startup_probe(&app, launched_ns));
}

}  // namespace luvaro
