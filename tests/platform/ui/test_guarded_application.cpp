// No exception leaves a command's handler: what a click, a key or a timer
// lets out is told once and the program goes on (the window tests run on the
// program's own application object).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>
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

// Esc leaves a window only when nothing in it took the key: in a real window
// (a tool window, which has no Esc of its own) whose table has a cell's
// editor open, the first Esc is the editor's (it closes, the cell keeps its
// value and the window stays); the next one, which the table leaves, leaves
// the window. A dialog whose list has the focus is left by the first Esc,
// its setting kept.
TEST(GuardedApplication, EscLeavesAWindowOnlyWhenNoWidgetInItTookTheKey) {
    QWidget window(nullptr, Qt::Window);
    auto* table = new QTableWidget(1, 1, &window);
    table->setItem(0, 0, new QTableWidgetItem("12"));
    (new QVBoxLayout(&window))->addWidget(table);
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    table->setFocus();
    table->setCurrentCell(0, 0);
    table->editItem(table->item(0, 0));
    QApplication::processEvents();
    QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "no editor took the focus";
    editor->setText("99");
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible()) << "Esc closed the window though the cell's editor took it";
    EXPECT_EQ(table->item(0, 0)->text().toStdString(), "12");
    EXPECT_TRUE(editor == nullptr || !editor->isVisible()) << "the editor is still open";
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : table, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible()) << "Esc that nothing took left the window standing";
    EXPECT_EQ(table->item(0, 0)->text().toStdString(), "12");

    QDialog dialog;
    auto* list = new QListWidget(&dialog);
    list->addItems({"一", "二", "三"});
    list->setCurrentRow(1);
    (new QVBoxLayout(&dialog))->addWidget(list);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);  // the list takes its keys
    EXPECT_EQ(list->currentRow(), 2);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << "Esc in the list did not leave the dialog";
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
