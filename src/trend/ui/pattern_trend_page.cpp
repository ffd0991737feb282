/*
 * Builds the page that charts the pattern series of two or three indicators and hands its formula
 * to other windows. The indicator boxes and the checked kind are the only inputs: the formula is
 * rebuilt from them whenever it is needed, so no copy of it can go stale. A full redraw writes the
 * legend, loads the series into the figure and fits the axis and scroll bar to it. Scrolling,
 * zooming and resizing only move the axis window and repaint the figure already loaded. Nothing is
 * drawn during construction; the owner asks for the first drawing when the sheet is shown.
 */
#include "trend/ui/pattern_trend_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "analysis/ui/signal_page.h"
#include "analysis/ui/tf_zbpx.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_tables.h"
#include "combination/ui/check_lists.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/tf_zbchoose.h"
#include "combination/ui/tf_zh.h"
#include "combination/ui/value_pickers.h"
#include "controls/ui/tf_chart_set.h"
#include "data/data_globals.h"
#include "indicators/indicator_catalogue.h"
#include "indicators/indicator_patterns.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/scroll_bars.h"
#include "shell/user_config.h"
#include "trend/pattern_trend.h"
#include "trend/ui/common_combination_dialogs.h"
#include "trend/ui/page_widgets.h"

namespace luvaro {

using namespace page_widgets;

namespace {


// The pattern radios of kinds 0..21 in kind order.
constexpr std::array<const char*, 22> kind_radio_names = {
    "rb_dxjo",  "rb_zxjo",  "rb_dxzh",  "rb_zxzh",  "rb_wddxdx", "rb_wdzxdx", "rb_wddxdzx", "rb_wdzxdzx",
    "rb_dx012", "rb_zx012", "rb_dxfgz", "rb_zxfgz", "rb_dxlgc",  "rb_zxlgc",  "rb_dxyy",    "rb_zxyy",
    "rb_dxsj",  "rb_zxsj",  "rb_dxspj", "rb_zxspj", "rb_wddxlwr", "rb_wdzxlwr"};

}  // namespace

pattern_trend_page::pattern_trend_page(std::vector<std::string>& styles, QWidget* parent)
    : QWidget(parent), styles_(styles) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(2, 2, 2, 2);
    chart_zbzhxt = new signal_chart_view(this);
    chart_zbzhxt->setObjectName("chart_zbzhxt");
    chart_zbzhxt->setMinimumSize(400, 220);
    page->addWidget(chart_zbzhxt, 1);
    pm_chart_set = new QMenu(this);
    n_chart_set = pm_chart_set->addAction("图表设置");
    n_chart_set->setObjectName("n_chart_set");
    sb_zbzhxt_h = new page_scroll_bar(Qt::Horizontal, this);
    sb_zbzhxt_h->setObjectName("sb_zbzhxt_h");
    // An empty range leaves nothing to scroll until a loaded series sets the real one.
    sb_zbzhxt_h->setRange(0, 0);
    page->addWidget(sb_zbzhxt_h);

    // Under the chart: the indicators beside the patterns, then the common
    // combinations, the legend and the buttons in two rows; so the page is no
    // wider than the least window.
    auto* bottom = new QHBoxLayout;
    page->addLayout(bottom);
    auto* left = new QGroupBox("指标组合", this);
    auto* ll = new QGridLayout(left);
    ll->setVerticalSpacing(2);
    rb_zbzhxt_2 = new QRadioButton("两个指标组合", left);
    rb_zbzhxt_2->setObjectName("rb_zbzhxt_2");
    rb_zbzhxt_3 = new QRadioButton("三个指标组合", left);
    rb_zbzhxt_3->setObjectName("rb_zbzhxt_3");
    // The start state must agree with the widgets: three indicators means the third box and the
    // further kinds are both enabled, as three_clicked leaves them.
    rb_zbzhxt_3->setChecked(true);
    ll->addWidget(rb_zbzhxt_2, 0, 0);
    ll->addWidget(rb_zbzhxt_3, 0, 1);
    const combination_boxes start = default_combination_boxes();
    for (std::size_t k = 0; k < 3; ++k) {
        auto* e = new QLineEdit(q(start[k]), left);
        e->setObjectName(QString("e_zbzhxt_zb%1").arg(k + 1));
        e->setReadOnly(true);
        e->setCursor(Qt::PointingHandCursor);
        // A read-only edit has no clicked signal, so the page filters its mouse events and opens
        // the indicator picker itself.
        e->installEventFilter(this);
        e_zbzhxt_zb[k] = e;
        ll->addWidget(e, static_cast<int>(k) + 1, 0, 1, 2);
    }
    b_zbzhxt_refresh = button("b_zbzhxt_refresh", "刷新", left);
    ll->addWidget(b_zbzhxt_refresh, 4, 0);
    bottom->addWidget(left, 2);

