/*
 * Asks the user for one line of text through a single modal dialog that is kept and used again.
 * ask_text loads the request into the dialog, waits in exec, and hands the result code with the
 * typed line to text_entry_answer, which decides whether there is an answer.
 */
#include "combination/ui/tf_text.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "platform/ui/dialog_owner.h"

namespace luvaro {

Tf_text::Tf_text(QWidget* parent) : QDialog(parent) {
    setObjectName("f_text");
    l_text = new QLabel("文本内容", this);
    l_text->setObjectName("l_text");
    e_text = new QLineEdit(this);
    e_text->setObjectName("e_text");
    const ok_cancel_buttons buttons = ok_cancel_row(this, {.ok_click = row_click::modal_result,
                                                           .cancel_click = row_click::modal_result});
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;
    auto* l = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(l_text);
    row->addWidget(e_text, 1);
    l->addLayout(row);
    l->addLayout(buttons.row);
    resize(360, 90);
}

void Tf_text::show_request(const text_entry_request& r) {
    // state_ lives as long as the dialog, so an OK caption from an earlier request stays when this
    // one gives none.
    apply_text_request(state_, r);
    setWindowTitle(QString::fromStdString(state_.caption));
    l_text->setText(QString::fromStdString(state_.label));
    e_text->setText(QString::fromStdString(state_.text));
    b_ok->setText(QString::fromStdString(state_.ok_caption));
}

void Tf_text::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    e_text->setFocus();
}

Tf_text& text_dialog() {
    // The dialog belongs to its owner window; when that is destroyed the QPointer turns null and
    // the next call builds a new dialog.
    static QPointer<Tf_text> d;
    if (d.isNull()) d = new Tf_text(dialog_owner());
    return *d;
}

std::optional<std::string> ask_text(const text_entry_request& r) {
    Tf_text& d = text_dialog();
    d.show_request(r);
    const int result = d.exec();
    return text_entry_answer(result, d.e_text->text().toStdString());
}

}  // namespace luvaro
