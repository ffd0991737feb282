/*
 * Builds a dialog with two radio buttons and a row for OK and cancel. The choice is held only in
 * the checked state of the buttons, with the drawn order checked at first.
 */
#include "shell/ui/tf_perm_style.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ui/dialog_owner.h"
#include "shell/shell_globals.h"

namespace luvaro {

Tf_perm_style* f_perm_style = nullptr;

Tf_perm_style::Tf_perm_style(QWidget* parent) : QDialog(parent) {
    setObjectName("f_perm_style");
    setWindowTitle("开奖号码排列顺序设置");
    auto* main = new QVBoxLayout(this);
    auto* group = new QGroupBox("排列方式", this);
    auto* group_layout = new QVBoxLayout(group);
    // Both buttons have the group box as parent, and Qt lets only one radio button of a parent be
    // checked.
    rb_dx = new QRadioButton("单选排列方式，即按开奖号码实际顺序排列", group);
    rb_dx->setObjectName("rb_dx");
    rb_zx = new QRadioButton("组选排列方式，即按从小到大方式排列", group);
    rb_zx->setObjectName("rb_zx");
    rb_dx->setChecked(true);
    group_layout->addWidget(rb_dx);
    group_layout->addWidget(rb_zx);
    main->addWidget(group);
    const ok_cancel_buttons buttons = ok_cancel_row(this, {.ok_default = true, .auto_default = true});
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;
    main->addLayout(buttons.row);
    f_perm_style = this;
}

Tf_perm_style::~Tf_perm_style() {
    // The constructor overwrites the pointer, so it is cleared only while it still points to this
    // dialog.
    if (f_perm_style == this) f_perm_style = nullptr;
}

Tf_perm_style& perm_style_dialog() { return first_use_dialog(f_perm_style); }

}  // namespace luvaro
