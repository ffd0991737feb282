/*
 * Builds the settings page, a set of tabs over settings shared by the whole program, and the small
 * dialog that takes one cold/hot triple. A tab is filled from the shared settings when it comes
 * up: showing the page or changing the tab leads to run_tab_show or ts_alarmShow, which copy
 * data_settings, lwr_settings or alarm_conditions into the widgets. Edits travel back only through
 * button handlers, which check the typed text first and leave the settings alone when it is
 * refused. The alarm list relies on row i standing for alarm_conditions[i], so code that changes
 * one must bring the other along. Work on the draw notice and on alarm checks goes through f_main,
 * which may be null.
 */
#include "app/ui/tf_set.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "data/collections.h"
#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/typed_number.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/text_box_width.h"
#include "platform/ui/typed_box.h"
#include "shell/alarm_editor.h"
#include "shell/alarm_list.h"
#include "shell/alarms.h"
#include "shell/settings_page.h"
#include "shell/shell_globals.h"
#include "shell/ui/draw_notice_driver.h"
#include "app/ui/tf_alarm.h"
#include "app/ui/tf_alarm_set.h"
#include "app/ui/tf_main.h"

namespace luvaro {

// Both pointers are set by the constructors and go back to null in the destructors, so null means
// that no such window exists.
Tf_set* f_set = nullptr;
Tf_coldhotset* f_coldhotset = nullptr;

namespace {

// The most seconds whose milliseconds fit 32 bits.
constexpr std::int64_t max_seconds = std::numeric_limits<std::int32_t>::max() / 1000;

QString qs(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
std::string ss(const QString& q) { return q.toStdString(); }

QPushButton* push(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    return b;
}

// Joins the lines with a newline between them, none after the last, and leaves the cursor at the
// start so that a long text is shown from its first line.
void fill_memo(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    memo->clear();
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "" : "\n") + qs(lines[i]);
    memo->setPlainText(text);
    QTextCursor c = memo->textCursor();
    c.movePosition(QTextCursor::Start);
    memo->setTextCursor(c);
}

}  // namespace

// ---------------------------------------------------------------- Tf_coldhotset

Tf_coldhotset::Tf_coldhotset(QWidget* parent) : QDialog(parent) {
    setObjectName("Tf_coldhotset");
    // The instance registers itself here; coldhot_dialog hands out the dialog through this
    // pointer.
    f_coldhotset = this;
    setWindowTitle(QStringLiteral("冷热号设置"));
    auto* grid = new QGridLayout(this);
    e_qsfield = new QLineEdit(this);
    e_qsfield->setObjectName("e_qsfield");
    e_cold = new QLineEdit(this);
    e_cold->setObjectName("e_cold");
    e_hot = new QLineEdit(this);
    e_hot->setObjectName("e_hot");
    // The counts have no fixed upper bound to declare here: it depends on the periods typed in the
    // first box, so b_okClick works it out when the user confirms.
    declare_number_box(e_qsfield, 1, INT32_MAX);
    declare_number_box(e_cold, INT32_MIN, INT32_MAX);
    declare_number_box(e_hot, INT32_MIN, INT32_MAX);
    grid->addWidget(new QLabel(QStringLiteral("统计期数"), this), 0, 0);
    grid->addWidget(e_qsfield, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("冷号：出现次数<="), this), 1, 0);
    grid->addWidget(e_cold, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("热号：出现次数>="), this), 2, 0);
    grid->addWidget(e_hot, 2, 1);
    // The caller option leaves the OK click to this class: b_okClick calls accept() itself, and
    // only after all three boxes have passed.
    const ok_cancel_buttons buttons = ok_cancel_row(this, {.ok_click = row_click::caller, .auto_default = true});
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;
    grid->addLayout(buttons.row, 3, 0, 1, 2);
    connect(b_ok, &QPushButton::clicked, this, &Tf_coldhotset::b_okClick);
}

// Must run before each exec(): the one dialog serves all four triples, and per_period sets the
// limits that b_okClick applies. The order in now is periods, cold bound, hot bound. A per_period
// below 1, such as the extra count of a game without extra numbers, is raised to 1; with 0 the
// upper limit of the cold count would become -1 and no input could pass. Marks left from an
// earlier refusal are cleared.
void Tf_coldhotset::set_values(const std::array<std::int32_t, 3>& now, std::int32_t per_period) {
    per_period_ = std::max(per_period, 1);
    QLineEdit* boxes[3] = {e_qsfield, e_cold, e_hot};
    for (std::size_t k = 0; k < 3; ++k) {
        boxes[k]->setText(QString::number(now[k]));
        mark_box(boxes[k], QString());
    }
}

