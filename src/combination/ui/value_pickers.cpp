/*
 * Builds two modal pickers and keeps one shared instance of each, so state outlives a single use.
 * In the value picker a caller sets the code and the name, fills the list, shows the dialog and
 * then reads the ticks, which stay readable after closing because they are cleared on the next
 * showing, not on hiding. The range picker clears nothing when shown, so it still holds the
 * previous caller's range until new texts are set.
 */
#include "combination/ui/value_pickers.h"

#include "combination/ui/check_lists.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "combination/ui/filter_assistant_view.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

// ---------------------------------------------------------------- Tf_xtqz

Tf_xtqz::Tf_xtqz(QWidget* parent) : QDialog(parent) {
    setObjectName("f_xtqz");
    setWindowTitle("取值");
    Label1 = new QLabel("指标名称", this);
    Label1->setObjectName("Label1");
    e_zbmm = new QLineEdit(this);
    e_zbmm->setObjectName("e_zbmm");
    declare_text_box(e_zbmm, "指标名称");
    // Columns filled from top to bottom, as a check list box with three
    // columns shows them.
    cb_xtqz = check_list("cb_xtqz", this);
    cb_xtqz->setUniformItemSizes(true);
    // The filter sits on the viewport because a scroll bar that comes or goes changes the
    // viewport's width without resizing the list itself.
    cb_xtqz->viewport()->installEventFilter(this);
    cb_xtqz_rc = new QCheckBox("容错", this);
    cb_xtqz_rc->setObjectName("cb_xtqz_rc");
    b_all = command_button(this, "b_all", "全选");
    b_allnot = command_button(this, "b_allnot", "全不选");
    b_reverse = command_button(this, "b_reverse", "反选");
    b_glzs = command_button(this, "b_glzs", "过滤助手");
    b_ok = command_button(this, "b_ok", "确定");
    b_cancel = command_button(this, "b_cancel", "返回");

    auto* l = new QVBoxLayout(this);
    auto* name = new QHBoxLayout;
    name->addWidget(Label1);
    name->addWidget(e_zbmm, 1);
    l->addLayout(name);
    l->addWidget(cb_xtqz, 1);
    auto* picks = new QHBoxLayout;
    for (QPushButton* b : {b_all, b_allnot, b_reverse}) picks->addWidget(b);
    picks->addStretch();
    picks->addWidget(cb_xtqz_rc);
    l->addLayout(picks);
    auto* row = new QHBoxLayout;
    row->addWidget(b_glzs);
    row->addStretch();
    row->addWidget(b_ok);
    row->addWidget(b_cancel);
    l->addLayout(row);

    connect(b_all, &QPushButton::clicked, this, [this] { b_allClick(); });
    connect(b_allnot, &QPushButton::clicked, this, [this] { b_allnotClick(); });
    connect(b_reverse, &QPushButton::clicked, this, [this] { b_reverseClick(); });
    connect(b_glzs, &QPushButton::clicked, this, [this] { b_glzsClick(); });
    connect(b_ok, &QPushButton::clicked, this, [this] { done(1); });
    // 2 is neither of Qt's own results (0 rejected, 1 accepted), and Esc still gives 0, so test
    // for exactly 1: a mere non-zero test would take 返回 for 确定.
    connect(b_cancel, &QPushButton::clicked, this, [this] { done(2); });
    resize(420, 360);
}

void Tf_xtqz::fill(const QStringList& items) { fill_check_list(cb_xtqz, items); }

QStringList Tf_xtqz::ticked() const {
    QStringList out;
    for (int i : ticked_rows(cb_xtqz)) out << cb_xtqz->item(i)->text();
    return out;
}

void Tf_xtqz::set_all(int mode) { tick_all(cb_xtqz, mode); }

void Tf_xtqz::b_allClick() { set_all(1); }
void Tf_xtqz::b_allnotClick() { set_all(0); }
void Tf_xtqz::b_reverseClick() { set_all(2); }

void Tf_xtqz::b_glzsClick() {
    const QString code = QString::fromStdString(zb_code);
    // A blank name box falls back to the formula code, while the last argument is built from the
    // code in either case.
    formula_filter_assistant(zb_code, e_zbmm->text().isEmpty() ? code : e_zbmm->text(), code + "（过滤助手）");
}

void Tf_xtqz::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for instance when a minimised window is
    // restored, and must not wipe ticks the user has already made. A show from the program starts
    // a fresh pick, so ticks or 容错 set by a caller beforehand are lost.
    if (event->spontaneous()) return;
    set_all(0);
    cb_xtqz_rc->setChecked(false);
}

bool Tf_xtqz::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cb_xtqz->viewport() && event->type() == QEvent::Resize) {
        // Each of the three columns a third of the list's width.
        const int column = std::max(40, (cb_xtqz->viewport()->width() - 4) / 3);
        cb_xtqz->setGridSize(QSize(column, cb_xtqz->fontMetrics().height() + 6));
    }
    // The resize is only observed here and goes on to the list, which still has to lay itself out.
    return QDialog::eventFilter(watched, event);
}

Tf_xtqz& xtqz_dialog() {
    static QPointer<Tf_xtqz> dialog;
    // The owner deletes the dialog along with its other children; QPointer then reads null and the
    // next call builds a new one instead of returning a dangling reference.
    if (dialog.isNull()) dialog = new Tf_xtqz(dialog_owner());
    return *dialog;
}

// ---------------------------------------------------------------- Tf_selfsh_set

Tf_selfsh_set::Tf_selfsh_set(QWidget* parent) : QDialog(parent) {
    setObjectName("f_selfsh_set");
    setWindowTitle("取值范围");
    cb_qzfrom = new QComboBox(this);
    cb_qzfrom->setObjectName("cb_qzfrom");
    cb_qzto = new QComboBox(this);
    cb_qzto->setObjectName("cb_qzto");
    QStringList items;
    for (int v = 0; v <= 999; ++v) items << QString::number(v);
    for (QComboBox* c : {cb_qzfrom, cb_qzto}) {
        // In an editable box setCurrentText changes only the text and leaves the index where it
        // was, so the choice has to be read from currentText. Typed text need not be one of the
        // items 0 to 999.
        c->setEditable(true);
        c->addItems(items);
    }
    // 0..9 until the caller sets the indicator's own range, which showing keeps
    cb_qzfrom->setCurrentText("0");
    cb_qzto->setCurrentText("9");
    const ok_cancel_buttons buttons =
        ok_cancel_row(this, {.ok_click = row_click::modal_result, .cancel_click = row_click::modal_result});
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;
    auto* l = new QVBoxLayout(this);
    auto* range = new QHBoxLayout;
    range->addWidget(cb_qzfrom);
    range->addWidget(new QLabel("<=指标取值范围<=", this));
    range->addWidget(cb_qzto);
    l->addLayout(range);
    l->addLayout(buttons.row);
}


Tf_selfsh_set& selfsh_set_dialog() {
    static QPointer<Tf_selfsh_set> dialog;
    if (dialog.isNull()) dialog = new Tf_selfsh_set(dialog_owner());
    return *dialog;
}

}  // namespace luvaro
