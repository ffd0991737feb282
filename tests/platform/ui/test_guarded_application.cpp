// No exception leaves a command's handler: what a click, a key or a timer
// lets out is told once and the program goes on (the window tests run on the
// program's own application object).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/guarded_application.h"
#include "support/test_support.h"

using namespace luvaro;

TEST(GuardedApplication, AnExceptionLeavingAHandlerIsToldAndTheProgramGoesOn) {
    ASSERT_NE(dynamic_cast<guarded_application*>(QCoreApplication::instance()), nullptr);
    test::recording_notifier notes;
    set_notifier(&notes);
    QPushButton button("确认修改");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] {
        ++clicks;
        throw range_error("图片尺寸超出范围");
    });
    QLineEdit box;
    QObject::connect(&box, &QLineEdit::returnPressed, [] { throw std::bad_alloc(); });
    button.show();
    box.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::keyClick(&box, Qt::Key_Return);
    // the second click ran too, and the same fault was told once
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(notes.messages.size(), 2U);
    EXPECT_EQ(notes.messages[0].text, "这一步没能做完：图片尺寸超出范围。已做的没有丢失，程序继续运行。");
    EXPECT_EQ(notes.messages[0].caption, "错误");
    EXPECT_EQ(notes.messages[1].text, "这一步没能做完：内存不足。已做的没有丢失，程序继续运行。");
    // a timer's handler alike
    bool ran = false;
    QTimer::singleShot(0, [&ran] {
        ran = true;
        throw error("读不到文件");
    });
    QTRY_VERIFY(ran);
    QApplication::processEvents();
    ASSERT_EQ(notes.messages.size(), 3U);
    EXPECT_EQ(notes.messages[2].text, "这一步没能做完：读不到文件。已做的没有丢失，程序继续运行。");
    set_notifier(nullptr);
}
