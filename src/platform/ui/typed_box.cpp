#include "platform/ui/typed_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace luvaro {

namespace {

constexpr const char* mark_property = "typed_box_mark";
// The text's palette before the mark, kept only when the box had one of its
// own; otherwise it goes back to the one it inherits, so that a later skin's
// colours still reach it.
constexpr const char* palette_property = "typed_box_palette";

QWidget* text_part(QWidget* box) {
    if (auto* combo = qobject_cast<QComboBox*>(box); combo != nullptr && combo->lineEdit() != nullptr)
        return combo->lineEdit();
    return box;
}

}  // namespace

void mark_box(QWidget* box, const QString& reason) {
    if (box == nullptr) return;
    QWidget* text = text_part(box);
    const bool marked = !box_mark(box).isEmpty();
    if (reason.isEmpty()) {
        if (!marked) return;
        const QVariant own = text->property(palette_property);
        text->setPalette(own.isValid() ? own.value<QPalette>() : QPalette());
        text->setProperty(palette_property, QVariant());
        box->setToolTip(QString());
        box->setProperty(mark_property, QVariant());
        return;
    }
    if (!marked) {
        text->setProperty(palette_property,
                          text->testAttribute(Qt::WA_SetPalette) ? QVariant::fromValue(text->palette()) : QVariant());
        QPalette p = text->palette();
        p.setColor(QPalette::Text, QColor(220, 0, 0));
        text->setPalette(p);
    }
    box->setToolTip(reason);
    box->setProperty(mark_property, reason);
}

QString box_mark(const QWidget* box) {
    return box == nullptr ? QString() : box->property(mark_property).toString();
}

}  // namespace luvaro
