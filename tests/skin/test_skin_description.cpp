/*
 * Skin descriptions, written here as ini text and packed with small bitmaps, go through the
 * loader, and the tests check the settings, images and colours that come out. The fixture puts the
 * packed file into a store of one item, has the skin source load that item and hands back its
 * data. System colours and the notifier are global, so the fixture resets them around its tests,
 * and a test that wants its own system colours has to set them before it loads. Colour parsing,
 * the combo arrow strip and reading through a separate reader and ini are tested without the
 * fixture.
 */
#include <gtest/gtest.h>

#include "skin/quick_ini.h"
#include "skin/skin_globals.h"
#include "skin/skin_package.h"
#include "skin/skin_source.h"
#include "skin_test_files.h"
#include "support/test_support.h"

using namespace luvaro;
using luvaro::test::skin_file;
using luvaro::test::solid_bmp;

namespace {

// Magenta in 0xAARRGGBB order, the order in which 0xFF0A0B0C is sampled as colour (10, 11, 12)
// below. In the combo images it marks pixels that are see-through or empty.
constexpr std::uint32_t M = 0xFFFF00FFu;

class SkinDescription : public ::testing::Test {
protected:
    // The reset runs before the test as well, so a system colour set elsewhere cannot slip in as a
    // default here.
    void SetUp() override {
        reset_skin_globals();
        set_notifier(&notes_);
    }
    // notes_ is a member and dies with the fixture, so the global pointer to it has to be taken
    // back first.
    void TearDown() override {
        set_notifier(nullptr);
        reset_skin_globals();
    }
    // Loads a skin file through a store of one item.
    const skin_data& load(const std::string& file) {
        // Emptying the store gives the new item index 0, the one loaded below. The returned
        // reference belongs to skin_, so it must not outlive the fixture.
        shelf_.Store.Clear();
        shelf_.Store.Add().DataStream = file;
        skin_.LoadFromStore(shelf_, 0);
        return skin_.data();
    }
    TSkinShelf shelf_;
    TSkinSource skin_;
    luvaro::test::recording_notifier notes_;
};

}  // namespace

