/*
 * Searches for formulas that meet the limits set in a modal dialog and hands the kept texts back
 * through scfa_results. The opener sets scfa_mode, scfa_panel and scfa_result_count first;
 * showEvent then fits the dialog to that mode and drops the previous search. start_search turns
 * the boxes into settings and builds the search, Timer1 advances it in short slices on the
 * dialog's own thread, and StopSearch copies out what was kept, whether the search finished or was
 * stopped. The flag running_ ties these together: it decides which controls are live and blocks
 * closing.
 */
#include "dankill/ui/tf_scfa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <random>

#include "analysis/formula_search.h"
#include "analysis/ui/search_range_boxes.h"
#include "combination/ui/tf_zbchoose.h"
#include "dankill/dankill_kernels.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "indicators/period_statistics.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/typed_number.h"
#include "platform/typed_range.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

// Set by the constructor and cleared by the destructor, so it is null whenever no dialog exists.
Tf_scfa* f_scfa = nullptr;

Tf_scfa& scheme_search_dialog() { return first_use_dialog(f_scfa); }

namespace {

constexpr const char* start_text = "开始生成";
constexpr const char* stop_text = "停止生成";
// A tick searches this long, then lets the window breathe.
constexpr std::int64_t tick_budget_ns = 40'000'000;
// Steps asked of the search between two looks at the clock. A tick can overrun its budget by the
// time of one batch, so a larger value makes the window less responsive.
constexpr std::int64_t batch = 64;

QLabel* label(QWidget* parent, const char* text) { return new QLabel(QString::fromUtf8(text), parent); }

QLineEdit* edit(QWidget* parent, const char* name, const char* text, int width) {
    auto* e = new QLineEdit(QString::fromUtf8(text), parent);
    e->setObjectName(name);
    e->setFixedWidth(width);
    return e;
}

// The entries run from 1 to the given limit, so an entry's text is its number and is read back
// with toInt. The preset text has to be one of them, or the box stays on 1.
QComboBox* numbers(QWidget* parent, const char* name, int to, const char* text) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (int i = 1; i <= to; ++i) c->addItem(QString::number(i));
    c->setCurrentText(QString::fromLatin1(text));
    return c;
}

QCheckBox* check(QWidget* parent, const char* name, const char* text, bool on) {
    auto* c = new QCheckBox(QString::fromUtf8(text), parent);
    c->setObjectName(name);
    c->setChecked(on);
    return c;
}

// The cast keeps the low 32 bits of the clock, and the random device is mixed in, so two searches
// started close together still get different seeds.
std::uint32_t clock_seed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks) ^ std::random_device{}();
}

// Any number other than 1 and 3 falls to hmsw, so an unexpected value selects that panel and
// raises no error.
panel_kind panel_of(int scfa_panel) {
    switch (scfa_panel) {
        case 1: return panel_kind::lmsh;
        case 3: return panel_kind::fqtd;
        default: return panel_kind::hmsw;
    }
}

}  // namespace

