/*
 * Recomputes a tab page when a change message it handles arrives or when it is shown. Both paths
 * end in the virtual refresh_active_page, so a derived window overrides that one method. A message
 * that comes while the page is hidden is dropped, and the refresh on the next show makes up for
 * it.
 */
#include "platform/ui/module_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/step_point.h"
#include "platform/ui/combo_sizing.h"

namespace luvaro {

QString not_available_text(const QString& title) {
    return QStringLiteral("“%1”页面的内容尚未完成，暂时不能使用。").arg(title);
}

module_window::module_window(const QString& title, std::initializer_list<change_message> handled, QWidget* parent)
    : QWidget(parent) {
    for (change_message m : handled) handled_[m] = 0;
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    notice_ = new QLabel(not_available_text(title), this);
    notice_->setObjectName("l_not_available");
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    layout->addWidget(notice_);
}

module_window::~module_window() {
    if (slot_) change_broadcast.detach(*slot_, this);
}

void module_window::attach_to(receiver_slot slot) {
    // Leaves the old slot first, so a second call moves the window instead of listing it twice.
    if (slot_) change_broadcast.detach(*slot_, this);
    slot_ = slot;
    change_broadcast.attach(slot, this);
}

bool module_window::handles(change_message message) const { return handled_.contains(message); }

int module_window::acted(change_message message) const {
    const auto it = handled_.find(message);
    return it == handled_.end() ? 0 : it->second;
}

void module_window::receive(change_message message) {
    const auto it = handled_.find(message);
    if (it == handled_.end() || !isVisible()) return;
    ++it->second;
    refresh_active_page();
}

void module_window::refresh_active_page() { ++refreshes_; }

void module_window::settle_built_pages() {
    size_long_combos_when_shown(this);
    // A null receiver delivers the pending layout requests of every widget, not just this
    // window's; the fixed count bounds the work.
    if (isVisible())
        for (int pass = 0; pass < 8; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void module_window::build_with_points(const std::function<void()>& build) {
    const bool before = points_on_;
    points_on_ = true;
    struct restore {
        bool& flag;
        bool value;
        ~restore() { flag = value; }
    } const at_end{points_on_, before};
    // If build throws, at_end still puts the flag back; a nested call restores true, so the outer
    // build keeps its points.
    build();
}

void module_window::page_built() const {
    if (points_on_) step_point();
}

void module_window::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) refresh_active_page();
}

}  // namespace luvaro
