// The painting of the dan and kill grids and the line a row click lists, on
// small hand-made grids laid out as the backtests lay them out: backgrounds
// per panel, the colours of the fixed columns, the red items of every list
// form, and the click lines with their ranges and mark tables.
#include <gtest/gtest.h>

#include <cmath>

#include <initializer_list>
#include <string>
#include <vector>

#include "controls/text_contrast.h"
#include "dankill/dankill_paint.h"
#include "support/fc3d_history.h"
#include "support/recording_canvas.h"

namespace luvaro {
namespace {

using test::recording_canvas;
using test::shape_kind;

const rect_i cell_rect{100, 20, 180, 40};

// A grid of the given rows, every row given whole.
grid_model make_grid(std::initializer_list<std::vector<std::string>> rows) {
    grid_model g;
    g.reset(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()));
    int r = 0;
    for (const auto& row : rows) {
        for (int c = 0; c < g.cols; ++c) g.at(r, c) = row[static_cast<std::size_t>(c)];
        ++r;
    }
    return g;
}

// hmsh with two formulas: 序号 期号 开奖号 f1 f2 | 杀号列表 杀错个数 three more.
grid_model hmsh_grid() {
    return make_grid({
        {"序号", "期号", "开奖号", "公式1", "公式2", "杀号列表", "杀错的公式个数", "a", "b", "c"},
        {"1", "2024001", "158", "3    正确", "4    正确", "3 4", "0", "", "", ""},
        {"2", "2024002", "158", "5", "3    正确", "0 1 2 5", "1", "1", "", ""},
        {"3", "预测期", "", "1", "2", "1 2", "", "", "", ""},
        {"序号", "期号", "开奖号", "公式1", "公式2", "杀号列表", "杀错的公式个数", "a", "b", "c"},
        {"", "正确率(%)", "", "100", "50", "", "", "", "", ""},
    });
}

colour_t fill_of(const recording_canvas& c);

// The red the grids mark drawn numbers in: the drawn number of an hmsh row.
colour_t drawn_red();

colour_t fill_of(const recording_canvas& c) {
    colour_t last = colour_invalid;
    for (const auto& s : *c.shapes)
        if (s.kind == shape_kind::fill) last = s.brush.colour;
    return last;
}

struct painted {
    colour_t back = colour_invalid;
    std::vector<test::text_call> texts;
};

painted paint(panel_kind p, const grid_model& g, int row, int col, bool pair_mode = false) {
    recording_canvas c(400, 100);
    paint_dankill_cell(c, cell_rect, p, g, row, col, pair_mode);
    return {fill_of(c), *c.log};
}

colour_t drawn_red() { return paint(panel_kind::hmsh, hmsh_grid(), 2, 2).texts.at(0).colour; }

// Every text of every cell reads on its cell: 4.5:1 at least, on white, on
// the green of an all-right row and on the header and accuracy rows, in
// every panel the grid is painted as.
TEST(DankillPaint, EveryTextReadsOnItsCell) {
    auto g = hmsh_grid();
    g.at(2, 3) = "0    无效";
    for (panel_kind p : {panel_kind::hmsh, panel_kind::hmtd, panel_kind::lmsh, panel_kind::fqtd, panel_kind::hmsw,
                         panel_kind::selfsh, panel_kind::xtjs, panel_kind::ddtj})
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.cols; ++col) {
                const painted cell = paint(p, g, row, col);
                for (const test::text_call& t : cell.texts)
                    EXPECT_GE(contrast_ratio(argb_of(t.colour), argb_of(cell.back)), least_text_contrast)
                        << "panel " << static_cast<int>(p) << " cell " << row << "," << col << " \"" << t.text
                        << "\" in " << t.colour << " on " << cell.back;
            }
}

