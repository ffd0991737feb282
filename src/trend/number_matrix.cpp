/*
 * Lays draws out as small number matrices, from planning to picture to exported text.
 * plan_matrix_page reads the global working history and gives each block its order, lit numbers
 * and empty lines; matrix_geometry sizes the blocks, and paint_matrix_page draws them and returns
 * the selection block's rectangle, which matrix_position_at needs to turn a press into a position.
 * All these steps must be given the same shape, since cells are found by row * cols + column. The
 * remaining functions work from their arguments alone: they page through the records, convert
 * arrangements to and from file records, and build the filter and layout texts.
 */
#include "trend/number_matrix.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "controls/chart_painters.h"
#include "data/data_globals.h"
#include "indicators/matrix_functions.h"

namespace luvaro {

namespace {

// Converts a signed index without checking it, so callers must rule out negative values first.
std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

std::string two_digits(std::int32_t n) {
    std::string s = std::to_string(n);
    if (n >= 0 && n < 10) s.insert(s.begin(), '0');
    return s;
}

}  // namespace

matrix_order regular_matrix_order(bool tail) {
    matrix_order order{};
    // Outside tail mode the last two entries are 99, which reads as an empty cell, and 100, which
    // is why cell_lit tests the range before it indexes.
    for (std::int32_t i = 0; i < 100; ++i) order[at(i)] = tail ? i : i + 1;
    return order;
}

matrix_order random_matrix_order(std::int32_t n, bool tail, std::mt19937_64& random) {
    matrix_order order = regular_matrix_order(tail);
    n = std::clamp(n, 0, 100);
    // The distribution below needs an upper bound of at least 0, so n = 0 has to leave here.
    if (n == 0) return order;
    std::uniform_int_distribution<std::int32_t> pick(0, n - 1);
    // Swapping only moves entries about, so the first n positions keep the same set of numbers,
    // none lost or doubled.
    for (std::int32_t j = 0; j < n; ++j) std::swap(order[at(j)], order[at(pick(random))]);
    return order;
}

custom_size check_custom_size(std::int32_t cols, std::int32_t rows) {
    custom_size out{{cols, rows}, false};
    // The test on rows also protects the division. 25 columns by 4 rows makes 100, so it is
    // refused and becomes 10 by 4; 11 by 9 makes 99 and passes unchanged.
    if (rows >= 1 && cols * rows >= 100) {
        out.shape.cols = 40 / rows;
        out.refused = true;
    }
    return out;
}

matrix_order matrix_order_at(const matrix_rule& rule, const matrix_order& fixed, bool tail, std::int32_t current) {
    // A static rule returns the stored order whatever current is; the window counts only when
    // ranking by count.
    if (!rule.dynamic) return fixed;
    matrix_order ranking{};
    if (rule.by_count)
        rank_numbers_by_frequency_at(ranking, ranking_high, rule.descending, rule.window, tail, current);
    else
        rank_numbers_by_omission_at(ranking, ranking_high, rule.descending, tail, current);
    return ranking;
}

number_flags lit_numbers(const draw_record& d, int positions, bool tail) {
    number_flags lit{};
    // Field 0 holds the issue, so the numbers start at field 1; the clamp keeps i below
    // draw_field_count.
    positions = std::clamp(positions, 0, draw_field_count - 1);
    for (int i = 1; i <= positions; ++i) {
        std::int32_t v = d.fields[static_cast<std::size_t>(i)];
        // In tail mode 13 and 23 both light 3. Negative fields are left alone here and dropped by
        // the range test below.
        if (tail && v >= 0) v %= 10;
        if (v >= 0 && v < 100) lit[at(v)] = true;
    }
    return lit;
}

bool cell_lit(const number_flags& lit, std::int32_t n) { return n >= 0 && n < 100 && n != matrix_no_number && lit[at(n)]; }

bool matrix_game_number(std::int32_t n, bool tail) {
    // Tested before the ranges so that the empty-cell mark is refused even if main_max were to
    // reach it.
    if (n == matrix_no_number) return false;
    return tail ? n >= 0 && n <= 9 : n >= main_min && n <= main_max;
}

std::int32_t empty_lines::row_count() const { return static_cast<std::int32_t>(std::ranges::count(rows, true)); }
std::int32_t empty_lines::col_count() const { return static_cast<std::int32_t>(std::ranges::count(cols, true)); }

std::int32_t empty_lines::khkn(std::int32_t kind) const {
    if (kind == 0) return row_count();
    if (kind == 2) return row_count() + col_count();
    // Every kind other than 0 and 2 ends here, not just 1.
    return col_count();
}

// Starts with every line marked empty and lets each lit cell clear its own row and column. In a 4
// x 3 shape a lit number at index 6 clears row 1 and column 2, counted from 0. Cells from index
// 100 on have no entry in the order and count as unlit.
empty_lines empty_lines_of(const matrix_order& order, matrix_shape shape, const number_flags& lit) {
    empty_lines out;
    out.rows.assign(at(std::max(shape.rows, 0)), true);
    out.cols.assign(at(std::max(shape.cols, 0)), true);
    for (std::int32_t r = 0; r < shape.rows; ++r)
        for (std::int32_t c = 0; c < shape.cols; ++c) {
            const std::int32_t p = r * shape.cols + c;
            if (p < 100 && cell_lit(lit, order[at(p)])) out.rows[at(r)] = out.cols[at(c)] = false;
        }
    return out;
}

// ---------------------------------------------------------------- the page

rect_i matrix_page_geometry::block(std::int32_t k) const {
    // With three blocks per line, k = 5 gives column (5 - 1) % 3 = 1 and line (5 - 1) / 3 = 1, so
    // the block stands one step right and one step down.
    const std::int32_t left = ((k - 1) % per_line) * (block_w + gap_x);
    const std::int32_t top = ((k - 1) / per_line) * (block_h + gap_y);
    return {left, top, left + block_w, top + block_h};
}

matrix_page_geometry matrix_geometry(std::int32_t width, std::int32_t height, matrix_shape shape,
                                     std::int32_t blocks, std::int32_t per_line) {
    matrix_page_geometry g;
    g.per_line = std::max(per_line, 1);
    // Fewer blocks than a line holds still make one line; a last line that is
    // not full still gets its room.
    g.lines = std::max((std::max(blocks, 1) + g.per_line - 1) / g.per_line, 1);
    g.gap_x = 100 / g.per_line;
    g.gap_y = 100 / g.lines;
    const std::int32_t cols = std::max(shape.cols, 1), rows = std::max(shape.rows, 1);
    // Compares the cell size each direction would allow and lets the tighter one decide. For 1000
    // x 600, a 4 x 3 shape and 6 blocks at 3 per line, 1000 / 12 = 83 is less than 600 / 6 = 100,
    // so the width rules: block_w is 300, the cell 75 and block_h 225.
    if (width / (cols * g.per_line) < height / (rows * g.lines)) {
        g.block_w = std::max((width - 100) / g.per_line, 0);
        // Integer division can leave a strip of up to cols - 1 pixels at the block's right;
        // matrix_position_at turns away presses on it. In the other branch the strip is at the
        // bottom.
        g.cell = g.block_w / cols;
        g.block_h = g.cell * rows;
    } else {
        g.block_h = std::max((height - 110) / g.lines, 0);
        g.cell = g.block_h / rows;
        g.block_w = g.cell * cols;
    }
    return g;
}

std::vector<matrix_block> plan_matrix_page(std::int32_t first, std::int32_t blocks, matrix_shape shape,
                                           const matrix_rule& rule, const matrix_order& fixed, bool tail,
                                           const number_flags& selected) {
    std::vector<matrix_block> page;
    const std::int32_t count = working_draw_data.RecordCount();
    std::int32_t r = std::max(first, 1);
    // With 100 records, first = 98 and blocks = 4 give draws 98, 99 and 100 and then the selection
    // block. With blocks = 3 the page ends before the selection block.
    for (std::int32_t k = 1; k <= blocks; ++k, ++r) {
        matrix_block b;
        // The limit of count + 1 matters when first lies beyond the history: the ranking is then
        // still asked for the period right after the newest draw. The result is the block's own
        // copy, so the replacements below leave fixed as it was.
        b.order = matrix_order_at(rule, fixed, tail, std::min(r, count + 1));
        // The regular 4 X 3 order runs on to 10 and 11, a loaded one may hold
        // anything up to 98: no draw brings such a number, so its cell stays
        // empty rather than offer a ball the game does not have.
        for (std::int32_t& n : b.order)
            if (!matrix_game_number(n, tail)) n = matrix_no_number;
        if (r > count) {
            b.caption = "选号区";
            b.lit = selected;
            // The mark for empty cells must not pass for a chosen number, so its flag is cleared
            // in the block's copy.
            b.lit[at(matrix_no_number)] = false;
        } else {
            const draw_record& d = working_draw_data.Record(r);
            b.record = r;
            b.caption = d.fields[0] == prediction_issue ? "预测区" : std::to_string(d.fields[0]) + "期";
            b.lit = lit_numbers(d, position_count, tail);
        }
        // Has to follow both the clean-up of the order and the filling of lit, as it reads the two
        // together.
        b.empty = empty_lines_of(b.order, shape, b.lit);
        page.push_back(std::move(b));
        // Record 0 marks the selection block, which is the last one on a page; paint_matrix_page
        // recognises it by the same 0.
        if (page.back().record == 0) break;
    }
    return page;
}

fitted_caption fit_matrix_caption(canvas& target, const std::string& caption, std::int32_t room) {
    std::vector<std::string> forms{caption};
    const std::string_view qi = "期";
    const std::string_view t = caption;
    if (t.size() > qi.size() && t.ends_with(qi)) {
        const std::string_view issue = t.substr(0, t.size() - qi.size());
        // Only an all-digit issue longer than three characters is shortened, so other captions
        // such as "选号区" have a single form.
        if (issue.size() > 3 && issue.find_first_not_of("0123456789") == std::string_view::npos) {
            const std::string number(issue.substr(issue.size() - 3));
            forms.push_back(number + std::string(qi));
            forms.push_back(number);
        }
    }
    // Measuring needs the real font, so the canvas's size is changed for each trial and put back
    // on both ways out. The caller has to set the returned size itself.
    const std::int32_t keep = target.font.size;
    fitted_caption fitted{forms.back(), 7};
    // Forms are the outer loop, so the text is shortened only after the longer form has failed at
    // 9, 8 and 7.
    for (const std::string& form : forms) {
        for (const std::int32_t size : {9, 8, 7}) {
            target.font.size = size;
            if (target.text_width(form) <= room) {
                fitted = {form, size};
                target.font.size = keep;
                return fitted;
            }
        }
    }
    target.font.size = keep;
    return fitted;
}

rect_i paint_matrix_page(canvas& target, const std::vector<matrix_block>& page, const matrix_page_geometry& g,
                         matrix_shape shape, bool tail) {
    target.fill_rect({0, 0, target.width(), target.height()}, matrix_background);
    rect_i selection{};
    const std::int32_t cell = g.cell;
    // Shapes with more than 100 cells run past the order; the cells beyond it are treated as
    // empty.
    auto number_at = [&](const matrix_block& b, std::int32_t r, std::int32_t c) {
        const std::int32_t p = r * shape.cols + c;
        return p < 100 ? b.order[at(p)] : matrix_no_number;
    };
    for (std::size_t i = 0; i < page.size(); ++i) {
        const matrix_block& b = page[i];
        const rect_i box = g.block(static_cast<std::int32_t>(i) + 1);
        if (b.record == 0) selection = box;
        auto ball = [&](std::int32_t r, std::int32_t c, bool lit, std::uint8_t sprite) {
            draw_number_circle(target, tail, lit, number_at(b, r, c), sprite, lit ? colour_white : colour_black,
                               box.left + c * cell, box.top + r * cell, cell);
        };
        for (std::int32_t r = 0; r < shape.rows; ++r)
            for (std::int32_t c = 0; c < shape.cols; ++c) ball(r, c, cell_lit(b.lit, number_at(b, r, c)), 4);
        // Empty rows and columns are painted again on the plain ball so they
        // stand out from the others.
        for (std::int32_t r = 0; r < shape.rows; ++r)
            if (b.empty.rows[at(r)])
                for (std::int32_t c = 0; c < shape.cols; ++c) ball(r, c, false, 0);
        for (std::int32_t c = 0; c < shape.cols; ++c)
            if (b.empty.cols[at(c)])
                for (std::int32_t r = 0; r < shape.rows; ++r) ball(r, c, false, 0);
        // A clear brush keeps the text from filling its background; the solid style returns before
        // the next block's balls are drawn.
        target.brush.style = brush_clear;
        target.font.colour = colour_white;
        // Centred under its block, a caption may reach half-way into the gap
        // on either side; the first of a line starts at the picture's edge.
        const std::int32_t room = g.per_line > 1 ? g.block_w + g.gap_x / 2 - 2 : target.width();
        const fitted_caption f = fit_matrix_caption(target, b.caption, room);
        target.font.size = f.size;
        // With block_w 300 and gap_x 33 the room is 314, so a fitting caption overhangs by at most
        // 7 pixels on each side. If the first is pushed to x = 0 it overhangs 14 on its right,
        // which with the neighbour's 7 still stays inside the gap of 33.
        const std::int32_t x = box.left + (g.block_w - target.text_width(f.text)) / 2;
        target.text_out(std::max(x, 0), box.bottom + 10, f.text);
        target.brush.style = brush_solid;
    }
    return selection;
}

std::optional<std::int32_t> matrix_position_at(rect_i rect, std::int32_t cell, matrix_shape shape, point_i at) {
    // The parameter at hides the index helper of that name in this function. A cell of 0, which
    // matrix_geometry yields for a very small picture, must be refused before the divisions.
    if (cell <= 0 || at.x < rect.left || at.x >= rect.right || at.y < rect.top || at.y >= rect.bottom)
        return std::nullopt;
    const std::int32_t c = (at.x - rect.left) / cell, r = (at.y - rect.top) / cell;
    if (c >= shape.cols || r >= shape.rows) return std::nullopt;
    // With cell 75 in a 4 x 3 shape, a press 160 right and 80 down of the corner hits column 2,
    // row 1, so position 1 * 4 + 2 + 1 = 7.
    const std::int32_t p = r * shape.cols + c + 1;
    if (p > 100) return std::nullopt;
    return p;
}

// For 100 records and 6 blocks this gives 96: five draws, 96 to 100, and one block left for the
// selection.
std::int32_t matrix_show_first(std::int32_t count, std::int32_t blocks) { return std::max(1, count - (blocks - 2)); }
std::int32_t matrix_page_back(std::int32_t first, std::int32_t blocks) { return std::max(1, first - blocks); }

std::int32_t matrix_page_forward(std::int32_t first, std::int32_t blocks, std::int32_t count) {
    // Added in 64 bits so that a large first cannot overflow. With 100 records and 6 blocks, 90
    // moves to 96; from there 102 is past the end, so the page starts at 99.
    const std::int64_t target = static_cast<std::int64_t>(first) + blocks;
    if (target > count) return std::max(1, count - 1);
    return static_cast<std::int32_t>(target);
}

std::int32_t matrix_step_back(std::int32_t first) { return std::max(1, first - 1); }
// Stops at the newest draw, so stepping alone never leaves only the selection block on the page,
// unless the history is empty.
std::int32_t matrix_step_forward(std::int32_t first, std::int32_t count) { return first < count ? first + 1 : first; }

// ---------------------------------------------------------------- arrangement files

number_matrix matrix_of_order(std::string name, matrix_shape shape, const matrix_order& order) {
    number_matrix m;
    m.name = std::move(name);
    m.cols = shape.cols;
    m.rows = shape.rows;
    // Positions beyond the shape keep this filler. Those inside are clamped to 0..99 to fit a
    // byte, so the 100 that ends the regular order is stored as 99.
    m.cells.fill(matrix_empty);
    for (std::int32_t p = 0; p < std::min(shape.cells(), 100); ++p)
        m.cells[at(p)] = static_cast<std::uint8_t>(std::clamp(order[at(p)], 0, 99));
    return m;
}

matrix_order order_of_matrix(const number_matrix& m, const matrix_order& order) {
    matrix_order out = order;
    // Only the cells are taken over; a caller that wants the file's shape must read m.cols and
    // m.rows itself.
    for (std::int32_t p = 0; p < std::min(m.cols * m.rows, 100); ++p) out[at(p)] = m.cells[at(p)];
    return out;
}

// ---------------------------------------------------------------- filter page 1

std::vector<std::int32_t> chosen_cell_numbers(const matrix_order& order, matrix_shape shape,
                                              const std::array<bool, 11>& rows, const std::array<bool, 11>& cols) {
    // Flags go by position, so the cell where a chosen row and column cross is taken once. A
    // number the order holds at two chosen positions still appears twice.
    std::array<bool, 100> chosen{};
    auto take = [&](std::int32_t r, std::int32_t c) {
        const std::int32_t p = r * shape.cols + c;
        if (p >= 0 && p < 100) chosen[at(p)] = true;
    };
    for (std::int32_t r = 0; r < 11 && r < shape.rows; ++r)
        if (rows[at(r)])
            for (std::int32_t c = 0; c < shape.cols; ++c) take(r, c);
    for (std::int32_t c = 0; c < 11 && c < shape.cols; ++c)
        if (cols[at(c)])
            for (std::int32_t r = 0; r < shape.rows; ++r) take(r, c);
    std::vector<std::int32_t> numbers;
    for (std::int32_t p = 0; p < 100; ++p)
        if (chosen[at(p)]) numbers.push_back(order[at(p)]);
    return numbers;
}

std::vector<std::uint8_t> chosen_digits(std::span<const std::int32_t> numbers) {
    std::vector<std::uint8_t> digits;
    // Walking the digits rather than the input gives the ascending order and drops repeats.
    // Numbers above 9 are left out, not reduced to their tails.
    for (std::int32_t d = 0; d <= 9; ++d)
        if (std::ranges::find(numbers, d) != numbers.end()) digits.push_back(static_cast<std::uint8_t>(d));
    return digits;
}

std::vector<std::int32_t> allowed_hit_counts(std::string_view text, std::int32_t positions) {
    std::vector<std::int32_t> hits;
    // This is a plain substring search: with ten or more positions, "10" allows 0 and 1 as well as
    // 10. An empty text allows nothing.
    for (std::int32_t h = 0; h <= positions; ++h)
        if (text.find(std::to_string(h)) != std::string_view::npos) hits.push_back(h);
    return hits;
}

std::string matrix_tail_line(std::span<const std::uint8_t> digits, std::span<const std::int32_t> hits,
                             bool tolerant, bool count_once) {
    std::string s = "尾号组: ";
    for (std::uint8_t d : digits) s += std::to_string(d) + "  ";
    s += ";出现个数: ";
    for (std::int32_t h : hits) s += std::to_string(h) + "  ";
    if (tolerant) s += "容错";
    if (count_once) s += "(相同尾数仅计算一次)";
    return s;
}

// For the numbers 18, 28 and 5 with digit 8 the result is 2, or 1 with count_once, as the second 8
// is then skipped. Negative numbers are passed over before the remainder is taken.
std::int32_t chosen_hit_value(std::span<const std::int32_t> numbers, std::span<const std::uint8_t> digits,
                              bool count_once) {
    std::array<bool, 10> in{}, seen{};
    for (std::uint8_t d : digits)
        if (d < 10) in[d] = true;
    std::int32_t value = 0;
    for (std::int32_t x : numbers) {
        if (x < 0) continue;
        const std::size_t t = at(x % 10);
        if (!in[t] || (count_once && seen[t])) continue;
        seen[t] = true;
        ++value;
    }
    return value;
}

std::string matrix_hit_title(const std::array<bool, 11>& rows, const std::array<bool, 11>& cols,
                             std::int32_t shown_rows, std::int32_t shown_cols, bool count_once) {
    std::string s = "行：";
    // Boxes beyond the shown rows are skipped even when ticked, as in chosen_cell_numbers, so the
    // title names only lines that count.
    for (std::int32_t r = 0; r < 11 && r < shown_rows; ++r)
        if (rows[at(r)]) s += std::to_string(r + 1) + ",";
    s += " 列：";
    for (std::int32_t c = 0; c < 11 && c < shown_cols; ++c)
        if (cols[at(c)]) s += std::to_string(c + 1) + ",";
    s += " 的开奖尾号";
    s += count_once ? "(重复号仅计算一次)出现个数走势图(过滤助手)" : "出现个数走势图(过滤助手)";
    return s;
}

// ---------------------------------------------------------------- filter pages 2 and 3

std::string matrix_formula(const matrix_export& e) {
    std::string s = e.measure == matrix_measure::empty_lines ? "e_hns_khkn" : "e_hns_zhxt";
    s += e.rule.dynamic ? "_dynamic(" : "_extend(";
    for (std::int32_t v : {e.kind, e.shape.cols, e.shape.rows}) {
        s += std::to_string(v);
        s += ',';
    }
    s += e.tail ? "1" : "0";
    if (!e.rule.dynamic) {
        // A static formula carries its whole arrangement, one number per cell, so its length grows
        // with the shape.
        for (std::int32_t p = 0; p < std::min(e.shape.cells(), 100); ++p) {
            s += ',';
            s += std::to_string(e.order[at(p)]);
        }
    } else if (e.rule.by_count) {
        s += e.rule.descending ? ",1,1," : ",1,0,";
        s += std::to_string(e.rule.window);
    } else {
        // Ranking by omission writes no window, so this form is one argument shorter:
        // "e_hns_khkn_dynamic(0,2,5,1,0,1)" for a descending 2 x 5 tail matrix.
        s += e.rule.descending ? ",0,1" : ",0,0";
    }
    return s + ")";
}

std::string matrix_caption(const matrix_export& e) {
    std::string s = std::to_string(e.shape.cols) + "列Ｘ" + std::to_string(e.shape.rows) + "行（";
    if (!e.rule.dynamic) {
        // Seven entries are quoted whatever the shape, so a matrix of six cells also shows the
        // entry after its last.
        for (std::int32_t p = 0; p < 7; ++p)
            s += (e.tail ? std::to_string(e.order[at(p)]) : two_digits(e.order[at(p)])) + ",";
        s += "...）";
    } else if (e.rule.by_count) {
        s += e.dynamic_text + " " + std::to_string(e.rule.window) + "期 " + e.direction_text + "）";
    } else {
        s += e.dynamic_text + " " + e.direction_text + "）";
    }
    if (e.tail) s += "尾的";
    static constexpr const char* empty_kinds[] = {"空行个数", "空列个数", "空行+空列个数"};
    static constexpr const char* pattern_kinds[] = {"行组合形态", "列组合形态", "行列组合形态"};
    // Clamped to stay within the three names; matrix_formula writes the kind as it stands.
    const std::size_t k = at(std::clamp(e.kind, 0, 2));
    s += e.measure == matrix_measure::empty_lines ? empty_kinds[k] : pattern_kinds[k];
    return s;
}

// ---------------------------------------------------------------- the layout designer

std::string layout_file_text(std::span<const std::int32_t> picks, matrix_shape shape) {
    std::string s;
    const std::int32_t n = shape.cells();
    for (std::int32_t line = 0; line < 4; ++line) {
        // A 4 x 3 shape fills line one with ten slots and line two with two; the other two lines
        // hold just their line ends. Slots without a pick are written as 00.
        for (std::int32_t slot = line * 10; slot < line * 10 + 10 && slot < n; ++slot)
            s += two_digits(slot < static_cast<std::int32_t>(picks.size()) ? picks[at(slot)] : 0) + "  ";
        s += "\r\n";
    }
    return s;
}

}  // namespace luvaro
