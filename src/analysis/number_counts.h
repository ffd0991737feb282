#pragma once
// The figures of the page 统计区: how often every main number was drawn in a
// range of draws of the working history, and how long it has been absent at
// the end of that range; the orders the page shows them in, and the chart of
// both as two bars per number.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/canvas.h"

namespace luvaro {

// The statistic of one main number.
struct tnumstat {
    std::uint8_t number = 0;
    std::uint16_t appearances = 0;
    std::uint16_t omission = 0;
    bool operator==(const tnumstat&) const = default;
};

inline constexpr std::int32_t numstat_slots = 50;  // main numbers 0..49

// The range counted: draws records back from end_record (1-based) of the
// working history, end_record included. draws <= 0 counts nothing.
struct count_range {
    std::int32_t end_record = 0;
    std::int32_t draws = 0;
    bool operator==(const count_range&) const = default;
};

// The boxes the ranges are typed into, as their messages name them.
inline constexpr std::string_view near_count_box = "近N期的期数";
inline constexpr std::string_view from_issue_box = "统计区域的起始期号";
inline constexpr std::string_view to_issue_box = "统计区域的结束期号";

// "近" text: the last draw and the number typed, or every draw for "所有"; an
// empty history gives no range. Text that is no whole number of at least 1
// (no draw counted is no count): convert_error naming the box.
std::optional<count_range> near_range(std::string_view text);

// The record of the issue typed into box: convert_error when the text is no
// whole number, range_error when the issue is not in the working history,
// each naming the box.
std::int32_t issue_record(std::string_view box, std::string_view text);

// "自定义": from the from-issue's record to the to-issue's, both boxes read by
// issue_record; a to before the from: range_error naming the to box.
count_range issue_range(std::string_view from_text, std::string_view to_text);

enum class number_order { by_number, by_appearances, by_omission };

struct number_counts {
    std::int32_t lo = 0;  // main_min
    std::int32_t hi = -1; // main_max
    // Entries lo..hi are used: by number, and copies sorted ascending by
    // appearances and by omission (equal values keep ascending number order).
    std::array<tnumstat, numstat_slots> by_number{};
    std::array<tnumstat, numstat_slots> by_appearances{};
    std::array<tnumstat, numstat_slots> by_omission{};
    const std::array<tnumstat, numstat_slots>& ordered(number_order order) const;
};

// Counts main numbers main_min..main_max over the range of working_draw_data:
// every position 1..position_count of each draw counts (a number at two
// positions counts twice), back from the end record to the first draw at
// most; omissions are number_omissions at the end record. The cursor is back
// on its issue afterwards. Main numbers (or main_min..main_max) outside 0..49:
// range_error.
number_counts count_numbers(count_range range);

// The ascending bubble sort of the page by a key, over entries lo..hi.
void sort_numstats(std::array<tnumstat, numstat_slots>& stats, std::int32_t lo, std::int32_t hi,
                   std::uint16_t tnumstat::* key);

// A bar label: two digits for a lotto game (kind 1), plain otherwise.
std::string number_label(std::int32_t number, bool lotto);

// How the chart is drawn.
struct number_chart_look {
    number_order order = number_order::by_number;
    bool show_appearances = true;  // 出现次数, red
    bool show_omissions = true;    // 遗漏次数, green
    bool three_d = true;
    bool percent = false;  // marks as shares of their series' total
    bool lotto = false;    // two-digit labels
};

// One bar pair of the chart, in the order shown.
struct number_bar {
    std::string label;
    std::int32_t appearances = 0;
    std::int32_t omission = 0;
    bool operator==(const number_bar&) const = default;
};
std::vector<number_bar> number_bars(const number_counts& counts, number_order order, bool lotto);

inline constexpr colour_t appearance_colour = colour_red;
inline constexpr colour_t omission_colour = rgb(0, 160, 0);

// The chart in area: a value axis from 0 to the highest bar shown, and per
// number its appearance bar (red) and omission bar (green) side by side, each
// half of its slot wide, labelled beneath and marked above. Nothing for no bars.
void paint_number_chart(canvas& c, rect_i area, const std::vector<number_bar>& bars, const number_chart_look& look);

}  // namespace luvaro
