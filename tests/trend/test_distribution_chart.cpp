// 分布图 drawn onto its grid from small hand-made histories and the real
// 福彩3D history: the rows, the ball sprites, 选号区 and the prediction row.
#include <gtest/gtest.h>

#include <vector>

#include "controls/raster_canvas.h"
#include "controls/s_grid.h"
#include "data/data_globals.h"
#include "support/fc3d_history.h"
#include "trend/distribution_chart.h"

namespace luvaro {
namespace {

class DistributionChart : public ::testing::Test {
protected:
    void SetUp() override {
        test::use_fc3d_game();
        working_draw_data.Clear(false);
        lwr_settings[0] = 30;
        lwr_settings[1] = 3;
        lwr_settings[2] = 8;
    }
    static void add(std::int32_t issue, std::vector<int> digits) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, issue);
        for (std::size_t p = 0; p < digits.size(); ++p) working_draw_data.SetFieldValue(static_cast<int>(p) + 1, digits[p]);
    }
    // 500 pixels high: (480 - two header rows of 20) / 20 = 22 draw rows.
    void draw(int item = 0, distribution_kind kind = distribution_kind::association, std::uint8_t mode = 0) {
        raster_canvas c(900, 500);
        ASSERT_TRUE(draw_distribution_chart(g, c, {kind, item, mode, 900, 500}));
    }
    // The cell of number n (digit games: column n + 2).
    const t_s_cell& cell(int n, int row) { return g.cells(n + 2, row); }
    t_s_grid g{52, 40};
};

TEST_F(DistributionChart, TheNumbersColumnsShareAWidePicturesWidthUpTo80PxAndKeepABallsWidthInANarrowOne) {
    add(1001, {1, 2, 3});
    const auto columns_across = [&](std::int32_t width) {
        raster_canvas c(width, 500);
        EXPECT_TRUE(draw_distribution_chart(g, c, {distribution_kind::association, 0, 0, width, 500}));
        std::int32_t sum = g.GetColWidth(0) + g.GetColWidth(1);
        for (int n = 0; n <= 9; ++n) {
            EXPECT_EQ(g.GetColWidth(n + 2), g.GetColWidth(2)) << n;
            sum += g.GetColWidth(n + 2);
        }
        return sum;
    };
    // 1600 wide: a share of the room would be over 100 px a number; each
    // column stops at 80 and the rest of the picture stays free
    const std::int32_t wide = columns_across(1600);
    EXPECT_EQ(g.GetColWidth(2), 80);
    EXPECT_LT(wide, 1600 - 20);
    // room for 50 px a number beside the two text columns: the ten columns
    // end at the client rect's edge (10 px in, and the grid's one-pixel shift
    // of its scrolled part)
    const std::int32_t texts = g.GetColWidth(0) + g.GetColWidth(1);
    EXPECT_EQ(columns_across(texts + 21 + 10 * 50), texts + 10 * 50);
    EXPECT_EQ(g.GetColWidth(2), 50);
    // 300 wide cannot hold them: a ball's 20 px each, the picture scrolls
    columns_across(300);
    EXPECT_EQ(g.GetColWidth(2), 20);
}

TEST_F(DistributionChart, RunMarksBecomeSpritesAndTheSelectionRowFollows) {
    add(1001, {1, 2, 3});
    add(1002, {4, 5, 9});
    draw();
    EXPECT_EQ(g.visible_rows, 22);
    EXPECT_EQ(g.top_record, 1);
    EXPECT_EQ(g.GetCellText(0, 2), "1001");
    EXPECT_EQ(g.GetCellText(1, 3), "4 5 9 ");
    for (int n : {1, 2, 3}) {
        EXPECT_EQ(cell(n, 2).shape, 1) << n;
        EXPECT_EQ(cell(n, 2).digit, 0) << n;  // a 连号 run of three
        EXPECT_EQ(cell(n, 2).text, std::to_string(n));
        EXPECT_EQ(cell(n, 2).sprite_kind, 1);  // the ball strip
    }
    EXPECT_EQ(cell(4, 3).digit, 1);  // a pair
    EXPECT_EQ(cell(5, 3).digit, 1);
    EXPECT_EQ(cell(9, 3).digit, 2);
    EXPECT_EQ(cell(0, 2).shape, 0);
    EXPECT_EQ(g.GetCellText(0, 4), "选号区");
    EXPECT_EQ(cell(3, 4).shape, 0);

    // 3 marked under the newest 4: a down-left pair, which 左斜连号 shows in both rows.
    ASSERT_TRUE(distribution_toggle_mark(g, 3));
    draw(2);
    EXPECT_EQ(cell(3, 4).shape, 1);
    EXPECT_EQ(cell(3, 4).tag, 1);
    EXPECT_EQ(cell(3, 4).digit, 0);
    EXPECT_EQ(cell(4, 3).digit, 0);
    EXPECT_EQ(cell(5, 3).digit, 2);
    EXPECT_EQ(cell(1, 2).digit, 2);  // no diagonal reaches the first draw
    // 方块 without numbers: the square strip and no text.
    draw(0, distribution_kind::association, 3);
    EXPECT_EQ(cell(4, 3).sprite_kind, 0);
    EXPECT_EQ(cell(4, 3).text, "");
    EXPECT_EQ(cell(3, 4).digit, 1);  // the selection's diagonal pair under 标识二个以上

    ASSERT_TRUE(distribution_toggle_mark(g, 3));
    draw();
    EXPECT_EQ(cell(3, 4).shape, 0);
    EXPECT_FALSE(distribution_toggle_mark(g, 10));
}

