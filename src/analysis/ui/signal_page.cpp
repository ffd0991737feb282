/*
 * Draws the signal page of the indicator view: a pageable chart of the values derived from the
 * indicator, and under it a grid of their signals. draw_chart turns the view's value column into
 * the plotted series, keeps it in plotted_ and writes it to the scratch column of the working
 * history; draw_grid and the filter export read that scratch column, so draw_chart has to run
 * before them. Paging, zooming and resizing go through paint_chart alone, which reuses the stored
 * figure. Two dialogs hand the charted formula on, one as a filter condition with a value range,
 * the other to the clipboard or a user group.
 */
#include "analysis/ui/signal_page.h"
#include "analysis/ui/paging_keys.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "analysis/analysis_globals.h"
#include "analysis/custom_groups.h"
#include "analysis/occurrence_statistics.h"
#include "analysis/ui/cell_grid_view.h"
#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "analysis/formula_hand_over.h"
#include "controls/ui/qt_canvas.h"
#include "controls/ui/tf_chart_set.h"
#include "data/data_globals.h"
#include "indicators/period_statistics.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/typed_number.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/number_box.h"
#include "platform/ui/scroll_bars.h"
#include "platform/ui/typed_box.h"
#include "shell/shell_globals.h"

namespace luvaro {

// Each pointer names the dialog instance in use. The constructor sets it, the destructor clears
// it, and the accessor functions below pass it to first_use_dialog.
Tf_filter_zbpxz* f_filter_zbpxz = nullptr;
Tf_zbcode* f_zbcode = nullptr;

namespace {

// The scratch column the signal charts write their plotted values into.
constexpr int plotted_column = 11;

std::string trimmed(const QString& s) { return s.trimmed().toStdString(); }

}  // namespace

// ---------------------------------------------------------------- Tf_filter_zbpxz

Tf_filter_zbpxz::Tf_filter_zbpxz(QWidget* parent) : QDialog(parent) {
    f_filter_zbpxz = this;
    setObjectName("Tf_filter_zbpxz");
    setWindowTitle("过滤设置");
    auto* layout = new QVBoxLayout(this);
    auto* range = new QHBoxLayout;
    me_qzfwfrom = new QLineEdit(this);
    me_qzfwto = new QLineEdit(this);
    for (QLineEdit* e : {me_qzfwfrom, me_qzfwto}) {
        e->setMaximumWidth(70);
        // The limits are the ones b_zqglClick reads the boxes with, so the two places have to
        // change together.
        declare_number_box(e, -export_bound_limit, export_bound_limit);
    }
    me_qzfwfrom->setObjectName("me_qzfwfrom");
    me_qzfwto->setObjectName("me_qzfwto");
    range->addWidget(me_qzfwfrom);
    range->addWidget(new QLabel("<=取值范围<=", this));
    range->addWidget(me_qzfwto);
    range->addStretch(1);
    layout->addLayout(range);
    // Builds one filter row. The box and radio parameters are references to the dialog's member
    // pointers, so the lambda fills the members themselves and each call must be given three
    // different ones.
    const auto pair_row = [this, layout](QCheckBox*& box, const char* box_name, const char* box_caption,
                                         QRadioButton*& first, const char* first_name, const char* first_caption,
                                         QRadioButton*& second, const char* second_name, const char* second_caption) {
        auto* row = new QHBoxLayout;
        box = new QCheckBox(box_caption, this);
        box->setObjectName(box_name);
        first = new QRadioButton(first_caption, this);
        first->setObjectName(first_name);
        second = new QRadioButton(second_caption, this);
        second->setObjectName(second_name);
        first->setChecked(true);
        // The radio buttons of all three rows share the dialog as parent, and Qt would treat them
        // as one exclusive set. A group for each row lets 升降, 奇偶 and 质合 each keep a choice of
        // their own.
        auto* group = new QButtonGroup(this);
        group->addButton(first);
        group->addButton(second);
        row->addWidget(box);
        row->addWidget(first);
        row->addWidget(second);
        row->addStretch(1);
        layout->addLayout(row);
        // The toggled handler runs long after pair_row has returned, so it captures copies of the
        // two button pointers and not the reference parameters.
        QRadioButton* a = first;
        QRadioButton* b = second;
        connect(box, &QCheckBox::toggled, this, [a, b](bool on) {
            a->setEnabled(on);
            b->setEnabled(on);
        });
    };
    pair_row(cb_updown, "cb_updown", "升降", rb_up, "rb_up", "升", rb_down, "rb_down", "降");
    pair_row(cb_jo, "cb_jo", "奇偶", rb_js, "rb_js", "奇数", rb_os, "rb_os", "偶数");
    pair_row(cb_zh, "cb_zh", "质合", rb_zs, "rb_zs", "质数", rb_hs, "rb_hs", "合数");
    cb_rc = new QCheckBox("是否容错", this);
    cb_rc->setObjectName("cb_rc");
    layout->addWidget(cb_rc);
    const ok_cancel_buttons buttons = ok_cancel_row(this, {.ok_name = "b_zqgl", .ok_click = row_click::caller});
    b_zqgl = buttons.ok;
    b_cancel = buttons.cancel;
    layout->addLayout(buttons.row);
    // The click goes to b_zqglClick and not straight to accept, so the dialog closes with 确定 only
    // after the range has been checked.
    connect(b_zqgl, &QPushButton::clicked, this, &Tf_filter_zbpxz::b_zqglClick);
}

void Tf_filter_zbpxz::b_zqglClick() {
    // The range is read whole or refused here, the dialog open on the input:
    // a bound of more than four digits is no range a condition row can hold.
    QLineEdit* fault = nullptr;
    std::string message;
    // Reads one bound. An empty box gives no value but is no fault here; export_range_problem
    // judges missing bounds afterwards. A text that cannot be read gives no value and records the
    // box and its message.
    const auto read = [&](QLineEdit* box, std::string_view name) -> std::optional<std::int32_t> {
        const std::string text = trimmed(box->text());
        if (text.empty()) return std::nullopt;
        const auto v = read_typed_number(name, text, -export_bound_limit, export_bound_limit);
        if (v) return *v;
        // Only the first fault is kept. With both boxes unreadable the lower bound is marked and
        // told, because it is read first.
        if (fault == nullptr) {
            fault = box;
            message = v.error();
        }
        return std::nullopt;
    };
    const auto from = read(me_qzfwfrom, "取值范围的下限");
    const auto to = read(me_qzfwto, "取值范围的上限");
    if (fault == nullptr) {
        // The two bounds are judged together only when neither text was refused, so a reading
        // error is not covered by a second message about the range.
        if (const auto problem = export_range_problem(from, to)) {
            // The problem is pinned on the lower box when that bound is missing, otherwise on the
            // upper one. With both boxes empty the lower one gets the mark and the focus.
            fault = !from ? me_qzfwfrom : me_qzfwto;
            message = *problem;
        }
    }
    // Both boxes are gone over on every click, so a mark left by an earlier attempt is replaced by
    // an empty text once that box is no longer at fault.
    for (QLineEdit* e : {me_qzfwfrom, me_qzfwto}) mark_box(e, e == fault ? QString::fromStdString(message) : QString());
    if (fault != nullptr) {
        fault->setFocus();
        notify(message);
        return;
    }
    accept();
}

Tf_filter_zbpxz::~Tf_filter_zbpxz() {
    // The pointer is cleared only if it still names this instance; a dialog built later has put
    // itself there and must not be forgotten.
    if (f_filter_zbpxz == this) f_filter_zbpxz = nullptr;
}

void Tf_filter_zbpxz::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. The reset is skipped for them, or the user's ticks would be lost while the dialog
    // is open.
    if (event->spontaneous()) return;
    b_zqgl->setText("确定");
    // the boxes start cleared; the choices under them keep their last state
    for (QCheckBox* b : {cb_updown, cb_jo, cb_zh, cb_rc}) b->setChecked(false);
    // The radio buttons are disabled by hand because unticking a box that is already clear sends
    // no toggled signal. On the first showing the handlers of pair_row would therefore not run and
    // the choices would stay enabled.
    for (QRadioButton* r : {rb_up, rb_down, rb_js, rb_os, rb_zs, rb_hs}) r->setEnabled(false);
}

