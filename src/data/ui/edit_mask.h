#pragma once
// Edit masks in the compact form the dialogs describe them ("!9999999;1;_":
// mask, whether literals are kept, blank character) turned into Qt input
// masks, so that every dialog states its mask the same way.
#include <QString>
#include <string_view>

class QLineEdit;

namespace luvaro {

// "0" digit required, "9" digit optional, "#" digit or sign optional, "L"/"l"
// letter required/optional, "A"/"a" letter or digit, "C"/"c" any character,
// "!" dropped, "\" quotes the next character, anything else a literal. An
// empty mask gives an empty Qt mask (no mask).
QString qt_input_mask(std::string_view windows_mask);

// Sets edit's mask from a mask in that compact form. A click to the right of
// the free places of the mask puts the cursor on the first of them, so that
// typing goes in; a click among typed characters puts it where clicked.
void set_edit_mask(QLineEdit* edit, std::string_view windows_mask);

// The first place of edit's mask still holding its blank character; -1
// without a mask or when every place is filled.
int first_free_place(const QLineEdit& edit);

// The characters a user typed into a masked edit: its text with the blank
// characters and blanks removed at both ends.
QString masked_text(const QLineEdit* edit);

}  // namespace luvaro
