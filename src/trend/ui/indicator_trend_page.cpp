/*
 * Charts an indicator chosen in a tree together with a feature derived from it, draw by draw, with
 * a statistics text below. refresh_zbzs is the main path: it settles the selection, calc_zbzs
 * fills both charts, draw_zbzs lays them out and paints them, and stat_zbzs writes the text. Both
 * charts share one window of draws, and the scroll bar, wheel, timer and zoom move it through
 * scroll_bar_change or apply_zoom. drawn_ tells whether the charts hold computed data; until then
 * drawing and zooming do nothing. The rest hands the indicator or feature to the analysis form or
 * the condition builder and edits the chart properties.
 */
#include "trend/ui/indicator_trend_page.h"

#include <optional>
#include <QActionGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "analysis/ui/crosshair_picture.h"
#include "analysis/ui/tf_zbpx.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_tables.h"
#include "combination/ui/check_lists.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/tf_zh.h"
#include "combination/ui/value_pickers.h"
#include "data/data_globals.h"
#include "indicators/attribute_kinds.h"
#include "indicators/indicator_codes.h"
#include "platform/notifier.h"
#include "platform/platform_globals.h"
#include "platform/step_point.h"
#include "platform/ui/scroll_bars.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/typed_box.h"
#include "trend/ui/chart_display_dialogs.h"