// Sets a filter field only when its box is ticked; the others keep the default of export_filters.
// With 奇偶 ticked and 偶数 chosen, odd becomes false, while an unticked 奇偶 leaves odd untouched. The
// 容错 box is not part of the result, its caller reads it separately.
export_filters Tf_filter_zbpxz::filters() const {
    export_filters f;
    if (cb_updown->isChecked()) f.up = rb_up->isChecked();
    if (cb_jo->isChecked()) f.odd = rb_js->isChecked();
    if (cb_zh->isChecked()) f.prime = rb_zs->isChecked();
    return f;
}

Tf_filter_zbpxz& filter_zbpxz_dialog() { return first_use_dialog(f_filter_zbpxz); }

// ---------------------------------------------------------------- Tf_zbcode

Tf_zbcode::Tf_zbcode(QWidget* parent) : QDialog(parent) {
    f_zbcode = this;
    setObjectName("Tf_zbcode");
    setWindowTitle("指标操作");
    auto* layout = new QGridLayout(this);
    e_zb_code = new QLineEdit(this);
    e_zb_code->setObjectName("e_zb_code");
    e_zb_name = new QLineEdit(this);
    e_zb_name->setObjectName("e_zb_name");
    declare_text_box(e_zb_code, "公式");
    declare_text_box(e_zb_name, "指标名称");
    cb_fz = new QComboBox(this);
    cb_fz->setObjectName("cb_fz");
    layout->addWidget(new QLabel("指标代码", this), 0, 0);
    layout->addWidget(e_zb_code, 0, 1);
    layout->addWidget(new QLabel("指标名称", this), 1, 0);
    layout->addWidget(e_zb_name, 1, 1);
    layout->addWidget(new QLabel("保存指标所选择的分组", this), 2, 0);
    layout->addWidget(cb_fz, 2, 1);
    auto* buttons = new QHBoxLayout;
    b_ok = command_button(this, "b_ok", "复制代码");
    b_save = command_button(this, "b_save", "保存指标");
    b_cancel = command_button(this, "b_cancel", "取消");
    buttons->addStretch(1);
    buttons->addWidget(b_ok);
    buttons->addWidget(b_save);
    buttons->addWidget(b_cancel);
    layout->addLayout(buttons, 3, 0, 1, 2);
    e_zb_code->setMinimumWidth(320);
    connect(b_ok, &QPushButton::clicked, this, &Tf_zbcode::b_okClick);
    connect(b_save, &QPushButton::clicked, this, &Tf_zbcode::b_saveClick);
    connect(b_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

Tf_zbcode::~Tf_zbcode() {
    if (f_zbcode == this) f_zbcode = nullptr;
}

// Refills the list from the user groups before each opening. The items stand in the order of
// user_groups, because b_zbcodeClick uses the combo box index as the index of the group; sorting
// the list here would save into the wrong one. With no groups the index stays -1.
void Tf_zbcode::fill_groups() {
    cb_fz->clear();
    for (const tzbcollect_node& group : zbcollect.user_groups) cb_fz->addItem(QString::fromStdString(group.name));
    if (cb_fz->count() > 0) cb_fz->setCurrentIndex(offered_group(zbcollect.user_groups, last_group_));
}

// Copies the formula as it now stands in the box, edits included. It closes with reject so that
// b_zbcodeClick, which saves on Accepted only, saves nothing after a copy.
void Tf_zbcode::b_okClick() {
    QApplication::clipboard()->setText(e_zb_code->text().trimmed());
    notify("已复制到剪贴板。");
    reject();
}

void Tf_zbcode::b_saveClick() {
    // The group is remembered by name and not by index, since the list is rebuilt at each opening
    // and positions may have shifted.
    last_group_ = cb_fz->currentText().toStdString();
    accept();
}

Tf_zbcode& zbcode_dialog() { return first_use_dialog(f_zbcode); }

// ---------------------------------------------------------------- the chart

signal_chart_view::signal_chart_view(QWidget* parent) : QWidget(parent) {
    // With this attribute Qt does not clear the widget before painting, so paintEvent has to cover
    // the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events would arrive only while a button is held, and the crosshair
    // would not follow a free pointer.
    setMouseTracking(true);
    // Home, End, the arrows and the page keys page the chart
    setFocusPolicy(Qt::StrongFocus);
}

// Renders the chart into base_, the picture without a crosshair, and copies it to image_, the one
// shown. The paint function returns the plot rectangle, which is kept for draw_chart_crosshair.
void signal_chart_view::paint_with(const std::function<rect_i(canvas&)>& paint) {
    if (base_.size() != size()) base_ = QImage(size(), QImage::Format_RGB32);
    base_.fill(Qt::white);
    {
        qt_canvas c(base_);
        plot_ = paint(c);
        keep_axis_labels(this, c);
    }
    image_ = base_;
    update();
}

void signal_chart_view::draw_chart_crosshair(std::int32_t x, std::int32_t y) {
    // Starting from base_ each time removes the previous crosshair. The assignment only shares the
    // pixels; the call to bits() below detaches image_, so base_ stays unmarked.
    image_ = base_;
    // The pixels can be handled as 32-bit words because base_ is made as Format_RGB32. The stride
    // is passed in pixels: a line of 1200 bytes gives 300.
    xor_crosshair({reinterpret_cast<std::uint32_t*>(image_.bits()), image_.width(), image_.height(),
                   static_cast<std::int32_t>(image_.bytesPerLine() / 4)},
                  plot_, x, y);
    update();
}

void signal_chart_view::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The white fill covers any part of the widget the image does not reach, for instance when the
    // widget has grown and the chart has not been painted again yet.
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, image_);
}