TEST(DankillPaint, AllRightRowIsGreenAcrossInHmshAndOnlyRightCellsInHmtd) {
    const auto g = hmsh_grid();
    for (int col = 0; col < g.cols; ++col) {
        EXPECT_EQ(paint(panel_kind::hmsh, g, 1, col).back, rgb(139, 248, 145)) << col;
        EXPECT_EQ(paint(panel_kind::hmsh, g, 2, col).back, colour_white) << col;
    }
    // The same cells read as hmtd: no count column, right formula cells green.
    EXPECT_EQ(paint(panel_kind::hmtd, g, 1, 0).back, colour_white);
    EXPECT_EQ(paint(panel_kind::hmtd, g, 1, 3).back, rgb(139, 248, 145));
    EXPECT_EQ(paint(panel_kind::hmtd, g, 2, 3).back, colour_white);
    EXPECT_EQ(paint(panel_kind::hmtd, g, 2, 4).back, rgb(139, 248, 145));
    EXPECT_EQ(paint(panel_kind::hmtd, g, 1, 6).back, colour_white);
    // Texts keep the row's background: no white box behind them on a green row.
    recording_canvas c(400, 100);
    paint_dankill_cell(c, cell_rect, panel_kind::hmsh, g, 1, 3, false);
    int white = 0;
    for (int y = cell_rect.top; y < cell_rect.bottom; ++y)
        for (int x = cell_rect.left; x < cell_rect.right; ++x) white += c.pixel(x, y) == colour_white ? 1 : 0;
    EXPECT_EQ(white, 0);
}

TEST(DankillPaint, HeaderAndAccuracyRowsAndFixedColumnColours) {
    const auto g = hmsh_grid();
    for (int row : {0, 4}) {
        const auto h = paint(panel_kind::hmsh, g, row, 2);
        EXPECT_EQ(h.back, rgb(251, 183, 166));
        ASSERT_EQ(h.texts.size(), 1U);
        EXPECT_EQ(h.texts[0].colour, colour_black);
        EXPECT_EQ(h.texts[0].y, 24);
    }
    EXPECT_EQ(paint(panel_kind::hmsh, g, 5, 3).back, rgb(255, 162, 255));
    EXPECT_EQ(paint(panel_kind::hmsh, g, 2, 0).texts.at(0).colour, rgb(0, 0, 255));
    // the issue violet, the drawn red and the value brown (their contrast below)
    const colour_t violet = paint(panel_kind::hmsh, g, 2, 1).texts.at(0).colour;
    EXPECT_GT(blue_of(violet), green_of(violet));
    EXPECT_GT(red_of(violet), green_of(violet));
    const colour_t drawn = paint(panel_kind::hmsh, g, 2, 2).texts.at(0).colour;
    EXPECT_TRUE(red_of(drawn) > 150 && green_of(drawn) == 0 && blue_of(drawn) == 0) << drawn;
    EXPECT_NE(paint(panel_kind::hmsh, g, 2, 3).texts.at(0).colour, drawn);
    EXPECT_EQ(paint(panel_kind::hmsh, g, 2, 4).texts.at(0).colour, rgb(13, 4, 172));
    // a value that is no number of the game, neither right nor wrong: grey,
    // and dark enough to read on the white cell (contrast at least 4.5:1,
    // the usual least for text)
    auto unjudged = g;
    unjudged.at(2, 3) = "0    无效";
    const auto grey = paint(panel_kind::hmsh, unjudged, 2, 3);
    const colour_t ink = grey.texts.at(0).colour;
    EXPECT_TRUE(red_of(ink) == green_of(ink) && green_of(ink) == blue_of(ink)) << ink;
    EXPECT_NE(ink, colour_black);
    EXPECT_EQ(grey.back, colour_white);
    EXPECT_GE(contrast_ratio(argb_of(grey.back), argb_of(ink)), least_text_contrast);
    EXPECT_EQ(paint(panel_kind::xtjs, g, 2, 2).texts.at(0).colour, rgb(0, 96, 96));
    EXPECT_EQ(paint(panel_kind::xtjs, g, 2, 3).texts.at(0).colour, drawn_red());
    // Whole-cell texts are centred.
    recording_canvas c(400, 100);
    const auto t = paint(panel_kind::hmsh, g, 2, 0).texts.at(0);
    EXPECT_EQ(t.x, 100 + (80 - c.text_width("2")) / 2);
}

TEST(DankillPaint, HmshListItemsRedWhenDrawnAndNeverInTheForecastRow) {
    const auto g = hmsh_grid();
    recording_canvas c(400, 100);
    const int w = c.text_width("01");
    const auto row2 = paint(panel_kind::hmsh, g, 2, 5).texts;
    ASSERT_EQ(row2.size(), 4U);
    const std::vector<std::string> items{"0", "1", "2", "5"};
    const std::vector<colour_t> colours{colour_black, drawn_red(), colour_black, drawn_red()};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(row2[i].text, items[i]);
        EXPECT_EQ(row2[i].colour, colours[i]) << i;
        EXPECT_EQ(row2[i].x, 102 + static_cast<int>(i) * w);
    }
    for (const auto& t : paint(panel_kind::hmsh, g, 3, 5).texts) EXPECT_EQ(t.colour, colour_black) << t.text;
    // hmsw starts one pixel further left.
    EXPECT_EQ(paint(panel_kind::hmsw, g, 2, 5).texts.at(0).x, 101);
}

