#include "platform/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace luvaro {

std::vector<QTranslator*> install_qt_chinese_translations() {
    std::vector<QTranslator*> installed;
    auto* app = QCoreApplication::instance();
    if (app == nullptr) return installed;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    // qtbase holds the dialogs and buttons; qtmultimedia the sound messages.
    for (const char* catalogue : {"qtbase", "qtmultimedia"}) {
        auto* t = new QTranslator(app);
        if (t->load(chinese, catalogue, "_", folder) && QCoreApplication::installTranslator(t))
            installed.push_back(t);
        else
            delete t;
    }
    return installed;
}

}  // namespace luvaro
