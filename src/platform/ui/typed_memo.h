#pragma once
// A memo whose lines a command reads (a list of numbers, of names, a note)
// holds what its command can use: at most max_lines lines and max_characters
// characters. A paste or typing past that is refused as it comes, naming the
// memo (caption), the memo keeping what it held; so no command over its text
// runs long, and a long paste is never laid out on the window thread. What
// the program itself puts in is not judged (memo_takes asks first, where
// what it puts in comes from a file). refusal, where given, is the memo's own
// message for a text of that many characters; it names the memo as caption does.
#include <QString>
#include <cstddef>
#include <functional>
#include <string>

class QPlainTextEdit;

namespace luvaro {

void declare_memo(QPlainTextEdit* memo, const QString& reader, const QString& caption, int max_lines, int max_characters,
                  std::function<std::string(std::size_t characters)> refusal = {});
// Whether a declared memo's room takes text; else its refusal is told.
bool memo_takes(const QPlainTextEdit* memo, const QString& text);

}  // namespace luvaro
