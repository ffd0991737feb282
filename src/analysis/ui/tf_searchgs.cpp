/*
 * Drives the search from the boxes of the dialog to a found formula. run() stores the judging rule
 * and opens the dialog, and showEvent refreshes the lists that depend on the game. start_search
 * turns the boxes into settings and builds a formula_search, Timer1Timer asks it for one candidate
 * per tick, and stop_search puts the controls back. running_ is the state they share: it decides
 * what the start button does, lets ticks through, and blocks both 应用 and reject while a search is
 * on.
 */
#include "analysis/ui/tf_searchgs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <random>
#include <utility>

#include "analysis/ui/search_range_boxes.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

Tf_searchgs* f_searchgs = nullptr;

Tf_searchgs& formula_search_dialog() { return first_use_dialog(f_searchgs); }

namespace {

constexpr const char* idle_caption = "公式搜索";
constexpr const char* busy_caption = "正在搜索中，请稍候";
constexpr const char* start_text = "开始搜索";
constexpr const char* stop_text = "停止搜索";

// A width of 0 leaves the size to the layout, as for e_contwrong and e_ssgs; a positive width is
// fixed.
QLineEdit* make_edit(QWidget* parent, const char* name, const char* text, int width) {
    auto* e = new QLineEdit(QString::fromUtf8(text), parent);
    e->setObjectName(name);
    if (width > 0) e->setFixedWidth(width);
    return e;
}

QLabel* label(QWidget* parent, const char* text) { return new QLabel(QString::fromUtf8(text), parent); }

std::string text_of(const QLineEdit* e) { return e->text().toStdString(); }
std::string text_of(const QComboBox* cb) { return cb->currentText().toStdString(); }

// Mixing the clock with random_device keeps two searches apart even when they start within the
// same tick.
coefficient_source clock_seeded_coefficients() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return seeded_coefficients(static_cast<std::uint64_t>(ticks) ^ std::random_device{}());
}

}  // namespace

