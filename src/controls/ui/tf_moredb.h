#pragma once
// The module page 更多图表: six views of the working history in one page
// control (综合形态, 关联分析, 相生相克, 特性分布, 扩展图表, 田野走势图), the
// grids they share, the chart-page commands and the association statistics
// dialog 关联统计. The computations are those of controls/more_charts.h.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <array>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "controls/more_charts.h"
#include "controls/s_grid.h"
#include "controls/ui/image_view.h"
#include "data/containers.h"
#include "platform/ui/module_window.h"

namespace luvaro {

// "关联统计": which numbers follow the draws that meet the position filters.
class Tf_gltj final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_gltj(QWidget* parent = nullptr);
    ~Tf_gltj() override;

    std::array<std::int32_t, 7> pos_filter{-1, -1, -1, -1, -1, -1, -1};
    std::uint8_t any_position = 0;
    std::int32_t issue_tail = -1;

    QComboBox* cb_qsfrom = nullptr;
    QComboBox* cb_qsto = nullptr;
    QComboBox* cb_next = nullptr;
    QComboBox* cb_from = nullptr;
    QCheckBox* cb_sort = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;

    void FormShow();
    void compute();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool filling_ = false;
};

Tf_gltj& gltj_dialog();

// One of the three trend-chart pages on a t_s_grid.
struct chart_page {
    QWidget* sheet = nullptr;
    t_s_grid* grid = nullptr;
    image_view* image = nullptr;
    QScrollBar* v = nullptr;
    QScrollBar* h = nullptr;
    QTimer* timer = nullptr;
    QPushButton* refresh = nullptr;
    chart_page_layout layout;
};

// The page 更多图表: association of positions, 相生相克, the 田野 matrix and the other extra charts.
class Tf_moredb final : public module_window {
    Q_OBJECT
public:
    explicit Tf_moredb(QWidget* parent);
    ~Tf_moredb() override;

    QTabWidget* pc_moredb = nullptr;
    QWidget* ts_zhxt = nullptr;
    QWidget* ts_glfx = nullptr;
    QWidget* ts_xsxk = nullptr;
    QWidget* ts_whfb = nullptr;
    QWidget* ts_extend = nullptr;
    QWidget* ts_tyzsd = nullptr;

    std::unique_ptr<t_s_grid> grid_whfb, grid_extend, grid_tyzsd;
    tseqlist glfx_values1, glfx_values2, glfx_values3;
    std::uint8_t glfx_use1 = 0, glfx_use2 = 0, glfx_use3 = 0;

    // 综合形态
    QTableWidget* sg_zhxt = nullptr;
    std::array<QRadioButton*, 8> zhxt_radios{};  // rb_zhxt_dx .. rb_zhxt_cnys
    QComboBox* cb_zhxt_cnys = nullptr;

    // 关联分析
    std::array<QComboBox*, 7> cb_glfx{};  // cb_glfx_1 .. cb_glfx_7
    QCheckBox* cb_glfx_bdw = nullptr;
    QComboBox* cb_glfx_qhw = nullptr;
    std::array<QCheckBox*, 3> cb_glfx_zb{};
    std::array<QLineEdit*, 3> e_glfx_choice{};
    std::array<QPushButton*, 3> b_glfx_choice{};
    std::array<QPushButton*, 3> b_glfx_qz{};
    std::array<QLineEdit*, 3> e_glfx_qz{};
    QPushButton* b_glfx_ok = nullptr;
    QPushButton* b_glfx_next_dc = nullptr;
    QPushButton* b_glfx_tj = nullptr;
    QTableWidget* sg_glfx = nullptr;
    QLabel* l_glfx = nullptr;

    // 相生相克
    QRadioButton* rb_xsxk_nearqs = nullptr;
    QRadioButton* rb_xsxk_self = nullptr;
    QComboBox* combo_xsxk_nearqs = nullptr;
    QScrollBar* sb_xsxk = nullptr;
    QComboBox* cb_xsxk_from = nullptr;
    QComboBox* cb_xsxk_to = nullptr;
    QLabel* l_xsxk = nullptr;
    QComboBox* cb_xsxk_xs = nullptr;
    QComboBox* cb_xsxk_xk = nullptr;
    QTableWidget* sg_xsxk = nullptr;
    QListWidget* lb_xsxk_xs = nullptr;
    QListWidget* lb_xsxk_xk = nullptr;
    QLabel* l_xsxk_xs = nullptr;
    QLabel* l_xsxk_xk = nullptr;
    QPushButton* b_moredb_xsxk = nullptr;
    QLabel* Label26 = nullptr;

