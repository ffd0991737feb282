/*
 * Turns skin packages into the elements, colours and pictures a skin is drawn from, and asks the
 * shared skin_manager to show them. TSkinSource gets packed bytes from a file or a shelf item;
 * load_packed and LoadSkin unpack them, description_reader turns the .ini member into a new
 * skin_data, and ApplySkin then requests the refresh. A package that cannot be read leaves the
 * bytes and elements held before in place. The shelf functions fill a named collection from a
 * folder, keeping an entry with its reason for a file that could not be read.
 */
#include "skin/skin_source.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "skin/quick_ini.h"
#include "skin/skin_globals.h"
#include "skin/skin_package.h"

namespace luvaro {

// ---------------------------------------------------------------- colours

skin_colour ParseColour(std::string_view text) {
    // Any character that is not a digit separates numbers, so "10,20,30" and "10 20 30" give the
    // same colour. Blank text gives 0.
    text = skin_trim(text);
    if (text.empty()) return 0;
    int parts[3] = {0, 0, 0};
    int stored = 0;
    int run = 0;
    bool in_run = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Reducing at each digit keeps run small and gives the same result as reducing the
            // whole number: "300" goes 3, 30, 300 mod 256 = 44.
            run = (run * 10 + (c - '0')) % 256;
            in_run = true;
        } else if (in_run) {
            // Numbers after the third are counted but not kept, so stored also tells the last step
            // whether the third is still open.
            if (stored < 3) parts[stored] = run;
            ++stored;
            run = 0;
            in_run = false;
        }
    }
    // In "10,20,30" nothing follows the 30, so the loop never closes that run; it is stored here.
    if (in_run && stored == 2) parts[2] = run;
    return make_colour(parts[0], parts[1], parts[2]);
}

skin_colour ColourValue(std::string_view text, skin_colour def) {
    // The default stands in only for blank text. Text without digits is still parsed and gives
    // 0,0,0.
    return skin_trim(text).empty() ? def : ParseColour(text);
}

// Pictures for a skin that brings no track of its own. The name is compared exactly, in capitals;
// another name gives an empty image.
rgb_image builtin_skin_bitmap(std::string_view name) {
    constexpr std::uint32_t S = 0xFFC0C0C0u, G = 0xFF808080u, W = 0xFFFFFFFFu;
    if (name == "TRACK") {
        rgb_image img(16, 4, W);
        // Row 0 is light grey in columns 0 and 1, dark grey in 2 to 13 and white in 14 and 15. The
        // rows below get only their first two columns; the rest keeps the white fill.
        for (int x = 0; x < 16; ++x) img.set_pixel(x, 0, x < 2 ? S : (x < 14 ? G : W));
        img.set_pixel(0, 1, S);
        img.set_pixel(1, 1, S);
        img.set_pixel(0, 2, G);
        img.set_pixel(1, 2, S);
        img.set_pixel(0, 3, S);
        img.set_pixel(1, 3, S);
        return img;
    }
    if (name == "TRACKVERT") {
        rgb_image img(4, 16, W);
        const std::uint32_t row0[4] = {S, S, G, S};
        for (int x = 0; x < 4; ++x) {
            img.set_pixel(x, 0, row0[x]);
            img.set_pixel(x, 1, S);
        }
        // Rows 2 to 13 get one dark pixel at the left edge; rows 14 and 15 stay white.
        for (int y = 2; y < 14; ++y) img.set_pixel(0, y, G);
        return img;
    }
    return {};
}

// ---------------------------------------------------------------- elements

skin_data::skin_data() {
    // This order fixes the index of each border: element() and read_borders rely on 0 to 3 being
    // left, right, top and bottom.
    const char* names[4] = {"Left", "Right", "Top", "Bottom"};
    for (int i = 0; i < 4; ++i) borders[static_cast<std::size_t>(i)].name = names[i];
    title.name = "Title";
    Buttons.name = "Buttons";
    custom_colours.fill(skin_white);
}

// Finds an element by its section name in any letter case, so the table's names must be written in
// lower case. Null means either an unknown name or an element this skin does not have; the
// borders, title and buttons are always there. The pointer leads into this object, so it must not
// be kept across the load of another skin, which replaces the elements.
const TDataSkinObject* skin_data::element(std::string_view section) const {
    const std::string s = ascii_lower(section);
    // Brings the different element types down to their common base and turns an empty slot into
    // null.
    auto opt = [](const auto& o) -> const TDataSkinObject* { return o ? &*o : nullptr; };
    const std::pair<const char*, const TDataSkinObject*> table[] = {
        {"left", &borders[0]},
        {"right", &borders[1]},
        {"top", &borders[2]},
        {"bottom", &borders[3]},
        {"title", &title},
        {"buttons", &Buttons},
        {"progress", opt(Progress)},
        {"progress.chunk", opt(Progress_Chunk)},
        {"menubar", opt(MenuBar)},
        {"groupboxedge", opt(GroupBoxEdge)},
        {"groupbox", opt(GroupBox)},
        {"tabs", opt(Tabs)},
        {"statusbaredges", opt(StatusBarEdges)},
        {"tab.pane", opt(Tab_Pane)},
        {"toolbars", opt(ToolBars)},
        {"combobutton", opt(ComboButton)},
        {"sunkedge", opt(SunkEdge)},
        {"extraimages", opt(ExtraImages)},
        {"headerbar", opt(Headerbar)},
        {"menuitem", opt(MenuItem)},
        {"menubackground", opt(MenuBackground)},
        {"scrollbar", opt(Scrollbar)},
        {"horzscroll", opt(HorzScroll)},
        {"vertscroll", opt(VertScroll)},
        {"horzscrollthumb", opt(HorzScrollThumb)},
        {"vertscrollthumb", opt(VertScrollThumb)},
        {"trackbar.thumbhorz", opt(Trackbar_ThumbHorz)},
        {"trackbar.thumbvert", opt(Trackbar_ThumbVert)},
        {"trackbar.thumbleft", opt(Trackbar_ThumbLeft)},
        {"trackbar.thumbright", opt(Trackbar_ThumbRight)},
        {"trackbar.thumbup", opt(Trackbar_ThumbUp)},
        {"trackbar.thumbdown", opt(Trackbar_ThumbDown)},
        {"updown.horz", opt(UpDown_Horz)},
        {"updown.vert", opt(UpDown_Vert)},
        {"track", opt(Track)},
        {"trackvert", opt(TRACKVERT)},
        {"toolbar", opt(Toolbar)},
        {"comboxarrow", opt(ComboxArrow)},
    };
    for (const auto& [name, e] : table)
        if (s == name) return e;
    return nullptr;
}

