/*
 * Collects indicator lines, feature ticks and a range of draws, searches them on a worker and
 * lists the conditions that fit. Results live twice, as rows of search_conds and as lines of
 * m_fitcond; item i of the list is row i + 1 of the table, and checking, tidying, analysis and
 * export depend on that. The range options drive the two issue combos, with filling_ marking
 * changes made by the program so that they are not taken for the user's. The history verification
 * uses the same lines and settings, then writes a report. The window is made once and reused, so
 * its issue lists are refilled at each showing.
 */
#include "combination/ui/tf_searchcond.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMessageBox>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>

#include "analysis/analysis_globals.h"
#include "analysis/indicator_lines.h"
#include "analysis/ui/tf_loadsyszb.h"
#include "analysis/ui/tf_zbps.h"
#include "combination/combination_builder.h"
#include "combination/combination_globals.h"
#include "combination/condition_reports.h"
#include "combination/condition_search_table.h"
#include "combination/ui/filter_assistant_view.h"
#include "combination/ui/result_tools_dialogs.h"
#include "combination/ui/tf_zh.h"
#include "data/data_globals.h"
#include "indicators/attribute_kinds.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/typed_number.h"
#include "platform/program_folder.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/text_list_model.h"
#include "platform/ui/ui_job.h"
#include "platform/ui/number_box.h"
#include "platform/ui/typed_memo.h"

namespace luvaro {

// Set by searchcond_window and cleared by the destructor, so a window destroyed with its owner is
// made anew at the next request.
Tf_searchcond* f_searchcond = nullptr;

namespace {

// Runs job on the job runner's worker under command: the wait window's bar
// follows the job's progress and its 取消 stops the job. Nothing when the
// user stopped it: the caller then changes nothing.
template <typename T>
std::optional<T> run_search_job(std::string_view command, const char* text,
                                const std::function<T(const search_progress&)>& job) {
    // Filled on the worker and read here after run_long_job has returned. Being optional, it asks
    // no default constructor of T.
    std::optional<T> result;
    const bool finished = run_long_job(command, QString::fromUtf8(text), [&](wait_job_control& control) {
        search_progress p;
        // Both numbers are forced to 0 or more, and done to at most total, before the casts; a
        // negative value would turn into a huge unsigned one. 12 of 10 is reported as 10 of 10,
        // and -1 of 10 as 0 of 10.
        p.step = [&control](std::int64_t done, std::int64_t total) {
            const std::int64_t all = std::max<std::int64_t>(total, 0);
            return control.progress(static_cast<std::uint64_t>(std::clamp<std::int64_t>(done, 0, all)),
                                    static_cast<std::uint64_t>(all));
        };
        result.emplace(job(p));
    });
    // The job may have left a result even though it was stopped; finished decides, so a partial
    // result does not reach the caller.
    if (!finished) return std::nullopt;
    return result;
}

// Records count from 1 and the list from 0, so the issue at index i is record i + 1. search_range
// and select_issue_range convert by this offset, so no record may be skipped here.
QStringList history_issues() {
    QStringList issues;
    issues.reserve(working_draw_data.RecordCount());
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
        issues << QString::number(working_draw_data.Record(r).fields[0]);
    return issues;
}

// For combos made by issue_combo, whose model is a text_list_model; the cast would be wrong for
// those of number_combo. Emptying and refilling moves the current index and sends signals, which
// is why Tf_searchcond sets filling_ around the call.
void fill_issue_combo(QComboBox* c, const QStringList& issues) {
    auto* model = static_cast<text_list_model*>(c->model());
    if (model->rowCount() > 0) model->removeRows(0, model->rowCount(), {});
    model->append(issues);
}

// The combo is editable, but NoInsert keeps typed text out of the list. An added entry would shift
// the match between list index and draw record.
QComboBox* issue_combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setModel(new text_list_model(c));
    c->setMinimumContentsLength(9);
    declare_text_box(c, "期号");
    return c;
}

// The entries from..to are suggestions, not limits: the user may type another number, and the
// accepted range is declared apart. The value counts as text; whole_number reads currentText and
// not the index.
QComboBox* number_combo(QWidget* parent, const char* name, int from, int to, const char* text) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    for (int i = from; i <= to; ++i) c->addItem(QString::number(i));
    c->setCurrentText(text);
    c->setMinimumContentsLength(3);
    return c;
}

QCheckBox* check_box(QWidget* parent, const char* name, const char* caption, bool on = false) {
    auto* b = new QCheckBox(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setChecked(on);
    return b;
}

// The number a box holds (low at least); else the box is marked and its
// message, naming it, shown.
std::optional<std::int32_t> whole_number(QComboBox* box, const char* caption, std::int32_t low) {
    const auto v = read_typed_number(caption, box->currentText().toStdString(), low);
    mark_box(box, v ? QString() : QString::fromStdString(v.error()));
    if (!v) {
        notify(v.error());
        return std::nullopt;
    }
    return *v;
}

// Gives 0 for text that is no number. Records start at 1, so callers can take 0 to mean that the
// issue was not found.
std::int32_t issue_text_record(const QString& text) {
    bool number = false;
    const std::int32_t issue = text.trimmed().toInt(&number);
    return number ? issue_record(issue) : 0;
}

std::string report_path() { return native_path(program_folder, verification_report_name); }

}  // namespace

// ---------------------------------------------------------------- Tf_yhzl

