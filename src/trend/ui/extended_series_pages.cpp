/*
 * Charts the series of an indicator formula that the user puts together from options, on two pages
 * with different options. The common base owns the chart, scroll bar, zoom and commands, while
 * each page builds its option box, hands it to set_options and supplies formula(). A changed
 * option leads through draw() to draw_chart(), which checks the typed boxes, loads the formula's
 * series into figure_ and paints. Scrolling, zooming and resizing repaint the kept figure with a
 * new section of the axis. Analysis and filter take the same formula, so they work on what the
 * options describe.
 */
#include "trend/ui/extended_series_pages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <limits>

#include "analysis/ui/signal_page.h"
#include "analysis/ui/tf_zbpx.h"
#include "combination/ui/tf_zbchoose.h"
#include "combination/ui/tf_zh.h"
#include "controls/ui/tf_chart_set.h"
#include "data/data_globals.h"
#include "platform/notifier.h"
#include "platform/typed_number.h"
#include "platform/program_folder.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/scroll_bars.h"
#include "platform/ui/text_box_width.h"
#include "platform/ui/typed_box.h"
#include "shell/user_config.h"
#include "trend/ui/chart_editor_dialogs.h"
#include "trend/ui/page_widgets.h"
#include "trend/ui/tf_selectwh.h"

namespace luvaro {

using namespace page_widgets;

// ---------------------------------------------------------------- param_up_down

param_up_down::param_up_down(const char* name, QLineEdit* edit, int low, int high, QWidget* parent)
    : QWidget(parent), edit_(edit), low_(low), high_(high) {
    setObjectName(name);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setFixedSize(16, 11);
        // Holding a button down repeats clicked, and so step, until it is released.
        b->setAutoRepeat(true);
        l->addWidget(b);
    }
    connect(up, &QToolButton::clicked, this, [this] { step(1); });
    connect(down, &QToolButton::clicked, this, [this] { step(-1); });
}

// Text that is no number, an empty box included, becomes the lowest value whichever arrow was
// pressed. setText emits no textEdited, so the handler from watch_param stays silent and stepped
// is what makes the page redraw.
void param_up_down::step(int by) {
    bool number = false;
    int v = edit_->text().trimmed().toInt(&number);
    v = number ? std::clamp(v + by, low_, high_) : low_;
    edit_->setText(QString::number(v));
    emit stepped();
}

namespace {

QLineEdit* param_edit(const char* name, const char* text, QWidget* parent) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    // room for four digits and the frame, no more: the page's rows of boxes
    // fit the least window
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 10);
    return e;
}

QComboBox* kind_combo(const char* name, QWidget* parent) {
    auto* cb = new QComboBox(parent);
    cb->setObjectName(name);
    // typed text counts too: anything but 求奖号个数 sums
    cb->setEditable(true);
    cb->addItems({kind_count, kind_sum});
    cb->setCurrentIndex(0);
    declare_text_box(cb, "统计方式：求奖号个数，其余求和");
    return cb;
}

QComboBox* list_combo(const char* name, const QStringList& items, QWidget* parent) {
    auto* cb = new QComboBox(parent);
    cb->setObjectName(name);
    cb->addItems(items);
    cb->setCurrentIndex(0);
    return cb;
}

}  // namespace

// ---------------------------------------------------------------- the chart half

