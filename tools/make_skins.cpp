// Draws the program's own skins and packs them into skin files (*.skn): a
// description (skin.ini) and bitmaps in a skin package, compressed with
// LZHUF behind its unpacked size.
//
//   make_skins <out folder>                 the shipped skins, skins/SkinItem<n>.skn
//   make_skins --pack <folder> <out.skn>    packs every file of a folder
//
// Each shipped skin has its own colours and its own frame: square or rounded
// corners, a gradient or a flat title bar, bevelled or flat buttons.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/pictures.h"
#include "skin/img_util.h"
#include "skin/skin_package.h"

using namespace luvaro;

namespace {

using rgb = skin_colour;

struct theme {
    const char* name;
    std::int32_t version;  // package version
    rgb face, title_top, title_bottom, title_text, text, hilight, hilight_text, shadow, dark, light, menu;
    bool rounded;           // rounded, transparent top corners
    bool gradient;          // title bar in a gradient (else flat with a stripe)
    bool bevel;             // bevelled buttons (else flat with a border)
    int caption_frames;     // 3 or 6 frames per caption button, told by the strip's shape
};

// Each selection colour (hilight) carries its white text at 4.5:1 at least.
const theme themes[] = {
    {"湖蓝", 20000, make_colour(214, 226, 240), make_colour(70, 130, 210), make_colour(25, 70, 150),
     make_colour(255, 255, 255), make_colour(10, 20, 40), make_colour(50, 110, 200), make_colour(255, 255, 255),
     make_colour(120, 140, 170), make_colour(50, 60, 90), make_colour(240, 246, 255), make_colour(236, 242, 250), true,
     true, true, 3},
    {"翠绿", 70000, make_colour(222, 238, 220), make_colour(60, 150, 80), make_colour(30, 110, 55),
     make_colour(250, 255, 240), make_colour(16, 40, 20), make_colour(30, 110, 55), make_colour(255, 255, 255),
     make_colour(120, 160, 120), make_colour(40, 70, 45), make_colour(245, 255, 245), make_colour(236, 248, 234), false,
     true, false, 3},
    {"暮紫", 60000, make_colour(232, 224, 242), make_colour(120, 70, 160), make_colour(120, 70, 160),
     make_colour(255, 240, 255), make_colour(40, 20, 60), make_colour(130, 80, 180), make_colour(255, 255, 255),
     make_colour(150, 130, 175), make_colour(70, 45, 95), make_colour(250, 245, 255), make_colour(242, 236, 250), true,
     false, true, 6},
    {"橙金", 20000, make_colour(246, 234, 214), make_colour(225, 130, 40), make_colour(170, 80, 20),
     make_colour(40, 20, 0), make_colour(50, 30, 10), make_colour(170, 80, 20), make_colour(255, 255, 255),
     make_colour(180, 150, 110), make_colour(100, 60, 20), make_colour(255, 250, 240), make_colour(250, 242, 228),
     false, false, false, 6},
};

std::uint32_t px(rgb c) { return pixel_of(c); }

rgb mix(rgb a, rgb b, int weight_of_a_percent) { return BlendColors(a, b, weight_of_a_percent); }

void fill(rgb_image& img, int l, int t, int r, int b, rgb c) {
    for (int y = std::max(t, 0); y < std::min(b, img.height); ++y)
        for (int x = std::max(l, 0); x < std::min(r, img.width); ++x) img.set_pixel(x, y, px(c));
}

void vgradient(rgb_image& img, int l, int t, int r, int b, rgb c1, rgb c2) {
    GradientFill(img, {l, t, r, b}, c1, true, c2);
}

void outline(rgb_image& img, int l, int t, int r, int b, rgb c) {
    fill(img, l, t, r, t + 1, c);
    fill(img, l, b - 1, r, b, c);
    fill(img, l, t, l + 1, b, c);
    fill(img, r - 1, t, r, b, c);
}

// A raised (or, sunk, pressed) edge.
void bevel(rgb_image& img, int l, int t, int r, int b, rgb light, rgb dark, bool sunk) {
    const rgb a = sunk ? dark : light, z = sunk ? light : dark;
    fill(img, l, t, r, t + 1, a);
    fill(img, l, t, l + 1, b, a);
    fill(img, l, b - 1, r, b, z);
    fill(img, r - 1, t, r, b, z);
}

// The window's rounded top-left corner, drawn into the top rows of a left
// border of frames cells of width w: the pixels nearer the corner than
// corner_radius become the key colour (outside the window), the next ones the
// edge. The title's first pixel continues the cut, so the corner closes at
// the window's edge and leaves no notch between border and title.
constexpr int corner_radius = 5;

void round_corner(rgb_image& img, int w, int frames, rgb edge) {
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y <= corner_radius && y < img.height; ++y)
            for (int x = 0; x < w; ++x) {
                if (x + y < corner_radius) img.set_pixel(f * w + x, y, px(skin_magenta));
                else if (x + y == corner_radius) img.set_pixel(f * w + x, y, px(edge));
            }
}