namespace {

// The width of a scroll bar's arrow button on the desktop; the combo images
// leave room for it.
constexpr int scroll_arrow_width = 17;

// Builds one skin_data from one description. The description and the package reader are held by
// reference and must outlive it. The pixel budget is spent while read() runs, so a new object is
// needed for each skin to start with the full amount.
class description_reader {
public:
    description_reader(const TQuickIni& ini, const TSkinReader& reader) : ini_(ini), reader_(reader) {}

    // The order of the steps matters: colours come before the elements that fall back on them,
    // frame counts before the pictures composed from frames, and the combo images before the arrow
    // cut out of them. Pictures are also charged to the budget in this order, so when it runs
    // short the later ones stay empty.
    skin_data read(const skin_data& previous) {
        skin_data d;
        // Built once and kept from skin to skin.
        d.ComboxArrow = previous.ComboxArrow;
        // Both the extra colours and the caption buttons are found by walking this list, so it
        // must be filled first.
        sections_ = ini_.ReadSections();
        read_borders(d);
        // Must run before any element is read: read_colour_keys uses the button text colour as its
        // default.
        read_colours(d);
        read_caption_buttons(d);
        read_buttons(d);
        read_title(d);

        d.Progress = read_progress("Progress");
        d.Progress_Chunk = read_image_element("Progress.Chunk", d);
        read_menu_bar(d);
        d.GroupBoxEdge = read_image_element("GroupBoxEdge", d);
        d.GroupBox = read_box_label("GroupBox", d);
        d.Tabs = read_bordered("Tabs", "Border", d);
        d.StatusBarEdges = read_image_element("StatusBarEdges", d);
        d.Tab_Pane = read_image_element("Tab.Pane", d);
        // The margins are only ever lowered: a width of 7 becomes 4, a width of 2 stays.
        if (d.Tab_Pane) {
            skin_margins& m = d.Tab_Pane->margins;
            m.left = std::min(m.left, 4);
            m.top = std::min(m.top, 4);
            m.right = std::min(m.right, 4);
            m.bottom = std::min(m.bottom, 4);
        }
        d.ToolBars = read_image_element("ToolBars", d);
        d.ComboButton = read_bordered("ComboButton", "****", d);
        d.SunkEdge = read_image_element("SunkEdge", d);
        // The mirrored copy has to be taken now, while image is still the skin's own picture;
        // build_combo_images replaces it with a composed strip further down.
        if (d.ComboButton && !d.ComboButton->image.empty()) {
            d.ComboButton->image2 = d.ComboButton->image;
            MirrorBitmap(d.ComboButton->image2);
        }

        d.ExtraImages = read_image_element("ExtraImages", d);
        d.Headerbar = read_image_element("Headerbar", d);
        d.MenuItem = read_image_element("MenuItem", d);
        d.MenuBackground = read_image_element("MenuBackground", d);
        d.Scrollbar = read_image_element("Scrollbar", d);
        d.HorzScroll = read_image_element("HorzScroll", d);
        d.VertScroll = read_image_element("VertScroll", d);
        d.HorzScrollThumb = read_image_element("HorzScrollThumb", d);
        d.VertScrollThumb = read_image_element("VertScrollThumb", d);
        d.Trackbar_ThumbHorz = read_image_element("Trackbar.ThumbHorz", d);
        d.Trackbar_ThumbVert = read_image_element("Trackbar.ThumbVert", d);
        d.Trackbar_ThumbLeft = read_image_element("Trackbar.ThumbLeft", d);
        d.Trackbar_ThumbRight = read_image_element("Trackbar.ThumbRight", d);
        d.Trackbar_ThumbUp = read_image_element("Trackbar.ThumbUp", d);
        d.Trackbar_ThumbDown = read_image_element("Trackbar.ThumbDown", d);
        d.UpDown_Horz = read_bordered("UpDown.Horz", "GlyphImage", d);
        d.UpDown_Vert = read_bordered("UpDown.Vert", "GlyphImage", d);
        d.Track = read_image_element("Track", d);
        // The built-in picture is used only when the section names no image. A section whose
        // picture cannot be loaded still counts as present and keeps an empty image.
        if (!d.Track) d.Track = builtin_element("TRACK");
        d.TRACKVERT = read_image_element("TRACKVERT", d);
        if (!d.TRACKVERT) d.TRACKVERT = builtin_element("TRACKVERT");

        // build_combo_images takes its number of frames from the counts set here, and
        // build_combo_arrow looks for the style that build_combo_images sets, so these calls
        // cannot change places.
        set_frame_counts(d);
        build_combo_images(d);
        build_combo_arrow(d);
        build_toolbar(d);
        d.colours[sc_title_sample] = sample_title_colour(d);
        return d;
    }

private:
    std::string str(std::string_view section, std::string_view key, std::string_view def = "") const {
        return ini_.ReadString(section, key, def);
    }
    std::int32_t num(std::string_view section, std::string_view key, std::int32_t def) const {
        return ini_.ReadInteger(section, key, def);
    }

    // The four edge widths of an element's section, 0 where not given.
    skin_margins edge_widths(std::string_view section) const {
        // The order is left, top, right, bottom, as in the other margin lists of this class.
        return {num(section, "LeftWidth", 0), num(section, "TopHeight", 0), num(section, "RightWidth", 0),
                num(section, "BottomHeight", 0)};
    }

