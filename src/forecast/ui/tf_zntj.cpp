/*
 * Lets the user get recommended bets from a set of numbered schemes: one tab lists single bets for
 * one issue, the other fills a grid of recommended numbers from a starting issue on. Both tabs'
 * schemes lie in schemes_, the single-bet half first; chosen() picks the entry under a tab's
 * scheme box, and the handlers change its lucky number or seed and then call recompute(). At each
 * showing the issue lists and schemes are loaded before either tab is computed, with showing_
 * holding back the boxes' signals meanwhile. bets_ and the list rows are filled together, and
 * checking prizes or saving results works from bets_. The dialog closes with result_flag_ at 1
 * when a result is to be taken over, and at 0 when cancelled.
 */
#include "forecast/ui/tf_zntj.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDateTime>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <random>

#include "controls/ui/qt_canvas.h"
#include "combination/ui/result_tools_dialogs.h"
#include "forecast/ui/tf_dztj_yh.h"
#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/fault_notice.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/refused_files.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/ui_job.h"
#include "platform/ui/typed_box.h"
#include "platform/program_folder.h"
#include "platform/ui/number_box.h"

namespace luvaro {

namespace {

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a QDialog, buttons are auto-default unless told otherwise, so Enter in a number box would
    // press one of them.
    b->setAutoDefault(false);
    return b;
}

QComboBox* combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

// Item i stands for record i + 1, and callers rely on that when they turn a chosen index into a
// record. Clearing and refilling also emits currentIndexChanged, so connected handlers must expect
// it.
void fill_issues(QComboBox* c) {
    c->clear();
    for (std::int32_t r = 1; r <= working_draw_data.RecordCount(); ++r)
        c->addItem(QString::number(working_draw_data.Record(r).fields[0]));
}

bool lotto_game() { return game_table[current_game].kind == 1; }
// Gives 0 for a game without extra numbers, whatever extra_count still holds.
int extra_numbers() { return has_extra != 0 ? extra_count : 0; }

}  // namespace

// ---------------------------------------------------------------- 幸运数字

Tf_luckyparam::Tf_luckyparam(QWidget* parent) : QDialog(parent) {
    setObjectName("f_luckyparam");
    setWindowTitle("幸运数字");
    auto* v = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("幸运数字：", this));
    e_lucky = new number_box(this);
    e_lucky->setObjectName("e_lucky");
    // The same range is named in the hint text below and used by the clamp in
    // Tf_zntj::b_luckyparamClick; change the three together.
    declare_number_box(e_lucky, 1, 100, "幸运数字");
    e_lucky->setValue(2);
    row->addWidget(e_lucky);
    v->addLayout(row);
    const ok_cancel_buttons r = ok_cancel_row(this);
    b_ok = r.ok;
    b_cancel = r.cancel;
    b_hint = command_button(this, "b_hint", "提示");
    // Position 0 puts the hint button before the buttons the row already has.
    r.row->insertWidget(0, b_hint);
    v->addLayout(r.row);
    connect(b_hint, &QPushButton::clicked, this, [this] {
        Tf_hint hint(this);
        hint.setWindowTitle("提示");
        hint.m_hint->setPlainText("用幸运数字对当前单注推荐方案进行整合修改，从而得出你想要的幸运组号。取值范围为1~100。");
        hint.exec();
    });
}

void Tf_luckyparam::accept() {
    // 确定 takes the number typed, or refuses it with the dialog open
    if (!e_lucky->read()) return;
    // Reached only once read() has taken the typed text, so the caller can use e_lucky->value() as
    // soon as exec() returns.
    QDialog::accept();
}

// ---------------------------------------------------------------- 幸运敲敲敲

Tf_qqq::Tf_qqq(QWidget* parent) : QDialog(parent) {
    setObjectName("f_qqq");
    setWindowTitle("幸运敲敲敲");
    auto* v = new QVBoxLayout(this);
    auto* l = new QLabel("请随意敲击键盘上的任意键，敲完后按回车键确认，按Esc键取消。", this);
    l->setWordWrap(true);
    v->addWidget(l);
    l_value_ = new QLabel("0", this);
    l_value_->setObjectName("l_value");
    l_value_->setAlignment(Qt::AlignCenter);
    v->addWidget(l_value_);
    // A plain dialog takes no keyboard focus by itself; with this policy the setFocus() in
    // showEvent works and the keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
}

