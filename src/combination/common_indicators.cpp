/*
 * Reads the collection text into the table of common indicators, then measures, draws and
 * hit-tests that table, summarises its ticks and evaluates indicators over the working history.
 * Two structures work together: info holds the indicators, all holds the rows as listed, and a
 * row's kind is the index of its indicator in info, or -1 for a series title. Reading fills both
 * in step, and drawing, clicks and the summary go through kind, so the two must come from the same
 * read.
 */
#include "combination/common_indicators.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>

#include "data/collections.h"
#include "data/data_globals.h"
#include "indicators/extra_number_reading.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "indicators/period_statistics.h"
#include "indicators/tgs.h"
#include "platform/errors.h"
#include "platform/fault_notice.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/text_codec.h"
#include "data/text_routines.h"

namespace luvaro {

namespace {

constexpr colour_t table_pen = rgb(128, 128, 128);

}  // namespace

// Rewrites both tables in place and returns the series titles in file order. A line holding "<<<"
// is a title; another is a name, a blank and a code, or a code alone, which leaves the name empty.
// Ticks survive a reread but chosen values do not: value_count goes back to 0.
std::vector<std::string> read_common_indicators(std::string_view text, tloadzbinfo& info, tloadallinfo& all) {
    // The ticks belong to indicators, not to places in the file: a collection
    // that gained or lost a line keeps them on the same codes. A code listed
    // twice passes them on occurrence by occurrence.
    std::map<std::string, std::deque<std::pair<std::uint8_t, std::uint8_t>>> ticks;
    for (std::int32_t i = 0; i < info.count; ++i) {
        tloadzbinfo_data& e = info.entries[static_cast<std::size_t>(i)];
        // If a code was stored as (1,0) and (0,1), its first line in the new text takes (1,0), its
        // second (0,1), and a third starts unticked. Clearing the entry here keeps old ticks out
        // of entries beyond the new count.
        ticks[e.code].emplace_back(e.selected, e.tolerant);
        e.selected = 0;
        e.tolerant = 0;
    }
    std::vector<std::string> series;
    std::int32_t entries = 0, rows = 0;
    // Titles and indicators both use up rows while skipped lines use none, so the capacity limits
    // the table and not the text.
    while (!text.empty() && rows < tloadallinfo::capacity) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trim_text(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty()) continue;
        if (line.find("<<<") == std::string_view::npos) {
            const std::size_t blank = line.find(' ');
            const std::string_view code = blank == std::string_view::npos ? line : trim_text(line.substr(blank));
            // The candidates here are main numbers only: an indicator of the
            // extra number would judge them by a number they do not have.
            if (!system_indicator_offered(code) || indicator_reads_extra_number(code)) continue;
        }
        tloadallinfo_data& row = all.rows[static_cast<std::size_t>(rows++)];
        if (const std::size_t at = line.find("<<<"); at != std::string_view::npos) {
            row.kind = -1;
            row.name = std::string(line.substr(at + 3));
            series.push_back(row.name);
            continue;
        }
        tloadzbinfo_data& e = info.entries[static_cast<std::size_t>(entries)];
        const std::size_t blank = line.find(' ');
        e.name = blank == std::string_view::npos ? std::string{}
                                                 : system_indicator_caption(game_position_caption(line.substr(0, blank)));
        e.code = blank == std::string_view::npos ? std::string(line) : std::string(trim_text(line.substr(blank)));
        e.value_count = 0;
        e.selected = 0;
        e.tolerant = 0;
        if (auto kept = ticks.find(e.code); kept != ticks.end() && !kept->second.empty()) {
            e.selected = kept->second.front().first;
            e.tolerant = kept->second.front().second;
            kept->second.pop_front();
        }
        row.kind = entries++;
        row.name = e.name;
    }
    info.count = entries;
    all.count = rows;
    return series;
}

bool load_common_indicators(tloadzbinfo& info, tloadallinfo& all, std::vector<std::string>& series) {
    const std::string file = system_collection_file();
    // Read again at each game switch and settings load: each fault is told
    // once, in the words the collections' own read uses where it is the same
    // (a missing file has been told by the collections' read already).
    if (!file_exists(file)) {
        notify_fault(missing_system_collection_text(file));
        return false;
    }
    try {
        // The text is read and decoded before read_common_indicators starts clearing, so a fault
        // in either leaves the old tables and ticks in place.
        series = read_common_indicators(gbk_to_utf8(read_file(file, max_collection_file_bytes)), info, all);
    } catch (const error& e) {
        notify_fault(e.what());
        return false;
    }
    return true;
}

