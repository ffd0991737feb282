#pragma once
// Pieces the builder's dialogs and pages share: a check list laid out in
// columns, its 全选/全不选/反选, the ticks of a group row, the two lists of
// the 出号设置 dialogs, and the position hint of a list's lines.
#include <QHBoxLayout>
#include <QListWidget>
#include <QPoint>
#include <QPushButton>
#include <QStringList>
#include <vector>

#include "combination/condition_tables.h"

namespace luvaro {

// A list of check items flowing top to bottom in as many columns as fit.
QListWidget* check_list(const char* name, QWidget* parent);

// Replaces the items with `texts`, none ticked.
void fill_check_list(QListWidget* list, const QStringList& texts);

// The hit counts 0..positions, none ticked.
void fill_hit_counts(QListWidget* list, int positions);

// The rows of the ticked items, ascending.
std::vector<int> ticked_rows(const QListWidget* list);

// The group row the ticks make: the numbers `first` + row of the ticked
// items of `numbers` (at most max_group_numbers) and the ticked rows of
// `hits` as hit counts, both ascending. Tolerance and counting are the
// caller's.
tselfcondnode ticked_group_row(const QListWidget* numbers, int first, const QListWidget* hits);

// Ticks what a group row holds: number n at row n - `first` of `numbers`,
// hit count h at row h of `hits`; what has no item is dropped.
void tick_group_row(QListWidget* numbers, int first, QListWidget* hits, const tselfcondnode& row);

// mode 0 unticks every item, 1 ticks every item, 2 reverses each.
void tick_all(QListWidget* list, int mode);

// The two lists both 出号设置 dialogs (Tf_selfcond, Tf_wsset) open with:
// "1、选择号码" over the numbers (cb1) with 全选, 全清 and 反选 below, beside
// "2、命中个数" over the allowed hit counts (clb_gs). The buttons work on the
// numbers; the lists are empty. The widths of the two columns share the
// dialog's width as numbers_stretch : counts_stretch.
struct number_and_count_lists {
    QListWidget* numbers = nullptr;
    QListWidget* counts = nullptr;
    QPushButton* select_all = nullptr;  // b_selall
    QPushButton* clear_all = nullptr;   // b_allnot
    QPushButton* reverse = nullptr;     // b_reverse
    QHBoxLayout* layout = nullptr;      // for the dialog's own layout to take
};
number_and_count_lists build_number_and_count_lists(QWidget* dialog, int numbers_stretch, int counts_stretch);

// The mouse at `at` of the list's viewport: over a line the hint
// "当前行:n 总行数:m" shows at once; elsewhere hints are off.
void show_line_position_hint(QListWidget* list, QPoint at);

}  // namespace luvaro
