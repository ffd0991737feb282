/*
 * Draws Qt widgets with the pictures and colours of a skin and hands what the skin does not cover
 * to the base style behind a QProxyStyle. The draw overrides first ask skinned, then paints or a
 * bit of skin_controls_, and an empty strip leads to a simpler drawing or to the base style.
 * load_images fills all the strips at once, and the drawing methods share them. For skinned scroll
 * bars, painting, hit testing and sub-control rectangles rest on the one geometry of bar_of. The
 * client at the end installs the style, then changes it in place or switches it to plain.
 */
#include "skin/ui/skin_style.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <map>

#include "skin/skin_geometry.h"
#include "skin/ui/skin_strip.h"

namespace luvaro {

namespace {

// The button order of the skin: 1 normal, 2 pressed, 3 disabled, 4 hot, 5 focused or default.
int button_state(QStyle::State st) {
    // The first match wins, so the order is the priority: a disabled button that is also checked
    // gives 3, and a checked button under the mouse gives 2, not 4.
    if (!(st & QStyle::State_Enabled)) return 3;
    if (st & (QStyle::State_Sunken | QStyle::State_On)) return 2;
    if (st & QStyle::State_MouseOver) return 4;
    if (st & QStyle::State_HasFocus) return 5;
    return 1;
}

// The first match wins, so a derived class must be tested before its base: QDateTimeEdit before
// QAbstractSpinBox, the header, table and text views before QAbstractScrollArea, and that before
// QFrame. Moving QFrame up would turn every scroll area into a panel.
control_class class_of(const QWidget* w) {
    using cc = control_class;
    if (qobject_cast<const QCheckBox*>(w)) return cc::check_box;
    if (qobject_cast<const QRadioButton*>(w)) return cc::radio_button;
    if (qobject_cast<const QToolButton*>(w)) return cc::speed_button;
    if (qobject_cast<const QPushButton*>(w)) return cc::button;
    if (qobject_cast<const QGroupBox*>(w)) return cc::group_box;
    if (qobject_cast<const QProgressBar*>(w)) return cc::progress_bar;
    if (qobject_cast<const QScrollBar*>(w)) return cc::scroll_bar;
    if (qobject_cast<const QComboBox*>(w)) return cc::combo_box;
    if (const auto* d = qobject_cast<const QDateTimeEdit*>(w))
        return d->calendarPopup() ? cc::date_time_picker : cc::date_time_updown;
    if (qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w)) return cc::edit;
    if (qobject_cast<const QTabBar*>(w) || qobject_cast<const QTabWidget*>(w)) return cc::page_control;
    if (qobject_cast<const QSlider*>(w)) return cc::track_bar;
    if (qobject_cast<const QHeaderView*>(w)) return cc::header;
    if (qobject_cast<const QTableView*>(w)) return cc::grid;
    if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)) return cc::memo;
    if (qobject_cast<const QAbstractScrollArea*>(w)) return cc::scrolling;
    if (qobject_cast<const QStatusBar*>(w)) return cc::status_bar;
    if (qobject_cast<const QFrame*>(w)) return cc::panel;
    return cc::other;
}

// The frame of a popup menu's background, where no item goes.
constexpr int menu_frame_width = 3;
// The height of a separator item on the desktop.
constexpr int menu_separator_height = 9;

// A widget without the property counts as tag 0, and so does one whose value does not convert to a
// number.
int tag_of(const QWidget* w) {
    const QVariant v = w->property(skin_tag_property);
    return v.isValid() ? v.toInt() : 0;
}

}  // namespace

// Every picture the style draws with, already keyed. An empty strip means that the skin lacks the
// picture, and the drawing methods test for that. The whole struct is replaced when the skin
// changes, so no strip of the former skin can remain.
struct skin_style::images {
    strip buttons, check, radio, group_edge, sunk_edge, progress, chunk, tabs, header, combo_button, combo_arrow,
        menu_item, hthumb, vthumb, hscroll, vscroll, scroll_cells, track, track_vert, slider_thumb, slider_thumb_vert,
        menu_bar, menu_background, status_edges, up_down, up_down_glyph;
    int progress_style = 0;
    // The filled part of a progress bar is drawn with the chunk picture: in
    // style 1, and in style 0 when the bar's second frame is the same picture
    // as its first (the fill would not show) and the skin has a chunk.
    bool progress_chunks = false;
};

// QProxyStyle takes ownership of base. The control switches are not among the arguments; a caller
// sets them separately before installing the style.
skin_style::skin_style(QStyle* base, const skin_data& skin, int disable_tag)
    : QProxyStyle(base), skin_(skin), disable_tag_(disable_tag), images_(std::make_unique<images>()) {
    load_images();
}

// Gives the installed style another skin without replacing the style object. It also ends the
// plain state, so a skin applied after a removal shows again.
void skin_style::change_skin(const skin_data& skin, int disable_tag, std::uint32_t skin_controls) {
    skin_ = skin;
    disable_tag_ = disable_tag;
    skin_controls_ = skin_controls;
    plain_ = false;
    // Fresh strips are needed because load_images leaves some fields alone, such as up_down when
    // the skin has no UpDown_Vert.
    images_ = std::make_unique<images>();
    load_images();
}

void skin_style::load_images() {
    auto& im = *images_;
    im.buttons = strip_of(skin_.Buttons);
    // The check and radio pictures come with the button element but have frame counts of their
    // own. They get no margins, since they are stretched whole and never drawn as a nine-grid.
    im.check = {keyed_image(skin_.Buttons.check_image), std::max(1, skin_.Buttons.check_frame_count), {}};
    im.radio = {keyed_image(skin_.Buttons.radio_image), std::max(1, skin_.Buttons.radio_frame_count), {}};
    // An element the skin does not have becomes an empty strip, which the drawing methods take as
    // absent.
    const auto opt = [](const auto& e) { return e ? strip_of(*e) : strip{}; };
    im.group_edge = opt(skin_.GroupBoxEdge);
    im.sunk_edge = opt(skin_.SunkEdge);
    im.progress = opt(skin_.Progress);
    im.progress_style = skin_.Progress ? skin_.Progress->style : 0;
    im.chunk = opt(skin_.Progress_Chunk);
    // A strip of one frame counts as having equal frames: frame(2) would be clamped to frame 1, so
    // the fill would look like the groove. The short circuit also spares the image copies in that
    // case.
    const bool same_frames =
        im.progress.count < 2 || im.progress.image.copy(im.progress.frame(1)) == im.progress.image.copy(im.progress.frame(2));
    im.progress_chunks = !im.chunk.empty() && (im.progress_style != 0 || same_frames);
    im.tabs = opt(skin_.Tabs);
    im.header = opt(skin_.Headerbar);
    im.combo_button = opt(skin_.ComboButton);
    // ExtraImages goes before ComboxArrow when the skin has both.
    im.combo_arrow = skin_.ExtraImages ? opt(skin_.ExtraImages) : opt(skin_.ComboxArrow);
    im.menu_item = opt(skin_.MenuItem);
    im.hthumb = opt(skin_.HorzScrollThumb);
    im.vthumb = opt(skin_.VertScrollThumb);
    im.hscroll = opt(skin_.HorzScroll);
    im.vscroll = opt(skin_.VertScroll);
    im.scroll_cells = opt(skin_.Scrollbar);
    im.track = opt(skin_.Track);
    im.track_vert = opt(skin_.TRACKVERT);
    im.slider_thumb = opt(skin_.Trackbar_ThumbHorz);
    // Without a vertical thumb picture the horizontal one serves both directions, unrotated.
    im.slider_thumb_vert = skin_.Trackbar_ThumbVert ? opt(skin_.Trackbar_ThumbVert) : im.slider_thumb;
    im.menu_bar = opt(skin_.MenuBar);
    im.menu_background = opt(skin_.MenuBackground);
    im.status_edges = opt(skin_.StatusBarEdges);
    // Face and glyph are two images of one element with the same frame count, so a single frame
    // number picks the matching pair in draw_up_down_half.
    if (skin_.UpDown_Vert) {
        im.up_down = strip_of(*skin_.UpDown_Vert);
        im.up_down_glyph = {keyed_image(skin_.UpDown_Vert->image2), std::max(1, skin_.UpDown_Vert->frame_count), {}};
    }
}

