/*
 * Builds a dialog with three labelled text boxes and an OK/cancel row, and lets its caller decide,
 * through the take callback, whether the typed values are accepted. The constructor registers the
 * dialog in the shared pointer f_xgzh and the destructor withdraws it; modify_dialog works from
 * that same pointer.
 */
#include "data/ui/tf_xgzh.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "data/data_globals.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

Tf_xgzh* f_xgzh = nullptr;

Tf_xgzh::Tf_xgzh(QWidget* parent) : QDialog(parent) {
    setObjectName("f_xgzh");
    setWindowTitle("修改组号");
    auto* grid = new QGridLayout(this);
    l_qs = new QLabel("期数", this);
    l_zh = new QLabel("开奖号", this);
    l_spec = new QLabel("蓝号", this);
    e_qs = new QLineEdit(this);
    e_zh = new QLineEdit(this);
    e_spec = new QLineEdit(this);
    e_qs->setObjectName("e_qs");
    e_zh->setObjectName("e_zh");
    e_spec->setObjectName("e_spec");
    l_zh->setObjectName("l_zh");
    declare_text_box(e_qs, "期号");
    declare_text_box(e_zh, "开奖号码");
    declare_text_box(e_spec, "特别号码");
    grid->addWidget(l_qs, 0, 0);
    grid->addWidget(e_qs, 0, 1);
    grid->addWidget(l_zh, 1, 0);
    grid->addWidget(e_zh, 1, 1);
    grid->addWidget(l_spec, 2, 0);
    grid->addWidget(e_spec, 2, 1);
    const ok_cancel_buttons buttons =
        ok_cancel_row(this, {.ok_click = row_click::caller, .ok_default = true, .auto_default = true});
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;
    grid->addLayout(buttons.row, 3, 0, 1, 2);
    connect(b_ok, &QPushButton::clicked, this, &Tf_xgzh::b_okClick);
    f_xgzh = this;
}

// A refusal with an empty message means acceptance, so without take the default one leads straight
// to accept(). The loop runs on both outcomes, so the boxes not refused get an empty text in place
// of an earlier complaint.
void Tf_xgzh::b_okClick() {
    const refusal r = take ? take() : refusal{};
    for (QLineEdit* e : {e_qs, e_zh, e_spec}) mark_box(e, e == r.box ? QString::fromStdString(r.message) : QString());
    if (!r.message.empty()) {
        if (r.box != nullptr) r.box->setFocus();
        notify(r.message);
        return;
    }
    accept();
}

Tf_xgzh::~Tf_xgzh() {
    // Another instance may have registered itself since, and its pointer must survive.
    if (f_xgzh == this) f_xgzh = nullptr;
}

void Tf_xgzh::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    for (QLineEdit* e : {e_qs, e_zh, e_spec}) {
        // A box the caller has hidden is passed over.
        if (e->isVisibleTo(this)) {
            e->setFocus();
            break;
        }
    }
}

Tf_xgzh& modify_dialog() { return first_use_dialog(f_xgzh); }

}  // namespace luvaro