extended_series_page::extended_series_page(const char* name, colour_t background, QWidget* parent)
    : QWidget(parent), background_(background) {
    // Puts the page's name between prefix and suffix: "sb_", "extend" and "_h" give "sb_extend_h".
    // Both pages thus get distinct object names from the same code.
    const auto named = [name](const char* prefix, const char* suffix = "") {
        return QString("%1%2%3").arg(prefix, name, suffix);
    };
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(2, 2, 2, 2);
    chart = new signal_chart_view(this);
    chart->setObjectName(QString(name) == "extend" ? "Chart_extend" : "Chart_extend2");
    // short enough that the page with its options fits the least window in every skin
    chart->setMinimumSize(400, 190);
    page->addWidget(chart, 1);
    pm_chart_set = new QMenu(this);
    n_chart_set = pm_chart_set->addAction("图表设置");
    n_chart_set->setObjectName("n_chart_set");
    sb_h = new page_scroll_bar(Qt::Horizontal, this);
    sb_h->setObjectName(named("sb_", "_h"));
    sb_h->setRange(0, 0);
    page->addWidget(sb_h);

    // The two check boxes and four buttons get no place in the layout here; set_options puts them
    // in a row below the page's options.
    cb_zsd = new QCheckBox("走势图", this);
    cb_zsd->setObjectName(named("cb_", "_zsd"));
    cb_zsd->setChecked(true);
    cb_bar = new QCheckBox("振幅条形图", this);
    cb_bar->setObjectName(named("cb_", "_bar"));
    const std::string larger = s(named("bb_", "_larger"));
    const std::string smaller = s(named("bb_", "_smaller"));
    const std::string zbpx = s(named("b_", "_zbpx"));
    const std::string tofilter = s(named("b_", "_tofilter"));
    bb_larger = button(larger.c_str(), "放大", this);
    bb_smaller = button(smaller.c_str(), "缩小", this);
    b_zbpx = button(zbpx.c_str(), "指标剖析", this);
    b_tofilter = button(tofilter.c_str(), "转至过滤", this);

    connect(cb_zsd, &QCheckBox::clicked, this, [this] { draw(); });
    connect(cb_bar, &QCheckBox::clicked, this, [this] { draw(); });
    connect(bb_larger, &QPushButton::clicked, this, [this] { zoom_in_clicked(); });
    connect(bb_smaller, &QPushButton::clicked, this, [this] { zoom_out_clicked(); });
    connect(b_zbpx, &QPushButton::clicked, this, [this] { analyse_clicked(); });
    connect(b_tofilter, &QPushButton::clicked, this, [this] { filter_clicked(); });
    // Scrolling moves the visible section of the axis and paints the values already loaded; the
    // formula is not evaluated again.
    connect(sb_h, &QScrollBar::valueChanged, this, [this](int p) {
        axis_.scroll_to(p);
        paint_chart();
    });
    connect(n_chart_set, &QAction::triggered, this, [this] {
        if (owned_by(chart_set_dialog(), window()).exec() != QDialog::Accepted) return;
        ApplyChartSettings();
        paint_chart();
    });
    connect(chart, &signal_chart_view::context_menu_requested, this, [this](QPoint at) { pm_chart_set->popup(at); });
    connect(chart, &signal_chart_view::resized, this, [this] { paint_chart(); });
}

extended_series_page::~extended_series_page() = default;

// Each page calls this at the end of building its options. The cast holds because the base
// constructor installed a QVBoxLayout; the order of the calls gives chart, bar, options and
// commands from top to bottom.
void extended_series_page::set_options(QWidget* options) {
    auto* page = static_cast<QVBoxLayout*>(layout());
    page->addWidget(options);
    auto* row = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cb_zsd, cb_bar, bb_larger, bb_smaller, b_zbpx, b_tofilter})
        row->addWidget(w);
    row->addStretch();
    page->addLayout(row);
}

// The plain case. The second page has its own draw, which fits its widgets to the game and the
// checked option before it calls draw_chart.
void extended_series_page::draw() { draw_chart(); }

// Registers a typed box with its limits, the caption used in messages and a test for whether the
// chosen option uses it. Only typing by the user triggers the redraw; code that sets the text has
// to call draw itself.
void extended_series_page::watch_param(QLineEdit* edit, std::string caption, int low, int high,
                                       std::function<bool()> in_use) {
    declare_number_box(edit, low, high);
    params_.push_back({edit, std::move(caption), low, high, std::move(in_use)});
    connect(edit, &QLineEdit::textEdited, this, [this] {
        if (params_read(false)) draw();
    });
}

// Checks all boxes and marks or unmarks each one, but only a box in use can make the result false.
// With the zone option chosen, a bad remainder is marked and the chart is still drawn. The first
// fault in use is the one told, and only when tell is true, so that typing brings up no messages.
bool extended_series_page::params_read(bool tell) {
    std::string fault;
    for (const param_box& b : params_) {
        const auto v = read_typed_number(b.caption, b.edit->text().toStdString(), b.low, b.high);
        mark_box(b.edit, v ? QString() : q(v.error()));
        if (!v && fault.empty() && b.in_use()) fault = v.error();
    }
    if (!fault.empty() && tell) notify(fault);
    return fault.empty();
}

