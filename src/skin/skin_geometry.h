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
