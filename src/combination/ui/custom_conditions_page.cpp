/*
 * Shows the main custom conditions as a list, one line per table row, and lets the user add,
 * change, delete and mark them. The table is the truth and the list a picture of it: commands
 * change the table and then rebuild the list or the one line concerned. Table rows count from 1
 * and list lines from 0, so row = line + 1 wherever one becomes the other. An addition passes from
 * the choice of an indicator through the choice of its values to a check that may still refuse it.
 */
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/button_rows.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/analysis_globals.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/combination_globals.h"
#include "combination/common_indicators.h"
#include "combination/condition_door.h"
#include "combination/condition_tables_edit.h"
#include "combination/custom_conditions.h"
#include "combination/indicator_choice.h"
#include "combination/ui/tf_zbchoose.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "indicators/extra_number_reading.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "shell/shell_globals.h"

namespace luvaro {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The number is written out here, whereas addforselfzb builds the same sentence from the capacity
// constant; a change of that constant has to be carried over to this text.
constexpr const char* full_message = "最多可添加1000个自定义指标条件，条件表已满。";

}  // namespace

// Asks for the allowed values of an indicator, with the ticks, tolerance and name of the dialog as
// the result. An existing row supplies the starting ticks and tolerance; null starts a new
// condition with none. The result is empty both when the indicator has no usable range, which is
// told, and when the dialog is left.
std::optional<picked_condition> pick_condition_values(const std::string& code, const std::string& name,
                                                      const tselfzbnode* existing) {
    // The dialog is shared between calls, so its code, name, range and tolerance are set afresh
    // each time.
    Tf_getchoiceextend_plus& dialog = value_choice_dialog();
    dialog.zb_code = code;
    dialog.e_zbmm->setText(q(name));
    dialog.setWindowTitle(dialog.e_zbmm->text() + "(取值选择)");
    std::int32_t lowest = 0, highest = 0;
    bool ok = false;
    std::string why;
    try {
        ok = indicator_history_range(code, lowest, highest);
    } catch (const error& e) {
        why = std::string("：") + e.what();
    }
    if (!ok) {
        notify("指标(" + name + ")有误，不能取值" + why);
        return std::nullopt;
    }
    if (f_zbpxz != nullptr && f_zbpxz->isVisible()) f_zbpxz->close();
    // A view into the existing row, not a copy: that row must stay in place while the dialog is
    // prepared.
    std::span<const std::int32_t> chosen;
    if (existing != nullptr) chosen = existing->allowed();
    // The chosen values take part in deciding the bounds, so this comes before the dialog receives
    // its range.
    offered_value_range(chosen, lowest, highest);
    dialog.SetValueRange(lowest, highest);
    dialog.cb_selfzbrc->setChecked(existing != nullptr && existing->tolerant != 0);
    // Chosen values may still lie outside the offered range, say 12 with bounds 0 to 10. The
    // button is pressed before the ticks are set, so that its effect is in place when the loop
    // below reaches such a value.
    if (std::any_of(chosen.begin(), chosen.end(), [&](std::int32_t v) { return v < lowest || v > highest; }))
        dialog.b_extend_field->click();
    for (std::int32_t v : chosen) dialog.set_ticked(v, true);
    if (dialog.exec() != 1) return std::nullopt;
    picked_condition p;
    p.values = dialog.ticked_values();
    // Sorted before the cut, so the smallest values are the ones kept: ticks 9, 2, 5 under a limit
    // of two would leave 2 and 5. Taking the smaller size also keeps resize from padding a short
    // list with zeros.
    std::sort(p.values.begin(), p.values.end());
    p.values.resize(std::min<std::size_t>(p.values.size(), max_condition_values));
    // Taken from the name box, so a name the user edited there replaces the one passed in.
    p.name = dialog.e_zbmm->text().toStdString();
    p.tolerant = dialog.cb_selfzbrc->isChecked();
    return p;
}

