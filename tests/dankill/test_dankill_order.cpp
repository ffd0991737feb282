// Reordering the formulas of a scheme by accuracy and by frequency on small
// hand-made grids, the refused rows and cells, the reorder of the table
// slots and the randomising of a panel's schemes.
#include <gtest/gtest.h>

#include <random>

#include "dankill/dankill_order.h"
#include "platform/errors.h"

namespace luvaro {
namespace {

// hmsh with four formulas: formula columns 3..6, five summary columns after.
grid_model four_formula_grid() {
    grid_model g;
    g.reset(5, 12);
    const std::vector<std::vector<std::string>> rows{
        {"序号", "期号", "开奖号", "公式1", "公式2", "公式3", "公式4"},
        {"1", "2024001", "123", "5    正确", "7", "5", "60"},
        {"2", "预测期", "", "5", "7", "5", "4"},
        {"序号", "期号", "开奖号", "公式1", "公式2", "公式3", "公式4"},
        {"", "正确率(%)", "", "50", "80", "80", "20"},
    };
    for (int r = 0; r < 5; ++r)
        for (std::size_t c = 0; c < rows[static_cast<std::size_t>(r)].size(); ++c)
            g.at(r, static_cast<int>(c)) = rows[static_cast<std::size_t>(r)][c];
    return g;
}

TEST(DankillOrder, AccuracyOrderKeepsTiesInTheirOrder) {
    const auto scores = accuracy_scores(panel_kind::hmsh, four_formula_grid(), 4);
    EXPECT_EQ(scores, (std::vector<double>{50, 80, 80, 20}));
    EXPECT_EQ(order_by_scores(scores, true), (std::vector<int>{2, 3, 1, 4}));
    EXPECT_EQ(order_by_scores(scores, false), (std::vector<int>{4, 1, 2, 3}));
}

TEST(DankillOrder, FrequencyCountsTheRowsValues) {
    const auto g = four_formula_grid();
    // Row 1 with three formulas: 5 (right), 7, 5.
    const auto scores = frequency_scores(panel_kind::hmsh, g, 1, 3, 0, 9, {});
    EXPECT_EQ(scores, (std::vector<double>{2, 1, 2}));
    EXPECT_EQ(order_by_scores(scores, true), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(order_by_scores(scores, false), (std::vector<int>{2, 1, 3}));
    // The forecast row is allowed: 5, 7, 5, 4.
    EXPECT_EQ(frequency_scores(panel_kind::hmsh, g, 2, 4, 0, 9, {}), (std::vector<double>{2, 1, 2, 1}));
}

TEST(DankillOrder, FrequencyRefusesHeadersAndUncountableCells) {
    const auto g = four_formula_grid();
    for (int row : {0, 3, 4}) {
        try {
            frequency_scores(panel_kind::hmsh, g, row, 3, 0, 9, {});
            ADD_FAILURE() << row;
        } catch (const error& e) {
            EXPECT_STREQ(e.what(), "请先在上面图表中选中排序要依据的那一期所在行。");
        }
    }
    // 60 lies past the 50 counters of hmsh even in a range that allows it;
    // 7 lies outside 0..6.
    EXPECT_THROW(frequency_scores(panel_kind::hmsh, g, 1, 4, 0, 99, {}), error);
    EXPECT_THROW(frequency_scores(panel_kind::hmsh, g, 1, 3, 0, 6, {}), error);
    // selfsh reads from column 4 and counts up to 2000: 7, 5, 60.
    EXPECT_EQ(frequency_scores(panel_kind::selfsh, g, 1, 3, 0, 99, {}), (std::vector<double>{1, 1, 1}));
}

TEST(DankillOrder, ShapeNamesCountByTheirPosition) {
    grid_model g;
    g.reset(5, 10);
    g.at(1, 4) = "大";
    g.at(1, 5) = "小    正确";
    g.at(1, 6) = "大";
    g.at(1, 7) = "中";
    const std::vector<std::string> names{"小", "中", "大"};
    EXPECT_EQ(frequency_scores(panel_kind::xtjs, g, 1, 3, 0, 2, names), (std::vector<double>{2, 1, 2}));
    // 中 is position 1, outside the range 2..2.
    EXPECT_THROW(frequency_scores(panel_kind::xtjs, g, 1, 4, 2, 2, names), error);
}

TEST(DankillOrder, ReorderMovesOnlyTheSchemesFirstSlots) {
    std::vector<std::string> table{"a1", "a2", "a3", "a4", "a5", "b1", "b2", "b3", "b4", "b5"};
    reorder_scheme(table, 1, 5, {2, 3, 1, 4});
    EXPECT_EQ(table, (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "b2", "b3", "b1", "b4", "b5"}));
}

TEST(DankillOrder, RandomisingFillsEverySlotOfTheTenSchemes) {
    std::vector<std::string> table(10 * 3, "old");
    std::mt19937 a(7);
    randomise_schemes(table, 3, 1, 16, a);
    std::vector<std::string> again(10 * 3, "x");
    std::mt19937 b(7);
    randomise_schemes(again, 3, 1, 16, b);
    EXPECT_EQ(table, again);
    for (const auto& f : table) {
        EXPECT_NE(f, "old");
        EXPECT_TRUE(f.ends_with(")%16+1")) << f;  // sixteen values from 1
    }
}

}  // namespace
}  // namespace luvaro