Tf_yhzl::Tf_yhzl(QWidget* parent) : QDialog(parent) {
    setObjectName("f_yhzl");
    setWindowTitle("优化整理");
    auto* label = new QLabel("指标值的出现频率与平均频率的差值要求<=", this);
    e_uplimit = new number_box(this);
    e_uplimit->setObjectName("e_uplimit");
    declare_number_box(e_uplimit, 0, 100, "差值要求");
    e_uplimit->setValue(30);
    ok_cancel_options o;
    o.ok_name = "Button1";
    o.cancel_name = "Button2";
    // The buttons do no work beyond closing the dialog with a result. b_yhzlClick and
    // b_hitoryClick run it and read e_uplimit when exec returns 1.
    o.ok_click = row_click::modal_result;
    o.cancel_click = row_click::modal_result;
    o.ok_default = true;
    const ok_cancel_buttons row = ok_cancel_row(this, o);
    Button1 = row.ok;
    Button2 = row.cancel;
    auto* l = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    line->addWidget(label);
    line->addWidget(e_uplimit);
    l->addLayout(line);
    l->addLayout(row.row);
}

// ---------------------------------------------------------------- Tf_history_param

Tf_history_param::Tf_history_param(QWidget* parent) : QDialog(parent) {
    setObjectName("f_history_param");
    setWindowTitle("历史验证");
    cb_startfrom = issue_combo(this, "cb_startfrom");
    cb_to = issue_combo(this, "cb_to");
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    cb_yhzl = check_box(this, "cb_yhzl", "是否优化整理");
    ok_cancel_options o;
    o.ok_click = row_click::modal_result;
    o.cancel_click = row_click::modal_result;
    const ok_cancel_buttons row = ok_cancel_row(this, o);
    b_ok = row.ok;
    b_cancel = row.cancel;
    auto* l = new QVBoxLayout(this);
    auto* range = new QHBoxLayout;
    range->addWidget(cb_startfrom);
    range->addWidget(new QLabel("<=历史验证期<=", this));
    range->addWidget(cb_to);
    l->addLayout(range);
    l->addWidget(Label1);
    l->addWidget(cb_yhzl);
    l->addLayout(row.row);
    // Choosing an entry changes the index and typing changes the text, so both signals are
    // followed.
    for (QComboBox* c : {cb_startfrom, cb_to}) {
        connect(c, &QComboBox::currentIndexChanged, this, [this] { refresh_count(); });
        connect(c, &QComboBox::editTextChanged, this, [this] { refresh_count(); });
    }
}

void Tf_history_param::refresh_count() {
    // Both ends count: indexes 94 and 98 give 98 - 94 + 1 = 5.
    Label1->setText("共验证" + QString::number(cb_to->currentIndex() - cb_startfrom->currentIndex() + 1) + "期");
}

void Tf_history_param::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Read again at each showing, because the dialog outlives a single use and the draws may have
    // changed meanwhile.
    QStringList issues = history_issues();
    if (!issues.isEmpty()) issues.removeLast();  // the newest draw has no draw after it to verify
    for (QComboBox* c : {cb_startfrom, cb_to}) fill_issue_combo(c, issues);
    cb_to->setCurrentIndex(cb_to->count() - 1);
    // Proposes the last five issues that can be verified. With 100 draws 99 entries remain, so the
    // range runs from index 94 to 98; with fewer than five entries it starts at 0.
    cb_startfrom->setCurrentIndex(std::max(0, static_cast<int>(cb_startfrom->count()) - 5));
    refresh_count();
}

// ---------------------------------------------------------------- Tf_searchcond

