// 综合分析 › 指标走势's 中间值 follows the play way: 大小 splits an indicator
// at it (小 below, 大 from it on), so it starts at the middle of the sums a
// ticket of the play way in force can give, worked here by a plain loop over
// every ticket, and 玩法设置 and 彩种选择 bring the new play way's middle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <algorithm>
#include <climits>

#include "shipped_main_window.h"
#include "support/fc3d_history.h"
#include "trend/ui/indicator_trend_page.h"
#include "trend/ui/tf_fxd.h"

using namespace luvaro;

namespace {

// The lowest and highest sum over every ticket, the middle rounded up (an
// even count of sums splits in two equal halves, an odd one gives 大 the
// middle sum).
int middle_of(int lowest, int highest) { return (lowest + highest + 1) / 2; }

// Every ticket of a digit game's positions: any digit 0..9 on each.
int digit_game_middle(int positions) {
    int lowest = INT_MAX, highest = INT_MIN, tickets = 1;
    for (int p = 0; p < positions; ++p) tickets *= 10;
    for (int v = 0; v < tickets; ++v) {
        int sum = 0;
        for (int p = 0, rest = v; p < positions; ++p, rest /= 10) sum += rest % 10;
        lowest = std::min(lowest, sum);
        highest = std::max(highest, sum);
    }
    return middle_of(lowest, highest);
}

int ssq_middle() {
    int lowest = INT_MAX, highest = INT_MIN;
    test::for_each_ssq_ticket([&](const std::array<int, 6>& t) {
        int sum = 0;
        for (int n : t) sum += n;
        lowest = std::min(lowest, sum);
        highest = std::max(highest, sum);
    });
    return middle_of(lowest, highest);
}

class TrendMiddleValue : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        open_shipped(test::install_program_commands);
        ASSERT_NE(f_fxd, nullptr);
        f_fxd->ensure_built();
        ASSERT_NE(f_fxd->zbzs_page, nullptr);
    }
    static QString middle() { return f_fxd->zbzs_page->cb_zbzs_zjz->currentText(); }
};

TEST_F(TrendMiddleValue, TheMiddleValueFollowsThePlayWayAndTheGame) {
    // 福彩3D's three positions: sums 0..27
    EXPECT_EQ(digit_game_middle(3), 14);
    EXPECT_EQ(middle(), QString::number(digit_game_middle(3)));
    for (const char* site : {"23", "13", "12"}) {
        SCOPED_TRACE(site);
        ASSERT_NO_FATAL_FAILURE(choose_play_way("两位", site));
        // sums 0..18
        EXPECT_EQ(middle(), QString::number(digit_game_middle(2)));
        EXPECT_EQ(middle(), "9");
        // a middle typed for one play way does not stay for the next
        f_fxd->zbzs_page->cb_zbzs_zjz->setCurrentText("17");
    }
    ASSERT_NO_FATAL_FAILURE(choose_play_way("三位", "123"));
    EXPECT_EQ(middle(), "14");
    // 双色球: six distinct reds of 01..33, sums 21..183
    ASSERT_NO_FATAL_FAILURE(choose_game(2));
    EXPECT_EQ(middle(), QString::number(ssq_middle()));
    EXPECT_EQ(middle(), "102");
}

}  // namespace
