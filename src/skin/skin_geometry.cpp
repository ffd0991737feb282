/*
 * Turns sizes, states and skin data into rectangles, frame numbers and painter choices for drawing
 * and hit testing a skinned window. Nothing is kept between calls, so a result depends on its
 * arguments alone. The sizes from ComputeFrame feed client_rect_of, frame_hit_test, frame_region
 * and caption_button_rect, so these agree only when given the same frame_sizes. In the same way
 * the thumb from scroll_thumb_of is what HitTestPart and DragThumb work on. MulDiv does the
 * scaling for scroll bars and progress bars.
 */
#include "skin/skin_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace luvaro {

// Divides magnitudes and puts the sign back at the end, because integer division truncates toward
// zero and adding half the divisor rounds correctly only for positive numbers. For 7 * 1 / 2 this
// is (7 + 1) / 2 = 4, and -7 gives -4. The product and the negations are done in 64 bits, where
// two int factors cannot overflow.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const std::int64_t p = static_cast<std::int64_t>(a) * b;
    const bool negative = (p < 0) != (c < 0);
    const std::int64_t num = p < 0 ? -p : p;
    const std::int64_t den = c < 0 ? -static_cast<std::int64_t>(c) : c;
    const std::int64_t q = (num + den / 2) / den;
    return static_cast<int>(negative ? -q : q);
}

// ---------------------------------------------------------------- glyph and caption

glyph_text_place LayoutGlyphAndText(int client_w, int client_h, int glyph_w, int glyph_h, int text_w, int text_h,
                                    int margin, int spacing, glyph_layout layout, bool centred) {
    glyph_text_place r;
    const bool horizontal = layout == glyph_layout::left || layout == glyph_layout::right;
    // The cross axis: both centred.
    if (horizontal) {
        // The + 1 sends an odd leftover pixel to the top or left: height 21 with a glyph of 16
        // leaves 5, and the glyph starts at 3.
        r.glyph_y = (client_h - glyph_h + 1) / 2;
        r.text_y = (client_h - text_h + 1) / 2;
    } else {
        r.glyph_x = (client_w - glyph_w + 1) / 2;
        r.text_x = (client_w - text_w + 1) / 2;
    }
    // From here c, g and t are the client, glyph and text lengths along the layout axis, so the
    // same sums serve horizontal and vertical layouts.
    const int c = horizontal ? client_w : client_h;
    const int g = horizontal ? glyph_w : glyph_h;
    const int t = horizontal ? text_w : text_h;
    const bool text_empty = text_w == 0 || text_h == 0;
    const bool glyph_empty = glyph_w == 0 || glyph_h == 0;
    // Must come before the tests for -1: with only a glyph or only a text there is no gap, and an
    // automatic spacing becomes 0 as well, so the single item is centred by the two-way split
    // below.
    if (text_empty || glyph_empty) spacing = 0;
    if (centred) margin = -1;
    // With c = 100, g = 16 and t = 40, both automatic give 44 / 3 = 14 for margin and spacing
    // alike. A fixed spacing of 4 gives a margin of (100 - 16 - 4 - 40) / 2 = 20, which centres
    // the pair.
    if (margin == -1) {
        if (spacing == -1) {
            margin = spacing = (c - g - t) / 3;
        } else {
            margin = (c - g - spacing - t) / 2;
        }
    } else if (spacing == -1) {
        // A fixed margin with automatic spacing centres the text in what is left beside the glyph:
        // margin 4 in the same example gives 20 pixels before and after the text.
        spacing = (c - margin - g - t) / 2;
    }
    int glyph_at = 0, text_at = 0;
    switch (layout) {
        case glyph_layout::left:
        case glyph_layout::top:
            glyph_at = margin;
            text_at = margin + g + spacing;
            break;
        case glyph_layout::right:
        case glyph_layout::bottom:
            // Right and bottom measure the margin from the far edge and put the text before the
            // glyph: with margin 20 and spacing 4 the glyph is at 64 and the text at 20.
            glyph_at = c - margin - g;
            text_at = glyph_at - spacing - t;
            break;
    }
    if (horizontal) {
        r.glyph_x = glyph_at;
        r.text_x = text_at;
    } else {
        r.glyph_y = glyph_at;
        r.text_y = text_at;
    }
    r.text_right = layout == glyph_layout::right;
    r.text_centre = !horizontal;
    r.margin = margin;
    r.spacing = spacing;
    return r;
}

