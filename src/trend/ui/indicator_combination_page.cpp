/*
 * Lets the user combine a set of indicators into one formula and shows the resulting series as a
 * chart. Most controls end in draw_chart, which checks the parameters, builds the formula from the
 * boxes and the chosen type, loads the series into figure_ and has paint_chart show it. figure_
 * and axis_ carry the state between calls: scrolling, zooming and resizing repaint from them
 * without loading the series again. The same formula, after the same parameter check, is handed to
 * the analysis window f_zbpx or the filter window f_zh.
 */
#include "trend/ui/indicator_combination_page.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "analysis/ui/signal_page.h"
#include "analysis/ui/tf_zbpx.h"
#include "combination/ui/tf_zbchoose.h"
#include "combination/ui/tf_zh.h"
#include "controls/ui/qt_canvas.h"
#include "controls/ui/tf_chart_set.h"
#include "data/data_globals.h"
#include "indicators/indicator_catalogue.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/notifier.h"
#include "platform/typed_number.h"
#include "platform/ui/scroll_bars.h"
#include "platform/ui/text_box_width.h"
#include "platform/ui/typed_box.h"
#include "platform/ui/dialog_owner.h"
#include "shell/user_config.h"
#include "trend/ui/common_combination_dialogs.h"
#include "trend/ui/page_widgets.h"

namespace luvaro {

using namespace page_widgets;

// Builds the widgets and wires them without drawing; the first chart needs a later call of
// draw_chart. Combos are filled before their signals are connected, because adding the first items
// changes the current entry and would otherwise start draw_chart on a half-built page.
indicator_combination_page::indicator_combination_page(std::vector<std::string>& styles, QWidget* parent)
    : QWidget(parent), styles_(styles) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(2, 2, 2, 2);
    chart_zbzhfx = new signal_chart_view(this);
    chart_zbzhfx->setObjectName("chart_zbzhfx");
    chart_zbzhfx->setMinimumSize(400, 220);
    page->addWidget(chart_zbzhfx, 1);
    pm_chart_set = new QMenu(this);
    pm_chart_set->setObjectName("pm_chart_set");
    n_chart_set = pm_chart_set->addAction("图表设置");
    n_chart_set->setObjectName("n_chart_set");
    sb_zbzhfx_h = new page_scroll_bar(Qt::Horizontal, this);
    sb_zbzhfx_h->setObjectName("sb_zbzhfx_h");
    sb_zbzhfx_h->setRange(0, 0);
    page->addWidget(sb_zbzhfx_h);

    auto* bottom = new QGroupBox(this);
    bottom->setObjectName("GroupBox20");
    // Two rows: the indicators and the kept combinations above, what is
    // analysed and how it is shown under them; in one row the boxes could not
    // show their indicators whole in the least window.
    auto* rows = new QVBoxLayout(bottom);
    auto* row = new QHBoxLayout;
    rows->addLayout(row);
    page->addWidget(bottom);

    auto* boxes_group = new QGroupBox("指标组", bottom);  // a frame clips a closing full-width colon
    boxes_group->setObjectName("GroupBox22");
    auto* bl = new QGridLayout(boxes_group);
    const combination_boxes start = default_combination_boxes();
    // The boxes fill the grid column by column, four to a column: k = 5 goes to row 1, column 1.
    // Object names count from 1, so k = 0 is e_zbzhfx_1.
    for (std::size_t k = 0; k < combination_box_count; ++k) {
        auto* e = new QLineEdit(q(start[k]), boxes_group);
        e->setObjectName(QString("e_zbzhfx_%1").arg(k + 1));
        e->setReadOnly(true);
        keep_text_whole(e, widest_box_beside_commands);
        e->setCursor(Qt::PointingHandCursor);
        // A line edit has no clicked signal, so eventFilter watches for the mouse release and
        // opens the chooser from there.
        e->installEventFilter(this);
        e_zbzhfx[k] = e;
        bl->addWidget(e, static_cast<int>(k % 4), static_cast<int>(k / 4));
    }
    b_zbzhfx_refresh = button("b_zbzhfx_refresh", "刷新", boxes_group);
    // This is the cell an eighth box (k = 7) would take, so the button's place has to move if the
    // boxes grow to that number.
    bl->addWidget(b_zbzhfx_refresh, 3, 1);
    row->addWidget(boxes_group, 2);

