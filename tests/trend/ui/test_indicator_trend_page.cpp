#include <gtest/gtest.h>

#include "trend/ui/indicator_trend_page.h"

namespace luvaro {
namespace {

// A wheel turned towards the user (negative delta) moves one step on, away
// from the user one step back; a zero delta does nothing.
TEST(indicator_trend_page, wheel_steps_the_scroll_bar_against_the_delta) {
    indicator_trend_page page(nullptr);
    page.sb_zbzs_h->setRange(0, 10);
    page.sb_zbzs_h->setValue(5);
    page.wheel_step(-120);
    EXPECT_EQ(page.sb_zbzs_h->value(), 6);
    page.wheel_step(120);
    page.wheel_step(120);
    EXPECT_EQ(page.sb_zbzs_h->value(), 4);
    page.wheel_step(0);
    EXPECT_EQ(page.sb_zbzs_h->value(), 4);
}

}  // namespace
}  // namespace luvaro