// Boxes get their preset states before the signals are connected, so no handler runs on a
// half-built dialog. The closing enable_settings call then brings the dependent boxes in line with
// those presets. The clock seed is the default for make_seed, which start_search calls once per
// search.
Tf_scfa::Tf_scfa(QWidget* parent) : QDialog(parent), make_seed(clock_seed) {
    f_scfa = this;
    setObjectName("f_scfa");
    setWindowTitle("单个公式搜索");

    rb_randsc = new QRadioButton("随机生成", this);
    rb_randsc->setObjectName("rb_randsc");
    rb_sssc = new QRadioButton("搜索生成", this);
    rb_sssc->setObjectName("rb_sssc");
    rb_sssc->setChecked(true);

    auto* box = new QGroupBox("搜索生成的条件设置", this);
    cb_gszb = new QComboBox(box);
    cb_gszb->setObjectName("cb_gszb");
    // The item text is the indicator code, then blanks, then its name. start_search takes what
    // stands before the first space, here z_hw, so this order must be kept.
    cb_gszb->addItem("z_hw                    和尾");
    cb_gszb->setMinimumContentsLength(24);
    b_gszb_select = command_button(box, "b_gszb_select", "选择指标");
    cb_quick = check(box, "cb_quick",
                     "精简算法（即在公式前加 [q] ，在分析与综合运算中速度更快，但公式所用指标只能是和尾等少数简单指标）", true);
    e_hsqs = edit(box, "e_hsqs", "6", 50);
    e_qzfrom = edit(box, "e_qzfrom", "1", 50);
    e_qzto = edit(box, "e_qzto", "10", 50);
    cb_ssfw_from = make_search_range_box(box, "cb_ssfw_from");
    cb_ssfw_to = make_search_range_box(box, "cb_ssfw_to");
    for (QComboBox* cb : {cb_ssfw_from, cb_ssfw_to}) cb->setMaxVisibleItems(20);
    e_mbzqlfrom = edit(box, "e_mbzqlfrom", "80", 50);
    e_mbzqlto = edit(box, "e_mbzqlto", "100", 50);
    // as the search reads them (read_typed_number)
    for (QLineEdit* e : {e_hsqs, e_mbzqlfrom, e_mbzqlto}) declare_number_box(e, 0, 100);
    // The value bounds may be negative, hence the full 32-bit range here, the same range
    // start_search reads them with.
    for (QLineEdit* e : {e_qzfrom, e_qzto}) declare_number_box(e, INT32_MIN, INT32_MAX);
    cb_fags_lastlc = check(box, "cb_fags_lastlc", "方案中最后连错的期数>=", false);
    combo_fags_lastlc = numbers(box, "combo_fags_lastlc", 20, "1");
    combo_fags_lastlc_gsgs = numbers(box, "combo_fags_lastlc_gsgs", 100, "5");
    cb_contwrong = check(box, "cb_contwrong", "方案中公式允许最大连错<=", true);
    combo_contwrong = numbers(box, "combo_contwrong", 20, "3");
    cb_fa_contwrong = check(box, "cb_fa_contwrong", "方案允许最大连错<=", true);
    combo_fa_contwrong = numbers(box, "combo_fa_contwrong", 20, "3");
    cb_gsgs = numbers(box, "cb_gsgs", 100, "5");
    cb_wronggs_per_qs = check(box, "cb_wronggs_per_qs", "每一期同时发生错误的公式数<=", false);
    combo_wronggs_per_qs = numbers(box, "combo_wronggs_per_qs", 20, "1");
    combo_wronggs_gsgs = numbers(box, "combo_wronggs_gsgs", 100, "5");
    // Left empty here; showEvent fills it, because its length depends on scfa_result_count.
    combo_yhcount = new QComboBox(this);
    combo_yhcount->setObjectName("combo_yhcount");
    e_contwrong = new QLineEdit(this);
    e_contwrong->setObjectName("e_contwrong");
    e_contwrong->setReadOnly(true);
    b_beginsc = command_button(this, "b_beginsc", start_text);
    const ok_cancel_buttons closing = ok_cancel_row(
        this, {.ok_name = "b_apply", .ok_caption = "应用", .ok_click = row_click::caller, .cancel_click = row_click::modal_result});
    b_apply = closing.ok;
    b_cancel = closing.cancel;
    pb1 = new QProgressBar(this);
    pb1->setObjectName("pb1");
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // A tick may search for 40 ms and the next is due 10 ms after the timer last fired, so the
    // search takes most of the thread's time while clicks and repaints are handled between ticks.
    Timer1->setInterval(10);

    auto* g = new QGridLayout(box);
    int row = 0;
    auto* indicator = new QHBoxLayout;
    indicator->addWidget(label(box, "公式所用指标："));
    indicator->addWidget(cb_gszb, 1);
    indicator->addWidget(b_gszb_select);
    g->addLayout(indicator, row++, 0, 1, 6);
    g->addWidget(cb_quick, row++, 0, 1, 6);
    auto* look = new QHBoxLayout;
    look->addWidget(label(box, "回溯期数："));
    look->addWidget(e_hsqs);
    look->addSpacing(24);
    look->addWidget(e_qzfrom);
    look->addWidget(label(box, "=<取值范围<="));
    look->addWidget(e_qzto);
    look->addStretch(1);
    g->addLayout(look, row++, 0, 1, 6);
    auto* range = new QHBoxLayout;
    range->addWidget(cb_ssfw_from);
    range->addWidget(label(box, "=<搜索范围<="));
    range->addWidget(cb_ssfw_to);
    range->addWidget(label(box, "期"));
    range->addStretch(1);
    g->addLayout(range, row++, 0, 1, 6);
    auto* target = new QHBoxLayout;
    target->addWidget(e_mbzqlfrom);
    target->addWidget(label(box, "<=方案中公式的目标准确率<="));
    target->addWidget(e_mbzqlto);
    target->addWidget(label(box, "%"));
    target->addStretch(1);
    g->addLayout(target, row++, 0, 1, 6);
    // A limit row: check box, its value, and in scheme mode 适用前 n 个公式.
    const auto limit_row = [&](QCheckBox* cb, QComboBox* value, QComboBox* count, bool scheme_row) {
        auto* h = new QHBoxLayout;
        auto* holder = new QWidget(box);
        holder->setLayout(h);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(cb);
        h->addWidget(value);
        if (count != nullptr) {
            // The count has a widget of its own so that it can be hidden alone. Outside scheme
            // mode the 最后连错 row keeps its check box and value but loses 适用前 n 个公式.
            auto* part = new QWidget(holder);
            auto* ph = new QHBoxLayout(part);
            ph->setContentsMargins(0, 0, 0, 0);
            ph->addWidget(label(part, "适用前"));
            ph->addWidget(count);
            ph->addWidget(label(part, "个公式"));
            h->addWidget(part);
            scheme_only_.push_back(part);
        }
        h->addStretch(1);
        g->addWidget(holder, row++, 0, 1, 6);
        // A row that has meaning for a whole scheme alone is hidden entirely, check box included.
        if (scheme_row) scheme_only_.push_back(holder);
    };
    limit_row(cb_fags_lastlc, combo_fags_lastlc, combo_fags_lastlc_gsgs, false);
    limit_row(cb_contwrong, combo_contwrong, nullptr, false);
    limit_row(cb_fa_contwrong, combo_fa_contwrong, cb_gsgs, true);
    limit_row(cb_wronggs_per_qs, combo_wronggs_per_qs, combo_wronggs_gsgs, true);

    auto* mode = new QHBoxLayout;
    mode->addWidget(rb_randsc);
    mode->addWidget(rb_sssc);
    mode->addStretch(1);
    auto* optimise = new QWidget(this);
    auto* oh = new QHBoxLayout(optimise);
    oh->setContentsMargins(0, 0, 0, 0);
    oh->addWidget(label(optimise, "通过搜索优化前"));
    oh->addWidget(combo_yhcount);
    oh->addWidget(label(optimise, "个公式"));
    mode->addWidget(optimise);
    scheme_only_.push_back(optimise);
    auto* run_row = new QHBoxLayout;
    run_row->addWidget(e_contwrong, 1);
    run_row->addWidget(b_beginsc);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(mode);
    layout->addWidget(box);
    layout->addWidget(pb1);
    scheme_only_.push_back(pb1);
    layout->addLayout(run_row);
    layout->addLayout(closing.row);

    // The two radio buttons exclude each other, so this one toggles whichever of them is clicked,
    // and one connection covers both.
    connect(rb_randsc, &QRadioButton::toggled, this, [this] { rb_randscClick(); });
    // clicked is emitted for the user's clicks but not for setChecked, so code that changes a
    // check box must call its handler itself, as showEvent does.
    connect(cb_contwrong, &QCheckBox::clicked, this, &Tf_scfa::cb_contwrongClick);
    connect(cb_fa_contwrong, &QCheckBox::clicked, this, &Tf_scfa::cb_fa_contwrongClick);
    connect(cb_fags_lastlc, &QCheckBox::clicked, this, &Tf_scfa::cb_fags_lastlcClick);
    connect(cb_wronggs_per_qs, &QCheckBox::clicked, this, &Tf_scfa::cb_wronggs_per_qsClick);
    connect(b_gszb_select, &QPushButton::clicked, this, &Tf_scfa::b_gszb_selectClick);
    connect(b_beginsc, &QPushButton::clicked, this, &Tf_scfa::b_beginscClick);
    connect(b_apply, &QPushButton::clicked, this, &Tf_scfa::b_applyClick);
    connect(Timer1, &QTimer::timeout, this, &Tf_scfa::Timer1Timer);
    enable_settings(true);
}