void signal_chart_view::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Before the first paint_with there is neither a picture nor a plot rectangle to draw a
    // crosshair on.
    if (!base_.isNull()) draw_chart_crosshair(at.x(), at.y());
    QWidget::mouseMoveEvent(event);
}

void signal_chart_view::contextMenuEvent(QContextMenuEvent* event) { emit context_menu_requested(event->globalPos()); }

void signal_chart_view::keyPressEvent(QKeyEvent* event) {
    // Only paging keys are consumed; any other key goes on to QWidget so that it keeps its usual
    // handling.
    if (const auto key = paging_key_of(event->key())) {
        emit key_paged(*key);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void signal_chart_view::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}

// ---------------------------------------------------------------- the page

ftc_page::ftc_page(Tf_zbpxz* view, QWidget* parent) : QWidget(parent), view_(view) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* left = new QVBoxLayout;
    Chart_ftc = new signal_chart_view(this);
    Chart_ftc->setObjectName("Chart_ftc");
    // narrow enough that the chart and its options fit beside the indicator
    // tree at the least window, the memo's scroll bar in view
    Chart_ftc->setMinimumSize(280, 220);
    left->addWidget(Chart_ftc, 1);
    sb_ftc_h = new page_scroll_bar(Qt::Horizontal, this);
    sb_ftc_h->setObjectName("sb_ftc_h");
    sb_ftc_h->setPageStep(10);
    sb_ftc_h->setRange(0, 0);
    left->addWidget(sb_ftc_h);
    sg_ftc_signal = new cell_grid_view(this);
    sg_ftc_signal->setObjectName("sg_ftc_signal");
    // The 6 rows of 24 are the same numbers draw_grid gives to set_shape; a change there needs one
    // here, or rows would be cut off.
    sg_ftc_signal->setFixedHeight(6 * 24 + 22);
    sg_ftc_signal->set_painter(
        [this](canvas& c, std::int32_t column, std::int32_t row, rect_i cell) { paint_grid_cell(c, column, row, cell); });
    left->addWidget(sg_ftc_signal);
    layout->addLayout(left, 1);

    auto* options = new QVBoxLayout;
    auto* kinds = new QGroupBox("K线图类型", this);
    auto* kl = new QGridLayout(kinds);
    const auto radio = [this](QWidget* parent, const char* name, const char* caption) {
        auto* r = new QRadioButton(caption, parent);
        r->setObjectName(name);
        return r;
    };
    rb_ftc_cgd = radio(kinds, "rb_ftc_cgd", "常规图");
    rb_ftc_wsd = radio(kinds, "rb_ftc_wsd", "尾数图");
    rb_ftc_ysd = radio(kinds, "rb_ftc_ysd", "除");
    cb_ftc_ysd = new QComboBox(kinds);
    cb_ftc_ysd->setObjectName("cb_ftc_ysd");
    for (int d = signal_divisor_first; d <= signal_divisor_last; ++d) cb_ftc_ysd->addItem(QString::number(d));
    rb_ftc_zfd = radio(kinds, "rb_ftc_zfd", "振幅图");
    rb_ftc_yld = radio(kinds, "rb_ftc_yld", "遗漏图");
    rb_ftc_ylzfd = radio(kinds, "rb_ftc_ylzfd", "遗漏振幅图");
    kl->addWidget(rb_ftc_cgd, 0, 0);
    kl->addWidget(rb_ftc_wsd, 0, 1);
    auto* ys = new QHBoxLayout;
    ys->addWidget(rb_ftc_ysd);
    ys->addWidget(cb_ftc_ysd);
    ys->addWidget(new QLabel("余数", kinds));
    kl->addLayout(ys, 1, 0, 1, 2);
    kl->addWidget(rb_ftc_zfd, 2, 0);
    kl->addWidget(rb_ftc_yld, 2, 1);
    kl->addWidget(rb_ftc_ylzfd, 3, 0);
    auto* kind_group = new QButtonGroup(this);
    for (QRadioButton* r : {rb_ftc_cgd, rb_ftc_wsd, rb_ftc_ysd, rb_ftc_zfd, rb_ftc_yld, rb_ftc_ylzfd}) {
        kind_group->addButton(r);
        // A change of choice sends toggled twice, once for the button going off and once for the
        // one going on. Reacting only to the latter computes the chart once.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) kind_chosen();
        });
    }
    cb_ftc_ysd->setEnabled(false);
    // The divisor matters to the 余数 chart alone, so a change under another kind must not recompute
    // anything.
    connect(cb_ftc_ysd, &QComboBox::currentTextChanged, this, [this] {
        if (rb_ftc_ysd->isChecked()) kind_chosen();
    });
    options->addWidget(kinds);

    auto* types = new QGroupBox("信号图类型", this);
    auto* tl = new QGridLayout(types);
    rb_ftc_sjd = radio(types, "rb_ftc_sjd", "升降图");
    rb_ftc_jod = radio(types, "rb_ftc_jod", "奇偶图");
    rb_ftc_zhd = radio(types, "rb_ftc_zhd", "质合图");
    rb_ftc_dxd = radio(types, "rb_ftc_dxd", "大小图");
    cb_ftc_dxd = new QComboBox(types);
    cb_ftc_dxd->setObjectName("cb_ftc_dxd");
    cb_ftc_dxd->setEditable(true);
    declare_number_box(cb_ftc_dxd, INT32_MIN, INT32_MAX, "大数>=");
    {
        // One insertion of the whole list: item by item, each insertion redoes the
        // combo box's bookkeeping.
        QStringList thresholds;
        thresholds.reserve(big_small_threshold_last);
        for (int t = 1; t <= big_small_threshold_last; ++t) thresholds.append(QString::number(t));
        cb_ftc_dxd->addItems(thresholds);
    }
    tl->addWidget(rb_ftc_sjd, 0, 0);
    tl->addWidget(rb_ftc_jod, 0, 1);
    tl->addWidget(rb_ftc_zhd, 1, 0);
    auto* dx = new QHBoxLayout;
    dx->addWidget(rb_ftc_dxd);
    dx->addWidget(new QLabel("（大数>＝", types));
    dx->addWidget(cb_ftc_dxd);
    dx->addWidget(new QLabel("）", types));
    tl->addLayout(dx, 2, 0, 1, 2);
    auto* type_group = new QButtonGroup(this);
    for (QRadioButton* r : {rb_ftc_sjd, rb_ftc_jod, rb_ftc_zhd, rb_ftc_dxd}) {
        type_group->addButton(r);
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) type_chosen();
        });
    }
    cb_ftc_dxd->setEnabled(false);
    // The threshold affects the signals but not the plotted values, so the grid is redrawn and the
    // chart keeps its place.
    connect(cb_ftc_dxd, &QComboBox::currentTextChanged, this, [this] {
        if (active()) draw_grid();
    });
    options->addWidget(types);

    cb_ftc_showstyle = new QComboBox(this);
    cb_ftc_showstyle->setObjectName("cb_ftc_showstyle");
    cb_ftc_showstyle->addItems({"符号表示", "文字表示"});
    connect(cb_ftc_showstyle, &QComboBox::currentIndexChanged, this, [this] {
        if (active()) draw_grid();
    });
    options->addWidget(cb_ftc_showstyle);
    auto* limit = new QHBoxLayout;
    cb_ftc_limit_y = new QCheckBox("限制y轴最大值", this);
    cb_ftc_limit_y->setObjectName("cb_ftc_limit_y");
    cb_ftc_y_max = new QComboBox(this);
    cb_ftc_y_max->setObjectName("cb_ftc_y_max");
    for (const std::int32_t m : value_axis_limits) cb_ftc_y_max->addItem(QString::number(m));
    cb_ftc_y_max->setCurrentText(QString::number(default_value_axis_limit));
    cb_ftc_y_max->setEnabled(false);
    limit->addWidget(cb_ftc_limit_y);
    limit->addWidget(cb_ftc_y_max);
    options->addLayout(limit);
    // Both limit controls redraw through draw_chart, which calls show_newest, so the chart goes
    // back to the newest draws.
    connect(cb_ftc_limit_y, &QCheckBox::clicked, this, [this] {
        cb_ftc_y_max->setEnabled(cb_ftc_limit_y->isChecked());
        if (!active()) return;
        draw_chart();
        draw_grid();
    });
    connect(cb_ftc_y_max, &QComboBox::currentTextChanged, this, [this] {
        if (!active()) return;
        draw_chart();
        draw_grid();
    });

    auto* zoom = new QHBoxLayout;
    bb_ftc_larger = command_button(this, "bb_ftc_larger", "放大");
    bb_ftc_smaller = command_button(this, "bb_ftc_smaller", "缩小");
    zoom->addWidget(bb_ftc_larger);
    zoom->addWidget(bb_ftc_smaller);
    options->addLayout(zoom);
    auto* exports = new QHBoxLayout;
    b_ftc_filter = command_button(this, "b_ftc_filter", "过滤设置");
    b_zbcode = command_button(this, "b_zbcode", "指标代码");
    exports->addWidget(b_ftc_filter);
    exports->addWidget(b_zbcode);
    options->addLayout(exports);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName("Memo2");
    Memo2->setReadOnly(true);
    Memo2->setPlainText(
        "升降图：如果本期数据的值小于或等于上期数据的值则标示为Ｏ，代表降，否则为\nＸ，代表升。\n"
        "奇偶图：奇数为Ｏ，偶数为Ｘ。\n质合图：质数为Ｏ，合数为Ｘ。\n大小图：大数为Ｏ，小数为Ｘ。");
    options->addWidget(Memo2, 1);
    auto* side = new QWidget(this);
    side->setLayout(options);
    side->setFixedWidth(280);
    layout->addWidget(side);

    pm_chart_set = new QMenu(this);
    pm_chart_set->setObjectName("pm_chart_set");
    n_chart_set = pm_chart_set->addAction("图表设置");
    n_chart_set->setObjectName("n_chart_set");
    connect(n_chart_set, &QAction::triggered, this, &ftc_page::n_chart_setClick);
    connect(Chart_ftc, &signal_chart_view::context_menu_requested, this,
            [this](QPoint at) { pm_chart_set->popup(at); });
    // The view is resized during layout before any series exists; painting waits until draw_chart
    // has filled the figure.
    connect(Chart_ftc, &signal_chart_view::resized, this, [this] {
        if (!figure_.values.empty()) paint_chart();
    });
    // Runs for moves of the bar itself. sync_bar blocks this signal, so the paging state and the
    // bar do not drive each other in a circle.
    connect(sb_ftc_h, &QScrollBar::valueChanged, this, [this](int position) {
        paging_.scroll_to(position);
        paint_chart();
    });
    connect(bb_ftc_larger, &QPushButton::clicked, this, [this] {
        if (!paging_.zoom_in()) return;
        sync_bar();
        paint_chart();
    });
    connect(bb_ftc_smaller, &QPushButton::clicked, this, [this] {
        if (!paging_.zoom_out()) {
            notify(whole_series_message(paging_.count));
            return;
        }
        sync_bar();
        paint_chart();
    });
    connect(Chart_ftc, &signal_chart_view::key_paged, this, [this](paging_key k) {
        paging_.key(k);
        sync_bar();
        paint_chart();
    });
    connect(b_ftc_filter, &QPushButton::clicked, this, &ftc_page::b_ftc_filterClick);
    connect(b_zbcode, &QPushButton::clicked, this, &ftc_page::b_zbcodeClick);
    // These two come last because they already fire the handlers above: kind_chosen uses both
    // combo boxes, the view's value range and, through active(), its page control. The view must
    // therefore have created pc_zbpxz before it builds this page.
    rb_ftc_cgd->setChecked(true);
    rb_ftc_sjd->setChecked(true);
}

