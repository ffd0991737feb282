#pragma once
// The one way widget tests answer a modal dialog: fn runs on the dialog as soon
// as one is open. No step waits without end:
// - a dialog that never opens within the deadline fails the test (nothing is
//   answered then; the test's own assertions see what the code under test did
//   without an answer);
// - a dialog still open a deadline after fn answered it (its handler kept it
//   open, or fn gave up on an assertion) fails the test naming the dialog's
//   title and text, and is closed so that the test goes on to its own checks;
// - a dialog no waiter answers (watch_unanswered_modals, started by the window
//   test entry point) fails the same way once it has stayed open a deadline.
// A test that ends while a dialog it waits for has not opened or closed yet is
// held at its end until it does or the deadline passes (see
// settle_modal_waiters), so the failure is the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <source_location>
#include <string>

namespace luvaro::test {

// How long a helper waits for a dialog to open, to close once answered, or to
// be answered at all, before it fails the test.
inline constexpr int modal_deadline_ms = 5000;
inline constexpr int modal_close_deadline_ms = 10000;

// "[title] text": the dialog's title and what it says (a message box's text,
// else the texts of its visible labels), as a failure names it.
inline std::string describe_modal(QWidget* w) {
    QString text;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        text = box->text();
        if (!box->informativeText().isEmpty()) text += " " + box->informativeText();
    } else {
        QStringList labels;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisibleTo(w) && !l->text().trimmed().isEmpty()) labels << l->text().simplified();
        text = labels.join(" / ");
    }
    QString title = w->windowTitle();
    if (title.isEmpty()) title = QString::fromLatin1(w->metaObject()->className());
    text = text.simplified();
    return ("[" + title + "]" + (text.isEmpty() ? QString() : " " + text)).toStdString();
}

// Closes a dialog a test gave up on, whatever its handlers would refuse:
// hiding a dialog ends its exec().
inline void force_close_modal(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w)) d->setResult(QDialog::Rejected);
    w->hide();
}

namespace detail {
// Waiters that have not yet seen their dialog opened and closed, nor given up.
inline int pending_modal_waiters = 0;
// Waiters inside their answer: an answer that waits for a nested dialog must
// not wait for its own dialog to close.
inline int answering_modal_waiters = 0;
// Dialogs a waiter answered and watches until they close.
inline std::set<QWidget*> answered_modals;
// Dialogs whose waiter's answer is running now.
inline std::set<QWidget*> modals_in_answer;
// Helpers that answer every dialog themselves (the window walks) while they run.
inline int modal_walkers = 0;

struct modal_waiter : std::enable_shared_from_this<modal_waiter> {
    modal_waiter(std::function<void(QWidget*)> f, int ms, std::source_location at, bool wait_window = false)
        : fn(std::move(f)), deadline(ms), ms(ms), at(at), for_wait_window(wait_window) {}
    void poll() {
        QWidget* w = QApplication::activeModalWidget();
        // The wait window of a long job is modal while the job runs, but it is
        // no dialog to answer: a dialog waited for comes after the job. Only a
        // waiter for the wait window itself takes it.
        if (w != nullptr && (w->objectName() == QLatin1String("f_formwait")) != for_wait_window) w = nullptr;
        // A dialog whose answer is running is that answer's: a waiter set up
        // inside it waits for the dialog the answer opens, even while a step
        // of the answer's command turns the loop with this one in front.
        if (w != nullptr && modals_in_answer.contains(w)) w = nullptr;
        if (w != nullptr) {
            dialog = w;
            raw = w;
            answered_modals.insert(w);
            ++answering_modal_waiters;
            modals_in_answer.insert(w);
            fn(w);
            modals_in_answer.erase(raw);
            --answering_modal_waiters;
            // an answer may keep its dialog open a while on purpose (a timer of its own)
            deadline = QDeadlineTimer(std::max(ms, modal_close_deadline_ms));
            watch_close();
            return;
        }
        if (deadline.hasExpired()) {
            --pending_modal_waiters;
            if (!none_is_fine)
                ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line()))
                    << "no modal dialog opened within " << ms << " ms";
            return;
        }
        QTimer::singleShot(5, [self = shared_from_this()] { self->poll(); });
    }
    void watch_close() {
        if (dialog == nullptr || !dialog->isVisible()) {
            finish();
            return;
        }
        if (deadline.hasExpired()) {
            ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line()))
                << describe_modal(dialog) << ": still open " << std::max(ms, modal_close_deadline_ms)
                << " ms after it was answered";
            force_close_modal(dialog);
            finish();
            return;
        }
        QTimer::singleShot(5, [self = shared_from_this()] { self->watch_close(); });
    }
    void finish() {
        answered_modals.erase(raw);
        --pending_modal_waiters;
    }
    std::function<void(QWidget*)> fn;
    QDeadlineTimer deadline;
    int ms;
    std::source_location at;
    QPointer<QWidget> dialog;
    QWidget* raw = nullptr;
    bool for_wait_window = false;
    bool none_is_fine = false;
};
}  // namespace detail