// Defined here and not in the class because the unique_ptr can delete images only where that
// struct is complete.
skin_style::~skin_style() = default;

// Tells whether the skin may touch w at all. The plain state refuses everything; a null widget, as
// when something is drawn without one, is accepted.
bool skin_style::skinned(const QWidget* w) const {
    if (plain_) return false;
    if (w == nullptr) return true;
    for (const QWidget* c = w; c != nullptr; c = c->parentWidget()) {
        // The walk ends at the first window, and a window is judged by unskinned_form_tag, not by
        // the disable tag. A control in a dialog therefore depends on that dialog and not on the
        // window that owns it.
        if (c->isWindow()) return tag_of(c) != unskinned_form_tag;
        // A control with the disable tag, and what lies inside it, stays plain.
        if (tag_of(c) == disable_tag_) return false;
    }
    return true;
}

// Asks the skin's classification whether a control of this kind is painted. The widget's own class
// goes first; the fallback, which names what the drawn element usually belongs to, counts only for
// a null or unrecognised widget. The plain state is not looked at here, so callers must have
// passed skinned before.
bool skin_style::paints(const QWidget* w, control_class fallback) const {
    control_facts f;
    f.cls = w ? class_of(w) : fallback;
    if (f.cls == control_class::other) f.cls = fallback;
    f.tag = w ? tag_of(w) : 0;
    // The last argument tells the rules whether the skin has tab pictures; any painter but none
    // means that the skin draws the control.
    return ClassifyControl(f, skin_controls_, disable_tag_, !images_->tabs.empty()).painter != painter_kind::none;
}

int skin_style::pixelMetric(PixelMetric pm, const QStyleOption* opt, const QWidget* w) const {
    // The wider panel makes room for the frame held in the background picture. It applies under
    // the same conditions as that picture in PE_PanelMenu; if the two differed, items would cover
    // the frame or leave a gap.
    if (pm == PM_MenuPanelWidth && !images_->menu_background.empty() && draws_menus(w)) return menu_frame_width;
    return QProxyStyle::pixelMetric(pm, opt, w);
}

void skin_style::polish(QWidget* w) {
    QProxyStyle::polish(w);
    // With hover on, Qt repaints these widgets as the mouse enters and leaves. The hot frames
    // chosen from State_MouseOver depend on that repaint.
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QScrollBar*>(w) ||
        qobject_cast<QSlider*>(w) || qobject_cast<QTabBar*>(w) || qobject_cast<QHeaderView*>(w))
        w->setAttribute(Qt::WA_Hover, true);
}

void skin_style::unpolish(QWidget* w) { QProxyStyle::unpolish(w); }

// A case that draws returns at once, and a case that breaks reaches the base style call at the
// end. A new case must keep to this, or the element is painted twice or not at all.
void skin_style::drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const {
    const auto& im = *images_;
    if (!skinned(w)) return QProxyStyle::drawPrimitive(pe, opt, p, w);
    const auto allowed = [&](control_class fallback) { return paints(w, fallback); };
    switch (pe) {
        case PE_PanelButtonCommand:
        case PE_PanelButtonBevel:
            if (!im.buttons.empty() && allowed(control_class::button)) {
                draw_nine(p, opt->rect, im.buttons, button_state(opt->state));
                return;
            }
            break;
        case PE_PanelButtonTool:
            // A tool button gets a face only while it is enabled and hovered, pressed or checked;
            // at rest the base style decides. Given this test, button_state can only answer 2 or 4
            // here.
            if (!im.buttons.empty() && (opt->state & (State_MouseOver | State_Sunken | State_On)) &&
                (opt->state & State_Enabled)) {
                draw_nine(p, opt->rect, im.buttons, button_state(opt->state));
                return;
            }
            break;
        case PE_IndicatorCheckBox:
            if (!im.check.empty() && allowed(control_class::check_box)) {
                // State_NoChange is Qt's mark for a partly checked box. The frame is worked out
                // from the number of frames in the strip too, since that number differs between
                // skins.
                const int n = check_box_frame(im.check.count, (opt->state & State_On) != 0,
                                              (opt->state & State_NoChange) != 0, !(opt->state & State_Enabled));
                draw_stretched(p, opt->rect, im.check, n);
                return;
            }
            break;
        case PE_IndicatorRadioButton:
            if (!im.radio.empty() && allowed(control_class::radio_button)) {
                draw_stretched(p, opt->rect, im.radio,
                               radio_button_frame(im.radio.count, (opt->state & State_On) != 0,
                                                  !(opt->state & State_Enabled)));
                return;
            }
            break;
        case PE_FrameGroupBox:
            // Once the skin owns the group box, this case ends in a return even without an edge
            // picture: a plain outline in the shadow colour then takes its place.
            if (!allowed(control_class::group_box)) break;
            if (!im.group_edge.empty()) {
                // Drawn hollow, so that what is already painted inside the box stays visible.
                draw_nine(p, opt->rect, im.group_edge, 1, true);
                return;
            }
            draw_shadow_outline(p, opt->rect);
            return;
        case PE_PanelLineEdit:
            // A line width of 0 means an edit without a frame, for instance one that sits inside
            // another control; it goes to the base style and gets no border of its own.
            if (const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(opt);
                f && f->lineWidth > 0 && allowed(control_class::edit)) {
                // The fill stays one pixel inside because draw_edit_border paints the outermost
                // ring itself.
                p->fillRect(opt->rect.adjusted(1, 1, -1, -1), opt->palette.brush(QPalette::Base));
                draw_edit_border(p, opt->rect);
                return;
            }
            break;
        case PE_FrameLineEdit:
        case PE_Frame:
            // The class given here matters only when the widget's own class is not recognised. A
            // QLabel with a frame, for example, is judged as a panel even though PE_Frame falls
            // back to scrolling.
            if (allowed(pe == PE_Frame ? control_class::scrolling : control_class::edit)) {
                draw_edit_border(p, opt->rect);
                return;
            }
            break;
        case PE_PanelMenu:
            if (draws_menus(w)) {
                // The picture holds background and frame in one; without it both are made from the
                // menu colour and an outline.
                if (!im.menu_background.empty()) {
                    draw_nine(p, opt->rect, im.menu_background, 1);
                } else {
                    p->fillRect(opt->rect, skin_qcolour(skin_.colours[sc_menu]));
                    draw_shadow_outline(p, opt->rect);
                }
                return;
            }
            break;
        case PE_FrameMenu:
            if (draws_menus(w)) {
                // The background above holds the frame already.
                if (im.menu_background.empty()) {
                    draw_shadow_outline(p, opt->rect);
                }
                // Returning even when nothing was drawn keeps the base style from laying its own
                // frame over the picture.
                return;
            }
            break;
        case PE_PanelStatusBar:
            if (paints(w, control_class::status_bar)) {
                p->fillRect(opt->rect, skin_qcolour(skin_.colours[sc_button_face]));
                return;
            }
            break;
        case PE_FrameStatusBarItem: {
            // Drawn for the item; the bar is its parent.
            const QWidget* bar = w != nullptr ? w->parentWidget() : nullptr;
            // A parent of another type is dropped, and paints then sees a null widget and judges
            // the case as a status bar. Passing that parent on would classify the item by the
            // wrong control.
            if (bar != nullptr && qobject_cast<const QStatusBar*>(bar) == nullptr) bar = nullptr;
            if (!paints(bar, control_class::status_bar)) break;
            if (!im.status_edges.empty()) {
                // Hollow, so that the face filled by PE_PanelStatusBar shows through the middle.
                draw_nine(p, opt->rect, im.status_edges, status_edge_frame(panel_bevel::lowered), true);
            } else {
                const QRect r = opt->rect.adjusted(0, 0, -1, -1);
                p->save();
                // Shadow on the top and left, highlight on the bottom and right make the panel
                // look sunken. The highlight is drawn second and so takes the two corners where
                // the colours meet.
                p->setPen(skin_qcolour(skin_.colours[sc_button_shadow]));
                p->drawLine(r.topLeft(), r.topRight());
                p->drawLine(r.topLeft(), r.bottomLeft());
                p->setPen(skin_qcolour(skin_.colours[sc_button_hilight]));
                p->drawLine(r.bottomLeft(), r.bottomRight());
                p->drawLine(r.topRight(), r.bottomRight());
                p->restore();
            }
            return;
        }
        default: break;
    }
    QProxyStyle::drawPrimitive(pe, opt, p, w);
}