Tf_scfa::~Tf_scfa() {
    // A dialog built later has already put itself in f_scfa, and its pointer must survive the end
    // of an earlier one.
    if (f_scfa == this) f_scfa = nullptr;
}

// Prepares the dialog afresh each time the program shows it. Spontaneous events come from the
// window system, for example on restoring a minimised window, and must not wipe a running search
// or its results.
void Tf_scfa::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    const bool scheme = scfa_mode == 1;
    if (scheme) {
        setWindowTitle("优化方案");
        combo_yhcount->clear();
        // Offers 1 up to the number of formulas the caller holds and preselects the last: with 8
        // formulas the items are 1 to 8 and 8 is chosen. A count of 0 still gives the single item
        // 1.
        for (int i = 1; i <= std::max(scfa_result_count, 1); ++i) combo_yhcount->addItem(QString::number(i));
        combo_yhcount->setCurrentIndex(combo_yhcount->count() - 1);
    } else {
        setWindowTitle("单个公式搜索");
        // A single search wants one formula. The two scheme limits are unticked as well, since
        // their rows are about to be hidden and may still be ticked from scheme mode.
        scfa_result_count = 1;
        cb_fa_contwrong->setChecked(false);
        cb_fa_contwrongClick();
        cb_wronggs_per_qs->setChecked(false);
        cb_wronggs_per_qsClick();
    }
    for (QWidget* w : scheme_only_) w->setVisible(scheme);
    e_contwrong->clear();
    // A range of 0 to 0 would make Qt show a moving busy bar, so the idle bar gets 0 to 1.
    pb1->setRange(0, 1);
    pb1->setValue(0);
    scfa_results.clear();
    // Without this, enable_settings would find the formulas of the previous showing and enable
    // b_apply for them.
    search_.reset();
    fill_search_range(cb_ssfw_from, cb_ssfw_to);
    b_apply->setEnabled(false);  // until a search kept a formula
    adjustSize();
}

