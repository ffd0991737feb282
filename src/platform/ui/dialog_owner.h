#pragma once
#include <optional>
#include <string>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QRect;
class QWidget;

namespace luvaro {

// A top-level window that is neither a main window nor a dialog takes the
// skin's frame too when this property is true (a form of its own, such as
// the indicator analysis view).
inline constexpr const char* skinned_window_property = "skinned_window";

// The main window when it exists (dialogs created on first use are owned by
// it and centred on it), else null.
QWidget* dialog_owner();

// The one instance of a dialog, created on first use under dialog_owner(); its
// constructor stores itself in `instance` (and its destructor clears it).
template <typename D>
D& first_use_dialog(D*& instance) {
    if (instance == nullptr) new D(dialog_owner());
    return *instance;
}

// Makes a hidden dialog a window of owner's (its parent), keeping its flags,
// so that the window it is opened from stays above the main window while it
// shows. Nothing changes for a dialog on the screen or without an owner.
void own_dialog(QWidget* dialog, QWidget* owner);
template <typename D>
D& owned_by(D& dialog, QWidget* owner) {
    own_dialog(&dialog, owner);
    return dialog;
}

// Every dialog (a window of type dialog: message boxes and file dialogs as
// well) opens centred on the window that owns it, else on the screen, and
// inside the desktop's free area with its caption on it; one larger than the
// area is made as small as the area, or its least size when that is larger
// (its content scrolls where it must fit a small screen). Installs an
// application event filter once; later calls do nothing.
void install_dialog_placement();

// A push button of a dialog's command row, with name as its object name (tests
// and skins look it up by it); it does not take Enter for itself.
QPushButton* command_button(QWidget* parent, const char* name, const char* caption);

// What a click on a button of an OK/Cancel row does to its dialog.
enum class row_click {
    standard,      // ok accept(), cancel reject()
    modal_result,  // ok done(1), cancel done(2): the callers compare exec() with these
    caller,        // nothing: the caller connects the button (an ok that checks the input first)
};

struct ok_cancel_options {
    const char* ok_name = "b_ok";  // object names: tests and skins find the buttons by them
    const char* cancel_name = "b_cancel";
    const char* ok_caption = "确定";
    const char* cancel_caption = "取消";
    row_click ok_click = row_click::standard;
    row_click cancel_click = row_click::standard;
    // Enter anywhere in the dialog clicks ok.
    bool ok_default = false;
    // The buttons take Enter while they have the focus, as plain dialog
    // buttons do (and on showing, a dialog without a default button makes its
    // first such button the default); else they are command_buttons.
    bool auto_default = false;
};

struct ok_cancel_buttons {
    QPushButton* ok;
    QPushButton* cancel;
    QHBoxLayout* row;  // a stretch, ok, cancel: the caller adds it to its layout
};

// The OK/Cancel row at the foot of a dialog, its buttons made in that order
// (the focus moves through them so) and wired as options say.
ok_cancel_buttons ok_cancel_row(QDialog* dialog, const ok_cancel_options& options = {});

// The file the user picks in a file dialog opened on the current folder: any
// name to save under, or an existing file to open; nothing when cancelled.
enum class file_pick { save, open };
std::optional<std::string> ask_file_name(QWidget* parent, const char* title, const char* filter, file_pick pick);

}  // namespace luvaro