// One-pixel outline in the skin's shadow colour, used wherever an edge picture is missing. The
// painter's pen and brush are the same afterwards as before.
void skin_style::draw_shadow_outline(QPainter* p, const QRect& r) const {
    p->save();
    p->setBrush(Qt::NoBrush);
    p->setPen(skin_qcolour(skin_.colours[sc_button_shadow]));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's size, hence the -1:
    // a rectangle 10 wide is outlined in columns 0 to 9, not 0 to 10.
    p->drawRect(r.adjusted(0, 0, -1, -1));
    p->restore();
}

void skin_style::draw_edit_border(QPainter* p, const QRect& r) const {
    // The skin's shadow outside, two white rings inside.
    p->save();
    p->setBrush(Qt::NoBrush);
    p->setPen(skin_qcolour(skin_.colours[sc_button_shadow]));
    // Each ring lies one pixel further in. For a width of 20 they fall on columns 0 and 19, 1 and
    // 18, then 2 and 17; without a brush the inside is left as it was.
    p->drawRect(r.adjusted(0, 0, -1, -1));
    p->setPen(Qt::white);
    p->drawRect(r.adjusted(1, 1, -2, -2));
    p->drawRect(r.adjusted(2, 2, -3, -3));
    p->restore();
}

// The one test for everything about popup menus: panel, frame, items, item size and panel width.
// They all have to ask it, or a menu would be measured in one look and painted in another.
bool skin_style::draws_menus(const QWidget* w) const {
    if (!skinned(w)) return false;
    // A menu opened from the menu bar follows the menu-bar switch, any other the popup switch.
    bool from_bar = false;
    // Climbs through menus until something else turns up. A submenu of a menu in the bar passes
    // its parent menu, reaches the QMenuBar and counts as from the bar; a context menu on an
    // ordinary widget stops at that widget and counts as a popup.
    for (const QWidget* c = w; c != nullptr; c = c->parentWidget()) {
        if (qobject_cast<const QMenuBar*>(c) != nullptr) {
            from_bar = true;
            break;
        }
        if (qobject_cast<const QMenu*>(c) == nullptr) break;
    }
    return (skin_controls_ & skin_bit(from_bar ? xcMainMenu : xcPopupMenu)) != 0;
}

