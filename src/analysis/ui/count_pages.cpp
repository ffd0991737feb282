/*
 * Builds the two counting pages and turns a window of draws into their bar and pie charts. A
 * change of window or choice ends in the page's recompute(), which takes its values from
 * window_of_view(), counts them and passes the points to show_points(); that stores them, resets
 * the bar scroll bar and calls draw(). Scrolling the bars or resizing calls draw() alone and
 * reuses points_. Initial states are set before the signals are connected, as recompute() is pure
 * virtual in the base and must not run during construction.
 */
#include "analysis/ui/count_pages.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "data/data_globals.h"
#include "platform/typed_number.h"
#include "platform/ui/scroll_bars.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

QStringList near_count_items() {
    QStringList items;
    for (const std::string_view c : near_count_choices) items.push_back(QString::fromUtf8(c.data(), std::ssize(c)));
    return items;
}

// Trimming applies to the comparison with “所有”; other text goes as typed to read_typed_number(),
// with 1 as its lower limit. With 500 records, “100” gives recent_window(500, 100) and “所有” gives
// recent_window(500, 500). An error text is passed on for the caller to show.
std::expected<record_window, std::string> near_window(const QString& text) {
    const std::int32_t count = working_draw_data.RecordCount();
    if (text.trimmed() == "所有") return recent_window(count, count);
    const auto n = read_typed_number(near_count_box, text.toStdString(), 1);
    if (!n) return std::unexpected(n.error());
    return recent_window(count, *n);
}

