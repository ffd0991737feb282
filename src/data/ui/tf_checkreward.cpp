#include "data/ui/tf_checkreward.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QStringList>

#include "data/data_globals.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/number_box.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

Tf_checkreward* f_checkreward = nullptr;

namespace {

QString joined_fields(const draw_record& r, int first, int count) {
    QStringList parts;
    for (int i = first; i < first + count && i < draw_field_count; ++i)
        parts << QStringLiteral("%1").arg(r.fields[static_cast<std::size_t>(i)], 2, 10, QLatin1Char('0'));
    return parts.join('-');
}

}  // namespace

Tf_checkreward::Tf_checkreward(QWidget* parent) : QDialog(parent) {
    setObjectName("f_checkreward");
    setWindowTitle("对奖");
    auto* grid = new QGridLayout(this);
    me_qs = new QLineEdit(this);
    e_zh = new QLineEdit(this);
    e_spec = new QLineEdit(this);
    me_qs->setObjectName("me_qs");
    e_zh->setObjectName("e_zh");
    e_spec->setObjectName("e_spec");
    declare_text_box(me_qs, "期号", "对奖期数");
    declare_text_box(e_zh, "开奖号码", "红号");
    declare_text_box(e_spec, "特别号码", "蓝号");
    grid->addWidget(new QLabel("对奖期数", this), 0, 0);
    grid->addWidget(me_qs, 0, 1);
    grid->addWidget(new QLabel("红号:", this), 1, 0);
    grid->addWidget(e_zh, 1, 1);
    grid->addWidget(new QLabel("蓝号:", this), 2, 0);
    grid->addWidget(e_spec, 2, 1);
    const ok_cancel_buttons buttons = ok_cancel_row(this, {.ok_click = row_click::caller, .auto_default = true});
    b_ok = buttons.ok;
    connect(b_ok, &QPushButton::clicked, this, &Tf_checkreward::accept);
    b_cancel = buttons.cancel;
    grid->addLayout(buttons.row, 3, 0, 1, 2);
    connect(me_qs, &QLineEdit::textChanged, this, &Tf_checkreward::me_qsChange);
    f_checkreward = this;
}

Tf_checkreward::~Tf_checkreward() {
    if (f_checkreward == this) f_checkreward = nullptr;
}

void Tf_checkreward::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    me_qs->clear();
    e_zh->clear();
    e_spec->clear();
    for (QLineEdit* e : {me_qs, e_zh, e_spec}) mark_box(e, {});
    me_qs->setFocus();
}

void Tf_checkreward::me_qsChange() {
    // An issue is looked up once it has its seven digits; a whole text that
    // is no issue of the history is marked (nothing pops up while typing) and
    // leaves the numbers as they were.
    const QString text = me_qs->text().trimmed();
    if (text.size() <= 6) {
        mark_box(me_qs, {});
        return;
    }
    bool ok = false;
    const std::int32_t issue = text.toInt(&ok);
    // Exact lookup, record by record: the working history need not be sorted
    // by issue, and the current period stays where it is.
    for (std::int32_t r = 1; ok && r <= working_draw_data.RecordCount(); ++r) {
        const draw_record& rec = working_draw_data.Record(r);
        if (rec.fields[0] != issue) continue;
        mark_box(me_qs, {});
        e_zh->setText(joined_fields(rec, 1, position_count));
        e_spec->setText(joined_fields(rec, position_count + 1, extra_count));
        return;
    }
    mark_box(me_qs, QStringLiteral("对奖期数“%1”不在开奖数据中").arg(text));
}

void Tf_checkreward::accept() {
    if (accept_check && !accept_check()) return;
    QDialog::accept();
}

Tf_checkreward& prize_check_dialog() { return first_use_dialog(f_checkreward); }

}  // namespace luvaro
