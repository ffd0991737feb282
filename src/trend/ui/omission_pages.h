#pragma once
// The omission table pages of the trend window: 遗漏图表 (the digits 0..9),
// and the hidden 红号遗漏图表 and 蓝号遗漏图表 (main and extra numbers), with
// their shared popup pm1: display mode, auto-scroll and 过滤条件.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/picture_machinery.h"
#include "analysis/ui/cell_grid_view.h"
#include "analysis/ui/tf_zbpxz.h"
#include "trend/omission_tables.h"

namespace luvaro {

class Tf_fxd;
class omission_pages;

// What one omission page shows: its figures laid out as grid rows.
class omission_page_base : public QWidget {
    Q_OBJECT
public:
    omission_page_base(omission_pages& owner, QWidget* parent);

    cell_grid_view* grid = nullptr;
    QGroupBox* box = nullptr;
    QComboBox* specshow = nullptr;   // 按类型显示
    QComboBox* sortaccofq = nullptr;  // 按类型排序 (none on 蓝号遗漏图表)
    QComboBox* fq = nullptr;          // 分区
    QComboBox* startfrom = nullptr;
    QComboBox* to = nullptr;
    QPushButton* refresh_button = nullptr;
    qt_scroll_timer* scroll = nullptr;  // none on 蓝号遗漏图表

    omission_figures figures;
    std::vector<std::int32_t> bands;  // per column, 1-based
    std::int32_t data_rows() const { return static_cast<std::int32_t>(figures.cells.size()); }
    std::int32_t pick_row() const { return data_rows() + 1; }
    std::int32_t grid_rows() const { return data_rows() + 7; }
    std::int32_t number_columns() const { return static_cast<std::int32_t>(figures.columns.size()); }

    // The text of a grid cell as the page writes it.
    QString cell_text(std::int32_t column, std::int32_t row) const;
    // Fills the issue boxes with every issue of the working history and runs fill().
    void on_show();
    virtual void fill() = 0;
    // A press on a cell: marks in 选号区, the popups elsewhere.
    virtual void press(std::int32_t column, std::int32_t row, Qt::MouseButton button, QPoint global) = 0;

protected:
    virtual omission_stat shown_stat(std::size_t column) const { return figures.stats[column]; }
    virtual QString pick_row_caption() const { return "选号区"; }
    virtual void paint_cell(canvas& c, std::int32_t column, std::int32_t row, rect_i r) = 0;
    // The parts every page shares: the header, the statistics rows, column 0
    // and the text column; false for the number cells, which the page paints.
    bool paint_common(canvas& c, std::int32_t column, std::int32_t row, rect_i r);
    void paint_draw_cell(canvas& c, std::int32_t column, std::int32_t row, rect_i r, int sprite_of_drawn);
    void paint_ball(canvas& c, rect_i r, int sprite, std::int32_t number, colour_t text_colour);
    void lay_out_grid(const std::vector<std::int32_t>& widths);
    // Adds a row of settings below the ones before.
    void add_box_row(std::initializer_list<QWidget*> widgets);
    // The records of the chosen range.
    std::vector<omission_draw> chosen_draws() const;
    omission_pages& owner_;
    bool issue_boxes_owned_ = true;
};

// 遗漏图表.
class digit_omission_page final : public omission_page_base {
    Q_OBJECT
public:
    digit_omission_page(omission_pages& owner, QWidget* parent);
    QRadioButton* rb_ws_show_zh = nullptr;
    QRadioButton* rb_ws_show_zhspec = nullptr;
    void fill() override;
    void press(std::int32_t column, std::int32_t row, Qt::MouseButton button, QPoint global) override;

protected:
    void paint_cell(canvas& c, std::int32_t column, std::int32_t row, rect_i r) override;
};

// 红号遗漏图表 (main numbers) and 蓝号遗漏图表 (extra numbers).
class number_omission_page final : public omission_page_base {
    Q_OBJECT
public:
    number_omission_page(omission_pages& owner, bool extra_numbers, QWidget* parent);
    const bool extra_numbers;
    QRadioButton* rb_show_zh = nullptr;      // 红号
    QRadioButton* rb_show_spec = nullptr;    // 蓝号
    QRadioButton* rb_show_zhspec = nullptr;  // 红号和蓝号
    QMenu* pm2 = nullptr;
    void fill() override;
    void press(std::int32_t column, std::int32_t row, Qt::MouseButton button, QPoint global) override;
    // "清除选号区".
    void clear_marks();
    // "将选号导入到预测区": the marked main numbers become the prediction row
    // (or the count is told); the change is broadcast either way.
    void import_marks();
    // "清除预测区".
    void clear_prediction();

protected:
    omission_stat shown_stat(std::size_t column) const override;
    QString pick_row_caption() const override { return extra_numbers ? "期号" : "选号区"; }
    void paint_cell(canvas& c, std::int32_t column, std::int32_t row, rect_i r) override;
};

// The three sheets, pm1 and what they share, built into the window.
class omission_pages final : public QObject {
    Q_OBJECT
public:
    explicit omission_pages(Tf_fxd& window);

    Tf_fxd& window;
    QWidget* ts_zhyltb = nullptr;     // 红号遗漏图表, tab hidden
    QWidget* ts_fqyltb = nullptr;     // 蓝号遗漏图表, tab hidden
    QWidget* ts_ws_zqyltb = nullptr;  // 遗漏图表
    number_omission_page* zhyltb = nullptr;
    number_omission_page* fqyltb = nullptr;
    digit_omission_page* ws_zqyltb = nullptr;

    // 0 球+数字, 1 球, 2 方块+数字, 3 方块.
    std::uint8_t ball_display_mode = 0;
    scroll_menu pm1_menu{scroll_popup::grids};
    QMenu* pm1 = nullptr;
    QAction* pm_item_ballnum = nullptr;
    QAction* pm_item_ball = nullptr;
    QAction* pm_item_squarenum = nullptr;
    QAction* pm_item_square = nullptr;
    QAction* pm_item_startmove = nullptr;
    QAction* N_stopmove = nullptr;
    QAction* N_scroll_down = nullptr;
    QAction* n_scroll_up = nullptr;
    QAction* pm_item_slow = nullptr;
    QAction* pm_item_mid = nullptr;
    QAction* pm_item_quick = nullptr;
    QAction* pm_item_veryquick = nullptr;
    QAction* n_selfcond = nullptr;
    // 过滤条件: the combination builder's condition on how many of chosen
    // digits a combination holds (nothing while that window does not exist).
    std::function<void()> open_selfcond;

    // 分布图 shares pm1: its sheet, its timer and its redrawing.
    QWidget* ts_fbd = nullptr;
    scroll_timer* fbd_scroll = nullptr;
    std::function<void()> refresh_fbd;
    // Tells every chart view that the working history changed.
    std::function<void()> send_data_changed;

    // 遗漏图表's tab names what it reads in the current game (the last digits
    // of 双色球's numbers).
    void caption_digit_sheet();
    // Refreshes the omission page the user sees (nothing on other pages).
    void refresh_yltb_page();
    // The prediction row was deleted: the last item of cb_zhyltb_to and of
    // cb_ws_to goes, and each selects its new last item.
    void drop_prediction_issue();
    // The scroll timer of the page the user sees, with its sheet; null when
    // that page has none.
    std::pair<scroll_timer*, QWidget*> active_timer() const;
    // The check marks follow pm1_menu and the display mode.
    void sync_checks();
    // A tick of a page's timer.
    void tick(omission_page_base& page, QWidget* sheet);

private:
    void build_pm1();
};

}  // namespace luvaro
