// 智能推荐's result handed to rizu: bets into the result list, numbers into a
// number-group condition, and an emptied list when the window gave nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSpinBox>
#include <QTableWidget>
#include <memory>

#include "app/ui/recommendation_command.h"
#include "app/ui/tf_main.h"
#include "shell/shell_fixture.h"
#include "shipped_main_window.h"
#include "support/test_support.h"
#include <QAction>
#include <QTimer>
#include <QApplication>
#include <filesystem>
#include "combination/combination_globals.h"
#include "combination/condition_tables.h"
#include "combination/ui/tf_zh.h"
#include "combination/ui/number_group_page.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "support/fc3d_history.h"
#include <algorithm>
#include "forecast/ui/tf_zntj.h"
#include "indicators/formula_test_draws.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

class recommendation_command_test : public test::formula_draws_test {
protected:
    void SetUp() override {
        formula_draws_test::SetUp();
        current_game = 0;
        has_extra = 0;
        saved_game_ = game_table[0];
        game_table[0].kind = 0;
        clear_tail_group_conds();
        builder_ = std::make_unique<Tf_zh>(nullptr);
    }
    void TearDown() override {
        test::settle_modal_waiters();
        builder_.reset();
        clear_tail_group_conds();
        clear_number_group_conds();
        game_table[0] = saved_game_;
        has_extra = 0;
        formula_draws_test::TearDown();
    }
    std::unique_ptr<Tf_zh> builder_;
    tcpstyle saved_game_;
};

TEST_F(recommendation_command_test, single_bets_replace_the_result_list) {
    set_draws({{4, 5, 6}, {1, 2, 3}});
    Tf_zntj w;
    w.show();
    w.schemes()[0] = {8, 5};
    w.b_jsClick();
    w.b_dzzhClick();
    notes_.messages.clear();
    hand_recommendation_to_builder(w);
    ASSERT_EQ(combination_count, 2);
    EXPECT_EQ(combination_table[1][0], 1);
    EXPECT_EQ(combination_table[1][1], 2);
    EXPECT_EQ(combination_table[1][2], 0);
    EXPECT_EQ(combination_table[2][0], 4);
    EXPECT_EQ(combination_table[2][2], 3);
    EXPECT_EQ(builder_->l_zhgl_tzresult->text().toStdString(), "投注结果：共2注");
    ASSERT_EQ(notes_.messages.size(), 1U);
    EXPECT_EQ(notes_.messages[0].text, "推荐结果已导出到超级组号的投注结果列表中。");
}

