#pragma once
// The news ticker of the main window's notice panel, as a state machine that
// the window steps on every timer tick (30 ms) and then paints from.
//
// Ticker A shows one item at a time: it slides in from above, rests 400 ticks,
// then scrolls out to the left when it is wider than its label, or slides out
// downwards, and the next item slides in. Ticker B is a continuous
// right-to-left marquee. Each label keeps its drawing offset in pixels.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace luvaro {

// One news item of the notice text.
struct ticker_item {
    std::string title;
    std::string link;
};

// A news list as the ticker walks it: the items and the current index.
struct ticker_list {
    std::vector<ticker_item> items;
    std::int32_t current = 0;

    const ticker_item& current_item() const;
    void advance();
};

// Where a label draws its text this tick.
struct ticker_draw {
    std::string text;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Size of a label, and the size of a text in the label's font.
struct ticker_metrics {
    std::int32_t label_width = 0;
    std::int32_t label_height = 0;
    std::function<std::int32_t(const std::string&)> text_width;
    std::int32_t text_height = 0;
};

inline constexpr std::int32_t ticker_rest_ticks = 400;  // 12 s at 30 ms
inline constexpr const char* ticker_a_default = "欢迎使用本软件";
inline constexpr const char* ticker_b_default = "祝各位彩民朋友心想事成,万事如意!";

class news_ticker {
public:
    ticker_list list_a;  // shown by l_status_info1 in the notice panel
    ticker_list list_b;  // shown by l_status_info2
    std::int32_t tag_a = 0;
    std::int32_t tag_b = 0;
    std::int32_t pause = 0;   // ticks the current item of A has rested
    bool scrolling = false;   // A's item scrolls horizontally

    // Pause counter 0, scrolling off (start-up).
    void reset();
    // Ticker A's label was laid out again: it starts above its label.
    void layout_a(std::int32_t label_height) { tag_a = -label_height; }

    // One tick. An empty list first gets its default item.
    ticker_draw tick_a(const ticker_metrics& m);
    ticker_draw tick_b(const ticker_metrics& m);
};

}  // namespace luvaro
