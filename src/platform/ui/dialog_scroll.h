#pragma once
// The content of a dialog that can be larger than a small screen.
#include <QScrollArea>

namespace luvaro {

// A frameless scroll area around content, to put in the dialog's layout
// above its command row: where the screen has room it asks for content's
// whole size, so the dialog opens as it would without it; on a smaller
// screen the dialog shrinks and content scrolls, while the command row
// stays in view. content and the area are children of parent.
QScrollArea* scrolling_content(QWidget* content, QWidget* parent);

}  // namespace luvaro
