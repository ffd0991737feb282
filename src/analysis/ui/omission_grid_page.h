#pragma once
// The omission distribution grid (遗漏分布图表) of the indicator analysis
// view: one row per draw of an area chosen by issue, one column per value of
// the range, each cell the hit or how long the value has been missing, and
// six rows of statistics; columns ordered by classes, coloured by zones,
// filtered by type, hits joined by a line.
#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <string>
#include <vector>

#include "analysis/omission_distribution.h"
#include "controls/canvas.h"

namespace luvaro {

class Tf_zbpxz;

// The grid's texts. Row 0 of the grid is the header; model row i is grid row
// i + 1: the draws of the area, then "选号区", "出现次数", "最大遗漏",
// "平均遗漏", "上次遗漏" and "本次遗漏". Columns: 期号, 开奖号, 指标值, the
// values in column order, the column of the row's hit and the row's number.
class omission_grid_model final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    struct contents {
        omission_table table;
        std::vector<std::int32_t> issues;      // per data row
        std::vector<std::string> draw_texts;   // per data row
    };
    void set_contents(contents c);
    // No rows and no columns.
    void clear();

    const omission_table& table() const { return c_.table; }
    int data_rows() const { return static_cast<int>(c_.table.rows.size()); }
    int value_columns() const { return static_cast<int>(c_.table.order.size()); }
    // Model rows of the statistics rows.
    int pick_row() const { return data_rows(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    contents c_;
    bool filled_ = false;
};

class ylfbd_page;

// Paints the cells: zone colours, the type filter, hit marks, the line.
class omission_grid_delegate final : public QStyledItemDelegate {
public:
    omission_grid_delegate(ylfbd_page* page, QObject* parent) : QStyledItemDelegate(parent), page_(page) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ylfbd_page* page_;
};

class ylfbd_page final : public QWidget {
    Q_OBJECT
public:
    ylfbd_page(Tf_zbpxz* view, QWidget* parent);

    QComboBox* cb_specshow = nullptr;
    QComboBox* cb_sortaccofq = nullptr;
    QComboBox* cb_fq = nullptr;
    QComboBox* cb_ylfbd_startfrom = nullptr;
    QComboBox* cb_ylfbd_to = nullptr;
    QComboBox* cb_ylfbd_cell_width = nullptr;
    QCheckBox* cb_showzx = nullptr;
    QPushButton* b_ylfbd = nullptr;
    QTableView* sg_ylfbd = nullptr;
    omission_grid_model* model = nullptr;

    // The issue combos of a new load (every issue; the view chose the items).
    void load_issues();
    // The page was shown or one of its choices changed: statistics and grid.
    void recompute();
    // 刷新: the grid again.
    void fill();
    // The view's timer moved its top row.
    void show_top_row();

    // What the cells are painted with.
    std::vector<std::int32_t> zones;  // per value column
    std::int32_t picked_value() const;
    bool cell_passes(int value_column) const;
    std::uint8_t ball_mode() const;
    // A click in the grid (model index) with a mouse button.
    void cell_pressed(const QModelIndex& index, Qt::MouseButton button, QPoint global);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    Tf_zbpxz* view_;
    bool loading_ = false;
};

}  // namespace luvaro