// ---------------------------------------------------------------- scroll bars

scroll_thumb scroll_thumb_of(int length, int arrow, int min, int max, int page, int pos) {
    // Each arrow gets at most half the bar, so a short bar loses its track before its arrows
    // overlap: length 20 with arrows of 16 uses 10 and leaves a track of 0.
    arrow = std::max(0, std::min(arrow, length / 2));
    const int track = std::max(0, length - 2 * arrow);
    // An empty or reversed range has no steps: the thumb rests at the start.
    const int range = max > min ? max - min : 0;
    // The inner max keeps the upper bound at or above the lower one, which std::clamp requires,
    // when the range is reversed.
    pos = std::clamp(pos, min, std::max(min, max));
    scroll_thumb r;
    int thumb_len = 0;
    if (page > 0) {
        // A page of n positions spans n - 1 steps. Length 100, arrow 16, range 0..100 and page 21
        // give a track of 68 and a thumb of 14; position 80, the last with a full page, starts it
        // at 16 + 54 = 70 and ends it at 84, exactly at the second arrow.
        thumb_len = range > 0 ? MulDiv(track, page - 1, range) : track;
        if (thumb_len > 7) {
            thumb_len = std::min(thumb_len, track);
            r.start = arrow + (range > 0 ? MulDiv(track, pos - min, range) : 0);
        } else {
            // A proportional thumb of 7 pixels or less is replaced by one of 8. Its travel is then
            // track - 8 rather than the whole track, so that max still lands on the end: 16 + 60 =
            // 76, ending at 84.
            thumb_len = std::min(8, track);
            r.start = arrow + (range > 0 ? MulDiv(track - 8, pos - min, range) : 0);
        }
    } else {
        thumb_len = std::min(arrow, track);
        // Without a page the thumb is as long as an arrow, so its travel is the length less three
        // arrows: 100 - 48 = 52 in the same example.
        r.start = arrow + (range > 0 ? MulDiv(std::max(0, length - 3 * arrow), pos - min, range) : 0);
    }
    if (pos == min) r.start = arrow;
    // The thumb never leaves the track.
    r.start = std::clamp(r.start, arrow, std::max(arrow, length - arrow - thumb_len));
    r.end = r.start + thumb_len;
    return r;
}

// The tests run from the start of the bar outward and each relies on the ones before it. End
// coordinates are exclusive, so a == thumb.end is already the track behind the thumb. A point
// before the bar counts as the first arrow and one past its end as the second.
scroll_part HitTestPart(int a, int arrow, scroll_thumb thumb, int length) {
    if (a < arrow) return sp_first_arrow;
    if (a < thumb.start) return sp_track_before;
    if (a < thumb.end) return sp_thumb;
    if (a < length - arrow) return sp_track_after;
    return sp_second_arrow;
}

// Works from the thumb as it was at the button-down, so delta is the total mouse movement since
// then and not the last step. The length is kept, and the inner max keeps the clamp bounds in
// order when the thumb does not fit between the arrows.
scroll_thumb DragThumb(scroll_thumb at_down, int delta, int arrow, int length) {
    const int l = at_down.end - at_down.start;
    const int start = std::clamp(at_down.start + delta, arrow, std::max(arrow, length - arrow - l));
    return {start, start + l};
}

// ---------------------------------------------------------------- progress

int progress_fill(int width, int low, int high, int pos) {
    // Leaving here also guarantees a positive divisor and ordered clamp bounds below. Width 150
    // with limits 0..200 and position 50 fills 37.5, rounded to 38.
    if (high <= low || width <= 0) return 0;
    const int p = std::clamp(pos, low, high);
    return std::clamp(MulDiv(width, p - low, high - low), 0, width);
}

// ---------------------------------------------------------------- check and radio cells