// Checks the three boxes together, so that one click marks each wrong box, and closes the dialog
// only when none is refused. Until then values keeps its former content.
void Tf_coldhotset::b_okClick() {
    QLineEdit* boxes[3] = {e_qsfield, e_cold, e_hot};
    // A window of no periods would count every number 0 times and call it
    // cold; more periods than any history holds count nothing more.
    constexpr std::int64_t most_periods = 100000;
    const std::expected<std::int32_t, std::string> periods = read_typed_number("统计期数", ss(e_qsfield->text()), 1, most_periods);
    // No value is counted more often than once a position a period: a bound
    // beyond that makes no number hot (or every number cold).
    const std::int64_t most = static_cast<std::int64_t>(periods.value_or(most_periods)) * per_period_;
    // Reads one count from 0 to hi. A refused entry gets a longer message that explains where the
    // limit comes from, but only when the periods were readable, since the text quotes *periods,
    // and when something was typed; otherwise the plain message of read_typed_number stands.
    const auto read_count = [&](const char* box, QLineEdit* e, std::int64_t hi) -> std::expected<std::int32_t, std::string> {
        const auto v = read_typed_number(box, ss(e->text()), 0, hi);
        const QString typed = e->text().trimmed();
        if (v || !periods || typed.isEmpty()) return v;
        return std::unexpected(whole_number_rule(box, 0, hi) + "（" + std::to_string(*periods) + "期中一个值最多出现" +
                               std::to_string(most) + "次），“" + ss(typed) + "”不行。");
    };
    // With 30 periods and 5 positions a value can occur at most 150 times, so the hot bound may be
    // 0 to 150 and the cold bound 0 to 149. The cold limit is one lower because the cold bound
    // must stay below the hot one. If the periods are unreadable, the limit is worked out from
    // most_periods instead, and the error in the first box keeps the dialog open anyway.
    const std::expected<std::int32_t, std::string> read[3] = {periods, read_count("冷号的出现次数", e_cold, most - 1),
                                                              read_count("热号的出现次数", e_hot, most)};
    // One message per box in the order of boxes; an empty string means accepted. The comparison of
    // the two counts reports on the cold box, and it refuses equal counts too: cold 5 with hot 5
    // would class a value seen 5 times as both.
    std::string refused[3];
    for (std::size_t k = 0; k < 3; ++k)
        if (!read[k]) refused[k] = read[k].error();
    // A count both cold and hot would put a number in two classes at once.
    if (read[1] && read[2] && *read[1] >= *read[2])
        refused[1] = "冷号的出现次数必须小于热号的出现次数" + std::to_string(*read[2]) + "，“" +
                     std::to_string(*read[1]) + "”不行。";
    // All marks are brought up to date before the first refusal returns, so a box corrected since
    // the last click loses its mark. Only the first refused box gets the focus and a message.
    for (std::size_t k = 0; k < 3; ++k) mark_box(boxes[k], qs(refused[k]));
    for (std::size_t k = 0; k < 3; ++k)
        if (!refused[k].empty()) {
            boxes[k]->setFocus();
            boxes[k]->selectAll();
            notify(refused[k]);
            return;
        }
    // The three results certainly hold numbers here, because a missing one left a message in
    // refused and the loop above returned.
    values = {*read[0], *read[1], *read[2]};
    accept();
}

Tf_coldhotset::~Tf_coldhotset() {
    // Clears the pointer only if it still names this instance, so destroying an older dialog does
    // not wipe out a newer one.
    if (f_coldhotset == this) f_coldhotset = nullptr;
}

Tf_coldhotset& coldhot_dialog() { return first_use_dialog(f_coldhotset); }

// ---------------------------------------------------------------- up_down

up_down::up_down(QLineEdit* buddy, int lo, int hi, int step, QWidget* parent)
    : QWidget(parent), buddy_(buddy), lo_(lo), hi_(hi), step_(step) {
    // No margins and no spacing: the two 16 by 11 buttons sit directly on top of each other as one
    // 22 pixel high control.
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setFixedSize(16, 11);
        // Auto-repeat sends clicked again and again while the button is held down, so the value
        // keeps running by step_.
        b->setAutoRepeat(true);
        l->addWidget(b);
    }
    connect(up, &QToolButton::clicked, this, [this] { move_by(step_); });
    connect(down, &QToolButton::clicked, this, [this] { move_by(-step_); });
}

