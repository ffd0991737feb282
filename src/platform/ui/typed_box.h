#pragma once
// A box the user types a number into is checked when its number is used, not
// at every key: while the text cannot be used the box is marked (red text on
// a pale red field, so that an empty box shows it too; the reason as its
// hint) and nothing pops up, so clearing a box to type a new number never
// interrupts the typing.
#include <QString>
#include <cstdint>

#include "platform/text_shape.h"

class QAbstractItemView;
class QComboBox;
class QWidget;

namespace luvaro {

// Marks box with the reason its text cannot be used; an empty reason takes
// the mark away. An editable combo box is marked in its edit line. The mark
// goes by itself once the box holds anything else than what was refused, by
// typing, its arrows or its list (a box of text, a combo box, a spin box, a
// memo).
void mark_box(QWidget* box, const QString& reason);
// The reason box is marked with; empty when it is not marked.
QString box_mark(const QWidget* box);

// Enter in an editable combo box belongs to the box: its edit line reports
// it once (returnPressed, editingFinished) and it goes no further, neither
// back into the edit line a second time, as the combo box hands on keys its
// edit line left, nor to a button of the dialog.
void keep_enter_in_box(QComboBox* box);

// What a box takes, declared where the box is made, by the reader its text
// goes through when used: a whole number of lo..hi (read_typed_number; a spin
// box gets that range), or a kind of text another reader takes whole or
// refuses (an issue, a formula, bets or numbers of the game, a name, a file
// name). A box that takes anything (a note, a search word) is declared as
// free text with what it is for. The window tests fail on a box the player
// can type into that declares nothing.
void declare_number_box(QWidget* box, std::int64_t lo, std::int64_t hi);
void declare_text_box(QWidget* box, const QString& reader);
// What the store of a declared box holds: GBK text unless declared otherwise.
// A character the store cannot write and read back unchanged (a control
// character; in GBK text, one outside GBK; half of a surrogate pair) is
// refused as it comes, naming the box and the character.
void declare_box_store(QWidget* box, text_store_kind store);
text_store_kind box_store(const QWidget* box);
// The declaration, as "整数 lo..hi" or the reader's name; empty when none.
QString box_domain(const QWidget* box);

// The cells of a column of view are typed into through an edit line
// declared as declare_text_box does (reader, named caption): a paste past
// its room is refused as it comes, naming the cell's column, never cut.
void declare_cell_column(QAbstractItemView* view, int column, const QString& reader, const QString& caption);

}  // namespace luvaro
