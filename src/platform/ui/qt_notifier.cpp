#include "platform/ui/qt_notifier.h"

#include <QApplication>
#include <QMessageBox>

namespace luvaro {

void qt_notifier::show_message(const std::string& text, const std::string& caption) {
    QMessageBox::information(QApplication::activeWindow(), QString::fromStdString(caption),
                             QString::fromStdString(text));
}

}  // namespace luvaro
