#pragma once
// The distribution grid of the transformation and interval windows: a table
// of the issue, one column per number and the draw text, the header row on
// top and below the draws the selection row (选号区), whose numbers the user
// picks by a click and sends to the forecast row from its menu.
#include <QAction>
#include <QMenu>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QTableWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "data/data_globals.h"

namespace luvaro {

// The number columns of the current game.
inline int distribution_places() { return std::max(main_max - main_min + 1, 0); }

// The numbers picked in the selection row; 0..49 can be picked, the current
// game's range is what counts.
class number_selection {
public:
    std::vector<int> values() const;
    void set(const std::vector<std::int32_t>& values);
    void toggle(int value);  // a value outside 0..49 is passed over
    void clear() { picked_ = {}; }

private:
    std::array<bool, 50> picked_{};
};

// The table, painted by the owner's delegate, with no headers, editing or
// selection of its own.
QTableWidget* make_distribution_table(QWidget* parent, QAbstractItemDelegate* delegate);

// Empties the table for the records and the number columns and writes the
// header row; the cells of row r are then written by put_distribution_cell.
void start_distribution_table(QTableWidget* t, std::int32_t records);
void put_distribution_cell(QTableWidget* t, int row, int col, const QString& text);
// A number as the game writes it: two digits where its numbers reach 10.
QString distribution_number_text(std::int32_t number);
// The 开奖号 cell of a record, as every window writes a draw (format_draw):
// "415" on a game of single digits, "04 06 14 21 22 33" where the numbers
// reach 10, and " + 16" after them when the extra numbers are shown.
QString distribution_draw_text(const draw_record& r, bool with_extras);
// The text the ball painter reads a draw cell by, kept under this role of
// the cell where it differs from what the cell shows.
inline constexpr int distribution_marks_role = Qt::UserRole + 1;
// The issue cell of a record: its issue, or 预测区 on the forecast row.
QString distribution_issue_text(std::int32_t issue);
// Labels the selection row, sizes the columns and shows the newest draws.
void finish_distribution_table(QTableWidget* t);

// Sends the selection to the forecast row (replacing one there); false, with
// the message to the user, when the selection cannot make a draw.
bool selection_to_forecast_row(const std::vector<int>& selected);

// The selection row's commands of a window: a click on one of its numbers
// toggles it, a right click there opens the menu pm2 of 清除选号区,
// 将选号导入到预测区 and 清除预测区.
template <class Owner>
QMenu* connect_selection_row(Owner* owner, QTableWidget* t) {
    auto* menu = new QMenu(owner);
    menu->setObjectName("pm2");
    QObject::connect(menu->addAction("清除选号区"), &QAction::triggered, owner, &Owner::n_clearxhClick);
    QObject::connect(menu->addAction("将选号导入到预测区"), &QAction::triggered, owner, &Owner::n_xhtoycClick);
    QObject::connect(menu->addAction("清除预测区"), &QAction::triggered, owner, &Owner::n_clearycClick);
    const auto on_selection_row = [t](int row, int col) {
        return row == t->rowCount() - 1 && col >= 1 && col <= distribution_places();
    };
    QObject::connect(t, &QTableWidget::cellClicked, owner, [owner, on_selection_row](int row, int col) {
        if (on_selection_row(row, col)) owner->toggle_selection(main_min + col - 1);
    });
    QObject::connect(t, &QWidget::customContextMenuRequested, owner, [t, menu, on_selection_row](const QPoint& at) {
        const QModelIndex i = t->indexAt(at);
        if (on_selection_row(i.row(), i.column())) menu->popup(t->viewport()->mapToGlobal(at + QPoint(5, 0)));
    });
    return menu;
}

}  // namespace luvaro
