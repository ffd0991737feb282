#pragma once
// The two charts of the occurrence page (出现次数统计图) and the itemised page
// (分项统计): the points they show, the marks over the bars and beside the
// slices, the page of bars in view, and the painters of the bar chart and the
// pie on the window-free canvas.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/occurrence_statistics.h"
#include "controls/canvas.h"

namespace luvaro {

// One bar and one slice: its label and count.
struct count_point {
    std::string label;
    std::int32_t count = 0;
    bool operator==(const count_point&) const = default;
};

// What a page shows: its points, and the index (value or class) of the first.
struct counted_points {
    std::vector<count_point> points;
    std::int32_t first = 0;
};

// The occurrence page: the values from..to of the view's range (clipped to the
// tally table 0..2000) with how often each was drawn among values, the slots
// in the given order (a slot's label is the value it holds after ordering).
counted_points occurrence_points(std::span<const std::int32_t> values, std::int32_t from, std::int32_t to,
                                 tally_order order);

// The itemised page: a point for every class of count_items, labelled by it.
counted_points item_points(std::span<const std::int32_t> values, item_split split, std::int32_t parts,
                           std::int32_t from, std::int32_t to);

// The mark over a bar and beside a slice: the count, or its share of the total
// of all points with one decimal ("25.0%"); an empty total gives "0.0%".
std::string count_mark(std::int32_t count, std::int32_t total, bool percent);
// The mark of every point against the total of all of them.
std::vector<std::string> count_marks(const std::vector<count_point>& points, bool percent);

// The "近" counts of both pages; "所有" counts every draw.
inline constexpr std::array<std::string_view, 18> near_count_choices = {
    "5", "10", "15", "20", "25", "30", "40", "50", "60", "70", "80", "90", "100", "150", "200", "250", "300", "所有"};

// "共N期": how many draws a custom window holds.
std::string issue_count_text(std::int32_t draws);

inline constexpr std::size_t bars_per_page = 20;

// The bar scroll bar of points whose first has index first: a page of 20
// bars scrolls first..last index; all bars on one page (or 20 or fewer
// points) leave nothing to scroll (first..first).
struct bar_scroll_range {
    std::int32_t min = 0;
    std::int32_t max = 0;
};
bar_scroll_range bar_scroll(std::int32_t first, std::size_t count, bool all_bars);

// The bars in view from the offset-th point: 20 of them, or all.
std::vector<count_point> bars_in_view(const std::vector<count_point>& points, std::size_t offset, bool all_bars);

// How the two charts are drawn.
struct count_chart_look {
    bool percent = false;   // marks as shares instead of counts
    bool three_d = true;    // bars with depth, the pie tilted with a rim
    // The bars shown: bar_count points from bar_first (0: all of them).
    std::size_t bar_first = 0;
    std::size_t bar_count = 0;
};

// The slice pulled out of the pie: the first of the biggest counts; none
// (points.size()) when every count is 0.
std::size_t exploded_slice(const std::vector<count_point>& points);

// The frame of a bar chart in area: the value axis 0..scale_top in quarters
// with its labels, the base line, and in 3D (depth > 0) the back wall and the
// floor of the box the bars stand in.
void paint_bar_axes(canvas& c, rect_i area, std::int32_t depth, std::int32_t scale_top, std::int32_t text_h);

// One bar from y down to bottom; in 3D its top leans back to the right in a
// lighter tone and its side stands in a darker one.
void paint_bar(canvas& c, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t bottom, std::int32_t depth,
               colour_t colour);

// The bar chart in plot: a value axis 0..the highest count in quarters, the
// bars of look's page in red (with a lighter top and a darker side in 3D),
// labels under them and marks over them as often as they fit.
void paint_bars(canvas& c, rect_i plot, std::int32_t text_h, const std::vector<count_point>& points,
                const count_chart_look& look, std::int32_t total);

// The pie in box, clockwise from the top in alternating tones of red, the
// biggest slice pulled out by a fifth of the radius, tilted with a rim in 3D;
// each non-empty slice labelled beside the pie with a line to it. Nothing for
// an empty total.
void paint_pie(canvas& c, rect_i box, std::int32_t text_h, const std::vector<count_point>& points,
               const count_chart_look& look, std::int32_t total);

// Bars on the left of area, the pie on the right, each under its title.
void paint_count_charts(canvas& c, rect_i area, const std::vector<count_point>& points, const count_chart_look& look,
                        const std::string& bar_title, const std::string& pie_title);

}  // namespace luvaro