// Starts from the text now in the box, so a typed number counts, and text that is no whole number
// counts as lo_. The sum is made in long long, so it cannot overflow before it is clamped. With
// limits 1 to 10000 and step 10, 60 goes up to 70, 5 goes down to 1, an empty box goes up to 11,
// and a typed 20000 lands on 10000 with either button.
void up_down::move_by(int delta) {
    const auto v = parse_whole_number(ss(buddy_->text()));
    const long long next = std::clamp<long long>(static_cast<long long>(v.value_or(lo_)) + delta, lo_, hi_);
    buddy_->setText(QString::number(next));
}

// ---------------------------------------------------------------- Tf_set

Tf_set::Tf_set(QWidget* parent) : module_window("设置", {WM_GAMECHANGED}, parent) {
    setObjectName("f_set");
    notice_label()->hide();
    pc_set = new QTabWidget(this);
    pc_set->setObjectName("pc_set");
    layout()->addWidget(pc_set);
    build_alarm_tab();
    build_reference_tabs();
    build_lwr_tab();
    build_other_tab();
    // Connected only after all tabs are built: adding the first tab already emits currentChanged,
    // and run_tab_show would then fill the alarm list before that widget exists.
    connect(pc_set, &QTabWidget::currentChanged, this, [this](int index) { run_tab_show(index); });
    f_set = this;
    // Loads lwr_settings; the summaries are not filled here but by ts_lwrsetShow when their tab is
    // shown.
    ReadLwrSettings();
}

Tf_set::~Tf_set() {
    if (f_set == this) f_set = nullptr;
}

void Tf_set::build_alarm_tab() {
    ts_alarm = new QWidget(pc_set);
    ts_alarm->setObjectName("ts_alarm");
    pc_set->addTab(ts_alarm, QStringLiteral("警报设置"));
    auto* h = new QHBoxLayout(ts_alarm);
    lb_alarm_set = new QListWidget(ts_alarm);
    lb_alarm_set->setObjectName("lb_alarm_set");
    // Compounding and deleting work on several selected rows, while modifying works on the current
    // row alone.
    lb_alarm_set->setSelectionMode(QAbstractItemView::ExtendedSelection);
    h->addWidget(lb_alarm_set, 1);
    auto* side = new QVBoxLayout;
    b_alarm_add = push(ts_alarm, "b_alarm_add", "添加");
    b_alarm_modify = push(ts_alarm, "b_alarm_modify", "修改");
    b_alarm_tjfh = push(ts_alarm, "b_alarm_tjfh", "条件复合");
    b_alarm_delete = push(ts_alarm, "b_alarm_delete", "删除");
    b_alarm_clear = push(ts_alarm, "b_alarm_clear", "清空");
    b_alarm_refresh = push(ts_alarm, "b_alarm_refresh", "刷新");
    b_alarm_history = push(ts_alarm, "b_alarm_history", "历史信息");
    b_alarm_save = push(ts_alarm, "b_alarm_save", "保存设置");
    b_alarm_load = push(ts_alarm, "b_alarm_load", "载入设置");
    for (QPushButton* b : {b_alarm_add, b_alarm_modify, b_alarm_tjfh, b_alarm_delete, b_alarm_clear, b_alarm_refresh,
                           b_alarm_history, b_alarm_save, b_alarm_load})
        side->addWidget(b);
    side->addSpacing(12);
    cb_alarm_active = new QCheckBox(QStringLiteral("是否启动警报"), ts_alarm);
    cb_alarm_active->setObjectName("cb_alarm_active");
    side->addWidget(cb_alarm_active);
    auto* delay = new QHBoxLayout;
    e_alarm_delay = new QLineEdit(ts_alarm);
    e_alarm_delay->setObjectName("e_alarm_delay");
    e_alarm_delay->setFixedWidth(56);
    // A typed delay may go up to max_seconds, which is 2147483; the arrows beside the box stay
    // within 0 to 10000.
    declare_number_box(e_alarm_delay, 0, max_seconds);
    up_alarm_delay = new up_down(e_alarm_delay, 0, 10000, 1, ts_alarm);
    up_alarm_delay->setObjectName("up_alarm_delay");
    delay->addWidget(new QLabel(QStringLiteral("延迟"), ts_alarm));
    delay->addWidget(e_alarm_delay);
    delay->addWidget(up_alarm_delay);
    delay->addWidget(new QLabel(QStringLiteral("秒"), ts_alarm));
    delay->addStretch(1);
    side->addLayout(delay);
    Button2 = push(ts_alarm, "Button2", "确认");
    side->addWidget(Button2);
    side->addStretch(1);
    h->addLayout(side);

    connect(b_alarm_add, &QPushButton::clicked, this, &Tf_set::b_alarm_addClick);
    connect(b_alarm_modify, &QPushButton::clicked, this, &Tf_set::b_alarm_modifyClick);
    connect(b_alarm_tjfh, &QPushButton::clicked, this, &Tf_set::b_alarm_tjfhClick);
    connect(b_alarm_delete, &QPushButton::clicked, this, &Tf_set::b_alarm_deleteClick);
    connect(b_alarm_clear, &QPushButton::clicked, this, &Tf_set::b_alarm_clearClick);
    connect(b_alarm_refresh, &QPushButton::clicked, this, &Tf_set::b_alarm_refreshClick);
    connect(b_alarm_history, &QPushButton::clicked, this, &Tf_set::b_alarm_historyClick);
    connect(b_alarm_save, &QPushButton::clicked, this, &Tf_set::b_alarm_saveClick);
    connect(b_alarm_load, &QPushButton::clicked, this, &Tf_set::b_alarm_loadClick);
    connect(Button2, &QPushButton::clicked, this, &Tf_set::Button2Click);
}