// Paints one popup item from back to front: background, glyph or check mark, caption, shortcut,
// submenu arrow. Separators are finished early and take no part in the later steps. The places
// come from menu_item_layout, which shares the left margin of the item picture with
// sizeFromContents.
void skin_style::draw_menu_item(const QStyleOptionMenuItem& o, QPainter* p, const QWidget* w) const {
    const auto& im = *images_;
    const QRect r = o.rect;
    const bool enabled = (o.state & State_Enabled) != 0;
    const bool selected = (o.state & State_Selected) != 0;
    const int left_margin = skin_.MenuItem ? skin_.MenuItem->margins.left : 0;
    // The layout works with right and bottom edges that lie just outside, while QRect::right() is
    // the last pixel inside. So 1 is added going in and taken off coming back: an item 100 wide at
    // 0 has right() 99 and is passed as 100.
    const menu_item_place place = menu_item_layout({r.left(), r.top(), r.right() + 1, r.bottom() + 1}, left_margin,
                                                   menu_glyph_size(o.icon.isNull() ? 0 : 16, o.checked));
    const QRect text(QPoint(place.text.left, place.text.top), QPoint(place.text.right - 1, place.text.bottom - 1));
    p->save();
    if (o.menuItemType == QStyleOptionMenuItem::Separator) {
        if (!im.menu_item.empty()) {
            // Frame 2 of the item image: its ends as they are, the middle stretched.
            const QRect src = im.menu_item.frame(2);
            // Only the rows picked here are used, and they are drawn at their own height, so the
            // line in the picture is never squeezed vertically.
            const row_span rows = separator_rows(src.height(), r.height());
            const int h = rows.bottom - rows.top;
            // Centres the rows in the item: 3 rows in an item 9 high start 3 pixels down.
            const int y = r.top() + (r.height() - h) / 2;
            // The same limits as in draw_nine, but for the columns only: each end margin is at
            // most half the frame, and at most half the item.
            const int sl = std::min(im.menu_item.margins.left, src.width() / 2);
            const int sr = std::min(im.menu_item.margins.right, src.width() / 2);
            const int dl = std::min(sl, r.width() / 2), dr = std::min(sr, r.width() / 2);
            const int sy = src.top() + rows.top;
            p->drawImage(QRect(r.left(), y, dl, h), im.menu_item.image, QRect(src.left(), sy, sl, h));
            // Only the middle piece is stretched, taking the width the two ends leave over.
            p->drawImage(QRect(r.left() + dl, y, r.width() - dl - dr, h), im.menu_item.image,
                         QRect(src.left() + sl, sy, src.width() - sl - sr, h));
            p->drawImage(QRect(r.right() + 1 - dr, y, dr, h), im.menu_item.image,
                         QRect(src.left() + src.width() - sr, sy, sr, h));
        } else {
            // An etched line along the caption column, four pixels down.
            const int y = r.top() + 4;
            p->setPen(skin_qcolour(skin_.colours[sc_button_shadow]));
            p->drawLine(text.left(), y, text.right(), y);
            p->setPen(skin_qcolour(skin_.colours[sc_button_hilight]));
            p->drawLine(text.left(), y + 1, text.right(), y + 1);
        }
        p->restore();
        return;
    }
    if (!im.menu_item.empty()) {
        // Frame 1 is the item at rest and 4 the selected one; frame 2 is the separator. The choice
        // does not depend on the enabled state, which shows in the ink instead.
        draw_nine(p, r, im.menu_item, selected ? 4 : 1);
    } else {
        p->fillRect(r, skin_qcolour(skin_.colours[selected ? sc_hilight : sc_menu]));
    }
    QColor ink = skin_qcolour(skin_.colours[selected ? sc_hilight_text : sc_menu_text]);
    if (!enabled) {
        // Disabled text in the skin's shadow, unless that is the text colour itself.
        const bool same = plain_colour(skin_.colours[sc_button_shadow]) == plain_colour(skin_.colours[sc_menu_text]);
        ink = skin_qcolour(same ? system_colour(sys_button_shadow) : skin_.colours[sc_button_shadow]);
    }
    const QRect glyph(place.glyph.left, place.glyph.top, place.glyph.width(), place.glyph.height());
    const bool checked = o.checkType != QStyleOptionMenuItem::NotCheckable && o.checked;
    if (!o.icon.isNull()) {
        if (checked) {
            // The face goes on first because the dense pattern brush leaves gaps, and the face
            // colour has to show in them. Together with the sunken edge below this makes a checked
            // icon look like a pressed button.
            p->fillRect(glyph, skin_qcolour(skin_.colours[sc_button_face]));
            p->fillRect(glyph, QBrush(skin_qcolour(skin_.colours[sc_button_hilight]), Qt::Dense4Pattern));
            p->setPen(skin_qcolour(skin_.colours[sc_button_shadow]));
            p->drawLine(glyph.topLeft(), glyph.topRight());
            p->drawLine(glyph.topLeft(), glyph.bottomLeft());
            p->setPen(skin_qcolour(skin_.colours[sc_button_hilight]));
            p->drawLine(glyph.bottomLeft(), glyph.bottomRight());
            p->drawLine(glyph.topRight(), glyph.bottomRight());
        }
        // QIcon may return a smaller pixmap than asked for; it then sits at the top left of the
        // glyph area.
        const QPixmap pm = o.icon.pixmap(glyph.size(), enabled ? QIcon::Normal : QIcon::Disabled);
        p->drawPixmap(glyph.topLeft(), pm);
    } else if (checked) {
        // The check mark (or, for a choice among several, a dot) centred in
        // the item's height and the glyph column, one pixel right and down.
        QRect c(glyph.left() + 1, r.top() + (r.height() - glyph.height()) / 2 + 1, glyph.width(), glyph.height());
        p->setRenderHint(QPainter::Antialiasing, true);
        // The mark follows the background: highlight text on the selected frame, button text
        // otherwise. A disabled item's mark has the same ink as its caption.
        const QColor mark = enabled ? skin_qcolour(skin_.colours[selected ? sc_hilight_text : sc_button_text]) : ink;
        if (o.checkType == QStyleOptionMenuItem::Exclusive) {
            p->setPen(Qt::NoPen);
            p->setBrush(mark);
            p->drawEllipse(QRectF(c.center().x() - 2.5, c.center().y() - 2.5, 6, 6));
        } else {
            p->setPen(QPen(mark, 2));
            // A short stroke down and a longer one up, in fixed distances from the corner of c.
            // They do not scale, so another glyph size needs other points.
            const QPointF tick[] = {{c.left() + 3.5, c.top() + 8.0}, {c.left() + 6.5, c.top() + 11.0},
                                    {c.left() + 12.5, c.top() + 4.5}};
            p->drawPolyline(tick, 3);
        }
        // The restore at the end comes only after the submenu arrow is drawn, so the hint is
        // cleared here to keep smoothing out of that arrow.
        p->setRenderHint(QPainter::Antialiasing, false);
    }
    QString caption = o.text, shortcut;
    // Qt puts the shortcut behind a tab in the item text: "&Open\tCtrl+O" gives the caption
    // "&Open" and the shortcut "Ctrl+O". Only the first tab splits, and without one the shortcut
    // stays empty.
    if (const auto tab = caption.indexOf(QLatin1Char('\t')); tab >= 0) {
        shortcut = caption.mid(tab + 1);
        caption = caption.left(tab);
    }
    QFont font = o.font;
    if (o.menuItemType == QStyleOptionMenuItem::DefaultItem) font.setBold(true);
    p->setFont(font);
    p->setPen(ink);
    p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextExpandTabs,
                caption.isEmpty() ? QStringLiteral(" ") : caption);
    if (!shortcut.isEmpty())
        p->drawText(QRect(text.left(), text.top(), place.shortcut_right - text.left(), text.height()),
                    Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shortcut);
    if (o.menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The submenu arrow in the ten pixels the shortcut leaves free.
        const int x = place.shortcut_right + 3, cy = r.center().y();
        p->setPen(Qt::NoPen);
        p->setBrush(ink);
        const QPoint arrow[] = {{x, cy - 4}, {x + 4, cy}, {x, cy + 4}};
        p->drawPolygon(arrow, 3);
    }
    p->restore();
    (void)w;
}

// Makes popup items large enough for what draw_menu_item puts in them. The base size is always
// worked out first and only ever enlarged, never reduced.
QSize skin_style::sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& size,
                                   const QWidget* w) const {
    const QSize base = QProxyStyle::sizeFromContents(ct, opt, size, w);
    if (ct != CT_MenuItem || !draws_menus(w)) return base;
    const auto* o = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
    if (o == nullptr) return base;
    if (o->menuItemType == QStyleOptionMenuItem::Separator) {
        // As high as the skin's separator picture, as the desktop's separators are.
        const int picture = images_->menu_item.empty() ? 0 : images_->menu_item.frame(2).height();
        return {base.width(), std::max({base.height(), menu_separator_height, picture})};
    }
    bool from_bar = false;
    // Only the menu's direct parent counts here: a submenu is measured as not from the bar,
    // whereas draws_menus follows the whole chain of menus.
    if (const auto* m = qobject_cast<const QMenu*>(w)) from_bar = qobject_cast<const QMenuBar*>(m->parentWidget()) != nullptr;
    const int left_margin = skin_.MenuItem ? skin_.MenuItem->margins.left : 0;
    // Caption, glyph column, the shortcut's gap and the submenu arrow.
    const int width = size.width() + menu_item_extra_width(left_margin, o->maxIconWidth > 0, from_bar) +
                      (o->reservedShortcutWidth > 0 ? 10 : 0) + 12;
    return {std::max(base.width(), width), std::max(base.height(), 16 + 4)};
}

