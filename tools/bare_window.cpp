// A bare maximised Qt main window: the yardstick of scripts/startup-timing.
#include <QApplication>
#include <QMainWindow>

#include "platform/ui/startup_probe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    luvaro::install_startup_probe(app);
    QMainWindow window;
    window.setWindowTitle("bare");
    window.showMaximized();
    return app.exec();
}
