#include "platform/ui/qt_notifier.h"

#include <QApplication>
#include <QMessageBox>

namespace luvaro {

void qt_notifier::show_message(const std::string& text, const std::string& caption) {
    QMessageBox::information(QApplication::activeWindow(), QString::fromStdString(caption),
                             QString::fromStdString(text));
}

bool qt_notifier::ask_yes_no(const std::string& text, const std::string& caption) {
    return QMessageBox::question(QApplication::activeWindow(), QString::fromStdString(caption),
                                 QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace luvaro
