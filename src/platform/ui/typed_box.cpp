#include "platform/ui/typed_box.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace luvaro {

namespace {

constexpr const char* mark_property = "typed_box_mark";
// A widget's palette before the mark, kept only when it had one of its own;
// otherwise it goes back to the one it inherits, so that a later skin's
// colours still reach it.
constexpr const char* palette_property = "typed_box_palette";

// Red text on a pale red field: an empty box has no text to turn red, so the
// field itself shows the mark.
const QColor mark_text(220, 0, 0);
const QColor mark_field(255, 214, 214);

QWidget* text_part(QWidget* box) {
    if (auto* combo = qobject_cast<QComboBox*>(box); combo != nullptr && combo->lineEdit() != nullptr)
        return combo->lineEdit();
    return box;
}

void paint_marked(QWidget* w) {
    w->setProperty(palette_property, w->testAttribute(Qt::WA_SetPalette) ? QVariant::fromValue(w->palette()) : QVariant());
    QPalette p = w->palette();
    p.setColor(QPalette::Text, mark_text);
    p.setColor(QPalette::Base, mark_field);
    w->setPalette(p);
}

void paint_unmarked(QWidget* w) {
    const QVariant own = w->property(palette_property);
    w->setPalette(own.isValid() ? own.value<QPalette>() : QPalette());
    w->setProperty(palette_property, QVariant());
}

// Eats the Enter its combo box would hand on after the edit line had it.
class enter_keeper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void keep_enter_in_box(QComboBox* box) {
    constexpr const char* kept = "typed_box_keeps_enter";
    if (box == nullptr || box->property(kept).toBool()) return;
    box->setProperty(kept, true);
    box->installEventFilter(new enter_keeper(box));
}

void mark_box(QWidget* box, const QString& reason) {
    if (box == nullptr) return;
    QWidget* text = text_part(box);
    const bool marked = !box_mark(box).isEmpty();
    if (reason.isEmpty()) {
        if (!marked) return;
        paint_unmarked(text);
        if (text != box) paint_unmarked(box);
        box->setToolTip(QString());
        box->setProperty(mark_property, QVariant());
        return;
    }
    if (!marked) {
        // an editable combo box draws its field itself, around its edit line
        if (text != box) paint_marked(box);
        paint_marked(text);
    }
    box->setToolTip(reason);
    box->setProperty(mark_property, reason);
}

QString box_mark(const QWidget* box) {
    return box == nullptr ? QString() : box->property(mark_property).toString();
}

}  // namespace luvaro