    auto* common = new QGroupBox("常用指标组合", bottom);
    common->setObjectName("GroupBox25");
    auto* cl = new QGridLayout(common);
    lb_zbzhfx_style = new QListWidget(common);
    lb_zbzhfx_style->setObjectName("lb_zbzhfx_style");
    for (const std::string& line : styles_) lb_zbzhfx_style->addItem(q(line));
    // This highlights the first line without applying it: the boxes keep their default indicators
    // until a line is clicked.
    if (lb_zbzhfx_style->count() > 0) lb_zbzhfx_style->setCurrentRow(0);
    cl->addWidget(lb_zbzhfx_style, 0, 0, 4, 1);
    b_zbzhfx_set = button("b_zbzhfx_set", "设置", common);
    Button10 = button("Button10", "指标剖析", common);
    Button11 = button("Button11", "过滤设置", common);
    cb_zbzhfx_qs = new QComboBox(common);
    cb_zbzhfx_qs->setObjectName("cb_zbzhfx_qs");
    cb_zbzhfx_qs->addItems({"显示36期", "显示45期", "显示54期", "显示60期", "显示66期"});
    cl->addWidget(b_zbzhfx_set, 0, 1);
    cl->addWidget(Button10, 1, 1);
    cl->addWidget(Button11, 2, 1);
    cl->addWidget(cb_zbzhfx_qs, 3, 1);
    row->addWidget(common, 2);
    row = new QHBoxLayout;
    rows->addLayout(row);

    auto* types = new QGroupBox("组合的函数类型", bottom);
    types->setObjectName("GroupBox23");
    auto* tl = new QGridLayout(types);
    auto radio = [&](const char* name, const char* caption, int r, int c) {
        auto* rb = new QRadioButton(caption, types);
        rb->setObjectName(name);
        tl->addWidget(rb, r, c);
        // clicked follows the user's press and is not sent by setChecked, so checking rb_tzfunc
        // below does not run type_clicked. It also comes once per choice, where toggled would fire
        // for the button left as well as for the one chosen.
        connect(rb, &QRadioButton::clicked, this, [this] { type_clicked(); });
        return rb;
    };
    rb_tzfunc = radio("rb_tzfunc", "特征", 0, 0);
    rb_bdwylfunc = radio("rb_bdwylfunc", "不定位遗漏", 0, 1);
    rb_csfunc = radio("rb_csfunc", "次数相关", 1, 0);
    rb_lwrfunc = radio("rb_lwrfunc", "冷温热", 1, 1);
    rb_ztjfunc = radio("rb_ztjfunc", "范围统计", 2, 0);
    rb_wzxtfunc = radio("rb_wzxtfunc", "尾值形态", 2, 1);
    rb_ztj = radio("rb_ztj", "值统计", 3, 0);
    e_ztj = new QLineEdit("1,2", types);
    e_ztj->setObjectName("e_ztj");
    e_ztj->setReadOnly(true);
    e_ztj->installEventFilter(this);
    tl->addWidget(e_ztj, 3, 1);
    rb_tzfunc->setChecked(true);
    row->addWidget(types, 2);

    gb_zbzh_tz = new QGroupBox("要分析的特征", bottom);
    gb_zbzh_tz->setObjectName("gb_zbzh_tz");
    auto* fl = new QVBoxLayout(gb_zbzh_tz);
    lb_zbzhfx = new QListWidget(gb_zbzh_tz);
    lb_zbzhfx->setObjectName("lb_zbzhfx");
    for (const char* f : combination_features) lb_zbzhfx->addItem(f);
    fl->addWidget(lb_zbzhfx);
    row->addWidget(gb_zbzh_tz, 2);
    gb_zbzh_param = new QGroupBox("参数（取值范围请参照帮助）", bottom);
    gb_zbzh_param->setObjectName("gb_zbzh_param");
    auto* pl = new QGridLayout(gb_zbzh_param);
    QStringList numbers;
    for (int v = 0; v <= 2000; ++v) numbers << QString::number(v);
    for (std::size_t k = 0; k < 5; ++k) {
        l_zbzh_param[k] = new QLabel(gb_zbzh_param);
        l_zbzh_param[k]->setObjectName(QString("l_zbzh_param%1").arg(k + 1));
        cb_zbzh_param[k] = new QComboBox(gb_zbzh_param);
        cb_zbzh_param[k]->setObjectName(QString("cb_zbzh_param%1").arg(k + 1));
        // The list offers 0 to 2000 as suggestions, but an editable combo accepts free text. That
        // is why params_read has to check the text before a formula is built from it.
        cb_zbzh_param[k]->setEditable(true);
        cb_zbzh_param[k]->addItems(numbers);
        pl->addWidget(l_zbzh_param[k], static_cast<int>(k), 0);
        pl->addWidget(cb_zbzh_param[k], static_cast<int>(k), 1);
        connect(cb_zbzh_param[k], &QComboBox::currentTextChanged, this, [this] { draw_chart(); });
    }
    // Matches rb_tzfunc, which starts checked: the feature list shows and the parameters stay
    // hidden until type_clicked decides again.
    gb_zbzh_param->hide();
    row->addWidget(gb_zbzh_param, 2);

