// 指标转至过滤, 特征转至过滤 and 剖析 of the indicator trend page, with the
// combination builder and the indicator management page of the program.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "analysis/ui/tf_zbpx.h"
#include "combination/combination_globals.h"
#include "combination/condition_tables_edit.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/tf_zh.h"
#include "combination/ui/value_pickers.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "shell/shell_globals.h"
#include "trend/ui/trend_page_fixture.h"

namespace luvaro {
namespace {

// Adds the combination builder to the page fixture. The exports put their conditions into
// selfzb_conds and into the builder's list, so the tests look at both.
class TrendPageExports : public test::trend_page_fixture {
protected:
    void SetUp() override {
        // The base comes first because it supplies the page that on_show is called on.
        trend_page_fixture::SetUp();
        builder = std::make_unique<Tf_zh>(nullptr);
        page->on_show();
    }
    void TearDown() override {
        // The builder goes before the shell globals are reset and before the base takes down the
        // rest, the reverse of SetUp.
        builder.reset();
        reset_shell_globals();
        trend_page_fixture::TearDown();
    }
    QString last_list_line() const {
        QListWidget* list = builder->ts_zh_selfzb->lb_selfzb;
        // An empty list gives an empty string; item(-1) would be a null pointer.
        return list->count() == 0 ? QString() : list->item(list->count() - 1)->text();
    }
    std::unique_ptr<Tf_zh> builder;
};

// Follows one feature from radio button to stored condition. The formula gives 0 for sums above
// 13, so 14 counts as 大 and has the value 0, and 13 has the value 1.
TEST_F(TrendPageExports, big_small_goes_through_the_value_list) {
    QTest::mouseClick(page->rb_zbzs_dx, Qt::LeftButton);
    // The checks in the handler run only if a dialog opens. This flag makes the test fail if none
    // does.
    bool answered = false;
    // The handler is set before the trigger, because a modal dialog holds the triggering call
    // until it is closed.
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_xtqz*>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->cb_xtqz->count(), 2);
        EXPECT_EQ(d->cb_xtqz->item(0)->text(), "0= 大");
        EXPECT_EQ(d->cb_xtqz->item(1)->text(), "1= 小");
        EXPECT_EQ(d->zb_code, "if(z_hz>13,0,1)");
        d->cb_xtqz->item(0)->setCheckState(Qt::Checked);
        d->cb_xtqz_rc->setChecked(true);
        answered = true;
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    page->mi_zbzs_tz_tofilter->trigger();
    ASSERT_TRUE(answered);
    ASSERT_EQ(selfzb_conds.count, 1);
    const tselfzbnode& row = selfzb_conds.row(1);
    EXPECT_EQ(row.name, "和值大小(14是中间值)");
    EXPECT_EQ(row.code, "if(z_hz>13,0,1)");
    // Only the ticked value is stored, not the whole list offered.
    ASSERT_EQ(row.value_count, 1);
    EXPECT_EQ(row.values[0], 0);
    EXPECT_EQ(row.tolerant, 1);
    EXPECT_EQ(last_list_line(), "和值大小(14是中间值) 容错 取值: 0 ");
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text,
              "过滤条件设置结果是：和值大小(14是中间值) 容错 取值: 0 。现已添加到rizu的自定义指标中。");
}

// Cancelling discards the condition even though a value was ticked, and no message is given. The
// same export is then repeated with OK to show that the first attempt left nothing behind.
TEST_F(TrendPageExports, the_value_list_ends_without_ok_and_nothing_is_added) {
    page->cb_zbzs_tz->setCurrentText("奇偶");
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_xtqz*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->zb_code, "jo(z_hz)");
        d->cb_xtqz->item(1)->setCheckState(Qt::Checked);
        QTest::mouseClick(d->b_cancel, Qt::LeftButton);
    });
    page->export_feature_click();
    EXPECT_EQ(selfzb_conds.count, 0);
    EXPECT_TRUE(notes_.messages.empty());

    // 奇偶 with both values, not tolerant
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_xtqz*>(w);
        ASSERT_NE(d, nullptr);
        d->cb_xtqz->item(0)->setCheckState(Qt::Checked);
        d->cb_xtqz->item(1)->setCheckState(Qt::Checked);
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    page->export_feature_click();
    ASSERT_EQ(selfzb_conds.count, 1);
    // The tolerance box was not touched, so the row holds 0 and its line lacks the word 容错.
    EXPECT_EQ(selfzb_conds.row(1).tolerant, 0);
    EXPECT_EQ(last_list_line(), "和值奇偶 取值: 0 1 ");
}