TEST(SkinColours, ParseColourTakesThreeNumbers) {
    // Blanks and commas separate alike. Fewer than three numbers do not fill up from the left as
    // one might expect: with "10,20" the 20 is dropped rather than used as green.
    const std::pair<const char*, skin_colour> cases[] = {
        {"255 128 0", make_colour(255, 128, 0)},
        {"255,128,0", make_colour(255, 128, 0)},
        {" 1 ,2, 3 ", make_colour(1, 2, 3)},
        {"10,20", make_colour(10, 0, 0)},  // two numbers: the first is red
        {"77", 0},                         // one number: black
        {"", 0},
        {"256 257 511", make_colour(0, 1, 255)},  // each modulo 256
        {"1 2 3 4", make_colour(1, 2, 3)},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(ParseColour(text), want) << text;
    // An empty value keeps the caller's default, whereas ParseColour alone would turn it into
    // black.
    EXPECT_EQ(ColourValue("", 42), 42);
    EXPECT_EQ(ColourValue("0 0 9", 42), make_colour(0, 0, 9));
}

TEST_F(SkinDescription, CaptionButtonsTakeTheirFrameCountFromTheStripShape) {
    // Header case varies on purpose, since the names come out in capitals. The last three headers
    // start like a caption button but carry no number, and they must not add one.
    const std::string ini =
        "[Button1]\r\nAction=0\r\nButtonImage=wide.bmp\r\n"
        "[BUTTON2]\r\nAction=1\r\nButtonImage=square.bmp\r\n"
        "[button3]\r\nAction=3\r\nButtonImage=square.bmp\r\n"
        "[Button4]\r\nAction=2\r\nframe=5\r\nButtonImage=square.bmp\r\n"
        "[Button5]\r\nAction=-1\r\n"                 // dropped: Visibility absent
        "[Button6]\r\nAction=-1\r\nVisibility=0\r\nButtonImage=square.bmp\r\n"
        "[Buttons]\r\nBitmap=x.bmp\r\n[BUTTON.RADIO]\r\nA=1\r\n[Button]\r\nAction=0\r\n";
    // Both strips are 18 high, so the width decides: 108 gives six square cells, 54 gives three.
    const skin_data& d = load(skin_file(ini, {{"wide.bmp", solid_bmp(108, 18, 0xFF0000FFu)},
                                              {"square.bmp", solid_bmp(54, 18, 0xFF00FF00u)}}));
    // Six numbered sections less the dropped Button5 make five, and the three MDI buttons are
    // added although the ini does not mention them. The check is fatal because the lines below
    // index up to 7.
    ASSERT_EQ(d.caption_buttons.size(), 5u + 3u);
    EXPECT_EQ(d.caption_buttons[0].name, "BUTTON1");
    EXPECT_EQ(d.caption_buttons[0].frame_count, 6);  // 108 / 18 = 6.0
    EXPECT_EQ(d.caption_buttons[1].frame_count, 3);  // 54 / 18 = 3.0
    EXPECT_EQ(d.caption_buttons[2].frame_count, 3);
    EXPECT_TRUE(d.caption_buttons[2].image.empty());  // the system icon draws the program's icon
    // An explicit frame key wins over the strip shape, which would have given 3.
    EXPECT_EQ(d.caption_buttons[3].frame_count, 5);
    EXPECT_EQ(d.caption_buttons[4].name, "BUTTON6");
    EXPECT_EQ(d.caption_buttons[4].frame_count, 6);  // a negative action always has 6
    EXPECT_EQ(d.caption_buttons[4].visibility1, -1);
    // The three MDI buttons follow.
    EXPECT_EQ(d.caption_buttons[5].action, 7);
    EXPECT_EQ(d.caption_buttons[7].action, 9);
    EXPECT_EQ(d.caption_buttons[7].frame_count, 4);
    // Align 100 is the value for which caption_button_rect centres the button in the menu bar; the
    // geometry tests work it out.
    EXPECT_EQ(d.caption_buttons[6].align, 100);
}

TEST_F(SkinDescription, RestoreTakesThePlaceOfTheMaximizeButton) {
    // Button2 asks for (1, 1) but has action 4, so it gets the coordinates of the action 1 button
    // instead.
    const std::string ini =
        "[Button1]\r\nAction=1\r\nVisibility=2\r\nXcoord=44\r\nYcoord=6\r\n"
        "[Button2]\r\nAction=4\r\nXcoord=1\r\nYcoord=1\r\n"
        "[MDICONTROLS]\r\nImage=mdi.bmp\r\n";
    // 120 pixels are twelve cells of 10, four for each of the three MDI buttons, which is why one
    // button's image is 40 wide.
    const skin_data& d = load(skin_file(ini, {{"mdi.bmp", solid_bmp(120, 10, 0xFF112233u)}}));
    EXPECT_EQ(d.caption_buttons[1].xcoord, 44);
    EXPECT_EQ(d.caption_buttons[1].ycoord, 6);
    // MDI cells 10 wide: button k has cells 4k..4k+3 and sits (10 + 4)(3 - k) from the right.
    EXPECT_EQ(d.caption_buttons[2].image.width, 40);
    // With only two described buttons, the MDI buttons start at index 2: k = 0 gives 14 * 3 = 42
    // and k = 2, at index 4, gives 14 * 1 = 14.
    EXPECT_EQ(d.caption_buttons[2].xcoord, 42);
    EXPECT_EQ(d.caption_buttons[4].xcoord, 14);
}

TEST_F(SkinDescription, ColoursDefaultsAndExtras) {
    const std::string ini =
        "[colours]\r\nbuttonface=1 2 3\r\nWindowText=9,9,9\r\n"
        "[ColoursDark]\r\ncolor=5 6 7\r\n[ColourPlain]\r\nx=1\r\n[Colours]\r\nMenu=4 4 4\r\n"
        "[Customcolors]\r\nColor3=8 8 8\r\n";
    // These must be set before loading, because the loader takes them as defaults for colours the
    // skin leaves out.
    set_system_colour(sys_window_text, make_colour(70, 71, 72));
    set_system_colour(sys_menu, make_colour(60, 61, 62));
    const skin_data& d = load(skin_file(ini));
    EXPECT_EQ(d.colours[sc_button_face], make_colour(1, 2, 3));
    // The flag separates a colour the skin named from one that was filled in. The menu bar below
    // has the same value as ButtonFace and still counts as not given.
    EXPECT_TRUE(d.given[sc_button_face]);
    // No Menubar key: the menu bar takes the skin's own ButtonFace.
    EXPECT_EQ(d.colours[sc_menubar], make_colour(1, 2, 3));
    EXPECT_FALSE(d.given[sc_menubar]);
    // The second [Colours] section is never read: the first header wins.
    EXPECT_EQ(d.colours[sc_menu], make_colour(60, 61, 62));
    // ColoursDark and ColourPlain add one entry each. ColourPlain has no color key and falls back
    // to the system window text (70, 71, 72), not to the skin's own WindowText of 9,9,9.
    EXPECT_EQ(d.extra_colours, (std::vector<skin_colour>{make_colour(5, 6, 7), make_colour(70, 71, 72)}));
    // The number in the key is the index itself, so Color3 fills entry 3; an entry without a key
    // stays white.
    EXPECT_EQ(d.custom_colours[3], make_colour(8, 8, 8));
    EXPECT_EQ(d.custom_colours[0], skin_white);
    // Without a top border image the title sample is the ButtonFace.
    EXPECT_EQ(d.colours[sc_title_sample], make_colour(1, 2, 3));
}

TEST_F(SkinDescription, ImageNamesAndElementLimits) {
    const std::string ini =
        "[Tab.Pane]\r\nImage=C:\\skins\\PANE.bmp\r\nLeftWidth=6\r\nTopHeight=6\r\nRightWidth=3\r\nBottomHeight=9\r\n"
        "[Tabs]\r\nImage=pane.BMP\r\n"
        "[Headerbar]\r\nImage=pane.bmp\r\n"
        "[Progress.Chunk]\r\nImage=pane.bmp\r\n"
        "[MenuItem]\r\nImage=missing.bmp\r\nTile=7\r\n"
        "[GroupBox]\r\nImage=damaged.bmp\r\nBackgroundLeftShift=3\r\n";
    // The damaged member starts with the right two letters but has no valid header. Neither it nor
    // the missing file may stop the load.
    const skin_data& d = load(skin_file(ini, {{"pane.bmp", solid_bmp(10, 10, 0xFF0000FFu)},
                                              {"damaged.bmp", "BM not a bitmap"}}));
    ASSERT_TRUE(d.Tab_Pane);
    EXPECT_EQ(d.Tab_Pane->image.width, 10);  // folder dropped, name found in lower case
    // Widths 6, 6 and 9 are cut to 4 here, while the right width of 3 is within the limit and
    // stays.
    EXPECT_EQ(d.Tab_Pane->margins, (skin_margins{4, 4, 3, 4}));
    ASSERT_TRUE(d.Tabs);
    EXPECT_TRUE(d.Tabs->image.empty());      // ".BMP" is not ".bmp"
    EXPECT_EQ(d.Tabs->frame_count, 5);
    EXPECT_EQ(d.Headerbar->frame_count, 5);  // no Frame key
    EXPECT_EQ(d.Progress_Chunk->frame_count, 0);
    EXPECT_TRUE(d.MenuItem->image.empty());
    // Tile=7 is not a valid mode and falls back to 0, even though the image was not found.
    EXPECT_EQ(d.MenuItem->tile, 0);
    ASSERT_TRUE(d.GroupBox);
    EXPECT_TRUE(d.GroupBox->image.empty());  // a member that is no bitmap
    // The other keys of a section are read whether or not its image could be used.
    EXPECT_EQ(d.GroupBox->background_left_shift, 3);
    EXPECT_FALSE(d.SunkEdge);
    // The lookup by name ignores case and returns the address of the member itself, not of a copy.
    EXPECT_EQ(d.element("tab.pane"), &*d.Tab_Pane);
}

TEST_F(SkinDescription, ButtonsProgressAndElementsReadTheirEdgeWidthsAndTile) {
    // None of the three bitmaps is in the package, so this also shows that widths and tile do not
    // depend on an image.
    const std::string ini =
        "[Buttons]\r\nBitmap=b.bmp\r\nLeftWidth=3\r\nTopHeight=4\r\nRightWidth=5\r\nBottomHeight=6\r\nTile=2\r\n"
        "[Progress]\r\nBitmap=p.bmp\r\nLeftWidth=7\r\nBottomHeight=8\r\nTile=2\r\n"
        "[Headerbar]\r\nImage=h.bmp\r\nTopHeight=9\r\nRightWidth=1\r\nTile=1\r\n";
    const skin_data& d = load(skin_file(ini));
    // skin_margins is ordered left, top, right, bottom, as the four different widths show.
    EXPECT_EQ(d.Buttons.margins, (skin_margins{3, 4, 5, 6}));
    EXPECT_EQ(d.Buttons.tile, 0);  // above 1: stretched
    ASSERT_TRUE(d.Progress);
    EXPECT_EQ(d.Progress->margins, (skin_margins{7, 0, 0, 8}));  // a missing width is 0
    // The same Tile=2 gives 0 for the buttons and 1 here, so the two clamping rules must not be
    // merged.
    EXPECT_EQ(d.Progress->tile, 1);                              // the bar clamps to tiled
    ASSERT_TRUE(d.Headerbar);
    EXPECT_EQ(d.Headerbar->margins, (skin_margins{0, 9, 1, 0}));
    EXPECT_EQ(d.Headerbar->tile, 1);
}

TEST_F(SkinDescription, ADescriptionWithoutSectionsKeepsTheFixedElementsAndDefaults) {
    set_system_colour(sys_button_face, make_colour(11, 12, 13));
    const skin_data& d = load(skin_file("nothing here\r\n"));
    // Text without any section is an empty description, not an error, so nothing is reported and
    // the load ends normally.
    EXPECT_EQ(notes_.messages.size(), 0u);
    EXPECT_FALSE(skin_.loading());
    EXPECT_EQ(d.colours[sc_button_face], make_colour(11, 12, 13));
    EXPECT_TRUE(d.borders[border_top].image.empty());
    EXPECT_EQ(d.borders[border_top].frame_count, 1);
    EXPECT_EQ(d.borders[border_left].trans, 1);
    EXPECT_EQ(d.title.frame_count, 2);
    EXPECT_EQ(d.title.font_height, 14);
    // This value stands for "no colour given"; BordersAndTitle gets the same one for a component
    // below 0.
    EXPECT_EQ(d.title.active_text_colour, 0x1FFFFFFF);
    EXPECT_EQ(d.Buttons.frame_count, 5);
    EXPECT_EQ(d.Buttons.radio_frame_count, 4);
    EXPECT_EQ(d.caption_buttons.size(), 3u);
    // Optional elements stay unset without their section, unlike the fixed ones above, which can
    // be read without a check.
    EXPECT_FALSE(d.Tabs || d.MenuBar || d.Progress || d.ComboButton);
    // The built-in track images stand in.
    ASSERT_TRUE(d.Track);
    EXPECT_EQ(d.Track->image.width, 16);
    // Both pieces are probed at an edge pixel and next to it, so a picture turned or shifted by
    // one pixel would fail.
    EXPECT_EQ(d.Track->image.pixel(2, 0), 0xFF808080u);
    EXPECT_EQ(d.Track->image.pixel(0, 2), 0xFF808080u);
    EXPECT_EQ(d.Track->image.pixel(1, 2), 0xFFC0C0C0u);
    EXPECT_EQ(d.TRACKVERT->image.height, 16);
    EXPECT_EQ(d.TRACKVERT->image.pixel(2, 0), 0xFF808080u);
    EXPECT_EQ(d.TRACKVERT->image.pixel(0, 13), 0xFF808080u);
    EXPECT_EQ(d.TRACKVERT->image.pixel(0, 14), 0xFFFFFFFFu);
    ASSERT_TRUE(d.Toolbar);
    EXPECT_EQ(d.Toolbar->image.height, 40);
}

TEST_F(SkinDescription, BordersAndTitle) {
    const std::string ini =
        "[Personality]\r\nTop=top.bmp\r\nTopFrame=2\r\nTopTopHeight=20\r\nTopBotHeight=30\r\nTopStretch=5\r\n"
        "Left=top.bmp\r\nLeftTopHeight=3\r\nLeftBotHeight=4\r\nLeftTrans=0\r\n"
        "TextShift=7\r\nTextShiftVert=2\r\nTextRightClip=9\r\nActiveTextR=1\r\nActiveTextG=258\r\nActiveTextB=3\r\n"
        "InActiveTextR=1\r\nInActiveTextG=-2\r\nInActiveTextB=3\r\n[Fonts]\r\nFontHeight=0x10\r\n";
    // Two frames of 60 x 30 in all are stacked, each 15 high, so the sample point is (60 div 3, 15
    // div 3) = (20, 5). One pixel of another colour there proves the place.
    rgb_image top(60, 30, 0xFF000000u);
    top.set_pixel(20, 5, 0xFF0A0B0Cu);  // (width div 3, (height div 2) div 3)
    const skin_data& d = load(skin_file(ini, {{"top.bmp", encode_bmp(top)}}));
    const TDataSkinBorder& t = d.borders[border_top];
    // For the horizontal border the TopHeight and BotHeight keys end up as left and right margins;
    // for the left border they are top and bottom.
    EXPECT_EQ(t.margins, (skin_margins{20, 0, 30, 0}));
    EXPECT_EQ(t.frame_count, 2);
    // TopStretch=5 is clamped to 1.
    EXPECT_EQ(t.tile, 1);
    EXPECT_EQ(d.borders[border_left].margins, (skin_margins{0, 3, 0, 4}));
    EXPECT_EQ(d.borders[border_left].trans, 0);
    EXPECT_EQ(d.colours[sc_title_sample], make_colour(10, 11, 12));
    EXPECT_EQ(d.title.margins, (skin_margins{7, 2, 9, 0}));
    // The value 0x10 is read as hexadecimal.
    EXPECT_EQ(d.title.font_height, 16);
    // The green of 258 is taken modulo 256 and becomes 2. Only a negative component, as in the
    // inactive colour, discards the whole colour.
    EXPECT_EQ(d.title.active_text_colour, make_colour(1, 2, 3));
    EXPECT_EQ(d.title.inactive_text_colour, 0x1FFFFFFF);  // one component below 0
}

TEST_F(SkinDescription, WithoutSunkEdgeTheArrowIsTheComboButtonOnTheFormColour) {
    rgb_image combo(8, 4, 0xFF102030u);
    // One magenta pixel in a plain image shows where the background is filled in and where it is
    // not.
    combo.set_pixel(1, 1, M);
    const skin_data& d = load(skin_file("[Colours]\r\nButtonFace=200 100 50\r\n[ComboButton]\r\nImage=c.bmp\r\n",
                                        {{"c.bmp", encode_bmp(combo)}}));
    ASSERT_TRUE(d.ComboxArrow);
    // The hole is filled with ButtonFace 200 100 50, which is C8 64 32 in hexadecimal; the other
    // pixels are left alone.
    EXPECT_EQ(d.ComboxArrow->image.pixel(1, 1), 0xFFC86432u);
    EXPECT_EQ(d.ComboxArrow->image.pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(d.ComboxArrow->frame_count, 4);
    // The second image is the mirrored button.
    EXPECT_EQ(d.ComboButton->image2.pixel(6, 1), M);
}

TEST_F(SkinDescription, SunkEdgeAndComboButtonBuildTheComboStrips) {
    const std::string ini =
        "[ComboButton]\r\nImage=c.bmp\r\n[SunkEdge]\r\nImage=s.bmp\r\nLeftWidth=2\r\nTopHeight=3\r\nBottomHeight=4\r\n";
    // Four cells of 17 for the button and four frames of 20 for the edge are combined into four
    // frames of 50, hence the width of 200.
    const skin_data& d = load(skin_file(ini, {{"c.bmp", solid_bmp(68, 21, 0xFF00FF00u)},
                                              {"s.bmp", solid_bmp(80, 21, 0xFF0000FFu)}}));
    ASSERT_TRUE(d.ComboButton && d.SunkEdge);
    EXPECT_EQ(d.ComboButton->image.width, 200);
    EXPECT_EQ(d.ComboButton->style, 2);
    // Left, top and bottom come from SunkEdge. The right margin of 21 covers the button, which
    // starts 19 before the end of its frame; the mirrored strip swaps left and right.
    EXPECT_EQ(d.ComboButton->margins, (skin_margins{2, 3, 21, 4}));
    EXPECT_EQ(d.SunkEdge->margins.left, 21);
    EXPECT_EQ(d.SunkEdge->margins.right, 2);
    // Frame 1: edge at x = 0, inside magenta, button from x = 31.
    EXPECT_EQ(d.ComboButton->image.pixel(0, 10), 0xFF0000FFu);
    EXPECT_EQ(d.ComboButton->image.pixel(10, 10), M);
    EXPECT_EQ(d.ComboButton->image.pixel(40, 10), 0xFF00FF00u);
    EXPECT_EQ(d.SunkEdge->image.pixel(199 - 40, 10), 0xFF00FF00u);  // mirrored
    EXPECT_EQ(d.ComboxArrow->image.width, 68);
    EXPECT_EQ(d.ComboxArrow->image.pixel(5, 5), 0xFF00FF00u);
}

TEST(SkinArrow, ANarrowCellTakesItsArrowFromTheLeftEdge) {
    rgb_image combo(20, 21, 0xFF000000u);
    // The arrow is 17 columns that begin 19 before the right end of a cell. For the first cell
    // that is -9 and becomes 0; for the second it is 20 - 19 = 1. Source row 2 becomes row 0 of
    // the arrow.
    combo.set_pixel(0, 2, 0xFF0000FFu);  // the cells are 10 wide: 10 - 19 < 0
    const rgb_image arrow = combo_arrow_strip(combo, 2);
    EXPECT_EQ(arrow.width, 34);
    EXPECT_EQ(arrow.pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(arrow.pixel(17, 0), 0xFF000000u);  // cell 2 starts at x = 1
    EXPECT_TRUE(combo_arrow_strip(combo, 0).empty());
}

TEST(SkinDescriptionReader, ReadsIntoFreshDataFromAReaderAndIni) {
    TSkinReader reader;
    std::string message;
    // The package stores B.BMP while the key asks for b.bmp, and the member is still found.
    ASSERT_TRUE(reader.ReadPackage(skin_file("[Buttons]\r\nBitmap=b.bmp\r\n", {{"B.BMP", solid_bmp(50, 10, 0xFF010101u)}}),
                                   message));
    TQuickIni ini;
    std::string name;
    ini.LoadFromStream(reader.FindFile(".ini", name));
    const skin_data d = read_skin_description(ini, reader, skin_data());
    EXPECT_EQ(d.Buttons.image.width, 50);
    EXPECT_EQ(d.Buttons.frame_count, 5);
}

TEST_F(SkinDescription, AFrameCountOfZeroNeverDivides) {
    const std::string ini =
        "[Personality]\r\nTop=t.bmp\r\nTopFrame=0\r\n[Progress.Chunk]\r\nImage=t.bmp\r\n[Buttons]\r\nRadioButtonFrame=0\r\n";
    const skin_data& d = load(skin_file(ini, {{"t.bmp", solid_bmp(9, 9, 0xFF030201u)}}));
    // An explicit 0 is kept instead of the default 1, so whoever divides by the count has to check
    // it first.
    EXPECT_EQ(d.borders[border_top].frame_count, 0);
    EXPECT_EQ(d.colours[sc_title_sample], make_colour(3, 2, 1));  // sampled as one frame
    rgb_image dc(20, 20, 0xFF000000u);
    // Without a Frame key the chunk has a count of 0, so this draws nothing and the black
    // background remains.
    DrawNineGrid(dc, {0, 0, 20, 20}, d.Progress_Chunk->image, false, false, false, d.Progress_Chunk->frame_count, 1, {});
    EXPECT_EQ(dc.pixel(5, 5), 0xFF000000u);
}

namespace {

// A 1-bit bitmap, all white: small on disk however many pixels it has.
std::string mono_bmp(int w, int h) {
    // Rows are padded to whole 32-bit words: 5000 pixels take 157 words, 628 bytes.
    const int stride = (w + 31) / 32 * 4;
    // The pixels start after the 14-byte file header, the 40-byte info header and two palette
    // entries of 4 bytes.
    const std::uint32_t data = 14 + 40 + 8;
    std::string b = "BM";
    // Bitmap headers are little-endian, so the low byte goes first whatever the host does.
    auto u32 = [&b](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&b](std::uint16_t v) {
        b.push_back(static_cast<char>(v & 0xFF));
        b.push_back(static_cast<char>(v >> 8));
    };
    u32(data + static_cast<std::uint32_t>(stride * h));
    u32(0);
    u32(data);
    u32(40);
    u32(static_cast<std::uint32_t>(w));
    u32(static_cast<std::uint32_t>(h));
    u16(1);
    u16(1);
    // Six zero fields follow; zero for compression means plain rows, and zero for the colours used
    // means the full palette of two.
    for (int i = 0; i < 6; ++i) u32(0);
    u32(0);           // palette: black
    u32(0x00FFFFFF);  // white
    // With every bit set, each pixel picks palette entry 1, white.
    b.append(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h), '\xFF');
    return b;
}

}  // namespace

TEST_F(SkinDescription, ThePicturesOfASkinShareAPixelBudget) {
    const std::string ini =
        "[Tabs]\r\nImage=huge.bmp\r\n[MenuItem]\r\nImage=big.bmp\r\n[Headerbar]\r\nImage=big2.bmp\r\n"
        "[SunkEdge]\r\nImage=small.bmp\r\n";
    const skin_data& d = load(skin_file(ini, {{"huge.bmp", mono_bmp(5000, 4000)},
                                              {"big.bmp", mono_bmp(3000, 3000)},
                                              {"big2.bmp", mono_bmp(3000, 3000)},
                                              {"small.bmp", solid_bmp(8, 8, 0xFF0000FFu)}}));
    EXPECT_TRUE(d.Tabs->image.empty());  // 20 million pixels: over the budget on its own
    // Headerbar is read before MenuItem: 9 + 9 million, the second is refused.
    ASSERT_EQ(d.Headerbar->image.width, 3000);
    // The last pixel is checked to show that the accepted picture was decoded to its end.
    EXPECT_EQ(d.Headerbar->image.pixel(2999, 2999), 0xFFFFFFFFu);
    EXPECT_TRUE(d.MenuItem->image.empty());
    EXPECT_EQ(d.SunkEdge->frame_count, 4);
    // Refusing a picture is silent: the element just has no image and the load goes on.
    EXPECT_TRUE(notes_.messages.empty());
}