Tf_searchgs::Tf_searchgs(QWidget* parent) : QDialog(parent), make_coefficients(clock_seeded_coefficients) {
    f_searchgs = this;
    setObjectName("f_searchgs");
    setWindowTitle(idle_caption);

    cb_gszb = new QComboBox(this);
    cb_gszb->setObjectName("cb_gszb");
    // The box is still empty here, so fill_indicators falls back to z_hw as the chosen code.
    fill_indicators();
    cb_gszb->setMaxVisibleItems(20);
    e_hsqs = make_edit(this, "e_hsqs", "6", 60);
    e_qzfrom = make_edit(this, "e_qzfrom", "1", 60);
    e_qzto = make_edit(this, "e_qzto", "10", 60);
    e_mbzql = make_edit(this, "e_mbzql", "80", 60);
    e_mbzqlto = make_edit(this, "e_mbzqlto", "100", 60);
    // as read_search_settings reads them
    declare_number_box(e_hsqs, 0, max_lookback);
    for (QLineEdit* e : {e_qzfrom, e_qzto}) declare_number_box(e, 0, INT32_MAX - 1);
    for (QLineEdit* e : {e_mbzql, e_mbzqlto}) declare_text_box(e, "目标准确率：数");
    cb_ssfw_from = make_search_range_box(this, "cb_ssfw_from");
    cb_ssfw_to = make_search_range_box(this, "cb_ssfw_to");
    cb_contwrong = new QCheckBox("允许最大连错", this);
    cb_contwrong->setObjectName("cb_contwrong");
    combo_contwrong = new QComboBox(this);
    combo_contwrong->setObjectName("combo_contwrong");
    for (int i = 1; i <= 20; ++i) combo_contwrong->addItem(QString::number(i));
    combo_contwrong->setCurrentText("3");
    // Off because cb_contwrong starts unchecked; cb_contwrongClick and enable_settings keep the
    // two in step afterwards.
    combo_contwrong->setEnabled(false);
    cb_quick = new QCheckBox("加速", this);
    cb_quick->setObjectName("cb_quick");
    cb_quick->setChecked(true);
    e_contwrong = make_edit(this, "e_contwrong", "", 0);
    e_contwrong->setReadOnly(true);
    e_xdzql = make_edit(this, "e_xdzql", "", 160);
    e_xdzql->setReadOnly(true);
    e_ssgs = make_edit(this, "e_ssgs", "", 0);
    e_ssgs->setReadOnly(true);
    e_ssgs->setMinimumWidth(700);  // a formula of n = 6 shows whole
    b_beginss = command_button(this, "b_beginss", start_text);
    // 应用 is left to the caller because b_applyClick must check the boxes before the dialog may
    // end; it is connected below.
    const ok_cancel_buttons closing =
        ok_cancel_row(this, {.ok_name = "b_apply",
                             .ok_caption = "应用",
                             .ok_click = row_click::caller,
                             .cancel_click = row_click::modal_result});
    b_apply = closing.ok;
    b_cancel = closing.cancel;
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // In milliseconds. Between two candidates control returns to the event loop, which is what
    // lets the stop button and cb_quick respond during a search.
    Timer1->setInterval(10);

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(label(this, "公式所用指标："), row, 0);
    grid->addWidget(cb_gszb, row, 1, 1, 3);
    grid->addWidget(label(this, "回溯期数："), row, 4);
    grid->addWidget(e_hsqs, row, 5);
    ++row;
    grid->addWidget(e_qzfrom, row, 0, Qt::AlignRight);
    grid->addWidget(label(this, "=<取值范围<="), row, 1);
    grid->addWidget(e_qzto, row, 2, Qt::AlignLeft);
    ++row;
    grid->addWidget(e_mbzql, row, 0, Qt::AlignRight);
    grid->addWidget(label(this, "<=目标准确率<="), row, 1);
    auto* target_to = new QHBoxLayout;
    target_to->addWidget(e_mbzqlto);
    target_to->addWidget(label(this, "%"));
    target_to->addStretch(1);
    grid->addLayout(target_to, row, 2);
    ++row;
    grid->addWidget(cb_ssfw_from, row, 0);
    grid->addWidget(label(this, "=<搜索范围<="), row, 1);
    auto* range_to = new QHBoxLayout;
    range_to->addWidget(cb_ssfw_to);
    range_to->addWidget(label(this, "期"));
    range_to->addStretch(1);
    grid->addLayout(range_to, row, 2, 1, 2);
    ++row;
    auto* limits = new QHBoxLayout;
    limits->addWidget(cb_contwrong);
    limits->addWidget(combo_contwrong);
    limits->addSpacing(16);
    limits->addWidget(cb_quick);
    limits->addStretch(1);
    grid->addLayout(limits, row, 0, 1, 4);
    grid->addWidget(b_beginss, row, 4, 1, 2);
    ++row;
    grid->addWidget(e_contwrong, row, 0);
    grid->addWidget(label(this, "新的准确率："), row, 1, Qt::AlignRight);
    auto* accuracy = new QHBoxLayout;
    accuracy->addWidget(e_xdzql);
    accuracy->addWidget(label(this, "%"));
    accuracy->addStretch(1);
    grid->addLayout(accuracy, row, 2, 1, 2);
    ++row;
    grid->addWidget(label(this, "搜索到的公式："), row, 0);
    ++row;
    // under its caption, the whole width: a long formula shows whole on a small screen
    grid->addWidget(e_ssgs, row, 0, 1, 6);
    // Spare width goes to column 3, so the short boxes stay beside their captions when the dialog
    // is widened.
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(closing.row);

    connect(b_beginss, &QPushButton::clicked, this, &Tf_searchgs::b_beginssClick);
    connect(b_apply, &QPushButton::clicked, this, &Tf_searchgs::b_applyClick);
    // clicked comes from the user only; a setChecked in code does not emit it and so would not
    // update combo_contwrong.
    connect(cb_contwrong, &QCheckBox::clicked, this, &Tf_searchgs::cb_contwrongClick);
    connect(Timer1, &QTimer::timeout, this, &Tf_searchgs::Timer1Timer);
}

