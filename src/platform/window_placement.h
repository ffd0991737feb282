#pragma once
// Where windows go on the screen: plain rectangle arithmetic the windows call
// with the screen's available area (the desktop without its panels), so that
// every placement rule can be tried on a few numbers.
#include <cstdint>

namespace luvaro {

// A rectangle in screen pixels: left, top, width, height.
struct screen_rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::int32_t right() const { return x + w; }   // one past the last column
    std::int32_t bottom() const { return y + h; }  // one past the last row
    bool operator==(const screen_rect&) const = default;
};

// The room the desktop's frame takes around a window's client area.
struct frame_margins {
    std::int32_t left = 0;
    std::int32_t top = 0;  // the title bar
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The client rectangle of a window that wants wanted_w x wanted_h, shrunk so
// that it and its frame fit the area, and placed so that the frame's top-left
// corner (the title bar) lies inside the area: centred when it is smaller.
screen_rect fit_in_area(const screen_rect& area, std::int32_t wanted_w, std::int32_t wanted_h,
                        const frame_margins& frame);

// The top-left corner of a w x h window centred on the owner's rectangle and
// then moved into the area as far as needed (its top-left corner first, so the
// caption stays reachable when the window is larger than the area). An owner
// of zero size centres on the area.
screen_rect centre_on_owner(const screen_rect& owner, std::int32_t w, std::int32_t h, const screen_rect& area);

// The client rectangle of the help window: half the area wide (within 360 to
// 820 pixels) and as tall as the area lets it (at most 620), its frame beside
// the owner's frame where there is room right of it, else left of it, else
// at the area's right edge, so that a page can be read while the program is
// used. An owner of zero size counts as none.
screen_rect help_window_rect(const screen_rect& area, const screen_rect& owner_frame, const frame_margins& frame);

// The alarm window sliding in at the bottom right of the area: after `step`
// steps of `step_pixels` it shows the top step * step_pixels rows of its
// full_h (at least one row), its bottom on the area's bottom and its right
// edge one pixel left of the area's right edge. The slide works from the step
// count alone, never from where the window stands now: a window manager that
// placed the window elsewhere cannot cut the slide short.
screen_rect alarm_slide_rect(const screen_rect& area, std::int32_t w, std::int32_t full_h, std::int32_t step,
                             std::int32_t step_pixels);
// Whether the slide is complete after `step` steps.
bool alarm_slide_done(std::int32_t full_h, std::int32_t step, std::int32_t step_pixels);

}  // namespace luvaro
