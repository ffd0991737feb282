/*
 * Builds the statistics page and keeps its chart in step with the controls and the draw history.
 * The range and display controls lead to ShowNumberChart, which marks faulty boxes, counts the
 * range into bars_ and calls draw; a resize calls draw alone and reuses bars_. New data goes
 * through data_changed, which refills the issue lists and sets stale_, so that a hidden page is
 * counted only when refresh_active_page brings it forward. Where code sets one control on behalf
 * of another, signals are blocked to avoid a second count.
 */
#include "analysis/ui/tf_tjq.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/count_charts.h"
#include "analysis/ui/count_pages.h"
#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/scroll_bars.h"
#include "platform/ui/text_list_model.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

Tf_tjq* f_tjq = nullptr;

namespace {
std::string text_of(const QComboBox* cb) { return cb->currentText().toStdString(); }
}  // namespace

Tf_tjq::Tf_tjq(QWidget* parent) : module_window("统计区", {WM_DATACHANGED, WM_GAMECHANGED}, parent) {
    setObjectName("f_tjq");
    notice_label()->hide();
    // The cast is unchecked: it relies on module_window having installed a QVBoxLayout.
    auto* root = static_cast<QVBoxLayout*>(layout());

    // ---- the range
    auto* range = new QHBoxLayout;
    rb_fxtj_nearqs = new QRadioButton("近", this);
    rb_fxtj_nearqs->setObjectName("rb_fxtj_nearqs");
    combo_fxtj_nearqs = new QComboBox(this);
    combo_fxtj_nearqs->setObjectName("combo_fxtj_nearqs");
    combo_fxtj_nearqs->setEditable(true);
    // Enter takes what was typed; it is not a new item of the list
    combo_fxtj_nearqs->setInsertPolicy(QComboBox::NoInsert);
    combo_fxtj_nearqs->addItems(near_count_items());
    combo_fxtj_nearqs->setCurrentText("10");
    combo_fxtj_nearqs->setMinimumContentsLength(6);
    declare_text_box(combo_fxtj_nearqs, "近几期：1以上的整数或“所有”");
    combo_fxtj_nearqs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sb_fxtj = new page_scroll_bar(Qt::Horizontal, this);
    sb_fxtj->setObjectName("sb_fxtj");
    sb_fxtj->setMinimum(1);
    sb_fxtj->setMaximum(1);
    sb_fxtj->setPageStep(10);
    sb_fxtj->setMinimumWidth(120);
    rb_fxtj_self = new QRadioButton("自定义", this);
    rb_fxtj_self->setObjectName("rb_fxtj_self");
    cb_fxtj_from = new QComboBox(this);
    cb_fxtj_from->setObjectName("cb_fxtj_from");
    cb_fxtj_to = new QComboBox(this);
    cb_fxtj_to->setObjectName("cb_fxtj_to");
    for (QComboBox* cb : {cb_fxtj_from, cb_fxtj_to}) {
        // data_changed casts the model back to text_list_model to append the issues, so the two
        // places must agree on the type.
        cb->setModel(new text_list_model(cb));
        cb->setEditable(true);
        cb->setMinimumContentsLength(10);
        // Off to match 近, which is the mode checked below before any signal is connected.
        cb->setEnabled(false);
        declare_text_box(cb, "期号");
    }
    l_tjq = new QLabel(this);
    l_tjq->setObjectName("l_tjq");
    b_kstj = new QPushButton("开始统计", this);
    b_kstj->setObjectName("b_kstj");
    b_kstj->setAutoDefault(false);
    rb_fxtj_nearqs->setChecked(true);
    auto* range_group = new QButtonGroup(this);
    range_group->addButton(rb_fxtj_nearqs);
    range_group->addButton(rb_fxtj_self);
    range->addWidget(rb_fxtj_nearqs);
    range->addWidget(combo_fxtj_nearqs);
    range->addWidget(sb_fxtj);
    range->addWidget(new QLabel("期统计", this));
    range->addStretch(1);
    root->addLayout(range);
    // 自定义 in a row of its own under 近: side by side the two made the page
    // wider than the least window
    auto* own_range = new QHBoxLayout;
    own_range->addWidget(rb_fxtj_self);
    own_range->addWidget(cb_fxtj_from);
    own_range->addWidget(new QLabel("<=统计区域<=", this));
    own_range->addWidget(cb_fxtj_to);
    own_range->addWidget(l_tjq);
    own_range->addSpacing(16);
    own_range->addWidget(b_kstj);
    own_range->addStretch(1);
    root->addLayout(own_range);

    // ---- the tab: the chart and its options below it
    pc_tjq = new QTabWidget(this);
    pc_tjq->setObjectName("pc_tjq");
    ts_jzd = new QWidget(pc_tjq);
    ts_jzd->setObjectName("ts_jzd");
    pc_tjq->addTab(ts_jzd, "号码统计柱状图");
    auto* tab = new QVBoxLayout(ts_jzd);
    chart_hmtj = new image_view(ts_jzd);
    chart_hmtj->setObjectName("chart_hmtj");
    chart_hmtj->setMinimumSize(400, 240);
    tab->addWidget(chart_hmtj, 1);
    // the chart is drawn at its own size, whenever that size is given to it
    connect(chart_hmtj, &image_view::resized, this, [this] { draw(); });
    auto* options = new QHBoxLayout;
    rb_ahm = new QRadioButton("按号码显示", ts_jzd);
    rb_ahm->setObjectName("rb_ahm");
    rb_aappcs = new QRadioButton("按出现次数顺序", ts_jzd);
    rb_aappcs->setObjectName("rb_aappcs");
    rb_aconccs = new QRadioButton("按遗漏次数顺序", ts_jzd);
    rb_aconccs->setObjectName("rb_aconccs");
    auto* order = new QButtonGroup(this);
    cb_appcs = new QCheckBox("出现次数", ts_jzd);
    cb_appcs->setObjectName("cb_appcs");
    cb_conccs = new QCheckBox("遗漏次数", ts_jzd);
    cb_conccs->setObjectName("cb_conccs");
    cb_hmtj_3d = new QCheckBox("三维图", ts_jzd);
    cb_hmtj_3d->setObjectName("cb_hmtj_3d");
    for (QCheckBox* cb : {cb_appcs, cb_conccs, cb_hmtj_3d}) cb->setChecked(true);
    rb_hmtj_xscs = new QRadioButton("显示次数", ts_jzd);
    rb_hmtj_xscs->setObjectName("rb_hmtj_xscs");
    rb_hmtj_xsbfb = new QRadioButton("显示百分比例", ts_jzd);
    rb_hmtj_xsbfb->setObjectName("rb_hmtj_xsbfb");
    auto* marks = new QButtonGroup(this);
    for (QRadioButton* b : {rb_ahm, rb_aappcs, rb_aconccs}) {
        order->addButton(b);
        options->addWidget(b);
    }
    options->addStretch(1);
    tab->addLayout(options);
    // what the bars show in a second row: in one row with the order the
    // options were wider than the least window
    auto* shown = new QHBoxLayout;
    shown->addWidget(cb_appcs);
    shown->addWidget(cb_conccs);
    shown->addWidget(cb_hmtj_3d);
    shown->addSpacing(16);
    for (QRadioButton* b : {rb_hmtj_xscs, rb_hmtj_xsbfb}) {
        marks->addButton(b);
        shown->addWidget(b);
    }
    shown->addStretch(1);
    tab->addLayout(shown);
    // the defaults once every radio button is in its group: the two groups
    // share a parent and would otherwise clear each other
    rb_ahm->setChecked(true);
    rb_hmtj_xscs->setChecked(true);
    root->addWidget(pc_tjq, 1);

    // ---- every control leads to the computation
    connect(rb_fxtj_nearqs, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        l_tjq->clear();
        cb_fxtj_from->setEnabled(false);
        cb_fxtj_to->setEnabled(false);
        combo_fxtj_nearqs->setEnabled(true);
        sb_fxtj->setEnabled(true);
        ShowNumberChart();
    });
    connect(rb_fxtj_self, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        cb_fxtj_from->setEnabled(true);
        cb_fxtj_to->setEnabled(true);
        combo_fxtj_nearqs->setEnabled(false);
        sb_fxtj->setEnabled(false);
        show_range_length();
        ShowNumberChart();
    });
    // A count is taken whole (Enter, leaving the box, a pick from the list);
    // typing only marks a text that cannot be counted, and the chart goes on
    // showing the count in force.
    connect(combo_fxtj_nearqs, &QComboBox::currentTextChanged, this, [this] {
        // near_range is called only for the error it may throw; its result is dropped, and an
        // empty fault takes the mark away.
        if (!rb_fxtj_nearqs->isChecked()) return;
        QString fault;
        try {
            near_range(text_of(combo_fxtj_nearqs));
        } catch (const error& e) {
            fault = QString::fromStdString(e.what());
        }
        mark_box(combo_fxtj_nearqs, fault);
    });
    connect(combo_fxtj_nearqs->lineEdit(), &QLineEdit::editingFinished, this, [this] { take_near_count(); });
    connect(combo_fxtj_nearqs, &QComboBox::activated, this, [this] { take_near_count(); });
    // Moving the bar writes its position into the 近 box. The box is blocked meanwhile, and
    // taken_near_ is set to the new text so that leaving the box later does not count the same
    // number again.
    connect(sb_fxtj, &QScrollBar::valueChanged, this, [this](int position) {
        {
            const QSignalBlocker block(combo_fxtj_nearqs);
            combo_fxtj_nearqs->setCurrentText(QString::number(position));
        }
        taken_near_ = combo_fxtj_nearqs->currentText();
        ShowNumberChart();
    });
    // Runs on each keystroke as well as on a pick, hence quiet: a half-typed issue is marked
    // without a message.
    for (QComboBox* cb : {cb_fxtj_from, cb_fxtj_to})
        connect(cb, &QComboBox::currentTextChanged, this, [this] {
            show_range_length();
            ShowNumberChart(true);
        });
    connect(b_kstj, &QPushButton::clicked, this, [this] { ShowNumberChart(); });
    // Each change of order or mark toggles two buttons; ignoring the one switched off gives a
    // single redraw.
    for (QRadioButton* b : {rb_ahm, rb_aappcs, rb_aconccs, rb_hmtj_xscs, rb_hmtj_xsbfb})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) ShowNumberChart();
        });
    // The lambda drops the signal's bool. Connected directly, it would arrive as quiet and silence
    // errors whenever a box is ticked.
    for (QCheckBox* cb : {cb_appcs, cb_conccs, cb_hmtj_3d})
        connect(cb, &QCheckBox::toggled, this, [this] { ShowNumberChart(); });
    f_tjq = this;
}

