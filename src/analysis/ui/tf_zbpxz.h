#pragma once
// The indicator analysis view "指标剖析". Two instances exist: the stand-alone
// f_zbpxz (value column 10, shown modally) and f_fxd_zbpxz embedded in the
// trend analysis (value column 9). A page hands it a series through
// LoadIndicator after writing the value column and setting the range and
// name; the view's pages read the column, never compute the value.
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>

#include "analysis/picture_machinery.h"
#include "analysis/value_column.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/window_placement.h"

namespace luvaro {

class tjt_page;
class fxtj_page;
class segment_page;
class single_value_page;
class jzzs_page;
class ylfbd_page;
class mlsjfbd_page;
class mlsjtyzsd_page;
class ftc_page;
class Tf_fqfw;
class txd_page;
class yszsd_page;

// A page's scrolling timer as a QTimer of the window.
class qt_scroll_timer final : public scroll_timer {
public:
    explicit qt_scroll_timer(QObject* parent);
    void set_interval(int ms) override { timer->setInterval(ms); }
    int interval() const override { return timer->interval(); }
    void set_running(bool on) override;
    bool running() const override { return timer->isActive(); }
    QTimer* timer;
};

// The window 指标剖析: eleven pages of charts and statistics of one indicator over the history.
class Tf_zbpxz final : public QWidget, public filter_chart_view {
    Q_OBJECT
public:
    explicit Tf_zbpxz(QWidget* parent);
    ~Tf_zbpxz() override;

    // ---- the loading page's inputs
    int value_column = 10;
    QString zb_name;
    std::int32_t qz_from = 0;
    std::int32_t qz_to = -1;

    // Resets the view for the series now in the value column and recomputes
    // the active page only; between (when given) runs between the pages'
    // loads, where no page is half loaded.
    void LoadIndicator(const std::function<void()>& between = {});
    // The stand-alone instance: a window of its own with a caption, as wide as
    // the screen and 80 pixels less high but kept inside the desktop's free
    // area with its title bar on it, application-modal (it is opened from
    // modal dialogs too); returns at once.
    void show_modal();
    // LoadIndicator and show_modal as one step of the command that asks (at
    // its own level, never from a widget's event): its wait window comes up
    // from points between the pages' loads and between the pages' measuring.
    void load_and_show_modal();

    int filter_chart_column() const override { return value_column; }
    void show_filter_chart(std::int32_t lo, std::int32_t hi, const QString& title) override;

    // ---- pages
    enum page : int {
        ts_ftc, ts_tjt, ts_fxtj, ts_txd, ts_jzzs, ts_ylfbd, ts_mlsjfbd, ts_mlsjtyzsd, ts_sjzfdzs, ts_dgqzylzs, ts_yszsd,
        page_count
    };
    static QString page_caption(int p);
    QTabWidget* pc_zbpxz = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* status_panel0 = nullptr;
    tjt_page* tjt = nullptr;    // the page inside ts_tjt
    fxtj_page* fxtj = nullptr;  // the page inside ts_fxtj
    segment_page* sjzfdzs = nullptr;          // the page inside ts_sjzfdzs
    single_value_page* dgqzylzs = nullptr;    // the page inside ts_dgqzylzs
    jzzs_page* jzzs = nullptr;            // ts_jzzs
    ylfbd_page* ylfbd = nullptr;          // ts_ylfbd
    mlsjfbd_page* mlsjfbd = nullptr;      // ts_mlsjfbd
    mlsjtyzsd_page* mlsjtyzsd = nullptr;  // ts_mlsjtyzsd
    ftc_page* ftc = nullptr;      // the page inside ts_ftc
    txd_page* txd = nullptr;      // the page inside ts_txd
    yszsd_page* yszsd = nullptr;  // the page inside ts_yszsd
    // 取值范围及分区, shared by 分项统计 and 特性图表; it keeps the range last applied.
    Tf_fqfw* fqfw = nullptr;
    // Shows the range dialog on the view's value range; the view takes the range applied.
    void run_range_dialog();
    // How often each page's show handler ran.
    int page_shows(int p) const { return shows_[static_cast<std::size_t>(p)]; }