void Tf_set::build_reference_tabs() {
    ts_fqsm = new QWidget(pc_set);
    ts_fqsm->setObjectName("ts_fqsm");
    pc_set->addTab(ts_fqsm, QStringLiteral("分区说明"));
    auto* v = new QVBoxLayout(ts_fqsm);
    Memo1 = new QPlainTextEdit(ts_fqsm);
    Memo1->setObjectName("Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setReadOnly(true);  // the zones in force, shown: nothing here is read back
    v->addWidget(Memo1, 1);
    Button1 = push(ts_fqsm, "Button1", "刷新");
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(Button1);
    v->addLayout(b);
    connect(Button1, &QPushButton::clicked, this, &Tf_set::Button1Click);

    TabSheet1 = new QWidget(pc_set);
    TabSheet1->setObjectName("TabSheet1");
    pc_set->addTab(TabSheet1, QStringLiteral("形态取值说明"));
    auto* v2 = new QVBoxLayout(TabSheet1);
    m_xtsm = new QPlainTextEdit(TabSheet1);
    m_xtsm->setObjectName("m_xtsm");
    m_xtsm->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_xtsm->setReadOnly(true);  // the shapes in force, shown: nothing here is read back
    v2->addWidget(m_xtsm);
}

void Tf_set::build_lwr_tab() {
    ts_lwrset = new QWidget(pc_set);
    ts_lwrset->setObjectName("ts_lwrset");
    pc_set->addTab(ts_lwrset, QStringLiteral("冷温热设置"));
    auto* grid = new QGridLayout(ts_lwrset);
    // The table holds the addresses of the member pointers, so one loop can create the widgets and
    // store them in the members that the other methods use.
    struct row_def {
        QPushButton** button;
        QLineEdit** edit;
        const char* name;
        const char* edit_name;
        const char* caption;
    };
    const row_def rows[] = {{&b_redlwr, &e_redlwr, "b_redlwr", "e_redlwr", "冷温热设置"},
                            {&b_bluelwr, &e_bluelwr, "b_bluelwr", "e_bluelwr", "冷温热设置"},
                            {&b_whlwr, &e_whlwr, "b_whlwr", "e_whlwr", "冷温热设置"},
                            {&b_zbwlwr, &e_zbwlwr, "b_zbwlwr", "e_zbwlwr", "指标尾数的冷温热设置"}};
    int r = 0;
    for (const row_def& d : rows) {
        *d.button = push(ts_lwrset, d.name, d.caption);
        *d.edit = new QLineEdit(ts_lwrset);
        (*d.edit)->setObjectName(d.edit_name);
        (*d.edit)->setReadOnly(true);
        // the summary whole beside its button, in the least window too
        keep_text_whole(*d.edit, widest_box_on_its_own_line);
        grid->addWidget(*d.button, r, 0);
        grid->addWidget(*d.edit, r, 1);
        ++r;
    }
    grid->setColumnStretch(1, 1);
    // r is now the row after the last one; giving that empty row the stretch keeps the four lines
    // together at the top.
    grid->setRowStretch(r, 1);
    // The main-number triple is set together with the tails (b_whlwr).
    b_redlwr->hide();
    e_redlwr->hide();
    connect(b_redlwr, &QPushButton::clicked, this, &Tf_set::b_redlwrClick);
    connect(b_bluelwr, &QPushButton::clicked, this, &Tf_set::b_bluelwrClick);
    connect(b_whlwr, &QPushButton::clicked, this, &Tf_set::b_whlwrClick);
    connect(b_zbwlwr, &QPushButton::clicked, this, &Tf_set::b_zbwlwrClick);
}

void Tf_set::build_other_tab() {
    ts_other_set = new QWidget(pc_set);
    ts_other_set->setObjectName("ts_other_set");
    pc_set->addTab(ts_other_set, QStringLiteral("其它设置"));
    auto* v = new QVBoxLayout(ts_other_set);
    gb_drawsync = new QGroupBox(QStringLiteral("即时更新提示"), ts_other_set);
    auto* h = new QHBoxLayout(gb_drawsync);
    cb_drawsync_allow = new QCheckBox(QStringLiteral("是否有更新提示    更新间隔"), gb_drawsync);
    cb_drawsync_allow->setObjectName("cb_drawsync_allow");
    e_drawsync_interval = new QLineEdit(QStringLiteral("60"), gb_drawsync);
    e_drawsync_interval->setObjectName("e_drawsync_interval");
    e_drawsync_interval->setFixedWidth(56);
    // Starts at 1, unlike the alarm delay, because b_modify_okClick refuses an interval of 0.
    declare_number_box(e_drawsync_interval, 1, max_seconds);
    ud_drawsync_interval = new up_down(e_drawsync_interval, 1, 10000, 10, gb_drawsync);
    ud_drawsync_interval->setObjectName("ud_drawsync_interval");
    b_modify_ok = push(gb_drawsync, "b_modify_ok", "确认修改");
    h->addWidget(cb_drawsync_allow);
    h->addWidget(e_drawsync_interval);
    h->addWidget(ud_drawsync_interval);
    h->addWidget(new QLabel(QStringLiteral("秒"), gb_drawsync));
    h->addSpacing(16);
    h->addWidget(b_modify_ok);
    h->addStretch(1);
    v->addWidget(gb_drawsync);
    v->addStretch(1);
    // clicked comes from the user only, not from setChecked, which is why ts_other_setShow calls
    // the handler itself after setting the box.
    connect(cb_drawsync_allow, &QCheckBox::clicked, this, &Tf_set::cb_drawsync_allowClick);
    connect(b_modify_ok, &QPushButton::clicked, this, &Tf_set::b_modify_okClick);
}

// ---------------------------------------------------------------- showing

void Tf_set::ReadLwrSettings() { load_lwr_settings(); }

void Tf_set::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Skipping them keeps the user on the current tab with what was typed there.
    if (!event->spontaneous()) FormShow();
    module_window::showEvent(event);
}

