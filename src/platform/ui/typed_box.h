#pragma once
// A box the user types a number into is checked when its number is used, not
// at every key: while the text cannot be used the box is marked (red text,
// the reason as its hint) and nothing pops up, so clearing a box to type a
// new number never interrupts the typing.
#include <QString>

class QWidget;

namespace luvaro {

// Marks box with the reason its text cannot be used; an empty reason takes
// the mark away. An editable combo box is marked in its edit line.
void mark_box(QWidget* box, const QString& reason);
// The reason box is marked with; empty when it is not marked.
QString box_mark(const QWidget* box);

}  // namespace luvaro