    auto* look = new QVBoxLayout;
    bb_zbzhfx_larger = button("bb_zbzhfx_larger", "放大", bottom);
    bb_zbzhfx_smaller = button("bb_zbzhfx_smaller", "缩小", bottom);
    auto* shown = new QGroupBox(bottom);
    shown->setObjectName("GroupBox30");
    auto* sl = new QVBoxLayout(shown);
    cb_zbzhfx_zsd = new QCheckBox("走势图", shown);
    cb_zbzhfx_zsd->setObjectName("cb_zbzhfx_zsd");
    cb_zbzhfx_zsd->setChecked(true);
    cb_zbzhfx_bar = new QCheckBox("振幅条形图", shown);
    cb_zbzhfx_bar->setObjectName("cb_zbzhfx_bar");
    sl->addWidget(cb_zbzhfx_zsd);
    sl->addWidget(cb_zbzhfx_bar);
    look->addWidget(bb_zbzhfx_larger);
    look->addWidget(bb_zbzhfx_smaller);
    look->addWidget(shown);
    look->addStretch(1);
    row->addLayout(look);

    connect(b_zbzhfx_refresh, &QPushButton::clicked, this, [this] { draw_chart(); });
    connect(cb_zbzhfx_qs, &QComboBox::currentIndexChanged, this, [this] { draw_chart(); });
    connect(lb_zbzhfx, &QListWidget::currentRowChanged, this, [this] { draw_chart(); });
    connect(cb_zbzhfx_zsd, &QCheckBox::clicked, this, [this] { draw_chart(); });
    connect(cb_zbzhfx_bar, &QCheckBox::clicked, this, [this] { draw_chart(); });
    connect(lb_zbzhfx_style, &QListWidget::itemClicked, this, [this] { style_clicked(); });
    connect(b_zbzhfx_set, &QPushButton::clicked, this, [this] { set_clicked(); });
    connect(Button10, &QPushButton::clicked, this, [this] { analyse_clicked(); });
    connect(Button11, &QPushButton::clicked, this, [this] { filter_clicked(); });
    connect(bb_zbzhfx_larger, &QPushButton::clicked, this, [this] { zoom_in_clicked(); });
    connect(bb_zbzhfx_smaller, &QPushButton::clicked, this, [this] { zoom_out_clicked(); });
    // Scrolling moves the visible window of axis_ and repaints the series already held. Code that
    // sets the bar from axis_ must block this signal if it does not want to come back here.
    connect(sb_zbzhfx_h, &QScrollBar::valueChanged, this, [this](int p) {
        axis_.scroll_to(p);
        paint_chart();
    });
    connect(n_chart_set, &QAction::triggered, this, [this] { chart_set_clicked(); });
    connect(chart_zbzhfx, &signal_chart_view::context_menu_requested, this, [this](QPoint at) { pm_chart_set->popup(at); });
    connect(chart_zbzhfx, &signal_chart_view::resized, this, [this] { paint_chart(); });
}

indicator_combination_page::~indicator_combination_page() = default;