    // The member named by the file-name part of value, when that ends in
    // exactly ".bmp"; a missing or undecodable member gives an empty image.
    rgb_image load_image(std::string_view value) const {
        // Folders in the value are ignored, with either slash: "images\Left.bmp" looks for
        // "Left.bmp", and GetFile lowers the letters. The extension is compared as written, so
        // "Left.BMP" gives an empty image.
        const auto slash = value.find_last_of("\\/");
        const std::string_view name = slash == std::string_view::npos ? value : value.substr(slash + 1);
        const auto dot = name.rfind('.');
        if (name.empty() || dot == std::string_view::npos || name.substr(dot) != ".bmp") return {};
        const std::string bytes = reader_.GetFile(name);
        if (bytes.empty()) return {};
        // A small bitmap file can declare a huge picture: the pictures of one
        // skin share a budget, judged from their headers before decoding.
        const auto size = bmp_header_size(bytes);
        if (!size) return {};
        // The declared height may be negative, so its absolute value counts, and 64 bits keep the
        // product from overflowing. The full budget is 16 * 1048576 = 16777216 pixels: one picture
        // of 4096 by 4096 uses it up.
        const std::int64_t pixels = std::int64_t{size->width} * std::abs(std::int64_t{size->height});
        if (pixels > pixel_budget_) return {};
        try {
            rgb_image img = decode_bmp(bytes);
            // Charged only after decoding has succeeded, so a picture that fails takes nothing
            // from the others.
            pixel_budget_ -= std::int64_t{img.width} * img.height;
            return img;
        } catch (const error&) {
            return {};
        }
    }

    // The borders always exist, so missing keys just give defaults and an empty image. The keys
    // are the border's name plus a suffix, such as "LeftFrame" or "TopTrans".
    void read_borders(skin_data& d) const {
        const char* names[4] = {"Left", "Right", "Top", "Bottom"};
        for (int i = 0; i < 4; ++i) {
            const std::string n = names[i];
            TDataSkinBorder& b = d.borders[static_cast<std::size_t>(i)];
            const std::int32_t first = num("Personality", n + "TopHeight", 0);
            const std::int32_t second = num("Personality", n + "BotHeight", 0);
            // The same two keys mean different edges: top and bottom for the side borders, left
            // and right for the top and bottom ones. TopTopHeight=30 with TopBotHeight=40 gives
            // the margins 30, 0, 40, 0.
            if (i < 2)
                b.margins = {0, first, 0, second};
            else
                b.margins = {first, 0, second, 0};
            b.frame_count = num("Personality", n + "Frame", 1);
            // Values above 1 count as 1 here, whereas the Tile key of the other elements turns
            // them into 0 in read_common.
            b.tile = std::min(num("Personality", n + "Stretch", 1), 1);
            b.trans = num("Personality", n + "Trans", 1);
            b.image = load_image(str("Personality", n));
        }
    }

    void read_colour(skin_data& d, int index, std::string_view key, skin_colour def) const {
        const std::string v = str("Colours", key);
        const auto i = static_cast<std::size_t>(index);
        // Once the default is filled in, the colour alone no longer tells whether the skin chose
        // it, so that is noted separately.
        d.given[i] = !v.empty();
        d.colours[i] = v.empty() ? def : ParseColour(v);
    }

    void read_colours(skin_data& d) const {
        read_colour(d, sc_window_text, "WindowText", system_colour(sys_window_text));
        read_colour(d, sc_button_face, "ButtonFace", system_colour(sys_button_face));
        read_colour(d, sc_scrollbar, "Scrollbar", system_colour(sys_scrollbar));
        read_colour(d, sc_hilight_text, "HilightText", system_colour(sys_highlight_text));
        read_colour(d, sc_hilight, "Hilight", system_colour(sys_highlight));
        // Falls back on the skin's own button face, not on a system colour, so it has to follow
        // the ButtonFace line.
        read_colour(d, sc_menubar, "Menubar", d.colours[sc_button_face]);
        read_colour(d, sc_menu, "Menu", system_colour(sys_menu));
        read_colour(d, sc_menu_text, "MenuText", system_colour(sys_menu_text));
        read_colour(d, sc_button_text, "ButtonText", system_colour(sys_button_text));
        read_colour(d, sc_button_hilight, "ButtonHilight", system_colour(sys_button_highlight));
        read_colour(d, sc_button_light, "Buttonlight", system_colour(sys_button_highlight));
        read_colour(d, sc_button_shadow, "ButtonShadow", system_colour(sys_button_shadow));
        read_colour(d, sc_button_dk_shadow, "ButtonDkShadow", system_colour(sys_3d_dark_shadow));
        read_colour(d, sc_menubar_text, "MenuBarText", system_colour(sys_menu_text));
        read_colour(d, sc_title_text_active, "TitleTextActive", system_colour(sys_caption_text));
        read_colour(d, sc_title_text_no_active, "TitleTextNoActive", system_colour(sys_inactive_caption_text));
        for (const std::string& s : sections_) {
            const std::string upper = upper_case(s);
            // Sections such as "Colour1" each add one colour, in the order of the description;
            // "Colours" itself is the main table read above.
            if (upper.starts_with("COLOUR") && upper != "COLOURS")
                d.extra_colours.push_back(ColourValue(str(s, "color"), system_colour(sys_window_text)));
        }
        for (int i = 0; i < 10; ++i)
            d.custom_colours[static_cast<std::size_t>(i)] =
                ColourValue(str("Customcolors", "Color" + std::to_string(i)), skin_white);
    }

    static std::string upper_case(std::string_view s) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return out;
    }

    // The first three keys are plain numbers with -1 for "not given". The three ending in 2 are
    // colour texts that fall back on the button text colour, so d.colours must be filled already.
    void read_colour_keys(TDataSkinObject& e, std::string_view section, const skin_data& d) const {
        const skin_colour text = d.colours[sc_button_text];
        e.normal_colour = num(section, "NormalColour", -1);
        e.mouse_over_colour = num(section, "MouseOverColour", -1);
        e.pressed_colour = num(section, "PressedColour", -1);
        e.normal_colour2 = ColourValue(str(section, "NormalColour2"), text);
        e.mouse_over_colour2 = ColourValue(str(section, "MouseOverColour2"), text);
        e.pressed_colour2 = ColourValue(str(section, "PressedColour2"), text);
    }

    // Reads what most elements share and leaves frame_count alone: read_image_element takes it
    // from the section, while the other callers leave it to set_frame_counts.
    void read_common(TDataSkinObject& e, std::string_view section, const std::string& image_key,
                     const skin_data& d) const {
        e.name = std::string(section);
        e.image = load_image(str(section, image_key));
        e.style = num(section, "Style", 0);
        e.margins = edge_widths(section);
        e.trans = num(section, "Trans", 0);
        const std::int32_t tile = num(section, "Tile", 0);
        // Only 1 and values below pass through: 2 becomes 0.
        e.tile = tile > 1 ? 0 : tile;
        read_colour_keys(e, section, d);
    }

