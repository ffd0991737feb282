/*
 * Replaces the desktop's window decoration with a frame painted from skin data. An
 * application-wide event filter picks the windows that qualify and gives each a frame object,
 * which makes the window frameless, reserves room with contents margins and lays child widgets
 * over that room. Those widgets paint borders, title and caption buttons and turn mouse input into
 * moves, resizes and button actions, sharing the hot button index and pressed flag kept in the
 * frame object. Sizes flow from the skin into margins, then part positions, then the window mask,
 * so a skin change has to pass through set_skin. Deleting the frame object gives the window back
 * its earlier flags and margins.
 */
#include "skin/ui/skin_frame.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <utility>
#include <vector>

#include "platform/step_point.h"
#include "platform/ui/dialog_owner.h"
#include "skin/skin_geometry.h"
#include "skin/skin_source.h"
#include "skin/ui/skin_strip.h"
#include "skin/ui/skin_style.h"

namespace luvaro {

namespace {

// A corner combines two edges, so a top_left drag changes both the top and the left of the
// geometry. Hits that size nothing, such as caption, client and menu, give the empty set; both
// callers sort those out before asking.
Qt::Edges edges_of(frame_hit h) {
    switch (h) {
        case frame_hit::left: return Qt::LeftEdge;
        case frame_hit::right: return Qt::RightEdge;
        case frame_hit::top: return Qt::TopEdge;
        case frame_hit::bottom: return Qt::BottomEdge;
        case frame_hit::top_left: return Qt::TopEdge | Qt::LeftEdge;
        case frame_hit::top_right: return Qt::TopEdge | Qt::RightEdge;
        case frame_hit::bottom_left: return Qt::BottomEdge | Qt::LeftEdge;
        case frame_hit::bottom_right: return Qt::BottomEdge | Qt::RightEdge;
        default: return {};
    }
}

// Opposite corners share one diagonal cursor. The default arrow also matters: it undoes a sizing
// cursor once the pointer moves from the border to the caption.
Qt::CursorShape cursor_of(frame_hit h) {
    switch (h) {
        case frame_hit::left:
        case frame_hit::right: return Qt::SizeHorCursor;
        case frame_hit::top:
        case frame_hit::bottom: return Qt::SizeVerCursor;
        case frame_hit::top_left:
        case frame_hit::bottom_right: return Qt::SizeFDiagCursor;
        case frame_hit::top_right:
        case frame_hit::bottom_left: return Qt::SizeBDiagCursor;
        default: return Qt::ArrowCursor;
    }
}

// Painting, double-clicks and the dialog rule in buttons() all rely on this set. The switch in
// carry_out lists the same three numbers itself, so the two have to be changed together.
bool is_system_icon(int action) { return action == 3 || action == 11 || action == 12; }

// How long after a show the native window's place is held to the widget's:
// the window manager's word on a new window comes within this time.
constexpr qint64 placement_watch_ms = 1500;

}  // namespace

// ---------------------------------------------------------------- frame_part

frame_part::frame_part(skinned_frame& frame, side s, QWidget* window) : QWidget(window), frame_(frame), side_(s) {
    // Without tracking, Qt sends moves only while a mouse button is held, and neither the hover
    // picture nor the sizing cursor would follow the pointer.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to cover the whole part itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// p is in window coordinates, like the rectangles from buttons(), so callers add pos() to a local
// point. The first match wins, and -1 means no button. An element with a negative action is
// painted but can't be hit.
int frame_part::button_at(QPoint p) const {
    const auto buttons = frame_.buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].element->action >= 0 && buttons[i].rect.contains(p)) return static_cast<int>(i);
    }
    return -1;
}