    // a row of two kinds: 单选 and 组选 of one, then of the next
    auto* kinds = new QGroupBox("组合形态", this);
    auto* kl = new QGridLayout(kinds);
    kl->setVerticalSpacing(2);
    const std::span<const std::string_view> captions = pattern_type_captions();
    // Four radios to a row, the index being the kind: kind 21 lands in row 5, column 1. That
    // leaves columns 2 and 3 of row 5 free for the radio and combo of the further kinds, which is
    // where 22 / 4 = 5 puts them below.
    for (std::size_t k = 0; k < kind_radios.size(); ++k) {
        auto* rb = new QRadioButton(q(std::string(captions[k])), kinds);
        rb->setObjectName(kind_radio_names[k]);
        kl->addWidget(rb, static_cast<int>(k / 4), static_cast<int>(k % 4));
        connect(rb, &QRadioButton::clicked, this, [this] { draw(); });
        kind_radios[k] = rb;
    }
    // setChecked emits toggled but not clicked, so this preselection does not run draw() while
    // later widgets are still null.
    kind_radios[0]->setChecked(true);
    rb_morezhzb = new QRadioButton("更多组合指标", kinds);
    rb_morezhzb->setObjectName("rb_morezhzb");
    cb_morezhzb = new QComboBox(kinds);
    cb_morezhzb->setObjectName("cb_morezhzb");
    offer_more_kinds();
    cb_morezhzb->setEnabled(false);
    const int last = static_cast<int>(kind_radios.size() / 4);
    kl->addWidget(rb_morezhzb, last, 2);
    kl->addWidget(cb_morezhzb, last, 3);
    bottom->addWidget(kinds, 3);