// Works like drawPrimitive: a case that draws returns, and the others end in the base style call
// below. Menu bar cases look at the xcMainMenu switch directly and do not go through paints.
void skin_style::drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const {
    const auto& im = *images_;
    if (!skinned(w)) return QProxyStyle::drawControl(ce, opt, p, w);
    switch (ce) {
        case CE_ProgressBarGroove:
            if (!im.progress.empty() && paints(w, control_class::progress_bar)) {
                // The face is laid down first because the key colour of the progress picture is
                // transparent and would let old content through.
                p->fillRect(opt->rect, skin_qcolour(skin_.colours[sc_button_face]));
                draw_nine(p, opt->rect, im.progress, 1);
                return;
            }
            break;
        case CE_ProgressBarContents:
            if (const auto* o = qstyleoption_cast<const QStyleOptionProgressBar*>(opt); o && !im.progress.empty() && paints(w, control_class::progress_bar)) {
                const bool vertical = !(o->state & State_Horizontal);
                const QRect r = o->rect;
                const int length = vertical ? r.height() : r.width();
                const int fill = progress_fill(length, o->minimum, o->maximum, o->progress);
                // Nothing is filled yet, so the groove drawn before stays as it is. Returning, not
                // breaking, keeps the base style from adding a fill of its own.
                if (fill <= 0) return;
                // A vertical bar fills from the bottom up. With the top at 0, a height of 100 and
                // a fill of 30, bottom() is 99 and the part starts at 99 + 1 - 30 = 70.
                const QRect part = vertical ? QRect(r.left(), r.bottom() + 1 - fill, r.width(), fill)
                                            : QRect(r.left(), r.top(), fill, r.height());
                if (!im.progress_chunks) {
                    // Frame 2 is the filled look; a strip with a single frame has to use its only
                    // one.
                    draw_nine(p, part, im.progress, std::min(2, im.progress.count));
                } else {
                    // The chunk keeps two pixels away from the groove's edge on every side. A fill
                    // of 4 pixels or less leaves an empty rectangle, for which draw_stretched
                    // draws nothing.
                    draw_stretched(p, part.adjusted(2, 2, -2, -2), im.chunk, 1);
                }
                return;
            }
            break;
        case CE_TabBarTabShape:
            if (const auto* o = qstyleoption_cast<const QStyleOptionTab*>(opt); o && !im.tabs.empty() && paints(w, control_class::page_control)) {
                int n = (o->state & State_Selected) ? 2 : 1;
                // The hot frame is used only when the strip really has four frames. Otherwise
                // frame 4 would be clamped to the last one, which in a strip of two is the
                // selected look.
                if (n == 1 && (o->state & State_MouseOver) && im.tabs.count >= 4) n = 4;
                QRect r = o->rect;
                // Tabs that are not selected start two pixels lower, so the selected one stands
                // out above them.
                if (!(o->state & State_Selected)) r.adjust(0, 2, 0, 0);
                draw_nine(p, r, im.tabs, n);
                return;
            }
            break;
        case CE_MenuBarEmptyArea:
            if ((skin_controls_ & skin_bit(xcMainMenu)) != 0 && !im.menu_bar.empty()) {
                // The picture is laid over the whole bar and not just the empty area. Its corners
                // then fall on the ends of the bar, and it lines up with the pieces drawn under
                // the items.
                draw_nine(p, w != nullptr ? w->rect() : opt->rect, im.menu_bar, 1);
                return;
            }
            break;
        case CE_MenuBarItem:
            if (const auto* o = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
                o && !im.menu_item.empty() && (skin_controls_ & skin_bit(xcMainMenu)) != 0) {
                if (!im.menu_bar.empty()) {
                    // The bar's image under the item, as if the bar were one piece.
                    p->save();
                    // Without the clip each item would paint the entire bar again and cover the
                    // items already drawn.
                    p->setClipRect(o->rect);
                    draw_nine(p, w != nullptr ? w->rect() : o->rect, im.menu_bar, 1);
                    p->restore();
                } else {
                    p->fillRect(o->rect, skin_qcolour(skin_.colours[sc_menubar]));
                }
                // A disabled item never gets the selected frame, even when the keyboard or mouse
                // rests on it.
                const bool selected = (o->state & State_Selected) && (o->state & State_Enabled);
                // Frame 2 is the separator: hot and pressed both show the selected frame.
                if (selected) draw_nine(p, o->rect, im.menu_item, 4);
                p->save();
                // On the selected frame the caption takes the highlight's text colour, as in the popup.
                p->setPen(!(o->state & State_Enabled) ? o->palette.color(QPalette::Disabled, QPalette::WindowText)
                          : selected                  ? skin_qcolour(skin_.colours[sc_hilight_text])
                                                      : skin_qcolour(skin_.colours[sc_menubar_text]));
                p->drawText(o->rect, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, o->text);
                p->restore();
                return;
            }
            break;
        case CE_MenuItem:
            if (const auto* o = qstyleoption_cast<const QStyleOptionMenuItem*>(opt); o && draws_menus(w)) {
                // Reached only after draws_menus, which has checked the switch for this menu and
                // the skinned state.
                draw_menu_item(*o, p, w);
                return;
            }
            break;
        case CE_HeaderSection:
            if (!im.header.empty() && paints(w, control_class::header)) {
                draw_nine(p, opt->rect, im.header, (opt->state & State_MouseOver) ? 2 : 1);
                return;
            }
            break;
        case CE_HeaderEmptyArea:
            if (!im.header.empty() && paints(w, control_class::header)) {
                draw_nine(p, opt->rect, im.header, 1);
                return;
            }
            break;
        default: break;
    }
    QProxyStyle::drawControl(ce, opt, p, w);
}

namespace {

// A Qt scroll bar in the skin's terms: the range counts the page in, as the
// skin's rules expect.
struct bar_geometry {
    bool vertical;
    // Both are in pixels along the bar, counted from its own top or left end and not from the
    // widget's origin.
    int length, arrow;
    scroll_thumb thumb;
};

// Turns Qt's option into pixel positions along the bar. Nothing is stored, so painting, hit
// testing and rectangles agree as long as they all start from the same option.
bar_geometry bar_of(const QStyleOptionSlider& o) {
    bar_geometry g;
    g.vertical = o.orientation == Qt::Vertical;
    g.length = g.vertical ? o.rect.height() : o.rect.width();
    const int thickness = g.vertical ? o.rect.width() : o.rect.height();
    // Arrows are as long as the bar is thick, but the two never take more than the whole bar: 17
    // thick and 24 long gives 12 for each and leaves no groove.
    g.arrow = std::max(0, std::min(thickness, g.length / 2));
    const int page = std::max(0, o.pageStep);
    // Qt's maximum is the last start position of a page, while the skin's rules want the last
    // position shown. With a maximum of 90 and a page of 10 this gives 99. A page of 0 leaves the
    // maximum alone.
    const int max = page > 0 ? o.maximum + page - 1 : o.maximum;
    // sliderPosition follows the mouse during a drag even when tracking is off and the value has
    // not changed yet.
    g.thumb = scroll_thumb_of(g.length, g.arrow, o.minimum, max, page, o.sliderPosition);
    return g;
}

// Maps a stretch of the bar, with from included and to excluded, to a rectangle of full thickness.
// If to lies before from the result is empty, never negative in size.
QRect along(const QStyleOptionSlider& o, bool vertical, int from, int to) {
    to = std::max(from, to);
    return vertical ? QRect(o.rect.left(), o.rect.top() + from, o.rect.width(), to - from)
                    : QRect(o.rect.left() + from, o.rect.top(), to - from, o.rect.height());
}

}  // namespace

