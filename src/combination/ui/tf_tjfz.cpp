/*
 * Edits one condition group and stores it as a row of selfzb_conds. The dialog keeps the members
 * in members_ and mirrors them in the list box, while caption, bounds, sense and total tolerance
 * live in their widgets until group() gathers everything. Charts go through chart(), which borrows
 * the shared analysis window and the cursor of working_draw_data. The free functions at the end
 * fill the dialog, run it modally, and change the condition tables only after result 1.
 */
#include "combination/ui/tf_tjfz.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/analysis_globals.h"
#include "analysis/ui/tf_zbpxz.h"
#include "analysis/value_column.h"
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/condition_tables_edit.h"
#include "combination/common_indicators.h"
#include "combination/ui/picker_dialogs.h"
#include "combination/ui/result_tools_dialogs.h"
#include "data/data_globals.h"
#include "indicators/period_statistics.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "indicators/value_choice.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/number_box.h"
#include "shell/shell_globals.h"

namespace luvaro {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string us(const QString& s) { return s.toStdString(); }

// Strips spaces at both ends and nothing else: tabs and inner spaces stay, and a text of spaces
// alone becomes empty.
std::string trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

constexpr const char* hint_text =
    "（1）加入条件分组内的所有指标条件都服从本级容错。（2）按住shift或ctr键的同时，可用鼠标在条件列表中选择多项条件，"
    "从而可进行此多项选择上的相关操作。比如，点击高级菜单中的＂所选条件容错助手＂查看所选条件的错误个数的历史走势。"
    "（3）这里的“保留”与“滤除”是针对整个条件分组而言。（4）如果在组内不容错，可设置成0<=本级容错<=0即可。";

void close_analysis_view() {
    if (f_zbpxz != nullptr && f_zbpxz->isVisible()) f_zbpxz->close();
}

}  // namespace

