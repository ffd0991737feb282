/*
 * Lets the user type a value range and shows as text how it splits into zones. run fills the edits
 * and blocks until the dialog closes; showing it applies the range once, and the button, both zone
 * choices and the count list all lead to the same apply. apply either takes both bounds and writes
 * the zone text, or writes a refusal and leaves the applied range alone. Closing does not apply,
 * so bounds typed but not applied are dropped.
 */
#include "analysis/ui/tf_fqfw.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "analysis/occurrence_statistics.h"
#include "analysis/value_column.h"
#include "platform/ui/dialog_owner.h"
#include "platform/typed_number.h"
#include "platform/typed_range.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

Tf_fqfw::Tf_fqfw(QWidget* parent) : QDialog(parent) {
    setWindowTitle("取值范围及分区");
    setObjectName("Tf_fqfw");
    auto* layout = new QVBoxLayout(this);
    auto* range = new QHBoxLayout;
    me_zbqzfrom = new QLineEdit(this);
    me_zbqzto = new QLineEdit(this);
    for (QLineEdit* e : {me_zbqzfrom, me_zbqzto}) {
        e->setMaximumWidth(80);
        declare_number_box(e, INT32_MIN, INT32_MAX);  // typed_bound
    }
    me_zbqzfrom->setObjectName("me_zbqzfrom");
    me_zbqzto->setObjectName("me_zbqzto");
    b_apply = command_button(this, "b_apply", "应用");
    range->addWidget(me_zbqzfrom);
    range->addWidget(new QLabel("<=指标取值范围<=", this));
    range->addWidget(me_zbqzto);
    range->addWidget(b_apply);
    range->addStretch(1);
    layout->addLayout(range);
    auto* zones = new QHBoxLayout;
    rb_regu_fq = new QRadioButton("显示常用分区", this);
    rb_regu_fq->setObjectName("rb_regu_fq");
    rb_zd_fq = new QRadioButton("显示指定分区", this);
    rb_zd_fq->setObjectName("rb_zd_fq");
    rb_regu_fq->setChecked(true);
    cb_zd_fq = new QComboBox(this);
    cb_zd_fq->setObjectName("cb_zd_fq");
    QStringList counts;
    // The item texts are read back as numbers in apply, so they have to stay plain digits.
    for (int z = 2; z <= 1000; ++z) counts.push_back(QString::number(z));
    cb_zd_fq->addItems(counts);
    cb_zd_fq->setCurrentText("20");
    zones->addWidget(rb_regu_fq);
    zones->addWidget(rb_zd_fq);
    zones->addWidget(cb_zd_fq);
    zones->addStretch(1);
    layout->addLayout(zones);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setMinimumSize(760, 320);
    layout->addWidget(Memo1, 1);
    b_close = command_button(this, "b_close", "关闭");
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(b_close);
    layout->addLayout(bottom);

    connect(b_apply, &QPushButton::clicked, this, &Tf_fqfw::apply);
    connect(rb_regu_fq, &QRadioButton::clicked, this, &Tf_fqfw::apply);
    connect(rb_zd_fq, &QRadioButton::clicked, this, &Tf_fqfw::apply);
    // activated reports only a choice made by the user, so setting the count from code does not
    // run apply.
    connect(cb_zd_fq, &QComboBox::activated, this, &Tf_fqfw::apply);
    connect(b_close, &QPushButton::clicked, this, &QDialog::accept);
}

void Tf_fqfw::run(std::int32_t from, std::int32_t to) {
    me_zbqzfrom->setText(QString::number(from));
    me_zbqzto->setText(QString::number(to));
    // Taken as applied at once, so the caller gets its own range back if no other valid one is
    // applied before closing.
    applied_from = from;
    applied_to = to;
    exec();
}

void Tf_fqfw::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each opening returns to the usual zones. setChecked does not emit clicked, so apply has to
    // be called explicitly.
    rb_regu_fq->setChecked(true);
    apply();
}

void Tf_fqfw::apply() {
    // each bound read whole, a refusal naming its box and quoting the text, the box marked
    const auto bound = [](QLineEdit* box, std::string_view name) -> std::expected<std::int32_t, std::string> {
        const auto v = read_typed_number(name, box->text().toStdString(), INT32_MIN, INT32_MAX);
        mark_box(box, v ? QString() : QString::fromStdString(v.error()));
        return v;
    };
    // Both bounds are read before either is judged, so two bad boxes are both marked in one pass,
    // though the text tells only the fault of the first.
    const auto from = bound(me_zbqzfrom, range_from_box);
    const auto to = bound(me_zbqzto, range_to_box);
    std::optional<std::string> fault = !from ? from.error() : !to ? to.error() : std::optional<std::string>();
    // The bounds are dereferenced only here and below, where the absence of a fault proves that
    // both were read.
    if (!fault) fault = empty_range_refusal(range_from_box, *from, range_to_box, *to);
    if (fault) {
        // When both bounds read, the fault lies in their order, as with 9 and 3, and the upper box
        // gets the mark. A bound that did not read was already marked by the lambda.
        if (from && to) mark_box(me_zbqzto, QString::fromStdString(*fault));
        Memo1->setPlainText("取值范围无效：" + QString::fromStdString(*fault));
        return;
    }
    // Stored only after every check has passed, so the two always change together.
    applied_from = *from;
    applied_to = *to;
    // The count is passed on only while the second choice is checked; otherwise 0 goes in its
    // place.
    const std::int32_t only = rb_zd_fq->isChecked() ? cb_zd_fq->currentText().toInt() : 0;
    Memo1->setPlainText(QString::fromStdString(zone_dialog_text(*from, *to, only)));
    Memo1->moveCursor(QTextCursor::Start);
}

}  // namespace luvaro
