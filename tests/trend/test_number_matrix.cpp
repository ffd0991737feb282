// The number matrix page's rules on draws written by hand: arrangements, the
// dynamic orders, lit and empty lines, the page geometry, paging and picking,
// the matrix files, the filter pages' exports and the designer's .hls text.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "controls/more_charts.h"
#include "data/data_globals.h"
#include "support/fc3d_history.h"
#include "support/recording_canvas.h"
#include "trend/number_matrix.h"

namespace luvaro {
namespace {

class NumberMatrix : public ::testing::Test {
protected:
    void SetUp() override {
        test::use_fc3d_game();
        working_draw_data.Clear(false);
    }
    void TearDown() override { working_draw_data.Clear(false); }
    static void add(std::int32_t issue, std::vector<int> digits) {
        working_draw_data.Append();
        working_draw_data.SetFieldValue(0, issue);
        for (std::size_t p = 0; p < digits.size(); ++p)
            working_draw_data.SetFieldValue(static_cast<int>(p) + 1, digits[p]);
    }
    static std::vector<std::int32_t> head(const matrix_order& o, std::size_t n) {
        return {o.begin(), o.begin() + static_cast<std::ptrdiff_t>(n)};
    }
};

const std::array<bool, 11> none{};
std::array<bool, 11> boxes(std::initializer_list<int> on) {
    std::array<bool, 11> b{};
    for (int k : on) b[static_cast<std::size_t>(k - 1)] = true;
    return b;
}

TEST_F(NumberMatrix, RegularOrderAndTheCustomSizeCheck) {
    const matrix_order tail = regular_matrix_order(true);
    EXPECT_EQ(head(tail, 4), (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(tail[99], 99);
    EXPECT_EQ(regular_matrix_order(false)[0], 1);
    struct row {
        int cols, rows, want_cols;
        bool refused;
    };
    for (const row& r : {row{10, 10, 4, true}, row{9, 11, 9, false}, row{33, 3, 33, false}, row{33, 33, 1, true},
                         row{4, 25, 1, true}, row{1, 1, 1, false}}) {
        const custom_size s = check_custom_size(r.cols, r.rows);
        EXPECT_EQ(s.refused, r.refused) << r.cols << "x" << r.rows;
        EXPECT_EQ(s.shape.cols, r.want_cols) << r.cols << "x" << r.rows;
        EXPECT_EQ(s.shape.rows, r.rows);
    }
}

TEST_F(NumberMatrix, RandomOrderPermutesExactlyTheFirstCells) {
    for (std::uint64_t seed : {1u, 2u, 77u}) {
        std::mt19937_64 random(seed);
        const matrix_order o = random_matrix_order(12, true, random);
        std::vector<std::int32_t> first = head(o, 12);
        std::ranges::sort(first);
        std::vector<std::int32_t> want(12);
        std::iota(want.begin(), want.end(), 0);
        EXPECT_EQ(first, want);
        for (std::int32_t p = 12; p < 100; ++p) EXPECT_EQ(o[static_cast<std::size_t>(p)], p);
    }
    // A seeded generator gives the same order again, and some seed moves a cell.
    std::mt19937_64 a(5), b(5);
    EXPECT_EQ(random_matrix_order(12, true, a), random_matrix_order(12, true, b));
    bool moved = false;
    for (std::uint64_t seed = 1; seed < 5; ++seed) {
        std::mt19937_64 r(seed);
        moved = moved || random_matrix_order(12, true, r) != regular_matrix_order(true);
    }
    EXPECT_TRUE(moved);
}

TEST_F(NumberMatrix, ARepeatedDigitLightsOneCellAndALineIsEmptyOnlyWithNothingLit) {
    draw_record d;
    d.fields = {};
    d.fields[1] = 5;
    d.fields[2] = 5;
    d.fields[3] = 8;
    const number_flags lit = lit_numbers(d, 3, true);
    EXPECT_EQ(std::ranges::count(lit, true), 2);
    // 4 X 3 regular: 0 1 2 3 / 4 5 6 7 / 8 9 10 11
    const empty_lines e = empty_lines_of(regular_matrix_order(true), {4, 3}, lit);
    EXPECT_EQ(e.rows, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(e.cols, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(e.khkn(0), 1);
    EXPECT_EQ(e.khkn(1), 2);
    EXPECT_EQ(e.khkn(2), 3);
    // an empty cell (99) is never lit, even when 99 is flagged
    number_flags all{};
    all.fill(true);
    EXPECT_FALSE(cell_lit(all, 99));
    matrix_order holes = regular_matrix_order(true);
    holes[0] = holes[1] = holes[2] = holes[3] = 99;
    EXPECT_EQ(empty_lines_of(holes, {4, 3}, all).rows, (std::vector<bool>{true, false, false}));
}

TEST_F(NumberMatrix, GeometryFollowsTheSmallerFigureAndNeverDividesByZeroLines) {
    // 1000 / (4 x 10) = 25 is below 600 / (3 x 3) = 66: the width decides.
    const matrix_page_geometry g = matrix_geometry(1000, 600, {4, 3}, 30, 10);
    EXPECT_EQ(g.lines, 3);
    EXPECT_EQ(g.gap_x, 10);
    EXPECT_EQ(g.gap_y, 33);
    EXPECT_EQ(g.block_w, 90);
    EXPECT_EQ(g.cell, 22);
    EXPECT_EQ(g.block_h, 66);
    EXPECT_EQ(g.block(11).left, 0);
    EXPECT_EQ(g.block(11).top, 99);
    EXPECT_EQ(g.block(30).left, 900);
    EXPECT_EQ(g.block(30).top, 198);
    // 2000 / (2 x 5) = 200 is above 500 / (5 x 2) = 50: the height decides.
    const matrix_page_geometry h = matrix_geometry(2000, 500, {2, 5}, 10, 5);
    EXPECT_EQ(h.block_h, (500 - 110) / 2);
    EXPECT_EQ(h.cell, 195 / 5);
    EXPECT_EQ(h.block_w, 39 * 2);
    // fewer blocks a page than a line: one line; no block at all: one line too,
    // never a division by no lines
    for (const std::int32_t blocks : {2, 0}) {
        SCOPED_TRACE(blocks);
        const matrix_page_geometry one = matrix_geometry(1000, 600, {4, 3}, blocks, 10);
        EXPECT_EQ(one.lines, 1);
        EXPECT_EQ(one.gap_y, 100);
        // 1000 / (4 x 10) = 25 is below 600 / (3 x 1) = 200: the width decides
        EXPECT_EQ(one.block_w, 90);
        EXPECT_EQ(one.block_h, 66);
    }
}

TEST_F(NumberMatrix, APageEndsWithTheSelectionBlockAndNamesThePredictionRow) {
    add(2024001, {1, 2, 3});
    add(2024002, {5, 5, 8});
    add(prediction_issue, {0, 9, 9});
    working_draw_data.SetRecNo(2);
    number_flags picked{};
    picked[0] = picked[11] = picked[99] = true;
    const auto page = plan_matrix_page(1, 30, {4, 3}, {}, regular_matrix_order(true), true, picked);
    ASSERT_EQ(page.size(), 4u);
    EXPECT_EQ(page[0].caption, "2024001期");
    EXPECT_EQ(page[1].caption, "2024002期");
    EXPECT_EQ(page[2].caption, "预测区");
    EXPECT_EQ(page[3].caption, "选号区");
    EXPECT_EQ(page[3].record, 0);
    EXPECT_TRUE(page[2].lit[9] && page[2].lit[0]);
    EXPECT_TRUE(page[3].lit[0] && page[3].lit[11]);
    EXPECT_FALSE(page[3].lit[99]);
    EXPECT_EQ(working_draw_data.RecNo(), 2);
    // a page of two blocks from the first draw holds no selection block
    const auto two = plan_matrix_page(1, 2, {4, 3}, {}, regular_matrix_order(true), true, picked);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[1].record, 0);

    // painted: one red disc per lit cell, 10 and 11 never on one
    test::recording_canvas c(1000, 600);
    const matrix_page_geometry g = matrix_geometry(1000, 600, {4, 3}, 30, 10);
    const rect_i sel = paint_matrix_page(c, page, g, {4, 3}, true);
    EXPECT_EQ(sel.left, g.block(4).left);
    EXPECT_EQ(sel.right, g.block(4).right);
    const auto discs = c.shapes_of(test::shape_kind::ellipse);
    // 3 + 2 + 2 lit cells of the draws, 0 in the selection block: 11 is no
    // digit, its cell is empty
    ASSERT_EQ(discs.size(), 8u);
    const auto texts = c.texts();
    EXPECT_EQ(std::ranges::count(texts, std::string("选号区")), 1);
    EXPECT_EQ(std::ranges::count(texts, std::string("预测区")), 1);
    EXPECT_EQ(std::ranges::count(texts, std::string("10")), 0);
    EXPECT_EQ(std::ranges::count(texts, std::string("11")), 0);
}

// Only the game's numbers get a cell: the digits in tail mode (福彩3D and
// 双色球 alike), main_min..main_max otherwise; the rest of the matrix stays
// empty in every block, the selection block included, and is never picked.
TEST_F(NumberMatrix, CellsBeyondTheGamesNumbersStayEmpty) {
    constexpr std::int32_t e = matrix_no_number;
    matrix_order loaded = regular_matrix_order(true);
    loaded[0] = 45;  // a loaded arrangement may hold any number up to 98
    loaded[1] = 7;
    struct row {
        const char* name;
        bool ssq;
        bool tail;
        matrix_shape shape;
        matrix_order fixed;
        std::vector<std::int32_t> cells;
        std::int32_t picked_lit;  // of the picks 10, 11 and 34
        std::vector<std::string> absent;
    };
    const std::vector<row> cases = {
        {"福彩3D 4 X 3", false, true, {4, 3}, regular_matrix_order(true), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, e, e}, 0,
         {"10", "11"}},
        {"双色球 4 X 3", true, true, {4, 3}, regular_matrix_order(true), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, e, e}, 0,
         {"10", "11"}},
        {"福彩3D 4 X 3 loaded", false, true, {4, 3}, loaded, {e, 7, 2, 3, 4, 5, 6, 7, 8, 9, e, e}, 0,
         {"45", "10", "11"}},
        {"福彩3D whole numbers 4 X 3", false, false, {4, 3}, regular_matrix_order(false),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, e, e, e}, 0, {"10", "11", "12"}},
        {"双色球 whole numbers 6 X 6", true, false, {6, 6}, regular_matrix_order(false),
         {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
          19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, e,  e,  e},
         2, {"34", "35", "36"}},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.name);
        test::use_fc3d_game();
        if (c.ssq) test::use_ssq_zones();
        working_draw_data.Clear(false);
        if (c.ssq)
            add(2024001, {3, 10, 11, 21, 25, 33});
        else
            add(2024001, {1, 0, 9});
        number_flags picked{};
        picked[10] = picked[11] = picked[34] = true;
        const auto page = plan_matrix_page(1, 30, c.shape, {}, c.fixed, c.tail, picked);
        ASSERT_EQ(page.size(), 2u);
        for (const matrix_block& b : page) EXPECT_EQ(head(b.order, c.cells.size()), c.cells) << b.caption;
        const matrix_block& sel = page.back();
        ASSERT_EQ(sel.record, 0);
        std::int32_t lit = 0;
        for (std::size_t p = 0; p < c.cells.size(); ++p) lit += cell_lit(sel.lit, sel.order[p]) ? 1 : 0;
        EXPECT_EQ(lit, c.picked_lit);
        // painted without the numbers the game does not have; the last cell
        // of the selection block (empty in every case) picks nothing
        const matrix_page_geometry g = matrix_geometry(1000, 600, c.shape, 30, 10);
        test::recording_canvas canvas(1000, 600);
        const rect_i rect = paint_matrix_page(canvas, page, g, c.shape, c.tail);
        const auto last = matrix_position_at(
            rect, g.cell, c.shape,
            {rect.left + (c.shape.cols - 1) * g.cell + 1, rect.top + (c.shape.rows - 1) * g.cell + 1});
        ASSERT_TRUE(last.has_value());
        EXPECT_EQ(sel.order[static_cast<std::size_t>(*last - 1)], e);
        const auto texts = canvas.texts();
        for (const std::string& t : c.absent) EXPECT_EQ(std::ranges::count(texts, t), 0) << t;
    }
}

TEST_F(NumberMatrix, DynamicOrdersRankTheDrawsBeforeEachBlockWithoutGrowingTheHistory) {
    add(1, {1, 2, 3});
    add(2, {4, 5, 6});
    add(3, {1, 7, 7});
    working_draw_data.SetRecNo(1);
    const matrix_order fixed = regular_matrix_order(true);
    matrix_rule omission{true, false, true, 5};
    // before draw 3: 4 5 6 missing 0 draws, 1 2 3 one draw, the rest never seen (last)
    EXPECT_EQ(head(matrix_order_at(omission, fixed, true, 3), 11),
              (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 99}));
    // after the newest draw: 2 3 missing two draws, 4 5 6 one, 1 7 none, 0 8 9 never
    EXPECT_EQ(head(matrix_order_at(omission, fixed, true, 4), 10),
              (std::vector<std::int32_t>{2, 3, 4, 5, 6, 1, 7, 0, 8, 9}));
    omission.descending = false;
    EXPECT_EQ(head(matrix_order_at(omission, fixed, true, 4), 10),
              (std::vector<std::int32_t>{0, 8, 9, 1, 7, 4, 5, 6, 2, 3}));
    // by count over the two draws before the next period: 7 twice, then 1 4 5 6 once
    const matrix_rule count{true, true, true, 2};
    EXPECT_EQ(head(matrix_order_at(count, fixed, true, 4), 10),
              (std::vector<std::int32_t>{7, 1, 4, 5, 6, 0, 2, 3, 8, 9}));
    EXPECT_EQ(working_draw_data.RecordCount(), 3);
    EXPECT_EQ(working_draw_data.RecNo(), 1);
    // the page's blocks use them: draw 3's block, then the selection block
    const auto page = plan_matrix_page(3, 30, {4, 3}, count, fixed, true, {});
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[1].order[0], 7);
    EXPECT_EQ(page[0].order, matrix_order_at(count, fixed, true, 3));
    EXPECT_EQ(working_draw_data.RecordCount(), 3);
    // static: the stored order whatever the period
    EXPECT_EQ(matrix_order_at({}, fixed, true, 4), fixed);
}

