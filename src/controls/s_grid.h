#pragma once
// The program's own table control for trend tables: a fixed array of cells
// that the owner fills and paints onto a canvas in one call, through an
// off-screen bitmap, with fixed header rows and columns, a horizontal scroll
// offset, a highlighted row and cell, merged cells and link lines between
// cell centres. It is not a window; the owner keeps the scroll position and
// refills the rows in view.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/canvas.h"
#include "indicators/item_data_info.h"

namespace luvaro {

inline constexpr std::int32_t grid_max_cols = 300;
inline constexpr std::int32_t grid_max_rows = 150;
inline constexpr std::int32_t grid_bitmap_width = 6000;
inline constexpr std::int32_t grid_item_count = 3000;

struct t_s_pen {
    colour_t colour = colour_black;
    std::int32_t width = 0;  // 0 draws one pixel wide
    std::uint8_t style = pen_solid;
    bool operator==(const t_s_pen&) const = default;
};

struct t_s_font {
    std::string name = "MS Sans Serif";
    std::int32_t size = 8;
    colour_t colour = colour_window_text;
    std::uint8_t style = 0;
    bool operator==(const t_s_font&) const = default;
};

struct t_s_colorset {
    std::int32_t count = 0;
    std::array<colour_t, 11> colours{};
};

inline constexpr std::int32_t smallest_fitted_font = 5;
// The widest a chart widens a column of balls to on a wide page: a ball and
// its digit need far less, and a wider column only spreads the chart.
inline constexpr std::int32_t chart_column_most = 80;

class t_s_cell {
public:
    t_s_cell() { Reset(); }

    std::uint8_t align = 0;  // 0 centred, else left with a 2-pixel indent, clipped
    std::uint8_t tag = 0;
    std::string text;
    t_s_font font;
    t_s_pen pen_left, pen_right, pen_top, pen_bottom;
    colour_t link_colour = colour_black;
    std::int32_t link_width = 1;
    canvas* target = nullptr;  // the surface the cell paints on; set by t_s_grid::Paint
    colour_t fill_colour = colour_white;
    std::int32_t x = 0, y = 0;
    std::int32_t width = 0, height = 20;
    bool linked = false;
    t_s_cell* link_target = nullptr;
    colour_t shape_brush_colour = 0;
    t_s_pen shape_pen;
    std::uint8_t shape = 0;  // 0 none, 1 ball sprite, 2 ellipse, 3 rectangle
    std::uint8_t sprite_kind = 0;
    std::uint8_t digit = 0;
    bool visible = true;
    bool borders = true;
    bool merged = false;
    t_s_cell* merge_end = nullptr;

    void Reset();
    void ClearContent();

    // The painted size: a merged cell reaches to the far corner of merge_end.
    std::int32_t painted_width() const;
    std::int32_t painted_height() const;

    void PaintBackground();
    void PaintLink();
    void PaintShape();
    // A centred text that does not fit its cell with a free pixel on either
    // side is drawn in a smaller font, down to smallest_fitted_font.
    void PaintText();
};

// The painted grid of the trend and table pages: cells, fixed rows and columns, scrolling.
class t_s_grid {
public:
    // columns 1..300, rows 1..150 (range_error otherwise).
    t_s_grid(std::int32_t columns, std::int32_t rows);

    const std::int32_t col_count;
    const std::int32_t row_count;
    std::array<t_s_colorset, 4> colour_sets{};
    // The trend-analysis window's chart items, at most grid_item_count; the
    // grid never reads them, so none are made until that window adds them.
    std::vector<titem_data_info> items;
    std::int32_t group_count = 0;
    std::array<std::pair<std::int32_t, std::int32_t>, 40> groups{};
    std::int32_t total_width = 0;
    std::int32_t visible_rows = 0;
    rect_i client_rect{};
    std::int32_t scroll_x = 0;
    std::int32_t top_record = 0;
    std::int32_t highlight_record = 0;
    std::int32_t highlight_col = -1;
    std::int32_t highlight_cell_record = -1;
    std::int32_t record_count = 0;
    bool spare_dirty = false;
    std::int32_t painted_cols = 0;
    std::int32_t painted_rows = 0;
    std::int32_t fixed_rows = 1;
    std::int32_t fixed_cols = 1;
    // Whether the owner gave the columns more than their laid-out widths to
    // fill a wide page; set by the owner on every fill, noted by Paint.
    bool widened = false;

    // cells(column, row); an index outside the grid raises range_error.
    t_s_cell& cells(std::int32_t column, std::int32_t row);
    const t_s_cell& cells(std::int32_t column, std::int32_t row) const;
    t_s_cell& spare_row(std::int32_t column);

    void Reset();
    void ClearCells();
    void SetClientRect(rect_i rect);
    void Layout();
    void Paint(canvas& target);
    // Notes on target where the painted columns stand and their widest texts
    // (canvas::painted_grids); Paint does it after painting.
    void note_columns(canvas& target) const;
    std::string GetCellText(std::int32_t column, std::int32_t row) const;
    void SetCellText(std::int32_t column, std::int32_t row, std::string text);
    std::int32_t GetColWidth(std::int32_t column) const;
    void SetColWidth(std::int32_t column, std::int32_t width);
    std::int32_t GetRowHeight(std::int32_t row) const;
    void SetColColor(std::int32_t column, colour_t colour);
    void SetRowColor(std::int32_t row, colour_t colour);
    void SetRowBorderWidths(std::int32_t row, std::int32_t top, std::int32_t left, std::int32_t bottom, std::int32_t right);
    void SetColBorderWidths(std::int32_t column, std::int32_t top, std::int32_t left, std::int32_t bottom,
                            std::int32_t right);
    void SetColPen(std::int32_t column, const t_s_pen& pen);
    void SetColVisible(std::int32_t column, bool on);
    void SetColBorders(std::int32_t column, bool on);
    void MergeInRow(std::int32_t row, std::int32_t first_col, std::int32_t last_col, t_s_cell* end);
    void MergeInCol(std::int32_t column, std::int32_t first_row, std::int32_t last_row, t_s_cell* end);
    // (column, row) of the cell under a point of the target canvas, -1 in a
    // coordinate that hits nothing. It maps the point back the way Paint
    // copied the bitmap: fixed columns unscrolled, the rest shifted by
    // scroll_x from one pixel left of the fixed part; outside the client
    // rectangle nothing is hit.
    std::pair<std::int32_t, std::int32_t> CellAt(point_i p) const;
    void SaveRow(std::int32_t row);
    void RestoreRow(std::int32_t row);
    void ClearSavedRow();

    // Width of the fixed columns among the painted ones, as of the last Layout.
    std::int32_t fixed_width() const;

private:
    std::int32_t cols_painted() const;
    std::int32_t rows_painted() const;
    void check(std::int32_t column, std::int32_t row) const;

    std::vector<t_s_cell> cells_;
    std::vector<t_s_cell> spare_;
    // the off-screen bitmap, kept while the target's kind and size stay
    kept_canvas bitmap_;
};

}  // namespace luvaro
