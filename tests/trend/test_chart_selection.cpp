// The selection dialogs' rules without a window: typed prediction numbers,
// number classes, the number-group formula and name, picked values.
#include <gtest/gtest.h>

#include "trend/chart_selection.h"

namespace luvaro {
namespace {

TEST(predict_numbers, pieces_between_separators_fill_the_slots_in_order) {
    auto r = parse_predict_numbers("1-2-3");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, (std::vector<std::int32_t>{1, 2, 3}));
    r = parse_predict_numbers(" 7 - 0 -9 : 12");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, (std::vector<std::int32_t>{7, 0, 9, 12}));
    for (const char* bad : {"1--3", "1-2-", "-2-3", "1- -3", "1-a-3", "", "1-2-3:"}) {
        const auto b = parse_predict_numbers(bad);
        ASSERT_FALSE(b.has_value()) << bad;
        EXPECT_EQ(b.error(), "所有号码格不能为空或字符") << bad;
    }
}

TEST(predict_numbers, entry_mask_has_one_place_per_number_of_a_one_digit_zone) {
    struct mask_case {
        prediction_zones zones;
        const char* mask;
    };
    for (const mask_case& c : {mask_case{{3, 0, 9, 0, 0, 0}, "!9-9-9;1;_"},
                               mask_case{{5, 0, 9, 2, 0, 9}, "!9-9-9-9-9:9-9;1;_"},
                               mask_case{{4, 0, 9, 1, 1, 9}, "!9-9-9-9:9;1;_"}, mask_case{{1, 0, 9, 0, 0, 0}, "!9;1;_"}})
        EXPECT_EQ(prediction_entry_mask(c.zones), c.mask) << c.mask;
}

TEST(predict_numbers, a_zone_reaching_ten_has_two_places_per_number) {
    // 双色球 (ssq.csv): six red balls 1..33 and one blue 1..16
    EXPECT_EQ(prediction_entry_mask({6, 1, 33, 1, 1, 16}), "!99-99-99-99-99-99:99;1;_");
    // each zone on its own: 10 is the first number that needs two places
    EXPECT_EQ(prediction_entry_mask({2, 0, 10, 2, 1, 9}), "!99-99:9-9;1;_");
    EXPECT_EQ(prediction_entry_mask({2, 0, 9, 1, 1, 12}), "!9-9:99;1;_");
}

TEST(predict_numbers, numbers_outside_their_zone_are_refused) {
    const prediction_zones ssq{6, 1, 33, 1, 1, 16};
    const std::vector<std::int32_t> fine{1, 5, 12, 20, 33, 7, 16};
    EXPECT_EQ(prediction_numbers_fault(fine, ssq), std::nullopt);
    struct bad_case {
        std::vector<std::int32_t> numbers;
        const char* message;
    };
    const bad_case bad[] = {
        {{1, 5, 12, 20, 34, 7, 16}, "第5个号码34不在1到33之间"},
        {{0, 5, 12, 20, 33, 7, 16}, "第1个号码0不在1到33之间"},
        {{1, 5, 12, 20, 33, 7, 17}, "第7个号码17不在1到16之间"},  // the blue ball has its own range
        {{1, 5, 12, 20, 33, 7}, "应填写7个号码，实有6个"},
    };
    for (const bad_case& b : bad) EXPECT_EQ(prediction_numbers_fault(b.numbers, ssq), b.message) << b.message;
    // a three-digit game takes 0..9 only
    const std::vector<std::int32_t> big{4, 10, 7};
    EXPECT_EQ(prediction_numbers_fault(big, {3, 0, 9, 0, 0, 0}), "第2个号码10不在0到9之间");
}