// The target accuracy counts for 搜索生成 alone, so both boxes are closed for random generation and
// during a search. enable_settings calls this too.
void Tf_scfa::rb_randscClick() {
    const bool judged = rb_sssc->isChecked() && !running_;
    e_mbzqlfrom->setEnabled(judged);
    e_mbzqlto->setEnabled(judged);
}

// This handler and the next three share one rule: a value box is open when its check box is ticked
// and no search runs. They read running_, so it must be up to date before they are called.
void Tf_scfa::cb_contwrongClick() { combo_contwrong->setEnabled(cb_contwrong->isChecked() && !running_); }
void Tf_scfa::cb_fa_contwrongClick() {
    combo_fa_contwrong->setEnabled(cb_fa_contwrong->isChecked() && !running_);
    cb_gsgs->setEnabled(cb_fa_contwrong->isChecked() && !running_);
}
void Tf_scfa::cb_fags_lastlcClick() {
    combo_fags_lastlc->setEnabled(cb_fags_lastlc->isChecked() && !running_);
    combo_fags_lastlc_gsgs->setEnabled(cb_fags_lastlc->isChecked() && !running_);
}
void Tf_scfa::cb_wronggs_per_qsClick() {
    combo_wronggs_per_qs->setEnabled(cb_wronggs_per_qs->isChecked() && !running_);
    combo_wronggs_gsgs->setEnabled(cb_wronggs_per_qs->isChecked() && !running_);
}

void Tf_scfa::b_gszb_selectClick() {
    std::string code;
    std::string name;
    if (!choose_any_indicator(code, name)) return;
    // start_search ends the code at the first space of the item, so a blank inside the code would
    // cut it short there.
    code = strip_blanks(code);
    if (code.empty() || !formula_compiler.Compile(code)) {
        notify("指标有误");
        return;
    }
    // The old item is cleared once the new code has compiled, so a refused choice leaves the
    // previous indicator in place. The first item added to an empty box becomes the current one.
    cb_gszb->clear();
    cb_gszb->addItem(QString::fromStdString(code + "      " + name));
}

// Locks the settings while a search runs. b_beginsc is left out because it is then the stop
// button. Callers set running_ first, as the handlers called below combine it with their check
// boxes and would otherwise reopen or keep closed the wrong ones.
void Tf_scfa::enable_settings(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{rb_randsc, rb_sssc, cb_gszb, b_gszb_select, cb_quick, e_hsqs, e_qzfrom,
                                                      e_qzto, cb_ssfw_from, cb_ssfw_to, cb_fags_lastlc, cb_contwrong,
                                                      cb_fa_contwrong, cb_wronggs_per_qs, combo_yhcount, b_cancel})
        w->setEnabled(enabled);
    rb_randscClick();
    cb_contwrongClick();
    cb_fa_contwrongClick();
    cb_fags_lastlcClick();
    cb_wronggs_per_qsClick();
    // Applying needs at least one kept formula, so a search stopped before its first find leaves
    // the button closed.
    b_apply->setEnabled(enabled && search_ && !search_->kept().empty());
}

