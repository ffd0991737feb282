/*
 * Connects the skin manager to Qt: it turns a skin's colours into application palettes, hands the
 * desktop's own colours to the skins and converts skin images. One engine object, held in a
 * function-local static, owns three clients that are registered with the manager in the order
 * palette, style, frame. A delayed request travels through skin_timer_start to a single-shot
 * timer, whose timeout calls RunAction. The application object must exist before
 * install_skin_engine, which reads its palette and style and makes it the timer's parent.
 * remove_skin_engine clears the hook first, then drops timer and clients.
 */
#include "skin/ui/skin_ui.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>

#include "platform/step_point.h"
#include "skin/img_util.h"
#include "skin/skin_globals.h"
#include "skin/ui/skin_frame.h"
#include "skin/ui/skin_strip.h"
#include "skin/ui/skin_style.h"

namespace luvaro {

namespace {

skin_colour from_qcolour(const QColor& c) { return make_colour(c.red(), c.green(), c.blue()); }

void set_all_groups(QPalette& p, QPalette::ColorRole role, const QColor& c) {
    // Active and Inactive get the same colour, so a window keeps its look when it loses the focus.
    for (auto g : {QPalette::Active, QPalette::Inactive}) p.setColor(g, role, c);
    // Disabled text stays greyed: only the backgrounds follow.
    if (role != QPalette::WindowText && role != QPalette::ButtonText && role != QPalette::Text)
        p.setColor(QPalette::Disabled, role, c);
}

struct engine {
    QPointer<QTimer> timer;  // owned by the application object
    std::unique_ptr<palette_skin_client> client;
    std::unique_ptr<style_skin_client> style_client;
    std::unique_ptr<frame_skin_client> frame_client;
    TSkinManager* manager = nullptr;  // the manager the client was added to
    QPalette original;
    QString plain_style;
    // The body runs before the members are destroyed, so the clients are still alive while the
    // manager lets go of their raw pointers. A global manager that has since been reset or
    // replaced is not touched: these clients were not added to it.
    ~engine() {
        if (skin_manager && skin_manager.get() == manager) {
            skin_manager->remove_client(client.get());
            skin_manager->remove_client(style_client.get());
            skin_manager->remove_client(frame_client.get());
        }
        // The plain look comes back with the engine's end.
        if (style_client) style_client->restore_plain_style();
    }
};

std::unique_ptr<engine>& the_engine() {
    static std::unique_ptr<engine> e;
    return e;
}

}  // namespace

// Roles not set here, such as Base, keep the colours of base, and so do the disabled texts.
QPalette skin_palette(const skin_data& s, const QPalette& base) {
    QPalette p = base;
    const auto col = [&s](int i) { return skin_qcolour(s.colours[static_cast<std::size_t>(i)]); };
    set_all_groups(p, QPalette::Window, col(sc_button_face));
    set_all_groups(p, QPalette::Button, col(sc_button_face));
    set_all_groups(p, QPalette::WindowText, col(sc_window_text));
    set_all_groups(p, QPalette::Text, col(sc_window_text));
    set_all_groups(p, QPalette::ButtonText, col(sc_button_text));
    set_all_groups(p, QPalette::Highlight, col(sc_hilight));
    set_all_groups(p, QPalette::HighlightedText, col(sc_hilight_text));
    set_all_groups(p, QPalette::Light, col(sc_button_hilight));
    set_all_groups(p, QPalette::Midlight, col(sc_button_light));
    set_all_groups(p, QPalette::Mid, col(sc_button_shadow));
    set_all_groups(p, QPalette::Dark, col(sc_button_shadow));
    set_all_groups(p, QPalette::Shadow, col(sc_button_dk_shadow));
    set_all_groups(p, QPalette::AlternateBase,
                   skin_qcolour(BlendColors(s.colours[sc_button_face], skin_white, 400)));
    return p;
}

QPalette skin_menu_palette(const skin_data& s, const QPalette& base, bool menu_bar) {
    // Starting from the skin's general palette keeps highlight and 3-D colours in step with the
    // windows. The background then also replaces Base, which skin_palette leaves alone.
    QPalette p = skin_palette(s, base);
    const skin_colour back = s.colours[menu_bar ? sc_menubar : sc_menu];
    const skin_colour text = s.colours[menu_bar ? sc_menubar_text : sc_menu_text];
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) set_all_groups(p, role, skin_qcolour(back));
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) set_all_groups(p, role, skin_qcolour(text));
    return p;
}