Tf_searchcond::Tf_searchcond(QWidget* parent) : QDialog(parent) {
    setObjectName("f_searchcond");
    setWindowTitle("极限条件搜索");
    setModal(true);

    m_searchcond = new QPlainTextEdit(this);
    m_searchcond->setObjectName("m_searchcond");
    declare_memo(m_searchcond, QString(), "搜索的指标列表", 2000, 200000);
    m_searchcond->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_fitcond = new QListWidget(this);
    m_fitcond->setObjectName("m_fitcond");
    m_fitcond->setUniformItemSizes(true);
    // Qt delivers mouse and tooltip events of a scrolling widget to its viewport, so the filter
    // goes on the viewports below as well as on the widgets.
    for (QWidget* w : {static_cast<QWidget*>(m_searchcond), static_cast<QWidget*>(m_fitcond)}) {
        w->installEventFilter(this);
        w->setMouseTracking(true);
    }
    m_searchcond->viewport()->installEventFilter(this);
    m_fitcond->viewport()->installEventFilter(this);

    b_syszb = command_button(this, "b_syszb", "追加系统指标");
    b_zbps = command_button(this, "b_zbps", "追加派生指标");
    b_load = command_button(this, "b_load", "追加载入");
    b_save = command_button(this, "b_save", "保存");
    b_clear = command_button(this, "b_clear", "清除");
    b_check = command_button(this, "b_check", "核对");
    b_fitcond_clear = command_button(this, "b_fitcond_clear", "清除");
    b_fitcond_zbpx = command_button(this, "b_fitcond_zbpx", "指标剖析");
    b_yhzl = command_button(this, "b_yhzl", "优化整理");
    Button1 = command_button(this, "Button1", "全选");
    Button2 = command_button(this, "Button2", "默认");
    b_search = command_button(this, "b_search", "开始搜索");
    b_gencond = command_button(this, "b_gencond", "形成条件");
    b_hitory = command_button(this, "b_hitory", "历史验证");
    b_return = command_button(this, "b_return", "返回");

    auto* features = new QGroupBox("依据的特性", this);
    cb_tx_zb = check_box(features, "cb_tx_zb", "指标本身", true);
    cb_tx_sj = check_box(features, "cb_tx_sj", "升降", true);
    cb_tx_jo = check_box(features, "cb_tx_jo", "奇偶");
    cb_tx_zh = check_box(features, "cb_tx_zh", "质合");
    cb_tx_wdzh = check_box(features, "cb_tx_wdzh", "尾的质合");
    cb_tx_wddx = check_box(features, "cb_tx_wddx", "尾的大小");
    cb_tx_wddzx = check_box(features, "cb_tx_wddzx", "尾的大中小");
    cb_tx_012 = check_box(features, "cb_tx_012", "012路");
    cb_tx_c4ys = check_box(features, "cb_tx_c4ys", "除4余数");
    cb_tx_c5ys = check_box(features, "cb_tx_c5ys", "除5余数");
    cb_tx_c6ys = check_box(features, "cb_tx_c6ys", "除6余数");
    cb_tx_ys = check_box(features, "cb_tx_ys", "除");
    combo_tx_ys = number_combo(features, "combo_tx_ys", 2, 30, "7");
    // The list offers 2 to 30, but a typed divisor may be any whole number from 1.
    declare_number_box(combo_tx_ys, 1, INT32_MAX);
    cb_tx_wdyy = check_box(features, "cb_tx_wdyy", "尾的阴阳");
    cb_tx_wdlwr = check_box(features, "cb_tx_wdlwr", "尾的冷温热");
    cb_tx_lgc = check_box(features, "cb_tx_lgc", "邻孤传");
    cb_tx_fgz = check_box(features, "cb_tx_fgz", "复隔中");
    cb_tx_spj = check_box(features, "cb_tx_spj", "升平降");
    {
        auto* g = new QGridLayout(features);
        // Can be called just now that the feature boxes exist; earlier the array would hold null
        // pointers. The position in it gives the cell: cb_tx_ys has index 11, so row 11 / 4 = 2
        // and column 11 % 4 = 3.
        const auto boxes = feature_boxes();
        int at = 0;
        for (QCheckBox* b : boxes) {
            const int row = at / 4;
            const int column = at % 4;
            ++at;
            // This feature needs its divisor beside it, so the box, the combo and the word 余数
            // share one cell.
            if (b == cb_tx_ys) {
                auto* with = new QHBoxLayout;
                with->setSpacing(2);
                with->addWidget(cb_tx_ys);
                with->addWidget(combo_tx_ys);
                with->addWidget(new QLabel("余数", features));
                with->addStretch();
                g->addLayout(with, row, column);
            } else {
                g->addWidget(b, row, column);
            }
        }
    }

    auto* theories = new QGroupBox("排除依据的理论", this);
    cb_ll_xl = check_box(theories, "cb_ll_xl", "序列");
    combo_ll_xl_from = number_combo(theories, "combo_ll_xl_from", 1, 100, "5");
    combo_ll_xl_to = number_combo(theories, "combo_ll_xl_to", 1, 100, "15");
    for (QComboBox* c : {combo_ll_xl_from, combo_ll_xl_to}) declare_number_box(c, 1, INT32_MAX);
    cb_ll_yclimit = check_box(theories, "cb_ll_yclimit", "遗传极限", true);
    {
        auto* l = new QGridLayout(theories);
        l->addWidget(cb_ll_xl, 0, 0);
        l->addWidget(combo_ll_xl_from, 0, 1);
        l->addWidget(new QLabel("<=序列长度<=", theories), 0, 2);
        l->addWidget(combo_ll_xl_to, 0, 3);
        l->addWidget(cb_ll_yclimit, 1, 0);
    }
    const auto sequence_enabled = [this] {
        combo_ll_xl_from->setEnabled(cb_ll_xl->isChecked());
        combo_ll_xl_to->setEnabled(cb_ll_xl->isChecked());
    };
    // Run once by hand: the box starts unticked, and toggled comes with later changes only.
    sequence_enabled();
    connect(cb_ll_xl, &QCheckBox::toggled, this, sequence_enabled);

    cb_rc = check_box(this, "cb_rc", "条件是否都容错");

    auto* range = new QGroupBox("搜索区域", this);
    rb_allqs = new QRadioButton("所有期", range);
    rb_allqs->setObjectName("rb_allqs");
    rb_nearqs = new QRadioButton("近", range);
    rb_nearqs->setObjectName("rb_nearqs");
    // Set before the toggled handlers are connected, so nothing is applied yet. The combos are
    // still empty here; refill_issue_combos applies the option when the window is shown.
    rb_nearqs->setChecked(true);
    e_nearqs = new QLineEdit("50", range);
    e_nearqs->setObjectName("e_nearqs");
    e_nearqs->setMaximumWidth(60);
    declare_number_box(e_nearqs, 1, INT32_MAX);
    UpDown1 = new QSpinBox(range);
    UpDown1->setObjectName("UpDown1");
    declare_number_box(UpDown1, 0, 1000000);
    // One press of an arrow moves the count by ten, from 50 to 60 or 40.
    UpDown1->setSingleStep(10);
    UpDown1->setValue(50);
    UpDown1->setFixedWidth(18);
    UpDown1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // only its arrows show: the number is e_nearqs's
    if (auto* number = UpDown1->findChild<QLineEdit*>()) number->hide();
    rb_selfqs = new QRadioButton("自定义区域", range);
    rb_selfqs->setObjectName("rb_selfqs");
    cb_startfrom = issue_combo(range, "cb_startfrom");
    cb_to = issue_combo(range, "cb_to");
    {
        auto* l = new QGridLayout(range);
        l->addWidget(rb_allqs, 0, 0);
        auto* near = new QHBoxLayout;
        near->setSpacing(2);
        near->addWidget(rb_nearqs);
        near->addWidget(e_nearqs);
        near->addWidget(UpDown1);
        near->addWidget(new QLabel("期", range));
        near->addStretch();
        l->addLayout(near, 0, 1);
        l->addWidget(rb_selfqs, 0, 2);
        auto* issues = new QHBoxLayout;
        issues->addWidget(cb_startfrom);
        issues->addWidget(new QLabel("<=搜索区域<=", range));
        issues->addWidget(cb_to);
        issues->addStretch();
        l->addLayout(issues, 1, 0, 1, 3);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("要搜索的指标", this));
    left->addWidget(m_searchcond, 1);
    auto* left_buttons = new QHBoxLayout;
    for (QPushButton* b : {b_syszb, b_zbps, b_load, b_save, b_clear}) left_buttons->addWidget(b);
    left->addLayout(left_buttons);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("符合条件的指标", this));
    right->addWidget(m_fitcond, 1);
    auto* right_buttons = new QHBoxLayout;
    for (QPushButton* b : {b_check, b_fitcond_clear, b_fitcond_zbpx, b_yhzl}) right_buttons->addWidget(b);
    right->addLayout(right_buttons);

    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(right, 1);

    auto* settings = new QHBoxLayout;
    settings->addWidget(features, 3);
    auto* side = new QVBoxLayout;
    side->addWidget(theories);
    side->addWidget(cb_rc);
    side->addWidget(range);
    settings->addLayout(side, 2);

    auto* commands = new QHBoxLayout;
    commands->addWidget(Button1);
    commands->addWidget(Button2);
    commands->addStretch();
    for (QPushButton* b : {b_search, b_gencond, b_hitory, b_return}) commands->addWidget(b);

    auto* l = new QVBoxLayout(this);
    l->addLayout(lists, 1);
    l->addLayout(settings);
    l->addLayout(commands);
    resize(980, 680);

    // Children of this window, made once, so what was entered in them lasts from one use to the
    // next.
    f_yhzl = new Tf_yhzl(this);
    f_history_param = new Tf_history_param(this);
    f_qh = new Tf_qh(this);
    // b_hitoryClick opens its report through open_text_file without testing it, so it must hold a
    // callable; b_zbpsClick does test derive_indicators.
    open_text_file = [](const QString& path) { open_written_file(path); };
    derive_indicators = [](QWidget* owner) { return run_zbps(owner); };

    connect(b_syszb, &QPushButton::clicked, this, [this] { b_syszbClick(); });
    connect(b_zbps, &QPushButton::clicked, this, [this] { b_zbpsClick(); });
    connect(b_load, &QPushButton::clicked, this, [this] { b_loadClick(); });
    connect(b_save, &QPushButton::clicked, this, [this] { b_saveClick(); });
    connect(b_clear, &QPushButton::clicked, this, [this] { m_searchcond->clear(); });
    connect(b_check, &QPushButton::clicked, this, [this] { b_checkClick(); });
    connect(b_fitcond_clear, &QPushButton::clicked, this, [this] { b_fitcond_clearClick(); });
    connect(b_fitcond_zbpx, &QPushButton::clicked, this, [this] { b_fitcond_zbpxClick(); });
    connect(b_yhzl, &QPushButton::clicked, this, [this] { b_yhzlClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(b_search, &QPushButton::clicked, this, [this] { b_searchClick(); });
    connect(b_gencond, &QPushButton::clicked, this, [this] { b_gencondClick(); });
    connect(b_hitory, &QPushButton::clicked, this, [this] { b_hitoryClick(); });
    connect(b_return, &QPushButton::clicked, this, [this] { done(2); });

    connect(m_searchcond, &QPlainTextEdit::textChanged, this, [this] { update_commands(); });
    // toggled also reaches the button that goes off; testing on applies the range once for each
    // change of option.
    connect(rb_allqs, &QRadioButton::toggled, this, [this](bool on) {
        if (on) apply_range_option();
    });
    connect(rb_nearqs, &QRadioButton::toggled, this, [this](bool on) {
        if (on) apply_range_option();
    });
    // Takes the issues now shown as the custom range. They are kept as text, because indexes may
    // point to other issues after a refill; apply_range_option looks them up again.
    connect(rb_selfqs, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        custom_from = cb_startfrom->currentText();
        custom_to = cb_to->currentText();
    });
    connect(e_nearqs, &QLineEdit::textChanged, this, [this](const QString& text) {
        // a new count, typed or given by the arrows, takes the old mark away;
        // it is read again when the search uses it
        mark_box(e_nearqs, QString());
        bool number = false;
        const int n = text.trimmed().toInt(&number);
        if (number && n != UpDown1->value()) {
            // Without the blocker valueChanged would write the number back into the edit while the
            // user types: a typed 050 would turn into 50 under the cursor.
            const QSignalBlocker quiet(UpDown1);
            UpDown1->setValue(n);
        }
        // Under the other two options a new count is just kept; it takes effect when rb_nearqs is
        // chosen.
        if (rb_nearqs->isChecked()) apply_near();
    });
    // The arrows act through the edit: setText triggers the handler above, which clears the mark
    // and moves the range. The number then equals the spin box's value, so the round ends there.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) { e_nearqs->setText(QString::number(v)); });
    for (QComboBox* c : {cb_startfrom, cb_to}) {
        // A change while filling_ is off comes from the user and switches the option to the custom
        // range. Ticking rb_selfqs then records both texts as custom_from and custom_to.
        const auto by_user = [this] {
            if (!filling_ && !rb_selfqs->isChecked()) rb_selfqs->setChecked(true);
        };
        connect(c, &QComboBox::currentIndexChanged, this, by_user);
        connect(c, &QComboBox::editTextChanged, this, by_user);
    }

    update_commands();
}

