// The pages 扩展系列一 and 扩展系列二 in the trend window: the formulas their
// options chart, the option controls that follow their radio buttons, the
// partitions of 指标分区, the digit group through 号码选择, the hand-on
// buttons and the builder's links; and the dialog 号码选择 alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "analysis/ui/signal_page.h"
#include "analysis/ui/tf_zbpx.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/ui/extend_links_page.h"
#include "combination/ui/tf_zbchoose.h"
#include "combination/ui/tf_zh.h"
#include "indicators/indicator_catalogue.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/text_codec.h"
#include "platform/ui/typed_box.h"
#include "shell/shell_globals.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"
#include "trend/ui/chart_editor_dialogs.h"
#include "trend/ui/extended_series_pages.h"
#include "trend/ui/tf_selectwh.h"
#include "trend/ui/trend_window_fixture.h"

namespace luvaro {
namespace {

// set_issues: draw i has the digits i % 10, i / 10 % 10, i / 100 % 10.
std::array<int, 3> digits_of(int i) { return {i % 10, i / 10 % 10, i / 100 % 10}; }

// Fixture for both extended pages. The open helpers lay down n generated draws, build and show the
// window and bring one page to the front. The returned pages belong to the window, so they must
// not be used after it is gone.
class ExtendedPages : public test::trend_window_fixture {
protected:
    extended_series_one* open_one(std::int32_t n = 100) {
        set_issues(n);
        make_window();
        show_window();
        window->pc_redfxd->setCurrentWidget(window->ts_extend);
        QApplication::processEvents();
        return window->extend_page;
    }
    extended_series_two* open_two(std::int32_t n = 100) {
        set_issues(n);
        make_window();
        show_window();
        window->pc_redfxd->setCurrentWidget(window->ts_extend2);
        QApplication::processEvents();
        return window->extend2_page;
    }
    // The click lands 6 pixels from the left, on the radio's circle. A click in the middle of a
    // wide button can fall beyond its text, where Qt does not accept it.
    static void click_radio(QRadioButton* rb) { QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(6, rb->height() / 2)); }
    static void click_edit(QLineEdit* e) { QTest::mouseClick(e, Qt::LeftButton); }
    static std::string text(const QLineEdit* e) { return e->text().toStdString(); }
    // Gives an empty text when no message came, so a missing message shows up as a failed
    // comparison and not as a read past the end.
    std::string last_message() const { return notes_.messages.empty() ? std::string() : notes_.messages.back().text; }
};

TEST_F(ExtendedPages, TheFirstPageChartsTheFirstOfFourZonesAtShowing) {
    extended_series_one* page = open_one();
    // The arguments are the kind, the number of zones and the zone charted: kind 0 counts digits,
    // and the first of four zones over 0..9 is 0 and 1.
    EXPECT_EQ(page->formula(), "e_fq(0,4,1)");
    EXPECT_EQ(page->figure().title, "扩展指标：e_fq(0,4,1)的走势图");
    ASSERT_EQ(page->figure().values.size(), 100u);
    for (int i = 1; i <= 100; ++i) {
        int count = 0;
        // Draw 25 has the digits 5, 2, 0 and counts 1; draw 11 has 1, 1, 0 and counts 3. Draws
        // count from 1 and values from 0, hence i - 1.
        for (int d : digits_of(i)) count += d <= 1;
        ASSERT_EQ(page->figure().values[static_cast<std::size_t>(i - 1)], count) << i;
    }
    EXPECT_EQ(page->figure().labels.front(), "2026001");
    // 100 draws in a window of 70: the newest at the right and one empty slot
    EXPECT_EQ(page->axis().min, 31);
    EXPECT_EQ(page->sb_h->value(), 31);
    EXPECT_EQ(page->chart->objectName(), "Chart_extend");
    EXPECT_TRUE(page->cb_zsd->isChecked());
    EXPECT_FALSE(page->cb_bar->isChecked());
}

TEST_F(ExtendedPages, KindsAndParametersOfTheFirstPageRedrawAtOnce) {
    extended_series_one* page = open_one();
    const std::size_t zone = static_cast<std::size_t>(extend1_option::zone);
    page->kinds[zone]->setCurrentIndex(1);  // 求奖号和值
    EXPECT_EQ(page->figure().title, "扩展指标：e_fq(1,4,1)的走势图");
    // a typed kind is no count either
    page->kinds[zone]->setEditText("求奖号");
    // The typed text matches no entry, so the formula keeps kind 1, the last one chosen, and does
    // not fall back to 0.
    EXPECT_EQ(page->formula(), "e_fq(1,4,1)");
    page->kinds[zone]->setCurrentIndex(0);
    // the up-down steps within 1..100: 分区数 4 -> 5, 第 1 stays 1
    auto* more = page->findChild<param_up_down*>("ud_cb_c_fq_1");
    auto* first = page->findChild<param_up_down*>("ud_cb_c_fq_2");
    ASSERT_NE(more, nullptr);
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(more->up, Qt::LeftButton);
    EXPECT_EQ(page->figure().title, "扩展指标：e_fq(0,5,1)的走势图");
    QTest::mouseClick(first->down, Qt::LeftButton);
    EXPECT_EQ(text(page->params[zone][1]), "1");
    // another option with its own edits
    click_radio(page->radios[static_cast<std::size_t>(extend1_option::count)]);
    // Switching the option brings that option's own parameters; the zone count of 5 set above has
    // nothing to do with the 5 here.
    EXPECT_EQ(page->figure().title, "扩展指标：e_cs(5,0,2)的走势图");
    QLineEdit* high = page->params[static_cast<std::size_t>(extend1_option::count)][2];
    high->clear();
    // The blank in front of the 3 is on purpose: it must be read over, giving 3 and no mark.
    QTest::keyClicks(high, " 3");
    EXPECT_EQ(page->figure().title, "扩展指标：e_cs(5,0,3)的走势图");
    click_radio(page->radios[static_cast<std::size_t>(extend1_option::prev_sum)]);
    EXPECT_EQ(page->formula(), "e_xw_hz(9)");
}

// A parameter typed key by key never pops a message: while it does not read
// the box is marked and the chart stays; 指标剖析 names the box.
TEST_F(ExtendedPages, AParameterThatDoesNotReadIsMarkedAndTheChartStays) {
    extended_series_one* page = open_one();
    const std::size_t sum = static_cast<std::size_t>(extend1_option::sum);
    click_radio(page->radios[sum]);
    // A copy, since the figure would change along with any redraw and the comparison below would
    // then prove nothing.
    const std::vector<std::int32_t> charted = page->figure().values;
    ASSERT_FALSE(charted.empty());
    page->params[sum][0]->clear();
    QTest::keyClicks(page->params[sum][0], "x");
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_EQ(box_mark(page->params[sum][0]), "和值必须是不小于0的整数，“x”不行。");
    EXPECT_EQ(page->figure().values, charted);
    QTest::mouseClick(page->b_zbpx, Qt::LeftButton);
    // The same text that marked the box silently is now shown as a message, because the button
    // needs the value.
    EXPECT_EQ(last_message(), "和值必须是不小于0的整数，“x”不行。");
    // the up-down starts a text that is no number from its lowest value
    auto* ud = page->findChild<param_up_down*>("ud_cb_c_hz");
    ASSERT_NE(ud, nullptr);
    QTest::mouseClick(ud->up, Qt::LeftButton);
    // Stepping up from "x" gives the lowest value, 0, not one above it. The mark goes and the
    // chart is drawn with the new sum.
    EXPECT_EQ(page->formula(), "e_hz(0)");
    EXPECT_TRUE(box_mark(page->params[sum][0]).isEmpty());
    EXPECT_FALSE(page->figure().values.empty());
}

// 所隔期数 of 扩展系列二, cleared and retyped as a careless player would: no
// message at any key, the chart of the last good gap stays until a gap reads,
// and the commands that use it name the box.
TEST_F(ExtendedPages, TheGapOfTheSecondPageIsJudgedWhenUsedNeverPerKeystroke) {
    extended_series_two* page = open_two();
    QLineEdit* gap = page->cb_c_twyc_2;
    const std::vector<std::int32_t> charted = page->figure().values;  // gap 0
    ASSERT_EQ(charted.size(), 100u);
    // One refused entry: the text typed into the box and the exact mark it must leave there.
    struct row {
        const char* keys;
        const char* mark;
    };
    const row rows[] = {
        {"", "请输入所隔期数。"},
        {"abc", "所隔期数必须是0到100之间的整数，“abc”不行。"},
        {"-1", "所隔期数必须是0到100之间的整数，“-1”不行。"},
        {"101", "所隔期数必须是0到100之间的整数，“101”不行。"},
        {"99999999999", "所隔期数必须是0到100之间的整数，“99999999999”不行。"},
        {"\xef\xbc\x93", "所隔期数必须是0到100之间的整数，“\xef\xbc\x93”不行。"},
        {"2.5", "所隔期数必须是0到100之间的整数，“2.5”不行。"},
    };
    for (const row& r : rows) {
        // every key but the last, then the chart the last key must leave
        const QString keys = QString::fromUtf8(r.keys);
        // a key per character, full-width ones too
        const auto type = [gap](const QString& text) {
            // Each character is sent as the text of a key event, since QTest::keyClicks takes
            // plain char text and could not type the full-width 3.
            for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, gap, Qt::Key_unknown, QString(c), Qt::NoModifier);
        };
        // Selecting the whole text lets the Backspace remove the previous row's entry in one go.
        gap->selectAll();
        if (!keys.isEmpty()) {
            QTest::keyClick(gap, Qt::Key_Backspace);
            // The beginning of a bad entry can itself be a good gap: "101" passes through 1 and
            // 10, and "2.5" through 2. The chart rightly follows those keys, so it is recorded
            // after them and compared across the last key alone.
            type(keys.chopped(1));
        }
        const std::vector<std::int32_t> before = page->figure().values;
        const std::string title = page->figure().title;
        if (keys.isEmpty())
            QTest::keyClick(gap, Qt::Key_Backspace);
        else
            type(keys.right(1));
        EXPECT_EQ(gap->text(), keys);
        EXPECT_TRUE(notes_.messages.empty()) << r.keys;
        EXPECT_EQ(box_mark(gap).toStdString(), r.mark);
        EXPECT_EQ(page->figure().values, before) << r.keys;
        EXPECT_EQ(page->figure().title, title) << r.keys;
        EXPECT_EQ(page->figure().values.size(), charted.size());
    }
    // leaving the box pops nothing either
    page->cb_zsd->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(notes_.messages.empty());
    // the commands that use it say which box is wrong and hand nothing on
    QTest::mouseClick(page->b_tofilter, Qt::LeftButton);
    // Exactly one message: it comes from the button, and the typing above has added none.
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "所隔期数必须是0到100之间的整数，“2.5”不行。");
    // gap 3: each position counts when its digit's parity is that of the
    // draw four back (the first draw before the fifth)
    gap->selectAll();
    QTest::keyClicks(gap, "3");
    EXPECT_TRUE(box_mark(gap).isEmpty());
    EXPECT_EQ(page->figure().title, "扩展指标：e_twyc(0,0,3)的走势图");
    ASSERT_EQ(page->figure().values.size(), 100u);
    for (int i = 1; i <= 100; ++i) {
        const auto now = digits_of(i);
        // Gap 3 looks back 3 + 1 draws, and draws 1 to 4 are compared with draw 1. Draw 12 has the
        // digits 2, 1, 0 and draw 8 has 8, 0, 0: the first and third agree in parity, the second
        // does not, so the value is 2.
        const auto then = digits_of(std::max(i - 4, 1));
        int same = 0;
        for (std::size_t p = 0; p < 3; ++p) same += now[p] % 2 == then[p] % 2;
        EXPECT_EQ(page->figure().values[static_cast<std::size_t>(i - 1)], same) << i;
    }
    EXPECT_EQ(notes_.messages.size(), 1u);
}

