// What 取值选择 hands back is what it shows: ticked conditions not applied
// yet are applied by 确定, or 确定 refuses and the dialog stays open; and a
// custom condition without values is told before 常规过滤 runs, never
// skipped without a word. Counts are held against plain loops over the
// tickets of 福彩3D and 双色球.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "combination/builder_fixture.h"
#include "combination/condition_tables_edit.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/tf_getchoiceextend.h"
#include "combination/ui/tf_zbchoose.h"
#include "combination/ui/tf_zh.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "shell/shell_globals.h"
#include "support/fc3d_history.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

using picker_steps = std::function<void(Tf_getchoiceextend_plus*)>;

// 添加 on 自定义指标: code and name typed into the chooser, then steps on the
// picker, which ends with 确定 (and 取消 when 确定 left it open).
void add_typed_condition(Tf_zh& window, const QString& code, const QString& name, const picker_steps& steps,
                         bool* left_open = nullptr) {
    bool picked = false;
    test::when_modal([&](QWidget* w) {
        auto* chooser = qobject_cast<Tf_zbchoose*>(w);
        ASSERT_NE(chooser, nullptr);
        chooser->e_zbcode->setText(code);
        chooser->e_zbname->setText(name);
        test::when_modal([&](QWidget* p) {
            auto* d = qobject_cast<Tf_getchoiceextend_plus*>(p);
            ASSERT_NE(d, nullptr);
            picked = true;
            steps(d);
            d->b_ok->click();
            if (left_open != nullptr) *left_open = d->isVisible();
            if (d->isVisible()) d->b_cancel->click();
        });
        chooser->b_ok->click();
    });
    window.ts_zh_selfzb->b_addselfzb->click();
    ASSERT_TRUE(picked);
}

void tick_range(Tf_getchoiceextend_plus* d, const char* from, const char* to) {
    d->cb_qzfw->click();
    d->me_qzfwfrom->setCurrentText(from);
    d->me_qzfwto->setCurrentText(to);
}

class condition_values_test : public test::builder_test {
protected:
    void TearDown() override {
        window.reset();
        delete f_getchoiceextend_plus;
        delete f_getchoiceextend;
        delete f_zbchoose;
        reset_shell_globals();
        builder_test::TearDown();
    }
    void open_window() {
        window = std::make_unique<Tf_zh>(nullptr);
        window->resize(1200, 700);
    }
    std::string line(int i) const { return window->ts_zh_selfzb->lb_selfzb->item(i)->text().toStdString(); }

    std::unique_ptr<Tf_zh> window;
};

// The range ticked and typed, 确定 pressed without 按以上条件设置取值: the
// condition holds 5..8 and the run keeps the 300 tickets whose first two
// digits add up to 5..8.
TEST_F(condition_values_test, ok_takes_the_range_it_shows_on_a_digit_game) {
    set_draws({{1, 0, 5}, {9, 6, 3}, {4, 4, 4}});  // a+b over the history: 1..15
    open_window();
    add_typed_condition(*window, "z_num1+z_num2", "ab", [](Tf_getchoiceextend_plus* d) { tick_range(d, "5", "8"); });
    ASSERT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(line(0), "ab 取值: 5 6 7 8 ");

    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    std::vector<int> expected;
    for (int v = 0; v < 1000; ++v)
        if (const int s = v / 100 + v / 10 % 10; s >= 5 && s <= 8) expected.push_back(v);
    ASSERT_EQ(expected.size(), 300u);
    EXPECT_EQ(result_numbers(), expected);
    EXPECT_TRUE(notes_.messages.empty());
}

