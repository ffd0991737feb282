#include "platform/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace luvaro {

namespace {

// The kinds the file dialogs' type column gives folders and drives: Qt's
// catalogue has no Chinese for them (files take theirs from the desktop's
// MIME descriptions, in the default locale's language).
class file_kind_translator final : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override {
        if (context == nullptr || source == nullptr || std::strcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        if (std::strcmp(source, "Folder") == 0 || std::strcmp(source, "File Folder") == 0)
            return QStringLiteral("文件夹");
        if (std::strcmp(source, "Drive") == 0) return QStringLiteral("驱动器");
        if (std::strcmp(source, "File") == 0) return QStringLiteral("文件");
        if (std::strcmp(source, "%1 File") == 0) return QStringLiteral("%1 文件");
        return {};
    }
};

}  // namespace

std::vector<QTranslator*> install_qt_chinese_translations() {
    std::vector<QTranslator*> installed;
    auto* app = QCoreApplication::instance();
    if (app == nullptr) return installed;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    // Texts Qt takes from the default locale (the file kinds of the file
    // dialogs' type column) follow the program's language too.
    QLocale::setDefault(chinese);
    // qtbase holds the dialogs and buttons; qtmultimedia the sound messages.
    for (const char* catalogue : {"qtbase", "qtmultimedia"}) {
        auto* t = new QTranslator(app);
        if (t->load(chinese, catalogue, "_", folder) && QCoreApplication::installTranslator(t))
            installed.push_back(t);
        else
            delete t;
    }
    auto* kinds = new file_kind_translator(app);
    if (QCoreApplication::installTranslator(kinds)) installed.push_back(kinds);
    else delete kinds;
    return installed;
}

}  // namespace luvaro