    std::optional<TDataSkinObject> read_image_element(std::string_view section, const skin_data& d) const {
        // The Image key decides whether the element exists, not whether its picture can be loaded,
        // so an element that is present may still have an empty image.
        if (str(section, "Image").empty()) return std::nullopt;
        TDataSkinObject e;
        read_common(e, section, "Image", d);
        // set_frame_counts overwrites this for most elements. It lasts for Progress.Chunk, Track
        // and TRACKVERT, and for Headerbar when it is not 0.
        e.frame_count = num(section, "Frame", 0);
        return e;
    }

    // Like read_image_element, but with a second picture under key2. Without that key image2 stays
    // at its default. No frame count is read, since set_frame_counts gives one to each element
    // made here.
    std::optional<TDataSkinBorder> read_bordered(std::string_view section, std::string_view key2,
                                                 const skin_data& d) const {
        if (str(section, "Image").empty()) return std::nullopt;
        TDataSkinBorder e;
        read_common(e, section, "Image", d);
        const std::string second = str(section, key2);
        if (!second.empty()) e.image2 = load_image(second);
        return e;
    }

    std::optional<TDataSkinBorder> read_progress(std::string_view section) const {
        // This section names its picture with Bitmap, not Image, and has no colour keys, so it
        // does not go through read_common.
        if (str(section, "Bitmap").empty()) return std::nullopt;
        TDataSkinBorder e;
        e.name = std::string(section);
        e.image = load_image(str(section, "Bitmap"));
        e.style = num(section, "Style", 0);
        e.margins = edge_widths(section);
        e.trans = num(section, "Trans", 0);
        e.tile = std::min(num(section, "Tile", 0), 1);
        return e;
    }

    std::optional<TDataSkinBoxLabel> read_box_label(std::string_view section, const skin_data& d) const {
        if (str(section, "Image").empty()) return std::nullopt;
        TDataSkinBoxLabel e;
        read_common(e, section, "Image", d);
        e.background_alignment = num(section, "BackgroundAlignment", 0);
        e.background_left_shift = num(section, "BackgroundLeftShift", 0);
        e.background_right_shift = num(section, "BackgroundRightShift", 0);
        return e;
    }

    // Fills the Buttons element that every skin has, so no key decides its presence. The first
    // picture is under Bitmap; check boxes and radio buttons have strips and frame counts of their
    // own.
    void read_buttons(skin_data& d) const {
        TDataSkinButton& b = d.Buttons;
        const char* s = "Buttons";
        b.margins = edge_widths(s);
        b.trans = num(s, "Trans", 0);
        b.image = load_image(str(s, "Bitmap"));
        const std::int32_t tile = num(s, "Tile", 0);
        b.tile = tile > 1 ? 0 : tile;
        b.check_image = load_image(str(s, "CheckButton"));
        b.radio_image = load_image(str(s, "RadioButton"));
        read_colour_keys(b, s, d);
        // A count of 0 means that the skin gave none; set_frame_counts then works it out from the
        // size of the picture.
        b.radio_frame_count = num(s, "RadioButtonFrame", 0);
        b.check_frame_count = num(s, "CheckButtonFrame", 0);
        // The colours already hold the button text colour where the skin gave none, so these flags
        // are the only sign of what it really set.
        b.normal_colour2_given = !str(s, "NormalColour2").empty();
        b.mouse_over_colour2_given = !str(s, "MouseOverColour2").empty();
        b.pressed_colour2_given = !str(s, "PressedColour2").empty();
    }

    // The menu bar has no section of its own: its picture and side margins come from Personality.
    // Without a picture name the element stays absent.
    void read_menu_bar(skin_data& d) const {
        const std::string value = str("Personality", "menuBar");
        if (value.empty()) return;
        TDataSkinObject e;
        e.name = "menuBar";
        e.image = load_image(value);
        e.tile = std::min(num("Personality", "TileMenu", 1), 1);
        e.margins = {num("Personality", "TileLeftMenu", 1), 0, num("Personality", "TileRightMenu", 1), 0};
        d.MenuBar = std::move(e);
    }

    void read_rgb_keys(std::string_view prefix, std::int32_t& target) const {
        const std::string p(prefix);
        const std::int32_t r = num("Personality", p + "R", -1);
        const std::int32_t g = num("Personality", p + "G", -1);
        const std::int32_t b = num("Personality", p + "B", -1);
        // All three parts must be given and not negative, or the target keeps the value it had.
        // Each part wraps at 256, so 300 counts as 44.
        if (r >= 0 && g >= 0 && b >= 0) target = make_colour(r % 256, g % 256, b % 256);
    }

    void read_title(skin_data& d) const {
        TDataSkinTitle& t = d.title;
        const char* s = "Personality";
        t.image = load_image(str(s, "TextBack"));
        // For the title the margins hold text positions: left is the shift to the side, top the
        // vertical shift, right the part clipped off.
        t.margins = {num(s, "TextShift", 0), num(s, "TextShiftVert", 0), num(s, "TextRightClip", 0), 0};
        t.text_alignment = num(s, "TextAlignment", 0);
        t.text_background = num(s, "Textbackground", 0);
        t.txt_back_left = num(s, "TXTBackleft", 0);
        t.txt_back_right = num(s, "TXTBackRight", 0);
        t.font_height = num("Fonts", "FontHeight", 14);
        read_rgb_keys("ActiveText", t.active_text_colour);
        read_rgb_keys("InActiveText", t.inactive_text_colour);
    }

