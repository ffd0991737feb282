// 出号设置's 增加 and 修改 refuse a number group no bet can meet where its
// hit counts were ticked: the dialog stays open with the box marked, and
// nothing is added or changed. Counts are held against plain loops.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "combination/builder_fixture.h"
#include "combination/condition_tables_edit.h"
#include "combination/ui/number_group_page.h"
#include "combination/ui/tf_zh.h"
#include "platform/ui/typed_box.h"
#include "shell/shell_globals.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

void set_ticks(QListWidget* list, std::initializer_list<int> rows) {
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
    for (int r : rows) list->item(r)->setCheckState(Qt::Checked);
}

class ssq_group_dialog_test : public test::ssq_builder_test {
protected:
    void SetUp() override {
        ssq_builder_test::SetUp();
        test::fill_ssq_draws(30);
        window = std::make_unique<Tf_zh>(nullptr);
        window->resize(1200, 700);
        numbers = window->ts_zh_selfcond;
    }
    void TearDown() override {
        window.reset();
        reset_shell_globals();
        ssq_builder_test::TearDown();
    }
    std::unique_ptr<Tf_zh> window;
    number_group_page* numbers = nullptr;
};

// 01 and 02 with 命中个数 6: no bet of six distinct reds holds six of two
// numbers. Refused and marked; with 2 ticked instead the group is added, and
// 常规过滤 keeps the bets holding both, C(31,4) of them.
TEST_F(ssq_group_dialog_test, adding_01_02_with_six_hits_is_refused_in_the_dialog) {
    bool stayed_open = false;
    QString mark;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_selfcond*>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->cb1->item(0)->text(), "01");
        ASSERT_EQ(d->clb_gs->count(), 7);  // 0..6
        set_ticks(d->cb1, {0, 1});
        set_ticks(d->clb_gs, {6});
        d->b_ok->click();
        stayed_open = d->isVisible();
        mark = box_mark(d->clb_gs);
        EXPECT_EQ(number_group_conds.count, 0);
        set_ticks(d->clb_gs, {2});
        d->b_ok->click();
        EXPECT_TRUE(box_mark(d->clb_gs).isEmpty());
    });
    numbers->b_addanyzh->click();
    EXPECT_TRUE(stayed_open);
    EXPECT_EQ(mark.toStdString(), "所选的2个号码的命中个数只能是0到2，6没有一注能满足。");
    ASSERT_FALSE(notes_.messages.empty());
    EXPECT_EQ(notes_.messages[0].text, "所选的2个号码的命中个数只能是0到2，6没有一注能满足。");
    ASSERT_EQ(number_group_conds.count, 1);
    EXPECT_EQ(numbers->lb_selfcond->item(0)->text(), "号码组: 01 02 ;命中个数: 2 ");

    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    const std::int64_t both = test::count_ssq_tickets([](const std::array<int, 6>& t) {
        return std::count_if(t.begin(), t.end(), [](int n) { return n == 1 || n == 2; }) == 2;
    });
    EXPECT_EQ(combination_count, both);
}

// 修改 the same way: the row keeps what it held when the change is refused.
TEST_F(ssq_group_dialog_test, modifying_a_group_into_one_no_bet_can_meet_leaves_the_row) {
    const std::vector<std::uint8_t> three{1, 2, 3};
    const std::vector<std::int32_t> one{1};
    ASSERT_TRUE(append_group_condition(editable_number_groups(), {three, false, false, one}));
    numbers->reload();
    numbers->lb_selfcond->setCurrentRow(0);
    bool stayed_open = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_selfcond*>(w);
        ASSERT_NE(d, nullptr);
        set_ticks(d->clb_gs, {4, 5});
        d->b_ok->click();
        stayed_open = d->isVisible();
        EXPECT_FALSE(box_mark(d->clb_gs).isEmpty());
        d->Button1->click();
    });
    numbers->b_selfcond_modify->click();
    EXPECT_TRUE(stayed_open);
    EXPECT_EQ(notes_.messages.back().text, "所选的3个号码的命中个数只能是0到3，4 5没有一注能满足。");
    const auto hits = number_group_conds.row(1).allowed();
    EXPECT_EQ(std::vector<std::int32_t>(hits.begin(), hits.end()), one);
    EXPECT_EQ(numbers->lb_selfcond->item(0)->text(), "号码组: 01 02 03 ;命中个数: 1 ");
}

class fc3d_group_dialog_test : public test::builder_test {
protected:
    void TearDown() override {
        window.reset();
        reset_shell_globals();
        builder_test::TearDown();
    }
    std::unique_ptr<Tf_zh> window;
};

// On a digit game a digit repeats: one digit with 命中个数 3 is met by 111,
// and is taken.
TEST_F(fc3d_group_dialog_test, one_digit_three_times_is_taken) {
    set_draws({{1, 2, 3}, {4, 5, 6}});
    window = std::make_unique<Tf_zh>(nullptr);
    number_group_page* numbers = window->ts_zh_selfcond;
    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_selfcond*>(w);
        ASSERT_NE(d, nullptr);
        set_ticks(d->cb1, {1});
        set_ticks(d->clb_gs, {3});
        d->b_ok->click();
    });
    numbers->b_addanyzh->click();
    ASSERT_EQ(number_group_conds.count, 1);
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    EXPECT_EQ(result_numbers(), std::vector<int>{111});
}

}  // namespace
}  // namespace luvaro