    // the chart pages
    chart_page whfb, extend, tyzsd;
    std::array<QRadioButton*, 10> txfb_radios{};  // rb_txfb_wh .. rb_txfb_c9ys
    QRadioButton* rb_extend_gsd = nullptr;
    QRadioButton* rb_extend_fq = nullptr;
    QRadioButton* rb_extend_hz = nullptr;
    QComboBox* cb_extend_fq = nullptr;
    QComboBox* cb_tyzsd_style = nullptr;
    QLineEdit* e_tyzsd_qm = nullptr;
    QComboBox* cb_tyzsd_jz_c = nullptr;
    QComboBox* cb_tyzsd_jz_r = nullptr;
    QCheckBox* cb_tyzsd_wh = nullptr;
    QPushButton* b_tyzsd_modify = nullptr;
    QPushButton* b_tyzsd_save = nullptr;
    QPushButton* b_tyzsd_load = nullptr;
    number_matrix tyzsd_matrix;
    QMenu* pm_zsd = nullptr;
    QAction* mi_zsd_start = nullptr;
    QAction* mi_zsd_stop = nullptr;
    QAction* n_scroll_down = nullptr;
    QAction* n_scroll_up = nullptr;
    std::array<QAction*, 4> speed_items{};  // 慢速, 中速, 快速, 特快
    QAction* n_clear = nullptr;

    // The page computations, run by the tabs' show and their commands.
    void zhxt_rebuild();
    void glfx_rebuild();
    // The numbers each position filter offers: those of the current game at
    // that position ("all" first); a choice still offered stays.
    void fill_glfx_positions();
    void calc_xsxk();
    void draw_whfb();
    void draw_extend();
    void draw_tyzsd();
    void tyzsd_style_changed();
    void run_tab_show(int index);
    void glfx_chart_column(int column);
    void glfx_pick_values(int n);

    // Data change: refill the issue lists, recompute the page in front when
    // showing.
    void fill_issue_lists();
    void receive(change_message message) override;
    // One wheel notification; every fifth moves the scroll bar of the chart
    // page in front by one.
    void wheel(int delta);

    // Set by the program's shell, which knows the windows this one hands work
    // to. series_view charts the series that a double click on the
    // association table put into the working history (caption, smallest and
    // largest value) and returns when the chart is closed; without it the
    // user is told the view is not available. choose_indicator picks the
    // indicator of a 选择 button (code and name; false on cancel).
    // add_group_condition is the builder's dialog behind 过滤条件.
    std::function<void(const std::string&, std::int32_t, std::int32_t)> series_view;
    std::function<bool(std::string& code, std::string& name)> choose_indicator;
    std::function<void()> add_group_condition;
    void glfx_choose_indicator(int n);

protected:
    void refresh_active_page() override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_zhxt();
    void build_glfx();
    void build_xsxk();
    void build_whfb();
    void build_extend();
    void build_tyzsd();
    void build_chart_page(chart_page& p, const char* suffix);
    void chart_show(chart_page& p);
    void chart_refresh(chart_page& p);
    void chart_reset(chart_page& p);
    void chart_click(chart_page& p, point_i at, Qt::MouseButton button);
    void chart_tick(chart_page& p);
    chart_page* active_chart();
    void xsxk_range_label();
    zhxt_pattern zhxt_choice() const;
    whfb_mode whfb_choice() const;
    std::string tyzsd_file(int index) const;
    // Writes m as the current style's matrix file and renames the style to
    // m's name in the box and in the style list.
    void store_tyzsd_style(const number_matrix& m, bool two_digits);

    std::vector<association_indicator> glfx_indicators_;
    int glfx_h_ = 0;
    bool filling_ = false;
};

// The more-charts window; null while it does not exist. It clears its own
// pointer when it is destroyed.
extern Tf_moredb* f_moredb;

}  // namespace luvaro
