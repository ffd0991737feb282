#pragma once
// The signal chart page (信号图) of the indicator analysis view: the analysed
// value, or a value derived from it, as a line chart over the history, and
// below it the bead-road grid of runs of a signal; with the two exports of
// the plotted series: a formula condition of the combination builder (过滤设置,
// dialog Tf_filter_zbpxz) and a stored or copied formula (指标代码, dialog
// Tf_zbcode). The figures come from signal_chart.h.
#include <QCheckBox>
#include <string_view>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "analysis/signal_chart.h"
#include "controls/canvas.h"

namespace luvaro {

class Tf_zbpxz;
class cell_grid_view;

// "过滤设置": the value range and the filters of an exported condition.
class Tf_filter_zbpxz final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_filter_zbpxz(QWidget* parent = nullptr);
    ~Tf_filter_zbpxz() override;

    QLineEdit* me_qzfwfrom = nullptr;
    QLineEdit* me_qzfwto = nullptr;
    QCheckBox* cb_updown = nullptr;
    QRadioButton* rb_up = nullptr;
    QRadioButton* rb_down = nullptr;
    QCheckBox* cb_jo = nullptr;
    QRadioButton* rb_js = nullptr;
    QRadioButton* rb_os = nullptr;
    QCheckBox* cb_zh = nullptr;
    QRadioButton* rb_zs = nullptr;
    QRadioButton* rb_hs = nullptr;
    QCheckBox* cb_rc = nullptr;
    QPushButton* b_zqgl = nullptr;
    QPushButton* b_cancel = nullptr;

    // The filters the checked boxes choose.
    export_filters filters() const;
    // 确定: accepts only a range of two bounds that read, the lower not above
    // the upper; else the box at fault is marked and the dialog stays open.
    void b_zqglClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// "指标操作": copy the formula to the clipboard or store it in a custom group.
class Tf_zbcode final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_zbcode(QWidget* parent = nullptr);
    ~Tf_zbcode() override;

    QLineEdit* e_zb_code = nullptr;
    QLineEdit* e_zb_name = nullptr;
    QComboBox* cb_fz = nullptr;
    QPushButton* b_ok = nullptr;      // 复制代码
    QPushButton* b_save = nullptr;    // 保存指标
    QPushButton* b_cancel = nullptr;  // 取消

    // Lists the custom groups, keeping the one chosen last time while it exists.
    void fill_groups();
    // 复制代码: the trimmed code to the clipboard, said, and closed with Cancel.
    void b_okClick();
    // 保存指标: remembers the chosen group and closes with OK.
    void b_saveClick();

private:
    std::string last_group_;
};

extern Tf_filter_zbpxz* f_filter_zbpxz;
extern Tf_zbcode* f_zbcode;
// The dialogs, created on first use.
Tf_filter_zbpxz& filter_zbpxz_dialog();
Tf_zbcode& zbcode_dialog();

// The line chart Chart_ftc: a picture of the series with a crosshair that
// follows the mouse.
class signal_chart_view final : public QWidget {
    Q_OBJECT
public:
    explicit signal_chart_view(QWidget* parent = nullptr);

    // Repaints the chart at the widget's size through paint, which returns the
    // plot rectangle.
    void paint_with(const std::function<rect_i(canvas&)>& paint);
    // The chart repainted whole, then a dotted crosshair in exclusive-or at
    // (x, y) across the plot rectangle: only one crosshair is ever shown.
    void draw_chart_crosshair(std::int32_t x, std::int32_t y);

    const QImage& image() const { return image_; }
    rect_i plot_rect() const { return plot_; }

signals:
    void context_menu_requested(QPoint global_position);
    void resized();
    // Home, End, an arrow or a page key was pressed on the chart.
    void key_paged(luvaro::paging_key key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage base_;
    QImage image_;
    rect_i plot_{};
};

// ts_ftc "信号图".
class ftc_page final : public QWidget {
    Q_OBJECT
public:
    ftc_page(Tf_zbpxz* view, QWidget* parent);
    ~ftc_page() override;

    signal_chart_view* Chart_ftc = nullptr;
    QMenu* pm_chart_set = nullptr;
    QAction* n_chart_set = nullptr;
    QScrollBar* sb_ftc_h = nullptr;
    cell_grid_view* sg_ftc_signal = nullptr;
    QRadioButton* rb_ftc_cgd = nullptr;
    QRadioButton* rb_ftc_wsd = nullptr;
    QRadioButton* rb_ftc_ysd = nullptr;
    QComboBox* cb_ftc_ysd = nullptr;
    QRadioButton* rb_ftc_zfd = nullptr;
    QRadioButton* rb_ftc_yld = nullptr;
    QRadioButton* rb_ftc_ylzfd = nullptr;
    QRadioButton* rb_ftc_sjd = nullptr;
    QRadioButton* rb_ftc_jod = nullptr;
    QRadioButton* rb_ftc_zhd = nullptr;
    QRadioButton* rb_ftc_dxd = nullptr;
    QComboBox* cb_ftc_dxd = nullptr;
    QComboBox* cb_ftc_showstyle = nullptr;
    QCheckBox* cb_ftc_limit_y = nullptr;
    QComboBox* cb_ftc_y_max = nullptr;
    QPushButton* bb_ftc_larger = nullptr;
    QPushButton* bb_ftc_smaller = nullptr;
    QPushButton* b_ftc_filter = nullptr;
    QPushButton* b_zbcode = nullptr;
    QPlainTextEdit* Memo2 = nullptr;

    // The page was shown: threshold by the mid-range rule, chart, grid.
    void ts_ftcShow();
    // A load selects 常规图 and 升降图 (running their commands when that
    // changes the selection).
    void load_reset();
    void b_ftc_filterClick();
    void b_zbcodeClick();
    void n_chart_setClick();

    signal_chart_kind kind() const;
    signal_type type() const;
    std::int32_t threshold() const;
    // The box 大数>= as its messages name it.
    static constexpr std::string_view big_threshold_box = "大数>=";

    // What the chart and the grid show now.
    const std::vector<std::int32_t>& plotted() const { return plotted_; }
    const signal_chart_paging& paging() const { return paging_; }
    const std::vector<signal_column>& grid_columns() const { return columns_; }
    std::pair<std::int32_t, std::int32_t> shown_value_axis() const { return {figure_.y_min, figure_.y_max}; }
    const std::string& title() const { return figure_.title; }
    // The grid cell's text as painted.
    std::string grid_text(std::int32_t column, std::int32_t row) const;

private:
    bool active() const;
    void kind_chosen();
    void type_chosen();
    void set_threshold(std::int32_t t);
    void draw_chart();
    // tell: a refused threshold is told, not only marked (a command, not typing).
    void draw_grid(bool tell = false);
    void paint_chart();
    void sync_bar();
    void paint_grid_cell(canvas& c, std::int32_t column, std::int32_t row, rect_i cell);

    Tf_zbpxz* view_;
    std::vector<std::int32_t> plotted_;
    signal_chart_paging paging_;
    signal_chart_figure figure_;
    std::vector<signal_column> columns_;
};

}  // namespace luvaro