    auto* under = new QHBoxLayout;
    page->addLayout(under);
    auto* common = new QGroupBox("常用指标组合", this);
    auto* cl = new QHBoxLayout(common);
    cb_zbzhxt_style = new QComboBox(common);
    cb_zbzhxt_style->setObjectName("cb_zbzhxt_style");
    cb_zbzhxt_style->setMinimumWidth(160);
    b_zbzhxt_set = button("b_zbzhxt_set", "设置", common);
    cl->addWidget(cb_zbzhxt_style, 1);
    cl->addWidget(b_zbzhxt_set);
    under->addWidget(common, 2);
    under->setAlignment(common, Qt::AlignTop);
    m_zbzhxt = new QPlainTextEdit(this);
    m_zbzhxt->setObjectName("m_zbzhxt");
    m_zbzhxt->setReadOnly(true);
    m_zbzhxt->setMaximumHeight(120);
    under->addWidget(m_zbzhxt, 3);
    auto* buttons = new QGridLayout;
    cb_zbzhxt_zsd = new QCheckBox("走势图", this);
    cb_zbzhxt_zsd->setObjectName("cb_zbzhxt_zsd");
    cb_zbzhxt_zsd->setChecked(true);
    cb_zbzhxt_bar = new QCheckBox("振幅条形图", this);
    cb_zbzhxt_bar->setObjectName("cb_zbzhxt_bar");
    bb_zbzhxt_larger = button("bb_zbzhxt_larger", "放大", this);
    bb_zbzhxt_smaller = button("bb_zbzhxt_smaller", "缩小", this);
    b_zbzhxt_zbpx = button("b_zbzhxt_zbpx", "指标剖析", this);
    b_zbzhxt_filterset = button("b_zbzhxt_filterset", "过滤设置", this);
    int at = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{cb_zbzhxt_zsd, cb_zbzhxt_bar, bb_zbzhxt_larger, bb_zbzhxt_smaller,
                                                       b_zbzhxt_zbpx, b_zbzhxt_filterset}) {
        buttons->addWidget(w, at / 3, at % 3);
        ++at;
    }
    under->addLayout(buttons);
    under->setAlignment(buttons, Qt::AlignTop);
    refill_styles();

    connect(rb_zbzhxt_2, &QRadioButton::clicked, this, [this] { two_clicked(); });
    connect(rb_zbzhxt_3, &QRadioButton::clicked, this, [this] { three_clicked(); });
    // This radio shares its parent with the 22 kind radios, so Qt keeps them mutually exclusive.
    // The kind radios do not touch the combo's enabled state; it is set here and in the two
    // handlers for the indicator count.
    connect(rb_morezhzb, &QRadioButton::clicked, this, [this] {
        cb_morezhzb->setEnabled(rb_morezhzb->isChecked());
        draw();
    });
    connect(cb_morezhzb, &QComboBox::currentIndexChanged, this, [this] { draw(); });
    connect(b_zbzhxt_refresh, &QPushButton::clicked, this, [this] { draw(); });
    connect(cb_zbzhxt_zsd, &QCheckBox::clicked, this, [this] { draw(); });
    connect(cb_zbzhxt_bar, &QCheckBox::clicked, this, [this] { draw(); });
    // activated fires only on a user's choice, even of the line already current, so refilling the
    // combo never overwrites the indicator boxes.
    connect(cb_zbzhxt_style, &QComboBox::activated, this, [this] { style_changed(); });
    connect(b_zbzhxt_set, &QPushButton::clicked, this, [this] { set_clicked(); });
    connect(b_zbzhxt_zbpx, &QPushButton::clicked, this, [this] { analyse_clicked(); });
    connect(b_zbzhxt_filterset, &QPushButton::clicked, this, [this] { filter_clicked(); });
    connect(bb_zbzhxt_larger, &QPushButton::clicked, this, [this] { zoom_in_clicked(); });
    connect(bb_zbzhxt_smaller, &QPushButton::clicked, this, [this] { zoom_out_clicked(); });
    // Moving the bar only shifts the axis window; the series is not loaded again.
    connect(sb_zbzhxt_h, &QScrollBar::valueChanged, this, [this](int p) {
        axis_.scroll_to(p);
        paint_chart();
    });
    connect(n_chart_set, &QAction::triggered, this, [this] {
        if (owned_by(chart_set_dialog(), window()).exec() != QDialog::Accepted) return;
        ApplyChartSettings();
        paint_chart();
    });
    connect(chart_zbzhxt, &signal_chart_view::context_menu_requested, this, [this](QPoint at) { pm_chart_set->popup(at); });
    connect(chart_zbzhxt, &signal_chart_view::resized, this, [this] { paint_chart(); });
}

pattern_trend_page::~pattern_trend_page() = default;

bool pattern_trend_page::eventFilter(QObject* watched, QEvent* event) {
    // Acts on the release of the left button and swallows it once handled. The enabled test keeps
    // the third box inert while two indicators are chosen, since a filter sees events of a
    // disabled widget too.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        for (std::size_t k = 0; k < e_zbzhxt_zb.size(); ++k)
            if (watched == e_zbzhxt_zb[k] && e_zbzhxt_zb[k]->isEnabled()) {
                edit_clicked(k);
                return true;
            }
    return QWidget::eventFilter(watched, event);
}

void pattern_trend_page::refill_styles() {
    const QSignalBlocker quiet(cb_zbzhxt_style);
    cb_zbzhxt_style->clear();
    for (const std::string& line : styles_) cb_zbzhxt_style->addItem(q(line));
    if (cb_zbzhxt_style->count() > 0) cb_zbzhxt_style->setCurrentIndex(0);
}

