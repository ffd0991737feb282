#pragma once
// The series of 数字遗漏走势 (and of the hidden 副号遗漏走势): for one number,
// one point per draw that holds it, with how many draws it stayed away just
// before (its omission), and a last point for the current omission when the
// newest draw lacks it. The chart shows 36 points at a time.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/draw_table.h"

namespace luvaro {

inline constexpr std::int32_t omission_points_shown = 36;

struct omission_point {
    std::int32_t issue = 0;
    std::int32_t omission = 0;
    bool operator==(const omission_point&) const = default;
};

struct omission_series {
    std::vector<omission_point> points;  // in history order
    std::int32_t largest = 0;            // the largest omission of the points, 0 when none
};

// Hits are draws holding number at one of fields first_field..last_field. A
// number never drawn (or an empty history) gives no point at all. Built in one
// pass over the draws, with no limit on the number of points.
omission_series omission_series_of(std::span<const draw_record> draws, int first_field, int last_field,
                                   std::int32_t number);

// The digit d among the main numbers (fields 1..positions).
inline omission_series digit_omission_series(std::span<const draw_record> draws, int positions, std::int32_t digit) {
    return omission_series_of(draws, 1, positions, digit);
}
// The extra number n among the fields after the main numbers.
inline omission_series extra_omission_series(std::span<const draw_record> draws, int positions, int extras,
                                             std::int32_t n) {
    return omission_series_of(draws, positions + 1, positions + extras, n);
}

// The numbers 数字遗漏走势 offers: the game's main numbers lo..hi, written as
// the game writes them (two digits where they reach 10: "01" .. "33").
struct offered_number {
    std::int32_t number = 0;
    std::string text;
    bool operator==(const offered_number&) const = default;
};
std::vector<offered_number> omission_page_numbers(std::int32_t lo, std::int32_t hi);

// The number the page opens on: the first of lo..hi that a draw holds at one
// of fields 1..positions, so that the chart has points; lo when none is drawn.
std::int32_t opening_number(std::span<const draw_record> draws, int positions, std::int32_t lo, std::int32_t hi);

// 1-based index of the first point shown when the page opens: the newest 36.
std::int32_t first_point_shown(std::int32_t point_count);

// |omission of point k - omission of point k-1| (k 1-based; point 0 counts as 0).
std::int32_t omission_amplitude(const omission_series& s, std::int32_t k);

// The value axis of both panels: step = largest div 10 + 1, axis 0..10*step,
// the dashed guide line at 5*step.
struct omission_axis {
    std::int32_t step = 1;
    std::int32_t top = 10;
    std::int32_t guide = 5;
};
omission_axis omission_axis_for(std::int32_t largest);

// An issue under the chart in two lines: its first four characters over the
// characters 5..11 (2009001 → "2009", "001").
struct issue_lines {
    std::string top, bottom;
};
issue_lines issue_lines_of(std::int32_t issue);

// Paging of the hidden extra-number page (all 1-based, first clamped to 1..count).
std::int32_t page_back(std::int32_t first);
std::int32_t page_forward(std::int32_t first, std::int32_t count);
std::int32_t step_back(std::int32_t first);
std::int32_t step_forward(std::int32_t first, std::int32_t count);

}  // namespace luvaro
