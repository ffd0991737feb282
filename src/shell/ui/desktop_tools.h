#pragma once
// The desktop programs the main window's tools open: a calculator, a text
// editor, help pages and web links. Each fails silently when the desktop has
// no program for it.
#include <QString>
#include <QStringList>
#include <string>

namespace luvaro {

// Opens a link (a web address, a file path or a file URL) with the desktop's
// default program; an empty link opens nothing. Returns whether an opener
// accepted it.
bool open_link(const QString& link);

// Opens a link taken from the notice text (the ticker's items): only http
// and https addresses, checked as text and again as parsed; anything else is
// refused without opening. Returns whether an opener accepted it.
bool open_notice_link(const std::string& link);

// Starts the first program of candidates found on the PATH, detached.
// Returns false when none is installed.
bool start_first_program(const QStringList& candidates, const QStringList& arguments = {});

bool open_calculator();
bool open_text_editor();

// The help command: database/help.chm when it exists, else the message
// "帮助文件丢失"; then help.htm of the working folder when it exists.
void open_help();

}  // namespace luvaro