// The owner makes this dialog once and shows it again and again, so each showing starts the count
// from 0; otherwise the keys of the last round would go on counting.
void Tf_qqq::showEvent(QShowEvent* event) {
    value_ = 0;
    l_value_->setText("0");
    QDialog::showEvent(event);
    setFocus();
}

void Tf_qqq::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc end the dialog before the folding below, so they never change the value being
    // confirmed.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: accept(); return;
        case Qt::Key_Escape: reject(); return;
        default: break;
    }
    const QString text = event->text();
    // A key that types something counts by its first UTF-16 unit: "a" gives 97, "A" gives 65. A
    // key without text, such as F1 (0x01000030 in Qt), counts by the low byte of its key code,
    // here 0x30 = 48.
    const int code = text.isEmpty() ? (event->key() & 0xff) : text.at(0).unicode();
    // Each result is the input of the next step, so value_ carries the whole run of keys.
    value_ = qqq_step(value_, code);
    l_value_->setText(QString::number(value_));
}

// ---------------------------------------------------------------- 历史验证范围

Tf_history_check_fw::Tf_history_check_fw(QWidget* parent) : QDialog(parent) {
    setObjectName("f_history_check_fw");
    setWindowTitle("历史验证范围（预测期）");
    auto* v = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("期数范围：从", this));
    cb_from = combo(this, "cb_from");
    row->addWidget(cb_from);
    row->addWidget(new QLabel("到", this));
    cb_to = combo(this, "cb_to");
    row->addWidget(cb_to);
    // The issues are filled as the dialog shows: the boxes keep room for a whole issue.
    for (QComboBox* c : {cb_from, cb_to}) c->setMinimumContentsLength(9);
    l_count = new QLabel(this);
    l_count->setObjectName("l_count");
    // The count is written as the dialog shows, after the skin frame has fixed the
    // dialog's size (as it is polished): keep its room so it squeezes no issue box.
    l_count->setMinimumWidth(l_count->fontMetrics().horizontalAdvance(QStringLiteral("（共99999期）")));
    row->addWidget(l_count);
    row->addStretch(1);
    v->addLayout(row);
    ok_cancel_options options;
    // The row leaves the 确定 click to the handler below; if it accepted by itself, a reversed range
    // would close the dialog.
    options.ok_click = row_click::caller;
    const ok_cancel_buttons buttons = ok_cancel_row(this, options);
    v->addLayout(buttons.row);
    // Positions in the lists are compared, not issue numbers. Equal positions pass, as a range of
    // one issue.
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        // a range that ends before it starts holds no issue to verify
        if (cb_to->currentIndex() < cb_from->currentIndex()) {
            const std::string reason = "历史验证范围的“到”（第" + cb_to->currentText().toStdString() + "期）在“从”（第" +
                                       cb_from->currentText().toStdString() + "期）之前，请重新选择“到”或“从”。";
            // The mark stays on the box until show_count finds a range that holds an issue again.
            mark_box(cb_to, QString::fromStdString(reason));
            notify(reason);
            return;
        }
        accept();
    });
    connect(cb_from, &QComboBox::currentIndexChanged, this, [this] { show_count(); });
    connect(cb_to, &QComboBox::currentIndexChanged, this, [this] { show_count(); });
}

// The issue lists are filled at each showing, so they follow the draw data in force then. The
// refill fires show_count while the boxes are half set; the call at the end writes the count that
// stays.
void Tf_history_check_fw::showEvent(QShowEvent* event) {
    fill_issues(cb_from);
    fill_issues(cb_to);
    cb_to->setCurrentIndex(cb_to->count() - 1);
    // Offers the last five issues: with 100 records “到” stands at index 99 and “从” at 95. With
    // fewer than five it starts at the first.
    cb_from->setCurrentIndex(std::max(0, cb_from->count() - 5));
    show_count();
    QDialog::showEvent(event);
}

void Tf_history_check_fw::show_count() {
    // Both ends count, hence the + 1: indexes 95 to 99 give 5, while 10 to 7 give -2 and are shown
    // as no issue.
    const int count = cb_to->currentIndex() - cb_from->currentIndex() + 1;
    l_count->setText(count >= 1 ? QString("（共%1期）").arg(count) : QString("（没有一期）"));
    // An empty text takes off the mark that a refused 确定 left.
    if (count >= 1) mark_box(cb_to, QString());
}

