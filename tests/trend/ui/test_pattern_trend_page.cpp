// The page 形态走势 in the trend window: its formula and legend, the
// indicator count and the more kinds, the export of ticked pattern codes to
// the combination builder, the common combinations and the builder's link.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "analysis/ui/signal_page.h"
#include "combination/combination_globals.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/extend_links_page.h"
#include "combination/ui/tf_zh.h"
#include "combination/ui/value_pickers.h"
#include "indicators/indicator_catalogue.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/text_codec.h"
#include "shell/shell_globals.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"
#include "trend/pattern_trend.h"
#include "trend/ui/common_combination_dialogs.h"
#include "trend/ui/pattern_trend_page.h"
#include "trend/ui/trend_window_fixture.h"

namespace luvaro {
namespace {

// Tests the pattern trend page from its controls to what they produce. The indicator edits, the
// count of two or three and the chosen kind make one formula, from which the legend and the
// figure's values follow. The tests set up the draws and the optional list file before the window,
// click the controls and compare those results. Export tests also create the combination builder,
// which receives the ticked codes, and reset the shell globals when they end. Dialog answers are
// registered before the click that opens the dialog.
class PatternPage : public test::trend_window_fixture {
protected:
    // As the page is opened here with its defaults, a test can compare the formula at once. The
    // list file must exist before make_window, and it is stored in GBK.
    pattern_trend_page* open(std::int32_t n, const std::string& list = {}) {
        set_issues(n);
        if (!list.empty()) write_bytes("save/zbzhxt.txt", utf8_to_gbk(list));
        make_window();
        show_window();
        window->pc_redfxd->setCurrentWidget(window->ts_zbzhxt);
        QApplication::processEvents();
        return window->zbzhxt_page;
    }
    static void click_radio(QRadioButton* rb) { QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(6, rb->height() / 2)); }
    static std::string legend(pattern_trend_page* p) { return p->m_zbzhxt->toPlainText().toStdString(); }
    // Counts the legend entries by the text "=  ", which stands once between a code and its
    // pattern, as in "0=  奇奇奇". An empty legend gives 0.
    static std::size_t entries(const std::string& legend) {
        std::size_t n = 0;
        for (std::size_t at = legend.find("=  "); at != std::string::npos; at = legend.find("=  ", at + 1)) ++n;
        return n;
    }
};

TEST_F(PatternPage, TheDefaultsGiveThreeIndicatorOddEven) {
    pattern_trend_page* page = open(100);
    EXPECT_EQ(page->formula(), "e_3zbxt(z_num1,z_num2,z_num3,0)");
    EXPECT_EQ(page->figure().title, "当前指标组合形态：e_3zbxt(z_num1,z_num2,z_num3,0)的走势图");
    const std::string l = legend(page);
    // Two letters for each of three indicators give 2 * 2 * 2 = 8 codes.
    EXPECT_EQ(entries(l), 8u);
    // Searching backwards from position 0 can match only at the very start, so this checks what
    // the legend begins with.
    EXPECT_EQ(l.rfind("      0=  奇奇奇      1=  奇奇偶", 0), 0u);
    EXPECT_NE(l.find("      7=  偶偶偶"), std::string::npos);
    // The cursor has to be back at the start, so that the legend shows from its first entry after
    // being filled.
    EXPECT_EQ(page->m_zbzhxt->textCursor().position(), 0);
    // set_issues: draw i has the digits i % 10, i / 10 % 10, i / 100 % 10;
    // 奇 is letter 0, so the code weighs an even first digit 4, second 2, third 1
    ASSERT_EQ(page->figure().values.size(), 100u);
    for (std::int32_t i = 1; i <= 100; ++i) {
        // Draw 12 has the digits 2, 1 and 0, which is even, odd, even: 4 + 0 + 1 = 5. The value of
        // draw i is stored at index i - 1.
        const int code = 4 * ((i % 10) % 2 == 0) + 2 * ((i / 10 % 10) % 2 == 0) + ((i / 100 % 10) % 2 == 0);
        ASSERT_EQ(page->figure().values[static_cast<std::size_t>(i - 1)], code) << i;
    }
    EXPECT_EQ(page->axis().min, 31);
    EXPECT_EQ(page->sb_zbzhxt_h->value(), 31);
}

TEST_F(PatternPage, TwoIndicatorsLeaveTheMoreKindsForSingleOddEven) {
    pattern_trend_page* page = open(100);
    click_radio(page->rb_morezhzb);
    EXPECT_TRUE(page->cb_morezhzb->isEnabled());
    page->cb_morezhzb->setCurrentIndex(4);  // 码距值, kind 26
    EXPECT_EQ(page->formula(), "e_3zbxt(z_num1,z_num2,z_num3,26)");
    EXPECT_EQ(legend(page), "");
    click_radio(page->rb_zbzhxt_2);
    // The more kinds exist for three indicators only, so the switch to two cannot keep kind 26 and
    // falls back to the first radio button, kind 0.
    EXPECT_TRUE(page->kind_radios[0]->isChecked());
    EXPECT_FALSE(page->rb_morezhzb->isEnabled());
    EXPECT_FALSE(page->cb_morezhzb->isEnabled());
    EXPECT_FALSE(page->e_zbzhxt_zb[2]->isEnabled());
    EXPECT_EQ(page->formula(), "e_2zbxt(z_num1,z_num2,0)");
    EXPECT_EQ(entries(legend(page)), 4u);
    click_radio(page->kind_radios[9]);
    const std::string l = legend(page);
    // This kind ignores the order of the indicators: three classes taken two at a time give 3
    // equal pairs and 3 mixed ones, 6 in all.
    EXPECT_EQ(entries(l), 6u);
    EXPECT_EQ(l.rfind("      0=  两0路", 0), 0u);
    EXPECT_NE(l.find("      5=  两2路"), std::string::npos);
    click_radio(page->rb_zbzhxt_3);
    EXPECT_TRUE(page->rb_morezhzb->isEnabled());
    EXPECT_FALSE(page->cb_morezhzb->isEnabled());  // the more kinds are not checked
    // Kind 9 exists for both counts, so going back to three indicators keeps it and the formula
    // only gains the third code.
    EXPECT_TRUE(page->kind_radios[9]->isChecked());
    EXPECT_EQ(page->formula(), "e_3zbxt(z_num1,z_num2,z_num3,9)");
}

TEST_F(PatternPage, TickedCodesGoToTheBuilderWithTolerance) {
    pattern_trend_page* page = open(100);
    auto builder = std::make_unique<Tf_zh>(nullptr);
    // Remembered so that the test checks for exactly one added row, whatever the table held
    // before.
    const std::int32_t rows_before = selfzb_conds.count;
    click_radio(page->rb_zbzhxt_2);
    // Ticks the first and the last of the four codes and the tolerance box. The values 0 and 3
    // must arrive as codes, not as a count or a range.
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_xtqz*>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->cb_xtqz->count(), 4);
        EXPECT_EQ(d->cb_xtqz->item(0)->text(), "0=  奇奇");
        EXPECT_EQ(d->cb_xtqz->item(3)->text(), "3=  偶偶");
        EXPECT_EQ(d->zb_code, "e_2zbxt(z_num1,z_num2,0)");
        d->cb_xtqz->item(0)->setCheckState(Qt::Checked);
        d->cb_xtqz->item(3)->setCheckState(Qt::Checked);
        d->cb_xtqz_rc->setChecked(true);
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    QTest::mouseClick(page->b_zbzhxt_filterset, Qt::LeftButton);
    ASSERT_EQ(selfzb_conds.count, rows_before + 1);
    // The rows are counted from 1, so the row at count is the one just added.
    const tselfzbnode& row = selfzb_conds.row(selfzb_conds.count);
    EXPECT_EQ(row.code, "e_2zbxt(z_num1,z_num2,0)");
    ASSERT_EQ(row.value_count, 2);
    EXPECT_EQ(row.values[0], 0);
    EXPECT_EQ(row.values[1], 3);
    EXPECT_EQ(row.tolerant, 1);
    QListWidget* list = builder->ts_zh_selfzb->lb_selfzb;
    ASSERT_GT(list->count(), 0);
    EXPECT_EQ(list->item(list->count() - 1)->text().toStdString(), "e_2zbxt(z_num1,z_num2,0) 容错 取值: 0 3 ");
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_TRUE(notes_.messages.back().text.ends_with("。现已添加到rizu的自定义指标中。")) << notes_.messages.back().text;
    // The builder is destroyed first and the shell globals are reset after it, so that the next
    // test starts without either.
    builder.reset();
    reset_shell_globals();
}

