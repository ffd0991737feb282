// A box marked while its text cannot be used shows it in red with the reason
// as its hint, and unmarked it looks like a box never marked, also under a
// later palette (a skin's).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

#include "platform/ui/typed_box.h"

using namespace luvaro;

TEST(TypedBox, AMarkShowsRedWithItsReasonAndLeavesNoTraceWhenTakenAway) {
    const QPalette app = QApplication::palette();
    QWidget form;
    auto* l = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    auto* combo = new QComboBox(&form);
    combo->setEditable(true);
    auto* never = new QLineEdit(&form);  // never marked: how an unmarked box looks
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo), static_cast<QWidget*>(never)})
        l->addWidget(w);
    form.show();
    QApplication::processEvents();
    struct row {
        QWidget* box;
        QWidget* text;
    };
    for (const row& r : {row{edit, edit}, row{combo, combo->lineEdit()}}) {
        mark_box(r.box, "“”不是有效的整数");
        EXPECT_EQ(box_mark(r.box), "“”不是有效的整数");
        EXPECT_EQ(r.box->toolTip(), "“”不是有效的整数");
        EXPECT_EQ(r.text->palette().color(QPalette::Text), QColor(220, 0, 0));
        // A second reason replaces the first; the colour stays.
        mark_box(r.box, "期号 20 不在历史数据中");
        EXPECT_EQ(box_mark(r.box), "期号 20 不在历史数据中");
        EXPECT_EQ(r.text->palette().color(QPalette::Text), QColor(220, 0, 0));
        mark_box(r.box, QString());
        EXPECT_TRUE(box_mark(r.box).isEmpty());
        EXPECT_TRUE(r.box->toolTip().isEmpty());
        EXPECT_EQ(r.text->palette().color(QPalette::Text), never->palette().color(QPalette::Text));
        // Unmarked, the box takes a new application palette as a box never marked does.
        QPalette dark = app;
        dark.setColor(QPalette::Text, QColor(10, 20, 30));
        QApplication::setPalette(dark);
        QApplication::processEvents();
        EXPECT_EQ(r.text->palette().color(QPalette::Text), never->palette().color(QPalette::Text));
        EXPECT_FALSE(r.text->testAttribute(Qt::WA_SetPalette));
        QApplication::setPalette(app);
        QApplication::processEvents();
    }
    // A box with a palette of its own gets that palette back.
    QPalette own = edit->palette();
    own.setColor(QPalette::Base, QColor(192, 220, 192));
    edit->setPalette(own);
    mark_box(edit, "x");
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(192, 220, 192));
    mark_box(edit, QString());
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(192, 220, 192));
    EXPECT_EQ(edit->palette().color(QPalette::Text), own.color(QPalette::Text));
    // Taking away a mark that is not there changes nothing.
    mark_box(never, QString());
    EXPECT_FALSE(never->testAttribute(Qt::WA_SetPalette));
}
