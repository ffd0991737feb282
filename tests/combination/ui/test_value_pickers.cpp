// The pickers 取值 and 取值范围, and 过滤助手 from the quick value dialog, the
// 取值 dialog and the number-group dialog: the view gets the value column,
// range and caption; the cursor comes back when the view closes.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <algorithm>

#include "analysis/analysis_globals.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/builder_fixture.h"
#include "combination/ui/picker_dialogs.h"
#include "combination/ui/value_pickers.h"
#include "shell/shell_globals.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

// Opens each picker dialog on a small set of draws whose values can be worked out by hand and
// checks what it hands to the one shared view, f_zbpxz. A test sets a dialog's formula or ticks
// its numbers, clicks the button, then reads the value column, the range, the caption and the
// cursor. The click returns with the view still open, while dialogs run with exec() block and are
// driven from a when_modal callback. The draws, the cursor and the view are globals, so SetUp
// rebuilds them for each test and TearDown clears them.
class value_pickers_test : public test::builder_test {
protected:
    void SetUp() override {
        builder_test::SetUp();
        // 50 draws: draw i is i, 3i and 7i mod 10; the last (50) is 0 0 0.
        working_draw_data.Clear(false);
        // Only the last digit of i matters, so the draws repeat every ten: draw 13 is 3, 9, 1 (39
        // and 91 mod 10), and so is draw 23.
        for (std::int32_t i = 1; i <= 50; ++i) {
            working_draw_data.Append();
            working_draw_data.SetFieldValue(0, 2026000 + i);
            working_draw_data.SetFieldValue(1, i % 10);
            working_draw_data.SetFieldValue(2, i * 3 % 10);
            working_draw_data.SetFieldValue(3, i * 7 % 10);
        }
        // Record 5 is neither the last draw nor the place the view moves to (14 or 15 here), so
        // finding 5 again later proves the cursor was put back.
        working_draw_data.SetRecNo(5);
        screen_width = 1024;
        screen_height = 768;
        // Made without a parent, so no Qt object owns it and TearDown has to delete it.
        f_zbpxz = new Tf_zbpxz(nullptr);
        f_zbpxz->setWindowFlag(Qt::Window);
        f_zbpxz->hide();
    }
    void TearDown() override {
        test::settle_modal_waiters();
        // Deleted while the analysis globals and the base fixture's state are still in place;
        // those go afterwards, in reverse of SetUp.
        delete f_zbpxz;
        reset_analysis_globals();
        builder_test::TearDown();
    }
    // Field 10 holds the value charted for each draw. Records count from 1, so column(13) belongs
    // to draw 13.
    static std::int32_t column(std::int32_t r) { return working_draw_data.Record(r).fields[10]; }
    static void screenshot(QWidget* w, const char* name) {
        const QByteArray dir = qgetenv("LUVARO_SCREENSHOT_DIR");
        // Without the environment variable no picture is written, so an ordinary run leaves no
        // files behind.
        if (dir.isEmpty()) return;
        w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
    }
};