Tf_searchcond::~Tf_searchcond() {
    if (f_searchcond == this) f_searchcond = nullptr;
}

// The position in this array is the index into condition_search_settings::features, and also the
// place in the grid. Reordering it would make a tick stand for another feature.
std::array<QCheckBox*, search_feature_count> Tf_searchcond::feature_boxes() const {
    return {cb_tx_zb,   cb_tx_sj,   cb_tx_jo, cb_tx_zh,   cb_tx_wdzh,  cb_tx_wddx, cb_tx_wddzx, cb_tx_012, cb_tx_c4ys,
            cb_tx_c5ys, cb_tx_c6ys, cb_tx_ys, cb_tx_wdyy, cb_tx_wdlwr, cb_tx_lgc,  cb_tx_fgz,   cb_tx_spj};
}

// Gives nothing when a needed number is refused; the user has been told by then and the box is
// marked, so callers simply return.
std::optional<condition_search_settings> Tf_searchcond::search_settings() const {
    condition_search_settings s;
    const auto boxes = feature_boxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) s.features[i] = boxes[i]->isChecked();
    s.inheritance_limit = cb_ll_yclimit->isChecked();
    s.sequence = cb_ll_xl->isChecked();
    // Marks of an earlier try go first, also from boxes that are not read this time.
    for (QComboBox* box : {combo_tx_ys, combo_ll_xl_from, combo_ll_xl_to}) mark_box(box, QString());
    // The divisor is read only if its feature is ticked, as the sequence lengths are below; bad
    // text in an unused box does not hold up a search.
    if (s.ticked(search_feature::mod_k)) {
        const auto k = whole_number(combo_tx_ys, "除数", 1);
        if (!k) return std::nullopt;
        s.remainder = *k;
    }
    if (s.sequence) {
        const auto from = whole_number(combo_ll_xl_from, "序列长度的最小值", 1);
        if (!from) return std::nullopt;
        const auto to = whole_number(combo_ll_xl_to, "序列长度的最大值", 1);
        if (!to) return std::nullopt;
        // Equal ends are allowed, so 5 to 5 asks for length 5 alone. The maximum is the box
        // marked, as the message is about it.
        if (*to < *from) {
            const std::string message = "序列长度的最大值不能小于最小值（" + std::to_string(*from) + "）。";
            mark_box(combo_ll_xl_to, QString::fromStdString(message));
            notify(message);
            return std::nullopt;
        }
        s.sequence_from = *from;
        s.sequence_to = *to;
    }
    return s;
}

