#pragma once
// The skin data model: the skin component TSkinSource (the loaded skin, its
// elements, colour table and caption buttons, and what gets skinned), the
// store of packed skins TSkinShelf, and the loading of a skin description
// into elements.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pictures.h"
#include "skin/img_util.h"
#include "skin/skin_draw.h"

namespace luvaro {

class TQuickIni;
class TSkinReader;

// ---------------------------------------------------------------- elements

struct TDataSkinObject {
    skin_margins margins;  // left width, top height, right width, bottom height
    rgb_image image;
    std::int32_t trans = 0;  // "Trans"
    std::int32_t tile = 0;   // "Tile"; the stretch flag of a border
    std::string name;
    std::int32_t frame_count = 0;
    std::int32_t style = 0;
    std::int32_t normal_colour = -1, mouse_over_colour = -1, pressed_colour = -1;  // colour-table indices
    skin_colour normal_colour2 = 0, mouse_over_colour2 = 0, pressed_colour2 = 0;
};

struct TDataSkinBorder : TDataSkinObject {
    rgb_image image2;
};

struct TDataSkinButton : TDataSkinObject {
    rgb_image check_image;
    rgb_image radio_image;
    std::int32_t radio_frame_count = 0;
    std::int32_t check_frame_count = 0;
    bool normal_colour2_given = false, mouse_over_colour2_given = false, pressed_colour2_given = false;
};

struct TDataSkinSysButton : TDataSkinObject {
    std::int32_t action = 0, align = 0, xcoord = 0, ycoord = 0, combine_op = -1, visibility = 0, visibility1 = 0;
};

struct TDataSkinBoxLabel : TDataSkinObject {
    std::int32_t background_left_shift = 0, background_right_shift = 0, background_alignment = 0;
};

struct TDataSkinTitle : TDataSkinObject {
    std::int32_t text_alignment = 0, text_background = 0, font_height = 14, txt_back_left = 0, txt_back_right = 0;
    std::int32_t active_text_colour = 0x1FFFFFFF, inactive_text_colour = 0x1FFFFFFF;
};

// Colour-table entries.
enum skin_colour_entry : int {
    sc_window_text = 0, sc_title_text_active = 1, sc_title_text_no_active = 2, sc_button_face = 3,
    sc_button_text = 4, sc_button_hilight = 5, sc_button_light = 6, sc_button_shadow = 7, sc_button_dk_shadow = 8,
    sc_hilight_text = 11, sc_hilight = 12, sc_menubar = 13, sc_menubar_text = 14, sc_menu_text = 15, sc_menu = 16,
    sc_title_sample = 17, sc_scrollbar = 18,
};
inline constexpr int skin_colour_table_size = 19;
enum skin_border : int { border_left = 0, border_right = 1, border_top = 2, border_bottom = 3 };

// Everything a skin description gives. A slot without a value had no
// section (or no image) in the description.
struct skin_data {
    std::array<skin_colour, skin_colour_table_size> colours{};
    std::array<bool, skin_colour_table_size> given{};
    std::vector<skin_colour> extra_colours;
    std::array<skin_colour, 10> custom_colours{};
    std::array<TDataSkinBorder, 4> borders;  // Left, Right, Top, Bottom
    TDataSkinTitle title;
    TDataSkinButton Buttons;
    std::vector<TDataSkinSysButton> caption_buttons;
    std::optional<TDataSkinBorder> Progress;
    std::optional<TDataSkinObject> Progress_Chunk, MenuBar, GroupBoxEdge;
    std::optional<TDataSkinBoxLabel> GroupBox;
    std::optional<TDataSkinBorder> Tabs, ComboButton, UpDown_Horz, UpDown_Vert;
    std::optional<TDataSkinObject> StatusBarEdges, Tab_Pane, ToolBars, SunkEdge, ExtraImages, Headerbar, MenuItem,
        MenuBackground, Scrollbar, HorzScroll, VertScroll, HorzScrollThumb, VertScrollThumb, Trackbar_ThumbHorz,
        Trackbar_ThumbVert, Trackbar_ThumbLeft, Trackbar_ThumbRight, Trackbar_ThumbUp, Trackbar_ThumbDown, Track,
        TRACKVERT, Toolbar, ComboxArrow;

