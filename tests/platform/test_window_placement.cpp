#include "platform/window_placement.h"

#include <gtest/gtest.h>

namespace luvaro {
namespace {

TEST(fit_in_area, a_window_wider_and_higher_than_the_area_shrinks_with_its_title_bar_inside) {
    // a 1280 x 800 screen with a 24-pixel panel on top; a 1600 x 920 window
    // under a frame of 1, 20 (title bar), 1, 1
    const screen_rect area{0, 24, 1280, 776};
    const screen_rect r = fit_in_area(area, 1600, 920, {1, 20, 1, 1});
    EXPECT_EQ(r, (screen_rect{1, 44, 1278, 755}));
    EXPECT_GE(r.y - 20, area.y);             // the title bar is on screen
    EXPECT_LE(r.bottom() + 1, area.bottom());  // and so is the bottom border
}

TEST(fit_in_area, a_smaller_window_is_centred_frame_and_all) {
    const screen_rect r = fit_in_area({0, 0, 1280, 800}, 400, 300, {4, 24, 4, 4});
    // outer 408 x 328: (1280 - 408) / 2 = 436, (800 - 328) / 2 = 236
    EXPECT_EQ(r, (screen_rect{440, 260, 400, 300}));
}

TEST(fit_in_area, an_area_of_an_offset_screen_keeps_its_origin) {
    const screen_rect r = fit_in_area({1920, 100, 1024, 700}, 2000, 2000, {0, 0, 0, 0});
    EXPECT_EQ(r, (screen_rect{1920, 100, 1024, 700}));
}

TEST(centre_on_owner, cases) {
    struct tcase {
        screen_rect owner;
        std::int32_t w, h;
        screen_rect area;
        std::int32_t x, y;
    };
    const screen_rect screen{0, 0, 1280, 800};
    const tcase cases[] = {
        {{100, 100, 800, 600}, 200, 100, screen, 400, 350},    // inside the owner
        {{1000, 600, 400, 300}, 500, 400, screen, 780, 400},   // pushed back from the right and bottom
        {{-300, -200, 400, 300}, 200, 100, screen, 0, 0},      // pulled in from the left and top
        {{100, 100, 800, 600}, 1500, 900, screen, 0, 0},       // larger than the area: top-left inside
        {{0, 0, 0, 0}, 200, 100, screen, 540, 350},            // no owner: the area's centre
        {{0, 0, 0, 0}, 200, 100, {0, 30, 1280, 770}, 540, 365},  // the area below a panel
    };
    for (const tcase& c : cases) {
        const screen_rect r = centre_on_owner(c.owner, c.w, c.h, c.area);
        EXPECT_EQ(r, (screen_rect{c.x, c.y, c.w, c.h})) << c.owner.x << "," << c.owner.y << " " << c.w << "x" << c.h;
    }
}

// The help window beside the program: half the screen wide, its frame inside
// the area, right of the program where there is room, else left, else over
// the program's right half.
TEST(help_window_rect, cases) {
    struct tcase {
        screen_rect area, owner;
        frame_margins frame;
        screen_rect want;
    };
    const tcase cases[] = {
        // 800x600, the program filling it: 400 px of frame at the right edge
        {{0, 0, 800, 600}, {0, 0, 800, 600}, {1, 20, 1, 1}, {401, 20, 398, 579}},
        // a wide screen: 820 px of frame right of the program
        {{0, 0, 1920, 1040}, {100, 50, 1000, 700}, {1, 20, 1, 1}, {1101, 20, 818, 620}},
        // the program at the right: left of it
        {{0, 0, 1920, 1040}, {1000, 0, 920, 700}, {1, 20, 1, 1}, {181, 20, 818, 620}},
        // no program, an offset area: at its right edge
        {{100, 0, 1280, 800}, {0, 0, 0, 0}, {0, 0, 0, 0}, {740, 0, 640, 620}},
        // a screen narrower than 720: 360 px
        {{0, 0, 640, 480}, {0, 0, 640, 480}, {0, 0, 0, 0}, {280, 0, 360, 480}},
    };
    for (const tcase& c : cases) {
        const screen_rect r = help_window_rect(c.area, c.owner, c.frame);
        EXPECT_EQ(r, c.want) << c.area.w << "x" << c.area.h << " owner at " << c.owner.x;
    }
}

TEST(alarm_slide, grows_upwards_from_the_bottom_right_of_the_area_by_the_step_count) {
    const screen_rect area{0, 0, 1280, 776};  // a 24-pixel panel at the bottom
    // before the first step one row shows at the very bottom
    EXPECT_EQ(alarm_slide_rect(area, 273, 185, 0, 3), (screen_rect{1006, 775, 273, 1}));
    EXPECT_EQ(alarm_slide_rect(area, 273, 185, 2, 3), (screen_rect{1006, 770, 273, 6}));
    EXPECT_FALSE(alarm_slide_done(185, 61, 3));  // 183 rows
    EXPECT_TRUE(alarm_slide_done(185, 62, 3));   // 186 rows: all 185
    EXPECT_EQ(alarm_slide_rect(area, 273, 185, 62, 3), (screen_rect{1006, 591, 273, 185}));
    // steps beyond the end keep the window whole, at the same place
    EXPECT_EQ(alarm_slide_rect(area, 273, 185, 500, 3), (screen_rect{1006, 591, 273, 185}));
}

TEST(alarm_slide, a_panel_at_the_right_and_an_offset_area_move_the_window_with_them) {
    const screen_rect area{100, 50, 1000, 700};
    EXPECT_EQ(alarm_slide_rect(area, 273, 185, 62, 3), (screen_rect{826, 565, 273, 185}));
}

}  // namespace
}  // namespace luvaro