Tf_tjq::~Tf_tjq() {
    if (f_tjq == this) f_tjq = nullptr;
}

// Read afresh from the controls for each count and each drawing, so there is no stored copy to
// keep in step. With neither of the two count orders checked, the order is by number.
number_chart_look Tf_tjq::look() const {
    number_chart_look l;
    l.order = rb_aappcs->isChecked()    ? number_order::by_appearances
              : rb_aconccs->isChecked() ? number_order::by_omission
                                        : number_order::by_number;
    l.show_appearances = cb_appcs->isChecked();
    l.show_omissions = cb_conccs->isChecked();
    l.three_d = cb_hmtj_3d->isChecked();
    l.percent = rb_hmtj_xsbfb->isChecked();
    l.lotto = game_table[current_game].kind == 1;
    return l;
}

// Brings the scroll bar to the typed count, then counts. With 500 draws, "30" moves the bar to 30
// and "所有" to 500, while a text that is no number leaves it where it was and is refused by
// ShowNumberChart.
void Tf_tjq::take_near_count() {
    // Enter both finishes the text and picks a listed one: taken (or told) once
    const QString text = combo_fxtj_nearqs->currentText();
    if (text == taken_near_) return;
    // Stored before counting, so a refused text is told once and not again when the box loses
    // focus.
    taken_near_ = text;
    {
        // Unblocked, the bar's handler would write its position over the text, turning "所有" into a
        // number, and count a second time.
        const QSignalBlocker block(sb_fxtj);
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        if (text.trimmed() == "所有") sb_fxtj->setValue(sb_fxtj->maximum());
        else if (ok) sb_fxtj->setValue(n);
    }
    ShowNumberChart();
}