Tf_searchgs::~Tf_searchgs() {
    // Cleared only if it still points here: a dialog built later has already put its own address
    // in the pointer.
    if (f_searchgs == this) f_searchgs = nullptr;
}

// The rule has to be in place before exec, since read_settings passes it on with the texts. The
// result is whatever done() was given.
int Tf_searchgs::run(const judging_rule& panel) {
    rule = panel;
    return exec();
}

// Rebuilds the list while keeping the choice by code rather than by position, as the same
// indicator may sit elsewhere in the new list. The old choice must be read before clear() empties
// the box.
void Tf_searchgs::fill_indicators() {
    // the chosen code stays chosen where the play way still has it
    const std::string chosen = cb_gszb->count() > 0 ? item_code(cb_gszb->currentText().toStdString()) : "z_hw";
    cb_gszb->clear();
    int at = -1;
    for (const search_indicator& i : formula_search_indicators()) {
        // count() before addItem is the index the new item will get. With z_hw at 0 and the chosen
        // code at 5, at is first 0 and then 5; with the chosen code at 2 and z_hw at 4, it stays
        // 2.
        if (i.code == chosen) at = cb_gszb->count();
        if (at < 0 && i.code == "z_hw") at = cb_gszb->count();
        cb_gszb->addItem(QString::fromStdString(indicator_item_text(i)));
    }
    // If neither code is in the list, at is still -1 and no item is selected.
    cb_gszb->setCurrentIndex(at);
}

void Tf_searchgs::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window;
    // they must not wipe a found formula or reset the range.
    if (event->spontaneous()) return;
    // the game or the play way may have changed since the last time
    fill_indicators();
    e_xdzql->clear();
    e_ssgs->clear();
    fill_search_range(cb_ssfw_from, cb_ssfw_to);
}

void Tf_searchgs::cb_contwrongClick() { combo_contwrong->setEnabled(cb_contwrong->isChecked() && !running_); }

void Tf_searchgs::b_beginssClick() {
    if (running_) {
        stop_search();
    } else {
        start_search();
    }
}

// b_beginss and cb_quick are left out on purpose: one stops the search, the other is read again on
// each tick. With b_cancel off, a running search has to be stopped before the dialog can be left.
void Tf_searchgs::enable_settings(bool enabled) {
    // The element type is spelled out because the pointers are of different widget classes, from
    // which no common type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{cb_contwrong, cb_ssfw_from, cb_ssfw_to, e_mbzql, e_mbzqlto,
                                                      cb_gszb, e_hsqs, b_apply, b_cancel})
        w->setEnabled(enabled);
    combo_contwrong->setEnabled(enabled && cb_contwrong->isChecked());
}

