#include "controls/text_contrast.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace luvaro {

double relative_luminance(std::uint32_t c) {
    const auto linear = [](std::uint32_t v) {
        const double s = (v & 0xFFu) / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c >> 16) + 0.7152 * linear(c >> 8) + 0.0722 * linear(c);
}

double contrast_ratio(std::uint32_t a, std::uint32_t b) {
    const double la = relative_luminance(a), lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

struct line_backgrounds {
    std::vector<std::uint32_t> colour;  // of each line
    std::vector<bool> own;              // whether the colour covers half its line at least
    std::int64_t cover = 0;             // pixels that are their line's background
};

// The most frequent colour of each row (rows) or each column of r.
line_backgrounds backgrounds(const std::uint32_t* pixels, std::int32_t stride, text_part r, bool rows) {
    const std::int32_t lines = rows ? r.height : r.width, along = rows ? r.width : r.height;
    line_backgrounds b;
    b.colour.reserve(static_cast<std::size_t>(lines));
    std::unordered_map<std::uint32_t, int> counts;
    for (std::int32_t i = 0; i < lines; ++i) {
        counts.clear();
        std::uint32_t most = 0;
        int most_count = 0;
        for (std::int32_t j = 0; j < along; ++j) {
            const std::int32_t x = r.left + (rows ? j : i), y = r.top + (rows ? i : j);
            const std::uint32_t p = pixels[std::int64_t(y) * stride + x] | 0xFF000000u;
            const int n = ++counts[p];
            if (n > most_count) {
                most_count = n;
                most = p;
            }
        }
        b.colour.push_back(most);
        b.own.push_back(2 * most_count >= along);
        b.cover += most_count;
    }
    // A line that is mostly text is behind the text where its nearest line
    // of background is.
    for (std::size_t i = 0; i < b.colour.size(); ++i) {
        if (b.own[i]) continue;
        for (std::size_t d = 1; d < b.colour.size(); ++d) {
            if (i >= d && b.own[i - d]) {
                b.colour[i] = b.colour[i - d];
                break;
            }
            if (i + d < b.colour.size() && b.own[i + d]) {
                b.colour[i] = b.colour[i + d];
                break;
            }
        }
    }
    return b;
}

}  // namespace

std::optional<text_contrast> painted_text_contrast(const std::uint32_t* pixels, std::int32_t stride, text_part r) {
    if (pixels == nullptr || r.width < 2 || r.height < 2) return std::nullopt;
    const std::int32_t right = r.left + r.width, bottom = r.top + r.height;
    const line_backgrounds by_row = backgrounds(pixels, stride, r, true);
    const line_backgrounds by_column = backgrounds(pixels, stride, r, false);
    // The way the background changes least along a line is the way it runs.
    const bool rows = by_row.cover >= by_column.cover;
    line_backgrounds back = rows ? by_row : by_column;
    // A colour that covers a quarter of the part or more is the background
    // everywhere: a plain background (or a selection's), whatever lines a
    // dense text fills. A gradient shows each of its colours in a few lines.
    {
        std::unordered_map<std::uint32_t, std::int64_t> counts;
        std::uint32_t most = 0;
        std::int64_t most_count = 0;
        for (std::int32_t y = r.top; y < r.top + r.height; ++y)
            for (std::int32_t x = r.left; x < r.left + r.width; ++x) {
                const std::uint32_t p = pixels[std::int64_t(y) * stride + x] | 0xFF000000u;
                if (const std::int64_t n = ++counts[p]; n > most_count) {
                    most_count = n;
                    most = p;
                }
            }
        if (4 * most_count >= std::int64_t(r.width) * r.height) {
            std::fill(back.colour.begin(), back.colour.end(), most);
            std::fill(back.own.begin(), back.own.end(), true);
        }
    }
    if (std::find(back.own.begin(), back.own.end(), true) == back.own.end()) return std::nullopt;
    const auto pixel = [&](std::int32_t x, std::int32_t y) {
        return pixels[std::int64_t(y) * stride + x] | 0xFF000000u;
    };
    const auto line_of = [&](std::int32_t x, std::int32_t y) {
        return static_cast<std::size_t>(rows ? y - r.top : x - r.left);
    };
    // The text's colour: the pixel farthest from the background behind it.
    double farthest = 1;
    std::optional<std::uint32_t> text;
    for (std::int32_t y = r.top; y < bottom; ++y)
        for (std::int32_t x = r.left; x < right; ++x) {
            const std::uint32_t p = pixel(x, y);
            const double c = contrast_ratio(p, back.colour[line_of(x, y)]);
            if (c > farthest) {
                farthest = c;
                text = p;
            }
        }
    if (!text) return std::nullopt;
    // It reads as well as it does on the worst background of a line it is
    // painted on: a line with a pixel nearer the text than the background.
    text_contrast t;
    t.text = *text;
    t.ratio = farthest;
    bool seen = false;
    for (std::size_t i = 0; i < back.colour.size(); ++i) {
        if (!back.own[i]) continue;
        const std::uint32_t behind = back.colour[i];
        const double against = contrast_ratio(t.text, behind);
        if (seen && against >= t.ratio) continue;
        const std::int32_t along = rows ? r.width : r.height;
        for (std::int32_t j = 0; j < along; ++j) {
            const std::int32_t x = rows ? r.left + j : r.left + static_cast<std::int32_t>(i);
            const std::int32_t y = rows ? r.top + static_cast<std::int32_t>(i) : r.top + j;
            const std::uint32_t p = pixel(x, y);
            if (p != behind && contrast_ratio(p, t.text) < contrast_ratio(p, behind)) {
                t.ratio = against;
                t.back = behind;
                seen = true;
                break;
            }
        }
    }
    return t;
}

}  // namespace luvaro
