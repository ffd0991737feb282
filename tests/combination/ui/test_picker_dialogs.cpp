// The quick value dialog and the number-group dialog: OK computes or checks,
// messages keep the dialog open.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>

#include "combination/builder_fixture.h"
#include "combination/ui/number_group_page.h"
#include "combination/ui/picker_dialogs.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

// Drives the dialogs as a user would and checks three things: the dialog's result, the values it
// holds and the messages gathered in notes_ by the fixture. A test either arms test::when_modal
// and then enters exec(), or calls b_okClick() on a dialog that is not running and reads result().
// A result of 1 means that OK was accepted, while 0 together with a message means that it was
// refused. Since result() outlives a click, a test that presses OK again on an accepted dialog
// first sets it back to 0.
class picker_test : public test::builder_test {
protected:
    void TearDown() override {
        // Goes before the base TearDown, so the waiters are dealt with while the fixture they ran
        // under is still up.
        test::settle_modal_waiters();
        builder_test::TearDown();
    }
    // Does nothing unless LUVARO_SCREENSHOT_DIR is set, and the outcome of save() is ignored, so a
    // picture that cannot be written never fails a test.
    static void screenshot(QWidget* w, const char* name) {
        const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
    }
};

TEST_F(picker_test, typed_values_in_the_form_of_the_hint_close_with_ok) {
    Tf_quickqz d;
    // Armed before exec(), which blocks until the dialog closes: the callback has to do the typing
    // and the click from inside that call.
    test::when_modal([](QWidget* w) {
        auto* e = w->findChild<QLineEdit*>("e_qz");
        QTest::keyClicks(e, "2    4--10");
        screenshot(w, "picker_quickqz.png");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), 1);
    EXPECT_EQ(d.values, (std::vector<std::int32_t>{2, 4, 10}));
    // The text joins the values with nothing between them, so 2, 4, 10 and 24, 10 would both read
    // "2410"; only the check of values above tells them apart.
    EXPECT_EQ(d.value_text, "2410");
}

// "100--110" in 取值 is the two values 100 and 110: the dialog says so under
// the box, and names the choice that takes a range.
TEST_F(picker_test, the_value_box_says_a_dash_parts_two_values) {
    Tf_quickqz d;
    d.show();
    QApplication::processEvents();
    QString said;
    // isVisible() holds only once the dialog is shown, hence show() above. With no matching label
    // said stays empty and the checks below fail.
    for (QLabel* l : d.findChildren<QLabel*>())
        if (l->isVisible() && l->text().contains("--")) said = l->text();
    EXPECT_TRUE(said.contains("两个值")) << said.toStdString();
    // The captions are taken from the radio buttons themselves, so renaming a choice without its
    // mention in the hint fails here.
    EXPECT_TRUE(said.contains("“" + d.rb_setfw->text() + "”")) << said.toStdString();
    EXPECT_TRUE(said.contains("“" + d.rb_qz->text() + "”")) << said.toStdString();
    d.reject();
}

TEST_F(picker_test, a_text_that_is_no_integer_keeps_the_dialog_open) {
    Tf_quickqz d;
    d.e_qz->setText("1.5");
    d.b_okClick();
    EXPECT_EQ(d.result(), 0);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_TRUE(d.values.empty());
}

TEST_F(picker_test, a_range_gives_its_values_and_a_reversed_one_is_refused) {
    Tf_quickqz d;
    d.rb_setfw->setChecked(true);
    EXPECT_FALSE(d.e_qz->isEnabled());
    d.regular_from = 5;
    d.regular_to = 7;
    QTest::mouseClick(d.b_cgfw, Qt::LeftButton);
    d.b_okClick();
    EXPECT_EQ(d.result(), 1);
    // Both ends belong to the range: 5 to 7 is three values.
    EXPECT_EQ(d.values, (std::vector<std::int32_t>{5, 6, 7}));
    EXPECT_EQ(d.value_text, "567");
    // A reversed range chooses nothing: refused, the values as they were.
    d.gb_from->setCurrentText("7");
    d.gb_to->setCurrentText("5");
    // The accepted OK left the result at 1; without the reset a refusal could not be told from
    // that earlier success.
    d.setResult(0);
    d.b_okClick();
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(notes_.messages.back().text, "范围的终点5小于起点7，没有取值，请重新输入。");
    EXPECT_EQ(d.values, (std::vector<std::int32_t>{5, 6, 7}));
    // Both ends count, so 0 to 2001 makes 2001 - 0 + 1 = 2002 values.
    d.gb_from->setCurrentText("0");
    d.gb_to->setCurrentText("2001");  // 2002 values exceed the value block
    d.setResult(0);
    d.b_okClick();
    EXPECT_EQ(d.result(), 0);
    EXPECT_FALSE(notes_.messages.empty());
}