// The lines as shown, including check marks that b_checkClick or a verification put on them.
std::vector<std::string> Tf_searchcond::fitting_lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < m_fitcond->count(); ++i) lines.push_back(m_fitcond->item(i)->text().toStdString());
    return lines;
}

// Searching and verifying need at least one line that is not blank, exporting needs a fitting row.
// The text box calls this on each change, but m_fitcond is not connected to it, so code that fills
// or empties that list must call it.
void Tf_searchcond::update_commands() {
    const bool indicators = !without_blank_lines(text_box_lines(*m_searchcond)).empty();
    b_search->setEnabled(indicators);
    b_hitory->setEnabled(indicators);
    b_gencond->setEnabled(m_fitcond->count() > 0);
}

// Replaces table and list together, in the same order, which keeps item i on row i + 1. marks may
// be null or shorter than rows; rows beyond its end are shown without a mark.
void Tf_searchcond::show_rows(const std::vector<found_condition>& rows, const std::vector<bool>* marks) {
    store_search_rows(search_conds, rows);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string line = fitting_line(rows[i]);
        if (marks != nullptr && i < marks->size()) line = with_check_mark(line, (*marks)[i]);
        lines << QString::fromStdString(line);
    }
    m_fitcond->clear();
    m_fitcond->addItems(lines);
    update_commands();
}

void Tf_searchcond::remove_blank_indicator_lines() {
    const std::vector<std::string> lines = text_box_lines(*m_searchcond);
    const std::vector<std::string> kept = without_blank_lines(lines);
    // The text is set again only if a line was dropped, so a list without blank lines is not
    // touched.
    if (kept.size() != lines.size()) set_text_box_lines(*m_searchcond, kept);
}

// ------------------------------------------------------------ range controls

void Tf_searchcond::select_issue_range(int from_index, int to_index) {
    // The flag keeps by_user from taking these two changes for the user's and switching to the
    // custom range. It is a plain bool and does not nest: it is off on return, even if the caller
    // had set it.
    filling_ = true;
    cb_startfrom->setCurrentIndex(from_index);
    cb_to->setCurrentIndex(to_index);
    filling_ = false;
}

// Selects the newest n issues. With 100 issues and n = 50, to is 99 and from is 99 - 50 + 1 = 50;
// with n = 150, from would be -50 and becomes 0, the whole history.
void Tf_searchcond::apply_near() {
    bool number = false;
    const int n = e_nearqs->text().trimmed().toInt(&number);
    if (!number) return;  // half-typed: the range stays until the text is a number
    const int to = static_cast<int>(cb_to->count()) - 1;
    const int from = to - n + 1;
    select_issue_range(from < 0 ? 0 : from, to);
}