ftc_page::~ftc_page() = default;

// Tells whether this page is the current one. The option handlers ask it before drawing, since
// ts_ftcShow draws everything anew when the page is shown.
bool ftc_page::active() const { return view_->pc_zbpxz->currentIndex() == Tf_zbpxz::ts_ftc; }

signal_chart_kind ftc_page::kind() const {
    if (rb_ftc_wsd->isChecked()) return signal_chart_kind::tail;
    if (rb_ftc_ysd->isChecked()) return signal_chart_kind::remainder;
    if (rb_ftc_zfd->isChecked()) return signal_chart_kind::amplitude;
    if (rb_ftc_yld->isChecked()) return signal_chart_kind::omission;
    if (rb_ftc_ylzfd->isChecked()) return signal_chart_kind::omission_amplitude;
    return signal_chart_kind::regular;
}

signal_type ftc_page::type() const {
    if (rb_ftc_jod->isChecked()) return signal_type::odd_even;
    if (rb_ftc_zhd->isChecked()) return signal_type::prime_composite;
    if (rb_ftc_dxd->isChecked()) return signal_type::big_small;
    return signal_type::updown;
}

std::int32_t ftc_page::threshold() const { return typed_bound(cb_ftc_dxd->currentText().toStdString()).value_or(0); }