TEST(DankillPaint, LmshTwoCharacterItems) {
    // lmsh: list column ColCount-3, count column ColCount-2.
    auto g = make_grid({
        {"序号", "期号", "副区号码", "公式1", "杀号列表", "杀错", "x"},
        {"1", "2024001", "03 11", "7", "03 07 11", "1", ""},
        {"2", "预测期", "", "7", "07", "", ""},
        {"序号", "期号", "副区号码", "公式1", "杀号列表", "杀错", "x"},
        {"", "正确率(%)", "", "0", "", "", ""},
    });
    const auto t = paint(panel_kind::lmsh, g, 1, 4).texts;
    ASSERT_EQ(t.size(), 3U);
    EXPECT_EQ(t[0].text, "03");
    EXPECT_EQ(t[0].colour, drawn_red());
    EXPECT_EQ(t[1].colour, colour_black);
    EXPECT_EQ(t[2].text, "11");
    EXPECT_EQ(t[2].colour, drawn_red());
    recording_canvas c(400, 100);
    EXPECT_EQ(t[2].x, 102 + 2 * c.text_width("012"));
}

// Numbers of one and two digits stand item by item, one slot each; where the
// draw is written apart, an item is red when it equals a drawn number.
TEST(DankillPaint, TwoDigitItemsArePaintedWholeAndRedByTheDrawnNumbers) {
    struct list_case {
        panel_kind p;
        const char* drawn;
        const char* list;
        std::vector<std::string> items;
        std::vector<bool> red;
    };
    const std::vector<list_case> cases{
        {panel_kind::hmsh, "04 06 14 21 22 33", " 5 12 33", {"5", "12", "33"}, {false, false, true}},
        {panel_kind::hmsh, "04 06 14 21 22 33", " 1 4 6 14", {"1", "4", "6", "14"}, {false, true, true, true}},
        {panel_kind::hmtd, "04 06 14 21 22 33", "3 6 8 10 14 15 ", {"3", "6", "8", "10", "14", "15"},
         {false, true, false, false, true, false}},
        {panel_kind::lmsh, "11 ", "2 5 6 11 13 16", {"2", "5", "6", "11", "13", "16"},
         {false, false, false, true, false, false}},
        {panel_kind::fqtd, "1 ", " 1 11", {"1", "11"}, {true, false}},
    };
    recording_canvas c(400, 100);
    const int slot = c.text_width("012");
    for (const list_case& lc : cases) {
        SCOPED_TRACE(lc.list);
        // The list stands 3 columns from the right in lmsh, 5 in the others.
        const bool lmsh = lc.p == panel_kind::lmsh;
        grid_model g;
        g.reset(5, lmsh ? 7 : 10);
        const int list = lmsh ? 4 : 5;
        g.at(1, 2) = lc.drawn;
        g.at(1, list) = lc.list;
        const auto t = paint(lc.p, g, 1, list).texts;
        ASSERT_EQ(t.size(), lc.items.size());
        for (std::size_t i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i].text, lc.items[i]);
            EXPECT_EQ(t[i].colour, lc.red[i] ? drawn_red() : colour_black) << lc.items[i];
            EXPECT_EQ(t[i].x, 102 + static_cast<int>(i) * slot) << lc.items[i];
        }
    }
}

// The list column holds k items of three characters' width, and more where a
// row's list as painted is wider; 形态 the shape's values at width("奇奇奇").
TEST(DankillPaint, TheListColumnFitsItsItems) {
    const auto width = [](std::string_view t) { return 8 * static_cast<int>(t.size()); };  // 8 pixels a byte
    grid_model g = hmsh_grid();  // k = 2, list column 5, header "杀号列表" (12 bytes)
    std::vector<int> w = dankill_column_widths(panel_kind::hmsh, g, 2, "", 0, 0, width);
    ASSERT_EQ(w.size(), 10U);
    EXPECT_EQ(w[5], 12 * 8 + 20);  // the header beats 2 x 24 + 20
    g.at(5, 5) = "";
    for (int r : {0, g.rows - 2}) g.at(r, 5) = "杀";
    EXPECT_EQ(dankill_column_widths(panel_kind::hmsh, g, 2, "", 0, 0, width)[5], 2 * 24 + 20);
    // Fifteen items of up to two digits: the last at 2 + 14 slots of "000", then "15" and a margin.
    g.at(2, 5) = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15";
    EXPECT_EQ(dankill_column_widths(panel_kind::hmsh, g, 2, "", 0, 0, width)[5], 2 + 14 * 24 + 16 + 4);
    // Ten formulas: ten slots.
    grid_model ten;
    ten.reset(5, 18);
    EXPECT_EQ(dankill_column_widths(panel_kind::hmsh, ten, 10, "", 0, 0, width)[13], 10 * 24 + 20);
    // The shape panel: values 0..7 at width("奇奇奇") (9 bytes) plus 6.
    grid_model shape;
    shape.reset(5, 10);
    EXPECT_EQ(dankill_column_widths(panel_kind::xtjs, shape, 3, "单选奇偶", 0, 7, width)[7], 8 * 72 + 6);
}

