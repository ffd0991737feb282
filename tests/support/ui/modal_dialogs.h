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
#include <QDialog>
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
    modal_waiter(std::function<void(QWidget*)> f, int ms) : fn(std::move(f)), deadline(ms) {}
    void poll() {
        if (QWidget* w = QApplication::activeModalWidget()) {
            --pending_modal_waiters;
            fn(w);
            return;
        }
        if (deadline.hasExpired()) {
            --pending_modal_waiters;
            if (!none_is_fine) ADD_FAILURE() << "no modal dialog opened before the deadline";
            return;
        }
        QTimer::singleShot(5, [self = shared_from_this()] { self->poll(); });
    }
    std::function<void(QWidget*)> fn;
    QDeadlineTimer deadline;
    bool none_is_fine = false;
};
}  // namespace detail

// As when_modal, but a dialog that never opens within the deadline is no failure.
inline void when_modal_or_none(std::function<void(QWidget*)> fn, int deadline_ms) {
    auto waiter = std::make_shared<detail::modal_waiter>(std::move(fn), deadline_ms);
    waiter->none_is_fine = true;
    ++detail::pending_modal_waiters;
    QTimer::singleShot(0, [waiter] { waiter->poll(); });
}

inline void when_modal(std::function<void(QWidget*)> fn, int deadline_ms = 5000) {
    auto waiter = std::make_shared<detail::modal_waiter>(std::move(fn), deadline_ms);
    ++detail::pending_modal_waiters;
    QTimer::singleShot(0, [waiter] { waiter->poll(); });
}

// For a command that must refuse before it opens anything: a modal dialog
// that opens within deadline_ms fails the test and is rejected, so the code
// under test goes on; none opening passes quietly.
inline void expect_no_modal(int deadline_ms = 300) {
    when_modal_or_none(
        [](QWidget* w) {
            ADD_FAILURE() << "a dialog opened: " << w->windowTitle().toStdString();
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
            else w->close();
        },
        deadline_ms);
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