void extended_series_page::draw_chart() {
    // a box that does not read leaves the chart of the last one that did
    if (!params_read(false)) return;
    const std::string f = formula();
    // Starting from a fresh figure means a formula without a series paints an empty chart under
    // the general title, not the values of the previous formula.
    figure_ = series_figure{};
    figure_.background = background_;
    figure_.show_line = cb_zsd->isChecked();
    figure_.show_bars = cb_bar->isChecked();
    figure_.title = "走势图";
    if (std::optional<combination_series> series = load_combination_series(f)) {
        figure_.values = std::move(series->values);
        figure_.amplitude = std::move(series->amplitude);
        figure_.labels = std::move(series->labels);
        figure_.title = extend_title(f);
        // The axis works out its section and the bar's limits from the number of values, so it
        // must run before they are copied to the scroll bar.
        axis_.after_drawing(static_cast<std::int32_t>(figure_.values.size()));
        // Unblocked, a shrinking range would clamp the old position and send it to
        // axis_.scroll_to, moving the section that was just set, and would paint before the end of
        // this method.
        const QSignalBlocker quiet(sb_h);
        sb_h->setRange(axis_.bar_min, axis_.bar_max);
        sb_h->setValue(axis_.bar_position);
    }
    paint_chart();
}

// The one place where the axis limits enter the figure; whoever changes axis_ calls this
// afterwards to make the change visible.
void extended_series_page::paint_chart() {
    figure_.x_min = axis_.min;
    figure_.x_max = axis_.max;
    chart->paint_with([this](canvas& c) { return paint_series_chart(c, figure_); });
}

void extended_series_page::zoom_in_clicked() {
    // False means the axis did not change, so there is nothing to paint.
    if (!axis_.zoom_in()) return;
    // A new bar position already paints through the scroll handler. The call below is needed for a
    // zoom that leaves the position as it was, when the bar emits nothing.
    sb_h->setValue(axis_.bar_position);
    paint_chart();
}

void extended_series_page::zoom_out_clicked() {
    if (!axis_.zoom_out()) return;
    sb_h->setValue(axis_.bar_position);
    paint_chart();
}

void extended_series_page::analyse_clicked() {
    // The boxes are checked first, so a fault is told even when there is no analysis window.
    if (!params_read(true) || f_zbpx == nullptr) return;
    const QString f = q(formula());
    f_zbpx->e_yyzb->setText(f);
    f_zbpx->e_zbmm->setText(f);
    // The limits left from an earlier analysis are emptied, since they belong to another formula.
    f_zbpx->me_zbqzfrom->clear();
    f_zbpx->me_zbqzto->clear();
    f_zbpx->rb_yyzb->setChecked(true);
    // setChecked emits no clicked, so the handler is called by hand, and before b_okClick, which
    // starts from the state it leaves.
    f_zbpx->rb_yyzbClick();
    f_zbpx->b_okClick();
}

void extended_series_page::filter_clicked() {
    // A command given by the user reports the fault in words, unlike the redraw while typing,
    // which just marks the box.
    if (!params_read(true)) return;
    const std::string f = formula();
    if (f_zh != nullptr) f_zh->addforselfzb(f, f);
}

// ---------------------------------------------------------------- 扩展系列一

namespace {

// A parameter of an option: its edit's name, default text and lowest value.
struct param_field {
    const char* name;
    const char* text;
    // The lower limit both for typed text and for the arrows. It is 1 where zero makes no sense,
    // as for a divisor or a number of zones.
    int low;
    const char* caption;  // what the message calls it
};

struct option_row {
    const char* radio;
    const char* caption;
    const char* kind;  // the kind combo, or null
    // 0: the left column (a kind or a range of counts), 1: the right one
    int column;
    // labels around the edits: before edit 0, between 0 and 1, .., after the last
    std::array<const char*, 4> labels;
    // Three at most, because labels has four places: one before each edit and one after the last.
    std::vector<param_field> params;
};

// The table from which the first page is built. A row's index is cast to extend1_option, so the
// rows must stand in the order of that enumeration; moving one would make its radio button produce
// another option's formula.
const std::array<option_row, extend1_option_count>& extend1_option_rows() {
    static const std::array<option_row, extend1_option_count> rows = {{
        {"rb_c_lwr", "次数相关：", nullptr, 0, {"期数", "", "<=出现次数<=", ""},
         {{"cb_c_lwr_1", "5", 0, "次数相关的期数"}, {"cb_c_lwr_2", "0", 0, "次数相关的出现次数下限"}, {"cb_c_lwr_3", "2", 0, "次数相关的出现次数上限"}}},
        {"rb_c_same", "类似性相关：", nullptr, 1, {"期数", "相同个数", "", ""},
         {{"cb_c_same_1", "10", 1, "类似性相关的期数"}, {"cb_c_same_2", "2", 0, "类似性相关的相同个数"}}},
        {"rb_c_ylz", "遗漏值相关：", "cb_c_ylz_3", 0, {"", "<=遗漏值<=", "", ""}, {{"cb_c_ylz_1", "1", 0, "遗漏值下限"}, {"cb_c_ylz_2", "1", 0, "遗漏值上限"}}},
        {"rb_c_gqch", "隔期出号相关：", "cb_c_gqch_3", 0, {"", "<=所隔期数<=", "", ""},
         {{"cb_c_gqch_1", "1", 0, "所隔期数下限"}, {"cb_c_gqch_2", "1", 0, "所隔期数上限"}}},
        {"rb_c_fq", "分区相关：", "cb_c_fq_style", 0, {"分区数", "第", "分区", ""}, {{"cb_c_fq_1", "4", 1, "分区数"}, {"cb_c_fq_2", "1", 1, "第几分区"}}},
        {"rb_c_ys", "余数相关：", "cb_c_ys_style", 0, {"除", "余", "", ""}, {{"cb_c_ys_1", "6", 1, "除数"}, {"cb_c_ys_2", "0", 0, "余数"}}},
        {"rb_c_cz", "差值相关：", nullptr, 1, {"", "", "", ""}, {{"cb_c_cz", "2", 0, "差值"}}},
        {"rb_c_hz", "和值相关：", nullptr, 1, {"", "", "", ""}, {{"cb_c_hz", "9", 0, "和值"}}},
        {"rb_c_xw_cz", "与上期差值相关：", nullptr, 1, {"", "", "", ""}, {{"cb_c_xw_cz", "2", 0, "与上期的差值"}}},
        {"rb_c_xw_hz", "与上期和值相关：", nullptr, 1, {"", "", "", ""}, {{"cb_c_xw_hz", "9", 0, "与上期的和值"}}},
    }};
    return rows;
}

}  // namespace

