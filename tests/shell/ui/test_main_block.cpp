// The end of a run: what the run keeps outside the main window ends before
// the application object, so nothing of Qt is destroyed after it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QStringList>

#include "app/ui/main_block.h"
#include "skin/skin_globals.h"
#include "skin/ui/skin_ui.h"
#include "support/test_support.h"

using namespace luvaro;

namespace {

QStringList* heard = nullptr;
void hear(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (heard != nullptr) heard->append(text);
}

}  // namespace

TEST(MainBlock, TheSkinEngineEndsWithTheRunWhileTheApplicationExists) {
    install_skin_engine();
    ASSERT_TRUE(static_cast<bool>(skin_timer_start));
    QStringList messages;
    heard = &messages;
    const QtMessageHandler kept = qInstallMessageHandler(hear);
    end_run_objects();
    qInstallMessageHandler(kept);
    heard = nullptr;
    // Gone now, not at the program's static destruction after the application.
    EXPECT_FALSE(static_cast<bool>(skin_timer_start));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // A second end does nothing.
    end_run_objects();
    EXPECT_FALSE(static_cast<bool>(skin_timer_start));
}