    // Collects the window buttons in two passes, first choosing the sections and then reading
    // them, and ends with three buttons cut from one shared strip. The order of the sections
    // becomes the order of the list.
    void read_caption_buttons(skin_data& d) const {
        std::vector<std::string> kept;
        for (const std::string& s : sections_) {
            const std::string u = upper_case(s);
            if (!u.starts_with("BUTTON") || u == "BUTTON" || u == "BUTTONS" || u == "BUTTON.RADIO" ||
                u == "BUTTON.CHECKBOX")
                continue;
            // With action -1 a section stays only when it states Visibility 0. A missing key reads
            // as -1 here and drops the section; a missing Action reads as 0 and keeps it.
            if (num(s, "Action", 0) == -1 && num(s, "Visibility", -1) != 0) continue;
            kept.push_back(s);
        }
        bool recorded = false;
        std::int32_t rx = 0, ry = 0;
        for (const std::string& s : kept) {
            TDataSkinSysButton b;
            b.name = upper_case(s);
            b.action = num(s, "Action", 0);
            b.align = num(s, "Align", 0);
            b.xcoord = num(s, "Xcoord", 0);
            b.ycoord = num(s, "Ycoord", 0);
            b.visibility = num(s, "Visibility", 0);
            b.visibility1 = num(s, "Visibility1", b.action == -1 ? -1 : 0);
            // A button with action 4 takes over the position of the latest earlier button with
            // action 1 and visibility 2. The effect depends on section order: an action 4 section
            // that comes first keeps its own coordinates.
            if (b.action == 1 && b.visibility == 2) {
                recorded = true;
                rx = b.xcoord;
                ry = b.ycoord;
            } else if (b.action == 4 && recorded) {
                b.xcoord = rx;
                b.ycoord = ry;
            }
            b.combine_op = num(s, "CombineOp", -1);
            b.frame_count = num(s, "frame", 0);
            b.image = load_image(str(s, "ButtonImage"));
            // No count was given, so the picture's shape decides, in whole numbers: 76 by 20
            // compares 760 with 760 and gives 3 frames, 120 by 20 compares 1200 with 760 and gives
            // 6. A negative action gets 6 in any case.
            if (b.frame_count == 0) {
                b.frame_count = 6;
                // A strip at most 3.8 times as wide as high holds three frames.
                if (!b.image.empty()) b.frame_count = b.image.width * 10 <= b.image.height * 38 ? 3 : 6;
                if (b.action < 0) b.frame_count = 6;
                // Cleared only after the count was taken from the picture, and only when the skin
                // stated no count.
                if (b.action == 3 || b.action == 11) b.image = {};
            }
            d.caption_buttons.push_back(std::move(b));
        }
        const rgb_image mdi = load_image(str("MDICONTROLS", "Image"));
        // The strip holds 12 cells, four frames for each of three buttons. At a width of 240 a
        // cell is 20 wide and button 1 copies columns 80 to 159.
        const int w = mdi.width / 12;
        for (int k = 0; k < 3; ++k) {
            TDataSkinSysButton b;
            b.name = "MDI" + std::to_string(k);
            b.action = 7 + k;
            b.align = b.visibility = b.visibility1 = 100;
            b.frame_count = 4;
            // A strip narrower than 12 pixels gives no cells, yet the three buttons are still
            // added, with an empty image. With cells of 20 the x positions are 72, 48 and 24.
            if (w > 0) {
                b.image = rgb_image(4 * w, mdi.height);
                stretch_blit(b.image, {0, 0, 4 * w, mdi.height}, mdi, {4 * k * w, 0, 4 * (k + 1) * w, mdi.height});
                b.xcoord = (w + 4) * (3 - k);
            }
            d.caption_buttons.push_back(std::move(b));
        }
    }

    // Takes its picture from builtin_skin_bitmap, so nothing is charged to the pixel budget, and
    // sets the frame count itself because set_frame_counts does not touch the tracks.
    std::optional<TDataSkinObject> builtin_element(const char* name) const {
        TDataSkinObject e;
        e.name = name;
        e.image = builtin_skin_bitmap(name);
        e.margins = {3, 3, 3, 3};
        e.frame_count = 1;
        return e;
    }

    static int radio_frames(const rgb_image& img, int count) {
        // A count given by the skin wins. Otherwise cells are taken as 13 wide below a height of
        // 16 and as 16 wide from there on, with at least 4 frames: 65 by 13 gives 5, while 32 by
        // 16 would give 2 and is raised to 4.
        if (count != 0) return count;
        return std::max(img.width / (img.height < 16 ? 13 : 16), 4);
    }

    // Gives most elements a fixed number of frames, whatever their section said, so the strips in
    // a skin must be laid out for these numbers. The drawing below divides the pictures by them.
    void set_frame_counts(skin_data& d) const {
        d.title.frame_count = 2;
        if (d.MenuBar) d.MenuBar->frame_count = 2;
        d.Buttons.frame_count = 5;
        d.Buttons.radio_frame_count = radio_frames(d.Buttons.radio_image, d.Buttons.radio_frame_count);
        d.Buttons.check_frame_count = radio_frames(d.Buttons.check_image, d.Buttons.check_frame_count);
        // Progress is one picture when its style is not 0, and two frames otherwise.
        if (d.Progress) d.Progress->frame_count = d.Progress->style != 0 ? 1 : 2;
        // An absent element stays absent. The lambda is generic because the slots hold different
        // element types.
        auto set = [](auto& slot, int n) {
            if (slot) slot->frame_count = n;
        };
        set(d.GroupBoxEdge, 2);
        set(d.GroupBox, 1);
        set(d.Tabs, 5);
        set(d.StatusBarEdges, 3);
        set(d.Tab_Pane, 1);
        set(d.ToolBars, 5);
        set(d.ComboButton, 4);
        set(d.SunkEdge, 4);
        set(d.ExtraImages, 5);
        // Here the skin's own count is respected, and 5 is only the fallback.
        if (d.Headerbar && d.Headerbar->frame_count == 0) d.Headerbar->frame_count = 5;
        set(d.MenuItem, 5);
        set(d.MenuBackground, 1);
        set(d.Scrollbar, 23);
        set(d.HorzScroll, 4);
        set(d.VertScroll, 4);
        set(d.HorzScrollThumb, num("HorzScrollThumb", "FrameCount", 3));
        set(d.VertScrollThumb, num("VertScrollThumb", "FrameCount", 3));
        for (auto* t : {&d.Trackbar_ThumbHorz, &d.Trackbar_ThumbVert, &d.Trackbar_ThumbLeft, &d.Trackbar_ThumbRight,
                        &d.Trackbar_ThumbUp, &d.Trackbar_ThumbDown})
            set(*t, 5);
        set(d.UpDown_Horz, 8);
        set(d.UpDown_Vert, 8);
    }

