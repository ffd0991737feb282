// The page 指标组合 in the trend window: the chart it draws, its axis and
// zoom, the function types, the common combinations and their editor, the
// exports and the builder's link to it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "analysis/ui/signal_page.h"
#include "analysis/ui/tf_fzsr.h"
#include "analysis/ui/tf_zbpx.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/ui/tf_zbchoose.h"
#include "combination/ui/extend_links_page.h"
#include "combination/ui/tf_zh.h"
#include "indicators/indicator_catalogue.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/text_codec.h"
#include "platform/ui/typed_box.h"
#include "shell/shell_globals.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"
#include "trend/ui/common_combination_dialogs.h"
#include "trend/ui/indicator_combination_page.h"
#include "trend/ui/trend_window_fixture.h"

namespace luvaro {
namespace {

// Drives the page inside a real trend window and compares its formula, figure values and axis with
// results worked out from the draw numbers. A test prepares draws and the optional list of lines,
// shows the window on the tab, then clicks widgets and reads the page back. A click that opens a
// modal dialog does not return until the dialog closes, so its handler is registered with
// when_modal beforehand and does its checks from inside. Messages the page shows are gathered in
// notes_ and judged by count and text. Bytes read from the list file prove what an edit has
// stored.
class CombinationPage : public test::trend_window_fixture {
protected:
    // The window showing 指标组合 over n draws of set_issues.
    indicator_combination_page* open(std::int32_t n, const std::string& list = {}) {
        // Draws and list file are put in place before the window is made, so the page already
        // finds both when its tab comes up.
        set_issues(n);
        // With an empty list no file is written at all. The text is turned into GBK because that
        // is how the file is stored.
        if (!list.empty()) write_bytes("save/zbzhfx.txt", utf8_to_gbk(list));
        make_window();
        show_window();
        window->pc_redfxd->setCurrentWidget(window->ts_zbzhfx);
        // Lets the pending show and layout events run, so that callers can read the chart and hit
        // widgets at once.
        QApplication::processEvents();
        return window->zbzhfx_page;
    }
    // A radio button is hit on its circle, not anywhere in its wide cell.
    static void click_radio(QRadioButton* rb) {
        QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(6, rb->height() / 2));
    }
    // The test draws take their three digits from the draw number, lowest digit first. Draw 57 has
    // 7, 5 and 0, which gives 1 + 1 + 0 = 2 odd ones; draw 100 has 0, 0 and 1, which gives 1.
    static int odd_digits(std::int32_t i) { return (i % 10) % 2 + ((i / 10) % 10) % 2 + ((i / 100) % 10) % 2; }
    // Counts exact matches of one green only, so a blended shade at the edge of a line does not
    // count.
    static int green_pixels(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == QColor(0, 128, 0);
        return n;
    }
};

TEST_F(CombinationPage, ShowingDrawsTheOddCountWithTheNewestPage) {
    indicator_combination_page* page = open(100);
    EXPECT_EQ(page->formula(), "combine(z_num1,z_num2,z_num3,0)");
    const series_figure& f = page->figure();
    EXPECT_EQ(f.title, "当前指标组合的奇数个数的走势图");
    ASSERT_EQ(f.values.size(), 100u);
    // draw 13: digits 3, 1, 0; draw 100: 0, 0, 1; draw 57: 7, 5, 0
    EXPECT_EQ(f.values[12], 2);
    EXPECT_EQ(f.values[99], 1);
    EXPECT_EQ(f.values[56], 2);
    // Draws are numbered from 1 and values from 0, hence i - 1. ASSERT ends the loop at the first
    // wrong draw instead of reporting up to a hundred.
    for (std::int32_t i = 1; i <= 100; ++i) ASSERT_EQ(f.values[static_cast<std::size_t>(i - 1)], odd_digits(i)) << i;
    EXPECT_EQ(f.labels[0], "2026001");
    // The newest page covers draws 31 to 100, which is 100 - 31 + 1 = 70 points. The scroll bar
    // holds the left edge of that page.
    EXPECT_EQ(page->axis().min, 31);
    EXPECT_EQ(page->axis().max, 100);
    EXPECT_EQ(page->sb_zbzhfx_h->minimum(), 0);
    EXPECT_EQ(page->sb_zbzhfx_h->maximum(), 99);
    EXPECT_EQ(page->sb_zbzhfx_h->value(), 31);
    EXPECT_FALSE(page->chart_zbzhfx->image().isNull());
    screenshot("zbzhfx_100.png");
}

TEST_F(CombinationPage, SixtyDrawsKeepTheStartRangeAndTheBarAtZero) {
    indicator_combination_page* page = open(60);
    EXPECT_EQ(page->figure().values.size(), 60u);
    // Sixty draws are fewer than the 70 points of the page above, so the axis is not moved to the
    // newest draws. It stays at 0 to 25 although the figure holds all 60 values.
    EXPECT_EQ(page->axis().min, 0);
    EXPECT_EQ(page->axis().max, 25);
    EXPECT_EQ(page->sb_zbzhfx_h->maximum(), 0);
    EXPECT_EQ(page->sb_zbzhfx_h->value(), 0);
}

TEST_F(CombinationPage, ZoomAndScrollMoveTheAxis) {
    indicator_combination_page* page = open(100);
    QTest::mouseClick(page->bb_zbzhfx_larger, Qt::LeftButton);
    // Enlarging takes five points off the left: the start goes from 31 to 36 and the page from 70
    // to 65 points, so draw 100 stays at the right edge.
    EXPECT_EQ(page->axis().min, 36);
    EXPECT_EQ(page->axis().points_per_page, 65);
    EXPECT_EQ(page->sb_zbzhfx_h->value(), 36);
    page->sb_zbzhfx_h->setValue(95);
    EXPECT_EQ(page->axis().min, 95);
    // The axis may run past the last draw: 95 + 65 - 1 = 159, while the history ends at 100.
    EXPECT_EQ(page->axis().max, 159);
    EXPECT_EQ(page->figure().x_min, 95);
    QTest::mouseClick(page->bb_zbzhfx_larger, Qt::LeftButton);  // at the right end: nothing
    EXPECT_EQ(page->axis().min, 95);
    EXPECT_EQ(page->axis().points_per_page, 65);
    QTest::mouseClick(page->bb_zbzhfx_smaller, Qt::LeftButton);
    // Shrinking moves the start back by the same step of five, 95 - 5 = 90, and the scroll bar
    // follows it.
    EXPECT_EQ(page->axis().min, 90);
    EXPECT_EQ(page->sb_zbzhfx_h->value(), 90);
}

TEST_F(CombinationPage, AFunctionTypeShowsItsParametersAndRedraws) {
    indicator_combination_page* page = open(100);
    click_radio(page->rb_lwrfunc);
    EXPECT_TRUE(page->gb_zbzh_param->isVisible());
    EXPECT_FALSE(page->gb_zbzh_tz->isVisible());
    // The parameter arrays count from 0, so index 1 is the second parameter, the first 1 after the
    // 5 in the formula below. Index 4 is the fifth and last one this function type uses.
    EXPECT_EQ(page->l_zbzh_param[1]->text(), "冷码上界");
    EXPECT_TRUE(page->cb_zbzh_param[4]->isVisible());
    EXPECT_EQ(page->formula(), "combine_lwr(z_num1,z_num2,z_num3,5,1,3,1,1)");
    EXPECT_EQ(page->figure().title, "combine_lwr(z_num1,z_num2,z_num3,5,1,3,1,1)的走势图");
    click_radio(page->rb_ztjfunc);
    // This type has two parameters, so boxes from index 2 on have no use and the third must be
    // hidden again after the five of the previous type.
    EXPECT_FALSE(page->cb_zbzh_param[2]->isVisible());
    EXPECT_EQ(page->formula(), "combine_count(z_num1,z_num2,z_num3,1,2)");
    click_radio(page->rb_wzxtfunc);
    // A type without parameters hides the whole group, not just its boxes.
    EXPECT_FALSE(page->gb_zbzh_param->isVisible());
    EXPECT_EQ(page->formula(), "combine_wdxt(z_num1,z_num2,z_num3)");
    // Coming back to the feature type makes the list count again; picking a row there redraws
    // under the name of that feature.
    click_radio(page->rb_tzfunc);
    page->lb_zbzhfx->setCurrentRow(7);
    EXPECT_EQ(page->figure().title, "当前指标组合的跨度的走势图");
}

// A parameter typed key by key pops nothing: while it does not read it is
// marked and the chart stays; 转至过滤 names the box and hands nothing on.
TEST_F(CombinationPage, AParameterThatDoesNotReadIsMarkedAndJudgedWhenUsed) {
    indicator_combination_page* page = open(100);
    click_radio(page->rb_lwrfunc);
    // Taken as a copy, because figure() would show the new values after a redraw and the
    // comparison below would prove nothing.
    const std::vector<std::int32_t> charted = page->figure().values;
    ASSERT_EQ(charted.size(), 100u);
    QComboBox* upper = page->cb_zbzh_param[1];  // 冷码上界
    upper->lineEdit()->selectAll();
    // Emptying the box and typing one key at a time takes it through several unreadable states,
    // and none of them may raise a message.
    QTest::keyClick(upper->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(upper->lineEdit(), "x1");
    EXPECT_TRUE(notes_.messages.empty());
    EXPECT_EQ(box_mark(upper), "冷码上界必须是不小于0的整数，“x1”不行。");
    EXPECT_EQ(page->figure().values, charted);
    std::vector<QString> opened;  // a dialog the command opened, closed at once
    // If the command did open a dialog, the click below would wait in its event loop for ever. The
    // timer still fires inside that loop, notes the class of the dialog and closes it, so the test
    // fails instead of hanging.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&opened] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            opened.push_back(m->metaObject()->className());
            m->close();
        }
    });
    watch.start(5);
    QTest::mouseClick(page->Button11, Qt::LeftButton);
    // Stopped before the checks, so that the timer does not close a window that belongs to a later
    // step.
    watch.stop();
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(notes_.messages.size(), 1u);
    // The message on use is the same text as the mark on the box, so the user reads one wording in
    // both places.
    EXPECT_EQ(notes_.messages[0].text, "冷码上界必须是不小于0的整数，“x1”不行。");
    upper->lineEdit()->selectAll();
    // A readable value clears the mark and redraws on typing alone; no button is pressed between
    // here and the title check.
    QTest::keyClicks(upper->lineEdit(), "2");
    EXPECT_TRUE(box_mark(upper).isEmpty());
    EXPECT_EQ(page->formula(), "combine_lwr(z_num1,z_num2,z_num3,5,2,3,1,1)");
    EXPECT_EQ(page->figure().title, "combine_lwr(z_num1,z_num2,z_num3,5,2,3,1,1)的走势图");
}

