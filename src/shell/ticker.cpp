/*
 * Steps two news lists one timer tick at a time and returns the text and offset to paint. A tick
 * fills an empty list with a default item, takes the current title, moves the tag offset and
 * advances the list once the text has left its label. Ticker A uses tag_a as y while sliding and
 * as x while scrolling; the scrolling flag tells which.
 */
#include "shell/ticker.h"

namespace luvaro {

namespace {

void ensure_default(ticker_list& list, const char* title) {
    if (list.items.empty()) {
        list.items.push_back({title, ""});
        list.current = 0;
    }
}

}  // namespace

// Needs a non-empty list, which both ticks ensure through ensure_default.
const ticker_item& ticker_list::current_item() const {
    // The index is kept in range by advance(); a list refilled shorter than an
    // old index starts again at its first item.
    const auto n = static_cast<std::int32_t>(items.size());
    const std::int32_t i = (current >= 0 && current < n) ? current : 0;
    return items[static_cast<std::size_t>(i)];
}

void ticker_list::advance() {
    const auto n = static_cast<std::int32_t>(items.size());
    if (n == 0) return;
    current = (current + 1) % n;
}

void news_ticker::reset() {
    pause = 0;
    scrolling = false;
}

ticker_draw news_ticker::tick_a(const ticker_metrics& m) {
    ensure_default(list_a, ticker_a_default);
    const std::string title = list_a.current_item().title;
    const std::int32_t width = m.text_width ? m.text_width(title) : 0;
    ticker_draw d{title, 0, 0};
    if (scrolling) {
        --tag_a;
        d.x = tag_a;
        d.y = 1;
        if (tag_a < -width) {
            scrolling = false;
            tag_a = -m.label_height;
            list_a.advance();
        }
        return d;
    }
    // The offset moves one pixel a tick, except at 0, where the item rests.
    if (tag_a != 0) {
        ++tag_a;
    } else {
        if (++pause >= ticker_rest_ticks) {
            pause = 0;
            if (width > m.label_width) {
                scrolling = true;
                tag_a = 0;
            } else {
                // Leaving 0 ends the rest, so the next tick slides on downwards.
                tag_a = 1;
            }
        }
    }
    d.x = 1;
    d.y = tag_a;
    if (tag_a > m.text_height) {
        tag_a = -m.label_height;
        list_a.advance();
    }
    return d;
}

ticker_draw news_ticker::tick_b(const ticker_metrics& m) {
    ensure_default(list_b, ticker_b_default);
    const std::string title = list_b.current_item().title;
    const std::int32_t width = m.text_width ? m.text_width(title) : 0;
    --tag_b;
    ticker_draw d{title, tag_b, 1};
    if (tag_b < -width) {
        // d already holds the old offset: at width 50 the text is drawn at -51, then re-enters
        // from label_width.
        tag_b = m.label_width;
        list_b.advance();
    }
    return d;
}

}  // namespace luvaro