TEST(number_classes, class_table_over_the_digits) {
    const std::pair<int, std::vector<int>> expected[] = {
        {1, {1, 3, 5, 7, 9}},  // 奇数
        {2, {0, 2, 4, 6, 8}},  // 偶数
        {3, {1, 2, 3, 5, 7}},  // 质数: 1 counts, 0 does not
        {4, {0, 4, 6, 8, 9}},  // 合数
        {5, {5, 6, 7, 8, 9}},  // 尾的大数
        {6, {0, 1, 2, 3, 4}},  // 尾的小数
        {7, {0, 3, 4, 6, 7}},  // 阴码
        {8, {1, 2, 5, 8, 9}},  // 阳码
        {9, {0, 3, 6, 9}},     // 0路
        {10, {1, 4, 7}},       // 1路
        {11, {2, 5, 8}},       // 2路
        {12, {6, 7, 8, 9}},    // 尾的大号
        {13, {3, 4, 5}},       // 尾的中号
        {14, {0, 1, 2}},       // 尾的小号
        {0, {}},               // 选号
    };
    for (const auto& [cls, numbers] : expected) {
        std::vector<int> got;
        for (int a = 0; a <= 9; ++a)
            if (in_number_class(cls, a)) got.push_back(a);
        EXPECT_EQ(got, numbers) << number_class_items[cls];
    }
    // tails of two-digit numbers
    EXPECT_TRUE(in_number_class(13, 24));
    EXPECT_TRUE(in_number_class(7, 13));
    EXPECT_FALSE(in_number_class(3, 21));
}

TEST(number_group, formula_and_name) {
    const std::vector<std::string> parts{"z_num1", "z_num2", "z_num3"};
    const std::vector<std::string> ticked{"1", "5"};
    EXPECT_EQ(hmzh_formula(parts, ticked, true), "combine_hmzh(0,1,3,z_num1,z_num2,z_num3,1,5)");
    EXPECT_EQ(hmzh_formula(parts, ticked, false), "combine_hmzh(0,0,3,z_num1,z_num2,z_num3,1,5)");
    EXPECT_EQ(hmzh_name(" 百位 ", ticked, true), "百位：号码组（1,5）的出号个数（重复号码不累加）");
    EXPECT_EQ(hmzh_name("百位", ticked, false), "百位：号码组（1,5）的出号个数");
}

TEST(pick_values, runs_of_digits_are_values_and_bad_runs_are_named) {
    auto r = parse_pick_values("12,abc 14");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, (std::vector<std::int32_t>{12, 14}));
    r = parse_pick_values("3 5 7 ");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, (std::vector<std::int32_t>{3, 5, 7}));
    const std::pair<const char*, const char*> bad[] = {
        {"1.5", "“1.5”"}, {"2 3-5", "“3-5”"}, {"2001", "“2001”"}, {"-1", "“-1”"}, {"99999999999", "“99999999999”"}};
    for (const auto& [text, named] : bad) {
        const auto b = parse_pick_values(text);
        ASSERT_FALSE(b.has_value()) << text;
        EXPECT_NE(b.error().find(named), std::string::npos) << b.error();
    }
    for (const char* none : {"", "   ", "abc,"}) {
        const auto b = parse_pick_values(none);
        ASSERT_FALSE(b.has_value());
        EXPECT_EQ(b.error(), "你尚未为当前指标取值或取值栏为空!");
    }
    EXPECT_EQ(*parse_pick_values("2000"), (std::vector<std::int32_t>{2000}));
}

TEST(pick_values, allowed_values_within_the_span) {
    const std::vector<std::int32_t> read{3, 5, 7, 12};
    EXPECT_EQ(allowed_pick_values(read, 0, 9, true), (std::vector<std::int32_t>{0, 1, 2, 4, 6, 8, 9}));
    EXPECT_EQ(allowed_pick_values(read, 0, 9, false), (std::vector<std::int32_t>{3, 5, 7}));
    EXPECT_EQ(allowed_pick_values(read, 5, 6, true), (std::vector<std::int32_t>{6}));
    // a span below 0 or past the limit never yields such values
    EXPECT_EQ(allowed_pick_values(read, -3, 1, true), (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(allowed_pick_values(read, 1999, 2500, true).back(), 2000);
}

TEST(pick_values, target_table_and_line) {
    EXPECT_EQ(pick_target("z_hz", 1), pick_table::main_numbers);
    EXPECT_EQ(pick_target("f_num1%2", 1), pick_table::extra_one);
    EXPECT_EQ(pick_target("f_num1%2", 2), pick_table::extra_two);
    const std::vector<std::int32_t> v{0, 1};
    EXPECT_EQ(pick_condition_line("和值", true, v), "和值  容错  取值: 0  1  ");
    EXPECT_EQ(pick_condition_line("和值", false, v), "和值  取值: 0  1  ");
}

}  // namespace
}  // namespace luvaro
