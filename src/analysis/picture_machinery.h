#pragma once
// What the picture and grid pages of the indicator analysis view share: the
// automatic scrolling of the popups "pm_zsd" (pictures) and "pm1" (grids) with
// their per-page timers, the paging scroll bar, and the crosshair drawn in
// exclusive-or over a picture. The timers are behind scroll_timer so the
// window drives QTimers and tests drive a timer of their own.
#include <cstdint>
#include <vector>

namespace luvaro {

// A page's scrolling timer.
class scroll_timer {
public:
    virtual ~scroll_timer() = default;
    virtual void set_interval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void set_running(bool on) = 0;
    virtual bool running() const = 0;
};

enum class scroll_speed : std::uint8_t { slow, mid, quick, very_quick };

enum class scroll_popup : std::uint8_t {
    pictures,  // pm_zsd: "特快" is 300 ms
    grids,     // pm1: "特快" is 200 ms
};

// Interval of a speed item: 1000, 800, 500 and 300 (pictures) or 200 (grids).
int scroll_interval(scroll_popup popup, scroll_speed speed);

// Every timer starts stopped with an interval of 1000 ms.
inline constexpr int initial_scroll_interval = 1000;

// The check marks of one popup, shared by all its pages, and its commands on
// the timer of the active page (nullptr when the active page has none).
class scroll_menu {
public:
    explicit scroll_menu(scroll_popup popup) : popup_(popup) {}

    bool started() const { return started_; }      // "开始滚动" checked, else "停止滚动"
    bool forward() const { return forward_; }      // "向右滚动" / "向下滚动" checked
    scroll_speed speed() const { return speed_; }

    void start(scroll_timer* active);
    void stop(scroll_timer* active);
    void set_forward(bool forward) { forward_ = forward; }
    void set_speed(scroll_speed s, scroll_timer* active);

    // The timer's page stopped showing: its timer stops and the popup shows
    // "停止滚动"; a timer never runs for a page that is not shown.
    void page_hidden(scroll_timer& timer);

    // A tick of timer: false (after page_hidden) when its page is not the
    // active one, true when the page should move one step.
    bool tick(scroll_timer& timer, bool page_active);

private:
    scroll_popup popup_;
    bool started_ = false;
    bool forward_ = true;
    scroll_speed speed_ = scroll_speed::slow;
};

// Keys that move a chart's page: Home, End, the arrows and the page keys.
enum class paging_key : std::uint8_t { home, end, left, right, page_left, page_right };

// A paging scroll bar: LargeChange 10, the position kept within min..max.
struct paging_scroll_bar {
    static constexpr std::int32_t large_change = 10;
    std::int32_t min = 1;
    std::int32_t max = 1;
    std::int32_t position = 1;

    // Clamps p into min..max; true when the position changed.
    bool set_position(std::int32_t p);
    // A key moved the bar: Home to min, End to max, the arrows one step, the
    // page keys `page` steps; true when the position changed.
    bool key(paging_key k, std::int32_t page = large_change);
};

// The last cursor at which a picture page's window of c draws after the
// cursor still ends on the last record (its bar goes no further, so its end
// shows a full window, never a lone draw); 1 when the history is shorter.
std::int32_t last_full_window_start(std::int32_t record_count, std::int32_t c);

// A tick of a picture page: moves the bar one step (right: +1) when the page
// is active; true when the position changed (the page repaints).
bool picture_scroll_tick(scroll_menu& menu, scroll_timer& timer, bool page_active, paging_scroll_bar& bar);

// A tick of the omission grid: down moves the top row down while it is below
// row_count - 1, up moves it up while it is above 1; true when it moved.
bool grid_scroll_tick(scroll_menu& menu, scroll_timer& timer, bool page_active, std::int32_t& top_row,
                      std::int32_t row_count);

// A line drawn in exclusive-or across a picture.
struct xor_line {
    bool vertical = false;
    std::int32_t at = 0;    // x of a vertical line, y of a horizontal one
    std::int32_t from = 0;  // first pixel along the line
    std::int32_t to = 0;    // last end (exclusive)
    bool operator==(const xor_line&) const = default;
};

// The crosshair over a picture: cross_x and cross_y are where it was last
// drawn, -1 and -1 for none.
class picture_crosshair {
public:
    std::int32_t cross_x = -1;
    std::int32_t cross_y = -1;

    // The lines to draw in exclusive-or for the mouse at x, y on a picture of
    // width by height: the new crosshair, then the old one again (which erases
    // it); x and y are remembered.
    std::vector<xor_line> move_to(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

    // A repaint took the old crosshair away.
    void forget() { cross_x = cross_y = -1; }
};

}  // namespace luvaro