// Puts the current game's labels on the buttons, hides the extra-number line for a game without
// extra numbers, and returns to the first tab. That tab must be ts_alarm: setting index 0 when it
// is already current emits no signal, so its fill method is then called directly.
void Tf_set::FormShow() {
    const tcpstyle& game = game_table[current_game];
    b_redlwr->setText(qs(game.main_label + "冷温热设置"));
    const bool extras = extra_count != 0;
    b_bluelwr->setVisible(extras);
    e_bluelwr->setVisible(extras);
    if (extras) b_bluelwr->setText(qs(game.extra_label + "冷温热设置"));
    if (pc_set->currentIndex() != 0)
        pc_set->setCurrentIndex(0);  // runs ts_alarmShow
    else
        ts_alarmShow();
}

void Tf_set::refresh_active_page() {
    module_window::refresh_active_page();
    // Fills the current tab again from the shared settings, which replaces text typed there but
    // not confirmed.
    OnGameChanged();
}

void Tf_set::OnGameChanged() {
    // A hidden page has nothing to update now, since FormShow fills it when it is next shown.
    if (!isVisible()) return;
    run_tab_show(pc_set->currentIndex());
}

// Compares widgets rather than numbers, so the tabs could change places without touching this
// method. An index of -1 gives a null widget, which matches none of them.
void Tf_set::run_tab_show(int index) {
    QWidget* w = pc_set->widget(index);
    if (w == ts_alarm) ts_alarmShow();
    if (w == ts_fqsm) ts_fqsmShow();
    if (w == TabSheet1) TabSheet1Show();
    if (w == ts_lwrset) ts_lwrsetShow();
    if (w == ts_other_set) ts_other_setShow();
}