// Shows how many draws the two issues span. A range that cannot be read just empties the label.
void Tf_tjq::show_range_length() {
    try {
        const count_range r = issue_range(text_of(cb_fxtj_from), text_of(cb_fxtj_to));
        l_tjq->setText(QString::fromStdString(issue_count_text(r.draws)));
    } catch (const error&) {
        l_tjq->clear();  // the computation says what is wrong
    }
}

// Works in two passes: first each box of the active mode is read alone to place the marks, then
// the whole range is read and counted. The marks are therefore right even when quiet holds the
// message back.
void Tf_tjq::ShowNumberChart(bool quiet) {
    // Cleared even if the count then fails, so bringing the page forward does not retry a range
    // already refused.
    stale_ = false;
    // The box at fault is found by reading each box of the mode on its own.
    const auto fault_of = [](QComboBox* box, const auto& read) {
        try {
            read(text_of(box));
        } catch (const error& e) {
            return QString::fromStdString(e.what());
        }
        return QString();
    };
    const bool self = rb_fxtj_self->isChecked();
    // Without draws the issue lists are empty, and reading them would mark boxes the user cannot
    // fill; 自定义 then skips the reading.
    const bool history = working_draw_data.RecordCount() > 0;
    // In 自定义 mode the 近 box is not used, so its mark is taken away instead of being checked.
    mark_box(combo_fxtj_nearqs, self ? QString() : fault_of(combo_fxtj_nearqs, [](const std::string& t) { near_range(t); }));
    const QString from_fault =
        self && history ? fault_of(cb_fxtj_from, [](const std::string& t) { issue_record(from_issue_box, t); }) : QString();
    QString to_fault =
        self && history ? fault_of(cb_fxtj_to, [](const std::string& t) { issue_record(to_issue_box, t); }) : QString();
    // two issues that read but stand the wrong way round: the end is at fault
    if (self && history && from_fault.isEmpty() && to_fault.isEmpty())
        to_fault = fault_of(cb_fxtj_to, [this](const std::string& t) { issue_range(text_of(cb_fxtj_from), t); });
    mark_box(cb_fxtj_from, from_fault);
    mark_box(cb_fxtj_to, to_fault);
    try {
        // Stays empty for 自定义 without history, which gives no bars and a blank count rather than
        // an error.
        std::optional<count_range> range;
        if (self) {
            if (history) range = issue_range(text_of(cb_fxtj_from), text_of(cb_fxtj_to));
        } else {
            range = near_range(text_of(combo_fxtj_nearqs));
        }
        const number_chart_look l = look();
        // Assigned only after reading and counting have succeeded; an exception before that leaves
        // the former bars in place.
        bars_ = range ? number_bars(count_numbers(*range), l.order, l.lotto) : std::vector<number_bar>{};
    } catch (const error& e) {
        if (!quiet) notify(e.what());
        return;
    }
    draw();
}