extended_series_one::extended_series_one(QWidget* parent) : extended_series_page("extend", rgb(255, 176, 216), parent) {
    auto* options = new QGroupBox("扩展系列一", this);
    // Two columns, each in the options' order: side by side the rows of both
    // fit the least window, and a wide screen spreads them.
    auto* sides = new QHBoxLayout(options);
    const QMargins around = sides->contentsMargins();
    sides->setContentsMargins(4, around.top(), 4, around.bottom());
    std::array<QGridLayout*, 2> columns{};
    for (QGridLayout*& grid : columns) {
        grid = new QGridLayout;
        grid->setVerticalSpacing(2);
        // The second column, with the edits, takes the spare width, so the radio captions keep
        // their natural size.
        grid->setColumnStretch(1, 1);
        sides->addLayout(grid, 1);
    }
    // The next free row of each column. The first option goes to the left at row 0, the second to
    // the right at row 0, the third to the left at row 1.
    std::array<int, 2> rows_used{};
    const auto& rows = extend1_option_rows();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const option_row& entry = rows[k];
        QGridLayout* grid = columns[static_cast<std::size_t>(entry.column)];
        const int row = rows_used[static_cast<std::size_t>(entry.column)]++;
        // All radio buttons have options as parent, not their column or cell, which makes them
        // exclude each other across both columns.
        auto* rb = new QRadioButton(entry.caption, options);
        rb->setObjectName(entry.radio);
        connect(rb, &QRadioButton::clicked, this, [this] { draw(); });
        radios[k] = rb;
        grid->addWidget(rb, row, 0);
        auto* cell = new QWidget(options);
        auto* line = new QHBoxLayout(cell);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(2);
        if (entry.kind != nullptr) {
            QComboBox* cb = kind_combo(entry.kind, cell);
            // The text is watched and not the index, because the combo is editable and typed text
            // changes the formula as well.
            connect(cb, &QComboBox::currentTextChanged, this, [this] { draw(); });
            // Options without a kind combo leave this entry null, which formula() tests for.
            kinds[k] = cb;
            line->addWidget(cb);
        }
        // Runs one step past the last edit, so that a label behind it can be placed, and leaves
        // before a parameter is read there. For the first row this gives a label, 5, 0, a label
        // and 2; the empty labels are skipped.
        for (std::size_t p = 0; p <= entry.params.size(); ++p) {
            if (entry.labels[p][0] != '\0') line->addWidget(new QLabel(entry.labels[p], cell));
            if (p == entry.params.size()) break;
            QLineEdit* e = param_edit(entry.params[p].name, entry.params[p].text, cell);
            // Typing is limited by the 32-bit range while the arrows below stop at 100. A typed
            // 250 is therefore accepted, and the next press of either arrow brings it to 100.
            watch_param(e, entry.params[p].caption, entry.params[p].low, std::numeric_limits<std::int32_t>::max(),
                        [this, k] { return option() == static_cast<extend1_option>(k); });
            params[k][p] = e;
            line->addWidget(e);
            const std::string ud = std::string("ud_") + entry.params[p].name;
            auto* arrows = new param_up_down(ud.c_str(), e, entry.params[p].low, 100, cell);
            connect(arrows, &param_up_down::stepped, this, [this] { draw(); });
            line->addWidget(arrows);
        }
        line->addStretch();
        grid->addWidget(cell, row, 1);
    }
    // Checked in code, so no clicked is emitted and nothing is drawn during construction.
    radios[static_cast<std::size_t>(extend1_option::zone)]->setChecked(true);
    set_options(options);
}

