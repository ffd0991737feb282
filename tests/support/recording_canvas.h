#pragma once
// An in-memory canvas that also notes every text, line, rectangle, ellipse
// and filled rectangle drawn on it and on the off-screen surfaces made from
// it, so tests can read what a painter drew where and in which pen.
#include <memory>
#include <string>
#include <vector>

#include "controls/raster_canvas.h"

namespace luvaro::test {

struct text_call {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string text;
    colour_t colour = 0;
    std::int32_t size = 0;  // the font's size in points
};

enum class shape_kind { line, rectangle, ellipse, fill };

// A shape as the painter asked for it: a line runs from (at.left, at.top) to
// (at.right, at.bottom); the others cover at. A fill notes its colour in
// brush.colour; the pen and brush are the canvas's at the call.
struct shape_call {
    shape_kind kind = shape_kind::line;
    rect_i at;
    canvas::pen_state pen;
    canvas::brush_state brush;
};

class recording_canvas final : public raster_canvas {
public:
    recording_canvas(std::int32_t w, std::int32_t h, std::shared_ptr<std::vector<text_call>> shared = nullptr,
                     std::shared_ptr<std::vector<shape_call>> shared_shapes = nullptr)
        : raster_canvas(w, h),
          log(shared ? std::move(shared) : std::make_shared<std::vector<text_call>>()),
          shapes(shared_shapes ? std::move(shared_shapes) : std::make_shared<std::vector<shape_call>>()) {}

    std::shared_ptr<std::vector<text_call>> log;
    std::shared_ptr<std::vector<shape_call>> shapes;

    void text_out(std::int32_t x, std::int32_t y, std::string_view text) override {
        log->push_back({x, y, std::string(text), font.colour, font.size});
        const quiet_fills text_background(*this);
        raster_canvas::text_out(x, y, text);
    }
    void text_rect(rect_i clip, std::int32_t x, std::int32_t y, std::string_view text) override {
        log->push_back({x, y, std::string(text), font.colour, font.size});
        const quiet_fills text_background(*this);
        raster_canvas::text_rect(clip, x, y, text);
    }
    void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        shapes->push_back({shape_kind::line, {x1, y1, x2, y2}, pen, brush});
        raster_canvas::line(x1, y1, x2, y2);
    }
    void rectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override {
        shapes->push_back({shape_kind::rectangle, {l, t, r, b}, pen, brush});
        raster_canvas::rectangle(l, t, r, b);
    }
    void ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override {
        shapes->push_back({shape_kind::ellipse, {l, t, r, b}, pen, brush});
        raster_canvas::ellipse(l, t, r, b);
    }
    void fill_rect(rect_i r, colour_t colour) override {
        if (!quiet_) shapes->push_back({shape_kind::fill, r, pen, {colour, brush_solid}});
        raster_canvas::fill_rect(r, colour);
    }
    std::unique_ptr<canvas> make_offscreen(std::int32_t w, std::int32_t h) const override {
        return std::make_unique<recording_canvas>(w, h, log, shapes);
    }

    bool same_kind(const canvas& other) const override {
        const auto* r = dynamic_cast<const recording_canvas*>(&other);
        return r != nullptr && r->log == log;
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& c : *log) out.push_back(c.text);
        return out;
    }
    // The shapes of one kind, in drawing order.
    std::vector<shape_call> shapes_of(shape_kind kind) const {
        std::vector<shape_call> out;
        for (const auto& s : *shapes)
            if (s.kind == kind) out.push_back(s);
        return out;
    }

private:
    // The cell a text fills behind itself is part of the text, not a shape.
    struct quiet_fills {
        explicit quiet_fills(recording_canvas& c) : c_(c) { c_.quiet_ = true; }
        ~quiet_fills() { c_.quiet_ = false; }
        quiet_fills(const quiet_fills&) = delete;
        quiet_fills& operator=(const quiet_fills&) = delete;
        recording_canvas& c_;
    };
    bool quiet_ = false;
};

}  // namespace luvaro::test