// Lets the user pick an indicator for the main zone. When the dialog is left, false is returned
// and both arguments keep their old contents.
bool choose_main_indicator(std::string& code, std::string& name) {
    Tf_zbchoose& chooser = indicator_choice_dialog();
    // This dialog is shared as well; the code and name of the previous choice would otherwise
    // still stand in its boxes.
    chooser.e_zbcode->clear();
    chooser.e_zbname->clear();
    chooser.setWindowTitle("指标选择");
    if (has_extra != 0)
        chooser.setWindowTitle(q(zbchoose_main_caption(game_table[current_game].main_label)));
    chooser.mode = zbchoose_main;
    if (chooser.exec() != 1) return false;
    chosen_indicator c =
        chosen_code_and_name(chooser.e_zbcode->text().toStdString(), chooser.e_zbname->text().toStdString());
    code = std::move(c.code);
    name = std::move(c.name);
    return true;
}

custom_conditions_page::custom_conditions_page(QWidget* parent) : QWidget(parent) {
    setObjectName("ts_zh_selfzb");
    lb_selfzb = new QListWidget(this);
    lb_selfzb->setObjectName("lb_selfzb");
    lb_selfzb->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lb_selfzb->setMouseTracking(true);
    // A long row wraps to the list's width: read whole without scrolling sideways.
    lb_selfzb->setWordWrap(true);
    lb_selfzb->setResizeMode(QListView::Adjust);
    lb_selfzb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Mouse and hint events of a list arrive at its viewport, not at the list itself, and their
    // positions are then the ones itemAt expects.
    lb_selfzb->viewport()->installEventFilter(this);
    b_addselfzb = command_button(this, "b_addselfzb", "添加");
    b_deleteselfzb = command_button(this, "b_deleteselfzb", "删除");
    b_selfzb_modify = command_button(this, "b_selfzb_modify", "修改");
    b_selfzb_moreoper = command_button(this, "b_selfzb_moreoper", "更多");
    pm_selfzb = new QMenu(b_selfzb_moreoper);
    pm_selfzb->setObjectName("pm_selfzb");
    b_addfz = command_button(this, "b_addfz", "添加分组");
    n_selfzb_selectto = pm_selfzb->addAction("所选条件打包到条件分组");
    n_selfzb_allto = pm_selfzb->addAction("全部条件打包到条件分组");
    n_selfzb_selectto->setObjectName("n_selfzb_selectto");
    n_selfzb_allto->setObjectName("n_selfzb_allto");
    n_selfzb_selrc = pm_selfzb->addAction("所选条件容错");
    n_selfzb_selnorc = pm_selfzb->addAction("所选条件不容错");
    n_selfzb_allrc = pm_selfzb->addAction("全部条件容错");
    n_selfzb_allnorc = pm_selfzb->addAction("全部条件不容错");
    N27 = pm_selfzb->addAction("按滤除注数排序");
    N27->setObjectName("N27");
    N30 = pm_selfzb->addAction("清除");
    n_selfzb_selrc->setObjectName("n_selfzb_selrc");
    n_selfzb_selnorc->setObjectName("n_selfzb_selnorc");
    n_selfzb_allrc->setObjectName("n_selfzb_allrc");
    n_selfzb_allnorc->setObjectName("n_selfzb_allnorc");
    N30->setObjectName("N30");
    // The selection is read before the rebuild, because reload replaces the items and the
    // highlighting is lost with them.
    connect(n_selfzb_selrc, &QAction::triggered, this, [this] {
        set_conditions_tolerant(selected_lines(), true);
        reload();
    });
    connect(n_selfzb_selnorc, &QAction::triggered, this, [this] {
        set_conditions_tolerant(selected_lines(), false);
        reload();
    });
    connect(n_selfzb_allrc, &QAction::triggered, this, [this] {
        set_all_conditions_tolerant(true);
        reload();
    });
    connect(n_selfzb_allnorc, &QAction::triggered, this, [this] {
        set_all_conditions_tolerant(false);
        reload();
    });
    connect(N30, &QAction::triggered, this, [this] {
        if (!confirm("是否清除自定义指标条件列表中的所有条件？", "提示")) return;
        // Setting the count to 0 is enough to empty the table, since rows are read up to the
        // count. The list is cleared to match.
        editable_main_conditions().count = 0;
        lb_selfzb->clear();
    });
    connect(b_addselfzb, &QPushButton::clicked, this, [this] { b_addselfzbClick(); });
    connect(b_deleteselfzb, &QPushButton::clicked, this, [this] { b_deleteselfzbClick(); });
    connect(b_selfzb_modify, &QPushButton::clicked, this, [this] { b_selfzb_modifyClick(); });
    // Reacts to the press, not to the completed click, and opens the menu just below the button;
    // popup returns at once without waiting for a choice.
    connect(b_selfzb_moreoper, &QPushButton::pressed, this, [this] {
        pm_selfzb->popup(b_selfzb_moreoper->mapToGlobal(QPoint(0, b_selfzb_moreoper->height())));
    });

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(lb_selfzb, 1);
    // The commands three to a row: in one row they make the page wider than
    // its share of the least window.
    buttons_ = new QGridLayout;
    // The buttons must exist by now, as they are handed over as pointers. The layout starts in the
    // narrow form and can be changed later.
    lay_buttons(false);
    l->addLayout(buttons_);
    reload();
}

