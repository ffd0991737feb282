#pragma once
// A memo whose lines a command reads (a list of numbers, of names, a note)
// holds what its command can use: at most max_lines lines and max_characters
// characters. A paste or typing past that is refused as it comes, naming the
// memo (caption), the memo keeping what it held; so no command over its text
// runs long, and a long paste is never laid out on the window thread. What
// the program itself puts in is not judged.
#include <QString>

class QPlainTextEdit;

namespace luvaro {

void declare_memo(QPlainTextEdit* memo, const QString& reader, const QString& caption, int max_lines, int max_characters);

}  // namespace luvaro