void Tf_searchcond::apply_range_option() {
    if (rb_allqs->isChecked()) {
        select_issue_range(0, static_cast<int>(cb_to->count()) - 1);
    } else if (rb_nearqs->isChecked()) {
        apply_near();
    } else {
        filling_ = true;
        for (auto [c, text] : {std::pair{cb_startfrom, custom_from}, std::pair{cb_to, custom_to}}) {
            // The remembered issue may be missing from the refilled list. Its text is then shown
            // all the same, and search_range refuses it by name when a search is started.
            const int at = c->findText(text);
            if (at >= 0)
                c->setCurrentIndex(at);
            else
                c->setEditText(text);
        }
        filling_ = false;
    }
}

// Fills under filling_, because emptying the lists changes their index and would otherwise switch
// the option to the custom range. The refill loses the chosen issues, so the option in force is
// applied again afterwards, when filling_ is off once more.
void Tf_searchcond::refill_issue_combos() {
    const QStringList issues = history_issues();
    filling_ = true;
    for (QComboBox* c : {cb_startfrom, cb_to}) fill_issue_combo(c, issues);
    filling_ = false;
    apply_range_option();
}

void Tf_searchcond::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    refill_issue_combos();
    update_commands();
}

// Answers a tooltip request over either list with its number of lines. Returning true ends the
// event there; for other widgets over stays null and the dialog handles it as usual.
bool Tf_searchcond::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        std::size_t lines = 0;
        QWidget* over = nullptr;
        if (watched == m_searchcond || watched == m_searchcond->viewport()) {
            lines = text_box_lines(*m_searchcond).size();
            over = m_searchcond;
        } else if (watched == m_fitcond || watched == m_fitcond->viewport()) {
            lines = static_cast<std::size_t>(m_fitcond->count());
            over = m_fitcond;
        }
        if (over != nullptr) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), "共" + QString::number(lines) + "条",
                               over);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Gives the first and last draw to search as record numbers counted from 1, both included. When it
// gives nothing, the box at fault is marked and the user told. Marks from an earlier try are
// cleared first.
std::optional<std::pair<std::int32_t, std::int32_t>> Tf_searchcond::search_range() const {
    for (QWidget* box : std::initializer_list<QWidget*>{e_nearqs, cb_startfrom, cb_to}) mark_box(box, QString());
    // Returning nullopt from here lets a refusal be written as one return statement at each check.
    const auto refuse = [](QWidget* box, const std::string& message) {
        mark_box(box, QString::fromStdString(message));
        notify(message);
        return std::nullopt;
    };
    // a count that does not read would search the range of the last one that did
    if (rb_nearqs->isChecked()) {
        const auto n = read_typed_number("近几期的期数", e_nearqs->text().toStdString(), 1);
        if (!n) return refuse(e_nearqs, n.error());
    }
    // Looks up the text and not currentIndex, since typing an issue can leave the index on the
    // entry chosen before. A text that is not in the list gives -1.
    const int from = cb_startfrom->findText(cb_startfrom->currentText().trimmed());
    const int to = cb_to->findText(cb_to->currentText().trimmed());
    // the box and the text named: which of the two issues the search cannot find
    for (const auto& [box, at, name] : {std::tuple{cb_startfrom, from, "自定义区域的起始期"}, std::tuple{cb_to, to, "自定义区域的结束期"}}) {
        if (at >= 0) continue;
        const QString typed = box->currentText().trimmed();
        return refuse(box, typed.isEmpty() ? std::string("请输入") + name + "。"
                                           : std::string(name) + "“" + typed.toStdString() + "”不在历史数据中，请重新选择。");
    }
    // Equal ends pass, so a single draw can be searched.
    if (from > to) return refuse(cb_startfrom, "搜索区域的起始期不能晚于结束期。");
    // From list indexes to record numbers: 50 and 99 become 51 and 100.
    return std::pair{from + 1, to + 1};
}

// ------------------------------------------------------------ the indicator list

void Tf_searchcond::b_syszbClick() {
    const std::vector<std::string> lines = ask_group_indicator_lines(this);
    if (!lines.empty()) append_text_box_lines(*m_searchcond, lines);
}

// No value and an empty list both leave the text as it is; new lines are added at the end.
void Tf_searchcond::b_zbpsClick() {
    if (!derive_indicators) return;
    const auto lines = derive_indicators(this);
    if (lines && !lines->empty()) append_text_box_lines(*m_searchcond, *lines);
}

void Tf_searchcond::b_loadClick() {
    const auto lines = load_condition_list(this);
    if (lines && !lines->empty()) append_text_box_lines(*m_searchcond, *lines);
}

void Tf_searchcond::b_saveClick() { save_condition_list(this, text_box_lines(*m_searchcond)); }

void Tf_searchcond::Button1Click() {
    for (QCheckBox* b : feature_boxes()) b->setChecked(true);
}

// The same two ticks the constructor starts with; a change of the defaults has to be made in both
// places.
void Tf_searchcond::Button2Click() {
    for (QCheckBox* b : feature_boxes()) b->setChecked(b == cb_tx_zb || b == cb_tx_sj);
}

// ------------------------------------------------------------ the fitting conditions