TEST_F(PatternPage, AMoreKindGoesStraightToTheBuildersPicker) {
    pattern_trend_page* page = open(100);
    auto builder = std::make_unique<Tf_zh>(nullptr);
    click_radio(page->rb_morezhzb);
    std::string code;
    test::when_modal([&](QWidget* w) {
        // A more kind opens another dialog than the ordinary kinds do: this picker instead of the
        // list of pattern codes. The box is left at its first entry, which is kind 22.
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        code = d->zb_code;
        QTest::mouseClick(d->b_cancel, Qt::LeftButton);
    });
    QTest::mouseClick(page->b_zbzhxt_filterset, Qt::LeftButton);
    EXPECT_EQ(code, "e_3zbxt(z_num1,z_num2,z_num3,22)");
    builder.reset();
    reset_shell_globals();
}

TEST_F(PatternPage, ACommonLineOfTwoCodesEmptiesTheThirdEdit) {
    pattern_trend_page* page = open(100, "三位        z_num1 z_num2 z_num3\r\n两位        z_num3 abc\r\n");
    ASSERT_EQ(page->cb_zbzhxt_style->count(), 2);
    page->cb_zbzhxt_style->setCurrentIndex(1);
    // The index is set by code, and the handler is then called directly to apply the line.
    page->style_changed();
    // A known code is shown with its name before it, while the unknown abc stays as written.
    EXPECT_EQ(page->e_zbzhxt_zb[0]->text(), "个位 z_num3");
    EXPECT_EQ(page->e_zbzhxt_zb[1]->text(), "abc");
    EXPECT_TRUE(page->e_zbzhxt_zb[2]->text().isEmpty());
    // The empty third edit keeps its place in the formula, so the two commas stand next to each
    // other and the formula fails instead of turning into one for two indicators.
    EXPECT_EQ(page->formula(), "e_3zbxt(z_num3,abc,,0)");
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "指标有误");
    EXPECT_TRUE(page->figure().values.empty());
    EXPECT_EQ(entries(legend(page)), 8u);  // written before the formula failed
}