// Five columns put the five buttons on one line; three columns give a line of three and a line of
// two.
void custom_conditions_page::lay_buttons(bool one_line) {
    lay_in_rows(buttons_, {b_addselfzb, b_deleteselfzb, b_selfzb_modify, b_selfzb_moreoper, b_addfz}, one_line ? 5 : 3);
}

// Rebuilds the list from the table. Row i lands on line i - 1, an order the selection and the
// editing commands depend on.
void custom_conditions_page::reload() {
    lb_selfzb->clear();
    for (std::int32_t i = 1; i <= selfzb_conds.count; ++i) lb_selfzb->addItem(q(selfzb_line(selfzb_conds.row(i))));
}

// One flag per line, with index 0 standing for table row 1.
std::vector<bool> custom_conditions_page::selected_lines() const {
    std::vector<bool> s(static_cast<std::size_t>(lb_selfzb->count()), false);
    for (int i = 0; i < lb_selfzb->count(); ++i) s[static_cast<std::size_t>(i)] = lb_selfzb->item(i)->isSelected();
    return s;
}

void custom_conditions_page::b_addselfzbClick() {
    // Tested before any dialog opens, so the user does not choose an indicator and values that
    // could not be stored.
    if (selfzb_conds.full()) {
        notify(full_message);
        return;
    }
    chosen_indicator c;
    if (!choose_main_indicator(c.code, c.name)) return;
    // The draws are put on their last record before the values are offered; an empty table has no
    // record to go to.
    if (working_draw_data.RecordCount() > 0) working_draw_data.Last();
    const std::optional<picked_condition> p = pick_condition_values(c.code, c.name, nullptr);
    if (!p) return;
    if (take_formula_condition_quietly(condition_list::main_formulas, {p->name, c.code, p->tolerant, p->values})) reload();
}

void custom_conditions_page::b_deleteselfzbClick() {
    // The flags describe the list as it stands, so they must be taken while list and table still
    // agree; the rebuild restores that agreement after the deletion.
    delete_selected_conditions(editable_main_conditions(), selected_lines());
    reload();
}

std::vector<std::int32_t> custom_conditions_page::selected_rows() const {
    std::vector<std::int32_t> rows;
    const std::vector<bool> lines = selected_lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i]) rows.push_back(static_cast<std::int32_t>(i) + 1);
    return rows;
}

