#pragma once
// The picture of a hand-drawn page of the indicator analysis view: an image of
// the widget's size that the page paints through a canvas, with the dotted
// crosshair that follows the mouse drawn over it by inverting pixels, so that
// drawing the same lines again takes it away.
#include <QImage>
#include <QWidget>
#include <functional>

#include "analysis/picture_machinery.h"
#include "controls/canvas.h"

namespace luvaro {

// Inverts every other pixel of the line (a dotted line) inside image.
void invert_dotted_line(QImage& image, const xor_line& line);

class crosshair_picture final : public QWidget {
    Q_OBJECT
public:
    // cross is the view's crosshair, shared by all its pictures.
    crosshair_picture(picture_crosshair& cross, QWidget* parent);

    const QImage& image() const { return image_; }
    // Sizes the image to the widget, clears it to white, lets paint draw on it
    // and shows it; the old crosshair went with the old picture.
    void paint_with(const std::function<void(canvas&)>& paint);
    // The mouse moved to x, y of the picture.
    void move_crosshair(std::int32_t x, std::int32_t y);

signals:
    // The widget got a new size: the page paints again.
    void resized();
    void right_clicked(QPoint global);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    picture_crosshair& cross_;
    QImage image_;
};

}  // namespace luvaro