void Tf_searchcond::b_checkClick() {
    if (f_qh->exec() != 1) return;
    const QString chosen = f_qh->cb_qh->currentText().trimmed();
    const std::int32_t record = issue_text_record(chosen);
    // Refused before the list is touched, so marks of an earlier check stay.
    if (record == 0) {
        notify("历史数据中没有第" + chosen.toStdString() + "期，不能核对。");
        return;
    }
    // Old marks go first, otherwise a second check would put a mark on top of a mark.
    for (int i = 0; i < m_fitcond->count(); ++i)
        m_fitcond->item(i)->setText(QString::fromStdString(strip_check_mark(m_fitcond->item(i)->text().toStdString())));
    const std::vector<found_condition> rows = search_rows(search_conds);
    const check_outcome c = check_conditions(rows, record);
    // The rows come from the table in list order, so result i belongs to item i. The loop stops at
    // the shorter of the two.
    for (std::size_t i = 0; i < c.right.size() && i < static_cast<std::size_t>(m_fitcond->count()); ++i) {
        QListWidgetItem* item = m_fitcond->item(static_cast<int>(i));
        item->setText(QString::fromStdString(with_check_mark(item->text().toStdString(), c.right[i])));
    }
    // Told after the marks are set, so the results there are can be seen; no summary follows.
    if (c.faulty) {
        notify(faulty_condition_message(rows[*c.faulty]));
        return;
    }
    notify(check_summary(c));
}

void Tf_searchcond::b_fitcond_clearClick() {
    m_fitcond->clear();
    // The table must be emptied along with the list, or later commands would still read its rows.
    search_conds.count = 0;
    update_commands();
}

void Tf_searchcond::b_fitcond_zbpxClick() {
    const int at = m_fitcond->currentRow();
    // A QListWidget can have a current row that is not selected; both are asked for, so the
    // analysis does not open on a line the user has not highlighted.
    if (at < 0 || m_fitcond->currentItem() == nullptr || !m_fitcond->currentItem()->isSelected()) {
        notify("请先在右边的列表框中选中要剖析的指标项目,再点击指标剖析");
        return;
    }
    // Turns the list index into the table's row number and stops if the table has no such row.
    if (at + 1 > search_conds.count) return;
    const tselfzbnode& row = search_conds.row(at + 1);
    cur_zb_code = row.code;
    const QString name = QString::fromStdString(row.name);
    formula_filter_assistant(row.code, name, name);
}

void Tf_searchcond::b_yhzlClick() {
    // A cancelled dialog leaves the list as it is.
    if (f_yhzl->exec() != 1) return;
    const double tolerance = f_yhzl->e_uplimit->value();
    // Taken before the job starts: the worker reads this copy while the wait window is up, not the
    // table or the list.
    const std::vector<found_condition> rows = search_rows(search_conds);
    const auto kept = run_search_job<std::optional<std::vector<std::size_t>>>(
        long_work::condition_tidy, "正在优化整理中，请稍候...",
        [&](const search_progress& progress) { return evenly_distributed_indexes(rows, tolerance, progress); });
    // Two levels can be empty: the outer when run_search_job was stopped, the inner when the
    // tidying itself gave no indexes.
    if (!kept || !*kept) return;  // stopped: nothing dropped
    std::vector<found_condition> kept_rows;
    for (std::size_t i : **kept) kept_rows.push_back(rows[i]);
    // The lines are taken from the list and not built anew, so check marks survive the tidying.
    // They must be collected before the clear. Keeping indexes 0 and 2 of three rows makes the
    // third row the second, in the table and in the list.
    std::vector<QString> kept_lines;
    for (std::size_t i : **kept)
        if (static_cast<int>(i) < m_fitcond->count())
            kept_lines.push_back(m_fitcond->item(static_cast<int>(i))->text());
    store_search_rows(search_conds, kept_rows);
    m_fitcond->clear();
    for (const QString& line : kept_lines) m_fitcond->addItem(line);
    update_commands();
}

// ------------------------------------------------------------ search, export, verification

void Tf_searchcond::b_searchClick() {
    // Blank lines go before the text is read, so the lines searched are those the box shows.
    remove_blank_indicator_lines();
    const auto settings = search_settings();
    if (!settings) return;
    // Checks the settings as a whole, after search_settings has checked the single numbers; both
    // come before the range, so one refusal is told at a time.
    const std::string problem = check_search_settings(*settings);
    if (!problem.empty()) {
        notify(problem);
        return;
    }
    const auto range = search_range();
    if (!range) return;
    // Copied here because the worker must not read widgets. The lambda refers to these locals,
    // which outlive the job, as run_search_job returns after it.
    const std::vector<std::string> lines = text_box_lines(*m_searchcond);
    const std::optional<search_outcome> found = run_search_job<search_outcome>(
        long_work::condition_search, "正在搜索中，请稍候...", [&](const search_progress& progress) {
            return search_conditions(lines, *settings, range->first, range->second, progress);
        });
    if (!found) return;  // stopped: the lists stay as they were
    const search_outcome& o = *found;
    // A refused or faulty search keeps the previous result. A full one replaces it with the rows
    // it has and tells its message as well.
    switch (o.status) {
        case search_status::stopped: return;  // the lists stay as they were
        case search_status::refused:
        case search_status::faulty: notify(o.message); return;
        case search_status::full:
            show_rows(o.rows);
            notify(o.message);
            return;
        case search_status::completed:
            show_rows(o.rows);
            if (o.rows.empty()) notify("没有搜索到符合条件的指标。");
            return;
    }
}

