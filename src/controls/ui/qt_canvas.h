#pragma once
// The canvas on a QImage: geometry and pixels go straight into the image's
// memory by the same routines as the in-memory backend, text goes through
// QPainter (fonts sized in points at 96 dots per inch, the CJK fallback font
// for Chinese).
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QHash>
#include <memory>
#include <optional>

#include "controls/canvas.h"

class QWidget;

namespace luvaro {

// The name of the property of a widget that shows a painted chart: the
// rectangles (QRect, in the widget's co-ordinates) of the labels along its
// axes as last painted.
inline constexpr const char* axis_labels_property = "axis_labels";
// Notes on w the axis labels painted on c.
void keep_axis_labels(QWidget* w, const canvas& c);
// The property that notes the painted grids drawn on a widget (a list of
// maps: "client" QRect, "right" int, "widened" bool, "columns" a list of
// QVariantList {left, right, widest text}), as last painted.
inline constexpr const char* painted_grids_property = "painted_grids";
void keep_painted_grids(QWidget* w, const canvas& c);

class qt_canvas final : public canvas {
public:
    // A white image of its own.
    qt_canvas(std::int32_t w, std::int32_t h);
    // Draws on the given image (converted to 32-bit RGB first when needed);
    // the image must outlive the canvas and stay unshared while it draws.
    explicit qt_canvas(QImage& image);
    ~qt_canvas() override;
    qt_canvas(const qt_canvas&) = delete;
    qt_canvas& operator=(const qt_canvas&) = delete;

    // The image with every text drawn so far.
    QImage& image();

    std::int32_t width() const override;
    std::int32_t height() const override;
    void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void rectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override;
    void ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override;
    void fill_rect(rect_i r, colour_t colour) override;
    void text_out(std::int32_t x, std::int32_t y, std::string_view text) override;
    void text_rect(rect_i clip, std::int32_t x, std::int32_t y, std::string_view text) override;
    std::int32_t text_width(std::string_view text) override;
    std::int32_t text_height(std::string_view text) override;
    pixel_view pixels() override { return view_; }
    std::unique_ptr<canvas> make_offscreen(std::int32_t w, std::int32_t h) const override;

private:
    void bind();
    QPainter& painter();
    void end_painting();
    const QFontMetrics& metrics();
    void draw_text(std::optional<rect_i> clip, std::int32_t x, std::int32_t y, std::string_view text);
    const QStaticText& laid_out(std::string_view text);

    QImage own_;
    QImage* image_ = nullptr;
    pixel_view view_{};
    std::unique_ptr<QPainter> painter_;
    // the QFont of the last font state, rebuilt only when the state changes
    std::optional<font_state> cached_state_;
    QFont cached_font_;
    std::optional<QFontMetrics> cached_metrics_;
    // laid-out texts of the current font: trend tables print the same few
    // numbers thousands of times
    QHash<QString, QStaticText> laid_out_;
    // what the painter was last given, so it is set again only on a change
    bool painter_font_set_ = false;
    std::optional<colour_t> painter_colour_;
};

// A 0x00BBGGRR colour value as a QColor and back.
QColor qcolour(colour_t c);
colour_t colour_of(const QColor& c);

}  // namespace luvaro