TEST(DankillPaint, SelfshRightAlignedItemsAndNoListWithoutAValue) {
    auto g = make_grid({
        {"序号", "期号", "开奖号", "指标值", "公式1", "杀号列表", "杀错", "x"},
        {"1", "2024001", "123", "7", "7", "  5   7  12", "1", ""},
        {"2", "预测期", "", " ", "5", "  5", "", ""},
        {"序号", "期号", "开奖号", "指标值", "公式1", "杀号列表", "杀错", "x"},
        {"", "正确率(%)", "", "", "0", "", "", ""},
    });
    const auto t = paint(panel_kind::selfsh, g, 1, 5).texts;
    ASSERT_EQ(t.size(), 3U);
    EXPECT_EQ(t[0].text, "  5");
    EXPECT_EQ(t[0].colour, colour_black);
    EXPECT_EQ(t[1].text, "  7");
    EXPECT_EQ(t[1].colour, drawn_red());
    EXPECT_EQ(t[2].text, " 12");
    EXPECT_EQ(t[2].colour, colour_black);
    EXPECT_TRUE(paint(panel_kind::selfsh, g, 2, 5).texts.empty());
}

TEST(DankillPaint, XtjsItemsEqualToTheValueOrHoldingThePairInPairMode) {
    test::use_fc3d_game();  // three positions: pairs are read in 123
    auto g = make_grid({
        {"序号", "期号", "开奖号", "形态", "公式1", "杀号列表", "杀错", "x"},
        {"1", "2024001", "123", "大", "小", "小 大 中", "1", ""},
        {"2", "2024002", "123", "1", "45", "13 45", "1", ""},
        {"3", "预测期", "", "", "1", "1", "", ""},
        {"序号", "期号", "开奖号", "形态", "公式1", "杀号列表", "杀错", "x"},
        {"", "正确率(%)", "", "", "0", "", "", ""},
    });
    const auto t = paint(panel_kind::xtjs, g, 1, 5).texts;
    ASSERT_EQ(t.size(), 3U);
    EXPECT_EQ(t[1].text, "大  ");
    EXPECT_EQ(t[0].colour, colour_black);
    EXPECT_EQ(t[1].colour, drawn_red());
    EXPECT_EQ(t[2].colour, colour_black);
    recording_canvas c(400, 100);
    EXPECT_EQ(t[1].x, 102 + c.text_width("小  "));
    // 13 is held by 123 at two positions, 45 is not: red only in pair mode.
    const auto plain = paint(panel_kind::xtjs, g, 2, 5, false).texts;
    const auto pairs = paint(panel_kind::xtjs, g, 2, 5, true).texts;
    ASSERT_EQ(pairs.size(), 2U);
    EXPECT_EQ(plain[0].colour, colour_black);
    EXPECT_EQ(pairs[0].colour, drawn_red());
    EXPECT_EQ(pairs[1].colour, colour_black);
    // The formula cells of xtjs are red.
    EXPECT_EQ(paint(panel_kind::xtjs, g, 2, 4).texts.at(0).colour, drawn_red());
}