void ftc_page::set_threshold(std::int32_t t) {
    // Without the blocker the text change would call draw_grid at once, while the scratch column
    // may still hold the series of the previous kind.
    const QSignalBlocker quiet(cb_ftc_dxd);
    cb_ftc_dxd->setCurrentText(QString::number(t));
}

void ftc_page::kind_chosen() {
    const signal_chart_kind k = kind();
    cb_ftc_ysd->setEnabled(k == signal_chart_kind::remainder);
    set_threshold(default_threshold(k, cb_ftc_ysd->currentText().toInt(), view_->qz_from, view_->qz_to));
    // a page that is not shown is recomputed when it is shown next
    if (!active()) return;
    // The order matters: the chart writes the scratch column from which the grid takes its
    // signals.
    draw_chart();
    draw_grid();
}

void ftc_page::type_chosen() {
    // The threshold box is open only for 大小, the one type that uses it. Passing true to draw_grid
    // makes an unreadable threshold known by a message as well as by the mark.
    cb_ftc_dxd->setEnabled(rb_ftc_dxd->isChecked());
    if (active()) draw_grid(true);
}

void ftc_page::ts_ftcShow() {
    set_threshold(default_threshold(signal_chart_kind::regular, 0, view_->qz_from, view_->qz_to));
    draw_chart();
    draw_grid();
}