void Tf_searchcond::b_gencondClick() {
    const tcpstyle& game = game_table[current_game];
    bool to_main = true;
    // The question is asked only if the game has extra numbers; otherwise the main filter is the
    // one target. Cancel is the default button, and any answer but Yes or No leaves without
    // exporting.
    if (extra_count > 0) {
        const auto answer =
            QMessageBox::question(this, "选择",
                                  QString::fromStdString("选择\"是\"则导至" + game.main_label +
                                                         "过滤，选择\"否\"则导至" + game.extra_label + "过滤"),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Yes && answer != QMessageBox::No) return;
        to_main = answer == QMessageBox::Yes;
    }
    std::vector<found_condition> rows = search_rows(search_conds);
    // The main filter's tickets hold no extra number: such rows stay out, named.
    std::string left_out;
    if (to_main && extra_count > 0)
        std::erase_if(rows, [&left_out](const found_condition& r) {
            // Removes the row and collects its refusal, one per line, so that the user gets a
            // single message for the whole export.
            if (!reads_extra_number(r.code)) return false;
            if (!left_out.empty()) left_out += '\n';
            left_out += extra_number_refusal(r.name);
            return true;
        });
    if (!left_out.empty()) notify(left_out);
    // Nothing is left to export and the message above has said why. If some rows remain, they are
    // exported all the same.
    if (rows.empty() && !left_out.empty()) return;
    const bool tolerant = cb_rc->isChecked();
    const condition_list list = to_main ? condition_list::main_formulas : condition_list::extra_formulas;
    if (!export_search_rows(list, rows, tolerant)) return;
    notify("右上角列表中的条件现已添加到rizu的" + condition_list_name(list) + "中。");
}

void Tf_searchcond::b_hitoryClick() {
    if (f_history_param->exec() != 1) return;
    cursor_guard keep(working_draw_data);
    // Sets the index from the text, because the plan below takes the search range as indexes and a
    // typed issue may not have moved them. filling_ keeps the range option as it is.
    filling_ = true;
    for (QComboBox* c : {cb_startfrom, cb_to}) {
        const int at = c->findText(c->currentText().trimmed());
        if (at >= 0) c->setCurrentIndex(at);
    }
    filling_ = false;
    // Mixes two ways of counting: the search range goes in as list indexes from 0, the verified
    // issues as record numbers from 1, where 0 stands for an issue not found.
    const plan_outcome planned =
        plan_verification(working_draw_data.RecordCount(), cb_startfrom->currentIndex(), cb_to->currentIndex(),
                          issue_text_record(f_history_param->cb_startfrom->currentText()),
                          issue_text_record(f_history_param->cb_to->currentText()));
    if (!planned.plan) {
        if (!planned.message.empty()) notify(planned.message);
        return;
    }
    // Stays empty when no tidying is wanted. Cancelling the tolerance dialog gives up the whole
    // verification, not just the tidying.
    std::optional<double> tolerance;
    if (f_history_param->cb_yhzl->isChecked()) {
        if (f_yhzl->exec() != 1) return;
        tolerance = f_yhzl->e_uplimit->value();
    }
    remove_blank_indicator_lines();
    const auto settings = search_settings();
    if (!settings) return;
    const std::string problem = check_search_settings(*settings);
    if (!problem.empty()) {
        notify(problem);
        return;
    }
    const std::vector<std::string> lines = text_box_lines(*m_searchcond);
    // The steps done, counted on the worker; the title says them once the
    // run returned (a stopped run leaves the title too as it was).
    std::atomic<std::int32_t> steps_done{0}, steps{0};
    const std::optional<verification_outcome> verified = run_search_job<verification_outcome>(
        long_work::condition_verification, "正在验证中，请稍候...", [&](const search_progress& progress) {
            return verify_history(lines, *settings, *planned.plan, tolerance, progress,
                                  [&](std::int32_t k, std::int32_t count) {
                                      steps_done = k;
                                      steps = count;
                                  });
        });
    // stopped: no range chosen, no report, the lists as they were
    if (!verified || verified->status == search_status::stopped) return;
    if (steps_done > 0) setWindowTitle("特殊条件搜索 " + QString::number(steps_done) + "/" + QString::number(steps));
    const verification_outcome& v = *verified;
    // A last record of 0 means that no range was recorded. Otherwise the combos show the range
    // used last: records 51 to 100 become indexes 50 to 99.
    if (v.last_range.last > 0) select_issue_range(v.last_range.first - 1, v.last_range.last - 1);
    // Just a completed run replaces the list; its lines carry the marks of the last check.
    if (v.status == search_status::completed) show_rows(v.rows, &v.last_check.right);

    const std::string path = report_path();
    try {
        // A run that did not complete gets its report too, with the last argument false, but it is
        // not opened below.
        write_file_atomic(path, verification_report_bytes(v.report_lines, lines, v.status == search_status::completed));
    } catch (const error& e) {
        // If the file cannot be written, the user hears why and nothing is opened; the list and
        // range set above stay.
        notify(e.what());
        return;
    }
    if (v.status == search_status::completed) open_text_file(QString::fromStdString(path));
}

// ------------------------------------------------------------ the one window

Tf_searchcond& searchcond_window(QWidget* owner) {
    // owner matters at the first call only; while the window exists, later owners are ignored.
    if (f_searchcond == nullptr) f_searchcond = new Tf_searchcond(owner);
    return *f_searchcond;
}

void n_jzcondsearchClick(QWidget* owner) {
    searchcond_window(owner).exec();
    // exec returns when the window is closed. b_gencondClick may have added conditions by then, so
    // the list in f_zh is rebuilt if that window exists.
    if (f_zh != nullptr) f_zh->RefreshSelfzbList();
}

}  // namespace luvaro
