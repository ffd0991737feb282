/*
 * Lets the user edit an ordered list of plan items, and browse, pick or delete stored formulas by
 * plan type. In the editor each list row carries its raw item line and shows a readable form of
 * it; input_line turns the input boxes into such a line, a click on a row fills the boxes again,
 * and the list goes to and from a file as lines. The browser keeps no copy of the library:
 * combo_jhmmChange rebuilds the table from ssjh_gs_library on show, on a change of type and after
 * a deletion, and the selected row fills the formula and history boxes.
 */
#include "forecast/ui/plan_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "combination/ui/tf_zbchoose.h"
#include "data/data_globals.h"
#include "forecast/chase_plans.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/number_box.h"

namespace luvaro {

// Each constructor stores its dialog here, so a second instance takes the pointer over from the
// first.
Tf_zhgl_ssjh_editor* f_zhgl_ssjh_editor = nullptr;
Tf_zhgl_ssjh_gs_library* f_zhgl_ssjh_gs_library = nullptr;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

// What a list row says of an item line: its name and type in words.
QString row_text(const std::string& line) {
    // A type with a blank in it is an indicator, kept as caption, blank, code, and only the
    // caption is shown. Name 甲 with type 和值 HZ reads 甲（指标：和值）, while the type 大小 has no blank and
    // is shown whole.
    const auto [name, type] = split_item_line(line);
    const std::size_t blank = type.find(' ');
    const QString kind = blank == std::string::npos ? q(type) : "指标：" + q(type.substr(0, blank));
    return q(name) + "（" + kind + "）";
}

// Reads the stored line and not the shown text, which lacks an indicator's code and could not be
// turned back into a line.
std::string row_line(const QListWidgetItem* item) { return s(item->data(Qt::UserRole).toString()); }

}  // namespace

// ---------------------------------------------------------------- the item editor

Tf_zhgl_ssjh_editor::Tf_zhgl_ssjh_editor(QWidget* parent) : QDialog(parent) {
    f_zhgl_ssjh_editor = this;
    setObjectName("f_zhgl_ssjh_editor");
    setWindowTitle("编辑计划项目");
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("计划项目列表（最多容纳150个项目）", this));
    lb_jhxm = new QListWidget(this);
    lb_jhxm->setObjectName("lb_jhxm");
    left->addWidget(lb_jhxm, 1);
    top->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    e_jhmm = new QLineEdit(this);
    e_jhmm->setObjectName("e_jhmm");
    declare_text_box(e_jhmm, "计划名称", "计划命名");
    combo_jhlx = new QComboBox(this);
    combo_jhlx->setObjectName("combo_jhlx");
    form->addRow("计划命名", e_jhmm);
    form->addRow("计划类型", combo_jhlx);
    right->addLayout(form);
    gb_zb = new QGroupBox("指标", this);
    gb_zb->setObjectName("gb_zb");
    auto* zb = new QFormLayout(gb_zb);
    e_zb_caption = new QLineEdit(gb_zb);
    e_zb_caption->setObjectName("e_zb_caption");
    e_zb_code = new QLineEdit(gb_zb);
    e_zb_code->setObjectName("e_zb_code");
    declare_text_box(e_zb_caption, "指标名称");
    declare_text_box(e_zb_code, "公式");
    b_sel = command_button(gb_zb, "b_sel", "选择指标");
    zb->addRow("指标名称", e_zb_caption);
    zb->addRow("指标代码", e_zb_code);
    zb->addRow(b_sel);
    gb_zb->hide();
    right->addWidget(gb_zb);
    auto* buttons = new QHBoxLayout;
    b_add = command_button(this, "b_add", "添加");
    b_modify = command_button(this, "b_modify", "修改");
    b_up = command_button(this, "b_up", "上移");
    b_down = command_button(this, "b_down", "下移");
    b_delete = command_button(this, "b_delete", "删除");
    b_clear = command_button(this, "b_clear", "清空");
    for (QPushButton* b : {b_add, b_modify, b_up, b_down, b_delete, b_clear}) buttons->addWidget(b);
    right->addLayout(buttons);
    auto* files = new QHBoxLayout;
    b_save = command_button(this, "b_save", "保存列表");
    b_load = command_button(this, "b_load", "载入列表");
    files->addWidget(b_save);
    files->addWidget(b_load);
    files->addStretch(1);
    right->addLayout(files);
    auto* note = new QLabel("注：对项目的移动或删除可能会影响到其他项目的原有公式。", this);
    note->setWordWrap(true);
    right->addWidget(note);
    right->addStretch(1);
    top->addLayout(right, 1);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    ok_cancel_options o;
    o.ok_click = row_click::modal_result;
    o.cancel_click = row_click::modal_result;
    const ok_cancel_buttons row = ok_cancel_row(this, o);
    b_ok = row.ok;
    b_cancel = row.cancel;
    outer->addLayout(row.row);
    resize(640, 420);
    // Has to come after the name box and the indicator group are built, because it ends in
    // combo_jhlxChange, which uses both.
    offer_plan_types();

    // activated is emitted for the user's choice only. When lb_jhxmClick sets the type from code,
    // combo_jhlxChange does not run.
    connect(combo_jhlx, &QComboBox::activated, this, [this] { combo_jhlxChange(); });
    connect(b_sel, &QPushButton::clicked, this, [this] { b_selClick(); });
    connect(b_add, &QPushButton::clicked, this, [this] { b_addClick(); });
    // itemClicked and not a change of the current row, so that moving a row up or down does not
    // overwrite what stands in the input boxes.
    connect(lb_jhxm, &QListWidget::itemClicked, this, [this] { lb_jhxmClick(); });
    connect(b_modify, &QPushButton::clicked, this, [this] { b_modifyClick(); });
    connect(b_delete, &QPushButton::clicked, this, [this] { b_deleteClick(); });
    // Only the list is emptied; the input boxes keep their text.
    connect(b_clear, &QPushButton::clicked, lb_jhxm, &QListWidget::clear);
    connect(b_up, &QPushButton::clicked, this, [this] { b_upClick(); });
    connect(b_down, &QPushButton::clicked, this, [this] { b_downClick(); });
    connect(b_save, &QPushButton::clicked, this, [this] {
        if (auto path = ask_file_name(this, "保存计划项目列表", "文件(*.txt)", file_pick::save)) save_list(*path);
    });
    connect(b_load, &QPushButton::clicked, this, [this] {
        if (auto path = ask_file_name(this, "打开计划项目列表文件", "文件(*.txt)", file_pick::open)) load_list(*path);
    });
}