TEST_F(PatternPage, TheListEditorKeepsTheComboAndTheFileInStep) {
    pattern_trend_page* page = open(100, "三位        z_num1 z_num2 z_num3\r\n");
    test::when_modal([](QWidget* w) {
        auto* set = qobject_cast<Tf_regularzbzhset*>(w);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->lb_zbzhfx_style->count(), 1);
        // The second dialog opens from inside the first, so its answer is registered within the
        // first handler, just before the click on the add button.
        test::when_modal([](QWidget* w2) {
            auto* one = qobject_cast<Tf_regularzbzh*>(w2);
            ASSERT_NE(one, nullptr);
            one->Edit1->setText("和跨");
            one->Edit2->setText("z_hz  z_kd");
            QTest::mouseClick(one->b_ok, Qt::LeftButton);
        });
        QTest::mouseClick(set->b_zbzhfx_add, Qt::LeftButton);
        QTest::mouseClick(set->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(page->b_zbzhxt_set, Qt::LeftButton);
    // The new line is the name, eight spaces and the codes as typed, with their two spaces kept.
    // The file is GBK with CRLF line ends.
    EXPECT_EQ(read_bytes("save/zbzhxt.txt"), utf8_to_gbk("三位        z_num1 z_num2 z_num3\r\n和跨        z_hz  z_kd\r\n"));
    ASSERT_EQ(page->cb_zbzhxt_style->count(), 2);
    EXPECT_EQ(page->cb_zbzhxt_style->itemText(1).toStdString(), "和跨        z_hz  z_kd");
    EXPECT_EQ(read_bytes("save/zbzhfx.txt"), "");  // the other list is left alone
}

TEST_F(PatternPage, TheBuildersLinkOpensThePage) {
    open(100);
    // Moves to another tab first, otherwise the page would already be current and the link would
    // prove nothing.
    window->pc_redfxd->setCurrentWidget(window->ts_zbzs);
    extend_links_page links(nullptr);
    links.refresh_links();
    ASSERT_TRUE(links.l_xtzs->isEnabled());
    links.resize(600, 400);
    links.show();
    QApplication::processEvents();
    QTest::mouseClick(links.l_xtzs, Qt::LeftButton);
    EXPECT_EQ(window->pc_redfxd->currentWidget(), window->ts_zbzhxt);
}

TEST_F(PatternPage, OnTheShippedHistory) {
    test::use_fc3d_game();
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    zbcollect.system_groups = catalogue_system_groups(3, 0);
    // Adds the prediction row, with an issue but no digits, after the real draws. The figure must
    // still label it, as the last entry.
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 2111111111);
    make_window();
    show_window();
    window->pc_redfxd->setCurrentWidget(window->ts_zbzhxt);
    pattern_trend_page* page = window->zbzhxt_page;
    page->cb_zbzhxt_bar->setChecked(true);
    click_radio(page->kind_radios[7]);  // 尾的组选大中小
    // The order of the digits does not matter here, so three classes over three digits give 3
    // equal, 6 with a pair and 1 mixed pattern, 10 in all.
    EXPECT_EQ(entries(legend(page)), 10u);
    EXPECT_EQ(page->figure().labels.back(), "预测区");
    screenshot("zbzhxt_fc3d.png");
}

}  // namespace
}  // namespace luvaro