    // Composes a whole combo box, edge, button and arrow, for each frame, and puts the strip in
    // place of the pictures of ComboButton and, mirrored, SunkEdge. Both elements are needed; if
    // one is missing, the other keeps its own picture.
    void build_combo_images(skin_data& d) const {
        if (!d.SunkEdge || !d.ComboButton) return;
        // 17 + 2 = 19, so in a cell of 50 by 21 the button fills columns 31 to 49. With 4 frames
        // the strip is 200 wide.
        const int b = scroll_arrow_width + 2;
        const int frames = d.SunkEdge->frame_count;
        if (frames < 1) return;
        rgb_image strip(50 * frames, 21, pixel_of(skin_magenta));
        for (int f = 1; f <= frames; ++f) {
            rgb_image work(50, 21, 0xFF000000u);
            DrawNineGrid(work, {0, 0, 50, 21}, d.SunkEdge->image, false, false, d.SunkEdge->trans != 0,
                         d.SunkEdge->frame_count, f, d.SunkEdge->margins);
            // The layers go from back to front: the edge over the whole cell, the button over its
            // right end, then the extra image in the middle of the button.
            DrawNineGrid(work, {50 - b, 0, 50, 21}, d.ComboButton->image, false, false, true,
                         d.ComboButton->frame_count, f, d.ComboButton->margins);
            if (d.ExtraImages)
                DrawFrameCentered(work, {50 - b, 0, 50, 21}, d.ExtraImages->image, true, d.ExtraImages->frame_count, f);
            // The field between edge and button, columns 2 to 29 and rows 2 to 17, is filled with
            // the key colour, so the black and the edge drawn there do not show up in the strip.
            for (int y = 2; y < 18; ++y)
                for (int x = 2; x < 49 - b; ++x) work.set_pixel(x, y, pixel_of(skin_magenta));
            stretch_blit(strip, {50 * (f - 1), 0, 50 * f, 21}, work, {0, 0, 50, 21});
        }
        const skin_margins sunk = d.SunkEdge->margins;
        // Style 2 tells build_combo_arrow that the picture is now the composed strip. The right
        // margin of 19 + 2 = 21 keeps the button from being stretched with the field.
        d.ComboButton->style = 2;
        d.ComboButton->margins = {2, sunk.top, b + 2, sunk.bottom};
        d.ComboButton->image = strip;
        // ComboButton took its copy on the line before, so mirroring the strip here changes only
        // what SunkEdge gets. Its wide margin of 21 therefore lies on the left.
        MirrorBitmap(strip);
        d.SunkEdge->image = std::move(strip);
        d.SunkEdge->margins.left = b + 2;
        d.SunkEdge->margins.right = 2;
    }

    // Renews the arrow picture from what this skin offers. The element was carried over from the
    // previous skin, so where neither case below applies it keeps the picture it had.
    void build_combo_arrow(skin_data& d) const {
        if (!d.ComboxArrow) {
            d.ComboxArrow.emplace();
            d.ComboxArrow->name = "ComboxArrow";
        }
        TDataSkinObject& arrow = *d.ComboxArrow;
        // Without an edge nothing was composed: the combo button's own picture serves as the
        // arrow, its key colour replaced by the button face.
        if (!d.SunkEdge) {
            if (d.ComboButton) {
                arrow.image = d.ComboButton->image;
                ReplaceKeyColor(arrow.image, d.colours[sc_button_face]);
                arrow.frame_count = d.ComboButton->frame_count;
            }
            return;
        }
        // Only a composed strip has the arrow where combo_arrow_strip cuts it out.
        if (!d.ComboButton || d.ComboButton->style != 2) return;
        const int frames = d.SunkEdge->frame_count;
        if (frames < 1) return;
        arrow.image = combo_arrow_strip(d.ComboButton->image, frames);
        arrow.frame_count = frames;
    }

    // Samples one pixel a third across and a third down the first frame of the top border: with 90
    // by 60 and 2 frames that is column 30, row 10. A skin without that picture gives its button
    // face colour.
    static skin_colour sample_title_colour(const skin_data& d) {
        const TDataSkinBorder& top = d.borders[border_top];
        if (top.image.empty()) return d.colours[sc_button_face];
        // A count of 0 or less from the skin would divide by zero or turn the row negative.
        const int frames = std::max(top.frame_count, 1);
        return colour_of_pixel(top.image.pixel(top.image.width / 3, (top.image.height / frames) / 3));
    }

    // Toolbar is not read from the skin but always built, as a gradient of 10 by 40; the skin's
    // own ToolBars section is a different element.
    void build_toolbar(skin_data& d) const {
        const skin_colour c = sample_title_colour(d);
        skin_colour bottom = BlendColors(0x808080, c, 150);
        const skin_colour top = BlendColors(d.colours[sc_button_face], skin_white, 150);
        const int s = ColorSaturation(c);
        // For a strongly coloured title the lower end is blended from that colour and white
        // instead of grey. The weight falls as the saturation rises: 111 gives 2850 / 140 + 50 =
        // 70, and 225 gives 0 + 50 = 50.
        if (s > 110) bottom = BlendColors(c, skin_white, (5625 - 25 * s) / 140 + 50);
        TDataSkinObject t;
        t.name = "Toolbar";
        t.image = rgb_image(10, 40);
        GradientFill(t.image, {0, 0, 10, 40}, top, true, bottom);
        t.frame_count = 1;
        d.Toolbar = std::move(t);
    }

    const TQuickIni& ini_;
    const TSkinReader& reader_;
    std::vector<std::string> sections_;
    // Mutable because load_image spends it from const methods.
    mutable std::int64_t pixel_budget_ = skin_limits::max_pixels;
};

}  // namespace

// Cuts the 17 by 17 arrow out of each cell, 19 pixels before the cell's right end and 2 below its
// top. For a strip of 200 with 4 frames the cuts start at columns 31, 81, 131 and 181.
rgb_image combo_arrow_strip(const rgb_image& combo_button, int frames) {
    // Also guards the division below.
    if (frames < 1) return {};
    const int w = combo_button.width / frames;
    rgb_image out(17 * frames, 17, pixel_of(skin_magenta));
    for (int i = 0; i < frames; ++i) {
        // A cell narrower than the arrow gives its arrow from the image's
        // left edge rather than from before it.
        const int x = std::max((i + 1) * w - 19, 0);
        stretch_blit(out, {17 * i, 0, 17 * (i + 1), 17}, combo_button, {x, 2, x + 17, 19});
    }
    return out;
}

// Each call makes its own reader and so starts with a full pixel budget. From previous only the
// combo box arrow is taken over.
skin_data read_skin_description(const TQuickIni& ini, const TSkinReader& reader, const skin_data& previous) {
    return description_reader(ini, reader).read(previous);
}

// ---------------------------------------------------------------- the store