// Relies on radios having the same order as the enumeration. The zone option also answers for the
// case that no button is checked.
extend1_option extended_series_one::option() const {
    for (std::size_t k = 0; k < radios.size(); ++k)
        if (radios[k]->isChecked()) return static_cast<extend1_option>(k);
    return extend1_option::zone;
}

// Collects the texts of the checked option as they are typed. It checks nothing itself:
// draw_chart, analyse_clicked and filter_clicked call params_read first. Unused places of kind and
// params keep their defaults.
std::string extended_series_one::formula() const {
    const std::size_t k = static_cast<std::size_t>(option());
    extend1_choice c;
    c.option = option();
    if (kinds[k] != nullptr) c.kind = s(kinds[k]->currentText());
    for (std::size_t p = 0; p < c.params.size(); ++p)
        if (params[k][p] != nullptr) c.params[p] = s(params[k][p]->text());
    return extend1_formula(c);
}

// ---------------------------------------------------------------- 扩展系列二

extended_series_two::extended_series_two(QWidget* parent) : extended_series_page("extend2", rgb(255, 214, 172), parent) {
    auto* options = new QGroupBox("扩展系列二", this);
    auto* grid = new QGridLayout(options);
    grid->setVerticalSpacing(2);
    // Makes an empty line for one option: the widget goes into the grid, and its layout takes the
    // controls.
    const auto cell = [options] {
        auto* w = new QWidget(options);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(3);
        return std::pair{w, l};
    };
    const auto redraw = [this] { draw(); };

    rb_c_twyc = new QRadioButton("同位遗传相关：", options);
    rb_c_twyc->setObjectName("rb_c_twyc");
    rb_c_twyc->setChecked(true);
    {
        auto [w, l] = cell();
        // Unlike the kind combos of the first page this one is not editable, and choice() passes
        // its index on, so the order of the items carries the meaning.
        cb_c_twyc_3 = list_combo("cb_c_twyc_3", {kind_count, kind_sum}, w);
        cb_c_twyc_1 = list_combo("cb_c_twyc_1",
                                 {"同位奇偶遗传", "同位质合遗传", "同位012路遗传", "同位尾数大小遗传", "同位尾数大中小遗传"}, w);
        cb_c_twyc_2 = param_edit("cb_c_twyc_2", "0", w);
        ud_twyc = new param_up_down("ud_twyc", cb_c_twyc_2, 0, 100, w);
        l->addWidget(cb_c_twyc_3);
        l->addWidget(new QLabel("类型", w));
        l->addWidget(cb_c_twyc_1);
        l->addWidget(new QLabel("所隔期数", w));
        l->addWidget(cb_c_twyc_2);
        l->addWidget(ud_twyc);
        l->addStretch();
        grid->addWidget(rb_c_twyc, 0, 0);
        grid->addWidget(w, 0, 1);
    }
    rb_selffq = new QRadioButton("自定义分区：", options);
    rb_selffq->setObjectName("rb_selffq");
    {
        auto [w, l] = cell();
        combo_selffq = list_combo("combo_selffq", {kind_count, kind_sum}, w);
        cb_selffq_from = param_edit("cb_selffq_from", "0", w);
        ud_selffq_from = new param_up_down("ud_selffq_from", cb_selffq_from, 0, 100, w);
        cb_selffq_to = param_edit("cb_selffq_to", "3", w);
        ud_selffq_to = new param_up_down("ud_selffq_to", cb_selffq_to, 0, 100, w);
        l->addWidget(combo_selffq);
        l->addWidget(cb_selffq_from);
        l->addWidget(ud_selffq_from);
        l->addWidget(new QLabel("<=取值范围<=", w));
        l->addWidget(cb_selffq_to);
        l->addWidget(ud_selffq_to);
        l->addStretch();
        grid->addWidget(rb_selffq, 1, 0);
        grid->addWidget(w, 1, 1);
    }
    rb_hmzh = new QRadioButton("号码组合：", options);
    rb_hmzh->setObjectName("rb_hmzh");
    {
        auto [w, l] = cell();
        QStringList modes;
        // The combo's index is the group mode in choice() and in digit_group_offers_once, so the
        // items must keep the order of digit_group_modes.
        for (const char* m : digit_group_modes) modes << m;
        combo_hmzh = list_combo("combo_hmzh", modes, w);
        cb_hmzh_onlyone = new QCheckBox("重复号不累加", w);
        cb_hmzh_onlyone->setObjectName("cb_hmzh_onlyone");
        e_hmzh = new QLineEdit(q(default_number_group()), w);
        e_hmzh->setObjectName("e_hmzh");
        // The group is not typed but chosen in a dialog, which keeps the text in the form
        // group_numbers_text writes. A QLineEdit has no clicked signal, so the event filter
        // installed below catches the press.
        e_hmzh->setReadOnly(true);
        e_hmzh->setCursor(Qt::PointingHandCursor);
        e_hmzh->installEventFilter(this);
        l->addWidget(combo_hmzh);
        l->addWidget(cb_hmzh_onlyone);
        l->addWidget(new QLabel("号码组", w));
        l->addWidget(e_hmzh, 1);
        grid->addWidget(rb_hmzh, 2, 0);
        grid->addWidget(w, 2, 1);
    }
    rb_zbfq = new QRadioButton("指标分区", options);
    rb_zbfq->setObjectName("rb_zbfq");
    {
        auto [w, l] = cell();
        e_zbfq_zb = new QLineEdit(q(default_partition_indicator()), w);
        e_zbfq_zb->setObjectName("e_zbfq_zb");
        e_zbfq_zb->setReadOnly(true);
        keep_text_whole(e_zbfq_zb, widest_box_beside_commands);
        e_zbfq_zb->setCursor(Qt::PointingHandCursor);
        e_zbfq_zb->installEventFilter(this);
        b_zbfq_choose = button("b_zbfq_choose", "选择指标", w);
        combo_zbfq_style = list_combo("combo_zbfq_style", {zone_by_value, zone_by_tail}, w);
        combo_zbfq_fqgs = new QComboBox(w);
        combo_zbfq_fqgs->setObjectName("combo_zbfq_fqgs");
        combo_zbfq_fqgs->setEditable(true);
        // The list offers 2 to 20 zones, but the box can be typed in and is declared for 1 up to
        // max_partition_zones.
        for (int n = 2; n <= 20; ++n) combo_zbfq_fqgs->addItem(QString::number(n));
        combo_zbfq_fqgs->setCurrentText("4");
        combo_zbfq_fqgs->setFixedWidth(56);
        declare_number_box(combo_zbfq_fqgs, 1, max_partition_zones);
        b_zbfq_rand = button("b_zbfq_rand", "随机分布", w);
        e_zbfq_fq = new QLineEdit(q(default_partition()), w);
        e_zbfq_fq->setObjectName("e_zbfq_fq");
        e_zbfq_fq->setReadOnly(true);
        keep_text_whole(e_zbfq_fq, widest_box_on_its_own_line);
        e_zbfq_fq->setCursor(Qt::PointingHandCursor);
        e_zbfq_fq->installEventFilter(this);
        l->addWidget(e_zbfq_zb);
        l->addWidget(b_zbfq_choose);
        l->addWidget(combo_zbfq_style);
        l->addWidget(combo_zbfq_fqgs);
        l->addWidget(b_zbfq_rand);
        l->addStretch();
        grid->addWidget(rb_zbfq, 3, 0);
        grid->addWidget(w, 3, 1);
        // the zones on a line of their own: beside the commands their text
        // (33 red numbers) was cut
        auto [zones, zl] = cell();
        e_zbfq_fq->setParent(zones);
        zl->addWidget(new QLabel("分区", zones));
        zl->addWidget(e_zbfq_fq, 1);
        grid->addWidget(zones, 4, 1);
    }
    grid->setColumnStretch(1, 1);
    set_options(options);

    // Clicking a radio button goes through draw, which also enables the controls of the new option
    // and disables those of the others.
    for (QRadioButton* rb : {rb_c_twyc, rb_selffq, rb_hmzh, rb_zbfq}) connect(rb, &QRadioButton::clicked, this, redraw);
    for (QComboBox* cb : {cb_c_twyc_1, cb_c_twyc_3, combo_selffq})
        connect(cb, &QComboBox::currentIndexChanged, this, redraw);
    connect(combo_zbfq_fqgs, &QComboBox::currentTextChanged, this, redraw);
    connect(cb_hmzh_onlyone, &QCheckBox::clicked, this, redraw);
    // The gap is counted back over the history the arrows step through.
    watch_param(cb_c_twyc_2, "所隔期数", 0, 100, [this] { return rb_c_twyc->isChecked(); });
    // As on the first page, typing may go beyond the arrows' 100, here up to the 32-bit limit.
    watch_param(cb_selffq_from, "取值范围的下限", 0, std::numeric_limits<std::int32_t>::max(),
                [this] { return rb_selffq->isChecked(); });
    watch_param(cb_selffq_to, "取值范围的上限", 0, std::numeric_limits<std::int32_t>::max(),
                [this] { return rb_selffq->isChecked(); });
    // The arrows set the text in code, which watch_param's handler does not hear, so their own
    // signal has to ask for the redraw.
    for (param_up_down* ud : {ud_twyc, ud_selffq_from, ud_selffq_to}) connect(ud, &param_up_down::stepped, this, redraw);
    // The remaining controls have work to do before the drawing, such as a new partition, so they
    // call a handler that ends in draw and not draw itself.
    connect(combo_hmzh, &QComboBox::currentIndexChanged, this, [this] { combo_hmzhChange(); });
    connect(b_zbfq_choose, &QPushButton::clicked, this, [this] { b_zbfq_chooseClick(); });
    connect(combo_zbfq_style, &QComboBox::currentIndexChanged, this, [this] { combo_zbfq_styleChange(); });
    connect(b_zbfq_rand, &QPushButton::clicked, this, [this] { b_zbfq_randClick(); });
}

