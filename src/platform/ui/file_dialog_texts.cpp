#include "platform/ui/file_dialog_texts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace luvaro {

namespace {

constexpr int size_column = 1;
constexpr int time_column = 3;
const char* const watcher_name = "luvaro_file_dialog_watcher";

// Passes the dialog's file system model through, writing two columns anew.
class chinese_file_columns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && (index.column() == size_column || index.column() == time_column)) {
            if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
                const QModelIndex source = mapToSource(index);
                if (index.column() == size_column) return files->isDir(source) ? QString() : chinese_file_size(files->size(source));
                return chinese_file_time(files->lastModified(source));
            }
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Gives each file dialog the Chinese columns as it shows (while it is built
// it has no model yet).
class file_dialog_watcher final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched)) write_file_dialog_in_chinese(*dialog);
        return false;
    }
};

}  // namespace

QString chinese_file_size(qint64 bytes) {
    if (bytes < 1024) return QStringLiteral("%1 字节").arg(std::max<qint64>(bytes, 0));
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1024.0;
    std::size_t unit = 0;
    // 1023.96 KB would read "1024.0 KB": such a size is already the next unit
    while (value >= 1023.95 && unit + 1 < std::size(units)) {
        value /= 1024.0;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(QLatin1String(units[unit]));
}

QString chinese_file_time(const QDateTime& time) {
    if (!time.isValid()) return {};
    return time.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

void write_file_dialog_in_chinese(QFileDialog& dialog) {
    if (dynamic_cast<chinese_file_columns*>(dialog.proxyModel()) != nullptr) return;
    // a native dialog has no model of ours to write
    if (dialog.findChild<QFileSystemModel*>() == nullptr) return;
    dialog.setProxyModel(new chinese_file_columns(&dialog));
}

void write_file_dialogs_in_chinese() {
    auto* app = QCoreApplication::instance();
    if (app == nullptr || app->findChild<QObject*>(watcher_name, Qt::FindDirectChildrenOnly) != nullptr) return;
    auto* watcher = new file_dialog_watcher(app);
    watcher->setObjectName(watcher_name);
    app->installEventFilter(watcher);
}

}  // namespace luvaro
