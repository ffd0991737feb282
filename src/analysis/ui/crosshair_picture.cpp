/*
 * Keeps a page's drawing in an image and lays the crosshair on it by flipping pixels. paint_with()
 * renews the image and makes the shared cross_ forget its lines, which vanished with the old
 * pixels; move_crosshair() inverts the lines that cross_.move_to() returns. paintEvent() just
 * copies the image.
 */
#include "analysis/ui/crosshair_picture.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "controls/ui/qt_canvas.h"

namespace luvaro {

void invert_dotted_line(QImage& image, const xor_line& line) {
    const std::int32_t along = line.vertical ? image.height() : image.width();
    const std::int32_t across = line.vertical ? image.width() : image.height();
    if (line.at < 0 || line.at >= across) return;
    // Clipping does not shift the dots, as they sit on even positions of the image: a from of 5
    // starts at 6, a from of 4 at 4.
    const std::int32_t from = std::max(line.from, 0);
    const std::int32_t to = std::min(line.to, along);
    // dots at even positions along the line, so a second pass hits the same
    // pixels and restores them
    for (std::int32_t p = from + (from & 1); p < to; p += 2) {
        const int x = line.vertical ? line.at : p;
        const int y = line.vertical ? p : line.at;
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Flips the colour and keeps alpha full: 0xFF102030 becomes 0xFFEFDFCF, and a second pass
        // brings it back.
        row[x] = (row[x] ^ 0x00FFFFFFu) | 0xFF000000u;
    }
}

crosshair_picture::crosshair_picture(picture_crosshair& cross, QWidget* parent) : QWidget(parent), cross_(cross) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void crosshair_picture::paint_with(const std::function<void(canvas&)>& paint) {
    if (image_.size() != size()) image_ = QImage(size(), QImage::Format_RGB32);
    image_.fill(Qt::white);
    {
        qt_canvas c(image_);
        paint(c);
        keep_axis_labels(this, c);
        keep_painted_grids(this, c);
    }
    cross_.forget();
    update();
}

void crosshair_picture::move_crosshair(std::int32_t x, std::int32_t y) {
    if (image_.isNull()) return;
    for (const xor_line& l : cross_.move_to(x, y, image_.width(), image_.height())) invert_dotted_line(image_, l);
    update();
}

void crosshair_picture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // WA_OpaquePaintEvent stops Qt from clearing the widget, so white has to cover what a smaller
    // image leaves free.
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, image_);
}

void crosshair_picture::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    move_crosshair(at.x(), at.y());
    QWidget::mouseMoveEvent(e);
}

void crosshair_picture::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) emit right_clicked(e->globalPosition().toPoint());
    QWidget::mousePressEvent(e);
}

void crosshair_picture::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    emit resized();
}

}  // namespace luvaro
