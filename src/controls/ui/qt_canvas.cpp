/*
 * Draws charts into a 32-bit image by two routes: shapes are written straight into the pixel
 * memory through view_, text goes through a QPainter that is opened at the first text and kept
 * open. Fonts, measured sizes and laid-out texts are cached for the font state last used, and
 * metrics is the one place that notices a change of font and drops what depends on it. Callers
 * take the picture through image, which closes the painter first. Two further functions copy a
 * canvas's notes on its axis labels and grids into widget properties.
 */
#include "controls/ui/qt_canvas.h"

#include <QString>
#include <cmath>

#include <QRect>
#include <QVariant>
#include <QWidget>

namespace luvaro {

// The whole list is replaced each time, so a canvas without labels leaves an empty list rather
// than the boxes of the previous painting.
void keep_axis_labels(QWidget* w, const canvas& c) {
    QVariantList boxes;
    for (const rect_i& r : c.axis_label_boxes) boxes << QRect(r.left, r.top, r.width(), r.height());
    w->setProperty(axis_labels_property, boxes);
}

void keep_painted_grids(QWidget* w, const canvas& c) {
    QVariantList grids;
    for (const canvas::grid_note& g : c.painted_grids) {
        QVariantList columns;
        // The outer QVariant keeps each column as one nested entry; streaming the bare list would
        // append its three values to columns one by one.
        for (const canvas::grid_column_note& k : g.columns) columns << QVariant(QVariantList{k.left, k.right, k.widest_text});
        grids << QVariantMap{{"client", QRect(g.client.left, g.client.top, g.client.width(), g.client.height())},
                             {"right", g.right},
                             {"widened", g.widened},
                             {"columns", columns}};
    }
    w->setProperty(painted_grids_property, grids);
}

QColor qcolour(colour_t c) { return QColor(red_of(c), green_of(c), blue_of(c)); }
colour_t colour_of(const QColor& c) {
    return rgb(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue()));
}

// Negative sizes become 0, which gives a null image that bind and draw_text both handle.
qt_canvas::qt_canvas(std::int32_t w, std::int32_t h)
    : own_(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32), image_(&own_) {
    own_.fill(Qt::white);
    bind();
}

// A conversion replaces the caller's own image, so the caller sees the new format too. It has to
// come before bind, which takes the address of the pixels.
qt_canvas::qt_canvas(QImage& image) : image_(&image) {
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
    bind();
}

qt_canvas::~qt_canvas() { end_painting(); }

void qt_canvas::bind() {
    // taken once: the image is not copied or resized while this canvas draws
    if (image_->isNull()) {
        view_ = {};
        return;
    }
    // bits detaches a shared image, so the address belongs to this image alone. The last value is
    // the row stride in pixels: 400 bytes per line make 100.
    view_ = {reinterpret_cast<std::uint32_t*>(image_->bits()), image_->width(), image_->height(),
             static_cast<std::int32_t>(image_->bytesPerLine() / 4)};
}

QImage& qt_canvas::image() {
    end_painting();
    return *image_;
}

// A painter opened later starts with a default font and pen, so the notes on what the old one was
// given are dropped with it.
void qt_canvas::end_painting() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    painter_font_set_ = false;
    painter_colour_.reset();
}

QPainter& qt_canvas::painter() {
    if (!painter_) painter_ = std::make_unique<QPainter>(image_);
    return *painter_;
}

std::int32_t qt_canvas::width() const { return image_->width(); }
std::int32_t qt_canvas::height() const { return image_->height(); }

void qt_canvas::line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    raster_line(view_, *this, x1, y1, x2, y2);
}
void qt_canvas::rectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    raster_rectangle(view_, *this, l, t, r, b);
}
void qt_canvas::ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    raster_ellipse(view_, *this, l, t, r, b);
}
void qt_canvas::fill_rect(rect_i r, colour_t colour) { raster_fill(view_, r, colour); }