TEST_F(ExtendedPages, TheSecondPageEnablesOnlyTheCheckedOptionsControls) {
    extended_series_two* page = open_two();
    EXPECT_EQ(page->formula(), "e_twyc(0,0,0)");
    EXPECT_EQ(page->figure().title, "扩展指标：e_twyc(0,0,0)的走势图");
    EXPECT_EQ(page->chart->objectName(), "Chart_extend2");
    // Collects the states in order, so that one comparison covers a whole group and a failure
    // prints each position.
    const auto enabled = [](std::initializer_list<QWidget*> ws) {
        std::vector<bool> v;
        for (QWidget* w : ws) v.push_back(w->isEnabled());
        return v;
    };
    EXPECT_EQ(enabled({page->cb_c_twyc_1, page->cb_c_twyc_2, page->cb_c_twyc_3, page->ud_twyc}),
              std::vector<bool>(4, true));
    EXPECT_EQ(enabled({page->combo_selffq, page->ud_selffq_from, page->ud_selffq_to, page->combo_hmzh, page->e_hmzh,
                       page->cb_hmzh_onlyone, page->e_zbfq_zb, page->b_zbfq_choose, page->combo_zbfq_style,
                       page->combo_zbfq_fqgs, page->b_zbfq_rand, page->e_zbfq_fq}),
              std::vector<bool>(12, false));
    // the range edits of 自定义分区 stay enabled
    EXPECT_TRUE(page->cb_selffq_from->isEnabled());
    EXPECT_TRUE(page->cb_selffq_to->isEnabled());

    click_radio(page->rb_zbfq);
    // The partition 0,1\2,3\4,5,6\7,8,9 enters the formula with jgf in place of each backslash,
    // behind the indicator and the style 0.
    EXPECT_EQ(page->formula(), "e_zbfq(z_num1,0,0,1,jgf,2,3,jgf,4,5,6,jgf,7,8,9)");
    EXPECT_FALSE(page->cb_c_twyc_1->isEnabled());
    EXPECT_TRUE(page->e_zbfq_fq->isEnabled());
    EXPECT_TRUE(page->b_zbfq_rand->isEnabled());
    ASSERT_EQ(page->figure().values.size(), 100u);
    for (int i = 1; i <= 100; ++i) {
        const int d = digits_of(i)[0];
        // The value is the number of the zone, counted from 1, that holds the draw's first digit:
        // 3 gives 2 and 7 gives 4.
        const int zone = d <= 1 ? 1 : d <= 3 ? 2 : d <= 6 ? 3 : 4;
        ASSERT_EQ(page->figure().values[static_cast<std::size_t>(i - 1)], zone) << i;
    }

    click_radio(page->rb_selffq);
    page->cb_selffq_to->clear();
    QTest::keyClicks(page->cb_selffq_to, "5");
    EXPECT_EQ(page->figure().title, "扩展指标：e_selffq(0,0,5)的走势图");
    EXPECT_TRUE(page->ud_selffq_to->isEnabled());
    EXPECT_FALSE(page->e_zbfq_fq->isEnabled());
}

