// The data distribution chart's group order and the field chart's rows and
// file.
#include <gtest/gtest.h>

#include "analysis/distribution_charts.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

using values = std::vector<std::int32_t>;

// With step 3 the values fall into three runs, one starting at each of 0, 1 and 2: 0,3,..,33, then
// 1,4,..,34, then 2,5,..,35. values joins the runs and runs keeps their lengths, here 12 each,
// which must add up to the size of values.
TEST(distribution_charts, group_orders_interleave_by_the_step) {
    const group_order g = build_group_order(0, 35, 3);
    ASSERT_EQ(g.values.size(), 36u);
    EXPECT_EQ(g.runs, (values{12, 12, 12}));
    EXPECT_EQ(g.values[0], 0);
    EXPECT_EQ(g.values[1], 3);
    EXPECT_EQ(g.values[11], 33);
    EXPECT_EQ(g.values[12], 1);
    EXPECT_EQ(g.values[35], 35);
    const group_order two = build_group_order(0, 9, 2);
    EXPECT_EQ(two.values, (values{0, 2, 4, 6, 8, 1, 3, 5, 7, 9}));
    EXPECT_EQ(two.runs, (values{5, 5}));
    // Positions count from 1 in the laid-out order, so 1 comes sixth, after 0,2,4,6,8.
    EXPECT_EQ(two.position(0), 1);
    EXPECT_EQ(two.position(1), 6);
    EXPECT_EQ(two.position(42), 10);  // outside min..max: the last row
}

// The limit is on the difference: 0..99 is a hundred values and fits, 0..100 does not. A refused
// range gives an order with no values instead of a shortened one.
TEST(distribution_charts, a_range_of_a_hundred_or_more_is_refused) {
    EXPECT_TRUE(distribution_range_fits(0, 99));
    EXPECT_FALSE(distribution_range_fits(0, 100));
    EXPECT_TRUE(build_group_order(0, 100, 2).values.empty());
    EXPECT_EQ(distribution_too_wide, "数据分布图中，最大值与最小值之差不能大于100。");
}

class field_chart_test : public test::program_folder_test {};

TEST_F(field_chart_test, a_missing_file_gives_rows_of_the_indicators_range_and_is_not_written) {
    // 和值 of 福彩3D, 0..27, in four rows of seven
    const field_chart_rows sums = load_field_rows(4, 0, 27);
    EXPECT_FALSE(file_exists(path("database/tyzsd4.txt")));
    for (const auto& chart : sums) {
        EXPECT_EQ(chart[0], "00 01 02 03 04 05 06");
        EXPECT_EQ(chart[1], "07 08 09 10 11 12 13");
        EXPECT_EQ(chart[3], "21 22 23 24 25 26 27");
        EXPECT_TRUE(chart[4].empty());
    }
    // Rows are numbered from 1 and hold seven values each, so 6 is in row 1 and 7 in row 2. A
    // value in no row, such as 28, gets N + 1 = 5.
    for (std::int32_t v = 0; v <= 27; ++v) EXPECT_EQ(field_row_of(sums[0], 4, v), v / 7 + 1) << v;
    EXPECT_EQ(field_row_of(sums[0], 4, 28), 5);
    // 双色球's 红号一, 1..33, in ten rows of four: the last row holds 33 alone
    const std::array<std::string, 10> reds = default_field_rows(10, 1, 33);
    // 33 values over ten rows round up to 4 a row; eight rows take 1..32, the ninth 33, and the
    // tenth stays empty.
    EXPECT_EQ(reds[0], "01 02 03 04");
    EXPECT_EQ(reds[8], "33");
    EXPECT_TRUE(reds[9].empty());
    // a single value fills the first row; a range of more than a hundred
    // values lists the first hundred
    EXPECT_EQ(default_field_rows(3, 5, 5)[0], "05");
    EXPECT_TRUE(default_field_rows(3, 5, 5)[1].empty());
    EXPECT_EQ(default_field_rows(2, 0, 500)[1].substr(0, 2), "50");
    EXPECT_EQ(default_field_rows(2, 0, 500)[1].substr(default_field_rows(2, 0, 500)[1].size() - 2), "99");
    EXPECT_THROW(default_field_rows(11, 0, 9), range_error);
}