// The font colour is not compared, since it changes neither sizes nor layout; draw_text follows it
// separately.
const QFontMetrics& qt_canvas::metrics() {
    if (!cached_state_ || cached_state_->name != font.name || cached_state_->size != font.size ||
        cached_state_->style != font.style) {
        QFont f(QString::fromStdString(font.name));
        f.setStyleHint(QFont::SansSerif);
        // Points become pixels at 96 dots per inch: 9 points give 12 pixels, 10 give 13.33 and so
        // 13. The lower bound of 1 is there because Qt rejects a pixel size of 0 or less.
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0))));
        f.setBold((font.style & font_bold) != 0);
        f.setItalic((font.style & font_italic) != 0);
        f.setUnderline((font.style & font_underline) != 0);
        f.setStrikeOut((font.style & font_strike_out) != 0);
        cached_font_ = f;
        cached_metrics_.emplace(f);
        // These layouts were made with the old font, and the painter still holds it, so both have
        // to be renewed.
        laid_out_.clear();
        painter_font_set_ = false;
        cached_state_ = font;
    }
    return *cached_metrics_;
}

// The reference points into the hash and holds only until the next call that inserts or clears.
// draw_text may call metrics while it keeps one, because the font is unchanged by then and nothing
// is cleared.
const QStaticText& qt_canvas::laid_out(std::string_view text) {
    metrics();  // brings the font up to date
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    auto it = laid_out_.find(s);
    if (it == laid_out_.end()) {
        // Keeps the cache bounded when the texts vary without end; it is emptied as a whole and
        // fills again with what is in use.
        if (laid_out_.size() > 4096) laid_out_.clear();
        QStaticText t(s);
        t.setTextFormat(Qt::PlainText);
        t.setPerformanceHint(QStaticText::AggressiveCaching);
        t.prepare(QTransform(), cached_font_);
        it = laid_out_.insert(s, t);
    }
    return *it;
}

std::int32_t qt_canvas::text_width(std::string_view text) {
    if (text.empty()) return 0;
    return static_cast<std::int32_t>(std::lround(laid_out(text).size().width()));
}

std::int32_t qt_canvas::text_height(std::string_view) { return metrics().height(); }

// The painter outlives the call, so a clip set for an earlier text must be switched off when this
// one has none.
void qt_canvas::draw_text(std::optional<rect_i> clip, std::int32_t x, std::int32_t y, std::string_view text) {
    if (text.empty() || image_->isNull()) return;
    const QStaticText& t = laid_out(text);
    QPainter& p = painter();
    if (clip)
        p.setClipRect(QRect(clip->left, clip->top, clip->width(), clip->height()));
    else if (p.hasClipping())
        p.setClipping(false);
    // A solid brush paints a background exactly as wide as the laid-out text and one font height
    // tall, before the letters go over it.
    if (brush.style == brush_solid)
        p.fillRect(QRect(x, y, static_cast<int>(std::lround(t.size().width())), metrics().height()),
                   qcolour(brush.colour));
    if (!painter_font_set_) {
        p.setFont(cached_font_);
        painter_font_set_ = true;
    }
    // An empty painter_colour_ differs from every colour, so the first text on a new painter
    // always sets the pen.
    if (painter_colour_ != font.colour) {
        p.setPen(qcolour(font.colour));
        painter_colour_ = font.colour;
    }
    p.drawStaticText(QPoint(x, y), t);
}

void qt_canvas::text_out(std::int32_t x, std::int32_t y, std::string_view text) { draw_text(std::nullopt, x, y, text); }

void qt_canvas::text_rect(rect_i clip, std::int32_t x, std::int32_t y, std::string_view text) {
    draw_text(clip, x, y, text);
}

std::unique_ptr<canvas> qt_canvas::make_offscreen(std::int32_t w, std::int32_t h) const {
    return std::make_unique<qt_canvas>(w, h);
}

}  // namespace luvaro