TEST_F(ExtendedPages, TheRepeatBoxShowsForCountsAndSumsButAlwaysCounts) {
    extended_series_two* page = open_two();
    click_radio(page->rb_hmzh);
    page->cb_hmzh_onlyone->setChecked(true);
    page->combo_hmzh->setCurrentIndex(2);  // 求奖号遗漏和值
    EXPECT_TRUE(page->cb_hmzh_onlyone->isHidden());
    // The box was ticked before it was hidden, and its 1 stays as the second argument. Hiding must
    // not be taken for clearing: the formula still uses the tick.
    EXPECT_EQ(page->figure().title, "扩展指标：e_whzh(2,1,0,1,2)的走势图");
    page->combo_hmzh->setCurrentIndex(1);
    EXPECT_FALSE(page->cb_hmzh_onlyone->isHidden());
}

TEST_F(ExtendedPages, TheDigitGroupComesFromTheDigitDialog) {
    extended_series_two* page = open_two();
    click_radio(page->rb_hmzh);
    // The group is typed without a comma. With single digits it reads as 1 and 0, so the dialog
    // must open with both ticked.
    page->e_hmzh->setText("10");
    std::vector<int> ticked_at_open;
    // The handler is set up before the click, because the click does not return until the dialog
    // is closed.
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_selectwh*>(w);
        ASSERT_NE(d, nullptr);
        for (int i = 0; i < 10; ++i)
            if (d->cb1->item(i)->checkState() == Qt::Checked) ticked_at_open.push_back(i);
        QTest::mouseClick(d->b_reset, Qt::LeftButton);
        // Ticked as 3, 7, 1, but the group is written in ascending order, 1,3,7.
        for (int digit : {3, 7, 1}) d->cb1->item(digit)->setCheckState(Qt::Checked);
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    click_edit(page->e_hmzh);
    EXPECT_EQ(ticked_at_open, (std::vector<int>{0, 1}));
    EXPECT_EQ(text(page->e_hmzh), "1,3,7");
    EXPECT_EQ(page->figure().title, "扩展指标：e_whzh(0,0,1,3,7)的走势图");
    // 取消 keeps the group; the chart is drawn again all the same
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_selectwh*>(w);
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->b_selall, Qt::LeftButton);
        QTest::mouseClick(d->Button1, Qt::LeftButton);
    });
    click_edit(page->e_hmzh);
    // All ten digits were ticked before 取消, so an unchanged text shows that the dialog's ticks are
    // not taken over.
    EXPECT_EQ(text(page->e_hmzh), "1,3,7");
}