TEST_F(CombinationPage, ACommonLineFillsTheBoxesAndAnUnknownCodeIsTold) {
    // A line is a name, a run of blanks and then the codes, separated by blanks.
    indicator_combination_page* page = open(100, "组合        z_num1 abc\r\n");
    ASSERT_EQ(page->lb_zbzhfx_style->count(), 1);
    page->lb_zbzhfx_style->setCurrentRow(0);
    // Setting the current row is not a click, so the handler of the click is called directly.
    page->style_clicked();
    EXPECT_EQ(page->e_zbzhfx[0]->text(), "百位 z_num1");
    // A code found in the catalogue is shown with its name in front; an unknown one stands alone.
    EXPECT_EQ(page->e_zbzhfx[1]->text(), "abc");
    // Box 2 held z_num3 from the start, so this also proves that boxes the line does not fill are
    // emptied.
    for (std::size_t k = 2; k < 7; ++k) EXPECT_TRUE(page->e_zbzhfx[k]->text().isEmpty()) << k;
    EXPECT_EQ(page->formula(), "combine(z_num1,abc,0)");
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "指标有误");
    // The formula is still built from the boxes, but when it cannot be evaluated the old values
    // are dropped, so no chart of another formula stays under it.
    EXPECT_TRUE(page->figure().values.empty());
}