// Paints bars_ as last counted over the full area of the canvas, so a resize costs no new count.
void Tf_tjq::draw() {
    const number_chart_look l = look();
    chart_hmtj->paint_with([&](canvas& c) { paint_number_chart(c, {0, 0, c.width(), c.height()}, bars_, l); });
}

// Refills the issue lists and the bar's range from the new history. The current record is noted
// first and put back at the end, if that number still exists.
void Tf_tjq::data_changed() {
    const std::int32_t recno = working_draw_data.RecNo();
    const std::int32_t count = working_draw_data.RecordCount();
    {
        // Unblocked, clearing and selecting would each start a count on half-filled boxes.
        const QSignalBlocker from(cb_fxtj_from), to(cb_fxtj_to);
        QStringList issues;
        issues.reserve(count);
        // Records are numbered from 1 but list items from 0, so record r becomes item r - 1.
        for (std::int32_t r = 1; r <= count; ++r) issues.push_back(QString::number(working_draw_data.Record(r).fields[0]));
        for (QComboBox* cb : {cb_fxtj_from, cb_fxtj_to}) {
            cb->clear();
            static_cast<text_list_model*>(cb->model())->append(issues);
        }
        // Preselects the last 100 issues. With 250 draws the items are 150 and 249, that is
        // records 151 to 250; with 40 draws they are 0 and 39; with none both are -1 and nothing
        // is selected.
        cb_fxtj_from->setCurrentIndex(count == 0 ? -1 : std::max(count - 100, 0));
        cb_fxtj_to->setCurrentIndex(count - 1);
    }
    {
        const QSignalBlocker block(sb_fxtj);
        // Kept at 1 or more: a maximum of 0 would pull the bar's minimum of 1 down with it. It is
        // set before the value, which Qt clamps to the range.
        sb_fxtj->setMaximum(std::max(count, 1));
        bool ok = false;
        const int n = combo_fxtj_nearqs->currentText().trimmed().toInt(&ok);
        // A text that is no number, such as "所有", puts the bar at its end; "10" puts it at 10. The
        // text in the box itself is left alone.
        sb_fxtj->setValue(ok ? n : count);
    }
    if (recno >= 1 && recno <= count) working_draw_data.SetRecNo(recno);
    // counting waits until the page is seen
    stale_ = true;
    // Quiet, because new data is not a command of the user; a box that no longer fits is only
    // marked.
    if (isVisible()) ShowNumberChart(true);
}

// The lists are refilled before the base class handles the message. WM_GAMECHANGED has no step of
// its own here and goes straight to the base class.
void Tf_tjq::receive(change_message message) {
    if (message == WM_DATACHANGED) data_changed();
    module_window::receive(message);
}

void Tf_tjq::refresh_active_page() {
    module_window::refresh_active_page();
    pc_tjq->setCurrentWidget(ts_jzd);
    // However many data changes came while the page was hidden, they cost one count here; with
    // nothing changed, the chart is kept.
    if (stale_) ShowNumberChart(true);
}

}  // namespace luvaro