// Decides whether this style owns the geometry of the bar. When it says no, rectangles and hit
// tests go to the base style together, so a bar never mixes two layouts. A thumb picture for the
// bar's own direction is enough, and so are the scroll cells.
bool skin_style::skins_scroll_bar(const QStyleOptionComplex* opt, const QWidget* w) const {
    const auto* o = qstyleoption_cast<const QStyleOptionSlider*>(opt);
    if (o == nullptr || !skinned(w) || (skin_controls_ & skin_bit(xcScrollbar)) == 0) return false;
    const auto& im = *images_;
    const bool vertical = o->orientation == Qt::Vertical;
    return !(vertical ? im.vthumb : im.hthumb).empty() || !im.scroll_cells.empty();
}

QRect skin_style::subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                                 const QWidget* w) const {
    if (cc == CC_ScrollBar && skins_scroll_bar(opt, w)) {
        // The cast needs no test here: skins_scroll_bar is false when the option is not a slider
        // option.
        const auto& o = *qstyleoption_cast<const QStyleOptionSlider*>(opt);
        const bar_geometry g = bar_of(o);
        // The parts share their borders, each ending where the next begins: first arrow, page
        // before the thumb, thumb, page after it, last arrow. With an end position left out of
        // each part, no pixel belongs to two of them.
        switch (sc) {
            case SC_ScrollBarSubLine: return along(o, g.vertical, 0, g.arrow);
            case SC_ScrollBarAddLine: return along(o, g.vertical, g.length - g.arrow, g.length);
            case SC_ScrollBarGroove: return along(o, g.vertical, g.arrow, g.length - g.arrow);
            case SC_ScrollBarSlider: return along(o, g.vertical, g.thumb.start, g.thumb.end);
            case SC_ScrollBarSubPage: return along(o, g.vertical, g.arrow, g.thumb.start);
            case SC_ScrollBarAddPage: return along(o, g.vertical, g.thumb.end, g.length - g.arrow);
            default: break;
        }
    }
    return QProxyStyle::subControlRect(cc, opt, sc, w);
}

QStyle::SubControl skin_style::hitTestComplexControl(ComplexControl cc, const QStyleOptionComplex* opt,
                                                     const QPoint& pt, const QWidget* w) const {
    if (cc == CC_ScrollBar && skins_scroll_bar(opt, w)) {
        const auto& o = *qstyleoption_cast<const QStyleOptionSlider*>(opt);
        if (!o.rect.contains(pt)) return SC_None;
        const bar_geometry g = bar_of(o);
        // Only the distance along the bar matters from here on, since the point is known to lie
        // inside it.
        const int a = g.vertical ? pt.y() - o.rect.top() : pt.x() - o.rect.left();
        // The rules' part names are turned into Qt's: the track before the thumb pages back, the
        // track after it pages forward.
        switch (HitTestPart(a, g.arrow, g.thumb, g.length)) {
            case sp_first_arrow: return SC_ScrollBarSubLine;
            case sp_second_arrow: return SC_ScrollBarAddLine;
            case sp_track_before: return SC_ScrollBarSubPage;
            case sp_track_after: return SC_ScrollBarAddPage;
            case sp_thumb: return SC_ScrollBarSlider;
            default: return SC_None;
        }
    }
    return QProxyStyle::hitTestComplexControl(cc, opt, pt, w);
}