TEST_F(value_pickers_test, xtqz_unticks_on_show_and_its_buttons_tick) {
    Tf_xtqz d;
    QStringList items;
    for (int v = 0; v <= 27; ++v) items << QString::number(v);
    d.fill(items);
    // These ticks are set before the dialog shows, to prove that showing clears them, while the
    // text in e_zbmm stays.
    d.cb_xtqz->item(4)->setCheckState(Qt::Checked);
    d.cb_xtqz_rc->setChecked(true);
    d.e_zbmm->setText("主区和尾");
    // Registered before exec(), which does not return until the dialog closes, so the clicks must
    // come from this callback.
    test::when_modal([&](QWidget* w) {
        EXPECT_TRUE(d.ticked().isEmpty());
        EXPECT_FALSE(d.cb_xtqz_rc->isChecked());
        QTest::mouseClick(d.b_all, Qt::LeftButton);
        EXPECT_EQ(d.ticked(), items);
        QTest::mouseClick(d.b_allnot, Qt::LeftButton);
        EXPECT_TRUE(d.ticked().isEmpty());
        d.cb_xtqz->item(2)->setCheckState(Qt::Checked);
        d.cb_xtqz->item(5)->setCheckState(Qt::Checked);
        QTest::mouseClick(d.b_reverse, Qt::LeftButton);
        QStringList others = items;
        // The higher index goes first: removing 2 first would move "5" down to index 4 and the
        // next call would drop "6".
        others.removeAt(5);
        others.removeAt(2);
        EXPECT_EQ(d.ticked(), others);
        d.cb_xtqz_rc->setChecked(true);
        screenshot(w, "picker_xtqz.png");
        QTest::mouseClick(d.b_ok, Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), 1);
    // 28 values from 0 to 27 less the two left out by the reversal, still readable after the
    // dialog has closed.
    EXPECT_EQ(d.ticked().size(), 26);
    EXPECT_FALSE(d.ticked().contains("5"));
    EXPECT_TRUE(d.cb_xtqz_rc->isChecked());
    EXPECT_EQ(d.e_zbmm->text(), "主区和尾");
    test::when_modal([&](QWidget*) { QTest::mouseClick(d.b_cancel, Qt::LeftButton); });
    // Cancel gives 2, not QDialog::Rejected, which is 0, so a caller must compare with 1 and not
    // just test for nonzero.
    EXPECT_EQ(d.exec(), 2);
}

// The dialog opens at 0..9 until its caller sets a range, and showing keeps
// the range set (魔力定杀 sets the indicator's own: 21..183 for 主区和值 on
// 双色球 must not open at 0..9).
TEST_F(value_pickers_test, selfsh_set_opens_at_the_range_its_caller_set) {
    {
        Tf_selfsh_set fresh;
        test::when_modal([&](QWidget*) {
            EXPECT_EQ(fresh.cb_qzfrom->currentText(), "0");
            EXPECT_EQ(fresh.cb_qzto->currentText(), "9");
            QTest::mouseClick(fresh.b_cancel, Qt::LeftButton);
        });
        EXPECT_EQ(fresh.exec(), 2);
    }
    Tf_selfsh_set d;
    d.cb_qzfrom->setCurrentText("21");
    d.cb_qzto->setCurrentText("183");
    test::when_modal([&](QWidget* w) {
        EXPECT_EQ(d.cb_qzfrom->currentText(), "21");
        EXPECT_EQ(d.cb_qzto->currentText(), "183");
        // The lists run from 0 to 999, so an item's index equals its value.
        EXPECT_EQ(d.cb_qzfrom->count(), 1000);
        EXPECT_EQ(d.cb_qzto->itemText(999), "999");
        d.cb_qzfrom->setCurrentText("2");
        d.cb_qzto->setCurrentText("12");
        screenshot(w, "picker_selfsh_set.png");
        QTest::mouseClick(d.b_ok, Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), 1);
    EXPECT_EQ(d.cb_qzfrom->currentText(), "2");
    EXPECT_EQ(d.cb_qzto->currentText(), "12");
}

TEST_F(value_pickers_test, quick_values_chart_the_formula_and_the_cursor_comes_back) {
    // A code other than the dialog's own, to show below that charting z_hz leaves this global as
    // it was.
    cur_zb_code = "z_kd";
    Tf_quickqz d;
    d.zb_code = "z_hz";
    d.zb_name = "主区和值";
    d.Button2->click();
    ASSERT_TRUE(f_zbpxz->isVisible());
    EXPECT_EQ(f_zbpxz->windowTitle(), "主区和值（过滤助手）");
    // The plain loop: every draw's sum, its lowest and highest.
    std::int32_t lowest = 1000, highest = -1000;
    // The sum follows the last digit of i: 0 for draws 10, 20 and so on, 11 for draw 1, up to 19
    // for draw 9 (9 + 7 + 3), so the range is 0 to 19.
    for (std::int32_t i = 1; i <= 50; ++i) {
        const std::int32_t sum = i % 10 + i * 3 % 10 + i * 7 % 10;
        EXPECT_EQ(column(i), sum) << i;
        lowest = std::min(lowest, sum);
        highest = std::max(highest, sum);
    }
    EXPECT_EQ(f_zbpxz->qz_from, lowest);
    EXPECT_EQ(f_zbpxz->qz_to, highest);
    EXPECT_EQ(working_draw_data.RecNo(), 14);  // 36 before the last of 50
    EXPECT_EQ(cur_zb_code, "z_kd");
    // Hiding is enough to bring the cursor back; the view need not be closed.
    f_zbpxz->hide();
    EXPECT_EQ(working_draw_data.RecNo(), 5);
}

// 过滤助手 is a modal window of its own: Esc leaves it, from a page inside it
// or from the window, as its close box does, and the cursor comes back.
TEST_F(value_pickers_test, esc_leaves_the_filter_assistant_as_its_close_box_does) {
    Tf_quickqz d;
    d.zb_code = "z_hz";
    d.zb_name = "主区和值";
    for (const bool from_page : {true, false}) {
        d.Button2->click();
        ASSERT_TRUE(f_zbpxz->isVisible());
        // The casts give both arms of the conditional the same pointer type.
        QWidget* at = from_page ? static_cast<QWidget*>(f_zbpxz->pc_zbpxz) : static_cast<QWidget*>(f_zbpxz);
        QTest::keyClick(at, Qt::Key_Escape);
        EXPECT_FALSE(f_zbpxz->isVisible()) << (from_page ? "from its pages" : "from the window");
        EXPECT_EQ(working_draw_data.RecNo(), 5);
        // EXPECT does not stop the test, so this makes sure the second round starts with the view
        // hidden even if Esc failed.
        f_zbpxz->hide();
    }
    // the close box
    d.Button2->click();
    ASSERT_TRUE(f_zbpxz->isVisible());
    f_zbpxz->close();
    EXPECT_FALSE(f_zbpxz->isVisible());
    EXPECT_EQ(working_draw_data.RecNo(), 5);
}

TEST_F(value_pickers_test, a_bad_code_shows_nothing_and_keeps_the_cursor) {
    Tf_quickqz d;
    d.zb_code = "z_hz(";
    d.zb_name = "坏";
    d.Button2->click();
    EXPECT_FALSE(f_zbpxz->isVisible());
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "公式有误");
    EXPECT_EQ(working_draw_data.RecNo(), 5);
    Tf_xtqz x;
    // An unknown name gets the same message as the unclosed bracket above, here through the other
    // dialog.
    x.zb_code = "nonsense";
    x.b_glzs->click();
    EXPECT_FALSE(f_zbpxz->isVisible());
    EXPECT_EQ(notes_.messages.back().text, "公式有误");
    EXPECT_EQ(working_draw_data.RecNo(), 5);
    // Draw 10 is 0 0 0: dividing by its first number raises there.
    d.zb_code = "z_hz/z_num1";
    d.Button2->click();
    EXPECT_FALSE(f_zbpxz->isVisible());
    EXPECT_EQ(notes_.messages.back().text, "除数为零");
    // Draw 1 alone would give 11 / 1 = 11, so 0 here shows that draws ahead of the failing one
    // were not written either.
    EXPECT_EQ(column(1), 0);  // nothing written
    EXPECT_EQ(working_draw_data.RecNo(), 5);
}

TEST_F(value_pickers_test, xtqz_charts_its_code_with_the_code_in_the_caption) {
    Tf_xtqz d;
    d.zb_code = "z_num1";
    d.b_glzs->click();
    ASSERT_TRUE(f_zbpxz->isVisible());
    // No name is set on this dialog, so the caption carries the formula itself.
    EXPECT_EQ(f_zbpxz->windowTitle(), "z_num1（过滤助手）");
    EXPECT_EQ(column(13), 3);
    EXPECT_EQ(f_zbpxz->qz_from, 0);
    EXPECT_EQ(f_zbpxz->qz_to, 9);
    f_zbpxz->close();
    EXPECT_EQ(working_draw_data.RecNo(), 5);
    // Values all below -999 still give their own lowest and highest.
    d.zb_code = "z_num1-5000";
    d.b_glzs->click();
    // The first digits run from 0 to 9, so the ends are 0 - 5000 and 9 - 5000.
    EXPECT_EQ(f_zbpxz->qz_from, -5000);
    EXPECT_EQ(f_zbpxz->qz_to, -4991);
    f_zbpxz->close();
}

TEST_F(value_pickers_test, number_group_charts_hits_from_zero_to_the_positions) {
    // Draw 1 is 1 3 7: with the digits 1 and 3 two hits; add a last draw 1 1 3.
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 2026051);
    working_draw_data.SetFieldValue(1, 1);
    working_draw_data.SetFieldValue(2, 1);
    working_draw_data.SetFieldValue(3, 3);
    // Appending moved the cursor to the new record, so it is set back to the place the checks
    // below expect.
    working_draw_data.SetRecNo(5);
    // Both globals are filled first because this button empties them, unlike the quick value
    // dialog, which keeps cur_zb_code.
    cur_zb_code = "z_hz";
    cur_zb_gs = "z_hz";
    Tf_wsset d;
    d.cb1->item(1)->setCheckState(Qt::Checked);
    d.cb1->item(3)->setCheckState(Qt::Checked);
    d.b_filterzs->click();
    ASSERT_TRUE(f_zbpxz->isVisible());
    EXPECT_EQ(f_zbpxz->windowTitle(), "号码组：1,3, 的出现个数走势图（过滤助手）");
    // In 1 1 3 the repeated 1 counts twice: 2 + 1 = 3 hits.
    EXPECT_EQ(column(51), 3);
    EXPECT_EQ(column(1), 2);
    EXPECT_EQ(column(2), 0);  // 2 6 4
    EXPECT_EQ(f_zbpxz->qz_from, 0);
    EXPECT_EQ(f_zbpxz->qz_to, 3);
    EXPECT_TRUE(cur_zb_code.empty());
    EXPECT_TRUE(cur_zb_gs.empty());
    // Again 36 before the last record, now 51.
    EXPECT_EQ(working_draw_data.RecNo(), 15);
    f_zbpxz->hide();
    EXPECT_EQ(working_draw_data.RecNo(), 5);
    d.cb_onlyone->setChecked(true);
    d.b_filterzs->click();
    EXPECT_EQ(f_zbpxz->windowTitle(), "号码组：1,3, 的出现个数走势图（过滤助手）(相同号仅计算一次)");
    // With cb_onlyone ticked a repeated number counts once, so 1 1 3 falls from 3 hits to 2.
    EXPECT_EQ(column(51), 2);
    f_zbpxz->hide();
}

TEST_F(value_pickers_test, the_view_of_the_sum_over_the_real_history) {
    // A fatal failure inside the helper would only leave the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::int32_t count = working_draw_data.RecordCount();
    ASSERT_GT(count, 1000);
    // The cursor starts on the last record this time, so the final check covers a return to the
    // end of the table.
    working_draw_data.SetRecNo(count);
    Tf_quickqz d;
    d.zb_code = "z_hz";
    d.zb_name = "主区和值";
    d.Button2->click();
    ASSERT_TRUE(f_zbpxz->isVisible());
    // 福彩3D sums run over 0..27 and the long history meets both ends.
    EXPECT_EQ(f_zbpxz->qz_from, 0);
    EXPECT_EQ(f_zbpxz->qz_to, 27);
    f_zbpxz->pc_zbpxz->setCurrentIndex(Tf_zbpxz::ts_tjt);
    // Lets the events pending from the page switch run before the picture is taken.
    QApplication::processEvents();
    screenshot(f_zbpxz, "filter_assistant_z_hz.png");
    f_zbpxz->hide();
    EXPECT_EQ(working_draw_data.RecNo(), count);
}

}  // namespace
}  // namespace luvaro
