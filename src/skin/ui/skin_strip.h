#pragma once
// Skin strips on a Qt painter: an element's image with its key colour made
// transparent, drawn frame by frame as a nine-grid, stretched or centred.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>

#include "skin/skin_source.h"

namespace luvaro {

// A skin colour as Qt draws it, a system colour taken at its current value.
QColor skin_qcolour(skin_colour c);

QImage keyed_image(const rgb_image& image);

// One element: its keyed strip, frame count and margins.
struct strip {
    QImage image;
    int count = 1;
    skin_margins margins;
    bool vertical = false;  // frames one below the other
    bool empty() const { return image.isNull(); }
    // The source rectangle of frame n (1-based, clamped to the strip).
    QRect frame(int n) const {
        const int c = std::max(1, count);
        n = std::clamp(n, 1, c);
        if (vertical) {
            const int h = image.height() / c;
            return {0, (n - 1) * h, image.width(), h};
        }
        const int w = image.width() / c;
        return {(n - 1) * w, 0, w, image.height()};
    }
};

strip strip_of(const TDataSkinObject& e, bool vertical = false);
// Frame n of s as a nine-grid over r: the corners as they are, the edges and
// the middle stretched; hollow leaves the middle out.
void draw_nine(QPainter* p, const QRect& r, const strip& s, int n, bool hollow = false);
void draw_stretched(QPainter* p, const QRect& r, const strip& s, int n);
void draw_centred(QPainter* p, const QRect& r, const strip& s, int n);

}  // namespace luvaro