TEST_F(ExtendedPages, TheStyleSplitsTheRangeEvenly) {
    extended_series_two* page = open_two();
    click_radio(page->rb_zbfq);
    page->combo_zbfq_fqgs->setCurrentText("20");
    // a new count alone keeps the partition
    EXPECT_EQ(text(page->e_zbfq_fq), "0,1\\2,3\\4,5,6\\7,8,9");
    page->combo_zbfq_style->setCurrentIndex(1);  // 按尾值分区
    // Twenty zones were asked for, but the range has ten values, each standing alone. Nothing
    // stands before the first backslash, and the formula keeps that too: jgf follows directly
    // after the style 1.
    EXPECT_EQ(text(page->e_zbfq_fq), "\\0\\1\\2\\3\\4\\5\\6\\7\\8\\9");
    EXPECT_EQ(page->formula(), "e_zbfq(z_num1,1,jgf,0,jgf,1,jgf,2,jgf,3,jgf,4,jgf,5,jgf,6,jgf,7,jgf,8,jgf,9)");
    EXPECT_FALSE(page->figure().values.empty());
    // a count that is no whole number, or above 100, is refused: the partition stays
    for (const char* bad : {"abc", "101", "0"}) {
        page->combo_zbfq_fqgs->setCurrentText(bad);
        // The style is flipped to the other entry each time, because setting a combo box to its
        // current index sends no signal and the count would not be looked at.
        page->combo_zbfq_style->setCurrentIndex(page->combo_zbfq_style->currentIndex() == 0 ? 1 : 0);
        EXPECT_EQ(last_message(), zone_count_message) << bad;
        EXPECT_EQ(text(page->e_zbfq_fq), "\\0\\1\\2\\3\\4\\5\\6\\7\\8\\9") << bad;
    }
}