void frame_part::paintEvent(QPaintEvent*) {
    QWidget* w = frame_.window();
    if (w == nullptr) return;
    QPainter p(this);
    p.translate(-pos());  // paint in window coordinates
    const skin_data& s = frame_.skin();
    const frame_sizes& f = frame_.sizes();
    const int width = w->width(), height = w->height();
    const bool active = w->isActiveWindow();
    // Frame 1 is the active look and frame 2 the inactive one; a strip with fewer than two frames
    // keeps frame 1 in both states.
    const auto frame_no = [active](const TDataSkinObject& e) { return active || e.frame_count < 2 ? 1 : 2; };
    // The base colour goes down first, so places the strips leave uncovered don't show stale
    // pixels.
    p.fillRect(geometry(), skin_qcolour(s.colours[sc_button_face]));
    switch (side_) {
        case side::left:
            // The rectangle spans the full window height although this part begins below the
            // caption. Clipping to the widget leaves just its own slice, which lines up with the
            // upper slice of the same border painted by the caption part.
            draw_nine(&p, QRect(0, 0, f.left, height), strip_of(s.borders[border_left]), frame_no(s.borders[border_left]));
            return;
        case side::right:
            draw_nine(&p, QRect(width - f.right, 0, f.right, height), strip_of(s.borders[border_right]),
                      frame_no(s.borders[border_right]));
            return;
        case side::bottom:
            draw_nine(&p, QRect(f.left, height - f.bottom, width - f.left - f.right, f.bottom),
                      strip_of(s.borders[border_bottom], true), frame_no(s.borders[border_bottom]));
            return;
        case side::caption: break;
    }
    draw_nine(&p, QRect(0, 0, f.left, height), strip_of(s.borders[border_left]), frame_no(s.borders[border_left]));
    draw_nine(&p, QRect(width - f.right, 0, f.right, height), strip_of(s.borders[border_right]),
              frame_no(s.borders[border_right]));
    const QRect title(f.left, 0, width - f.left - f.right, f.caption);
    draw_nine(&p, title, strip_of(s.borders[border_top], true), frame_no(s.borders[border_top]));
    // The caption text: shifted, centred or right-aligned as the skin says,
    // and kept clear of the right-aligned caption buttons.
    const int extent = caption_button_extent(s, frame_.state());
    const QString text = w->windowTitle();
    QFont font = w->font();
    font.setBold(true);
    p.setFont(font);
    const int text_w = p.fontMetrics().horizontalAdvance(text);
    int x = title.left() + s.title.margins.left;
    // A dialog has no system icon: its text moves left into that room.
    if (frame_.dialog() && s.title.text_alignment == 0) x -= 16;
    // With title.left() 4, a title width of 292 and a text width of 100, x becomes 4 + 96 = 100.
    // The skin's left margin plays no part in this case, nor in the right-aligned one below.
    if (s.title.text_alignment == 1) x = title.left() + (title.width() - text_w) / 2;
    if (s.title.text_alignment == 2) x = title.right() - s.title.margins.right - text_w;
    // The rectangle keeps the caption's height and is moved down, so the centred text drops by the
    // whole shift: a top margin of 6 lowers it by 3 pixels.
    const int y_shift = s.title.margins.top / 2;
    // QRect::right() is the last pixel inside, hence the + 1. With no system icon this stays 0 and
    // the text may start at x = 4.
    int icon_right = 0;
    for (const auto& b : frame_.buttons())
        if (is_system_icon(b.element->action)) icon_right = std::max(icon_right, b.rect.right() + 1);
    x = std::max(x, icon_right + 4);
    // For a window 300 wide and an extent of 70 the text ends at 225; starting at 100 it has 125
    // pixels before it is elided. When the buttons leave no room, the width is held at 0 rather
    // than going negative.
    const int right = width - extent - 5;
    p.setPen(skin_qcolour(s.colours[active ? sc_title_text_active : sc_title_text_no_active]));
    p.drawText(QRect(x, y_shift, std::max(0, right - x), f.caption), Qt::AlignVCenter | Qt::TextSingleLine,
               p.fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, right - x)));
    const auto buttons = frame_.buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const TDataSkinSysButton& e = *buttons[i].element;
        const QRect rect = buttons[i].rect;
        if (is_system_icon(e.action)) {
            // The window's own icon comes before the application's. With neither, control falls
            // through and the button's skin strip is drawn instead.
            const QIcon icon = w->windowIcon().isNull() ? QApplication::windowIcon() : w->windowIcon();
            if (!icon.isNull()) {
                icon.paint(&p, rect);
                continue;
            }
        }
        const strip st = strip_of(e);
        // Frames are 1 normal, 2 pressed, 3 hot, 4 disabled or inactive. Disabled wins over hot,
        // and hot over inactive. A strip of three frames has no fourth, so its disabled button
        // shows frame 1.
        int n = 1;
        if (!buttons[i].enabled) n = st.count > 3 ? 4 : 1;
        else if (static_cast<int>(i) == frame_.hot_button) n = frame_.pressed ? 2 : 3;
        else if (!active && st.count >= 4) n = 4;
        draw_stretched(&p, rect, st, n);
    }
}