TEST_F(CombinationPage, ALineOfElevenCodesKeepsTenAndSaysSo) {
    indicator_combination_page* page =
        open(100, "多        z_num1 z_num2 z_num3 z_num1 z_num2 z_num3 z_num1 z_num2 z_num3 z_num1 z_num2\r\n");
    page->lb_zbzhfx_style->setCurrentRow(0);
    page->style_clicked();
    // The codes repeat in threes, so the seventh one, in box 6, is z_num1 again.
    EXPECT_EQ(page->e_zbzhfx[6]->text(), "百位 z_num1");
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages[0].text, too_many_codes_message);
}

TEST_F(CombinationPage, ThePredictionRowIsFramedInGreen) {
    indicator_combination_page* page = open(100);
    // The chart may already contain this green, so the count before the extra row is the base for
    // the comparison.
    const int before = green_pixels(page->chart_zbzhfx->image());
    working_draw_data.Append();
    // An appended row with this number in field 0 is what the page takes as the prediction row and
    // labels 预测区.
    working_draw_data.SetFieldValue(0, 2111111111);
    QTest::mouseClick(page->b_zbzhfx_refresh, Qt::LeftButton);
    ASSERT_EQ(page->figure().labels.back(), "预测区");
    EXPECT_GT(green_pixels(page->chart_zbzhfx->image()), before + 50);
    screenshot("zbzhfx_prediction.png");
}

