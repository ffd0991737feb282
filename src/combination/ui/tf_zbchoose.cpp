/*
 * Lets the user pick an indicator from a tree, type its formula, or take one from the input
 * assistant, and accepts it only when it fits the current mode and compiles. The tree is rebuilt
 * at each showing, so mode has to be set before exec. Whatever the source, the choice ends up in
 * the two edit boxes, and callers read it from there after result 1.
 */
#include "combination/ui/tf_zbchoose.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "analysis/ui/tf_fzsr.h"
#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/indicator_choice.h"
#include "combination/result_tools.h"
#include "data/data_globals.h"
#include "indicators/extra_number_reading.h"
#include "indicators/formula_check.h"
#include "indicators/period_statistics.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

// Set by the constructor and cleared by the destructor, so indicator_choice_dialog can tell
// whether a dialog exists.
Tf_zbchoose* f_zbchoose = nullptr;

namespace {
// The data role under which a leaf keeps its indicator code, apart from the caption it shows.
constexpr int code_role = Qt::UserRole + 1;
}

Tf_zbchoose::Tf_zbchoose(QWidget* parent) : QDialog(parent) {
    setObjectName("f_zbchoose");
    setWindowTitle("指标选择");
    f_zbchoose = this;
    tv_zbzs = new QTreeWidget(this);
    tv_zbzs->setObjectName("tv_zbzs");
    tv_zbzs->setHeaderHidden(true);
    tv_zbzs->setMinimumSize(320, 360);
    e_zbcode = new QLineEdit(this);
    e_zbcode->setObjectName("e_zbcode");
    e_zbname = new QLineEdit(this);
    e_zbname->setObjectName("e_zbname");
    declare_text_box(e_zbcode, "公式");
    declare_text_box(e_zbname, "指标名称");
    b_fzsr = command_button(this, "b_fzsr", "辅助输入");
    const ok_cancel_buttons buttons =
        ok_cancel_row(this, {.ok_click = row_click::caller, .cancel_click = row_click::modal_result});
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;
    auto* form = new QFormLayout;
    form->addRow("指标代码", e_zbcode);
    form->addRow("指标名称", e_zbname);
    buttons.row->insertWidget(0, b_fzsr);
    auto* l = new QVBoxLayout(this);
    l->addWidget(tv_zbzs, 1);
    l->addLayout(form);
    l->addLayout(buttons.row);
    connect(tv_zbzs, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Only leaves fill the boxes. The current item can be null, for instance when the tree is
        // cleared, and a group without entries has no children either, so the parent is tested as
        // well.
        if (item == nullptr || item->childCount() > 0 || item->parent() == nullptr) return;
        e_zbcode->setText(item->data(0, code_role).toString());
        e_zbname->setText(item->text(0));
    });
    connect(b_fzsr, &QPushButton::clicked, this, [this] { b_fzsrClick(); });
    connect(b_ok, &QPushButton::clicked, this, [this] { b_okClick(); });
}

Tf_zbchoose::~Tf_zbchoose() {
    // A dialog created later may have taken over the pointer; it must not be cleared by the end of
    // an older one.
    if (f_zbchoose == this) f_zbchoose = nullptr;
}

// The groups depend on mode and on whether there are extra numbers, and both can change between
// two showings of the same dialog.
void Tf_zbchoose::fill_tree() {
    tv_zbzs->clear();
    for (const tzbcollect_node& g : zbchoose_groups(zbcollect, mode, extra_count > 0)) {
        auto* top = new QTreeWidgetItem(tv_zbzs, {QString::fromStdString(g.name)});
        for (const tzbcollect_node_data_type& e : g.entries) {
            auto* leaf = new QTreeWidgetItem(top, {QString::fromStdString(e.caption)});
            leaf->setData(0, code_role, QString::fromStdString(e.code));
        }
    }
}

void Tf_zbchoose::b_fzsrClick() {
    Tf_fzsr& assistant = fzsr_dialog();
    if (assistant.exec() != 1) return;
    e_zbcode->setText(assistant.e_fzsr->text());
    // The formula also serves as the name until the user types another.
    e_zbname->setText(assistant.e_fzsr->text());
}

void Tf_zbchoose::b_okClick() {
    const std::string code = normalize_indicator_code(e_zbcode->text().toStdString());
    // The normalized code goes back into the box before the tests, so what is tested is exactly
    // what the caller reads afterwards. Each refusal below returns without done, which keeps the
    // dialog open for a correction.
    e_zbcode->setText(QString::fromStdString(code));
    if (code.empty()) {
        notify("你尚未选择指标!");
        return;
    }
    // A condition of the main numbers cannot use what their candidates lack.
    if (mode == zbchoose_main && indicator_reads_extra_number(code)) {
        const std::string why = extra_number_condition_text(code);
        mark_box(e_zbcode, QString::fromStdString(why));
        notify(why);
        return;
    }
    // The extra numbers' filter has no main numbers to read.
    if (mode == zbchoose_extra && indicator_reads_main_numbers(code)) {
        const std::string why = formula_code_refusal(condition_list::extra_formulas, code, code);
        mark_box(e_zbcode, QString::fromStdString(why));
        notify(why);
        return;
    }
    // A code that does not compile is no indicator: refused here, not at its first use.
    if (const auto fault = user_formula_fault(code)) {
        const std::string why = formula_fault_text(code, *fault);
        mark_box(e_zbcode, QString::fromStdString(why));
        e_zbcode->setFocus();
        notify(why);
        return;
    }
    // Takes away the mark a refused attempt may have left; the dialog is used again, so it would
    // otherwise still be there at the next showing.
    mark_box(e_zbcode, {});
    e_zbname->setText(QString::fromStdString(strip_blanks(e_zbname->text().toStdString())));
    done(1);
}

void Tf_zbchoose::showEvent(QShowEvent* event) {
    fill_tree();
    QDialog::showEvent(event);
}

Tf_zbchoose& indicator_choice_dialog() { return first_use_dialog(f_zbchoose); }

// code and name serve both ways: they fill the boxes at the start and are overwritten only after
// result 1, so a cancel leaves them unchanged.
bool choose_any_indicator(std::string& code, std::string& name) {
    Tf_zbchoose& chooser = indicator_choice_dialog();
    chooser.e_zbcode->setText(QString::fromStdString(code));
    chooser.e_zbname->setText(QString::fromStdString(name));
    chooser.setWindowTitle("指标选择");
    // The dialog is shared, so a mode left by another caller must be replaced here, before exec
    // shows the dialog and fills the tree by it.
    chooser.mode = 0;
    if (chooser.exec() != 1) return false;
    code = chooser.e_zbcode->text().toStdString();
    name = chooser.e_zbname->text().toStdString();
    return true;
}

}  // namespace luvaro
