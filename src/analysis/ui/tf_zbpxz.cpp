/*
 * Builds the indicator analysis window and drives it: a tab widget of eleven chart pages over one
 * status line, with two popup menus and five scroll timers. Data enters through LoadIndicator,
 * which fills the shared state from the value range, gives the pages what they list and then draws
 * the current tab; the other tabs are drawn when they are switched to. Menu commands start a
 * timer, whose ticks move either the shared draw cursor or a grid's rows and have the page follow.
 * The name and the range must be set before a load, since the load reads them and the status line
 * shows the name.
 */
#include "analysis/ui/tf_zbpxz.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "analysis/ui/average_page.h"
#include "analysis/ui/count_pages.h"
#include "analysis/ui/segment_page.h"
#include "analysis/ui/single_value_page.h"
#include "analysis/ui/distribution_pages.h"
#include "analysis/ui/omission_grid_page.h"
#include "analysis/ui/pattern_page.h"
#include "analysis/ui/remainder_page.h"
#include "analysis/ui/signal_page.h"
#include "analysis/ui/tf_fqfw.h"
#include "data/data_globals.h"
#include "platform/step_point.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/tf_formwait.h"
#include "platform/window_placement.h"
#include "shell/shell_globals.h"

namespace luvaro {

Tf_zbpxz* f_zbpxz = nullptr;
lazy_zbpxz f_fxd_zbpxz;
std::function<Tf_zbpxz*()> make_standalone_zbpxz;

// The maker is asked only while the pointer is null. The destructor clears the pointer, so a call
// after the window is gone builds a new one; a maker that returns null is asked again at the next
// call.
Tf_zbpxz* standalone_zbpxz() {
    if (f_zbpxz == nullptr && make_standalone_zbpxz) f_zbpxz = make_standalone_zbpxz();
    return f_zbpxz;
}

qt_scroll_timer::qt_scroll_timer(QObject* parent) : timer(new QTimer(parent)) {
    // Sets the interval without starting the timer; ticks begin only with set_running(true). The
    // parent given here owns the QTimer.
    timer->setInterval(initial_scroll_interval);
}

// Starting a timer that already runs begins its interval afresh, so the next tick comes a full
// interval after this call.
void qt_scroll_timer::set_running(bool on) {
    if (on)
        timer->start();
    else
        timer->stop();
}

QString Tf_zbpxz::page_caption(int p) {
    // Indexed by the page enum, so the order must match it: ts_txd is 3 and gives 特性图表. A number
    // outside 0 to 10 gives an empty string.
    static const char* const captions[page_count] = {
        "信号图",     "出现次数统计图", "分项统计",       "特性图表",         "均值走势图", "遗漏分布图表",
        "数据分布图", "田野走势图",     "按期数分段走势", "单个取值遗漏走势", "余数走势图"};
    return p >= 0 && p < page_count ? QString::fromUtf8(captions[p]) : QString();
}

Tf_zbpxz::Tf_zbpxz(QWidget* parent) : QWidget(parent) {
    setWindowTitle("指标剖析");
    // Shown on its own, it is a form with the skin's caption like the others.
    setProperty(skinned_window_property, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // On a small screen the window still fits it (and so keeps its caption
    // on the screen); the pages are cut rather than the window pushed off.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    pc_zbpxz = new QTabWidget(this);
    pc_zbpxz->setObjectName("pc_zbpxz");
    // Object names in the order of the page enum, like the captions; a page put in the middle of
    // the enum shifts both tables.
    static const char* const names[page_count] = {"ts_ftc",      "ts_tjt",       "ts_fxtj",    "ts_txd",
                                                  "ts_jzzs",     "ts_ylfbd",     "ts_mlsjfbd", "ts_mlsjtyzsd",
                                                  "ts_sjzfdzs",  "ts_dgqzylzs",  "ts_yszsd"};
    for (int p = 0; p < page_count; ++p) {
        auto* page = new QWidget(pc_zbpxz);
        page->setObjectName(names[p]);
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        QWidget* own = nullptr;
        // Every page needs a case here: without one own stays null and its tab gets no content.
        switch (p) {
            case ts_ftc: own = ftc = new ftc_page(this, page); break;
            case ts_tjt: own = tjt = new tjt_page(this, page); break;
            case ts_fxtj: own = fxtj = new fxtj_page(this, page); break;
            case ts_txd: own = txd = new txd_page(this, page); break;
            case ts_jzzs: own = jzzs = new jzzs_page(this, page); break;
            case ts_ylfbd: own = ylfbd = new ylfbd_page(this, page); break;
            case ts_mlsjfbd: own = mlsjfbd = new mlsjfbd_page(this, page); break;
            case ts_mlsjtyzsd: own = mlsjtyzsd = new mlsjtyzsd_page(this, page); break;
            case ts_sjzfdzs: own = sjzfdzs = new segment_page(this, page); break;
            case ts_dgqzylzs: own = dgqzylzs = new single_value_page(this, page); break;
            case ts_yszsd: own = yszsd = new yszsd_page(this, page); break;
            default: break;
        }
        l->addWidget(own);
        // Tabs are added in enum order, so a tab's index is its page number. The rest of the class
        // relies on this when it passes currentIndex() as a page.
        pc_zbpxz->addTab(page, page_caption(p));
    }
    // The page starts the dialog through this callback because the range belongs to the window.
    // The refill comes second so that it uses the range just taken over.
    txd->set_range_dialog([this] {
        run_range_dialog();
        txd->fill();
    });
    pc_zbpxz->setCurrentIndex(ts_ftc);
    layout->addWidget(pc_zbpxz, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    status_panel0 = new QLabel(StatusBar1);
    // The panel takes the bar's width, but a short text asks for no more:
    // the view fits beside 指标剖析's tree on a 1280-pixel screen.
    StatusBar1->addWidget(status_panel0, 1);
    layout->addWidget(StatusBar1);

    t_jzzs_scroll = new qt_scroll_timer(this);
    t_sjfbd_scroll = new qt_scroll_timer(this);
    t_tyzsd_scroll = new qt_scroll_timer(this);
    t_ylfbd_scroll = new qt_scroll_timer(this);
    t_txd_scroll = new qt_scroll_timer(this);
    // Each timer carries its own page number, so a tick can tell whether its page is still the one
    // in front.
    connect(t_jzzs_scroll->timer, &QTimer::timeout, this, [this] { picture_tick(ts_jzzs); });
    connect(t_sjfbd_scroll->timer, &QTimer::timeout, this, [this] { picture_tick(ts_mlsjfbd); });
    connect(t_tyzsd_scroll->timer, &QTimer::timeout, this, [this] { picture_tick(ts_mlsjtyzsd); });
    connect(t_ylfbd_scroll->timer, &QTimer::timeout, this, [this] { grid_tick(ts_ylfbd); });
    connect(t_txd_scroll->timer, &QTimer::timeout, this, [this] { grid_tick(ts_txd); });
    build_menus();
    // Connected last: adding the first tab already changes the current index, and page_show must
    // not run before the pages, timers and menus exist and a series is loaded.
    connect(pc_zbpxz, &QTabWidget::currentChanged, this, &Tf_zbpxz::current_changed);
}

Tf_zbpxz::~Tf_zbpxz() {
    if (f_zbpxz == this) f_zbpxz = nullptr;
    // Asks built() and not the handle itself, because reading the handle builds a view when there
    // is none, which must not happen during destruction.
    if (f_fxd_zbpxz.built() == this) f_fxd_zbpxz = nullptr;
}

// Six of the eleven pages have no timer, so callers must expect null. Both menus pass the result
// for the current tab on as it is.
qt_scroll_timer* Tf_zbpxz::timer_of(int p) const {
    switch (p) {
        case ts_jzzs: return t_jzzs_scroll;
        case ts_mlsjfbd: return t_sjfbd_scroll;
        case ts_mlsjtyzsd: return t_tyzsd_scroll;
        case ts_ylfbd: return t_ylfbd_scroll;
        case ts_txd: return t_txd_scroll;
        default: return nullptr;
    }
}

void Tf_zbpxz::build_menus() {
    // Adds a submenu of four exclusive speeds. The position is cast straight to scroll_speed, so
    // the captions must stay in the order of that enum's values.
    const auto speeds = [](QMenu* parent, const QString& title, const std::array<const char*, 4>& names,
                           auto&& choose) {
        QMenu* sub = parent->addMenu(title);
        auto* group = new QActionGroup(sub);
        const std::array<const char*, 4> captions{"慢速", "中速", "快速", "特快"};
        for (int i = 0; i < 4; ++i) {
            QAction* a = sub->addAction(captions[static_cast<std::size_t>(i)]);
            a->setObjectName(names[static_cast<std::size_t>(i)]);
            a->setCheckable(true);
            // Marks the first speed only; setChecked does not emit triggered, so no speed is set
            // while the menu is built.
            a->setChecked(i == 0);
            group->addAction(a);
            QObject::connect(a, &QAction::triggered, sub, [choose, i] { choose(static_cast<scroll_speed>(i)); });
        }
    };
    // Adds a submenu of two exclusive directions. The first entry means forward and starts marked:
    // right for the pictures, down for the grids.
    const auto direction = [](QMenu* parent, const char* n1, const char* c1, const char* n2, const char* c2,
                              auto&& choose) {
        QMenu* sub = parent->addMenu("滚动方向");
        auto* group = new QActionGroup(sub);
        QAction* a = sub->addAction(c1);
        QAction* b = sub->addAction(c2);
        a->setObjectName(n1);
        b->setObjectName(n2);
        for (QAction* x : {a, b}) {
            x->setCheckable(true);
            group->addAction(x);
        }
        a->setChecked(true);
        QObject::connect(a, &QAction::triggered, sub, [choose] { choose(true); });
        QObject::connect(b, &QAction::triggered, sub, [choose] { choose(false); });
    };
    // Adds the start and stop entries. They are not in an action group, so a click on an entry
    // already marked would clear its mark; sync_menu_marks puts both right from the menu's real
    // state after each command. The scroll_menu is captured by reference and must be a member of
    // the window, as both callers' are.
    const auto start_stop = [this](QMenu* m, const char* start_name, const char* stop_name, scroll_menu& menu,
                                   QAction*& start, QAction*& stop) {
        start = m->addAction("开始滚动");
        stop = m->addAction("停止滚动");
        start->setObjectName(start_name);
        stop->setObjectName(stop_name);
        start->setCheckable(true);
        stop->setCheckable(true);
        stop->setChecked(true);
        connect(start, &QAction::triggered, this, [this, &menu] {
            menu.start(timer_of(pc_zbpxz->currentIndex()));
            sync_menu_marks();
        });
        connect(stop, &QAction::triggered, this, [this, &menu] {
            menu.stop(timer_of(pc_zbpxz->currentIndex()));
            sync_menu_marks();
        });
    };

    pm_zsd = new QMenu(this);
    pm_zsd->setObjectName("pm_zsd");
    start_stop(pm_zsd, "mi_zsd_start", "mi_zsd_stop", zsd_menu, zsd_start_, zsd_stop_);
    direction(pm_zsd, "mi_zsd_right", "向右滚动", "mi_zsd_left", "向左滚动",
              [this](bool f) { zsd_menu.set_forward(f); });
    speeds(pm_zsd, "滚动速度", {"mi_zsd_slow", "mi_zsd_mid", "mi_zsd_quick", "mi_zsd_veryquick"},
           [this](scroll_speed s) { zsd_menu.set_speed(s, timer_of(pc_zbpxz->currentIndex())); });

    pm1 = new QMenu(this);
    pm1->setObjectName("pm1");
    QMenu* modes = pm1->addMenu("显示模式");
    auto* mode_group = new QActionGroup(modes);
    const std::array<const char*, 4> mode_names{"pm_item_ballnum", "pm_item_ball", "pm_item_squarenum",
                                                "pm_item_square"};
    const std::array<const char*, 4> mode_captions{"球+数字", "球", "方块+数字", "方块"};
    for (int i = 0; i < 4; ++i) {
        QAction* a = modes->addAction(mode_captions[static_cast<std::size_t>(i)]);
        a->setObjectName(mode_names[static_cast<std::size_t>(i)]);
        a->setCheckable(true);
        a->setChecked(i == 0);
        mode_group->addAction(a);
        // The mode is kept for both grid pages, but only a grid in front is redrawn at once.
        // Chosen on another tab, it is in place when a grid page is next shown.
        connect(a, &QAction::triggered, this, [this, i] {
            ball_mode = static_cast<std::uint8_t>(i);
            const int p = pc_zbpxz->currentIndex();
            if (p == ts_ylfbd || p == ts_txd) page_show(p);
        });
    }
    start_stop(pm1, "pm_item_startmove", "N_stopmove", grid_menu, pm1_start_, pm1_stop_);
    direction(pm1, "N_scroll_down", "向下滚动", "n_scroll_up", "向上滚动",
              [this](bool f) { grid_menu.set_forward(f); });
    speeds(pm1, "滚动速度", {"pm_item_slow", "pm_item_mid", "pm_item_quick", "pm_item_veryquick"},
           [this](scroll_speed s) { grid_menu.set_speed(s, timer_of(pc_zbpxz->currentIndex())); });
}

// Takes the marks from the two menus' states, never the other way round. Exactly one of each pair
// is marked, and setting them triggers no command.
void Tf_zbpxz::sync_menu_marks() {
    zsd_start_->setChecked(zsd_menu.started());
    zsd_stop_->setChecked(!zsd_menu.started());
    pm1_start_->setChecked(grid_menu.started());
    pm1_stop_->setChecked(!grid_menu.started());
}

// One tick for a picture page. The scroll machinery moves the page's bar, and only when it reports
// a move does the shared draw cursor take the bar's position and the page redraw.
void Tf_zbpxz::picture_tick(int p) {
    qt_scroll_timer* t = timer_of(p);
    const bool active = isVisible() && pc_zbpxz->currentIndex() == p;
    if (picture_scroll_tick(zsd_menu, *t, active, scroll_bars[static_cast<std::size_t>(p)])) {
        working_draw_data.SetRecNo(scroll_bars[static_cast<std::size_t>(p)].position);
        // The crosshair refers to the picture before the move, so it is dropped before the page
        // draws the new one.
        crosshair.forget();
        if (p == ts_jzzs) jzzs->scrolled();
        if (p == ts_mlsjfbd) mlsjfbd->scrolled();
        if (p == ts_mlsjtyzsd) mlsjtyzsd->scrolled();
    }
    sync_menu_marks();
}

// One tick for a grid page. The omission grid's top row is held by the window and moved here,
// while ts_txd gets only the direction and scrolls itself.
void Tf_zbpxz::grid_tick(int p) {
    qt_scroll_timer* t = timer_of(p);
    const bool active = isVisible() && pc_zbpxz->currentIndex() == p;
    if (p == ts_ylfbd) {
        if (grid_scroll_tick(grid_menu, *t, active, ylfbd_top_row, ylfbd_row_count)) ylfbd->show_top_row();
    } else if (grid_menu.tick(*t, active) && p == ts_txd)
        txd->scroll_tick(grid_menu.forward());
    sync_menu_marks();
}

// Tells each menu that its pages are hidden: the picture timers belong to zsd_menu, the grid
// timers to grid_menu.
void Tf_zbpxz::stop_all_timers() {
    for (int p : {int{ts_jzzs}, int{ts_mlsjfbd}, int{ts_mlsjtyzsd}})
        zsd_menu.page_hidden(*timer_of(p));
    for (int p : {int{ts_ylfbd}, int{ts_txd}}) grid_menu.page_hidden(*timer_of(p));
    sync_menu_marks();
}

// The old page's timer must be dealt with before page_show, which overwrites shown_page_. Going
// from ts_ylfbd to ts_txd, grid_menu is told that t_ylfbd_scroll's page is hidden, and then page 3
// is shown. Before the first show shown_page_ is -1, which has no timer.
void Tf_zbpxz::current_changed(int index) {
    // A page that stops showing takes its timer with it.
    if (qt_scroll_timer* t = timer_of(shown_page_); t != nullptr && shown_page_ != index) {
        (shown_page_ == ts_ylfbd || shown_page_ == ts_txd ? grid_menu : zsd_menu).page_hidden(*t);
        sync_menu_marks();
    }
    page_show(index);
}

// The dialog is made on first use and then kept. The new range is read back from its applied
// fields after run returns.
void Tf_zbpxz::run_range_dialog() {
    if (fqfw == nullptr) fqfw = new Tf_fqfw(this);
    fqfw->run(qz_from, qz_to);
    qz_from = fqfw->applied_from;
    qz_to = fqfw->applied_to;
}

// Draws one page afresh and counts the show. Loads, tab changes and the ball mode command all come
// through here; an index outside the pages, such as the -1 of an empty tab widget, is ignored.
void Tf_zbpxz::page_show(int p) {
    if (p < 0 || p >= page_count) return;
    shown_page_ = p;
    ++shows_[static_cast<std::size_t>(p)];
    status_panel0->setText(zb_name + "的" + page_caption(p));
    if (p == ts_jzzs || p == ts_mlsjfbd || p == ts_mlsjtyzsd) {
        // the picture pages own the cursor: their window of draws starts 36
        // before the end and the bar follows it
        move_cursor_before_end();
        // The bar counts draws from 1. With an empty history the count of 0 is raised to 1, so the
        // bar runs from 1 to 1 and stands at 1.
        auto& bar = scroll_bars[static_cast<std::size_t>(p)];
        bar.min = 1;
        bar.max = std::max(working_draw_data.RecordCount(), 1);
        bar.position = std::max(working_draw_data.RecNo(), 1);
    }
    if (p == ts_tjt) tjt->show_page();
    if (p == ts_fxtj) fxtj->show_page();
    if (p == ts_sjzfdzs) sjzfdzs->show_page();
    if (p == ts_dgqzylzs) dgqzylzs->show_page();
    if (p == ts_jzzs) jzzs->shown();
    if (p == ts_ylfbd) ylfbd->recompute();
    if (p == ts_mlsjfbd) mlsjfbd->shown();
    if (p == ts_mlsjtyzsd) mlsjtyzsd->shown();
    if (p == ts_ftc) ftc->ts_ftcShow();
    if (p == ts_txd) txd->fill();
    if (p == ts_yszsd) yszsd->ts_yszsdShow();
    crosshair.forget();
}

// The view state is loaded first because the steps after it take their data from it. between runs
// only after a page has finished loading, so a callback that lets events through finds no page
// half filled.
void Tf_zbpxz::LoadIndicator(const std::function<void()>& between) {
    const auto point = [&between] {
        if (between) between();
    };
    load_view_state(state, qz_from, qz_to);
    ftc->load_reset();
    txd->load_issues();
    point();
    {
        // a load resets the class choices' texts without running their commands
        const QSignalBlocker fq(fxtj->combo_fq), ys(fxtj->combo_ys);
        fxtj->combo_fq->setCurrentText("2");
        fxtj->combo_ys->setCurrentText("3");
    }
    tjt->load_issues(state);
    point();
    fxtj->load_issues(state);
    point();
    dgqzylzs->fill_values(state.single_values);
    ylfbd->load_issues();
    point();
    // Only the tab in front is drawn now; the others are drawn from the new state when
    // current_changed shows them.
    page_show(pc_zbpxz->currentIndex());
}

void Tf_zbpxz::load_and_show_modal() {
    {
        const wait_step wait{std::string("正在统计中，请稍候...")};
        LoadIndicator(step_point);
        step_point();
        // The size each page's widgets want, worked out page by page: the issue
        // lists' combo boxes measure every item they hold, which the first show
        // would do in one piece; they keep what they measured until refilled.
        for (int i = 0; i < pc_zbpxz->count(); ++i) {
            for (const QWidget* w : pc_zbpxz->widget(i)->findChildren<QWidget*>()) (void)w->sizeHint();
            step_point();
        }
    }
    // The window shows once the step has ended: its end lets queued events
    // through, and a window the player is to use must not get them held.
    show_modal();
    // the layouts the show asked for, here rather than in one piece with the first paint
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void Tf_zbpxz::show_filter_chart(std::int32_t lo, std::int32_t hi, const QString& title) {
    // Read before move_cursor_before_end changes the shared cursor; later the caller's position
    // would be lost.
    const std::int32_t keep = working_draw_data.RecNo();
    qz_from = lo;
    qz_to = hi;
    move_cursor_before_end();
    setWindowTitle(title);
    load_and_show_modal();
    // Single-shot, because each chart shown remembers its own position; a lasting connection would
    // put back an old one at every later close.
    connect(this, &Tf_zbpxz::closed, this, [keep] { working_draw_data.SetRecNo(keep); }, Qt::SingleShotConnection);
}

void show_filter_charts_in_analysis_view() {
    // Installs only a way to get the view, so the window is built when a chart is first asked for.
    filter_chart = []() -> filter_chart_view* { return standalone_zbpxz(); };
}

void Tf_zbpxz::show_modal() {
    // Made with a parent, the widget would otherwise show inside it. The flag and the modality are
    // set before show(), as a change of flags hides a visible widget and modality takes effect
    // only at the next show.
    setWindowFlag(Qt::Window, true);
    setWindowModality(Qt::ApplicationModal);
    // As wide as the screen and 80 pixels less high, but never larger than
    // the desktop's free area, with the title bar on it.
    QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int w = screen_width > 0 ? screen_width : area.width();
    // A screen of 1920 by 1080 asks for 1920 by 1000. Where no screen size is set, the free area
    // is used: 1024 by 768 gives 1024 by 688.
    const int h = screen_height > 80 ? screen_height - 80 : area.height() - 80;
    // setGeometry places the window without its frame, so the frame's margins go into the fit to
    // keep the title bar inside the area.
    const screen_rect r = fit_in_area({area.x(), area.y(), area.width(), area.height()}, w, h, desktop_frame(owner));
    setGeometry(r.x, r.y, r.w, r.h);
    show();
    raise();
    activateWindow();
}

frame_margins Tf_zbpxz::desktop_frame(const QWidget* owner) const {
    // A window under the skin's frame draws its caption itself.
    if (windowFlags() & Qt::FramelessWindowHint) return {};
    // The desktop's frame is known once a window has been shown: this one's,
    // else the main window's (a maximised one may have lost its sides).
    const auto margins_of = [](const QWidget* w) {
        const QRect f = w->frameGeometry(), g = w->geometry();
        // Both right edges, and both bottoms, are inclusive in QRect, so their difference is
        // exact: a frame from 100 to 915 around a client area from 108 to 907 gives 8 on each
        // side.
        return frame_margins{g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
    };
    frame_margins m{};
    for (const QWidget* w : {static_cast<const QWidget*>(this), owner}) {
        // A window not yet created has no real frame to measure, and a frameless one would say
        // nothing about the desktop's.
        if (w == nullptr || !w->testAttribute(Qt::WA_WState_Created) || (w->windowFlags() & Qt::FramelessWindowHint))
            continue;
        const frame_margins o = margins_of(w);
        // Takes the larger margin side by side: a maximised owner with 0, 31, 0, 0 and this window
        // with 8, 31, 8, 8 give 8, 31, 8, 8.
        m = {std::max(m.left, o.left), std::max(m.top, o.top), std::max(m.right, o.right), std::max(m.bottom, o.bottom)};
    }
    return m;
}

void Tf_zbpxz::hideEvent(QHideEvent* event) {
    stop_all_timers();
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised. It stops
    // the scrolling but does not count as closed, so a borrowed cursor is not given back while the
    // view is still in use.
    if (!event->spontaneous()) emit closed();
}

// Does not emit closed itself: an accepted close hides the window, and hideEvent then sends the
// signal.
void Tf_zbpxz::closeEvent(QCloseEvent* event) {
    stop_all_timers();
    QWidget::closeEvent(event);
}

}  // namespace luvaro
