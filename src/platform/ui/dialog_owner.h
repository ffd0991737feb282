#pragma once
class QPushButton;
class QWidget;

namespace luvaro {

// The main window when it exists (dialogs created on first use are owned by
// it and centred on it), else null.
QWidget* dialog_owner();

// A push button of a dialog's command row, with name as its object name (tests
// and skins look it up by it); it does not take Enter for itself.
QPushButton* command_button(QWidget* parent, const char* name, const char* caption);

}  // namespace luvaro
