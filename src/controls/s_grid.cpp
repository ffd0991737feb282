/*
 * A grid of cells that lays itself out, paints itself and finds the cell under a point.
 * SetClientRect works out how many rows fit; Paint then has Layout place the cells and draws
 * backgrounds, link lines, shapes and texts, in that order, on an offscreen bitmap, which it
 * copies to the target in a fixed and a scrolled part. CellAt reverses that copying and relies on
 * the positions of the last Layout. Row 0 holds the column widths and column 0 the row heights
 * that layout goes by. After a change of row heights or fixed_rows, SetClientRect has to run
 * again, because the row counts are stored.
 */
#include "controls/s_grid.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "controls/chart_painters.h"
#include "platform/errors.h"
#include "platform/platform_globals.h"

namespace luvaro {

// ---------------------------------------------------------------- t_s_cell

void t_s_cell::Reset() {
    // Width, position and border pens are not touched, so columns keep their widths through a
    // reset while the row height goes back to 20.
    align = 0;
    height = 20;
    font = t_s_font{};
    borders = true;
    fill_colour = colour_white;
    visible = true;
    merged = false;
    link_colour = colour_black;
    link_width = 1;
    ClearContent();
}

// Drops what a cell shows but keeps its font, colours, size and merging. link_target may keep its
// old value, since the grid paints a link only where linked is set.
void t_s_cell::ClearContent() {
    shape = 0;
    linked = false;
    text.clear();
    tag = 0;
}

// A merged cell reaches to the right edge of its end cell: starting at x = 40 with an end cell at
// x = 80 of width 20, it is 60 wide. Both positions come from Layout, so this holds only after it
// has run. Without an end cell the cell's own width counts.
std::int32_t t_s_cell::painted_width() const {
    return merged && merge_end ? merge_end->x + merge_end->width - x : width;
}

std::int32_t t_s_cell::painted_height() const {
    return merged && merge_end ? merge_end->y + merge_end->height - y : height;
}

namespace {

void use_pen(canvas& c, const t_s_pen& p) {
    c.pen.colour = p.colour;
    c.pen.width = p.width;
    c.pen.style = p.style;
}

}  // namespace

void t_s_cell::PaintBackground() {
    if (!visible || !target) return;
    canvas& c = *target;
    const std::int32_t w = painted_width(), h = painted_height();
    c.brush.colour = fill_colour;
    c.brush.style = brush_solid;
    c.pen.style = pen_clear;
    c.pen.width = 1;
    // With a clear pen a rectangle is filled one pixel short each way, hence the extra 1 to cover
    // the full w by h pixels.
    c.rectangle(x, y, x + w + 1, y + h + 1);
    if (!borders) return;
    use_pen(c, pen_left);
    c.line(x, y, x, y + h);
    // The right line falls on the first pixel column of the next cell, and the bottom line on the
    // first pixel row of the cell below. Those cells are painted later, so their background and
    // their left or top line replace it; when neighbours have different pens, the later cell's pen
    // shows.
    use_pen(c, pen_right);
    c.line(x + w, y, x + w, y + h);
    use_pen(c, pen_top);
    c.line(x, y, x + w, y);
    use_pen(c, pen_bottom);
    c.line(x, y + h, x + w, y + h);
}

// Joins the middle of this cell, merged area included, to the middle of the target cell's own
// area. Visibility is not tested, so a hidden cell can still carry a link.
void t_s_cell::PaintLink() {
    if (!target || !link_target) return;
    canvas& c = *target;
    c.pen.style = pen_solid;
    c.pen.colour = link_colour;
    c.pen.width = link_width;
    c.line(x + painted_width() / 2, y + painted_height() / 2, link_target->x + link_target->width / 2,
           link_target->y + link_target->height / 2);
}

// Shape 1 is a ball with a digit, 2 an ellipse, 3 a rectangle; other values draw nothing. Hidden
// cells draw no shape.
void t_s_cell::PaintShape() {
    if (!visible || !target) return;
    canvas& c = *target;
    const std::int32_t w = painted_width(), h = painted_height();
    // Halves are rounded down, so an ellipse or rectangle in a cell 21 wide spans 20 pixels.
    const std::int32_t cx = x + w / 2, cy = y + h / 2;
    switch (shape) {
    case 1: {
        const std::uint8_t kind = sprite_kind == 0 ? 1 : sprite_kind == 1 ? 4 : 5;
        draw_ball(c, {x, y, x + w, y + h}, kind, digit);
        break;
    }
    case 2:
    case 3:
        use_pen(c, shape_pen);
        c.brush.style = brush_solid;
        c.brush.colour = shape_brush_colour;
        if (shape == 2)
            c.ellipse(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
        else
            c.rectangle(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
        break;
    default: break;
    }
}

void t_s_cell::PaintText() {
    if (!visible || !target || text.empty()) return;
    canvas& c = *target;
    // A solid brush would fill the text's background and cover the shape painted just before.
    c.brush.style = brush_clear;
    c.font.name = font.name;
    c.font.size = font.size;
    c.font.colour = font.colour;
    c.font.style = font.style;
    const std::int32_t w = painted_width(), h = painted_height();
    const std::int32_t cx = x + w / 2, cy = y + h / 2;
    std::int32_t tw = c.text_width(text);
    // A centred text wider than its cell would run into the next one's (a
    // three-digit omission in a 20-pixel cell): it is drawn smaller until a
    // pixel stays free on either side.
    if (align == 0)
        while (tw > w - 2 && c.font.size > smallest_fitted_font) {
            // The size is lowered on the canvas, not in the cell, so the next paint starts again
            // from the cell's own font. Measured by raster_canvas, three digits at size 10 take 21
            // pixels; in a 20-pixel cell that exceeds 18, and size 9 fits with exactly 18, if
            // smallest_fitted_font allows it.
            --c.font.size;
            tw = c.text_width(text);
        }
    // Measured after the fitting, so the text is centred by the height it is really drawn with.
    const std::int32_t th = c.text_height(text);
    if (align == 0)
        c.text_out(cx - tw / 2, cy - th / 2, text);
    else
        c.text_rect({x, y, x + w, y + h}, x + 2, cy - th / 2, text);
}

// ---------------------------------------------------------------- t_s_grid

t_s_grid::t_s_grid(std::int32_t columns, std::int32_t rows) : col_count(columns), row_count(rows) {
    // Checked before the cells are allocated, so a bad size throws without reserving memory for
    // them.
    if (columns < 1 || columns > grid_max_cols || rows < 1 || rows > grid_max_rows)
        throw range_error("表格大小超出范围");
    colour_sets[0].count = 10;
    colour_sets[0].colours = {rgb(166, 202, 240), rgb(255, 142, 98), rgb(0, 255, 0),     rgb(255, 255, 0),
                              rgb(222, 142, 253), rgb(204, 255, 128), rgb(0, 128, 0),    rgb(255, 255, 255),
                              rgb(125, 3, 171),   rgb(255, 0, 255),   0};
    colour_sets[1].count = 7;
    colour_sets[1].colours = {rgb(255, 228, 225), rgb(255, 202, 202), rgb(209, 221, 233), rgb(240, 254, 239),
                              rgb(216, 156, 248), rgb(255, 228, 225), rgb(252, 235, 154), 0, 0, 0, 0};
    cells_.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    spare_.resize(static_cast<std::size_t>(columns));
    Reset();
}

void t_s_grid::check(std::int32_t column, std::int32_t row) const {
    if (column < 0 || column >= col_count || row < 0 || row >= row_count) throw range_error("表格单元超出范围");
}

t_s_cell& t_s_grid::cells(std::int32_t column, std::int32_t row) {
    check(column, row);
    // Cells are stored column by column: in a grid of 30 rows, column 2, row 5 is index 2 * 30 + 5
    // = 65. Columns and rows outside the grid throw in check before the index is formed.
    return cells_[static_cast<std::size_t>(column) * static_cast<std::size_t>(row_count) + static_cast<std::size_t>(row)];
}

const t_s_cell& t_s_grid::cells(std::int32_t column, std::int32_t row) const {
    check(column, row);
    return cells_[static_cast<std::size_t>(column) * static_cast<std::size_t>(row_count) + static_cast<std::size_t>(row)];
}

// The one saved row has a cell per column; row 0 always exists, so only the column can fail the
// check.
t_s_cell& t_s_grid::spare_row(std::int32_t column) {
    check(column, 0);
    return spare_[static_cast<std::size_t>(column)];
}

// Clamped, so loops over the painted part stay inside the grid whatever painted_cols holds.
std::int32_t t_s_grid::cols_painted() const { return std::clamp(painted_cols, 0, col_count); }
std::int32_t t_s_grid::rows_painted() const { return std::clamp(painted_rows, 0, row_count); }

// Goes back to one fixed row and column, no scrolling and no highlight (0 for a record, -1 for a
// single cell). The client rectangle and the painted and visible counts stay, although the row
// heights have changed, so SetClientRect should follow.
void t_s_grid::Reset() {
    fixed_rows = 1;
    fixed_cols = 1;
    scroll_x = 0;
    top_record = 0;
    highlight_record = 0;
    highlight_col = -1;
    highlight_cell_record = -1;
    group_count = 0;
    for (auto& c : cells_) c.Reset();
    for (auto& c : spare_) c.Reset();
}

// Empties every cell and undoes all merging. Since every cell becomes visible, columns hidden with
// SetColVisible must be hidden again afterwards. Colours, fonts and sizes stay.
void t_s_grid::ClearCells() {
    for (auto& c : cells_) {
        c.ClearContent();
        c.visible = true;
        c.merged = false;
    }
}

void t_s_grid::SetClientRect(rect_i rect) {
    client_rect = rect;
    const std::int32_t fixed = std::clamp(fixed_rows, 0, row_count);
    std::int32_t fixed_height = 0;
    for (std::int32_t r = 0; r < fixed; ++r) fixed_height += GetRowHeight(r);
    // a first data row of no height fits nothing rather than dividing by zero
    const std::int32_t row_height = fixed < row_count ? GetRowHeight(fixed) : 0;
    // The first data row's height stands for all data rows, and a row that fits only in part is
    // not counted: a height of 510 with two fixed rows of 20 and data rows of 20 gives 470 / 20 =
    // 23.
    visible_rows = row_height > 0 ? std::max(0, (rect.height() - fixed_height) / row_height) : 0;
    if (visible_rows + fixed > row_count) visible_rows = row_count - fixed;
    painted_rows = visible_rows + fixed;
}

// Places the painted cells from the bitmap's origin, without scrolling, and then colours the
// highlights. The colours are written into the cells themselves and the old ones are not kept, so
// a row must be coloured afresh once its highlight moves away.
void t_s_grid::Layout() {
    const std::int32_t nc = cols_painted(), nr = rows_painted();
    std::int32_t x = 0;
    for (std::int32_t c = 0; c < nc; ++c) {
        for (std::int32_t r = 0; r < nr; ++r) cells(c, r).x = x;
        x += GetColWidth(c);
    }
    std::int32_t y = 0;
    for (std::int32_t r = 0; r < nr; ++r) {
        for (std::int32_t c = 0; c < nc; ++c) cells(c, r).y = y;
        y += GetRowHeight(r);
    }
    total_width = x;
    if (highlight_record != 0) {
        // Turns a record into a grid row: with top_record 100 and two fixed rows, record 103 is
        // row 5. The 64-bit difference cannot overflow, and a record scrolled out of view is
        // passed over.
        const std::int64_t k = std::int64_t(highlight_record) - top_record;
        if (k >= 0 && k < visible_rows) {
            const std::int64_t row = k + fixed_rows;
            if (row < nr)
                for (std::int32_t c = 0; c < nc; ++c) {
                    t_s_cell& cell = cells(c, static_cast<std::int32_t>(row));
                    cell.fill_colour = rgb(0, 128, 192);
                    cell.font.colour = colour_white;
                }
        }
    }
    // Comes after the row highlight, so a cell marked within a highlighted row ends up with red
    // text, not white.
    if (highlight_cell_record > 0) {
        const std::int64_t k = std::int64_t(highlight_cell_record) - top_record;
        const std::int64_t row = k + fixed_rows;
        if (k >= 0 && k < visible_rows && row < nr && highlight_col >= 0 && highlight_col < nc)
            cells(highlight_col, static_cast<std::int32_t>(row)).font.colour = colour_text_red;
    }
}

std::int32_t t_s_grid::fixed_width() const {
    std::int32_t f = 0;
    for (std::int32_t c = 0; c < std::min(std::max(fixed_cols, 0), cols_painted()); ++c) f += GetColWidth(c);
    return f;
}

void t_s_grid::Paint(canvas& target) {
    Layout();
    const rect_i cr = client_rect;
    const std::int32_t F = fixed_width();
    // Only what the two copies below can show is allocated: the bitmap is
    // 6000 pixels wide and screen-high at most, and no larger than the
    // copied part of it.
    const std::int32_t height_limit = screen_height > 0 ? screen_height : cr.height();
    // The bitmap must reach as far as the scrolled copy reads: a client width of 800 scrolled by
    // 50 needs 850 pixels.
    const std::int32_t bw = std::clamp(std::max(F, cr.width() + scroll_x), 0, grid_bitmap_width);
    const std::int32_t bh = std::clamp(cr.height(), 0, std::max(height_limit, 0));
    canvas& bitmap = target.offscreen_like(bitmap_, bw, bh);
    // A cell without a target paints nothing; the pointers are cleared again before Paint returns,
    // so no cell keeps a reference to the bitmap between paints.
    for (auto& c : cells_) c.target = &bitmap;
    // Columns that start right of the bitmap cannot show: the copies below
    // take nothing from there, so only their link lines are painted.
    const std::int32_t all = cols_painted(), nr = rows_painted();
    std::int32_t nc = 0;
    while (nc < all && cells(nc, 0).x < bw) ++nc;
    // All backgrounds come before any link, since a link crosses other cells and their fill would
    // cut it. Shapes and texts follow in a last pass and lie over the lines.
    for (std::int32_t c = 0; c < nc; ++c)
        for (std::int32_t r = 0; r < nr; ++r) cells(c, r).PaintBackground();
    for (std::int32_t c = 0; c < all; ++c)
        for (std::int32_t r = 0; r < nr; ++r)
            if (cells(c, r).linked) cells(c, r).PaintLink();
    for (std::int32_t c = 0; c < nc; ++c)
        for (std::int32_t r = 0; r < nr; ++r) {
            cells(c, r).PaintShape();
            cells(c, r).PaintText();
        }
    const std::int32_t h = cr.height();
    // fixed columns wider than the client rectangle stop at its right edge
    const std::int32_t shown_fixed = std::min(F, std::max(cr.width(), 0));
    target.copy_from({cr.left, cr.top, cr.left + shown_fixed, cr.bottom}, bitmap, {0, 0, shown_fixed, h});
    // The scrolled part starts one pixel early, so the line shared with the last fixed column
    // stays in view. With 100 fixed pixels and no scrolling, bitmap column 99 lands on client
    // column 100, which puts scrolled cells one pixel further right than their x.
    target.copy_from({cr.left + F, cr.top, cr.right, cr.bottom}, bitmap,
                     {F + scroll_x - 1, 0, cr.width() + scroll_x - 1, h});
    for (auto& c : cells_) c.target = nullptr;
    note_columns(target);
}

// Adds to the target a record of where each shown column lies on it and how wide its widest text
// is. Texts are measured with the cells' own font sizes, not the reduced ones PaintText may use,
// so a text too wide for its column shows up as such.
void t_s_grid::note_columns(canvas& target) const {
    const rect_i cr = client_rect;
    const std::int32_t F = fixed_width();
    const std::int32_t all = cols_painted(), nr = rows_painted();
    canvas::grid_note note;
    note.client = cr;
    note.widened = widened;
    // Measuring changes the target's font, so it is kept here and put back after the loop.
    const canvas::font_state kept = target.font;
    for (std::int32_t c = 0; c < all; ++c) {
        const t_s_cell& top = cells(c, std::min(std::max(fixed_rows, 0), std::max(nr - 1, 0)));
        if (!top.visible && !cells(c, 0).visible) continue;  // a hidden gap
        const std::int32_t x = cells(c, 0).x, w = GetColWidth(c);
        // the fixed columns stand still, the others are copied scrolled
        const std::int32_t left = c < fixed_cols ? cr.left + x : cr.left + x - scroll_x + 1;
        canvas::grid_column_note column{left, left + w, 0};
        std::vector<std::string_view> measured;
        for (std::int32_t r = 0; r < nr; ++r) {
            const t_s_cell& cell = cells(c, r);
            // a text merged across columns belongs to them all, not to this one
            if (!cell.visible || cell.text.empty() || (cell.merged && cell.painted_width() > w)) continue;
            // Each distinct text is measured once per column. The views point into the cells'
            // strings, which do not change during the loop.
            if (std::find(measured.begin(), measured.end(), cell.text) != measured.end()) continue;
            measured.push_back(cell.text);
            target.font.size = cell.font.size;
            target.font.style = cell.font.style;
            column.widest_text = std::max(column.widest_text, target.text_width(cell.text));
        }
        note.columns.push_back(column);
        note.right = std::max(note.right, column.right);
    }
    target.font = kept;
    // Scrolling can move the other columns' right edges under the fixed ones, which stay on
    // screen; the grid's right edge is then at least theirs.
    if (F > 0 && note.right < cr.left + F) note.right = cr.left + F;
    target.painted_grids.push_back(std::move(note));
}

std::string t_s_grid::GetCellText(std::int32_t column, std::int32_t row) const { return cells(column, row).text; }
void t_s_grid::SetCellText(std::int32_t column, std::int32_t row, std::string text) {
    cells(column, row).text = std::move(text);
}
// SetColWidth writes the width to every row, so row 0 can answer for the column.
std::int32_t t_s_grid::GetColWidth(std::int32_t column) const { return cells(column, 0).width; }
void t_s_grid::SetColWidth(std::int32_t column, std::int32_t width) {
    for (std::int32_t r = 0; r < row_count; ++r) cells(column, r).width = width;
}
// Column 0 answers for the row in layout, while painting uses each cell's own height, so the cells
// of a row need to agree.
std::int32_t t_s_grid::GetRowHeight(std::int32_t row) const { return cells(0, row).height; }
void t_s_grid::SetColColor(std::int32_t column, colour_t colour) {
    for (std::int32_t r = 0; r < row_count; ++r) cells(column, r).fill_colour = colour;
}
void t_s_grid::SetRowColor(std::int32_t row, colour_t colour) {
    for (std::int32_t c = 0; c < col_count; ++c) cells(c, row).fill_colour = colour;
}

namespace {

// A width of zero or less leaves that side as it is, so one side can be changed alone.
void set_border_widths(t_s_cell& cell, std::int32_t top, std::int32_t left, std::int32_t bottom, std::int32_t right) {
    if (top > 0) cell.pen_top.width = top;
    if (left > 0) cell.pen_left.width = left;
    if (bottom > 0) cell.pen_bottom.width = bottom;
    if (right > 0) cell.pen_right.width = right;
}

}  // namespace

void t_s_grid::SetRowBorderWidths(std::int32_t row, std::int32_t top, std::int32_t left, std::int32_t bottom,
                                  std::int32_t right) {
    for (std::int32_t c = 0; c < col_count; ++c) set_border_widths(cells(c, row), top, left, bottom, right);
}
void t_s_grid::SetColBorderWidths(std::int32_t column, std::int32_t top, std::int32_t left, std::int32_t bottom,
                                  std::int32_t right) {
    for (std::int32_t r = 0; r < row_count; ++r) set_border_widths(cells(column, r), top, left, bottom, right);
}
void t_s_grid::SetColPen(std::int32_t column, const t_s_pen& pen) {
    for (std::int32_t r = 0; r < row_count; ++r) {
        t_s_cell& c = cells(column, r);
        c.pen_left = c.pen_right = c.pen_top = c.pen_bottom = pen;
    }
}
// A hidden column keeps its width in Layout and so leaves a gap instead of closing up.
void t_s_grid::SetColVisible(std::int32_t column, bool on) {
    for (std::int32_t r = 0; r < row_count; ++r) cells(column, r).visible = on;
}
void t_s_grid::SetColBorders(std::int32_t column, bool on) {
    for (std::int32_t r = 0; r < row_count; ++r) cells(column, r).borders = on;
}

// Hides the cells after the first and lets the first cover the area up to end, which is normally
// the cell at last_col. The pointer is not owned and is followed at every paint, so the cell must
// outlive the merge; a null end leaves the first cell at its own size.
void t_s_grid::MergeInRow(std::int32_t row, std::int32_t first_col, std::int32_t last_col, t_s_cell* end) {
    for (std::int32_t c = first_col + 1; c <= last_col; ++c) cells(c, row).visible = false;
    t_s_cell& first = cells(first_col, row);
    first.merged = true;
    first.merge_end = end;
}

void t_s_grid::MergeInCol(std::int32_t column, std::int32_t first_row, std::int32_t last_row, t_s_cell* end) {
    for (std::int32_t r = first_row + 1; r <= last_row; ++r) cells(column, r).visible = false;
    t_s_cell& first = cells(column, first_row);
    first.merged = true;
    first.merge_end = end;
}

// Column and row are searched separately, so either can be -1 on its own when the point lies past
// the painted cells. Outside the client rectangle both are -1.
std::pair<std::int32_t, std::int32_t> t_s_grid::CellAt(point_i p) const {
    std::int32_t column = -1, row = -1;
    const rect_i& cr = client_rect;
    const std::int32_t sx = p.x - cr.left, sy = p.y - cr.top;
    const bool inside = sx >= 0 && sy >= 0 && p.x < cr.right && p.y < cr.bottom;
    if (!inside) return {column, row};
    const std::int32_t F = fixed_width();
    // the inverse of the two copies of Paint
    const std::int32_t px = sx < F ? sx : sx + scroll_x - 1;
    const std::int32_t nc = cols_painted(), nr = rows_painted();
    for (std::int32_t c = 0; c < nc; ++c) {
        const t_s_cell& cell = cells(c, 0);
        // The range excludes the right edge, so a point on a shared border belongs to the cell on
        // its right.
        if (cell.x <= px && px < cell.x + cell.width) {
            column = c;
            break;
        }
    }
    for (std::int32_t r = 0; r < nr; ++r) {
        const t_s_cell& cell = cells(0, r);
        if (cell.y <= sy && sy < cell.y + cell.height) {
            row = r;
            break;
        }
    }
    return {column, row};
}

namespace {

// What a saved row keeps of a cell: its content, not its place or borders.
void copy_cell_content(const t_s_cell& from, t_s_cell& to) {
    to.text = from.text;
    to.tag = from.tag;
    to.shape_brush_colour = from.shape_brush_colour;
    to.shape_pen = from.shape_pen;
    to.shape = from.shape;
    to.sprite_kind = from.sprite_kind;
    to.digit = from.digit;
    to.font = from.font;
}

}  // namespace

// There is a single spare row, so a second save replaces the first. RestoreRow copies out of it
// and leaves it filled, so one save can be restored several times.
void t_s_grid::SaveRow(std::int32_t row) {
    for (std::int32_t c = 0; c < col_count; ++c) copy_cell_content(cells(c, row), spare_row(c));
}

void t_s_grid::RestoreRow(std::int32_t row) {
    for (std::int32_t c = 0; c < col_count; ++c) copy_cell_content(spare_row(c), cells(c, row));
}

// The saved fonts stay; a restore after this empties the row's texts, tags and shapes but still
// writes those fonts.
void t_s_grid::ClearSavedRow() {
    for (auto& c : spare_) {
        c.text.clear();
        c.tag = 0;
        c.shape = 0;
    }
}

}  // namespace luvaro
