#pragma once
// The page 纵向走势 of the trend analysis: the chart picture with both scroll
// bars, the control panel with 放大, 缩小 and the issue range, and the
// picture's popup menu with the automatic scrolling, the three display
// toggles and 查看提示. The values, the layout and the drawing are the core's
// (trend/vertical_chart.h); the page keeps the refreshed chart between
// drawings so that scrolling only draws.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

#include "analysis/picture_machinery.h"
#include "controls/canvas.h"
#include "controls/s_grid.h"
#include "trend/chart_tree.h"
#include "trend/trend_frame.h"
#include "trend/vertical_chart.h"

namespace luvaro {

class qt_scroll_timer;
class Tf_hint;

// The picture of the chart: shows its image, tells its resizes and right clicks.
class vertical_chart_picture final : public QWidget {
    Q_OBJECT
public:
    explicit vertical_chart_picture(QWidget* parent);
    QImage image;

signals:
    void resized();
    void right_clicked(QPoint local, QPoint global);
    void released(QPoint local, Qt::MouseButton button);
    void moved(QPoint local);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

// What the page uses of its window: the grid, the cell size, the issue
// combos and the feature names.
struct vertical_chart_frame {
    // The window's grid; with build true it is made first when it does not
    // exist yet, else null until then.
    std::function<t_s_grid*(bool build)> grid;
    std::int32_t& cell_size;
    QComboBox* from;
    QComboBox* to;
    const feature_tables& tz;
    // Whether the page is the window's active page.
    std::function<bool()> page_active;
};

class vertical_chart_page final : public QWidget {
    Q_OBJECT
public:
    vertical_chart_page(vertical_chart_frame frame, QWidget* parent);
    ~vertical_chart_page() override;

    // ---- the controls, by their names
    QPushButton* p_ver_zsd_ifshow;
    QWidget* p_ver_zsd_control;
    QPushButton* b_ver_zsd_larger;
    QPushButton* b_ver_zsd_smaller;
    QPushButton* b_ver_zsd_refresh;  // hidden: refresh and draw
    QGroupBox* gb_ver_zsd;
    QPlainTextEdit* m_ver_zsd_help;
    vertical_chart_picture* i_ver_zsd;
    // Over the picture while the chart system holds no chart: how to add one.
    QLabel* l_ver_zsd_empty;
    QScrollBar* sb_ver_zsd_v;
    QScrollBar* sb_ver_zsd_h;
    QMenu* pm_ver_zsd;
    QAction* mi_ver_zsd_start;
    QAction* mi_ver_zsd_stop;
    QAction* mi_ver_zsd_down;
    QAction* mi_ver_zsd_up;
    QAction* mi_ver_zsd_speed[4];  // 慢速, 中速, 快速, 特快
    QAction* mi_ver_zsd_larger;
    QAction* mi_ver_zsd_smaller;
    QAction* n_verzsd_hint;   // 查看提示
    QAction* n_ver_zsd_ylz;   // 显示遗漏值
    QAction* n_ver_zsd_zx;    // 显示折线
    QAction* n_ver_zsd_cyli;  // 显示遗漏柱形条
    QAction* n_verzsd_zbcode;  // 查看指标代码
    QAction* excel1;           // 导出数据至Excel
    QAction* mi_ver_zsd_zbpx;         // 指标剖析
    QAction* n_ver_zsd_addpredict;    // 添加预测区
    QAction* n_ver_zsd_clearpredict;  // 清除预测区
    QAction* n_ver_zsd_zq;            // 转至过滤
    QAction* n_xhq_gl_hint;           // 选号区过滤提示: the hint window follows the picks
    // Tells the chart views that the working history changed; wired by the window.
    std::function<void()> send_data_changed;
    QTimer* t_ver_zsd;
    Tf_hint* hint = nullptr;
    // The chart tree, its menu and 更新.
    QGroupBox* gb_tv_grid;
    QTreeWidget* tv_grid;
    QPushButton* b_ver_zsd_set;  // 设置: pops up pm_ver_zsd_set
    QPushButton* b_tv_grid_gx;   // 更新
    QMenu* pm_ver_zsd_set;
    QAction* mi_addgrid;
    QAction* mi_modifygrid;
    QAction* mi_deletegrid;
    QAction* n_tv_grid_up;
    QAction* n_tv_grid_down;
    QAction* mi_modifygridclass;
    QAction* n_savecurclass;
    QAction* n_loadtbclass;
    QAction* n_deleteltb;
    QAction* n_ltbup;
    QAction* n_ltbdown;
    QAction* n_savetbsys;
    QAction* n_loadtbsys;
    QAction* mi_writegridback;

    // The chart shown: its index in the chart system (the first chart until a
    // chart is picked in the tree) and the last right click into the picture.
    std::int32_t cur_grid_index = 0;
    point_i ver_zsd_click_point{-1, -1};

