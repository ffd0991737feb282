/*
 * Parses the chart-look dialog's size field and computes where the matrix dialog's boxes sit.
 */
#include "controls/dialog_rules.h"

#include <algorithm>

namespace luvaro {

std::optional<std::uint8_t> parse_chart_size(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int32_t v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        v = v * 10 + (ch - '0');
        // Tested after each digit, so v never passes 2559 and a long run of digits cannot
        // overflow.
        if (v > 255) return std::nullopt;
    }
    return static_cast<std::uint8_t>(v);
}

// Box [2][1] starts at x 2 + 2 * 60 = 122 and y 2 + 35 = 37.
rect_i matrix_box_rect(std::int32_t column, std::int32_t row) {
    const std::int32_t l = matrix_margin + column * (matrix_box_width + matrix_box_gap);
    const std::int32_t t = matrix_margin + row * (matrix_box_height + matrix_box_gap);
    return {l, t, l + matrix_box_width, t + matrix_box_height};
}

point_i matrix_panel_size(std::int32_t columns, std::int32_t rows) {
    columns = std::clamp(columns, 1, matrix_side);
    rows = std::clamp(rows, 1, matrix_side);
    // There is one gap fewer than boxes: ten columns take 4 + 500 + 90 = 594 pixels.
    return {2 * matrix_margin + columns * matrix_box_width + (columns - 1) * matrix_box_gap,
            2 * matrix_margin + rows * matrix_box_height + (rows - 1) * matrix_box_gap};
}

}  // namespace luvaro