inline void when_modal(std::function<void(QWidget*)> fn, int deadline_ms = modal_deadline_ms,
                       std::source_location at = std::source_location::current()) {
    auto waiter = std::make_shared<detail::modal_waiter>(std::move(fn), deadline_ms, at);
    ++detail::pending_modal_waiters;
    QTimer::singleShot(0, [waiter] { waiter->poll(); });
}

// The same for the wait window of a long job (to press its stop): fn runs on
// it as soon as it shows modal.
inline void when_wait_window(std::function<void(QWidget*)> fn, int deadline_ms = modal_deadline_ms,
                             std::source_location at = std::source_location::current()) {
    auto waiter = std::make_shared<detail::modal_waiter>(std::move(fn), deadline_ms, at, true);
    ++detail::pending_modal_waiters;
    QTimer::singleShot(0, [waiter] { waiter->poll(); });
}

// As when_modal, but a dialog that never opens within the deadline is no failure.
inline void when_modal_or_none(std::function<void(QWidget*)> fn, int deadline_ms,
                               std::source_location at = std::source_location::current()) {
    auto waiter = std::make_shared<detail::modal_waiter>(std::move(fn), deadline_ms, at);
    waiter->none_is_fine = true;
    ++detail::pending_modal_waiters;
    QTimer::singleShot(0, [waiter] { waiter->poll(); });
}

// For a command that must refuse before it opens anything: a modal dialog
// that opens within deadline_ms fails the test and is closed, so the code
// under test goes on; none opening passes quietly.
inline void expect_no_modal(int deadline_ms = 300, std::source_location at = std::source_location::current()) {
    when_modal_or_none(
        [at](QWidget* w) {
            ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << "a dialog opened: " << describe_modal(w);
            force_close_modal(w);
        },
        deadline_ms, at);
}

// Lets events through until every waiter has seen its dialog closed or given up
// (but those whose answer is running: their dialogs close once it returns).
// The window test entry point calls it at the end of every test.
inline void settle_modal_waiters() {
    while (detail::pending_modal_waiters > detail::answering_modal_waiters) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// Watches, in every event loop, for a modal dialog that neither a waiter nor a
// walk answers: once it has stayed open the deadline it fails the running
// test, naming it, and is closed. The window test entry point starts it.
inline void watch_unanswered_modals(int deadline_ms = modal_deadline_ms) {
    struct state {
        QPointer<QWidget> seen;
        QDeadlineTimer since;
    };
    auto* timer = new QTimer(qApp);
    auto s = std::make_shared<state>();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [s, deadline_ms] {
        QWidget* m = QApplication::activeModalWidget();
        // a wait window shows long work, which ends by itself or by its stop
        if (m == nullptr || qobject_cast<QDialog*>(m) == nullptr || m->objectName() == QLatin1String("f_formwait") ||
            detail::modal_walkers > 0 || detail::answered_modals.contains(m)) {
            s->seen = nullptr;
            return;
        }
        if (s->seen != m) {
            s->seen = m;
            s->since = QDeadlineTimer(deadline_ms);
            return;
        }
        if (!s->since.hasExpired()) return;
        s->seen = nullptr;
        ADD_FAILURE() << describe_modal(m) << ": open " << deadline_ms << " ms and nothing answers it";
        force_close_modal(m);
    });
    timer->start();
}

}  // namespace luvaro::test
