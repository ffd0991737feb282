#pragma once
// The pattern table page (特性图表) of the indicator analysis view: one row per
// draw of an issue range and, for each chosen component (tail, odd/even,
// zones, remainders ...), a band of class columns in which the class of the
// draw's value is marked; the last row "选号区" lets the user mark classes.
// The dialog Tf_zj1 "组件" chooses the components (the global zbpxz_zj1).
// The classes come from pattern_table.h.
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "analysis/pattern_table.h"
#include "controls/canvas.h"

namespace luvaro {

class Tf_zbpxz;
class cell_grid_view;

// "组件": the components in use, in order, and those that can be added.
class Tf_zj1 final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_zj1(QWidget* parent = nullptr);
    ~Tf_zj1() override;

    QListWidget* lb_using = nullptr;
    QListWidget* lb_usable = nullptr;
    QPushButton* b_left = nullptr;   // <<
    QPushButton* b_right = nullptr;  // >>
    QPushButton* b_close = nullptr;  // 关闭

    // <<: the selected usable component to the end of the used ones.
    void b_leftClick();
    // >>: the selected used component back to the usable ones; the last one
    // in use stays.
    void b_rightClick();
    // 关闭 (and closing the window): zbpxz_zj1 := the used components in
    // order; closes with OK.
    void b_closeClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern Tf_zj1* f_zj1;
// The dialog, created on first use; it keeps the user's lists for the run.
Tf_zj1& zj1_dialog();

// ts_txd "特性图表".
class txd_page final : public QWidget {
    Q_OBJECT
public:
    txd_page(Tf_zbpxz* view, QWidget* parent);
    ~txd_page() override;

    QComboBox* cb_txd_startfrom = nullptr;
    QComboBox* cb_txd_to = nullptr;
    QComboBox* cb_txd_cell_width = nullptr;
    QPushButton* b_txd = nullptr;       // 刷新
    QPushButton* b_txd_set = nullptr;   // 组件设置
    QPushButton* b_txd_fqfw = nullptr;  // 分区及范围
    cell_grid_view* sg_txd = nullptr;

    // The range dialog of 分区及范围 (it may change the view's range); the
    // button stays disabled until one is given.
    void set_range_dialog(std::function<void()> dialog);

    // A load refilled the view's issue list: the combos take it, the from
    // combo on the 100th issue from the end, the to combo on the last.
    void load_issues();
    // Fills the table from the chosen range and components.
    void fill();
    void b_txd_setClick();
    void b_txd_fqfwClick();
    // A tick of the scrolling timer: the top row one down or one up.
    void scroll_tick(bool down);

    std::int32_t row_count() const { return rows_; }
    std::int32_t column_count() const { return columns_; }
    // A cell's text as the table holds it (class cells: the class label;
    // "选号区" cells: the label, shown only while marked).
    std::string cell_text(std::int32_t column, std::int32_t row) const;
    // Whether a class cell is drawn with its sprite.
    bool cell_marked(std::int32_t column, std::int32_t row) const;

private:
    void cell_pressed(int column, int row, Qt::MouseButton button, QPoint global_position);
    void paint_cell(canvas& c, std::int32_t column, std::int32_t row, rect_i cell);
    // The component (1-based position) and class of a class column; {0, -1}
    // for the issue and value columns.
    std::pair<std::int32_t, std::int32_t> class_of_column(std::int32_t column) const;

    Tf_zbpxz* view_;
    std::function<void()> range_dialog_;
    std::vector<zj1_component> components_;
    std::vector<std::string> labels_;        // by table column
    std::vector<std::int32_t> component_of_;  // by table column, 1-based, 0 for none
    std::int32_t rows_ = 0;
    std::int32_t columns_ = 0;
    struct draw_row {
        std::string issue;
        std::int32_t value = 0;
        std::vector<pattern_cell> cells;
    };
    std::vector<draw_row> draws_;  // table rows 2, 3, ...
};

}  // namespace luvaro
