/*
 * Holds six tabbed pages of charts and tables over the working history and decides when each one
 * is built and computed. The constructor makes the empty tab control, and the pages follow at once
 * or on first need through ensure_built. From then on a turn to another tab, or a refresh of the
 * visible window, goes through run_tab_show, which recomputes the page in front. The flags built_,
 * front_filled_ and showing_ keep the pages from being built twice and the first table from being
 * worked out again inside the show it was prepared for. The scroll menu is shared by the chart
 * pages and acts on the one in front.
 */
#include "controls/ui/tf_moredb.h"

#include "platform/ui/tf_formwait.h"
#include "platform/step_point.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "controls/controls_globals.h"
#include "controls/ui/tf_jzset.h"
#include "data/data_globals.h"
#include "indicators/formula_columns.h"
#include "indicators/indicator_globals.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/text_codec.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/page_tabs.h"

namespace luvaro {

Tf_moredb* f_moredb = nullptr;

// With first_use the window ends up with an empty tab control and null page pointers, so whatever
// touches a page must first go through ensure_built or test built_.
Tf_moredb::Tf_moredb(QWidget* parent, build_time when) : module_window("更多图表", {WM_DATACHANGED}, parent) {
    setObjectName("f_moredb");
    notice_label()->hide();
    pc_moredb = new QTabWidget(this);
    pc_moredb->setObjectName("pc_moredb");
    layout()->addWidget(pc_moredb);
    f_moredb = this;
    if (when == build_time::now) build_content();
}

void Tf_moredb::ensure_built() {
    // The pages read the history as they show (the range boxes of 相生相克
    // fill when that page first shows), so nothing heard meanwhile is lost.
    if (built_) return;
    build_content();
    page_built();
    settle_built_pages();
}

void Tf_moredb::build_before_showing() {
    build_with_points([this] { ensure_built(); });
    // A visible window keeps the page the user has in front; going on would switch it back to
    // 综合形态.
    if (isVisible()) return;
    // The page its showing puts in front (a table of every draw) is filled
    // here, with points between its rows, rather than inside the show. Its
    // widgets are polished first, as the show would, so that it is measured
    // in the fonts it will be shown in.
    ensurePolished();
    show_first_page();
    step_point();
    zhxt_page->rebuild([] { step_point(); });
    // Set once the table is complete. refresh_active_page then skips one rebuild during the coming
    // show, and a change message received before that clears the flag again.
    front_filled_ = true;
}

void Tf_moredb::show_first_page() {
    tyzsd_page->choose_first_style();
    // Without the blocker, a visible window would answer the switch with a wait notice and a full
    // run_tab_show, although the callers see to the filling themselves.
    const QSignalBlocker block(pc_moredb);
    pc_moredb->setCurrentWidget(ts_zhxt);
}

void Tf_moredb::build_content() {
    // Set before the first page exists, so that an ensure_built reached while the pages are being
    // made returns instead of building a second set.
    built_ = true;
    // The grids and the menu come first: the chart pages' constructors below dereference the grid
    // pointers and receive the scroll_menu_ that build_menu fills.
    grid_whfb = std::make_unique<t_s_grid>(92, 40);
    grid_extend = std::make_unique<t_s_grid>(92, 40);
    grid_tyzsd = std::make_unique<t_s_grid>(92, 40);
    build_menu();

    zhxt_page = new moredb_pattern_page(pc_moredb);
    pc_moredb->addTab(zhxt_page, "综合形态");
    page_built();
    glfx_page = new moredb_association_page(
        [this](const std::string& caption, std::int32_t lo, std::int32_t hi) {
            // The three callbacks are looked up when they are used, not when the page is built, so
            // the shell may set them after construction. An unset choose_indicator answers false,
            // the same as a cancelled choice.
            if (series_view)
                series_view(caption, lo, hi);
            else
                notify(not_available_text("指标剖析").toStdString());
        },
        [this](std::string& code, std::string& name) { return choose_indicator && choose_indicator(code, name); },
        pc_moredb);
    pc_moredb->addTab(glfx_page, "关联分析");
    page_built();
    xsxk_page = new moredb_pairs_page(
        [this] {
            if (add_group_condition) add_group_condition();
        },
        pc_moredb);
    pc_moredb->addTab(xsxk_page, "相生相克");
    page_built();
    whfb_page = new moredb_feature_page(whfb, *grid_whfb, scroll_menu_, pc_moredb);
    pc_moredb->addTab(whfb_page, "特性分布");
    page_built();
    extend_page = new moredb_extend_page(extend, *grid_extend, scroll_menu_, pc_moredb);
    pc_moredb->addTab(extend_page, "扩展图表");
    page_built();
    tyzsd_page = new moredb_field_page(tyzsd, *grid_tyzsd, scroll_menu_, pc_moredb);
    pc_moredb->addTab(tyzsd_page, "田野走势图");
    page_built();

    // run_tab_show compares these pointers with the widget of a tab, so the order of the tabs can
    // change without touching it.
    ts_zhxt = zhxt_page;
    ts_glfx = glfx_page;
    ts_xsxk = xsxk_page;
    ts_whfb = whfb_page;
    ts_extend = extend_page;
    ts_tyzsd = tyzsd_page;

    // a double click on 期统计 shows the hidden 关联统计 button of the other page
    xsxk_page->Label26->installEventFilter(this);

    show_page_tab(*pc_moredb, ts_extend, false);
    // The signal is connected after the tabs are added and the first one chosen, because those
    // steps change the current tab too and would otherwise reach the handler.
    pc_moredb->setCurrentWidget(ts_zhxt);
    // a page turned to works its chart or table out as a step, looked in on between its rows
    connect(pc_moredb, &QTabWidget::currentChanged, this, [this](int index) {
        if (!isVisible()) return;
        // Needs its name: it must live until run_tab_show has returned, and an unnamed temporary
        // would be gone at the end of its own statement.
        const wait_step wait{std::string("请稍候，正在配置中...")};
        run_tab_show(index, step_point);
    });
    // the range boxes of 相生相克 are filled when needed (fill_issue_lists)
    fill_glfx_positions();
}

Tf_moredb::~Tf_moredb() {
    // The constructor overwrites the pointer unconditionally, so with two windows it belongs to
    // the later one, and destroying the earlier must leave it alone.
    if (f_moredb == this) f_moredb = nullptr;
}

void Tf_moredb::build_menu() {
    pm_zsd = new QMenu(this);
    pm_zsd->setObjectName("pm_zsd");
    mi_zsd_start = pm_zsd->addAction("开始滚动");
    mi_zsd_stop = pm_zsd->addAction("停止滚动");
    QMenu* direction = pm_zsd->addMenu("滚动方向");
    n_scroll_down = direction->addAction("向下滚动");
    n_scroll_up = direction->addAction("向上滚动");
    QMenu* speed = pm_zsd->addMenu("滚动速度");
    const char* speeds[] = {"慢速", "中速", "快速", "特快"};
    for (std::size_t k = 0; k < speed_items.size(); ++k) speed_items[k] = speed->addAction(speeds[k]);
    n_clear = pm_zsd->addAction("清除选号区");
    for (QAction* a : {mi_zsd_start, mi_zsd_stop, n_scroll_down, n_scroll_up}) a->setCheckable(true);
    for (QAction* a : speed_items) a->setCheckable(true);
    // The starting state is stopped, downwards, slow. setChecked does not emit triggered, so
    // setting it runs no command.
    mi_zsd_stop->setChecked(true);
    n_scroll_down->setChecked(true);
    speed_items[0]->setChecked(true);
    // Of the direction pair just n_scroll_down is handed on, so both direction handlers have to
    // keep its check right.
    scroll_menu_ = {pm_zsd, mi_zsd_start, mi_zsd_stop, n_scroll_down};
    // Qt toggles a checkable action before it emits triggered, so each handler writes its whole
    // group again. Choosing 开始滚动 twice would otherwise leave it unchecked.
    connect(mi_zsd_start, &QAction::triggered, this, [this] {
        mi_zsd_start->setChecked(true);
        mi_zsd_stop->setChecked(false);
        // The checks are common to the chart pages, but the timer belongs to the page in front. On
        // a page that is no chart, only the checks change.
        if (moredb_chart_page* p = active_chart()) p->parts.timer->start();
    });
    connect(mi_zsd_stop, &QAction::triggered, this, [this] {
        mi_zsd_stop->setChecked(true);
        mi_zsd_start->setChecked(false);
        if (moredb_chart_page* p = active_chart()) p->parts.timer->stop();
    });
    connect(n_scroll_down, &QAction::triggered, this, [this] {
        n_scroll_down->setChecked(true);
        n_scroll_up->setChecked(false);
    });
    connect(n_scroll_up, &QAction::triggered, this, [this] {
        n_scroll_up->setChecked(true);
        n_scroll_down->setChecked(false);
    });
    // Milliseconds between timer ticks, in the order of the speed names: k = 0 is 慢速 with 1000, k
    // = 3 is 特快 with 300. The two lists and speed_items must stay the same length.
    const int intervals[] = {1000, 800, 500, 300};
    for (std::size_t k = 0; k < speed_items.size(); ++k)
        connect(speed_items[k], &QAction::triggered, this, [this, k, ms = intervals[k]] {
            for (std::size_t j = 0; j < speed_items.size(); ++j) speed_items[j]->setChecked(j == k);
            if (moredb_chart_page* p = active_chart()) p->parts.timer->setInterval(ms);
        });
    connect(n_clear, &QAction::triggered, this, [this] {
        moredb_chart_page* p = active_chart();
        if (p == nullptr) return;
        clear_picks(*p->parts.grid);
        p->draw();
    });
}

// Null when the page in front is not a chart page or there is no page yet, so callers test the
// result.
moredb_chart_page* Tf_moredb::active_chart() { return dynamic_cast<moredb_chart_page*>(pc_moredb->currentWidget()); }

// These forwarders use their page without a test and may be called only once content_built() is
// true.
void Tf_moredb::zhxt_rebuild() { zhxt_page->rebuild(); }
void Tf_moredb::glfx_rebuild() { glfx_page->rebuild(); }
void Tf_moredb::fill_glfx_positions() { glfx_page->fill_positions(); }
void Tf_moredb::glfx_chart_column(int column) { glfx_page->chart_column(column); }
void Tf_moredb::glfx_pick_values(int n) { glfx_page->pick_values(n); }
void Tf_moredb::glfx_choose_indicator(int n) { glfx_page->choose_indicator(n); }
void Tf_moredb::calc_xsxk() { xsxk_page->calc(); }
void Tf_moredb::draw_whfb() { whfb_page->draw(); }
void Tf_moredb::draw_extend() { extend_page->draw(); }
void Tf_moredb::draw_tyzsd() { tyzsd_page->draw(); }
void Tf_moredb::tyzsd_style_changed() { tyzsd_page->style_changed(); }
void Tf_moredb::fill_issue_lists() { xsxk_page->fill_issue_lists(); }

bool Tf_moredb::eventFilter(QObject* watched, QEvent* event) {
    if (xsxk_page != nullptr && watched == xsxk_page->Label26 && event->type() == QEvent::MouseButtonDblClick) glfx_page->b_glfx_tj->show();
    // The double click is passed on as well, so the label still gets its event.
    return module_window::eventFilter(watched, event);
}

void Tf_moredb::receive(change_message message) {
    if (!built_) {
        // The pages read the data when they are built.
        module_window::receive(message);
        return;
    }
    front_filled_ = false;  // what was filled for the next showing is the history before
    if (message == WM_DATACHANGED) {
        // also while hidden
        xsxk_page->update_issue_lists(true);
        fill_glfx_positions();
    }
    // The base class comes last, so that a page it refreshes already finds the new issues and
    // position filters.
    module_window::receive(message);
}

void Tf_moredb::refresh_active_page() {
    module_window::refresh_active_page();
    // A hidden window computes nothing here; its front page is filled by the next showing.
    if (!isVisible() || !built_) return;
    // shown: its first page was filled just before (build_before_showing)
    if (showing_ && front_filled_) return;
    run_tab_show(pc_moredb->currentIndex());
}

// Needs built pages: before that the ts_ pointers are null and would equal the null widget of an
// empty tab control. An index without a page matches none of the built ones and does nothing.
void Tf_moredb::run_tab_show(int index, const std::function<void()>& between) {
    QWidget* w = pc_moredb->widget(index);
    if (w == ts_zhxt) zhxt_page->rebuild(between);
    if (w == ts_glfx) {
        // The position filters are renewed before the table that depends on them. The test of
        // between is required, since calling an empty std::function throws.
        glfx_page->fill_positions();
        if (between) between();
        glfx_page->rebuild(between);
    }
    if (w == ts_xsxk) xsxk_page->show_page();
    if (w == ts_whfb) whfb_page->show_chart();
    if (w == ts_extend) extend_page->show_chart();
    // the style's matrix is read again, the grid reset and the page drawn once
    if (w == ts_tyzsd) tyzsd_page->style_changed();
}

void Tf_moredb::showEvent(QShowEvent* event) {
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window; the tab the user had in front then stays.
    if (!event->spontaneous()) {
        ensure_built();
        show_first_page();
    }
    // The two flags bracket the base class's show, during which a refresh may rely on the
    // prefilled table. Clearing front_filled_ afterwards makes that table serve one showing only.
    showing_ = true;
    module_window::showEvent(event);
    showing_ = false;
    front_filled_ = false;
}

void Tf_moredb::wheelEvent(QWheelEvent* event) {
    wheel(event->angleDelta().y());
    event->accept();
}

void Tf_moredb::wheel(int delta) {
    // Counted before the page is looked at, so notifications over a page without a chart advance
    // the count too.
    if (!wheel_notch(wheel_step_count)) return;
    moredb_chart_page* p = active_chart();
    if (p == nullptr || delta == 0) return;
    // A positive delta (wheel turned away from the user) moves towards the top: 120 gives -1, -120
    // gives +1. The scroll bar clamps the value to its range itself.
    p->parts.v->setValue(p->parts.v->value() + (delta > 0 ? -1 : 1));
}

}  // namespace luvaro