void Tf_set::ts_fqsmShow() { fill_memo(Memo1, zone_page_lines()); }

void Tf_set::TabSheet1Show() { fill_memo(m_xtsm, shape_page_lines()); }

void Tf_set::ts_lwrsetShow() {
    e_redlwr->setText(qs(lwr_triple_summary(0)));
    e_bluelwr->setText(qs(lwr_triple_summary(1)));
    e_whlwr->setText(qs(lwr_triple_summary(2)));
    e_zbwlwr->setText(qs(lwr_triple_summary(3)));
}

// Shows the stored notice settings. The interval is kept in milliseconds and shown in whole
// seconds: 60000 appears as 60, and a remainder below one second is dropped.
void Tf_set::ts_other_setShow() {
    cb_drawsync_allow->setChecked(data_settings.notice_on != 0);
    cb_drawsync_allowClick();
    e_drawsync_interval->setText(QString::number(data_settings.notice_interval / 1000));
}

void Tf_set::ts_alarmShow() {
    refill_alarm_list();
    // Only the value 1 counts as active here, whereas the notice switch treats anything but 0 as
    // on.
    cb_alarm_active->setChecked(data_settings.alarms_active == 1);
    e_alarm_delay->setText(QString::number(data_settings.alarm_delay / 1000));
}

// Rebuilds the rows in the order of alarm_conditions, which restores the match between row and
// index that modify, delete and compound use. Clearing the list also loses the selection and the
// current row.
void Tf_set::refill_alarm_list() {
    lb_alarm_set->clear();
    for (const talarminfodata& c : alarm_conditions) lb_alarm_set->addItem(qs(listed_alarm_caption(c.str_caption)));
}

