/*
 * Shows ten text boxes for the rows of a chart and closes with OK only when field_row_refusal has
 * no objection to any of them. The confirm button runs that check over the whole set and calls
 * accept() itself. tyzsd_modify_dialog hands out one shared instance, so the boxes still hold
 * their former text at the next opening unless the caller fills them first.
 */
#include "analysis/ui/tf_tyzsd_modify.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "analysis/distribution_charts.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/typed_box.h"

namespace luvaro {

namespace {
// Used twice, as the caption in the form and as the row's name in a refusal, so one index must
// mean the same row in both.
const char* const row_labels[10] = {"第一行", "第二行", "第三行", "第四行", "第五行",
                                    "第六行", "第七行", "第八行", "第九行", "第十行"};
}  // namespace

Tf_tyzsd_modify::Tf_tyzsd_modify(QWidget* parent) : QDialog(parent) {
    setObjectName("f_tyzsd_modify");
    setWindowTitle("田野走势图修改");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < e_tyd.size(); ++i) {
        e_tyd[i] = new QLineEdit(this);
        e_tyd[i]->setObjectName(QString("e_tyd_%1").arg(i + 1));
        e_tyd[i]->setMinimumWidth(260);
        declare_text_box(e_tyd[i], "自定义走势图的一行");
        form->addRow(new QLabel(QString::fromUtf8(row_labels[i]) + "：", this), e_tyd[i]);
    }
    layout->addLayout(form);
    const ok_cancel_buttons buttons = ok_cancel_row(
        this, {.ok_name = "b_tyd_modify", .ok_caption = "确认修改", .ok_click = row_click::caller});
    b_tyd_modify = buttons.ok;
    b_cancel = buttons.cancel;
    layout->addLayout(buttons.row);
    connect(b_tyd_modify, &QPushButton::clicked, this, &Tf_tyzsd_modify::b_tyd_modifyClick);
}

void Tf_tyzsd_modify::b_tyd_modifyClick() {
    // every row is checked, so that each box at fault shows its mark; the first is told
    std::string first;
    QLineEdit* first_box = nullptr;
    for (std::size_t i = 0; i < e_tyd.size(); ++i) {
        const std::string why = field_row_refusal(row_labels[i], e_tyd[i]->text().toStdString());
        // Passing rows are handed an empty text, so that a mark from an earlier try does not
        // outlast its fault.
        mark_box(e_tyd[i], QString::fromStdString(why));
        if (!why.empty() && first_box == nullptr) {
            first = why;
            first_box = e_tyd[i];
        }
    }
    if (first_box != nullptr) {
        first_box->setFocus();
        notify(first);
        return;
    }
    accept();
}

Tf_tyzsd_modify& tyzsd_modify_dialog() {
    // QPointer turns null when the owner deletes the dialog, and the next call then builds a new
    // one instead of returning a dead reference.
    static QPointer<Tf_tyzsd_modify> dialog;
    if (dialog.isNull()) {
        dialog = new Tf_tyzsd_modify(dialog_owner());
        dialog->adjustSize();
        if (const QScreen* s = QGuiApplication::primaryScreen())
            dialog->move(s->availableGeometry().center() - dialog->rect().center());
    }
    return *dialog;
}

}  // namespace luvaro