TSkinCollectionItem& TSkinCollection::Add() {
    // IDs only count up, so the generated name differs from those generated before in this
    // collection.
    TSkinCollectionItem item;
    item.ID = next_id_++;
    item.Name = "SkinItem" + std::to_string(item.ID);
    items_.push_back(std::move(item));
    return items_.back();
}

const TSkinCollectionItem& TSkinCollection::Items(int index) const {
    // An index out of range raises an error here; LoadFromStore tests the range first and returns
    // quietly instead.
    if (index < 0 || index >= Count()) throw range_error("皮肤序号越界");
    return items_[static_cast<std::size_t>(index)];
}

TSkinCollectionItem& TSkinCollection::Items(int index) {
    if (index < 0 || index >= Count()) throw range_error("皮肤序号越界");
    return items_[static_cast<std::size_t>(index)];
}

// Names stay unique, compared with exact letter case. Setting the name an item already has does
// nothing, and on a clash the item keeps its old one.
void TSkinCollection::SetItemName(int index, const std::string& name) {
    TSkinCollectionItem& item = Items(index);
    if (item.Name == name) return;
    for (const TSkinCollectionItem& other : items_)
        if (&other != &item && other.Name == name) throw range_error("The name " + name + " is already used.");
    item.Name = name;
}

void TSkinCollection::Assign(const TSkinCollection& other) {
    // Without this test, assigning a collection to itself would clear the items before they were
    // copied.
    if (&other == this) return;
    items_.clear();
    for (const TSkinCollectionItem& i : other.items_) {
        // Copies get new IDs from this collection, since next_id_ is not set back. The name is
        // written directly, without the clash test of SetItemName.
        TSkinCollectionItem& copy = Add();
        copy.Name = i.Name;
        copy.DataStream = i.DataStream;
        copy.FileName = i.FileName;
        copy.Problem = i.Problem;
    }
}

int load_skin_shelf(TSkinShelf& shelf, const std::string& folder) {
    namespace fs = std::filesystem;
    // The shelf is emptied before the folder is read, so a folder that cannot be opened leaves it
    // empty and returns 0.
    shelf.Store.Clear();
    std::vector<fs::path> files;
    std::error_code ec;
    // Errors come back in ec and end the loop without an exception; files found until then are
    // kept.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() == ".skn") files.push_back(p);
    }
    // Numbers inside names compare by value, so SkinItem10 follows SkinItem9.
    auto key = [](const std::string& s) {
        // Splits a name into runs of digits and of other characters. Marking digits 0 and text 1
        // sorts a number before text at the same place.
        std::vector<std::pair<int, std::string>> parts;
        std::size_t i = 0;
        while (i < s.size()) {
            std::size_t j = i;
            const bool digits = std::isdigit(static_cast<unsigned char>(s[i])) != 0;
            while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) != 0) == digits) ++j;
            std::string part = s.substr(i, j - i);
            // Numbers padded to 20 digits compare as text in the order of their values: 9 becomes
            // nineteen zeros and a 9, which sorts before eighteen zeros and 10.
            if (digits && part.size() < 20) part.insert(0, 20 - part.size(), '0');
            parts.emplace_back(digits ? 0 : 1, part);
            i = j;
        }
        return parts;
    };
    std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
        return key(a.filename().string()) < key(b.filename().string());
    });
    for (const fs::path& p : files) {
        // The item is added before the file is read, so a file that fails still has its place in
        // the list, with the reason in Problem; LoadFromStore shows that reason and does not load
        // the item.
        TSkinCollectionItem& item = shelf.Store.Add();
        item.FileName = p.string();
        try {
            std::optional<std::string> read =
                read_file_at_most(p.string(), static_cast<std::uintmax_t>(skin_limits::max_packed));
            if (read)
                item.DataStream = std::move(*read);
            else
                item.Problem = "文件超过 " + std::to_string(skin_limits::max_packed) + " 字节";
        } catch (const error& e) {
            item.Problem = e.what();
        }
        // If another item already has the file's stem as its name, this one keeps its generated
        // name and loading goes on.
        try {
            shelf.Store.SetItemName(shelf.Store.Count() - 1, p.stem().string());
        } catch (const range_error&) {
        }
    }
    return shelf.Store.Count();
}

// ---------------------------------------------------------------- the component

namespace {

// The reader's message with the file it concerns: "皮肤文件 <file> 已损坏，不能载入：…".
std::string named_skin_message(const std::string& file, const std::string& message) {
    // the notice of an older format is the format's own text
    if (file.empty() || message.find(file) != std::string::npos || message == older_skin_message) return message;
    static const std::string skin_word = "皮肤文件";
    // Puts the file name in after the opening word instead of adding a second opening: for a.skn,
    // "皮肤文件已损坏，不能载入：文件太短" becomes "皮肤文件 a.skn 已损坏，不能载入：文件太短".
    if (message.rfind(skin_word, 0) == 0) return skin_word + " " + file + " " + message.substr(skin_word.size());
    return "皮肤文件 " + file + " 不能载入：" + message;
}

}  // namespace

TSkinSource::TSkinSource() { reset(); }

TSkinSource::~TSkinSource() {
    // The manager holds plain pointers to its registered components, so this one must be taken out
    // before it goes.
    if (skin_manager) skin_manager->UnregisterData(this);
}

// Puts the component back to its starting state. The constructor uses it too, so UnregisterData
// must accept an object that was never registered.
void TSkinSource::reset() {
    if (skin_manager) skin_manager->UnregisterData(this);
    active_ = false;
    // True means that no skin is ready to be shown; SetActive and Loaded then hold back a request
    // to switch on.
    loading_ = true;
    loaded_step_done_ = false;
    loading_after_last_load_ = true;
    loads_ = 0;
    skin_file_.clear();
    packed_.clear();
    // This also drops the combo box arrow that is otherwise handed on from skin to skin.
    data_ = skin_data();
    DisableTag = 99;
    SkinControls = 0;
    for (int e = xcMainMenu; e <= xcFastReport; ++e)
        if (e != xcMenuItem && e != xcFastReport) SkinControls |= skin_bit(e);
    Options = skin_bit(xoPreview) | skin_bit(xoToolbarBK) | skin_bit(xoCaptionButtonHint);
    SkinFormtype = sfMainform;
    MenuUpdate = true;
    MenuMerge = false;
    OnSkinChanged = nullptr;
}

