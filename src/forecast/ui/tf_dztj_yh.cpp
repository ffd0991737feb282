/*
 * Edits hit conditions over past issues and runs a search for a seed whose scheme meets them. One
 * dialog shows the condition list and owns a second one that makes a single condition; an accepted
 * condition is appended, and the list is redrawn from the vector after each change. The caller
 * sets the mode and scheme values before showing the dialog, since both its heading and the search
 * input come from them. The search runs as a long job over a copy of the draws, and its seed is
 * kept for the caller to read once the dialog is accepted.
 */
#include "forecast/ui/tf_dztj_yh.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <random>
#include <tuple>

#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/number_box.h"
#include "platform/ui/ui_job.h"

namespace luvaro {

namespace {

QComboBox* combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

// Tests has_extra first, so a game without extra numbers gives 0 whatever extra_count holds.
int extra_numbers_of_game() { return has_extra != 0 ? extra_count : 0; }

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ---------------------------------------------------------------- 条件设置

Tf_dztj_set::Tf_dztj_set(QWidget* parent) : QDialog(parent) {
    setObjectName("f_dztj_set");
    setWindowTitle("条件设置");
    auto* v = new QVBoxLayout(this);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel("期数范围：从", this));
    cb_from = combo(this, "cb_from");
    range->addWidget(cb_from);
    range->addWidget(new QLabel("到", this));
    cb_to = combo(this, "cb_to");
    range->addWidget(cb_to);
    l_qs = new QLabel(this);
    l_qs->setObjectName("l_qs");
    // The count is written as the dialog shows, after the skin frame has fixed the
    // dialog's size (as it is polished): keep its room so it squeezes no issue box.
    l_qs->setMinimumWidth(l_qs->fontMetrics().horizontalAdvance(QStringLiteral("（共99999期）")));
    range->addWidget(l_qs);
    range->addStretch(1);
    v->addLayout(range);

    auto* hits = new QHBoxLayout;
    l_hm = new QLabel(this);
    l_hm->setObjectName("l_hm");
    hits->addWidget(l_hm);
    cb_hmzc = combo(this, "cb_hmzc");
    hits->addWidget(cb_hmzc);
    hits->addWidget(new QLabel("个", this));
    l_lm = new QLabel(this);
    l_lm->setObjectName("l_lm");
    hits->addWidget(l_lm);
    cb_lmzc = combo(this, "cb_lmzc");
    hits->addWidget(cb_lmzc);
    hits->addStretch(1);
    v->addLayout(hits);

    auto* bets = new QHBoxLayout;
    bets->addWidget(new QLabel("符合以上条件的组号注数", this));
    cb_tj_sign = combo(this, "cb_tj_sign");
    cb_tj_sign->addItems({">=", "<="});
    bets->addWidget(cb_tj_sign);
    e_tj_zs = new number_box(this);
    e_tj_zs->setObjectName("e_tj_zs");
    declare_number_box(e_tj_zs, 0, 99999999, "组号注数");
    e_tj_zs->setValue(2);
    bets->addWidget(e_tj_zs);
    bets->addWidget(new QLabel("注", this));
    bets->addStretch(1);
    v->addLayout(bets);