// Paints background, track, arrows and thumb in that order, since each may lie over the one
// before. A false result means that nothing was painted and the base style may still draw the bar.
bool skin_style::draw_scroll_bar(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const {
    const auto* o = qstyleoption_cast<const QStyleOptionSlider*>(opt);
    if (o == nullptr) return false;
    const auto& im = *images_;
    const bool vertical = o->orientation == Qt::Vertical;
    const strip& thumb = vertical ? im.vthumb : im.hthumb;
    if (thumb.empty() && im.scroll_cells.empty()) return false;
    const bool enabled = (o->state & State_Enabled) != 0;
    // A skin that sets no scroll bar colour of its own gets its button face colour.
    p->fillRect(o->rect, skin_qcolour(skin_.colours[skin_.given[sc_scrollbar] ? sc_scrollbar : sc_button_face]));
    const QRect groove = subControlRect(CC_ScrollBar, o, SC_ScrollBarGroove, w);
    const strip& track = vertical ? im.vscroll : im.hscroll;
    if (!track.empty()) draw_nine(p, groove, track, enabled ? 1 : 3);
    // Arrows: the skin's cells, or a button face with the plain arrow on it.
    const struct {
        // Each direction owns four cells in a row: left from 1, right from 5, up from 9 and down
        // from 13. The plain arrow is used only when there are no cells.
        SubControl sc;
        int cell;
        PrimitiveElement arrow;
    } arrows[] = {{SC_ScrollBarSubLine, vertical ? 9 : 1, vertical ? PE_IndicatorArrowUp : PE_IndicatorArrowLeft},
                  {SC_ScrollBarAddLine, vertical ? 13 : 5, vertical ? PE_IndicatorArrowDown : PE_IndicatorArrowRight}};
    for (const auto& a : arrows) {
        const QRect r = subControlRect(CC_ScrollBar, o, a.sc, w);
        if (r.isEmpty()) continue;
        const bool active = o->activeSubControls & a.sc;
        const bool pressed = active && (o->state & State_Sunken);
        if (!im.scroll_cells.empty()) {
            // Within its four cells an arrow uses the first at rest, the second pressed and the
            // fourth when active: a pressed down arrow is 13 + 1 = 14, an active left arrow 1 + 3
            // = 4.
            draw_stretched(p, r, im.scroll_cells, a.cell + (pressed ? 1 : active ? 3 : 0));
        } else {
            QStyleOption b = *o;
            b.rect = r;
            // The option's state describes the whole bar. It is rebuilt for this arrow alone,
            // otherwise pressing one arrow would make both look pressed.
            b.state = (o->state & State_Enabled) | (pressed ? State_Sunken : State_None) |
                      (active && (o->state & State_MouseOver) ? State_MouseOver : State_None);
            draw_nine(p, r, im.buttons, button_state(b.state));
            // Goes straight to the base style; the face beneath is already drawn, so only the
            // arrow is wanted from it.
            QProxyStyle::drawPrimitive(a.arrow, &b, p, w);
        }
    }
    // A disabled bar, or one with nothing to scroll, shows its track without a thumb.
    if (enabled && o->maximum > o->minimum) {
        const QRect r = subControlRect(CC_ScrollBar, o, SC_ScrollBarSlider, w);
        const bool active = o->activeSubControls & SC_ScrollBarSlider;
        // Thumb pictures have their own order: 1 normal, 2 pressed, 3 hot. When a button picture
        // stands in for the thumb, hot has to become 4, as in button_state.
        const int n = active && (o->state & State_Sunken) ? 2 : active && (o->state & State_MouseOver) ? 3 : 1;
        if (!thumb.empty()) {
            draw_nine(p, r, thumb, n);
        } else {
            draw_nine(p, r, im.buttons, n == 2 ? 2 : n == 3 ? 4 : 1);
        }
    }
    return true;
}

// Draws the field, its edge and the drop-down button. The current text is missing on purpose of
// Qt's design: QComboBox asks for it separately as a control element, which drawControl passes to
// the base style.
bool skin_style::draw_combo(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const {
    const auto* o = qstyleoption_cast<const QStyleOptionComboBox*>(opt);
    const auto& im = *images_;
    if (o == nullptr || im.combo_button.empty()) return false;
    const bool enabled = (o->state & State_Enabled) != 0;
    const bool pressed = (o->state & State_Sunken) != 0;
    const bool hot = (o->state & (State_MouseOver | State_HasFocus)) != 0;
    // The button order of the combo's images: normal, pressed, disabled, hot.
    const int n = !enabled ? 3 : pressed ? 2 : hot ? 4 : 1;
    // Filled before the edge and one pixel inside it. An editable combo has the background of an
    // edit, the others that of a button.
    p->fillRect(o->rect.adjusted(1, 1, -1, -1), o->palette.brush(o->editable ? QPalette::Base : QPalette::Button));
    if (skin_.ComboButton && skin_.ComboButton->style == 2) {
        // One face over the whole control: the edge, the button and its arrow,
        // the text area left open.
        draw_nine(p, o->rect, im.combo_button, n);
        return true;
    }
    if (!im.sunk_edge.empty()) {
        // Hollow, or the middle of the edge picture would cover the field just filled.
        draw_nine(p, o->rect, im.sunk_edge, n, true);
    } else {
        draw_shadow_outline(p, o->rect);
    }
    const QRect button = subControlRect(CC_ComboBox, o, SC_ComboBoxArrow, w);
    draw_nine(p, button, im.combo_button, n);
    if (!im.combo_arrow.empty()) {
        // An arrow strip with fewer frames shows its last one for the higher states; with one
        // frame the arrow looks the same in all of them.
        draw_centred(p, button, im.combo_arrow, std::min(n, im.combo_arrow.count));
    } else {
        QStyleOption a = *o;
        a.rect = button.adjusted(3, 3, -3, -3);
        QProxyStyle::drawPrimitive(PE_IndicatorArrowDown, &a, p, w);
    }
    return true;
}

// Either picture is enough for the skin to take the slider over; the missing one is left out or
// replaced by an outline. Groove and handle rectangles still come from the base style, because
// subControlRect only changes scroll bars.
bool skin_style::draw_slider(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const {
    const auto* o = qstyleoption_cast<const QStyleOptionSlider*>(opt);
    const auto& im = *images_;
    if (o == nullptr) return false;
    const bool vertical = o->orientation == Qt::Vertical;
    const strip& thumb = vertical ? im.slider_thumb_vert : im.slider_thumb;
    const strip& track = vertical ? im.track_vert : im.track;
    if (thumb.empty() && track.empty()) return false;
    const QRect groove = subControlRect(CC_Slider, o, SC_SliderGroove, w);
    if (!track.empty()) {
        // The channel keeps the picture's own thickness and is centred in the groove: a track
        // picture 4 high in a groove 24 high is drawn 4 high, and only its length is stretched.
        const QRect src = track.frame(1);
        QRect channel = groove;
        if (vertical) {
            channel.setWidth(std::min(src.width(), groove.width()));
            channel.moveCenter(groove.center());
        } else {
            channel.setHeight(std::min(src.height(), groove.height()));
            channel.moveCenter(groove.center());
        }
        draw_nine(p, channel, track, 1);
    }
    if (o->subControls & SC_SliderTickmarks) {
        QStyleOptionSlider ticks = *o;
        // The copy asks for tick marks alone; otherwise the base style would paint its own groove
        // and handle over the skin's.
        ticks.subControls = SC_SliderTickmarks;
        QProxyStyle::drawComplexControl(CC_Slider, &ticks, p, w);
    }
    const QRect handle = subControlRect(CC_Slider, o, SC_SliderHandle, w);
    if (!thumb.empty()) {
        draw_stretched(p, handle, thumb, std::min(2, thumb.count));
    } else {
        draw_shadow_outline(p, handle);
    }
    return true;
}

// Draws one half of an up-down control; button is 0 for up, and any other value points down. Both
// spin boxes and lone arrow tool buttons end here, with a state worked out by up_down_state.
void skin_style::draw_up_down_half(QPainter* p, const QRect& r, int button, int state) const {
    const auto& im = *images_;
    if (r.isEmpty()) return;
    if (!im.up_down.empty()) {
        const int n = up_down_frame(button, state, false);
        draw_stretched(p, r, im.up_down, n);
        // The glyph lies over the face at its own size, where the face is stretched. If the skin
        // has no glyph image, this call draws nothing.
        draw_centred(p, r, im.up_down_glyph, n);
        return;
    }
    // A face in the skin's colours with an arrow of lines, two pixels above the centre.
    p->save();
    p->fillRect(r, skin_qcolour(skin_.colours[state == 2 || state == 4 ? sc_button_shadow : sc_button_face]));
    p->setPen(skin_qcolour(skin_.colours[sc_button_dk_shadow]));
    p->drawRect(r.adjusted(0, 0, -1, -1));
    p->setPen(skin_qcolour(skin_.colours[state == 3 ? sc_button_shadow : sc_button_text]));
    const int cx = r.left() + r.width() / 2, top = r.top() + r.height() / 2 - 2;
    // Three lines build the arrow. For up, half is 0, 1, 2, which gives lines of 1, 3 and 5 pixels
    // from the top; for down the order is reversed.
    for (int i = 0; i < 3; ++i) {
        const int half = button == 0 ? i : 2 - i;
        p->drawLine(cx - half, top + i, cx + half, top + i);
    }
    p->restore();
}

// The field belongs to the edit class, so the skin draws it even when the xcSpin switch is off;
// that switch decides about the two buttons only.
bool skin_style::draw_spin_box(const QStyleOptionComplex* opt, QPainter* p, const QWidget* w) const {
    const auto* o = qstyleoption_cast<const QStyleOptionSpinBox*>(opt);
    if (o == nullptr || !paints(w, control_class::edit)) return false;
    const bool enabled = (o->state & State_Enabled) != 0;
    if (o->frame) {
        p->fillRect(o->rect.adjusted(1, 1, -1, -1), o->palette.brush(QPalette::Base));
        draw_edit_border(p, o->rect);
    } else {
        p->fillRect(o->rect, o->palette.brush(QPalette::Base));
    }
    if (o->buttonSymbols == QAbstractSpinBox::NoButtons) return true;
    if ((skin_controls_ & skin_bit(xcSpin)) == 0) {
        // Here the base style draws just the buttons: the copy has no frame and asks for nothing
        // else, so the field painted above is kept.
        QStyleOptionSpinBox buttons = *o;
        buttons.subControls = o->subControls & (SC_SpinBoxUp | SC_SpinBoxDown);
        buttons.frame = false;
        QProxyStyle::drawComplexControl(CC_SpinBox, &buttons, p, w);
        return true;
    }
    const struct {
        SubControl sc;
        int button;
        QAbstractSpinBox::StepEnabledFlag step;
    } halves[] = {{SC_SpinBoxUp, 0, QAbstractSpinBox::StepUpEnabled},
                  {SC_SpinBoxDown, 1, QAbstractSpinBox::StepDownEnabled}};
    // Each half gets its own state. At the maximum StepUpEnabled is missing, so the up half is
    // drawn disabled while the down half still works; under limits pressed and hot to the half the
    // mouse is on.
    for (const auto& h : halves) {
        const QRect r = subControlRect(CC_SpinBox, o, h.sc, w);
        const bool under = (o->activeSubControls & h.sc) != 0;
        const int state = up_down_state(enabled && (o->stepEnabled & h.step), under, (o->state & State_Sunken) != 0,
                                        (o->state & State_MouseOver) != 0);
        draw_up_down_half(p, r, h.button, state);
    }
    return true;
}

// Each helper returns false when it cannot draw the control, and the call then goes on to the base
// style. The switches are tested here for scroll bar, combo and slider, while draw_spin_box tests
// its own.
void skin_style::drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                                    const QWidget* w) const {
    if (skinned(w)) {
        const bool flag_scroll = (skin_controls_ & skin_bit(xcScrollbar)) != 0;
        const bool flag_combo = (skin_controls_ & skin_bit(xcCombo)) != 0;
        const bool flag_track = (skin_controls_ & skin_bit(xcTrackBar)) != 0;
        if (cc == CC_ScrollBar && flag_scroll && draw_scroll_bar(opt, p, w)) return;
        if (cc == CC_ComboBox && flag_combo && draw_combo(opt, p, w)) return;
        if (cc == CC_Slider && flag_track && draw_slider(opt, p, w)) return;
        if (cc == CC_SpinBox && draw_spin_box(opt, p, w)) return;
        // A tool button showing only an up or down arrow is one half of a spin button.
        if (const auto* t = qstyleoption_cast<const QStyleOptionToolButton*>(opt);
            t && cc == CC_ToolButton && (skin_controls_ & skin_bit(xcSpin)) != 0 &&
            (t->features & QStyleOptionToolButton::Arrow) && t->text.isEmpty() &&
            (t->arrowType == Qt::UpArrow || t->arrowType == Qt::DownArrow)) {
            // This button is a whole half by itself, so no sub-control has to be looked up. A
            // press counts as being under the mouse too.
            const bool enabled = (t->state & State_Enabled) != 0;
            const bool hot = (t->state & State_MouseOver) != 0;
            const bool pressed = (t->state & State_Sunken) != 0;
            draw_up_down_half(p, t->rect, t->arrowType == Qt::UpArrow ? 0 : 1,
                              up_down_state(enabled, hot || pressed, pressed, hot));
            return;
        }
    }
    QProxyStyle::drawComplexControl(cc, opt, p, w);
}

// ---------------------------------------------------------------- the client

style_skin_client::style_skin_client(QString plain_style) : plain_(std::move(plain_style)) {}

namespace {

// The look of every control changed in place: the windows paint it anew.
// The menus measure their items again (a skin's menu items take more room).
void restyled() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Qt sends StyleChange itself only when a style is installed, not when one changes inside.
        // Without this event a menu would keep the item sizes measured under the former look.
        if (qobject_cast<QMenu*>(top) != nullptr) {
            QEvent changed(QEvent::StyleChange);
            QCoreApplication::sendEvent(top, &changed);
        }
        // Hidden windows need no update, as they are painted when they are next shown.
        if (top->isVisible()) top->update();
    }
}

}  // namespace