// Turns a left-button release on the watched read-only edits into their click handlers. Returning
// true stops the edit from handling that release itself; other events pass on unchanged.
bool indicator_combination_page::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == e_ztj) {
            ztj_clicked();
            return true;
        }
        for (std::size_t k = 0; k < e_zbzhfx.size(); ++k)
            if (watched == e_zbzhfx[k]) {
                box_clicked(k);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

combination_boxes indicator_combination_page::boxes() const {
    combination_boxes b;
    for (std::size_t k = 0; k < b.size(); ++k) b[k] = s(e_zbzhfx[k]->text());
    return b;
}

// The tail pattern has no test of its own: it is the answer when none of the other six buttons is
// checked. A new type therefore needs its test before the last line.
combine_type indicator_combination_page::checked_type() const {
    if (rb_tzfunc->isChecked()) return combine_type::feature;
    if (rb_bdwylfunc->isChecked()) return combine_type::omission_toall;
    if (rb_csfunc->isChecked()) return combine_type::count_related;
    if (rb_lwrfunc->isChecked()) return combine_type::cold_warm_hot;
    if (rb_ztjfunc->isChecked()) return combine_type::range_count;
    if (rb_ztj->isChecked()) return combine_type::value_count;
    return combine_type::tail_pattern;
}

// Collects the inputs of every type, whichever one is checked, as raw text. feature is the list
// row and is -1 while no row is current, which draw_chart prevents by selecting row 0 first.
combination_choice indicator_combination_page::choice() const {
    combination_choice c;
    c.type = checked_type();
    c.feature = lb_zbzhfx->currentRow();
    for (std::size_t k = 0; k < 5; ++k) c.params[k] = s(cb_zbzh_param[k]->currentText());
    c.values = s(e_ztj->text());
    return c;
}

std::string indicator_combination_page::formula() const { return combination_formula(boxes(), choice()); }

// Fits the option groups to the checked type. A field with an empty caption is unused and hidden;
// a used one gets its caption and is reset to its default, so a value typed before is lost on
// changing type.
void indicator_combination_page::type_clicked() {
    const combination_panel p = combination_panel_of(checked_type());
    gb_zbzh_tz->setVisible(p.features);
    gb_zbzh_param->setVisible(p.params);
    for (std::size_t k = 0; k < 5; ++k) {
        const bool used = !p.fields[k].first.empty();
        l_zbzh_param[k]->setVisible(used);
        cb_zbzh_param[k]->setVisible(used);
        if (!used) continue;
        l_zbzh_param[k]->setText(q(p.fields[k].first));
        // Without the blocker each reset would start draw_chart with some fields new and others
        // still from the previous type. The single draw at the end sees them all set.
        const QSignalBlocker quiet(cb_zbzh_param[k]);
        cb_zbzh_param[k]->setCurrentText(q(p.fields[k].second));
    }
    draw_chart();
}

// Marks all boxes on every call but reports one fault at most: if the second and fourth fail, both
// are marked and the message is the second's. Unused boxes have their mark cleared, so a fault
// from an earlier type does not linger.
bool indicator_combination_page::params_read(bool tell) {
    const combination_panel p = combination_panel_of(checked_type());
    std::string fault;
    for (std::size_t k = 0; k < cb_zbzh_param.size(); ++k) {
        const std::string& caption = p.fields[k].first;
        if (caption.empty()) {
            mark_box(cb_zbzh_param[k], QString());
            continue;
        }
        const auto v = read_typed_number(caption, s(cb_zbzh_param[k]->currentText()), 0);
        mark_box(cb_zbzh_param[k], v ? QString() : q(v.error()));
        if (!v && fault.empty()) fault = v.error();
    }
    if (!fault.empty() && tell) notify(fault);
    return fault.empty();
}

// Reloads the series and rebuilds figure_ from the current controls. A formula that gives no
// series leaves an empty figure with the plain title, which is still painted, while axis_ and the
// scroll bar keep their state.
void indicator_combination_page::draw_chart() {
    if (lb_zbzhfx->currentRow() < 0) {
        // Selecting the row sends currentRowChanged, which is connected to draw_chart; blocked, it
        // cannot start a second draw inside this one.
        const QSignalBlocker quiet(lb_zbzhfx);
        lb_zbzhfx->setCurrentRow(0);
    }
    // a parameter that does not read leaves the chart of the last one that did
    if (!params_read(false)) return;
    const std::string f = formula();
    figure_ = series_figure{};
    figure_.x_min = axis_.min;
    figure_.x_max = axis_.max;
    figure_.show_line = cb_zbzhfx_zsd->isChecked();
    figure_.show_bars = cb_zbzhfx_bar->isChecked();
    figure_.title = "走势图";
    if (std::optional<combination_series> series = load_combination_series(f)) {
        figure_.values = std::move(series->values);
        figure_.amplitude = std::move(series->amplitude);
        figure_.labels = std::move(series->labels);
        figure_.title = combination_title(choice(), f);
        // The axis has to learn the new length first, since sync_bar copies the bar's range and
        // position from it and paint_chart then takes its limits.
        axis_.after_drawing(static_cast<std::int32_t>(figure_.values.size()));
        sync_bar();
    }
    paint_chart();
}

// Rewrites the box texts for the new game. Setting the text starts no draw, so the chart stays as
// it is until draw_chart is called.
void indicator_combination_page::game_changed() {
    for (QLineEdit* e : e_zbzhfx) e->setText(q(recaptioned_indicator_text(s(e->text()))));
}

void indicator_combination_page::sync_bar() {
    // setRange can move the value by itself: with the bar at 50 and a new range of 0 to 20 it goes
    // to 20 and sends valueChanged. Unblocked, that would pass 20 to axis_.scroll_to before the
    // intended position is read on the next line.
    const QSignalBlocker quiet(sb_zbzhfx_h);
    sb_zbzhfx_h->setRange(axis_.bar_min, axis_.bar_max);
    sb_zbzhfx_h->setValue(axis_.bar_position);
}

// Copies the limits afresh because scrolling and zooming change axis_ alone. The painter reads
// figure_ through this, so it shows the figure as it stands when the painter runs.
void indicator_combination_page::paint_chart() {
    figure_.x_min = axis_.min;
    figure_.x_max = axis_.max;
    chart_zbzhfx->paint_with([this](canvas& c) { return paint_series_chart(c, figure_); });
}

void indicator_combination_page::zoom_in_clicked() {
    if (!axis_.zoom_in()) return;
    sb_zbzhfx_h->setValue(axis_.bar_position);  // scrolls to the new left end
    // setValue repaints through valueChanged when the position differs; this call covers a zoom
    // that leaves the bar's position unchanged and so sends no signal.
    paint_chart();
}

// Mirrors zoom_in_clicked: when the axis refuses the step, neither the bar nor the chart is
// touched.
void indicator_combination_page::zoom_out_clicked() {
    if (!axis_.zoom_out()) return;
    sb_zbzhfx_h->setValue(axis_.bar_position);
    paint_chart();
}

// Splits the box text into name and code for the chooser and joins them again if it returns true.
// The chart is redrawn in either case.
void indicator_combination_page::box_clicked(std::size_t k) {
    auto [name, code] = split_box_text(s(e_zbzhfx[k]->text()));
    if (choose_any_indicator(code, name)) e_zbzhfx[k]->setText(q(chosen_box_text(name, code)));
    draw_chart();
}

void indicator_combination_page::ztj_clicked() {
    Tf_getchoiceextend_plus& picker = value_choice_dialog();
    picker.zb_code.clear();
    picker.e_zbmm->clear();
    picker.setWindowTitle("(取值选择)");
    picker.SetValueRange(0, 200);
    picker.cb_selfzbrc->setChecked(false);
    picker.cb_selfzbrc->hide();
    picker.b_filterzs->hide();
    const bool ok = picker.exec() == 1;
    // Both controls are shown again before the result is looked at, so that a cancelled choice
    // does not leave them hidden in the dialog.
    picker.cb_selfzbrc->show();
    picker.b_filterzs->show();
    if (!ok) return;
    e_ztj->setText(q(value_list_text(picker.ticked_values())));
    // With another type checked the new list is kept in e_ztj without a redraw, and is picked up
    // once value count is chosen.
    if (rb_ztj->isChecked()) draw_chart();
}

// Replaces the contents of every box with the clicked line's. If the line held too many codes, the
// user is told and the part that was kept is drawn.
void indicator_combination_page::style_clicked() {
    QListWidgetItem* item = lb_zbzhfx_style->currentItem();
    if (item == nullptr) return;
    const common_boxes b = boxes_of_common_line(s(item->text()));
    for (std::size_t k = 0; k < combination_box_count; ++k) e_zbzhfx[k]->setText(q(b.boxes[k]));
    if (b.cut) notify(too_many_codes_message);
    draw_chart();
}

// Refills the list after an accepted edit. The indicator boxes and the chart are left alone until
// a line is clicked.
void indicator_combination_page::set_clicked() {
    if (!edit_common_list(styles_, program_file("save/zbzhfx.txt"), window())) return;
    lb_zbzhfx_style->clear();
    for (const std::string& line : styles_) lb_zbzhfx_style->addItem(q(line));
}

void indicator_combination_page::analyse_clicked() {
    // The parameters are checked first, so a bad one is reported even when the analysis window
    // does not exist.
    if (!params_read(true) || f_zbpx == nullptr) return;
    const std::string f = formula();
    f_zbpx->e_yyzb->setText(q(f));
    f_zbpx->e_zbmm->setText(q(f).trimmed());
    f_zbpx->me_zbqzfrom->clear();
    f_zbpx->me_zbqzto->clear();
    f_zbpx->rb_yyzb->setChecked(true);
    // Setting the button checked by code sends no click, so its handler is called directly.
    // b_okClick comes last because the formula, name and cleared range must be in place before the
    // analysis starts.
    f_zbpx->rb_yyzbClick();
    f_zbpx->b_okClick();
}

void indicator_combination_page::filter_clicked() {
    if (!params_read(true) || f_zh == nullptr) return;
    const std::string f = formula();
    f_zh->addforselfzb(f, f);
}

// Cancelling changes nothing. Accepted settings are applied first and the held figure is then
// repainted, with no need to load the series again.
void indicator_combination_page::chart_set_clicked() {
    if (owned_by(chart_set_dialog(), window()).exec() != QDialog::Accepted) return;
    ApplyChartSettings();
    paint_chart();
}

}  // namespace luvaro