    ok_cancel_options o;
    o.ok_name = "b_add";
    o.cancel_name = "b_delete";
    // The OK click is wired below to b_addClick, which calls accept() only after the range has
    // passed its checks.
    o.ok_click = row_click::caller;
    const ok_cancel_buttons r = ok_cancel_row(this, o);
    b_add = r.ok;
    b_delete = r.cancel;
    v->addLayout(r.row);
    connect(b_add, &QPushButton::clicked, this, &Tf_dztj_set::b_addClick);
    connect(cb_from, &QComboBox::currentIndexChanged, this, [this] { show_count(); });
    connect(cb_to, &QComboBox::currentIndexChanged, this, [this] { show_count(); });
}

// Rebuilds the lists on showing because the label words, hit limits and issues depend on the
// current game and its draws. The comparison sign and the bet count are not touched, so they keep
// what the user last entered.
void Tf_dztj_set::showEvent(QShowEvent* event) {
    const tcpstyle& g = game_table[current_game];
    const int extras = extra_numbers_of_game();
    l_hm->setText(q(zntj_hit_word(g.main_label)) + "中出");
    cb_hmzc->clear();
    // Runs from 0 to position_count inclusive, as no hit at all is a valid condition; with 6
    // positions the list is 0 to 6 and then 不限定.
    for (int i = 0; i <= position_count; ++i) cb_hmzc->addItem(QString::number(i));
    cb_hmzc->addItem("不限定");
    cb_hmzc->setCurrentIndex(std::min(3, position_count));
    l_lm->setText(q(g.extra_label) + "中出");
    cb_lmzc->clear();
    for (int i = 0; i <= extras; ++i) cb_lmzc->addItem(QString::number(i));
    cb_lmzc->addItem("不限定");
    // Selects 不限定, the last item. For a game without extra numbers the box is hidden below, and
    // this choice makes condition() give -1 for the extra hits.
    cb_lmzc->setCurrentIndex(cb_lmzc->count() - 1);
    l_lm->setVisible(extras > 0);
    cb_lmzc->setVisible(extras > 0);

    for (QComboBox* c : {cb_from, cb_to}) {
        // Clearing and filling would fire currentIndexChanged and count the issues while one box
        // is still empty or old, so signals stay off until the list is complete.
        c->blockSignals(true);
        c->clear();
        // Records count from 1 and list items from 0, so record r is item r - 1, and the distance
        // between two items is a distance in draws.
        for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
            c->addItem(QString::number(working_draw_data.Record(r).fields[0]));
        c->blockSignals(false);
    }
    // The last accepted range is looked up by issue number, not by position, so it still fits
    // after draws have been added. Both start at -1, which matches no issue number, and if either
    // end is missing the default range is used instead.
    const int from = cb_from->findText(QString::number(remembered_from_));
    const int to = cb_to->findText(QString::number(remembered_to_));
    if (from >= 0 && to >= 0) {
        cb_from->setCurrentIndex(from);
        cb_to->setCurrentIndex(to);
    } else {
        cb_to->setCurrentIndex(cb_to->count() - 1);
        // Defaults to the five latest issues: with 30 in the list, items 25 to 29. With fewer than
        // five the maximum keeps the start at the first item.
        cb_from->setCurrentIndex(std::max(0, cb_from->count() - 5));
    }
    // Needed even though the boxes are connected to show_count: setting an index that is already
    // current sends no signal, which happens with a single draw.
    show_count();
    QDialog::showEvent(event);
}

void Tf_dztj_set::show_count() {
    l_qs->setText(QString("（共%1期）").arg(cb_to->currentIndex() - cb_from->currentIndex() + 1));
}

void Tf_dztj_set::b_addClick() {
    if (cb_from->currentIndex() < 0 || cb_to->currentIndex() < 0) {
        notify("没有历史数据，不能设置条件");
        return;
    }
    // Compares positions in the list, which follow the record order. Equal positions pass and make
    // a range of one issue.
    if (cb_to->currentIndex() < cb_from->currentIndex()) {
        notify("起始期不能在结束期之后");
        return;
    }
    // Stored only on acceptance, so a cancelled dialog leaves the earlier range to come back at
    // the next showing.
    remembered_from_ = cb_from->currentText().toInt();
    remembered_to_ = cb_to->currentText().toInt();
    accept();
}

dztj_condition Tf_dztj_set::condition() const {
    dztj_condition c;
    c.from_issue = cb_from->currentText().toInt();
    c.to_issue = cb_to->currentText().toInt();
    // Both ends belong to the range, hence the + 1: items 25 to 29 are 5 issues.
    c.issue_count = cb_to->currentIndex() - cb_from->currentIndex() + 1;
    // -1 stands for 不限定, as 0 already means exactly no hits.
    c.main_hits = cb_hmzc->currentText() == "不限定" ? -1 : cb_hmzc->currentText().toInt();
    c.extra_hits = cb_lmzc->currentText() == "不限定" ? -1 : cb_lmzc->currentText().toInt();
    c.comparison = cb_tj_sign->currentText() == ">=" ? 0 : 1;
    c.bet_count = e_tj_zs->value();
    return c;
}

// ---------------------------------------------------------------- 单注推荐方案优化

Tf_dztj_yh::Tf_dztj_yh(QWidget* parent) : QDialog(parent) {
    setObjectName("f_dztj_yh");
    setWindowTitle("单注推荐方案优化");
    resize(640, 420);
    auto* v = new QVBoxLayout(this);
    l_scheme = new QLabel(this);
    l_scheme->setObjectName("l_scheme");
    v->addWidget(l_scheme);
    auto* body = new QHBoxLayout;
    lb_tj = new QListWidget(this);
    lb_tj->setObjectName("lb_tj");
    body->addWidget(lb_tj, 1);
    auto* side = new QVBoxLayout;
    // Each tuple holds the address of the member to fill, the object name and the caption; the
    // order here is the order of the buttons from top to bottom.
    for (auto [slot, name, caption] :
         {std::tuple{&b_add, "b_add", "添加条件"}, {&b_delete, "b_delete", "删除条件"}, {&b_clear, "b_clear", "清空"},
          {&Button1, "Button1", "保存条件"}, {&Button2, "Button2", "载入条件"}, {&b_yh, "b_yh", "开始优化"},
          {&b_stopyh, "b_stopyh", "停止优化"}}) {
        *slot = command_button(this, name, caption);
        side->addWidget(*slot);
    }
    side->addStretch(1);
    body->addLayout(side);
    v->addLayout(body, 1);
    ok_cancel_options o;
    o.cancel_caption = "返回";
    const ok_cancel_buttons r = ok_cancel_row(this, o);
    b_ok = r.ok;
    b_cancel = r.cancel;
    v->addLayout(r.row);
    b_stopyh->setEnabled(false);

    // Made once and reused for each added condition, which is what lets it remember the last
    // range.
    f_dztj_set = new Tf_dztj_set(this);

    connect(b_add, &QPushButton::clicked, this, &Tf_dztj_yh::b_addClick);
    connect(b_delete, &QPushButton::clicked, this, &Tf_dztj_yh::b_deleteClick);
    connect(b_clear, &QPushButton::clicked, this, &Tf_dztj_yh::b_clearClick);
    connect(Button1, &QPushButton::clicked, this, &Tf_dztj_yh::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tf_dztj_yh::Button2Click);
    connect(b_yh, &QPushButton::clicked, this, &Tf_dztj_yh::b_yhClick);
    connect(b_stopyh, &QPushButton::clicked, this, &Tf_dztj_yh::b_stopyhClick);
}

bool Tf_dztj_yh::extras() const { return extra_numbers_of_game() > 0; }

void Tf_dztj_yh::showEvent(QShowEvent* event) {
    // Drops a seed from an earlier showing, so the caller cannot take it for a result of this one.
    // The conditions are kept.
    result_seed_ = -1;
    setWindowTitle("单注推荐方案优化");
    QString text = mode == 0 ? QString("单注推荐方案：幸运数字%1，每期%2注").arg(lucky).arg(bets)
                             : QString("复式推荐方案：幸运数字%1，推荐号码%2个").arg(lucky).arg(main_numbers);
    if (mode != 0 && extras()) text += QString("，%1%2个").arg(q(game_table[current_game].extra_label)).arg(extra_numbers);
    l_scheme->setText(text);
    show_conditions();
    QDialog::showEvent(event);
}

void Tf_dztj_yh::show_conditions() {
    const tcpstyle& g = game_table[current_game];
    lb_tj->clear();
    // Adds one line per condition in vector order; b_deleteClick relies on this to use the list
    // row as the vector index.
    for (const dztj_condition& c : conditions_) lb_tj->addItem(q(dztj_condition_line(c, zntj_hit_word(g.main_label), g.extra_label, extras())));
}

void Tf_dztj_yh::b_addClick() {
    if (auto refused = dztj_add_refusal(conditions_.size())) {
        notify(*refused);
        return;
    }
    if (f_dztj_set->exec() != QDialog::Accepted) return;
    conditions_.push_back(f_dztj_set->condition());
    show_conditions();
}

void Tf_dztj_yh::b_deleteClick() {
    const int row = lb_tj->currentRow();
    // The current row can remain set while nothing is selected, so the selection is checked too
    // before anything is erased.
    if (row < 0 || row >= static_cast<int>(conditions_.size()) || lb_tj->selectedItems().isEmpty()) {
        notify("请先在下面列表中选择要删除的项");
        return;
    }
    conditions_.erase(conditions_.begin() + row);
    show_conditions();
}

void Tf_dztj_yh::b_clearClick() {
    conditions_.clear();
    show_conditions();
}

void Tf_dztj_yh::Button1Click() {
    const QString name = QFileDialog::getSaveFileName(this, "保存单注推荐优化条件", q(program_file("save")),
                                                      "单注推荐优化条件(*.dyt)");
    if (name.isEmpty()) return;
    try {
        write_dztj_file(dztj_file_name(name.toStdString()), conditions_, extras());
    } catch (const error& e) {
        notify(e.what());
    }
}

void Tf_dztj_yh::Button2Click() {
    const QString name = QFileDialog::getOpenFileName(this, "载入单注推荐方案配置文件", q(program_file("save")),
                                                      "单注推荐优化条件(*.dyt)");
    if (name.isEmpty()) return;
    dztj_read r = read_dztj_file(name.toStdString());
    if (!r.message.empty()) {
        notify(r.message);
        return;
    }
    // Reached only when the file was read without a message, so a failed load leaves the present
    // conditions as they were. A successful one replaces them and does not append.
    conditions_ = std::move(r.conditions);
    show_conditions();
}

void Tf_dztj_yh::b_stopyhClick() { stop_ = true; }

void Tf_dztj_yh::b_yhClick() {
    if (conditions_.empty()) {
        notify("请先添加优化条件");
        return;
    }
    const std::int32_t combinations = current_zntj_shape().count();
    // Besides telling the user, this keeps the range 1 to combinations valid for the seed draw
    // below.
    if (combinations < 1) {
        notify("当前彩种没有号码组合表，不能优化");
        return;
    }
    if (working_draw_data.RecordCount() < 1) {
        notify("没有历史数据，不能优化");
        return;
    }
    if (!draw_seed) {
        // The generator sits behind a shared pointer so that the stored function can be copied and
        // still advance one common sequence. It is made at the first search and used again by
        // later ones.
        auto rng = std::make_shared<std::mt19937>(static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch()));
        draw_seed = [rng](std::int32_t lo, std::int32_t hi) { return std::uniform_int_distribution<std::int32_t>(lo, hi)(*rng); };
    }
    dztj_search_input in;
    in.mode = mode;
    in.lucky = lucky;
    in.bets = bets;
    in.main_numbers = main_numbers;
    in.extra_numbers = extra_numbers;
    in.start_seed = draw_seed(1, combinations);