TEST_F(DistributionChart, FirstDrawingPutsTheNewestDrawOnTheSecondToLastRow) {
    for (int i = 1; i <= 100; ++i) add(2000 + i, {i % 10, (i / 10) % 10, 0});
    draw();
    EXPECT_EQ(g.top_record, 100 - 20);
    EXPECT_EQ(g.GetCellText(0, 2), "2080");
    EXPECT_EQ(g.GetCellText(0, 22), "2100");
    EXPECT_EQ(g.GetCellText(0, 23), "选号区");
    EXPECT_EQ(working_draw_data.RecNo(), 80);
    // a top record kept by scrolling stays; 选号区 is then out of view
    g.top_record = 10;
    draw();
    EXPECT_EQ(g.GetCellText(0, 2), "2010");
    EXPECT_EQ(g.GetCellText(0, 23), "2031");
}

TEST_F(DistributionChart, ImportWritesThePredictionRowOnlyForThreeMarks) {
    add(1001, {1, 2, 3});
    add(1002, {4, 5, 9});
    draw();
    distribution_toggle_mark(g, 7);
    distribution_toggle_mark(g, 2);
    const auto refused = import_distribution_selection(g);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused, "选号区红号个数应为3个");
    EXPECT_EQ(working_draw_data.RecordCount(), 2);

    distribution_toggle_mark(g, 5);
    EXPECT_FALSE(import_distribution_selection(g).has_value());
    ASSERT_EQ(working_draw_data.RecordCount(), 3);
    const draw_record& row = working_draw_data.Record(3);
    EXPECT_EQ(row.fields[0], 2111111111);
    EXPECT_EQ(row.fields[1], 2);
    EXPECT_EQ(row.fields[2], 5);
    EXPECT_EQ(row.fields[3], 7);
    EXPECT_EQ(row.fields[4], 1);
    EXPECT_EQ(row.fields[5], 2);
    // a second import edits the row
    distribution_toggle_mark(g, 7);
    distribution_toggle_mark(g, 0);
    EXPECT_FALSE(import_distribution_selection(g).has_value());
    ASSERT_EQ(working_draw_data.RecordCount(), 3);
    EXPECT_EQ(working_draw_data.Record(3).fields[1], 0);
    draw();
    EXPECT_EQ(g.GetCellText(0, 4), "预测区");
    EXPECT_EQ(g.GetCellText(0, 5), "选号区");
}

// On 双色球 the reds are written in two digits, as every window writes
// them: the header, the balls of both kinds and the draw column.
TEST_F(DistributionChart, RedsAreWrittenInTwoDigitsOnTheLotto) {
    test::use_ssq_zones();
    test::fill_ssq_draws(40);
    for (const distribution_kind kind : {distribution_kind::association, distribution_kind::heat}) {
        SCOPED_TRACE(static_cast<int>(kind));
        draw(0, kind);
        // Number n stands in column n - 1 + 2 (the numbers start at 1).
        EXPECT_EQ(g.GetCellText(2, 1), "01");
        EXPECT_EQ(g.GetCellText(10, 1), "09");
        EXPECT_EQ(g.GetCellText(11, 1), "10");
        EXPECT_EQ(g.GetCellText(34, 1), "33");
        // The newest draw (i = 39): reds (39 + 5p) % 33 + 1 = 7 12 17 22 27 32, blue 8.
        const std::int32_t row = 2 + (40 - g.top_record);
        EXPECT_EQ(g.GetCellText(1, row), "07 12 17 22 27 32 + 08");
        if (kind == distribution_kind::association) {
            EXPECT_EQ(g.cells(7 + 1, row).text, "07");  // a drawn red's ball
        } else {
            for (const auto& [n, text] : {std::pair{3, "03"}, std::pair{7, "07"}, std::pair{33, "33"}})
                EXPECT_EQ(g.cells(n + 1, row).text, text);
        }
    }
}

