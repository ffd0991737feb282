// Entry point of the window test suites: a QApplication on the offscreen
// platform around GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/background_job.h"
#include "platform/program_folder.h"
#include "platform/ui/guarded_application.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"

namespace {

// A test does not end while a modal dialog it waits for may still open, so a
// dialog that never opens fails that test and not a later one (or none).
class modal_waiters_settle final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { luvaro::test::settle_modal_waiters(); }
};

}  // namespace

int main(int argc, char** argv) {
    // before Qt reads any setting of the machine's user
    luvaro::test::use_own_settings_folder();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // the program's own application object, so that a handler that raises is told as in the program
    luvaro::guarded_application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A dialog nothing answers fails its test instead of hanging the run.
    luvaro::test::watch_unanswered_modals();
    // Appended last, so it runs before the result of each test is printed.
    ::testing::UnitTest::GetInstance()->listeners().Append(new modal_waiters_settle);
    const int result = RUN_ALL_TESTS();
    // A request a test stopped may still be ending on its worker thread.
    luvaro::wait_for_job_threads(std::chrono::seconds(5));
    // what the dialogs remembered in this run
    luvaro::remove_run_temp_folder();
    return result;
}
