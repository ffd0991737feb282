// The start-up message of a screen narrower than 1024 pixels, as its message
// box lays it out on an 800x600 screen: the box breaks no line of it itself,
// so no word (nor the last character alone) stands on a line of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

#include "platform/notifier.h"
#include "shell/startup.h"
#include "support/ui/modal_dialogs.h"
#include "support/ui/real_message_boxes.h"

using namespace luvaro;

namespace {

TEST(LowResolutionMessage, TheBoxBreaksNoLineOfItOnAnEightHundredPixelScreen) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_LT(screen->availableGeometry().width(), 1024) << "the offscreen screen is the small one";
    const test::real_message_boxes boxes;
    int lines = 0, written = 0;
    QString shown;
    test::when_modal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        shown = label->text();
        written = static_cast<int>(shown.count('\n')) + 1;
        // the lines the label lays the text out in at its width
        const QRect room = label->contentsRect();
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000),
                                                               Qt::TextWordWrap | label->alignment(), shown);
        lines = (needed.height() + label->fontMetrics().lineSpacing() / 2) / label->fontMetrics().lineSpacing();
        box->accept();
    });
    notify(low_resolution_text);
    test::settle_modal_waiters();
    // the message's own words, whole
    EXPECT_EQ(QString(shown).remove('\n'), QString("请将分辨率调至1024*768以上，否则某些页面不能完全显示"));
    EXPECT_EQ(lines, written) << "the box laid out “" << shown.toStdString() << "” in " << lines << " lines";
}

}  // namespace
