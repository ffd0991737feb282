// A message box is never hidden behind a wait window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>

#include "platform/ui/qt_notifier.h"
#include "platform/ui/tf_formwait.h"
#include "support/ui/modal_dialogs.h"

namespace {

using namespace luvaro;

// Searches by object name because the test holds no pointer to the window; null means no such
// window exists. topLevelWidgets also lists hidden windows, so a result still needs its own
// isVisible check.
QWidget* wait_window() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("f_formwait")) return w;
    return nullptr;
}

TEST(MessagesOverWait, TheWaitWindowStepsAsideWhileAMessageShowsAndComesBack) {
    QWidget owner;
    owner.setObjectName("f_main");
    owner.show();
    show_wait(QStringLiteral("正在计算中，请稍候..."));
    QWidget* wait = wait_window();
    ASSERT_NE(wait, nullptr);
    ASSERT_TRUE(wait->isVisible());
    bool wait_visible_during_message = true;
    QString shown;
    // The waiter is set before show_message, since a modal box holds that call until it is
    // answered. It reads the wait window's visibility while the box is still up, and clicking Ok
    // lets show_message return.
    test::when_modal([&](QWidget* w) {
        wait_visible_during_message = wait->isVisible();
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    qt_notifier().show_message("公式有误", "提示");
    test::settle_modal_waiters();
    EXPECT_EQ(shown, "公式有误");
    EXPECT_FALSE(wait_visible_during_message);
    EXPECT_TRUE(wait->isVisible());  // the job goes on
    // An empty text hides the window but does not destroy it, so the pointer stays valid for the
    // check and for the delete after it.
    show_wait(QString());
    EXPECT_FALSE(wait->isVisible());
    delete wait;
}

TEST(MessagesOverWait, AQuestionAboveAModalProgressDialogTakesTheAnswer) {
    QWidget owner;
    owner.show();
    QProgressDialog progress("正在过滤中，请稍候...", "停止", 0, 10, &owner);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    bool progress_visible_during_question = true;
    // The answer is Yes, so ask_yes_no must return true, and the progress dialog must be hidden at
    // the moment of the question and visible again afterwards.
    test::when_modal([&](QWidget* w) {
        progress_visible_during_question = progress.isVisible();
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(qt_notifier().ask_yes_no("继续吗？", "提示"));
    test::settle_modal_waiters();
    EXPECT_FALSE(progress_visible_during_question);
    EXPECT_TRUE(progress.isVisible());
}

}  // namespace