void frame_part::mousePressEvent(QMouseEvent* e) {
    QWidget* w = frame_.window();
    if (w == nullptr) return;
    // The hit tests work in window coordinates, while the event's position is relative to this
    // part.
    const QPoint at = e->position().toPoint() + pos();
    if (e->button() == Qt::RightButton && side_ == side::caption && button_at(at) < 0) {
        frame_.show_system_menu(e->globalPosition().toPoint());
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    if (side_ == side::caption) {
        const int b = button_at(at);
        if (b >= 0) {
            // A press only marks the button. The action waits for mouseReleaseEvent, which needs
            // the pointer to be over the same button still.
            frame_.hot_button = b;
            frame_.pressed = true;
            update();
            return;
        }
    }
    const frame_hit hit = frame_hit_test(frame_.sizes(), w->width(), w->height(), at.x(), at.y(), 4,
                                         !w->isMaximized());
    if (hit == frame_hit::caption && w->isMaximized()) return;
    // The system move and resize return false where the platform can't do them, and a window
    // without a native handle can't ask. Only then is drag_ set below, so mouseMoveEvent doesn't
    // move a window that the window manager is already moving.
    QWindow* handle = w->windowHandle();
    if (hit == frame_hit::caption) {
        if (handle != nullptr && handle->startSystemMove()) return;
    } else if (hit != frame_hit::client && hit != frame_hit::menu) {
        if (handle != nullptr && handle->startSystemResize(edges_of(hit))) return;
    }
    // Without the window manager's help the frame moves and sizes the window itself.
    drag_ = static_cast<int>(hit);
    // Each later move is worked out from this press point and geometry, not from the previous
    // move. A drag held at the minimum size therefore picks up again exactly where the pointer
    // returns.
    drag_from_ = e->globalPosition().toPoint();
    geometry_at_press_ = w->geometry();
}

void frame_part::mouseMoveEvent(QMouseEvent* e) {
    QWidget* w = frame_.window();
    if (w == nullptr) return;
    const QPoint at = e->position().toPoint() + pos();
    if (!(e->buttons() & Qt::LeftButton)) {
        // A move without the left button is plain hovering. Resetting here also ends a drag whose
        // release never reached this part.
        drag_ = static_cast<int>(frame_hit::client);
        const frame_hit hit = frame_hit_test(frame_.sizes(), w->width(), w->height(), at.x(), at.y(), 4,
                                             !w->isMaximized());
        setCursor(cursor_of(hit));
        if (side_ == side::caption) {
            const int b = button_at(at);
            if (b != frame_.hot_button) {
                frame_.hot_button = b;
                update();
                frame_.hover_tick();  // a new hot button starts its hint time afresh
            }
        }
        return;
    }
    const auto drag = static_cast<frame_hit>(drag_);
    // A press on a caption button returns before drag_ is set, so holding it and moving the
    // pointer drags nothing.
    if (drag == frame_hit::client || drag == frame_hit::menu) return;
    const QPoint d = e->globalPosition().toPoint() - drag_from_;
    QRect g = geometry_at_press_;
    // The least size takes the largest of the layout's hint, the window's own minimum, and 80
    // pixels by the caption height, for width and height separately.
    const QSize min = w->minimumSizeHint().expandedTo(w->minimumSize()).expandedTo(QSize(80, frame_.sizes().caption));
    if (drag == frame_hit::caption) {
        w->move(g.topLeft() + d);
        return;
    }
    const Qt::Edges edges = edges_of(drag);
    // Each edge is clamped against the opposite one, which stays put. With left 100, right 399 and
    // a minimum width of 200, dragging 150 to the right asks for 250 but stops at 199. Clamping
    // the width afterwards would push the window along instead.
    if (edges & Qt::LeftEdge) g.setLeft(std::min(g.left() + d.x(), g.right() - min.width()));
    if (edges & Qt::RightEdge) g.setRight(std::max(g.right() + d.x(), g.left() + min.width()));
    if (edges & Qt::TopEdge) g.setTop(std::min(g.top() + d.y(), g.bottom() - min.height()));
    if (edges & Qt::BottomEdge) g.setBottom(std::max(g.bottom() + d.y(), g.top() + min.height()));
    w->setGeometry(g);
}

void frame_part::mouseReleaseEvent(QMouseEvent* e) {
    drag_ = static_cast<int>(frame_hit::client);
    // pressed is set only by a left press on a caption button, so the end of a move or resize
    // stops here.
    if (e->button() != Qt::LeftButton || !frame_.pressed) return;
    frame_.pressed = false;
    // hot_button still holds the button that was pressed, because mouseMoveEvent leaves it alone
    // while the left button is down. Comparing with it tells whether the pointer came back to the
    // same button.
    const int b = button_at(e->position().toPoint() + pos());
    const auto buttons = frame_.buttons();
    // Releasing outside the pressed button carries out nothing.
    if (b >= 0 && b == frame_.hot_button && static_cast<std::size_t>(b) < buttons.size()) {
        const int action = buttons[static_cast<std::size_t>(b)].element->action;
        update();
        // A disabled button is repainted as released but does nothing. The point handed on lies
        // one pixel right of and below the pointer; it is where the system menu would open.
        if (buttons[static_cast<std::size_t>(b)].enabled)
            frame_.carry_out(action, e->globalPosition().toPoint() + QPoint(1, 1));
        return;
    }
    update();
}

// Qt sends this in place of the second press. On a button other than the system icon it does
// nothing, so a fast second click neither arms the button nor carries it out again. On the bare
// caption it switches between normal and maximised.
void frame_part::mouseDoubleClickEvent(QMouseEvent* e) {
    QWidget* w = frame_.window();
    if (w == nullptr || side_ != side::caption || e->button() != Qt::LeftButton) return;
    const int b = button_at(e->position().toPoint() + pos());
    if (b >= 0) {
        if (is_system_icon(frame_.buttons()[static_cast<std::size_t>(b)].element->action)) w->close();
        return;
    }
    if (w->isMaximized() || w->isMinimized()) w->showNormal();
    else if (frame_.state().maximize_box) w->showMaximized();
}

void frame_part::leaveEvent(QEvent*) {
    // While a button is pressed its index has to survive the pointer leaving, since the release is
    // compared with it.
    if (side_ == side::caption && frame_.hot_button >= 0 && !frame_.pressed) {
        frame_.hot_button = -1;
        update();
    }
}

// ---------------------------------------------------------------- skinned_frame

skinned_frame::skinned_frame(QWidget* window, const skin_data& skin, std::uint32_t options, bool polishing)
    : window_(window), skin_(std::make_unique<skin_data>()), sizes_(std::make_unique<frame_sizes>()) {
    // Flags and margins are read before anything below changes them. The destructor puts them
    // back, and state() reads a dialog's minimise and maximise hints from old_flags_.
    old_flags_ = window->windowFlags();
    old_margins_ = window->contentsMargins();
    dialog_ = qobject_cast<QDialog*>(window) != nullptr;
    const bool shown = window->isVisible();
    if (shown || polishing) {
        // Set without re-creating the window: a dialog that runs modally
        // would be hidden by that and its run would end, a window about to
        // be shown would be hidden and shown again, and a window on the
        // screen would show black until its new window was painted (it keeps
        // its picture until the change is laid on). A hidden dialog takes
        // the flags the usual way, so its next window starts afresh.
        window->overrideWindowFlags(old_flags_ | Qt::FramelessWindowHint);
        // overrideWindowFlags changes only what the widget records; a native window that exists
        // already has to be told separately.
        if (QWindow* handle = window->windowHandle()) handle->setFlags(window->windowFlags());
    } else {
        window->setWindowFlags(old_flags_ | Qt::FramelessWindowHint);
        // A dialog's new window is placed afresh when it shows, as a new dialog is.
        if (dialog_) window->setAttribute(Qt::WA_Moved, false);
    }
    // The parts are children of the window, not of this object, so the window may delete them
    // first. That is why they are checked for null wherever they are used.
    for (auto s : {frame_part::side::caption, frame_part::side::left, frame_part::side::right,
                   frame_part::side::bottom})
        parts_.emplace_back(new frame_part(*this, s, window));
    // Installed after the parts exist: their ChildAdded events would otherwise run place_parts
    // before set_skin has worked out any sizes.
    window->installEventFilter(this);
    hover_.setInterval(caption_hover_tick_ms);
    connect(&hover_, &QTimer::timeout, this, &skinned_frame::hover_tick);
    set_skin(skin, options);
    // A window already on the screen sends no Show event now, so its placement watch is started by
    // hand.
    if (window->isVisible()) watch_placement();
}

skinned_frame::~skinned_frame() {
    hide_hint();
    if (watched_ != nullptr) watched_->removeEventFilter(this);
    for (auto& p : parts_) delete p.data();
    delete system_menu_.data();
    // When the window is destroyed first, this object is deleted afterwards through deleteLater,
    // and there is nothing left to restore.
    if (window_ == nullptr) return;
    window_->removeEventFilter(this);
    if (masked_) window_->clearMask();
    const bool shown = window_->isVisible();
    const bool fixed = window_->minimumSize() == window_->maximumSize();
    // Measured while the skin's margins are still set. A 400 x 300 dialog with margins 4, 24, 4, 4
    // has a 392 x 272 client; with old margins of 0 that becomes its whole size.
    const QSize client = window_->size().shrunkBy(window_->contentsMargins());
    window_->setContentsMargins(old_margins_);
    if (dialog_) {
        // The client area keeps its size under the desktop's frame (a dialog
        // that lays itself out at the change has done so already).
        const QSize whole = client.grownBy(old_margins_);
        if (fixed)
            window_->setFixedSize(whole);
        else if (shown || window_->testAttribute(Qt::WA_Resized))
            window_->resize(whole);
        if (shown) {
            window_->overrideWindowFlags(old_flags_);
            if (QWindow* handle = window_->windowHandle()) handle->setFlags(old_flags_);
        } else {
            window_->setWindowFlags(old_flags_);
            window_->setAttribute(Qt::WA_Moved, false);
        }
        // Other windows keep their widget size, so their client area takes up the difference
        // between the skin's margins and the old ones.
        return;
    }
    // a window on the screen keeps its window, and its picture until it repaints
    if (shown) {
        window_->overrideWindowFlags(old_flags_);
        if (QWindow* handle = window_->windowHandle()) handle->setFlags(old_flags_);
    } else {
        window_->setWindowFlags(old_flags_);
    }
}

// Runs at creation and again for each new skin on a framed window, so it measures against whatever
// margins are set now. Assigning the skin ends the life of element pointers obtained from
// buttons() earlier.
void skinned_frame::set_skin(const skin_data& skin, std::uint32_t options) {
    *skin_ = skin;
    options_ = options;
    *sizes_ = ComputeFrame(*skin_, 0, 0);
    // The index belongs to the old skin's button list and could name a different button in the new
    // one.
    hot_button = -1;
    pressed = false;
    hide_hint();
    if (window_ != nullptr) {
        const bool fixed = window_->minimumSize() == window_->maximumSize();
        // Taken before the margins change. A 300 x 200 client under new margins 4, 24, 4, 4 gives
        // a 308 x 228 dialog; a later skin with 6, 30, 6, 6 starts from 300 x 200 again and gives
        // 312 x 236, so frames don't add up.
        const QSize client = window_->size().shrunkBy(window_->contentsMargins());
        const QMargins after(sizes_->left, sizes_->caption, sizes_->right, sizes_->bottom);
        window_->setContentsMargins(after);
        if (dialog_) {
            // The frame goes around the client area: a dialog sized already
            // grows by it, a fixed-size one too, so none of its client is
            // hidden (a dialog that lays itself out at the change has done so
            // already, and keeps its size here).
            const QSize whole = client.grownBy(after);
            if (fixed)
                window_->setFixedSize(whole);
            else if (window_->isVisible() || window_->testAttribute(Qt::WA_Resized))
                window_->resize(whole);
            // And one too narrow for its caption is widened; one not sized
            // yet when it shows, at the size its layout gives it (a least
            // width set here would stand in for its layout's).
            if (window_->isVisible() || window_->testAttribute(Qt::WA_Resized)) widen_for_caption();
        }
    }
    // Called directly because a skin that leaves the window size alone causes no Resize event. The
    // region comes last, once the size is settled.
    place_parts();
    build_region();
}

void skinned_frame::widen_for_caption() {
    QFont font = window_->font();
    // Bold, as paintEvent draws the title; measuring the plain font would come out too narrow.
    font.setBold(true);
    const int text_w = QFontMetrics(font).horizontalAdvance(window_->windowTitle());
    const dialog_widening wide =
        widen_dialog_for_caption(window_->width(), text_w, skin_->title.margins.left, skin_->title.margins.right);
    // This only ever widens. A dialog whose maximum width is below the wanted one, such as a
    // fixed-size dialog, keeps its size.
    if (wide.width > window_->width() && window_->maximumWidth() >= wide.width)
        window_->resize(wide.width, window_->height());
}

caption_window_state skinned_frame::state() const {
    caption_window_state s;
    if (window_ == nullptr) return s;
    const Qt::WindowFlags f = old_flags_;
    s.maximized = window_->isMaximized();
    s.active = window_->isActiveWindow();
    s.dialog = dialog_;
    s.border_kind = dialog_ ? 3 : 0;
    // A window that isn't a dialog gets both boxes whatever its flags say; a dialog needs the
    // matching hint in the flags it had before the frame.
    s.minimize_box = !dialog_ || (f & Qt::WindowMinimizeButtonHint);
    // A window of fixed size has nothing to maximise.
    const bool fixed = window_->minimumSize() == window_->maximumSize();
    s.maximize_box = (!dialog_ || (f & Qt::WindowMaximizeButtonHint)) && !fixed;
    s.system_menu = true;
    return s;
}

// The list is built afresh on each call from the skin, the window's width and its state, and
// hidden buttons are left out. An index such as hot_button therefore holds only while the same
// buttons pass the tests. The element pointers lead into *skin_ and last until the next set_skin.
std::vector<skinned_frame::button> skinned_frame::buttons() const {
    std::vector<button> out;
    if (window_ == nullptr) return out;
    const caption_window_state st = state();
    caption_place_input in;
    in.window_width = window_->width();
    in.frame = *sizes_;
    // The edges are left, top, right and bottom: a 300 wide window with 4 pixel sides and a 24
    // pixel caption gives 4, 0, 296, 24.
    in.text_rect = {sizes_->left, 0, window_->width() - sizes_->right, sizes_->caption};
    for (const auto& b : skin_->caption_buttons) {
        if (b.image.empty() || !caption_button_visible(b.visibility, b.visibility1, st)) continue;
        if (b.action == 0 && !st.system_menu) continue;
        // A dialog frame has no system icon.
        if (is_system_icon(b.action) && st.border_kind == 3) continue;
        // Without either box neither button shows: one that can do nothing
        // would only mislead (a message box, a fixed-size dialog).
        if ((b.action == 1 || b.action == 22 || b.action == 2 || b.action == 23) && !st.maximize_box &&
            !st.minimize_box)
            continue;
        // Frames lie side by side, so an 84 pixel image of 4 frames gives a 21 pixel button. A
        // frame count of 0 is taken as 1, which avoids dividing by zero.
        const int w = b.image.width / std::max(1, b.frame_count);
        const skin_rect r = caption_button_rect(b, w, b.image.height, in, skin_rect{});
        if (r.width() <= 0) continue;
        bool enabled = true;
        // Buttons that can't act stay in the list, marked disabled. A dialog with only the
        // minimise hint shows both buttons, with the maximise one disabled.
        if (b.action == 1 || b.action == 22) enabled = st.maximize_box && st.system_menu;
        if (b.action == 2 || b.action == 23) enabled = st.minimize_box && st.system_menu;
        out.push_back({&b, QRect(r.left, r.top, r.width(), r.height()), enabled});
    }
    return out;
}

void skinned_frame::carry_out(int action, QPoint at) {
    QWidget* w = window_;
    if (w == nullptr) return;
    // The action can change the window's state and with it the button list, so the old index is
    // dropped first.
    hot_button = -1;
    hide_hint();
    const caption_window_state st = state();
    switch (action) {
        case 0: w->close(); return;
        case 1:
        case 22:
            if (!st.maximize_box) break;
            if (w->isMaximized()) w->showNormal();
            else w->showMaximized();
            break;
        case 2:
        case 23:
            if (!st.minimize_box) break;
            if (w->isMinimized()) w->showNormal();
            else w->showMinimized();
            break;
        case 3:
        case 11:
        case 12: {
            // A second click on the icon within the double-click time closes the window.
            const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
            if (system_icon_double_click(last_icon_click_, now, QApplication::doubleClickInterval())) {
                // close() can be refused by the window. Clearing the time keeps a third click from
                // pairing with the second.
                last_icon_click_ = -1;
                w->close();
                return;
            }
            show_system_menu(at);
            last_icon_click_ = now;
            return;
        }
        default: break;
    }
    place_parts();
}

void skinned_frame::show_system_menu(QPoint screen_point) {
    if (window_ == nullptr) return;
    if (system_menu_ == nullptr) {
        system_menu_ = new QMenu(window_);
        system_menu_->setObjectName("skin_system_menu");
        system_menu_->setProperty(skin_tag_property, 33333);
    }
    // The menu object is kept, but its items are rebuilt each time because their enabled state
    // depends on the window's present state. clear() also deletes the old actions, and their
    // connections go with them.
    system_menu_->clear();
    // The actions capture a guarded pointer, so one that fires after the window is gone does
    // nothing.
    QPointer<QWidget> w = window_;
    for (const auto& item : system_menu_items(state(), window_->isMinimized())) {
        if (item.tag == 100) {
            system_menu_->addSeparator();
            continue;
        }
        QString text = QString::fromStdString(item.caption);
        // QMenu shows the text after a tab in its shortcut column. It is only display; no shortcut
        // is registered by it.
        if (!item.shortcut.empty()) text += QLatin1Char('\t') + QString::fromStdString(item.shortcut);
        QAction* a = system_menu_->addAction(text);
        a->setEnabled(item.enabled);
        a->setData(item.tag);
        connect(a, &QAction::triggered, this, [w, tag = item.tag] {
            if (w == nullptr) return;
            // These tags are numbered differently from the caption button actions in carry_out: 0
            // restores here but closes there.
            switch (tag) {
                case 0: w->showNormal(); break;
                case 1:
                    if (w->isMaximized()) w->showNormal();
                    else w->showMaximized();
                    break;
                case 2:
                    if (w->isMinimized()) w->showNormal();
                    else w->showMinimized();
                    break;
                case 3: w->close(); break;
                default: break;
            }
        });
    }
    // popup returns at once, unlike exec, so the caller goes on while the menu is open.
    system_menu_->popup(screen_point);
}

void skinned_frame::hide_hint() {
    // Tooltips are shared by the whole application; hiding one only when this frame showed it
    // leaves other widgets' tooltips alone.
    if (!hint_.isEmpty()) QToolTip::hideText();
    hint_.clear();
    hint_counter_ = 0;
}

// Called both by the timer and by mouseMoveEvent when the hot button changes. The timer runs only
// while a button is hot and not pressed; when that ends, the next tick stops it.
void skinned_frame::hover_tick() {
    if (window_ == nullptr) return;
    const auto all = buttons();
    if (hot_button < 0 || static_cast<std::size_t>(hot_button) >= all.size() || pressed) {
        hide_hint();
        hover_.stop();
        return;
    }
    if (!hover_.isActive()) {
        // The first call of a hover: the timer counts from here.
        hint_counter_ = 0;
        hover_.start();
        return;
    }
    const button& b = all[static_cast<std::size_t>(hot_button)];
    // The pointer's position is asked for on each tick, so a hot button is let go even if no leave
    // event arrived.
    const QPoint cursor = window_->mapFromGlobal(QCursor::pos());
    if (!b.rect.contains(cursor)) {
        hot_button = -1;
        for (auto& part : parts_)
            if (part != nullptr) part->update();
        hide_hint();
        hover_.stop();
        return;
    }
    hint_counter_ += caption_hover_tick_ms;
    const QString text = QString::fromStdString(caption_hint_text(b.element->action));
    // Without a text or the hint option nothing is shown, but the timer keeps running so that the
    // pointer test above still clears the hot button.
    if (text.isEmpty() || (options_ & skin_bit(xoCaptionButtonHint)) == 0) return;
    if (caption_hint_shown(hint_counter_, caption_hint_pause_ms, caption_hint_hide_pause_ms)) {
        // A filled hint_ means the tooltip is up already, so it is requested once and not on every
        // tick.
        if (hint_.isEmpty()) {
            hint_ = text;
            QToolTip::showText(QPoint(window_->mapToGlobal(QPoint(b.rect.left(), 0)).x(), QCursor::pos().y() + 24),
                               text, window_);
        }
    } else if (hint_counter_ > 2 * caption_hint_pause_ms) {
        // Past its time: hidden, and the count starts again.
        hide_hint();
    }
}

void skinned_frame::build_region() {
    if (window_ == nullptr) return;
    if (!frame_has_transparency(*skin_)) {
        // Only a mask set by this frame is removed; one the window set for itself stays.
        if (masked_) window_->clearMask();
        masked_ = false;
        return;
    }
    // A hidden window is shaped when it shows (the show builds the region
    // again): dialogs framed ahead of time would each pay for a region
    // thrown away before anyone sees it.
    if (!window_->isVisible()) return;
    // Hundreds of row pieces: added one by one, each would rebuild the whole
    // growing region; joined pairwise, each piece is merged a few times only.
    std::vector<QRegion> pieces;
    for (const skin_rect& r : frame_region(*skin_, *sizes_, window_->width(), window_->height(), dialog_ ? 3 : 0,
                                           window_->isActiveWindow()))
        pieces.emplace_back(QRect(r.left, r.top, r.width(), r.height()));
    // Five pieces become three, then two, then one; an odd last piece is carried over unchanged.
    // Writing into the same vector works because slot i / 2 is never ahead of the pair being read.
    while (pieces.size() > 1) {
        std::size_t joined = 0;
        for (std::size_t i = 0; i < pieces.size(); i += 2)
            pieces[joined++] = i + 1 < pieces.size() ? pieces[i].united(pieces[i + 1]) : pieces[i];
        pieces.resize(joined);
    }
    // For Qt a null region means no mask at all, so an empty piece list leaves the window whole
    // rather than invisible.
    window_->setMask(pieces.empty() ? QRegion() : pieces.front());
    masked_ = true;
}

// The caption takes the full width, the sides run from below it to the bottom edge, and the bottom
// part fits between them. At 400 x 300 with sizes 4, 24, 4, 4 the caption is 400 x 24, the left
// part 4 x 276 at y = 24, and the bottom part 392 x 4 at (4, 296).
void skinned_frame::place_parts() {
    if (window_ == nullptr) return;
    const int width = window_->width(), height = window_->height();
    for (auto& part : parts_) {
        if (part == nullptr) continue;
        switch (part->which()) {
            case frame_part::side::caption: part->setGeometry(0, 0, width, sizes_->caption); break;
            case frame_part::side::left:
                part->setGeometry(0, sizes_->caption, sizes_->left, height - sizes_->caption);
                break;
            case frame_part::side::right:
                part->setGeometry(width - sizes_->right, sizes_->caption, sizes_->right, height - sizes_->caption);
                break;
            case frame_part::side::bottom:
                part->setGeometry(sizes_->left, height - sizes_->bottom, width - sizes_->left - sizes_->right,
                                  sizes_->bottom);
                break;
        }
        // Children added later lie above the parts until they are raised again. The explicit
        // update is needed because setting an unchanged geometry repaints nothing.
        part->raise();
        part->show();
        part->update();
    }
}

void skinned_frame::watch_placement() {
    if (window_ == nullptr) return;
    QWindow* handle = window_->windowHandle();
    if (handle == nullptr) return;
    // Changing a window's flags can give it a new native window, so the handle is compared each
    // time and the filter moves to the new one.
    if (handle != watched_) {
        if (watched_ != nullptr) watched_->removeEventFilter(this);
        watched_ = handle;
        handle->installEventFilter(this);
    }
    shown_.start();
}

void skinned_frame::keep_placement() {
    // This runs from a queued call, so the window may have been closed, hidden or given another
    // handle in the meantime.
    if (window_ == nullptr || watched_ == nullptr || watched_ != window_->windowHandle()) return;
    // In these states the window manager decides the place, and moving the window would work
    // against it.
    if (!window_->isVisible() || (window_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    if (watched_->position() != window_->pos()) watched_->setFramePosition(window_->pos());
}

bool skinned_frame::eventFilter(QObject* o, QEvent* e) {
    if (o == watched_ && watched_ != nullptr) {
        // The check is queued so that the current event finishes first. After 1500 ms it stops,
        // and later moves are left alone. isValid comes first because elapsed() means nothing on a
        // timer that was never started.
        if ((e->type() == QEvent::UpdateRequest || e->type() == QEvent::Expose) && shown_.isValid() &&
            shown_.elapsed() < placement_watch_ms)
            QTimer::singleShot(0, this, [this] { keep_placement(); });
        return QObject::eventFilter(o, e);
    }
    if (o == window_) {
        switch (e->type()) {
            case QEvent::Show:
                // Widened first, so that the parts and the mask are laid out for the final width.
                if (dialog_) widen_for_caption();
                watch_placement();
                place_parts();
                build_region();
                break;
            case QEvent::Resize:
            case QEvent::WindowStateChange:
                place_parts();
                build_region();
                break;
            // A new child would otherwise cover the frame; place_parts raises the parts above it.
            case QEvent::ChildAdded: place_parts(); break;
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress: {
                // Alt+Space: the system menu at the client area's corner.
                const auto* k = static_cast<QKeyEvent*>(e);
                // Accepting ShortcutOverride makes Qt deliver the key as an ordinary KeyPress
                // instead of matching it against shortcuts. The menu opens on that second event
                // only, so it isn't opened twice.
                if (k->key() == Qt::Key_Space && k->modifiers() == Qt::AltModifier) {
                    if (e->type() == QEvent::KeyPress)
                        show_system_menu(window_->mapToGlobal(QPoint(sizes_->left, sizes_->caption)));
                    e->accept();
                    return true;
                }
                break;
            }
            case QEvent::ActivationChange:
            case QEvent::WindowTitleChange:
            case QEvent::WindowIconChange:
                for (auto& part : parts_)
                    if (part != nullptr) part->update();
                break;
            default: break;
        }
    }
    return QObject::eventFilter(o, e);
}

// ---------------------------------------------------------------- the client

frame_skin_client::frame_skin_client() {
    // A filter on the application object sees the events of every widget, which is how windows
    // created later are noticed. The application object has to exist before this client, or no
    // filter is installed.
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->installEventFilter(this);
}

frame_skin_client::~frame_skin_client() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
    skin_removed();
}

// Entries turn null when a frame is deleted along with its window, so they are skipped here until
// attach clears them out.
skinned_frame* frame_skin_client::frame_of(const QWidget* window) const {
    for (const auto& f : frames_)
        if (f != nullptr && f->window() == window) return f;
    return nullptr;
}

bool frame_skin_client::wants_frame(const QWidget* window) {
    if (window == nullptr || !window->isWindow()) return false;
    if (qobject_cast<const QMainWindow*>(window) == nullptr && qobject_cast<const QDialog*>(window) == nullptr &&
        !window->property(skinned_window_property).toBool())
        return false;
    // A window without a caption keeps what it has.
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog) return false;
    // A window that already carries a skin frame has this flag too, so it is refused here. Callers
    // that want to give it a new skin have to ask frame_of first, as attach does.
    if (window->windowFlags() & Qt::FramelessWindowHint) return false;
    // An unset property converts to 0, so isValid keeps a missing tag from being compared as if it
    // were a number.
    const QVariant tag = window->property(skin_tag_property);
    return !(tag.isValid() && tag.toInt() == unskinned_form_tag);
}

void frame_skin_client::attach(QWidget* window, bool polishing) {
    if (skin_ == nullptr || window == nullptr) return;
    std::erase_if(frames_, [](const QPointer<skinned_frame>& f) { return f == nullptr; });
    // An existing frame takes the new skin in place. Building a second one would record the
    // frameless flags and skin margins as the ones to restore.
    if (skinned_frame* f = frame_of(window)) {
        f->set_skin(*skin_, options_);
        return;
    }
    if (!wants_frame(window)) return;
    auto* f = new skinned_frame(window, *skin_, options_, polishing);
    // The frame has no parent and is deleted either here, after its window has gone, or by
    // skin_removed. deleteLater leaves time for the window's own destruction to finish.
    QObject::connect(window, &QObject::destroyed, f, &QObject::deleteLater);
    frames_.emplace_back(f);
}

void frame_skin_client::skin_applied(const TSkinSource& skin) {
    if (QCoreApplication::instance() == nullptr) return;
    // A private copy, so windows opened later get this skin even if the source's data has changed
    // since.
    skin_ = std::make_unique<skin_data>(skin.data());
    options_ = skin.Options;
    // Dialogs and the windows that ask for the frame take it shown or not:
    // they may run modally later, and their frame has to be there before they
    // show.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() || qobject_cast<QDialog*>(w) != nullptr || w->property(skinned_window_property).toBool()) {
            // A hidden main window without the property isn't reached here; eventFilter frames it
            // when it shows.
            attach(w);
            step_point();
        }
}