count_page_base::count_page_base(Tf_zbpxz* view, QWidget* parent) : QWidget(parent), view_(view) {
    auto* layout = new QVBoxLayout(this);
    // the counting window: "近" n (with its scroll bar) or "自定义" issues
    // ("近" and "自定义" stand on lines of their own, so the page is no wider
    // than the view beside 指标剖析's tree on the least window)
    window_row_ = new QWidget(this);
    auto* wrows = new QVBoxLayout(window_row_);
    wrows->setContentsMargins(4, 2, 4, 2);
    wrows->setSpacing(2);
    auto* wrow = new QHBoxLayout;
    auto* self_row = new QHBoxLayout;
    wrows->addLayout(wrow);
    wrows->addLayout(self_row);
    rb_nearqs = new QRadioButton("近", window_row_);
    combo_nearqs = new QComboBox(window_row_);
    combo_nearqs->setEditable(true);  // the scroll bar writes any count into it
    combo_nearqs->addItems(near_count_items());
    combo_nearqs->setCurrentText("100");
    // room for the count of a long history ("8729" and more), not only for the items
    combo_nearqs->setMinimumContentsLength(6);
    declare_text_box(combo_nearqs, "近几期：1以上的整数或“所有”");
    combo_nearqs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sb_nearqs = new page_scroll_bar(Qt::Horizontal, window_row_);
    sb_nearqs->setMinimum(1);
    sb_nearqs->setPageStep(10);
    sb_nearqs->setMinimumWidth(120);
    rb_self = new QRadioButton("自定义", window_row_);
    cb_from = new QComboBox(window_row_);
    cb_to = new QComboBox(window_row_);
    for (QComboBox* cb : {cb_from, cb_to}) {
        cb->setEditable(true);
        cb->setMinimumContentsLength(10);
        // Disabled to match rb_nearqs, which starts checked; window_choice_changed() swaps the two
        // sides.
        cb->setEnabled(false);
        declare_text_box(cb, "期号");
    }
    rb_nearqs->setChecked(true);
    auto* window_group = new QButtonGroup(this);
    window_group->addButton(rb_nearqs);
    window_group->addButton(rb_self);
    l_count = new QLabel(window_row_);
    wrow->addWidget(rb_nearqs);
    wrow->addWidget(combo_nearqs);
    wrow->addWidget(sb_nearqs);
    wrow->addWidget(new QLabel("期统计", window_row_));
    wrow->addStretch(1);
    self_row->addWidget(rb_self);
    self_row->addWidget(cb_from);
    self_row->addWidget(new QLabel("<=统计区域<=", window_row_));
    self_row->addWidget(cb_to);
    self_row->addWidget(l_count);
    self_row->addStretch(1);
    layout->addWidget(window_row_);

    // how the counts show on one line, what is counted (the page's own
    // choices) on the next
    options_ = new QWidget(this);
    auto* orows = new QVBoxLayout(options_);
    orows->setContentsMargins(4, 2, 4, 2);
    orows->setSpacing(2);
    auto* row = new QHBoxLayout;
    choice_row_ = new QHBoxLayout;
    orows->addLayout(row);
    orows->addLayout(choice_row_);
    rb_xscs = new QRadioButton("显示次数", options_);
    rb_xsbfb = new QRadioButton("显示百分比例", options_);
    rb_xscs->setChecked(true);
    // These buttons share options_ as parent with the radio buttons the derived pages add; without
    // a group for each set Qt would treat them all as one exclusive choice.
    auto* marks = new QButtonGroup(this);
    marks->addButton(rb_xscs);
    marks->addButton(rb_xsbfb);
    cb_3d = new QCheckBox("三维图", options_);
    cb_3d->setChecked(true);
    row->addWidget(rb_xscs);
    row->addWidget(rb_xsbfb);
    row->addWidget(cb_3d);
    row->addStretch(1);
    layout->addWidget(options_);
    chart = new image_view(this);
    chart->setMinimumSize(400, 180);
    layout->addWidget(chart, 1);
    sb_bar = new page_scroll_bar(Qt::Horizontal, this);
    sb_bar->setPageStep(10);
    layout->addWidget(sb_bar);

    // The bar takes the typed number, or its maximum when the text is no integer, as with “所有”.
    // Its signals are blocked because setValue() clamps: 5000 typed over a history of 800 moves
    // the bar to 800, and its handler would then overwrite the box with 800.
    connect(combo_nearqs, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        {
            const QSignalBlocker block(sb_nearqs);
            bool ok = false;
            const int n = text.trimmed().toInt(&ok);
            sb_nearqs->setValue(ok ? n : sb_nearqs->maximum());
        }
        recompute();
    });
    // The reverse path: the position becomes the combo text, with the combo silent, so one move of
    // the bar causes one recount instead of two.
    connect(sb_nearqs, &QScrollBar::valueChanged, this, [this](int position) {
        {
            const QSignalBlocker block(combo_nearqs);
            combo_nearqs->setCurrentText(QString::number(position));
        }
        recompute();
    });
    // Switching radio buttons fires toggled on both, once off and once on; acting on the one
    // turned on gives a single recount.
    connect(rb_nearqs, &QRadioButton::toggled, this, [this](bool on) {
        if (on) window_choice_changed();
    });
    connect(rb_self, &QRadioButton::toggled, this, [this](bool on) {
        if (on) window_choice_changed();
    });
    for (QComboBox* cb : {cb_from, cb_to})
        connect(cb, &QComboBox::currentTextChanged, this, [this] {
            if (rb_self->isChecked()) recompute();
        });
    connect(rb_xscs, &QRadioButton::toggled, this, [this](bool on) {
        if (on) recompute();
    });
    connect(rb_xsbfb, &QRadioButton::toggled, this, [this](bool on) {
        if (on) recompute();
    });
    connect(cb_3d, &QCheckBox::toggled, this, [this] { recompute(); });
    connect(sb_bar, &QScrollBar::valueChanged, this, [this] { draw(); });
}

void count_page_base::window_choice_changed() {
    const bool self = rb_self->isChecked();
    cb_from->setEnabled(self);
    cb_to->setEnabled(self);
    combo_nearqs->setEnabled(!self);
    sb_nearqs->setEnabled(!self);
    recompute();
}

