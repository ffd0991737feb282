/*
 * Edits an ordered list of text entries in a modal-style dialog whose list widget is the only
 * store. The caller loads it through set_entries and, after the dialog is accepted, reads the
 * result back through entries; the buttons in between change only the widget, so rejecting the
 * dialog leaves the caller's own data as it was. The constructor records the newest dialog in
 * f_zbcollect, the pointer zbcollect_dialog works from.
 */
#include "dankill/ui/tf_zbcollect.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "combination/ui/tf_zbchoose.h"
#include "dankill/formula_collection.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"

namespace luvaro {

Tf_zbcollect* f_zbcollect = nullptr;

Tf_zbcollect::Tf_zbcollect(QWidget* parent) : QDialog(parent) {
    f_zbcollect = this;
    setObjectName("f_zbcollect");
    setWindowTitle("指标收集");
    lb_zb = new QListWidget(this);
    lb_zb->setObjectName("lb_zb");
    Button1 = command_button(this, "Button1", "添加");
    Button2 = command_button(this, "Button2", "删除");
    Button3 = command_button(this, "Button3", "上移");
    Button4 = command_button(this, "Button4", "下移");
    // The OK click is left to this class because Button5Click has to check the list before it
    // accepts.
    const ok_cancel_buttons row = ok_cancel_row(
        this, {.ok_name = "Button5", .cancel_name = "Button6", .ok_click = row_click::caller});
    Button5 = row.ok;
    Button6 = row.cancel;
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {Button1, Button2, Button3, Button4}) side->addWidget(b);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(lb_zb, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(row.row);
    connect(Button1, &QPushButton::clicked, this, &Tf_zbcollect::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tf_zbcollect::Button2Click);
    connect(Button3, &QPushButton::clicked, this, [this] { move_selected(-1); });
    connect(Button4, &QPushButton::clicked, this, [this] { move_selected(1); });
    connect(Button5, &QPushButton::clicked, this, &Tf_zbcollect::Button5Click);
    resize(420, 360);
}

Tf_zbcollect::~Tf_zbcollect() {
    // A dialog built later has already taken over the pointer, so destroying an older one must not
    // clear it.
    if (f_zbcollect == this) f_zbcollect = nullptr;
}

void Tf_zbcollect::set_entries(const std::vector<std::string>& entries) {
    lb_zb->clear();
    for (const std::string& e : entries) lb_zb->addItem(QString::fromStdString(e));
}

std::vector<std::string> Tf_zbcollect::entries() const {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(lb_zb->count()));
    for (int i = 0; i < lb_zb->count(); ++i) out.push_back(lb_zb->item(i)->text().toStdString());
    return out;
}

void Tf_zbcollect::Button1Click() {
    std::string code;
    std::string name;
    if (!choose_any_indicator(code, name)) return;
    // A nameless indicator is named by its code, so that its scheme file has a name.
    if (name.empty()) name = code;
    const std::string entry = common_indicator_entry(name, code);
    // Refused here, where it is chosen, rather than at every later analysis.
    if (const std::optional<std::string> fault = common_indicator_fault(entry)) {
        notify(*fault);
        return;
    }
    lb_zb->addItem(QString::fromStdString(entry));
}

void Tf_zbcollect::Button2Click() {
    QListWidgetItem* item = lb_zb->currentItem();
    // The current item can be unselected, and then nothing is deleted. takeItem gives up
    // ownership, hence the delete below.
    if (item == nullptr || !item->isSelected()) return;
    // The entry's scheme file goes when the list is confirmed: 取消 keeps both.
    delete lb_zb->takeItem(lb_zb->row(item));
}

void Tf_zbcollect::move_selected(int by) {
    QListWidgetItem* item = lb_zb->currentItem();
    if (item == nullptr || !item->isSelected()) return;
    const int from = lb_zb->row(item);
    const int to = from + by;
    // Checked before the item is taken out, while count() still includes it; a move past either
    // end does nothing.
    if (to < 0 || to >= lb_zb->count()) return;
    lb_zb->takeItem(from);
    // The target row needs no correction after the removal: moving B down in A, B, C gives to = 2,
    // the list becomes A, C, and inserting at 2 yields A, C, B.
    lb_zb->insertItem(to, item);
    // Taking the item out lost its place as current, so it is restored and repeated clicks keep
    // moving the same entry.
    lb_zb->setCurrentItem(item);
}

void Tf_zbcollect::Button5Click() {
    // An empty list keeps the dialog open, so an accepted result has at least one entry.
    if (lb_zb->count() == 0) {
        notify("请至少保留一个常用指标。");
        return;
    }
    accept();
}

Tf_zbcollect& zbcollect_dialog() { return first_use_dialog(f_zbcollect); }

}  // namespace luvaro