Tf_zhgl_ssjh_editor::~Tf_zhgl_ssjh_editor() {
    // A newer dialog may have taken the pointer over, and then it must keep it.
    if (f_zhgl_ssjh_editor == this) f_zhgl_ssjh_editor = nullptr;
}

std::vector<std::string> Tf_zhgl_ssjh_editor::lines() const {
    std::vector<std::string> out;
    for (int i = 0; i < lb_jhxm->count(); ++i) out.push_back(row_line(lb_jhxm->item(i)));
    return out;
}

void Tf_zhgl_ssjh_editor::set_lines(const std::vector<std::string>& lines) {
    lb_jhxm->clear();
    for (const std::string& l : lines) add_row(l);
}

void Tf_zhgl_ssjh_editor::add_row(const std::string& line, int at) {
    auto* item = new QListWidgetItem(row_text(line));
    // This line is what lines(), saving and a click on the row read back; the shown text is for
    // the eye only.
    item->setData(Qt::UserRole, q(line));
    // A negative position appends. The list owns the item from here on.
    lb_jhxm->insertItem(at < 0 ? lb_jhxm->count() : at, item);
}

void Tf_zhgl_ssjh_editor::offer_name(const QString& name) {
    const QString now = e_jhmm->text().trimmed();
    // An empty box counts as free, so deleting one's own name lets the next offer in. If 大小 was
    // offered and still stands there, choosing 单双 replaces it; a typed 甲 stays.
    if (!now.isEmpty() && now != offered_name_) return;
    offered_name_ = name;
    e_jhmm->setText(name);
}

void Tf_zhgl_ssjh_editor::offer_plan_types() {
    combo_jhlx->clear();
    for (std::string_view t : offered_plan_types()) combo_jhlx->addItem(q(std::string(t)));
    combo_jhlx->addItem("指标");
    combo_jhlx->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the group and the offered name are brought in
    // line by a direct call.
    combo_jhlxChange();
}

