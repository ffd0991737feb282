#pragma once
// Small painting services the trend tables and charts share: ball sprites
// from the shipped strips, the numbered circle of the number matrix, and the
// hand-drawn line chart (a tcoordinate with its frame, ticks, labels and
// points).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/canvas.h"
#include "platform/pictures.h"

namespace luvaro {

// Copies cell d of strip `kind` (1..5, ball_strips[kind - 1]) into rect: kinds
// 1 and 3 stretched over the whole rectangle; kinds 2 and 4 into the largest
// centred square, the mask cell 9 ORed first and cell d ANDed over it; kind 5
// into that square inset by one pixel. Any other kind draws nothing; a cell
// beyond the strip copies nothing.
void draw_ball(canvas& target, rect_i rect, std::uint8_t kind, std::uint8_t d);
// The same from the given strips instead of the loaded ones.
void draw_ball(canvas& target, rect_i rect, std::uint8_t kind, std::uint8_t d, const std::array<rgb_image, 5>& strips);

// A ball of strip 3 at (x, y) of the given size, an optional red disc over it
// and the number printed centred (two digits unless no_leading_zero; nothing
// for -1 and 99).
void draw_number_circle(canvas& target, bool no_leading_zero, bool red_disc, std::int32_t number, std::uint8_t cell,
                        colour_t colour, std::int32_t x, std::int32_t y, std::int32_t size);

// A label along a chart's axis, drawn with its top-left corner at (x, y).
struct axis_label {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string text;
};

// The least room left between two labels a chart draws, so they read as two.
inline constexpr std::int32_t axis_label_gap = 4;

// Draws the labels of one axis (or one row of marks over a chart's points),
// given in their order along it, in the current font. Where they would come
// closer than axis_label_gap, only every k-th is drawn (from the first, with
// the least k that keeps the gap between any two drawn); a label that would
// come within the gap of one drawn before on this canvas (another axis's) is
// left out too. Each drawn label's rectangle is noted in axis_label_boxes.
void draw_axis_labels(canvas& target, const std::vector<axis_label>& labels);

struct tcoordinate {
    std::int32_t origin_x = 0, origin_y = 0;
    std::int32_t x_step1 = 0, x_step2 = 0;
    std::int32_t y_step1 = 0, y_step2 = 0;
    float x_step1_px = 0, x_step2_px = 0, y_step1_px = 0, y_step2_px = 0;
    std::int32_t tick_len1 = 0, tick_len2 = 0;
    std::int32_t index_min = 0, index_max = 0;
    std::int32_t value_min = 0, value_max = 0;
    std::array<std::string, 101> x_labels{};  // label i of tick i of set 2, from 1
    std::array<std::string, 101> y_labels{};
    std::uint16_t x_label_count = 0, y_label_count = 0;
    float plot_width = 0, plot_height = 0;
    float x_scale = 0, y_scale = 0;
    std::int32_t x_count1 = 0, y_count1 = 0, x_count2 = 0, y_count2 = 0;
    std::int32_t x_label_width = 0, y_label_width = 0, x_label_height = 0, y_label_height = 0;
};

// A value axis from 0 in ten steps of `step`, both tick sets at every step,
// labelled step, 2 step .. 10 step.
void set_ten_step_value_axis(tcoordinate& c, std::int32_t step);

// Scales, tick steps in pixels and tick counts. An empty index or value range
// gives a zero scale (the chart draws flat) and a zero step no ticks of that
// set; nothing divides by zero.
void calc_chart_scale(tcoordinate& c);

// calc_chart_scale, then title, both sets of ticks with the labels of set 2
// ("预测区" for the label "2111111111") and the two axes, in the current pen
// and font. Label counts above 100 are taken as 100.
void draw_chart_frame(tcoordinate& c, canvas& target, std::string_view title);

// Draws one blue point of the given radius and returns its pixel (a value
// below value_min lies below the axis). When
// prediction_column is set (the point is the draw to be predicted) a red
// dotted column one x step wide is drawn around it first.
point_i draw_chart_point(const tcoordinate& c, canvas& target, std::int32_t index, std::int32_t value,
                         std::int32_t radius, bool prediction_column);

}  // namespace luvaro
