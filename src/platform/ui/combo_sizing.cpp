#include "platform/ui/combo_sizing.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace luvaro {

namespace {

// Gives the box back its sizing by contents just before it first shows, so
// that its own show handling measures the items once, as it would have.
class size_on_first_show final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* box = static_cast<QComboBox*>(watched);
            box->removeEventFilter(this);
            box->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
            // The box keeps its minimum size until told that its style
            // changed: the one by its minimum contents length goes too.
            QEvent style_changed(QEvent::StyleChange);
            QCoreApplication::sendEvent(box, &style_changed);
            deleteLater();
        }
        return false;
    }
};

}  // namespace

void size_by_contents_when_shown(QComboBox* box) {
    if (box == nullptr || box->isVisible() || box->sizeAdjustPolicy() != QComboBox::AdjustToContentsOnFirstShow) return;
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->installEventFilter(new size_on_first_show(box));
}

void size_long_combos_when_shown(QWidget* root) {
    if (root == nullptr) return;
    for (QComboBox* box : root->findChildren<QComboBox*>())
        if (box->count() >= long_combo_items) size_by_contents_when_shown(box);
}

}  // namespace luvaro
