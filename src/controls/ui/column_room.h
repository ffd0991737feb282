#pragma once
// A table's columns share the room a wide page leaves beside them: each
// column keeps the width its owner gave it and takes a share of the spare
// width in proportion to it, anew whenever the table changes size. Where the
// page is narrower than the columns, they keep their widths and the table
// scrolls.
class QTableView;

namespace luvaro {

// Call after setting the columns' widths: those are the widths kept. With a
// free column, that column alone takes the spare width.
void widen_columns_with_room(QTableView* view, int free_column = -1);

}  // namespace luvaro
