/*
 * Hands links, tools and help pages to the desktop. Links and help pages go to desktop_url_opener,
 * which is tested before it is called, so an unset opener counts as a refusal. Calculator and
 * editor share one search through candidate program names, and help falls back to the program's
 * own window.
 */
#include "shell/ui/desktop_tools.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "data/data_globals.h"
#include "data/notice.h"
#include "platform/notifier.h"
#include "platform/ui/desktop_open.h"
#include "shell/ui/tf_help.h"

namespace luvaro {

bool open_link(const QString& link) {
    const QString l = link.trimmed();
    if (l.isEmpty()) return false;
    // An existing path wins over a reading as a web address; it is made absolute, so a relative
    // name depends on the working directory.
    const QUrl url = QFileInfo::exists(l) ? QUrl::fromLocalFile(QFileInfo(l).absoluteFilePath()) : QUrl::fromUserInput(l);
    return url.isValid() && desktop_url_opener && desktop_url_opener(url);
}

bool open_notice_link(const std::string& link) {
    if (!is_openable_notice_link(link)) return false;
    const QUrl url(QString::fromStdString(link), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Schemes are compared in lower case, and an address without a host is refused.
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) return false;
    return desktop_url_opener && desktop_url_opener(url);
}

bool start_first_program(const QStringList& candidates, const QStringList& arguments) {
    for (const QString& name : candidates) {
        const QString path = QStandardPaths::findExecutable(name);
        // A program that is found but fails to start passes the turn to the next candidate.
        if (!path.isEmpty() && QProcess::startDetached(path, arguments)) return true;
    }
    return false;
}

bool open_calculator() {
    if (start_first_program({"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"}))
        return true;
    notify(calculator_missing_text);
    return false;
}

bool open_text_editor() {
    if (start_first_program({"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed",
                             "featherpad", "leafpad"}))
        return true;
    notify(editor_missing_text);
    return false;
}

void open_help() {
    const QString index = QString::fromStdString(program_file(help_index_file));
    if (!QFileInfo::exists(index)) {
        notify("帮助文件丢失");
        return;
    }
    if (desktop_url_opener && desktop_url_opener(QUrl::fromLocalFile(QFileInfo(index).absoluteFilePath()))) return;
    show_help_window(index);
}

}  // namespace luvaro