// Makes the three read-only boxes act as buttons: releasing the left button over an enabled one
// opens its dialog. Returning true ends the event there; everything else goes on to the base
// class.
bool extended_series_two::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit != nullptr && edit->isEnabled()) {
            if (edit == e_hmzh) {
                e_hmzhClick();
                return true;
            }
            if (edit == e_zbfq_zb) {
                b_zbfq_chooseClick();
                return true;
            }
            if (edit == e_zbfq_fq) {
                e_zbfq_fqClick();
                return true;
            }
        }
    }
    return extended_series_page::eventFilter(watched, event);
}

extend2_choice extended_series_two::choice() const {
    extend2_choice c;
    // The last branch is the inherit option, so it also stands when none of the four buttons is
    // checked.
    c.option = rb_selffq->isChecked() ? extend2_option::own_zone
               : rb_hmzh->isChecked() ? extend2_option::digit_group
               : rb_zbfq->isChecked() ? extend2_option::indicator
                                      : extend2_option::inherit;
    // The fields of all four options are filled in, whichever is checked; c.option tells which of
    // them count.
    c.inherit_kind = cb_c_twyc_3->currentIndex();
    c.inherit_class = cb_c_twyc_1->currentIndex();
    c.inherit_gap = s(cb_c_twyc_2->text());
    c.own_kind = combo_selffq->currentIndex();
    c.own_from = s(cb_selffq_from->text());
    c.own_to = s(cb_selffq_to->text());
    c.group_mode = combo_hmzh->currentIndex();
    c.group_once = cb_hmzh_onlyone->isChecked();
    c.group = s(e_hmzh->text());
    c.indicator = s(e_zbfq_zb->text());
    c.style = s(combo_zbfq_style->currentText());
    c.partition = s(e_zbfq_fq->text());
    return c;
}

