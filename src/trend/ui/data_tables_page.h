#pragma once
// The page 常规数据表 of the trend window: the inner pages 数据表1, 数据表2 and
// 数据表3, each a grid of every draw of the working history, with the note
// about repeated numbers and the button 刷新 below.
#include <QAbstractTableModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>
#include <array>
#include <functional>

#include "trend/data_tables.h"

namespace luvaro {

// One table of texts; row 0 of the table is the header, the rest are draws.
// Column 0 and the number columns are coloured.
class data_table_model final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // coloured_numbers: the main numbers (columns 1..positions) red and the
    // extras after them violet; otherwise every data cell but column 0 is black.
    void set_table(text_table table, std::int32_t positions, std::int32_t extras, bool coloured_numbers);
    const text_table& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    text_table table_;
    std::int32_t positions_ = 0;
    std::int32_t extras_ = 0;
    bool coloured_numbers_ = true;
};

class data_tables_page final : public QWidget {
    Q_OBJECT
public:
    explicit data_tables_page(QWidget* parent);

    QTabWidget* pc_sjb = nullptr;
    QWidget* ts_sjb1 = nullptr;  // "数据表1"
    QWidget* ts_sjb2 = nullptr;  // "数据表2"
    QWidget* ts_sjb3 = nullptr;  // "数据表3"
    QTableView* sg_cgsjb = nullptr;
    QTableView* sg_cgsjb2 = nullptr;
    QTableView* sg_cgsjb3 = nullptr;
    std::array<data_table_model*, 3> models{};
    QPushButton* Button1 = nullptr;  // "刷新"

    // Fills table k (1..3) from the working history and shows its newest row.
    // between (when given) runs between the table's working out and its showing
    void fill(int k, const std::function<void()>& between = {});
    // The outer page was shown or the data changed: refill the active table.
    void refresh();

private:
    QTableView* view_of(int k) const;
};

}  // namespace luvaro