// Each item carries its kind as data because the index does not give it once a kind is skipped: if
// 22 is not offered, index 0 holds 23. The choice is read before clear() loses it. Signals are
// blocked, so a refill does not redraw; the caller decides when to.
void pattern_trend_page::offer_more_kinds() {
    const std::span<const std::string_view> captions = pattern_type_captions();
    const QSignalBlocker quiet(cb_morezhzb);
    const QVariant chosen = cb_morezhzb->currentData();
    cb_morezhzb->clear();
    for (std::int32_t k = first_more_kind; k < pattern_kind_count; ++k)
        if (pattern_kind_offered(k, main_max)) cb_morezhzb->addItem(q(std::string(captions[static_cast<std::size_t>(k)])), k);
    // a kind the game does not offer gives way to the first
    cb_morezhzb->setCurrentIndex(std::max(cb_morezhzb->findData(chosen), 0));
}

// Only the texts and the combo change here; the chart keeps its old figure until the next draw().
// Each changed text also reaches the twin edit of the pattern table page through textChanged.
void pattern_trend_page::game_changed() {
    for (QLineEdit* e : e_zbzhxt_zb) e->setText(q(recaptioned_indicator_text(s(e->text()))));
    offer_more_kinds();
}

std::int32_t pattern_trend_page::kind() const {
    // An empty combo has index -1 and no data, so the first further kind stands in for it.
    if (rb_morezhzb->isChecked()) return cb_morezhzb->currentIndex() < 0 ? first_more_kind : cb_morezhzb->currentData().toInt();
    for (std::size_t k = 0; k < kind_radios.size(); ++k)
        if (kind_radios[k]->isChecked()) return static_cast<std::int32_t>(k);
    return 0;
}

std::string pattern_trend_page::formula() const {
    std::vector<std::string> codes;
    // With two indicators the third box keeps its text but is left out of the formula.
    for (std::int32_t k = 0; k < indicator_count(); ++k) codes.push_back(box_code(s(e_zbzhxt_zb[static_cast<std::size_t>(k)]->text())));
    return pattern_formula(codes, kind());
}

void pattern_trend_page::draw() {
    const std::vector<std::string> names = pattern_value_names(kind(), indicator_count());
    m_zbzhxt->setPlainText(q(pattern_legend(names)));
    QTextCursor start = m_zbzhxt->textCursor();
    start.setPosition(0);
    m_zbzhxt->setTextCursor(start);

    const std::string f = formula();
    // Starting from a fresh figure means a formula whose series fails to load shows an empty chart
    // under the plain title, not the previous series. The axis and the bar then stay as they were.
    figure_ = series_figure{};
    figure_.background = rgb(206, 206, 255);
    figure_.show_line = cb_zbzhxt_zsd->isChecked();
    figure_.show_bars = cb_zbzhxt_bar->isChecked();
    figure_.title = "走势图";
    if (std::optional<combination_series> series = load_combination_series(f)) {
        figure_.values = std::move(series->values);
        figure_.amplitude = std::move(series->amplitude);
        figure_.labels = std::move(series->labels);
        figure_.title = pattern_title(f);
        axis_.after_drawing(static_cast<std::int32_t>(figure_.values.size()));
        // Without the blocker setRange could clamp the old value and emit valueChanged, which
        // would scroll the axis to a stale position before setValue puts the right one.
        const QSignalBlocker quiet(sb_zbzhxt_h);
        sb_zbzhxt_h->setRange(axis_.bar_min, axis_.bar_max);
        sb_zbzhxt_h->setValue(axis_.bar_position);
    }
    paint_chart();
}

// The axis owns the visible window and the figure only receives a copy, so every change of the
// axis has to end here to be seen.
void pattern_trend_page::paint_chart() {
    figure_.x_min = axis_.min;
    figure_.x_max = axis_.max;
    chart_zbzhxt->paint_with([this](canvas& c) { return paint_series_chart(c, figure_); });
}

void pattern_trend_page::two_clicked() {
    e_zbzhxt_zb[2]->setEnabled(false);
    // The further kinds are not available with two indicators, so the choice falls back to kind 0.
    // It is not restored on going back to three.
    if (rb_morezhzb->isChecked()) kind_radios[0]->setChecked(true);
    rb_morezhzb->setEnabled(false);
    cb_morezhzb->setEnabled(false);
    draw();
}

void pattern_trend_page::three_clicked() {
    e_zbzhxt_zb[2]->setEnabled(true);
    rb_morezhzb->setEnabled(true);
    cb_morezhzb->setEnabled(rb_morezhzb->isChecked());
    draw();
}