std::string bmp(const rgb_image& img) { return encode_bmp(img); }

// Five states side by side: normal, pressed, disabled, hot, focused.
rgb_image button_strip(const theme& t, int w, int h) {
    rgb_image img(w * 5, h);
    for (int f = 0; f < 5; ++f) {
        const int l = f * w, r = l + w;
        rgb top = mix(t.light, t.face, 40), bottom = mix(t.shadow, t.face, 25);
        if (f == 1) std::swap(top, bottom);
        if (f == 2) top = bottom = mix(t.face, t.light, 60);
        if (f == 3) {
            top = mix(t.hilight, t.light, 25);
            bottom = mix(t.hilight, t.face, 45);
        }
        vgradient(img, l, 0, r, h, top, bottom);
        if (t.bevel)
            bevel(img, l, 0, r, h, t.light, t.dark, f == 1);
        else
            outline(img, l, 0, r, h, f == 4 ? t.hilight : t.shadow);
        if (f == 4) outline(img, l + 2, 2, r - 2, h - 2, t.hilight);
        // Transparent corners keep the parent's colour around a flat button.
        if (!t.bevel) {
            img.set_pixel(l, 0, px(skin_magenta));
            img.set_pixel(r - 1, 0, px(skin_magenta));
            img.set_pixel(l, h - 1, px(skin_magenta));
            img.set_pixel(r - 1, h - 1, px(skin_magenta));
        }
    }
    return img;
}

// A caption button: the glyph on a small plate, frames normal, pressed, hot
// (and, with six frames, disabled, inactive window, and hot again).
rgb_image caption_button(const theme& t, char glyph) {
    const int s = 18, frames = t.caption_frames;
    rgb_image img(s * frames, s, px(skin_magenta));
    for (int f = 0; f < frames; ++f) {
        const int l = f * s;
        rgb plate = glyph == 'x' ? make_colour(200, 60, 50) : mix(t.title_top, t.light, 70);
        if (f == 1) plate = mix(plate, t.dark, 60);
        if (f == 2 || f == 5) plate = mix(plate, t.light, 70);
        if (f == 3 || f == 4) plate = mix(plate, t.face, 40);
        fill(img, l + 1, 1, l + s - 1, s - 1, plate);
        outline(img, l + 1, 1, l + s - 1, s - 1, mix(plate, t.dark, 50));
        const rgb ink = f == 3 ? t.shadow : t.light;
        switch (glyph) {
            case 'x':
                for (int i = 5; i < 13; ++i) {
                    img.set_pixel(l + i, i, px(ink));
                    img.set_pixel(l + i + 1, i, px(ink));
                    img.set_pixel(l + 17 - i, i, px(ink));
                    img.set_pixel(l + 16 - i, i, px(ink));
                }
                break;
            case 'm':
                outline(img, l + 5, 5, l + 13, 13, ink);
                fill(img, l + 5, 6, l + 13, 7, ink);
                break;
            case 'r':
                outline(img, l + 7, 4, l + 14, 10, ink);
                outline(img, l + 4, 8, l + 11, 14, ink);
                break;
            default:  // minimize
                fill(img, l + 5, 11, l + 13, 13, ink);
                break;
        }
    }
    return img;
}

struct skin_files {
    std::vector<skin_member> members;
    void add(const std::string& name, const std::string& bytes) { members.push_back({name, bytes}); }
};

