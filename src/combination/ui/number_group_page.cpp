/*
 * Keeps the table of number groups, each a set of numbers with the hit counts allowed for it, and
 * lets the user edit, save and load it. The shared table number_group_conds holds the data and the
 * list widget is a text copy, so a change goes to the table first and the list is brought in line
 * after it. Adding and modifying run the same reused modal dialog: its OK handler judges the ticks
 * and closes with 1, and the row is then read back from the ticks. List line n stands for table
 * row n + 1, so the two must stay in step.
 */
#include "combination/ui/number_group_page.h"

#include "combination/ui/check_lists.h"
#include "combination/ui/group_file_dialogs.h"
#include "combination/ui/notepad_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "analysis/ui/tf_zbpxz.h"
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_tables_edit.h"
#include "combination/group_condition_files.h"
#include "data/data_globals.h"
#include "data/text_routines.h"
#include "platform/notifier.h"
#include "platform/ui/typed_box.h"
#include "platform/ui/dialog_owner.h"
#include "shell/shell_globals.h"

namespace luvaro {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ---------------------------------------------------------------- Tf_selfcond

Tf_selfcond::Tf_selfcond(QWidget* parent) : QDialog(parent) {
    setObjectName("f_selfcond");
    setWindowTitle("出号设置");
    const number_and_count_lists lists = build_number_and_count_lists(this, 2, 1);
    cb1 = lists.numbers;
    clb_gs = lists.counts;
    b_selall = lists.select_all;
    b_allnot = lists.clear_all;
    b_reverse = lists.reverse;
    cb_selfcond_rc = new QCheckBox("容错", this);
    cb_selfcond_rc->setObjectName("cb_selfcond_rc");
    b_filterzs = command_button(this, "b_filterzs", "过滤助手");
    const ok_cancel_buttons closing = ok_cancel_row(
        this, {.cancel_name = "Button1", .ok_click = row_click::caller, .cancel_click = row_click::modal_result});
    b_ok = closing.ok;
    Button1 = closing.cancel;
    // The filter assistant of number groups is not offered yet.
    b_filterzs->hide();

    auto* l = new QVBoxLayout(this);
    l->addLayout(lists.layout);
    l->addWidget(cb_selfcond_rc);
    closing.row->insertWidget(0, b_filterzs);
    l->addLayout(closing.row);

    connect(b_ok, &QPushButton::clicked, this, [this] { b_okClick(); });
    refill();
    resize(420, 340);
}

// Rebuilds both lists from the current game, so it has to run before each use of the dialog.
// first_number_ is kept to turn list rows into numbers: if main_min is 1, row 0 is number 1 and
// row 6 is number 7. The tolerance box is left alone, which fill_from_dialog() relies on.
void Tf_selfcond::refill() {
    first_number_ = main_min;
    QStringList numbers;
    for (int n = main_min; n <= main_max; ++n) numbers << qs(format_two_digits(n));
    fill_check_list(cb1, numbers);
    fill_hit_counts(clb_gs, position_count);
    mark_box(clb_gs, QString());
}

void Tf_selfcond::show_row(const tselfcondnode& r) {
    tick_group_row(cb1, first_number_, clb_gs, r);
    cb_selfcond_rc->setChecked(r.tolerant == 1);
}

tselfcondnode Tf_selfcond::row() const {
    tselfcondnode r = ticked_group_row(cb1, first_number_, clb_gs);
    r.tolerant = cb_selfcond_rc->isChecked() ? 1 : 0;
    return r;
}

// Refuses in a fixed order: no number, no hit count, too many numbers, then a group that cannot be
// met. Every refusal returns before done(1), so the dialog stays open with its ticks.
void Tf_selfcond::b_okClick() {
    const std::size_t numbers = ticked_rows(cb1).size();
    const std::size_t counts = ticked_rows(clb_gs).size();
    if (numbers == 0) {
        notify("未选择号码!");
        return;
    }
    if (counts == 0) {
        notify("未设置命中个数!");
        return;
    }
    if (numbers > static_cast<std::size_t>(max_group_numbers)) {
        notify("一个号码组最多只能有49个号码。");
        return;
    }
    // a group no bet can meet is refused where its counts were ticked
    const tselfcondnode r = row();
    // An empty text means that the group can be met; otherwise it is the reason, which is built
    // into the message below.
    const std::string unmet = group_hits_unmet(r.listed(), r.allowed(), current_group_limits());
    const std::string why = unmet.empty() ? std::string() : "所选的" + std::to_string(numbers) + "个号码的" + unmet + "。";
    // Called before the test on purpose: with an empty text it takes off the mark of an earlier
    // refusal.
    mark_box(clb_gs, qs(why));
    if (!why.empty()) {
        clb_gs->setFocus();
        notify(why);
        return;
    }
    done(1);
}

// ---------------------------------------------------------------- the page

number_group_page::number_group_page(QWidget* parent) : QWidget(parent) {
    setObjectName("ts_zh_selfcond");
    lb_selfcond = new QListWidget(this);
    lb_selfcond->setObjectName("lb_selfcond");
    // Without tracking, Qt reports mouse moves only while a button is held. The filter sits on the
    // viewport because that child widget, not the list itself, receives the mouse events.
    lb_selfcond->setMouseTracking(true);
    lb_selfcond->viewport()->installEventFilter(this);
    b_addanyzh = command_button(this, "b_addanyzh", "增加");
    b_selfcond_modify = command_button(this, "b_selfcond_modify", "修改");
    b_selfcondsub = command_button(this, "b_selfcondsub", "删除");
    b_chset_dc = command_button(this, "b_chset_dc", "保存");
    b_chset_dr = command_button(this, "b_chset_dr", "载入");
    b_selfcond_clear = command_button(this, "b_selfcond_clear", "清除");
    b_chset_jsb = command_button(this, "b_chset_jsb", "记事版");
    selfcond = new Tf_selfcond(this);

    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(lb_selfcond, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b :
         {b_addanyzh, b_selfcond_modify, b_selfcondsub, b_chset_dc, b_chset_dr, b_selfcond_clear, b_chset_jsb})
        buttons->addWidget(b);
    buttons->addStretch();
    l->addLayout(buttons);

    connect(b_addanyzh, &QPushButton::clicked, this, [this] { b_addanyzhClick(); });
    connect(b_selfcond_modify, &QPushButton::clicked, this, [this] { b_selfcond_modifyClick(); });
    connect(b_selfcondsub, &QPushButton::clicked, this, [this] { b_selfcondsubClick(); });
    connect(b_chset_dc, &QPushButton::clicked, this, [this] { b_chset_dcClick(); });
    connect(b_chset_dr, &QPushButton::clicked, this, [this] { b_chset_drClick(); });
    connect(b_selfcond_clear, &QPushButton::clicked, this, [this] { b_selfcond_clearClick(); });
    connect(b_chset_jsb, &QPushButton::clicked, this, [this] { b_chset_jsbClick(); });
    reload();
}

void number_group_page::reload() { RefreshNumberGroupList(); }

void number_group_page::RefreshNumberGroupList() {
    lb_selfcond->clear();
    for (std::int32_t i = 1; i <= number_group_conds.count; ++i)
        lb_selfcond->addItem(qs(number_group_line(number_group_conds.row(i))));
}

// Runs the dialog for a new row (null) or for a copy of an existing one, and gives the row its
// ticks make, or nullopt on cancel. The table is not touched here; storing the row is up to the
// caller.
std::optional<tselfcondnode> number_group_page::fill_from_dialog(const tselfcondnode* row) {
    if (f_zbpxz != nullptr && f_zbpxz->isVisible()) f_zbpxz->close();
    selfcond->refill();
    // The tick carries over from the last use that was taken only.
    const bool tolerant = selfcond->cb_selfcond_rc->isChecked();
    if (row != nullptr) selfcond->show_row(*row);
    // b_okClick() closes with 1, any other result is a cancel. show_row() may have changed the
    // tolerance box and refill() does not reset it, so the old state is put back: with the box
    // unticked, opening a tolerant row and cancelling leaves it unticked.
    if (selfcond->exec() != 1) {
        selfcond->cb_selfcond_rc->setChecked(tolerant);
        return std::nullopt;
    }
    return selfcond->row();
}

void number_group_page::b_addanyzhClick() { add_row(); }

std::optional<std::string> number_group_page::add_row() {
    // Tested before the dialog opens, so that nobody fills in a group the table has no room for.
    if (number_group_conds.full()) {
        notify("最多可添加600个自设条件，条件表已满。");
        return std::nullopt;
    }
    const auto row = fill_from_dialog(nullptr);
    if (!row) return std::nullopt;
    // The third value is the place where the modify path passes count_once; a group added here
    // gets false.
    if (!take_group_condition_quietly(condition_list::number_groups,
                                      {row->listed(), row->tolerant == 1, false, row->allowed()}))
        return std::nullopt;
    reload();
    return last_taken_line(condition_list::number_groups);
}

void number_group_page::b_selfcond_modifyClick() {
    const int line = lb_selfcond->currentRow();
    // currentRow() is -1 when no line is chosen. The upper bound keeps line + 1 within the rows of
    // the table.
    if (line < 0 || line >= number_group_conds.count) {
        notify("请先在中间的列表框中选择一项要修改的数据");
        return;
    }
    const auto row = fill_from_dialog(&number_group_conds.row(line + 1));
    if (!row) return;
    // judged as the same group added would be: a refusal leaves the row as it was
    if (!change_group_condition(condition_list::number_groups, line + 1,
                                {row->listed(), row->tolerant == 1, row->count_once == 1, row->allowed()}))
        return;
    // Only this line is rewritten, from the stored row, so the list keeps its current line; a full
    // rebuild would lose it.
    lb_selfcond->item(line)->setText(qs(number_group_line(number_group_conds.row(line + 1))));
}

void number_group_page::b_selfcondsubClick() {
    const int line = lb_selfcond->currentRow();
    if (line < 0 || line >= number_group_conds.count) {
        notify("请先在中间的列表框中选择一项要删除的数据");
        return;
    }
    // The list is rebuilt afterwards because each row behind the deleted one moves up by one, and
    // its line must move with it.
    delete_condition_row(editable_number_groups(), line + 1);
    RefreshNumberGroupList();
}

void number_group_page::save_to(const std::string& file) { save_number_group_file(number_group_conds, file); }

void number_group_page::load_from(const std::string& file, bool overwrite) {
    load_number_group_file(editable_number_groups(), file, overwrite);
    RefreshNumberGroupList();
}

void number_group_page::b_chset_dcClick() {
    if (const auto file = ask_group_file_to_save(this, "保存出号设置", "出号设置条件格式(*.chs)", ".chs")) save_to(*file);
}

void number_group_page::b_chset_drClick() {
    if (const auto chosen = ask_group_file_to_load(this, "载入出号设置", "出号设置条件格式(*.chs)"))
        load_from(chosen->file, chosen->overwrite);
}

void number_group_page::b_selfcond_clearClick() {
    // The whole table goes at once, hence the question first; a no leaves both table and list as
    // they are.
    if (!confirm("是否清除出号设置列表中的所有条件？", "提示")) return;
    clear_number_group_conds();
    lb_selfcond->clear();
}

// Only watches the moves to show a hint for the line under the mouse. The event is passed on to
// the base class in any case, so the list still handles it.
bool number_group_page::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lb_selfcond->viewport() && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        show_line_position_hint(lb_selfcond, at);
    }
    return QWidget::eventFilter(watched, event);
}

void number_group_page::b_chset_jsbClick() {
    // The editor is made once and kept as a child of the page, so the callback's captured page
    // outlives it.
    if (f_chset_jsb == nullptr) {
        f_chset_jsb = new Tf_chset_jsb(this);
        // Replaces the whole table instead of merging rows. The signal comes last, so its
        // receivers find table and list already renewed.
        f_chset_jsb->write_table = [this](number_group_table&& table) {
            editable_number_groups() = std::move(table);
            RefreshNumberGroupList();
            emit rows_written();
        };
    }
    // Hands over the current rows at every opening, as they may have changed since the editor was
    // last used.
    f_chset_jsb->open_with(number_group_conds);
}

}  // namespace luvaro
