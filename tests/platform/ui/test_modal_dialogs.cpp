// The helper every window test answers its modal dialogs with.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>

#include "support/ui/modal_dialogs.h"

namespace {

using luvaro::test::settle_modal_waiters;
using luvaro::test::when_modal;

TEST(modal_dialogs, AnOpenDialogIsAnswered) {
    QDialog d;
    // Set before exec, which blocks; done(7) closes the dialog and becomes exec's result.
    when_modal([](QWidget* w) { static_cast<QDialog*>(w)->done(7); });
    EXPECT_EQ(d.exec(), 7);
}

TEST(modal_dialogs, ADialogThatNeverOpensFailsTheTestAtItsDeadline) {
    // Passes only if the block yields exactly one non-fatal failure containing this text, so a
    // callback that ran would break it.
    EXPECT_NONFATAL_FAILURE(
        {
            when_modal([](QWidget*) { ADD_FAILURE() << "answered a dialog that was never opened"; }, 100);
            settle_modal_waiters();
        },
        "no modal dialog opened within 100 ms");
}

}  // namespace