TEST(DankillPaint, DdtjRowsByColumnThree) {
    auto g = make_grid({
        {"序号", "期号", "开奖号", "是否中奖", "公式1"},
        {"1", "2024001", "123", "是", "5    正确"},
        {"2", "2024002", "124", "否", "6"},
        {"3", "2024003", "122", "组三除外", "7"},
        {"4", "预测期", "", "", "8"},
        {"序号", "期号", "开奖号", "是否中奖", "公式1"},
        {"", "正确率(%)", "", "", "33.3"},
    });
    struct row_case { int row; colour_t back; };
    for (auto rc : {row_case{1, rgb(139, 248, 145)}, row_case{2, colour_white}, row_case{3, rgb(214, 234, 235)},
                    row_case{4, colour_white}})
        for (int col = 0; col < g.cols; ++col) EXPECT_EQ(paint(panel_kind::ddtj, g, rc.row, col).back, rc.back);
    // the value brown of an hmsh value cell (its contrast is held above)
    EXPECT_EQ(paint(panel_kind::ddtj, g, 1, 3).texts.at(0).colour, paint(panel_kind::hmsh, hmsh_grid(), 2, 3).texts.at(0).colour);
    EXPECT_EQ(paint(panel_kind::ddtj, g, 1, 4).texts.at(0).colour, rgb(13, 4, 172));
}

TEST(DankillRowLine, ListsTheRowsValuesInRangeAscending) {
    const auto g = hmsh_grid();
    // Row 1: "3    正确", "4    正确"; row 2: 5 and 3.
    EXPECT_EQ(dankill_row_line(panel_kind::hmsh, g, 1, 2, 0, 9, 3), "3 4 ");
    EXPECT_EQ(dankill_row_line(panel_kind::hmsh, g, 2, 2, 0, 9, 3), "3 5 ");
    // Only the first n formulas count; values outside the range are left out.
    EXPECT_EQ(dankill_row_line(panel_kind::hmsh, g, 2, 1, 0, 9, 3), "5 ");
    EXPECT_EQ(dankill_row_line(panel_kind::hmsh, g, 2, 2, 4, 9, 3), "5 ");
    EXPECT_EQ(dankill_row_line(panel_kind::lmsh, g, 2, 2, 1, 16, 3), "3  5  ");
    // The header and the rows below the forecast row list nothing.
    EXPECT_EQ(dankill_row_line(panel_kind::hmsh, g, 0, 2, 0, 9, 3), "");
    EXPECT_EQ(dankill_row_line(panel_kind::hmsh, g, 4, 2, 0, 9, 3), "");
    EXPECT_EQ(dankill_row_line(panel_kind::hmsh, g, 3, 2, 0, 9, 3), "1 2 ");
    // An empty cell in column 4 (the accuracy row here has "50"; blank it).
    auto blank = g;
    blank.at(5, 4).clear();
    EXPECT_EQ(dankill_row_line(panel_kind::hmsh, blank, 5, 2, 0, 9, 3), std::nullopt);
    EXPECT_EQ(dankill_row_line(panel_kind::hmsh, g, 9, 2, 0, 9, 3), std::nullopt);
}

TEST(DankillRowLine, DdtjPadsAndJoinsAndTailsStopAtTheirTable) {
    auto g = make_grid({
        {"序号", "期号", "开奖号", "是否中奖", "公式1", "公式2", "公式3"},
        {"1", "预测期", "", "", "12", "5", "12"},
        {"序号", "期号", "开奖号", "是否中奖", "公式1", "公式2", "公式3"},
        {"", "正确率(%)", "", "", "0", "0", "0"},
    });
    EXPECT_EQ(dankill_row_line(panel_kind::ddtj, g, 1, 3, 0, 999, 3), "005,012");
    EXPECT_EQ(dankill_row_line(panel_kind::ddtj, g, 0, 3, 0, 999, 3), "");
    // hmsw reads from column 3 and marks only 0..9 even in a wider range:
    // 12 is left out, 5 is listed.
    EXPECT_EQ(dankill_row_line(panel_kind::hmsw, g, 1, 2, 0, 99, 3), "");
    EXPECT_EQ(dankill_row_line(panel_kind::hmsw, g, 1, 3, 0, 99, 3), "5  ");
    EXPECT_EQ(dankill_row_line(panel_kind::selfsh, g, 1, 3, 0, 999, 3), "5  12  ");
}

TEST(DankillRowLine, XtjsListsTheRowsKillList) {
    auto g = make_grid({
        {"序号", "期号", "开奖号", "形态", "公式1", "公式2", "杀号列表", "杀错", "x"},
        {"1", "2024001", "123", "大", "小", "中", "  小 中 ", "1", ""},
        {"序号", "期号", "开奖号", "形态", "公式1", "公式2", "杀号列表", "杀错", "x"},
        {"", "正确率(%)", "", "", "0", "0", "", "", ""},
    });
    EXPECT_EQ(dankill_row_line(panel_kind::xtjs, g, 1, 2, 0, 0, 3), "小 中");
}

}  // namespace
}  // namespace luvaro