TEST_F(ExtendedPages, AChosenIndicatorGetsTheEvenPartitionOfItsRange) {
    extended_series_two* page = open_two();
    click_radio(page->rb_zbfq);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_zbchoose*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "指标选择");
        // The chooser opens blank, although the page already has an indicator.
        EXPECT_TRUE(d->e_zbcode->text().isEmpty());
        d->e_zbcode->setText("z_hz");
        d->e_zbname->setText("和值");
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    QTest::mouseClick(page->b_zbfq_choose, Qt::LeftButton);
    EXPECT_EQ(text(page->e_zbfq_zb), "和值      z_hz");
    // the sums of the draws run 1..18: 18 values in 4 zones of 4, 4, 5 and 5
    EXPECT_EQ(text(page->e_zbfq_fq), "1,2,3,4\\5,6,7,8\\9,10,11,12,13\\14,15,16,17,18");
    EXPECT_EQ(page->figure().title,
              "扩展指标：e_zbfq(z_hz,0,1,2,3,4,jgf,5,6,7,8,jgf,9,10,11,12,13,jgf,14,15,16,17,18)的走势图");
    // cancelling the chooser changes nothing
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_zbchoose*>(w);
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->b_cancel, Qt::LeftButton);
    });
    // The second time the chooser is opened by clicking the edit instead of the button; both lead
    // to the same dialog.
    click_edit(page->e_zbfq_zb);
    EXPECT_EQ(text(page->e_zbfq_zb), "和值      z_hz");
}

TEST_F(ExtendedPages, AnIndicatorThatDoesNotCompileKeepsThePartition) {
    extended_series_two* page = open_two();
    click_radio(page->rb_zbfq);
    // The code is what follows the blank, here an expression with an open bracket that cannot
    // compile.
    page->e_zbfq_zb->setText("坏 z_hz+(");
    notes_.messages.clear();
    QTest::mouseClick(page->b_zbfq_rand, Qt::LeftButton);
    EXPECT_EQ(last_message(), "指标有误");
    // The style change needs the indicator's range as well, so it too must leave the default
    // partition standing.
    page->combo_zbfq_style->setCurrentIndex(1);
    EXPECT_EQ(text(page->e_zbfq_fq), "0,1\\2,3\\4,5,6\\7,8,9");
}

TEST_F(ExtendedPages, RandomPartitionsComeFromThePagesGenerator) {
    extended_series_two* page = open_two();
    click_radio(page->rb_zbfq);
    page->combo_zbfq_fqgs->setCurrentText("3");
    // One pick per digit from 0 to 9, each a zone counted from 0. Digits 2, 4 and 8 draw 0, digits
    // 3, 6 and 7 draw 1, and 0, 1, 5 and 9 draw 2, which gives the three zones expected below.
    std::vector<std::int32_t> picks = {2, 2, 0, 1, 0, 2, 1, 1, 0, 2};
    std::size_t next = 0;
    page->random_group = [&](std::int32_t n) {
        EXPECT_EQ(n, 3);
        // The index wraps round, so a page asking more than ten times gets a wrong partition to
        // compare and not a read past the end.
        return picks[next++ % picks.size()];
    };
    QTest::mouseClick(page->b_zbfq_rand, Qt::LeftButton);
    EXPECT_EQ(text(page->e_zbfq_fq), "2,4,8\\3,6,7\\0,1,5,9");
    EXPECT_EQ(page->figure().title, "扩展指标：e_zbfq(z_num1,0,2,4,8,jgf,3,6,7,jgf,0,1,5,9)的走势图");
    page->combo_zbfq_fqgs->setCurrentText("4.5");
    QTest::mouseClick(page->b_zbfq_rand, Qt::LeftButton);
    EXPECT_EQ(last_message(), zone_count_message);
    EXPECT_EQ(text(page->e_zbfq_fq), "2,4,8\\3,6,7\\0,1,5,9");
}