// Returns the row numbers in ascending order, and they serve directly as indexes into
// alarm_conditions.
std::vector<int> Tf_set::selected_rows() const {
    std::vector<int> rows;
    for (int i = 0; i < lb_alarm_set->count(); ++i)
        if (lb_alarm_set->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

// ---------------------------------------------------------------- cold, warm, hot

void Tf_set::edit_lwr_triple(int triple) {
    // triple must be 0 to 3, as it indexes the captions and summaries below: main numbers, extra
    // numbers, tails, indicator tails.
    Tf_coldhotset& d = coldhot_dialog();
    const tcpstyle& game = game_table[current_game];
    const std::string captions[4] = {game.main_label + "冷温热设置", game.extra_label + "冷温热设置", "尾号冷温热设置",
                                     "指标尾数的冷温热设置"};
    QLineEdit* summaries[4] = {e_redlwr, e_bluelwr, e_whlwr, e_zbwlwr};
    d.setWindowTitle(qs(captions[triple]));
    // lwr_settings holds the triples one after another as periods, cold bound, hot bound. Triple 2
    // therefore starts at index 6 and fills 6, 7 and 8.
    const auto first = static_cast<std::size_t>(triple * 3);
    // the numbers, their tails: once a position; the extra numbers once each;
    // an indicator's tail once a period
    const std::int32_t per_period = triple == 1 ? extra_count : triple == 3 ? 1 : position_count;
    d.set_values({lwr_settings[first], lwr_settings[first + 1], lwr_settings[first + 2]}, per_period);
    // The dialog takes the three numbers whole or stays open on them.
    if (d.exec() != QDialog::Accepted) return;
    const std::array<std::int32_t, 3> values = d.values;
    // A copy of the whole table, so that the comparison below also notices a change in the
    // main-number triple when the tails are edited.
    const auto before = lwr_settings;
    for (int k = 0; k < 3; ++k) lwr_settings[first + static_cast<std::size_t>(k)] = values[static_cast<std::size_t>(k)];
    // Confirming the tails also writes the same three numbers to indexes 0 to 2, the main-number
    // triple. Its own button is hidden, so this is how the user sets it.
    if (triple == 2)
        for (int k = 0; k < 3; ++k) lwr_settings[static_cast<std::size_t>(k)] = values[static_cast<std::size_t>(k)];
    try {
        // what did not change is not written
        if (lwr_settings != before) save_lwr_settings();
    } catch (const error& e) {
        notify(e.what());
    }
    // Runs after a failed save too: the new numbers are already in force in memory, and the
    // summary shows those.
    summaries[triple]->setText(qs(lwr_triple_summary(triple)));
}

// ---------------------------------------------------------------- draw notice

void Tf_set::cb_drawsync_allowClick() {
    // Only switches the interval controls on or off; the stored setting changes when
    // b_modify_okClick runs.
    const bool on = cb_drawsync_allow->isChecked();
    e_drawsync_interval->setEnabled(on);
    ud_drawsync_interval->setEnabled(on);
}

void Tf_set::b_modify_okClick() {
    // The driver is null when there is no main window or no draw notice. The settings are still
    // stored then, only nothing running is told about them.
    draw_notice_driver* driver = f_main != nullptr ? f_main->draw_notice() : nullptr;
    // Switching the notice off does not read the interval box, so a bad number there cannot
    // prevent it, and the stored interval survives for the next time.
    if (!cb_drawsync_allow->isChecked()) {
        data_settings.notice_on = 0;
        if (driver != nullptr) driver->apply_settings(false, data_settings.notice_interval);
        return;
    }
    // A bad number leaves the timer and the settings as they were; an
    // interval of 0 would never ask.
    const auto seconds = read_typed_number("更新间隔的秒数", ss(e_drawsync_interval->text()), 1, max_seconds);
    mark_box(e_drawsync_interval, seconds ? QString() : qs(seconds.error()));
    if (!seconds) {
        notify(seconds.error());
        return;
    }
    // Cannot overflow: the largest accepted value, 2147483, gives 2147483000, just under the
    // 32-bit limit of 2147483647.
    const std::int32_t ms = *seconds * 1000;
    data_settings.notice_interval = ms;
    data_settings.notice_on = 1;
    if (driver != nullptr) driver->apply_settings(true, ms);
}

// ---------------------------------------------------------------- the alarm list

void Tf_set::Button2Click() {
    // A delay of 0 is allowed here. The switch and the delay are taken together, so a bad number
    // also leaves alarms_active as it was.
    const auto seconds = read_typed_number("警报的延迟秒数", ss(e_alarm_delay->text()), 0, max_seconds);
    mark_box(e_alarm_delay, seconds ? QString() : qs(seconds.error()));
    if (!seconds) {
        notify(seconds.error());
        return;
    }
    data_settings.alarms_active = cb_alarm_active->isChecked() ? 1 : 0;
    data_settings.alarm_delay = *seconds * 1000;
}

void Tf_set::b_alarm_addClick() {
    Tf_alarm_set& editor = alarm_editor_dialog();
    if (editor.exec() != QDialog::Accepted) return;
    const std::vector<talarminfodata>& added = editor.results();
    // The list can fill up before all results are in, so the return value says how many were
    // taken, counted from the front. With 5 results and room for 3, rows are added for the first 3
    // and the message says that the list is full.
    const std::size_t appended = append_alarm_conditions(alarm_conditions, added);
    for (std::size_t i = 0; i < appended; ++i) lb_alarm_set->addItem(qs(listed_alarm_caption(added[i].str_caption)));
    if (appended < added.size())
        notify(alarm_list_full_text);
    else if (added.size() > 1)
        notify(any_number_added_text(added.size()));
}

void Tf_set::b_alarm_modifyClick() {
    const int f = lb_alarm_set->currentRow();
    // currentRow is -1 when there is no current row; the second test keeps the index inside
    // alarm_conditions.
    if (f < 0 || static_cast<std::size_t>(f) >= alarm_conditions.size()) return;
    Tf_alarm_set& editor = alarm_editor_dialog();
    std::string message;
    // Turns the stored parameter text back into editor input, so that the editor opens on the
    // condition as it was set. If that fails, the reason is shown and the editor does not open.
    const auto in = alarm_input_from_param(alarm_conditions[static_cast<std::size_t>(f)].str_param, editor.input(),
                                           message, game_alarm_numbers());
    if (!in) {
        notify(message);
        return;
    }
    editor.set_input(*in);
    if (editor.exec() != QDialog::Accepted) return;
    const std::vector<talarminfodata>& result = editor.results();
    // One row can take exactly one condition; with none or several results the list stays as it
    // was.
    if (result.size() != 1) {
        notify(modify_any_number_text);
        return;
    }
    alarm_conditions[static_cast<std::size_t>(f)] = result[0];
    lb_alarm_set->item(f)->setText(qs(listed_alarm_caption(result[0].str_caption)));
}

void Tf_set::b_alarm_tjfhClick() {
    const std::vector<int> rows = selected_rows();
    if (rows.size() <= 1) {
        notify(compound_needs_two_text);
        return;
    }
    Tf_tjfh& d = compound_dialog();
    // The dialog is used again for each compound, so rows and caption of the previous one are
    // removed first.
    d.lb_alarm_set->clear();
    for (int r : rows) d.lb_alarm_set->addItem(qs(listed_alarm_caption(alarm_conditions[static_cast<std::size_t>(r)].str_caption)));
    d.e_caption->clear();
    if (d.exec() != QDialog::Accepted) return;
    d.e_caption->setText(d.e_caption->text().trimmed());
    combine_alarm_conditions(alarm_conditions, rows, d.relation(), ss(d.e_caption->text()));
    // Refilled as a whole, so that the rows match the vector again whatever the combining did to
    // it.
    refill_alarm_list();
}

void Tf_set::b_alarm_deleteClick() {
    // Read before the refill, which resets the current row. It serves as the test that a row is
    // current and as the place to return to; what gets deleted are the selected rows.
    const int f = lb_alarm_set->currentRow();
    if (f < 0) return;
    delete_alarm_conditions(alarm_conditions, selected_rows());
    refill_alarm_list();
    // Makes the row that moved up into this place current without selecting it, so another click
    // on delete does not remove it by itself. After deleting row 2 of five, the former row 3 is
    // current; after deleting the last row, none is set.
    if (f < lb_alarm_set->count()) lb_alarm_set->setCurrentRow(f, QItemSelectionModel::NoUpdate);
}

void Tf_set::b_alarm_clearClick() {
    if (!confirm(clear_alarms_question, "确认")) return;
    lb_alarm_set->clear();
    // Emptied together with the widget, since a row without its condition would break the indexes
    // used by the other handlers.
    alarm_conditions.clear();
}

void Tf_set::b_alarm_refreshClick() {
    if (f_main == nullptr) return;
    // Runs the check at once, then arms the alarm timer in the same order as after other checks.
    f_main->EvaluateAlarms();
    f_main->arm_alarm_timer();
}

void Tf_set::b_alarm_historyClick() {
    if (f_main == nullptr) return;
    Tf_alarm* w = f_main->alarm_window();
    if (!w->has_history()) {
        // A window still open from earlier is hidden, as there is no history for it to show.
        w->hide();
        notify(no_alarm_history_text(game_table[current_game].name));
        return;
    }
    // it slides in as after a check (or shows where the user moved it), whole on the screen at the end
    w->initData();
    w->show();
    w->b_bottomClick();
}

std::string Tf_set::alarm_file_filter() const {
    // The extension carries the number of positions: with 5 positions the filter is *.5ini, so the
    // file dialog lists the files made for that count.
    const std::string e = std::to_string(position_count) + "ini";
    return "警报设置文件(*." + e + ")";
}

void Tf_set::b_alarm_saveClick() {
    const auto picked = ask_file_name(this, "保存警报设置", alarm_file_filter().c_str(), file_pick::save);
    if (!picked) return;
    // Uses the same extension as the filter, so the saved file shows up again in the load dialog.
    const std::string name = file_name_with_extension(*picked, std::to_string(position_count) + "ini");
    try {
        SaveAlarmConditions(name);
    } catch (const error& e) {
        notify(e.what());
    }
}

void Tf_set::b_alarm_loadClick() {
    const auto picked = ask_file_name(this, "载入警报设置", alarm_file_filter().c_str(), file_pick::open);
    if (!picked) return;
    LoadAlarmConditions(*picked);
    // Refills the list from the loaded conditions, and also resets the switch and the delay box to
    // the stored settings, dropping entries that were not confirmed with Button2.
    ts_alarmShow();
}

}  // namespace luvaro
