#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shell/ticker.h"

using namespace luvaro;

namespace {

// A label 100 x 17 pixels; texts 12 pixels high, 10 pixels per character
// (byte counts do not matter: the titles here are ASCII).
ticker_metrics metrics() {
    return {100, 17, [](const std::string& t) { return static_cast<std::int32_t>(t.size()) * 10; }, 12};
}

ticker_list list_of(std::initializer_list<const char*> titles) {
    ticker_list l;
    for (const char* t : titles) l.items.push_back({t, std::string("http://x/") + t});
    return l;
}

// Runs ticker A until its current item changes; returns the draws of that run.
std::vector<ticker_draw> run_until_next_item(news_ticker& t, const ticker_metrics& m, int limit = 5000) {
    std::vector<ticker_draw> draws;
    const std::int32_t start = t.list_a.current;
    for (int i = 0; i < limit && t.list_a.current == start; ++i) draws.push_back(t.tick_a(m));
    return draws;
}

}  // namespace

TEST(Ticker, NarrowItemSlidesInRestsFourHundredTicksThenSlidesOutDownwards) {
    news_ticker t;
    t.list_a = list_of({"abc", "defg"});  // 30 pixels: narrower than the label
    const auto m = metrics();
    t.layout_a(m.label_height);  // starts above the label: tag -17
    const auto draws = run_until_next_item(t, m);
    // In: y = -16 .. 0 (17 ticks, the 17th reaching 0); rest: 400 ticks at 0
    // counted from the tick after; out: y = 1 .. 13, the tick with 13 > 12 ends it.
    std::vector<std::int32_t> ys;
    for (const auto& d : draws) {
        EXPECT_EQ(d.x, 1);
        EXPECT_EQ(d.text, "abc");
        ys.push_back(d.y);
    }
    std::vector<std::int32_t> expected;
    for (int y = -16; y <= 0; ++y) expected.push_back(y);
    for (int i = 0; i < 399; ++i) expected.push_back(0);
    for (int y = 1; y <= 13; ++y) expected.push_back(y);
    EXPECT_EQ(ys, expected);
    EXPECT_EQ(t.list_a.current, 1);
    EXPECT_EQ(t.tag_a, -17);  // the next item slides in from above
    EXPECT_FALSE(t.scrolling);
    const auto next = t.tick_a(m);
    EXPECT_EQ(next.text, "defg");
    EXPECT_EQ(next.y, -16);
}

TEST(Ticker, WideItemScrollsOutToTheLeftAfterItsRest) {
    news_ticker t;
    t.list_a = list_of({"0123456789AB", "x"});  // 120 pixels: wider than the 100-pixel label
    const auto m = metrics();
    t.tag_a = 0;  // already resting
    for (int i = 0; i < 399; ++i) EXPECT_EQ(t.tick_a(m).y, 0);
    EXPECT_FALSE(t.scrolling);
    const auto turn = t.tick_a(m);  // the 400th tick of rest
    EXPECT_TRUE(t.scrolling);
    EXPECT_EQ(turn.x, 1);
    EXPECT_EQ(turn.y, 0);
    // Now it moves left one pixel a tick until it has gone its whole width.
    std::int32_t expected_x = -1;
    while (t.list_a.current == 0) {
        const auto d = t.tick_a(m);
        EXPECT_EQ(d.x, expected_x--);
        EXPECT_EQ(d.y, 1);
    }
    EXPECT_EQ(expected_x, -122);  // the last draw was at x = -121 < -120
    EXPECT_FALSE(t.scrolling);
    EXPECT_EQ(t.tag_a, -17);
}

TEST(Ticker, TitleExactlyAsWideAsTheLabelDoesNotScroll) {
    news_ticker t;
    t.list_a = list_of({"0123456789"});  // 100 pixels, label 100
    const auto m = metrics();
    t.tag_a = 0;
    for (int i = 0; i < 400; ++i) t.tick_a(m);
    EXPECT_FALSE(t.scrolling);
    EXPECT_EQ(t.tag_a, 1);  // it leaves downwards
}

TEST(Ticker, SingleItemSlidesInAgainAfterItLeaves) {
    news_ticker t;
    t.list_a = list_of({"hi"});
    const auto m = metrics();
    t.tag_a = 0;
    t.pause = 399;
    EXPECT_EQ(t.tick_a(m).y, 1);  // rest over: it starts to leave downwards
    while (t.tag_a > 0) t.tick_a(m);
    EXPECT_EQ(t.tag_a, -17);
    EXPECT_EQ(t.list_a.current, 0);
    const auto d = t.tick_a(m);
    EXPECT_EQ(d.text, "hi");
    EXPECT_EQ(d.y, -16);
}

TEST(Ticker, EmptyListsGetTheirDefaultItems) {
    news_ticker t;
    const auto m = metrics();
    EXPECT_EQ(t.tick_a(m).text, "欢迎使用本软件");
    ASSERT_EQ(t.list_a.items.size(), 1u);
    EXPECT_EQ(t.list_a.items[0].link, "");
    EXPECT_EQ(t.tick_b(m).text, "祝各位彩民朋友心想事成,万事如意!");
    ASSERT_EQ(t.list_b.items.size(), 1u);
    EXPECT_EQ(t.list_b.items[0].link, "");
}

TEST(Ticker, TickerBIsAContinuousMarqueeThatWraps) {
    news_ticker t;
    t.list_b = list_of({"ab", "cde"});  // 20 and 30 pixels
    const auto m = metrics();
    t.tag_b = 3;
    std::vector<std::int32_t> xs;
    for (int i = 0; i < 24; ++i) xs.push_back(t.tick_b(m).x);
    // 2, 1, ..., -21: the draw at -21 < -20 sends the tag to the label width.
    std::vector<std::int32_t> expected;
    for (int x = 2; x >= -21; --x) expected.push_back(x);
    EXPECT_EQ(xs, expected);
    EXPECT_EQ(t.list_b.current, 1);
    EXPECT_EQ(t.tag_b, 100);
    const auto d = t.tick_b(m);
    EXPECT_EQ(d.text, "cde");
    EXPECT_EQ(d.x, 99);
    EXPECT_EQ(d.y, 1);
    // The index wraps after the last item.
    while (t.list_b.current == 1) t.tick_b(m);
    EXPECT_EQ(t.list_b.current, 0);
}

TEST(Ticker, ResetClearsPauseAndScrolling) {
    news_ticker t;
    t.pause = 123;
    t.scrolling = true;
    t.reset();
    EXPECT_EQ(t.pause, 0);
    EXPECT_FALSE(t.scrolling);
}