void Tf_zhgl_ssjh_editor::combo_jhlxChange() {
    // This caption tells an indicator from the plain types here, in input_line and in
    // lb_jhxmClick. It has to stay the same text that offer_plan_types adds to the combo.
    const bool indicator = combo_jhlx->currentText() == "指标";
    gb_zb->setVisible(indicator);
    // With 指标 chosen and no caption yet, the offer is empty and clears a name the editor had
    // filled in; b_selClick then offers the chosen indicator's name.
    offer_name(indicator ? e_zb_caption->text().trimmed() : combo_jhlx->currentText());
}

void Tf_zhgl_ssjh_editor::b_selClick() {
    std::string code;
    std::string name;
    // A choice that was not made leaves the boxes and the offered name as they were.
    if (!choose_any_indicator(code, name)) return;
    e_zb_caption->setText(q(name).trimmed());
    e_zb_code->setText(q(code).trimmed());
    // an indicator without a name is named by its code
    offer_name(e_zb_caption->text().isEmpty() ? e_zb_code->text() : e_zb_caption->text());
}

// Checks the name, then the type, then the indicator's code, and stops at the first problem, so at
// most one box is marked. Adding and modifying both go through here, which gives them the same
// rules; neither has to show a message of its own for bad input.
std::optional<std::string> Tf_zhgl_ssjh_editor::input_line() {
    // a refusal marks its box and says why; what is taken loses the mark
    const auto refuse = [this](QLineEdit* box, const std::string& message) {
        // Both boxes are set on each call: the refused one gets the message, the other an empty
        // text. With a null box both marks go and no message is shown.
        for (QLineEdit* b : {e_jhmm, e_zb_code}) mark_box(b, b == box ? q(message) : QString());
        if (box != nullptr) notify(message);
    };
    e_jhmm->setText(e_jhmm->text().trimmed());
    const std::string name = s(e_jhmm->text());
    if (name.empty()) {
        refuse(e_jhmm, "计划命名不能为空！");
        return std::nullopt;
    }
    if (const std::string problem = item_name_problem(name); !problem.empty()) {
        refuse(e_jhmm, problem);
        return std::nullopt;
    }
    // A plain type is stored as the combo shows it; text left over in the hidden indicator boxes
    // plays no part.
    if (combo_jhlx->currentText() != "指标") {
        refuse(nullptr, {});
        return item_line(name, s(combo_jhlx->currentText()));
    }
    const QString code = e_zb_code->text().trimmed();
    const QString caption = e_zb_caption->text().trimmed();
    if (code.isEmpty()) {
        refuse(e_zb_code, "指标代码不能为空，请点击“选择指标”按钮选择好指标!");
        return std::nullopt;
    }
    refuse(nullptr, {});
    // A blank marks an indicator item: a caption without one keeps the type whole.
    QString shown = caption.isEmpty() ? code : caption;
    // Readers split at the first blank, so the caption must have none, while the code may keep its
    // own. Caption 和 值 with code HZ 1 is stored as 和值 HZ 1; without a caption the code stands in
    // for it, giving HZ1 HZ 1.
    shown.remove(' ');
    return item_line(name, s(shown + " " + code));
}

void Tf_zhgl_ssjh_editor::b_addClick() {
    const std::optional<std::string> line = input_line();
    if (!line) return;
    // Tested before the row is added: at 149 rows the 150th still goes in, at 150 nothing more
    // does.
    if (lb_jhxm->count() >= 150) {
        notify("计划项目最多只能有150个。");
        return;
    }
    add_row(*line);
}

void Tf_zhgl_ssjh_editor::lb_jhxmClick() {
    QListWidgetItem* item = lb_jhxm->currentItem();
    if (item == nullptr) return;
    const auto [name, type] = split_item_line(row_line(item));
    e_jhmm->setText(q(name));
    // A name taken from a row counts as the user's own. With no offered name to match it, choosing
    // another type afterwards does not overwrite it.
    offered_name_.clear();
    const std::size_t blank = type.find(' ');
    if (blank != std::string::npos) {
        combo_jhlx->setCurrentText("指标");
        e_zb_caption->setText(q(type.substr(0, blank)));
        // Everything after the first blank is the code, including blanks of its own.
        e_zb_code->setText(q(type.substr(blank + 1)).trimmed());
    } else {
        combo_jhlx->setCurrentText(q(type));
    }
    // Setting the combo from code does not emit activated, so the group is shown or hidden here.
    gb_zb->setVisible(combo_jhlx->currentText() == "指标");
}

