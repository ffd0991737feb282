#pragma once
// A table's columns share the room a wide page leaves beside them: each
// column keeps the width its owner gave it and takes a share of the spare
// width in proportion to it, anew whenever the table changes size, but no
// column grows past column_most_width of its widest text: room goes to what
// has more to show, never to a stretched column, and what no column can use
// stays free. Where the page is narrower than the columns, they keep their
// widths and the table scrolls.
#include <QString>

class QTableView;

namespace luvaro {

// The widest a column grows to fill a page: four times its widest text (its
// caption included) or 80 px, whichever is larger.
int column_most_width(int widest_text);

// The width of the widest text of a column of view: its caption in the
// header's font, its cells in the view's (a long table is sampled at its
// first and last rows).
int widest_column_text(const QTableView* view, int column);

// Call after setting the columns' widths: those are the widths kept. With a
// free column, that column alone takes the spare width (up to its most).
void widen_columns_with_room(QTableView* view, int free_column = -1);

}  // namespace luvaro