void Tf_scfa::b_beginscClick() {
    if (running_) StopSearch();
    else start_search();
}

// Reads the boxes into settings, refuses with a message on the first fault, and starts the timer
// once the search object exists. Until then running_ stays false and the controls stay open, so a
// refusal needs no undoing.
void Tf_scfa::start_search() {
    const bool judged = rb_sssc->isChecked();
    scheme_search_settings s;
    s.panel = panel_of(scfa_panel);
    s.judge = judged;
    const std::string item = cb_gszb->currentText().toStdString();
    // With "z_hw      和尾" this gives "z_hw". If the text has no space, find returns npos and
    // substr keeps the whole text.
    s.code = item.substr(0, item.find(' '));
    // each box read whole as it shows; a refusal names the box and quotes its text, the box marked
    std::optional<std::string> fault;
    // A refused box is marked and a good one has its mark cleared. Reading goes on after a fault,
    // so several boxes can be marked at once, while the message shown is the first fault.
    const auto read = [&](QLineEdit* box, std::string_view name, std::int64_t lo_, std::int64_t hi_) {
        const auto v = read_typed_number(name, box->text().toStdString(), lo_, hi_);
        mark_box(box, v ? QString() : QString::fromStdString(v.error()));
        if (!v && !fault) fault = v.error();
        return v ? std::optional<std::int32_t>(*v) : std::nullopt;
    };
    const auto range = [&](QLineEdit* upper, std::string_view lower_name, std::optional<std::int32_t> lower,
                           std::string_view upper_name, std::optional<std::int32_t> upper_value) {
        // Comparing the bounds makes sense once both have been read, and an earlier fault keeps
        // its place as the message.
        if (fault || !lower || !upper_value) return;
        fault = empty_range_refusal(lower_name, *lower, upper_name, *upper_value);
        if (fault) mark_box(upper, QString::fromStdString(*fault));
    };
    const auto lookback = read(e_hsqs, "回溯期数", 0, 100);
    const auto lo = read(e_qzfrom, "取值范围下限", INT32_MIN, INT32_MAX);
    const auto hi = read(e_qzto, "取值范围上限", INT32_MIN, INT32_MAX);
    range(e_qzto, "取值范围下限", lo, "取值范围上限", hi);
    std::optional<std::int32_t> target_low;
    std::optional<std::int32_t> target_high;
    // The target boxes are closed for random generation, so leftover text in them must not refuse
    // such a search; the bounds then default to 0 and 100.
    if (judged) {
        target_low = read(e_mbzqlfrom, "目标准确率下限", 0, 100);
        target_high = read(e_mbzqlto, "目标准确率上限", 0, 100);
        range(e_mbzqlto, "目标准确率下限", target_low, "目标准确率上限", target_high);
    }
    // A failed read sets fault, so past this line the three optionals dereferenced below hold
    // values.
    if (fault) return notify(*fault);
    s.lookback = *lookback;
    s.lo = *lo;
    s.hi = *hi;
    s.target_low = target_low.value_or(0);
    s.target_high = target_high.value_or(100);
    const int from = cb_ssfw_from->currentIndex();
    const int to = cb_ssfw_to->currentIndex();
    // The stretch between the two issues, whichever is named first.
    const QString first_issue = (from <= to ? cb_ssfw_from : cb_ssfw_to)->currentText();
    s.first_record = find_issue_record(first_issue.toStdString());
    // Both ends count: items 12 and 3 give 9 + 1 = 10 issues, starting at item 3, and the same
    // item twice gives 1.
    s.issues = std::abs(to - from) + 1;
    // An index of -1 means nothing is chosen in that box, and record 0 is taken as issue not
    // found. Random generation does not insist on a range.
    if (judged && (from < 0 || to < 0 || s.first_record == 0))
        return notify("起始期号" + first_issue.toStdString() + "不在开奖数据中!");
    // An unticked box gives no limit at all, which differs from a limit of zero. A ticked row with
    // 3 and 5 gives the pair {3, 5}: the value, then the number of formulas it applies to.
    const auto limit = [](QCheckBox* on, QComboBox* value, QComboBox* count) -> std::optional<scheme_limit> {
        if (!on->isChecked()) return std::nullopt;
        return scheme_limit{value->currentText().toInt(), count->currentText().toInt()};
    };
    if (cb_contwrong->isChecked()) s.formula_run_limit = combo_contwrong->currentText().toInt();
    s.last_run_at_least = limit(cb_fags_lastlc, combo_fags_lastlc, combo_fags_lastlc_gsgs);
    // Outside scheme mode these rows are hidden, so their values are not read.
    if (scfa_mode == 1) {
        s.scheme_run_limit = limit(cb_fa_contwrong, combo_fa_contwrong, cb_gsgs);
        s.wrong_per_issue_limit = limit(cb_wronggs_per_qs, combo_wronggs_per_qs, combo_wronggs_gsgs);
        // The chosen number replaces the caller's count, and with it the number wanted and the
        // length of the progress bar. Random generation leaves the count as it stands.
        if (judged) scfa_result_count = std::max(combo_yhcount->currentText().toInt(), 1);
    }
    s.wanted = scfa_result_count;
    try {
        // The constructor may refuse the settings by throwing. That happens before the assignment,
        // so search_ and scfa_results still hold the earlier search.
        search_ = std::make_unique<scheme_search>(std::move(s), make_seed());
    } catch (const error& e) {
        notify(e.what());
        return;
    }
    scfa_made_count = 0;
    scfa_results.clear();
    pb1->setRange(0, scfa_result_count);
    pb1->setValue(0);
    // Must come before enable_settings, whose handlers would otherwise leave the value boxes open
    // during the search.
    running_ = true;
    enable_settings(false);
    b_beginsc->setText(stop_text);
    setWindowTitle("正在生成中，请稍候");
    clock_.start();
    Timer1->start();
}