    // ---- state the pages share
    analysis_view_state state;
    std::uint8_t ball_mode = 0;
    picture_crosshair crosshair;

    // ---- automatic scrolling
    scroll_menu zsd_menu{scroll_popup::pictures};
    scroll_menu grid_menu{scroll_popup::grids};
    QMenu* pm_zsd = nullptr;
    QMenu* pm1 = nullptr;
    // Timers of ts_jzzs, ts_mlsjfbd, ts_mlsjtyzsd, ts_ylfbd, ts_txd.
    qt_scroll_timer* t_jzzs_scroll = nullptr;
    qt_scroll_timer* t_sjfbd_scroll = nullptr;
    qt_scroll_timer* t_tyzsd_scroll = nullptr;
    qt_scroll_timer* t_ylfbd_scroll = nullptr;
    qt_scroll_timer* t_txd_scroll = nullptr;
    // The timer of a page (nullptr for a page without one).
    qt_scroll_timer* timer_of(int p) const;
    // Paging scroll bars of the picture pages and the omission grid's top row,
    // moved by the ticks.
    std::array<paging_scroll_bar, page_count> scroll_bars{};
    std::int32_t ylfbd_top_row = 1;
    std::int32_t ylfbd_row_count = 1;

signals:
    // The view was hidden or closed: a loading page that borrowed the cursor
    // puts it back.
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The room the desktop's frame takes around this window (what the owner's
    // frame takes while this one has not been shown).
    frame_margins desktop_frame(const QWidget* owner) const;
    void page_show(int p);
    void current_changed(int index);
    void stop_all_timers();
    void build_menus();
    void picture_tick(int p);
    void grid_tick(int p);
    QAction* zsd_start_ = nullptr;
    QAction* zsd_stop_ = nullptr;
    QAction* pm1_start_ = nullptr;
    QAction* pm1_stop_ = nullptr;
    std::array<int, page_count> shows_{};
    int shown_page_ = -1;
    void sync_menu_marks();
};

// The embedded view is built when its host first shows or when it is first
// read through this handle, not at start-up (its eleven pages take time the
// user would wait for). The host says how to build it; reading the handle
// builds it then, so code holding it never sees a view still to come.
class lazy_zbpxz {
public:
    // The view, built first when there is none and the host gave a maker.
    Tf_zbpxz* get() const {
        if (view_ == nullptr && maker) view_ = maker();
        return view_;
    }
    // The view as it stands: nullptr until built (never builds it).
    Tf_zbpxz* built() const { return view_; }
    Tf_zbpxz* operator->() const { return get(); }
    operator Tf_zbpxz*() const { return get(); }
    lazy_zbpxz& operator=(Tf_zbpxz* view) {
        view_ = view;
        return *this;
    }
    friend bool operator==(const lazy_zbpxz& h, std::nullptr_t) { return h.get() == nullptr; }
    friend bool operator==(const lazy_zbpxz& h, const Tf_zbpxz* v) { return h.get() == v; }

    std::function<Tf_zbpxz*()> maker;

private:
    mutable Tf_zbpxz* view_ = nullptr;
};

// Null while they do not exist; each window clears its own pointer when it
// is destroyed.
extern Tf_zbpxz* f_zbpxz;        // the stand-alone indicator analysis view (value column 10)
extern lazy_zbpxz f_fxd_zbpxz;   // the one embedded in the trend analysis (value column 9)

// The stand-alone view is built when it is first asked for, not at start-up
// (its eleven pages take time the user would wait for). The program says how
// to build it; without a maker the view is f_zbpxz as it stands (null: none).
extern std::function<Tf_zbpxz*()> make_standalone_zbpxz;
// f_zbpxz, built first when there is none and the program has a maker.
Tf_zbpxz* standalone_zbpxz();
// Makes the value-choice dialog's 过滤助手 show its column in f_zbpxz.
void show_filter_charts_in_analysis_view();

}  // namespace luvaro
