/*
 * Turns a skin element's image into a strip Qt can draw and paints one frame of it at a time.
 * strip_of keys the image once; the draw functions then choose a frame by number through
 * strip::frame, whose clamping lets a caller pass a state number beyond what a short strip holds.
 * Each of them draws nothing for an empty strip or rectangle, so a missing picture needs no test
 * by the caller.
 */
#include "skin/ui/skin_strip.h"

namespace luvaro {

QColor skin_qcolour(skin_colour c) {
    c = plain_colour(c);
    return {colour_red(c), colour_green(c), colour_blue(c)};
}

// A skin strip with its key colour made transparent.
QImage keyed_image(const rgb_image& image) {
    if (image.empty()) return {};
    QImage out(image.width, image.height, QImage::Format_ARGB32_Premultiplied);
    const std::uint32_t key = pixel_of(skin_magenta);
    for (int y = 0; y < image.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t px = image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                                  static_cast<std::size_t>(x)];
            // The source's top byte is ignored: the pixel is compared and stored as opaque. A key
            // pixel becomes 0, which is fully transparent; at alpha 255 the premultiplied form
            // equals the plain one, so no scaling is needed.
            line[x] = (px | 0xFF000000u) == key ? 0u : (px | 0xFF000000u);
        }
    }
    return out;
}

strip strip_of(const TDataSkinObject& e, bool vertical) {
    return {keyed_image(e.image), std::max(1, e.frame_count), e.margins, vertical};
}

// Frame n of s as a nine-grid over r: the corners as they are, the edges and
// the middle stretched; hollow leaves the middle out.
void draw_nine(QPainter* p, const QRect& r, const strip& s, int n, bool hollow) {
    if (s.empty() || r.isEmpty()) return;
    const QRect src = s.frame(n);
    // Half the frame is the limit for each margin, so opposite margins cannot cross: margins of 4
    // and 4 in a frame 5 wide become 2 and 2, leaving a middle of 1.
    const int sl = std::min(s.margins.left, src.width() / 2), sr = std::min(s.margins.right, src.width() / 2);
    const int st = std::min(s.margins.top, src.height() / 2), sb = std::min(s.margins.bottom, src.height() / 2);
    // In a target narrower than its corners these are squeezed: with 4 and 4 over a width of 6,
    // each gets 3 and the empty middle is skipped below.
    const int dl = std::min(sl, r.width() / 2), dr = std::min(sr, r.width() / 2);
    const int dt = std::min(st, r.height() / 2), db = std::min(sb, r.height() / 2);
    const int sx[4] = {src.left(), src.left() + sl, src.left() + src.width() - sr, src.left() + src.width()};
    const int sy[4] = {src.top(), src.top() + st, src.top() + src.height() - sb, src.top() + src.height()};
    const int dx[4] = {r.left(), r.left() + dl, r.left() + r.width() - dr, r.left() + r.width()};
    const int dy[4] = {r.top(), r.top() + dt, r.top() + r.height() - db, r.top() + r.height()};
    const bool smooth = p->testRenderHint(QPainter::SmoothPixmapTransform);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);  // see draw_stretched
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (hollow && row == 1 && col == 1) continue;
            const QRect d(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
            const QRect sr2(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            if (d.isEmpty() || sr2.isEmpty()) continue;
            p->drawImage(d, s.image, sr2);
        }
    p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void draw_stretched(QPainter* p, const QRect& r, const strip& s, int n) {
    if (s.empty() || r.isEmpty()) return;
    // Skin pictures are drawn pixel for pixel: a smoothed stretch would
    // blur their edges into colours the picture does not have.
    const bool smooth = p->testRenderHint(QPainter::SmoothPixmapTransform);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(r, s.image, s.frame(n));
    p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void draw_centred(QPainter* p, const QRect& r, const strip& s, int n) {
    if (s.empty() || r.isEmpty()) return;
    const QRect src = s.frame(n);
    QRect d(0, 0, std::min(src.width(), r.width()), std::min(src.height(), r.height()));
    d.moveCenter(r.center());
    p->drawImage(d, s.image, src);
}

}  // namespace luvaro