// A blank follows each value, the last one too: 3 and 7 give "3 7 ".
std::string chosen_values_text(const tloadzbinfo_data& e) {
    std::string text;
    for (std::int32_t k = 0; k < e.value_count; ++k) text += std::to_string(e.values[static_cast<std::size_t>(k)]) + " ";
    return text;
}

// Writes three or more consecutive values as a run and leaves a pair apart: 1 2 3 5 6 becomes "1-3
// 5 6". Runs are found only where the values ascend. If the text is wider than room, whole items
// are kept from the front while they fit together with the " …" that marks the cut; when not even
// the first does, "…" stands alone.
std::string values_cell_text(std::span<const std::int32_t> values, std::int32_t room,
                             const std::function<std::int32_t(std::string_view)>& width_of) {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < values.size();) {
        std::size_t j = i;
        while (j + 1 < values.size() && values[j + 1] == values[j] + 1) ++j;
        if (j - i >= 2) {
            items.push_back(std::to_string(values[i]) + "-" + std::to_string(values[j]));
            i = j + 1;
        } else {
            items.push_back(std::to_string(values[i]));
            ++i;
        }
    }
    std::string whole;
    for (const std::string& item : items) whole += (whole.empty() ? "" : " ") + item;
    if (width_of(whole) <= room) return whole;
    std::string shown;
    for (const std::string& item : items) {
        const std::string longer = shown + (shown.empty() ? "" : " ") + item;
        if (width_of(longer + " …") > room) break;
        shown = longer;
    }
    return shown.empty() ? "…" : shown + " …";
}

// The values column takes what the other four leave of room, within a cap and a floor. With the
// others at 200, a widest value text of 90 and a caption of 60, the cap is 4 * 90 = 360: room 700
// gives 360, room 400 gives 200. In a very narrow room the padded caption is the floor, and the
// columns together then exceed room.
std::array<std::int32_t, 5> indicator_table_widths(std::int32_t room, std::span<const std::string> names,
                                                   const std::function<std::int32_t(std::string_view)>& width_of,
                                                   std::int32_t widest_values) {
    // a blank's width each side of a caption or name
    const std::int32_t pad = 2 * width_of(" ");
    // a longer name than the usual longest gives up its tail, not the values' room
    const std::int32_t longest = width_of("除3余0号码个数遗漏值");
    std::int32_t name = width_of("指标名称");
    for (const std::string& n : names) name = std::max(name, std::min(width_of(n), longest));
    // (选 and 容错 hold a tick box as high as a row)
    std::array<std::int32_t, 5> w{std::max(width_of("选") + pad, indicator_table_row_height), name + pad,
                                  indicator_table_row_height, 0,
                                  std::max(width_of("容错") + pad, indicator_table_row_height)};
    const std::int32_t most = std::max<std::int32_t>(80, 4 * std::max(widest_values, width_of("取值显示")));
    w[3] = std::max(width_of("取值显示") + pad, std::min(most, room - (w[0] + w[1] + w[2] + w[4])));
    return w;
}

