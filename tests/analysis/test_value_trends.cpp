// The remainder trend page, the moving-average chart and the value export on
// short series.
#include <gtest/gtest.h>

#include "analysis/value_trends.h"

namespace luvaro {
namespace {

using values = std::vector<std::int32_t>;

TEST(value_trends, remainders_of_each_divisor_item) {
    const auto rows = remainder_rows(values{17}, remainder_divisors(0));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (values{2}));  // 17 mod 3
    EXPECT_EQ(rows[1], (values{1}));  // 17 mod 4
    EXPECT_EQ(rows[2], (values{2}));  // 17 mod 5
    EXPECT_EQ(remainder_divisors(5), (values{14, 15}));
    EXPECT_EQ(remainder_rows(values{-7}, values{3})[0], (values{-1}));  // plots below the axis
}

TEST(value_trends, remainder_chart_labels_every_third_issue) {
    const values issues{101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111};
    // 36 draws from record 0 of 11: 104, 107, 110, then the last one reached
    EXPECT_EQ(third_issue_labels(issues, 0, 36), (values{104, 107, 110, 111}));
    // 6 draws: two labels only
    EXPECT_EQ(third_issue_labels(issues, 2, 6), (values{106, 109}));
    // from the last record there is nowhere to step
    EXPECT_EQ(third_issue_labels(issues, 10, 36), (values{}));
    EXPECT_EQ(third_issue_labels(issues, 11, 36), (values{}));
    EXPECT_EQ(third_issue_labels(values{}, 0, 36), (values{}));
}

TEST(value_trends, averages_round_halves_to_even_in_tenths) {
    struct row {
        std::int64_t sum;
        std::int32_t n, tenths;
        std::string text;
    };
    const row rows[] = {
        {14, 3, 47, "4.7"},   // 3, 5, 6
        {5, 2, 25, "2.5"},    // 2, 3
        {17, 4, 42, "4.2"},   // 4.25 -> 42.5 -> 42
        {19, 4, 48, "4.8"},   // 4.75 -> 47.5 -> 48
        {8, 2, 40, "4.0"},
        {-14, 3, -47, "-4.7"},
        {7, 10, 7, "0.7"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(average_tenths(r.sum, r.n), r.tenths) << r.sum << "/" << r.n;
        EXPECT_EQ(tenths_text(r.tenths), r.text);
    }
}

TEST(value_trends, moving_averages_keep_their_divisor_at_the_start) {
    const auto a = moving_averages(values{7, 3, 5, 6});
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0], (std::array<std::int32_t, 5>{35, 23, 18, 14, 7}));  // 7/2, 7/3, 7/4, 7/5, 7/10
    EXPECT_EQ(a[2][0], 40);  // 3 and 5
    EXPECT_EQ(a[3][1], 47);  // 3, 5 and 6
    EXPECT_EQ(a[3][2], 52);  // 21/4 = 5.25 -> 52
    EXPECT_EQ(a[3][4], 21);
}

TEST(value_trends, the_value_export) {
    EXPECT_EQ(value_export_text(values{2007001, 2111111111}, values{13, 4}), "2007001    13\r\n2111111111    4\r\n");
    EXPECT_EQ(export_file_name("values"), "values.txt");
    EXPECT_EQ(export_file_name("a.txt.bak"), "a.txt.bak");
}

}  // namespace
}  // namespace luvaro