// Returns to the first kind and the first type. Setting a radio button that is already checked
// sends no signal, so only a real change runs the handlers.
void ftc_page::load_reset() {
    rb_ftc_cgd->setChecked(true);
    rb_ftc_sjd->setChecked(true);
}

void ftc_page::draw_chart() {
    const std::int32_t count = working_draw_data.RecordCount();
    // Records are numbered from 1, so {1, count} takes the whole working history; value_column
    // tells which field holds the indicator.
    const std::vector<std::int32_t> values = window_values(view_->value_column, {1, count});
    const signal_chart_kind k = kind();
    try {
        plotted_ = plotted_series(values, k, cb_ftc_ysd->currentText().toInt());
    } catch (const error& e) {
        notify(e.what());
        // A series that cannot be computed is replaced by zeros of the same length, so the scratch
        // column, the labels and the paging still match the number of draws.
        plotted_.assign(values.size(), 0);
    }
    write_value_column(plotted_column, plotted_);
    figure_.values = plotted_;
    figure_.labels = signal_chart_labels(window_values(0, {1, count}));
    figure_.title =
        signal_chart_title(view_->windowTitle().toStdString(), k, cb_ftc_ysd->currentText().toStdString());
    paging_.show_newest(static_cast<std::int32_t>(plotted_.size()));
    sync_bar();
    paint_chart();
}