// Refills the grid from the tables and paints it. The order matters: the font is set before text
// is measured, the widths are known before the values are shortened to them, and the client
// rectangle is set before painted_rows is read.
void draw_indicator_table(t_s_grid& grid, const tloadzbinfo& info, const tloadallinfo& all, canvas& target,
                          rect_i client) {
    grid.ClearCells();
    grid.record_count = all.count;
    grid.fixed_rows = 1;
    grid.fixed_cols = 1;
    grid.painted_cols = 5;
    target.font.name = "MS Sans Serif";
    target.font.size = 10;
    target.font.style = 0;
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(std::max(info.count, 0)));
    for (std::int32_t k = 0; k < info.count; ++k) names.push_back(info.entries[static_cast<std::size_t>(k)].name);
    // every row's values written whole: the widest of them bounds the column
    std::int32_t widest_values = 0;
    for (std::int32_t k = 0; k < info.count; ++k) {
        const tloadzbinfo_data& e = info.entries[static_cast<std::size_t>(k)];
        const std::span<const std::int32_t> chosen(e.values.data(), static_cast<std::size_t>(std::max(e.value_count, 0)));
        // Unlimited room returns the text uncut but with its runs shortened, so the form that is
        // shown is the one measured.
        widest_values = std::max(widest_values, target.text_width(values_cell_text(chosen, std::numeric_limits<std::int32_t>::max(),
                                                                                   [&](std::string_view t) { return target.text_width(t); })));
    }
    const std::array<std::int32_t, 5> widths = indicator_table_widths(
        client.right - client.left, names, [&](std::string_view t) { return target.text_width(t); }, widest_values);
    const char* headers[5] = {"选", "指标名称", "取", "取值显示", "容错"};
    for (std::int32_t c = 0; c < 5; ++c) {
        grid.SetColWidth(c, widths[c]);
        grid.SetColColor(c, colour_white);
        grid.SetColPen(c, {table_pen, 1, pen_solid});
        for (std::int32_t r = 0; r < grid.row_count; ++r) {
            t_s_cell& cell = grid.cells(c, r);
            cell.height = indicator_table_row_height;
            cell.font.size = 10;
            cell.font.colour = colour_black;
            cell.font.style = static_cast<std::uint8_t>(r == 0 ? font_bold : 0);
        }
        grid.SetCellText(c, 0, headers[c]);
    }
    grid.SetClientRect(client);
    // Records count from 1; a top_record of 0 would map row 1 to index -1 below. The limit that
    // follows counts what is left: with 30 records and top_record 25, six remain, so at most 7
    // rows are painted, header included.
    if (grid.top_record == 0) grid.top_record = 1;
    // The grid ends with the table's last row.
    grid.painted_rows = std::min(grid.painted_rows, grid.fixed_rows + std::max(0, all.count - grid.top_record + 1));
    grid.SetRowBorderWidths(0, 4, 2, 2, 2);
    grid.SetColBorderWidths(0, 0, 4, 0, 0);
    for (std::int32_t r = 1; r < grid.painted_rows; ++r) {
        for (std::int32_t c : {1, 3}) grid.cells(c, r).align = 1;
        // Row 1 shows record top_record, whose index is one less: with top_record 5, row 3 shows
        // record 7 at index 6.
        const std::int32_t t = grid.top_record + r - 2;
        if (t >= all.count) break;
        const tloadallinfo_data& row = all.rows[static_cast<std::size_t>(t)];
        if (row.kind < 0) {
            // A title spans the five columns, so its text and font go into the first cell and no
            // tick boxes are set up for it.
            grid.MergeInRow(r, 0, 4, &grid.cells(4, r));
            t_s_cell& cell = grid.cells(0, r);
            cell.text = row.name;
            cell.align = 0;
            cell.font.style = font_bold;
            grid.SetRowBorderWidths(r, 0, 4, 0, 2);
            continue;
        }
        const tloadzbinfo_data& e = info.entries[static_cast<std::size_t>(row.kind)];
        grid.SetCellText(column_name, r, e.name);
        // the values whole in the cell: runs shortened, the rest left out with "…"
        const std::span<const std::int32_t> chosen(e.values.data(), static_cast<std::size_t>(std::max(e.value_count, 0)));
        grid.SetCellText(column_values, r,
                         values_cell_text(chosen, widths[3] - target.text_width("  "),
                                          [&](std::string_view t) { return target.text_width(t); }));
        for (std::int32_t c : {0, 2, 4}) {
            t_s_cell& cell = grid.cells(c, r);
            cell.shape = 1;
            cell.sprite_kind = 2;
        }
        grid.cells(column_selected, r).digit = static_cast<std::uint8_t>(e.selected != 0 ? 1 : 0);
        grid.cells(column_tolerant, r).digit = static_cast<std::uint8_t>(e.tolerant != 0 ? 1 : 0);
        grid.cells(column_pick, r).digit = 2;
        grid.cells(column_pick, r).text = "取";
    }
    const std::int32_t last = grid.painted_rows - 1;
    // Without records only the header is painted and last is 0; the header then keeps the borders
    // it was given above.
    if (last >= 1) grid.SetRowBorderWidths(last, 0, 0, 2, 0);
    grid.SetColBorderWidths(4, 0, 0, 0, 2);
    grid.Layout();
    grid.Paint(target);
}

// Turns a point into an indicator index and a column with the same row arithmetic as
// draw_indicator_table, so the two must change together. The header, title rows and points outside
// the painted rows give the default hit.
indicator_table_hit indicator_table_cell(const t_s_grid& grid, const tloadallinfo& all, point_i p) {
    const auto [column, row] = grid.CellAt(p);
    if (column < 0 || column > 4 || row < 1 || row >= grid.painted_rows) return {};
    const std::int32_t t = std::max(grid.top_record, 1) + row - 2;
    if (t < 0 || t >= all.count) return {};
    const std::int32_t kind = all.rows[static_cast<std::size_t>(t)].kind;
    if (kind < 0) return {};
    return {kind, column};
}