namespace luvaro {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

// Data role in column 0 under which a tree leaf keeps its formula code; group nodes carry none.
constexpr int code_role = Qt::UserRole;

// The range from..to only fills the list. The text is set freely and need not be an item: the
// divisor box lists 4 to 20, yet its declared limits start at 1, so 3 can be typed.
QComboBox* number_combo(QWidget* parent, const char* name, int from, int to, const char* text) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    // Enter reads the text; it never becomes an item of the list
    c->setInsertPolicy(QComboBox::NoInsert);
    QStringList items;
    for (int v = from; v <= to; ++v) items << QString::number(v);
    c->addItems(items);
    c->setCurrentText(text);
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

indicator_trend_page::indicator_trend_page(QWidget* parent) : QWidget(parent) {
    setObjectName("ts_zbzs");
    // The scroll actions and the timer tick ask this instead of calling isVisible themselves, so
    // one place decides when the page counts as active.
    page_active = [this] { return isVisible(); };

    p_zbzs_ifshow = button(this, "p_zbzs_ifshow", "<<");
    p_zbzs_ifshow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    p_zbzs_ifshow->setStyleSheet("color: #c00000; font-weight: bold;");
    QFont bold = p_zbzs_ifshow->font();
    bold.setBold(true);
    // as wide as its bold arrows, whichever way they point
    p_zbzs_ifshow->setFixedWidth(std::max(18, QFontMetrics(bold).horizontalAdvance(">>") + 4));
    p_zbzs_ifshow->setFlat(true);

    p_zbzs_control = new QWidget(this);
    p_zbzs_control->setObjectName("p_zbzs_control");
    p_zbzs_control->setFixedWidth(210);
    b_zbzs_refresh = button(p_zbzs_control, "b_zbzs_refresh", "刷新");
    Button6 = button(p_zbzs_control, "Button6", "缩小");
    b_zbzs_small = button(p_zbzs_control, "b_zbzs_small", "放大");
    b_zbzs_extendto = button(p_zbzs_control, "b_zbzs_extendto", "扩至");
    b_zbzs_px = button(p_zbzs_control, "b_zbzs_px", "剖析");
    tv_zbzs = new QTreeWidget(p_zbzs_control);
    tv_zbzs->setObjectName("tv_zbzs");
    tv_zbzs->setHeaderHidden(true);
    tv_zbzs->setEditTriggers(QAbstractItemView::NoEditTriggers);

    gb_zbzs_tz = new QGroupBox("特征", p_zbzs_control);
    gb_zbzs_tz->setObjectName("gb_zbzs_tz");
    cb_zbzs_showzbtz = new QComboBox(gb_zbzs_tz);
    cb_zbzs_showzbtz->setObjectName("cb_zbzs_showzbtz");
    cb_zbzs_showzbtz->addItems({"显示指标及特征图", "只显示指标走势图", "只显示特征走势图"});
    gb_zbzs_tzxx = new QGroupBox(gb_zbzs_tz);
    gb_zbzs_tzxx->setObjectName("gb_zbzs_tzxx");
    rb_zbzs_tz = new QRadioButton("特征", gb_zbzs_tzxx);
    rb_zbzs_tz->setObjectName("rb_zbzs_tz");
    rb_zbzs_tz->setChecked(true);
    cb_zbzs_tz = new QComboBox(gb_zbzs_tzxx);
    cb_zbzs_tz->setObjectName("cb_zbzs_tz");
    for (const char* item : feature_combo_items) cb_zbzs_tz->addItem(item);
    rb_zbzs_dx = new QRadioButton("大小", gb_zbzs_tzxx);
    rb_zbzs_dx->setObjectName("rb_zbzs_dx");
    // the middle of the play way's sums: a fixed value would split the sums of another play way unevenly
    cb_zbzs_zjz = number_combo(gb_zbzs_tzxx, "cb_zbzs_zjz", 1, 1000, std::to_string(play_way_middle_value()).c_str());
    declare_number_box(cb_zbzs_zjz, -99999999, 99999999);  // middle_value_fault
    rb_zbzs_ys = new QRadioButton("除", gb_zbzs_tzxx);
    rb_zbzs_ys->setObjectName("rb_zbzs_ys");
    cb_zbzs_ys = number_combo(gb_zbzs_tzxx, "cb_zbzs_ys", 4, 20, "4");
    declare_number_box(cb_zbzs_ys, 1, 99999999);  // divisor_fault
    {
        auto* l = new QGridLayout(gb_zbzs_tzxx);
        l->addWidget(rb_zbzs_tz, 0, 0);
        l->addWidget(cb_zbzs_tz, 0, 1, 1, 2);
        l->addWidget(rb_zbzs_dx, 1, 0);
        l->addWidget(new QLabel("中间值", gb_zbzs_tzxx), 1, 1);
        l->addWidget(cb_zbzs_zjz, 1, 2);
        l->addWidget(rb_zbzs_ys, 2, 0);
        l->addWidget(cb_zbzs_ys, 2, 1);
        l->addWidget(new QLabel("余数", gb_zbzs_tzxx), 2, 2);
        auto* g = new QVBoxLayout(gb_zbzs_tz);
        g->addWidget(cb_zbzs_showzbtz);
        g->addWidget(gb_zbzs_tzxx);
    }
    {
        auto* l = new QVBoxLayout(p_zbzs_control);
        l->setContentsMargins(2, 2, 2, 2);
        auto* buttons = new QGridLayout;
        buttons->addWidget(b_zbzs_refresh, 0, 0);
        buttons->addWidget(Button6, 0, 1);
        buttons->addWidget(b_zbzs_small, 0, 2);
        buttons->addWidget(b_zbzs_extendto, 1, 0);
        buttons->addWidget(b_zbzs_px, 1, 1);
        l->addLayout(buttons);
        l->addWidget(tv_zbzs, 1);
        l->addWidget(gb_zbzs_tz);
    }

    p_zbzs_main = new QWidget(this);
    p_zbzs_main->setObjectName("p_zbzs_main");
    i_zbzs = new crosshair_picture(last_mouse_point, p_zbzs_main);
    i_zbzs->setObjectName("i_zbzs");
    i_zbzs->installEventFilter(this);
    sb_zbzs_h = new page_scroll_bar(Qt::Horizontal, p_zbzs_main);
    sb_zbzs_h->setObjectName("sb_zbzs_h");
    // A single position until set_up_scroll_bar knows how many draws the chart holds.
    sb_zbzs_h->setRange(1, 1);
    sb_zbzs_h->setPageStep(paging_scroll_bar::large_change);
    // The filter catches the bar's wheel events; the one on the picture above serves the left
    // click.
    sb_zbzs_h->installEventFilter(this);
    m_zbzs_tj = new QPlainTextEdit(p_zbzs_main);
    m_zbzs_tj->setObjectName("m_zbzs_tj");
    m_zbzs_tj->setReadOnly(true);
    // room for the three lines, each wrapped once
    m_zbzs_tj->setFixedHeight(m_zbzs_tj->fontMetrics().lineSpacing() * 6 + 10);
    {
        auto* l = new QVBoxLayout(p_zbzs_main);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(i_zbzs, 1);
        l->addWidget(sb_zbzs_h);
        l->addWidget(m_zbzs_tj);
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(p_zbzs_ifshow);
    layout->addWidget(p_zbzs_control);
    layout->addWidget(p_zbzs_main, 1);

    scroll_timer_ = new qt_scroll_timer(this);
    // Another name for the timer inside scroll_timer_, not a second timer: its timeout drives
    // scroll_tick, while the scroll state works on it through scroll_timer_.
    t_zbzs_scroll = scroll_timer_->timer;
    t_zbzs_scroll->setObjectName("t_zbzs_scroll");
    build_menu();

    // The signals are connected after the boxes are filled and preset. Otherwise adding the first
    // item to a combo would change its index and start a refresh in the middle of the
    // construction.
    connect(b_zbzs_refresh, &QPushButton::clicked, this, &indicator_trend_page::refresh);
    connect(Button6, &QPushButton::clicked, this, &indicator_trend_page::zoom_out_click);
    connect(b_zbzs_small, &QPushButton::clicked, this, &indicator_trend_page::zoom_in_click);
    connect(b_zbzs_extendto, &QPushButton::clicked, this, &indicator_trend_page::extend_to_click);
    connect(b_zbzs_px, &QPushButton::clicked, this, &indicator_trend_page::analyse_click);
    connect(p_zbzs_ifshow, &QPushButton::clicked, this, &indicator_trend_page::ifshow_click);
    connect(tv_zbzs, &QTreeWidget::itemClicked, this, [this] { refresh_zbzs(); });
    // clicked comes once, from the button the user presses; toggled would come twice for a switch,
    // from the button going off and from the one going on.
    for (QRadioButton* r : {rb_zbzs_tz, rb_zbzs_dx, rb_zbzs_ys})
        connect(r, &QRadioButton::clicked, this, [this] { refresh_zbzs(); });
    connect(cb_zbzs_tz, &QComboBox::currentIndexChanged, this, [this] { refresh_zbzs(); });
    // The typed combos act on a picked item or a finished entry, not on every
    // key: a half-typed number is no choice yet.
    for (QComboBox* c : {cb_zbzs_zjz, cb_zbzs_ys}) {
        connect(c, &QComboBox::activated, this, [this] { refresh_zbzs(); });
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this] { refresh_zbzs(); });
    }
    connect(cb_zbzs_showzbtz, &QComboBox::currentIndexChanged, this, &indicator_trend_page::show_flags_change);
    connect(sb_zbzs_h, &QScrollBar::valueChanged, this, &indicator_trend_page::scroll_bar_change);
    // The layout depends on the picture's size, so a resize lays out and paints again, without
    // recomputing the data.
    connect(i_zbzs, &crosshair_picture::resized, this, [this] {
        if (drawn_) draw_zbzs();
    });
    connect(i_zbzs, &crosshair_picture::right_clicked, this, [this](QPoint at) { pm4->popup(at); });
    connect(t_zbzs_scroll, &QTimer::timeout, this, &indicator_trend_page::scroll_tick);
}