TEST_F(CombinationPage, ModifyingALineUnchangedWritesItBack) {
    const std::string line = "三位数字        z_num1 z_num2";
    indicator_combination_page* page = open(100, line + "\r\n和值        z_hz\r\n");
    bool asked = false;
    // Two dialogs nest here. The outer handler runs inside the list editor and registers the inner
    // one just before the click on modify, which returns only when the line dialog has closed.
    test::when_modal([&](QWidget* w) {
        auto* set = qobject_cast<Tf_regularzbzhset*>(w);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->lb_zbzhfx_style->count(), 2);
        set->lb_zbzhfx_style->setCurrentRow(0);
        test::when_modal([&](QWidget* w2) {
            auto* one = qobject_cast<Tf_regularzbzh*>(w2);
            ASSERT_NE(one, nullptr);
            EXPECT_EQ(one->windowTitle(), "修改常用指标组合");
            EXPECT_EQ(one->Edit1->text(), "三位数字");
            EXPECT_EQ(one->Edit2->text(), "z_num1 z_num2");
            // An ASSERT inside a handler leaves only that handler, so this flag is what tells the
            // test body that the innermost checks were reached.
            asked = true;
            QTest::mouseClick(one->b_ok, Qt::LeftButton);
        });
        QTest::mouseClick(set->b_zbzhfx_modify, Qt::LeftButton);
        set->lb_zbzhfx_style->setCurrentRow(1);
        QTest::mouseClick(set->Button3, Qt::LeftButton);  // 和值 moves up
        EXPECT_EQ(set->lb_zbzhfx_style->currentRow(), 0);
        // Up to here only the editor's own list has changed; this button accepts it and lets the
        // changes out.
        QTest::mouseClick(set->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(page->b_zbzhfx_set, Qt::LeftButton);
    ASSERT_TRUE(asked);
    // The modified line must come back byte for byte, including the run of blanks after the name,
    // and the swapped order must reach the file.
    EXPECT_EQ(read_bytes("save/zbzhfx.txt"), utf8_to_gbk("和值        z_hz\r\n" + line + "\r\n"));
    ASSERT_EQ(page->lb_zbzhfx_style->count(), 2);
    EXPECT_EQ(page->lb_zbzhfx_style->item(1)->text().toStdString(), line);
    // The window keeps its own copy of the lines, which has to agree with the file and with the
    // list on the page.
    EXPECT_EQ(window->zbzhfx_styles, (std::vector<std::string>{"和值        z_hz", line}));
}

TEST_F(CombinationPage, CancellingTheEditorLeavesListAndFileAlone) {
    const std::string bytes = utf8_to_gbk("和值        z_hz\r\n");
    indicator_combination_page* page = open(100, "和值        z_hz\r\n");
    test::when_modal([&](QWidget* w) {
        auto* set = qobject_cast<Tf_regularzbzhset*>(w);
        ASSERT_NE(set, nullptr);
        set->lb_zbzhfx_style->setCurrentRow(0);
        // The line goes from the dialog's list at once, but the button below drops that list, so
        // file, page and window keep the line.
        QTest::mouseClick(set->b_zbzhfx_delete, Qt::LeftButton);
        EXPECT_EQ(set->lb_zbzhfx_style->count(), 0);
        QTest::mouseClick(set->Button2, Qt::LeftButton);
    });
    QTest::mouseClick(page->b_zbzhfx_set, Qt::LeftButton);
    EXPECT_EQ(read_bytes("save/zbzhfx.txt"), bytes);
    EXPECT_EQ(page->lb_zbzhfx_style->count(), 1);
    EXPECT_EQ(window->zbzhfx_styles.size(), 1u);
}

TEST_F(CombinationPage, AnEditorButtonWithoutASelectionSaysWhatItNeeds) {
    Tf_regularzbzhset& set = regularzbzhset_dialog();
    set.set_lines({"a        z_hz"});
    set.lb_zbzhfx_style->clearSelection();
    // In Qt clearing the selection leaves the current row in place, so the row is set to -1 as
    // well to have truly nothing chosen.
    set.lb_zbzhfx_style->setCurrentRow(-1);
    set.b_zbzhfx_modifyClick();
    set.b_zbzhfx_deleteClick();
    set.Button3Click();
    set.Button4Click();
    // One message for each of the four calls, in the order of the calls, and the line list
    // untouched.
    ASSERT_EQ(notes_.messages.size(), 4u);
    EXPECT_EQ(notes_.messages[0].text, "请先选择你要修改的指标组合");
    EXPECT_EQ(notes_.messages[1].text, "请先选择你要删除的指标组合");
    EXPECT_EQ(notes_.messages[2].text, "请先选择要上移的指标组合");
    EXPECT_EQ(notes_.messages[3].text, "请先选择要下移的指标组合");
    EXPECT_EQ(set.lines(), std::vector<std::string>{"a        z_hz"});
}

TEST_F(CombinationPage, ANameWithABlankIsRefusedAndAddAppendsTheLine) {
    Tf_regularzbzhset& set = regularzbzhset_dialog();
    set.set_lines({});
    bool refused = false;
    test::when_modal([&](QWidget* w) {
        auto* one = qobject_cast<Tf_regularzbzh*>(w);
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(one->windowTitle(), "添加常用指标组合");
        // A blank ends the name in a stored line, so a name with one inside would be read back as
        // a shorter name and a stray code.
        one->Edit1->setText("三 位");
        one->Edit2->setText(" z_num1   z_num2 ");
        QTest::mouseClick(one->b_ok, Qt::LeftButton);
        // Still visible after the click means the dialog refused to close, which lets the same
        // handler correct the name and press the button again.
        refused = one->isVisible();
        one->Edit1->setText(" 三位 ");
        QTest::mouseClick(one->b_ok, Qt::LeftButton);
    });
    set.b_zbzhfx_addClick();
    EXPECT_TRUE(refused);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, blank_in_name_message);
    // Blanks around the name and around the codes are trimmed, while the three blanks between the
    // two codes are kept as typed.
    EXPECT_EQ(set.lines(), std::vector<std::string>{"三位        z_num1   z_num2"});
}

TEST_F(CombinationPage, FilterSettingHandsTheFormulaToTheBuilder) {
    indicator_combination_page* page = open(100);
    auto builder = std::make_unique<Tf_zh>(nullptr);
    click_radio(page->rb_ztjfunc);
    std::string code;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        // Copied out while the dialog is open and checked after the click; cancelling then ends
        // the command without a condition being set.
        code = d->zb_code;
        QTest::mouseClick(d->b_cancel, Qt::LeftButton);
    });
    QTest::mouseClick(page->Button11, Qt::LeftButton);
    EXPECT_EQ(code, "combine_count(z_num1,z_num2,z_num3,1,2)");
    // The builder is destroyed before the shell globals are reset, so it does not outlive the
    // state it was made under.
    builder.reset();
    reset_shell_globals();
}