    // The sheet was shown: refresh and draw, the vertical scroll bar set to the range.
    void on_show();
    // 刷新: the chart's values recomputed, then drawn.
    void refresh();
    // Draws the refreshed chart again (scrolling, resizing).
    void draw();
    void larger_click();
    void smaller_click();
    void ifshow_click();
    // The display toggles and 查看提示 on the item under ver_zsd_click_point.
    void toggle_click(QAction* which);
    void hint_click();
    // 查看指标代码: the formula of the item under the last right click, copied
    // to the clipboard as the user leaves it on 复制代码.
    void n_verzsd_zbcodeClick();
    // 导出数据至Excel: after asking whether every item of the chart or only the
    // one under the last right click, the item values per draw are written as
    // a workbook to workbook_path() and opened with the desktop's program for
    // it (its path is shown where there is none).
    void excel1Click();
    // Where the next export is written; by default a new file named after the
    // time in the user's documents folder (home when there is none).
    std::function<std::string()> workbook_path;
    // 添加预测区: the typed numbers enter or replace the prediction row (in
    // memory only); confirmed or not, 更新 follows.
    // 指标剖析: the item under the last right click charted in the stand-alone
    // indicator analysis view through the indicator management page.
    void mi_ver_zsd_zbpxClick();
    void n_ver_zsd_addpredictClick();
    // A button released over the picture at a client point: left or middle on
    // a draw row highlights that draw and redraws; left in 选号区 picks or
    // drops a value of the item there, and a 走势图 pick brings up the hint
    // window at global (when 选号区过滤提示 is checked).
    void picture_release(point_i at, Qt::MouseButton button, QPoint global = QPoint());
    // 转至过滤: the item under the last right click as a condition of the
    // combination builder (a 分布图 as a hit-count condition of its numbers).
    void n_ver_zsd_zqClick();
    // 选号区过滤提示 toggled: unchecked closes the hint window.
    void n_xhq_gl_hintClick();
    // The mouse over the picture: the note of the item under it into m_ver_zsd_help.
    void picture_move(point_i at);
    // 清除预测区: the prediction row removed, then 更新; without one nothing happens.
    void n_ver_zsd_clearpredictClick();
    // One wheel step of the window: the first draw shown moves by one.
    void wheel_step(int delta);
    void scroll_tick();
    // ---- the chart tree
    // Rebuilds the tree from the chart system; nothing is selected afterwards.
    void fill_tv_grid();
    // The tree's selection changed: a chart node shows its chart. With nothing
    // selected the node at absolute index 1 is selected first.
    void tv_gridChange();
    // The absolute index of the selected node, -1 for none; selecting by it.
    std::int32_t selected_node() const;
    void select_node(std::int32_t k);
    const std::vector<chart_tree_node>& tree_nodes() const { return nodes_; }
    void mi_addgridClick();
    void mi_modifygridClick();
    void mi_deletegridClick();
    void move_chart_click(bool up);
    void mi_modifygridclassClick();
    void n_savecurclassClick();
    void n_loadtbclassClick();
    void n_deleteltbClick();
    void move_class_click(bool up);
    void n_savetbsysClick();
    void n_loadtbsysClick();
    void mi_writegridbackClick();
    // 更新: an issue typed into a range box is read first (one that is no
    // issue of the history is refused there, and nothing changes); then the
    // issue range becomes the last 100 draws and the chart is drawn.
    void b_tv_grid_gxClick();

    const scroll_menu& scrolling() const { return scroll_; }
    // The chart as the last refresh left it.
    const vertical_chart& chart() const { return chart_; }

private:
    void build_menu();
    void build_tree_menu();
    // Refill, select node k again (when there is one) and refresh.
    void refill_and_select(std::int32_t k);
    // The file name the user chose in a save or open dialog, empty for none.
    std::string ask_chart_file(const char* title, const char* filter, const char* folder, bool save);
    void sync_scroll_marks();
    void range_change();
    bool check_typed_issue(QComboBox* combo);
    // The issue lists refilled from the history, the range the last 100 draws.
    void reset_range();
    t_s_grid& grid() const { return *frame_.grid(true); }
    // The item under the last right click, -1 for none.
    std::int32_t clicked_item() const;
    // The selected chart's name when the tree's selection is a chart node, else null.
    const std::string* selected_chart_name() const;

    vertical_chart_frame frame_;
    vertical_chart chart_;
    qt_scroll_timer* scroll_timer_;
    scroll_menu scroll_{scroll_popup::grids};
    bool drawing_ = false;
    std::vector<chart_tree_node> nodes_;
    std::vector<QTreeWidgetItem*> node_items_;
    bool filling_tree_ = false;
};

}  // namespace luvaro