int check_box_frame(int count, bool checked, bool grayed, bool disabled) {
    int state = checked ? 2 : 1;
    if (disabled) state += 2;
    if (count == 12) {
        if (grayed) return disabled ? 12 : 9;
        // Indexed by state 1 to 4, entry 0 being a filler. The rows are unchecked, checked and
        // grayed, with the disabled cell last in each, so checked (2) maps to 5 and checked with
        // disabled (4) to 8.
        static constexpr int twelve[] = {0, 1, 5, 4, 8};
        return twelve[state];
    }
    // In a shorter strip grayed replaces the computed state and shares frame 4 with checked and
    // disabled.
    if (grayed) state = 4;
    // A strip without the wanted frame falls back to frame 1: two frames and a disabled unchecked
    // box (state 3) give 1.
    return count >= state ? state : 1;
}

int radio_button_frame(int count, bool checked, bool disabled) {
    int state = checked ? 2 : 1;
    if (disabled) state += 2;
    if (count == 8) {
        // The same row layout as the first two rows of the 12-frame check strip: unchecked and
        // disabled (3) gives 4, checked (2) gives 5.
        static constexpr int eight[] = {0, 1, 5, 4, 8};
        return eight[state];
    }
    return count >= state ? state : 1;
}

// ---------------------------------------------------------------- frames

namespace {

// Length of one frame in a strip; a count of zero or less takes the image as a single frame and
// avoids dividing by zero.
int cell(int length, int count) { return count > 0 ? length / count : length; }

}  // namespace

frame_sizes ComputeFrame(const skin_data& skin, int border_kind, int menu_bar_height) {
    frame_sizes f;
    // Leaves every size at zero, the menu bar included, whatever menu_bar_height says.
    if (border_kind == 2) return f;
    const auto& b = skin.borders;
    f.caption = cell(b[border_top].image.height, b[border_top].frame_count);
    f.left = cell(b[border_left].image.width, b[border_left].frame_count);
    f.right = cell(b[border_right].image.width, b[border_right].frame_count);
    f.bottom = cell(b[border_bottom].image.height, b[border_bottom].frame_count);
    f.menu_bar = std::max(0, menu_bar_height);
    return f;
}

skin_rect client_rect_of(const frame_sizes& f, int width, int height) {
    skin_rect r{f.left, f.caption + f.menu_bar, width - f.right, height - f.bottom};
    // A window smaller than its borders gets an empty client rectangle instead of a reversed one:
    // width 6 with borders of 4 gives left 4 and right 4.
    r.right = std::max(r.left, r.right);
    r.bottom = std::max(r.top, r.bottom);
    return r;
}

frame_hit frame_hit_test(const frame_sizes& f, int width, int height, int x, int y, int grip, bool sizable) {
    if (sizable) {
        const int l = std::max(grip, f.left), r = std::max(grip, f.right), b = std::max(grip, f.bottom);
        const int t = 3;
        const bool at_left = x < l, at_right = x >= width - r, at_top = y < t, at_bottom = y >= height - b;
        // Corners are tested before edges, since a corner point satisfies both edge conditions and
        // would otherwise size in one direction only.
        if (at_top && at_left) return frame_hit::top_left;
        if (at_top && at_right) return frame_hit::top_right;
        if (at_bottom && at_left) return frame_hit::bottom_left;
        if (at_bottom && at_right) return frame_hit::bottom_right;
        if (at_top) return frame_hit::top;
        if (at_bottom) return frame_hit::bottom;
        // The side edges size only below the caption. With a caption of 30, the point (2, 10)
        // passes this test by and is reported as caption, so the window can be dragged from there.
        if (at_left && y >= f.caption) return frame_hit::left;
        if (at_right && y >= f.caption) return frame_hit::right;
    }
    if (y < f.caption) return frame_hit::caption;
    if (y < f.caption + f.menu_bar) return frame_hit::menu;
    return frame_hit::client;
}

// ---------------------------------------------------------------- caption buttons