// ---------------------------------------------------------------- 智能推荐

Tf_zntj::Tf_zntj(QWidget* parent) : QDialog(parent) {
    setObjectName("f_zntj");
    setWindowTitle("智能推荐");
    resize(760, 520);
    auto* v = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    v->addWidget(PageControl1);

    // The single-bet page.
    ts_dztj = new QWidget;
    ts_dztj->setObjectName("ts_dztj");
    PageControl1->addTab(ts_dztj, "单注推荐");
    auto* grid = new QGridLayout(ts_dztj);
    grid->addWidget(new QLabel("推荐注数", ts_dztj), 0, 0);
    e_tjzs = new number_box(ts_dztj);
    e_tjzs->setObjectName("e_tjzs");
    declare_number_box(e_tjzs, 1, zntj_max_bets, "推荐注数");
    e_tjzs->setValue(100);
    grid->addWidget(e_tjzs, 0, 1);
    grid->addWidget(new QLabel("方案", ts_dztj), 1, 0);
    cb_fa = combo(ts_dztj, "cb_fa");
    grid->addWidget(cb_fa, 1, 1);
    grid->addWidget(new QLabel("预测期", ts_dztj), 2, 0);
    cb_ycqh = combo(ts_dztj, "cb_ycqh");
    grid->addWidget(cb_ycqh, 2, 1);
    int row = 3;
    // Only the first entry spells out std::tuple; the list's element type is deduced from it and
    // the other entries convert to it. Each slot is the address of a member, so the loop sets the
    // button pointers that the connections below use.
    for (auto [slot, name, caption] :
         {std::tuple{&b_js, "b_js", "计算结果"}, {&b_reward, "b_reward", "对奖"}, {&b_history, "b_history", "历史验证"},
          {&b_luckyparam, "b_luckyparam", "幸运数字"}, {&b_qqq, "b_qqq", "幸运敲敲敲"}, {&b_save, "b_save", "保存方案"},
          {&b_load, "b_load", "载入方案"}, {&Button1, "Button1", "保存结果"}, {&b_yh, "b_yh", "优化"},
          {&b_dzzh, "b_dzzh", "导至rizu"}, {&b_cancel, "b_cancel", "返回"}}) {
        *slot = button(ts_dztj, name, caption);
        grid->addWidget(*slot, row++, 0, 1, 2);
    }
    // The eleven buttons take rows 3 to 13, which leaves row at 14. That empty row takes up the
    // spare height, so the controls stay together at the top.
    grid->setRowStretch(row, 1);
    m_dztj = new QListWidget(ts_dztj);
    m_dztj->setObjectName("m_dztj");
    // Without mouse tracking itemEntered comes only while a mouse button is held, and the row
    // tooltip would not follow the pointer.
    m_dztj->setMouseTracking(true);
    // Spans rows 0 to 14, the stretching row included; the count label then sits below it in row
    // 15.
    grid->addWidget(m_dztj, 0, 2, row + 1, 1);
    l_count = new QLabel(ts_dztj);
    l_count->setObjectName("l_count");
    grid->addWidget(l_count, row + 1, 2);
    grid->setColumnStretch(2, 1);
    connect(m_dztj, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) {
        m_dztj->setToolTip(QString("当前行:%1 总行数:%2").arg(m_dztj->row(item) + 1).arg(m_dztj->count()));
    });

    // The multiple-bet page.
    ts_fstj = new QWidget;
    ts_fstj->setObjectName("ts_fstj");
    PageControl1->addTab(ts_fstj, "复式推荐");
    auto* fv = new QVBoxLayout(ts_fstj);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("起始期", ts_fstj));
    cb_fstj_qsq = combo(ts_fstj, "cb_fstj_qsq");
    top->addWidget(cb_fstj_qsq);
    top->addWidget(new QLabel("推荐号码个数", ts_fstj));
    e_fstj_zh = new number_box(ts_fstj);
    e_fstj_zh->setObjectName("e_fstj_zh");
    // A provisional range; showEvent declares it again from the numbers of the current game.
    declare_number_box(e_fstj_zh, 1, 1000, "推荐号码个数");
    e_fstj_zh->setValue(5);
    top->addWidget(e_fstj_zh);
    top->addWidget(new QLabel("方案", ts_fstj));
    cb_fstj_fa = combo(ts_fstj, "cb_fstj_fa");
    top->addWidget(cb_fstj_fa);
    top->addStretch(1);
    fv->addLayout(top);
    sg_fstj = new QTableWidget(0, 5, ts_fstj);
    sg_fstj->setObjectName("sg_fstj");
    sg_fstj->setHorizontalHeaderLabels({"序号", "期号", "开奖号", "推荐号码", "中出个数"});
    sg_fstj->verticalHeader()->hide();
    sg_fstj->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every column but the recommended numbers as wide as its texts: a 双色球
    // draw ("04 06 14 21 22 33 + 16") is shown whole.
    sg_fstj->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for the whole header, which would otherwise overwrite the mode of this
    // column.
    sg_fstj->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    fv->addWidget(sg_fstj, 1);
    auto* buttons = new QHBoxLayout;
    for (auto [slot, name, caption] :
         {std::tuple{&b_fstj_js, "b_fstj_js", "计算结果"}, {&b_fstj_lucky, "b_fstj_lucky", "幸运数字"},
          {&b_fstj_qqq, "b_fstj_qqq", "幸运敲敲敲"}, {&b_fstj_savefa, "b_fstj_savefa", "保存方案"},
          {&cb_fstj_loadfa, "cb_fstj_loadfa", "载入方案"}, {&b_fstj_yh, "b_fstj_yh", "优化"},
          {&b_fstj_dzzh, "b_fstj_dzzh", "导至rizu"}, {&b_fstj_cancel, "b_fstj_cancel", "返回"}}) {
        *slot = button(ts_fstj, name, caption);
        buttons->addWidget(*slot);
    }
    fv->addLayout(buttons);

    // Filled before the connections below: the first item moves the index from -1 to 0, which
    // would otherwise start a computation with no schemes loaded.
    for (int i = 1; i <= zntj_page_size; ++i) {
        cb_fa->addItem(QString("方案%1").arg(i));
        cb_fstj_fa->addItem(QString("方案%1").arg(i));
    }

    // These helpers are made once and reused, so what they must start with is set at each showing
    // or by the handler that opens them.
    f_luckyparam = new Tf_luckyparam(this);
    f_qqq = new Tf_qqq(this);
    f_history_check_fw = new Tf_history_check_fw(this);
    f_dztj_yh = new Tf_dztj_yh(this);

    connect(b_js, &QPushButton::clicked, this, &Tf_zntj::b_jsClick);
    connect(b_fstj_js, &QPushButton::clicked, this, &Tf_zntj::b_fstj_jsClick);
    connect(b_history, &QPushButton::clicked, this, &Tf_zntj::b_historyClick);
    connect(b_reward, &QPushButton::clicked, this, &Tf_zntj::b_rewardClick);
    connect(b_dzzh, &QPushButton::clicked, this, &Tf_zntj::b_dzzhClick);
    connect(b_fstj_dzzh, &QPushButton::clicked, this, &Tf_zntj::b_fstj_dzzhClick);
    connect(Button1, &QPushButton::clicked, this, &Tf_zntj::Button1Click);
    // The flag handed to the shared handlers is the page: false for single bets, true for multiple
    // bets.
    connect(b_save, &QPushButton::clicked, this, [this] { b_saveClick(false); });
    connect(b_fstj_savefa, &QPushButton::clicked, this, [this] { b_saveClick(true); });
    connect(b_load, &QPushButton::clicked, this, [this] { b_loadClick(false); });
    connect(cb_fstj_loadfa, &QPushButton::clicked, this, [this] { b_loadClick(true); });
    connect(b_luckyparam, &QPushButton::clicked, this, [this] { b_luckyparamClick(false); });
    connect(b_fstj_lucky, &QPushButton::clicked, this, [this] { b_luckyparamClick(true); });
    connect(b_qqq, &QPushButton::clicked, this, [this] { b_qqqClick(false); });
    connect(b_yh, &QPushButton::clicked, this, [this] { b_yhClick(false); });
    connect(b_fstj_yh, &QPushButton::clicked, this, [this] { b_yhClick(true); });
    connect(b_fstj_qqq, &QPushButton::clicked, this, [this] { b_qqqClick(true); });
    for (QPushButton* b : {b_cancel, b_fstj_cancel})
        connect(b, &QPushButton::clicked, this, [this] {
            // Set before the dialog closes, so a result marked earlier is not taken over after a
            // cancel.
            result_flag_ = 0;
            reject();
        });
    // Changing the scheme or the issue computes that page again.
    connect(cb_fa, &QComboBox::currentIndexChanged, this, [this] { if (!showing_) b_jsClick(); });
    connect(cb_ycqh, &QComboBox::currentIndexChanged, this, [this] { if (!showing_) b_jsClick(); });
    connect(cb_fstj_fa, &QComboBox::currentIndexChanged, this, [this] { if (!showing_) b_fstj_jsClick(); });
    connect(cb_fstj_qsq, &QComboBox::currentIndexChanged, this, [this] { if (!showing_) b_fstj_jsClick(); });
}