Tf_tjfz::Tf_tjfz(QWidget* parent) : QDialog(parent) {
    setObjectName("f_tjfz");
    setWindowTitle("条件分组");
    lb_tjfz = new QListWidget(this);
    lb_tjfz->setObjectName("lb_tjfz");
    lb_tjfz->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l_count = new QLabel("0", this);
    l_count->setObjectName("l_count");
    e_fzcaption = new QLineEdit(this);
    e_fzcaption->setObjectName("e_fzcaption");
    declare_text_box(e_fzcaption, "自由文本：条件组的名称");
    e_rcfrom = new number_box(this);
    e_rcto = new number_box(this);
    e_rcfrom->setObjectName("e_rcfrom");
    e_rcto->setObjectName("e_rcto");
    declare_number_box(e_rcfrom, 0, 100, "容错下限");
    declare_number_box(e_rcto, 0, 100, "容错上限");
    // Both bounds start at 0, the setting 0<=本级容错<=0 under which no member of the group may fail.
    for (number_box* s : {e_rcfrom, e_rcto}) s->setValue(0);
    rb_retain = new QRadioButton("保留", this);
    rb_exclude = new QRadioButton("滤除", this);
    rb_retain->setObjectName("rb_retain");
    rb_exclude->setObjectName("rb_exclude");
    rb_retain->setChecked(true);
    cb_rc = new QCheckBox("是否参与总容错", this);
    cb_rc->setObjectName("cb_rc");
    b_add = command_button(this, "b_add", "添加条件");
    b_delete = command_button(this, "b_delete", "删除条件");
    b_modify = command_button(this, "b_modify", "修改条件");
    b_clear = command_button(this, "b_clear", "全部清除");
    b_allrc = command_button(this, "b_allrc", "全部容错");
    b_allnorc = command_button(this, "b_allnorc", "全部不容错");
    b_save = command_button(this, "b_save", "保存");
    b_load = command_button(this, "b_load", "载入");
    b_advance = command_button(this, "b_advance", "高级");
    b_historyrorw = command_button(this, "b_historyrorw", "历史对错");
    Button1 = command_button(this, "Button1", "提示");
    // OK does not close the dialog by itself: b_okClick first judges the group and then calls
    // done. Cancel ends the dialog directly.
    const ok_cancel_buttons closing =
        ok_cancel_row(this, {.ok_click = row_click::caller, .cancel_click = row_click::modal_result});
    b_ok = closing.ok;
    b_cancel = closing.cancel;
    // Members obey the group's tolerance; nothing offers these two.
    b_allrc->hide();
    b_allnorc->hide();
    pm1 = new QMenu(b_advance);
    n_zbpx = pm1->addAction("过滤助手", this, [this] { n_zbpxClick(); });
    n_selectrczs = pm1->addAction("所选条件容错助手", this, [this] { n_selectrczsClick(); });
    n_allrczs = pm1->addAction("全部条件容错助手", this, [this] { n_allrczsClick(); });
    n_zbpx->setObjectName("n_zbpx");
    n_selectrczs->setObjectName("n_selectrczs");
    n_allrczs->setObjectName("n_allrczs");

    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* naming = new QGroupBox("条件分组命名", this);
    auto* nl = new QVBoxLayout(naming);
    nl->addWidget(e_fzcaption);
    left->addWidget(naming);
    auto* range = new QHBoxLayout;
    range->addWidget(e_rcfrom);
    range->addWidget(new QLabel("<=本级容错<=", this));
    range->addWidget(e_rcto);
    left->addLayout(range);
    auto* sense = new QHBoxLayout;
    sense->addWidget(rb_retain);
    sense->addWidget(rb_exclude);
    left->addLayout(sense);
    left->addWidget(cb_rc);
    for (QPushButton* b : {b_add, b_delete, b_modify, b_clear, b_allrc, b_allnorc, b_save, b_load, b_advance,
                           b_historyrorw, Button1})
        left->addWidget(b);
    left->addStretch();
    top->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(lb_tjfz, 1);
    // Positions 0 and 1 put the caption and then the member count in front of the buttons already
    // in the row.
    closing.row->insertWidget(0, new QLabel("总条件数：", this));
    closing.row->insertWidget(1, l_count);
    right->addLayout(closing.row);
    top->addLayout(right, 1);

    connect(b_add, &QPushButton::clicked, this, [this] { b_addClick(); });
    connect(b_delete, &QPushButton::clicked, this, [this] { b_deleteClick(); });
    connect(b_modify, &QPushButton::clicked, this, [this] { b_modifyClick(); });
    connect(b_clear, &QPushButton::clicked, this, [this] { b_clearClick(); });
    connect(b_save, &QPushButton::clicked, this, [this] { b_saveClick(); });
    connect(b_load, &QPushButton::clicked, this, [this] { b_loadClick(); });
    // The point (0, height) is the button's lower left corner, so the menu drops down right below
    // it.
    connect(b_advance, &QPushButton::clicked, this,
            [this] { pm1->popup(b_advance->mapToGlobal(QPoint(0, b_advance->height()))); });
    connect(b_historyrorw, &QPushButton::clicked, this, [this] { b_historyrorwClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(b_ok, &QPushButton::clicked, this, [this] { b_okClick(); });

    // The default chooser, which a caller may replace. It writes code and name only after result
    // 1, so on cancel the caller's strings keep what they held.
    choose_indicator = [this](std::string& code, std::string& name) {
        Tf_addselfzb chooser(this);
        chooser.setWindowTitle("添加条件");
        if (chooser.exec() != 1) return false;
        code = us(chooser.Edit1->text());
        name = us(chooser.Edit2->text());
        return true;
    };
    resize(640, 420);
}

// Rebuilds the list from members_ in the same order, so row i of the list is members_[i];
// deleting, modifying and charting rely on that. Call it after every change of members_. Clearing
// the list also drops the selection.
void Tf_tjfz::refill_list() {
    lb_tjfz->clear();
    for (const group_member& m : members_) lb_tjfz->addItem(qs(m.line));
    l_count->setText(QString::number(members_.size()));
}

// The 0-based rows come out in ascending order whatever order they were clicked in, and the result
// is empty when nothing is selected.
std::vector<int> Tf_tjfz::selected_rows() const {
    std::vector<int> rows;
    for (int i = 0; i < lb_tjfz->count(); ++i)
        if (lb_tjfz->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

void Tf_tjfz::begin_new_group(std::vector<group_member> given) {
    close_analysis_view();
    members_ = std::move(given);
    e_fzcaption->clear();
    cb_rc->setChecked(false);
    refill_list();
}

void Tf_tjfz::show_group(const condition_group& g) {
    close_analysis_view();
    members_ = g.members;
    refill_list();
    e_fzcaption->setText(qs(g.caption));
    // The group carries its bounds as text. toInt gives 0 for a text that is no whole number, so
    // such a bound is shown as 0.
    e_rcfrom->setValue(QString::fromStdString(g.from).toInt());
    e_rcto->setValue(QString::fromStdString(g.to).toInt());
    cb_rc->setChecked(g.total_tolerance);
    (g.retain ? rb_retain : rb_exclude)->setChecked(true);
}

// Takes a snapshot: members_ is copied, and the bounds are the texts now in the boxes. They are
// not compared with each other here; b_okClick has the whole group judged by
// condition_group_problem.
condition_group Tf_tjfz::group() const {
    condition_group g;
    g.caption = us(e_fzcaption->text());
    g.from = us(e_rcfrom->text());
    g.to = us(e_rcto->text());
    g.retain = rb_retain->isChecked();
    g.total_tolerance = cb_rc->isChecked();
    g.members = members_;
    return g;
}

// Finds the value range of the indicator over the history, lets the user tick values in that
// range, and returns the ticked ones sorted. values and shown_name are written only after result
// 1, so a cancel or a faulty code leaves the caller's data alone.
bool Tf_tjfz::pick_member_values(const std::string& code, const std::string& name,
                                 const std::vector<std::int32_t>& current, std::vector<std::int32_t>& values,
                                 std::string& shown_name) {
    std::int32_t lowest = 0, highest = 0;
    // A faulty code shows itself in two ways, a false return or a thrown error. Both end in a
    // message and false, and the picker is never opened.
    try {
        if (!indicator_history_range(code, lowest, highest)) {
            notify("指标(" + name + ")有误，不能取值。");
            return false;
        }
    } catch (const error& failure) {
        notify("指标(" + name + ")有误，不能取值：" + failure.what());
        return false;
    }
    close_analysis_view();
    // Values chosen earlier may lie outside today's history range. With a history of 3..20 and
    // current values 5 and 25, back() is 25 > 20, so the picker offers 0..2000 and 25 can still be
    // ticked. The test reads just the first and last value, so current must be ascending, as the
    // sort below leaves it.
    if (!current.empty() && (current.front() < lowest || current.back() > highest)) {
        lowest = 0;
        highest = 2000;
    }
    Tf_getchoiceextend_plus& picker = value_choice_dialog();
    picker.zb_code = code;
    picker.e_zbmm->setText(qs(name));
    picker.setWindowTitle(qs(name + "(取值选择)"));
    picker.SetValueRange(lowest, highest);
    for (std::int32_t v : current) picker.set_ticked(v, true);
    // The picker outlives this call, so the box hidden for this run is shown again right after
    // exec, before the result is looked at; an early return on cancel would otherwise leave it
    // hidden for the next user of the picker.
    picker.cb_selfzbrc->hide();
    const int result = picker.exec();
    picker.cb_selfzbrc->show();
    if (result != 1) return false;
    values = picker.ticked_values();
    // Sorting before the cut means that with more than max_condition_values ticked the lowest ones
    // are kept. The ascending order is also what the range test above needs when the member is
    // modified later.
    std::sort(values.begin(), values.end());
    values.resize(std::min<std::size_t>(values.size(), max_condition_values));
    shown_name = us(picker.e_zbmm->text());
    return true;
}

void Tf_tjfz::b_addClick() {
    std::string code, name;
    if (!choose_indicator || !choose_indicator(code, name)) return;
    code = strip_blanks(code);
    name = trimmed(name);
    // A name left blank is replaced by the code. A blank code ends the command without a message.
    if (name.empty()) name = code;
    if (code.empty()) return;
    // Tested before the value picker opens, so the user does not pick values for a member that has
    // no place.
    if (members_.size() >= static_cast<std::size_t>(tselfzb::capacity)) {
        notify("一个条件分组最多只能有1000个条件");
        return;
    }
    // The value range is then read with the cursor on the last record; an empty history has no
    // record to move to.
    if (working_draw_data.RecordCount() > 0) working_draw_data.Last();
    std::vector<std::int32_t> values;
    std::string shown;
    if (!pick_member_values(code, name, {}, values, shown)) return;
    group_member m{name, code, values, group_member_line(name, values)};
    members_.push_back(std::move(m));
    refill_list();
}

void Tf_tjfz::b_deleteClick() {
    const std::vector<int> rows = selected_rows();
    // The list allows several rows to be selected, but this command wants exactly one; none or
    // several give the message and change nothing.
    if (rows.size() != 1) {
        notify("请先在右边条件列表框中选择一项要删除的条件");
        return;
    }
    members_.erase(members_.begin() + rows.front());
    refill_list();
}

void Tf_tjfz::b_modifyClick() {
    const std::vector<int> rows = selected_rows();
    if (rows.size() != 1) {
        notify("请先在右边的条件列表框中选择一项要修改的条件");
        return;
    }
    // This reference stays valid through the modal picker because pick_member_values does not
    // touch members_. Code that adds or removes members before the last use of m would leave it
    // dangling.
    group_member& m = members_[static_cast<std::size_t>(rows.front())];
    std::vector<std::int32_t> values;
    std::string shown;
    if (!pick_member_values(m.code, m.name, m.values, values, shown)) return;
    m.values = values;
    m.line = group_member_line(shown, values);
    refill_list();
    // refill_list dropped the selection, so the modified row is selected again and can be modified
    // or charted at once.
    lb_tjfz->item(rows.front())->setSelected(true);
}

// Empties the members alone; caption, bounds, sense and total tolerance stay as they are.
void Tf_tjfz::b_clearClick() {
    members_.clear();
    refill_list();
}

bool Tf_tjfz::save_file(const std::string& path) { return write_condition_group_file(path, group()); }

bool Tf_tjfz::load_file(const std::string& path) {
    const auto g = read_condition_group_file(path);
    if (!g) {
        notify(g.error());
        return false;
    }
    show_group(*g);
    return true;
}

void Tf_tjfz::b_saveClick() {
    QFileDialog dialog(this, "保存条件分组", QDir::currentPath(), "条件分组格式文件(*.fz)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    std::string file = us(dialog.selectedFiles().front());
    if (file.find(".fz") == std::string::npos) file += ".fz";
    save_file(file);
}

void Tf_tjfz::b_loadClick() {
    QFileDialog dialog(this, "打开条件分组存储文件", qs(program_file("save/")), "条件分组格式文件(*.fz)");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    load_file(us(dialog.selectedFiles().front()));
}

// Writes the formula's values over the history into a column, points the analysis window at that
// column's range and title, and shows it. An error thrown on the way becomes a message and the
// group stays as it was.
void Tf_tjfz::chart(const std::string& formula, const std::string& title, bool right_wrong) {
    try {
        // Before the analysis window exists there is no value_column to ask for, so column 10 is
        // used.
        const int column = f_zbpxz != nullptr ? f_zbpxz->value_column : 10;
        // The cursor of working_draw_data is shared and is moved below, so its record is noted
        // first and set again when the window closes.
        const std::int32_t keep = working_draw_data.RecNo();
        const auto range = write_filter_assistant_column(formula, column);
        if (!range) return;
        cur_zb_code = formula;
        // f_zbpxz may still be null up to here. This call has to succeed before the lines below go
        // through the pointer.
        if (standalone_zbpxz() == nullptr) return;
        if (right_wrong) f_zbpxz->hide();
        f_zbpxz->qz_from = range->lo;
        f_zbpxz->qz_to = range->hi;
        f_zbpxz->zb_name = qs(title);
        f_zbpxz->setWindowTitle(qs(title));
        move_cursor_before_end();
        f_zbpxz->LoadIndicator();
        f_zbpxz->show_modal();
        // The single-shot connection ends with the first closed signal. A lasting one would pile
        // up with each chart, and a later close would also jump to the records of earlier charts.
        // keep is captured by value because the lambda can run after this method has returned.
        connect(f_zbpxz, &Tf_zbpxz::closed, this, [keep] { working_draw_data.SetRecNo(keep); },
                Qt::SingleShotConnection);
    } catch (const error& e) {
        notify(e.what());
    }
}

void Tf_tjfz::n_zbpxClick() {
    const std::vector<int> rows = selected_rows();
    if (rows.size() != 1) {
        notify("请先在右边列表中选中一个条件，再对这个条件所用指标进行剖析.");
        return;
    }
    const group_member& m = members_[static_cast<std::size_t>(rows.front())];
    // Charts the indicator itself over the history; the values chosen for the member are not
    // passed on.
    chart(m.code, m.name + "(过滤助手)", false);
}

void Tf_tjfz::n_selectrczsClick() {
    std::vector<group_member> chosen;
    // Rows index members_ directly, and their ascending order gives the formula its members in
    // list order. No selection means no chart and no message.
    for (int r : selected_rows()) chosen.push_back(members_[static_cast<std::size_t>(r)]);
    if (chosen.empty()) return;
    chart(group_error_count_formula(chosen), group_error_count_title(chosen), false);
}

void Tf_tjfz::n_allrczsClick() {
    if (members_.empty()) return;
    chart(group_error_count_formula(members_), group_error_count_title(members_), false);
}

void Tf_tjfz::b_historyrorwClick() {
    if (members_.empty()) return;
    // The bounds come from the boxes as they stand now, so the chart follows edits that have not
    // been confirmed with OK.
    const condition_group g = group();
    chart(group_right_wrong_formula(members_, g.from, g.to), group_right_wrong_title(members_, g.from, g.to), true);
}

void Tf_tjfz::Button1Click() {
    // Made on first use as a child of this dialog and kept for later clicks, which is why its text
    // is cleared before the hint is appended again.
    if (hint == nullptr) hint = new Tf_hint(this);
    hint->m_hint->clear();
    hint->m_hint->appendPlainText(hint_text);
    hint->exec();
}

void Tf_tjfz::b_okClick() {
    // OK on a group without members ends with 2. The commands below go on only after 1, so an
    // empty group is handled like a cancel and no row is stored.
    if (members_.empty()) {
        done(2);
        return;
    }
    // A group whose text could not be read back is not taken: the user can
    // still change it here.
    if (const std::string problem = condition_group_problem(group()); !problem.empty()) {
        notify(problem + "，请修改后再确定。");
        return;
    }
    done(1);
}

// ---------------------------------------------------------------- the builder's commands

bool add_condition_group(Tf_tjfz& dialog) {
    // A full table is reported before the dialog opens, so no group is put together that could not
    // be added.
    if (selfzb_conds.full()) {
        notify("最多可添加1000个自定义指标条件，条件表已满。");
        return false;
    }
    dialog.begin_new_group({});
    if (dialog.exec() != 1) return false;
    return take_condition_group(dialog.group(), true);
}

bool pack_formula_conditions(Tf_tjfz& dialog, std::span<const std::int32_t> rows, bool all) {
    notify("指标条件不管原来容错与否，加入条件分组内后都将服从本级容错。原有的条件分组不能加入新的条件分组。");
    std::vector<std::int32_t> chosen(rows.begin(), rows.end());
    // With all set, the rows given are ignored and replaced by 1..count, since the table counts
    // its rows from 1.
    if (all) {
        chosen.clear();
        for (std::int32_t i = 1; i <= selfzb_conds.count; ++i) chosen.push_back(i);
    }
    dialog.begin_new_group(members_from_rows(selfzb_conds, chosen));
    if (dialog.exec() != 1) return false;
    const condition_group g = dialog.group();
    // the members leave their rows only when the group can take their place
    const std::int32_t retain[1] = {g.retain ? 1 : 0};
    // The group is judged as the row it would become: its name, its code, its total tolerance, and
    // its sense as a single value, 1 for 保留 and 0 for 滤除. On refusal every packed row is still in
    // place.
    if (const std::string why = formula_condition_refusal(
            condition_list::main_formulas, {condition_group_name(g), condition_group_code(g), g.total_tolerance, retain});
        !why.empty()) {
        notify(why);
        return false;
    }
    // The rows leave before the group is added, which makes room for it: packing three formula
    // rows of a table with 1000 leaves 997, and the group makes 998.
    remove_packed_rows(editable_main_conditions(), chosen);
    return take_condition_group(g, true);
}

bool edit_condition_group(Tf_tjfz& dialog, std::int32_t n) {
    if (n < 1 || n > selfzb_conds.count) return false;
    const tselfzbnode& row = selfzb_conds.row(n);
    // The row holds the group as text, so its members are read back from code and name, with the
    // row's tolerance as the total tolerance. A row that cannot be read gives a message and is
    // left unchanged.
    const auto g = read_condition_group(row.code, row.name, row.tolerant != 0);
    if (!g) {
        notify("条件分组(" + row.name + ")无法读出：" + g.error());
        return false;
    }
    dialog.show_group(*g);
    if (dialog.exec() != 1) return false;
    // judged as the same group added would be: a refusal leaves the row as it was
    return change_condition_group(n, dialog.group());
}

bool pack_tail_groups(Tf_tjfz& dialog, std::span<const std::int32_t> rows, bool all) {
    notify("出号设置条件不管原来容错与否，加入条件分组内后都将服从本级容错。");
    std::vector<std::int32_t> chosen;
    if (all) {
        for (std::int32_t i = 1; i <= tail_group_conds.count; ++i) chosen.push_back(i);
    } else {
        for (std::int32_t i : rows)
            if (i >= 1 && i <= tail_group_conds.count) chosen.push_back(i);
        // Sorting first is what lets unique drop every duplicate, as it compares neighbours only.
        // Rows 5, 2, 5, 0 lose the 0 to the range test and become 2, 5.
        std::sort(chosen.begin(), chosen.end());
        chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    }
    // Packing takes rows from tail_group_conds and so frees none in selfzb_conds; the group needs
    // a free row there from the start.
    if (selfzb_conds.full()) {
        notify("最多可添加1000个自定义指标条件，条件表已满。");
        return false;
    }
    std::vector<group_member> members;
    for (std::int32_t i : chosen) members.push_back(member_from_tail_group(tail_group_conds.row(i)));
    dialog.begin_new_group(std::move(members));
    if (dialog.exec() != 1) return false;
    // The group is stored before any tail row is deleted, so a refusal leaves both the rows and
    // their table as they were.
    if (!take_condition_group(dialog.group(), true)) return false;
    // Deletes from the highest row down so the numbers still to come stay right. With rows 2 and
    // 5, deleting 2 first would move row 5 to 4, and the second delete would hit the wrong row.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) delete_condition_row(editable_tail_groups(), *it);
    notify(all ? "已将全部的出号设置条件打包成条件分组，并转至自定义指标列表中。"
               : "已将选中的出号设置条件打包成条件分组，并转至自定义指标列表中。");
    return true;
}

}  // namespace luvaro
