#include "platform/ui/typed_box.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QFocusEvent>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "platform/notifier.h"
#include "platform/typed_number.h"

namespace luvaro {

namespace {

constexpr const char* mark_property = "typed_box_mark";
constexpr const char* domain_property = "typed_box_domain";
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

// What a box holds now, to tell whether it changed since it was marked.
constexpr const char* marked_content_property = "typed_box_marked_content";
constexpr const char* watched_property = "typed_box_watched";

std::optional<QString> content_of(const QWidget* box) {
    if (const auto* e = qobject_cast<const QLineEdit*>(box)) return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(box)) return c->currentText();
    if (const auto* n = qobject_cast<const QAbstractSpinBox*>(box)) return n->text();
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(box)) return m->toPlainText();
    if (const auto* t = qobject_cast<const QTextEdit*>(box)) return t->toPlainText();
    return std::nullopt;
}

// The mark stands for what was refused: once the box holds something else,
// however it got there (typed, pasted, its arrows, a list), the mark goes. A
// window that checks as the text changes marks again with what it holds now.
void drop_mark_on_change(QWidget* box) {
    if (box->property(watched_property).toBool()) return;
    box->setProperty(watched_property, true);
    const auto changed = [box] {
        if (box_mark(box).isEmpty()) return;
        if (content_of(box) != std::optional<QString>(box->property(marked_content_property).toString()))
            mark_box(box, QString());
    };
    if (auto* e = qobject_cast<QLineEdit*>(box)) QObject::connect(e, &QLineEdit::textChanged, box, changed);
    if (auto* c = qobject_cast<QComboBox*>(box)) {
        QObject::connect(c, &QComboBox::editTextChanged, box, changed);
        QObject::connect(c, &QComboBox::currentIndexChanged, box, changed);
    }
    if (auto* n = qobject_cast<QSpinBox*>(box)) QObject::connect(n, &QSpinBox::textChanged, box, changed);
    if (auto* d = qobject_cast<QDoubleSpinBox*>(box)) QObject::connect(d, &QDoubleSpinBox::textChanged, box, changed);
    if (auto* m = qobject_cast<QPlainTextEdit*>(box)) QObject::connect(m, &QPlainTextEdit::textChanged, box, changed);
    if (auto* t = qobject_cast<QTextEdit*>(box)) QObject::connect(t, &QTextEdit::textChanged, box, changed);
}

// Enter in an editable combo box, read by its edit line once and handed no
// further. On a display the key comes to the combo box, which has the focus
// for its edit line; a key sent to the edit line itself comes back to the
// combo box after it, which would hand it to the edit line again.
class enter_keeper final : public QObject {
public:
    explicit enter_keeper(QComboBox* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return QObject::eventFilter(watched, event);
        QLineEdit* line = box_->lineEdit();
        if (watched == line) {
            line_had_it_ = true;
            return false;
        }
        if (!line_had_it_ && line != nullptr) QCoreApplication::sendEvent(line, event);
        line_had_it_ = false;
        event->accept();
        return true;
    }

private:
    QComboBox* box_;
    bool line_had_it_ = false;  // the edit line read the Enter now coming to the box
};

// Tells the text its spin box is about to drop, before the box drops it.
class kept_value_teller final : public QObject {
public:
    kept_value_teller(QSpinBox* box, const QString& caption) : QObject(box), box_(box), caption_(caption.toStdString()) {
        // a value taken, typed or by the arrows, takes the mark away; the
        // box going back to its value right after the telling is none
        connect(box, &QSpinBox::valueChanged, this, [this] {
            if (!told_) mark_box(box_, QString());
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::Wheel) told_ = false;
        bool leaving = false;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            leaving = key == Qt::Key_Return || key == Qt::Key_Enter;
        } else if (event->type() == QEvent::FocusOut) {
            // a window closing or losing the focus to another is no leaving of the box
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            leaving = why == Qt::MouseFocusReason || why == Qt::TabFocusReason || why == Qt::BacktabFocusReason;
        }
        if (!leaving || telling_) return QObject::eventFilter(watched, event);
        if (box_->hasAcceptableInput()) {
            mark_box(box_, QString());
            return QObject::eventFilter(watched, event);
        }
        const auto read = read_typed_number(caption_, box_->cleanText().toStdString(), box_->minimum(), box_->maximum());
        const std::string reason = (read ? whole_number_rule(caption_, box_->minimum(), box_->maximum()) + "。" : read.error()) +
                                   "仍用" + std::to_string(box_->value()) + "。";
        mark_box(box_, QString::fromStdString(reason));
        // the box goes back to the value it keeps: that is the refusal standing,
        // not a new value, so the mark stays until the player changes it
        QString kept = box_->locale().toString(box_->value());
        if (!box_->isGroupSeparatorShown()) kept.remove(box_->locale().groupSeparator());
        box_->setProperty(marked_content_property, box_->prefix() + kept + box_->suffix());
        // the message takes the focus away from the box: that is no second leaving
        telling_ = true;
        notify(reason);
        telling_ = false;
        told_ = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QSpinBox* box_;
    std::string caption_;
    bool telling_ = false;
    bool told_ = false;  // until the player's next key, click or wheel in the box
};

}  // namespace

void tell_kept_value(QSpinBox* box, const QString& caption) {
    if (box == nullptr) return;
    box->installEventFilter(new kept_value_teller(box, caption));
}

void keep_enter_in_box(QComboBox* box) {
    constexpr const char* kept = "typed_box_keeps_enter";
    if (box == nullptr || box->property(kept).toBool()) return;
    box->setProperty(kept, true);
    auto* keeper = new enter_keeper(box);
    box->installEventFilter(keeper);
    if (box->lineEdit() != nullptr) box->lineEdit()->installEventFilter(keeper);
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
    if (const std::optional<QString> now = content_of(box)) {
        box->setProperty(marked_content_property, *now);
        drop_mark_on_change(box);
    }
}

QString box_mark(const QWidget* box) {
    return box == nullptr ? QString() : box->property(mark_property).toString();
}

void declare_number_box(QWidget* box, std::int64_t lo, std::int64_t hi) {
    if (box == nullptr) return;
    if (auto* spin = qobject_cast<QSpinBox*>(box)) {
        const auto clamp = [](std::int64_t v) {
            return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max()));
        };
        spin->setRange(clamp(lo), clamp(hi));
    } else if (auto* real = qobject_cast<QDoubleSpinBox*>(box)) {
        // a fraction box keeps its decimals; the bounds are whole numbers
        real->setRange(static_cast<double>(lo), static_cast<double>(hi));
        box->setProperty(domain_property, QStringLiteral("数值 %1..%2").arg(lo).arg(hi));
        return;
    }
    box->setProperty(domain_property, QStringLiteral("整数 %1..%2").arg(lo).arg(hi));
}

void declare_text_box(QWidget* box, const QString& reader) {
    if (box != nullptr) box->setProperty(domain_property, reader);
}

QString box_domain(const QWidget* box) {
    return box == nullptr ? QString() : box->property(domain_property).toString();
}

}  // namespace luvaro
