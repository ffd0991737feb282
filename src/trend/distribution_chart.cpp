/*
 * Draws the distribution chart into a grid and manages the numbers the user marks below the draws.
 * A drawing first lays out columns, headers and the scroll position, then reads the marks from the
 * grid's spare row, fills the visible rows either with run and pattern balls or with heat states,
 * and paints last. The marks live in the spare row between drawings, so toggling, clearing and
 * importing work on the grid without a drawing. The number range, the position count and the
 * working history are globals that the helpers read directly, so they must not change during a
 * drawing.
 */
#include "trend/distribution_chart.h"

#include <algorithm>

#include "analysis/value_column.h"  // issue_label
#include "combination/result_tools.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "data/draw_text.h"

namespace luvaro {

namespace {

constexpr colour_t border_colour = rgb(163, 204, 207);
constexpr colour_t title_fill = rgb(29, 108, 103);
constexpr colour_t header_fill = rgb(2, 122, 185);
constexpr colour_t hot_text = colour_text_red;
constexpr colour_t warm_text = rgb(0, 0, 255);
constexpr colour_t cold_text = rgb(0, 128, 0);
constexpr std::int32_t first_number_column = 2;

// The first drawing: the newest draw on the second-to-last visible row.
std::int32_t fresh_top(std::int32_t record_count, std::int32_t visible_rows) {
    if (record_count < visible_rows) return 1;
    // With 100 records and 20 visible rows the top is 100 - 18 = 82; record 100 then falls on the
    // 19th row and the 20th is left for the selection row.
    return std::max(1, record_count - (visible_rows - 2));
}

std::int32_t number_columns() { return main_max - main_min + 1; }
// Number columns follow the issue and number-text columns, so main_min sits in column 2 whatever
// its value; with main_min 1, number 5 is in column 6.
std::int32_t column_of(std::int32_t n) { return first_number_column + (n - main_min); }

// The draw's numbers as the text column shows them: "1 2 3 " or "1 2 3 - 7 ";
// where the numbers reach 10 as the status bar writes a draw.
std::string numbers_text(const draw_record& rec) {
    if (main_max > 9) {
        const int extras = has_extra != 0 ? std::max(extra_count, 0) : 0;
        // Field 0 is the issue, so at most size() - 1 fields can be numbers; the cap keeps the
        // span inside the record when the counts are larger.
        const auto n = std::min(static_cast<std::size_t>(std::max(main_count + extras, 0)), rec.fields.size() - 1);
        return format_draw(std::span(rec.fields).subspan(1, n), main_count, extras);
    }
    std::string s;
    for (int p = 1; p <= main_count; ++p) s += std::to_string(rec.fields[static_cast<std::size_t>(p)]) + " ";
    if (has_extra != 0 && extra_count > 0) {
        s += "- ";
        for (int p = main_count + 1; p <= main_count + extra_count && p < draw_field_count; ++p)
            s += std::to_string(rec.fields[static_cast<std::size_t>(p)]) + " ";
    }
    return s;
}

// Square strip in modes 2 and 3, ball strip otherwise; the number in modes 0 and 2.
void make_ball(t_s_cell& cell, std::uint8_t mode, int sprite, std::int32_t n) {
    cell.shape = 1;
    cell.sprite_kind = mode >= 2 ? 0 : 1;
    // The digit field carries the sprite index, not the number; the number goes into the text,
    // which modes 1 and 3 leave empty.
    cell.digit = static_cast<std::uint8_t>(sprite);
    cell.text = mode == 0 || mode == 2 ? format_game_number(n) : std::string();
    cell.tag = 1;
}

void lay_out(t_s_grid& g, canvas& c, const distribution_view& view) {
    g.ClearCells();
    // The last column is capped by the grid's own column count, so later loops up to it stay
    // inside the grid.
    const std::int32_t last = std::min(first_number_column + number_columns() - 1, g.col_count - 1);
    g.painted_cols = last + 1;
    g.fixed_rows = 2;
    g.fixed_cols = 1;
    g.group_count = 1;
    g.groups[0] = {first_number_column, last};
    const t_s_pen pen{border_colour, 2, pen_solid};
    g.SetColWidth(0, 60);
    g.SetColColor(0, colour_white);
    g.SetColBorders(0, false);
    g.SetColWidth(1, c.text_width("    01 02 03 04 05 06 | 07    "));
    g.SetColColor(1, colour_white);
    g.SetColPen(1, pen);
    // The numbers' columns share the width a wide picture leaves beside the
    // two text columns; they are never narrower than a ball, nor wider than
    // a chart's column grows (a wider one only spreads the balls apart).
    const std::int32_t numbers = std::max(last - first_number_column + 1, 1);
    // (the grid copies its scrolled part one pixel to the right: 21 px, not
    // the client rectangle's 20, so the last column's edge stays in view)
    const std::int32_t cell = std::clamp<std::int32_t>(
        (view.width - 21 - g.GetColWidth(0) - g.GetColWidth(1)) / numbers, 20, chart_column_most);
    g.widened = cell > 20;
    for (std::int32_t col = first_number_column; col <= last; ++col) {
        g.SetColWidth(col, cell);
        g.SetColColor(col, colour_white);
        g.SetColPen(col, pen);
        for (std::int32_t r = 0; r < g.row_count; ++r) {
            // White suits numbers written on a ball or square; the heat drawing replaces it for
            // numbers that stand without one.
            g.cells(col, r).font.colour = colour_white;
            g.cells(col, r).font.size = 10;
        }
    }
    for (std::int32_t col = 1; col <= last; ++col) {
        g.cells(col, 0).fill_colour = title_fill;
        g.cells(col, 1).fill_colour = header_fill;
    }
    g.cells(1, 0).font.colour = colour_white;
    g.cells(1, 0).font.size = 10;
    g.SetCellText(1, 0, "开奖号");
    g.MergeInRow(0, first_number_column, last, &g.cells(last, 0));
    g.SetCellText(first_number_column, 0, "开奖" + game_table[current_game].main_label);
    for (std::int32_t n = main_min; n <= main_max; ++n) g.SetCellText(column_of(n), 1, format_game_number(n));
    g.record_count = working_draw_data.RecordCount();
    g.SetClientRect({10, 10, view.width - 10, view.height - 10});
    // A top record of 0 or less means the grid has no scroll position yet; any other value is kept
    // from the previous drawing and only clamped below.
    if (g.top_record <= 0) g.top_record = fresh_top(g.record_count, g.visible_rows);
    // The lower bound drops to 0 for an empty history, since clamp needs its bounds in order. The
    // top record is then 0, and the next drawing chooses a fresh top again.
    g.top_record = std::clamp(g.top_record, std::min(1, g.record_count), g.record_count);
}

void write_fixed_columns(t_s_grid& g, std::int32_t row, const draw_record& rec) {
    g.SetCellText(0, row, issue_label(rec.fields[0]));
    g.cells(1, row).font.colour = colour_text_red;
    g.SetCellText(1, row, numbers_text(rec));
}

// The grid row of 选号区, 0 when it is not in view.
std::int32_t selection_grid_row(const t_s_grid& g) {
    // The selection row is placed as if it were the record after the newest one. With 100 records,
    // top 82 and two header rows it is grid row 2 + 19 = 21, the last of 20 visible rows.
    // Returning 0 for "not in view" is unambiguous because row 0 is a header.
    const std::int32_t row = g.fixed_rows + (g.record_count + 1 - g.top_record);
    return row < g.fixed_rows + g.visible_rows && row < g.row_count ? row : 0;
}

void fill_states(t_s_grid& g, std::int32_t row, const std::vector<std::uint8_t>& states) {
    static constexpr colour_t colours[3] = {hot_text, warm_text, cold_text};
    for (std::int32_t n = main_min; n <= main_max; ++n) {
        // States count from main_min, not from number 0. The limit of 2 keeps the value a valid
        // index into the three colours.
        const std::uint8_t s = std::min<std::uint8_t>(states[static_cast<std::size_t>(n - main_min)], 2);
        t_s_cell& cell = g.cells(column_of(n), row);
        // The state is stored as the sprite index too; draw_heat reads it back when it puts a ball
        // on this cell.
        cell.digit = s;
        cell.text = format_game_number(n);
        cell.font.colour = colours[s];
    }
}

void draw_association(t_s_grid& g, const distribution_view& view, const std::vector<std::int32_t>& marked) {
    // The table starts up to two draws above the top record, so that runs reaching in from above
    // the view are recognised. Run and pattern marks are then both derived from this one table of
    // occurrences.
    const distribution_rows_table t = distribution_occurrence(g.top_record, marked);
    const distribution_table runs = distribution_run_marks(t.occurrence, main_min, main_max);
    const distribution_table shapes =
        distribution_pattern_marks(t.occurrence, distribution_pattern_code(view.item), main_min, main_max);
    const auto sprite_at = [&](std::int32_t table_row, std::int32_t n, bool selection) {
        // A row outside the table gets the sprite of an unmarked number. This also covers
        // selection_row 0, when the table ended before the selection was reached.
        if (table_row < 1 || table_row > distribution_rows) return distribution_sprite(view.item, 0, 0, selection);
        const auto k = static_cast<std::size_t>(table_row);
        const auto c = static_cast<std::size_t>(n);
        return distribution_sprite(view.item, runs[k][c], shapes[k][c], selection);
    };
    const std::int32_t last_row = g.fixed_rows + g.visible_rows;
    std::int32_t record = g.top_record;
    for (std::int32_t row = g.fixed_rows; row < last_row && record <= g.record_count; ++row, ++record) {
        const draw_record& rec = working_draw_data.Record(record);
        write_fixed_columns(g, row, rec);
        for (int p = 1; p <= position_count && p < draw_field_count; ++p) {
            const std::int32_t n = rec.fields[static_cast<std::size_t>(p)];
            if (n < main_min || n > main_max) continue;
            // Grid rows start at the top record but table rows at first_record: with top 82 the
            // table starts at 80, so record 82 is table row 3.
            make_ball(g.cells(column_of(n), row), view.display_mode, sprite_at(record - t.first_record + 1, n, false), n);
        }
    }
    if (const std::int32_t row = selection_grid_row(g); row != 0) {
        // The row is restored before the label and the balls are written, so that these land on
        // top of whatever the restore leaves.
        g.RestoreRow(row);
        g.SetCellText(0, row, "选号区");
        for (std::int32_t n : marked)
            make_ball(g.cells(column_of(n), row), view.display_mode, sprite_at(t.selection_row, n, true), n);
    }
}

// Works in two rounds over the visible rows: first every number gets its state, then the drawn
// ones become balls. The order matters, because a ball takes its sprite from the state left in the
// cell.
void draw_heat(t_s_grid& g, const distribution_view& view, const std::vector<std::int32_t>& marked) {
    const std::int32_t last_row = g.fixed_rows + g.visible_rows;
    std::int32_t record = g.top_record;
    for (std::int32_t row = g.fixed_rows; row < last_row && record <= g.record_count; ++row, ++record) {
        write_fixed_columns(g, row, working_draw_data.Record(record));
        fill_states(g, row, distribution_heat_states(record));
    }
    const std::int32_t selection = selection_grid_row(g);
    if (selection != 0) {
        g.RestoreRow(selection);
        g.SetCellText(0, selection, "选号区");
        // Draw rows show the states before their draw; the selection row passes true to get those
        // that include the newest draw, as it stands for the draw to come.
        fill_states(g, selection, distribution_heat_states(g.record_count, true));
    }
    const auto ball = [&](std::int32_t row, std::int32_t n) {
        t_s_cell& cell = g.cells(column_of(n), row);
        // The cell's own digit is passed back in, so a number occurring twice in a draw gives the
        // same ball again.
        make_ball(cell, view.display_mode, cell.digit, n);
        cell.font.colour = colour_white;
    };
    record = g.top_record;
    for (std::int32_t row = g.fixed_rows; row < last_row && record <= g.record_count; ++row, ++record) {
        const draw_record& rec = working_draw_data.Record(record);
        for (int p = 1; p <= position_count && p < draw_field_count; ++p) {
            const std::int32_t n = rec.fields[static_cast<std::size_t>(p)];
            if (n >= main_min && n <= main_max) ball(row, n);
        }
    }
    if (selection != 0)
        for (std::int32_t n : marked) ball(selection, n);
}

}  // namespace

// Sets a 1 for each number drawn, with rows from 1 and columns indexed by the number itself. When
// the records run out, the marked numbers fill the next row and the table ends there. With 100
// records and top 82, row 1 is record 80 and the selection is row 22; in a longer stretch the rows
// run out first and selection_row stays 0.
distribution_rows_table distribution_occurrence(std::int32_t top_record, const std::vector<std::int32_t>& marked) {
    distribution_rows_table t;
    const std::int32_t count = working_draw_data.RecordCount();
    t.first_record = std::max<std::int32_t>(1, top_record - 2);
    std::int32_t record = t.first_record;
    for (std::int32_t row = 1; row <= distribution_rows; ++row, ++record) {
        if (record > count) {
            t.selection_row = row;
            for (std::int32_t n : marked)
                if (n >= 0 && n < distribution_numbers)
                    t.occurrence[static_cast<std::size_t>(row)][static_cast<std::size_t>(n)] = 1;
            break;
        }
        const draw_record& rec = working_draw_data.Record(record);
        for (int p = 1; p <= position_count && p < draw_field_count; ++p) {
            const std::int32_t n = rec.fields[static_cast<std::size_t>(p)];
            if (n >= 0 && n < distribution_numbers)
                t.occurrence[static_cast<std::size_t>(row)][static_cast<std::size_t>(n)] = 1;
        }
    }
    return t;
}

// Ascending order comes from walking the range upwards, and the import passes it on unchanged.
// Spare cells outside the current range are ignored.
std::vector<std::int32_t> distribution_marked_numbers(t_s_grid& g) {
    std::vector<std::int32_t> numbers;
    for (std::int32_t n = main_min; n <= main_max; ++n) {
        const std::int32_t col = column_of(n);
        if (col >= 0 && col < g.col_count && g.spare_row(col).tag == 1) numbers.push_back(n);
    }
    return numbers;
}

bool distribution_toggle_mark(t_s_grid& g, std::int32_t n) {
    if (n < main_min || n > main_max || column_of(n) >= g.col_count) return false;
    t_s_cell& cell = g.spare_row(column_of(n));
    if (cell.tag == 1) {
        // Unmarking resets the same three fields as distribution_clear_marks; a field added to one
        // has to be added to the other.
        cell.tag = 0;
        cell.text.clear();
        cell.shape = 0;
    } else {
        cell.tag = 1;
        cell.shape = 1;
    }
    return true;
}

void distribution_clear_marks(t_s_grid& g) {
    // Runs to the end of the grid, not just the current range, so marks in columns beyond it go as
    // well.
    for (std::int32_t col = first_number_column; col < g.col_count; ++col) {
        t_s_cell& cell = g.spare_row(col);
        cell.tag = 0;
        cell.text.clear();
        cell.shape = 0;
    }
}

bool draw_distribution_chart(t_s_grid& g, canvas& c, const distribution_view& view) {
    // The test comes before the grid is touched; it also guarantees that the numbers used as table
    // columns below are in 0..49.
    if (!distribution_chart_fits(main_min, main_max)) return false;
    lay_out(g, c, view);
    // The marks are read after lay_out has cleared the cells, so this relies on the spare row
    // keeping its tags through ClearCells.
    const std::vector<std::int32_t> marked = distribution_marked_numbers(g);
    if (g.record_count > 0) {
        if (view.kind == distribution_kind::heat)
            draw_heat(g, view, marked);
        else
            draw_association(g, view, marked);
    }
    g.Paint(c);
    // With an empty history the top record is 0 and names no record, so the cursor is left alone.
    if (g.top_record >= 1) working_draw_data.SetRecNo(g.top_record);
    return true;
}

std::optional<std::string> import_distribution_selection(t_s_grid& g) {
    return import_prediction_numbers(distribution_marked_numbers(g));
}

std::optional<std::string> import_prediction_numbers(std::span<const std::int32_t> numbers) {
    // The count must match exactly; a wrong one returns the message before anything is written.
    if (static_cast<std::int32_t>(numbers.size()) != position_count)
        return "选号区红号个数应为" + std::to_string(position_count) + "个";
    write_prediction_row(numbers);
    return std::nullopt;
}

std::vector<std::int32_t> marked_numbers(std::span<const std::uint8_t> marks, std::int32_t lo, std::int32_t hi,
                                         std::size_t limit) {
    std::vector<std::int32_t> numbers;
    // The marks are indexed by the number itself, so a negative lo is raised to 0 and the span's
    // size bounds the top.
    for (std::int32_t n = std::max(lo, 0); n <= hi && n < static_cast<std::int32_t>(marks.size()); ++n) {
        // Once the limit is reached the higher marks are dropped: eight marks with a limit of 6
        // give the lowest six.
        if (numbers.size() >= limit) break;
        if (marks[static_cast<std::size_t>(n)] != 0) numbers.push_back(n);
    }
    return numbers;
}

}  // namespace luvaro
