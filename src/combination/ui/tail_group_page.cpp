/*
 * Shows the shared table tail_group_conds as a list and lets the player add, change, delete, save,
 * load and pack its rows. The table is the master: commands alter it through the condition helpers
 * and then bring the list in line, so list line i stands for table row i + 1. Adding and changing
 * pass through one reused dialog, whose ticks are turned into a row that the helpers may still
 * refuse. Where whole numbers are added in a game with numbers of 10 and more, the request goes to
 * the add_whole_number_group callback if one is set.
 */
#include "combination/ui/tail_group_page.h"

#include "combination/ui/check_lists.h"
#include "combination/ui/group_file_dialogs.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "analysis/ui/tf_zbpxz.h"
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_tables_edit.h"
#include "combination/ui/picker_dialogs.h"
#include "combination/ui/tf_tjfz.h"
#include "data/data_globals.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "shell/shell_globals.h"

namespace luvaro {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The reverse of the ticking in fill_from_dialog: what that method shows from a row is read back
// here. The flags are stored as 1 or 0, and the page tests them with == 1.
tselfcondnode row_from_wsset(const Tf_wsset& dialog) {
    tselfcondnode row = ticked_group_row(dialog.cb1, 0, dialog.clb_gs);
    row.tolerant = dialog.cb_selfcond_ws_rc->isChecked() ? 1 : 0;
    row.count_once = dialog.cb_onlyone->isChecked() ? 1 : 0;
    return row;
}

tail_group_page::tail_group_page(Tf_tjfz* groups, QWidget* parent) : QWidget(parent), groups_(groups) {
    setObjectName("ts_zh_selfcond_ws");
    lb_wsset = new QListWidget(this);
    lb_wsset->setObjectName("lb_wsset");
    // Several lines can be selected for deleting, packing and tolerance; changing works on the
    // current line alone.
    lb_wsset->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Without tracking, Qt sends mouse moves only while a button is held, and the hint would not
    // follow a plain hover. The moves arrive at the viewport, so the filter is set there and not
    // on the list.
    lb_wsset->setMouseTracking(true);
    lb_wsset->viewport()->installEventFilter(this);
    b_wsset_add = command_button(this, "b_wsset_add", "增加");
    b_wsset_modify = command_button(this, "b_wsset_modify", "修改");
    b_wsset_delete = command_button(this, "b_wsset_delete", "删除");
    Button1 = command_button(this, "Button1", "保存");
    Button2 = command_button(this, "Button2", "载入");
    b_chset_moreoper = command_button(this, "b_chset_moreoper", "更多");
    pm_chset = new QMenu(b_chset_moreoper);
    pm_chset->addAction("所选条件打包到条件分组", this, [this] { n_chset_seltofzClick(); })->setObjectName("n_chset_seltofz");
    pm_chset->addAction("全部条件打包到条件分组", this, [this] { n_chset_alltofzClick(); })->setObjectName("n_chset_alltofz");
    pm_chset->addAction("所选条件容错", this, [this] { set_tolerant(true, true); })->setObjectName("n_chset_selrc");
    pm_chset->addAction("所选条件不容错", this, [this] { set_tolerant(true, false); })->setObjectName("n_chset_selnorc");
    pm_chset->addAction("全部条件容错", this, [this] { set_tolerant(false, true); })->setObjectName("n_chset_allrc");
    pm_chset->addAction("全部条件不容错", this, [this] { set_tolerant(false, false); })->setObjectName("n_chset_allnorc");
    pm_chset->addAction("清除", this, [this] { n_chset_clearClick(); })->setObjectName("n_chset_clear");
    // The number groups' notepad editor, reached from here as well as from their own page.
    pm_chset->addAction("记事版", this, [this] { emit notepad_requested(); })->setObjectName("n_chset_jsb");
    // Built once and kept, so its two option ticks can carry over from one use to the next.
    wsset = new Tf_wsset(this);

    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(lb_wsset, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {b_wsset_add, b_wsset_modify, b_wsset_delete, Button1, Button2, b_chset_moreoper})
        buttons->addWidget(b);
    buttons->addStretch();
    l->addLayout(buttons);

    connect(b_wsset_add, &QPushButton::clicked, this, [this] { b_wsset_addClick(); });
    connect(b_wsset_modify, &QPushButton::clicked, this, [this] { b_wsset_modifyClick(); });
    connect(b_wsset_delete, &QPushButton::clicked, this, [this] { b_wsset_deleteClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // Opens on the press, just below the button; popup() returns at once and the chosen action
    // runs its own handler.
    connect(b_chset_moreoper, &QPushButton::pressed, this,
            [this] { pm_chset->popup(b_chset_moreoper->mapToGlobal(QPoint(0, b_chset_moreoper->height()))); });
    reload();
}

void tail_group_page::reload() { RefreshTailGroupList(); }

namespace {

// The words of the list's lines: on a lotto the rows are last digits of the
// numbers (尾号组, as 行列式 and 尾号设置 make them), never numbers; on a digit
// game a digit is the number.
tail_line_kind list_kind() {
    // A game of another kind with main_max 9 gets the plain wording; from 10 upwards the lines are
    // worded as for a lotto.
    return game_table[current_game].kind == 1 || main_max >= 10 ? tail_line_kind::lotto : tail_line_kind::plain;
}

}  // namespace

// Rebuilds the list from the table, whose rows count from 1. Clearing drops the selection, so a
// command that needs the selected rows must collect them first.
void tail_group_page::RefreshTailGroupList() {
    lb_wsset->clear();
    for (std::int32_t i = 1; i <= tail_group_conds.count; ++i)
        lb_wsset->addItem(qs(tail_group_line(tail_group_conds.row(i), list_kind())));
}

void tail_group_page::RefreshTailGroupListByKind() { RefreshTailGroupList(); }

std::vector<std::int32_t> tail_group_page::selected_rows() const {
    std::vector<std::int32_t> rows;
    for (int i = 0; i < lb_wsset->count(); ++i)
        if (lb_wsset->item(i)->isSelected()) rows.push_back(i + 1);
    return rows;
}

// Runs the dialog, empty for a new row (null) or showing the given one, and returns the row only
// if it closed with 1. The table is not touched here; the caller submits the result.
std::optional<tselfcondnode> tail_group_page::fill_from_dialog(const tselfcondnode* row) {
    if (f_zbpxz != nullptr && f_zbpxz->isVisible()) f_zbpxz->close();
    // The dialog still holds its last use, so it is reset before the ticks of the given row are
    // put in.
    wsset->b_allnot->click();
    wsset->fill_hit_counts(position_count);
    // The two ticks carry over from the last use that was taken; a use
    // given up (or a row looked at and left) leaves them as they were.
    const bool tolerant = wsset->cb_selfcond_ws_rc->isChecked();
    const bool once = wsset->cb_onlyone->isChecked();
    if (row != nullptr) {
        tick_group_row(wsset->cb1, 0, wsset->clb_gs, *row);
        wsset->cb_selfcond_ws_rc->setChecked(row->tolerant == 1);
        wsset->cb_onlyone->setChecked(row->count_once == 1);
    }
    // Anything but 1 counts as giving up, including the 0 of Escape.
    if (wsset->exec() != 1) {
        wsset->cb_selfcond_ws_rc->setChecked(tolerant);
        wsset->cb_onlyone->setChecked(once);
        return std::nullopt;
    }
    return row_from_wsset(*wsset);
}

// The common path of the button and of the two hand-over commands. kind chooses the target table
// and the wording of the message; handed_over says whether a message is due, as a command given
// elsewhere does not show its effect in this list.
void tail_group_page::add_row(tail_line_kind kind, bool handed_over) {
    if (kind == tail_line_kind::plain && main_max >= 10 && add_whole_number_group) {
        // whole numbers are number groups: they land on 出号设置(记事版), and the message says so
        const std::optional<std::string> line = add_whole_number_group();
        // An empty answer means that no group was added, so there is nothing to announce.
        if (line && handed_over) notify(condition_taken_message(condition_list::number_groups, *line));
        return;
    }
    // Tested before the dialog opens, so the player does not fill in a group that has no room.
    if (tail_group_conds.full()) {
        notify("最多可添加100个出号条件，条件表已满。");
        return;
    }
    const auto row = fill_from_dialog(nullptr);
    if (!row) return;
    // A refused row returns here, before the list is rebuilt or a message claims it was taken.
    if (!take_group_condition_quietly(condition_list::tail_groups,
                                      {row->listed(), row->tolerant == 1, row->count_once == 1, row->allowed()}))
        return;
    // the list writes its rows in its own words; the message in those of the command
    reload();
    if (handed_over) notify(condition_taken_message(condition_list::tail_groups, tail_group_line(*row, kind)));
}

void tail_group_page::b_wsset_addClick() { add_row(tail_line_kind::plain, false); }

void tail_group_page::addforselfcond() { add_row(tail_line_kind::plain, true); }

// The exported kind does not meet the plain test in add_row, so these rows go to the tail table
// even when main_max is 10 or more, where addforselfcond would use the callback.
void tail_group_page::addforselfcond_ws() { add_row(tail_line_kind::exported, true); }

void tail_group_page::b_wsset_modifyClick() {
    const int line = lb_wsset->currentRow();
    // currentRow() is -1 when no line is current. The upper bound is the table's count, so
    // row(line + 1) below stays within the filled rows.
    if (line < 0 || line >= tail_group_conds.count) {
        notify("请先在中间的列表框中选择一项要修改的数据");
        return;
    }
    const auto row = fill_from_dialog(&tail_group_conds.row(line + 1));
    if (!row) return;
    // judged as the same group added would be: a refusal leaves the row as it was
    if (!change_group_condition(condition_list::tail_groups, line + 1,
                                {row->listed(), row->tolerant == 1, row->count_once == 1, row->allowed()}))
        return;
    // The text is taken from the table after the change, not from the dialog. Only this line is
    // rewritten, so the selection stays.
    lb_wsset->item(line)->setText(qs(tail_group_line(tail_group_conds.row(line + 1), list_kind())));
}

void tail_group_page::b_wsset_deleteClick() {
    const std::vector<std::int32_t> rows = selected_rows();
    // Deletes from the highest row down. For rows 2 and 4, removing 4 first leaves 2 in place;
    // removing 2 first would move the old row 4 to 3 and the wrong row would go.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it <= tail_group_conds.count) delete_condition_row(editable_tail_groups(), *it);
    RefreshTailGroupList();
}

void tail_group_page::save_to(const std::string& file) { save_tail_group_file(tail_group_conds, file); }

void tail_group_page::load_from(const std::string& file, bool overwrite) {
    load_tail_group_file(editable_tail_groups(), file, overwrite);
    // The list shows the table whatever the file held.
    RefreshTailGroupListByKind();
}

void tail_group_page::Button1Click() {
    if (const auto file = ask_group_file_to_save(this, "保存出号设置", "出号设置条件格式(*.whs)", ".whs")) save_to(*file);
}

void tail_group_page::Button2Click() {
    // The game kind changes only the captions; both kinds use the same *.whs files.
    const QString label = game_table[current_game].kind == 1 ? "尾号" : "出号";
    if (const auto chosen = ask_group_file_to_load(this, "载入" + label + "设置", label + "设置条件格式(*.whs)"))
        load_from(chosen->file, chosen->overwrite);
}

void tail_group_page::n_chset_seltofzClick() {
    if (groups_ == nullptr) return;
    const std::vector<std::int32_t> rows = selected_rows();
    // The flag tells a selection from the whole table: with nothing selected the list is empty and
    // false keeps that from meaning all rows. The signal goes out only after a successful packing,
    // with the list already up to date.
    if (pack_tail_groups(*groups_, rows, false)) {
        RefreshTailGroupList();
        emit packed_into_group();
    }
}

void tail_group_page::n_chset_alltofzClick() {
    if (groups_ == nullptr) return;
    // With true the empty row list stands for the whole table.
    if (pack_tail_groups(*groups_, {}, true)) {
        RefreshTailGroupList();
        emit packed_into_group();
    }
}

// Sets or clears tolerance on the selected rows or on all of them. The selection is read once at
// the start, and the list is rebuilt once at the end, which also drops the selection.
void tail_group_page::set_tolerant(bool selected_only, bool on) {
    const std::vector<std::int32_t> rows = selected_rows();
    for (std::int32_t i = 1; i <= tail_group_conds.count; ++i)
        if (!selected_only || std::find(rows.begin(), rows.end(), i) != rows.end())
            change_condition_tolerance(condition_list::tail_groups, i, on);
    RefreshTailGroupList();
}

void tail_group_page::n_chset_clearClick() {
    // Nothing is cleared without a yes; the table goes first and the list after it, so both end up
    // empty.
    if (!confirm("是否清除尾号设置列表中的所有条件？", "提示")) return;
    clear_tail_group_conds();
    lb_wsset->clear();
}

// Only watches the moves to show the hint for the line under the mouse. The event is passed on to
// the base class and not swallowed, so selecting by mouse works as usual.
bool tail_group_page::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lb_wsset->viewport() && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        show_line_position_hint(lb_wsset, at);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace luvaro
