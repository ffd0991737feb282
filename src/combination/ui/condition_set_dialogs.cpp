/*
 * Builds two modal dialogs whose result code tells the caller whether to go on: 1 for the
 * confirming button, another value for leaving. The first collects file paths in a list, and
 * files() reads them back in order; the second offers three exclusive choices that mode() turns
 * into a number. Their contents live in the widgets themselves, so a dialog that is kept and
 * opened again shows what it held before.
 */
#include "combination/ui/condition_set_dialogs.h"

#include <QFontMetrics>
#include <algorithm>

#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "data/data_globals.h"
#include "platform/ui/dialog_owner.h"

namespace luvaro {

// ---------------------------------------------------------------- Tf_groupfilter

Tf_groupfilter::Tf_groupfilter(QWidget* parent) : QDialog(parent) {
    setObjectName("f_groupfilter");
    setWindowTitle("批量过滤");
    lb_cond = new QListWidget(this);
    lb_cond->setObjectName("lb_cond");
    lb_cond->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lb_cond->setMinimumSize(460, 220);
    b_add = command_button(this, "b_add", "添加条件");
    Button1 = command_button(this, "Button1", "删除条件");
    Button4 = command_button(this, "Button4", "清除");
    Button2 = command_button(this, "Button2", "开始过滤");
    Button3 = command_button(this, "Button3", "返回");
    auto* l = new QVBoxLayout(this);
    l->addWidget(lb_cond, 1);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {b_add, Button1, Button4, Button2, Button3}) row->addWidget(b);
    l->addLayout(row);
    connect(b_add, &QPushButton::clicked, this, [this] { b_addClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    // Callers compare with 1, so the return button's 2 and the 0 of Escape or the window's close
    // button both mean that nothing is run.
    connect(Button2, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button3, &QPushButton::clicked, this, [this] { done(2); });
}

void Tf_groupfilter::b_addClick() {
    QFileDialog dialog(this, "加入过滤条件文件", QString::fromStdString(program_file("save/")), "过滤条件文件(*.zh)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // The item's text is the path itself, and files() takes it from there, so it must not be
    // shortened or decorated for display. A file already in the list is added again and will be
    // handed out twice.
    lb_cond->addItem(QFileInfo(dialog.selectedFiles().front()).absoluteFilePath());
}

void Tf_groupfilter::Button1Click() {
    const int row = lb_cond->currentRow();
    // A current row can remain after its selection is gone; asking for both keeps a line that is
    // not highlighted from being deleted.
    if (row < 0 || lb_cond->selectedItems().isEmpty()) return;
    // takeItem removes the item from the list and hands over its ownership, so it has to be
    // deleted here.
    delete lb_cond->takeItem(row);
}

void Tf_groupfilter::Button4Click() { lb_cond->clear(); }

std::vector<std::string> Tf_groupfilter::files() const {
    std::vector<std::string> out;
    for (int i = 0; i < lb_cond->count(); ++i) out.push_back(lb_cond->item(i)->text().toStdString());
    return out;
}

// ---------------------------------------------------------------- Tf_condchoice

Tf_condchoice::Tf_condchoice(QWidget* parent) : QDialog(parent) {
    setObjectName("f_condchoice");
    setWindowTitle("选择");
    auto* group = new QGroupBox(this);
    // Sharing one parent makes the three buttons exclude each other; since one is checked below,
    // there is a choice from the start.
    rb_1 = new QRadioButton("全部显示", group);
    rb_2 = new QRadioButton("只显示对", group);
    rb_3 = new QRadioButton("只显示错", group);
    rb_1->setObjectName("rb_1");
    rb_2->setObjectName("rb_2");
    rb_3->setObjectName("rb_3");
    rb_1->setChecked(true);
    auto* g = new QVBoxLayout(group);
    for (QRadioButton* b : {rb_1, rb_2, rb_3}) g->addWidget(b);
    b_ok = command_button(this, "b_ok", "确定");
    auto* l = new QVBoxLayout(this);
    l->addWidget(group);
    l->addWidget(b_ok, 0, Qt::AlignHCenter);
    connect(b_ok, &QPushButton::clicked, this, [this] { done(1); });
    // As narrow as its three choices the dialog left its caption no room
    // beside a skin's caption buttons ("…"): room for the caption, bold, and
    // a row of caption buttons.
    QFont bold = font();
    bold.setBold(true);
    // The larger of the two widths wins: a hint of 120 pixels and a caption of 40 give max(120,
    // 240), so 240.
    setMinimumWidth(std::max(minimumSizeHint().width(), QFontMetrics(bold).horizontalAdvance(windowTitle()) + 200));
}

// The third mode is the remaining case, with no test of its own button.
std::int32_t Tf_condchoice::mode() const { return rb_1->isChecked() ? 1 : rb_2->isChecked() ? 2 : 3; }

}  // namespace luvaro
