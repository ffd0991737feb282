#include "platform/ui/dialog_owner.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "platform/window_placement.h"

namespace luvaro {

QWidget* dialog_owner() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("f_main")) return w;
    return nullptr;
}

void own_dialog(QWidget* dialog, QWidget* owner) {
    if (dialog == nullptr || owner == nullptr || dialog->isVisible()) return;
    owner = owner->window();
    if (dialog->parentWidget() == owner || owner == dialog) return;
    dialog->setParent(owner, dialog->windowFlags());
}

namespace {

screen_rect to_rect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Places each dialog as it shows: the show event comes before the window is
// mapped and before the dialog's own placement, which a position set here
// turns off. A dialog that sizes itself while it shows (a message box) is
// placed again for its final size.
class dialog_placement final : public QObject {
public:
    using QObject::QObject;
    static constexpr const char* sized_property = "luvaro_sized_to_content";
    bool eventFilter(QObject* o, QEvent* e) override {
        // Every event of the program passes here: the two kinds that matter are told apart first.
        if ((e->type() != QEvent::Show && e->type() != QEvent::Resize) || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (w->windowType() != Qt::Dialog && w->windowType() != Qt::Sheet) return false;
        if (e->type() == QEvent::Show && !e->spontaneous()) {
            showing_ = w;
            // Qt opens a dialog the program did not size at two thirds of the
            // screen at most, its content then scrolling while the screen has
            // room: the first time, it gets the size its content wants
            // (place() bounds it to the free area).
            if (!w->property(sized_property).toBool()) {
                w->setProperty(sized_property, true);
                QSize wanted = w->size().expandedTo(w->sizeHint());
                // room for a frame, the desktop's or a skin's, around it
                if (const QScreen* s = w->screen())
                    wanted = wanted.boundedTo(s->availableGeometry().size() - QSize(16, 40)).expandedTo(w->size());
                w->resize(wanted);
            }
            place(w);
            // the show ends before the next event round
            QTimer::singleShot(0, this, [this] { showing_ = nullptr; });
        } else if (e->type() == QEvent::Resize && w == showing_) {
            place(w);
        }
        return false;
    }

private:
    static void place(QWidget* w) {
        QWidget* owner = w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr;
        if (owner != nullptr && (!owner->isVisible() || owner->isMinimized())) owner = nullptr;
        const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen == nullptr) return;
        QRect area = screen->availableGeometry();
        // the desktop's caption and borders (as the owner wears them) stay
        // inside the area too
        if (owner != nullptr && !(w->windowFlags() & Qt::FramelessWindowHint) &&
            !(owner->windowFlags() & Qt::FramelessWindowHint)) {
            const QRect f = owner->frameGeometry(), g = owner->geometry();
            area.adjust(g.left() - f.left(), g.top() - f.top(), -(f.right() - g.right()), -(f.bottom() - g.bottom()));
        }
        // A dialog larger than the area shrinks to it, as far as its least
        // size lets it: what it holds then scrolls or packs closer.
        const QSize size = w->size().boundedTo(area.size()).expandedTo(w->minimumSize());
        const screen_rect owner_rect = owner != nullptr ? to_rect(owner->geometry()) : screen_rect{};
        const screen_rect r = centre_on_owner(owner_rect, size.width(), size.height(), to_rect(area));
        // the client area where it belongs (move() would place the frame)
        w->setGeometry(r.x, r.y, size.width(), size.height());
    }
    QPointer<QWidget> showing_;
};

}  // namespace

void install_dialog_placement() {
    static QPointer<dialog_placement> installed;
    if (installed != nullptr || QCoreApplication::instance() == nullptr) return;
    installed = new dialog_placement(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

QPushButton* command_button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

ok_cancel_buttons ok_cancel_row(QDialog* dialog, const ok_cancel_options& options) {
    ok_cancel_buttons r{};
    r.ok = command_button(dialog, options.ok_name, options.ok_caption);
    r.cancel = command_button(dialog, options.cancel_name, options.cancel_caption);
    for (QPushButton* b : {r.ok, r.cancel}) b->setAutoDefault(options.auto_default);
    if (options.ok_default) r.ok->setDefault(true);
    r.row = new QHBoxLayout;
    r.row->addStretch();
    r.row->addWidget(r.ok);
    r.row->addWidget(r.cancel);
    auto wire = [dialog](QPushButton* b, row_click click, void (QDialog::*standard)(), int result) {
        if (click == row_click::standard)
            QObject::connect(b, &QPushButton::clicked, dialog, standard);
        else if (click == row_click::modal_result)
            QObject::connect(b, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
    };
    wire(r.ok, options.ok_click, &QDialog::accept, 1);
    wire(r.cancel, options.cancel_click, &QDialog::reject, 2);
    return r;
}

std::optional<std::string> ask_file_name(QWidget* parent, const char* title, const char* filter, file_pick pick) {
    QFileDialog dialog(parent, QString::fromUtf8(title), QDir::currentPath(), QString::fromUtf8(filter));
    if (pick == file_pick::save)
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    else
        dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace luvaro