std::string extended_series_two::formula() const { return extend2_formula(choice()); }

void extended_series_two::draw() {
    // Must come first: it may replace the group, the indicator and the partition, and draw_chart
    // reads these texts for the formula.
    fit_game();
    const auto enable = [](bool on, std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets) w->setEnabled(on);
    };
    enable(rb_c_twyc->isChecked(), {cb_c_twyc_3, cb_c_twyc_2, cb_c_twyc_1, ud_twyc});
    enable(rb_selffq->isChecked(), {combo_selffq, ud_selffq_from, ud_selffq_to});
    enable(rb_hmzh->isChecked(), {combo_hmzh, e_hmzh, cb_hmzh_onlyone});
    enable(rb_zbfq->isChecked(),
           {e_zbfq_zb, b_zbfq_choose, combo_zbfq_style, combo_zbfq_fqgs, b_zbfq_rand, e_zbfq_fq});
    draw_chart();
}

// The check box for repeated numbers is shown only for the modes that offer it, so its visibility
// is settled again with each change of mode.
void extended_series_two::combo_hmzhChange() {
    cb_hmzh_onlyone->setVisible(digit_group_offers_once(combo_hmzh->currentIndex()));
    draw();
}

void extended_series_two::e_hmzhClick() {
    Tf_selectwh& d = owned_by(selectwh_dialog(), window());
    d.offer_game_numbers();
    // The dialog may still hold ticks from its last use. They are cleared before the current group
    // is ticked, or the two would mix.
    d.b_resetClick();
    d.set_ticked_numbers(group_numbers(s(e_hmzh->text())));
    // A result of 1 is QDialog's Accepted; on cancelling the group stays, and the redraw below
    // shows the same series.
    if (d.exec() == 1) e_hmzh->setText(q(group_numbers_text(d.ticked_numbers())));
    draw();
}