    skin_data();
    // The element read from section (as the description names it: "Tabs",
    // "Tab.Pane", "Trackbar.ThumbUp", "menuBar" ...); null when absent.
    const TDataSkinObject* element(std::string_view section) const;
};

// ---------------------------------------------------------------- colours

// Three decimal numbers; see the skin description's rules. Empty text is black.
skin_colour ParseColour(std::string_view text);
skin_colour ColourValue(std::string_view text, skin_colour def);

// The built-in track images ("TRACK" 16 x 4 and "TRACKVERT" 4 x 16).
rgb_image builtin_skin_bitmap(std::string_view name);

// The combo arrow of each of frames cells of a combo-button strip: 17 x 17
// pixels from x = cell end - 19, y = 2 (from x = 0 when that is negative).
rgb_image combo_arrow_strip(const rgb_image& combo_button, int frames);

// Reads the description ini and the bitmaps of reader into fresh skin data;
// previous gives what a new skin keeps of the old one (the combo arrow).
skin_data read_skin_description(const TQuickIni& ini, const TSkinReader& reader, const skin_data& previous);

// ---------------------------------------------------------------- the store

struct TSkinCollectionItem {
    std::string Name;
    std::string DataStream;  // one packed skin file
    std::int32_t ID = 0;
    std::string FileName;  // where it was read, for the messages
    std::string Problem;   // why the file could not be read; empty when it was
    std::string SkinSource() const { return "Load Skin"; }
    std::int32_t DataSize() const { return static_cast<std::int32_t>(DataStream.size()); }
};

class TSkinCollection {
public:
    // A new item named "SkinItem" and its ID.
    TSkinCollectionItem& Add();
    int Count() const { return static_cast<int>(items_.size()); }
    const TSkinCollectionItem& Items(int index) const;
    TSkinCollectionItem& Items(int index);
    // Raises range_error "The name <name> is already used." when another item
    // has exactly that name; the old name stays.
    void SetItemName(int index, const std::string& name);
    void Clear() { items_.clear(); }
    // The items replaced by copies of other's (names and bytes).
    void Assign(const TSkinCollection& other);

private:
    std::vector<TSkinCollectionItem> items_;
    std::int32_t next_id_ = 0;
};

class TSkinShelf {
public:
    TSkinCollection Store;
};

// Fills shelf with the packed skins (*.skn) of folder, in the order of their
// file names with numbers compared by value (SkinItem2 before SkinItem10);
// each item is named after its file. A file that cannot be read (a FIFO, a
// folder, a link to nothing) or is larger than any skin keeps its place with
// the reason in Problem, so that the stored index still names the same skin
// and loading it says what is wrong. Returns the number of items.
int load_skin_shelf(TSkinShelf& shelf, const std::string& folder);

// ---------------------------------------------------------------- the component

enum TSkinControlTypes : int {
    xcMainMenu, xcPopupMenu, xcMenuItem, xcToolbar, xcControlbar, xcCombo, xcCheckBox, xcRadioButton, xcProgress,
    xcScrollbar, xcEdit, xcButton, xcBitBtn, xcSpeedButton, xcSpin, xcPanel, xcGroupBox, xcStatusBar, xcTab,
    xcTrackBar, xcSystemMenu, xcFastReport,
};
enum TSkinOptions : int {
    xoMDIScrollbar, xoMenuMerge, xoTransparent, xoPreview, xoParentBackGround, xoNoFocusRect, xoToolbarBK,
    xoToolbarButton, xoMDIChildBorder, xoMenuBG, xoCaptionButtonHint, xoFormScrollbar,
};
enum TSkinFormType : int { sfMainform, sfOnlyThisForm, sfDialog, sfDLL };

constexpr std::uint32_t skin_bit(int element) { return 1u << element; }

class TSkinSource {
public:
    TSkinSource();
    ~TSkinSource();
    TSkinSource(const TSkinSource&) = delete;
    TSkinSource& operator=(const TSkinSource&) = delete;

    // ---- published properties
    bool Active() const { return active_; }
    void SetActive(bool value);
    std::int32_t DisableTag = 99;
    std::uint32_t SkinControls = 0;  // bits of TSkinControlTypes
    std::uint32_t Options = 0;       // bits of TSkinOptions
    const std::string& SkinFile() const { return skin_file_; }
    // Loads the packed skin file name when it exists and applies it.
    void SetSkinFile(const std::string& name);
    TSkinFormType SkinFormtype = sfMainform;
    bool MenuUpdate = true;
    bool MenuMerge = false;
    std::function<void(TSkinSource&)> OnSkinChanged;

    // ---- operations
    // Loads item index of store and applies it; nothing for an index outside it.
    void LoadFromStore(const TSkinShelf& store, int index);
    // Unpacks the held packed skin and applies its description. A damaged or
    // foreign package shows why and keeps the skin loaded before.
    bool LoadSkin();
    void ApplySkin();
    // The load step: registers with the one skin manager (created on demand).
    void Loaded();
    void SkinChanged();
    // Back to the state at creation (unregistered, nothing loaded).
    void reset();

    // ---- state
    bool loading() const { return loading_; }
    const skin_data& data() const { return data_; }
    const std::string& packed() const { return packed_; }
    // How many descriptions were applied (0 until the first skin is loaded).
    int loads() const { return loads_; }

private:
    bool load_packed(std::string bytes);
    void ensure_manager();

    bool active_ = false;
    bool loading_ = true;
    bool loaded_step_done_ = false;
    bool loading_after_last_load_ = true;  // the loading flag as the last good load left it
    int loads_ = 0;
    std::string skin_file_;
    std::string loading_file_;  // the file load_packed reads, for its message
    std::string packed_;
    skin_data data_;
};

}  // namespace luvaro
