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
    // every number typed is read, none dropped past the row's nine places
    r = parse_predict_numbers("1-2-3-4-5-6-7-8-9:10");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->size(), 10U);
    for (const char* bad : {"1--3", "1-2-", "-2-3", "1- -3", "1-a-3", "", "1-2-3:"}) {
        const auto b = parse_predict_numbers(bad);
        ASSERT_FALSE(b.has_value()) << bad;
        EXPECT_EQ(b.error(), "所有号码格不能为空或字符") << bad;
    }
}

// A zone of single digits may be written together; a zone of two-digit
// numbers is joined by "-"; then the numbers are checked against the zones.
TEST(predict_numbers, a_prediction_is_read_whole_against_its_zones) {
    const prediction_zones fc3d{3, 0, 9, 0, 0, 0};
    const prediction_zones ssq{6, 1, 33, 1, 1, 16, true};
    struct read_case {
        const char* text;
        const prediction_zones* zones;
        std::vector<std::int32_t> numbers;  // empty: refused with message
        const char* message;
    };
    const read_case cases[] = {
        {"407", &fc3d, {4, 0, 7}, ""},
        {"4-0-7", &fc3d, {4, 0, 7}, ""},
        {" 407 ", &fc3d, {4, 0, 7}, ""},
        {"4070", &fc3d, {}, "应填写3个号码，实有1个"},
        {"-3", &fc3d, {}, "所有号码格不能为空或字符"},
        {"1.5", &fc3d, {}, "所有号码格不能为空或字符"},
        {"99999999999", &fc3d, {}, "所有号码格不能为空或字符"},
        {"01-05-12-20-28-33:07", &ssq, {1, 5, 12, 20, 28, 33, 7}, ""},
        // two-digit numbers are never read from digits written together
        {"010512202833:07", &ssq, {}, "所有号码格不能为空或字符"},
        {"01-05-12-05-28-33:07", &ssq, {}, "第4个号码5与第2个重复"},
    };
    for (const read_case& c : cases) {
        const auto r = read_prediction(c.text, *c.zones);
        if (c.numbers.empty()) {
            ASSERT_FALSE(r.has_value()) << c.text;
            EXPECT_EQ(r.error(), c.message) << c.text;
        } else {
            ASSERT_TRUE(r.has_value()) << c.text << ": " << r.error();
            EXPECT_EQ(*r, c.numbers) << c.text;
        }
    }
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
    // on a lotto a number stands once in its zone; a blue ball may be a red one's number
    prediction_zones lotto = ssq;
    lotto.distinct = true;
    const std::vector<std::int32_t> twice{1, 5, 12, 5, 33, 7, 16};
    EXPECT_EQ(prediction_numbers_fault(twice, lotto), "第4个号码5与第2个重复");
    const std::vector<std::int32_t> blue_as_red{1, 5, 12, 20, 33, 7, 7};
    EXPECT_EQ(prediction_numbers_fault(blue_as_red, ssq), std::nullopt);
    EXPECT_EQ(prediction_numbers_fault(blue_as_red, lotto), std::nullopt);
    // a digit game's positions may repeat
    const std::vector<std::int32_t> three_sevens{7, 7, 7};
    EXPECT_EQ(prediction_numbers_fault(three_sevens, {3, 0, 9, 0, 0, 0}), std::nullopt);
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

TEST(pick_values, each_word_is_read_whole_or_refused_naming_the_box_and_quoting_it) {
    const std::pair<const char*, std::vector<std::int32_t>> taken[] = {
        {"3 5 7 ", {3, 5, 7}}, {"12,14", {12, 14}}, {" 0，2000\t9", {0, 2000, 9}}, {"7\n8", {7, 8}}};
    for (const auto& [text, values] : taken) {
        const auto r = parse_pick_values(text);
        ASSERT_TRUE(r.has_value()) << text << ": " << r.error();
        EXPECT_EQ(*r, values) << text;
    }
    // nothing of a box is handed over in part: "3 abc" is not 3, "3~5" not 3 and 5
    const std::pair<const char*, const char*> bad[] = {
        {"3 abc", "“abc”"}, {"3~5", "“3~5”"},  {"1e5", "“1e5”"},       {"１２ 7", "“１２”"},
        {"１２", "“１２”"},  {"1.5", "“1.5”"},  {"2 3-5", "“3-5”"},   {"2001", "“2001”"},
        {"-1", "“-1”"},     {"99999999999", "“99999999999”"}};
    for (const auto& [text, named] : bad) {
        const auto b = parse_pick_values(text);
        ASSERT_FALSE(b.has_value()) << text;
        EXPECT_EQ(b.error(), std::string("取值必须是0到2000之间的整数，") + named + "不行。") << text;
    }
    for (const char* none : {"", "   ", " , ，"}) {
        const auto b = parse_pick_values(none);
        ASSERT_FALSE(b.has_value());
        EXPECT_EQ(b.error(), "你尚未为当前指标取值或取值栏为空!");
    }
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
