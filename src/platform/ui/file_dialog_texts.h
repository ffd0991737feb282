#pragma once
// The sizes and dates of Qt's file dialogs in Chinese. Qt writes both in the
// system's language ("13 Dec", "KiB") whatever the program's; the program
// writes them itself, like every other text it shows.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

class QFileDialog;

namespace luvaro {

// "1023 字节", "2.4 KB", "12.5 MB": bytes up to 1023, then one decimal of
// the largest binary unit that keeps the number at 1 or more.
QString chinese_file_size(qint64 bytes);
// "2026/12/13 19:58".
QString chinese_file_time(const QDateTime& time);

// Writes the size and date columns of one file dialog in Chinese.
void write_file_dialog_in_chinese(QFileDialog& dialog);
// Does that for every file dialog the program opens from now on, its own and
// those of Qt's static helpers alike.
void write_file_dialogs_in_chinese();

}  // namespace luvaro