TEST_F(ExtendedPages, AStoredPartitionSetsTheZoneCount) {
    // The stored partitions are written before the dialog opens, in GBK with one partition per
    // line. The second has an empty zone in the middle and must still be listed.
    write_bytes("save/wz_fq.txt", utf8_to_gbk("0,1,2\\3,4\\5,6,7,8,9\r\n0\\\\9\r\n"));
    extended_series_two* page = open_two();
    click_radio(page->rb_zbfq);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_wz_replace*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "分区设置");
        // The dialog starts from the partition now on the page, not from the first stored one.
        EXPECT_EQ(d->Edit1->text().toStdString(), "0,1\\2,3\\4,5,6\\7,8,9");
        ASSERT_EQ(d->ListBox1->count(), 2);
        d->Edit1->setText(d->ListBox1->item(0)->text());
        QTest::mouseClick(d->Button4, Qt::LeftButton);
    });
    click_edit(page->e_zbfq_fq);
    EXPECT_EQ(text(page->e_zbfq_fq), "0,1,2\\3,4\\5,6,7,8,9");
    // Three zones in the chosen partition set the count to 3, so a later even or random split
    // starts from the same number.
    EXPECT_EQ(page->combo_zbfq_fqgs->currentText(), "3");
    EXPECT_EQ(page->figure().title, "扩展指标：e_zbfq(z_num1,0,0,1,2,jgf,3,4,jgf,5,6,7,8,9)的走势图");
    // cancelling leaves partition, count and chart
    const std::vector<std::int32_t> before = page->figure().values;
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_wz_replace*>(w);
        ASSERT_NE(d, nullptr);
        // A different partition is typed before cancelling, so text, count and chart staying as
        // they were shows that it was dropped.
        d->Edit1->setText("0\\\\9");
        QTest::mouseClick(d->Button5, Qt::LeftButton);
    });
    click_edit(page->e_zbfq_fq);
    EXPECT_EQ(text(page->e_zbfq_fq), "0,1,2\\3,4\\5,6,7,8,9");
    EXPECT_EQ(page->combo_zbfq_fqgs->currentText(), "3");
    EXPECT_EQ(page->figure().values, before);
}

TEST_F(ExtendedPages, TheFormulaGoesToTheBuilderAndTheAnalysisView) {
    extended_series_two* page = open_two();
    // Nothing below calls the builder; it just has to exist while the page hands its formula on,
    // and the dialog is then cancelled.
    auto builder = std::make_unique<Tf_zh>(nullptr);
    std::string code, caption;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        code = d->zb_code;
        caption = d->windowTitle().toStdString();
        QTest::mouseClick(d->b_cancel, Qt::LeftButton);
    });
    QTest::mouseClick(page->b_tofilter, Qt::LeftButton);
    EXPECT_EQ(code, "e_twyc(0,0,0)");
    EXPECT_EQ(caption, "e_twyc(0,0,0)(取值选择)");
    builder.reset();
    // Called after the builder is destroyed and before the analysis views are made, so the second
    // half starts with the globals reset.
    reset_shell_globals();

    extended_series_one* one = window->extend_page;
    auto view = std::make_unique<Tf_zbpxz>(nullptr);
    // The page reaches the analysis view through this global, so it is set before the button is
    // clicked.
    f_zbpxz = view.get();
    auto management = std::make_unique<Tf_zbpx>(nullptr);
    // Filled in beforehand, so the empty box expected below shows that the hand-over clears an old
    // entry.
    management->me_zbqzto->setText("9");
    QTest::mouseClick(one->b_zbpx, Qt::LeftButton);
    EXPECT_EQ(management->e_yyzb->text(), "e_fq(0,4,1)");
    EXPECT_EQ(management->e_zbmm->text(), "e_fq(0,4,1)");
    EXPECT_TRUE(management->me_zbqzto->text().isEmpty());
    EXPECT_TRUE(view->isVisible());
    // The hand-over also writes the indicator into field 10 of each draw. FieldValue reads the
    // draw under the cursor, so SetRecNo has to come first. The expected count is worked out again
    // from the digits.
    for (std::int32_t r = 1; r <= 100; ++r) {
        int count = 0;
        for (int d : digits_of(r)) count += d <= 1;
        working_draw_data.SetRecNo(r);
        ASSERT_EQ(working_draw_data.FieldValue(10), count) << r;
    }
    view->hide();
    management.reset();
    view.reset();
}