indicator_trend_page::~indicator_trend_page() = default;

void indicator_trend_page::build_menu() {
    pm4 = new QMenu(this);
    pm4->setObjectName("pm4");
    const auto item = [this](QMenu* m, const char* name, const char* caption) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    mi_zbzs_tofilter = item(pm4, "mi_zbzs_tofilter", "指标转至过滤");
    mi_zbzs_tz_tofilter = item(pm4, "mi_zbzs_tz_tofilter", "特征转至过滤");
    pm4->addSeparator();
    mi_zbzs_start = item(pm4, "mi_zbzs_start", "开始滚动");
    mi_zbzs_stop = item(pm4, "mi_zbzs_stop", "停止滚动");
    // These two marks are in no action group; sync_scroll_marks keeps them opposite to each other.
    for (QAction* a : {mi_zbzs_start, mi_zbzs_stop}) a->setCheckable(true);
    mi_zbzs_stop->setChecked(true);
    QMenu* direction = pm4->addMenu("滚动方向");
    auto* direction_group = new QActionGroup(direction);
    mi_zbzs_down = item(direction, "mi_zbzs_down", "向下滚动");
    mi_zbzs_up = item(direction, "mi_zbzs_up", "向上滚动");
    for (QAction* a : {mi_zbzs_down, mi_zbzs_up}) {
        a->setCheckable(true);
        direction_group->addAction(a);
    }
    mi_zbzs_down->setChecked(true);
    QMenu* speed = pm4->addMenu("滚动速度");
    auto* speed_group = new QActionGroup(speed);
    const char* const speed_names[4] = {"mi_zbzs_slow", "mi_zbzs_mid", "mi_zbzs_quick", "mi_zbzs_veryquick"};
    const char* const speed_captions[4] = {"慢速", "中速", "快速", "特快"};
    // The index is also cast to scroll_speed, so the order of the names and captions has to follow
    // that enumeration.
    for (int i = 0; i < 4; ++i) {
        mi_zbzs_speed[i] = item(speed, speed_names[i], speed_captions[i]);
        mi_zbzs_speed[i]->setCheckable(true);
        speed_group->addAction(mi_zbzs_speed[i]);
        // The choice is stored even while the page is inactive; the timer is passed along only
        // when the page is active, otherwise null.
        connect(mi_zbzs_speed[i], &QAction::triggered, this, [this, i] {
            scroll_.set_speed(static_cast<scroll_speed>(i), page_active() ? scroll_timer_ : nullptr);
        });
    }
    mi_zbzs_speed[0]->setChecked(true);
    pm4->addSeparator()->setVisible(false);
    mi_zbzs_px = item(pm4, "mi_zbzs_px", "指标剖析");
    pm4->addSeparator();
    mi_zbzs_chart_set = item(pm4, "mi_zbzs_chart_set", "图表属性");
    pm4->addSeparator();
    mi_zbzs_update = item(pm4, "mi_zbzs_update", "更新");

    connect(mi_zbzs_tofilter, &QAction::triggered, this, &indicator_trend_page::export_indicator_click);
    connect(mi_zbzs_tz_tofilter, &QAction::triggered, this, &indicator_trend_page::export_feature_click);
    // Qt flips the mark of a checkable action on each click, so clicking 开始滚动 while already
    // scrolling would clear it. Setting both marks from the real state afterwards puts that right.
    connect(mi_zbzs_start, &QAction::triggered, this, [this] {
        scroll_.start(page_active() ? scroll_timer_ : nullptr);
        sync_scroll_marks();
    });
    connect(mi_zbzs_stop, &QAction::triggered, this, [this] {
        scroll_.stop(page_active() ? scroll_timer_ : nullptr);
        sync_scroll_marks();
    });
    connect(mi_zbzs_down, &QAction::triggered, this, [this] { scroll_.set_forward(true); });
    connect(mi_zbzs_up, &QAction::triggered, this, [this] { scroll_.set_forward(false); });
    connect(mi_zbzs_px, &QAction::triggered, this, &indicator_trend_page::analyse_click);
    connect(mi_zbzs_chart_set, &QAction::triggered, this, &indicator_trend_page::chart_set_click);
    connect(mi_zbzs_update, &QAction::triggered, this, [this] { refresh_zbzs(); });
}