void Tf_zhgl_ssjh_editor::b_modifyClick() {
    QListWidgetItem* item = lb_jhxm->currentItem();
    e_jhmm->setText(e_jhmm->text().trimmed());
    if (item == nullptr) {
        notify("请先在右边列表中选择要修改的计划项目。");
        return;
    }
    // Refused input leaves the row untouched, and input_line has already told the user. Text and
    // stored line must change together: the user sees the first, while lines() returns the second.
    // The item is altered in place, so its position in the list stays.
    if (const std::optional<std::string> line = input_line()) {
        item->setText(row_text(*line));
        item->setData(Qt::UserRole, q(*line));
    }
}

void Tf_zhgl_ssjh_editor::b_deleteClick() {
    const int row = lb_jhxm->currentRow();
    // takeItem gives up ownership of the item, so it has to be deleted here. Without a current row
    // the index is -1 and nothing happens.
    if (row >= 0) delete lb_jhxm->takeItem(row);
}

void Tf_zhgl_ssjh_editor::b_upClick() {
    const int row = lb_jhxm->currentRow();
    if (row <= 0) return;
    // The item is taken out before insertItem runs, so the index refers to the shortened list.
    // Moving C up in A B C leaves A B, and inserting at 1 gives A C B.
    lb_jhxm->insertItem(row - 1, lb_jhxm->takeItem(row));
    // The moved item is made current again, so that repeated clicks carry the same item on.
    lb_jhxm->setCurrentRow(row - 1);
}

void Tf_zhgl_ssjh_editor::b_downClick() {
    const int row = lb_jhxm->currentRow();
    if (row < 0 || row + 1 >= lb_jhxm->count()) return;
    // Moving B down in A B C leaves A C, and inserting at 2 gives A C B. The test above stops the
    // last row, which has no place to go.
    lb_jhxm->insertItem(row + 1, lb_jhxm->takeItem(row));
    lb_jhxm->setCurrentRow(row + 1);
}

bool Tf_zhgl_ssjh_editor::save_list(const std::string& path) {
    // A failed write ends here as a message and a false result. Only this program's error type is
    // caught; other exceptions pass on to the caller.
    try {
        write_item_list_file(path, lines());
        return true;
    } catch (const error& e) {
        notify(e.what());
        return false;
    }
}

bool Tf_zhgl_ssjh_editor::load_list(const std::string& path) {
    const std::optional<std::vector<std::string>> read = read_item_list_file(path);
    // The list is replaced only after the file was read, so a failed read keeps the current items.
    // No message is given here.
    if (!read) return false;
    set_lines(*read);
    return true;
}

// ---------------------------------------------------------------- the library browser

Tf_zhgl_ssjh_gs_library::Tf_zhgl_ssjh_gs_library(QWidget* parent) : QDialog(parent) {
    f_zhgl_ssjh_gs_library = this;
    setObjectName("f_zhgl_ssjh_gs_library");
    setWindowTitle("计划公式收集库");
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("计划项目", this));
    combo_jhmm = new QComboBox(this);
    combo_jhmm->setObjectName("combo_jhmm");
    top->addWidget(combo_jhmm, 1);
    outer->addLayout(top);
    sg_library = new QTableWidget(this);
    sg_library->setObjectName("sg_library");
    sg_library->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg_library->setSelectionMode(QAbstractItemView::SingleSelection);
    sg_library->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg_library->verticalHeader()->hide();
    sg_library->setStyleSheet("QHeaderView::section { background: rgb(255,203,179); color: black; }");
    outer->addWidget(sg_library, 1);
    auto* form = new QFormLayout;
    e_gs = new QLineEdit(this);
    e_gs->setObjectName("e_gs");
    declare_text_box(e_gs, "公式");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(80);
    form->addRow("公式", e_gs);
    form->addRow("历史统计信息：", Memo1);
    outer->addLayout(form);
    outer->addWidget(new QLabel("注：载入公式时不会将号码个数、计划周期等参数载入。", this));
    auto* row = new QHBoxLayout;
    Button3 = command_button(this, "Button3", "清空当前类型所有公式");
    Button4 = command_button(this, "Button4", "删除选中公式");
    Button1 = command_button(this, "Button1", "载入公式");
    Button2 = command_button(this, "Button2", "退出");
    row->addWidget(Button3);
    row->addWidget(Button4);
    row->addStretch(1);
    row->addWidget(Button1);
    row->addWidget(Button2);
    outer->addLayout(row);
    resize(760, 460);

    // currentIndexChanged also fires when code changes the choice, so filling the combo rebuilds
    // the table as well.
    connect(combo_jhmm, &QComboBox::currentIndexChanged, this, [this] { combo_jhmmChange(); });
    // Bound to the selection and not to a click, so that the arrow keys and the row chosen by
    // combo_jhmmChange fill the boxes too.
    connect(sg_library, &QTableWidget::itemSelectionChanged, this, [this] { sg_libraryClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });
    // Leaving by this button gives 2, while Esc gives 0, so a caller has to test for 1 and not for
    // a nonzero result.
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
}

