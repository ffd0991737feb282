// The data distribution chart's group order and the field chart's rows and
// file.
#include <gtest/gtest.h>

#include "analysis/distribution_charts.h"
#include "support/test_support.h"

namespace luvaro {
namespace {

using values = std::vector<std::int32_t>;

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
    EXPECT_EQ(two.position(0), 1);
    EXPECT_EQ(two.position(1), 6);
    EXPECT_EQ(two.position(42), 10);  // outside min..max: the last row
}

TEST(distribution_charts, a_range_of_a_hundred_or_more_is_refused) {
    EXPECT_TRUE(distribution_range_fits(0, 99));
    EXPECT_FALSE(distribution_range_fits(0, 100));
    EXPECT_TRUE(build_group_order(0, 100, 2).values.empty());
    EXPECT_EQ(distribution_too_wide, "数据分布图中，最大值与最小值之差不能大于100。");
}

class field_chart_test : public test::program_folder_test {};

TEST_F(field_chart_test, a_missing_file_is_created_with_the_default_rows) {
    const field_chart_rows charts = load_field_rows(4);
    std::string expected;
    for (int chart = 0; chart < 10; ++chart) expected += "01\r\n02\r\n03\r\n04\r\n";
    EXPECT_EQ(read_bytes("database/tyzsd4.txt"), expected);  // 40 lines
    for (std::int32_t v = 1; v <= 4; ++v) EXPECT_EQ(field_row_of(charts[0], 4, v), v);
    EXPECT_EQ(field_row_of(charts[0], 4, 5), 5);
    EXPECT_EQ(field_row_of(charts[0], 4, 0), 5);
    EXPECT_TRUE(charts[0][4].empty());
}

TEST_F(field_chart_test, rows_hold_every_value_whose_two_digits_they_contain) {
    std::array<std::string, 10> chart{};
    chart[0] = "01 11 21";
    chart[1] = "0110";
    EXPECT_EQ(field_row_of(chart, 2, 11), 1);
    EXPECT_EQ(field_row_of(chart, 2, 21), 1);
    EXPECT_EQ(field_row_of(chart, 2, 2), 3);
    chart[0].clear();
    for (const std::int32_t v : {1, 10, 11}) EXPECT_EQ(field_row_of(chart, 2, v), 2) << v;
}

TEST_F(field_chart_test, editing_one_chart_rewrites_only_its_lines_and_a_short_file_reads_empty_rows) {
    field_chart_rows charts = load_field_rows(4);
    charts[2][0] = "大01";
    charts[2][3] = "05 06";
    charts[2][5] = "beyond N";  // stays in memory only
    save_field_rows(4, charts);
    const std::string bytes = read_bytes("database/tyzsd4.txt");
    std::string expected;
    for (int chart = 0; chart < 10; ++chart)
        expected += chart == 2 ? "\xB4\xF3" "01\r\n02\r\n03\r\n05 06\r\n" : "01\r\n02\r\n03\r\n04\r\n";
    EXPECT_EQ(bytes, expected);  // GBK on disk
    EXPECT_EQ(load_field_rows(4)[2][0], "大01");

    write_bytes("database/tyzsd3.txt", "05\r\n06\r\n");
    const field_chart_rows short_file = load_field_rows(3);
    EXPECT_EQ(short_file[0][0], "05");
    EXPECT_EQ(short_file[0][1], "06");
    EXPECT_TRUE(short_file[0][2].empty());
    EXPECT_TRUE(short_file[9][0].empty());
}

}  // namespace
}  // namespace luvaro
