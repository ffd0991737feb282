#include "platform/ui/dialog_owner.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

namespace luvaro {

QWidget* dialog_owner() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("f_main")) return w;
    return nullptr;
}

QPushButton* command_button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace luvaro
