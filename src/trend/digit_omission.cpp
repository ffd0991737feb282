/*
 * Turns a draw history into the points of an omission chart and does the arithmetic for showing
 * them. A caller builds a series, takes its largest omission to size the axis and its point count
 * to choose the first point shown, then moves that 1-based position with the paging functions. The
 * functions share no state; each works from its arguments alone.
 */
#include "trend/digit_omission.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/text_routines.h"
#include "platform/errors.h"

namespace luvaro {

omission_series omission_series_of(std::span<const draw_record> draws, int first_field, int last_field,
                                   std::int32_t number) {
    if (first_field < 1 || last_field >= draw_field_count) throw range_error("号码位置超出范围");
    omission_series s;
    // Index of the last draw holding the number; -1 before the first, so that a
    // first appearance counts every draw before it.
    long long last_hit = -1;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        bool hit = false;
        for (int f = first_field; f <= last_field && !hit; ++f)
            hit = draws[i].fields[static_cast<std::size_t>(f)] == number;
        if (!hit) continue;
        const long long index = static_cast<long long>(i);
        // With hits at indices 0 and 3 of six draws the omissions are 0 - (-1) - 1 = 0 and 3 - 0 -
        // 1 = 2.
        s.points.push_back({draws[i].fields[0], static_cast<std::int32_t>(index - last_hit - 1)});
        last_hit = index;
    }
    if (s.points.empty()) return s;
    const long long newest = static_cast<long long>(draws.size()) - 1;
    // No 1 is subtracted here because the newest draw is itself a miss: last hit 3, newest 5,
    // omission 2.
    if (last_hit != newest)
        s.points.push_back({draws.back().fields[0], static_cast<std::int32_t>(newest - last_hit)});
    for (const omission_point& p : s.points) s.largest = std::max(s.largest, p.omission);
    return s;
}

std::vector<offered_number> omission_page_numbers(std::int32_t lo, std::int32_t hi) {
    std::vector<offered_number> v;
    for (std::int32_t n = lo; n <= hi; ++n) v.push_back({n, hi > 9 ? format_two_digits(n) : std::to_string(n)});
    return v;
}

std::int32_t opening_number(std::span<const draw_record> draws, int positions, std::int32_t lo, std::int32_t hi) {
    if (positions < 1 || positions >= draw_field_count) throw range_error("号码位置超出范围");
    // One past hi stands for "nothing found yet", so the final test can tell a drawn hi from no
    // hit.
    std::int32_t first = hi + 1;
    for (const draw_record& d : draws)
        for (int f = 1; f <= positions; ++f) {
            const std::int32_t n = d.fields[static_cast<std::size_t>(f)];
            if (n >= lo && n < first) first = n;
        }
    return first <= hi ? first : lo;
}

std::int32_t first_point_shown(std::int32_t point_count) {
    // With 100 points the window starts at 65, and 65..100 is 36 points.
    return point_count > omission_points_shown ? point_count - (omission_points_shown - 1) : 1;
}

std::int32_t omission_amplitude(const omission_series& s, std::int32_t k) {
    const std::int32_t count = static_cast<std::int32_t>(s.points.size());
    if (k < 1 || k > count) throw range_error("遗漏点超出范围");
    const std::int32_t before = k > 1 ? s.points[static_cast<std::size_t>(k - 2)].omission : 0;
    return std::abs(s.points[static_cast<std::size_t>(k - 1)].omission - before);
}

omission_axis omission_axis_for(std::int32_t largest) {
    omission_axis a;
    // Integer division plus 1 keeps the top above the largest value: 23 gives step 3, top 30,
    // guide 15.
    a.step = std::max(largest, 0) / 10 + 1;
    a.top = 10 * a.step;
    a.guide = 5 * a.step;
    return a;
}

issue_lines issue_lines_of(std::int32_t issue) {
    const std::string text = std::to_string(issue);
    issue_lines l;
    l.top = text.substr(0, std::min<std::size_t>(4, text.size()));
    if (text.size() > 4) l.bottom = text.substr(4, 7);
    return l;
}

std::int32_t page_back(std::int32_t first) { return std::max(1, first - omission_points_shown); }

std::int32_t page_forward(std::int32_t first, std::int32_t count) {
    if (count < 1) return 1;
    // The last page may start on the final point itself, so fewer than 36 points can follow.
    return std::min(count, first + omission_points_shown);
}

std::int32_t step_back(std::int32_t first) { return first > 1 ? first - 1 : 1; }

std::int32_t step_forward(std::int32_t first, std::int32_t count) { return first < count ? first + 1 : first; }

}  // namespace luvaro
