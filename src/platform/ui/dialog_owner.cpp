#include "platform/ui/dialog_owner.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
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

std::optional<std::string> ask_file_name(QWidget* parent, const char* title, const char* filter, file_pick pick) {
    QFileDialog dialog(parent, QString::fromUtf8(title), QDir::currentPath(), QString::fromUtf8(filter));
    if (pick == file_pick::save)
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    else
        dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace luvaro
