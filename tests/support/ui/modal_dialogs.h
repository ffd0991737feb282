#pragma once
// The one way widget tests answer a modal dialog: fn runs on the dialog as soon
// as one is open. A dialog that never opens within the deadline fails the test
// instead of hanging it (nothing is answered then; the test's own assertions
// see what the code under test did without an answer).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace luvaro::test {

namespace detail {
struct modal_waiter : std::enable_shared_from_this<modal_waiter> {
    modal_waiter(std::function<void(QWidget*)> f, int ms) : fn(std::move(f)), deadline(ms) {}
    void poll() {
        if (QWidget* w = QApplication::activeModalWidget()) {
            fn(w);
            return;
        }
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "no modal dialog opened before the deadline";
            return;
        }
        QTimer::singleShot(5, [self = shared_from_this()] { self->poll(); });
    }
    std::function<void(QWidget*)> fn;
    QDeadlineTimer deadline;
};
}  // namespace detail

inline void when_modal(std::function<void(QWidget*)> fn, int deadline_ms = 5000) {
    auto waiter = std::make_shared<detail::modal_waiter>(std::move(fn), deadline_ms);
    QTimer::singleShot(0, [waiter] { waiter->poll(); });
}

}  // namespace luvaro::test
