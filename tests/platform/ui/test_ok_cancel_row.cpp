// The OK/Cancel row of dialogs: names, captions, order, what a click, Escape
// and Enter end the dialog with.
#include <gtest/gtest.h>

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <optional>

#include "platform/ui/dialog_owner.h"

namespace luvaro {
namespace {

// A dialog with a line edit above its row, shown (not modal) so that keys and
// clicks end it as they would a dialog on the screen.
struct row_dialog {
    explicit row_dialog(const ok_cancel_options& options = {}) {
        edit = new QLineEdit(&dialog);
        buttons = ok_cancel_row(&dialog, options);
        auto* l = new QVBoxLayout(&dialog);
        l->addWidget(edit);
        l->addLayout(buttons.row);
        dialog.show();
    }
    // The code the dialog ended with; nothing while it is still open.
    std::optional<int> ended() const {
        if (finished.isEmpty()) return std::nullopt;
        return finished.last().at(0).toInt();
    }
    QDialog dialog;
    QLineEdit* edit;
    ok_cancel_buttons buttons{};
    QSignalSpy finished{&dialog, &QDialog::finished};
};

TEST(ok_cancel_row, MakesOkThenCancelAfterAStretchWithTheirNamesAndCaptions) {
    row_dialog d;
    EXPECT_EQ(d.buttons.ok->objectName(), "b_ok");
    EXPECT_EQ(d.buttons.ok->text(), QString::fromUtf8("确定"));
    EXPECT_EQ(d.buttons.cancel->objectName(), "b_cancel");
    EXPECT_EQ(d.buttons.cancel->text(), QString::fromUtf8("取消"));
    EXPECT_EQ(d.buttons.ok->parentWidget(), &d.dialog);
    EXPECT_EQ(d.dialog.findChild<QPushButton*>("b_ok"), d.buttons.ok);
    ASSERT_EQ(d.buttons.row->count(), 3);
    EXPECT_NE(d.buttons.row->itemAt(0)->spacerItem(), nullptr);
    EXPECT_EQ(d.buttons.row->itemAt(1)->widget(), d.buttons.ok);
    EXPECT_EQ(d.buttons.row->itemAt(2)->widget(), d.buttons.cancel);
    // the focus moves from ok to cancel
    EXPECT_EQ(d.buttons.ok->nextInFocusChain(), d.buttons.cancel);

    row_dialog named({.ok_name = "b_tyd_modify", .cancel_name = "Button3", .ok_caption = "确认修改",
                      .cancel_caption = "放弃"});
    EXPECT_EQ(named.buttons.ok->objectName(), "b_tyd_modify");
    EXPECT_EQ(named.buttons.ok->text(), QString::fromUtf8("确认修改"));
    EXPECT_EQ(named.buttons.cancel->objectName(), "Button3");
    EXPECT_EQ(named.buttons.cancel->text(), QString::fromUtf8("放弃"));
}

TEST(ok_cancel_row, AClickEndsTheDialogAsTheOptionsSay) {
    struct row {
        row_click click;
        std::optional<int> after_ok, after_cancel;
    };
    const row rows[] = {
        {row_click::standard, QDialog::Accepted, QDialog::Rejected},
        {row_click::modal_result, 1, 2},
        {row_click::caller, std::nullopt, std::nullopt},  // the dialog stays open
    };
    for (const row& r : rows) {
        row_dialog ok({.ok_click = r.click, .cancel_click = r.click});
        ok.buttons.ok->click();
        EXPECT_EQ(ok.ended(), r.after_ok) << static_cast<int>(r.click);
        EXPECT_EQ(ok.dialog.isVisible(), !r.after_ok.has_value());

        row_dialog cancel({.ok_click = r.click, .cancel_click = r.click});
        cancel.buttons.cancel->click();
        EXPECT_EQ(cancel.ended(), r.after_cancel) << static_cast<int>(r.click);
        EXPECT_EQ(cancel.dialog.isVisible(), !r.after_cancel.has_value());
    }
    // Each button on its own: a checking ok beside a plain cancel.
    row_dialog mixed({.ok_click = row_click::caller});
    mixed.buttons.ok->click();
    EXPECT_EQ(mixed.ended(), std::nullopt);
    mixed.buttons.cancel->click();
    EXPECT_EQ(mixed.ended(), QDialog::Rejected);
}

TEST(ok_cancel_row, EscapeRejects) {
    for (row_click click : {row_click::standard, row_click::modal_result, row_click::caller}) {
        row_dialog d({.ok_click = click, .cancel_click = click});
        QTest::keyClick(d.edit, Qt::Key_Escape);
        EXPECT_EQ(d.ended(), QDialog::Rejected) << static_cast<int>(click);
    }
}

TEST(ok_cancel_row, EnterClicksOkOnlyWhenItIsTheDefault) {
    row_dialog plain;
    EXPECT_FALSE(plain.buttons.ok->isDefault());
    EXPECT_FALSE(plain.buttons.ok->autoDefault());
    EXPECT_FALSE(plain.buttons.cancel->autoDefault());
    QTest::keyClick(plain.edit, Qt::Key_Return);
    EXPECT_EQ(plain.ended(), std::nullopt);  // command buttons take no Enter

    row_dialog with_default({.ok_default = true});
    EXPECT_TRUE(with_default.buttons.ok->isDefault());
    EXPECT_FALSE(with_default.buttons.cancel->isDefault());
    QTest::keyClick(with_default.edit, Qt::Key_Return);
    EXPECT_EQ(with_default.ended(), QDialog::Accepted);
}

TEST(ok_cancel_row, PlainDialogButtonsTakeEnterForThemselves) {
    // Enter on cancel: cancel itself when the buttons take Enter, else the
    // dialog's default button.
    row_dialog plain({.ok_default = true, .auto_default = true});
    EXPECT_TRUE(plain.buttons.ok->autoDefault());
    EXPECT_TRUE(plain.buttons.cancel->autoDefault());
    QTest::keyClick(plain.buttons.cancel, Qt::Key_Return);
    EXPECT_EQ(plain.ended(), QDialog::Rejected);

    row_dialog command({.ok_default = true});
    QTest::keyClick(command.buttons.cancel, Qt::Key_Return);
    EXPECT_EQ(command.ended(), QDialog::Accepted);
}

}  // namespace
}  // namespace luvaro
