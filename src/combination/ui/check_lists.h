#pragma once
// Pieces the builder's dialogs and pages share: a check list laid out in
// columns, its 全选/全不选/反选, and the position hint of a list's lines.
#include <QListWidget>
#include <QPoint>

namespace luvaro {

// A list of check items flowing top to bottom in as many columns as fit.
QListWidget* check_list(const char* name, QWidget* parent);

// mode 0 unticks every item, 1 ticks every item, 2 reverses each.
void tick_all(QListWidget* list, int mode);

// The mouse at `at` of the list's viewport: over a line the hint
// "当前行:n 总行数:m" shows at once; elsewhere hints are off.
void show_line_position_hint(QListWidget* list, QPoint at);

}  // namespace luvaro