TEST_F(CombinationPage, TheBuildersLinkOpensThePage) {
    open(100);
    // The window is moved to another tab first; otherwise the last check would hold even if the
    // link did nothing.
    window->pc_redfxd->setCurrentWidget(window->ts_zbzs);
    extend_links_page links(nullptr);
    links.refresh_links();
    ASSERT_TRUE(links.l_zbzh->isEnabled());
    links.resize(600, 400);
    links.show();
    // The link must be laid out on a shown page before a simulated click can hit it.
    QApplication::processEvents();
    QTest::mouseClick(links.l_zbzh, Qt::LeftButton);
    EXPECT_EQ(window->pc_redfxd->currentWidget(), window->ts_zbzhfx);
}

TEST_F(CombinationPage, ABoxTakesTheChosenIndicatorAndRedraws) {
    indicator_combination_page* page = open(100);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_zbchoose*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "指标选择");
        // the box's name and code are preset
        EXPECT_EQ(d->e_zbname->text(), "十位");
        // The text of the box, 十位 z_num2, is split at the blank into name and code for the dialog.
        EXPECT_EQ(d->e_zbcode->text(), "z_num2");
        d->e_zbname->setText("和值");
        d->e_zbcode->setText("z_hz");
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    QTest::mouseClick(page->e_zbzhfx[1], Qt::LeftButton);
    EXPECT_EQ(page->e_zbzhfx[1]->text(), "和值 z_hz");
    EXPECT_EQ(page->formula(), "combine(z_num1,z_hz,z_num3,0)");
    // draw 13: digits 3, 1 and 0 sum to 4 (even), so 3 and 0 leave one odd value
    EXPECT_EQ(page->figure().values[12], 1);
}