namespace {

// Evaluates one code; second tells which of a button's two codes it is, as some mean less in
// second place. There 6 and 8 no longer need the system menu, 10 no longer needs both boxes
// absent, and 1000 to 2000 always pass, so the window's answer counts through the first code only.
// Codes outside the listed values and ranges hide the button.
bool visibility_code(int code, const caption_window_state& w, bool asked, bool second) {
    switch (code) {
        case 0: return true;
        case 1: return w.maximized;
        case 2: return !w.maximized;
        case 3: return w.active;
        case 4: return !w.active;
        case 5: return false;
        case 6:
        case 8:
            return second ? (w.minimize_box || w.maximize_box) : ((w.minimize_box || w.maximize_box) && w.system_menu);
        case 7: return !w.maximize_box;
        case 9: return !w.minimize_box;
        case 10: return second ? w.context_help : (w.context_help && !w.minimize_box && !w.maximize_box);
        case 100: return w.mdi_child_maximized_with_menu;
        case 200: return !w.dialog && w.border_kind == 3;
        default: break;
    }
    if (code >= 201 && code <= 999) return true;
    if (code >= 1000 && code <= 2000) return second ? true : asked;
    return false;
}

}  // namespace

bool caption_button_visible(int visibility, int visibility1, const caption_window_state& w, bool asked) {
    return visibility_code(visibility, w, asked, false) && visibility_code(visibility1, w, asked, true);
}

skin_rect caption_button_rect(const TDataSkinSysButton& b, int w, int h, const caption_place_input& in,
                              skin_rect previous) {
    int x = 0, y = b.ycoord;
    switch (b.align) {
        case 0: x = b.xcoord; break;
        // Here xcoord is the distance from the window's right edge to the button's left side: 30
        // in a window 400 wide puts a button of width 20 at 370..390.
        case 1: x = in.window_width - b.xcoord; break;
        case 2:
        case 8: x = in.text_rect.left - w - b.xcoord; break;
        case 3:
        case 9: x = in.text_rect.right + b.xcoord; break;
        case 100:
            x = in.window_width - b.xcoord - in.frame.right - in.menu_bar_left_margin;
            // A button in the menu bar is centred vertically in the bar's rows, and ycoord is
            // ignored.
            y = in.frame.caption + (in.frame.menu_bar - h) / 2;
            break;
        default: return previous;
    }
    return {x, y, x + w, y + h};
}

// Because xcoord reaches from the right edge to a button's left side, the largest one is the room
// all these buttons take. The window is not asked here, so a button whose first code is in
// 1000..2000 is left out.
int caption_button_extent(const skin_data& skin, const caption_window_state& w) {
    int extent = 0;
    for (const auto& b : skin.caption_buttons)
        if (b.align == 1 && !b.image.empty() && caption_button_visible(b.visibility, b.visibility1, w))
            extent = std::max(extent, b.xcoord);
    return extent;
}

// ---------------------------------------------------------------- menus

menu_item_place menu_item_layout(skin_rect item, int left_margin, int glyph_size) {
    menu_item_place r;
    const int gx = item.left + 1 + std::max(0, left_margin), gy = item.top + 1;
    r.glyph = {gx, gy, gx + glyph_size, gy + glyph_size};
    // The text box starts 3 pixels after the glyph and is never reversed in a narrow item. Item
    // 0..200 with margin 4 and glyph 16 gives the glyph 5..21, the text 24..199 and the shortcut's
    // end at 189.
    r.text = {r.glyph.right + 3, item.top, std::max(r.glyph.right + 3, item.right - 1), item.bottom};
    r.shortcut_right = r.text.right - 10;
    return r;
}

int menu_glyph_size(int image_width, bool checked) {
    const int size = image_width > 0 ? image_width : 16;
    return checked ? std::max(size, 16) : size;
}

int menu_item_extra_width(int left_margin, bool has_images, bool from_menu_bar) {
    return std::max(0, left_margin) + (!has_images ? 35 : from_menu_bar ? 10 : 12);
}

row_span separator_rows(int bitmap_height, int item_height) {
    // A separator 6 high on a bitmap of 20 takes rows 14 to 20, the end being exclusive.
    if (item_height > 0 && item_height < bitmap_height) return {bitmap_height - item_height, bitmap_height};
    return {0, std::max(0, bitmap_height)};
}

// ---------------------------------------------------------------- caption hints and system menu

std::string caption_hint_text(int action) {
    switch (action) {
        case 0: case 9: case 62: return "Close";
        case 1: case 22: return "Maximize";
        case 2: case 7: case 23: case 60: return "Minimize";
        case 8: case 61: return "Restore";
        default: return {};
    }
}

