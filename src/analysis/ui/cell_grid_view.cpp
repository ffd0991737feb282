/*
 * Shows a grid of cells that a callback paints, with fixed rows and columns that stay in place
 * while the rest scrolls. Everything is drawn into image_, and paint events only copy that image,
 * so a change shows after refresh(). Scrolling goes by whole cells: top_row_ and left_col_ name
 * the first scrolled row and column, and painting, cell_rect and cell_at all measure from them.
 * update_bars() clamps both and hands them to the scroll bars; a bar moved by the user comes back
 * through scrollContentsBy().
 */
#include "analysis/ui/cell_grid_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "controls/ui/qt_canvas.h"

namespace luvaro {

namespace {

constexpr colour_t line_colour = rgb(192, 192, 192);

}  // namespace

cell_grid_view::cell_grid_view(QWidget* parent) : QAbstractScrollArea(parent) {
    // A scroll bar only where there is something to scroll.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // paintEvent() covers the whole viewport with the image, so Qt need not erase the background
    // first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void cell_grid_view::set_painter(cell_painter painter) { painter_ = std::move(painter); }

// Resets all column widths and scrolls back to the first cell after the fixed ones. The sizes are
// set before the fixed counts, which are clamped to them, and the row height is at least 1 because
// it is used as a divisor. Nothing is repainted here; the caller follows with refresh() or a
// scrolling call.
void cell_grid_view::set_shape(std::int32_t columns, std::int32_t rows, std::int32_t fixed_columns,
                               std::int32_t fixed_rows, std::int32_t default_width, std::int32_t row_height) {
    widths_.assign(static_cast<std::size_t>(std::max(columns, 0)), default_width);
    rows_ = std::max(rows, 0);
    fixed_cols_ = std::clamp(fixed_columns, 0, column_count());
    fixed_rows_ = std::clamp(fixed_rows, 0, rows_);
    row_height_ = std::max(row_height, 1);
    top_row_ = fixed_rows_;
    left_col_ = fixed_cols_;
    update_bars();
}

// A column outside the grid is ignored. Neither the bars nor the image are updated, so several
// widths can be set in a row before one call that does both, such as set_left_column().
void cell_grid_view::set_column_width(std::int32_t column, std::int32_t width) {
    if (column < 0 || column >= column_count()) return;
    widths_[static_cast<std::size_t>(column)] = std::max(width, 1);
}

std::int32_t cell_grid_view::column_width(std::int32_t column) const {
    return column >= 0 && column < column_count() ? widths_[static_cast<std::size_t>(column)] : 0;
}

std::int32_t cell_grid_view::fixed_width() const {
    std::int32_t w = 0;
    for (std::int32_t c = 0; c < fixed_cols_; ++c) w += widths_[static_cast<std::size_t>(c)];
    return w;
}

// The largest top row that still fills the page, counting only rows that fit whole. A viewport 200
// high with rows of 20 and one fixed row has room for 9, so 50 rows end at top row 41, showing
// 41..49.
std::int32_t cell_grid_view::last_top_row() const {
    const std::int32_t room = viewport()->height() - fixed_rows_ * row_height_;
    const std::int32_t fit = std::max(room / row_height_, 1);
    return std::max(fixed_rows_, rows_ - fit);
}

// Walks back from the right edge while whole columns still fit: with room for 100 pixels and ten
// columns of 40, two fit and the result is 8.
std::int32_t cell_grid_view::last_left_column() const {
    const std::int32_t room = viewport()->width() - fixed_width();
    std::int32_t used = 0, c = column_count();
    while (c > fixed_cols_ && used + widths_[static_cast<std::size_t>(c - 1)] <= room) {
        used += widths_[static_cast<std::size_t>(c - 1)];
        --c;
    }
    // When even the last column is wider than the room, the walk stops at once; the bound then
    // keeps that last column as the leftmost instead of scrolling past it.
    return std::min(std::max(c, fixed_cols_), std::max(column_count() - 1, fixed_cols_));
}

void cell_grid_view::update_bars() {
    // Setting a range or value makes the scroll area call scrollContentsBy() at once. The flag
    // stops that call from reading back a bar that has not been set yet and overwriting left_col_
    // or top_row_ with its old value.
    syncing_ = true;
    const std::int32_t max_top = last_top_row(), max_left = last_left_column();
    top_row_ = std::clamp(top_row_, fixed_rows_, max_top);
    left_col_ = std::clamp(left_col_, fixed_cols_, max_left);
    verticalScrollBar()->setRange(fixed_rows_, max_top);
    // The bars count rows and columns, not pixels. A page step is a quarter of the scrolling range
    // plus one: rows 1..41 give 40 / 4 + 1 = 11.
    verticalScrollBar()->setPageStep(std::max(last_top_row() - fixed_rows_, 1) / 4 + 1);
    verticalScrollBar()->setValue(top_row_);
    horizontalScrollBar()->setRange(fixed_cols_, max_left);
    horizontalScrollBar()->setPageStep(10);
    horizontalScrollBar()->setValue(left_col_);
    syncing_ = false;
}

void cell_grid_view::set_top_row(std::int32_t row) {
    top_row_ = std::clamp(row, fixed_rows_, last_top_row());
    update_bars();
    refresh();
}

void cell_grid_view::set_left_column(std::int32_t column) {
    left_col_ = std::clamp(column, fixed_cols_, last_left_column());
    update_bars();
    refresh();
}

// Scrolls no further than needed to show the cell. An index that is fixed or outside the grid
// leaves its direction as it was.
void cell_grid_view::scroll_to_cell(std::int32_t column, std::int32_t row) {
    if (row >= fixed_rows_ && row < rows_) {
        const std::int32_t fit = std::max((viewport()->height() - fixed_rows_ * row_height_) / row_height_, 1);
        if (row < top_row_) top_row_ = row;
        // Puts the row at the bottom of the page: with 9 rows fitting, row 20 gives top row 12.
        if (row >= top_row_ + fit) top_row_ = row - fit + 1;
    }
    if (column >= fixed_cols_ && column < column_count()) {
        if (column < left_col_) left_col_ = column;
        const std::int32_t room = viewport()->width() - fixed_width();
        std::int32_t used = 0;
        // Adds up the widths from the leftmost column to the wanted one, then drops columns at the
        // left until it fits. A column wider than the room ends up leftmost.
        for (std::int32_t c = left_col_; c <= column; ++c) used += widths_[static_cast<std::size_t>(c)];
        while (used > room && left_col_ < column) used -= widths_[static_cast<std::size_t>(left_col_++)];
    }
    update_bars();
    refresh();
}

// Empty for a cell outside the grid or scrolled out of view; a cell partly in view keeps its full
// size. With one fixed row, rows of 20 and top row 10, row 12 lies at (1 + 12 - 10) * 20 = 60.
QRect cell_grid_view::cell_rect(std::int32_t column, std::int32_t row) const {
    if (column < 0 || column >= column_count() || row < 0 || row >= rows_) return {};
    std::int32_t x = 0;
    if (column < fixed_cols_) {
        for (std::int32_t c = 0; c < column; ++c) x += widths_[static_cast<std::size_t>(c)];
    } else {
        if (column < left_col_) return {};
        x = fixed_width();
        for (std::int32_t c = left_col_; c < column; ++c) x += widths_[static_cast<std::size_t>(c)];
    }
    std::int32_t y = 0;
    if (row < fixed_rows_) {
        y = row * row_height_;
    } else {
        if (row < top_row_) return {};
        y = (fixed_rows_ + row - top_row_) * row_height_;
    }
    const QRect r(x, y, widths_[static_cast<std::size_t>(column)], row_height_);
    return r.intersects(viewport()->rect()) ? r : QRect();
}

// The reverse of cell_rect: with the same numbers, y 65 is the row at place 3, so 10 + 3 - 1 = 12.
// Points outside the viewport or beyond the last cell give -1 for both.
std::pair<std::int32_t, std::int32_t> cell_grid_view::cell_at(QPoint p) const {
    if (p.x() < 0 || p.y() < 0 || p.x() >= viewport()->width() || p.y() >= viewport()->height()) return {-1, -1};
    std::int32_t row = p.y() / row_height_;
    if (row >= fixed_rows_) row = top_row_ + row - fixed_rows_;
    if (row >= rows_) return {-1, -1};
    std::int32_t column = -1;
    std::int32_t x = 0;
    for (std::int32_t c = 0; c < fixed_cols_; ++c) {
        x += widths_[static_cast<std::size_t>(c)];
        if (p.x() < x) {
            column = c;
            break;
        }
    }
    // x goes on from the end of the fixed columns; the loop is skipped when one of those was hit.
    for (std::int32_t c = left_col_; column < 0 && c < column_count(); ++c) {
        x += widths_[static_cast<std::size_t>(c)];
        if (p.x() < x) column = c;
    }
    if (column < 0) return {-1, -1};
    return {column, row};
}

void cell_grid_view::refresh() {
    render();
    viewport()->update();
}

void cell_grid_view::render() {
    const QSize size = viewport()->size();
    // The image is allocated anew only when the size changed. The white fill remains wherever no
    // cell reaches, and is all there is without a painter.
    if (image_.size() != size) image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(Qt::white);
    if (!painter_ || size.isEmpty()) return;
    qt_canvas c(image_);
    const std::int32_t w = size.width(), h = size.height();
    const std::int32_t fixed_w = fixed_width();
    const auto paint_cell = [&](std::int32_t column, std::int32_t row, std::int32_t x, std::int32_t y) {
        const std::int32_t cw = widths_[static_cast<std::size_t>(column)];
        // The cell ends on the pixels where the grid lines go. They are drawn after the painter,
        // so its fill cannot hide them.
        const rect_i cell{x, y, x + cw - 1, y + row_height_ - 1};
        painter_(c, column, row, cell);
        c.pen = {line_colour, 1, pen_solid};
        c.line(x + cw - 1, y, x + cw - 1, y + row_height_);
        c.line(x, y + row_height_ - 1, x + cw, y + row_height_ - 1);
    };
    // every row in view: its scrolled columns, then its fixed columns over them
    const auto paint_row = [&](std::int32_t row, std::int32_t y) {
        for (std::int32_t column = left_col_, x = fixed_w; column < column_count() && x < w; ++column) {
            paint_cell(column, row, x, y);
            x += widths_[static_cast<std::size_t>(column)];
        }
        for (std::int32_t column = 0, x = 0; column < fixed_cols_ && x < w; ++column) {
            paint_cell(column, row, x, y);
            x += widths_[static_cast<std::size_t>(column)];
        }
    };
    for (std::int32_t row = top_row_, y = fixed_rows_ * row_height_; row < rows_ && y < h; ++row, y += row_height_)
        paint_row(row, y);
    // Fixed rows come last, over anything a scrolled cell painted beyond its top edge.
    for (std::int32_t row = 0; row < fixed_rows_; ++row) paint_row(row, row * row_height_);
}

void cell_grid_view::paintEvent(QPaintEvent*) {
    // Only a change of size renders here; otherwise the image is shown as the last render left it.
    if (image_.size() != viewport()->size()) render();
    QPainter p(viewport());
    p.drawImage(0, 0, image_);
}

void cell_grid_view::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    update_bars();
    render();
}

void cell_grid_view::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const auto [column, row] = cell_at(at);
    // Fixed cells are reported too; a press beside the cells emits nothing.
    if (column >= 0) emit cell_pressed(column, row, event->button(), event->globalPosition().toPoint());
    QAbstractScrollArea::mousePressEvent(event);
}

// The pixel distances are ignored, since the bars hold the row and column indices themselves.
void cell_grid_view::scrollContentsBy(int, int) {
    if (syncing_) return;
    top_row_ = verticalScrollBar()->value();
    left_col_ = horizontalScrollBar()->value();
    refresh();
}

}  // namespace luvaro
