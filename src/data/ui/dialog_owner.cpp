/*
 * Scans the application's top-level widgets for the one whose object name is f_main.
 */
#include "data/ui/dialog_owner.h"

#include <QApplication>
#include <QWidget>

namespace luvaro {

QWidget* dialog_owner() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("f_main")) return w;
    return nullptr;
}

}  // namespace luvaro