// Passes the raw texts to read_search_settings and maps the fault it reports back to a box through
// the table below. A field added to the texts needs its row there, or its fault would be told
// without a box being marked or focused.
settings_reading Tf_searchgs::read_settings() {
    formula_search_texts texts;
    texts.indicator_item = text_of(cb_gszb);
    texts.lookback = text_of(e_hsqs);
    texts.low = text_of(e_qzfrom);
    texts.high = text_of(e_qzto);
    texts.target_low = text_of(e_mbzql);
    texts.target_high = text_of(e_mbzqlto);
    texts.first_issue = text_of(cb_ssfw_from);
    texts.last_issue = text_of(cb_ssfw_to);
    texts.limit_wrong_runs = cb_contwrong->isChecked();
    texts.wrong_run_limit = text_of(combo_contwrong);
    texts.quick = cb_quick->isChecked();
    settings_reading reading = read_search_settings(texts, rule);
    const std::pair<search_text, QWidget*> boxes[] = {
        {search_text::indicator_item, cb_gszb}, {search_text::lookback, e_hsqs},
        {search_text::low, e_qzfrom},           {search_text::high, e_qzto},
        {search_text::target_low, e_mbzql},     {search_text::target_high, e_mbzqlto},
        {search_text::first_issue, cb_ssfw_from}, {search_text::last_issue, cb_ssfw_to},
        {search_text::wrong_run_limit, combo_contwrong},
    };
    // Boxes not at fault get an empty text, so a mark from an earlier reading does not linger.
    for (const auto& [text, box] : boxes)
        mark_box(box, text == reading.fault ? QString::fromStdString(reading.message) : QString());
    if (!reading.settings) {
        for (const auto& [text, box] : boxes)
            if (text == reading.fault) box->setFocus();
        notify(reading.message);
    }
    return reading;
}

// The settings read here serve only as a check and are dropped; the caller takes the formula from
// e_ssgs.
void Tf_searchgs::b_applyClick() {
    // the boxes are taken as they stand: what the search cannot read is refused here
    if (running_ || !read_settings().settings) return;
    done(1);
}

// On a refusal nothing has changed yet: the dialog stays idle and read_settings has already told
// the user.
void Tf_searchgs::start_search() {
    settings_reading reading = read_settings();
    if (!reading.settings) return;
    // one generator for the whole search: a fresh seed per candidate would
    // repeat candidates within one tick of the clock
    search_ = std::make_unique<formula_search>(std::move(*reading.settings), make_coefficients());
    b_beginss->setText(stop_text);
    running_ = true;
    Timer1->start();
    enable_settings(false);
    setWindowTitle(busy_caption);
}

// search_ is kept until the next start replaces it, so Timer1Timer may still use it after this
// call.
void Tf_searchgs::stop_search() {
    b_beginss->setText(start_text);
    running_ = false;
    Timer1->stop();
    enable_settings(true);
    setWindowTitle(idle_caption);
}

void Tf_searchgs::Timer1Timer() {
    if (!running_ || !search_) return;
    // Read on each tick, so switching 加速 during a search takes effect from the next candidate.
    search_->set_quick(cb_quick->isChecked());
    candidate_outcome outcome;
    try {
        outcome = search_->test_next_candidate();
    } catch (const error& e) {
        // Stopped before the message is shown, so no further tick can run into the same error
        // while it is open.
        stop_search();
        notify(e.what());
        return;
    }
    using kind = candidate_outcome::kind;
    switch (outcome.result) {
        case kind::found:
            // The longest wrong run is shown only when a limit was set; otherwise the text of an
            // earlier search is removed.
            if (search_->settings().wrong_run_limit)
                e_contwrong->setText(QString("实际最大连错：%1").arg(outcome.longest_wrong_run));
            else
                e_contwrong->clear();
            e_xdzql->setText(QString::fromStdString(accuracy_text(*outcome.accuracy)));
            e_ssgs->setText(QString::fromStdString(outcome.formula));
            e_ssgs->setCursorPosition(0);  // a long formula shows from its start
            stop_search();
            b_beginss->setFocus();
            break;
        case kind::missed:
        // Nothing to show; the next tick tries another candidate.
        case kind::dropped: break;
        case kind::formula_error:
            // the message waits for the user; no candidate is tried meanwhile
            Timer1->stop();
            notify(outcome.message);
            // The search may have been ended while the message was open; the timer must then stay
            // off.
            if (running_) Timer1->start();
            break;
        case kind::stopped:
            stop_search();
            notify(outcome.message);
            break;
    }
}

// Escape and closing the window both arrive here. done(2) replaces the base class's result of 0,
// so callers see the same value as after 取消.
void Tf_searchgs::reject() {
    if (running_) return;
    done(2);
}

}  // namespace luvaro
