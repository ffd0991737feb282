#pragma once
// Geometry of skinned windows and controls: where a button puts its glyph and
// caption, where a scroll bar's thumb lies and which part a point hits, how
// much a progress bar fills, the frame sizes, client rectangle and hit areas
// of a skinned frame, where caption buttons go and when they show, and which
// painter a control gets. Pure functions: the painters in skin/ui call them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "skin/img_util.h"
#include "skin/skin_source.h"

namespace luvaro {

// a * b / c rounded half away from zero; c = 0 gives -1 (callers never pass it).
int MulDiv(int a, int b, int c);

// ---------------------------------------------------------------- glyph and caption

enum class glyph_layout { left, right, top, bottom };

struct glyph_text_place {
    int glyph_x = 0, glyph_y = 0;
    int text_x = 0, text_y = 0;
    int margin = 0, spacing = 0;  // as used
    bool text_right = false;      // DT_RIGHT
    bool text_centre = false;     // DT_CENTER
};

// Margin and spacing of -1 are automatic; centred (Alignment taCenter) forces
// an automatic margin. Text sizes are the measured caption box.
glyph_text_place LayoutGlyphAndText(int client_w, int client_h, int glyph_w, int glyph_h, int text_w, int text_h,
                                    int margin, int spacing, glyph_layout layout, bool centred = false);

// ---------------------------------------------------------------- scroll bars

enum scroll_part : int {
    sp_none = -1, sp_first_arrow = 0, sp_second_arrow = 1, sp_track_before = 2, sp_track_after = 3, sp_thumb = 5
};

struct scroll_thumb {
    int start = 0, end = 0;  // along the axis, from the bar's start
};

// The thumb of a bar length long with arrows arrow long, for a range min..max,
// a page (0: none) and a position. An empty or reversed range and a position
// outside it never divide or leave the track.
scroll_thumb scroll_thumb_of(int length, int arrow, int min, int max, int page, int pos);
scroll_part HitTestPart(int along, int arrow, scroll_thumb thumb, int length);
// The thumb dragged by delta from where it started at the button-down.
scroll_thumb DragThumb(scroll_thumb at_down, int delta, int arrow, int length);

// ---------------------------------------------------------------- progress

// The filled width of a progress bar width wide. Style 0 and style 1 both
// count from the lower limit; an empty range fills nothing.
int progress_fill(int width, int low, int high, int pos);

// ---------------------------------------------------------------- check and radio cells

// The frame of a check strip of count frames (4 or 12): unchecked 1, checked
// 2, disabled adds 2, grayed 4; a 12-frame strip has rows of four per state.
int check_box_frame(int count, bool checked, bool grayed, bool disabled);
// The frame of a radio strip of count frames (4 or 8).
int radio_button_frame(int count, bool checked, bool disabled);

// ---------------------------------------------------------------- frames

struct frame_sizes {
    int caption = 0, left = 0, right = 0, bottom = 0, menu_bar = 0;
};

// From the border elements (height or width of one frame); border kind 2 has
// no frame at all.
frame_sizes ComputeFrame(const skin_data& skin, int border_kind, int menu_bar_height);
skin_rect client_rect_of(const frame_sizes& f, int width, int height);

enum class frame_hit { client, caption, menu, left, right, top, bottom, top_left, top_right, bottom_left, bottom_right };
// The part of a skinned frame width by height at (x, y) (window coordinates).
// The borders and the top three pixels of the caption size the window; a
// border narrower than grip still gives grip pixels to grab.
frame_hit frame_hit_test(const frame_sizes& f, int width, int height, int x, int y, int grip = 4, bool sizable = true);

// ---------------------------------------------------------------- caption buttons

struct caption_window_state {
    bool maximized = false, active = true, minimize_box = true, maximize_box = true, system_menu = true,
         context_help = false, dialog = false, mdi_child_maximized_with_menu = false;
    int border_kind = 0;
};

// Visibility of a caption button by its two codes (codes 1000..2000 ask the
// window: asked gives its answer).
bool caption_button_visible(int visibility, int visibility1, const caption_window_state& w, bool asked = false);

struct caption_place_input {
    int window_width = 0;
    skin_rect text_rect;  // the caption text rectangle
    frame_sizes frame;
    int menu_bar_left_margin = 0;  // 0 without a menu bar element
};

// The rectangle of a button of width w and height h; an unknown Align keeps previous.
skin_rect caption_button_rect(const TDataSkinSysButton& b, int w, int h, const caption_place_input& in,
                              skin_rect previous);
// Largest Xcoord of the visible right-aligned buttons.
int caption_button_extent(const skin_data& skin, const caption_window_state& w);

// ---------------------------------------------------------------- menus

// Where an item of a skinned popup menu puts its glyph (check mark or
// image), its caption and its shortcut text, in the item's coordinates.
struct menu_item_place {
    skin_rect glyph;         // glyph_size square
    skin_rect text;          // the caption's box; the shortcut ends shortcut_right
    int shortcut_right = 0;
};
// left_margin: the MenuItem element's left margin (0 without the element).
menu_item_place menu_item_layout(skin_rect item, int left_margin, int glyph_size);
// The glyph square: 16, or the width of the menu's images; a checked item at least 16.
int menu_glyph_size(int image_width, bool checked);
// What a skinned menu adds to an item's measured width: the element's left
// margin and room for the glyph (35 without images, 10 in a menu-bar menu
// and 12 in a popup menu with images).
int menu_item_extra_width(int left_margin, bool has_images, bool from_menu_bar);
// The rows of a MenuItem frame a separator item of item_height takes: its
// last item_height rows when the item is lower than the bitmap, else all.
struct row_span {
    int top = 0, bottom = 0;
    bool operator==(const row_span&) const = default;
};
row_span separator_rows(int bitmap_height, int item_height);

// ---------------------------------------------------------------- caption hints and system menu

// The hint of a caption button by its action ("Close", "Maximize",
// "Minimize", "Restore"); empty for actions without one.
std::string caption_hint_text(int action);
// Whether the hint shows after counter_ms of hovering: from twice the hint
// pause until the hide pause has passed after that.
bool caption_hint_shown(int counter_ms, int hint_pause_ms, int hint_hide_pause_ms);
inline constexpr int caption_hint_pause_ms = 500, caption_hint_hide_pause_ms = 2500, caption_hover_tick_ms = 250;

struct system_menu_item {
    std::string caption;   // "-" for the separator
    int tag = 0;           // 0 restore, 1 maximize, 2 minimize, 100 separator, 3 close
    bool enabled = true;
    std::string shortcut;  // "ALT+F4" for close
    bool operator==(const system_menu_item&) const = default;
};
// The skinned system menu of a window: restore, maximize (with a maximize
// box), minimize (with a minimize box), a separator and close; restore only
// while the window is not normal, maximize while not maximized, minimize
// while not minimized.
std::vector<system_menu_item> system_menu_items(const caption_window_state& w, bool minimized);
// Two clicks on the system icon within the double-click time close the window.
bool system_icon_double_click(std::int64_t previous_click_ms, std::int64_t now_ms, int double_click_ms);

// ---------------------------------------------------------------- dialogs

// A dialog too narrow for its caption text (text_shift + text width +
// text_right_clip) is widened to that and its controls move right by half
// the difference.
struct dialog_widening {
    int width = 0, shift = 0;
    bool operator==(const dialog_widening&) const = default;
};
dialog_widening widen_dialog_for_caption(int width, int text_width, int text_shift, int text_right_clip);

// ---------------------------------------------------------------- window shape

// The window's shape under a skinned frame width by height, as rectangles in
// window coordinates: the whole window when no border is transparent;
// otherwise the client rectangle and each border part, a transparent one
// (Trans 1) without its key-coloured pixels. Active picks frame 1 of the
// border images, inactive frame 2 when they have two.
std::vector<skin_rect> frame_region(const skin_data& skin, const frame_sizes& f, int width, int height,
                                    int border_kind, bool active);
// Whether frame_region cuts anything away for this skin.
bool frame_has_transparency(const skin_data& skin);

// ---------------------------------------------------------------- spin buttons and status bars

// The state of one half of an up-down control: 1 normal, 2 pressed, 3
// disabled, 4 hot; only the half under the cursor shows pressed or hot.
int up_down_state(bool enabled, bool under_cursor, bool pressed, bool hot);
// The frame of an up-down strip of eight: buttons 0 (up) and 1 (down) of a
// vertical control, 2 (left) and 3 (right) of a horizontal one.
int up_down_frame(int button, int state, bool horizontal);
enum class panel_bevel { lowered, raised, none };
// StatusBarEdges frame: lowered 1, raised 2, none 3.
int status_edge_frame(panel_bevel bevel);

// ---------------------------------------------------------------- classification

enum class control_class {
    tab_control, page_control, page_control_buttons, tab_sheet, check_box, radio_button, up_down, group_box,
    status_bar, progress_bar, scroll_bar, combo_box, date_time_picker, date_time_updown, rich_edit, bit_button,
    speed_button, panel, check_list_box, memo, grid, scrolling, button, edit, embedded_form, track_bar, header,
    other
};

enum class painter_kind {
    none, tab, tab_buttons, tab_sheet, check_box, radio_button, up_down, group_box, status_bar, progress, scroll_control,
    combo_box, edit, date_time, scroll_bar, bit_button, speed_button, box, check_list, button, track_bar, header
};

struct control_facts {
    control_class cls = control_class::other;
    int tag = 0;
    bool has_parent = true;
    bool already_skinned = false;
};

struct classification {
    painter_kind painter = painter_kind::none;
    bool recolour = false;        // the control takes the skin's form colour
    bool skin_children = false;   // its children are classified too
    bool children_tagged = false; // a group with the disable tag passes it on
    bool operator==(const classification&) const = default;
};

// The painter a control gets, the first matching rule winning. Tabs: whether
// the skin has a Tabs element.
classification ClassifyControl(const control_facts& c, std::uint32_t skin_controls, int disable_tag, bool skin_has_tabs);

}  // namespace luvaro