// Puts a skin in force. If the application already runs on a skin_style, that object is changed in
// place, which avoids the polishing of all widgets that QApplication::setStyle brings; otherwise a
// new one is installed. Without an application object nothing happens.
void style_skin_client::skin_applied(const TSkinSource& skin) {
    if (QCoreApplication::instance() == nullptr) return;
    if (auto* in_force = dynamic_cast<skin_style*>(QApplication::style())) {
        in_force->change_skin(skin.data(), skin.DisableTag, skin.SkinControls);
        restyled();
        return;
    }
    // Installing a style can replace the application's palette with the style's own, so the
    // palette is kept here and set again afterwards.
    const QPalette palette = QApplication::palette();
    // If no style is known by the name in plain_, create returns null, and QProxyStyle then works
    // over the platform's default style.
    auto* style = new skin_style(QStyleFactory::create(plain_), skin.data(), skin.DisableTag);
    // Must come before setStyle, because widgets may be measured and painted with these switches
    // as soon as the style is installed.
    style->set_skin_controls(skin.SkinControls);
    QApplication::setStyle(style);
    QApplication::setPalette(palette);
}

// Leaves the style object installed and only makes it pass everything to its base, so the next
// skin_applied can again work in place. When the style is plain already, the repaint is skipped.
void style_skin_client::skin_removed() {
    if (QCoreApplication::instance() == nullptr) return;
    auto* in_force = dynamic_cast<skin_style*>(QApplication::style());
    if (in_force == nullptr || in_force->plain()) return;
    in_force->set_plain(true);
    restyled();
}

// Installs the style ahead of any skin, in the plain state, so that the first skin_applied finds
// it and changes it in place. Does nothing if a skin_style is installed already.
void style_skin_client::wrap_plain_style() {
    if (QCoreApplication::instance() == nullptr || dynamic_cast<skin_style*>(QApplication::style()) != nullptr) return;
    QStyle* plain = QStyleFactory::create(plain_);
    if (plain == nullptr) return;
    auto* style = new skin_style(plain, skin_data{}, 0);
    // Set before installing, so that no widget is ever drawn from the empty skin data. It also
    // makes skinned answer before it compares any tag with the 0 given above.
    style->set_plain(true);
    const QPalette palette = QApplication::palette();
    QApplication::setStyle(style);
    QApplication::setPalette(palette);
}

// Takes the skin_style out altogether, where skin_removed only silences it. setStyle deletes the
// replaced style, so no pointer to it may be used afterwards.
void style_skin_client::restore_plain_style() {
    if (QCoreApplication::instance() == nullptr) return;
    if (dynamic_cast<skin_style*>(QApplication::style()) == nullptr) return;
    QStyle* plain = QStyleFactory::create(plain_);
    // When the plain style cannot be created, the installed one stays, so the application is never
    // left without a style.
    if (plain == nullptr) return;
    const QPalette palette = QApplication::palette();
    QApplication::setStyle(plain);
    QApplication::setPalette(palette);
}

}  // namespace luvaro
