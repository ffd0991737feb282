#pragma once
// Opening files and addresses with the desktop's own programs (text editor,
// browser), and saying so when the desktop has none for them.
#include <QString>
#include <QUrl>
#include <functional>
#include <string>

namespace luvaro {

// Hands a URL to the desktop's opener (QDesktopServices::openUrl); returns
// whether one accepted it. Tests replace it.
extern std::function<bool(const QUrl&)> desktop_url_opener;

// Opens a text file the program has just written (a report, a bet list) in
// the desktop's program for it. Where there is none, the message
// no_program_text(path) says where the file is, so the work is not lost.
// Returns whether a program accepted it.
bool open_written_file(const QString& path);

// "没有找到可以打开此文件的程序。文件已写入：" + the file's native path.
std::string no_program_text(const QString& path);

}  // namespace luvaro