void Tf_zntj::showEvent(QShowEvent* event) {
    // Refilling the boxes below emits currentIndexChanged several times; without this flag each
    // signal would compute a page from schemes not yet loaded.
    showing_ = true;
    result_flag_ = 0;
    fill_issues(cb_ycqh);
    // One item past the records: with 120 records it has index 120 and so stands for record 121.
    cb_ycqh->addItem("未开奖期");
    cb_ycqh->setCurrentIndex(cb_ycqh->count() - 1);
    fill_issues(cb_fstj_qsq);
    // Starts the grid at the fiftieth record from the end: with 120 records index 70, which is
    // record 71. A shorter history starts at its first record.
    cb_fstj_qsq->setCurrentIndex(std::max(0, cb_fstj_qsq->count() - 50));
    // On a lotto fewer numbers than a bet holds make no bet: the count starts
    // there; it ends at the numbers the game has.
    declare_number_box(e_fstj_zh, zntj_least_number_count(), std::min(zntj_max_numbers, main_max - main_min + 1));
    // A failure here is told and the window still opens.
    try {
        rebuild_zntj_tables();
    } catch (const error& e) {
        notify(e.what());
    }
    if (const auto refused = zntj_shape_refusal(current_zntj_shape())) notify(*refused);
    LoadSchemes();
    // Cleared only when boxes and schemes are ready. The two calls at the end then compute each
    // page once; they run regardless of the flag.
    showing_ = false;
    QDialog::showEvent(event);
    b_jsClick();
    b_fstj_jsClick();
}

