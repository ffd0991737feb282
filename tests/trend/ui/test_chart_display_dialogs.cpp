// The three chart display dialogs on their own: their controls at creation,
// the checks of typed numbers and the states kept between openings.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/ui/typed_box.h"
#include "support/test_support.h"
#include "support/ui/modal_dialogs.h"
#include "trend/ui/chart_display_dialogs.h"

namespace luvaro {
namespace {

// Runs each dialog either as a plain object, to read its controls, or through exec(), to follow a
// whole opening. Since exec() blocks, a test first hands when_modal the clicks to make, then calls
// exec() and checks its result, the dialog's getters and the messages. Typed values are checked on
// OK: a refusal sends one message, marks the box and leaves the dialog open, while an accepted OK
// ends with 1 and cancel with 2. Messages land in the fixture's recorder, which counts over a
// whole test, so a later opening is checked against the running total.
class ChartDisplayDialogs : public ::testing::Test {
protected:
    void SetUp() override { set_notifier(&notes); }
    // The recorder is a member of the fixture and dies with it, so the notifier has to be taken
    // away before the fixture goes.
    void TearDown() override {
        test::settle_modal_waiters();
        set_notifier(nullptr);
    }
    test::recording_notifier notes;
};

TEST_F(ChartDisplayDialogs, largerset_at_creation) {
    Tf_largerset d;
    EXPECT_EQ(d.windowTitle(), "设置");
    EXPECT_EQ(d.Label1->text(), "一页最多显示的记录数：");
    ASSERT_EQ(d.ComboBox1->count(), 500);
    // Item i holds the number i + 1, so the last index, 499, must read 500.
    EXPECT_EQ(d.ComboBox1->itemText(0), "1");
    EXPECT_EQ(d.ComboBox1->itemText(499), "500");
    EXPECT_EQ(d.ComboBox1->currentText(), "60");
    EXPECT_TRUE(d.ComboBox1->isEditable());
    EXPECT_EQ(d.page_size(), 60);
}

TEST_F(ChartDisplayDialogs, largerset_ends_with_1_for_a_count_and_2_on_cancel) {
    Tf_largerset d;
    int result = -1;
    // Registered before exec(), because nothing after that call runs until the dialog has closed.
    test::when_modal([&](QWidget* w) {
        auto* dlg = qobject_cast<Tf_largerset*>(w);
        ASSERT_NE(dlg, nullptr);
        // Zero is a whole number but no usable page size, so this tests the lower bound rather
        // than the parsing.
        dlg->ComboBox1->setCurrentText("0");
        QTest::mouseClick(dlg->b_ok, Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        // the refused box is marked and keeps what was typed
        EXPECT_EQ(dlg->ComboBox1->currentText(), "0");
        EXPECT_FALSE(box_mark(dlg->ComboBox1).isEmpty());
        // Blanks around the number are accepted: " 120 " gives a page size of 120.
        dlg->ComboBox1->setCurrentText(" 120 ");
        QTest::mouseClick(dlg->b_ok, Qt::LeftButton);
        EXPECT_TRUE(box_mark(dlg->ComboBox1).isEmpty());
    });
    result = d.exec();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(d.page_size(), 120);
    // One message for two OK clicks: the refused 0 sent it, the accepted 120 added none.
    ASSERT_EQ(notes.messages.size(), 1u);
    test::when_modal([](QWidget* w) {
        auto* dlg = qobject_cast<Tf_largerset*>(w);
        ASSERT_NE(dlg, nullptr);
        // Text that OK would have to refuse, so that a check made on cancel would show up as a
        // second message.
        dlg->ComboBox1->setCurrentText("abc");
        QTest::mouseClick(dlg->b_cancel, Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), 2);
    EXPECT_EQ(notes.messages.size(), 1u);  // cancel checks nothing
}

TEST_F(ChartDisplayDialogs, zsdset_at_creation_and_the_limit_combo) {
    Tf_zsdset d;
    EXPECT_EQ(d.windowTitle(), "图表属性设置");
    EXPECT_FALSE(d.cb_web->isChecked());
    EXPECT_FALSE(d.cb_signal->isChecked());
    EXPECT_TRUE(d.cb_mousecatch->isHidden());
    EXPECT_TRUE(d.rb_all->isChecked());
    EXPECT_TRUE(d.rb_cgxs->isChecked());
    ASSERT_EQ(d.cb_y_max->count(), 23);
    EXPECT_EQ(d.cb_y_max->itemText(0), "10");
    // The steps are not even: going on by tens from 10 would put 110 at index 10, but the list has
    // 120 there.
    EXPECT_EQ(d.cb_y_max->itemText(10), "120");
    EXPECT_EQ(d.cb_y_max->itemText(22), "1000");
    EXPECT_EQ(d.cb_y_max->currentText(), "100");
    EXPECT_FALSE(d.cb_y_max->isEnabled());
    // show() instead of exec(): the radio buttons can be clicked in line, with no modal loop and
    // no callback.
    d.show();
    QTest::mouseClick(d.rb_y_max, Qt::LeftButton);
    EXPECT_TRUE(d.cb_y_max->isEnabled());
    QTest::mouseClick(d.rb_jcxs, Qt::LeftButton);
    EXPECT_FALSE(d.cb_y_max->isEnabled());
    // Switches the limit on again first; otherwise the combo would still be disabled from the
    // previous mode and the last check would prove nothing about rb_cgxs.
    QTest::mouseClick(d.rb_y_max, Qt::LeftButton);
    QTest::mouseClick(d.rb_cgxs, Qt::LeftButton);
    EXPECT_FALSE(d.cb_y_max->isEnabled());
}

TEST_F(ChartDisplayDialogs, zsdset_refuses_a_limit_that_is_no_number) {
    Tf_zsdset d;
    test::when_modal([](QWidget* w) {
        auto* dlg = qobject_cast<Tf_zsdset*>(w);
        ASSERT_NE(dlg, nullptr);
        QTest::mouseClick(dlg->rb_y_max, Qt::LeftButton);
        // Starts with a digit on purpose: a reader that stopped at the first bad character would
        // take this as 1.
        dlg->cb_y_max->setCurrentText("1百");
        QTest::mouseClick(dlg->b_ok, Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->cb_y_max->currentText(), "1百");
        EXPECT_FALSE(box_mark(dlg->cb_y_max).isEmpty());
        dlg->cb_y_max->setCurrentText("450");
        QTest::mouseClick(dlg->b_ok, Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), 1);
    EXPECT_EQ(d.y_limit(), 450);
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].text, "y轴最大值必须是大于0的整数，请重新输入。");
    // a limit that is no number does not matter in another mode
    test::when_modal([](QWidget* w) {
        auto* dlg = qobject_cast<Tf_zsdset*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->cb_y_max->setCurrentText("x");
        QTest::mouseClick(dlg->rb_cgxs, Qt::LeftButton);
        QTest::mouseClick(dlg->b_ok, Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), 1);
    EXPECT_EQ(notes.messages.size(), 1u);
}

TEST_F(ChartDisplayDialogs, zsdset_checks_the_chosen_range_only_when_it_is_chosen) {
    Tf_zsdset d;
    for (QComboBox* c : {d.cb_fxtj_from, d.cb_fxtj_to}) c->addItems({"2024001", "2024002", "2024003"});
    // A reversed range, 2024003 to 2024001, left standing while rb_all is still the chosen mode.
    d.cb_fxtj_from->setCurrentIndex(2);
    d.cb_fxtj_to->setCurrentIndex(0);
    test::when_modal([](QWidget* w) { QTest::mouseClick(qobject_cast<Tf_zsdset*>(w)->b_ok, Qt::LeftButton); });
    EXPECT_EQ(d.exec(), 1);  // 全部记录: the combos do not count
    test::when_modal([](QWidget* w) {
        auto* dlg = qobject_cast<Tf_zsdset*>(w);
        // The same reversed combos now count, so the first OK is refused; 2024002 to 2024002 then
        // passes.
        QTest::mouseClick(dlg->rb_setfw, Qt::LeftButton);
        QTest::mouseClick(dlg->b_ok, Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        dlg->cb_fxtj_from->setCurrentIndex(1);
        dlg->cb_fxtj_to->setCurrentIndex(1);  // one issue is a range
        QTest::mouseClick(dlg->b_ok, Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), 1);
    // The single message belongs to the refusal in the second opening; the first opening sent
    // none.
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].text, "统计范围的起始期号不能在终止期号之后，请重新选择。");
}

TEST_F(ChartDisplayDialogs, zhfsz_set_at_creation) {
    Tf_zhfsz_set d;
    EXPECT_EQ(d.windowTitle(), "转换法杀值标准设置");
    EXPECT_TRUE(d.cb_repeat->isChecked());
    EXPECT_TRUE(d.cb_dj->isChecked());
    EXPECT_FALSE(d.cb_dj1->isChecked());
    EXPECT_FALSE(d.cb_dj1->isEnabled());
    for (QComboBox* c : {d.combo_repeat_cs, d.combo_dj_cs}) {
        ASSERT_EQ(c->count(), 20);
        EXPECT_EQ(c->itemText(0), "1");
        EXPECT_EQ(c->itemText(19), "20");
        EXPECT_EQ(c->currentText(), "2");
    }
    EXPECT_EQ(d.Button1->text(), "确定");
    EXPECT_EQ(d.Button2->text(), "取消");
}

TEST_F(ChartDisplayDialogs, zhfsz_set_checks_both_counts_and_keeps_its_state) {
    // This is the shared dialog, not a fresh one, so what is set here lasts beyond this test. The
    // creation test builds its own object and does not depend on the order of the tests.
    Tf_zhfsz_set& d = zhfsz_set_dialog();
    EXPECT_EQ(&d, &zhfsz_set_dialog());
    test::when_modal([](QWidget* w) {
        auto* dlg = qobject_cast<Tf_zhfsz_set*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->combo_repeat_cs->setCurrentText("");
        QTest::mouseClick(dlg->Button1, Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(box_mark(dlg->combo_repeat_cs).isEmpty());
        // The first box is put right and the second spoiled, so the next OK must clear one mark
        // and set the other.
        dlg->combo_repeat_cs->setCurrentText("3");
        dlg->combo_dj_cs->setCurrentText("-1");
        QTest::mouseClick(dlg->Button1, Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(box_mark(dlg->combo_repeat_cs).isEmpty());
        EXPECT_FALSE(box_mark(dlg->combo_dj_cs).isEmpty());
        EXPECT_EQ(dlg->combo_dj_cs->currentText(), "-1");
        dlg->combo_dj_cs->setCurrentText("4");
        // Unchecking the box does not reset its count: repeat_count() below still gives 3.
        dlg->cb_repeat->setChecked(false);
        QTest::mouseClick(dlg->Button1, Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), 1);
    ASSERT_EQ(notes.messages.size(), 2u);
    EXPECT_EQ(notes.messages[0].text, "重复次数必须是大于0的整数，请重新输入。");
    EXPECT_EQ(notes.messages[1].text, "等距递增或递减次数必须是大于0的整数，请重新输入。");
    EXPECT_EQ(d.repeat_count(), 3);
    EXPECT_EQ(d.equal_step_count(), 4);
    // The second opening changes nothing and looks at what the first one left: the unchecked box
    // and the count 3.
    test::when_modal([](QWidget* w) {
        auto* dlg = qobject_cast<Tf_zhfsz_set*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_FALSE(dlg->cb_repeat->isChecked());
        EXPECT_EQ(dlg->combo_repeat_cs->currentText(), "3");
        QTest::mouseClick(dlg->Button2, Qt::LeftButton);
    });
    EXPECT_EQ(zhfsz_set_dialog().exec(), 2);
}

}  // namespace
}  // namespace luvaro