bool caption_hint_shown(int counter_ms, int hint_pause_ms, int hint_hide_pause_ms) {
    const int from = 2 * hint_pause_ms;
    // With the pauses of 500 and 2500 the hint shows from 1000 up to, but not including, 3500
    // milliseconds.
    return counter_ms >= from && counter_ms < from + hint_hide_pause_ms;
}

std::vector<system_menu_item> system_menu_items(const caption_window_state& w, bool minimized) {
    const bool normal = !w.maximized && !minimized;
    std::vector<system_menu_item> items;
    // Tags and not positions identify the entries, since the maximize and minimize entries may be
    // absent and shift the rest.
    items.push_back({" Restore ", 0, !normal, {}});
    if (w.maximize_box) items.push_back({" Maximize ", 1, !w.maximized, {}});
    if (w.minimize_box) items.push_back({" Minimize ", 2, !minimized, {}});
    items.push_back({"-", 100, true, {}});
    items.push_back({" Close ", 3, true, "ALT+F4"});
    return items;
}

bool system_icon_double_click(std::int64_t previous_click_ms, std::int64_t now_ms, int double_click_ms) {
    // A negative double-click time never makes a double click.
    if (double_click_ms < 0 || previous_click_ms < 0) return false;
    // The first test rejects a clock that went backwards, whose negative difference would
    // otherwise pass as a short one.
    return now_ms >= previous_click_ms && now_ms - previous_click_ms <= double_click_ms;
}

// ---------------------------------------------------------------- dialogs

dialog_widening widen_dialog_for_caption(int width, int text_width, int text_shift, int text_right_clip) {
    const int need = text_shift + std::max(0, text_width) + text_right_clip;
    if (width >= need) return {width, 0};
    // Text 300, shift 30 and clip 90 need 420; a dialog 320 wide grows to that and its controls
    // move by 50.
    return {need, (need - width) / 2};
}

// ---------------------------------------------------------------- window shape

bool frame_has_transparency(const skin_data& skin) {
    return std::any_of(skin.borders.begin(), skin.borders.end(), [](const auto& b) { return b.trans == 1; });
}

std::vector<skin_rect> frame_region(const skin_data& skin, const frame_sizes& f, int width, int height,
                                    int border_kind, bool active) {
    if (width <= 0 || height <= 0) return {};
    if (!frame_has_transparency(skin) || border_kind == 2) return {{0, 0, width, height}};
    std::vector<skin_rect> out;
    // Starts right below the caption, so the menu bar's rows belong to this rectangle, unlike in
    // client_rect_of.
    const skin_rect client{f.left, f.caption, width - f.right, height - f.bottom};
    if (client.width() > 0 && client.height() > 0) out.push_back(client);
    // Top and bottom images hold their frames one below the other.
    const auto part = [&](int which, skin_rect r, bool stacked, bool may_cut) {
        if (r.width() <= 0 || r.height() <= 0) return;
        const TDataSkinBorder& e = skin.borders[static_cast<std::size_t>(which)];
        // Opaque parts, parts too thin to cut and parts without an image go in as whole
        // rectangles, so the window keeps its full shape there.
        if (e.trans != 1 || !may_cut || e.image.empty()) {
            out.push_back(r);
            return;
        }
        const int n = active || e.frame_count < 2 ? 1 : 2;
        const rgb_image shape = BuildNineGrid({0, 0, r.width(), r.height()}, e.image, e.margins, stacked, e.tile != 1,
                                              std::max(1, e.frame_count), n);
        const auto rows = BitmapToRegion(shape, r.left, r.top, 0, 0, 0);
        out.insert(out.end(), rows.begin(), rows.end());
    };
    // The side parts run the full height and own the corners; bottom and top fit between them, so
    // the pieces do not overlap.
    part(border_left, {0, 0, f.left, height}, false, height > 1);
    part(border_right, {width - f.right, 0, width, height}, false, height > 1);
    part(border_bottom, {f.left, height - f.bottom, width - f.right, height}, true, f.bottom >= 2);
    part(border_top, {f.left, 0, width - f.right, f.caption}, true, f.caption > 1);
    return out;
}

// ---------------------------------------------------------------- spin buttons and status bars

