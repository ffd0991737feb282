/*
 * Keeps the owner's drawing in an image and copies it to the screen, so a paint event never calls
 * the owner. A resize only emits a signal; the image keeps its old size until paint_with runs
 * again.
 */
#include "controls/ui/image_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/ui/qt_canvas.h"

namespace luvaro {

image_view::image_view(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void image_view::paint_with(const std::function<void(canvas&)>& paint) {
    if (image_.size() != size()) image_ = QImage(size(), QImage::Format_RGB32);
    image_.fill(Qt::white);
    {
        // The canvas ends with this block, before the image is shown.
        qt_canvas c(image_);
        paint(c);
        keep_axis_labels(this, c);
        keep_painted_grids(this, c);
    }
    update();
}

void image_view::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Covers whatever an image of an older, smaller size does not reach; the opaque attribute
    // means Qt clears nothing beforehand.
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, image_);
}

void image_view::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    emit mouse_pressed({at.x(), at.y()}, e->button());
    QWidget::mousePressEvent(e);
}

void image_view::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    emit resized();
}

}  // namespace luvaro
