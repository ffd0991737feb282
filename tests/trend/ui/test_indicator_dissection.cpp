/*
 * Checks that choosing an indicator in the tree evaluates it for each draw of the shipped history,
 * stores the result in field 9 and gives the analysis view its name and value range. Expected
 * values come straight from the digits in fields 1 to 3. A test that needs its own indicators adds
 * them to zbcollect before open_page, because the tree is filled when the page comes up. After
 * that it picks a node, by call or by mouse, and compares the draws, the globals and the view. The
 * last tests cover the filter button and the tab the window starts on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <climits>

#include "analysis/analysis_globals.h"
#include "combination/combination_globals.h"
#include "combination/condition_tables.h"
#include "combination/ui/tf_zh.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "trend/ui/trend_window_fixture.h"

namespace luvaro {
namespace {

// Opens the real history for each test and leaves making the window to the test, so that
// catalogue, cursor or builder can be prepared first. tree is null until open_page has run.
class IndicatorDissection : public test::trend_window_fixture {
protected:
    void SetUp() override {
        trend_window_fixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(open_shipped_history());
        count = working_draw_data.RecordCount();
        // A floor for the size of the history, so that the loops over all draws cannot pass by
        // running over nothing.
        ASSERT_GT(count, 8000);
    }
    void TearDown() override {
        // Members would otherwise be destroyed only after the base TearDown has run; the builder
        // has to go first.
        builder.reset();
        trend_window_fixture::TearDown();
    }
    // The window shown on 指标剖析.
    void open_page() {
        make_window();
        // The message is handed over directly and before the window is shown, so the page comes up
        // on the loaded draws.
        window->receive(WM_DATACHANGED);
        show_window();
        window->pc_redfxd->setCurrentWidget(window->ts_zbpxz);
        QApplication::processEvents();
        tree = window->zbpxz_page->tv_zbpxz;
    }
    // Selects the indicator of code as a click on it does, and runs the click.
    void pick(const std::string& code) {
        QTreeWidgetItem* node = node_of(tree, code);
        // A failure here leaves only pick, not the calling test, so the code is printed to tell
        // which one was missing.
        ASSERT_NE(node, nullptr) << code;
        tree->setCurrentItem(node);
        window->zbpxz_page->load_selected();
    }
    // Fields 1 to 3 are the three digits, so the sum lies between 0 and 27.
    static std::int32_t digit_sum(std::int32_t r) {
        const draw_record& d = working_draw_data.Record(r);
        return d.fields[1] + d.fields[2] + d.fields[3];
    }

    std::int32_t count = 0;
    QTreeWidget* tree = nullptr;
    std::unique_ptr<Tf_zh> builder;
};

TEST_F(IndicatorDissection, ShowingWithNothingSelectedLoadsTheFirstIndicatorOfTheFirstGroup) {
    // Starts the cursor away from the end, so that finding it at count later shows it was moved by
    // the walk.
    working_draw_data.SetRecNo(5);
    open_page();
    ASSERT_GT(tree->topLevelItemCount(), 0);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "号码");
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(0));
    // 百位: the first digit of every draw
    EXPECT_EQ(cur_zb_code, "z_num1");
    // The extremes are swapped on purpose: the first draw then sets both lo and hi.
    std::int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (std::int32_t r = 1; r <= count; ++r) {
        const draw_record& d = working_draw_data.Record(r);
        ASSERT_EQ(d.fields[9], d.fields[1]) << r;
        lo = std::min(lo, d.fields[1]);
        hi = std::max(hi, d.fields[1]);
    }
    Tf_zbpxz* view = f_fxd_zbpxz.built();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->value_column, 9);
    // The range is the lowest and highest value that occurs in the history, not a fixed 0 to 9.
    EXPECT_EQ(view->qz_from, lo);
    EXPECT_EQ(view->qz_to, hi);
    EXPECT_EQ(view->zb_name, "百位");
    EXPECT_EQ(view->windowTitle(), "百位");
    EXPECT_EQ(view->status_panel0->text(), "百位的信号图");
    EXPECT_TRUE(view->isVisible());
    // the cursor is left where the walk over the history ended
    EXPECT_EQ(working_draw_data.RecNo(), count);
    screenshot("fxd_zbpxz_first.png");
}

TEST_F(IndicatorDissection, AClickedIndicatorIsWrittenIntoFieldNineOfEveryDraw) {
    open_page();
    QTreeWidgetItem* node = node_of(tree, "z_hz");
    ASSERT_NE(node, nullptr);
    // A node in a closed group or scrolled out of sight has no usable rectangle, so both are dealt
    // with before its position is asked for.
    node->parent()->setExpanded(true);
    tree->scrollToItem(node);
    QApplication::processEvents();
    EXPECT_GE(window->zbpxz_page->Panel3->width(), 193);
    const QRect rect = tree->visualItemRect(node);
    ASSERT_TRUE(tree->viewport()->rect().contains(rect.center()));
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // tree itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_EQ(tree->currentItem(), node) << tree->currentItem()->text(0).toStdString();
    EXPECT_EQ(cur_zb_code, "z_hz");
    std::int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (std::int32_t r = 1; r <= count; ++r) {
        ASSERT_EQ(working_draw_data.Record(r).fields[9], digit_sum(r)) << r;
        lo = std::min(lo, digit_sum(r));
        hi = std::max(hi, digit_sum(r));
    }
    EXPECT_EQ(f_fxd_zbpxz->qz_from, lo);
    EXPECT_EQ(f_fxd_zbpxz->qz_to, hi);
    EXPECT_EQ(f_fxd_zbpxz->status_panel0->text(), "主区和值的信号图");
    // The view has taken over one entry for each draw of the history.
    EXPECT_EQ(f_fxd_zbpxz->state.issues.size(), static_cast<std::size_t>(count));
    screenshot("fxd_zbpxz_z_hz.png");
}

TEST_F(IndicatorDissection, AConstantIndicatorGetsItsValueAndPositionCountMinusOneAbove) {
    zbcollect.user_groups.resize(1);
    zbcollect.user_groups[0].name = "常数";
    zbcollect.user_groups[0].add_entry("五", "5");
    open_page();
    pick("5");
    EXPECT_EQ(working_draw_data.Record(1).fields[9], 5);
    EXPECT_EQ(working_draw_data.Record(count).fields[9], 5);
    EXPECT_EQ(f_fxd_zbpxz->qz_from, 5);
    // Lowest and highest value are both 5, which would leave a range of one value. The upper end
    // is raised by the three positions less one: 5 + 3 - 1 = 7.
    EXPECT_EQ(f_fxd_zbpxz->qz_to, 7);
}

TEST_F(IndicatorDissection, AGroupNodeOrAFaultyCodeLeaveTheViewAsItWas) {
    zbcollect.user_groups.resize(1);
    zbcollect.user_groups[0].name = "坏的";
    zbcollect.user_groups[0].add_entry("坏指标", "z_hz+");
    open_page();
    pick("z_hz");
    const QString status = f_fxd_zbpxz->status_panel0->text();
    // A load ends with the cursor on the last draw, so finding it still at 3 shows that the group
    // node started no walk.
    working_draw_data.SetRecNo(3);
    // a group node
    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_FALSE(window->zbpxz_page->load_selected());
    EXPECT_EQ(cur_zb_code, "z_hz");
    EXPECT_EQ(f_fxd_zbpxz->status_panel0->text(), status);
    EXPECT_EQ(working_draw_data.Record(count).fields[9], digit_sum(count));
    EXPECT_EQ(working_draw_data.RecNo(), 3);
    EXPECT_TRUE(notes_.messages.empty());
    // a code that does not compile
    pick("z_hz+");
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "指标有误");
    // A code that fails to compile is reported before anything is replaced: code, status text,
    // range and field 9 still belong to z_hz.
    EXPECT_EQ(cur_zb_code, "z_hz");
    EXPECT_EQ(f_fxd_zbpxz->status_panel0->text(), status);
    // The three highest digits, 9 + 9 + 9, as found in the history for z_hz.
    EXPECT_EQ(f_fxd_zbpxz->qz_to, 27);
    EXPECT_EQ(working_draw_data.Record(count).fields[9], digit_sum(count));
}

TEST_F(IndicatorDissection, TheFilterButtonHandsTheIndicatorToTheBuilder) {
    builder = std::make_unique<Tf_zh>(nullptr);
    // Constructing the builder sets f_zh, the global by which other parts find it.
    ASSERT_EQ(f_zh, builder.get());
    zbcollect.user_groups.resize(1);
    zbcollect.user_groups[0].name = "副区";
    zbcollect.user_groups[0].add_entry("副号一", "f_num1");
    open_page();
    QPushButton* button = window->zbpxz_page->b_zbpxz_filter;
    // a group node: nothing
    tree->setCurrentItem(tree->topLevelItem(0));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(selfzb_conds.count, 0);
    EXPECT_TRUE(notes_.messages.empty());

    pick("z_hz");
    test::when_modal([&](QWidget* p) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(p);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->e_zbmm->text(), "主区和值");
        // One ticked value makes the choice usable, and done(1) closes the dialog as accepted
        // without a click on its button.
        d->set_ticked(10, true);
        d->done(1);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(selfzb_conds.count, 1);
    // Condition rows are counted from 1, so this is the first and only one.
    EXPECT_EQ(selfzb_conds.row(1).code, "z_hz");
    EXPECT_EQ(selfzb_conds.row(1).name, "主区和值");

    // an extra-number code goes to the extra zone, which 福彩3D does not have
    notes_.messages.clear();
    pick("f_num1");
    QTest::mouseClick(button, Qt::LeftButton);
    // Only the last message is judged, so one left by the pick itself would not disturb the check.
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, "本彩种没有副区，“副号一”不能作为副区的过滤条件。");
    // The refused code adds no row; the count is still the one from z_hz.
    EXPECT_EQ(selfzb_conds.count, 1);
}

// The window on the shipped history as the user first sees it: 指标走势 with
// both charts and the statistics memo.
TEST_F(IndicatorDissection, TheWindowOpensOnTheTrendPageOfTheFirstIndicator) {
    // open_page is not used here because it would switch to the dissection tab, and the tab the
    // window chooses by itself is what is tested.
    make_window();
    window->receive(WM_DATACHANGED);
    show_window();
    ASSERT_EQ(window->pc_redfxd->currentWidget(), window->ts_zbzs);
    // Both charts must reach the newest draw.
    EXPECT_EQ(window->zbzs_chart().last_index, count);
    EXPECT_EQ(window->zbzs_feature_chart().last_index, count);
    screenshot("fxd_zbzs.png");
}

}  // namespace
}  // namespace luvaro