void ftc_page::sync_bar() {
    // Both calls below can send valueChanged. A signal from setRange would run scroll_to with the
    // old or clamped position and alter paging_ before its own position has been set on the bar.
    const QSignalBlocker quiet(sb_ftc_h);
    sb_ftc_h->setRange(paging_.bar_min, paging_.bar_max);
    sb_ftc_h->setValue(paging_.bar_position);
}

// Repaints the stored series for the present paging window without recomputing it, so scrolling
// and zooming leave the scratch column and the grid alone.
void ftc_page::paint_chart() {
    figure_.x_min = paging_.axis_min;
    figure_.x_max = paging_.axis_max;
    // the value axis fits the points in view
    const auto [lo, hi] = value_axis_in_view(plotted_, figure_.x_min, figure_.x_max, cb_ftc_limit_y->isChecked(),
                                             cb_ftc_y_max->currentText().toInt());
    figure_.y_min = lo;
    figure_.y_max = hi;
    Chart_ftc->paint_with([this](canvas& c) { return paint_signal_chart(c, figure_); });
}

void ftc_page::draw_grid(bool tell) {
    const std::int32_t count = working_draw_data.RecordCount();
    const std::vector<std::int32_t> plotted = window_values(plotted_column, {1, count});
    // The threshold counts only for 大小: a text that is no whole number is
    // refused there (marked while typed, told when 大小 is chosen) and the
    // grid stays empty rather than show every draw as big.
    std::optional<std::int32_t> t = 0;
    if (type() == signal_type::big_small) {
        const auto read = read_typed_number(big_threshold_box, cb_ftc_dxd->currentText().toStdString());
        mark_box(cb_ftc_dxd, read ? QString() : QString::fromStdString(read.error()));
        if (read)
            t = *read;
        else
            t.reset();
        if (!read && tell) notify(read.error());
    } else {
        mark_box(cb_ftc_dxd, {});
    }
    if (t)
        columns_ = signal_grid(plotted, window_values(0, {1, count}), type(), *t);
    else
        columns_.clear();
    // Nothing is drawn here; the one-pixel canvas only serves to measure text in the given font.
    qt_canvas measure(1, 1);
    measure.font.name = "SimSun";
    measure.font.size = 9;
    const std::int32_t width = measure.text_width(" 101122001 ");
    // One column is added for the narrow column 0. With 30 signal columns the grid has 31 and
    // scrolls to column 30; with none it has just column 0.
    const auto columns = static_cast<std::int32_t>(columns_.size()) + 1;
    sg_ftc_signal->set_shape(columns, 6, 1, 1, width, 24);
    sg_ftc_signal->set_column_width(0, 12);
    // the newest run in view
    sg_ftc_signal->scroll_to_cell(columns - 1, 1);
}

