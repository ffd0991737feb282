#include "combination/ui/check_lists.h"

#include <QToolTip>

namespace luvaro {

QListWidget* check_list(const char* name, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    l->setFlow(QListView::TopToBottom);
    l->setWrapping(true);
    l->setResizeMode(QListView::Adjust);
    return l;
}

void tick_all(QListWidget* list, int mode) {
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* it = list->item(i);
        const bool on = mode == 1 || (mode == 2 && it->checkState() != Qt::Checked);
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

void show_line_position_hint(QListWidget* list, QPoint at) {
    const int line = list->indexAt(at).row();
    if (line < 0) {
        list->setToolTip({});
        QToolTip::hideText();
        return;
    }
    const QString tip = QString("当前行:%1 总行数:%2").arg(line + 1).arg(list->count());
    list->setToolTip(tip);
    QToolTip::showText(list->viewport()->mapToGlobal(at), tip, list);
}

}  // namespace luvaro
