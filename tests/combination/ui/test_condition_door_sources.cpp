// Hand-overs of other windows through rizu's door on 双色球: a formula that
// reads the blue never reaches the red filter, one that reads the reds never
// reaches the blue filter, and a blue condition handed over before rizu was
// first opened is listed there once it is, and counts.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "combination/builder_fixture.h"
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/indicator_choice.h"
#include "combination/two_zone.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/tf_zh.h"
#include "combination/ui/two_zone_pages.h"
#include "combination/ui/value_pickers.h"
#include "data/data_globals.h"
#include "data/game_records.h"
#include "indicators/attribute_kinds.h"
#include "indicators/indicator_globals.h"
#include "shell/shell_globals.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"
#include "trend/ui/pattern_trend_page.h"

namespace luvaro {
namespace {

class ConditionDoorSources : public test::builder_test {
protected:
    void SetUp() override {
        builder_test::SetUp();
        game_table[current_game] = shipped_game(2);
        test::use_ssq_zones();
        test::fill_ssq_draws(30);
    }
    void TearDown() override {
        test::settle_modal_waiters();
        window.reset();
        reset_shell_globals();
        test::use_fc3d_game();
        builder_test::TearDown();
    }
    std::unique_ptr<Tf_zh> window;
};

TEST_F(ConditionDoorSources, ABlueFormulaOfThePatternPagesIsRefusedBeforeItsValuesAreOffered) {
    window = std::make_unique<Tf_zh>(nullptr);
    // 形态走势 with its third box set to 蓝号, and 指标组合 the same way
    const std::string pattern = "e_3zbxt(z_num1,z_num2,f_num1,0)";
    test::expect_no_modal();
    export_pattern_condition(pattern, 0, 3);
    test::settle_modal_waiters();
    EXPECT_EQ(selfzb_conds.count, 0);
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages.back().text, extra_number_refusal(pattern));

    const std::string combined = "combine(z_num1,z_num2,f_num1,0)";
    test::expect_no_modal();
    window->addforselfzb(combined, combined);
    test::settle_modal_waiters();
    EXPECT_EQ(selfzb_conds.count, 0);
    EXPECT_EQ(window->ts_zh_selfzb->lb_selfzb->count(), 0);

    // the same pattern over three reds goes through, listed at once
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_xtqz*>(w);
        ASSERT_NE(d, nullptr);
        d->cb_xtqz->item(0)->setCheckState(Qt::Checked);
        d->b_ok->click();
    });
    export_pattern_condition("e_3zbxt(z_num1,z_num2,z_num3,0)", 0, 3);
    test::settle_modal_waiters();
    ASSERT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(window->ts_zh_selfzb->lb_selfzb->count(), 1);
    EXPECT_NE(notes_.messages.back().text.find("现已添加到rizu的自定义指标中"), std::string::npos);
}

TEST_F(ConditionDoorSources, ABlueConditionHandedOverBeforeRizuIsOpenedIsListedAndCounts) {
    window = std::make_unique<Tf_zh>(nullptr, Tf_zh::build_time::first_use);
    // 指标走势's 特征转至过滤 on 蓝号, 大小 with 8 in the middle: 08..16 kept
    const std::int32_t big[1] = {0};
    ASSERT_TRUE(take_formula_condition(condition_list::extra_formulas, {"蓝号大小(8是中间值)", "if(f_num1>7,0,1)", false, big}));
    EXPECT_NE(notes_.messages.back().text.find("蓝号过滤"), std::string::npos);
    window->ensure_built();
    ASSERT_EQ(fqgl_selfzb1.count, 1);
    ASSERT_EQ(window->p_hmzh->lb_lhgl_selfzb->count(), 1);
    EXPECT_EQ(window->p_hmzh->lb_lhgl_selfzb->item(0)->text(), "蓝号大小(8是中间值) 取值: 0 ");
    const blue_outcome run = run_blue_filter(blue_conditions{}, fqgl_selfzb1);
    EXPECT_EQ(run.passing, (std::vector<std::int32_t>{8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // and a second one, now that rizu is open, shows at once
    const std::int32_t sixteen[1] = {16};
    ASSERT_TRUE(take_formula_condition(condition_list::extra_formulas, {"蓝号", "f_num1", false, sixteen}));
    EXPECT_EQ(window->p_hmzh->lb_lhgl_selfzb->count(), 2);
}

TEST_F(ConditionDoorSources, TheBlueFiltersChooserOffersNothingThatReadsTheReds) {
    // the shipped collection files the omissions of reds and blue in one group
    zbcollect.clear();
    zbcollect.system_groups.resize(2);
    zbcollect.system_groups[0].name = "号码";
    zbcollect.system_groups[0].add_entry("红号一", "z_num1");
    zbcollect.system_groups[0].add_entry("蓝号", "f_num1");
    zbcollect.system_groups[1].name = "遗漏";
    zbcollect.system_groups[1].add_entry("红号一遗漏", "z_num1yl");
    zbcollect.system_groups[1].add_entry("红号一全局遗漏", "z_num1yl_toall");
    zbcollect.system_groups[1].add_entry("主区和值遗漏", "ylz(z_hz)");
    zbcollect.system_groups[1].add_entry("蓝号振幅", "zf(f_num1)");
    zbcollect.system_groups[1].add_entry("坏的", "f_num1+");
    std::vector<std::string> offered;
    for (const tzbcollect_node& g : zbchoose_groups(zbcollect, zbchoose_extra, true))
        for (const auto& e : g.entries) offered.push_back(e.code);
    EXPECT_EQ(offered, (std::vector<std::string>{"f_num1", "zf(f_num1)"}));
    zbcollect.clear();
    // and 红号一全局遗漏 value 0 on the blue filter is refused, not 共0个
    const std::int32_t zero[1] = {0};
    EXPECT_FALSE(take_formula_condition(condition_list::extra_formulas, {"红号一全局遗漏", "z_num1yl_toall", false, zero}));
    EXPECT_EQ(fqgl_selfzb1.count, 0);
}

}  // namespace
}  // namespace luvaro
