#pragma once
// A box the user types a number into is checked when its number is used, not
// at every key: while the text cannot be used the box is marked (red text on
// a pale red field, so that an empty box shows it too; the reason as its
// hint) and nothing pops up, so clearing a box to type a new number never
// interrupts the typing.
#include <QString>

class QComboBox;
class QWidget;

namespace luvaro {

// Marks box with the reason its text cannot be used; an empty reason takes
// the mark away. An editable combo box is marked in its edit line.
void mark_box(QWidget* box, const QString& reason);
// The reason box is marked with; empty when it is not marked.
QString box_mark(const QWidget* box);

// Enter in an editable combo box belongs to the box: its edit line reports
// it once (returnPressed, editingFinished) and it goes no further, neither
// back into the edit line a second time, as the combo box hands on keys its
// edit line left, nor to a button of the dialog.
void keep_enter_in_box(QComboBox* box);

}  // namespace luvaro