TEST_F(NumberMatrix, PagingAndPicking) {
    EXPECT_EQ(matrix_show_first(100, 30), 72);  // 72..100 and 选号区
    EXPECT_EQ(matrix_show_first(10, 30), 1);
    EXPECT_EQ(matrix_page_forward(72, 30, 100), 99);   // past the newest: the last two draws
    EXPECT_EQ(matrix_page_forward(70, 30, 100), 100);  // exactly on the newest draw
    EXPECT_EQ(matrix_page_forward(1, 30, 100), 31);
    EXPECT_EQ(matrix_page_forward(1, 30, 1), 1);
    EXPECT_EQ(matrix_page_back(72, 30), 42);
    EXPECT_EQ(matrix_page_back(10, 30), 1);
    EXPECT_EQ(matrix_step_forward(100, 100), 100);
    EXPECT_EQ(matrix_step_forward(99, 100), 100);
    EXPECT_EQ(matrix_step_back(1), 1);

    const rect_i sel{100, 50, 188, 116};  // 4 X 3 of 22 pixels
    EXPECT_EQ(matrix_position_at(sel, 22, {4, 3}, {100, 50}), 1);
    EXPECT_EQ(matrix_position_at(sel, 22, {4, 3}, {130, 73}), 6);
    EXPECT_EQ(matrix_position_at(sel, 22, {4, 3}, {187, 115}), 12);
    EXPECT_EQ(matrix_position_at(sel, 22, {4, 3}, {188, 60}), std::nullopt);
    EXPECT_EQ(matrix_position_at(sel, 22, {4, 3}, {99, 60}), std::nullopt);
    EXPECT_EQ(matrix_position_at(sel, 22, {4, 3}, {120, 116}), std::nullopt);
}

