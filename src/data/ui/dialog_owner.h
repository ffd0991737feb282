#pragma once
class QWidget;

namespace luvaro {

// The main window when it exists (dialogs created on first use are owned by
// it and centred on it), else null.
QWidget* dialog_owner();

}  // namespace luvaro
