#pragma once
// An owner-drawn grid of the analysis view's pages: rows of one height,
// columns of their own widths, fixed rows at the top and fixed columns at the
// left that stay while the rest scrolls cell by cell. The owner paints every
// cell with our canvas; the grid draws the thin lines between cells. Fit for
// grids of thousands of columns: only the cells in view are painted.
#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <utility>
#include <vector>

#include "controls/canvas.h"

namespace luvaro {

class cell_grid_view final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit cell_grid_view(QWidget* parent = nullptr);

    // Paints cell (column, row) into cell, the rectangle inside its lines. A
    // painter may draw beyond it (a header spanning a band): neighbours and
    // the fixed cells painted later cover what they own.
    using cell_painter = std::function<void(canvas& c, std::int32_t column, std::int32_t row, rect_i cell)>;
    void set_painter(cell_painter painter);

    // A new shape: every column as wide as default_width, the view at its
    // first scrolled cell.
    void set_shape(std::int32_t columns, std::int32_t rows, std::int32_t fixed_columns, std::int32_t fixed_rows,
                   std::int32_t default_width, std::int32_t row_height);
    void set_column_width(std::int32_t column, std::int32_t width);
    std::int32_t column_width(std::int32_t column) const;
    std::int32_t column_count() const { return static_cast<std::int32_t>(widths_.size()); }
    std::int32_t row_count() const { return rows_; }
    std::int32_t row_height() const { return row_height_; }

    // The first scrolled row and column in view.
    std::int32_t top_row() const { return top_row_; }
    std::int32_t left_column() const { return left_col_; }
    // Kept within the rows and columns there are.
    void set_top_row(std::int32_t row);
    void set_left_column(std::int32_t column);
    // Scrolls the least that brings the cell into view.
    void scroll_to_cell(std::int32_t column, std::int32_t row);

    // The cell under a point of the viewport, (-1, -1) for none.
    std::pair<std::int32_t, std::int32_t> cell_at(QPoint p) const;
    // The cell's rectangle in the viewport as painted now (empty when out of view).
    QRect cell_rect(std::int32_t column, std::int32_t row) const;

    // Repaints every cell in view.
    void refresh();
    // What the viewport showed at the last paint.
    const QImage& image() const { return image_; }

signals:
    void cell_pressed(int column, int row, Qt::MouseButton button, QPoint global_position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void update_bars();
    std::int32_t last_top_row() const;
    std::int32_t last_left_column() const;
    std::int32_t fixed_width() const;
    void render();

    cell_painter painter_;
    std::vector<std::int32_t> widths_;
    std::int32_t rows_ = 0;
    std::int32_t fixed_cols_ = 0;
    std::int32_t fixed_rows_ = 0;
    std::int32_t row_height_ = 24;
    std::int32_t top_row_ = 0;
    std::int32_t left_col_ = 0;
    bool syncing_ = false;
    QImage image_;
};

}  // namespace luvaro
