#pragma once
#include <QComboBox>

class QWidget;

namespace luvaro {

// A box of the issues that bound a formula search (from or to); thousands of
// issues go into it as one insertion.
QComboBox* make_search_range_box(QWidget* parent, const char* name);

// Lists the issues a search may judge in both boxes (made by
// make_search_range_box) and selects the last 50 of them, or all when fewer.
void fill_search_range(QComboBox* from, QComboBox* to);

}  // namespace luvaro