// Features without a value list, and the indicator itself, go to the
// builder's own value picker, titled with the condition's caption.
TEST_F(TrendPageExports, other_features_and_the_indicator_use_the_builders_picker) {
    // Runs an export, notes the title of the picker it opens and closes that with the result code
    // 2, which adds no condition, as the final count shows.
    const auto picker_title = [&](auto export_click) {
        QString title;
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
            ASSERT_NE(d, nullptr);
            title = d->windowTitle();
            d->done(2);
        });
        export_click();
        return title;
    };
    page->cb_zbzs_tz->setCurrentText("遗漏振幅");
    EXPECT_EQ(picker_title([&] { page->export_feature_click(); }), "和值遗漏振幅(取值选择)");
    // The export sets cur_zb_code before a value is chosen, so the formula is in place even though
    // the picker is left without a choice.
    EXPECT_EQ(cur_zb_code, "zf(ylz(z_hz))");
    page->cb_zbzs_ys->setCurrentText("6");
    QTest::mouseClick(page->rb_zbzs_ys, Qt::LeftButton);
    EXPECT_EQ(picker_title([&] { page->export_feature_click(); }), "和值除6余数(取值选择)");
    // The brackets make the remainder apply to the whole indicator, whatever operators its formula
    // contains.
    EXPECT_EQ(cur_zb_code, "(z_hz)%6");
    EXPECT_EQ(picker_title([&] { page->mi_zbzs_tofilter->trigger(); }), "和值(取值选择)");
    EXPECT_EQ(cur_zb_code, "z_hz");
    EXPECT_EQ(selfzb_conds.count, 0);
}

// Each export of the page hands over a condition that removes exactly what
// it names: 指标转至过滤 of 和值 with 10 and 11 ticked, and 特征转至过滤 of
// 大小 with 大 ticked, each alone on rizu's 自定义指标 (the list its message
// names), 常规过滤's count against a plain loop over 000..999.
TEST_F(TrendPageExports, each_export_removes_exactly_what_it_names) {
    // Counts the tickets independently of the filter by splitting each number into its digits: 123
    // gives 1 + 2 + 3 = 6.
    const auto count = [](const std::function<bool(int)>& by_sum) {
        std::int64_t n = 0;
        for (int v = 0; v < 1000; ++v) n += by_sum(v / 100 + v / 10 % 10 + v % 10) ? 1 : 0;
        return n;
    };
    // Expects exactly one condition, then runs the filter on it. The fatal check returns from this
    // lambda alone, which is why the callers wrap it in ASSERT_NO_FATAL_FAILURE.
    const auto run = [&] {
        EXPECT_EQ(selfzb_conds.count, 1);
        ASSERT_FALSE(notes_.messages.empty());
        EXPECT_NE(notes_.messages.back().text.find("现已添加到rizu的自定义指标中。"), std::string::npos);
        EXPECT_EQ(builder->run_filter(false), run_status::completed);
    };

    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        d->set_ticked(10, true);
        d->set_ticked(11, true);
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    page->mi_zbzs_tofilter->trigger();
    ASSERT_NO_FATAL_FAILURE(run());
    // 63 tickets sum to 10, 69 to 11
    EXPECT_EQ(count([](int sum) { return sum == 10 || sum == 11; }), 132);
    // 63 + 69 = 132: the two ticked values are alternatives, so a ticket stays if its sum is
    // either of them.
    EXPECT_EQ(combination_count, 132);

    // Empties the conditions so that the second export stands alone; otherwise run would find two
    // rows and the filter would apply both.
    editable_main_conditions().count = 0;
    // With the old message gone, the check in run can only be met by the second export.
    notes_.messages.clear();
    QTest::mouseClick(page->rb_zbzs_dx, Qt::LeftButton);
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_xtqz*>(w);
        ASSERT_NE(d, nullptr);
        d->cb_xtqz->item(0)->setCheckState(Qt::Checked);  // 0= 大
        QTest::mouseClick(d->b_ok, Qt::LeftButton);
    });
    page->mi_zbzs_tz_tofilter->trigger();
    ASSERT_NO_FATAL_FAILURE(run());
    // 大 from the middle 14 of the sums 0..27 on: the sums 14..27 are half
    // the tickets (a sum s and 27 - s are as many)
    EXPECT_EQ(count([](int sum) { return sum >= 14; }), 500);
    EXPECT_EQ(combination_count, count([](int sum) { return sum >= 14; }));
}

