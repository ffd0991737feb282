// The self-drawn grid on an in-memory image: rows that fit, highlight, merged
// cells, link lines, the two copies of Paint and the hit test that mirrors
// them.
#include <gtest/gtest.h>

#include "controls/raster_canvas.h"
#include "controls/s_grid.h"
#include "platform/errors.h"
#include "support/recording_canvas.h"
#include "shell/shell_globals.h"

namespace luvaro {
namespace {

TEST(t_s_grid, CreateGivesSpareCellsPerColumnOneFixedRowAndColumnAndTheColourSets) {
    t_s_grid g(92, 40);
    EXPECT_NO_THROW(g.spare_row(91));
    EXPECT_THROW(g.spare_row(92), range_error);
    EXPECT_THROW(g.cells(0, 40), range_error);
    EXPECT_THROW(t_s_grid(301, 1), range_error);
    EXPECT_EQ(g.fixed_rows, 1);
    EXPECT_EQ(g.fixed_cols, 1);
    EXPECT_EQ(g.colour_sets[0].count, 10);
    EXPECT_EQ(g.colour_sets[1].colours[5], g.colour_sets[1].colours[0]);
    EXPECT_EQ(g.cells(3, 3).width, 0);
    EXPECT_EQ(g.cells(3, 3).height, 20);
}

TEST(t_s_grid, SetClientRectCountsTheDataRowsThatFitAndNeverMoreThanAllocated) {
    struct row {
        std::int32_t rect_height, header_height, row_height;
        std::int32_t visible, painted;
    };
    const row rows[] = {
        {85, 20, 20, 3, 4},    // (85 - 20) div 20
        {1000, 20, 20, 4, 5},  // room for 49, five rows allocated
        {10, 30, 20, 0, 1},    // less room than the header
        {100, 20, 0, 0, 1},    // a first data row of no height fits nothing
    };
    for (const auto& r : rows) {
        t_s_grid g(3, 5);
        for (int c = 0; c < 3; ++c) {
            g.cells(c, 0).height = r.header_height;
            for (int k = 1; k < 5; ++k) g.cells(c, k).height = r.row_height;
        }
        g.SetClientRect({0, 0, 100, r.rect_height});
        EXPECT_EQ(g.visible_rows, r.visible) << r.rect_height;
        EXPECT_EQ(g.painted_rows, r.painted) << r.rect_height;
    }
}

// Columns 30, 40, 50, 60 wide, rows 20 high, no borders, each column its own colour.
struct painted_grid {
    t_s_grid g{6, 6};
    static constexpr colour_t col_colours[4] = {rgb(10, 10, 10), rgb(200, 0, 0), rgb(0, 200, 0), rgb(0, 0, 200)};
    painted_grid() {
        const int widths[4] = {30, 40, 50, 60};
        for (int c = 0; c < 4; ++c) {
            g.SetColWidth(c, widths[c]);
            g.SetColColor(c, col_colours[c]);
            g.SetColBorders(c, false);
        }
        g.painted_cols = 4;
        g.SetClientRect({10, 5, 210, 105});
    }
};

TEST(t_s_grid, HighlightColoursTheRowOfTheRecordOnlyWhileItIsInView) {
    struct row {
        std::int32_t highlight, row;  // -1: no row coloured
    };
    painted_grid p;
    p.g.top_record = 7;
    ASSERT_EQ(p.g.visible_rows, 4);
    const row rows[] = {{7, 1}, {10, 4}, {6, -1}, {11, -1}};
    for (const auto& r : rows) {
        for (int c = 0; c < 4; ++c) p.g.SetColColor(c, painted_grid::col_colours[c]);
        p.g.highlight_record = r.highlight;
        p.g.Layout();
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(p.g.cells(2, k).fill_colour == rgb(0, 128, 192), k == r.row) << r.highlight << " row " << k;
    }
    p.g.highlight_record = 0;
    p.g.highlight_col = 3;
    p.g.highlight_cell_record = 8;
    p.g.Layout();
    EXPECT_EQ(p.g.cells(3, 2).font.colour, colour_text_red);
    EXPECT_EQ(p.g.cells(2, 2).font.colour, colour_window_text);
}

TEST(t_s_grid, PaintShowsTheFixedColumnsThenTheRestFromOnePixelLeftOfThemShiftedByTheScroll) {
    screen_height = 768;
    struct row {
        std::int32_t scroll_x;
        std::int32_t screen_x;
        colour_t expected;
    };
    // screen x = 10 + 30 + k shows bitmap x = 30 + scroll - 1 + k
    const row rows[] = {
        {0, 10, painted_grid::col_colours[0]},   // fixed part
        {0, 39, painted_grid::col_colours[0]},
        {0, 40, painted_grid::col_colours[0]},   // bitmap 29: the last pixel column of the fixed part
        {0, 41, painted_grid::col_colours[1]},
        {15, 39, painted_grid::col_colours[0]},  // the fixed part never moves
        {15, 40, painted_grid::col_colours[1]},  // bitmap 44
        {15, 65, painted_grid::col_colours[1]},  // bitmap 69
        {15, 66, painted_grid::col_colours[2]},  // bitmap 70
        {15, 116, painted_grid::col_colours[3]}, // bitmap 120
        {15, 175, painted_grid::col_colours[3]}, // bitmap 179
        {15, 176, colour_white},                 // bitmap 180: past the last column
    };
    for (const auto& r : rows) {
        painted_grid p;
        p.g.scroll_x = r.scroll_x;
        raster_canvas target(300, 150, rgb(1, 2, 3));
        p.g.Paint(target);
        EXPECT_EQ(target.pixel(r.screen_x, 50), r.expected) << r.scroll_x << " at " << r.screen_x;
        EXPECT_EQ(target.pixel(r.screen_x, 4), rgb(1, 2, 3));  // above the client rectangle
        EXPECT_EQ(target.pixel(210, 50), rgb(1, 2, 3));         // right of it
    }
    screen_height = 0;
}

TEST(t_s_cell, ACentredTextTooWideForItsCellIsDrawnSmallerUntilAPixelIsFreeOnEitherSide) {
    // raster widths: a digit is 6 pixels at sizes 8 and 9, 5 at 7, 4 at 6 and 5
    struct row {
        std::string text;
        std::int32_t width;
        std::uint8_t align;
        std::int32_t size;
    };
    const std::vector<row> rows = {
        {"88", 20, 0, 8},         // 12 of 18
        {"188", 20, 0, 8},        // 18 of 18: fits as it is
        {"1234", 20, 0, 6},       // 24 at 8, 20 at 7, 16 at 6
        {"1234", 40, 0, 8},       // a wider cell keeps the size
        {"123456789", 20, 0, 5},  // nothing fits: the smallest size
        {"1234", 20, 1, 8},       // left-aligned text is clipped, not shrunk
    };
    for (const row& r : rows) {
        test::recording_canvas c(100, 40);
        t_s_cell cell;
        cell.x = 20;
        cell.width = r.width;
        cell.text = r.text;
        cell.align = r.align;
        cell.font.size = 8;
        cell.target = &c;
        cell.PaintText();
        ASSERT_EQ(c.log->size(), 1u) << r.text;
        const test::text_call& t = c.log->front();
        EXPECT_EQ(t.size, r.size) << r.text << " in " << r.width;
        if (r.align != 0) continue;
        raster_canvas measure(10, 10);
        measure.font.size = t.size;
        if (r.size > smallest_fitted_font) {
            EXPECT_GE(t.x, cell.x + 1) << r.text;
            EXPECT_LE(t.x + measure.text_width(r.text), cell.x + r.width - 1) << r.text;
        }
        EXPECT_EQ(cell.font.size, 8);  // the cell's own font is kept
    }
}

TEST(t_s_grid, CellAtMapsThePointBackTheWayPaintCopiedIt) {
    struct row {
        std::int32_t scroll_x;
        point_i p;
        std::int32_t column, row;
    };
    const row rows[] = {
        {0, {12, 6}, 0, 0},
        {0, {40, 30}, 0, 1},   // bitmap 29: the fixed column's last pixel shown again
        {0, {41, 30}, 1, 1},
        {15, {35, 50}, 0, 2},  // over the fixed column: not scrolled
        {15, {65, 50}, 1, 2},
        {15, {66, 50}, 2, 2},
        {15, {9, 50}, -1, -1},  // left of the client rectangle
        {15, {175, 50}, 3, 2},
        {15, {176, 50}, -1, 2},  // past the last painted column
        {0, {50, 104}, 1, 4},
        {0, {50, 105}, -1, -1},  // below the client rectangle
    };
    for (const auto& r : rows) {
        painted_grid p;
        p.g.scroll_x = r.scroll_x;
        p.g.Layout();
        const auto [c, rr] = p.g.CellAt(r.p);
        EXPECT_EQ(c, r.column) << r.scroll_x << " (" << r.p.x << "," << r.p.y << ")";
        EXPECT_EQ(rr, r.row) << r.scroll_x << " (" << r.p.x << "," << r.p.y << ")";
    }
}

TEST(t_s_grid, MergedCellPaintsOneBackgroundAndBorderAcrossAndHiddenCellsStillDrawTheirLinks) {
    screen_height = 768;
    painted_grid p;
    for (int c = 0; c < 4; ++c) p.g.SetColBorders(c, true);
    t_s_cell& first = p.g.cells(1, 1);
    p.g.MergeInRow(1, 1, 3, &p.g.cells(3, 1));
    first.fill_colour = rgb(250, 250, 0);
    p.g.Layout();
    // x of column 3 is 120: 120 + 60 - 30
    EXPECT_EQ(first.painted_width(), 150);
    EXPECT_EQ(first.painted_height(), 20);
    EXPECT_FALSE(p.g.cells(2, 1).visible);
    EXPECT_FALSE(p.g.cells(3, 1).visible);
    // a link from the hidden cell (2, 1) down to (2, 3)
    t_s_cell& hidden = p.g.cells(2, 1);
    hidden.linked = true;
    hidden.link_target = &p.g.cells(2, 3);
    hidden.link_colour = rgb(255, 0, 255);
    raster_canvas target(300, 150);
    p.g.Paint(target);
    // past the fixed part screen x = bitmap x + 10 + 1, y = bitmap y + 5
    auto at = [&](int bx, int by) { return target.pixel(bx + 11, by + 5); };
    EXPECT_EQ(at(100, 25), rgb(250, 250, 0));  // over the hidden column 2
    EXPECT_EQ(at(150, 25), rgb(250, 250, 0));  // over the hidden column 3
    EXPECT_EQ(at(95, 20), colour_black);       // the top border runs across
    EXPECT_EQ(at(180, 30), colour_black);      // the right border at 30 + 150
    EXPECT_EQ(at(120, 30), rgb(250, 250, 0));  // no border where column 3 begins
    // the link from (95, 30) to (95, 70), drawn over the backgrounds
    EXPECT_EQ(at(95, 50), rgb(255, 0, 255));
    EXPECT_EQ(at(95, 65), rgb(255, 0, 255));
    screen_height = 0;
}

TEST(t_s_grid, RowBorderWidthsChangeOnlyTheBordersGivenAPositiveWidth) {
    t_s_grid g(3, 3);
    g.SetRowBorderWidths(1, 0, 2, 0, 0);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(g.cells(c, 1).pen_left.width, 2);
        EXPECT_EQ(g.cells(c, 1).pen_top.width, 0);
        EXPECT_EQ(g.cells(c, 1).pen_bottom.width, 0);
        EXPECT_EQ(g.cells(c, 1).pen_right.width, 0);
        EXPECT_EQ(g.cells(c, 0).pen_left.width, 0);
    }
}

TEST(t_s_grid, ASavedRowBringsBackTextsShapesAndFontsButNotColoursOrPens) {
    t_s_grid g(2, 3);
    t_s_cell& c = g.cells(1, 2);
    g.SetCellText(1, 2, std::string(1, '7'));
    c.tag = 4;
    c.shape = 1;
    c.sprite_kind = 1;
    c.digit = 7;
    c.font.colour = colour_red;
    c.fill_colour = rgb(9, 9, 9);
    g.SaveRow(2);
    g.ClearCells();
    c.font.colour = colour_blue;
    c.sprite_kind = 0;
    c.digit = 0;
    c.fill_colour = rgb(1, 1, 1);
    c.pen_top.width = 3;
    EXPECT_EQ(c.text, "");
    g.RestoreRow(2);
    EXPECT_EQ(c.text, "7");
    EXPECT_EQ(c.tag, 4);
    EXPECT_EQ(c.shape, 1);
    EXPECT_EQ(c.sprite_kind, 1);
    EXPECT_EQ(c.digit, 7);
    EXPECT_EQ(c.font.colour, colour_red);
    EXPECT_EQ(c.fill_colour, rgb(1, 1, 1));
    EXPECT_EQ(c.pen_top.width, 3);
    g.ClearSavedRow();
    g.RestoreRow(2);
    EXPECT_EQ(c.text, "");
    EXPECT_EQ(c.shape, 0);
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

TEST(t_s_grid, AKeptBitmapShowsNothingOfTheLastPaint) {
    screen_height = 768;
    painted_grid p;
    raster_canvas target(300, 150);
    p.g.Paint(target);
    ASSERT_EQ(target.pixel(100, 50), painted_grid::col_colours[2]);
    // the same grid with column 2 hidden, onto a freshly cleared target
    p.g.SetColVisible(2, false);
    target.fill_rect({0, 0, 300, 150}, colour_white);
    p.g.Paint(target);
    EXPECT_EQ(target.pixel(100, 50), colour_white);
    screen_height = 0;
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

TEST(t_s_grid, FixedColumnsWiderThanTheClientRectangleStopAtItsEdge) {
    screen_height = 768;
    painted_grid p;
    p.g.SetClientRect({10, 5, 30, 105});  // 20 wide; the fixed column is 30
    raster_canvas target(100, 150, rgb(1, 2, 3));
    p.g.Paint(target);
    EXPECT_EQ(target.pixel(29, 50), painted_grid::col_colours[0]);
    EXPECT_EQ(target.pixel(30, 50), rgb(1, 2, 3));
    EXPECT_EQ(target.pixel(39, 50), rgb(1, 2, 3));
    screen_height = 0;
}

}  // namespace
}  // namespace luvaro

namespace luvaro {
namespace {

// Columns that start right of the bitmap paint no cells, but a link line from
// one of them into view still shows.
TEST(t_s_grid, ALinkFromAColumnOutOfViewStillShows) {
    screen_height = 768;
    t_s_grid g(10, 3);
    g.fixed_rows = 0;
    g.fixed_cols = 1;
    for (std::int32_t c = 0; c < 10; ++c) {
        g.SetColWidth(c, 30);
        g.SetColColor(c, rgb(200, 200, 200));
    }
    g.painted_cols = 10;
    g.SetClientRect({0, 0, 100, 60});
    ASSERT_EQ(g.visible_rows, 3);
    // from the centre of column 5 (x 150..180), row 0, to column 1, row 2
    t_s_cell& from = g.cells(5, 0);
    from.linked = true;
    from.link_target = &g.cells(1, 2);
    from.link_colour = rgb(255, 0, 0);
    from.link_width = 3;
    raster_canvas target(100, 60);
    g.Paint(target);
    // the line runs from (165, 10) to (45, 50) in the bitmap; bitmap x 75 is
    // screen x 76 (the scrolled part starts one pixel left of the fixed one)
    EXPECT_EQ(target.pixel(76, 40), rgb(255, 0, 0));
    EXPECT_EQ(target.pixel(76, 27), rgb(200, 200, 200));
    screen_height = 0;
}

}  // namespace
}  // namespace luvaro