// The start-up step: makes the shared manager if there is none and registers with it. A main form
// then asks for skinning if it is active with a skin loaded; another form type only marks the
// manager as enabled and raises its state.
void TSkinSource::Loaded() {
    if (!skin_manager) skin_manager = std::make_unique<TSkinManager>();
    skin_manager->RegisterData(this);
    loaded_step_done_ = true;
    if (SkinFormtype == sfMainform) {
        if (active_) {
            // Active without a skin cannot be carried out. Clearing the flag lets a later
            // SetActive(true) count as a change; otherwise it would return at its first test.
            if (loading_)
                active_ = false;
            else
                skin_manager->Request(skin_action_all, skin_request_delay_ms);
        }
        // One of two bits is always taken away: menu items when the main menu is skinned, the
        // system menu when it is not.
        if ((SkinControls & skin_bit(xcMainMenu)) != 0)
            SkinControls &= ~skin_bit(xcMenuItem);
        else
            SkinControls &= ~skin_bit(xcSystemMenu);
    } else {
        skin_manager->enabled = true;
        skin_manager->state += 1;
    }
}

// Records the wish first and then passes it on to the manager, as far as the form type allows.
// Form types other than the two tested here only store the flag.
void TSkinSource::SetActive(bool value) {
    if (value == active_) return;
    active_ = value;
    if (SkinFormtype != sfMainform && SkinFormtype != sfOnlyThisForm) return;
    ensure_manager();
    if (SkinFormtype == sfMainform) {
        // Switching on before a skin is loaded is only remembered; the manager's requester stays
        // as it was.
        if (value && loading_) return;
        skin_manager->requester = this;
        if (value) {
            // The request must come before the state is raised: at state 0 the manager carries it
            // out at once, and with state already 1 it would wait for the timer.
            skin_manager->Request(skin_action_all, skin_request_delay_ms);
            skin_manager->state = std::max(skin_manager->state, 1);
        } else {
            skin_manager->Request(skin_action_unskin, skin_request_delay_ms);
        }
        return;
    }
    skin_manager->requester = this;
    if (value && loading_) return;
    skin_manager->Request(value ? skin_action_all : skin_action_unskin, skin_request_delay_ms);
}

// Remembers the name even when nothing can be loaded from it. An empty name or a missing file ends
// quietly; a file that is too large or unreadable brings a notice.
void TSkinSource::SetSkinFile(const std::string& name) {
    loading_ = true;
    skin_file_ = name;
    if (name.empty() || !file_exists(name)) return;
    std::optional<std::string> bytes;
    try {
        bytes = read_file_at_most(name, static_cast<std::uintmax_t>(skin_limits::max_packed));
    } catch (const error&) {
    }
    // A file over the size limit and a read that raised an error both end up here, with the same
    // notice.
    if (!bytes) {
        notify("皮肤文件太大或不能读取，不能载入：" + name);
        return;
    }
    // Must be set before the load, because LoadSkin puts this name into its message.
    loading_file_ = name;
    load_packed(std::move(*bytes));
    ApplySkin();
}

// Loads from the bytes the shelf already holds, without going back to the file. skin_file_ is not
// changed by this.
void TSkinSource::LoadFromStore(const TSkinShelf& store, int index) {
    if (index < 0 || index >= store.Store.Count()) return;
    const TSkinCollectionItem& item = store.Store.Items(index);
    if (!item.Problem.empty()) {
        // the skin shown before stays
        std::string why = item.Problem;
        // The file name goes in front only when the reason does not already contain it.
        if (why.find(item.FileName) == std::string::npos) why = item.FileName + "：" + why;
        notify("皮肤文件不能载入：" + why);
        return;
    }
    loading_ = true;
    loading_file_ = item.FileName;
    // load_packed takes its bytes by value, so the shelf keeps its own and the item can be chosen
    // again.
    load_packed(item.DataStream);
    ApplySkin();
}

bool TSkinSource::load_packed(std::string bytes) {
    // The bytes become the held skin only once they have loaded, so the held
    // skin and the elements never disagree; a skin that fails to load leaves
    // the one before in force, usable as before.
    const bool was_loading = loading_after_last_load_;
    // LoadSkin reads from packed_, so the new bytes are swapped in for the attempt while the old
    // ones wait in bytes; a second swap brings them back after a failure.
    std::swap(packed_, bytes);
    if (LoadSkin()) return true;
    std::swap(packed_, bytes);
    // The callers have set loading_ to true by now, so its earlier value comes from
    // loading_after_last_load_: false once any load has succeeded, true before that.
    loading_ = was_loading;
    return false;
}

// Registers again on every call, so RegisterData gets the same object many times, for instance
// each time SetActive changes the flag.
void TSkinSource::ensure_manager() {
    if (!skin_manager) skin_manager = std::make_unique<TSkinManager>();
    skin_manager->RegisterData(this);
}

// Turns packed_ into elements. Until the package has been read, only loading_ is touched, so after
// a failure data_ still describes the skin before; load_packed relies on that.
bool TSkinSource::LoadSkin() {
    loading_ = true;
    TSkinReader reader;
    std::string message;
    if (!reader.ReadPackage(packed_, message)) {
        notify(named_skin_message(loading_file_, message));
        return false;
    }
    std::string ini_name;
    // The first member with ".ini" in its name is the description. If there is none, the text is
    // empty and the elements get their defaults.
    const std::string text = reader.FindFile(".ini", ini_name);
    TQuickIni ini;
    ini.LoadFromStream(text);
    // data_ is both the previous skin and the target: the new one is built completely before it is
    // assigned.
    data_ = read_skin_description(ini, reader, data_);
    ++loads_;
    loading_ = false;
    loading_after_last_load_ = false;
    return true;
}

// Makes the manager show what is loaded. The first skin of the process goes through Loaded, which
// creates the manager and does the start-up step; later ones only make sure they are registered.
void TSkinSource::ApplySkin() {
    if (!skin_manager)
        Loaded();
    else
        ensure_manager();
    // ReloadForms works on the windows of the requester, so this must be set before it is called.
    skin_manager->requester = this;
    skin_manager->ReloadForms();
    // A refresh is asked for only at state 1, the value SetActive raises the state to when a main
    // form is switched on.
    if (skin_manager->state == 1) skin_manager->Request(skin_action_refresh, skin_request_delay_ms);
}

void TSkinSource::SkinChanged() {
    // The handler is optional, and reset() clears it.
    if (OnSkinChanged) OnSkinChanged(*this);
}

}  // namespace luvaro
