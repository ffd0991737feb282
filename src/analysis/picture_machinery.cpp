/*
 * Steps picture and grid pages automatically and keeps paging positions in range. A timer tick
 * enters through picture_scroll_tick or grid_scroll_tick, which first asks scroll_menu::tick
 * whether the page is still active and only then moves one step in the menu's direction. The menu
 * holds started_ while the timer holds its own running state, so code that stops scrolling has to
 * update both.
 */
#include "analysis/picture_machinery.h"

#include <algorithm>

namespace luvaro {

int scroll_interval(scroll_popup popup, scroll_speed speed) {
    switch (speed) {
        case scroll_speed::slow: return 1000;
        case scroll_speed::mid: return 800;
        case scroll_speed::quick: return 500;
        case scroll_speed::very_quick: return popup == scroll_popup::grids ? 200 : 300;
    }
    return initial_scroll_interval;
}

void scroll_menu::start(scroll_timer* active) {
    started_ = true;
    if (active != nullptr) active->set_running(true);
}

void scroll_menu::stop(scroll_timer* active) {
    started_ = false;
    if (active != nullptr) active->set_running(false);
}

void scroll_menu::set_speed(scroll_speed s, scroll_timer* active) {
    speed_ = s;
    if (active != nullptr) active->set_interval(scroll_interval(popup_, s));
}

void scroll_menu::page_hidden(scroll_timer& timer) {
    // A timer that is not running leaves started_ alone, since the menu is shared and another
    // page's timer may be the one scrolling.
    if (!timer.running()) return;
    timer.set_running(false);
    started_ = false;
}

bool scroll_menu::tick(scroll_timer& timer, bool page_active) {
    if (page_active) return true;
    timer.set_running(false);
    started_ = false;
    return false;
}

bool paging_scroll_bar::set_position(std::int32_t p) {
    // std::clamp requires ordered bounds, which std::max(min, max) ensures; with max below min the
    // position becomes min.
    const std::int32_t clamped = std::clamp(p, min, std::max(min, max));
    if (clamped == position) return false;
    position = clamped;
    return true;
}

bool paging_scroll_bar::key(paging_key k, std::int32_t page) {
    // 64-bit arithmetic keeps a large page from overflowing the position. A page below 1 still
    // moves one step.
    const std::int64_t step = std::max(page, 1);
    std::int64_t to = position;
    switch (k) {
        case paging_key::home: to = min; break;
        case paging_key::end: to = max; break;
        case paging_key::left: to = std::int64_t{position} - 1; break;
        case paging_key::right: to = std::int64_t{position} + 1; break;
        case paging_key::page_left: to = position - step; break;
        case paging_key::page_right: to = position + step; break;
    }
    return set_position(static_cast<std::int32_t>(std::clamp<std::int64_t>(to, min, std::max(min, max))));
}

std::int32_t last_full_window_start(std::int32_t record_count, std::int32_t c) {
    // With 100 records and c = 30 the result is 70, so the window covers records 71 to 100.
    return static_cast<std::int32_t>(std::max<std::int64_t>(1, std::int64_t{record_count} - std::max(c, 0)));
}

bool picture_scroll_tick(scroll_menu& menu, scroll_timer& timer, bool page_active, paging_scroll_bar& bar) {
    if (!menu.tick(timer, page_active)) return false;
    const std::int64_t next = static_cast<std::int64_t>(bar.position) + (menu.forward() ? 1 : -1);
    return bar.set_position(static_cast<std::int32_t>(std::clamp<std::int64_t>(next, INT32_MIN, INT32_MAX)));
}

bool grid_scroll_tick(scroll_menu& menu, scroll_timer& timer, bool page_active, std::int32_t& top_row,
                      std::int32_t row_count) {
    if (!menu.tick(timer, page_active)) return false;
    if (menu.forward()) {
        if (top_row >= row_count - 1) return false;
        ++top_row;
        return true;
    }
    if (top_row <= 1) return false;
    --top_row;
    return true;
}

std::vector<xor_line> picture_crosshair::move_to(std::int32_t x, std::int32_t y, std::int32_t width,
                                                 std::int32_t height) {
    std::vector<xor_line> lines{{true, x, 0, height}, {false, y, 0, width}};
    // After forget() both are -1 and there is nothing to erase, so just the two new lines are
    // returned.
    if (cross_x >= 0 || cross_y >= 0) {
        lines.push_back({false, cross_y, 0, width});
        lines.push_back({true, cross_x, 0, height});
    }
    cross_x = x;
    cross_y = y;
    return lines;
}

}  // namespace luvaro