void frame_skin_client::skin_removed() {
    // Cleared first: with no skin, eventFilter and attach do nothing, so a window shown while the
    // frames come off isn't framed again.
    skin_.reset();
    // each window given back its desktop frame: a step running this looks in between
    for (auto& f : std::exchange(frames_, {})) {
        // frames_ was emptied before the loop began, so a lookup made meanwhile can't find a frame
        // about to be deleted. Deleting a null entry does nothing.
        delete f.data();
        step_point();
    }
}

bool frame_skin_client::eventFilter(QObject* o, QEvent* e) {
    // This runs for every event in the application, so the cheap tests come first. isWidgetType is
    // also what makes the static_cast below valid.
    if (skin_ != nullptr && o->isWidgetType()) {
        auto* w = static_cast<QWidget*>(o);
        if (e->type() == QEvent::Polish && qobject_cast<QDialog*>(w) != nullptr && frame_of(w) == nullptr) {
            // A dialog is polished before it first shows: the frame is set then.
            if (wants_frame(w)) attach(w, true);
        } else if (e->type() == QEvent::Show && !e->spontaneous() && w->isWindow() && frame_of(w) == nullptr &&
                   w->property(skinned_window_property).toBool()) {
            // A form that asks for the frame takes it before it is mapped, as
            // a dialog does, so it is not hidden and shown again.
            if (wants_frame(w)) attach(w, true);
        } else if (e->type() == QEvent::Show && w->isWindow() && frame_of(w) == nullptr &&
                   qobject_cast<QMainWindow*>(w) != nullptr) {
            // Taken over once the show is done: the frame changes the window's flags.
            QTimer::singleShot(0, this, [this, p = QPointer<QWidget>(w)] {
                // Checked again because the window may have been destroyed, hidden or framed by
                // another path before the queued call runs.
                if (p != nullptr && p->isVisible() && frame_of(p) == nullptr) attach(p);
            });
        }
    }
    return QObject::eventFilter(o, e);
}

}  // namespace luvaro
