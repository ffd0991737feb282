// Every dialog opens centred on the window that owns it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "platform/ui/dialog_owner.h"
#include "platform/ui/dialog_scroll.h"
#include "support/ui/modal_dialogs.h"

namespace {

using luvaro::install_dialog_placement;
using luvaro::own_dialog;

class DialogPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        install_dialog_placement();
        owner_.setGeometry(200, 150, 400, 300);
        owner_.show();
    }
    QWidget owner_;
};

TEST_F(DialogPlacement, ADialogOpensCentredOnItsOwner) {
    QDialog d(&owner_);
    d.resize(200, 100);
    d.show();
    EXPECT_EQ(d.geometry(), QRect(300, 250, 200, 100));
}

TEST_F(DialogPlacement, ADialogOpensCentredAgainWhereverItWasLeft) {
    QDialog d(&owner_);
    d.resize(200, 100);
    d.show();
    d.move(0, 0);
    d.hide();
    owner_.setGeometry(100, 100, 400, 300);
    d.show();
    EXPECT_EQ(d.geometry().topLeft(), QPoint(200, 200));
}

TEST_F(DialogPlacement, ADialogWhoseWindowWasMadeAfreshOpensCentred) {
    // what a skin change does to a hidden dialog: new flags, no position kept
    QDialog d(&owner_);
    d.resize(200, 100);
    d.show();
    d.hide();
    d.setWindowFlags(d.windowFlags() | Qt::FramelessWindowHint);
    d.setAttribute(Qt::WA_Moved, false);
    d.show();
    EXPECT_EQ(d.geometry().topLeft(), QPoint(300, 250));
}

TEST_F(DialogPlacement, ADialogNearTheScreensEdgeStaysOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    owner_.setGeometry(area.right() - 100, area.bottom() - 50, 200, 100);
    QDialog d(&owner_);
    d.resize(300, 200);
    d.show();
    // pushed back until its frame touches the area's right and bottom edges
    EXPECT_TRUE(area.contains(d.frameGeometry()));
    EXPECT_EQ(d.frameGeometry().right(), area.right());
    EXPECT_EQ(d.frameGeometry().bottom(), area.bottom());
}

TEST_F(DialogPlacement, AnOwnerlessDialogOpensCentredOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog d;
    d.resize(200, 100);
    d.show();
    EXPECT_EQ(d.geometry().topLeft(), QPoint(area.x() + (area.width() - 200) / 2, area.y() + (area.height() - 100) / 2));
}

// A dialog the program does not size opens as large as its content wants,
// as far as the screen's free area goes: not at two thirds of the screen
// with its scroll area scrolling while the screen has room.
TEST_F(DialogPlacement, ADialogOpensAtTheSizeItsContentWantsWhereTheScreenHasRoom) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QSize wanted : {QSize(area.width() * 5 / 6, area.height() * 5 / 6), QSize(area.width() * 2, 200)}) {
        QDialog d(&owner_);
        auto* content = new QWidget;
        auto* block = new QWidget(content);
        block->setMinimumSize(wanted);
        (new QVBoxLayout(content))->addWidget(block);
        auto* l = new QVBoxLayout(&d);
        QScrollArea* scroll = luvaro::scrolling_content(content, &d);
        l->addWidget(scroll);
        d.show();
        QApplication::processEvents();
        EXPECT_TRUE(area.contains(d.frameGeometry())) << wanted.width();
        // as wide and as high as it wants, or as the area has room for with
        // a frame (the desktop's or a skin's) around it
        const QSize room = area.size() - QSize(16, 40);
        EXPECT_EQ(d.width(), std::min(d.sizeHint().width(), room.width())) << wanted.width();
        EXPECT_EQ(d.height(), std::min(d.sizeHint().height(), room.height())) << wanted.width();
        const bool too_wide = d.sizeHint().width() > room.width();
        EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), too_wide) << wanted.width();
        if (!too_wide) {
            EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        }
    }
}

TEST_F(DialogPlacement, AMessageBoxIsCentredForTheSizeItTakesWhileShowing) {
    QMessageBox box(QMessageBox::Information, "提示", "一条比较长的消息文字，用来让消息框自己定下它的大小。",
                    QMessageBox::Ok, &owner_);
    QRect seen;
    luvaro::test::when_modal([&seen](QWidget* w) {
        seen = w->geometry();
        static_cast<QDialog*>(w)->accept();
    });
    box.exec();
    luvaro::test::settle_modal_waiters();
    ASSERT_TRUE(seen.isValid());
    EXPECT_LE(std::abs(seen.center().x() - QRect(200, 150, 400, 300).center().x()), 1);
    EXPECT_LE(std::abs(seen.center().y() - QRect(200, 150, 400, 300).center().y()), 1);
}

TEST_F(DialogPlacement, OwningADialogMakesItAWindowOfTheOwnersWindow) {
    QWidget main;
    QDialog* d = new QDialog(&main);
    QWidget child(&owner_);
    own_dialog(d, &child);
    EXPECT_EQ(d->parentWidget(), &owner_);
    EXPECT_TRUE(d->isWindow());
    // one on the screen stays where it belongs
    d->show();
    own_dialog(d, &main);
    EXPECT_EQ(d->parentWidget(), &owner_);
    d->hide();
    own_dialog(d, nullptr);
    EXPECT_EQ(d->parentWidget(), &owner_);
    delete d;
}

}  // namespace