// Both combos stay silent while they are emptied and refilled, which would otherwise start
// recounts in the custom mode. The charts are not touched here; a later recompute() picks up the
// new bounds.
void count_page_base::load_issues(const analysis_view_state& state) {
    const QSignalBlocker from(cb_from), to(cb_to);
    QStringList items;
    items.reserve(static_cast<qsizetype>(state.issues.size()));
    for (const std::int32_t issue : state.issues) items.push_back(QString::number(issue));
    for (QComboBox* cb : {cb_from, cb_to}) {
        cb->clear();
        cb->addItems(items);
    }
    cb_from->setCurrentIndex(state.from_index);
    cb_to->setCurrentIndex(state.to_index);
    // addItems() on an emptied combo selects its first item; a negative index means there is none
    // to select, so the text is cleared explicitly.
    if (state.from_index < 0) cb_from->setCurrentText("");
    if (state.to_index < 0) cb_to->setCurrentText("");
}

// The range is set before the value, since setValue() clamps to it. The combo keeps its text even
// beyond the history: with 50 records and “100” typed, the bar stands at 50 and the box still says
// 100.
void count_page_base::show_page() {
    {
        const QSignalBlocker block(sb_nearqs);
        // At least 1, so that the range starting at 1 stays valid with an empty history.
        sb_nearqs->setMaximum(std::max(working_draw_data.RecordCount(), 1));
        bool ok = false;
        const int n = combo_nearqs->currentText().trimmed().toInt(&ok);
        sb_nearqs->setValue(ok ? n : working_draw_data.RecordCount());
    }
    recompute();
}

std::vector<std::string> count_page_base::marks() const { return count_marks(points_, rb_xsbfb->isChecked()); }

// The distance of sb_bar from its minimum is the offset into points_: a minimum of 3 and a
// position of 8 give 5. draw() uses the same formula, and the two must agree for this to match the
// screen.
std::vector<count_point> count_page_base::shown_bars() const {
    return bars_in_view(points_, static_cast<std::size_t>(std::max(sb_bar->value() - sb_bar->minimum(), 0)),
                        all_bars());
}

// nullopt tells recompute() to stop and leave the charts as they are; it arises only for an
// unreadable “近” count. In the custom mode a bound that does not read gives record_window{1, 0}
// instead, and the recount goes on with that, so the charts can change while a bound is still
// being typed.
std::optional<std::vector<std::int32_t>> count_page_base::window_of_view() {
    if (!rb_self->isChecked()) {
        l_count->clear();
        const auto w = near_window(combo_nearqs->currentText());
        // a count being typed is used once it reads; the chart stays till then
        mark_box(combo_nearqs, w ? QString() : QString::fromStdString(w.error()));
        if (!w) return std::nullopt;
        return window_values(view_->value_column, *w);
    }
    // Takes away a mark left from the “近” mode, whose box no longer decides the window.
    mark_box(combo_nearqs, {});
    const auto from = typed_bound(cb_from->currentText().toStdString());
    const auto to = typed_bound(cb_to->currentText().toStdString());
    const record_window w = from && to ? issue_window(*from, *to) : record_window{1, 0};
    l_count->setText(QString::fromStdString(issue_count_text(w.size())));
    return window_values(view_->value_column, w);
}

void count_page_base::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // bar_title_ stays empty until the first show_points(), so sizes set before the first count
    // draw nothing.
    if (!bar_title_.empty()) draw();
}

// The bar scroll bar is silent while its range and then its value are set, otherwise its handler
// would draw in between; the one draw() at the end sees points, titles and position together. The
// number of points is read from points_, since the parameter has been moved from by then.
void count_page_base::show_points(std::vector<count_point> points, std::int32_t first, const std::string& bar_title,
                                  const std::string& pie_title) {
    points_ = std::move(points);
    bar_title_ = bar_title;
    pie_title_ = pie_title;
    {
        const QSignalBlocker block(sb_bar);
        const bar_scroll_range range = bar_scroll(first, points_.size(), all_bars());
        sb_bar->setRange(range.min, range.max);
        sb_bar->setValue(first);
    }
    draw();
}

