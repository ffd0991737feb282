#pragma once
// The drawing surface every painter of the grid and chart controls draws on:
// pen, brush, font, text, lines, rectangles, ellipses, single pixels and block
// copies with the raster operations the painters use. Two backends: an
// in-memory image in the core (raster_canvas, no text glyphs) and QPainter on
// a QImage in the user interface (qt_canvas).
//
// Coordinates and shapes follow the classic device-context rules the painters
// were written for: a rectangle or ellipse (l, t)-(r, b) covers the pixels
// l..r-1 by t..b-1, a line leaves out its end point, a text is placed by its
// top-left corner. Colours are 0x00BBGGRR values.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

using colour_t = std::int32_t;

inline constexpr colour_t rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<colour_t>(std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16));
}
inline constexpr std::uint8_t red_of(colour_t c) { return static_cast<std::uint8_t>(c & 0xFF); }
inline constexpr std::uint8_t green_of(colour_t c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
inline constexpr std::uint8_t blue_of(colour_t c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }

// 0x00BBGGRR to the 0xFFRRGGBB of image memory and back.
inline constexpr std::uint32_t argb_of(colour_t c) {
    return 0xFF000000u | (std::uint32_t(red_of(c)) << 16) | (std::uint32_t(green_of(c)) << 8) | blue_of(c);
}
inline constexpr colour_t colour_of_argb(std::uint32_t p) {
    return rgb(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p));
}

inline constexpr colour_t colour_black = 0;
inline constexpr colour_t colour_white = rgb(255, 255, 255);
inline constexpr colour_t colour_red = rgb(255, 0, 0);
inline constexpr colour_t colour_blue = rgb(0, 0, 255);
// Texts in colour that read on white and on the grids' pale cells (4.5:1 at
// least): darker tones of the pure red (6.5:1 on white) and of the violet
// the extra numbers were first painted in (7:1).
inline constexpr colour_t colour_text_red = rgb(192, 0, 0);
inline constexpr colour_t colour_text_violet = rgb(142, 36, 170);
// The system window-text colour as the cell default; black on every desktop we run on.
inline constexpr colour_t colour_window_text = colour_black;
// What pixel() answers outside the surface.
inline constexpr colour_t colour_invalid = -1;

struct rect_i {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    bool operator==(const rect_i&) const = default;
};

struct point_i {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const point_i&) const = default;
};

// Pen styles by their classic numbers.
enum pen_style : std::uint8_t { pen_solid = 0, pen_dash = 1, pen_dot = 2, pen_dash_dot = 3, pen_dash_dot_dot = 4, pen_clear = 5 };
enum brush_style : std::uint8_t { brush_solid = 0, brush_clear = 1 };
// Font style bits.
enum font_style_bits : std::uint8_t { font_bold = 1, font_italic = 2, font_underline = 4, font_strike_out = 8 };

// How a block copy combines source and destination.
enum class raster_op : std::uint8_t { source_copy, source_paint /* OR */, source_and };