TEST_F(ExtendedPages, TheBuildersLinksOpenBothPages) {
    open_one();
    // Another page is brought to the front first, so that the links have something to switch away
    // from.
    window->pc_redfxd->setCurrentWidget(window->ts_zbzs);
    extend_links_page links(nullptr);
    links.resize(600, 400);
    links.show();
    QApplication::processEvents();
    ASSERT_TRUE(links.l_extend1->isEnabled());
    ASSERT_TRUE(links.l_extend2->isEnabled());
    EXPECT_EQ(links.l_extend2->text(), "通过扩展系列二走势图设置过滤条件");
    QTest::mouseClick(links.l_extend2, Qt::LeftButton);
    EXPECT_EQ(window->pc_redfxd->currentWidget(), window->ts_extend2);
    EXPECT_EQ(window->extend2_page->figure().title, "扩展指标：e_twyc(0,0,0)的走势图");
    QTest::mouseClick(links.l_extend1, Qt::LeftButton);
    EXPECT_EQ(window->pc_redfxd->currentWidget(), window->ts_extend);
}

TEST_F(ExtendedPages, ADataChangeRedrawsTheActivePage) {
    extended_series_one* page = open_one(100);
    ASSERT_EQ(page->figure().values.size(), 100u);
    set_issues(120);
    // The notice is handed straight to the window, without change_broadcast; the page must then
    // chart all 120 draws and not the 100 it was opened with.
    window->receive(WM_DATACHANGED);
    EXPECT_EQ(page->figure().values.size(), 120u);
}

// Both pages over the shipped 福彩3D history with a prediction row.
TEST_F(ExtendedPages, OnTheShippedHistory) {
    test::use_fc3d_game();
    // A fatal failure inside the helper would just leave the helper. The macro carries it over, so
    // the test does not go on without a history.
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    zbcollect.system_groups = catalogue_system_groups(3, 0);
    const std::int32_t draws = working_draw_data.RecordCount();
    // The appended row gets the prediction issue number and no digits. It comes before the window
    // is made, so both pages meet it at their first drawing.
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 2111111111);
    make_window();
    show_window();
    window->pc_redfxd->setCurrentWidget(window->ts_extend);
    extended_series_one* one = window->extend_page;
    one->cb_bar->setChecked(true);
    one->draw();
    // The prediction row takes a place in the chart as well, hence one value more than there are
    // draws.
    ASSERT_EQ(one->figure().values.size(), static_cast<std::size_t>(draws + 1));
    EXPECT_EQ(one->figure().labels.back(), "预测区");
    EXPECT_EQ(one->figure().amplitude.size(), one->figure().values.size());
    screenshot("extend1_fc3d.png");
    window->pc_redfxd->setCurrentWidget(window->ts_extend2);
    extended_series_two* two = window->extend2_page;
    click_radio(two->rb_zbfq);
    ASSERT_EQ(two->figure().values.size(), static_cast<std::size_t>(draws + 1));
    // The loop ends at the last real draw, since the prediction row was given no digits to check.
    for (std::int32_t r = 1; r <= draws; ++r) {
        working_draw_data.SetRecNo(r);
        const std::int32_t d = working_draw_data.FieldValue(1);
        ASSERT_EQ(two->figure().values[static_cast<std::size_t>(r - 1)], d <= 1 ? 1 : d <= 3 ? 2 : d <= 6 ? 3 : 4) << r;
    }
    screenshot("extend2_fc3d.png");
}