// Loads both pages for current_game into schemes_. The two pages have files of their own, so a
// message about one does not keep the other from loading.
void Tf_zntj::LoadSchemes() {
    // Seeded with the low 32 bits of the clock in milliseconds, so default schemes drawn at
    // different times can differ.
    std::mt19937 rng(static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch()));
    const auto draw = [&rng](std::int32_t lo, std::int32_t hi) { return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng); };
    for (const bool multiple : {false, true}) {
        try {
            // The schemes are read even when the folder can't be made; the failure is only told.
            make_folders(program_file("save"));
        } catch (const error& e) {
            notify(e.what());
        }
        const zntj_page_load page = load_zntj_page(zntj_scheme_path(multiple, current_game), default_zntj_schemes(current_zntj_shape().count(), draw));
        // read again at each showing: a fault of the file is told once in a run
        if (!page.message.empty()) notify_fault(page.message);
        std::copy(page.schemes.begin(), page.schemes.end(), schemes_.begin() + (multiple ? zntj_page_size : 0));
        // Whatever the load returned counts as the saved state, so SaveSchemes writes this page
        // only after a change.
        saved_pages_[multiple ? 1 : 0] = encode_zntj_schemes(page.schemes);
    }
}

// Writes the changed pages, each to its own file; when one fails the other is still tried. The
// paths come from current_game, so this must run while it is still the game the schemes were
// loaded for.
void Tf_zntj::SaveSchemes() {
    std::string failed;
    for (const bool multiple : {false, true}) {
        zntj_schemes page{};
        std::copy_n(schemes_.begin() + (multiple ? zntj_page_size : 0), zntj_page_size, page.begin());
        const std::string path = zntj_scheme_path(multiple, current_game);
        // A file the load refused keeps what it holds; the user was told then.
        if (file_refused(path)) continue;
        // what did not change since it was read or saved is not written
        std::string bytes = encode_zntj_schemes(page);
        std::string& saved = saved_pages_[multiple ? 1 : 0];
        if (bytes == saved) continue;
        try {
            write_file_atomic(path, bytes);
            // Moved on only after the write succeeded, so a page that failed still differs and is
            // tried again at the next call.
            saved = std::move(bytes);
        } catch (const error& e) {
            failed += (failed.empty() ? "" : "\n") + std::string(e.what());
        }
    }
    // one close, one message
    if (!failed.empty()) notify(failed);
}