// Pixels 0xFFRRGGBB, rows top to bottom; stride in pixels.
struct pixel_view {
    std::uint32_t* data = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;
    bool contains(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t& at(std::int32_t x, std::int32_t y) const { return data[std::int64_t(y) * stride + x]; }
};

struct rgb_image;
pixel_view view_of(rgb_image& image);

// Copies src_rect of source into dest_rect of dest, stretched (nearest pixel)
// when the sizes differ, combining with op. Parts of either rectangle outside
// its surface are left alone; an empty or inverted rectangle copies nothing.
void blit(const pixel_view& dest, rect_i dest_rect, const pixel_view& source, rect_i src_rect, raster_op op);

class canvas;

// The geometry both backends draw the same way, straight into pixels in the
// canvas's pen and brush.
void raster_line(const pixel_view& v, const canvas& c, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void raster_rectangle(const pixel_view& v, const canvas& c, std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b);
void raster_ellipse(const pixel_view& v, const canvas& c, std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b);
void raster_fill(const pixel_view& v, rect_i r, colour_t colour);

// An off-screen surface a painter keeps between paints; a copy of the
// painter starts without one. The members that may destroy the surface are
// defined where canvas is complete (clang instantiates the deleter at once).
struct kept_canvas {
    std::unique_ptr<canvas> surface;
    kept_canvas() noexcept;
    kept_canvas(const kept_canvas&) noexcept;
    kept_canvas(kept_canvas&&) noexcept;
    kept_canvas& operator=(const kept_canvas&);
    kept_canvas& operator=(kept_canvas&&) noexcept;
    ~kept_canvas();
};

class canvas {
public:
    virtual ~canvas() = default;

    virtual std::int32_t width() const = 0;
    virtual std::int32_t height() const = 0;

    // Drawing state; it stays until changed.
    struct pen_state {
        colour_t colour = colour_black;
        std::int32_t width = 1;  // 0 draws one pixel wide
        std::uint8_t style = pen_solid;
    };
    struct brush_state {
        colour_t colour = colour_white;
        std::uint8_t style = brush_solid;
    };
    struct font_state {
        std::string name = "MS Sans Serif";
        std::int32_t size = 8;  // points
        colour_t colour = colour_black;
        std::uint8_t style = 0;
    };
    pen_state pen;
    brush_state brush;
    font_state font;
    // Where the labels along a chart's axes were drawn, in the order drawn:
    // the window that shows the canvas can tell whether any two run together.
    std::vector<rect_i> axis_label_boxes;
    // The painted grids (t_s_grid) drawn on the canvas, in the order drawn:
    // where each column stands and the width of its widest text, where the
    // grid ends and whether its owner widened it to the page; the window can
    // tell a column stretched past its content or a widened grid that runs
    // past its view.
    struct grid_column_note {
        std::int32_t left = 0, right = 0;  // on the canvas, as copied (scrolled)
        std::int32_t widest_text = 0;
    };
    struct grid_note {
        rect_i client{};
        std::int32_t right = 0;  // where the last painted column ends, on the canvas
        bool widened = false;
        std::vector<grid_column_note> columns;
    };
    std::vector<grid_note> painted_grids;

    // A line from (x1, y1) to (x2, y2) in the pen, without its end point.
    virtual void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    // Filled with the brush and outlined with the pen; with the clear pen the
    // filled area is (l, t)-(r - 1, b - 1).
    virtual void rectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) = 0;
    virtual void ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) = 0;
    // Fills with the brush colour, no outline.
    virtual void fill_rect(rect_i r, colour_t colour) = 0;
    // Text with its top-left corner at (x, y) in the font; over a solid brush
    // its cell is filled with the brush colour first.
    virtual void text_out(std::int32_t x, std::int32_t y, std::string_view text) = 0;
    // The same, with nothing drawn outside clip.
    virtual void text_rect(rect_i clip, std::int32_t x, std::int32_t y, std::string_view text) = 0;
    virtual std::int32_t text_width(std::string_view text) = 0;
    virtual std::int32_t text_height(std::string_view text) = 0;

    // The surface's pixels for direct access; valid until the next drawing call.
    virtual pixel_view pixels() = 0;
    // A surface of the same kind, filled white.
    virtual std::unique_ptr<canvas> make_offscreen(std::int32_t w, std::int32_t h) const = 0;

    // A white surface of the same kind as this one and of the given size:
    // `kept` itself when it already is one (so a painter can keep its
    // off-screen bitmap between paints), else a new one.
    canvas& offscreen_like(kept_canvas& kept, std::int32_t w, std::int32_t h) const;
    // Whether other can stand in for a surface this one makes.
    virtual bool same_kind(const canvas& other) const;

    // colour_invalid outside the surface.
    colour_t pixel(std::int32_t x, std::int32_t y);
    // Ignored outside the surface.
    void set_pixel(std::int32_t x, std::int32_t y, colour_t c);
    // Block copies from a picture or another surface.
    void copy_from(rect_i dest_rect, const pixel_view& source, rect_i src_rect, raster_op op = raster_op::source_copy);
    void copy_from(rect_i dest_rect, canvas& source, rect_i src_rect, raster_op op = raster_op::source_copy);
};

}  // namespace luvaro