// One slice of work: batches run until the search is done or 40 ms have passed, then control
// returns to the event loop so that the stop button can be clicked.
void Tf_scfa::Timer1Timer() {
    if (!running_ || !search_) return;
    QElapsedTimer tick;
    tick.start();
    while (!search_->done() && tick.nsecsElapsed() < tick_budget_ns) search_->step(batch);
    show_progress();
    if (search_->done()) StopSearch();
}

void Tf_scfa::show_progress() {
    scfa_made_count = static_cast<int>(search_->kept().size());
    pb1->setValue(scfa_made_count);
    e_contwrong->setText(QString("已生成%1个公式，试过%2个").arg(scfa_made_count).arg(search_->tried()));
}

// Ends a search that is done or that the user stopped; both keep what was found so far. search_
// itself stays, since enable_settings asks it whether anything can be applied.
void Tf_scfa::StopSearch() {
    // Taken first so that copying the results is not counted. Nanoseconds are cut to microseconds:
    // 2,500,999 ns shows as 2500.
    const std::int64_t micros = clock_.isValid() ? clock_.nsecsElapsed() / 1000 : 0;
    running_ = false;
    Timer1->stop();
    b_beginsc->setText(start_text);
    if (search_) {
        show_progress();
        scfa_results.clear();
        for (const kept_formula& k : search_->kept()) scfa_results.push_back(k.text);
    }
    // Comes after running_ is cleared and the results are copied, so the boxes reopen and b_apply
    // has its texts ready once it is enabled.
    enable_settings(true);
    setWindowTitle(QString("搜索完毕（耗时%1微秒）").arg(micros));
}

void Tf_scfa::b_applyClick() {
    if (running_ || scfa_results.empty()) return;
    // Only what the search kept goes back: the caller replaces that many slots.
    scfa_result_count = static_cast<int>(scfa_results.size());
    // The mark is added to the returned texts alone; the search works on and keeps formulas
    // without it.
    if (cb_quick->isChecked())
        for (std::string& f : scfa_results) f.insert(0, "[q]");
    // Result 1 tells the caller to take scfa_results; reject ends with 2.
    done(1);
}

// Escape and the window's close button arrive here as well, so disabling b_cancel is not enough: a
// running search has to be stopped before the dialog can close.
void Tf_scfa::reject() {
    if (running_) return;
    done(2);
}

}  // namespace luvaro
