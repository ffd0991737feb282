#pragma once
// What the chart-look and matrix dialogs compute, without their windows.
#include <cstdint>
#include <optional>
#include <string_view>

#include "controls/canvas.h"

namespace luvaro {

// A size field of the chart-look dialog: a whole number 0..255, blanks around
// it allowed; anything else is nothing.
std::optional<std::uint8_t> parse_chart_size(std::string_view text);

// The matrix dialog's boxes: 10 x 10, each 50 x 25, 10 pixels apart, the
// first at (2, 2) of the panel.
inline constexpr std::int32_t matrix_box_width = 50;
inline constexpr std::int32_t matrix_box_height = 25;
inline constexpr std::int32_t matrix_box_gap = 10;
inline constexpr std::int32_t matrix_margin = 2;
inline constexpr std::int32_t matrix_side = 10;

// Where box [column][row] sits on the panel.
rect_i matrix_box_rect(std::int32_t column, std::int32_t row);
// The panel that holds columns x rows shown boxes with their margins.
point_i matrix_panel_size(std::int32_t columns, std::int32_t rows);

}  // namespace luvaro