// What 确定 takes for each kind of ticked condition, over the offered 1..15
// of a+b; a condition that selects nothing keeps the dialog open.
TEST_F(condition_values_test, ok_applies_every_kind_of_ticked_condition_or_stays_open) {
    set_draws({{1, 0, 5}, {9, 6, 3}, {4, 4, 4}});
    struct row {
        const char* what;
        picker_steps steps;
        std::vector<std::int32_t> values;  // empty: refused
    };
    const std::vector<row> rows = {
        {"range", [](auto* d) { tick_range(d, "13", "15"); }, {13, 14, 15}},
        {"range past the history", [](auto* d) { tick_range(d, "14", "18"); }, {14, 15, 16, 17, 18}},
        {"even", [](auto* d) {
             d->cb_jo->click();
             d->rb_os->click();
         }, {2, 4, 6, 8, 10, 12, 14}},
        {"remainder 0 of 5", [](auto* d) {
             d->cb_cmys[5]->click();
             d->cb_cmyr[5][0]->click();
         }, {5, 10, 15}},
        {"typed list", [](auto* d) {
             d->cb_textsr->click();
             d->e_textsr->setText("3 20");
         }, {3, 20}},
        {"hand ticks after applying", [](auto* d) {
             tick_range(d, "5", "8");
             d->b_tjxz->click();
             d->set_ticked(6, false);
         }, {5, 7, 8}},
        {"range selecting nothing", [](auto* d) { tick_range(d, "9", "5"); }, {}},
        {"range without an end", [](auto* d) { tick_range(d, "5", ""); }, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        Tf_getchoiceextend_plus& d = value_choice_dialog();
        d.zb_code = "z_num1+z_num2";
        d.SetValueRange(1, 15);
        bool left_open = false;
        test::when_modal([&](QWidget* w) {
            r.steps(&d);
            d.b_ok->click();
            left_open = d.isVisible();
            if (left_open) d.b_cancel->click();
            (void)w;
        });
        const int result = d.exec();
        if (r.values.empty()) {
            EXPECT_TRUE(left_open);
            EXPECT_EQ(result, 0);
            EXPECT_FALSE(notes_.messages.empty());
        } else {
            EXPECT_FALSE(left_open);
            EXPECT_EQ(result, 1);
            EXPECT_EQ(d.ticked_values(), r.values);
        }
        notes_.messages.clear();
        delete f_getchoiceextend_plus;  // the next row starts from a fresh dialog
    }
}

// The builder's number picker the same way: a ticked range is taken by 确定,
// one that selects nothing or cannot be read keeps the picker open.
TEST_F(condition_values_test, the_number_picker_takes_the_range_it_shows) {
    struct row {
        const char* from;
        const char* to;
        std::vector<std::int32_t> values;  // empty: refused
    };
    const row rows[] = {{"5", "8", {5, 6, 7, 8}}, {"14", "40", {14, 15, 16}}, {"9", "5", {}}, {"", "8", {}}};
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.from) + ".." + r.to);
        Tf_getchoiceextend& d = number_choice_dialog();
        d.preset_mode = 0;
        d.layout_choice_values(1, 16, 0);
        bool left_open = false;
        test::when_modal([&](QWidget*) {
            d.cb_qzfw->click();
            d.me_qzfwfrom->setText(r.from);
            d.me_qzfwto->setText(r.to);
            d.b_ok->click();
            left_open = d.isVisible();
            if (left_open) d.b_cancel->click();
        });
        const int result = d.exec();
        EXPECT_EQ(left_open, r.values.empty());
        if (!r.values.empty()) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(d.selected_values(), r.values);
        }
        delete f_getchoiceextend;
    }
}

// A condition without values (as a set file may bring it) is named before the
// run starts (no wait window exists yet), and the run goes on without it.
TEST_F(condition_values_test, a_condition_without_values_is_named_before_the_run) {
    set_draws({{1, 0, 5}, {9, 6, 3}, {4, 4, 4}});
    open_window();
    add_formula("z_num1", {1, 2});
    ASSERT_TRUE(append_formula_condition(editable_main_conditions(), {"ab", "z_num1+z_num2", false, {}}));
    window->reload_condition_pages();
    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, "自定义指标条件第2条(ab)尚未取值，过滤时将被忽略");
    std::vector<int> expected;
    for (int v = 100; v < 300; ++v) expected.push_back(v);
    EXPECT_EQ(result_numbers(), expected);
}

class ssq_condition_values_test : public test::ssq_builder_test {
protected:
    void TearDown() override {
        window.reset();
        delete f_getchoiceextend_plus;
        delete f_zbchoose;
        reset_shell_globals();
        ssq_builder_test::TearDown();
    }
    std::unique_ptr<Tf_zh> window;
};

// On 双色球 the range ticked and 确定 pressed takes exactly the tickets whose
// two smallest reds add up to 20..30.
TEST_F(ssq_condition_values_test, ok_takes_the_range_it_shows_on_a_lotto) {
    test::fill_ssq_draws(30);
    window = std::make_unique<Tf_zh>(nullptr);
    window->resize(1200, 700);
    add_typed_condition(*window, "z_num1+z_num2", "ab", [](Tf_getchoiceextend_plus* d) { tick_range(d, "20", "30"); });
    ASSERT_EQ(selfzb_conds.count, 1);
    EXPECT_EQ(window->ts_zh_selfzb->lb_selfzb->item(0)->text(), "ab 取值: 20 21 22 23 24 25 26 27 28 29 30 ");

    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    const std::int64_t expected =
        test::count_ssq_tickets([](const std::array<int, 6>& t) { return t[0] + t[1] >= 20 && t[0] + t[1] <= 30; });
    EXPECT_EQ(combination_count, expected);
}

}  // namespace
}  // namespace luvaro