void indicator_trend_page::sync_scroll_marks() {
    mi_zbzs_start->setChecked(scroll_.started());
    mi_zbzs_stop->setChecked(!scroll_.started());
}

// The step goes through the scroll bar, whose valueChanged moves and redraws the charts. At either
// end the bar clamps the value, so nothing changes and nothing is redrawn. The marks are set on
// every tick so that they follow whatever state tick leaves behind.
void indicator_trend_page::scroll_tick() {
    if (scroll_.tick(*scroll_timer_, page_active()))
        sb_zbzs_h->setValue(sb_zbzs_h->value() + (scroll_.forward() ? 1 : -1));
    sync_scroll_marks();
}

// ---------------------------------------------------------------- the tree

void indicator_trend_page::fill_tv_zbzs() {
    // Clearing the tree also drops the current item, so after a refill refresh_zbzs selects an
    // indicator anew.
    tv_zbzs->clear();
    const auto add_groups = [this](const std::vector<tzbcollect_node>& groups) {
        for (const tzbcollect_node& g : groups) {
            auto* group = new QTreeWidgetItem(tv_zbzs, QStringList{q(g.name)});
            // A group shows at most 200 indicators; of 230 entries the last 30 get no node.
            const std::size_t count = std::min<std::size_t>(g.entries.size(), 200);
            for (std::size_t i = 0; i < count; ++i) {
                auto* entry = new QTreeWidgetItem(group, QStringList{q(g.entries[i].caption)});
                entry->setData(0, code_role, q(g.entries[i].code));
            }
        }
    };
    add_groups(zbcollect.system_groups);
    add_groups(zbcollect.user_groups);
}

// Empty when nothing or a group node is current. Every action that needs an indicator starts from
// this, so a group cannot reach the calculation or the exports.
std::optional<indicator_trend_page::chosen_indicator> indicator_trend_page::selected_indicator() const {
    const QTreeWidgetItem* item = tv_zbzs->currentItem();
    if (item == nullptr || item->parent() == nullptr) return std::nullopt;
    return chosen_indicator{s(item->data(0, code_role).toString()), s(item->text(0))};
}

// ---------------------------------------------------------------- show and refresh

void indicator_trend_page::set_up_scroll_bar(bool focus) {
    {
        // Without the blocker, changing range or value would emit valueChanged, and
        // scroll_bar_change would write a clamped position back into the charts and redraw them.
        const QSignalBlocker quiet(sb_zbzs_h);
        sb_zbzs_h->setRange(1, std::max<std::int32_t>(zbzs_chart_.last_index, 1));
        sb_zbzs_h->setPageStep(paging_scroll_bar::large_change);
        sb_zbzs_h->setValue(zbzs_chart_.first_shown);
    }
    if (focus && isVisible()) sb_zbzs_h->setFocus();
}

