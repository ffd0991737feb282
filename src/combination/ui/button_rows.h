#pragma once
// Commands in rows of per_row, in their order: a narrow page stacks them, a
// wide one lays them in one line.
#include <QGridLayout>
#include <QWidget>
#include <initializer_list>

namespace luvaro {

// True when the arrangement changed.
inline bool lay_in_rows(QGridLayout* grid, std::initializer_list<QWidget*> widgets, int per_row) {
    if (per_row < 1) per_row = 1;
    int at = 0;
    bool same = true;
    for (QWidget* w : widgets) {
        int row = 0, column = 0, rows = 0, columns = 0;
        const int index = grid->indexOf(w);
        if (index >= 0) grid->getItemPosition(index, &row, &column, &rows, &columns);
        if (index < 0 || row != at / per_row || column != at % per_row) same = false;
        ++at;
    }
    if (same) return false;
    for (QWidget* w : widgets) grid->removeWidget(w);
    at = 0;
    for (QWidget* w : widgets) {
        grid->addWidget(w, at / per_row, at % per_row);
        ++at;
    }
    // the last column takes what the commands leave
    for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnStretch(c, 0);
    grid->setColumnStretch(static_cast<int>(widgets.size()) < per_row ? static_cast<int>(widgets.size()) : per_row, 1);
    return true;
}

}  // namespace luvaro