// Finds the lowest and highest value of an indicator over the working history, through the
// interpreter or a compiled formula depending on the code. False means the code could not be
// evaluated, and the two outputs are then untouched. An empty history gives 0 to 2000 either way.
bool indicator_history_range(const std::string& code, std::int32_t& lowest, std::int32_t& highest) {
    const std::int32_t count = working_draw_data.RecordCount();
    if (const std::string_view text = interpreter_text(code); !text.empty() || code.starts_with(interpreter_prefix)) {
        if (text.empty()) return false;
        if (count == 0) {
            // Nothing to read it on: it is accepted when it reads on a blank record.
            lowest = 0;
            highest = 2000;
            return true;
        }
        const tgs_max_min r = tgs_formula_max_min(text, 1, count);
        if (r.maximum == invalid_value) return false;  // the first record did not read
        lowest = r.minimum;
        highest = r.maximum;
        return true;
    }
    formula_handle f = formula_compiler.Compile(code);
    if (!f) return false;
    // The two start crossed, so if no record supplies a value they stay crossed and the test below
    // notices it.
    std::int32_t lo = min_search_start, hi = invalid_value;
    indicator_max_min(*f, 1, count, lo, hi);
    if (hi < lo) {
        lo = 0;  // an empty history: the widest range
        hi = 2000;
    }
    lowest = lo;
    highest = hi;
    return true;
}

// Counts ticked indicators per series and over the whole table in one walk. A series is reported
// when the next title or the end closes it, and only if something in it is ticked; ticks above the
// first title count in the total alone. Three ticked, one without values, reads "3个，其中有1个条件未取值".
std::vector<std::string> common_summary_lines(const tloadzbinfo& info, const tloadallinfo& all) {
    auto counts_text = [](std::int32_t ticked, std::int32_t without) {
        std::string t = std::to_string(ticked) + "个";
        if (without > 0) t += "，其中有" + std::to_string(without) + "个条件未取值";
        return t;
    };
    std::vector<std::string> lines;
    std::int32_t total = 0, total_without = 0;
    std::string series;
    std::int32_t ticked = 0, without = 0;
    bool in_series = false;
    auto close_series = [&] {
        if (in_series && ticked > 0) lines.push_back(series + "组共选定条件：" + counts_text(ticked, without));
        ticked = without = 0;
    };
    for (std::int32_t r = 0; r < all.count; ++r) {
        const tloadallinfo_data& row = all.rows[static_cast<std::size_t>(r)];
        if (row.kind < 0) {
            close_series();
            series = row.name;
            in_series = true;
            continue;
        }
        if (row.kind >= info.count) continue;
        const tloadzbinfo_data& e = info.entries[static_cast<std::size_t>(row.kind)];
        if (e.selected == 0) continue;
        ++ticked;
        ++total;
        if (e.value_count == 0) {
            ++without;
            ++total_without;
        }
    }
    close_series();
    lines.insert(lines.begin(), {"常用指标中，总共选定条件：" + counts_text(total, total_without), ""});
    return lines;
}

std::string indicator_table_hint(const tloadzbinfo_data& e, std::int32_t column) {
    switch (column) {
        case column_selected: return "勾选此处,将" + e.name + "纳入过滤条件";
        case column_name: return e.name;
        case column_pick: return "给" + e.name + "取值";
        case column_values: return "显示" + e.name + "已取的值,点击此处可通过键盘赋值或设定范围";
        case column_tolerant: return "勾选此处,将" + e.name + "纳入容错范围";
        default: return {};
    }
}

// Only the ends of chosen are compared, so it must be ascending. If a chosen value lies outside
// the range, the range is replaced and not stretched: 3 to 12 with 15 chosen becomes 0 to 2000.
// With nothing chosen it stays.
void offered_value_range(std::span<const std::int32_t> chosen, std::int32_t& lowest, std::int32_t& highest) {
    if (chosen.empty()) return;
    if (chosen.front() < lowest || chosen.back() > highest) {
        lowest = 0;
        highest = 2000;
    }
}

// An empty optional means the code could not be evaluated. Compiling comes before the check for an
// empty history, so a code that does not compile is still told apart from one that merely has no
// records and gives an empty column.
std::optional<std::vector<std::int32_t>> indicator_value_column(const std::string& code) {
    const std::int32_t count = working_draw_data.RecordCount();
    if (code.starts_with(interpreter_prefix)) {
        const std::string_view text = interpreter_text(code);
        if (text.empty()) return std::nullopt;
        tgs_column column = evaluate_tgs_column(text, 1, count);
        if (column.failed) return std::nullopt;
        return std::move(column.values);
    }
    formula_handle f = formula_compiler.Compile(code);
    if (!f) return std::nullopt;
    if (count == 0) return std::vector<std::int32_t>{};
    return evaluate_column(*f, 1, count);
}

}  // namespace luvaro
