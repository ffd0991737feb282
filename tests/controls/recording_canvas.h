#pragma once
// An in-memory canvas that also notes every text drawn on it and on the
// off-screen surfaces made from it, so tests can read what a painter printed
// where.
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
};

class recording_canvas final : public raster_canvas {
public:
    recording_canvas(std::int32_t w, std::int32_t h, std::shared_ptr<std::vector<text_call>> shared = nullptr)
        : raster_canvas(w, h), log(shared ? std::move(shared) : std::make_shared<std::vector<text_call>>()) {}

    std::shared_ptr<std::vector<text_call>> log;

    void text_out(std::int32_t x, std::int32_t y, std::string_view text) override {
        log->push_back({x, y, std::string(text), font.colour});
        raster_canvas::text_out(x, y, text);
    }
    void text_rect(rect_i clip, std::int32_t x, std::int32_t y, std::string_view text) override {
        log->push_back({x, y, std::string(text), font.colour});
        raster_canvas::text_rect(clip, x, y, text);
    }
    std::unique_ptr<canvas> make_offscreen(std::int32_t w, std::int32_t h) const override {
        return std::make_unique<recording_canvas>(w, h, log);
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
};

}  // namespace luvaro::test