TEST_F(NumberMatrix, WideMatrixFilesReadInReadingOrderAndBadOnesAreRefusedWithTheirLine) {
    std::string wide = "三十三\r\n33\r\n3\r\n";
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 33; ++c) wide += std::to_string((r * 33 + c) % 100) + " ";
        wide += "\r\n";
    }
    const auto m = parse_number_matrix(wide, matrix_wide_side_max);
    ASSERT_TRUE(m) << m.error();
    EXPECT_EQ(m->cols, 33);
    EXPECT_EQ(m->at(32, 2), 98);
    EXPECT_EQ(m->at(0, 1), 33);
    EXPECT_FALSE(parse_number_matrix(wide));  // 更多图表 keeps its 10 x 10
    std::string hundred = "满\r\n10\r\n10\r\n";
    for (int k = 0; k < 100; ++k) hundred += std::to_string(k) + (k % 10 == 9 ? " \r\n" : " ");
    EXPECT_TRUE(parse_number_matrix(hundred, matrix_wide_side_max));
    for (const char* bad : {"x\r\n34\r\n1\r\n1 \r\n", "x\r\n11\r\n10\r\n1 \r\n", "x\r\n0\r\n3\r\n"}) {
        EXPECT_FALSE(parse_number_matrix(bad, matrix_wide_side_max)) << bad;
    }
    const auto z = parse_number_matrix("x\r\n2\r\n2\r\n1 2 \r\n3 z \r\n", matrix_wide_side_max);
    ASSERT_FALSE(z);
    EXPECT_NE(z.error().find("第5行"), std::string::npos) << z.error();

    // a 2 X 5 file fills positions 1..10 in reading order; the rest stays
    const auto five = parse_number_matrix("反\r\n2\r\n5\r\n9 8 \r\n7 6 \r\n5 4 \r\n3 2 \r\n1 0 \r\n",
                                          matrix_wide_side_max);
    ASSERT_TRUE(five);
    const matrix_order o = order_of_matrix(*five, regular_matrix_order(true));
    EXPECT_EQ(head(o, 11), (std::vector<std::int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10}));
    // 保存行列式 writes plain numbers, 设置行列式 two digits with 99 for 空
    matrix_order seven = regular_matrix_order(true);
    seven[1] = 99;
    EXPECT_EQ(format_number_matrix(matrix_of_order("名", {2, 2}, seven), false), "名\r\n2\r\n2\r\n0 99 \r\n2 3 \r\n");
    EXPECT_EQ(format_number_matrix(matrix_of_order("名", {2, 2}, seven), true), "名\r\n2\r\n2\r\n00 99 \r\n02 03 \r\n");
    const auto back = parse_number_matrix(format_number_matrix(matrix_of_order("名", {2, 2}, seven), true),
                                          matrix_wide_side_max);
    ASSERT_TRUE(back);
    EXPECT_EQ(head(order_of_matrix(*back, regular_matrix_order(true)), 4), (std::vector<std::int32_t>{0, 99, 2, 3}));
}