Tf_zhgl_ssjh_gs_library::~Tf_zhgl_ssjh_gs_library() {
    if (f_zhgl_ssjh_gs_library == this) f_zhgl_ssjh_gs_library = nullptr;
}

void Tf_zhgl_ssjh_gs_library::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Built anew on each show, since the library may have changed while the dialog was hidden with
    // the same type chosen.
    combo_jhmmChange();
}

void Tf_zhgl_ssjh_gs_library::combo_jhmmChange() {
    const QStringList headers = {"序号", "公式", "", "计划类型", "计划方式", "彩种", "号码个数", "计划周期"};
    // Positions in ssjh_gs_library, one for each table row. They hold only until the library
    // changes, which is why both deletions end in a rebuild.
    const std::vector<std::size_t> at = library_entries_of(s(combo_jhmm->currentText()));
    sg_library->clear();
    sg_library->setColumnCount(static_cast<int>(headers.size()));
    // clear() has dropped the captions with the items, so they are set again on each rebuild.
    sg_library->setHorizontalHeaderLabels(headers);
    sg_library->setRowCount(static_cast<int>(at.size()));
    for (std::size_t r = 0; r < at.size(); ++r) {
        const tzhgl_ssjh_gs_library& e = ssjh_gs_library[at[r]];
        const QStringList cells = {QString::number(r + 1), q(e.formula), QString(), q(e.plan_type), q(e.plan_style),
                                   q(e.game_name), QString::number(e.number_count), QString::number(e.plan_cycle)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* cell = new QTableWidgetItem(cells[c]);
            cell->setTextAlignment(Qt::AlignCenter);
            cell->setBackground(c == 0 ? QColor(251, 232, 210) : QColor(206, 255, 255));
            cell->setForeground(c == 0 ? QColor(Qt::blue) : QColor(Qt::black));
            // the history stays with the row for the click, not shown
            cell->setData(Qt::UserRole, q(e.history));
            sg_library->setItem(static_cast<int>(r), c, cell);
        }
    }
    // The smallest section size is lowered to fit the 2-pixel width given to column 2, which has
    // neither caption nor text.
    sg_library->horizontalHeader()->setMinimumSectionSize(2);
    sg_library->setColumnWidth(2, 2);
    sg_library->resizeColumnToContents(1);
    // Making the last row current fills the formula and history boxes through sg_libraryClick. A
    // type without entries selects nothing, so the boxes are cleared directly, or they would go on
    // showing a formula of the previous type.
    if (!at.empty()) sg_library->setCurrentCell(static_cast<int>(at.size()) - 1, 1);
    else {
        e_gs->clear();
        Memo1->clear();
    }
}

void Tf_zhgl_ssjh_gs_library::sg_libraryClick() {
    const int row = sg_library->currentRow();
    // The selection can also change while the table is being rebuilt and a row has no items yet,
    // hence the null test.
    if (row < 0 || sg_library->item(row, 1) == nullptr) return;
    e_gs->setText(sg_library->item(row, 1)->text());
    Memo1->setPlainText(sg_library->item(row, 1)->data(Qt::UserRole).toString());
}

void Tf_zhgl_ssjh_gs_library::Button3Click() {
    if (!confirm("是否清空当前类型所有公式?", "选择")) return;
    remove_library_entries_of(s(combo_jhmm->currentText()));
    combo_jhmmChange();
}

void Tf_zhgl_ssjh_gs_library::Button4Click() {
    const int row = sg_library->currentRow();
    if (row < 0) return;
    // The row is a position among the entries of this type, not an index into the whole library.
    // If the type's entries sit at 0, 3 and 7, row 1 stands for the one at 3. The table must
    // therefore keep the order of library_entries_of and not be sorted by itself.
    remove_library_entry_of(s(combo_jhmm->currentText()), static_cast<std::size_t>(row));
    combo_jhmmChange();
}

}  // namespace luvaro