TEST_F(recommendation_command_test, multiple_numbers_become_a_group_condition_of_position_count_hits) {
    set_draws({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    Tf_zntj w;
    w.show();
    w.PageControl1->setCurrentWidget(w.ts_fstj);
    w.schemes()[20] = {8, 5};
    w.e_fstj_zh->setValue(3);
    w.b_fstj_jsClick();
    w.b_fstj_dzzhClick();
    notes_.messages.clear();
    hand_recommendation_to_builder(w);
    ASSERT_EQ(tail_group_conds.count, 1);
    const auto listed = tail_group_conds.row(1).listed();
    // The forecast numbers 5 2 9 of the shuffle, shown and handed over in order.
    EXPECT_EQ(std::vector<int>(listed.begin(), listed.end()), (std::vector<int>{2, 5, 9}));
    const auto hits = tail_group_conds.row(1).allowed();
    EXPECT_EQ(std::vector<int>(hits.begin(), hits.end()), (std::vector<int>{3}));
    EXPECT_EQ(combination_count, 0);  // the window's table of all tuples is no result
    ASSERT_EQ(notes_.messages.size(), 1U);
    EXPECT_TRUE(notes_.messages[0].text.ends_with("。现已添加到rizu的出号设置中。")) << notes_.messages[0].text;
}

// On 双色球 the ten recommended numbers go over as a group of whole numbers
// that every bet must hold six of: 常规过滤 then keeps the C(10,6) = 210
// bets inside the ten, and no bet that only shares last digits with them.
TEST_F(recommendation_command_test, ten_lotto_numbers_give_every_bet_inside_them_and_no_other) {
    game_table[0].kind = 1;
    game_table[0].main_label = "红号";
    game_table[0].extra_label = "蓝号";
    test::use_ssq_zones();
    clear_number_group_conds();
    set_draws({{2, 4, 8, 13, 17, 24, 5}, {1, 14, 27, 28, 29, 33, 11}, {3, 6, 9, 12, 15, 18, 16}});
    builder_->OnGameChanged();
    Tf_zntj w;
    w.show();
    w.PageControl1->setCurrentWidget(w.ts_fstj);
    w.schemes()[20] = {8, 5};
    w.e_fstj_zh->setValue(10);
    w.b_fstj_jsClick();
    ASSERT_GT(w.sg_fstj->rowCount(), 0);
    // The forecast row's numbers as shown: ten whole numbers, ascending, before the blue.
    const QString shown = w.sg_fstj->item(w.sg_fstj->rowCount() - 1, 3)->text();
    std::vector<std::uint8_t> ten;
    for (const QString& word : shown.section(" + ", 0, 0).split(' ', Qt::SkipEmptyParts))
        ten.push_back(static_cast<std::uint8_t>(word.toInt()));
    ASSERT_EQ(ten.size(), 10u) << shown.toStdString();
    EXPECT_TRUE(std::is_sorted(ten.begin(), ten.end()) && std::adjacent_find(ten.begin(), ten.end()) == ten.end())
        << shown.toStdString();
    const QByteArray shots = qgetenv("LUVARO_SCREENSHOT_DIR");
    if (!shots.isEmpty()) w.grab().save(QString::fromLocal8Bit(shots) + "/ssq_fstj_numbers_ascending.png");
    w.b_fstj_dzzhClick();
    notes_.messages.clear();
    hand_recommendation_to_builder(w);
    EXPECT_EQ(tail_group_conds.count, 0);
    ASSERT_EQ(number_group_conds.count, 1);
    const auto listed = number_group_conds.row(1).listed();
    EXPECT_EQ(std::vector<std::uint8_t>(listed.begin(), listed.end()), ten);
    const auto hits = number_group_conds.row(1).allowed();
    EXPECT_EQ(std::vector<int>(hits.begin(), hits.end()), (std::vector<int>{6}));
    ASSERT_EQ(notes_.messages.size(), 1U);
    EXPECT_TRUE(notes_.messages[0].text.ends_with("。现已添加到rizu的出号设置(记事版)中。")) << notes_.messages[0].text;

    ASSERT_EQ(builder_->run_filter(false), run_status::completed);
    if (!shots.isEmpty()) {
        builder_->resize(1280, 760);
        builder_->show();
        builder_->PageControl2->setCurrentWidget(builder_->ts_zh_selfcond);
        QApplication::processEvents();
        builder_->grab().save(QString::fromLocal8Bit(shots) + "/ssq_fstj_handed_to_rizu.png");
    }
    // Six of the ten, counted by a plain loop; every bet of the list inside the ten.
    std::int64_t inside = 0;
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b)
            for (int c = b + 1; c < 10; ++c)
                for (int d = c + 1; d < 10; ++d)
                    for (int e = d + 1; e < 10; ++e)
                        for (int f = e + 1; f < 10; ++f) ++inside;
    EXPECT_EQ(inside, 210);
    ASSERT_EQ(combination_count, inside);
    for (std::int32_t i = 1; i <= combination_count; ++i) {
        const combination_entry& bet = combination_table[static_cast<std::size_t>(i)];
        for (int p = 0; p < 6; ++p)
            ASSERT_NE(std::find(ten.begin(), ten.end(), bet[static_cast<std::size_t>(p)]), ten.end()) << "bet " << i;
    }
}

TEST_F(recommendation_command_test, returning_without_a_result_empties_the_list_and_adds_nothing) {
    set_draws({{4, 5, 6}, {1, 2, 3}});
    Tf_zntj w;
    w.show();
    ASSERT_EQ(combination_count, 1000);  // the window rebuilt the table of all tuples
    w.b_cancel->click();
    hand_recommendation_to_builder(w);
    EXPECT_EQ(combination_count, 0);
    EXPECT_EQ(tail_group_conds.count, 0);
}

// The menu command on the main window of the shipped folder.
class recommendation_menu_test : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(install_recommendation_command);
        notes_.messages.clear();
    }
    void TearDown() override {
        test::settle_modal_waiters();
        shipped_main_window_test::TearDown();
    }
};

TEST_F(recommendation_menu_test, the_command_is_enabled_and_no_to_its_question_leaves_rizu_alone) {
    QAction* item = window_->item("n_zntj");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    combination_count = 7;
    notes_.answer = false;
    bool opened = false;
    // Should the window open after all, close it so that the test ends.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    guard.start(100);
    item->trigger();
    guard.stop();
    EXPECT_FALSE(opened);
    EXPECT_EQ(combination_count, 7);
    ASSERT_EQ(notes_.questions.size(), 1U);
    EXPECT_EQ(notes_.questions[0].text, "进入智能推荐将清空rizu中的组号结果，现在是否进入智能推荐？");
    EXPECT_EQ(notes_.questions[0].caption, "选择");
    combination_count = 0;
}

}  // namespace
}  // namespace luvaro