TEST_F(NumberMatrix, FilterPageOneChoosesCellsCountsHitsAndWritesItsLine) {
    const matrix_order regular = regular_matrix_order(true);
    // row 3 of 4 X 3: 8 9 10 11; only 8 and 9 are digits
    const auto row3 = chosen_cell_numbers(regular, {4, 3}, boxes({3}), none);
    EXPECT_EQ(row3, (std::vector<std::int32_t>{8, 9, 10, 11}));
    EXPECT_EQ(chosen_digits(row3), (std::vector<std::uint8_t>{8, 9}));
    // row 1 and column 1 share the cell 0: listed once
    EXPECT_EQ(chosen_cell_numbers(regular, {4, 3}, boxes({1}), boxes({1})),
              (std::vector<std::int32_t>{0, 1, 2, 3, 4, 8}));
    // a box past the matrix does not count; a 33-wide matrix reads boxes 1..11 only
    EXPECT_TRUE(chosen_cell_numbers(regular, {4, 3}, boxes({4, 11}), boxes({5})).empty());
    EXPECT_EQ(chosen_cell_numbers(regular, {33, 3}, none, boxes({11})), (std::vector<std::int32_t>{10, 43, 76}));

    EXPECT_EQ(allowed_hit_counts("1", 3), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(allowed_hit_counts("1 2 4", 3), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(allowed_hit_counts("12", 3), (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(allowed_hit_counts("", 3).empty());

    const std::vector<std::uint8_t> d89{8, 9};
    const std::vector<std::int32_t> one{1};
    EXPECT_EQ(matrix_tail_line(d89, one, false, true), "尾号组: 8  9  ;出现个数: 1  (相同尾数仅计算一次)");
    EXPECT_EQ(matrix_tail_line(d89, one, true, false), "尾号组: 8  9  ;出现个数: 1  容错");

    const std::vector<std::uint8_t> d58{5, 8};
    const std::vector<std::int32_t> draw558{5, 5, 8};
    EXPECT_EQ(chosen_hit_value(draw558, d58, true), 2);
    EXPECT_EQ(chosen_hit_value(draw558, d58, false), 3);
    EXPECT_EQ(chosen_hit_value(std::vector<std::int32_t>{15, 25, 1}, d58, false), 2);

    EXPECT_EQ(matrix_hit_title(boxes({3}), none, 3, 4, true),
              "行：3, 列： 的开奖尾号(重复号仅计算一次)出现个数走势图(过滤助手)");
    EXPECT_EQ(matrix_hit_title(boxes({1, 5}), boxes({2}), 3, 4, false), "行：1, 列：2, 的开奖尾号出现个数走势图(过滤助手)");
}

TEST_F(NumberMatrix, FilterPagesTwoAndThreeBuildTheirFormulaAndCaption) {
    matrix_export e;
    e.shape = {2, 5};
    e.order = regular_matrix_order(true);
    e.dynamic_text = "按出现次数排序";
    e.direction_text = "降序";
    EXPECT_EQ(matrix_formula(e), "e_hns_khkn_extend(0,2,5,1,0,1,2,3,4,5,6,7,8,9)");
    EXPECT_EQ(matrix_caption(e), "2列Ｘ5行（0,1,2,3,4,5,6,...）尾的空行个数");
    e.rule = {true, true, true, 5};
    EXPECT_EQ(matrix_formula(e), "e_hns_khkn_dynamic(0,2,5,1,1,1,5)");
    EXPECT_EQ(matrix_caption(e), "2列Ｘ5行（按出现次数排序 5期 降序）尾的空行个数");
    e.rule = {true, false, false, 5};
    e.dynamic_text = "按遗漏排序";
    e.direction_text = "升序";
    EXPECT_EQ(matrix_formula(e), "e_hns_khkn_dynamic(0,2,5,1,0,0)");
    EXPECT_EQ(matrix_caption(e), "2列Ｘ5行（按遗漏排序 升序）尾的空行个数");
    e.measure = matrix_measure::hit_pattern;
    e.kind = 1;
    EXPECT_EQ(matrix_formula(e), "e_hns_zhxt_dynamic(1,2,5,1,0,0)");
    EXPECT_EQ(matrix_caption(e), "2列Ｘ5行（按遗漏排序 升序）尾的列组合形态");
    e.rule = {};
    e.kind = 2;
    e.measure = matrix_measure::empty_lines;
    e.order[1] = 7;
    EXPECT_EQ(matrix_formula(e), "e_hns_khkn_extend(2,2,5,1,0,7,2,3,4,5,6,7,8,9)");
    EXPECT_EQ(matrix_caption(e), "2列Ｘ5行（0,7,2,3,4,5,6,...）尾的空行+空列个数");
}

TEST_F(NumberMatrix, LayoutFilesHoldFourLinesOfTwoDigitEntries) {
    std::vector<std::int32_t> picks(35);
    for (int i = 0; i < 35; ++i) picks[static_cast<std::size_t>(i)] = 35 - i;
    picks[0] = 7;
    picks[1] = 12;
    const std::string text = layout_file_text(picks, {5, 7});
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t e; (e = text.find("\r\n", start)) != std::string::npos; start = e + 2)
        lines.push_back(text.substr(start, e - start));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(start, text.size());
    EXPECT_EQ(lines[0], "07  12  33  32  31  30  29  28  27  26  ");
    EXPECT_EQ(lines[3], "05  04  03  02  01  ");
    std::vector<std::int32_t> thirty_six(36, 40);
    const std::string six = layout_file_text(thirty_six, {6, 6});
    EXPECT_EQ(six.substr(six.rfind("\r\n", six.size() - 3) + 2), "40  40  40  40  40  40  \r\n");
}

// The captions of one line of blocks, left to right: where each starts and
// how wide it is in the canvas's measure at the size it was drawn in.
struct caption_span {
    std::string text;
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t size = 0;
};
std::vector<caption_span> caption_spans(const test::recording_canvas& c, std::int32_t y) {
    std::vector<caption_span> out;
    raster_canvas measure(10, 10);
    for (const test::text_call& t : *c.log) {
        if (t.y != y) continue;
        measure.font.size = t.size;
        out.push_back({t.text, t.x, t.x + measure.text_width(t.text), t.size});
    }
    return out;
}

TEST_F(NumberMatrix, CaptionsOfNarrowBlocksAreShortenedUntilNeighboursLeaveAGap) {
    // 2026165 .. 2026193: 29 draws and the selection block, ten to a line
    for (std::int32_t issue = 2026165; issue <= 2026193; ++issue) add(issue, {1, 2, 3});
    const auto page = plan_matrix_page(1, 30, {2, 5}, {}, regular_matrix_order(true), true, {});
    ASSERT_EQ(page.size(), 30u);

    // 500 pixels for ten blocks of 2 x 5: blocks 40 wide, 10 apart, so the
    // 54 pixels of "2026193期" at size 9 would run into the next caption
    {
        test::recording_canvas c(500, 700);
        const matrix_page_geometry g = matrix_geometry(500, 700, {2, 5}, 30, 10);
        ASSERT_EQ(g.block_w, 40);
        ASSERT_EQ(g.gap_x, 10);
        paint_matrix_page(c, page, g, {2, 5}, true);
        for (std::int32_t line = 1; line <= 3; ++line) {
            const std::vector<caption_span> spans = caption_spans(c, g.block(10 * line).bottom + 10);
            ASSERT_EQ(spans.size(), 10u) << line;
            for (std::size_t k = 0; k + 1 < spans.size(); ++k)
                EXPECT_LT(spans[k].right, spans[k + 1].left) << spans[k].text << " " << spans[k + 1].text;
            EXPECT_GE(spans.front().left, 0);
        }
        // the issue without its year, at the page's size; the selection block whole
        const std::vector<caption_span> first = caption_spans(c, g.block(1).bottom + 10);
        EXPECT_EQ(first.front().text, "165期");
        EXPECT_EQ(first.front().size, 9);
        const std::vector<caption_span> last = caption_spans(c, g.block(30).bottom + 10);
        EXPECT_EQ(last[8].text, "193期");
        EXPECT_EQ(last[9].text, "选号区");
    }
    // with room to spare the captions stay whole
    {
        test::recording_canvas c(1400, 700);
        const matrix_page_geometry g = matrix_geometry(1400, 700, {2, 5}, 30, 10);
        paint_matrix_page(c, page, g, {2, 5}, true);
        const std::vector<caption_span> spans = caption_spans(c, g.block(1).bottom + 10);
        ASSERT_EQ(spans.size(), 10u);
        EXPECT_EQ(spans.front().text, "2026165期");
        EXPECT_EQ(spans.front().size, 9);
    }
}

TEST(MatrixCaption, TheWholeCaptionShrinksBeforeTheYearIsDropped) {
    raster_canvas c(10, 10);
    c.font.size = 12;
    // raster widths: size 9 is 12 pixels high, a digit 6 wide, 期 12
    struct row {
        std::string caption;
        std::int32_t room;
        std::string text;
        std::int32_t size;
    };
    const std::vector<row> rows = {
        {"2026193期", 54, "2026193期", 9},  // fits exactly
        {"2026193期", 53, "2026193期", 8},  // 7 x 6 + 11
        {"2026193期", 45, "2026193期", 7},  // 7 x 5 + 10
        {"2026193期", 44, "193期", 9},      // 3 x 6 + 12
        {"2026193期", 24, "193", 9},        // "193期" at 7 is 25
        {"2026193期", 10, "193", 7},        // nothing fits: the smallest form
        {"选号区", 30, "选号区", 7},
        {"预测区", 10, "预测区", 7},
        {"193期", 20, "193期", 7},          // not an issue with a year: kept
    };
    for (const row& r : rows) {
        const fitted_caption f = fit_matrix_caption(c, r.caption, r.room);
        EXPECT_EQ(f.text, r.text) << r.caption << " in " << r.room;
        EXPECT_EQ(f.size, r.size) << r.caption << " in " << r.room;
    }
    EXPECT_EQ(c.font.size, 12);
}

}  // namespace
}  // namespace luvaro
