/*
 * Hands a written file to the desktop through a replaceable opener, and notifies the user of its
 * full path when that fails.
 */
#include "platform/ui/desktop_open.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include "platform/notifier.h"

namespace luvaro {

std::function<bool(const QUrl&)> desktop_url_opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

std::string no_program_text(const QString& path) {
    return "没有找到可以打开此文件的程序。文件已写入：" +
           QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString();
}

bool open_written_file(const QString& path) {
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // An empty opener counts as a refusal, so the message still appears.
    if (desktop_url_opener && desktop_url_opener(url)) return true;
    notify(no_program_text(path));
    return false;
}

}  // namespace luvaro