void count_page_base::draw() {
    count_chart_look look;
    look.percent = rb_xsbfb->isChecked();
    look.three_d = cb_3d->isChecked();
    // max() keeps a negative distance from wrapping to a huge unsigned offset.
    look.bar_first = static_cast<std::size_t>(std::max(sb_bar->value() - sb_bar->minimum(), 0));
    look.bar_count = all_bars() ? 0 : bars_per_page;
    // look is a local captured by reference, so the painter has to run before draw() returns.
    chart->paint_with([&](canvas& c) {
        paint_count_charts(c, {0, 0, c.width(), c.height()}, points_, look, bar_title_, pie_title_);
    });
}

tjt_page::tjt_page(Tf_zbpxz* view, QWidget* parent) : count_page_base(view, parent) {
    setObjectName("tjt_page");
    rb_nearqs->setObjectName("rb_tjt_nearqs");
    combo_nearqs->setObjectName("combo_tjt_nearqs");
    sb_nearqs->setObjectName("sb_tjt");
    rb_self->setObjectName("rb_tjt_self");
    cb_from->setObjectName("me_from");
    cb_to->setObjectName("me_to");
    l_count->setObjectName("l_tjt");
    rb_xscs->setObjectName("rb_appcs_xscs");
    rb_xsbfb->setObjectName("rb_appcs_xsbfb");
    cb_3d->setObjectName("cb_appcs_3d");
    sb_bar->setObjectName("sb_appcs_bar");
    QHBoxLayout* row = choice_row_;
    rb_appcs_regular = new QRadioButton("常规", options_);
    rb_appcs_sx = new QRadioButton("升序", options_);
    rb_appcs_jx = new QRadioButton("降序", options_);
    rb_appcs_regular->setObjectName("rb_appcs_regular");
    rb_appcs_sx->setObjectName("rb_appcs_sx");
    rb_appcs_jx->setObjectName("rb_appcs_jx");
    rb_appcs_regular->setChecked(true);
    auto* order = new QButtonGroup(this);
    for (QRadioButton* b : {rb_appcs_regular, rb_appcs_sx, rb_appcs_jx}) {
        order->addButton(b);
        row->addWidget(b);
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) recompute();
        });
    }
    cb_appcs_showall = new QCheckBox("柱形图整页显示", options_);
    cb_appcs_showall->setObjectName("cb_appcs_showall");
    row->addWidget(cb_appcs_showall);
    row->addStretch(1);
    // A recount rather than draw(), because show_points() also has to set the scroll range anew
    // when the page switches between all bars and a part of them.
    connect(cb_appcs_showall, &QCheckBox::toggled, this, [this] { recompute(); });
}

bool tjt_page::all_bars() const { return cb_appcs_showall->isChecked(); }

// Counts the window's values over qz_from to qz_to in the chosen order. Both limits are read from
// the view at each call, so a changed range shows at the next recount.
void tjt_page::recompute() {
    const tally_order order = rb_appcs_sx->isChecked()   ? tally_order::ascending
                              : rb_appcs_jx->isChecked() ? tally_order::descending
                                                         : tally_order::regular;
    const auto values = window_of_view();
    if (!values) return;
    counted_points counted = occurrence_points(*values, view_->qz_from, view_->qz_to, order);
    show_points(std::move(counted.points), counted.first, "出现次数条形图", "出现次数饼形图");
}