TEST_F(CombinationPage, ValueCountTakesTheTickedValuesInOrder) {
    indicator_combination_page* page = open(100);
    click_radio(page->rb_ztj);
    EXPECT_EQ(page->formula(), "combine_count_v(z_num1,z_num2,z_num3,jgf,1,2)");
    bool asked = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->value_lo(), 0);
        EXPECT_EQ(d->value_hi(), 200);
        EXPECT_FALSE(d->cb_selfzbrc->isVisible());
        // Ticked as 3 and then 0, yet the box reads 0,3: the values come in ascending order, not
        // in the order of ticking.
        d->set_ticked(3, true);
        d->set_ticked(0, true);
        asked = true;
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    QTest::mouseClick(page->e_ztj, Qt::LeftButton);
    ASSERT_TRUE(asked);
    EXPECT_EQ(page->e_ztj->text(), "0,3");
    EXPECT_EQ(page->figure().title, "combine_count_v(z_num1,z_num2,z_num3,jgf,0,3)的走势图");
    // isHidden() looks at the box's own flag. isVisible() would be false here in any case, because
    // the closed dialog around it is not shown.
    EXPECT_FALSE(value_choice_dialog().cb_selfzbrc->isHidden());  // shown again for its other users
}

TEST_F(CombinationPage, DissectionChartsTheFormulaInTheAnalysisView) {
    indicator_combination_page* page = open(100);
    auto view = std::make_unique<Tf_zbpxz>(nullptr);
    // The command reaches the view through this global, so it is set before the button is clicked.
    f_zbpxz = view.get();
    auto management = std::make_unique<Tf_zbpx>(nullptr);
    // A leftover limit is planted to show that the command clears it along with setting the
    // formula.
    management->me_zbqzfrom->setText("3");
    QTest::mouseClick(page->Button10, Qt::LeftButton);
    EXPECT_EQ(management->e_yyzb->text(), "combine(z_num1,z_num2,z_num3,0)");
    EXPECT_EQ(management->e_zbmm->text(), "combine(z_num1,z_num2,z_num3,0)");
    EXPECT_TRUE(management->me_zbqzfrom->text().isEmpty());
    EXPECT_TRUE(management->rb_yyzb->isChecked());
    EXPECT_TRUE(view->isVisible());
    for (std::int32_t r = 1; r <= 100; ++r) {
        // FieldValue reads the row under the cursor, so the cursor is moved for each draw. The
        // command has left the value of the formula in field 10.
        working_draw_data.SetRecNo(r);
        ASSERT_EQ(working_draw_data.FieldValue(10), odd_digits(r)) << r;
    }
    view->hide();
    management.reset();
    view.reset();
}

