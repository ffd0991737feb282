#pragma once
// The module page 更多图表: six views of the working history in one page
// control (综合形态, 关联分析, 相生相克, 特性分布, 扩展图表, 田野走势图), each
// a page class of its own (controls/ui/moredb_*_page.h); the window holds
// them, their grids and the chart pages' scroll menu. The computations are
// those of controls/more_charts.h and controls/more_charts_views.h.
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
#include "controls/ui/moredb_association_page.h"
#include "controls/ui/moredb_chart_page.h"
#include "controls/ui/moredb_extend_page.h"
#include "controls/ui/moredb_feature_page.h"
#include "controls/ui/moredb_field_page.h"
#include "controls/ui/moredb_pairs_page.h"
#include "controls/ui/moredb_pattern_page.h"
#include "data/containers.h"
#include "platform/ui/module_window.h"

namespace luvaro {

// The page 更多图表: association of positions, 相生相克, the 田野 matrix and the other extra charts.
class Tf_moredb final : public module_window {
    Q_OBJECT
public:
    // now: the pages are built with the window (what a test that reaches into
    // them wants); first_use: the program's start-up leaves them until the
    // window first shows.
    enum class build_time { now, first_use };
    explicit Tf_moredb(QWidget* parent, build_time when = build_time::now);
    ~Tf_moredb() override;

    // Builds the pages if they are not built yet. Until then the pages,
    // sheets, grids and menu below are null and the change messages only
    // count.
    void ensure_built();
    bool content_built() const { return built_; }
    // The pages, with points between them, and the page in front filled
    // for the showing to come.
    void build_before_showing() override;

    QTabWidget* pc_moredb = nullptr;
    moredb_pattern_page* zhxt_page = nullptr;
    moredb_association_page* glfx_page = nullptr;
    moredb_pairs_page* xsxk_page = nullptr;
    moredb_feature_page* whfb_page = nullptr;
    moredb_extend_page* extend_page = nullptr;
    moredb_field_page* tyzsd_page = nullptr;
    // The same pages as tab sheets.
    QWidget* ts_zhxt = nullptr;
    QWidget* ts_glfx = nullptr;
    QWidget* ts_xsxk = nullptr;
    QWidget* ts_whfb = nullptr;
    QWidget* ts_extend = nullptr;
    QWidget* ts_tyzsd = nullptr;

    std::unique_ptr<t_s_grid> grid_whfb, grid_extend, grid_tyzsd;

    // the chart pages
    chart_page whfb, extend, tyzsd;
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
    // between: a point of the step that turned to the page, between pieces
    // of its work and rows of its tables (none when run inside a show)
    void run_tab_show(int index, const std::function<void()>& between = {});
    void glfx_chart_column(int column);
    void glfx_pick_values(int n);

    // Puts the history's issues into the range boxes of 相生相克. The boxes
    // are filled when that page is first shown and again when the issues
    // change, not when the window is built.
    void fill_issue_lists();
    // Data change (also while hidden): the range boxes follow the history's
    // issues and the position filters the game; the page in front is
    // recomputed when showing.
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
    void build_menu();
    void build_content();
    // What each showing starts from: the first style of 田野走势图, 综合形态 in front.
    void show_first_page();
    moredb_chart_page* active_chart();
    bool built_ = false;
    // 综合形态 was filled for the showing to come; showing_: inside a showing
    bool front_filled_ = false;
    bool showing_ = false;

    chart_scroll_menu scroll_menu_;
};

// The more-charts window; null while it does not exist. It clears its own
// pointer when it is destroyed.
extern Tf_moredb* f_moredb;

}  // namespace luvaro
