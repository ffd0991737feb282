#pragma once
// The skinned frame of a top-level window: the window loses the desktop's
// frame and gets the skin's caption with its text and caption buttons, and
// the skin's left, right and bottom borders. The caption moves the window
// and a double click maximises or restores it; the borders resize it; the
// caption buttons close, maximise or restore, and minimise it, and show
// their hint after a while; the system icon, a right click on the caption
// and Alt+Space open the skinned system menu. Borders the skin marks
// transparent shape the window. Main windows and dialogs get the frame; a
// window whose "Tag" property is 99 keeps the desktop's frame.
#include <QElapsedTimer>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <memory>
#include <vector>

#include "skin/skin_manager.h"

namespace luvaro {

// Kept out of this header: every moc file of the program is compiled
// together, and the skin headers' names meet names of other windows there.
struct skin_data;
struct frame_sizes;
struct caption_window_state;
struct TDataSkinSysButton;
class skinned_frame;

// One side of the frame: the caption or a border. It paints its part of
// the frame and turns the mouse into moving, resizing and caption-button
// actions.
class frame_part final : public QWidget {
    Q_OBJECT
public:
    enum class side { caption, left, right, bottom };
    frame_part(skinned_frame& frame, side s, QWidget* window);
    side which() const { return side_; }
    skinned_frame& frame() const { return frame_; }
    // The caption button under (x, y) in window coordinates; -1 for none.
    int button_at(QPoint window_point) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    skinned_frame& frame_;
    side side_;
    int drag_ = 0;  // a frame_hit
    QPoint drag_from_;
    QRect geometry_at_press_;
};

// The frame of one window; it lives as long as the window keeps it.
class skinned_frame final : public QObject {
    Q_OBJECT
public:
    // options: the skin's Options (caption-button hints). The frame of a
    // dialog that shows, or is about to (polishing), is set without
    // re-creating its window, so a dialog that runs modally keeps running.
    skinned_frame(QWidget* window, const skin_data& skin, std::uint32_t options = 0, bool polishing = false);
    ~skinned_frame() override;
    // Takes a new skin (the parts stay, only what they paint changes).
    void set_skin(const skin_data& skin, std::uint32_t options = 0);
    QWidget* window() const { return window_; }
    const skin_data& skin() const { return *skin_; }
    const frame_sizes& sizes() const { return *sizes_; }
    caption_window_state state() const;
    bool dialog() const { return dialog_; }
    // The visible caption buttons and their rectangles in window coordinates;
    // maximise and minimise are disabled without their box.
    struct button {
        const TDataSkinSysButton* element;
        QRect rect;
        bool enabled = true;
    };
    std::vector<button> buttons() const;
    // at: where the click was (screen), for the system menu.
    void carry_out(int action, QPoint at = {});
    int hot_button = -1;
    bool pressed = false;

    // The skinned system menu, opened at a screen point; a second click on
    // the system icon within the double-click time closes the window.
    void show_system_menu(QPoint screen_point);
    QMenu* system_menu() const { return system_menu_; }
    // The caption-button hint showing now (empty when none).
    QString hint() const { return hint_; }
    // One step of the hover timer (tests call it to step time).
    void hover_tick();

    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void place_parts();
    void build_region();
    // Widens a dialog too narrow for its caption text.
    void widen_for_caption();
    void hide_hint();
    // A window without the desktop's frame can be told a wrong place by the
    // window manager as it maps (X11 window managers that reparent it): its
    // widgets, and so the drop-down lists they open, would then be placed
    // from the screen's corner. For a short while after it shows, the place
    // Qt keeps for the native window is held to the widget's own.
    void watch_placement();
    void keep_placement();

    QPointer<QWidget> window_;
    std::unique_ptr<skin_data> skin_;
    std::unique_ptr<frame_sizes> sizes_;
    std::uint32_t options_ = 0;
    bool dialog_ = false;
    QMargins old_margins_;
    Qt::WindowFlags old_flags_;
    std::vector<QPointer<frame_part>> parts_;
    QPointer<QMenu> system_menu_;
    QTimer hover_;
    int hint_counter_ = 0;
    QString hint_;
    std::int64_t last_icon_click_ = -1;
    bool masked_ = false;
    QPointer<QWindow> watched_;
    QElapsedTimer shown_;
};

// Gives the program's top-level windows the skinned frame while skinning is
// on and the desktop's frame back when it is switched off; windows shown
// later get it as they are shown.
class frame_skin_client final : public QObject, public skin_client {
    Q_OBJECT
public:
    frame_skin_client();
    ~frame_skin_client() override;
    void skin_applied(const TSkinSource& skin) override;
    void skin_removed() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // The frame of window; null when it has none.
    skinned_frame* frame_of(const QWidget* window) const;

    // Whether window gets a skinned frame: main windows, dialogs and windows
    // that ask for it (skinned_window_property) with a caption, unless their
    // Tag is 99.
    static bool wants_frame(const QWidget* window);

private:
    void attach(QWidget* window, bool polishing = false);
    std::unique_ptr<skin_data> skin_;
    std::uint32_t options_ = 0;
    std::vector<QPointer<skinned_frame>> frames_;
};

}  // namespace luvaro