TEST_F(DistributionChart, AGameBeyondFortyNineIsRefused) {
    add(1001, {1, 2, 3});
    main_max = 80;
    raster_canvas c(900, 500);
    EXPECT_FALSE(draw_distribution_chart(g, c, {distribution_kind::association, 0, 0, 900, 500}));
    EXPECT_EQ(g.top_record, 0);
}

// 冷温热分布 on the real history: every cell's state equals a plain count of
// the 30 draws before its row (8 or more hot, 3 or fewer cold).
TEST_F(DistributionChart, HeatStatesOfTheShownRowsEqualAPlainCount) {
    ASSERT_NO_FATAL_FAILURE(test::open_fc3d_history());
    const std::int32_t count = working_draw_data.RecordCount();
    draw(0, distribution_kind::heat);
    const auto state_of = [&](std::int32_t as_of, int number) {
        int seen = 0;
        for (std::int32_t r = std::max(1, as_of - 29); r <= as_of; ++r) {
            bool hit = false;
            for (int p = 1; p <= 3; ++p)
                hit = hit || working_draw_data.Record(r).fields[static_cast<std::size_t>(p)] == number;
            seen += hit;
        }
        return seen >= 8 ? 0 : seen <= 3 ? 2 : 1;
    };
    const colour_t colours[3] = {rgb(192, 0, 0), rgb(0, 0, 255), rgb(0, 128, 0)};
    ASSERT_EQ(g.top_record, count - 20);
    for (int row = 2; row <= 23; ++row) {
        const std::int32_t record = g.top_record + row - 2;
        const bool selection = record > count;
        if (selection) {
            EXPECT_EQ(g.GetCellText(0, row), "选号区");
        }
        for (int d = 0; d <= 9; ++d) {
            const int state = state_of(selection ? count : record - 1, d);
            EXPECT_EQ(cell(d, row).digit, state) << row << " " << d;
            bool drawn = false;
            for (int p = 1; p <= 3 && !selection; ++p)
                drawn = drawn || working_draw_data.Record(record).fields[static_cast<std::size_t>(p)] == d;
            EXPECT_EQ(cell(d, row).shape, drawn ? 1 : 0) << row << " " << d;
            EXPECT_EQ(cell(d, row).font.colour, drawn ? colour_white : colours[state]) << row << " " << d;
        }
    }
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

// The marks of 红号遗漏图表 read as prediction numbers: ascending, within the
// game's range, stopping one past a row so too many is still told.
TEST(MarkedNumbers, AscendingWithinTheRangeAndCutOnePastTheLimit) {
    std::vector<std::uint8_t> marks(50, 0);
    for (int n : {33, 1, 12, 40}) marks[static_cast<std::size_t>(n)] = 1;
    EXPECT_EQ(marked_numbers(marks, 1, 33, 7), (std::vector<std::int32_t>{1, 12, 33}));  // 40 is past main_max
    EXPECT_EQ(marked_numbers(marks, 1, 49, 3), (std::vector<std::int32_t>{1, 12, 33}));
    EXPECT_EQ(marked_numbers(marks, 2, 49, 7), (std::vector<std::int32_t>{12, 33, 40}));
    EXPECT_TRUE(marked_numbers(marks, 41, 49, 7).empty());
}

TEST(ImportPredictionNumbers, OnlyTheRowsCountIsWritten) {
    test::use_fc3d_game();
    working_draw_data.Clear(false);
    working_draw_data.Append();
    working_draw_data.SetFieldValue(0, 2026001);
    EXPECT_EQ(import_prediction_numbers(std::vector<std::int32_t>{1, 2}), "选号区红号个数应为3个");
    EXPECT_EQ(import_prediction_numbers(std::vector<std::int32_t>{1, 2, 3, 4}), "选号区红号个数应为3个");
    EXPECT_EQ(working_draw_data.RecordCount(), 1);
    EXPECT_EQ(import_prediction_numbers(std::vector<std::int32_t>{0, 4, 9}), std::nullopt);
    ASSERT_EQ(working_draw_data.RecordCount(), 2);
    const draw_record& r = working_draw_data.Record(2);
    EXPECT_EQ(r.fields[0], 2111111111);
    EXPECT_EQ((std::vector<std::int32_t>{r.fields[1], r.fields[2], r.fields[3], r.fields[4], r.fields[5]}),
              (std::vector<std::int32_t>{0, 4, 9, 1, 2}));
}

}  // namespace
}  // namespace luvaro