    setWindowTitle("正在优化，请稍候...");
    for (QPushButton* b : {b_yh, b_ok, b_cancel}) b->setEnabled(false);
    b_stopyh->setEnabled(true);
    // Cleared before the job starts; a stop left over from an earlier run would otherwise end this
    // one at its first progress call.
    stop_ = false;
    dztj_search_outcome out;
    // Everything the search reads is taken first: the worker reads only its copy.
    const dztj_search_data data = dztj_search_data_from(working_draw_data);
    const bool finished = run_long_job(long_work::scheme_search, "正在优化，请稍候...", [&](wait_job_control& control) {
        // a million seeds: the bar moves a pixel in thousands, the count at every issue
        control.count_in_label = true;
        out = dztj_search(data, conditions_, in, [&](std::int64_t attempt, std::int64_t total) {
            // Two ways to stop meet here: the wait job refusing further progress, and b_stopyh
            // setting stop_. Either makes the callback return false.
            return control.progress(static_cast<std::uint64_t>(attempt), static_cast<std::uint64_t>(total)) && !stop_;
        });
    });
    // A job that did not finish is handled as stopped, so its partial outcome is not reported as a
    // failed search.
    if (!finished) out.stopped = true;
    for (QPushButton* b : {b_yh, b_ok, b_cancel}) b->setEnabled(true);
    b_stopyh->setEnabled(false);
    if (!out.message.empty()) {
        setWindowTitle("单注推荐方案优化");
        notify(out.message);
        return;
    }
    if (out.stopped) {
        setWindowTitle("停止优化");
        return;
    }
    setWindowTitle("优化完毕!");
    // Done before the seed is checked, so the match counts are stored even when no seed was found.
    // A stopped search has already returned and keeps the old counts.
    for (std::size_t i = 0; i < conditions_.size() && i < out.matched.size(); ++i) conditions_[i].matched = out.matched[i];
    if (!out.seed) {
        result_seed_ = -1;
        notify("搜索不出符合以上条件的方案！");
        return;
    }
    result_seed_ = *out.seed;
    // Declining leaves the dialog open with the seed stored, so the conditions can be changed and
    // searched again.
    if (confirm("搜索成功，现在是否用新搜索到的结果优化当前方案？", "选择")) accept();
}

}  // namespace luvaro
