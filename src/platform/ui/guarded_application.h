#pragma once
// The program's application object: an exception that a command's handler
// (a click, a key, a menu item, a timer) lets out is caught where the event
// was delivered and told, and the program goes on; the player's unsaved work
// stays in memory instead of the program stopping. Esc that nothing in a
// window took leaves that window as its close box does (but the main window
// and the wait window, whose way out is its stop).
#include <QApplication>

namespace luvaro {

class guarded_application final : public QApplication {
public:
    guarded_application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Whether a paint is under way on the window thread (a widget's paint, a
// window's repaint pass or its exposure): a paint started there would nest
// in it.
bool paint_under_way();

}  // namespace luvaro
