/*
 * Composes a formula in one edit from clicks on a tree of indicators and a list of operators, and
 * checks it on OK. Both lists hand their piece to append, which rebuilds the edit's text and gives
 * the focus back to it. Each opening reloads the tree from zbcollect and empties the edit. OK
 * normalises the text and closes the dialog only when it is empty or has no fault, so after an
 * accepted close the edit holds the normalised formula.
 */
#include "analysis/ui/tf_fzsr.h"

#include <algorithm>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

#include "analysis/formula_assistant.h"
#include "data/data_globals.h"
#include "indicators/formula_check.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

namespace {
// Item data slot that keeps a leaf's code apart from the caption it shows.
constexpr int code_role = Qt::UserRole;
}

Tf_fzsr::Tf_fzsr(QWidget* parent) : QDialog(parent) {
    setObjectName("f_fzsr");
    setWindowTitle("辅助输入");
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("公式输入：", this));
    e_fzsr = new QLineEdit(this);
    e_fzsr->setObjectName("e_fzsr");
    declare_text_box(e_fzsr, "公式");
    row->addWidget(e_fzsr, 1);
    layout->addLayout(row);
    layout->addWidget(new QLabel("单击下面列表可自动将指标或运算符代码填入上面的文本框", this));
    auto* lists = new QHBoxLayout;
    auto* gb_zb = new QGroupBox("指标", this);
    auto* gb_zb_layout = new QVBoxLayout(gb_zb);
    tv_zbzs = new QTreeWidget(gb_zb);
    tv_zbzs->setObjectName("tv_zbzs");
    tv_zbzs->setHeaderHidden(true);
    gb_zb_layout->addWidget(tv_zbzs);
    auto* gb_op = new QGroupBox("运算符及函数", this);
    auto* gb_op_layout = new QVBoxLayout(gb_op);
    lb_computor = new QListWidget(gb_op);
    lb_computor->setObjectName("lb_computor");
    QFont mono("Monospace");
    mono.setStyleHint(QFont::TypeWriter);
    lb_computor->setFont(mono);
    // The item carries no separate data: lb_computorClick recovers the token from this displayed
    // text, so assistant_item_text and assistant_item_token have to agree on its layout.
    for (const assistant_operator& op : assistant_operators())
        lb_computor->addItem(QString::fromStdString(assistant_item_text(op)));
    gb_op_layout->addWidget(lb_computor);
    lists->addWidget(gb_zb, 1);
    lists->addWidget(gb_op, 1);
    layout->addLayout(lists, 1);
    // OK is connected to b_okClick further down, so that a faulty formula can keep the dialog
    // open.
    const ok_cancel_buttons buttons = ok_cancel_row(this, {.ok_click = row_click::caller, .auto_default = true});
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;
    layout->addLayout(buttons.row);
    resize(640, 480);

    // every click on a leaf appends its code, also a second click on the same leaf
    connect(tv_zbzs, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { tv_zbzsChange(item); });
    connect(lb_computor, &QListWidget::itemClicked, this, &Tf_fzsr::lb_computorClick);
    connect(b_ok, &QPushButton::clicked, this, &Tf_fzsr::b_okClick);
}

Tf_fzsr::~Tf_fzsr() = default;

void Tf_fzsr::fill_tree() {
    // Deletes every item, so no pointer to a tree item may be kept across openings. The new items
    // belong to the tree through their parents.
    tv_zbzs->clear();
    for (const tzbcollect_node& group : zbcollect.system_groups) {
        auto* top = new QTreeWidgetItem(tv_zbzs, QStringList{QString::fromStdString(group.name)});
        for (const tzbcollect_node_data_type& e : group.entries) {
            auto* leaf = new QTreeWidgetItem(top, QStringList{QString::fromStdString(e.caption)});
            leaf->setData(0, code_role, QString::fromStdString(e.code));
        }
    }
}

void Tf_fzsr::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window. Going on would wipe a formula the user is still composing.
    if (event->spontaneous()) return;
    fill_tree();
    e_fzsr->clear();
    e_fzsr->setFocus();
}

void Tf_fzsr::append(const QString& piece) {
    // The cursor position is not passed on, so where it stood has no influence on where the piece
    // lands. The cursor then goes to the end, ready for typing on.
    e_fzsr->setText(QString::fromStdString(append_formula_piece(e_fzsr->text().toStdString(), piece.toStdString())));
    e_fzsr->setFocus();
    e_fzsr->setCursorPosition(static_cast<int>(e_fzsr->text().size()));
}

void Tf_fzsr::tv_zbzsChange(QTreeWidgetItem* item) {
    if (item == nullptr || item->parent() == nullptr) return;  // a group node appends nothing
    append(item->data(0, code_role).toString());
}

void Tf_fzsr::lb_computorClick(QListWidgetItem* item) {
    if (item == nullptr) return;
    append(QString::fromStdString(assistant_item_token(item->text().toStdString())));
}

void Tf_fzsr::b_okClick() {
    const std::string formula = normalise_formula(e_fzsr->text().toStdString());
    // Written back before the check, because the fault's column counts in the normalised text.
    // Against the text as typed, with its blanks, the cursor would land in the wrong place.
    e_fzsr->setText(QString::fromStdString(formula));
    // A formula that would not compile is told here, with the place, and the
    // dialog stays open to mend it; nothing composed closes as it is.
    if (!formula.empty()) {
        if (const auto fault = user_formula_fault(formula)) {
            notify(formula_fault_text(formula, *fault));
            e_fzsr->setFocus();
            // The column counts from 1 and the cursor from 0: a fault in column 5 puts the cursor
            // at 4, just before the character at fault. The position is capped at the text's end,
            // and a column of 0 leaves the cursor alone.
            if (fault->column > 0) e_fzsr->setCursorPosition(std::min<int>(fault->column - 1, e_fzsr->text().size()));
            return;
        }
    }
    accept();
}

Tf_fzsr& fzsr_dialog() {
    // lent to the window that opens it, it goes when that window goes: a new
    // one then, never the one gone
    static QPointer<Tf_fzsr> dialog;
    // QPointer turns null by itself when the dialog is destroyed, where a plain pointer would keep
    // the dead address. Callers should fetch the dialog anew for each use and not keep the
    // reference past the owning window's life.
    if (dialog.isNull()) dialog = new Tf_fzsr;
    return *dialog;
}

}  // namespace luvaro
