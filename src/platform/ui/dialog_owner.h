#pragma once
#include <optional>
#include <string>

class QPushButton;
class QWidget;

namespace luvaro {

// The main window when it exists (dialogs created on first use are owned by
// it and centred on it), else null.
QWidget* dialog_owner();

// A push button of a dialog's command row, with name as its object name (tests
// and skins look it up by it); it does not take Enter for itself.
QPushButton* command_button(QWidget* parent, const char* name, const char* caption);

// The file the user picks in a file dialog opened on the current folder: any
// name to save under, or an existing file to open; nothing when cancelled.
enum class file_pick { save, open };
std::optional<std::string> ask_file_name(QWidget* parent, const char* title, const char* filter, file_pick pick);

}  // namespace luvaro