skin_files draw_skin(const theme& t) {
    skin_files out;
    // Title bar: the active frame above the inactive one (the caption is one
    // frame high).
    const int tw = 64, th = 26;
    rgb_image top(tw, th * 2);
    for (int f = 0; f < 2; ++f) {
        const int o = f * th;
        const rgb a = f == 0 ? t.title_top : mix(t.title_top, t.face, 35);
        const rgb b = f == 0 ? t.title_bottom : mix(t.title_bottom, t.face, 35);
        if (t.gradient) {
            vgradient(top, 0, o, tw, o + th, mix(a, t.light, 70), b);
        } else {
            fill(top, 0, o, tw, o + th, a);
            fill(top, 0, o + th - 4, tw, o + th - 2, mix(a, t.light, 60));
        }
        outline(top, 0, o, tw, o + th, t.dark);
        // A rounded corner lies mostly in the side border beside the title
        // (see round_corner); the title gives only its outermost pixel.
        if (t.rounded) {
            top.set_pixel(0, o, px(skin_magenta));
            top.set_pixel(tw - 1, o, px(skin_magenta));
        }
    }
    out.add("top.bmp", bmp(top));
    // Side borders have their two frames side by side, the bottom border one
    // above the other: a border is one frame thick.
    auto side = [&](int w, int h, bool vertical) {
        rgb_image img(vertical ? w * 2 : w, vertical ? h : h * 2);
        for (int f = 0; f < 2; ++f) {
            const int l = vertical ? f * w : 0, o = vertical ? 0 : f * h;
            const rgb c = f == 0 ? t.title_bottom : mix(t.title_bottom, t.face, 35);
            fill(img, l, o, l + w, o + h, c);
            if (vertical) {
                fill(img, l, 0, l + 1, h, t.dark);
                fill(img, l + w - 1, 0, l + w, h, mix(c, t.face, 50));
            } else {
                fill(img, 0, o + h - 1, w, o + h, t.dark);
                fill(img, 0, o, w, o + 1, mix(c, t.face, 50));
            }
        }
        return img;
    };
    rgb_image left = side(4, 40, true);
    if (t.rounded) round_corner(left, 4, 2, t.dark);
    out.add("left.bmp", bmp(left));
    // The right border mirrors the left one frame by frame (mirroring the
    // whole strip would also swap its active and inactive frames).
    rgb_image right = left;
    for (int f = 0; f < 2; ++f)
        for (int y = 0; y < left.height; ++y)
            for (int x = 0; x < 4; ++x) right.set_pixel(f * 4 + 3 - x, y, left.pixel(f * 4 + x, y));
    out.add("right.bmp", bmp(right));
    out.add("bottom.bmp", bmp(side(40, 4, false)));

    out.add("buttons.bmp", bmp(button_strip(t, 18, 18)));
    out.add("tabs.bmp", bmp(button_strip(t, 18, 18)));
    out.add("headerbar.bmp", bmp(button_strip(t, 12, 16)));

    // Check boxes and radio buttons: 13-pixel cells in the order the painters
    // read them: unchecked, checked (and, for check boxes, grayed), each in
    // the normal, hot, pressed and disabled looks.
    rgb_image check(13 * 12, 13, px(skin_magenta)), radio(13 * 8, 13, px(skin_magenta));
    for (int f = 0; f < 12; ++f) {
        const int l = f * 13, mark = f / 4, look = f % 4;  // mark: 0 none, 1 tick, 2 grayed
        const bool disabled = look == 3;
        const rgb back = disabled ? t.face : look == 1 ? mix(t.hilight, t.light, 20) : look == 2 ? mix(t.light, t.face, 40) : t.light;
        const rgb border = disabled ? mix(t.shadow, t.face, 60) : look == 1 ? t.hilight : t.shadow;
        const rgb ink = disabled ? t.shadow : t.dark;
        fill(check, l + 1, 1, l + 12, 12, back);
        outline(check, l, 0, l + 13, 13, border);
        if (mark == 1) {  // a tick, two pixels thick
            for (int i = 0; i < 3; ++i) {
                check.set_pixel(l + 3 + i, 5 + i, px(ink));
                check.set_pixel(l + 3 + i, 6 + i, px(ink));
            }
            for (int i = 0; i < 5; ++i) {
                check.set_pixel(l + 5 + i, 7 - i, px(ink));
                check.set_pixel(l + 5 + i, 8 - i, px(ink));
            }
        } else if (mark == 2) {  // grayed: a square of the shadow
            fill(check, l + 4, 4, l + 9, 9, disabled ? mix(t.shadow, t.face, 50) : t.shadow);
        }
        if (f >= 8) continue;
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x) {
                const int dx = 2 * x - 12, dy = 2 * y - 12;
                const int d = dx * dx + dy * dy;
                if (d <= 144) radio.set_pixel(l + x, y, px(d >= 100 ? border : back));
                if (mark == 1 && d <= 40) radio.set_pixel(l + x, y, px(ink));
            }
    }
    out.add("check.bmp", bmp(check));
    out.add("radio.bmp", bmp(radio));

    // Popup menus: the background with its three-pixel frame and a tinted
    // column under the glyphs; the items' strip of five (normal, separator,
    // unused, selected, pressed). A normal item is the key colour all over,
    // so the background shows through it.
    const int gutter = 26;
    rgb_image menu_back(gutter + 16, 16);
    fill(menu_back, 0, 0, gutter + 16, 16, t.menu);
    fill(menu_back, 3, 3, gutter, 13, mix(t.face, t.menu, 60));
    outline(menu_back, 0, 0, gutter + 16, 16, t.shadow);
    outline(menu_back, 1, 1, gutter + 15, 15, t.light);
    out.add("menuback.bmp", bmp(menu_back));
    const int iw = 12, ih = 8;
    rgb_image menu_item(iw * 5, ih, px(skin_magenta));
    for (int i = 0; i < iw; ++i) {  // the separator, etched
        menu_item.set_pixel(iw + i, 3, px(t.shadow));
        menu_item.set_pixel(iw + i, 4, px(t.light));
    }
    for (int f : {3, 4}) {
        const rgb fill_colour = f == 3 ? mix(t.hilight, t.light, 85) : mix(t.hilight, t.dark, 75);
        fill(menu_item, f * iw, 0, (f + 1) * iw, ih, fill_colour);
        outline(menu_item, f * iw, 0, (f + 1) * iw, ih, mix(t.hilight, t.dark, 55));
    }
    out.add("menuitem.bmp", bmp(menu_item));

    // Spin buttons: faces of eight frames (first button normal, pressed,
    // disabled, hot, then the second button) and glyphs of the same count;
    // vertical (up, down) and horizontal (left, right).
    auto up_down = [&](int w, int h) {
        rgb_image img(w * 8, h);
        for (int f = 0; f < 8; ++f) {
            const int l = f * w, look = f % 4;
            rgb a = mix(t.light, t.face, 60), z = mix(t.shadow, t.face, 35);
            if (look == 1) std::swap(a, z);
            if (look == 2) a = z = t.face;
            if (look == 3) {
                a = mix(t.hilight, t.light, 20);
                z = mix(t.hilight, t.face, 40);
            }
            vgradient(img, l, 0, l + w, h, a, z);
            outline(img, l, 0, l + w, h, look == 2 ? mix(t.shadow, t.face, 60) : t.shadow);
        }
        return img;
    };
    auto arrows = [&](bool vertical) {
        const int w = 7, h = 7;
        rgb_image img(w * 8, h, px(skin_magenta));
        for (int f = 0; f < 8; ++f) {
            const bool second = f >= 4;
            const rgb ink = f % 4 == 2 ? t.shadow : t.dark;
            for (int i = 0; i < 4; ++i)
                for (int j = -i; j <= i; ++j) {
                    const int along = second ? 5 - i : 1 + i;  // the tip at the top (left) or the bottom (right)
                    if (vertical)
                        img.set_pixel(f * w + 3 + j, along, px(ink));
                    else
                        img.set_pixel(f * w + along, 3 + j, px(ink));
                }
        }
        return img;
    };
    out.add("updownv.bmp", bmp(up_down(16, 10)));
    out.add("updownvglyph.bmp", bmp(arrows(true)));
    out.add("updownh.bmp", bmp(up_down(12, 16)));
    out.add("updownhglyph.bmp", bmp(arrows(false)));

    out.add("close.bmp", bmp(caption_button(t, 'x')));
    out.add("max.bmp", bmp(caption_button(t, 'm')));
    out.add("restore.bmp", bmp(caption_button(t, 'r')));
    out.add("min.bmp", bmp(caption_button(t, '_')));

    // Combo box: the button (4 frames) and the sunk edge (4 frames).
    rgb_image combo(17 * 4, 21), sunk(20 * 4, 21);
    for (int f = 0; f < 4; ++f) {
        const int l = f * 17;
        vgradient(combo, l, 0, l + 17, 21, mix(t.light, t.face, 50), mix(t.shadow, t.face, 30 + 10 * f));
        outline(combo, l, 0, l + 17, 21, t.shadow);
        for (int i = 0; i < 4; ++i) fill(combo, l + 5 + i, 9 + i, l + 12 - i, 10 + i, t.dark);
        const int m = f * 20;
        fill(sunk, m, 0, m + 20, 21, t.light);
        outline(sunk, m, 0, m + 20, 21, f == 3 ? t.hilight : t.shadow);
    }
    out.add("combobutton.bmp", bmp(combo));
    out.add("sunkedge.bmp", bmp(sunk));

    rgb_image progress(16 * 2, 16);
    fill(progress, 0, 0, 32, 16, t.light);
    outline(progress, 0, 0, 16, 16, t.shadow);
    outline(progress, 16, 0, 32, 16, t.shadow);
    out.add("progress.bmp", bmp(progress));
    rgb_image chunk(10, 12);
    vgradient(chunk, 0, 0, 10, 12, mix(t.hilight, t.light, 60), t.hilight);
    out.add("chunk.bmp", bmp(chunk));

    rgb_image status(10 * 3, 16);
    fill(status, 0, 0, 30, 16, t.face);
    for (int f = 0; f < 3; ++f) bevel(status, f * 10, 0, f * 10 + 10, 16, t.light, t.shadow, true);
    out.add("statusbar.bmp", bmp(status));

    rgb_image thumb(16 * 3, 16), vthumb(16 * 3, 16);
    for (int f = 0; f < 3; ++f) {
        const rgb c = f == 1 ? t.hilight : mix(t.title_top, t.light, f == 2 ? 40 : 60);
        fill(thumb, f * 16, 0, f * 16 + 16, 16, c);
        bevel(thumb, f * 16, 0, f * 16 + 16, 16, t.light, t.dark, false);
        fill(vthumb, f * 16, 0, f * 16 + 16, 16, c);
        outline(vthumb, f * 16, 0, f * 16 + 16, 16, t.dark);
    }
    out.add("hthumb.bmp", bmp(thumb));
    out.add("vthumb.bmp", bmp(vthumb));

    rgb_image menubar(16 * 2, 20);
    vgradient(menubar, 0, 0, 16, 20, t.menu, t.face);
    vgradient(menubar, 16, 0, 32, 20, t.face, t.menu);
    out.add("menubar.bmp", bmp(menubar));

    auto c = [](rgb v) {
        return std::to_string(colour_red(v)) + " " + std::to_string(colour_green(v)) + " " +
               std::to_string(colour_blue(v));
    };
    const bool trans = t.rounded;
    std::string ini;
    ini += "; Luvaro skin \"" + std::string(t.name) + "\", drawn by tools/make_skins\r\n";
    ini += "[Personality]\r\n";
    ini += "Top=top.bmp\r\nTopFrame=2\r\nTopTopHeight=24\r\nTopBotHeight=24\r\nTopStretch=1\r\n";
    ini += std::string("TopTrans=") + (trans ? "1" : "0") + "\r\n";
    // A rounded corner is in the side borders' top rows, kept unstretched.
    const std::string side_top = t.rounded ? std::to_string(corner_radius + 1) : "2";
    ini += "Left=left.bmp\r\nLeftFrame=2\r\nLeftTopHeight=" + side_top + "\r\nLeftBotHeight=2\r\n";
    ini += std::string("LeftTrans=") + (trans ? "1" : "0") + "\r\n";
    ini += "Right=right.bmp\r\nRightFrame=2\r\nRightTopHeight=" + side_top + "\r\nRightBotHeight=2\r\n";
    ini += std::string("RightTrans=") + (trans ? "1" : "0") + "\r\n";
    ini += "Bottom=bottom.bmp\r\nBottomFrame=2\r\nBottomTopHeight=2\r\nBottomBotHeight=2\r\nBottomTrans=0\r\n";
    ini += "menuBar=menubar.bmp\r\nTileMenu=0\r\nTileLeftMenu=4\r\nTileRightMenu=4\r\n";
    ini += "TextShift=28\r\nTextShiftVert=0\r\nTextRightClip=80\r\nTextAlignment=0\r\n";
    ini += "ActiveTextR=" + std::to_string(colour_red(t.title_text)) + "\r\nActiveTextG=" +
           std::to_string(colour_green(t.title_text)) + "\r\nActiveTextB=" + std::to_string(colour_blue(t.title_text)) +
           "\r\n";
    const rgb inactive = mix(t.title_text, t.face, 50);
    ini += "InActiveTextR=" + std::to_string(colour_red(inactive)) + "\r\nInActiveTextG=" +
           std::to_string(colour_green(inactive)) + "\r\nInActiveTextB=" + std::to_string(colour_blue(inactive)) +
           "\r\n\r\n";
    ini += "[Fonts]\r\nFontHeight=14\r\n\r\n";
    ini += "[Colours]\r\n";
    ini += "WindowText=" + c(t.text) + "\r\n";
    ini += "TitleTextActive=" + c(t.title_text) + "\r\n";
    ini += "TitleTextNoActive=" + c(inactive) + "\r\n";
    ini += "ButtonFace=" + c(t.face) + "\r\n";
    ini += "ButtonText=" + c(t.text) + "\r\n";
    ini += "ButtonHilight=" + c(t.light) + "\r\n";
    ini += "Buttonlight=" + c(mix(t.light, t.face, 50)) + "\r\n";
    ini += "ButtonShadow=" + c(t.shadow) + "\r\n";
    ini += "ButtonDkShadow=" + c(t.dark) + "\r\n";
    ini += "HilightText=" + c(t.hilight_text) + "\r\n";
    ini += "Hilight=" + c(t.hilight) + "\r\n";
    ini += "Menubar=" + c(t.menu) + "\r\n";
    ini += "MenuBarText=" + c(t.text) + "\r\n";
    ini += "MenuText=" + c(t.text) + "\r\n";
    ini += "Menu=" + c(t.menu) + "\r\n";
    ini += "Scrollbar=" + c(mix(t.face, t.light, 50)) + "\r\n\r\n";
    ini += "[Buttons]\r\nBitmap=buttons.bmp\r\nLeftWidth=4\r\nRightWidth=4\r\nTopHeight=4\r\nBottomHeight=4\r\n";
    ini += std::string("Trans=") + (t.bevel ? "0" : "1") + "\r\nCheckButton=check.bmp\r\nRadioButton=radio.bmp\r\n"
           "CheckButtonFrame=12\r\nRadioButtonFrame=8\r\n\r\n";
    // Caption buttons from the right edge: close, maximize / restore, minimize;
    // the system icon at the left.
    const int step = 20;
    ini += "[Button0]\r\nAction=0\r\nAlign=1\r\nXcoord=" + std::to_string(step + 4) +
           "\r\nYcoord=6\r\nVisibility=0\r\nButtonImage=close.bmp\r\n\r\n";
    ini += "[Button1]\r\nAction=1\r\nAlign=1\r\nXcoord=" + std::to_string(2 * step + 4) +
           "\r\nYcoord=6\r\nVisibility=2\r\nButtonImage=max.bmp\r\n\r\n";
    ini += "[Button2]\r\nAction=1\r\nAlign=1\r\nXcoord=" + std::to_string(2 * step + 4) +
           "\r\nYcoord=6\r\nVisibility=1\r\nButtonImage=restore.bmp\r\n\r\n";
    ini += "[Button3]\r\nAction=2\r\nAlign=1\r\nXcoord=" + std::to_string(3 * step + 4) +
           "\r\nYcoord=6\r\nVisibility=0\r\nButtonImage=min.bmp\r\n\r\n";
    ini += "[Button4]\r\nAction=3\r\nAlign=0\r\nXcoord=6\r\nYcoord=7\r\nVisibility=0\r\n\r\n";
    ini += "[Tabs]\r\nImage=tabs.bmp\r\nLeftWidth=4\r\nRightWidth=4\r\nTopHeight=4\r\nBottomHeight=2\r\n\r\n";
    ini += "[MenuItem]\r\nImage=menuitem.bmp\r\nLeftWidth=3\r\nRightWidth=3\r\nTopHeight=3\r\nBottomHeight=3\r\n"
           "Trans=1\r\n\r\n";
    ini += "[MenuBackground]\r\nImage=menuback.bmp\r\nLeftWidth=" + std::to_string(gutter) +
           "\r\nRightWidth=3\r\nTopHeight=3\r\nBottomHeight=3\r\n\r\n";
    ini += "[UpDown.Vert]\r\nImage=updownv.bmp\r\nGlyphImage=updownvglyph.bmp\r\nLeftWidth=2\r\nRightWidth=2\r\n"
           "TopHeight=2\r\nBottomHeight=2\r\nTrans=1\r\n\r\n";
    ini += "[UpDown.Horz]\r\nImage=updownh.bmp\r\nGlyphImage=updownhglyph.bmp\r\nLeftWidth=2\r\nRightWidth=2\r\n"
           "TopHeight=2\r\nBottomHeight=2\r\nTrans=1\r\n\r\n";
    ini += "[Headerbar]\r\nImage=headerbar.bmp\r\nLeftWidth=3\r\nRightWidth=3\r\nTopHeight=3\r\nBottomHeight=3\r\n\r\n";
    ini += "[ComboButton]\r\nImage=combobutton.bmp\r\nLeftWidth=2\r\nRightWidth=2\r\nTopHeight=2\r\nBottomHeight=2\r\n"
           "Trans=1\r\n\r\n";
    ini += "[SunkEdge]\r\nImage=sunkedge.bmp\r\nLeftWidth=2\r\nRightWidth=2\r\nTopHeight=2\r\nBottomHeight=2\r\n\r\n";
    ini += "[Progress]\r\nBitmap=progress.bmp\r\nLeftWidth=2\r\nRightWidth=2\r\nTopHeight=2\r\nBottomHeight=2\r\n\r\n";
    ini += "[Progress.Chunk]\r\nImage=chunk.bmp\r\nFrame=1\r\n\r\n";
    ini += "[StatusBarEdges]\r\nImage=statusbar.bmp\r\nLeftWidth=2\r\nRightWidth=2\r\nTopHeight=2\r\nBottomHeight=2\r\n\r\n";
    ini += "[HorzScrollThumb]\r\nImage=hthumb.bmp\r\nLeftWidth=3\r\nRightWidth=3\r\nTopHeight=3\r\nBottomHeight=3\r\n\r\n";
    ini += "[VertScrollThumb]\r\nImage=vthumb.bmp\r\nLeftWidth=3\r\nRightWidth=3\r\nTopHeight=3\r\nBottomHeight=3\r\n\r\n";
    out.members.insert(out.members.begin(), skin_member{"skin.ini", ini});
    return out;
}

int pack_folder(const std::string& folder, const std::string& target) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    // The description first, so that it is the first ".ini" member found.
    std::stable_partition(files.begin(), files.end(), [](const fs::path& p) { return p.extension() == ".ini"; });
    std::vector<skin_member> members;
    for (const fs::path& p : files) members.push_back({p.filename().string(), read_file(p.string(), static_cast<std::uintmax_t>(skin_limits::max_unpacked))});
    write_file_atomic(target, pack_skin_file(build_skin_package(members)));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && std::string(argv[1]) == "--pack") return pack_folder(argv[2], argv[3]);
        if (argc != 2) {
            std::fprintf(stderr, "usage: make_skins <out folder> | make_skins --pack <folder> <out.skn>\n");
            return 2;
        }
        const std::string dir = std::string(argv[1]) + "/skins";
        make_folders(dir);
        int n = 0;
        for (const theme& t : themes) {
            const skin_files f = draw_skin(t);
            write_file_atomic(dir + "/SkinItem" + std::to_string(n++) + ".skn",
                              pack_skin_file(build_skin_package(f.members, t.version)));
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_skins: %s\n", e.what());
        return 1;
    }
}
