#pragma once
// The Qt side of the skin engine for now: the timer that carries out the skin
// manager's deferred requests, and the palette client that gives the
// application the colours of the current skin (windows are painted with the
// skin's images once the skinned frames exist).
#include <QImage>
#include <QPalette>
#include <QTimer>
#include <memory>

#include "platform/pictures.h"
#include "skin/skin_manager.h"
#include "skin/skin_source.h"

namespace luvaro {

// The application palette a skin gives: its form colour (ButtonFace) for
// windows and buttons, its text, highlight and 3-D colours, and its menu and
// menu-bar colours for those classes (see apply_skin_palette).
QPalette skin_palette(const skin_data& skin, const QPalette& base);
QPalette skin_menu_palette(const skin_data& skin, const QPalette& base, bool menu_bar);

// Gives the application the skin's colours while skinning is on and its
// own palette back when it is switched off.
class palette_skin_client final : public skin_client {
public:
    explicit palette_skin_client(const QPalette& original);
    void skin_applied(const TSkinSource& skin) override;
    void skin_removed() override;

private:
    QPalette original_;
};

// Installs, once, the request timer and the palette client, and takes the
// desktop's colours as the system colours skins fall back on. Safe to call
// again (nothing happens then) and after reset_skin_globals() (it installs
// again).
void install_skin_engine();
// Takes the timer and the client out again (tests, end of the program).
void remove_skin_engine();

// A skin image as a Qt image.
QImage to_qimage(const rgb_image& image);

}  // namespace luvaro