void custom_conditions_page::b_selfzb_modifyClick() {
    const int line = lb_selfzb->currentRow();
    // With no current line currentRow gives -1. The upper bound is the table's count, not the
    // list's, because the line is used to read the table next.
    if (line < 0 || line >= selfzb_conds.count) {
        notify("请先在自定义指标列表框中选择一项要修改的条件");
        return;
    }
    const tselfzbnode& row = selfzb_conds.row(line + 1);
    if (is_condition_group(row)) {
        // A group has no single indicator whose values could be picked, so it goes to a separate
        // editor that is given the table row number. If none is set, the command ends quietly.
        if (edit_condition_group) edit_condition_group(line + 1);
        return;
    }
    // A condition of the reds cannot be about the blue the candidates lack:
    // its values are not offered (it came from before this was refused).
    if (indicator_reads_extra_number(row.code)) {
        notify(extra_number_condition_text(row.name.empty() ? row.code : row.name));
        return;
    }
    const std::optional<picked_condition> p = pick_condition_values(row.code, row.name, &row);
    if (!p) return;
    // judged as the same row added would be: a refusal leaves the row as it was
    if (!change_formula_condition(condition_list::main_formulas, line + 1, {p->name, row.code, p->tolerant, p->values}))
        return;
    // Just this line's text is replaced, so the selection and scroll position survive, which a
    // reload would not allow. The row is read again to show what was really stored.
    lb_selfzb->item(line)->setText(q(selfzb_line(selfzb_conds.row(line + 1))));
}

// Adds a condition for a code the caller already has, to the main or the extra list. True means
// that the row was stored; an empty code, a full table, a refused code, a cancelled choice and a
// refused condition all give false.
bool custom_conditions_page::addforselfzb(const std::string& code, const std::string& caption, selfzb_zone zone) {
    const bool extra = zone == selfzb_zone::extra;
    const condition_list list = extra ? condition_list::extra_formulas : condition_list::main_formulas;
    // The trimmed text is used from here on for the check, the picker and the stored row, so
    // surrounding blanks do not reach the table.
    const std::string trimmed = trimmed_text(code);
    if (trimmed.empty()) return false;
    // Each zone has its own table and capacity, so a full main list does not block the extra one.
    const bool full = extra ? editable_extra_conditions().full() : selfzb_conds.full();
    const std::int32_t capacity = extra ? tfqgl_selfzb::capacity : tselfzb::capacity;
    if (full) {
        notify("最多可添加" + std::to_string(capacity) + "个自定义指标条件，条件表已满。");
        return false;
    }
    // refused before its values are offered: a code its filter cannot judge
    if (!formula_code_accepted_told(list, trimmed, caption)) return false;
    // Declared before the move to the last record and alive until the function returns, so it
    // spans the dialog and each early return below.
    cursor_guard keep(working_draw_data);
    if (working_draw_data.RecordCount() > 0) working_draw_data.Last();
    cur_zb_code = trimmed;
    const std::optional<picked_condition> p = pick_condition_values(trimmed, caption, nullptr);
    if (!p) return false;
    // The extra zone's row is named by the caller, whatever the name box says.
    if (!take_formula_condition(list, {extra ? caption : p->name, trimmed, p->tolerant, p->values})) return false;
    // This page lists the main conditions alone, so an extra one changes nothing that it shows.
    if (!extra) reload();
    return true;
}

bool custom_conditions_page::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lb_selfzb->viewport() && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QListWidgetItem* item = lb_selfzb->itemAt(help->pos());
        if (item == nullptr) {
            QToolTip::hideText();
            // Over empty space the old hint is hidden and the event is consumed, so the default
            // handling does not put up a hint of its own.
            return true;
        }
        const int line = lb_selfzb->row(item);
        // The line break a Windows hint takes from a carriage return.
        QToolTip::showText(help->globalPos(), item->text() + "\n当前行:" + QString::number(line + 1) +
                                                   " 总行数:" + QString::number(lb_selfzb->count()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace luvaro