std::string ftc_page::grid_text(std::int32_t column, std::int32_t row) const {
    // Index 1 of the style box is 文字表示, so words are asked for then and symbols otherwise. The
    // order of the two items in the constructor must stay as it is.
    return signal_grid_text(columns_, type(), cb_ftc_showstyle->currentIndex() == 1, column, row);
}

void ftc_page::paint_grid_cell(canvas& c, std::int32_t column, std::int32_t row, rect_i cell) {
    paint_signal_grid_cell(c, column, row, cell, grid_text(column, row));
}

void ftc_page::n_chart_setClick() {
    // The settings change only the look, so after 确定 the chart is repainted and not recomputed; on
    // cancel nothing happens.
    if (owned_by(chart_set_dialog(), window()).exec() != QDialog::Accepted) return;
    ApplyChartSettings();
    paint_chart();
}

void ftc_page::b_ftc_filterClick() {
    const cursor_guard keep(working_draw_data);
    // The code is preferred and cur_zb_gs stands in when it is empty. Both are empty when
    // chart_series_modally shows a plain series, and the command is then refused.
    const std::string base = !cur_zb_code.empty() ? cur_zb_code : cur_zb_gs;
    const std::int32_t count = working_draw_data.RecordCount();
    if (base.empty() || count == 0) {
        notify("该指标不能转至过滤");
        return;
    }
    const exported_formula e =
        export_formula(kind(), base, view_->zb_name.toStdString(), cb_ftc_ysd->currentText().toStdString());
    std::int32_t lo = 0, hi = 0;
    try {
        // The range is taken from the exported formula, which depends on the chart kind, and not
        // from the raw indicator. A false result and a thrown error both end the command, the
        // latter with its own message.
        if (!formula_max_min(e.formula, 1, count, lo, hi)) {
            notify("该指标不能转至过滤");
            return;
        }
    } catch (const error& x) {
        notify(x.what());
        return;
    }
    Tf_filter_zbpxz& d = owned_by(filter_zbpxz_dialog(), window());
    // The dialog opens with the full span of the formula, so accepting it unchanged excludes
    // nothing by range. Its showEvent resets the ticks but not these two texts.
    d.me_qzfwfrom->setText(QString::number(lo));
    d.me_qzfwto->setText(QString::number(hi));
    if (d.exec() != QDialog::Accepted) return;
    // 确定 took the range only when both bounds read
    const auto from = typed_bound(trimmed(d.me_qzfwfrom->text())), to = typed_bound(trimmed(d.me_qzfwto->text()));
    if (!from || !to) return;
    // The plotted value of the last record, as draw_chart left it in the scratch column. The check
    // for count == 0 above guarantees that such a record exists.
    const std::int32_t last = working_draw_data.Record(count).fields[plotted_column];
    const std::vector<std::int32_t> values = exported_values(*from, *to, last, d.filters());
    // A condition is not handed over without a name: when the export yields none, the formula text
    // itself is used.
    const std::string name = e.name.empty() ? e.formula : e.name;
    // rizu's door refuses or takes the row and tells which
    if (hand_formula_condition) hand_formula_condition({name, e.formula, d.cb_rc->isChecked(), values});
}

void ftc_page::b_zbcodeClick() {
    const exported_formula e =
        export_formula(kind(), cur_zb_code, view_->zb_name.toStdString(), cb_ftc_ysd->currentText().toStdString());
    Tf_zbcode& d = owned_by(zbcode_dialog(), window());
    d.e_zb_name->setText(QString::fromStdString(e.name));
    d.e_zb_code->setText(QString::fromStdString(e.formula));
    d.fill_groups();
    if (d.exec() != QDialog::Accepted) return;
    // The texts are read back from the boxes because the user may have edited the name or the
    // formula. If nothing was saved the command ends without a broadcast.
    if (!save_formula_in_group(zbcollect.user_groups, d.cb_fz->currentIndex(), trimmed(d.e_zb_code->text()),
                               trimmed(d.e_zb_name->text())))
        return;
    change_broadcast.BroadcastMessage(WM_INDICATORSCHANGED);
}

}  // namespace luvaro