void pattern_trend_page::edit_clicked(std::size_t k) {
    auto [name, code] = split_box_text(s(e_zbzhxt_zb[k]->text()));
    if (choose_any_indicator(code, name)) e_zbzhxt_zb[k]->setText(q(chosen_box_text(name, code)));
    // Runs whether or not the picker was confirmed, so a cancelled choice just redraws the same
    // formula.
    draw();
}

void pattern_trend_page::style_changed() {
    const common_boxes b = boxes_of_common_line(s(cb_zbzhxt_style->currentText()));
    // All three boxes are filled even with two indicators chosen; the third then waits unread
    // until three are chosen.
    for (std::size_t k = 0; k < 3; ++k) e_zbzhxt_zb[k]->setText(q(b.boxes[k]));
    if (b.cut) notify(too_many_codes_message);
    draw();
}

void pattern_trend_page::set_clicked() {
    if (!edit_common_list(styles_, program_file("save/zbzhxt.txt"), window())) return;
    // The list is shared with the pattern table page. The callback lets the owner refill both
    // combos; refilling only this one would leave the other showing the old lines.
    if (styles_changed)
        styles_changed();
    else
        refill_styles();
}

void pattern_trend_page::zoom_in_clicked() {
    if (!axis_.zoom_in()) return;
    sb_zbzhxt_h->setValue(axis_.bar_position);
    // setValue emits nothing when the position is unchanged by the zoom, so the repaint cannot be
    // left to the scroll handler.
    paint_chart();
}

void pattern_trend_page::zoom_out_clicked() {
    if (!axis_.zoom_out()) return;
    sb_zbzhxt_h->setValue(axis_.bar_position);
    paint_chart();
}

void pattern_trend_page::analyse_clicked() {
    if (f_zbpx == nullptr) return;
    const std::string f = formula();
    // The fields must be filled before the two handlers at the end run. The radio's handler is
    // called by hand because setChecked emits no clicked.
    f_zbpx->e_yyzb->setText(q(f));
    f_zbpx->e_zbmm->setText(q(f).trimmed());
    f_zbpx->me_zbqzfrom->clear();
    f_zbpx->me_zbqzto->clear();
    f_zbpx->rb_yyzb->setChecked(true);
    f_zbpx->rb_yyzbClick();
    f_zbpx->b_okClick();
}

void pattern_trend_page::filter_clicked() { export_pattern_condition(formula(), kind(), indicator_count()); }

void export_pattern_condition(const std::string& f, std::int32_t kind, std::int32_t indicators) {
    if (f_zbpxz != nullptr && f_zbpxz->isVisible()) f_zbpxz->close();
    // Further kinds go to the builder with the formula as both arguments, and without its window
    // nothing happens. The value list below is for kinds 0 to 21 only.
    if (kind >= first_more_kind) {
        if (f_zh != nullptr) f_zh->addforselfzb(f, f);
        return;
    }
    // a box set to the extra number makes a formula the red filter cannot judge
    if (!formula_code_accepted_told(condition_list::main_formulas, f, f)) return;
    Tf_xtqz& picker = xtqz_dialog();
    QStringList items;
    const std::vector<std::string> names = pattern_value_names(kind, indicators);
    // Row n is built from value n, so the ticked row numbers further down are the pattern values
    // themselves. Sorting or filtering these items would break that.
    for (std::size_t n = 0; n < names.size(); ++n) items << q(pattern_value_item(static_cast<std::int32_t>(n), names[n]));
    picker.fill(items);
    picker.zb_code = f;
    picker.e_zbmm->setText(q(f));
    // 1 is QDialog::Accepted; any other result adds no condition. The ticks, the tolerance box and
    // the name, which starts as the formula, are read only after this.
    if (picker.exec() != 1) return;
    std::vector<std::int32_t> values;
    for (int row : ticked_rows(picker.cb_xtqz)) values.push_back(row);
    const bool tolerant = picker.cb_xtqz_rc->isChecked();
    const std::string name = s(picker.e_zbmm->text());
    take_formula_condition(condition_list::main_formulas, {name, f, tolerant, values});
}

}  // namespace luvaro