bool Tf_zntj::single_page_active() const { return PageControl1->currentWidget() == ts_dztj; }

// A box with nothing selected reports -1; that is taken as the first scheme, so chosen() stays
// inside schemes_.
int Tf_zntj::scheme_index(bool multiple) const { return std::max(0, (multiple ? cb_fstj_fa : cb_fa)->currentIndex()); }

// Returns a reference into schemes_, so assigning to its fields changes the scheme itself. The
// third scheme of the multiple-bet page, for example, is entry 2 + zntj_page_size.
zntj_scheme& Tf_zntj::chosen(bool multiple) {
    return schemes_[static_cast<std::size_t>(scheme_index(multiple) + (multiple ? zntj_page_size : 0))];
}

void Tf_zntj::recompute(bool multiple) {
    if (multiple) b_fstj_jsClick();
    else b_jsClick();
}

void Tf_zntj::b_jsClick() {
    // a count refused leaves the last result showing, its box marked
    if (!e_tjzs->read()) return;
    // List and bets_ are emptied and filled together, so that row i shows bets_[i]; b_rewardClick
    // depends on this pairing.
    m_dztj->clear();
    bets_.clear();
    // "未开奖期" is the issue after the last record.
    const std::int32_t record = cb_ycqh->currentIndex() + 1;
    // With nothing selected the index is -1 and record becomes 0; that, or a game whose shape has
    // no bets, leaves an empty result.
    if (record < 1 || current_zntj_shape().count() < 1) {
        l_count->setText("共0注");
        return;
    }
    bets_ = recommend_bets(working_draw_data, record, chosen(false), e_tjzs->value());
    for (const zntj_bet& b : bets_)
        m_dztj->addItem(QString::fromStdString(zntj_bet_line(b, position_count, extra_numbers(), lotto_game())));
    l_count->setText(QString("共%1注").arg(bets_.size()));
}

void Tf_zntj::b_fstj_jsClick() {
    // a count refused leaves the last result showing, its box marked
    const std::int32_t number_count = main_max - main_min + 1;
    if (!e_fstj_zh->read()) return;
    // The box checks its own declared range; this asks once more against the game's numbers before
    // the old grid is cleared.
    if (const auto refused = zntj_number_count_refusal(e_fstj_zh->value(), number_count, zntj_least_number_count())) {
        mark_box(e_fstj_zh, QString::fromStdString(*refused));
        notify(*refused);
        return;
    }
    sg_fstj->setRowCount(0);
    const std::int32_t start = cb_fstj_qsq->currentIndex() + 1;
    // An empty issue box gives a start of 0, which is raised to the first record.
    const std::vector<zntj_grid_row> rows = zntj_grid(working_draw_data, std::max(1, start), chosen(true), e_fstj_zh->value());
    sg_fstj->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const zntj_grid_row& x = rows[static_cast<std::size_t>(r)];
        int c = 0;
        // The order of these fields is the order of the columns; b_fstj_dzzhClick reads the
        // numbers back from column 3.
        for (const std::string* s : {&x.seq, &x.issue, &x.draw, &x.numbers, &x.hits}) {
            auto* item = new QTableWidgetItem(QString::fromStdString(*s));
            item->setTextAlignment(Qt::AlignCenter);
            // The last row, the one b_fstj_dzzhClick takes over, gets a background of its own
            // instead of the column colours.
            const bool last = r + 1 == static_cast<int>(rows.size());
            if (last) item->setBackground(QColor(255, 162, 255));
            else if (c == 0) item->setForeground(Qt::blue);
            else if (c == 1) item->setForeground(QColor(142, 36, 170));
            else if (c == 2) item->setForeground(qcolour(colour_text_red));
            else item->setForeground(QColor(194, 75, 24));
            sg_fstj->setItem(r, c++, item);
        }
    }
    if (!rows.empty()) sg_fstj->scrollToBottom();
}

