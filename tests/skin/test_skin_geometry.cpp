/*
 * Hand-worked numbers check the arithmetic that places, sizes and hit-tests the parts of a skinned
 * window. Most tests keep a table of inputs with expected results and print the failing row. Some
 * results feed the next function: ComputeFrame supplies the sizes for the client rectangle, the
 * frame hit test and the window region, and scroll_thumb_of supplies the thumb for HitTestPart.
 * Rectangles and spans include their start and exclude their end. The tests share no state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include "skin/skin_geometry.h"

using namespace luvaro;

// Plain integer division would cut 2.5 to 2 and -2.5 to -2; the thumb sizes below rely on the
// rounding.
TEST(SkinGeometry, MulDivRoundsHalfAwayFromZero) {
    EXPECT_EQ(MulDiv(166, 9, 100), 15);   // 14.94
    EXPECT_EQ(MulDiv(10, 1, 4), 3);       // 2.5
    EXPECT_EQ(MulDiv(-10, 1, 4), -3);
    EXPECT_EQ(MulDiv(7, 1, 3), 2);
    // A zero divisor returns -1 instead of failing, so a caller has to catch an empty range itself
    // or it will use -1 as a length.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(SkinGeometry, LayoutGlyphAndText) {
    struct row {
        // Client, glyph and text sizes, then the requested margin and spacing, where -1 means
        // automatic.
        int cw, ch, gw, gh, tw, th, margin, spacing;
        glyph_layout layout;
        bool centred;
        // Expected glyph and text positions, then the margin and spacing actually used, which
        // replace any -1 passed in.
        int gx, gy, tx, ty, m, s;
    };
    // Worked by hand from the rules: automatic margin and spacing share the
    // free length in three; a given spacing halves the rest; a given margin
    // leaves half the rest to the spacing.
    const row rows[] = {
        // 75 - 16 - 30 = 29, div 3 = 9: glyph at 9, text at 9 + 16 + 9 = 34; crosswise (23 - 16 + 1) div 2 = 4.
        {75, 23, 16, 16, 30, 13, -1, -1, glyph_layout::left, false, 9, 4, 34, 5, 9, 9},
        // Given spacing 4: margin (75 - 16 - 4 - 30) div 2 = 12.
        {75, 23, 16, 16, 30, 13, -1, 4, glyph_layout::left, false, 12, 4, 32, 5, 12, 4},
        // Given margin 2: spacing (75 - 2 - 16 - 30) div 2 = 13.
        {75, 23, 16, 16, 30, 13, 2, -1, glyph_layout::left, false, 2, 4, 31, 5, 2, 13},
        // Right: glyph at 75 - 9 - 16 = 50, text at 50 - 9 - 30 = 11.
        {75, 23, 16, 16, 30, 13, -1, -1, glyph_layout::right, false, 50, 4, 11, 5, 9, 9},
        // Top on a 40 x 60 button, glyph 16 x 16, text 20 x 13: (60 - 16 - 13) div 3 = 10.
        {40, 60, 16, 16, 20, 13, -1, -1, glyph_layout::top, false, 12, 10, 10, 36, 10, 10},
        // Bottom: glyph at 60 - 10 - 16 = 34, text at 34 - 10 - 13 = 11.
        {40, 60, 16, 16, 20, 13, -1, -1, glyph_layout::bottom, false, 12, 34, 10, 11, 10, 10},
        // No caption: spacing 0 and the given margin 3 is forced automatic by centring: (75 - 16) div 2 = 29.
        {75, 23, 16, 16, 0, 0, 3, -1, glyph_layout::left, true, 29, 4, 45, 12, 29, 0},
    };
    for (const auto& r : rows) {
        // Across the layout direction both glyph and text are centred with an odd pixel rounded
        // up: (23 - 16 + 1) div 2 = 4 for the glyph, and (23 + 1) div 2 = 12 for an empty text.
        const auto p = LayoutGlyphAndText(r.cw, r.ch, r.gw, r.gh, r.tw, r.th, r.margin, r.spacing, r.layout, r.centred);
        // Six checks share one row, so the trace is what tells which row failed.
        SCOPED_TRACE(testing::Message() << "client " << r.cw << "x" << r.ch << " layout " << static_cast<int>(r.layout));
        EXPECT_EQ(p.glyph_x, r.gx);
        EXPECT_EQ(p.glyph_y, r.gy);
        EXPECT_EQ(p.text_x, r.tx);
        EXPECT_EQ(p.text_y, r.ty);
        EXPECT_EQ(p.margin, r.m);
        EXPECT_EQ(p.spacing, r.s);
    }
    // The result also says how the caption is to be aligned: right-aligned when the glyph is on
    // the right, centred when it is above.
    EXPECT_TRUE(LayoutGlyphAndText(75, 23, 16, 16, 30, 13, -1, -1, glyph_layout::right).text_right);
    EXPECT_TRUE(LayoutGlyphAndText(40, 60, 16, 16, 20, 13, -1, -1, glyph_layout::top).text_centre);
}

TEST(SkinGeometry, ScrollBarThumbAndHitParts) {
    // Length 200, arrows 17, range 0..100, page 10, position 50: track 166,
    // thumb MulDiv(166, 9, 100) = 15 long from 17 + 83 = 100.
    const scroll_thumb t = scroll_thumb_of(200, 17, 0, 100, 10, 50);
    // The position runs over the whole track: 166 * 50 / 100 = 83 past the first arrow. The length
    // uses page - 1, so a page of 10 counts as 9.
    EXPECT_EQ(t.start, 100);
    EXPECT_EQ(t.end, 115);
    // The second line tests the borders: 16 is the last pixel of the first arrow, 115 is already
    // past the thumb, and the second arrow starts at 200 - 17 = 183.
    const std::pair<int, scroll_part> hits[] = {
        {10, sp_first_arrow}, {50, sp_track_before}, {105, sp_thumb}, {150, sp_track_after}, {190, sp_second_arrow},
        {16, sp_first_arrow}, {17, sp_track_before}, {100, sp_thumb}, {115, sp_track_after}, {183, sp_second_arrow}};
    for (const auto& [a, part] : hits) EXPECT_EQ(HitTestPart(a, 17, t, 200), part) << a;
}

TEST(SkinGeometry, ScrollThumbCases) {
    struct row {
        // The inputs of scroll_thumb_of in call order, then the expected start and end of the
        // thumb.
        int length, arrow, min, max, page, pos, start, end;
    };
    // A thumb of fixed length moves over the track less its own length, 166 - 8 = 158 or 166 - 17
    // = 149, unlike a proportional one, which is placed over all 166 and then held inside. For
    // page 0 that gives MulDiv(149, 50, 100) = 75, a start of 92 and an end of 109.
    const row rows[] = {
        {200, 17, 0, 100, 10, 0, 17, 32},    // at the minimum the thumb starts at the arrow
        {200, 17, 0, 100, 2, 50, 17 + MulDiv(158, 50, 100), 17 + MulDiv(158, 50, 100) + 8},  // short thumb: 8 long
        {200, 17, 0, 100, 0, 50, 17 + MulDiv(149, 50, 100), 17 + MulDiv(149, 50, 100) + 17}, // no page: arrow long
        {200, 17, 5, 5, 10, 5, 17, 183},     // range 0: no division, the thumb fills the track
        {200, 17, 5, 5, 0, 5, 17, 34},
        {200, 17, 10, 0, 10, 3, 17, 183},    // a reversed range counts as empty
        {200, 17, 0, 100, 10, 500, 168, 183}, // a position past the end stays inside the track
        {20, 17, 0, 100, 10, 50, 10, 10},    // shorter than two arrows: the arrows share it, no thumb
    };
    for (const auto& r : rows) {
        const auto t = scroll_thumb_of(r.length, r.arrow, r.min, r.max, r.page, r.pos);
        // The position can be far outside the range, as in the row with 500, and the thumb still
        // ends at the second arrow.
        EXPECT_EQ(t.start, r.start) << r.min << ".." << r.max << " page " << r.page << " pos " << r.pos;
        EXPECT_EQ(t.end, r.end) << r.min << ".." << r.max << " page " << r.page << " pos " << r.pos;
    }
}

TEST(SkinGeometry, DraggingTheThumbStaysInTheTrack) {
    // The offset counts from where the thumb was when the button went down, not from the previous
    // move, so being held at an end does not lose distance.
    const scroll_thumb down{100, 115};
    EXPECT_EQ(DragThumb(down, 20, 17, 200).start, 120);
    EXPECT_EQ(DragThumb(down, 20, 17, 200).end, 135);
    // Both ends are held inside the track with the length of 15 unchanged: 17 at the first arrow,
    // and 168 so that the thumb ends at 183.
    EXPECT_EQ(DragThumb(down, -200, 17, 200).start, 17);
    EXPECT_EQ(DragThumb(down, 200, 17, 200).start, 168);  // 200 - 17 - 15
}

TEST(SkinGeometry, ProgressFill) {
    // The arguments are length, lower limit, upper limit and position: 100 * (15 - 10) / (20 - 10)
    // = 50.
    EXPECT_EQ(progress_fill(100, 10, 20, 15), 50);  // range 10..20 at 15 fills half
    EXPECT_EQ(progress_fill(100, 0, 100, 100), 100);
    EXPECT_EQ(progress_fill(100, 0, 3, 1), 33);
    // Empty and reversed ranges give 0 before anything is divided, and positions outside the range
    // are held at 0 or the full length.
    EXPECT_EQ(progress_fill(100, 5, 5, 5), 0);      // empty range
    EXPECT_EQ(progress_fill(100, 9, 5, 7), 0);      // reversed range
    EXPECT_EQ(progress_fill(100, 0, 10, -4), 0);
    EXPECT_EQ(progress_fill(100, 0, 10, 40), 100);
    // Measured from the lower limit this is (0 + 10) of 20, so half is filled although the
    // position is 0.
    EXPECT_EQ(progress_fill(100, -10, 10, 0), 50);  // the lower limit counts
}

TEST(SkinGeometry, FrameSizesClientAndHits) {
    skin_data s;
    // The top and bottom images stack their frames, so height is divided; the side images put them
    // next to each other, so width is divided. That gives 52 / 2 = 26 for the caption and 8 / 2 =
    // 4 on the left.
    s.borders[border_top].image = rgb_image(30, 52, 0);
    s.borders[border_top].frame_count = 2;
    s.borders[border_left].image = rgb_image(8, 10, 0);
    s.borders[border_left].frame_count = 2;
    s.borders[border_right].image = rgb_image(5, 10, 0);
    s.borders[border_right].frame_count = 1;
    s.borders[border_bottom].image = rgb_image(10, 6, 0);
    s.borders[border_bottom].frame_count = 0;  // no count: one frame
    const frame_sizes f = ComputeFrame(s, 0, 20);
    EXPECT_EQ(f.caption, 26);
    EXPECT_EQ(f.left, 4);
    EXPECT_EQ(f.right, 5);
    EXPECT_EQ(f.bottom, 6);
    // The client starts below caption and menu bar, 26 + 20 = 46, and ends at 300 - 5 and 200 - 6.
    EXPECT_EQ(client_rect_of(f, 300, 200), (skin_rect{4, 46, 295, 194}));
    // With 2 as the second argument there is no frame at all, and the menu bar height passed in is
    // dropped too.
    const frame_sizes none = ComputeFrame(s, 2, 20);
    EXPECT_EQ(none.caption + none.left + none.right + none.bottom + none.menu_bar, 0);

    struct hit {
        int x, y;
        frame_hit part;
    };
    // At x = 1 the answer depends on the row: a corner at y = 1, the caption at y = 10 and the
    // left border only at y = 100. Row 30 falls in the menu bar, which spans 26 to 46.
    const hit hits[] = {
        {150, 1, frame_hit::top},       {1, 1, frame_hit::top_left},      {299, 1, frame_hit::top_right},
        {150, 10, frame_hit::caption},  {1, 10, frame_hit::caption},      {150, 30, frame_hit::menu},
        {1, 100, frame_hit::left},      {297, 100, frame_hit::right},     {150, 197, frame_hit::bottom},
        {0, 199, frame_hit::bottom_left}, {299, 199, frame_hit::bottom_right}, {150, 100, frame_hit::client},
    };
    for (const auto& h : hits) EXPECT_EQ(frame_hit_test(f, 300, 200, h.x, h.y), h.part) << h.x << "," << h.y;
    // The same point was the left border above; with false as the last argument it no longer
    // counts as a border to drag.
    EXPECT_EQ(frame_hit_test(f, 300, 200, 1, 100, 4, false), frame_hit::client);
}

TEST(SkinGeometry, CaptionButtonVisibility) {
    caption_window_state w;
    struct row {
        // a and b are the two visibility codes of one button; both must allow it.
        int a, b;
        bool maximized, max_box, min_box;
        bool visible;
    };
    // Code 1 is refused in a normal window and accepted in a maximized one, while 2 is refused
    // when maximized. Code 5 hides the button, and 7 gives way when the maximize box is present.
    const row rows[] = {
        {0, 0, false, true, true, true},   {1, 0, false, true, true, false}, {1, 1, true, true, true, true},
        {2, 0, true, true, true, false},   {5, 0, false, true, true, false}, {7, 0, false, false, true, true},
        {7, 7, false, true, true, false},  {9, 0, false, true, false, true}, {6, 6, false, false, false, false},
        {6, 6, false, true, false, true},  {300, 0, false, true, true, true}, {3000, 0, false, true, true, false},
    };
    // One state object serves the whole table, so a row sets all three fields it depends on; the
    // rest keep their defaults.
    for (const auto& r : rows) {
        w.maximized = r.maximized;
        w.maximize_box = r.max_box;
        w.minimize_box = r.min_box;
        EXPECT_EQ(caption_button_visible(r.a, r.b, w), r.visible) << r.a << "/" << r.b;
    }
    // The loop leaves the last row's settings behind, so the state is reset before the single
    // checks.
    w = {};
    // For 1500 the last argument decides, while in the table 300 is shown and 3000 is hidden
    // without it.
    EXPECT_FALSE(caption_button_visible(1500, 0, w, false));
    EXPECT_TRUE(caption_button_visible(1500, 0, w, true));
    w.system_menu = false;
    EXPECT_FALSE(caption_button_visible(6, 0, w));  // a needs the system menu, b does not
    EXPECT_TRUE(caption_button_visible(0, 6, w));
}

TEST(SkinGeometry, CaptionButtonPlaces) {
    caption_place_input in;
    in.window_width = 400;
    in.text_rect = {50, 0, 200, 20};
    // In order: caption, left, right and bottom border, and menu bar height.
    in.frame = {26, 4, 5, 4, 20};
    in.menu_bar_left_margin = 3;
    TDataSkinSysButton b;
    b.xcoord = 30;
    b.ycoord = 5;
    // The previous rectangle, which an unknown alignment such as 7 returns unchanged.
    const skin_rect prev{1, 2, 3, 4};
    struct row {
        int align;
        skin_rect r;
    };
    // xcoord runs to the left edge of the button even when counted from the right: 400 - 30 = 370,
    // and the button then ends at 388. Align 100 ignores ycoord and centres the button in the menu
    // bar.
    const row rows[] = {
        {0, {30, 5, 48, 21}},      // from the left edge
        {1, {370, 5, 388, 21}},    // 400 - 30
        {2, {2, 5, 20, 21}},       // 50 - 18 - 30
        {8, {2, 5, 20, 21}},
        {3, {230, 5, 248, 21}},    // 200 + 30
        {100, {362, 28, 380, 44}}, // 400 - 30 - 5 - 3; 26 + (20 - 16) div 2
        {7, prev},
    };
    for (const auto& r : rows) {
        b.align = r.align;
        EXPECT_EQ(caption_button_rect(b, 18, 16, in, prev), r.r) << r.align;
    }
}

TEST(SkinGeometry, CaptionButtonExtent) {
    skin_data s;
    TDataSkinSysButton close, max, hidden, left;
    close.align = max.align = hidden.align = 1;
    close.xcoord = 20;
    max.xcoord = 40;
    hidden.xcoord = 90;
    // Visibility 5 keeps this button out of the result in spite of its larger distance of 90.
    hidden.visibility = 5;
    left.align = 0;
    left.xcoord = 70;
    // Images are set before the buttons are copied into the skin below; a later change would not
    // reach the copies.
    for (auto* b : {&close, &max, &hidden, &left}) b->image = rgb_image(16, 16, 0);
    // Kept out of the loop so that it has no image, which rules it out although 80 would beat the
    // expected 40.
    TDataSkinSysButton no_image;
    no_image.align = 1;
    no_image.xcoord = 80;
    s.caption_buttons = {close, max, hidden, left, no_image};
    // Only visible, right-aligned buttons with an image count, which leaves 20 and 40. The larger
    // distance is the extent, as it already reaches to the left edge of its button.
    EXPECT_EQ(caption_button_extent(s, caption_window_state{}), 40);
}

TEST(SkinGeometry, ControlClassification) {
    using cc = control_class;
    using pk = painter_kind;
    // Every painter switched on, so a row that yields nothing does so because of its class, tag or
    // Tabs setting.
    const std::uint32_t all = 0xFFFFFFFFu;
    // One bit cleared from the full set shows that a class depends on its own switch and not on a
    // neighbour's.
    const std::uint32_t no_bitbtn = all & ~skin_bit(xcBitBtn);
    const std::uint32_t no_combo = all & ~skin_bit(xcCombo);
    struct row {
        cc cls;
        int tag;
        std::uint32_t flags;
        bool tabs;
        classification result;
    };
    // Memo and grid are given only scroll bar painting. The embedded form is painted with no flag
    // set at all, so it is not tied to a switch.
    const row rows[] = {
        {cc::button, 0, all, true, {pk::button}},
        {cc::button, 99, all, true, {}},                       // the disable tag
        {cc::group_box, 99, all, true, {pk::none, false, false, true}},  // passes the tag on
        {cc::button, 0, all & ~skin_bit(xcButton), true, {}},
        {cc::bit_button, 0, all, true, {pk::bit_button}},
        {cc::bit_button, 0, no_bitbtn, true, {}},              // no fall-through to the button rule
        {cc::page_control, 0, all, true, {pk::tab}},
        {cc::page_control_buttons, 0, all, true, {pk::tab_buttons}},
        {cc::page_control, 0, all, false, {}},                 // no Tabs element
        {cc::tab_sheet, 0, all, true, {pk::tab_sheet}},
        {cc::check_box, 0, all, true, {pk::check_box}},
        {cc::radio_button, 0, all, true, {pk::radio_button}},
        {cc::group_box, 0, all, true, {pk::group_box, false, true}},
        {cc::panel, 0, all, true, {pk::box, true, true}},
        {cc::progress_bar, 0, all, true, {pk::progress}},
        {cc::scroll_bar, 0, all, true, {pk::scroll_control}},
        {cc::combo_box, 0, all, true, {pk::combo_box}},
        {cc::combo_box, 0, no_combo, true, {}},
        {cc::date_time_picker, 0, all, true, {pk::date_time}},
        {cc::date_time_updown, 0, all, true, {pk::edit}},
        {cc::memo, 0, all, true, {pk::scroll_bar}},
        {cc::grid, 0, all, true, {pk::scroll_bar}},
        {cc::edit, 0, all, true, {pk::edit}},
        {cc::embedded_form, 0, 0, true, {pk::box, true, true}},
        {cc::other, 0, all, true, {}},
    };
    for (const auto& r : rows) {
        control_facts f;
        f.cls = r.cls;
        f.tag = r.tag;
        // 99 is passed as the disable tag. The other facts keep their defaults, under which a
        // control has a parent and is not yet skinned.
        EXPECT_EQ(ClassifyControl(f, r.flags, 99, r.tabs), r.result) << static_cast<int>(r.cls) << " tag " << r.tag;
    }
    // Without a parent, or when already skinned, a control is left alone even with every flag set.
    control_facts orphan;
    orphan.cls = cc::button;
    orphan.has_parent = false;
    EXPECT_EQ(ClassifyControl(orphan, all, 99, true), classification{});
    control_facts skinned;
    skinned.cls = cc::button;
    skinned.already_skinned = true;
    EXPECT_EQ(ClassifyControl(skinned, all, 99, true), classification{});
    // The disable tag is a parameter, not a fixed number: with 7 passed in, 7 disables the
    // control.
    control_facts own_tag;
    own_tag.cls = cc::button;
    own_tag.tag = 7;
    EXPECT_EQ(ClassifyControl(own_tag, all, 7, true), classification{});
}

TEST(SkinGeometry, CheckAndRadioFrames) {
    struct row {
        int count;
        bool checked, grayed, disabled;
        int frame;
    };
    // In a strip of twelve the frames come in fours: unchecked 1 to 4, checked 5 to 8, grayed 9 to
    // 12, with disabled last in each group. A strip of four has no grayed frame and uses 4. With
    // two frames, disabled would be 3, so it falls back to 1.
    const row checks[] = {
        {4, false, false, false, 1}, {4, true, false, false, 2}, {4, false, false, true, 3}, {4, true, false, true, 4},
        {4, false, true, false, 4},  {12, false, false, false, 1}, {12, true, false, false, 5},
        {12, false, false, true, 4}, {12, true, false, true, 8},   {12, false, true, false, 9},
        {12, false, true, true, 12}, {2, false, false, true, 1},   // a short strip never points past its end
    };
    for (const auto& r : checks)
        EXPECT_EQ(check_box_frame(r.count, r.checked, r.grayed, r.disabled), r.frame)
            << r.count << " " << r.checked << r.grayed << r.disabled;
    EXPECT_EQ(radio_button_frame(4, true, false), 2);
    EXPECT_EQ(radio_button_frame(4, true, true), 4);
    // Eight frames form two groups of four, so checked starts at 5 and the disabled frames are 4
    // and 8.
    EXPECT_EQ(radio_button_frame(8, true, false), 5);
    EXPECT_EQ(radio_button_frame(8, false, true), 4);
    EXPECT_EQ(radio_button_frame(8, true, true), 8);
}

// ---------------------------------------------------------------- menus

TEST(SkinGeometry, MenuItemPlacesGlyphCaptionAndShortcut) {
    struct row {
        skin_rect item;
        int left_margin, glyph;
        // The glyph is a square of its own size, while the text keeps the full height of the item.
        skin_rect glyph_at, text_at;
        int shortcut_right;
    };
    // Glyph at left + 1 + margin, top + 1; caption from 3 past the glyph to
    // one before the right edge; shortcut ending 10 before the caption's end.
    const row rows[] = {
        {{0, 0, 120, 20}, 3, 16, {4, 1, 20, 17}, {23, 0, 119, 20}, 109},
        {{10, 40, 110, 62}, 0, 16, {11, 41, 27, 57}, {30, 40, 109, 62}, 99},
        {{0, 0, 120, 24}, 3, 20, {4, 1, 24, 21}, {27, 0, 119, 24}, 109},
    };
    for (const auto& r : rows) {
        const menu_item_place p = menu_item_layout(r.item, r.left_margin, r.glyph);
        EXPECT_EQ(p.glyph, r.glyph_at) << r.item.top;
        EXPECT_EQ(p.text, r.text_at) << r.item.top;
        EXPECT_EQ(p.shortcut_right, r.shortcut_right) << r.item.top;
    }
    // Without an image, 16 pixels are still reserved, so captions line up with those of items that
    // have a small one.
    EXPECT_EQ(menu_glyph_size(0, false), 16);
    EXPECT_EQ(menu_glyph_size(12, false), 12);
    EXPECT_EQ(menu_glyph_size(12, true), 16);  // a checked item keeps room for the check mark
    EXPECT_EQ(menu_glyph_size(20, true), 20);
    // Items with images are narrower: + 10 or + 12 against + 35.
    EXPECT_EQ(menu_item_extra_width(3, false, true), 38);
    // The first argument is the left margin and is simply added: 3 + 10 = 13 here and 3 + 12 = 15
    // below.
    EXPECT_EQ(menu_item_extra_width(3, true, true), 13);
    EXPECT_EQ(menu_item_extra_width(3, true, false), 15);
    EXPECT_EQ(menu_item_extra_width(0, false, false), 35);
}

TEST(SkinGeometry, SeparatorTakesTheLowestRowsOfItsFrame) {
    // The item's height picks the lowest rows of the frame: 12 - 8 = 4, so rows 4 to 12. An item
    // taller than the frame gets the whole frame, not a negative start.
    EXPECT_EQ(separator_rows(12, 8), (row_span{4, 12}));
    EXPECT_EQ(separator_rows(12, 12), (row_span{0, 12}));
    EXPECT_EQ(separator_rows(12, 20), (row_span{0, 12}));
}

// ---------------------------------------------------------------- caption hints and system menu

TEST(SkinGeometry, CaptionButtonHints) {
    // Several action codes share one text, among them 7, 8 and 9 next to the plain ones. A code
    // without a text gives an empty string.
    const std::pair<int, const char*> texts[] = {{0, "Close"},    {9, "Close"},    {62, "Close"},   {1, "Maximize"},
                                                 {22, "Maximize"}, {2, "Minimize"}, {7, "Minimize"}, {23, "Minimize"},
                                                 {60, "Minimize"}, {8, "Restore"},  {61, "Restore"}, {3, ""},
                                                 {4, ""},          {11, ""}};
    for (const auto& [action, text] : texts) EXPECT_EQ(caption_hint_text(action), text) << action;
    // Pause 500, hide pause 2500: shown from 1000 ms of hovering until 3500.
    EXPECT_FALSE(caption_hint_shown(750, 500, 2500));
    // The start is twice the pause, 2 * 500 = 1000, so 750 is still too early. The end is 1000 +
    // 2500 = 3500 and is itself excluded.
    EXPECT_TRUE(caption_hint_shown(1000, 500, 2500));
    EXPECT_TRUE(caption_hint_shown(3499, 500, 2500));
    EXPECT_FALSE(caption_hint_shown(3500, 500, 2500));
}

TEST(SkinGeometry, SystemMenuFollowsTheWindowsBoxesAndState) {
    using item = system_menu_item;
    // An entry holds its text, a command number, whether it is enabled and its shortcut text; the
    // separator has its own number, 100.
    caption_window_state normal;  // both boxes, normal
    EXPECT_EQ(system_menu_items(normal, false),
              (std::vector<item>{{" Restore ", 0, false, ""}, {" Maximize ", 1, true, ""}, {" Minimize ", 2, true, ""},
                                 {"-", 100, true, ""}, {" Close ", 3, true, "ALT+F4"}}));
    caption_window_state maximized;
    maximized.maximized = true;
    EXPECT_EQ(system_menu_items(maximized, false),
              (std::vector<item>{{" Restore ", 0, true, ""}, {" Maximize ", 1, false, ""}, {" Minimize ", 2, true, ""},
                                 {"-", 100, true, ""}, {" Close ", 3, true, "ALT+F4"}}));
    // With true as the second argument Minimize is disabled and Restore enabled, although the
    // window is not maximized.
    EXPECT_EQ(system_menu_items(normal, true)[2], (item{" Minimize ", 2, false, ""}));
    EXPECT_TRUE(system_menu_items(normal, true)[0].enabled);
    caption_window_state dialog;
    // Without the boxes the two entries are left out rather than disabled, so positions in the
    // list shift and cannot serve as command numbers.
    dialog.minimize_box = dialog.maximize_box = false;
    EXPECT_EQ(system_menu_items(dialog, false),
              (std::vector<item>{{" Restore ", 0, false, ""}, {"-", 100, true, ""}, {" Close ", 3, true, "ALT+F4"}}));

    EXPECT_TRUE(system_icon_double_click(1000, 1400, 500));
    // The interval is inclusive: exactly 500 after the first click still counts, 501 does not.
    EXPECT_TRUE(system_icon_double_click(1000, 1500, 500));
    EXPECT_FALSE(system_icon_double_click(1000, 1501, 500));
    EXPECT_FALSE(system_icon_double_click(1000, 1400, -1));  // a negative time never
    EXPECT_FALSE(system_icon_double_click(-1, 100, 500));    // no click before
}

TEST(SkinGeometry, ADialogTooNarrowForItsCaptionIsWidened) {
    // TextShift 28 + text 150 + TextRightClip 80 = 258.
    EXPECT_EQ(widen_dialog_for_caption(200, 150, 28, 80), (dialog_widening{258, 29}));
    // The second value is half the added width, used to shift the window: 58 div 2 = 29 above,
    // while a single added pixel gives 1 div 2 = 0.
    EXPECT_EQ(widen_dialog_for_caption(257, 150, 28, 80), (dialog_widening{258, 0}));
    EXPECT_EQ(widen_dialog_for_caption(258, 150, 28, 80), (dialog_widening{258, 0}));
    EXPECT_EQ(widen_dialog_for_caption(300, 150, 28, 80), (dialog_widening{300, 0}));
}

// ---------------------------------------------------------------- window shape

namespace {

// Borders of 4 pixels, a caption of 6 rows: the top image has two frames of
// 10 x 6 one below the other with unstretched ends of 3; the active frame
// cuts (0, 0), (1, 0), (0, 1) and (9, 0) away.
skin_data shaped_skin(bool top_trans) {
    skin_data s;
    // Two frames of 4 pixels side by side, so ComputeFrame finds 4 for both sides. Transparency is
    // switched off so that only the top border can shape the window.
    for (int i : {border_left, border_right}) {
        s.borders[static_cast<std::size_t>(i)].image = rgb_image(8, 10, 0xFF405060u);
        s.borders[static_cast<std::size_t>(i)].frame_count = 2;
        s.borders[static_cast<std::size_t>(i)].trans = 0;
    }
    auto& bottom = s.borders[border_bottom];
    bottom.image = rgb_image(10, 8, 0xFF405060u);
    bottom.frame_count = 2;
    bottom.trans = 0;
    auto& top = s.borders[border_top];
    top.image = rgb_image(10, 12, 0xFF204080u);
    top.frame_count = 2;
    // Left and right ends of 3 are drawn one to one, so the cut pixels keep their distance from
    // the title's ends at any width.
    top.margins = {3, 0, 3, 0};
    top.tile = 1;
    top.trans = top_trans ? 1 : 0;
    // The magenta pixels lie in rows 0 and 1, inside the first frame (rows 0 to 5); the second
    // frame stays whole for the inactive case.
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {9, 0}}) top.image.set_pixel(x, y, 0xFFFF00FFu);
    return s;
}

}  // namespace

TEST(SkinGeometry, TransparentBordersShapeTheWindow) {
    const skin_data s = shaped_skin(true);
    const frame_sizes f = ComputeFrame(s, 0, 0);
    // The expected rectangles are built from these sizes, so a wrong one ends the test here
    // instead of producing a long mismatch.
    ASSERT_EQ(f.caption, 6);
    ASSERT_EQ(f.left, 4);
    ASSERT_EQ(f.bottom, 4);
    // Window 40 x 30: the client, the three plain borders, and the title
    // area (4..36) row by row without the cut pixels: row 0 loses x 0, 1
    // and the last column (source 9 lands at 31), row 1 loses x 0.
    const std::vector<skin_rect> expected = {
        {4, 6, 36, 26}, {0, 0, 4, 30}, {36, 0, 40, 30}, {4, 26, 36, 30},
        {6, 0, 35, 1},  {5, 1, 36, 2}, {4, 2, 36, 3},   {4, 3, 36, 4}, {4, 4, 36, 5}, {4, 5, 36, 6}};
    // The columns in the note count from the title's left edge at 4. Row 0 therefore starts at 4 +
    // 2 = 6 and stops at 4 + 31 = 35, and row 1 starts at 5. The order of the rectangles is
    // compared too.
    EXPECT_EQ(frame_region(s, f, 40, 30, 0, true), expected);
    // The inactive frame has no cut pixels.
    const auto inactive = frame_region(s, f, 40, 30, 0, false);
    // One client, three borders and six title rows make ten, so entry 4 is the first title row.
    ASSERT_EQ(inactive.size(), 10u);
    EXPECT_EQ(inactive[4], (skin_rect{4, 0, 36, 1}));
    // Without transparency the window is one rectangle.
    EXPECT_FALSE(frame_has_transparency(shaped_skin(false)));
    // Without a transparent border the magenta pixels are ignored and the region is the full
    // window.
    EXPECT_EQ(frame_region(shaped_skin(false), f, 40, 30, 0, true), (std::vector<skin_rect>{{0, 0, 40, 30}}));
    EXPECT_TRUE(frame_region(s, f, 0, 30, 0, true).empty());
}

// ---------------------------------------------------------------- spin buttons and status bars

TEST(SkinGeometry, UpDownHalvesAndStatusEdges) {
    // Only the half under the cursor shows pressed or hot; disabled wins.
    EXPECT_EQ(up_down_state(true, true, true, true), 2);
    // The arguments are enabled, cursor over this half, pressed and hot. Hot alone gives 4; with
    // the cursor elsewhere the half stays at 1 even when pressed and hot are set.
    EXPECT_EQ(up_down_state(true, true, false, true), 4);
    EXPECT_EQ(up_down_state(true, false, true, true), 1);
    EXPECT_EQ(up_down_state(false, true, true, true), 3);
    // Strips of eight: 1..4 the first button, 5..8 the second.
    const struct {
        // Buttons 0 and 1 are the vertical pair, 2 and 3 the horizontal one. The second of a pair
        // adds 4 to the state, so button 3 in state 4 is frame 8.
        int button, state;
        bool horizontal;
        int frame;
    } frames[] = {{0, 1, false, 1}, {0, 4, false, 4}, {1, 1, false, 5}, {1, 2, false, 6},
                  {2, 3, true, 3},  {3, 4, true, 8},  {3, 1, true, 5}};
    for (const auto& f : frames) EXPECT_EQ(up_down_frame(f.button, f.state, f.horizontal), f.frame) << f.button;
    EXPECT_EQ(status_edge_frame(panel_bevel::lowered), 1);
    EXPECT_EQ(status_edge_frame(panel_bevel::raised), 2);
    // A panel without a bevel still has a frame of its own, the third, rather than being skipped.
    EXPECT_EQ(status_edge_frame(panel_bevel::none), 3);
}
