/*
 * Pins the text the settings pages show and the way typed numbers are taken back. The zone and
 * shape pages come as vectors of lines, so a fixed index checks wording, block order and spacing
 * together. The number parsers give an empty result for bad input, which lets a caller refuse an
 * edit before it changes a setting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_globals.h"
#include "indicators/formula_test_draws.h"
#include "shell/settings_page.h"

using namespace luvaro;

namespace {

class settings_page : public test::formula_draws_test {};

TEST_F(settings_page, zones_of_a_zero_to_nine_game) {
    const auto lines = zone_page_lines();
    ASSERT_EQ(lines.size(), 26u);  // nine headings and lines, eight empty lines
    EXPECT_EQ(lines[0], "(二区的分区设定)");
    EXPECT_EQ(lines[1], "小区<0..4>          大区<5..9>");
    EXPECT_EQ(lines[2], "");
    // A block is a heading, its zones and an empty line, so the one for k zones starts at 3 * (k -
    // 2): 3 for three zones, 24 for ten.
    EXPECT_EQ(lines[3], "(三区的分区设定)");
    EXPECT_EQ(lines[4], "一区<0..2>          二区<3..5>          三区<6..9>");
    // ten zones of ten numbers: one number each
    EXPECT_EQ(lines[24], "(十区的分区设定)");
    EXPECT_EQ(lines[25],
              "一区<0..0>          二区<1..1>          三区<2..2>          四区<3..3>          五区<4..4>"
              "         六区<5..5>         七区<6..6>         八区<7..7>         九区<8..8>         十区<9..9>");
}

TEST_F(settings_page, shape_names) {
    const auto lines = shape_page_lines();
    // Each block is a heading with eleven shape lines, and one line parts it from the next: the
    // headings fall at 0, 13, 26 and 39, and 48 + 3 gives 51.
    ASSERT_EQ(lines.size(), 4u * 12u + 3u);
    EXPECT_EQ(lines[0], "两个指标组合的单选形态");
    EXPECT_EQ(lines[1], "      0=  奇奇      1=  奇偶      2=  偶奇      3=  偶偶");
    EXPECT_EQ(lines[13], "两个指标组合的组选形态");
    EXPECT_EQ(lines[26], "三个指标组合的单选形态");
    // 大中小 is the fourth shape: 27 single names of three values, 0 to 26
    const std::string& dzx = lines[26 + 4];
    EXPECT_NE(dzx.find("      26=  "), std::string::npos);
    EXPECT_EQ(dzx.find("      27=  "), std::string::npos);
    EXPECT_EQ(lines[39], "三个指标组合的组选形态");
    EXPECT_NE(lines.back(), "");
}

TEST_F(settings_page, the_cold_warm_hot_summary) {
    EXPECT_EQ(lwr_summary_text(10, 1, 4),
              "统计期数:10期;    冷号定义:出现次数<=1;    热号定义:出现次数>=4;    温号出现次数介于冷号与热号之间");
}

TEST_F(settings_page, every_number_is_checked_before_any_is_taken) {
    EXPECT_EQ(parse_lwr_triple(" 10 ", "1", "4"), (std::array<std::int32_t, 3>{10, 1, 4}));
    EXPECT_FALSE(parse_lwr_triple("10", "1", "4x"));
    EXPECT_FALSE(parse_lwr_triple("", "1", "4"));
    EXPECT_FALSE(parse_lwr_triple("10", "1.5", "4"));
    // All digits, but beyond 32 bits: the range counts as well as the form.
    EXPECT_FALSE(parse_lwr_triple("99999999999", "1", "4"));
    EXPECT_EQ(parse_whole_number("-3"), -3);
    EXPECT_FALSE(parse_whole_number("-"));
    EXPECT_FALSE(parse_whole_number("$1F"));
}

TEST_F(settings_page, seconds_become_milliseconds) {
    EXPECT_EQ(seconds_to_milliseconds("30"), 30000);
    EXPECT_EQ(seconds_to_milliseconds(" 0 "), 0);
    // 2147483 * 1000 still fits below 2147483647; one second more gives 2147484000, which does
    // not.
    EXPECT_EQ(seconds_to_milliseconds("2147483"), 2147483000);
    EXPECT_FALSE(seconds_to_milliseconds("2147484"));  // beyond 32 bits in milliseconds
    EXPECT_FALSE(seconds_to_milliseconds("-1"));
    EXPECT_FALSE(seconds_to_milliseconds("3a"));
    EXPECT_EQ(bad_number_message(" 3a "), "“3a”不是有效的整数，设置未作改动。");
}

}  // namespace