// Both 出号设置 dialogs open with the same two lists: the numbers with 全选,
// 全清 and 反选 under "1、选择号码", the hit counts under "2、命中个数"; the
// three buttons work on the numbers only.
TEST_F(picker_test, both_number_group_dialogs_share_the_two_lists_and_their_buttons) {
    Tf_selfcond numbers_dialog;
    Tf_wsset tails_dialog;
    // Lets one loop check two dialog types through the same set of pointers. They are borrowed
    // from the two dialogs above, which must outlive the table.
    struct dialog_case {
        const char* what;
        QDialog* dialog;
        QListWidget* numbers;
        QListWidget* counts;
        QPushButton* select_all;
        QPushButton* clear_all;
        QPushButton* reverse;
        int number_count;
    };
    const dialog_case cases[] = {
        {"Tf_selfcond", &numbers_dialog, numbers_dialog.cb1, numbers_dialog.clb_gs, numbers_dialog.b_selall,
         numbers_dialog.b_allnot, numbers_dialog.b_reverse, 10},  // the game's numbers 0..9
        {"Tf_wsset", &tails_dialog, tails_dialog.cb1, tails_dialog.clb_gs, tails_dialog.b_selall, tails_dialog.b_allnot,
         tails_dialog.b_reverse, 10},  // the digits 0..9
    };
    const auto ticked = [](const QListWidget* list) {
        int n = 0;
        for (int i = 0; i < list->count(); ++i) n += list->item(i)->checkState() == Qt::Checked ? 1 : 0;
        return n;
    };
    for (const dialog_case& c : cases) {
        c.dialog->adjustSize();
        // The joined name is a temporary that lives to the end of this statement, long enough for
        // the call to use its c_str().
        screenshot(c.dialog, (std::string("number_group_lists_") + c.what + ".png").c_str());
        QStringList captions;
        for (const QLabel* l : c.dialog->findChildren<QLabel*>()) captions << l->text();
        EXPECT_TRUE(captions.contains("1、选择号码")) << c.what;
        EXPECT_TRUE(captions.contains("2、命中个数")) << c.what;
        // The member and the child found by object name must be one widget, as other tests reach
        // widgets by name.
        EXPECT_EQ(c.numbers, c.dialog->findChild<QListWidget*>("cb1")) << c.what;
        EXPECT_EQ(c.counts, c.dialog->findChild<QListWidget*>("clb_gs")) << c.what;
        // Fatal, because item(2) below would be null in a list that is too short.
        ASSERT_EQ(c.numbers->count(), c.number_count) << c.what;
        ASSERT_EQ(c.counts->count(), 4) << c.what;  // 0..3 for three positions
        EXPECT_EQ(c.select_all->text(), "全选");
        EXPECT_EQ(c.clear_all->text(), "全清");
        EXPECT_EQ(c.reverse->text(), "反选");
        // One tick set as a marker: the three buttons must leave it, so the last check of the loop
        // still counts 1.
        c.counts->item(1)->setCheckState(Qt::Checked);
        QTest::mouseClick(c.select_all, Qt::LeftButton);
        EXPECT_EQ(ticked(c.numbers), c.number_count) << c.what;
        // Unticking one of ten leaves nine, and reversing turns that into just item 2. A button
        // that cleared or ticked everything would give 0 or 10 instead.
        c.numbers->item(2)->setCheckState(Qt::Unchecked);
        QTest::mouseClick(c.reverse, Qt::LeftButton);
        EXPECT_EQ(ticked(c.numbers), 1) << c.what;
        EXPECT_EQ(c.numbers->item(2)->checkState(), Qt::Checked) << c.what;
        QTest::mouseClick(c.clear_all, Qt::LeftButton);
        EXPECT_EQ(ticked(c.numbers), 0) << c.what;
        EXPECT_EQ(ticked(c.counts), 1) << c.what;  // the hit counts are left alone
    }
}

TEST_F(picker_test, number_group_dialog_checks_digits_before_hit_counts) {
    Tf_wsset d;
    ASSERT_EQ(d.clb_gs->count(), 4);  // 0..3 for three positions
    // Both lists are still unticked here, yet the single message is about the numbers: they are
    // checked first.
    d.b_okClick();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "未选择号码!");
    d.cb1->item(1)->setCheckState(Qt::Checked);
    d.cb1->item(3)->setCheckState(Qt::Checked);
    d.b_okClick();
    EXPECT_EQ(notes_.messages.back().text, "未设置命中个数!");
    EXPECT_EQ(d.result(), 0);
    // Items 1 and 3 were ticked, so the other eight are now. Numbers remain chosen, and only the
    // hit count is still needed for OK.
    QTest::mouseClick(d.b_reverse, Qt::LeftButton);
    EXPECT_EQ(d.cb1->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(d.cb1->item(0)->checkState(), Qt::Checked);
    d.clb_gs->item(2)->setCheckState(Qt::Checked);
    test::when_modal([](QWidget* w) {
        screenshot(w, "picker_wsset.png");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), 1);
}

TEST_F(picker_test, custom_indicator_formula_loses_its_blanks_and_bad_brackets_keep_the_dialog_open) {
    Tf_addselfzb d;
    d.Edit1->setText(" z_num1 + ( z_num2 ) ");
    d.Edit2->setText("和");
    d.b_okClick();
    EXPECT_EQ(d.result(), 1);
    // The stripped formula is written back into the box, inner blanks as well as outer ones.
    EXPECT_EQ(d.Edit1->text(), "z_num1+(z_num2)");
    d.setResult(0);
    // An opening bracket that is never closed.
    d.Edit1->setText("(z_num1");
    d.b_okClick();
    EXPECT_EQ(d.result(), 0);
    EXPECT_FALSE(notes_.messages.empty());
}

}  // namespace
}  // namespace luvaro