// Ranges wider than the chart takes keep their lower end and are cut to a difference of 99, so
// 21..183 ends at 21 + 99 = 120. Bounds given the wrong way round are put in order.
TEST(distribution_charts, the_distribution_range_starts_from_the_indicators_range) {
    EXPECT_EQ(default_distribution_range(0, 27), (distribution_range{0, 27}));  // 和值 of 福彩3D
    EXPECT_EQ(default_distribution_range(21, 183), (distribution_range{21, 120}));  // 双色球's sum: 100 values
    EXPECT_EQ(default_distribution_range(9, 0), (distribution_range{0, 9}));
    EXPECT_TRUE(distribution_range_fits(default_distribution_range(-50, 500).min,
                                        default_distribution_range(-50, 500).max));
}

TEST_F(field_chart_test, rows_hold_every_value_whose_two_digits_they_contain) {
    std::array<std::string, 10> chart{};
    chart[0] = "01 11 21";
    // The digits are searched as one text, so "0110" holds 01, 10 and also 11, which straddles the
    // two pairs. Row 1 wins for 11 as long as it is filled, since the first row that matches
    // counts.
    chart[1] = "0110";
    EXPECT_EQ(field_row_of(chart, 2, 11), 1);
    EXPECT_EQ(field_row_of(chart, 2, 21), 1);
    EXPECT_EQ(field_row_of(chart, 2, 2), 3);
    chart[0].clear();
    for (const std::int32_t v : {1, 10, 11}) EXPECT_EQ(field_row_of(chart, 2, v), 2) << v;
}

TEST(distribution_charts, a_field_row_lists_digits_only_with_blanks_commas_or_enumeration_commas_between) {
    struct row_case {
        const char* row;
        bool taken;
    };
    const row_case cases[] = {
        {"", true},           {"01 02 03", true},  {"010203", true},       {"01,02，03、04", true},
        {"01\t02　03", true}, {"abc", false},      {"01 02 0x", false},    {"01-02", false},
        {"01;02", false},     {"０１", false},      {"01 02。", false},
    };
    for (const row_case& c : cases) {
        const std::string why = field_row_refusal("第三行", c.row);
        EXPECT_EQ(why.empty(), c.taken) << c.row << ": " << why;
        if (!c.taken) {
            EXPECT_EQ(why.rfind(std::string("第三行：“") + c.row + "”不是值的列表", 0), 0U) << why;
        }
    }
}

TEST_F(field_chart_test, editing_one_chart_rewrites_only_its_lines_and_a_short_file_reads_empty_rows) {
    field_chart_rows charts = load_field_rows(4, 1, 4);
    charts[2][0] = "大01";
    charts[2][3] = "05 06";
    charts[2][5] = "beyond N";  // stays in memory only
    save_field_rows(4, charts);
    const std::string bytes = read_bytes("database/tyzsd4.txt");
    // Ten charts of N = 4 lines each, ended by CR LF. The literal for 大 is split from 01 because a
    // hexadecimal escape would otherwise take in the digits that follow it.
    std::string expected;
    for (int chart = 0; chart < 10; ++chart)
        expected += chart == 2 ? "\xB4\xF3" "01\r\n02\r\n03\r\n05 06\r\n" : "01\r\n02\r\n03\r\n04\r\n";
    EXPECT_EQ(bytes, expected);  // GBK on disk
    EXPECT_EQ(load_field_rows(4, 1, 4)[2][0], "大01");

    // Lines absent from an existing file read as empty rows, unlike an absent file, which gives
    // the default rows.
    write_bytes("database/tyzsd3.txt", "05\r\n06\r\n");
    const field_chart_rows short_file = load_field_rows(3, 1, 3);
    EXPECT_EQ(short_file[0][0], "05");
    EXPECT_EQ(short_file[0][1], "06");
    EXPECT_TRUE(short_file[0][2].empty());
    EXPECT_TRUE(short_file[9][0].empty());
}

}  // namespace
}  // namespace luvaro
