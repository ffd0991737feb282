/*
 * Drives the indicator trend page through its widgets, menu actions and slots, then reads back its
 * two chart states: zbzs_chart() for the indicator and zbzs_feature_chart() for the feature worked
 * out from it. Two tests build a bare page; the others use the fixture's page and compare it with
 * n, sums and issues, and with the messages gathered in notes_. A history or game setting has to
 * be in force before the page charts it, and a handler for a modal dialog has to be queued before
 * the action that opens the dialog. Chart points and scroll bar values count draws from 1, while
 * sums and issues count from 0.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QWheelEvent>
#include <QTest>

#include "analysis/ui/crosshair_picture.h"
#include "platform/ui/typed_box.h"
#include "support/fc3d_history.h"
#include "trend/ui/chart_display_dialogs.h"
#include "trend/ui/trend_page_fixture.h"

namespace luvaro {
namespace {

using IndicatorTrendPage = test::trend_page_fixture;

// A wheel turned towards the user (negative delta) moves one step on, away
// from the user one step back; a zero delta does nothing.
TEST(indicator_trend_page, wheel_steps_the_scroll_bar_against_the_delta) {
    // No game, history or on_show() is needed here: the steps are read from the bar's own range
    // and value.
    indicator_trend_page page(nullptr);
    // Starting at 5 in 0..10 leaves room on both sides, so clamping at an end cannot pass for a
    // step: 5 goes to 6, then back over 5 to 4.
    page.sb_zbzs_h->setRange(0, 10);
    page.sb_zbzs_h->setValue(5);
    page.wheel_step(-120);
    EXPECT_EQ(page.sb_zbzs_h->value(), 6);
    page.wheel_step(120);
    page.wheel_step(120);
    EXPECT_EQ(page.sb_zbzs_h->value(), 4);
    // A wheel event can carry no vertical turn at all, for instance one that scrolls sideways;
    // treating "not negative" as a step back would move the bar here.
    page.wheel_step(0);
    EXPECT_EQ(page.sb_zbzs_h->value(), 4);
}

// The state straight after construction, before on_show() has charted anything. Later tests build
// on these presets, above all the 61 draws in view and the feature radio being the checked one.
TEST(indicator_trend_page, controls_at_creation) {
    // The game is put in force before the page is built, so that the presets read below are those
    // of three digits: 27 / 2 = 13.5, which gives 14.
    test::use_fc3d_game();
    indicator_trend_page page(nullptr);
    EXPECT_EQ(page.cb_zbzs_zjz->count(), 1000);
    // the middle of a three-digit ticket's sums 0..27, rounded up
    EXPECT_EQ(page.cb_zbzs_zjz->currentText(), "14");
    EXPECT_EQ(page.cb_zbzs_ys->itemText(0), "4");
    EXPECT_EQ(page.cb_zbzs_ys->itemText(page.cb_zbzs_ys->count() - 1), "20");
    EXPECT_EQ(page.cb_zbzs_ys->currentText(), "4");
    EXPECT_EQ(page.cb_zbzs_tz->currentText(), "升降");
    EXPECT_EQ(page.cb_zbzs_tz->count(), 8);
    EXPECT_EQ(page.cb_zbzs_showzbtz->currentText(), "显示指标及特征图");
    EXPECT_TRUE(page.rb_zbzs_tz->isChecked());
    EXPECT_TRUE(page.mi_zbzs_stop->isChecked());
    EXPECT_TRUE(page.mi_zbzs_down->isChecked());
    // Speed entry 0 goes with the 1000 ms interval checked next; the auto-scroll test finds 200 ms
    // behind entry 3.
    EXPECT_TRUE(page.mi_zbzs_speed[0]->isChecked());
    EXPECT_EQ(page.t_zbzs_scroll->interval(), 1000);
    EXPECT_FALSE(page.t_zbzs_scroll->isActive());
    EXPECT_EQ(page.zbzs_chart().shown_count, 61);
}

// Shown with nothing selected, the page charts the first indicator of the
// first group over every draw, the newest 61 in view.
TEST_F(IndicatorTrendPage, first_show_charts_the_first_indicator) {
    page->on_show();
    ASSERT_EQ(page->tv_zbzs->topLevelItemCount(), 2);
    EXPECT_EQ(page->tv_zbzs->topLevelItem(0)->text(0), "常用指标");
    EXPECT_EQ(page->tv_zbzs->topLevelItem(1)->text(0), "自定义指标集一");
    EXPECT_EQ(page->tv_zbzs->currentItem(), node(0, 0));
    const t_s_zsd& chart = page->zbzs_chart();
    // One slot more than there are draws: points are indexed by record number from 1, so slot 0
    // stands for no draw.
    ASSERT_EQ(chart.points.size(), static_cast<std::size_t>(n) + 1);
    EXPECT_EQ(chart.last_index, n);
    for (std::int32_t i = 1; i <= n; ++i) {
        // An ASSERT ends the test at the first wrong draw instead of reporting a failure for every
        // draw of a long history.
        ASSERT_EQ(chart.points[static_cast<std::size_t>(i)].value, sums[static_cast<std::size_t>(i - 1)]);
        ASSERT_EQ(chart.points[static_cast<std::size_t>(i)].issue, issues[static_cast<std::size_t>(i - 1)]);
    }
    EXPECT_EQ(chart.title, "和值");
    EXPECT_EQ(page->zbzs_feature_chart().title, "和值的升降");
    // Both ends count: n - 60 to n is 61 draws, which puts the newest draw at the right edge.
    EXPECT_EQ(chart.first_shown, n - 60);
    EXPECT_EQ(page->zbzs_feature_chart().first_shown, n - 60);
    EXPECT_EQ(page->sb_zbzs_h->minimum(), 1);
    // The bar's value is the index of the first draw shown, and its range runs up to n itself, not
    // just to n - 60.
    EXPECT_EQ(page->sb_zbzs_h->maximum(), n);
    EXPECT_EQ(page->sb_zbzs_h->value(), n - 60);
    EXPECT_EQ(page->sb_zbzs_h->pageStep(), 10);
    // 和值 of all draws runs 0..27
    EXPECT_EQ(chart.value_min, 0);
    EXPECT_EQ(chart.value_max, 27);
    // This is the upper end of the axis, not the largest value found: the statistics below give 2
    // as the feature's maximum.
    EXPECT_EQ(page->zbzs_feature_chart().value_max, 3);
    const QStringList lines = memo_lines();
    // One line for the indicator, one for the feature and one for the range of draws both were
    // counted over. The count is asserted because the lines are indexed next.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("和值统计结果：（最小值：0；最大值：27；中间值：13）；")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("和值的升降统计结果：（最小值：1；最大值：2；")) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QString("（统计范围：从%1至%2）（在走势图上右键菜单中可进行转至过滤等操作）")
                            .arg(issues.front())
                            .arg(issues.back()));
    EXPECT_TRUE(notes_.messages.empty());
    // the picture holds the charts: the blue line of the indicator and the red of the feature
    const QImage& picture = page->i_zbzs->image();
    ASSERT_FALSE(picture.isNull());
    // Only the exact colours count, so at least one pixel of each line must be painted at full
    // strength, not blended with the background.
    bool blue = false, red = false;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            blue = blue || p == qRgb(0, 0, 255);
            red = red || p == qRgb(255, 0, 0);
        }
    EXPECT_TRUE(blue);
    EXPECT_TRUE(red);
}

// The charts take the picture's width whenever the page is resized: shrunk,
// the newest draw still ends inside the picture, not cut off until 刷新.
TEST_F(IndicatorTrendPage, the_charts_follow_the_picture_when_the_page_shrinks_or_grows) {
    page->on_show();
    // Whatever size the page starts with, 1300 after 700 is a growth and 900 after 1300 a
    // shrinking, so both directions are covered.
    for (const int width : {700, 1300, 900}) {
        page->resize(width, 700);
        // Layout changes are delivered as events; without handling them the picture's width read
        // next could still be the one from before the resize.
        QApplication::processEvents();
        const int picture = page->i_zbzs->width();
        // each chart's frame ends 20 pixels before the picture's right edge
        EXPECT_EQ(page->zbzs_chart().client_rect.right, picture - 20) << width;
        EXPECT_EQ(page->zbzs_feature_chart().client_rect.right, picture - 20) << width;
        // The painted image itself must have the new width; a widget resized over an old image
        // would pass the two checks above.
        EXPECT_EQ(page->i_zbzs->image().width(), picture) << width;
    }
}

TEST_F(IndicatorTrendPage, a_group_node_leaves_the_charts_alone) {
    page->on_show();
    // Moves off the first indicator beforehand. Otherwise a group node that fell back to the first
    // indicator would leave the same title and go unnoticed.
    pick(0, 1);
    EXPECT_EQ(page->zbzs_chart().title, "百位");
    // An entry of -1 picks the group's own node instead of one of its indicators.
    pick(1, -1);
    EXPECT_EQ(page->zbzs_chart().title, "百位");
}

TEST_F(IndicatorTrendPage, an_indicator_that_does_not_compile_is_told_and_changes_nothing) {
    page->on_show();
    // Kept from before the pick, so the statistics can be compared whole and not just by their
    // title.
    const QString memo = page->m_zbzs_tj->toPlainText();
    pick(1, 0);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "指标有误");
    EXPECT_EQ(page->zbzs_chart().title, "和值");
    EXPECT_EQ(page->m_zbzs_tj->toPlainText(), memo);
}

// The expected values are worked out here from the draws themselves. A draw of 2 5 9 gives 2 - 9 =
// -7 and has to be charted as 7.
TEST_F(IndicatorTrendPage, negative_values_are_charted_by_their_absolute_value) {
    page->on_show();
    pick(1, 1);  // 百减个
    for (std::int32_t i = 1; i <= n; ++i) {
        // FieldValue() reads the record at the cursor, so the cursor has to be moved for each
        // draw; fields 1 and 3 are the first and third number.
        working_draw_data.SetRecNo(i);
        const std::int32_t d = working_draw_data.FieldValue(1) - working_draw_data.FieldValue(3);
        ASSERT_EQ(page->zbzs_chart().points[static_cast<std::size_t>(i)].value, d < 0 ? -d : d);
    }
    EXPECT_GE(page->zbzs_chart().value_min, 0);
}

TEST_F(IndicatorTrendPage, feature_choices_of_the_feature_box) {
    page->on_show();
    // The radio of this box is checked from the start, so changing the text is enough to chart the
    // new feature; the remainder and size features below are charted by a click on their own
    // radio.
    page->cb_zbzs_tz->setCurrentText("遗漏");
    EXPECT_EQ(page->zbzs_feature_chart().title, "和值的遗漏");
    EXPECT_FALSE(page->zbzs_feature_chart().use_value_names);
    // the first draw has no earlier one; the last is the gap to its sum's previous draw
    EXPECT_EQ(page->zbzs_feature_chart().points[1].value, 0);
    // Walks back from the draw before the newest to the last one with the same sum; k counts from
    // 1, hence sums[k - 1]. The omission is the number of draws in between: a match at n - 1 gives
    // 0, one at n - 3 gives 2. The walk relies on the newest sum having occurred before.
    std::int32_t k = n - 1;
    while (sums[static_cast<std::size_t>(k - 1)] != sums.back()) --k;
    EXPECT_EQ(page->zbzs_feature_chart().points[static_cast<std::size_t>(n)].value, n - 1 - k);

    // The divisor is entered while another feature is in force, and the click on its radio then
    // charts with it. A sum of 16 leaves 16 % 7 = 2.
    page->cb_zbzs_ys->setCurrentText("7");
    QTest::mouseClick(page->rb_zbzs_ys, Qt::LeftButton);
    EXPECT_EQ(page->zbzs_feature_chart().title, "和值的除7余数");
    EXPECT_EQ(page->zbzs_feature_chart().points[static_cast<std::size_t>(n)].value, sums.back() % 7);

    page->cb_zbzs_zjz->setCurrentText("14");
    QTest::mouseClick(page->rb_zbzs_dx, Qt::LeftButton);
    EXPECT_EQ(page->zbzs_feature_chart().title, "和值的大小");
    EXPECT_TRUE(page->zbzs_feature_chart().use_value_names);
    // The middle value itself belongs to the upper class: 13 is charted as 1, 14 as 2. The axis
    // shows names for these codes, as use_value_names says.
    EXPECT_EQ(page->zbzs_feature_chart().points[static_cast<std::size_t>(n)].value, sums.back() < 14 ? 1 : 2);
    EXPECT_EQ(page->zbzs_feature_chart().value_max, 3);
    EXPECT_TRUE(notes_.messages.empty());
}

// Enter in a number combo reads its text; "abc" typed and entered does not
// become an item of its list.
TEST_F(IndicatorTrendPage, an_entered_text_never_joins_a_number_list) {
    page->on_show();
    for (QComboBox* c : {page->cb_zbzs_zjz, page->cb_zbzs_ys}) {
        const int count = c->count();
        // With the old text selected, the typed letters replace it instead of being added to it.
        c->lineEdit()->selectAll();
        QTest::keyClicks(c->lineEdit(), "abc");
        QTest::keyClick(c->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(c->count(), count) << c->objectName().toStdString();
        // An editable Qt combo box by default adds an entered text to its list. The count alone
        // would miss a text that replaced an existing item, so the text is searched for as well.
        EXPECT_EQ(c->findText("abc"), -1) << c->objectName().toStdString();
    }
}

TEST_F(IndicatorTrendPage, a_divisor_of_0_or_a_middle_value_that_is_no_number_is_refused) {
    page->on_show();
    // 0 is a whole number but cannot divide, so it has to be refused before any remainder is
    // taken.
    page->cb_zbzs_ys->setCurrentText("0");
    QTest::mouseClick(page->rb_zbzs_ys, Qt::LeftButton);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "除数必须是大于0的整数，请重新输入。");
    // The refusal shows in two places, as a message and as a mark on the box at fault, with the
    // same text.
    EXPECT_EQ(box_mark(page->cb_zbzs_ys), "除数必须是大于0的整数，请重新输入。");
    // A refused input leaves the feature charted before it in place.
    EXPECT_EQ(page->zbzs_feature_chart().title, "和值的升降");

    // The text begins with a digit, so a conversion that stops at the first other character would
    // take it for 1; the whole text has to be a number.
    page->cb_zbzs_zjz->setCurrentText("1x");
    QTest::mouseClick(page->rb_zbzs_dx, Qt::LeftButton);
    ASSERT_EQ(notes_.messages.size(), 2u);
    EXPECT_EQ(notes_.messages[1].text, "中间值必须是一个整数，请重新输入。");
    EXPECT_EQ(box_mark(page->cb_zbzs_zjz), "中间值必须是一个整数，请重新输入。");
    EXPECT_TRUE(box_mark(page->cb_zbzs_ys).isEmpty());  // not in use any more
    EXPECT_EQ(page->zbzs_feature_chart().title, "和值的升降");
    // A valid value charted from the same box takes its mark away again.
    page->cb_zbzs_zjz->setCurrentText("14");
    QTest::mouseClick(page->rb_zbzs_dx, Qt::LeftButton);
    EXPECT_TRUE(box_mark(page->cb_zbzs_zjz).isEmpty());
}

TEST_F(IndicatorTrendPage, show_combo_hides_a_chart_and_the_feature_group) {
    page->on_show();
    // Index 0 shows both charts, 1 the indicator alone and 2 the feature alone. The feature group
    // is usable only while the feature chart is shown.
    page->cb_zbzs_showzbtz->setCurrentIndex(1);
    EXPECT_TRUE(page->zbzs_chart().enabled);
    EXPECT_FALSE(page->zbzs_feature_chart().enabled);
    EXPECT_FALSE(page->gb_zbzs_tzxx->isEnabled());
    const std::int32_t w = page->sb_zbzs_h->width(), h = page->i_zbzs->height();
    // The rectangle holds edges, not sizes: left, top, right, bottom. A chart shown alone takes
    // the full height less its margins.
    EXPECT_EQ(page->zbzs_chart().client_rect, (rect_i{10, 10, w - 20, h - 20}));
    page->cb_zbzs_showzbtz->setCurrentIndex(2);
    EXPECT_FALSE(page->zbzs_chart().enabled);
    EXPECT_TRUE(page->gb_zbzs_tzxx->isEnabled());
    page->cb_zbzs_showzbtz->setCurrentIndex(0);
    // With both shown, the height is halved by integer division. For h = 600 the indicator runs
    // from 10 to 280 and the feature from 310 to 580.
    EXPECT_EQ(page->zbzs_chart().client_rect, (rect_i{10, 10, w - 20, h / 2 - 20}));
    EXPECT_EQ(page->zbzs_feature_chart().client_rect, (rect_i{10, h / 2 + 10, w - 20, h - 20}));
}

TEST_F(IndicatorTrendPage, zoom_buttons_and_the_scroll_bar) {
    page->on_show();
    QTest::mouseClick(page->b_zbzs_small, Qt::LeftButton);  // 放大
    // Zooming in shows five draws fewer, 61 to 56, and moves the first one forward so that the
    // newest stays at the right edge: n - 55 to n is 56 draws.
    EXPECT_EQ(page->zbzs_chart().shown_count, 56);
    EXPECT_EQ(page->zbzs_chart().first_shown, n - 55);
    EXPECT_EQ(page->zbzs_feature_chart().shown_count, 56);
    EXPECT_EQ(page->sb_zbzs_h->value(), n - 55);
    QTest::mouseClick(page->Button6, Qt::LeftButton);  // 缩小
    QTest::mouseClick(page->Button6, Qt::LeftButton);
    // Two steps out from 56 give 61 and then 66, again ending at the newest draw.
    EXPECT_EQ(page->zbzs_chart().shown_count, 66);
    EXPECT_EQ(page->zbzs_chart().first_shown, n - 65);
    page->sb_zbzs_h->setValue(100);
    EXPECT_EQ(page->zbzs_chart().first_shown, 100);
    EXPECT_EQ(page->zbzs_feature_chart().first_shown, 100);
    // the first shown index survives a refresh, the history's change message resets it
    page->refresh_zbzs();
    EXPECT_EQ(page->zbzs_chart().first_shown, 100);
    // Forgets the scrolled position, so the refresh that follows falls back to the newest draws;
    // the 66 set by zooming is kept, which gives n - 65.
    page->reset_first_shown();
    page->refresh();
    EXPECT_EQ(page->zbzs_chart().first_shown, n - 65);
    EXPECT_EQ(page->sb_zbzs_h->value(), n - 65);
}

TEST_F(IndicatorTrendPage, extend_to_takes_a_checked_count) {
    page->on_show();
    // Queued before the click, because opening a modal dialog does not return until it is closed;
    // the handler runs while the dialog is open.
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_largerset*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->ComboBox1->count(), 500);
        // A number in words, not digits, so the count is refused and the dialog stays open for a
        // second try.
        d->ComboBox1->setCurrentText("三十");
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());  // refused, still open
        d->ComboBox1->setCurrentText("30");
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    QTest::mouseClick(page->b_zbzs_extendto, Qt::LeftButton);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "一页显示的记录数必须是大于0的整数，请重新输入。");
    EXPECT_EQ(page->zbzs_chart().shown_count, 30);
    // As with zooming, the newest draw stays last: n - 29 to n is 30 draws.
    EXPECT_EQ(page->zbzs_chart().first_shown, n - 29);
    EXPECT_EQ(page->sb_zbzs_h->value(), n - 29);
    // the dialog keeps its text; 1 is ignored
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_largerset*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->ComboBox1->currentText(), "30");
        // 1 meets the "greater than 0" of the message above, yet the page keeps its 30 draws.
        d->ComboBox1->setCurrentText("1");
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    page->extend_to_click();
    EXPECT_EQ(page->zbzs_chart().shown_count, 30);
}

TEST_F(IndicatorTrendPage, chart_properties_limit_the_axis_and_are_kept) {
    page->on_show();
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_zsdset*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->cb_web->isChecked());
        EXPECT_TRUE(d->cb_signal->isChecked());
        EXPECT_FALSE(d->cb_y_max->isEnabled());
        // The combo for the upper limit is usable only while its radio is chosen, so the radio is
        // clicked before the text is set.
        QTest::mouseClick(d->rb_y_max, Qt::LeftButton);
        EXPECT_TRUE(d->cb_y_max->isEnabled());
        d->cb_y_max->setCurrentText("50");
        d->cb_web->setChecked(false);
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    page->chart_set_click();
    // One dialog sets both charts, so each property is checked on the indicator's and the
    // feature's.
    for (const t_s_zsd* c : {&page->zbzs_chart(), &page->zbzs_feature_chart()}) {
        EXPECT_EQ(c->y_mode, 2);
        EXPECT_EQ(c->y_max, 50);
        EXPECT_FALSE(c->show_grid);
    }
    // The chosen limit replaces the maximum taken from the data; the sums alone would end at 27.
    EXPECT_EQ(page->zbzs_chart().value_max, 50);

    // reopened: the limit radio and its combo as they were; cancel changes nothing
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_zsdset*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->rb_y_max->isChecked());
        EXPECT_TRUE(d->cb_y_max->isEnabled());
        EXPECT_EQ(d->cb_y_max->currentText(), "50");
        EXPECT_FALSE(d->cb_web->isChecked());
        // The radio and the grid are both changed before cancelling, so a dialog that wrote its
        // settings at once would show up in the checks below.
        QTest::mouseClick(d->rb_jcxs, Qt::LeftButton);
        d->cb_web->setChecked(true);
        QTest::mouseClick(d->b_cancel, Qt::LeftButton);
    });
    page->chart_set_click();
    EXPECT_EQ(page->zbzs_chart().y_mode, 2);
    EXPECT_FALSE(page->zbzs_chart().show_grid);
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(IndicatorTrendPage, a_chosen_statistics_range_and_an_inverted_one) {
    page->on_show();
    test::when_modal([this](QWidget* w) {
        auto* d = qobject_cast<Tf_zsdset*>(w);
        ASSERT_NE(d, nullptr);
        // The list holds one entry per draw, oldest first, so index i stands for draw i + 1.
        ASSERT_EQ(d->cb_fxtj_from->count(), n);
        // the 100th draw from the end and the last
        EXPECT_EQ(d->cb_fxtj_from->currentIndex(), n - 100);
        EXPECT_EQ(d->cb_fxtj_to->currentIndex(), n - 1);
        QTest::mouseClick(d->rb_setfw, Qt::LeftButton);
        // Index 20 is draw 21 and index 9 is draw 10, so the range runs backwards and is refused
        // with the dialog left open; index 29, draw 30, then makes it valid.
        d->cb_fxtj_from->setCurrentIndex(20);
        d->cb_fxtj_to->setCurrentIndex(9);
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        d->cb_fxtj_to->setCurrentIndex(29);
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    page->chart_set_click();
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "统计范围的起始期号不能在终止期号之后，请重新选择。");
    EXPECT_EQ(page->zbzs_chart().stat_range, 2);
    // Stored as draw numbers counted from 1, one more than the list indexes 20 and 29.
    EXPECT_EQ(page->zbzs_chart().stat_from, 21);
    EXPECT_EQ(page->zbzs_chart().stat_to, 30);
    const QStringList lines = memo_lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2], QString("（统计范围：从%1至%2）（在走势图上右键菜单中可进行转至过滤等操作）").arg(issues[20]).arg(issues[29]));
    // the stored range is selected when the dialog opens again
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_zsdset*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->cb_fxtj_from->currentIndex(), 20);
        EXPECT_EQ(d->cb_fxtj_to->currentIndex(), 29);
        // Switches the statistics from the fixed range to the draws in view.
        QTest::mouseClick(d->rb_show, Qt::LeftButton);
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    page->chart_set_click();
    // with the shown draws, every scroll step writes the statistics again
    page->sb_zbzs_h->setValue(1000);
    // With 61 draws in view from draw 1000, the last is draw 1060; issues counts from 0, hence 999
    // and 1059. The history has to be at least that long.
    EXPECT_EQ(memo_lines()[2], QString("（统计范围：从%1至%2）（在走势图上右键菜单中可进行转至过滤等操作）")
                                   .arg(issues[999])
                                   .arg(issues[1059]));
}

TEST_F(IndicatorTrendPage, an_indicator_without_value_for_the_game_shows_from_0) {
    // Added to the shared groups, not to the tree, so the tree has to be filled again before the
    // new entry can be picked as the third of its group.
    zbcollect.system_groups[0].add_entry("无值", "999");
    page->fill_tv_zbzs();
    // position_count is a global that other code reads too, so it is lowered just around the call
    // that charts and put back to 3 straight after.
    position_count = 1;
    pick(0, 2);
    position_count = 3;
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "该指标不能访问");
    EXPECT_EQ(page->zbzs_chart().value_min, 0);
    EXPECT_EQ(page->zbzs_chart().value_max, 999);
    // a scroll step draws again without telling it again
    position_count = 1;
    page->sb_zbzs_h->setValue(10);
    position_count = 3;
    // Still the one message from the pick: the redraw made by the scroll step adds none.
    EXPECT_EQ(notes_.messages.size(), 1u);
}

TEST_F(IndicatorTrendPage, auto_scroll_moves_while_the_page_is_active) {
    page->on_show();
    // A hundred draws back from the newest page, so the ticks have room to move both ways.
    const int start = page->sb_zbzs_h->value() - 100;
    page->sb_zbzs_h->setValue(start);
    page->mi_zbzs_start->trigger();
    EXPECT_TRUE(page->t_zbzs_scroll->isActive());
    EXPECT_TRUE(page->mi_zbzs_start->isChecked());
    EXPECT_FALSE(page->mi_zbzs_stop->isChecked());
    page->mi_zbzs_speed[3]->trigger();
    EXPECT_EQ(page->t_zbzs_scroll->interval(), 200);
    // Called directly instead of waiting for the timer. No events are processed in this test, so
    // the running timer cannot add steps of its own.
    page->scroll_tick();
    EXPECT_EQ(page->sb_zbzs_h->value(), start + 1);
    page->mi_zbzs_up->trigger();
    page->scroll_tick();
    page->scroll_tick();
    // One tick down to start + 1, then two ticks up: start - 1.
    EXPECT_EQ(page->sb_zbzs_h->value(), start - 1);
    EXPECT_EQ(page->zbzs_chart().first_shown, start - 1);
    // a tick that finds the page no longer active stops the timer and marks 停止滚动
    page->page_active = [] { return false; };
    page->scroll_tick();
    EXPECT_FALSE(page->t_zbzs_scroll->isActive());
    EXPECT_TRUE(page->mi_zbzs_stop->isChecked());
    EXPECT_FALSE(page->mi_zbzs_start->isChecked());
    // The tick checks for an active page before it moves, so the position is still the one from
    // the tick before.
    EXPECT_EQ(page->sb_zbzs_h->value(), start - 1);
    // started while inactive: the mark moves, the timer stays off
    page->mi_zbzs_start->trigger();
    EXPECT_TRUE(page->mi_zbzs_start->isChecked());
    EXPECT_FALSE(page->t_zbzs_scroll->isActive());
}

TEST_F(IndicatorTrendPage, the_crosshair_is_drawn_and_taken_away) {
    page->on_show();
    // A copy of the image, which keeps its pixels when the crosshair is painted afterwards.
    const QImage before = page->i_zbzs->image();
    page->i_zbzs->move_crosshair(100, 50);
    EXPECT_NE(page->i_zbzs->image(), before);
    EXPECT_EQ(page->last_mouse_point.cross_x, 100);
    page->i_zbzs->move_crosshair(100, 50);  // the same lines again: drawn and erased
    page->sb_zbzs_h->setValue(page->sb_zbzs_h->value() - 1);
    // -1 means that no crosshair is drawn. The redraw for the new position paints over the old
    // lines, so a remembered position would refer to lines that are gone.
    EXPECT_EQ(page->last_mouse_point.cross_x, -1);
}

TEST_F(IndicatorTrendPage, hiding_the_control_panel) {
    page->on_show();
    const int wide = page->i_zbzs->width();
    QTest::mouseClick(page->p_zbzs_ifshow, Qt::LeftButton);
    EXPECT_FALSE(page->p_zbzs_control->isVisible());
    EXPECT_EQ(page->p_zbzs_ifshow->text(), ">>");
    // The picture gets the freed space only once the layout events have been handled.
    QCoreApplication::processEvents();
    EXPECT_GT(page->i_zbzs->width(), wide);
    EXPECT_EQ(page->i_zbzs->image().width(), page->i_zbzs->width());
    QTest::mouseClick(page->p_zbzs_ifshow, Qt::LeftButton);
    EXPECT_TRUE(page->p_zbzs_control->isVisible());
    EXPECT_EQ(page->p_zbzs_ifshow->text(), "<<");
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

TEST_F(IndicatorTrendPage, an_empty_history_draws_empty_charts) {
    // Emptied before on_show(), so the first charting already meets a history without draws.
    working_draw_data.SetRecordCount(0);
    page->on_show();
    EXPECT_EQ(page->zbzs_chart().last_index, 0);
    EXPECT_TRUE(page->m_zbzs_tj->toPlainText().isEmpty());
    // The range does not turn into 1 to 0; with no draws the maximum stays at 1.
    EXPECT_EQ(page->sb_zbzs_h->maximum(), 1);
    // Zooming and turning the wheel must do nothing without draws: the count stays at 61 and no
    // message appears.
    page->zoom_in_click();
    page->zoom_out_click();
    page->wheel_step(-120);
    EXPECT_EQ(page->zbzs_chart().shown_count, 61);
    EXPECT_TRUE(notes_.messages.empty());
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

// A notification over the bar leaves the bar where it was and stays
// unaccepted, so the window system's delivery passes it on up to the window
// (where the wheel rule counts it).
TEST_F(IndicatorTrendPage, the_scroll_bar_leaves_the_wheel_to_the_window) {
    page->on_show();
    const int before = page->sb_zbzs_h->value();
    const QPoint at = page->sb_zbzs_h->rect().center();
    // The bar stands at n - 60, between its ends, so a step in either direction would show in its
    // value.
    for (const QPoint delta : {QPoint(0, -120), QPoint(0, 120)}) {
        QWheelEvent wheel(at, page->sb_zbzs_h->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Marked as accepted first, so that finding it unaccepted afterwards proves that the bar
        // itself turned it down.
        wheel.accept();
        QApplication::sendEvent(page->sb_zbzs_h, &wheel);
        EXPECT_FALSE(wheel.isAccepted());
        EXPECT_EQ(page->sb_zbzs_h->value(), before);
    }
}

}  // namespace
}  // namespace luvaro
