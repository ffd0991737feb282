// The quick value dialog and the number-group dialog: OK computes or checks,
// messages keep the dialog open.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "combination/builder_fixture.h"
#include "combination/ui/picker_dialogs.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

class picker_test : public test::builder_test {
protected:
    void TearDown() override {
        test::settle_modal_waiters();
        builder_test::TearDown();
    }
    static void screenshot(QWidget* w, const char* name) {
        const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
    }
};

TEST_F(picker_test, typed_values_in_the_form_of_the_hint_close_with_ok) {
    Tf_quickqz d;
    test::when_modal([](QWidget* w) {
        auto* e = w->findChild<QLineEdit*>("e_qz");
        QTest::keyClicks(e, "2    4--10");
        screenshot(w, "picker_quickqz.png");
        QTest::mouseClick(w->findChild<QPushButton*>("b_ok"), Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), 1);
    EXPECT_EQ(d.values, (std::vector<std::int32_t>{2, 4, 10}));
    EXPECT_EQ(d.value_text, "2410");
}

TEST_F(picker_test, a_text_that_is_no_integer_keeps_the_dialog_open) {
    Tf_quickqz d;
    d.e_qz->setText("1.5");
    d.b_okClick();
    EXPECT_EQ(d.result(), 0);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_TRUE(d.values.empty());
}

TEST_F(picker_test, a_range_gives_its_values_and_a_reversed_one_none) {
    Tf_quickqz d;
    d.rb_setfw->setChecked(true);
    EXPECT_FALSE(d.e_qz->isEnabled());
    d.regular_from = 5;
    d.regular_to = 7;
    QTest::mouseClick(d.b_cgfw, Qt::LeftButton);
    d.b_okClick();
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(d.values, (std::vector<std::int32_t>{5, 6, 7}));
    EXPECT_EQ(d.value_text, "567");
    d.gb_from->setCurrentText("7");
    d.gb_to->setCurrentText("5");
    d.b_okClick();
    EXPECT_TRUE(d.values.empty());
    d.gb_from->setCurrentText("0");
    d.gb_to->setCurrentText("2001");  // 2002 values exceed the value block
    d.setResult(0);
    d.b_okClick();
    EXPECT_EQ(d.result(), 0);
    EXPECT_FALSE(notes_.messages.empty());
}

TEST_F(picker_test, number_group_dialog_checks_digits_before_hit_counts) {
    Tf_wsset d;
    ASSERT_EQ(d.clb_gs->count(), 4);  // 0..3 for three positions
    d.b_okClick();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "未选择号码!");
    d.cb1->item(1)->setCheckState(Qt::Checked);
    d.cb1->item(3)->setCheckState(Qt::Checked);
    d.b_okClick();
    EXPECT_EQ(notes_.messages.back().text, "未设置命中个数!");
    EXPECT_EQ(d.result(), 0);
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
    EXPECT_EQ(d.Edit1->text(), "z_num1+(z_num2)");
    d.setResult(0);
    d.Edit1->setText("(z_num1");
    d.b_okClick();
    EXPECT_EQ(d.result(), 0);
    EXPECT_FALSE(notes_.messages.empty());
}

}  // namespace
}  // namespace luvaro
