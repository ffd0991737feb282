// Automatic scrolling with a timer driven by the test, the paging scroll bar,
// and the exclusive-or crosshair on a small bitmap.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "analysis/picture_machinery.h"

namespace luvaro {
namespace {

// A timer on the test's own clock: advance() fires it once per full interval
// that passes while it runs.
class manual_timer final : public scroll_timer {
public:
    // Each test must set this before advance() reaches a full interval, because calling an empty
    // std::function throws.
    std::function<void()> on_tick;
    void set_interval(int ms) override {
        interval_ = ms;
        // The wait starts over with the new interval. Otherwise waited_ could already be past a
        // shorter interval, and the equality test in advance() would not match.
        waited_ = 0;
    }
    int interval() const override { return interval_; }
    void set_running(bool on) override {
        // Only a real change of state restarts the wait; starting a timer that already runs keeps
        // the milliseconds passed so far.
        if (on != running_) waited_ = 0;
        running_ = on;
    }
    bool running() const override { return running_; }
    void advance(int ms) {
        for (int i = 0; i < ms; ++i) {
            // Checked on each millisecond, because on_tick may stop the timer or change its
            // interval in the middle of an advance.
            if (!running_ || interval_ <= 0) return;
            if (++waited_ == interval_) {
                waited_ = 0;
                on_tick();
            }
        }
    }

private:
    int interval_ = initial_scroll_interval;
    int waited_ = 0;
    bool running_ = false;
};

TEST(picture_machinery, very_quick_is_200_ms_on_grids_and_300_on_pictures) {
    scroll_menu pm1(scroll_popup::grids), pm_zsd(scroll_popup::pictures);
    manual_timer grid_timer, picture_timer;
    bool grid_active = true, picture_active = true;
    std::int32_t top_row = 1;
    paging_scroll_bar bar{1, 100, 50};
    // The callbacks capture by reference, so later changes to the row, the bar and the active
    // flags are seen by the next tick.
    grid_timer.on_tick = [&] { grid_scroll_tick(pm1, grid_timer, grid_active, top_row, 100); };
    picture_timer.on_tick = [&] { picture_scroll_tick(pm_zsd, picture_timer, picture_active, bar); };
    pm1.set_speed(scroll_speed::very_quick, &grid_timer);
    pm_zsd.set_speed(scroll_speed::very_quick, &picture_timer);
    EXPECT_EQ(grid_timer.interval(), 200);
    EXPECT_EQ(picture_timer.interval(), 300);
    pm1.start(&grid_timer);
    pm_zsd.start(&picture_timer);
    grid_timer.advance(1000);
    // At 300 ms the ticks fall at 300, 600 and 900, and 100 ms stay waited. The 600 ms below add
    // to them, giving two backward ticks: 53 to 51.
    picture_timer.advance(1000);
    EXPECT_EQ(top_row, 6);        // 5 ticks
    EXPECT_EQ(bar.position, 53);  // 3 ticks
    pm_zsd.set_forward(false);
    picture_timer.advance(600);
    EXPECT_EQ(bar.position, 51);
}

TEST(picture_machinery, the_speeds) {
    const scroll_speed speeds[] = {scroll_speed::slow, scroll_speed::mid, scroll_speed::quick,
                                   scroll_speed::very_quick};
    const int pictures[] = {1000, 800, 500, 300};
    const int grids[] = {1000, 800, 500, 200};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(scroll_interval(scroll_popup::pictures, speeds[i]), pictures[i]);
        EXPECT_EQ(scroll_interval(scroll_popup::grids, speeds[i]), grids[i]);
    }
    // speed marks are shared, intervals belong to the timer of the active page
    scroll_menu m(scroll_popup::pictures);
    // Only a is passed to set_speed, so b must keep its initial interval although both belong to
    // the same menu.
    manual_timer a, b;
    m.set_speed(scroll_speed::quick, &a);
    EXPECT_EQ(m.speed(), scroll_speed::quick);
    EXPECT_EQ(a.interval(), 500);
    EXPECT_EQ(b.interval(), 1000);
}

TEST(picture_machinery, a_tick_for_a_page_no_longer_shown_stops_its_timer) {
    scroll_menu m(scroll_popup::pictures);
    manual_timer t;
    paging_scroll_bar bar{1, 10, 5};
    bool active = true;
    t.on_tick = [&] { picture_scroll_tick(m, t, active, bar); };
    m.start(&t);
    EXPECT_TRUE(m.started());
    t.advance(1000);
    EXPECT_EQ(bar.position, 6);
    // Nothing happens until the next tick, which sees the flag, stops both timer and menu, and
    // leaves the bar where it is.
    active = false;
    t.advance(1000);
    EXPECT_FALSE(t.running());
    EXPECT_FALSE(m.started());
    EXPECT_EQ(bar.position, 6);
    // hiding the page stops at once
    active = true;
    m.start(&t);
    // Unlike the case above, no tick is needed here: the timer is already stopped when page_hidden
    // returns.
    m.page_hidden(t);
    EXPECT_FALSE(t.running());
    EXPECT_FALSE(m.started());
    t.advance(5000);
    EXPECT_EQ(bar.position, 6);
    // stop always stops
    m.start(&t);
    m.stop(&t);
    EXPECT_FALSE(t.running());
    EXPECT_FALSE(m.started());
}

TEST(picture_machinery, at_the_end_of_the_bar_the_picture_stays_and_the_timer_runs) {
    scroll_menu m(scroll_popup::pictures);
    manual_timer t;
    paging_scroll_bar bar{1, 10, 10};
    int repaints = 0;
    // The tick returns whether the picture has to be repainted, which is false when the bar could
    // not move.
    t.on_tick = [&] { repaints += picture_scroll_tick(m, t, true, bar) ? 1 : 0; };
    m.start(&t);
    t.advance(3000);
    EXPECT_EQ(bar.position, 10);
    EXPECT_EQ(repaints, 0);
    EXPECT_TRUE(t.running());
    EXPECT_FALSE(bar.set_position(11));
    // A position below the minimum is brought up to 1, and the result is true because the bar
    // moved from 10. Asking for 11 left it in place and gave false.
    EXPECT_TRUE(bar.set_position(-5));
    EXPECT_EQ(bar.position, 1);
}

TEST(picture_machinery, the_omission_grid_stops_at_its_ends) {
    scroll_menu m(scroll_popup::grids);
    manual_timer t;
    std::int32_t top = 7;
    t.on_tick = [&] { grid_scroll_tick(m, t, true, top, 10); };
    m.start(&t);
    // Ten ticks at the initial interval: two take the row from 7 to 9 and the rest change nothing.
    // Going back, eight of the twenty ticks reach row 1.
    t.advance(10000);
    EXPECT_EQ(top, 9);  // row count - 1
    m.set_forward(false);
    t.advance(20000);
    EXPECT_EQ(top, 1);
    EXPECT_TRUE(t.running());
}

// The crosshair drawn in exclusive-or on a small bitmap.
struct bitmap {
    int w, h;
    std::vector<int> px;
    bitmap(int w_, int h_) : w(w_), h(h_), px(static_cast<std::size_t>(w_ * h_), 0) {}
    // A line covers from up to but not including to; at is its x when vertical and its y when
    // horizontal. Pixels outside the bitmap are skipped, and applying the same line twice restores
    // what was there.
    void apply(const std::vector<xor_line>& lines) {
        for (const xor_line& l : lines)
            for (int i = l.from; i < l.to; ++i) {
                const int x = l.vertical ? l.at : i, y = l.vertical ? i : l.at;
                if (x >= 0 && x < w && y >= 0 && y < h) px[static_cast<std::size_t>(y * w + x)] ^= 1;
            }
    }
    bool operator==(const bitmap&) const = default;
};

TEST(picture_machinery, one_crosshair_only) {
    bitmap screen(20, 12);
    picture_crosshair c;
    screen.apply(c.move_to(3, 4, 20, 12));
    screen.apply(c.move_to(10, 8, 20, 12));
    screen.apply(c.move_to(11, 2, 20, 12));
    // Moving to the same point again must leave the crosshair visible, whereas xoring its lines
    // just once more would erase it.
    screen.apply(c.move_to(11, 2, 20, 12));
    bitmap expected(20, 12);
    // The pixel at (11, 2) lies on both lines and is flipped twice, so it stays 0 in both bitmaps.
    expected.apply({{true, 11, 0, 12}, {false, 2, 0, 20}});
    EXPECT_EQ(screen, expected);
    EXPECT_EQ(c.cross_x, 11);
    EXPECT_EQ(c.cross_y, 2);
    // a repaint clears the picture; the next move erases nothing
    bitmap fresh(20, 12);
    // Without this the next move would also return the lines of the old cross at (11, 2), and
    // xoring them onto the cleared picture would draw them instead of erasing them.
    c.forget();
    const auto lines = c.move_to(5, 5, 20, 12);
    EXPECT_EQ(lines.size(), 2u);
    fresh.apply(lines);
    bitmap one(20, 12);
    one.apply({{true, 5, 0, 12}, {false, 5, 0, 20}});
    EXPECT_EQ(fresh, one);
}

TEST(picture_machinery, keys_move_the_paging_bar_within_its_ends) {
    paging_scroll_bar bar{1, 100, 50};
    struct step {
        paging_key key;
        std::int32_t position;
        bool moved;
    };
    // The steps share one bar, so each starts where the previous one ended and their order
    // matters. A page is 10 positions, and a key pressed at an end reports no move.
    const step steps[] = {
        {paging_key::right, 51, true},      {paging_key::left, 50, true},   {paging_key::page_right, 60, true},
        {paging_key::page_left, 50, true},  {paging_key::end, 100, true},   {paging_key::right, 100, false},
        {paging_key::page_right, 100, false}, {paging_key::home, 1, true}, {paging_key::page_left, 1, false},
    };
    for (const step& s : steps) {
        EXPECT_EQ(bar.key(s.key), s.moved) << static_cast<int>(s.key);
        EXPECT_EQ(bar.position, s.position) << static_cast<int>(s.key);
    }
}

TEST(picture_machinery, the_bar_of_a_picture_page_ends_at_the_last_full_window) {
    // The start is the count less the second argument, 8729 - 36 = 8693, but at least 1. Both ends
    // are shown, so the window holds one draw more than that argument.
    EXPECT_EQ(last_full_window_start(8729, 36), 8693);  // 8693 .. 8729: 37 draws
    EXPECT_EQ(last_full_window_start(100, 66), 34);
    EXPECT_EQ(last_full_window_start(20, 36), 1);  // shorter than a window
    EXPECT_EQ(last_full_window_start(0, 36), 1);
}

}  // namespace
}  // namespace luvaro