int up_down_state(bool enabled, bool under_cursor, bool pressed, bool hot) {
    if (!enabled) return 3;
    if (!under_cursor) return 1;
    // Pressed is tested before hot, so a half that is both shows as pressed.
    if (pressed) return 2;
    return hot ? 4 : 1;
}

int up_down_frame(int button, int state, bool horizontal) {
    // Each button owns four consecutive frames, and the clamp keeps a state from reaching into its
    // neighbour's. Button 1 pressed in a vertical control gives 2 + 4 = 6; button 3 hot in a
    // horizontal one gives 4 + 4 = 8.
    return std::clamp(state, 1, 4) + 4 * (button - (horizontal ? 2 : 0));
}

int status_edge_frame(panel_bevel bevel) {
    switch (bevel) {
        case panel_bevel::lowered: return 1;
        case panel_bevel::raised: return 2;
        case panel_bevel::none: return 3;
    }
    return 1;
}

// ---------------------------------------------------------------- classification

classification ClassifyControl(const control_facts& c, std::uint32_t flags, int disable_tag, bool tabs) {
    using cc = control_class;
    using pk = painter_kind;
    const auto has = [flags](int element) { return (flags & skin_bit(element)) != 0; };
    // Comes before the parent and already-skinned tests, so a group box with the disable tag
    // reports children_tagged even when those would return an empty result.
    if (c.tag == disable_tag) {
        classification r;
        r.children_tagged = c.cls == cc::group_box;
        return r;
    }
    if (!c.has_parent || c.already_skinned) return {};
    switch (c.cls) {
        case cc::tab_control:
            // When the flag or the tabs are missing, control goes on to the second switch, which
            // has no case for the tab classes, so the painter stays none.
            if (tabs && has(xcTab)) return {pk::tab};
            break;
        case cc::page_control:
            if (tabs && has(xcTab)) return {pk::tab};
            break;
        case cc::page_control_buttons:
            if (tabs && has(xcTab)) return {pk::tab_buttons};
            break;
        case cc::tab_sheet:
            if (tabs && has(xcTab)) return {pk::tab_sheet};
            break;
        default: break;
    }
    switch (c.cls) {
        case cc::check_box: if (has(xcCheckBox)) return {pk::check_box}; break;
        case cc::up_down: if (has(xcSpin)) return {pk::up_down}; break;
        case cc::group_box: if (has(xcPanel)) return {pk::group_box, false, true}; break;
        case cc::radio_button: if (has(xcRadioButton)) return {pk::radio_button}; break;
        case cc::status_bar: if (has(xcStatusBar)) return {pk::status_bar}; break;
        case cc::progress_bar: if (has(xcProgress)) return {pk::progress}; break;
        case cc::scroll_bar: if (has(xcScrollbar)) return {pk::scroll_control}; break;
        case cc::combo_box: if (has(xcCombo)) return {pk::combo_box}; break;
        case cc::date_time_updown: if (has(xcEdit)) return {pk::edit}; break;
        case cc::date_time_picker: if (has(xcEdit)) return {pk::date_time}; break;
        case cc::rich_edit: if (has(xcScrollbar)) return {pk::scroll_bar}; break;
        // A bit button is a button, but without its own flag nothing paints it.
        case cc::bit_button: return has(xcBitBtn) ? classification{pk::bit_button} : classification{};
        case cc::speed_button: if (has(xcSpeedButton)) return {pk::speed_button}; break;
        case cc::panel: if (has(xcPanel)) return {pk::box, true, true}; break;
        case cc::check_list_box: if (has(xcScrollbar)) return {pk::check_list}; break;
        case cc::memo:
        case cc::grid:
        case cc::scrolling: if (has(xcScrollbar)) return {pk::scroll_bar}; break;
        case cc::button: if (has(xcButton)) return {pk::button}; break;
        case cc::edit: if (has(xcEdit)) return {pk::edit}; break;
        // The one class here that gets a painter without asking for a flag; like a panel it is
        // recoloured and its children are classified too.
        case cc::embedded_form: return {pk::box, true, true};
        // Classes the built-in chain names between its rules.
        case cc::track_bar: if (has(xcTrackBar)) return {pk::track_bar}; break;
        case cc::header: if (has(xcPanel)) return {pk::header}; break;
        default: break;
    }
    return {};
}

}  // namespace luvaro
