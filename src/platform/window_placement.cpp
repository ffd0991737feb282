/*
 * Computes window rectangles from the numbers passed in and keeps no state, so the calls need no
 * order. fit_in_area and help_window_rect allow for the frame and return the client rectangle
 * inside it, while centre_on_owner and alarm_slide_rect place the given size as it is.
 */
#include "platform/window_placement.h"

#include <algorithm>

namespace luvaro {

screen_rect fit_in_area(const screen_rect& area, std::int32_t wanted_w, std::int32_t wanted_h,
                        const frame_margins& frame) {
    // At least 1, since std::clamp below needs its upper limit no lower than its lower one. In a
    // 1000 x 700 area at 0,0 with margins 5, 30, 5, 5 (left, top, right, bottom), a wanted 1200 x
    // 400 becomes 990 x 400 at 5,162.
    const std::int32_t room_w = std::max(area.w - frame.left - frame.right, 1);
    const std::int32_t room_h = std::max(area.h - frame.top - frame.bottom, 1);
    screen_rect r;
    r.w = std::clamp(wanted_w, 1, room_w);
    r.h = std::clamp(wanted_h, 1, room_h);
    // the frame's outer rectangle centred in the area; never above or left of it
    const std::int32_t outer_w = r.w + frame.left + frame.right;
    const std::int32_t outer_h = r.h + frame.top + frame.bottom;
    r.x = area.x + std::max((area.w - outer_w) / 2, 0) + frame.left;
    r.y = area.y + std::max((area.h - outer_h) / 2, 0) + frame.top;
    return r;
}

screen_rect centre_on_owner(const screen_rect& owner, std::int32_t w, std::int32_t h, const screen_rect& area) {
    // A 400 wide window on an owner at x 900, 200 wide, starts at 800; an area ending at 1000
    // pulls it back to 600.
    const screen_rect& around = owner.w > 0 && owner.h > 0 ? owner : area;
    screen_rect r{around.x + (around.w - w) / 2, around.y + (around.h - h) / 2, w, h};
    // into the area: the right and bottom edges first, then the top-left
    // corner, which wins when the window is larger than the area
    r.x = std::max(std::min(r.x, area.right() - w), area.x);
    r.y = std::max(std::min(r.y, area.bottom() - h), area.y);
    return r;
}

screen_rect help_window_rect(const screen_rect& area, const screen_rect& owner_frame, const frame_margins& frame) {
    const std::int32_t across = frame.left + frame.right, down = frame.top + frame.bottom;
    // The limits of 360 to 820 include the frame: an area 1920 wide with side margins of 5 gives
    // 820 - 10 = 810. The 620 below is client height alone.
    const std::int32_t w = std::max(std::min(std::clamp(area.w / 2, 360, 820), area.w) - across, 1);
    const std::int32_t h = std::max(std::min(620, area.h - down), 1);
    const std::int32_t frame_w = w + across;
    std::int32_t left = area.right() - frame_w;  // the frame's left edge
    if (owner_frame.w > 0 && owner_frame.h > 0) {
        if (area.right() - owner_frame.right() >= frame_w)
            left = owner_frame.right();
        else if (owner_frame.x - area.x >= frame_w)
            left = owner_frame.x - frame_w;
    }
    left = std::max(left, area.x);
    return {left + frame.left, area.y + frame.top, w, h};
}

screen_rect alarm_slide_rect(const screen_rect& area, std::int32_t w, std::int32_t full_h, std::int32_t step,
                             std::int32_t step_pixels) {
    // Multiplied in 64 bits so that a large step count cannot overflow. With full_h 100 and 20
    // pixels a step, step 3 shows 60 rows and step 6 is held at 100.
    const std::int64_t shown = static_cast<std::int64_t>(std::max(step, 0)) * std::max(step_pixels, 1);
    const std::int32_t h = static_cast<std::int32_t>(std::clamp<std::int64_t>(shown, 1, std::max(full_h, 1)));
    return {area.right() - w - 1, area.bottom() - h, w, h};
}

bool alarm_slide_done(std::int32_t full_h, std::int32_t step, std::int32_t step_pixels) {
    // The same product as in alarm_slide_rect, so the slide ends at the first step that shows the
    // full height.
    return static_cast<std::int64_t>(std::max(step, 0)) * std::max(step_pixels, 1) >= full_h;
}

}  // namespace luvaro