TEST_F(CombinationPage, TheCrosshairFollowsTheMouseOverTheChart) {
    indicator_combination_page* page = open(100);
    const QImage clean = page->chart_zbzhfx->image();
    const rect_i plot = page->chart_zbzhfx->plot_rect();
    const QPoint at((plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2);
    QTest::mouseMove(page->chart_zbzhfx, at);
    // A move event is also sent straight to the chart, so the test does not depend on the platform
    // delivering one for a pointer moved with no button down.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(page->chart_zbzhfx->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(page->chart_zbzhfx, &move);
    const QImage crossed = page->chart_zbzhfx->image();
    int changed_row = 0, changed_column = 0;
    // The border columns are left out. A dotted line changes about half the pixels, so asking for
    // a third leaves room for dots that fall on a pixel of the same colour.
    for (int x = plot.left + 1; x < plot.right; ++x) changed_row += crossed.pixel(x, at.y()) != clean.pixel(x, at.y());
    for (int y = plot.top + 1; y < plot.bottom; ++y) changed_column += crossed.pixel(at.x(), y) != clean.pixel(at.x(), y);
    EXPECT_GT(changed_row, (plot.right - plot.left) / 3);  // dotted: every other pixel
    EXPECT_GT(changed_column, (plot.bottom - plot.top) / 3);
    // a second position takes the first crosshair away
    const QPoint next(at.x() + 40, at.y() + 20);
    QMouseEvent again(QEvent::MouseMove, QPointF(next), QPointF(page->chart_zbzhfx->mapToGlobal(next)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(page->chart_zbzhfx, &again);
    const QImage moved = page->chart_zbzhfx->image();
    int old_column = 0;
    for (int y = plot.top + 1; y < plot.bottom; ++y)
        if (y != next.y()) old_column += moved.pixel(at.x(), y) != clean.pixel(at.x(), y);
    EXPECT_EQ(old_column, 0);
}

// The page over the shipped 福彩3D history, with a prediction row and the
// amplitude bars; the editor dialogs as they open from it.
TEST_F(CombinationPage, OnTheShippedHistoryWithAPredictionRow) {
    test::use_fc3d_game();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    zbcollect.system_groups = catalogue_system_groups(3, 0);
    // Counted before the extra row is appended, so n is the number of real draws and the
    // prediction row is n + 1.
    const std::int32_t n = working_draw_data.RecordCount();
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 2111111111);
    write_bytes("save/zbzhfx.txt", utf8_to_gbk("三位数字        z_num1 z_num2 z_num3\r\n和值跨度        z_hz z_kd\r\n"));
    make_window();
    show_window();
    window->pc_redfxd->setCurrentWidget(window->ts_zbzhfx);
    indicator_combination_page* page = window->zbzhfx_page;
    page->cb_zbzhfx_bar->setChecked(true);
    QTest::mouseClick(page->b_zbzhfx_refresh, Qt::LeftButton);
    const series_figure& f = page->figure();
    ASSERT_EQ(f.values.size(), static_cast<std::size_t>(n + 1));
    // Stops at n: the prediction row has no drawn digits to compare with.
    for (std::int32_t r = 1; r <= n; ++r) {
        working_draw_data.SetRecNo(r);
        int odd = 0;
        for (int d = 1; d <= 3; ++d) odd += working_draw_data.FieldValue(d) % 2;
        ASSERT_EQ(f.values[static_cast<std::size_t>(r - 1)], odd) << r;
    }
    EXPECT_EQ(f.labels.back(), "预测区");
    // With n + 1 values the last position is n, just as 100 draws gave a maximum of 99.
    EXPECT_EQ(page->sb_zbzhfx_h->maximum(), n);
    EXPECT_GT(green_pixels(page->chart_zbzhfx->image()), 50);
    screenshot("zbzhfx_fc3d_prediction.png");
    // Null when the variable is not set; the dialogs are then still opened and cancelled, but no
    // picture is saved.
    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    test::when_modal([&](QWidget* w) {
        auto* set = qobject_cast<Tf_regularzbzhset*>(w);
        ASSERT_NE(set, nullptr);
        set->lb_zbzhfx_style->setCurrentRow(0);
        // Lets the selected row be painted before the dialog is grabbed.
        QApplication::processEvents();
        if (dir != nullptr) set->grab().save(QString::fromUtf8(dir) + "/regularzbzhset.png");
        test::when_modal([&](QWidget* w2) {
            QApplication::processEvents();
            if (dir != nullptr) w2->grab().save(QString::fromUtf8(dir) + "/regularzbzh.png");
            QTest::mouseClick(qobject_cast<Tf_regularzbzh*>(w2)->b_cancel, Qt::LeftButton);
        });
        QTest::mouseClick(set->b_zbzhfx_modify, Qt::LeftButton);
        // Both dialogs are cancelled, so opening them for the pictures changes no line.
        QTest::mouseClick(set->Button2, Qt::LeftButton);
    });
    QTest::mouseClick(page->b_zbzhfx_set, Qt::LeftButton);
    click_radio(page->rb_lwrfunc);
    screenshot("zbzhfx_fc3d_lwr.png");
}

TEST_F(CombinationPage, TheInputAssistantReplacesTheCodes) {
    Tf_regularzbzh& one = regularzbzh_dialog();
    one.Edit1->setText("和跨");
    one.Edit2->setText("z_num1");
    bool asked = false;
    test::when_modal([&](QWidget* w) {
        auto* a = qobject_cast<Tf_fzsr*>(w);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->e_fzsr->text().isEmpty());  // emptied before it shows
        a->e_fzsr->setText("z_hz + z_kd");
        asked = true;
        QTest::mouseClick(a->b_ok, Qt::LeftButton);
    });
    QTest::mouseClick(one.b_fzsr, Qt::LeftButton);
    ASSERT_TRUE(asked);
    // The old code is replaced, not added to. The blanks around the plus are removed, because
    // codes are separated by blanks and this has to stay a single code.
    EXPECT_EQ(one.Edit2->text(), "z_hz+z_kd");
    EXPECT_EQ(one.Edit1->text(), "和跨");
}

}  // namespace
}  // namespace luvaro