fxtj_page::fxtj_page(Tf_zbpxz* view, QWidget* parent) : count_page_base(view, parent) {
    setObjectName("fxtj_page");
    rb_nearqs->setObjectName("rb_fxtj_nearqs");
    combo_nearqs->setObjectName("combo_fxtj_nearqs");
    sb_nearqs->setObjectName("sb_fxtj");
    rb_self->setObjectName("rb_fxtj_self");
    cb_from->setObjectName("cb_fxtj_from");
    cb_to->setObjectName("cb_fxtj_to");
    l_count->setObjectName("l_fxtj");
    rb_xscs->setObjectName("rb_fxtj_xscs");
    rb_xsbfb->setObjectName("rb_fxtj_xsbfb");
    cb_3d->setObjectName("cb_fxtj_3d");
    sb_bar->setObjectName("sb_fxtj_bar");
    QHBoxLayout* row = choice_row_;
    rb_jo = new QRadioButton("奇偶", options_);
    rb_zh = new QRadioButton("质合", options_);
    rb_fq = new QRadioButton("分区", options_);
    rb_ys = new QRadioButton("除", options_);
    rb_jo->setObjectName("rb_jo");
    rb_zh->setObjectName("rb_zh");
    rb_fq->setObjectName("rb_fq");
    rb_ys->setObjectName("rb_ys");
    combo_fq = new QComboBox(options_);
    combo_ys = new QComboBox(options_);
    combo_fq->setObjectName("combo_fq");
    combo_ys->setObjectName("combo_ys");
    // Both combos offer 2 to 35 and cannot be edited, so recompute() can convert their text
    // without a check.
    for (int k = 2; k <= 35; ++k) {
        combo_fq->addItem(QString::number(k));
        combo_ys->addItem(QString::number(k));
    }
    combo_fq->setCurrentText("2");
    combo_ys->setCurrentText("3");
    rb_jo->setChecked(true);
    auto* split = new QButtonGroup(this);
    for (QRadioButton* b : {rb_jo, rb_zh, rb_fq, rb_ys}) {
        split->addButton(b);
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) recompute();
        });
    }
    row->addWidget(rb_jo);
    row->addWidget(rb_zh);
    row->addWidget(rb_fq);
    row->addWidget(combo_fq);
    row->addWidget(rb_ys);
    row->addWidget(combo_ys);
    row->addWidget(new QLabel("余数", options_));
    b_fxtj_fqfw = new QPushButton("分区及范围  ", options_);
    b_fxtj_fqfw->setObjectName("b_fxtj_fqfw");
    b_fxtj_fqfw->setAutoDefault(false);
    row->addWidget(b_fxtj_fqfw);
    row->addStretch(1);
    // The number of zones matters only while the zone split is chosen; the divisor below is
    // treated alike.
    connect(combo_fq, &QComboBox::currentTextChanged, this, [this] {
        if (rb_fq->isChecked()) recompute();
    });
    connect(combo_ys, &QComboBox::currentTextChanged, this, [this] {
        if (rb_ys->isChecked()) recompute();
    });
    connect(b_fxtj_fqfw, &QPushButton::clicked, this, [this] { b_fxtj_fqfwClick(); });
}

fxtj_page::~fxtj_page() = default;

// Recounts whatever the dialog's outcome; recompute() reads qz_from and qz_to from the view again,
// so nothing has to be handed back here.
void fxtj_page::b_fxtj_fqfwClick() {
    view_->run_range_dialog();
    recompute();
}

void fxtj_page::recompute() {
    const auto window = window_of_view();
    if (!window) return;
    const std::vector<std::int32_t>& values = *window;
    const item_split split = rb_zh->isChecked()   ? item_split::prime_composite
                             : rb_fq->isChecked() ? item_split::zones
                             : rb_ys->isChecked() ? item_split::remainder
                                                  : item_split::odd_even;
    // combo_fq supplies the number for zones, combo_ys for the other splits: with the defaults,
    // zones passes 2 and remainder 3. Odd/even and prime/composite pass the combo_ys number too.
    const std::int32_t parts = (split == item_split::zones ? combo_fq : combo_ys)->currentText().toInt();
    counted_points counted = item_points(values, split, parts, view_->qz_from, view_->qz_to);
    show_points(std::move(counted.points), counted.first, "分项统计条形图", "分项统计饼形图");
}

}  // namespace luvaro