// On the shipped 双色球 history 号码组合 offers the reds 01..33 and counts the
// reds of each draw in the group (10, 20 and 30 are three numbers, not the
// last digit 0), and 指标分区 zones 红号一 over 01..33; each value is worked
// here from the draw's numbers.
TEST_F(ExtendedPages, OnTheShippedSsqHistoryTheGroupAndTheZonesAreWholeNumbers) {
    test::use_fc3d_game();
    test::use_ssq_zones();
    working_draw_data.SetFileName(test::shipped_file("database/basedata2.rec"));
    ASSERT_TRUE(working_draw_data.Open());
    working_draw_data.Last();
    const std::int32_t draws = working_draw_data.RecordCount();
    // Makes sure that a real history was opened; with a few draws or none the loops below would
    // pass without proving much.
    ASSERT_GT(draws, 1000);
    make_window();
    show_window();
    window->pc_redfxd->setCurrentWidget(window->ts_extend2);
    QApplication::processEvents();
    extended_series_two* two = window->extend2_page;
    EXPECT_EQ(text(two->e_hmzh), "01,02,03");
    EXPECT_EQ(text(two->e_zbfq_zb), "红号一      z_num1");
    click_radio(two->rb_hmzh);
    EXPECT_TRUE(two->cb_hmzh_onlyone->isHidden());
    // This game gets e_hmzh, which takes the kind and then the group, with no place for the hidden
    // repeat box. The numbers lose their leading zero: 01,02,03 becomes 1,2,3.
    EXPECT_EQ(two->figure().title, "扩展指标：e_hmzh(0,1,2,3)的走势图");

    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_selectwh*>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->cb1->count(), 33);
        EXPECT_EQ(d->cb1->item(0)->text(), "01");
        EXPECT_EQ(d->cb1->item(32)->text(), "33");
        std::vector<int> at_open;
        for (int i = 0; i < 33; ++i)
            if (d->cb1->item(i)->checkState() == Qt::Checked) at_open.push_back(i);
        EXPECT_EQ(at_open, (std::vector<int>{0, 1, 2}));
        QTest::mouseClick(d->b_reset, Qt::LeftButton);
        // Rows count from 0 and numbers from 01, so rows 9, 19 and 29 are 10, 20 and 30.
        for (int row : {9, 19, 29}) d->cb1->item(row)->setCheckState(Qt::Checked);
        screenshot("ssq_number_choice.png");
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    click_edit(two->e_hmzh);
    EXPECT_EQ(text(two->e_hmzh), "10,20,30");
    EXPECT_EQ(two->figure().title, "扩展指标：e_hmzh(0,10,20,30)的走势图");
    ASSERT_EQ(two->figure().values.size(), static_cast<std::size_t>(draws));
    int draws_with_one = 0;
    for (std::int32_t r = 1; r <= draws; ++r) {
        const draw_record& d = working_draw_data.Record(r);
        int count = 0;
        // Among 1..33 just 10, 20 and 30 divide by ten, so this counts the members of the group
        // without using the page's own reading of it.
        for (int p = 1; p <= 6; ++p) count += d.fields[static_cast<std::size_t>(p)] % 10 == 0 ? 1 : 0;
        draws_with_one += count > 0 ? 1 : 0;
        ASSERT_EQ(two->figure().values[static_cast<std::size_t>(r - 1)], count) << r;
    }
    EXPECT_GT(draws_with_one, 100);  // the history shows the group
    screenshot("extend2_ssq_group.png");

    click_radio(two->rb_zbfq);
    ASSERT_EQ(two->figure().values.size(), static_cast<std::size_t>(draws));
    for (std::int32_t r = 1; r <= draws; ++r) {
        const std::int32_t n = working_draw_data.Record(r).fields[1];
        // The 33 numbers split into zones of 8, 8, 8 and 9, with the one left over in the last: 8
        // is still in zone 1, 9 starts zone 2, and 25 to 33 are zone 4.
        ASSERT_EQ(two->figure().values[static_cast<std::size_t>(r - 1)], n <= 8 ? 1 : n <= 16 ? 2 : n <= 24 ? 3 : 4)
            << r;
    }
    screenshot("extend2_ssq_zones.png");
}

// ---------------------------------------------------------------- 号码选择

class DigitDialog : public test::trend_window_fixture {};

TEST_F(DigitDialog, OkWantsADigitAndTheButtonsTickAsTheySay) {
    Tf_selectwh& d = selectwh_dialog();
    EXPECT_EQ(d.windowTitle(), "号码选择");
    ASSERT_EQ(d.cb1->count(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(d.cb1->item(i)->text(), QString::number(i));
    // The dialog comes from selectwh_dialog and keeps its ticks between openings, so it is emptied
    // before it is run.
    d.b_resetClick();
    bool stayed = false;
    test::when_modal([&](QWidget* w) {
        auto* dialog = qobject_cast<Tf_selectwh*>(w);
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->b_selall, Qt::LeftButton);
        EXPECT_EQ(digit_group_text(dialog->ticked()), "0,1,2,3,4,5,6,7,8,9");
        QTest::mouseClick(dialog->Button2, Qt::LeftButton);  // 反选 of all: none
        EXPECT_EQ(digit_group_text(dialog->ticked()), "");
        QTest::mouseClick(dialog->b_ok, Qt::LeftButton);
        ASSERT_FALSE(notes_.messages.empty());
        EXPECT_EQ(notes_.messages.back().text, "请选择号码！");
        // Noted while the dialog is still running, right after the refused OK, since it is closed
        // by the time exec returns.
        stayed = dialog->isVisible();
        dialog->cb1->item(4)->setCheckState(Qt::Checked);
        // Inverting a single tick on 4 leaves the other nine, and the next OK is accepted.
        QTest::mouseClick(dialog->Button2, Qt::LeftButton);  // all but 4
        QTest::mouseClick(dialog->b_ok, Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), 1);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(digit_group_text(d.ticked()), "0,1,2,3,5,6,7,8,9");
    // the ticks stay until the caller resets them; 取消 ends with 2
    test::when_modal([](QWidget* w) {
        auto* dialog = qobject_cast<Tf_selectwh*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(digit_group_text(dialog->ticked()), "0,1,2,3,5,6,7,8,9");
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    EXPECT_EQ(d.exec(), 2);
    d.b_resetClick();
    EXPECT_EQ(digit_group_text(d.ticked()), "");
}

}  // namespace
}  // namespace luvaro
