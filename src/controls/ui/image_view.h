#pragma once
// The image control the grids and charts are painted on: a widget that keeps
// an image of its own size, lets its owner paint it through a canvas and shows
// it; a click is reported in the image's coordinates for the grid's hit test.
#include <QImage>
#include <QWidget>
#include <functional>

#include "controls/canvas.h"

namespace luvaro {

class image_view final : public QWidget {
    Q_OBJECT
public:
    explicit image_view(QWidget* parent = nullptr);

    const QImage& image() const { return image_; }
    // Clears the image to white at the widget's size, lets paint draw on it
    // and shows the result.
    void paint_with(const std::function<void(canvas&)>& paint);

signals:
    void mouse_pressed(point_i at, Qt::MouseButton button);
    // The widget took a new size: an owner that paints to fit repaints now
    // (a page laid out while hidden learns its size only here).
    void resized();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QImage image_;
};

}  // namespace luvaro