// Keeps an already filled tree and its selection, but computes the chart again each time the page
// is shown.
void indicator_trend_page::on_show() {
    if (tv_zbzs->topLevelItemCount() == 0) fill_tv_zbzs();
    refresh_zbzs();
    set_up_scroll_bar(true);
}

// Unlike on_show this always rebuilds the tree, so changes to the indicator collection appear and
// the selection starts over.
void indicator_trend_page::refresh() {
    fill_tv_zbzs();
    refresh_zbzs();
    set_up_scroll_bar(true);
}

// Sets both charts alike, as they must start at the same draw. Neither moves the bar, whose lowest
// position is 1, nor redraws; the new start shows with the next drawing.
void indicator_trend_page::reset_first_shown() {
    zbzs_chart_.first_shown = 0;
    zbzs_feature_chart_.first_shown = 0;
}

void indicator_trend_page::game_changed() {
    // a game or play way change brings the sums of its own tickets
    cb_zbzs_zjz->setCurrentText(QString::number(play_way_middle_value()));
    mark_box(cb_zbzs_zjz, QString());
    // Charts computed for the previous game must not be painted again: with drawn_ false,
    // resizing, scrolling and zooming do nothing until calc_zbzs succeeds.
    drawn_ = false;
    unreachable_ = false;
    m_zbzs_tj->clear();
    i_zbzs->paint_with([](canvas&) {});
}

// A negative delta moves one draw forward and a positive one moves one back; the size of delta
// does not matter.
void indicator_trend_page::wheel_step(int delta) {
    if (delta == 0) return;
    sb_zbzs_h->setValue(sb_zbzs_h->value() + (delta < 0 ? 1 : -1));
}