void Tf_zntj::b_historyClick() {
    // Checked first, so a refused count is told before the range dialog opens.
    if (!e_tjzs->read()) return;
    if (f_history_check_fw->exec() != QDialog::Accepted) return;
    // The range goes on as issue numbers read from the box texts, not as list positions.
    const std::int32_t from = f_history_check_fw->cb_from->currentText().toInt();
    const std::int32_t to = f_history_check_fw->cb_to->currentText().toInt();
    // Scheme and count are copied before the job starts, so the work reads no controls while it
    // runs.
    const zntj_scheme scheme = chosen(false);
    const std::int32_t bets = e_tjzs->value();
    std::array<std::int32_t, 1000> tallies{};
    // The answer of control.progress is handed back to the tally, which is how a stop from the
    // waiting window reaches it.
    const bool finished = run_long_job(long_work::history_check, "正在计算中，请稍候...", [&](wait_job_control& control) {
        tallies = zntj_history_tallies(working_draw_data, from, to, scheme, bets,
                                       [&control](std::uint64_t done, std::uint64_t total) {
                                           return control.progress(done, total);
                                       });
    });
    // stopped: no result, the window as it was
    if (!finished) return;
    const tcpstyle& g = game_table[current_game];
    QString text;
    for (const std::string& l : zntj_history_lines(tallies, zntj_hit_word(g.main_label), g.extra_label)) text += QString::fromStdString(l) + "\n";
    Tf_hint hint(this);
    hint.setWindowTitle(QString::fromStdString(zntj_history_caption(from, to)));
    hint.m_hint->setPlainText(text);
    hint.exec();
}

void Tf_zntj::b_rewardClick() {
    Tf_qh qh(this);
    if (qh.exec() != QDialog::Accepted) return;
    // The draw is looked up by its issue number; an issue absent from the records ends the command
    // before any line changes.
    const std::optional<std::int32_t> record = zntj_record_of_issue(working_draw_data, qh.cb_qh->currentText().toInt());
    if (!record) {
        notify("第" + qh.cb_qh->currentText().toStdString() + "期不在历史数据中，不能对奖");
        return;
    }
    const tcpstyle& g = game_table[current_game];
    const draw_record& d = working_draw_data.Record(*record);
    // Bounded by both the list and bets_, so neither index can run past its end.
    for (int i = 0; i < m_dztj->count() && i < static_cast<int>(bets_.size()); ++i) {
        const zntj_hits h =
            bet_hits(bets_[static_cast<std::size_t>(i)], d, position_count, extra_numbers(), current_zntj_shape().combinations);
        QListWidgetItem* item = m_dztj->item(i);
        item->setText(item->text() + QString::fromStdString(zntj_prize_suffix(h, zntj_hit_word(g.main_label), g.extra_label)));
    }
}

void Tf_zntj::Button1Click() {
    Tf_printzh p(this);
    if (p.exec() != QDialog::Accepted) return;
    // Turns the choice shown into the separator written: 无 gives nothing, 空格 gives one blank, and
    // other choices stand for themselves.
    const auto sep = [](const QString& choice) -> std::string {
        if (choice == "无") return {};
        if (choice == "空格") return " ";
        return choice.toStdString();
    };
    const std::string main_sep = sep(p.cb_redandred->currentText());
    const std::string extra_sep = sep(p.cb_redandblue->currentText());
    const QString name = QFileDialog::getSaveFileName(this, "保存组号结果", QDir::currentPath(), "组号结果文件(*.txt)");
    if (name.isEmpty()) return;
    std::string path = name.toStdString();
    path = name_with_extension(path, "txt");
    // Built from bets_, not from the lines on screen, so prize texts added by b_rewardClick do not
    // get into the file.
    const std::string bytes =
        zntj_result_text(bets_, position_count, extra_numbers(), current_zntj_shape().combinations, main_sep, extra_sep);
    try {
        write_file_atomic(path, bytes);
    } catch (const error& e) {
        notify(e.what());
    }
}

// Exports one page to a file of the user's choice. saved_pages_ is left alone, so SaveSchemes
// still writes the program's own file if the page changed.
void Tf_zntj::b_saveClick(bool multiple) {
    const QString name = QFileDialog::getSaveFileName(
        this, multiple ? "保存复式推荐方案配置文件" : "保存单注推荐方案配置文件", QString::fromStdString(program_file("save")),
        multiple ? "复式推荐方案配置文件(*.fs)" : "单注推荐方案配置文件(*.dz)");
    if (name.isEmpty()) return;
    zntj_schemes page{};
    std::copy_n(schemes_.begin() + (multiple ? zntj_page_size : 0), zntj_page_size, page.begin());
    try {
        write_file_atomic(zntj_file_name(name.toStdString(), multiple), encode_zntj_schemes(page));
    } catch (const error& e) {
        notify(e.what());
    }
}

