#pragma once
// The desktop programs the main window's tools open: a calculator, a text
// editor, the help pages and web links. Where the desktop has no program for
// one, the user is told so.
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

// 计算器 and 记事本: start the desktop's calculator or text editor; where
// none is installed, calculator_missing_text or editor_missing_text is shown.
bool open_calculator();
bool open_text_editor();
inline constexpr const char* calculator_missing_text =
    "没有找到计算器程序。请安装一个计算器（例如 gnome-calculator、galculator 或 kcalc）后再试。";
inline constexpr const char* editor_missing_text =
    "没有找到文本编辑器程序。请安装一个文本编辑器（例如 gedit、mousepad 或 kate）后再试。";

// The shipped help: help/index.html of the program folder.
inline constexpr const char* help_index_file = "help/index.html";

// 帮助主题: the help's contents page in the desktop's browser, or, where
// there is none, in the program's own help window; "帮助文件丢失" when the
// help is not there.
void open_help();

}  // namespace luvaro