// Clears both fault marks, then checks only the box that the pressed radio button uses, so a bad
// divisor does not hinder a big/small chart. A fault is marked at the box, told to the user and
// returned as empty, which stops the caller.
std::optional<feature_choice> indicator_trend_page::chosen_feature() const {
    feature_choice f;
    mark_box(cb_zbzs_zjz, QString());
    mark_box(cb_zbzs_ys, QString());
    if (rb_zbzs_dx->isChecked()) {
        const std::string text = s(cb_zbzs_zjz->currentText());
        if (const std::string fault = middle_value_fault(text); !fault.empty()) {
            mark_box(cb_zbzs_zjz, q(fault));
            notify(fault);
            return std::nullopt;
        }
        f.kind = trend_feature::big_small;
        // The dereference relies on middle_value_fault having accepted the text just before; an
        // empty optional here would be undefined behaviour. The divisor below depends on
        // divisor_fault in the same way.
        f.middle = *typed_number(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    } else if (rb_zbzs_ys->isChecked()) {
        const std::string text = s(cb_zbzs_ys->currentText());
        if (const std::string fault = divisor_fault(text); !fault.empty()) {
            mark_box(cb_zbzs_ys, q(fault));
            notify(fault);
            return std::nullopt;
        }
        f.kind = trend_feature::remainder;
        f.divisor = *typed_number(text, 1, std::numeric_limits<std::int32_t>::max());
    } else {
        // the combo holds the eight features only
        f.kind = combo_feature(s(cb_zbzs_tz->currentText())).value_or(trend_feature::rise_fall);
    }
    return f;
}

// Without a selection it takes the second node in tree order, normally the first indicator of the
// first group. If that group is empty, the node is the next group, and the parent test below ends
// the refresh.
void indicator_trend_page::refresh_zbzs() {
    if (tv_zbzs->currentItem() == nullptr) {
        QTreeWidgetItemIterator it(tv_zbzs);
        if (*it == nullptr) return;
        ++it;
        if (*it == nullptr) return;
        tv_zbzs->setCurrentItem(*it);
    }
    if (tv_zbzs->currentItem()->parent() == nullptr) return;
    if (!calc_zbzs()) return;
    draw_zbzs();
    // Statistics over the shown draws are written by draw_zbzs, as they change with each scroll
    // step. The other ranges do not depend on the window and are computed here, once per refresh.
    if (static_cast<trend_stat_range>(zbzs_chart_.stat_range) != trend_stat_range::shown) stat_zbzs();
    // Told here and not in draw_zbzs, so that scrolling or resizing does not repeat the message.
    if (unreachable_) notify(unreachable_indicator_message);
}

// The charts are filled only after selection, feature and data have all been obtained. On failure
// they and drawn_ stay as they were, so the previous picture can still be scrolled and zoomed.
bool indicator_trend_page::calc_zbzs() {
    const std::optional<chosen_indicator> chosen = selected_indicator();
    if (!chosen) return false;
    const std::optional<feature_choice> f = chosen_feature();
    if (!f) return false;
    const std::optional<trend_data> d = load_trend_data(chosen->code, *f);
    if (!d) return false;
    fill_trend_charts(zbzs_chart_, zbzs_feature_chart_, *d, chosen->caption, *f);
    drawn_ = true;
    return true;
}

void indicator_trend_page::draw_zbzs() {
    if (!drawn_) return;
    // The item order of the combo is the order of trend_charts_shown; the clamp turns the index -1
    // of a combo without a current item into 0.
    const auto shown = static_cast<trend_charts_shown>(std::clamp(cb_zbzs_showzbtz->currentIndex(), 0, 2));
    // The picture's own width: the scroll bar below it takes the same width,
    // but only after the picture has been resized and redrawn.
    const std::int32_t w = i_zbzs->width();
    const std::int32_t h = i_zbzs->height();
    i_zbzs->paint_with([&](canvas& c) {
        // The layout needs the text height of this canvas and must precede both Paint calls, which
        // draw what it has set up.
        unreachable_ = lay_out_trend_charts(zbzs_chart_, zbzs_feature_chart_, shown, w, h, c.text_height("1"),
                                            position_count);
        if (!zbzs_bg_bitmap.empty()) {
            const pixel_view tile = view_of(zbzs_bg_bitmap);
            // Repeats the background from the top left corner. With a tile 100 wide and a canvas
            // 250 wide, x takes 0, 100 and 200, and the last copy reaches past the edge. The loops
            // advance by the tile's size, so it must not be zero.
            for (std::int32_t y = 0; y < c.height(); y += tile.height)
                for (std::int32_t x = 0; x < c.width(); x += tile.width)
                    c.copy_from({x, y, x + tile.width, y + tile.height}, tile, {0, 0, tile.width, tile.height});
        }
        zbzs_chart_.Paint(c);
        zbzs_feature_chart_.Paint(c);
    });
    // Follows the layout, so the numbers describe the window just drawn after any scroll or zoom.
    if (static_cast<trend_stat_range>(zbzs_chart_.stat_range) == trend_stat_range::shown) stat_zbzs();
}

void indicator_trend_page::stat_zbzs() {
    const std::vector<std::string> lines = trend_statistics(zbzs_chart_, zbzs_feature_chart_);
    QString text;
    for (const std::string& l : lines) {
        if (!text.isEmpty()) text += '\n';
        text += q(l);
    }
    m_zbzs_tj->setPlainText(text);
    m_zbzs_tj->moveCursor(QTextCursor::Start);
}

// Every change of the bar's value arrives here, whether from the user, the wheel, the timer or a
// zoom. Both charts get the same start, which keeps the feature under its indicator.
void indicator_trend_page::scroll_bar_change(int position) {
    zbzs_chart_.first_shown = position;
    zbzs_feature_chart_.first_shown = position;
    draw_zbzs();
}

void indicator_trend_page::show_flags_change() {
    // Index 1 shows the indicator alone, so the feature controls have no effect and are disabled.
    // Switching the view only redraws, because calc_zbzs fills both charts whatever is shown.
    gb_zbzs_tzxx->setEnabled(cb_zbzs_showzbtz->currentIndex() != 1);
    draw_zbzs();
}

void indicator_trend_page::ifshow_click() {
    const bool hide = p_zbzs_control->isVisible();
    p_zbzs_control->setVisible(!hide);
    p_zbzs_ifshow->setText(hide ? ">>" : "<<");
    // The picture takes its new width when the layout next runs; its resized signal then draws the
    // charts once more at that width.
    refresh_zbzs();
}

bool indicator_trend_page::eventFilter(QObject* watched, QEvent* event) {
    // The wheel moves the chart only through the window's wheel rule (a step
    // every fifth notification): the bar does not scroll by itself, and the
    // notification, left unaccepted, goes on up to the window.
    if (watched == sb_zbzs_h && event->type() == QEvent::Wheel) {
        event->ignore();
        return true;
    }
    // A left click on the picture gives the keyboard focus to the scroll bar. The event is not
    // consumed, so the picture still handles the press itself.
    if (watched == i_zbzs && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        sb_zbzs_h->setFocus();
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- zoom

void indicator_trend_page::apply_zoom(const zoom_window& w) {
    zbzs_chart_.first_shown = zbzs_feature_chart_.first_shown = w.first;
    zbzs_chart_.shown_count = zbzs_feature_chart_.shown_count = w.shown;
    if (sb_zbzs_h->value() == w.first)
        draw_zbzs();
    else
        sb_zbzs_h->setValue(w.first);
}

void indicator_trend_page::zoom_in_click() {
    if (!drawn_) return;
    const std::int32_t n = zbzs_chart_.last_index;
    // The window starts from settled_first_shown because the stored start may be 0 after
    // reset_first_shown. If zoom_in reports no change, the charts and the bar stay untouched.
    zoom_window w{settled_first_shown(zbzs_chart_.first_shown, zbzs_chart_.shown_count, n), zbzs_chart_.shown_count};
    if (zoom_in(w, n)) apply_zoom(w);
}

void indicator_trend_page::zoom_out_click() {
    if (!drawn_) return;
    const std::int32_t n = zbzs_chart_.last_index;
    zoom_window w{settled_first_shown(zbzs_chart_.first_shown, zbzs_chart_.shown_count, n), zbzs_chart_.shown_count};
    if (zoom_out(w)) apply_zoom(w);
}

// The dialog's page size is the number of draws asked for. The window is read after the dialog
// closes, so it is the one in force at that moment.
void indicator_trend_page::extend_to_click() {
    if (!drawn_) return;
    Tf_largerset& d = largerset_dialog();
    if (d.exec() != 1) return;
    const std::int32_t n = zbzs_chart_.last_index;
    zoom_window w{settled_first_shown(zbzs_chart_.first_shown, zbzs_chart_.shown_count, n), zbzs_chart_.shown_count};
    if (extend_to(w, d.page_size(), n)) apply_zoom(w);
}

// ---------------------------------------------------------------- analysis and exports

void indicator_trend_page::analyse_click() {
    const std::optional<chosen_indicator> chosen = selected_indicator();
    if (!chosen || f_zbpx == nullptr) return;
    f_zbpx->e_yyzb->setText(q(chosen->code));
    f_zbpx->e_zbmm->setText(q(chosen->caption));
    f_zbpx->me_zbqzfrom->clear();
    f_zbpx->me_zbqzto->clear();
    f_zbpx->rb_yyzb->setChecked(true);
    f_zbpx->rb_yyzbClick();
    f_zbpx->b_okClick();
}

void indicator_trend_page::export_indicator_click() {
    const std::optional<chosen_indicator> chosen = selected_indicator();
    if (!chosen || f_zh == nullptr) return;
    // what the chart cannot compute is not handed over: it says why, and no value picker opens
    if (const auto values = trend_indicator_values(chosen->code); !values) {
        notify(values.error());
        return;
    }
    if (is_main_area_code(chosen->code))
        f_zh->addforselfzb(chosen->code, chosen->caption);
    else
        f_zh->addforfqselfzb(chosen->code, chosen->caption);
}

void indicator_trend_page::export_feature_click() {
    const std::optional<chosen_indicator> chosen = selected_indicator();
    if (!chosen) return;
    if (const auto values = trend_indicator_values(chosen->code); !values) {
        notify(values.error());
        return;
    }
    std::optional<trend_feature> kind;
    std::int32_t middle = 0, divisor = 0;
    // The feature combo is read directly, since these features need no number and middle and
    // divisor stay 0. The other two kinds go through chosen_feature, which checks the typed number
    // and has already told the user when it returns empty.
    if (rb_zbzs_tz->isChecked()) {
        kind = combo_feature(s(cb_zbzs_tz->currentText()));
    } else {
        const std::optional<feature_choice> f = chosen_feature();
        if (!f) return;
        kind = f->kind;
        middle = f->middle;
        divisor = f->divisor;
    }
    // a measure of the extra number the charts read as an interpreter text
    // is handed over as the formula the extra filter compiles
    const std::string code = is_main_area_code(chosen->code) ? chosen->code : compiled_form(chosen->code);
    const feature_export e = export_of_feature(kind, code, chosen->caption, middle, divisor);
    // A feature without values to choose from is complete as a formula and goes to the builder at
    // once; the others need the picker below.
    if (e.value_items.empty()) {
        if (f_zh != nullptr) f_zh->addforselfzb(e.formula, e.caption);
        return;
    }
    // the list is the zone the formula reads; refused before values are offered
    const condition_list list =
        is_main_area_code(e.formula) ? condition_list::main_formulas : condition_list::extra_formulas;
    if (!formula_code_accepted_told(list, e.formula, e.caption)) return;
    Tf_xtqz& picker = xtqz_dialog();
    QStringList items;
    for (const std::string& i : e.value_items) items << q(i);
    picker.fill(items);
    picker.zb_code = e.formula;
    picker.e_zbmm->setText(q(e.caption));
    if (picker.exec() != 1) return;
    std::vector<std::int32_t> values;
    // The row number itself is taken as the value, so ticking rows 0 and 2 gives the values 0 and
    // 2. The order of value_items therefore carries meaning: sorting or filtering the list would
    // select other values.
    for (int row : ticked_rows(picker.cb_xtqz)) values.push_back(row);
    const bool tolerant = picker.cb_xtqz_rc->isChecked();
    take_formula_condition(list, {e.caption, e.formula, tolerant, values});
}

// ---------------------------------------------------------------- chart properties

void indicator_trend_page::chart_set_click() {
    // The dialog is built and its issue lists filled (and measured: each
    // holds every issue of the history, which its first show would measure in
    // one piece) as a step, with points between the pieces; it ends before
    // the dialog waits for the player.
    std::optional<wait_step> wait(std::in_place, std::string("请稍候，正在配置中..."));
    Tf_zsdset& d = zsdset_dialog();
    step_point();
    QStringList issues;
    {
        // The walk moves the cursor of the shared working history, so the guard covers just this
        // block.
        cursor_guard keep(working_draw_data);
        // Records count from 1 while the combo counts from 0: record r becomes item r - 1. Reading
        // and writing the range below converts between the two.
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r) {
            working_draw_data.SetRecNo(r);
            issues << QString::number(working_draw_data.FieldValue(0));
        }
    }
    step_point();
    for (QComboBox* c : {d.cb_fxtj_from, d.cb_fxtj_to}) {
        c->clear();
        c->addItems(issues);
        step_point();
        (void)c->sizeHint();
        step_point();
    }
    d.cb_web->setChecked(zbzs_chart_.show_grid);
    d.cb_mousecatch->setChecked(zbzs_chart_.mouse_tracking);
    d.cb_signal->setChecked(zbzs_chart_.show_marks);
    const int count = static_cast<int>(issues.size());
    if (static_cast<trend_stat_range>(zbzs_chart_.stat_range) == trend_stat_range::chosen) {
        // A stored start of 5 selects item 4. The clamp keeps a range chosen on a longer history
        // within the present list, and with no issues it gives -1, no selection.
        d.cb_fxtj_from->setCurrentIndex(std::clamp(zbzs_chart_.stat_from - 1, -1, count - 1));
        d.cb_fxtj_to->setCurrentIndex(std::clamp(zbzs_chart_.stat_to - 1, -1, count - 1));
    } else {
        // Proposes the last 100 issues: with 250 in the list, items 150 to 249. A shorter history
        // starts at item 0, and an empty one leaves both boxes without a selection.
        d.cb_fxtj_from->setCurrentIndex(count == 0 ? -1 : std::max(count - 100, 0));
        d.cb_fxtj_to->setCurrentIndex(count - 1);
    }
    if (static_cast<trend_display>(zbzs_chart_.y_mode) == trend_display::y_limit)
        d.cb_y_max->setCurrentText(QString::number(zbzs_chart_.y_max));
    // its widgets polished and laid out here, between points, not in one piece as it first shows
    d.ensurePolished();
    step_point();
    if (d.layout() != nullptr) d.layout()->activate();
    step_point();
    wait.reset();
    if (d.exec() != 1) return;
    for (t_s_zsd* c : {&zbzs_chart_, &zbzs_feature_chart_}) {
        c->show_grid = d.cb_web->isChecked();
        c->mouse_tracking = d.cb_mousecatch->isChecked();
        c->show_marks = d.cb_signal->isChecked();
    }
    // The range of the statistics is kept in the indicator chart alone, where refresh_zbzs and
    // draw_zbzs look it up; grid, tracking, marks and scale are set on both charts.
    if (d.rb_setfw->isChecked()) {
        zbzs_chart_.stat_range = static_cast<std::uint8_t>(trend_stat_range::chosen);
        zbzs_chart_.stat_from = d.cb_fxtj_from->currentIndex() + 1;
        zbzs_chart_.stat_to = d.cb_fxtj_to->currentIndex() + 1;
    } else {
        zbzs_chart_.stat_range =
            static_cast<std::uint8_t>(d.rb_show->isChecked() ? trend_stat_range::shown : trend_stat_range::all);
    }
    const trend_display mode = d.rb_y_max->isChecked()  ? trend_display::y_limit
                               : d.rb_jcxs->isChecked() ? trend_display::compact
                                                        : trend_display::regular;
    for (t_s_zsd* c : {&zbzs_chart_, &zbzs_feature_chart_}) {
        c->y_mode = static_cast<std::uint8_t>(mode);
        // The limit is taken over only in the mode that uses it, so a limit set earlier survives a
        // change to another display.
        if (mode == trend_display::y_limit) c->y_max = d.y_limit();
    }
    // A redraw would not be enough: statistics over all or chosen draws are written by
    // refresh_zbzs and not by draw_zbzs.
    refresh_zbzs();
}

}  // namespace luvaro
