/*
 * Builds a form of three text boxes, a keep-or-filter choice and a tolerance box, with no reading
 * or checking of the values here; they are reached through the public widget pointers.
 */
#include "forecast/ui/tf_fwfs.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

Tf_fwfs::Tf_fwfs(QWidget* parent) : QDialog(parent) {
    setObjectName("f_fwfs");
    setWindowTitle("分位不定位复式条件");
    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Makes one labelled row and returns its box, so the three boxes share the same text-box
    // declaration.
    const auto edit = [&](const char* name, const char* label, int row) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        declare_text_box(e, "断组号码");
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(e, row, 1);
        return e;
    };
    Edit1 = edit("Edit1", "断组一", 0);
    Edit2 = edit("Edit2", "断组二", 1);
    Edit3 = edit("Edit3", "断组三", 2);
    v->addLayout(grid);
    auto* choice = new QHBoxLayout;
    rb_retain = new QRadioButton("保留", this);
    rb_retain->setObjectName("rb_retain");
    rb_delete = new QRadioButton("滤除", this);
    rb_delete->setObjectName("rb_delete");
    // Filtering is the choice in force until the user or the caller picks the other.
    rb_delete->setChecked(true);
    // The group is exclusive by default, so checking one button unchecks the other.
    auto* group = new QButtonGroup(this);
    group->addButton(rb_retain);
    group->addButton(rb_delete);
    cb_rc = new QCheckBox("容错", this);
    cb_rc->setObjectName("cb_rc");
    choice->addWidget(rb_retain);
    choice->addWidget(rb_delete);
    choice->addWidget(cb_rc);
    choice->addStretch();
    v->addLayout(choice);
    const ok_cancel_buttons row = ok_cancel_row(this);
    b_ok = row.ok;
    b_cancel = row.cancel;
    v->addLayout(row.row);
}

}  // namespace luvaro
