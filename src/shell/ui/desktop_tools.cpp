#include "shell/ui/desktop_tools.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "data/data_globals.h"
#include "data/notice.h"
#include "platform/notifier.h"

namespace luvaro {

bool open_link(const QString& link) {
    const QString l = link.trimmed();
    if (l.isEmpty()) return false;
    const QUrl url = QFileInfo::exists(l) ? QUrl::fromLocalFile(QFileInfo(l).absoluteFilePath()) : QUrl::fromUserInput(l);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool open_notice_link(const std::string& link) {
    if (!is_openable_notice_link(link)) return false;
    const QUrl url(QString::fromStdString(link), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) return false;
    return QDesktopServices::openUrl(url);
}

bool start_first_program(const QStringList& candidates, const QStringList& arguments) {
    for (const QString& name : candidates) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty() && QProcess::startDetached(path, arguments)) return true;
    }
    return false;
}

bool open_calculator() {
    return start_first_program({"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"});
}

bool open_text_editor() {
    return start_first_program({"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed",
                                "featherpad", "leafpad"});
}

void open_help() {
    const QString chm = QString::fromStdString(program_file("database\\help.chm"));
    if (QFileInfo::exists(chm))
        open_link(chm);
    else
        notify("帮助文件丢失");
    const QString htm = QDir::current().absoluteFilePath("help.htm");
    if (QFileInfo::exists(htm)) open_link(htm);
}

}  // namespace luvaro