void Tf_zntj::b_loadClick(bool multiple) {
    const QString name = QFileDialog::getOpenFileName(
        this, multiple ? "保存复式推荐方案配置文件" : "保存单注推荐方案配置文件", QString::fromStdString(program_file("save")),
        multiple ? "复式推荐方案配置文件(*.fs)" : "单注推荐方案配置文件(*.dz)");
    if (name.isEmpty()) return;
    zntj_schemes page{};
    try {
        // Read into a local page first: a file that fails leaves schemes_ and the result on screen
        // as they were.
        page = read_zntj_file(name.toStdString());
    } catch (const error& e) {
        notify(e.what());
        return;
    }
    // Replaces the whole page, not just the selected scheme. saved_pages_ keeps the former state,
    // so SaveSchemes sees the difference and writes it.
    std::copy(page.begin(), page.end(), schemes_.begin() + (multiple ? zntj_page_size : 0));
    recompute(multiple);
}

void Tf_zntj::b_luckyparamClick(bool multiple) {
    // The stored number may lie outside the box's range, as b_qqqClick stores its value without
    // limiting it. 250, say, is shown as 100, and cancelling leaves the stored 250 untouched.
    f_luckyparam->e_lucky->setValue(std::clamp(chosen(multiple).lucky, 1, 100));
    if (f_luckyparam->exec() != QDialog::Accepted) return;
    chosen(multiple).lucky = f_luckyparam->e_lucky->value();
    recompute(multiple);
}

// Confirming replaces the lucky number of the selected scheme and computes the page again;
// cancelling changes nothing.
void Tf_zntj::b_qqqClick(bool multiple) {
    if (f_qqq->exec() != QDialog::Accepted) return;
    chosen(multiple).lucky = f_qqq->value();
    recompute(multiple);
}

void Tf_zntj::b_yhClick(bool multiple) {
    f_dztj_yh->mode = multiple ? 1 : 0;
    f_dztj_yh->lucky = chosen(multiple).lucky;
    // On the single-bet page the || stops before e_fstj_zh is read, so a bad count on the other
    // tab is not complained about.
    if (!e_tjzs->read() || (multiple && !e_fstj_zh->read())) return;
    f_dztj_yh->bets = e_tjzs->value();
    f_dztj_yh->main_numbers = e_fstj_zh->value();
    f_dztj_yh->extra_numbers = extra_numbers();
    if (multiple) {
        // The same test as in b_fstj_jsClick, so no search starts for a number count the grid
        // would refuse.
        if (auto refused = zntj_number_count_refusal(e_fstj_zh->value(), main_max - main_min + 1, zntj_least_number_count())) {
            notify(*refused);
            return;
        }
    }
    // A seed below 1 means there is nothing to take over, even when the dialog was accepted; the
    // scheme keeps its seed.
    if (f_dztj_yh->exec() != QDialog::Accepted || f_dztj_yh->result_seed() < 1) return;
    chosen(multiple).seed = f_dztj_yh->result_seed();
    recompute(multiple);
}

void Tf_zntj::b_dzzhClick() {
    // Set before accept(), so the flag is in place when the caller regains control; bets_ holds
    // the bets on show.
    result_flag_ = 1;
    accept();
}

// Takes over the recommended numbers of the grid's last row, read from the cell text. With no rows
// or an empty cell the dialog stays open and result_flag_ is unchanged.
void Tf_zntj::b_fstj_dzzhClick() {
    if (sg_fstj->rowCount() == 0) return;
    // A cell that was never set has no item, so the pointer is checked before its text is used.
    const QTableWidgetItem* item = sg_fstj->item(sg_fstj->rowCount() - 1, 3);
    const QString text = item != nullptr ? item->text().trimmed() : QString();
    if (text.isEmpty()) return;
    // Trimming took the blank after the last number; put it back for the reader.
    numbers_ = parse_zntj_numbers((text + " ").toStdString(), e_fstj_zh->value(), lotto_game());
    result_flag_ = 1;
    accept();
}

}  // namespace luvaro