// A group node carries no indicator, so both exports end before a dialog opens; no handler is set
// to answer one.
TEST_F(TrendPageExports, a_group_node_exports_nothing) {
    page->tv_zbzs->setCurrentItem(node(0, -1));
    page->export_feature_click();
    page->export_indicator_click();
    EXPECT_EQ(selfzb_conds.count, 0);
    EXPECT_TRUE(notes_.messages.empty());
}

// Adds the analysis view and the indicator management page, the two places where an analysis
// leaves its results.
class TrendPageAnalysis : public test::trend_page_fixture {
protected:
    void SetUp() override {
        trend_page_fixture::SetUp();
        view_ = std::make_unique<Tf_zbpxz>(nullptr);
        // The global is set before the management page is made, so the page meets the view that
        // the test examines.
        f_zbpxz = view_.get();
        management = std::make_unique<Tf_zbpx>(nullptr);
        page->on_show();
    }
    void TearDown() override {
        management.reset();
        trend_page_fixture::TearDown();
    }
    std::unique_ptr<Tf_zbpx> management;
};

// Analyses two indicators in a row and then a group node. The second run shows that the name and
// range come from the new indicator, and the third that the fields keep their last contents.
TEST_F(TrendPageAnalysis, analyse_charts_the_indicator_in_the_analysis_view) {
    pick(0, 0);
    QTest::mouseClick(page->b_zbzs_px, Qt::LeftButton);
    EXPECT_EQ(management->e_yyzb->text(), "z_hz");
    EXPECT_EQ(management->e_zbmm->text(), "和值");
    EXPECT_TRUE(management->rb_yyzb->isChecked());
    EXPECT_TRUE(view_->isVisible());
    EXPECT_EQ(view_->zb_name, "和值");
    EXPECT_EQ(view_->status_panel0->text(), "和值的信号图");
    EXPECT_EQ(view_->qz_from, 0);
    EXPECT_EQ(view_->qz_to, 27);
    for (std::int32_t r = 1; r <= n; ++r) {
        working_draw_data.SetRecNo(r);
        // Records count from 1 and sums from 0, hence r - 1. Field 10 must hold the computed
        // indicator in every draw.
        ASSERT_EQ(working_draw_data.FieldValue(10), sums[static_cast<std::size_t>(r - 1)]);
    }
    view_->hide();
    // typed bounds of an earlier analysis are cleared
    management->me_zbqzfrom->setText("3");
    pick(0, 1);
    page->mi_zbzs_px->trigger();
    EXPECT_TRUE(management->me_zbqzfrom->text().isEmpty());
    EXPECT_EQ(view_->zb_name, "百位");
    EXPECT_EQ(view_->qz_from, 0);
    EXPECT_EQ(view_->qz_to, 9);
    // Hidden here so that the visibility check after the group node tells whether that click
    // opened the view.
    view_->hide();
    // a group node: nothing
    page->tv_zbzs->setCurrentItem(node(0, -1));
    page->analyse_click();
    EXPECT_FALSE(view_->isVisible());
    // Still the formula of 百位 from the run before.
    EXPECT_EQ(management->e_yyzb->text(), "z_num1");
}

}  // namespace
}  // namespace luvaro
