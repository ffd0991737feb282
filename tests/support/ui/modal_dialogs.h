#pragma once
// The one way widget tests answer a modal dialog: fn runs on the dialog as soon
// as one is open. A dialog that never opens within the deadline fails the test
// instead of hanging it (nothing is answered then; the test's own assertions
// see what the code under test did without an answer). A test that ends while
// a dialog it waits for has not opened yet is held at its end until the dialog
// opens or the deadline passes (see settle_modal_waiters), so the failure is
// the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace luvaro::test {

namespace detail {
// Waiters that have neither answered a dialog nor given up.
inline int pending_modal_waiters = 0;

struct modal_waiter : std::enable_shared_from_this<modal_waiter> {
    modal_waiter(std::function<void(QWidget*)> f, int ms, bool wait_window)
        : fn(std::move(f)), deadline(ms), for_wait_window(wait_window) {}
    void poll() {
        QWidget* w = QApplication::activeModalWidget();
        // The wait window of a long job is modal while the job runs, but it is
        // no dialog to answer: a dialog waited for comes after the job. Only a
        // waiter for the wait window itself takes it.
        if (w != nullptr && (w->objectName() == QLatin1String("f_formwait")) != for_wait_window) w = nullptr;
        if (w != nullptr) {
            --pending_modal_waiters;
            fn(w);
            return;
        }
        if (deadline.hasExpired()) {
            --pending_modal_waiters;
            ADD_FAILURE() << "no modal dialog opened before the deadline";
            return;
        }
        QTimer::singleShot(5, [self = shared_from_this()] { self->poll(); });
    }
    std::function<void(QWidget*)> fn;
    QDeadlineTimer deadline;
    bool for_wait_window = false;
};
}  // namespace detail

inline void when_modal(std::function<void(QWidget*)> fn, int deadline_ms = 5000) {
    auto waiter = std::make_shared<detail::modal_waiter>(std::move(fn), deadline_ms, false);
    ++detail::pending_modal_waiters;
    QTimer::singleShot(0, [waiter] { waiter->poll(); });
}

// The same for the wait window of a long job (to press its stop): fn runs on
// it as soon as it shows modal.
inline void when_wait_window(std::function<void(QWidget*)> fn, int deadline_ms = 5000) {
    auto waiter = std::make_shared<detail::modal_waiter>(std::move(fn), deadline_ms, true);
    ++detail::pending_modal_waiters;
    QTimer::singleShot(0, [waiter] { waiter->poll(); });
}

// Lets events through until every waiter has answered its dialog or given up.
// The window test entry point calls it at the end of every test.
inline void settle_modal_waiters() {
    while (detail::pending_modal_waiters > 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

}  // namespace luvaro::test