// Tells two families of games apart by the highest number: 9 means a digit game, 33 a lotto. A
// change from 33 to 35 stays within the family and keeps the user's texts. The first call replaces
// nothing, since the constructor has already put the defaults in.
void extended_series_two::fit_game() {
    const bool lotto = main_max >= 10;
    if (fitted_ && lotto == fitted_lotto_) return;
    // A digit group, 百位 and a partition of 0..9 mean nothing on a lotto,
    // nor the lotto's on a digit game: each game opens with its own.
    if (fitted_) {
        e_hmzh->setText(q(default_number_group()));
        e_zbfq_zb->setText(q(default_partition_indicator()));
        e_zbfq_fq->setText(q(default_partition()));
        // The count's text is connected to draw. Unblocked, it would start a drawing from inside
        // fit_game, while fitted_lotto_ still names the previous family.
        const QSignalBlocker quiet(combo_zbfq_fqgs);
        combo_zbfq_fqgs->setCurrentText("4");
    }
    fitted_ = true;
    fitted_lotto_ = lotto;
    cb_hmzh_onlyone->setVisible(digit_group_offers_once(combo_hmzh->currentIndex()));
}

// A new indicator can have another range of values, so the partition is made anew through the
// style handler, which also draws. Cancelling the choice changes nothing.
void extended_series_two::b_zbfq_chooseClick() {
    std::string code, name;
    if (!choose_any_indicator(code, name)) return;
    e_zbfq_zb->setText(q(indicator_edit_text(name, code)));
    combo_zbfq_styleChange();
}

// The common end of the even and the random partition: the box is read-only and its text set in
// code, so the redraw has to be asked for here.
void extended_series_two::set_partition(const std::string& text) {
    e_zbfq_fq->setText(q(text));
    draw();
}

// Divides the range of the indicator, taken by value or by tail as the style says, evenly into the
// wanted number of zones. If the range or the count cannot be had, the reason is told and the old
// partition stays.
void extended_series_two::combo_zbfq_styleChange() {
    const auto range = partition_range(s(e_zbfq_zb->text()), s(combo_zbfq_style->currentText()));
    if (!range) {
        notify(range.error());
        return;
    }
    const auto n = parse_zone_count(s(combo_zbfq_fqgs->currentText()));
    if (!n) {
        notify(n.error());
        return;
    }
    set_partition(even_partition(range->first, range->second, *n));
}

void extended_series_two::b_zbfq_randClick() {
    const auto range = partition_range(s(e_zbfq_zb->text()), s(combo_zbfq_style->currentText()));
    if (!range) {
        notify(range.error());
        return;
    }
    // The count box can be typed in, so its text is parsed and may fail, even though its list
    // holds nothing but numbers.
    const auto n = parse_zone_count(s(combo_zbfq_fqgs->currentText()));
    if (!n) {
        notify(n.error());
        return;
    }
    set_partition(random_partition(range->first, range->second, *n, random_group));
}

void extended_series_two::e_zbfq_fqClick() {
    Tf_wz_replace& d = owned_by(wz_replace_dialog(), window());
    // Title, list file and text are set at each opening, because the dialog itself knows nothing
    // of partitions.
    d.setWindowTitle("分区设置");
    d.list_file_path = native_path(program_folder, "save\\wz_fq.txt");
    d.Edit1->setText(e_zbfq_fq->text());
    // Anything but Accepted leaves both the partition and the zone count untouched.
    if (d.exec() != 1) return;
    e_zbfq_fq->setText(d.Edit1->text());
    {
        // The count follows the partition the user edited: one with three zones shows 3. Its
        // signal is blocked so that the chart is drawn once, by the call below.
        const QSignalBlocker quiet(combo_zbfq_fqgs);
        combo_zbfq_fqgs->setCurrentText(QString::number(partition_group_count(s(d.Edit1->text()))));
    }
    draw();
}

}  // namespace luvaro
