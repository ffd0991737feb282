/*
 * Two shared modal dialogs edit a list of name-and-codes lines. edit_common_list loads the
 * caller's lines into the list editor, runs it, and copies them back and writes them to the file
 * only after 确定. Adding or modifying a row opens the one-line dialog, whose two boxes are joined
 * into a line by common_line and taken apart by split_common_line. Both dialogs are reused between
 * openings, so titles, texts and rows are set again before each exec, and a result of 1 means
 * confirmed.
 */
#include "trend/ui/common_combination_dialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "analysis/ui/tf_fzsr.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"
#include "trend/indicator_combination.h"
#include "trend/trend_frame.h"
#include "trend/ui/page_widgets.h"

namespace luvaro {

using namespace page_widgets;

// ---------------------------------------------------------------- one line

Tf_regularzbzh::Tf_regularzbzh(QWidget* parent) : QDialog(parent) {
    // The constructor registers the instance in the global and the destructor takes it out again,
    // so the pointer does not outlive the dialog when its owner deletes it.
    f_regularzbzh = this;
    setObjectName("f_regularzbzh");
    setWindowTitle("常用指标组合设置");
    setModal(true);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel("指标组合命名：", this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    declare_text_box(Edit1, "指标组合名称");
    l->addWidget(Edit1);
    l->addWidget(new QLabel("指标组合代码设置(多个指标间请以一个或多个空格隔开)：", this));
    auto* codes = new QHBoxLayout;
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName("Edit2");
    declare_text_box(Edit2, "指标代码列表");
    Edit2->setMinimumWidth(360);
    codes->addWidget(Edit2, 1);
    b_fzsr = button("b_fzsr", "辅助输入", this);
    codes->addWidget(b_fzsr);
    l->addLayout(codes);
    ok_cancel_options o;
    // 确定 is left to b_okClick, so the name can be checked before the dialog closes; 取消 needs no
    // handler here.
    o.ok_click = row_click::caller;
    o.cancel_click = row_click::modal_result;
    const ok_cancel_buttons row = ok_cancel_row(this, o);
    b_ok = row.ok;
    b_cancel = row.cancel;
    l->addLayout(row.row);
    connect(b_fzsr, &QPushButton::clicked, this, &Tf_regularzbzh::b_fzsrClick);
    connect(b_ok, &QPushButton::clicked, this, &Tf_regularzbzh::b_okClick);
}

Tf_regularzbzh::~Tf_regularzbzh() {
    // The comparison keeps the destruction of a second instance from wiping the pointer to the
    // registered one.
    if (f_regularzbzh == this) f_regularzbzh = nullptr;
}

// The instance is reused, so without this the focus would stay where the last session left it.
void Tf_regularzbzh::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edit1->setFocus();
}

// The assistant dialog is shared and is emptied first, so an earlier formula does not come back.
// Cancelling it leaves the codes as they were; accepting replaces the whole text, even with an
// empty one.
void Tf_regularzbzh::b_fzsrClick() {
    Tf_fzsr& a = owned_by(fzsr_dialog(), this);
    a.e_fzsr->clear();
    if (a.exec() != QDialog::Accepted) return;
    Edit2->setText(a.e_fzsr->text().trimmed());
}

// A refused name leaves the dialog open with both texts kept. done(1) gives the result the list
// editor compares with after exec.
void Tf_regularzbzh::b_okClick() {
    if (name_has_blank(s(Edit1->text()))) {
        notify(blank_in_name_message);
        Edit1->setFocus();
        return;
    }
    done(1);
}

// ---------------------------------------------------------------- the list

Tf_regularzbzhset::Tf_regularzbzhset(QWidget* parent) : QDialog(parent) {
    f_regularzbzhset = this;
    setObjectName("f_regularzbzhset");
    setWindowTitle("常用指标组合设置");
    setModal(true);
    auto* l = new QHBoxLayout(this);
    auto* group = new QGroupBox("常用指标组合", this);
    group->setObjectName("GroupBox25");
    auto* gl = new QVBoxLayout(group);
    lb_zbzhfx_style = new QListWidget(group);
    lb_zbzhfx_style->setObjectName("lb_zbzhfx_style");
    lb_zbzhfx_style->setMinimumSize(420, 260);
    gl->addWidget(lb_zbzhfx_style);
    l->addWidget(group, 1);
    auto* side = new QVBoxLayout;
    b_zbzhfx_add = button("b_zbzhfx_add", "添加", this);
    b_zbzhfx_delete = button("b_zbzhfx_delete", "删除", this);
    b_zbzhfx_modify = button("b_zbzhfx_modify", "修改", this);
    Button3 = button("Button3", "上移", this);
    Button4 = button("Button4", "下移", this);
    for (QPushButton* b : {b_zbzhfx_add, b_zbzhfx_delete, b_zbzhfx_modify, Button3, Button4}) side->addWidget(b);
    side->addStretch(1);
    ok_cancel_options o;
    o.ok_name = "Button1";
    o.cancel_name = "Button2";
    o.ok_click = row_click::modal_result;
    o.cancel_click = row_click::modal_result;
    const ok_cancel_buttons row = ok_cancel_row(this, o);
    Button1 = row.ok;
    Button2 = row.cancel;
    side->addLayout(row.row);
    l->addLayout(side);
    connect(b_zbzhfx_add, &QPushButton::clicked, this, &Tf_regularzbzhset::b_zbzhfx_addClick);
    connect(b_zbzhfx_delete, &QPushButton::clicked, this, &Tf_regularzbzhset::b_zbzhfx_deleteClick);
    connect(b_zbzhfx_modify, &QPushButton::clicked, this, &Tf_regularzbzhset::b_zbzhfx_modifyClick);
    connect(Button3, &QPushButton::clicked, this, &Tf_regularzbzhset::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &Tf_regularzbzhset::Button4Click);
}

Tf_regularzbzhset::~Tf_regularzbzhset() {
    if (f_regularzbzhset == this) f_regularzbzhset = nullptr;
}

// The old rows are dropped first, because the widget still holds those of the previous session,
// including edits that were cancelled.
void Tf_regularzbzhset::set_lines(const std::vector<std::string>& lines) {
    lb_zbzhfx_style->clear();
    for (const std::string& line : lines) lb_zbzhfx_style->addItem(q(line));
}

// Rows are read from top to bottom, so the order made with 上移 and 下移 is the order saved.
std::vector<std::string> Tf_regularzbzhset::lines() const {
    std::vector<std::string> out;
    for (int i = 0; i < lb_zbzhfx_style->count(); ++i) out.push_back(s(lb_zbzhfx_style->item(i)->text()));
    return out;
}

// The one-line dialog also serves 修改, so its title and both boxes are reset here; otherwise they
// would show the last line edited.
void Tf_regularzbzhset::b_zbzhfx_addClick() {
    Tf_regularzbzh& d = owned_by(regularzbzh_dialog(), this);
    d.setWindowTitle("添加常用指标组合");
    d.Edit1->clear();
    d.Edit2->clear();
    if (d.exec() != 1) return;
    lb_zbzhfx_style->addItem(q(common_line(s(d.Edit1->text()), s(d.Edit2->text()))));
}

void Tf_regularzbzhset::b_zbzhfx_modifyClick() {
    QListWidgetItem* item = lb_zbzhfx_style->currentItem();
    // A list can have a current item that is not selected, so both are tested before a row is
    // changed; the delete and move handlers do the same.
    if (item == nullptr || !item->isSelected()) {
        notify("请先选择你要修改的指标组合");
        return;
    }
    Tf_regularzbzh& d = owned_by(regularzbzh_dialog(), this);
    const auto [name, codes] = split_common_line(s(item->text()));
    d.Edit1->setText(q(name));
    d.Edit2->setText(q(codes));
    d.setWindowTitle("修改常用指标组合");
    if (d.exec() != 1) return;
    // The row is rewritten in place and keeps its position; a cancelled dialog returned above
    // without touching it.
    item->setText(q(common_line(s(d.Edit1->text()), s(d.Edit2->text()))));
}

void Tf_regularzbzhset::b_zbzhfx_deleteClick() {
    QListWidgetItem* item = lb_zbzhfx_style->currentItem();
    if (item == nullptr || !item->isSelected()) {
        notify("请先选择你要删除的指标组合");
        return;
    }
    // takeItem hands the item over to the caller, so it has to be deleted here to be freed.
    delete lb_zbzhfx_style->takeItem(lb_zbzhfx_style->row(item));
}

void Tf_regularzbzhset::Button3Click() {
    QListWidgetItem* item = lb_zbzhfx_style->currentItem();
    if (item == nullptr || !item->isSelected()) {
        notify("请先选择要上移的指标组合");
        return;
    }
    const int row = lb_zbzhfx_style->row(item);
    if (row == 0) return;
    // The item is taken out before insertItem runs, so the target index counts the shortened list.
    // With A B C and row 2, taking C leaves A B, and inserting at 1 gives A C B.
    lb_zbzhfx_style->insertItem(row - 1, lb_zbzhfx_style->takeItem(row));
    // Taking the item out moved the current row elsewhere; setting it back lets repeated clicks
    // carry the same line further.
    lb_zbzhfx_style->setCurrentRow(row - 1);
}

void Tf_regularzbzhset::Button4Click() {
    QListWidgetItem* item = lb_zbzhfx_style->currentItem();
    if (item == nullptr || !item->isSelected()) {
        notify("请先选择要下移的指标组合");
        return;
    }
    const int row = lb_zbzhfx_style->row(item);
    if (row + 1 >= lb_zbzhfx_style->count()) return;
    // The index again counts the list without the item: with A B C and row 0, taking A leaves B C,
    // and inserting at 1 gives B A C. The last row has returned above.
    lb_zbzhfx_style->insertItem(row + 1, lb_zbzhfx_style->takeItem(row));
    lb_zbzhfx_style->setCurrentRow(row + 1);
}

Tf_regularzbzh* f_regularzbzh = nullptr;
Tf_regularzbzhset* f_regularzbzhset = nullptr;

Tf_regularzbzh& regularzbzh_dialog() { return first_use_dialog(f_regularzbzh); }
Tf_regularzbzhset& regularzbzhset_dialog() { return first_use_dialog(f_regularzbzhset); }

bool edit_common_list(std::vector<std::string>& lines, const std::string& file, QWidget* owner) {
    Tf_regularzbzhset& d = owned_by(regularzbzhset_dialog(), owner);
    d.set_lines(lines);
    // On cancel the caller's lines are untouched; the edits stay in the widget until the next
    // set_lines replaces them.
    if (d.exec() != 1) return false;
    lines = d.lines();
    try {
        write_list_file(file, lines);
    } catch (const error& e) {
        notify(e.what());
    }
    return true;
}

}  // namespace luvaro