palette_skin_client::palette_skin_client(const QPalette& original) : original_(original) {}

void palette_skin_client::skin_applied(const TSkinSource& skin) {
    // Both palettes are worked out from original_, not from the one now in force, so nothing of an
    // earlier skin is carried into the next.
    if (QCoreApplication::instance() == nullptr) return;
    // each palette reaches every widget: a step running this looks in between
    QApplication::setPalette(skin_palette(skin.data(), original_));
    step_point();
    // The class palettes come after the general one, because setting a palette without a class
    // name overrides those set for a class.
    QApplication::setPalette(skin_menu_palette(skin.data(), original_, false), "QMenu");
    step_point();
    QApplication::setPalette(skin_menu_palette(skin.data(), original_, true), "QMenuBar");
}

void palette_skin_client::skin_removed() {
    if (QCoreApplication::instance() == nullptr) return;
    QApplication::setPalette(original_);
    step_point();
    QApplication::setPalette(original_, "QMenu");
    step_point();
    QApplication::setPalette(original_, "QMenuBar");
}

void install_skin_engine() {
    auto& e = the_engine();
    // Reinstalls if the manager has been replaced or the timer hook cleared, even though an engine
    // object is still there.
    if (e && skin_manager && e->manager == skin_manager.get() && skin_timer_start) return;
    // A skin may be showing: the palette to go back to is the one before it.
    const QPalette original = e ? e->original : QApplication::palette();
    // With an engine in place the current style may be the skin's wrapper, so the name saved at
    // the first install is reused.
    const QString plain_style = e ? e->plain_style : QApplication::style()->name();
    // original and plain_style are copies because this call destroys the engine they were read
    // from.
    remove_skin_engine();
    e = std::make_unique<engine>();
    e->original = original;
    e->plain_style = plain_style;
    const QPalette& p = e->original;
    // Skins fall back on the desktop's own colours.
    const std::pair<int, QPalette::ColorRole> roles[] = {
        {sys_window_text, QPalette::WindowText}, {sys_button_face, QPalette::Button},
        {sys_button_text, QPalette::ButtonText}, {sys_highlight, QPalette::Highlight},
        {sys_highlight_text, QPalette::HighlightedText}, {sys_button_highlight, QPalette::Light},
        {sys_3d_light, QPalette::Midlight}, {sys_button_shadow, QPalette::Mid},
        {sys_3d_dark_shadow, QPalette::Shadow}, {sys_window, QPalette::Base},
        {sys_menu, QPalette::Window}, {sys_menu_text, QPalette::WindowText},
        {sys_scrollbar, QPalette::Button}};
    // A role may serve several system colours: Button gives both the button face and the scroll
    // bar.
    for (const auto& [index, role] : roles) set_system_colour(index, from_qcolour(p.color(QPalette::Active, role)));

    e->timer = new QTimer(QCoreApplication::instance());
    e->timer->setSingleShot(true);
    QObject::connect(e->timer, &QTimer::timeout, [] {
        if (skin_manager) skin_manager->RunAction();
    });
    // The hook holds a QPointer, so a call after the timer is gone does nothing. Starting a
    // running timer restarts it, so one action is pending at most, with the latest delay.
    skin_timer_start = [t = e->timer](int delay_ms) {
        if (t) t->start(delay_ms);
    };
    if (!skin_manager) skin_manager = std::make_unique<TSkinManager>();
    e->client = std::make_unique<palette_skin_client>(e->original);
    skin_manager->add_client(e->client.get());
    e->style_client = std::make_unique<style_skin_client>(e->plain_style);
    e->style_client->wrap_plain_style();
    skin_manager->add_client(e->style_client.get());
    e->frame_client = std::make_unique<frame_skin_client>();
    skin_manager->add_client(e->frame_client.get());
    e->manager = skin_manager.get();
}

void remove_skin_engine() {
    auto& e = the_engine();
    if (!e) return;
    skin_timer_start = nullptr;
    // The pointer is null if the application object has already deleted its child, and deleting
    // null is harmless.
    delete e->timer.data();
    e.reset();
}

// Pixels are packed row by row without padding: in an image 4 wide, x = 1 of row y = 2 is pixel 2
// * 4 + 1 = 9. The target row is fetched through scanLine, so its stride is left to Qt.
QImage to_qimage(const rgb_image& image) {
    if (image.empty()) return {};
    QImage out(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.width; ++x)
            line[x] = image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                   static_cast<std::size_t>(x)];
    }
    return out;
}

}  // namespace luvaro
